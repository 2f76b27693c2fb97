// Snapshots, compare and round trip on real SQLite databases: tagged tables of
// one file, two files, the limits of SQLite's ALTER TABLE, and a read that fails.
#include "RoundTrip.h"
#include "TestSupport.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Two empty file databases, opened anew for each test. The tests put the source in A and the
// target in B, or both in A, told apart by tag. When an open fails in SetUp, gtest skips the test
// body.
struct SqliteFiles : ::testing::Test {
    TDBConnection A, B;
    void SetUp() override
    {
        Open(A, QStringLiteral("a.db"));
        Open(B, QStringLiteral("b.db"));
    }
    void Open(TDBConnection &c, const QString &name)
    {
        const QString path = ScratchDir() + QLatin1Char('/') + name;
        // SQLite keeps whatever the file already holds, so tables left by an earlier run would
        // make the CREATE statements fail. Removing a file that isn't there does nothing.
        QFile::remove(path);
        c.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        QString error;
        ASSERT_TRUE(c.Open(&error)) << error.toStdString();
    }
    // A failed ASSERT leaves this helper only, not the test that called it. The test goes on, and
    // its later checks may then fail as a consequence.
    void Run(TDBConnection &c, const QString &sql)
    {
        const TScriptResult r = RunSqlScript(&c, sql);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    }
};

} // namespace

TEST_F(SqliteFiles, SnapshotReadsEveryKindInKeyOrder)
{
    // Both keys are declared against the column order: p has columns a, b but the key (b, a), and
    // c has pa before pb but references through (pb, pa). A read that falls back to column order
    // is caught by this.
    Run(A, QStringLiteral("CREATE TABLE p (a INTEGER, b VARCHAR(5) NOT NULL DEFAULT 'z', PRIMARY KEY (b, a));\n"
                          "CREATE TABLE c (id INTEGER PRIMARY KEY AUTOINCREMENT, pa INTEGER, pb VARCHAR(5), note,\n"
                          "  FOREIGN KEY (pb, pa) REFERENCES p (b, a) ON DELETE SET NULL);\n"
                          "CREATE INDEX ix_c ON c (pb, id);\nCREATE VIEW v AS SELECT * FROM c;"));
    TDBTagSide side;
    side.Connection = &A;
    const TDBTagSnapshot s = ReadSchemaSnapshot(side);
    ASSERT_TRUE(s.Ok) << s.Error.toStdString();
    EXPECT_EQ(s.QueryCount, 6);
    // AUTOINCREMENT makes SQLite add sqlite_sequence by itself, so the catalogue holds three
    // tables and a view, of which two count. An ASSERT, because the next line indexes both.
    ASSERT_EQ(s.Tables.size(), 2u) << "views and sqlite_sequence are no tables";
    // The tables come sorted by name: p was created first, yet c is at 0.
    const TDBTagTable &c = s.Tables[0], &p = s.Tables[1];
    EXPECT_EQ(c.PhysicalName, QStringLiteral("c"));
    EXPECT_TRUE(c.Columns[0].AutoIncrement && c.Columns[0].IsPrimaryKey);
    // The column note is declared without a type, and the snapshot gives it as TEXT.
    EXPECT_EQ(c.Columns[3].DataType, QStringLiteral("TEXT"));
    // Only ix_c: an INTEGER PRIMARY KEY is the rowid itself and has no index behind it. The
    // two-column key of p does have one, which is the single index expected there.
    ASSERT_EQ(c.Indexes.size(), 1u);
    EXPECT_EQ(c.Indexes[0].Columns, (QStringList{QStringLiteral("pb"), QStringLiteral("id")}));
    ASSERT_EQ(c.ForeignKeys.size(), 1u);
    EXPECT_EQ(c.ForeignKeys[0].Columns, (QStringList{QStringLiteral("pb"), QStringLiteral("pa")}));
    EXPECT_EQ(c.ForeignKeys[0].RefColumns, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(c.ForeignKeys[0].OnDelete, QStringLiteral("SET NULL"));
    ASSERT_EQ(p.Indexes.size(), 1u);
    EXPECT_TRUE(p.Indexes[0].IsPrimaryKey);
    EXPECT_EQ(p.Indexes[0].Columns, (QStringList{QStringLiteral("b"), QStringLiteral("a")})) << "key order, not column order";
    EXPECT_FALSE(p.Columns[1].Nullable);
    // The default is held as SQL text, so its quotes belong to the value.
    EXPECT_EQ(p.Columns[1].DefaultValue, QStringLiteral("'z'"));
}

TEST_F(SqliteFiles, TaggedTablesOfOneDatabaseRoundTrip)
{
    Run(A, TagSourceFixture(sdSQLite, QStringLiteral("dev_")) + TagTargetFixture(sdSQLite, QStringLiteral("prod_")));
    TDBTagSide src, dst;
    src.Connection = dst.Connection = &A;
    src.InitialTag = QStringLiteral("dev_");
    // The tables are created with prod_ in lower case. That customers and orders are paired below
    // shows that the tag is matched whatever its case.
    dst.InitialTag = QStringLiteral("PROD_");
    const TRoundTrip r = RunTagRoundTrip(src, dst);
    // The order is part of the check: missing and extra tables first, then for each table its
    // columns, CHECKs, indexes and foreign keys, and the views last.
    EXPECT_EQ(DiffList(r.First).toStdString(),
              "[T] MISSING notes.|[T] EXTRA archive.|"
              "[C] MISSING customers.born|[C] NULL-DIFF customers.lvl|[C] TYPE-DIFF customers.name|[C] DEFAULT-DIFF customers.name|"
              "[C] MISSING customers.region|[C] DEFAULT-DIFF customers.score|[C] EXTRA customers.legacy|[C] EXTRA customers.ref_id|"
              "[CK] MISSING customers.|[I] MISSING customers.ix_dev_cust_name|[I] EXTRA customers.sqlite_autoindex_prod_customers_2|"
              "[I] EXTRA customers.ix_prod_legacy|[K] EXTRA customers.fk_prod_customers_0|[CK] EXTRA orders.|"
              "[I] MISSING orders.ix_dev_orders_placed|[I] MISSING orders.ix_dev_orders_total|[I] EXTRA orders.ix_prod_orders_placed|"
              "[I] EXTRA orders.ix_prod_orders_total|[K] MISSING orders.fk_dev_orders_0|[K] MISSING orders.fk_dev_orders_1|"
              "[K] EXTRA orders.fk_prod_orders_0|[K] EXTRA orders.fk_prod_orders_1|"
              "[V] DIFF big_orders.big_orders|[V] MISSING cust_names.cust_names|[V] EXTRA old_view.old_view");
    // SQLite changes a column, a key or a CHECK by building the table anew, its rows kept.
    EXPECT_TRUE(r.Second.empty()) << DiffList(r.Second).toStdString() << r.Script.toStdString();
    EXPECT_TRUE(r.Run.Transactional);
    // The new index name is the source's ix_dev_cust_name with dev_ replaced by the target's tag
    // as typed, PROD_. The table keeps the name it has in the catalogue, prod_customers.
    EXPECT_TRUE(r.Script.contains(QStringLiteral("CREATE UNIQUE INDEX \"ix_PROD_cust_name\" ON \"prod_customers\" (\"name\", \"region\");")));
    EXPECT_TRUE(r.Script.contains(QStringLiteral("ALTER TABLE \"prod_customers__rebuild\" RENAME TO \"prod_customers\";")));
    TCatalogSide a{&A, sdSQLite, QString(), QStringLiteral("dev_")}, b{&A, sdSQLite, QString(), QStringLiteral("prod_")};
    // A second opinion beside the compare: a difference that the compare overlooks would leave
    // r.Second empty but show up here.
    EXPECT_EQ(CatalogFacts(a, true).join(QLatin1Char('\n')).toStdString(), CatalogFacts(b, true).join(QLatin1Char('\n')).toStdString());
}

// A rebuilt table keeps its rows, and a row the new definition refuses undoes the whole run.
TEST_F(SqliteFiles, RebuildKeepsRowsOrUndoesTheRun)
{
    Run(A, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT NOT NULL DEFAULT 'a', n INTEGER CHECK (n > 0));"
                          "CREATE TABLE c (id INTEGER PRIMARY KEY, t_id INTEGER REFERENCES t (id));"));
    // SQLite enforces foreign keys per connection. They are switched on here so that the row of c
    // pointing at t is at stake in the rebuild, and so that there is a setting to find restored
    // after the failure.
    Run(B, QStringLiteral("PRAGMA foreign_keys=ON; CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT, n INTEGER);"
                          "CREATE TABLE c (id INTEGER PRIMARY KEY, t_id INTEGER REFERENCES t (id));"
                          "INSERT INTO t VALUES (1, 'x', 5), (2, NULL, 6); INSERT INTO c VALUES (10, 1);"));
    TDBTagSide src, dst;
    src.Connection = &A;
    dst.Connection = &B;
    TRoundTrip r = RunTagRoundTrip(src, dst, false);
    EXPECT_FALSE(r.Run.Ok()) << "row 2 holds a NULL the new NOT NULL refuses";
    EXPECT_TRUE(r.Run.RolledBack);
    QSqlQuery q(B.Database());
    // The new column's DEFAULT 'a' does not help row 2: a default fills in for an absent value,
    // not for an explicit NULL. The row must still hold its NULL after the rollback.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM t WHERE v IS NULL")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1) << "the table is as it was";
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA foreign_keys")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1) << "the connection's foreign keys are back on";

    Run(B, QStringLiteral("UPDATE t SET v = 'y' WHERE v IS NULL;"));
    r = RunTagRoundTrip(src, dst);
    EXPECT_TRUE(r.Run.Ok());
    EXPECT_TRUE(r.Second.empty()) << DiffList(r.Second).toStdString();
    // Row (1, 'x', 5) gives 1x5 and row (2, 'y', 6) gives 2y6. A NULL in any part would make the
    // whole term NULL, and group_concat would leave that row out.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT group_concat(id || v || n, ',') FROM (SELECT * FROM t ORDER BY id)")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("1x5,2y6"));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM c")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1) << "rows pointing at the rebuilt table stay";
    // The id is free and v is not NULL, so only n = 0 against CHECK (n > 0) can refuse this row.
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO t VALUES (3, 'z', 0)"))) << "the CHECK came along";
}

// A column's collation lives only in the table's text: two tables that differ there alone differ,
// the rebuild gives the target the source's, and the target then matches by it.
TEST_F(SqliteFiles, AColumnsCollationIsADifferenceTheRebuildMends)
{
    // BINARY is SQLite's default collation, so kind is the same on both sides although only this
    // one spells it out. Only name may be reported.
    Run(A, QStringLiteral("CREATE TABLE d (id INTEGER PRIMARY KEY, name VARCHAR(255) NOT NULL COLLATE NOCASE, kind VARCHAR(32) COLLATE BINARY);"));
    Run(B, QStringLiteral("CREATE TABLE d (id INTEGER PRIMARY KEY, name VARCHAR(255) NOT NULL, kind VARCHAR(32));"
                          "INSERT INTO d VALUES (1, 'Example.ORG', 'A');"));
    TDBTagSide src, dst;
    src.Connection = &A;
    dst.Connection = &B;
    const TRoundTrip r = RunTagRoundTrip(src, dst);
    EXPECT_EQ(DiffList(r.First).toStdString(), "[C] TYPE-DIFF d.name") << DiffList(r.First).toStdString();
    EXPECT_TRUE(r.Run.Ok());
    EXPECT_TRUE(r.Second.empty()) << DiffList(r.Second).toStdString();
    // The engine itself now matches the name whatever its case.
    QSqlQuery q(B.Database());
    // The stored text is Example.ORG. Under the old BINARY collation the query finds no row and
    // q.next() is false.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT id FROM d WHERE name = 'example.org'")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(SqliteFiles, ReadThatFailsIsAnErrorNotAShortSchema)
{
    Run(A, TagSourceFixture(sdSQLite));
    TDBTagSide side;
    side.Connection = &A;
    TDBTagReadControl control;
    // Closing the connection from the progress callback makes the read fail part way, at a known
    // step.
    control.Progress = [this](const QString &step) {
        if (step == QLatin1String("columns"))
            A.Close();
    };
    const TDBTagSnapshot s = ReadSchemaSnapshot(side, &control);
    EXPECT_FALSE(s.Ok);
    // A partial list must not get out, since a compare would take the tables it lacks for missing
    // ones.
    EXPECT_TRUE(s.Tables.empty());
    EXPECT_TRUE(s.Error.startsWith(QStringLiteral("columns"))) << s.Error.toStdString();

    // Set before the read starts, so the cancel has to be seen before the first query, hence the
    // count of 0 below. B is used because A is closed by now.
    std::atomic<bool> cancel{true};
    TDBTagReadControl stop;
    stop.Cancel = &cancel;
    TDBTagSide other;
    other.Connection = &B;
    const TDBTagSnapshot c = ReadSchemaSnapshot(other, &stop);
    EXPECT_TRUE(c.Cancelled);
    EXPECT_FALSE(c.Ok);
    EXPECT_EQ(c.QueryCount, 0);
}

TEST_F(SqliteFiles, SqliteSourceToSqliteFileWithoutTags)
{
    Run(A, TagSourceFixture(sdSQLite));
    TDBTagSide src, dst;
    src.Connection = &A;
    dst.Connection = &B;
    const TRoundTrip r = RunTagRoundTrip(src, dst);
    // A missing table or view is one entry, with no further entries for its columns, indexes or
    // keys.
    EXPECT_EQ(r.First.size(), 5u) << "three tables and two views missing";
    EXPECT_TRUE(r.Second.empty()) << DiffList(r.Second).toStdString() << r.Script.toStdString();
}

// The script run splits as it goes: the progress counts every statement of the
// script from the first step, and a failure undoes what ran before it.
TEST_F(SqliteFiles, AScriptRunCountsEveryStatementAndUndoesAFailure)
{
    // Four statements, although there are more semicolons: the one in the note and the one inside
    // the trigger's body must not split the script.
    const QString script = QStringLiteral("CREATE TABLE s1 (a INTEGER);\n-- a note; with a semicolon\n"
                                          "CREATE TRIGGER tr AFTER INSERT ON s1 BEGIN INSERT INTO s1 VALUES (NEW.a + 1); END;\n"
                                          "INSERT INTO nosuch VALUES (1);\nCREATE TABLE s2 (b INTEGER);\n");
    std::vector<std::pair<int, int>> steps;
    const TSchemaRunReport r = RunSchemaScript(&B, sdSQLite, script, nullptr, [&](int done, int total) { steps.emplace_back(done, total); });
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.RolledBack);
    EXPECT_EQ(r.FailedStatement, QStringLiteral("INSERT INTO nosuch VALUES (1)"));
    // Ran lists what was executed before the failure, even though the rollback then undid it.
    EXPECT_EQ(r.Ran.size(), 2);
    // The first number is the count of statements done: 0 at the start, 1 with the table, 2 with
    // the trigger. The third statement fails, so 3 is not reported.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}}));
    QSqlQuery q(B.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0) << "the table and its trigger are undone";
    // The text before the failing INSERT holds just the first two statements. Creating s1 again
    // works only because the failed run left nothing behind and the connection is still usable.
    EXPECT_EQ(RunSchemaScript(&B, sdSQLite, script.section(QStringLiteral("INSERT INTO nosuch"), 0, 0)).Ran.size(), 2);
}
