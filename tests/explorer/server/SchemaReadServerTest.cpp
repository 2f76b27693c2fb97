// The completion schema read against PostgreSQL, MariaDB and Firebird: the
// worker's one query per kind gives the tables and columns the per-table read
// gave, on a connection of its own, and a failed read is reported.
#include "../ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/objects/ScriptRunner.h"
#include "i18n/LanguageManager.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Checks the schema read behind completion on live servers, by comparing what reaches the editor
// with a table-by-table read of the same database. A test opens a connection, fills the database
// with RunScript and passes both to ExpectSameAsPerTableRead, which takes the reference first and
// then adds the connection to Tree, where the read starts. The result lands in Editor and in
// Tree.Slots[0], so checks on either have to come after that helper. Reads that need other
// parameters, such as a wrong database or a limited login, call ReadSchemaInfoFromParams directly
// and use no tree.
struct SchemaServerFixture : ::testing::Test {
    TPalvenor Tree;
    TRecordingEditor Editor;
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        Tree.Editor = &Editor;
    }
    void TearDown() override
    {
        // Workers are waited for first and events delivered second, so whatever a worker queued
        // arrives while Tree and Editor still exist. The other way round, a late result could be
        // left in the queue.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
    TDBConnection *Open(const QString &driverId, const TServerSettings &s)
    {
        auto *conn = new TDBConnection;
        conn->Params << QStringLiteral("DriverID=") + driverId << QStringLiteral("Database=") + s.Database
                     << QStringLiteral("User_Name=") + s.User << QStringLiteral("Password=") + s.Password;
        // An empty host or a port of 0 adds no row at all, so the driver is not handed an empty
        // Server or Port=0.
        if (!s.Host.isEmpty())
            conn->Params << QStringLiteral("Server=") + s.Host;
        if (s.Port > 0)
            conn->Params << QStringLiteral("Port=") + QString::number(s.Port);
        QString error;
        // An ASSERT returns without a value and cannot stand in a function that returns a pointer.
        // A failed open is therefore recorded as a failure and the connection is returned all the
        // same.
        EXPECT_TRUE(conn->Open(&error)) << error.toStdString();
        return conn;
    }
    // Registers the connection and compares the worker's read with the per-table one.
    void ExpectSameAsPerTableRead(TDBConnection *conn, const QStringList &mustHave, const QString &routine)
    {
        // The reference is read on the caller's thread and before the tree knows the connection,
        // so the two reads do not run side by side.
        const TSchemaInfo expected = PerTableSchemaRead(*conn);
        // Without the names that must be there, two reads that both found nothing would count as
        // equal.
        for (const QString &t : mustHave)
            ASSERT_TRUE(expected.Tables.contains(t)) << t.toStdString();
        Tree.AddConnection(conn, &Editor, QStringLiteral("S"), nullptr);
        // No events have run since AddConnection, so names found here could only have come from a
        // read inside that call.
        EXPECT_TRUE(Editor.SchemaTables.isEmpty()) << "nothing is read on the window's thread";
        bool ok = false;
        QString error;
        // Two separate failures: no report of a read arrived, or one arrived and says the read
        // failed, with its reason in error.
        ASSERT_TRUE(WaitSchemaRead(Tree, &ok, &error));
        ASSERT_TRUE(ok) << error.toStdString();
        EXPECT_EQ(Editor.SchemaTables, expected.Tables);
        EXPECT_EQ(Editor.SchemaColumns, expected.Columns);
        // An empty routine name skips this check. Routines are looked up one by name and not
        // compared as a whole with the reference.
        if (!routine.isEmpty())
            EXPECT_TRUE(Tree.Slots[0].SchemaRoutines.contains(routine)) << Tree.Slots[0].SchemaRoutines.join(QLatin1Char(',')).toStdString();
    }
    void RunScript(TDBConnection *conn, const QString &script)
    {
        // A failing script ends only this helper; the calling test records the failure and goes
        // on.
        const TScriptResult r = RunSqlScript(conn, script);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    }
};

} // namespace

TEST_F(SchemaServerFixture, PostgreSQL)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TDBConnection *conn = Open(QStringLiteral("PG"), *s);
    // The schema is dropped first, so objects left by a run that broke off do not make CREATE
    // fail. The quoted \"SrOrders\" keeps its capitals, while PostgreSQL folds unquoted names to
    // lower case, so both kinds of name are read.
    RunScript(conn, QStringLiteral(
        "DROP SCHEMA IF EXISTS qv_sr CASCADE; CREATE SCHEMA qv_sr;\n"
        "CREATE TABLE qv_sr.sr_customers (id integer PRIMARY KEY, name varchar(50) NOT NULL, born date);\n"
        "CREATE TABLE qv_sr.\"SrOrders\" (id integer, total numeric(12,2));\n"
        "CREATE VIEW qv_sr.sr_v AS SELECT id, name FROM qv_sr.sr_customers;\n"
        "CREATE FUNCTION qv_sr.sr_twice(x integer) RETURNS integer LANGUAGE sql AS $$ SELECT 2 * x $$;\n"));
    // A fatal failure in the helper returns from the helper alone; the wrapper ends the test too,
    // before Slots[0] is used below. Tables are expected by bare name, but the routine with its
    // schema in front.
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsPerTableRead(conn, {QStringLiteral("sr_customers"), QStringLiteral("SrOrders"), QStringLiteral("sr_v")},
                                                     QStringLiteral("qv_sr.sr_twice")));
    // List equality counts the order, so columns must come as the table declares them. An entry is
    // the name, two spaces and the type without its length: varchar(50) is expected as \"character
    // varying\".
    EXPECT_EQ(Editor.SchemaColumns.value(QStringLiteral("sr_customers")),
              (QStringList{QStringLiteral("id  integer"), QStringLiteral("name  character varying"), QStringLiteral("born  date")}));
    RunScript(Tree.Slots[0].Connection, QStringLiteral("DROP SCHEMA qv_sr CASCADE;"));

    // A database the server does not have: the worker's open fails and says why.
    TServerSettings wrong = *s;
    wrong.Database = QStringLiteral("qv_no_such_database");
    // Host, port and login are the working ones, so only the database name can make the open fail.
    // The call returns its result directly, with no tree or event loop between.
    const TSchemaInfo refused = ReadSchemaInfoFromParams({QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + wrong.Host,
                                                          QStringLiteral("Port=") + QString::number(wrong.Port), QStringLiteral("Database=") + wrong.Database,
                                                          QStringLiteral("User_Name=") + wrong.User, QStringLiteral("Password=") + wrong.Password});
    EXPECT_FALSE(refused.Ok);
    EXPECT_FALSE(refused.Error.isEmpty());
}

TEST_F(SchemaServerFixture, MariaDB)
{
    auto s = MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    TDBConnection *conn = Open(QStringLiteral("MySQL"), *s);
    RunScript(conn, QStringLiteral(
        "DROP VIEW IF EXISTS sr_v; DROP TABLE IF EXISTS sr_orders; DROP TABLE IF EXISTS sr_customers;\n"
        "DROP FUNCTION IF EXISTS sr_twice;\n"
        "CREATE TABLE sr_customers (id INT PRIMARY KEY, name VARCHAR(50) NOT NULL, born DATE);\n"
        "CREATE TABLE sr_orders (id INT, total DECIMAL(12,2));\n"
        "CREATE VIEW sr_v AS SELECT id, name FROM sr_customers;\n"
        "CREATE FUNCTION sr_twice(x INT) RETURNS INT DETERMINISTIC RETURN 2 * x;\n"));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsPerTableRead(conn, {QStringLiteral("sr_customers"), QStringLiteral("sr_orders"), QStringLiteral("sr_v")},
                                                     QStringLiteral("sr_twice")));
    // Precision is left out of the type here as well: DECIMAL(12,2) is expected as \"decimal\".
    EXPECT_EQ(Editor.SchemaColumns.value(QStringLiteral("sr_orders")), (QStringList{QStringLiteral("id  int"), QStringLiteral("total  decimal")}));

    // A login the server lets have one connection: the table list that would read beside
    // the columns on a second one is read after them instead.
    RunScript(Tree.Slots[0].Connection, QStringLiteral(
        "DROP USER IF EXISTS 'qv_sr_one'@'%'; DROP USER IF EXISTS 'qv_sr_one'@'localhost';\n"
        "CREATE USER 'qv_sr_one'@'%' IDENTIFIED BY 'one' WITH MAX_USER_CONNECTIONS 1;\n"
        "CREATE USER 'qv_sr_one'@'localhost' IDENTIFIED BY 'one' WITH MAX_USER_CONNECTIONS 1;\n"
        "GRANT SELECT, EXECUTE, SHOW VIEW ON %1.* TO 'qv_sr_one'@'%'; GRANT SELECT, EXECUTE, SHOW VIEW ON %1.* TO 'qv_sr_one'@'localhost';\n")
                                             .arg(s->Database));
    // A copy, so the tree's own connection keeps its login.
    QStringList one = conn->Params;
    // The pattern covers the row from its start to its end, so the old value is replaced whatever
    // it was, and other rows stay as they are.
    one.replaceInStrings(QRegularExpression(QStringLiteral("^User_Name=.*")), QStringLiteral("User_Name=qv_sr_one"));
    one.replaceInStrings(QRegularExpression(QStringLiteral("^Password=.*")), QStringLiteral("Password=one"));
    // The server counts the limit per account, so the tree's connection under the usual login does
    // not use up the single one allowed here.
    const TSchemaInfo alone = ReadSchemaInfoFromParams(one);
    EXPECT_TRUE(alone.Ok) << alone.Error.toStdString();
    EXPECT_EQ(alone.Tables, Editor.SchemaTables);
    EXPECT_EQ(alone.Columns, Editor.SchemaColumns);
    // Accounts belong to the server and not to the database, so dropping the tables would leave
    // them behind.
    RunScript(Tree.Slots[0].Connection, QStringLiteral("DROP USER 'qv_sr_one'@'%'; DROP USER 'qv_sr_one'@'localhost';"));
    RunScript(Tree.Slots[0].Connection, QStringLiteral("DROP VIEW sr_v; DROP TABLE sr_orders; DROP TABLE sr_customers; DROP FUNCTION sr_twice;"));
}

TEST_F(SchemaServerFixture, Firebird)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    const QString fdb = ScratchDir() + QStringLiteral("/schema_read.fdb");
    QString isqlError;
    ASSERT_TRUE(CreateFirebirdDatabase(fdb, &isqlError)) << isqlError.toStdString();
    const TServerSettings own = EmbeddedFirebird(*s, fdb);
    TDBConnection *conn = Open(QStringLiteral("FB"), own);
    // The procedure's body holds semicolons, so the terminator is changed to ^ around it;
    // otherwise the script would be cut inside the body. The database is new, so nothing has to be
    // dropped first.
    RunScript(conn, QStringLiteral(
        "CREATE TABLE SR_CUSTOMERS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50) NOT NULL, BORN DATE);\n"
        "CREATE TABLE \"SrOrders\" (ID INTEGER, TOTAL NUMERIC(15,2));\n"
        "CREATE VIEW SR_V AS SELECT ID, NAME FROM SR_CUSTOMERS;\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE SR_COUNT RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM SR_CUSTOMERS INTO :N; SUSPEND; END^\n"
        "SET TERM ; ^\n"));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsPerTableRead(conn, {QStringLiteral("SR_CUSTOMERS"), QStringLiteral("SrOrders"), QStringLiteral("SR_V")},
                                                     QStringLiteral("SR_COUNT")));
    // Firebird stores NUMERIC as a scaled integer, yet the declared type name is expected, not
    // that of the storage.
    EXPECT_EQ(Editor.SchemaColumns.value(QStringLiteral("SrOrders")), (QStringList{QStringLiteral("ID  INTEGER"), QStringLiteral("TOTAL  NUMERIC")}));
    Tree.CloseAllConnections();
}

// A system schema that is the session's own is read like any other: PostgreSQL's
// information_schema first on the search path (set for every connection of this
// process, the worker's included), MariaDB's as the connection's database.
TEST_F(SchemaServerFixture, SystemSchemaOfTheSession)
{
    auto pg = PostgresSettings();
    auto my = MariaDbSettings();
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    QV_REQUIRE_SERVER(my, "MariaDB");
    // libpq reads this variable when a connection opens, so it must be set before Open and stay
    // set until the worker has opened its own.
    qputenv("PGOPTIONS", "-c search_path=information_schema");
    TDBConnection *conn = Open(QStringLiteral("PG"), *pg);
    // Left without the fatal-failure wrapper: if the helper gives up, the test still reaches the
    // line that clears the variable.
    ExpectSameAsPerTableRead(conn, {QStringLiteral("tables"), QStringLiteral("columns")}, QString());
    // The variable holds for the whole process, and later PostgreSQL connections would inherit the
    // search path.
    qunsetenv("PGOPTIONS");
    EXPECT_TRUE(Editor.SchemaColumns.value(QStringLiteral("tables")).contains(QStringLiteral("table_name  name")))
        << Editor.SchemaColumns.value(QStringLiteral("tables")).join(QLatin1Char('|')).toStdString();
    Tree.CloseAllConnections();

    TServerSettings system = *my;
    system.Database = QStringLiteral("information_schema");
    // A tree and editor of their own, since the fixture's editor still holds what the PostgreSQL
    // half read.
    TPalvenor tree;
    TRecordingEditor editor;
    tree.Editor = &editor;
    TDBConnection *mine = Open(QStringLiteral("MySQL"), system);
    const TSchemaInfo expected = PerTableSchemaRead(*mine);
    EXPECT_TRUE(expected.Tables.contains(QStringLiteral("TABLES")));
    tree.AddConnection(mine, &editor, QStringLiteral("I"), nullptr);
    bool ok = false;
    QString error;
    ASSERT_TRUE(WaitSchemaRead(tree, &ok, &error));
    ASSERT_TRUE(ok) << error.toStdString();
    // Only the table names are compared in this half, not the columns.
    EXPECT_EQ(editor.SchemaTables, expected.Tables);
    EXPECT_TRUE(editor.SchemaTables.contains(QStringLiteral("COLUMNS")));
    tree.CloseAllConnections();
}
