// Statement execution benchmark on a big SQLite table: time to the first
// block, memory while paging 50 blocks, CSV export rows per second.
#include "editor/ExportRunner.h"
#include "editor/ResultSession.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10000000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    {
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
        std::printf("table: %lld rows generated in %lld ms\n", rows, t.elapsed());
    }
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + file};
    QString err;
    if (!conn.Open(&err)) {
        std::printf("open failed: %s\n", qPrintable(err));
        return 1;
    }
    TResultSession s;
    s.Connection = &conn;
    s.Dialect = sdSQLite;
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
        req.Dialect = sdSQLite;
        QElapsedTimer t2;
        t2.start();
        const TSQLExecOutcome o = RunStatement(conn.Database(), req);
        std::printf("first block alone (%lld rows): %lld ms (server reported %lld ms)\n", qint64(o.Rows.size()), t2.elapsed(), o.ElapsedMs);
    }
    const long rss0 = RssKb();
    long rssMax = rss0;
    QElapsedTimer tp;
    tp.start();
    for (int b = 0; b < 50; ++b) {
        s.FetchBlock(false);
        WaitFinished(s);
        rssMax = qMax(rssMax, RssKb());
    }
    std::printf("paging 50 blocks: %lld ms total, RSS before %ld kB, max %ld kB, after %ld kB, offset %lld\n", tp.elapsed(), rss0, rssMax,
                RssKb(), s.BlockOffset());
    const qint64 exportRows = qMin<qint64>(rows, 1000000);
    std::atomic<qint64> progress{0};
    std::atomic_bool cancel{false};
    QElapsedTimer te;
    te.start();
    TExportOptions opt;
    const TExportOutcome out = ExportStatement(conn.Database(), QStringLiteral("SELECT * FROM big LIMIT %1").arg(exportRows), efCSV, opt,
                                               dir.filePath(QStringLiteral("out.csv")), &progress, &cancel);
    const qint64 ms = qMax<qint64>(1, te.elapsed());
    std::printf("CSV export: %lld rows in %lld ms = %lld rows/s (%s)\n", out.Rows, ms, out.Rows * 1000 / ms, out.Ok ? "ok" : qPrintable(out.Error));
    return 0;
}
