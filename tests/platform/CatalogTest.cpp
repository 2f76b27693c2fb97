// The catalogue reader: its statements as text for the engines without a test
// server, and its records read from a real SQLite database.
#include "platform/Catalog.h"
#include "platform/Paths.h"
#include "TestSupport.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Checks the catalogue reader in two ways: the statements it builds are compared as text, and its
// read functions run on a small SQLite database whose contents are known. A TCatalogScope says
// what to read (schema, table, object, bodies or not) and goes both to the functions that build
// statements and to those that run them. The text tests walk through this array, so a kind that is
// not listed here goes unchecked by them, and the order here is the order inside the golden files.
// The fixture builds its database anew for each test.
const TMetaKind AllKinds[] = {TMetaKind::Tables,     TMetaKind::Views,       TMetaKind::TableFields, TMetaKind::Indexes,
                              TMetaKind::IndexFields, TMetaKind::PrimaryKey, TMetaKind::ForeignKeys, TMetaKind::Procedures,
                              TMetaKind::DefaultSchema, TMetaKind::Checks,   TMetaKind::Triggers,    TMetaKind::Sequences,
                              TMetaKind::Domains,    TMetaKind::EnumTypes,   TMetaKind::ViewReads};

class CatalogSqlite : public ::testing::Test {
protected:
    QSqlDatabase Db;
    void SetUp() override
    {
        const QString path = JoinPath({qvtest::ScratchDir(), QStringLiteral("catalog.sqlite")});
        const QString other = JoinPath({qvtest::ScratchDir(), QStringLiteral("catalog_other.sqlite")});
        // Files left from an earlier test would make the CREATE TABLE statements fail.
        QFile::remove(path);
        QFile::remove(other);
        // A connection name of its own keeps this database apart from Qt's default connection;
        // TearDown removes it by the same name.
        Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("catalog_test"));
        Db.setDatabaseName(path);
        ASSERT_TRUE(Db.open());
        // The order counts: indexes and the trigger need their table, and the attached database
        // must exist under the name other before a table is created in it. The objects are chosen
        // for what the tests look up, such as a two-column key, a stored and a virtual generated
        // column, a descending index part and a partial index.
        for (const QString &sql : {
                 QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(40) NOT NULL"
                                " DEFAULT 'nobody', code TEXT UNIQUE, CHECK (length(name) > 0))"),
                 QStringLiteral("CREATE TABLE orders (id INTEGER, line INTEGER, customer_id INTEGER"
                                " REFERENCES customers(id) ON DELETE CASCADE, qty INTEGER, price NUMERIC(12,2),"
                                " total NUMERIC GENERATED ALWAYS AS (qty * price) STORED,"
                                " half NUMERIC GENERATED ALWAYS AS (qty / 2) VIRTUAL, PRIMARY KEY (id, line))"),
                 QStringLiteral("CREATE INDEX orders_qty ON orders (qty DESC, price)"),
                 QStringLiteral("CREATE INDEX orders_big ON orders (price) WHERE qty > 10"),
                 QStringLiteral("CREATE TRIGGER orders_check BEFORE INSERT ON orders BEGIN SELECT 1; END"),
                 QStringLiteral("CREATE VIEW big_orders AS SELECT id, qty FROM orders WHERE qty > 10"),
                 QStringLiteral("ATTACH DATABASE '") + other + QStringLiteral("' AS other"),
                 QStringLiteral("CREATE TABLE other.notes (n TEXT)")}) {
            QSqlQuery q(Db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
    }
    void TearDown() override
    {
        Db.close();
        // The member must let go of the connection before removeDatabase, otherwise Qt warns that
        // the connection is still in use.
        Db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("catalog_test"));
    }
};

} // namespace

// SQL Server and Oracle cannot run here: every kind's statement, for one table and
// object, for the default schema and for the user's schemas, the brief ones, and
// those naming a default schema read before, is checked as text.
TEST(CatalogGolden, SqlServerAndOracle)
{
    // Takes the scope by value, so each call returns a changed copy. The quote in d'o makes the
    // golden text show how such a schema name is handled.
    auto known = [](TCatalogScope scope, bool brief) {
        scope.Current = QStringLiteral("d'o");
        scope.Brief = brief;
        return scope;
    };
    const struct {
        const char *Label;
        TCatalogScope Scope;
    } scopes[] = {{"one", TCatalogScope::Of(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("i"))},
                  {"default", TCatalogScope()},
                  {"user", TCatalogScope::AllUser()},
                  {"every", TCatalogScope::Everywhere()},
                  {"known default", known(TCatalogScope(), false)},
                  {"brief user", known(TCatalogScope::AllUser(), true)}};
    for (const auto &[dialect, file] : {std::pair{sdSQLServer, "catalog_sqlserver.sql"}, std::pair{sdOracle, "catalog_oracle.sql"}}) {
        QString all;
        // Each file gets 15 kinds times 6 scopes, 90 statements. The line before each one gives
        // the kind as its enum number, the scope's label and the parameter letters, so renumbering
        // TMetaKind changes the golden files even where the SQL stays the same.
        for (TMetaKind kind : AllKinds)
            for (const auto &s : scopes)
                all += QStringLiteral("-- %1 %2 [%3]\n").arg(int(kind)).arg(QLatin1String(s.Label))
                           .arg(CatalogParamOrder(dialect, kind, s.Scope))
                       + CatalogSQL(dialect, kind, s.Scope) + QStringLiteral(";\n");
        qvtest::ExpectGolden(QStringLiteral("platform"), QLatin1String(file), all);
    }
}

// Names are bound as values, never written into the text, so a quote in one is harmless.
TEST(Catalog, NamesAreBoundNotWritten)
{
    // Each name holds a quote and, for table and object, capitals too, so a name that slipped into
    // the text could be found there.
    const TCatalogScope scope = TCatalogScope::Of(QStringLiteral("s'q"), QStringLiteral("O'X"), QStringLiteral("I'Y"));
    // The cast below relies on the dialects being numbered from 0 without gaps up to
    // SQLDialectCount.
    for (int d = 0; d < SQLDialectCount; ++d)
        for (TMetaKind kind : AllKinds) {
            SCOPED_TRACE(::testing::Message() << "dialect " << d << " kind " << int(kind));
            const QString sql = CatalogSQL(TSQLDialect(d), kind, scope);
            // Looks for the table name both as given and with its quote doubled, the form it would
            // have inside an SQL literal.
            EXPECT_FALSE(sql.contains(QLatin1String("O'X")) || sql.contains(QLatin1String("O''X")));
            // Each letter of the order stands for one placeholder, so STI needs three question
            // marks. A kind without a statement must have an empty order as well.
            EXPECT_EQ(sql.count(QLatin1Char('?')), CatalogParamOrder(TSQLDialect(d), kind, scope).size()) << sql.toStdString();
        }
    // A table's kinds filter on the table; the explorer's index columns on schema, table and index.
    EXPECT_EQ(CatalogParamOrder(sdPostgreSQL, TMetaKind::Triggers, scope), QStringLiteral("STI"));
    // The scope names a schema, yet the Firebird statement takes none: just table and object are
    // bound.
    EXPECT_EQ(CatalogParamOrder(sdFirebird, TMetaKind::Triggers, scope), QStringLiteral("TI"));
    EXPECT_EQ(CatalogParamOrder(sdSQLite, TMetaKind::TableFields, TCatalogScope::Of(QString(), QStringLiteral("t"))),
              QStringLiteral("T"));
    // A dialect without a catalogue gives an empty text rather than a statement that would fail.
    EXPECT_TRUE(CatalogSQL(sdStandard, TMetaKind::Tables, scope).isEmpty());
}

TEST_F(CatalogSqlite, TablesViewsAndAttachedSchemas)
{
    const TCatalogList<TCatalogTable> all = ReadCatalogTables(Db, sdSQLite, TCatalogScope());
    ASSERT_TRUE(all.Ok) << all.Error.toStdString();
    QStringList listed;
    for (const TCatalogTable &t : all.Items)
        listed << t.Name + QLatin1Char(':') + t.Kind;
    // The list comes sorted by name, not in order of creation. It leaves out the notes table of
    // the attached database and sqlite_sequence, the internal table SQLite adds for AUTOINCREMENT.
    // The index 1 used next depends on this order.
    EXPECT_EQ(listed.join(QLatin1Char(' ')), QStringLiteral("big_orders:VIEW customers:TABLE orders:TABLE"));
    EXPECT_TRUE(all.Items[1].Sql.startsWith(QLatin1String("CREATE TABLE customers")));
    EXPECT_TRUE(all.Items[0].Definition.isEmpty()) << "bodies only when asked for";

    // Asks for the same schema as before, now with Definitions set, which fills the field that was
    // empty above.
    TCatalogScope withBodies = TCatalogScope::Of(QString());
    withBodies.Definitions = true;
    const TCatalogList<TCatalogTable> views = ReadCatalogViews(Db, sdSQLite, withBodies);
    ASSERT_EQ(views.Items.size(), 1u);
    EXPECT_TRUE(views.Items[0].IsView());
    EXPECT_TRUE(views.Items[0].Definition.contains(QLatin1String("WHERE qty > 10")));

    // Naming the attached database as the schema switches the reading to it, and the tables of the
    // main one no longer appear.
    const TCatalogList<TCatalogTable> other = ReadCatalogTables(Db, sdSQLite, TCatalogScope::Of(QStringLiteral("other")));
    ASSERT_EQ(other.Items.size(), 1u);
    EXPECT_EQ(other.Items[0].Name, QStringLiteral("notes"));
    const TCatalogList<TCatalogColumn> notes =
        ReadCatalogColumns(Db, sdSQLite, TCatalogScope::Of(QStringLiteral("other"), QStringLiteral("notes")));
    ASSERT_EQ(notes.Items.size(), 1u);
    EXPECT_EQ(notes.Items[0].Name, QStringLiteral("n"));
}

TEST_F(CatalogSqlite, ColumnsWithDefaultsIdentityAndGeneratedExpressions)
{
    // One call returns the columns of both tables and of the view, so the cases below need no
    // further query.
    const TCatalogList<TCatalogColumn> cols = ReadCatalogColumns(Db, sdSQLite, TCatalogScope::AllUser());
    ASSERT_TRUE(cols.Ok) << cols.Error.toStdString();
    // The pointer leads into cols.Items and holds as long as that list is left unchanged. Null
    // means no such column, which the caller asserts against before using it.
    auto find = [&](const char *table, const char *name) -> const TCatalogColumn * {
        for (const TCatalogColumn &c : cols.Items)
            if (c.Table == QLatin1String(table) && c.Name == QLatin1String(name))
                return &c;
        return nullptr;
    };
    const struct {
        const char *Table, *Column, *Type;
        int Position;
        bool Nullable, Identity;
        // The default is expected as SQL text, so the string keeps its quotes: 'nobody'.
        const char *Default; // null: none
        TCatalogGenerated Generated;
        int KeyPosition;
    } cases[] = {
        {"customers", "id", "INTEGER", 1, true, true, nullptr, TCatalogGenerated::None, 1},
        {"customers", "name", "VARCHAR(40)", 2, false, false, "'nobody'", TCatalogGenerated::None, 0},
        {"orders", "line", "INTEGER", 2, true, false, nullptr, TCatalogGenerated::None, 2},
        {"orders", "price", "NUMERIC(12,2)", 5, true, false, nullptr, TCatalogGenerated::None, 0},
        {"orders", "total", "NUMERIC", 6, true, false, nullptr, TCatalogGenerated::Stored, 0},
        {"orders", "half", "NUMERIC", 7, true, false, nullptr, TCatalogGenerated::Virtual, 0},
        {"big_orders", "qty", "INTEGER", 2, true, false, nullptr, TCatalogGenerated::None, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Table) + "." + c.Column);
        const TCatalogColumn *col = find(c.Table, c.Column);
        ASSERT_TRUE(col);
        EXPECT_EQ(col->Type.Text.toStdString(), c.Type);
        EXPECT_EQ(col->Position, c.Position);
        EXPECT_EQ(col->Nullable, c.Nullable);
        EXPECT_EQ(col->Identity, c.Identity);
        EXPECT_EQ(col->Default.has_value(), c.Default != nullptr);
        // A missing default has already been reported by the check above; this keeps an empty
        // optional from being dereferenced.
        if (c.Default && col->Default) {
            EXPECT_EQ(col->Default->toStdString(), c.Default);
        }
        EXPECT_EQ(col->Generated, c.Generated);
        EXPECT_EQ(col->KeyPosition, c.KeyPosition);
    }
}

TEST_F(CatalogSqlite, KeysIndexesChecksAndTriggers)
{
    const TCatalogScope orders = TCatalogScope::Of(QString(), QStringLiteral("orders"));
    const TCatalogList<TCatalogKey> pk = ReadCatalogPrimaryKeys(Db, sdSQLite, orders);
    ASSERT_EQ(pk.Items.size(), 1u);
    // The columns must come in the order of the key, which is what makes the pair usable for a
    // composite key.
    EXPECT_EQ(pk.Items[0].Columns, (QStringList{"id", "line"}));

    const TCatalogList<TCatalogForeignKey> fks = ReadCatalogForeignKeys(Db, sdSQLite, orders);
    ASSERT_EQ(fks.Items.size(), 1u);
    EXPECT_EQ(fks.Items[0].Columns, QStringList{"customer_id"});
    EXPECT_EQ(fks.Items[0].RefTable, QStringLiteral("customers"));
    EXPECT_EQ(fks.Items[0].RefColumns, QStringList{"id"});
    EXPECT_EQ(fks.Items[0].OnDelete, QStringLiteral("CASCADE"));
    // SQLite numbers the foreign keys of a table from 0.
    EXPECT_EQ(fks.Items[0].Id, 0);

    const TCatalogList<TCatalogIndex> indexes = ReadCatalogIndexes(Db, sdSQLite, TCatalogScope::AllUser());
    ASSERT_TRUE(indexes.Ok) << indexes.Error.toStdString();
    QStringList seen;
    // Turns each index into one line of text, so a single comparison covers table, columns,
    // direction and flags. Indexes that SQLite makes for a key have generated names, replaced here
    // by <key>, and no CREATE statement, so they lack the "sql" mark.
    for (const TCatalogIndex &i : indexes.Items) {
        QString parts;
        for (const TCatalogIndexPart &p : i.Parts)
            parts += (parts.isEmpty() ? QString() : QStringLiteral(",")) + p.Column + (p.Descending ? QStringLiteral(" desc") : QString());
        seen << i.Table + QLatin1Char('.') + (i.Constraint.isEmpty() ? i.Name : QStringLiteral("<key>")) + QLatin1Char('(') + parts
                    + QLatin1Char(')') + (i.Unique ? QStringLiteral(" unique") : QString())
                    + (i.Partial ? QStringLiteral(" partial") : QString()) + (i.Sql.isEmpty() ? QString() : QStringLiteral(" sql"));
    }
    // Sorting makes the check independent of the order in which the indexes are read.
    seen.sort();
    // No entry stands for customers.id, since an INTEGER PRIMARY KEY is SQLite's row id and gets
    // no index. The UNIQUE code column and the two-column key of orders do get one.
    EXPECT_EQ(seen.join(QLatin1Char(' ')).toStdString(),
              "customers.<key>(code) unique orders.<key>(id,line) unique orders.orders_big(price) partial sql "
              "orders.orders_qty(qty desc,price) sql");

    const TCatalogList<TCatalogCheck> checks = ReadCatalogChecks(Db, sdSQLite, TCatalogScope::Of(QString(), QStringLiteral("customers")));
    ASSERT_EQ(checks.Items.size(), 1u);
    // SQLite has no separate list of CHECK constraints, so the condition is looked for in the text
    // of the table's CREATE statement.
    EXPECT_TRUE(checks.Items[0].TableSql.contains(QLatin1String("CHECK (length(name) > 0)")));

    const TCatalogList<TCatalogTrigger> triggers = ReadCatalogTriggers(Db, sdSQLite, orders);
    ASSERT_EQ(triggers.Items.size(), 1u);
    EXPECT_EQ(triggers.Items[0].Name, QStringLiteral("orders_check"));
    EXPECT_TRUE(triggers.Items[0].Sql.startsWith(QLatin1String("CREATE TRIGGER")));

    // One index by name, as the explorer asks for its columns.
    const TCatalogList<TCatalogIndex> one =
        ReadCatalogIndexes(Db, sdSQLite, TCatalogScope::Of(QString(), QStringLiteral("orders"), QStringLiteral("orders_qty")));
    ASSERT_EQ(one.Items.size(), 1u);
    // Columns() gives the bare names in index order; the descending direction of qty does not show
    // in them.
    EXPECT_EQ(one.Items[0].Columns(), (QStringList{"qty", "price"}));
}
