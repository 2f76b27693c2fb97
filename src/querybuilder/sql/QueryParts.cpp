/*
 * Text helpers of the generator: parameter names, comma splitting and automatic aliases. Only
 * TParamNames keeps state, so one instance must serve a whole statement for its names to stay
 * distinct.
 */
#include "querybuilder/sql/QuerySql.h"

#include "platform/SqlQuote.h"

#include <algorithm>

namespace qv {

QString WhereParamPrefix(TSQLDialect dialect)
{
    return dialect == sdSQLServer ? QStringLiteral("@") : QStringLiteral(":");
}

QString TParamNames::Of(const QString &text)
{
    const auto known = FByText.constFind(text);
    if (known != FByText.constEnd())
        return *known;
    QString base;
    for (QChar c : text) {
        const bool ascii = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        base += ascii ? c : QLatin1Char('_');
    }
    if (base.isEmpty() || base[0].isDigit())
        base.prepend(QStringLiteral("p_"));
    QString name = base;
    // "first name" gives first_name; "first-name" then finds that taken and gets first_name_2.
    for (int n = 2; FUsed.contains(name.toUpper()); ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    FUsed.insert(name.toUpper());
    FByText.insert(text, name);
    return name;
}

QStringList SplitTopLevel(const QString &text)
{
    QStringList parts;
    QString cur;
    QChar quote;
    int depth = 0;
    for (QChar c : text) {
        // A doubled quote closes and reopens at once, so 'it''s, ok' stays in one part.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // Kept at zero, since a stray ")" would otherwise stop later commas from splitting.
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
        // The - 1 makes the letters bijective: 26 writes a, goes on with 0 and gives aa.
        n = n / 26 - 1;
    }
    return s;
}

} // namespace qv
