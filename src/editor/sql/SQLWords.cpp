/*
 * Holds fixed word lists and answers whether a word is in them. Each list is a local static, built
 * on the first call and handed out by reference; the three single-word tests copy theirs into a
 * hash set once and look up the upper-cased word there. Entries must therefore be upper case, or
 * they would never match. LooksLikeSql works apart from this, searching the text for words of its
 * own list.
 */
#include "editor/sql/SQLWords.h"

#include <QSet>

namespace qv {

const QStringList &SqlKeywordList()
{
    // The repeated UPDATE collapses in the set IsSqlKeyword builds, but code walking the list
    // meets it twice.
    static const QStringList list = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "BETWEEN", "LIKE", "IS", "NULL",
        "EXISTS", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "ON", "AS",
        "DISTINCT", "TOP", "LIMIT", "OFFSET", "FETCH", "ROWS", "ONLY", "INSERT", "INTO",
        "VALUES", "UPDATE", "SET", "DELETE", "TRUNCATE", "MERGE", "USING", "MATCHED", "WHEN",
        "THEN", "ELSE", "END", "CASE", "GROUP", "BY", "HAVING", "ORDER", "ASC", "DESC", "UNION",
        "ALL", "INTERSECT", "EXCEPT", "WITH", "RECURSIVE", "CREATE", "TABLE", "VIEW", "INDEX",
        "UNIQUE", "PRIMARY", "KEY", "FOREIGN", "REFERENCES", "ALTER", "ADD", "DROP", "COLUMN",
        "RENAME", "TO", "DEFAULT", "CHECK", "CONSTRAINT", "TRIGGER", "PROCEDURE", "FUNCTION",
        "RETURNS", "BEGIN", "COMMIT", "ROLLBACK", "TRANSACTION", "OVER", "PARTITION",
        "UNBOUNDED", "PRECEDING", "FOLLOWING", "CURRENT", "ROW", "MATERIALIZED", "IF",
        "TEMPORARY", "TEMP", "GLOBAL", "EXECUTE", "EXEC", "CALL", "OUTPUT", "RETURNING", "SKIP",
        "LOCKED", "FOR", "UPDATE", "SHARE", "NOLOCK", "APPLY", "LATERAL"};
    return list;
}

const QStringList &SqlTypeNameList()
{
    // IDENTITY, GENERATED and ALWAYS are column clauses, yet they count as type names here.
    static const QStringList list = {
        "INTEGER", "INT", "BIGINT", "SMALLINT", "TINYINT", "NUMERIC", "DECIMAL", "FLOAT",
        "DOUBLE", "REAL", "MONEY", "BIT", "BOOLEAN", "BOOL", "VARCHAR", "NVARCHAR", "CHAR",
        "NCHAR", "TEXT", "NTEXT", "CLOB", "BLOB", "DATE", "TIME", "DATETIME", "DATETIME2",
        "TIMESTAMP", "INTERVAL", "BINARY", "VARBINARY", "IMAGE", "UNIQUEIDENTIFIER", "UUID",
        "JSON", "JSONB", "XML", "BYTEA", "SERIAL", "BIGSERIAL", "IDENTITY", "GENERATED",
        "ALWAYS", "NUMBER", "VARCHAR2"};
    return list;
}

const QStringList &SqlFunctionList()
{
    // LEFT and RIGHT are keywords too, so both tests accept them and the order in which a caller
    // asks decides their class.
    static const QStringList list = {
        "COUNT", "SUM", "AVG", "MIN", "MAX", "COALESCE", "ISNULL", "NULLIF", "IIF", "CAST",
        "CONVERT", "TRIM", "LTRIM", "RTRIM", "UPPER", "LOWER", "LENGTH", "LEN", "SUBSTR",
        "SUBSTRING", "CHARINDEX", "INSTR", "REPLACE", "CONCAT", "LEFT", "RIGHT", "REVERSE",
        "REPLICATE", "REPEAT", "SPACE", "LPAD", "RPAD", "ROUND", "FLOOR", "CEIL", "CEILING",
        "ABS", "MOD", "POWER", "SQRT", "EXP", "LOG", "SIGN", "TRUNC", "FORMAT", "STR",
        "TO_CHAR", "TO_DATE", "TO_NUMBER", "NOW", "GETDATE", "CURRENT_DATE",
        "CURRENT_TIMESTAMP", "SYSDATE", "DATEADD", "DATEDIFF", "DATEPART", "YEAR", "MONTH",
        "DAY", "EXTRACT", "FIRST_VALUE", "LAST_VALUE", "LAG", "LEAD", "ROW_NUMBER", "RANK",
        "DENSE_RANK", "NTILE", "PERCENT_RANK", "CUME_DIST", "STRING_AGG", "LISTAGG",
        "GROUP_CONCAT", "LIST", "JSON_OBJECT", "JSON_ARRAY", "JSON_VALUE", "JSON_QUERY",
        "JSON_BUILD_OBJECT"};
    return list;
}

// The lists are looked up on every highlighted word, so each is hashed once.
bool IsSqlKeyword(const QString &word)
{
    // begin() and end() must belong to one container, which holds because the list function
    // returns a reference to the same static object.
    static const QSet<QString> set(SqlKeywordList().begin(), SqlKeywordList().end());
    return set.contains(word.toUpper());
}

// Takes one bare word: "varchar" is found, "varchar(20)" is not.
bool IsSqlTypeName(const QString &word)
{
    static const QSet<QString> set(SqlTypeNameList().begin(), SqlTypeNameList().end());
    return set.contains(word.toUpper());
}

// Looks at the name alone, not at whether a "(" follows it.
bool IsSqlFunctionName(const QString &word)
{
    static const QSet<QString> set(SqlFunctionList().begin(), SqlFunctionList().end());
    return set.contains(word.toUpper());
}

bool LooksLikeSql(const QString &text)
{
    // Matches inside longer words as well: "offset" contains SET, so it passes. "GROUP BY" needs
    // exactly one space between its words.
    static const QStringList words = {
        "SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP", "TRUNCATE", "EXEC",
        "EXECUTE", "MERGE", "CALL", "DECLARE", "BEGIN", "COMMIT", "ROLLBACK", "GRANT", "REVOKE",
        "UNION", "JOIN", "FROM", "WHERE", "HAVING", "GROUP BY", "ORDER BY", "INTO", "VALUES",
        "SET"};
    const QString u = text.toUpper();
    for (const QString &w : words)
        if (u.contains(w))
            return true;
    return false;
}

} // namespace qv
