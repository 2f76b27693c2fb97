// A test on one link to a test server: opened under the program's driver id; a statement
// that fails, fails the test with the server's message.
#pragma once

#include "TestSupport.h"

#include "platform/Connection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace qvtest {

struct TServerLinkTest : ::testing::Test {
    qv::TDBConnection Conn;
    QSqlDatabase Db;

    bool Open(const QString &driverId, const TServerSettings &s)
    {
        QString error;
        if (!OpenServerConnection(Conn, driverId, s, &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        Db = Conn.Database();
        return true;
    }
    bool Exec(const QString &sql)
    {
        QSqlQuery q(Db);
        if (q.exec(sql))
            return true;
        ADD_FAILURE() << sql.toStdString() << "\n" << q.lastError().text().toStdString();
        return false;
    }
    // The first value of the statement's first row.
    QString One(const QString &sql)
    {
        QSqlQuery q(Db);
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << "\n" << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0).toString();
    }
};

} // namespace qvtest
