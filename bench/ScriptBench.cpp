// Script runner benchmark: a script of 50,000 INSERT statements run through the
// editor's script runner (split as it runs, on one connection) and through the
// sqlite3 command line on the same kind of file, inside one transaction and in
// autocommit. The databases live on a memory file system when there is one,
// so autocommit measures the runners rather than the disk's flushes.
// Target inside one transaction: at most sqlite3's time. SQLite's own execution of the
// statements is nearly all of both sides' time, so the runner's own work (one split, each
// statement's bytes straight from the script) has to stay below the command line's line
// reading. Exit 1 when missed or a result is wrong, 2 on timeout; autocommit is reported only.
//   bench_ScriptBench [statements] [folder] [tx|auto]
#include "BenchLimits.h"

#include "editor/exec/SQLExecScript.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qv;

namespace {

QByteArray MakeScript(int statements, bool transaction)
{
    QByteArray s = "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, amount REAL, note TEXT);\n";
    if (transaction)
        s += "BEGIN;\n";
    for (int i = 1; i <= statements; ++i)
        s += "INSERT INTO t (id, name, amount, note) VALUES (" + QByteArray::number(i) + ", 'name " + QByteArray::number(i)
             + "', " + QByteArray::number(i * 0.25) + ", 'it''s line; -- not a comment');\n";
    if (transaction)
        s += "COMMIT;\n";
    return s;
}

bool WriteFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

qint64 CountRows(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, QStringLiteral("SELECT COUNT(*) FROM t")});
    if (!p.waitForFinished(60000))
        return -1;
    return p.readAllStandardOutput().trimmed().toLongLong();
}

// The sqlite3 command line reading the script from its input; -1 on failure.
qint64 RunCommandLine(const QString &db, const QString &script)
{
    QFile::remove(db);
    QProcess p;
    p.setStandardInputFile(script);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), db});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::printf("sqlite3 failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.elapsed();
}

// The program's side: read the file and run it as the editor runs a script
// (split as it goes) on a connection opened as the program opens one; the time
// covers both.
qint64 RunProgram(const QString &db, const QString &script, qint64 *readMs)
{
    QFile::remove(db);
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + db};
    QString err;
    if (!conn.Open(&err)) {
        std::printf("open failed: %s\n", qPrintable(err));
        return -1;
    }
    QElapsedTimer t;
    t.start();
    QFile f(script);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(f.readAll());
    *readMs = t.elapsed();
    const TScriptSummary s = RunScriptText(conn.Database(), text, sdSQLite, {}, {}, {}, nullptr);
    const qint64 ms = t.elapsed();
    if (s.Errors > 0) {
        std::printf("runner: %s\n", qPrintable(s.Text));
        return -1;
    }
    return ms;
}

void PrintLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (f.open(QIODevice::ReadOnly))
        std::printf("load average: %s\n", f.readAll().trimmed().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TTimeLimit limit(600, "the script benchmark");
    qvbench::StayOnThisProcessor(); // both runners run on one thread
    const QStringList args = app.arguments();
    const int statements = args.size() > 1 ? args[1].toInt() : 50000;
    QString folder = args.size() > 2 ? args[2] : QString();
    if (folder.isEmpty() && QDir(QStringLiteral("/dev/shm")).exists())
        folder = QStringLiteral("/dev/shm");
    QTemporaryDir dir(folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/qv-scriptbench-XXXXXX")
                                       : folder + QStringLiteral("/qv-scriptbench-XXXXXX"));
    if (!dir.isValid()) {
        std::printf("no temporary folder\n");
        return 1;
    }
    std::printf("%d INSERT statements, files in %s\n", statements, qPrintable(dir.path()));
    PrintLoad();
    const QString only = args.size() > 3 ? args[3] : QString();
    int failures = 0;
    for (const bool transaction : {true, false}) {
        if (!only.isEmpty() && only != (transaction ? QLatin1String("tx") : QLatin1String("auto")))
            continue;
        const QString script = dir.filePath(transaction ? QStringLiteral("tx.sql") : QStringLiteral("auto.sql"));
        if (!WriteFile(script, MakeScript(statements, transaction))) {
            std::printf("cannot write %s\n", qPrintable(script));
            return 1;
        }
        const QString cliDb = dir.filePath(QStringLiteral("cli.db"));
        const QString ownDb = dir.filePath(QStringLiteral("own.db"));
        // Each side several times, alternating, so that each pair of runs meets
        // the same machine. The ratio is the median of the pairs' ratios: on a
        // shared machine whole seconds run slower, and the best time of each
        // side may come from different seconds. The first touches of the files
        // and of the page cache count for neither.
        qint64 cli = -1, own = -1, read = 0;
        std::vector<double> ratios;
        for (int round = 0; round < (transaction ? 9 : 3); ++round) {
            const qint64 c = RunCommandLine(cliDb, script);
            qint64 rd = 0;
            const qint64 o = RunProgram(ownDb, script, &rd);
            if (c < 0 || o < 0)
                return 1;
            std::printf("  round %d: sqlite3 %lld ms, runner %lld ms\n", round + 1, c, o);
            if (cli < 0 || c < cli)
                cli = c;
            if (own < 0 || o < own) {
                own = o;
                read = rd;
            }
            if (round > 0 || !transaction)
                ratios.push_back(double(o) / double(std::max<qint64>(c, 1)));
        }
        std::sort(ratios.begin(), ratios.end());
        const double ratio = ratios[ratios.size() / 2];
        const qint64 rowsCli = CountRows(cliDb), rowsOwn = CountRows(ownDb);
        std::printf("%s: best sqlite3 %lld ms, runner %lld ms (of which reading %lld ms), median ratio %.2f; rows %lld / %lld\n",
                    transaction ? "one transaction" : "autocommit", cli, own, read, ratio, rowsCli, rowsOwn);
        if (rowsCli != statements || rowsOwn != statements) {
            std::printf("WRONG: %d rows expected on each side\n", statements);
            ++failures;
        }
        PrintLoad();
        // The line scripts/bench reads.
        if (transaction) {
            const bool met = ratio <= 1.0;
            std::printf("TARGET %-8s %-56s %12.3f %-6s (<= 1.0) %s\n", "ratio", "SQLite script in one transaction / sqlite3", ratio, "x",
                        met ? "met" : "MISSED");
            failures += met ? 0 : 1;
        }
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
