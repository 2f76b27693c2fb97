// The tag compare against PostgreSQL, MariaDB and Firebird: every kind of
// difference on one engine and across engines, the script run on the target,
// and a second compare that finds nothing; readers keep to the chosen schema.
#include "../RoundTrip.h"
#include "ServerEngines.h"
#include "compare/SchemaDiff.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

QString Untagged(const QString &list, const QString &tag)
{
    QString s = list;
    return tag.isEmpty() ? s : s.replace(tag, QString(), Qt::CaseInsensitive);
}

TCatalogSide CatalogOf(const Engine &e, TSQLDialect d)
{
    TCatalogSide c;
    c.Connection = e.Conn.get();
    c.Dialect = d;
    c.Tag = e.Side.InitialTag;
    c.Schema = e.Side.Schema.isEmpty() ? e.Schema : e.Side.Schema;
    return c;
}

// After the script both catalogues, read by the test's own queries, hold the same
// schema: in the engine's own texts when both are one engine.
// checksLeft: per table, the CHECKs of the source that the target's engine cannot hold;
// factsLeft: other facts of the source that stay behind.
void ExpectSameCatalogue(const Engine &src, const Engine &dst, TSQLDialect srcDialect, TSQLDialect dstDialect,
                         const std::map<QString, int> &checksLeft = {}, const QStringList &factsLeft = {})
{
    const bool exact = srcDialect == dstDialect;
    QStringList a = CatalogFacts(CatalogOf(src, srcDialect), exact);
    const QStringList b = CatalogFacts(CatalogOf(dst, dstDialect), exact);
    for (const auto &[table, left] : checksLeft) {
        static const QRegularExpression count(QStringLiteral("^K (\\S+) (\\d+) checks$"));
        for (QString &f : a) {
            const QRegularExpressionMatch m = count.match(f);
            if (m.hasMatch() && m.captured(1) == table)
                f = m.captured(2).toInt() == left ? QString() : QStringLiteral("K %1 %2 checks").arg(table).arg(m.captured(2).toInt() - left);
        }
        a.removeAll(QString());
    }
    for (const QString &f : factsLeft)
        EXPECT_TRUE(a.removeOne(f)) << f.toStdString();
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a.join(QLatin1Char('\n')).toStdString(), b.join(QLatin1Char('\n')).toStdString());
}

void ExpectCleanRoundTrip(Engine &src, Engine &dst, TSQLDialect srcDialect, TSQLDialect dstDialect, const std::string &first,
                          const std::function<void()> &afterFixtures = nullptr)
{
    Exec(*src.Conn, TagSourceFixture(srcDialect, src.Side.InitialTag));
    Exec(*dst.Conn, TagTargetFixture(dstDialect, dst.Side.InitialTag, srcDialect == dstDialect));
    if (afterFixtures)
        afterFixtures();
    const TRoundTrip r = RunTagRoundTrip(src.Side, dst.Side);
    if (!first.empty()) {
        EXPECT_EQ(Untagged(Untagged(DiffList(r.First), src.Side.InitialTag), dst.Side.InitialTag).toStdString(), first)
            << r.Script.toStdString();
    }
    EXPECT_TRUE(r.Second.empty()) << DiffList(r.Second).toStdString() << "\n" << r.Script.toStdString();
    EXPECT_EQ(r.Run.Transactional, dstDialect != sdMySQL);
    ExpectSameCatalogue(src, dst, srcDialect, dstDialect);
}

} // namespace

TEST(TagServer, PostgreSQLToPostgreSQL)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    Engine a, b, decoy;
    ASSERT_TRUE(OpenPg(a, QStringLiteral("scq_src")) && OpenPg(b, QStringLiteral("scq_dst")) && OpenPg(decoy, QStringLiteral("scq_decoy")));
    // Same-named tables of another schema must not leak into either side.
    Exec(*decoy.Conn, QStringLiteral("CREATE TABLE customers (id integer PRIMARY KEY, decoy_col text);"
                                    " CREATE INDEX ix_decoy ON customers (decoy_col);"
                                    " CREATE TABLE orders (id integer PRIMARY KEY, x integer REFERENCES customers (id));"));
    a.Side.Schema = QStringLiteral("scq_src");
    const TDBTagSnapshot before = ReadSchemaSnapshot(a.Side);
    EXPECT_TRUE(before.Ok && before.Tables.empty());
    EXPECT_EQ(before.QueryCount, 7); // tables, types, columns, keys, indexes, checks, views
    // The target's session looks at public: the script itself must go to the compared schema.
    ExpectCleanRoundTrip(a, b, sdPostgreSQL, sdPostgreSQL, FixtureDiffs(true), [&] {
        Exec(*b.Conn, QStringLiteral("SET search_path TO public;"));
        b.Side.Schema = QStringLiteral("scq_dst");
    });
}

TEST(TagServer, MariaDBToMariaDB)
{
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    Engine a, b;
    ASSERT_TRUE(OpenMy(a, QStringLiteral("scq_a_")) && OpenMy(b, QStringLiteral("scq_b_")));
    a.Side.Schema = MariaDbSettings()->Database;
    Exec(*a.Conn, TagSourceFixture(sdMySQL, a.Side.InitialTag));
    const TDBTagSnapshot s = ReadSchemaSnapshot(a.Side);
    ASSERT_TRUE(s.Ok) << s.Error.toStdString();
    // The index MariaDB adds for a foreign key is the key's, not one of ours.
    for (const TDBTagTable &t : s.Tables)
        for (const TDBTagIndex &ix : t.Indexes)
            EXPECT_FALSE(ix.Name.startsWith(QLatin1String("fk_"))) << ix.Name.toStdString();
    Exec(*a.Conn, QStringLiteral("DROP VIEW scq_a_big_orders, scq_a_cust_names; SET FOREIGN_KEY_CHECKS=0;"
                                " DROP TABLE scq_a_notes, scq_a_orders, scq_a_customers; SET FOREIGN_KEY_CHECKS=1;"));
    ExpectCleanRoundTrip(a, b, sdMySQL, sdMySQL, FixtureDiffs(true));

    // In one database: enumerations keep the case of their values, and a key named
    // without the source's tag gets the target's, since InnoDB wants it once per database.
    Engine c, d;
    ASSERT_TRUE(OpenMy(c, QStringLiteral("scq_c_")) && OpenMy(d, QStringLiteral("scq_d_")));
    Exec(*c.Conn, QStringLiteral("CREATE TABLE scq_c_kinds (id INT NOT NULL PRIMARY KEY, k ENUM('a','B','it''s') NOT NULL DEFAULT 'a',"
                                " s SET('x','Y'));\n"
                                "CREATE TABLE scq_c_uses (id INT NOT NULL PRIMARY KEY, kind_id INT,"
                                " CONSTRAINT fk_kind FOREIGN KEY (kind_id) REFERENCES scq_c_kinds (id));"));
    Exec(*d.Conn, QStringLiteral("CREATE TABLE scq_d_kinds (id INT NOT NULL PRIMARY KEY, k ENUM('A','B') NOT NULL);"));
    const TRoundTrip r = RunTagRoundTrip(c.Side, d.Side);
    EXPECT_EQ(Untagged(Untagged(DiffList(r.First), QStringLiteral("scq_c_")), QStringLiteral("scq_d_")).toStdString(),
              "[T] MISSING uses.|[C] TYPE-DIFF kinds.k|[C] DEFAULT-DIFF kinds.k|[C] MISSING kinds.s")
        << r.Script.toStdString();
    EXPECT_TRUE(r.Second.empty()) << DiffList(r.Second).toStdString() << "\n" << r.Script.toStdString();
    QSqlQuery q(d.Conn->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE()"
                                      " AND TABLE_NAME='scq_d_kinds' AND COLUMN_NAME IN ('k','s') ORDER BY COLUMN_NAME")));
    QStringList types;
    while (q.next())
        types << q.value(1).toString();
    EXPECT_EQ(types.join(QLatin1Char(' ')), QStringLiteral("enum('a','B','it''s') set('x','Y')"));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CONSTRAINT_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS"
                                      " WHERE CONSTRAINT_SCHEMA=DATABASE() AND TABLE_NAME='scq_d_uses'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("scq_d_fk_kind"));
    ExpectSameCatalogue(c, d, sdMySQL, sdMySQL);
}

TEST(TagServer, FirebirdToFirebird)
{
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    Engine a, b;
    ASSERT_TRUE(OpenFb(a, QStringLiteral("scq_a.fdb")) && OpenFb(b, QStringLiteral("scq_b.fdb")));
    Exec(*a.Conn, QStringLiteral("CREATE TABLE money (amount NUMERIC(9,2), rate DECIMAL(4,1), big NUMERIC(18,4), whole NUMERIC(9,0));"));
    const TDBTagSnapshot s = ReadSchemaSnapshot(a.Side);
    ASSERT_TRUE(s.Ok && s.Tables.size() == 1) << s.Error.toStdString();
    QStringList types;
    for (const TDBTagColumn &c : s.Tables[0].Columns)
        types << c.DataType;
    EXPECT_EQ(types.join(QLatin1Char(' ')), QStringLiteral("NUMERIC(9,2) DECIMAL(4,1) NUMERIC(18,4) NUMERIC(9,0)"));
    Exec(*a.Conn, QStringLiteral("DROP TABLE money;"));
    ExpectCleanRoundTrip(a, b, sdFirebird, sdFirebird, FixtureDiffs(true));
}

TEST(TagServer, AcrossEngines)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    {
        SCOPED_TRACE("PostgreSQL to MariaDB");
        Engine pg, my;
        ASSERT_TRUE(OpenPg(pg, QStringLiteral("scq_x1")) && OpenMy(my, QStringLiteral("scq_x1_")));
        ExpectCleanRoundTrip(pg, my, sdPostgreSQL, sdMySQL, FixtureDiffs(false));
    }
    {
        SCOPED_TRACE("MariaDB to Firebird");
        Engine my, fb;
        ASSERT_TRUE(OpenMy(my, QStringLiteral("scq_x2_")) && OpenFb(fb, QStringLiteral("scq_x2.fdb")));
        ExpectCleanRoundTrip(my, fb, sdMySQL, sdFirebird, FixtureDiffs(false));
    }
    {
        SCOPED_TRACE("Firebird to PostgreSQL");
        Engine fb, pg;
        ASSERT_TRUE(OpenFb(fb, QStringLiteral("scq_x3.fdb")) && OpenPg(pg, QStringLiteral("scq_x3")));
        ExpectCleanRoundTrip(fb, pg, sdFirebird, sdPostgreSQL, FixtureDiffs(false));
    }
    {
        SCOPED_TRACE("SQLite to PostgreSQL");
        Engine lite, pg;
        const QString path = ScratchDir() + QStringLiteral("/x4.db");
        QFile::remove(path);
        lite.Conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        ASSERT_TRUE(lite.Conn->Open());
        lite.Side.Connection = lite.Conn.get();
        ASSERT_TRUE(OpenPg(pg, QStringLiteral("scq_x4")));
        ExpectCleanRoundTrip(lite, pg, sdSQLite, sdPostgreSQL, {});
    }
}

// Firebird's example database from the script its package ships; the lines for
// the command-line client (dialect, database, commits) are left out, and so are
// the lines that switch the triggers off and on around the data, which the
// script splitter would take for the start of a trigger body.
QString EmployeeScript()
{
    const QString path = QStringLiteral("/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz");
    QProcess unzip;
    unzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return QString();
    QStringList kept;
    for (const QString &line : QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("set sql dialect"), Qt::CaseInsensitive) ||
            t.startsWith(QLatin1String("create database"), Qt::CaseInsensitive) ||
            t.compare(QLatin1String("COMMIT;"), Qt::CaseInsensitive) == 0 ||
            (t.startsWith(QLatin1String("ALTER TRIGGER"), Qt::CaseInsensitive) && t.endsWith(QLatin1String("ACTIVE;"), Qt::CaseInsensitive)))
            continue;
        kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

// A schema someone else wrote: Firebird's example database goes to PostgreSQL and
// to MariaDB, and a second compare finds nothing. Its domains give NOT NULL and
// defaults to their columns.
TEST(TagServer, FirebirdExampleDatabaseToOtherEngines)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    const QString script = EmployeeScript();
    ASSERT_FALSE(script.isEmpty()) << "the Firebird examples package is missing";
    Engine fb;
    ASSERT_TRUE(OpenFb(fb, QStringLiteral("scq_employee.fdb")));
    Exec(*fb.Conn, script);
    const TDBTagSnapshot snap = ReadSchemaSnapshot(fb.Side);
    ASSERT_TRUE(snap.Ok) << snap.Error.toStdString();
    EXPECT_EQ(snap.Tables.size(), 10u);
    auto column = [&](const char *table, const char *name) -> const TDBTagColumn * {
        for (const TDBTagTable &t : snap.Tables)
            if (t.PhysicalName == QLatin1String(table))
                for (const TDBTagColumn &c : t.Columns)
                    if (c.Name == QLatin1String(name))
                        return &c;
        return nullptr;
    };
    const struct {
        const char *Table, *Column, *Type;
        bool NotNull;
        const char *Default;
    } columns[] = {
        {"PROJECT", "PRODUCT", "VARCHAR(12)", true, "'software'"},
        {"DEPARTMENT", "BUDGET", "DECIMAL(12,2)", false, "50000"},
        {"DEPARTMENT", "PHONE_NO", "VARCHAR(20)", false, "'555-1234'"},
        {"EMPLOYEE", "HIRE_DATE", "TIMESTAMP", true, "'NOW'"},
        {"JOB", "MIN_SALARY", "NUMERIC(10,2)", true, "0"},
        {"JOB", "LANGUAGE_REQ", "VARCHAR(15) [1:5]", false, ""},
        {"EMPLOYEE", "EMP_NO", "SMALLINT", true, ""},
    };
    for (const auto &c : columns) {
        SCOPED_TRACE(std::string(c.Table) + "." + c.Column);
        const TDBTagColumn *col = column(c.Table, c.Column);
        ASSERT_TRUE(col);
        EXPECT_EQ(col->DataType.toStdString(), c.Type);
        EXPECT_EQ(!col->Nullable, c.NotNull);
        EXPECT_EQ(col->DefaultValue.toStdString(), c.Default);
    }

    Engine pg, my;
    ASSERT_TRUE(OpenPg(pg, QStringLiteral("scq_employee")) && OpenMy(my, QStringLiteral("scq_e_")));
    // A CHECK with a subquery and one with STARTING WITH (from a domain) stay behind, and are named.
    const std::map<QString, int> left{{QStringLiteral("employee"), 1}, {QStringLiteral("sales"), 2}};
    for (auto [dst, dialect] : {std::pair{&pg, sdPostgreSQL}, std::pair{&my, sdMySQL}}) {
        SCOPED_TRACE(int(dialect));
        std::map<QString, int> noted;
        for (const TDBTagTable &t : snap.Tables) {
            std::vector<std::pair<QString, QString>> notes;
            TagTableContentForTarget(t, sdFirebird, dialect, &notes, nullptr);
            for (const auto &[key, object] : notes)
                if (key == QLatin1String("tc.nc_check_not_portable"))
                    ++noted[t.PhysicalName.toLower()];
        }
        EXPECT_EQ(noted, left);
        const TRoundTrip r = RunTagRoundTrip(fb.Side, dst->Side);
        EXPECT_TRUE(r.Second.empty()) << DiffList(r.Second).toStdString() << "\n" << r.Script.toStdString();
        ExpectSameCatalogue(fb, *dst, sdFirebird, dialect, left);
    }
}

// MariaDB's own system database, read as it is, goes to a PostgreSQL schema: every
// table arrives, and a second compare finds only the view written in MariaDB's own
// SQL, which the script leaves as a comment.
TEST(TagServer, MariaDBSystemDatabaseToPostgreSQL)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    Engine my, pg;
    ASSERT_TRUE(OpenMy(my, QString()) && OpenPg(pg, QStringLiteral("scq_mysql")));
    my.Side.Schema = QStringLiteral("mysql");
    const TDBTagSnapshot snap = ReadSchemaSnapshot(my.Side);
    ASSERT_TRUE(snap.Ok) << snap.Error.toStdString();
    EXPECT_EQ(snap.Tables.size(), 30u);
    const TRoundTrip r = RunTagRoundTrip(my.Side, pg.Side);
    EXPECT_EQ(DiffList(r.Second).toStdString(), "[V] MISSING user.user") << r.Script.toStdString();
    EXPECT_TRUE(r.Script.contains(QStringLiteral("\r\n-- CREATE VIEW \"user\" AS\r\n-- select ")));
    ExpectSameCatalogue(my, pg, sdMySQL, sdPostgreSQL, {}, {QStringLiteral("V user")});
}

// The compare with the explorer's model on the servers: the additions run in one
// transaction on PostgreSQL and Firebird and one by one on MariaDB; afterwards
// only the removals are left.
TEST(LiveServer, AdditionsApplyAndASecondCompareFindsOnlyRemovals)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    Engine pg, my, fb;
    ASSERT_TRUE(OpenPg(pg, QStringLiteral("scq_live")) && OpenMy(my, QStringLiteral("scq_l_")) && OpenFb(fb, QStringLiteral("scq_live.fdb")));
    struct Case {
        Engine *E;
        TSQLDialect Dialect;
        bool Transactional;
    };
    for (const Case &c : {Case{&pg, sdPostgreSQL, true}, Case{&my, sdMySQL, false}, Case{&fb, sdFirebird, true}}) {
        SCOPED_TRACE(int(c.Dialect));
        const QString tag = c.E->Side.InitialTag;
        Exec(*c.E->Conn, QStringLiteral("CREATE TABLE %1t1 (id INTEGER NOT NULL PRIMARY KEY, a VARCHAR(20) DEFAULT 'z' NOT NULL, b INTEGER);\n"
                                        "CREATE TABLE %1t2 (id INTEGER NOT NULL PRIMARY KEY, t1_id INTEGER);\n").arg(tag));
        TDBTagSide side;
        side.Connection = c.E->Conn.get();
        const TDBTagSnapshot model = ReadSchemaSnapshot(side);
        ASSERT_TRUE(model.Ok) << model.Error.toStdString();
        Exec(*c.E->Conn, QStringLiteral("ALTER TABLE %1t1 DROP %2a;\nDROP TABLE %1t2;\nCREATE TABLE %1t3 (x INTEGER);\n")
                             .arg(tag, c.Dialect == sdFirebird ? QString() : QStringLiteral("COLUMN ")));
        auto live = [&] {
            TDBTagSide now;
            now.Connection = c.E->Conn.get();
            return ReadSchemaSnapshot(now);
        };
        const auto items = BuildSchemaDiff(model, live(), c.Dialect);
        ASSERT_EQ(items.size(), 3u);
        const TApplyReport report = ApplySchemaDiff(c.E->Conn.get(), c.Dialect, items);
        EXPECT_EQ(report.Transactional, c.Transactional);
        EXPECT_EQ(report.Ran, 2);
        EXPECT_TRUE(report.Failures.isEmpty()) << report.Failures.join(QLatin1Char('|')).toStdString();
        const auto after = BuildSchemaDiff(model, live(), c.Dialect);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].Kind, 1);
        EXPECT_EQ(after[0].ObjectName, (tag + QStringLiteral("T3")).toUpper());
        // The column came back with its default and constraint.
        const TDBTagSnapshot again = ReadSchemaSnapshot(side);
        for (const TDBTagTable &t : again.Tables)
            for (const TDBTagColumn &col : t.Columns)
                if (col.Name.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0) {
                    EXPECT_FALSE(col.Nullable);
                    EXPECT_TRUE(col.DefaultValue.contains(QLatin1String("'z'"))) << col.DefaultValue.toStdString();
                }
    }
}
