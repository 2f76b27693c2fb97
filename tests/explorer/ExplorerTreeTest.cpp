// The explorer tree on a real SQLite database: lazy folders, captions, the
// search box and filter, slots with their tab groups, and double-clicks.
#include "ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/connections/ConnectionFiles.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/MemTable.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Runs the explorer tree widget against real SQLite files written into the scratch directory. Each
// test gets a fresh tree wired to a recording editor and a recording builder, opens connections on
// it, and expands nodes, because folders fill only on expansion. The checks then compare captions,
// row texts and node data, the entries in Slots, and what the two recorders received. Err gives
// the translated prefix with which a failed load starts its row.
QString Err() { return Tr(QStringLiteral("msg.error_prefix")); }

// GoogleTest builds a new fixture object for each test, so slots, tabs and filters never carry
// over from one test to the next. Files in the scratch directory are different: tests that need an
// empty folder or a new database remove the old one themselves.
struct TreeFixture : ::testing::Test {
    TPalvenor Tree;
    TRecordingEditor Editor;
    TRecordingBuilder Builder;
    QString Db;
    void SetUp() override
    {
        // The language is fixed before the tree is built, because many expectations are English
        // literals such as "Tables" or "Views (1)", while others go through Tr.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        Db = CreateSqliteFixture(ScratchDir() + QStringLiteral("/tree.db"));
        Tree.Editor = &Editor;
        Tree.QueryBuilder = &Builder;
        Tree.RebuildTree();
    }
    // Adds a connection with both recorders attached and finds its node again by name, so names
    // must differ within a test. The connection is not deleted here: the tree closes it on removal
    // or on its own destruction.
    QTreeWidgetItem *Open(const QString &name, const QString &path)
    {
        Tree.AddConnection(OpenSqlite(path), &Editor, name, &Builder);
        return ConnectionNode(Tree, name);
    }
};

} // namespace

// Walks the whole tree from the connection down to single fields, indexes and triggers, expanding
// each level before reading it. A folder is looked up by its plain caption, and the row count
// joins that caption once the folder has loaded.
TEST_F(TreeFixture, SqliteFoldersCaptionsAndNames)
{
    QTreeWidgetItem *conn = Open(QStringLiteral("Local"), Db);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->text(0), QStringLiteral("DB: Local  [SQLite]"));
    Expand(Tree, conn);
    EXPECT_EQ(ChildTexts(conn), (QStringList{QStringLiteral("Connection Info"), QStringLiteral("Tables"), Tr(QStringLiteral("tree.views"))}));

    QTreeWidgetItem *info = Expand(Tree, Child(conn, QStringLiteral("Connection Info")));
    EXPECT_EQ(ChildTexts(info), (QStringList{QStringLiteral("Driver = SQLite"), QStringLiteral("Connected = Yes"), QStringLiteral("Database = ") + Db}));

    QTreeWidgetItem *tables = Expand(Tree, Child(conn, QStringLiteral("Tables")));
    EXPECT_EQ(tables->text(0), Tr(QStringLiteral("tree.tables")) + QStringLiteral(" (3)"));
    // The expected order agrees with plain character order, in which 'O' (0x4F) comes before 'o'
    // (0x6F): ORDERS stands before order_items.
    EXPECT_EQ(ChildTexts(tables), (QStringList{QStringLiteral("CUSTOMERS"), QStringLiteral("ORDERS"), QStringLiteral("order_items")}));
    EXPECT_EQ(Tree.ActiveTableNames, ChildTexts(tables));

    QTreeWidgetItem *orders = Expand(Tree, Child(tables, QStringLiteral("ORDERS")));
    EXPECT_EQ(ChildTexts(orders), (QStringList{QStringLiteral("Fields"), Tr(QStringLiteral("tree.indexes")), Tr(QStringLiteral("tree.triggers"))}));
    QTreeWidgetItem *fields = Expand(Tree, Child(orders, QStringLiteral("Fields")));
    EXPECT_EQ(fields->text(0), QStringLiteral("Fields (3)"));
    EXPECT_EQ(ChildTexts(fields), (QStringList{QStringLiteral("ID  -  INT NOT NULL"), QStringLiteral("CUSTOMER_ID  -  INTEGER"),
                                               QStringLiteral("TOTAL  -  NUMERIC(15,2)")}));
    // A field row shows name and type together, but its Extra holds the type alone, so code that
    // needs the type does not have to split the caption.
    EXPECT_EQ(TPalvenor::NodeData(fields->child(2))->Extra, QStringLiteral("NUMERIC(15,2)"));
    QTreeWidgetItem *indexes = Expand(Tree, Child(orders, Tr(QStringLiteral("tree.indexes"))));
    EXPECT_EQ(indexes->text(0), QStringLiteral("Indexes (2)"));
    // An index row gives the name, one flag and the columns in index order. ID is declared INT,
    // not INTEGER, so it is no alias of the rowid and SQLite builds the automatic index for the
    // key; that row is flagged PRIMARY KEY instead of UNIQUE.
    EXPECT_EQ(ChildTexts(indexes), (QStringList{QStringLiteral("IX_ORDERS_CUST  [UNIQUE]  (CUSTOMER_ID, TOTAL)"),
                                                QStringLiteral("sqlite_autoindex_ORDERS_1  [PRIMARY KEY]  (ID)")}));
    // For an index, Extra names the table it belongs to, which the caption does not show.
    EXPECT_EQ(TPalvenor::NodeData(indexes->child(0))->Extra, QStringLiteral("ORDERS"));
    QTreeWidgetItem *triggers = Expand(Tree, Child(orders, Tr(QStringLiteral("tree.triggers"))));
    EXPECT_EQ(triggers->text(0), QStringLiteral("Triggers (1)"));
    EXPECT_EQ(ChildTexts(triggers), QStringList{QStringLiteral("TRG_ORDERS_BI")});

    QTreeWidgetItem *views = Expand(Tree, Child(conn, Tr(QStringLiteral("tree.views"))));
    EXPECT_EQ(views->text(0), QStringLiteral("Views (1)"));
    EXPECT_EQ(ChildTexts(views), QStringList{QStringLiteral("V_BIG_ORDERS")});
    EXPECT_EQ(TPalvenor::NodeImage(views->child(0)), 17);

    // Collapsing and expanding again loads nothing twice.
    const int records = Tree.NodeRecordCount();
    // The record count was taken with everything loaded, so a second load that added records for
    // the same rows would raise it.
    fields->setExpanded(false);
    fields->setExpanded(true);
    EXPECT_EQ(Tree.NodeRecordCount(), records);
}

// SQLite does not read a file's header when it opens it, so a file of 4096 'x' bytes can be opened
// and the failure appears only with the first catalogue query. That is why the error belongs to
// the Tables folder and not to the connection.
TEST_F(TreeFixture, FailedCatalogueQueryIsAnErrorRowNotAnEmptyFolder)
{
    const QString bad = ScratchDir() + QStringLiteral("/not_a_db.db");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    // Closing flushes the bytes to disk before SQLite reads the file.
    f.close();
    QTreeWidgetItem *conn = Open(QStringLiteral("Bad"), bad);
    Expand(Tree, conn);
    QTreeWidgetItem *tables = Expand(Tree, Child(conn, QStringLiteral("Tables")));
    ASSERT_EQ(tables->childCount(), 1);
    EXPECT_TRUE(tables->child(0)->text(0).startsWith(Err())) << tables->child(0)->text(0).toStdString();
    // The error row has no node data, so code that handles nodes must accept null from NodeData.
    EXPECT_EQ(TPalvenor::NodeData(tables->child(0)), nullptr);
    EXPECT_EQ(TPalvenor::NodeImage(tables->child(0)), 4);
    // No count is added after a failure: "Tables (0)" or "Tables (1)" would pass the error off as
    // a result.
    EXPECT_EQ(tables->text(0), QStringLiteral("Tables")) << "the caption keeps its text";
}

TEST_F(TreeFixture, ExpansionActivatesTheNodesSlot)
{
    const QString second = CreateSqliteFixture(ScratchDir() + QStringLiteral("/tree2.db"));
    QTreeWidgetItem *a = Open(QStringLiteral("A"), Db);
    QTreeWidgetItem *b = Open(QStringLiteral("B"), second);
    // Starts from A's slot, so that the change to slot 1 below can only come from expanding B.
    Tree.SetActiveSlot(0);
    Expand(Tree, b);
    EXPECT_EQ(Tree.ActiveSlotIndex, 1);
    // The editor's tab filter and the builder's connection must follow the active slot together;
    // otherwise the editor would show one connection's tabs while the builder works on another.
    EXPECT_EQ(Editor.Filter, Tree.Slots[1].GroupId);
    EXPECT_EQ(Builder.Conn, Tree.Slots[1].Connection);
    Expand(Tree, a);
    EXPECT_EQ(Tree.ActiveSlotIndex, 0);
    // The completion data arrives later, so the wait keeps the event loop running. It ends as soon
    // as tables are there; the 30 seconds are only the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Editor.SchemaTables.isEmpty(); }, 30000));
    EXPECT_FALSE(Editor.SchemaTables.isEmpty()) << "the editor gets completion data";
}

// A slot's index shifts when an earlier slot is removed, but its GroupId and connection pointer
// stay. Tabs are tied to the GroupId for that reason. All three connections use the same file, so
// nothing but the slot can tell them apart.
TEST_F(TreeFixture, SlotsKeepStableGroupsWhenOneIsRemoved)
{
    Open(QStringLiteral("A"), Db);
    Open(QStringLiteral("B"), Db);
    Open(QStringLiteral("C"), Db);
    ASSERT_EQ(Editor.Tabs.size(), 3u);
    // Each connection gets one editor tab and one builder tab, and each of the two stores the
    // other's Id. The links are checked in both directions.
    EXPECT_EQ(Editor.Tabs[0].BuilderTab, Builder.Tabs[0].Id);
    EXPECT_EQ(Builder.Tabs[1].EditorTab, Editor.Tabs[1].Id);
    // Read before any removal, because afterwards indexes 1 and 2 no longer mean B and C.
    const int groupB = Tree.Slots[1].GroupId, groupC = Tree.Slots[2].GroupId;
    TDBConnection *c = Tree.Slots[2].Connection;
    // Removing A moves B from index 1 to 0 and C from 2 to 1. B's group must still own exactly one
    // tab under its old number.
    Tree.RemoveConnection(Tree.Slots[0].Connection);
    ASSERT_EQ(Tree.Slots.size(), 2u);
    EXPECT_EQ(Tree.Slots[0].GroupId, groupB);
    EXPECT_EQ(Editor.TabCountInGroup(groupB), 1);
    EXPECT_EQ(Editor.TabCountInGroup(groupC), 1);
    EXPECT_EQ(Builder.Tabs.size(), 2u);
    // Slot 0 is B by now, so this removes B and leaves C as the only slot.
    Tree.RemoveConnection(Tree.Slots[0].Connection);
    EXPECT_EQ(Tree.Slots[0].Connection, c);
    EXPECT_EQ(Editor.TabCountInGroup(groupC), 1) << "removing B frees only B's tabs";
    Tree.CloseAllConnections();
    EXPECT_TRUE(Editor.Tabs.empty());
    EXPECT_EQ(Tree.ActiveSlot(), nullptr);
    // Both arguments may be null when only the count is wanted.
    EXPECT_EQ(Tree.GetConnectedConnections(nullptr, nullptr), 0);
}

// Qt keeps database connections in a global registry under their names, so one the tree failed to
// remove would outlive it. The test uses its own tree in an inner block, since the fixture's tree
// is destroyed only after the test body. Null for editor and builder is accepted.
TEST_F(TreeFixture, DestroyingTheExplorerClosesItsConnections)
{
    QStringList names;
    {
        TPalvenor tree;
        tree.AddConnection(OpenSqlite(Db), nullptr, QStringLiteral("x"), nullptr);
        tree.AddConnection(OpenSqlite(Db), nullptr, QStringLiteral("y"), nullptr);
        // The names are copied out while the slots exist; after the block the connection objects
        // can no longer be asked.
        for (const TConnectionSlot &s : tree.Slots)
            names << s.Connection->QtConnectionName();
        // Shows that the name was registered at all, without which the two checks after the block
        // would prove nothing.
        EXPECT_TRUE(QSqlDatabase::contains(names[0]));
    }
    EXPECT_FALSE(QSqlDatabase::contains(names[0]));
    EXPECT_FALSE(QSqlDatabase::contains(names[1]));
}

TEST_F(TreeFixture, DialectAndColourRules)
{
    // One row for each driver that has a colour and a dialect of its own.
    struct Case {
        const char *Id;
        TColor Color;
        TSQLDialect Dialect;
    } cases[] = {{"MySQL", 0xE05050, sdMySQL}, {"MSSQL", 0x6070CC, sdSQLServer}, {"SQLite", 0x30A060, sdSQLite},
                 {"Ora", 0xCC6030, sdOracle}, {"IB", 0xA030C0, sdInterBase}, {"FB", 0xE07030, sdFirebird}, {"PG", 0x3080E0, sdPostgreSQL}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Id);
        TDBConnection conn;
        // The connection is never opened, so the dialect has to come from the DriverID text alone.
        conn.Params = {QStringLiteral("DriverID=") + QLatin1String(c.Id)};
        // The slot index 3 has no influence here: a known driver decides the colour.
        EXPECT_EQ(TPalvenor::SlotColor(QLatin1String(c.Id), 3), c.Color);
        EXPECT_EQ(TPalvenor::DetectDialect(&conn), c.Dialect);
    }
    // ODBC has no colour of its own, so the slot index picks one: index 0 and index 9 give
    // different colours.
    EXPECT_EQ(TPalvenor::SlotColor(QStringLiteral("ODBC"), 0), 0xE07030u);
    EXPECT_EQ(TPalvenor::SlotColor(QStringLiteral("ODBC"), 9), 0x3080E0u);
    TDBConnection odbc;
    // The name contains ".fdb" but ends in ".bak", so a plain substring search would wrongly
    // report Firebird.
    odbc.Params = {QStringLiteral("DriverID=ODBC"), QStringLiteral("Database=c:/x/shop.fdb.bak")};
    EXPECT_EQ(TPalvenor::DetectDialect(&odbc), sdStandard) << "closed, and the extension is not .fdb";
    EXPECT_EQ(TPalvenor::DetectDialect(nullptr), sdStandard);
}

// Typing only updates the hint; Enter applies the filter and selects the first match; Down and F3
// step through the matches; Escape takes everything back. The matches are pointers to tree items,
// so they must be dropped whenever the folder is rebuilt.
TEST_F(TreeFixture, SearchBoxAndTableFilter)
{
    QTreeWidgetItem *conn = Open(QStringLiteral("Local"), Db);
    Expand(Tree, conn);
    QTreeWidgetItem *tables = Expand(Tree, Child(conn, QStringLiteral("Tables")));
    QLineEdit *box = Tree.SearchBox();
    ASSERT_NE(box, nullptr);
    Tree.show();
    QTest::keyClicks(box, QStringLiteral("ord"));
    // The match ignores case: "ord" finds ORDERS and order_items but not CUSTOMERS, which gives 2.
    EXPECT_EQ(Tree.SearchHint(), QStringLiteral("2 tables match  (Enter to filter)"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(Tree.FilterActive);
    EXPECT_EQ(ChildTexts(tables), (QStringList{QStringLiteral("ORDERS"), QStringLiteral("order_items")}));
    EXPECT_EQ(Tree.SearchHint(), QStringLiteral("ord  (2 match)"));
    EXPECT_EQ(Tree.currentItem(), tables->child(0));
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(Tree.currentItem(), tables->child(1));
    // The second match is also the last, so F3 wraps round to the first.
    QTest::keyClick(box, Qt::Key_F3);
    EXPECT_EQ(Tree.currentItem(), tables->child(0));
    // Rebuilding the folder forgets the matches, so no deleted node is ever selected.
    Tree.RefreshActiveTables();
    EXPECT_TRUE(Tree.FilterMatches.empty());
    // Pressed while the match list is empty: the key has nothing to step to and must leave the
    // tree intact.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(Tree.FilterActive);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(Tree.SearchHint(), QString());
    // The folder is looked up again instead of reusing a pointer held across the rebuilds.
    tables = Child(conn, Tr(QStringLiteral("tree.tables")));
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->childCount(), 3);

    box->setText(QStringLiteral("keep"));
    Tree.setFocus();
    // Ctrl+F pressed in the tree moves to the search box and selects the old text, so that typing
    // replaces it.
    QTest::keyClick(&Tree, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("keep"));
}

// Two connections with different tables are open at once. The filter must query each folder's own
// connection; using the active one for both would put one database's tables under the other.
TEST_F(TreeFixture, FilterRebuildsEachFolderFromItsOwnConnection)
{
    const QString other = ScratchDir() + QStringLiteral("/other.db");
    // A file left from an earlier run already has these tables, and CREATE TABLE would then fail.
    QFile::remove(other);
    {
        // The block closes this connection before the tree opens its own on the same file.
        std::unique_ptr<TDBConnection> c(OpenSqlite(other));
        Exec(*c, {QStringLiteral("CREATE TABLE ORDERS_ARCHIVE (ID INT)"), QStringLiteral("CREATE TABLE PRODUCTS (ID INT)")});
    }
    QTreeWidgetItem *a = Open(QStringLiteral("A"), Db);
    QTreeWidgetItem *b = Open(QStringLiteral("B"), other);
    Expand(Tree, a);
    Expand(Tree, b);
    QTreeWidgetItem *ta = Expand(Tree, Child(a, QStringLiteral("Tables")));
    QTreeWidgetItem *tb = Expand(Tree, Child(b, QStringLiteral("Tables")));
    Tree.FilterTables(QStringLiteral("ORD"));
    EXPECT_EQ(ChildTexts(ta), (QStringList{QStringLiteral("ORDERS"), QStringLiteral("order_items")}));
    EXPECT_EQ(ChildTexts(tb), QStringList{QStringLiteral("ORDERS_ARCHIVE")});
    // FilterMatches spans all connections: two tables from A and one from B.
    EXPECT_EQ(Tree.FilterMatches.size(), 3u);
    Tree.ClearTableFilter();
    EXPECT_EQ(ChildTexts(tb), (QStringList{QStringLiteral("ORDERS_ARCHIVE"), QStringLiteral("PRODUCTS")}));
    // Filtered table nodes expand into their folders again.
    QTreeWidgetItem *products = Expand(Tree, Child(tb, QStringLiteral("PRODUCTS")));
    EXPECT_EQ(ChildTexts(Expand(Tree, Child(products, QStringLiteral("Fields")))), QStringList{QStringLiteral("ID  -  INT")});
}

// The table handed to the builder carries its columns, primary key and foreign keys, so joins can
// be drawn without another look at the catalogue. A receiver on OnTableSelected replaces this
// delivery.
TEST_F(TreeFixture, DoubleClickPutsTheTableOnTheBuilderWithItsKeys)
{
    QTreeWidgetItem *conn = Open(QStringLiteral("Local"), Db);
    Expand(Tree, conn);
    QTreeWidgetItem *tables = Expand(Tree, Child(conn, QStringLiteral("Tables")));
    Tree.DoubleClickNode(Child(tables, QStringLiteral("ORDERS")));
    ASSERT_EQ(Builder.Added.size(), 1u);
    const TCatalogTableInfo &t = Builder.Added[0];
    EXPECT_EQ(t.Name, QStringLiteral("ORDERS"));
    ASSERT_EQ(t.Fields.size(), 3u);
    EXPECT_FALSE(t.Fields[0].Nullable);
    EXPECT_EQ(t.PrimaryKey, QStringList{QStringLiteral("ID")});
    ASSERT_EQ(t.ForeignKeys.size(), 1u);
    // Columns and RefColumns are parallel lists: CUSTOMER_ID at position 0 refers to ID at
    // position 0 of CUSTOMERS.
    EXPECT_EQ(t.ForeignKeys[0].Columns, QStringList{QStringLiteral("CUSTOMER_ID")});
    EXPECT_EQ(t.ForeignKeys[0].RefTable, QStringLiteral("CUSTOMERS"));
    EXPECT_EQ(t.ForeignKeys[0].RefColumns, QStringList{QStringLiteral("ID")});

    // With OnTableSelected assigned only the event is raised.
    QStringList selected;
    QObject::connect(&Tree, &TPalvenor::OnTableSelected, [&](const QString &n) { selected << n; });
    Tree.DoubleClickNode(Child(tables, QStringLiteral("CUSTOMERS")));
    EXPECT_EQ(selected, QStringList{QStringLiteral("CUSTOMERS")});
    // Still 1 from the first double-click: CUSTOMERS went to the signal and not to the builder.
    EXPECT_EQ(Builder.Added.size(), 1u);
}

// Takes the root through its states in turn: folder missing, folder empty, one definition file.
// Each needs a reload, since the rows are built from the folder's contents at that moment.
TEST_F(TreeFixture, RootListsDefinitionsAndDoubleClickOpensOne)
{
    const QString folder = ScratchDir() + QStringLiteral("/conns");
    QDir(folder).removeRecursively();
    Tree.ReloadConnections(folder + QStringLiteral("/missing"));
    QTreeWidgetItem *root = Expand(Tree, Tree.topLevelItem(0));
    // The path is shown with a closing slash, although it was passed without one.
    EXPECT_EQ(ChildTexts(root), QStringList{QStringLiteral("Path not found: ") + folder + QStringLiteral("/missing/")});
    QDir().mkpath(folder);
    Tree.ReloadConnections(folder);
    EXPECT_EQ(ChildTexts(Tree.topLevelItem(0)), QStringList{QStringLiteral("(no .fdc files found in ") + folder + QStringLiteral("/)")});
    QString error;
    ASSERT_TRUE(WriteFdcFile(folder + QStringLiteral("/shop.fdc"), {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + Db}, &error));
    // A file with another extension, which must not appear in the list. Opening it for writing is
    // enough to create it.
    QFile(folder + QStringLiteral("/c.txt")).open(QIODevice::WriteOnly);
    // Without an argument the reload keeps the folder set before.
    Tree.ReloadConnections();
    root = Tree.topLevelItem(0);
    ASSERT_EQ(ChildTexts(root), QStringList{QStringLiteral("shop.fdc")});
    // The row shows the bare file name; Extra holds the full path needed to open it.
    EXPECT_EQ(TPalvenor::NodeData(root->child(0))->Extra, QDir(folder).absoluteFilePath(QStringLiteral("shop.fdc")));

    std::vector<std::pair<QString, bool>> events;
    QObject::connect(&Tree, &TPalvenor::OnNewConnection, [&](const QString &p, bool isNew) { events.push_back({p, isNew}); });
    Tree.DoubleClickNode(root->child(0));
    ASSERT_EQ(Tree.Slots.size(), 1u);
    // The slot takes the file name without its extension: shop.fdc becomes "shop".
    EXPECT_EQ(Tree.Slots[0].Name, QStringLiteral("shop"));
    EXPECT_EQ(Tree.Slots[0].Dialect, sdSQLite);
    ASSERT_EQ(events.size(), 1u);
    // The flag is false because the definition already existed as a file.
    EXPECT_FALSE(events[0].second);
    // Opening it again only activates the open slot.
    root = Tree.topLevelItem(0);
    Tree.DoubleClickNode(Child(Expand(Tree, root), QStringLiteral("shop.fdc")));
    EXPECT_EQ(Tree.Slots.size(), 1u);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TreeFixture, RootFromTheConnectionTable)
{
    TMemTable table({{QStringLiteral("NAME")}, {QStringLiteral("PARAMS"), TMemFieldType::Memo}});
    // The root reads from this table instead of a folder once both the source and its active flag
    // are set; the reload then picks up the rows.
    Tree.DataSource = &table;
    Tree.DataSourceActive = true;
    Tree.ReloadConnections();
    EXPECT_EQ(ChildTexts(Tree.topLevelItem(0)), QStringList{Tr(QStringLiteral("tree.conn.datasource_empty"))});
    // PARAMS holds a whole definition as text, with a section line and CR LF line ends, and has to
    // be split into parameters before opening.
    table.Append({QStringLiteral("Dev"), QStringLiteral("[FireDAC]\r\nDriverID=SQLite\r\nDatabase=") + Db + QStringLiteral("\r\n")});
    // A name of blanks only gives no row, and "Prod " is trimmed, so three records make two rows.
    table.Append({QStringLiteral(" "), QString()});
    table.Append({QStringLiteral("Prod "), QString()});
    Tree.ReloadConnections();
    QTreeWidgetItem *root = Tree.topLevelItem(0);
    EXPECT_EQ(ChildTexts(root), (QStringList{QStringLiteral("Dev"), QStringLiteral("Prod")}));
    EXPECT_EQ(TPalvenor::NodeData(root->child(1))->Extra, QStringLiteral("Prod"));

    QStringList messages;
    // The hook answers in place of a real message box, which would block the test. It holds a
    // reference to the local list, so it is removed again before the test ends.
    SetDialogHook([&](const TDialogRequest &r) { messages << r.Text; return TDialogAnswer(); });
    Tree.DoubleClickNode(root->child(1));
    EXPECT_EQ(messages.size(), 1) << "an empty PARAMS text is not opened";
    EXPECT_TRUE(Tree.Slots.empty());
    SetDialogHook({});
    Tree.DoubleClickNode(Tree.topLevelItem(0)->child(0));
    ASSERT_EQ(Tree.Slots.size(), 1u);
    EXPECT_EQ(Tree.Slots[0].Name, QStringLiteral("Dev"));
}

// A slot over a folder of data files: each file name is turned into a table name, and tables are
// listed before their contents are loaded. The files cover the naming rules and the entries to
// leave out.
TEST_F(TreeFixture, LocalSqlSlotTakesItsSettingsFromItsParameters)
{
    const QString folder = ScratchDir() + QStringLiteral("/csv");
    QDir(folder).removeRecursively();
    // A directory whose name ends in .csv, which must not be taken for a table.
    QDir().mkpath(folder + QStringLiteral("/sub.csv"));
    for (const char *f : {"orders.csv", "ORDERS.txt", "Sales data.2024.csv", "readme.md"})
        QFile(folder + QLatin1Char('/') + QLatin1String(f)).open(QIODevice::WriteOnly);
    auto *conn = new TDBConnection;
    conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
    ASSERT_TRUE(OpenWithLocalSQLKeys(*conn, {QStringLiteral("LocalSQLFolder=") + folder, QStringLiteral("LocalSQLType=3")}, nullptr));
    Tree.AddConnection(conn, nullptr, QStringLiteral("Files"), nullptr);
    ASSERT_EQ(Tree.Slots[0].LocalSQLType, 3);
    QTreeWidgetItem *node = ConnectionNode(Tree, QStringLiteral("Files"));
    EXPECT_TRUE(node->text(0).startsWith(QStringLiteral("[LocalSQL] Files  (")));
    Expand(Tree, node);
    EXPECT_EQ(ChildTexts(node), (QStringList{Tr(QStringLiteral("tree.conninfo")), QStringLiteral("Tables")}));
    QTreeWidgetItem *tables = Expand(Tree, Child(node, QStringLiteral("Tables")));
    // Names are upper-cased, the last extension is dropped, and blanks and inner dots become
    // underscores: "Sales data.2024.csv" gives SALES_DATA_2024. orders.csv and ORDERS.txt both
    // reduce to ORDERS, which appears only once. readme.md is left out.
    EXPECT_EQ(Tree.Slots[0].TableNames, (QStringList{QStringLiteral("ORDERS"), QStringLiteral("SALES_DATA_2024")}));
    // value(0) returns an empty string for an empty list, so a missing row fails the check instead
    // of crashing.
    EXPECT_EQ(ChildTexts(tables).value(0), QStringLiteral("ORDERS [") + Tr(QStringLiteral("tree.localsql.not_loaded")) + QLatin1Char(']'));
    QTreeWidgetItem *info = Expand(Tree, Child(node, Tr(QStringLiteral("tree.conninfo"))));
    // Found is 2 and loaded is 0: expanding the folder lists the tables without reading them.
    EXPECT_EQ(ChildTexts(info), (QStringList{Tr(QStringLiteral("tree.w_info_type")) + QStringLiteral("=CSV"),
                                             Tr(QStringLiteral("tree.w_info_folder")) + QLatin1Char('=') + folder,
                                             Tr(QStringLiteral("tree.w_info_found")) + QStringLiteral("=2"),
                                             Tr(QStringLiteral("tree.w_info_loaded")) + QStringLiteral("=0")}));
}

TEST_F(TreeFixture, InfoFolderMasksEverySecret)
{
    auto *conn = OpenSqlite(Db);
    // A password can be a parameter of its own or sit inside another parameter's value. In the
    // second case only the PWD part may be masked and DSN=x has to stay readable.
    conn->Params << QStringLiteral("Password=hunter2") << QStringLiteral("ODBCAdvanced=DSN=x;PWD=hunter3") << QStringLiteral("User_Name=bob");
    Tree.AddConnection(conn, nullptr, QStringLiteral("S"), nullptr);
    QTreeWidgetItem *node = Expand(Tree, ConnectionNode(Tree, QStringLiteral("S")));
    const QStringList rows = ChildTexts(Expand(Tree, Child(node, QStringLiteral("Connection Info"))));
    EXPECT_TRUE(rows.contains(QStringLiteral("Password = ***")));
    EXPECT_TRUE(rows.contains(QStringLiteral("ODBCAdvanced = DSN=x;PWD=***")));
    EXPECT_TRUE(rows.contains(QStringLiteral("User_Name = bob")));
    // Searching all rows joined together also catches a password that turns up in a row nobody
    // expected.
    EXPECT_FALSE(rows.join(QString()).contains(QStringLiteral("hunter")));
    EXPECT_EQ(rows.count(QStringLiteral("Driver = SQLite")), 1);
}
