// The home page driven offscreen: the cards, their double click, the recent
// list's Delete key and its context menu.
#include "app/MainWindow.h"
#include "app/home/NewProjectList.h"
#include "app/home/RecentProjectList.h"
#include "i18n/LanguageManager.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Sends the event straight to the viewport at the centre of the row's rectangle. That rectangle is
// in viewport coordinates, so the list must be shown and the row scrolled into view before the
// call, or the click lands on no card.
void DoubleClickRow(QListWidget &list, int row)
{
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}

} // namespace

TEST(HomePage, ListsTheFourteenCards)
{
    TForm3 w;
    w.resize(1200, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.ListBox1->count(), 14);
    EXPECT_EQ(w.ListBox1->Record(0)->Text0, QStringLiteral("Firebird database SQL"));
    EXPECT_EQ(w.ListBox1->Record(7)->Text0, QStringLiteral("Maria DB"));
    EXPECT_EQ(w.ListBox1->Record(13)->Text2, QStringLiteral("CSV"));
    // 52 is also the height that CardHeight gives for an item height of 13 in the geometry test of
    // LogicTest.cpp.
    EXPECT_EQ(w.ListBox1->visualItemRect(w.ListBox1->item(0)).height(), 52);
    EXPECT_TRUE(w.HomeVisible());
    EXPECT_FALSE(w.ToolBar()->isVisible());
    EXPECT_EQ(w.Label9->text(), Tr(QStringLiteral("home.new_project")));
    // A painted card with a help link has its link area; one without keeps it empty.
    w.ListBox1->viewport()->repaint();
    EXPECT_FALSE(w.ListBox1->Record(0)->Bounds.isEmpty());
    EXPECT_TRUE(w.ListBox1->Record(7)->Bounds.isEmpty());
}

TEST(HomePage, DoubleClickRaisesNewProjectWithKindCode)
{
    TListNewProject list;
    // With cards 52 pixels high, as on the home page, row 7 has its centre at 7 * 52 + 26 = 390,
    // just inside these 400 pixels. A lower list would need scrolling before the first double
    // click.
    list.resize(400, 400);
    for (const TNewProjectCard &c : NewProjectCards())
        list.AddProject(c.ImageIndex, QString::fromUtf8(c.Caption), QString::fromUtf8(c.Path),
                        QString::fromUtf8(c.Framework), {}, {}, {}, -1, true);
    // Becomes row 14, after the 14 real cards, and is the only one added with false as its last
    // argument.
    list.AddProject(20, QStringLiteral("off"), {}, {}, {}, {}, {}, -1, false);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    std::vector<std::pair<int, int>> raised;
    list.OnNewPrg = [&](QObject *, int index, int dest) { raised.push_back({index, dest}); };
    DoubleClickRow(list, 7);
    ASSERT_EQ(raised.size(), 1u);
    // The first number is the card's ImageIndex, not its row: row 7 raises 15.
    EXPECT_EQ(raised[0], std::make_pair(15, -1)); // MariaDB's kind code
    // Row 14 starts far below the visible part. Without the scroll the double click would miss the
    // card, and the count would stay at 1 without testing the disabled state.
    list.scrollToItem(list.item(14));
    DoubleClickRow(list, 14); // disabled card
    EXPECT_EQ(raised.size(), 1u);
}

TEST(HomePage, ChoosingAKindOpensTheWizardAndTheWorkArea)
{
    TForm3 w;
    w.resize(1200, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    std::vector<std::pair<int, int>> wizard;
    // The hook stands in for the wizard, so no dialog opens and the page and entry asked for can
    // be compared.
    w.Hooks.ShowNewConnectionWizardOnPage = [&](int page, int entry) { wizard.push_back({page, entry}); };
    DoubleClickRow(*w.ListBox1, 7);
    ASSERT_EQ(wizard.size(), 1u);
    // Row 7 carries kind 15, which WizardTargetForKind maps to page 0, entry 2.
    EXPECT_EQ(wizard[0], std::make_pair(0, 2));
    EXPECT_FALSE(w.HomeVisible());
    EXPECT_FALSE(w.ToolBar()->isVisible());

    // A second window is needed because the first has already left its home page. This way out
    // shows the tool bar, while choosing a card above left it hidden.
    TForm3 w2;
    w2.show();
    w2.Label9Click();
    EXPECT_FALSE(w2.HomeVisible());
    EXPECT_TRUE(w2.ToolBar()->isVisible());
}

TEST(RecentListWidget, DeleteKeyAndContextMenu)
{
    TListRecent list;
    list.resize(300, 300);
    list.EnablePreferiti = true;
    int deletes = 0, favourites = 0;
    list.OnDeleteItem = [&](QObject *) { ++deletes; };
    list.OnAddPreferiti = [&](QObject *) { ++favourites; };
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    // Empty list: nothing reacts.
    QTest::keyClick(&list, Qt::Key_Delete);
    // QTest's widget clicks deliver mouse events only, so the context menu event is built and sent
    // by hand.
    QContextMenuEvent none(QContextMenuEvent::Mouse, QPoint(5, 5), list.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(list.viewport(), &none);
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(list.PopupMenu(), nullptr);

    // Each item goes in at the top, so adding c, b, a leaves the rows reading a, b, c.
    for (const char *p : {"/c.mfdproj", "/b.mfdproj", "/a.mfdproj"})
        list.AddItemAtTop(QString::fromLatin1(p), QStringLiteral("s"), {}, {}, {}, true);
    EXPECT_EQ(list.Record(0)->Text0, QStringLiteral("/a.mfdproj"));
    EXPECT_EQ(list.Record(2)->Text0, QStringLiteral("/c.mfdproj"));
    EXPECT_EQ(list.Record(2)->ImageIndex, 2);

    list.setCurrentRow(1);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(deletes, 1);

    // The right button keeps the selection and opens the menu.
    const QPoint at = list.visualItemRect(list.item(2)).center();
    // The click falls on row 2 while row 1 is current, so a selection that followed the mouse
    // would show up in the next check.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(list.currentRow(), 1);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &ev);
    ASSERT_NE(list.PopupMenu(), nullptr);
    const QList<QAction *> actions = list.PopupMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), Tr(QStringLiteral("home.delete_from_list")));
    EXPECT_EQ(actions[1]->text(), Tr(QStringLiteral("home.add_to_favorites")));
    // trigger() runs the action without a choice in the menu, so the menu stays open until it is
    // hidden below. The delete count reaches 2 because the Delete key has already counted once.
    actions[1]->trigger();
    actions[0]->trigger();
    EXPECT_EQ(favourites, 1);
    EXPECT_EQ(deletes, 2);
    list.PopupMenu()->hide();

    // A missing file reads as empty unless missing ones are asked for, and does not open.
    list.AddItemAtTop(QStringLiteral("/gone.mfdproj"), QStringLiteral("t1"), {}, {}, {}, false);
    list.setCurrentRow(0);
    EXPECT_EQ(list.GetSelectedPath(false), QString());
    EXPECT_EQ(list.GetSelectedPath(true), QStringLiteral("/gone.mfdproj"));
    EXPECT_EQ(list.GetSelectedText1(), QString());
    QString opened;
    list.OpenFile = [&](QObject *, const QString &p) { opened = p; };
    list.OpenSelected();
    EXPECT_TRUE(opened.isEmpty());
    list.setCurrentRow(1);
    DoubleClickRow(list, 1);
    EXPECT_EQ(opened, QStringLiteral("/a.mfdproj"));

    // An index out of range removes nothing and still puts the item on top.
    const int before = list.count();
    // All arguments after the path are empty, yet the new top item comes out with Flag set.
    list.MoveItemToTop(99, QStringLiteral("/new.mfdproj"), {}, {}, {}, {});
    EXPECT_EQ(list.count(), before + 1);
    EXPECT_TRUE(list.Record(0)->Flag);
}

TEST(HomePage, PressOnAHelpLinkOpensIt)
{
    TListNewProject list;
    list.resize(500, 300);
    list.AddProject(4, QStringLiteral("on"), QStringLiteral("p"), {}, {}, {}, QStringLiteral("https://a.example"), -1, true);
    list.AddProject(5, QStringLiteral("off"), QStringLiteral("p"), {}, {}, {}, QStringLiteral("https://b.example"), -1, false);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Painting fills in Bounds, and repaint() paints before it returns, so the link areas can be
    // read right after it.
    list.viewport()->repaint();
    QStringList opened;
    list.OpenLink = [&](const QString &l) { opened << l; };
    const QRect on = list.Record(0)->Bounds;
    const QRect off = list.Record(1)->Bounds;
    ASSERT_FALSE(on.isEmpty());
    // The disabled card has a link area too, so a click there is refused because of its state and
    // not because it hit nothing.
    ASSERT_FALSE(off.isEmpty());
    // Of the three clicks, only this one falls inside the link area of an enabled card, so it
    // accounts for the single address expected, although it uses the right button.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, on.center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, off.center()); // disabled card
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(on.right() + 40, on.center().y()));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://a.example")});
}
