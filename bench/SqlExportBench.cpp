// SQL INSERT script export of a table (int, text with quotes and NULLs, decimal, time
// stamp, boolean) on SQLite, PostgreSQL and MariaDB, against the engine's own client
// writing the same rows as one INSERT a row with its column names, as the script does
// (sqlite3 .mode insert with headers, pg_dump --data-only --column-inserts, mariadb-dump
// --no-create-info --skip-extended-insert --complete-insert) in alternating pairs on
// one processor: wall time of both, the program's memory peak for few and for many rows.
// Every run's files are checked: an INSERT for every row on both sides, and one row's
// values in ours. The servers need QV_TEST_PG_* and QV_TEST_MYSQL_* (source
// build/servers.env); a server whose settings are missing is left out.
#include "BenchLimits.h"
#include "CsvExportRun.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace qv;

namespace {

const char *const Table = "qv_bench_sqlexport";

struct TEngineRun {
    const char *Name;
    const char *Peer;
    QStringList Params;
    QStringList PeerArgs;
    QProcessEnvironment PeerEnv;
    QString Fill; // the INSERT ... SELECT of %1 rows
    QString Create;
    // Row 7's values as the script writes them after "VALUES (".
    QByteArray Probe;
};

TEngineRun PgRun()
{
    TEngineRun r{"PG", "pg_dump", qvbench::PgParams(), {}, qvbench::PgEnv(),
                 QStringLiteral("INSERT INTO %1 SELECT g, CASE WHEN g % 10 = 0 THEN NULL ELSE 'name ''' || g || '''' END, g * 0.25,"
                                " TIMESTAMP '2020-01-01' + g * INTERVAL '17 seconds', g % 3 = 0 FROM generate_series(1, %2) AS g"),
                 QStringLiteral("CREATE UNLOGGED TABLE %1 (id int PRIMARY KEY, name varchar(40), amount numeric(12,2), created timestamp,"
                                " flag boolean)"),
                 "7, 'name ''7''', 1.75, '2020-01-01 00:01:59', FALSE);"};
    r.PeerArgs = {QStringLiteral("-h"), qEnvironmentVariable("QV_TEST_PG_HOST"), QStringLiteral("-p"), qEnvironmentVariable("QV_TEST_PG_PORT"),
                  QStringLiteral("-U"), qEnvironmentVariable("QV_TEST_PG_USER"), QStringLiteral("--data-only"), QStringLiteral("--column-inserts"),
                  QStringLiteral("-t"), QLatin1String(Table), qEnvironmentVariable("QV_TEST_PG_DB")};
    return r;
}

TEngineRun MyRun()
{
    TEngineRun r{"MariaDB", "mariadb-dump", qvbench::MyParams(), {}, qvbench::MyEnv(),
                 QStringLiteral("INSERT INTO %1 SELECT seq, CASE WHEN seq % 10 = 0 THEN NULL ELSE CONCAT('name ''', seq, '''') END,"
                                " seq * 0.25, TIMESTAMP '2020-01-01 00:00:00' + INTERVAL seq * 17 SECOND, seq % 3 = 0 FROM seq_1_to_%2"),
                 QStringLiteral("CREATE TABLE %1 (id INT PRIMARY KEY, name VARCHAR(40), amount DECIMAL(12,2), created DATETIME,"
                                " flag BOOLEAN)"),
                 // A TINYINT(1) is written as text, which the engine reads back as the number.
                 "7, 'name ''7''', 1.75, '2020-01-01 00:01:59', '0');"};
    r.PeerArgs = {QStringLiteral("-h"), qEnvironmentVariable("QV_TEST_MYSQL_HOST"), QStringLiteral("-P"),
                  qEnvironmentVariable("QV_TEST_MYSQL_PORT"), QStringLiteral("-u"), qEnvironmentVariable("QV_TEST_MYSQL_USER"),
                  QStringLiteral("--no-create-info"), QStringLiteral("--skip-extended-insert"), QStringLiteral("--complete-insert"),
                  QStringLiteral("--compact"),
                  qEnvironmentVariable("QV_TEST_MYSQL_DB"), QLatin1String(Table)};
    return r;
}

// A database file of its own; the peer is sqlite3's insert mode.
TEngineRun SqliteRun(const QString &file)
{
    TEngineRun r{"SQLite", "sqlite3", {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + file}, {file},
                 QProcessEnvironment::systemEnvironment(),
                 QStringLiteral("WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < %2) INSERT INTO %1 SELECT x,"
                                " CASE WHEN x % 10 = 0 THEN NULL ELSE 'name ''' || x || '''' END, x * 0.25,"
                                " datetime('2020-01-01', '+' || (x * 17) || ' seconds'), x % 3 = 0 FROM g"),
                 QStringLiteral("CREATE TABLE %1 (id int PRIMARY KEY, name varchar(40), amount numeric(12,2), created timestamp,"
                                " flag boolean)"),
                 "7, 'name ''7''', 1.75, '2020-01-01 00:01:59', 0);"};
    r.PeerArgs << QStringLiteral(".headers on") << QStringLiteral(".mode insert %1").arg(QLatin1String(Table)) << QStringLiteral("SELECT * FROM %1").arg(QLatin1String(Table));
    return r;
}

// The lines of a file that begin an INSERT, and the one of them holding the probe's values.
qint64 Inserts(const QString &file, const QByteArray &probe, bool *found)
{
    QFile f(file);
    QV_BENCH_CHECK(f.open(QIODevice::ReadOnly), "cannot read %s", qPrintable(file));
    qint64 n = 0;
    *found = false;
    const QByteArray values = "VALUES (" + probe;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (line.startsWith("INSERT INTO")) {
            ++n;
            if (!*found && line.contains(values))
                *found = true;
        }
    }
    return n;
}

void Measure(const TEngineRun &run, qint64 rows, int pairs, const QString &dir)
{
    TDBConnection conn;
    conn.Params = run.Params;
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "cannot connect to %s: %s", run.Name, qPrintable(error));
    QSqlQuery q(conn.Database());
    const qint64 few = std::max<qint64>(1, rows / 10);
    qvbench::Exec(q, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(Table)));
    qvbench::Exec(q, run.Create.arg(QLatin1String(Table)));
    qvbench::Exec(q, run.Fill.arg(QLatin1String(Table)).arg(rows));
    const QString ours = dir + QStringLiteral("/ours.sql"), theirs = dir + QStringLiteral("/peer.sql");
    TExportOptions options;
    options.Dialect = conn.Dialect();
    options.TableName = QLatin1String(Table);
    const QString select = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(Table));
    // Three comment lines and a blank one before the rows, a blank one and the count after them.
    auto export_ = [&](const QString &statement, qint64 n) { return qvbench::RunExport(conn.Database(), statement, efSQLInsert, options, n, ours, n + 6); };
    auto check = [&](const QString &file, const char *side, bool probe) {
        bool found = false;
        const qint64 n = Inserts(file, run.Probe, &found);
        QV_BENCH_CHECK(n == rows, "%s wrote %lld INSERTs for %lld rows", side, n, rows);
        QV_BENCH_CHECK(!probe || found, "%s holds no row %s", side, run.Probe.constData());
    };
    export_(select, rows);
    check(ours, "the export", true);
    qvbench::RunTool(QLatin1String(run.Peer), run.PeerArgs, theirs, run.PeerEnv);
    check(theirs, run.Peer, false);

    std::vector<double> ratios, mine, peer;
    long peakMany = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        double me = 0, cli = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == (pair % 2 == 0)) {
                const qvbench::TExportRun r = export_(select, rows);
                me = r.Ms;
                peakMany = std::max(peakMany, r.PeakDeltaKb);
                check(ours, "the export", true);
            } else {
                QFile::remove(theirs);
                cli = qvbench::RunTool(QLatin1String(run.Peer), run.PeerArgs, theirs, run.PeerEnv);
                check(theirs, run.Peer, false);
            }
        }
        std::printf("%s pair %d: program %8.1f ms (%lld bytes) | %s %8.1f ms (%lld bytes) | ratio %.3f\n", run.Name, pair + 1, me,
                    qlonglong(QFileInfo(ours).size()), run.Peer, cli, qlonglong(QFileInfo(theirs).size()), me / cli);
        ratios.push_back(me / cli);
        mine.push_back(me);
        peer.push_back(cli);
    }
    const qvbench::TExportRun small = export_(select + QStringLiteral(" WHERE id <= %1").arg(few), few);
    std::printf("%s median: program %.1f ms, %s %.1f ms\n", run.Name, qvbench::Median(mine), run.Peer, qvbench::Median(peer));
    std::printf("%s memory peak above idle: %ld kB for %lld rows, %ld kB for %lld rows\n", run.Name, small.PeakDeltaKb, few, peakMany, rows);
    qvbench::PrintLoad();
    const QByteArray name = QByteArray(run.Name) + " SQL INSERT export / " + run.Peer + " (median ratio)";
    qvbench::Target(name.constData(), qvbench::Median(ratios), qvbench::AtMost, 1.2, "x", qvbench::Ratio);
    const QByteArray memory = QByteArray(run.Name) + " SQL INSERT export memory, many rows over few";
    qvbench::Target(memory.constData(), (peakMany - small.PeakDeltaKb) / 1024.0, qvbench::AtMost, 20, "MB");
    qvbench::Exec(q, QStringLiteral("DROP TABLE %1").arg(QLatin1String(Table)));
}

} // namespace

// Arguments: [rows] [pairs].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 3600);
    qvbench::PrintLoad();
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : qvbench::Size(1000000, 200000);
    const int pairs = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : (qvbench::CiMode() ? 5 : 7);
    qvbench::StayOnThisProcessor();
    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    Measure(SqliteRun(dir.filePath(QStringLiteral("export.db"))), rows, pairs, dir.path());
    qvbench::OnEachServer(std::vector<TEngineRun>{PgRun(), MyRun()}, [&](const TEngineRun &run) { Measure(run, rows, pairs, dir.path()); });
    return qvbench::Finish();
}
