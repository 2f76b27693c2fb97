// One round trip per engine through Qt Sql: create a table, insert a row, read it back.
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// A failed ASSERT leaves only this helper, so the calling test still goes on to close its
// connection.
void RoundTrip(QSqlDatabase &db, const QString &table)
{
    ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    {
        QSqlQuery q(db);
        // The result is ignored on purpose: the drop fails when no table is left from an earlier
        // run, and that is the normal case.
        q.exec(QStringLiteral("DROP TABLE %1").arg(table));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40))").arg(table)))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO %1 (id, name) VALUES (?, ?)").arg(table)));
        q.addBindValue(7);
        // The accented letter makes the round trip cover text encoding in both directions, through
        // the bound value and the fetched one.
        q.addBindValue(QStringLiteral("sette \u00E8"));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT id, name FROM %1").arg(table))) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 7);
        // Trimming lets the comparison pass if the engine or driver pads the text with blanks.
        EXPECT_EQ(q.value(1).toString().trimmed(), QStringLiteral("sette \u00E8"));
        EXPECT_FALSE(q.next());
        // Ends the open SELECT so that its cursor does not stand in the way of dropping the table
        // it reads.
        q.finish();
        EXPECT_TRUE(q.exec(QStringLiteral("DROP TABLE %1").arg(table))) << q.lastError().text().toStdString();
    }
}

} // namespace

TEST(EngineSmoke, PostgreSQL)
{
    auto s = qvtest::PostgresSettings();
    // Stands before the settings are dereferenced in the next statement.
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    QSqlDatabase db = qvtest::OpenTestConnection(QStringLiteral("QPSQL"), *s);
    RoundTrip(db, QStringLiteral("qv_smoke"));
    qvtest::CloseTestConnection(db);
}

TEST(EngineSmoke, MariaDB)
{
    auto s = qvtest::MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    QSqlDatabase db = qvtest::OpenTestConnection(QStringLiteral("QMYSQL"), *s);
    RoundTrip(db, QStringLiteral("qv_smoke"));
    qvtest::CloseTestConnection(db);
}

TEST(EngineSmoke, Firebird)
{
    auto s = qvtest::FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    QSqlDatabase db = qvtest::OpenTestConnection(QStringLiteral("QIBASE"), *s);
    RoundTrip(db, QStringLiteral("qv_smoke"));
    qvtest::CloseTestConnection(db);
}
