#include "editor/results/SessionWait.h"

#include "editor/results/ResultSession.h"
#include "i18n/LanguageManager.h"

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
    TSQLSession *session = result.WorkSql();
    if (!session) {
        if (error)
            *error = Tr(QStringLiteral("editor.conn_closed"));
        return false;
    }
    bool lost = false;
    const bool ran = session->RunWaiting(busy, [&fn, &lost](TSQLSessionRun &run) {
        // The user's transaction went with the old session: work on the new one would be
        // committed at once, outside it.
        lost = run.LostTransaction;
        if (!lost)
            fn(run.Db);
    }, SessionWaitTexts(), error, cancelled);
    if (ran && lost && error)
        *error = Tr(QStringLiteral("editor.session_lost_tx"));
    return ran && !lost;
}

} // namespace qv
