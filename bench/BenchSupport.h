// What the benchmarks share: a watchdog that ends a run that hangs with a
// message, checks that stop a run whose call failed, and targets that are
// printed with their figure and make the program exit with 1 when missed.
// QV_BENCH_CI=1 asks for the smaller sizes CI runs with.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <ctime>
#include <unistd.h>
#include <vector>
#include <algorithm>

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

// Stops the run when cond does not hold, with the message if one is given and
// with the condition's text otherwise.
#define QV_BENCH_CHECK(cond, ...)                                                                                    \
    do {                                                                                                             \
        if (!(cond)) {                                                                                               \
            __VA_OPT__(::qvbench::Fail(__VA_ARGS__);)                                                                \
            ::qvbench::Fail("%s does not hold", #cond);                                                              \
        }                                                                                                            \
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
// A ratio to a peer measured in the same run holds on any machine; an absolute
// figure (milliseconds, megabytes) depends on the machine and its load.
enum TKind { Absolute, Ratio };

// Prints one figure against its target; a miss is counted for the exit code.
// scripts/bench reads these lines: "TARGET <kind> <name> <figure> ... met|MISSED".
inline bool Target(const char *name, double value, TCompare compare, double limit, const char *unit, TKind kind = Absolute)
{
    const bool met = compare == AtMost ? value <= limit : value >= limit;
    std::printf("TARGET %-8s %-56s %12.3f %-6s (%s %g) %s\n", kind == Ratio ? "ratio" : "absolute", name, value, unit,
                compare == AtMost ? "<=" : ">=", limit, met ? "met" : "MISSED");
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

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU time of this process so far (every thread), in ms.
inline double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs a program to its end, its output into outFile (or dropped); the wall
// time in ms. The run stops the bench when the program fails.
inline double RunTool(const QString &program, const QStringList &args, const QString &outFile = QString(),
                      const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(outFile.isEmpty() ? QProcess::nullDevice() : outFile);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(30000))
        Fail("%s did not start: %s", qPrintable(program), qPrintable(p.errorString()));
    p.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Fail("%s failed (exit %d): %s", qPrintable(program), p.exitCode(), p.readAllStandardError().constData());
    return ms;
}

// The test PostgreSQL server's connection parameters from QV_TEST_PG_*; empty when they are not set.
inline QStringList PgParams()
{
    if (qEnvironmentVariableIsEmpty("QV_TEST_PG_HOST"))
        return {};
    return {QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + qEnvironmentVariable("QV_TEST_PG_HOST"),
            QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_PG_PORT"), QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_PG_DB"),
            QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_PG_USER"),
            QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_PG_PASSWORD")};
}

// psql's arguments for the test server (its password goes in through PgEnv).
inline QStringList PsqlArgs()
{
    return {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
            qEnvironmentVariable("QV_TEST_PG_HOST"), QStringLiteral("-p"), qEnvironmentVariable("QV_TEST_PG_PORT"), QStringLiteral("-U"),
            qEnvironmentVariable("QV_TEST_PG_USER"), QStringLiteral("-d"), qEnvironmentVariable("QV_TEST_PG_DB")};
}

inline QProcessEnvironment PgEnv()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("QV_TEST_PG_PASSWORD"));
    return env;
}

// The test MariaDB server's connection parameters from QV_TEST_MYSQL_*; empty when they are not set.
inline QStringList MyParams()
{
    if (qEnvironmentVariableIsEmpty("QV_TEST_MYSQL_HOST"))
        return {};
    return {QStringLiteral("DriverID=MySQL"), QStringLiteral("Server=") + qEnvironmentVariable("QV_TEST_MYSQL_HOST"),
            QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_MYSQL_PORT"),
            QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_MYSQL_DB"),
            QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_MYSQL_USER"),
            QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_MYSQL_PASSWORD")};
}

// The mariadb client's arguments for the test server (its password goes in through MyEnv).
inline QStringList MariadbArgs()
{
    return {QStringLiteral("-h"), qEnvironmentVariable("QV_TEST_MYSQL_HOST"), QStringLiteral("-P"), qEnvironmentVariable("QV_TEST_MYSQL_PORT"),
            QStringLiteral("-u"), qEnvironmentVariable("QV_TEST_MYSQL_USER"), QStringLiteral("-D"), qEnvironmentVariable("QV_TEST_MYSQL_DB")};
}

inline QProcessEnvironment MyEnv()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), qEnvironmentVariable("QV_TEST_MYSQL_PASSWORD"));
    return env;
}

// Runs a statement the bench needs; its failure stops the run.
inline void Exec(QSqlQuery &q, const QString &sql)
{
    QV_BENCH_CHECK(q.exec(sql), "%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// The number a counting statement gives.
inline qint64 Count(QSqlQuery &q, const QString &sql)
{
    Exec(q, sql);
    QV_BENCH_CHECK(q.next(), "no count: %s", qPrintable(sql));
    return q.value(0).toLongLong();
}

// A script of INSERT statements into table (id, name, amount, note), one a line, its
// strings holding a quote, a semicolon and a comment mark.
inline QByteArray InsertScript(int statements, const QByteArray &table)
{
    QByteArray s;
    for (int i = 1; i <= statements; ++i)
        s += "INSERT INTO " + table + " (id, name, amount, note) VALUES (" + QByteArray::number(i) + ", 'name " + QByteArray::number(i) +
             "', " + QByteArray::number(i * 0.25) + ", 'it''s line; -- not a comment');\n";
    return s;
}

// A bench that needs a server it was not given: said, and not counted as a miss.
[[noreturn]] inline void Skip(const char *why)
{
    std::printf("BENCH SKIPPED: %s\n", why);
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs measure on each engine run whose connection parameters (its Params) are set,
// naming those left out; with none of them set the bench is skipped.
template <typename Run, typename Measure>
void OnEachServer(const std::vector<Run> &runs, Measure measure)
{
    if (std::none_of(runs.begin(), runs.end(), [](const Run &r) { return !r.Params.isEmpty(); }))
        Skip("no QV_TEST_* server settings are set (source build/servers.env)");
    for (const Run &run : runs) {
        if (run.Params.isEmpty())
            std::printf("%s left out: its QV_TEST_* settings are not set\n", run.Name);
        else
            measure(run);
    }
}

} // namespace qvbench
