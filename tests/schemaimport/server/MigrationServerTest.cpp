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

// A connection to the case's engine; the test is skipped where its server does not run.
class MigrationServer : public ::testing::TestWithParam<TServerCase> {
protected:
    void SetUp() override
    {
        qv::TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        const TServerCase c = GetParam();
        Settings = qvtest::ServerSettingsFor(c.Dialect);
        QV_REQUIRE_SERVER(Settings, c.Name);
        QString error;
        ASSERT_TRUE(qvtest::OpenServerConnection(Conn, c.DriverId, *Settings, &error)) << error.toStdString();
        Schema = c.Dialect == qv::sdPostgreSQL ? QStringLiteral("public") : c.Dialect == qv::sdMySQL ? Settings->Database : QString();
    }

    std::optional<qvtest::TServerSettings> Settings;
    qv::TDBConnection Conn;
    QString Schema; // where unqualified names land
};

} // namespace

TEST_P(MigrationServer, ScriptRuns) { mtest::CheckMigrationRuns(Conn, Schema); }

// Types another engine spells its own way are written for the target, and an auto-numbered
// column outside the key gets the key MariaDB needs (ERROR 1075 without it), in a new table
// and in one that gains the column.
TEST_P(MigrationServer, ForeignSpellingsAndNumberedColumnsRun)
{
    qv::TDBConnection &conn = Conn;
    const qv::TSQLDialect d = GetParam().Dialect;
    QString error;
    const bool my = d == qv::sdMySQL;
    std::vector<mtest::F> fields = {{"id", "integer", true}, {"at", "timestamp without time zone"},
                                    {"at3", "timestamp(3) without time zone"}, {"tz", "timestamp with time zone"}};
    if (my)
        fields.push_back({"seq", "INT AUTO_INCREMENT"});
    const std::vector<mtest::T> created = {{"mig_stamps", fields}};
    std::vector<mtest::T> grown = {{"mig_grown", {{"id", "integer", true}}}};
    const std::vector<mtest::T> before = grown;
    grown[0].Fields.push_back({"at", "timestamp without time zone"});
    if (my)
        grown[0].Fields.push_back({"seq", "INT AUTO_INCREMENT"});
    for (const char *t : {"mig_stamps", "mig_grown"}) {
        QSqlQuery q(conn.Database());
        q.exec("DROP TABLE " + qv::QuoteSqlIdent(t, d));
    }
    const QString create = qv::GenerateMigrationScript(mtest::Nodes(created), d, "{}");
    EXPECT_TRUE(mtest::RunScript(conn, create, error)) << error.toStdString() << "\n" << create.toStdString();
    ASSERT_TRUE(mtest::RunScript(conn, qv::GenerateMigrationScript(mtest::Nodes(before), d, "{}"), error)) << error.toStdString();
    const QString grow = qv::GenerateMigrationScript(mtest::Nodes(grown), d, mtest::State(before));
    EXPECT_TRUE(mtest::RunScript(conn, grow, error)) << error.toStdString() << "\n" << grow.toStdString();
    EXPECT_EQ(mtest::Columns(conn, Schema, "mig_stamps").size(), fields.size());
    EXPECT_EQ(mtest::Columns(conn, Schema, "mig_grown").size(), grown[0].Fields.size());
    for (const char *t : {"mig_stamps", "mig_grown"}) {
        QSqlQuery q(conn.Database());
        q.exec("DROP TABLE " + qv::QuoteSqlIdent(t, d));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MigrationServer,
                         ::testing::Values(TServerCase{"PostgreSQL", "PG", qv::sdPostgreSQL},
                                           TServerCase{"MariaDB", "MySQL", qv::sdMySQL},
                                           TServerCase{"Firebird", "FB", qv::sdFirebird}),
                         [](const auto &info) { return std::string(info.param.Name); });
