// Pasted CREATE TABLE text for the designer: fenced blocks, keys over several
// columns, referential actions, the types an AI chat writes, and statements
// split only outside strings and comments.
#include "TestSupport.h"

#include "designer/SchemaFile.h"
#include "designer/SchemaDDLWriter.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TSDSchema Import(const QString &text, bool expectTables = true)
{
    TSDSchema s;
    s.Name = QStringLiteral("Schema");
    EXPECT_EQ(DdlImportParse(s, text), expectTables) << text.toStdString();
    return s;
}

} // namespace

TEST(DdlImport, AChatAnswerImportsWhole)
{
    const TSDSchema s = Import(QStringLiteral(
        "Here is your schema:\n"
        "```sql\n"
        "-- Customers\n"
        "CREATE TABLE customer (\n"
        "  id SERIAL PRIMARY KEY,\n"
        "  note TEXT DEFAULT 'a; b -- not a comment',\n"
        "  created DATETIME NOT NULL,\n"
        "  credit NUMERIC(12, 2) DEFAULT (0)\n"
        ");\n"
        "/* the lines; of an order */\n"
        "CREATE TABLE \"Order Items\" (\n"
        "  order_id INT NOT NULL,\n"
        "  line_no INT NOT NULL,\n"
        "  cust_id INT,\n"
        "  PRIMARY KEY (order_id, line_no),\n"
        "  CONSTRAINT fk_items_customer FOREIGN KEY (cust_id) REFERENCES customer (id) ON DELETE SET NULL ON UPDATE CASCADE\n"
        ");\n"
        "```\n"
        "And the shipments:\n"
        "```\n"
        "CREATE TABLE shipment (order_id INT, line_no INT, price NUMERIC (10,2));\n"
        "ALTER TABLE shipment ADD FOREIGN KEY (order_id, line_no) REFERENCES \"Order Items\" (order_id, line_no) ON DELETE CASCADE;\n"
        "```\n"
        "CREATE TABLE outside_the_fences (id INT);\n"));
    qvtest::ExpectGolden(QStringLiteral("designer"), QStringLiteral("chat_import.sdschema"), SchemaToJSON(s));
}

TEST(DdlImport, WithoutAUsableTableNothingIsImported)
{
    // Only an unclosed fence: the text is read whole, and the fence line makes the first statement no CREATE TABLE.
    EXPECT_EQ(Import(QStringLiteral("```sql\nCREATE TABLE a (id INT);"), false).Tables.size(), 0);
    // A closed block before an unclosed fence is still read.
    EXPECT_EQ(Import(QStringLiteral("```\nCREATE TABLE a (id INT);\n```\n```\nCREATE TABLE b (id INT);")).Tables.size(), 1);
    // A body of constraints only adds no table.
    const TSDSchema keysOnly = Import(QStringLiteral("CREATE TABLE k (FOREIGN KEY (a) REFERENCES t (b));"), false);
    EXPECT_TRUE(keysOnly.Tables.isEmpty());
    for (const char *text : {"", "   ", "ALTER TABLE x ADD COLUMN y INT;", "-- only a comment\n", "SELECT 1;"})
        EXPECT_TRUE(Import(QString::fromUtf8(text), false).Tables.isEmpty()) << text;
}

TEST(DdlImport, TablesStandInRowsOfSeven)
{
    QString text;
    for (int i = 1; i <= 8; ++i)
        text += QStringLiteral("CREATE TABLE t%1 (id INT);\n").arg(i);
    const TSDSchema s = Import(text);
    ASSERT_EQ(s.Tables.size(), 8);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(s.Tables[i].X, 50 + 250 * i);
        EXPECT_EQ(s.Tables[i].Y, 50);
    }
    EXPECT_EQ(s.Tables[7].X, 50);
    EXPECT_EQ(s.Tables[7].Y, 270);
}
