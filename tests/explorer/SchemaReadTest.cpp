// The completion schema read on SQLite: one catalogue query per kind giving what
// the per-table read gave, read on a worker thread while the event loop runs,
// its failure reported, and a slot closed during the read left alone.
#include "ExplorerFixtures.h"
#include "TestSupport.h"

#include "editor/sql/SQLCompletion.h"
#include "i18n/LanguageManager.h"

#include <QLabel>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

struct SchemaFixture : ::testing::Test {
    TPalvenor Tree;
    TRecordingEditor Editor;
    TRecordingBuilder Builder;
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        Tree.Editor = &Editor;
        Tree.QueryBuilder = &Builder;
        Tree.RebuildTree();
    }
    void TearDown() override
    {
        // Reads still running must not outlive the fixture's databases unnoticed.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
};

QString BigCatalogue(int tables)
{
    const QString path = ScratchDir() + QStringLiteral("/big_%1.db").arg(tables);
    if (QFile::exists(path))
        return path;
    std::unique_ptr<TDBConnection> conn(OpenSqlite(path));
    QStringList statements{QStringLiteral("BEGIN")};
    for (int t = 0; t < tables; ++t)
        statements << QStringLiteral("CREATE TABLE t%1 (id INTEGER PRIMARY KEY, name VARCHAR(40), amount NUMERIC(12,2), created DATE, note TEXT)").arg(t);
    statements << QStringLiteral("COMMIT");
    Exec(*conn, statements);
    return path;
}

} // namespace

TEST(SchemaReader, OneQueryPerKindGivesWhatThePerTableReadGave)
{
    const QString db = CreateSqliteFixture(ScratchDir() + QStringLiteral("/schema.db"));
    std::unique_ptr<TDBConnection> conn(OpenSqlite(db));
    const TSchemaInfo expected = PerTableSchemaRead(*conn);
    const TSchemaInfo got = ReadSchemaInfo(*conn);
    ASSERT_TRUE(got.Ok) << got.Error.toStdString();
    EXPECT_EQ(got.Tables, expected.Tables);
    EXPECT_EQ(got.Columns, expected.Columns);
    EXPECT_EQ(got.Tables, (QStringList{QStringLiteral("CUSTOMERS"), QStringLiteral("ORDERS"), QStringLiteral("order_items"),
                                       QStringLiteral("V_BIG_ORDERS")}));
    EXPECT_EQ(got.Columns.value(QStringLiteral("ORDERS")),
              (QStringList{QStringLiteral("ID  INT"), QStringLiteral("CUSTOMER_ID  INTEGER"), QStringLiteral("TOTAL  NUMERIC(15,2)")}));
    EXPECT_TRUE(got.Routines.isEmpty());

    // The worker's own connection reads the same.
    const TSchemaInfo copy = ReadSchemaInfoFromParams(conn->Params);
    EXPECT_EQ(copy.Tables, expected.Tables);
    EXPECT_EQ(copy.Columns, expected.Columns);
}

// The read takes SQLite's values as bytes: names of every kind come back as the
// driver's per-table read gives them, a column without a type as its bare name.
TEST(SchemaReader, NamesOfEveryKindReadAsTheDriverReadsThem)
{
    const QString path = ScratchDir() + QStringLiteral("/names.db");
    QFile::remove(path);
    std::unique_ptr<TDBConnection> conn(OpenSqlite(path));
    Exec(*conn, {QString::fromUtf8("CREATE TABLE \"Straße ü\" (\"größe\" NUMERIC(5,1), \"a b\" VARCHAR(9), untyped, \"x\"\"y\" TEXT)"),
                 QString::fromUtf8("CREATE TABLE \"表\" (\"列\" INTEGER PRIMARY KEY, \"select\" \"DOUBLE PRECISION\", \"t \" INT  )"),
                 QString::fromUtf8("CREATE VIEW \"vü\" AS SELECT \"größe\" AS \"g\" FROM \"Straße ü\"")});
    const TSchemaInfo expected = PerTableSchemaRead(*conn);
    const TSchemaInfo got = ReadSchemaInfo(*conn);
    ASSERT_TRUE(got.Ok) << got.Error.toStdString();
    EXPECT_EQ(got.Tables, expected.Tables);
    EXPECT_EQ(got.Columns, expected.Columns);
    // White space other than blanks at a name's end goes as QString::trimmed takes it, in the
    // list and the columns alike (the per-table read cannot ask for such a table).
    Exec(*conn, {QString::fromUtf8("CREATE TABLE \"ends\u00a0\" (\"c\u00a0\" TEXT)")});
    EXPECT_EQ(ReadSchemaInfo(*conn).Columns.value(QStringLiteral("ends")), QStringList{QStringLiteral("c  TEXT")});
    EXPECT_EQ(got.Columns.value(QString::fromUtf8("Straße ü")),
              (QStringList{QString::fromUtf8("größe  NUMERIC(5,1)"), QStringLiteral("a b  VARCHAR(9)"), QStringLiteral("untyped"),
                           QStringLiteral("x\"y  TEXT")}));
    EXPECT_EQ(ReadSchemaInfoFromParams(conn->Params).Tables.size(), expected.Tables.size() + 1);
}

// SQLite's read lists the tables from the column rows, which come in storage order: the
// list must still be SQLite's own name order in either text encoding (UTF-8 bytes and
// UTF-16 code units order U+FF21 and U+1F600 apart), and the rows must keep a column
// with an empty name, generated columns and a virtual table's own columns as the
// per-table read has them.
TEST(SchemaReader, TheOnePassReadOrdersAndListsAsTheCatalogue)
{
    const QStringList schema{
        QString::fromUtf8("CREATE TABLE \"zeta\" (a INT)"),
        QString::fromUtf8("CREATE TABLE \"\U0001F600\" (\"\" INT, b)"),
        QString::fromUtf8("CREATE TABLE \"\uFF21\" (x TEXT, y INT GENERATED ALWAYS AS (length(x)) VIRTUAL)"),
        QString::fromUtf8("CREATE VIEW \"alpha_v\" AS SELECT a FROM zeta"),
        QString::fromUtf8("CREATE TABLE \" lead\" (k INTEGER PRIMARY KEY)"),
        QString::fromUtf8("CREATE TABLE \"Beta\" (c TEXT, d NUMERIC(5,1))"),
        QString::fromUtf8("CREATE VIRTUAL TABLE docs USING fts5(body, title)"),
        QString::fromUtf8("CREATE TABLE \"alpha\" (n INT)")};
    struct Case { const char *Encoding; };
    for (const Case &c : {Case{"UTF-8"}, Case{"UTF-16le"}, Case{"UTF-16be"}}) {
        SCOPED_TRACE(c.Encoding);
        const QString path = ScratchDir() + QStringLiteral("/order_%1.db").arg(QLatin1String(c.Encoding));
        QFile::remove(path);
        std::unique_ptr<TDBConnection> conn(OpenSqlite(path));
        Exec(*conn, QStringList{QStringLiteral("PRAGMA encoding = '%1'").arg(QLatin1String(c.Encoding))} + schema);
        TSchemaInfo expected = PerTableSchemaRead(*conn);
        ASSERT_TRUE(expected.Tables.contains(QStringLiteral("docs_data")));
        // Ordered by its stored name, listed trimmed: the per-table read cannot ask for its columns.
        ASSERT_EQ(expected.Tables.value(0), QStringLiteral("lead"));
        expected.Columns[QStringLiteral("lead")] = QStringList{QStringLiteral("k  INTEGER")};
        for (const TSchemaInfo &got : {ReadSchemaInfo(*conn), ReadSchemaInfoFromParams(conn->Params)}) {
            ASSERT_TRUE(got.Ok) << got.Error.toStdString();
            EXPECT_EQ(got.Tables, expected.Tables);
            EXPECT_EQ(got.Columns, expected.Columns);
        }
        EXPECT_EQ(expected.Columns.value(QString::fromUtf8("\U0001F600")), (QStringList{QStringLiteral("  INT"), QStringLiteral("b")}));
        EXPECT_EQ(expected.Columns.value(QString::fromUtf8("\uFF21")), (QStringList{QStringLiteral("x  TEXT"), QStringLiteral("y  INT")}));
        EXPECT_EQ(expected.Tables.last(), QStringLiteral("alpha_v"));
    }
}

TEST(SchemaReader, FailuresComeBackAsErrors)
{
    const TSchemaInfo closed = ReadSchemaInfoFromParams({QStringLiteral("DriverID=NoSuchDriver")});
    EXPECT_FALSE(closed.Ok);
    EXPECT_FALSE(closed.Error.isEmpty());
    const QString bad = ScratchDir() + QStringLiteral("/garbage.db");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    const TSchemaInfo garbage = ReadSchemaInfoFromParams({QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + bad});
    EXPECT_FALSE(garbage.Ok);
    EXPECT_FALSE(garbage.Error.isEmpty());
    EXPECT_TRUE(garbage.Tables.isEmpty());
}

TEST(SchemaReader, InMemoryDatabasesAreNotCopied)
{
    struct Case { const char *Database; bool Copy; };
    for (const Case &c : {Case{":memory:", false}, Case{"file:x?mode=memory&cache=shared", false}, Case{"/data/a.db", true}}) {
        SCOPED_TRACE(c.Database);
        TDBConnection conn;
        conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + QString::fromLatin1(c.Database)};
        EXPECT_EQ(CanOpenCopy(conn), c.Copy);
    }
    TDBConnection pg;
    pg.Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Database=shop")};
    EXPECT_TRUE(CanOpenCopy(pg));
}

TEST_F(SchemaFixture, ConnectReturnsAtOnceAndTheCompletionFollows)
{
    const QString db = CreateSqliteFixture(ScratchDir() + QStringLiteral("/async.db"));
    Tree.AddConnection(OpenSqlite(db), &Editor, QStringLiteral("A"), &Builder);
    // Nothing was read on this thread: the data comes with the next turns of the event loop.
    EXPECT_TRUE(Editor.SchemaTables.isEmpty());
    EXPECT_TRUE(Tree.Slots[0].SchemaReading);
    // The dialect does not wait for the read: switching it later would reach into
    // whatever the editor and the builder are doing by then.
    EXPECT_EQ(Editor.Dialect, sdSQLite);
    ASSERT_NE(Tree.SchemaStatusLabel(), nullptr);
    EXPECT_FALSE(Tree.SchemaStatusLabel()->isHidden());
    EXPECT_EQ(Tree.SchemaStatusLabel()->text(), QStringLiteral("Reading the schema of A\u2026"));
    bool ok = false;
    ASSERT_TRUE(WaitSchemaRead(Tree, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Editor.SchemaTables.size(), 4);
    EXPECT_EQ(Editor.SchemaColumns.value(QStringLiteral("CUSTOMERS")).size(), 3);
    EXPECT_TRUE(Tree.SchemaStatusLabel()->isHidden());
    EXPECT_EQ(Tree.Slots[0].TableNames, Editor.SchemaTables);

    // Later activations hand the same data over without reading again.
    QSignalSpy reads(&Tree, &TPalvenor::OnSchemaRead);
    const int calls = Editor.SchemaCalls;
    Tree.SetActiveSlot(0);
    EXPECT_EQ(Editor.SchemaCalls, calls + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads.count(), 0);

    // A reconnect is a new session, read again.
    Tree.Slots[0].Connection->Open();
    EXPECT_TRUE(Tree.Slots[0].SchemaReading);
    ASSERT_TRUE(WaitSchemaRead(Tree, &ok));
    EXPECT_TRUE(ok);
}

// The completion holds the active connection's tables only: none of the last one's while
// a new one is read, none when it has no tables, none when the last connection goes.
TEST_F(SchemaFixture, TheCompletionKeepsNoTablesOfAnotherConnection)
{
    const QString a = CreateSqliteFixture(ScratchDir() + QStringLiteral("/keep_a.db"));
    const QString empty = ScratchDir() + QStringLiteral("/keep_empty.db");
    QFile::remove(empty);
    Tree.AddConnection(OpenSqlite(a), &Editor, QStringLiteral("A"), &Builder);
    ASSERT_TRUE(WaitSchemaRead(Tree));
    ASSERT_EQ(Editor.SchemaTables.size(), 4);
    TDBConnection *b = OpenSqlite(empty);
    Tree.AddConnection(b, &Editor, QStringLiteral("B"), &Builder);
    EXPECT_TRUE(Editor.SchemaTables.isEmpty()) << "while B is read";
    ASSERT_TRUE(WaitSchemaRead(Tree));
    EXPECT_TRUE(Editor.SchemaTables.isEmpty()) << "B has no tables";
    EXPECT_TRUE(Editor.SchemaColumns.isEmpty());
    Tree.RemoveConnection(b);
    EXPECT_EQ(Editor.SchemaTables.size(), 4) << "A is active again";
    Tree.RemoveConnection(Tree.Slots[0].Connection);
    EXPECT_TRUE(Editor.SchemaTables.isEmpty()) << "no connection left";
}

TEST_F(SchemaFixture, OnlyTheActiveSlotFillsTheEditor)
{
    const QString a = CreateSqliteFixture(ScratchDir() + QStringLiteral("/only_a.db"));
    const QString b = BigCatalogue(5);
    Tree.AddConnection(OpenSqlite(a), &Editor, QStringLiteral("A"), &Builder);
    Tree.AddConnection(OpenSqlite(b), &Editor, QStringLiteral("B"), &Builder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Tree.Slots[0].SchemaReading && !Tree.Slots[1].SchemaReading; }, 30000));
    EXPECT_EQ(Editor.SchemaTables.size(), 5) << "B is active; A's tables stay out of the editor";
    Tree.SetActiveSlot(0);
    EXPECT_EQ(Editor.SchemaTables.size(), 4);
}

TEST_F(SchemaFixture, TheEventLoopRunsWhileABigCatalogueIsRead)
{
    const QString db = BigCatalogue(3000);
    int ticks = 0, ticksBeforeResult = -1;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    QObject::connect(&Tree, &TPalvenor::OnSchemaRead, [&] { ticksBeforeResult = ticks; });
    timer.start();
    Tree.AddConnection(OpenSqlite(db), &Editor, QStringLiteral("Big"), &Builder);
    bool ok = false;
    ASSERT_TRUE(WaitSchemaRead(Tree, &ok));
    EXPECT_TRUE(ok);
    EXPECT_GT(ticksBeforeResult, 0) << "the window's loop turned while the worker read";
    EXPECT_EQ(Editor.SchemaTables.size(), 3000);
    EXPECT_EQ(Editor.SchemaColumns.value(QStringLiteral("t2999")).size(), 5);
}

TEST_F(SchemaFixture, AFailedReadIsReportedAndNotRetriedOnEveryActivation)
{
    const QString bad = ScratchDir() + QStringLiteral("/not_a_db.db");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Tree.AddConnection(OpenSqlite(bad), &Editor, QStringLiteral("Bad"), &Builder);
    bool ok = true;
    QString error;
    ASSERT_TRUE(WaitSchemaRead(Tree, &ok, &error));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Tree.SchemaStatusLabel()->isHidden());
    EXPECT_TRUE(Tree.SchemaStatusLabel()->text().startsWith(QStringLiteral("The schema of Bad could not be read: ")))
        << Tree.SchemaStatusLabel()->text().toStdString();
    EXPECT_TRUE(Tree.SchemaStatusLabel()->text().endsWith(error));
    EXPECT_TRUE(Editor.SchemaTables.isEmpty());
    Tree.SetActiveSlot(0);
    EXPECT_FALSE(Tree.Slots[0].SchemaReading);
}

TEST_F(SchemaFixture, ASlotClosedDuringTheReadIsLeftAlone)
{
    const QString db = BigCatalogue(3000);
    QSignalSpy reads(&Tree, &TPalvenor::OnSchemaRead);
    Tree.AddConnection(OpenSqlite(db), &Editor, QStringLiteral("Gone"), &Builder);
    ASSERT_TRUE(Tree.Slots[0].SchemaReading);
    Tree.RemoveConnection(Tree.Slots[0].Connection);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(reads.count(), 0);
    EXPECT_TRUE(Editor.SchemaTables.isEmpty());
    EXPECT_TRUE(Tree.SchemaStatusLabel()->isHidden());

    // A new slot that takes the same place is not fed the old read either.
    Tree.AddConnection(OpenSqlite(CreateSqliteFixture(ScratchDir() + QStringLiteral("/after.db"))), &Editor, QStringLiteral("New"), &Builder);
    ASSERT_TRUE(WaitSchemaRead(Tree));
    EXPECT_EQ(Editor.SchemaTables.size(), 4);
}

TEST_F(SchemaFixture, AnInMemoryDatabaseIsReadOnItsOwnConnection)
{
    auto *conn = new TDBConnection;
    conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
    ASSERT_TRUE(conn->Open());
    Exec(*conn, {QStringLiteral("CREATE TABLE mem_t (a INTEGER, b TEXT)")});
    QSignalSpy reads(&Tree, &TPalvenor::OnSchemaRead);
    Tree.AddConnection(conn, &Editor, QStringLiteral("Mem"), &Builder);
    EXPECT_EQ(reads.count(), 1);
    EXPECT_EQ(Editor.SchemaTables, QStringList{QStringLiteral("mem_t")});
    EXPECT_EQ(Editor.SchemaColumns.value(QStringLiteral("mem_t")), (QStringList{QStringLiteral("a  INTEGER"), QStringLiteral("b  TEXT")}));
}

TEST(SchemaRoutines, AreOfferedAfterTheSqlFunctions)
{
    TSQLCompletionEngine engine(nullptr, nullptr);
    engine.SetSchema({QStringLiteral("orders")}, {{QStringLiteral("orders"), {QStringLiteral("total  numeric")}}});
    engine.Routines = {QStringLiteral("shop.count_orders"), QStringLiteral("touch")};
    struct Case { const char *Text; const char *Word; bool Offered; };
    for (const Case &c : {Case{"SELECT cou", "cou", true}, Case{"cou", "cou", true}, Case{"SELECT * FROM cou", "cou", false}}) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromLatin1(c.Text);
        engine.BuildItems(QString::fromLatin1(c.Word), TSQLCompletionEngine::DetectContext(text, int(text.size())), QString(), text);
        int count = -1, routine = -1;
        for (int i = 0; i < int(engine.Items.size()); ++i) {
            if (engine.Items[i].Text == QLatin1String("COUNT"))
                count = i;
            if (engine.Items[i].Text == QLatin1String("shop.count_orders")) {
                routine = i;
                EXPECT_EQ(engine.Items[i].Kind, ckFunction);
            }
        }
        EXPECT_EQ(routine >= 0, c.Offered);
        if (c.Offered)
            EXPECT_GT(routine, count);
    }
}

// A view over a dropped table fails SQLite's read of its columns: the rest of the
// database is read, the view is offered without columns and named with the reason.
TEST_F(SchemaFixture, AViewOverADroppedTableIsNamedAndTheRestRead)
{
    const QString path = ScratchDir() + QStringLiteral("/broken_view.db");
    QFile::remove(path);
    {
        std::unique_ptr<TDBConnection> conn(OpenSqlite(path));
        Exec(*conn, {QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)"), QStringLiteral("CREATE TABLE gone (z INTEGER)"),
                     QStringLiteral("CREATE VIEW lost AS SELECT z FROM gone"), QStringLiteral("CREATE VIEW kept AS SELECT name FROM items"),
                     QStringLiteral("DROP TABLE gone")});
    }
    Tree.AddConnection(OpenSqlite(path), &Editor, QStringLiteral("Old"), &Builder);
    bool ok = false;
    QString error;
    ASSERT_TRUE(WaitSchemaRead(Tree, &ok, &error));
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(Editor.SchemaTables, (QStringList{QStringLiteral("items"), QStringLiteral("kept"), QStringLiteral("lost")}));
    EXPECT_EQ(Editor.SchemaColumns.value(QStringLiteral("items")), (QStringList{QStringLiteral("id  INTEGER"), QStringLiteral("name  TEXT")}));
    EXPECT_EQ(Editor.SchemaColumns.value(QStringLiteral("kept")), QStringList{QStringLiteral("name  TEXT")});
    EXPECT_TRUE(Editor.SchemaColumns.value(QStringLiteral("lost")).isEmpty());
    EXPECT_FALSE(Tree.SchemaStatusLabel()->isHidden());
    EXPECT_EQ(Tree.SchemaStatusLabel()->text(),
              QStringLiteral("Views of Old left without columns, which the engine cannot read: lost (no such table: main.gone)"));
}
