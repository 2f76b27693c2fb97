// Data compare benchmark: two tables of integer, text, numeric, timestamp and
// nullable columns, with rows only in the source, only in the target and
// changed, compared on PostgreSQL (the target), MariaDB and SQLite. Prints
// rows per second per side counted on the process's CPU time and the growth of
// its peak memory over the merge; checks every result; exits 1 on a miss or a
// wrong result, 2 when a step does not finish in time.
#include "compare/DataCompareRun.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <thread>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

using namespace qv;

namespace {

// Compares two tables with known differences in the chosen engines and checks the answer against
// figures worked out from the row count alone. For one engine after another, main opens two
// connections to the same database, Fill creates both tables through the first, Measure runs
// DCRunCompare over the pair and checks the result, and main applies the limits. Fill's SQL and
// Measure's arithmetic describe the same data, so a change to one needs the other changed too.
constexpr double TargetRowsPerCpuSecond = 200000; // per side, PostgreSQL against PostgreSQL
constexpr long FlatMemoryKb = 20 * 1024;          // growth of the peak over the merge
constexpr int TargetOnlyRows = 500;

// Returns a figure in kB: with "VmHWM:" the line "VmHWM:   20480 kB" loses its name, is trimmed
// and gives 20480. The field needs its colon, or the number does not parse. -1 means no such file
// or line.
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

// Sets the peak resident size back to the current one, so the next peak is the merge's own.
bool ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// Counts every thread of this process but not a database server, which is a process of its own;
// SQLite runs inside this one, so its work is counted.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Ends the process when a step hangs: a bench that cannot finish says so.
class TWatchdog {
public:
    explicit TWatchdog(int seconds) : FSeconds(seconds)
    {
        FThread = std::thread([this] {
            // Sleeps in tenths of a second, so the destructor's join waits about 100 ms and not
            // the rest of the limit.
            for (int i = 0; i < FSeconds * 10 && !FDone; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!FDone) {
                std::fprintf(stderr, "DataCompareBench: timed out after %d s in: %s\n", FSeconds, FStep.load());
                std::fflush(stderr);
                // _exit runs no destructors and joins no thread, so it works while the main thread
                // is stuck in a call.
                _exit(2);
            }
        });
    }
    ~TWatchdog()
    {
        FDone = true;
        FThread.join();
    }
    // Does not restart the clock: the limit covers all steps together. Only the pointer is kept,
    // so the text must outlive the watchdog, as literals and the names in Engines do.
    void Step(const char *what) { FStep = what; }

private:
    int FSeconds;
    std::atomic<bool> FDone{false};
    std::atomic<const char *> FStep{"start"};
    std::thread FThread;
};

bool Exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::printf("failed: %s\n  %s\n", qPrintable(sql.left(300)), qPrintable(q.lastError().text()));
    return false;
}

struct TEngineSql {
    const char *Name;
    TSQLDialect Dialect;
    const char *Columns; // the table's column list
    const char *Series;  // x from 1 to %1
    const char *Stamp;   // a timestamp from x
    bool Checked;        // the speed target applies
};

// Series must yield one column named x, and Stamp must be an expression over it. SQLite's stamps
// have whole seconds, the others microseconds too; that adds no differences, as both tables of a
// run come from the same engine.
const TEngineSql Engines[] = {
    {"PostgreSQL", sdPostgreSQL,
     "(id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, amount NUMERIC(12,2), created TIMESTAMP, note VARCHAR(40))",
     "SELECT x FROM generate_series(1, %1) AS g(x)",
     "TIMESTAMP '2024-01-01 00:00:00' + x * INTERVAL '1 second' + (x % 1000) * INTERVAL '1 microsecond'", true},
    {"MariaDB", sdMySQL,
     "(id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, amount DECIMAL(12,2), created DATETIME(6), note VARCHAR(40))",
     "SELECT seq AS x FROM seq_1_to_%1",
     "TIMESTAMP '2024-01-01 00:00:00' + INTERVAL x SECOND + INTERVAL (x % 1000) MICROSECOND", false},
    {"SQLite", sdSQLite,
     "(id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, amount NUMERIC(12,2), created TIMESTAMP, note VARCHAR(40))",
     "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x FROM c",
     "datetime(1704067200 + x, 'unixepoch')", false},
};

QString Concat(TSQLDialect d, const QString &a, const QString &b)
{
    // MariaDB takes || for a logical OR by default, which would give numbers instead of names.
    return d == sdMySQL ? QStringLiteral("CONCAT(%1, %2)").arg(a, b) : QStringLiteral("%1 || %2").arg(a, b);
}

// The source holds ids 1..rows; the target lacks every id ending in 007, has another
// name on every hundredth id and holds TargetOnlyRows ids above the source's.
bool Fill(const QSqlDatabase &db, const TEngineSql &e, qint64 rows)
{
    const TSQLDialect d = e.Dialect;
    Exec(db, QStringLiteral("DROP TABLE IF EXISTS dcb_src"));
    Exec(db, QStringLiteral("DROP TABLE IF EXISTS dcb_tgt"));
    const QString cols = QString::fromLatin1(e.Columns);
    if (!Exec(db, QStringLiteral("CREATE TABLE dcb_src ") + cols) || !Exec(db, QStringLiteral("CREATE TABLE dcb_tgt ") + cols))
        return false;
    const QString name = Concat(d, QStringLiteral("'name'"), QStringLiteral("x"));
    const QString note = QStringLiteral("CASE WHEN x % 3 = 0 THEN NULL ELSE %1 END").arg(Concat(d, QStringLiteral("'note'"), QStringLiteral("x % 1000")));
    // Filled in two rounds: this arg puts the text %1 where %2 stands, leaving one gap for the
    // name, which each INSERT below fills its own way. The space after the SQL's modulo sign
    // matters: arg would take "x %1000" for a placeholder.
    const QString values = QStringLiteral("x, %2, x * 1.25, %3, %4").arg(QStringLiteral("%1"), QString::fromLatin1(e.Stamp), note);
    const QString series = QString::fromLatin1(e.Series).arg(rows + TargetOnlyRows);
    // The chain stops at the first failure and keeps ANALYZE last, so PostgreSQL's planner gets
    // statistics of the filled tables, not of empty ones.
    return Exec(db, QStringLiteral("INSERT INTO dcb_src SELECT %1 FROM (%2) s WHERE x <= %3")
                        .arg(values.arg(name), series, QString::number(rows)))
           && Exec(db, QStringLiteral("INSERT INTO dcb_tgt SELECT %1 FROM (%2) s WHERE x % 1000 <> 7")
                           .arg(values.arg(QStringLiteral("CASE WHEN x % 100 = 0 THEN 'changed' ELSE %1 END").arg(name)), series))
           && (d != sdPostgreSQL || (Exec(db, QStringLiteral("ANALYZE dcb_src")) && Exec(db, QStringLiteral("ANALYZE dcb_tgt"))));
}

struct TMeasure {
    bool Ok = false;
    double RowsPerCpuSecond = 0;
    long GrowthKb = 0;
};

int CountKind(const TDCRunResult &r, int kind)
{
    int n = 0;
    for (const TDCDiffRow &d : r.Rows)
        n += d.Kind == kind;
    return n;
}

TMeasure Measure(const TEngineSql &e, const TDBConnection &a, const TDBConnection &b, qint64 rows)
{
    TMeasure m;
    // What an earlier engine's run freed goes back first, so this run's growth is its own.
    malloc_trim(0);
    const bool peakReset = ResetPeak();
    const long before = StatusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    // The machine may be shared: the process's own CPU time tells the cost apart from the waiting.
    const double cpu0 = CpuSeconds();
    const TDCSide src{a.Database(), a.Dialect(), {QString(), QStringLiteral("dcb_src"), QStringLiteral("dcb_src")}};
    const TDCSide tgt{b.Database(), b.Dialect(), {QString(), QStringLiteral("dcb_tgt"), QStringLiteral("dcb_tgt")}};
    const TDCRunResult r = DCRunCompare(src, tgt, TDCRunOptions());
    const double s = t.elapsed() / 1000.0;
    const double cpu = CpuSeconds() - cpu0;
    // Read while r still holds the differences but before they are checked, so the checking is not
    // measured. Without a reset, VmHWM could still show a peak from the fill or an earlier engine,
    // so the current size is taken instead.
    const long peak = StatusKb(peakReset ? "VmHWM:" : "VmRSS:");
    if (r.Status != TDCRunStatus::Completed) {
        std::printf("%s: compare failed: %s\n", e.Name, qPrintable(r.Error));
        return m;
    }
    // Every difference the fill made, and nothing else.
    auto endingIn007 = [](qint64 upTo) { return upTo / 1000 + (upTo % 1000 >= 7 ? 1 : 0); };
    // For 1000000 rows 1000 ids end in 007, so missing is 1000. Up to 1000500 there are 1001: Fill
    // leaves 1000007 out of the target as well, so extra is 499, not 500, and targetRows is
    // 1000000 - 1000 + 499 = 999499.
    const qint64 missing = endingIn007(rows);
    const qint64 extra = TargetOnlyRows - (endingIn007(rows + TargetOnlyRows) - missing);
    const qint64 targetRows = rows - missing + extra;
    const int sourceOnly = CountKind(r, dkSourceOnly), targetOnly = CountKind(r, dkTargetOnly), changed = CountKind(r, dkDifferent);
    // No hundredth id ends in 007, so changed and missing rows never overlap and changed is
    // exactly rows / 100.
    bool right = r.SourceRows == rows && r.TargetRows == targetRows && sourceOnly == missing && changed == rows / 100
                 && targetOnly == extra && r.Duplicates == 0 && !r.Limited;
    // The totals could match with the wrong rows behind them, so each difference is checked by its
    // id too. In a changed row only the name, second of the five columns, may differ.
    for (const TDCDiffRow &d : r.Rows) {
        const qint64 id = d.Key.toLongLong();
        if (d.Kind == dkSourceOnly)
            right = right && id % 1000 == 7 && d.SourceValues.size() == 5;
        else if (d.Kind == dkTargetOnly)
            right = right && id > rows;
        else
            right = right && id % 100 == 0 && d.Changed == std::vector<bool>({false, true, false, false, false})
                    && d.TargetValues[1].Text == QLatin1String("changed");
    }
    if (!right) {
        std::printf("%s: wrong result: %lld and %lld rows read, %d source only, %d target only, %d changed, %d duplicates\n",
                    e.Name, (long long)r.SourceRows, (long long)r.TargetRows, sourceOnly, targetOnly, changed, r.Duplicates);
        return m;
    }
    m.Ok = true;
    // cpu covers the work for both sides, rows counts one. Where no CPU time was measured, 0
    // avoids the division and misses the speed target.
    m.RowsPerCpuSecond = cpu > 0 ? rows / cpu : 0;
    m.GrowthKb = peak - before;
    std::printf("%s: %lld rows per side, %zu differences in %.2f s: %.0f rows/s per side; %.2f s of CPU here: %.0f rows/s "
                "per side per CPU second; memory %ld MB before, peak %ld MB while merging (+%.1f MB)\n",
                e.Name, (long long)rows, r.Rows.size(), s, rows / s, cpu, m.RowsPerCpuSecond, before / 1024, peak / 1024,
                m.GrowthKb / 1024.0);
    return m;
}

QStringList ServerParams(const char *driver, const char *prefix)
{
    auto env = [prefix](const char *key) { return qEnvironmentVariable(QByteArray(prefix) + key); };
    return {QStringLiteral("DriverID=") + QString::fromLatin1(driver), QStringLiteral("Server=") + env("HOST"),
            QStringLiteral("Port=") + env("PORT"), QStringLiteral("Database=") + env("DB"),
            QStringLiteral("User_Name=") + env("USER"), QStringLiteral("Password=") + env("PASSWORD")};
}

} // namespace

// Arguments: [rows] [engines, comma-separated: pg,my,sqlite]. PostgreSQL needs
// QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB, MariaDB QV_TEST_MYSQL_*; QV_BENCH_TIMEOUT
// (seconds, default 900) bounds the whole run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const QList<QByteArray> only = (argc > 2 ? QByteArray(argv[2]) : QByteArray("pg,my,sqlite")).split(',');
    const int timeout = qEnvironmentVariableIsSet("QV_BENCH_TIMEOUT") ? qEnvironmentVariableIntValue("QV_BENCH_TIMEOUT") : 900;
    // Text that is no number reads as 0 and ends here too. From 1000 up each kind of difference
    // occurs: 1000 rows give 1 source only, 10 changed and 499 target only.
    if (rows < 1000) {
        std::printf("DataCompareBench: at least 1000 rows per side\n");
        return 1;
    }
    TWatchdog watchdog(timeout);
    bool failed = false;
    QTemporaryDir dir;
    for (const TEngineSql &e : Engines) {
        const QByteArray key = e.Dialect == sdPostgreSQL ? "pg" : (e.Dialect == sdMySQL ? "my" : "sqlite");
        if (!only.contains(key))
            continue;
        TDBConnection a, b;
        if (e.Dialect == sdSQLite) {
            // A file and not :memory:, as a plain SQLite memory database belongs to one connection
            // and b would find no tables.
            a.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + dir.filePath(QStringLiteral("dc.db"))};
        } else {
            const char *prefix = e.Dialect == sdPostgreSQL ? "QV_TEST_PG_" : "QV_TEST_MYSQL_";
            if (qEnvironmentVariableIsEmpty(QByteArray(prefix) + "HOST")) {
                std::printf("%s: no server (%sHOST is not set)\n", e.Name, prefix);
                // Without a PostgreSQL server the speed target cannot be checked, so the run
                // fails; a missing MariaDB server is only skipped.
                failed = failed || e.Checked;
                continue;
            }
            a.Params = ServerParams(e.Dialect == sdPostgreSQL ? "PG" : "MySQL", prefix);
        }
        b.Params = a.Params;
        QString err;
        watchdog.Step("filling the tables");
        if (!a.Open(&err) || !b.Open(&err) || !Fill(a.Database(), e, rows)) {
            std::printf("%s: %s\n", e.Name, qPrintable(err.isEmpty() ? QStringLiteral("the tables could not be filled") : err));
            failed = true;
            continue;
        }
        watchdog.Step(e.Name);
        const TMeasure m = Measure(e, a, b, rows);
        // Dropped before the result is looked at, so a wrong one leaves no tables behind.
        Exec(a.Database(), QStringLiteral("DROP TABLE dcb_src"));
        Exec(a.Database(), QStringLiteral("DROP TABLE dcb_tgt"));
        if (!m.Ok) {
            failed = true;
            continue;
        }
        if (e.Dialect != sdSQLite && m.GrowthKb > FlatMemoryKb) {
            std::printf("%s: MISS: memory grew %.1f MB over the merge (target: flat, at most %ld MB)\n", e.Name,
                        m.GrowthKb / 1024.0, FlatMemoryKb / 1024);
            failed = true;
        }
        // At the target, a million rows per side may cost at most 5 s of CPU time.
        if (e.Checked && m.RowsPerCpuSecond < TargetRowsPerCpuSecond) {
            std::printf("%s: MISS: %.0f rows/s per side per CPU second (target >= %.0f)\n", e.Name, m.RowsPerCpuSecond,
                        TargetRowsPerCpuSecond);
            failed = true;
        }
    }
    std::printf("DataCompareBench: %s\n", failed ? "FAILED" : "passed");
    return failed ? 1 : 0;
}
