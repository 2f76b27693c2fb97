// The designer's DDL on SQLite, the engine that is always there.
#include "EngineRun.h"

#include <QSqlQuery>

using namespace qv;
using namespace qvtest;

TEST(DesignerEngine, SQLiteRunsTheScripts)
{
    // Each schema in a database of its own: the sample and the rich schema share table names.
    for (const TSDSchema &s : EngineSchemas(sdSQLite)) {
        TDBConnection conn;
        conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
        QString error;
        ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
        ExpectSchemaRuns(conn, s);
        if (s.Name == QStringLiteral("Schema")) {
            // The key is there: an order of a missing customer is refused, and the row id counts.
            QSqlQuery q(conn.Database());
            EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO Customer (name) VALUES ('a')")));
            EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO Order_ (customer_id, total) VALUES (1, 2.5)")));
            EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO Order_ (customer_id, total) VALUES (7, 2.5)")));
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT id FROM Order_")) && q.next());
            EXPECT_EQ(q.value(0).toInt(), 1);
        }
    }
}
