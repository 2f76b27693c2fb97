// CSV, JSON and spreadsheet (an HTML table) exports of a big SQLite table, side
// by side with the sqlite3 command line (-csv, -json, -html) on the same file in
// the same run, pairs alternating: wall time of both, the program's peak memory
// above its idle size (VmHWM after resetting it), the command line's peak resident
// size (from /usr/bin/time), and the median of the pairs' ratios. The CSV export
// runs again on four times the rows, where its memory must not grow. The files of
// both are read back and must hold the same rows.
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

// The cells of one CSV line, quotes taken off (the files hold no line break in a cell).
std::vector<QByteArray> CsvCells(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    std::vector<QByteArray> cells(1);
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            cells.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// Both CSV files hold the header and the same rows; the shell writes a whole real
// as 1.0, so the amounts (the third cell) are compared as numbers.
void CheckSameCsvRows(const QString &ours, const QString &theirs, qint64 rows)
{
    QFile a(ours), b(theirs);
    QV_BENCH_CHECK(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), "cannot read the CSV files");
    qint64 lines = 0;
    for (;; ++lines) {
        QByteArray la = a.readLine();
        const QByteArray lb = b.readLine();
        if (lines == 0 && la.startsWith("\xEF\xBB\xBF"))
            la.remove(0, 3); // the program's file starts with a byte order mark
        if (la.isEmpty() || lb.isEmpty()) {
            QV_BENCH_CHECK(la.isEmpty() && lb.isEmpty(), "one CSV file ends at line %lld", lines + 1);
            break;
        }
        const std::vector<QByteArray> x = CsvCells(la), y = CsvCells(lb);
        QV_BENCH_CHECK(x.size() == y.size(), "CSV line %lld: %zu cells where sqlite3 wrote %zu", lines + 1, x.size(), y.size());
        for (size_t i = 0; i < x.size(); ++i)
            QV_BENCH_CHECK(lines > 0 && i == 2 ? x[i].toDouble() == y[i].toDouble() : x[i] == y[i], "CSV line %lld: %s where sqlite3 wrote %s",
                           lines + 1, x[i].constData(), y[i].constData());
    }
    QV_BENCH_CHECK(lines == rows + 1, "the CSV files hold %lld lines, not a header and %lld rows", lines, rows);
}

} // namespace

// Arguments: [rows] [pairs]. Prints each run and the medians of both sides.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : qvbench::Size(1000000, 300000);
    const int runs = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 5;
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
    // Pairs of runs, the side that goes first alternating; the ratio is the median of
    // the pairs' ratios, so that each ratio compares two runs on the same seconds of a
    // shared machine.
    struct TMeasured {
        double Ratio = 0, OursMs = 0, CliMs = 0;
        long WorstDeltaKb = -1, CliRssKb = 0, IdleKb = 0;
    };
    const auto measure = [&](const TFormat &fmt, const QString &file, qint64 count, int pairs, const QString &ours, const QString &theirs) {
        TMeasured m;
        std::vector<double> ratios, mine, peer;
        for (int run = 1; run <= pairs; ++run) {
            const auto runCli = [&] {
                const TCliRun c = RunCli(cli, fmt.Mode, file, sql, theirs, dir.filePath(QStringLiteral("time.txt")));
                QV_BENCH_CHECK(c.Ok, "sqlite3 %s failed", fmt.Mode);
                return c;
            };
            TCliRun c;
            if (run % 2)
                c = runCli();
            TDBConnection conn;
            conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + file};
            QString err;
            QV_BENCH_CHECK(conn.Open(&err), "open failed: %s", qPrintable(err));
            malloc_trim(0);
            const long idleKb = qvbench::StatusKb("VmRSS:");
            const bool reset = qvbench::ResetPeak();
            QElapsedTimer t;
            t.start();
            const TExportOutcome out = ExportStatement(conn.Database(), sql, fmt.Format, TExportOptions(), ours, nullptr, nullptr);
            const qint64 ms = t.elapsed();
            const long peakKb = qvbench::StatusKb("VmHWM:");
            QV_BENCH_CHECK(out.Ok && out.Rows == count, "%s export failed: %s (%lld rows)", fmt.Name, qPrintable(out.Error), out.Rows);
            conn.Close();
            if (run % 2 == 0)
                c = runCli();
            const long deltaKb = reset ? peakKb - idleKb : -1;
            std::printf("%s %lld rows, run %d: program %lld ms, %lld bytes, idle %ld kB, peak %ld kB (+%ld kB)%s | sqlite3 %s %lld ms, "
                        "%lld bytes, peak %ld kB\n",
                        fmt.Name, count, run, ms, QFileInfo(ours).size(), idleKb, peakKb, deltaKb, reset ? "" : " (peak not resettable)",
                        fmt.Mode, c.Ms, QFileInfo(theirs).size(), c.MaxRssKb);
            std::fflush(stdout);
            ratios.push_back(double(ms) / double(qMax<qint64>(1, c.Ms)));
            mine.push_back(double(ms));
            peer.push_back(double(c.Ms));
            m.WorstDeltaKb = std::max(m.WorstDeltaKb, deltaKb);
            m.CliRssKb = std::max(m.CliRssKb, c.MaxRssKb);
            m.IdleKb = idleKb;
        }
        if (fmt.Format == efCSV)
            CheckSameCsvRows(ours, theirs, count);
        m.Ratio = qvbench::Median(ratios);
        m.OursMs = qvbench::Median(mine);
        m.CliMs = qvbench::Median(peer);
        return m;
    };
    for (const TFormat &fmt : formats) {
        const QString ours = dir.filePath(QStringLiteral("ours.") + QLatin1String(fmt.Ext));
        const QString theirs = dir.filePath(QStringLiteral("cli.") + QLatin1String(fmt.Ext));
        const TMeasured m = measure(fmt, db, rows, runs, ours, theirs);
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
        std::printf("%s median of %d pairs: program %.0f ms, sqlite3 %s %.0f ms, time ratio %.2f (target <= %.2f)\n", fmt.Name, runs, m.OursMs,
                    fmt.Mode, m.CliMs, m.Ratio, fmt.Target);
        std::printf("%s memory: program +%.1f MB above idle %.1f MB (target < 20 MB), sqlite3 peak %.1f MB\n", fmt.Name,
                    m.WorstDeltaKb / 1024.0, m.IdleKb / 1024.0, m.CliRssKb / 1024.0);
        qvbench::Target((std::string("SQLite ") + fmt.Name + " export: program / sqlite3 " + fmt.Mode).c_str(), m.Ratio, qvbench::AtMost,
                        fmt.Target, "x", qvbench::Ratio);
        if (m.WorstDeltaKb >= 0)
            qvbench::Target((std::string("SQLite ") + fmt.Name + " export: memory above idle").c_str(), m.WorstDeltaKb / 1024.0,
                            qvbench::AtMost, 20, "MB");
        if (fmt.Format != efCSV)
            continue;
        // Four times the rows (4M at full size): the time keeps its ratio and the memory
        // stays where it was, as the rows stream through.
        const QString bigDb = dir.filePath(QStringLiteral("bench4.db"));
        QV_BENCH_CHECK(MakeTable(bigDb, rows * 4), "could not build the table of %lld rows", rows * 4);
        const TMeasured big = measure(fmt, bigDb, rows * 4, 3, ours, theirs);
        QFile::remove(bigDb);
        std::printf("CSV %lld rows, median of 3 pairs: program %.0f ms, sqlite3 -csv %.0f ms, time ratio %.2f; memory +%.1f MB above idle\n",
                    rows * 4, big.OursMs, big.CliMs, big.Ratio, big.WorstDeltaKb / 1024.0);
        qvbench::Target("SQLite CSV export of 4x the rows: program / sqlite3 -csv", big.Ratio, qvbench::AtMost, fmt.Target, "x",
                        qvbench::Ratio);
        if (big.WorstDeltaKb >= 0 && m.WorstDeltaKb >= 0)
            qvbench::Target("SQLite CSV export: memory of 4x the rows over 1x", (big.WorstDeltaKb - m.WorstDeltaKb) / 1024.0, qvbench::AtMost,
                            4, "MB");
    }
    return qvbench::Finish();
}
