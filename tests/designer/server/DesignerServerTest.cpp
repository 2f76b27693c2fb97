// The designer's DDL on PostgreSQL, MariaDB and Firebird: the sample schema,
// one with every type and constraint, and fifty joined tables run there.
#include "../EngineRun.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>

using namespace qv;
using namespace qvtest;

namespace {

struct TEngine {
    const char *DriverId;
    TSQLDialect Dialect;
};

} // namespace

class DesignerServer : public ::testing::TestWithParam<TEngine> {};

TEST_P(DesignerServer, RunsTheScripts)
{
    const TEngine e = GetParam();
    auto settings = ServerSettingsFor(e.Dialect);
    QV_REQUIRE_SERVER(settings, e.DriverId);
    const QString tag = QStringLiteral("sd%1").arg(QCoreApplication::applicationPid());
    if (e.Dialect == sdFirebird) {
        settings->Database = ScratchDir() + QStringLiteral("/designer.fdb");
        QString isqlError;
        ASSERT_TRUE(CreateFirebirdDatabase(settings->Database, &isqlError)) << isqlError.toStdString();
    }
    for (const TSDSchema &s : EngineSchemas(e.Dialect)) {
        TDBConnection conn;
        QString error;
        ASSERT_TRUE(OpenServerConnection(conn, QLatin1String(e.DriverId), *settings, &error)) << error.toStdString();
        ASSERT_EQ(conn.Dialect(), e.Dialect);
        if (e.Dialect == sdPostgreSQL) {
            // A schema of its own keeps the run away from every other test's tables.
            QSqlQuery q(conn.Database());
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE SCHEMA ") + tag));
            ASSERT_TRUE(q.exec(QStringLiteral("SET search_path TO ") + tag));
        }
        DropSchemaTables(conn, {s});
        ExpectSchemaRuns(conn, s);
        if (e.Dialect == sdPostgreSQL)
            QSqlQuery(conn.Database()).exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(tag));
        else
            DropSchemaTables(conn, {s});
    }
    if (e.Dialect == sdFirebird)
        QFile::remove(settings->Database);
}

// An auto-numbered column outside the key: MariaDB wants a key that starts with it (ERROR
// 1075 without one), and the design's index that starts with it is that key, made once;
// every engine numbers the row that leaves it out.
TEST_P(DesignerServer, NumberedColumnOutsideTheKeyRuns)
{
    const TEngine e = GetParam();
    auto settings = ServerSettingsFor(e.Dialect);
    QV_REQUIRE_SERVER(settings, e.DriverId);
    if (e.Dialect == sdFirebird) {
        settings->Database = ScratchDir() + QStringLiteral("/numbered.fdb");
        QString isqlError;
        ASSERT_TRUE(CreateFirebirdDatabase(settings->Database, &isqlError)) << isqlError.toStdString();
    }
    TDBConnection conn;
    QString error;
    ASSERT_TRUE(OpenServerConnection(conn, QLatin1String(e.DriverId), *settings, &error)) << error.toStdString();
    TSDSchema s;
    s.Name = QStringLiteral("N");
    TSDTable t;
    t.Name = QStringLiteral("sd_numbered");
    TSDColumn code = Col(QStringLiteral("code"), ctChar, false);
    code.Length = 4;
    code.PrimaryKey = true;
    TSDColumn n = Col(QStringLiteral("n"), ctInteger, false);
    n.AutoIncrement = true;
    t.Columns = {code, n};
    TSDIndex byNumber;
    byNumber.Name = QStringLiteral("ix_n");
    byNumber.Columns = {QStringLiteral("n"), QStringLiteral("code")};
    t.Indexes = {byNumber};
    s.Tables = {t};
    DropSchemaTables(conn, {s});
    const QString script = SchemaToDDL(s, e.Dialect, FixedStamp);
    RunScriptOn(conn, script);
    const QString table = QuoteSqlIdent(t.Name, e.Dialect);
    QSqlQuery q(conn.Database());
    if (e.Dialect == sdMySQL) {
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT INDEX_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM information_schema.STATISTICS "
                                          "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'sd_numbered' GROUP BY INDEX_NAME")));
        QStringList shown;
        while (q.next())
            shown << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        shown.sort();
        EXPECT_EQ(shown.join(QStringLiteral("; ")).toStdString(), "PRIMARY code; ix_n n,code") << script.toStdString();
    }
    EXPECT_TRUE(q.exec("INSERT INTO " + table + " (" + QuoteSqlIdent("code", e.Dialect) + ") VALUES ('a')"))
        << q.lastError().text().toStdString();
    EXPECT_TRUE(q.exec("SELECT " + QuoteSqlIdent("n", e.Dialect) + " FROM " + table) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    DropSchemaTables(conn, {s});
    if (e.Dialect == sdFirebird) {
        conn.Close();
        QFile::remove(settings->Database);
    }
}

// A design's checks name their columns as they were typed or read, "x" or `x`: each engine gets
// its own quotes, so the check compares the column (MariaDB reads "x" as a string, and a CHECK
// of "qty" > 0 refused every row) and a literal with quotes inside stays a literal.
TEST_P(DesignerServer, CheckNamesRunInTheEnginesQuotes)
{
    const TEngine e = GetParam();
    auto settings = ServerSettingsFor(e.Dialect);
    QV_REQUIRE_SERVER(settings, e.DriverId);
    if (e.Dialect == sdFirebird) {
        settings->Database = ScratchDir() + QStringLiteral("/checks.fdb");
        QString isqlError;
        ASSERT_TRUE(CreateFirebirdDatabase(settings->Database, &isqlError)) << isqlError.toStdString();
    }
    TDBConnection conn;
    QString error;
    ASSERT_TRUE(OpenServerConnection(conn, QLatin1String(e.DriverId), *settings, &error)) << error.toStdString();
    TSDSchema s;
    s.Name = QStringLiteral("C");
    TSDTable t;
    t.Name = QStringLiteral("sd_checked");
    TSDColumn qty = Col(QStringLiteral("qty"), ctInteger, false);
    qty.PrimaryKey = true;
    qty.Check = QStringLiteral("\"qty\" > 0");
    TSDColumn note = Col(QStringLiteral("note"), ctVarChar);
    note.Length = 20;
    t.Columns = {qty, note};
    t.Checks = {{QStringLiteral("chk_sd_note"), QStringLiteral("`note` <> 'say \"no\"' AND \"note\" <> 'it''s'")}};
    s.Tables = {t};
    DropSchemaTables(conn, {s});
    RunScriptOn(conn, SchemaToDDL(s, e.Dialect, FixedStamp));
    const QString insert = "INSERT INTO " + QuoteSqlIdent(t.Name, e.Dialect) + " (" + QuoteSqlIdent("qty", e.Dialect) + ", " +
                           QuoteSqlIdent("note", e.Dialect) + ") VALUES ";
    struct Row {
        const char *Values;
        bool Stored;
    } rows[] = {{"(5, 'fine')", true}, {"(0, 'fine')", false}, {"(6, 'say \"no\"')", false}, {"(7, 'it''s')", false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.Values);
        QSqlQuery q(conn.Database());
        EXPECT_EQ(q.exec(insert + QLatin1String(r.Values)), r.Stored) << q.lastError().text().toStdString();
    }
    QSqlQuery q(conn.Database());
    EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM " + QuoteSqlIdent(t.Name, e.Dialect)) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    DropSchemaTables(conn, {s});
    if (e.Dialect == sdFirebird) {
        conn.Close();
        QFile::remove(settings->Database);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DesignerServer,
                         ::testing::Values(TEngine{"PG", sdPostgreSQL}, TEngine{"MySQL", sdMySQL}, TEngine{"FB", sdFirebird}),
                         [](const auto &info) { return std::string(info.param.DriverId); });
