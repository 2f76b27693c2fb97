// Generated columns, ON UPDATE clauses, user-defined types and exclusion constraints in the
// schema compares: the DDL each engine gets, how a kind crosses engines or is named where it
// cannot, the differences found between two snapshots and the order the script runs them in.
#include "compare/DBTagCompare.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Builds a plain column; a test then sets just the fields it is about. Columns are nullable unless
// told otherwise, which keeps NOT NULL out of the expected DDL.
TDBTagColumn Column(const char *name, const char *type, bool nullable = true)
{
    TDBTagColumn c;
    c.Name = QString::fromUtf8(name);
    c.DataType = QString::fromUtf8(type);
    c.Nullable = nullable;
    return c;
}

// Stored chooses between a value written to the table and one computed on reading. The column
// stays nullable, as Column makes it.
TDBTagColumn Generated(const char *name, const char *type, const char *expression, bool stored)
{
    TDBTagColumn c = Column(name, type);
    c.Computed = true;
    c.GeneratedExpression = QString::fromUtf8(expression);
    c.GeneratedStored = stored;
    return c;
}

// The order of the values matters: the compare treats the same labels in another order as a
// different type.
TDBTagUserType Enum(const char *name, QStringList values)
{
    TDBTagUserType u;
    u.Kind = TUserTypeKind::Enum;
    u.Name = QString::fromUtf8(name);
    u.Values = values;
    return u;
}

// An empty default means the domain has none. The checks are written on VALUE, the word PostgreSQL
// uses for the tested value inside a domain.
TDBTagUserType Domain(const char *name, const char *base, bool notNull, const char *def, QStringList checks)
{
    TDBTagUserType u;
    u.Kind = TUserTypeKind::Domain;
    u.Name = QString::fromUtf8(name);
    u.BaseType = QString::fromUtf8(base);
    u.NotNull = notNull;
    u.DefaultValue = QString::fromUtf8(def);
    u.Checks = checks;
    return u;
}

// A PostgreSQL schema with every kind: an enum, a domain and a composite type, a generated
// column and an exclusion constraint.
TDBTagSnapshot PgKinds()
{
    TDBTagSnapshot s;
    s.Dialect = sdPostgreSQL;
    TDBTagUserType pair;
    pair.Kind = TUserTypeKind::Composite;
    pair.Name = QStringLiteral("pair");
    pair.Attributes = {{QStringLiteral("x"), QStringLiteral("integer")}, {QStringLiteral("y"), QStringLiteral("text")}};
    // Tests pick these by index: 0 is the enum, 1 the domain, 2 the composite. The label it's has
    // a quote in it so that the doubling of quotes in the DDL is covered.
    s.Types = {Enum("st", {"new", "it's", "done"}), Domain("posint", "integer", true, "1", {"VALUE > 0"}), pair};
    TDBTagTable t;
    t.LogicalName = t.PhysicalName = QStringLiteral("items");
    TDBTagColumn id = Column("id", "INT4", false);
    id.IsPrimaryKey = true;
    TDBTagColumn state = Column("state", "st");
    state.UserType = QStringLiteral("st");
    // The default carries a cast to the enum, as PostgreSQL reports it. On another engine the cast
    // has to go, since the type does not exist there.
    state.DefaultValue = QStringLiteral("'new'::st");
    TDBTagColumn qty = Column("qty", "posint");
    qty.UserType = QStringLiteral("posint");
    TDBTagColumn where = Column("spot", "pair");
    where.UserType = QStringLiteral("pair");
    // The expression has a PostgreSQL cast and an outer pair of parentheses, so a compare across
    // engines has something to rewrite. TSRANGE is there as a type other engines do not have.
    t.Columns = {id, state, qty, Column("price", "NUMERIC(10,2)"), Generated("total", "NUMERIC", "(price * (qty)::numeric)", true),
                 where, Column("during", "TSRANGE")};
    // The values are given by position, so this line and the one for the exclusions depend on the
    // order of the fields in their structs.
    t.Indexes = {{QStringLiteral("items_pkey"), true, true, {QStringLiteral("id")}, false, QStringLiteral("items_pkey")}};
    t.Exclusions = {{QStringLiteral("no_overlap"), QStringLiteral("EXCLUDE USING gist (during WITH &&)")}};
    s.Tables = {t};
    return s;
}

// Returns a pointer into the table's own vector, good while the table lives and its columns are
// not changed, or null when no column has that name. The match is case-sensitive.
const TDBTagColumn *ColumnIn(const TDBTagTable &t, const char *name)
{
    for (const TDBTagColumn &c : t.Columns)
        if (c.Name == QLatin1String(name))
            return &c;
    return nullptr;
}

// Joins the notes as "key object" with a bar between them, in the order they were made, so a
// single comparison checks their number, order and text.
QString Notes(const std::vector<std::pair<QString, QString>> &notes)
{
    QStringList out;
    for (const auto &[key, object] : notes)
        out << key + QLatin1Char(' ') + object;
    return out.join(QLatin1Char('|'));
}

} // namespace

// Each engine's words for a generated column and an ON UPDATE clause.
TEST(ColumnKinds, GeneratedAndOnUpdateColumnsPerEngine)
{
    // The same column is used for two engines. MySQL gets both clauses, while PostgreSQL keeps the
    // default and leaves out ON UPDATE, which it does not have.
    TDBTagColumn stamp = Column("ts", "TIMESTAMP", false);
    stamp.DefaultValue = QStringLiteral("current_timestamp()");
    stamp.OnUpdate = QStringLiteral("current_timestamp()");
    const struct {
        TDBTagColumn Column;
        TSQLDialect Dialect;
        const char *Sql;
    } cases[] = {
        {Generated("total", "NUMERIC(12,2)", "price * qty", true), sdPostgreSQL,
         "\"total\" NUMERIC(12,2) GENERATED ALWAYS AS (price * qty) STORED"},
        {Generated("total", "DECIMAL(12,2)", "`price` * `qty`", false), sdMySQL, "`total` DECIMAL(12,2) AS (`price` * `qty`) VIRTUAL"},
        {Generated("total", "DECIMAL(12,2)", "`price` * `qty`", true), sdMySQL, "`total` DECIMAL(12,2) AS (`price` * `qty`) STORED"},
        {Generated("total", "REAL", "price * qty", false), sdSQLite, "\"total\" REAL GENERATED ALWAYS AS (price * qty) VIRTUAL"},
        {Generated("TOTAL", "NUMERIC(18,2)", "PRICE * QTY", false), sdFirebird, "\"TOTAL\" NUMERIC(18,2) COMPUTED BY (PRICE * QTY)"},
        {stamp, sdMySQL, "`ts` TIMESTAMP NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp()"},
        {stamp, sdPostgreSQL, "\"ts\" TIMESTAMP NOT NULL DEFAULT current_timestamp()"},
    };
    for (const auto &c : cases) {
        // The expected SQL serves as the trace, so a failure names its case.
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(TagColumnDefSQL(c.Column, c.Dialect, true).toStdString(), c.Sql);
    }
}

TEST(ColumnKinds, TypesAreCreatedAndChangedInPlaceWhereTheEngineCan)
{
    const TDBTagSnapshot pg = PgKinds();
    EXPECT_EQ(TagCreateTypeSQL(pg.Types[0], sdPostgreSQL).toStdString(), "CREATE TYPE \"st\" AS ENUM ('new', 'it''s', 'done');");
    EXPECT_EQ(TagCreateTypeSQL(pg.Types[1], sdPostgreSQL).toStdString(),
              "CREATE DOMAIN \"posint\" AS integer DEFAULT 1 NOT NULL CHECK (VALUE > 0);");
    EXPECT_EQ(TagCreateTypeSQL(pg.Types[2], sdPostgreSQL).toStdString(), "CREATE TYPE \"pair\" AS (\"x\" integer, \"y\" text);");
    // An empty Statements means the change cannot be made in place. PostgreSQL can add a label to
    // an enum but cannot remove or reorder labels, and it cannot change a domain's base type.
    const struct {
        const char *Name;
        // In the first case a, c must become a, b, c, d: b goes before c, the next label already
        // there, and d has none after it, so it is appended. In the domain case integer and int4
        // are the same type, so just the default and NOT NULL are altered.
        TDBTagUserType Wanted, Current;
        const char *Statements;
    } cases[] = {
        {"labels added between and after", Enum("st", {"a", "b", "c", "d"}), Enum("st", {"a", "c"}),
         "ALTER TYPE \"st\" ADD VALUE 'b' BEFORE 'c';|ALTER TYPE \"st\" ADD VALUE 'd';"},
        {"a label gone", Enum("st", {"a"}), Enum("st", {"a", "b"}), ""},
        {"labels reordered", Enum("st", {"b", "a"}), Enum("st", {"a", "b"}), ""},
        {"default and NOT NULL", Domain("d", "integer", true, "2", {}), Domain("d", "int4", false, "", {}),
         "ALTER DOMAIN \"d\" SET DEFAULT 2;|ALTER DOMAIN \"d\" SET NOT NULL;"},
        {"another base type", Domain("d", "bigint", false, "", {}), Domain("d", "integer", false, "", {}), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A list with no statements joins to an empty string, which is what the cases that cannot
        // be done in place expect.
        EXPECT_EQ(TagAlterTypeStatements(c.Wanted, c.Current, sdPostgreSQL).join(QLatin1Char('|')).toStdString(), c.Statements);
    }
}

// Across engines a type's column takes what the type holds; what has no equivalent is named.
TEST(ColumnKinds, KindsCrossEnginesOrAreNamed)
{
    const TDBTagSnapshot pg = PgKinds();
    std::vector<std::pair<QString, QString>> notes;
    QStringList warnings;
    // The type list is passed along because the column itself holds just the name st or posint;
    // the labels, base type and checks are found through it.
    const TDBTagTable my = TagTableContentForTarget(pg.Tables[0], sdPostgreSQL, sdMySQL, &notes, &warnings, nullptr, &pg.Types);
    EXPECT_EQ(ColumnIn(my, "state")->DataType.toStdString(), "ENUM('new','it''s','done')");
    EXPECT_EQ(ColumnIn(my, "state")->DefaultValue.toStdString(), "'new'");
    // The domain is taken apart onto its column: base type integer, NOT NULL and default 1 all
    // come from posint, although the source column is nullable and has no default of its own.
    EXPECT_EQ(ColumnIn(my, "qty")->DataType.toStdString(), "INTEGER");
    EXPECT_FALSE(ColumnIn(my, "qty")->Nullable);
    EXPECT_EQ(ColumnIn(my, "qty")->DefaultValue.toStdString(), "1");
    EXPECT_EQ(ColumnIn(my, "spot")->DataType.toStdString(), "LONGTEXT");
    EXPECT_EQ(ColumnIn(my, "total")->GeneratedExpression.toStdString(), "`price` * `qty`");
    EXPECT_TRUE(ColumnIn(my, "total")->GeneratedStored);
    // The domain's check becomes a check of the table, with VALUE replaced by the column: VALUE >
    // 0 turns into `qty` > 0. The enum needs none here, as its labels are already in the column's
    // type.
    ASSERT_EQ(my.Checks.size(), 1u);
    EXPECT_EQ(my.Checks[0].Condition.toStdString(), "`qty` > 0");
    EXPECT_TRUE(my.Exclusions.empty());
    EXPECT_EQ(Notes(notes).toStdString(),
              "tc.nc_exclusion items.no_overlap|tc.nc_composite items.spot (pair)|tc.nc_type_as_text items.during (TSRANGE)");
    EXPECT_EQ(ColumnIn(my, "during")->DataType.toStdString(), "LONGTEXT");
    // Firebird computes on read only: the stored column becomes COMPUTED BY, and says so.
    warnings.clear();
    // A null notes pointer is accepted, so a caller may ask for the warnings alone.
    const TDBTagTable fb = TagTableContentForTarget(pg.Tables[0], sdPostgreSQL, sdFirebird, nullptr, &warnings, nullptr, &pg.Types);
    EXPECT_FALSE(ColumnIn(fb, "total")->GeneratedStored);
    // The length is that of the longest label: new has 3 characters, it's and done have 4.
    EXPECT_EQ(ColumnIn(fb, "state")->DataType.toStdString(), "VARCHAR(4)");
    EXPECT_EQ(fb.Checks.size(), 2u); // the enum's values and the domain's CHECK
    EXPECT_TRUE(warnings.join(QLatin1Char('\n')).contains(QStringLiteral("colonna generata total"))) << warnings.join('\n').toStdString();

    // MariaDB's ON UPDATE has no equivalent in PostgreSQL, nor has its CONCAT.
    TDBTagTable maria;
    maria.LogicalName = maria.PhysicalName = QStringLiteral("log");
    TDBTagColumn level = Column("level", "ENUM('low','high')", false);
    TDBTagColumn stamp = Column("ts", "TIMESTAMP", false);
    stamp.DefaultValue = stamp.OnUpdate = QStringLiteral("current_timestamp()");
    TDBTagColumn bad = Generated("label", "VARCHAR(20)", "concat(`a`,`b`)", false);
    maria.Columns = {level, stamp, Column("a", "VARCHAR(10)"), Column("b", "VARCHAR(10)"), bad};
    notes.clear();
    const TDBTagTable pgT = TagTableContentForTarget(maria, sdMySQL, sdPostgreSQL, &notes, nullptr);
    // MariaDB's ENUM becomes an enum type of PostgreSQL's, made for the column.
    EXPECT_EQ(ColumnIn(pgT, "level")->DataType.toStdString(), "\"level\"");
    EXPECT_EQ(ColumnIn(pgT, "level")->UserType.toStdString(), "level");
    // The source is a table with an inline ENUM and no type object, so the converted table carries
    // the type that has to be created along with it.
    ASSERT_EQ(pgT.NeededTypes.size(), 1u);
    EXPECT_EQ(pgT.NeededTypes[0].Values.join(QLatin1Char(',')).toStdString(), "low,high");
    // The enum type already limits the values, so a check on top of it would be redundant.
    EXPECT_TRUE(pgT.Checks.empty());
    EXPECT_TRUE(ColumnIn(pgT, "ts")->OnUpdate.isEmpty());
    // The expression cannot be carried over, so the column arrives as an ordinary one and a note
    // names it. It is not dropped from the table.
    EXPECT_FALSE(ColumnIn(pgT, "label")->Computed);
    EXPECT_EQ(Notes(notes).toStdString(), "tc.nc_on_update log.ts|tc.nc_generated_not_portable log.label");

    // Firebird counts a difference of moments in days, PostgreSQL as an interval: such a column
    // stays plain elsewhere, while plain arithmetic on numbers crosses.
    TDBTagTable sales;
    sales.LogicalName = sales.PhysicalName = QStringLiteral("SALES");
    sales.Columns = {Column("ORDER_DATE", "TIMESTAMP"), Column("SHIP_DATE", "TIMESTAMP"), Column("QTY", "INTEGER"),
                     Generated("AGED", "NUMERIC(18,9)", "SHIP_DATE - ORDER_DATE", false), Generated("NEXT_QTY", "INTEGER", "QTY + 1", false)};
    notes.clear();
    const TDBTagTable pgSales = TagTableContentForTarget(sales, sdFirebird, sdPostgreSQL, &notes, nullptr);
    EXPECT_FALSE(ColumnIn(pgSales, "AGED")->Computed);
    EXPECT_TRUE(TagIsGenerated(*ColumnIn(pgSales, "NEXT_QTY")));
    EXPECT_EQ(Notes(notes).toStdString(), "tc.nc_generated_not_portable SALES.AGED");
}

// Within one engine types are objects of their own: made before the tables that use them,
// dropped after; a column that changes its kind and an exclusion are differences.
TEST(ColumnKinds, CompareFindsTypesKindsAndExclusionsAndScriptsTypesFirst)
{
    const TDBTagSnapshot source = PgKinds();
    TDBTagSnapshot target;
    target.Dialect = sdPostgreSQL;
    // Compared with the source, st lacks the label it's, pair and posint are absent, and gone
    // exists in the target alone. Together they give a type difference of each sort.
    target.Types = {Enum("st", {"new", "done"}), Enum("gone", {"x"})};
    TDBTagTable t = source.Tables[0];
    t.Exclusions.clear();
    // The column total keeps its type and loses just its expression, so the difference found is
    // one of kind and not of type.
    for (TDBTagColumn &c : t.Columns)
        if (c.Name == QLatin1String("total"))
            c = Column("total", "NUMERIC");
    // A table the target does not have, with columns of the user-defined types, so the script has
    // to create the types before it.
    TDBTagTable missing = source.Tables[0];
    missing.LogicalName = missing.PhysicalName = QStringLiteral("items2");
    missing.Indexes.clear();
    TDBTagSnapshot withTable = source;
    withTable.Tables.push_back(missing);
    target.Tables = {t};
    TDBTagSide side;
    TDBTagCompareOptions o;
    o.Dialect = sdPostgreSQL;
    o.WriteDrops = true;
    const std::vector<TDBTagDiff> diffs = CompareTagSchemas(withTable, target, side, o);
    QStringList got;
    for (const TDBTagDiff &d : diffs)
        got << TagDiffCaption(d.Kind) + QLatin1Char(' ') + d.LogicalTable + QLatin1Char('.') + d.ObjectName;
    // MISSING is in the source alone, EXTRA in the target alone. Types are listed ahead of tables,
    // columns and exclusions.
    EXPECT_EQ(got.join(QLatin1Char('|')).toStdString(),
              "[TY] MISSING pair.pair|[TY] MISSING posint.posint|[TY] DIFF st.st|[TY] EXTRA gone.gone|[T] MISSING items2.|"
              "[C] KIND-DIFF items.total|[X] MISSING items.no_overlap");
    const QString script = CompleteTagCreateTables(BuildTagMigrationScript(diffs, withTable, target, side, side, o), diffs, withTable,
                                                   target, side, side, o);
    const QStringList statements = TagRunnableStatements(TagScriptSteps(diffs, withTable, target, side, side, o));
    // Gives the position of the first statement containing the text, or -1 when none does. The
    // comparisons with 0 therefore test that a statement exists, and those between two positions
    // test the order.
    auto at = [&](const char *text) {
        for (int i = 0; i < statements.size(); ++i)
            if (statements[i].contains(QLatin1String(text)))
                return i;
        return -1;
    };
    EXPECT_GE(at("CREATE TYPE \"pair\""), 0) << statements.join('\n').toStdString();
    // The new table has a column of type posint, so its CREATE TABLE would fail if the domain were
    // not there yet.
    EXPECT_LT(at("CREATE DOMAIN \"posint\""), at("CREATE TABLE \"items2\""));
    EXPECT_LT(at("ALTER TYPE \"st\" ADD VALUE 'it''s' BEFORE 'done';"), at("CREATE TABLE \"items2\""));
    EXPECT_LT(at("DROP TYPE IF EXISTS \"gone\";"), at("CREATE TYPE \"pair\""));
    EXPECT_GE(at("ALTER TABLE \"items\" ADD CONSTRAINT \"no_overlap\" EXCLUDE USING gist (during WITH &&);"), 0);
    // PostgreSQL cannot turn a plain column into a generated one in place, so the column is added
    // anew. The doubled parentheses are the expression's own pair inside the pair that AS
    // requires.
    EXPECT_GE(at("ALTER TABLE \"items\" ADD COLUMN \"total\" NUMERIC GENERATED ALWAYS AS ((price * (qty)::numeric)) STORED;"), 0)
        << statements.join('\n').toStdString();
    EXPECT_TRUE(script.contains(QStringLiteral("CONSTRAINT \"no_overlap\" EXCLUDE USING gist (during WITH &&)")));
}

// A schema holding what the compare does not read is never reported identical.
TEST(ColumnKinds, NothingFoundIsNoIdentityWhileObjectsAreNotCompared)
{
    TDBTagSnapshot source = PgKinds(), target;
    target.Dialect = sdMySQL;
    TDBTagSide side;
    TDBTagCompareOptions o;
    o.Dialect = sdMySQL;
    // Three matches the notes this same table leaves when it goes to MySQL: the exclusion
    // constraint, the composite column and the TSRANGE column. With an empty list of differences
    // the script must still mention them.
    EXPECT_EQ(TagUncomparedCount(source, target), 3);
    EXPECT_TRUE(BuildTagMigrationScript({}, source, target, side, side, o).contains(QStringLiteral("3 oggetti non sono confrontati")));
    source.Tables.clear();
    // With the tables gone the three types remain in the source and count for nothing: what is
    // counted here came from the table.
    EXPECT_EQ(TagUncomparedCount(source, target), 0);
    EXPECT_EQ(BuildTagMigrationScript({}, source, target, side, side, o).toStdString(), "-- Nessuna differenza trovata.\r\n");
    // Objects that the reading of a schema already set aside are added to the count, even when
    // there is no table at all.
    source.NotCompared.emplace_back(QStringLiteral("tc.nc_expression_index"), QStringLiteral("t.ix"));
    EXPECT_EQ(TagUncomparedCount(source, target), 1);
}

