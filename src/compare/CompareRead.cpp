/*
 * Splits the sides into those read here on the calling thread and those a single worker reads one
 * after another on copied connections. A local event loop keeps the progress window alive until
 * the worker ends, or until a cancel during a login lets the caller go early. What the worker
 * needs after that point lives in a TSnapshotRead held by shared pointer on both ends. Results
 * keep the order of the sides, whichever thread filled them.
 */
#include "compare/CompareRead.h"

#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
#include "platform/CancelGroup.h"
#include "platform/Connection.h"
#include "platform/SafeFormat.h"

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace qv {

namespace {

// Shared with the worker, which a Cancel during a side's login leaves to end on its
// own: a login cannot be stopped, and has its limit.
struct TSnapshotRead {
    TCancelGroup Cancel{TCancelGroup::TStop::Abort};
    // A copy, because the worker can outlive the call and the caller's vector with it.
    std::vector<TDBTagSide> Sides;
    std::vector<TDBTagSnapshot> Result;
    // Runs parallel to the list of sides read off the thread, not to Sides: if side 1 of 0, 1, 2
    // is read here, Controls[1] belongs to side 2.
    std::vector<TDBTagReadControl> Controls;
};

} // namespace

std::vector<TDBTagSnapshot> ReadSnapshotsOffThread(QWidget *parent, const std::vector<TDBTagSide> &sides,
                                                   TDBTagReadParts parts, const TSnapshotsThen &then)
{
    auto read = std::make_shared<TSnapshotRead>();
    read->Sides = sides;
    // Sized once up front, so each side has its own slot and the reference below stays valid.
    read->Result.resize(sides.size());
    std::vector<TDBTagSnapshot> &result = read->Result;

    QDialog progress(parent);
    progress.setWindowTitle(Tr(QStringLiteral("tc.dialog_title")));
    auto *layout = new QVBoxLayout(&progress);
    auto *label = new QLabel(Tr(QStringLiteral("tc.comparing")), &progress);
    label->setObjectName(QStringLiteral("progressLabel"));
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(&progress);
    QPushButton *cancelButton = buttons->addButton(Tr(QStringLiteral("btn.cancel")), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    QEventLoop loop;
    // A statement under way fails at once; a login under way is left to end on its own.
    auto cancel = [read, &loop] {
        // True ends the wait without the worker. Otherwise the loop runs on until the watcher
        // reports the worker finished.
        if (read->Cancel.CancelAndLeave())
            loop.quit();
    };
    QObject::connect(cancelButton, &QPushButton::clicked, &progress, [cancel, cancelButton] {
        cancel();
        cancelButton->setEnabled(false);
    });
    // Escape and the close box cancel too; the window stays until the worker is done.
    QObject::connect(&progress, &QDialog::rejected, &progress, cancel);

    QPointer<QLabel> guard(label);
    auto control = [&](const QString &name) {
        TDBTagReadControl c;
        c.Cancel = &read->Cancel.Flag;
        // Called from the worker too, while widgets may be touched only on their own thread: the
        // text is queued to the label's thread and the label checked again there, as it may be
        // gone by then.
        c.Progress = [guard, name](const QString &step) {
            QMetaObject::invokeMethod(
                guard.data(), [guard, name, step] {
                    if (!guard)
                        return;
                    guard->setText(Fmt(Tr(QStringLiteral("tc.reading")), name, step));
                    // A longer step name would be cut off: the window grows to hold it.
                    if (guard->sizeHint().width() > guard->width())
                        guard->window()->adjustSize();
                },
                Qt::QueuedConnection);
        };
        return c;
    };

    // An in-memory database is seen only by its own connection: read it here.
    std::vector<size_t> offThread;
    for (size_t i = 0; i < sides.size(); ++i) {
        // A missing or closed connection fails this test and goes to the worker's list, where its
        // empty parameters turn into the "Not connected" error.
        if (sides[i].Connection && sides[i].Connection->Connected() && !CanOpenCopy(*sides[i].Connection)) {
            const TDBTagReadControl c = control(sides[i].DisplayName);
            result[i] = ReadSchemaSnapshot(sides[i], &c, parts);
        } else {
            offThread.push_back(i);
        }
    }
    const auto allRead = [](const std::vector<TDBTagSnapshot> &r) {
        return std::all_of(r.begin(), r.end(), [](const TDBTagSnapshot &s) { return s.Ok; });
    };
    // With nothing to read off the thread, the worker is started only to run then, and only when
    // every snapshot is Ok.
    if (offThread.empty() && (!then || !allRead(result)))
        return result;

    std::vector<QStringList> params;
    for (size_t i : offThread) {
        read->Controls.push_back(control(sides[i].DisplayName));
        // Taken here on the calling thread, so the worker opens its copies without touching the
        // caller's connections.
        params.push_back(sides[i].Connection && sides[i].Connection->Connected() ? sides[i].Connection->Params : QStringList());
    }
    QFutureWatcher<void> watcher;
    // Connected before setFuture, so that a worker that ends at once is not missed.
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([read, offThread, params, parts, allRead, guard, &then] {
        for (size_t n = 0; n < offThread.size(); ++n) {
            TDBTagSnapshot &snap = read->Result[offThread[n]];
            if (params[n].isEmpty()) {
                snap.Ok = false;
                snap.Error = QStringLiteral("Not connected");
                continue;
            }
            // Checked before each login: once cancelled, the remaining sides are marked as such
            // and no connection is opened for them.
            if (read->Cancel.Flag) {
                snap.Ok = false;
                snap.Cancelled = true;
                continue;
            }
            TDBConnection copy;
            QString error;
            read->Cancel.BeginLogin();
            const bool opened = copy.OpenCopy(params[n], &error);
            // False means the caller was let go during the login. The worker must leave at once,
            // without writing a result or reaching then, which is captured by reference and
            // belongs to the caller.
            if (!read->Cancel.EndLogin())
                return;
            if (!opened) {
                snap.Ok = false;
                snap.Error = error.isEmpty() ? QStringLiteral("Connection failed") : error;
                continue;
            }
            // From here until Forget a cancel can reach the statement running on this copy; Forget
            // comes before the copy is closed.
            const std::shared_ptr<TNativeCancel> watched = read->Cancel.Watch(copy);
            TDBTagSide side = read->Sides[offThread[n]];
            // Only the connection is swapped; the tags and schema of the side still apply.
            side.Connection = &copy;
            snap = ReadSchemaSnapshot(side, &read->Controls[n], parts);
            read->Cancel.Forget(watched);
            // A statement stopped by Cancel fails: that is the cancel.
            if (!snap.Ok && read->Cancel.Flag)
                snap.Cancelled = true;
            copy.Close();
        }
        // One failed or cancelled side is enough to skip then, so it never sees a partial set.
        if (!then || !allRead(read->Result))
            return;
        QMetaObject::invokeMethod(
            guard.data(), [guard] {
                if (guard)
                    guard->setText(Tr(QStringLiteral("tc.comparing")));
            },
            Qt::QueuedConnection);
        then(read->Result);
    }));
    progress.setModal(true);
    progress.show();
    // If the finish was already delivered, its quit came before exec, and the loop would start
    // with nothing left to end it.
    if (!watcher.isFinished())
        loop.exec();
    progress.hide();
    if (read->Cancel.Left()) {
        // The worker touches none of this any more: every side not read is cancelled.
        std::vector<TDBTagSnapshot> cancelled(sides.size());
        for (size_t i = 0; i < sides.size(); ++i) {
            cancelled[i].Ok = false;
            cancelled[i].Cancelled = true;
        }
        return cancelled;
    }
    return read->Result;
}

} // namespace qv
