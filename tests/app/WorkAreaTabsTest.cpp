// Editor and builder tabs in the real main window, driven by keys and clicks: new tabs
// join the connection on show and run on it, a generated script runs where the user is,
// and closing a connection leaves the strips, the canvas and the editor on one slot.
#include "WorkAreaFixture.h"

namespace {
using WorkAreaTabs = WorkAreaWindow;
} // namespace

// Every way of adding an empty tab makes one editor tab and one builder tab in the group
// of the connection on show, named after it, and the tab runs on that connection.
TEST_F(WorkAreaTabs, NewTabsJoinTheConnectionOnShowAndRunOnIt)
{
    Connect(QStringLiteral("alpha"));
    Connect(QStringLiteral("beta"));
    ASSERT_EQ(X->ActiveSlotIndex, 1);
    const int group = X->Slots[1].GroupId;
    TDBConnection *beta = X->Slots[1].Connection;
    struct {
        const char *Name;
        std::function<void()> Add;
        bool Empty;
    } ways[] = {
        {"Ctrl+T in the editor", [&] {
             E->reEditor->setFocus();
             QTest::keyClick(E->reEditor, Qt::Key_T, Qt::ControlModifier);
         }, true},
        {"Ctrl+T in the explorer", [&] {
             X->setFocus();
             QTest::keyClick(X, Qt::Key_T, Qt::ControlModifier);
         }, true},
        {"the editor strip's +", [&] { QTest::mouseClick(E, Qt::LeftButton, {}, QPoint(PlusX(), 14)); }, true},
        {"the builder strip's +", [&] {
             int x = 0;
             for (const TQBTab &t : B->QueryTabs)
                 if (t.GroupId == B->ActiveQueryGroup)
                     x += B->Canvas->TabBoxWidth(t.Name);
             QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(x + 10, 74));
         }, false},
        {"the menu entry", [&] { M->Action(0)->trigger(); }, true},
        {"Ctrl+T on the canvas", [&] {
             B->setFocus();
             QTest::keyClick(B, Qt::Key_T, Qt::ControlModifier);
         }, false},
        {"the builder's new-query-tab command", [&] { M->Action(121)->trigger(); }, false},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.Name);
        // The completion list of the typing before may have taken the activation (offscreen).
        W->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(W.get()));
        const size_t editorTabs = E->Tabs.size(), builderTabs = B->QueryTabs.size();
        Requests.clear();
        way.Add();
        ASSERT_EQ(E->Tabs.size(), editorTabs + 1);
        EXPECT_EQ(B->QueryTabs.size(), builderTabs + 1);
        const TEditorTab *tab = E->ActiveTab();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->GroupId, group);
        EXPECT_EQ(tab->Connection, beta);
        EXPECT_EQ(E->ExecConnection, beta);
        const TQBTab *query = BuilderTab(tab->BuilderTabId);
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->GroupId, group);
        EXPECT_EQ(query->GroupName, QStringLiteral("beta"));
        EXPECT_EQ(B->GetActiveQueryTabId(), query->Id);
        // A tab of the editor's commands is empty, so what the user types is the whole
        // statement; the builder's own shows the note of its empty diagram.
        EXPECT_EQ(E->GetText().isEmpty(), way.Empty) << E->GetText().toStdString();
        E->reEditor->setFocus();
        QTest::keyClick(E->reEditor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(E->reEditor, QStringLiteral("SELECT NAME FROM T"));
        QTest::keyClick(E->reEditor, Qt::Key_Escape);
        EXPECT_EQ(E->GetText(), QStringLiteral("SELECT NAME FROM T"));
        QTest::keyClick(E->reEditor, Qt::Key_F5);
        TResultSession *session = W->ExecLink->Session();
        ASSERT_TRUE(WaitFor([&] { return !session->Busy() && session->HasResult(); })) << session->StatusText.toStdString();
        EXPECT_EQ(session->Model()->data(session->Model()->index(0, 0)).toString(), QStringLiteral("beta"));
        EXPECT_TRUE(Requests.empty()) << Requests.front().Text.toStdString();
    }
    // The builder shows one group box per connection, none without a name, and the
    // project keeps every tab under the connection it runs on.
    for (const TQBTabGroup &g : B->Canvas->CollectTabGroups())
        EXPECT_FALSE(g.Name.isEmpty()) << g.GroupId;
    const TWorkspaceProject project = CollectWorkspace(*X, E, B);
    for (const TProjectEditorTab &t : project.EditorTabs)
        EXPECT_TRUE(t.Conn == QLatin1String("alpha") || t.Conn == QLatin1String("beta")) << t.Title.toStdString();
    for (const TProjectBuilderTab &t : project.BuilderTabs)
        EXPECT_TRUE(t.ConnName == QLatin1String("alpha") || t.ConnName == QLatin1String("beta")) << t.Name.toStdString();
}

// "Generate DDL to editor" opens the script in a tab of the connection the user is on:
// Execute script runs it there, and the project records that connection for the tab.
TEST_F(WorkAreaTabs, GeneratedDdlRunsOnTheConnectionOfTheUser)
{
    Connect(QStringLiteral("alpha"));
    Connect(QStringLiteral("beta"));
    X->ActivateSlot(0);
    TDBConnection *alpha = X->Slots[0].Connection;
    ASSERT_TRUE(W->SchemaDesigner1->ImportDDL(QStringLiteral("CREATE TABLE GEN_T (ID INTEGER NOT NULL PRIMARY KEY);")));
    QTabBar *pages = W->PageControl()->tabBar();
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(1).center());
    ASSERT_EQ(M->PageMode, 1);
    Requests.clear();
    M->Action(178)->trigger(); // Generate DDL to editor
    ASSERT_NE(E->ActiveTab(), nullptr);
    EXPECT_EQ(E->ActiveTab()->Name, QStringLiteral("Generated"));
    EXPECT_EQ(E->ActiveTab()->Connection, alpha);
    EXPECT_EQ(E->ExecConnection, alpha);
    E->reEditor->setFocus();
    QTest::keyClick(E->reEditor, Qt::Key_F6);
    ASSERT_TRUE(WaitFor([&] { return !W->ExecLink->TabBusy(E->GetActiveTabId()); }));
    EXPECT_TRUE(Requests.empty()) << Requests.front().Text.toStdString();
    EXPECT_TRUE(alpha->Database().tables().contains(QStringLiteral("GEN_T")));
    EXPECT_FALSE(X->Slots[1].Connection->Database().tables().contains(QStringLiteral("GEN_T")));
    const TWorkspaceProject project = CollectWorkspace(*X, E, B);
    bool recorded = false;
    for (const TProjectEditorTab &t : project.EditorTabs)
        if (t.Title == QLatin1String("Generated"))
            recorded = t.Conn == QLatin1String("alpha");
    EXPECT_TRUE(recorded);
}

// The page on show and the menus agree however the page changes: a designer command that
// switches to the builder's menus shows the builder, the analysis page takes the builder's
// menus, and a refused analysis page gives way to the page shown before, menus included.
TEST_F(WorkAreaTabs, ThePageOnShowAgreesWithItsMenus)
{
    Connect(QStringLiteral("alpha"));
    X->ActivateSlot(0);
    QTabWidget *pages = W->PageControl();
    const auto click = [&](int page) {
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
    };
    click(1);
    ASSERT_EQ(M->PageMode, 1);
    M->Action(178)->trigger(); // Generate DDL to editor
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(M->PageMode, 0);

    // No result yet: the analysis page is refused with a message.
    click(1);
    Requests.clear();
    click(2);
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests.front().Text, Tr(QStringLiteral("app.w_active_query")));
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(M->PageMode, 1);

    click(0);
    EXPECT_EQ(RunWithF5(QStringLiteral("SELECT NAME FROM T")), QStringLiteral("alpha"));
    click(1);
    click(2);
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(M->PageMode, 0);
    // A builder command on the analysis page keeps the analysis page.
    M->ActivateBuilderPage();
    EXPECT_EQ(pages->currentIndex(), 2);
    M->ActivateDesignerPage();
    EXPECT_EQ(pages->currentIndex(), 1);
}

// Disconnect from the explorer's menu: with the slot on show gone, the strips, the
// canvas and the editor show the slot that becomes active, and F5 runs there; with
// another slot gone, the tabs on show stay as they were.
TEST_F(WorkAreaTabs, DisconnectLeavesWhatIsShownAsTheStripsMarkIt)
{
    for (const char *name : {"alpha", "beta", "gamma"})
        Connect(QString::fromLatin1(name));
    auto disconnect = [&](const QString &name) {
        QTreeWidgetItem *node = nullptr;
        for (int i = 0; i < X->topLevelItemCount() && !node; ++i)
            if (X->topLevelItem(i)->text(0).startsWith(QStringLiteral("DB: ") + name + QStringLiteral("  [")))
                node = X->topLevelItem(i);
        ASSERT_NE(node, nullptr) << name.toStdString();
        QTest::mouseClick(X->viewport(), Qt::RightButton, {}, X->visualItemRect(node).center());
        QAction *entry = nullptr;
        for (QAction *a : X->ContextMenu()->actions())
            if (a->data().toString() == QLatin1String("tree.conn.disconnect"))
                entry = a;
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        X->ContextMenu()->close();
    };
    auto expectShown = [&](const QString &name) {
        const TConnectionSlot *s = SlotNamed(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(&X->Slots[size_t(X->ActiveSlotIndex)], s);
        EXPECT_EQ(B->ActiveQueryGroup, s->GroupId) << "the builder's group strip";
        const TQBTab *shown = BuilderTab(B->GetActiveQueryTabId());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GroupId, s->GroupId) << "the canvas";
        EXPECT_EQ(E->GroupFilter, s->GroupId) << "the editor's strip";
        ASSERT_NE(E->ActiveTab(), nullptr);
        EXPECT_EQ(E->ActiveTab()->GroupId, s->GroupId) << "the editor";
        EXPECT_EQ(E->ActiveTab()->BuilderTabId, shown->Id);
        EXPECT_EQ(RunWithF5(QStringLiteral("SELECT NAME FROM T")), name);
    };
    X->ActivateSlot(1);
    disconnect(QStringLiteral("beta"));
    ASSERT_EQ(X->Slots.size(), 2u);
    expectShown(QStringLiteral("gamma"));

    const int editorTab = E->GetActiveTabId(), builderTab = B->GetActiveQueryTabId();
    disconnect(QStringLiteral("alpha"));
    ASSERT_EQ(X->Slots.size(), 1u);
    expectShown(QStringLiteral("gamma"));
    EXPECT_EQ(E->GetActiveTabId(), editorTab);
    EXPECT_EQ(B->GetActiveQueryTabId(), builderTab);
}

// The project's modified mark follows what the project file holds: clicking tabs and
// connections leaves it clear, typing sets it (and Save with it) also after Save project
// as, Ctrl+S clears it, and a reopened project lists no tab as unsaved.
TEST_F(WorkAreaTabs, TheProjectIsModifiedExactlyWhenWhatItHoldsChanges)
{
    Connect(QStringLiteral("alpha"));
    Connect(QStringLiteral("beta"));
    E->reEditor->setFocus();
    QTest::keyClicks(E->reEditor, QStringLiteral("SELECT NAME FROM T"));
    const QString path = qvtest::ScratchDir() + QStringLiteral("/workday.mfdproj");
    QFile::remove(path);
    Answers.push_back({QMessageBox::Ok, path});
    M->Action(5)->trigger(); // Save project as
    ASSERT_TRUE(QFileInfo::exists(path));
    auto saveEnabled = [&] {
        M->UpdateActionStates();
        return M->Action(4)->isEnabled();
    };
    auto clickAround = [&] {
        for (const TQBTabGroup &g : B->Canvas->CollectTabGroups()) {
            int x = 0;
            for (const TQBTabGroup &before : B->Canvas->CollectTabGroups()) {
                if (before.GroupId == g.GroupId)
                    break;
                x += B->Canvas->GroupBoxWidth(before.Name);
            }
            QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(x + 10, 45));
            EXPECT_EQ(B->ActiveQueryGroup, g.GroupId);
            QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(10, 74));
            EXPECT_FALSE(M->Modified) << "builder group " << g.GroupId;
        }
        for (int i = 0; i < X->topLevelItemCount(); ++i) {
            QTreeWidgetItem *node = X->topLevelItem(i);
            if (!node->text(0).startsWith(QStringLiteral("DB: ")))
                continue;
            QTest::mouseClick(X->viewport(), Qt::LeftButton, {}, X->visualItemRect(node).center());
            EXPECT_FALSE(M->Modified) << node->text(0).toStdString();
        }
        QTest::mouseClick(E, Qt::LeftButton, {}, QPoint(10, 14));
        EXPECT_FALSE(M->Modified) << "editor tab";
    };
    EXPECT_FALSE(M->Modified);
    clickAround();

    E->reEditor->setFocus();
    QTest::keyClicks(E->reEditor, QStringLiteral(" "));
    EXPECT_TRUE(M->Modified);
    EXPECT_TRUE(saveEnabled());
    X->setFocus();
    QTest::keyClick(X, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(M->Modified);

    // Reopened: every tab as the file holds it, none unsaved, and clicks keep it clean.
    Requests.clear();
    Answers.push_back({QMessageBox::Ok, path});
    M->Action(6)->trigger(); // Open project
    ASSERT_EQ(X->Slots.size(), 2u);
    QTest::qWait(200); // what the load left to run later changes nothing either
    for (const TEditorTab &t : E->Tabs)
        EXPECT_FALSE(t.Modified) << t.Name.toStdString();
    EXPECT_FALSE(M->Modified);
    EXPECT_FALSE(saveEnabled());
    clickAround();
    // A new tab is held by the project too.
    E->reEditor->setFocus();
    QTest::keyClick(E->reEditor, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(M->Modified);
}

// Disconnect closes the connection's tabs: with typed text in them it asks as closing
// the program does. Cancel keeps the connection and the text, Yes writes the text to
// the file chosen, No closes with the text gone from the recovery files too.
TEST_F(WorkAreaTabs, DisconnectAsksAboutTheTextOfTheTabsItCloses)
{
    struct {
        QMessageBox::StandardButton Answer;
        bool Closed;
        bool Written;
    } cases[] = {
        {QMessageBox::Cancel, false, false},
        {QMessageBox::Yes, true, true},
        {QMessageBox::No, true, false},
    };
    const QString file = qvtest::ScratchDir() + QStringLiteral("/kept.sql");
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Answer));
        QFile::remove(file);
        Connect(QStringLiteral("alpha"));
        Connect(QStringLiteral("beta"));
        const int tab = E->GetActiveTabId();
        E->reEditor->setFocus();
        QTest::keyClicks(E->reEditor, QStringLiteral("SELECT 'typed work'"));
        E->SaveRecoveryFile(); // as the editor's timer does
        const QString recovery = RecoveryFilePath(E->RecoveryName(), tab);
        ASSERT_TRUE(QFileInfo::exists(recovery));
        Requests.clear();
        Answers.push_back({c.Answer, {}});
        if (c.Answer == QMessageBox::Yes)
            Answers.push_back({QMessageBox::Ok, file});

        X->ActivateSlot(1);
        QTreeWidgetItem *node = nullptr;
        for (int i = 0; i < X->topLevelItemCount(); ++i)
            if (X->topLevelItem(i)->text(0).startsWith(QStringLiteral("DB: beta  [")))
                node = X->topLevelItem(i);
        ASSERT_NE(node, nullptr);
        QTest::mouseClick(X->viewport(), Qt::RightButton, {}, X->visualItemRect(node).center());
        for (QAction *a : X->ContextMenu()->actions())
            if (a->data().toString() == QLatin1String("tree.conn.disconnect"))
                a->trigger();
        X->ContextMenu()->close();

        ASSERT_FALSE(Requests.empty());
        EXPECT_EQ(Requests.front().Kind, TDialogKind::Question);
        EXPECT_TRUE(Requests.front().Text.contains(QStringLiteral("Disconnecting beta"))) << Requests.front().Text.toStdString();
        EXPECT_TRUE(Requests.front().Text.contains(QStringLiteral("\n  beta\n"))) << Requests.front().Text.toStdString();
        EXPECT_EQ(SlotNamed(QStringLiteral("beta")) == nullptr, c.Closed);
        EXPECT_EQ(E->FindTab(tab) == nullptr, c.Closed);
        if (!c.Closed)
            EXPECT_TRUE(E->GetText().endsWith(QStringLiteral("SELECT 'typed work'")));
        EXPECT_EQ(QFileInfo::exists(file), c.Written);
        if (c.Written) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().contains("SELECT 'typed work'"));
        }
        EXPECT_EQ(QFileInfo::exists(recovery), !c.Closed);
        X->CloseAllConnections();
        E->ClearTabs();
    }
}

// Closing the window with unsaved text and answering No ("discard") leaves no recovery
// file, so the next start offers nothing back.
TEST_F(WorkAreaTabs, DiscardedTextLeavesNoRecoveryFile)
{
    Connect(QStringLiteral("alpha"));
    QStringList typed, names;
    for (const char *text : {"SELECT 1", "SELECT 2", "SELECT 3"}) {
        E->reEditor->setFocus();
        QTest::keyClick(E->reEditor, Qt::Key_T, Qt::ControlModifier);
        QTest::keyClicks(E->reEditor, QString::fromLatin1(text));
        typed << RecoveryFilePath(E->RecoveryName(), E->GetActiveTabId());
        names << E->ActiveTab()->Name;
    }
    E->SaveRecoveryFile(); // as the editor's timer does
    const QString name = E->RecoveryName();
    for (const QString &path : typed)
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    Answers.push_back({QMessageBox::No, {}});
    EXPECT_TRUE(W->close());
    ASSERT_FALSE(Requests.empty());
    for (const QString &n : names)
        EXPECT_TRUE(Requests.back().Text.contains(QStringLiteral("  ") + n)) << Requests.back().Text.toStdString();
    for (const QString &path : typed)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    // Whatever else was kept for recovery goes with the window.
    W.reset();
    EXPECT_TRUE(OwnRecoveryFiles(name).isEmpty()) << OwnRecoveryFiles(name).join(QLatin1Char(' ')).toStdString();
}
