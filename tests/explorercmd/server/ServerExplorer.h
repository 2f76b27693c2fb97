// The explorer and its modal dialogs in the server tests.
#pragma once

#include "../../explorer/ExplorerFixtures.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace qvtest {

// Runs fn on the next modal dialog once it is up: the catalogue read before it keeps
// the event loop turning, so a zero timer would fire too early.
inline void WhenModal(std::function<void(QDialog *)> fn)
{
    auto *t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, fn] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            t->stop();
            t->deleteLater();
            fn(d);
        }
    });
    t->start();
}

// The explorer with one slot "srv" on a connection of its own, opened with the params.
inline void AttachServer(qv::TPalvenor &tree, TRecordingEditor &editor, const QStringList &params, qv::TSQLDialect dialect)
{
    tree.Editor = &editor;
    auto *conn = new qv::TDBConnection;
    conn->Params = params;
    QString error;
    ASSERT_TRUE(conn->Open(&error)) << error.toStdString();
    tree.AddConnection(conn, &editor, QStringLiteral("srv"), nullptr);
    tree.Slots[0].Dialect = dialect;
    tree.RebuildTree();
}

} // namespace qvtest
