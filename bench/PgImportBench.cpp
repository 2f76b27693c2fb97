// Import of a CSV file into a PostgreSQL table with a timestamp column, against
// psql's \copy of the same file into the same table in the same run; every run
// checks the rows that arrived.
// Needs QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB (source build/servers.env).
#include "BenchSupport.h"

#include "explorer/localdata/LocalDataImport.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace qv;

namespace {

const char *const Create =
    "CREATE TABLE qv_bench_import (id INTEGER, name VARCHAR(60), amount NUMERIC(12,2), created TIMESTAMP, note TEXT)";

void Exec(QSqlQuery &q, const QString &sql)
{
    QV_BENCH_CHECK(q.exec(sql), "%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

void WriteCsv(const QString &path, qint64 rows)
{
    QFile f(path);
    QV_BENCH_CHECK(f.open(QIODevice::WriteOnly), "cannot write %s", qPrintable(path));
    QByteArray chunk = "id,name,amount,created,note\n";
    for (qint64 i = 1; i <= rows; ++i) {
        const qint64 s = i * 17;
        chunk += QByteArray::number(i) + ",\"item " + QByteArray::number(i % 9973) + ", blue\"," + QByteArray::number(i % 100000) + '.' +
                 QByteArray::number(10 + i % 90) + ",2024-" + QByteArray::number(10 + i % 3) + '-' + QByteArray::number(10 + i % 18) + ' ' +
                 QByteArray::number(10 + s / 3600 % 14) + ':' + QByteArray::number(10 + s / 60 % 50) + ':' + QByteArray::number(10 + s % 50) +
                 ',' + (i % 10 ? "note " + QByteArray::number(i) : QByteArray()) + '\n';
        if (chunk.size() > (1 << 20)) {
            QV_BENCH_CHECK(f.write(chunk) == chunk.size(), "cannot write %s", qPrintable(path));
            chunk.clear();
        }
    }
    QV_BENCH_CHECK(f.write(chunk) == chunk.size() && f.flush(), "cannot write %s", qPrintable(path));
}

// The rows in the table and a digest of their values, to compare both sides' results.
QString Digest(QSqlQuery &q)
{
    Exec(q, QStringLiteral("SELECT count(*), sum(id), sum(amount), count(note), md5(string_agg(created::text, ',' ORDER BY id)) "
                           "FROM qv_bench_import"));
    QV_BENCH_CHECK(q.next(), "no digest");
    return QStringLiteral("%1 rows, ids %2, amounts %3, notes %4, times %5")
        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString());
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
    const int runs = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    const QString csv = dir.filePath(QStringLiteral("import.csv"));
    WriteCsv(csv, rows);
    std::printf("file: %lld rows x 5 columns (a timestamp among them), %lld bytes\n", rows, qlonglong(QFileInfo(csv).size()));

    TDBConnection conn;
    conn.Params = qvbench::PgParams();
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "cannot connect: %s", qPrintable(error));
    QSqlQuery q(conn.Database());
    auto fresh = [&] {
        Exec(q, QStringLiteral("DROP TABLE IF EXISTS qv_bench_import"));
        Exec(q, QString::fromLatin1(Create));
    };
    TImportPlan plan;
    plan.Table = QStringLiteral("qv_bench_import");
    plan.Dialect = sdPostgreSQL;
    plan.Path = csv;
    plan.Mapping = {{0, QStringLiteral("id")}, {1, QStringLiteral("name")}, {2, QStringLiteral("amount")}, {3, QStringLiteral("created")},
                    {4, QStringLiteral("note")}};
    QStringList copy = qvbench::PsqlArgs();
    copy << QStringLiteral("-c") << QStringLiteral("\\copy qv_bench_import FROM '%1' WITH (FORMAT csv, HEADER)").arg(csv);

    std::vector<double> ratios, speeds;
    for (int run = 1; run <= runs; ++run) {
        fresh();
        const double cli = qvbench::RunTool(QStringLiteral("psql"), copy, QString(), qvbench::PgEnv());
        const QString theirs = Digest(q);
        fresh();
        TLocalLoadProgress progress;
        QElapsedTimer t;
        t.start();
        const double cpu = qvbench::CpuMs();
        const TImportResult r = RunImport(conn.Params, plan, &progress);
        const double ms = t.nsecsElapsed() / 1e6;
        const double cpuMs = qvbench::CpuMs() - cpu;
        QV_BENCH_CHECK(r.Ok, "import failed: %s", qPrintable(r.Error));
        QV_BENCH_CHECK(r.Imported == rows && r.Skipped == 0, "imported %lld, skipped %lld of %lld rows", r.Imported, r.Skipped, rows);
        const QString ours = Digest(q);
        QV_BENCH_CHECK(ours == theirs, "the tables differ: program %s, psql %s", qPrintable(ours), qPrintable(theirs));
        std::printf("run %d: program %8.1f ms (CPU %8.1f ms, %.0f rows/s) | psql \\copy %8.1f ms (%.0f rows/s) | speed ratio %.3f\n", run, ms,
                    cpuMs, rows * 1000.0 / ms, cli, rows * 1000.0 / cli, cli / ms);
        ratios.push_back(cli / ms);
        speeds.push_back(rows * 1000.0 / ms);
    }
    qvbench::Target("PG CSV import rows/s (median)", qvbench::Median(speeds), qvbench::AtLeast, 100000, "rows/s");
    qvbench::Target("PG CSV import speed / psql \\copy (median)", qvbench::Median(ratios), qvbench::AtLeast, 0.35, "x", qvbench::Ratio);
    Exec(q, QStringLiteral("DROP TABLE qv_bench_import"));
    return qvbench::Finish();
}
