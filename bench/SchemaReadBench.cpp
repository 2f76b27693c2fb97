// Schema read benchmark: a schema of 10,000 tables with 5 columns each on SQLite, PostgreSQL
// and MariaDB; times a connect plus the completion's schema read (tables, views, every
// column with its type, routines) against the engine's client connecting and listing the
// tables with their kinds (sqlite3's sqlite_master, psql's \dt, the mariadb client's SHOW
// FULL TABLES) plus one catalogue query for every column of them, in alternating pairs on
// one processor. Both sides' results are checked on every run.
// SQLite always; the servers with QV_TEST_PG_* and QV_TEST_MYSQL_* (source
// build/servers.env); an engine whose settings are missing is left out.
#include "BenchLimits.h"
#include "BenchSupport.h"

#include "explorer/SchemaReader.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

using namespace qv;

namespace {

constexpr int TableCount = 10000;
const char *const Schema = "qv_schema_bench";
const QStringList ColumnNames = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("amount"), QStringLiteral("created"),
                                 QStringLiteral("note")};

QString TableName(int i)
{
    return QStringLiteral("t_%1").arg(i, 5, 10, QLatin1Char('0'));
}

struct TEngineRun {
    const char *Name;
    const char *Peer;
    QStringList Params;
    QStringList PeerArgs;
    QProcessEnvironment PeerEnv;
    const char *DecimalType; // how the read names numeric(12,2)
    // A line of the peer's table list, and of its column list.
    QRegularExpression Listed, Column;
    std::function<void(QSqlQuery &)> Create, Drop;
};

// PostgreSQL's tables go in batches: one DROP of 10,000 tables overflows the server's lock table.
void DropPgSchema(QSqlQuery &q)
{
    for (int round = 0; round < 40; ++round) {
        qvbench::Exec(q, QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname='%1'").arg(QLatin1String(Schema)));
        if (!q.next() || q.value(0).toInt() == 0)
            break;
        qvbench::Exec(q, QStringLiteral("DO $$ DECLARE r record; BEGIN FOR r IN SELECT tablename FROM pg_tables WHERE schemaname='%1' "
                                        "LIMIT 500 LOOP EXECUTE 'DROP TABLE %1.' || quote_ident(r.tablename); END LOOP; END $$")
                             .arg(QLatin1String(Schema)));
    }
    qvbench::Exec(q, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(QLatin1String(Schema)));
}

void CreatePgSchema(QSqlQuery &q)
{
    qvbench::Exec(q, QStringLiteral("CREATE SCHEMA %1").arg(QLatin1String(Schema)));
    // Batches keep each transaction inside the server's lock table.
    for (int from = 0; from < TableCount; from += 500)
        qvbench::Exec(q, QStringLiteral("DO $$ BEGIN FOR i IN %1..%2 LOOP EXECUTE format('CREATE TABLE %3.t_%s (id int PRIMARY KEY, "
                                        "name varchar(40), amount numeric(12,2), created date, note text)', lpad(i::text, 5, '0')); END LOOP; END $$")
                             .arg(from)
                             .arg(from + 499)
                             .arg(QLatin1String(Schema)));
    // Fresh statistics of the grown catalogue, for both sides' plans alike (a user who may not is no failure).
    q.exec(QStringLiteral("ANALYZE pg_catalog.pg_class"));
    q.exec(QStringLiteral("ANALYZE pg_catalog.pg_attribute"));
}

TEngineRun PgRun()
{
    TEngineRun r{"PG", "psql", qvbench::PgParams(), qvbench::PsqlArgs(), qvbench::PgEnv(), "numeric",
                 // psql's unaligned output: \dt gives "schema|name|table|owner" lines, the
                 // pg_attribute query "t_NNNNN|column|type" lines.
                 QRegularExpression(QStringLiteral("^ *qv_schema_bench *\\| *t_\\d{5} *\\| *table *\\|"), QRegularExpression::MultilineOption),
                 QRegularExpression(QStringLiteral("^ *t_\\d{5} *\\| *(id|name|amount|created|note) *\\| *\\S"),
                                    QRegularExpression::MultilineOption),
                 CreatePgSchema, DropPgSchema};
    // Unaligned output and rows as they come: the peer spends nothing on widths or sorting.
    r.PeerArgs << QStringLiteral("-A") << QStringLiteral("-c") << QStringLiteral("\\dt %1.*").arg(QLatin1String(Schema)) << QStringLiteral("-c")
               << QStringLiteral("SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_catalog.pg_attribute a"
                                 " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                 " WHERE n.nspname = '%1' AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND a.attnum > 0 AND NOT a.attisdropped")
                      .arg(QLatin1String(Schema));
    return r;
}

// On MariaDB the schema is a database, which the read and the client connect to.
TEngineRun MyRun()
{
    TEngineRun r{"MariaDB", "mariadb", qvbench::MyParams(), qvbench::MariadbArgs(), qvbench::MyEnv(), "decimal",
                 QRegularExpression(QStringLiteral("^t_\\d{5}\\tBASE TABLE$"), QRegularExpression::MultilineOption),
                 QRegularExpression(QStringLiteral("^t_\\d{5}\\t(id|name|amount|created|note)\\t\\S"), QRegularExpression::MultilineOption),
                 [](QSqlQuery &q) {
                     qvbench::Exec(q, QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(Schema)));
                     for (int i = 0; i < TableCount; ++i)
                         qvbench::Exec(q, QStringLiteral("CREATE TABLE %1.%2 (id int PRIMARY KEY, name varchar(40), amount decimal(12,2),"
                                                         " created date, note text)")
                                              .arg(QLatin1String(Schema), TableName(i)));
                 },
                 [](QSqlQuery &q) { qvbench::Exec(q, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(Schema))); }};
    if (r.Params.isEmpty())
        return r;
    r.Params.replaceInStrings(QRegularExpression(QStringLiteral("^Database=.*")), QStringLiteral("Database=") + QLatin1String(Schema));
    r.PeerArgs[r.PeerArgs.indexOf(QStringLiteral("-D")) + 1] = QLatin1String(Schema);
    r.PeerArgs << QStringLiteral("--batch") << QStringLiteral("--skip-column-names") << QStringLiteral("-e")
               << QStringLiteral("SHOW FULL TABLES; SELECT table_name, column_name, column_type FROM information_schema.columns"
                                 " WHERE table_schema = '%1'")
                      .arg(QLatin1String(Schema));
    return r;
}

// SQLite's file lives in the bench's temporary folder; its peer is the sqlite3 shell.
TEngineRun SqliteRun(const QString &file)
{
    auto exec = [](QSqlQuery &q, const QString &body) {
        qvbench::Exec(q, QStringLiteral("BEGIN"));
        for (int i = 0; i < TableCount; ++i)
            qvbench::Exec(q, body.arg(TableName(i)));
        qvbench::Exec(q, QStringLiteral("COMMIT"));
    };
    TEngineRun r{"SQLite", "sqlite3", {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + file},
                 {file, QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table','view')"),
                  QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_master m JOIN pragma_table_info(m.name) p"
                                 " WHERE m.type IN ('table','view')")},
                 QProcessEnvironment::systemEnvironment(), "NUMERIC",
                 QRegularExpression(QStringLiteral("^t_\\d{5}\\|table$"), QRegularExpression::MultilineOption),
                 QRegularExpression(QStringLiteral("^t_\\d{5}\\|(id|name|amount|created|note)\\|\\S"), QRegularExpression::MultilineOption),
                 [exec](QSqlQuery &q) {
                     exec(q, QStringLiteral("CREATE TABLE %1 (id int PRIMARY KEY, name varchar(40), amount NUMERIC(12,2), created date,"
                                            " note text)"));
                 },
                 [exec](QSqlQuery &q) {
                     if (qvbench::Count(q, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'")) > 0)
                         exec(q, QStringLiteral("DROP TABLE IF EXISTS %1"));
                 }};
    return r;
}

void CheckOurs(const TEngineRun &run, const TSchemaInfo &info)
{
    QV_BENCH_CHECK(info.Ok, "%s schema read failed: %s", run.Name, qPrintable(info.Error));
    int found = 0;
    for (int i = 0; i < TableCount; ++i) {
        const QString name = TableName(i);
        const auto it = info.Columns.constFind(name);
        if (it == info.Columns.constEnd())
            continue;
        ++found;
        QStringList names;
        for (const QString &entry : *it)
            names << entry.section(QLatin1Char(' '), 0, 0);
        QV_BENCH_CHECK(names == ColumnNames, "%s has the columns %s", qPrintable(name), qPrintable(names.join(QLatin1Char(','))));
        QV_BENCH_CHECK(it->at(2).contains(QLatin1String(run.DecimalType)), "%s: amount read as %s", qPrintable(name), qPrintable(it->at(2)));
    }
    QV_BENCH_CHECK(found == TableCount, "the %s read holds %d of %d tables", run.Name, found, TableCount);
}

void CheckPeer(const TEngineRun &run, const QString &file)
{
    QFile f(file);
    QV_BENCH_CHECK(f.open(QIODevice::ReadOnly), "cannot read %s's output %s", run.Peer, qPrintable(file));
    const QString text = QString::fromUtf8(f.readAll());
    qsizetype tables = 0, columns = 0;
    for (auto it = run.Listed.globalMatch(text); it.hasNext(); it.next())
        ++tables;
    for (auto it = run.Column.globalMatch(text); it.hasNext(); it.next())
        ++columns;
    QV_BENCH_CHECK(tables == TableCount && columns == 5 * TableCount, "%s listed %lld tables and %lld columns", run.Peer, qlonglong(tables),
                   qlonglong(columns));
}

void Measure(const TEngineRun &run, int pairs, const QString &peerOut)
{
    TDBConnection setup;
    setup.Params = run.Params;
    // The schema's own database may not be there yet: the setup connects to the test database.
    setup.Params.replaceInStrings(QRegularExpression(QStringLiteral("^Database=") + QLatin1String(Schema) + QLatin1Char('$')),
                                  QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_MYSQL_DB"));
    QString error;
    QV_BENCH_CHECK(setup.Open(&error), "cannot connect to %s: %s", run.Name, qPrintable(error));
    QSqlQuery q(setup.Database());
    run.Drop(q);
    run.Create(q);

    // One pair of each first, so neither side pays for a cold start.
    CheckOurs(run, ReadSchemaInfoFromParams(run.Params));
    qvbench::RunTool(QLatin1String(run.Peer), run.PeerArgs, peerOut, run.PeerEnv);
    CheckPeer(run, peerOut);

    std::vector<double> ratios, ours, theirs;
    for (int pair = 0; pair < pairs; ++pair) {
        double mine = 0, cli = 0;
        for (int side = 0; side < 2; ++side) {
            // The side that goes first alternates.
            if ((side == 0) == (pair % 2 == 0)) {
                QElapsedTimer t;
                t.start();
                const TSchemaInfo info = ReadSchemaInfoFromParams(run.Params);
                mine = t.nsecsElapsed() / 1e6;
                CheckOurs(run, info);
            } else {
                QFile::remove(peerOut);
                cli = qvbench::RunTool(QLatin1String(run.Peer), run.PeerArgs, peerOut, run.PeerEnv);
                CheckPeer(run, peerOut);
            }
        }
        std::printf("%s pair %2d: connect + schema read %7.1f ms | %s %7.1f ms | ratio %.3f\n", run.Name, pair + 1, mine, run.Peer, cli,
                    mine / cli);
        ratios.push_back(mine / cli);
        ours.push_back(mine);
        theirs.push_back(cli);
    }
    std::printf("%s median: %.1f ms against %s's %.1f ms\n", run.Name, qvbench::Median(ours), run.Peer, qvbench::Median(theirs));
    qvbench::PrintLoad();
    const QByteArray name = QByteArray(run.Name) + " 10k tables: connect + schema read / " + run.Peer + " table list + columns (median)";
    // SQLite's own work (parsing the schema, then a table lookup for each pragma) is nine
    // tenths of both sides' time: the read is held to its shell's time with one pass over the
    // catalogue and nothing of its own per row but the entry it keeps.
    qvbench::Target(name.constData(), qvbench::Median(ratios), qvbench::AtMost, 1.0, "x", qvbench::Ratio);
    run.Drop(q);
}

} // namespace

// Arguments: [pairs].
int main(int argc, char **argv)
{
    // As the program does at start.
    PrepareSqliteLibrary();
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    const int pairs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : (qvbench::CiMode() ? 7 : 11);
    qvbench::StayOnThisProcessor();
    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    qvbench::OnEachServer(std::vector<TEngineRun>{SqliteRun(dir.filePath(QStringLiteral("schema.db"))), PgRun(), MyRun()},
                          [&](const TEngineRun &run) { Measure(run, pairs, dir.filePath(QStringLiteral("peer.txt"))); });
    return qvbench::Finish();
}
