// The designer's import of a live database: a snapshot becomes a design that
// keeps defaults, identities, unique keys and the foreign keys' rules.
#include "compare/DesignFromSnapshot.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// No database is involved: the snapshot is filled by hand, turned into a design once, and every
// check after that reads the one result.
TEST(DesignFromSnapshot, TablesColumnsAndKeysKeepTheirOrderAndWhatTheCatalogueSays)
{
    TDBTagSnapshot snap;
    snap.Dialect = sdPostgreSQL;
    TDBTagTable customers;
    customers.LogicalName = "customers";
    // The braces fill name, type, nullable, default, position, key flag and identity flag in that
    // order. The key column id is marked nullable here, which the design must overrule.
    customers.Columns = {{"id", "INT8", true, "", 1, true, true},
                         {"name", "VARCHAR(60)", false, "'x'::character varying", 2, false, false},
                         {"code", "INT4", true, "", 3, false, false},
                         {"region", "INT4", true, "", 4, false, false}};
    // Name, unique flag, primary flag, columns. Each index takes another path: the primary key's
    // sets no Unique flag, the one-column unique key becomes a flag on code, the two-column one
    // stays an index, and the plain one is dropped.
    customers.Indexes = {{"customers_pkey", true, true, {"id"}},
                         {"customers_code_key", true, false, {"code"}},
                         {"customers_name_region_key", true, false, {"name", "region"}},
                         {"customers_region_idx", false, false, {"region"}}};
    TDBTagTable orders;
    orders.LogicalName = "orders";
    orders.Columns = {{"id", "INT4", false, "", 1, true, false}, {"customer_id", "INT4", true, "", 2, false, false}};
    // The last two strings are the delete rule and the update rule. They differ, so a swap of the
    // two in the design would show in the checks on OnDelete and OnUpdate.
    orders.ForeignKeys = {{"fk_orders_customer", {"customer_id"}, "customers", "customers", {"id"}, "CASCADE", "SET NULL"}};
    snap.Tables = {customers, orders};

    const TSDSchema s = DesignFromSnapshot(snap);
    EXPECT_EQ(s.Name, QString("ImportedDB"));
    // ASSERT ends the test on a wrong count, so the element accesses that follow cannot run past
    // the list.
    ASSERT_EQ(s.Tables.size(), 2);
    const TSDTable &c = s.Tables[0];
    EXPECT_EQ(c.Name, QString("customers"));
    EXPECT_EQ(c.Width, 220);
    ASSERT_EQ(c.Columns.size(), 4);
    // The catalogue's type text is carried over as it stands under ctCustom, so INT8 stays INT8.
    EXPECT_EQ(c.Columns[0].Type, ctCustom);
    EXPECT_EQ(c.Columns[0].CustomType, QString("INT8"));
    EXPECT_TRUE(c.Columns[0].PrimaryKey);
    EXPECT_FALSE(c.Columns[0].Nullable); // a key column, whatever the catalogue said
    EXPECT_TRUE(c.Columns[0].AutoIncrement);
    EXPECT_FALSE(c.Columns[0].Unique); // the key's own index makes no unique flag
    EXPECT_EQ(c.Columns[1].CustomType, QString("VARCHAR(60)"));
    EXPECT_FALSE(c.Columns[1].Nullable);
    EXPECT_EQ(c.Columns[1].DefaultValue, QString("'x'::character varying"));
    EXPECT_TRUE(c.Columns[2].Unique);
    // region is part of the unique pair (name, region) and has a plain index; neither makes its
    // values unique by themselves.
    EXPECT_FALSE(c.Columns[3].Unique);
    // Only unique keys are kept: a plain index changes what the tables accept no more than its absence.
    ASSERT_EQ(c.Indexes.size(), 1);
    EXPECT_EQ(c.Indexes[0], (TSDIndex{"customers_name_region_key", true, {"name", "region"}, QString()}));
    ASSERT_EQ(s.ForeignKeys.size(), 1);
    const TSDForeignKey &fk = s.ForeignKeys[0];
    EXPECT_EQ(fk.Name, QString("fk_orders_customer"));
    EXPECT_EQ(fk.SourceTable, QString("orders"));
    EXPECT_EQ(fk.SourceColumns, QStringList{"customer_id"});
    EXPECT_EQ(fk.TargetTable, QString("customers"));
    EXPECT_EQ(fk.TargetColumns, QStringList{"id"});
    EXPECT_EQ(fk.OnDelete, faCascade);
    EXPECT_EQ(fk.OnUpdate, faSetNull);
}

TEST(DesignFromSnapshot, DefaultsAreWrittenAsTheirEngineReadsThem)
{
    struct Case {
        const char *Name;
        TSQLDialect Dialect;
        const char *Default;
        // With this set the default is dropped: the Firebird row goes in with 0 and comes out with
        // none.
        bool AutoIncrement;
        // SQLite's catalogue gives an expression default without its outer parentheses, yet a
        // DEFAULT clause takes a bare value only if it is a literal, a signed number or a word
        // such as CURRENT_TIMESTAMP. So 1 + 2 must come out as (1 + 2), while -1.5e3 stays as it
        // is.
        const char *Expected;
    } cases[] = {
        {"SQLite expression needs its parentheses back", sdSQLite, "datetime('now')", false, "(datetime('now'))"},
        {"SQLite sum", sdSQLite, "1 + 2", false, "(1 + 2)"},
        {"SQLite text", sdSQLite, "'it''s'", false, "'it''s'"},
        {"SQLite negative number", sdSQLite, "-1.5e3", false, "-1.5e3"},
        {"SQLite time word", sdSQLite, "CURRENT_TIMESTAMP", false, "CURRENT_TIMESTAMP"},
        {"SQLite blob", sdSQLite, "X'00ff'", false, "X'00ff'"},
        {"MariaDB NULL", sdMySQL, "NULL", false, ""},
        {"MariaDB function", sdMySQL, "current_timestamp()", false, "current_timestamp()"},
        {"PostgreSQL typed NULL", sdPostgreSQL, "NULL::character varying", false, ""},
        {"PostgreSQL cast", sdPostgreSQL, "'a b'::text", false, "'a b'::text"},
        {"identity keeps no default", sdFirebird, "0", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TDBTagSnapshot snap;
        snap.Dialect = c.Dialect;
        TDBTagTable t;
        t.LogicalName = "t";
        t.Columns = {{"c", "INTEGER", true, c.Default, 1, false, c.AutoIncrement}};
        snap.Tables = {t};
        // One table with one column goes in, so index 0 is the column under test in both lists.
        EXPECT_EQ(DesignFromSnapshot(snap).Tables[0].Columns[0].DefaultValue, QString::fromUtf8(c.Expected));
    }
}

TEST(DesignFromSnapshot, RulesAndNamesOfEveryCatalogue)
{
    struct Case {
        const char *Rule;
        // A blank or an underscore in the catalogue's spelling makes no difference, and an absent
        // rule counts as NO ACTION. RESTRICT keeps an action of its own here.
        TSDFKAction Action;
    } rules[] = {{"CASCADE", faCascade},  {"SET NULL", faSetNull},   {"SET_NULL", faSetNull}, {"SET DEFAULT", faSetDefault},
                 {"RESTRICT", faRestrict}, {"NO ACTION", faNoAction}, {"NO_ACTION", faNoAction}, {"", faNoAction}};
    for (const Case &r : rules) {
        SCOPED_TRACE(r.Rule);
        TDBTagSnapshot snap;
        TDBTagTable t;
        t.LogicalName = "t";
        // The key points back at its own table and carries the same rule twice, so one row checks
        // both the delete and the update mapping.
        t.ForeignKeys = {{"k", {"a"}, "t", "t", {"b"}, r.Rule, r.Rule}};
        snap.Tables = {t};
        // Copied by value, because the schema it comes from is a temporary that is gone at the end
        // of this statement.
        const TSDForeignKey k = DesignFromSnapshot(snap).ForeignKeys[0];
        EXPECT_EQ(k.OnDelete, r.Action);
        EXPECT_EQ(k.OnUpdate, r.Action);
    }
    // The engines' own index names cannot be given to a new index.
    TDBTagSnapshot snap;
    TDBTagTable t;
    t.LogicalName = "t";
    t.Columns = {{"a", "INTEGER", true, "", 1, false, false}, {"b", "INTEGER", true, "", 2, false, false}};
    // SQLite reserves names that begin with sqlite_, and Firebird keeps RDB$ for itself. The
    // replacement is built from UQ, the table and the columns in index order, so (a, b) gives
    // UQ_t_a_b, (b, a) gives UQ_t_b_a, and the two do not collide.
    t.Indexes = {{"sqlite_autoindex_t_1", true, false, {"a", "b"}}, {"RDB$4", true, false, {"b", "a"}}};
    snap.Tables = {t};
    const TSDTable table = DesignFromSnapshot(snap).Tables[0];
    ASSERT_EQ(table.Indexes.size(), 2);
    EXPECT_EQ(table.Indexes[0].Name, QString("UQ_t_a_b"));
    EXPECT_EQ(table.Indexes[1].Name, QString("UQ_t_b_a"));
}

} // namespace

// A unique index with a condition, an expression or a prefix holds its columns unique only in
// part: the design marks nothing unique for it.
TEST(DesignFromSnapshot, AUniqueIndexOfAnotherKindIsNoUniqueKey)
{
    TDBTagSnapshot snap;
    snap.Dialect = sdPostgreSQL;
    TDBTagTable t;
    t.LogicalName = "docs";
    t.Columns = {{"id", "INT4", false, "", 1, true, false}, {"ns", "INT4", true, "", 2, false, false}, {"title", "TEXT", true, "", 3, false, false}};
    // An empty column name marks a part that is an expression; its text stands at the same
    // position in Expressions.
    TDBTagIndex partial{"ix_part", true, false, {"ns"}}, expression{"ix_lower", true, false, {"", "ns"}}, prefix{"ix_pre", true, false, {"title", "ns"}};
    partial.Predicate = "ns > 0";
    expression.Expressions = {"lower(title)", ""};
    // One length per column: the first 10 characters of title, and 0 for the whole of ns.
    prefix.PrefixLengths = {10, 0};
    t.Indexes = {partial, expression, prefix};
    snap.Tables = {t};
    const TSDSchema s = DesignFromSnapshot(snap);
    ASSERT_EQ(s.Tables.size(), 1);
    // Covers id as well, whose key flag must not turn into Unique.
    for (const TSDColumn &c : s.Tables[0].Columns)
        EXPECT_FALSE(c.Unique) << c.Name.toStdString();
    // The three are not kept as unique indexes either, since the design would then refuse rows
    // that the database accepts.
    EXPECT_TRUE(s.Tables[0].Indexes.isEmpty());
}
