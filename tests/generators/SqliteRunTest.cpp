// Every generated statement of the fixture, run on SQLite.
#include "EngineRun.h"

TEST(GeneratedOnEngine, SQLite)
{
    gentest::TEngineRun e;
    e.Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen_sqlite"));
    e.Db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(e.Db.open());
    e.D = qv::sdSQLite;
    e.Run();
    e.Db.close();
    e.Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("gen_sqlite"));
}
