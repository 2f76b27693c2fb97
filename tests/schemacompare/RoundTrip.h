// Shared by the engine tests: a pair of fixture schemas with a difference of
// every kind, written per dialect, and the round trip that compares them,
// runs the migration script on the target and compares again.
#pragma once

#include "compare/DBTagCompare.h"
#include "explorer/ScriptRunner.h"
#include "platform/Connection.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace qvtest {

inline QString TagSourceFixture(qv::TSQLDialect d, const QString &tag = QString())
{
    const QString text = d == qv::sdMySQL ? QStringLiteral("TEXT") : d == qv::sdFirebird ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("TEXT");
    QString s = QStringLiteral(
        "CREATE TABLE %1customers (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(60) DEFAULT 'x' NOT NULL,"
        " region VARCHAR(10), born DATE);\n"
        "CREATE UNIQUE INDEX ix_%1cust_name ON %1customers (name, region);\n"
        "CREATE TABLE %1orders (id INTEGER NOT NULL PRIMARY KEY, cust_id INTEGER, total NUMERIC(12,2) DEFAULT 0 NOT NULL,"
        " placed TIMESTAMP);\n"
        "CREATE INDEX ix_%1orders_placed ON %1orders (placed, id);\n"
        "CREATE TABLE %1notes (id INTEGER NOT NULL PRIMARY KEY, cust_id INTEGER, body %2);\n"
        "CREATE INDEX ix_%1notes_cust ON %1notes (cust_id);\n").arg(tag, text);
    if (d == qv::sdSQLite)
        s.replace(QStringLiteral("cust_id INTEGER, total"), QStringLiteral("cust_id INTEGER REFERENCES %1customers (id) ON DELETE CASCADE, total").arg(tag))
            .replace(QStringLiteral("cust_id INTEGER, body"), QStringLiteral("cust_id INTEGER REFERENCES %1customers (id), body").arg(tag));
    else
        s += QStringLiteral(
            "ALTER TABLE %1orders ADD CONSTRAINT fk_%1orders_cust FOREIGN KEY (cust_id) REFERENCES %1customers (id) ON DELETE CASCADE;\n"
            "ALTER TABLE %1notes ADD CONSTRAINT fk_%1notes_cust FOREIGN KEY (cust_id) REFERENCES %1customers (id);\n").arg(tag);
    return s;
}

inline QString TagTargetFixture(qv::TSQLDialect d, const QString &tag = QString())
{
    QString s = QStringLiteral(
        "CREATE TABLE %1customers (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40) NOT NULL, legacy VARCHAR(20),"
        " ref_id INTEGER);\n"
        "CREATE INDEX ix_%1legacy ON %1customers (legacy);\n"
        "CREATE TABLE %1orders (id INTEGER NOT NULL PRIMARY KEY, cust_id INTEGER, total NUMERIC(12,2) DEFAULT 0 NOT NULL,"
        " placed TIMESTAMP);\n"
        "CREATE TABLE %1archive (id INTEGER);\n").arg(tag);
    if (d != qv::sdSQLite)
        s += QStringLiteral("ALTER TABLE %1customers ADD CONSTRAINT fk_%1cust_ref FOREIGN KEY (ref_id) REFERENCES %1orders (id);\n").arg(tag);
    return s;
}

inline QString DiffList(const std::vector<qv::TDBTagDiff> &diffs)
{
    QStringList out;
    for (const qv::TDBTagDiff &d : diffs)
        out << qv::TagDiffCaption(d.Kind) + QLatin1Char(' ') + d.LogicalTable.toLower() + QLatin1Char('.') + d.ObjectName.toLower();
    return out.join(QLatin1Char('|'));
}

struct TRoundTrip {
    std::vector<qv::TDBTagDiff> First, Second;
    QString Script;
};

// Compares, runs the script on the target (drops included) and compares again.
inline TRoundTrip RunTagRoundTrip(const qv::TDBTagSide &source, const qv::TDBTagSide &target)
{
    TRoundTrip r;
    qv::TDBTagCompareOptions o;
    o.WriteDrops = true;
    const qv::TDBTagSnapshot s1 = qv::ReadSchemaSnapshot(source), t1 = qv::ReadSchemaSnapshot(target);
    EXPECT_TRUE(s1.Ok) << s1.Error.toStdString();
    EXPECT_TRUE(t1.Ok) << t1.Error.toStdString();
    o.Dialect = t1.Dialect;
    r.First = qv::CompareTagSchemas(s1, t1, target, o);
    r.Script = qv::BuildTagMigrationScript(r.First, s1, t1, source, target, o);
    r.Script = qv::CompleteTagCreateTables(r.Script, r.First, s1, t1, source, target, o);
    const qv::TScriptResult run = qv::RunSqlScript(target.Connection, r.Script);
    EXPECT_TRUE(run.Ok) << run.Message.toStdString() << "\n" << r.Script.toStdString();
    const qv::TDBTagSnapshot s2 = qv::ReadSchemaSnapshot(source), t2 = qv::ReadSchemaSnapshot(target);
    r.Second = qv::CompareTagSchemas(s2, t2, target, o);
    return r;
}

// The differences of the fixture pair, in engine order (lower-cased names).
inline const char *FixtureDiffs()
{
    return "[T] MISSING notes.|[T] EXTRA archive.|"
           "[C] MISSING customers.born|[C] TYPE-DIFF customers.name|[C] MISSING customers.region|"
           "[C] EXTRA customers.legacy|[C] EXTRA customers.ref_id|"
           "[I] MISSING customers.ix_cust_name|[I] EXTRA customers.ix_legacy|[K] EXTRA customers.fk_cust_ref|"
           "[I] MISSING orders.ix_orders_placed|[K] MISSING orders.fk_orders_cust";
}

} // namespace qvtest
