// Every logical type of the designer on every engine here: the table its script creates holds,
// by the engine's catalogue, the type the script wrote, for lengths and precisions drawn from a
// fixed seed.
#include "../EngineRun.h"
#include "TestSupport.h"

#include "platform/Catalog.h"
#include "platform/TypeMapping.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <random>

using namespace qv;
using namespace qvtest;

namespace {

struct TEngine {
    const char *DriverId;
    TSQLDialect Dialect;
};

// The sizes a column of the type is drawn with; Firebird keeps at most 18 digits.
TSDColumn DrawnColumn(TSDColumnType type, std::mt19937 &rng)
{
    // The scale is drawn after the precision because it may reach up to it: precision 7 allows
    // scales 0 to 7. The three draws are made for each type, used or not.
    TSDColumn c = Col(QStringLiteral("v"), type);
    c.Length = std::uniform_int_distribution<int>(1, 250)(rng);
    c.Precision = std::uniform_int_distribution<int>(1, 18)(rng);
    c.Scale = std::uniform_int_distribution<int>(0, c.Precision)(rng);
    return c;
}

// Tells three outcomes apart: true is an open connection; false with skip filled means the engine
// has no server here; false with skip empty is a real failure, described in error.
bool OpenEngine(const TEngine &e, TDBConnection &conn, QString *skip, QString *error)
{
    if (e.Dialect == sdSQLite) {
        // An in-memory database ends with its connection, so there is nothing to drop afterwards.
        conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
        return conn.Open(error);
    }
    auto settings = ServerSettingsFor(e.Dialect);
    if (!settings) {
        *skip = QStringLiteral("no %1 server").arg(QLatin1String(e.DriverId));
        return false;
    }
    if (e.Dialect == sdFirebird) {
        settings->Database = ScratchDir() + QStringLiteral("/types.fdb");
        if (!CreateFirebirdDatabase(settings->Database, error))
            return false;
    }
    return OpenServerConnection(conn, QLatin1String(e.DriverId), *settings, error);
}

} // namespace

class DesignerTypes : public ::testing::TestWithParam<TEngine> {};

TEST_P(DesignerTypes, EngineHoldsTheWrittenType)
{
    const TEngine e = GetParam();
    TDBConnection conn;
    QString skip, error;
    if (!OpenEngine(e, conn, &skip, &error)) {
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        FAIL() << error.toStdString();
    }
    const QString tag = QStringLiteral("sdt%1").arg(QCoreApplication::applicationPid());
    // The schema carries the process ID and becomes the search path, so the unqualified table
    // names below land in it and the DROP SCHEMA at the end clears the run.
    if (e.Dialect == sdPostgreSQL) {
        QSqlQuery q(conn.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE SCHEMA ") + tag));
        ASSERT_TRUE(q.exec(QStringLiteral("SET search_path TO ") + tag));
    }
    // One generator runs through the rounds: each round draws new sizes for a type, yet a rerun
    // draws the same ones.
    std::mt19937 rng(72);
    for (int round = 0; round < 3; ++round) {
        // Walks the enumeration by number, which needs ctCustom to come after the types drawn
        // here.
        for (int t = 0; t < int(ctCustom); ++t) {
            const TSDColumn c = DrawnColumn(TSDColumnType(t), rng);
            const QString written = ColumnTypeToSQL(c, e.Dialect);
            SCOPED_TRACE(QStringLiteral("%1 length %2 precision %3 scale %4: %5")
                             .arg(ColumnTypeName(c.Type)).arg(c.Length).arg(c.Precision).arg(c.Scale).arg(written)
                             .toStdString());
            TSDSchema s;
            s.Name = QStringLiteral("T");
            TSDTable table;
            table.Name = QStringLiteral("sd_type_%1").arg(t);
            table.Columns = {c};
            s.Tables = {table};
            // Each round reuses the table name, so a leftover must go before the script runs.
            DropSchemaTables(conn, {s});
            RunScriptOn(conn, SchemaToDDL(s, e.Dialect, FixedStamp));
            // A fatal assertion inside a helper ends only the helper, so the test has to stop
            // itself here.
            if (HasFatalFailure())
                return;
            const auto read = ReadCatalogColumns(conn.Database(), e.Dialect, TCatalogScope::Of(QString(), table.Name));
            ASSERT_TRUE(read.Ok) << read.Error.toStdString();
            ASSERT_EQ(read.Items.size(), 1u);
            const TCatalogType &held = read.Items.front().Type;
            // Both the written and the held type go through CanonicalDataType, so an alias the
            // catalogue prints in another spelling does not count as a difference.
            QString expected = CanonicalDataType(written, e.Dialect);
            if (e.Dialect == sdMySQL && expected == QLatin1String("JSON")) {
                // MariaDB keeps JSON as LONGTEXT with a JSON_VALID check of its own.
                expected = QStringLiteral("LONGTEXT");
                QSqlQuery q(conn.Database());
                ASSERT_TRUE(q.exec(QStringLiteral("SELECT CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS "
                                                  "WHERE CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME = '%1'")
                                       .arg(table.Name)) && q.next());
                EXPECT_TRUE(q.value(0).toString().contains(QLatin1String("json_valid"))) << q.value(0).toString().toStdString();
            }
            EXPECT_EQ(CanonicalDataType(held.Text, e.Dialect).toStdString(), expected.toStdString())
                << "catalogue: " << held.Text.toStdString();
            DropSchemaTables(conn, {s});
        }
    }
    if (e.Dialect == sdPostgreSQL)
        QSqlQuery(conn.Database()).exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(tag));
    if (e.Dialect == sdFirebird) {
        // OpenEngine's settings are gone by now, so the open connection is asked for the path. It
        // is closed before the file is removed.
        const QString path = conn.Database().databaseName();
        conn.Close();
        QFile::remove(path);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DesignerTypes,
                         ::testing::Values(TEngine{"SQLite", sdSQLite}, TEngine{"PG", sdPostgreSQL}, TEngine{"MySQL", sdMySQL},
                                           TEngine{"FB", sdFirebird}),
                         [](const auto &info) { return std::string(info.param.DriverId); });
