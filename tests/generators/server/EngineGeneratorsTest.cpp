// Every generated statement of the fixture, run on PostgreSQL, MariaDB and Firebird.
#include "../EngineRun.h"
#include "TestSupport.h"

namespace {

void RunOn(const char *driver, const std::optional<qvtest::TServerSettings> &s, qv::TSQLDialect d)
{
    gentest::TEngineRun e;
    e.Db = qvtest::OpenTestConnection(QString::fromLatin1(driver), *s);
    ASSERT_TRUE(e.Db.isOpen()) << e.Db.lastError().text().toStdString();
    e.D = d;
    e.Run();
    qvtest::CloseTestConnection(e.Db);
}

} // namespace

TEST(GeneratedOnEngine, PostgreSQL)
{
    auto s = qvtest::PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    RunOn("QPSQL", s, qv::sdPostgreSQL);
}

TEST(GeneratedOnEngine, MariaDB)
{
    auto s = qvtest::MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    RunOn("QMYSQL", s, qv::sdMySQL);
}

TEST(GeneratedOnEngine, Firebird)
{
    auto s = qvtest::FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    RunOn("QIBASE", s, qv::sdFirebird);
}
