#include "platform/OffThread.h"

#include "platform/Connection.h"
#include "platform/ConnectionNative.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <mutex>

namespace qv {

namespace {

class TBusyGuard {
public:
    explicit TBusyGuard(QWidget *busy) : FBusy(busy), FWasEnabled(busy && busy->isEnabled())
    {
        if (!FBusy)
            return;
        // Disabling moves the focus out of busy: the keys typed after the wait go where they went before it.
        if (QWidget *f = QApplication::focusWidget(); f && (f == FBusy || FBusy->isAncestorOf(f)))
            FFocus = f;
        FBusy->setEnabled(false);
    }
    ~TBusyGuard()
    {
        if (!FBusy)
            return;
        FBusy->setEnabled(FWasEnabled);
        if (FFocus && FFocus->isEnabled() && FFocus->isVisible())
            FFocus->setFocus(Qt::OtherFocusReason);
    }

private:
    QPointer<QWidget> FBusy;
    bool FWasEnabled;
    QPointer<QWidget> FFocus;
};

} // namespace

void RunAndWait(QWidget *busy, const std::function<void()> &work)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&work] { work(); }));
    TBusyGuard guard(busy);
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool RunAndWaitCancellable(QWidget *busy, std::function<void()> work, const TWaitTexts &texts,
                           const std::function<TCancelOutcome()> &cancel)
{
    // The worker keeps its own copy: a cancelled work may outlive this call.
    return WaitCancellable(busy, QtConcurrent::run(std::move(work)), texts, cancel);
}

bool WaitCancellable(QWidget *busy, const QFuture<void> &work, const TWaitTexts &texts, const std::function<TCancelOutcome()> &cancel)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(work);
    TBusyGuard guard(busy);
    if (watcher.isFinished())
        return true;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, &QEventLoop::quit);
    later.start(WaitDialogAfterMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (watcher.isFinished())
        return true;

    QWidget *owner = busy ? busy->window() : QApplication::activeWindow();
    QProgressDialog dialog(owner);
    dialog.setWindowTitle(texts.Title);
    dialog.setLabelText(texts.Waiting);
    dialog.setCancelButtonText(texts.Cancel);
    dialog.setRange(0, 0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    // The dialog lays its parts out by hand: no smaller than they need, so no text is cut.
    dialog.setMinimumSize(dialog.sizeHint());
    // The dialog takes the input while it shows; the rest of the program takes none.
    dialog.setWindowModality(Qt::ApplicationModal);
    bool cancelled = false, left = false, unstoppable = false;
    auto pressed = [&] {
        if (cancelled)
            return;
        if (unstoppable) {
            dialog.show();
            return;
        }
        switch (cancel()) {
        case TCancelOutcome::Stopping: cancelled = true; break;
        case TCancelOutcome::Left: cancelled = left = true; break;
        case TCancelOutcome::Unstoppable:
            // The press hid the dialog; it comes back as the wait goes on, its button gone once its click is over.
            unstoppable = true;
            dialog.show();
            QMetaObject::invokeMethod(&dialog, [&dialog] { dialog.setCancelButton(nullptr); }, Qt::QueuedConnection);
            break;
        }
        loop.quit();
    };
    // The button, the window's close and Escape (which rejects the dialog) all cancel.
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, pressed);
    QObject::connect(&dialog, &QDialog::rejected, &loop, pressed);
    dialog.show();
    // After a press that stops the work the dialog is gone and the work ends soon: the window waits for it taking no input.
    while (!watcher.isFinished() && !left)
        loop.exec(cancelled ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    return !cancelled;
}

bool CanOpenCopy(const TDBConnection &conn)
{
    if (conn.Dialect() != sdSQLite)
        return true;
    const QString db = conn.Param(QStringLiteral("Database")).trimmed();
    return !db.isEmpty() && db.compare(QLatin1String(":memory:"), Qt::CaseInsensitive) != 0
           && !db.contains(QLatin1String("mode=memory"), Qt::CaseInsensitive);
}

bool RunOnCopyOffThread(QWidget *busy, const TDBConnection &conn, const std::function<void(const TDBConnection &)> &work,
                        const TWaitTexts &texts, QString *error, TCopyWork kind)
{
    if (!CanOpenCopy(conn)) {
        work(conn);
        return true;
    }
    // Shared with the worker, which a Cancel during the login leaves to end on its own
    // (a login cannot be stopped; it has its limit).
    struct TCopyRead {
        QStringList Params;
        std::mutex Mutex;
        bool Cancelled = false;
        bool Working = false; // work runs: it reaches the caller's variables
        std::shared_ptr<TNativeCancel> Native;
        QString Error;
    };
    auto read = std::make_shared<TCopyRead>();
    read->Params = conn.Params;
    const bool finished = RunAndWaitCancellable(
        busy,
        [read, &work] {
            TDBConnection copy;
            // A cancelled read gives its link up: a link found gone must fail the read, not be opened again.
            copy.RenewLink = false;
            // The window takes no input while it waits: a server that takes the link and says nothing must not hold it for good.
            QString e;
            const bool opened = copy.OpenCopy(read->Params, &e);
            {
                std::lock_guard<std::mutex> l(read->Mutex);
                if (read->Cancelled || !opened) {
                    read->Error = e.isEmpty() ? QStringLiteral("Connection failed") : e;
                    return;
                }
                read->Native = MakeNativeCancel(copy.Database(), read->Params);
                read->Working = true;
            }
            work(copy);
            std::lock_guard<std::mutex> l(read->Mutex);
            if (read->Native)
                read->Native->Release();
            read->Native.reset();
        },
        texts,
        [read, kind] {
            std::lock_guard<std::mutex> l(read->Mutex);
            if (!read->Working) {
                read->Cancelled = true;
                return TCancelOutcome::Left;
            }
            if (kind == TCopyWork::Change) {
                if (!read->Native)
                    return TCancelOutcome::Unstoppable;
                read->Native->Stop(CancelGraceMs);
                return TCancelOutcome::Stopping;
            }
            // A statement waiting on a lock or on a silent server returns at once; the copy is only closed afterwards.
            if (read->Native && (read->Native->Abort() || read->Native->Cancel()))
                return TCancelOutcome::Stopping;
            return TCancelOutcome::Unstoppable;
        });
    QString e;
    if (!finished) {
        e = texts.Cancelled;
    } else {
        std::lock_guard<std::mutex> l(read->Mutex);
        e = read->Error;
    }
    if (error)
        *error = e;
    return e.isEmpty();
}

} // namespace qv
