// A lock another session holds, taken by an engine's own client started for it,
// as a transaction left open in another program holds what it touched. It goes
// with the object; a test whose work held the window's thread is let go after
// 15 s, so it fails instead of hanging.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace qvtest {

class TClientHold {
public:
    ~TClientHold() { Release(); }
    TClientHold(const TClientHold &) = delete;
    TClientHold &operator=(const TClientHold &) = delete;

    bool Held() const { return FHeld; }
    void Release()
    {
        if (!FWatchdog.joinable())
            return;
        FEnd();
        FHolder.waitForFinished(20000);
        FReleased.set_value();
        FWatchdog.join();
    }
    // Runs sql in a client of its own; its output, trimmed.
    QByteArray Client(const QString &sql) const
    {
        QProcess p;
        p.setProcessEnvironment(FEnv);
        p.start(FProgram, FLogin + QStringList{sql});
        p.waitForFinished(20000);
        return p.readAllStandardOutput().trimmed();
    }

protected:
    // The holder is known by a name of its own: tests running beside this one keep theirs.
    TClientHold(QString program, QStringList login, QProcessEnvironment env)
        : FProgram(std::move(program)), FLogin(std::move(login)), FEnv(std::move(env))
    {
        static std::atomic<int> count{0};
        FName = QStringLiteral("qvlock_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
    }
    // Starts the holder on statement; held tells when it holds, end ends its session.
    // end runs as this object goes: it may use this base alone.
    void Start(const QString &statement, const QProcessEnvironment &env, std::function<bool()> held, std::function<void()> end)
    {
        FEnd = std::move(end);
        FHolder.setProcessEnvironment(env);
        FHolder.start(FProgram, FLogin + QStringList{statement});
        if (!FHolder.waitForStarted())
            return;
        FWatchdog = std::thread([this, done = FReleased.get_future()] {
            if (done.wait_for(std::chrono::seconds(15)) == std::future_status::timeout)
                FEnd();
        });
        for (int i = 0; i < 200 && !FHeld; ++i) {
            FHeld = held();
            if (!FHeld)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    const QString FProgram;
    const QStringList FLogin;
    const QProcessEnvironment FEnv;
    QString FName;

private:
    QProcess FHolder;
    bool FHeld = false;
    std::function<void()> FEnd;
    std::promise<void> FReleased;
    std::thread FWatchdog;
};

} // namespace qvtest
