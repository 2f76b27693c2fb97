// Presses Cancel on the next wait the program shows (a QProgressDialog), a while
// after it came, and notes when it came, what it said and when Cancel was pressed,
// all from when the object was made.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace qvtest {

class TWaitPress {
public:
    explicit TWaitPress(int pressAfterMs = 300)
    {
        FPoll.setInterval(10);
        QObject::connect(&FPoll, &QTimer::timeout, [this, pressAfterMs] {
            auto *shown = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!shown)
                return;
            FPoll.stop();
            ShownAfter = FClock.elapsed();
            Label = shown->labelText();
            QTimer::singleShot(pressAfterMs, shown, [this, shown] {
                if (QPushButton *cancel = shown->findChild<QPushButton *>()) {
                    CancelText = cancel->text();
                    PressedAt = FClock.elapsed();
                    QTest::mouseClick(cancel, Qt::LeftButton);
                }
            });
        });
        FPoll.start();
        FClock.start();
    }
    qint64 Elapsed() const { return FClock.elapsed(); }

    qint64 ShownAfter = -1;
    qint64 PressedAt = -1; // -1: no Cancel was there to press
    QString Label;
    QString CancelText;

private:
    QTimer FPoll;
    QElapsedTimer FClock;
};

} // namespace qvtest
