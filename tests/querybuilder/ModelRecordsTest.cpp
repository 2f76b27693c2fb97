/*
 * Pins the values that a fresh field, node, option set and where node start with, and what copying
 * a node carries over. Tests that build models lean on these defaults, for instance on a new field
 * being selected. The copy test sets a value first and then checks whether it is kept or reset.
 */
#include "querybuilder/QBRecords.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ModelRecords, NewFieldStartsSelectedWithWindowDefaults)
{
    TQBField f("ID", "INTEGER", true, false);
    EXPECT_EQ(f.Name, "ID");
    EXPECT_EQ(f.Type, "INTEGER");
    EXPECT_TRUE(f.PrimaryKey);
    EXPECT_FALSE(f.ForeignKey);
    EXPECT_TRUE(f.Selected);
    EXPECT_FALSE(f.GroupBy);
    EXPECT_EQ(f.Aggregate, 0);
    EXPECT_EQ(f.SortOrder, 0);
    EXPECT_EQ(f.NtileCount, 4);
    EXPECT_EQ(f.LeadLagOffset, 1);
    EXPECT_TRUE(f.Alias.isEmpty());
}

TEST(ModelRecords, DefaultsOfNodeOptionsAndWhereNode)
{
    TQBTable t;
    EXPECT_EQ(t.Id, 0);
    EXPECT_EQ(t.X, 40);
    EXPECT_EQ(t.Y, 40);
    EXPECT_EQ(t.Width, 180);
    EXPECT_EQ(t.NoteColor, 0x2A3A2A);
    EXPECT_EQ(t.FoundField, -1);
    EXPECT_TRUE(t.Fields.empty());

    TQBSelectOptions o;
    EXPECT_FALSE(o.useTop);
    EXPECT_EQ(o.topCount, 100);
    EXPECT_EQ(o.retCols, "*");

    TWhereNode w;
    EXPECT_TRUE(w.Enabled);
    EXPECT_FALSE(w.IsGroup);
    // A negative parent is the top level, so a node nobody has placed starts there.
    EXPECT_LT(w.ParentId, 0);
    EXPECT_EQ(w.TableId, -1);
}

TEST(ModelRecords, NodeCopyResetsViewStateAndIsDeep)
{
    TQBTable src;
    src.Id = 7;
    src.Name = "orders";
    src.Alias = "o";
    src.Schema = "s";
    src.X = 100;
    src.Kind = nkSubquery;
    src.SubquerySQL = "SELECT 1";
    src.Comment = "doc";
    src.Scroll = 3;
    src.FieldSearch = "id";
    src.FoundField = 0;
    src.Selected = true;
    src.Fields.emplace_back("ID", "INTEGER", true, false);

    // The copy keeps what defines the query and drops the comment, scroll position, search and
    // selection.
    TQBTable copy(src);
    EXPECT_EQ(copy.Name, "orders");
    EXPECT_EQ(copy.Alias, "o");
    EXPECT_EQ(copy.X, 100);
    EXPECT_EQ(copy.Kind, nkSubquery);
    EXPECT_EQ(copy.SubquerySQL, "SELECT 1");
    EXPECT_TRUE(copy.Comment.isEmpty());
    EXPECT_EQ(copy.Scroll, 0);
    EXPECT_TRUE(copy.FieldSearch.isEmpty());
    EXPECT_EQ(copy.FoundField, -1);
    EXPECT_FALSE(copy.Selected);
    ASSERT_EQ(copy.Fields.size(), 1u);
    // Renaming the copy's field must leave the source alone; shared fields would change both.
    copy.Fields[0].Name = "X";
    EXPECT_EQ(src.Fields[0].Name, "ID");
}
