/*
 * Reads text through a connection that may be null: the parameter lookup then gives an empty
 * string, the query a failed result.
 */
#include "platform/ConnectionText.h"

#include "platform/Connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

QString GetConnectionParam(const TDBConnection *conn, const QString &name)
{
    return conn ? conn->Param(name) : QString();
}

TFirstColumnValues QueryFirstColumnValues(const TDBConnection *conn, const QString &sql, const QString &p1)
{
    TFirstColumnValues r;
    if (!conn || !conn->Connected()) {
        r.Ok = false;
        r.Error = QStringLiteral("Not connected");
        return r;
    }
    QSqlQuery q(conn->Database());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    // An empty p1 binds nothing, which suits SQL without a :P1 placeholder.
    if (ok && !p1.isEmpty())
        q.bindValue(QStringLiteral(":P1"), p1);
    ok = ok && q.exec();
    while (ok && q.next()) {
        const QString v = q.value(0).toString().trimmed();
        if (!v.isEmpty())
            r.Values << v;
    }
    // next() also returns false when a fetch fails, so the error is checked after the loop; values
    // read before it stay in r.
    if (!ok || (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)) {
        r.Ok = false;
        r.Error = q.lastError().text();
    }
    return r;
}

} // namespace qv
