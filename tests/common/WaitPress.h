// Presses Cancel on the next wait the program shows (a QProgressDialog), a while
// after it came, and notes when it came, what it said and when Cancel was pressed,
// all from when the object was made.
#pragma once

#include "StallMeter.h"
#include "TestSupport.h"

#include "platform/OffThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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

// What every wait pressed away shows: it came saying label once the wait's delay
// was nearly over, the work ended within endedWithinMs of the press (returned: when
// the call came back, from when press was made), and the window was held at most
// worst ms.
inline void ExpectPressedWait(const TWaitPress &press, qint64 returned, qint64 worst, const QString &label, qint64 endedWithinMs = 2000)
{
    EXPECT_GE(press.PressedAt, 0) << "no wait with Cancel was shown";
    if (press.PressedAt < 0)
        return;
    EXPECT_EQ(press.Label, label);
    EXPECT_GE(press.ShownAfter, qv::WaitDialogAfterMs * 3 / 4);
    EXPECT_LT(returned - press.PressedAt, endedWithinMs);
    EXPECT_LT(worst, StallLimitMs);
}

// Lets go of what a wait waits for a while after the next wait the program shows
// (release); shown tells whether that wait said label.
inline void ReleaseOnNextWait(const QString &label, bool &shown, std::function<void()> release)
{
    shown = false;
    OnNextModal([&shown, label, release = std::move(release)](QWidget *w) {
        auto *wait = qobject_cast<QProgressDialog *>(w);
        shown = wait && wait->labelText() == label;
        QTimer::singleShot(200, release);
    }, false);
}

} // namespace qvtest
