#include "editor/sql/ScriptTokenizer.h"

#include "platform/ScriptSplit.h"

#include <cstring>

namespace qv {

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

} // namespace

void ScanScriptTokens(const QString &s, TSQLDialect dialect, const TScriptTokenSink &sink)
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
    auto push = [&](TScriptTokenKind k, int end, bool isTerminator = false) {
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
        // isql's SET TERM starts wherever a statement does; the MySQL, SQL
        // Server and SQLite shell commands take a line of their own.
        if (clientLines && !c.isSpace() && (atLineStart || (isql && !open))) {
            const ushort f = c.toUpper().unicode();
            if ((atLineStart && (f == 'D' || f == 'G')) || (!open && (f == 'S' || (atLineStart && (f == 'U' || f == '\\' || f == '#'))))) {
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
        } else if (pg && c == QLatin1Char('\\')) {
            // psql reads a backslash command and the rest of its line itself (\echo, \quit).
            push(tkCommand, lineEnd(i));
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

std::vector<TScriptToken> TokenizeScript(const QString &s, TSQLDialect dialect)
{
    std::vector<TScriptToken> out;
    ScanScriptTokens(s, dialect, [&](TScriptTokenKind kind, int start, int length, bool) { out.push_back({kind, s.mid(start, length)}); });
    return out;
}

} // namespace qv
