#include "editor/exec/SQLExecStatement.h"

#include <QSet>

namespace qv {

namespace {

QVector<TStatementToken> Significant(const QString &sql, TSQLDialect d)
{
    return TokenizeStatement(sql, d, false);
}

int MainSelectToken(const QVector<TStatementToken> &t)
{
    for (int i = 0; i < t.size(); ++i)
        if (t[i].Kind == TStatementToken::Word && t[i].Depth == 0 && t[i].Upper == QLatin1String("SELECT"))
            return i;
    return -1;
}

bool HasWord(const QVector<TStatementToken> &t, std::initializer_list<const char *> words, bool depthZero = false)
{
    for (const TStatementToken &k : t) {
        if (k.Kind != TStatementToken::Word || (depthZero && k.Depth != 0))
            continue;
        for (const char *w : words)
            if (k.Upper == QLatin1String(w))
                return true;
    }
    return false;
}

QString InsertAfterMainSelect(const QString &stmt, TSQLDialect d, const QString &clause)
{
    const QVector<TStatementToken> t = Significant(stmt, d);
    const int i = MainSelectToken(t);
    if (i < 0)
        return stmt;
    const int end = t[i].Pos + t[i].Length;
    return stmt.left(end) + clause + stmt.mid(end);
}

} // namespace

QString CleanStatement(const QString &source)
{
    QString s = source.trimmed();
    while (s.endsWith(QLatin1Char(';'))) {
        s.chop(1);
        s = s.trimmed();
    }
    return s;
}

namespace {

// The index of the statement's first word past its opening brackets; -1 when it starts otherwise.
int LeadingWord(const QVector<TStatementToken> &t)
{
    int i = 0;
    while (i < t.size() && t[i].Kind == TStatementToken::Symbol && t[i].Upper == QLatin1String("("))
        ++i;
    return i < t.size() && t[i].Kind == TStatementToken::Word ? i : -1;
}

} // namespace

bool ReturnsRows(const QString &sql, TSQLDialect d)
{
    const QVector<TStatementToken> t = Significant(sql, d);
    const int i = LeadingWord(t);
    if (i < 0)
        return false;
    const QString &w = t[i].Upper;
    static const QSet<QString> rowWords = {
        QStringLiteral("SELECT"), QStringLiteral("TABLE"), QStringLiteral("VALUES"), QStringLiteral("SHOW"),
        QStringLiteral("EXPLAIN"), QStringLiteral("PRAGMA"), QStringLiteral("CALL"), QStringLiteral("DESCRIBE"),
        QStringLiteral("DESC")};
    if (rowWords.contains(w))
        return true;
    if (w == QLatin1String("WITH")) {
        for (int j = i + 1; j < t.size(); ++j) {
            if (t[j].Kind != TStatementToken::Word || t[j].Depth != 0)
                continue;
            if (t[j].Upper == QLatin1String("SELECT"))
                return true;
            if (t[j].Upper == QLatin1String("INSERT") || t[j].Upper == QLatin1String("UPDATE") ||
                t[j].Upper == QLatin1String("DELETE") || t[j].Upper == QLatin1String("MERGE"))
                return HasWord(t, {"RETURNING", "OUTPUT"});
        }
        return false;
    }
    if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE"))
        return HasWord(t, {"RETURNING", "OUTPUT"});
    return false;
}

bool IsDataChanging(const QString &sql, TSQLDialect d)
{
    const QVector<TStatementToken> t = Significant(sql, d);
    const bool firstIsSelectLike = !t.isEmpty() && t[0].Kind == TStatementToken::Word &&
                                   (t[0].Upper == QLatin1String("SELECT") || t[0].Upper == QLatin1String("WITH") ||
                                    t[0].Upper == QLatin1String("TABLE") || t[0].Upper == QLatin1String("VALUES"));
    if (!firstIsSelectLike) {
        // SHOW, EXPLAIN and PRAGMA read; EXPLAIN ANALYZE and the rest may not.
        if (!t.isEmpty() && t[0].Kind == TStatementToken::Word &&
            (t[0].Upper == QLatin1String("SHOW") || t[0].Upper == QLatin1String("DESCRIBE") ||
             t[0].Upper == QLatin1String("DESC")))
            return false;
        if (!t.isEmpty() && t[0].Upper == QLatin1String("EXPLAIN"))
            return HasWord(t, {"ANALYZE", "ANALYSE"}) && HasWord(t, {"INSERT", "UPDATE", "DELETE", "MERGE"});
        if (!t.isEmpty() && t[0].Upper == QLatin1String("PRAGMA"))
            return sql.contains(QLatin1Char('='));
        return true;
    }
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].Kind != TStatementToken::Word)
            continue;
        const QString &w = t[i].Upper;
        if (w == QLatin1String("INSERT") || w == QLatin1String("DELETE") || w == QLatin1String("MERGE") ||
            w == QLatin1String("CALL") || w == QLatin1String("EXEC") || w == QLatin1String("EXECUTE"))
            return true;
        // UPDATE counts unless it is the locking clause FOR UPDATE.
        if (w == QLatin1String("UPDATE") && !(i > 0 && t[i - 1].Upper == QLatin1String("FOR")))
            return true;
        // SELECT ... INTO creates or fills a table (not MySQL's INTO @var, which is rare enough to treat alike).
        if (w == QLatin1String("INTO") && t[i].Depth == 0)
            return true;
    }
    return false;
}

bool HasOwnLimit(const QString &sql, TSQLDialect d)
{
    const QVector<TStatementToken> t = Significant(sql, d);
    const int sel = MainSelectToken(t);
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].Kind != TStatementToken::Word || t[i].Depth != 0)
            continue;
        const QString &w = t[i].Upper;
        const QString next = i + 1 < t.size() ? t[i + 1].Upper : QString();
        if (w == QLatin1String("LIMIT") || w == QLatin1String("OFFSET"))
            return true;
        if (w == QLatin1String("FETCH") && (next == QLatin1String("FIRST") || next == QLatin1String("NEXT")))
            return true;
        if (w == QLatin1String("ROWS") && next != QLatin1String("BETWEEN") && next != QLatin1String("UNBOUNDED") &&
            next != QLatin1String("ONLY") && next != QLatin1String("FETCH"))
            return true;
        if (sel >= 0 && (w == QLatin1String("TOP") || w == QLatin1String("FIRST") || w == QLatin1String("SKIP"))) {
            int j = sel + 1;
            while (j < i && (t[j].Upper == QLatin1String("DISTINCT") || t[j].Upper == QLatin1String("ALL")))
                ++j;
            if (j == i)
                return true;
        }
    }
    return false;
}

bool IsPlainQuery(const QString &sql, TSQLDialect d)
{
    const QVector<TStatementToken> t = Significant(sql, d);
    const int i = LeadingWord(t);
    if (i < 0)
        return false;
    const QString &w = t[i].Upper;
    if (w != QLatin1String("SELECT") && w != QLatin1String("WITH") && w != QLatin1String("VALUES") && w != QLatin1String("TABLE"))
        return false;
    if (IsDataChanging(sql, d))
        return false;
    for (const TStatementToken &k : t) {
        if (k.Depth == 0 && k.Kind == TStatementToken::Symbol && k.Upper == QLatin1String(";"))
            return false;
        if (k.Depth == 0 && k.Kind == TStatementToken::Word && (k.Upper == QLatin1String("FOR") || k.Upper == QLatin1String("LOCK")))
            return false;
    }
    return true;
}

bool HasOwnOrderBy(const QString &sql, TSQLDialect d)
{
    const QVector<TStatementToken> t = Significant(sql, d);
    for (int i = 0; i + 1 < t.size(); ++i)
        if (t[i].Depth == 0 && t[i].Upper == QLatin1String("ORDER") && t[i + 1].Upper == QLatin1String("BY"))
            return true;
    return false;
}

QVector<TParamUse> ScanParameterUses(const QString &sql, TSQLDialect d)
{
    const QChar prefix = d == sdSQLServer ? QLatin1Char('@') : QLatin1Char(':');
    const QVector<TStatementToken> t = Significant(sql, d);
    QVector<TParamUse> uses;
    QSet<QString> declared; // SQL Server local variables (compared without case)
    auto nameAt = [&](int pos) {
        int j = pos;
        while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
            ++j;
        return sql.mid(pos, j - pos);
    };
    if (d == sdSQLServer) {
        bool inDeclare = false;
        for (int i = 0; i < t.size(); ++i) {
            const TStatementToken &k = t[i];
            if (k.Kind == TStatementToken::Word) {
                if (k.Upper == QLatin1String("DECLARE")) {
                    inDeclare = true;
                    if (i + 1 < t.size() && t[i + 1].Upper == QLatin1String("@"))
                        declared.insert(nameAt(t[i + 1].Pos + 1).toUpper());
                    continue;
                }
                static const QSet<QString> enders = {QStringLiteral("SELECT"), QStringLiteral("SET"),
                    QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("IF"),
                    QStringLiteral("BEGIN"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"), QStringLiteral("WHILE"),
                    QStringLiteral("RETURN"), QStringLiteral("PRINT")};
                if (enders.contains(k.Upper))
                    inDeclare = false;
            } else if (k.Upper == QLatin1String(";")) {
                inDeclare = false;
            } else if (inDeclare && k.Upper == QLatin1String(",") && k.Depth == 0 && i + 1 < t.size() &&
                       t[i + 1].Upper == QLatin1String("@")) {
                declared.insert(nameAt(t[i + 1].Pos + 1).toUpper());
            }
        }
    }
    for (int i = 0; i < t.size(); ++i) {
        const TStatementToken &k = t[i];
        if (k.Kind != TStatementToken::Symbol || k.Length != 1 || k.Upper[0] != prefix)
            continue;
        const int pos = k.Pos;
        if (pos > 0 && (sql[pos - 1].isLetterOrNumber() || sql[pos - 1] == prefix))
            continue;
        if (pos + 1 < sql.size() && sql[pos + 1] == prefix) {
            ++i; // "@@ROWCOUNT": a system variable
            continue;
        }
        const QString name = nameAt(pos + 1);
        if (name.isEmpty())
            continue;
        if (d == sdSQLServer && declared.contains(name.toUpper()))
            continue;
        uses.push_back({pos, int(name.size()) + 1, name});
    }
    return uses;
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
    QString out;
    int last = 0;
    for (const TParamUse &u : ScanParameterUses(sql, d)) {
        out += sql.mid(last, u.Pos - last) + QLatin1Char('?');
        last = u.Pos + u.Length;
        if (order)
            *order << u.Name;
    }
    return out + sql.mid(last);
}


bool UsesServerPaging(TSQLDialect dialect, const QString &driverId)
{
    return dialect != sdStandard && driverId.trimmed().toUpper() != QLatin1String("ODBC");
}

QString FirstBlockStatement(const QString &stmt, TSQLDialect dialect)
{
    if (!ReturnsRows(stmt, dialect) || HasOwnLimit(stmt, dialect))
        return stmt;
    if (dialect == sdFirebird)
        return InsertAfterMainSelect(stmt, dialect, QStringLiteral(" FIRST %1").arg(ResultBlockSize));
    if (dialect != sdPostgreSQL && dialect != sdMySQL && dialect != sdSQLite)
        return stmt;
    // Limited on the server, a sort keeps only the first rows; one row more
    // shows whether more exist.
    const QVector<TStatementToken> t = Significant(stmt, dialect);
    const int i = LeadingWord(t);
    if (i < 0 || IsDataChanging(stmt, dialect))
        return stmt;
    static const QSet<QString> queryWords = {QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                             QStringLiteral("TABLE")};
    if (!queryWords.contains(t[i].Upper) || (dialect == sdMySQL && t[i].Upper != QLatin1String("SELECT")))
        return stmt;
    // MySQL wants LIMIT before a locking clause.
    if (dialect == sdMySQL)
        for (const TStatementToken &k : t)
            if (k.Kind == TStatementToken::Word && k.Depth == 0 && (k.Upper == QLatin1String("FOR") || k.Upper == QLatin1String("LOCK")))
                return stmt;
    return CleanStatement(stmt) + QStringLiteral("\nLIMIT %1").arg(ResultBlockSize + 1);
}

QString BlockStatement(const QString &stmt, TSQLDialect dialect, qint64 offset, int size)
{
    switch (dialect) {
    case sdFirebird:
        return InsertAfterMainSelect(stmt, dialect,
                                     offset > 0 ? QStringLiteral(" FIRST %1 SKIP %2").arg(size).arg(offset)
                                                : QStringLiteral(" FIRST %1").arg(size));
    case sdInterBase:
        // InterBase has no LIMIT; ROWS m TO n counts from 1.
        return stmt + QStringLiteral("\nROWS %1 TO %2").arg(offset + 1).arg(offset + size);
    case sdSQLServer: {
        QString s = stmt;
        if (!HasOwnOrderBy(stmt, dialect))
            s += QStringLiteral("\nORDER BY (SELECT NULL)");
        return s + QStringLiteral("\nOFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(size);
    }
    case sdOracle:
        return stmt + QStringLiteral("\nOFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(size);
    case sdMySQL:
    case sdPostgreSQL:
    case sdSQLite:
        return offset > 0 ? stmt + QStringLiteral("\nLIMIT %1 OFFSET %2").arg(size).arg(offset) : stmt;
    case sdStandard:
        return stmt;
    }
    return stmt;
}

QString CountStatement(const QString &stmt)
{
    return QStringLiteral("SELECT COUNT(*) FROM (") + stmt + QStringLiteral(") T");
}

QString ElapsedText(qint64 ms)
{
    if (ms < 1000)
        return QString::number(ms) + QStringLiteral(" ms");
    return QString::asprintf("%.2f s", ms / 1000.0);
}

} // namespace qv
