// Find usage without a server: the statements of the dialects that cannot run
// here as text, the escaping of the searched name, the name cut from a line,
// and the dialog driven on SQLite, whose search answers with its one line.
#include "../explorer/ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/tools/FindUsage.h"
#include "i18n/LanguageManager.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;

TEST(FindUsageSql, GoldenStatements)
{
    // The quote is doubled for the SQL literal, while _ and % get a ! before them so that LIKE
    // takes them as plain characters. The outermost % signs stay wildcards, which is why the
    // pattern ends in 1!%%.
    EXPECT_EQ(FindUsageSQL(sdSQLServer, QStringLiteral("O'Hara_1%")),
              QStringLiteral("SELECT o.type_desc, o.name, SCHEMA_NAME(o.schema_id), '' FROM sys.sql_modules m"
                             " JOIN sys.objects o ON o.object_id = m.object_id WHERE m.definition LIKE"
                             " '%O''Hara!_1!%%' ESCAPE '!' ORDER BY o.type_desc, o.name"));
    // A dialect without a search still gets a statement that selects constants, so callers need no
    // special case: the answer arrives as an ordinary result row.
    for (TSQLDialect d : {sdOracle, sdSQLite, sdStandard})
        EXPECT_EQ(FindUsageSQL(d, QStringLiteral("T")), QStringLiteral("SELECT 'N/A', 'Find usage not supported for this dialect', ''"));
    EXPECT_EQ(FindUsageSQL(sdInterBase, QStringLiteral("T")), FindUsageSQL(sdFirebird, QStringLiteral("T")));
    // MySQL doubles the backslash inside the literal; the wildcards are escaped with '!'.
    EXPECT_TRUE(FindUsageSQL(sdMySQL, QStringLiteral("a\\b_c!")).contains(QStringLiteral("LIKE '%a\\\\b!_c!!%' ESCAPE '!'")));
    // In SQL Server's LIKE a [ opens a set of characters, so it is escaped as well.
    EXPECT_TRUE(FindUsageSQL(sdSQLServer, QStringLiteral("a[b")).contains(QStringLiteral("'%a![b%'")));

    // The values are type, name and schema, with the fourth left empty. Schema and name each get
    // their own brackets inside the literal.
    EXPECT_EQ(DefinitionSQL(sdSQLServer, {QStringLiteral("VIEW"), QStringLiteral("Orders"), QStringLiteral("dbo"), {}}),
              QStringLiteral("SELECT OBJECT_DEFINITION(OBJECT_ID('[dbo].[Orders]'))"));
    EXPECT_EQ(DefinitionSQL(sdOracle, {QStringLiteral("N/A"), QStringLiteral("X'Y"), {}, {}}),
              QStringLiteral("SELECT ROUTINE_DEFINITION FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_NAME = 'X''Y'"));
}

TEST(FindUsageSql, ChosenNameFromLine)
{
    // The name is what follows the closing bracket, trimmed, with a schema prefix kept. A line
    // without brackets is taken whole, and one with nothing after the bracket gives an empty name.
    struct Case { const char *line; const char *name; };
    for (const Case &c : {Case{"[PROCEDURE]  MYPROC", "MYPROC"}, Case{"[VIEW]  sales.V_TOTALS", "sales.V_TOTALS"},
                          Case{"  no bracket here ", "no bracket here"}, Case{"Error: bad [x] thing", "thing"},
                          Case{"[X]", ""}, Case{"[X] ", ""}}) {
        EXPECT_EQ(UsageChosenName(QString::fromLatin1(c.line)), QString::fromLatin1(c.name)) << c.line;
    }
    // The reverse of the cut above: the schema and its dot appear only when a schema is set, so
    // the second line yields s.f again when its name is cut out.
    EXPECT_EQ(UsageLine({QStringLiteral("VIEW"), QStringLiteral("v"), QString(), {}}), QStringLiteral("[VIEW]  v"));
    EXPECT_EQ(UsageLine({QStringLiteral("FUNCTION"), QStringLiteral("f"), QStringLiteral("s"), {}}), QStringLiteral("[FUNCTION]  s.f"));
}

namespace {

// Tree starts without any connection of its own, and Conn is handed to the dialog separately.
// Tests that need a group add slots to Tree themselves.
struct FindUsageDialogFixture : ::testing::Test {
    TPalvenor Tree;
    qvtest::TRecordingEditor Editor;
    TDBConnection Conn;
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        Tree.Editor = &Editor;
        Conn.Params << QStringLiteral("DriverID=SQLite") << QStringLiteral("Database=:memory:");
        QString error;
        ASSERT_TRUE(Conn.Open(&error)) << error.toStdString();
    }
    // Runs the dialog; act gets it while it is shown.
    void Run(const std::function<void(QDialog *)> &act)
    {
        // Without this flag a dialog that never appeared would skip the checks in act, and the
        // test would pass with nothing checked.
        bool acted = false;
        // Set before the modal call, it fires once the dialog's event loop runs. The act passed in
        // has to end the dialog, or ShowFindUsageDialog does not return.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            acted = true;
            act(d);
        });
        ShowFindUsageDialog(&Tree, &Conn, QStringLiteral("t\"x"), sdSQLite);
        EXPECT_TRUE(acted);
    }
};

} // namespace

TEST_F(FindUsageDialogFixture, OpenWithoutSelectionStaysThenOpensFallback)
{
    Run([](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Find usage: \"t\"x\"  (1 result)"));
        auto *list = d->findChild<QListWidget *>(QStringLiteral("fuList"));
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("[N/A]  Find usage not supported for this dialect"));
        auto *open = d->findChild<QPushButton *>(QStringLiteral("fuOpen"));
        open->click();
        EXPECT_TRUE(d->isVisible()) << "no line selected: the dialog stays";
        // With a row selected the same button opens the definition and ends the dialog, which lets
        // Run return.
        list->setCurrentRow(0);
        open->click();
    });
    ASSERT_EQ(Editor.Tabs.size(), 1u);
    EXPECT_EQ(Editor.Tabs[0].Name, QStringLiteral("Find usage not supported for this dialect"));
    // The search line names no real object, so the tab gets an SQL comment instead of a
    // definition. The tab's name is the text cut from the line after its bracket.
    EXPECT_EQ(Editor.Tabs[0].Sql, QStringLiteral("-- definition not available for: Find usage not supported for this dialect"));
    // Tree has no slot here, so there is no group for the tab to join.
    EXPECT_EQ(Editor.Tabs[0].Group, -1);
}

// With a connection closed before it, the slot on show is no longer at the place of its
// group's id: the tab still joins that connection's group.
TEST_F(FindUsageDialogFixture, TheOpenedTabJoinsTheGroupOfTheConnectionOnShow)
{
    const QString path = qvtest::CreateSqliteFixture(qvtest::ScratchDir() + QStringLiteral("/fu_group.sqlite"));
    Tree.AddConnection(qvtest::OpenSqlite(path), &Editor, QStringLiteral("first"), nullptr);
    Tree.AddConnection(qvtest::OpenSqlite(path), &Editor, QStringLiteral("second"), nullptr);
    // Removing the first connection moves the second to index 0 while it keeps its group id. The
    // two ASSERTs below confirm that index and id now differ; otherwise a mix-up of the two would
    // go unnoticed.
    Tree.RemoveConnection(Tree.Slots[0].Connection);
    ASSERT_EQ(Tree.ActiveSlotIndex, 0);
    ASSERT_NE(Tree.Slots[0].GroupId, 0);
    // Only tabs opened from the dialog count from here on.
    Editor.Tabs.clear();
    Run([](QDialog *d) {
        d->findChild<QListWidget *>(QStringLiteral("fuList"))->setCurrentRow(0);
        d->findChild<QPushButton *>(QStringLiteral("fuOpen"))->click();
    });
    ASSERT_EQ(Editor.Tabs.size(), 1u);
    // The dialog works on Conn, which is no slot of Tree, so the group can come only from the slot
    // on show.
    EXPECT_EQ(Editor.Tabs[0].Group, Tree.Slots[0].GroupId);
    Tree.CloseAllConnections();
}

TEST_F(FindUsageDialogFixture, CloseOpensNothing)
{
    Run([](QDialog *d) {
        // A row is selected first, so an empty tab list is due to the Close button and not to a
        // missing selection.
        d->findChild<QListWidget *>(QStringLiteral("fuList"))->setCurrentRow(0);
        d->findChild<QPushButton *>(QStringLiteral("fuClose"))->click();
    });
    EXPECT_TRUE(Editor.Tabs.empty());
    Conn.Close();
    // No timer is set for this call: a dialog shown here would have nobody to close it.
    ShowFindUsageDialog(&Tree, &Conn, QStringLiteral("t"), sdSQLite); // closed: returns at once, shows nothing
}

// The dialog's own texts follow the chosen language, the name and count filled in.
TEST_F(FindUsageDialogFixture, TextsFollowTheLanguage)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("it"));
    Run([](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Trova utilizzi: \"t\"x\"  (1 risultato)"));
        auto *label = d->findChild<QLabel *>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QStringLiteral("Oggetti che fanno riferimento a \"t\"x\":"));
        auto *open = d->findChild<QPushButton *>(QStringLiteral("fuOpen"));
        EXPECT_EQ(open->text(), QStringLiteral("Apri la definizione nell'editor"));
        d->reject();
    });
    // The language manager is one shared instance, so the choice would outlast this test.
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
}

#include "commands/ExplorerPort.h"

TEST(FindUsageCommand, RunsOnTheSelectedTableOrView)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TPalvenor tree;
    qvtest::TRecordingEditor editor;
    tree.Editor = &editor;
    const QString path = qvtest::CreateSqliteFixture(qvtest::ScratchDir() + QStringLiteral("/fu_cmd.sqlite"));
    tree.AddConnection(qvtest::OpenSqlite(path), &editor, QStringLiteral("FU"), nullptr);
    TPalvenorPort port(&tree, nullptr);
    // Called before any timer exists, so this path has to return without opening a modal dialog.
    EXPECT_FALSE(port.FindUsageOfSelection()) << "no table or view selected: the menu shows its hint";

    // The connection just added is the last top-level item. Each node is expanded before its
    // children are looked up, from the connection down to the table.
    QTreeWidgetItem *conn = tree.topLevelItem(tree.topLevelItemCount() - 1);
    tree.ExpandNode(conn);
    QTreeWidgetItem *tables = qvtest::Child(conn, QStringLiteral("Tables"));
    ASSERT_TRUE(tables);
    tree.ExpandNode(tables);
    QTreeWidgetItem *table = qvtest::Child(tables, QStringLiteral("CUSTOMERS"));
    ASSERT_TRUE(table);
    tree.setCurrentItem(table);
    QString caption;
    QTimer poll;
    // Repeats until a modal dialog is up, so it does not depend on how long the search takes
    // before the dialog appears. It stops itself first, so later ticks do nothing, and then ends
    // the dialog so that the command can return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            poll.stop();
            caption = d->windowTitle();
            d->reject();
        }
    });
    poll.start(10);
    EXPECT_TRUE(port.FindUsageOfSelection());
    EXPECT_EQ(caption, QStringLiteral("Find usage: \"CUSTOMERS\"  (1 result)"));
    tree.CloseAllConnections();
}

TEST(FindUsageSearch, AFailedSearchEndsWithTheErrorLine)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TDBConnection conn;
    conn.Params << QStringLiteral("DriverID=SQLite") << QStringLiteral("Database=:memory:");
    ASSERT_TRUE(conn.Open());
    // The Firebird catalogue does not exist on SQLite: the search fails on the engine.
    const TUsageResult r = RunFindUsage(conn, sdFirebird, QStringLiteral("T"));
    // A failed search is still a result: one line of text for the list, and no rows behind it.
    ASSERT_EQ(r.Lines.size(), 1);
    EXPECT_TRUE(r.Lines[0].startsWith(QStringLiteral("Error: "))) << r.Lines[0].toStdString();
    EXPECT_TRUE(r.Rows.empty());
    // Follows what happens when the user opens the error line: the text cut from it names no
    // object, and the lookup answers with an SQL comment.
    EXPECT_TRUE(LookupDefinition(conn, sdFirebird, {QString(), UsageChosenName(r.Lines[0]), QString(), QString()})
                    .startsWith(QStringLiteral("-- definition not available for: ")));
}
