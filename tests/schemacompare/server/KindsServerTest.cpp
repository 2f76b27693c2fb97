// Column kinds across every engine: a fixture table per engine with generated columns (stored
// and computed on read), ON UPDATE, an enum, a domain, a composite type and an exclusion
// constraint, migrated into an empty database of each engine. The target's catalogue, read
// by the test's own queries, holds each kind or what the report names instead, and a row
// put in computes its generated columns.
#include "ServerEngines.h"

#include "compare/SchemaScriptRun.h"
#include "platform/SqlQuote.h"

#include <QRegularExpression>
#include <QSqlError>
#include <set>

using namespace qv;
using namespace qvtest;

namespace {

// The fixture table of each engine, as its own client would load it.
QString KindsFixture(TSQLDialect d, const QString &tag)
{
    switch (d) {
    case sdPostgreSQL:
        return QStringLiteral(
            "CREATE TYPE st AS ENUM ('new', 'it''s', 'done');\n"
            "CREATE DOMAIN posint AS integer DEFAULT 1 NOT NULL CHECK (VALUE > 0);\n"
            "CREATE TYPE pair AS (x integer, y text);\n"
            "CREATE TABLE items (id integer NOT NULL PRIMARY KEY, state st DEFAULT 'new', qty posint, price numeric(10,2),"
            " total numeric GENERATED ALWAYS AS (price * qty) STORED, spot pair, during tsrange,"
            " CONSTRAINT no_overlap EXCLUDE USING gist (during WITH &&));\n");
    case sdMySQL:
        return QStringLiteral(
                   "CREATE TABLE %1items (id INT NOT NULL PRIMARY KEY, state ENUM('new','it''s','done') DEFAULT 'new',"
                   " qty INT, price DECIMAL(10,2), total DECIMAL(20,2) AS (price * qty) STORED,"
                   " half DECIMAL(20,2) AS (price / 2) VIRTUAL,"
                   " ts TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP);\n")
            .arg(tag);
    case sdSQLite:
        return QStringLiteral("CREATE TABLE items (id INTEGER NOT NULL PRIMARY KEY, qty INTEGER, price NUMERIC(10,2),"
                              " total REAL GENERATED ALWAYS AS (price * qty) STORED,"
                              " half REAL GENERATED ALWAYS AS (price / 2) VIRTUAL);\n");
    default:
        return QStringLiteral("CREATE TABLE ITEMS (ID INTEGER NOT NULL PRIMARY KEY, QTY INTEGER, PRICE NUMERIC(10,2),"
                              " TOTAL COMPUTED BY (PRICE * QTY));\n");
    }
}

TDBTagColumn Col(const char *name, const char *type, bool nullable = true, const char *def = "")
{
    TDBTagColumn c;
    c.Name = QString::fromUtf8(name);
    c.DataType = QString::fromUtf8(type);
    c.Nullable = nullable;
    c.DefaultValue = QString::fromUtf8(def);
    return c;
}

TDBTagColumn Gen(const char *name, const char *type, const char *expression, bool stored)
{
    TDBTagColumn c = Col(name, type);
    c.Computed = true;
    c.GeneratedExpression = QString::fromUtf8(expression);
    c.GeneratedStored = stored;
    return c;
}

// What a catalogue read of the fixture gives: the records the script is written from.
TDBTagSnapshot KindsSnapshot(TSQLDialect d)
{
    TDBTagSnapshot s;
    s.Dialect = d;
    TDBTagTable t;
    t.LogicalName = t.PhysicalName = d == sdFirebird ? QStringLiteral("ITEMS") : QStringLiteral("items");
    TDBTagColumn id = d == sdFirebird ? Col("ID", "INTEGER", false) : Col("id", d == sdPostgreSQL ? "INT4" : d == sdMySQL ? "INT(11)" : "INTEGER", false);
    id.IsPrimaryKey = true;
    TDBTagIndex key;
    key.Name = key.Constraint = QStringLiteral("pk_items");
    key.IsPrimaryKey = key.IsUnique = true;
    key.Columns = {id.Name};
    t.Indexes = {key};
    switch (d) {
    case sdPostgreSQL: {
        TDBTagUserType st, posint, pair;
        st.Name = QStringLiteral("st");
        st.Values = {QStringLiteral("new"), QStringLiteral("it's"), QStringLiteral("done")};
        posint.Kind = TUserTypeKind::Domain;
        posint.Name = QStringLiteral("posint");
        posint.BaseType = QStringLiteral("integer");
        posint.NotNull = true;
        posint.DefaultValue = QStringLiteral("1");
        posint.Checks = {QStringLiteral("VALUE > 0")};
        pair.Kind = TUserTypeKind::Composite;
        pair.Name = QStringLiteral("pair");
        pair.Attributes = {{QStringLiteral("x"), QStringLiteral("integer")}, {QStringLiteral("y"), QStringLiteral("text")}};
        s.Types = {st, posint, pair};
        TDBTagColumn state = Col("state", "st", true, "'new'::st"), qty = Col("qty", "posint"), spot = Col("spot", "pair");
        state.UserType = QStringLiteral("st");
        qty.UserType = QStringLiteral("posint");
        spot.UserType = QStringLiteral("pair");
        t.Columns = {id, state, qty, Col("price", "NUMERIC(10,2)"), Gen("total", "NUMERIC", "(price * (qty)::numeric)", true), spot,
                     Col("during", "TSRANGE")};
        t.Exclusions = {{QStringLiteral("no_overlap"), QStringLiteral("EXCLUDE USING gist (during WITH &&)")}};
        break;
    }
    case sdMySQL: {
        TDBTagColumn ts = Col("ts", "TIMESTAMP", false, "current_timestamp()");
        ts.OnUpdate = QStringLiteral("current_timestamp()");
        t.Columns = {id, Col("state", "ENUM('new','it''s','done')", true, "'new'"), Col("qty", "INT(11)"), Col("price", "DECIMAL(10,2)"),
                     Gen("total", "DECIMAL(20,2)", "`price` * `qty`", true), Gen("half", "DECIMAL(20,2)", "`price` / 2", false), ts};
        break;
    }
    case sdSQLite:
        t.Columns = {id, Col("qty", "INTEGER"), Col("price", "NUMERIC(10,2)"), Gen("total", "REAL", "price * qty", true),
                     Gen("half", "REAL", "price / 2", false)};
        break;
    default:
        t.Columns = {id, Col("QTY", "INTEGER"), Col("PRICE", "NUMERIC(10,2)"), Gen("TOTAL", "NUMERIC(18,2)", "PRICE * QTY", false)};
        break;
    }
    s.Tables = {t};
    return s;
}

const char *Name(TSQLDialect d)
{
    switch (d) {
    case sdPostgreSQL: return "pg";
    case sdMySQL: return "my";
    case sdSQLite: return "lite";
    default: return "fb";
    }
}

// An empty side of the engine; true when its server runs.
bool OpenEmpty(Engine &e, TSQLDialect d, const QString &name)
{
    switch (d) {
    case sdPostgreSQL: return OpenPg(e, QStringLiteral("kq_") + name);
    case sdMySQL: return OpenMy(e, QStringLiteral("kq_") + name + QLatin1Char('_'));
    case sdFirebird: return OpenFb(e, QStringLiteral("kq_") + name + QStringLiteral(".fdb"));
    default: {
        const QString path = ScratchDir() + QStringLiteral("/kq_") + name + QStringLiteral(".db");
        QFile::remove(path);
        e.Conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        e.Side.Connection = e.Conn.get();
        return e.Conn->Open();
    }
    }
}

std::vector<QStringList> Rows(const Engine &e, const QString &sql, const QVariantList &values = {})
{
    std::vector<QStringList> out;
    QSqlQuery q(e.Conn->Database());
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    for (const QVariant &v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.value(i).typeId() == QMetaType::QByteArray ? QString::fromUtf8(q.value(i).toByteArray()) : q.value(i).toString()).trimmed();
        out.push_back(row);
    }
    return out;
}

// Each row of the query, its values joined by a blank.
QStringList Lines(const Engine &e, const QString &sql, const QVariantList &values = {})
{
    QStringList out;
    for (const QStringList &r : Rows(e, sql, values))
        out << r.join(QLatin1Char(' '));
    return out;
}

// The query finds one row, and it holds the values as they were put in.
void ExpectOneRow(const Engine &e, const QString &sql, const QVariantList &values, const QVariantList &row)
{
    const std::vector<QStringList> back = Rows(e, sql, values);
    ASSERT_EQ(back.size(), 1u);
    QStringList wanted;
    for (const QVariant &v : row)
        wanted << v.toString();
    EXPECT_EQ(back[0].join(QLatin1Char('|')).toStdString(), wanted.join(QLatin1Char('|')).toStdString());
}

testing::AssertionResult Read(const Engine &e, TDBTagSnapshot &s)
{
    s = ReadSchemaSnapshot(e.Side);
    if (s.Ok)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << s.Error.toStdString();
}

TDBTagSnapshot EmptySnapshot(TSQLDialect d)
{
    TDBTagSnapshot s;
    s.Dialect = d;
    return s;
}

// What a read left uncompared, one "key object" an entry.
QString Unread(const TDBTagSnapshot &s, const QString &separator)
{
    QStringList unread;
    for (const auto &[key, object] : s.NotCompared)
        unread << key + QLatin1Char(' ') + object;
    return unread.join(separator);
}

// What the report names, one "key object" an entry, in its order.
QStringList NoteLines(const std::vector<std::pair<QString, QString>> &notes)
{
    QStringList named;
    for (const auto &[key, object] : notes)
        named << key + QLatin1Char(' ') + object;
    return named;
}

QString DiffLines(const std::vector<TDBTagDiff> &diffs)
{
    QStringList lines;
    for (const TDBTagDiff &d : diffs)
        lines << TagDiffCaption(d.Kind) + QLatin1Char(' ') + d.LogicalTable + QLatin1Char('.') + d.ObjectName + QStringLiteral(": ") +
                     d.SourceDetail + QStringLiteral(" | ") + d.TargetDetail;
    return lines.join(QLatin1Char('\n'));
}

// One compare of the source with the target, as the target's engine, and the script it writes.
struct Migration {
    TDBTagCompareOptions Options;
    std::vector<TDBTagDiff> Diffs;
    QString Script;
};

// The script stands a placeholder for each table the target lacks; complete fills them in.
Migration WriteMigration(const TDBTagSnapshot &source, const TDBTagSnapshot &target, const TDBTagSide &from, const TDBTagSide &into,
                         TSQLDialect d, bool complete)
{
    Migration m;
    m.Options.Dialect = d;
    m.Diffs = CompareTagSchemas(source, target, into, m.Options);
    m.Script = BuildTagMigrationScript(m.Diffs, source, target, from, into, m.Options);
    if (complete)
        m.Script = CompleteTagCreateTables(m.Script, m.Diffs, source, target, from, into, m.Options);
    return m;
}

testing::AssertionResult RunMigration(Engine &dst, const Migration &m)
{
    const TSQLDialect d = m.Options.Dialect;
    const TSchemaRunReport run = RunSchemaStatements(dst.Conn.get(), d, SchemaScriptStatements(m.Script, d));
    if (run.Ok())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << run.FailedStatement.toStdString() << "\n" << run.Error.toStdString() << "\n" << m.Script.toStdString();
}

// The second compare reads the target again and finds only left; again, if given, keeps that read.
void ExpectSecondCompare(const TDBTagSnapshot &source, const Engine &dst, const Migration &m, const std::string &left = {},
                         TDBTagSnapshot *again = nullptr)
{
    TDBTagSnapshot target;
    ASSERT_TRUE(Read(dst, target));
    EXPECT_EQ(DiffLines(CompareTagSchemas(source, target, dst.Side, m.Options)).toStdString(), left) << m.Script.toStdString();
    if (again)
        *again = std::move(target);
}

// An expression as every engine's catalogue spells it alike: no quotes, casts, parentheses or blanks.
QString PlainExpression(QString e)
{
    static const QRegularExpression cast(QStringLiteral("::[a-z ]+"));
    e = e.toLower().remove(cast);
    for (const char *c : {"\"", "`", "(", ")", " "})
        e.remove(QLatin1String(c));
    return e;
}

// The kinds the target's catalogue holds for the table, one fact a line, sorted.
QStringList KindFacts(const Engine &e, TSQLDialect d, const QString &table)
{
    QStringList facts;
    auto column = [&](const QString &name, const QString &kind, const QString &expression) {
        facts << QStringLiteral("col %1 %2 %3").arg(name.toLower(), kind, PlainExpression(expression)).trimmed();
    };
    if (d == sdPostgreSQL) {
        for (const QStringList &r : Rows(e, QStringLiteral(
                 "SELECT a.attname, a.attgenerated, COALESCE(pg_get_expr(ad.adbin, ad.adrelid), ''), t.typtype, t.typname"
                 " FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
                 " JOIN pg_type t ON t.oid = a.atttypid LEFT JOIN pg_attrdef ad ON ad.adrelid = a.attrelid AND ad.adnum = a.attnum"
                 " WHERE n.nspname = ? AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped"), {e.Schema, table})) {
            if (r[1] == QLatin1String("s"))
                column(r[0], QStringLiteral("stored"), r[2]);
            if (r[3] != QLatin1String("b"))
                facts << QStringLiteral("col %1 of %2").arg(r[0], r[4]);
        }
        for (const QStringList &r : Rows(e, QStringLiteral(
                 "SELECT t.typname, t.typtype, COALESCE((SELECT string_agg(x.enumlabel, ',' ORDER BY x.enumsortorder) FROM pg_enum x"
                 " WHERE x.enumtypid = t.oid), ''), CASE WHEN t.typtype = 'd' THEN format_type(t.typbasetype, t.typtypmod) ||"
                 " CASE WHEN t.typnotnull THEN ' not null' ELSE '' END ELSE '' END"
                 " FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace WHERE n.nspname = ? AND (t.typtype IN ('e', 'd')"
                 " OR (t.typtype = 'c' AND EXISTS (SELECT 1 FROM pg_class k WHERE k.oid = t.typrelid AND k.relkind = 'c')))"),
                 {e.Schema}))
            facts << QStringLiteral("type %1 %2 %3").arg(r[0], r[1], r[2] + r[3]).trimmed();
        for (const QStringList &r : Rows(e, QStringLiteral(
                 "SELECT con.conname FROM pg_constraint con JOIN pg_class c ON c.oid = con.conrelid JOIN pg_namespace n"
                 " ON n.oid = c.relnamespace WHERE n.nspname = ? AND c.relname = ? AND con.contype = 'x'"), {e.Schema, table}))
            facts << QStringLiteral("exclusion ") + r[0];
    } else if (d == sdMySQL) {
        for (const QStringList &r : Rows(e, QStringLiteral(
                 "SELECT COLUMN_NAME, EXTRA, COALESCE(GENERATION_EXPRESSION, ''), COLUMN_TYPE FROM information_schema.COLUMNS"
                 " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"), {table})) {
            const QString extra = r[1].toLower();
            if (extra.contains(QLatin1String("stored generated")))
                column(r[0], QStringLiteral("stored"), r[2]);
            else if (extra.contains(QLatin1String("virtual generated")))
                column(r[0], QStringLiteral("virtual"), r[2]);
            if (extra.contains(QLatin1String("on update")))
                facts << QStringLiteral("col %1 on update").arg(r[0]);
            if (r[3].startsWith(QLatin1String("enum(")))
                facts << QStringLiteral("col %1 of ").arg(r[0]) + r[3];
        }
    } else if (d == sdSQLite) {
        const std::vector<QStringList> create = Rows(e, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table});
        const QString sql = create.empty() ? QString() : create[0][0];
        for (const QStringList &r : Rows(e, QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?)"), {table})) {
            if (r[1] != QLatin1String("2") && r[1] != QLatin1String("3"))
                continue;
            // SQLite keeps a generated column's expression only in the table's text.
            const QRegularExpression gen(QStringLiteral("\"?") + QRegularExpression::escape(r[0]) +
                                         QStringLiteral("\"?\\s+\\S+\\s+GENERATED ALWAYS AS \\((.*?)\\) (STORED|VIRTUAL)"),
                                         QRegularExpression::CaseInsensitiveOption);
            column(r[0], r[1] == QLatin1String("3") ? QStringLiteral("stored") : QStringLiteral("virtual"), gen.match(sql).captured(1));
        }
    } else {
        for (const QStringList &r : Rows(e, QStringLiteral(
                 "SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$COMPUTED_SOURCE FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f"
                 " ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = ? AND f.RDB$COMPUTED_SOURCE IS NOT NULL"),
                 {table}))
            column(r[0], QStringLiteral("virtual"), r[1]);
    }
    facts.sort();
    return facts;
}

// What each target holds of each source's kinds.
QString ExpectedFacts(TSQLDialect from, TSQLDialect to)
{
    const bool pg = to == sdPostgreSQL, my = to == sdMySQL, fb = to == sdFirebird;
    QStringList f;
    const char *onRead = pg ? "stored" : "virtual"; // PostgreSQL stores every generated column
    switch (from) {
    case sdPostgreSQL:
        f << QStringLiteral("col total %1 price*qty").arg(QLatin1String(pg || my ? "stored" : fb ? "virtual" : "stored"));
        if (pg)
            f << "col qty of posint" << "col spot of pair" << "col state of st" << "exclusion no_overlap" << "type pair c"
              << "type posint d integer not null" << "type st e new,it's,done" << "col during of tsrange";
        if (my)
            f << "col state of enum('new','it''s','done')";
        break;
    case sdMySQL:
        f << QStringLiteral("col total %1 price*qty").arg(QLatin1String(fb ? "virtual" : "stored"))
          << QStringLiteral("col half %1 price/2").arg(QLatin1String(onRead));
        if (my)
            f << "col state of enum('new','it''s','done')" << "col ts on update";
        if (pg)
            f << "col state of items_state" << "type items_state e new,it's,done";
        break;
    case sdSQLite:
        f << QStringLiteral("col total %1 price*qty").arg(QLatin1String(fb ? "virtual" : "stored"))
          << QStringLiteral("col half %1 price/2").arg(QLatin1String(onRead));
        break;
    default: f << QStringLiteral("col total %1 price*qty").arg(QLatin1String(onRead)); break;
    }
    f.sort();
    return f.join(QLatin1Char('\n'));
}

QString Q(const QString &name, TSQLDialect d) { return QuoteSqlIdent(name, d); }

} // namespace

TEST(KindsServer, EachKindArrivesInAnEmptyDatabaseOfEveryEngine)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    const TSQLDialect engines[] = {sdPostgreSQL, sdMySQL, sdSQLite, sdFirebird};
    for (TSQLDialect from : engines) {
        // The fixture loads on its engine as written.
        Engine src;
        ASSERT_TRUE(OpenEmpty(src, from, QString::fromLatin1(Name(from)) + QStringLiteral("_src")));
        const MyTagCleanup cleanup{from == sdMySQL ? src.Side.InitialTag : QString()};
        Exec(*src.Conn, KindsFixture(from, src.Side.InitialTag));
        const TDBTagSnapshot source = KindsSnapshot(from);
        for (TSQLDialect to : engines) {
            const QString pair = QString::fromLatin1(Name(from)) + QLatin1Char('_') + QString::fromLatin1(Name(to));
            SCOPED_TRACE(pair.toStdString());
            Engine dst;
            ASSERT_TRUE(OpenEmpty(dst, to, pair));
            const MyTagCleanup cleanTarget{to == sdMySQL ? dst.Side.InitialTag : QString()};
            // A record stands for the source: its side has no connection.
            const Migration m = WriteMigration(source, EmptySnapshot(to), TDBTagSide(), dst.Side, to, true);
            ASSERT_TRUE(RunMigration(dst, m));

            const QString table = dst.Side.InitialTag + source.Tables[0].PhysicalName;
            EXPECT_EQ(KindFacts(dst, to, table).join(QLatin1Char('\n')).toStdString(), ExpectedFacts(from, to).toStdString())
                << m.Script.toStdString();

            // A row put in computes its generated columns; ON UPDATE sets its column on a change.
            const bool upper = from == sdFirebird;
            auto n = [&](const char *name) { return Q(upper ? QString::fromLatin1(name).toUpper() : QString::fromLatin1(name), to); };
            Exec(*dst.Conn, QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (1, 2.5, 4);").arg(Q(table, to), n("id"), n("price"), n("qty")));
            const std::vector<QStringList> got = Rows(dst, QStringLiteral("SELECT %1 FROM %2").arg(n("total"), Q(table, to)));
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0][0].toDouble(), 10.0) << got[0][0].toStdString();
            if (from == sdMySQL && to == sdMySQL) {
                Exec(*dst.Conn, QStringLiteral("UPDATE %1 SET ts = '2001-02-03 04:05:06';").arg(Q(table, to)));
                Exec(*dst.Conn, QStringLiteral("UPDATE %1 SET price = 3;").arg(Q(table, to)));
                const std::vector<QStringList> ts = Rows(dst, QStringLiteral("SELECT ts > '2001-02-03 04:05:06', half FROM %1").arg(Q(table, to)));
                ASSERT_EQ(ts.size(), 1u);
                EXPECT_EQ(ts[0][0], QStringLiteral("1"));
                EXPECT_EQ(ts[0][1].toDouble(), 1.5);
            }
            // What the target cannot hold is named in the report.
            std::vector<std::pair<QString, QString>> notes;
            TagTableContentForTarget(source.Tables[0], from, to, &notes, nullptr, nullptr, &source.Types);
            QStringList named;
            for (const auto &[key, object] : notes)
                named << key;
            QStringList expected;
            if (from == sdPostgreSQL && to != sdPostgreSQL)
                expected << QStringLiteral("tc.nc_exclusion") << QStringLiteral("tc.nc_composite") << QStringLiteral("tc.nc_type_as_text");
            if (from == sdMySQL && to != sdMySQL)
                expected << QStringLiteral("tc.nc_on_update");
            EXPECT_EQ(named.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
        }
    }
}

namespace {

// The kinds a snapshot holds, one a line, in the same spelling for a read and a record.
QStringList SnapshotKinds(const TDBTagSnapshot &s)
{
    QStringList f;
    for (const TDBTagTable &t : s.Tables) {
        for (const TDBTagColumn &c : t.Columns) {
            const QString name = t.LogicalName.toLower() + QLatin1Char('.') + c.Name.toLower();
            if (c.Computed)
                f << QStringLiteral("col %1 %2 %3").arg(name, QLatin1String(c.GeneratedStored ? "stored" : "virtual"),
                                                        PlainExpression(c.GeneratedExpression));
            if (!c.OnUpdate.isEmpty())
                f << QStringLiteral("col %1 on update %2").arg(name, c.OnUpdate.toLower());
            if (!c.UserType.isEmpty())
                f << QStringLiteral("col %1 of %2").arg(name, c.UserType);
        }
        for (const TDBTagExclusion &x : t.Exclusions)
            f << QStringLiteral("exclusion %1 %2").arg(x.Name, x.Definition);
    }
    for (const TDBTagUserType &u : s.Types) {
        QStringList parts{u.Values.join(QLatin1Char(',')), u.BaseType, QLatin1String(u.NotNull ? "not null" : ""), u.DefaultValue,
                          u.Checks.join(QLatin1Char(','))};
        for (const auto &[n, type] : u.Attributes)
            parts << n + QLatin1Char(' ') + type;
        parts.removeAll(QString());
        f << QStringLiteral("type %1 %2 %3").arg(u.Name).arg(int(u.Kind)).arg(parts.join(QLatin1Char(';')));
    }
    f.sort();
    return f;
}

} // namespace

// The one catalogue reader gives each kind of the loaded fixture, leaves nothing of it unread,
// and a second compare after the migration into each engine agrees with the target.
TEST(KindsServer, TheCatalogueReadGivesEachKindAndTheSecondCompareAgrees)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    const TSQLDialect engines[] = {sdPostgreSQL, sdMySQL, sdSQLite, sdFirebird};
    for (TSQLDialect from : engines) {
        SCOPED_TRACE(Name(from));
        Engine src;
        ASSERT_TRUE(OpenEmpty(src, from, QString::fromLatin1(Name(from)) + QStringLiteral("_rd")));
        const MyTagCleanup cleanup{from == sdMySQL ? src.Side.InitialTag : QString()};
        Exec(*src.Conn, KindsFixture(from, src.Side.InitialTag));
        TDBTagSnapshot source;
        ASSERT_TRUE(Read(src, source));
        EXPECT_EQ(SnapshotKinds(source).join(QLatin1Char('\n')).toStdString(), SnapshotKinds(KindsSnapshot(from)).join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(Unread(source, QStringLiteral("\n")).toStdString(), std::string());
        for (TSQLDialect to : engines) {
            const QString pair = QString::fromLatin1(Name(from)) + QStringLiteral("_rd_") + QString::fromLatin1(Name(to));
            SCOPED_TRACE(pair.toStdString());
            Engine dst;
            ASSERT_TRUE(OpenEmpty(dst, to, pair));
            const MyTagCleanup cleanTarget{to == sdMySQL ? dst.Side.InitialTag : QString()};
            const Migration m = WriteMigration(source, EmptySnapshot(to), src.Side, dst.Side, to, true);
            ASSERT_TRUE(RunMigration(dst, m));
            TDBTagSnapshot target;
            ASSERT_NO_FATAL_FAILURE(ExpectSecondCompare(source, dst, m, {}, &target));
            if (from == to) {
                EXPECT_EQ(SnapshotKinds(target), SnapshotKinds(source));
            }
        }
    }
}

// A target that holds the same columns as plain ones, without ON UPDATE or the exclusion, is no
// equal: the second compare names each kind it lost.
TEST(KindsServer, APlainCopyOfTheKindsIsADifference)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    const struct {
        TSQLDialect Dialect;
        std::vector<std::pair<const char *, const char *>> Plain; // what the copy writes in place of a kind
        const char *Lost;
    } cases[] = {
        {sdPostgreSQL, {{" GENERATED ALWAYS AS (price * qty) STORED", ""}, {", CONSTRAINT no_overlap EXCLUDE USING gist (during WITH &&)", ""}},
         "exclusion no_overlap, kind total"},
        {sdMySQL, {{" AS (price * qty) STORED", ""}, {" AS (price / 2) VIRTUAL", ""}, {" ON UPDATE CURRENT_TIMESTAMP", ""}},
         "kind half, kind total, kind ts"},
        {sdSQLite, {{" GENERATED ALWAYS AS (price * qty) STORED", ""}, {" GENERATED ALWAYS AS (price / 2) VIRTUAL", ""}},
         "kind half, kind total"},
        {sdFirebird, {{"COMPUTED BY (PRICE * QTY)", "NUMERIC(18,2)"}}, "kind TOTAL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Name(c.Dialect));
        Engine src, dst;
        ASSERT_TRUE(OpenEmpty(src, c.Dialect, QString::fromLatin1(Name(c.Dialect)) + QStringLiteral("_full")));
        ASSERT_TRUE(OpenEmpty(dst, c.Dialect, QString::fromLatin1(Name(c.Dialect)) + QStringLiteral("_plain")));
        const MyTagCleanup cleanSrc{c.Dialect == sdMySQL ? src.Side.InitialTag : QString()};
        const MyTagCleanup cleanDst{c.Dialect == sdMySQL ? dst.Side.InitialTag : QString()};
        Exec(*src.Conn, KindsFixture(c.Dialect, src.Side.InitialTag));
        QString plain = KindsFixture(c.Dialect, dst.Side.InitialTag);
        for (const auto &[kind, instead] : c.Plain)
            plain.replace(QLatin1String(kind), QLatin1String(instead));
        Exec(*dst.Conn, plain);
        TDBTagSnapshot source, target;
        ASSERT_TRUE(Read(src, source));
        ASSERT_TRUE(Read(dst, target));
        TDBTagCompareOptions o;
        o.Dialect = c.Dialect;
        QStringList lost;
        for (const TDBTagDiff &d : CompareTagSchemas(source, target, dst.Side, o))
            lost << QLatin1String(d.Kind == dkColumnKindDiff ? "kind " : d.Kind == dkExclusionMissing ? "exclusion " : "other ") + d.ObjectName;
        lost.sort();
        EXPECT_EQ(lost.join(QStringLiteral(", ")).toStdString(), c.Lost);
    }
}

namespace {

// A table with an index of each kind its engine has, as its own client would load it.
QString IndexFixture(TSQLDialect d, const QString &tag)
{
    switch (d) {
    case sdPostgreSQL:
        return QStringLiteral(
            "CREATE TABLE docs (id integer, title varchar(200), ns integer, stamp timestamp, tags text[], code varchar(20),"
            " PRIMARY KEY (id) INCLUDE (ns));\n"
            "CREATE INDEX ix_lower ON docs (lower(title));\n"
            "CREATE UNIQUE INDEX ix_part ON docs (ns, title) WHERE ns > 0;\n"
            "CREATE INDEX ix_mixed ON docs (ns, stamp DESC);\n"
            "CREATE INDEX ix_desc ON docs (stamp DESC);\n"
            "CREATE INDEX ix_gin ON docs USING gin (tags);\n"
            "CREATE INDEX ix_ops ON docs (ns, code text_pattern_ops);\n"
            "CREATE INDEX ix_nulls ON docs (ns NULLS FIRST, stamp DESC NULLS LAST);\n"
            "CREATE INDEX ix_incl ON docs (code) INCLUDE (title, ns);\n"
            "CREATE INDEX ix_coll ON docs (title COLLATE \"C\");\n");
    case sdMySQL:
        return QStringLiteral(
                   "CREATE TABLE %1docs (id INT NOT NULL PRIMARY KEY, title VARCHAR(200), ns INT, stamp DATETIME, body TEXT,"
                   " INDEX ix_prefix (title(10), ns), INDEX ix_mixed (ns, stamp DESC), INDEX ix_desc (stamp DESC),"
                   " FULLTEXT INDEX ix_full (body)) ENGINE=InnoDB;\n")
            .arg(tag);
    case sdSQLite:
        return QStringLiteral("CREATE TABLE docs (id INTEGER PRIMARY KEY, title VARCHAR(200), ns INTEGER, stamp TIMESTAMP);\n"
                              "CREATE INDEX ix_lower ON docs ((lower(title) COLLATE NOCASE));\n"
                              "CREATE UNIQUE INDEX ix_part ON docs (ns, title) WHERE ns > 0;\n"
                              "CREATE INDEX ix_mixed ON docs (ns, stamp DESC);\n"
                              "CREATE INDEX ix_desc ON docs (stamp DESC);\n");
    default:
        return QStringLiteral("CREATE TABLE DOCS (ID INTEGER NOT NULL PRIMARY KEY, TITLE VARCHAR(200), NS INTEGER, STAMP TIMESTAMP);\n"
                              "CREATE INDEX IX_UPPER ON DOCS COMPUTED BY (UPPER(TITLE));\n"
                              "CREATE DESCENDING INDEX IX_DESC ON DOCS (STAMP);\n");
    }
}

// The indexes a snapshot holds besides the key, one a line, sorted.
QStringList ReadIndexes(const TDBTagSnapshot &s, const QString &tag = QString())
{
    QStringList f;
    for (const TDBTagTable &t : s.Tables)
        for (const TDBTagIndex &ix : t.Indexes) {
            if (ix.IsPrimaryKey)
                continue;
            QStringList parts;
            for (qsizetype i = 0; i < ix.Columns.size(); ++i) {
                QString part = i < ix.Expressions.size() && !ix.Expressions[i].isEmpty() ? QLatin1Char('(') + PlainExpression(ix.Expressions[i]) + QLatin1Char(')')
                                                                                          : ix.Columns[i].toLower();
                if (size_t(i) < ix.PrefixLengths.size() && ix.PrefixLengths[size_t(i)] > 0)
                    part += QStringLiteral("(%1)").arg(ix.PrefixLengths[size_t(i)]);
                if (i < ix.Collations.size() && !ix.Collations[i].isEmpty())
                    part += QStringLiteral(" collate ") + ix.Collations[i];
                if (i < ix.OperatorClasses.size() && !ix.OperatorClasses[i].isEmpty())
                    part += QLatin1Char(' ') + ix.OperatorClasses[i];
                if (size_t(i) < ix.DescendingParts.size() ? ix.DescendingParts[size_t(i)] : ix.Descending)
                    part += QStringLiteral(" desc");
                if (i < ix.NullsPlacement.size() && !ix.NullsPlacement[i].isEmpty())
                    part += QStringLiteral(" nulls ") + ix.NullsPlacement[i].toLower();
                parts << part;
            }
            if (!ix.Included.isEmpty())
                parts.last() += QStringLiteral(" include (") + ix.Included.join(QLatin1Char(',')).toLower() + QLatin1Char(')');
            f << QStringLiteral("%1%2 %3%4%5").arg(QLatin1String(ix.IsUnique ? "unique " : ""), ix.Name.toLower().remove(tag.toLower()), parts.join(QLatin1Char(',')),
                                                  ix.Method.isEmpty() ? QString() : QStringLiteral(" using ") + ix.Method,
                                                  ix.Predicate.isEmpty() ? QString() : QStringLiteral(" where ") + PlainExpression(ix.Predicate));
        }
    f.sort();
    return f;
}

// The indexes of a table as the engine's catalogue tells them, besides the key, read by the
// test's own queries: one line an index, in each engine's own words, sorted.
QStringList CatalogueIndexes(const Engine &e, TSQLDialect d, const QString &table)
{
    const QString tag = e.Side.InitialTag.toLower();
    QStringList f;
    if (d == sdPostgreSQL) {
        for (const QStringList &r : Rows(e, QStringLiteral(
                 "SELECT c.relname, pg_get_indexdef(ix.indexrelid) FROM pg_index ix JOIN pg_class c ON c.oid = ix.indexrelid"
                 " JOIN pg_class t ON t.oid = ix.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace"
                 " WHERE n.nspname = ? AND t.relname = ? AND NOT ix.indisprimary"), {e.Schema, table}))
            f << r[0] + QStringLiteral(": ") + QString(r[1]).section(QStringLiteral(" USING "), 1);
    } else if (d == sdMySQL) {
        std::map<QString, QStringList> parts;
        for (const QStringList &r : Rows(e, QStringLiteral(
                 "SELECT INDEX_NAME, COLUMN_NAME, COALESCE(SUB_PART, ''), COALESCE(COLLATION, ''), INDEX_TYPE, NON_UNIQUE"
                 " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND INDEX_NAME <> 'PRIMARY'"
                 " ORDER BY INDEX_NAME, SEQ_IN_INDEX"), {table}))
            parts[r[0] + QStringLiteral(": ") + r[4] + (r[5] == QLatin1String("0") ? QStringLiteral(" unique") : QString())]
                << r[1] + (r[2].isEmpty() ? QString() : QLatin1Char('(') + r[2] + QLatin1Char(')')) + (r[3] == QLatin1String("D") ? QStringLiteral(" D") : QString());
        for (const auto &[head, p] : parts)
            f << head + QLatin1Char(' ') + p.join(QLatin1Char(','));
    } else if (d == sdSQLite) {
        for (const QStringList &r : Rows(e, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
                                         {table}))
            f << r[0] + QStringLiteral(": ") + QString(r[1]).section(QLatin1Char('('), 1);
    } else {
        for (const QStringList &r : Rows(e, QStringLiteral(
                 "SELECT TRIM(i.RDB$INDEX_NAME), COALESCE(i.RDB$INDEX_TYPE, 0), COALESCE(i.RDB$UNIQUE_FLAG, 0),"
                 " COALESCE(i.RDB$EXPRESSION_SOURCE, (SELECT LIST(TRIM(s.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS s"
                 " WHERE s.RDB$INDEX_NAME = i.RDB$INDEX_NAME)) FROM RDB$INDICES i WHERE i.RDB$RELATION_NAME = ?"
                 " AND COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c"
                 " WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')"), {table}))
            f << QStringLiteral("%1: %2%3%4").arg(r[0], r[1] == QLatin1String("1") ? QStringLiteral("desc ") : QString(),
                                                  r[2] == QLatin1String("1") ? QStringLiteral("unique ") : QString(), r[3]);
    }
    // The target's table name stands in a MariaDB side's tag, and a copied name in the target's spelling.
    for (QString &line : f) {
        line = line.toLower().remove(QLatin1Char('"')).remove(QLatin1Char('`'));
        if (!tag.isEmpty())
            line.remove(tag);
    }
    f.sort();
    return f;
}

} // namespace

// Each engine's index kinds are read from its catalogue; a migration into an empty database of
// every engine writes each kind the target holds (checked in its catalogue), names each it
// cannot, and the second compare finds the target equal.
TEST(KindsServer, IndexKindsAreReadCarriedAndNamed)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    const struct {
        TSQLDialect Dialect;
        const char *Read;
    } sources[] = {
        {sdPostgreSQL, "ix_coll title collate \"C\"\nix_desc stamp desc\nix_gin tags using gin\nix_incl code include (title,ns)\n"
                       "ix_lower (lowertitle)\nix_mixed ns,stamp desc\nix_nulls ns nulls first,stamp desc nulls last\n"
                       "ix_ops ns,code text_pattern_ops\nunique ix_part ns,title where ns>0"},
        {sdMySQL, "ix_desc stamp desc\nix_full body using fulltext\nix_mixed ns,stamp desc\nix_prefix title(10),ns"},
        {sdSQLite, "ix_desc stamp desc\nix_lower (lowertitlecollatenocase)\nix_mixed ns,stamp desc\nunique ix_part ns,title where ns>0"},
        {sdFirebird, "ix_desc stamp desc\nix_upper (uppertitle)"},
    };
    // Per pair: the indexes the target's catalogue then holds, and those the report names.
    const struct {
        TSQLDialect From, To;
        const char *Held, *Named;
    } pairs[] = {
        // Null placement, a part's own collation and included columns are PostgreSQL's own.
        {sdPostgreSQL, sdMySQL, "ix_coll ix_desc ix_incl ix_mixed ix_nulls ix_ops",
         "tc.nc_index_kind_here ix_gin, tc.nc_index_kind_here ix_lower, tc.nc_index_kind_here ix_part, tc.nc_index_opclass ix_ops, "
         "tc.nc_index_parts docs_pkey, tc.nc_index_parts ix_coll, tc.nc_index_parts ix_incl, tc.nc_index_parts ix_nulls"},
        {sdPostgreSQL, sdSQLite, "ix_coll ix_desc ix_incl ix_lower ix_mixed ix_nulls ix_ops ix_part",
         "tc.nc_index_kind_here ix_gin, tc.nc_index_opclass ix_ops, tc.nc_index_parts docs_pkey, tc.nc_index_parts ix_coll, "
         "tc.nc_index_parts ix_incl, tc.nc_index_parts ix_nulls"},
        {sdPostgreSQL, sdFirebird, "ix_coll ix_desc ix_incl ix_lower ix_ops",
         "tc.nc_index_kind_here ix_gin, tc.nc_index_kind_here ix_mixed, tc.nc_index_kind_here ix_nulls, tc.nc_index_kind_here ix_part, "
         "tc.nc_index_opclass ix_ops, tc.nc_index_parts docs_pkey, tc.nc_index_parts ix_coll, tc.nc_index_parts ix_incl"},
        // A collation is SQLite's own.
        {sdSQLite, sdPostgreSQL, "ix_desc ix_mixed ix_part", "tc.nc_index_kind_here ix_lower"},
        {sdSQLite, sdMySQL, "ix_desc ix_mixed", "tc.nc_index_kind_here ix_lower, tc.nc_index_kind_here ix_part"},
        {sdSQLite, sdFirebird, "ix_desc", "tc.nc_index_kind_here ix_lower, tc.nc_index_kind_here ix_mixed, tc.nc_index_kind_here ix_part"},
        {sdMySQL, sdPostgreSQL, "ix_desc ix_mixed ix_prefix", "tc.nc_index_kind_here ix_full"},
        {sdMySQL, sdSQLite, "ix_desc ix_mixed ix_prefix", "tc.nc_index_kind_here ix_full"},
        {sdMySQL, sdFirebird, "ix_desc ix_prefix", "tc.nc_index_kind_here ix_full, tc.nc_index_kind_here ix_mixed"},
        {sdFirebird, sdPostgreSQL, "ix_desc ix_upper", ""},
        {sdFirebird, sdMySQL, "ix_desc", "tc.nc_index_kind_here IX_UPPER"},
        {sdFirebird, sdSQLite, "ix_desc ix_upper", ""},
    };
    const TSQLDialect engines[] = {sdPostgreSQL, sdMySQL, sdSQLite, sdFirebird};
    for (const auto &s : sources) {
        SCOPED_TRACE(Name(s.Dialect));
        Engine src;
        ASSERT_TRUE(OpenEmpty(src, s.Dialect, QString::fromLatin1(Name(s.Dialect)) + QStringLiteral("_ix")));
        const MyTagCleanup cleanup{s.Dialect == sdMySQL ? src.Side.InitialTag : QString()};
        Exec(*src.Conn, IndexFixture(s.Dialect, src.Side.InitialTag));
        TDBTagSnapshot source;
        ASSERT_TRUE(Read(src, source));
        EXPECT_EQ(ReadIndexes(source).join(QLatin1Char('\n')).toStdString(), s.Read);
        EXPECT_EQ(Unread(source, QStringLiteral("\n")).toStdString(), std::string());
        const QString sourceTable = source.Tables[0].PhysicalName;
        for (TSQLDialect to : engines) {
            const QString pair = QString::fromLatin1(Name(s.Dialect)) + QStringLiteral("_ix_") + QString::fromLatin1(Name(to));
            SCOPED_TRACE(pair.toStdString());
            Engine dst;
            ASSERT_TRUE(OpenEmpty(dst, to, pair));
            const MyTagCleanup cleanTarget{to == sdMySQL ? dst.Side.InitialTag : QString()};
            const Migration m = WriteMigration(source, EmptySnapshot(to), src.Side, dst.Side, to, true);
            ASSERT_TRUE(RunMigration(dst, m));
            const QString table = dst.Side.InitialTag + source.Tables[0].LogicalName;
            const QStringList held = CatalogueIndexes(dst, to, table);
            if (to == s.Dialect) {
                // Within one engine the target's catalogue tells each index as the source's does.
                const QStringList want = CatalogueIndexes(src, s.Dialect, sourceTable);
                EXPECT_EQ(held.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString()) << m.Script.toStdString();
            } else {
                QStringList names;
                for (const QString &line : held)
                    names << line.section(QLatin1Char(':'), 0, 0);
                for (const auto &p : pairs)
                    if (p.From == s.Dialect && p.To == to)
                        EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), p.Held) << held.join(QLatin1Char('\n')).toStdString();
            }
            std::vector<std::pair<QString, QString>> notes;
            TagTableContentForTarget(source.Tables[0], s.Dialect, to, &notes, nullptr);
            QStringList named;
            for (const auto &[key, object] : notes)
                if (key.contains(QLatin1String("index")))
                    named << key + QLatin1Char(' ') + object.section(QLatin1Char('.'), 1);
            named.sort();
            const char *expected = "";
            for (const auto &p : pairs)
                if (p.From == s.Dialect && p.To == to)
                    expected = p.Named;
            EXPECT_EQ(named.join(QStringLiteral(", ")).toStdString(), expected);
            TDBTagSnapshot target;
            ASSERT_NO_FATAL_FAILURE(ExpectSecondCompare(source, dst, m, {}, &target));
            if (to == s.Dialect)
                EXPECT_EQ(ReadIndexes(target, dst.Side.InitialTag), ReadIndexes(source));
        }
    }
}

// Within MariaDB a text column's collation is part of its type: two sides that differ only there
// differ, the script gives the target the source's, and the second compare finds them equal.
TEST(KindsServer, AMariaDbColumnsCollationIsADifferenceTheScriptMends)
{
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    Engine src, dst;
    ASSERT_TRUE(OpenEmpty(src, sdMySQL, QStringLiteral("my_coll")));
    ASSERT_TRUE(OpenEmpty(dst, sdMySQL, QStringLiteral("my_into")));
    const MyTagCleanup cleanSource{src.Side.InitialTag}, cleanTarget{dst.Side.InitialTag};
    const QString table = QStringLiteral("CREATE TABLE %1words (id INT NOT NULL PRIMARY KEY, w VARCHAR(40)%2, note VARCHAR(40)) DEFAULT CHARSET=latin1;\n");
    Exec(*src.Conn, table.arg(src.Side.InitialTag, QStringLiteral(" COLLATE utf8mb4_bin")));
    Exec(*dst.Conn, table.arg(dst.Side.InitialTag, QString()));
    TDBTagSnapshot source, target;
    ASSERT_TRUE(Read(src, source));
    ASSERT_TRUE(Read(dst, target));
    const Migration m = WriteMigration(source, target, src.Side, dst.Side, sdMySQL, false);
    EXPECT_EQ(DiffLines(m.Diffs).toStdString(), "[C] TYPE-DIFF words.w: VARCHAR(40) COLLATE utf8mb4_bin | VARCHAR(40) COLLATE latin1_swedish_ci");
    ASSERT_TRUE(RunMigration(dst, m));
    const QStringList held = Lines(dst, QStringLiteral("SELECT COLUMN_NAME, COALESCE(COLLATION_NAME, '-') FROM information_schema.COLUMNS"
                                                       " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                                   {dst.Side.InitialTag + QStringLiteral("words")});
    EXPECT_EQ(held.join(QStringLiteral(", ")).toStdString(), "id -, w utf8mb4_bin, note latin1_swedish_ci") << m.Script.toStdString();
    ExpectSecondCompare(source, dst, m);
}

namespace {

// What the engine's catalogue says of the table's collations, null treatment and storage, read by
// the test's own query: one fact a line, in the engine's own words, without the side's tag.
QStringList CatalogueExtras(const Engine &e, TSQLDialect d)
{
    QStringList f;
    if (d == sdPostgreSQL) {
        f = Lines(e, QStringLiteral(
                 "SELECT 'col ' || c.relname || '.' || a.attname || ' ' || co.collname FROM pg_attribute a"
                 " JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
                 " JOIN pg_type t ON t.oid = a.atttypid JOIN pg_collation co ON co.oid = a.attcollation"
                 " WHERE n.nspname = ? AND c.relkind = 'r' AND a.attnum > 0 AND a.attcollation <> t.typcollation"
                 " UNION ALL SELECT 'index ' || i.relname || CASE WHEN x.indnullsnotdistinct THEN ' nulls not distinct' ELSE '' END"
                 " || COALESCE(' with ' || array_to_string(i.reloptions, ','), '') FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid"
                 " JOIN pg_namespace n ON n.oid = i.relnamespace WHERE n.nspname = ?"), {e.Schema, e.Schema});
    } else {
        for (const QString &line : Lines(e, QStringLiteral(
                 "SELECT CONCAT_WS(' ', 'table', TABLE_NAME, TABLE_COLLATION, NULLIF(CREATE_OPTIONS, '')) FROM information_schema.TABLES"
                 " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE ? UNION ALL"
                 " SELECT CONCAT('col ', TABLE_NAME, '.', COLUMN_NAME, ' ', COLLATION_NAME) FROM information_schema.COLUMNS"
                 " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE ? AND COLLATION_NAME IS NOT NULL"),
                                         {e.Side.InitialTag + QLatin1Char('%'), e.Side.InitialTag + QLatin1Char('%')}))
            f << QString(line).remove(e.Side.InitialTag);
    }
    f.sort();
    return f;
}

} // namespace

// Within one engine, two sides that differ only in a collation, NULLS NOT DISTINCT or an index's
// storage parameters differ: the script gives the target the source's, the target's catalogue
// then says what the source's does, and the second compare finds them equal.
TEST(KindsServer, CollationsNullsAndStorageAreDifferencesTheScriptMends)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    const struct {
        TSQLDialect Dialect;
        const char *Source, *Target, *Diffs;
    } cases[] = {
        {sdPostgreSQL,
         "CREATE TABLE u (id integer, a integer, b integer, w text COLLATE \"C\", PRIMARY KEY (id) WITH (fillfactor=80),"
         " CONSTRAINT u_b UNIQUE NULLS NOT DISTINCT (b));"
         " CREATE UNIQUE INDEX u_ab ON u (a, w) NULLS NOT DISTINCT; CREATE INDEX u_w ON u (w) WITH (fillfactor=70);",
         "CREATE TABLE u (id integer PRIMARY KEY, a integer, b integer, w text, CONSTRAINT u_b UNIQUE (b));"
         " CREATE UNIQUE INDEX u_ab ON u (a, w); CREATE INDEX u_w ON u (w);",
         "[C] TYPE-DIFF u.w: TEXT COLLATE \"C\" | TEXT\n"
         "[I] MISSING u.PRIMARY KEY: id WITH (fillfactor=80) | \n[I] EXTRA u.u_pkey:  | id\n"
         "[I] MISSING u.u_ab: UNIQUE a,w NULLS NOT DISTINCT | \n[I] MISSING u.u_b: UNIQUE b NULLS NOT DISTINCT | \n"
         "[I] MISSING u.u_w: w WITH (fillfactor=70) | \n"
         "[I] EXTRA u.u_ab:  | UNIQUE a,w\n[I] EXTRA u.u_b:  | UNIQUE b\n[I] EXTRA u.u_w:  | w"},
        // A key that foreign keys reference, and an index, differ in their parameters alone: set in place.
        {sdPostgreSQL,
         "CREATE TABLE p (id integer, CONSTRAINT p_pkey PRIMARY KEY (id) WITH (fillfactor=90)); CREATE TABLE r (id integer PRIMARY KEY,"
         " p integer REFERENCES p (id)); CREATE INDEX r_p ON r (p) WITH (fillfactor=60);",
         "CREATE TABLE p (id integer, CONSTRAINT p_pkey PRIMARY KEY (id) WITH (fillfactor=50, deduplicate_items=off)); CREATE TABLE r"
         " (id integer PRIMARY KEY, p integer REFERENCES p (id)); CREATE INDEX r_p ON r (p) WITH (deduplicate_items=off);",
         "[I] MISSING p.PRIMARY KEY: id WITH (fillfactor=90) | \n[I] EXTRA p.p_pkey:  | id WITH (fillfactor=50,deduplicate_items=off)\n"
         "[I] MISSING r.r_p: p WITH (fillfactor=60) | \n[I] EXTRA r.r_p:  | p WITH (deduplicate_items=off)"},
        // A table with no text column differs in its default collation alone, another in its row format.
        {sdMySQL, "CREATE TABLE %1t (id INT NOT NULL PRIMARY KEY) DEFAULT COLLATE=utf8mb4_bin;"
                  " CREATE TABLE %1o (id INT NOT NULL PRIMARY KEY) DEFAULT COLLATE=latin1_swedish_ci ROW_FORMAT=REDUNDANT;",
         "CREATE TABLE %1t (id INT NOT NULL PRIMARY KEY) DEFAULT COLLATE=latin1_swedish_ci;"
         " CREATE TABLE %1o (id INT NOT NULL PRIMARY KEY) DEFAULT COLLATE=latin1_swedish_ci;",
         "[T] OPTIONS-DIFF o.: row_format=REDUNDANT | \n[T] COLLATE-DIFF t.: utf8mb4_bin | latin1_swedish_ci"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Name(c.Dialect));
        Engine src, dst;
        ASSERT_TRUE(OpenEmpty(src, c.Dialect, QString::fromLatin1(Name(c.Dialect)) + QStringLiteral("_xs")));
        ASSERT_TRUE(OpenEmpty(dst, c.Dialect, QString::fromLatin1(Name(c.Dialect)) + QStringLiteral("_xt")));
        const MyTagCleanup cleanSrc{src.Side.InitialTag}, cleanDst{dst.Side.InitialTag};
        Exec(*src.Conn, QString::fromUtf8(c.Source).replace(QStringLiteral("%1"), src.Side.InitialTag));
        Exec(*dst.Conn, QString::fromUtf8(c.Target).replace(QStringLiteral("%1"), dst.Side.InitialTag));
        TDBTagSnapshot source, target;
        ASSERT_TRUE(Read(src, source));
        ASSERT_TRUE(Read(dst, target));
        const Migration m = WriteMigration(source, target, src.Side, dst.Side, c.Dialect, false);
        EXPECT_EQ(DiffLines(m.Diffs).toStdString(), c.Diffs);
        ASSERT_TRUE(RunMigration(dst, m));
        // Parameters alone are set in place: nothing is dropped.
        EXPECT_EQ(m.Script.contains(QLatin1String("DROP")), c.Dialect == sdPostgreSQL && !QString::fromUtf8(c.Source).contains(QLatin1String("REFERENCES")))
            << m.Script.toStdString();
        EXPECT_EQ(CatalogueExtras(dst, c.Dialect).join(QLatin1Char('\n')).toStdString(),
                  CatalogueExtras(src, c.Dialect).join(QLatin1Char('\n')).toStdString()) << m.Script.toStdString();
        ASSERT_NO_FATAL_FAILURE(ExpectSecondCompare(source, dst, m));
    }
}

// What the compare leaves to the server (tablespaces, a table's storage parameters) is named, so
// two such sides are never reported identical; across engines each collation, NULLS NOT DISTINCT
// and storage parameter the target cannot hold is named, the target's catalogue holds the rest,
// and the second compare agrees with it.
TEST(KindsServer, WhatTheTargetCannotHoldIsNamed)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    Engine pg, copy;
    ASSERT_TRUE(OpenEmpty(pg, sdPostgreSQL, QStringLiteral("pg_held")));
    ASSERT_TRUE(OpenEmpty(copy, sdPostgreSQL, QStringLiteral("pg_copy")));
    // An in-place tablespace needs no directory of the server's own.
    Exec(*pg.Conn, QStringLiteral("DROP TABLESPACE IF EXISTS kq_space; SET allow_in_place_tablespaces = on; CREATE TABLESPACE kq_space LOCATION '';"));
    const QString table = QStringLiteral(
        "CREATE TABLE s (id integer PRIMARY KEY, w varchar(20) COLLATE \"C\", n integer) WITH (fillfactor=60);"
        " CREATE UNIQUE INDEX s_w ON s (w) NULLS NOT DISTINCT WITH (fillfactor=70) TABLESPACE kq_space;");
    Exec(*pg.Conn, table);
    Exec(*copy.Conn, table);
    TDBTagSnapshot source, same;
    ASSERT_TRUE(Read(pg, source));
    ASSERT_TRUE(Read(copy, same));
    EXPECT_EQ(Unread(source, QStringLiteral(", ")).toStdString(), "tc.nc_storage s (fillfactor=60), tc.nc_tablespace s.s_w (kq_space)");
    TDBTagCompareOptions same_o;
    same_o.Dialect = sdPostgreSQL;
    const std::vector<TDBTagDiff> none = CompareTagSchemas(source, same, copy.Side, same_o);
    EXPECT_TRUE(none.empty()) << DiffLines(none).toStdString();
    EXPECT_EQ(TagUncomparedCount(source, same), 2);
    EXPECT_TRUE(BuildTagMigrationScript(none, source, same, pg.Side, copy.Side, same_o).contains(QLatin1String("non sono dichiarati identici")));

    Engine my;
    ASSERT_TRUE(OpenEmpty(my, sdMySQL, QStringLiteral("my_held")));
    const MyTagCleanup cleanMy{my.Side.InitialTag};
    Exec(*my.Conn, QStringLiteral("CREATE TABLE %1t (id INT NOT NULL PRIMARY KEY, w VARCHAR(20) COLLATE latin1_bin, v VARCHAR(20))"
                                  " DEFAULT COLLATE=utf8mb4_bin;").arg(my.Side.InitialTag));
    TDBTagSnapshot maria;
    ASSERT_TRUE(Read(my, maria));
    const struct {
        const TDBTagSnapshot *Source;
        const TDBTagSide *Side;
        TSQLDialect To;
        const char *Named, *Held;
    } pairs[] = {
        {&source, &pg.Side, sdMySQL, "tc.nc_collation s.w (\"C\"), tc.nc_nulls_not_distinct s.s_w, tc.nc_storage s.s_w (fillfactor=70)",
         "col s.w %d\ntable s %d"},
        {&maria, &my.Side, sdPostgreSQL, "tc.nc_collation t (utf8mb4_bin), tc.nc_collation t.w (latin1_bin)", ""},
    };
    for (const auto &p : pairs) {
        SCOPED_TRACE(Name(p.To));
        Engine dst;
        ASSERT_TRUE(OpenEmpty(dst, p.To, QStringLiteral("held_into")));
        const MyTagCleanup cleanDst{p.To == sdMySQL ? dst.Side.InitialTag : QString()};
        std::vector<std::pair<QString, QString>> notes;
        TagTableContentForTarget(p.Source->Tables[0], p.Source->Dialect, p.To, &notes, nullptr);
        QStringList named = NoteLines(notes);
        named.sort();
        EXPECT_EQ(named.join(QStringLiteral(", ")).toStdString(), p.Named);
        const Migration m = WriteMigration(*p.Source, EmptySnapshot(p.To), *p.Side, dst.Side, p.To, true);
        ASSERT_TRUE(RunMigration(dst, m));
        // The target's own collations and plain indexes, as its catalogue tells them.
        // A table from elsewhere takes utf8mb4 with its default collation.
        const QString utf8 = p.To == sdMySQL ? Rows(dst, QStringLiteral("SELECT DEFAULT_COLLATE_NAME FROM information_schema.CHARACTER_SETS"
                                                                        " WHERE CHARACTER_SET_NAME = 'utf8mb4'"))[0][0] : QString();
        EXPECT_EQ(CatalogueExtras(dst, p.To).filter(QRegularExpression(QStringLiteral("^(col|table) "))).join(QLatin1Char('\n')).toStdString(),
                  QString::fromUtf8(p.Held).replace(QStringLiteral("%d"), utf8).toStdString());
        TDBTagSnapshot target;
        ASSERT_NO_FATAL_FAILURE(ExpectSecondCompare(*p.Source, dst, m, {}, &target));
        EXPECT_GT(TagUncomparedCount(*p.Source, target), 0);
    }
    Exec(*pg.Conn, QStringLiteral("DROP SCHEMA kq_pg_held CASCADE; DROP SCHEMA kq_pg_copy CASCADE; DROP TABLESPACE kq_space;"));
}

namespace {

// Each column of a Firebird table with its character set and collation, as the catalogue holds them.
QString FirebirdTextFacts(const Engine &e, const QString &table)
{
    return Lines(e, QStringLiteral(
             "SELECT TRIM(RF.RDB$FIELD_NAME), COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(TRIM(CS.RDB$CHARACTER_SET_NAME), '-'),"
             " COALESCE(TRIM(CO.RDB$COLLATION_NAME), '-') FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
             " LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"
             " LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"
             " AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID)"
             " WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"), {table})
        .join(QStringLiteral(", "));
}

} // namespace

// A Firebird column's character set other than the database's default and its collation other
// than the character set's own arrive in an empty Firebird database (a domain's column with the
// collation set on the column too), the rows keep their text and sort by the collation, and the
// second compare finds nothing; another engine names each collation it cannot carry.
TEST(KindsServer, FirebirdCharacterSetsAndCollationsArrive)
{
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    Engine src, dst;
    ASSERT_TRUE(OpenEmpty(src, sdFirebird, QStringLiteral("fb_cs_from")));
    ASSERT_TRUE(OpenEmpty(dst, sdFirebird, QStringLiteral("fb_cs_into")));
    Exec(*src.Conn, QStringLiteral(
        "CREATE DOMAIN DNAME AS VARCHAR(20) CHARACTER SET WIN1252 COLLATE PXW_INTL;\n"
        "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(20) CHARACTER SET WIN1252 COLLATE WIN_PTBR,"
        " B VARCHAR(20) CHARACTER SET UTF8 COLLATE UNICODE_CI, C VARCHAR(20), D BLOB SUB_TYPE TEXT CHARACTER SET WIN1252,"
        " E DNAME COLLATE WIN_PTBR, F DNAME NOT NULL);\n"));
    const char *held = "ID 0 - -, A 20 WIN1252 WIN_PTBR, B 20 UTF8 UNICODE_CI, C 20 UTF8 UTF8, D 0 WIN1252 WIN1252, "
                       "E 20 WIN1252 WIN_PTBR, F 20 WIN1252 PXW_INTL";
    ASSERT_EQ(FirebirdTextFacts(src, QStringLiteral("T")).toStdString(), held);
    TDBTagSnapshot source, empty;
    ASSERT_TRUE(Read(src, source));
    ASSERT_TRUE(Read(dst, empty));
    EXPECT_TRUE(source.NotCompared.empty());
    const Migration m = WriteMigration(source, empty, src.Side, dst.Side, sdFirebird, true);
    ASSERT_TRUE(RunMigration(dst, m));
    EXPECT_EQ(FirebirdTextFacts(dst, QStringLiteral("T")).toStdString(), held) << m.Script.toStdString();

    // Text outside ASCII comes back as it went in; UNICODE_CI finds it in another case.
    const QVariantList row = {1, QStringLiteral("Ação"), QStringLiteral("ärger"), QStringLiteral("日本語"), QStringLiteral("Crème brûlée"),
                              QStringLiteral("Ñandú"), QStringLiteral("Größe")};
    Rows(dst, QStringLiteral("INSERT INTO T (ID, A, B, C, D, E, F) VALUES (?, ?, ?, ?, ?, ?, ?)"), row);
    ASSERT_NO_FATAL_FAILURE(ExpectOneRow(dst, QStringLiteral("SELECT ID, A, B, C, D, E, F FROM T WHERE B = ?"), {QStringLiteral("ÄRGER")}, row));

    TDBTagSnapshot again;
    ASSERT_NO_FATAL_FAILURE(ExpectSecondCompare(source, dst, m, {}, &again));
    EXPECT_EQ(TagUncomparedCount(source, again), 0);

    // Another engine has none of these names: each collation is named and the type keeps no character set.
    std::vector<std::pair<QString, QString>> notes;
    ASSERT_EQ(source.Tables.size(), 1u);
    const TDBTagTable pg = TagTableContentForTarget(source.Tables[0], sdFirebird, sdPostgreSQL, &notes, nullptr);
    const QStringList named = NoteLines(notes);
    QStringList types;
    for (const TDBTagColumn &c : pg.Columns)
        types << c.DataType + c.Collation;
    EXPECT_EQ(named.join(QStringLiteral(", ")).toStdString(),
              "tc.nc_collation T.A (WIN_PTBR), tc.nc_collation T.B (UNICODE_CI), tc.nc_collation T.E (WIN_PTBR), tc.nc_collation T.F (PXW_INTL)");
    EXPECT_EQ(types.join(QStringLiteral(", ")).toStdString(), "INTEGER, VARCHAR(20), VARCHAR(20), VARCHAR(20), TEXT, VARCHAR(20), VARCHAR(20)");
}

namespace {

// Compares src with dst as Firebird and runs the script on dst: the differences found, the
// columns the script names for a hand rebuild, the target's text columns (FirebirdTextFacts of T)
// and the differences the second compare still finds.
void ExpectFirebirdTextMend(Engine &src, Engine &dst, const std::string &diffs, int byHand, const char *facts, const std::string &left)
{
    TDBTagSnapshot source, target;
    ASSERT_TRUE(Read(src, source));
    ASSERT_TRUE(Read(dst, target));
    const Migration m = WriteMigration(source, target, src.Side, dst.Side, sdFirebird, false);
    EXPECT_EQ(DiffLines(m.Diffs).toStdString(), diffs);
    EXPECT_EQ(m.Script.count(QStringLiteral("ricreare la colonna a mano")), byHand) << m.Script.toStdString();
    ASSERT_TRUE(RunMigration(dst, m));
    EXPECT_EQ(FirebirdTextFacts(dst, QStringLiteral("T")).toStdString(), facts) << m.Script.toStdString();
    ExpectSecondCompare(source, dst, m, left);
}

} // namespace

// The migration keeps an index into Firebird exactly where Firebird 3 builds it, on its
// default page of 8192 bytes in UTF8: at the bounds of one text, of two, and of a text beside
// each other kind of value; a key one character wider is left out and named, never written.
TEST(KindsServer, FirebirdKeyBoundsAreTheEngines)
{
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    Engine fb;
    ASSERT_TRUE(OpenEmpty(fb, sdFirebird, QStringLiteral("fb_keys")));
    const struct Case {
        const char *Second; // beside A VARCHAR(n), or none
        int Widest;         // the widest n Firebird builds the key of
    } cases[] = {{nullptr, 509}, {"VARCHAR(204)", 204}, {"INTEGER", 406}, {"SMALLINT", 406}, {"TIMESTAMP", 406},
                 {"DATE", 407},  {"BOOLEAN", 407},      {"BIGINT", 405},  {"NUMERIC(18,2)", 405}, {"CHAR(10)", 398},
                 {"TIME", 407},  {"NUMERIC(9,2)", 406}};
    int n = 0;
    for (const Case &c : cases) {
        for (const int width : {c.Widest, c.Widest + 1}) {
            const std::string row = std::string(c.Second ? c.Second : "alone") + " beside VARCHAR(" + std::to_string(width) + ")";
            SCOPED_TRACE(row);
            const QString table = QStringLiteral("KB%1").arg(++n);
            TDBTagTable t;
            t.LogicalName = t.PhysicalName = table;
            TDBTagColumn a;
            a.Name = QStringLiteral("A");
            a.DataType = QStringLiteral("VARCHAR(%1)").arg(width);
            t.Columns = {a};
            if (c.Second) {
                TDBTagColumn b;
                b.Name = QStringLiteral("B");
                b.DataType = QString::fromLatin1(c.Second);
                t.Columns.push_back(b);
            }
            TDBTagIndex ix;
            ix.Name = table + QStringLiteral("_IX");
            for (const TDBTagColumn &col : t.Columns)
                ix.Columns << col.Name;
            t.Indexes = {ix};
            const TDBTagTable mapped = TagTableContentForTarget(t, sdMySQL, sdFirebird, nullptr, nullptr);
            QStringList columns;
            for (const TDBTagColumn &col : t.Columns)
                columns << col.Name + QLatin1Char(' ') + col.DataType;
            ASSERT_TRUE(RunSchemaStatements(fb.Conn.get(), sdFirebird,
                                            {QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", ")))})
                            .Ok());
            const TSchemaRunReport built = RunSchemaStatements(
                fb.Conn.get(), sdFirebird,
                {QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(ix.Name, table, ix.Columns.join(QStringLiteral(", ")))});
            const bool fits = width == c.Widest;
            EXPECT_EQ(built.Ok(), fits) << built.Error.toStdString();
            EXPECT_EQ(mapped.Indexes.size(), fits ? 1u : 0u);
        }
    }
}

// The migration counts a Firebird key on the target database's own pages and default character set,
// as the target's snapshot reads them: on pages of 4096 and 16384 bytes, in WIN1252 and in UNICODE_FSS
// (three bytes a character), a key at its widest is built and one a character wider, which the
// engine itself refuses, is left out and named; the script runs to its commit and the second compare
// finds nothing.
TEST(KindsServer, FirebirdKeyBoundsFollowTheTargetDatabase)
{
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    struct Key {
        const char *First;  // MariaDB's type, %1 its length
        const char *Second; // beside it, or none
        int Widest;         // the widest length Firebird builds the key of
    };
    const struct Database {
        int Page;
        const char *CharacterSet;
        std::vector<Key> Keys;
    } databases[] = {
        {4096, "UTF8", {{"varchar(%1)", nullptr, 253}, {"varchar(%1)", "varchar(100)", 103}, {"varchar(%1)", "int(11)", 201},
                        {"varbinary(%1)", nullptr, 1015}}},
        {16384, "UTF8", {{"varchar(%1)", nullptr, 1021}, {"varchar(%1)", "bigint(20)", 814}}},
        {8192, "WIN1252", {{"varchar(%1)", nullptr, 2039}, {"varchar(%1)", "varchar(10)", 1620}, {"varchar(%1)", "date", 1628}}},
        {8192, "UNICODE_FSS", {{"varchar(%1)", nullptr, 679}}},
    };
    for (const Database &db : databases) {
        SCOPED_TRACE(std::to_string(db.Page) + " " + db.CharacterSet);
        Engine fb;
        ASSERT_TRUE(OpenFb(fb, QStringLiteral("kq_pages_%1_%2.fdb").arg(db.Page).arg(QLatin1String(db.CharacterSet)),
                           QString::fromLatin1(db.CharacterSet), db.Page));
        TDBTagSnapshot source = EmptySnapshot(sdMySQL), target;
        QStringList built, refused;
        for (const Key &k : db.Keys)
            for (const int width : {k.Widest, k.Widest + 1}) {
                TDBTagTable t;
                t.LogicalName = t.PhysicalName = QStringLiteral("KP%1").arg(source.Tables.size() + 1);
                t.Columns = {Col("A", QString::fromLatin1(k.First).arg(width).toLatin1().constData())};
                if (k.Second)
                    t.Columns.push_back(Col("B", k.Second));
                TDBTagIndex ix;
                ix.Name = t.LogicalName + QStringLiteral("_IX");
                for (const TDBTagColumn &c : t.Columns)
                    ix.Columns << c.Name;
                t.Indexes = {ix};
                (width == k.Widest ? built : refused)
                    << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(ix.Name, t.LogicalName, ix.Columns.join(QStringLiteral(", ")));
                source.Tables.push_back(t);
            }
        ASSERT_TRUE(Read(fb, target));
        EXPECT_EQ(target.PageSize, db.Page);
        const Migration m = WriteMigration(source, target, TDBTagSide(), fb.Side, sdFirebird, true);
        ASSERT_TRUE(RunMigration(fb, m));
        // The catalogue holds the keys kept, the report names the others, and the engine refuses those.
        QStringList kept, named, wanted;
        for (const QString &statement : built)
            kept << statement.section(QLatin1Char(' '), 2, 2);
        for (const QString &statement : refused) {
            const QString ix = statement.section(QLatin1Char(' '), 2, 2);
            wanted << QStringLiteral("tc.nc_index_too_wide ") + ix.section(QLatin1Char('_'), 0, 0) + QLatin1Char('.') + ix;
        }
        EXPECT_EQ(Lines(fb, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"
                                           " ORDER BY RDB$RELATION_NAME"))
                      .join(QLatin1Char(' '))
                      .toStdString(),
                  kept.join(QLatin1Char(' ')).toStdString())
            << m.Script.toStdString();
        std::vector<std::pair<QString, QString>> notes;
        for (const TDBTagTable &t : source.Tables)
            TagTableContentForTarget(t, source, target, sdFirebird, &notes, nullptr);
        EXPECT_EQ(NoteLines(notes).join(QStringLiteral(", ")).toStdString(), wanted.join(QStringLiteral(", ")).toStdString());
        for (const QString &statement : refused)
            EXPECT_FALSE(RunSchemaStatements(fb.Conn.get(), sdFirebird, {statement}).Ok()) << statement.toStdString();
        ExpectSecondCompare(source, fb, m);
    }
}

// What a name too long for Firebird leaves out takes with it what would refer to it: a foreign key to
// a table left out (for its own name or a column's) and, in a table the target has, a column to add
// with its index and CHECK are named and left out; the script runs to its commit, and the second
// compare finds only the tables named.
TEST(KindsServer, WhatANameTooLongForFirebirdLeavesOutIsNamed)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    Engine pg, fb;
    ASSERT_TRUE(OpenEmpty(pg, sdPostgreSQL, QStringLiteral("long_names")) && OpenEmpty(fb, sdFirebird, QStringLiteral("long_names")));
    Exec(*pg.Conn, QStringLiteral(
        "CREATE TABLE customer_accounts_of_every_region (id integer PRIMARY KEY);" // 33 bytes
        " CREATE TABLE wide (id integer PRIMARY KEY, a_column_name_longer_than_firebirds integer);"
        " CREATE TABLE orders (id integer PRIMARY KEY,"
        " customer integer CONSTRAINT fk_orders_customer REFERENCES customer_accounts_of_every_region (id),"
        " w integer CONSTRAINT fk_orders_wide REFERENCES wide (id));"
        " CREATE TABLE items (id integer PRIMARY KEY, note varchar(20),"
        " quantity_ordered_by_the_customer integer CHECK (quantity_ordered_by_the_customer > 0));"
        " CREATE INDEX ix_items_quantity ON items (quantity_ordered_by_the_customer);"));
    Exec(*fb.Conn, QStringLiteral("CREATE TABLE ITEMS (ID INTEGER NOT NULL PRIMARY KEY);"));
    TDBTagSnapshot source, target;
    ASSERT_TRUE(Read(pg, source));
    ASSERT_TRUE(Read(fb, target));
    const Migration m = WriteMigration(source, target, pg.Side, fb.Side, sdFirebird, true);
    ASSERT_TRUE(RunMigration(fb, m));

    std::vector<std::pair<QString, QString>> notes;
    for (const TDBTagTable &t : source.Tables)
        TagTableContentForTarget(t, source, target, sdFirebird, &notes, nullptr);
    QStringList named = NoteLines(notes);
    named.sort();
    EXPECT_EQ(named.join(QLatin1Char('\n')).toStdString(),
              "tc.nc_column_name_too_long items.quantity_ordered_by_the_customer\n"
              "tc.nc_name_too_long customer_accounts_of_every_region\n"
              "tc.nc_name_too_long wide\n"
              "tc.nc_reference_left_out orders.fk_orders_customer\n"
              "tc.nc_reference_left_out orders.fk_orders_wide");
    // The target's catalogue: the tables and columns that fit, no key to a table left out.
    EXPECT_EQ(Lines(fb, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"
                                       " WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"))
                  .join(QLatin1Char(' '))
                  .toStdString(),
              "ITEMS.ID ITEMS.note orders.customer orders.id orders.w");
    EXPECT_EQ(Lines(fb, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'")),
              QStringList{QStringLiteral("0")});
    ExpectSecondCompare(source, fb, m,
                        "[T] MISSING customer_accounts_of_every_region.: 1 col | \n"
                        "[T] MISSING wide.: 2 col | ");
}

// SQLite takes a key to a table that does not exist (a real schema's typo, `REFERENCES LocationId`,
// without a column list): every other engine refuses it, so it is named and left out there, and the
// key to the table that exists, named the same way, goes over with its parent's key columns.
TEST(KindsServer, AKeyToATableTheSourceLacksIsNamed)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    Engine lite;
    ASSERT_TRUE(OpenEmpty(lite, sdSQLite, QStringLiteral("missing_parent")));
    Exec(*lite.Conn, QStringLiteral("CREATE TABLE Media (MediaId INTEGER, PRIMARY KEY(MediaId));"
                                    " CREATE TABLE LocationLog (LocLogId INTEGER, MediaId INTEGER REFERENCES Media DEFAULT 0,"
                                    " LocationId INTEGER REFERENCES LocationId DEFAULT 0, PRIMARY KEY(LocLogId));"));
    TDBTagSnapshot source;
    ASSERT_TRUE(Read(lite, source));
    for (TSQLDialect to : {sdPostgreSQL, sdMySQL, sdFirebird}) {
        SCOPED_TRACE(Name(to));
        Engine dst;
        ASSERT_TRUE(OpenEmpty(dst, to, QStringLiteral("missing_parent")));
        TDBTagSnapshot target;
        ASSERT_TRUE(Read(dst, target));
        const Migration m = WriteMigration(source, target, lite.Side, dst.Side, to, true);
        ASSERT_TRUE(RunMigration(dst, m));
        std::vector<std::pair<QString, QString>> notes;
        for (const TDBTagTable &t : source.Tables)
            TagTableContentForTarget(t, source, target, to, &notes, nullptr);
        const QStringList named = NoteLines(notes);
        ASSERT_EQ(named.size(), 1) << named.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(named.first().startsWith(QStringLiteral("tc.nc_reference_missing "))) << named.first().toStdString();
        EXPECT_TRUE(named.first().endsWith(QStringLiteral("(LocationId)"))) << named.first().toStdString();
        TDBTagSnapshot again;
        ASSERT_TRUE(Read(dst, again));
        const TDBTagTable *log = nullptr;
        for (const TDBTagTable &t : again.Tables)
            if (t.LogicalName.compare(QStringLiteral("LocationLog"), Qt::CaseInsensitive) == 0)
                log = &t;
        ASSERT_NE(log, nullptr);
        ASSERT_EQ(int(log->ForeignKeys.size()), 1);
        EXPECT_EQ(log->ForeignKeys.front().RefColumns.join(QLatin1Char(',')).toLower().toStdString(), "mediaid");
    }
}

// Firebird 3 alters a text column's length in place but neither its character set nor its
// collation: the length is mended, the others are differences the script names for a hand
// rebuild instead of writing a statement that would run and change nothing.
TEST(KindsServer, AFirebirdCollationThatDiffersIsNamedNotAltered)
{
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    Engine src, dst;
    ASSERT_TRUE(OpenEmpty(src, sdFirebird, QStringLiteral("fb_co_from")));
    ASSERT_TRUE(OpenEmpty(dst, sdFirebird, QStringLiteral("fb_co_into")));
    Exec(*src.Conn, QStringLiteral("CREATE TABLE T (A VARCHAR(20) CHARACTER SET WIN1252 COLLATE WIN_PTBR,"
                                   " B VARCHAR(20) CHARACTER SET UTF8 COLLATE UNICODE_CI, C VARCHAR(20));"));
    Exec(*dst.Conn, QStringLiteral("CREATE TABLE T (A VARCHAR(20) CHARACTER SET WIN1252 COLLATE PXW_INTL,"
                                   " B VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE_CI, C VARCHAR(20) CHARACTER SET WIN1252);"));
    const std::string unalterable =
        "[C] TYPE-DIFF T.A: VARCHAR(20) CHARACTER SET WIN1252 COLLATE WIN_PTBR | VARCHAR(20) CHARACTER SET WIN1252 COLLATE PXW_INTL\n"
        "[C] TYPE-DIFF T.C: VARCHAR(20) | VARCHAR(20) CHARACTER SET WIN1252";
    ExpectFirebirdTextMend(src, dst,
                           "[C] TYPE-DIFF T.A: VARCHAR(20) CHARACTER SET WIN1252 COLLATE WIN_PTBR | VARCHAR(20) CHARACTER SET WIN1252 COLLATE PXW_INTL\n"
                           "[C] TYPE-DIFF T.B: VARCHAR(20) COLLATE UNICODE_CI | VARCHAR(10) COLLATE UNICODE_CI\n"
                           "[C] TYPE-DIFF T.C: VARCHAR(20) | VARCHAR(20) CHARACTER SET WIN1252",
                           2, "A 20 WIN1252 PXW_INTL, B 20 UTF8 UNICODE_CI, C 20 WIN1252 WIN1252", unalterable);
}

// Between two Firebird databases of different default character sets, a column on the source's
// default and one with a set of its own arrive in an empty target (CREATE TABLE) and in a table
// it has (ADD) with the set they have in the source, hold text outside ASCII, and the second
// compare finds nothing.
TEST(KindsServer, FirebirdColumnsKeepTheirCharacterSetUnderAnotherDefault)
{
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    const struct Case {
        const char *From, *To;
        const char *Text; // a value the source's default holds (NONE counts CHAR(5) in bytes)
    } cases[] = {
        {"UTF8", "WIN1252", "日本語"},
        {"WIN1252", "UTF8", "Crème"},
        {"UTF8", "NONE", "Ñandú"},
        {"NONE", "WIN1252", "Äpfel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.From) + " > " + c.To);
        Engine src, dst;
        ASSERT_TRUE(OpenFb(src, QStringLiteral("kq_fb_def_from.fdb"), QString::fromLatin1(c.From)));
        ASSERT_TRUE(OpenFb(dst, QStringLiteral("kq_fb_def_into.fdb"), QString::fromLatin1(c.To)));
        Exec(*src.Conn, QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C VARCHAR(20), K CHAR(5), B BLOB SUB_TYPE TEXT,"
                                       " W VARCHAR(20) CHARACTER SET WIN1252, U VARCHAR(20) CHARACTER SET UTF8, O CHAR(4) CHARACTER SET OCTETS);\n"
                                       "CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY, C VARCHAR(20));\n"));
        Exec(*dst.Conn, QStringLiteral("CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY);\n"));
        const QString from = QString::fromLatin1(c.From);
        const std::string held = QStringLiteral("ID 0 - -, C 20 %1 %1, K 5 %1 %1, B 0 %1 %1, W 20 WIN1252 WIN1252, U 20 UTF8 UTF8, O 4 OCTETS OCTETS")
                                     .arg(from).toStdString();
        ASSERT_EQ(FirebirdTextFacts(src, QStringLiteral("T")).toStdString(), held);
        TDBTagSnapshot source, target;
        ASSERT_TRUE(Read(src, source));
        ASSERT_TRUE(Read(dst, target));
        const Migration m = WriteMigration(source, target, src.Side, dst.Side, sdFirebird, true);
        ASSERT_TRUE(RunMigration(dst, m));
        EXPECT_EQ(FirebirdTextFacts(dst, QStringLiteral("T")).toStdString(), held) << m.Script.toStdString();
        EXPECT_EQ(FirebirdTextFacts(dst, QStringLiteral("A")).toStdString(), QStringLiteral("ID 0 - -, C 20 %1 %1").arg(from).toStdString())
            << m.Script.toStdString();

        const QVariantList row = {1, QString::fromUtf8(c.Text), QString::fromUtf8(c.Text).left(2), QString::fromUtf8(c.Text),
                                  QStringLiteral("Ação"), QStringLiteral("日本語")};
        Rows(dst, QStringLiteral("INSERT INTO T (ID, C, K, B, W, U) VALUES (?, ?, ?, ?, ?, ?)"), row);
        Rows(dst, QStringLiteral("INSERT INTO A (ID, C) VALUES (?, ?)"), {1, QString::fromUtf8(c.Text)});
        ASSERT_NO_FATAL_FAILURE(ExpectOneRow(dst, QStringLiteral("SELECT T.ID, T.C, T.K, T.B, T.W, T.U FROM T JOIN A ON A.C = T.C"), {}, row));

        ASSERT_NO_FATAL_FAILURE(ExpectSecondCompare(source, dst, m));
        src.Conn->Close();
        dst.Conn->Close();
    }
}

// A column of a table the target has, on the target's default where the source's column is on
// another default, differs in its character set: the difference is reported and named for a hand
// rebuild; a column whose own set is the other side's default does not differ.
TEST(KindsServer, AFirebirdColumnOnAnotherDefaultIsReported)
{
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    Engine src, dst;
    ASSERT_TRUE(OpenFb(src, QStringLiteral("kq_fb_on_from.fdb"), QStringLiteral("UTF8")));
    ASSERT_TRUE(OpenFb(dst, QStringLiteral("kq_fb_on_into.fdb"), QStringLiteral("WIN1252")));
    Exec(*src.Conn, QStringLiteral("CREATE TABLE T (C VARCHAR(20), W VARCHAR(20) CHARACTER SET WIN1252, L VARCHAR(30));"));
    Exec(*dst.Conn, QStringLiteral("CREATE TABLE T (C VARCHAR(20), W VARCHAR(20), L VARCHAR(20) CHARACTER SET UTF8);"));
    const std::string unalterable = "[C] TYPE-DIFF T.C: VARCHAR(20) CHARACTER SET UTF8 | VARCHAR(20) CHARACTER SET WIN1252";
    ExpectFirebirdTextMend(src, dst, unalterable + "\n[C] TYPE-DIFF T.L: VARCHAR(30) CHARACTER SET UTF8 | VARCHAR(20) CHARACTER SET UTF8", 1,
                           "C 20 WIN1252 WIN1252, W 20 WIN1252 WIN1252, L 30 UTF8 UTF8", unalterable);
}

// Types of a schema that is not on the session's search path: the script creates them in the
// target's schema, and every column, field, base type and default there uses the target's own,
// none the source schema's.
TEST(KindsServer, TypesOfAnotherSchemaAreMadeInTheTargetsSchema)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    Engine src, dst;
    ASSERT_TRUE(OpenEmpty(src, sdPostgreSQL, QStringLiteral("ty_from")));
    ASSERT_TRUE(OpenEmpty(dst, sdPostgreSQL, QStringLiteral("ty_into")));
    Exec(*src.Conn, QStringLiteral(
        "CREATE TYPE st AS ENUM ('new', 'done');\n"
        "CREATE DOMAIN stdom AS st DEFAULT 'new';\n"
        "CREATE TYPE pair AS (x integer, s st);\n"
        "CREATE TABLE items (id integer PRIMARY KEY, state st DEFAULT 'new' CHECK (state <> 'done' OR id > 1), sd stdom, spot pair,"
        " tags st[]);\n"
        "CREATE INDEX items_done ON items (id) WHERE state = 'done';\n"));
    // Both sessions look elsewhere: names of the compared schemas come qualified from the catalogue.
    for (Engine *e : {&src, &dst}) {
        Exec(*e->Conn, QStringLiteral("SET search_path TO public;"));
        e->Side.Schema = e->Schema;
    }
    TDBTagSnapshot source;
    ASSERT_TRUE(Read(src, source));
    const Migration m = WriteMigration(source, EmptySnapshot(sdPostgreSQL), src.Side, dst.Side, sdPostgreSQL, true);
    ASSERT_TRUE(RunMigration(dst, m));
    // Every type the target's objects depend on, by the schema it lives in.
    const QStringList uses = Lines(dst, QStringLiteral(
             "SELECT DISTINCT tn.nspname || '.' || t.typname FROM pg_depend d JOIN pg_type t ON t.oid = d.refobjid"
             " JOIN pg_namespace tn ON tn.oid = t.typnamespace CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o"
             " WHERE d.refclassid = 'pg_type'::regclass AND t.typtype IN ('e', 'd', 'c') AND (t.typrelid = 0 OR EXISTS (SELECT 1"
             " FROM pg_class k WHERE k.oid = t.typrelid AND k.relkind = 'c')) AND o.identity ~ '(^| )kq_ty_into\\.' ORDER BY 1"));
    EXPECT_EQ(uses.join(QLatin1Char(' ')).toStdString(), "kq_ty_into.pair kq_ty_into.st kq_ty_into.stdom") << m.Script.toStdString();
    ExpectSecondCompare(source, dst, m);
}

// Collations a schema defines itself are made before the tables whose columns use them, with their
// provider, locale and determinism, as the target's pg_collation then tells; another engine names
// the columns' collations it cannot carry.
TEST(KindsServer, CollationsOfTheSchemaAreMadeBeforeItsTables)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    Engine src, dst;
    ASSERT_TRUE(OpenEmpty(src, sdPostgreSQL, QStringLiteral("co_from")));
    ASSERT_TRUE(OpenEmpty(dst, sdPostgreSQL, QStringLiteral("co_into")));
    Exec(*src.Conn, QStringLiteral(
        "CREATE COLLATION \"nd ci\" (provider = icu, locale = 'und-u-ks-level2', deterministic = false);\n"
        "CREATE COLLATION posix_c (provider = libc, lc_collate = 'C', lc_ctype = 'C');\n"
        "CREATE TABLE names (id integer PRIMARY KEY, a text COLLATE \"nd ci\", b varchar(20) COLLATE posix_c);\n"
        "CREATE INDEX names_a ON names (a COLLATE posix_c);\n"));
    TDBTagSnapshot source;
    ASSERT_TRUE(Read(src, source));
    const Migration m = WriteMigration(source, EmptySnapshot(sdPostgreSQL), src.Side, dst.Side, sdPostgreSQL, true);
    ASSERT_TRUE(RunMigration(dst, m));
    const auto facts = [](const Engine &e) {
        QStringList f;
        for (const QString &line : Lines(e, QStringLiteral(
                 "SELECT co.collname || ' ' || co.collprovider::text || ' ' || COALESCE(to_jsonb(co)->>'colliculocale', to_jsonb(co)->>'colllocale', '')"
                 " || ' ' || COALESCE(co.collcollate, '') || ' ' || COALESCE(co.collctype, '') || ' ' || co.collisdeterministic::text"
                 " FROM pg_collation co JOIN pg_namespace n ON n.oid = co.collnamespace WHERE n.nspname = ?"
                 " UNION ALL SELECT k.relname || '.' || a.attname || ' ' || cn.nspname || '.' || co.collname FROM pg_attribute a"
                 " JOIN pg_class k ON k.oid = a.attrelid JOIN pg_namespace n ON n.oid = k.relnamespace JOIN pg_collation co ON co.oid = a.attcollation"
                 " JOIN pg_namespace cn ON cn.oid = co.collnamespace WHERE n.nspname = ? AND k.relkind = 'r' AND a.attnum > 0 AND a.attcollation <> 100"
                 " UNION ALL SELECT 'index ' || i.relname || ' ' || cn.nspname || '.' || co.collname FROM pg_index x"
                 " JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_namespace n ON n.oid = i.relnamespace"
                 " JOIN pg_collation co ON co.oid = x.indcollation[0] JOIN pg_namespace cn ON cn.oid = co.collnamespace"
                 " WHERE n.nspname = ? AND i.relname = 'names_a' ORDER BY 1"), {e.Schema, e.Schema, e.Schema}))
            f << QString(line).replace(e.Schema, QStringLiteral("S"));
        return f.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(facts(dst), "index names_a S.posix_c\nnames.a S.nd ci\nnames.b S.posix_c\n"
                          "nd ci i und-u-ks-level2   false\nposix_c c  C C true") << m.Script.toStdString();
    ASSERT_NO_FATAL_FAILURE(ExpectSecondCompare(source, dst, m));
    // Another engine knows none of them: each column's is named.
    std::vector<std::pair<QString, QString>> notes;
    QStringList warnings;
    ASSERT_EQ(source.Tables.size(), 1u);
    TagTableContentForTarget(source.Tables[0], sdPostgreSQL, sdMySQL, &notes, &warnings, nullptr, &source.Types);
    const QStringList named = NoteLines(notes);
    EXPECT_TRUE(named.contains(QStringLiteral("tc.nc_collation names.a (\"nd ci\")")) &&
                named.contains(QStringLiteral("tc.nc_collation names.b (\"posix_c\")"))) << named.join(QStringLiteral(", ")).toStdString();
    // A collation the target lacks, or holds otherwise, is a difference.
    Exec(*dst.Conn, QStringLiteral("ALTER TABLE names ALTER COLUMN a TYPE text COLLATE \"C\"; DROP COLLATION \"nd ci\";"
                                   " DROP COLLATION posix_c CASCADE; CREATE COLLATION posix_c (provider = libc, locale = 'POSIX');"));
    TDBTagSnapshot changed;
    ASSERT_TRUE(Read(dst, changed));
    const QString left = DiffLines(CompareTagSchemas(source, changed, dst.Side, m.Options));
    EXPECT_TRUE(left.contains(QLatin1String("nd ci: COLLATION (provider = icu, locale = und-u-ks-level2, deterministic = false) | \n")))
        << left.toStdString();
    EXPECT_TRUE(left.contains(QLatin1String("posix_c: COLLATION (provider = libc, lc_collate = C, lc_ctype = C) | COLLATION (provider = libc,"
                                            " lc_collate = POSIX, lc_ctype = POSIX)"))) << left.toStdString();
}

// ENUM and SET values from SQLite type texts reach MariaDB as the values MariaDB's literal rules
// read from them, each escaped by those rules: a quote or a backslash in a value can neither end
// the literal nor start a second statement, and the values keep their letters.
TEST(KindsServer, EnumValuesFromSqliteArriveExactlyOnMariaDB)
{
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    Engine src, dst;
    ASSERT_TRUE(OpenEmpty(src, sdSQLite, QStringLiteral("enum_src")));
    ASSERT_TRUE(OpenEmpty(dst, sdMySQL, QStringLiteral("enum_dst")));
    const MyTagCleanup cleanTarget{dst.Side.InitialTag};
    const QString victim = dst.Side.InitialTag + QStringLiteral("victim");
    Exec(*dst.Conn, QStringLiteral("CREATE TABLE %1 (id INT);").arg(QuoteSqlIdent(victim, sdMySQL)));
    const struct {
        const char *Column, *Type;
        QStringList Values; // as MariaDB reads the type text
    } cases[] = {
        {"hostile", "enum('x\\'',''); DROP TABLE %1; -- ')", {"x'", ""}},
        {"mixed", "enum('small','Large')", {"small", "Large"}},
        {"slash", "enum('a\\\\b','c''d')", {"a\\b", "c'd"}},
        {"flags", "set('Read','wr\\\\ite')", {"Read", "wr\\ite"}},
    };
    QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY")};
    for (const auto &c : cases)
        columns << QStringLiteral("%1 %2").arg(QLatin1String(c.Column),
                                               QuoteSqlIdent(QString::fromLatin1(c.Type).replace(QLatin1String("%1"), victim), sdSQLite));
    Exec(*src.Conn, QStringLiteral("CREATE TABLE lists (%1);").arg(columns.join(QStringLiteral(", "))));
    TDBTagSnapshot source;
    ASSERT_TRUE(Read(src, source));
    const Migration m = WriteMigration(source, EmptySnapshot(sdMySQL), src.Side, dst.Side, sdMySQL, true);
    ASSERT_TRUE(RunMigration(dst, m));
    const QString table = dst.Side.InitialTag + QStringLiteral("lists");
    EXPECT_EQ(Lines(dst, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"
                                        " AND TABLE_NAME IN (?, ?)"),
                    {table, victim}),
              QStringList{QStringLiteral("2")})
        << m.Script.toStdString();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Column);
        // The column holds exactly these values: each goes in and comes back as it was, in order.
        const std::vector<QStringList> members = Rows(
            dst, QStringLiteral("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                                " AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
            {table, QString::fromLatin1(c.Column)});
        ASSERT_EQ(members.size(), 1u) << m.Script.toStdString();
        const bool isSet = QString::fromLatin1(c.Type).startsWith(QLatin1String("set"));
        EXPECT_TRUE(members[0][0].startsWith(QLatin1String(isSet ? "set(" : "enum("))) << members[0][0].toStdString();
        for (int i = 0; i < c.Values.size(); ++i) {
            Exec(*dst.Conn, QStringLiteral("DELETE FROM %1;").arg(QuoteSqlIdent(table, sdMySQL)));
            QSqlQuery q(dst.Conn->Database());
            ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO %1 (id, %2) VALUES (1, ?)").arg(QuoteSqlIdent(table, sdMySQL),
                                                                                            QLatin1String(c.Column))));
            q.addBindValue(c.Values[i]);
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << c.Values[i].toStdString();
            const std::vector<QStringList> back =
                Rows(dst, QStringLiteral("SELECT %1, %1 + 0 FROM %2").arg(QLatin1String(c.Column), QuoteSqlIdent(table, sdMySQL)));
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(back[0][0], c.Values[i]);
            // The value's position among the members, so no value is left out or added between.
            EXPECT_EQ(back[0][1].toInt(), isSet ? 1 << i : i + 1);
        }
    }
    QSqlQuery(dst.Conn->Database()).exec(QStringLiteral("DROP TABLE %1, %2").arg(QuoteSqlIdent(table, sdMySQL), QuoteSqlIdent(victim, sdMySQL)));
}

// An identity outside the key arrives on MariaDB with the key MariaDB wants for it (ERROR 1075
// without one), in a table the target lacks and as a column it lacks.
TEST(KindsServer, IdentityOutsideTheKeyArrivesOnMariaDB)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    Engine src;
    ASSERT_TRUE(OpenEmpty(src, sdPostgreSQL, QStringLiteral("ident_src")));
    Exec(*src.Conn, QStringLiteral("CREATE TABLE counted (code varchar(4) PRIMARY KEY, n integer GENERATED BY DEFAULT AS IDENTITY);"
                                   "CREATE TABLE grown (code varchar(4) PRIMARY KEY, n bigint GENERATED BY DEFAULT AS IDENTITY);"));
    TDBTagSnapshot source;
    ASSERT_TRUE(Read(src, source));
    Engine dst;
    ASSERT_TRUE(OpenEmpty(dst, sdMySQL, QStringLiteral("ident_dst")));
    const MyTagCleanup cleanTarget{dst.Side.InitialTag};
    const QString grown = QuoteSqlIdent(dst.Side.InitialTag + QStringLiteral("grown"), sdMySQL);
    Exec(*dst.Conn, QStringLiteral("CREATE TABLE %1 (code VARCHAR(4) NOT NULL PRIMARY KEY);").arg(grown));
    TDBTagSnapshot target;
    ASSERT_TRUE(Read(dst, target));
    const Migration m = WriteMigration(source, target, src.Side, dst.Side, sdMySQL, true);
    ASSERT_TRUE(RunMigration(dst, m));
    for (const QString &t : {QuoteSqlIdent(dst.Side.InitialTag + QStringLiteral("counted"), sdMySQL), grown}) {
        SCOPED_TRACE(t.toStdString());
        Exec(*dst.Conn, QStringLiteral("INSERT INTO %1 (code) VALUES ('a');").arg(t));
        EXPECT_EQ(Lines(dst, QStringLiteral("SELECT n FROM %1").arg(t)), QStringList{QStringLiteral("1")}) << m.Script.toStdString();
    }
}
