// Every statement the DDL builders offer for PostgreSQL, MariaDB and Firebird,
// run through the explorer's script runner on the real engine against a small
// fixture schema, with the object checked in the catalogue afterwards.
#include "../../explorer/ExplorerFixtures.h"
#include "TestSupport.h"
#include "ServerExplorer.h"

#include "explorer/objects/DDLBuilders.h"
#include "i18n/LanguageManager.h"
#include "explorer/objects/ScriptRunner.h"
#include "platform/Catalog.h"
#include "platform/Dialogs.h"
#include "platform/SqlQuote.h"
#include "platform/TableDDL.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Counts the runs the explorer asks of the editor.
class TRunningEditor : public TRecordingEditor {
public:
    int Runs = 0;
    // Nothing is executed here. A test that wants the effect of a statement takes the text from
    // the tab and runs it on its own connection.
    void RunActiveTab() override { ++Runs; }
};

// The values index the query arrays in Exists, so a new kind needs an entry at the same position
// in all three arrays.
enum TKind { kIndex, kTrigger, kView, kSequence, kProcedure, kConstraint };

// D selects the SQL that is built and checked; Driver is the name the connection is opened with.
struct TEngine {
    TSQLDialect D;
    const char *Driver;
};

// Each test gets its own connection and three fresh tables, once per engine in the list at the end
// of the file. The helpers hide the differences between the engines, above all how an unquoted
// name is folded and whether a schema goes with it.
class DDLOnServer : public ::testing::TestWithParam<TEngine> {
protected:
    TDBConnection Conn;
    // Holds a placeholder until SetUp copies the parameter. Helpers such as Cat, Table and Exists
    // read it, so they are of use only after that.
    TSQLDialect D = sdStandard;

    // The order counts: settings, then a new database on Firebird, then the connection, then the
    // removal of leftovers, and the tables last. A fatal failure on the way ends SetUp, and
    // GoogleTest then leaves out the test body but still calls TearDown.
    void SetUp() override
    {
        D = GetParam().D;
        std::optional<qvtest::TServerSettings> s = qvtest::ServerSettingsFor(D);
        // The settings are optional, so this check has to stand before the first use of their
        // contents.
        QV_REQUIRE_SERVER(s, GetParam().Driver);
        if (D == sdFirebird) {
            // A database of its own: no other test sees these objects.
            s->Database = qvtest::ScratchDir() + QStringLiteral("/ddl_builders.fdb");
            QString error;
            ASSERT_TRUE(qvtest::CreateFirebirdDatabase(s->Database, &error)) << error.toStdString();
        }
        QString error;
        ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QString::fromLatin1(GetParam().Driver), *s, &error)) << error.toStdString();
        // An earlier run may have stopped halfway, so whatever it left is dropped first. Each drop
        // is a query of its own and its result is ignored, as most of the objects will not exist.
        // Views go before tables and the child before its parent, because dependent objects can
        // block a drop. Some names appear in two spellings or with an argument list, to suit
        // engines that tell these apart.
        for (const char *drop : {"DROP VIEW qx_v", "DROP VIEW \"qx my view\"", "DROP TABLE qx_log", "DROP TABLE qx_child", "DROP TABLE qx_parent",
                                 "DROP TABLE qx_auto", "DROP TABLE \"Qx Lines\"", "DROP SEQUENCE qx_seq", "DROP SEQUENCE QX_SEQ", "DROP PROCEDURE qx_proc",
                                 "DROP PROCEDURE qx_empty", "DROP FUNCTION qx_trg_fn", "DROP FUNCTION qx_del_fn", "DROP PROCEDURE qx_kproc",
                                 "DROP FUNCTION qx_fn(integer)", "DROP FUNCTION qx_fn(text)", "DROP FUNCTION qx_fn", "DROP PROCEDURE qx_fn"})
            QSqlQuery(Conn.Database()).exec(QString::fromLatin1(drop).replace(QLatin1Char('"'), D == sdMySQL ? QStringLiteral("`") : QStringLiteral("\"")));
        // The child table starts without a foreign key; the tests that need one add it themselves
        // and must remove it again.
        Run(QStringLiteral("CREATE TABLE qx_parent (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20));\n"
                           "CREATE TABLE qx_child (id INTEGER NOT NULL PRIMARY KEY, parent_id INTEGER, name VARCHAR(20));\n"
                           "CREATE TABLE qx_log (a INTEGER, b VARCHAR(20));\n"
                           "INSERT INTO qx_parent (id, name) VALUES (1, 'one');"));
    }
    void TearDown() override
    {
        // The connection is not open if SetUp ended early. The script is run directly and not
        // through Run, so a table that is already gone does not fail the test.
        if (Conn.Connected())
            RunSqlScript(&Conn, QStringLiteral("DROP TABLE qx_log;\nDROP TABLE qx_child;\nDROP TABLE qx_parent;"));
        Conn.Close();
    }

    // The name the catalogue holds for a name written unquoted.
    QString Cat(const QString &n) const { return D == sdPostgreSQL ? n.toLower() : D == sdFirebird ? n.toUpper() : n; }
    // The name is folded first because this constructor quotes exactly: qx_child becomes
    // "public"."qx_child" on PostgreSQL, "QX_CHILD" on Firebird and `qx_child` on MariaDB. Without
    // the folding, Firebird would look for a lower-case table that does not exist.
    TDdlName Table(const char *n) const { return TDdlName(D == sdPostgreSQL ? QStringLiteral("public") : QString(), Cat(QString::fromLatin1(n))); }

    // On failure the message and the whole script are reported. The assertion returns only from
    // this helper, so the calling test continues with its next line although it is already marked
    // as failed.
    void Run(const QString &sql)
    {
        const TScriptResult r = RunSqlScript(&Conn, sql);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString() << "\n" << sql.toStdString();
    }
    // Gives the first column of the first row, or an invalid QVariant if there is none. That value
    // reads as 0 or as empty text, so a count of 0 could also come from a failed query; the check
    // on Ok records a failure in that case.
    QVariant Scalar(const QString &sql)
    {
        const TMetaRows rows = RunCatalogQuery(Conn.Database(), sql);
        EXPECT_TRUE(rows.Ok) << rows.Error.toStdString() << "\n" << sql.toStdString();
        return rows.Ok && rows.Count() > 0 && !rows.Rows[0].isEmpty() ? rows.Rows[0][0] : QVariant();
    }
    // Returns how many catalogue entries bear the name. It goes into the query text without
    // escaping, so it must hold no single quote, and it is compared exactly, so callers fold it
    // with Cat unless the object was created under a quoted name.
    int Exists(TKind kind, const QString &name)
    {
        static const char *const pg[] = {"SELECT COUNT(*) FROM pg_class WHERE relkind = 'i' AND relname = '%1'",
                                         "SELECT COUNT(*) FROM pg_trigger WHERE tgname = '%1'",
                                         "SELECT COUNT(*) FROM pg_views WHERE viewname = '%1'",
                                         "SELECT COUNT(*) FROM pg_class WHERE relkind = 'S' AND relname = '%1'",
                                         "SELECT COUNT(*) FROM pg_proc WHERE proname = '%1'",
                                         "SELECT COUNT(*) FROM pg_constraint WHERE conname = '%1'"};
        // MariaDB lists a sequence among the tables with a type of its own. STATISTICS holds one
        // row for each column of an index, so a count of 1 fits the one-column indexes made here.
        static const char *const my[] = {
            "SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND INDEX_NAME = '%1'",
            "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND TRIGGER_NAME = '%1'",
            "SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1'",
            "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'SEQUENCE' AND TABLE_NAME = '%1'",
            "SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = '%1'",
            "SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() AND CONSTRAINT_NAME = '%1'"};
        // Firebird pads the names in its system tables with blanks, hence the TRIM. A view is a
        // relation with a compiled query, which the test on RDB$VIEW_BLR picks out.
        static const char *const fb[] = {"SELECT COUNT(*) FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = '%1'",
                                         "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE TRIM(RDB$TRIGGER_NAME) = '%1'",
                                         "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL AND TRIM(RDB$RELATION_NAME) = '%1'",
                                         "SELECT COUNT(*) FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) = '%1'",
                                         "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE TRIM(RDB$PROCEDURE_NAME) = '%1'",
                                         "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE TRIM(RDB$CONSTRAINT_NAME) = '%1'"};
        // Any dialect other than the first two falls through to the Firebird queries, so a further
        // engine needs an array and a branch of its own.
        const char *const *t = D == sdPostgreSQL ? pg : D == sdMySQL ? my : fb;
        return Scalar(QString::fromLatin1(t[kind]).arg(name)).toInt();
    }
    // Trimmed because Firebird returns fixed-length text padded with blanks, which would spoil an
    // exact comparison.
    QString Text(const QString &sql) { return Scalar(sql).toString().trimmed(); }
    // The explorer with one slot "srv" on a connection of its own to the server.
    void AttachServer(TPalvenor &tree, TRunningEditor &editor) { qvtest::AttachServer(tree, editor, Conn.Params, D); }
    // Goes through the same function that the execute command's values go through, so an expected
    // statement carries the escaping of the engine at hand.
    QString SqlStringLiteralFor(const QString &v) const { return ProcedureArgument(v, QStringLiteral("VARCHAR"), D); }
    // Firebird has no SELECT without FROM; RDB$DATABASE holds exactly one row, so the query still
    // gives one result.
    QString Dual() const { return D == sdFirebird ? QStringLiteral(" FROM RDB$DATABASE") : QString(); }
};

TEST_P(DDLOnServer, IndexesRunAsBuilt)
{
    // The two flags ask for a unique and a descending index. The typed name goes in bare, so the
    // engine folds it, and the lookups below ask for the folded form.
    Run(CreateIndexSQL(TDdlName::FromTyped("QX_IDX"), Table("qx_child"), Cat("name"), true, true, D));
    EXPECT_EQ(Exists(kIndex, Cat("QX_IDX")), 1);
    if (D == sdFirebird)
        Run(RebuildIndexSQL(TDdlName(Cat("QX_IDX")), Table("qx_child"), D));
    // The index is named with its table's schema, as PostgreSQL keeps an index there, and the
    // table is passed too because MariaDB can drop an index only through its table.
    Run(DropIndexSQL(TDdlName(Table("qx_child").Schema, Cat("QX_IDX")), Table("qx_child"), D));
    EXPECT_EQ(Exists(kIndex, Cat("QX_IDX")), 0);

    // Names with a blank and mixed case are quoted wherever they enter.
    const QString q = D == sdMySQL ? QStringLiteral("`Qx Lines`") : QStringLiteral("\"Qx Lines\"");
    Run(QStringLiteral("CREATE TABLE ") + q + QStringLiteral(" (id INTEGER NOT NULL PRIMARY KEY);"));
    // The blank makes the typed name one that must be quoted, so the engine keeps its mixed case.
    // That is why the next check looks for "Qx Idx" without folding it.
    Run(CreateIndexSQL(TDdlName::FromTyped("Qx Idx"), TDdlName("Qx Lines"), QStringLiteral("id"), false, false, D));
    EXPECT_EQ(Exists(kIndex, QStringLiteral("Qx Idx")), 1);
    // The table is empty; what counts is that the engine accepts the row limit and the quoted
    // name. Run fails the test if it does not.
    Run(SelectTopSQL(TDdlName("Qx Lines"), 5, D));
    // Dropping the table takes its index along, so no separate drop is needed for it.
    Run(DropTableSQL(TDdlName("Qx Lines"), false, D));
}

TEST_P(DDLOnServer, TriggersRunToggleAndNeverSkipDeletes)
{
    // Indexed by the dialect's number: Firebird is 0, MySQL is 2 and PostgreSQL is 4. The empty
    // strings hold the places of dialects that do not run here.
    static const char *const setName[] = {"NEW.NAME = 'set';", "", "SET NEW.name = 'set';", "", "NEW.name := 'set';"};
    Run(CreateTriggerSQL(TDdlName::FromTyped("QX_TRG"), Table("qx_child"), "BEFORE", "INSERT", QString::fromLatin1(setName[D]), D));
    EXPECT_EQ(Exists(kTrigger, Cat("QX_TRG")), 1);
    Run(QStringLiteral("INSERT INTO qx_child (id, parent_id, name) VALUES (1, 1, 'typed');"));
    // The row was inserted with 'typed', so reading 'set' shows that the body ran and changed the
    // row before it was stored.
    EXPECT_EQ(Text(QStringLiteral("SELECT name FROM qx_child WHERE id = 1")), QStringLiteral("set"));

    if (D != sdMySQL) {
        // Each state is proved by its effect: with the trigger off, the second row keeps 'typed'.
        // It is switched on again so that the drop further down meets an enabled trigger.
        Run(ToggleTriggerSQL(TDdlName(Cat("QX_TRG")), Table("qx_child"), false, D));
        Run(QStringLiteral("INSERT INTO qx_child (id, parent_id, name) VALUES (2, 1, 'typed');"));
        EXPECT_EQ(Text(QStringLiteral("SELECT name FROM qx_child WHERE id = 2")), QStringLiteral("typed")) << "disabled";
        Run(ToggleTriggerSQL(TDdlName(Cat("QX_TRG")), Table("qx_child"), true, D));
    } else {
        EXPECT_TRUE(RunSqlScript(&Conn, ToggleTriggerSQL(TDdlName("QX_TRG"), Table("qx_child"), true, D)).Ok) << "comments run nothing";
    }
    // A blank body still makes a trigger, and a row trigger on DELETE lets the delete happen.
    Run(CreateTriggerSQL(TDdlName::FromTyped("QX_DEL"), Table("qx_child"), "BEFORE", "DELETE", QString(), D));
    Run(QStringLiteral("DELETE FROM qx_child WHERE id = 1;"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM qx_child WHERE id = 1")).toInt(), 0);

    for (const char *t : {"QX_TRG", "QX_DEL"}) {
        // The table is passed along because PostgreSQL names a trigger only together with its
        // table. Both triggers go while that table still exists.
        Run(DropTriggerSQL(TDdlName(Cat(QString::fromLatin1(t))), Table("qx_child"), D));
        EXPECT_EQ(Exists(kTrigger, Cat(QString::fromLatin1(t))), 0) << t;
    }
}

TEST_P(DDLOnServer, ViewsReplaceListTheirDependenciesAndDrop)
{
    // The first query ends in a semicolon, which must not end up inside the statement. The second
    // call replaces the view and adds its new column at the end, the only place where PostgreSQL
    // lets a replacement add one.
    Run(CreateViewSQL(TDdlName::FromTyped("QX_V"), QStringLiteral("SELECT id FROM qx_parent;"), true, D));
    Run(CreateViewSQL(TDdlName::FromTyped("QX_V"), QStringLiteral("SELECT id, name FROM qx_parent"), true, D));
    EXPECT_EQ(Exists(kView, Cat("QX_V")), 1);
    // The name is given in lower case with blanks around it, while Firebird holds QX_PARENT.
    // Finding the view shows that the query trims the name and ignores its case.
    const TMetaRows deps = RunCatalogQuery(Conn.Database(), DependenciesSQL(QStringLiteral(" qx_parent "), D));
    ASSERT_TRUE(deps.Ok) << deps.Error.toStdString();
    // The dependent object's name is in the first column, padded on Firebird, so it is trimmed
    // before the comparison.
    QStringList names;
    for (const QVariantList &r : deps.Rows)
        names << r.value(0).toString().trimmed();
    EXPECT_TRUE(names.contains(Cat("QX_V"))) << names.join(',').toStdString();
    Run(DropViewSQL(TDdlName(Table("qx_v").Schema, Cat("QX_V")), false, D));
    EXPECT_EQ(Exists(kView, Cat("QX_V")), 0);

    // This name comes from the constructor that quotes exactly, so the view keeps its blanks and
    // lower case on each engine. The query reads no table, which on Firebird needs the one-row
    // source added.
    Run(CreateViewSQL(TDdlName("qx my view"), QStringLiteral("SELECT 1 AS a") + Dual(), false, D));
    Run(DropViewSQL(TDdlName("qx my view"), true, D));
    EXPECT_EQ(Exists(kView, QStringLiteral("qx my view")), 0);
}

TEST_P(DDLOnServer, ForeignKeysTakeEveryOfferedAction)
{
    // Each offered delete action is combined with each offered update action, so a combination the
    // engine rejects fails here rather than in the user's hands. One constraint name serves all
    // passes, so the key has to be dropped before the next one is added.
    for (const QString &del : ForeignKeyActions(D, false))
        for (const QString &upd : ForeignKeyActions(D, true)) {
            // The key and the parent table go in as typed names and stay bare, while the child
            // table is quoted exactly. The statement thus has to work with both kinds of name in
            // it.
            Run(AddForeignKeySQL(Table("qx_child"), TDdlName::FromTyped("QX_FK"), Cat("parent_id"), TDdlName::FromTyped("qx_parent"), Cat("id"),
                                 del, upd, D));
            EXPECT_EQ(Exists(kConstraint, Cat("QX_FK")), 1) << del.toStdString() << " / " << upd.toStdString();
            Run(DropForeignKeySQL(Table("qx_child"), TDdlName(Cat("QX_FK")), D));
            EXPECT_EQ(Exists(kConstraint, Cat("QX_FK")), 0);
        }
}

// A key to a table of another schema (a database on MariaDB) names that schema, whatever its
// name holds; the catalogue tells the schema and the action the key refers by.
TEST_P(DDLOnServer, AKeyToAnotherSchemasTableNamesItsSchema)
{
    if (D == sdFirebird)
        GTEST_SKIP() << "Firebird has no schemas";
    // The blank and the accented letter make the name unusable without quotes, and the referenced
    // table is called order, a reserved word.
    const QString other = QStringLiteral("qx other \u00e9");
    TDDLTable ref;
    ref.Schema = other;
    ref.Name = QStringLiteral("order");
    ref.Columns = {TDDLColumn{.Name = QStringLiteral("id"), .Type = QStringLiteral("INTEGER"), .Nullable = false}};
    ref.Key = {QStringLiteral("id")};
    const QString schema = QuoteSqlIdent(other, D);
    // Clears what an earlier run may have left, with the result ignored. SetUp has just made
    // qx_child anew, so no old key still points into this schema.
    QSqlQuery(Conn.Database()).exec((D == sdMySQL ? QStringLiteral("DROP DATABASE IF EXISTS ") : QStringLiteral("DROP SCHEMA IF EXISTS ")) + schema
                                    + (D == sdMySQL ? QString() : QStringLiteral(" CASCADE")));
    Run((D == sdMySQL ? QStringLiteral("CREATE DATABASE ") : QStringLiteral("CREATE SCHEMA ")) + schema + QStringLiteral(";\n")
        + CreateTableDDL(ref, D));
    // Only the schema and the name of the child are filled in; the column names that the key needs
    // are in the key itself.
    TDDLTable child;
    child.Schema = Table("qx_child").Schema;
    child.Name = Cat(QStringLiteral("qx_child"));
    TDDLForeignKey k;
    k.Name = QStringLiteral("qx_fk_other");
    k.Columns = {QStringLiteral("parent_id")};
    // The schema differs from the child's own. If the builder left it out, the engine would look
    // for order in the wrong place and the statement would fail.
    k.RefSchema = other;
    k.RefTable = ref.Name;
    k.RefColumns = {QStringLiteral("id")};
    // The two actions differ so that a builder which swapped them would be caught by the
    // comparison below.
    k.OnDelete = QStringLiteral("CASCADE");
    k.OnUpdate = QStringLiteral("RESTRICT");
    const QString add = AddForeignKeyDDL(child, k, D);
    Run(add);
    // The catalogue's answer is folded into one line. On MariaDB it ends in ".order CASCADE
    // RESTRICT"; PostgreSQL stores the actions as single letters, so there it ends in ".order c
    // r".
    const QString held = D == sdMySQL
        ? Text(QStringLiteral("SELECT CONCAT(UNIQUE_CONSTRAINT_SCHEMA, '.', REFERENCED_TABLE_NAME, ' ', DELETE_RULE, ' ', UPDATE_RULE) FROM "
                              "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() AND CONSTRAINT_NAME = 'qx_fk_other'"))
        : Text(QStringLiteral("SELECT n.nspname || '.' || r.relname || ' ' || c.confdeltype::text || ' ' || c.confupdtype::text FROM pg_constraint c "
                              "JOIN pg_class r ON r.oid = c.confrelid JOIN pg_namespace n ON n.oid = r.relnamespace WHERE c.conname = 'qx_fk_other'"));
    EXPECT_EQ(held.toStdString(), (other + (D == sdMySQL ? QStringLiteral(".order CASCADE RESTRICT") : QStringLiteral(".order c r"))).toStdString())
        << add.toStdString();
    // The key goes first, because MariaDB refuses to drop a table that another table's foreign key
    // still refers to.
    Run(DropForeignKeySQL(Table("qx_child"), TDdlName(QStringLiteral("qx_fk_other")), D));
    Run((D == sdMySQL ? QStringLiteral("DROP DATABASE ") : QStringLiteral("DROP SCHEMA ")) + schema + (D == sdMySQL ? QStringLiteral(";") : QStringLiteral(" CASCADE;")));
}

// The one ALTER COLUMN writer, one property at a time, as the catalogue then tells the column:
// a longer type keeps the default, then NOT NULL, then a new default; PostgreSQL numbers a
// column after the fact, Firebird is given nothing to run for it.
TEST_P(DDLOnServer, AlterColumnChangesOnePropertyAtATime)
{
    const QString table = Cat(QStringLiteral("qx_alt"));
    // The general clean-up in SetUp does not cover this table, so a leftover is dropped here. An
    // error is ignored, since usually there is none to drop.
    QSqlQuery(Conn.Database()).exec(QStringLiteral("DROP TABLE ") + table);
    Run(QStringLiteral("CREATE TABLE qx_alt (id INTEGER NOT NULL PRIMARY KEY, v VARCHAR(10) DEFAULT '7', n INTEGER);"));
    TDDLTable t;
    t.Schema = Table("qx_alt").Schema;
    t.Name = table;
    // Must describe the column just as it was created above, because the statements are worked out
    // from the old and the new description. The default is held as SQL text, so its quotes are
    // part of the value.
    TDDLColumn was{.Name = Cat(QStringLiteral("v")), .Type = QStringLiteral("VARCHAR"), .Length = 10, .Default = QStringLiteral("'7'")};
    // Puts length, nullability and default into one string so that each step also shows whether it
    // disturbed the other two. Firebird gives a flag that is 1 for NOT NULL and missing otherwise,
    // read as 0, and its default text includes the word DEFAULT. The other engines answer YES or
    // NO.
    const auto facts = [&]() {
        if (D == sdFirebird)
            return Text(QStringLiteral("SELECT f.RDB$CHARACTER_LENGTH || ' ' || COALESCE(r.RDB$NULL_FLAG, 0) || ' ' || TRIM(r.RDB$DEFAULT_SOURCE) "
                                       "FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                       "WHERE r.RDB$RELATION_NAME = 'QX_ALT' AND r.RDB$FIELD_NAME = 'V'"));
        return Text(QStringLiteral("SELECT CONCAT(character_maximum_length, ' ', is_nullable, ' ', column_default) FROM information_schema.columns "
                                   "WHERE table_schema = %1 AND table_name = 'qx_alt' AND column_name = 'v'")
                        .arg(D == sdMySQL ? QStringLiteral("DATABASE()") : QStringLiteral("'public'")));
    };
    // Runs the statements for one kind of change and then makes the new description the old one,
    // so the next call starts from what the server now has. An empty list is a failure here. The
    // assertion leaves only the lambda, and the old description then stays as it was.
    const auto alter = [&](const TDDLColumn &want, TDDLColumnChange change) {
        const QStringList statements = AlterColumnStatements(t, want, was, change, D);
        ASSERT_FALSE(statements.isEmpty());
        Run(statements.join(QLatin1Char('\n')));
        was = want;
    };
    // The same object is changed step by step, so the later calls still carry the length of 40
    // and, after the second step, NOT NULL.
    TDDLColumn want = was;
    want.Length = 40;
    alter(want, ccType);
    const QString yes = D == sdFirebird ? QStringLiteral("0") : QStringLiteral("YES"), no = D == sdFirebird ? QStringLiteral("1") : QStringLiteral("NO");
    // The default '7' comes back differently: PostgreSQL adds a cast to character varying,
    // Firebird puts DEFAULT in front, and MariaDB returns the quoted text alone.
    const QString seven = D == sdPostgreSQL ? QStringLiteral("'7'::character varying") : D == sdFirebird ? QStringLiteral("DEFAULT '7'") : QStringLiteral("'7'");
    // Only the length may have changed, so on MariaDB the line reads "40 YES '7'". A lost default
    // would show here, which matters where changing a type means stating the whole column again.
    EXPECT_EQ(facts().toStdString(), (QStringLiteral("40 ") + yes + QLatin1Char(' ') + seven).toStdString());
    want.Nullable = false;
    alter(want, ccNullability);
    EXPECT_EQ(facts().toStdString(), (QStringLiteral("40 ") + no + QLatin1Char(' ') + seven).toStdString());
    want.Default = QStringLiteral("'x y'");
    alter(want, ccDefault);
    // Only the end of the line is compared, with and without PostgreSQL's cast. The blank inside
    // the value shows that the text passes through the statement whole.
    EXPECT_TRUE(facts().endsWith(QLatin1String("'x y'")) || facts().endsWith(QLatin1String("'x y'::character varying"))) << facts().toStdString();

    TDDLColumn n{.Name = Cat(QStringLiteral("n")), .Type = QStringLiteral("INTEGER")};
    TDDLColumn numbered = n;
    numbered.Kind = dkIdentity;
    // Numbering a column counts as a change of its default, so the two descriptions differ in Kind
    // and the call asks for ccDefault.
    const QStringList identity = AlterColumnStatements(t, numbered, n, ccDefault, D);
    if (D == sdPostgreSQL) {
        Run(identity.join(QLatin1Char('\n')));
        // PostgreSQL accepts an identity only on a column that is NOT NULL, and this column was
        // created nullable. The expected "YES NO" shows that the statements took care of that as
        // well.
        EXPECT_EQ(Text(QStringLiteral("SELECT is_identity || ' ' || is_nullable FROM information_schema.columns WHERE table_name = 'qx_alt' AND column_name = 'n'")),
                  QStringLiteral("YES NO"));
        // The two descriptions change places, which asks for the way back: the identity is removed
        // and the column is plain again.
        Run(AlterColumnStatements(t, n, numbered, ccDefault, D).join(QLatin1Char('\n')));
        EXPECT_EQ(Text(QStringLiteral("SELECT is_identity FROM information_schema.columns WHERE table_name = 'qx_alt' AND column_name = 'n'")),
                  QStringLiteral("NO"));
    } else if (D == sdFirebird) {
        EXPECT_TRUE(identity.isEmpty()) << identity.join(QLatin1Char('\n')).toStdString();
    }
    // TearDown does not know this table, so the test has to drop it itself.
    Run(QStringLiteral("DROP TABLE qx_alt;"));
}

TEST_P(DDLOnServer, SequencesAndAutoIncrementReset)
{
    Run(CreateSequenceSQL(TDdlName::FromTyped("QX_SEQ"), D, 10, 5));
    EXPECT_EQ(Exists(kSequence, Cat("QX_SEQ")), 1);
    // The name is unquoted in each query, so the engine folds it just as it folded the typed name
    // at creation.
    const QString next = D == sdPostgreSQL ? QStringLiteral("SELECT nextval('qx_seq')")
        : D == sdMySQL                     ? QStringLiteral("SELECT NEXTVAL(QX_SEQ)")
                                           : QStringLiteral("SELECT NEXT VALUE FOR QX_SEQ FROM RDB$DATABASE");
    // Firebird 3 counts from the start value, the others begin with it.
    EXPECT_EQ(Scalar(next).toLongLong(), D == sdFirebird ? 15 : 10);
    // On MariaDB the reset acts on a table's AUTO_INCREMENT counter and not on a sequence. A table
    // is made for it, and its first row must get the number 100.
    if (D == sdMySQL) {
        Run(QStringLiteral("CREATE TABLE qx_auto (id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY, a INTEGER);"));
        Run(ResetSequenceSQL(TDdlName(QStringLiteral("qx_auto")), D, 100));
        Run(QStringLiteral("INSERT INTO qx_auto (a) VALUES (1);"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT MAX(id) FROM qx_auto")).toInt(), 100);
        Run(QStringLiteral("DROP TABLE qx_auto;"));
    } else {
        Run(ResetSequenceSQL(TDdlName(Cat("QX_SEQ")), D, 100));
        // Only a lower bound is checked, because the engines differ in whether the first value
        // after a reset is the number itself or one step beyond it.
        EXPECT_GE(Scalar(next).toLongLong(), 100);
    }
    Run(DropSequenceSQL(TDdlName(Cat("QX_SEQ")), D));
    EXPECT_EQ(Exists(kSequence, Cat("QX_SEQ")), 0);
}

TEST_P(DDLOnServer, SequencesStartWhereverTheUserSaysInEitherDirection)
{
    // Counting up from 0 or below, or down from 1 or above, lies outside the range an engine
    // gives a sequence by default.
    struct Case { qint64 Start, Increment; };
    // By default an ascending sequence has a minimum of 1 and a descending one a maximum of -1, at
    // least on PostgreSQL and MariaDB. Starting at 0 or -3 upwards, or at 1 or 20 downwards,
    // therefore needs a limit set in the statement. The last two pairs lie inside the defaults and
    // guard the ordinary case.
    const Case cases[] = {{0, 1}, {-3, 2}, {1, -5}, {20, -1}, {-10, -5}, {10, 5}};
    const QString next = D == sdPostgreSQL ? QStringLiteral("SELECT nextval('qx_seq')")
        : D == sdMySQL                     ? QStringLiteral("SELECT NEXTVAL(QX_SEQ)")
                                           : QStringLiteral("SELECT NEXT VALUE FOR QX_SEQ FROM RDB$DATABASE");
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("start %1 by %2").arg(c.Start).arg(c.Increment).toStdString());
        Run(CreateSequenceSQL(TDdlName::FromTyped("QX_SEQ"), D, c.Start, c.Increment));
        // Firebird 3 counts from the start value, the others begin with it.
        EXPECT_EQ(Scalar(next).toLongLong(), D == sdFirebird ? c.Start + c.Increment : c.Start);
        // The second value proves the increment. For start 1 and step -5 it is -4, after a first
        // value of 1; Firebird gives -4 first and then -9.
        EXPECT_EQ(Scalar(next).toLongLong(), D == sdFirebird ? c.Start + 2 * c.Increment : c.Start + c.Increment);
        // The next pass creates a sequence of the same name, so this one has to go first.
        Run(DropSequenceSQL(TDdlName(Cat("QX_SEQ")), D));
    }
}

TEST_P(DDLOnServer, ProceduresRunWithTheirParametersFoundAndTypedValues)
{
    // Both arrays are indexed by the dialect's number, like the trigger bodies above. The
    // parameters have the same names and order on each engine, so one check serves all three.
    static const char *const params[] = {"A INTEGER, B VARCHAR(20)", "", "IN a INTEGER, IN b VARCHAR(20)", "", "a integer, b varchar"};
    static const char *const body[] = {"  INSERT INTO QX_LOG (A, B) VALUES (:A, :B);", "", "  INSERT INTO qx_log (a, b) VALUES (a, b);", "",
                                       "  INSERT INTO qx_log (a, b) VALUES (a, b);"};
    Run(CreateProcedureSQL(TDdlName::FromTyped("QX_PROC"), QString::fromLatin1(params[D]), QString(), QString::fromLatin1(body[D]), D));
    // With no parameters, no return columns and no body, the builder must still produce a
    // procedure that the engine accepts.
    Run(CreateProcedureSQL(TDdlName::FromTyped("QX_EMPTY"), QString(), QString(), QString(), D));
    EXPECT_EQ(Exists(kProcedure, Cat("QX_PROC")), 1);
    EXPECT_EQ(Exists(kProcedure, Cat("QX_EMPTY")), 1);

    // The tree keeps a PostgreSQL routine's schema apart from its name.
    const TDdlName listed(D == sdPostgreSQL ? QStringLiteral("public") : QString(), Cat(QStringLiteral("QX_PROC")));
    const TMetaRows found = RunCatalogQuery(Conn.Database(), ProcedureParamsSQL(listed, D));
    ASSERT_TRUE(found.Ok) << found.Error.toStdString();
    // This has to be fatal, because the loop below reads the first two rows by index.
    ASSERT_EQ(found.Count(), 2);
    QStringList args;
    const char *const values[] = {"5", "O'Brien"};
    // The arguments are passed by position, so the rows must come in the order of declaration, A
    // and then B. The type in the second column decides how a value is written, which lets the
    // text O'Brien arrive with its quote doubled.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(found.Rows[i][0].toString().trimmed().toUpper(), QString::fromLatin1(i ? "B" : "A"));
        args << ProcedureArgument(QString::fromLatin1(values[i]), found.Rows[i][1].toString().trimmed(), D);
    }
    Run(ExecProcedureSQL(listed, args.join(QLatin1Char(',')), D));
    // Reading the text back under the key 5 shows that both values reached the right columns and
    // that the quote was stored only once.
    EXPECT_EQ(Text(QStringLiteral("SELECT b FROM qx_log WHERE a = 5")), QStringLiteral("O'Brien"));
    Run(ExecProcedureSQL(TDdlName(listed.Schema, Cat(QStringLiteral("QX_EMPTY"))), QString(), D));

    for (const char *p : {"QX_PROC", "QX_EMPTY"}) {
        Run(DropProcedureSQL(TDdlName(Cat(QString::fromLatin1(p))), false, false, D));
        EXPECT_EQ(Exists(kProcedure, Cat(QString::fromLatin1(p))), 0) << p;
    }
}

TEST_P(DDLOnServer, ExecuteAndDependencyCommandsFindWhatTheCatalogueHolds)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    // The body stays empty in this test; what matters is that the parameters are found and that
    // the finished call is accepted.
    static const char *const params[] = {"A INTEGER, B VARCHAR(20)", "", "IN a INTEGER, IN b VARCHAR(20)", "", "a integer, b varchar"};
    Run(CreateProcedureSQL(TDdlName::FromTyped("QX_PROC"), QString::fromLatin1(params[D]), QString(), QString(), D));
    Run(CreateViewSQL(TDdlName::FromTyped("QX_V"), QStringLiteral("SELECT id FROM qx_parent"), false, D));

    TPalvenor tree;
    TRunningEditor editor;
    // A fatal failure inside the helper would only return from the helper. This wrapper ends the
    // test as well, before it works on a tree without a connection.
    ASSERT_NO_FATAL_FAILURE(AttachServer(tree, editor));
    QTreeWidgetItem *top = ConnectionNode(tree, QStringLiteral("srv"));
    // A routine node as the procedures folder makes it: the name bare, the schema in its record.
    TListedRoutine record;
    record.Schema = D == sdPostgreSQL ? QStringLiteral("public") : QString();
    const QString name = Cat(QStringLiteral("QX_PROC"));
    const QString listed = record.Label(name);
    // The node is added by hand, so the test does not depend on the folder's listing. The bare
    // name and the record go in apart from the label, because the command must rebuild the
    // routine's schema from them and not from the text on screen.
    tree.ContextNode = tree.AddChildNode(top, listed, 19, TExplorerNodeKind::nkProcedure, name, record.ToExtra());

    // The answer has to be set up before the menu entry runs, since a modal dialog holds that call
    // until it is closed.
    WhenModal([&](QDialog *d) {
        auto *a = d->findChild<QLineEdit *>(QStringLiteral("edtParam0"));
        auto *b = d->findChild<QLineEdit *>(QStringLiteral("edtParam1"));
        // If a field is missing the dialog is rejected after the failure is noted; otherwise it
        // would stay open and the test would never return.
        if (!a || !b) {
            ADD_FAILURE() << "both parameters found";
            d->reject();
            return;
        }
        a->setText(QStringLiteral("7"));
        b->setText(QStringLiteral("it's"));
        d->findChild<QPushButton *>(QStringLiteral("btnExecute"))->click();
    });
    tree.RunMenuEntry(QStringLiteral("pop.exec_proc"));
    ASSERT_FALSE(editor.Tabs.empty());
    EXPECT_EQ(editor.Tabs.back().Name, listed);
    // The expected text is made by the same builder, so the comparison is about what the command
    // passes to it: the schema from the record, the values in order, and each written by the type
    // the catalogue gave.
    EXPECT_EQ(editor.Tabs.back().Sql, ExecProcedureSQL(record.Routine(name),
                                                       // Firebird gives a parameter's domain as its type, so the number goes quoted.
                                                       (D == sdFirebird ? QStringLiteral("'7',") : QStringLiteral("7,"))
                                                           + SqlStringLiteralFor(QStringLiteral("it's")),
                                                       D));
    // The command must ask the editor to run the tab exactly once. That editor only counts, so the
    // statement is executed on the fixture's connection in the next line.
    EXPECT_EQ(editor.Runs, 1);
    EXPECT_TRUE(RunSqlScript(&Conn, editor.Tabs.back().Sql).Ok) << editor.Tabs.back().Sql.toStdString();

    const QString table = Cat(QStringLiteral("qx_parent"));
    tree.ContextNode = tree.AddChildNode(top, table, 6, TExplorerNodeKind::nkTable, table, Table("qx_parent").Schema);
    QStringList rows;
    // The rows are copied while the dialog is open, because its grid may not outlive it. Names are
    // in the first column, and accepting the dialog lets the menu call return.
    WhenModal([&](QDialog *d) {
        if (auto *grid = d->findChild<QTableWidget *>(QStringLiteral("grdDependencies")))
            for (int r = 0; r < grid->rowCount(); ++r)
                rows << grid->item(r, 0)->text();
        d->accept();
    });
    tree.RunMenuEntry(QStringLiteral("pop.show_deps"));
    EXPECT_TRUE(rows.contains(Cat(QStringLiteral("QX_V")))) << rows.join(',').toStdString();
    // The view reads qx_parent, and a plain DROP TABLE on PostgreSQL fails while a view depends on
    // the table, so it has to be gone before TearDown.
    Run(DropViewSQL(TDdlName(Table("qx_v").Schema, Cat(QStringLiteral("QX_V"))), false, D));
    Run(DropProcedureSQL(TDdlName(Cat(QStringLiteral("QX_PROC"))), false, false, D));
}

// The procedures folder also lists functions on PostgreSQL and MariaDB: the menu's
// execute and drop find each routine's kind, and on PostgreSQL its overload, in the listing.
TEST_P(DDLOnServer, FunctionsInTheProceduresFolderAreCalledAndDroppedAsFunctions)
{
    if (D == sdFirebird)
        GTEST_SKIP() << "the Firebird folder lists procedures only";
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    const bool pg = D == sdPostgreSQL;
    // Takes no parameters and leaves a row with 'p' in the log, which later shows that it was run
    // as a procedure.
    Run(CreateProcedureSQL(TDdlName::FromTyped("qx_kproc"), QString(), QString(), QStringLiteral("  INSERT INTO qx_log (a, b) VALUES (1, 'p');"), D));
    if (pg) {
        // Two overloads: a value of 5 comes back 6 from the first and "5!" from the second.
        Run(QStringLiteral("CREATE FUNCTION qx_fn(a integer) RETURNS integer LANGUAGE sql AS $$SELECT a + 1$$;"));
        Run(QStringLiteral("CREATE FUNCTION qx_fn(a text) RETURNS text LANGUAGE sql AS $$SELECT a || '!'$$;"));
    } else {
        // A procedure of the same name, listed after the function: its parameters stay out of the function's call.
        Run(QStringLiteral("CREATE FUNCTION qx_fn(a INT) RETURNS INT DETERMINISTIC RETURN a + 1;"));
        Run(QStringLiteral("CREATE PROCEDURE qx_fn(IN b VARCHAR(20), IN c INT) BEGIN END;"));
    }

    TPalvenor tree;
    TRunningEditor editor;
    ASSERT_NO_FATAL_FAILURE(AttachServer(tree, editor));
    QTreeWidgetItem *top = Expand(tree, ConnectionNode(tree, QStringLiteral("srv")));
    // Finds a routine by its exact label, makes it the context node and returns it. The folder is
    // looked up on each call and expanded if needed, because a drop reloads it and older node
    // pointers cannot be relied on. If the label is missing, the failure lists what is there and
    // the result is null, so callers must stop.
    auto routine = [&](const QString &text) -> QTreeWidgetItem * {
        QTreeWidgetItem *folder = Child(top, QStringLiteral("Stored Procedures"));
        if (folder && !folder->isExpanded())
            Expand(tree, folder);
        for (int i = 0; folder && i < folder->childCount(); ++i)
            if (folder->child(i)->text(0) == text)
                return tree.ContextNode = folder->child(i);
        ADD_FAILURE() << text.toStdString() << " not in " << ChildTexts(folder).join(" | ").toStdString();
        return nullptr;
    };
    const QString s = pg ? QStringLiteral("public.") : QString();

    // Sql is the exact text the command should write, and Result is what that text returns when it
    // is run.
    struct TCall { QString Node; const char *Value; QString Sql; QString Result; };
    const QString q = pg ? QStringLiteral("\"public\".\"qx_fn\"") : QStringLiteral("`qx_fn`");
    // The first call gives 6 on both engines. PostgreSQL labels the node with its argument list,
    // as two overloads share the name, and reads from the function as a table; MariaDB calls it in
    // a plain SELECT.
    std::vector<TCall> calls = {{s + (pg ? QStringLiteral("qx_fn(a integer)") : QStringLiteral("qx_fn")), "5",
                                 (pg ? QStringLiteral("SELECT * FROM ") : QStringLiteral("SELECT ")) + q + QStringLiteral("(5)"), QStringLiteral("6")}};
    // The same typed 5 is written as '5' here because the chosen overload takes text, and the
    // result is "5!". Taking the parameters of the other overload would give an unquoted 5.
    if (pg)
        calls.push_back({s + QStringLiteral("qx_fn(a text)"), "5", QStringLiteral("SELECT * FROM ") + q + QStringLiteral("('5')"), QStringLiteral("5!")});
    for (const TCall &c : calls) {
        if (!routine(c.Node))
            return;
        // Execute is clicked even when the field is missing, so the dialog closes and the failure
        // is reported instead of the test hanging.
        WhenModal([&](QDialog *d) {
            if (auto *e = d->findChild<QLineEdit *>(QStringLiteral("edtParam0")))
                e->setText(QString::fromLatin1(c.Value));
            else
                ADD_FAILURE() << "the function's parameter is found";
            d->findChild<QPushButton *>(QStringLiteral("btnExecute"))->click();
        });
        tree.RunMenuEntry(QStringLiteral("pop.exec_proc"));
        ASSERT_FALSE(editor.Tabs.empty());
        EXPECT_EQ(editor.Tabs.back().Sql, c.Sql);
        EXPECT_EQ(Text(editor.Tabs.back().Sql), c.Result) << c.Node.toStdString();
    }
    ASSERT_TRUE(routine(s + QStringLiteral("qx_kproc")));
    WhenModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnExecute"))->click(); });
    tree.RunMenuEntry(QStringLiteral("pop.exec_proc"));
    // The procedure has to be started with CALL, while the functions above went through SELECT.
    // This is where a mixed-up kind would show.
    EXPECT_TRUE(editor.Tabs.back().Sql.startsWith(QStringLiteral("CALL "))) << editor.Tabs.back().Sql.toStdString();
    Run(editor.Tabs.back().Sql);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM qx_log WHERE b = 'p'")).toInt(), 1);

    // Each drop runs at once and reloads the folder; the question names the overload.
    QStringList asked;
    // Answers each question with Yes and keeps its text. The hook refers to a local list, so it
    // has to be removed before this test ends.
    SetDialogHook([&](const TDialogRequest &r) {
        asked << r.Text;
        TDialogAnswer a;
        a.Button = QMessageBox::Yes;
        return a;
    });
    tree.AutoExecuteDDL = true;
    // The two queries tell apart what shares a name: PostgreSQL's overloads by their argument
    // list, MariaDB's routines by their type.
    const QString overload = QStringLiteral("SELECT COUNT(*) FROM pg_proc WHERE proname = 'qx_fn' AND pg_get_function_identity_arguments(oid) = '%1'");
    const QString kind = QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()"
                                        " AND ROUTINE_NAME = 'qx_fn' AND ROUTINE_TYPE = '%1'");
    // The order is part of the test. The first drop must remove only the chosen routine and leave
    // its namesake: the text overload on PostgreSQL, the procedure on MariaDB. With one overload
    // left, PostgreSQL's node carries no argument list, so the second entry looks for the plain
    // name on both engines.
    const std::vector<std::pair<QString, std::function<void()>>> drops = {
        {calls[0].Node,
         [&] {
             EXPECT_EQ(Scalar((pg ? overload : kind).arg(pg ? "a integer" : "FUNCTION")).toInt(), 0);
             EXPECT_EQ(Scalar((pg ? overload : kind).arg(pg ? "a text" : "PROCEDURE")).toInt(), 1);
         }},
        {s + QStringLiteral("qx_fn"), [&] { EXPECT_EQ(Exists(kProcedure, QStringLiteral("qx_fn")), 0); }},
        {s + QStringLiteral("qx_kproc"), [&] { EXPECT_EQ(Exists(kProcedure, QStringLiteral("qx_kproc")), 0); }}};
    for (const auto &[node, check] : drops) {
        // Leaves the loop and not the test, so the dialog hook is still removed below.
        if (!routine(node))
            break;
        asked.clear();
        tree.RunMenuEntry(QStringLiteral("pop.drop_proc"));
        ASSERT_FALSE(asked.isEmpty());
        // One drop asks one question. The list is cleared before each run, so questions from
        // earlier drops do not count.
        EXPECT_EQ(asked.size(), 1) << asked.join(" | ").toStdString();
        if (node == calls[0].Node)
            EXPECT_EQ(asked[0], QStringLiteral("Drop ") + node + QLatin1Char('?'));
        check();
    }
    SetDialogHook({});
}

// Names a real schema can hold, in a schema of their own where the engine has schemas:
// every statement of the index, trigger, sequence and procedure commands runs with them,
// and its effect is checked in the rows and the catalogue.
TEST_P(DDLOnServer, ObjectStatementsRunForAwkwardNames)
{
    // A schema on PostgreSQL and a database on MariaDB, with a blank, a single quote and an
    // accented letter in the name. Firebird has neither, so the text is empty there and names go
    // without a qualifier.
    const QString space = D == sdPostgreSQL ? QStringLiteral("qx S'ch \u00E9") : D == sdMySQL ? QStringLiteral("qx D'b \u00E9") : QString();
    // Runs before and after the test, with errors ignored, so a stopped run does not block the
    // next. Dropping the schema or database removes the quoted sets; the typed set lives in the
    // home schema and is dropped name by name. On PostgreSQL the table goes before the trigger
    // function, which cannot be dropped while a trigger uses it.
    auto cleanUp = [&] {
        QSqlQuery q(Conn.Database());
        if (D == sdPostgreSQL) {
            q.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + QuoteSqlIdent(space, D) + QStringLiteral(" CASCADE"));
            for (const char *drop : {"DROP TABLE IF EXISTS qx_tt CASCADE", "DROP FUNCTION IF EXISTS qx_tg_fn()", "DROP SEQUENCE IF EXISTS qx_sq",
                                     "DROP PROCEDURE IF EXISTS qx_pr"})
                q.exec(QString::fromLatin1(drop));
        } else if (D == sdMySQL) {
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + QuoteSqlIdent(space, D));
            for (const char *drop : {"DROP TABLE IF EXISTS Qx_Tt", "DROP SEQUENCE IF EXISTS Qx_Sq", "DROP PROCEDURE IF EXISTS Qx_Pr"})
                q.exec(QString::fromLatin1(drop));
        }
    };
    cleanUp();
    if (D == sdPostgreSQL)
        Run(QStringLiteral("CREATE SCHEMA ") + QuoteSqlIdent(space, D) + QLatin1Char(';'));
    else if (D == sdMySQL)
        Run(QStringLiteral("CREATE DATABASE ") + QuoteSqlIdent(space, D) + QLatin1Char(';'));
    // The typed names carry no schema, so they land where the connection works by default. MariaDB
    // is asked for its current database, because that depends on the settings.
    const QString home = D == sdPostgreSQL ? QStringLiteral("public") : D == sdMySQL ? Text(QStringLiteral("SELECT DATABASE()")) : QString();

    // Typed decides how the names are read: as the user's own SQL in the home schema, or exactly
    // as given in the separate one.
    struct TNames { const char *Table, *Index, *Trigger, *Sequence, *Procedure, *Key; bool Typed; };
    // The sets cover embedded quotes of both kinds, reserved words, letters outside ASCII, and
    // plain mixed case. The last one depends on folding: PostgreSQL holds qx_tt and Firebird
    // QX_TT, while MariaDB is asked for the name as written.
    const TNames sets[] = {
        {"Qx \"T\" 1", "Qx \"I\" 1", "Qx 'G' 1", "Qx \"S\" 1", "Qx 'P' 1", "Qx 'K' 1", false},
        {"order", "select", "trigger", "group", "procedure", "references", false},
        {"Zeilen \u00C4", "Idx \u00F6", "Ausl\u00F6ser", "Folge \u00DF", "Prozedur \u00FC", "Schl\u00FCssel", false},
        // Typed names are read as the user's own SQL: folded where the engine folds them.
        {"Qx_Tt", "Qx_It", "Qx_Tg", "Qx_Sq", "Qx_Pr", "Qx_Fk", true},
    };
    // Indexes the arrays inside count, so the order here and there must stay the same.
    enum TObject { oIndex, oTrigger, oSequence, oProcedure, oKey };
    // Differs from Exists in two ways: it looks in one schema only, and it writes both values as
    // escaped literals, because these names hold quotes. Both are filled in by a single arg call,
    // so a percent sign in the first value could not be taken for the second hole.
    auto count = [&](TObject kind, const QString &schema, const QString &name) {
        static const char *const pg[] = {
            "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = %1 AND indexname = %2",
            "SELECT COUNT(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = %1 AND t.tgname = %2",
            "SELECT COUNT(*) FROM pg_sequences WHERE schemaname = %1 AND sequencename = %2",
            "SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = %1 AND p.proname = %2",
            "SELECT COUNT(*) FROM pg_constraint k JOIN pg_namespace n ON n.oid = k.connamespace WHERE n.nspname = %1 AND k.conname = %2"};
        static const char *const my[] = {
            "SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = %1 AND INDEX_NAME = %2",
            "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = %1 AND TRIGGER_NAME = %2",
            "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1 AND TABLE_TYPE = 'SEQUENCE' AND TABLE_NAME = %2",
            "SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1 AND ROUTINE_NAME = %2",
            "SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = %1 AND CONSTRAINT_NAME = %2"};
        // The schema is always empty on Firebird, so the comparison with '' is true. It is there
        // so that the queries of all engines take the same two values.
        static const char *const fb[] = {"SELECT COUNT(*) FROM RDB$INDICES WHERE %1 = '' AND TRIM(RDB$INDEX_NAME) = %2",
                                         "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE %1 = '' AND TRIM(RDB$TRIGGER_NAME) = %2",
                                         "SELECT COUNT(*) FROM RDB$GENERATORS WHERE %1 = '' AND TRIM(RDB$GENERATOR_NAME) = %2",
                                         "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE %1 = '' AND TRIM(RDB$PROCEDURE_NAME) = %2",
                                         "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE %1 = '' AND TRIM(RDB$CONSTRAINT_NAME) = %2"};
        const char *const *t = D == sdPostgreSQL ? pg : D == sdMySQL ? my : fb;
        return Scalar(QString::fromLatin1(t[kind]).arg(SqlStringLiteral(schema, D), SqlStringLiteral(name, D))).toInt();
    };
    // PostgreSQL's bodies hold a $$ of their own, which the quote around them must not end on.
    static const char *const setB[] = {"NEW.B = 'set';", "", "SET NEW.b = 'set';", "", "NEW.b := left('set$$', 3);"};
    static const char *const param[] = {"A INTEGER", "", "IN a INTEGER", "", "a integer"};
    // The hole takes the table's quoted name. On PostgreSQL left('proc$$', 4) still gives proc, so
    // the same result can be expected on each engine.
    static const char *const insert[] = {"  INSERT INTO %1 (ID, B) VALUES (:A, 'proc');", "", "  INSERT INTO %1 (id, b) VALUES (a, 'proc');", "",
                                         "  INSERT INTO %1 (id, b) VALUES (a, left('proc$$', 4));"};

    for (const TNames &set : sets) {
        SCOPED_TRACE(set.Table);
        const QString schema = set.Typed ? home : space;
        // A typed name goes without a schema and may be folded, while the others are quoted as
        // they stand and qualified. Both are decoded as UTF-8 because of the accented letters.
        auto name = [&](const char *n) {
            return set.Typed ? TDdlName::FromTyped(QString::fromUtf8(n)) : TDdlName(schema, QString::fromUtf8(n));
        };
        // What the catalogue holds for each name.
        auto held = [&](const char *n) { return set.Typed ? Cat(QString::fromUtf8(n)) : QString::fromUtf8(n); };
        const TDdlName table = name(set.Table), index = name(set.Index), trigger = name(set.Trigger), sequence = name(set.Sequence),
                       procedure = name(set.Procedure);
        // The statements written by hand in this test use the builder's own quoting, so they reach
        // the same table as the built ones.
        const QString t = table.Sql(D);
        // MariaDB needs the automatic counter because the reset further down works on it.
        Run(QStringLiteral("CREATE TABLE ") + t + QStringLiteral(" (id INTEGER NOT NULL ") + (D == sdMySQL ? QStringLiteral("AUTO_INCREMENT ") : QString())
            + QStringLiteral("PRIMARY KEY, b VARCHAR(20));"));

        Run(CreateIndexSQL(index, table, QStringLiteral("b"), false, false, D));
        EXPECT_EQ(count(oIndex, schema, held(set.Index)), 1);
        // This is run on all three engines. The count after it shows that the index is still there
        // and was not doubled.
        Run(RebuildIndexSQL(index, table, D));
        EXPECT_EQ(count(oIndex, schema, held(set.Index)), 1);

        Run(CreateTriggerSQL(trigger, table, QStringLiteral("BEFORE"), QStringLiteral("INSERT"), QString::fromLatin1(setB[D]), D));
        EXPECT_EQ(count(oTrigger, schema, held(set.Trigger)), 1);
        // Returns what the table holds after the insert, so the caller sees 'set' if the trigger
        // fired and 'typed' if it did not.
        auto insertRow = [&](int id) {
            Run(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (id, b) VALUES (%1, 'typed');").arg(id));
            return Text(QStringLiteral("SELECT b FROM ") + t + QStringLiteral(" WHERE id = %1").arg(id));
        };
        EXPECT_EQ(insertRow(1), QStringLiteral("set"));
        Run(ToggleTriggerSQL(trigger, table, false, D));
        // MariaDB cannot switch a trigger off: the statement is a note and the trigger still fires.
        EXPECT_EQ(insertRow(2), D == sdMySQL ? QStringLiteral("set") : QStringLiteral("typed"));
        Run(ToggleTriggerSQL(trigger, table, true, D));
        EXPECT_EQ(insertRow(3), QStringLiteral("set"));
        // The trigger has to be gone before the procedure test, since it would turn the
        // procedure's 'proc' into 'set' on insert.
        Run(DropTriggerSQL(trigger, table, D));
        EXPECT_EQ(count(oTrigger, schema, held(set.Trigger)), 0);

        Run(CreateSequenceSQL(sequence, D, 10, 5));
        EXPECT_EQ(count(oSequence, schema, held(set.Sequence)), 1);
        const QString s = sequence.Sql(D);
        // PostgreSQL's nextval takes the name as text, so the quoted identifier is put into a
        // string literal: its double quotes stay and the single quote in the schema is doubled.
        // The other two take the identifier itself.
        const QString next = D == sdPostgreSQL ? QStringLiteral("SELECT nextval(") + SqlStringLiteral(s, D) + QLatin1Char(')')
            : D == sdMySQL                     ? QStringLiteral("SELECT NEXTVAL(") + s + QLatin1Char(')')
                                               : QStringLiteral("SELECT NEXT VALUE FOR ") + s + QStringLiteral(" FROM RDB$DATABASE");
        EXPECT_EQ(Scalar(next).toLongLong(), D == sdFirebird ? 15 : 10);
        if (D == sdMySQL) {
            // The counter reset is the table's own.
            Run(ResetSequenceSQL(table, D, 100));
            // Rows 1 to 3 exist by now, so without the reset the counter would give 4. A largest
            // id of 100 shows that the reset took effect.
            Run(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (b) VALUES ('next');"));
            EXPECT_EQ(Scalar(QStringLiteral("SELECT MAX(id) FROM ") + t).toInt(), 100);
        } else {
            Run(ResetSequenceSQL(sequence, D, 100));
            EXPECT_GE(Scalar(next).toLongLong(), 100);
        }
        Run(DropSequenceSQL(sequence, D));
        EXPECT_EQ(count(oSequence, schema, held(set.Sequence)), 0);

        Run(CreateProcedureSQL(procedure, QString::fromLatin1(param[D]), QString(), QString::fromLatin1(insert[D]).arg(t), D));
        EXPECT_EQ(count(oProcedure, schema, held(set.Procedure)), 1);
        // The id 50 is not used by any earlier row, so the insert cannot collide and the row read
        // next must be the procedure's.
        Run(ExecProcedureSQL(procedure, QStringLiteral("50"), D));
        EXPECT_EQ(Text(QStringLiteral("SELECT b FROM ") + t + QStringLiteral(" WHERE id = 50")), QStringLiteral("proc"));
        Run(DropProcedureSQL(procedure, false, false, D));
        EXPECT_EQ(count(oProcedure, schema, held(set.Procedure)), 0);

        // A constraint takes no schema of its own: it is named within its table's.
        const TDdlName key = set.Typed ? TDdlName::FromTyped(QString::fromUtf8(set.Key)) : TDdlName(QString::fromUtf8(set.Key));
        // The key points from the table's id to the same id, so each row already there refers to
        // itself and the engine accepts the constraint without extra data. Empty actions leave the
        // clauses to the engine's defaults.
        Run(AddForeignKeySQL(table, key, QStringLiteral("id"), table, QStringLiteral("id"), QString(), QString(), D));
        EXPECT_EQ(count(oKey, schema, held(set.Key)), 1);
        Run(DropForeignKeySQL(table, key, D));
        EXPECT_EQ(count(oKey, schema, held(set.Key)), 0);

        // The table goes last, after its index, key and the routines that name it have been
        // tested. The index is never dropped on its own and leaves with it.
        Run(DropTableSQL(table, false, D));
    }
    cleanUp();
}

// Each test runs once per entry, and the last argument names the runs. The sdMySQL dialect is
// reported as MariaDB, and whatever is neither of the first two is called Firebird, so a fourth
// engine needs its own name. The body and parameter arrays have five places, so a dialect numbered
// above 4 would need them extended first.
INSTANTIATE_TEST_SUITE_P(Engines, DDLOnServer,
                         ::testing::Values(TEngine{sdPostgreSQL, "PG"}, TEngine{sdMySQL, "MySQL"}, TEngine{sdFirebird, "FB"}),
                         [](const ::testing::TestParamInfo<TEngine> &i) { return std::string(i.param.D == sdPostgreSQL ? "PostgreSQL" : i.param.D == sdMySQL ? "MariaDB" : "Firebird"); });

} // namespace
