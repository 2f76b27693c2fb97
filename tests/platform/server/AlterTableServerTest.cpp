// The one writer's ALTER TABLE statements (constraints added and dropped, keys, comments,
// table options, a computed column changed, a table renamed, SQLite's rebuild) run on each
// engine over names that need quoting, in another schema, and read back from the catalogue.
#include "ServerLinkTest.h"

#include "platform/Catalog.h"
#include "platform/ConnectionNative.h"
#include "platform/TableDDL.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// An empty schema stands for the place the connection uses by default. Columns and key stay empty
// until a statement needs them, as in RunConstraints and the SQLite rebuild.
TDDLTable Table(const QString &schema, const QString &name)
{
    TDDLTable t;
    t.Schema = schema;
    t.Name = name;
    return t;
}

// The type may be empty, as in the Firebird test, where the column was created without one. The
// last argument tells a stored column from a virtual one.
TDDLColumn Computed(const QString &name, const QString &type, const QString &expression, bool stored)
{
    TDDLColumn c;
    c.Name = name;
    c.Type = type;
    c.Kind = dkComputed;
    c.Expression = expression;
    c.Stored = stored;
    return c;
}

// Writes with the DDL functions and checks through the catalogue reader, both on the same Db and
// dialect. Open sets the two together; the SQLite test does not call it and sets them itself.
struct AlterTableServer : TServerLinkTest {
    TSQLDialect D = sdStandard;
    // Holds the last column read, because Column() returns a pointer into it. The next call of
    // Column() replaces the list and ends the life of earlier pointers.
    TCatalogList<TCatalogColumn> Columns;

    // Hides the base's Open to remember the dialect. The dialect has to fit the driver id, as
    // nothing here compares them.
    bool Open(const QString &driverId, const TServerSettings &s, TSQLDialect d)
    {
        D = d;
        return TServerLinkTest::Open(driverId, s);
    }
    // Blanks around the value are cut, so a padded result still equals the expected text.
    QString One(const QString &sql) { return TServerLinkTest::One(sql).trimmed(); }
    TCatalogScope Scope(const TDDLTable &t) const { return TCatalogScope::Of(t.Schema, t.Name); }

    // The table's key, unique indexes, foreign keys and checks by name, as the catalogue holds them.
    std::string Constraints(const TDDLTable &t)
    {
        QStringList out;
        const auto indexes = ReadCatalogIndexes(Db, D, Scope(t));
        EXPECT_TRUE(indexes.Ok) << indexes.Error.toStdString();
        // The key is listed by its columns and not by its name, since MariaDB calls a primary key
        // PRIMARY whatever name was asked for. Indexes that are neither key nor unique are passed
        // over, such as one an engine makes for a foreign key.
        for (const TCatalogIndex &ix : indexes.Items)
            if (ix.PrimaryKey)
                out << QStringLiteral("key ") + ix.Columns().join(QLatin1Char(','));
            else if (ix.Unique)
                out << QStringLiteral("unique ") + (ix.Constraint.isEmpty() ? ix.Name : ix.Constraint);
        const auto keys = ReadCatalogForeignKeys(Db, D, Scope(t));
        EXPECT_TRUE(keys.Ok) << keys.Error.toStdString();
        for (const TCatalogForeignKey &k : keys.Items)
            out << QStringLiteral("fk ") + k.Name + QStringLiteral(" -> ") + k.RefTable;
        const auto checks = ReadCatalogChecks(Db, D, Scope(t));
        EXPECT_TRUE(checks.Ok) << checks.Error.toStdString();
        // Unnamed checks and checks that belong to a column are left out, so the text holds just
        // named checks of the table.
        for (const TCatalogCheck &c : checks.Items)
            if (!c.Name.isEmpty() && c.Column.isEmpty())
                out << QStringLiteral("check ") + c.Name;
        // The catalogue's order may differ between engines. Sorted, the kinds come as check, fk,
        // key, unique, and one expected text serves them all.
        out.sort();
        return out.join(QStringLiteral("; ")).toStdString();
    }
    // Reads the table's columns anew on each call, so it sees the last ALTER. On an unknown name
    // it records a failure and returns null, which is why callers test the pointer before using
    // it.
    const TCatalogColumn *Column(const TDDLTable &t, const QString &name)
    {
        Columns = ReadCatalogColumns(Db, D, Scope(t));
        EXPECT_TRUE(Columns.Ok) << Columns.Error.toStdString();
        for (const TCatalogColumn &c : Columns.Items)
            if (c.Name == name)
                return &c;
        ADD_FAILURE() << "no column " << name.toStdString();
        return nullptr;
    }
    bool HasTable(const TDDLTable &t)
    {
        // The scope names one table, so the list has one entry or none. A failed read would also
        // give none and look like a dropped table, hence the check of Ok.
        const auto tables = ReadCatalogTables(Db, D, Scope(t));
        EXPECT_TRUE(tables.Ok) << tables.Error.toStdString();
        return tables.Items.size() == 1;
    }

    // Keys, uniques, checks and foreign keys added and dropped again by the writer's statements.
    void RunConstraints(const TDDLTable &child, const TDDLTable &parent, bool uniqueByConstraint)
    {
        // A copy takes the key, so child itself stays without one for the other statements.
        TDDLTable keyed = child;
        keyed.KeyName = QStringLiteral("pk \"c\" ü");
        // A reserved word as column name. Each caller creates this column NOT NULL; Firebird
        // refuses a primary key over a nullable column.
        keyed.Key = {QStringLiteral("select")};
        // An ASSERT here leaves just this method: the calling test goes on after it with the
        // failure recorded.
        ASSERT_TRUE(Exec(AddKeyDDL(keyed, D)));
        ASSERT_TRUE(Exec(AddUniqueDDL(child, {QStringLiteral("uq ö"), {QStringLiteral("Na me")}}, D)));
        ASSERT_TRUE(Exec(AddCheckDDL(child, {QStringLiteral("order"), QStringLiteral("1 = 1")}, D)));
        TDDLForeignKey fk;
        fk.Name = QStringLiteral("fk \"p\" ü");
        // The parent must exist with "id" as its key before this runs, since a foreign key needs a
        // unique target.
        fk.Columns = {QStringLiteral("ö")};
        fk.RefSchema = parent.Schema;
        fk.RefTable = parent.Name;
        fk.RefColumns = {QStringLiteral("id")};
        ASSERT_TRUE(Exec(AddForeignKeyDDL(child, fk, D)));
        const std::string unique = "unique uq ö";
        // Names come back from the catalogue bare: fk "p" ü has single double quotes here, though
        // the statement had to double them.
        EXPECT_EQ(Constraints(child), "check order; fk fk \"p\" ü -> " + parent.Name.toStdString() + "; key select; " + unique);

        EXPECT_TRUE(Exec(DropForeignKeyDDL(child, fk.Name, D)));
        EXPECT_TRUE(Exec(DropConstraintDDL(child, QStringLiteral("order"), D)));
        // The key and the unique index still stand, so the two drops removed the named objects and
        // nothing else.
        EXPECT_EQ(Constraints(child), "key select; " + unique);
        // The unique index is dropped as the compare drops it: by its constraint where the engine has one.
        EXPECT_TRUE(Exec(uniqueByConstraint ? DropConstraintDDL(child, QStringLiteral("uq ö"), D) : DropIndexDDL(child, QStringLiteral("uq ö"), D)));
        EXPECT_TRUE(Exec(DropKeyDDL(child, keyed.KeyName, D)));
        // With nothing left, the callers can go on to change the same child table.
        EXPECT_EQ(Constraints(child), "");
    }
};

} // namespace

TEST_F(AlterTableServer, PostgreSQL)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    ASSERT_TRUE(Open(QStringLiteral("PG"), *s, sdPostgreSQL));
    // The bare name, as the writer and the reader take it. The SQL of the setup has its quotes
    // doubled by hand, so it does not lean on the quoting under test.
    const QString schema = QStringLiteral("Alt Sch\"ü");
    // Clears what an interrupted run left behind; CASCADE takes the tables inside along. The
    // result is not asserted.
    Exec(QStringLiteral("DROP SCHEMA IF EXISTS \"Alt Sch\"\"ü\" CASCADE"));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE SCHEMA \"Alt Sch\"\"ü\"")));
    const TDDLTable parent = Table(schema, QStringLiteral("Pa\"rent ö")), child = Table(schema, QStringLiteral("Or\"der ö"));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE \"Alt Sch\"\"ü\".\"Pa\"\"rent ö\" (\"id\" int PRIMARY KEY)")));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE \"Alt Sch\"\"ü\".\"Or\"\"der ö\" (\"select\" int NOT NULL, \"Na me\" text, \"ö\" int,"
                                    " \"tot\" int GENERATED ALWAYS AS (\"select\" * 2) STORED)")));
    // PostgreSQL refuses to drop an index that a constraint needs, so the unique one has to go by
    // its constraint.
    RunConstraints(child, parent, true);

    // A computed column becomes a plain one that keeps its values.
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO \"Alt Sch\"\"ü\".\"Or\"\"der ö\" (\"select\") VALUES (21)")));
    // Kind and Expression are left at their defaults, which makes this the plain column wanted.
    TDDLColumn plain;
    plain.Name = QStringLiteral("tot");
    plain.Type = QStringLiteral("int");
    // The wanted column comes first and the present one second; ccComputed names the difference to
    // be carried out.
    const QStringList drop = AlterColumnStatements(child, plain, Computed(plain.Name, plain.Type, QStringLiteral("\"select\" * 2"), true),
                                                   ccComputed, D);
    // Checked before front(), which must not be called on an empty list.
    ASSERT_EQ(drop.size(), 1);
    ASSERT_TRUE(Exec(drop.front()));
    if (const TCatalogColumn *c = Column(child, QStringLiteral("tot"))) {
        EXPECT_EQ(c->Generated, TCatalogGenerated::None);
    }
    // The row was inserted with 21, so the stored 21 * 2 = 42 is still there once the expression
    // has gone.
    EXPECT_EQ(One(QStringLiteral("SELECT \"tot\" FROM \"Alt Sch\"\"ü\".\"Or\"\"der ö\"")), QStringLiteral("42"));
    // A new expression is no change in place here: the caller makes the column anew.
    EXPECT_TRUE(AlterColumnStatements(child, Computed(plain.Name, plain.Type, QStringLiteral("1"), true),
                                      Computed(plain.Name, plain.Type, QStringLiteral("2"), true), ccComputed, D)
                    .isEmpty());

    // Comments, with a quote in them.
    ASSERT_TRUE(Exec(TableCommentDDL(child, QStringLiteral("It's ü"), D)));
    TDDLColumn named;
    named.Name = QStringLiteral("Na me");
    named.Type = QStringLiteral("text");
    named.Comment = QStringLiteral("Full 'name'");
    ASSERT_TRUE(Exec(ColumnCommentDDL(child, named, D)));
    // The cast to regclass parses the text as an SQL name, so the double quotes are doubled inside
    // the string literal as well.
    EXPECT_EQ(One(QStringLiteral("SELECT obj_description('\"Alt Sch\"\"ü\".\"Or\"\"der ö\"'::regclass)")), QStringLiteral("It's ü"));
    // PostgreSQL files a column's comment under the table's oid and the column's number, hence the
    // join to find the number by name.
    EXPECT_EQ(One(QStringLiteral("SELECT d.description FROM pg_description d JOIN pg_attribute a ON a.attrelid = d.objoid"
                                 " AND a.attnum = d.objsubid WHERE d.objoid = '\"Alt Sch\"\"ü\".\"Or\"\"der ö\"'::regclass"
                                 " AND a.attname = 'Na me'")),
              named.Comment);

    // Renamed within its schema.
    ASSERT_TRUE(Exec(RenameTableDDL(child, QStringLiteral("select ö"), D)));
    // The new name was given without a schema; finding it here shows the table did not leave its
    // own.
    EXPECT_TRUE(HasTable(Table(schema, QStringLiteral("select ö"))));
    EXPECT_FALSE(HasTable(child));
    Exec(QStringLiteral("DROP SCHEMA \"Alt Sch\"\"ü\" CASCADE"));
}

TEST_F(AlterTableServer, MariaDB)
{
    auto s = MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    ASSERT_TRUE(Open(QStringLiteral("MySQL"), *s, sdMySQL));
    // MariaDB's schemas are its databases, so the other schema is a second database reached over
    // the same connection.
    const QString schema = QStringLiteral("alt db`ü");
    Exec(QStringLiteral("DROP DATABASE IF EXISTS `alt db``ü`"));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE DATABASE `alt db``ü` CHARACTER SET utf8mb4")));
    const TDDLTable parent = Table(schema, QStringLiteral("Pa`rent ö")), child = Table(schema, QStringLiteral("Or`der ö"));
    // InnoDB is named because it keeps foreign keys; some other storage engines accept the clause
    // and drop it silently.
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE `alt db``ü`.`Pa``rent ö` (`id` int PRIMARY KEY) ENGINE=InnoDB")));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE `alt db``ü`.`Or``der ö` (`select` int NOT NULL, `Na me` varchar(40), `ö` int,"
                                    " `tot` int AS (`select` * 2) VIRTUAL) ENGINE=InnoDB")));
    // The unique one is dropped as an index here, by DropIndexDDL.
    RunConstraints(child, parent, false);

    // A computed column gets a new expression by its restated definition.
    const QStringList modify = AlterColumnStatements(child, Computed(QStringLiteral("tot"), QStringLiteral("int"), QStringLiteral("`select` * 3"), false),
                                                     Computed(QStringLiteral("tot"), QStringLiteral("int"), QStringLiteral("`select` * 2"), false),
                                                     ccComputed, D);
    ASSERT_EQ(modify.size(), 1);
    ASSERT_TRUE(Exec(modify.front()));
    if (const TCatalogColumn *c = Column(child, QStringLiteral("tot"))) {
        // The engine may space the stored expression differently, so blanks are removed on both
        // sides of the comparison. The copy is needed because remove() changes the string and c is
        // const.
        EXPECT_EQ(QString(c->Expression).remove(QLatin1Char(' ')), QStringLiteral("`select`*3"));
    }

    // Comments: the column's whole definition is restated with its comment, so NOT NULL stays.
    ASSERT_TRUE(Exec(TableCommentDDL(child, QStringLiteral("It's \\ ü"), D)));
    TDDLColumn key;
    key.Name = QStringLiteral("select");
    key.Type = QStringLiteral("int");
    key.Nullable = false;
    key.Unique = true; // a constraint, not restated
    key.Comment = QStringLiteral("Full 'name'");
    ASSERT_TRUE(Exec(ColumnCommentDDL(child, key, D)));
    // Inside string literals the names are plain values: the backtick stays single here, unlike in
    // the quoted identifiers above.
    EXPECT_EQ(One(QStringLiteral("SELECT TABLE_COMMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'alt db`ü' AND TABLE_NAME = 'Or`der ö'")),
              QStringLiteral("It's \\ ü"));
    if (const TCatalogColumn *c = Column(child, key.Name)) {
        EXPECT_EQ(c->Comment, key.Comment);
        EXPECT_FALSE(c->Nullable);
    }
    // The column was passed with Unique set, and still no unique index has appeared: the comment
    // statement did not write it.
    EXPECT_EQ(Constraints(child), "");

    // Table options.
    ASSERT_TRUE(Exec(AlterTableOptionsDDL(child, QStringLiteral("DEFAULT COLLATE=utf8mb4_bin"), D)));
    const auto tables = ReadCatalogTables(Db, D, Scope(child));
    // The size is checked together with Ok, as Items[0] is read next.
    ASSERT_TRUE(tables.Ok && tables.Items.size() == 1) << tables.Error.toStdString();
    // The table was created without naming a collation, so this value comes from the ALTER.
    EXPECT_EQ(tables.Items[0].Collation, QStringLiteral("utf8mb4_bin"));

    ASSERT_TRUE(Exec(RenameTableDDL(child, QStringLiteral("select ö"), D)));
    EXPECT_TRUE(HasTable(Table(schema, QStringLiteral("select ö"))));
    EXPECT_FALSE(HasTable(child));
    Exec(QStringLiteral("DROP DATABASE `alt db``ü`"));
}

TEST_F(AlterTableServer, Firebird)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    // The test works on a database file of its own in the scratch folder, on the embedded engine,
    // and not in the configured database.
    const TServerSettings own = EmbeddedFirebird(*s, ScratchDir() + QStringLiteral("/alter_table.fdb"));
    // Tables left in the file by an earlier run would make the CREATE TABLE statements fail.
    QFile::remove(own.Database);
    QString error;
    ASSERT_TRUE(CreateFirebirdDatabase(own.Database, &error)) << error.toStdString();
    ASSERT_TRUE(Open(QStringLiteral("FB"), own, sdFirebird));
    // No schema is given, so the scope finds these tables by name alone.
    const TDDLTable parent = Table(QString(), QStringLiteral("Pa\"rent ö")), child = Table(QString(), QStringLiteral("Or\"der ö"));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE \"Pa\"\"rent ö\" (\"id\" INTEGER NOT NULL PRIMARY KEY)")));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE \"Or\"\"der ö\" (\"select\" INTEGER NOT NULL, \"Na me\" VARCHAR(40), \"ö\" INTEGER,"
                                    " \"tot\" COMPUTED BY (\"select\" * 2))")));
    RunConstraints(child, parent, true);

    // The type is empty on both sides, as the column was declared without one and the engine
    // derives it from the expression.
    const QStringList recompute = AlterColumnStatements(child, Computed(QStringLiteral("tot"), QString(), QStringLiteral("\"select\" * 3"), false),
                                                        Computed(QStringLiteral("tot"), QString(), QStringLiteral("\"select\" * 2"), false),
                                                        ccComputed, D);
    ASSERT_EQ(recompute.size(), 1);
    ASSERT_TRUE(Exec(recompute.front()));
    if (const TCatalogColumn *c = Column(child, QStringLiteral("tot"))) {
        // Just the changed factor is looked for, so the engine's way of writing the rest does not
        // matter.
        EXPECT_TRUE(c->Expression.contains(QStringLiteral("* 3"))) << c->Expression.toStdString();
    }

    ASSERT_TRUE(Exec(TableCommentDDL(child, QStringLiteral("It's ü"), D)));
    // No type is set: the comment statement for this dialect gets by with the column's name.
    TDDLColumn named;
    named.Name = QStringLiteral("Na me");
    named.Comment = QStringLiteral("Full 'name'");
    ASSERT_TRUE(Exec(ColumnCommentDDL(child, named, D)));
    EXPECT_EQ(One(QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'Or\"der ö'")), QStringLiteral("It's ü"));
    if (const TCatalogColumn *c = Column(child, named.Name)) {
        EXPECT_EQ(c->Comment, named.Comment);
    }
    // Firebird renames no table: the caller copies the rows.
    EXPECT_EQ(RenameTableDDL(child, QStringLiteral("x"), D), QString());
}

TEST_F(AlterTableServer, SQLite)
{
    // The base's Open is not used here, so the dialect is set by hand; left at sdStandard, the
    // reader and writer would not know the engine.
    D = sdSQLite;
    Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alter_table"));
    // An attached database is what SQLite has for another schema, so the test needs two files.
    const QString main = ScratchDir() + QStringLiteral("/alter_table.db"), other = ScratchDir() + QStringLiteral("/alter_table_aux.db");
    QFile::remove(main);
    QFile::remove(other);
    Db.setDatabaseName(main);
    ASSERT_TRUE(Db.open()) << Db.lastError().text().toStdString();
    ASSERT_TRUE(Exec(QStringLiteral("ATTACH DATABASE '%1' AS \"Aux ü\"").arg(other)));
    // The empty schema is the main database. The second pass uses the same table name in the
    // attached one, so a statement that lost its schema would look in the wrong database.
    for (const char *schema : {"", "Aux ü"}) {
        SCOPED_TRACE(schema);
        const TDDLTable t = Table(QString::fromUtf8(schema), QStringLiteral("Or\"der ö"));
        ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE %1 (\"select\" int, \"Na me\" text, \"old\" int)").arg(DDLTableName(t, D))));
        ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO %1 VALUES (1, 'a', 7)").arg(DDLTableName(t, D))));
        // A view of the table is kept through the rename.
        ASSERT_TRUE(Exec(QStringLiteral("CREATE VIEW %1 AS SELECT \"Na me\" FROM \"Or\"\"der ö\"")
                             .arg(DDLTableName(Table(t.Schema, QStringLiteral("v ö")), D))));
        // The new table keeps the schema of the old one and differs in name, as both exist side by
        // side while the rows are copied.
        TDDLTable temp = t;
        temp.Name = QStringLiteral("Or\"der ö__rebuild");
        // "old" is not among the new columns, so the rebuild also drops a column.
        TDDLColumn a, b;
        a.Name = QStringLiteral("select");
        a.Type = QStringLiteral("INTEGER");
        a.Nullable = false;
        a.Default = QStringLiteral("0");
        b.Name = QStringLiteral("Na me");
        b.Type = QStringLiteral("TEXT");
        temp.Columns = {a, b};
        // CreateTableDDL writes the new table under its temporary name; the rebuild adds the
        // copying of the two listed columns and the exchange of names. The statements depend on
        // one another and run in the order given.
        for (const QString &statement : SqliteRebuildDDL(t, temp.Name, CreateTableDDL(temp, D), {a.Name, b.Name}))
            ASSERT_TRUE(Exec(statement));
        // The temporary name is gone, as the new table has taken over the old one's.
        EXPECT_FALSE(HasTable(temp));
        // The column was created nullable, so NOT NULL can come from the rebuild alone.
        if (const TCatalogColumn *c = Column(t, a.Name)) {
            EXPECT_FALSE(c->Nullable);
        }
        // Relies on the Column() call just above having refilled Columns: two are left and "old"
        // is gone.
        EXPECT_EQ(Columns.Items.size(), 2u);
        // The row (1, 'a', 7) gives 1 and a joined, which shows that both kept values reached the
        // right columns.
        EXPECT_EQ(One(QStringLiteral("SELECT \"select\" || \"Na me\" FROM %1").arg(DDLTableName(t, D))), QStringLiteral("1a"));
        // The view reads the table by its old name, so this count fails if that name no longer
        // leads to the rebuilt table.
        EXPECT_EQ(One(QStringLiteral("SELECT count(*) FROM %1").arg(DDLTableName(Table(t.Schema, QStringLiteral("v ö")), D))), QStringLiteral("1"));

        ASSERT_TRUE(Exec(RenameTableDDL(t, QStringLiteral("select ö"), D)));
        EXPECT_TRUE(HasTable(Table(t.Schema, QStringLiteral("select ö"))));
        EXPECT_FALSE(HasTable(t));
    }
    Db.close();
    // Qt counts a connection as in use while a QSqlDatabase copy of it lives, so the handle is let
    // go before the connection is removed by name.
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("alter_table"));
}
