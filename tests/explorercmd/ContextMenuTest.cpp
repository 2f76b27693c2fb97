// The explorer's context menu: the entry table per node kind, connection state
// and dialect, and the menu a real right click builds on a SQLite explorer.
#include "../explorer/ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/tree/ExplorerMenu.h"
#include "i18n/LanguageManager.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Turns a brace list of Latin-1 literals into the vector that the result of ContextMenuKeys is
// compared with. Order and repeats are kept, so {"a", "-", "-"} gives three entries and a
// comparison checks the position of each entry as well as its presence.
std::vector<QString> Keys(std::initializer_list<const char *> keys)
{
    std::vector<QString> out;
    for (const char *k : keys)
        out.push_back(QString::fromLatin1(k));
    return out;
}

TEST(ContextMenuTable, EntriesFollowKindConnectionAndDialect)
{
    // Expected reads from the top of the menu down, with "-" for a separator. Kind, Connected and
    // D are the complete input of ContextMenuKeys, so a row needs no tree and no database.
    struct Case { int Kind; bool Connected; TSQLDialect D; std::vector<QString> Expected; };
    // Several rows differ in one input to pin what it decides: kind 6 on PostgreSQL and on SQLite
    // differ only by pop.add_fk, and kind 10 loses pop.rebuild_index on InterBase. The closed kind
    // 6 row expects two separators in a row, so the raw list is compared before any tidying.
    const std::vector<Case> cases = {
        {0, false, sdStandard, Keys({"tree.conn.new", "-", "sc.menu_compare", "dc.menu_compare", "-", "tree.conn.refresh"})},
        {1, false, sdStandard, Keys({"tree.conn.connect", "-", "ssh.menu_configure", "-", "tree.conn.new", "-", "pop.open_file_location", "pop.delete_file"})},
        {1, true, sdFirebird, Keys({"tree.conn.connect", "tree.conn.disconnect", "-", "ssh.menu_configure", "ai.menu_assist", "-", "tree.conn.new", "-",
                                    "pop.open_file_location", "pop.delete_file"})},
        {2, false, sdPostgreSQL, Keys({"tree.conn.refresh", "-", "ssh.menu_configure", "-", "sc.menu_compare", "-", "tree.dbroot.backup",
                                       "tree.dbroot.restore", "-", "tree.dbroot.export_team", "tree.dbroot.import_team"})},
        {6, false, sdPostgreSQL, Keys({"pop.open_builder", "-", "-"})},
        {6, true, sdPostgreSQL, Keys({"pop.open_builder", "pop.select_top", "-", "pop.create_index", "pop.create_trigger", "pop.add_fk", "-",
                                      "pop.alter_table", "pop.drop_table", "-", "pop.edit_data", "pop.import_data", "pop.find_usage", "pop.show_deps"})},
        {6, true, sdSQLite, Keys({"pop.open_builder", "pop.select_top", "-", "pop.create_index", "pop.create_trigger", "-", "pop.alter_table",
                                  "pop.drop_table", "-", "pop.edit_data", "pop.import_data", "pop.find_usage", "pop.show_deps"})},
        {16, false, sdMySQL, Keys({"pop.open_builder"})},
        {16, true, sdMySQL, Keys({"pop.open_builder", "pop.drop_view", "pop.find_usage", "-", "pop.show_deps"})},
        {10, true, sdFirebird, Keys({"pop.rebuild_index", "pop.drop_index"})},
        {10, true, sdSQLServer, Keys({"pop.rebuild_index", "pop.drop_index"})},
        {10, true, sdInterBase, Keys({"pop.drop_index"})},
        {12, true, sdMySQL, Keys({"pop.enable_trigger", "pop.disable_trigger", "-", "pop.drop_trigger"})},
        {14, true, sdPostgreSQL, Keys({"pop.drop_constraint"})},
        {17, true, sdMySQL, Keys({"tree.conn.refresh"})},
        {17, true, sdFirebird, Keys({"pop.create_seq", "tree.conn.refresh"})},
        {18, true, sdPostgreSQL, Keys({"pop.reset_seq", "pop.drop_seq"})},
        {19, true, sdSQLite, Keys({"tree.conn.refresh"})},
        {19, true, sdMySQL, Keys({"pop.create_proc", "pop.create_proc_body", "tree.conn.refresh"})},
        {20, true, sdPostgreSQL, Keys({"pop.exec_proc", "pop.drop_proc", "-", "pop.show_deps"})},
        {15, true, sdStandard, Keys({"tree.conn.refresh"})},
        {3, true, sdFirebird, Keys({"tree.conn.refresh"})},
        {8, false, sdFirebird, Keys({"tree.conn.refresh"})},
        {99, true, sdFirebird, Keys({"tree.conn.refresh"})},
    };
    for (const Case &c : cases) {
        // The comparison does not stop the loop, so one run reports each failing row; the trace
        // tells which row it was.
        SCOPED_TRACE(::testing::Message() << "kind " << c.Kind << " connected " << c.Connected << " dialect " << c.D);
        EXPECT_EQ(ContextMenuKeys(c.Kind, c.Connected, c.D), c.Expected);
    }
    // Object nodes and folders while the connection is closed.
    for (int kind : {10, 12, 14, 18, 20})
        EXPECT_TRUE(ContextMenuKeys(kind, false, sdFirebird).empty()) << kind;
    // These kinds keep the refresh entry where those of the loop above give an empty list, so a
    // closed connection does not by itself empty a menu.
    for (int kind : {5, 9, 11, 13, 15, 17, 19})
        EXPECT_EQ(ContextMenuKeys(kind, false, sdFirebird), Keys({"tree.conn.refresh"})) << kind;
}

// A real tree widget wired to an editor and a query builder that record what they are asked.
// GoogleTest makes a new fixture for each test, so slot numbers start again from 0 in each.
struct MenuFixture : ::testing::Test {
    TPalvenor Tree;
    TRecordingEditor Editor;
    TRecordingBuilder Builder;
    void SetUp() override
    {
        // The tests compare captions, so the language has to be fixed before any menu is built.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        Tree.Editor = &Editor;
        Tree.QueryBuilder = &Builder;
        // Clicks go to real pixel positions, so the widget needs a size and must be shown. The
        // height also leaves free space under the last node, which the empty-space click relies
        // on.
        Tree.resize(400, 600);
        Tree.RebuildTree();
        Tree.show();
    }
    QTreeWidgetItem *Open(const QString &name, const QString &db)
    {
        // Each caller passes its own file name, so two connections in one test do not share a
        // database. The node can be looked up only after AddConnection has put it in the tree.
        Tree.AddConnection(OpenSqlite(CreateSqliteFixture(ScratchDir() + QLatin1Char('/') + db)), &Editor, name, &Builder);
        return ConnectionNode(Tree, name);
    }
    QTreeWidgetItem *TableNode(QTreeWidgetItem *conn, const QString &table)
    {
        // Both levels are expanded on the way down, because an unexpanded node holds only a
        // placeholder child and the table would not be found under it.
        QTreeWidgetItem *tables = Expand(Tree, Child(Expand(Tree, conn), QStringLiteral("Tables")));
        return Child(tables, table);
    }
    void RightClick(QTreeWidgetItem *node)
    {
        // Scrolling comes first so that the node's rectangle lies inside the viewport. The click
        // is sent to the viewport because visualItemRect answers in its coordinates.
        Tree.scrollToItem(node);
        QTest::mouseClick(Tree.viewport(), Qt::RightButton, {}, Tree.visualItemRect(node).center());
    }
    // Caption and enabled state of every item, "-" for separators.
    QStringList Shown() const
    {
        QStringList out;
        for (QAction *a : Tree.ContextMenu()->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
        return out;
    }
};

TEST_F(MenuFixture, RightClickActivatesTheNodesConnectionAndBuildsItsMenu)
{
    QTreeWidgetItem *first = Open(QStringLiteral("One"), QStringLiteral("menu1.db"));
    QTreeWidgetItem *table = TableNode(first, QStringLiteral("ORDERS"));
    Open(QStringLiteral("Two"), QStringLiteral("menu2.db"));
    // The second connection must be the active one first; otherwise the later check for slot 0
    // would pass without the click having done anything.
    ASSERT_EQ(Tree.ActiveSlotIndex, 1);
    // The node is fetched again after the second connection was added, so the test does not depend
    // on the earlier pointer still being valid.
    table = TableNode(ConnectionNode(Tree, QStringLiteral("One")), QStringLiteral("ORDERS"));
    ASSERT_NE(table, nullptr);
    RightClick(table);
    EXPECT_EQ(Tree.ContextNode, table);
    EXPECT_EQ(Tree.ActiveSlotIndex, 0) << "the right click makes the table's connection the active one";
    // These are the captions of the connected SQLite row for kind 6 in the table test: there is no
    // foreign key entry, and no entry is off.
    EXPECT_EQ(Shown(), (QStringList{"Open in Query Builder", "Select TOP 200\u2026", "-", "Create Index\u2026", "Create Trigger\u2026", "-",
                                    "Alter Table\u2026", "Drop Table\u2026", "-", "Edit Data\u2026", "Import Data\u2026",
                                    "Find Usage\u2026", "Show Dependencies\u2026"}));

    // A component that comes later registers its entry and the entry works from then on.
    QString ran;
    // The handler holds a reference to the local string, so it may run only while this test's
    // scope lasts. The menu is built again by the next click, after the registration.
    Tree.RegisterMenuHandler(QStringLiteral("pop.alter_table"), [&](const QString &key) { ran = key; });
    RightClick(table);
    // The entry is found by the key in its data, not by its caption, so the search does not depend
    // on the language.
    for (QAction *a : Tree.ContextMenu()->actions())
        if (a->data().toString() == QLatin1String("pop.alter_table")) {
            EXPECT_TRUE(a->isEnabled());
            a->trigger();
        }
    EXPECT_EQ(ran, QStringLiteral("pop.alter_table"));

    // Select top hands its statement to the DDL runner, which opens it in a "DDL" tab of the group.
    Editor.Tabs.clear();
    // The entry works on the context node left by the last right click. The tabs were cleared just
    // before, so the single tab counted next comes from this call.
    EXPECT_TRUE(Tree.RunMenuEntry(QStringLiteral("pop.select_top")));
    ASSERT_EQ(Editor.Tabs.size(), 1u);
    EXPECT_EQ(Editor.Tabs[0].Name, QStringLiteral("DDL"));
    EXPECT_EQ(Editor.Tabs[0].Sql, QStringLiteral("SELECT * FROM \"ORDERS\" LIMIT 200;"));
    EXPECT_EQ(Editor.Tabs[0].Group, Tree.Slots[0].GroupId);
}

TEST_F(MenuFixture, RootEmptySpaceAndPlaceholdersLeaveTheMenuAsItWas)
{
    Open(QStringLiteral("One"), QStringLiteral("menu3.db"));
    QTreeWidgetItem *root = Tree.topLevelItem(0);
    RightClick(root);
    EXPECT_EQ(Shown(), (QStringList{"New Connection\u2026", "-", "Schema Compare\u2026 (off)", "Data Compare\u2026 (off)", "-", "Refresh"}));
    EXPECT_EQ(Tree.ActiveSlotIndex, 0) << "the root leaves the active slot alone";
    const QStringList before = Shown();
    // The point lies 5 pixels in from the left and bottom edges, below the few nodes in the tree,
    // so it hits no item. Menu and context node must both stay those of the root.
    QTest::mouseClick(Tree.viewport(), Qt::RightButton, {}, QPoint(5, Tree.viewport()->height() - 5));
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Tree.ContextNode, root);
    // The placeholder child of an unexpanded node carries no record: its menu is empty.
    QTreeWidgetItem *conn = ConnectionNode(Tree, QStringLiteral("One"));
    // The connection was never expanded in this test, so its first child is still the placeholder.
    // Unlike the click on empty space, building for it clears the entries that were there.
    Tree.BuildContextMenu(conn->child(0));
    EXPECT_TRUE(Tree.ContextMenu()->actions().isEmpty());
}

} // namespace
