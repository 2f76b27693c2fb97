// In the real main window, a key the focused diagram acts on reaches the diagram, not the
// menu entry that shares it; with the editor focused the menu entry keeps it.
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "commands/CommandMenu.h"
#include "editor/sql/SQLEditor.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Shows a real main window with the demo diagram loaded. Both routes by which a dialog can open
// are recorded and answered with Cancel, so no modal box holds up the run.
struct CanvasKeysInWindow : ::testing::Test {
    std::unique_ptr<TForm3> W;
    // Both pointers are borrowed from the window and dangle once TearDown has reset it.
    TOstrivel *B = nullptr;
    TSQLEditor *E = nullptr;
    QStringList Prompts;    // boxes of the menu's commands (their text prompts among them)
    QStringList Dialogs;    // the canvas's own dialogs

    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        // Installed before the window is created, so that a box raised while it starts is caught
        // too.
        SetDialogHook([this](const TDialogRequest &r) {
            Prompts << r.Title + QLatin1Char('|') + r.Text;
            return TDialogAnswer{QMessageBox::Cancel, {}};
        });
        TQBCanvas::DialogRunner() = [this](QDialog *dlg) {
            Dialogs << dlg->windowTitle();
            return int(mrCancel);
        };
        W = std::make_unique<TForm3>();
        W->resize(1400, 900);
        W->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
        W->Label9Click();
        W->activateWindow();
        // Qt gives a widget the keyboard focus only in the active window, and every hasFocus check
        // below relies on that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(W.get()));
        B = W->QueryBuilder;
        E = W->SQLEditor1;
        B->LoadDemo();
        // Set once more now that window and demo are up, because the checks compare English texts
        // such as "Search diagram" and "Query 2". The builder takes its language through a call of
        // its own.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        B->SetLanguage(0);
    }
    void TearDown() override
    {
        // The window goes first, while the hooks it may still call exist. Then the hooks are
        // removed, because they capture this fixture and would outlive it.
        W.reset();
        TQBCanvas::DialogRunner() = nullptr;
        SetDialogHook(nullptr);
    }
};

TEST_F(CanvasKeysInWindow, DiagramKeysReachTheDiagram)
{
    // Before prepares a state that the key must visibly change, and may be null. Check then looks
    // for the diagram's reaction and, where it matters, for the absence of the menu's. One Ctrl+-
    // must divide the zoom by 1.15, which gives about 0.87.
    const struct {
        const char *What;
        int Key;
        Qt::KeyboardModifiers Mods;
        std::function<void(CanvasKeysInWindow &)> Before;
        std::function<void(CanvasKeysInWindow &)> Check;
    } keys[] = {
        {"Ctrl+F opens the diagram's search", Qt::Key_F, Qt::ControlModifier, nullptr,
         [](auto &t) {
             EXPECT_EQ(t.Dialogs, QStringList{"Search diagram"});
             EXPECT_TRUE(t.Prompts.isEmpty()) << t.Prompts.join('\n').toStdString();
         }},
        {"Ctrl+Shift+F fits the diagram", Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier,
         [](auto &t) { t.E->SetText("select 1 from t"); },
         [](auto &t) {
             EXPECT_NE(t.B->Zoom, 1.0);
             // The menu's command on this key formats SQL; the unchanged lower-case text shows
             // that it did not run.
             EXPECT_EQ(t.E->GetText(), "select 1 from t") << "not formatted";
         }},
        {"Ctrl+0 resets the view", Qt::Key_0, Qt::ControlModifier,
         [](auto &t) {
             t.B->Zoom = 2.0;
             t.B->PanX = 50;
         },
         [](auto &t) {
             EXPECT_EQ(t.B->Zoom, 1.0);
             EXPECT_EQ(t.B->PanX, 0);
             EXPECT_EQ(t.B->PanY, 0);
         }},
        {"Ctrl+- zooms the diagram out", Qt::Key_Minus, Qt::ControlModifier, nullptr,
         [](auto &t) { EXPECT_NEAR(t.B->Zoom, 1.0 / 1.15, 1e-9); }},
        {"Ctrl+T adds a query tab", Qt::Key_T, Qt::ControlModifier,
         [](auto &t) { t.B->SetLanguage(0); },
         [](auto &t) {
             ASSERT_FALSE(t.B->QueryTabs.empty());
             // The new tab is numbered by the count that already includes it, so the second tab is
             // "Query 2".
             EXPECT_EQ(t.B->QueryTabs.back().Name, QStringLiteral("Query %1").arg(t.B->QueryTabs.size()));
             EXPECT_EQ(t.B->ActiveTab, int(t.B->QueryTabs.size()) - 1);
         }},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.What);
        // Each key starts from the same view and empty logs; otherwise the zoom left by one key
        // would decide the check of the next.
        B->Zoom = 1.0;
        B->PanX = B->PanY = 0;
        Prompts.clear();
        Dialogs.clear();
        if (k.Before)
            k.Before(*this);
        // Comes after Before, so the diagram has the focus whatever the preparation did.
        B->setFocus();
        ASSERT_TRUE(B->hasFocus());
        QTest::keyClick(B, Qt::Key(k.Key), k.Mods);
        k.Check(*this);
    }

    // Ctrl+W closes the query tab Ctrl+T made, not an editor tab.
    const size_t tabs = B->QueryTabs.size();
    QTest::keyClick(B, Qt::Key_T, Qt::ControlModifier);
    // Without this stop, a Ctrl+T that did nothing would let Ctrl+W close an older tab and blur
    // the cause.
    ASSERT_EQ(B->QueryTabs.size(), tabs + 1);
    QTest::keyClick(B, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(B->QueryTabs.size(), tabs);
}

// The counterpart of the test above: the same Ctrl+F and Ctrl+T, but with the focus in the
// editor's inner text widget.
TEST_F(CanvasKeysInWindow, WithTheEditorFocusedTheMenuKeepsTheKey)
{
    E->reEditor->setFocus();
    ASSERT_TRUE(E->reEditor->hasFocus());
    QTest::keyClick(E->reEditor, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Dialogs.isEmpty()) << "no diagram search from the editor";
    const size_t editorTabs = E->Tabs.size();
    QTest::keyClick(E->reEditor, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(E->Tabs.size(), editorTabs + 1) << "a new editor tab";
}

} // namespace
