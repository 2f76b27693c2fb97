// A PostgreSQL table another session holds locked, as an ALTER TABLE of a migration not
// yet committed holds it: catalogue reads of the table's columns wait on it, and so do
// saves, ALTERs and DROPs. The lock is held by psql.
#pragma once

#include "ClientHold.h"
#include "TestSupport.h"

namespace qvtest {

class TPgTableLock : public TClientHold {
public:
    // table is schema.name (or a name the search path finds).
    TPgTableLock(const TServerSettings &s, const QString &table)
        : TClientHold(QStringLiteral("psql"),
                      {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-tA"), QStringLiteral("-h"), s.Host, QStringLiteral("-p"),
                       QString::number(s.Port), QStringLiteral("-U"), s.User, QStringLiteral("-d"), s.Database, QStringLiteral("-c")},
                      Env(s))
    {
        QProcessEnvironment holder = FEnv;
        holder.insert(QStringLiteral("PGAPPNAME"), FName);
        const QString granted = QStringLiteral("SELECT count(*) FROM pg_locks WHERE relation = '%1'::regclass "
                                               "AND mode = 'AccessExclusiveLock' AND granted").arg(table);
        Start(QStringLiteral("BEGIN; LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(300); COMMIT;").arg(table), holder,
              [this, granted] { return Client(granted) == "1"; },
              [base = static_cast<TClientHold *>(this),
               end = QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '%1'").arg(FName)] {
                  base->Client(end);
              });
    }

private:
    static QProcessEnvironment Env(const TServerSettings &s)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), s.Password);
        return env;
    }
};

} // namespace qvtest
