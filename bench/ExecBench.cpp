// Statement execution benchmark on a big table, SQLite and PostgreSQL: time to
// the first block, memory while paging 50 blocks, CSV export rows per second.
#include "editor/ExportRunner.h"
#include "editor/ResultSession.h"
#include "editor/SQLExecStatement.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace qv;

namespace {

long RssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void WaitFinished(TResultSession &s)
{
    QEventLoop loop;
    QObject::connect(&s, &TResultSession::Finished, &loop, &QEventLoop::quit);
    loop.exec();
}

// First block, paging and CSV export on the table "big" of an open connection.
void Measure(TDBConnection &conn, TSQLDialect dialect, qint64 rows, const QString &folder)
{
    TResultSession s;
    s.Connection = &conn;
    s.Dialect = dialect;
    QElapsedTimer t;
    t.start();
    // The first block arrives before the count; time both.
    qint64 firstShown = -1;
    {
        QEventLoop loop;
        QObject::connect(&s, &TResultSession::ResultChanged, &loop, [&]() {
            if (firstShown < 0 && s.Model())
                firstShown = t.elapsed();
        });
        QObject::connect(&s, &TResultSession::Finished, &loop, &QEventLoop::quit);
        s.Execute(QStringLiteral("SELECT * FROM big"));
        loop.exec();
    }
    const qint64 firstWithCount = t.elapsed();
    std::printf("first block on screen: %lld ms; total counted (%lld rows) after %lld ms; status: %s\n", firstShown, s.Total(),
                firstWithCount, qPrintable(s.StatusText));
    {
        TSQLExecRequest req;
        req.Statement = QStringLiteral("SELECT * FROM big");
        req.SentSql = FirstBlockStatement(req.Statement, dialect);
        req.Dialect = dialect;
        QElapsedTimer t2;
        t2.start();
        const TSQLExecOutcome o = RunStatement(conn.Database(), req);
        std::printf("first block alone (%lld rows): %lld ms (server reported %lld ms)\n", qint64(o.Rows.size()), t2.elapsed(), o.ElapsedMs);
    }
    const long rss0 = RssKb();
    long rssMax = rss0;
    QElapsedTimer tp;
    tp.start();
    qint64 slowest = 0;
    for (int b = 0; b < 50; ++b) {
        QElapsedTimer tb;
        tb.start();
        s.FetchBlock(false);
        WaitFinished(s);
        slowest = qMax(slowest, tb.elapsed());
        rssMax = qMax(rssMax, RssKb());
    }
    std::printf("paging 50 blocks: %lld ms total (slowest block %lld ms), RSS before %ld kB, max %ld kB, after %ld kB, offset %lld\n",
                tp.elapsed(), slowest, rss0, rssMax, RssKb(), s.BlockOffset());
    const qint64 exportRows = qMin<qint64>(rows, 1000000);
    for (int run = 0; run < 2; ++run) {
        std::atomic<qint64> progress{0};
        std::atomic_bool cancel{false};
        QElapsedTimer te;
        te.start();
        TExportOptions opt;
        const TExportOutcome out = ExportStatement(conn.Database(), QStringLiteral("SELECT * FROM big ORDER BY id LIMIT %1").arg(exportRows), efCSV,
                                                   opt, folder + QStringLiteral("/out.csv"), &progress, &cancel);
        const qint64 ms = qMax<qint64>(1, te.elapsed());
        std::printf("CSV export run %d: %lld rows in %lld ms = %lld rows/s, %lld bytes (%s)\n", run + 1, out.Rows, ms, out.Rows * 1000 / ms,
                    QFileInfo(folder + QStringLiteral("/out.csv")).size(), out.Ok ? "ok" : qPrintable(out.Error));
    }
}

} // namespace

// Arguments: [rows] [sqlite|pg]; PostgreSQL runs when QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB are set.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10000000;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    QTemporaryDir dir;
    if (only.isEmpty() || only == "sqlite") {
        const QString file = dir.filePath(QStringLiteral("bench.db"));
        // Bulk load through the raw handle: the Qt layer is not what is measured.
        sqlite3 *h = nullptr;
        sqlite3_open(file.toUtf8().constData(), &h);
        sqlite3_exec(h, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                        "CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount REAL, created TEXT)", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO big VALUES (?, ?, ?, ?)", -1, &st, nullptr);
        QElapsedTimer t;
        t.start();
        for (qint64 i = 1; i <= rows; ++i) {
            const QByteArray name = "name " + QByteArray::number(i);
            sqlite3_bind_int64(st, 1, i);
            sqlite3_bind_text(st, 2, name.constData(), name.size(), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, i * 0.25);
            sqlite3_bind_text(st, 4, "2026-01-02 03:04:05", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        std::printf("== SQLite\ntable: %lld rows generated in %lld ms\n", rows, t.elapsed());
        TDBConnection conn;
        conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + file};
        QString err;
        if (!conn.Open(&err)) {
            std::printf("open failed: %s\n", qPrintable(err));
            return 1;
        }
        Measure(conn, sdSQLite, rows, dir.path());
        std::fflush(stdout);
    }
    if ((only.isEmpty() || only == "pg") && !qEnvironmentVariableIsEmpty("QV_TEST_PG_HOST")) {
        TDBConnection conn;
        conn.Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + qEnvironmentVariable("QV_TEST_PG_HOST"),
                       QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_PG_PORT"),
                       QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_PG_DB"),
                       QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_PG_USER"),
                       QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_PG_PASSWORD")};
        QString err;
        if (!conn.Open(&err)) {
            std::printf("PostgreSQL open failed: %s\n", qPrintable(err));
            return 1;
        }
        QElapsedTimer t;
        t.start();
        QSqlQuery q(conn.Database());
        // One statement on the server: generate_series fills the table without a round trip per row.
        for (const QString &sql : {QStringLiteral("DROP TABLE IF EXISTS big"),
                                   QStringLiteral("CREATE UNLOGGED TABLE big AS SELECT i::bigint AS id, 'name ' || i AS name, "
                                                  "(i * 0.25)::float8 AS amount, '2026-01-02 03:04:05'::text AS created "
                                                  "FROM generate_series(1, %1) AS i").arg(rows),
                                   QStringLiteral("ALTER TABLE big ADD PRIMARY KEY (id)"), QStringLiteral("ANALYZE big")}) {
            if (!q.exec(sql)) {
                std::printf("PostgreSQL: %s\n", qPrintable(q.lastError().text()));
                return 1;
            }
        }
        std::printf("== PostgreSQL\ntable: %lld rows generated in %lld ms\n", rows, t.elapsed());
        Measure(conn, sdPostgreSQL, rows, dir.path());
        q.exec(QStringLiteral("DROP TABLE big"));
    }
    return 0;
}
