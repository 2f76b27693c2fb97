// SQLite's foreign keys around a script run: off during it where they were on, the first
// broken row named by its table and the one it refers to, and on again afterwards.
#include "platform/SqliteForeignKeys.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

int KeysOn(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA foreign_keys")) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

TEST(SqliteKeysOff, OffForTheRunCheckedAndBackOnOnlyWhereTheyWereOn)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "keys on" : "keys off");
        const QString name = QStringLiteral("keys%1").arg(int(on));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE parent (id INTEGER PRIMARY KEY)")));
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE child (id INTEGER, p INTEGER REFERENCES parent (id))")));
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA foreign_keys = %1").arg(on ? "ON" : "OFF")));
            {
                const TSqliteKeysOff keys(db);
                EXPECT_EQ(keys.Active(), on);
                EXPECT_EQ(KeysOn(db), 0);
                EXPECT_FALSE(keys.Check().Broken);
                // A row the keys would refuse goes in while they are off; the check names it.
                ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO child VALUES (1, 7)")));
                const TForeignKeyBreak broken = keys.Check();
                EXPECT_EQ(broken.Broken, on);
                EXPECT_EQ(broken.Table, on ? QStringLiteral("child") : QString());
                EXPECT_EQ(broken.Parent, on ? QStringLiteral("parent") : QString());
                EXPECT_TRUE(broken.Error.isEmpty());
            }
            EXPECT_EQ(KeysOn(db), on ? 1 : 0);
            // Another engine's connection is left alone.
            const TSqliteKeysOff other(db, false);
            EXPECT_FALSE(other.Active());
            EXPECT_EQ(KeysOn(db), on ? 1 : 0);
        }
        QSqlDatabase::removeDatabase(name);
    }
}
