/*
 * Fetches the plan of a query from the server and turns it into plan rows, a failure text, or
 * both. RunExplain takes one of two roads: for Firebird a statement is prepared and its plan
 * looked up in the monitoring table, for the other dialects the list from ExplainSteps is run in
 * order. Both roads post their jobs through TPlanSession::Run, which waits in a nested event loop
 * under a progress box. The jobs write into state owned by the waiting caller, and an end other
 * than Done then replaces the failure text. ShowExplainPlan puts the result into the builder,
 * ExplainPlanText returns it as one string.
 */
#include "querybuilder/explain/ExplainRunner.h"

#include "editor/exec/SQLExecStatement.h"
#include "editor/exec/SQLExecutionSession.h"
#include "editor/results/ExactRows.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/catalog/CatalogLookups.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/explain/ExplainPlan.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <memory>

namespace qv {

namespace {

// A session of its own for one request: every job of the request runs on its connection,
// one after the other, so a statement prepared by one job is still there for the next.
class TPlanSession {
public:
    explicit TPlanSession(TDBConnection *connection) : FSession(connection) {}

    // A job that must run on the session's link (it frees what an earlier one left there) is not cancellable.
    TPlanJobEnd Run(const std::function<void(TSQLSessionRun &)> &job, QWidget *parent, bool cancellable = true)
    {
        // Cancel and the time-out do not leave this loop themselves: they ask the session to stop
        // and go on waiting for the completion handler. The job and the handler write through
        // references to locals here and in the callers, so returning earlier would leave them
        // writing to dead variables.
        QEventLoop loop;
        bool done = false, cancelled = false, timedOut = false;
        FSession.Post(job, [&] {
            done = true;
            loop.quit();
        }, cancellable);
        if (done)  // a shared session runs the job at once
            return TPlanJobEnd::Done;
        QProgressDialog progress(parent);
        progress.setWindowTitle(Tr(QStringLiteral("editor.explain_running")));
        progress.setLabelText(Tr(QStringLiteral("editor.explain_running")));
        progress.setCancelButtonText(Tr(QStringLiteral("btn.cancel")));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        // An empty range shows a busy bar, since there is no progress to measure. The box appears
        // only after 400 ms, so a quick plan does not make it flash.
        progress.setRange(0, 0);
        progress.setMinimumDuration(400);
        progress.setValue(0);
        QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
            cancelled = true;
            FSession.Cancel();
        });
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &progress, [&] {
            timedOut = true;
            FSession.Cancel();
        });
        timeout.start(ExplainTimeoutMs());
        if (!done)
            loop.exec();
        // The time-out is tested first, so a request that was both cancelled and timed out reports
        // TimedOut. A job that still finished after Cancel was pressed counts as Cancelled.
        if (timedOut)
            return TPlanJobEnd::TimedOut;
        return cancelled ? TPlanJobEnd::Cancelled : TPlanJobEnd::Done;
    }

private:
    TSQLSession FSession;
};

// Number of RunExplain calls in progress. The nested event loop can deliver a second explain
// command while the first one waits; ShowExplainPlan turns it away while this is above zero. Jobs
// started through RunPlanJob are not counted.
int PlanJobDepth = 0;

QString QueryError(const QSqlQuery &q)
{
    // The server's own words; the driver's wrapper text only when the server gave none.
    const QSqlError e = q.lastError();
    return (e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText()).trimmed();
}

// Reads the records of an open query into rows through the reader of its columns.
void ReadRows(QSqlQuery &q, std::vector<TQBPlanRow> &rows)
{
    // The column names are known before the first record is fetched, and the reader needs them
    // then to choose its rule. The values of each record follow in the same order as the names.
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    TPlanRowReader reader(names);
    while (q.next()) {
        QVariantList values;
        for (int i = 0; i < rec.count(); ++i)
            values << q.value(i);
        reader.Read(values, rows);
    }
}

void RunSteps(TSQLSessionRun &run, const std::vector<TExplainStep> &steps, TExplainOutcome &out)
{
    // The first failure is the one kept, and after it only steps marked Always run. With "switch
    // on", "query", "switch off (Always)" and a failing query, the last step still runs and
    // Failure keeps the query's error.
    for (const TExplainStep &step : steps) {
        if (!out.Failure.isEmpty() && !step.Always)
            continue;
        // A fresh query for each step: it is destroyed at the end of the turn, which frees its
        // result before the next statement runs on the same connection.
        QSqlQuery q(run.Db);
        q.setForwardOnly(true);
        bool ran = false;
        if (step.Binds > 0) {
            ran = q.prepare(step.SQL);
            for (int i = 0; ran && i < step.Binds; ++i)
                q.bindValue(i, QVariant());
            ran = ran && q.exec();
        } else {
            ran = q.exec(step.SQL);
        }
        if (!ran) {
            if (out.Failure.isEmpty())
                out.Failure = QueryError(q);
            // Going on instead of returning gives the remaining Always steps their turn.
            continue;
        }
        if (step.Read == TExplainStep::Rows) {
            ReadRows(q, out.Rows);
        } else if (step.Read == TExplainStep::PlanText) {
            // All records and columns are joined before the text is cut, so a plan sent line by
            // line and one sent as a single value give the same rows. At four blanks per level, a
            // line indented by eight lands on level 2.
            QString text;
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    text += q.value(i).toString() + QLatin1Char('\n');
            const auto rows = PlanTextRows(text, 4);
            out.Rows.insert(out.Rows.end(), rows.begin(), rows.end());
        }
        // next() returns false at the end of the data and on an error alike; only lastError tells
        // them apart. Rows read before the error stay in out.
        if (q.lastError().isValid() && out.Failure.isEmpty())
            out.Failure = QueryError(q);
    }
}

// Firebird lists the plan of each statement of an attachment in its monitoring table;
// the statement is prepared on the request's own attachment and its plan read back.
struct TFirebirdRoad {
    QString SQL;
    QString User;
    bool HasColumn = false;
    // True once there is something to show, a plan or the monitoring table's error text. While it
    // is false, FirebirdExplain may offer to run the statement.
    bool Listed = false;
    int Binds = 0;
    std::unique_ptr<QSqlQuery> Held;  // the prepared statement, alive while its plan is read
    QString Plan;

    void ReadMonitor(QSqlDatabase &db)
    {
        QSqlQuery m(db);
        m.setForwardOnly(true);
        if (!m.exec(FirebirdMonitorSQL())) {
            Plan = QStringLiteral("Error reading MON$STATEMENTS: ") + QueryError(m) +
                   QStringLiteral("\nCheck: GRANT SELECT ON MON$STATEMENTS TO ") + User;
            Listed = true;
            return;
        }
        QList<QPair<QString, QString>> listed;
        while (m.next())
            listed.append({m.value(0).toString(), m.value(1).toString()});
        Plan = FirebirdPlanOf(SQL, listed);
        Listed = !Plan.isEmpty();
    }
};

TExplainOutcome FirebirdExplain(TPlanSession &session, TDBConnection *connection, const QString &sql, QWidget *parent,
                                TPlanJobEnd *end)
{
    TExplainOutcome out;
    // Shared by the jobs, because the statement prepared in the first one must outlive it and be
    // found again by the next.
    auto road = std::make_shared<TFirebirdRoad>();
    // Prepared as the server sees it, parameters as "?", so the listed text matches.
    QStringList order;
    road->SQL = PositionalStatement(sql, sdFirebird, &order);
    road->Binds = int(order.size());
    road->User = connection->Param(QStringLiteral("User_Name"));
    *end = session.Run([road, &out](TSQLSessionRun &run) {
        if (!run.Db.isOpen()) {
            out.Failure = run.OpenError;
            return;
        }
        {
            // The block ends the column check's query before the real statement is prepared. A
            // missing column is no failure: the job just ends, and a note takes the place of the
            // plan further down.
            QSqlQuery q(run.Db);
            road->HasColumn = q.exec(FirebirdPlanColumnSQL()) && q.next() && q.value(0).toInt() > 0;
        }
        if (!road->HasColumn)
            return;
        road->Held = std::make_unique<QSqlQuery>(run.Db);
        road->Held->setForwardOnly(true);
        if (!road->Held->prepare(road->SQL)) {
            out.Failure = QueryError(*road->Held);
            road->Held.reset();
            return;
        }
        road->ReadMonitor(run.Db);
    }, parent);
    // Running the statement may be slow or change data: only when the user agrees.
    if (*end == TPlanJobEnd::Done && out.Failure.isEmpty() && road->HasColumn && !road->Listed && road->Held &&
        PlanRunConfirm()(parent)) {
        *end = session.Run([road](TSQLSessionRun &run) {
            for (int i = 0; i < road->Binds; ++i)
                road->Held->bindValue(i, QVariant());
            // A statement without outputs has no row: the driver fails on reading one.
            if (road->Held->exec() && HandsBackRows(*road->Held))
                road->Held->next();
            road->ReadMonitor(run.Db);
        }, parent);
    }
    // Posted whatever the earlier jobs ended with, so the prepared statement is released by a job
    // of the session that made it, before that session goes away. The result is dropped on
    // purpose: *end keeps telling how the explain itself ended.
    session.Run([road](TSQLSessionRun &) { road->Held.reset(); }, parent, false);
    if (!out.Failure.isEmpty())
        return out;
    QString plan = road->Plan;
    if (plan.trimmed().isEmpty())
        plan = road->HasColumn ? QStringLiteral("(MON$EXPLAINED_PLAN is empty -- query may not have been executed yet)")
                               : QStringLiteral("(Firebird 2.5: MON$EXPLAINED_PLAN not available.\n Upgrade to Firebird 3.0+ "
                                                "for detailed plan.)");
    out.Rows = PlanTextRows(plan, 4);
    return out;
}

} // namespace

// The reference lets a caller assign another limit; Run reads it anew for each job, so a change
// holds from the next job on.
int &ExplainTimeoutMs()
{
    static int ms = 60000;
    return ms;
}

TPlanRunConfirm &PlanRunConfirm()
{
    // Made on first use and then kept. Anything but Yes counts as a refusal, and the statement is
    // then not run.
    static TPlanRunConfirm confirm = [](QWidget *parent) {
        return AskQuestion(parent, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("editor.explain_run_confirm"))) ==
               QMessageBox::Yes;
    };
    return confirm;
}

TPlanJobEnd RunPlanJob(TDBConnection *connection, const std::function<void(TSQLSessionRun &run)> &job, QWidget *parent)
{
    // The session lasts for this one job. A connection that did not open is not reported here: the
    // job has to test run.Db.isOpen() and keep run.OpenError itself.
    TPlanSession session(connection);
    return session.Run(job, parent);
}

QString PlanJobEndText(TPlanJobEnd end)
{
    switch (end) {
    case TPlanJobEnd::Cancelled: return Tr(QStringLiteral("editor.explain_cancelled"));
    // Milliseconds are rounded up to whole seconds: 60000 gives 60, 1500 gives 2, and 200 gives 1
    // rather than 0.
    case TPlanJobEnd::TimedOut: return Tr(QStringLiteral("editor.explain_timeout")).arg((ExplainTimeoutMs() + 999) / 1000);
    case TPlanJobEnd::Done: break;
    }
    return QString();
}

TExplainOutcome RunExplain(TDBConnection *connection, TSQLDialect dialect, const QString &sql, QWidget *parent)
{
    ++PlanJobDepth;
    // Lowers the count on every way out, exceptions included. Being declared before session, it is
    // destroyed after it, so the count drops only when the session is gone.
    struct TDepth {
        ~TDepth() { --PlanJobDepth; }
    } depth;
    TPlanSession session(connection);
    TExplainOutcome out;
    TPlanJobEnd end = TPlanJobEnd::Done;
    if (dialect == sdFirebird) {
        out = FirebirdExplain(session, connection, sql, parent, &end);
    } else {
        const std::vector<TExplainStep> steps = ExplainSteps(dialect, sql);
        end = session.Run([&](TSQLSessionRun &run) {
            if (!run.Db.isOpen()) {
                out.Failure = run.OpenError;
                return;
            }
            RunSteps(run, steps, out);
        }, parent);
    }
    // A stopped request says so, whatever error the stopped statement reported.
    if (end != TPlanJobEnd::Done)
        out.Failure = PlanJobEndText(end);
    return out;
}

void ShowExplainPlan(TOstrivel &builder, TDBConnection *connection, const QString &statement)
{
    if (PlanJobDepth > 0)
        return;
    if (!connection || !connection->Connected()) {
        ShowMessage(&builder, QString(), Tr(QStringLiteral("msg.no_connection")));
        return;
    }
    // Only a null string, the default argument, selects the builder's query; an empty but non-null
    // one counts as given. The same flag picks the dialect below.
    const bool given = !statement.isNull();
    const QString sql = TrimSQLStatement(given ? CleanStatement(statement.trimmed()) : builder.GenerateSQL());
    if (sql.isEmpty() || sql.startsWith(QLatin1String("--"))) {
        ShowMessage(&builder, QString(), Tr(QStringLiteral("msg.no_sql_analyze")));
        return;
    }
    // Emptied before the wait, since the builder can repaint while RunExplain runs its event loop
    // and would otherwise show the previous query's plan.
    builder.PlanRows.clear();
    builder.ExplainScroll = 0;
    TExplainOutcome out = RunExplain(connection, given ? connection->Dialect() : builder.Dialect(), sql, &builder);
    FinishPlanRows(out.Rows, out.Failure);
    builder.PlanRows = std::move(out.Rows);
    builder.ExplainShown = true;
    builder.update();
}

void HideExplainPlan(TOstrivel &builder)
{
    // The scroll position is left alone; ShowExplainPlan resets it before the next plan.
    builder.ExplainShown = false;
    builder.PlanRows.clear();
    builder.update();
}

QString ExplainPlanText(TOstrivel &builder, TDBConnection *connection, const QString &sql, bool *ok)
{
    *ok = false;
    // Any failure wins over rows already read: the caller then gets the prefixed error text and ok
    // stays false.
    const TExplainOutcome out = RunExplain(connection, builder.Dialect(), sql, &builder);
    if (!out.Failure.isEmpty())
        return Tr(QStringLiteral("msg.error_prefix")) + out.Failure;
    *ok = true;
    return PlanTextOf(out.Rows);
}

} // namespace qv
