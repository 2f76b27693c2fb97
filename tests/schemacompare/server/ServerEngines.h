// The servers' sides of a schema compare test: a PostgreSQL schema, a tag in the one MariaDB
// test database or a Firebird database file of its own, each opened fresh and empty.
#pragma once

#include "TestSupport.h"
#include "compare/DBTagCompare.h"
#include "explorer/objects/ScriptRunner.h"
#include "platform/Connection.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace qvtest {

struct Engine {
    std::unique_ptr<qv::TDBConnection> Conn = std::make_unique<qv::TDBConnection>();
    qv::TDBTagSide Side;
    QString Schema; // where the test's own catalogue queries look
};

inline void Exec(qv::TDBConnection &c, const QString &sql)
{
    const qv::TScriptResult r = qv::RunSqlScript(&c, sql);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString() << "\n" << sql.toStdString();
}

// A PostgreSQL schema of its own, the session's search path on it.
inline bool OpenPg(Engine &e, const QString &schema)
{
    auto s = PostgresSettings();
    QString error;
    if (!s || !OpenServerConnection(*e.Conn, QStringLiteral("PG"), *s, &error))
        return false;
    qv::RunSqlScript(e.Conn.get(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1; SET search_path TO %1;").arg(schema));
    e.Side.Connection = e.Conn.get();
    e.Schema = schema;
    return true;
}

// MariaDB has one test database: a side is a tag in it, emptied of what an earlier run left.
inline bool OpenMy(Engine &e, const QString &tag)
{
    auto s = MariaDbSettings();
    QString error;
    if (!s || !OpenServerConnection(*e.Conn, QStringLiteral("MySQL"), *s, &error))
        return false;
    QStringList tables, views;
    QSqlQuery q(e.Conn->Database());
    if (!q.exec(QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE()")))
        return false;
    while (!tag.isEmpty() && q.next())
        if (q.value(0).toString().startsWith(tag, Qt::CaseInsensitive))
            (q.value(1).toString() == QLatin1String("VIEW") ? views : tables) << QLatin1Char('`') + q.value(0).toString() + QLatin1Char('`');
    QString drop;
    if (!views.isEmpty())
        drop += QStringLiteral("DROP VIEW %1;").arg(views.join(QLatin1Char(',')));
    if (!tables.isEmpty())
        drop += QStringLiteral("SET FOREIGN_KEY_CHECKS=0; DROP TABLE %1; SET FOREIGN_KEY_CHECKS=1;").arg(tables.join(QLatin1Char(',')));
    if (!drop.isEmpty() && !qv::RunSqlScript(e.Conn.get(), drop).Ok)
        return false;
    e.Side.Connection = e.Conn.get();
    e.Side.InitialTag = tag;
    e.Schema = s->Database;
    return true;
}

// Empties a MariaDB side's tag when it goes out of scope, so later tests find the test
// database as they left it.
struct MyTagCleanup {
    QString Tag;
    ~MyTagCleanup()
    {
        if (Tag.isEmpty())
            return;
        Engine e;
        OpenMy(e, Tag);
    }
};

// A fresh Firebird database file per side, with characterSet as its default and pages of pageSize
// bytes (0: the engine's default).
inline bool OpenFb(Engine &e, const QString &file, const QString &characterSet = QStringLiteral("UTF8"), int pageSize = 0)
{
    auto s = FirebirdSettings();
    if (!s)
        return false;
    s->Database = QFileInfo(s->Database).absolutePath() + QLatin1Char('/') + file;
    QString error;
    if (!CreateFirebirdDatabase(s->Database, &error, characterSet, pageSize) || !OpenServerConnection(*e.Conn, QStringLiteral("FB"), *s, &error))
        return false;
    e.Side.Connection = e.Conn.get();
    return true;
}

} // namespace qvtest
