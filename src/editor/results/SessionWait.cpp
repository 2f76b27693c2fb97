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
    return session->RunWaiting(busy, [&fn](TSQLSessionRun &run) { fn(run.Db); }, SessionWaitTexts(), error, cancelled);
}

} // namespace qv
