// MariaDB rows another session holds locked, as a transaction left open in another
// client holds the rows it updated (and, as any open transaction that read a table,
// its metadata lock): saves of those rows and DROPs of the table wait on it. The
// lock is held by the mariadb client.
#pragma once

#include "ClientHold.h"
#include "TestSupport.h"

namespace qvtest {

class TMyRowLock : public TClientHold {
public:
    // where picks the rows of table to hold, as a WHERE clause.
    TMyRowLock(const TServerSettings &s, const QString &table, const QString &where)
        : TClientHold(QStringLiteral("mariadb"),
                      {QStringLiteral("-h"), s.Host, QStringLiteral("-P"), QString::number(s.Port), QStringLiteral("-u"), s.User,
                       QStringLiteral("-N"), QStringLiteral("-B"), s.Database, QStringLiteral("-e")},
                      Env(s))
    {
        // The sleep runs once the rows are held; ending the holder's session rolls its transaction back.
        Start(QStringLiteral("BEGIN; SELECT COUNT(*) FROM (SELECT * FROM %1 WHERE %2 FOR UPDATE) x; SELECT SLEEP(300) AS %3; ROLLBACK;")
                  .arg(table, where, FName),
              FEnv, [this] { return !Client(HolderId()).isEmpty(); },
              [base = static_cast<TClientHold *>(this), holder = HolderId()] {
                  if (const QByteArray id = base->Client(holder); !id.isEmpty())
                      base->Client(QStringLiteral("KILL %1").arg(QString::fromLatin1(id)));
              });
    }

private:
    static QProcessEnvironment Env(const TServerSettings &s)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), s.Password);
        return env;
    }
    // Finds the holder's session by its statement.
    QString HolderId() const
    {
        return QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE 'SELECT SLEEP(300) AS %1%'").arg(FName);
    }
};

} // namespace qvtest
