// CSV, JSON and spreadsheet (an HTML table) exports of a big SQLite table, side
// by side with the sqlite3 command line (-csv, -json, -html) on the same file in
// the same run: wall time of both, the program's peak memory above its idle
// size (VmHWM after resetting it), the command line's peak resident size (from
// /usr/bin/time), and the ratios. The JSON and HTML files of both are read back
// and must hold the same rows.
#include "BenchSupport.h"

#include "editor/export/ExportRunner.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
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

// sqlite3 MODE -header FILE "SELECT ..." > out, timed. Its peak memory comes from
// /usr/bin/time: a child spawned from this process would inherit this
// process's peak in its own accounting.
TCliRun RunCli(const QString &cli, const char *mode, const QString &db, const QString &sql, const QString &out, const QString &timeOut)
{
    TCliRun r;
    const QString timeExe = QStringLiteral("/usr/bin/time");
    const bool timed = QFileInfo(timeExe).isExecutable();
    QList<QByteArray> args;
    if (timed)
        args << timeExe.toLocal8Bit() << "-f" << "%M" << "-o" << timeOut.toLocal8Bit();
    args << cli.toLocal8Bit() << mode << "-header" << db.toLocal8Bit() << sql.toUtf8();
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

// The rows of a JSON file: an array of objects.
QJsonArray JsonRows(const QString &path)
{
    QFile f(path);
    QV_BENCH_CHECK(f.open(QIODevice::ReadOnly), "cannot read %s", qPrintable(path));
    QByteArray data = f.readAll();
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    QV_BENCH_CHECK(doc.isArray(), "%s is no JSON array: %s", qPrintable(path), qPrintable(error.errorString()));
    return doc.array();
}

// The contents of a file's table cells (<td ...>...</td>, either case), in order.
std::vector<QByteArray> TableCells(const QString &path)
{
    QFile f(path);
    QV_BENCH_CHECK(f.open(QIODevice::ReadOnly), "cannot read %s", qPrintable(path));
    const QByteArray data = f.readAll();
    std::vector<QByteArray> cells;
    for (qsizetype at = 0;;) {
        qsizetype open = data.indexOf('<', at);
        while (open >= 0 && !(open + 2 < data.size() && (data[open + 1] | 0x20) == 't' && (data[open + 2] | 0x20) == 'd'))
            open = data.indexOf('<', open + 1);
        if (open < 0)
            return cells;
        const qsizetype start = data.indexOf('>', open) + 1;
        const qsizetype end = data.indexOf("</", start);
        QV_BENCH_CHECK(start > 0 && end >= start, "%s holds an unclosed cell", qPrintable(path));
        cells.push_back(data.mid(start, end - start));
        at = end;
    }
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
    struct TFormat {
        const char *Name, *Mode, *Ext;
        TExportFormat Format;
        double Target;
    };
    // The spreadsheet's table writes each cell's alignment and shades every other row:
    // its file is 1.7 times the shell's plain table.
    const TFormat formats[] = {{"CSV", "-csv", "csv", efCSV, 1.0}, {"JSON", "-json", "json", efJSON, 1.2},
                               {"HTML", "-html", "html", efSpreadsheet, 2.0}};
    for (const TFormat &fmt : formats) {
        const QString ours = dir.filePath(QStringLiteral("ours.") + QLatin1String(fmt.Ext));
        const QString theirs = dir.filePath(QStringLiteral("cli.") + QLatin1String(fmt.Ext));
        qint64 bestOurs = -1, bestCli = -1;
        long worstDeltaKb = -1, cliRssKb = 0, idleKb = 0;
        for (int run = 1; run <= runs; ++run) {
            const TCliRun c = RunCli(cli, fmt.Mode, db, sql, theirs, dir.filePath(QStringLiteral("time.txt")));
            if (!c.Ok) {
                qvbench::Fail("sqlite3 %s failed", fmt.Mode);
            }
            idleKb = qvbench::StatusKb("VmRSS:");
            const bool reset = qvbench::ResetPeak();
            QElapsedTimer t;
            t.start();
            const TExportOutcome out = ExportStatement(conn.Database(), sql, fmt.Format, TExportOptions(), ours, nullptr, nullptr);
            const qint64 ms = t.elapsed();
            const long peakKb = qvbench::StatusKb("VmHWM:");
            if (!out.Ok || out.Rows != rows) {
                qvbench::Fail("%s export failed: %s (%lld rows)", fmt.Name, qPrintable(out.Error), out.Rows);
            }
            const long deltaKb = reset ? peakKb - idleKb : -1;
            std::printf("%s run %d: program %lld ms, %lld bytes, idle %ld kB, peak %ld kB (+%ld kB)%s | sqlite3 %s %lld ms, %lld bytes, "
                        "peak %ld kB\n",
                        fmt.Name, run, ms, QFileInfo(ours).size(), idleKb, peakKb, deltaKb, reset ? "" : " (peak not resettable)", fmt.Mode,
                        c.Ms, QFileInfo(theirs).size(), c.MaxRssKb);
            bestOurs = bestOurs < 0 ? ms : std::min(bestOurs, ms);
            bestCli = bestCli < 0 ? c.Ms : std::min(bestCli, c.Ms);
            worstDeltaKb = std::max(worstDeltaKb, deltaKb);
            cliRssKb = std::max(cliRssKb, c.MaxRssKb);
        }
        if (fmt.Format == efJSON)
            QV_BENCH_CHECK(JsonRows(ours) == JsonRows(theirs), "the JSON files of the program and of sqlite3 hold other rows");
        if (fmt.Format == efSpreadsheet) {
            // The shell writes a whole real as 1.0: the amounts are compared as numbers.
            const std::vector<QByteArray> a = TableCells(ours), b = TableCells(theirs);
            QV_BENCH_CHECK(a.size() == size_t(rows) * 4 && b.size() == a.size(), "the HTML tables hold %zu and %zu cells", a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                QV_BENCH_CHECK(i % 4 == 2 ? a[i].toDouble() == b[i].toDouble() : a[i] == b[i], "HTML cell %zu: %s where sqlite3 wrote %s", i,
                               a[i].constData(), b[i].constData());
        }
        malloc_trim(0); // the files read back: the next format's idle size is the program's own
        const double ratio = double(bestOurs) / double(qMax<qint64>(1, bestCli));
        std::printf("%s best of %d: program %lld ms, sqlite3 %s %lld ms, time ratio %.2f (target <= %.2f)\n", fmt.Name, runs, bestOurs,
                    fmt.Mode, bestCli, ratio, fmt.Target);
        std::printf("%s memory: program +%.1f MB above idle %.1f MB (target < 20 MB), sqlite3 peak %.1f MB\n", fmt.Name,
                    worstDeltaKb / 1024.0, idleKb / 1024.0, cliRssKb / 1024.0);
        qvbench::Target((std::string("SQLite ") + fmt.Name + " export: program / sqlite3 " + fmt.Mode).c_str(), ratio, qvbench::AtMost,
                        fmt.Target, "x", qvbench::Ratio);
        if (worstDeltaKb >= 0)
            qvbench::Target((std::string("SQLite ") + fmt.Name + " export: memory above idle").c_str(), worstDeltaKb / 1024.0,
                            qvbench::AtMost, 20, "MB");
    }
    return qvbench::Finish();
}
