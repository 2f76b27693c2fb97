#include "compare/CompareRead.h"

#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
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

std::vector<TDBTagSnapshot> ReadSnapshotsOffThread(QWidget *parent, const std::vector<TDBTagSide> &sides,
                                                   TDBTagReadParts parts, const TSnapshotsThen &then)
{
    std::vector<TDBTagSnapshot> result(sides.size());
    std::atomic<bool> cancel{false};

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
    QObject::connect(cancelButton, &QPushButton::clicked, &progress, [&cancel, cancelButton] {
        cancel = true;
        cancelButton->setEnabled(false);
    });
    // Escape and the close box cancel too; the window stays until the worker is done.
    QObject::connect(&progress, &QDialog::rejected, &progress, [&cancel] { cancel = true; });

    QPointer<QLabel> guard(label);
    auto control = [&](const QString &name) {
        TDBTagReadControl c;
        c.Cancel = &cancel;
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
        if (sides[i].Connection && sides[i].Connection->Connected() && !CanOpenCopy(*sides[i].Connection)) {
            const TDBTagReadControl c = control(sides[i].DisplayName);
            result[i] = ReadSchemaSnapshot(sides[i], &c, parts);
        } else {
            offThread.push_back(i);
        }
    }
    const auto allRead = [&result] { return std::all_of(result.begin(), result.end(), [](const TDBTagSnapshot &s) { return s.Ok; }); };
    if (offThread.empty() && (!then || !allRead()))
        return result;

    std::vector<TDBTagReadControl> controls;
    std::vector<QStringList> params;
    for (size_t i : offThread) {
        controls.push_back(control(sides[i].DisplayName));
        params.push_back(sides[i].Connection && sides[i].Connection->Connected() ? sides[i].Connection->Params : QStringList());
    }
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&] {
        for (size_t n = 0; n < offThread.size(); ++n) {
            TDBTagSnapshot &snap = result[offThread[n]];
            if (params[n].isEmpty()) {
                snap.Ok = false;
                snap.Error = QStringLiteral("Not connected");
                continue;
            }
            if (cancel) {
                snap.Ok = false;
                snap.Cancelled = true;
                continue;
            }
            TDBConnection copy;
            QString error;
            if (!copy.OpenCopy(params[n], &error)) {
                snap.Ok = false;
                snap.Error = error.isEmpty() ? QStringLiteral("Connection failed") : error;
                continue;
            }
            TDBTagSide side = sides[offThread[n]];
            side.Connection = &copy;
            snap = ReadSchemaSnapshot(side, &controls[n], parts);
            copy.Close();
        }
        if (!then || !allRead())
            return;
        QMetaObject::invokeMethod(
            guard.data(), [guard] {
                if (guard)
                    guard->setText(Tr(QStringLiteral("tc.comparing")));
            },
            Qt::QueuedConnection);
        then(result);
    }));
    progress.setModal(true);
    progress.show();
    if (!watcher.isFinished())
        loop.exec();
    progress.hide();
    return result;
}

} // namespace qv
