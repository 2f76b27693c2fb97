// A script of 50,000 INSERT statements run on PostgreSQL and on MariaDB through the
// editor's script runner (read, split, run on one connection) and through psql -f and
// the mariadb client reading the same file, in the same run; each statement commits
// on its own in all four, as the clients run a script. The rows are counted after each.
// Then a plain dump of a PostgreSQL database (192 MB, 8 MB in CI: COPY rows, keys,
// indexes) restored into an empty database by the editor's script run of its text
// and by psql -f, pairs alternating, each side on a server checkpointed and
// holding neither restore: the rows and the catalogue after each are the
// same, the time at most the client's, and the memory the run takes above the text
// well under 100 MB.
// Needs QV_TEST_PG_* and QV_TEST_MYSQL_* (source build/servers.env).
#include "BenchSupport.h"

#include "editor/exec/SQLExecScript.h"
#include "platform/Connection.h"
#include "platform/ScriptText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <malloc.h>

using namespace qv;

namespace {

struct TEngine {
    const char *Name;
    TSQLDialect Dialect;
    QStringList Params;
    QString Client;
    QStringList ClientArgs;
    QProcessEnvironment Env;
};

QStringList WithDatabase(QStringList params, const QString &db)
{
    for (QString &p : params)
        if (p.startsWith(QLatin1String("Database=")))
            p = QStringLiteral("Database=") + db;
    return params;
}

QStringList PsqlOn(const QString &db)
{
    QStringList args = qvbench::PsqlArgs();
    args[args.indexOf(QStringLiteral("-d")) + 1] = db;
    return args;
}

// What a restore leaves (its names read as the public schema's, whatever path the dump set): every table's rows (count and a sum of their texts' hashes) and the
// catalogue's indexes and constraints.
QString Restored(QSqlQuery &q)
{
    QString out;
    qvbench::Exec(q, QStringLiteral("SET search_path TO public"));
    qvbench::Exec(q, QStringLiteral("SELECT string_agg(indexdef, E'\n' ORDER BY indexdef) FROM pg_indexes WHERE schemaname = 'public'"));
    if (q.next())
        out += q.value(0).toString();
    qvbench::Exec(q, QStringLiteral("SELECT string_agg(conname || ' ' || pg_get_constraintdef(oid), E'\n' ORDER BY conname) FROM pg_constraint "
                                    "WHERE connamespace = 'public'::regnamespace"));
    if (q.next())
        out += q.value(0).toString();
    for (const char *t : {"qv_dump_items", "qv_dump_notes"}) {
        qvbench::Exec(q, QStringLiteral("SELECT count(*), sum(hashtext(x::text)::bigint) FROM %1 x").arg(QLatin1String(t)));
        if (q.next())
            out += QStringLiteral("\n%1 %2 %3").arg(QLatin1String(t), q.value(0).toString(), q.value(1).toString());
    }
    q.finish();
    return out;
}

// A plain dump of mb megabytes restored by the editor's script run and by psql -f.
void RestoreDump(const QTemporaryDir &dir, qint64 mb, int runs)
{
    TDBConnection admin;
    admin.Params = qvbench::PgParams();
    QString error;
    QV_BENCH_CHECK(admin.Open(&error), "PostgreSQL: cannot connect: %s", qPrintable(error));
    QSqlQuery a(admin.Database());
    const auto fresh = [&](const QString &db) {
        qvbench::Exec(a, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db));
        qvbench::Exec(a, QStringLiteral("CREATE DATABASE %1").arg(db));
    };
    // The source: a table of many rows of every common kind (NULLs, quotes, tabs,
    // backslashes, non-ASCII), a second one referring to it, keys and indexes.
    fresh(QStringLiteral("qv_dump_src"));
    {
        TDBConnection src;
        src.Params = WithDatabase(qvbench::PgParams(), QStringLiteral("qv_dump_src"));
        QV_BENCH_CHECK(src.Open(&error), "cannot open the source: %s", qPrintable(error));
        QSqlQuery q(src.Database());
        const qint64 rows = mb * 1024 * 1024 / 124; // a dump line of about 124 bytes a row
        qvbench::Exec(q, QStringLiteral("CREATE TABLE qv_dump_items (id bigint PRIMARY KEY, name text NOT NULL, amount numeric(12,2), "
                                        "seen timestamptz, note text, flag boolean)"));
        qvbench::Exec(q, QStringLiteral("INSERT INTO qv_dump_items SELECT i, 'name ' || i || ' café 東', (i % 100000) / 7.0, "
                                        "timestamptz '2020-01-01' + i * interval '1 minute', CASE WHEN i % 5 = 0 THEN NULL ELSE "
                                        "E'it''s; a\\ttab and a \\\\ backslash -- ' || md5(i::text) END, i % 2 = 0 FROM generate_series(1, %1) i")
                                            .arg(rows));
        qvbench::Exec(q, QStringLiteral("CREATE TABLE qv_dump_notes (id serial PRIMARY KEY, item bigint REFERENCES qv_dump_items, body text)"));
        qvbench::Exec(q, QStringLiteral("INSERT INTO qv_dump_notes (item, body) SELECT i, repeat('x', 40) FROM generate_series(1, %1, 10) i").arg(rows));
        qvbench::Exec(q, QStringLiteral("CREATE INDEX qv_dump_items_name ON qv_dump_items (name)"));
        qvbench::Exec(q, QStringLiteral("CREATE INDEX qv_dump_notes_item ON qv_dump_notes (item)"));
    }
    const QString dump = dir.filePath(QStringLiteral("plain.sql"));
    const QStringList dumpArgs = {QStringLiteral("-h"), qEnvironmentVariable("QV_TEST_PG_HOST"), QStringLiteral("-p"), qEnvironmentVariable("QV_TEST_PG_PORT"),
                QStringLiteral("-U"), qEnvironmentVariable("QV_TEST_PG_USER"), QStringLiteral("--no-owner"), QStringLiteral("-f"), dump,
                QStringLiteral("qv_dump_src")};
    qvbench::RunTool(QStringLiteral("pg_dump"), dumpArgs, QString(), qvbench::PgEnv());
    const qint64 bytes = QFileInfo(dump).size();
    std::printf("plain dump of %.1f MB\n", bytes / 1048576.0);
    QString expected;
    {
        TDBConnection src;
        src.Params = WithDatabase(qvbench::PgParams(), QStringLiteral("qv_dump_src"));
        QV_BENCH_CHECK(src.Open(&error), "cannot open the source: %s", qPrintable(error));
        QSqlQuery q(src.Database());
        expected = Restored(q);
    }
    // Each side starts on a server that has written out its dirty pages and holds
    // neither restore: a checkpoint or the autovacuum of the other side's tables
    // falls into neither's time.
    const auto settle = [&](const QString &db) {
        for (const char *other : {"qv_dump_cli", "qv_dump_own"})
            qvbench::Exec(a, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(other)));
        qvbench::Exec(a, QStringLiteral("CREATE DATABASE %1").arg(db));
        qvbench::Exec(a, QStringLiteral("CHECKPOINT"));
    };
    const auto runCli = [&] {
        settle(QStringLiteral("qv_dump_cli"));
        const double ms = qvbench::RunTool(QStringLiteral("psql"), PsqlOn(QStringLiteral("qv_dump_cli")) << QStringLiteral("-f") << dump,
                                           QString(), qvbench::PgEnv());
        TDBConnection c;
        c.Params = WithDatabase(qvbench::PgParams(), QStringLiteral("qv_dump_cli"));
        QV_BENCH_CHECK(c.Open(&error), "%s", qPrintable(error));
        QSqlQuery q(c.Database());
        QV_BENCH_CHECK(Restored(q) == expected, "psql's restore is not the source");
        return ms;
    };
    double peakMb = 0;
    const auto runOwn = [&] {
        settle(QStringLiteral("qv_dump_own"));
        // The text as the editor holds it once the file is open.
        QString text;
        {
            QFile f(dump);
            QV_BENCH_CHECK(f.open(QIODevice::ReadOnly), "cannot read the dump");
            text = ScriptTextFromBytes(f.readAll());
        }
        TDBConnection own;
        own.Params = WithDatabase(qvbench::PgParams(), QStringLiteral("qv_dump_own"));
        QV_BENCH_CHECK(own.Open(&error), "%s", qPrintable(error));
        malloc_trim(0);
        const long before = qvbench::StatusKb("VmRSS:");
        QV_BENCH_CHECK(qvbench::ResetPeak(), "the peak memory cannot be reset");
        QElapsedTimer t;
        t.start();
        QStringList log;
        const TScriptSummary s = RunScriptText(own.Database(), text, sdPostgreSQL, {}, [&](const QString &line, bool isError) {
            if (isError)
                log << line;
        }, [](int, int) {}, nullptr);
        const double ms = t.nsecsElapsed() / 1e6;
        peakMb = (qvbench::StatusKb("VmHWM:") - before) / 1024.0;
        QV_BENCH_CHECK(s.Errors == 0, "the restore failed: %s\n%s", qPrintable(s.Text), qPrintable(log.join(QLatin1Char('\n'))));
        QSqlQuery q(own.Database());
        const QString got = Restored(q);
        QV_BENCH_CHECK(got == expected, "the program's restore is not the source:\n%s\nbut\n%s", qPrintable(got), qPrintable(expected));
        q.finish();
        own.Close();
        return ms;
    };
    std::vector<double> ratios, extra;
    for (int run = 0; run <= runs; ++run) {
        // The side that goes first alternates.
        double cli = run % 2 ? runCli() : 0;
        const double ms = runOwn();
        if (run % 2 == 0)
            cli = runCli();
        std::printf("restore run %d: program %8.1f ms, %.1f MB above the text | psql -f %8.1f ms | ratio %.3f\n", run, ms, peakMb, cli, ms / cli);
        std::fflush(stdout);
        if (run == 0)
            continue; // the first round warms the server's caches
        ratios.push_back(ms / cli);
        extra.push_back(peakMb);
    }
    for (const char *db : {"qv_dump_src", "qv_dump_cli", "qv_dump_own"})
        a.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(db)));
    qvbench::PrintLoad();
    qvbench::Target("PostgreSQL restore of a plain dump / psql -f (median ratio)", qvbench::Median(ratios), qvbench::AtMost, 1.0, "x",
                    qvbench::Ratio);
    qvbench::Target("PostgreSQL restore of a plain dump: memory above the text", *std::max_element(extra.begin(), extra.end()),
                    qvbench::AtMost, 50, "MB");
}

} // namespace

// Arguments: [statements] [runs] [restore megabytes].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 3600);
    qvbench::PrintLoad();
    if (qEnvironmentVariableIsEmpty("QV_TEST_PG_HOST") || qEnvironmentVariableIsEmpty("QV_TEST_MYSQL_HOST"))
        qvbench::Skip("QV_TEST_PG_* or QV_TEST_MYSQL_* not set (source build/servers.env)");
    const int statements = argc > 1 ? QByteArray(argv[1]).toInt() : int(qvbench::Size(50000, 20000));
    const int runs = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    const QString script = dir.filePath(QStringLiteral("inserts.sql"));
    {
        QFile f(script);
        const QByteArray data = qvbench::InsertScript(statements, "qv_bench_script");
        QV_BENCH_CHECK(f.open(QIODevice::WriteOnly) && f.write(data) == data.size(), "cannot write %s", qPrintable(script));
    }
    const TEngine engines[] = {
        {"PostgreSQL", sdPostgreSQL, qvbench::PgParams(), QStringLiteral("psql"),
         qvbench::PsqlArgs() << QStringLiteral("-f") << script,
         qvbench::PgEnv()},
        {"MariaDB", sdMySQL, qvbench::MyParams(), QStringLiteral("mariadb"), qvbench::MariadbArgs() << QStringLiteral("-e") << QStringLiteral("source ") + script,
         qvbench::MyEnv()},
    };
    for (const TEngine &e : engines) {
        TDBConnection conn;
        conn.Params = e.Params;
        QString error;
        QV_BENCH_CHECK(conn.Open(&error), "%s: cannot connect: %s", e.Name, qPrintable(error));
        QSqlQuery q(conn.Database());
        const auto fresh = [&] {
            q.exec(QStringLiteral("DROP TABLE qv_bench_script"));
            qvbench::Exec(q, QStringLiteral("CREATE TABLE qv_bench_script (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40), amount DOUBLE PRECISION, note VARCHAR(60))"));
        };
        const auto check = [&](const char *who) {
            qvbench::Exec(q, QStringLiteral("SELECT COUNT(*), SUM(id) FROM qv_bench_script WHERE note = 'it''s line; -- not a comment'"));
            QV_BENCH_CHECK(q.next() && q.value(0).toLongLong() == statements &&
                               q.value(1).toLongLong() == qint64(statements) * (statements + 1) / 2,
                           "%s, %s: the rows are not the script's", e.Name, who);
            q.finish();
        };
        std::vector<double> ratios;
        for (int run = 1; run <= runs; ++run) {
            fresh();
            const double cli = qvbench::RunTool(e.Client, e.ClientArgs, QString(), e.Env);
            check(qPrintable(e.Client));
            fresh();
            QElapsedTimer t;
            t.start();
            QFile f(script);
            QV_BENCH_CHECK(f.open(QIODevice::ReadOnly), "cannot read %s", qPrintable(script));
            const TScriptSummary s = RunScript(conn.Database(), SplitScriptStatements(QString::fromUtf8(f.readAll()), e.Dialect), {}, {}, nullptr);
            const double ms = t.nsecsElapsed() / 1e6;
            QV_BENCH_CHECK(s.Errors == 0, "%s: the runner failed: %s", e.Name, qPrintable(s.Text));
            check("the runner");
            std::printf("%s run %d: program %8.1f ms | %s %8.1f ms | ratio %.3f\n", e.Name, run, ms, qPrintable(e.Client), cli, ms / cli);
            ratios.push_back(ms / cli);
        }
        q.exec(QStringLiteral("DROP TABLE qv_bench_script"));
        qvbench::Target(qPrintable(QStringLiteral("%1 script of INSERTs / %2 (median ratio)").arg(QLatin1String(e.Name), e.Client)),
                        qvbench::Median(ratios), qvbench::AtMost, 1.2, "x", qvbench::Ratio);
    }
    // The restore's pairs are short in CI: five of them, so one slowed pair does not make the median.
    RestoreDump(dir, argc > 3 ? QByteArray(argv[3]).toLongLong() : qvbench::Size(192, 8), argc > 2 ? runs : 5);
    return qvbench::Finish();
}
