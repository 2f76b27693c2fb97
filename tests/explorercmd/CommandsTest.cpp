// The explorer's DDL runner and its commands on a real SQLite database: where a
// statement goes, what the confirmations and dialogs do, and that a statement
// that runs changes the database and reloads the folder that held the object.
#include "../explorer/ExplorerFixtures.h"
#include "TestSupport.h"

#include "commands/ExplorerPort.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/objects/DDLBuilders.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Each test gets its own tree with one SQLite connection, "Local", over a fresh database file.
// Statements that reach the editor are read back from Editor.Tabs, message boxes from Asked, and
// the real effect on the database through Count.
struct CommandFixture : ::testing::Test {
    TPalvenor Tree;
    TRecordingEditor Editor;
    TRecordingBuilder Builder;
    QString Db;
    // Texts of the message boxes in the order they came. Tests compare the whole list, so one that
    // has already asked something clears it first.
    QStringList Asked;
    // Read at the moment a box is asked, not when the hook is set, so a test can switch between
    // Yes and No from step to step.
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        // A file per test: a schema read of the last test may still hold its own.
        Db = CreateSqliteFixture(ScratchDir() + QStringLiteral("/cmd_")
                                 + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral(".db"));
        Tree.Editor = &Editor;
        Tree.QueryBuilder = &Builder;
        Tree.AddConnection(OpenSqlite(Db), &Editor, QStringLiteral("Local"), &Builder);
        // The tests count tabs from zero, so whatever connecting left in the recorder is dropped
        // here.
        Editor.Tabs.clear();
        SetDialogHook([this](const TDialogRequest &r) {
            Asked << r.Text;
            TDialogAnswer a;
            a.Button = Answer;
            return a;
        });
    }
    // The hook captured this fixture, which is destroyed after each test, so it must not outlive
    // it. GoogleTest calls TearDown even when an ASSERT ended the test body early.
    void TearDown() override { SetDialogHook({}); }
    // Walks down from the connection node by caption, expanding each parent before looking for its
    // child. The node found also becomes ContextNode, which the menu entries act on, so some tests
    // call this for that effect alone. The last node is returned without being expanded. A last
    // name that isn't there gives null, and a null ContextNode with it.
    QTreeWidgetItem *Node(const QStringList &path)
    {
        QTreeWidgetItem *n = ConnectionNode(Tree, QStringLiteral("Local"));
        for (const QString &p : path)
            n = Child(Expand(Tree, n), p);
        Tree.ContextNode = n;
        return n;
    }
    // Asks SQLite's own catalogue over the tree's connection, so the result shows what the
    // database holds whatever the tree displays. The comparison is case-sensitive: "orders" does
    // not count the table ORDERS.
    int Count(const QString &type, const QString &name)
    {
        QSqlQuery q(Tree.ActiveConnection()->Database());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ?"));
        q.addBindValue(type);
        q.addBindValue(name);
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toInt();
    }
    // Answers the next modal dialog: fills the named edits, then presses OK.
    void AnswerDialog(std::map<QString, QString> edits, bool ok = true)
    {
        // Must be called before the command that opens the dialog, since that command does not
        // return until the dialog closes. The zero timer fires inside the dialog's own event loop.
        // The edits are captured by copy because this function has returned by then.
        QTimer::singleShot(0, [edits, ok] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            for (const auto &[name, text] : edits) {
                auto *e = d->findChild<QLineEdit *>(name);
                ASSERT_NE(e, nullptr) << name.toStdString();
                e->setText(text);
            }
            // OK is clicked rather than the dialog accepted directly, so the dialog's own checks
            // run. The other way out is what Escape does.
            if (ok)
                d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            else
                d->reject();
        });
    }
};

// Up to the point where AutoExecuteDDL is set, nothing runs: X and Y don't exist in the database,
// yet no error box appears, which the single entry in Asked at the end confirms.
TEST_F(CommandFixture, RunnerSendsTheStatementToTheEventTheEditorOrTheClipboard)
{
    Tree.ExecuteDDL(QStringLiteral("DROP VIEW X;"), ddlDropView);
    ASSERT_EQ(Editor.Tabs.size(), 1u);
    EXPECT_EQ(Editor.Tabs[0].Name, QStringLiteral("DDL"));
    EXPECT_EQ(Editor.Tabs[0].Group, Tree.Slots[0].GroupId);
    EXPECT_EQ(Editor.Tabs[0].Conn, Tree.ActiveConnection());

    // A blank statement opens no tab and goes to the clipboard, as does any without an editor.
    Tree.ExecuteDDL(QStringLiteral("  \n"), ddlCustom);
    EXPECT_EQ(Editor.Tabs.size(), 1u);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("  \n"));
    Tree.Editor = nullptr;
    Tree.ExecuteDDL(QStringLiteral("DROP TABLE Y;"), ddlDropTable);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("DROP TABLE Y;"));
    Tree.Editor = &Editor;

    // With a host of the event nothing else happens; AutoRun tells whether it ran without error.
    std::vector<std::pair<QString, bool>> ready;
    QObject::connect(&Tree, &TPalvenor::OnScriptReady, [&](const QString &sql, int, bool autoRun) { ready.push_back({sql, autoRun}); });
    Tree.AutoExecuteDDL = true;
    Tree.ExecuteDDL(QStringLiteral("CREATE TABLE T1 (A INT);"), ddlCustom);
    // The same statement twice: the first creates T1 and reports true, the second fails because T1
    // exists and reports false. The one error box belongs to the second.
    Tree.ExecuteDDL(QStringLiteral("CREATE TABLE T1 (A INT);"), ddlCustom);
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_TRUE(ready[0].second);
    EXPECT_FALSE(ready[1].second);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith(QStringLiteral("DDL execution error\n"))) << Asked[0].toStdString();
    // Only the start and the end of the text are compared; what stands between them is the
    // engine's own message.
    EXPECT_TRUE(Asked[0].endsWith(QStringLiteral("\n\nSQL\nCREATE TABLE T1 (A INT);"))) << Asked[0].toStdString();
    EXPECT_EQ(Editor.Tabs.size(), 1u);
}

TEST_F(CommandFixture, ScriptRunnerKeepsTriggerBodiesWholeAndStopsAtTheFirstFailure)
{
    QString error;
    // The trigger body has a semicolon of its own before the END, so a runner that cut the script
    // at every semicolon would send half a trigger.
    EXPECT_TRUE(Tree.ExecuteSQL(CreateTriggerSQL(TDdlName::FromTyped("TRG_X"), TDdlName("ORDERS"), "AFTER", "INSERT",
                                                 "  UPDATE ORDERS SET TOTAL = 1 WHERE ID = NEW.ID;", sdSQLite),
                                error))
        << error.toStdString();
    EXPECT_EQ(Count(QStringLiteral("trigger"), QStringLiteral("TRG_X")), 1);
    // A script with no statement in it counts as a success.
    EXPECT_TRUE(Tree.ExecuteSQL(QStringLiteral("-- only a comment\n"), error));
    EXPECT_FALSE(Tree.ExecuteSQL(QStringLiteral("CREATE TABLE A1 (X INT);\nCREATE TABLE A1 (X INT);\nCREATE TABLE A2 (X INT);"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("Statement 2"))) << error.toStdString();
    // The first CREATE stays in the database though the second failed: the script is not undone as
    // a whole. The third was never reached, so A2 is missing.
    EXPECT_EQ(Count(QStringLiteral("table"), QStringLiteral("A1")), 1);
    EXPECT_EQ(Count(QStringLiteral("table"), QStringLiteral("A2")), 0);
    Tree.RemoveConnection(Tree.ActiveConnection());
    EXPECT_FALSE(Tree.ExecuteSQL(QStringLiteral("SELECT 1"), error));
    EXPECT_EQ(error, QStringLiteral("Not connected"));
}

TEST_F(CommandFixture, DropsAskFirstAndReloadTheFolderOnceExecuted)
{
    QTreeWidgetItem *index = Node({QStringLiteral("Tables"), QStringLiteral("ORDERS"), Tr(QStringLiteral("tree.indexes")), QStringLiteral("IX_ORDERS_CUST")});
    ASSERT_NE(index, nullptr);
    Answer = QMessageBox::No;
    Tree.RunMenuEntry(QStringLiteral("pop.drop_index"));
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Drop IX_ORDERS_CUST?")});
    EXPECT_TRUE(Editor.Tabs.empty()) << "No builds no statement";

    // Off (the default): the statement opens unexecuted and the tree stays.
    Answer = QMessageBox::Yes;
    Tree.RunMenuEntry(QStringLiteral("pop.drop_index"));
    ASSERT_EQ(Editor.Tabs.size(), 1u);
    EXPECT_EQ(Editor.Tabs[0].Sql, QStringLiteral("DROP INDEX \"IX_ORDERS_CUST\";"));
    EXPECT_EQ(Count(QStringLiteral("index"), QStringLiteral("IX_ORDERS_CUST")), 1);
    // The same node pointer shows the folder was not reloaded, so the next run can act on it again
    // without a new lookup.
    EXPECT_EQ(Tree.ContextNode, index);

    Tree.AutoExecuteDDL = true;
    Tree.RunMenuEntry(QStringLiteral("pop.drop_index"));
    EXPECT_EQ(Count(QStringLiteral("index"), QStringLiteral("IX_ORDERS_CUST")), 0);
    EXPECT_EQ(Tree.ContextNode, nullptr) << "the reloaded folder no longer holds the node";

    // The path is walked again from the connection, because the reload after the last drop has
    // replaced nodes below it.
    QTreeWidgetItem *trigger = Node({QStringLiteral("Tables"), QStringLiteral("ORDERS"), Tr(QStringLiteral("tree.triggers")), QStringLiteral("TRG_ORDERS_BI")});
    ASSERT_NE(trigger, nullptr);
    Tree.RunMenuEntry(QStringLiteral("pop.drop_trigger"));
    EXPECT_EQ(Count(QStringLiteral("trigger"), QStringLiteral("TRG_ORDERS_BI")), 0);

    // A name with a blank reaches the engine quoted.
    Exec(*Tree.ActiveConnection(), {QStringLiteral("CREATE VIEW \"my view\" AS SELECT 1 AS A")});
    // The view was created behind the tree's back, so the folder has to forget what it loaded
    // before it can show the new node.
    Tree.ResetNode(Node({Tr(QStringLiteral("tree.views"))}));
    ASSERT_NE(Node({Tr(QStringLiteral("tree.views")), QStringLiteral("my view")}), nullptr);
    Tree.RunMenuEntry(QStringLiteral("pop.drop_view"));
    EXPECT_EQ(Count(QStringLiteral("view"), QStringLiteral("my view")), 0);
    EXPECT_EQ(Child(Node({Tr(QStringLiteral("tree.views"))}), QStringLiteral("my view")), nullptr);

    Node({QStringLiteral("Tables"), QStringLiteral("order_items")});
    // Asked still holds the questions of the earlier drops, and the next check compares the whole
    // list.
    Asked.clear();
    Tree.RunMenuEntry(QStringLiteral("pop.drop_table"));
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Drop table order_items?  All data will be lost!")});
    EXPECT_EQ(Count(QStringLiteral("table"), QStringLiteral("order_items")), 0);
    EXPECT_EQ(Child(Node({QStringLiteral("Tables")}), QStringLiteral("order_items")), nullptr);
}

TEST_F(CommandFixture, DialogsBuildTheirStatementAndCancelBuildsNone)
{
    Tree.AutoExecuteDDL = true;
    Node({QStringLiteral("Tables"), QStringLiteral("CUSTOMERS"), Tr(QStringLiteral("tree.indexes"))});
    // The name edit is left alone, so IDX_CUSTOMERS is the name the dialog proposes.
    AnswerDialog({{QStringLiteral("edtColumns"), QStringLiteral("CITY, NAME")}});
    Tree.RunMenuEntry(QStringLiteral("pop.create_index"));
    EXPECT_EQ(Count(QStringLiteral("index"), QStringLiteral("IDX_CUSTOMERS")), 1);
    // The statement opens in a tab even though it was also run. The table name comes from the tree
    // and is quoted, while the typed column list goes in as it was written.
    EXPECT_EQ(Editor.Tabs.back().Sql, QStringLiteral("CREATE INDEX IDX_CUSTOMERS\n  ON \"CUSTOMERS\" (CITY, NAME);"));

    const size_t tabs = Editor.Tabs.size();
    AnswerDialog({{QStringLiteral("edtColumns"), QStringLiteral("CITY")}}, false);
    Tree.RunMenuEntry(QStringLiteral("pop.create_index"));
    EXPECT_EQ(Editor.Tabs.size(), tabs);

    Node({Tr(QStringLiteral("tree.views"))});
    // AnswerDialog fills line edits only, and the SELECT is typed in a TSQLEditor, so this dialog
    // is answered by hand.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit *>(QStringLiteral("edtView"))->setText(QStringLiteral("V_CITIES"));
        d->findChild<TSQLEditor *>(QStringLiteral("edtSelect"))->SetText(QStringLiteral("SELECT DISTINCT CITY FROM CUSTOMERS;"));
        d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    Tree.RunMenuEntry(QStringLiteral("pop.create_view"));
    EXPECT_EQ(Count(QStringLiteral("view"), QStringLiteral("V_CITIES")), 1);
    // The typed SELECT already ends in a semicolon, and the finished statement still has just one.
    EXPECT_EQ(Editor.Tabs.back().Sql, QStringLiteral("CREATE VIEW V_CITIES AS\nSELECT DISTINCT CITY FROM CUSTOMERS;"));
}

TEST_F(CommandFixture, SequenceDialogsRefuseAMistypedNumber)
{
    QString sql;
    bool refused = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(QStringLiteral("SEQ_A"));
        // A digit one followed by the letter O, not ten.
        d->findChild<QLineEdit *>(QStringLiteral("edtStart"))->setText(QStringLiteral("1O"));
        d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        // The click is handled before it returns, message box included, so visibility at once
        // tells whether OK closed the dialog.
        refused = d->isVisible();
        // Leading zeros are dropped and the number is read as decimal, so "007" gives 7. The
        // negative increment is accepted as well.
        d->findChild<QLineEdit *>(QStringLiteral("edtStart"))->setText(QStringLiteral("007"));
        d->findChild<QLineEdit *>(QStringLiteral("edtIncrement"))->setText(QStringLiteral("-5"));
        d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    ASSERT_TRUE(Tree.ShowCreateSequenceDialog(sql));
    EXPECT_TRUE(refused) << "the dialog stays open on a mistyped number";
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Not a whole number: 1O")});
    EXPECT_EQ(sql, CreateSequenceSQL(TDdlName::FromTyped("SEQ_A"), sdSQLite, 7, -5));

    Asked.clear();
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->findChild<QLineEdit *>(QStringLiteral("edtName"))->isReadOnly());
        // An empty value is refused like a mistyped one, and the message then ends right after its
        // colon and blank.
        d->findChild<QLineEdit *>(QStringLiteral("edtValue"))->setText(QString());
        d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        d->findChild<QLineEdit *>(QStringLiteral("edtValue"))->setText(QStringLiteral("42"));
        d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    ASSERT_TRUE(Tree.ShowResetSequenceDialog(QStringLiteral("SEQ_A"), sql));
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Not a whole number: ")});
    EXPECT_EQ(sql, ResetSequenceSQL(TDdlName("SEQ_A"), sdSQLite, 42));
}

TEST_F(CommandFixture, DependenciesAndFilesSayWhyTheyDoNothing)
{
    Node({QStringLiteral("Tables"), QStringLiteral("ORDERS")});
    Tree.RunMenuEntry(QStringLiteral("pop.show_deps"));
    EXPECT_EQ(Asked, QStringList{Tr(QStringLiteral("deps.unsupported"))});

    // Delete File removes a definition of the connections folder and nothing else.
    const QString folder = ScratchDir() + QStringLiteral("/cmd_conns/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    Tree.SetConnectionsFolder(folder);
    // Both files have the same content, so their place is all that tells them apart.
    for (const QString &f : {folder + QStringLiteral("a.fdc"), ScratchDir() + QStringLiteral("/outside.fdc")}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[a]\nDriverID=SQLite\nDatabase=:memory:\n");
    }
    Tree.RebuildTree();
    for (const QString &path : {ScratchDir() + QStringLiteral("/outside.fdc"), folder + QStringLiteral("a.fdc")}) {
        // The nodes are added by hand so that one can point at a file outside the connections
        // folder.
        Tree.ContextNode = Tree.AddChildNode(Tree.topLevelItem(0), path, 1, TExplorerNodeKind::nkConnectionDef, QStringLiteral("a"), path);
        // Cleared on each pass, so the check after the loop sees only the questions of the last
        // one, a.fdc.
        Asked.clear();
        Tree.RunMenuEntry(QStringLiteral("pop.delete_file"));
    }
    // The hook answers Yes throughout, so the file outside was not spared by a No.
    EXPECT_TRUE(QFile::exists(ScratchDir() + QStringLiteral("/outside.fdc")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("a.fdc")));
    EXPECT_EQ(Asked, QStringList{Tr(QStringLiteral("dlg.confirm.delete_conn")) + folder + QStringLiteral("a.fdc")});
}

} // namespace

// The dialect chosen on the Builder page is the one its SQL is written in: the connection
// keeps its engine's label, its catalogue dialect and its opened folders.
TEST_F(CommandFixture, ChosenDialectLeavesTheConnectionAndItsTreeAlone)
{
    QTreeWidgetItem *tables = Node({QStringLiteral("Tables")});
    ASSERT_TRUE(tables);
    // Node expands the parents of what it returns but not the node itself, so Tables is opened
    // here for the check at the end.
    Expand(Tree, tables);
    TPalvenorPort port(&Tree, nullptr);
    port.SetActiveDialect(sdFirebird);
    EXPECT_EQ(Editor.Dialect, sdFirebird);
    QTreeWidgetItem *conn = ConnectionNode(Tree, QStringLiteral("Local"));
    ASSERT_TRUE(conn);
    EXPECT_EQ(conn->text(0), QStringLiteral("DB: Local  [SQLite]"));
    // The choice reached the editor as Firebird, while the tree goes on reading the catalogue as
    // SQLite.
    EXPECT_EQ(Tree.ActiveDialect(), sdSQLite);
    EXPECT_TRUE(conn->isExpanded());
    EXPECT_TRUE(tables->isExpanded()) << "the tree is not rebuilt";
}
