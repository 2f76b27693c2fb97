// Explain plans as data: the statements that ask each dialect for the plan of a
// query, the reading of the server's answer into plan rows, the plan text and
// the full-scan count that compares two plans. Nothing here touches a connection.
#pragma once

#include "platform/Colors.h"
#include "platform/SQLDialect.h"
#include "querybuilder/QBRecords.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace qv {

// One statement of an explain request; the steps run in order on one connection.
struct TExplainStep {
    enum TRead { None, Rows, PlanText };
    QString SQL;
    TRead Read = None;
    // Runs even after an earlier step failed: a session setting switched on is always switched off.
    bool Always = false;
    // Placeholders ("?") the step is prepared with, each bound to NULL: the plan of a
    // query with parameters needs no values.
    int Binds = 0;
};

// The steps for a dialect. Firebird has none: its plan comes from the monitoring tables
// (FirebirdMonitorSQL). statementId tags Oracle's plan-table rows.
std::vector<TExplainStep> ExplainSteps(TSQLDialect dialect, const QString &sql,
                                       const QString &statementId = QStringLiteral("QV_PLAN"));

// Turns the records of an explain answer into plan rows. The rule is chosen once
// from the answer's column names (compared without regard to case).
class TPlanRowReader {
public:
    explicit TPlanRowReader(const QStringList &columns);
    // Adds what the record gives to rows: a row of its own, a detail line of the
    // step above it (a text plan's "Filter: ..." under its step), or nothing (an empty text).
    void Read(const QVariantList &values, std::vector<TQBPlanRow> &rows);

private:
    enum TRule { TextPlan, PlanTable, StepTree, Access, Joined };
    TRule FRule = Joined;
    int FCount = 0;
    int FPlan = -1, FOperation = -1, FObject = -1, FCost = -1, FDepth = -1;
    int FId = -1, FParent = -1, FDetail = -1, FTable = -1, FType = -1, FExtra = -1, FRows = -1;
    QHash<qint64, int> FStepLevels;  // step id -> level, for the answers that give parent ids
    std::vector<int> FIndents;       // a text plan's open steps: the column each one's line starts at
};

// Plan text cut into rows: one row per non-blank line, its level the leading blanks
// divided by blanksPerLevel, its text trimmed, no cost.
std::vector<TQBPlanRow> PlanTextRows(const QString &text, int blanksPerLevel);

// The Firebird road: the statements of this attachment with their plans, newest first,
// once FirebirdPlanColumnSQL (of the catalogue) says the monitoring table has them.
QString FirebirdMonitorSQL();
// The plan of the statement among the monitoring rows (text, plan), matched by its text.
QString FirebirdPlanOf(const QString &statement, const QList<QPair<QString, QString>> &listed);

// The rows of an explain run that passed its checks, as the overlay shows them: the
// failure row after the rows read, or the placeholder when nothing was read.
void FinishPlanRows(std::vector<TQBPlanRow> &rows, const QString &failure);

// The plan as one text: every row's text, indented two blanks per level, its details
// one level further, each line ended by CR LF.
QString PlanTextOf(const std::vector<TQBPlanRow> &rows);

// Full-scan markers of a plan text, counted as whole words: "ALL" in "SMALLINT" or
// "UNION ALL" does not count, nor "FULL SCAN" inside a longer word.
int CountFullScanMarkers(const QString &plan);

struct TPlanVerdict {
    QString Text;
    TColor Color = 0;
};
// The comparison line; "no plan" when either side has none.
TPlanVerdict PlanVerdict(bool beforeOk, const QString &before, bool afterOk, const QString &after);

} // namespace qv
