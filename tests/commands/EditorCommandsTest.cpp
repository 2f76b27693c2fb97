// The command layer over the real SQL editor control and the real query builder.
#include "commands/EditorPort.h"
#include "commands/CommandMenu.h"
#include "editor/sql/SQLEditor.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"

#include "FileSizeLimit.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QTest>

using namespace qv;

namespace {

// Fixture that drives the menu's commands against a live SQL editor and query builder sharing one
// main window. Tests trigger actions by their number and then check the editor's text, the menu's
// flags or the files on disk. Dialogs are answered by a hook that also records each request, so a
// command that asks a question runs on without a user. The hook reads SaveAnswer when a save
// dialog comes up, so a test must set it before triggering such a command.
class EditorCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        // Every dialog is answered Yes, but only a SaveFile request gets a file name; the others
        // get a null string.
        SetDialogHook([this](const TDialogRequest &r) {
            Requests.push_back(r);
            return TDialogAnswer{QMessageBox::Yes, r.Kind == TDialogKind::SaveFile ? SaveAnswer : QString()};
        });
        auto *central = new QWidget(&Window);
        auto *row = new QHBoxLayout(central);
        Editor = new TSQLEditor(central, true);
        Builder = new TOstrivel(central);
        Builder->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(Builder);
        row->addWidget(Editor);
        Window.setCentralWidget(central);
        Port = std::make_unique<TSQLEditorPort>(Editor);
        // The menu gets a raw pointer to the port, which the fixture keeps owning.
        Menu = new TVelmoraMenu(&Window, Port.get(), nullptr, nullptr);
        Menu->SetQueryBuilder(Builder);
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be gone before the fixture is destroyed.
        SetDialogHook(nullptr);
        // Deleted by hand while the port, editor and builder still exist, since members are
        // destroyed only after TearDown.
        delete Menu;
    }
    QAction *A(int i) { return Menu->Action(i); }

    QMainWindow Window;
    TSQLEditor *Editor = nullptr;
    TOstrivel *Builder = nullptr;
    std::unique_ptr<TSQLEditorPort> Port;
    TVelmoraMenu *Menu = nullptr;
    std::vector<TDialogRequest> Requests;
    QString SaveAnswer; // the file name a save dialog picks
};

} // namespace

TEST_F(EditorCommandsTest, TabCommandsDriveTheEditor)
{
    const int before = int(Editor->Tabs.size());
    A(0)->trigger();
    EXPECT_EQ(int(Editor->Tabs.size()), before + 1);
    Editor->SetText(QStringLiteral("select 1"));
    // This must make another tab current: otherwise the next SetText would overwrite "select 1"
    // and the final check would fail.
    A(2)->trigger();
    Editor->SetText(QStringLiteral("select 2"));
    A(3)->trigger();
    EXPECT_EQ(Editor->GetText(), QStringLiteral("select 1"));
}

TEST_F(EditorCommandsTest, GeneratedTabAndFormatting)
{
    auto n = std::make_unique<TQBTable>();
    n->Id = Builder->TakeId();
    n->Name = QStringLiteral("orders");
    n->Fields.emplace_back(QStringLiteral("id"), QStringLiteral("INTEGER"), true, false);
    // The model takes ownership here and n is null afterwards. The table goes straight into the
    // model, so the action states are refreshed by hand next.
    Builder->Model.Nodes.push_back(std::move(n));
    Menu->UpdateActionStates();
    // Triggering a disabled QAction does nothing, so the test stops here rather than failing later
    // for a less clear reason.
    ASSERT_TRUE(A(36)->isEnabled());
    A(36)->trigger();
    ASSERT_NE(Editor->ActiveTab(), nullptr);
    EXPECT_EQ(Editor->ActiveTab()->Name, QStringLiteral("Generated"));
    EXPECT_EQ(Editor->GetText(), Builder->GenerateSQL());

    Editor->SetText(QStringLiteral("select a,b from t where a=1"));
    Menu->UpdateActionStates();
    A(23)->trigger();
    // The editing surface keeps line feeds only.
    QString formatted = Editor->FormatSQL(QStringLiteral("select a,b from t where a=1"));
    formatted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(Editor->GetText(), formatted);
    // Without this, a formatter that returned its input unchanged would pass the comparison above.
    EXPECT_NE(formatted, QStringLiteral("select a,b from t where a=1"));
    A(25)->trigger();
    EXPECT_TRUE(Editor->GetText().isEmpty());
    // No UpdateActionStates call comes in between, so the action has to be disabled as a result of
    // the command itself.
    EXPECT_FALSE(A(25)->isEnabled());
}

TEST_F(EditorCommandsTest, EditsMarkTheProjectOnceStarted)
{
    Editor->SetText(QStringLiteral("x"));
    QTest::keyClicks(Editor->reEditor, QStringLiteral("abc"));
    // Typing before any project is started must leave the flag clear; the same keys set it after
    // action 163.
    EXPECT_FALSE(Menu->Modified);
    Menu->NewProjectCallback = [](QObject *) {};
    Menu->UpdateActionStates();
    // The new project replaces the tab: its typed text is saved to a file first.
    SaveAnswer = qvtest::ScratchDir() + QStringLiteral("/typed-before.sql");
    A(163)->trigger();
    EXPECT_TRUE(QFileInfo::exists(SaveAnswer));
    QTest::keyClicks(Editor->reEditor, QStringLiteral("abc"));
    EXPECT_TRUE(Menu->Modified);
}

TEST_F(EditorCommandsTest, EditingKeysStayWithTheEditor)
{
    Window.setMenuBar(Menu->MainMenu);
    Window.show();
    Window.activateWindow();
    // Qt delivers window shortcuts only in the active window, so the key checks mean nothing until
    // activation succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Editor->reEditor->setFocus();
    const bool completion = Editor->CompletionEnabled;
    QTest::keyClick(Editor->reEditor, Qt::Key_Space, Qt::ControlModifier);
    // Ctrl+Space must not toggle completion while the editor has focus, yet must do so from the
    // builder. Comparing with the starting value keeps the test independent of the default.
    EXPECT_EQ(Editor->CompletionEnabled, completion);
    Builder->setFocus();
    QTest::keyClick(Builder, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Editor->CompletionEnabled, !completion);
    Window.hide();
}

// Export SQL replaces the file only once the whole text is written: on a full disk
// the previous file stays and the message gives the system's reason.
TEST_F(EditorCommandsTest, ExportSqlKeepsThePreviousFileOnAFullDisk)
{
    SaveAnswer = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("export.sql"));
    Editor->SetText(QStringLiteral("select 1;\nselect 2;"));
    A(7)->trigger();
    // Opened without the Text flag, so the line endings are compared exactly as stored.
    QFile f(SaveAnswer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    // The file starts with the UTF-8 byte order mark, and each line ends in CRLF, including the
    // last one, which had no line break in the editor.
    EXPECT_EQ(first, QByteArray("\xEF\xBB\xBF" "select 1;\r\nselect 2;\r\n"));
    // A text that ends its last line has no empty line after it.
    Editor->SetText(QStringLiteral("select 1;\rselect 2;\n"));
    A(7)->trigger();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
    f.close();

    // 200000 ASCII characters need at least as many bytes, far above the 4096 limit, so the export
    // cannot finish.
    Editor->SetText(QString(200000, QLatin1Char('z')));
    // Dropping earlier requests ensures that the last one checked below comes from this export.
    Requests.clear();
    {
        // The inner block limits this object's life to the one export.
        qvtest::TFileSizeLimit full(4096);
        A(7)->trigger();
    }
    ASSERT_FALSE(Requests.empty());
    EXPECT_EQ(Requests.back().Kind, TDialogKind::Error);
    EXPECT_TRUE(Requests.back().Text.endsWith(QStringLiteral("File too large"))) << Requests.back().Text.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
    // The trailing wildcard also catches leftovers whose names extend export.sql, so a failed
    // export must not leave a partial file under such a name.
    EXPECT_EQ(QDir(qvtest::ScratchDir()).entryList({QStringLiteral("export.sql*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("export.sql")});
}
