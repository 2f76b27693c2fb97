// Schema read benchmark: a PostgreSQL schema of 10,000 tables with 5 columns
// each; times a connect plus the completion's schema read (tables, views, every
// column with its type, routines) against psql connecting and running \dt of the
// schema plus one pg_attribute query for every column of it, in alternating pairs
// on one processor. Both sides' results are checked on every run.
// Needs QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB (source build/servers.env).
#include "BenchLimits.h"
#include "BenchSupport.h"

#include "explorer/SchemaReader.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace qv;

namespace {

constexpr int TableCount = 10000;
const char *const Schema = "qv_schema_bench";
const QStringList ColumnNames = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("amount"), QStringLiteral("created"),
                                 QStringLiteral("note")};

void Exec(QSqlQuery &q, const QString &sql)
{
    QV_BENCH_CHECK(q.exec(sql), "%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

QString TableName(int i)
{
    return QStringLiteral("t_%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Tables go in batches: one DROP of 10,000 tables overflows the server's lock table.
void DropBenchSchema(QSqlQuery &q)
{
    for (int round = 0; round < 40; ++round) {
        Exec(q, QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname='%1'").arg(QLatin1String(Schema)));
        if (!q.next() || q.value(0).toInt() == 0)
            break;
        Exec(q, QStringLiteral("DO $$ DECLARE r record; BEGIN FOR r IN SELECT tablename FROM pg_tables WHERE schemaname='%1' "
                               "LIMIT 500 LOOP EXECUTE 'DROP TABLE %1.' || quote_ident(r.tablename); END LOOP; END $$")
                    .arg(QLatin1String(Schema)));
    }
    Exec(q, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(QLatin1String(Schema)));
}

void CheckOurs(const TSchemaInfo &info)
{
    QV_BENCH_CHECK(info.Ok, "schema read failed: %s", qPrintable(info.Error));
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
        QV_BENCH_CHECK(it->at(2).contains(QLatin1String("numeric")), "%s: amount read as %s", qPrintable(name), qPrintable(it->at(2)));
    }
    QV_BENCH_CHECK(found == TableCount, "the read holds %d of %d tables", found, TableCount);
}

// psql's unaligned output: \dt gives "schema|name|table|owner" lines, the
// pg_attribute query "t_NNNNN|column|type" lines.
void CheckPeer(const QString &file)
{
    QFile f(file);
    QV_BENCH_CHECK(f.open(QIODevice::ReadOnly), "cannot read psql's output %s", qPrintable(file));
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression listed(QStringLiteral("^ *qv_schema_bench *\\| *t_\\d{5} *\\| *table *\\|"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression column(QStringLiteral("^ *t_\\d{5} *\\| *(id|name|amount|created|note) *\\| *\\S"),
                                           QRegularExpression::MultilineOption);
    qsizetype tables = 0, columns = 0;
    for (auto it = listed.globalMatch(text); it.hasNext(); it.next())
        ++tables;
    for (auto it = column.globalMatch(text); it.hasNext(); it.next())
        ++columns;
    QV_BENCH_CHECK(tables == TableCount && columns == 5 * TableCount, "psql listed %lld tables and %lld columns", qlonglong(tables),
                   qlonglong(columns));
}

} // namespace

// Arguments: [pairs].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    if (qvbench::PgParams().isEmpty())
        qvbench::Skip("QV_TEST_PG_* not set (source build/servers.env)");
    const int pairs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : (qvbench::CiMode() ? 7 : 11);
    qvbench::StayOnThisProcessor();

    TDBConnection setup;
    setup.Params = qvbench::PgParams();
    QString error;
    QV_BENCH_CHECK(setup.Open(&error), "cannot connect: %s", qPrintable(error));
    QSqlQuery q(setup.Database());
    DropBenchSchema(q);
    Exec(q, QStringLiteral("CREATE SCHEMA %1").arg(QLatin1String(Schema)));
    // Batches keep each transaction inside the server's lock table.
    for (int from = 0; from < TableCount; from += 500)
        Exec(q, QStringLiteral("DO $$ BEGIN FOR i IN %1..%2 LOOP EXECUTE format('CREATE TABLE %3.t_%s (id int PRIMARY KEY, "
                               "name varchar(40), amount numeric(12,2), created date, note text)', lpad(i::text, 5, '0')); END LOOP; END $$")
                    .arg(from)
                    .arg(from + 499)
                    .arg(QLatin1String(Schema)));
    // Fresh statistics of the grown catalogue, for both sides' plans alike (a user who may not is no failure).
    q.exec(QStringLiteral("ANALYZE pg_catalog.pg_class"));
    q.exec(QStringLiteral("ANALYZE pg_catalog.pg_attribute"));

    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    const QString peerOut = dir.filePath(QStringLiteral("psql.txt"));
    // Unaligned output and rows as they come: the peer spends nothing on widths or sorting.
    QStringList peer = qvbench::PsqlArgs();
    peer << QStringLiteral("-A") << QStringLiteral("-c") << QStringLiteral("\\dt %1.*").arg(QLatin1String(Schema)) << QStringLiteral("-c")
         << QStringLiteral("SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_catalog.pg_attribute a"
                           " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                           " WHERE n.nspname = '%1' AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND a.attnum > 0 AND NOT a.attisdropped")
                .arg(QLatin1String(Schema));

    // One pair of each first, so neither side pays for a cold start.
    CheckOurs(ReadSchemaInfoFromParams(setup.Params));
    qvbench::RunTool(QStringLiteral("psql"), peer, peerOut, qvbench::PgEnv());
    CheckPeer(peerOut);

    std::vector<double> ratios, ours, theirs;
    for (int pair = 0; pair < pairs; ++pair) {
        double mine = 0, cli = 0;
        for (int side = 0; side < 2; ++side) {
            // The side that goes first alternates.
            if ((side == 0) == (pair % 2 == 0)) {
                QElapsedTimer t;
                t.start();
                const TSchemaInfo info = ReadSchemaInfoFromParams(setup.Params);
                mine = t.nsecsElapsed() / 1e6;
                CheckOurs(info);
            } else {
                QFile::remove(peerOut);
                cli = qvbench::RunTool(QStringLiteral("psql"), peer, peerOut, qvbench::PgEnv());
                CheckPeer(peerOut);
            }
        }
        std::printf("pair %2d: connect + schema read %7.1f ms | psql \\dt + pg_attribute %7.1f ms | ratio %.3f\n", pair + 1, mine, cli,
                    mine / cli);
        ratios.push_back(mine / cli);
        ours.push_back(mine);
        theirs.push_back(cli);
    }
    std::printf("median: %.1f ms against psql's %.1f ms\n", qvbench::Median(ours), qvbench::Median(theirs));
    qvbench::PrintLoad();
    qvbench::Target("PG 10k tables: connect + schema read / psql \\dt + pg_attribute (median)", qvbench::Median(ratios), qvbench::AtMost, 1.2,
                    "x", qvbench::Ratio);
    DropBenchSchema(q);
    return qvbench::Finish();
}
