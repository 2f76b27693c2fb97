// Schema compare benchmark: two PostgreSQL schemas of 1,000 tables each (10
// columns, 2 indexes and 1 foreign key per table) that differ in 50 places;
// times both snapshots, the compare and the migration script, and reports the
// catalogue statements sent per side. Needs QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB.
#include "BenchSupport.h"

#include "compare/DBTagCompare.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace qv;

namespace {

// The size checks in main derive from this too: 1,000 tables in the source and 990 in the target.
// The index ranges used for the differences need it to be at least 50 to stay apart.
constexpr int Tables = 1000;

// Both sides come from the same generator, so they differ only where target switches something
// off. The ranges do not overlap: tables 0 to 19 lose a column, 20 to 29 get the narrower name, 30
// to 39 lose an index and 990 to 999 are absent, which makes 20 + 10 + 10 + 10 = 50 differences.
QString Schema(const QString &name, bool target)
{
    // The search path lets the statements below use bare table names. It stays set on the
    // connection after the script has run.
    QString s = QStringLiteral("CREATE SCHEMA %1; SET search_path TO %1;\n").arg(name);
    for (int i = 0; i < Tables; ++i) {
        // The target lacks the last 10 tables, 20 columns, 10 indexes and has 10 narrower columns.
        if (target && i >= Tables - 10)
            break;
        // Pads to four digits, so table 7 is t0007. The foreign key below must format its number
        // in the same way to hit an existing name.
        const QString t = QStringLiteral("t%1").arg(i, 4, 10, QLatin1Char('0'));
        const bool dropColumn = target && i < 20;
        const bool narrow = target && i >= 20 && i < 30;
        const bool noIndex = target && i >= 30 && i < 40;
        s += QStringLiteral("CREATE TABLE %1 (id integer PRIMARY KEY, parent_id integer, name varchar(%2) NOT NULL,"
                            " code char(4), amount numeric(12,2) DEFAULT 0, created timestamp, flag boolean,"
                            " note text, qty integer%3);\n")
                 .arg(t, narrow ? QStringLiteral("40") : QStringLiteral("80"), dropColumn ? QString() : QStringLiteral(", extra bigint"));
        s += QStringLiteral("CREATE INDEX ix_%1_name ON %1 (name, code);\n").arg(t);
        if (!noIndex)
            s += QStringLiteral("CREATE INDEX ix_%1_created ON %1 (created);\n").arg(t);
        // Each key points to the preceding table, which the script has already created; table 0
        // has none, so the source holds 999 keys. Pointing backwards also means that leaving out
        // the last ten tables breaks no key of the remaining ones.
        if (i > 0)
            s += QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT fk_%1 FOREIGN KEY (parent_id) REFERENCES t%2 (id);\n")
                     .arg(t)
                     .arg(i - 1, 4, 10, QLatin1Char('0'));
    }
    return s;
}

// Drops a schema of the bench, its tables a hundred at a time: one statement dropping
// them all takes more locks than a server's defaults hold, and fails.
void DropSchema(const QSqlDatabase &db, const QString &name)
{
    // A schema that does not exist is fine: the list is empty, no table is dropped and the last
    // statement has IF EXISTS. That is why the setup can call this before anything was created.
    QSqlQuery q(db);
    QV_BENCH_CHECK(q.exec(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = '%1' ORDER BY tablename DESC").arg(name)),
                   "cannot list the tables of %s: %s", qPrintable(name), qPrintable(q.lastError().text()));
    // The names are copied out first because the same query object runs the DROP statements, which
    // discards its result set.
    QStringList tables;
    while (q.next())
        tables << name + QLatin1Char('.') + q.value(0).toString();
    // The last batch may be shorter: 990 tables make nine batches of 100 and one of 90. The
    // descending order puts a table before the one its key refers to.
    for (qsizetype i = 0; i < tables.size(); i += 100)
        QV_BENCH_CHECK(q.exec(QStringLiteral("DROP TABLE %1 CASCADE").arg(tables.mid(i, 100).join(QStringLiteral(", ")))),
                       "cannot drop tables of %s: %s", qPrintable(name), qPrintable(q.lastError().text()));
    QV_BENCH_CHECK(q.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(name)), "cannot drop %s: %s", qPrintable(name),
                   qPrintable(q.lastError().text()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    const QString host = qEnvironmentVariable("QV_TEST_PG_HOST");
    if (host.isEmpty()) {
        qvbench::Skip("QV_TEST_PG_HOST is not set: no PostgreSQL to measure against");
    }
    TDBConnection a, b;
    // Two connections to the same database, one per schema, so the search path set by one setup
    // script does not affect the other side.
    for (TDBConnection *c : {&a, &b}) {
        c->Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + host,
                     QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_PG_PORT"),
                     QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_PG_USER"),
                     QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_PG_PASSWORD"),
                     QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_PG_DB")};
        QString error;
        if (!c->Open(&error)) {
            qvbench::Fail("cannot connect: %s", qPrintable(error));
        }
    }
    QElapsedTimer setup;
    setup.start();
    // Dropping first clears what an interrupted earlier run left behind; CREATE SCHEMA would fail
    // on an existing name.
    for (auto [c, name, target] : {std::tuple{&a, "scb_src", false}, std::tuple{&b, "scb_dst", true}}) {
        DropSchema(c->Database(), QString::fromLatin1(name));
        QSqlQuery q(c->Database());
        if (!q.exec(Schema(QString::fromLatin1(name), target))) {
            qvbench::Fail("setup failed: %s", qPrintable(q.lastError().text()));
        }
    }
    std::printf("setup of two schemas of %d tables: %.1f s\n", Tables, setup.elapsed() / 1000.0);

    TDBTagSide src, dst;
    // Each side holds a plain pointer to its connection, so a and b must outlive src and dst.
    src.Connection = &a;
    src.Schema = QStringLiteral("scb_src");
    dst.Connection = &b;
    dst.Schema = QStringLiteral("scb_dst");
    TDBTagCompareOptions options;
    options.Dialect = sdPostgreSQL;
    // The runs are printed one by one rather than averaged, so a slower first run stays visible.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const TDBTagSnapshot s = ReadSchemaSnapshot(src);
        const double readSource = t.nsecsElapsed() / 1e6;
        const TDBTagSnapshot d = ReadSchemaSnapshot(dst);
        // One timer runs through the whole pass and the parts are differences of its readings: 400
        // ms after the source and 900 ms after the target mean 500 ms for the target.
        const double readTarget = t.nsecsElapsed() / 1e6 - readSource;
        const double r0 = t.nsecsElapsed() / 1e6;
        const auto diffs = CompareTagSchemas(s, d, dst, options);
        const double r1 = t.nsecsElapsed() / 1e6;
        // The script is made in two steps, and the second takes the first one's output together
        // with the same differences and snapshots, so their order is fixed.
        QString script = BuildTagMigrationScript(diffs, s, d, src, dst, options);
        const double r2 = t.nsecsElapsed() / 1e6;
        script = CompleteTagCreateTables(script, diffs, s, d, src, dst, options);
        std::printf("PROBE compare %.0f build %.0f complete %.0f\n", r1 - r0, r2 - r1, t.nsecsElapsed() / 1e6 - r2);
        const double total = t.nsecsElapsed() / 1e6;
        std::printf("run %d: source %zu tables read in %.0f ms (%d queries), target %zu tables in %.0f ms (%d queries),"
                    " %zu differences, script of %lld characters: %.0f ms to the script\n",
                    run + 1, s.Tables.size(), readSource, s.QueryCount, d.Tables.size(), readTarget, d.QueryCount,
                    diffs.size(), static_cast<long long>(script.size()), total);
        // The times mean something only if both schemas were read completely, so the table counts
        // are checked on every run.
        QV_BENCH_CHECK(s.Tables.size() == Tables && d.Tables.size() == Tables - 10, "%zu and %zu tables read", s.Tables.size(),
                       d.Tables.size());
        QV_BENCH_CHECK(!diffs.empty() && !script.isEmpty(), "no differences found");
    }
    DropSchema(a.Database(), QStringLiteral("scb_src"));
    DropSchema(b.Database(), QStringLiteral("scb_dst"));
    return qvbench::Finish();
}
