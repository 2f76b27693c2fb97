// The ER diagram's catalogue reading on PostgreSQL, MariaDB and Firebird: four
// statements whatever the number of tables, same-named tables of two schemas
// kept apart with their own keys, and foreign keys that point at the right one.
#include "TestSupport.h"

#include "explorer/tools/ERDiagram.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// A failure ends only this helper, not the test that called it; the message carries the SQL and
// the server's error.
void Exec(TDBConnection &conn, const QString &sql)
{
    QSqlQuery q(conn.Database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// Compares schema and name exactly as the catalogue spells them. The pointer leads into r, so it
// is valid only while r lives unchanged; nullptr means not listed.
const TERDTable *Find(const TERDReadResult &r, const QString &schema, const QString &name)
{
    for (const TERDTable &t : r.Schema.Tables)
        if (t.Schema == schema && t.TableName == name)
            return &t;
    return nullptr;
}

// "name:PK/FK>ref" per column, for one readable comparison.
QStringList Columns(const TERDTable &t)
{
    // A column that is both keys reads "id:PK:FK>parent". The reference shows the table name
    // without its schema, so two tables called orders look alike here.
    QStringList out;
    for (const TERDColumn &c : t.Columns)
        out << c.ColumnName + (c.IsPrimaryKey ? QStringLiteral(":PK") : QString())
                   + (c.IsForeignKey ? QStringLiteral(":FK>") + c.RefTableName : QString());
    return out;
}

} // namespace

TEST(ERDServer, PostgreSQLTwoSchemas)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TDBConnection conn;
    QString error;
    ASSERT_TRUE(OpenServerConnection(conn, QStringLiteral("PG"), *s, &error)) << error.toStdString();
    // Clears what an interrupted run left behind. CASCADE is needed because the tables of qv_erd_b
    // refer to those of qv_erd_a.
    Exec(conn, QStringLiteral("DROP SCHEMA IF EXISTS qv_erd_a CASCADE"));
    Exec(conn, QStringLiteral("DROP SCHEMA IF EXISTS qv_erd_b CASCADE"));
    Exec(conn, QStringLiteral("CREATE SCHEMA qv_erd_a"));
    Exec(conn, QStringLiteral("CREATE SCHEMA qv_erd_b"));
    Exec(conn, QStringLiteral("CREATE TABLE qv_erd_a.orders (id int PRIMARY KEY, note text)"));
    Exec(conn, QStringLiteral("CREATE TABLE qv_erd_b.orders (code varchar(10), line int, PRIMARY KEY (code, line))"));
    // One foreign key of two columns into the table of its own schema and one of a single column
    // into the other schema's table of the same name.
    Exec(conn, QStringLiteral("CREATE TABLE qv_erd_b.lines (code varchar(10), line int, a_id int REFERENCES qv_erd_a.orders(id),"
                              " FOREIGN KEY (code, line) REFERENCES qv_erd_b.orders(code, line))"));
    Exec(conn, QStringLiteral("CREATE VIEW qv_erd_a.v AS SELECT * FROM qv_erd_a.orders"));

    const TERDReadResult r = ReadERDSchema(conn);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_TRUE(r.Warning.isEmpty()) << r.Warning.toStdString();
    EXPECT_EQ(r.QueryCount, 4);
    const TERDTable *a = Find(r, QStringLiteral("qv_erd_a"), QStringLiteral("orders"));
    const TERDTable *b = Find(r, QStringLiteral("qv_erd_b"), QStringLiteral("orders"));
    const TERDTable *lines = Find(r, QStringLiteral("qv_erd_b"), QStringLiteral("lines"));
    // The pointers are dereferenced below, so a missing table has to end the test here.
    ASSERT_TRUE(a && b && lines);
    // Views are not part of the diagram.
    EXPECT_FALSE(Find(r, QStringLiteral("qv_erd_a"), QStringLiteral("v")));
    EXPECT_EQ(Columns(*a), (QStringList{"id:PK", "note"}));
    EXPECT_EQ(Columns(*b), (QStringList{"code:PK", "line:PK"}));
    // All three read "orders"; which of the two tables is meant is checked through the lines' end
    // points below.
    EXPECT_EQ(Columns(*lines), (QStringList{"code:FK>orders", "line:FK>orders", "a_id:FK>orders"}));
    // Declared as varchar(10); the type comes back under PostgreSQL's full name, with the length.
    EXPECT_EQ(b->Columns[0].TypeName, QStringLiteral("character varying(10)"));

    // The server's database may hold other schemas with foreign keys, so only this test's are
    // kept.
    std::vector<TERDForeignKey> ours;
    for (const TERDForeignKey &fk : r.Schema.ForeignKeys)
        if (fk.Schema == QLatin1String("qv_erd_b"))
            ours.push_back(fk);
    // One entry for each column, not each constraint: code, line and a_id.
    ASSERT_EQ(ours.size(), 3u);
    const TERDLayout layout = LayoutERD(r.Schema.Tables);
    for (const TERDForeignKey &fk : ours) {
        const auto line = PlaceERDLine(layout, fk);
        ASSERT_TRUE(line);
        // Key() is what the layout files a table under, so a_id must end at qv_erd_a's orders,
        // code and line at qv_erd_b's.
        const QString target = fk.ColumnName == QLatin1String("a_id") ? a->Key() : b->Key();
        // at() throws if the layout has no place for the table. The line must end on its left
        // edge, 14 below its top.
        EXPECT_EQ(line->X2, layout.Left.at(target)) << fk.ColumnName.toStdString();
        EXPECT_EQ(line->Y2, layout.Top.at(target) + 14);
    }
    const QString page = BuildERDHtml(r.Schema, layout);
    EXPECT_TRUE(page.contains(QStringLiteral(">qv_erd_a.orders</div>")));
    EXPECT_TRUE(page.contains(QStringLiteral(">qv_erd_b.orders</div>")));
    // Not reached when an assertion ends the test early; the drops at the start make up for that.
    Exec(conn, QStringLiteral("DROP SCHEMA qv_erd_a CASCADE"));
    Exec(conn, QStringLiteral("DROP SCHEMA qv_erd_b CASCADE"));
}

TEST(ERDServer, MariaDB)
{
    auto s = MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    TDBConnection conn;
    QString error;
    ASSERT_TRUE(OpenServerConnection(conn, QStringLiteral("MySQL"), *s, &error)) << error.toStdString();
    // The child goes first, because its foreign key keeps the parent from being dropped.
    Exec(conn, QStringLiteral("DROP TABLE IF EXISTS erd_child"));
    Exec(conn, QStringLiteral("DROP TABLE IF EXISTS erd_parent"));
    // InnoDB is named because foreign keys depend on the storage engine.
    Exec(conn, QStringLiteral("CREATE TABLE erd_parent (id int PRIMARY KEY, name varchar(20)) ENGINE=InnoDB"));
    Exec(conn, QStringLiteral("CREATE TABLE erd_child (id int PRIMARY KEY, parent_id int,"
                              " FOREIGN KEY (parent_id) REFERENCES erd_parent(id)) ENGINE=InnoDB"));
    const TERDReadResult r = ReadERDSchema(conn);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.QueryCount, 4);
    // MariaDB has no schemas inside a database, so the database name stands in that place.
    const TERDTable *child = Find(r, s->Database, QStringLiteral("erd_child"));
    ASSERT_TRUE(child);
    EXPECT_EQ(Columns(*child), (QStringList{"id:PK", "parent_id:FK>erd_parent"}));
    Exec(conn, QStringLiteral("DROP TABLE erd_child"));
    Exec(conn, QStringLiteral("DROP TABLE erd_parent"));
}

TEST(ERDServer, Firebird)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    TServerSettings own = *s;
    own.Database = ScratchDir() + QStringLiteral("/erd.fdb");
    QString error;
    ASSERT_TRUE(CreateFirebirdDatabase(own.Database, &error)) << error.toStdString();
    TDBConnection conn;
    ASSERT_TRUE(OpenServerConnection(conn, QStringLiteral("FB"), own, &error)) << error.toStdString();
    Exec(conn, QStringLiteral("CREATE TABLE PARENT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))"));
    Exec(conn, QStringLiteral("CREATE TABLE CHILD (ID INTEGER NOT NULL PRIMARY KEY, PARENT_ID INTEGER REFERENCES PARENT(ID))"));
    Exec(conn, QStringLiteral("CREATE VIEW V_CHILD AS SELECT * FROM CHILD"));
    // Firebird carries out table definitions at commit, so this comes before the catalogue is
    // read.
    conn.Database().commit();
    const TERDReadResult r = ReadERDSchema(conn);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.QueryCount, 4);
    // The database is new, so exactly the two tables are expected: neither V_CHILD nor the system
    // tables count. CHILD comes first although PARENT was created first.
    ASSERT_EQ(r.Schema.Tables.size(), 2u);
    EXPECT_EQ(r.Schema.Tables[0].TableName, QStringLiteral("CHILD"));
    EXPECT_EQ(Columns(r.Schema.Tables[0]), (QStringList{"ID:PK", "PARENT_ID:FK>PARENT"}));
    // NAME was declared VARCHAR(20); on Firebird the type is expected without its length.
    EXPECT_EQ(r.Schema.Tables[1].Columns[1].TypeName, QStringLiteral("VARCHAR"));
    ASSERT_EQ(r.Schema.ForeignKeys.size(), 1u);
    EXPECT_TRUE(PlaceERDLine(LayoutERD(r.Schema.Tables), r.Schema.ForeignKeys[0]));
    conn.Close();
}
