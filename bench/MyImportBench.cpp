// Import of a CSV file into a MariaDB table (int, text, decimal, datetime,
// timestamp, boolean, text with NULLs), against LOAD DATA LOCAL INFILE of the
// same file through the mariadb client into a table of the same columns in
// the same run; every run compares the two tables row by row through their key.
// Needs QV_TEST_MYSQL_HOST/PORT/USER/PASSWORD/DB (source build/servers.env).
#include "ImportBenchData.h"

#include "platform/Connection.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <unistd.h>

using namespace qv;

namespace {

const char *const Columns = "(id INT PRIMARY KEY, name VARCHAR(60), amount DECIMAL(12,2), created DATETIME(6), seen TIMESTAMP(6) NULL, active BOOLEAN, "
                            "note TEXT) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";

// The processor time the server spent so far, in ms (0 where its process
// cannot be read): where the program's time goes beside the server's work.
double ServerCpuMs(const QString &pidFile)
{
    QFile pid(pidFile);
    if (!pid.open(QIODevice::ReadOnly))
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.readAll().trimmed())));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // utime and stime are the 14th and 15th fields; the name before them may hold blanks.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return f.size() > 13 ? (f[11].toDouble() + f[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK)) : 0;
}

} // namespace

// Arguments: [rows] [runs].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 3600);
    qvbench::PrintLoad();
    if (qvbench::MyParams().isEmpty())
        qvbench::Skip("QV_TEST_MYSQL_* not set (source build/servers.env)");
    const qvbench::TImportBenchFile file(argc, argv, "int, text, decimal, datetime, timestamp, boolean, text");
    const qint64 rows = file.Rows;
    const int runs = file.Runs;
    const QString &csv = file.Csv;

    TDBConnection conn;
    conn.Params = qvbench::MyParams();
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "cannot connect: %s", qPrintable(error));
    QSqlQuery q(conn.Database());
    auto fresh = [&](const char *table) {
        qvbench::Exec(q, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        qvbench::Exec(q, QStringLiteral("CREATE TABLE %1 %2").arg(QLatin1String(table), QLatin1String(Columns)));
    };
    const TImportPlan plan = qvbench::ImportBenchPlan(csv, QStringLiteral("qv_bench_import"), sdMySQL);
    // The file's CSV as the import reads it: quotes doubled inside quoted fields, no backslash escapes, an empty field NULL.
    QStringList load = qvbench::MariadbArgs();
    load << QStringLiteral("--local-infile=1") << QStringLiteral("-e")
         << QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE qv_bench_import_peer CHARACTER SET utf8mb4 FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"' "
                           "ESCAPED BY '' LINES TERMINATED BY '\\n' IGNORE 1 LINES (id, name, amount, created, seen, active, @note) "
                           "SET note = NULLIF(@note, '')")
                .arg(csv);

    const QString pidFile = q.exec(QStringLiteral("SELECT @@pid_file")) && q.next() ? q.value(0).toString() : QString();
    std::vector<double> ratios, speeds;
    for (int run = 1; run <= runs; ++run) {
        fresh("qv_bench_import_peer");
        fresh("qv_bench_import");
        // The side that goes first alternates: the server writes out the first one's pages while the second runs.
        double cli = 0, peerServer = 0;
        const auto peer = [&] {
            const double before = ServerCpuMs(pidFile);
            cli = qvbench::RunTool(QStringLiteral("mariadb"), load, QString(), qvbench::MyEnv());
            peerServer = ServerCpuMs(pidFile) - before;
        };
        if (run % 2)
            peer();
        const double server = ServerCpuMs(pidFile);
        TLocalLoadProgress progress;
        QElapsedTimer t;
        t.start();
        const double cpu = qvbench::CpuMs();
        const TImportResult r = RunImport(conn.Params, plan, &progress);
        const double ms = t.nsecsElapsed() / 1e6;
        const double cpuMs = qvbench::CpuMs() - cpu;
        const double serverMs = ServerCpuMs(pidFile) - server;
        if (run % 2 == 0)
            peer();
        QV_BENCH_CHECK(r.Ok, "import failed: %s", qPrintable(r.Error));
        QV_BENCH_CHECK(r.Imported == rows && r.Skipped == 0, "imported %lld, skipped %lld of %lld rows", r.Imported, r.Skipped, rows);
        QV_BENCH_CHECK(qvbench::Count(q, QStringLiteral("SELECT COUNT(*) FROM qv_bench_import_peer")) == rows, "LOAD DATA did not store %lld rows", rows);
        // Row by row through the key: no temporary table, byte-exact texts, NULL equal to NULL only.
        const qint64 same = qvbench::Count(q, QStringLiteral("SELECT COUNT(*) FROM qv_bench_import a JOIN qv_bench_import_peer b ON a.id = b.id WHERE "
                                                    "BINARY a.name <=> BINARY b.name AND a.amount <=> b.amount AND a.created <=> b.created AND "
                                                    "a.seen <=> b.seen AND a.active <=> b.active AND BINARY a.note <=> BINARY b.note"));
        const qint64 differ = rows - same;
        QV_BENCH_CHECK(differ == 0, "%lld rows differ between the program's table and LOAD DATA's", differ);
        std::printf("run %d: program %8.1f ms (CPU %8.1f ms, server %8.1f ms, %.0f rows/s) | LOAD DATA LOCAL %8.1f ms (server %8.1f ms, %.0f rows/s) | "
                    "speed ratio %.3f\n",
                    run, ms, cpuMs, serverMs, rows * 1000.0 / ms, cli, peerServer, rows * 1000.0 / cli, cli / ms);
        ratios.push_back(cli / ms);
        speeds.push_back(rows * 1000.0 / ms);
    }
    qvbench::Target("MariaDB CSV import rows/s (median)", qvbench::Median(speeds), qvbench::AtLeast, 50000, "rows/s");
    qvbench::Target("MariaDB CSV import speed / LOAD DATA LOCAL INFILE (median)", qvbench::Median(ratios), qvbench::AtLeast, 1.0, "x",
                    qvbench::Ratio);
    qvbench::Exec(q, QStringLiteral("DROP TABLE qv_bench_import"));
    qvbench::Exec(q, QStringLiteral("DROP TABLE qv_bench_import_peer"));
    return qvbench::Finish();
}
