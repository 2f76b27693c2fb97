#include "editor/results/SessionWait.h"

#include "editor/results/ResultSession.h"
#include "i18n/LanguageManager.h"

#include <QPointer>
#include <QPromise>
#include <atomic>
#include <memory>

namespace qv {

TWaitTexts SessionWaitTexts()
{
    return {Tr(QStringLiteral("app.name")), Tr(QStringLiteral("grid.wait_server")), Tr(QStringLiteral("btn.cancel")),
            Tr(QStringLiteral("msg.wait_cancelled"))};
}

bool RunOnSessionWaiting(QWidget *busy, TResultSession &result, const std::function<void(QSqlDatabase)> &fn, QString *error,
                         bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    auto fail = [error](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    TSQLSession *session = result.WorkSql();
    if (!session)
        return fail(Tr(QStringLiteral("editor.conn_closed")));
    // Who gets there first: the job starting fn, or a Cancel dropping it unrun.
    enum { Queued, Started, Dropped };
    struct TState {
        std::atomic<int> Step{Queued};
        QString OpenError;
    };
    auto state = std::make_shared<TState>();
    // Held by the job alone: a job dropped unrun (its session gone) ends the wait too.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const QFuture<void> done = promise->future();
    const TSQLSession::TJobRef job = session->Post([state, promise, &fn](TSQLSessionRun &run) {
        int queued = Queued;
        if (state->Step.compare_exchange_strong(queued, Started)) {
            if (!run.Db.isOpen())
                state->OpenError = run.OpenError.isEmpty() ? Tr(QStringLiteral("editor.conn_closed")) : run.OpenError;
            else
                fn(run.Db);
        }
        promise->finish();
    });
    promise.reset();
    bool pressed = false;
    const QPointer<TSQLSession> guard(session);
    const TWaitTexts texts = SessionWaitTexts();
    WaitCancellable(busy, done, texts, [&] {
        pressed = true;
        int queued = Queued;
        if (state->Step.compare_exchange_strong(queued, Dropped))
            return TCancelOutcome::Left;
        if (!guard || !guard->CanCancelOnServer())
            return TCancelOutcome::Unstoppable;
        guard->CancelJob(job);
        return TCancelOutcome::Stopping;
    });
    if (cancelled)
        *cancelled = pressed;
    const int step = state->Step.load();
    if (step == Dropped)
        return fail(texts.Cancelled);
    if (step == Queued)
        return fail(Tr(QStringLiteral("editor.session_closed")));
    if (!state->OpenError.isEmpty())
        return fail(state->OpenError);
    return true;
}

} // namespace qv
