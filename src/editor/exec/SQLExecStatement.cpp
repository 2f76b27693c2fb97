#include "editor/exec/SQLExecStatement.h"

#include "platform/SQLDialectInfo.h"

#include <QSet>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace qv {

namespace {

// The words the statement's facts turn on.
enum TKeyword : quint8 {
    kwNone, kwSelect, kwTable, kwValues, kwShow, kwExplain, kwPragma, kwCall, kwDescribe, kwDesc, kwWith, kwInsert, kwUpdate,
    kwDelete, kwMerge, kwReturning, kwOutput, kwAnalyze, kwAnalyse, kwExec, kwExecute, kwInto, kwFor, kwLimit, kwOffset, kwFetch,
    kwFirst, kwNext, kwRows, kwBetween, kwUnbounded, kwOnly, kwTop, kwSkip, kwDistinct, kwAll, kwLock, kwOrder, kwBy, kwDeclare,
    kwSet, kwIf, kwBegin, kwWhile, kwReturn, kwPrint
};

struct TKeywordName {
    const char *Name;
    TKeyword Id;
};
const TKeywordName KeywordNames[] = {
    {"SELECT", kwSelect}, {"TABLE", kwTable}, {"VALUES", kwValues}, {"SHOW", kwShow}, {"EXPLAIN", kwExplain}, {"PRAGMA", kwPragma},
    {"CALL", kwCall}, {"DESCRIBE", kwDescribe}, {"DESC", kwDesc}, {"WITH", kwWith}, {"INSERT", kwInsert}, {"UPDATE", kwUpdate},
    {"DELETE", kwDelete}, {"MERGE", kwMerge}, {"RETURNING", kwReturning}, {"OUTPUT", kwOutput}, {"ANALYZE", kwAnalyze},
    {"ANALYSE", kwAnalyse}, {"EXEC", kwExec}, {"EXECUTE", kwExecute}, {"INTO", kwInto}, {"FOR", kwFor}, {"LIMIT", kwLimit},
    {"OFFSET", kwOffset}, {"FETCH", kwFetch}, {"FIRST", kwFirst}, {"NEXT", kwNext}, {"ROWS", kwRows}, {"BETWEEN", kwBetween},
    {"UNBOUNDED", kwUnbounded}, {"ONLY", kwOnly}, {"TOP", kwTop}, {"SKIP", kwSkip}, {"DISTINCT", kwDistinct}, {"ALL", kwAll},
    {"LOCK", kwLock}, {"ORDER", kwOrder}, {"BY", kwBy}, {"DECLARE", kwDeclare}, {"SET", kwSet}, {"IF", kwIf}, {"BEGIN", kwBegin},
    {"WHILE", kwWhile}, {"RETURN", kwReturn}, {"PRINT", kwPrint},
};

TKeyword KeywordOf(QStringView w)
{
    const qsizetype n = w.size();
    if (n < 2 || n > 9 || w[0].isDigit())
        return kwNone;
    char up[10];
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = w[k].unicode();
        if (c >= 'a' && c <= 'z')
            up[k] = char(c - 32);
        else if ((c >= 'A' && c <= 'Z') || c == '_')
            up[k] = char(c);
        else
            return kwNone;
    }
    for (const TKeywordName &k : KeywordNames)
        if (qsizetype(std::strlen(k.Name)) == n && std::memcmp(k.Name, up, size_t(n)) == 0)
            return k.Id;
    return kwNone;
}

// What the execution asks of a statement, read in one pass over its tokens
// (comments left out), each fact as the token rules below give it.
struct TStatementFacts {
    bool ReturnsRows = false;
    bool DataChanging = false;
    bool OwnLimit = false;
    bool PlainQuery = false;
    bool OwnOrderBy = false;
    TKeyword Leading = kwNone;    // the first word past opening brackets, when it is one of ours
    bool HasLeadingWord = false;  // ... and there is such a word
    bool Depth0ForOrLock = false; // FOR or LOCK outside brackets
    int MainSelectEnd = -1;       // where the first SELECT outside brackets ends
    QVector<TParamUse> Params;
    QVector<TStatementToken> Head; // what TokenizeSelectHead keeps
    // The tokens from the last ORDER BY outside brackets on; not kept when
    // that tail runs past OrderTailTokens.
    QVector<TStatementToken> OrderTail;
    bool OrderTailKept = true;
};

// A sort clause is a few tokens; a tail longer than this is read again whole.
constexpr int OrderTailTokens = 4096;

template <TKeyword... Set>
bool IsAnyOf(TKeyword k)
{
    return ((k == Set) || ...);
}

TStatementFacts ReadFacts(const QString &sql, TSQLDialect d)
{
    TStatementFacts f;
    const QChar prefix = d == sdSQLServer ? QLatin1Char('@') : QLatin1Char(':');
    struct TTok {
        TStatementToken::TKind Kind = TStatementToken::Symbol;
        int Pos = 0, Length = 0, Depth = 0;
        TKeyword Kw = kwNone;
        char16_t Sym = 0; // a symbol of one character
    };
    TTok prev;
    bool any = false, leadingFound = false;
    TKeyword first = kwNone;      // the first token's word
    bool firstIsWord = false;
    TKeyword withFirst = kwNone;  // after a leading WITH: the first SELECT or data change outside brackets
    bool returning = false, analyze = false, dml = false, changing = false;
    bool semicolon0 = false, mainSelect = false, selectRun = false;
    TKeyword pendingLimit = kwNone; // a word outside brackets whose fact waits for the next token
    bool skipNext = false;          // the second character of "::" or "@@"
    bool inDeclare = false;
    QSet<QString> declared; // SQL Server's local variables, without case
    QVector<TParamUse> uses;
    auto nameAt = [&](int pos) {
        int j = pos;
        while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
            ++j;
        return sql.mid(pos, j - pos);
    };
    TSelectHeadTokens head(sql);
    bool inHead = true;
    bool inOrderTail = false;
    auto orderToken = [&](TStatementToken::TKind kind, int pos, int len, int depth) {
        const bool upper = kind == TStatementToken::Word || kind == TStatementToken::Symbol;
        f.OrderTail.push_back({kind, pos, len, depth, upper ? sql.mid(pos, len).toUpper() : QString()});
    };
    // Whether a token that is no word of ours, no parameter prefix and no ';' changes
    // nothing but what the next token sees before it: no fact waits on it.
    bool quiet = false;
    auto read = [&](TStatementToken::TKind kind, int pos, int len, int depth) {
        TTok t{kind, pos, len, depth, kwNone, 0};
        if (kind == TStatementToken::Word && !(sql[pos].unicode() >= '0' && sql[pos].unicode() <= '9'))
            t.Kw = KeywordOf(QStringView(sql).sliced(pos, len));
        else if (kind == TStatementToken::Symbol && len == 1)
            t.Sym = sql[pos].unicode();
        if (inOrderTail) {
            if (f.OrderTail.size() < OrderTailTokens) {
                orderToken(kind, pos, len, depth);
            } else {
                inOrderTail = false;
                f.OrderTail.clear();
                f.OrderTailKept = false;
            }
        }
        // Most of a long statement is the numbers, texts, commas and brackets of a
        // list: a token that is no word of ours, no parameter prefix and no ';', with
        // no fact waiting on it, changes nothing but what the next token sees before it.
        if (quiet && t.Kw == kwNone && t.Sym != prefix.unicode() && t.Sym != u';') {
            prev = t;
            return;
        }
        const bool word = kind == TStatementToken::Word;
        // The fact a word outside brackets left for its next token.
        if (pendingLimit == kwRows)
            f.OwnLimit = f.OwnLimit || !(word && IsAnyOf<kwBetween, kwUnbounded, kwOnly, kwFetch>(t.Kw));
        else if (pendingLimit == kwFetch)
            f.OwnLimit = f.OwnLimit || (word && (t.Kw == kwFirst || t.Kw == kwNext));
        pendingLimit = kwNone;
        if (!any) {
            first = t.Kw;
            firstIsWord = word;
        }
        if (!leadingFound && !(t.Sym == '(')) {
            leadingFound = true;
            f.HasLeadingWord = word;
            f.Leading = word ? t.Kw : kwNone;
        } else if (leadingFound && f.Leading == kwWith && withFirst == kwNone && word && depth == 0
                   && IsAnyOf<kwSelect, kwInsert, kwUpdate, kwDelete, kwMerge>(t.Kw)) {
            withFirst = t.Kw;
        }
        if (word) {
            returning = returning || t.Kw == kwReturning || t.Kw == kwOutput;
            analyze = analyze || t.Kw == kwAnalyze || t.Kw == kwAnalyse;
            dml = dml || IsAnyOf<kwInsert, kwUpdate, kwDelete, kwMerge>(t.Kw);
            changing = changing || IsAnyOf<kwInsert, kwDelete, kwMerge, kwCall, kwExec, kwExecute>(t.Kw)
                       || (t.Kw == kwUpdate && !(any && prev.Kind == TStatementToken::Word && prev.Kw == kwFor))
                       || (t.Kw == kwInto && depth == 0);
            if (depth == 0) {
                f.Depth0ForOrLock = f.Depth0ForOrLock || t.Kw == kwFor || t.Kw == kwLock;
                if (t.Kw == kwLimit || t.Kw == kwOffset)
                    f.OwnLimit = true;
                else if (t.Kw == kwRows || t.Kw == kwFetch)
                    pendingLimit = t.Kw;
                if (selectRun && (t.Kw == kwTop || t.Kw == kwFirst || t.Kw == kwSkip))
                    f.OwnLimit = true;
            }
            if (any && prev.Kind == TStatementToken::Word && prev.Depth == 0 && prev.Kw == kwOrder && t.Kw == kwBy) {
                f.OwnOrderBy = true;
                // Only the last such clause is the statement's own.
                f.OrderTail.clear();
                f.OrderTailKept = true;
                inOrderTail = true;
                orderToken(prev.Kind, prev.Pos, prev.Length, prev.Depth);
                orderToken(kind, pos, len, depth);
            }
        }
        // After the main SELECT only DISTINCT and ALL may stand before TOP, FIRST or SKIP.
        if (mainSelect)
            selectRun = selectRun && word && (t.Kw == kwDistinct || t.Kw == kwAll);
        if (word && depth == 0 && t.Kw == kwSelect && !mainSelect) {
            mainSelect = selectRun = true;
            f.MainSelectEnd = pos + len;
        }
        if (t.Sym == ';' && depth == 0)
            semicolon0 = true;
        // SQL Server's DECLARE @a, @b names local variables, not parameters.
        if (d == sdSQLServer && t.Sym == '@' && any
            && ((prev.Kind == TStatementToken::Word && prev.Kw == kwDeclare) || (inDeclare && prev.Sym == ',' && prev.Depth == 0)))
            declared.insert(nameAt(pos + 1).toUpper());
        // Parameters: the prefix alone, not inside a word, not doubled.
        if (skipNext) {
            skipNext = false;
        } else if (t.Sym == prefix.unicode()) {
            if (!(pos > 0 && (sql[pos - 1].isLetterOrNumber() || sql[pos - 1] == prefix))) {
                if (pos + 1 < sql.size() && sql[pos + 1] == prefix)
                    skipNext = true; // "@@ROWCOUNT": a system variable
                else if (const QString name = nameAt(pos + 1); !name.isEmpty())
                    uses.push_back({pos, int(name.size()) + 1, name});
            }
        }
        if (d == sdSQLServer) {
            if (word && t.Kw == kwDeclare)
                inDeclare = true;
            else if ((word && IsAnyOf<kwSelect, kwSet, kwInsert, kwUpdate, kwDelete, kwIf, kwBegin, kwExec, kwExecute, kwWhile,
                                             kwReturn, kwPrint>(t.Kw))
                     || t.Sym == ';')
                inDeclare = false;
        }
        prev = t;
        any = true;
        quiet = leadingFound && pendingLimit == kwNone && !skipNext && !selectRun;
    };
    LexStatement(sql, d, false, [&](TStatementToken::TKind kind, int pos, int len, int depth) {
        inHead = inHead && head.Take(kind, pos, len, depth);
        // The numbers and commas of a long list, taken here without the full reading above.
        if (quiet && !inOrderTail) {
            const char16_t c = sql[pos].unicode();
            if (kind == TStatementToken::Word ? c >= '0' && c <= '9' : kind == TStatementToken::Symbol && c == u',') {
                prev = {kind, pos, len, depth, kwNone, kind == TStatementToken::Word ? char16_t(0) : c};
                return;
            }
        }
        read(kind, pos, len, depth);
    });
    if (pendingLimit == kwRows)
        f.OwnLimit = true;

    // SELECT, TABLE, VALUES and the like hand back rows; a WITH as its main
    // statement does; a data change with RETURNING (or OUTPUT) does.
    if (f.HasLeadingWord) {
        if (IsAnyOf<kwSelect, kwTable, kwValues, kwShow, kwExplain, kwPragma, kwCall, kwDescribe, kwDesc>(f.Leading))
            f.ReturnsRows = true;
        else if (f.Leading == kwWith)
            f.ReturnsRows = withFirst == kwSelect || (withFirst != kwNone && returning);
        else if (IsAnyOf<kwInsert, kwUpdate, kwDelete>(f.Leading))
            f.ReturnsRows = returning;
    }
    // Anything but a query may change data; SHOW and DESCRIBE read, EXPLAIN
    // ANALYZE runs what it explains, PRAGMA with "=" sets.
    const bool selectLike = firstIsWord && IsAnyOf<kwSelect, kwWith, kwTable, kwValues>(first);
    if (!selectLike) {
        if (firstIsWord && IsAnyOf<kwShow, kwDescribe, kwDesc>(first))
            f.DataChanging = false;
        else if (firstIsWord && first == kwExplain)
            f.DataChanging = analyze && dml;
        else if (firstIsWord && first == kwPragma)
            f.DataChanging = sql.contains(QLatin1Char('='));
        else
            f.DataChanging = true;
    } else {
        f.DataChanging = changing;
    }
    f.PlainQuery = f.HasLeadingWord && IsAnyOf<kwSelect, kwWith, kwValues, kwTable>(f.Leading) && !f.DataChanging && !semicolon0
                   && !f.Depth0ForOrLock;
    for (const TParamUse &u : uses)
        if (!(d == sdSQLServer && declared.contains(u.Name.toUpper())))
            f.Params.push_back(u);
    f.Head = std::move(head.Tokens);
    return f;
}

std::atomic<qint64> LongReads{0};

// The facts of the statements read last: one statement is asked about many
// times on its way (whether it returns rows, may change data, pages ...), and
// reading a long one again each time would cost more than running it.
std::shared_ptr<const TStatementFacts> FactsOf(const QString &sql, TSQLDialect d)
{
    // Short texts are read faster than they are looked up.
    constexpr qsizetype CachedFrom = 4096;
    static_assert(LongStatementText >= CachedFrom);
    // Only texts with data of their own: the copy kept here holds that data
    // unchanged, so the same data means the same text.
    if (sql.size() < CachedFrom || sql.capacity() == 0)
        return std::make_shared<const TStatementFacts>(ReadFacts(sql, d));
    struct TEntry {
        QString Text;
        TSQLDialect Dialect;
        std::shared_ptr<const TStatementFacts> Facts;
    };
    static std::mutex mutex;
    static TEntry entries[4];
    static int next = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const TEntry &e : entries)
            if (e.Facts && e.Dialect == d && e.Text.constData() == sql.constData() && e.Text.size() == sql.size())
                return e.Facts;
    }
    ++LongReads;
    auto facts = std::make_shared<const TStatementFacts>(ReadFacts(sql, d));
    std::lock_guard<std::mutex> lock(mutex);
    entries[next] = {sql, d, facts};
    next = (next + 1) % int(std::size(entries));
    return facts;
}

// EditedStatement with the statement's parameter uses known.
TSentStatement Edited(const QString &stmt, const QVector<TParamUse> &uses, const QVector<TStatementEdit> &edits, bool trim)
{
    if (edits.isEmpty() && !trim)
        return {stmt, uses};
    TSentStatement out;
    qsizetype size = stmt.size();
    for (const TStatementEdit &e : edits)
        size += e.Inserted.size() - e.Removed;
    out.Text.reserve(size);
    qsizetype from = 0; // the statement's next character to copy
    qsizetype u = 0;
    // Our own texts hold no parameter and end no word: a use copied whole is one still.
    auto copyTo = [&](qsizetype to) {
        const qsizetype shift = out.Text.size() - from;
        for (; u < uses.size() && uses[u].Pos < to; ++u)
            if (uses[u].Pos >= from && uses[u].Pos + uses[u].Length <= to)
                out.Params.push_back({int(uses[u].Pos + shift), uses[u].Length, uses[u].Name});
        out.Text += QStringView(stmt).sliced(from, to - from);
    };
    for (const TStatementEdit &e : edits) {
        copyTo(e.Pos);
        out.Text += e.Inserted;
        from = e.Pos + e.Removed;
    }
    copyTo(stmt.size());
    if (trim) {
        const QStringView kept = QStringView(out.Text).trimmed();
        const qsizetype lead = kept.data() - out.Text.constData();
        for (TParamUse &p : out.Params)
            p.Pos -= int(lead);
        if (kept.size() != out.Text.size())
            out.Text = kept.toString();
    }
    return out;
}

TSentStatement InsertAfterMainSelect(const QString &stmt, TSQLDialect d, const QString &clause)
{
    const auto facts = FactsOf(stmt, d);
    if (facts->MainSelectEnd < 0)
        return {stmt, facts->Params};
    return Edited(stmt, facts->Params, {{facts->MainSelectEnd, 0, clause}}, false);
}

// The statement with a clause of our own after it.
TSentStatement Appended(const QString &stmt, TSQLDialect d, const QString &clause)
{
    return EditedStatement(stmt, d, {{stmt.size(), 0, clause}});
}

QStringView CleanView(const QString &source)
{
    QStringView s = QStringView(source).trimmed();
    while (s.endsWith(QLatin1Char(';'))) {
        s.chop(1);
        s = s.trimmed();
    }
    return s;
}

} // namespace

QString CleanStatement(const QString &source)
{
    // One copy at most, none when nothing goes: a statement may be megabytes.
    const QStringView s = CleanView(source);
    return s.size() == source.size() ? source : s.toString();
}

void ReadStatementFacts(const QString &sql, TSQLDialect d)
{
    FactsOf(sql, d);
}

bool ReturnsRows(const QString &sql, TSQLDialect d)
{
    return FactsOf(sql, d)->ReturnsRows;
}

bool IsDataChanging(const QString &sql, TSQLDialect d)
{
    return FactsOf(sql, d)->DataChanging;
}

bool HasOwnLimit(const QString &sql, TSQLDialect d)
{
    return FactsOf(sql, d)->OwnLimit;
}

bool IsPlainQuery(const QString &sql, TSQLDialect d)
{
    return FactsOf(sql, d)->PlainQuery;
}

bool HasOwnOrderBy(const QString &sql, TSQLDialect d)
{
    return FactsOf(sql, d)->OwnOrderBy;
}

QVector<TStatementToken> StatementHeadTokens(const QString &sql, TSQLDialect d)
{
    return FactsOf(sql, d)->Head;
}

bool OwnOrderByTokens(const QString &sql, TSQLDialect d, QVector<TStatementToken> *tokens)
{
    const auto facts = FactsOf(sql, d);
    if (!facts->OrderTailKept)
        return false;
    *tokens = facts->OrderTail;
    return true;
}

QVector<TParamUse> ScanParameterUses(const QString &sql, TSQLDialect d)
{
    return FactsOf(sql, d)->Params;
}

QStringList ScanParameters(const QString &sql, TSQLDialect d)
{
    QStringList names;
    for (const TParamUse &u : ScanParameterUses(sql, d))
        if (!names.contains(u.Name))
            names << u.Name;
    return names;
}

QString PositionalStatement(const QString &sql, TSQLDialect d, QStringList *order)
{
    return PositionalStatement(sql, ScanParameterUses(sql, d), order);
}

QString PositionalStatement(const QString &sql, const QVector<TParamUse> &uses, QStringList *order)
{
    QString out;
    int last = 0;
    for (const TParamUse &u : uses) {
        out += sql.mid(last, u.Pos - last) + QLatin1Char('?');
        last = u.Pos + u.Length;
        if (order)
            *order << u.Name;
    }
    return out + sql.mid(last);
}

qint64 LongStatementReads()
{
    return LongReads.load();
}

TSentStatement EditedStatement(const QString &stmt, TSQLDialect d, const QVector<TStatementEdit> &edits, bool trim)
{
    return Edited(stmt, ScanParameterUses(stmt, d), edits, trim);
}

bool UsesServerPaging(TSQLDialect dialect, const QString &driverId)
{
    return dialect != sdStandard && driverId.trimmed().toUpper() != QLatin1String("ODBC");
}

TSentStatement FirstBlockStatement(const QString &stmt, TSQLDialect dialect)
{
    const auto facts = FactsOf(stmt, dialect);
    const TSentStatement same{stmt, facts->Params};
    if (!facts->ReturnsRows || facts->OwnLimit)
        return same;
    const TResultPaging &paging = DialectInfo(dialect).ResultPaging;
    if (paging.Form == bpFirstSkip)
        return InsertAfterMainSelect(stmt, dialect, QStringLiteral(" FIRST %1").arg(ResultBlockSize));
    if (paging.Form != bpLimitOffset)
        return same;
    // Limited on the server, a sort keeps only the first rows; one row more
    // shows whether more exist.
    if (!facts->HasLeadingWord || facts->DataChanging)
        return same;
    if (!IsAnyOf<kwSelect, kwWith, kwValues, kwTable>(facts->Leading) || (paging.LimitSelectOnly && facts->Leading != kwSelect))
        return same;
    if (paging.LimitBeforeLock && facts->Depth0ForOrLock)
        return same;
    // As CleanStatement leaves it, then the limit.
    const QStringView clean = CleanView(stmt);
    const qsizetype lead = clean.isEmpty() ? 0 : clean.data() - stmt.constData();
    const qsizetype end = lead + clean.size();
    return Edited(stmt, facts->Params,
                  {{0, lead, QString()}, {end, stmt.size() - end, QStringLiteral("\nLIMIT %1").arg(ResultBlockSize + 1)}}, false);
}

TSentStatement BlockStatement(const QString &stmt, TSQLDialect dialect, qint64 offset, int size)
{
    switch (DialectInfo(dialect).ResultPaging.Form) {
    case bpFirstSkip:
        return InsertAfterMainSelect(stmt, dialect,
                                     offset > 0 ? QStringLiteral(" FIRST %1 SKIP %2").arg(size).arg(offset)
                                                : QStringLiteral(" FIRST %1").arg(size));
    case bpRowsTo:
        return Appended(stmt, dialect, QStringLiteral("\nROWS %1 TO %2").arg(offset + 1).arg(offset + size));
    case bpOffsetFetch: {
        QString clause;
        if (DialectInfo(dialect).Select.PagingNeedsOrder && !HasOwnOrderBy(stmt, dialect))
            clause = QStringLiteral("\nORDER BY (SELECT NULL)");
        return Appended(stmt, dialect, clause + QStringLiteral("\nOFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(size));
    }
    case bpLimitOffset:
        if (offset > 0)
            return Appended(stmt, dialect, QStringLiteral("\nLIMIT %1 OFFSET %2").arg(size).arg(offset));
        break;
    case bpNone:
        break;
    }
    return EditedStatement(stmt, dialect, {});
}

TSentStatement CountStatement(const TSentStatement &stmt)
{
    const QString head = QStringLiteral("SELECT COUNT(*) FROM (");
    TSentStatement out{head + stmt.Text + QStringLiteral(") T"), stmt.Params};
    for (TParamUse &p : out.Params)
        p.Pos += int(head.size());
    return out;
}

QString ElapsedText(qint64 ms)
{
    if (ms < 1000)
        return QString::number(ms) + QStringLiteral(" ms");
    return QString::asprintf("%.2f s", ms / 1000.0);
}

} // namespace qv
