// The migration script runs on PostgreSQL, MariaDB and Firebird and leaves the current diagram's tables.
#include "../MigrationRun.h"
#include "TestSupport.h"

#include "i18n/LanguageManager.h"

namespace {

struct TServerCase {
    const char *Name;
    const char *DriverId;
    qv::TSQLDialect Dialect;
};

class MigrationServer : public ::testing::TestWithParam<TServerCase> {};

} // namespace

TEST_P(MigrationServer, ScriptRuns)
{
    qv::TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    const TServerCase c = GetParam();
    const auto settings = qvtest::ServerSettingsFor(c.Dialect);
    QV_REQUIRE_SERVER(settings, c.Name);
    qv::TDBConnection conn;
    QString error;
    ASSERT_TRUE(qvtest::OpenServerConnection(conn, c.DriverId, *settings, &error)) << error.toStdString();
    const QString schema = c.Dialect == qv::sdPostgreSQL ? QStringLiteral("public")
                           : c.Dialect == qv::sdMySQL    ? settings->Database
                                                         : QString();
    mtest::CheckMigrationRuns(conn, schema);
}

INSTANTIATE_TEST_SUITE_P(Engines, MigrationServer,
                         ::testing::Values(TServerCase{"PostgreSQL", "PG", qv::sdPostgreSQL},
                                           TServerCase{"MariaDB", "MySQL", qv::sdMySQL},
                                           TServerCase{"Firebird", "FB", qv::sdFirebird}),
                         [](const auto &info) { return std::string(info.param.Name); });
