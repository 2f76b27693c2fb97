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

// A numbered column outside the key: MariaDB refuses AUTO_INCREMENT without a key of its own
// (ERROR 1075); every engine numbers the row it leaves out.
TEST(GeneratedOnEngine, NumberedColumnOutsideTheKeyGetsItsKey)
{
    struct TEngine {
        const char *Driver;
        std::optional<qvtest::TServerSettings> Settings;
        qv::TSQLDialect D;
    } engines[] = {{"QPSQL", qvtest::PostgresSettings(), qv::sdPostgreSQL},
                   {"QMYSQL", qvtest::MariaDbSettings(), qv::sdMySQL},
                   {"QIBASE", qvtest::FirebirdSettings(), qv::sdFirebird}};
    for (const TEngine &e : engines) {
        SCOPED_TRACE(e.Driver);
        if (!e.Settings)
            continue;
        gentest::TEngineRun r;
        r.Db = qvtest::OpenTestConnection(QString::fromLatin1(e.Driver), *e.Settings);
        ASSERT_TRUE(r.Db.isOpen()) << r.Db.lastError().text().toStdString();
        r.D = e.D;
        // The key gets a sequence or generator of its own on PostgreSQL and Firebird.
        auto drop = [&] {
            r.Exec("DROP TABLE " + r.Q("gen_numbered"));
            r.Exec("DROP SEQUENCE " + r.Q("gen_numbered_id_seq"));
            r.Exec("DROP GENERATOR " + r.Q("GEN_gen_numbered_ID"));
        };
        drop();
        qv::TQBModel m;
        gentest::Node(m, "gen_numbered", {{"id", "INTEGER", true}, {"n", "IDENTITY"}});
        const QString ddl = qv::GenerateDiagramDDL(m, e.D, true, true);
        r.Script(ddl);
        QString error;
        EXPECT_TRUE(r.Exec("INSERT INTO " + r.Q("gen_numbered") + " (" + r.Q("id") + ") VALUES (5)", {}, &error))
            << error.toStdString() << "\n" << ddl.toStdString();
        EXPECT_EQ(r.Rows("SELECT " + r.Q("n") + " FROM " + r.Q("gen_numbered")), (std::vector<QStringList>{{"1"}}));
        drop();
        qvtest::CloseTestConnection(r.Db);
    }
}
