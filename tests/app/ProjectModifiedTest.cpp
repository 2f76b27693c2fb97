// The project's modified mark in the real main window is true exactly when something
// its file holds has changed: typing and undoing back to the saved text, and the schema
// designer's changes, which the file does not hold.
#include "WorkAreaFixture.h"

namespace {

struct ProjectModified : WorkAreaWindow {
    // Saves the workspace as a project and checks that it is clean.
    void SaveProject()
    {
        const QString path = qvtest::ScratchDir() + QStringLiteral("/modified.mfdproj");
        QFile::remove(path);
        Answers = {{QMessageBox::Ok, path}};
        M->Action(5)->trigger(); // Save project as
        ASSERT_TRUE(QFileInfo::exists(path));
        ASSERT_FALSE(M->Modified);
    }
    bool Marked() const { return W->windowTitle().endsWith(QStringLiteral("*")); }
};

} // namespace

// Typing marks the project and the tab; taking the typing back, by undo or by hand,
// clears both, in the tab on show and in a tab that is not.
TEST_F(ProjectModified, UndoBackToTheSavedTextIsNoChange)
{
    Connect(QStringLiteral("alpha"));
    E->reEditor->setFocus();
    QTest::keyClick(E->reEditor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(E->reEditor, QStringLiteral("SELECT NAME FROM T"));
    const int first = E->GetActiveTabId();
    QTest::keyClick(E->reEditor, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClicks(E->reEditor, QStringLiteral("SELECT 2"));
    SaveProject();
    struct {
        const char *Name;
        std::function<void()> Back;
    } ways[] = {
        // The surface groups typed keys into one step of its own choosing: undo as the user does, until the text is back.
        {"undo", [&] {
             for (int i = 0; i < 6 && E->GetText() != QLatin1String("SELECT 2"); ++i)
                 QTest::keyClick(E->reEditor, Qt::Key_Z, Qt::ControlModifier);
         }},
        {"backspace", [&] {
             for (int i = 0; i < 6; ++i)
                 QTest::keyClick(E->reEditor, Qt::Key_Backspace);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.Name);
        E->reEditor->setFocus();
        QTest::keyClick(E->reEditor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(E->reEditor, QStringLiteral(" -- six"));
        QTest::keyClick(E->reEditor, Qt::Key_Backspace); // six keys of text in all
        EXPECT_TRUE(M->Modified);
        EXPECT_TRUE(Marked());
        EXPECT_TRUE(E->ActiveTab()->Modified);
        way.Back();
        EXPECT_EQ(E->GetText(), QStringLiteral("SELECT 2"));
        EXPECT_FALSE(E->ActiveTab()->Modified);
        EXPECT_FALSE(M->Modified);
        EXPECT_FALSE(Marked());
        M->UpdateActionStates();
        EXPECT_FALSE(M->Action(4)->isEnabled()) << "Save project";
    }
    // A change in one tab stays a change while another tab is on show and comes back.
    QTest::keyClicks(E->reEditor, QStringLiteral(";"));
    QTest::mouseClick(E, Qt::LeftButton, {}, QPoint(10, 14));
    ASSERT_EQ(E->GetActiveTabId(), first);
    EXPECT_TRUE(M->Modified);
    QTest::keyClicks(E->reEditor, QStringLiteral(" "));
    QTest::keyClick(E->reEditor, Qt::Key_Backspace);
    EXPECT_TRUE(M->Modified);
    // Nothing is left to ask about when the window closes with the texts as saved.
    int second = -1;
    for (const TEditorTab &t : E->Tabs)
        if (t.Id != first && E->IsTabVisible(t))
            second = t.Id;
    E->ActivateTab(second);
    QTest::keyClick(E->reEditor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(E->reEditor, Qt::Key_Backspace);
    EXPECT_FALSE(M->Modified);
    Requests.clear();
    EXPECT_TRUE(W->close());
    EXPECT_TRUE(Requests.empty()) << Requests.front().Text.toStdString();
}

// The project file holds no design: the designer's changes leave the project as it was.
TEST_F(ProjectModified, DesignerChangesLeaveTheProjectClean)
{
    Connect(QStringLiteral("alpha"));
    SaveProject();
    QTabBar *pages = W->PageControl()->tabBar();
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(1).center());
    ASSERT_EQ(M->PageMode, 1);
    ASSERT_TRUE(W->SchemaDesigner1->ImportDDL(QStringLiteral("CREATE TABLE D (ID INTEGER NOT NULL PRIMARY KEY);")));
    M->Action(169)->trigger(); // Add table
    M->Action(172)->trigger(); // Auto layout
    EXPECT_EQ(W->SchemaDesigner1->Schema().Tables.size(), 2);
    EXPECT_FALSE(M->Modified);
    EXPECT_FALSE(Marked());
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(0).center());
    EXPECT_FALSE(M->Modified);
}

// The design lives only in its own file: closing the window over changes no file holds
// asks; Cancel keeps the window, Yes saves the file the user names, No lets it go.
TEST_F(ProjectModified, ClosingOverAnUnsavedDesignAsks)
{
    const QString file = qvtest::ScratchDir() + QStringLiteral("/closing.sdschema");
    QFile::remove(file);
    QTabBar *pages = W->PageControl()->tabBar();
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(1).center());
    ASSERT_EQ(M->PageMode, 1);
    const QString question = Tr(QStringLiteral("sd.unsaved_close"));
    // An empty design has nothing to lose.
    EXPECT_TRUE(W->close());
    EXPECT_TRUE(Requests.empty());
    W->show();
    M->Action(169)->trigger(); // Add table
    struct {
        const char *Name;
        TDialogAnswer Answer;
        bool Closes;
    } cases[] = {
        {"cancel", {QMessageBox::Cancel, {}}, false},
        {"save", {QMessageBox::Yes, file}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Requests.clear();
        Answers = {c.Answer, {QMessageBox::Ok, file}};
        EXPECT_EQ(W->close(), c.Closes);
        ASSERT_FALSE(Requests.empty());
        EXPECT_EQ(Requests.front().Text, question);
        W->show();
    }
    EXPECT_TRUE(QFileInfo::exists(file));
    // As saved: nothing to ask; a change after it asks again, and No lets it go.
    Requests.clear();
    EXPECT_TRUE(W->close());
    EXPECT_TRUE(Requests.empty());
    W->show();
    M->Action(169)->trigger();
    Answers = {{QMessageBox::No, {}}};
    EXPECT_TRUE(W->close());
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests.front().Text, question);
    // A design loaded from its file is in that file.
    W->show();
    Answers = {{QMessageBox::Ok, file}};
    M->Action(180)->trigger(); // Load schema
    Requests.clear();
    EXPECT_TRUE(W->close());
    EXPECT_TRUE(Requests.empty());
}
