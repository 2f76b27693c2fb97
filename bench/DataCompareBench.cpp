// Data compare benchmark: two tables of five columns with 1% of the rows
// different, on SQLite and PostgreSQL; rows per second per side and how far
// memory grows over the merge.
#include "compare/DataCompareRun.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace qv;

namespace {

long StatusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(field))
            return l.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

bool Exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::printf("failed: %s\n  %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// Source and target of the same rows; every hundredth target row has another text,
// and the target lacks one row in a thousand that the source has.
bool Fill(const QSqlDatabase &db, TSQLDialect d, qint64 rows)
{
    const QString n = QString::number(rows);
    Exec(db, QStringLiteral("DROP TABLE IF EXISTS dcb_src"));
    Exec(db, QStringLiteral("DROP TABLE IF EXISTS dcb_tgt"));
    const QString cols = QStringLiteral("(id INTEGER PRIMARY KEY, name VARCHAR(40), amount NUMERIC(12,2), qty INTEGER, note VARCHAR(40))");
    if (!Exec(db, QStringLiteral("CREATE TABLE dcb_src ") + cols) || !Exec(db, QStringLiteral("CREATE TABLE dcb_tgt ") + cols))
        return false;
    const QString series = d == sdPostgreSQL
                               ? QStringLiteral("SELECT x FROM generate_series(1, %1) AS g(x)").arg(n)
                               : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x FROM c").arg(n);
    const QString cat = QStringLiteral("'name' || x");
    return Exec(db, QStringLiteral("INSERT INTO dcb_src SELECT x, %1, x * 1.25, x % 97, 'note' || (x % 1000) FROM (%2) s")
                        .arg(cat, series))
           && Exec(db, QStringLiteral("INSERT INTO dcb_tgt SELECT x, CASE WHEN x % 100 = 0 THEN 'changed' ELSE %1 END,"
                                      " x * 1.25, x % 97, 'note' || (x % 1000) FROM (%2) s WHERE x % 1000 <> 7")
                           .arg(cat, series));
}

void Measure(const char *engine, const TDBConnection &a, const TDBConnection &b, qint64 rows)
{
    const long before = StatusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    // The machine may be shared: the process's own CPU time tells the cost apart from the waiting.
    const std::clock_t cpu0 = std::clock();
    TDCRunOptions o;
    long peak = before;
    qint64 calls = 0;
    o.Progress = [&](qint64, qint64) {
        if ((++calls & 15) == 0)
            peak = std::max(peak, StatusKb("VmRSS:"));
    };
    const TDCSide src{a.Database(), a.Dialect(), {QString(), QStringLiteral("dcb_src"), QStringLiteral("dcb_src")}};
    const TDCSide tgt{b.Database(), b.Dialect(), {QString(), QStringLiteral("dcb_tgt"), QStringLiteral("dcb_tgt")}};
    const TDCRunResult r = DCRunCompare(src, tgt, o);
    const double s = t.elapsed() / 1000.0;
    const double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    peak = std::max(peak, StatusKb("VmRSS:"));
    if (r.Status != TDCRunStatus::Completed) {
        std::printf("%s: compare failed: %s\n", engine, qPrintable(r.Error));
        return;
    }
    std::printf("%s: %lld rows per side, %zu differences in %.2f s: %.0f rows/s per side (%.2f s of CPU here: %.0f rows/s "
                "per CPU second); memory %ld MB before, %ld MB at most while merging (+%ld MB)\n",
                engine, (long long)rows, r.Rows.size(), s, rows / s, cpu, rows / cpu, before / 1024, peak / 1024,
                (peak - before) / 1024);
}

} // namespace

// Arguments: [rows] [sqlite|pg]; PostgreSQL runs when QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB are set.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (only.isEmpty() || only == "sqlite") {
        QTemporaryDir dir;
        TDBConnection a, b;
        a.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + dir.filePath(QStringLiteral("dc.db"))};
        b.Params = a.Params;
        QString err;
        if (a.Open(&err) && Fill(a.Database(), sdSQLite, rows) && b.Open(&err))
            Measure("SQLite", a, b, rows);
        else
            std::printf("SQLite: %s\n", qPrintable(err));
    }
    if ((only.isEmpty() || only == "pg") && !qEnvironmentVariableIsEmpty("QV_TEST_PG_HOST")) {
        TDBConnection a, b;
        a.Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + qEnvironmentVariable("QV_TEST_PG_HOST"),
                    QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_PG_PORT"),
                    QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_PG_DB"),
                    QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_PG_USER"),
                    QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_PG_PASSWORD")};
        b.Params = a.Params;
        QString err;
        if (a.Open(&err) && Fill(a.Database(), sdPostgreSQL, rows) && b.Open(&err)) {
            Measure("PostgreSQL", a, b, rows);
            Exec(a.Database(), QStringLiteral("DROP TABLE dcb_src"));
            Exec(a.Database(), QStringLiteral("DROP TABLE dcb_tgt"));
        } else {
            std::printf("PostgreSQL: %s\n", qPrintable(err));
        }
    }
    return 0;
}
