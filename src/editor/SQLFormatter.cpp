#include "editor/SQLFormatter.h"

#include "editor/SQLWords.h"

#include <QSet>

namespace qv {

void AppendLineBreak(QString &text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    text += QStringLiteral("\r\n");
}

void AppendSpace(QString &text)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('(')) || text.endsWith(QLatin1Char(' ')))
        return;
    text += QLatin1Char(' ');
}

QString Spaces(int n) { return n <= 0 ? QString() : QString(n, QLatin1Char(' ')); }

namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsWordChar(QChar c)
{
    // "$" and "#" occur inside identifiers of several dialects (V$SESSION, a#b).
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

int ScanWord(const QString &s, int i)
{
    const int n = s.size();
    while (i < n && IsWordChar(s[i]))
        ++i;
    return i;
}

// End of a dollar-quoted string ($$...$$ or $tag$...$tag$) starting at i, or -1
// when the text at i is no dollar quote opener.
int ScanDollarQuote(const QString &s, int i)
{
    const int n = s.size();
    int j = i + 1;
    if (j < n && IsWordStart(s[j])) {
        while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
            ++j;
    }
    if (j >= n || s[j] != QLatin1Char('$'))
        return -1;
    const QString tag = s.mid(i, j - i + 1);
    const int close = s.indexOf(tag, j + 1);
    return close < 0 ? n : close + tag.size();
}

bool IsTwoCharOperator(QChar a, QChar b)
{
    static const char *ops[] = {"<>", "<=", ">=", "!=", "||", "::", ":="};
    for (const char *op : ops)
        if (a == QLatin1Char(op[0]) && b == QLatin1Char(op[1]))
            return true;
    return false;
}

} // namespace

namespace {

// A token as a range of the input, so that tokenizing copies no text.
struct TTokenSpan {
    TSQLTokenKind Kind;
    int Start;
    int Length;
};

std::vector<TTokenSpan> TokenSpans(const QString &s)
{
    std::vector<TTokenSpan> out;
    out.reserve(size_t(s.size() / 3 + 16));
    const int n = s.size();
    int i = 0;
    auto push = [&](TSQLTokenKind k, int end) {
        out.push_back({k, i, end - i});
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar nx = i + 1 < n ? s[i + 1] : QChar();
        if (c == QLatin1Char('-') && nx == QLatin1Char('-')) {
            int e = s.indexOf(QLatin1Char('\n'), i);
            if (e < 0)
                e = n;
            // The CR of a CR LF belongs to the line end, not to the comment.
            else if (e > i && s[e - 1] == QLatin1Char('\r'))
                --e;
            push(tkLineComment, e);
        } else if (c == QLatin1Char('/') && nx == QLatin1Char('*')) {
            const int e = s.indexOf(QStringLiteral("*/"), i + 2);
            push(tkBlockComment, e < 0 ? n : e + 2);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int e = s.indexOf(close, i + 1);
            push(tkQuotedIdent, e < 0 ? n : e + 1);
        } else if (c == QLatin1Char('\'') || ((c == QLatin1Char('N') || c == QLatin1Char('n')) && nx == QLatin1Char('\''))) {
            int j = c == QLatin1Char('\'') ? i + 1 : i + 2;
            while (j < n) {
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            push(tkString, std::min(j, n));
        } else if (c.isSpace()) {
            int j = i + 1;
            while (j < n && s[j].isSpace())
                ++j;
            push(tkWhitespace, j);
        } else if (c.isDigit() || (c == QLatin1Char('.') && nx.isDigit())) {
            int j = i + 1;
            while (j < n) {
                const QChar d = s[j];
                if (d.isDigit() || d == QLatin1Char('.') || d == QLatin1Char('e') || d == QLatin1Char('E'))
                    ++j;
                else if (d == QLatin1Char('-') && !(j + 1 < n && s[j + 1] == QLatin1Char('-')))
                    ++j; // a "--" after a number starts a comment
                else
                    break;
            }
            push(tkNumber, j);
        } else if (IsWordStart(c)) {
            push(tkWord, ScanWord(s, i + 1));
        } else if (c == QLatin1Char('$') && ScanDollarQuote(s, i) >= 0) {
            push(tkString, ScanDollarQuote(s, i));
        } else if (i + 1 < n && IsTwoCharOperator(c, nx)) {
            push(tkSymbol, i + 2);
        } else if ((c == QLatin1Char('@') || c == QLatin1Char('#')) && i + 1 < n) {
            // Variables, system variables and temporary tables: @v, @@ROWCOUNT, #tmp, ##tmp.
            int j = i + 1;
            if (s[j] == c)
                ++j;
            if (j < n && (IsWordStart(s[j]) || (c == QLatin1Char('@') && s[j].isDigit())))
                push(tkWord, ScanWord(s, j));
            else
                push(tkSymbol, i + 1);
        } else if ((c == QLatin1Char(':') && (IsWordStart(nx) || nx.isDigit())) || (c == QLatin1Char('$') && (nx.isDigit() || IsWordStart(nx)))) {
            // Parameters :p, :1 and $1.
            push(tkWord, ScanWord(s, i + 1));
        } else {
            push(tkSymbol, i + 1);
        }
    }
    return out;
}

} // namespace

std::vector<TSQLToken> TokenizeSQL(const QString &s)
{
    std::vector<TSQLToken> out;
    for (const TTokenSpan &t : TokenSpans(s))
        out.push_back({t.Kind, s.mid(t.Start, t.Length)});
    return out;
}

namespace {

const QSet<QString> &ClauseKeywords()
{
    static const QSet<QString> set = {"SELECT", "FROM", "WHERE", "HAVING", "UNION", "INTERSECT", "EXCEPT",
                                      "WITH", "INSERT", "UPDATE", "DELETE", "SET", "VALUES", "EXECUTE",
                                      "EXEC", "RETURNING", "OUTPUT", "MERGE", "USING", "INTO"};
    return set;
}

bool IsClausePair(const QString &first, const QString &second)
{
    static const char *pairs[][2] = {{"ORDER", "BY"},   {"GROUP", "BY"},   {"LEFT", "JOIN"},  {"RIGHT", "JOIN"},
                                     {"INNER", "JOIN"}, {"FULL", "JOIN"},  {"CROSS", "JOIN"}, {"UNION", "ALL"},
                                     {"DELETE", "FROM"}, {"INSERT", "INTO"}, {"OUTER", "JOIN"}};
    for (const auto &p : pairs)
        if (first == QLatin1String(p[0]) && second == QLatin1String(p[1]))
            return true;
    return false;
}

bool IsTrimmable(QChar c) { return c.unicode() <= 0x20 || c.isSpace(); }

struct TFormatLevel {
    int Indent = 0;
    bool InSelectList = false;
    bool JoinPending = false;
};

// The output text with the formatter's own white space rules. Text of strings,
// comments and quoted identifiers is "protected": trailing-blank removal and
// the shortening of empty-line runs never reach into it.
class TFormatWriter {
public:
    explicit TFormatWriter(QString eol) : Eol(std::move(eol)), EolTwice(Eol + Eol) {}

    QString Out;

    void NewLine()
    {
        const QString &two = EolTwice;
        while (Out.size() > Protected && Out.endsWith(QLatin1Char(' ')))
            Out.chop(1);
        // At most one empty line anywhere.
        if (Out.size() - Protected >= two.size() && Out.endsWith(two))
            return;
        Out += Eol;
    }
    void SpaceBefore()
    {
        if (Out.isEmpty() || Out.endsWith(QLatin1Char(' ')) || Out.endsWith(QLatin1Char('(')))
            return;
        Out += QLatin1Char(' ');
    }
    void Append(QStringView t) { Out += t; }
    void AppendProtected(QStringView t)
    {
        Out += t;
        Protected = Out.size();
    }
    QString Finish() const
    {
        int b = 0, e = Out.size();
        while (b < e && IsTrimmable(Out[b]))
            ++b;
        while (e > b && e > Protected && IsTrimmable(Out[e - 1]))
            --e;
        return Out.mid(b, e - b);
    }

private:
    QString Eol;
    QString EolTwice;
    int Protected = 0;
};

QString RecaseKeyword(const QString &text, int keywordCase)
{
    if (keywordCase == kcUpper)
        return text.toUpper();
    if (keywordCase == kcLower)
        return text.toLower();
    return text;
}

// The line end of the text's first line break; CR LF when it has none.
QString LineEndOf(const QString &text)
{
    const int lf = text.indexOf(QLatin1Char('\n'));
    if (lf < 0 || (lf > 0 && text[lf - 1] == QLatin1Char('\r')))
        return QStringLiteral("\r\n");
    return QStringLiteral("\n");
}

} // namespace

QString FormatSQL(const QString &text, const TSQLFormatOptions &opt)
{
    bool blank = true;
    for (QChar c : text)
        if (!IsTrimmable(c)) {
            blank = false;
            break;
        }
    if (blank)
        return text;

    const int indentSize = opt.IndentSize;
    struct TFormatToken {
        TSQLTokenKind Kind;
        QStringView Text;
        QString Recased; // keywords and type names in the chosen case
        QStringView Shown() const { return Recased.isNull() ? Text : QStringView(Recased); }
    };
    std::vector<TFormatToken> tokens;
    {
        const std::vector<TTokenSpan> spans = TokenSpans(text);
        tokens.reserve(spans.size());
        for (const TTokenSpan &t : spans) {
            if (t.Kind == tkWhitespace)
                continue;
            TFormatToken f{t.Kind, QStringView(text).mid(t.Start, t.Length), QString()};
            if (t.Kind == tkWord) {
                const QString w = f.Text.toString();
                if (IsSqlKeyword(w) || IsSqlTypeName(w))
                    f.Recased = RecaseKeyword(w, opt.KeywordCase);
            }
            tokens.push_back(std::move(f));
        }
    }

    TFormatWriter w(LineEndOf(text));
    w.Out.reserve(text.size() + text.size() / 2);
    std::vector<TFormatLevel> levels(1);
    auto top = [&]() -> TFormatLevel & { return levels.back(); };
    auto indent = [&]() { w.Append(Spaces(top().Indent)); };
    auto push = [&]() { levels.push_back({top().Indent + indentSize, false, false}); };
    auto pop = [&]() {
        if (levels.size() > 1)
            levels.pop_back();
    };
    const int count = int(tokens.size());
    for (int i = 0; i < count; ++i) {
        const TFormatToken &tok = tokens[size_t(i)];
        const QStringView tokText = tok.Shown();
        const bool wantsNext = tok.Kind == tkWord || (tok.Kind == tkSymbol && tokText == QLatin1String("("));
        const QString next = wantsNext && i + 1 < count && tokens[size_t(i + 1)].Kind == tkWord
                                 ? tokens[size_t(i + 1)].Text.toString().toUpper()
                                 : QString();
        switch (tok.Kind) {
        case tkString:
        case tkQuotedIdent:
            w.SpaceBefore();
            w.AppendProtected(tokText);
            break;
        case tkNumber:
            w.SpaceBefore();
            w.Append(tokText);
            break;
        case tkLineComment:
        case tkBlockComment:
            w.NewLine();
            indent();
            w.AppendProtected(tokText);
            w.NewLine();
            break;
        case tkSymbol: {
            const QStringView t = tokText;
            if (t == QLatin1String("(")) {
                w.SpaceBefore();
                w.Append(t);
                if (next == QLatin1String("SELECT")) {
                    push();
                    w.NewLine();
                    indent();
                }
            } else if (t == QLatin1String(")")) {
                if (levels.size() == 1) {
                    w.Append(t);
                } else {
                    w.NewLine();
                    pop();
                    indent();
                    w.Append(t);
                }
                top().InSelectList = false;
            } else if (t == QLatin1String(",")) {
                if (opt.LeadingComma) {
                    w.NewLine();
                    indent();
                    if (top().InSelectList)
                        w.Append(Spaces(indentSize));
                    w.Append(QStringLiteral(", "));
                } else {
                    w.Append(t);
                    if (top().InSelectList) {
                        w.NewLine();
                        indent();
                        w.Append(Spaces(indentSize));
                    } else {
                        w.Append(QStringLiteral(" "));
                    }
                }
            } else if (t == QLatin1String(";")) {
                w.Append(t);
                w.NewLine();
                w.NewLine();
                top().InSelectList = false;
            } else {
                w.SpaceBefore();
                w.Append(t);
                if (i + 1 < count && tokens[size_t(i + 1)].Kind != tkSymbol)
                    w.Append(QStringLiteral(" "));
            }
            break;
        }
        case tkWord: {
            const QString u = tokText.toString().toUpper();
            const bool nested = levels.size() > 1;
            if (u == QLatin1String("CASE")) {
                w.SpaceBefore();
                w.Append(tokText);
                push();
                if (!opt.CompactCase) {
                    w.NewLine();
                    indent();
                }
            } else if (u == QLatin1String("WHEN") || u == QLatin1String("THEN") || u == QLatin1String("ELSE")) {
                if (!opt.CompactCase && nested) {
                    w.NewLine();
                    indent();
                } else {
                    w.SpaceBefore();
                }
                w.Append(tokText);
                w.Append(QStringLiteral(" "));
            } else if (u == QLatin1String("END")) {
                if (!opt.CompactCase && nested) {
                    w.NewLine();
                    pop();
                    indent();
                    w.Append(tokText);
                } else {
                    pop();
                    w.SpaceBefore();
                    w.Append(tokText);
                }
            } else if (!next.isEmpty() && IsClausePair(u, next)) {
                w.NewLine();
                indent();
                w.Append(tokText);
                w.Append(QLatin1Char(' ') + (opt.KeywordCase == kcLower ? next.toLower() : next));
                top().JoinPending = next == QLatin1String("JOIN");
                top().InSelectList = false;
                ++i;
            } else if (ClauseKeywords().contains(u)) {
                w.NewLine();
                indent();
                w.Append(tokText);
                top().InSelectList = u == QLatin1String("SELECT");
                top().JoinPending = false;
            } else if (u == QLatin1String("JOIN")) {
                w.NewLine();
                indent();
                w.Append(tokText);
                top().JoinPending = true;
                top().InSelectList = false;
            } else if (u == QLatin1String("ON") && top().JoinPending) {
                w.NewLine();
                indent();
                w.Append(Spaces(indentSize));
                w.Append(tokText);
                top().JoinPending = false;
            } else if ((u == QLatin1String("AND") || u == QLatin1String("OR")) && !top().InSelectList && opt.AndOrNewLine) {
                w.NewLine();
                indent();
                w.Append(tokText);
            } else if (u == QLatin1String("AS") && top().InSelectList && opt.AlignAs) {
                w.Append(QStringLiteral(" "));
                w.Append(tokText);
            } else {
                w.SpaceBefore();
                w.Append(tokText);
            }
            break;
        }
        case tkWhitespace:
            break;
        }
    }
    return w.Finish();
}

} // namespace qv
