// Keeping windows on the screen: a frame moved and cut to fit an area, and a dialog whose
// layout grows it after it has opened, on the test's own screen.
#include "TestSupport.h"

#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qv;

TEST(WindowPlacement, AFrameIsMovedAndCutToLieInsideTheArea)
{
    const QRect area(0, 0, 1600, 860);
    struct TCase {
        const char *What;
        QRect Frame, Fitted;
    };
    // A frame is shifted first and cut just where it is larger than the area. 291 + 1398 = 1689
    // passes 1600 by 89, so x becomes 202; 500 + 400 passes 860 by 40, so y becomes 460. A width
    // of 1700 is cut to 1600 and starts at 0.
    const TCase cases[] = {
        {"inside already", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"off the right edge", {291, 138, 1398, 624}, {202, 138, 1398, 624}},
        {"off the bottom edge", {10, 500, 400, 400}, {10, 460, 400, 400}},
        {"above and left of it", {-50, -20, 300, 200}, {0, 0, 300, 200}},
        {"wider than the area", {200, 10, 1700, 300}, {0, 10, 1600, 300}},
        {"larger both ways", {5, 5, 2000, 1000}, {0, 0, 1600, 860}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(FitFrameInside(c.Frame, area), c.Fitted);
    }
    // The area's own origin counts: it begins at x = 1600, so the frame moves right to it. Its
    // bottom, 300 + 500 = 800, is within 860, so y stays.
    EXPECT_EQ(FitFrameInside(QRect(300, 300, 500, 500), area.translated(1600, 0)), QRect(1600, 300, 500, 500))
        << "a second screen's area to the right";
}

TEST(WindowPlacement, ADialogItsLayoutGrowsAfterItOpensStaysInside)
{
    // Nothing below moves the dialog after it is shown, so any correction comes from what is
    // installed here.
    InstallWindowPlacement();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog d;
    auto *label = new QLabel(QStringLiteral("Rows"), &d);
    (new QVBoxLayout(&d))->addWidget(label);
    d.resize(area.width() / 2, area.height() / 2);
    // Half the width from a third across ends at 5/6, inside the area. With a label of 3/4 the
    // right edge would reach 13/12.
    d.move(area.x() + area.width() / 3, area.y() + area.height() / 3);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    struct TCase {
        const char *What;
        int LabelWidth; // the label's minimum width, a share of the screen's
        bool Fits;
    };
    const TCase cases[] = {
        {"grows across the right edge", area.width() * 3 / 4, true},
        {"grows wider than the screen", area.width() + 200, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        label->setMinimumWidth(c.LabelWidth);
        // Growing the layout and moving the window can each post further events, so one round may
        // not settle them.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // Without growth the position checks below would pass and prove nothing.
        EXPECT_GE(d.width(), c.LabelWidth) << "the layout has grown it";
        const QRect f = d.frameGeometry();
        if (c.Fits) {
            EXPECT_TRUE(area.contains(f)) << f.x() << "," << f.y() << " " << f.width() << " x " << f.height();
        } else {
            EXPECT_EQ(f.x(), area.x()) << "a window wider than the screen starts at its left edge";
        }
    }
}
