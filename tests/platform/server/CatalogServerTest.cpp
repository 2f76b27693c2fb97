// The catalogue reader's records on PostgreSQL, MariaDB and Firebird: one schema
// per engine with every kind of object, read back field by field.
#include "ServerLinkTest.h"

#include "explorer/objects/ScriptRunner.h"
#include "platform/Catalog.h"
#include "platform/ConnectionNative.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace qv;
using namespace qvtest;

namespace {

// What one column must read back as. The type texts and the domain are compared whole, so an empty
// Domain demands that there is none. An empty Expression, by contrast, passes for any expression,
// because every text contains the empty one.
struct TColumnCase {
    const char *Table, *Column;
    const char *TypeName, *TypeText;
    bool Nullable, Identity;
    const char *Default; // null: none; otherwise a text the default contains
    TCatalogGenerated Generated;
    const char *Expression; // a text the expression contains
    const char *Domain;
};

// Gives the first match, or null when there is none. The schema is not compared, so the list
// should come from one schema. The pointer leads into cols and lives as long as that list.
const TCatalogColumn *Find(const std::vector<TCatalogColumn> &cols, const char *table, const char *name)
{
    for (const TCatalogColumn &c : cols)
        if (c.Table == QLatin1String(table) && c.Name == QLatin1String(name))
            return &c;
    return nullptr;
}

// Works for any record with a Name, such as tables, indexes and sequences. It returns the first
// match or null, and the pointer is valid while the list is.
template <class T>
const T *Named(const std::vector<T> &items, const char *name)
{
    for (const T &i : items)
        if (i.Name == QLatin1String(name))
            return &i;
    return nullptr;
}

// Returns void because ASSERT_TRUE leaves the function with a bare return. A column that is not
// found therefore ends the whole call, and the cases after it are not looked at.
void ExpectColumns(const std::vector<TCatalogColumn> &cols, std::initializer_list<TColumnCase> cases)
{
    for (const TColumnCase &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + "." + c.Column);
        const TCatalogColumn *col = Find(cols, c.Table, c.Column);
        ASSERT_TRUE(col);
        EXPECT_EQ(col->Type.Name.toStdString(), c.TypeName);
        EXPECT_EQ(col->Type.Text.toStdString(), c.TypeText);
        EXPECT_EQ(col->Nullable, c.Nullable);
        EXPECT_EQ(col->Identity, c.Identity);
        // Whether a default exists is compared apart from its text: MariaDB's default "NULL" is a
        // text that exists, while a null pointer in the case demands that there is none.
        EXPECT_EQ(col->Default.has_value(), c.Default != nullptr) << col->Default.value_or(QString()).toStdString();
        if (c.Default && col->Default) {
            // A part of the text is enough, as engines add to it: PostgreSQL gives 'x' with a cast
            // behind it.
            EXPECT_TRUE(col->Default->contains(QLatin1String(c.Default))) << col->Default->toStdString();
        }
        EXPECT_EQ(col->Generated, c.Generated);
        EXPECT_TRUE(col->Expression.contains(QLatin1String(c.Expression))) << col->Expression.toStdString();
        EXPECT_EQ(col->Domain.toStdString(), c.Domain);
    }
}

// Each test builds its objects with Run and reads them back through the catalogue functions on Db,
// the connection the base class opened.
struct CatalogServer : TServerLinkTest {
    void Run(const QString &script)
    {
        // The script goes through the program's own runner, which has to cope with $$ bodies and
        // SET TERM. A failed ASSERT leaves Run and not the test that called it.
        const TScriptResult r = RunSqlScript(&Conn, script);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    }
    // The relations a result's columns come from once the catalogue has told the views
    // apart: a view's columns have none.
    QStringList OriginTables(const QString &select)
    {
        QSqlQuery q(Db);
        // After a failed query the empty list differs from what the callers expect, so the
        // comparison fails as well.
        if (!q.exec(select)) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return {};
        }
        // The origins are taken from the executed query, and ResolveColumnOrigins then changes the
        // same list in place. The order matters: before that step a view may still be named as a
        // column's table.
        QVector<TColumnOrigin> origins = NativeColumnOrigins(q);
        EXPECT_TRUE(ResolveColumnOrigins(Db, origins));
        // One entry per result column, in the order of the select, with an empty text where no
        // table is known.
        QStringList tables;
        for (const TColumnOrigin &o : origins)
            tables << o.Table;
        return tables;
    }
};

} // namespace

TEST_F(CatalogServer, PostgreSQL)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    ASSERT_TRUE(Open(QStringLiteral("PG"), *s));
    // The objects sit in a schema made anew, so the counts below can be exact. The script holds
    // one of each kind the reader knows: identity, domain, enum, array, stored column, expression
    // index, partial index, trigger and view.
    Run(QStringLiteral(
        "DROP SCHEMA IF EXISTS qv_cat CASCADE; CREATE SCHEMA qv_cat;\n"
        "CREATE DOMAIN qv_cat.positive AS integer DEFAULT 1 CHECK (VALUE > 0);\n"
        "CREATE TYPE qv_cat.mood AS ENUM ('sad', 'ok', 'happy');\n"
        "CREATE TABLE qv_cat.items (id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
        " name varchar(40) NOT NULL DEFAULT 'x', qty qv_cat.positive, price numeric(12,2),"
        " total numeric GENERATED ALWAYS AS (qty * price) STORED, feel qv_cat.mood, at timestamp(3), tags int[]);\n"
        "CREATE UNIQUE INDEX items_name ON qv_cat.items (lower(name)) INCLUDE (price);\n"
        "CREATE INDEX items_price ON qv_cat.items (price DESC) WHERE price > 0;\n"
        "CREATE TABLE qv_cat.lines (item_id integer REFERENCES qv_cat.items ON DELETE CASCADE, n integer,"
        " CONSTRAINT lines_n CHECK (n > 0));\n"
        "CREATE VIEW qv_cat.v AS SELECT id, name FROM qv_cat.items;\n"
        "CREATE SEQUENCE qv_cat.free_seq INCREMENT 5;\n"
        "CREATE FUNCTION qv_cat.touch() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$;\n"
        "CREATE TRIGGER items_touch BEFORE INSERT OR UPDATE ON qv_cat.items FOR EACH ROW EXECUTE FUNCTION qv_cat.touch();\n"));
    const TCatalogScope scope = TCatalogScope::Of(QStringLiteral("qv_cat"));

    const auto tables = ReadCatalogTables(Db, sdPostgreSQL, scope);
    ASSERT_TRUE(tables.Ok) << tables.Error.toStdString();
    // Two tables and the view; the sequences are not counted as tables.
    ASSERT_EQ(tables.Items.size(), 3u);
    EXPECT_TRUE(Named(tables.Items, "v")->IsView());

    const auto cols = ReadCatalogColumns(Db, sdPostgreSQL, scope);
    ASSERT_TRUE(cols.Ok) << cols.Error.toStdString();
    // For a domain column the type name is that of the base type, while the type text names the
    // domain. Its default stays null here, because the default belongs to the domain and is
    // checked there. The view's name column is nullable although the table's is not.
    ExpectColumns(cols.Items, {
        {"items", "id", "integer", "integer", false, true, nullptr, TCatalogGenerated::None, "", ""},
        {"items", "name", "character varying", "character varying(40)", false, false, "'x'", TCatalogGenerated::None, "", ""},
        {"items", "qty", "integer", "qv_cat.positive", true, false, nullptr, TCatalogGenerated::None, "", "positive"},
        {"items", "price", "numeric", "numeric(12,2)", true, false, nullptr, TCatalogGenerated::None, "", ""},
        {"items", "total", "numeric", "numeric", true, false, nullptr, TCatalogGenerated::Stored, "price", ""},
        {"items", "feel", "USER-DEFINED", "qv_cat.mood", true, false, nullptr, TCatalogGenerated::None, "", ""},
        {"items", "tags", "ARRAY", "integer[]", true, false, nullptr, TCatalogGenerated::None, "", ""},
        {"v", "name", "character varying", "character varying(40)", true, false, nullptr, TCatalogGenerated::None, "", ""},
    });
    // The brief read of every user schema, with the default schema named, gives the
    // same names, places and type names, whatever order its rows come in.
    TCatalogScope brief = TCatalogScope::AllUser();
    brief.Brief = true;
    // Stands for the default schema, which the objects of this test are not in.
    brief.Current = QStringLiteral("public");
    const auto briefCols = ReadCatalogColumns(Db, sdPostgreSQL, brief);
    ASSERT_TRUE(briefCols.Ok) << briefCols.Error.toStdString();
    for (const TCatalogColumn &c : cols.Items) {
        // Matched by schema, table and name, because the brief read covers all user schemas and
        // promises no order.
        const auto it = std::find_if(briefCols.Items.begin(), briefCols.Items.end(), [&](const TCatalogColumn &b) {
            return b.Schema == c.Schema && b.Table == c.Table && b.Name == c.Name;
        });
        // Asserted before the iterator is used, as the end of the list must not be dereferenced.
        ASSERT_NE(it, briefCols.Items.end()) << c.Name.toStdString();
        EXPECT_EQ(it->Position, c.Position);
        EXPECT_EQ(it->Type.Name, c.Type.Name);
    }
    const TCatalogColumn *name = Find(cols.Items, "items", "name"), *price = Find(cols.Items, "items", "price");
    EXPECT_EQ(name->Type.Length, 40);
    // Positions count from 1: id is 1, name is 2.
    EXPECT_EQ(name->Position, 2);
    EXPECT_EQ(price->Type.Precision, 12);
    EXPECT_EQ(price->Type.Scale, 2);
    // The 3 of timestamp(3) has a field of its own, apart from the precision of numbers.
    EXPECT_EQ(Find(cols.Items, "items", "at")->Type.TimePrecision, 3);
    // Type.Name says integer for this column, so Kind is what tells the domain apart.
    EXPECT_EQ(Find(cols.Items, "items", "qty")->Type.Kind, TCatalogTypeKind::Domain);
    EXPECT_EQ(Find(cols.Items, "items", "feel")->Type.Kind, TCatalogTypeKind::Enum);
    // The general name of an enum column is USER-DEFINED; the type's real name is found in
    // Internal.
    EXPECT_EQ(Find(cols.Items, "items", "feel")->Type.Internal, QStringLiteral("mood"));
    EXPECT_EQ(Find(cols.Items, "items", "tags")->Type.Kind, TCatalogTypeKind::Array);

    const auto indexes = ReadCatalogIndexes(Db, sdPostgreSQL, TCatalogScope::Of(QStringLiteral("qv_cat"), QStringLiteral("items")));
    // The two indexes created above and the one behind the primary key.
    ASSERT_EQ(indexes.Items.size(), 3u);
    const TCatalogIndex *pk = Named(indexes.Items, "items_pkey"), *byName = Named(indexes.Items, "items_name"),
                        *byPrice = Named(indexes.Items, "items_price");
    // All three pointers are checked at once, as each is dereferenced below.
    ASSERT_TRUE(pk && byName && byPrice);
    EXPECT_TRUE(pk->PrimaryKey);
    EXPECT_EQ(pk->Constraint, QStringLiteral("items_pkey"));
    EXPECT_TRUE(byName->Unique);
    // The key expression lower(name) and the included price are both parts; Included tells the
    // second from a key part.
    ASSERT_EQ(byName->Parts.size(), 2u);
    // A part over an expression has no column name, and its text is in Expression instead.
    EXPECT_TRUE(byName->Parts[0].Column.isEmpty());
    EXPECT_TRUE(byName->Parts[0].Expression.contains(QLatin1String("lower"))) << byName->Parts[0].Expression.toStdString();
    EXPECT_TRUE(byName->Parts[1].Included);
    // Columns() gives neither the expression nor the included column, so this index has parts and
    // still no key columns.
    EXPECT_TRUE(byName->Columns().isEmpty());
    EXPECT_TRUE(byPrice->Partial);
    ASSERT_EQ(byPrice->Parts.size(), 1u);
    EXPECT_TRUE(byPrice->Parts[0].Descending);

    const auto keys = ReadCatalogPrimaryKeys(Db, sdPostgreSQL, scope);
    // lines has no primary key, so the one record is that of items.
    ASSERT_EQ(keys.Items.size(), 1u);
    EXPECT_EQ(keys.Items[0].Columns, QStringList{"id"});
    const auto fks = ReadCatalogForeignKeys(Db, sdPostgreSQL, scope);
    ASSERT_EQ(fks.Items.size(), 1u);
    EXPECT_EQ(fks.Items[0].Table, QStringLiteral("lines"));
    EXPECT_EQ(fks.Items[0].RefColumns, QStringList{"id"});
    EXPECT_EQ(fks.Items[0].OnDelete, QStringLiteral("CASCADE"));
    // The script names no action for updates, and the engine's default is spelled out rather than
    // left empty.
    EXPECT_EQ(fks.Items[0].OnUpdate, QStringLiteral("NO ACTION"));

    const auto checks = ReadCatalogChecks(Db, sdPostgreSQL, scope);
    ASSERT_EQ(checks.Items.size(), 1u);
    // PostgreSQL's own rendering, with the keyword and added parentheses. The domain's check is
    // not among these records: it is read with the domain below.
    EXPECT_EQ(checks.Items[0].Clause, QStringLiteral("CHECK ((n > 0))"));
    const auto domains = ReadCatalogDomains(Db, sdPostgreSQL, scope);
    ASSERT_EQ(domains.Items.size(), 1u);
    EXPECT_EQ(domains.Items[0].Type.Name, QStringLiteral("integer"));
    EXPECT_EQ(domains.Items[0].Default.value_or(QString()), QStringLiteral("1"));
    EXPECT_TRUE(domains.Items[0].Check.contains(QLatin1String("VALUE > 0")));
    const auto enums = ReadCatalogEnumTypes(Db, sdPostgreSQL, scope);
    ASSERT_EQ(enums.Items.size(), 1u);
    // The labels come in their declared order; sorted by letter, happy would be first.
    EXPECT_EQ(enums.Items[0].Labels, (QStringList{"sad", "ok", "happy"}));
    const auto sequences = ReadCatalogSequences(Db, sdPostgreSQL, scope);
    // free_seq and the sequence behind the identity column. Owned separates them, so that code can
    // leave the second to its table.
    ASSERT_EQ(sequences.Items.size(), 2u);
    EXPECT_FALSE(Named(sequences.Items, "free_seq")->Owned);
    EXPECT_EQ(Named(sequences.Items, "free_seq")->Increment, QStringLiteral("5"));
    EXPECT_TRUE(Named(sequences.Items, "items_id_seq")->Owned);
    const auto triggers = ReadCatalogTriggers(Db, sdPostgreSQL, scope);
    ASSERT_EQ(triggers.Items.size(), 1u);
    // A trigger for two events is one record with the events joined, not one record per event.
    EXPECT_EQ(triggers.Items[0].Timing + QLatin1Char(' ') + triggers.Items[0].Event, QStringLiteral("BEFORE INSERT OR UPDATE"));
    const auto reads = ReadCatalogViewReads(Db, sdPostgreSQL, scope);
    // The view takes two columns from items, yet the pair of view and table is given once.
    ASSERT_EQ(reads.Items.size(), 1u);
    EXPECT_EQ(reads.Items[0].View + QLatin1Char('>') + reads.Items[0].Read, QStringLiteral("v>items"));
    Run(QStringLiteral("DROP SCHEMA qv_cat CASCADE;"));
}

// What a PostgreSQL index part holds beyond its column: the schema compare writes these back.
TEST_F(CatalogServer, PostgreSQLIndexParts)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    ASSERT_TRUE(Open(QStringLiteral("PG"), *s));
    // The column code appears twice in ix_parts with different options, so the parts can be told
    // apart by position and not by column. The exclusion constraint brings an index of its own,
    // which carries the constraint's name.
    Run(QStringLiteral(
        "DROP SCHEMA IF EXISTS qv_cat_ix CASCADE; CREATE SCHEMA qv_cat_ix;\n"
        "CREATE TABLE qv_cat_ix.\"Docs\" (code text, stamp int, during int4range,"
        " CONSTRAINT no_overlap EXCLUDE USING gist (during WITH &&));\n"
        "CREATE INDEX ix_parts ON qv_cat_ix.\"Docs\" (code text_pattern_ops NULLS FIRST, stamp DESC NULLS LAST,"
        " code COLLATE \"C\") WHERE stamp > 0;\n"));
    const auto indexes = ReadCatalogIndexes(Db, sdPostgreSQL, TCatalogScope::Of(QStringLiteral("qv_cat_ix")));
    ASSERT_TRUE(indexes.Ok) << indexes.Error.toStdString();
    const TCatalogIndex *parts = Named(indexes.Items, "ix_parts"), *excl = Named(indexes.Items, "no_overlap");
    ASSERT_TRUE(parts && excl);
    EXPECT_TRUE(excl->Exclusion);
    EXPECT_FALSE(parts->Exclusion);
    // The condition is given without the WHERE, so whoever writes the index back has to add it.
    EXPECT_EQ(parts->Predicate, QStringLiteral("stamp > 0"));
    ASSERT_EQ(parts->Parts.size(), 3u);
    // Just departures from the defaults are given. PostgreSQL puts nulls last in ascending order
    // and first in descending, so FIRST on the ascending code and LAST on the descending stamp are
    // both reported. The third part keeps the default and has an empty text.
    const std::vector<std::array<const char *, 3>> expected{
        {"text_pattern_ops", "FIRST", ""}, {"", "LAST", ""}, {"", "", "\"C\""}}; // class, nulls, collation
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(parts->Parts[i].OperatorClass, QString::fromLatin1(expected[i][0])) << i;
        EXPECT_EQ(parts->Parts[i].Nulls, QString::fromLatin1(expected[i][1])) << i;
        EXPECT_EQ(parts->Parts[i].Collation, QString::fromLatin1(expected[i][2])) << i;
    }
    Run(QStringLiteral("DROP SCHEMA qv_cat_ix CASCADE;"));
}

TEST_F(CatalogServer, MariaDB)
{
    auto s = MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    ASSERT_TRUE(Open(QStringLiteral("MySQL"), *s));
    // These objects live in the connection's own database beside whatever else is there, so they
    // carry a prefix and are looked up by name below. The drops go from the dependent to the base:
    // cat_lines before cat_items, which its foreign key refers to.
    Run(QStringLiteral(
        "DROP VIEW IF EXISTS cat_v; DROP TABLE IF EXISTS cat_lines; DROP TABLE IF EXISTS cat_items;"
        " DROP SEQUENCE IF EXISTS cat_seq;\n"
        "CREATE TABLE cat_items (id int AUTO_INCREMENT PRIMARY KEY, name varchar(40) NOT NULL DEFAULT 'x',"
        " price decimal(12,2), qty int DEFAULT 7, total decimal(14,2) AS (qty * price) STORED,"
        " half int AS (qty DIV 2) VIRTUAL,"
        " at timestamp(3) NOT NULL DEFAULT CURRENT_TIMESTAMP(3) ON UPDATE CURRENT_TIMESTAMP(3),"
        " note varchar(10) COMMENT 'c', UNIQUE KEY cat_items_name (name(10)), KEY cat_items_price (price),"
        " CONSTRAINT cat_qty CHECK (qty > 0));\n"
        "CREATE TABLE cat_lines (item_id int, n int, CONSTRAINT cat_lines_item FOREIGN KEY (item_id)"
        " REFERENCES cat_items (id) ON DELETE CASCADE) COLLATE utf8mb4_bin;\n"
        "CREATE VIEW cat_v AS SELECT id, name FROM cat_items;\n"
        "CREATE SEQUENCE cat_seq;\n"
        "CREATE TRIGGER cat_items_touch BEFORE UPDATE ON cat_items FOR EACH ROW SET NEW.qty = NEW.qty;\n"));
    const TCatalogScope scope; // the connection's database

    const auto tables = ReadCatalogTables(Db, sdMySQL, scope);
    ASSERT_TRUE(tables.Ok) << tables.Error.toStdString();
    ASSERT_TRUE(Named(tables.Items, "cat_items") && Named(tables.Items, "cat_v"));
    EXPECT_TRUE(Named(tables.Items, "cat_v")->IsView());
    // MariaDB lists sequences along with tables, so the reader has to leave them out.
    EXPECT_FALSE(Named(tables.Items, "cat_seq")) << "a sequence is no table";
    EXPECT_EQ(Named(tables.Items, "cat_lines")->Collation, QStringLiteral("utf8mb4_bin"));

    // An empty schema with a table name means that table in the connection's database.
    const auto cols = ReadCatalogColumns(Db, sdMySQL, TCatalogScope::Of(QString(), QStringLiteral("cat_items")));
    ASSERT_TRUE(cols.Ok) << cols.Error.toStdString();
    // The type text holds the display width, int(11), which the type name leaves out.
    // AUTO_INCREMENT is read as identity, and id has no default at all, not even the text NULL.
    ExpectColumns(cols.Items, {
        {"cat_items", "id", "int", "int(11)", false, true, nullptr, TCatalogGenerated::None, "", ""},
        {"cat_items", "name", "varchar", "varchar(40)", false, false, "'x'", TCatalogGenerated::None, "", ""},
        {"cat_items", "qty", "int", "int(11)", true, false, "7", TCatalogGenerated::None, "", ""},
        // MariaDB spells out a nullable column's missing default.
        {"cat_items", "total", "decimal", "decimal(14,2)", true, false, "NULL", TCatalogGenerated::Stored, "price", ""},
        {"cat_items", "half", "int", "int(11)", true, false, "NULL", TCatalogGenerated::Virtual, "DIV", ""},
    });
    EXPECT_EQ(Find(cols.Items, "cat_items", "price")->Type.Precision, 12);
    EXPECT_EQ(Find(cols.Items, "cat_items", "price")->Type.Scale, 2);
    EXPECT_EQ(Find(cols.Items, "cat_items", "name")->Type.Length, 40);
    const TCatalogColumn *at = Find(cols.Items, "cat_items", "at");
    EXPECT_EQ(at->Type.TimePrecision, 3);
    // Lowered before comparing, so the engine's choice of case does not matter.
    EXPECT_EQ(at->OnUpdate.toLower(), QStringLiteral("current_timestamp(3)"));
    EXPECT_EQ(Find(cols.Items, "cat_items", "note")->Comment, QStringLiteral("c"));

    const auto indexes = ReadCatalogIndexes(Db, sdMySQL, TCatalogScope::Of(QString(), QStringLiteral("cat_items")));
    // The primary key, the unique key and the plain key on price.
    ASSERT_EQ(indexes.Items.size(), 3u);
    EXPECT_TRUE(Named(indexes.Items, "PRIMARY")->PrimaryKey);
    const TCatalogIndex *byName = Named(indexes.Items, "cat_items_name");
    ASSERT_TRUE(byName && byName->Unique);
    // Ten characters of a column forty long are indexed; written back without the prefix, it would
    // be another index.
    EXPECT_EQ(byName->Parts[0].Prefix, 10);
    const auto fks = ReadCatalogForeignKeys(Db, sdMySQL, TCatalogScope::Of(QString(), QStringLiteral("cat_lines")));
    ASSERT_EQ(fks.Items.size(), 1u);
    EXPECT_EQ(fks.Items[0].Name, QStringLiteral("cat_lines_item"));
    EXPECT_EQ(fks.Items[0].OnDelete, QStringLiteral("CASCADE"));
    const auto checks = ReadCatalogChecks(Db, sdMySQL, TCatalogScope::Of(QString(), QStringLiteral("cat_items")));
    ASSERT_EQ(checks.Items.size(), 1u);
    EXPECT_EQ(checks.Items[0].Name, QStringLiteral("cat_qty"));
    EXPECT_TRUE(checks.Items[0].Clause.contains(QLatin1String("qty")));
    const auto triggers = ReadCatalogTriggers(Db, sdMySQL, TCatalogScope::Of(QString(), QStringLiteral("cat_items")));
    ASSERT_EQ(triggers.Items.size(), 1u);
    // Timing and event are two fields here, joined with a blank for the comparison.
    EXPECT_EQ(triggers.Items[0].Timing + QLatin1Char(' ') + triggers.Items[0].Event, QStringLiteral("BEFORE UPDATE"));
    const auto sequences = ReadCatalogSequences(Db, sdMySQL, scope);
    EXPECT_TRUE(Named(sequences.Items, "cat_seq"));
    // Two columns of the view give two empty names, while the same id selected from the table
    // below is traced to cat_items.
    EXPECT_EQ(OriginTables(QStringLiteral("SELECT id, name FROM cat_v")), (QStringList{QString(), QString()}));
    EXPECT_EQ(OriginTables(QStringLiteral("SELECT id FROM cat_items")), QStringList{QStringLiteral("cat_items")});
    Run(QStringLiteral("DROP VIEW cat_v; DROP TABLE cat_lines; DROP TABLE cat_items; DROP SEQUENCE cat_seq;"));
}

TEST_F(CatalogServer, Firebird)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    // With a database of its own the test needs no prefixes or drops, and the counts below can be
    // exact.
    const TServerSettings own = EmbeddedFirebird(*s, ScratchDir() + QStringLiteral("/catalog.fdb"));
    QString error;
    ASSERT_TRUE(CreateFirebirdDatabase(own.Database, &error)) << error.toStdString();
    ASSERT_TRUE(Open(QStringLiteral("FB"), own));
    // SET TERM makes ^ the end of a statement, so semicolons within a trigger's body do not cut
    // it; the last line switches back.
    Run(QStringLiteral(
        "CREATE DOMAIN D_POS AS INTEGER DEFAULT 1 CHECK (VALUE > 0);\n"
        "CREATE TABLE ITEMS (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
        " NAME VARCHAR(40) DEFAULT 'x' NOT NULL, QTY D_POS, PRICE NUMERIC(12,2), TOTAL COMPUTED BY (QTY * PRICE),"
        " CODES CHAR(3) CHARACTER SET OCTETS);\n"
        "CREATE DESCENDING INDEX ITEMS_PRICE ON ITEMS (PRICE);\n"
        "CREATE TABLE LINES (ITEM_ID INTEGER REFERENCES ITEMS (ID) ON DELETE CASCADE, N INTEGER,"
        " CONSTRAINT LINES_N CHECK (N > 0));\n"
        "CREATE VIEW V AS SELECT ID, NAME FROM ITEMS;\n"
        "CREATE SEQUENCE FREE_SEQ;\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER ITEMS_TOUCH FOR ITEMS BEFORE INSERT AS BEGIN END^\n"
        "SET TERM ; ^\n"));
    const TCatalogScope scope;

    const auto tables = ReadCatalogTables(Db, sdFirebird, scope);
    ASSERT_TRUE(tables.Ok) << tables.Error.toStdString();
    // ITEMS, LINES and the view V.
    ASSERT_EQ(tables.Items.size(), 3u);
    EXPECT_TRUE(Named(tables.Items, "V")->IsView());

    const auto cols = ReadCatalogColumns(Db, sdFirebird, scope);
    ASSERT_TRUE(cols.Ok) << cols.Error.toStdString();
    // Unlike on PostgreSQL, the domain's default shows on the column: QTY has 1 although the table
    // gives it none. TOTAL's type is derived by the engine: an integer times a number of scale 2
    // has scale 2. The character set appears in the type text of CODES, as the column names one.
    ExpectColumns(cols.Items, {
        {"ITEMS", "ID", "INTEGER", "INTEGER", false, true, nullptr, TCatalogGenerated::None, "", ""},
        {"ITEMS", "NAME", "VARCHAR", "VARCHAR(40)", false, false, "'x'", TCatalogGenerated::None, "", ""},
        {"ITEMS", "QTY", "INTEGER", "INTEGER", true, false, "1", TCatalogGenerated::None, "", "D_POS"},
        {"ITEMS", "PRICE", "NUMERIC", "NUMERIC(12,2)", true, false, nullptr, TCatalogGenerated::None, "", ""},
        {"ITEMS", "TOTAL", "NUMERIC", "NUMERIC(18,2)", true, false, nullptr, TCatalogGenerated::Virtual, "QTY * PRICE", ""},
        {"ITEMS", "CODES", "CHAR", "CHAR(3) CHARACTER SET OCTETS", true, false, nullptr, TCatalogGenerated::None, "", ""},
        // A view's column has the type of what it reads, not its NOT NULL or default.
        {"V", "NAME", "VARCHAR", "VARCHAR(40)", true, false, nullptr, TCatalogGenerated::None, "", ""},
    });
    // The domain's check travels with the column, so a column can be described without reading the
    // domains.
    EXPECT_TRUE(Find(cols.Items, "ITEMS", "QTY")->DomainCheck.contains(QLatin1String("VALUE > 0")));
    EXPECT_EQ(Find(cols.Items, "ITEMS", "PRICE")->Type.Precision, 12);
    EXPECT_EQ(Find(cols.Items, "ITEMS", "PRICE")->Type.Scale, 2);

    const auto indexes = ReadCatalogIndexes(Db, sdFirebird, TCatalogScope::Of(QString(), QStringLiteral("ITEMS")));
    // The index of the primary key and ITEMS_PRICE.
    ASSERT_EQ(indexes.Items.size(), 2u);
    const TCatalogIndex *byPrice = Named(indexes.Items, "ITEMS_PRICE");
    ASSERT_TRUE(byPrice);
    // Firebird sets the direction for a whole index, and the reader passes it on to its parts.
    EXPECT_TRUE(byPrice->Parts[0].Descending);
    const auto lineIndexes = ReadCatalogIndexes(Db, sdFirebird, TCatalogScope::Of(QString(), QStringLiteral("LINES")));
    // The script creates no index on LINES; the engine makes one for the foreign key, and a filled
    // ForeignKey marks it as such.
    ASSERT_EQ(lineIndexes.Items.size(), 1u);
    EXPECT_FALSE(lineIndexes.Items[0].ForeignKey.isEmpty()) << "the index made for the foreign key";
    const auto fks = ReadCatalogForeignKeys(Db, sdFirebird, scope);
    ASSERT_EQ(fks.Items.size(), 1u);
    EXPECT_EQ(fks.Items[0].OnDelete, QStringLiteral("CASCADE"));
    EXPECT_EQ(fks.Items[0].RefTable, QStringLiteral("ITEMS"));
    const auto checks = ReadCatalogChecks(Db, sdFirebird, scope);
    ASSERT_EQ(checks.Items.size(), 1u);
    // Looked for as a part, since the clause may hold the source text with its keyword.
    EXPECT_TRUE(checks.Items[0].Clause.contains(QLatin1String("N > 0")));
    const auto domains = ReadCatalogDomains(Db, sdFirebird, scope);
    ASSERT_EQ(domains.Items.size(), 1u);
    EXPECT_EQ(domains.Items[0].Name, QStringLiteral("D_POS"));
    EXPECT_EQ(domains.Items[0].Default.value_or(QString()), QStringLiteral("1"));
    const auto triggers = ReadCatalogTriggers(Db, sdFirebird, scope);
    ASSERT_EQ(triggers.Items.size(), 1u);
    // Timing holds the event as well here, where the PostgreSQL and MariaDB tests join two fields.
    EXPECT_EQ(triggers.Items[0].Timing, QStringLiteral("BEFORE INSERT"));
    const auto sequences = ReadCatalogSequences(Db, sdFirebird, scope);
    ASSERT_EQ(sequences.Items.size(), 1u) << "an identity's own generator is the system's";
    EXPECT_EQ(sequences.Items[0].Name, QStringLiteral("FREE_SEQ"));
    const auto reads = ReadCatalogViewReads(Db, sdFirebird, scope);
    ASSERT_EQ(reads.Items.size(), 1u);
    EXPECT_EQ(reads.Items[0].View + QLatin1Char('>') + reads.Items[0].Read, QStringLiteral("V>ITEMS"));
    EXPECT_EQ(OriginTables(QStringLiteral("SELECT ID, NAME FROM V")), (QStringList{QString(), QString()}));
    EXPECT_EQ(OriginTables(QStringLiteral("SELECT ID FROM ITEMS")), QStringList{QStringLiteral("ITEMS")});
    // The handle is released before the connection closes, as Qt counts a connection as in use
    // while a copy of it lives.
    Db = QSqlDatabase();
    Conn.Close();
}

// A Firebird database of its own in the scratch folder, made with the character set and
// page size (0: the engine's), opened on the embedded engine.
static bool OpenScratchFirebird(TDBConnection &conn, const TServerSettings &settings, const QString &file, const QString &charset, int page,
                         QString *error)
{
    const TServerSettings own = EmbeddedFirebird(settings, ScratchDir() + QLatin1Char('/') + file);
    // The database is opened just after it was created successfully, and either step reports
    // through the same error. On success the connection is open and the caller closes it.
    return CreateFirebirdDatabase(own.Database, error, charset, page) && OpenServerConnection(conn, QStringLiteral("FB"), own, error);
}

// A Firebird database's default character set, NONE where the database names none: a text
// column without a CHARACTER SET of its own has it.
TEST(CatalogServerCharset, FirebirdDefaultCharacterSet)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    // The last name is in lower case: the engine stores it in capitals, so ISO8859_1 is expected
    // back.
    for (const char *charset : {"UTF8", "WIN1252", "NONE", "iso8859_1"}) {
        SCOPED_TRACE(charset);
        QString error;
        // A new connection for each pass, because every pass creates the database under the same
        // file name.
        TDBConnection conn;
        ASSERT_TRUE(OpenScratchFirebird(conn, *s, QStringLiteral("charset.fdb"), QString::fromLatin1(charset), 0, &error))
            << error.toStdString();
        // An empty optional means that the read failed, with the reason in error; an empty text
        // would mean that there is nothing to read. The two must not be mixed up.
        const std::optional<QString> read = ReadDefaultCharacterSet(conn.Database(), sdFirebird, &error);
        ASSERT_TRUE(read.has_value()) << error.toStdString();
        EXPECT_EQ(read->toStdString(), QString::fromLatin1(charset).toUpper().toStdString());
        // Closed before the next pass, which makes its database in the same file.
        conn.Close();
    }
    // An engine that sets it per column or table has none to read.
    EXPECT_EQ(ReadDefaultCharacterSet(QSqlDatabase(), sdPostgreSQL).value_or(QStringLiteral("?")).toStdString(), "");
}

// A Firebird database's page size, which bounds its index keys; an engine without one to give reads 0.
TEST(CatalogServerCharset, FirebirdPageSize)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    // Each size is passed at creation and must be read back unchanged, which shows that the value
    // comes from the database and is not a fixed one.
    for (const int page : {4096, 8192, 16384}) {
        SCOPED_TRACE(page);
        QString error;
        TDBConnection conn;
        ASSERT_TRUE(OpenScratchFirebird(conn, *s, QStringLiteral("pages.fdb"), QStringLiteral("UTF8"), page, &error)) << error.toStdString();
        const std::optional<int> read = ReadDatabasePageSize(conn.Database(), sdFirebird, &error);
        ASSERT_TRUE(read.has_value()) << error.toStdString();
        EXPECT_EQ(*read, page);
        conn.Close();
    }
    // With -1 for a failed read, 0 can be told from failure; here too no open connection is
    // needed.
    EXPECT_EQ(ReadDatabasePageSize(QSqlDatabase(), sdPostgreSQL).value_or(-1), 0);
}
