#include "compare/DataCompareSync.h"

#include "i18n/LanguageManager.h"
#include "platform/ConnectionNative.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SafeFormat.h"
#include "platform/ScriptSplitAhead.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {

QString T(const char *key) { return Tr(QString::fromLatin1(key)); }

} // namespace

bool DCSyncInOneTransaction(TSQLDialect dialect) { return DialectInfo(dialect).TransactionalDml; }

TDCSyncReport DCRunSyncScript(const QSqlDatabase &db, TSQLDialect dialect, const QString &script, const std::atomic<bool> *cancel,
                              const std::function<void(int, int)> &progress)
{
    TDCSyncReport r;
    // The statements are split ahead of the run, which counts them in the same pass:
    // a script of many thousands of rows is never held as statements' texts all at once.
    TScriptSplitAhead statements(script, dialect, {});
    TScriptStatement st;
    if (!statements.Next(st)) {
        r.Outcome = TDCSyncOutcome::Applied;
        return r;
    }
    r.Transactional = DCSyncInOneTransaction(dialect);
    QSqlDatabase d = db;
    // Without its transaction the run would not keep its promise: nothing runs.
    if (r.Transactional && !d.transaction()) {
        r.Total = int(statements.Total(true));
        r.NotStarted = true;
        r.Error = DriverErrorText(d, d.lastError());
        return r;
    }
    // The PostgreSQL driver opens a new session when the server ended the old one; the
    // transaction went with the old one, and a statement on the new one would commit alone.
    const qint64 session = NativeSessionId(d);
    QSqlQuery q(d);
    bool stopped = false, ranAlone = false;
    // Every step shows with the whole count: the count (no texts made) is waited for once.
    const qsizetype total = progress ? statements.Total(true) : -1;
    for (int i = 0;; ++i) {
        if (i > 0 && !statements.Next(st))
            break;
        if (cancel && cancel->load()) {
            r.Cancelled = stopped = true;
            break;
        }
        if (progress)
            progress(i, int(total));
        const bool ran = q.exec(st.Text);
        ranAlone = ran && NativeSessionId(d) != session;
        if (!ran || ranAlone) {
            r.FailedIndex = i;
            r.FailedLine = st.Line;
            r.FailedStatement = st.Text;
            r.Error = ran ? T("dc.run_session_lost") : DriverErrorText(d, q.lastError());
            stopped = true;
            break;
        }
        q.finish();
        ++r.Ran;
    }
    r.Total = int(statements.Total(true));
    if (ranAlone) {
        r.Outcome = TDCSyncOutcome::Unknown;
        return r;
    }
    if (!r.Transactional) {
        r.Outcome = !stopped ? TDCSyncOutcome::Applied : (r.Ran > 0 ? TDCSyncOutcome::PartlyApplied : TDCSyncOutcome::NothingApplied);
        return r;
    }
    if (stopped) {
        // A server that went away has dropped the open transaction with its session.
        d.rollback();
        r.Outcome = TDCSyncOutcome::NothingApplied;
        return r;
    }
    if (d.commit()) {
        r.Outcome = TDCSyncOutcome::Applied;
        return r;
    }
    r.Error = DriverErrorText(d, d.lastError());
    // A commit the engine refused leaves a transaction to roll back; one that got no answer may have applied.
    r.Outcome = !NativeConnectionBroken(d) && d.rollback() ? TDCSyncOutcome::NothingApplied : TDCSyncOutcome::Unknown;
    r.FailedIndex = r.Total;
    r.FailedStatement = QStringLiteral("COMMIT");
    return r;
}

QString DCSyncReportText(const TDCSyncReport &r)
{
    if (r.Outcome == TDCSyncOutcome::Applied)
        return r.Total == 0 ? T("dc.run_nothing") : Fmt(T(r.Transactional ? "dc.run_applied_tx" : "dc.run_applied_each"), r.Ran);
    if (r.NotStarted)
        return Fmt(T("dc.run_not_started"), r.Error);
    if (r.Outcome == TDCSyncOutcome::Unknown)
        return Fmt(T("dc.run_unknown"), r.Error);
    if (r.Cancelled)
        return r.Transactional ? T("dc.run_cancelled_tx") : Fmt(T("dc.run_cancelled_each"), r.Ran, r.Total);
    if (r.Transactional && r.FailedIndex >= r.Total)
        return Fmt(T("dc.run_commit_refused"), r.Error);
    if (r.Transactional)
        return Fmt(T("dc.run_failed_tx"), r.FailedIndex + 1, r.Total, r.FailedLine, r.Error, r.Ran);
    return Fmt(T("dc.run_failed_each"), r.FailedIndex + 1, r.Total, r.FailedLine, r.Error, r.Ran, r.Total - r.Ran - 1);
}

} // namespace qv
