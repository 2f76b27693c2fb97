// A wait the user can cancel: the dialog shows only for work that lasts, and each answer
// of the cancel (the work stops, is left to end on its own, or cannot be stopped) ends
// the wait as it says.
#include "StallMeter.h"

#include "platform/OffThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

const TWaitTexts Texts{QStringLiteral("Title"), QStringLiteral("Waiting"), QStringLiteral("Stop it"), QStringLiteral("Stopped")};

// Work that runs until told to end, or for at most 10 s.
struct TWork {
    std::atomic<bool> End{false};
    std::atomic<bool> Ended{false};
    std::function<void()> Body()
    {
        return [this] {
            for (int i = 0; i < 1000 && !End; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Ended = true;
        };
    }
};

} // namespace

TEST(OffThreadWait, WorkThatEndsSoonShowsNoDialog)
{
    bool asked = false;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] { asked = asked || QApplication::activeModalWidget(); });
    look.start();
    EXPECT_TRUE(RunAndWaitCancellable(nullptr, [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }, Texts,
                                      [] { return TCancelOutcome::Stopping; }));
    EXPECT_FALSE(asked);
}

TEST(OffThreadWait, EachAnswerOfTheCancelEndsTheWaitAsItSays)
{
    struct Case {
        const char *Name;
        TCancelOutcome Outcome;
        bool Result;           // what the wait returns
        bool ReturnsBeforeEnd; // it does not wait for the work
    };
    for (const Case &c : {Case{"stopping", TCancelOutcome::Stopping, false, false}, Case{"left", TCancelOutcome::Left, false, true},
                          Case{"unstoppable", TCancelOutcome::Unstoppable, true, false}}) {
        SCOPED_TRACE(c.Name);
        auto work = std::make_shared<TWork>();
        QWidget window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        int asked = 0;
        bool pressed = false, buttonGone = false, stillShown = false;
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *wait = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!wait)
                return;
            if (!pressed) {
                EXPECT_EQ(wait->windowTitle(), Texts.Title);
                EXPECT_EQ(wait->labelText(), Texts.Waiting);
                QPushButton *cancel = wait->findChild<QPushButton *>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), Texts.Cancel);
                pressed = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
                return;
            }
            // Only an unstoppable work keeps the dialog, without its button; then it ends.
            stillShown = wait->isVisible();
            buttonGone = !wait->findChild<QPushButton *>();
            if (buttonGone)
                work->End = true;
        });
        look.start();
        TStallMeter stall;
        const bool result = RunAndWaitCancellable(&window, work->Body(), Texts, [&] {
            ++asked;
            if (c.Outcome == TCancelOutcome::Stopping)
                work->End = true;
            return c.Outcome;
        });
        const bool endedThen = work->Ended;
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(!endedThen, c.ReturnsBeforeEnd);
        EXPECT_EQ(stillShown && buttonGone, c.Outcome == TCancelOutcome::Unstoppable);
        EXPECT_LT(stall.WorstMs(), StallLimitMs);
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        work->End = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(work->Ended); }, 5000));
    }
}

// A wait takes no input, yet the keys typed after it go where they went before it.
TEST(OffThreadWait, TheFocusComesBackToWhereItWas)
{
    for (const bool lasting : {false, true}) {
        SCOPED_TRACE(lasting ? "a wait that showed" : "a wait that ended at once");
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Another field comes first in the window's tab order: where a focus lost would go.
        layout->addWidget(new QLineEdit);
        auto *busy = new QWidget;
        auto *inside = new QLineEdit(busy);
        layout->addWidget(busy);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        inside->setFocus();
        ASSERT_TRUE(inside->hasFocus());
        TWork work;
        if (lasting)
            QTimer::singleShot(WaitDialogAfterMs + 200, [&] { work.End = true; });
        else
            work.End = true;
        EXPECT_TRUE(RunAndWaitCancellable(busy, work.Body(), Texts, [] { return TCancelOutcome::Stopping; }));
        // A wait that showed gave the window's activation to its dialog; the window manager gives it back.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(busy->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), inside);
    }
}
