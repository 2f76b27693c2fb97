/*
 * Rewrites a column type's text through the dialect's ordered rules, where the first pattern found
 * in the upper-cased text decides and unmatched text comes back as typed.
 */
#include "querybuilder/sql/QuerySql.h"

#include "platform/SQLDialectInfo.h"

namespace qv {

namespace {

bool IsWideInteger(const QString &upper)
{
    return upper.contains(QLatin1String("BIGINT")) || upper.contains(QLatin1String("BIGSERIAL"))
           || upper.contains(QLatin1String("INT8"));
}

} // namespace

QString MapTypeToDialect(TSQLDialect dialect, const QString &typeText)
{
    const QString upper = typeText.toUpper();
    for (const TTypeRewrite &rule : DialectInfo(dialect).BuilderTypes) {
        if (!upper.contains(QLatin1String(rule.Pattern)))
            continue;
        switch (rule.Kind) {
        case rwUnchanged:
            return typeText;
        case rwNPrefix:
            // Text already holding NVARCHAR is kept, so NVARCHAR(20) does not become
            // NNVARCHAR(20).
            return upper.contains(QLatin1String("NVARCHAR")) ? typeText : QStringLiteral("N") + typeText;
        case rwFixed:
            // A rule without a Wide text uses Fixed for BIGINT too.
            if (rule.Wide && IsWideInteger(upper))
                return QLatin1String(rule.Wide);
            return QLatin1String(rule.Fixed);
        }
    }
    return typeText;
}

} // namespace qv
