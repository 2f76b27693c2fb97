/*
 * Measures, checks, cuts and rewrites editor and result text through free functions that keep no
 * state between calls; positions and lengths count UTF-16 units. For long texts the work is
 * divided: TextShape splits a text, has ShapeOf measure the parts on several threads and folds the
 * results with Joined, while Spliced copies large results in pieces. ViewableStart cuts where
 * ViewableLength says. ToggleLineComment hands back a range with its replacement and leaves the
 * edit itself to the caller.
 */
#include "editor/EditorText.h"

#include "platform/InParts.h"
#include "platform/SqlQuote.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <cstring>

#include <algorithm>
#include <vector>

namespace qv {

// Works unit by unit, so a character made of a surrogate pair turns into two underscores. "Unit
// price" gives "Unit_price", "2nd" gives "_2nd" and "XmlData" gives "_XmlData".
QString MakeXmlElementName(const QString &fieldName)
{
    QString out;
    out.reserve(fieldName.size() + 1);
    for (QChar c : fieldName) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_'))
            out += c;
        else
            out += QLatin1Char('_');
    }
    // An empty name has to leave here, since the test below reads out[0].
    if (out.isEmpty())
        return QStringLiteral("field");
    // XML names start with a letter or "_", and names beginning with "xml" are reserved.
    if (!(out[0].isLetter() || out[0] == QLatin1Char('_')) || out.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        out.prepend(QLatin1Char('_'));
    return out;
}

QString EscapeMarkup(const QString &text)
{
    QString s = text;
    // The ampersand goes first; replaced later, it would also hit the ampersands of the entities
    // made for the angle brackets.
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return s;
}

QStringList CheckSyntaxProblems(const QString &text)
{
    // One pass with one character of lookahead decides which parentheses count. depth is the net
    // count over the whole text: three opened and one closed leave 2.
    enum { Normal, LineComment, BlockComment, Literal } state = Normal;
    int depth = 0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        const QChar nx = i + 1 < n ? text[i + 1] : QChar();
        switch (state) {
        case LineComment:
            if (c == QLatin1Char('\n'))
                state = Normal;
            break;
        case BlockComment:
            if (c == QLatin1Char('*') && nx == QLatin1Char('/')) {
                state = Normal;
                // Steps over the slash, which with a following star would otherwise open a new
                // comment.
                ++i;
            }
            break;
        case Literal:
            if (c == QLatin1Char('\'')) {
                // A doubled apostrophe stands for one inside the literal: both are passed and the
                // state stays Literal.
                if (nx == QLatin1Char('\''))
                    ++i;
                else
                    state = Normal;
            }
            break;
        case Normal:
            if (c == QLatin1Char('\''))
                state = Literal;
            else if (c == QLatin1Char('-') && nx == QLatin1Char('-'))
                state = LineComment;
            else if (c == QLatin1Char('/') && nx == QLatin1Char('*')) {
                state = BlockComment;
                // Steps over the star, which with a following slash would otherwise close the
                // comment it has just opened.
                ++i;
            } else if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            break;
        }
    }
    QStringList problems;
    if (depth != 0)
        problems << QStringLiteral("Parentesi ") + (depth > 0 ? QStringLiteral("aperte") : QStringLiteral("chiuse in eccesso")) +
                        QStringLiteral(": ") + QString::number(std::abs(depth));
    // The keyword checks are plain searches in the upper-cased text, without the states above, so
    // words in comments and literals count too.
    const QString u = text.toUpper();
    if (u.contains(QLatin1String("SELECT")) && !u.contains(QLatin1String("FROM")) && u.trimmed().startsWith(QLatin1String("SELECT")))
        problems << QStringLiteral("SELECT senza FROM");
    if (u.contains(QLatin1String("GROUP BY"))) {
        bool aggregate = false;
        for (const char *a : {"COUNT(", "SUM(", "AVG(", "MAX(", "MIN("})
            aggregate = aggregate || u.contains(QLatin1String(a));
        if (!aggregate)
            problems << QStringLiteral("GROUP BY senza aggregati");
    }
    return problems;
}

QString SyntaxLabelText(const QStringList &problems)
{
    QStringList parts;
    for (const QString &p : problems)
        parts << QString(QChar(0x26A0)) + QLatin1Char(' ') + p;
    return parts.join(QStringLiteral("  "));
}

namespace {

TTextShape ShapeOf(QStringView text)
{
    TTextShape shape;
    const qsizetype n = text.size();
    qsizetype start = 0;
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QChar::ParagraphSeparator)) {
        // Line feeds only, as most texts are: the search of the string routines is many times a loop's speed.
        for (qsizetype i; (i = text.indexOf(QLatin1Char('\n'), start)) >= 0; start = i + 1) {
            // Lines is still 1 at the first break and start is still 0, so i is the length of the
            // first line.
            if (shape.Lines == 1)
                shape.First = i;
            shape.Longest = std::max(shape.Longest, i - start);
            ++shape.Lines;
        }
    } else {
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar::ParagraphSeparator)
                continue;
            if (shape.Lines == 1)
                shape.First = i;
            shape.Longest = std::max(shape.Longest, i - start);
            ++shape.Lines;
            // The line feed of a CR LF is stepped over, or the pair would add an empty line.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // What follows the last break is a line as well, empty when the text ends with a break; the
    // loops above don't measure it.
    shape.Last = n - start;
    if (shape.Lines == 1)
        shape.First = shape.Last;
    shape.Longest = std::max(shape.Longest, shape.Last);
    return shape;
}

// The shape of two texts one after the other: the last line of the first and the
// first of the second are one line.
TTextShape Joined(const TTextShape &a, const TTextShape &b)
{
    // Example: lines of 2 and 2 characters joined with lines of 2 and 1 make 2 + 2 - 1 = 3 lines,
    // with First 2, Last 1 and Longest 4, the merged line in the middle.
    TTextShape j;
    j.Lines = a.Lines + b.Lines - 1;
    // A part without a break has a single line, which runs on into its neighbour's.
    j.First = a.Lines == 1 ? a.First + b.First : a.First;
    j.Last = b.Lines == 1 ? a.Last + b.Last : b.Last;
    j.Longest = std::max({a.Longest, b.Longest, a.Last + b.First});
    return j;
}

} // namespace

TTextShape TextShape(QStringView text)
{
    // A long text is measured in parts side by side: the window waits for it.
    constexpr qsizetype PartSize = qsizetype(1) << 20;
    // Each part gets at least PartSize characters, and there are no more parts than threads:
    // 3,500,000 characters make 3 parts on eight threads. Below 2,097,152 characters the text is
    // measured right here.
    const int parts = int(std::min<qsizetype>(text.size() / PartSize, std::max(1, QThread::idealThreadCount())));
    if (parts <= 1)
        return ShapeOf(text);
    std::vector<qsizetype> cuts{0};
    for (int i = 1; i < parts; ++i) {
        qsizetype cut = text.size() * i / parts;
        // With a cut between the two, both parts would count a break, so the pair stays with the
        // earlier part.
        if (text[cut - 1] == QLatin1Char('\r') && text[cut] == QLatin1Char('\n')) // a CR LF is one break
            ++cut;
        cuts.push_back(cut);
    }
    cuts.push_back(text.size());
    // Sized beforehand, so that each part writes to a slot of its own and needs no lock.
    std::vector<TTextShape> shapes(parts);
    RunInParts(parts, [&](int k) { shapes[k] = ShapeOf(text.sliced(cuts[k], cuts[k + 1] - cuts[k])); });
    // Folded from left to right, because Joined needs its arguments in text order.
    TTextShape shape = shapes[0];
    for (int k = 1; k < parts; ++k)
        shape = Joined(shape, shapes[k]);
    return shape;
}

// from and from + length must lie within the text. A caller that moves its string in, and was its
// one holder, leaves it detached, which the in-place replace below requires.
QString Spliced(QString text, qsizetype from, qsizetype length, QStringView with)
{
    constexpr qsizetype Piece = qsizetype(1) << 20;
    const qsizetype size = text.size() - length + with.size();
    if (text.isDetached() && (size < 4 * Piece || with.size() < Piece))
        return text.replace(from, length, with.data(), with.size());
    const QStringView head = QStringView(text).left(from), tail = QStringView(text).mid(from + length);
    if (size < 4 * Piece) {
        // Short, as what is left of a long text once most of it is deleted: a replace would copy it whole first.
        QString out;
        out.reserve(size);
        out.append(head).append(with).append(tail);
        return out;
    }
    // Can start uninitialised because the parts below cover it end to end, without gap or overlap.
    QString out(head.size() + with.size() + tail.size(), Qt::Uninitialized);
    QChar *to = out.data();
    struct TPart {
        const QChar *From;
        qsizetype Size;
        QChar *To;
    };
    std::vector<TPart> parts;
    // at is where the current view begins in out. A head of 2,500,000 characters becomes pieces of
    // 1,048,576, 1,048,576 and 402,848; an empty view adds none.
    qsizetype at = 0;
    for (const QStringView v : {head, with, tail}) {
        for (qsizetype i = 0; i < v.size(); i += Piece)
            parts.push_back({v.data() + i, std::min(Piece, v.size() - i), to + at + i});
        at += v.size();
    }
    // Blocks until the last piece is copied, as the pieces point into text and out, which live in
    // this call.
    QtConcurrent::blockingMap(parts, [](const TPart &p) { std::memcpy(p.To, p.From, size_t(p.Size) * sizeof(QChar)); });
    return out;
}

qsizetype ViewableLength(QStringView text)
{
    const qsizetype n = std::min(text.size(), ViewChars + 1);
    qsizetype start = 0, lines = 1, cut = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i >= ViewChars) {
            cut = i;
            break;
        }
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar::ParagraphSeparator) {
            // A line of exactly ViewLineChars characters still passes; the character after it is
            // where the cut falls.
            if (i - start >= ViewLineChars) {
                cut = i;
                break;
            }
            continue;
        }
        if (lines == ViewLines) { // the break that would begin one line too many
            // The cut falls before the break, so ViewableStart can add its own line feed without
            // leaving an empty line.
            cut = i;
            break;
        }
        ++lines;
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (cut < text.size() && cut > 0 && text[cut - 1].isHighSurrogate())
        --cut;
    return cut;
}

QString ViewableStart(const QString &text)
{
    const qsizetype shown = ViewableLength(text);
    return shown < text.size() ? text.left(shown) + QStringLiteral("\n\u2026") : text;
}

TCaretPos CaretLineCol(const QString &text, int caret)
{
    TCaretPos pos;
    const int n = std::min<int>(caret, text.size());
    for (int i = 0; i < n; ++i) {
        if (text[i] == QLatin1Char('\n')) {
            ++pos.Line;
            pos.Col = 1;
        } else {
            ++pos.Col;
        }
    }
    return pos;
}

TLineEdit ToggleLineComment(const QString &text, int selStart)
{
    TLineEdit edit;
    selStart = std::clamp<int>(selStart, 0, text.size());
    // Position 0 is a case of its own because lastIndexOf takes a start of -1 as the last
    // character. Where no break precedes the line, -1 + 1 gives 0.
    edit.Start = selStart == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), selStart - 1) + 1;
    const int lf = text.indexOf(QLatin1Char('\n'), selStart);
    edit.End = lf < 0 ? text.size() : lf + 1;
    const QString line = text.mid(edit.Start, edit.End - edit.Start);
    int k = 0;
    while (k < line.size() && line[k].isSpace() && line[k] != QLatin1Char('\n'))
        ++k;
    // The marker is removed from behind the indentation but added in front of it: "  x" becomes
    // "--  x", and the next toggle restores "  x".
    if (line.mid(k, 2) == QLatin1String("--"))
        edit.Replacement = line.left(k) + line.mid(k + 2);
    else
        edit.Replacement = QStringLiteral("--") + line;
    return edit;
}

int FindNextOccurrence(const QString &text, const QString &find, int selStart, int selLength)
{
    if (find.isEmpty())
        return -1;
    // Starts behind the selection, so the hit selected now isn't found again at once; after the
    // wrap it can be, when it is the sole one.
    const int from = std::clamp<int>(selStart + selLength, 0, text.size());
    int p = text.indexOf(find, from, Qt::CaseInsensitive);
    if (p < 0)
        p = text.indexOf(find, 0, Qt::CaseInsensitive);
    return p;
}

QString ReplaceAllOccurrences(const QString &text, const QString &find, const QString &replacement)
{
    // An empty search text would match at every position and never move from forward.
    if (find.isEmpty())
        return text;
    QString out;
    int from = 0;
    for (int p = text.indexOf(find, 0, Qt::CaseInsensitive); p >= 0; p = text.indexOf(find, from, Qt::CaseInsensitive)) {
        out += text.mid(from, p - from) + replacement;
        from = p + find.size();
    }
    out += text.mid(from);
    return out;
}

QString BuildResultFilter(const QStringList &textFields, const QString &text, TSQLDialect dialect)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || textFields.isEmpty())
        return {};
    // MySQL reads a backslash in a string as an escape: it is doubled there, or \' would end the literal.
    const QString escaped = SqlStringBody(t, dialect);
    QStringList parts;
    for (const QString &f : textFields)
        parts << QStringLiteral("(") + QuoteSqlIdent(f, dialect) + QStringLiteral(" LIKE '%") + escaped + QStringLiteral("%')");
    return parts.join(QStringLiteral(" OR "));
}

QString ConnectionStatusText(const QString &driver, const QString &server, const QString &hostName,
                             const QString &database)
{
    QString s = QString(QChar(0x25CF)) + QStringLiteral("  ") + driver;
    QString host = server.isEmpty() ? hostName : server;
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    s += QStringLiteral(" @ ") + host;
    if (!database.isEmpty()) {
        // Keeps what follows the last separator, so "C:\data\shop.fdb" shows as "shop.fdb".
        // Without a separator cut is -1 and the whole name stays.
        const int cut = std::max({database.lastIndexOf(QLatin1Char('/')), database.lastIndexOf(QLatin1Char('\\')),
                                  database.lastIndexOf(QLatin1Char(':'))});
        s += QStringLiteral(" / ") + database.mid(cut + 1);
    }
    return s;
}

} // namespace qv
