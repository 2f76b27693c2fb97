// The one writer's CREATE INDEX run on each engine for every form of index the engine has,
// over names that need quoting, and read back from the engine's catalogue.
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

// The fields the cases set, each with a default so a case names only its own.
struct TIx {
    // C++ wants designated initialisers in the order the fields are declared, so a case must write
    // Name, Unique, Parts, Where, Method and Descending in this order, and moving a field here
    // means reordering the cases.
    QString Name = {};
    bool Unique = false;
    std::vector<TDDLIndexPart> Parts = {};
    QString Where = {};
    QString Method = {};
    bool Descending = false;
    // The conversion is implicit so that a TIx can stand wherever a TDDLIndex is expected, as in a
    // TIndexCase or a vector of indexes. Fields of TDDLIndex that TIx does not have, such as
    // Included, Storage and NullsNotDistinct, keep their defaults and have to be set on the
    // converted value.
    operator TDDLIndex() const
    {
        TDDLIndex ix;
        ix.Name = Name;
        ix.Unique = Unique;
        ix.Parts = Parts;
        ix.Where = Where;
        ix.Method = Method;
        ix.Descending = Descending;
        return ix;
    }
};

struct TIndexCase {
    const char *Name;
    TDDLIndex Index;
    const char *Read; // the index as the catalogue gives it back, in Summary's form
};

// Uniqueness, method, parts in order (with prefix, order, class, collation, nulls; "+"
// for a carried column) and the predicate, on one line.
std::string Summary(const TCatalogIndex &ix)
{
    QStringList parts;
    for (const TCatalogIndexPart &p : ix.Parts) {
        // A part without a column name is an expression and goes in parentheses, which keeps it
        // apart from a column of the same spelling. When the catalogue gives no text for it
        // either, the part comes out as "()".
        QString s = (p.Included ? QStringLiteral("+") : QString())
                    + (p.Column.isEmpty() ? QLatin1Char('(') + p.Expression.trimmed() + QLatin1Char(')') : p.Column);
        // A prefix of 0 means the whole column is indexed, so only a real prefix is written: 10 on
        // Na me gives "Na me(10)".
        if (p.Prefix > 0)
            s += QStringLiteral("(%1)").arg(p.Prefix);
        // Ascending is not written, so a part asked for with doAscending and one with doNone read
        // back alike.
        if (p.Descending)
            s += QStringLiteral(" DESC");
        if (!p.OperatorClass.isEmpty())
            s += QLatin1Char(' ') + p.OperatorClass;
        if (!p.Collation.isEmpty())
            s += QStringLiteral(" COLLATE ") + p.Collation;
        if (!p.Nulls.isEmpty())
            s += QStringLiteral(" NULLS ") + p.Nulls;
        parts << s;
    }
    // The method is lowercased so that the expected strings do not depend on the letter case a
    // catalogue reports. An empty method leaves nothing before the bracket, as in the btree case,
    // which expects just "[ö]".
    QString out = (ix.Unique ? QStringLiteral("UNIQUE ") : QString()) + (ix.Method.isEmpty() ? QString() : ix.Method.toLower() + QLatin1Char(' '))
                  + QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    // Partial is tested rather than the predicate's text, since an index can be known to be
    // partial while its predicate is not: the line then ends in "WHERE " with nothing after it.
    if (ix.Partial)
        out += QStringLiteral(" WHERE ") + ix.Predicate;
    return out.toStdString();
}

// The name is the bare one, without quotes, and is decoded as UTF-8 because the cases use letters
// such as ö.
TDDLIndexPart Col(const char *name, TDDLOrder order = doNone, int prefix = 0)
{
    TDDLIndexPart p;
    p.Column = QString::fromUtf8(name);
    p.Order = order;
    p.Prefix = prefix;
    return p;
}

TDDLTable Table(const QString &schema, const QString &name)
{
    TDDLTable t;
    t.Schema = schema;
    t.Name = name;
    return t;
}

// Column stays empty, which marks the part as an expression. The text is SQL, so identifiers
// inside it must already be quoted, unlike the bare names given to Col.
TDDLIndexPart Expr(const char *expression)
{
    TDDLIndexPart p;
    p.Expression = QString::fromUtf8(expression);
    return p;
}

struct IndexDDLServer : TServerLinkTest {
    // Each case's statement runs, its index reads back as the case says, and the writer's
    // DROP INDEX removes it again.
    void RunCases(TSQLDialect d, const TDDLTable &table, const std::vector<TIndexCase> &cases)
    {
        // The cases share one table and each index is dropped before the next is made, so a case
        // does not depend on the ones before it.
        for (const TIndexCase &c : cases) {
            SCOPED_TRACE(c.Name);
            const QString create = CreateIndexDDL(table, c.Index, d);
            // With no index made there is nothing to read back or drop, so the loop goes on to the
            // next case.
            if (!Exec(create))
                continue;
            // The scope names the index as well as the table, so other indexes on the table do not
            // enter the count below.
            const auto read = ReadCatalogIndexes(Db, d, TCatalogScope::Of(table.Schema, table.Name, c.Index.Name));
            ASSERT_TRUE(read.Ok) << read.Error.toStdString();
            // Exactly one item is required before Items[0] is used. A failed ASSERT leaves only
            // RunCases: the remaining cases are skipped and the index stays, but the calling test
            // carries on.
            ASSERT_EQ(read.Items.size(), 1u) << create.toStdString();
            EXPECT_EQ(Summary(read.Items[0]), c.Read) << create.toStdString();
            EXPECT_TRUE(Exec(DropIndexDDL(table, c.Index.Name, d)));
            // The catalogue is read again because a DROP that ran without error does not prove
            // that this index went. The read must also succeed, since an empty list from a failed
            // read would show nothing.
            const auto gone = ReadCatalogIndexes(Db, d, TCatalogScope::Of(table.Schema, table.Name, c.Index.Name));
            EXPECT_TRUE(gone.Ok && gone.Items.empty()) << DropIndexDDL(table, c.Index.Name, d).toStdString();
        }
    }
};

} // namespace

TEST_F(IndexDDLServer, PostgreSQL)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    ASSERT_TRUE(Open(QStringLiteral("PG"), *s));
    // A schema left behind by an interrupted run would make the CREATE below fail. The doubled
    // quote inside the quoted name stands for one, so the schema is really called Ix Sch"ü.
    ASSERT_TRUE(Exec(QStringLiteral("DROP SCHEMA IF EXISTS \"Ix Sch\"\"ü\" CASCADE")));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE SCHEMA \"Ix Sch\"\"ü\"")));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE \"Ix Sch\"\"ü\".\"Or\"\"der ö\" (\"select\" int, \"Na me\" text, \"ö\" int)")));
    // Here the names are bare, with a single quote character inside: the quoting is left to the
    // DDL writer, and this is what the test puts to the proof.
    const TDDLTable t = Table(QStringLiteral("Ix Sch\"ü"), QStringLiteral("Or\"der ö"));
    TDDLIndex parts = TIx{.Name = QStringLiteral("ix \"parts\" ü"), .Unique = true,
                          .Parts = {Col("select", doDescending), Col("Na me"), Col("ö", doAscending)}};
    // PostgreSQL puts nulls first in a descending part by default, so LAST is a departure from the
    // default that the catalogue can show. The ascending part ö keeps its default and reads back
    // without NULLS.
    parts.Parts[0].Nulls = QStringLiteral("LAST");
    parts.Parts[1].OperatorClass = QStringLiteral("text_pattern_ops");
    // The collation is handed over already quoted, unlike the column names, and is expected back
    // in the same form.
    parts.Parts[1].Collation = QStringLiteral("\"C\"");
    TDDLIndex carried = TIx{.Name = QStringLiteral("order"), .Unique = true, .Parts = {Col("select")}};
    carried.Included = {QStringLiteral("Na me")};
    carried.Storage = {QStringLiteral("fillfactor=70")};
    carried.NullsNotDistinct = true;
    RunCases(sdPostgreSQL, t,
             {
                 {"parts", parts, "UNIQUE [select DESC NULLS LAST, Na me text_pattern_ops COLLATE \"C\", ö]"},
                 {"expression and predicate",
                  TIx{.Name = QStringLiteral("ix expr"), .Parts = {Expr("lower(\"Na me\")"), Col("ö")}, .Where = QStringLiteral("\"select\" > 0")},
                  "[(lower(\"Na me\")), ö] WHERE \"select\" > 0"},
                 {"access method", TIx{.Name = QStringLiteral("ix hash"), .Parts = {Col("Na me")}, .Method = QStringLiteral("hash")}, "hash [Na me]"},
                 {"default method unwritten", TIx{.Name = QStringLiteral("ix bt"), .Parts = {Col("ö")}, .Method = QStringLiteral("btree")}, "[ö]"},
                 {"include, nulls not distinct, storage", carried, "UNIQUE [select, +Na me]"},
             });
    // What the index reader does not hold: the storage parameters and NULLS NOT DISTINCT.
    ASSERT_TRUE(Exec(CreateIndexDDL(t, carried, sdPostgreSQL)));
    // The array of storage options is joined to text and the boolean is appended as "true", so one
    // value checks both. The names are string literals here, not identifiers, so the double quote
    // in the schema name is not doubled.
    EXPECT_EQ(One(QStringLiteral("SELECT array_to_string(c.reloptions, ',') || ' ' || i.indnullsnotdistinct FROM pg_index i"
                                 " JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
                                 " WHERE n.nspname = 'Ix Sch\"ü' AND c.relname = 'order'")),
              QStringLiteral("fillfactor=70 true"));
    // The result is not checked: if this fails, the DROP at the start of the next run clears the
    // schema.
    Exec(QStringLiteral("DROP SCHEMA \"Ix Sch\"\"ü\" CASCADE"));
}

TEST_F(IndexDDLServer, MariaDB)
{
    auto s = MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    ASSERT_TRUE(Open(QStringLiteral("MySQL"), *s));
    ASSERT_TRUE(Exec(QStringLiteral("DROP DATABASE IF EXISTS `ix db``ü`")));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE DATABASE `ix db``ü` CHARACTER SET utf8mb4")));
    // The column types serve the cases: a text column can be indexed only with a prefix length,
    // hence the 20 on ö, and a spatial index needs a NOT NULL geometry column.
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE `ix db``ü`.`Or``der ö` (`select` int, `Na me` varchar(80), `ö` text,"
                                    " `at` point NOT NULL) ENGINE=InnoDB")));
    // InnoDB does not keep hash indexes that are asked for, so the hash case needs a table in the
    // MEMORY engine.
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE `ix db``ü`.`mem` (`key` int) ENGINE=MEMORY")));
    const TDDLTable t = Table(QStringLiteral("ix db`ü"), QStringLiteral("Or`der ö"));
    RunCases(sdMySQL, t,
             {
                 {"parts with prefix and order",
                  TIx{.Name = QStringLiteral("ix `parts` ü"), .Unique = true, .Parts = {Col("select", doDescending), Col("Na me", doNone, 10)}},
                  "UNIQUE [select DESC, Na me(10)]"},
                 {"reserved name", TIx{.Name = QStringLiteral("order"), .Parts = {Col("ö", doNone, 20)}}, "[ö(20)]"},
                 {"full text", TIx{.Name = QStringLiteral("ix ft"), .Parts = {Col("Na me"), Col("ö")}, .Method = QStringLiteral("fulltext")},
                  "fulltext [Na me, ö]"},
                 {"spatial", TIx{.Name = QStringLiteral("ix sp"), .Parts = {Col("at")}, .Method = QStringLiteral("spatial")}, "spatial [at(32)]"}, // MariaDB reports a geometry part as a prefix of 32
                 {"a method the engine lacks is left out",
                  TIx{.Name = QStringLiteral("ix gin"), .Parts = {Col("select")}, .Where = QStringLiteral("1 = 1"), .Method = QStringLiteral("gin")},
                  "[select]"},
             });
    // Same database, other table: only the table name changes from t.
    RunCases(sdMySQL, Table(t.Schema, QStringLiteral("mem")),
             {{"hash", TIx{.Name = QStringLiteral("ix hash"), .Parts = {Col("key")}, .Method = QStringLiteral("hash")}, "hash [key]"}});
    Exec(QStringLiteral("DROP DATABASE `ix db``ü`"));
}

// MariaDB wants a key that starts with an AUTO_INCREMENT column as the table is made: an
// index of the table's that starts with it is that key, made once; without one the column
// gets a key of its own. SHOW INDEX lists exactly the indexes asked for and those keys.
TEST_F(IndexDDLServer, MariaDBIdentityKeyIsTheIndexThatServes)
{
    auto s = MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    ASSERT_TRUE(Open(QStringLiteral("MySQL"), *s));
    ASSERT_TRUE(Exec(QStringLiteral("DROP DATABASE IF EXISTS `ik db``ü`")));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE DATABASE `ik db``ü` CHARACTER SET utf8mb4")));
    struct Case {
        const char *Name;
        std::vector<TDDLIndex> Indexes;
        const char *Shown; // the catalogue's indexes: name, uniqueness and columns of each, in name order
    } cases[] = {
        {"a plain index that leads with it",
         {TIx{.Name = QStringLiteral("ix `seq` ü"), .Parts = {Col("seq"), Col("Na me", doDescending, 4)}}},
         "PRIMARY u [id]; ix `seq` ü [seq,Na me]"},
        {"a unique one", {TIx{.Name = QStringLiteral("order"), .Unique = true, .Parts = {Col("seq")}}}, "PRIMARY u [id]; order u [seq]"},
        {"one that does not lead with it",
         {TIx{.Name = QStringLiteral("ix other"), .Parts = {Col("Na me"), Col("seq")}}},
         "PRIMARY u [id]; ix other [Na me,seq]; seq [seq]"},
        {"a predicate the engine has no use for", {TIx{.Name = QStringLiteral("ix where"), .Parts = {Col("seq")}, .Where = QStringLiteral("1 = 1")}},
         "PRIMARY u [id]; ix where [seq]"},
    };
    // The table is built anew for each case, because the index list given to CreateTableDDL can
    // change the CREATE TABLE statement itself.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TDDLTable t = Table(QStringLiteral("ik db`ü"), QStringLiteral("Or`der ö"));
        TDDLColumn id, seq, name;
        id.Name = QStringLiteral("id");
        id.Type = QStringLiteral("INT");
        id.Nullable = false;
        seq.Name = QStringLiteral("seq");
        seq.Type = QStringLiteral("BIGINT");
        // The identity column is not the primary key, which is on id, so the primary key cannot
        // serve as the key that seq needs.
        seq.Kind = dkIdentity;
        seq.Nullable = false;
        name.Name = QStringLiteral("Na me");
        name.Type = QStringLiteral("VARCHAR(40)");
        t.Columns = {id, seq, name};
        t.Key = {QStringLiteral("id")};
        t.Indexes = c.Indexes;
        QStringList script{CreateTableDDL(t, sdMySQL)};
        // Indexes already written inside CREATE TABLE are passed over, since creating them again
        // would fail on the duplicate name. The others follow as statements of their own, after
        // the table they need.
        for (const TDDLIndex &ix : t.Indexes)
            if (!DDLIndexInTable(t, ix, sdMySQL))
                script << CreateIndexDDL(t, ix, sdMySQL);
        for (const QString &stmt : script)
            ASSERT_TRUE(Exec(stmt));
        QSqlQuery q(Db);
        // GROUP_CONCAT joins with a bare comma and here follows the column's place in the index,
        // so seq and Na me give "seq,Na me". NON_UNIQUE is 0 for a unique index, which becomes the
        // " u" in the list.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT INDEX_NAME, NON_UNIQUE, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                                          "information_schema.STATISTICS WHERE TABLE_SCHEMA = 'ik db`ü' AND TABLE_NAME = 'Or`der ö' "
                                          "GROUP BY INDEX_NAME, NON_UNIQUE")));
        QStringList shown;
        while (q.next())
            shown << q.value(0).toString() + (q.value(1).toInt() == 0 ? QStringLiteral(" u") : QString()) + QStringLiteral(" [")
                         + q.value(2).toString() + QLatin1Char(']');
        // The query promises no row order, so the list is sorted here. The sort is case-sensitive,
        // which puts PRIMARY ahead of the lowercase names.
        shown.sort();
        EXPECT_EQ(shown.join(QStringLiteral("; ")).toStdString(), c.Shown) << script.join(QLatin1Char('\n')).toStdString();
        // The next case creates a table of the same name, so this one has to go first.
        Exec(QStringLiteral("DROP TABLE `ik db``ü`.`Or``der ö`"));
    }
    Exec(QStringLiteral("DROP DATABASE `ik db``ü`"));
}

TEST_F(IndexDDLServer, SQLite)
{
    Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("index_ddl"));
    const QString main = ScratchDir() + QStringLiteral("/index_ddl.db"), other = ScratchDir() + QStringLiteral("/index_ddl_aux.db");
    // SQLite opens an existing file as it is, and a table left in it from an earlier run would
    // make CREATE TABLE fail.
    QFile::remove(main);
    QFile::remove(other);
    Db.setDatabaseName(main);
    ASSERT_TRUE(Db.open()) << Db.lastError().text().toStdString();
    ASSERT_TRUE(Exec(QStringLiteral("ATTACH DATABASE '%1' AS \"Aux ü\"").arg(other)));
    const std::vector<TIndexCase> cases{
        {"parts", TIx{.Name = QStringLiteral("ix \"parts\" ü"), .Unique = true, .Parts = {Col("select", doDescending), Col("Na me", doAscending)}},
         "UNIQUE [select DESC, Na me]"},
        {"expression and predicate",
         TIx{.Name = QStringLiteral("order"), .Parts = {Expr("lower(\"Na me\")")}, .Where = QStringLiteral("\"select\" > 0")},
         "[()] WHERE "}, // SQLite's catalogue says only that the part is an expression and the index partial
    };
    // The empty schema leaves the table name unqualified, which puts it in the main database; the
    // second pass runs the same cases in the attached one, whose name needs quoting.
    for (const char *schema : {"", "Aux ü"}) {
        SCOPED_TRACE(schema);
        const TDDLTable t = Table(QString::fromUtf8(schema), QStringLiteral("Or\"der ö"));
        ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE %1 (\"select\" int, \"Na me\" text)").arg(DDLTableName(t, sdSQLite))));
        RunCases(sdSQLite, t, cases);
    }
    Db.close();
    // Qt wants no QSqlDatabase object to hold the connection when it is removed, so Db is reset to
    // an empty one before removeDatabase.
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("index_ddl"));
}

TEST_F(IndexDDLServer, Firebird)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    // The test works in a database file of its own in the scratch directory, which has to be
    // created before it can be opened.
    const TServerSettings own = EmbeddedFirebird(*s, ScratchDir() + QStringLiteral("/index_ddl.fdb"));
    QString error;
    ASSERT_TRUE(CreateFirebirdDatabase(own.Database, &error)) << error.toStdString();
    ASSERT_TRUE(Open(QStringLiteral("FB"), own));
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TABLE \"Or\"\"der ö\" (\"select\" INTEGER, \"Na me\" VARCHAR(40))")));
    const TDDLTable t = Table(QString(), QStringLiteral("Or\"der ö"));
    // In Firebird the direction belongs to the whole index, so these cases set Descending on the
    // index rather than an order on a part, and it reads back as DESC on the part. The computed
    // expression shows two pairs of parentheses around lower(...): one is added by Summary, the
    // other is in the text the reader returns.
    RunCases(sdFirebird, t,
             {
                 {"parts", TIx{.Name = QStringLiteral("ix \"p\" ü"), .Unique = true, .Parts = {Col("select"), Col("Na me")}}, "UNIQUE [select, Na me]"},
                 {"descending", TIx{.Name = QStringLiteral("ORDER"), .Parts = {Col("Na me")}, .Descending = true}, "[Na me DESC]"},
                 {"computed by", TIx{.Name = QStringLiteral("ix expr"), .Parts = {Expr("lower(\"Na me\")")}, .Descending = true},
                  "[((lower(\"Na me\"))) DESC]"},
             });
}
