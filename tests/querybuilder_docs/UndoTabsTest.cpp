/*
 * Drives the query builder's undo history and its query tabs directly on a TOstrivel and checks
 * which diagram is on show after each step. Edits go through a helper that takes a snapshot and
 * then adds a table node, so the list of node names tells which state came back. The undo tests
 * walk through the undo and redo stacks; the tab tests add, switch, close and regroup tabs and
 * check that diagram and history follow their own tab. The dialog hook and the language manager
 * are shared by the whole process, so a test that sets the hook also clears it.
 */
#include "DocsFakes.h"
#include "DocsTestModel.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Adds one table node the way an editing step does: snapshot first, then the change.
void Edit(TOstrivel &b, const QString &name, const QString &caption = QString())
{
    // The snapshot has to hold the diagram without the new node. Taken after the push_back it
    // would equal the current state, and one undo would appear to do nothing.
    b.PushUndo(caption);
    auto n = std::make_unique<TQBTable>();
    n->Id = b.TakeId();
    n->Name = name;
    b.Model.Nodes.push_back(std::move(n));
}

// Keeps the order of Model.Nodes, so comparing the result checks the order of the nodes as well as
// their names.
QStringList Names(const TOstrivel &b)
{
    QStringList out;
    for (const auto &n : b.Model.Nodes)
        out << n->Name;
    return out;
}

// Answers every message box and records its text.
struct TMessageLog {
    QStringList Texts;
    TMessageLog()
    {
        // The hook captures this, so the log must stay where it is and live as long as message
        // boxes may be asked.
        SetDialogHook([this](const TDialogRequest &r) {
            Texts << r.Text;
            return TDialogAnswer{QMessageBox::Ok, {}};
        });
    }
    // Without this a later message box would call into a destroyed log.
    ~TMessageLog() { SetDialogHook(nullptr); }
};

} // namespace

TEST(Undo, StacksAreCappedAtThirtyAndMoveBetweenSides)
{
    TOstrivel b;
    // Each edit stores the state before it: the first snapshot is the empty diagram, the second
    // holds T1, the 31st holds T1 to T30. With a cap of 30 the 31st push drops the empty one.
    for (int i = 1; i <= 31; ++i)
        Edit(b, QStringLiteral("T%1").arg(i));
    EXPECT_EQ(b.UndoStates.size(), 30);
    EXPECT_EQ(b.UndoCaptions.size(), 30);
    int undos = 0;
    while (b.CanUndo()) {
        b.Undo();
        ++undos;
        // An undo moves one entry to the redo side, so both sides together never exceed the cap,
        // whatever the split between them.
        EXPECT_LE(b.UndoStates.size() + b.RedoStates.size(), 30);
    }
    EXPECT_EQ(undos, 30);
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("T1")});  // the oldest snapshot was dropped
    // The whole state is compared as text, so an undo on an empty stack is shown to change
    // nothing, not just to keep the node names.
    const QString before = b.GetStateJSON();
    b.Undo();  // the 31st does nothing
    EXPECT_EQ(b.GetStateJSON(), before);
    while (b.CanRedo())
        b.Redo();
    EXPECT_EQ(Names(b).size(), 31);
    EXPECT_EQ(b.UndoStates.size(), 30);
    EXPECT_EQ(b.UndoStates.size(), b.UndoCaptions.size());
}

TEST(Undo, CaptionsTravelAndNewEditsDropRedo)
{
    TOstrivel b;
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    b.SetLanguage(0);
    Edit(b, QStringLiteral("A"), QStringLiteral("Add A"));
    // No caption is given here, so the stack receives the language's default word, "Change", and
    // not an empty string.
    Edit(b, QStringLiteral("B"));
    EXPECT_EQ(b.UndoCaptions, (QStringList{QStringLiteral("Add A"), QStringLiteral("Change")}));
    b.Undo();
    // The caption moves with its state: undoing the edit that added B puts that edit's caption on
    // the redo side, while "Add A" stays on the undo side.
    EXPECT_EQ(b.RedoCaptions, QStringList{QStringLiteral("Change")});
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("A")});
    b.Redo();
    EXPECT_EQ(Names(b), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    b.Undo();
    // The undone step that added B is still on the redo stack here. A new edit starts another line
    // of history, and a redo kept from the old one would overwrite C.
    Edit(b, QStringLiteral("C"));
    EXPECT_FALSE(b.CanRedo());

    // A stack without captions falls back to the language's word.
    b.UndoCaptions.clear();
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("it"));
    b.SetLanguage(1);
    b.Undo();
    EXPECT_EQ(b.RedoCaptions, QStringList{QStringLiteral("Annulla")});
}

TEST(Undo, SelectionIsNotPartOfTheSnapshot)
{
    TOstrivel b;
    Edit(b, QStringLiteral("A"));
    // Both forms of the selection are set, the builder's pointer and the node's own flag, before
    // the second snapshot is taken. If the snapshot stored either, the undo below would bring it
    // back.
    b.SelectedNode = b.Model.Nodes[0].get();
    b.Model.Nodes[0]->Selected = true;
    Edit(b, QStringLiteral("B"));
    b.Undo();
    EXPECT_EQ(b.SelectedNode, nullptr);
    EXPECT_FALSE(b.Model.Nodes[0]->Selected);
}

TEST(UndoPerTab, SnapshotsStayWithTheTabTheyWereTakenIn)
{
    TOstrivel b;
    const int a = b.AddQueryTab(QStringLiteral("A"), 1, QStringLiteral("g"), 0);
    // Adding a tab is not an undoable step, so a new tab starts with no history.
    EXPECT_FALSE(b.CanUndo());
    Edit(b, QStringLiteral("A1"));
    Edit(b, QStringLiteral("A2"));
    const int t2 = b.AddQueryTab(QStringLiteral("B"), 1, QStringLiteral("g"), 0);
    // Tab A has two snapshots at this point, and they must not show through in the new tab.
    EXPECT_FALSE(b.CanUndo());
    Edit(b, QStringLiteral("B1"));

    b.SwitchToQueryTab(a);
    EXPECT_EQ(Names(b), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    ASSERT_TRUE(b.CanUndo());
    EXPECT_EQ(b.UndoStates.size(), 2);
    b.Undo();
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("A1")});

    b.SwitchToQueryTab(t2);
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("B1")});
    EXPECT_EQ(b.UndoStates.size(), 1);
    b.Undo();
    b.Undo();  // nothing more: tab A's snapshots are not reachable from here
    EXPECT_TRUE(Names(b).isEmpty());

    b.SwitchToQueryTab(a);
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("A1")});
    // The redo side is kept per tab too: A2 was undone before the switch to the other tab and can
    // still be redone after coming back.
    EXPECT_TRUE(b.CanRedo());
    b.Redo();
    EXPECT_EQ(Names(b), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
}

TEST(UndoPerTab, ClosingATabDropsItsSnapshots)
{
    TOstrivel b;
    const int a = b.AddQueryTab(QString(), -1, QString(), 0);
    Edit(b, QStringLiteral("A1"));
    const int c = b.AddQueryTab(QString(), -1, QString(), 0);
    Edit(b, QStringLiteral("C1"));
    QStringList asked;
    // The tab about to be closed has a table in its diagram, so closing it asks first. The hook
    // answers Yes and keeps the text for the check below.
    SetDialogHook([&](const TDialogRequest &r) {
        asked << r.Text;
        return TDialogAnswer{QMessageBox::Yes, {}};
    });
    b.CloseQueryTab(c);  // the closed tab was active: A becomes active
    // The hook refers to a local list, so it must be gone before the test returns.
    SetDialogHook(nullptr);
    EXPECT_EQ(asked, QStringList{Fmt(Tr(QStringLiteral("qb.tab_diagram_close")), QStringLiteral("Query 2"), 1)});
    EXPECT_EQ(b.GetActiveQueryTabId(), a);
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(b.UndoStates.size(), 1);
    b.Undo();
    EXPECT_TRUE(Names(b).isEmpty());
    // The history is also looked up by the closed tab's id, to show that nothing stays parked for
    // a tab that no longer exists.
    EXPECT_TRUE(b.Documents->ParkedHistory(c).UndoStates.isEmpty());
}

TEST(QueryTabs, IdsNamesAndColours)
{
    TOstrivel b;
    EXPECT_EQ(b.AddQueryTab(QString(), -1, QString(), 0), 1);
    EXPECT_EQ(b.GetQueryTabName(1), "Query 1");
    EXPECT_EQ(b.AddQueryTab(QString(), -1, QString(), 0), 2);
    // Ids are not handed out again: with tab 2 closed, the next tab gets 3. An old id can
    // therefore not come to mean another tab.
    b.CloseQueryTab(2);
    EXPECT_EQ(b.AddQueryTab(QString(), -1, QString(), 0), 3);
    EXPECT_EQ(b.GetQueryTabName(3), "Query 3");
    // Clearing resets the active tab to -1 but not the id counter. The default name follows the id
    // and not the number of tabs, so the single tab added next is "Query 4".
    b.ClearQueryTabs();
    EXPECT_EQ(b.GetActiveQueryTabId(), -1);
    EXPECT_EQ(b.AddQueryTab(QString(), -1, QString(), 0), 4);
    EXPECT_EQ(b.GetQueryTabName(4), "Query 4");
    EXPECT_EQ(b.GetQueryTabName(99), "");

    // A colour of 0 asks for one chosen by the group, including group -1. Any other colour is
    // kept: group 3 with 0x123456 stays 0x123456.
    struct Case {
        int group;
        int color;
        int expected;
    } cases[] = {{5, 0, 0xE05050}, {9, 0, 0x3080E0}, {-1, 0, 0xFCB045}, {0, 0, 0xE07030}, {3, 0x123456, 0x123456}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.group << " color " << c.color);
        const int id = b.AddQueryTab(QStringLiteral("x"), c.group, QString(), c.color);
        EXPECT_EQ(b.GetQueryTabs().back().Id, id);
        EXPECT_EQ(b.GetQueryTabs().back().Color, c.expected) << c.group;
    }
}

TEST(QueryTabs, ActiveGroupFollowsGroupedTabsOnly)
{
    TOstrivel b;
    EXPECT_EQ(b.ActiveQueryGroup, -1);
    b.AddQueryTab(QString(), 2, QStringLiteral("two"), 0);
    EXPECT_EQ(b.ActiveQueryGroup, 2);
    b.AddQueryTab(QString(), -1, QString(), 0);
    EXPECT_EQ(b.ActiveQueryGroup, 2);
}

TEST(QueryTabs, LastTabOfAGroupCannotBeClosed)
{
    // Declared before the builder, so it is destroyed after it, and the hook is in place for the
    // builder's whole life.
    TMessageLog log;
    TOstrivel b;
    const int only = b.AddQueryTab(QString(), 1, QString(), 0);
    b.AddQueryTab(QString(), 2, QString(), 0);
    b.CloseQueryTab(only);
    // An assertion that stops the test, because the next line reads the first entry.
    ASSERT_EQ(log.Texts.size(), 1);
    EXPECT_EQ(log.Texts[0], Tr(QStringLiteral("msg.cant_remove_tab")));
    EXPECT_EQ(b.GetQueryTabCount(), 2);
    b.CloseQueryTab(12345);  // an unknown id does nothing
    EXPECT_EQ(log.Texts.size(), 1);
}

TEST(QueryTabs, ClosingKeepsThePositionWithinTheGroup)
{
    TOstrivel b;
    const int a = b.AddQueryTab(QStringLiteral("A"), 1, QString(), 0);
    const int t2 = b.AddQueryTab(QStringLiteral("B"), 1, QString(), 0);
    const int c = b.AddQueryTab(QStringLiteral("C"), 1, QString(), 0);
    b.SwitchToQueryTab(t2);
    Edit(b, QStringLiteral("inB"));
    // The tabs are A, B, C with B active at position 1. With A gone the list is B, C, and position
    // 1 is now C.
    b.CloseQueryTab(a);
    EXPECT_EQ(b.GetActiveQueryTabId(), c);  // the position stays at 1
    EXPECT_TRUE(Names(b).isEmpty());

    // B was active with an edit when the close moved the view to C, so its diagram must have been
    // stored on the way.
    b.SwitchToQueryTab(t2);
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("inB")});
    Edit(b, QStringLiteral("inB2"));
    // Now B is active at position 0 and C, behind it, is closed. B stays on show, and its edit
    // made since the last switch must survive.
    b.CloseQueryTab(c);
    EXPECT_EQ(b.GetActiveQueryTabId(), t2);
    EXPECT_EQ(Names(b), (QStringList{QStringLiteral("inB"), QStringLiteral("inB2")}));
}

TEST(QueryTabs, ClosingTheLastTabFallsBackToItsGroup)
{
    TOstrivel b;
    const int g1a = b.AddQueryTab(QString(), 1, QString(), 0);
    b.AddQueryTab(QString(), 2, QString(), 0);
    const int g1b = b.AddQueryTab(QString(), 1, QString(), 0);
    // The closed tab was the last in the list. Its neighbour belongs to group 2, so the active tab
    // becomes the earlier one of group 1 instead.
    b.CloseQueryTab(g1b);
    EXPECT_EQ(b.GetActiveQueryTabId(), g1a);
}

TEST(QueryTabs, GroupSwitchAndRemoval)
{
    TOstrivel b;
    const int g1 = b.AddQueryTab(QStringLiteral("one"), 1, QString(), 0);
    Edit(b, QStringLiteral("G1"));
    b.AddQueryTab(QStringLiteral("two"), 2, QString(), 0);
    const int g3 = b.AddQueryTab(QStringLiteral("three"), 3, QString(), 0);
    Edit(b, QStringLiteral("G3"));

    b.SwitchToQueryGroup(7);  // no tab: only the group changes
    EXPECT_EQ(b.ActiveQueryGroup, 7);
    EXPECT_EQ(b.GetActiveQueryTabId(), g3);
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("G3")});

    b.SwitchToQueryGroup(1);
    EXPECT_EQ(b.GetActiveQueryTabId(), g1);
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("G1")});

    // Removing the active group: the index is clamped onto the group-3 tab and the
    // strip marks the group of that tab, the one on show.
    b.SwitchToQueryTab(b.GetQueryTabs()[1].Id);
    b.SwitchToQueryGroup(2);
    b.RemoveQueryGroup(2);
    EXPECT_EQ(b.GetQueryTabCount(), 2);
    EXPECT_EQ(b.GetActiveQueryTabId(), g3);
    EXPECT_EQ(b.ActiveQueryGroup, 3);
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("G3")});
    EXPECT_EQ(b.UndoStates.size(), 1);  // G3's own snapshot came back with it

    // Removing a group before the tab on show leaves that tab on show.
    b.AddQueryTab(QStringLiteral("four"), 4, QString(), 0);
    b.SwitchToQueryTab(g3);
    // The tabs are those of groups 1, 3 and 4, with group 3 active at position 1. Removing group 1
    // moves it to position 0; a position left at 1 would show group 4.
    b.RemoveQueryGroup(1);
    EXPECT_EQ(b.GetActiveQueryTabId(), g3);
    EXPECT_EQ(b.ActiveQueryGroup, 3);
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("G3")});
}

TEST(QueryTabs, EditorTabsAreMirroredUnderTheGuard)
{
    docstest::TFakeEditor editor;
    TOstrivel b;
    b.SetSQLEditor(&editor);
    const int a = b.AddQueryTab(QStringLiteral("A"), 1, QString(), 0);
    const int t2 = b.AddQueryTab(QStringLiteral("B"), 1, QString(), 0);
    b.SwitchToQueryTab(a);
    b.CloseQueryTab(t2);
    b.SetSuspendEditorTabSync(true);
    b.AddQueryTab(QStringLiteral("C"), 1, QString(), 0);
    // Nothing in the list mentions C: while the sync is suspended, adding a tab makes no call to
    // the editor. That tab is left with the editor id -1 until one is set by hand.
    EXPECT_EQ(editor.Calls, (QStringList{QStringLiteral("add A 1 1"), QStringLiteral("link 100 1"),
                                         QStringLiteral("add B 1 1"), QStringLiteral("link 101 2"),
                                         QStringLiteral("filter 1"), QStringLiteral("activate 100 1"),
                                         QStringLiteral("link 100 1"), QStringLiteral("close 101 1")}));
    EXPECT_FALSE(editor.InBuilderSync);
    EXPECT_EQ(b.GetQueryTabs().back().EditorTabId, -1);
    b.SetQueryTabEditorTab(b.GetQueryTabs().back().Id, 7);
    EXPECT_EQ(b.GetQueryTabs().back().EditorTabId, 7);
    b.SetSQLEditor(nullptr);
}

TEST(QueryTabs, SwitchingStoresTheDiagramAndRenames)
{
    TOstrivel b;
    const int a = b.AddQueryTab(QString(), -1, QString(), 0);
    Edit(b, QStringLiteral("X"));
    // The pan offset is stored with the diagram, so it has to come back with the tab's nodes.
    b.PanX = 77;
    const int t2 = b.AddQueryTab(QString(), -1, QString(), 0);
    EXPECT_TRUE(Names(b).isEmpty());
    b.SwitchToQueryTab(a);
    EXPECT_EQ(Names(b), QStringList{QStringLiteral("X")});
    EXPECT_EQ(b.PanX, 77);
    b.RenameQueryTab(t2, QStringLiteral("Renamed"));
    EXPECT_EQ(b.GetQueryTabName(t2), "Renamed");
    b.SwitchToQueryTab(999);  // unknown: still stores, nothing else
    EXPECT_EQ(b.GetActiveQueryTabId(), a);
}
