// Shared by the data compare tests: statements on a real connection, a whole
// compare of two tables, and the synchronisation script run on the target.
#pragma once

#include "compare/DataCompareRun.h"
#include "compare/DataCompareSync.h"
#include "platform/Connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

namespace dctest {

inline void Exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

inline void ExecAll(const QSqlDatabase &db, const QStringList &sql)
{
    for (const QString &s : sql)
        Exec(db, s);
}

inline qv::TDCSide Side(const qv::TDBConnection &conn, const QString &typed)
{
    qv::TDCSide s;
    s.Db = conn.Database();
    s.Dialect = conn.Dialect();
    s.Table = qv::DCResolveTable(typed, qv::DCListTables(s.Db, s.Dialect), s.Dialect);
    return s;
}

inline qv::TDCRunResult Compare(const qv::TDBConnection &src, const QString &srcTable, const qv::TDBConnection &tgt,
                                const QString &tgtTable, qint64 limit = 0)
{
    qv::TDCRunOptions o;
    o.Limit = limit;
    return qv::DCRunCompare(Side(src, srcTable), Side(tgt, tgtTable), o);
}

inline qv::TDCScript Script(const qv::TDCRunResult &r, const qv::TDBConnection &tgt, const QString &tgtTable)
{
    return qv::DCSyncScript(r, Side(tgt, tgtTable));
}

// Runs the script on the target as the dialog does, with its commented DELETE lines taken in too.
inline void ApplyScript(const qv::TDBConnection &tgt, const QString &script)
{
    QString live = script;
    live.replace(QStringLiteral("\n-- DELETE FROM"), QStringLiteral("\nDELETE FROM"));
    const qv::TDCSyncReport r = qv::DCRunSyncScript(tgt.Database(), tgt.Dialect(), live);
    ASSERT_EQ(int(r.Outcome), int(qv::TDCSyncOutcome::Applied))
        << r.FailedStatement.toStdString() << ": " << r.Error.toStdString();
    EXPECT_EQ(r.Ran, r.Total);
}

inline int Count(const qv::TDCRunResult &r, int kind)
{
    int n = 0;
    for (const qv::TDCDiffRow &d : r.Rows)
        n += d.Kind == kind;
    return n;
}

} // namespace dctest
