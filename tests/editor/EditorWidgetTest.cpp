// The editor control driven offscreen: typing, tabs and the tab strip, keys,
// find and replace, history, the builder link, groups, designer mode and
// crash recovery across a simulated restart.
#include "editor/EditorText.h"
#include "editor/results/CellDelegate.h"
#include "editor/sql/RecoveryFiles.h"
#include "editor/sql/SQLEditor.h"
#include "editor/exec/SQLExecEditorLink.h"
#include "i18n/LanguageManager.h"
#include "platform/SafeFormat.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include "EditorTestPrint.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qv;

namespace {

// The builder's side of the tab link, recording what the editor asks of it.
class TFakeBuilder : public TEditorQueryBuilder {
public:
    int NextQueryTab = 100;
    int ActiveQueryTab = -1;
    bool Suspended = false;
    std::vector<int> Closed;
    std::vector<std::pair<int, int>> Links;
    TSQLEditor *Editor = nullptr;
    TSQLDialect FDialect = sdStandard;
    int DialectCalls = 0;

    void SetSuspendEditorTabSync(bool s) override { Suspended = s; }
    int AddQueryTab(const QString &, int, TColor, const QString &) override
    {
        EXPECT_TRUE(Suspended);
        return NextQueryTab++;
    }
    void SetQueryTabEditorTab(int q, int e) override { Links.push_back({q, e}); }
    void SwitchToQueryTab(int q) override { ActiveQueryTab = q; }
    void CloseQueryTab(int q) override { Closed.push_back(q); }
    int GetActiveQueryTabId() const override { return ActiveQueryTab; }
    void SetSQLEditor(TSQLEditor *e) override { Editor = e; }
    TSQLEditor *SQLEditor() const override { return Editor; }
    TSQLDialect Dialect() const override { return FDialect; }
    void SetDialect(TSQLDialect d) override
    {
        FDialect = d;
        ++DialectCalls;
    }
};

class EditorWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDialogHook([this](const TDialogRequest &r) {
            Asked << r.Text;
            Defaults << r.DefaultButton;
            TDialogAnswer a;
            a.Button = Answer;
            return a;
        });
        for (const QString &f : OrphanRecoveryFiles())
            QFile::remove(f);
    }
    void TearDown() override { SetDialogHook(nullptr); }

    // Links the builder and opens the tab its active query writes to.
    int LinkedTab(TSQLEditor &ed, TFakeBuilder &builder)
    {
        ed.SetQueryBuilder(&builder);
        const int tab = ed.AddTab(QString(), QString(), -1);
        builder.ActiveQueryTab = ed.FindTab(tab)->BuilderTabId;
        return tab;
    }
    void Type(TSQLEditor &ed, const QString &text) { QTest::keyClicks(ed.reEditor, text); }
    void Key(TSQLEditor &ed, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(ed.reEditor, k, m); }

    // Runs f on the next modal dialog once it is shown.
    void OnModal(std::function<void(QWidget *)> f)
    {
        QTimer::singleShot(0, [f]() {
            QWidget *w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            f(w);
        });
    }

    QStringList Asked;
    QList<QMessageBox::StandardButton> Defaults;
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
};

std::unique_ptr<TDBConnection> SqliteConnection()
{
    auto c = std::make_unique<TDBConnection>();
    c->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
    EXPECT_TRUE(c->Open());
    return c;
}

} // namespace

TEST_F(EditorWidgetTest, StartsWithOneTabAndTypesIntoIt)
{
    TSQLEditor ed;
    ed.show();
    ASSERT_EQ(ed.Tabs.size(), 1u);
    EXPECT_EQ(ed.Tabs[0].Name, QStringLiteral("Query 1"));
    Type(ed, QStringLiteral("select 1"));
    EXPECT_EQ(ed.GetText(), QStringLiteral("select 1"));
    EXPECT_TRUE(ed.IsModified());
    ed.ClearModified();
    EXPECT_FALSE(ed.IsModified());
    // Tab inserts two blanks instead of moving the focus.
    Key(ed, Qt::Key_Tab);
    EXPECT_EQ(ed.GetText(), QStringLiteral("select 1  "));
    ed.tmrCaretStatusTimer();
    EXPECT_EQ(ed.LastCaretCol, 11);
}

// The unsaved mark is exactly "the text differs from the saved one" after edits
// anywhere in a text longer than the stretches compared at once, undo and redo,
// a character replaced by itself, a tab switch, and a saved text the surface reads
// otherwise than it was put in (a non-breaking space reads as a space).
TEST_F(EditorWidgetTest, UnsavedMarkIsTheTextDifferingFromTheSavedOne)
{
    TSQLEditor ed;
    ed.show();
    const QString saved = QStringLiteral("select 1 from t;\n").repeated(1000) + QStringLiteral("a\u00A0b");
    ed.SetText(saved);
    ed.ClearModified();
    const QString read = ed.GetText(); // the surface reads the space as a plain one
    ASSERT_EQ(read.size(), saved.size());
    const int firstId = ed.GetActiveTabId();
    const auto replace = [&ed](int from, int to, const QString &with) {
        QTextCursor c = ed.reEditor->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        c.insertText(with);
    };
    const auto end = [&ed](int back) { return ed.reEditor->document()->characterCount() - 1 - back; };
    struct Step {
        const char *Name;
        std::function<void()> Do;
        bool Modified;
    } steps[] = {
        {"type at the end", [&] { replace(end(0), end(0), QStringLiteral("x")); }, true},
        {"take it back", [&] { replace(end(1), end(0), QString()); }, false},
        {"a character replaced by itself", [&] { replace(3, 4, read.mid(3, 1)); }, false},
        {"a character replaced by another", [&] { replace(3, 4, QStringLiteral("Z")); }, true},
        {"and put back", [&] { replace(3, 4, read.mid(3, 1)); }, false},
        {"both ends changed, same length", [&] { replace(0, 1, QStringLiteral("Q")); replace(end(1), end(0), QStringLiteral("W")); }, true},
        {"the end undone", [&] { ed.reEditor->undo(); }, true},
        {"the start undone", [&] { ed.reEditor->undo(); }, false},
        {"redone", [&] { ed.reEditor->redo(); }, true},
        {"the start put back by hand", [&] { replace(0, 1, read.left(1)); }, false},
        {"a line split in the middle", [&] { replace(8000, 8000, QStringLiteral("\n")); }, true},
        {"and joined again", [&] { replace(8000, 8001, QString()); }, false},
        {"the space typed over with a plain one", [&] { replace(end(2), end(1), QStringLiteral(" ")); }, false},
        {"another tab and back, changed", [&] { replace(20, 20, QStringLiteral("y")); ed.AddTab(QStringLiteral("other"), QStringLiteral("x"), -1); ed.ActivateTab(firstId); }, true},
        {"then the change taken back", [&] { replace(20, 21, QString()); }, false},
        {"the whole text set again", [&] { ed.SetText(saved); }, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.Name);
        s.Do();
        ASSERT_EQ(ed.GetActiveTabId(), firstId);
        EXPECT_EQ(ed.GetText() != read, s.Modified);
        EXPECT_EQ(ed.IsModified(), s.Modified);
    }
}

// Whether there is any text, and any but white space, as the commands' states ask at every key.
TEST_F(EditorWidgetTest, HasTextTellsEmptyAndBlankTexts)
{
    TSQLEditor ed;
    struct Case {
        const char *Text;
        bool Any, NonBlank;
    } cases[] = {
        {"", false, false}, {" ", true, false}, {"  \n\t\n \u00A0", true, false}, {"\n\n  x", true, true}, {"x", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        ed.SetText(QString::fromUtf8(c.Text));
        EXPECT_EQ(ed.HasText(false), c.Any);
        EXPECT_EQ(ed.HasText(true), c.NonBlank);
        EXPECT_EQ(ed.HasText(true), !ed.GetText().trimmed().isEmpty());
    }
}

TEST_F(EditorWidgetTest, TabStripHitsFollowThePainter)
{
    TSQLEditor ed;
    ed.show();
    const int w0 = ed.TabWidth(ed.Tabs[0]);
    EXPECT_EQ(w0, std::max(80, QFontMetrics(QFont(QStringLiteral("Segoe UI"), 9)).horizontalAdvance(QStringLiteral("Query 1")) + 42));
    TEditorTab shortTab;
    shortTab.Name = QStringLiteral("Q");
    EXPECT_EQ(ed.TabWidth(shortTab), 80);
    EXPECT_EQ(ed.TabAtX(2), 0);
    EXPECT_EQ(ed.TabAtX(2 + w0), 0);
    EXPECT_EQ(ed.TabAtX(1), -1);
    // A click beside the boxes adds a tab, which becomes active.
    QTest::mouseClick(&ed, Qt::LeftButton, {}, QPoint(2 + w0 + 20, 10));
    ASSERT_EQ(ed.Tabs.size(), 2u);
    EXPECT_EQ(ed.Tabs[1].Name, QStringLiteral("Query 2"));
    EXPECT_EQ(ed.ActiveTabIndex, 1);
    // A left click on the first box activates it; on its last 18 pixels it closes it.
    QTest::mouseClick(&ed, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(ed.ActiveTabIndex, 0);
    QTest::mouseClick(&ed, Qt::LeftButton, {}, QPoint(2 + w0 - 5, 10));
    ASSERT_EQ(ed.Tabs.size(), 1u);
    EXPECT_EQ(ed.Tabs[0].Name, QStringLiteral("Query 2"));
    // The last tab without a group stays; a middle click does nothing then.
    QTest::mouseClick(&ed, Qt::MiddleButton, {}, QPoint(10, 10));
    EXPECT_EQ(ed.Tabs.size(), 1u);
    // Below the strip nothing happens.
    QTest::mouseClick(&ed, Qt::LeftButton, {}, QPoint(2 + w0 + 20, 40));
    EXPECT_EQ(ed.Tabs.size(), 1u);
}

TEST_F(EditorWidgetTest, TabsKeepTheirTextsAndKeysSwitchThem)
{
    TSQLEditor ed;
    ed.show();
    Type(ed, QStringLiteral("one"));
    Key(ed, Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(ed.Tabs.size(), 2u);
    Type(ed, QStringLiteral("two"));
    Key(ed, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ed.ActiveTabIndex, 0);
    EXPECT_EQ(ed.GetText(), QStringLiteral("one"));
    Key(ed, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ed.GetText(), QStringLiteral("two"));
    // Closing the inactive tab keeps the active tab's unsaved text.
    ed.CloseTab(ed.Tabs[0].Id);
    EXPECT_EQ(ed.GetText(), QStringLiteral("two"));
    Key(ed, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(ed.Tabs.size(), 1u);
    // Default names count the tabs, so they can repeat after a close.
    ed.AddTab(QString(), QString(), -1);
    EXPECT_EQ(ed.Tabs.back().Name, QStringLiteral("Query 2"));
}

// A text put in by a tab load or a set reads back as the surface holds it (line
// ends made one, the characters it stores otherwise read as it reads them), with
// no undo step for a load, one for a set, and the next edit seen at once.
TEST_F(EditorWidgetTest, TextPutInReadsBackAsTheSurfaceHoldsIt)
{
    const struct {
        const char *Name;
        QString Text;
    } cases[] = {
        {"plain lines", QStringLiteral("select 1;\nselect 2;\n")},
        {"CR LF and CR", QStringLiteral("select 1;\r\nselect 2;\rend")},
        {"no-break space", QStringLiteral("select\u00A01")},
        {"line and paragraph separators", QStringLiteral("a\u2028b\u2029c")},
        {"frame marks", QStringLiteral("a\uFDD0b\uFDD1c")},
        {"other letters", QStringLiteral("-- caf\u00E9 \u4E2D\nselect 1")},
        {"a no-break space far down", QStringLiteral("select 1;\n").repeated(1000) + QStringLiteral("\u00A0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TSQLEditor ed;
        ed.show();
        Type(ed, QStringLiteral("typed"));
        const int typed = ed.GetActiveTabId();
        ed.AddTab(QStringLiteral("loaded"), c.Text, -1);
        const QString held = ed.reEditor->document()->toPlainText();
        EXPECT_EQ(ed.GetText(), held);
        EXPECT_FALSE(ed.reEditor->document()->isModified());
        ed.UndoEdit();
        EXPECT_EQ(ed.GetText(), held) << "a load is no undo step";
        Type(ed, QStringLiteral("!"));
        EXPECT_EQ(ed.GetText(), QLatin1Char('!') + held);
        EXPECT_EQ(ed.GetText(), ed.reEditor->document()->toPlainText());

        ed.ActivateTab(typed);
        ed.SetText(c.Text);
        EXPECT_EQ(ed.GetText(), ed.reEditor->document()->toPlainText());
        EXPECT_EQ(ed.GetText(), held);
        ed.UndoEdit();
        EXPECT_EQ(ed.GetText(), QStringLiteral("typed")) << "one undo takes the set back";

        // Pasted over the middle of the text: "t[yp]ed".
        QTextCursor sel = ed.reEditor->textCursor();
        sel.setPosition(1);
        sel.setPosition(3, QTextCursor::KeepAnchor);
        ed.reEditor->setTextCursor(sel);
        ASSERT_TRUE(ed.PasteText(c.Text));
        EXPECT_EQ(ed.GetText(), QLatin1Char('t') + held + QStringLiteral("ed"));
        EXPECT_EQ(ed.GetText(), ed.reEditor->document()->toPlainText());
        ed.UndoEdit();
        EXPECT_EQ(ed.GetText(), QStringLiteral("typed")) << "one undo takes the paste back";
    }
}

TEST_F(EditorWidgetTest, CtrlEnterRunsOnTheActiveTabsConnectionOnly)
{
    TSQLEditor ed;
    ed.show();
    QStringList run;
    ed.OnExecuteSQL = [&](TSQLEditor *, const QString &sql, bool sel) { run << sql + (sel ? "|sel" : ""); };
    Type(ed, QStringLiteral("select 1"));
    Key(ed, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(run, QStringList{QStringLiteral("select 1")});

    // A connected tab, then a tab of its own without one: the second runs on nothing.
    auto conn = SqliteConnection();
    ed.SetTabConnection(ed.GetActiveTabId(), conn.get());
    EXPECT_EQ(ed.ExecConnection, conn.get());
    ed.AddTab(QString(), QString(), -1);
    EXPECT_EQ(ed.ExecConnection, nullptr);
    Type(ed, QStringLiteral("select 2"));
    Key(ed, Qt::Key_F5);
    EXPECT_EQ(run.last(), QStringLiteral("select 2"));
    ed.tmrCaretStatusTimer();
    EXPECT_EQ(ed.lblStatus->text(), qv::Tr(QStringLiteral("status.not_connected")));
    ed.ActivateTab(ed.Tabs[0].Id);
    ed.tmrCaretStatusTimer();
    EXPECT_TRUE(ed.lblStatus->text().startsWith(QStringLiteral("●  SQLite @ localhost")));
    EXPECT_TRUE(ed.btnBeginTx->isEnabled());

    // Transactions follow the connection, in the tab's session; a deleted
    // connection leaves no pointer behind.
    InstallSQLExecution(&ed);
    Key(ed, Qt::Key_B, Qt::ControlModifier);
    // The session's thread answers.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ed.TransactionActive(); }, 5000));
    ed.UpdateTransactionButtons();
    EXPECT_FALSE(ed.btnBeginTx->isEnabled());
    EXPECT_TRUE(ed.btnCommitTx->isEnabled());
    ed.RollbackTransaction();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ed.TransactionActive(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ed.memMessages->toPlainText().contains(QStringLiteral("[MSG] Transaction rolled back.")); }, 5000));
    conn.reset();
    EXPECT_EQ(ed.ExecConnection, nullptr);
    EXPECT_EQ(ed.Tabs[0].Connection, nullptr);
    ed.UpdateTransactionButtons();
    EXPECT_FALSE(ed.btnBeginTx->isEnabled());
}

TEST_F(EditorWidgetTest, CtrlSpaceCompletesAndEnterAccepts)
{
    TSQLEditor ed;
    ed.show();
    ed.SetSchemaInfo({QStringLiteral("customers"), QStringLiteral("orders")},
                     {{QStringLiteral("customers"), {QStringLiteral("id  INTEGER"), QStringLiteral("name")}}});
    Type(ed, QStringLiteral("SELECT * FROM cu"));
    EXPECT_TRUE(ed.CompletionEngine->Active); // letters open the list as they are typed
    Key(ed, Qt::Key_Escape);
    EXPECT_FALSE(ed.CompletionEngine->Active);
    Key(ed, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(ed.CompletionEngine->Active);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT * FROM cu")); // no blank typed
    EXPECT_EQ(ed.CompletionEngine->Items.front().Text, QStringLiteral("customers"));
    Key(ed, Qt::Key_Return);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT * FROM customers"));
    EXPECT_FALSE(ed.CompletionEngine->Active);
    // A qualifier keeps its part before the dot; one undo takes the insertion back.
    Type(ed, QStringLiteral(" c WHERE c.na"));
    Key(ed, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(ed.CompletionEngine->Active);
    Key(ed, Qt::Key_Tab);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT * FROM customers c WHERE c.name"));
    ed.UndoEdit();
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT * FROM customers c WHERE c.na"));
}

// A word typed in full stays as typed: its exact match ranks first, Enter after it
// breaks the line and Ctrl+Enter runs the text, where a longer name holding the same
// letters (JSON_BUILD_OBJECT for bid) would otherwise replace it.
TEST_F(EditorWidgetTest, EnterAfterAFinishedWordKeepsIt)
{
    TSQLEditor ed;
    ed.show();
    ed.SetSchemaInfo({QStringLiteral("pgbench_branches")},
                     {{QStringLiteral("pgbench_branches"), {QStringLiteral("bid  INTEGER"), QStringLiteral("bbalance  INTEGER"),
                                                            QStringLiteral("filler  CHAR")}}});
    QStringList run;
    ed.OnExecuteSQL = [&](TSQLEditor *, const QString &sql, bool) { run << sql; };
    const QString query = QStringLiteral("SELECT * FROM pgbench_branches ORDER BY bid");
    struct {
        const char *Name;
        Qt::KeyboardModifiers Mods;
        const char *Text; // after the key
        int Runs;
    } cases[] = {
        {"Enter", Qt::NoModifier, "SELECT * FROM pgbench_branches ORDER BY bid\n", 0},
        {"Ctrl+Enter", Qt::ControlModifier, "SELECT * FROM pgbench_branches ORDER BY bid", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        run.clear();
        ed.SetText(QString());
        Type(ed, query);
        ASSERT_TRUE(ed.CompletionEngine->Active);
        ASSERT_FALSE(ed.CompletionEngine->Items.empty());
        EXPECT_EQ(ed.CompletionEngine->Items.front().Text, QStringLiteral("bid"));
        EXPECT_TRUE(std::any_of(ed.CompletionEngine->Items.begin(), ed.CompletionEngine->Items.end(),
                                [](const TCompletionItem &i) { return i.Text == QLatin1String("JSON_BUILD_OBJECT"); }))
            << "the longer name is still offered, after the exact one";
        Key(ed, Qt::Key_Return, c.Mods);
        EXPECT_EQ(ed.GetText(), QString::fromUtf8(c.Text));
        EXPECT_FALSE(ed.CompletionEngine->Active);
        EXPECT_EQ(run.size(), c.Runs);
    }
    // A word not yet complete is still completed by Enter, and so is a row the user chose.
    ed.SetText(QString());
    Type(ed, QStringLiteral("SELECT * FROM pgbench_branches ORDER BY bba"));
    ASSERT_TRUE(ed.CompletionEngine->Active);
    Key(ed, Qt::Key_Return);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT * FROM pgbench_branches ORDER BY bbalance"));
    ed.SetText(QString());
    Type(ed, query);
    ASSERT_TRUE(ed.CompletionEngine->Active);
    Key(ed, Qt::Key_Down);
    const QString chosen = ed.CompletionEngine->Items[1].Text;
    Key(ed, Qt::Key_Return);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT * FROM pgbench_branches ORDER BY ") + chosen);
    // In comments and quoted text the words are prose: nothing pops up, Enter starts a line.
    for (const char *prose : {"-- the branches", "/* rows FROM branches", "SELECT 'branches"}) {
        SCOPED_TRACE(prose);
        ed.SetText(QString());
        Type(ed, QString::fromLatin1(prose));
        EXPECT_FALSE(ed.CompletionEngine->Active);
        Key(ed, Qt::Key_Return);
        EXPECT_EQ(ed.GetText(), QString::fromLatin1(prose) + QLatin1Char('\n'));
    }
}

TEST_F(EditorWidgetTest, CtrlSlashTogglesTheLineComment)
{
    TSQLEditor ed;
    ed.show();
    ed.SetText(QStringLiteral("a\n  -- x\nb"));
    QTextCursor c = ed.reEditor->textCursor();
    c.setPosition(4);
    ed.reEditor->setTextCursor(c);
    Key(ed, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(ed.GetText(), QStringLiteral("a\n   x\nb"));
    c.setPosition(ed.GetText().size());
    ed.reEditor->setTextCursor(c);
    Key(ed, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(ed.GetText(), QStringLiteral("a\n   x\n--b"));
}

TEST_F(EditorWidgetTest, FindNextWrapsAndReplaceAllIgnoresCase)
{
    TSQLEditor ed;
    ed.show();
    ed.SetText(QStringLiteral("select A from a where a = 1"));
    QTextCursor c = ed.reEditor->textCursor();
    c.setPosition(20);
    ed.reEditor->setTextCursor(c);
    int step = 0;
    std::vector<int> found;
    std::function<void(QWidget *)> drive = [&](QWidget *dlg) {
        if (step < 3) {
            dlg->findChild<QLineEdit *>(QStringLiteral("edtFind"))->setText(QStringLiteral("a"));
            ++step;
            OnModal(drive);
            if (step > 1)
                found.push_back(ed.reEditor->textCursor().selectionStart());
            dlg->findChild<QPushButton *>(QStringLiteral("btnFindNext"))->click();
        } else if (step == 3) {
            found.push_back(ed.reEditor->textCursor().selectionStart());
            dlg->findChild<QLineEdit *>(QStringLiteral("edtReplace"))->setText(QStringLiteral("aa"));
            ++step;
            OnModal(drive);
            dlg->findChild<QPushButton *>(QStringLiteral("btnReplaceAll"))->click();
        } else {
            dlg->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        }
    };
    OnModal(drive);
    ed.ShowFindReplace();
    // From offset 20: "a" of "a = 1" at 22, then wrapping to "A" at 7, then 14.
    EXPECT_EQ(found, (std::vector<int>{22, 7, 14}));
    EXPECT_EQ(ed.GetText(), QStringLiteral("select aa from aa where aa = 1"));
    EXPECT_TRUE(Asked.contains(qv::Tr(QStringLiteral("msg.replaced_all"))));
}

TEST_F(EditorWidgetTest, HistoryDialogOpensAnEntryInANewTab)
{
    TSQLEditor ed;
    ed.show();
    Key(ed, Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(Asked.contains(qv::Tr(QStringLiteral("msg.no_history"))));
    ed.AddToHistory(QStringLiteral("  select 1  "));
    ed.AddToHistory(QStringLiteral("select 1"));
    ed.AddToHistory(QStringLiteral("select 2"));
    ed.AddToHistory(QStringLiteral("SELECT 1"));
    ASSERT_EQ(ed.QueryHistory.size(), 3u);
    OnModal([](QWidget *dlg) {
        EXPECT_EQ(dlg->windowTitle(), qv::Tr(QStringLiteral("ed.w_history_title")).arg(3));
        auto *list = dlg->findChild<QListWidget *>(QStringLiteral("lstHistory"));
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("SELECT 1"));
        dlg->findChild<QLineEdit *>(QStringLiteral("edtSearch"))->setText(QStringLiteral(" 2 "));
        ASSERT_EQ(list->count(), 1);
        list->setCurrentRow(0);
        dlg->findChild<QPushButton *>(QStringLiteral("btnUse"))->click();
    });
    Key(ed, Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(ed.Tabs.back().Name, QStringLiteral("History"));
    EXPECT_EQ(ed.GetText(), QStringLiteral("select 2"));
    for (int i = 0; i < 205; ++i)
        ed.AddToHistory(QStringLiteral("q%1").arg(i));
    EXPECT_EQ(ed.QueryHistory.size(), 200u);
    EXPECT_EQ(ed.QueryHistory.front().SQL, QStringLiteral("q5"));
}

// A long statement in the history shows its start, in the list and in the preview, which
// lay their text out on the window's thread; it opens whole.
TEST_F(EditorWidgetTest, HistoryShowsTheStartOfALongStatementAndOpensItWhole)
{
    TSQLEditor ed;
    ed.show();
    const QString sql = QStringLiteral("select '") + QString(100000, QLatin1Char('x')) + QLatin1Char('\'');
    ed.AddToHistory(sql);
    OnModal([&](QWidget *dlg) {
        auto *list = dlg->findChild<QListWidget *>(QStringLiteral("lstHistory"));
        const QModelIndex first = list->model()->index(0, 0);
        EXPECT_EQ(static_cast<QStyledItemDelegate *>(list->itemDelegateForIndex(first))->displayText(first.data(), QLocale()),
                  sql.left(qv::TCellDelegate::ShownChars) + QChar(0x2026));
        list->setCurrentRow(0);
        emit list->itemClicked(list->item(0));
        EXPECT_TRUE(dlg->findChild<QPlainTextEdit *>(QStringLiteral("memPreview"))->toPlainText() ==
                    sql.left(qv::ViewLineChars) + QStringLiteral("\n\u2026"));
        dlg->findChild<QPushButton *>(QStringLiteral("btnUse"))->click();
    });
    ed.ShowQueryHistory();
    EXPECT_TRUE(ed.GetText() == sql);
}

TEST_F(EditorWidgetTest, FormatButtonFormatsAndFormatOptionsApply)
{
    TSQLEditor ed;
    ed.show();
    ed.SetText(QStringLiteral("select a, b from t where x = 1 and y = 2"));
    ed.pnlToolbar->findChild<QToolButton *>(QStringLiteral("btnFormat"))->click();
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT a,\n    b\nFROM t\nWHERE x = 1\n    AND y = 2"));
    OnModal([](QWidget *dlg) {
        dlg->findChild<QCheckBox *>(QStringLiteral("chkAndOr"))->setChecked(false);
        dlg->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    ed.ShowFormatterOptions();
    EXPECT_FALSE(ed.FormatOptions.AndOrNewLine);
    ed.FormatText();
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT a,\n    b\nFROM t\nWHERE x = 1 AND y = 2"));
}

TEST_F(EditorWidgetTest, BuilderSqlLandsInTheLinkedTabOnItsConnection)
{
    TSQLEditor ed;
    ed.show();
    TFakeBuilder builder;
    ed.SetQueryBuilder(&builder);
    EXPECT_TRUE(ed.Tabs.empty()); // the lone empty tab goes
    EXPECT_EQ(builder.Editor, &ed);
    const int a = ed.AddTab(QString(), QString(), -1);
    const int b = ed.AddTab(QString(), QString(), -1);
    ASSERT_EQ(builder.Links.size(), 2u);
    EXPECT_FALSE(builder.Suspended);
    auto conn = SqliteConnection();
    ed.SetTabConnection(a, conn.get());
    EXPECT_EQ(ed.ExecConnection, nullptr); // b is active and has none
    builder.ActiveQueryTab = ed.FindTab(a)->BuilderTabId;
    ed.SetBuilderSQL(QStringLiteral("SELECT * FROM t"));
    EXPECT_EQ(ed.GetActiveTabId(), a);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT * FROM t"));
    EXPECT_TRUE(ed.FindTab(a)->Modified);
    EXPECT_EQ(ed.ExecConnection, conn.get());
    // Free mode ignores the builder.
    ed.ToggleFreeEditMode();
    EXPECT_EQ(ed.btnMode->text(), qv::Tr(QStringLiteral("ed.w_mode_free")));
    ed.SetBuilderSQL(QStringLiteral("SELECT 2"));
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT * FROM t"));
    ed.ToggleFreeEditMode();
    // Closing a linked tab closes its query tab.
    ed.CloseTab(b);
    EXPECT_EQ(builder.Closed, std::vector<int>{101});
    // The tab on show took its SQLite connection's dialect; a second change to the same goes no further.
    EXPECT_EQ(ed.Dialect, sdSQLite);
    const int calls = builder.DialectCalls;
    ed.SetDialect(sdPostgreSQL);
    ed.SetDialect(sdPostgreSQL);
    EXPECT_EQ(builder.DialectCalls, calls + 1);
    ed.SetQueryBuilder(nullptr);
    EXPECT_EQ(builder.Editor, nullptr);
}

TEST_F(EditorWidgetTest, GroupsFilterAndRemovingAGroupKeepsTheActiveEdits)
{
    TSQLEditor ed;
    ed.show();
    auto conn = SqliteConnection();
    const int g0 = ed.AddTab(QStringLiteral("g0"), QStringLiteral("select 0"), 0);
    ed.SetGroupConnection(0, conn.get());
    EXPECT_EQ(ed.ExecConnection, conn.get());
    const int g1 = ed.AddTab(QStringLiteral("g1"), QStringLiteral("select 1"), 1);
    ed.SetTabGroupFilter(0);
    EXPECT_EQ(ed.GetActiveTabId(), g0);
    EXPECT_FALSE(ed.IsTabVisible(*ed.FindTab(g1)));
    EXPECT_TRUE(ed.IsTabVisible(ed.Tabs[0])); // the ungrouped first tab shows under every filter
    ed.ActivateTab(ed.Tabs[0].Id);
    Type(ed, QStringLiteral("unsaved"));
    ed.RemoveGroupTabs(0);
    EXPECT_EQ(ed.GroupFilter, -1);
    EXPECT_EQ(ed.Tabs.size(), 2u);
    EXPECT_EQ(ed.GetText(), QStringLiteral("unsaved"));
    EXPECT_EQ(ed.ExecConnection, nullptr);
    ed.ActivateTab(g1);
    ed.ClearTabs();
    EXPECT_TRUE(ed.Tabs.empty());
    EXPECT_EQ(ed.ExecConnection, nullptr);
    EXPECT_EQ(ed.GetText(), QString());
}

TEST_F(EditorWidgetTest, DesignerModeShowsOnlyTheDdlTab)
{
    TSQLEditor ed;
    ed.show();
    Type(ed, QStringLiteral("keep"));
    const int before = ed.GetActiveTabId();
    ed.EnterDesignerMode();
    ed.EnterDesignerMode();
    EXPECT_EQ(ed.Tabs.size(), 2u);
    EXPECT_EQ(ed.GroupFilter, -2);
    EXPECT_EQ(ed.GetText(), QStringLiteral("-- Genera il DDL dal pannello Schema Designer"));
    EXPECT_EQ(ed.TabAtX(2), 1);
    ed.SetDesignerDDL(QStringLiteral("CREATE TABLE t (id INT);"));
    EXPECT_EQ(ed.GetText(), QStringLiteral("CREATE TABLE t (id INT);"));
    EXPECT_EQ(ed.reEditor->textCursor().position(), 0);
    QStringList scripts;
    class TScriptRecorder : public TEditorExecutor {
    public:
        QStringList *Out;
        void ExecuteQuery(TSQLEditor *) override { *Out << QStringLiteral("query"); }
        void ExecuteScript(TSQLEditor *e) override { *Out << e->GetText(); }
    } recorder;
    recorder.Out = &scripts;
    ed.Executor = &recorder;
    Key(ed, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(scripts, QStringList{QStringLiteral("CREATE TABLE t (id INT);")});
    ed.LeaveDesignerMode();
    EXPECT_EQ(ed.GetActiveTabId(), before);
    EXPECT_EQ(ed.GetText(), QStringLiteral("keep"));
    EXPECT_EQ(ed.TabAtX(2), 0);
    EXPECT_EQ(ed.TabAtX(2 + ed.TabWidth(ed.Tabs[0]) + 10), -1); // the hidden DDL tab takes no room
    // After ClearTabs designer mode makes its DDL tab again.
    ed.ClearTabs();
    ed.EnterDesignerMode();
    EXPECT_EQ(ed.Tabs.size(), 1u);
    EXPECT_EQ(ed.GetActiveTabId(), ed.DesignerTabId);
    ed.Executor = nullptr;
}

TEST_F(EditorWidgetTest, CrashRecoveryAcrossASimulatedRestart)
{
    const QString folder = RecoveryFolder();
    ASSERT_FALSE(folder.isEmpty());
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    QStringList dyingFiles;
    {
        auto main = std::make_unique<TSQLEditor>(nullptr, true);
        TSQLEditor dialogEditor; // an editor of a dialog, with tab ids of its own
        Type(*main, QStringLiteral("first tab"));
        main->AddTab(QString(), QString(), -1);
        main->SetText(QStringLiteral("second\ntab"));
        main->AddTab(QString(), QString(), -1);
        Type(*main, QStringLiteral("closed"));
        Type(dialogEditor, QStringLiteral("dialog text"));
        main->SaveRecoveryFile();
        dialogEditor.SaveRecoveryFile();
        EXPECT_EQ(OwnRecoveryFiles(main->RecoveryName()).size(), 3u);
        EXPECT_EQ(OwnRecoveryFiles(dialogEditor.RecoveryName()).size(), 1u);
        main->CloseTab(main->Tabs[2].Id);
        EXPECT_EQ(OwnRecoveryFiles(main->RecoveryName()).size(), 2u);
        // A saved tab has nothing to recover.
        main->AddTab(QString(), QString(), -1);
        Type(*main, QStringLiteral("saved"));
        main->SaveRecoveryFile();
        main->ClearModified();
        EXPECT_EQ(OwnRecoveryFiles(main->RecoveryName()).size(), 2u);

        // The process dies: its files stay behind under a pid that no longer runs.
        for (const QString &f : OwnRecoveryFiles(main->RecoveryName())) {
            QString dead = QFileInfo(f).fileName();
            dead.replace(QStringLiteral("_%1_").arg(QCoreApplication::applicationPid()), QStringLiteral("_2147483000_"));
            ASSERT_TRUE(QFile::rename(f, QDir(folder).filePath(dead)));
            dyingFiles << dead;
        }
        main.reset();
        // A dialog editor of a running program neither offers nor deletes those files.
        TSQLEditor another;
        EXPECT_EQ(another.Tabs.size(), 1u);
        EXPECT_TRUE(Asked.isEmpty());
    }
    EXPECT_EQ(OrphanRecoveryFiles().size(), 2u);

    TSQLEditor restarted(nullptr, true);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0], qv::Tr(QStringLiteral("msg.recovery_found")));
    ASSERT_EQ(restarted.Tabs.size(), 2u);
    QStringList texts;
    for (TEditorTab &t : restarted.Tabs) {
        EXPECT_TRUE(t.Name.startsWith(QStringLiteral("[recovery] velmora_recovery_2147483000_main_")));
        restarted.ActivateTab(t.Id);
        texts << restarted.GetText();
    }
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("first tab\n"), QStringLiteral("second\ntab\n")}));
    EXPECT_TRUE(OrphanRecoveryFiles().isEmpty());
    EXPECT_EQ(OwnRecoveryFiles(restarted.RecoveryName()).size(), 2u) << "the old files go once this run's hold their text";
}

// A recovery file that is there but cannot be read (a read that fails with an
// I/O error) is not taken for a blank one and deleted: it stays, the user is told
// why, and the files after it still come back.
TEST_F(EditorWidgetTest, AnUnreadableRecoveryFileStaysWithItsReasonAndTheOthersComeBack)
{
    const QDir folder(RecoveryFolder());
    // Named to come first; /proc/self/mem opens, and its first page fails to read.
    const QString unreadable = folder.filePath(QStringLiteral("velmora_recovery_2147483000_main_1.sql"));
    const QString good = folder.filePath(QStringLiteral("velmora_recovery_2147483000_main_2.sql"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), unreadable));
    ASSERT_TRUE(WriteRecoveryFile(good, QStringLiteral("SELECT 2;\n")));
    ASSERT_EQ(OrphanRecoveryFiles(), (QStringList{unreadable, good}));
    QString text, error;
    EXPECT_FALSE(ReadRecoveryFile(unreadable, text, &error));
    EXPECT_FALSE(error.isEmpty());

    TSQLEditor restarted(nullptr, true);
    ASSERT_EQ(Asked.size(), 2);
    EXPECT_EQ(Asked[0], qv::Tr(QStringLiteral("msg.recovery_found")));
    EXPECT_EQ(Asked[1], Fmt(qv::Tr(QStringLiteral("editor.recovery_unreadable")), unreadable, error));
    ASSERT_EQ(restarted.Tabs.size(), 1u);
    EXPECT_EQ(restarted.GetText(), QStringLiteral("SELECT 2;\n"));
    EXPECT_TRUE(QFileInfo(unreadable).isSymLink()) << "the unreadable file was deleted";
    EXPECT_EQ(OrphanRecoveryFiles(), QStringList{unreadable});
    QFile::remove(unreadable);
}

// What the builder hands over without a change the user made to its query (a
// switch of dialect or tab, a load) replaces only the builder's own text: a
// recovered tab or text typed after a switch stays, and nobody is asked.
TEST_F(EditorWidgetTest, BuilderLeavesTheUsersTextAloneUnlessItsQueryChanged)
{
    TSQLEditor ed;
    ed.show();
    TFakeBuilder builder;
    LinkedTab(ed, builder);
    ed.SetBuilderSQL(QStringLiteral("SELECT \"A\" FROM \"T\""));
    ed.ResyncBuilderSQL(QStringLiteral("SELECT `A` FROM `T`"));
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT `A` FROM `T`")) << "the builder's own text follows it";

    Type(ed, QStringLiteral(" -- mine"));
    const QString typed = QStringLiteral("SELECT `A` FROM `T` -- mine");
    ed.ResyncBuilderSQL(QStringLiteral("-- No tables"));
    EXPECT_EQ(ed.GetText(), typed);

    // A tab of the user's own, as a recovered tab is: not linked to a builder tab.
    builder.ActiveQueryTab = -1;
    const int recovered = ed.AddTab(QStringLiteral("[recovery] x"), QStringLiteral("SELECT 'recovered'"), -1);
    ed.ResyncBuilderSQL(QStringLiteral("-- No tables"));
    EXPECT_EQ(ed.GetActiveTabId(), recovered);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 'recovered'"));
    EXPECT_TRUE(Asked.isEmpty());

    // A change the user made asks, and Enter keeps the recovered text.
    Answer = QMessageBox::No;
    ed.SetBuilderSQL(QStringLiteral("SELECT 1"));
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Defaults[0], QMessageBox::No);
    EXPECT_EQ(ed.FindTab(recovered)->SQL, QStringLiteral("SELECT 'recovered'"));
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 1"));
    EXPECT_NE(ed.GetActiveTabId(), recovered);
    ed.SetQueryBuilder(nullptr);
}

TEST_F(EditorWidgetTest, FloatsAndDocksBack)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *above = new QWidget(&host);
    layout->addWidget(above);
    auto *ed = new TSQLEditor(&host);
    layout->addWidget(ed);
    host.show();
    ed->DockEditor(); // docked: nothing
    ed->FloatEditor(-1, -1, 900, 550);
    ASSERT_TRUE(ed->Floating);
    ASSERT_NE(ed->FloatForm, nullptr);
    EXPECT_EQ(ed->window(), ed->FloatForm);
    EXPECT_EQ(ed->FloatForm->size(), QSize(900, 550));
    QWidget *form = ed->FloatForm;
    ed->FloatEditor(0, 0, 10, 10); // floating: nothing
    EXPECT_EQ(ed->FloatForm, form);
    form->close();
    EXPECT_FALSE(ed->Floating);
    EXPECT_EQ(ed->parentWidget(), &host);
    EXPECT_EQ(layout->indexOf(ed), 1);
    ed->FloatEditor(-1, -1, 900, 550);
    ed->DockEditor();
    EXPECT_EQ(ed->parentWidget(), &host);
    EXPECT_EQ(ed->FloatForm, nullptr);
    TSQLEditor orphan;
    orphan.FloatEditor(-1, -1, 900, 550);
    EXPECT_FALSE(orphan.Floating);
}

TEST_F(EditorWidgetTest, ThemeChangeRecoloursWithoutMarkingTheTab)
{
    TSQLEditor ed;
    ed.show();
    ed.SetText(QStringLiteral("select 'x' -- c"));
    ed.ClearModified();
    auto colourAt = [&](int pos) {
        const QTextBlock b = ed.reEditor->document()->firstBlock();
        for (const QTextLayout::FormatRange &r : b.layout()->formats())
            if (pos >= r.start && pos < r.start + r.length)
                return r.format.foreground().color();
        return QColor();
    };
    EXPECT_EQ(colourAt(0), TColorToQColor(TSQLEditorTheme().Keyword));
    ed.SetDarkMode(false);
    ed.tmrHighlightTimer();
    EXPECT_EQ(colourAt(0), TColorToQColor(0xFF0000));
    EXPECT_EQ(colourAt(8), TColorToQColor(TSQLEditorTheme::Light().String));
    EXPECT_EQ(colourAt(12), TColorToQColor(TSQLEditorTheme::Light().Comment));
    EXPECT_FALSE(ed.IsModified());
    ed.SetDarkMode(true);
    EXPECT_EQ(ed.Theme, TSQLEditorTheme());
}

// Builder SQL never silently replaces text the user typed: Yes replaces it as one
// undo step, No puts the SQL into a new tab that the builder then writes to,
// Cancel keeps the text and is not asked again for the same text.
TEST_F(EditorWidgetTest, BuilderAsksBeforeReplacingTypedText)
{
    TSQLEditor ed;
    ed.show();
    TFakeBuilder builder;
    const int a = LinkedTab(ed, builder);

    // Text the builder wrote itself is replaced unasked.
    Asked.clear();
    ed.SetBuilderSQL(QStringLiteral("SELECT 1"));
    ed.SetBuilderSQL(QStringLiteral("SELECT 2"));
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 2"));

    Type(ed, QStringLiteral(" -- mine"));
    const QString typed = QStringLiteral("SELECT 2 -- mine");
    ASSERT_EQ(ed.GetText(), typed);

    Answer = QMessageBox::Cancel;
    ed.SetBuilderSQL(QStringLiteral("SELECT 3"));
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0], Fmt(Tr(QStringLiteral("editor.builder_replace")), ed.Tabs[size_t(ed.ActiveTabIndex)].Name));
    EXPECT_EQ(Defaults.last(), QMessageBox::No) << "Enter keeps the text and opens a new tab for the SQL";
    EXPECT_EQ(ed.GetText(), typed);
    ed.SetBuilderSQL(QStringLiteral("SELECT 4"));
    EXPECT_EQ(Asked.size(), 1) << "the kept text is not asked about again";

    Answer = QMessageBox::Yes;
    Type(ed, QStringLiteral("!"));
    ed.SetBuilderSQL(QStringLiteral("SELECT 5"));
    EXPECT_EQ(Asked.size(), 2);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 5"));
    ed.UndoEdit();
    EXPECT_EQ(ed.GetText(), typed + QStringLiteral("!")) << "one undo brings the typed text back";

    Answer = QMessageBox::No;
    const size_t tabs = ed.Tabs.size();
    ed.SetBuilderSQL(QStringLiteral("SELECT 6"));
    EXPECT_EQ(Asked.size(), 3);
    ASSERT_EQ(ed.Tabs.size(), tabs + 1);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 6"));
    EXPECT_NE(ed.GetActiveTabId(), a);
    EXPECT_EQ(ed.FindTab(a)->SQL, typed + QStringLiteral("!"));
    EXPECT_EQ(ed.ActiveTab()->BuilderTabId, builder.ActiveQueryTab);
    // The builder's next SQL goes to the new tab, unasked.
    ed.SetBuilderSQL(QStringLiteral("SELECT 7"));
    EXPECT_EQ(Asked.size(), 3);
    EXPECT_EQ(ed.GetText(), QStringLiteral("SELECT 7"));
    EXPECT_EQ(ed.FindTab(a)->SQL, typed + QStringLiteral("!"));
    ed.SetQueryBuilder(nullptr);
}
