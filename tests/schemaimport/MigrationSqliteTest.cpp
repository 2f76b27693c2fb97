// The migration script runs on SQLite and leaves the current diagram's tables.
#include "MigrationRun.h"
#include "TestSupport.h"

#include "i18n/LanguageManager.h"

#include <QDir>

TEST(MigrationEngine, RunsOnSqlite)
{
    qv::TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    qv::TDBConnection conn;
    conn.Params = {"DriverID=SQLite", "Database=" + QDir(qvtest::ScratchDir()).filePath("migration.db")};
    QString error;
    ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
    mtest::CheckMigrationRuns(conn, QString());
}
