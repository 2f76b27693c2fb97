// Local data benchmark: one CSV of 1,000,000 rows x 5 columns loaded into an
// in-memory SQLite database, side by side with the sqlite3 shell's .import of
// the same file into :memory:, and the ratio of the two speeds; the peak
// memory of the load. With QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB set, also
// the import of the same file into a PostgreSQL table, in rows per second.
#include "BenchSupport.h"

#include "explorer/localdata/LocalDataImport.h"
#include "explorer/localdata/LocalDataLoad.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace qv;

namespace {

// Writes one CSV of this many rows into a temporary folder and times its import by up to three
// routes: the program's loader into in-memory SQLite, the sqlite3 shell, and a PostgreSQL table
// when a server is configured. The same constant sizes the file and is the count the loader and
// the PostgreSQL import must report. The program's loader runs first, between two readings of the
// process's peak memory, so the later imports cannot raise that figure.
constexpr int Rows = 1000000;

// Reads the kernel's high-water mark of resident memory, which does not fall when memory is freed.
// From "VmHWM:   123456 kB" the label is cut off, the rest trimmed and split at the space, giving
// 123456. The result is -1 where the file cannot be opened or has no such line.
qint64 PeakRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void WriteCsv(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray chunk;
    chunk += "id,name,price,day,qty\n";
    for (int i = 1; i <= Rows; ++i) {
        // Row 1 is 1,"item 1, blue",1.1,2024-11-11,1. The comma inside the quotes makes a reader
        // that splits at every comma see six fields. Months run from 10 to 12 and days from 10 to
        // 27, so every date is valid and needs no zero padding.
        chunk += QByteArray::number(i) + ",\"item " + QByteArray::number(i % 9973) + ", blue\"," + QByteArray::number(i % 1000) + '.' +
                 QByteArray::number(i % 100) + ",2024-" + QByteArray::number(10 + i % 3) + '-' + QByteArray::number(10 + i % 18) + ',' +
                 QByteArray::number(i % 37) + '\n';
        // Rows are gathered to about 1 MB per write; what remains after the loop is written below
        // it.
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
}

double ShellImportSeconds(const QString &csv)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    // The shell runs the arguments after the database name in order, so the count sees the
    // imported table. The time includes starting the process and counting the rows.
    p.start(QStringLiteral("sqlite3"), {QStringLiteral(":memory:"), QStringLiteral(".import --csv ") + csv + QStringLiteral(" t"),
                                         QStringLiteral("SELECT count(*) FROM t;")});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        qvbench::Fail("sqlite3 shell failed: %s", p.readAllStandardError().constData());
    }
    const double s = t.nsecsElapsed() / 1e9;
    std::printf("sqlite3 .import: %.3f s (%s rows)\n", s, p.readAllStandardOutput().trimmed().constData());
    return s;
}

double LocalLoadSeconds(const QString &csv)
{
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    TLocalLoadProgress progress;
    QElapsedTimer t;
    t.start();
    // Only this call is timed; opening and closing the database are not.
    const TLocalLoadResult r = LoadLocalDataFile(db, QStringLiteral("t"), csv, TLocalReadOptions(), &progress);
    const double s = t.nsecsElapsed() / 1e9;
    // Has to be read before the close, which frees the in-memory database.
    std::printf("SQLite's own memory for the loaded table: %lld kB\n", static_cast<long long>(sqlite3_memory_used() / 1024));
    sqlite3_close(db);
    if (!r.Ok) {
        qvbench::Fail("local load failed: %s", qPrintable(r.Error));
    }
    std::printf("local load: %.3f s (%lld rows)\n", s, static_cast<long long>(r.Rows));
    // The file's header line must not be counted as a row here.
    QV_BENCH_CHECK(r.Rows == Rows, "the local load took %lld of %d rows", static_cast<long long>(r.Rows), Rows);
    return s;
}

void PostgresImport(const QString &csv)
{
    const QByteArray host = qgetenv("QV_TEST_PG_HOST");
    if (host.isEmpty()) {
        std::printf("PostgreSQL import: skipped (QV_TEST_PG_HOST not set)\n");
        return;
    }
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + QString::fromLocal8Bit(host),
                   QStringLiteral("Port=") + QString::fromLocal8Bit(qgetenv("QV_TEST_PG_PORT")),
                   QStringLiteral("User_Name=") + QString::fromLocal8Bit(qgetenv("QV_TEST_PG_USER")),
                   QStringLiteral("Password=") + QString::fromLocal8Bit(qgetenv("QV_TEST_PG_PASSWORD")),
                   QStringLiteral("Database=") + QString::fromLocal8Bit(qgetenv("QV_TEST_PG_DB"))};
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "PostgreSQL: cannot connect: %s", qPrintable(error));
    QSqlQuery q(conn.Database());
    // A table left by a run that stopped before its final drop would make the CREATE fail.
    q.exec(QStringLiteral("DROP TABLE IF EXISTS bench_import"));
    QV_BENCH_CHECK(q.exec(QStringLiteral("CREATE TABLE bench_import (id INTEGER, name VARCHAR(40), price NUMERIC(10,2), day DATE, qty INTEGER)")),
                   "PostgreSQL: %s", qPrintable(q.lastError().text()));
    TImportPlan plan;
    plan.Table = QStringLiteral("bench_import");
    plan.Dialect = sdPostgreSQL;
    plan.Path = csv;
    // Pairs each zero-based CSV column with its table column.
    plan.Mapping = {{0, QStringLiteral("id")}, {1, QStringLiteral("name")}, {2, QStringLiteral("price")}, {3, QStringLiteral("day")},
                    {4, QStringLiteral("qty")}};
    TLocalLoadProgress progress;
    QElapsedTimer t;
    t.start();
    // The import gets the connection's parameters, not the open connection, so bench_import is an
    // ordinary table: a temporary one would be visible only to the session that created it.
    const TImportResult r = RunImport(conn.Params, plan, &progress);
    const double s = t.nsecsElapsed() / 1e9;
    QV_BENCH_CHECK(r.Ok, "PostgreSQL import failed: %s", qPrintable(r.Error));
    std::printf("PostgreSQL import: %.3f s, %.0f rows/s (%lld rows)\n", s, r.Imported / s, static_cast<long long>(r.Imported));
    QV_BENCH_CHECK(r.Imported == Rows, "PostgreSQL took %lld of %d rows", static_cast<long long>(r.Imported), Rows);
    q.exec(QStringLiteral("DROP TABLE IF EXISTS bench_import"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    // Must outlive all the imports, since its destructor deletes the folder and the CSV in it.
    QTemporaryDir dir;
    const QString csv = dir.path() + QStringLiteral("/bench.csv");
    WriteCsv(csv);
    std::printf("file: %lld bytes, %d rows x 5 columns\n", static_cast<long long>(QFileInfo(csv).size()), Rows);
    // Taken after the file is written, so that the memory used for writing is already in the mark.
    // If the load stays below that mark, both readings are equal.
    const qint64 rssBefore = PeakRssKb();
    const double ours = LocalLoadSeconds(csv);
    std::printf("peak memory of the process: %lld kB before the load, %lld kB after (the in-memory database included)\n",
                static_cast<long long>(rssBefore), static_cast<long long>(PeakRssKb()));
    const double shell = ShellImportSeconds(csv);
    // Above 1 means the program's loader is faster: 2 s for the shell against 1 s gives 2.00.
    if (ours > 0 && shell > 0)
        std::printf("speed ratio (ours / sqlite3 .import): %.2f\n", shell / ours);
    PostgresImport(csv);
    return qvbench::Finish();
}
