// Snapshots, compare and round trip on real SQLite databases: tagged tables of
// one file, two files, the limits of SQLite's ALTER TABLE, and a read that fails.
#include "RoundTrip.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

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
        QFile::remove(path);
        c.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        QString error;
        ASSERT_TRUE(c.Open(&error)) << error.toStdString();
    }
    void Run(TDBConnection &c, const QString &sql)
    {
        const TScriptResult r = RunSqlScript(&c, sql);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    }
};

} // namespace

TEST_F(SqliteFiles, SnapshotReadsEveryKindInKeyOrder)
{
    Run(A, QStringLiteral("CREATE TABLE p (a INTEGER, b VARCHAR(5) NOT NULL DEFAULT 'z', PRIMARY KEY (b, a));\n"
                          "CREATE TABLE c (id INTEGER PRIMARY KEY AUTOINCREMENT, pa INTEGER, pb VARCHAR(5), note,\n"
                          "  FOREIGN KEY (pb, pa) REFERENCES p (b, a) ON DELETE SET NULL);\n"
                          "CREATE INDEX ix_c ON c (pb, id);\nCREATE VIEW v AS SELECT * FROM c;"));
    TDBTagSide side;
    side.Connection = &A;
    const TDBTagSnapshot s = ReadSchemaSnapshot(side);
    ASSERT_TRUE(s.Ok) << s.Error.toStdString();
    EXPECT_EQ(s.QueryCount, 4);
    ASSERT_EQ(s.Tables.size(), 2u) << "views and sqlite_sequence are no tables";
    const TDBTagTable &c = s.Tables[0], &p = s.Tables[1];
    EXPECT_EQ(c.PhysicalName, QStringLiteral("c"));
    EXPECT_TRUE(c.Columns[0].AutoIncrement && c.Columns[0].IsPrimaryKey);
    EXPECT_EQ(c.Columns[3].DataType, QStringLiteral("TEXT"));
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
    EXPECT_EQ(p.Columns[1].DefaultValue, QStringLiteral("'z'"));
}

TEST_F(SqliteFiles, TaggedTablesOfOneDatabaseRoundTrip)
{
    Run(A, TagSourceFixture(sdSQLite, QStringLiteral("dev_")) + TagTargetFixture(sdSQLite, QStringLiteral("prod_")));
    TDBTagSide src, dst;
    src.Connection = dst.Connection = &A;
    src.InitialTag = QStringLiteral("dev_");
    dst.InitialTag = QStringLiteral("PROD_");
    const TRoundTrip r = RunTagRoundTrip(src, dst);
    EXPECT_EQ(DiffList(r.First).toStdString(),
              "[T] MISSING notes.|[T] EXTRA archive.|"
              "[C] MISSING customers.born|[C] TYPE-DIFF customers.name|[C] MISSING customers.region|"
              "[C] EXTRA customers.legacy|[C] EXTRA customers.ref_id|"
              "[I] MISSING customers.ix_dev_cust_name|[I] EXTRA customers.ix_prod_legacy|"
              "[I] MISSING orders.ix_dev_orders_placed|[K] MISSING orders.fk_dev_orders_0");
    // SQLite cannot change a type, drop a column or add a key to a table: those stay, commented.
    EXPECT_EQ(DiffList(r.Second).toStdString(),
              "[C] TYPE-DIFF customers.name|[C] EXTRA customers.legacy|[C] EXTRA customers.ref_id|"
              "[K] MISSING orders.fk_dev_orders_0");
    EXPECT_TRUE(r.Script.contains(QStringLiteral("CREATE UNIQUE INDEX \"ix_PROD_cust_name\" ON \"prod_customers\" (\"name\", \"region\");")));
    EXPECT_TRUE(r.Script.contains(QStringLiteral("  FOREIGN KEY (\"cust_id\") REFERENCES \"prod_customers\" (\"id\")")));
}

TEST_F(SqliteFiles, ReadThatFailsIsAnErrorNotAShortSchema)
{
    Run(A, TagSourceFixture(sdSQLite));
    TDBTagSide side;
    side.Connection = &A;
    TDBTagReadControl control;
    control.Progress = [this](const QString &step) {
        if (step == QLatin1String("columns"))
            A.Close();
    };
    const TDBTagSnapshot s = ReadSchemaSnapshot(side, &control);
    EXPECT_FALSE(s.Ok);
    EXPECT_TRUE(s.Tables.empty());
    EXPECT_TRUE(s.Error.startsWith(QStringLiteral("columns"))) << s.Error.toStdString();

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
    EXPECT_EQ(r.First.size(), 3u) << "three tables missing";
    EXPECT_TRUE(r.Second.empty()) << DiffList(r.Second).toStdString() << r.Script.toStdString();
}
