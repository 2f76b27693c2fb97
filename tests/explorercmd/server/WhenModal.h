// Answering the explorer's modal dialogs in the server tests.
#pragma once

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

} // namespace qvtest
