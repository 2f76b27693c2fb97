/*
 * Looks for a position in an error message by trying a fixed series of message forms: those that
 * carry a line number come first, those that just name a token last. Each form is reduced to a
 * line of the statement and a UTF-16 index in that line, with the small width and byte helpers
 * converting the engine's units. Only then is the origin added to get the editor's numbering. The
 * excerpt is built from the statement's own line, so it uses the index before that shift.
 */
#include "editor/exec/SQLExecErrorPlace.h"

#include "editor/exec/SQLExecStatement.h"
#include "i18n/LanguageManager.h"
#include "platform/SafeFormat.h"

#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// Marks are tested before the wide ranges because some lie inside them: U+3099 is a combining mark
// within 2E80-A4CF and must give 0, not 2. Control characters and lone surrogates fall through to
// 1.
int CharWidth(char32_t c)
{
    const QChar::Category cat = QChar::category(c);
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing || cat == QChar::Other_Format)
        return 0;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
        (c >= 0x20000 && c <= 0x3FFFD))
        return 2;
    return 1;
}

// The code point at i and the UTF-16 units it takes.
char32_t CodePointAt(QStringView s, int i, int *units)
{
    // A surrogate without its partner is returned as one unit, so callers that step by units move
    // forward on broken text too. The index i must be below s.size().
    if (QChar::isHighSurrogate(s[i].unicode()) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
        *units = 2;
        return QChar::surrogateToUcs4(s[i], s[i + 1]);
    }
    *units = 1;
    return s[i].unicode();
}

// The index of the character that starts at display column `columns` of s (s.size() past its end).
int IndexAtWidth(QStringView s, int columns)
{
    int i = 0, w = 0;
    // Stops as soon as the width is reached. A column in the middle of a wide character gives the
    // index after it, and a combining mark stays right of the index: "e" plus an accent at column
    // 1 gives 1, the accent.
    while (i < s.size() && w < columns) {
        int units = 1;
        w += CharWidth(CodePointAt(s, i, &units));
        i += units;
    }
    return i;
}

// The index of the character that starts at byte `bytes` of the UTF-8 form of s.
int IndexAtUtf8Byte(QStringView s, int bytes)
{
    int i = 0, b = 0;
    while (i < s.size() && b < bytes) {
        int units = 1;
        const char32_t c = CodePointAt(s, i, &units);
        // UTF-8 lengths by code point: in "é=x", 3 bytes cover é (2) and = (1), so the result is
        // index 2, the x.
        b += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        i += units;
    }
    return i;
}

// Keeps a pointer to the text, not a copy, so the string must outlive it. CR LF counts as one
// break and a lone CR as one too; a text ending in a break has an empty last line. Starts has at
// least the entry 0.
struct TLines {
    QVector<int> Starts; // offset of every line's first character
    const QString *Text = nullptr;
    explicit TLines(const QString &text) : Text(&text)
    {
        Starts.push_back(0);
        for (int i = 0; i < text.size(); ++i)
            if (text[i] == QLatin1Char('\n') || (text[i] == QLatin1Char('\r') && (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n'))))
                Starts.push_back(i + 1);
    }
    int Count() const { return int(Starts.size()); }
    // 1-based line n without its line end, tabs shown as the one blank the engines show.
    QString Line(int n) const
    {
        // n must be within 1 to Count(). Tabs are replaced one for one, so an index in the
        // returned line is also the index in the original text.
        const int start = Starts[n - 1];
        int end = n < Count() ? Starts[n] : int(Text->size());
        while (end > start && ((*Text)[end - 1] == QLatin1Char('\n') || (*Text)[end - 1] == QLatin1Char('\r')))
            --end;
        QString line = Text->mid(start, end - start);
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return line;
    }
    // The 1-based line and the column of an offset.
    std::pair<int, int> At(int offset) const
    {
        const int n = int(std::upper_bound(Starts.begin(), Starts.end(), offset) - Starts.begin());
        return {n, offset - Starts[n - 1]};
    }
};

// The column of line where the excerpt's text left and right of the caret fits best.
int FitExcerpt(const QString &line, const QString &left, const QString &right)
{
    // An excerpt may be cut on the left, so its own column says nothing about the line's. Each
    // candidate scores the characters that agree on both sides: in "a = 1 and a = x" with left
    // "and " and right "a = x", index 0 scores 4 and index 10 scores 9. Ties keep the leftmost,
    // and no agreement at all gives -1.
    int best = -1, bestScore = -1;
    for (int c = 0; c <= line.size(); ++c) {
        if (!right.isEmpty() && (c >= line.size() || line[c] != right[0]))
            continue;
        int r = 0;
        while (r < right.size() && c + r < line.size() && line[c + r] == right[r])
            ++r;
        int l = 0;
        while (l < left.size() && c - l - 1 >= 0 && line[c - l - 1] == left[left.size() - l - 1])
            ++l;
        if (l + r > bestScore) {
            bestScore = l + r;
            best = c;
        }
    }
    return bestScore > 0 || (left.isEmpty() && right.isEmpty()) ? best : -1;
}

// The excerpt of a line with a caret under column col, as a fixed-pitch font shows it.
QString CaretBlock(const QString &prefix, const QString &line, int col)
{
    int start = 0, end = int(line.size());
    const int room = 60;
    // Lines up to 76 columns are shown whole, which avoids cutting off just a few characters. For
    // 100 narrow characters and col 50 the window runs from 20 to 80, with dots on both sides.
    if (DisplayWidth(line) > room + 16) {
        start = std::max(0, col - room / 2);
        // Steps back so that the cut does not split a surrogate pair.
        if (start > 0 && QChar::isLowSurrogate(line[start].unicode()))
            --start;
        end = IndexAtWidth(QStringView(line).mid(start), room) + start;
    }
    const bool cutLeft = start > 0, cutRight = end < line.size();
    const QString dots = QStringLiteral("...");
    const QString shown = (cutLeft ? dots : QString()) + line.mid(start, end - start) + (cutRight ? dots : QString());
    // The blanks are counted in display columns, since wide characters in the prefix or before the
    // caret push it right. The 3 stands for the leading dots.
    const int caret = DisplayWidth(prefix) + (cutLeft ? 3 : 0) + DisplayWidth(QStringView(line).mid(start, col - start));
    return prefix + shown + QLatin1Char('\n') + QString(caret, QLatin1Char(' ')) + QLatin1Char('^');
}

// The offsets of the name the message speaks of, outside literals and comments; a
// qualified name written with its qualifier comes first, at the qualifier.
std::vector<int> FindName(const QString &statement, const QString &name, TSQLDialect dialect)
{
    // The last two parts count, compared in upper case: "db.t.col" looks for COL with qualifier T.
    // A name ending in a dot leaves nothing to look for.
    const QStringList parts = name.split(QLatin1Char('.'));
    const QString last = parts.back().toUpper();
    const QString qualifier = parts.size() > 1 ? parts[parts.size() - 2].toUpper() : QString();
    if (last.isEmpty())
        return {};
    const QVector<TSqlToken> tokens = TokenizeSql(statement, dialect);
    auto text = [&](const TSqlToken &t) {
        if (t.Kind == TSqlToken::QuotedName)
            return statement.mid(t.Pos + 1, t.Length - 2).toUpper();
        return t.Kind == TSqlToken::Literal ? QString() : t.Upper;
    };
    std::vector<int> found;
    for (int i = 0; i < tokens.size(); ++i) {
        if (text(tokens[i]) != last)
            continue;
        // A qualified hit returns alone and drops the bare hits gathered so far. Without one, the
        // bare hits are returned in text order, which callers rely on for the first and last
        // place.
        if (!qualifier.isEmpty() && i >= 2 && tokens[i - 1].Upper == QLatin1String(".") && text(tokens[i - 2]) == qualifier)
            return {tokens[i - 2].Pos};
        found.push_back(tokens[i].Pos);
    }
    return found;
}

} // namespace

QString ErrorLinePrefix() { return Tr(QStringLiteral("editor.error_line")); }

// Serves both to read the engine's caret position and to write a new one, so both count by the
// same widths.
int DisplayWidth(QStringView text)
{
    int w = 0;
    for (int i = 0; i < text.size();) {
        int units = 1;
        w += CharWidth(CodePointAt(text, i, &units));
        i += units;
    }
    return w;
}

TErrorPlace PlaceStatementError(const QString &message, const QString &statement, int originLine, int originColumn,
                                TSQLDialect dialect, const QString &linePrefix)
{
    TErrorPlace out;
    out.Text = message;
    if (statement.isEmpty())
        return out;
    const TLines lines(statement);
    // Clamped so that a missing origin still gives a valid editor position.
    originLine = std::max(1, originLine);
    originColumn = std::max(0, originColumn);
    auto docLine = [&](int n) { return originLine + n - 1; };
    auto docColumn = [&](int n, int c) { return (n == 1 ? originColumn : 0) + c; };
    auto place = [&](int n, int c) {
        out.Line = docLine(n);
        out.Column = c < 0 ? -1 : docColumn(n, c);
    };
    auto appendBlock = [&](int n, int c) {
        out.Text = out.Text.trimmed() + QLatin1Char('\n') + CaretBlock(Fmt(linePrefix, docLine(n)), lines.Line(n), c);
        out.HasCaret = true;
    };

    // A caret line under an excerpt: "LINE 3: ...excerpt..." and blanks up to "^".
    static const QRegularExpression caretRe(QStringLiteral("(?m)^([^\\n]*?)(\\d+): ([^\\n]*)\\n( *)\\^[ ]*$"));
    // A line number outside the statement does not end the search: control goes on to the next
    // forms.
    if (const QRegularExpressionMatch m = caretRe.match(message); m.hasMatch()) {
        const int n = m.captured(2).toInt();
        if (n >= 1 && n <= lines.Count()) {
            QString excerpt = m.captured(3);
            const QString head = m.captured(1) + m.captured(2) + QStringLiteral(": ");
            int offset = int(m.captured(4).size()) - DisplayWidth(head);
            if (excerpt.startsWith(QLatin1String("..."))) {
                excerpt.remove(0, 3);
                offset -= 3;
            }
            if (excerpt.endsWith(QLatin1String("...")))
                excerpt.chop(3);
            const int at = IndexAtWidth(excerpt, std::max(0, offset));
            const QString line = lines.Line(n);
            const int c = FitExcerpt(line, excerpt.left(at), excerpt.mid(at));
            place(n, c);
            if (c >= 0) {
                // The block is rebuilt, not just renumbered, because the editor's line number may
                // have more digits and would shift the text away from the caret.
                const QString block = CaretBlock(m.captured(1) + QString::number(docLine(n)) + QStringLiteral(": "), line, c);
                out.Text = message.left(m.capturedStart(0)) + block + message.mid(m.capturedEnd(0));
                out.HasCaret = true;
            } else {
                out.Text = message.left(m.capturedStart(2)) + QString::number(docLine(n)) + message.mid(m.capturedEnd(2));
            }
            return out;
        }
    }

    // "line 3, column 20": the column counts the bytes of the text as sent, from 1.
    static const QRegularExpression lineColumnRe(QStringLiteral("\\b[Ll]ine (\\d+), [Cc]olumn (\\d+)"));
    if (const QRegularExpressionMatch m = lineColumnRe.match(message); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (n >= 1 && n <= lines.Count()) {
            const QString line = lines.Line(n);
            const int c = std::min(int(line.size()), IndexAtUtf8Byte(line, std::max(0, m.captured(2).toInt() - 1)));
            place(n, c);
            out.Text = message.left(m.capturedStart(1)) + QString::number(out.Line) + message.mid(m.capturedEnd(1), m.capturedStart(2) - m.capturedEnd(1)) +
                       QString::number(out.Column + 1) + message.mid(m.capturedEnd(2));
            appendBlock(n, c);
            return out;
        }
    }

    // "near 'rest of the text' at line 2": the quoted part is the text from the fault on.
    static const QRegularExpression nearRe(QStringLiteral("(?s)near '(.*)' at line (\\d+)"));
    // The greedy match runs to the last closing quote before "at line", so the quoted text may
    // itself hold quotes and line breaks.
    if (const QRegularExpressionMatch m = nearRe.match(message); m.hasMatch()) {
        const int n = m.captured(2).toInt();
        const QString near = m.captured(1);
        if (n >= 1 && n <= lines.Count()) {
            int offset = -1;
            // Nothing quoted means the statement ended too early, so the place is its end.
            if (near.isEmpty()) {
                offset = int(statement.size());
            } else {
                const int start = lines.Starts[n - 1];
                const int end = n < lines.Count() ? lines.Starts[n] : int(statement.size());
                const QString firstLine = near.section(QLatin1Char('\n'), 0, 0);
                // The first quoted line finds candidates within line n, and the whole quote
                // decides. In "select x, x" followed by "from t", the quote "x", line break, "from
                // t" rejects index 7 and takes 10.
                for (int p = statement.indexOf(firstLine, start); p >= 0 && p < end && offset < 0; p = statement.indexOf(firstLine, p + 1))
                    if (QStringView(statement).mid(p).startsWith(near))
                        offset = p;
                // If the full quote matches nowhere on the line, its first line alone is enough.
                if (offset < 0) {
                    const int p = statement.indexOf(firstLine, start);
                    if (p >= 0 && p < end)
                        offset = p;
                }
            }
            out.Text = message.left(m.capturedStart(2)) + QString::number(docLine(n)) + message.mid(m.capturedEnd(2));
            if (offset < 0) {
                place(n, -1);
                return out;
            }
            const auto [ln, c] = lines.At(offset);
            place(ln, c);
            appendBlock(ln, c);
            return out;
        }
    }

    // Only a name the engine did not know: each place of it is at fault, the first is marked.
    static const QRegularExpression unknownRes[] = {
        QRegularExpression(QStringLiteral("no such (?:column|table|function): (\\S+)")),
        QRegularExpression(QStringLiteral("Unknown column '([^']+)'")),
        QRegularExpression(QStringLiteral("Table '([^']+)' doesn't exist")),
        QRegularExpression(QStringLiteral("FUNCTION (\\S+) does not exist")),
    };
    for (const QRegularExpression &re : unknownRes) {
        const QRegularExpressionMatch m = re.match(message);
        if (!m.hasMatch())
            continue;
        // A message that matches but whose name is not found in the statement goes back unchanged,
        // with no place.
        const std::vector<int> found = FindName(statement, m.captured(1), dialect);
        if (found.empty())
            return out;
        const auto [n, c] = lines.At(found.front());
        place(n, c);
        appendBlock(n, c);
        return out;
    }
    // Only the token a syntax error stopped at: its place is sure when it stands once,
    // its line when all of its places share one.
    static const QRegularExpression syntaxRe(QStringLiteral("near \"([^\"]+)\": syntax error"));
    if (const QRegularExpressionMatch m = syntaxRe.match(message); m.hasMatch()) {
        const std::vector<int> found = FindName(statement, m.captured(1), dialect);
        if (found.empty())
            return out;
        const auto [n, c] = lines.At(found.front());
        if (found.size() == 1) {
            place(n, c);
            appendBlock(n, c);
        } else if (lines.At(found.back()).first == n) {
            place(n, -1);
        }
    }
    return out;
}

} // namespace qv
