// The wizards driven offscreen: grid edits, the floating lists, toggles and
// removals reach the preview; Run & Close and the drop wizard run on a real
// SQLite database behind a real explorer.
#include "../explorer/ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/objects/ObjectWizards.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Drives the wizard dialogs as live widgets: cells, edits and buttons are worked from code, and
// the checks read the preview text, the message boxes and, where there is a connection, the SQLite
// database. The fixture holds the explorer tree with a recording editor and builder, and answers
// message boxes through a dialog hook. Connect has to come before Scalar and before anything is
// run through the tree, because both work on the tree's active connection. The tests without
// Connect look only at previews and widget state.
QStringList Column(const TWizardGrid *g, int col)
{
    QStringList l;
    for (int r = 0; r < g->rowCount(); ++r)
        l << g->Cell(r, col);
    return l;
}

// Makes the cell current before raising the signal, as a real double click would; no mouse event
// is sent, so a hidden or unscrolled cell works too.
void DoubleClick(TWizardGrid *g, int row, int col)
{
    g->setCurrentCell(row, col);
    emit g->cellDoubleClicked(row, col);
}

struct WizardDialogs : ::testing::Test {
    TPalvenor Tree;
    TRecordingEditor Editor;
    TRecordingBuilder Builder;
    // Texts of the message boxes in the order they came up; tests index into it, so one extra
    // question shifts what they compare.
    QStringList Asked;
    // Read when a box is asked, not when the hook is set, so a test can change it between two
    // clicks.
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        // The hook holds a pointer to this fixture. TearDown must take it away again, or the next
        // dialog would call into a destroyed object.
        SetDialogHook([this](const TDialogRequest &r) {
            Asked << r.Text;
            TDialogAnswer a;
            a.Button = Answer;
            return a;
        });
    }
    void TearDown() override { SetDialogHook({}); }
    // Names the database after the running test, so that tests do not meet each other's tables.
    TDBConnection *Connect()
    {
        const QString db = CreateSqliteFixture(ScratchDir() + QStringLiteral("/dlg_")
                                               + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".db");
        Tree.Editor = &Editor;
        Tree.QueryBuilder = &Builder;
        Tree.AddConnection(OpenSqlite(db), &Editor, QStringLiteral("Local"), &Builder);
        // Drops whatever setting up the connection left in the list, so that a later count of tabs
        // stands for the test's own action.
        Editor.Tabs.clear();
        return Tree.ActiveConnection();
    }
    QString Scalar(const QString &sql)
    {
        QSqlQuery q(Tree.ActiveConnection()->Database());
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
};

TEST_F(WizardDialogs, CreateTableGridEditsReachThePreview)
{
    TCreateTableWizard w(nullptr, nullptr, nullptr, sdFirebird);
    w.show();
    TWizardGrid *g = w.GridFields;
    EXPECT_EQ(w.PreviewEditor->toPlainText(), WizardCreateTableSQL("NEW_TABLE", CreateTableStartRows(sdFirebird), sdFirebird));
    EXPECT_FALSE(w.RunButton->isEnabled()); // no explorer to run it on
    // An empty name does not leave a gap in the statement: TABLE_NAME takes its place.
    w.EditTableName->clear();
    EXPECT_TRUE(w.PreviewEditor->toPlainText().startsWith("CREATE TABLE TABLE_NAME (\n"));

    const QString before = w.PreviewEditor->toPlainText();
    // The starting rows are four, so the new one has index 4 and carries the number 5 in column 0.
    w.AddFieldClick();
    EXPECT_EQ(g->rowCount(), 5);
    EXPECT_EQ(QStringList({g->Cell(4, 0), g->Cell(4, 2), g->Cell(4, 4), g->Cell(4, 5)}).join(","), "5,VARCHAR(100),N,N");
    EXPECT_EQ(w.PreviewEditor->toPlainText(), before) << "a row without a name is not in the statement";
    // The preview follows the change of the item by itself; UpdatePreview is not called here.
    g->item(4, 1)->setText("NOTE");
    EXPECT_TRUE(w.PreviewEditor->toPlainText().contains("  NOTE  VARCHAR(100),\n"));

    // Removal works on the current row, here NAME. The numbers close up afterwards: without
    // renumbering column 0 would read 1,3,4,5.
    g->setCurrentCell(1, 1);
    w.RemoveFieldClick();
    EXPECT_EQ(Column(g, 0).join(","), "1,2,3,4");
    EXPECT_EQ(Column(g, 1).join(","), "ID,CREATED,ACTIVE,NOTE");

    // A lower-case y toggles to N; anything else to Y; " Y" does not count as set.
    g->SetCell(1, 4, "y");
    DoubleClick(g, 1, 4);
    EXPECT_EQ(g->Cell(1, 4), "N");
    DoubleClick(g, 1, 4);
    EXPECT_EQ(g->Cell(1, 4), "Y");
    EXPECT_TRUE(w.PreviewEditor->toPlainText().contains("  CREATED  DATE DEFAULT CURRENT_DATE NOT NULL,"));
    g->item(1, 4)->setText(" Y");
    EXPECT_TRUE(w.PreviewEditor->toPlainText().contains("  CREATED  DATE DEFAULT CURRENT_DATE,"));

    // The type list opens over a Type cell on its first entry when the text is not offered.
    auto *combo = w.findChild<QComboBox *>("cmbType");
    g->SetCell(2, 2, "TINYTEXT");
    g->setCurrentCell(2, 2);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->currentIndex(), 0);
    // Showing the first entry must not write it into the cell, or merely passing over a type that
    // is not in the list would replace it.
    EXPECT_EQ(g->Cell(2, 2), "TINYTEXT");
    combo->setCurrentIndex(combo->findText("SMALLINT"));
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the test
    // raises it by hand; this is the step that writes the cell.
    emit combo->activated(combo->currentIndex());
    EXPECT_EQ(g->Cell(2, 2), "SMALLINT");
    EXPECT_TRUE(w.PreviewEditor->toPlainText().contains("  ACTIVE  SMALLINT DEFAULT TRUE,"));
    g->setCurrentCell(2, 1);
    EXPECT_FALSE(combo->isVisible());

    // The last data row is never removed.
    while (g->rowCount() > 1) {
        // Row 0 is taken again and again because the rest move up: 4, 3, 2, 1. The loop ends only
        // because each click really removes a row.
        g->setCurrentCell(0, 1);
        w.RemoveFieldClick();
    }
    g->setCurrentCell(0, 1);
    w.RemoveFieldClick();
    EXPECT_EQ(g->rowCount(), 1);
}

TEST_F(WizardDialogs, CreateTableRunsThroughTheExplorerOrSaysWhy)
{
    Connect();
    TCreateTableWizard w(nullptr, &Tree, Tree.ActiveConnection(), sdSQLite);
    // A preview of nothing but blanks and line ends counts as empty: one message, and no statement
    // is run.
    w.PreviewEditor->setPlainText(" \n\n ");
    w.RunCloseClick();
    EXPECT_EQ(Asked, QStringList({Tr("msg.no_sql")}));
    // The fixture database already has CUSTOMERS, so this statement is sure to fail on the server
    // side.
    w.PreviewEditor->setPlainText("CREATE TABLE CUSTOMERS (X INTEGER);");
    w.RunCloseClick();
    ASSERT_EQ(Asked.size(), 2);
    EXPECT_TRUE(Asked[1].startsWith(Tr("msg.ddl_error"))) << Asked[1].toStdString();
    EXPECT_FALSE(w.Executed);
    EXPECT_EQ(w.ResultSQL(), "CREATE TABLE CUSTOMERS (X INTEGER);") << "OK after a failed run hands back the preview";

    // Rebuilds the preview from the grid and so replaces the text typed above; the next run
    // creates NEW_TABLE.
    w.UpdatePreview();
    w.RunCloseClick();
    EXPECT_TRUE(w.Executed);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.ResultSQL(), w.PreviewEditor->toPlainText().trimmed());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'NEW_TABLE'"), "1");
}

TEST_F(WizardDialogs, AlterTableOffersActionsByRowAndRunsTheScript)
{
    TDBConnection *conn = Connect();
    std::vector<TAlterColumnDef> cols;
    QString error;
    ASSERT_TRUE(ReadAlterColumns(*conn, sdSQLite, "CUSTOMERS", cols, &error)) << error.toStdString();
    TAlterTableWizard w(nullptr, &Tree, cols, conn, sdSQLite, "CUSTOMERS");
    w.show();
    TWizardGrid *g = w.Grid;
    EXPECT_EQ(Column(g, 1).join(","), "ID,NAME,CITY");
    // Column 4 is the not-null mark: ID and NAME refuse NULL, CITY takes it.
    EXPECT_EQ(Column(g, 4).join(","), "Y,Y,N");
    // With no row changed the preview is only a comment. Its text is Italian although SetUp chose
    // English, so it does not go through the language manager.
    EXPECT_TRUE(w.PreviewEditor->toPlainText().startsWith("-- Nessuna modifica."));

    auto *actions = w.findChild<QComboBox *>("cmbAction");
    // Reads the list afresh at each call, because its entries depend on the row that is current.
    auto items = [actions] {
        QStringList l;
        for (int i = 0; i < actions->count(); ++i)
            l << actions->itemText(i);
        return l.join(",");
    };
    // Row 2 is CITY, a column the table has, so it can be kept, modified or dropped; index 2 of
    // that list is DROP.
    g->setCurrentCell(2, 5);
    EXPECT_EQ(items(), "KEEP,MODIFY,DROP");
    actions->setCurrentIndex(2);
    emit actions->activated(2);
    EXPECT_EQ(g->Cell(2, 5), "DROP");
    w.AddFieldClick();
    // The added row has no column behind it, so there is nothing to modify or drop.
    g->setCurrentCell(3, 5);
    EXPECT_EQ(items(), "ADD,KEEP");
    // Run & Close before a name is typed runs the script without that row.
    w.RunAndCloseClick();
    EXPECT_TRUE(w.Executed) << Asked.join("\n").toStdString();
    EXPECT_EQ(w.ExecutedSQL, "-- SQLite 3.35+ supporta DROP COLUMN:\nALTER TABLE \"CUSTOMERS\" DROP COLUMN \"CITY\";");
    // The same vector is filled again: two columns are left of three, which also shows that the
    // reader replaces the old content and does not append.
    ASSERT_TRUE(ReadAlterColumns(*conn, sdSQLite, "CUSTOMERS", cols, &error));
    EXPECT_EQ(cols.size(), 2u);
}

TEST_F(WizardDialogs, TriggerAndProcedureWizardsFollowTheirInputs)
{
    // The name comes from the table, TRG_ plus ORDERS, and SQL Server starts with the timing
    // AFTER.
    TCreateTriggerWizard t(nullptr, sdSQLServer, "ORDERS");
    EXPECT_EQ(t.ComboTiming->currentText(), "AFTER");
    EXPECT_EQ(t.EditName->text(), "TRG_ORDERS");
    // The table the tree gave goes in quoted exactly.
    EXPECT_EQ(t.PreviewEditor->toPlainText(), TriggerPreviewSQL(sdSQLServer, "TRG_ORDERS", "[ORDERS]", "AFTER", "INSERT", TriggerBodyTemplate(sdSQLServer, 0, "ORDERS", "INSERT")));
    t.ComboTemplate->setCurrentIndex(4);
    EXPECT_EQ(t.BodyEditor->toPlainText(), "  -- TODO");
    t.BodyEditor->setPlainText("  PRINT 'typed';");
    EXPECT_TRUE(t.PreviewEditor->toPlainText().contains("PRINT 'typed';"));
    // A table typed by hand goes in as it stands, without the brackets that the given one got.
    t.EditTable->setText("LINES");
    EXPECT_TRUE(t.PreviewEditor->toPlainText().contains("ON LINES"));
    EXPECT_TRUE(t.PreviewEditor->toPlainText().contains("PRINT 'typed';")) << "the body stays as typed";

    TCreateProcWizard p(nullptr, sdFirebird);
    p.show();
    EXPECT_EQ(p.EditReturns->text(), "p_result INTEGER");
    EXPECT_TRUE(p.PreviewEditor->toPlainText().contains("(p_id INTEGER,\n  p_name VARCHAR(100))")) << p.PreviewEditor->toPlainText().toStdString();
    auto *dir = p.findChild<QComboBox *>("cmbDirection");
    // Row 2 is p_result, and column 2 holds the direction, so its list opens there.
    p.Grid->setCurrentCell(2, 2);
    EXPECT_TRUE(dir->isVisible());
    dir->setCurrentIndex(0);
    emit dir->activated(0);
    EXPECT_EQ(p.EditReturns->text(), "p_result INTEGER") << "the return text stays once no row returns";
    // Turned into an input, p_result joins the parameter list, while RETURNS is still written from
    // the kept text.
    EXPECT_TRUE(p.PreviewEditor->toPlainText().contains("p_result INTEGER)\nRETURNS (p_result INTEGER)"));
    p.Grid->setCurrentCell(0, 1);
    p.RemoveParamClick();
    EXPECT_EQ(Column(p.Grid, 0).join(","), "1,2");
    p.BodyEditor->setPlainText("  EXIT;");
    EXPECT_TRUE(p.PreviewEditor->toPlainText().contains("  EXIT;"));

    TCreateProcFromBodyWizard b(nullptr, sdPostgreSQL);
    // A name of blanks falls back to SP_NAME, and the body alone is enough for a preview.
    b.EditProcName->setText("  ");
    b.BodyMemo->setPlainText("  PERFORM 1;");
    EXPECT_EQ(b.PreviewMemo->toPlainText(), ProcedurePreviewSQL(sdPostgreSQL, "SP_NAME", "", "", "  PERFORM 1;"));
}

TEST_F(WizardDialogs, DropWizardPropagatesChecksCopiesAndRuns)
{
    TDBConnection *conn = Connect();
    std::vector<TDropObjectItem> items;
    QString error;
    ASSERT_TRUE(ReadDropObjects(*conn, sdSQLite, items, &error)) << error.toStdString();
    TDropWizardForm w(nullptr, items, sdSQLite, "Local", &Tree);
    QStringList lines;
    for (int i = 0; i < w.ObjectList->count(); ++i)
        lines << w.ObjectList->item(i)->text();
    // Triggers and indexes stand indented under their table, and the view comes last. The checks
    // below use these positions: 1 is ORDERS, 2 and 3 its trigger and index, 5 the view.
    EXPECT_EQ(lines.join("|"), "▣  CUSTOMERS|▣  ORDERS|    ⚡ TRG: TRG_ORDERS_BI|    ⊟ IDX: IX_ORDERS_CUST|▣  order_items|◈  VIEW: V_BIG_ORDERS");
    EXPECT_EQ(w.ScriptMemo->toPlainText(), Tr("drop.no_selection_sql"));
    EXPECT_EQ(w.CountLabel->text(), Tr("drop.selected_count").replace("%d", "0"));
    w.CopyScriptClick();
    EXPECT_EQ(w.StatusLabel->text(), Tr("drop.no_selection"));
    EXPECT_TRUE(Editor.Tabs.empty());

    auto check = [&](int i, bool on) { w.ObjectList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked); };
    // Checking a table checks what depends on it, here 2 and 3.
    check(1, true);
    EXPECT_EQ(w.Checked(), std::vector<bool>({false, true, true, true, false, false}));
    // Dropping ORDERS would take the index along, so unchecking the index unchecks the table too;
    // the trigger at 2 stays checked.
    check(3, false);
    EXPECT_EQ(w.Checked(), std::vector<bool>({false, false, true, false, false, false}));
    // The trigger is still checked, so with the index back the table is checked again as well.
    check(3, true);
    EXPECT_EQ(w.Checked(), std::vector<bool>({false, true, true, true, false, false}));
    check(5, true);
    EXPECT_EQ(w.Checked(), std::vector<bool>({false, true, true, true, false, true}));
    // Replaces the selection and does not add to it: the view goes off, and so do 2 and 3 although
    // their table is on.
    w.TablesOnlyClick();
    EXPECT_EQ(w.Checked(), std::vector<bool>({true, true, false, false, true, false}));
    w.CopyScriptClick();
    ASSERT_EQ(Editor.Tabs.size(), 1u);

    w.SelectAllClick();
    const QString before = Scalar("SELECT COUNT(*) FROM sqlite_master");
    Answer = QMessageBox::No;
    w.ExecuteClick();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master"), before) << "declining changes nothing";
    Answer = QMessageBox::Yes;
    w.ExecuteClick();
    // Six objects were listed and checked, and six are reported as dropped.
    EXPECT_EQ(w.StatusLabel->text(), Tr("drop.completed").replace("%d", "6"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master"), "0");
}

} // namespace

// MODIFY on SQLite rebuilds a table whose name needs quotes as it does any other, from the
// table the explorer's node names.
TEST_F(WizardDialogs, AlterWizardRebuildsATableWhoseNameNeedsQuotes)
{
    TDBConnection *conn = Connect();
    QSqlQuery q(conn->Database());
    ASSERT_TRUE(q.exec("CREATE TABLE \"Alt T\" (id INTEGER NOT NULL PRIMARY KEY, nm VARCHAR(50) DEFAULT 'x' NOT NULL,"
                       " note VARCHAR(10), gone INTEGER)"));
    ASSERT_TRUE(q.exec("INSERT INTO \"Alt T\" (id, nm, note) VALUES (1, 'a', 'b')"));
    // The table was made behind the tree's back, so the tree must be read again before its node
    // can be found.
    Tree.RebuildTree();
    // Goes down one level at a time, expanding the connection and then Tables before looking for a
    // child in them.
    QTreeWidgetItem *tables = Expand(Tree, Child(Expand(Tree, ConnectionNode(Tree, QStringLiteral("Local"))), QStringLiteral("Tables")));
    QTreeWidgetItem *node = Child(tables, QStringLiteral("Alt T"));
    ASSERT_TRUE(node);
    const TDdlName table = TableOfNode(node);
    std::vector<TAlterColumnDef> cols;
    TSqliteTable def;
    QString error;
    ASSERT_TRUE(ReadAlterColumns(*conn, sdSQLite, table, cols, &error)) << error.toStdString();
    ASSERT_TRUE(ReadSqliteTable(*conn, table, def, &error)) << error.toStdString();
    TAlterTableWizard w(nullptr, &Tree, cols, conn, sdSQLite, table, &def);
    w.show();
    // Row 2 is note; column 2 is its type and column 5 its action.
    w.Grid->SetCell(2, 2, QStringLiteral("VARCHAR(40)"));
    w.Grid->SetCell(2, 5, QStringLiteral("MODIFY"));
    w.RefreshPreview();
    // The prefix goes inside the quotes, so the blank in the name does not break the working
    // table's name.
    EXPECT_TRUE(w.PreviewEditor->toPlainText().contains("CREATE TABLE \"qv_rebuild_Alt T\"")) << w.PreviewEditor->toPlainText().toStdString();
    w.RunAndCloseClick();
    ASSERT_TRUE(w.Executed) << Asked.join("\n").toStdString();
    EXPECT_EQ(Scalar("SELECT type FROM pragma_table_info('Alt T') WHERE name = 'note'"), "VARCHAR(40)");
    // Also shows that the row was copied: a lost note would make the whole concatenation NULL.
    EXPECT_EQ(Scalar("SELECT nm || note FROM \"Alt T\""), "ab");
}
