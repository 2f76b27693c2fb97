#include "querybuilder/explain/ExplainPlan.h"

#include "editor/exec/SQLExecStatement.h"
#include "i18n/LanguageManager.h"
#include "platform/SqlQuote.h"
#include "querybuilder/sql/QuerySql.h"

#include <QRegularExpression>
#include <algorithm>

namespace qv {

std::vector<TExplainStep> ExplainSteps(TSQLDialect dialect, const QString &query, const QString &statementId)
{
    using S = TExplainStep;
    QStringList order;
    const QString positional = PositionalStatement(query, dialect, &order);
    const bool params = !order.isEmpty();
    const QString sql = params ? positional : query;
    const int binds = int(order.size());
    if (params && dialect == sdPostgreSQL) {
        // EXPLAIN takes no parameters: the statement is prepared and its generic plan
        // explained, with the session's plan setting put back afterwards.
        QString numbered;
        int n = 0, from = 0;
        for (const TParamUse &u : ScanParameterUses(query, dialect)) {
            numbered += query.mid(from, u.Pos - from) + QLatin1Char('$') + QString::number(++n);
            from = u.Pos + u.Length;
        }
        numbered += query.mid(from);
        QStringList nulls;
        for (int i = 0; i < n; ++i)
            nulls << QStringLiteral("NULL");
        return {{QStringLiteral("SET plan_cache_mode = force_generic_plan"), S::None, false},
                {QStringLiteral("PREPARE qv_plan AS ") + numbered, S::None, false},
                {QStringLiteral("EXPLAIN (FORMAT TEXT) EXECUTE qv_plan(") + nulls.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 S::Rows, false},
                {QStringLiteral("DEALLOCATE qv_plan"), S::None, true},
                {QStringLiteral("RESET plan_cache_mode"), S::None, true}};
    }
    switch (dialect) {
    case sdFirebird:
        return {};
    case sdInterBase:
        // The server's plan query: no client-side command is needed.
        return {{QStringLiteral("SELECT RDB$EXPLAIN_PLAN_FOR_SQL\nFROM RDB$EXPLAIN_PLAN\nWHERE RDB$SQL = ") +
                     SqlStringLiteral(query, sdInterBase),
                 S::PlanText, false}};
    case sdSQLServer:
        // SHOWPLAN must be the only statement of its batch, and it stays on for the session
        // until switched off, so the last step runs whatever happened before it.
        return {{QStringLiteral("SET SHOWPLAN_TEXT ON"), S::None, false},
                {sql, S::Rows, false, binds},
                {QStringLiteral("SET SHOWPLAN_TEXT OFF"), S::None, true}};
    case sdPostgreSQL:
        return {{QStringLiteral("EXPLAIN (FORMAT TEXT) ") + sql, S::Rows, false}};
    case sdOracle: {
        // EXPLAIN PLAN writes into the plan table and returns nothing; the rows are read back
        // under their own statement id and removed again.
        const QString id = SqlStringLiteral(statementId, sdOracle);
        return {{QStringLiteral("EXPLAIN PLAN SET STATEMENT_ID = ") + id + QStringLiteral(" FOR ") + sql, S::None, false, binds},
                {QStringLiteral("SELECT TRIM(OPERATION || ' ' || OPTIONS) AS OPERATION, OBJECT_NAME, COST, DEPTH "
                                "FROM PLAN_TABLE WHERE STATEMENT_ID = ") +
                     id + QStringLiteral(" ORDER BY ID"),
                 S::Rows, false},
                {QStringLiteral("DELETE FROM PLAN_TABLE WHERE STATEMENT_ID = ") + id, S::None, true}};
    }
    case sdSQLite:
        // The query plan, not the bytecode listing that plain EXPLAIN gives.
        return {{QStringLiteral("EXPLAIN QUERY PLAN ") + sql, S::Rows, false, binds}};
    case sdMySQL:
    case sdStandard:
        break;
    }
    return {{QStringLiteral("EXPLAIN ") + sql, S::Rows, false, binds}};
}

// ---------------------------------------------------------------- answer rows

TPlanRowReader::TPlanRowReader(const QStringList &columns) : FCount(int(columns.size()))
{
    auto col = [&](const char *name) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    FPlan = col("QUERY PLAN");
    FOperation = col("OPERATION");
    FObject = col("OBJECT_NAME");
    FCost = col("COST");
    FDepth = col("DEPTH");
    FId = col("id");
    FParent = col("parent");
    FDetail = col("detail");
    FTable = col("table");
    FType = col("type");
    FExtra = col("Extra");
    FRows = col("rows");
    if (FPlan >= 0)
        FRule = TextPlan;
    else if (FOperation >= 0)
        FRule = PlanTable;
    else if (FId >= 0 && FParent >= 0 && FDetail >= 0)
        FRule = StepTree;
    else if (FId >= 0)
        FRule = Access;
    else
        FRule = Joined;
}

namespace {

// A step's estimate in a text plan: "(cost=0.00..35.50 rows=2550 width=4)" costs 35.50, the
// cost of the step with all below it.
double TextPlanCost(const QString &line)
{
    static const QRegularExpression cost(QStringLiteral("\\(cost=[0-9.]+\\.\\.([0-9.]+) "));
    const QRegularExpressionMatch m = cost.match(line);
    bool ok = false;
    const double c = m.hasMatch() ? m.captured(1).toDouble(&ok) : -1.0;
    return ok ? c : -1.0;
}

} // namespace

void TPlanRowReader::Read(const QVariantList &values, std::vector<TQBPlanRow> &rows)
{
    auto value = [&](int i) { return i >= 0 && i < values.size() ? values[i] : QVariant(); };
    auto text = [&](int i) { return value(i).isNull() ? QString() : value(i).toString(); };
    TQBPlanRow r;
    TQBPlanRow *row = &r;
    switch (FRule) {
    case TextPlan: {
        // A step is the plan's first line or a line that starts with "->"; the lines after a
        // step up to the next one (Sort Key:, Filter:, Hash Cond:, SubPlan 1) are its details.
        // A step is one level below the nearest open step that starts left of it.
        const QString t = text(FPlan);
        int n = 0;
        while (n < t.size() && t[n] == QLatin1Char(' '))
            ++n;
        const QString trimmed = TrimControl(t);
        if (trimmed.isEmpty())
            return;
        const bool step = FIndents.empty() || rows.empty() || trimmed.startsWith(QLatin1String("->"));
        if (!step) {
            rows.back().Details << trimmed;
            return;
        }
        while (!FIndents.empty() && FIndents.back() >= n)
            FIndents.pop_back();
        row->Level = int(FIndents.size());
        FIndents.push_back(n);
        row->Text = trimmed.startsWith(QLatin1String("->")) ? TrimControl(trimmed.mid(2)) : trimmed;
        row->Cost = TextPlanCost(row->Text);
        break;
    }
    case PlanTable:
        if (FDepth >= 0)
            row->Level = value(FDepth).toInt();
        row->Text = text(FOperation);
        if (FObject >= 0 && !value(FObject).isNull())
            row->Text += QStringLiteral(" (") + text(FObject) + QLatin1Char(')');
        if (FCost >= 0 && !value(FCost).isNull())
            row->Cost = value(FCost).toDouble();
        break;
    case StepTree: {
        const qint64 parent = value(FParent).toLongLong();
        row->Level = parent != 0 && FStepLevels.contains(parent) ? FStepLevels.value(parent) + 1 : 0;
        FStepLevels.insert(value(FId).toLongLong(), row->Level);
        row->Text = TrimControl(text(FDetail));
        break;
    }
    case Access:
        row->Text = text(FTable);
        if (FType >= 0 && !value(FType).isNull())
            row->Text += QStringLiteral(" [") + text(FType) + QLatin1Char(']');
        if (FExtra >= 0 && !value(FExtra).isNull())
            row->Text += QLatin1Char(' ') + text(FExtra);
        if (FRows >= 0 && !value(FRows).isNull())
            row->Cost = double(value(FRows).toLongLong());
        break;
    case Joined: {
        QStringList parts;
        for (int i = 0; i < FCount; ++i)
            parts << text(i);
        row->Text = parts.join(QStringLiteral("  "));
        break;
    }
    }
    if (!row->Text.isEmpty())
        rows.push_back(std::move(r));
}

std::vector<TQBPlanRow> PlanTextRows(const QString &text, int blanksPerLevel)
{
    std::vector<TQBPlanRow> rows;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    for (const QString &line : text.split(breaks)) {
        const QString trimmed = TrimControl(line);
        if (trimmed.isEmpty())
            continue;
        int n = 0;
        while (n < line.size() && line[n] == QLatin1Char(' '))
            ++n;
        rows.push_back({n / blanksPerLevel, trimmed, -1.0, {}});
    }
    return rows;
}

QString FirebirdMonitorSQL()
{
    // Only this attachment's statements: another session's plan is none of ours.
    return QStringLiteral("SELECT MON$SQL_TEXT, MON$EXPLAINED_PLAN FROM MON$STATEMENTS "
                          "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION AND MON$EXPLAINED_PLAN IS NOT NULL "
                          "ORDER BY MON$STAT_ID DESC");
}

QString FirebirdPlanOf(const QString &statement, const QList<QPair<QString, QString>> &listed)
{
    const QString wanted = statement.trimmed();
    for (const auto &row : listed)
        if (row.first.trimmed() == wanted)
            return row.second;
    return QString();
}

void FinishPlanRows(std::vector<TQBPlanRow> &rows, const QString &failure)
{
    if (!failure.isEmpty())
        rows.push_back({0, QStringLiteral("EXPLAIN error: ") + failure, -1.0, {}});
    if (rows.empty())
        rows.push_back({0, QStringLiteral("(no results from execution plan)"), -1.0, {}});
}

QString PlanTextOf(const std::vector<TQBPlanRow> &rows)
{
    QString out;
    for (const TQBPlanRow &r : rows) {
        out += QString(2 * std::max(0, r.Level), QLatin1Char(' ')) + r.Text + QStringLiteral("\r\n");
        for (const QString &d : r.Details)
            out += QString(2 * std::max(0, r.Level) + 2, QLatin1Char(' ')) + d + QStringLiteral("\r\n");
    }
    return out;
}

// ---------------------------------------------------------------- comparison

int CountFullScanMarkers(const QString &plan)
{
    // A marker is whole words, its words apart by blanks only. "ALL" after UNION, INTERSECT or
    // EXCEPT is a set operation, not an access type. A plan line that begins with SCAN is a
    // full scan in SQLite's plans ("SCAN t", where an index gives "SEARCH t USING INDEX").
    static const QRegularExpression markers(
        QStringLiteral("(?<![A-Z0-9_$])(?:FULL\\s+SCAN|SEQ\\s+SCAN|TABLE\\s+SCAN|SEQUENTIAL|NATURAL|"
                       "(?<!UNION )(?<!INTERSECT )(?<!EXCEPT )ALL)(?![A-Z0-9_$])|^\\s*SCAN(?![A-Z0-9_$])"),
        QRegularExpression::MultilineOption);
    const QString upper = plan.toUpper();
    int count = 0;
    for (auto it = markers.globalMatch(upper); it.hasNext(); it.next())
        ++count;
    return count;
}

TPlanVerdict PlanVerdict(bool beforeOk, const QString &before, bool afterOk, const QString &after)
{
    if (!beforeOk || !afterOk)
        return {Tr(QStringLiteral("editor.explain_no_plan")), 0x8090A0};
    const int d = CountFullScanMarkers(before) - CountFullScanMarkers(after);
    if (d > 0)
        return {QString::asprintf("\u2713 After has %d fewer full scan(s) \u2014 likely faster", d), 0x2EA043};
    if (d < 0)
        return {QString::asprintf("\u26A0 After has %d more full scan(s) \u2014 possibly slower", -d), 0xD29922};
    return {QStringLiteral("Plans appear similar in scan count \u2014 check cost numbers above"), 0x8090A0};
}

} // namespace qv
