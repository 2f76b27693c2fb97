// Runs a migration script on a real engine: the old diagram's tables are created, filled
// with one row each, migrated to the current diagram, and the catalogue is read back.
#pragma once

#include "MigrationFixtures.h"

#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "platform/ScriptSplit.h"
#include "querybuilder/sql/QuerySql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace mtest {

// Old: customers changes, logs goes, clients is renamed to accounts and gains a column.
inline std::vector<T> EngineOld()
{
    auto t = OldShop();
    t.push_back({"clients", {{"id", "INTEGER", true}, {"label", "VARCHAR(20)"}, {"score", "INTEGER"}}});
    return t;
}
inline std::vector<T> EngineNew()
{
    auto t = NewShop();
    t.push_back({"accounts", {{"id", "INTEGER", true}, {"label", "VARCHAR(20)"}, {"score", "INTEGER"}, {"extra", "INTEGER"}}});
    return t;
}

inline bool RunScript(const qv::TDBConnection &conn, const QString &script, QString &error)
{
    for (const qv::TScriptStatement &s : qv::SplitSqlScript(script, conn.Dialect())) {
        QSqlQuery q(conn.Database());
        if (!q.exec(s.Text)) {
            error = q.lastError().text() + "\n" + s.Text;
            return false;
        }
    }
    return true;
}

inline QStringList Columns(const qv::TDBConnection &conn, const QString &schema, const QString &table)
{
    const qv::TMetaRows r = qv::ReadMeta(conn, qv::TMetaKind::TableFields, {schema, table, QString()});
    QStringList names;
    for (int i = 0; i < r.Count(); ++i)
        names << r.Text(i, "COLUMN_NAME").trimmed();
    names.sort();
    return names;
}

inline QString One(const qv::TDBConnection &conn, const QString &sql)
{
    QSqlQuery q(conn.Database());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<error: ") + q.lastError().text() + QLatin1Char('>');
    return q.value(0).toString().trimmed();
}

// schema: where unqualified names land (for the catalogue read back).
inline void CheckMigrationRuns(const qv::TDBConnection &conn, const QString &schema)
{
    const qv::TSQLDialect d = conn.Dialect();
    auto Q = [&](const char *n) { return qv::QuoteSqlIdent(QString::fromLatin1(n), d); };
    for (const char *t : {"customers", "logs", "clients", "orders", "accounts"}) {
        QSqlQuery q(conn.Database());
        q.exec("DROP TABLE " + Q(t));
    }
    QString error;
    // The old tables come from the script against an empty diagram.
    ASSERT_TRUE(RunScript(conn, qv::GenerateMigrationScript(Nodes(EngineOld()), d, "{}"), error)) << error.toStdString();
    ASSERT_TRUE(RunScript(conn,
                          "INSERT INTO " + Q("customers") + " (" + Q("id") + ", " + Q("name") + ", " + Q("city")
                              + ") VALUES (1, 'Ann', 'Rome');\nINSERT INTO " + Q("clients") + " (" + Q("id") + ", "
                              + Q("label") + ", " + Q("score") + ") VALUES (7, 'gold', 5);",
                          error))
        << error.toStdString();

    // Without the drops asked for, nothing is deleted.
    const qv::TMigrationScript safe = qv::BuildMigrationScript(Nodes(EngineNew()), d, State(EngineOld()));
    ASSERT_TRUE(safe.HasDrops);
    ASSERT_TRUE(RunScript(conn, safe.Text, error)) << error.toStdString() << "\n" << safe.Text.toStdString();
    EXPECT_EQ(Columns(conn, schema, "customers"), QStringList({"city", "email", "fullname", "id"}));
    EXPECT_EQ(Columns(conn, schema, "orders"), QStringList({"id", "total"}));
    EXPECT_EQ(Columns(conn, schema, "accounts"), QStringList({"extra", "id", "label", "score"}));
    EXPECT_EQ(Columns(conn, schema, "logs"), QStringList({"id", "msg"}));
    // The renamed column and the renamed table keep their rows.
    EXPECT_EQ(One(conn, "SELECT " + Q("fullname") + " FROM " + Q("customers") + " WHERE " + Q("id") + " = 1"), "Ann");
    EXPECT_EQ(One(conn, "SELECT " + Q("label") + " FROM " + Q("accounts") + " WHERE " + Q("id") + " = 7"), "gold");
    // The new table has its primary key.
    const qv::TMetaRows pk = qv::ReadMeta(conn, qv::TMetaKind::PrimaryKey, {schema, "orders", QString()});
    ASSERT_EQ(pk.Count(), 1);
    EXPECT_EQ(pk.Text(0, "COLUMN_NAME").trimmed(), "id");

    // Firebird copies a renamed table, whose old one then waits for its drop to be asked for.
    const bool copies = d == qv::sdFirebird || d == qv::sdInterBase;
    EXPECT_EQ(Columns(conn, schema, "clients").size(), copies ? 3 : 0);

    // The full script with drops on a fresh old state leaves exactly the current tables.
    for (const char *t : {"customers", "logs", "clients", "orders", "accounts"}) {
        QSqlQuery q(conn.Database());
        q.exec("DROP TABLE " + Q(t));
    }
    ASSERT_TRUE(RunScript(conn, qv::GenerateMigrationScript(Nodes(EngineOld()), d, "{}"), error)) << error.toStdString();
    const QString full = qv::GenerateMigrationScript(Nodes(EngineNew()), d, State(EngineOld()), {true});
    ASSERT_TRUE(RunScript(conn, full, error)) << error.toStdString() << "\n" << full.toStdString();
    EXPECT_TRUE(Columns(conn, schema, "logs").isEmpty());
    EXPECT_TRUE(Columns(conn, schema, "clients").isEmpty());
    EXPECT_EQ(Columns(conn, schema, "customers"), QStringList({"city", "email", "fullname", "id"}));
    for (const char *t : {"customers", "orders", "accounts"}) {
        QSqlQuery q(conn.Database());
        q.exec("DROP TABLE " + Q(t));
    }
}

} // namespace mtest
