#include "editor/sql/SQLFormatter.h"

#include "editor/sql/SQLWords.h"
#include "platform/ScriptSplit.h"

#include <QHash>
#include <cstring>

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
bool IsWordChar(QChar c, bool hash)
{
    // "$" and "#" occur inside identifiers of several dialects (V$SESSION, a#b);
    // PostgreSQL has "#" operators instead (j#>'{a}').
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || (hash && c == QLatin1Char('#'));
}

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
    if (j < n && IsWordStart(s[j])) {
        while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
            ++j;
    }
    if (j >= n || s[j] != QLatin1Char('$'))
        return -1;
    const QStringView tag = QStringView(s).mid(i, j - i + 1);
    const int close = s.indexOf(tag, j + 1);
    return close < 0 ? n : close + int(tag.size());
}

// Operators of several characters, longest first, so that "->>" is not read
// as "->" and ">".
int OperatorLength(const QString &s, int i)
{
    static const char *ops[] = {"->>", "#>>", "!~*", "!~~", "~~*", "<=>", "<<=", ">>=", "<>", "<=", ">=", "!=",
                                "||",  "::",  ":=",  "<<",  ">>",  "->",  "#>",  "#-",  "@>", "<@", "&&", "=>",
                                "!~",  "~*",  "~~",  "?|",  "?&",  "@?",  "-|-", "&<",  "&>", "**"};
    const int n = s.size();
    const char first = s[i].unicode() < 0x80 ? char(s[i].unicode()) : 0;
    for (const char *op : ops) {
        if (op[0] != first)
            continue;
        const int len = int(qstrlen(op));
        if (i + len > n)
            continue;
        bool match = true;
        for (int k = 1; k < len && match; ++k)
            match = s[i + k] == QLatin1Char(op[k]);
        if (match)
            return len;
    }
    return 0;
}

bool IsPgOperatorChar(QChar c)
{
    const ushort u = c.unicode();
    return u < 0x80 && u && std::strchr("+-*/<>=~!@#%^&|`?", char(u));
}

// PostgreSQL reads a run of operator characters as one operator, up to a
// comment start; a run of several ends in + or - only when it also holds one
// of ~ ! @ # % ^ & | ` ? (so "=-1" is "=" and "-1", "<->" stays whole).
int PgOperatorLength(const QString &s, int i)
{
    const int n = s.size();
    int j = i;
    while (j < n && IsPgOperatorChar(s[j])) {
        if (j > i && ((s[j] == QLatin1Char('-') && s[j - 1] == QLatin1Char('-')) || (s[j] == QLatin1Char('*') && s[j - 1] == QLatin1Char('/')))) {
            --j;
            break;
        }
        if (j + 1 < n && ((s[j] == QLatin1Char('-') && s[j + 1] == QLatin1Char('-')) || (s[j] == QLatin1Char('/') && s[j + 1] == QLatin1Char('*'))))
            break;
        ++j;
    }
    int len = j - i;
    if (len > 1) {
        bool special = false;
        for (int k = i; k < j && !special; ++k)
            special = std::strchr("~!@#%^&|`?", char(s[k].unicode())) != nullptr;
        while (!special && len > 1 && (s[i + len - 1] == QLatin1Char('+') || s[i + len - 1] == QLatin1Char('-')))
            --len;
    }
    return std::max(len, 1);
}

// End of a literal or quoted name opened at i: the closing character doubled
// stands for itself, and a backslash escapes the next character where the
// dialect reads it so.
int ScanQuoted(const QString &s, int i, QChar close, bool backslash, bool doubled)
{
    const int n = s.size();
    int j = i + 1;
    while (j < n) {
        const QChar c = s[j];
        if (backslash && c == QLatin1Char('\\')) {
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
    return n;
}

bool IsHexDigit(QChar c)
{
    return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// End of the host of a MySQL account name user@host that starts at i (the
// "@"), or -1: a quoted host or one made of name characters.
int ScanAccountHost(const QString &s, int i)
{
    const int n = s.size();
    if (i + 1 >= n || s[i] != QLatin1Char('@'))
        return -1;
    const QChar h = s[i + 1];
    if (h == QLatin1Char('\'') || h == QLatin1Char('"'))
        return ScanQuoted(s, i + 1, h, true, true);
    if (h == QLatin1Char('`'))
        return ScanQuoted(s, i + 1, h, false, true);
    int j = i + 1;
    while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('.') || s[j] == QLatin1Char('%')
                     || s[j] == QLatin1Char('-') || s[j] == QLatin1Char('$')))
        ++j;
    return j > i + 1 ? j : -1;
}

// Every token as a range of the input, handed to sink(kind, start, length,
// terminator): whitespace included, so the ranges cover the text. Client
// command lines (SET TERM, DELIMITER, USE, GO, psql's backslash commands) come
// whole as tkCommand; the terminator they set comes as a symbol marked as
// one. The rows after a PostgreSQL COPY ... FROM STDIN come whole as tkData:
// no layout may touch them.
template <class TEmit>
void ScanTokens(const QString &s, TSQLDialect dialect, TEmit &&sink)
{
    // MySQL and MariaDB read "\'" inside strings (double quotes are strings there
    // too), "#" comments, and "--" as a comment only before a blank.
    const bool mysql = dialect == sdMySQL;
    const bool pg = dialect == sdPostgreSQL;
    // Only PostgreSQL quotes with dollars; MySQL's "$$" is a delimiter.
    const bool dollars = pg || dialect == sdStandard;
    const bool isql = dialect == sdFirebird || dialect == sdInterBase;
    const bool clientLines = mysql || isql || dialect == sdSQLServer;
    QString terminator = QStringLiteral(";");
    bool open = false; // a statement has begun since the last terminator
    bool lineStart = true;
    const int n = s.size();
    int i = 0;
    // A COPY ... FROM STDIN: 1 after COPY, 2 after its FROM (outside parentheses), 3 after STDIN.
    int copy = 0, copyDepth = 0;
    bool copyRows = false; // its rows start after the next line break
    auto push = [&](TSQLTokenKind k, int end, bool isTerminator = false) {
        sink(k, i, end - i, isTerminator);
        if (pg && k != tkWhitespace && k != tkLineComment && k != tkBlockComment) {
            const QStringView t = QStringView(s).mid(i, end - i);
            const bool semicolon = k == tkSymbol && t == QLatin1String(";");
            if (isTerminator || semicolon) {
                copyRows = copy == 3;
                copy = 0;
                copyDepth = 0;
            } else if (k == tkWord && !open) {
                copy = t.compare(QLatin1String("COPY"), Qt::CaseInsensitive) == 0 ? 1 : 0;
            } else if (copy == 1 && k == tkWord && copyDepth == 0 && t.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0) {
                copy = 2;
            } else if (copy == 2) {
                copy = k == tkWord && t.compare(QLatin1String("STDIN"), Qt::CaseInsensitive) == 0 ? 3 : 1;
            }
            if (copy > 0 && k == tkSymbol && t == QLatin1String("("))
                ++copyDepth;
            else if (copy > 0 && k == tkSymbol && t == QLatin1String(")") && copyDepth > 0)
                --copyDepth;
        }
        if (k != tkWhitespace && k != tkLineComment && k != tkBlockComment)
            open = !isTerminator && k != tkCommand && k != tkData && !(k == tkSymbol && end == i + 1 && s[i] == QLatin1Char(';') && terminator == QLatin1String(";"));
        i = end;
    };
    auto lineEnd = [&](int from) {
        int e = from;
        while (e < n && s[e] != QLatin1Char('\n') && s[e] != QLatin1Char('\r'))
            ++e;
        return e;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar nx = i + 1 < n ? s[i + 1] : QChar();
        const QChar nx2 = i + 2 < n ? s[i + 2] : QChar();
        const QChar lower = c.toLower();
        // Text after COPY ... FROM STDIN; on its line: psql reads the rows from
        // the next line whatever that text opens, and goes on with the text
        // after the rows, so a literal it opens holds what follows them. Such
        // text, rare as it is, stays as it stands to the end.
        if (copyRows && !c.isSpace()) {
            copyRows = false;
            push(tkData, n);
            continue;
        }
        const bool atLineStart = lineStart;
        lineStart = false;
        // isql's SET TERM starts wherever a statement does; the MySQL and SQL
        // Server commands take a line of their own.
        if (clientLines && !c.isSpace() && (atLineStart || (isql && !open))) {
            const ushort f = c.toUpper().unicode();
            if ((atLineStart && (f == 'D' || f == 'G')) || (!open && (f == 'S' || (atLineStart && f == 'U')))) {
                const int e = lineEnd(i);
                const TScriptCommandLine cmd = ReadScriptCommandLine(QStringView(s).mid(i, e - i), dialect, terminator);
                if (cmd.Kind != slNone) {
                    int end = i + cmd.Length;
                    while (end > i && s[end - 1].isSpace())
                        --end;
                    if (cmd.Kind == slTerminator)
                        terminator = cmd.Terminator;
                    push(tkCommand, end);
                    continue;
                }
            }
        }
        if (terminator != QLatin1String(";") && c == terminator[0] && QStringView(s).mid(i).startsWith(terminator)) {
            push(tkSymbol, i + int(terminator.size()), true);
        } else if (c == QLatin1Char('-') && nx == QLatin1Char('-') && (!mysql || i + 2 >= n || nx2.unicode() <= 0x20)) {
            push(tkLineComment, lineEnd(i));
        } else if (mysql && c == QLatin1Char('#')) {
            push(tkLineComment, lineEnd(i));
        } else if (c == QLatin1Char('/') && nx == QLatin1Char('*')) {
            const int e = s.indexOf(QStringLiteral("*/"), i + 2);
            push(tkBlockComment, e < 0 ? n : e + 2);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            int e = ScanQuoted(s, i, c, mysql && c == QLatin1Char('"'), true);
            if (mysql && ScanAccountHost(s, e) > 0)
                e = ScanAccountHost(s, e); // 'user'@'host' is one name
            push(tkQuotedIdent, e);
        } else if (c == QLatin1Char('[')) {
            // "]]" stands for "]" only in SQL Server; elsewhere a bracket may be an
            // array subscript that closes right after another one.
            push(tkQuotedIdent, ScanQuoted(s, i, QLatin1Char(']'), false, dialect == sdSQLServer));
        } else if (c == QLatin1Char('\'')) {
            const int e = ScanQuoted(s, i, c, mysql, true);
            if (mysql && ScanAccountHost(s, e) > 0)
                push(tkQuotedIdent, ScanAccountHost(s, e));
            else
                push(tkString, e);
        } else if (nx == QLatin1Char('\'') && (lower == QLatin1Char('n') || lower == QLatin1Char('e') || lower == QLatin1Char('x') || lower == QLatin1Char('b'))) {
            // National, escape, hex and bit strings: the prefix belongs to the literal.
            push(tkString, ScanQuoted(s, i + 1, nx, mysql || lower == QLatin1Char('e'), true));
        } else if (c.isSpace()) {
            int j = i;
            lineStart = atLineStart;
            while (j < n && s[j].isSpace()) {
                lineStart = lineStart || s[j] == QLatin1Char('\n') || s[j] == QLatin1Char('\r');
                ++j;
                // COPY's rows start right after the line break, blanks and all.
                if (copyRows && s[j - 1] == QLatin1Char('\n'))
                    break;
            }
            push(tkWhitespace, j);
            if (copyRows && s[j - 1] == QLatin1Char('\n')) {
                copyRows = false;
                const TCopyRows rows = PsqlCopyRows(s, j);
                qsizetype e = rows.Next;
                if (e > rows.End && s[e - 1] == QLatin1Char('\n'))
                    --e;
                if (e > rows.End && s[e - 1] == QLatin1Char('\r'))
                    --e;
                if (e > j)
                    push(tkData, int(e));
                lineStart = false;
            }
        } else if (pg && c == QLatin1Char('\\')) {
            // A psql command runs to the end of its line.
            push(tkCommand, lineEnd(i));
        } else if (c == QLatin1Char('0') && (nx == QLatin1Char('x') || nx == QLatin1Char('X')) && i + 2 < n && IsHexDigit(nx2)) {
            int j = i + 2;
            while (j < n && IsHexDigit(s[j]))
                ++j;
            push(tkNumber, j);
        } else if (c.isDigit() || (c == QLatin1Char('.') && nx.isDigit())) {
            int j = i + 1;
            while (j < n) {
                const QChar d = s[j];
                const bool afterExponent = s[j - 1] == QLatin1Char('e') || s[j - 1] == QLatin1Char('E');
                if (d.isDigit() || d == QLatin1Char('.') || d == QLatin1Char('e') || d == QLatin1Char('E'))
                    ++j;
                else if (d == QLatin1Char('-') && j + 1 < n && s[j + 1].isDigit())
                    ++j; // 2024-01-01 stays one; a "-" before anything else is an operator
                else if (d == QLatin1Char('+') && afterExponent)
                    ++j;
                else
                    break;
            }
            push(tkNumber, j);
        } else if (IsWordStart(c)) {
            int e = ScanWord(s, i + 1, !pg);
            if (mysql && ScanAccountHost(s, e) > 0)
                push(tkQuotedIdent, ScanAccountHost(s, e)); // root@localhost
            else
                push(tkWord, e);
        } else if (dollars && c == QLatin1Char('$') && ScanDollarQuote(s, i) >= 0) {
            push(tkString, ScanDollarQuote(s, i));
        } else if (pg && IsPgOperatorChar(c)) {
            push(tkSymbol, i + PgOperatorLength(s, i));
        } else if (const int len = OperatorLength(s, i)) {
            push(tkSymbol, i + len);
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
}

} // namespace

std::vector<TSQLToken> TokenizeSQL(const QString &s, TSQLDialect dialect)
{
    std::vector<TSQLToken> out;
    ScanTokens(s, dialect, [&](TSQLTokenKind kind, int start, int length, bool) { out.push_back({kind, s.mid(start, length)}); });
    return out;
}

namespace {

// What the layout needs to know of a word, found with one lookup: its
// classes and, for the words the layout treats apart, an id.
enum TWordId : quint8 {
    wiNone, wiSelect, wiFrom, wiCase, wiWhen, wiThen, wiElse, wiEnd, wiJoin, wiOn, wiAnd, wiOr, wiAs, wiIs, wiIn,
    wiLike, wiInto, wiTable, wiView, wiReferences, wiExists, wiOrder, wiGroup, wiBy, wiLeft, wiRight, wiInner,
    wiFull, wiCross, wiOuter, wiUnion, wiAll, wiDelete, wiInsert, wiWhere, wiHaving, wiLimit, wiExcept,
    wiIntersect, wiWindow, wiFor, wiLock
};

enum TWordClass : quint16 {
    wcKeyword = 1,
    wcType = 2,
    wcFunction = 4,
    // Keywords that are not reserved in the engines and often serve as names
    // of columns and tables (a column "temp", a table "key").
    wcSoft = 8,
    // Words after which a soft keyword or type name stands as a name.
    wcNameBefore = 16,
    wcClause = 32,   // starts a line: SELECT, FROM, WHERE ...
    wcCallable = 64, // "(" follows without a blank: IF(...), ROW(...)
};

struct TWordInfo {
    quint16 Classes = 0;
    TWordId Id = wiNone;
};

class TWordTable {
public:
    TWordTable()
    {
        auto add = [&](const QString &w, quint16 cls) { Map[w.toLatin1()].Classes |= cls; };
        for (const QString &w : SqlKeywordList())
            add(w, wcKeyword);
        for (const QString &w : SqlTypeNameList())
            add(w, wcType);
        for (const QString &w : SqlFunctionList())
            add(w, wcFunction);
        for (const char *w : {"TEMP", "TEMPORARY", "KEY", "VIEW", "INDEX", "COLUMN", "TRIGGER", "PROCEDURE", "FUNCTION",
                              "RETURNS", "UNBOUNDED", "PRECEDING", "FOLLOWING", "CURRENT", "ROW", "ROWS", "GLOBAL", "OUTPUT",
                              "LOCKED", "SHARE", "NOLOCK", "MATCHED", "RECURSIVE", "RENAME", "ADD", "ONLY", "OFFSET", "CALL",
                              "EXEC", "EXECUTE"})
            add(QLatin1String(w), wcSoft);
        for (const char *w : {"SELECT", "DISTINCT", "FROM", "JOIN", "UPDATE", "INTO", "TABLE", "BY"})
            add(QLatin1String(w), wcNameBefore);
        for (const char *w : {"SELECT", "FROM", "WHERE", "HAVING", "UNION", "INTERSECT", "EXCEPT", "WITH", "INSERT", "UPDATE",
                              "DELETE", "SET", "VALUES", "EXECUTE", "EXEC", "RETURNING", "OUTPUT", "MERGE", "USING", "INTO"})
            add(QLatin1String(w), wcClause);
        for (const char *w : {"IF", "ROW"})
            add(QLatin1String(w), wcCallable);
        const struct {
            const char *Word;
            TWordId Id;
        } ids[] = {{"SELECT", wiSelect}, {"FROM", wiFrom}, {"CASE", wiCase}, {"WHEN", wiWhen}, {"THEN", wiThen},
                   {"ELSE", wiElse}, {"END", wiEnd}, {"JOIN", wiJoin}, {"ON", wiOn}, {"AND", wiAnd}, {"OR", wiOr},
                   {"AS", wiAs}, {"IS", wiIs}, {"IN", wiIn}, {"LIKE", wiLike}, {"INTO", wiInto}, {"TABLE", wiTable},
                   {"VIEW", wiView}, {"REFERENCES", wiReferences}, {"EXISTS", wiExists}, {"ORDER", wiOrder},
                   {"GROUP", wiGroup}, {"BY", wiBy}, {"LEFT", wiLeft}, {"RIGHT", wiRight}, {"INNER", wiInner},
                   {"FULL", wiFull}, {"CROSS", wiCross}, {"OUTER", wiOuter}, {"UNION", wiUnion}, {"ALL", wiAll},
                   {"DELETE", wiDelete}, {"INSERT", wiInsert}, {"WHERE", wiWhere}, {"HAVING", wiHaving},
                   {"LIMIT", wiLimit}, {"EXCEPT", wiExcept}, {"INTERSECT", wiIntersect}, {"WINDOW", wiWindow},
                   {"FOR", wiFor}, {"LOCK", wiLock}};
        for (const auto &e : ids)
            Map[QByteArray(e.Word)].Id = e.Id;
    }

    // The word upper-cased into a buffer of its own; words that are not
    // plain ASCII or too long for any entry have none.
    TWordInfo Find(QStringView word) const
    {
        char buf[32];
        const qsizetype n = word.size();
        if (n > qsizetype(sizeof buf))
            return {};
        for (qsizetype k = 0; k < n; ++k) {
            const ushort u = word[k].unicode();
            if (u >= 0x80)
                return {};
            buf[k] = char(u >= 'a' && u <= 'z' ? u - 32 : u);
        }
        return Map.value(QByteArray::fromRawData(buf, int(n)));
    }

private:
    QHash<QByteArray, TWordInfo> Map;
};

const TWordTable &Words()
{
    static const TWordTable table;
    return table;
}

// The second word of the clause pairs that start a line: ORDER BY, LEFT JOIN ...
bool IsClausePair(TWordId first, TWordId second)
{
    static const TWordId pairs[][2] = {{wiOrder, wiBy},   {wiGroup, wiBy},    {wiLeft, wiJoin},   {wiRight, wiJoin},
                                       {wiInner, wiJoin}, {wiFull, wiJoin},   {wiCross, wiJoin},  {wiUnion, wiAll},
                                       {wiDelete, wiFrom}, {wiInsert, wiInto}, {wiOuter, wiJoin}};
    for (const auto &p : pairs)
        if (first == p[0] && second == p[1])
            return true;
    return false;
}

// White space as the tokens see it: a control character is a token of its own and stays.
bool IsTrimmable(QChar c) { return c.isSpace(); }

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
        while (Out.size() > Protected && Out.endsWith(QLatin1Char(' ')))
            Out.chop(1);
        // At most one empty line anywhere.
        if (Out.size() - Protected >= EolTwice.size() && Out.endsWith(EolTwice))
            return;
        Out += Eol;
    }
    void SpaceBefore()
    {
        if (Out.isEmpty() || Out.endsWith(QLatin1Char(' ')) || Out.endsWith(QLatin1Char('(')))
            return;
        Out += QLatin1Char(' ');
    }
    void Blanks(int n)
    {
        if (n > 0)
            Out.resize(Out.size() + n, QLatin1Char(' '));
    }
    void Append(QStringView t)
    {
        // Two minus signs written together would start a comment.
        if (t.startsWith(QLatin1Char('-')) && Out.endsWith(QLatin1Char('-')))
            Out += QLatin1Char(' ');
        Out += t;
    }
    // A keyword or type name in the chosen case.
    void AppendCased(QStringView t, int keywordCase)
    {
        const qsizetype from = Out.size();
        Out += t;
        if (keywordCase == kcPreserve)
            return;
        QChar *d = Out.data();
        for (qsizetype k = from; k < Out.size(); ++k)
            d[k] = keywordCase == kcUpper ? d[k].toUpper() : d[k].toLower();
    }
    void AppendProtected(QStringView t, bool endsLine = false)
    {
        if (t.startsWith(QLatin1Char('-')) && Out.endsWith(QLatin1Char('-')))
            Out += QLatin1Char(' ');
        Out += t;
        Protected = Out.size();
        if (endsLine)
            LineEnd = Protected;
    }
    // Ends the line that holds text, without an empty line after it.
    void EndLine()
    {
        qsizetype e = Out.size();
        while (e > Protected && Out[e - 1].isSpace())
            --e;
        Out.truncate(e);
        Out += Eol;
    }
    // Takes the text back to the end of the last line that holds more than
    // blanks, so that what follows continues that line; the start of the
    // text and a line that must end stay as they are.
    void StayOnLine()
    {
        qsizetype e = Out.size();
        while (e > Protected && Out[e - 1].isSpace())
            --e;
        if (e == Out.size() || e == 0 || e == LineEnd || !Out.mid(e).contains(QLatin1Char('\n')))
            return;
        Out.truncate(e);
        Out += QLatin1Char(' ');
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
    int LineEnd = -1; // where a line comment or client command ends: a line break must follow
};

// The line end of the text's first line break; CR LF when it has none.
QString LineEndOf(const QString &text)
{
    const int lf = text.indexOf(QLatin1Char('\n'));
    if (lf < 0 || (lf > 0 && text[lf - 1] == QLatin1Char('\r')))
        return QStringLiteral("\r\n");
    return QStringLiteral("\n");
}

// A token of the layout: a range of the input with what the layout asks of
// it, kept small so that a long script costs little memory.
struct TFormatToken {
    int Start;
    int Length;
    TSQLTokenKind Kind;
    TWordId Id = wiNone;
    quint16 Classes = 0;
    bool Name = false;       // a word standing as a name: plain layout, case kept
    bool Terminator = false; // ends a statement: ";" or the terminator a client command set
    bool Cased() const { return Kind == tkWord && !Name && (Classes & (wcKeyword | wcType)); }
};

class TFormatter {
public:
    TFormatter(const QString &text, const TSQLFormatOptions &opt, TSQLDialect dialect)
        : S(text), Opt(opt), D(dialect), W(LineEndOf(text))
    {
        Tokens.reserve(size_t(text.size() / 5 + 16));
        const TWordTable &words = Words();
        ScanTokens(text, dialect, [&](TSQLTokenKind kind, int start, int length, bool terminator) {
            if (kind == tkWhitespace)
                return;
            TFormatToken t{start, length, kind};
            if (kind == tkWord) {
                const TWordInfo info = words.Find(QStringView(text).mid(start, length));
                t.Id = info.Id;
                t.Classes = info.Classes;
            }
            t.Terminator = terminator || (kind == tkSymbol && length == 1 && text[start] == QLatin1Char(';'));
            Tokens.push_back(t);
        });
        for (size_t i = 0; i < Tokens.size(); ++i)
            if (Tokens[i].Kind == tkWord)
                Tokens[i].Name = StandsAsName(i);
        // MySQL and SQLite name a result column without an alias by the
        // text of its expression, and a view keeps that name.
        if (dialect == sdMySQL || dialect == sdSQLite)
            FindUnnamedItems();
    }

    QString Run();

private:
    QStringView Text(const TFormatToken &t) const { return QStringView(S).mid(t.Start, t.Length); }
    bool IsSymbol(const TFormatToken &t, char c) const { return t.Kind == tkSymbol && t.Length == 1 && S[t.Start] == QLatin1Char(c); }
    static bool IsWord(const TFormatToken &t, TWordId id) { return t.Kind == tkWord && t.Id == id; }

    bool IsComparisonOrArithmetic(const TFormatToken &t) const
    {
        if (t.Kind != tkSymbol)
            return false;
        static const char *ops[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "+", "-", "*", "/", "%", "||", "<=>"};
        const QStringView text = Text(t);
        for (const char *op : ops)
            if (text == QLatin1String(op))
                return true;
        return false;
    }

    // Whether the word at i stands as a name rather than as a keyword.
    bool StandsAsName(size_t i) const
    {
        const TFormatToken &t = Tokens[i];
        const TFormatToken *prev = i > 0 ? &Tokens[i - 1] : nullptr;
        const TFormatToken *prev2 = i > 1 ? &Tokens[i - 2] : nullptr;
        const TFormatToken *next = i + 1 < Tokens.size() ? &Tokens[i + 1] : nullptr;
        // Parts of a qualified name: t.temp, temp.x.
        if ((prev && IsSymbol(*prev, '.')) || (next && IsSymbol(*next, '.')))
            return true;
        const bool type = t.Classes & wcType;
        if (!type && !(t.Classes & wcSoft))
            return false;
        if (prev && (IsSymbol(*prev, ',') || IsSymbol(*prev, '(')))
            return true;
        if (prev && prev->Kind == tkWord && (prev->Classes & wcNameBefore))
            return true;
        // AS before a name, except the type of a cast: CAST(x AS DATE), AS VARCHAR(10).
        if (prev && IsWord(*prev, wiAs))
            return !(type && next && (IsSymbol(*next, ')') || IsSymbol(*next, '(')));
        // A table alias without AS: FROM t temp.
        if (!type && prev && prev2 && (prev->Kind == tkQuotedIdent || (prev->Kind == tkWord && (prev->Name || !(prev->Classes & wcKeyword))))
            && (IsWord(*prev2, wiFrom) || IsWord(*prev2, wiJoin) || IsSymbol(*prev2, ',')))
            return true;
        if (next && IsComparisonOrArithmetic(*next))
            return true;
        return next && (IsWord(*next, wiIs) || IsWord(*next, wiIn) || IsWord(*next, wiLike));
    }

    // Whether the word ends a select list where it stands outside parentheses.
    static bool EndsSelectList(const TFormatToken &t)
    {
        if (t.Kind != tkWord || t.Name)
            return false;
        switch (t.Id) {
        case wiFrom: case wiInto: case wiWhere: case wiGroup: case wiHaving: case wiOrder: case wiLimit: case wiUnion:
        case wiExcept: case wiIntersect: case wiWindow: case wiFor: case wiLock:
            return true;
        default:
            return false;
        }
    }

    // Whether the select-list item of the tokens [b, e] ends in an alias:
    // "AS x", or a name after the end of an expression ("count(*) n").
    bool HasAlias(size_t b, size_t e) const
    {
        if (e == b)
            return false;
        const TFormatToken &last = Tokens[e], &before = Tokens[e - 1];
        if (IsWord(before, wiAs) && !before.Name)
            return true;
        const bool name = last.Kind == tkQuotedIdent || last.Kind == tkString
                          || (last.Kind == tkWord && (last.Name || !(last.Classes & wcKeyword)));
        if (!name)
            return false;
        switch (before.Kind) {
        case tkString:
        case tkQuotedIdent:
        case tkNumber:
            return true;
        case tkWord:
            return before.Name || !(before.Classes & wcKeyword) || before.Id == wiEnd;
        case tkSymbol:
            return IsSymbol(before, ')');
        default:
            return false;
        }
    }

    // Notes the select-list items without an alias, which keep their text.
    void FindUnnamedItems()
    {
        const size_t count = Tokens.size();
        auto isComment = [&](size_t k) { return Tokens[k].Kind == tkLineComment || Tokens[k].Kind == tkBlockComment; };
        for (size_t i = 0; i < count; ++i) {
            if (!IsWord(Tokens[i], wiSelect) || Tokens[i].Name)
                continue;
            size_t b = i + 1;
            int depth = 0;
            size_t k = b;
            for (;; ++k) {
                const bool atEnd = k >= count || Tokens[k].Terminator || Tokens[k].Kind == tkCommand
                                   || (depth == 0 && (IsSymbol(Tokens[k], ',') || IsSymbol(Tokens[k], ')') || EndsSelectList(Tokens[k])));
                if (atEnd) {
                    size_t first = b, last = k;
                    while (first < last && isComment(first))
                        ++first;
                    while (last > first && isComment(last - 1))
                        --last;
                    // Text holding two minus signs together is laid out token by token:
                    // with a blank after it, as written it would start a comment.
                    if (first < last && !HasAlias(first, last - 1)
                        && !QStringView(S).mid(Tokens[first].Start, Tokens[last - 1].Start + Tokens[last - 1].Length - Tokens[first].Start).contains(u"--"))
                        Unnamed.push_back({first, last - 1});
                    if (k >= count || !IsSymbol(Tokens[k], ','))
                        break;
                    b = k + 1;
                    continue;
                }
                if (IsSymbol(Tokens[k], '('))
                    ++depth;
                else if (IsSymbol(Tokens[k], ')'))
                    --depth;
            }
            i = k > i ? k - 1 : i;
        }
    }

    // Whether "(" after the token at i opens the argument list of a call or type,
    // which is written without a blank: engines reject "count (x)" in some modes.
    bool CallsWithParenthesis(size_t i) const
    {
        const TFormatToken &t = Tokens[i];
        if (t.Kind != tkWord && t.Kind != tkQuotedIdent)
            return false;
        // The column list of a table: INSERT INTO t (a, b), CREATE TABLE t (...).
        if (i > 0) {
            const TFormatToken &before = Tokens[i - 1];
            for (TWordId w : {wiInto, wiTable, wiView, wiReferences, wiExists})
                if (IsWord(before, w))
                    return false;
        }
        if (t.Kind == tkQuotedIdent || t.Name)
            return true;
        return !(t.Classes & wcKeyword) || (t.Classes & (wcType | wcFunction | wcCallable));
    }

    void AppendToken(const TFormatToken &t)
    {
        if (t.Cased())
            W.AppendCased(Text(t), Opt.KeywordCase);
        else
            W.Append(Text(t));
    }

    TFormatLevel &Top() { return Levels.back(); }
    void Indent() { W.Blanks(Top().Indent); }
    void Push() { Levels.push_back({Top().Indent + Opt.IndentSize, false, false}); }
    void Pop()
    {
        if (Levels.size() > 1)
            Levels.pop_back();
    }
    void Symbol(size_t i, bool glued, TWordId next);
    // Lays out the word at i; returns how many following tokens it took.
    size_t Word(size_t i, bool glued, TWordId next);

    // Whether the token after i must stay on i's line: a word that would
    // read as a client command (GO, DELIMITER, USE) at the start of a line
    // where it did not start one.
    bool KeepsLine(size_t i) const
    {
        if (i + 1 >= Tokens.size() || Tokens[i + 1].Kind != tkWord || (D != sdMySQL && D != sdSQLServer))
            return false;
        const QStringView next = Text(Tokens[i + 1]);
        if (next.compare(u"GO", Qt::CaseInsensitive) != 0 && next.compare(u"DELIMITER", Qt::CaseInsensitive) != 0
            && next.compare(u"USE", Qt::CaseInsensitive) != 0)
            return false;
        for (int k = Tokens[i].Start + Tokens[i].Length; k < Tokens[i + 1].Start; ++k)
            if (S[k] == QLatin1Char('\n') || S[k] == QLatin1Char('\r'))
                return false;
        return true;
    }

    // A GO or DELIMITER that was no command would read as one at a line's start.
    bool ReadsAsCommandAtLineStart(const TFormatToken &t) const
    {
        if (t.Kind != tkWord)
            return false;
        if (D == sdSQLServer)
            return Text(t).compare(u"GO", Qt::CaseInsensitive) == 0;
        return D == sdMySQL && Text(t).compare(u"DELIMITER", Qt::CaseInsensitive) == 0;
    }

    const QString &S;
    const TSQLFormatOptions &Opt;
    const TSQLDialect D;
    TFormatWriter W;
    std::vector<TFormatToken> Tokens;
    std::vector<TFormatLevel> Levels = std::vector<TFormatLevel>(1);
    std::vector<std::pair<size_t, size_t>> Unnamed; // token ranges written as they stand, in order
};

QString TFormatter::Run()
{
    W.Out.reserve(S.size() + S.size() / 2);
    const size_t count = Tokens.size();
    size_t unnamed = 0;
    for (size_t i = 0; i < count; ++i) {
        const TFormatToken &tok = Tokens[i];
        if (unnamed < Unnamed.size() && Unnamed[unnamed].first == i) {
            const TFormatToken &last = Tokens[Unnamed[unnamed].second];
            if (ReadsAsCommandAtLineStart(tok))
                W.StayOnLine();
            W.SpaceBefore();
            W.AppendProtected(QStringView(S).mid(tok.Start, last.Start + last.Length - tok.Start), last.Kind == tkLineComment);
            i = Unnamed[unnamed++].second;
            continue;
        }
        // A qualified name and a call stay together: c.id, count(*).
        // A number stays apart from a "." next to it, which it would take in.
        // GO, DELIMITER or USE with a blank after it would read as a client command line.
        const bool afterClientWord = i > 0 && (D == sdMySQL || D == sdSQLServer) && Tokens[i - 1].Kind == tkWord
                                     && Tokens[i - 1].Start + Tokens[i - 1].Length == tok.Start
                                     && (Text(Tokens[i - 1]).compare(u"GO", Qt::CaseInsensitive) == 0
                                         || Text(Tokens[i - 1]).compare(u"DELIMITER", Qt::CaseInsensitive) == 0
                                         || Text(Tokens[i - 1]).compare(u"USE", Qt::CaseInsensitive) == 0);
        const bool glued = afterClientWord || (i > 0 && IsSymbol(Tokens[i - 1], '.') && tok.Kind != tkNumber)
                           || (IsSymbol(tok, '(') && i > 0 && CallsWithParenthesis(i - 1));
        const bool wantsNext = (tok.Kind == tkWord && !tok.Name) || IsSymbol(tok, '(');
        const TWordId next = wantsNext && i + 1 < count && Tokens[i + 1].Kind == tkWord && !Tokens[i + 1].Name ? Tokens[i + 1].Id : wiNone;
        if (afterClientWord && (IsSymbol(tok, ',') || IsSymbol(tok, ')'))) {
            // A leading comma or a closing parenthesis would start a new line and
            // leave the word alone on its line.
            if (IsSymbol(tok, ')')) {
                Pop();
                Top().InSelectList = false;
            }
            W.Append(Text(tok));
            continue;
        }
        switch (tok.Kind) {
        case tkString:
        case tkQuotedIdent:
            if (!glued)
                W.SpaceBefore();
            W.AppendProtected(Text(tok));
            break;
        case tkNumber:
            if (!glued)
                W.SpaceBefore();
            W.Append(Text(tok));
            break;
        case tkLineComment:
        case tkBlockComment:
            if (!afterClientWord) {
                W.NewLine();
                Indent();
            }
            W.AppendProtected(Text(tok), tok.Kind == tkLineComment);
            if (!KeepsLine(i))
                W.NewLine();
            break;
        case tkCommand:
            // The client reads the line itself: it keeps its own line and text.
            W.NewLine();
            W.AppendProtected(Text(tok), true);
            W.NewLine();
            Top().InSelectList = false;
            break;
        case tkData:
            // The rows start on the line after their command, as they stand;
            // what stood after the command on its line stays on it.
            if (tok.Start > 0 && S[tok.Start - 1] != QLatin1Char('\n'))
                W.StayOnLine();
            else
                W.EndLine();
            W.AppendProtected(Text(tok), true);
            W.NewLine();
            break;
        case tkSymbol:
            Symbol(i, glued, next);
            break;
        case tkWord:
            if (ReadsAsCommandAtLineStart(tok))
                W.StayOnLine();
            i += Word(i, glued, next);
            break;
        case tkWhitespace:
            break;
        }
    }
    return W.Finish();
}


void TFormatter::Symbol(size_t i, bool glued, TWordId next)
{
    const TFormatToken &tok = Tokens[i];
    const QStringView t = Text(tok);
    if (tok.Terminator) {
        W.Append(t);
        if (KeepsLine(i)) {
            W.Append(u" ");
        } else {
            W.NewLine();
            W.NewLine();
        }
        Top().InSelectList = false;
    } else if (IsSymbol(tok, '(')) {
        if (!glued)
            W.SpaceBefore();
        W.Append(t);
        if (next == wiSelect) {
            Push();
            W.NewLine();
            Indent();
        }
    } else if (IsSymbol(tok, ')')) {
        if (Levels.size() == 1) {
            W.Append(t);
        } else {
            W.NewLine();
            Pop();
            Indent();
            W.Append(t);
        }
        Top().InSelectList = false;
    } else if (IsSymbol(tok, ',')) {
        if (Opt.LeadingComma) {
            W.NewLine();
            Indent();
            if (Top().InSelectList)
                W.Blanks(Opt.IndentSize);
            W.Append(u", ");
        } else {
            W.Append(t);
            if (Top().InSelectList) {
                W.NewLine();
                Indent();
                W.Blanks(Opt.IndentSize);
            } else {
                W.Append(u" ");
            }
        }
    } else if (IsSymbol(tok, '.')) {
        // A number or a MySQL account (user@host, not a variable @v) would take in a "." next to it.
        if (i > 0 && (Tokens[i - 1].Kind == tkNumber || Text(Tokens[i - 1]).indexOf(QLatin1Char('@')) > 0))
            W.SpaceBefore();
        W.Append(t);
    } else {
        if (!glued)
            W.SpaceBefore();
        W.Append(t);
        if (i + 1 < Tokens.size() && Tokens[i + 1].Kind != tkSymbol)
            W.Append(u" ");
    }
}

size_t TFormatter::Word(size_t i, bool glued, TWordId next)
{
    const TFormatToken &tok = Tokens[i];
    const TWordId u = tok.Id;
    const bool nested = Levels.size() > 1;
    auto spaceBefore = [&]() {
        if (!glued)
            W.SpaceBefore();
    };
    if (tok.Name) {
        spaceBefore();
        W.Append(Text(tok));
    } else if (u == wiCase) {
        spaceBefore();
        AppendToken(tok);
        Push();
        if (!Opt.CompactCase) {
            W.NewLine();
            Indent();
        }
    } else if (u == wiWhen || u == wiThen || u == wiElse) {
        if (!Opt.CompactCase && nested) {
            W.NewLine();
            Indent();
        } else {
            spaceBefore();
        }
        AppendToken(tok);
        W.Append(u" ");
    } else if (u == wiEnd) {
        if (!Opt.CompactCase && nested) {
            W.NewLine();
            Pop();
            Indent();
        } else {
            Pop();
            spaceBefore();
        }
        AppendToken(tok);
    } else if (next != wiNone && IsClausePair(u, next)) {
        W.NewLine();
        Indent();
        AppendToken(tok);
        W.Append(u" ");
        // The pair's second word is written in upper case unless lower case is chosen.
        W.AppendCased(Text(Tokens[i + 1]), Opt.KeywordCase == kcLower ? kcLower : kcUpper);
        Top().JoinPending = next == wiJoin;
        Top().InSelectList = false;
        return 1;
    } else if (tok.Classes & wcClause) {
        W.NewLine();
        Indent();
        AppendToken(tok);
        Top().InSelectList = u == wiSelect;
        Top().JoinPending = false;
    } else if (u == wiJoin) {
        W.NewLine();
        Indent();
        AppendToken(tok);
        Top().JoinPending = true;
        Top().InSelectList = false;
    } else if (u == wiOn && Top().JoinPending) {
        W.NewLine();
        Indent();
        W.Blanks(Opt.IndentSize);
        AppendToken(tok);
        Top().JoinPending = false;
    } else if ((u == wiAnd || u == wiOr) && !Top().InSelectList && Opt.AndOrNewLine) {
        W.NewLine();
        Indent();
        AppendToken(tok);
    } else if (u == wiAs && Top().InSelectList && Opt.AlignAs) {
        W.Append(u" ");
        AppendToken(tok);
    } else {
        spaceBefore();
        AppendToken(tok);
    }
    return 0;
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
    if (blank)
        return text;
    return TFormatter(text, opt, dialect).Run();
}

} // namespace qv
