// What the benchmarks share: a watchdog that ends a run that hangs with a
// message, checks that stop a run whose call failed, and targets that are
// printed with their figure and make the program exit with 1 when missed.
// QV_BENCH_CI=1 asks for the smaller sizes CI runs with.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace qvbench {

inline bool CiMode()
{
    return qEnvironmentVariableIntValue("QV_BENCH_CI") != 0;
}

// The size to run with: full by default, ci in CI mode; QV_BENCH_SCALE (a
// factor) scales either.
inline qint64 Size(qint64 full, qint64 ci)
{
    const double scale = qEnvironmentVariableIsSet("QV_BENCH_SCALE") ? qEnvironmentVariable("QV_BENCH_SCALE").toDouble() : 1.0;
    return qMax<qint64>(1, qint64((CiMode() ? ci : full) * (scale > 0 ? scale : 1.0)));
}

[[noreturn]] inline void Fail(const char *format, ...)
{
    std::fflush(stdout);
    std::fprintf(stderr, "BENCH FAILED: ");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    std::_Exit(2);
}

// Stops the run with the message when cond does not hold.
#define QV_BENCH_CHECK(cond, ...)                                                                                    \
    do {                                                                                                             \
        if (!(cond))                                                                                                 \
            ::qvbench::Fail(__VA_ARGS__);                                                                            \
    } while (0)

// Ends the process with a message when the run takes longer than the given
// seconds (QV_BENCH_TIMEOUT overrides them).
class TWatchdog {
public:
    explicit TWatchdog(int seconds)
    {
        if (qEnvironmentVariableIsSet("QV_BENCH_TIMEOUT"))
            seconds = qEnvironmentVariableIntValue("QV_BENCH_TIMEOUT");
        FThread = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(FMutex);
            if (!FDone.wait_for(lock, std::chrono::seconds(seconds), [this] { return FStop; })) {
                std::fflush(stdout);
                std::fprintf(stderr, "BENCH FAILED: timed out after %d s\n", seconds);
                std::fflush(stderr);
                std::_Exit(3);
            }
        });
    }
    ~TWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
        }
        FDone.notify_all();
        FThread.join();
    }

private:
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FStop = false;
    std::thread FThread;
};

inline int &MissedTargets()
{
    static int missed = 0;
    return missed;
}

enum TCompare { AtMost, AtLeast };

// Prints one figure against its target; a miss is counted for the exit code.
inline bool Target(const char *name, double value, TCompare compare, double limit, const char *unit)
{
    const bool met = compare == AtMost ? value <= limit : value >= limit;
    std::printf("TARGET %-52s %12.3f %-6s (%s %g) %s\n", name, value, unit, compare == AtMost ? "<=" : ">=", limit,
                met ? "met" : "MISSED");
    std::fflush(stdout);
    if (!met)
        ++MissedTargets();
    return met;
}

// The exit code: 1 when a target was missed.
inline int Finish()
{
    if (MissedTargets() > 0)
        std::printf("%d target(s) missed\n", MissedTargets());
    std::fflush(stdout);
    return MissedTargets() > 0 ? 1 : 0;
}

// The machine's load, printed with the figures.
inline void PrintLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (f.open(QIODevice::ReadOnly))
        std::printf("load average: %s\n", f.readAll().trimmed().constData());
}

inline long StatusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(key))
            return l.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}

// Sets the peak resident size back to the current one, so the next peak is the run's own.
inline bool ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace qvbench
