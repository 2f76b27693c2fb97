/*
 * Turns one field of the model into the text of its select-list expression. The forms are tried in
 * a fixed order, wrapper, window function, CASE, aggregate, scalar function, bare column, and the
 * first that applies wins; a field with both a window function and an aggregate is written with
 * the window function alone. Partition, order, defaults and CASE parts are inserted as they stand,
 * so they must already be valid SQL for the dialect.
 */
#include "querybuilder/sql/QuerySql.h"

#include "platform/TextTrim.h"
#include "platform/SQLDialectInfo.h"

namespace qv {

namespace {

// Writes the call without its OVER part; r is the finished column reference. Offset 1 and default
// 0 give LEAD(r, 1, 0), and an empty default leaves the third argument out. An empty result tells
// the caller that the function is unknown.
QString WindowFunctionText(const TQBField &f, const QString &r)
{
    const QString k = QString::number(f.LeadLagOffset);
    const QString def = f.LeadLagDefault.isEmpty() ? QString() : QStringLiteral(", ") + f.LeadLagDefault;
    switch (f.WindowFunction) {
    case wfRowNumber:
        return QStringLiteral("ROW_NUMBER()");
    case wfRank:
        return QStringLiteral("RANK()");
    case wfDenseRank:
        return QStringLiteral("DENSE_RANK()");
    case wfNtile:
        return QStringLiteral("NTILE(") + QString::number(f.NtileCount) + QLatin1Char(')');
    case wfLead:
        return QStringLiteral("LEAD(") + r + QStringLiteral(", ") + k + def + QLatin1Char(')');
    case wfLag:
        return QStringLiteral("LAG(") + r + QStringLiteral(", ") + k + def + QLatin1Char(')');
    case wfFirstValue:
        return QStringLiteral("FIRST_VALUE(") + r + QLatin1Char(')');
    case wfLastValue:
        return QStringLiteral("LAST_VALUE(") + r + QLatin1Char(')');
    case wfSum:
        return QStringLiteral("SUM(") + r + QLatin1Char(')');
    case wfAvg:
        return QStringLiteral("AVG(") + r + QLatin1Char(')');
    // Counts rows, not values of the column, so rows where the column is NULL count too.
    case wfCount:
        return QStringLiteral("COUNT(*)");
    case wfMin:
        return QStringLiteral("MIN(") + r + QLatin1Char(')');
    case wfMax:
        return QStringLiteral("MAX(") + r + QLatin1Char(')');
    default:
        return QString();
    }
}

// Each part ends in a blank, and the trim drops the last one before the bracket closes. With no
// part set the result is " OVER ()", which is valid and takes the whole result as one window.
QString OverClause(const TQBField &f)
{
    QString s = QStringLiteral(" OVER (");
    if (!f.WindowPartition.isEmpty())
        s += QStringLiteral("PARTITION BY ") + f.WindowPartition + QLatin1Char(' ');
    if (!f.WindowOrder.isEmpty())
        s += QStringLiteral("ORDER BY ") + f.WindowOrder + QLatin1Char(' ');
    if (!f.WindowFrame.isEmpty())
        s += f.WindowFrame + QLatin1Char(' ');
    return TrimRightControl(s) + QLatin1Char(')');
}

} // namespace

QString TQBSqlGenerator::ColumnExpression(const TQBTable &node, const TQBField &field) const
{
    const QString r = ColumnRef(node, field.Name);

    // WrapperText holds the complete argument list, so r is not added to it. An empty text or an
    // unknown wrapper falls through to the forms below.
    if (field.Wrapper != 0 && !field.WrapperText.isEmpty()) {
        switch (field.Wrapper) {
        case ewCoalesce:
            return QStringLiteral("COALESCE(") + field.WrapperText + QLatin1Char(')');
        case ewNullIf:
            return QStringLiteral("NULLIF(") + field.WrapperText + QLatin1Char(')');
        case ewIIf: {
            // Where the engine has no IIF, its three arguments make the CASE it stands for.
            const QStringList args = SplitTopLevel(field.WrapperText);
            // Commas inside quotes or brackets do not split: a > 1, 'x,y', 0 has three parts and
            // becomes CASE WHEN a > 1 THEN 'x,y' ELSE 0 END. With another number of parts the IIF
            // is kept.
            if (!DialectInfo(Dialect).Select.Iif && args.size() == 3)
                return QStringLiteral("CASE WHEN ") + TrimControl(args[0]) + QStringLiteral(" THEN ")
                       + TrimControl(args[1]) + QStringLiteral(" ELSE ") + TrimControl(args[2]) + QStringLiteral(" END");
            return QStringLiteral("IIF(") + field.WrapperText + QLatin1Char(')');
        }
        case ewRawSQL:
            return field.WrapperText;
        default:
            break;
        }
    }

    if (field.WindowFunction != 0) {
        // MariaDB's LEAD and LAG take no default value; the same result comes from COALESCE.
        if (Dialect == sdMySQL && (field.WindowFunction == wfLead || field.WindowFunction == wfLag)
            && !field.LeadLagDefault.isEmpty()) {
            TQBField plain = field;
            plain.LeadLagDefault.clear();
            // OVER must follow the function directly, so COALESCE goes around both.
            return QStringLiteral("COALESCE(") + WindowFunctionText(plain, r) + OverClause(field) + QStringLiteral(", ")
                   + field.LeadLagDefault + QLatin1Char(')');
        }
        const QString f = WindowFunctionText(field, r);
        return f.isEmpty() ? r : f + OverClause(field);
    }

    // CASE needs at least one WHEN, so an enabled CASE without branches is passed over.
    if (field.CaseEnabled && !field.CaseBranches.empty()) {
        QString s = QStringLiteral("CASE");
        // With a base the WHEN parts are values compared with it; without one they are conditions.
        if (!field.CaseBase.isEmpty())
            s += QLatin1Char(' ') + field.CaseBase;
        for (const TQBCaseBranch &b : field.CaseBranches)
            s += QStringLiteral("\n    WHEN ") + b.When + QStringLiteral(" THEN ") + b.Then;
        if (!field.CaseElse.isEmpty())
            s += QStringLiteral("\n    ELSE ") + field.CaseElse;
        return s + QStringLiteral("\n  END");
    }

    switch (field.Aggregate) {
    case agCount:
        return QStringLiteral("COUNT(") + r + QLatin1Char(')');
    case agSum:
        return QStringLiteral("SUM(") + r + QLatin1Char(')');
    case agAvg:
        return QStringLiteral("AVG(") + r + QLatin1Char(')');
    case agMin:
        return QStringLiteral("MIN(") + r + QLatin1Char(')');
    case agMax:
        return QStringLiteral("MAX(") + r + QLatin1Char(')');
    case agCountDistinct:
        return QStringLiteral("COUNT(DISTINCT ") + r + QLatin1Char(')');
    case agStringAgg: {
        TQBField copy = field;
        copy.ScalarFunction = 38;
        copy.ScalarArg = field.StringAggSeparator;
        return ScalarFunctionSQL(node, copy);
    }
    case agNone:
        break;
    // An unknown aggregate ends here with the bare column; only agNone goes on to the scalar
    // function.
    default:
        return r;
    }
    if (field.ScalarFunction != 0)
        return ScalarFunctionSQL(node, field);
    return r;
}

} // namespace qv
