#include "editor/sql/SQLFormatter.h"

#include "editor/sql/SQLWords.h"

#include <QHash>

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

// What the layout needs to know of a word, found with one lookup: its
// classes and, for the words the layout treats apart, an id.
enum TWordId : quint8 {
    wiNone, wiSelect, wiFrom, wiCase, wiWhen, wiThen, wiElse, wiEnd, wiJoin, wiOn, wiAnd, wiOr, wiAs, wiIs, wiIn,
    wiLike, wiInto, wiTable, wiView, wiReferences, wiExists, wiOrder, wiGroup, wiBy, wiLeft, wiRight, wiInner,
    wiFull, wiCross, wiOuter, wiUnion, wiAll, wiDelete, wiInsert, wiWhere, wiHaving, wiLimit, wiExcept,
    wiIntersect, wiWindow, wiFor, wiLock, wiWith, wiBetween, wiBegin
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
    // Keywords that stay keywords where a name could stand: a lone NULL or
    // DEFAULT in a list, SELECT DISTINCT, the END of a CASE.
    wcNeverName = 128,
    // Words that open a statement whose head (up to its body) is one line:
    // CREATE OR REPLACE VIEW v AS, GRANT SELECT, INSERT ON t TO u.
    wcHead = 256,
    // Words that open a body after the AS of a head: CREATE VIEW v AS SELECT.
    wcBody = 512,
    wcGrant = 1024,     // GRANT and REVOKE, whose lists hold privileges
    wcPrivilege = 2048, // a privilege in those lists, a name elsewhere: a column "update"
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
        for (const char *w : {"NULL", "DEFAULT", "ALL", "DISTINCT", "END", "NOT", "SELECT"})
            add(QLatin1String(w), wcNeverName);
        for (const char *w : {"GRANT", "REVOKE"})
            add(QLatin1String(w), wcGrant);
        for (const char *w : {"INSERT", "UPDATE", "DELETE", "REFERENCES", "TRUNCATE", "CREATE", "ALTER", "DROP", "EXECUTE", "TRIGGER"})
            add(QLatin1String(w), wcPrivilege);
        for (const char *w : {"CREATE", "ALTER", "DROP", "RECREATE", "GRANT", "REVOKE", "COMMENT"})
            add(QLatin1String(w), wcHead);
        for (const char *w : {"SELECT", "WITH", "VALUES", "INSERT", "UPDATE", "DELETE", "MERGE", "SET", "EXEC", "EXECUTE",
                              "DECLARE", "BEGIN"})
            add(QLatin1String(w), wcBody);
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
                   {"FOR", wiFor}, {"LOCK", wiLock}, {"WITH", wiWith}, {"BETWEEN", wiBetween}, {"BEGIN", wiBegin}};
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

// A level of indentation: the whole text, a sub-query or a CASE.
struct TFormatLevel {
    int Indent = 0;
    bool InSelectList = false;
    bool JoinPending = false;
    bool Case = false;    // opened by CASE, closed by its END
    bool Query = false;   // opened by "(" before SELECT, closed by its ")"
    bool InHead = false;  // in the head of a statement, laid out as one line
    int Parens = 0;       // parentheses open on this level that opened none
    int CondIndent = -1;  // where AND and OR of a WHERE, ON or HAVING start a line; -1 outside one
    int BetweenAt = -1;   // the depth of parentheses of a BETWEEN whose AND is still to come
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
        if (StatementStart && Out.endsWith(QLatin1Char('\n')))
            return;
        Out += QLatin1Char(' ');
    }
    // While set, a blank is not written at the start of a line: the first
    // token of a statement starts its line.
    void SetStatementStart(bool on) { StatementStart = on; }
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
    bool StatementStart = false;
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
        ScanSQLTokens(text, dialect, [&](TSQLTokenKind kind, int start, int length, bool terminator) {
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
        bool grant = false; // in a statement that grants or revokes privileges
        for (size_t i = 0; i < Tokens.size(); ++i) {
            TFormatToken &t = Tokens[i];
            if (t.Terminator || t.Kind == tkCommand)
                grant = false;
            if (t.Kind != tkWord)
                continue;
            grant = grant || (t.Classes & wcGrant);
            t.Name = !(grant && (t.Classes & wcPrivilege)) && StandsAsName(i);
        }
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

    bool IsComparison(const TFormatToken &t) const
    {
        if (t.Kind != tkSymbol)
            return false;
        static const char *ops[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "<=>"};
        const QStringView text = Text(t);
        for (const char *op : ops)
            if (text == QLatin1String(op))
                return true;
        return false;
    }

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
            return (t.Classes & wcKeyword) && !(t.Classes & wcNeverName) && KeywordStandsAsName(i);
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

    // Whether a keyword of the list stands as a name, as one that an engine
    // reserves less than the list does (a column "values" in PostgreSQL): the
    // operand of a comparison, or an item of a list standing alone.
    bool KeywordStandsAsName(size_t i) const
    {
        const TFormatToken *prev = i > 0 ? &Tokens[i - 1] : nullptr;
        const TFormatToken *next = i + 1 < Tokens.size() ? &Tokens[i + 1] : nullptr;
        if (next && (IsComparison(*next) || IsWord(*next, wiIs) || IsWord(*next, wiIn) || IsWord(*next, wiLike) || IsWord(*next, wiBetween)))
            return true;
        const bool opens = prev
                           && (IsSymbol(*prev, '(') || IsSymbol(*prev, ',')
                               || (prev->Kind == tkWord && !prev->Name && (prev->Id == wiAs || (prev->Classes & wcNameBefore))));
        const bool closes = !next || next->Terminator || next->Kind == tkCommand || IsSymbol(*next, ',') || IsSymbol(*next, ')')
                            || EndsSelectList(*next);
        return opens && closes;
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
    void Push(bool isCase)
    {
        TFormatLevel level;
        level.Indent = Top().Indent + Opt.IndentSize;
        level.Case = isCase;
        level.Query = !isCase;
        Levels.push_back(level);
    }
    void Pop()
    {
        if (Levels.size() > 1)
            Levels.pop_back();
    }
    // Clause words start lines only where they start a clause: not inside the
    // parentheses of a call (EXTRACT(YEAR FROM d), array_agg(x ORDER BY y))
    // and not in a statement's head.
    bool AtClauseStart() { return Top().Parens == 0 && !Top().InHead; }
    // What a statement's end leaves behind on the level it ended on.
    void EndStatement()
    {
        TFormatLevel &top = Top();
        top.InSelectList = false;
        top.JoinPending = false;
        top.InHead = false;
        top.CondIndent = -1;
        top.BetweenAt = -1;
        StatementStart = true;
    }
    void Symbol(size_t i, bool glued, TWordId next);
    // Closes the innermost "(" and what opened inside it; true when that "("
    // opened a sub-query, whose ")" starts a line.
    bool CloseParenthesis();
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
    bool StatementStart = true; // no token of a statement written yet but comments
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
            StatementStart = false;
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
            if (IsSymbol(tok, ')'))
                CloseParenthesis();
            W.Append(Text(tok));
            StatementStart = false;
            continue;
        }
        // A statement starts its line without a blank; a statement's head
        // stays on one line.
        const bool comment = tok.Kind == tkLineComment || tok.Kind == tkBlockComment;
        W.SetStatementStart(StatementStart && !comment);
        if (StatementStart && !comment) {
            StatementStart = false;
            Top().InHead = tok.Kind == tkWord && !tok.Name && (tok.Classes & wcHead);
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
            EndStatement();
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
        W.SetStatementStart(false);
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
        // A parenthesis left open does not hold the next statement's clauses.
        Top().Parens = 0;
        EndStatement();
    } else if (IsSymbol(tok, '(')) {
        if (!glued)
            W.SpaceBefore();
        W.Append(t);
        if (next == wiSelect || next == wiWith) {
            Push(false);
            W.NewLine();
            Indent();
        } else {
            ++Top().Parens;
        }
    } else if (IsSymbol(tok, ')')) {
        if (CloseParenthesis()) {
            W.NewLine();
            Indent();
        }
        W.Append(t);
    } else if (IsSymbol(tok, ',')) {
        // Only the commas of a select list end a line, not those of a call in it.
        const bool listComma = Top().InSelectList && Top().Parens == 0;
        if (Opt.LeadingComma) {
            W.NewLine();
            Indent();
            if (listComma)
                W.Blanks(Opt.IndentSize);
            W.Append(u", ");
        } else {
            W.Append(t);
            if (listComma) {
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

bool TFormatter::CloseParenthesis()
{
    for (;;) {
        TFormatLevel &top = Top();
        if (top.Parens > 0) {
            --top.Parens;
            if (top.BetweenAt > top.Parens)
                top.BetweenAt = -1;
            return false;
        }
        if (Levels.size() == 1)
            return false;
        const bool query = top.Query;
        Pop();
        if (query)
            return true;
        // A CASE without its END ends with the parentheses around it.
    }
}

size_t TFormatter::Word(size_t i, bool glued, TWordId next)
{
    const TFormatToken &tok = Tokens[i];
    const TWordId u = tok.Id;
    auto spaceBefore = [&]() {
        if (!glued)
            W.SpaceBefore();
    };
    auto plain = [&]() {
        spaceBefore();
        AppendToken(tok);
    };
    if (tok.Name) {
        spaceBefore();
        W.Append(Text(tok));
    } else if (u == wiCase) {
        plain();
        Push(true);
        if (!Opt.CompactCase) {
            W.NewLine();
            Indent();
        }
    } else if (u == wiWhen || u == wiThen || u == wiElse) {
        if (!Opt.CompactCase && Top().Case && Top().Parens == 0) {
            W.NewLine();
            Indent();
        } else {
            spaceBefore();
        }
        AppendToken(tok);
        W.Append(u" ");
    } else if (u == wiEnd && Top().Case) {
        if (!Opt.CompactCase) {
            W.NewLine();
            Pop();
            Indent();
        } else {
            Pop();
            spaceBefore();
        }
        AppendToken(tok);
    } else if (next != wiNone && IsClausePair(u, next) && AtClauseStart()) {
        W.NewLine();
        Indent();
        AppendToken(tok);
        W.Append(u" ");
        // The pair's second word is written in upper case unless lower case is chosen.
        W.AppendCased(Text(Tokens[i + 1]), Opt.KeywordCase == kcLower ? kcLower : kcUpper);
        TFormatLevel &top = Top();
        top.JoinPending = next == wiJoin;
        top.InSelectList = false;
        top.CondIndent = -1;
        top.BetweenAt = -1;
        return 1;
    } else if ((tok.Classes & wcClause) && AtClauseStart()) {
        W.NewLine();
        Indent();
        AppendToken(tok);
        TFormatLevel &top = Top();
        top.InSelectList = u == wiSelect;
        top.JoinPending = false;
        top.CondIndent = u == wiWhere || u == wiHaving ? top.Indent + Opt.IndentSize : -1;
        top.BetweenAt = -1;
    } else if (u == wiJoin && AtClauseStart()) {
        W.NewLine();
        Indent();
        AppendToken(tok);
        TFormatLevel &top = Top();
        top.JoinPending = true;
        top.InSelectList = false;
        top.CondIndent = -1;
        top.BetweenAt = -1;
    } else if (u == wiOn && Top().JoinPending && AtClauseStart()) {
        W.NewLine();
        Indent();
        W.Blanks(Opt.IndentSize);
        AppendToken(tok);
        TFormatLevel &top = Top();
        top.JoinPending = false;
        top.CondIndent = top.Indent + 2 * Opt.IndentSize;
    } else if (u == wiAnd && Top().BetweenAt == Top().Parens) {
        // The AND of BETWEEN x AND y.
        Top().BetweenAt = -1;
        plain();
    } else if ((u == wiAnd || u == wiOr) && Opt.AndOrNewLine && Top().CondIndent >= 0 && Top().Parens == 0) {
        // The conditions of a WHERE, ON or HAVING, one a line under their clause.
        W.NewLine();
        W.Blanks(Top().CondIndent);
        AppendToken(tok);
    } else if (u == wiAs && Top().InSelectList && Opt.AlignAs) {
        W.Append(u" ");
        AppendToken(tok);
    } else {
        plain();
        TFormatLevel &top = Top();
        if (u == wiBetween)
            top.BetweenAt = top.Parens;
        // The head ends where the body begins: AS SELECT, AS BEGIN, BEGIN.
        if (top.InHead && top.Parens == 0
            && (u == wiBegin || (u == wiAs && i + 1 < Tokens.size() && Tokens[i + 1].Kind == tkWord && !Tokens[i + 1].Name
                                 && (Tokens[i + 1].Classes & wcBody))))
            top.InHead = false;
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
