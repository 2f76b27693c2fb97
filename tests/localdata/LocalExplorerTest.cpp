// A folder of CSV, TXT and JSON files opened as a local-data connection in
// the explorer: tables load on demand into the slot's in-memory database, are
// queried with SQL, and failed loads say why and leave the connection usable.
#include "../explorer/ExplorerFixtures.h"
#include "LocalDataSupport.h"

#include "explorer/connections/ConnectionFiles.h"
#include "explorer/localdata/LocalDataLoad.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Gives each test its own explorer with one local-data connection, in slot 0, over a freshly
// written folder. Dialog texts collect in Messages instead of waiting for a user.
struct LocalFolderFixture : ::testing::Test {
    TPalvenor Tree;
    TRecordingEditor Editor;
    TRecordingBuilder Builder;
    QStringList Messages;
    QString Folder;

    void SetUp() override
    {
        // The tests compare messages with English texts, so the language is fixed first.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        Folder = ScratchDir() + QStringLiteral("/folder.csv"); // a folder name with .csv in it
        // The tests change this folder: one deletes orders.csv, another adds people.csv. Clearing
        // it keeps a test from seeing what an earlier one left.
        QDir(Folder).removeRecursively();
        WriteFixture(Folder + QStringLiteral("/orders.csv"), "id,total\n1,9.5\n2,12\n");
        WriteFixture(Folder + QStringLiteral("/notes.txt"), "id\tnote\n1\tfirst\n");
        WriteFixture(Folder + QStringLiteral("/items.json"), R"([{"sku":"a","qty":3},{"sku":"b","qty":null}])");
        WriteFixture(Folder + QStringLiteral("/bad.csv"), "a,b\n1,2,3\n");
        auto *conn = new TDBConnection;
        conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
        // A failed ASSERT in SetUp keeps the test body from running, so no test reaches for
        // Slots[0] without a connection.
        ASSERT_TRUE(OpenWithLocalSQLKeys(*conn, {QStringLiteral("LocalSQLFolder=") + Folder + QLatin1Char('/'), QStringLiteral("LocalSQLType=3")},
                                         nullptr));
        Tree.Editor = &Editor;
        Tree.QueryBuilder = &Builder;
        Tree.RebuildTree();
        Tree.AddConnection(conn, &Editor, QStringLiteral("Files"), &Builder);
        SetDialogHook([this](const TDialogRequest &r) {
            Messages << r.Text;
            return TDialogAnswer();
        });
    }
    // The hook captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { SetDialogHook({}); }

    // Returns a line per row with cells joined by "|" and nulls written as NULL, such as "b|NULL".
    // SQL that fails marks the test as failed but still returns an empty list, as the check does
    // not stop the test.
    QStringList Query(const QString &sql)
    {
        QSqlQuery q(Tree.Slots[0].Connection->Database());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

} // namespace

TEST_F(LocalFolderFixture, CsvTxtAndJsonTablesLoadAndAreQueried)
{
    TConnectionSlot &slot = Tree.Slots[0];
    ASSERT_TRUE(Tree.LoadLocalSQLTable(slot, QStringLiteral("orders")));
    ASSERT_TRUE(Tree.LoadLocalSQLTable(slot, QStringLiteral("NOTES")));
    ASSERT_TRUE(Tree.LoadLocalSQLTable(slot, QStringLiteral("ITEMS")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
    // The slot keeps each name in the letter case of the call, not that of the file: notes.txt is
    // listed as NOTES.
    EXPECT_EQ(slot.LoadedTables, (QStringList{QStringLiteral("orders"), QStringLiteral("NOTES"), QStringLiteral("ITEMS")}));
    // 9.5 + 12 = 21.5. The type shows that the totals are stored as numbers, not as text that SUM
    // converted.
    EXPECT_EQ(Query(QStringLiteral("SELECT SUM(total), typeof(total) FROM ORDERS")), QStringList{QStringLiteral("21.5|real")});
    // Order 2 has no note, so the join leaves one row.
    EXPECT_EQ(Query(QStringLiteral("SELECT o.id, n.note FROM ORDERS o JOIN NOTES n ON n.id = o.id")), QStringList{QStringLiteral("1|first")});
    EXPECT_EQ(Query(QStringLiteral("SELECT sku, qty FROM ITEMS ORDER BY sku")), (QStringList{QStringLiteral("a|3"), QStringLiteral("b|NULL")}));
    EXPECT_EQ(Editor.Log.value(0), QStringLiteral("[LocalSQL] Loaded: orders (2 righe) <- orders.csv"));

    // Loaded once: a second call reads nothing again.
    QFile::remove(Folder + QStringLiteral("/orders.csv"));
    // The file is gone, so success can only come from the table already in memory. The name now
    // differs in case from the "orders" loaded first, and it still matches.
    EXPECT_TRUE(Tree.LoadLocalSQLTable(slot, QStringLiteral("ORDERS")));
}

TEST_F(LocalFolderFixture, FailuresSayWhyAndLeaveTheConnectionUsable)
{
    TConnectionSlot &slot = Tree.Slots[0];
    EXPECT_FALSE(Tree.LoadLocalSQLTable(slot, QStringLiteral("BAD")));
    // Stops the test when there is no message, since the next line indexes the list.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("CSV load error 'bad.csv':\nLine 2 has 3 fields, the header has 2"));
    EXPECT_FALSE(Tree.LoadLocalSQLTable(slot, QStringLiteral("MISSING")));
    EXPECT_EQ(Messages.value(1), QStringLiteral("File not found for: MISSING"));
    EXPECT_TRUE(slot.LoadedTables.isEmpty());
    // The failed load must not leave an empty or half-filled table behind.
    EXPECT_EQ(Query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'BAD'")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(Tree.LoadLocalSQLTable(slot, QStringLiteral("ORDERS")));
    EXPECT_EQ(Query(QStringLiteral("SELECT count(*) FROM ORDERS")), QStringList{QStringLiteral("2")});
}

TEST_F(LocalFolderFixture, DoubleClickLoadsTheTableAndOpensItInTheEditor)
{
    QTreeWidgetItem *node = Expand(Tree, ConnectionNode(Tree, QStringLiteral("Files")));
    QTreeWidgetItem *tables = Expand(Tree, Child(node, QStringLiteral("Tables")));
    QTreeWidgetItem *items = Child(tables, QStringLiteral("ITEMS"));
    ASSERT_NE(items, nullptr) << ChildTexts(tables).join(QLatin1Char(',')).toStdString();
    Tree.DoubleClickNode(items);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
    // Only the start is compared, because the node's text goes on after the translated word.
    EXPECT_TRUE(items->text(0).startsWith(QStringLiteral("ITEMS [") + Tr(QStringLiteral("tree.localsql.done"))));
    ASSERT_FALSE(Editor.Tabs.empty());
    EXPECT_EQ(Editor.Tabs.back().Sql, QStringLiteral("SELECT * FROM \"ITEMS\""));
}

TEST_F(LocalFolderFixture, AFileThatIsNotUtf8LoadsOnlyAsTheUserChoseToReadIt)
{
    WriteFixture(Folder + QStringLiteral("/people.csv"), "id,name\n1,Jos\xE9\n2,M\xFCller\n");
    TConnectionSlot &slot = Tree.Slots[0];
    TEncodingAnswer ask;
    QString explanation;
    // Returning false makes Poll reject the dialog, as a user's cancel would; the text is copied
    // while the dialog still exists.
    ask.Answer = [&](TTextEncodingDialog &d) {
        explanation = d.Explanation()->text();
        return false;
    };
    // The load does not return until its modal dialog is answered, so the timer has to be running
    // beforehand to answer it from within.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { ask.Poll(); });
    poll.start(5);
    EXPECT_FALSE(Tree.LoadLocalSQLTable(slot, QStringLiteral("PEOPLE")));
    EXPECT_TRUE(ask.Shown);
    EXPECT_TRUE(explanation.startsWith(QStringLiteral("people.csv is not valid UTF-8: line 2 holds the byte 0xE9"))) << explanation.toStdString();
    // Cancelling gives one message and leaves neither a loaded name nor a table.
    EXPECT_EQ(Messages, QStringList{Tr(QStringLiteral("msg.local_cancelled"))});
    EXPECT_TRUE(slot.LoadedTables.isEmpty());
    EXPECT_TRUE(Query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'PEOPLE'")).isEmpty());

    Messages.clear();
    // Accepts the dialog without touching its selection. The running timer refers to ask, so the
    // new answer serves the second load.
    ask.Answer = [](TTextEncodingDialog &) { return true; }; // Windows-1252, the first choice here
    EXPECT_TRUE(Tree.LoadLocalSQLTable(slot, QStringLiteral("PEOPLE")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Query(QStringLiteral("SELECT id, name FROM PEOPLE ORDER BY id")),
              (QStringList{QStringLiteral("1|Jos\u00e9"), QStringLiteral("2|M\u00fcller")}));
}

// A load that takes a while: its window shows once the first moments have passed (until
// then the explorer takes no input, its handle being in use), and its Cancel reaches the work.
TEST(LocalLoadProgress, ALongLoadShowsItsWindowAndCancelStopsIt)
{
    QWidget parent;
    parent.show();
    TLocalLoadProgress progress;
    bool shown = false;
    QElapsedTimer clock;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible() && !shown) {
                // Set before the click, so later ticks do not click again.
                shown = true;
                // The window may not come before its minimum duration; 50 ms are allowed for timer
                // inaccuracy.
                EXPECT_GE(clock.elapsed(), d->minimumDuration() - 50);
                EXPECT_EQ(QApplication::activeModalWidget(), d);
                QTest::mouseClick(d->findChild<QPushButton *>(), Qt::LeftButton);
            }
    });
    poll.start(10);
    clock.start();
    // The work only sleeps and never handles events, so the poll can find the window only if
    // RunWithProgress keeps events flowing meanwhile.
    RunWithProgress(&parent, QStringLiteral("long load"), progress, [&] {
        QElapsedTimer waited;
        waited.start();
        // Ends by itself after 20 seconds if Cancel never arrives. The 10-second limit below
        // therefore tells a cancelled run from one that merely ran out.
        while (!progress.Cancel && waited.elapsed() < 20000)
            QThread::msleep(5);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(progress.Cancel);
    EXPECT_LT(clock.elapsed(), 10000);
}
