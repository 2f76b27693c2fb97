// One statement on one long line (SELECT 1 WHERE 1 IN (1,1,...), 10 MB by
// default, 2 MB in CI) run the ways a user runs it: through the editor's
// statement run (the result session of an editor tab) and through its script
// run (split, then run on the tab's session), each against the engine's own
// client reading the same file, on PostgreSQL (psql), MariaDB (mariadb) and
// SQLite (sqlite3, on a database file of its own).
// The client and the program alternate, the tools stay on this processor, and
// each run of the program is held against the mean of the client's runs just
// before and after it: the server's time for the same statement varies by a
// fifth from one run to the next on a shared machine, and a change of the
// machine's load then falls on both sides alike. The target is the median of
// those ratios: at most the client's time on PostgreSQL, 1.1
// times on MariaDB (whose server's work is most of it), 1.5 times on SQLite;
// the window's thread never works over 50 ms at a stretch on the way, and a
// run's memory stays within five times the statement's size on the servers.
//   bench_LongStatementBench [megabytes] [pg|mariadb|sqlite]
#include "BenchSupport.h"

#include "editor/exec/SQLExecScript.h"
#include "editor/exec/SQLExecStatement.h"
#include "editor/exec/SQLExecutionSession.h"
#include "editor/results/ResultSession.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <QtConcurrent/QtConcurrentRun>
#include <malloc.h>
#include <sched.h>
#include <time.h>

using namespace qv;

namespace {

void WaitFor(const std::function<bool()> &cond, const char *what, int limitMs = 600000)
{
    QElapsedTimer t;
    t.start();
    // Sleeps until the next event: a polling loop would take the processor
    // the statement's own work runs on.
    QTimer wake;
    wake.start(1000);
    while (!cond()) {
        QV_BENCH_CHECK(t.elapsed() < limitMs, "no %s after %d s", what, limitMs / 1000);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

QString Statement(qint64 bytes)
{
    QString s = QStringLiteral("SELECT 1 WHERE 1 IN (1");
    s.reserve(bytes + 16);
    while (s.size() < bytes)
        s += QStringLiteral(",1");
    return s + QStringLiteral(");\n");
}

struct TEngine {
    const char *Name;
    QStringList Params;
    QString Client;
    QStringList ClientArgs;
    QProcessEnvironment Env;
    bool FileArgument; // the client reads the file named in its arguments, else from its input
};

// The client reading the file, its output dropped; ms.
double RunClient(const TEngine &e, const QString &file)
{
    if (e.FileArgument)
        return qvbench::RunTool(e.Client, QStringList(e.ClientArgs) << QStringLiteral("-f") << file, {}, e.Env);
    QProcess p;
    p.setProcessEnvironment(e.Env);
    p.setStandardInputFile(file);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(e.Client, e.ClientArgs);
    QV_BENCH_CHECK(p.waitForStarted(30000), "%s did not start", qPrintable(e.Client));
    p.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    QV_BENCH_CHECK(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, "%s failed: %s", qPrintable(e.Client),
                   p.readAllStandardError().constData());
    return ms;
}

// The longest work the window's thread did without running its events, while
// the object lives: its own processor time between two ticks of a timer, so
// that the waits of a shared machine's scheduler (this process keeps to one
// processor) do not count as work.
class TWindowThreadWatch {
public:
    TWindowThreadWatch()
    {
        FLast = ThreadCpuMs();
        QObject::connect(&FTick, &QTimer::timeout, [this] { Beat(); });
        FTick.start(5);
    }
    double LongestMs()
    {
        Beat();
        return FLongest;
    }

private:
    static double ThreadCpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    void Beat()
    {
        const double now = ThreadCpuMs();
        FLongest = std::max(FLongest, now - FLast);
        FLast = now;
    }
    QTimer FTick;
    double FLast = 0;
    double FLongest = 0;
};

template <class T> T OnAWorker(std::function<T()> work)
{
    QFutureWatcher<T> watcher;
    bool done = false;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, [&] { done = true; });
    watcher.setFuture(QtConcurrent::run(std::move(work)));
    WaitFor([&] { return done; }, "the read of the text");
    return watcher.result();
}

struct TRun {
    double Ms = 0;
    double WindowMs = 0; // the window thread's longest block
    double PeakMb = 0;   // the memory the run took at its peak, above what the process held before
};

// Resets the peak so that the next one is the run's own; the resident size now, in kB.
long StartPeak()
{
    malloc_trim(0);
    QV_BENCH_CHECK(qvbench::ResetPeak(), "the peak memory cannot be reset");
    return qvbench::StatusKb("VmRSS:");
}

// The editor's statement run, from the text to the result shown: the text is
// checked, cleaned and read on a worker as the editor does, then run on the
// tab's result session; checks the one row.
TRun RunStatement(TDBConnection &conn, TSQLSession &sql, TSQLDialect d, const QString &text)
{
    TResultSession result;
    result.Connection = &conn;
    result.Sql = &sql;
    result.Dialect = d;
    int finished = 0;
    bool ok = false;
    QObject::connect(&result, &TResultSession::Finished, [&](bool good) {
        ++finished;
        ok = good;
    });
    // The trim of the last run's memory is the bench's own work, ahead of the watch.
    const long before = StartPeak();
    TWindowThreadWatch watch;
    QElapsedTimer t;
    t.start();
    const QString statement = OnAWorker<QString>([text, d] {
        QV_BENCH_CHECK(UnsendableText(text, false).isEmpty(), "the statement is refused");
        const QString s = CleanStatement(text);
        ReadStatementFacts(s, d);
        return s;
    });
    // The editor's own text goes along, as the editor hands it over.
    QV_BENCH_CHECK(result.Execute(text, statement, 1, 0) == TResultSession::srStarted, "the statement did not start: %s",
                   qPrintable(result.StatusText));
    WaitFor([&] { return finished > 0 && !result.Busy(); }, "end of the statement");
    TRun run{t.nsecsElapsed() / 1e6, watch.LongestMs(), (qvbench::StatusKb("VmHWM:") - before) / 1024.0};
    QV_BENCH_CHECK(ok && result.Model() && result.Model()->rowCount() == 1, "the statement failed: %s", qPrintable(result.StatusText));
    QV_BENCH_CHECK(result.Model()->data(result.Model()->index(0, 0)).toInt() == 1, "the statement's row is not 1");
    return run;
}

// The editor's script run, from the text to the summary: split on a worker as
// the editor does, then run on the tab's session; checks one statement ran.
TRun RunScriptRun(TSQLSession &sql, TSQLDialect d, const QString &text)
{
    TScriptExecutor scripts;
    bool done = false;
    TScriptSummary summary;
    QObject::connect(&scripts, &TScriptExecutor::Finished, [&](const TScriptSummary &s) {
        summary = s;
        done = true;
    });
    // The trim of the last run's memory is the bench's own work, ahead of the watch.
    const long before = StartPeak();
    TWindowThreadWatch watch;
    QElapsedTimer t;
    t.start();
    // As the editor starts it: the first statement looked for, the run splitting the rest.
    QV_BENCH_CHECK(OnAWorker<bool>([text, d] { return HoldsScriptStatement(text, d); }), "no statement found");
    QV_BENCH_CHECK(scripts.Start(&sql, text, d, {}), "the script did not start");
    WaitFor([&] { return done; }, "end of the script");
    TRun run{t.nsecsElapsed() / 1e6, watch.LongestMs(), (qvbench::StatusKb("VmHWM:") - before) / 1024.0};
    QV_BENCH_CHECK(summary.Ok == 1 && summary.Errors == 0, "the script failed: %s", qPrintable(summary.Text));
    return run;
}

void Measure(const TEngine &e, TSQLDialect d, const QString &text, const QString &file, int rounds, double limit)
{
    TDBConnection conn;
    conn.Params = e.Params;
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "%s: %s", e.Name, qPrintable(error));
    TSQLSession sql(&conn);
    std::vector<double> statementRatios, scriptRatios;
    double window = 0, memory = 0;
    // Client runs and the program's runs in turn, a client run on either side of each of the program's.
    double before = RunClient(e, file);
    for (int round = 0; round <= rounds; ++round) {
        const TRun st = RunStatement(conn, sql, d, text);
        const double between = RunClient(e, file);
        const TRun sc = RunScriptRun(sql, d, text);
        const double after = RunClient(e, file);
        std::printf("  %s round %d: client %.0f ms, statement run %.0f ms (window thread worked %.0f ms at most at a stretch, %.0f MB), "
                    "client %.0f ms, script run %.0f ms (%.0f ms, %.0f MB), client %.0f ms\n",
                    e.Name, round, before, st.Ms, st.WindowMs, st.PeakMb, between, sc.Ms, sc.WindowMs, sc.PeakMb, after);
        std::fflush(stdout);
        const double around = (before + between) / 2, next = (between + after) / 2;
        before = after;
        // The first round warms the server's and the tools' caches.
        if (round == 0)
            continue;
        statementRatios.push_back(st.Ms / around);
        scriptRatios.push_back(sc.Ms / next);
        window = std::max({window, st.WindowMs, sc.WindowMs});
        memory = std::max({memory, st.PeakMb, sc.PeakMb});
    }
    qvbench::PrintLoad();
    const QByteArray a = QByteArray(e.Name) + " statement run / client", b = QByteArray(e.Name) + " script run / client";
    qvbench::Target(a.constData(), qvbench::Median(statementRatios), qvbench::AtMost, limit, "x", qvbench::Ratio);
    qvbench::Target(b.constData(), qvbench::Median(scriptRatios), qvbench::AtMost, limit, "x", qvbench::Ratio);
    const QByteArray c = QByteArray(e.Name) + " window thread work at a stretch";
    qvbench::Target(c.constData(), window, qvbench::AtMost, 50, "ms");
    // Within a small multiple of the statement's own size (its text is two bytes a character).
    const double size = text.size() * 2 / 1048576.0;
    const QByteArray m = QByteArray(e.Name) + " memory of a run / the statement's size";
    // SQLite compiles the statement inside this process: its program for a long IN list
    // takes tens of times the text (its own shell peaks at over a hundred times the
    // file's size), which is the engine's memory, not the run's; it is shown, not held.
    if (d == sdSQLite)
        std::printf("%s: %.1f x (the engine's own compile memory included)\n", m.constData(), memory / size);
    else
        qvbench::Target(m.constData(), memory / size, qvbench::AtMost, 5, "x");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(1200);
    // The clients and this process share one processor (children inherit it);
    // the server's work, the bulk of either side, runs where it may.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof(one), &one);
    const QStringList args = app.arguments();
    const qint64 mb = args.size() > 1 ? args[1].toLongLong() : qvbench::Size(10, 2);
    const QString only = args.value(2);
    const QString text = Statement(mb * 1024 * 1024);
    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    const QString file = dir.filePath(QStringLiteral("long.sql"));
    {
        QFile f(file);
        const QByteArray bytes = text.toUtf8();
        QV_BENCH_CHECK(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), "cannot write %s", qPrintable(file));
    }
    std::printf("one statement of %lld MB on one line\n", mb);
    qvbench::PrintLoad();
    const int rounds = 3;
    bool any = false;
    if ((only.isEmpty() || only == QLatin1String("pg")) && !qvbench::PgParams().isEmpty()) {
        any = true;
        Measure({"PostgreSQL", qvbench::PgParams(), QStringLiteral("psql"), qvbench::PsqlArgs(), qvbench::PgEnv(), true}, sdPostgreSQL, text,
                file, rounds, 1.0);
    }
    if ((only.isEmpty() || only == QLatin1String("mariadb")) && !qEnvironmentVariableIsEmpty("QV_TEST_MYSQL_HOST")) {
        any = true;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), qEnvironmentVariable("QV_TEST_MYSQL_PASSWORD"));
        const QStringList params = {QStringLiteral("DriverID=MySQL"), QStringLiteral("Server=") + qEnvironmentVariable("QV_TEST_MYSQL_HOST"),
                                    QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_MYSQL_PORT"),
                                    QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_MYSQL_DB"),
                                    QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_MYSQL_USER"),
                                    QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_MYSQL_PASSWORD")};
        const QStringList clientArgs = {QStringLiteral("--protocol=TCP"), QStringLiteral("-h"), qEnvironmentVariable("QV_TEST_MYSQL_HOST"),
                                        QStringLiteral("-P"), qEnvironmentVariable("QV_TEST_MYSQL_PORT"), QStringLiteral("-u"),
                                        qEnvironmentVariable("QV_TEST_MYSQL_USER"), qEnvironmentVariable("QV_TEST_MYSQL_DB")};
        // The server's own work is most of the time.
        Measure({"MariaDB", params, QStringLiteral("mariadb"), clientArgs, env, false}, sdMySQL, text, file, rounds, 1.1);
    }
    if (only.isEmpty() || only == QLatin1String("sqlite")) {
        any = true;
        const QString db = dir.filePath(QStringLiteral("long.db"));
        Measure({"SQLite", {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + db}, QStringLiteral("sqlite3"), {db},
                 QProcessEnvironment::systemEnvironment(), false},
                sdSQLite, text, file, rounds, 1.5);
    }
    if (!any)
        qvbench::Skip("no server settings (QV_TEST_PG_* or QV_TEST_MYSQL_*)");
    return qvbench::Finish();
}
