// CSV export of a PostgreSQL table holding a timestamp column, against psql's
// \copy of the same statement in the same run: wall time, the program's CPU
// time and its memory peak for 1k rows, for the full size and for four times it.
// Needs QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB (source build/servers.env).
#include "CsvExportRun.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace qv;

namespace {

// Builds a table afresh under the given name, which goes into the SQL unquoted, so it must be a
// plain identifier. The closing VACUUM cannot run inside a transaction block, so the caller must
// not have one open on this connection.
void MakeTable(QSqlQuery &q, const QString &name, qint64 rows)
{
    qvbench::Exec(q, QStringLiteral("DROP TABLE IF EXISTS ") + name);
    // UNLOGGED keeps the fill out of the write-ahead log. Row 10 gets amount 2.50, created
    // 2020-01-01 00:02:50.010 and a NULL note; row 11 gets the note text note, "11", whose comma
    // and quotes force both exporters to quote the field and double the quotes.
    qvbench::Exec(q, QStringLiteral("CREATE UNLOGGED TABLE %1 AS SELECT g::bigint AS id, 'name ' || g AS name, (g * 0.25)::numeric(14,2) AS amount, "
                           "TIMESTAMP '2020-01-01' + g * INTERVAL '17 seconds' + (g % 1000) * INTERVAL '1 millisecond' AS created, "
                           "CASE WHEN g % 10 = 0 THEN NULL ELSE 'note, \"' || g || '\"' END AS note FROM generate_series(1, %2) AS g")
                .arg(name)
                .arg(rows));
    // Hint bits and statistics set now: the first export would pay for them otherwise.
    qvbench::Exec(q, QStringLiteral("VACUUM ANALYZE ") + name);
}

} // namespace

// Arguments: [rows] [runs].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 3600);
    qvbench::PrintLoad();
    if (qvbench::PgParams().isEmpty())
        qvbench::Skip("QV_TEST_PG_* not set (source build/servers.env)");
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : qvbench::Size(1000000, 200000);
    // At least one run, so that the medians have a value even for an argument of 0 or one that is
    // no number.
    const int runs = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 7;
    TDBConnection conn;
    conn.Params = qvbench::PgParams();
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "cannot connect: %s", qPrintable(error));
    QSqlQuery q(conn.Database());
    QElapsedTimer tg;
    tg.start();
    MakeTable(q, QStringLiteral("qv_bench_export"), rows);
    // The baseline for the memory comparison: its peak holds the fixed costs of an export with
    // hardly any rows.
    MakeTable(q, QStringLiteral("qv_bench_export_small"), 1000);
    std::printf("table: %lld rows (id, name, amount, created timestamp, note) in %lld ms\n", rows, tg.elapsed());

    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    const QString ours = dir.filePath(QStringLiteral("ours.csv")), theirs = dir.filePath(QStringLiteral("psql.csv"));
    QStringList copy = qvbench::PsqlArgs();
    // psql carries out \copy itself and writes the file on this side of the connection, not on the
    // server. That is why RunTool gets an empty output name below and the line count reads this
    // path.
    copy << QStringLiteral("-c") << QStringLiteral("\\copy (SELECT * FROM qv_bench_export) TO '%1' WITH (FORMAT csv, HEADER)").arg(theirs);
    std::vector<double> ratios, mine, psql, cpu;
    long peakBig = 0;
    for (int run = 1; run <= runs; ++run) {
        // The side that goes first alternates.
        double cli = run % 2 ? qvbench::RunTool(QStringLiteral("psql"), copy, QString(), qvbench::PgEnv()) : 0;
        const qvbench::TExportRun r = qvbench::RunCsvExport(conn.Database(), QStringLiteral("SELECT * FROM qv_bench_export"), rows, ours);
        // The even runs let the program go first, so neither side regularly gains from pages the
        // other has just brought into the cache.
        if (run % 2 == 0)
            cli = qvbench::RunTool(QStringLiteral("psql"), copy, QString(), qvbench::PgEnv());
        // Holds for both orders, since psql has run by now either way. Lines equal rows because no
        // value contains a line break, quoted or not.
        QV_BENCH_CHECK(qvbench::FileLines(theirs) == rows + 1, "psql wrote no header and %lld lines", rows);
        std::printf("run %d: program %8.1f ms (CPU %8.1f ms, peak +%ld kB, %lld bytes) | psql \\copy %8.1f ms (%lld bytes) | ratio %.3f\n",
                    run, r.Ms, r.CpuMs, r.PeakDeltaKb, qlonglong(QFileInfo(ours).size()), cli, qlonglong(QFileInfo(theirs).size()),
                    r.Ms / cli);
        ratios.push_back(r.Ms / cli);
        mine.push_back(r.Ms);
        psql.push_back(cli);
        cpu.push_back(r.CpuMs);
        // The worst run counts for memory, whereas times go by the median.
        peakBig = std::max(peakBig, r.PeakDeltaKb);
    }
    // Four times the rows (4M at full size), three pairs: the ratio holds and the memory stays where it was.
    MakeTable(q, QStringLiteral("qv_bench_export_big"), rows * 4);
    QStringList copyBig = qvbench::PsqlArgs();
    // Writes over the file of the first series, which has been counted and measured by now.
    copyBig << QStringLiteral("-c") << QStringLiteral("\\copy (SELECT * FROM qv_bench_export_big) TO '%1' WITH (FORMAT csv, HEADER)").arg(theirs);
    std::vector<double> bigRatios;
    long peakHuge = 0;
    // An odd number of pairs, so the median is one of the measured ratios; psql goes first in runs
    // 1 and 3.
    for (int run = 1; run <= 3; ++run) {
        double cli = run % 2 ? qvbench::RunTool(QStringLiteral("psql"), copyBig, QString(), qvbench::PgEnv()) : 0;
        const qvbench::TExportRun r = qvbench::RunCsvExport(conn.Database(), QStringLiteral("SELECT * FROM qv_bench_export_big"), rows * 4, ours);
        if (run % 2 == 0)
            cli = qvbench::RunTool(QStringLiteral("psql"), copyBig, QString(), qvbench::PgEnv());
        QV_BENCH_CHECK(qvbench::FileLines(theirs) == rows * 4 + 1, "psql wrote no header and %lld lines", rows * 4);
        std::printf("%lld rows, run %d: program %8.1f ms (CPU %8.1f ms, peak +%ld kB) | psql \\copy %8.1f ms | ratio %.3f\n", rows * 4, run, r.Ms,
                    r.CpuMs, r.PeakDeltaKb, cli, r.Ms / cli);
        bigRatios.push_back(r.Ms / cli);
        peakHuge = std::max(peakHuge, r.PeakDeltaKb);
    }
    // The largest table goes as soon as its last export is done; the other two are needed or kept
    // until the end.
    qvbench::Exec(q, QStringLiteral("DROP TABLE qv_bench_export_big"));
    // Runs once and only for its memory peak, which both memory targets below subtract.
    const qvbench::TExportRun small = qvbench::RunCsvExport(conn.Database(), QStringLiteral("SELECT * FROM qv_bench_export_small"), 1000, ours);
    std::printf("median: program %.1f ms (CPU %.1f ms, %.0f rows/s), psql \\copy %.1f ms\n", qvbench::Median(mine), qvbench::Median(cpu),
                rows * 1000.0 / qvbench::Median(mine), qvbench::Median(psql));
    std::printf("memory peak above idle: %ld kB for 1000 rows, %ld kB for %lld rows\n", small.PeakDeltaKb, peakBig, rows);
    qvbench::Target("PG CSV export / psql \\copy (median ratio)", qvbench::Median(ratios), qvbench::AtMost, 1.0, "x", qvbench::Ratio);
    // The difference is in kB and the limit in MB: peaks of 7168 kB and 2048 kB count as 5 MB.
    qvbench::Target("PG CSV export memory, full size over 1k rows", (peakBig - small.PeakDeltaKb) / 1024.0, qvbench::AtMost, 20, "MB");
    std::printf("memory peak above idle: %ld kB for %lld rows\n", peakHuge, rows * 4);
    qvbench::Target("PG CSV export of 4x the rows / psql \\copy (median ratio)", qvbench::Median(bigRatios), qvbench::AtMost, 1.0, "x",
                    qvbench::Ratio);
    // The limit is the same as for the full size although the rows are four times as many. Memory
    // that grew with the rows would roughly quadruple the difference and show here first.
    qvbench::Target("PG CSV export memory, 4x the rows over 1k rows", (peakHuge - small.PeakDeltaKb) / 1024.0, qvbench::AtMost, 20, "MB");
    qvbench::Exec(q, QStringLiteral("DROP TABLE qv_bench_export"));
    qvbench::Exec(q, QStringLiteral("DROP TABLE qv_bench_export_small"));
    return qvbench::Finish();
}
