/*
 * Tests a name for emptiness, reserved words, characters and a leading digit, in that order, and
 * returns the first objection found.
 */
#include "querybuilder/generators/QBObjectName.h"

#include "querybuilder/sql/QuerySql.h"

#include <QLocale>

namespace qv {

namespace {

const char *const ReservedWords[] = {
    "SELECT", "FROM",  "WHERE",  "JOIN",     "ON",     "AND",       "OR",        "NOT",       "INSERT", "UPDATE",
    "DELETE", "MERGE", "CREATE", "DROP",     "ALTER",  "TABLE",     "VIEW",      "INDEX",     "TRIGGER", "PROCEDURE",
    "FUNCTION", "BEGIN", "END",  "IF",       "ELSE",   "CASE",      "WHEN",      "THEN",      "RETURN", "AS",
    "IN",     "IS",    "NULL",   "TRUE",     "FALSE",  "BY",        "ORDER",     "GROUP",     "HAVING", "DISTINCT",
    "ALL",    "ANY",   "EXISTS", "UNION",    "EXCEPT", "INTERSECT", "WITH",      "RECURSIVE", "INTO",   "VALUES",
    "SET",    "FOR",   "FETCH",  "OFFSET",   "LIMIT",  "TOP"};

} // namespace

QString ValidateObjectName(const QString &name)
{
    // The trimmed copy serves the first two tests only. The character test reads the name as
    // typed, so a leading space is refused rather than dropped.
    const QString t = TrimControl(name);
    if (t.isEmpty())
        return QStringLiteral("Name cannot be empty");
    const QString u = QLocale().toUpper(t);
    for (const char *w : ReservedWords)
        if (u == QLatin1String(w))
            return QLatin1Char('"') + name + QStringLiteral("\" is a reserved SQL keyword \u2014 use quotes or rename");
    // Letters and digits of any script pass, so "größe" is accepted.
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('$') && c != QLatin1Char('_'))
            return QStringLiteral("Name contains invalid character '") + c + QLatin1Char('\'');
    // at(0) is valid because an empty name has already returned above.
    if (name.at(0) >= QLatin1Char('0') && name.at(0) <= QLatin1Char('9'))
        return QStringLiteral("Name cannot start with a digit");
    return QString();
}

} // namespace qv
