// CSV export of a big SQLite table, side by side with the sqlite3 command line
// on the same file in the same run: wall time of both, the program's peak
// memory above its idle size (VmHWM after resetting it), the command line's
// peak resident size (from /usr/bin/time), and the ratios.
#include "BenchSupport.h"

#include "editor/export/ExportRunner.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace qv;

namespace {

bool MakeTable(const QString &file, qint64 rows)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &h) != SQLITE_OK)
        return false;
    sqlite3_exec(h, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                    "CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount REAL, created TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO big VALUES (?, ?, ?, ?)", -1, &st, nullptr);
    for (qint64 i = 1; i <= rows; ++i) {
        const QByteArray name = "name " + QByteArray::number(i);
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, double(i) * 0.25);
        sqlite3_bind_text(st, 4, "2026-01-02 03:04:05", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const bool ok = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

struct TCliRun {
    bool Ok = false;
    qint64 Ms = 0;
    long MaxRssKb = -1; // -1 when /usr/bin/time is missing
};

// sqlite3 -csv -header FILE "SELECT ..." > out, timed. Its peak memory comes from
// /usr/bin/time: a child spawned from this process would inherit this
// process's peak in its own accounting.
TCliRun RunCli(const QString &cli, const QString &db, const QString &sql, const QString &out, const QString &timeOut)
{
    TCliRun r;
    const QString timeExe = QStringLiteral("/usr/bin/time");
    const bool timed = QFileInfo(timeExe).isExecutable();
    QList<QByteArray> args;
    if (timed)
        args << timeExe.toLocal8Bit() << "-f" << "%M" << "-o" << timeOut.toLocal8Bit();
    args << cli.toLocal8Bit() << "-csv" << "-header" << db.toLocal8Bit() << sql.toUtf8();
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const QByteArray outPath = out.toLocal8Bit();
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return r;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return r;
    r.Ms = t.elapsed();
    r.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (timed) {
        QFile f(timeOut);
        if (f.open(QIODevice::ReadOnly))
            r.MaxRssKb = f.readAll().trimmed().split('\n').last().toLong();
    }
    return r;
}

} // namespace

// Arguments: [rows] [runs]. Prints each run and the best times of both sides.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : qvbench::Size(1000000, 300000);
    const int runs = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) {
        qvbench::Fail("sqlite3 command line not found (package sqlite3)");
    }
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bench.db"));
    QElapsedTimer tg;
    tg.start();
    if (!MakeTable(db, rows)) {
        qvbench::Fail("could not build the table");
    }
    std::printf("table: %lld rows in %lld ms, %lld bytes\n", rows, tg.elapsed(), QFileInfo(db).size());

    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + db};
    QString err;
    if (!conn.Open(&err)) {
        qvbench::Fail("open failed: %s", qPrintable(err));
    }
    const QString sql = QStringLiteral("SELECT * FROM big");
    const QString ours = dir.filePath(QStringLiteral("ours.csv")), theirs = dir.filePath(QStringLiteral("cli.csv"));
    qint64 bestOurs = -1, bestCli = -1;
    long worstDeltaKb = -1, cliRssKb = 0, idleKb = 0;
    for (int run = 1; run <= runs; ++run) {
        const TCliRun c = RunCli(cli, db, sql, theirs, dir.filePath(QStringLiteral("time.txt")));
        if (!c.Ok) {
            qvbench::Fail("sqlite3 failed");
        }
        idleKb = qvbench::StatusKb("VmRSS:");
        const bool reset = qvbench::ResetPeak();
        QElapsedTimer t;
        t.start();
        const TExportOutcome out = ExportStatement(conn.Database(), sql, efCSV, TExportOptions(), ours, nullptr, nullptr);
        const qint64 ms = t.elapsed();
        const long peakKb = qvbench::StatusKb("VmHWM:");
        if (!out.Ok || out.Rows != rows) {
            qvbench::Fail("export failed: %s (%lld rows)", qPrintable(out.Error), out.Rows);
        }
        const long deltaKb = reset ? peakKb - idleKb : -1;
        std::printf("run %d: program %lld ms, %lld bytes, idle %ld kB, peak %ld kB (+%ld kB)%s | sqlite3 -csv %lld ms, %lld bytes, "
                    "peak %ld kB\n",
                    run, ms, QFileInfo(ours).size(), idleKb, peakKb, deltaKb, reset ? "" : " (peak not resettable)", c.Ms,
                    QFileInfo(theirs).size(), c.MaxRssKb);
        bestOurs = bestOurs < 0 ? ms : std::min(bestOurs, ms);
        bestCli = bestCli < 0 ? c.Ms : std::min(bestCli, c.Ms);
        worstDeltaKb = std::max(worstDeltaKb, deltaKb);
        cliRssKb = std::max(cliRssKb, c.MaxRssKb);
    }
    std::printf("best of %d: program %lld ms, sqlite3 -csv %lld ms, time ratio %.2f (target <= 1.00)\n", runs, bestOurs, bestCli,
                double(bestOurs) / double(qMax<qint64>(1, bestCli)));
    std::printf("memory: program +%.1f MB above idle %.1f MB (target < 20 MB), sqlite3 peak %.1f MB\n", worstDeltaKb / 1024.0,
                idleKb / 1024.0, cliRssKb / 1024.0);
    qvbench::Target("SQLite CSV export: program / sqlite3 -csv", double(bestOurs) / double(qMax<qint64>(1, bestCli)),
                    qvbench::AtMost, 1.0, "x", qvbench::Ratio);
    if (worstDeltaKb >= 0)
        qvbench::Target("SQLite CSV export: memory above idle", worstDeltaKb / 1024.0, qvbench::AtMost, 20, "MB");
    return qvbench::Finish();
}
