/*
 * Opens an in-memory SQLite database through the test helper, creates a one-row table and reads
 * the row back by its key.
 */
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(EngineSmoke, SQLite)
{
    qvtest::TServerSettings s;
    s.Database = QStringLiteral(":memory:");
    QSqlDatabase db = qvtest::OpenTestConnection(QStringLiteral("QSQLITE"), s);
    ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (1, 'uno')")));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM t WHERE id = 1")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("uno"));
    // Assigning an empty query drops the one bound to db before the connection closes.
    q = QSqlQuery();
    qvtest::CloseTestConnection(db);
}
