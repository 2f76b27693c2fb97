// Work that would hold the window, run on a worker thread while the window's
// thread keeps running its events: it repaints and its timers tick, but takes
// no input until the work is done, except the Cancel of a wait that lasts.
#pragma once

#include <QFuture>
#include <QString>
#include <functional>

class QWidget;

namespace qv {

class TDBConnection;

// Runs work on a worker thread and returns when it has ended; busy, when given,
// is disabled meanwhile, and the focus it held comes back to it after.
void RunAndWait(QWidget *busy, const std::function<void()> &work);

// What the dialog of a wait says, and the reason a cancelled wait gives.
struct TWaitTexts {
    QString Title;
    QString Waiting;
    QString Cancel;
    QString Cancelled;
};

// What a press of Cancel did to the work.
enum class TCancelOutcome {
    Stopping,   // it ends soon
    Left,       // it reaches nothing of the caller's any more and ends on its own
    Unstoppable // nothing can stop it: the wait goes on, without Cancel
};

// As RunAndWait; when the work still runs after a short while, a modal dialog shows
// the texts' Waiting with a Cancel button, and a press of it calls cancel on this
// thread. After Left the call returns at once. False when the work was cancelled.
bool RunAndWaitCancellable(QWidget *busy, std::function<void()> work, const TWaitTexts &texts,
                           const std::function<TCancelOutcome()> &cancel);

// The same wait for work already under way elsewhere (a job on a session's own
// thread) that ends the future when it is done, or drops it unrun.
bool WaitCancellable(QWidget *busy, const QFuture<void> &work, const TWaitTexts &texts, const std::function<TCancelOutcome()> &cancel);

// False when a second connection from the same parameters would not see the
// same data (an in-memory SQLite database): such reads stay on the owner's connection.
bool CanOpenCopy(const TDBConnection &conn);

// What work on a copy does, which decides how a Cancel stops it: a read may give
// its link up at once; a change is stopped on the server (the link is given up only
// when the server does not answer that), or it would go on there and be done after all.
enum class TCopyWork { Read, Change };

// Runs work on a worker thread with its own connection opened from conn's
// parameters while the event loop keeps running and busy takes no input; work
// is handed that connection. After a short while the wait shows with Cancel,
// which stops the work as kind says. For connections that cannot be copied, work
// runs here on conn itself. False with the reason when the copy does not open
// or the user cancelled.
bool RunOnCopyOffThread(QWidget *busy, const TDBConnection &conn, const std::function<void(const TDBConnection &)> &work,
                        const TWaitTexts &texts, QString *error, TCopyWork kind = TCopyWork::Read);

// How long a wait goes before its dialog shows.
inline constexpr int WaitDialogAfterMs = 400;

} // namespace qv
