// Import DDL of whole dumps made by the engines' own tools: pg_dump of the
// pgbench schema and of a schema with serials, identities and quoted names,
// and mariadb-dump of tables with ENUM, SET and KEY lines (data/*.sql).
#include "TestSupport.h"

#include "designer/SchemaDDLWriter.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Feeds DDL text to the importer and compares the resulting schema with what the statements
// declare. ImportDump reads a dump from the test data, and the cases further down pass short
// statements to SchemaFromDDL. The small helpers turn tables, columns and keys into lists of
// strings, so that one comparison covers names, number and order at once. TableOf and ColumnOf
// look an element up by name and, when it is absent, record a failure and hand back an empty
// element so the remaining checks can still run.
TSDSchema ImportDump(const char *file)
{
    TSDSchema s;
    s.Name = QStringLiteral("Schema");
    const QString text = QString::fromUtf8(ReadData(QStringLiteral("designer"), QLatin1String(file)));
    EXPECT_TRUE(DdlImportParse(s, text)) << file;
    return s;
}

// The names come in schema order, so comparing the list also checks the order in which the
// importer added the tables.
QStringList TableNames(const TSDSchema &s)
{
    QStringList names;
    for (const TSDTable &t : s.Tables)
        names << t.Name;
    return names;
}

QStringList ColumnNames(const TSDTable &t)
{
    QStringList names;
    for (const TSDColumn &c : t.Columns)
        names << c.Name;
    return names;
}

// The result refers into s, so the schema must outlive it and stay unchanged while it is used.
const TSDTable &TableOf(const TSDSchema &s, const char *name)
{
    // The fallback is static because a reference to it leaves the function.
    static const TSDTable none;
    const int i = FindSchemaTable(s, QLatin1String(name));
    if (i < 0)
        ADD_FAILURE() << "no table " << name;
    // Both branches are const objects of the same type, so the expression yields a reference and
    // no temporary copy is made.
    return i < 0 ? none : s.Tables[i];
}

// Works as TableOf does, with t as the owner of the result; nested calls are fine as long as the
// schema itself is a named variable.
const TSDColumn &ColumnOf(const TSDTable &t, const char *name)
{
    static const TSDColumn none;
    const int i = FindTableColumn(t, QLatin1String(name));
    if (i < 0)
        ADD_FAILURE() << "no column " << name << " in " << t.Name.toStdString();
    return i < 0 ? none : t.Columns[i];
}

// Key columns are listed in the order of the table's columns, which need not be the order written
// in the key.
QStringList KeyColumns(const TSDTable &t)
{
    QStringList key;
    for (const TSDColumn &c : t.Columns)
        if (c.PrimaryKey)
            key << c.Name;
    return key;
}

// "name: source(cols) -> target(cols) delete/update" of every foreign key.
QStringList KeyLines(const TSDSchema &s)
{
    QStringList lines;
    // All seven values go through one arg call, so a percent sign inside a name is not taken for a
    // placeholder. A rule for both actions always ends the line, delete first.
    for (const TSDForeignKey &k : s.ForeignKeys)
        lines << QStringLiteral("%1: %2(%3) -> %4(%5) %6/%7")
                     .arg(k.Name, k.SourceTable, k.SourceColumns.join(QLatin1Char(',')), k.TargetTable,
                          k.TargetColumns.join(QLatin1Char(',')), FKActionToStr(k.OnDelete), FKActionToStr(k.OnUpdate));
    return lines;
}

} // namespace

TEST(DumpImport, PgbenchSchemaComesWithItsKeys)
{
    // pg_dump writes primary and foreign keys as ALTER TABLE statements after the tables, so this
    // test depends on those being applied to tables already read.
    const TSDSchema s = ImportDump("pgbench.pg_dump.sql");
    EXPECT_EQ(TableNames(s), (QStringList{"pgbench_accounts", "pgbench_branches", "pgbench_history", "pgbench_tellers"}));
    EXPECT_EQ(ColumnNames(TableOf(s, "pgbench_history")), (QStringList{"tid", "bid", "aid", "delta", "mtime", "filler"}));
    // An empty list means that the table must have no primary key, as with pgbench_history.
    struct Case {
        const char *Table;
        QStringList Key;
    } keys[] = {{"pgbench_accounts", {"aid"}}, {"pgbench_branches", {"bid"}}, {"pgbench_history", {}}, {"pgbench_tellers", {"tid"}}};
    for (const Case &c : keys) {
        SCOPED_TRACE(c.Table);
        EXPECT_EQ(KeyColumns(TableOf(s, c.Table)), c.Key);
    }
    // The order is that of the statements in the dump, and keys without an action are reported as
    // no_action.
    EXPECT_EQ(KeyLines(s), (QStringList{"pgbench_accounts_bid_fkey: pgbench_accounts(bid) -> pgbench_branches(bid) no_action/no_action",
                                        "pgbench_history_aid_fkey: pgbench_history(aid) -> pgbench_accounts(aid) no_action/no_action",
                                        "pgbench_history_bid_fkey: pgbench_history(bid) -> pgbench_branches(bid) no_action/no_action",
                                        "pgbench_history_tid_fkey: pgbench_history(tid) -> pgbench_tellers(tid) no_action/no_action",
                                        "pgbench_tellers_bid_fkey: pgbench_tellers(bid) -> pgbench_branches(bid) no_action/no_action"}));
    const TSDColumn &filler = ColumnOf(TableOf(s, "pgbench_accounts"), "filler");
    // The spelling character(84) is not mapped to the plain char type; its text is kept whole,
    // length included.
    EXPECT_EQ(filler.Type, ctCustom);
    EXPECT_EQ(filler.CustomType, QStringLiteral("character(84)"));
    EXPECT_EQ(ColumnOf(TableOf(s, "pgbench_history"), "mtime").Type, ctDateTime);
    // A key column must come out as not nullable.
    EXPECT_FALSE(ColumnOf(TableOf(s, "pgbench_accounts"), "aid").Nullable);
}

TEST(DumpImport, PgDumpOfSerialsIdentitiesDefaultsAndQuotedNames)
{
    const TSDSchema s = ImportDump("shop.pg_dump.sql");
    // The function's body names a table too, inside its dollar quotes: no table of the dump.
    EXPECT_EQ(TableNames(s), (QStringList{"Customer", "orders"}));
    const TSDTable &customer = TableOf(s, "Customer");
    // The exact list shows that constraint lines were not taken for columns.
    EXPECT_EQ(ColumnNames(customer), (QStringList{"id", "code", "name", "created", "credit"}));
    const TSDColumn &id = ColumnOf(customer, "id");
    EXPECT_TRUE(id.PrimaryKey);
    EXPECT_TRUE(id.AutoIncrement); // the serial's nextval default, set by ALTER TABLE
    // The sequence call is expressed by AutoIncrement alone; were it kept as a default too, it
    // would be declared twice.
    EXPECT_TRUE(id.DefaultValue.isEmpty());
    // A unique constraint on one column becomes a flag on that column, whereas the one on two
    // columns of orders becomes a unique index.
    EXPECT_TRUE(ColumnOf(customer, "code").Unique);
    EXPECT_EQ(ColumnOf(customer, "code").Type, ctVarChar);
    EXPECT_EQ(ColumnOf(customer, "code").Length, 12);
    const TSDColumn &name = ColumnOf(customer, "name");
    // The default keeps its quotes and its cast, since it is stored as SQL text.
    EXPECT_EQ(name.DefaultValue, QStringLiteral("'nobody'::text"));
    EXPECT_FALSE(name.Nullable); // NOT NULL after a cast is still read
    const TSDColumn &created = ColumnOf(customer, "created");
    EXPECT_EQ(created.Type, ctTimestamp);
    EXPECT_EQ(created.DefaultValue, QStringLiteral("now()"));
    EXPECT_FALSE(created.Nullable);
    EXPECT_EQ(ColumnOf(customer, "credit").DefaultValue, QStringLiteral("0"));
    ASSERT_EQ(customer.Checks.size(), 1);
    // The condition is kept as written, with its cast and its own parentheses.
    EXPECT_EQ(customer.Checks[0], (TSDCheck{QStringLiteral("Customer_credit_check"), QStringLiteral("(credit >= (0)::numeric)")}));

    const TSDTable &orders = TableOf(s, "orders");
    // A quoted reserved word such as order is an ordinary column name.
    EXPECT_EQ(ColumnNames(orders), (QStringList{"id", "customer_id", "order", "placed"}));
    EXPECT_TRUE(ColumnOf(orders, "id").AutoIncrement); // ADD GENERATED ALWAYS AS IDENTITY
    // The identity column keeps its declared type beside the AutoIncrement flag.
    EXPECT_EQ(ColumnOf(orders, "id").Type, ctBigInt);
    EXPECT_EQ(KeyColumns(orders), QStringList{"id"});
    EXPECT_EQ(ColumnOf(orders, "placed").DefaultValue, QStringLiteral("CURRENT_DATE"));
    ASSERT_EQ(orders.Indexes.size(), 2);
    // The second member tells a unique index from a plain one, and the last, the filter condition,
    // is empty for both.
    EXPECT_EQ(orders.Indexes[0], (TSDIndex{QStringLiteral("orders_customer_id_order_key"), true, {"customer_id", "order"}, QString()}));
    EXPECT_EQ(orders.Indexes[1], (TSDIndex{QStringLiteral("orders_placed_idx"), false, {"placed"}, QString()}));
    // The delete action stands before the update action: cascade on delete, restrict on update.
    EXPECT_EQ(KeyLines(s), QStringList{"orders_customer_id_fkey: orders(customer_id) -> Customer(id) cascade/restrict"});
}

TEST(DumpImport, MariadbDumpWithEnumSetAndKeyLines)
{
    const TSDSchema s = ImportDump("shop.mariadb-dump.sql");
    EXPECT_EQ(TableNames(s), (QStringList{"customer", "delivery"}));
    const TSDTable &customer = TableOf(s, "customer");
    // Every value list stays inside its column: no table ended early, no column named after a value or KEY.
    EXPECT_EQ(ColumnNames(customer), (QStringList{"id", "code", "name", "kind", "created"}));
    // The whole value list belongs to the type text. The value References looks like the keyword
    // but must not start a foreign key.
    EXPECT_EQ(ColumnOf(customer, "kind").CustomType, QStringLiteral("enum('Person','Company','References','Other')"));
    // The quotes are part of the default, which sets the string 'Person' apart from a bare word.
    EXPECT_EQ(ColumnOf(customer, "kind").DefaultValue, QStringLiteral("'Person'"));
    EXPECT_FALSE(ColumnOf(customer, "kind").Nullable);
    EXPECT_TRUE(ColumnOf(customer, "id").AutoIncrement);
    EXPECT_EQ(KeyColumns(customer), QStringList{"id"});
    EXPECT_TRUE(ColumnOf(customer, "code").Unique);
    EXPECT_EQ(ColumnOf(customer, "created").DefaultValue, QStringLiteral("current_timestamp()"));
    EXPECT_EQ(customer.Comment, QStringLiteral("who buys, and why"));
    // The unique key on code is already expressed by that column's flag, so only the plain index
    // is listed.
    ASSERT_EQ(customer.Indexes.size(), 1);
    EXPECT_EQ(customer.Indexes[0], (TSDIndex{QStringLiteral("ix_customer_name"), false, {"name"}, QString(), {20}}));

    const TSDTable &delivery = TableOf(s, "delivery");
    EXPECT_EQ(ColumnNames(delivery), (QStringList{"id", "customer_id", "days", "slot", "price", "note"}));
    EXPECT_EQ(ColumnOf(delivery, "days").CustomType, QStringLiteral("set('MONDAY','TUESDAY','WEDNESDAY','DAY','SUNDAY')"));
    // The comma sits inside one string, so the default must not be cut there.
    EXPECT_EQ(ColumnOf(delivery, "days").DefaultValue, QStringLiteral("'MONDAY,DAY'"));
    // These values hold a comma, a doubled quote and parentheses, each of which would end the list
    // too soon if quotes were not respected.
    EXPECT_EQ(ColumnOf(delivery, "slot").CustomType, QStringLiteral("enum('a, b','it''s','(x)')"));
    const TSDColumn &price = ColumnOf(delivery, "price");
    EXPECT_EQ(price.Type, ctDecimal);
    EXPECT_EQ(price.Precision, 10);
    EXPECT_EQ(price.Scale, 2);
    // The default is text, so its two decimals survive; as a number it would shrink to 0.
    EXPECT_EQ(price.DefaultValue, QStringLiteral("0.00"));
    EXPECT_EQ(price.Comment, QStringLiteral("net, in EUR"));
    EXPECT_TRUE(ColumnOf(delivery, "id").AutoIncrement);
    EXPECT_EQ(ColumnOf(delivery, "id").Type, ctBigInt);
    // The key's own index comes again with the key, and a full-text index is no plain one.
    ASSERT_EQ(delivery.Indexes.size(), 1);
    EXPECT_EQ(delivery.Indexes[0], (TSDIndex{QStringLiteral("ix_delivery_days"), false, {"days", "price"}, QString()}));
    ASSERT_EQ(delivery.Checks.size(), 1);
    // Backquotes inside the condition are left as the dump wrote them.
    EXPECT_EQ(delivery.Checks[0], (TSDCheck{QStringLiteral("chk_price"), QStringLiteral("`price` >= 0")}));
    EXPECT_EQ(KeyLines(s), QStringList{"fk_delivery_customer: delivery(customer_id) -> customer(id) cascade/set_null"});
}

TEST(DumpImport, QualifiedNamesAndAlterTableForms)
{
    // Table is the single table expected, without its schema or database, and Keys holds the
    // expected KeyLines text, empty when there is no foreign key. A key without a name is called
    // after its two tables, as in fk_T_T.
    struct Case {
        const char *Name;
        const char *Text;
        const char *Table;
        const char *Keys;
    } cases[] = {
        {"quoted schema and table", "CREATE TABLE \"my s\".\"T 1\" (a int); ALTER TABLE ONLY \"my s\".\"T 1\" ADD CONSTRAINT p PRIMARY KEY (a);",
         "T 1", ""},
        {"bracketed", "CREATE TABLE [dbo].[T] (a int, b int); ALTER TABLE [dbo].[T] ADD CONSTRAINT f FOREIGN KEY (b) REFERENCES [dbo].[T] (a);",
         "T", "f: T(b) -> T(a) no_action/no_action"},
        {"backquoted database", "CREATE TABLE `db`.`T` (a int); ALTER TABLE `db`.T ADD FOREIGN KEY (a) REFERENCES db.`T` (a) ON DELETE SET NULL;",
         "T", "fk_T_T: T(a) -> T(a) set_null/no_action"},
        {"unquoted schema and quoted table", "CREATE TABLE s.\"T\" (a int); ALTER TABLE IF EXISTS ONLY s.\"T\" ADD PRIMARY KEY (a), ADD UNIQUE (a);",
         "T", ""},
        {"one action of several", "CREATE TABLE t (a int, b int); ALTER TABLE t ADD COLUMN c int, ADD CONSTRAINT k FOREIGN KEY (a) REFERENCES t (b);",
         "t", "k: t(a) -> t(b) no_action/no_action"},
    };
    for (const Case &c : cases) {
        // The trace adds the case's name to each failure message inside the loop.
        SCOPED_TRACE(c.Name);
        TSDSchema s;
        ASSERT_TRUE(SchemaFromDDL(QString::fromUtf8(c.Text), s));
        // Had ALTER TABLE failed to recognise a qualified name, the keys below would be absent;
        // had it created a table of its own, this list would be longer.
        EXPECT_EQ(TableNames(s), QStringList{QString::fromUtf8(c.Table)});
        EXPECT_EQ(KeyLines(s).join(QLatin1Char('\n')), QString::fromUtf8(c.Keys));
        // The expectation is read from the statement itself: wherever PRIMARY KEY occurs in these
        // cases it names column a, the first one. A new case has to keep to that.
        EXPECT_EQ(s.Tables[0].Columns[0].PrimaryKey, QByteArray(c.Text).contains("PRIMARY KEY"));
    }
    // The statement after a key added by ALTER TABLE is still read.
    TSDSchema s;
    // s is used again for each of the following texts, and the exact lists show that a parse
    // replaces its content and does not add to it.
    ASSERT_TRUE(SchemaFromDDL(QStringLiteral("CREATE TABLE a (x int); ALTER TABLE a ADD PRIMARY KEY (x);\nCREATE TABLE b (y int);"), s));
    EXPECT_EQ(TableNames(s), (QStringList{"a", "b"}));
    // A name in another case is the same table, the first of that name.
    ASSERT_TRUE(SchemaFromDDL(QStringLiteral("CREATE TABLE Orders (a int); CREATE TABLE orders (b int); ALTER TABLE ORDERS ADD PRIMARY KEY (a);\n"
                                             "CREATE INDEX ix ON ORDERS (a); COMMENT ON TABLE orders IS 'first';"),
                              s));
    // Both tables are kept although their names differ only in case; the statements that say
    // ORDERS or orders then go to the first.
    ASSERT_EQ(TableNames(s), (QStringList{"Orders", "orders"}));
    EXPECT_TRUE(s.Tables[0].Columns[0].PrimaryKey);
    EXPECT_EQ(s.Tables[0].Indexes.size(), 1);
    EXPECT_EQ(s.Tables[0].Comment, QStringLiteral("first"));
    EXPECT_TRUE(s.Tables[1].Indexes.isEmpty() && s.Tables[1].Comment.isEmpty() && !s.Tables[1].Columns[0].PrimaryKey);
    // A column named key (an ordinary word on PostgreSQL) is a column; KEY (cols) is an index.
    ASSERT_TRUE(SchemaFromDDL(QStringLiteral("CREATE TABLE k (key integer NOT NULL, index text, KEY (key), KEY ix USING BTREE (index))"), s));
    // index, too, is a column here, because a type follows it.
    EXPECT_EQ(ColumnNames(s.Tables[0]), (QStringList{"key", "index"}));
    ASSERT_EQ(s.Tables[0].Indexes.size(), 2);
    // An index without a name gets one from its table and column: IX_, k and key.
    EXPECT_EQ(s.Tables[0].Indexes[0].Name, QStringLiteral("IX_k_key"));
    // The USING clause between the index name and its columns is passed over.
    EXPECT_EQ(s.Tables[0].Indexes[1].Columns, QStringList{"index"});
}

// Schemas that grew by versions add later columns with ALTER TABLE after their CREATE TABLE.
TEST(DumpImport, ColumnsAddedByAlterTableAreKept)
{
    // Columns packs the expected result into one string: "a b c!='x'" means that a and b are plain
    // and c is NOT NULL with the default 'x'.
    struct Case {
        const char *Name;
        const char *Text;
        const char *Columns; // name, then "!" when NOT NULL, then "=default"
    } cases[] = {
        {"ADD COLUMN with default NULL", "ALTER TABLE t ADD COLUMN c bigint default NULL;", "a b c=NULL"},
        {"ADD without COLUMN", "ALTER TABLE t ADD c varchar(10) NOT NULL DEFAULT 'x';", "a b c!='x'"},
        {"IF NOT EXISTS", "ALTER TABLE t ADD COLUMN IF NOT EXISTS c int;", "a b c"},
        {"a column the table has", "ALTER TABLE t ADD COLUMN IF NOT EXISTS a text;", "a b"},
        {"two actions", "ALTER TABLE t ADD COLUMN c int NOT NULL, ADD COLUMN d text DEFAULT '';", "a b c! d=''"},
        {"beside a key", "ALTER TABLE t ADD COLUMN c int, ADD PRIMARY KEY (a);", "a! b c"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TSDSchema s;
        // The table after the tested statement proves that reading went on at the right place.
        ASSERT_TRUE(SchemaFromDDL(QStringLiteral("CREATE TABLE t (a int, b int);\n") + QString::fromUtf8(c.Text) +
                                      QStringLiteral("\nCREATE TABLE u (x int);"),
                                  s));
        // If the end of ALTER TABLE were missed, u would be absent.
        EXPECT_EQ(TableNames(s), (QStringList{"t", "u"}));
        QStringList got;
        // An empty string default is stored as its two quote characters, so it is not empty here
        // and prints as d=''. A primary key added later shows as "!" on its column, as in "a! b
        // c".
        for (const TSDColumn &col : s.Tables[0].Columns)
            got << col.Name + (col.Nullable ? QString() : QStringLiteral("!")) +
                       (col.DefaultValue.isEmpty() ? QString() : QLatin1Char('=') + col.DefaultValue);
        // Joining the parts checks names, order, nullability and defaults in one comparison; a
        // column added twice would show as an extra entry.
        EXPECT_EQ(got.join(QLatin1Char(' ')).toStdString(), std::string(c.Columns));
    }
}
