// Two tables joined by two links, the second given each join type the dialect offers, and
// the rows the generated statement returns on a real engine.
#pragma once

#include "CanvasDriver.h"

#include "platform/Connection.h"
#include "querybuilder/QueryBuilderHelpers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace cvtest {

// qv_jc (ID, REGION): 1 N, 2 S, 3 N. qv_jo (ID, CUST, REGION): 10 1 N, 11 1 S, 12 2 S, 13 9 N.
// Joined on ID = CUST and REGION = REGION, two pairs match. Names unquoted, so each engine
// stores them in its own letter case.
inline QStringList JoinRowsSetup()
{
    return {"CREATE TABLE qv_jc (ID INTEGER NOT NULL PRIMARY KEY, REGION VARCHAR(2))",
            "CREATE TABLE qv_jo (ID INTEGER NOT NULL PRIMARY KEY, CUST INTEGER, REGION VARCHAR(2))",
            "INSERT INTO qv_jc VALUES (1, 'N')",      "INSERT INTO qv_jc VALUES (2, 'S')",
            "INSERT INTO qv_jc VALUES (3, 'N')",      "INSERT INTO qv_jo VALUES (10, 1, 'N')",
            "INSERT INTO qv_jo VALUES (11, 1, 'S')",  "INSERT INTO qv_jo VALUES (12, 2, 'S')",
            "INSERT INTO qv_jo VALUES (13, 9, 'N')"};
}

// Rows of the join by the type of its second link (the engines that have the type).
inline int ExpectedJoinRows(int joinType)
{
    switch (joinType) {
    case qv::jtInner: return 2;
    case qv::jtLeft: return 3;   // customer 3 without an order
    case qv::jtRight: return 4;  // orders 11 and 13 without a customer
    case qv::jtFull: return 5;
    case qv::jtCross: return 12; // no ON: every pair
    default: return -1;
    }
}

// Links qv_jc.ID to qv_jo.CUST as INNER JOIN, then qv_jc.REGION to qv_jo.REGION with the
// given type, both by dragging from the ports; runs the statement and counts its rows.
inline void CheckSecondLinkType(qv::TOstrivel &b, qv::TDBConnection &conn, int joinType)
{
    TCanvasDriver d{b};
    b.ClearModel();
    b.UndoStates.clear();
    const int c = d.C().AddTableFromConnection(&conn, "qv_jc", QString(), 40, 40);
    const int o = d.C().AddTableFromConnection(&conn, "qv_jo", QString(), 400, 40);
    ASSERT_GT(c, 0);
    ASSERT_GT(o, 0);
    qv::TQBTable *ct = b.FindTable(c);
    qv::TQBTable *ot = b.FindTable(o);
    ct->Width = ot->Width = 180;
    auto row = [](const qv::TQBTable *t, const char *name) {
        for (size_t i = 0; i < t->Fields.size(); ++i)
            if (t->Fields[i].Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    d.Render();
    d.Drag({220, RowY(40, row(ct, "ID"))}, {450, RowY(40, row(ot, "CUST"))});
    ASSERT_TRUE(d.ChooseJoin(qv::jtInner));
    d.Drag({220, RowY(40, row(ct, "REGION"))}, {450, RowY(40, row(ot, "REGION"))});
    ASSERT_TRUE(d.ChooseJoin(joinType)) << "offered";
    ASSERT_EQ(b.Model.Relations.size(), 2u);
    const QString sql = b.GenerateSQL();
    EXPECT_TRUE(sql.contains("\n" + qv::TQBCanvas::JoinTypeLabel(joinType) + " ")) << sql.toStdString();
    QSqlQuery q(conn.Database());
    ASSERT_TRUE(q.exec(qv::TrimSQLStatement(sql))) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    int rows = 0;
    while (q.next())
        ++rows;
    EXPECT_EQ(rows, ExpectedJoinRows(joinType)) << sql.toStdString();
}

// The offered types whose rows the data above tells apart (APPLY and LATERAL need a
// derived table on their right, which two plain tables are not).
inline std::vector<int> CheckedJoinTypes(qv::TSQLDialect dialect)
{
    std::vector<int> types;
    for (int t : qv::TQBCanvas::OfferedJoinTypes(dialect))
        if (ExpectedJoinRows(t) >= 0)
            types.push_back(t);
    return types;
}

} // namespace cvtest
