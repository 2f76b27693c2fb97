// Import of a CSV file into a SQLite table (int, text, numeric, timestamp,
// timestamp with zone, boolean, text with NULLs), against the sqlite3 shell's
// .import of the same file into a table of the same columns in the same run;
// every run compares the two tables row by row. Target: at least 0.6 times the
// shell's speed.
#include "ImportBenchData.h"

#include "platform/Connection.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

using namespace qv;

// Arguments: [rows] [runs].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 3600);
    qvbench::PrintLoad();
    const qvbench::TImportBenchFile file(argc, argv, "int, text, numeric, timestamp, timestamptz, boolean, text");
    const qint64 rows = file.Rows;
    const int runs = file.Runs;
    const QString &csv = file.Csv;
    const QString ours = file.Path("ours.db"), peer = file.Path("peer.db");
    const TImportPlan plan = qvbench::ImportBenchPlan(csv, QStringLiteral("t"), sdSQLite);
    std::vector<double> ratios;
    for (int run = 1; run <= runs; ++run) {
        QFile::remove(ours);
        QFile::remove(peer);
        {
            QProcess p;
            p.start(QStringLiteral("sqlite3"), {ours, QStringLiteral("CREATE TABLE t %1").arg(QLatin1String(qvbench::StandardImportColumns))});
            QV_BENCH_CHECK(p.waitForFinished(-1) && p.exitCode() == 0, "sqlite3 cannot make the table");
            p.start(QStringLiteral("sqlite3"), {peer, QStringLiteral("CREATE TABLE t %1").arg(QLatin1String(qvbench::StandardImportColumns))});
            QV_BENCH_CHECK(p.waitForFinished(-1) && p.exitCode() == 0, "sqlite3 cannot make the table");
        }
        const double cli = qvbench::RunTool(QStringLiteral("sqlite3"), {peer, QStringLiteral(".import --csv --skip 1 %1 t").arg(csv)}, QString(), {});
        TLocalLoadProgress progress;
        QElapsedTimer t;
        t.start();
        const TImportResult r = RunImport({QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + ours}, plan, &progress);
        const double ms = t.nsecsElapsed() / 1e6;
        QV_BENCH_CHECK(r.Ok, "import failed: %s", qPrintable(r.Error));
        QV_BENCH_CHECK(r.Imported == rows && r.Skipped == 0, "imported %lld, skipped %lld of %lld rows", r.Imported, r.Skipped, rows);
        {
            // Row by row against the shell's table; the shell stores an empty field as '', the import as NULL.
            TDBConnection check;
            check.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + ours};
            QString error;
            QV_BENCH_CHECK(check.Open(&error), "cannot open %s: %s", qPrintable(ours), qPrintable(error));
            QSqlQuery q(check.Database());
            qvbench::Exec(q, QStringLiteral("ATTACH DATABASE '%1' AS peer").arg(peer));
            QV_BENCH_CHECK(qvbench::Count(q, QStringLiteral("SELECT count(*) FROM peer.t")) == rows, "sqlite3 did not store %lld rows", rows);
            const QString cols = QStringLiteral("id, name, amount, created, seen, active, NULLIF(note, '')");
            const qint64 differ = qvbench::Count(q, QStringLiteral("SELECT (SELECT count(*) FROM (SELECT %1 FROM main.t EXCEPT SELECT %1 FROM peer.t)) + "
                                                          "(SELECT count(*) FROM (SELECT %1 FROM peer.t EXCEPT SELECT %1 FROM main.t))")
                                                .arg(cols));
            QV_BENCH_CHECK(differ == 0, "%lld rows differ between the program's table and sqlite3's", differ);
            q.finish();
            qvbench::Exec(q, QStringLiteral("DETACH DATABASE peer"));
        }
        std::printf("run %d: program %8.1f ms (%.0f rows/s) | sqlite3 .import %8.1f ms | speed ratio %.3f\n", run, ms, rows * 1000.0 / ms, cli, cli / ms);
        ratios.push_back(cli / ms);
    }
    qvbench::Target("SQLite CSV import speed / sqlite3 .import (median)", qvbench::Median(ratios), qvbench::AtLeast, 0.6, "x", qvbench::Ratio);
    return qvbench::Finish();
}
