// Typed text and unsaved result edits in the real main window never go without a
// question: closing one tab (each way the user can), running a statement again over
// its result's edits, a new or another project over the tabs, the first connection
// over text typed before it.
#include "WorkAreaFixture.h"

#include "editor/results/ResultGrid.h"
#include "platform/SafeFormat.h"

#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

namespace {

struct UnsavedWork : WorkAreaWindow {
    // The x of a tab's close mark in the editor's strip.
    int CloseMarkX(int tabId) const
    {
        int left = 2;
        for (const TEditorTab &t : E->Tabs) {
            if (!E->IsTabVisible(t))
                continue;
            if (t.Id == tabId)
                return left + E->TabWidth(t) - 9;
            left += E->TabWidth(t) + 1;
        }
        return -1;
    }
    // The x of a query tab's close mark in the builder's strip.
    int BuilderCloseMarkX(int queryTabId) const
    {
        int x = 0;
        for (const TQBTab &t : B->QueryTabs) {
            if (B->ActiveQueryGroup >= 0 && t.GroupId != B->ActiveQueryGroup)
                continue;
            const int w = B->Canvas->TabBoxWidth(t.Name);
            if (t.Id == queryTabId)
                return x + w - 7;
            x += w;
        }
        return -1;
    }
    // A second tab of the connection on show with text typed in it; its id.
    int TypedTab(const QString &text)
    {
        E->reEditor->setFocus();
        QTest::keyClick(E->reEditor, Qt::Key_T, Qt::ControlModifier);
        QTest::keyClicks(E->reEditor, text);
        return E->GetActiveTabId();
    }
    QString ValueInDb(const QString &db)
    {
        TDBConnection c;
        c.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + db};
        if (!c.Open())
            return QStringLiteral("<not open>");
        QSqlQuery q(c.Database());
        return q.exec(QStringLiteral("SELECT NAME FROM K")) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
};

} // namespace

// Every way of closing one tab asks about its typed text: Cancel keeps the tab, its text
// and its query tab; No closes both and leaves no recovery file. A tab without typed
// text closes unasked.
TEST_F(UnsavedWork, ClosingATabAsksAboutItsText)
{
    Connect(QStringLiteral("alpha"));
    struct {
        const char *Name;
        std::function<void(int tab)> Close;
    } ways[] = {
        {"the strip's close mark", [&](int tab) { QTest::mouseClick(E, Qt::LeftButton, {}, QPoint(CloseMarkX(tab), 14)); }},
        {"a middle click on the tab", [&](int tab) { QTest::mouseClick(E, Qt::MiddleButton, {}, QPoint(CloseMarkX(tab) - 20, 14)); }},
        {"Ctrl+W in the editor", [&](int) {
             E->reEditor->setFocus();
             QTest::keyClick(E->reEditor, Qt::Key_W, Qt::ControlModifier);
         }},
        {"the menu entry", [&](int) { M->Action(1)->trigger(); }},
        {"the builder strip's close mark", [&](int tab) {
             QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(BuilderCloseMarkX(E->FindTab(tab)->BuilderTabId), 74));
         }},
        {"the builder's remove-query-tab command", [&](int) { M->Action(122)->trigger(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.Name);
        const int tab = TypedTab(QStringLiteral("SELECT 'typed work'"));
        const int query = E->FindTab(tab)->BuilderTabId;
        ASSERT_NE(BuilderTab(query), nullptr);
        E->SaveRecoveryFile(); // as the editor's timer does
        const QString recovery = RecoveryFilePath(E->RecoveryName(), tab);
        ASSERT_TRUE(QFileInfo::exists(recovery));

        Requests.clear();
        Answers = {{QMessageBox::Cancel, {}}};
        way.Close(tab);
        ASSERT_EQ(Requests.size(), 1u);
        EXPECT_TRUE(Requests[0].Text.startsWith(QStringLiteral("Closing the tab discards"))) << Requests[0].Text.toStdString();
        EXPECT_TRUE(Requests[0].Text.contains(QStringLiteral("\n  ") + E->FindTab(tab)->Name + QLatin1Char('\n')));
        ASSERT_NE(E->FindTab(tab), nullptr);
        EXPECT_EQ(E->GetActiveTabId(), tab);
        EXPECT_EQ(E->GetText(), QStringLiteral("SELECT 'typed work'"));
        EXPECT_NE(BuilderTab(query), nullptr);

        Requests.clear();
        Answers = {{QMessageBox::No, {}}};
        way.Close(tab);
        EXPECT_EQ(Requests.size(), 1u);
        EXPECT_EQ(E->FindTab(tab), nullptr);
        EXPECT_EQ(BuilderTab(query), nullptr);
        EXPECT_FALSE(QFileInfo::exists(recovery));

        // A tab that holds only what the builder wrote goes unasked.
        E->reEditor->setFocus();
        QTest::keyClick(E->reEditor, Qt::Key_T, Qt::ControlModifier);
        const int empty = E->GetActiveTabId();
        Requests.clear();
        way.Close(empty);
        EXPECT_TRUE(Requests.empty()) << Requests.front().Text.toStdString();
        EXPECT_EQ(E->FindTab(empty), nullptr);
    }
    // Yes writes the text to the file chosen, then the tab goes.
    const QString file = qvtest::ScratchDir() + QStringLiteral("/closed-tab.sql");
    QFile::remove(file);
    const int tab = TypedTab(QStringLiteral("SELECT 'kept in a file'"));
    Answers = {{QMessageBox::Yes, {}}, {QMessageBox::Ok, file}};
    QTest::mouseClick(E, Qt::LeftButton, {}, QPoint(CloseMarkX(tab), 14));
    EXPECT_EQ(E->FindTab(tab), nullptr);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("SELECT 'kept in a file'"));
}

// A query tab whose diagram holds tables is work as typed text is: every way of closing
// it asks, No keeps the tab with its diagram, Yes closes it. The tab closed may be one
// that is not on show, whose diagram is kept as text.
TEST_F(UnsavedWork, ClosingATabAsksAboutItsDiagram)
{
    Connect(QStringLiteral("alpha"));
    struct {
        const char *Name;
        bool OtherTabOnShow;
        std::function<void(int tab)> Close;
    } ways[] = {
        {"the strip's close mark", false, [&](int tab) { QTest::mouseClick(E, Qt::LeftButton, {}, QPoint(CloseMarkX(tab), 14)); }},
        {"the strip's close mark of a tab not on show", true,
         [&](int tab) { QTest::mouseClick(E, Qt::LeftButton, {}, QPoint(CloseMarkX(tab), 14)); }},
        {"Ctrl+W in the editor", false, [&](int) {
             E->reEditor->setFocus();
             QTest::keyClick(E->reEditor, Qt::Key_W, Qt::ControlModifier);
         }},
        {"the builder strip's close mark", false, [&](int tab) {
             QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(BuilderCloseMarkX(E->FindTab(tab)->BuilderTabId), 74));
         }},
        {"the builder's remove-query-tab command", false, [&](int) { M->Action(122)->trigger(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.Name);
        E->reEditor->setFocus();
        QTest::keyClick(E->reEditor, Qt::Key_T, Qt::ControlModifier);
        const int tab = E->GetActiveTabId();
        const int query = E->FindTab(tab)->BuilderTabId;
        ASSERT_GE(B->Canvas->AddTable(QStringLiteral("ORDERS"), 10, 10), 0);
        ASSERT_GE(B->Canvas->AddTable(QStringLiteral("CUSTOMERS"), 200, 10), 0);
        int other = -1;
        if (way.OtherTabOnShow) {
            QTest::keyClick(E->reEditor, Qt::Key_T, Qt::ControlModifier);
            other = E->GetActiveTabId();
        }

        Requests.clear();
        Answers = {{QMessageBox::No, {}}};
        way.Close(tab);
        ASSERT_EQ(Requests.size(), 1u);
        EXPECT_EQ(Requests[0].Text, Fmt(Tr(QStringLiteral("qb.tab_diagram_close")), BuilderTab(query)->Name, 2));
        EXPECT_EQ(Requests[0].DefaultButton, QMessageBox::No);
        ASSERT_NE(E->FindTab(tab), nullptr);
        ASSERT_NE(BuilderTab(query), nullptr);
        if (other >= 0) {
            EXPECT_EQ(E->GetActiveTabId(), other);
            E->ActivateTab(tab);
        }
        EXPECT_EQ(B->GetActiveQueryTabId(), query);
        EXPECT_EQ(B->Model.Nodes.size(), 2u);

        if (other >= 0)
            E->ActivateTab(other);
        Requests.clear();
        Answers = {{QMessageBox::Yes, {}}};
        way.Close(tab);
        EXPECT_EQ(Requests.size(), 1u);
        EXPECT_EQ(E->FindTab(tab), nullptr);
        EXPECT_EQ(BuilderTab(query), nullptr);
        if (other >= 0)
            E->CloseTab(other);
    }
}

// F5 over a result that holds unsaved edits asks as closing its tab does: Cancel keeps
// the result with its edits and runs nothing, No runs over them, Yes saves them first.
TEST_F(UnsavedWork, RunningAgainAsksAboutTheResultsEdits)
{
    struct {
        QMessageBox::StandardButton Answer;
        const char *InDb;
        const char *Shown;
        bool Ran;
    } cases[] = {
        {QMessageBox::Cancel, "alpha", "edited", false},
        {QMessageBox::No, "alpha", "alpha", true},
        {QMessageBox::Yes, "edited", "edited", true},
    };
    const TConnectionSlot &slot = Connect(QStringLiteral("alpha"));
    const QString db = slot.Connection->Param(QStringLiteral("Database"));
    {
        QSqlQuery q(slot.Connection->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE K (ID INTEGER PRIMARY KEY, NAME TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO K VALUES (1, 'alpha')")));
    }
    TResultGrid *grid = W->ExecLink->Panel();
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Answer));
        ASSERT_EQ(RunWithF5(QStringLiteral("SELECT NAME, ID FROM K")), QStringLiteral("alpha"));
        TResultSession *session = W->ExecLink->Session();
        TResultModel *before = session->Model();
        grid->EditToggleButton()->click();
        ASSERT_TRUE(before->EditMode());
        QTableView *view = grid->Grid();
        const QPoint cell = view->visualRect(before->index(0, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        QWidget *cellEditor = QApplication::focusWidget();
        ASSERT_NE(cellEditor, nullptr);
        QTest::keyClick(cellEditor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cellEditor, QStringLiteral("edited"));
        QTest::keyClick(cellEditor, Qt::Key_Return);
        // The cell editor hands its text on once its key event is over.
        ASSERT_TRUE(WaitFor([&] { return before->HasPendingChanges(); }));

        Requests.clear();
        Answers = {{c.Answer, {}}};
        QSignalSpy finished(session, &TResultSession::Finished);
        E->reEditor->setFocus();
        QTest::keyClick(E->reEditor, Qt::Key_F5);
        ASSERT_EQ(Requests.size(), 1u);
        EXPECT_TRUE(Requests[0].Text.startsWith(QStringLiteral("Running again replaces the results of the tab \"alpha\", which hold 1 unsaved edits.")))
            << Requests[0].Text.toStdString();
        if (c.Ran) {
            ASSERT_TRUE(WaitFor([&] { return !finished.isEmpty() && !session->Busy() && session->HasResult(); }));
        } else {
            QTest::qWait(100);
            EXPECT_TRUE(finished.isEmpty());
            EXPECT_EQ(session->Model(), before);
        }
        EXPECT_EQ(session->Model()->data(session->Model()->index(0, 0)).toString(), QString::fromLatin1(c.Shown));
        EXPECT_EQ(ValueInDb(db), QString::fromLatin1(c.InDb));
        // Back to the table as it was for the next case.
        if (session->Model()->HasPendingChanges())
            session->Model()->CancelChanges();
        if (session->Model()->EditMode())
            grid->EditToggleButton()->click();
        QSqlQuery q(slot.Connection->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE K SET NAME = 'alpha'")));
    }
}

// A new project and opening a project take the tabs' place: typed text is asked about
// first, Cancel keeps the workspace as it was, No replaces it.
TEST_F(UnsavedWork, ReplacingTheWorkspaceAsksAboutTheTabsText)
{
    const QString path = qvtest::ScratchDir() + QStringLiteral("/other.mfdproj");
    {
        Connect(QStringLiteral("other"));
        Answers = {{QMessageBox::Ok, path}};
        QFile::remove(path);
        M->Action(5)->trigger(); // Save project as
        ASSERT_TRUE(QFileInfo::exists(path));
        X->CloseAllConnections();
        E->ClearTabs();
        M->NoProject = true;
    }
    struct {
        const char *Name;
        std::deque<TDialogAnswer> Before; // what comes before the question about the tabs
        std::function<void()> Replace;
    } ways[] = {
        {"New project", {}, [&] { M->Action(163)->trigger(); }},
        {"Open project", {{QMessageBox::Ok, path}}, [&] { M->Action(6)->trigger(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.Name);
        Connect(QStringLiteral("alpha"));
        const int tab = TypedTab(QStringLiteral("SELECT 'typed work'"));
        for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No}) {
            Requests.clear();
            Answers = way.Before;
            Answers.push_back({answer, {}});
            way.Replace();
            ASSERT_FALSE(Requests.empty());
            EXPECT_TRUE(Requests.back().Text.startsWith(QStringLiteral("These editor tabs hold text that was not saved")))
                << Requests.back().Text.toStdString();
            EXPECT_EQ(E->FindTab(tab) != nullptr, answer == QMessageBox::Cancel);
            EXPECT_EQ(SlotNamed(QStringLiteral("alpha")) != nullptr, answer == QMessageBox::Cancel);
        }
        X->CloseAllConnections();
        E->ClearTabs();
        M->NoProject = true;
    }
}

// Text typed while no tab is open keeps a tab of its own when the first connection
// opens its tab, and the connection's tab starts as the builder made it.
TEST_F(UnsavedWork, TextTypedBeforeTheFirstConnectionKeepsATab)
{
    ASSERT_EQ(E->ActiveTab(), nullptr);
    E->reEditor->setFocus();
    QTest::keyClicks(E->reEditor, QStringLiteral("SELECT 'before any connection'"));
    const TConnectionSlot &slot = Connect(QStringLiteral("alpha"));
    ASSERT_EQ(E->Tabs.size(), 2u);
    const TEditorTab *kept = nullptr;
    for (const TEditorTab &t : E->Tabs)
        if (t.GroupId < 0)
            kept = &t;
    ASSERT_NE(kept, nullptr);
    // The builder's note of the empty diagram stood in the surface before the typing.
    EXPECT_TRUE(kept->SQL.endsWith(QStringLiteral("SELECT 'before any connection'"))) << kept->SQL.toStdString();
    EXPECT_TRUE(E->IsTabVisible(*kept));
    EXPECT_EQ(E->ActiveTab()->GroupId, slot.GroupId);
    std::vector<int> unsaved = E->ModifiedTabIds();
    EXPECT_EQ(unsaved, std::vector<int>{kept->Id});
}

// Disconnecting a connection closes its tabs: a diagram with tables and typed SQL in
// them are asked about first, each way the user can disconnect. No keeps the
// connection with every tab and diagram; Yes (and discarding the text) closes them.
TEST_F(UnsavedWork, DisconnectingAsksAboutTheTabsDiagramsAndText)
{
    const struct {
        const char *Name;
        std::function<void(TPalvenor *x, TVelmoraMenu *m)> Disconnect;
    } ways[] = {
        {"the main menu's Disconnect", [](TPalvenor *, TVelmoraMenu *m) { m->Action(112)->trigger(); }},
        {"the tree's Disconnect", [](TPalvenor *x, TVelmoraMenu *) { x->RunMenuEntry(QStringLiteral("tree.conn.disconnect")); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.Name);
        TConnectionSlot &slot = Connect(QStringLiteral("alpha"));
        const int group = slot.GroupId;
        TDBConnection *conn = slot.Connection;
        // One tab with a diagram of two tables, one with typed SQL.
        const int diagramTab = TypedTab(QString());
        const int query = E->FindTab(diagramTab)->BuilderTabId;
        ASSERT_GE(B->Canvas->AddTable(QStringLiteral("ORDERS"), 10, 10), 0);
        ASSERT_GE(B->Canvas->AddTable(QStringLiteral("CUSTOMERS"), 200, 10), 0);
        const int typedTab = TypedTab(QStringLiteral("SELECT 42"));
        const QString typedName = E->FindTab(typedTab)->Name;
        auto groupTabs = [&] {
            return std::count_if(E->Tabs.begin(), E->Tabs.end(), [&](const TEditorTab &t) { return t.GroupId == group; });
        };
        const auto tabsBefore = groupTabs();

        Requests.clear();
        Answers = {{QMessageBox::No, {}}};
        way.Disconnect(X, M);
        ASSERT_EQ(Requests.size(), 1u);
        EXPECT_EQ(Requests[0].Text,
                  Fmt(Tr(QStringLiteral("qb.group_diagrams_disconnect")), QStringLiteral("alpha"),
                      QStringLiteral("%1 (2)").arg(BuilderTab(query)->Name)));
        EXPECT_EQ(Requests[0].DefaultButton, QMessageBox::No);
        EXPECT_TRUE(conn->Connected());
        EXPECT_EQ(groupTabs(), tabsBefore);
        ASSERT_NE(BuilderTab(query), nullptr);
        E->ActivateTab(diagramTab);
        EXPECT_EQ(B->Model.Nodes.size(), 2u);

        // Yes to the diagram, then the typed text's question: No discards it.
        Requests.clear();
        Answers = {{QMessageBox::Yes, {}}, {QMessageBox::No, {}}};
        way.Disconnect(X, M);
        ASSERT_EQ(Requests.size(), 2u);
        EXPECT_TRUE(Requests[1].Text.contains(typedName)) << Requests[1].Text.toStdString();
        EXPECT_EQ(SlotNamed(QStringLiteral("alpha")), nullptr);
        EXPECT_EQ(groupTabs(), 0);
        EXPECT_EQ(BuilderTab(query), nullptr);
    }
}
