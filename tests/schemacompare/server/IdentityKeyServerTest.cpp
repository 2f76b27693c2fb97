// PostgreSQL's numbered columns migrated into MariaDB by the tag compare: an AUTO_INCREMENT
// column must lead a key there (ERROR 1075 without one), and a table numbers one column only.
#include "ServerEngines.h"
#include "compare/SchemaScriptRun.h"
#include "platform/SqlQuote.h"

#include <QSqlError>

using namespace qv;
using namespace qvtest;

namespace {

// Runs one query and gives each row as a line, its values joined by a blank: a row of 1 and 'a'
// becomes "1 a", and a NULL becomes an empty text. A query that fails is recorded by EXPECT_TRUE
// without ending the test; the list then stays empty, so the caller's own comparison fails as
// well.
QStringList Lines(qv::TDBConnection &c, const QString &sql)
{
    QStringList out;
    QSqlQuery q(c.Database());
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        out << row.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace

TEST(IdentityKeyServer, NumberedColumnsOutsideTheKeyArriveOnMariaDB)
{
    QV_REQUIRE_SERVER(PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(MariaDbSettings(), "MariaDB");
    Engine src;
    ASSERT_TRUE(OpenPg(src, QStringLiteral("ik_src")));
    // Four places for a serial: under a UNIQUE constraint, under a plain index, second in a
    // composite key, and twice in one table. In `later` the key (name, id) does not begin with id,
    // so that key alone does not satisfy MariaDB.
    Exec(*src.Conn, QStringLiteral("CREATE TABLE uniq (id serial UNIQUE, name text);"
                                   "CREATE TABLE indexed (id serial, name text); CREATE INDEX indexed_id ON indexed (id);"
                                   "CREATE TABLE later (name varchar(9), id bigserial, PRIMARY KEY (name, id));"
                                   "CREATE TABLE twice (id serial PRIMARY KEY, seq serial NOT NULL);"));
    const TDBTagSnapshot source = ReadSchemaSnapshot(src.Side);
    ASSERT_TRUE(source.Ok) << source.Error.toStdString();
    Engine dst;
    ASSERT_TRUE(OpenMy(dst, QStringLiteral("ik_")));
    // Declared after dst, so it is destroyed before dst, also when a failed ASSERT leaves the test
    // early.
    const MyTagCleanup cleanTarget{dst.Side.InitialTag};
    const TDBTagSnapshot target = ReadSchemaSnapshot(dst.Side);
    ASSERT_TRUE(target.Ok) << target.Error.toStdString();

    TDBTagCompareOptions options;
    options.Dialect = sdMySQL;
    const std::vector<TDBTagDiff> diffs = CompareTagSchemas(source, target, dst.Side, options);
    // The built script holds placeholders for the tables the target lacks. The completing call
    // fills them in, and takes the same diffs, snapshots, sides and options the script was built
    // from.
    const QString script = CompleteTagCreateTables(BuildTagMigrationScript(diffs, source, target, src.Side, dst.Side, options), diffs,
                                                   source, target, src.Side, dst.Side, options);
    const TSchemaRunReport run = RunSchemaStatements(dst.Conn.get(), sdMySQL, SchemaScriptStatements(script, sdMySQL));
    ASSERT_TRUE(run.Ok()) << run.FailedStatement.toStdString() << "\n" << run.Error.toStdString() << "\n" << script.toStdString();

    // Each table numbers the row that leaves its numbered column out; the second serial beside
    // the key is a plain column, and the script says why.
    struct Case {
        const char *Table;
        // The rest of the INSERT after the table name; it never gives the numbered column a value.
        const char *Insert;
        const char *Numbered; // the column the engine numbers
        const char *Keys;     // the indexes that hold it, as the catalogue lists them
    } cases[] = {
        {"uniq", "(name) VALUES ('a')", "id", "id"},
        {"indexed", "(name) VALUES ('a')", "id", "id"},
        {"later", "(name) VALUES ('a')", "id", "id"},
        {"twice", "(seq) VALUES (7)", "id", "id"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Table);
        // The prefix repeats the tag given to OpenMy above; the two have to change together, or
        // the catalogue queries find no table.
        const QString table = QStringLiteral("ik_") + QLatin1String(c.Table);
        // QString::arg replaces only a percent sign followed by a digit, so the doubled signs
        // reach the server, where LIKE matches them as one wildcard. Comparing the whole list also
        // proves that no second column is numbered.
        EXPECT_EQ(Lines(*dst.Conn, QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                                                  " AND TABLE_NAME = '%1' AND EXTRA LIKE '%%auto_increment%%'").arg(table)),
                  QStringList{QLatin1String(c.Numbered)});
        // SEQ_IN_INDEX = 1 asks for an index that begins with the column; for `later`, a second
        // place in (name, id) does not count.
        EXPECT_FALSE(Lines(*dst.Conn, QStringLiteral("SELECT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()"
                                                     " AND TABLE_NAME = '%1' AND COLUMN_NAME = '%2' AND SEQ_IN_INDEX = 1")
                                          .arg(table, QLatin1String(c.Keys)))
                         .isEmpty());
        Exec(*dst.Conn, QStringLiteral("INSERT INTO %1 %2;").arg(QuoteSqlIdent(table, sdMySQL), QLatin1String(c.Insert)));
        // The migrated table was empty, so the single row inserted above must carry number 1.
        EXPECT_EQ(Lines(*dst.Conn, QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.Numbered), QuoteSqlIdent(table, sdMySQL))),
                  QStringList{QStringLiteral("1")});
    }
    EXPECT_TRUE(script.contains(QLatin1String("`seq` INTEGER NOT NULL,  /* numbered in the source: the engine numbers one column per table */")))
        << script.toStdString();
}

// InterBase has no identity columns: its script numbers the column by a generator and a
// trigger. InterBase does not run here; its forms are Firebird's, whose engine runs them.
TEST(IdentityKeyServer, InterBaseNumbersByAGeneratorAndATrigger)
{
    QV_REQUIRE_SERVER(FirebirdSettings(), "Firebird");
    Engine dst;
    ASSERT_TRUE(OpenFb(dst, QStringLiteral("ik_interbase.fdb")));
    TDBTagTable t;
    // A blank, lower-case letters and double quotes in the name make every statement that names
    // the table quote it and escape the inner quotes.
    t.LogicalName = t.PhysicalName = QStringLiteral("Numbered \"t\"");
    TDBTagColumn id;
    id.Name = QStringLiteral("id");
    id.DataType = QStringLiteral("INTEGER");
    id.Nullable = false;
    id.IsPrimaryKey = id.AutoIncrement = true;
    TDBTagColumn name;
    name.Name = QStringLiteral("name");
    name.DataType = QStringLiteral("VARCHAR(9)");
    t.Columns = {id, name};
    const QString script = TagCreateTableSQL(t, t.PhysicalName, sdInterBase);
    // Firebird itself accepts IDENTITY columns, so a successful run there would not show that the
    // script avoids them; the text has to be checked.
    EXPECT_FALSE(script.contains(QLatin1String("IDENTITY"))) << script.toStdString();
    // A trigger's body holds semicolons of its own, so the script is split by the dialect's rules.
    const TSchemaRunReport run = RunSchemaStatements(dst.Conn.get(), sdInterBase, SchemaScriptStatements(script, sdInterBase));
    ASSERT_TRUE(run.Ok()) << run.FailedStatement.toStdString() << "\n" << run.Error.toStdString() << "\n" << script.toStdString();
    const QString table = QuoteSqlIdent(t.PhysicalName, sdInterBase);
    // Neither row gives an id, so 1 and 2 can come only from the trigger, and the second shows
    // that the generator advances.
    Exec(*dst.Conn, QStringLiteral("INSERT INTO %1 (\"name\") VALUES ('a'); INSERT INTO %1 (\"name\") VALUES ('b');").arg(table));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Lines(*dst.Conn, QStringLiteral("SELECT \"id\", \"name\" FROM %1 ORDER BY \"id\"").arg(table)),
              (QStringList{QStringLiteral("1 a"), QStringLiteral("2 b")}));
    dst.Conn->Close();
}
