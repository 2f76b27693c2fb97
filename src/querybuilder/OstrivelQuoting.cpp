/*
 * Holds the text helpers that the SQL generator builds on: quoting of identifiers and parameter
 * prefixes per dialect, trimming, splitting at commas and automatic alias names. The functions
 * keep no state, and a dialect value outside the table is quoted as the standard one.
 */
#include "querybuilder/OstrivelSql.h"

#include <algorithm>

namespace qv {

namespace {

struct TQuotePair {
    QChar Open;
    QChar Close;
};

// Indexed by TSQLDialect.
constexpr char QuoteChars[SQLDialectCount][2] = {
    {'"', '"'},  // Firebird
    {'"', '"'},  // InterBase
    {'`', '`'},  // MySQL
    {'[', ']'},  // SQL Server
    {'"', '"'},  // PostgreSQL
    {'"', '"'},  // Oracle
    {'"', '"'},  // SQLite
    {'"', '"'},  // Standard
};

int DialectIndex(TSQLDialect d)
{
    const int i = int(d);
    return (i >= 0 && i < SQLDialectCount) ? i : int(sdStandard);
}

} // namespace

// Doubles the closing quote character inside the name, so it can't end the identifier early: for
// SQL Server a]b becomes [a]]b]. An opening bracket needs no doubling.
QString QuoteIdentifier(TSQLDialect dialect, const QString &name)
{
    const char *q = QuoteChars[DialectIndex(dialect)];
    const QChar close = QLatin1Char(q[1]);
    QString out;
    out.reserve(name.size() + 2);
    out += QLatin1Char(q[0]);
    for (QChar c : name) {
        out += c;
        if (c == close)
            out += c;
    }
    out += close;
    return out;
}

QString WhereParamPrefix(TSQLDialect dialect)
{
    return dialect == sdSQLServer ? QStringLiteral("@") : QStringLiteral(":");
}

// Strips characters up to code 32 from both ends; a no-break space stays, unlike with
// QString::trimmed.
QString TrimControl(const QString &text)
{
    int b = 0;
    int e = int(text.size());
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

// Splits at commas outside quotes and parentheses: "f(a,b), c" gives "f(a,b)" and " c". Parts are
// not trimmed, and an empty text gives one empty part.
QStringList SplitTopLevel(const QString &text)
{
    QStringList parts;
    QString cur;
    QChar quote;
    int depth = 0;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // A stray closing parenthesis must not push the depth below zero, or later commas
            // would no longer split.
            depth = std::max(0, depth - 1);
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts.append(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    parts.append(cur);
    return parts;
}

QString AutoAliasText(int n)
{
    if (n < 0)
        n = 0;
    QString s;
    for (;;) {
        s.prepend(QChar(u'a' + n % 26));
        if (n < 26)
            break;
        // The -1 is there because no letter stands for zero: 25 gives "z", 26 gives "aa" and 52
        // gives "ba".
        n = n / 26 - 1;
    }
    return s;
}

} // namespace qv
