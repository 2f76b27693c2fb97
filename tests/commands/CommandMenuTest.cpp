/*
 * Drives the complete command menu with fakes for editor, explorer and designer, a real query
 * builder and, where SQL has to run, a real SQLite file. The fixture tests trigger actions by
 * index as a user would, while a dialog hook records each request and hands back answers queued
 * beforehand. Results are then read from the fakes' counters, the opened tabs, the window title or
 * the database. An action that is disabled ignores trigger(), so a test that changes something
 * behind the menu's back calls UpdateActionStates first. The last test stands apart and checks the
 * skipping of leading SQL comments.
 */
#include "CommandFakes.h"
#include "TestSupport.h"

#include "commands/CommandMenu.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>

#include <deque>

using namespace qv;
using namespace cmdtest;

namespace {

// Writes the calls that act on the schema into Calls in the order they arrive, so a test can
// compare a whole sequence at once. Undo and redo always report as available, which lets the
// shared commands 19 and 20 be triggered on the designer page.
class TDesignerFake : public TCmdDesigner {
public:
    QWidget Canvas;
    QString DDL;
    TSQLDialect FDialect = sdStandard;
    QWidget *Widget() override { return &Canvas; }
    QString GenerateDDL(bool) override { return DDL; }
    TSQLDialect Dialect() const override { return FDialect; }
    void SetDialect(TSQLDialect d) override { FDialect = d; }
    QStringList Calls;
    void AddTable(const QString &name) override { Calls << QStringLiteral("AddTable ") + name; }
    void StartDrawFK() override { Calls << QStringLiteral("StartDrawFK"); }
    void DeleteSelected() override { Calls << QStringLiteral("DeleteSelected"); }
    void AutoLayout() override { Calls << QStringLiteral("AutoLayout"); }
    void ZoomToFit() override { Calls << QStringLiteral("ZoomToFit"); }
    void ZoomIn() override { Calls << QStringLiteral("ZoomIn"); }
    void ZoomOut() override { Calls << QStringLiteral("ZoomOut"); }
    void Clear() override { Calls << QStringLiteral("Clear"); }
    void ShowImportDDL(QWidget *) override { Calls << QStringLiteral("ShowImportDDL"); }
    // The comma operator logs the path first and then returns true, so saving never fails here.
    bool SaveToFile(const QString &path, QString *) override { return Calls << QStringLiteral("Save ") + path, true; }
    bool LoadFromFile(const QString &path, QString *) override { return Calls << QStringLiteral("Load ") + path, true; }
    bool CanUndo() const override { return true; }
    bool CanRedo() const override { return true; }
    void Undo() override { Calls << QStringLiteral("Undo"); }
    void Redo() override { Calls << QStringLiteral("Redo"); }
};

// Finds each action's index by comparing pointers and returns the keys in menu order. Separators
// and submenu entries match no slot and are left out.
QStringList MenuKeysOf(QMenu *menu, const TVelmoraMenu &m)
{
    QStringList keys;
    for (QAction *a : menu->actions()) {
        for (int i = 0; i < ActionCount; ++i)
            if (m.Actions[size_t(i)] == a)
                keys << QString::fromUtf8(FindAction(i)->Key);
    }
    return keys;
}

// Follows submenus to any depth and ignores visibility, so commands in a hidden menu are found as
// well. Being a set, it counts an action placed in two menus once.
void CollectActions(QWidget *w, std::set<QAction *> &out)
{
    for (QAction *a : w->actions()) {
        out.insert(a);
        if (a->menu())
            CollectActions(a->menu(), out);
    }
}

// Builds window, menu and toolbar anew for each test. No designer is attached; the designer tests
// bring their own and detach it before it goes out of scope.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        Requests.clear();
        Answers.clear();
        SetDialogHook([this](const TDialogRequest &r) {
            Requests.push_back(r);
            // With nothing queued a dialog is answered with Ok and an empty text. Tests that need
            // another answer queue it before the trigger, in the order the dialogs appear.
            if (Answers.empty())
                return TDialogAnswer{QMessageBox::Ok, QString()};
            TDialogAnswer a = Answers.front();
            Answers.pop_front();
            return a;
        });
        auto *central = new QWidget(&Window);
        auto *row = new QHBoxLayout(central);
        // Adding the widgets to the layout makes them children of the window's central widget,
        // which is why TearDown has to detach them again.
        row->addWidget(&Explorer.Tree);
        row->addWidget(&Builder);
        row->addWidget(&Editor.Surface);
        Window.setCentralWidget(central);
        Builder.setFocusPolicy(Qt::StrongFocus);
        Menu = new TVelmoraMenu(&Window, &Editor, nullptr, &Explorer);
        Menu->SetQueryBuilder(&Builder);
        Window.addToolBar(&Bar);
        Menu->BuildToolbar(&Bar);
        // The start-up language switch rebuilds the tree once.
        EXPECT_EQ(Explorer.Rebuilds, 1);
        // Set back so that tests count only the rebuilds they cause themselves.
        Explorer.Rebuilds = 0;
    }
    void TearDown() override
    {
        SetDialogHook(nullptr);
        // Deleted while the editor, explorer and builder it points to are still alive.
        delete Menu;
        // These widgets are members of the fixture, not heap objects. A window deletes the
        // children it still has, so they must lose their parent before it is destroyed.
        for (QWidget *w : std::initializer_list<QWidget *>{&Explorer.Tree, &Builder, &Editor.Surface, &Bar})
            w->setParent(nullptr);
        if (Conn) {
            Conn->Close();
            delete Conn;
        }
    }
    void Answer(QMessageBox::StandardButton b, const QString &text = {}) { Answers.push_back({b, text}); }
    // Opens the database without telling the menu, so callers refresh the action states
    // themselves. A failed assertion leaves just this helper, and Explorer.Conn then stays null.
    void OpenSQLite()
    {
        Conn = new TDBConnection();
        Conn->Params = {QStringLiteral("DriverID=SQLite"),
                        QStringLiteral("Database=") + QDir(qvtest::ScratchDir()).filePath(QStringLiteral("cmd.db"))};
        QString error;
        ASSERT_TRUE(Conn->Open(&error)) << error.toStdString();
        Explorer.Conn = Conn;
    }
    // Puts a table straight into the model, bypassing the user interface, and therefore refreshes
    // the SQL and the action states by hand. The reference stays valid when more nodes are added,
    // because the list holds pointers to separately allocated tables.
    TQBTable &AddNode(const QString &name)
    {
        auto n = std::make_unique<TQBTable>();
        n->Id = Builder.TakeId();
        n->Name = name;
        n->Fields.emplace_back(QStringLiteral("id"), QStringLiteral("INTEGER"), true, false);
        Builder.Model.Nodes.push_back(std::move(n));
        Builder.RefreshSQL();
        Menu->UpdateActionStates();
        return *Builder.Model.Nodes.back();
    }
    QAction *A(int i) { return Menu->Action(i); }

    // Declared before the window: the window goes first and must not free them.
    TEditorFake Editor;
    TExplorerFake Explorer;
    TOstrivel Builder;
    QToolBar Bar;
    QMainWindow Window;
    TVelmoraMenu *Menu = nullptr;
    TDBConnection *Conn = nullptr;
    std::vector<TDialogRequest> Requests;
    std::deque<TDialogAnswer> Answers;
};

} // namespace

TEST_F(CommandsTest, MenuIsBuiltFromTheTable)
{
    const QList<QAction *> top = Menu->MainMenu->actions();
    ASSERT_EQ(top.size(), 14);
    int visible = 0;
    for (QAction *a : top)
        visible += a->isVisible();
    // The one hidden entry of the 14 is the designer's menu, since a new menu starts on the
    // builder page.
    EXPECT_EQ(visible, 13);
    EXPECT_FALSE(Menu->DesignerMenu->menuAction()->isVisible());
    EXPECT_EQ(Menu->DesignerMenu->title(), Tr(QStringLiteral("menu.schema_designer")));

    // An empty list of recent projects still shows one line, a disabled placeholder.
    ASSERT_EQ(Menu->RecentMenu->actions().size(), 1);
    EXPECT_FALSE(Menu->RecentMenu->actions()[0]->isEnabled());
    EXPECT_EQ(Menu->RecentMenu->actions()[0]->text(), Tr(QStringLiteral("menu.recent_empty")));

    std::set<QAction *> inMenu;
    CollectActions(Menu->MainMenu, inMenu);
    for (const TActionDef &d : ActionTable())
        EXPECT_TRUE(inMenu.count(A(d.Index))) << d.Key;

    // The two tab commands sit in File and Tab, as one action each.
    int newTab = 0;
    // A std::function because the lambda calls itself and needs a named type for that. Unlike the
    // set above, it counts every place in which the action occurs.
    std::function<void(QWidget *)> count = [&](QWidget *w) {
        for (QAction *a : w->actions()) {
            newTab += a == A(0);
            if (a->menu())
                count(a->menu());
        }
    };
    count(Menu->MainMenu);
    EXPECT_EQ(newTab, 2);

    // Settings and the info menu are found by position, 11 and 13, so a new top-level menu in
    // front of them shifts these numbers.
    QMenu *settings = top[11]->menu();
    QMenu *dialects = settings->actions()[0]->menu();
    EXPECT_EQ(MenuKeysOf(dialects, *Menu),
              (QStringList{"dialect.standard", "dialect.sqlserver", "dialect.oracle", "dialect.mysql",
                           "dialect.postgresql", "dialect.firebird", "dialect.interbase", "dialect.sqlite"}));
    EXPECT_EQ(MenuKeysOf(top[13]->menu(), *Menu), QStringList{"action.info"});
}

TEST_F(CommandsTest, CaptionsHintsAndSlots)
{
    for (int empty : {142, 143, 144})
        EXPECT_EQ(A(empty), nullptr);
    // An empty slot, an index past the last command and a negative one must all be ignored. There
    // is nothing to compare; the calls just have to return.
    Menu->SetActionEnabled(143, true);
    Menu->SetActionImageIndex(184, 1);
    Menu->SetActionImageIndex(-1, 1);
    Menu->SetActionImageIndex(143, 1);
    EXPECT_EQ(A(163)->toolTip(), A(163)->text());
    EXPECT_EQ(A(163)->text(), Tr(QStringLiteral("action.new_project")));
    // The hint for this command has a text of its own, whereas 163 above repeats its caption.
    EXPECT_EQ(A(140)->toolTip(), Tr(QStringLiteral("auth.hint_change_password")));
    EXPECT_EQ(A(155)->toolTip(), QStringLiteral("Interfaccia in tedesco"));
    // Compared with key codes instead of text, which shows that "Ctrl+=" and "Ctrl+-" were parsed
    // as the keys meant, although "+" also separates the parts.
    EXPECT_EQ(A(174)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
    EXPECT_EQ(A(175)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
}

TEST_F(CommandsTest, ToolbarGroupsFollowThePage)
{
    const QList<QAction *> controls = Bar.actions();
    ASSERT_EQ(controls.size(), 40);
    int visible = 0;
    for (QAction *c : controls)
        visible += c->isVisible();
    // 40 controls less the 16 of the designer leave 24. Of these 17 belong to the builder, so 7
    // are shown on both pages.
    EXPECT_EQ(visible, 24);
    EXPECT_EQ(Menu->BuilderToolControls.size(), size_t(17));
    EXPECT_EQ(Menu->DesignerToolControls.size(), size_t(16));

    Menu->ActivateDesignerPage();
    for (QAction *c : Menu->BuilderToolControls)
        EXPECT_FALSE(c->isVisible());
    for (QAction *c : Menu->DesignerToolControls)
        EXPECT_TRUE(c->isVisible());
    for (QMenu *m : Menu->BuilderMenus)
        EXPECT_FALSE(m->menuAction()->isVisible());
    EXPECT_TRUE(Menu->DesignerMenu->menuAction()->isVisible());
    // Shared keys move to the page's own command.
    EXPECT_TRUE(A(57)->shortcut().isEmpty());
    EXPECT_EQ(A(173)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+0")));

    // Going back must undo the switch completely, including the key that 57 had lost.
    Menu->ActivateBuilderPage();
    EXPECT_EQ(Menu->PageMode, 0);
    for (QAction *c : Menu->BuilderToolControls)
        EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(A(57)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+0")));
    EXPECT_TRUE(A(173)->shortcut().isEmpty());
    // 178 shares F7 with Execute active (32), so it has no key on the builder page.
    EXPECT_TRUE(A(178)->shortcut().isEmpty());
}

TEST_F(CommandsTest, CommandsWithoutTargetStayDisabled)
{
    AddNode(QStringLiteral("orders"));
    EXPECT_TRUE(A(36)->isEnabled());   // gen_select: the builder generates it
    // sd_ai_generate waits for the designer's AI assistant: not even an explicit enable turns it on.
    EXPECT_FALSE(A(182)->isEnabled());
    Menu->SetActionEnabled(182, true);
    Menu->UpdateActionStates();
    EXPECT_FALSE(A(182)->isEnabled());
    // Holds in both directions: a command marked as pending must have no handler, and one without
    // the mark must have one.
    for (const TActionDef &d : ActionTable())
        EXPECT_EQ(d.Pending == nullptr, Menu->HasHandler(d.Index)) << d.Key;
}

TEST_F(CommandsTest, DataCompareOpensOnceAConnectionIsOpen)
{
    Menu->UpdateActionStates();
    EXPECT_FALSE(A(136)->isEnabled());
    OpenSQLite();
    Menu->UpdateActionStates();
    // Checked before the trigger, because a disabled action would do nothing and the count below
    // would fail without saying why.
    ASSERT_TRUE(A(136)->isEnabled());
    A(136)->trigger();
    EXPECT_EQ(Explorer.DataCompares, 1);
}

// A generator opens a new tab each time it runs, even when one named "Generated" is already there.
TEST_F(CommandsTest, GeneratorOpensAGeneratedTab)
{
    AddNode(QStringLiteral("orders"));
    A(36)->trigger();
    A(36)->trigger();
    ASSERT_EQ(Editor.Tabs.size(), size_t(2));
    EXPECT_EQ(Editor.Tabs[0].Name, QStringLiteral("Generated"));
    EXPECT_EQ(Editor.Tabs[1].Name, QStringLiteral("Generated"));
    EXPECT_EQ(Editor.Tabs[0].Text, Builder.GenerateSQL());
    EXPECT_EQ(Editor.Tabs[0].Group, -1);
    // The row generators open their statement, or their refusal, the same way.
    A(37)->trigger();
    A(41)->trigger();
    ASSERT_EQ(Editor.Tabs.size(), size_t(4));
    // Asks the builder for the same text again, so the test follows its SQL instead of fixing the
    // wording here.
    EXPECT_EQ(Editor.Tabs[2].Text, Builder.GenerateInsert(-1));
    EXPECT_EQ(Editor.Tabs[3].Name, QStringLiteral("Generated"));
    EXPECT_EQ(Editor.Tabs[3].Text, Builder.GenerateUpsert(-1, -1));
}

TEST_F(CommandsTest, DiagramCommandsDriveTheBuilder)
{
    TQBTable &t = AddNode(QStringLiteral("orders"));
    // Duplicate needs a selection.
    A(84)->trigger();
    EXPECT_EQ(Builder.Model.Nodes.size(), size_t(1));
    Builder.SelectedNode = &t;
    A(84)->trigger();
    EXPECT_EQ(Builder.Model.Nodes.size(), size_t(2));

    // Adding a self join (83) without a selection explains itself in a message, whereas
    // duplicating did nothing without one.
    Builder.SelectedNode = nullptr;
    A(83)->trigger();
    ASSERT_EQ(Requests.size(), size_t(1));
    EXPECT_EQ(Requests[0].Text, Tr(QStringLiteral("msg.select_table_first")));

    // The starting value is read, not assumed, so the test holds for either default.
    const bool mini = Builder.ShowMiniMap();
    A(54)->trigger();
    EXPECT_EQ(Builder.ShowMiniMap(), !mini);
    EXPECT_EQ(A(54)->isChecked(), !mini);

    Menu->UpdateActionStates();
    // Clearing the diagram asks first: No keeps both nodes, Yes removes them.
    Answer(QMessageBox::No);
    A(73)->trigger();
    EXPECT_EQ(Builder.Model.Nodes.size(), size_t(2));
    Answer(QMessageBox::Yes);
    A(73)->trigger();
    EXPECT_TRUE(Builder.Model.Nodes.empty());
    Menu->UpdateActionStates();
    EXPECT_FALSE(A(73)->isEnabled());
}

TEST_F(CommandsTest, ValidationReport)
{
    AddNode(QStringLiteral("orders"));
    Requests.clear();
    A(131)->trigger();
    ASSERT_EQ(Requests.size(), size_t(1));
    EXPECT_EQ(Requests[0].Text, Tr(QStringLiteral("msg.diagram_valid")));
}

TEST_F(CommandsTest, ScriptCommandRunsAScript)
{
    OpenSQLite();
    // The editor's connection state is separate from the explorer's, so the fake has to be told as
    // well.
    Editor.Connected = true;
    Editor.SetText(QStringLiteral("SELECT 1; SELECT 2;"));
    Menu->UpdateActionStates();
    ASSERT_TRUE(A(31)->isEnabled());
    A(31)->trigger();
    EXPECT_EQ(Editor.Scripts, 1);
    EXPECT_EQ(Editor.Runs, 0);
    // Running a script refreshes the tree once.
    EXPECT_EQ(Explorer.Rebuilds, 1);
    A(30)->trigger();
    EXPECT_EQ(Editor.Runs, 1);
}

TEST_F(CommandsTest, TransactionsFollowTheConnection)
{
    Menu->UpdateActionStates();
    EXPECT_FALSE(A(33)->isEnabled());
    EXPECT_TRUE(A(111)->isEnabled());
    // Opened directly on the connection, so the menu learns of it only through the update below.
    OpenSQLite();
    Menu->UpdateActionStates();
    EXPECT_TRUE(A(33)->isEnabled());
    EXPECT_FALSE(A(111)->isEnabled());
    A(33)->trigger();
    EXPECT_TRUE(Explorer.InTx);
    // No update call in between: starting the transaction has to refresh the states by itself.
    EXPECT_FALSE(A(33)->isEnabled());
    EXPECT_TRUE(A(34)->isEnabled());
    A(35)->trigger();
    EXPECT_FALSE(Explorer.InTx);
    EXPECT_TRUE(A(33)->isEnabled());
    A(112)->trigger();
    Menu->UpdateActionStates();
    EXPECT_TRUE(A(111)->isEnabled());
    // Reconnects the same connection object that was closed just above.
    A(111)->trigger();
    EXPECT_TRUE(Conn->Connected());
}

TEST_F(CommandsTest, DropTableQuotesAndConfirms)
{
    OpenSQLite();
    QSqlQuery q(Conn->Database());
    // The table is really called my "t, with a blank and a quote. Inside the quoted name the quote
    // is doubled, and DROP TABLE has to do the same or it would fail.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE \"my \"\"t\" (id INT)")));
    Menu->UpdateActionStates();
    ASSERT_TRUE(A(92)->isEnabled());
    auto exists = [&] { return Conn->Database().tables().contains(QStringLiteral("my \"t")); };

    // The command asks twice, first for the name and then for confirmation; the two answers are
    // queued in that order.
    Answer(QMessageBox::Ok, QStringLiteral("my \"t"));
    Answer(QMessageBox::No);
    A(92)->trigger();
    EXPECT_TRUE(exists());
    // A refused drop must not refresh the tree either.
    EXPECT_EQ(Explorer.Rebuilds, 0);

    Answer(QMessageBox::Ok, QStringLiteral("my \"t"));
    Answer(QMessageBox::Yes);
    A(92)->trigger();
    EXPECT_FALSE(exists());
    EXPECT_EQ(Explorer.Rebuilds, 1);

    // A failure is reported with the database's message.
    Requests.clear();
    Answer(QMessageBox::Ok, QStringLiteral("missing"));
    Answer(QMessageBox::Yes);
    A(92)->trigger();
    // Three boxes: the name, the confirmation and the error. The tree count below stays at 1,
    // since nothing was dropped.
    ASSERT_EQ(Requests.size(), size_t(3));
    EXPECT_TRUE(Requests[2].Text.startsWith(Tr(QStringLiteral("msg.error_prefix"))));
    EXPECT_EQ(Explorer.Rebuilds, 1);
}

TEST_F(CommandsTest, DdlCommandsRunTheBuildersStatementAtOnce)
{
    OpenSQLite();
    QSqlQuery q(Conn->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (a INT)")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE VIEW \"v 1\" AS SELECT 1")));
    Menu->UpdateActionStates();
    // Asks SQLite's own catalogue, so the result does not depend on the tree. -1 means that the
    // query itself gave no row, which differs from "not found".
    auto count = [&](const char *type, const char *name) {
        QSqlQuery c(Conn->Database());
        c.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = '%1' AND name = '%2'").arg(QLatin1String(type), QLatin1String(name)));
        return c.next() ? c.value(0).toInt() : -1;
    };

    // Three prompts in this order: table, index name, column.
    Answer(QMessageBox::Ok, QStringLiteral("t"));
    Answer(QMessageBox::Ok, QStringLiteral("ix_a"));
    Answer(QMessageBox::Ok, QStringLiteral("a"));
    A(93)->trigger();
    EXPECT_EQ(count("index", "ix_a"), 1);
    EXPECT_EQ(Explorer.Rebuilds, 1);
    Answer(QMessageBox::Ok, QStringLiteral("ix_a"));
    Answer(QMessageBox::Ok, QString());
    A(94)->trigger();
    EXPECT_EQ(count("index", "ix_a"), 0);
    EXPECT_EQ(Explorer.Rebuilds, 1) << "only create index rebuilds the tree";
    // A typed name that is no plain identifier is quoted whole.
    Answer(QMessageBox::Ok, QStringLiteral("v 1"));
    A(100)->trigger();
    EXPECT_EQ(count("view", "v 1"), 0);

    // Comment-only statements run nothing and say nothing; a failure says why; a cancel stops.
    Requests.clear();
    Answer(QMessageBox::Ok, QStringLiteral("trg"));
    Answer(QMessageBox::Ok, QStringLiteral("t"));
    Answer(QMessageBox::Yes);
    A(98)->trigger();
    // The name, the table and the yes or no question, and no message after them. The numbers below
    // keep adding up because Requests is not cleared again: rebuild index asks twice (5), drop
    // sequence once (6), drop procedure once and then reports an error (8).
    EXPECT_EQ(Requests.size(), size_t(3));
    Answer(QMessageBox::Ok, QStringLiteral("t"));
    Answer(QMessageBox::Ok, QStringLiteral("ix_missing"));
    A(95)->trigger();
    EXPECT_EQ(Requests.size(), size_t(5));
    Answer(QMessageBox::Ok, QString());
    A(107)->trigger(); // SQLite has no sequences: a comment line
    Answer(QMessageBox::Ok, QStringLiteral("missing_proc"));
    A(102)->trigger();
    ASSERT_EQ(Requests.size(), size_t(8));
    EXPECT_TRUE(Requests[7].Text.startsWith(Tr(QStringLiteral("msg.error_prefix")))) << Requests[7].Text.toStdString();
    Answer(QMessageBox::Cancel);
    A(97)->trigger();
    // Just one more box: cancelling the first prompt suppresses the rest.
    EXPECT_EQ(Requests.size(), size_t(9));

    // The pointer commands send the user to the tree.
    A(90)->trigger();
    ASSERT_EQ(Requests.size(), size_t(10));
    EXPECT_EQ(Requests[9].Text, Tr(QStringLiteral("msg.use_tree_create_table")));

    Answer(QMessageBox::Ok, QStringLiteral("t"));
    // Remembered first, so the check sees exactly one run caused by this command.
    const int runs = Editor.Runs;
    A(109)->trigger();
    ASSERT_FALSE(Editor.Tabs.empty());
    EXPECT_EQ(Editor.Tabs.back().Name, QStringLiteral("Generated"));
    // The typed name t is a plain identifier and appears unquoted. The tab is filled with the
    // statement and then run.
    EXPECT_EQ(Editor.Tabs.back().Text, QStringLiteral("SELECT * FROM t LIMIT 200;"));
    EXPECT_EQ(Editor.Runs, runs + 1);
}

TEST_F(CommandsTest, LanguageSwitchRecaptionsAndChecks)
{
    // Needed only to enable New project, which this test uses to have a project open.
    Menu->NewProjectCallback = [](QObject *) {};
    Menu->UpdateActionStates();
    A(163)->trigger();
    Menu->ProjectFile = QStringLiteral("/tmp/sales.mfdproj");
    Menu->SetModified(true);
    A(155)->trigger();
    EXPECT_EQ(TLanguageManager::Instance()->CurrentLanguage, QStringLiteral("de"));
    // The nine language entries behave like a radio group: 155 is checked and the others are not.
    for (int i = 153; i <= 161; ++i)
        EXPECT_EQ(A(i)->isChecked(), i == 155) << i;
    EXPECT_EQ(A(30)->text(), Tr(QStringLiteral("action.execute")));
    EXPECT_EQ(A(30)->toolTip(), A(30)->text());
    EXPECT_EQ(Menu->MainMenu->actions()[0]->text(), Tr(QStringLiteral("menu.file")));
    // The title shows the file name without its folder, then the star of the modified mark.
    EXPECT_EQ(Window.windowTitle(),
              Tr(QStringLiteral("app.name")) + QStringLiteral("  \u2014  sales.mfdproj  *"));
    // The language manager is shared by the whole process, so English is restored for whatever
    // runs next.
    A(153)->trigger();
}

TEST_F(CommandsTest, DialectMenuMarksTheBuildersDialectFromTheStart)
{
    // Stated as a precondition: the builder starts with Firebird, which is 145 + 5 = 150 in the
    // menu.
    ASSERT_EQ(Builder.Dialect(), sdFirebird);
    for (int i = 145; i <= 152; ++i)
        EXPECT_EQ(A(i)->isChecked(), i == 150) << i;
    // a dialect the builder takes from its connection moves the mark too
    Builder.SetDialect(sdSQLite);
    // SetDialect was called on the builder itself, so the mark moves with the next update of the
    // states.
    Menu->UpdateActionStates();
    for (int i = 145; i <= 152; ++i)
        EXPECT_EQ(A(i)->isChecked(), i == 152) << i;
}

TEST_F(CommandsTest, DialectReachesEveryComponentAndMovesTheMark)
{
    // 149 is PostgreSQL. Triggering it changes the builder and moves the mark without a separate
    // update.
    A(149)->trigger();
    EXPECT_EQ(Builder.Dialect(), sdPostgreSQL);
    for (int i = 145; i <= 152; ++i)
        EXPECT_EQ(A(i)->isChecked(), i == 149) << i;
}

TEST_F(CommandsTest, ModifiedMarkNeedsAProject)
{
    // No project is open yet, so the edit has nothing to mark as modified.
    Editor.SetText(QStringLiteral("select 1"));
    EXPECT_FALSE(Menu->Modified);
    Menu->NewProjectCallback = [](QObject *) {};
    Menu->UpdateActionStates();
    A(163)->trigger();
    EXPECT_TRUE(Editor.Tabs.empty());
    // The same kind of edit as before, now counted because New project has been run.
    Editor.SetText(QStringLiteral("select 2"));
    EXPECT_TRUE(Menu->Modified);
    EXPECT_TRUE(Window.windowTitle().endsWith(QStringLiteral("  *")));
    // Adding the first table after the count was recorded marks as well.
    Menu->SetModified(false);
    AddNode(QStringLiteral("t"));
    EXPECT_TRUE(Menu->Modified);
}

TEST_F(CommandsTest, SaveQuestionClosedOtherwiseCancels)
{
    Menu->NewProjectCallback = [](QObject *) {};
    Menu->UpdateActionStates();
    A(163)->trigger();
    Editor.SetText(QStringLiteral("keep me"));
    ASSERT_TRUE(Menu->Modified);
    Answer(QMessageBox::NoButton); // the box closed with Escape or its close button
    // NoButton is neither Yes nor No and must count as cancel; treating it as No would throw the
    // text away.
    A(163)->trigger();
    EXPECT_EQ(Editor.GetText(), QStringLiteral("keep me"));
    Answer(QMessageBox::No);
    A(163)->trigger();
    EXPECT_TRUE(Editor.GetText().isEmpty());
}

TEST_F(CommandsTest, ProjectSaveAsAsksBeforeOverwritingAndShowsTheName)
{
    const QString path = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("work.mfdproj"));
    // Any leftover file is removed and a new one written, so the target surely exists and the
    // overwrite question appears.
    QFile::remove(path);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    Answer(QMessageBox::Ok, path);
    Answer(QMessageBox::No);
    A(5)->trigger();
    // After a No nothing is written, and the menu does not take over the path either.
    EXPECT_EQ(Explorer.Saves, 0);
    EXPECT_TRUE(Menu->ProjectFile.isEmpty());

    int saved = 0;
    Menu->ProjectSavedCallback = [&](QObject *) { ++saved; };
    Answer(QMessageBox::Ok, path);
    Answer(QMessageBox::Yes);
    A(5)->trigger();
    EXPECT_EQ(Explorer.Saves, 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Menu->ProjectFile, path);
    // No star at the end: a project just saved is not modified.
    EXPECT_EQ(Window.windowTitle(), Tr(QStringLiteral("app.name")) + QStringLiteral("  \u2014  work.mfdproj"));
}

TEST_F(CommandsTest, ProjectThatFailsToLoadChangesNothing)
{
    const QString path = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("broken.mfdproj"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Any content other than the word the fake writes makes the load fail.
        f.write("broken");
    }
    int opened = 0;
    Menu->ProjectOpenedCallback = [&](QObject *) { ++opened; };
    // A failed load must leave everything alone: no callback, no project path, and NoProject stays
    // true.
    EXPECT_FALSE(Menu->OpenProjectFile(path));
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(Menu->ProjectFile.isEmpty());
    EXPECT_TRUE(Menu->NoProject);
    ASSERT_FALSE(Requests.empty());
    EXPECT_TRUE(Requests.back().Text.startsWith(Tr(QStringLiteral("msg.error_prefix"))));

    // An empty path is refused, and a missing file is named in the message.
    EXPECT_FALSE(Menu->OpenProjectFile(QString()));
    EXPECT_FALSE(Menu->OpenProjectFile(path + QStringLiteral(".none")));
    EXPECT_TRUE(Requests.back().Text.endsWith(path + QStringLiteral(".none")));

    const QString good = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("good.mfdproj"));
    QString error;
    // Uses the fake itself to write a file it will accept.
    ASSERT_TRUE(Explorer.SaveProjectFile(good, &error));
    EXPECT_TRUE(Menu->OpenProjectFile(good));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Menu->ProjectFile, good);
    EXPECT_FALSE(Menu->NoProject);
}

TEST_F(CommandsTest, DesignerDDLRunsOnlyOnItsOwnDialectAfterConfirmation)
{
    OpenSQLite();
    TDesignerFake designer;
    Menu->SetDesigner(&designer);
    // Attaching a designer hands it the dialect of the open connection.
    EXPECT_EQ(designer.FDialect, sdSQLite);
    Menu->ActivateDesignerPage();
    // Splits into three statements. The second repeats the first and must fail, and the third
    // shows that execution goes on after an error.
    designer.DDL = QStringLiteral("-- header\nCREATE TABLE sd_a (id INT);\nCREATE TABLE sd_a (id INT);\nCREATE TABLE sd_b (id INT)");

    // The script is now written for another dialect than the connection's. It is refused with a
    // single message and no question is asked.
    designer.FDialect = sdPostgreSQL;
    Requests.clear();
    Menu->ExecuteDesignerDDL();
    EXPECT_FALSE(Conn->Database().tables().contains(QStringLiteral("sd_a")));
    ASSERT_EQ(Requests.size(), size_t(1));

    designer.FDialect = sdSQLite;
    Requests.clear();
    Answer(QMessageBox::No);
    Menu->ExecuteDesignerDDL();
    EXPECT_FALSE(Conn->Database().tables().contains(QStringLiteral("sd_a")));

    Requests.clear();
    Answer(QMessageBox::Yes);
    Menu->ExecuteDesignerDDL();
    ASSERT_EQ(Requests.size(), size_t(2));
    // Statements 1 and 3 succeed and number 2 fails, hence "2 statement OK, 1 errori" and the
    // entry "[2]". The first box in Requests is the confirmation.
    EXPECT_TRUE(Requests[1].Text.startsWith(QStringLiteral("DDL eseguito: 2 statement OK, 1 errori:\r\n\r\n[2] ")));
    EXPECT_TRUE(Conn->Database().tables().contains(QStringLiteral("sd_b")));
    EXPECT_EQ(Explorer.Rebuilds, 1);
    // The designer is a local object while the menu lives until TearDown, so the pointer has to be
    // withdrawn here.
    Menu->SetDesigner(nullptr);
}

TEST_F(CommandsTest, DesignerCommandsDriveTheDesigner)
{
    TDesignerFake designer;
    designer.DDL = QStringLiteral("-- header\r\nCREATE TABLE t (id INT);\r\n");
    Menu->SetDesigner(&designer);
    Menu->ActivateDesignerPage();
    // 19 and 20 are the general undo and redo commands; on the designer page they must reach the
    // designer.
    for (int i : {169, 170, 171, 172, 173, 174, 175, 176, 19, 20})
        A(i)->trigger();
    EXPECT_EQ(designer.Calls, (QStringList{"AddTable NewTable", "StartDrawFK", "DeleteSelected", "AutoLayout", "ZoomToFit", "ZoomIn",
                                           "ZoomOut", "ShowImportDDL", "Undo", "Redo"}));
    // Importing from a database needs a connection, and this test opens none.
    EXPECT_FALSE(A(177)->isEnabled());
    // Without the explorer's widget and the designer's canvas the AI commands open
    // nothing; the context commands say why.
    Requests.clear();
    for (int i : {182, 183}) {
        ASSERT_TRUE(A(i)->isEnabled()) << i;
        A(i)->trigger();
    }
    EXPECT_TRUE(Requests.empty());
    ASSERT_TRUE(designer.OnAIRequest);
    designer.OnAIRequest(true, QStringLiteral("{}"));
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Text, Tr(QStringLiteral("ai.sd_need_tree")));

    designer.Calls.clear();
    // The answers serve three commands. Clear is refused once and then confirmed, Save gets /tmp/x
    // and adds the extension, and Load gets an empty path and does nothing. So just two calls are
    // logged.
    Answer(QMessageBox::No);
    A(181)->trigger();
    Answer(QMessageBox::Yes);
    A(181)->trigger();
    Answer(QMessageBox::Ok, QStringLiteral("/tmp/x"));
    A(179)->trigger();
    Answer(QMessageBox::Ok, QString());
    A(180)->trigger();
    EXPECT_EQ(designer.Calls, (QStringList{"Clear", "Save /tmp/x.sdschema"}));

    // F7 opens the script in a tab of its own and returns to the builder page.
    A(178)->trigger();
    ASSERT_FALSE(Editor.Tabs.empty());
    EXPECT_EQ(Editor.Tabs.back().Name, QStringLiteral("Generated"));
    EXPECT_EQ(Editor.Tabs.back().Text, designer.DDL);
    EXPECT_EQ(Menu->PageMode, 0);
    // The designer's own Generate DDL opens a tab only for a script that changed,
    // and an edit that already put the script into the designer tab counts.
    const size_t tabs = Editor.Tabs.size();
    designer.OnDDLGenerated();
    designer.DDL.replace(QStringLiteral("-- header"), QStringLiteral("-- other time"));
    designer.OnDDLGenerated();
    // Two calls but only one new tab: the two scripts differ in nothing but their leading comment
    // line, and such a difference does not count as a change.
    EXPECT_EQ(Editor.Tabs.size(), tabs + 1);
    Editor.DesignerDDL.clear();
    designer.OnSchemaChanged();
    // The schema signal follows the same rule, so with no change beyond the comment nothing is
    // sent to the editor.
    EXPECT_TRUE(Editor.DesignerDDL.isEmpty());
    designer.DDL = QStringLiteral("-- header\r\nCREATE TABLE u (id INT);\r\n");
    designer.OnSchemaChanged();
    EXPECT_EQ(Editor.DesignerDDL, designer.DDL);
    designer.OnDDLGenerated();
    // The line before already delivered this script to the designer tab, so generating it again
    // opens nothing.
    EXPECT_EQ(Editor.Tabs.size(), tabs + 1);
    Menu->SetDesigner(nullptr);
}

TEST_F(CommandsTest, KeysReachTheFocusedComponent)
{
    // Shortcuts work only for actions that belong to a shown, active window, so this test really
    // shows it.
    Window.setMenuBar(Menu->MainMenu);
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    OpenSQLite();
    Editor.Connected = true;
    Editor.SetText(QStringLiteral("SELECT 1"));
    Menu->UpdateActionStates();

    // F5 runs the editor's statement, and only that; Shift+F5 refreshes the tree.
    Editor.Surface.setFocus();
    QTest::keyClick(&Editor.Surface, Qt::Key_F5);
    EXPECT_EQ(Editor.Runs, 1);
    EXPECT_EQ(Explorer.Rebuilds, 0);
    Explorer.Tree.setFocus();
    QTest::keyClick(&Explorer.Tree, Qt::Key_F5);
    // F5 with the focus in the tree does not refresh it; that takes Shift+F5.
    EXPECT_EQ(Explorer.Rebuilds, 0);
    QTest::keyClick(&Explorer.Tree, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(Editor.Runs, 1);
    EXPECT_EQ(Explorer.Rebuilds, 1);

    // Ctrl+Space stays with the text field; on the diagram it is the command's.
    Editor.Surface.setFocus();
    QTest::keyClick(&Editor.Surface, Qt::Key_Space, Qt::ControlModifier);
    // Toggling completion is the command on Ctrl+Space, so the flag tells who received the key:
    // unchanged from the editor, switched off from the diagram.
    EXPECT_TRUE(Editor.Completion);
    Builder.setFocus();
    QTest::keyClick(&Builder, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(Editor.Completion);

    // Ctrl+Z in the editor is the editor's own undo.
    Editor.Surface.setFocus();
    QTest::keyClicks(&Editor.Surface, QStringLiteral("x"));
    QTest::keyClick(&Editor.Surface, Qt::Key_Z, Qt::ControlModifier);
    // Just the typed x is taken back, by the text widget's own undo stack.
    EXPECT_EQ(Editor.GetText(), QStringLiteral("SELECT 1"));

    // A window-wide key from anywhere.
    QTest::keyClick(&Editor.Surface, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Editor.Tabs.size(), size_t(1));
    Window.hide();
}

TEST_F(CommandsTest, ExplorerWithoutProjectFilesKeepsTheProjectCommandsOff)
{
    Menu->NewProjectCallback = [](QObject *) {};
    Menu->UpdateActionStates();
    A(163)->trigger();
    Editor.SetText(QStringLiteral("changed"));
    ASSERT_TRUE(Menu->Modified);
    // The project is modified and the explorer can store it, so Save starts out enabled and the
    // change below has something to switch off.
    EXPECT_TRUE(A(4)->isEnabled());
    Explorer.Projects = false;
    Menu->UpdateActionStates();
    for (int i : {4, 5, 6})
        EXPECT_FALSE(A(i)->isEnabled()) << i;
    // Calls the command directly, past the disabled action, and still nothing may be saved.
    Menu->Execute(5);
    EXPECT_EQ(Explorer.Saves, 0);
    // Nothing could be saved, so replacing the workspace asks nothing.
    Requests.clear();
    A(163)->trigger();
    EXPECT_TRUE(Requests.empty());
    EXPECT_TRUE(Editor.GetText().isEmpty());
}

TEST(DesignerScripts, LeadingCommentsAreSkipped)
{
    // Blanks, line ends and lines starting with two dashes are skipped until other text begins. A
    // single dash is text, and a tab or a block comment stops the skipping at once. A comment runs
    // up to a line feed, not a lone carriage return, so "-- a\rB" leaves nothing. Comments after
    // the first text stay.
    const struct {
        const char *Sql, *Rest;
    } cases[] = {
        {"", ""}, {"   ", ""}, {"\r\n\n\r", ""}, {"-", "-"}, {"  -", "-"}, {"-x", "-x"}, {"  -\n", "-\n"},
        {"--", ""}, {"-- x", ""}, {"-- x\r\nSELECT 1", "SELECT 1"}, {"-- a\n-- b\n\nCREATE TABLE t;", "CREATE TABLE t;"},
        {"---x\nY", "Y"}, {"-- a\rB", ""}, {"\t-- x\nA", "\t-- x\nA"}, {"/* c */ X", "/* c */ X"}, {"a--", "a--"},
        {"x  -- y", "x  -- y"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(SkipLeadingSqlComments(QString::fromUtf8(c.Sql)), QString::fromUtf8(c.Rest));
    }
}
