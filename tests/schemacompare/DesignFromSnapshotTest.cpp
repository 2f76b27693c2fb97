// The designer's import of a live database: a snapshot becomes a design.
#include "compare/DesignFromSnapshot.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(DesignFromSnapshot, TablesColumnsAndKeysKeepTheirOrderAndKeyColumnsAreNotNull)
{
    TDBTagSnapshot snap;
    TDBTagTable customers;
    customers.LogicalName = "customers";
    customers.Columns = {{"id", "INTEGER", true, "", 1, true, true}, {"name", "VARCHAR(60)", false, "'x'", 2, false, false}};
    TDBTagTable orders;
    orders.LogicalName = "orders";
    orders.Columns = {{"id", "INTEGER", false, "", 1, true, false}, {"customer_id", "INTEGER", true, "", 2, false, false}};
    orders.ForeignKeys = {{"fk_orders_customer", {"customer_id"}, "customers", "customers", {"id"}, "CASCADE", "CASCADE"}};
    snap.Tables = {customers, orders};

    const TSDSchema s = DesignFromSnapshot(snap);
    EXPECT_EQ(s.Name, QString("ImportedDB"));
    ASSERT_EQ(s.Tables.size(), 2);
    const TSDTable &c = s.Tables[0];
    EXPECT_EQ(c.Name, QString("customers"));
    EXPECT_EQ(c.Width, 220);
    ASSERT_EQ(c.Columns.size(), 2);
    EXPECT_EQ(c.Columns[0].Type, ctCustom);
    EXPECT_EQ(c.Columns[0].CustomType, QString("INTEGER"));
    EXPECT_TRUE(c.Columns[0].PrimaryKey);
    EXPECT_FALSE(c.Columns[0].Nullable);       // a key column, whatever the catalogue said
    EXPECT_FALSE(c.Columns[0].AutoIncrement);  // a new column's values, not the database's
    EXPECT_EQ(c.Columns[1].CustomType, QString("VARCHAR(60)"));
    EXPECT_FALSE(c.Columns[1].Nullable);
    EXPECT_TRUE(c.Columns[1].DefaultValue.isEmpty());
    EXPECT_EQ(c.Columns[1].Length, 255);
    ASSERT_EQ(s.ForeignKeys.size(), 1);
    const TSDForeignKey &fk = s.ForeignKeys[0];
    EXPECT_EQ(fk.Name, QString("fk_orders_customer"));
    EXPECT_EQ(fk.SourceTable, QString("orders"));
    EXPECT_EQ(fk.SourceColumns, QStringList{"customer_id"});
    EXPECT_EQ(fk.TargetTable, QString("customers"));
    EXPECT_EQ(fk.TargetColumns, QStringList{"id"});
    EXPECT_EQ(fk.OnDelete, faNoAction);
    EXPECT_EQ(fk.OnUpdate, faNoAction);
}

} // namespace
