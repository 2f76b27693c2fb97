// The main window's editor, builder and explorer linked through the adapters:
// a connection slot pairs tabs on both sides, the builder's SQL lands in the
// linked editor tab, and a double-clicked table reaches the builder canvas.
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The caller receives the connection and must delete it or hand it on. If opening fails the test
// is marked as failed, but the object is still returned, so the result is not null.
TDBConnection *OpenSqlite(const QString &path)
{
    auto *conn = new TDBConnection;
    conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
    QString error;
    EXPECT_TRUE(conn->Open(&error)) << error.toStdString();
    return conn;
}

// Creates a database file with two tables, where ORDERS.CUSTOMER_ID refers to CUSTOMERS.ID. The
// canvas test relies on that reference for its join. An old file of the same name is removed
// first, as CREATE TABLE would fail on tables left by an earlier run. The connection ends with the
// function, before the test opens the file again through Open.
QString CreateShop(const QString &name)
{
    const QString path = qvtest::ScratchDir() + QLatin1Char('/') + name;
    QFile::remove(path);
    std::unique_ptr<TDBConnection> conn(OpenSqlite(path));
    for (const char *sql : {"CREATE TABLE CUSTOMERS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50))",
                            "CREATE TABLE ORDERS (ID INTEGER NOT NULL PRIMARY KEY, "
                            "CUSTOMER_ID INTEGER REFERENCES CUSTOMERS(ID), TOTAL NUMERIC(15,2))"}) {
        // One query object per statement, gone at the end of each turn and so before the
        // connection is closed.
        QSqlQuery q(conn->Database());
        EXPECT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
    }
    return path;
}

// Finds the first child whose caption begins with prefix, so text behind the name does not matter.
// A null node gives null, which lets the calls be nested without a check at each level.
QTreeWidgetItem *Child(QTreeWidgetItem *node, const QString &prefix)
{
    for (int i = 0; node && i < node->childCount(); ++i)
        if (node->child(i)->text(0).startsWith(prefix))
            return node->child(i);
    return nullptr;
}

// Expands the node and returns it, so that Child looks at the children only after the expansion. A
// null node fails the test but is passed on without a crash.
QTreeWidgetItem *Expanded(QTreeWidgetItem *node)
{
    EXPECT_NE(node, nullptr);
    if (node)
        node->setExpanded(true);
    return node;
}

// Looks at the node's record and not its caption, as only the record tells a connection from other
// top-level nodes. Nodes without a record are skipped.
QTreeWidgetItem *SlotNode(TPalvenor &tree, const QString &slotName)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const TExplorerNodeData *rec = TPalvenor::NodeData(tree.topLevelItem(i));
        if (rec && rec->Kind == TExplorerNodeKind::nkConnection && rec->Name == slotName)
            return tree.topLevelItem(i);
    }
    return nullptr;
}

// Gives null when no query tab has this id. The tests use the result at once and do not keep it.
const TQBTab *QueryTab(TOstrivel &b, int id)
{
    for (const TQBTab &t : b.GetQueryTabs())
        if (t.Id == id)
            return &t;
    return nullptr;
}

// A real main window with each dialog answered by No and its text kept, so a test can demand that
// none came up. W owns the window. E, B and X only point into it and are valid until TearDown
// resets W.
struct WiringFixture : ::testing::Test {
    QStringList Messages;
    std::unique_ptr<TForm3> W;
    TSQLEditor *E = nullptr;
    TOstrivel *B = nullptr;
    TPalvenor *X = nullptr;

    void SetUp() override
    {
        // Installed before the window is built, so a dialog raised during construction is caught
        // as well.
        SetDialogHook([this](const TDialogRequest &r) {
            Messages << r.Text;
            return TDialogAnswer{QMessageBox::No, {}};
        });
        W = std::make_unique<TForm3>();
        W->resize(1400, 900);
        W->show(); // the show handler links the three components
        ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
        E = W->SQLEditor1;
        B = W->QueryBuilder;
        X = W->Palvenor1;
        ASSERT_TRUE(E && B && X);
    }
    void TearDown() override
    {
        W.reset(); // closes the open slots through the links
        // Removed only after the window is gone, since closing it may still raise a dialog. The
        // hook must not outlive the fixture, whose address it holds.
        SetDialogHook(nullptr);
    }
    // Opens the file as a new slot and returns its index in X->Slots. The editor and builder links
    // passed here are set by the window's show handler, so this works only after SetUp.
    int Open(const QString &name, const QString &path)
    {
        return X->AddConnection(OpenSqlite(path), X->Editor, name, X->QueryBuilder);
    }
};

} // namespace

TEST_F(WiringFixture, ShowLinksEditorBuilderAndExplorer)
{
    EXPECT_EQ(E->parentWidget(), W->EditorArea());
    EXPECT_TRUE(E->IsMainEditor());
    ASSERT_NE(X->Editor, nullptr);
    ASSERT_NE(X->QueryBuilder, nullptr);
    ASSERT_NE(E->QueryBuilder, nullptr);
    // The editor's QueryBuilder is a link object and not the builder itself, so it is checked by
    // following it back to the editor.
    EXPECT_EQ(E->QueryBuilder->SQLEditor(), E);
    EXPECT_NE(B->EditorLink(), nullptr);
    EXPECT_EQ(E->TreeExplorer.data(), X);
    EXPECT_EQ(B->TreeExplorer, X);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(WiringFixture, SlotPairsTabsAndDoubleClickPutsTableOnCanvas)
{
    const int i = Open(QStringLiteral("Shop"), CreateShop(QStringLiteral("shop.db")));
    ASSERT_EQ(i, 0);
    // A reference into the slot list, usable here because no slot is added or removed in the rest
    // of the test.
    const TConnectionSlot &slot = X->Slots[0];

    // One editor tab and one builder tab, pointing at each other and at the slot's connection.
    ASSERT_EQ(E->Tabs.size(), 1u);
    ASSERT_EQ(B->GetQueryTabCount(), 1);
    const TEditorTab &tab = E->Tabs[0];
    EXPECT_EQ(tab.Id, slot.EditorTabId);
    EXPECT_EQ(tab.GroupId, slot.GroupId);
    // The pairing is stored on both sides: the editor tab names the builder tab here, and the
    // builder tab names the editor tab on the next line.
    EXPECT_EQ(tab.BuilderTabId, slot.BuilderTabId);
    EXPECT_EQ(QueryTab(*B, slot.BuilderTabId)->EditorTabId, slot.EditorTabId);
    EXPECT_EQ(B->GetActiveQueryTabId(), slot.BuilderTabId);
    EXPECT_EQ(E->ExecConnection.data(), slot.Connection);
    EXPECT_EQ(B->Connection, slot.Connection);
    EXPECT_EQ(X->Editor->TabCountInGroup(slot.GroupId), 1);

    // Opens the tree from the outside in: first the slot, then its tables node. That caption is
    // translated, so it is looked up with Tr and not written out.
    QTreeWidgetItem *tables = Expanded(Child(Expanded(SlotNode(*X, QStringLiteral("Shop"))), Tr(QStringLiteral("tree.tables"))));
    X->DoubleClickNode(Child(tables, QStringLiteral("CUSTOMERS")));
    // CUSTOMERS went first, so ORDERS is node 1 on the canvas below. With both ends of the foreign
    // key present the relation can be drawn.
    X->DoubleClickNode(Child(tables, QStringLiteral("ORDERS")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();

    ASSERT_EQ(B->Nodes().size(), 2u);
    const TQBTable &orders = *B->Nodes()[1];
    EXPECT_EQ(orders.Name, QStringLiteral("ORDERS"));
    ASSERT_EQ(orders.Fields.size(), 3u);
    EXPECT_EQ(orders.Fields[0].Name, QStringLiteral("ID"));
    EXPECT_TRUE(orders.Fields[0].PrimaryKey);
    EXPECT_EQ(orders.Fields[1].Name, QStringLiteral("CUSTOMER_ID"));
    EXPECT_TRUE(orders.Fields[1].ForeignKey);
    EXPECT_EQ(orders.Fields[2].Name, QStringLiteral("TOTAL"));
    ASSERT_EQ(B->Relations().size(), 1u) << "the known foreign key becomes a join";

    // The regenerated statement sits in the slot's editor tab.
    const QString sql = B->GenerateSQL();
    EXPECT_TRUE(sql.contains(QStringLiteral("ORDERS"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("CUSTOMERS"))) << sql.toStdString();
    EXPECT_EQ(E->GetActiveTabId(), slot.EditorTabId);
    // The editor must hold exactly the builder's statement, not just one that names the same
    // tables.
    EXPECT_EQ(E->GetText(), sql);
}

TEST_F(WiringFixture, BuilderSqlFollowsTheLinkedTabAndRespectsFreeMode)
{
    Open(QStringLiteral("A"), CreateShop(QStringLiteral("a.db")));
    // The ids of the first pair are noted now, to be switched back to after the second pair has
    // become active.
    const int firstEditorTab = X->Slots[0].EditorTabId;
    const int firstQueryTab = X->Slots[0].BuilderTabId;
    const int group = X->Slots[0].GroupId;

    // A query tab opened in the builder gets its own editor tab in the same group.
    const int q2 = B->AddQueryTab(QStringLiteral("Second"), group, QString(), 0);
    ASSERT_EQ(E->Tabs.size(), 2u);
    // A reference into the editor's tabs. It stays good because the test adds no further tab after
    // this.
    const TEditorTab &mirror = E->Tabs[1];
    EXPECT_EQ(mirror.BuilderTabId, q2);
    EXPECT_EQ(mirror.GroupId, group);
    EXPECT_EQ(QueryTab(*B, q2)->EditorTabId, mirror.Id);
    // One tab from the slot and one added here. If the editor answered its new tab by asking the
    // builder for another, the count would be 3.
    EXPECT_EQ(B->GetQueryTabCount(), 2) << "the editor did not echo the tab back";

    // Returns the table's index on the canvas, which AddField needs here and again at the end of
    // the test.
    const int t = B->Canvas->AddTable(QStringLiteral("ITEMS"), 10, 10);
    ASSERT_GE(t, 0);
    B->Canvas->AddField(t, QStringLiteral("QTY"), QStringLiteral("INTEGER"), false, false);
    const QString second = B->GenerateSQL();
    EXPECT_TRUE(second.contains(QStringLiteral("ITEMS"))) << second.toStdString();
    EXPECT_EQ(E->GetActiveTabId(), mirror.Id);
    EXPECT_EQ(E->GetText(), second);

    // Switching the builder back brings the first editor tab with the first diagram's SQL.
    B->SwitchToQueryTab(firstQueryTab);
    EXPECT_EQ(E->GetActiveTabId(), firstEditorTab);
    EXPECT_EQ(E->GetText(), B->GenerateSQL());
    // ITEMS was added only to the second diagram, so finding it here would mean that the text had
    // not followed the switch.
    EXPECT_FALSE(E->GetText().contains(QStringLiteral("ITEMS")));

    // Activating an editor tab switches the builder to its query tab.
    E->ActivateTab(mirror.Id);
    EXPECT_EQ(B->GetActiveQueryTabId(), q2);

    // In free mode the builder leaves the editor's text alone.
    E->ToggleFreeEditMode();
    ASSERT_TRUE(E->FreeEditMode);
    E->SetText(QStringLiteral("SELECT 1"));
    // Changes the diagram while free mode is on. The typed SELECT 1 must survive, although the
    // builder's own statement is now a different one.
    B->Canvas->AddField(t, QStringLiteral("PRICE"), QStringLiteral("NUMERIC"), false, false);
    EXPECT_EQ(E->GetText(), QStringLiteral("SELECT 1"));
}

TEST_F(WiringFixture, EditorTabsMirrorIntoBuilderAndSlotsSwitchBoth)
{
    Open(QStringLiteral("A"), CreateShop(QStringLiteral("a2.db")));
    Open(QStringLiteral("B"), CreateShop(QStringLiteral("b2.db")));
    ASSERT_EQ(X->Slots.size(), 2u);
    // Both references are taken after the second Open, as adding a slot may move the others in
    // memory.
    const TConnectionSlot &a = X->Slots[0];
    const TConnectionSlot &b = X->Slots[1];

    // A new empty editor tab gets a builder query tab linked back to it.
    const int before = B->GetQueryTabCount();
    const int id = E->AddTab(QStringLiteral("Extra"), QString(), b.GroupId);
    ASSERT_EQ(B->GetQueryTabCount(), before + 1);
    const int q = E->FindTab(id)->BuilderTabId;
    ASSERT_GE(q, 0);
    EXPECT_EQ(QueryTab(*B, q)->EditorTabId, id);
    EXPECT_EQ(B->GetActiveQueryTabId(), q);

    // Activating a slot points the editor and the builder at its connection and tabs.
    X->SetActiveSlot(0);
    EXPECT_EQ(E->ExecConnection.data(), a.Connection);
    EXPECT_EQ(B->Connection, a.Connection);
    EXPECT_EQ(E->GroupFilter, a.GroupId);
    EXPECT_EQ(B->ActiveQueryGroup, a.GroupId);
    EXPECT_EQ(E->ActiveTab()->GroupId, a.GroupId);

    // Closing a slot frees its tabs on both sides.
    const int groupA = a.GroupId;
    X->RemoveConnection(X->Slots[0].Connection);
    EXPECT_EQ(X->Editor->TabCountInGroup(groupA), 0);
    // The former slot 1 has moved up to index 0. Its group keeps two tabs: the one opened with the
    // slot and Extra.
    EXPECT_EQ(X->Editor->TabCountInGroup(X->Slots[0].GroupId), 2);
    for (const TQBTab &t : B->GetQueryTabs())
        EXPECT_NE(t.GroupId, groupA);
}
