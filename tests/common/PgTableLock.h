// A PostgreSQL table another session holds locked, as an ALTER TABLE of a migration not
// yet committed holds it: catalogue reads of the table's columns wait on it. The lock is
// held by psql and goes with the object; a test whose read held the window's thread is
// let go after 15 s, so it fails instead of hanging.
#pragma once

#include "TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace qvtest {

class TPgTableLock {
public:
    // table is schema.name; Held() tells whether the lock was taken.
    TPgTableLock(const TServerSettings &s, const QString &table)
    {
        FEnv = QProcessEnvironment::systemEnvironment();
        FEnv.insert(QStringLiteral("PGPASSWORD"), s.Password);
        FLogin = {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-tA"), QStringLiteral("-h"), s.Host, QStringLiteral("-p"),
                  QString::number(s.Port), QStringLiteral("-U"), s.User, QStringLiteral("-d"), s.Database, QStringLiteral("-c")};
        // The holder is known by a name of its own: tests running beside this one keep theirs.
        static std::atomic<int> count{0};
        FName = QStringLiteral("qvlock_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
        QProcessEnvironment holder = FEnv;
        holder.insert(QStringLiteral("PGAPPNAME"), FName);
        FHolder.setProcessEnvironment(holder);
        FHolder.start(QStringLiteral("psql"), FLogin + QStringList{QStringLiteral("BEGIN; LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE; "
                                                                                  "SELECT pg_sleep(300); COMMIT;").arg(table)});
        if (!FHolder.waitForStarted())
            return;
        FWatchdog = std::thread([this, done = FReleased.get_future()] {
            if (done.wait_for(std::chrono::seconds(15)) == std::future_status::timeout)
                End();
        });
        const QString granted = QStringLiteral("SELECT count(*) FROM pg_locks WHERE relation = '%1'::regclass "
                                               "AND mode = 'AccessExclusiveLock' AND granted").arg(table);
        for (int i = 0; i < 200 && !FHeld; ++i) {
            FHeld = Psql(granted).trimmed() == "1";
            if (!FHeld)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~TPgTableLock() { Release(); }
    TPgTableLock(const TPgTableLock &) = delete;
    TPgTableLock &operator=(const TPgTableLock &) = delete;

    bool Held() const { return FHeld; }
    void Release()
    {
        if (!FWatchdog.joinable())
            return;
        End();
        FHolder.waitForFinished(20000);
        FReleased.set_value();
        FWatchdog.join();
    }

private:
    QByteArray Psql(const QString &sql) const
    {
        QProcess p;
        p.setProcessEnvironment(FEnv);
        p.start(QStringLiteral("psql"), FLogin + QStringList{sql});
        p.waitForFinished(20000);
        return p.readAllStandardOutput();
    }
    void End() const { Psql(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '%1'").arg(FName)); }

    QProcessEnvironment FEnv;
    QStringList FLogin;
    QString FName;
    QProcess FHolder;
    bool FHeld = false;
    std::promise<void> FReleased;
    std::thread FWatchdog;
};

} // namespace qvtest
