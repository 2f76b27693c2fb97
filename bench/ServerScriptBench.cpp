// A script of 50,000 INSERT statements run on PostgreSQL and on MariaDB through the
// editor's script runner (read, split, run on one connection) and through psql -f and
// the mariadb client reading the same file, in the same run; each statement commits
// on its own in all four, as the clients run a script. The rows are counted after each.
// Needs QV_TEST_PG_* and QV_TEST_MYSQL_* (source build/servers.env).
#include "BenchSupport.h"

#include "editor/exec/SQLExecScript.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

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

} // namespace

// Arguments: [statements] [runs].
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
    return qvbench::Finish();
}
