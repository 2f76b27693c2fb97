#pragma once
// Work on a result's session that the window waits for without being held by
// it: a save that waits on a lock another session holds, a re-read of a result
// on a slow server. The window repaints meanwhile and takes no input, and
// after a short while a wait with Cancel shows.
#include "platform/OffThread.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class QWidget;

namespace qv {

class TResultSession;

// Runs fn on the current result's session (behind what is queued there) and
// returns once it ran. False with the reason when it did not: no session, no
// connection, the session opened again after its link broke inside the user's
// transaction, or Cancel pressed before it started. A Cancel while it runs stops
// its statement on the server; fn then ends with that statement failed, or
// with its work done when the stop came too late, and cancelled tells that
// the user pressed it. fn never runs after this returns.
bool RunOnSessionWaiting(QWidget *busy, TResultSession &result, const std::function<void(QSqlDatabase db)> &fn, QString *error,
                         bool *cancelled = nullptr);
// What that wait says.
TWaitTexts SessionWaitTexts();

} // namespace qv
