// The difference engine, the DDL statements and the migration script on
// snapshots built in memory; the script layout is checked against a golden file.
#include "compare/DBTagCompare.h"

#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qv;

namespace {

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
    i.IsUnique = unique || pk;
    i.IsPrimaryKey = pk;
    return i;
}

TDBTagForeignKey Fk(const char *name, QStringList cols, const char *ref, QStringList refCols)
{
    TDBTagForeignKey k;
    k.Name = QString::fromLatin1(name);
    k.Columns = cols;
    k.RefLogicalTable = k.RefPhysicalTable = QString::fromLatin1(ref);
    k.RefColumns = refCols;
    return k;
}

TDBTagTable Table(const char *logical, const char *physical)
{
    TDBTagTable t;
    t.LogicalName = QString::fromLatin1(logical);
    t.PhysicalName = QString::fromLatin1(physical);
    return t;
}

QString Kinds(const std::vector<TDBTagDiff> &diffs)
{
    QStringList out;
    for (const TDBTagDiff &d : diffs)
        out << TagDiffCaption(d.Kind) + QLatin1Char(' ') + d.LogicalTable + QLatin1Char('.') + d.ObjectName;
    return out.join(QLatin1Char('|'));
}

// A source schema S_ and its target copy T_ with one difference of every kind.
struct Pair {
    TDBTagSnapshot Source, Target;
    TDBTagSide SourceSide, TargetSide;
    Pair()
    {
        SourceSide.InitialTag = QStringLiteral("S_");
        TargetSide.InitialTag = QStringLiteral("T_");
        SourceSide.DisplayName = QStringLiteral("dev");
        TargetSide.DisplayName = QStringLiteral("prod");
        Source.Dialect = Target.Dialect = sdPostgreSQL;

        TDBTagTable cust = Table("customers", "S_customers");
        cust.Columns = {Col("id", "INT4", false), Col("name", "VARCHAR(60)", false, "''::character varying"),
                        Col("region", "VARCHAR(10)")};
        cust.Indexes = {Idx("S_customers_pkey", {"id"}, true, true), Idx("ix_S_name", {"name", "region"}, true)};
        TDBTagTable tcust = Table("customers", "T_customers");
        tcust.Columns = {Col("ID", "INTEGER", false), Col("name", "VARCHAR(40)", false), Col("legacy", "TEXT")};
        tcust.Indexes = {Idx("T_customers_pkey", {"id"}, true, true), Idx("ix_old", {"legacy"})};

        TDBTagTable orders = Table("orders", "S_orders");
        orders.Columns = {Col("id", "INT4", false), Col("cust_id", "INT4"), Col("total", "NUMERIC(12,2)", false, "0")};
        orders.Indexes = {Idx("S_orders_pkey", {"id"}, true, true)};
        orders.ForeignKeys = {Fk("fk_S_cust", {"cust_id"}, "customers", {"id"})};
        orders.ForeignKeys[0].OnDelete = QStringLiteral("CASCADE");
        TDBTagTable torders = Table("orders", "T_orders");
        torders.Columns = {Col("id", "INT4", false), Col("cust_id", "INT4"), Col("total", "NUMERIC(12,2)", false)};
        torders.Indexes = {Idx("T_orders_pkey", {"id"}, true, true)};
        torders.ForeignKeys = {Fk("fk_odd", {"id"}, "customers", {"id"})};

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
    const auto diffs = CompareTagSchemas(p.Source, p.Target, p.TargetSide, {});
    EXPECT_EQ(Kinds(diffs).toStdString(),
              "[T] MISSING notes.|[T] EXTRA archive.|"
              "[C] TYPE-DIFF customers.name|[C] MISSING customers.region|[C] EXTRA customers.legacy|"
              "[I] MISSING customers.ix_S_name|[I] EXTRA customers.ix_old|"
              "[K] MISSING orders.fk_S_cust|[K] EXTRA orders.fk_odd");
    EXPECT_EQ(diffs[0].TargetTable, QStringLiteral("T_notes"));
    EXPECT_EQ(diffs[0].SourceDetail, QStringLiteral("2 col"));
    EXPECT_EQ(diffs[7].SourceDetail, QStringLiteral("customers(cust_id)"));
    EXPECT_EQ(diffs[2].TargetDetail, QStringLiteral("VARCHAR(40)"));
}

TEST(TagDiff, OptionsAndMatchingRules)
{
    Pair p;
    TDBTagCompareOptions none;
    none.CompareTables = none.CompareColumns = none.CompareIndexes = none.CompareForeignKeys = false;
    EXPECT_TRUE(CompareTagSchemas(p.Source, p.Target, p.TargetSide, none).empty());

    TDBTagCompareOptions cols = none;
    cols.CompareColumns = true;
    EXPECT_EQ(Kinds(CompareTagSchemas(p.Source, p.Target, p.TargetSide, cols)).toStdString(),
              "[C] TYPE-DIFF customers.name|[C] MISSING customers.region|[C] EXTRA customers.legacy");

    // Index columns match in any order, not across uniqueness; key columns in order only.
    TDBTagSnapshot a, b;
    TDBTagTable ta = Table("t", "t"), tb = Table("T", "T");
    ta.Indexes = {Idx("x1", {"B", "A"}), Idx("u1", {"c"}, true), Idx("pk", {"id"}, true, true)};
    tb.Indexes = {Idx("other", {"a", "b"}), Idx("u2", {"c"})};
    ta.ForeignKeys = {Fk("f1", {"A", "B"}, "R", {"x", "y"})};
    tb.ForeignKeys = {Fk("f2", {"B", "A"}, "r", {"x", "y"})};
    a.Tables = {ta};
    b.Tables = {tb};
    EXPECT_EQ(Kinds(CompareTagSchemas(a, b, {}, {})).toStdString(),
              "[I] MISSING t.u1|[I] EXTRA t.u2|[K] MISSING t.f1|[K] EXTRA t.f2");
}

TEST(TagDDL, Statements)
{
    TDBTagColumn c = Col("qty", "INTEGER", false, "0");
    TDBTagIndex ix = Idx("ix_a", {"b", "a"}, true);
    TDBTagForeignKey k = Fk("fk_x", {"a"}, "ref", {"id"});
    k.OnUpdate = QStringLiteral(" cascade ");
    struct Case {
        QString Got;
        const char *Expected;
    };
    const Case cases[] = {
        {TagQuoteIdent(QStringLiteral("a]b"), sdSQLServer), "[a]]b]"},
        {TagQuoteIdent(QStringLiteral("a`b"), sdMySQL), "`a``b`"},
        {TagQuoteIdent(QStringLiteral("a\"b"), sdFirebird), "\"a\"\"b\""},
        {TagAddColumnSQL(QStringLiteral("t"), c, sdFirebird), "ALTER TABLE \"t\" ADD \"qty\" INTEGER DEFAULT 0 NOT NULL;"},
        {TagAddColumnSQL(QStringLiteral("t"), c, sdInterBase), "ALTER TABLE \"t\" ADD \"qty\" INTEGER DEFAULT 0 NOT NULL;"},
        {TagAddColumnSQL(QStringLiteral("t"), c, sdSQLServer), "ALTER TABLE [t] ADD [qty] INTEGER NOT NULL DEFAULT 0;"},
        {TagAddColumnSQL(QStringLiteral("t"), c, sdStandard), "ALTER TABLE \"t\" ADD COLUMN \"qty\" INTEGER NOT NULL DEFAULT 0;"},
        {TagAddColumnSQL(QStringLiteral("t"), c, sdSQLite), "ALTER TABLE \"t\" ADD COLUMN \"qty\" INTEGER DEFAULT 0;"},
        {TagAlterColumnSQL(QStringLiteral("t"), c, sdMySQL), "ALTER TABLE `t` MODIFY COLUMN `qty` INTEGER NOT NULL DEFAULT 0;"},
        {TagAlterColumnSQL(QStringLiteral("t"), c, sdSQLServer), "ALTER TABLE [t] ALTER COLUMN [qty] INTEGER NOT NULL;"},
        {TagAlterColumnSQL(QStringLiteral("t"), c, sdPostgreSQL), "ALTER TABLE \"t\" ALTER COLUMN \"qty\" SET DATA TYPE INTEGER;"},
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
        {TagFKRuleSQL(QStringLiteral("SET_NULL")), "SET NULL"},
        {TagFKRuleSQL(QStringLiteral("whatever")), "NO ACTION"},
    };
    for (const Case &x : cases) {
        SCOPED_TRACE(x.Expected);
        EXPECT_EQ(x.Got.toStdString(), x.Expected);
    }
}

TEST(TagDDL, CreateTableKeysAndIdentity)
{
    TDBTagTable t = Table("t", "t");
    t.Columns = {Col("b", "INTEGER", false), Col("a", "INTEGER", false)};
    t.Indexes = {Idx("pk", {"a", "b"}, true, true)};
    EXPECT_EQ(TagCreateTableSQL(t, QStringLiteral("t"), sdMySQL).toStdString(),
              "CREATE TABLE `t` (\r\n  `b` INTEGER NOT NULL,\r\n  `a` INTEGER NOT NULL,\r\n  PRIMARY KEY (`a`, `b`)\r\n)\r\n"
              "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;");
    TDBTagTable n = Table("n", "n");
    n.Columns = {Col("id", "INTEGER", false)};
    n.Columns[0].AutoIncrement = n.Columns[0].IsPrimaryKey = true;
    n.Columns[0].DefaultValue = QStringLiteral("nextval('n_id_seq'::regclass)");
    EXPECT_EQ(TagCreateTableSQL(n, QStringLiteral("n"), sdPostgreSQL).toStdString(),
              "CREATE TABLE \"n\" (\r\n  \"id\" INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,\r\n  PRIMARY KEY (\"id\")\r\n);");
    EXPECT_EQ(TagCreateTableSQL(n, QStringLiteral("n"), sdSQLite).toStdString(),
              "CREATE TABLE \"n\" (\r\n  \"id\" INTEGER PRIMARY KEY AUTOINCREMENT\r\n);");
}

namespace {

// The script's time stamp masked, the rest compared exactly.
void ExpectGolden(const QString &name, QString text)
{
    text.replace(QRegularExpression(QStringLiteral("Generato: [0-9: -]+")), QStringLiteral("Generato: <now>"));
    qvtest::ExpectGolden(QStringLiteral("schemacompare"), name, text);
}

} // namespace

// SQL Server cannot run here: its catalogue statements and script are checked as text.
TEST(TagScript, SqlServerGoldens)
{
    const TDBTagCatalogSQL sql = TagCatalogSQL(sdSQLServer);
    ExpectGolden(QStringLiteral("catalog_sqlserver.sql"),
                 sql.Tables + QStringLiteral(";\n") + sql.Columns + QStringLiteral(";\n") + sql.Indexes + QStringLiteral(";\n") +
                     sql.ForeignKeys + QStringLiteral(";\n"));
    Pair p;
    TDBTagCompareOptions o;
    o.Dialect = sdSQLServer;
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
    o.Dialect = sdMySQL;
    const auto diffs = CompareTagSchemas(p.Source, p.Target, p.TargetSide, o);
    QString script = BuildTagMigrationScript(diffs, p.Source, p.Target, p.SourceSide, p.TargetSide, o);
    script = CompleteTagCreateTables(script, diffs, p.Source, p.Target, p.SourceSide, p.TargetSide, o);
    ExpectGolden(QStringLiteral("tag_migration_mysql.sql"), script);

    EXPECT_EQ(BuildTagMigrationScript({}, p.Source, p.Target, p.SourceSide, p.TargetSide, o), QStringLiteral("-- Nessuna differenza trovata.\r\n"));
    // Asked for, the drops are live.
    o.WriteDrops = true;
    const QString live = BuildTagMigrationScript(diffs, p.Source, p.Target, p.SourceSide, p.TargetSide, o);
    EXPECT_TRUE(live.contains(QStringLiteral("\r\nALTER TABLE `T_customers` DROP COLUMN `legacy`;\r\n")));
    EXPECT_TRUE(live.contains(QStringLiteral("\r\nDROP TABLE IF EXISTS `T_archive`;\r\n")));
}
