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

// An unclosed quote in a damaged script swallows the statements after it into one
// column's type; the designer writes types as they stand, so that column is left out
// and the script written from the design creates exactly the imported tables.
TEST(DdlImport, TextSwallowedByAnUnclosedQuoteIsNoType)
{
    const TSDSchema s = Import(QStringLiteral("CREATE TABLE a (id INT, note `text, x INT);\n"
                                              "CREATE TABLE b (id INT);\n"
                                              "CREATE TABLE c (id INT, bad `x INT, d NUMERIC(10,2) DEFAULT 'a;b' CHECK (d > 0));"));
    QStringList names;
    for (const TSDTable &t : s.Tables)
        names << t.Name;
    ASSERT_EQ(names, QStringList({QStringLiteral("a")}));
    QStringList columns;
    for (const TSDColumn &c : s.Tables[0].Columns)
        columns << c.Name;
    EXPECT_EQ(columns, QStringList({QStringLiteral("id"), QStringLiteral("d")}));
    TSDSchema back;
    ASSERT_TRUE(SchemaFromDDL(SchemaToDDL(s, sdPostgreSQL, QDateTime(QDate(2025, 1, 1), QTime(0, 0))), back));
    ASSERT_EQ(back.Tables.size(), 1);
    EXPECT_EQ(back.Tables[0].Name, QStringLiteral("a"));
    // A quoted ';' in a default and a balanced condition stay.
    const TSDSchema kept = Import(QStringLiteral("CREATE TABLE c (d NUMERIC(10,2) DEFAULT 'a;b' CHECK (d > 0));"));
    ASSERT_EQ(kept.Tables.size(), 1);
    EXPECT_EQ(kept.Tables[0].Columns[0].DefaultValue, QStringLiteral("'a;b'"));
    EXPECT_EQ(kept.Tables[0].Columns[0].Check, QStringLiteral("d > 0"));
    // A script that creates one table twice gives the design its first.
    const TSDSchema twice = Import(QStringLiteral("CREATE TABLE t (a INT);\nCREATE TABLE t (b INT);"));
    ASSERT_EQ(twice.Tables.size(), 1);
    EXPECT_EQ(twice.Tables[0].Columns[0].Name, QStringLiteral("a"));
    // A control character of a damaged file makes no name.
    const TSDSchema nul = Import(QStringLiteral("CREATE TABLE \"a\x01b\" (x INT);\nCREATE TABLE c (\"d\x01\" INT, e INT);"));
    ASSERT_EQ(nul.Tables.size(), 1);
    ASSERT_EQ(nul.Tables[0].Columns.size(), 1);
    EXPECT_EQ(nul.Tables[0].Columns[0].Name, QStringLiteral("e"));
}

// A type, default or condition is written back as it stands, so one that the reader
// would not read back as one phrase (brackets crossing parentheses, a comment that
// swallows what follows it, a quoted type holding a list) is left out: the designer's
// script then reads back as the same tables and columns in every dialect.
TEST(DdlImport, TextThatDoesNotReadBackAsOnePhraseIsLeftOut)
{
    struct Case {
        const char *Name;
        const char *Script;
        QStringList Tables;
        QStringList Columns; // of the first table
    };
    const Case cases[] = {
        {"brackets cross parentheses", "\nCREATE TABLE e(r `n([)]`)CREATE TABLE l(>", {"l"}, {">"}},
        {"brackets cross, a column stays", "CREATE TABLE e (a INT, r `n([)]`, b INT);", {"e"}, {"a", "b"}},
        {"brackets nest", "CREATE TABLE e (a INT, r `n([x])`);", {"e"}, {"a", "r"}},
        {"an unclosed comment", "CREATE TABLE e (a INT, r `n/*`);\nCREATE TABLE f (x INT);", {"e", "f"}, {"a"}},
        {"a line comment to the end", "CREATE TABLE e (r `n -- x`, a INT);", {"e"}, {"a"}},
        {"a list in one quoted type", "CREATE TABLE e (r `x, b INT`, a INT);", {"e"}, {"a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSDSchema s = Import(QString::fromUtf8(c.Script));
        QStringList tables;
        for (const TSDTable &t : s.Tables)
            tables << t.Name;
        ASSERT_EQ(tables, c.Tables);
        QStringList columns;
        for (const TSDColumn &col : s.Tables[0].Columns)
            columns << col.Name;
        EXPECT_EQ(columns, c.Columns);
        for (TSQLDialect d : {sdFirebird, sdInterBase, sdMySQL, sdSQLServer, sdPostgreSQL, sdOracle, sdSQLite, sdStandard}) {
            SCOPED_TRACE(int(d));
            TSDSchema back;
            ASSERT_TRUE(SchemaFromDDL(SchemaToDDL(s, d, QDateTime(QDate(2025, 1, 1), QTime(0, 0))), back));
            QStringList again;
            for (const TSDTable &t : back.Tables)
                again << t.Name;
            EXPECT_EQ(again, tables);
            ASSERT_FALSE(back.Tables.isEmpty());
            QStringList againColumns;
            for (const TSDColumn &col : back.Tables[0].Columns)
                againColumns << col.Name;
            EXPECT_EQ(againColumns, columns);
        }
    }
    // A condition that ends in a line comment would swallow its own closing parenthesis.
    const TSDSchema check = Import(QStringLiteral("CREATE TABLE c (d INT CHECK (d > 0 -- positive\n), e INT CHECK (e > 0));"));
    ASSERT_EQ(check.Tables.size(), 1);
    ASSERT_EQ(check.Tables[0].Columns.size(), 2);
    EXPECT_EQ(check.Tables[0].Columns[0].Check, QString());
    EXPECT_EQ(check.Tables[0].Columns[1].Check, QStringLiteral("e > 0"));
}

// Column words the engines' own schema files use: MySQL's BINARY text keeps the options after
// it, and a sequence's next value as a column default numbers the rows.
TEST(DdlImport, BinaryTextAndSequenceDefaultsKeepTheColumnsOptions)
{
    const TSDSchema s = Import(QStringLiteral(
        "CREATE TABLE users (user_id integer DEFAULT nextval('users_seq'::text) PRIMARY KEY,"
        " username varchar(128) BINARY NOT NULL DEFAULT '', note varchar(10));"));
    ASSERT_EQ(s.Tables.size(), 1);
    const TSDTable &t = s.Tables[0];
    ASSERT_EQ(t.Columns.size(), 3);
    EXPECT_TRUE(t.Columns[0].AutoIncrement);
    EXPECT_TRUE(t.Columns[0].DefaultValue.isEmpty()) << t.Columns[0].DefaultValue.toStdString();
    EXPECT_FALSE(t.Columns[1].Nullable);
    EXPECT_EQ(t.Columns[1].DefaultValue.toStdString(), "''");
    EXPECT_TRUE(t.Columns[2].Nullable);
}

// The text's dialect decides the forms engines read apart; without one every engine's forms are
// taken as before. Each column as "name type default null|not-null [identity] [unique]".
TEST(DdlImport, TheTextsDialectDecidesTheFormsEnginesReadApart)
{
    struct Case {
        const char *Name;
        std::optional<TSQLDialect> Dialect;
        const char *Sql;
        const char *Expected;
    };
    const Case cases[] = {
        {"serial_unknown", std::nullopt, "CREATE TABLE t (a serial, b bigserial, c serial2);",
         "a INTEGER - not-null identity\nb BIGINT - not-null identity\nc SMALLINT - not-null identity"},
        {"serial_sqlite", sdSQLite, "CREATE TABLE t (a serial, b bigserial NOT NULL, c serial2 DEFAULT 4);",
         "a NUMERIC(10,0) - null\nb NUMERIC(10,0) - not-null\nc NUMERIC(10,0) 4 null"},
        {"serial_mysql", sdMySQL, "CREATE TABLE t (a serial, b serial PRIMARY KEY);",
         "a BIGINT - not-null identity unique\nb BIGINT - not-null identity"},
        {"serial_postgresql", sdPostgreSQL, "CREATE TABLE t (a serial, b bigserial);", "a INTEGER - not-null identity\nb BIGINT - not-null identity"},
        {"zero_moments_unknown", std::nullopt, "CREATE TABLE t (a timestamp DEFAULT 0, b date DEFAULT 20200102);", "a TIMESTAMP 0 null\nb DATE 20200102 null"},
        {"zero_moments_mysql", sdMySQL,
         "CREATE TABLE t (a timestamp DEFAULT 0, b date DEFAULT 20200102, c datetime DEFAULT 20200102030405, d time DEFAULT 1234,"
         " e date DEFAULT 5, f time DEFAULT 1234567, g datetime DEFAULT '0', h datetime DEFAULT 0.00, i date DEFAULT 000,"
         " j date DEFAULT 700102, k date DEFAULT 691231, l datetime DEFAULT 200102030405, m datetime DEFAULT 200102,"
         " n date DEFAULT 20200102030405, o date DEFAULT 10102);",
         "a TIMESTAMP '0000-00-00 00:00:00' null\nb DATE '2020-01-02' null\nc TIMESTAMP '2020-01-02 03:04:05' null\n"
         "d TIME '00:12:34' null\ne DATE 5 null\nf TIME 1234567 null\ng TIMESTAMP '0' null\nh TIMESTAMP '0000-00-00 00:00:00' null\n"
         "i DATE '0000-00-00' null\nj DATE '1970-01-02' null\nk DATE '2069-12-31' null\nl TIMESTAMP '2020-01-02 03:04:05' null\n"
         "m TIMESTAMP '2020-01-02 00:00:00' null\nn DATE '2020-01-02' null\no DATE '2001-01-02' null"},
        {"zero_moment_altered_mysql", sdMySQL, "CREATE TABLE t (a date);\nALTER TABLE t ALTER COLUMN a SET DEFAULT 0;", "a DATE '0000-00-00' null"},
        {"zero_moments_postgresql", sdPostgreSQL, "CREATE TABLE t (a timestamp DEFAULT 0);", "a TIMESTAMP 0 null"},
        {"sequence_default", std::nullopt,
         "CREATE TABLE t (a int DEFAULT nextval('s'), b int DEFAULT nextval('s') NOT NULL, c int DEFAULT nextval('s'), d int,"
         " PRIMARY KEY (c));\nALTER TABLE t ALTER COLUMN d SET DEFAULT nextval('s');",
         "a INTEGER nextval('s') null\nb INTEGER - not-null identity\nc INTEGER - not-null identity\nd INTEGER nextval('s') null"},
        {"unsigned_tinyint_one", sdMySQL, "CREATE TABLE t (a tinyint(1) unsigned, b tinyint(1), c tinyint(1) zerofill);",
         "a SMALLINT - null\nb BOOLEAN - null\nc SMALLINT - null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TSDSchema s;
        ASSERT_TRUE(DdlImportParse(s, QString::fromLatin1(c.Sql), c.Dialect));
        QStringList columns;
        for (const TSDColumn &col : s.Tables.value(0).Columns)
            columns << QStringLiteral("%1 %2 %3 %4%5%6")
                           .arg(col.Name, ColumnTypeToSQL(col, sdStandard), col.DefaultValue.isEmpty() ? QStringLiteral("-") : col.DefaultValue,
                                col.Nullable && !col.PrimaryKey ? QStringLiteral("null") : QStringLiteral("not-null"),
                                col.AutoIncrement ? QStringLiteral(" identity") : QString(), col.Unique ? QStringLiteral(" unique") : QString());
        EXPECT_EQ(columns.join(QLatin1Char('\n')).toStdString(), std::string(c.Expected));
    }
}
