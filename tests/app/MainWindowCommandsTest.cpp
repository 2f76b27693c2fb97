// The command layer inside the real main window: the builder's query documents, the
// canvas and the explorer reached through the menu's actions, keys routed by focus,
// and a walk from the home page to a queried result with the keyboard alone.
#include "WorkAreaFixture.h"

#include "app/MainWindow.h"
#include "app/recent/RecentFiles.h"
#include "app/home/NewProjectList.h"
#include "app/TaxQueryConversion.h"
#include "commands/CommandMenu.h"
#include "compare/DataCompareDialog.h"
#include "editor/charts/AnalyticsFrame.h"
#include "editor/sql/RecoveryFiles.h"
#include "editor/results/ResultModel.h"
#include "editor/results/ResultSession.h"
#include "editor/sql/SQLEditor.h"
#include "editor/exec/SQLExecEditorLink.h"
#include "explorer/connections/NewConnectionWizard.h"
#include "explorer/ExplorerTree.h"
#include "explorer/objects/ObjectWizards.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "project/ProjectFile.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/documents/QBDocuments.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace qv;

namespace {

QString CreateShop(const QString &name)
{
    const QString path = qvtest::ScratchDir() + QLatin1Char('/') + name;
    QFile::remove(path);
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
    QString error;
    EXPECT_TRUE(conn.Open(&error)) << error.toStdString();
    for (const char *sql : {"CREATE TABLE CUSTOMERS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50))",
                            "INSERT INTO CUSTOMERS VALUES (1, 'Ada')", "INSERT INTO CUSTOMERS VALUES (2, 'Bob')"}) {
        QSqlQuery q(conn.Database());
        EXPECT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
    }
    conn.Close();
    return path;
}

struct MainCommandsFixture : MainWindowFixture {
    MainCommandsFixture() : MainWindowFixture("cmd-fdc") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        Requests.clear();
    }
    QAction *A(int i) { return M->Action(i); }
    // Opens a SQLite file as the explorer's active slot, the way the wizard does.
    void Connect(const QString &path)
    {
        auto *conn = new TDBConnection;
        conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        QString error;
        ASSERT_TRUE(conn->Open(&error)) << error.toStdString();
        X->AddConnection(conn, X->Editor, QStringLiteral("Shop"), X->QueryBuilder);
    }
};

} // namespace

TEST_F(MainCommandsFixture, ExplorerCommandsFollowTheExplorer)
{
    // With the explorer attached its commands have their targets; an unmodified project has nothing to save.
    EXPECT_TRUE(A(110)->isEnabled()) << "new connection";
    EXPECT_TRUE(A(67)->isEnabled()) << "refresh tree";
    EXPECT_TRUE(A(113)->isEnabled()) << "load connections";
    EXPECT_TRUE(A(111)->isEnabled()) << "connect: explorer without an open connection";
    EXPECT_FALSE(A(4)->isEnabled()) << "save";
    EXPECT_TRUE(A(5)->isEnabled()) << "save as";
    EXPECT_TRUE(A(6)->isEnabled()) << "load project";
    for (int i : {33, 92, 112, 119, 120})
        EXPECT_FALSE(A(i)->isEnabled()) << i;

    Connect(CreateShop(QStringLiteral("menu-shop.db")));
    M->UpdateActionStates();
    for (int i : {33, 92, 112, 119, 120})
        EXPECT_TRUE(A(i)->isEnabled()) << i;
    EXPECT_FALSE(A(111)->isEnabled());
    EXPECT_FALSE(A(34)->isEnabled());

    // A transaction begun from the menu is the editor tab's: its statements run inside it.
    A(33)->trigger();
    ASSERT_TRUE(WaitFor([&] { return E->TransactionActive(); }));
    M->UpdateActionStates();
    EXPECT_TRUE(A(34)->isEnabled());
    EXPECT_FALSE(A(33)->isEnabled());
    E->SetText(QStringLiteral("INSERT INTO CUSTOMERS VALUES (3, 'Cy')"));
    E->ExecuteQuery();
    ASSERT_TRUE(WaitFor([&] { return !W->ExecLink->TabBusy(E->GetActiveTabId()); }));
    A(35)->trigger();
    ASSERT_TRUE(WaitFor([&] { return !E->TransactionActive(); }));
    {
        QSqlQuery q(X->ActiveConnection()->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM CUSTOMERS")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 2) << "the rollback undid the insert";
    }

    // Drop table through the explorer's script runner, then the tree is rebuilt.
    Answer(QMessageBox::Ok, QStringLiteral("CUSTOMERS"));
    Answer(QMessageBox::Yes);
    A(92)->trigger();
    EXPECT_FALSE(X->ActiveConnection()->Database().tables().contains(QStringLiteral("CUSTOMERS")));

    // Disconnect removes the active slot; the connection commands swap.
    A(112)->trigger();
    EXPECT_TRUE(X->Slots.empty());
    EXPECT_TRUE(A(111)->isEnabled());
    EXPECT_FALSE(A(112)->isEnabled());
}

TEST_F(MainCommandsFixture, NewConnectionFromTheWorkAreaOpensTheWizard)
{
    ShowWorkArea();
    const QString db = CreateShop(QStringLiteral("wizard-shop.db"));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TNewConnectionWizard *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        shown = true;
        w->SelectPage(0, 6); // SQLite
        w->EditDatabase->setText(db);
        w->EditAlias->setText(QStringLiteral("Menu_SQLite"));
        w->ConnectClick();
    });
    ASSERT_TRUE(A(110)->isEnabled());
    A(110)->trigger();
    ASSERT_TRUE(shown);
    ASSERT_EQ(X->Slots.size(), 1u);
    ASSERT_NE(X->ActiveConnection(), nullptr);
    EXPECT_TRUE(X->ActiveConnection()->Connected());
    // The new connection refreshed the states through the explorer's events.
    EXPECT_TRUE(A(112)->isEnabled());
    EXPECT_FALSE(A(111)->isEnabled());
    EXPECT_TRUE(A(33)->isEnabled());
}

TEST_F(MainCommandsFixture, DemoUndoAndRedoThroughTheMenu)
{
    ASSERT_TRUE(A(132)->isEnabled());
    EXPECT_FALSE(A(19)->isEnabled());
    A(132)->trigger();
    ASSERT_FALSE(B->Nodes().empty());
    EXPECT_EQ(B->Nodes()[0]->Name, QStringLiteral("CLIENTI"));
    const size_t demo = B->Nodes().size();
    // The states follow the builder's own events.
    EXPECT_TRUE(A(19)->isEnabled());
    EXPECT_FALSE(A(20)->isEnabled());
    EXPECT_TRUE(A(36)->isEnabled());

    // The demo is built step by step; one undo takes back its last step (the note).
    A(19)->trigger();
    EXPECT_EQ(B->Nodes().size(), demo - 1);
    EXPECT_TRUE(A(20)->isEnabled());
    A(20)->trigger();
    EXPECT_EQ(B->Nodes().size(), demo);
    EXPECT_FALSE(A(20)->isEnabled());

    // Canvas commands: select all, remove the selected table (undoable), zoom to fit.
    B->SelectedNode = B->Nodes()[0].get();
    A(70)->trigger();
    EXPECT_EQ(B->Nodes().size(), demo - 1);
    A(19)->trigger();
    EXPECT_EQ(B->Nodes().size(), demo) << "the removal recorded an undo step";
    A(74)->trigger();
    EXPECT_EQ(B->Selection.size(), demo);
    A(75)->trigger();
    EXPECT_TRUE(B->Selection.empty());
    B->Zoom = 3.0;
    A(58)->trigger();
    EXPECT_EQ(B->Zoom, 1.0);

    // Search selects the first match; a relation is removed with an undo step.
    Answer(QMessageBox::Ok, QStringLiteral("ordini"));
    A(85)->trigger();
    ASSERT_NE(B->SelectedNode, nullptr);
    EXPECT_EQ(B->SelectedNode->Name, QStringLiteral("ORDINI"));
    const size_t relations = B->Relations().size();
    ASSERT_GT(relations, 0u);
    B->SelectedRelation = B->Relations()[0].get();
    M->UpdateActionStates();
    ASSERT_TRUE(A(72)->isEnabled());
    A(72)->trigger();
    EXPECT_EQ(B->Relations().size(), relations - 1);
    A(19)->trigger();
    EXPECT_EQ(B->Relations().size(), relations);

    Answer(QMessageBox::Ok, QStringLiteral("ARTICOLI"));
    A(69)->trigger();
    EXPECT_EQ(B->Nodes().back()->Name, QStringLiteral("ARTICOLI"));
    Answer(QMessageBox::Ok, QStringLiteral("recent"));
    A(77)->trigger();
    ASSERT_EQ(B->Ctes().size(), 1u);
    EXPECT_EQ(B->Ctes()[0]->Body, QStringLiteral("SELECT 1"));
    Answer(QMessageBox::Cancel);
    A(77)->trigger();
    EXPECT_EQ(B->Ctes().size(), 1u);
}

TEST_F(MainCommandsFixture, QueryTabsThroughTheMenu)
{
    EXPECT_EQ(B->GetQueryTabCount(), 0);
    EXPECT_FALSE(A(122)->isEnabled());
    EXPECT_FALSE(A(123)->isEnabled());
    A(121)->trigger();
    A(121)->trigger();
    ASSERT_EQ(B->GetQueryTabCount(), 2);
    const int second = B->GetQueryTabs()[1].Id;
    EXPECT_EQ(B->GetActiveQueryTabId(), second);
    EXPECT_EQ(B->GetQueryTabName(second), QStringLiteral("Query ") + QString::number(second));
    EXPECT_TRUE(A(122)->isEnabled());

    // Rename starts from the current name; an empty answer is taken as typed.
    Answer(QMessageBox::Ok, QStringLiteral("Sales"));
    A(123)->trigger();
    ASSERT_FALSE(Requests.empty());
    EXPECT_EQ(Requests.back().Default, QStringLiteral("Query ") + QString::number(second));
    EXPECT_EQ(B->GetQueryTabName(second), QStringLiteral("Sales"));

    // Undo stays with its tab: a table added on the second tab is not undone on the first.
    B->Canvas->AddTable(QStringLiteral("T2"), 10, 10);
    B->SwitchToQueryTab(B->GetQueryTabs()[0].Id);
    M->UpdateActionStates();
    EXPECT_FALSE(A(19)->isEnabled());
    B->SwitchToQueryTab(second);
    M->UpdateActionStates();
    EXPECT_TRUE(A(19)->isEnabled());

    // The diagram goes only when the answer says so.
    Requests.clear();
    A(122)->trigger();
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(B->GetQueryTabCount(), 2);
    Answer(QMessageBox::Yes);
    A(122)->trigger();
    EXPECT_EQ(B->GetQueryTabCount(), 1);
    EXPECT_FALSE(A(122)->isEnabled());
    EXPECT_TRUE(A(123)->isEnabled());
}

TEST_F(MainCommandsFixture, HistoryCommandsFollowTheBuilderHistory)
{
    for (int i : {124, 125, 127})
        EXPECT_FALSE(A(i)->isEnabled()) << i;
    EXPECT_TRUE(A(126)->isEnabled());
    // The editor's own history never enables the builder's history commands.
    E->AddToHistory(QStringLiteral("SELECT 1"));
    M->UpdateActionStates();
    EXPECT_FALSE(A(127)->isEnabled());

    B->AddHistoryEntry(QStringLiteral("SELECT NAME FROM CUSTOMERS"), QStringLiteral("names"));
    M->UpdateActionStates();
    for (int i : {124, 125, 127})
        EXPECT_TRUE(A(i)->isEnabled()) << i;

    const QString file = qvtest::ScratchDir() + QStringLiteral("/menu-history.json");
    QFile::remove(file);
    Answer(QMessageBox::Ok, file);
    A(127)->trigger();
    ASSERT_TRUE(QFile::exists(file));
    A(125)->trigger();
    EXPECT_EQ(B->GetHistoryCount(), 0);
    for (int i : {124, 125, 127})
        EXPECT_FALSE(A(i)->isEnabled()) << i;

    Answer(QMessageBox::Ok, file);
    A(126)->trigger();
    EXPECT_EQ(B->GetHistoryCount(), 1);
    EXPECT_TRUE(A(124)->isEnabled());

    // A file that cannot be read is reported and leaves the history as it was.
    Requests.clear();
    Answer(QMessageBox::Ok, file + QStringLiteral(".missing"));
    A(126)->trigger();
    ASSERT_EQ(Requests.size(), 2u);
    EXPECT_TRUE(Requests[1].Text.startsWith(Tr(QStringLiteral("msg.cant_open_file"))));
    EXPECT_EQ(B->GetHistoryCount(), 1);
}

TEST_F(MainCommandsFixture, AutoSaveCommandsAndAFailedWrite)
{
    EXPECT_TRUE(A(114)->isEnabled());
    EXPECT_FALSE(A(115)->isEnabled());
    const QString file = qvtest::ScratchDir() + QStringLiteral("/no-such-folder/auto.json");
    Answer(QMessageBox::Ok, file);
    A(114)->trigger();
    EXPECT_TRUE(B->IsAutoSaveEnabled());
    EXPECT_EQ(B->AutoSaveInterval, 120);
    EXPECT_FALSE(A(114)->isEnabled());
    EXPECT_TRUE(A(115)->isEnabled());

    // The timer's write fails: the user hears of it.
    Requests.clear();
    EXPECT_FALSE(B->Documents->AutoSaveTick());
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_TRUE(Requests[0].Text.startsWith(Tr(QStringLiteral("msg.error_prefix")) + file));

    A(115)->trigger();
    EXPECT_FALSE(B->IsAutoSaveEnabled());
    EXPECT_TRUE(A(114)->isEnabled());
}

TEST_F(MainCommandsFixture, KeysGoToTheFocusedComponent)
{
    ShowWorkArea();
    A(132)->trigger(); // the demo, so the diagram commands are live
    const size_t demo = B->Nodes().size();

    // Ctrl+A and Delete in the editor edit the text; the diagram keeps its tables.
    E->SetText(QStringLiteral("SELECT 1"));
    E->reEditor->setFocus();
    QTest::keyClick(E->reEditor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(E->reEditor, Qt::Key_Delete);
    EXPECT_TRUE(E->GetText().isEmpty());
    EXPECT_EQ(B->Nodes().size(), demo);
    EXPECT_TRUE(B->Selection.empty());

    // The same keys on the diagram select and remove its tables, and Ctrl+Z brings them back.
    B->setFocus();
    QTest::keyClick(B, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(B->Selection.size(), demo);
    QTest::keyClick(B, Qt::Key_Delete);
    EXPECT_TRUE(B->Nodes().empty()) << "the multi-selection goes, as the diagram's own Delete does";
    QTest::keyClick(B, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(B->Nodes().size(), demo);
    QTest::keyClick(B, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(B->Nodes().empty());
    QTest::keyClick(B, Qt::Key_Z, Qt::ControlModifier);

    // Ctrl+Z in the editor undoes typing, not the diagram.
    E->reEditor->setFocus();
    const QString before = E->GetText();
    QTest::keyClicks(E->reEditor, QStringLiteral("x"));
    QTest::keyClick(E->reEditor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(E->GetText(), before);
    EXPECT_EQ(B->Nodes().size(), demo);

    // Escape on the diagram closes the join chooser before it clears any selection.
    B->setFocus();
    B->SelectedNode = B->Nodes()[0].get();
    B->SelectedNode->Selected = true;
    B->Canvas->OpenJoinTypeChooser(200, 200);
    ASSERT_TRUE(B->Gestures().JoinPopupShown);
    QTest::keyClick(B, Qt::Key_Escape);
    EXPECT_FALSE(B->Gestures().JoinPopupShown);
    EXPECT_NE(B->SelectedNode, nullptr);
    QTest::keyClick(B, Qt::Key_Escape);
    EXPECT_EQ(B->SelectedNode, nullptr) << "deselect all";
}

TEST_F(MainCommandsFixture, KeyboardOnlyFromTheHomePageToAQueriedResult)
{
    ASSERT_TRUE(W->HomeVisible());
    W->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(W.get()));
    const QString db = CreateShop(QStringLiteral("walk-shop.db"));

    // Home page: the SQLite card, chosen with the arrow keys and started with Enter.
    W->ListBox1->setFocus();
    W->ListBox1->setCurrentRow(0);
    int sqliteRow = -1;
    for (int i = 0; i < W->ListBox1->count(); ++i)
        if (W->ListBox1->Record(i) && W->ListBox1->Record(i)->ImageIndex == 6)
            sqliteRow = i;
    ASSERT_GE(sqliteRow, 0);
    for (int i = 0; i < sqliteRow; ++i)
        QTest::keyClick(W->ListBox1, Qt::Key_Down);
    ASSERT_EQ(W->ListBox1->currentRow(), sqliteRow);

    bool connected = false;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TNewConnectionWizard *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->SelectedDriverId(), QStringLiteral("SQLite"));
        w->EditDatabase->setFocus();
        QTest::keyClicks(w->EditDatabase, db);
        w->ButtonConnect->setFocus();
        QTest::keyClick(w->ButtonConnect, Qt::Key_Space);
        connected = !X->Slots.empty();
    });
    QTest::keyClick(W->ListBox1, Qt::Key_Return);
    ASSERT_TRUE(connected);
    EXPECT_FALSE(W->HomeVisible());
    EXPECT_EQ(W->menuWidget(), M->MainMenu);

    // Work area: Tab reaches the editor, the query is typed and F5 runs it.
    W->activateWindow(); // the window manager's part once the wizard is gone
    ASSERT_TRUE(QTest::qWaitForWindowActive(W.get()));
    QWidget *focus = QApplication::focusWidget();
    QStringList visited;
    for (int i = 0; i < 60 && focus != E->reEditor; ++i) {
        QTest::keyClick(focus ? focus : static_cast<QWidget *>(W.get()), Qt::Key_Tab);
        focus = QApplication::focusWidget();
        visited << (focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("-"));
    }
    ASSERT_EQ(focus, E->reEditor) << visited.join(QLatin1Char(' ')).toStdString();
    QTest::keyClick(E->reEditor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(E->reEditor, QStringLiteral("SELECT NAME FROM CUSTOMERS ORDER BY ID"));
    QTest::keyClick(E->reEditor, Qt::Key_F5);
    TResultSession *session = W->ExecLink->Session();
    ASSERT_TRUE(WaitFor([&] { return !session->Busy() && session->HasResult(); }));
    TResultModel *result = session->Model();
    ASSERT_EQ(result->rowCount(), 2);
    EXPECT_EQ(result->data(result->index(0, 0)).toString(), QStringLiteral("Ada"));
}

// File > Exit with typed editor text asks: Cancel, or a save dialog left
// without a file, keeps the window; Yes writes the text to the chosen file;
// No closes without it.
TEST_F(MainCommandsFixture, ExitAsksBeforeTypedTextIsLost)
{
    ShowWorkArea();
    E->AddTab(QString(), QString(), -1);
    E->SetText(QStringLiteral("SELECT 'typed'"));
    ASSERT_TRUE(E->IsModified());
    const QString file = qvtest::ScratchDir() + QStringLiteral("/exit-tab.sql");
    QFile::remove(file);

    Answer(QMessageBox::Cancel);
    A(18)->trigger();
    EXPECT_TRUE(W->isVisible());
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Kind, TDialogKind::Question);
    EXPECT_EQ(Requests[0].Text, Fmt(Tr(QStringLiteral("editor.unsaved_tabs")), QStringLiteral("  Query 1"))) << Requests[0].Text.toStdString();

    Answer(QMessageBox::Yes);
    Answer(QMessageBox::Cancel, QString()); // the save dialog, cancelled
    A(18)->trigger();
    EXPECT_TRUE(W->isVisible());
    EXPECT_FALSE(QFile::exists(file));

    Answer(QMessageBox::Yes);
    Answer(QMessageBox::Ok, file);
    A(18)->trigger();
    EXPECT_FALSE(W->isVisible());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBFSELECT 'typed'\r\n"));
    EXPECT_FALSE(E->IsModified());

    W->show();
    E->SetText(QStringLiteral("SELECT 'dropped'"));
    Requests.clear();
    Answer(QMessageBox::No);
    A(18)->trigger();
    EXPECT_FALSE(W->isVisible());
    EXPECT_EQ(Requests.size(), 1u);
}

// File > Exit with unsaved grid edits asks about them after the typed text:
// Cancel keeps the window and the edits, Yes saves them into the table and closes.
TEST_F(MainCommandsFixture, ExitAsksBeforeUnsavedGridEditsAreLost)
{
    ShowWorkArea();
    const QString db = CreateShop(QStringLiteral("exit-edits.db"));
    Connect(db);
    E->SetText(QStringLiteral("SELECT ID, NAME FROM CUSTOMERS ORDER BY ID"));
    E->RunSQL();
    TResultSession *session = W->ExecLink->Session();
    ASSERT_TRUE(WaitFor([&] { return !session->Busy() && session->HasResult(); }));
    W->ExecLink->Panel()->EditToggleButton()->click();
    TResultModel *m = session->Model();
    ASSERT_TRUE(m->EditMode());
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("Ada Lovelace")));
    const QString asked = Fmt(Tr(QStringLiteral("edit.pending_close")), E->ActiveTab()->Name, 1);
    const auto name = [&] {
        TDBConnection conn;
        conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + db};
        EXPECT_TRUE(conn.Open());
        QSqlQuery q(conn.Database());
        return q.exec(QStringLiteral("SELECT NAME FROM CUSTOMERS WHERE ID = 1")) && q.next() ? q.value(0).toString() : QString();
    };

    Answer(QMessageBox::No); // the typed text is not kept
    Answer(QMessageBox::Cancel);
    A(18)->trigger();
    EXPECT_TRUE(W->isVisible());
    ASSERT_EQ(Requests.size(), 2u);
    EXPECT_EQ(Requests[1].Text, asked);
    EXPECT_EQ(m->PendingCount(), 1);
    EXPECT_EQ(name(), QStringLiteral("Ada"));

    Requests.clear();
    Answer(QMessageBox::No);
    Answer(QMessageBox::Yes);
    A(18)->trigger();
    EXPECT_FALSE(W->isVisible());
    ASSERT_EQ(Requests.size(), 2u);
    EXPECT_EQ(Requests[1].Text, asked);
    EXPECT_EQ(name(), QStringLiteral("Ada Lovelace"));
}

// Text of the user's stays through the start and through switches between
// connections, with every question answered by Enter: a tab recovered at start
// and text typed into a connection's tab are not handed to the builder's SQL.
TEST_F(MainCommandsFixture, RecoveredAndTypedTextSurviveTheStartAndConnectionSwitches)
{
    W.reset();
    const QString dead = QFileInfo(RecoveryFilePath(QStringLiteral("main"), 1)).path() +
                         QStringLiteral("/velmora_recovery_2147483000_main_1.sql");
    ASSERT_TRUE(WriteRecoveryFile(dead, QStringLiteral("SELECT 'recovered'")));
    SetDialogHook([this](const TDialogRequest &r) {
        Requests.push_back(r);
        const bool question = r.Kind == TDialogKind::Question;
        return TDialogAnswer{!question ? QMessageBox::Ok : r.DefaultButton != QMessageBox::NoButton ? r.DefaultButton : QMessageBox::Yes, {}};
    });
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ShowWorkArea();
    int recovered = -1;
    for (const TEditorTab &t : E->Tabs)
        if (t.Name.startsWith(QStringLiteral("[recovery]")))
            recovered = t.Id;
    ASSERT_GE(recovered, 0);

    Connect(CreateShop(QStringLiteral("switch-a.db")));
    Connect(CreateShop(QStringLiteral("switch-b.db")));
    const int typedTab = E->GetActiveTabId();
    E->SetText(QStringLiteral("SELECT NAME FROM CUSTOMERS -- mine"));
    for (int slot : {0, 1, 0, 1}) {
        X->ActivateSlot(slot);
        QTest::qWait(20);
    }
    E->StoreActiveTab();
    ASSERT_TRUE(E->FindTab(recovered));
    EXPECT_EQ(E->FindTab(recovered)->SQL.trimmed(), QStringLiteral("SELECT 'recovered'")) << "the recovery file keeps lines, each with its break";
    ASSERT_TRUE(E->FindTab(typedTab));
    EXPECT_EQ(E->FindTab(typedTab)->SQL, QStringLiteral("SELECT NAME FROM CUSTOMERS -- mine"));
    const QString replacePrefix = Tr(QStringLiteral("editor.builder_replace")).section(QLatin1Char('"'), 0, 0);
    for (const TDialogRequest &r : Requests)
        EXPECT_FALSE(r.Text.startsWith(replacePrefix)) << r.Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(OwnRecoveryFiles(QStringLiteral("main")).isEmpty()) << "the recovered text has this run's file";
}

// "Converti per Fiscora" aliases the builder's tables and converts the editor's text; a text the
// builder did not write stays as typed. "Gestione DROP" opens the drop-objects wizard, which
// without an active connection says so.
TEST_F(MainCommandsFixture, TaxConversionAndDropManagerFollowTheirRules)
{
    ShowWorkArea();
    ASSERT_TRUE(A(165)->isEnabled());
    Requests.clear();
    A(165)->trigger();
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Text, Tr(QStringLiteral("msg.no_active_conn")));
    // With a connection it lists the objects and drops the selection.
    const QString db = qvtest::ScratchDir() + QStringLiteral("/drop_wizard.db");
    QFile::remove(db);
    Connect(db);
    QSqlQuery(X->ActiveConnection()->Database()).exec(QStringLiteral("CREATE TABLE gone (x INTEGER)"));
    QString status;
    int listed = 0;
    // The objects are read off the window's thread before the wizard shows.
    qvtest::OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<TDropWizardForm *>(w);
        ASSERT_NE(dlg, nullptr);
        listed = dlg->ObjectList->count();
        dlg->SelectAllClick();
        Answer(QMessageBox::Yes);
        dlg->ExecuteClick();
        status = dlg->StatusLabel->text();
        dlg->reject();
    }, false);
    A(165)->trigger();
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(status, Tr(QStringLiteral("drop.completed")).replace(QStringLiteral("%d"), QStringLiteral("1")));
    E->SetText(QString());
    M->UpdateActionStates();
    EXPECT_FALSE(A(164)->isEnabled()) << "no editor text";

    QString shown;
    auto readDialog = [&] {
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<TBrennoForm *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            shown = dlg->Memo1->toPlainText();
            dlg->Button1->click();
        });
    };
    const QString typed = QStringLiteral("SELECT c.NOME\nFROM  contribuenti c");
    E->SetText(typed);
    M->UpdateActionStates();
    ASSERT_TRUE(A(164)->isEnabled());
    readDialog();
    A(164)->trigger();
    EXPECT_EQ(shown, QStringLiteral("SELECT c.NOME\nFROM <COMUNE>CONTRIBUENTI c\n"));
    EXPECT_EQ(E->GetText(), typed);

    // With a table in the builder: fresh aliases first, then the statement it wrote is converted.
    Answer(QMessageBox::Ok, QStringLiteral("IMMOBILI"));
    A(69)->trigger();
    ASSERT_EQ(B->Nodes().size(), 1u);
    B->Nodes()[0]->Alias = QStringLiteral("old");
    shown.clear();
    readDialog();
    A(164)->trigger();
    EXPECT_EQ(B->Nodes()[0]->Alias, TQBCanvas::AutoAliasName(0));
    EXPECT_TRUE(E->GetText().contains(QStringLiteral("\"IMMOBILI\" \"%1\"").arg(TQBCanvas::AutoAliasName(0))))
        << E->GetText().toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("FROM <COMUNE>IMMOBILI ") + TQBCanvas::AutoAliasName(0))) << shown.toStdString();
}

// The start page's Open is the load-project command: it follows that command's state and runs it.
TEST_F(MainCommandsFixture, StartPageOpenFollowsTheLoadProjectCommand)
{
    ASSERT_TRUE(W->HomeVisible());
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    EXPECT_TRUE(A(6)->isEnabled());
    EXPECT_TRUE(W->SpeedButton14->isEnabled());
    A(6)->setEnabled(false);
    EXPECT_FALSE(W->SpeedButton14->isEnabled());
    A(6)->setEnabled(true);
    // The dialog's title is the English table's; no file chosen keeps the home page.
    W->SpeedButton14->click();
    ASSERT_FALSE(Requests.empty());
    EXPECT_EQ(Requests.back().Kind, TDialogKind::OpenFile);
    EXPECT_EQ(Requests.back().Title, QStringLiteral("Open project"));
    EXPECT_TRUE(W->HomeVisible());
    M->UpdateActionStates();
    EXPECT_TRUE(W->SpeedButton14->isEnabled());
}

// The schema designer's menu sits between the schema and the DDL menus; the analytics page takes the title "Title".
TEST_F(MainCommandsFixture, DesignerMenuPlaceAndAnalyticsTitle)
{
    ShowWorkArea();
    QStringList titles;
    for (QAction *a : M->MainMenu->actions())
        titles << a->text();
    const int designer = titles.indexOf(Tr(QStringLiteral("menu.schema_designer")));
    ASSERT_GE(designer, 1);
    EXPECT_EQ(titles[designer - 1], Tr(QStringLiteral("menu.schema")));
    EXPECT_EQ(titles[designer + 1], Tr(QStringLiteral("menu.ddl")));

    Connect(CreateShop(QStringLiteral("analytics-shop.db")));
    E->SetText(QStringLiteral("SELECT ID, NAME FROM CUSTOMERS"));
    E->ExecuteQuery();
    TResultSession *session = W->ExecLink->Session();
    ASSERT_TRUE(WaitFor([&] { return !session->Busy() && session->HasResult(); }));
    W->PageControl1->setCurrentIndex(2);
    EXPECT_EQ(W->PageControl1->currentIndex(), 2);
    EXPECT_EQ(W->AnalyticsFrame->TitleEdit()->text(), QStringLiteral("Title"));
}

// The whole round: Save As from the menu, a changed workspace, and the project reopened
// the way the home page's recent projects open it, with the connection and its text back.
TEST_F(MainCommandsFixture, ProjectSavedFromTheMenuReopensFromTheRecentList)
{
    Connect(CreateShop(QStringLiteral("project-shop.db")));
    E->SetText(QStringLiteral("SELECT NAME FROM CUSTOMERS"));
    const QString path = qvtest::ScratchDir() + QStringLiteral("/round.mfdproj");
    QFile::remove(path);
    M->UpdateActionStates();
    ASSERT_TRUE(A(5)->isEnabled());
    Answer(QMessageBox::Ok, path);
    A(5)->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(M->ProjectFile, path);
    EXPECT_FALSE(M->Modified);
    EXPECT_NE(W->MRUQV1->FindEntry(path), nullptr);

    X->CloseAllConnections();
    E->SetText(QStringLiteral("something else"));
    ASSERT_TRUE(X->Slots.empty());
    Answer(QMessageBox::No); // do not save the changed workspace first
    W->ListRecent1OpenFile(nullptr, path);
    ASSERT_EQ(X->Slots.size(), 1u);
    EXPECT_FALSE(W->HomeVisible());
    EXPECT_EQ(X->Slots[0].Name, QStringLiteral("Shop"));
    EXPECT_TRUE(X->Slots[0].Connection->Connected());
    bool found = false;
    for (const TEditorTab &t : E->Tabs)
        found = found || t.SQL == QLatin1String("SELECT NAME FROM CUSTOMERS") ||
                (t.Id == E->GetActiveTabId() && E->GetText() == QLatin1String("SELECT NAME FROM CUSTOMERS"));
    EXPECT_TRUE(found);
    EXPECT_EQ(M->ProjectFile, path);

    // The builder's own Save Project writes the same file and makes it the current project.
    const QString builderPath = qvtest::ScratchDir() + QStringLiteral("/builder.fdproj");
    QFile::remove(builderPath);
    M->MarkModified();
    ASSERT_TRUE(bool(B->Canvas->Services.SaveProjectFile));
    B->Canvas->Services.SaveProjectFile(builderPath);
    EXPECT_TRUE(QFileInfo::exists(builderPath));
    EXPECT_EQ(M->ProjectFile, builderPath);
    EXPECT_FALSE(M->Modified);
}

// Two windows on one project add a connection each: the second save asks
// before it writes over the first's, and each answer does what it says.
TEST_F(MainCommandsFixture, SecondWindowAsksBeforeSavingOverAChangedProject)
{
    const QString path = qvtest::ScratchDir() + QStringLiteral("/shared.mfdproj");
    const QString other = qvtest::ScratchDir() + QStringLiteral("/shared-copy.mfdproj");
    const QString db = CreateShop(QStringLiteral("shared-shop.db"));
    auto labels = [](const QString &file) {
        TWorkspaceProject p;
        QString error;
        QStringList out;
        if (ReadProjectFile(file, &p, &error))
            for (const TProjectConnection &c : p.Connections)
                out << c.Label;
        return out;
    };
    auto slotNames = [](TPalvenor *x) {
        QStringList out;
        for (const TConnectionSlot &s : x->Slots)
            out << s.Name;
        return out;
    };
    auto add = [&](TPalvenor *x, const QString &name) {
        auto *conn = new TDBConnection;
        conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + db};
        ASSERT_TRUE(conn->Open());
        x->AddConnection(conn, x->Editor, name, x->QueryBuilder);
    };
    const struct {
        const char *Name;
        QMessageBox::StandardButton Answer;
        QStringList InFile, InSecondWindow, InOtherFile;
    } cases[] = {
        {"overwrite", QMessageBox::Ignore, {"second"}, {"second"}, {}},
        {"reload", QMessageBox::Reset, {"first"}, {"first"}, {}},
        {"save as", QMessageBox::Save, {"first"}, {"second"}, {"second"}},
        {"cancel", QMessageBox::Cancel, {"first"}, {"second"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(path);
        QFile::remove(other);
        X->CloseAllConnections();
        Answer(QMessageBox::Ok, path);
        ASSERT_TRUE(M->SaveProjectAs());
        auto second = std::make_unique<TForm3>();
        TVelmoraMenu *m2 = second->CommandLayer;
        ASSERT_TRUE(m2->OpenProjectFile(path));
        add(X, QStringLiteral("first"));
        M->MarkModified();
        Requests.clear();
        ASSERT_TRUE(M->SaveProject());
        EXPECT_TRUE(Requests.empty()) << "the file was as the first window left it";
        ASSERT_EQ(labels(path), QStringList{QStringLiteral("first")});

        add(second->Palvenor1, QStringLiteral("second"));
        m2->MarkModified();
        Answer(c.Answer);
        if (c.Answer == QMessageBox::Save)
            Answer(QMessageBox::Ok, other);
        const bool saved = m2->SaveProject();
        ASSERT_FALSE(Requests.empty());
        EXPECT_EQ(Requests.front().Text, Fmt(Tr(QStringLiteral("msg.project_changed_on_disk")), QStringLiteral("shared.mfdproj")));
        EXPECT_EQ(saved, c.Answer == QMessageBox::Ignore || c.Answer == QMessageBox::Save);
        EXPECT_EQ(labels(path), c.InFile);
        EXPECT_EQ(slotNames(second->Palvenor1), c.InSecondWindow);
        EXPECT_EQ(labels(other), c.InOtherFile);
        second->Palvenor1->CloseAllConnections();
        Answers.clear();
    }
}

// The data compare from the menu: the script lands in a new tab of the target's
// connection, and running it there brings the target in line with the source.
TEST_F(MainCommandsFixture, DataCompareScriptRunInItsTabSyncsTheTarget)
{
    ShowWorkArea();
    Connect(CreateShop(QStringLiteral("dc-source.db")));
    const QString targetPath = CreateShop(QStringLiteral("dc-target.db"));
    {
        TDBConnection t;
        t.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + targetPath};
        ASSERT_TRUE(t.Open());
        QSqlQuery q(t.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM CUSTOMERS WHERE ID = 1")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE CUSTOMERS SET NAME = 'Bo' WHERE ID = 2")));
    }
    Connect(targetPath);
    X->ActivateSlot(0);
    M->UpdateActionStates();
    ASSERT_TRUE(A(136)->isEnabled());
    bool driven = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *d = qobject_cast<TDataCompareDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        poll.stop();
        d->SourceTableCombo()->setCurrentText(QStringLiteral("CUSTOMERS"));
        d->TargetTableCombo()->setCurrentText(QStringLiteral("CUSTOMERS"));
        QTest::mouseClick(d->CompareButton(), Qt::LeftButton);
        driven = WaitFor([&] { return !d->IsRunning(); });
        QTest::mouseClick(d->SendButton(), Qt::LeftButton);
        d->close();
    });
    poll.start(10);
    A(136)->trigger();
    ASSERT_TRUE(driven);
    EXPECT_EQ(X->ActiveSlotIndex, 1);
    EXPECT_TRUE(E->GetText().startsWith(QStringLiteral("-- Data Sync Script: CUSTOMERS\n"))) << E->GetText().toStdString();
    E->ExecuteScript();
    ASSERT_TRUE(WaitFor([&] { return !W->ExecLink->TabBusy(E->GetActiveTabId()); }));
    QSqlQuery q(X->Slots[1].Connection->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID || ':' || NAME FROM CUSTOMERS ORDER BY ID")));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    EXPECT_EQ(rows, QStringList({"1:Ada", "2:Bob"}));
}

// The dialect menu on the Builder page: marked from the start, and a switch writes the
// builder's SQL in the chosen dialect while the explorer keeps its labels and open folders.
TEST_F(MainCommandsFixture, DialectSwitchKeepsTheExplorersLabelsAndTree)
{
    ShowWorkArea();
    M->ActivateBuilderPage();
    int marked = 0;
    for (int i = 145; i <= 152; ++i)
        marked += A(i)->isChecked();
    EXPECT_EQ(marked, 1) << "one dialect is marked at start";

    Connect(CreateShop(QStringLiteral("dialect-shop.db")));
    QTreeWidgetItem *conn = X->topLevelItem(X->topLevelItemCount() - 1);
    ASSERT_TRUE(conn);
    const QString label = conn->text(0);
    EXPECT_TRUE(label.contains(QStringLiteral("[SQLite]"))) << label.toStdString();
    conn->setExpanded(true);

    A(150)->trigger(); // Firebird
    EXPECT_EQ(B->Dialect(), sdFirebird);
    EXPECT_TRUE(A(150)->isChecked());
    ASSERT_EQ(X->topLevelItem(X->topLevelItemCount() - 1), conn) << "the tree is not rebuilt";
    EXPECT_EQ(conn->text(0), label);
    EXPECT_TRUE(conn->isExpanded());
    EXPECT_EQ(X->ActiveDialect(), sdSQLite);
}
