// The compare of a live SQLite database with the explorer's model of it:
// items and their DDL, the script export, and applying the additions.
#include "compare/SchemaDiff.h"

#include "TestSupport.h"
#include "explorer/objects/ScriptRunner.h"
#include "platform/Connection.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Builds one SQLite file in two steps with a capture between them, so the model holds the older
// schema and the database the newer one. Diff() then compares the two, and the tests check its
// entries, the script written from them and what applying them does to the file. An entry of Kind
// 0 adds what the model has and the database lacks; Kind 1 removes the reverse.
struct LiveVsModel : ::testing::Test {
    TDBConnection Db;
    TExplorerSchemaModel Models;
    void SetUp() override
    {
        const QString path = ScratchDir() + QStringLiteral("/live.db");
        // A file left by the previous test would already hold Customers, and the CREATE TABLE
        // below would fail.
        QFile::remove(path);
        Db.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        ASSERT_TRUE(Db.Open());
        Exec(QStringLiteral("CREATE TABLE Customers (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(40) NOT NULL DEFAULT 'n');\n"
                            "CREATE TABLE orders (id INTEGER PRIMARY KEY, total NUMERIC(10,2));\n"));
        // The capture has to sit between the two scripts: earlier the model would lack both
        // tables, later it would match the database and leave nothing to compare.
        Models.Capture(&Db);
        // The database moves on after the explorer read it.
        Exec(QStringLiteral("DROP TABLE orders;\nALTER TABLE Customers DROP COLUMN name;\n"
                            "ALTER TABLE Customers ADD COLUMN Extra TEXT;\nCREATE TABLE newone (x INTEGER);\n"
                            "CREATE VIEW v AS SELECT * FROM newone;"));
    }
    void Exec(const QString &sql)
    {
        const TScriptResult r = RunSqlScript(&Db, sql);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    }
    // Reads the database anew on each call while the model stays as captured, so a call after
    // applying shows what is still different.
    std::vector<TSchemaDiffEntry> Diff()
    {
        const TDBTagSnapshot *model = Models.ModelFor(&Db);
        EXPECT_TRUE(model && model->Ok);
        TDBTagSide side;
        side.Connection = &Db;
        const TDBTagSnapshot live = ReadSchemaSnapshot(side);
        EXPECT_TRUE(live.Ok) << live.Error.toStdString();
        return BuildSchemaDiff(*model, live, sdSQLite);
    }
};

} // namespace

TEST_F(LiveVsModel, ItemsInScriptOrderWithTheCatalogueSpelling)
{
    // Removals first, as the script runs them; a removal stays a comment.
    const auto items = Diff();
    // Stops here on another size, since the loop indexes expected by the position in items.
    ASSERT_EQ(items.size(), 5u);
    // ObjectName is upper case, while the DDL keeps the spelling of the catalogue, as in
    // CUSTOMERS.EXTRA against "Customers" and "Extra".
    const struct {
        int Kind;
        const char *Type, *Name, *DDL;
    } expected[] = {
        {1, "VIEW", "V", "-- DROP VIEW IF EXISTS \"v\";"},
        {1, "COLUMN", "CUSTOMERS.EXTRA",
         "-- SQLite: DROP COLUMN richiede la ricreazione della tabella\r\n-- ALTER TABLE \"Customers\" DROP COLUMN \"Extra\";"},
        {1, "TABLE", "NEWONE", "-- DROP TABLE IF EXISTS \"newone\";  -- tabella non nel diagramma"},
        {0, "TABLE", "ORDERS",
         "CREATE TABLE \"orders\" (\r\n  \"id\" INTEGER NOT NULL,\r\n  \"total\" NUMERIC(10,2),\r\n  PRIMARY KEY (\"id\")\r\n);"},
        {0, "COLUMN", "CUSTOMERS.NAME", "ALTER TABLE \"Customers\" ADD COLUMN \"name\" VARCHAR(40) NOT NULL DEFAULT 'n';"},
    };
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].Kind, expected[i].Kind);
        EXPECT_EQ(items[i].ObjectType.toStdString(), expected[i].Type);
        EXPECT_EQ(items[i].ObjectName.toStdString(), expected[i].Name);
        EXPECT_EQ(items[i].DDL.toStdString(), expected[i].DDL);
    }
    const QString script = SchemaDiffScript(items, false);
    // 18 line breaks: two for each of the five items, one inside the two-line column removal, four
    // inside the CREATE TABLE, and three for the rest of the script.
    EXPECT_EQ(script.count(QStringLiteral("\r\n")), 3 + 2 * 5 + 1 + 4) << script.toStdString();
    // With true the removal is a live statement on its own line, without the leading dashes and
    // the trailing remark.
    EXPECT_TRUE(SchemaDiffScript(items, true).contains(QStringLiteral("\r\nDROP TABLE IF EXISTS \"newone\";\r\n")));
}

TEST_F(LiveVsModel, ApplyingAddsWhatTheModelHasAndASecondCompareFindsOnlyRemovals)
{
    const TApplyReport report = ApplySchemaDiff(&Db, sdSQLite, Diff());
    EXPECT_TRUE(report.Transactional);
    // The two additions, orders and Customers.name; the three removals are not run.
    EXPECT_EQ(report.Ran, 2);
    EXPECT_TRUE(report.Failures.isEmpty()) << report.Failures.join(QLatin1Char('|')).toStdString();
    for (const TSchemaDiffEntry &e : Diff())
        EXPECT_EQ(e.Kind, 1) << e.ObjectName.toStdString();
}

TEST_F(LiveVsModel, AFailingStatementUndoesTheWholeRun)
{
    auto items = Diff();
    // The broken entry goes last, so both additions have already run when it fails.
    items.push_back({0, QStringLiteral("TABLE"), QStringLiteral("BAD"), QStringLiteral("CREATE TABLE ("), {}});
    const TApplyReport report = ApplySchemaDiff(&Db, sdSQLite, items);
    EXPECT_TRUE(report.RolledBack);
    ASSERT_EQ(report.Failures.size(), 1);
    EXPECT_TRUE(report.Failures[0].startsWith(QStringLiteral("CREATE TABLE (\n")));
    EXPECT_EQ(Diff().size(), 5u) << "the table and the column added before the failure are gone again";
}
