// The schema model: defaults, the stored names of types and actions, and the
// removal of a table with the keys that refer to it.
#include "DesignerFixtures.h"

#include "designer/SchemaModel.h"

#include <gtest/gtest.h>

using namespace qv;

// Checks the model's records and free functions directly, without a file or a database. Names of
// types and actions are tried in both directions, including unknown names and values outside the
// enum. For the removal of tables, Abc() builds a small schema with keys in mixed letter case, and
// Names() flattens what is left into one list, so that a single comparison covers tables, keys and
// their order.
TEST(SchemaModel, RecordDefaults)
{
    const TSDColumn c;
    EXPECT_EQ(c.Type, ctVarChar);
    EXPECT_EQ(c.Length, 255);
    EXPECT_EQ(c.Precision, 10);
    EXPECT_EQ(c.Scale, 0);
    EXPECT_TRUE(c.Nullable);
    EXPECT_FALSE(c.PrimaryKey || c.AutoIncrement || c.Unique);
    const TSDTable t;
    EXPECT_EQ(t.X, 120);
    EXPECT_EQ(t.Y, 80);
    EXPECT_EQ(t.Width, 220);
    EXPECT_FALSE(t.Collapsed);
    EXPECT_EQ(t.Color, 0x704030u);
    const TSDForeignKey k;
    EXPECT_EQ(k.OnDelete, faNoAction);
    EXPECT_EQ(k.OnUpdate, faNoAction);
}

TEST(SchemaModel, TypeAndActionNames)
{
    // Letter case is ignored, but the whole name has to match: the leading blank in " int" and the
    // length in "varchar(20)" both lead to ctCustom.
    struct Case {
        const char *Name;
        TSDColumnType Type;
    } cases[] = {{"INT4", ctInteger},  {"InTeGeR", ctInteger}, {"int8", ctBigInt},  {"clob", ctText},
                 {"bytea", ctBlob},    {"uuid", ctGuid},       {"jsonb", ctJson},   {"bool", ctBoolean},
                 {"custom", ctCustom}, {"serial", ctCustom},   {" int", ctCustom}, {"varchar(20)", ctCustom}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ColumnTypeFromName(QLatin1String(c.Name)), c.Type);
    }
    // Counts up to ctCustom, so this relies on the known types being numbered from 0 without a gap
    // and on ctCustom coming after them.
    for (int v = 0; v < int(ctCustom); ++v)
        EXPECT_EQ(ColumnTypeFromName(ColumnTypeName(TSDColumnType(v))), TSDColumnType(v));
    EXPECT_EQ(ColumnTypeName(ctCustom), QStringLiteral("custom"));
    EXPECT_EQ(ColumnTypeName(TSDColumnType(40)), QStringLiteral("custom"));

    // The underscore matters while letter case does not: "set null" with a blank falls back to
    // faNoAction, just as an empty name does.
    EXPECT_EQ(StrToFKAction(QStringLiteral("SET_NULL")), faSetNull);
    EXPECT_EQ(StrToFKAction(QStringLiteral("set null")), faNoAction);
    EXPECT_EQ(StrToFKAction(QString()), faNoAction);
    EXPECT_EQ(StrToFKAction(QStringLiteral("Restrict")), faRestrict);
    EXPECT_EQ(FKActionToStr(faNoAction), QStringLiteral("no_action"));
    EXPECT_EQ(FKActionToStr(TSDFKAction(7)), QStringLiteral("no_action"));
    EXPECT_EQ(FKActionToStr(faSetDefault), QStringLiteral("set_default"));
}

namespace {
TSDSchema Abc()
{
    TSDSchema s;
    for (const char *n : {"A", "B", "C"}) {
        TSDTable t;
        t.Name = QLatin1String(n);
        s.Tables << t;
    }
    auto key = [](const char *name, const char *src, const char *dst) {
        TSDForeignKey k;
        k.Name = QLatin1String(name);
        k.SourceTable = QLatin1String(src);
        k.TargetTable = QLatin1String(dst);
        return k;
    };
    // Each key is named after its source and target. "aa" and "xa" spell table A in lower case,
    // and X is no table of the schema.
    s.ForeignKeys = {key("ba", "B", "A"), key("cb", "C", "B"), key("aa", "a", "A"), key("xa", "X", "a")};
    return s;
}
QStringList Names(const TSDSchema &s)
{
    QStringList out;
    for (const TSDTable &t : s.Tables)
        out << t.Name;
    // Keeps the last table and the first key apart, so a name on the wrong side shows.
    out << QStringLiteral("|");
    for (const TSDForeignKey &k : s.ForeignKeys)
        out << k.Name;
    return out;
}
} // namespace

TEST(SchemaModel, RemoveSchemaTable)
{
    // Removing A takes "ba", "aa" and "xa" along, since each refers to it in some letter case;
    // "cb" stays. Removing C takes only "cb".
    struct Case {
        int Index;
        QStringList Expected;
    } cases[] = {
        // The name is passed straight from the removed table: it must survive the removal.
        {0, {"B", "C", "|", "cb"}},
        {2, {"A", "B", "|", "ba", "aa", "xa"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "index " << c.Index);
        TSDSchema s = Abc();
        RemoveSchemaTable(s, s.Tables[c.Index].Name);
        EXPECT_EQ(Names(s), c.Expected) << c.Index;
    }
    TSDSchema twice = Abc();
    TSDTable lower;
    lower.Name = QStringLiteral("a");
    twice.Tables << lower;
    // One call removes both "A" and "a", as names are compared without regard to case.
    RemoveSchemaTable(twice, QStringLiteral("A"));
    EXPECT_EQ(Names(twice), (QStringList{"B", "C", "|", "cb"}));
    TSDSchema missing = Abc();
    // No table is called X, yet the key "xa" that refers to it still goes.
    RemoveSchemaTable(missing, QStringLiteral("X"));
    EXPECT_EQ(Names(missing), (QStringList{"A", "B", "C", "|", "ba", "cb", "aa"}));
}

TEST(SchemaModel, CopiesAreIndependent)
{
    const TSDSchema a = DesignerSampleSchema();
    TSDSchema b = a;
    // Qt's lists share their data between copies until one is written to, so this write, two lists
    // deep, must not reach a.
    b.Tables[0].Columns[0].Name = QStringLiteral("changed");
    EXPECT_EQ(a.Tables[0].Columns[0].Name, QStringLiteral("id"));
    EXPECT_FALSE(a == b);
}
