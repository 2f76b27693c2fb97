// Running explain requests and catalogue reads: each on a database session of its
// own (a worker thread with its own connection), with a progress box, Cancel and a
// time-out, so the window keeps painting while the server thinks. The builder's
// explain entry points (overlay, plan text) live here too.
#pragma once

#include "platform/SQLDialect.h"
#include "querybuilder/QBRecords.h"

#include <QString>
#include <functional>
#include <vector>

class QSqlDatabase;
class QWidget;

namespace qv {

class TDBConnection;
class TOstrivel;
struct TSQLSessionRun;

// How long one explain or catalogue read may take before it is stopped, in milliseconds.
int &ExplainTimeoutMs();

// The outcome of a job run through RunPlanJob.
enum class TPlanJobEnd { Done, Cancelled, TimedOut };

// Runs job on a session cloned from connection and waits for it without blocking the
// window; Cancel in the progress box and the time-out stop the statement on the server.
TPlanJobEnd RunPlanJob(TDBConnection *connection, const std::function<void(TSQLSessionRun &run)> &job,
                       QWidget *parent);
// The failure text of a job that did not end by itself; empty for Done.
QString PlanJobEndText(TPlanJobEnd end);

// Asks whether the statement may be run so that its plan can be read (Firebird lists the
// plan of a statement only once it ran when preparing it was not enough). Tests replace it.
using TPlanRunConfirm = std::function<bool(QWidget *parent)>;
TPlanRunConfirm &PlanRunConfirm();

struct TExplainOutcome {
    std::vector<TQBPlanRow> Rows;  // the rows read, also those before a failure
    QString Failure;               // why the request failed; empty when it ran through
};

// The plan of sql on connection, asked as dialect explains it.
TExplainOutcome RunExplain(TDBConnection *connection, TSQLDialect dialect, const QString &sql, QWidget *parent);

// The builder's explain overlay: checks the connection and the query, runs the explain
// and shows its rows (a failure and an empty answer become rows too). Given a statement
// (the editor's), that one is explained in the connection's dialect instead of the builder's query.
void ShowExplainPlan(TOstrivel &builder, TDBConnection *connection, const QString &statement = QString());
void HideExplainPlan(TOstrivel &builder);

// The plan of a statement as text; ok is false when no plan was obtained (the text then
// says why).
QString ExplainPlanText(TOstrivel &builder, TDBConnection *connection, const QString &sql, bool *ok);

} // namespace qv
