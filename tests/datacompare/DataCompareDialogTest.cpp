// The data compare dialog driven offscreen on SQLite: choosers, a compare on
// the worker thread, the coloured cells and the filter, the script sent to a
// new editor tab and saved, and every refusal and failure told with its cause.
#include "DataCompareFixtures.h"
#include "StallMeter.h"

#include "compare/DataCompareDialog.h"
#include "editor/EditorText.h"
#include "explorer/ExplorerLinks.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace qv;
using namespace dctest;

namespace {

// The editor side of the explorer's slots, keeping the tabs it was asked for.
class TRecordingTabs : public TExplorerEditorLink {
public:
    // Conn stays null until SetTabConnection or SetGroupConnection names one.
    struct TTab {
        int Id;
        QString Name;
        QString Sql;
        int Group;
        TDBConnection *Conn = nullptr;
    };
    std::vector<TTab> Tabs;
    void SetSuspendBuilderTabSync(bool) override {}
    int AddTab(const QString &name, const QString &sql, int group) override
    {
        // The id is the position plus one: the first tab gets 1, the second 2. Ids stay unique
        // because RemoveGroupTabs leaves the list alone.
        Tabs.push_back({int(Tabs.size()) + 1, name, sql, group});
        return int(Tabs.size());
    }
    void SetTabConnection(int id, TDBConnection *c) override
    {
        for (TTab &t : Tabs)
            if (t.Id == id)
                t.Conn = c;
    }
    void SetTabBuilderTabId(int, int) override {}
    void SetGroupConnection(int g, TDBConnection *c) override
    {
        // Reaches the tabs already in the group; a tab added later starts with no connection.
        for (TTab &t : Tabs)
            if (t.Group == g)
                t.Conn = c;
    }
    void SetTabGroupFilter(int) override {}
    void SetExecConnection(TDBConnection *) override {}
    TDBConnection *ExecConnection() const override { return nullptr; }
    void RemoveGroupTabs(int) override {}
    int TabCountInGroup(int g) const override
    {
        return int(std::count_if(Tabs.begin(), Tabs.end(), [g](const TTab &t) { return t.Group == g; }));
    }
    void SetSchemaInfo(const QStringList &, const QMap<QString, QStringList> &) override {}
    void SetDialect(TSQLDialect) override {}
};

// Two SQLite files that differ in known ways, a third connection that stays closed, and a dialog
// hook that answers message boxes and file choosers at once. Tests set the answers beforehand and
// read afterwards what was asked and what was sent.
struct DataCompareDialogTest : ::testing::Test {
    // Declared before the connections, so it is destroyed after them and the folder is removed
    // once the database files are closed.
    QTemporaryDir Dir;
    TDBConnection A, B, Closed;
    // The dialog requests in the order they came; tests clear the list before a step whose
    // requests they count.
    std::vector<TDialogRequest> Asked;
    QString SaveAnswer;
    QMessageBox::StandardButton QuestionAnswer = QMessageBox::Yes;
    // The script and the group id of each send to the editor.
    std::vector<std::pair<QString, int>> Sent;

    void SetUp() override
    {
        // The tests compare messages word for word, so the language is fixed.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        for (auto [conn, name] : {std::pair{&A, "a.db"}, std::pair{&B, "b.db"}}) {
            conn->Params << QStringLiteral("DriverID=SQLite") << QStringLiteral("Database=") + Dir.filePath(QString::fromLatin1(name));
            QString e;
            ASSERT_TRUE(conn->Open(&e)) << e.toStdString();
        }
        // Against B below, id 1 is equal, id 2 differs in name, id 3 is in A alone and id 4 in B
        // alone: one row of each kind. The table nokey has nothing to match rows by.
        ExecAll(A.Database(), {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, qty INT)"),
                               QStringLiteral("INSERT INTO t VALUES (1, 'same', 1), (2, 'src', 2), (3, 'only src', 3)"),
                               QStringLiteral("CREATE TABLE nokey (a INT)")});
        ExecAll(B.Database(), {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, qty INT)"),
                               QStringLiteral("INSERT INTO t VALUES (1, 'same', 1), (2, 'tgt', 2), (4, 'only tgt', 4)"),
                               QStringLiteral("CREATE TABLE nokey (a INT)")});
        // The hook holds this fixture's address, so TearDown must take it out before the fixture
        // is gone.
        SetDialogHook([this](const TDialogRequest &r) {
            Asked.push_back(r);
            TDialogAnswer a;
            a.Button = r.Kind == TDialogKind::Question ? QuestionAnswer : QMessageBox::Ok;
            if (r.Kind == TDialogKind::SaveFile)
                a.Text = SaveAnswer;
            return a;
        });
    }
    void TearDown() override { SetDialogHook(nullptr); }

    std::unique_ptr<TDataCompareDialog> Open()
    {
        // The last number is the slot's group, which comes back with a sent script: a send to B
        // arrives with 8.
        std::vector<TDCConnectionChoice> c = {{QStringLiteral("A"), &A, 7}, {QStringLiteral("B"), &B, 8},
                                              {QStringLiteral("closed"), &Closed, 9}};
        return std::make_unique<TDataCompareDialog>(std::move(c), [this](const QString &s, int g) { Sent.push_back({s, g}); });
    }

    // Clicks a button and waits while the dialog's worker runs.
    static bool Click(TDataCompareDialog &d, QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        return WaitIdle(d);
    }
    // Runs events while waiting, since a plain sleep would hold up anything queued to this thread.
    // After 30 s it gives up and returns false, so the caller's ASSERT_TRUE fails instead of the
    // test hanging.
    static bool WaitIdle(TDataCompareDialog &d)
    {
        QElapsedTimer t;
        t.start();
        while (d.IsRunning() && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !d.IsRunning();
    }
    static bool Run(TDataCompareDialog &d) { return Click(d, d.CompareButton()); }

    // Reads the rows the model has at the moment, so after a filter the hidden ones are missing
    // from the result.
    static QStringList Column(const TDCResultModel &m, int col, int role = Qt::DisplayRole)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.index(r, col).data(role).toString();
        return out;
    }
};

} // namespace

TEST_F(DataCompareDialogTest, OpensOnTheFirstTwoSlotsWithTheirTables)
{
    auto d = Open();
    EXPECT_EQ(d->SourceConnCombo()->currentIndex(), 0);
    EXPECT_EQ(d->TargetConnCombo()->currentIndex(), 1);
    EXPECT_EQ(d->SourceConnCombo()->count(), 3);
    // The table nokey comes first although t was created before it, so tests that need t have to
    // pick it.
    EXPECT_EQ(d->SourceTableCombo()->currentText(), QStringLiteral("nokey"));
    EXPECT_EQ(d->TargetTableCombo()->count(), 2);
    EXPECT_EQ(d->RowLimitEdit()->text(), QStringLiteral("2000"));
    EXPECT_TRUE(d->StatsLabel()->text().isEmpty());
    EXPECT_TRUE(d->ScriptStatsLabel()->text().isEmpty());
    // A slot whose connection is closed lists no table; picking it back lists them again.
    d->TargetConnCombo()->setCurrentIndex(2);
    EXPECT_EQ(d->TargetTableCombo()->count(), 0);
    d->TargetConnCombo()->setCurrentIndex(1);
    EXPECT_EQ(d->TargetTableCombo()->count(), 2);
}

TEST_F(DataCompareDialogTest, CompareFillsTheGridAndTheScript)
{
    auto d = Open();
    // The blanks are part of the test: a typed name is trimmed before the table is looked up.
    d->SourceTableCombo()->setCurrentText(QStringLiteral(" t "));
    d->TargetTableCombo()->setCurrentText(QStringLiteral("t"));
    ASSERT_TRUE(Run(*d));
    ASSERT_TRUE(Asked.empty()) << Asked.front().Text.toStdString();
    const TDCResultModel &m = *d->Model();
    // One status column, then three source and three target columns: S:id is column 1, T:id column
    // 4 and T:name column 5.
    EXPECT_EQ(m.columnCount(), 7);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("S:id"));
    EXPECT_EQ(m.headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("T:name"));
    // The rows for ids 2, 3 and 4; id 1 is equal on both sides and gets none.
    EXPECT_EQ(Column(m, 0), QStringList({"~ DIFF", "+ SOURCE", "- TARGET"}));
    // The changed target cell carries 21, its source cell and the rest of the row 20.
    QStringList codes;
    for (int c = 0; c < 7; ++c)
        codes << m.index(0, c).data(TDCResultModel::CodeRole).toString();
    // Position 5 is T:name, where the target holds 'tgt' and the source 'src'.
    EXPECT_EQ(codes, QStringList({"20", "20", "20", "20", "20", "21", "20"}));
    EXPECT_EQ(m.index(0, 5).data(Qt::BackgroundRole).value<QColor>(), TColorToQColor(0xFFC040));
    // Row 1 is id 3, which exists in the source alone, and column 4 is T:id.
    EXPECT_EQ(m.index(1, 4).data(Qt::DisplayRole).toString(), QString()) << "a source-only row has no target values";
    EXPECT_EQ(d->StatsLabel()->text(), QStringLiteral("3 diff  |  +1 added  -1 removed  ~1 different  |  3 visible"));
    EXPECT_EQ(d->ScriptStatsLabel()->text(), QStringLiteral("Script: 1 INSERT  1 UPDATE  1 DELETE (commented out)"));
    // The whole text is compared, blank lines included. The DELETE comes as comment lines, so
    // running the script as it stands leaves id 4 in the target.
    EXPECT_EQ(d->ScriptMemo()->toPlainText(),
              QStringLiteral("-- Data Sync Script: t\n-- Source \u2192 Target\n\n"
                             "INSERT INTO \"t\" (\"id\",\"name\",\"qty\") VALUES (3,'only src',3);\n\n"
                             "UPDATE \"t\" SET \"name\" = 'src' WHERE \"id\" = 2;\n\n"
                             "-- DELETE (decommenta per rimuovere righe in eccesso nel target):\n"
                             "-- DELETE FROM \"t\" WHERE \"id\" = 4;\n"));

    // The filter changes what the grid shows, not the totals: the statistics still count 3
    // differences, with 1 visible instead of 3.
    d->FilterCombo()->setCurrentIndex(2);
    EXPECT_EQ(Column(m, 0), QStringList({"- TARGET"}));
    EXPECT_EQ(d->StatsLabel()->text(), QStringLiteral("3 diff  |  +1 added  -1 removed  ~1 different  |  1 visible"));

    // The user's own edit travels: to a new tab of the target slot's group, and to the file.
    d->ScriptMemo()->appendPlainText(QStringLiteral("-- reviewed"));
    QTest::mouseClick(d->SendButton(), Qt::LeftButton);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].first, d->ScriptMemo()->toPlainText());
    // 8 is the group that Open gave slot B, the target.
    EXPECT_EQ(Sent[0].second, 8);
    // Given without an extension; the dialog adds .sql, as the file opened below shows.
    SaveAnswer = Dir.filePath(QStringLiteral("sync"));
    QTest::mouseClick(d->SaveButton(), Qt::LeftButton);
    QFile f(SaveAnswer + QStringLiteral(".sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), d->ScriptMemo()->toPlainText());
    // Closed so that the same object can open the file again after the second save.
    f.close();
    // The name got its extension after the file dialog: replacing that file is asked, No keeps it.
    d->ScriptMemo()->setPlainText(QStringLiteral("other"));
    QuestionAnswer = QMessageBox::No;
    QTest::mouseClick(d->SaveButton(), Qt::LeftButton);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The pane now says "other", so finding the old ending shows that the file was not
    // overwritten.
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).endsWith(QStringLiteral("-- reviewed")));
    EXPECT_EQ(Asked.back().Kind, TDialogKind::Question);
}

// The script runs on the compare's target only when the user says yes, in one
// transaction: a failing statement takes back the ones before it, and the
// message says what ran.
TEST_F(DataCompareDialogTest, RunOnTargetAppliesAllOrNothingAndSaysWhatRan)
{
    // Reads the target straight from the database, sorted by id so that two readings can be
    // compared as lists.
    auto rows = [this] {
        QStringList out;
        QSqlQuery q(B.Database());
        q.exec(QStringLiteral("SELECT id, name FROM t ORDER BY id"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return out;
    };
    const QStringList before = rows();
    struct Case {
        const char *Name;
        QMessageBox::StandardButton Answer;
        const char *Extra; // the user's own line at the end of the script
        // The script makes 2 statements, the INSERT of id 3 and the UPDATE of id 2. The commented
        // DELETE is not counted, and Extra, when not empty, makes it 3.
        int Statements;
        const char *Message; // after the run; none when nothing ran
        QStringList After;
    };
    // The order matters: the first two cases must leave B as it was, so that the next compare
    // yields the same 2 statements. The case that changes B therefore comes last. The second one
    // fails on its third statement because id 1 already exists.
    const Case cases[] = {
        {"No runs nothing", QMessageBox::No, "", 2, nullptr, before},
        {"a failing statement takes back the ones before", QMessageBox::Yes, "INSERT INTO \"t\" (\"id\") VALUES (1);", 3,
         "Statement 3 of 3 (line ", before},
        {"Yes applies the script", QMessageBox::Yes, "", 2, "Script applied in one transaction: 2 statements.",
         {"1=same", "2=src", "3=only src", "4=only tgt"}},
    };
    auto d = Open();
    d->SourceTableCombo()->setCurrentText(QStringLiteral("t"));
    d->TargetTableCombo()->setCurrentText(QStringLiteral("t"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Compares anew for each case, which also replaces the pane's text and so drops the line
        // the case before appended.
        ASSERT_TRUE(Run(*d));
        d->ScriptMemo()->appendPlainText(QString::fromLatin1(c.Extra));
        // Cleared after the compare, so that the first entry is the question asked by Run.
        Asked.clear();
        QuestionAnswer = c.Answer;
        ASSERT_TRUE(Click(*d, d->RunButton()));
        ASSERT_GE(Asked.size(), 1u);
        EXPECT_EQ(Asked[0].Kind, TDialogKind::Question);
        EXPECT_TRUE(Asked[0].Text.startsWith(QStringLiteral("Run the %1 statements of the script on B?").arg(c.Statements)))
            << Asked[0].Text.toStdString();
        if (c.Message) {
            ASSERT_EQ(Asked.size(), 2u);
            EXPECT_TRUE(Asked[1].Text.startsWith(QString::fromLatin1(c.Message))) << Asked[1].Text.toStdString();
            // Holds both ways: the message says that nothing was applied exactly when the table is
            // expected to be unchanged.
            EXPECT_EQ(c.After == before, Asked[1].Text.contains(QStringLiteral("nothing was applied")));
            EXPECT_EQ(d->NoteLabel()->text(), Asked[1].Text);
        } else {
            EXPECT_EQ(Asked.size(), 1u);
        }
        EXPECT_EQ(rows(), c.After);
        // The dialog has to be usable again after a refusal, a failure and a success alike, since
        // the next case compares with it.
        EXPECT_TRUE(d->CompareButton()->isEnabled());
    }
}

TEST_F(DataCompareDialogTest, RefusalsAndFailuresSayWhyAndLeaveNothingStale)
{
    auto d = Open();
    d->SourceTableCombo()->setCurrentText(QStringLiteral("t"));
    d->TargetTableCombo()->setCurrentText(QStringLiteral("t"));
    ASSERT_TRUE(Run(*d));
    // A successful compare comes first, so that the failures below have a grid and a script to
    // clear.
    ASSERT_FALSE(d->ScriptMemo()->toPlainText().isEmpty());

    // TargetConn is the index in the target chooser: 1 is B and 2 the closed connection.
    struct Case { const char *Source; const char *Target; int TargetConn; const char *Message; };
    const Case cases[] = {
        {"nokey", "nokey", 1,
         "The table nokey has no primary key and no unique key on NOT NULL columns: its rows cannot be matched."},
        {"t", "absent", 1, "Error during comparison: no such table: absent"},
        {"absent", "t", 1, "Error during comparison: no such table: absent"},
        {"t", "t", 2, "Both connections must be active."},
        {"t", "", 1, "Select a table for both source and target."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Source << " -> " << c.Target);
        Asked.clear();
        // The connection is picked before the names are entered, because a change of connection
        // lists the tables again.
        d->TargetConnCombo()->setCurrentIndex(c.TargetConn);
        d->SourceTableCombo()->setCurrentText(QString::fromLatin1(c.Source));
        d->TargetTableCombo()->setCurrentText(QString::fromLatin1(c.Target));
        ASSERT_TRUE(Run(*d));
        // One message for each press, neither silence nor a second box.
        ASSERT_EQ(Asked.size(), 1u) << c.Message;
        EXPECT_TRUE(Asked[0].Text.startsWith(QString::fromLatin1(c.Message))) << Asked[0].Text.toStdString();
        // True for the first three cases. The closed connection and the empty table name are
        // checked for their message and the state of the button and cursor, not for an emptied
        // grid.
        if (c.TargetConn == 1 && *c.Target) {
            EXPECT_EQ(d->Model()->rowCount(), 0) << c.Message;
            EXPECT_TRUE(d->ScriptMemo()->toPlainText().isEmpty()) << c.Message;
            EXPECT_TRUE(d->ScriptStatsLabel()->text().isEmpty()) << c.Message;
        }
        EXPECT_FALSE(d->CompareButton()->isHidden());
        EXPECT_TRUE(d->CompareButton()->isEnabled());
        // An override cursor left behind would stay over the whole application, so each way out
        // has to restore it.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is back";
    }
}

TEST_F(DataCompareDialogTest, InMemoryDatabaseComparesOnItsOwnConnection)
{
    TDBConnection mem;
    // A SQLite :memory: database belongs to the connection that opened it. A second connection
    // with the same parameters would get an empty database of its own, and the compare would not
    // find t.
    mem.Params << QStringLiteral("DriverID=SQLite") << QStringLiteral("Database=:memory:");
    QString e;
    ASSERT_TRUE(mem.Open(&e)) << e.toStdString();
    ExecAll(mem.Database(), {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, qty INT)"),
                             QStringLiteral("INSERT INTO t VALUES (1, 'same', 1)")});
    std::vector<TDCConnectionChoice> c = {{QStringLiteral("mem"), &mem, 1}, {QStringLiteral("A"), &A, 2}};
    // With no callback there is nowhere to send the script, and the Send button has to show that.
    TDataCompareDialog d(std::move(c), nullptr);
    EXPECT_FALSE(d.SendButton()->isEnabled()) << "no editor to send to";
    d.SourceTableCombo()->setCurrentText(QStringLiteral("t"));
    d.TargetTableCombo()->setCurrentText(QStringLiteral("t"));
    ASSERT_TRUE(Run(d));
    EXPECT_TRUE(Asked.empty());
    // The source holds id 1 alone, equal to A's row; A's ids 2 and 3 are left over in the target.
    EXPECT_EQ(Column(*d.Model(), 0), QStringList({"- TARGET", "- TARGET"}));
}

// An in-memory target is read and written on the window's thread, which goes on with its
// events meanwhile: presses of Compare and Run then are refused, and the first one's answer
// arrives (the differences, then the script applied to the in-memory table).
TEST_F(DataCompareDialogTest, InMemoryPressesWhileItRunsAreRefused)
{
    TDBConnection mem;
    mem.Params << QStringLiteral("DriverID=SQLite") << QStringLiteral("Database=:memory:");
    QString e;
    ASSERT_TRUE(mem.Open(&e)) << e.toStdString();
    // Of the 20000 rows each hundredth holds 'old' and the others 'v' with their number. A gets
    // 'new' in place of 'old', so exactly 200 rows differ.
    const QString fill = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000)"
                                        " INSERT INTO big SELECT x, CASE WHEN x % 100 = 0 THEN 'old' ELSE 'v' || x END FROM c");
    // Works on a copy, because replace changes the string in place and fill is used again for the
    // target.
    ExecAll(A.Database(), {QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, v TEXT)"),
                           QString(fill).replace(QStringLiteral("'old'"), QStringLiteral("'new'"))});
    ExecAll(mem.Database(), {QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, v TEXT)"), fill});
    std::vector<TDCConnectionChoice> c = {{QStringLiteral("A"), &A, 1}, {QStringLiteral("mem"), &mem, 2}};
    TDataCompareDialog d(std::move(c), nullptr);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.SourceTableCombo()->setCurrentText(QStringLiteral("big"));
    d.TargetTableCombo()->setCurrentText(QStringLiteral("big"));
    d.RowLimitEdit()->setText(QStringLiteral("0")); // every row: the read lets events through on its way
    struct Case {
        const char *Name;
        QPushButton *Button;
        // Run asks for confirmation and then reports the result, which makes 2. A second press
        // that was not refused would add to the count.
        int Questions; // asked by the first press
    };
    // Compare has to come first, since Run takes the script it leaves in the pane.
    const Case cases[] = {{"Compare", d.CompareButton(), 0}, {"Run on the target", d.RunButton(), 2}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        Asked.clear();
        bool pressedWhileRunning = false;
        // The first event the run lets through: the user presses both buttons again.
        QTimer::singleShot(0, &d, [&] {
            // Shows that the presses fell inside the run; without this the test could pass with
            // both of them coming too late to matter.
            pressedWhileRunning = d.IsRunning();
            QTest::mouseClick(d.CompareButton(), Qt::LeftButton);
            QTest::mouseClick(d.RunButton(), Qt::LeftButton);
        });
        // Returns when the run is over, because the work is done on this thread; that is why no
        // WaitIdle follows.
        QTest::mouseClick(k.Button, Qt::LeftButton);
        EXPECT_TRUE(pressedWhileRunning);
        EXPECT_FALSE(d.IsRunning());
        EXPECT_EQ(int(Asked.size()), k.Questions);
        if (k.Button == d.CompareButton()) {
            EXPECT_EQ(d.Model()->rowCount(), 200);
        } else {
            // The confirmation and the result; the presses in between left no message of their
            // own.
            ASSERT_EQ(Asked.size(), 2u);
            EXPECT_EQ(Asked[1].Text, QStringLiteral("Script applied in one transaction: 200 statements."));
            QSqlQuery q(mem.Database());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM big WHERE v = 'new'")) && q.next());
            EXPECT_EQ(q.value(0).toInt(), 200);
        }
    }
}

// The command's dialog over the explorer's slots: the script goes to a new tab
// of the target slot's group on the target's connection; without a slot only a message.
TEST_F(DataCompareDialogTest, CommandSendsTheScriptToANewTabOfTheTarget)
{
    TPalvenor explorer;
    TRecordingTabs editor;
    explorer.Editor = &editor;
    OnMenuDataCompare(&explorer);
    // With no slots yet, the command stops at this message and opens no dialog.
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, QStringLiteral("Open at least two connections for Data Compare."));

    auto *a = new TDBConnection, *b = new TDBConnection;
    // Same files as the fixture's A and B, opened through connections of the explorer's own.
    a->Params = A.Params;
    b->Params = B.Params;
    QString e;
    ASSERT_TRUE(a->Open(&e) && b->Open(&e)) << e.toStdString();
    explorer.AddConnection(a, &editor, QStringLiteral("A"), nullptr);
    explorer.AddConnection(b, &editor, QStringLiteral("B"), nullptr);
    // The source slot is made active, so that the check for slot 1 at the end shows that sending
    // moved to the target.
    explorer.ActivateSlot(0);
    // The count is taken after the connections were added, so tabs that came with them are not
    // mistaken for the script's.
    const size_t tabsBefore = editor.Tabs.size();
    // Stays false when the dialog never shows or its compare does not end in time, so the ASSERT
    // after the command catches both.
    bool driven = false;
    // The command does not return until the dialog closes, so the timer has to be running before
    // the call and drives the dialog from within its event loop.
    QTimer poll;
    // The dialog reads its table lists with the event loop running, before it is shown.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *d = qobject_cast<TDataCompareDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        // Stopped before Run, which processes events: a further tick would find the same dialog
        // and drive it a second time.
        poll.stop();
        d->SourceTableCombo()->setCurrentText(QStringLiteral("t"));
        d->TargetTableCombo()->setCurrentText(QStringLiteral("t"));
        driven = Run(*d);
        QTest::mouseClick(d->SendButton(), Qt::LeftButton);
        // Ends the modal dialog and with it the call to OnMenuDataCompare below.
        d->close();
    });
    poll.start(10);
    OnMenuDataCompare(&explorer);
    ASSERT_TRUE(driven);
    ASSERT_EQ(editor.Tabs.size(), tabsBefore + 1);
    const auto &tab = editor.Tabs.back();
    EXPECT_EQ(tab.Name, QStringLiteral("Data Sync"));
    EXPECT_EQ(tab.Group, explorer.Slots[1].GroupId);
    // The tab has to run on the target, as the script changes B and not A.
    EXPECT_EQ(tab.Conn, b);
    EXPECT_TRUE(tab.Sql.startsWith(QStringLiteral("-- Data Sync Script: t\n")));
    EXPECT_EQ(explorer.ActiveSlotIndex, 1);
    for (size_t i = 0; i < tabsBefore; ++i)
        EXPECT_TRUE(editor.Tabs[i].Sql.isEmpty()) << "no other tab's SQL is replaced";
}

TEST_F(DataCompareDialogTest, CancelStopsTheWorkerAndSaysSo)
{
    // 300000 equal rows on both sides make the compare long enough to be interrupted.
    const QString fill = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300000)"
                                        " INSERT INTO big SELECT x, 'v' || x FROM c");
    for (TDBConnection *c : {&A, &B})
        ExecAll(c->Database(), {QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, v TEXT)"), fill});
    auto d = Open();
    d->SourceTableCombo()->setCurrentText(QStringLiteral("big"));
    d->TargetTableCombo()->setCurrentText(QStringLiteral("big"));
    // Every row, so the compare is still running when Cancel comes on a loaded machine.
    d->RowLimitEdit()->setText(QStringLiteral("0"));
    QTest::mouseClick(d->CompareButton(), Qt::LeftButton);
    // Checked right after the press, before any wait: the work goes on beside the window, with
    // Cancel enabled and Compare disabled.
    ASSERT_TRUE(d->IsRunning());
    EXPECT_TRUE(d->CancelButton()->isEnabled());
    EXPECT_FALSE(d->CompareButton()->isEnabled());
    // Click also waits, so the checks below see the dialog after the worker has stopped.
    ASSERT_TRUE(Click(*d, d->CancelButton()));
    EXPECT_TRUE(Asked.empty()) << "a cancel is no error";
    EXPECT_EQ(d->NoteLabel()->text(), QStringLiteral("Compare cancelled."));
    // Neither the rows nor the script of a partial compare are shown.
    EXPECT_EQ(d->Model()->rowCount(), 0);
    EXPECT_TRUE(d->ScriptMemo()->toPlainText().isEmpty());
}

// A script longer than the pane lays out without blocking the window: the pane shows its
// start, read-only, and says so; Send, Save and Run take the whole script. A short script
// after it is whole and takes edits again.
TEST_F(DataCompareDialogTest, AScriptPastThePaneShowsItsStartAndTheButtonsTakeItWhole)
{
    // Each row gives one UPDATE, so the script has at least 2000 lines more than ViewLines.
    const int n = int(ViewLines) + 2000;
    // Both tables have the ids 1 to n, with names such as 'src 5' and 'tgt 5'. Each row differs in
    // name and none is missing, so the script holds UPDATEs and nothing else.
    for (TDBConnection *c : {&A, &B})
        ExecAll(c->Database(), {QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT)"),
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                               "INSERT INTO big SELECT i, '%2 ' || i FROM n")
                                    .arg(n)
                                    .arg(c == &A ? "src" : "tgt")});
    auto d = Open();
    d->SourceTableCombo()->setCurrentText(QStringLiteral("big"));
    d->TargetTableCombo()->setCurrentText(QStringLiteral("big"));
    d->RowLimitEdit()->setText(QStringLiteral("0"));
    ASSERT_TRUE(Run(*d));
    // The full script is kept in the dialog's state; the pane holds a part of it and cannot serve
    // as the reference.
    const QString script = d->State().Result.Script.Text;
    // The leading line break counts statements at the start of a line, not the word elsewhere.
    ASSERT_EQ(script.count(QStringLiteral("\nUPDATE ")), n);
    EXPECT_TRUE(d->ScriptMemo()->isReadOnly());
    EXPECT_EQ(d->ScriptMemo()->toPlainText(), ViewableStart(script));
    EXPECT_EQ(d->ScriptStatsLabel()->text(),
              QStringLiteral("Script: 0 INSERT  %1 UPDATE  0 DELETE (commented out)\nThe script has %2 lines: the pane shows its start, "
                             "read-only; sending it to the editor, saving it or running it takes the whole script.")
                  .arg(n)
                  .arg(TextShape(script).Lines));

    QTest::mouseClick(d->SendButton(), Qt::LeftButton);
    ASSERT_EQ(Sent.size(), 1u);
    // Compared with == inside EXPECT_TRUE, so that a mismatch does not print thousands of lines.
    EXPECT_TRUE(Sent[0].first == script);
    SaveAnswer = Dir.filePath(QStringLiteral("sync.sql"));
    QTest::mouseClick(d->SaveButton(), Qt::LeftButton);
    QFile f(SaveAnswer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()) == script);
    QuestionAnswer = QMessageBox::Yes;
    // Drops the request for the file name, leaving the question and the result to be counted.
    Asked.clear();
    ASSERT_TRUE(Click(*d, d->RunButton()));
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_TRUE(Asked[0].Text.startsWith(QStringLiteral("Run the %1 statements of the script on B?").arg(n))) << Asked[0].Text.toStdString();
    EXPECT_EQ(Asked[1].Text, QStringLiteral("Script applied in one transaction: %1 statements.").arg(n));
    QSqlQuery q(B.Database());
    // The names in the target began with 'tgt', so n names with 'src' mean that the statements
    // past the pane's end ran as well.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*), min(name), max(id) FROM big WHERE name LIKE 'src %'")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), n) << "every row of the script ran";
    EXPECT_EQ(q.value(2).toInt(), n);

    // Back to the small table in the same dialog, to show that the read-only state of the long
    // script does not stick.
    d->SourceTableCombo()->setCurrentText(QStringLiteral("t"));
    d->TargetTableCombo()->setCurrentText(QStringLiteral("t"));
    ASSERT_TRUE(Run(*d));
    EXPECT_FALSE(d->ScriptMemo()->isReadOnly());
    EXPECT_EQ(d->ScriptMemo()->toPlainText(), d->State().Result.Script.Text);
    d->ScriptMemo()->appendPlainText(QStringLiteral("-- reviewed"));
    QTest::mouseClick(d->SendButton(), Qt::LeftButton);
    ASSERT_EQ(Sent.size(), 2u);
    // For a script that fits, the pane's text is what gets sent, the user's edits included.
    EXPECT_TRUE(Sent[1].first.endsWith(QStringLiteral("-- reviewed")));
}

// A script the user pasted into the pane may be long: its statements are
// counted for the question beside the window, which keeps running its events.
TEST_F(DataCompareDialogTest, TheRunQuestionCountsALongPastedScriptBesideTheWindow)
{
    auto d = Open();
    d->SourceTableCombo()->setCurrentText(QStringLiteral("t"));
    d->TargetTableCombo()->setCurrentText(QStringLiteral("t"));
    ASSERT_TRUE(Run(*d));
    // The pane must take edits here, as the pasted text stands for the user's own.
    ASSERT_FALSE(d->ScriptMemo()->isReadOnly());
    // Long enough that counting it took the window well past its limit; reading the pane's text
    // back, which only the window's thread may do, stays within it on a loaded machine.
    const int n = 100000;
    QString script;
    // Each literal holds a doubled quote, a semicolon and two dashes. Counting semicolons alone
    // would give 200000 statements, and treating the dashes as a comment would lose the end of the
    // line; the right count is 100000.
    for (int i = 1; i <= n; ++i)
        script += QStringLiteral("UPDATE \"t\" SET \"name\" = 'it''s row %1; -- not a comment' WHERE \"id\" = %1;\n").arg(i);
    d->ScriptMemo()->setPlainText(script);
    // The count is needed for the question alone, so the answer is No and nothing runs.
    QuestionAnswer = QMessageBox::No;
    Asked.clear();
    qint64 stalled = -1;
    {
        // Made after the text was set, so the time the pane takes for that is not measured.
        qvtest::TStallMeter stall;
        // Replaces the fixture's hook to read the meter at the moment the question appears, which
        // covers the press and the count. The hook refers to stall, so no dialog may be asked for
        // once this block has ended.
        SetDialogHook([&](const TDialogRequest &r) {
            Asked.push_back(r);
            stalled = stall.WorstMs();
            TDialogAnswer a;
            a.Button = QMessageBox::No;
            return a;
        });
        ASSERT_TRUE(Click(*d, d->RunButton()));
    }
    // Also guards the last check: had no question come, stalled would still be -1 and pass as
    // below the limit.
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(Asked[0].Text.startsWith(QStringLiteral("Run the %1 statements of the script on B?").arg(n))) << Asked[0].Text.toStdString();
    EXPECT_LT(stalled, qvtest::StallLimitMs) << "the window waited for the count";
}
