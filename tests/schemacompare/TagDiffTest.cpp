// The difference engine, the DDL statements and the migration script on
// snapshots built in memory; the script layout is checked against a golden file.
#include "compare/DBTagCompare.h"
#include "compare/DBTagLookup.h"
#include "platform/Catalog.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SqlQuote.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The arguments are read as Latin-1. An empty def stands for no default, which the engine shows as
// "(none)". Identity, collation and the column's own primary key flag are not parameters: a test
// that needs one sets it on the returned value.
TDBTagColumn Col(const char *name, const char *type, bool nullable = true, const char *def = "")
{
    TDBTagColumn c;
    c.Name = QString::fromLatin1(name);
    c.DataType = QString::fromLatin1(type);
    c.Nullable = nullable;
    c.DefaultValue = QString::fromLatin1(def);
    return c;
}

TDBTagIndex Idx(const char *name, QStringList cols, bool unique = false, bool pk = false)
{
    TDBTagIndex i;
    i.Name = QString::fromLatin1(name);
    i.Columns = cols;
    // A primary key is unique whatever the caller passes, so Idx(name, cols, false, true) still
    // gives a unique index. The engine does not match indexes across uniqueness, so a key without
    // this flag could miss its counterpart.
    i.IsUnique = unique || pk;
    i.IsPrimaryKey = pk;
    return i;
}

TDBTagForeignKey Fk(const char *name, QStringList cols, const char *ref, QStringList refCols)
{
    TDBTagForeignKey k;
    k.Name = QString::fromLatin1(name);
    k.Columns = cols;
    // One name fills both the logical and the physical reference. In Pair that is the logical
    // "customers", although the physical tables are S_customers and T_customers. The ON DELETE and
    // ON UPDATE rules are left unset, and tests assign them afterwards.
    k.RefLogicalTable = k.RefPhysicalTable = QString::fromLatin1(ref);
    k.RefColumns = refCols;
    return k;
}

TDBTagTable Table(const char *logical, const char *physical)
{
    // The logical name is what pairs two tables: S_customers and T_customers are compared with
    // each other because both say "customers", in any letter case.
    TDBTagTable t;
    t.LogicalName = QString::fromLatin1(logical);
    t.PhysicalName = QString::fromLatin1(physical);
    return t;
}

QString Kinds(const std::vector<TDBTagDiff> &diffs)
{
    // Each difference becomes caption, space, table, dot, object, joined with a bar in the order
    // the engine gave them, so a comparison of the result checks the order as well. A difference
    // of a whole table has no object name and ends at the dot, as in "[T] MISSING notes.". No
    // differences give an empty string, which the case tables below write as "".
    QStringList out;
    for (const TDBTagDiff &d : diffs)
        out << TagDiffCaption(d.Kind) + QLatin1Char(' ') + d.LogicalTable + QLatin1Char('.') + d.ObjectName;
    return out.join(QLatin1Char('|'));
}

// A source schema S_ and its target copy T_ with one difference of every kind.
struct Pair {
    // Held by value and built anew in each test, so a test may change a side or a snapshot, as the
    // SQL Server one does with the target schema, without touching the others.
    TDBTagSnapshot Source, Target;
    TDBTagSide SourceSide, TargetSide;
    Pair()
    {
        // The tag is the prefix that turns a logical name into a physical one. The target's is
        // used to name a table that does not exist there yet: "notes" becomes T_notes.
        SourceSide.InitialTag = QStringLiteral("S_");
        TargetSide.InitialTag = QStringLiteral("T_");
        SourceSide.DisplayName = QStringLiteral("dev");
        TargetSide.DisplayName = QStringLiteral("prod");
        Source.Dialect = Target.Dialect = sdPostgreSQL;

        TDBTagTable cust = Table("customers", "S_customers");
        // Against the target's customers, id is no difference: INT4 and INTEGER are one type and
        // "ID" matches "id". The name column differs twice, in length (60 against 40) and in
        // default, and gives two entries. region exists only here, and legacy only on the other
        // side.
        cust.Columns = {Col("id", "INT4", false), Col("name", "VARCHAR(60)", false, "''::character varying"),
                        Col("region", "VARCHAR(10)")};
        // The two primary keys match by their column although their names differ. ix_S_name and
        // the target's ix_old cover different columns, so they come out as one missing and one
        // extra index.
        cust.Indexes = {Idx("S_customers_pkey", {"id"}, true, true), Idx("ix_S_name", {"name", "region"}, true)};
        TDBTagTable tcust = Table("customers", "T_customers");
        tcust.Columns = {Col("ID", "INTEGER", false), Col("name", "VARCHAR(40)", false), Col("legacy", "TEXT")};
        tcust.Indexes = {Idx("T_customers_pkey", {"id"}, true, true), Idx("ix_old", {"legacy"})};

        TDBTagTable orders = Table("orders", "S_orders");
        // Only total differs here, by its default: 0 in the source, none in the target.
        orders.Columns = {Col("id", "INT4", false), Col("cust_id", "INT4"), Col("total", "NUMERIC(12,2)", false, "0")};
        orders.Indexes = {Idx("S_orders_pkey", {"id"}, true, true)};
        // This key runs from cust_id and the target's fk_odd from id. Both reference
        // customers(id), but the differing local column keeps them apart, so one is missing and
        // the other extra.
        orders.ForeignKeys = {Fk("fk_S_cust", {"cust_id"}, "customers", {"id"})};
        // The rule also shows in the difference's detail text, "customers(id) ON DELETE CASCADE".
        orders.ForeignKeys[0].OnDelete = QStringLiteral("CASCADE");
        TDBTagTable torders = Table("orders", "T_orders");
        torders.Columns = {Col("id", "INT4", false), Col("cust_id", "INT4"), Col("total", "NUMERIC(12,2)", false)};
        torders.Indexes = {Idx("T_orders_pkey", {"id"}, true, true)};
        torders.ForeignKeys = {Fk("fk_odd", {"id"}, "customers", {"id"})};

        // notes exists only in the source and archive only in the target. Each gives a single
        // table entry: the columns and the index ix_S_body of notes are not listed one by one,
        // since creating the table brings them along.
        TDBTagTable notes = Table("notes", "S_notes");
        notes.Columns = {Col("id", "INT4", false), Col("body", "TEXT")};
        notes.Indexes = {Idx("S_notes_pkey", {"id"}, true, true), Idx("ix_S_body", {"body"})};
        TDBTagTable old = Table("archive", "T_archive");
        old.Columns = {Col("id", "INT4")};

        Source.Tables = {cust, orders, notes};
        Target.Tables = {tcust, torders, old};
    }
};

} // namespace

TEST(TagDiff, EveryKindInEngineOrder)
{
    Pair p;
    // Default options compare everything. Table differences come first for the whole schema, then
    // each common table in turn with its columns, indexes and keys. Within the columns of
    // customers the changed ones precede the missing and the extra ones.
    const auto diffs = CompareTagSchemas(p.Source, p.Target, p.TargetSide, {});
    EXPECT_EQ(Kinds(diffs).toStdString(),
              "[T] MISSING notes.|[T] EXTRA archive.|"
              "[C] TYPE-DIFF customers.name|[C] DEFAULT-DIFF customers.name|[C] MISSING customers.region|"
              "[C] EXTRA customers.legacy|[I] MISSING customers.ix_S_name|[I] EXTRA customers.ix_old|"
              "[C] DEFAULT-DIFF orders.total|[K] MISSING orders.fk_S_cust|[K] EXTRA orders.fk_odd");
    // The positions below count from zero in the list just checked: 2 is the type of
    // customers.name, 8 the default of orders.total, 9 the missing key fk_S_cust. A change in the
    // engine's order moves them all.
    EXPECT_EQ(diffs[0].TargetTable, QStringLiteral("T_notes"));
    // The detail of a missing table is its number of columns, here id and body.
    EXPECT_EQ(diffs[0].SourceDetail, QStringLiteral("2 col"));
    EXPECT_EQ(diffs[9].SourceDetail, QStringLiteral("customers(id) ON DELETE CASCADE"));
    EXPECT_EQ(diffs[2].TargetDetail, QStringLiteral("VARCHAR(40)"));
    EXPECT_EQ(diffs[8].SourceDetail, QStringLiteral("0"));
    EXPECT_EQ(diffs[8].TargetDetail, QStringLiteral("(none)"));
}

TEST(TagDiff, OptionsAndMatchingRules)
{
    Pair p;
    TDBTagCompareOptions none;
    // Pair holds no check constraints, so with these four switches off nothing is left to report.
    none.CompareTables = none.CompareColumns = none.CompareIndexes = none.CompareForeignKeys = false;
    EXPECT_TRUE(CompareTagSchemas(p.Source, p.Target, p.TargetSide, none).empty());

    TDBTagCompareOptions cols = none;
    cols.CompareColumns = true;
    // With tables switched off, notes and archive vanish altogether: the columns of a table that
    // stands on one side only are not reported as missing or extra columns.
    EXPECT_EQ(Kinds(CompareTagSchemas(p.Source, p.Target, p.TargetSide, cols)).toStdString(),
              "[C] TYPE-DIFF customers.name|[C] DEFAULT-DIFF customers.name|[C] MISSING customers.region|"
              "[C] EXTRA customers.legacy|[C] DEFAULT-DIFF orders.total");

    // Index and key columns match in their order, not across uniqueness; a key also by what it references.
    TDBTagSnapshot a, b;
    TDBTagTable ta = Table("t", "t"), tb = Table("T", "T");
    // x1 covers B then A while the target's index covers a then b, so they do not match; u1 is
    // unique and u2 is not; the primary key has no counterpart at all. The key is reported as
    // "PRIMARY KEY" instead of by its name, and ahead of the others although it is last in this
    // list.
    ta.Indexes = {Idx("x1", {"B", "A"}), Idx("u1", {"c"}, true), Idx("pk", {"id"}, true, true)};
    tb.Indexes = {Idx("other", {"a", "b"}), Idx("u2", {"c"})};
    // f1 maps A to x and B to y, while f2 maps B to x and A to y. The sets of columns are equal
    // but the pairs are not, so these are two different keys.
    ta.ForeignKeys = {Fk("f1", {"A", "B"}, "R", {"x", "y"})};
    tb.ForeignKeys = {Fk("f2", {"B", "A"}, "r", {"x", "y"})};
    a.Tables = {ta};
    b.Tables = {tb};
    EXPECT_EQ(Kinds(CompareTagSchemas(a, b, {}, {})).toStdString(),
              "[I] MISSING t.PRIMARY KEY|[I] MISSING t.x1|[I] MISSING t.u1|[I] EXTRA t.other|[I] EXTRA t.u2|"
              "[K] MISSING t.f1|[K] EXTRA t.f2");
    // Now order and uniqueness agree and only names and letter case differ, which the matching
    // ignores: x1 pairs with other, u1 with u2, pk with pk2.
    tb.Indexes = {Idx("other", {"b", "a"}), Idx("u2", {"c"}, true), Idx("pk2", {"ID"}, true, true)};
    tb.ForeignKeys = {Fk("f2", {"a", "b"}, "r", {"x", "y"})};
    // The snapshot holds a copy of the table, so changes made to tb after the first assignment
    // reach it only by assigning again.
    b.Tables = {tb};
    EXPECT_TRUE(CompareTagSchemas(a, b, {}, {}).empty()) << Kinds(CompareTagSchemas(a, b, {}, {})).toStdString();

    // Everything of a column and of a key that differs is a difference of its own.
    struct Case {
        const char *Name;
        // Applied to the source's copy only. The target keeps the unchanged table, so whatever the
        // case reports comes from this one change.
        std::function<void(TDBTagTable &)> Change;
        const char *Kinds;
    };
    // A changed index or key has no kind of its own: it is reported as missing in its new form and
    // extra in its old one. A column has one kind for each property, and an identity counts as a
    // default. The second case expects nothing, because '5'::integer and 5 are the same default
    // once the cast and the quotes are read away.
    const Case cases[] = {
        {"default", [](TDBTagTable &t) { t.Columns[1].DefaultValue = QStringLiteral("7"); }, "[C] DEFAULT-DIFF t.n"},
        {"same default spelled otherwise", [](TDBTagTable &t) { t.Columns[1].DefaultValue = QStringLiteral("'5'::integer"); }, ""},
        {"nullability", [](TDBTagTable &t) { t.Columns[1].Nullable = false; }, "[C] NULL-DIFF t.n"},
        {"identity", [](TDBTagTable &t) { t.Columns[0].AutoIncrement = true; }, "[C] DEFAULT-DIFF t.id"},
        {"key referenced column", [](TDBTagTable &t) { t.ForeignKeys[0].RefColumns = QStringList{QStringLiteral("code")}; },
         "[K] MISSING t.fk|[K] EXTRA t.fk"},
        {"key rule", [](TDBTagTable &t) { t.ForeignKeys[0].OnDelete = QStringLiteral("CASCADE"); }, "[K] MISSING t.fk|[K] EXTRA t.fk"},
        {"restrict against no action", [](TDBTagTable &t) { t.ForeignKeys[0].OnDelete = QStringLiteral("RESTRICT"); },
         "[K] MISSING t.fk|[K] EXTRA t.fk"},
        {"descending", [](TDBTagTable &t) { t.Indexes[1].Descending = true; }, "[I] MISSING t.ix|[I] EXTRA t.ix"},
        {"check", [](TDBTagTable &t) { t.Checks.push_back({QStringLiteral("ck"), QStringLiteral("n > 0"), {}, {}}); }, "[CK] MISSING t.ck"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TDBTagSnapshot src, dst;
        src.Dialect = dst.Dialect = sdPostgreSQL;
        TDBTagTable t = Table("t", "t");
        t.Columns = {Col("id", "INT4", false), Col("n", "INT4", true, "5")};
        t.Columns[0].IsPrimaryKey = true;
        t.Indexes = {Idx("t_pkey", {"id"}, true, true), Idx("ix", {"n"})};
        t.ForeignKeys = {Fk("fk", {"n"}, "t", {"id"})};
        // The target must take its copy before Change runs. Taken after it, both sides would carry
        // the change and no case would find a difference.
        dst.Tables = {t};
        c.Change(t);
        src.Tables = {t};
        TDBTagCompareOptions o;
        o.Dialect = sdPostgreSQL;
        EXPECT_EQ(Kinds(CompareTagSchemas(src, dst, {}, o)).toStdString(), c.Kinds);
    }
    // Firebird says RESTRICT where it means NO ACTION: across engines the two are one rule.
    TDBTagSnapshot fb, pg;
    fb.Dialect = sdFirebird;
    pg.Dialect = sdPostgreSQL;
    TDBTagTable r = Table("t", "T"), s = Table("t", "t");
    r.Columns = {Col("ID", "INTEGER")};
    s.Columns = {Col("id", "INTEGER")};
    r.ForeignKeys = {Fk("FK", {"ID"}, "t", {"ID"})};
    // The PostgreSQL key leaves both rules unset, which reads as NO ACTION. The case "restrict
    // against no action" above has the same two rules and does report them, because there both
    // sides are PostgreSQL.
    r.ForeignKeys[0].OnDelete = r.ForeignKeys[0].OnUpdate = QStringLiteral("RESTRICT");
    s.ForeignKeys = {Fk("fk", {"id"}, "t", {"id"})};
    fb.Tables = {r};
    pg.Tables = {s};
    EXPECT_TRUE(CompareTagSchemas(fb, pg, {}, {}).empty());
}

// Between two Firebird databases of different defaults a text type without CHARACTER SET means
// another set on each side: each such type then names its database's default, and only then.
TEST(TagDiff, FirebirdDefaultCharacterSetsNamedWhereTheyDiffer)
{
    const auto side = [](TSQLDialect d, const char *charset) {
        TDBTagSnapshot s;
        s.Dialect = d;
        s.DefaultCharacterSet = QString::fromLatin1(charset);
        TDBTagTable t = Table("T", "T");
        // C, K and B are text without a set of their own and so depend on the database's default.
        // R is a binary blob, W and O name their set already, and ID and N are no text: those five
        // have to come through unchanged in each case.
        t.Columns = {Col("ID", "INTEGER", false), Col("C", "VARCHAR(20)"), Col("K", "CHAR(3)"), Col("B", "BLOB SUB_TYPE TEXT"),
                     Col("R", "BLOB"), Col("W", "VARCHAR(5) CHARACTER SET WIN1252"), Col("O", "CHAR(4) CHARACTER SET OCTETS"),
                     Col("N", "NUMERIC(10,2)")};
        s.Tables = {t};
        return s;
    };
    const auto types = [](const TDBTagSnapshot &s) {
        // The types are listed in the order the columns were declared, which is not the order in
        // which the differences are reported further down.
        QStringList out;
        for (const TDBTagColumn &c : s.Tables[0].Columns)
            out << c.DataType;
        return out.join(QLatin1Char('|')).toStdString();
    };
    // Source and Target are null together, for a pair that needs no naming. That holds when the
    // defaults are equal in any letter case, when one is not known, or when one side is another
    // engine. A default of NONE counts as a set like the others and is written out.
    const struct Case {
        const char *Name;
        TSQLDialect FromDialect, ToDialect;
        const char *From, *To;
        const char *Source, *Target; // null: left as read
    } cases[] = {
        {"same default", sdFirebird, sdFirebird, "UTF8", "UTF8", nullptr, nullptr},
        {"same default in another case", sdFirebird, sdFirebird, "UTF8", "utf8", nullptr, nullptr},
        {"target default unknown", sdFirebird, sdFirebird, "UTF8", "", nullptr, nullptr},
        {"target of another engine", sdFirebird, sdPostgreSQL, "UTF8", "WIN1252", nullptr, nullptr},
        {"defaults differ", sdFirebird, sdFirebird, "UTF8", "WIN1252",
         "INTEGER|VARCHAR(20) CHARACTER SET UTF8|CHAR(3) CHARACTER SET UTF8|BLOB SUB_TYPE TEXT CHARACTER SET UTF8|BLOB|"
         "VARCHAR(5) CHARACTER SET WIN1252|CHAR(4) CHARACTER SET OCTETS|NUMERIC(10,2)",
         "INTEGER|VARCHAR(20) CHARACTER SET WIN1252|CHAR(3) CHARACTER SET WIN1252|BLOB SUB_TYPE TEXT CHARACTER SET WIN1252|BLOB|"
         "VARCHAR(5) CHARACTER SET WIN1252|CHAR(4) CHARACTER SET OCTETS|NUMERIC(10,2)"},
        {"a database without one", sdFirebird, sdFirebird, "NONE", "UTF8",
         "INTEGER|VARCHAR(20) CHARACTER SET NONE|CHAR(3) CHARACTER SET NONE|BLOB SUB_TYPE TEXT CHARACTER SET NONE|BLOB|"
         "VARCHAR(5) CHARACTER SET WIN1252|CHAR(4) CHARACTER SET OCTETS|NUMERIC(10,2)",
         "INTEGER|VARCHAR(20) CHARACTER SET UTF8|CHAR(3) CHARACTER SET UTF8|BLOB SUB_TYPE TEXT CHARACTER SET UTF8|BLOB|"
         "VARCHAR(5) CHARACTER SET WIN1252|CHAR(4) CHARACTER SET OCTETS|NUMERIC(10,2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TDBTagSnapshot source = side(c.FromDialect, c.From), target = side(c.ToDialect, c.To);
        // The result is a pair of rewritten copies, source first, or nothing when the types can
        // stay as they were read.
        const auto named = TagWithNamedCharacterSets(source, target);
        // This has to stop the test instead of just noting the failure: a result in a case without
        // expected types would go on to compare a string with a null pointer.
        ASSERT_EQ(named.has_value(), c.Source != nullptr);
        if (!named)
            continue;
        TDBTagCompareOptions o;
        o.Dialect = sdFirebird;
        // The comparison gets the snapshots as read, not the rewritten pair, so this also checks
        // that the engine does the naming itself.
        const std::vector<TDBTagDiff> diffs = CompareTagSchemas(source, target, TDBTagSide(), o);
        EXPECT_EQ(types(named->first), c.Source);
        EXPECT_EQ(types(named->second), c.Target);
        // The copies lose their default, since their types no longer depend on it. That is also
        // why a second call on them, on the next line, finds nothing more to name.
        EXPECT_TRUE(named->first.DefaultCharacterSet.isEmpty() && named->second.DefaultCharacterSet.isEmpty());
        EXPECT_FALSE(TagWithNamedCharacterSets(named->first, named->second).has_value());
        // The text columns on either default differ; the script creates a missing table with the source's sets.
        EXPECT_EQ(Kinds(diffs).toStdString(), "[C] TYPE-DIFF T.B|[C] TYPE-DIFF T.C|[C] TYPE-DIFF T.K");
        // The target keeps its dialect and its default character set and loses only its tables, so
        // T becomes a missing table that the script has to create in a database of another
        // default.
        TDBTagSnapshot empty = target;
        empty.Tables.clear();
        const std::vector<TDBTagDiff> missing = CompareTagSchemas(source, empty, TDBTagSide(), o);
        // The script is made in two steps: the first writes a note where a missing table belongs,
        // the second puts the CREATE TABLE statement in its place. Both need the same differences,
        // snapshots, sides and options.
        const QString script = CompleteTagCreateTables(BuildTagMigrationScript(missing, source, empty, TDBTagSide(), TDBTagSide(), o), missing,
                                                       source, empty, TDBTagSide(), TDBTagSide(), o);
        // The set must be the source's: a plain VARCHAR(20) read from a UTF8 database would
        // otherwise become WIN1252 in the target. The comma and line end in the searches show that
        // nothing follows the set, as C and B are nullable and have no default.
        const QString charset = QStringLiteral(" CHARACTER SET ") + QString::fromLatin1(c.From);
        EXPECT_TRUE(script.contains(QStringLiteral("\"C\" VARCHAR(20)") + charset + QStringLiteral(",\r\n"))) << script.toStdString();
        EXPECT_TRUE(script.contains(QStringLiteral("\"B\" BLOB SUB_TYPE TEXT") + charset + QStringLiteral(",\r\n"))) << script.toStdString();
    }
}

TEST(TagDDL, Statements)
{
    // NOT NULL together with a default shows the order of the two clauses, which differs by
    // engine: Firebird and InterBase take DEFAULT first, the others here take NOT NULL first.
    TDBTagColumn c = Col("qty", "INTEGER", false, "0");
    TDBTagColumn text = Col("a", "VARCHAR(20) CHARACTER SET WIN1252", false, "'x'");
    text.Collation = QStringLiteral("WIN_PTBR");
    // The columns are out of alphabetical order on purpose: the statement has to keep b before a,
    // since the order of an index's columns is part of its meaning.
    TDBTagIndex ix = Idx("ix_a", {"b", "a"}, true);
    TDBTagForeignKey k = Fk("fk_x", {"a"}, "ref", {"id"});
    // Spaces and lower case check that a rule is normalised before it is written; the statement
    // has to say ON UPDATE CASCADE.
    k.OnUpdate = QStringLiteral(" cascade ");
    TDBTagForeignKey restrict = k;
    // The copy was taken after k got its update rule, so that rule is removed to leave RESTRICT on
    // delete alone.
    restrict.OnUpdate.clear();
    restrict.OnDelete = QStringLiteral("RESTRICT");
    struct Case {
        QString Got;
        const char *Expected;
    };
    // Quoting doubles the closing character inside a name, so a]b becomes [a]]b]. SQLite cannot
    // add a NOT NULL column without a default, so "v" is added as nullable. SQL Server's ALTER
    // COLUMN takes no default, so the 0 of qty is absent there, while MySQL's MODIFY restates the
    // whole column and has to repeat it. An unknown key rule falls back to NO ACTION.
    const Case cases[] = {
        {QuoteSqlIdent(QStringLiteral("a]b"), sdSQLServer), "[a]]b]"},
        {QuoteSqlIdent(QStringLiteral("a`b"), sdMySQL), "`a``b`"},
        {QuoteSqlIdent(QStringLiteral("a\"b"), sdFirebird), "\"a\"\"b\""},
        {TagAddColumnSQL(QStringLiteral("t"), c, sdFirebird), "ALTER TABLE \"t\" ADD \"qty\" INTEGER DEFAULT 0 NOT NULL;"},
        {TagAddColumnSQL(QStringLiteral("t"), c, sdInterBase), "ALTER TABLE \"t\" ADD \"qty\" INTEGER DEFAULT 0 NOT NULL;"},
        {TagAddColumnSQL(QStringLiteral("t"), text, sdFirebird),
         "ALTER TABLE \"t\" ADD \"a\" VARCHAR(20) CHARACTER SET WIN1252 DEFAULT 'x' NOT NULL COLLATE WIN_PTBR;"},
        {TagAddColumnSQL(QStringLiteral("t"), c, sdSQLServer), "ALTER TABLE [t] ADD [qty] INTEGER NOT NULL DEFAULT 0;"},
        {TagAddColumnSQL(QStringLiteral("t"), c, sdStandard), "ALTER TABLE \"t\" ADD COLUMN \"qty\" INTEGER NOT NULL DEFAULT 0;"},
        {TagAddColumnSQL(QStringLiteral("t"), c, sdSQLite), "ALTER TABLE \"t\" ADD COLUMN \"qty\" INTEGER NOT NULL DEFAULT 0;"},
        {TagAddColumnSQL(QStringLiteral("t"), Col("v", "TEXT", false), sdSQLite), "ALTER TABLE \"t\" ADD COLUMN \"v\" TEXT;"},
        {TagAlterColumnSQL(QStringLiteral("t"), c, sdMySQL), "ALTER TABLE `t` MODIFY COLUMN `qty` INTEGER NOT NULL DEFAULT 0;"},
        {TagAlterColumnSQL(QStringLiteral("t"), c, sdSQLServer), "ALTER TABLE [t] ALTER COLUMN [qty] INTEGER NOT NULL;"},
        {TagAlterColumnSQL(QStringLiteral("t"), c, sdPostgreSQL),
         "ALTER TABLE \"t\" ALTER COLUMN \"qty\" TYPE INTEGER USING \"qty\"::INTEGER;"},
        {TagAlterColumnSQL(QStringLiteral("t"), c, sdFirebird), "ALTER TABLE \"t\" ALTER COLUMN \"qty\" TYPE INTEGER;"},
        {TagDropColumnSQL(QStringLiteral("t"), QStringLiteral("c"), sdFirebird), "ALTER TABLE \"t\" DROP \"c\";"},
        {TagDropTableSQL(QStringLiteral("t"), sdPostgreSQL), "DROP TABLE IF EXISTS \"t\" CASCADE;"},
        {TagDropTableSQL(QStringLiteral("t"), sdSQLServer), "DROP TABLE [t];"},
        {TagCreateIndexSQL(QStringLiteral("t"), ix, sdPostgreSQL), "CREATE UNIQUE INDEX \"ix_a\" ON \"t\" (\"b\", \"a\");"},
        {TagDropIndexSQL(QStringLiteral("t"), QStringLiteral("i"), sdMySQL), "DROP INDEX `i` ON `t`;"},
        {TagDropIndexSQL(QStringLiteral("t"), QStringLiteral("i"), sdFirebird), "DROP INDEX \"i\";"},
        {TagAddForeignKeySQL(QStringLiteral("t"), k, sdPostgreSQL),
         "ALTER TABLE \"t\" ADD CONSTRAINT \"fk_x\" FOREIGN KEY (\"a\") REFERENCES \"ref\" (\"id\") ON UPDATE CASCADE;"},
        {TagDropForeignKeySQL(QStringLiteral("t"), QStringLiteral("f"), sdMySQL), "ALTER TABLE `t` DROP FOREIGN KEY `f`;"},
        // Where RESTRICT does not exist, NO ACTION (written as nothing) checks at once as well.
        {TagAddForeignKeySQL(QStringLiteral("t"), restrict, sdPostgreSQL),
         "ALTER TABLE \"t\" ADD CONSTRAINT \"fk_x\" FOREIGN KEY (\"a\") REFERENCES \"ref\" (\"id\") ON DELETE RESTRICT;"},
        {TagAddForeignKeySQL(QStringLiteral("t"), restrict, sdOracle),
         "ALTER TABLE \"t\" ADD CONSTRAINT \"fk_x\" FOREIGN KEY (\"a\") REFERENCES \"ref\" (\"id\");"},
        {TagAddForeignKeySQL(QStringLiteral("t"), restrict, sdSQLServer),
         "ALTER TABLE [t] ADD CONSTRAINT [fk_x] FOREIGN KEY ([a]) REFERENCES [ref] ([id]);"},
        {TagFKRuleSQL(QStringLiteral("SET_NULL")), "SET NULL"},
        {TagFKRuleSQL(QStringLiteral("whatever")), "NO ACTION"},
    };
    for (const Case &x : cases) {
        SCOPED_TRACE(x.Expected);
        EXPECT_EQ(x.Got.toStdString(), x.Expected);
    }
}

// One property of a column changes in place; the engine's own statements, with what it needs
// around them (PostgreSQL casts with USING and lifts a default that would not cast).
TEST(TagDDL, ColumnChangesPerEngine)
{
    // The two columns differ in type, nullability and default at once, while each case asks for
    // one change. A statement about another property therefore shows up as a failure, except where
    // the engine's syntax restates the column, as MySQL's MODIFY does.
    const TDBTagColumn current = Col("v", "VARCHAR(10)", true, "'1'::character varying");
    TDBTagColumn wanted = Col("v", "INTEGER", false, "1");
    struct Case {
        TColumnChange Change;
        TSQLDialect Dialect;
        // The statements in order, joined with a bar. Empty means that the change gets no
        // statement in place on that engine.
        const char *Statements;
    };
    // In the first case the old default '1'::character varying has to go before the type changes,
    // because PostgreSQL refuses the change if it cannot cast the default by itself. The wanted
    // default 1 is set only once the column is an INTEGER.
    const Case cases[] = {
        {TColumnChange::Type, sdPostgreSQL,
         "ALTER TABLE \"t\" ALTER COLUMN \"v\" DROP DEFAULT;|ALTER TABLE \"t\" ALTER COLUMN \"v\" TYPE INTEGER USING \"v\"::INTEGER;|"
         "ALTER TABLE \"t\" ALTER COLUMN \"v\" SET DEFAULT 1;"},
        {TColumnChange::Nullability, sdPostgreSQL, "ALTER TABLE \"t\" ALTER COLUMN \"v\" SET NOT NULL;"},
        {TColumnChange::Default, sdPostgreSQL, "ALTER TABLE \"t\" ALTER COLUMN \"v\" SET DEFAULT 1;"},
        {TColumnChange::Type, sdFirebird, "ALTER TABLE \"t\" ALTER COLUMN \"v\" TYPE INTEGER;"},
        {TColumnChange::Nullability, sdFirebird, "ALTER TABLE \"t\" ALTER COLUMN \"v\" SET NOT NULL;"},
        {TColumnChange::Default, sdFirebird, "ALTER TABLE \"t\" ALTER COLUMN \"v\" SET DEFAULT 1;"},
        {TColumnChange::Default, sdMySQL, "ALTER TABLE `t` MODIFY COLUMN `v` INTEGER NOT NULL DEFAULT 1;"},
        {TColumnChange::Nullability, sdSQLServer, "ALTER TABLE [t] ALTER COLUMN [v] INTEGER NOT NULL;"},
        {TColumnChange::Default, sdSQLServer, ""},
        {TColumnChange::Type, sdSQLite, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.Dialect)) + "/" + std::to_string(int(c.Change)));
        EXPECT_EQ(TagAlterColumnStatements(QStringLiteral("t"), wanted, current, c.Change, c.Dialect).join(QLatin1Char('|')).toStdString(),
                  c.Statements);
    }
    // An identity comes and goes on PostgreSQL only, with the NOT NULL it needs.
    wanted.AutoIncrement = true;
    // The order matters: PostgreSQL adds an identity only to a column that is NOT NULL and has no
    // default. The wanted default of 1 is not written, as the identity takes its place.
    EXPECT_EQ(TagAlterColumnStatements(QStringLiteral("t"), wanted, current, TColumnChange::Default, sdPostgreSQL).join(QLatin1Char('|')),
              QStringLiteral("ALTER TABLE \"t\" ALTER COLUMN \"v\" DROP DEFAULT;|ALTER TABLE \"t\" ALTER COLUMN \"v\" SET NOT NULL;|"
                             "ALTER TABLE \"t\" ALTER COLUMN \"v\" ADD GENERATED BY DEFAULT AS IDENTITY;"));
    EXPECT_TRUE(TagAlterColumnStatements(QStringLiteral("t"), wanted, current, TColumnChange::Default, sdFirebird).isEmpty());
    // Firebird 3 changes a text's length in place, never its character set or collation.
    TDBTagColumn text = Col("A", "VARCHAR(10) CHARACTER SET WIN1252");
    text.Collation = QStringLiteral("WIN_PTBR");
    // The current column is VARCHAR(10) in WIN1252 with WIN_PTBR. Only the first row keeps both
    // the set and the collation and changes just the length, from 10 to 20. The others change one
    // of the two, and leaving one out counts as a change too, so they get no statement.
    const struct {
        const char *Type, *Collation, *Statements;
    } texts[] = {
        {"VARCHAR(20) CHARACTER SET WIN1252", "WIN_PTBR", "ALTER TABLE \"t\" ALTER COLUMN \"A\" TYPE VARCHAR(20) CHARACTER SET WIN1252;"},
        {"VARCHAR(20) CHARACTER SET WIN1252", "PXW_INTL", ""},
        {"VARCHAR(20) CHARACTER SET WIN1252", "", ""},
        {"VARCHAR(20) CHARACTER SET ISO8859_1", "WIN_PTBR", ""},
        {"VARCHAR(20)", "WIN_PTBR", ""},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(std::string(t.Type) + " " + t.Collation);
        TDBTagColumn want = Col("A", t.Type);
        want.Collation = QString::fromLatin1(t.Collation);
        EXPECT_EQ(TagAlterColumnStatements(QStringLiteral("t"), want, text, TColumnChange::Type, sdFirebird).join(QLatin1Char('|')).toStdString(),
                  t.Statements);
    }

    // Firebird sets the direction once for the whole index, PostgreSQL for each column, so one
    // flag becomes DESCENDING before INDEX in one and DESC after both names in the other.
    TDBTagIndex desc = Idx("ix_d", {"a", "b"});
    desc.Descending = true;
    TDBTagCheck check{QStringLiteral("ck"), QStringLiteral("a > 0"), {}, {}};
    // A check without a name is added without the CONSTRAINT part, leaving the engine to name it.
    // Included columns are written for PostgreSQL and dropped for MySQL, which has no such clause.
    // MySQL's primary key is dropped without using the name passed in. The text of a view is
    // trimmed before it follows AS on a line of its own.
    const std::pair<QString, const char *> statements[] = {
        {TagCreateIndexSQL(QStringLiteral("t"), desc, sdFirebird), "CREATE DESCENDING INDEX \"ix_d\" ON \"t\" (\"a\", \"b\");"},
        {TagCreateIndexSQL(QStringLiteral("t"), desc, sdPostgreSQL), "CREATE INDEX \"ix_d\" ON \"t\" (\"a\" DESC, \"b\" DESC);"},
        {TagAddCheckSQL(QStringLiteral("t"), check, sdMySQL), "ALTER TABLE `t` ADD CONSTRAINT `ck` CHECK (a > 0);"},
        {TagAddCheckSQL(QStringLiteral("t"), {QString(), QStringLiteral("a > 0"), {}, {}}, sdFirebird), "ALTER TABLE \"t\" ADD CHECK (a > 0);"},
        {TagDropConstraintSQL(QStringLiteral("t"), QStringLiteral("ck"), sdMySQL), "ALTER TABLE `t` DROP CONSTRAINT `ck`;"},
        {TagAddPrimaryKeySQL(QStringLiteral("t"), {QStringLiteral("a")}, sdPostgreSQL), "ALTER TABLE \"t\" ADD PRIMARY KEY (\"a\");"},
        {TagAddPrimaryKeySQL(QStringLiteral("t"), {QStringLiteral("a")}, sdPostgreSQL, {QStringLiteral("b")}),
         "ALTER TABLE \"t\" ADD PRIMARY KEY (\"a\") INCLUDE (\"b\");"},
        {TagAddPrimaryKeySQL(QStringLiteral("t"), {QStringLiteral("a")}, sdMySQL, {QStringLiteral("b")}), "ALTER TABLE `t` ADD PRIMARY KEY (`a`);"},
        {TagDropPrimaryKeySQL(QStringLiteral("t"), QStringLiteral("PRIMARY"), sdMySQL), "ALTER TABLE `t` DROP PRIMARY KEY;"},
        {TagDropViewSQL(QStringLiteral("v"), sdFirebird), "DROP VIEW \"v\";"},
        {TagCreateViewSQL(QStringLiteral("v"), QStringLiteral(" SELECT 1 "), sdSQLite), "CREATE VIEW \"v\" AS\r\nSELECT 1;"},
    };
    for (const auto &[got, expected] : statements)
        EXPECT_EQ(got.toStdString(), expected);
}

// What Firebird cannot hold is left out with a note, never written into a script that fails
// at its commit: a table or column name over its 31 bytes (counted in UTF-8), an index whose
// key is wider than its pages take (KindsServer.FirebirdKeyBoundsAreTheEngines checks the
// bounds on the engine); PostgreSQL holds all of it.
TEST(TagDDL, WhatFirebirdCannotHoldIsNamed)
{
    // The columns' lengths lie on both sides of the bounds under test: 204 and 205 for a key of
    // two texts, 509 and 510 for a key of one. The column called x takes the name under test, and
    // the single index covers the columns the case lists.
    const auto table = [](const char *name, const QString &column, const QStringList &indexed) {
        TDBTagTable t = Table(name, name);
        t.Columns = {Col("id", "INTEGER", false), Col("a", "VARCHAR(255)"), Col("b", "VARCHAR(255)"), Col("c", "VARCHAR(200)"),
                     Col("d", "VARCHAR(204)"), Col("e", "VARCHAR(205)"), Col("f", "VARCHAR(509)"), Col("g", "VARCHAR(510)")};
        t.Columns.push_back(Col("x", "INTEGER"));
        t.Columns.back().Name = column;
        t.Indexes = {Idx("ix", indexed)};
        return t;
    };
    const QString umlauts = QString(16, QChar(0xE4)); // 16 characters, 32 bytes
    // The bound is not a plain sum of lengths. One text of 509 fits, yet 204 and 205, together
    // only 409, do not, while 204 and 204 do: a key of several columns takes more room for the
    // same text. The case with d twice needs only the width, so it names one column two times.
    const struct Case {
        const char *Name;
        TDBTagTable Table;
        const char *Notes; // on Firebird
    } cases[] = {
        {"names that fit", table("t", QStringLiteral("x"), {QStringLiteral("a")}), ""},
        {"a table name of 32 bytes", table("endpointstatus_customvariables_x", QStringLiteral("x"), {QStringLiteral("a")}),
         "tc.nc_name_too_long endpointstatus_customvariables_x"},
        {"a column name of 16 characters, 32 bytes", table("t", umlauts, {QStringLiteral("a")}), "tc.nc_name_too_long t"},
        {"a key of two texts of 255", table("t", QStringLiteral("x"), {QStringLiteral("a"), QStringLiteral("b")}),
         "tc.nc_index_too_wide t.ix"},
        // The bounds Firebird 3 itself gives on its default page of 8192 bytes, in UTF8.
        {"a key of texts of 255 and 200", table("t", QStringLiteral("x"), {QStringLiteral("a"), QStringLiteral("c")}),
         "tc.nc_index_too_wide t.ix"},
        {"a key of two texts of 204", table("t", QStringLiteral("x"), {QStringLiteral("d"), QStringLiteral("d")}), ""},
        {"a key of texts of 204 and 205", table("t", QStringLiteral("x"), {QStringLiteral("d"), QStringLiteral("e")}),
         "tc.nc_index_too_wide t.ix"},
        {"a key of one text of 509", table("t", QStringLiteral("x"), {QStringLiteral("f")}), ""},
        {"a key of one text of 510", table("t", QStringLiteral("x"), {QStringLiteral("g")}), "tc.nc_index_too_wide t.ix"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // PostgreSQL serves as the counter-check: the same tables must pass there with no note and
        // with their index.
        for (const TSQLDialect to : {sdFirebird, sdPostgreSQL}) {
            std::vector<std::pair<QString, QString>> notes;
            // The tables are mapped as if read from MySQL. What the target cannot hold is added to
            // notes as a message key and the object concerned, and the table comes back without
            // it.
            const TDBTagTable mapped = TagTableContentForTarget(c.Table, sdMySQL, to, &notes, nullptr);
            QStringList named;
            // Only the two kinds under test are kept, so notes the mapping adds for other reasons
            // do not disturb the comparison.
            for (const auto &[key, object] : notes)
                if (key == QLatin1String("tc.nc_name_too_long") || key == QLatin1String("tc.nc_index_too_wide"))
                    named << key + QLatin1Char(' ') + object;
            EXPECT_EQ(named.join(QStringLiteral(", ")).toStdString(), to == sdFirebird ? c.Notes : "") << DialectDisplayName(to).toStdString();
            // This answers for names only: a table whose index is too wide still fits by its
            // names.
            EXPECT_EQ(TagNamesFitTarget(c.Table, to), to != sdFirebird || !QByteArray(c.Notes).startsWith("tc.nc_name_too_long"));
            const bool wide = to == sdFirebird && QByteArray(c.Notes).startsWith("tc.nc_index_too_wide");
            // An index that is too wide is gone from the mapped table. A name that is too long
            // leaves the index in place, as the table is refused as a whole by its name.
            EXPECT_EQ(mapped.Indexes.size(), wide ? 0u : 1u);
        }
    }
}

TEST(TagDDL, CreateTableKeysAndIdentity)
{
    TDBTagTable t = Table("t", "t");
    // b is declared before a, but the key lists a first: the columns keep the table's order and
    // PRIMARY KEY keeps the index's.
    t.Columns = {Col("b", "INTEGER", false), Col("a", "INTEGER", false)};
    t.Indexes = {Idx("pk", {"a", "b"}, true, true)};
    EXPECT_EQ(TagCreateTableSQL(t, QStringLiteral("t"), sdMySQL).toStdString(),
              "CREATE TABLE `t` (\r\n  `b` INTEGER NOT NULL,\r\n  `a` INTEGER NOT NULL,\r\n  PRIMARY KEY (`a`, `b`)\r\n)\r\n"
              "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;");
    // A table read keeps its collations in MariaDB, PostgreSQL and Firebird; across engines the mapping drops them.
    TDBTagTable c = Table("c", "c");
    // With a collation of its own the table no longer gets the fixed utf8mb4 of the statement
    // above; DEFAULT COLLATE is written in its place.
    c.Collation = QStringLiteral("latin1_swedish_ci");
    c.Columns = {Col("w", "VARCHAR(40)", false)};
    c.Columns[0].Collation = QStringLiteral("latin1_bin");
    EXPECT_EQ(TagCreateTableSQL(c, QStringLiteral("c"), sdMySQL).toStdString(),
              "CREATE TABLE `c` (\r\n  `w` VARCHAR(40) COLLATE latin1_bin NOT NULL\r\n)\r\nENGINE=InnoDB DEFAULT COLLATE=latin1_swedish_ci;");
    EXPECT_EQ(TagColumnForTarget(c.Columns[0], sdMySQL, sdPostgreSQL).Collation.toStdString(), "");
    // The quotes are part of the stored value, which goes into the statement as it stands. The
    // table's own MySQL collation is still set here, and the PostgreSQL statement leaves it out.
    c.Columns[0].Collation = QStringLiteral("\"C\"");
    EXPECT_EQ(TagCreateTableSQL(c, QStringLiteral("c"), sdPostgreSQL).toStdString(),
              "CREATE TABLE \"c\" (\r\n  \"w\" VARCHAR(40) COLLATE \"C\" NOT NULL\r\n);");
    EXPECT_EQ(TagColumnForTarget(c.Columns[0], sdPostgreSQL, sdFirebird).Collation.toStdString(), "");
    // Firebird takes the collation after NOT NULL.
    c.Columns[0].DataType = QStringLiteral("VARCHAR(40) CHARACTER SET WIN1252");
    c.Columns[0].Collation = QStringLiteral("WIN_PTBR");
    EXPECT_EQ(TagCreateTableSQL(c, QStringLiteral("c"), sdFirebird).toStdString(),
              "CREATE TABLE \"c\" (\r\n  \"w\" VARCHAR(40) CHARACTER SET WIN1252 NOT NULL COLLATE WIN_PTBR\r\n);");
    TDBTagTable n = Table("n", "n");
    n.Columns = {Col("id", "INTEGER", false)};
    // No index describes the key here, so the column's flag alone has to produce the PRIMARY KEY
    // clause.
    n.Columns[0].AutoIncrement = n.Columns[0].IsPrimaryKey = true;
    // The sequence default must not appear next to the identity, as PostgreSQL rejects a column
    // that has both.
    n.Columns[0].DefaultValue = QStringLiteral("nextval('n_id_seq'::regclass)");
    EXPECT_EQ(TagCreateTableSQL(n, QStringLiteral("n"), sdPostgreSQL).toStdString(),
              "CREATE TABLE \"n\" (\r\n  \"id\" INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,\r\n  PRIMARY KEY (\"id\")\r\n);");
    // SQLite allows AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, so the key moves
    // into the column and the separate clause goes away.
    EXPECT_EQ(TagCreateTableSQL(n, QStringLiteral("n"), sdSQLite).toStdString(),
              "CREATE TABLE \"n\" (\r\n  \"id\" INTEGER PRIMARY KEY AUTOINCREMENT\r\n);");
}

namespace {

// The script's time stamp masked, the rest compared exactly.
void ExpectGolden(const QString &name, QString text)
{
    // The pattern takes digits, colons, spaces and hyphens and no line end, so the masking cannot
    // run into the next line of the script.
    text.replace(QRegularExpression(QStringLiteral("Generato: [0-9: -]+")), QStringLiteral("Generato: <now>"));
    qvtest::ExpectGolden(QStringLiteral("schemacompare"), name, text);
}

} // namespace

// SQL Server cannot run here: its catalogue statements and script are checked as text.
TEST(TagScript, SqlServerGoldens)
{
    const TCatalogSnapshotSQL sql = CatalogSnapshotSQL(sdSQLServer);
    // Tables, columns, indexes and foreign keys go into one golden file in this order. The columns
    // come from the snapshot's statements, the other three from the catalogue's own.
    ExpectGolden(QStringLiteral("catalog_sqlserver.sql"),
                 CatalogSQL(sdSQLServer, TMetaKind::Tables, TCatalogScope::Of(QString())) + QStringLiteral(";\n") + sql.Columns + QStringLiteral(";\n") + CatalogSQL(sdSQLServer, TMetaKind::Indexes, TCatalogScope::Of(QString())) + QStringLiteral(";\n") +
                     CatalogSQL(sdSQLServer, TMetaKind::ForeignKeys, TCatalogScope::Of(QString())) + QStringLiteral(";\n"));
    Pair p;
    TDBTagCompareOptions o;
    o.Dialect = sdSQLServer;
    // Set before the comparison, because the target side goes into the comparison and into both
    // steps of the script, and all of them have to see the same schema.
    p.TargetSide.Schema = QStringLiteral("sales");
    const auto diffs = CompareTagSchemas(p.Source, p.Target, p.TargetSide, o);
    QString script = BuildTagMigrationScript(diffs, p.Source, p.Target, p.SourceSide, p.TargetSide, o);
    ExpectGolden(QStringLiteral("tag_migration_sqlserver.sql"),
                 CompleteTagCreateTables(script, diffs, p.Source, p.Target, p.SourceSide, p.TargetSide, o));
}

TEST(TagScript, GoldenAndPlaceholders)
{
    Pair p;
    TDBTagCompareOptions o;
    // The options decide the language of the script: the snapshots say PostgreSQL, yet the
    // statements come out with MySQL's backticks.
    o.Dialect = sdMySQL;
    const auto diffs = CompareTagSchemas(p.Source, p.Target, p.TargetSide, o);
    QString script = BuildTagMigrationScript(diffs, p.Source, p.Target, p.SourceSide, p.TargetSide, o);
    script = CompleteTagCreateTables(script, diffs, p.Source, p.Target, p.SourceSide, p.TargetSide, o);
    ExpectGolden(QStringLiteral("tag_migration_mysql.sql"), script);

    // An empty list of differences gives this one line and nothing else, without header or time
    // stamp.
    EXPECT_EQ(BuildTagMigrationScript({}, p.Source, p.Target, p.SourceSide, p.TargetSide, o), QStringLiteral("-- Nessuna differenza trovata.\r\n"));
    // Asked for, the drops are live.
    o.WriteDrops = true;
    // The differences are reused, since this option changes only how the script is written. Each
    // search begins with a line end, so a drop still behind a comment sign would not be found.
    const QString live = BuildTagMigrationScript(diffs, p.Source, p.Target, p.SourceSide, p.TargetSide, o);
    EXPECT_TRUE(live.contains(QStringLiteral("\r\nALTER TABLE `T_customers` DROP COLUMN `legacy`;\r\n")));
    EXPECT_TRUE(live.contains(QStringLiteral("\r\nDROP TABLE IF EXISTS `T_archive`;\r\n")));
}

// Into an empty target, thousands of tables each get their CREATE TABLE once, in place of its
// note, with the index name they share made each table's own; a name that begins with
// another table's quoted name is not taken for it. Every table was once looked up by a search
// through all of them, and the script copied for each: 4,000 tables took over 20 seconds. The
// list of what was not compared looked its tables up the same way.
TEST(TagScript, ThousandsOfTablesIntoAnEmptyTarget)
{
    TDBTagSnapshot source, empty;
    source.Dialect = empty.Dialect = sdPostgreSQL;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const QByteArray name = "t" + QByteArray::number(i);
        TDBTagTable t = Table(name.constData(), name.constData());
        t.Columns = {Col("id", "INT4", false), Col("parent_id", "INT4"), Col("name", "VARCHAR(80)", false)};
        t.Indexes = {Idx((name + "_pkey").constData(), {"id"}, true, true), Idx("ix_name", {"name"})};
        // Each table references the one before it, t3999 to t3998, which makes one chain through
        // all of them; t0 starts it and has no key.
        if (i > 0)
            t.ForeignKeys = {Fk(("fk_" + name).constData(), {"parent_id"}, ("t" + QByteArray::number(i - 1)).constData(), {"id"})};
        source.Tables.push_back(t);
    }
    // Quoted, this name is "t1""x" and begins with "t1", the complete quoted name of another
    // table. A search for that text alone would take one for the other.
    TDBTagTable quoted = Table("t1\"x", "t1\"x");
    quoted.Columns = {Col("id", "INT4", false)};
    source.Tables.push_back(quoted);
    TDBTagCompareOptions o;
    o.Dialect = sdPostgreSQL;
    // The clock covers the comparison, both steps of the script and the two lists of what was not
    // compared. The checks on the text come after it is read and do not count.
    QElapsedTimer clock;
    clock.start();
    const auto diffs = CompareTagSchemas(source, empty, TDBTagSide(), o);
    const QString script = CompleteTagCreateTables(BuildTagMigrationScript(diffs, source, empty, TDBTagSide(), TDBTagSide(), o), diffs, source,
                                                   empty, TDBTagSide(), TDBTagSide(), o);
    // The dialog's list of what was not compared maps every table too.
    EXPECT_EQ(TagUncomparedCount(source, empty), 0);
    // The list has one entry even though the count is zero, so its size is not the number of
    // things left uncompared.
    EXPECT_EQ(TagNotCompared(source, empty).size(), 1);
    EXPECT_LT(clock.elapsed(), 5000);
    // One entry for each table, the 4,000 and the one with a quote in its name: their columns,
    // indexes and keys add none.
    ASSERT_EQ(diffs.size(), size_t(n + 1));
    EXPECT_EQ(script.count(QStringLiteral("-- CREATE TABLE ")), 0) << "a table left as a note";
    EXPECT_EQ(script.count(QStringLiteral("\nCREATE TABLE \"")), n + 1);
    // The names are given as they stand inside quotes, so the quote within t1"x is doubled. The
    // closing quote and the bracket in the search keep t1 from also counting t10 or t1"x.
    for (const char *table : {"t0", "t1", "t1\"\"x", "t3999"})
        EXPECT_EQ(script.count(QStringLiteral("CREATE TABLE \"%1\" (").arg(QString::fromLatin1(table))), 1) << table;
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE TABLE \"t1\"\"x\" (\r\n  \"id\" ")));
    // The index name every table shares is made each table's own; the others keep theirs.
    EXPECT_EQ(script.count(QStringLiteral(" \"ix_name\" ")), 0);
    // The table's name is put in front of the shared one, because index names are unique within a
    // schema in PostgreSQL and the second ix_name would fail.
    EXPECT_EQ(script.count(QStringLiteral("CREATE INDEX \"t3999_ix_name\" ON \"t3999\" (\"name\");")), 1);
    EXPECT_EQ(script.count(QStringLiteral("CONSTRAINT \"t3999_pkey\" PRIMARY KEY (\"id\")")), 1);
    EXPECT_EQ(script.count(QStringLiteral("CONSTRAINT \"fk_t3999\" FOREIGN KEY (\"parent_id\") REFERENCES \"t3998\" (\"id\")")), 1);

    // The lookups answer the same inside and outside a scope: the last table of a name, case
    // ignored, and each table that names an object counted once.
    TDBTagSnapshot twice;
    twice.Tables = {Table("Orders", "a"), Table("orders", "b"), Table("x", "c")};
    // One table has two indexes that match, ix and IX, and still counts once; with the third table
    // the answer is 2, not 3.
    twice.Tables[0].Indexes = {Idx("ix", {"a"}), Idx("IX", {"b"})};
    twice.Tables[2].Indexes = {Idx("Ix", {"a"})};
    for (bool scoped : {false, true}) {
        SCOPED_TRACE(scoped);
        // The scope lives only for the second round, so the same four checks run first without one
        // and then with one. Being declared inside the loop, it ends with its round, before the
        // snapshot does.
        std::optional<TTagLookupScope> scope;
        if (scoped)
            scope.emplace(std::initializer_list<const TDBTagSnapshot *>{&twice});
        // Two tables match without regard to case and the later one wins. The pointer leads into
        // the snapshot itself, so it is good only as long as the snapshot's list of tables is not
        // changed.
        EXPECT_EQ(TTagLookupScope::Table(twice, QStringLiteral("ORDERS")), &twice.Tables[1]);
        EXPECT_EQ(TTagLookupScope::Table(twice, QStringLiteral("y")), nullptr);
        EXPECT_EQ(TTagLookupScope::TablesNaming(twice, QStringLiteral("iX"), TTagNamed::Index), 2);
        // The name exists, but only on indexes; the kind asked for is part of the question.
        EXPECT_EQ(TTagLookupScope::TablesNaming(twice, QStringLiteral("ix"), TTagNamed::Check), 0);
    }
}
