// The result pager on big tables, through an editor tab's own session as the
// window runs it: SQLite's first block of a sorted statement against sqlite3
// and its row count, memory and row order while 50 blocks are paged on SQLite
// and PostgreSQL, and MariaDB's first block of a WITH query against reading it whole.
// The servers are measured when QV_TEST_PG_* and QV_TEST_MYSQL_* are set.
#include "BenchSupport.h"

#include "editor/results/ResultSession.h"
#include "editor/exec/SQLExecutionSession.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <sqlite3.h>

using namespace qv;

namespace {

// Runs the event loop until cond holds; stops the bench after the limit.
void WaitFor(const std::function<bool()> &cond, const char *what, int limitMs = 900000)
{
    // The limit counts from entry to this call, so waits made one after the other each get the
    // full time. The default 900000 ms is reported as 900 s.
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        QV_BENCH_CHECK(t.elapsed() < limitMs, "no %s after %d s", what, limitMs / 1000);
        // The signals that change the waited-for state are handled while events run here, so a
        // condition can turn true between two checks. The 5 ms bound brings the loop back to the
        // condition and the limit even while events keep arriving.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// A session on the connection, as an editor tab has.
struct TTab {
    // Result keeps pointers to conn and Sql, so the connection must outlive the tab. The lambdas
    // below capture this, so a tab must stay at the address where it was built.
    explicit TTab(TDBConnection &conn, TSQLDialect dialect) : Sql(&conn)
    {
        Result.Connection = &conn;
        Result.Sql = &Sql;
        Result.Dialect = dialect;
        // Ends are counted, not flagged: a caller notes the count before it starts a run and waits
        // for a higher one, so an end that arrives early is not missed. Failed runs raise the
        // count too; LastOk tells them apart.
        QObject::connect(&Result, &TResultSession::Finished, [this](bool ok) {
            ++Finished;
            LastOk = ok;
        });
        // Once set, HasModel stays true until FirstBlock clears it; a change that leaves no model
        // does not reset it.
        QObject::connect(&Result, &TResultSession::ResultChanged, [this] { HasModel = HasModel || Result.Model(); });
    }
    // Starts the statement; the time to its first block.
    double FirstBlock(const QString &sql)
    {
        // Both values are taken before Execute, so a model left by the last statement cannot pass
        // for the new one, and signals sent during Execute still count.
        HasModel = false;
        const int before = Finished;
        QElapsedTimer t;
        t.start();
        QV_BENCH_CHECK(Result.Execute(sql) == TResultSession::srStarted, "%s did not start: %s", qPrintable(sql), qPrintable(Result.StatusText));
        // Waiting for the end as well keeps a statement that fails without a model from running
        // into the time limit; the next check then stops with the status text.
        WaitFor([&] { return HasModel || Finished > before; }, "first block");
        // The block must be full, so the statement has to return at least ResultBlockSize rows.
        QV_BENCH_CHECK(HasModel && Result.Model()->rowCount() == ResultBlockSize, "%s: no first block (%s)", qPrintable(sql),
                       qPrintable(Result.StatusText));
        return t.nsecsElapsed() / 1e6;
    }
    // The caller must read before from Finished ahead of starting the run; read later, it could
    // already include this run's end and the wait would never be met. Success is not checked here.
    void WaitDone(int before)
    {
        WaitFor([&] { return Finished > before && !Result.Busy(); }, "end of the run");
    }
    // Pages 50 blocks on; checks that the ids continue the ones before (ordered) or are new (not).
    void Page50(const char *engine, bool ordered)
    {
        const long rss0 = qvbench::StatusKb("VmRSS:");
        long rssMax = rss0;
        QSet<qint64> seen;
        QElapsedTimer t;
        t.start();
        double slowest = 0;
        // b is the zero-based number of the block being fetched, so b = 1 is the second block and
        // messages print b + 1.
        for (int b = 1; b <= 50; ++b) {
            const int before = Finished;
            QElapsedTimer tb;
            tb.start();
            QV_BENCH_CHECK(Result.FetchBlock(false), "%s: block %d could not be asked for", engine, b + 1);
            WaitFor([&] { return Finished > before; }, "block");
            QV_BENCH_CHECK(LastOk, "%s: block %d failed: %s", engine, b + 1, qPrintable(Result.StatusText));
            slowest = std::max(slowest, tb.nsecsElapsed() / 1e6);
            // The model is asked for again after each fetch, not kept from the block before.
            const TResultModel *m = Result.Model();
            QV_BENCH_CHECK(m->rowCount() == ResultBlockSize, "%s: block %d holds %d rows", engine, b + 1, m->rowCount());
            for (int r = 0; r < m->rowCount(); ++r) {
                // The id must be the first column of the statement.
                const qint64 id = m->data(m->index(r, 0), Qt::UserRole).toLongLong();
                // Holds only for ids that run from 1 without gaps. If ResultBlockSize were 1000, b
                // = 1 and r = 0 would expect 1001, and b = 50 and r = 999 would expect 51000.
                if (ordered)
                    QV_BENCH_CHECK(id == qint64(b) * ResultBlockSize + r + 1, "%s: block %d row %d holds id %lld", engine, b + 1, r + 1, id);
                QV_BENCH_CHECK(!seen.contains(id), "%s: id %lld shown twice", engine, id);
                seen.insert(id);
            }
            // Memory is sampled once per block, after its rows are checked. The ids kept in seen
            // belong to the same process and count towards the growth.
            rssMax = std::max(rssMax, qvbench::StatusKb("VmRSS:"));
        }
        std::printf("%-10s paging 50 blocks: %.0f ms (slowest %.0f ms), RSS %ld kB before, %ld kB at most\n", engine, t.nsecsElapsed() / 1e6,
                    slowest, rss0, rssMax);
        qvbench::Target((std::string(engine) + ": memory growth while paging 50 blocks").c_str(), (rssMax - rss0) / 1024.0, qvbench::AtMost,
                        20, "MB");
    }

    // Declared before Result, which points to it: members are destroyed in reverse order, so
    // Result goes first.
    TSQLSession Sql;
    TResultSession Result;
    int Finished = 0;
    bool LastOk = false;
    bool HasModel = false;
};

// The file must not hold a table named big yet, or CREATE TABLE fails. Ids run from 1 to rows
// without gaps, which the ordered check in Page50 relies on.
void MakeSqlite(const QString &file, qint64 rows)
{
    sqlite3 *h = nullptr;
    QV_BENCH_CHECK(sqlite3_open(file.toUtf8().constData(), &h) == SQLITE_OK, "cannot make %s", qPrintable(file));
    // Without journal and syncs a crash can ruin the file, which matters little for a throwaway
    // table. The closing BEGIN puts all inserts into one transaction; otherwise each would commit
    // by itself.
    QV_BENCH_CHECK(sqlite3_exec(h, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                                   "CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount REAL, created TEXT); BEGIN",
                                nullptr, nullptr, nullptr) == SQLITE_OK,
                   "%s", sqlite3_errmsg(h));
    sqlite3_stmt *st = nullptr;
    QV_BENCH_CHECK(sqlite3_prepare_v2(h, "INSERT INTO big VALUES (?, ?, ?, ?)", -1, &st, nullptr) == SQLITE_OK, "%s", sqlite3_errmsg(h));
    // 7919 is prime, so unless rows is a multiple of it each remainder comes up once. With
    // 10,000,000 rows, id 1 gets "name 7919" and the last id gets "name 0", which sorts first as
    // text.
    for (qint64 i = 1; i <= rows; ++i) {
        // Names sort in another order than the ids.
        const QByteArray name = "name " + QByteArray::number((i * 7919) % rows);
        // The minutes stay between 10 and 59 and so always have two digits: i = 49 gives 59, i =
        // 50 gives 10.
        const QByteArray created = "2026-01-02 03:" + QByteArray::number(10 + i % 50) + ":05";
        sqlite3_bind_int64(st, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the text, as the byte arrays die at the end of each
        // pass while the bindings stay.
        sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, double(i) * 0.25);
        sqlite3_bind_text(st, 4, created.constData(), int(created.size()), SQLITE_TRANSIENT);
        QV_BENCH_CHECK(sqlite3_step(st) == SQLITE_DONE, "%s", sqlite3_errmsg(h));
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(st);
    }
    // sqlite3_close refuses to close a connection that still has an unfinalized statement.
    sqlite3_finalize(st);
    QV_BENCH_CHECK(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "%s", sqlite3_errmsg(h));
    sqlite3_close(h);
}

void Sqlite(qint64 rows, const QString &folder)
{
    // Looked up before the table is built, so a missing tool shows at once and not after millions
    // of inserts.
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    QV_BENCH_CHECK(!cli.isEmpty(), "the sqlite3 command line is missing (package sqlite3)");
    const QString file = folder + QStringLiteral("/bench.db");
    QElapsedTimer t;
    t.start();
    MakeSqlite(file, rows);
    std::printf("== SQLite: %lld rows made in %lld ms\n", rows, t.elapsed());
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + file};
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "open: %s", qPrintable(error));
    TTab tab(conn, sdSQLite);

    // The same ordered first rows from sqlite3 and from the pager, one after the other, five times.
    const QString sorted = QStringLiteral("SELECT * FROM big ORDER BY name");
    std::vector<double> ratios, counts;
    for (int run = 1; run <= 5; ++run) {
        // Both sides run next to each other in every pass, so a change in machine load tends to
        // touch both halves of a ratio.
        const double theirs = qvbench::RunTool(cli, {file, sorted + QStringLiteral(" LIMIT 1000")});
        const int before = tab.Finished;
        QElapsedTimer total;
        total.start();
        const double ours = tab.FirstBlock(sorted);
        // The total comes from a count that does not sort.
        WaitFor([&] { return tab.Result.Total() >= 0 || tab.Finished > before; }, "row count");
        // Only the time after the first block: a count known at 900 ms with a first block at 800
        // ms gives 100 ms, and a ratio of 0.125 below.
        const double counted = total.nsecsElapsed() / 1e6 - ours;
        QV_BENCH_CHECK(tab.Result.Total() == rows, "the count says %lld of %lld rows", tab.Result.Total(), rows);
        const TResultModel *m = tab.Result.Model();
        // Column 1 is the name. The smallest name belongs to the last id inserted, so this row can
        // come first only if the whole table was sorted.
        const QString first = m->data(m->index(0, 1), Qt::UserRole).toString();
        QV_BENCH_CHECK(first == QStringLiteral("name 0"), "the first row holds %s", qPrintable(first));
        // What the cursor reads on for the later blocks is not measured here.
        tab.Result.Cancel();
        // The cancelled run has to be over before the next pass executes on the same session.
        tab.WaitDone(before);
        std::printf("run %d: first block %.0f ms, sqlite3 %.0f ms (ratio %.3f); count %.0f ms after it\n", run, ours, theirs, ours / theirs,
                    counted);
        ratios.push_back(ours / theirs);
        counts.push_back(counted / ours);
    }
    // With five runs the median is the third value in order, so one or two outliers do not decide
    // the result.
    qvbench::Target("SQLite ORDER BY first block / sqlite3 (median)", qvbench::Median(ratios), qvbench::AtMost, 1.2, "x", qvbench::Ratio);
    // A count that sorted again would take as long as the sorted first block, or longer.
    qvbench::Target("SQLite row count time / first block time (median)", qvbench::Median(counts), qvbench::AtMost, 0.5, "x", qvbench::Ratio);

    const int before = tab.Finished;
    QElapsedTimer whole;
    whole.start();
    const double first = tab.FirstBlock(QStringLiteral("SELECT * FROM big"));
    // The whole read must end before paging starts, so that its work does not mix into the times
    // and memory taken by Page50.
    tab.WaitDone(before);
    QV_BENCH_CHECK(tab.Result.Total() == rows, "the read counted %lld of %lld rows", tab.Result.Total(), rows);
    std::printf("SQLite     first block of the table %.0f ms, every row read after %.0f ms\n", first, whole.nsecsElapsed() / 1e6);
    // The order can be checked without ORDER BY because id is the table's rowid, and SQLite scans
    // a plain table in rowid order.
    tab.Page50("SQLite", true);
}

void Postgres(qint64 rows)
{
    TDBConnection conn;
    conn.Params = qvbench::PgParams();
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "PostgreSQL: %s", qPrintable(error));
    QSqlQuery q(conn.Database());
    QElapsedTimer t;
    t.start();
    // The order matters: a table left by an earlier run goes first, and ANALYZE needs the filled
    // table. UNLOGGED skips the write-ahead log. The filler adds 200 bytes a row, about 400 MB for
    // 2,000,000 rows.
    for (const QString &sql : {QStringLiteral("DROP TABLE IF EXISTS qv_bench_big"),
                               QStringLiteral("CREATE UNLOGGED TABLE qv_bench_big AS SELECT i::bigint AS id, 'name ' || i AS name, "
                                              "(i * 0.25)::float8 AS amount, TIMESTAMP '2026-01-02' + i * INTERVAL '1 second' AS created, "
                                              "repeat('x', 200) AS filler FROM generate_series(1, %1) AS i")
                                   .arg(rows),
                               QStringLiteral("ANALYZE qv_bench_big")})
        QV_BENCH_CHECK(q.exec(sql), "%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    std::printf("== PostgreSQL: %lld rows made in %lld ms\n", rows, t.elapsed());
    TTab tab(conn, sdPostgreSQL);
    // No ORDER BY: a scan may start anywhere in the table; the blocks still show each row once.
    const int before = tab.Finished;
    const double first = tab.FirstBlock(QStringLiteral("SELECT * FROM qv_bench_big"));
    tab.WaitDone(before);
    QV_BENCH_CHECK(tab.Result.Total() == rows, "the cursor counted %lld of %lld rows", tab.Result.Total(), rows);
    std::printf("PostgreSQL first block %.0f ms\n", first);
    tab.Page50("PostgreSQL", false);
    // Moves the tab off the big table before the drop, as a cursor still open on it would stand in
    // the way of DROP TABLE.
    tab.Result.Execute(QStringLiteral("SELECT 1"));
    tab.Result.Wait();
    // The result is not checked; a table that stays behind is dropped at the start of the next
    // run.
    q.exec(QStringLiteral("DROP TABLE qv_bench_big"));
}

void MariaDb(qint64 rows)
{
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=MySQL"), QStringLiteral("Server=") + qEnvironmentVariable("QV_TEST_MYSQL_HOST"),
                   QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_MYSQL_PORT"),
                   QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_MYSQL_DB"),
                   QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_MYSQL_USER"),
                   QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_MYSQL_PASSWORD")};
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "MariaDB: %s", qPrintable(error));
    QSqlQuery q(conn.Database());
    QElapsedTimer t;
    t.start();
    // seq_1_to_N is a virtual table of MariaDB's Sequence engine, with one row for each number, so
    // this fill needs MariaDB and that engine.
    for (const QString &sql : {QStringLiteral("DROP TABLE IF EXISTS qv_bench_big"),
                               QStringLiteral("CREATE TABLE qv_bench_big (id BIGINT PRIMARY KEY, name VARCHAR(40), amount DOUBLE, created DATETIME)"),
                               QStringLiteral("INSERT INTO qv_bench_big SELECT seq, CONCAT('name ', seq), seq * 0.25, "
                                              "TIMESTAMP '2026-01-02 00:00:00' + INTERVAL seq SECOND FROM seq_1_to_%1")
                                   .arg(rows)})
        QV_BENCH_CHECK(q.exec(sql), "%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    std::printf("== MariaDB: %lld rows made in %lld ms\n", rows, t.elapsed());
    TTab tab(conn, sdMySQL);
    const long rss0 = qvbench::StatusKb("VmRSS:");
    const int before = tab.Finished;
    QElapsedTimer whole;
    whole.start();
    const double first = tab.FirstBlock(QStringLiteral("WITH x AS (SELECT * FROM qv_bench_big) SELECT * FROM x"));
    // Read before WaitDone, so the growth covers only what was held when the first block appeared,
    // not the rest of the read.
    const long rssFirst = qvbench::StatusKb("VmRSS:");
    tab.WaitDone(before);
    const double all = whole.nsecsElapsed() / 1e6;
    QV_BENCH_CHECK(tab.Result.Total() == rows, "the read counted %lld of %lld rows", tab.Result.Total(), rows);
    std::printf("MariaDB    WITH query: first block %.0f ms (RSS +%ld kB), every row read after %.0f ms\n", first, rssFirst - rss0, all);
    // The whole time includes the first block: 500 ms out of 4000 ms gives 0.125 and meets the
    // target, while a block that came only after everything was read would be near 1.
    qvbench::Target("MariaDB WITH query: first block / whole read", first / all, qvbench::AtMost, 0.25, "x", qvbench::Ratio);
    qvbench::Target("MariaDB WITH query: memory growth at the first block", (rssFirst - rss0) / 1024.0, qvbench::AtMost, 20, "MB");
    tab.Page50("MariaDB", false);
    tab.Result.Execute(QStringLiteral("SELECT 1"));
    tab.Result.Wait();
    q.exec(QStringLiteral("DROP TABLE qv_bench_big"));
}

} // namespace

// Arguments: [sqlite rows] [sqlite|pg|mariadb].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 1200 : 3600);
    qvbench::PrintLoad();
    // SQLite keeps its full size in CI: the sorted first block's ratio to sqlite3 grows with the table.
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : qvbench::Size(10000000, 10000000);
    // The engine is the second argument, so picking one means giving a row count too, though that
    // count is used for SQLite alone. A word that matches none of the three measures nothing.
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    // The folder and the database in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    if (only.isEmpty() || only == "sqlite")
        Sqlite(rows, dir.path());
    if ((only.isEmpty() || only == "pg") && !qvbench::PgParams().isEmpty())
        Postgres(qvbench::Size(2000000, 300000));
    if ((only.isEmpty() || only == "mariadb") && !qEnvironmentVariableIsEmpty("QV_TEST_MYSQL_HOST"))
        MariaDb(qvbench::Size(1000000, 500000));
    return qvbench::Finish();
}
