/*
 * Splits SQL into tokens by dialect and lays them out again with line breaks, indentation and a
 * chosen keyword case. TokenSpans scans the text once into adjoining ranges, which TokenizeSQL
 * turns into strings and FormatSQL into tokens without white space. FormatSQL first decides which
 * words are names, then walks the tokens and writes them through TFormatWriter, with a stack of
 * levels for subselects and CASE. The writer protects strings, quoted names and comments, so
 * layout steps never change their text.
 */
#include "editor/SQLFormatter.h"

#include "editor/SQLWords.h"

#include <QSet>

namespace qv {

// Blanks before the break are dropped: "a  " becomes "a" and CR LF.
void AppendLineBreak(QString &text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    text += QStringLiteral("\r\n");
}

// Adds nothing at the start, after "(" or after another blank, so callers may ask for a space
// without looking at the text.
void AppendSpace(QString &text)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('(')) || text.endsWith(QLatin1Char(' ')))
        return;
    text += QLatin1Char(' ');
}

// A zero or negative count gives an empty string.
QString Spaces(int n) { return n <= 0 ? QString() : QString(n, QLatin1Char(' ')); }

namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsWordChar(QChar c, bool hash)
{
    // "$" and "#" occur inside identifiers of several dialects (V$SESSION, a#b);
    // PostgreSQL has "#" operators instead (j#>'{a}').
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || (hash && c == QLatin1Char('#'));
}

// Returns the index after the last word character, or i itself when there is none, so callers
// check the first character themselves.
int ScanWord(const QString &s, int i, bool hash = true)
{
    const int n = s.size();
    while (i < n && IsWordChar(s[i], hash))
        ++i;
    return i;
}

// End of a dollar-quoted string ($$...$$ or $tag$...$tag$) starting at i, or -1
// when the text at i is no dollar quote opener.
int ScanDollarQuote(const QString &s, int i)
{
    const int n = s.size();
    int j = i + 1;
    // A tag cannot begin with a digit, so "$1" is refused here and is later read as a parameter.
    if (j < n && IsWordStart(s[j])) {
        while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
            ++j;
    }
    if (j >= n || s[j] != QLatin1Char('$'))
        return -1;
    // The tag includes both dollar signs and must recur exactly: in "$a$x$a$" it is "$a$", found
    // again at 4, and the result is 7. Without a closing tag the string runs to the end of the
    // text.
    const QString tag = s.mid(i, j - i + 1);
    const int close = s.indexOf(tag, j + 1);
    return close < 0 ? n : close + tag.size();
}

// Operators of several characters, longest first, so that "->>" is not read
// as "->" and ">".
int OperatorLength(const QString &s, int i)
{
    static const char *ops[] = {"->>", "#>>", "!~*", "!~~", "~~*", "<=>", "<<=", ">>=", "<>", "<=", ">=", "!=",
                                "||",  "::",  ":=",  "<<",  ">>",  "->",  "#>",  "#-",  "@>", "<@", "&&", "=>",
                                "!~",  "~*",  "~~",  "?|",  "?&",  "@?",  "-|-", "&<",  "&>", "**"};
    const int n = s.size();
    // The first match wins, so a new operator has to stand before any shorter one that it begins
    // with.
    for (const char *op : ops) {
        const int len = int(qstrlen(op));
        if (i + len > n)
            continue;
        bool match = true;
        for (int k = 0; k < len && match; ++k)
            match = s[i + k] == QLatin1Char(op[k]);
        if (match)
            return len;
    }
    // Zero tells TokenSpans to try its remaining branches, the last of which takes a single
    // character.
    return 0;
}

// End of a literal or quoted name opened at i: the closing character doubled
// stands for itself, and a backslash escapes the next character where the
// dialect reads it so.
int ScanQuoted(const QString &s, int i, QChar close, bool backslash, bool doubled)
{
    const int n = s.size();
    // i is the opening character. For 'it''s' the pair at 3 and 4 is skipped and the quote at 6
    // closes, which gives 7.
    int j = i + 1;
    while (j < n) {
        const QChar c = s[j];
        if (backslash && c == QLatin1Char('\\')) {
            // May step past the end when the backslash is the last character; the loop then stops
            // and the result is n.
            j += 2;
            continue;
        }
        if (c == close) {
            if (doubled && j + 1 < n && s[j + 1] == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    // An unclosed literal takes the rest of the text, so half-typed SQL still yields tokens.
    return n;
}

bool IsHexDigit(QChar c)
{
    return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

namespace {

// A token as a range of the input, so that tokenizing copies no text.
struct TTokenSpan {
    TSQLTokenKind Kind;
    int Start;
    int Length;
};

// The spans cover the input without gaps or overlaps, and none is empty, which also guarantees
// that the loop ends. The order of the branches matters: comments and prefixed strings are tested
// before the operators and words they begin like.
std::vector<TTokenSpan> TokenSpans(const QString &s, TSQLDialect dialect)
{
    // MySQL and MariaDB read "\'" inside strings (double quotes are strings there
    // too), "#" comments, and "--" as a comment only before a blank.
    const bool mysql = dialect == sdMySQL;
    const bool pg = dialect == sdPostgreSQL;
    std::vector<TTokenSpan> out;
    out.reserve(size_t(s.size() / 3 + 16));
    const int n = s.size();
    int i = 0;
    auto push = [&](TSQLTokenKind k, int end) {
        // Reads i as the start and then moves it to end, so a branch must not change i before it
        // calls push.
        out.push_back({k, i, end - i});
        i = end;
    };
    auto lineCommentEnd = [&]() {
        // The line feed stays outside the comment and becomes part of the white space that
        // follows.
        int e = s.indexOf(QLatin1Char('\n'), i);
        if (e < 0)
            e = n;
        // The CR of a CR LF belongs to the line end, not to the comment.
        else if (e > i && s[e - 1] == QLatin1Char('\r'))
            --e;
        return e;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar nx = i + 1 < n ? s[i + 1] : QChar();
        const QChar nx2 = i + 2 < n ? s[i + 2] : QChar();
        const QChar lower = c.toLower();
        if (c == QLatin1Char('-') && nx == QLatin1Char('-') && (!mysql || i + 2 >= n || nx2.unicode() <= 0x20)) {
            push(tkLineComment, lineCommentEnd());
        } else if (mysql && c == QLatin1Char('#')) {
            push(tkLineComment, lineCommentEnd());
        } else if (c == QLatin1Char('/') && nx == QLatin1Char('*')) {
            const int e = s.indexOf(QStringLiteral("*/"), i + 2);
            push(tkBlockComment, e < 0 ? n : e + 2);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            push(tkQuotedIdent, ScanQuoted(s, i, c, mysql && c == QLatin1Char('"'), true));
        } else if (c == QLatin1Char('[')) {
            // "]]" stands for "]" only in SQL Server; elsewhere a bracket may be an
            // array subscript that closes right after another one.
            push(tkQuotedIdent, ScanQuoted(s, i, QLatin1Char(']'), false, dialect == sdSQLServer));
        } else if (c == QLatin1Char('\'')) {
            push(tkString, ScanQuoted(s, i, c, mysql, true));
        } else if (nx == QLatin1Char('\'') && (lower == QLatin1Char('n') || lower == QLatin1Char('e') || lower == QLatin1Char('x') || lower == QLatin1Char('b'))) {
            // National, escape, hex and bit strings: the prefix belongs to the literal.
            push(tkString, ScanQuoted(s, i + 1, nx, mysql || lower == QLatin1Char('e'), true));
        } else if (c.isSpace()) {
            int j = i + 1;
            while (j < n && s[j].isSpace())
                ++j;
            push(tkWhitespace, j);
        } else if (c == QLatin1Char('0') && (nx == QLatin1Char('x') || nx == QLatin1Char('X')) && i + 2 < n && IsHexDigit(nx2)) {
            // Needs a hex digit after the "x"; otherwise the "0" is read as a decimal number and
            // the "x" starts a word.
            int j = i + 2;
            while (j < n && IsHexDigit(s[j]))
                ++j;
            push(tkNumber, j);
        } else if (c.isDigit() || (c == QLatin1Char('.') && nx.isDigit())) {
            int j = i + 1;
            while (j < n) {
                const QChar d = s[j];
                // A plus belongs to the number only right after the exponent letter: "1e+5" is one
                // token, "1+5" is three.
                const bool afterExponent = s[j - 1] == QLatin1Char('e') || s[j - 1] == QLatin1Char('E');
                if (d.isDigit() || d == QLatin1Char('.') || d == QLatin1Char('e') || d == QLatin1Char('E'))
                    ++j;
                else if (d == QLatin1Char('-') && !(j + 1 < n && s[j + 1] == QLatin1Char('-')))
                    ++j; // a "--" after a number starts a comment
                else if (d == QLatin1Char('+') && afterExponent)
                    ++j;
                else
                    break;
            }
            push(tkNumber, j);
        } else if (IsWordStart(c)) {
            push(tkWord, ScanWord(s, i + 1, !pg));
        } else if (c == QLatin1Char('$') && ScanDollarQuote(s, i) >= 0) {
            push(tkString, ScanDollarQuote(s, i));
        } else if (const int len = OperatorLength(s, i)) {
            // Comes before the parameter branch, so "a::int" gives the operator "::" and not a
            // parameter ":int".
            push(tkSymbol, i + len);
        } else if (pg && c == QLatin1Char('@') && nx == QLatin1Char('@')) {
            push(tkSymbol, i + 2); // text search match; PostgreSQL has no @@ variables
        } else if ((c == QLatin1Char('@') || c == QLatin1Char('#')) && i + 1 < n && !pg) {
            // Variables, system variables and temporary tables: @v, @@ROWCOUNT, #tmp, ##tmp.
            int j = i + 1;
            if (s[j] == c)
                ++j;
            if (j < n && (IsWordStart(s[j]) || (c == QLatin1Char('@') && s[j].isDigit())))
                push(tkWord, ScanWord(s, j));
            else
                push(tkSymbol, c == QLatin1Char('@') ? j : i + 1); // "@@" is one operator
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

// White space and comments are kept as tokens, so the texts joined in order give the input back.
std::vector<TSQLToken> TokenizeSQL(const QString &s, TSQLDialect dialect)
{
    std::vector<TSQLToken> out;
    for (const TTokenSpan &t : TokenSpans(s, dialect))
        out.push_back({t.Kind, s.mid(t.Start, t.Length)});
    return out;
}

namespace {

// Words that start a new line on their own. FormatSQL tests IsClausePair first, so "UNION ALL" or
// "INSERT INTO" is not broken in the middle.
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

// Layout state of one nesting depth. A subselect or CASE pushes a fresh one, so the flags of the
// outer query survive until it is popped.
struct TFormatLevel {
    // Counted in blanks, not in steps.
    int Indent = 0;
    // Set by SELECT and cleared by the next clause; while it holds, commas break the line and AND
    // and OR do not.
    bool InSelectList = false;
    // A JOIN was written and its ON is still to come.
    bool JoinPending = false;
};

// The output text with the formatter's own white space rules. Text of strings,
// comments and quoted identifiers is "protected": trailing-blank removal and
// the shortening of empty-line runs never reach into it.
class TFormatWriter {
public:
    explicit TFormatWriter(QString eol) : Eol(std::move(eol)), EolTwice(Eol + Eol) {}

    QString Out;

    // Repeated calls are harmless: after "a;" two calls give one empty line, and a third from the
    // next clause adds nothing. The blanks of an indentation that stayed unused are removed first.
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
        // What lies before this length is final; NewLine and the trailing trim in Finish stop
        // here.
        Protected = Out.size();
    }
    QString Finish() const
    {
        // Also removes the line break that the first clause writes into the still empty output.
        // The end is trimmed only down to the protected part, so blanks that close a comment stay.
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

// A value other than kcUpper and kcLower leaves the word as it was typed.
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

// Keywords that are not reserved in the engines and often serve as names of
// columns and tables (a column "temp", a table "key"), and the neighbours that
// show a word stands as a name there: such a word keeps its case and its place.
bool IsSoftKeyword(const QString &upper)
{
    static const QSet<QString> set = {"TEMP", "TEMPORARY", "KEY", "VIEW", "INDEX", "COLUMN", "TRIGGER", "PROCEDURE",
                                      "FUNCTION", "RETURNS", "UNBOUNDED", "PRECEDING", "FOLLOWING", "CURRENT", "ROW",
                                      "ROWS", "GLOBAL", "OUTPUT", "LOCKED", "SHARE", "NOLOCK", "MATCHED", "RECURSIVE",
                                      "RENAME", "ADD", "ONLY", "OFFSET", "CALL", "EXEC", "EXECUTE"};
    return set.contains(upper);
}

// Words after which a soft keyword or type name is read as a name, as in "SELECT temp" or "ORDER
// BY key".
bool IsNameBefore(const QString &upper)
{
    static const QSet<QString> set = {"SELECT", "DISTINCT", "FROM", "JOIN", "UPDATE", "INTO", "TABLE", "BY"};
    return set.contains(upper);
}

bool IsComparisonOrArithmetic(QStringView t)
{
    static const char *ops[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "+", "-", "*", "/", "%", "||", "<=>"};
    for (const char *op : ops)
        if (t == QLatin1String(op))
            return true;
    return false;
}

// Text is a view into the string given to FormatSQL, so a token must not outlive that string.
struct TFormatToken {
    TSQLTokenKind Kind;
    QStringView Text;
    QString Upper;     // words: the upper-cased text
    QString Recased;   // keywords and type names in the chosen case
    bool Name = false; // a word standing as a name: plain layout, case kept
    // Recased stays null for names, literals and symbols, which therefore appear as typed.
    QStringView Shown() const { return Recased.isNull() ? Text : QStringView(Recased); }
    bool IsSymbol(const char *t) const { return Kind == tkSymbol && Text == QLatin1String(t); }
    // Compares with Upper, so the argument has to be in upper case.
    bool IsWord(const char *u) const { return Kind == tkWord && Upper == QLatin1String(u); }
};

// Whether the word at i stands as a name rather than as a keyword.
bool StandsAsName(const std::vector<TFormatToken> &tokens, size_t i)
{
    // Reads prev->Name below, so the tokens before i must already be decided; FormatSQL goes from
    // left to right for that reason.
    const TFormatToken &t = tokens[i];
    const TFormatToken *prev = i > 0 ? &tokens[i - 1] : nullptr;
    const TFormatToken *prev2 = i > 1 ? &tokens[i - 2] : nullptr;
    const TFormatToken *next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
    // Parts of a qualified name: t.temp, temp.x.
    if ((prev && prev->IsSymbol(".")) || (next && next->IsSymbol(".")))
        return true;
    const bool type = IsSqlTypeName(t.Upper);
    // Words outside both groups end here as "no name", plain identifiers included; those are
    // neither recased nor moved, as they are no keywords.
    if (!type && !IsSoftKeyword(t.Upper))
        return false;
    if (prev && (prev->IsSymbol(",") || prev->IsSymbol("(")))
        return true;
    if (prev && prev->Kind == tkWord && IsNameBefore(prev->Upper))
        return true;
    // AS before a name, except the type of a cast: CAST(x AS DATE), AS VARCHAR(10).
    if (prev && prev->IsWord("AS"))
        return !(type && next && (next->IsSymbol(")") || next->IsSymbol("(")));
    // A table alias without AS: FROM t temp.
    if (!type && prev && prev2 && (prev->Kind == tkQuotedIdent || (prev->Kind == tkWord && (prev->Name || !IsSqlKeyword(prev->Upper))))
        && (prev2->IsWord("FROM") || prev2->IsWord("JOIN") || prev2->IsSymbol(",")))
        return true;
    // A following operator marks an operand: in "temp = 1" the word is a column.
    if (next && next->Kind == tkSymbol && IsComparisonOrArithmetic(next->Text))
        return true;
    return next && (next->IsWord("IS") || next->IsWord("IN") || next->IsWord("LIKE"));
}

// Whether "(" after the token at i opens the argument list of a call or type,
// which is written without a blank: engines reject "count (x)" in some modes.
bool CallsWithParenthesis(const std::vector<TFormatToken> &tokens, size_t i)
{
    // i is the token before the parenthesis, not the parenthesis itself.
    const TFormatToken &t = tokens[i];
    if (t.Kind != tkWord && t.Kind != tkQuotedIdent)
        return false;
    // The column list of a table: INSERT INTO t (a, b), CREATE TABLE t (...).
    if (i > 0) {
        const TFormatToken &before = tokens[i - 1];
        for (const char *w : {"INTO", "TABLE", "VIEW", "REFERENCES", "EXISTS"})
            if (before.IsWord(w))
                return false;
    }
    if (t.Kind == tkQuotedIdent || t.Name)
        return true;
    static const QSet<QString> calls = {"IF", "ROW"};
    // A word that is no keyword is taken for a function; a keyword gets a blank unless it also
    // names a type or function or is in the short list.
    return !IsSqlKeyword(t.Upper) || IsSqlTypeName(t.Upper) || IsSqlFunctionName(t.Upper) || calls.contains(t.Upper);
}

} // namespace

QString FormatSQL(const QString &text, const TSQLFormatOptions &opt, TSQLDialect dialect)
{
    bool blank = true;
    for (QChar c : text)
        if (!IsTrimmable(c)) {
            blank = false;
            break;
        }
    // Text of nothing but white space comes back unchanged instead of being trimmed to an empty
    // string.
    if (blank)
        return text;

    const int indentSize = opt.IndentSize;
    std::vector<TFormatToken> tokens;
    {
        const std::vector<TTokenSpan> spans = TokenSpans(text, dialect);
        tokens.reserve(spans.size());
        for (const TTokenSpan &t : spans) {
            // The old white space is dropped completely; the breaks and blanks of the result come
            // from the rules below.
            if (t.Kind == tkWhitespace)
                continue;
            TFormatToken f{t.Kind, QStringView(text).mid(t.Start, t.Length), QString(), QString()};
            if (t.Kind == tkWord)
                f.Upper = f.Text.toString().toUpper();
            tokens.push_back(std::move(f));
        }
        // A second pass, because StandsAsName also looks at the following token and needs its
        // Upper filled in.
        for (size_t i = 0; i < tokens.size(); ++i) {
            TFormatToken &f = tokens[i];
            if (f.Kind != tkWord)
                continue;
            f.Name = StandsAsName(tokens, i);
            if (!f.Name && (IsSqlKeyword(f.Upper) || IsSqlTypeName(f.Upper)))
                f.Recased = RecaseKeyword(f.Text.toString(), opt.KeywordCase);
        }
    }

    TFormatWriter w(LineEndOf(text));
    w.Out.reserve(text.size() + text.size() / 2);
    // The base level is never removed: pop keeps the last entry, so an unmatched END cannot leave
    // top() without one.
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
        // A qualified name and a call stay together: c.id, count(*).
        const bool glued = (i > 0 && tokens[size_t(i - 1)].IsSymbol("."))
                           || (tok.IsSymbol("(") && i > 0 && CallsWithParenthesis(tokens, size_t(i - 1)));
        auto spaceBefore = [&]() {
            if (!glued)
                w.SpaceBefore();
        };
        const bool wantsNext = (tok.Kind == tkWord && !tok.Name) || tok.IsSymbol("(");
        // Stays empty when the following word is a name, so that such a word neither completes a
        // clause pair nor opens a subselect.
        const QString next = wantsNext && i + 1 < count && tokens[size_t(i + 1)].Kind == tkWord && !tokens[size_t(i + 1)].Name
                                 ? tokens[size_t(i + 1)].Upper
                                 : QString();
        switch (tok.Kind) {
        case tkString:
        case tkQuotedIdent:
            spaceBefore();
            w.AppendProtected(tokText);
            break;
        case tkNumber:
            spaceBefore();
            w.Append(tokText);
            break;
        case tkLineComment:
        case tkBlockComment:
            w.NewLine();
            indent();
            w.AppendProtected(tokText);
            // The break after a line comment is essential; without it the code that follows would
            // become part of the comment.
            w.NewLine();
            break;
        case tkSymbol: {
            const QStringView t = tokText;
            if (t == QLatin1String("(")) {
                spaceBefore();
                w.Append(t);
                // Just a subselect opens a level and a new line here; the contents of other
                // parentheses go on in the same line.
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
                // With an indent of 4, "SELECT a, b" puts ", b" on the second line after four
                // blanks; in the other style the first line ends in "a," and the second holds "b"
                // after four blanks.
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
                // Two calls leave one empty line between statements; at the end of the text Finish
                // trims them.
                w.NewLine();
                w.NewLine();
                top().InSelectList = false;
            } else if (t == QLatin1String(".")) {
                w.Append(t);
            } else {
                spaceBefore();
                w.Append(t);
                // A following symbol asks for its own blank if it wants one. In "a=(b)" the
                // parenthesis adds it, giving "a = (b)", and in "count(*)" none is added after the
                // star.
                if (i + 1 < count && tokens[size_t(i + 1)].Kind != tkSymbol)
                    w.Append(QStringLiteral(" "));
            }
            break;
        }
        case tkWord: {
            const QString &u = tok.Upper;
            const bool nested = levels.size() > 1;
            // Comes before the keyword branches, so a column called "key" or "output" triggers no
            // line break.
            if (tok.Name) {
                spaceBefore();
                w.Append(tokText);
            } else if (u == QLatin1String("CASE")) {
                spaceBefore();
                w.Append(tokText);
                push();
                if (!opt.CompactCase) {
                    w.NewLine();
                    indent();
                }
            } else if (u == QLatin1String("WHEN") || u == QLatin1String("THEN") || u == QLatin1String("ELSE")) {
                // Without an open level there is no CASE around the word, so it stays in the line.
                if (!opt.CompactCase && nested) {
                    w.NewLine();
                    indent();
                } else {
                    spaceBefore();
                }
                w.Append(tokText);
                w.Append(QStringLiteral(" "));
            } else if (u == QLatin1String("END")) {
                if (!opt.CompactCase && nested) {
                    w.NewLine();
                    // The level that CASE pushed goes away before the indentation is written, so
                    // END takes the indentation outside it. The compact form pops as well, to keep
                    // the stack balanced.
                    pop();
                    indent();
                    w.Append(tokText);
                } else {
                    pop();
                    spaceBefore();
                    w.Append(tokText);
                }
            } else if (!next.isEmpty() && IsClausePair(u, next)) {
                w.NewLine();
                indent();
                w.Append(tokText);
                w.Append(QLatin1Char(' ') + (opt.KeywordCase == kcLower ? next.toLower() : next));
                top().JoinPending = next == QLatin1String("JOIN");
                top().InSelectList = false;
                // The second word of the pair has been written above; skipping it keeps it from
                // appearing twice.
                ++i;
            } else if (ClauseKeywords().contains(u)) {
                w.NewLine();
                indent();
                w.Append(tokText);
                // FROM, WHERE and the other clauses end the select list, so commas after them stay
                // in the line.
                top().InSelectList = u == QLatin1String("SELECT");
                top().JoinPending = false;
            } else if (u == QLatin1String("JOIN")) {
                w.NewLine();
                indent();
                w.Append(tokText);
                top().JoinPending = true;
                top().InSelectList = false;
            } else if (u == QLatin1String("ON") && top().JoinPending) {
                // Goes one step deeper than its JOIN and clears the flag, so a second ON before
                // the next JOIN is written in the line like a plain word.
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
                spaceBefore();
                w.Append(tokText);
            }
            break;
        }
        case tkWhitespace:
            // Not reached, as white space was filtered out when the tokens were built.
            break;
        }
    }
    return w.Finish();
}

} // namespace qv
