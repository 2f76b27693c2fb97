// Import of a CSV file into a PostgreSQL table (int, text, numeric, timestamp,
// timestamptz, boolean, text with NULLs), against psql's \copy of the same
// file into a table of the same columns in the same run; every run compares
// the two tables row by row.
// Needs QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB (source build/servers.env).
#include "ImportBenchData.h"

#include "platform/Connection.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

using namespace qv;

// Arguments: [rows] [runs].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 3600);
    qvbench::PrintLoad();
    if (qvbench::PgParams().isEmpty())
        qvbench::Skip("QV_TEST_PG_* not set (source build/servers.env)");
    const qvbench::TImportBenchFile file(argc, argv, "int, text, numeric, timestamp, timestamptz, boolean, text");
    const qint64 rows = file.Rows;
    const int runs = file.Runs;
    // A reference into file, which must therefore live as long as the path is used, here to the
    // end of main.
    const QString &csv = file.Csv;

    TDBConnection conn;
    conn.Params = qvbench::PgParams();
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "cannot connect: %s", qPrintable(error));
    QSqlQuery q(conn.Database());
    // Each run loads into empty tables; rows of the run before would spoil the counts. Both tables
    // get the same column list, which the comparison below needs because it matches columns by
    // position.
    auto fresh = [&](const char *table) {
        qvbench::Exec(q, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        qvbench::Exec(q, QStringLiteral("CREATE TABLE %1 %2").arg(QLatin1String(table), QLatin1String(qvbench::StandardImportColumns)));
    };
    const TImportPlan plan = qvbench::ImportBenchPlan(csv, QStringLiteral("qv_bench_import"), sdPostgreSQL);
    QStringList copy = qvbench::PsqlArgs();
    // HEADER skips the first line, and in csv format an unquoted empty field is read as NULL. psql
    // reads the file itself, so the path is one on this machine.
    copy << QStringLiteral("-c") << QStringLiteral("\\copy qv_bench_import_peer FROM '%1' WITH (FORMAT csv, HEADER)").arg(csv);

    std::vector<double> ratios, speeds;
    for (int run = 1; run <= runs; ++run) {
        fresh("qv_bench_import_peer");
        fresh("qv_bench_import");
        // The side that goes first alternates.
        double cli = run % 2 ? qvbench::RunTool(QStringLiteral("psql"), copy, QString(), qvbench::PgEnv()) : 0;
        // New for every run, so no run starts with the state of the one before.
        TLocalLoadProgress progress;
        QElapsedTimer t;
        t.start();
        const double cpu = qvbench::CpuMs();
        const TImportResult r = RunImport(conn.Params, plan, &progress);
        const double ms = t.nsecsElapsed() / 1e6;
        const double cpuMs = qvbench::CpuMs() - cpu;
        if (run % 2 == 0)
            cli = qvbench::RunTool(QStringLiteral("psql"), copy, QString(), qvbench::PgEnv());
        QV_BENCH_CHECK(r.Ok, "import failed: %s", qPrintable(r.Error));
        // Success alone is not enough: an import that skipped rows would have done less work than
        // psql and its time would not compare.
        QV_BENCH_CHECK(r.Imported == rows && r.Skipped == 0, "imported %lld, skipped %lld of %lld rows", r.Imported, r.Skipped, rows);
        QV_BENCH_CHECK(qvbench::Count(q, QStringLiteral("SELECT count(*) FROM qv_bench_import_peer")) == rows, "psql did not store %lld rows", rows);
        // EXCEPT ALL takes NULLs as equal and respects duplicates, but finds only what the left
        // side has in excess, hence both directions. A row with one deviating value counts twice,
        // once from each side; only 0 means equal tables.
        const qint64 differ = qvbench::Count(q, QStringLiteral("SELECT (SELECT count(*) FROM (TABLE qv_bench_import EXCEPT ALL TABLE qv_bench_import_peer) a) + "
                                                      "(SELECT count(*) FROM (TABLE qv_bench_import_peer EXCEPT ALL TABLE qv_bench_import) b)"));
        QV_BENCH_CHECK(differ == 0, "%lld rows differ between the program's table and psql's", differ);
        std::printf("run %d: program %8.1f ms (CPU %8.1f ms, %.0f rows/s) | psql \\copy %8.1f ms (%.0f rows/s) | speed ratio %.3f\n", run, ms,
                    cpuMs, rows * 1000.0 / ms, cli, rows * 1000.0 / cli, cli / ms);
        // Peer time over program time, the reverse of the export benchmarks: 1000 ms against 800
        // ms gives 1.25, and higher is better. The target is therefore a lower bound.
        ratios.push_back(cli / ms);
        speeds.push_back(rows * 1000.0 / ms);
    }
    qvbench::Target("PG CSV import rows/s (median)", qvbench::Median(speeds), qvbench::AtLeast, 100000, "rows/s");
    qvbench::Target("PG CSV import speed / psql \\copy (median)", qvbench::Median(ratios), qvbench::AtLeast, 1.0, "x", qvbench::Ratio);
    // The tables of the last run stay until here; those of a run that ended early are removed by
    // the IF EXISTS in fresh.
    qvbench::Exec(q, QStringLiteral("DROP TABLE qv_bench_import"));
    qvbench::Exec(q, QStringLiteral("DROP TABLE qv_bench_import_peer"));
    return qvbench::Finish();
}
