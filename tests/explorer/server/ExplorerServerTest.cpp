// The explorer against PostgreSQL, MariaDB and Firebird: a fixture schema per
// engine made by the script runner, opened through the wizard's code path,
// every folder expanded, and a table sent to the builder with its keys.
#include "../ExplorerFixtures.h"
#include "PgTableLock.h"
#include "StallMeter.h"
#include "TestSupport.h"
#include "WaitPress.h"

#include "explorer/connections/NewConnectionWizard.h"
#include "explorer/objects/ScriptRunner.h"
#include "i18n/LanguageManager.h"
#include "platform/OffThread.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Holds the tree under test with a recording editor and builder in place of the real ones, so a
// test can read back what the tree hands out. Connect drives the wizard to open a slot in Tree,
// RunScript fills the database over that slot's connection, and Folder then expands the nodes
// whose labels are compared. The connection has to come first, since both the script and the tree
// node depend on it.
struct ServerFixture : ::testing::Test {
    TPalvenor Tree;
    TRecordingEditor Editor;
    TRecordingBuilder Builder;
    // English is set before the tree is built because many expectations are literal labels such as
    // "Indexes (2)", while others go through Tr; both must agree. The folder and the two recorders
    // are also in place before RebuildTree runs.
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        const QString folder = ScratchDir() + QStringLiteral("/server_conns/");
        QDir().mkpath(folder);
        Tree.SetConnectionsFolder(folder);
        Tree.Editor = &Editor;
        Tree.QueryBuilder = &Builder;
        Tree.RebuildTree();
    }
    // Fills the network page and presses Connect & Add; the slot is the last one.
    TConnectionSlot *Connect(int driver, const TServerSettings &s, const QString &alias)
    {
        // The dialog is never executed: the fields are filled and ConnectClick is called directly,
        // so the outcome is read from result() and LabelStatus with no modal loop to leave.
        TNewConnectionWizard w(&Tree);
        // The driver number picks the engine on the page; the tests here pass 4 for PostgreSQL, 2
        // for MariaDB and 0 for Firebird, and then compare the slot's Dialect.
        w.SelectPage(0, driver);
        w.EditAlias->setText(alias);
        w.EditHost->setText(s.Host);
        // A port of zero or less means none was given and leaves the box empty, so the text "0" is
        // never typed in.
        w.EditPort->setText(s.Port > 0 ? QString::number(s.Port) : QString());
        w.EditDatabase->setText(s.Database);
        w.EditUser->setText(s.User);
        w.EditPassword->setText(s.Password);
        w.ConnectClick();
        // These checks are EXPECT because the function returns a value, and a fatal ASSERT
        // compiles only in a function returning void. Callers therefore test the returned pointer
        // themselves.
        EXPECT_EQ(w.result(), QDialog::Accepted) << w.LabelStatus->text().toStdString();
        EXPECT_TRUE(QFile::exists(w.ResultPath));
        // The pointer aims into Tree.Slots, so it is for use while the slots stay as they are. It
        // is null only when the tree has no slot at all, which tells failure apart here because
        // each test calls Connect once.
        return Tree.Slots.empty() ? nullptr : &Tree.Slots.back();
    }
    // A Firebird database of the test's own in the scratch folder, connected
    // through the wizard: other tests' objects never show up in it.
    TConnectionSlot *ConnectOwnFirebird(const TServerSettings &s, const QString &fileName, const QString &alias)
    {
        const QString fdb = ScratchDir() + QLatin1Char('/') + fileName;
        QString isqlError;
        EXPECT_TRUE(CreateFirebirdDatabase(fdb, &isqlError)) << isqlError.toStdString();
        // Works on a copy: user, password and port stay as configured, while the host is emptied
        // and the database becomes the path of the new file.
        TServerSettings own = s;
        own.Host.clear();
        own.Database = fdb;
        return Connect(0, own, alias);
    }
    // A failed script ends this helper but not the calling test, since a fatal assertion returns
    // from the function it stands in. The test is marked failed with the runner's message and goes
    // on.
    void RunScript(TDBConnection *conn, const QString &script)
    {
        const TScriptResult r = RunSqlScript(conn, script);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    }
    // Finds the child by the start of its label, because a folder's label changes once it is read:
    // "Fields" becomes "Fields (3)". The same call thus works on a folder before and after its
    // first expansion.
    QTreeWidgetItem *Folder(QTreeWidgetItem *parent, const QString &prefix) { return Expand(Tree, Child(parent, prefix)); }
};

// Takes the list by value, so the caller's list keeps its order. It serves comparisons where the
// order of the rows is not part of what is tested.
QStringList Sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

TEST_F(ServerFixture, PostgreSQLTwoSchemas)
{
    auto s = PostgresSettings();
    // The requirement stands before the first *s, since the settings are dereferenced from the
    // next line on.
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TConnectionSlot *slot = Connect(4, *s, QStringLiteral("PgTest"));
    ASSERT_NE(slot, nullptr);
    TDBConnection *conn = slot->Connection;
    EXPECT_EQ(slot->Dialect, sdPostgreSQL);
    // The leading drops clear what an interrupted run may have left. Both schemas hold a customers
    // table and a seq_orders sequence, so a lookup by bare name would mix them up. "Orders" is
    // quoted to keep its capital, which PostgreSQL would otherwise fold to lower case. The
    // semicolons inside the $$ bodies must not end a statement when the runner splits the script.
    RunScript(conn, QStringLiteral(
        "DROP SCHEMA IF EXISTS qv_a CASCADE; DROP SCHEMA IF EXISTS qv_b CASCADE;\n"
        "CREATE SCHEMA qv_a; CREATE SCHEMA qv_b;\n"
        "CREATE TABLE qv_a.customers (id integer PRIMARY KEY, name varchar(50) NOT NULL);\n"
        "CREATE TABLE qv_a.\"Orders\" (id integer PRIMARY KEY, customer_id integer REFERENCES qv_a.customers(id),\n"
        "  total numeric(12,2) CHECK (total >= 0));\n"
        "CREATE INDEX ix_orders_cust ON qv_a.\"Orders\" (customer_id, total);\n"
        "CREATE TABLE qv_b.customers (code text, other_col integer);\n"
        "CREATE FUNCTION qv_a.trg_fn() RETURNS trigger AS $$ BEGIN NEW.total := coalesce(NEW.total, 0); RETURN NEW; END; $$ LANGUAGE plpgsql;\n"
        "CREATE TRIGGER trg_orders_bi BEFORE INSERT ON qv_a.\"Orders\" FOR EACH ROW EXECUTE FUNCTION qv_a.trg_fn();\n"
        "CREATE VIEW qv_a.v_orders AS SELECT * FROM qv_a.\"Orders\";\n"
        "CREATE SEQUENCE qv_a.seq_orders INCREMENT BY 5;\n"
        "CREATE PROCEDURE qv_a.p_touch() LANGUAGE sql AS $$ SELECT 1 $$;\n"
        "ALTER TABLE qv_b.customers ADD CONSTRAINT ck_code CHECK (length(code) > 0);\n"
        "CREATE SEQUENCE qv_b.seq_orders;\n"
        "CREATE VIEW qv_b.v_codes AS SELECT code FROM qv_b.customers;\n"
        "CREATE FUNCTION qv_b.f_twice(x integer) RETURNS integer LANGUAGE sql AS $$ SELECT 2 * x $$;\n"));

    QTreeWidgetItem *node = Expand(Tree, ConnectionNode(Tree, QStringLiteral("PgTest")));
    // The folders are compared before any of them is expanded, so their labels carry no count yet.
    EXPECT_EQ(ChildTexts(node), (QStringList{QStringLiteral("Connection Info"), QStringLiteral("Tables"), Tr(QStringLiteral("tree.views")),
                                             QStringLiteral("Sequences"), Tr(QStringLiteral("tree.procs"))}));
    const QStringList info = ChildTexts(Folder(node, QStringLiteral("Connection Info")));
    // The connection was made with a password, and the info folder must show the mask in its
    // place.
    EXPECT_TRUE(info.contains(QStringLiteral("Password = ***")));
    QTreeWidgetItem *tables = Folder(node, QStringLiteral("Tables"));
    const QStringList names = ChildTexts(tables);
    // The tables are looked up one by one instead of comparing the whole list, because the
    // configured database may hold tables of its own.
    for (const char *t : {"qv_a.Orders", "qv_a.customers", "qv_b.customers"})
        EXPECT_TRUE(names.contains(QLatin1String(t))) << t;

    QTreeWidgetItem *orders = Expand(Tree, Child(tables, QStringLiteral("qv_a.Orders")));
    EXPECT_EQ(ChildTexts(orders), (QStringList{QStringLiteral("Fields"), Tr(QStringLiteral("tree.indexes")), Tr(QStringLiteral("tree.triggers")),
                                               QStringLiteral("Constraints")}));
    QTreeWidgetItem *fields = Folder(orders, QStringLiteral("Fields"));
    // The columns come in the order of their definition. The NOT NULL on id follows from the
    // primary key, as the script does not write it, and numeric(12,2) is shown with a space after
    // the comma.
    EXPECT_EQ(ChildTexts(fields), (QStringList{QStringLiteral("id  -  integer NOT NULL"), QStringLiteral("customer_id  -  integer"),
                                               QStringLiteral("total  -  numeric(12, 2)")}));
    EXPECT_EQ(fields->text(0), QStringLiteral("Fields (3)"));
    QTreeWidgetItem *indexes = Folder(orders, Tr(QStringLiteral("tree.indexes")));
    // Orders_pkey is the name PostgreSQL gives an unnamed primary key. The list ends at two
    // because PostgreSQL makes no index for a foreign key on the referencing side.
    EXPECT_EQ(ChildTexts(indexes),
              (QStringList{QStringLiteral("Orders_pkey  [PRIMARY KEY]  (id)"), QStringLiteral("ix_orders_cust  (customer_id, total)")}));
    EXPECT_EQ(indexes->text(0), QStringLiteral("Indexes (2)"));
    QTreeWidgetItem *triggers = Folder(orders, Tr(QStringLiteral("tree.triggers")));
    // The exact list matters: PostgreSQL enforces the foreign key on this table with internal
    // triggers, and those must not appear beside the one the script created.
    EXPECT_EQ(ChildTexts(triggers), QStringList{QStringLiteral("trg_orders_bi  [BEFORE INSERT]")});
    EXPECT_EQ(triggers->text(0), QStringLiteral("Triggers (1)"));
    // Only foreign keys: the primary key and the check stay out of the folder.
    QTreeWidgetItem *constraints = Folder(orders, QStringLiteral("Constraints"));
    EXPECT_EQ(ChildTexts(constraints), QStringList{QStringLiteral("Orders_customer_id_fkey (customer_id) -> customers (id)")});
    EXPECT_EQ(constraints->text(0), QStringLiteral("Constraints (1)"));

    // Same-named tables of two schemas keep their own columns.
    QTreeWidgetItem *bCustomers = Expand(Tree, Child(tables, QStringLiteral("qv_b.customers")));
    EXPECT_EQ(ChildTexts(Folder(bCustomers, QStringLiteral("Fields"))),
              (QStringList{QStringLiteral("code  -  text"), QStringLiteral("other_col  -  integer")}));
    // This table has neither a key nor an index, so the folder must come back empty, not filled
    // from qv_a.customers, which has a primary key.
    EXPECT_EQ(ChildTexts(Folder(bCustomers, Tr(QStringLiteral("tree.indexes")))), QStringList{});
    EXPECT_EQ(ChildTexts(Folder(bCustomers, Tr(QStringLiteral("tree.triggers")))), QStringList{})
        << "the trigger of qv_a never shows under qv_b";
    // The table does have a constraint, the check ck_code, so the zero shows that checks are left
    // out of the count as well as the rows. A folder read without finding anything still gets its
    // count.
    EXPECT_EQ(Folder(bCustomers, QStringLiteral("Constraints"))->text(0), QStringLiteral("Constraints (0)"));

    // Keeps the names of the two test schemas and their order, so the exact comparisons below hold
    // even when the database has views, sequences or routines elsewhere.
    const auto inSchemas = [](const QStringList &all) {
        QStringList out;
        for (const QString &t : all)
            if (t.startsWith(QLatin1String("qv_a.")) || t.startsWith(QLatin1String("qv_b.")))
                out << t;
        return out;
    };
    QTreeWidgetItem *views = Folder(node, Tr(QStringLiteral("tree.views")));
    EXPECT_EQ(inSchemas(ChildTexts(views)), (QStringList{QStringLiteral("qv_a.v_orders"), QStringLiteral("qv_b.v_codes")}));
    EXPECT_TRUE(views->text(0).startsWith(QStringLiteral("Views (")));
    // Same-named sequences of two schemas each carry their schema.
    QTreeWidgetItem *seqs = Folder(node, QStringLiteral("Sequences"));
    // The number is the sequence's increment: 5 as the script sets it, and 1 for the other, which
    // was created without one.
    EXPECT_EQ(inSchemas(ChildTexts(seqs)), (QStringList{QStringLiteral("qv_a.seq_orders  (inc: 5)"), QStringLiteral("qv_b.seq_orders  (inc: 1)")}));
    // The count in the label covers the whole folder, including rows that inSchemas drops, so it
    // is compared with childCount() and not with a fixed number.
    EXPECT_EQ(seqs->text(0), QStringLiteral("Sequences (") + QString::number(seqs->childCount()) + QLatin1Char(')'));
    QTreeWidgetItem *procs = Folder(node, Tr(QStringLiteral("tree.procs")));
    // Procedures and functions share one folder: p_touch is a procedure, trg_fn a trigger function
    // and f_twice a plain function.
    EXPECT_EQ(inSchemas(ChildTexts(procs)),
              (QStringList{QStringLiteral("qv_a.p_touch"), QStringLiteral("qv_a.trg_fn"), QStringLiteral("qv_b.f_twice")}));
    EXPECT_EQ(procs->text(0), QStringLiteral("Stored Procedures (") + QString::number(procs->childCount()) + QLatin1Char(')'));

    // A double click on a table sends it to the builder, where the recorder keeps it in Added. The
    // sizes are asserted before the elements are read, as indexing an empty list would be
    // undefined.
    Tree.DoubleClickNode(Child(tables, QStringLiteral("qv_a.Orders")));
    ASSERT_EQ(Builder.Added.size(), 1u);
    EXPECT_EQ(Builder.Added[0].Schema, QStringLiteral("qv_a"));
    EXPECT_EQ(Builder.Added[0].PrimaryKey, QStringList{QStringLiteral("id")});
    ASSERT_EQ(Builder.Added[0].ForeignKeys.size(), 1u);
    // The constraint's label names just "customers", so the schema of the referenced table is
    // checked here. Without it the key could be joined to qv_b.customers.
    EXPECT_EQ(Builder.Added[0].ForeignKeys[0].RefSchema, QStringLiteral("qv_a"));
    EXPECT_EQ(Builder.Added[0].ForeignKeys[0].RefTable, QStringLiteral("customers"));

    // Dropping the schemas leaves the nodes already in the tree, so qv_a.customers can still be
    // found and expanded below.
    RunScript(conn, QStringLiteral("DROP SCHEMA qv_a CASCADE; DROP SCHEMA qv_b CASCADE"));
    // A read that cannot run (the link of its own it reads on is refused, here for a database
    // gone) is an error row with the server's reason, not an empty folder.
    const QString database = conn->Param(QStringLiteral("Database"));
    conn->SetParam(QStringLiteral("Database"), QStringLiteral("qv_no_such_database"));
    // This node has not been expanded before, so its Fields folder holds nothing from an earlier
    // read and has to go to the server now.
    QTreeWidgetItem *customers = Expand(Tree, Child(tables, QStringLiteral("qv_a.customers")));
    QTreeWidgetItem *lost = Folder(customers, QStringLiteral("Fields"));
    // The real database name goes back before the assertions, because a failing ASSERT would leave
    // the test at once with the wrong name still set.
    conn->SetParam(QStringLiteral("Database"), database);
    ASSERT_EQ(lost->childCount(), 1);
    EXPECT_TRUE(lost->child(0)->text(0).startsWith(Tr(QStringLiteral("msg.error_prefix")))) << lost->child(0)->text(0).toStdString();
    EXPECT_TRUE(lost->child(0)->text(0).contains(QStringLiteral("qv_no_such_database"))) << lost->child(0)->text(0).toStdString();
    // A failed read leaves the label without a count; "Fields (0)" would claim that the table has
    // no columns.
    EXPECT_EQ(lost->text(0), QStringLiteral("Fields"));
}

// A COPY's rows stay in the script the runner splits as it goes, and reach the table as psql reads them.
TEST_F(ServerFixture, PostgreSQLScriptCopyRowsRunFromTheScript)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TConnectionSlot *slot = Connect(4, *s, QStringLiteral("PgCopy"));
    ASSERT_NE(slot, nullptr);
    // The rows try what could go wrong between splitting and loading: the first has a semicolon
    // that must not end the statement, the second has \N for null, and the third has a backslash
    // and a t that COPY turns into a tab. The line with \. ends the data, and ordinary statements
    // follow it.
    const TScriptResult r = RunSqlScript(slot->Connection, QStringLiteral(
        "DROP TABLE IF EXISTS qv_run_copy;\nCREATE TABLE qv_run_copy (id integer, t text);\n"
        "COPY qv_run_copy (id, t) FROM stdin;\n1\tcaf\u00e9; \u6771\n2\t\\N\n3\ttab\\there\n\\.\n"
        "INSERT INTO qv_run_copy VALUES (4, 'after');\nINSERT INTO qv_nosuch VALUES (1);\nINSERT INTO qv_run_copy VALUES (5, 'never');\n"));
    EXPECT_FALSE(r.Ok);
    // Counting from zero, the statements are DROP 0, CREATE 1, COPY 2, INSERT 3, the insert into
    // qv_nosuch 4 and the last insert 5. Four succeed, index 4 fails, and the total of six
    // includes the one never run.
    EXPECT_EQ(r.Executed, 4);
    EXPECT_EQ(r.FailedIndex, 4);
    EXPECT_EQ(r.FailedLine, 9);
    EXPECT_EQ(r.Total, 6);
    QSqlQuery q(slot->Connection->Database());
    // The table is folded into one string for a single comparison. Coalesce is needed because
    // joining text with null gives null, which string_agg skips, so row 2 would vanish from the
    // result.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT string_agg(id || '=' || coalesce(t, 'NULL'), '|' ORDER BY id) FROM qv_run_copy")) && q.next());
    // Row 4 shows that work done before the failure is kept, and the missing row 5 that nothing
    // runs after it.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("1=caf\u00e9; \u6771|2=NULL|3=tab\there|4=after"));
    EXPECT_TRUE(q.exec(QStringLiteral("DROP TABLE qv_run_copy")));
}

TEST_F(ServerFixture, MariaDBCurrentDatabaseOnly)
{
    auto s = MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    TConnectionSlot *slot = Connect(2, *s, QStringLiteral("MyTest"));
    ASSERT_NE(slot, nullptr);
    TDBConnection *conn = slot->Connection;
    EXPECT_EQ(slot->Dialect, sdMySQL);
    // The table in qv_other shares the name customers but has another column, to catch a catalog
    // query not limited to the current database. The drops take orders before customers because
    // its foreign key refers to it. The trigger and procedure bodies hold semicolons without a
    // DELIMITER line, so the runner must keep each BEGIN to END block whole.
    RunScript(conn, QStringLiteral(
        "DROP DATABASE IF EXISTS qv_other; CREATE DATABASE qv_other;\n"
        "CREATE TABLE qv_other.customers (code VARCHAR(9));\n"
        "DROP VIEW IF EXISTS v_orders; DROP TABLE IF EXISTS orders; DROP TABLE IF EXISTS customers;\n"
        "DROP PROCEDURE IF EXISTS p_count;\n"
        "CREATE TABLE customers (id INT PRIMARY KEY, name VARCHAR(50) NOT NULL) ENGINE=InnoDB;\n"
        "CREATE TABLE orders (id INT PRIMARY KEY, customer_id INT, total DECIMAL(12,2),\n"
        "  CONSTRAINT fk_orders_cust FOREIGN KEY (customer_id) REFERENCES customers(id), CHECK (total >= 0)) ENGINE=InnoDB;\n"
        "CREATE UNIQUE INDEX ux_orders ON orders (customer_id, total);\n"
        "CREATE TRIGGER trg_orders_bi BEFORE INSERT ON orders FOR EACH ROW BEGIN IF NEW.total IS NULL THEN SET NEW.total = 0; END IF; END;\n"
        "CREATE VIEW v_orders AS SELECT * FROM orders;\n"
        "CREATE PROCEDURE p_count() BEGIN SELECT COUNT(*) FROM orders; END;\n"));
    QTreeWidgetItem *node = Expand(Tree, ConnectionNode(Tree, QStringLiteral("MyTest")));
    // Unlike the PostgreSQL connection, this one has no Sequences folder.
    EXPECT_EQ(ChildTexts(node), (QStringList{QStringLiteral("Connection Info"), QStringLiteral("Tables"), Tr(QStringLiteral("tree.views")),
                                             Tr(QStringLiteral("tree.procs"))}));
    QTreeWidgetItem *tables = Folder(node, QStringLiteral("Tables"));
    // The whole list and the count of two are compared, so the configured database must hold no
    // other tables. The names are sorted first, leaving their order open.
    EXPECT_EQ(Sorted(ChildTexts(tables)), (QStringList{QStringLiteral("customers"), QStringLiteral("orders")}));
    EXPECT_EQ(tables->text(0), QStringLiteral("Tables (2)"));
    QTreeWidgetItem *orders = Expand(Tree, Child(tables, QStringLiteral("orders")));
    EXPECT_EQ(ChildTexts(orders), (QStringList{QStringLiteral("Fields"), Tr(QStringLiteral("tree.indexes")), Tr(QStringLiteral("tree.triggers")),
                                               QStringLiteral("Constraints")}));
    EXPECT_EQ(ChildTexts(Folder(orders, QStringLiteral("Fields"))),
              (QStringList{QStringLiteral("id  -  int NOT NULL"), QStringLiteral("customer_id  -  int"), QStringLiteral("total  -  decimal(12, 2)")}));
    QTreeWidgetItem *indexes = Folder(orders, Tr(QStringLiteral("tree.indexes")));
    // MariaDB names a primary key's index PRIMARY whatever the script says. InnoDB's own index for
    // the foreign key is absent because ux_orders starts with customer_id and can serve the key in
    // its place.
    EXPECT_EQ(ChildTexts(indexes),
              (QStringList{QStringLiteral("PRIMARY  [PRIMARY KEY]  (id)"), QStringLiteral("ux_orders  [UNIQUE]  (customer_id, total)")}));
    EXPECT_EQ(indexes->text(0), QStringLiteral("Indexes (2)"));
    QTreeWidgetItem *triggers = Folder(orders, Tr(QStringLiteral("tree.triggers")));
    EXPECT_EQ(ChildTexts(triggers), QStringList{QStringLiteral("trg_orders_bi  [BEFORE INSERT]")});
    EXPECT_EQ(triggers->text(0), QStringLiteral("Triggers (1)"));
    QTreeWidgetItem *constraints = Folder(orders, QStringLiteral("Constraints"));
    EXPECT_EQ(ChildTexts(constraints), QStringList{QStringLiteral("fk_orders_cust (customer_id) -> customers (id)")})
        << "the check and the primary key stay out";
    EXPECT_EQ(constraints->text(0), QStringLiteral("Constraints (1)"));
    QTreeWidgetItem *customers = Expand(Tree, Child(tables, QStringLiteral("customers")));
    // Were the two databases mixed, the column code of qv_other.customers would show up in this
    // list.
    EXPECT_EQ(ChildTexts(Folder(customers, QStringLiteral("Fields"))),
              (QStringList{QStringLiteral("id  -  int NOT NULL"), QStringLiteral("name  -  varchar(50) NOT NULL")}))
        << "the other database's customers never mix in";
    QTreeWidgetItem *views = Folder(node, Tr(QStringLiteral("tree.views")));
    EXPECT_EQ(ChildTexts(views), QStringList{QStringLiteral("v_orders")});
    EXPECT_EQ(views->text(0), QStringLiteral("Views (1)"));
    QTreeWidgetItem *procs = Folder(node, Tr(QStringLiteral("tree.procs")));
    EXPECT_EQ(ChildTexts(procs), QStringList{QStringLiteral("p_count")});
    EXPECT_EQ(procs->text(0), QStringLiteral("Stored Procedures (1)"));

    Tree.DoubleClickNode(Child(tables, QStringLiteral("orders")));
    ASSERT_EQ(Builder.Added.size(), 1u);
    EXPECT_EQ(Builder.Added[0].PrimaryKey, QStringList{QStringLiteral("id")});
    ASSERT_EQ(Builder.Added[0].ForeignKeys.size(), 1u);
    EXPECT_EQ(Builder.Added[0].ForeignKeys[0].Name, QStringLiteral("fk_orders_cust"));
    // Orders goes before customers, which its foreign key refers to. If an assertion ends the test
    // earlier, the drops at the head of the script clear the objects on the next run.
    RunScript(conn, QStringLiteral("DROP VIEW v_orders; DROP TABLE orders; DROP TABLE customers; DROP PROCEDURE p_count; DROP DATABASE qv_other;"));
}

TEST_F(ServerFixture, FirebirdEmbedded)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    TConnectionSlot *slot = ConnectOwnFirebird(*s, QStringLiteral("explorer.fdb"), QStringLiteral("FbTest"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Dialect, sdFirebird);
    // SET TERM makes ^ the end of a statement, so the semicolons inside the trigger and procedure
    // bodies do not cut them apart; the last SET TERM restores the semicolon for the view.
    // Unquoted names are stored in upper case, while "MixedCase" and "Id" keep their spelling and
    // can be found only by exact case.
    RunScript(slot->Connection, QStringLiteral(
        "CREATE TABLE CUSTOMERS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50) NOT NULL);\n"
        "CREATE TABLE ORDERS (ID INTEGER NOT NULL, CUSTOMER_ID INTEGER, TOTAL NUMERIC(15,2) CHECK (TOTAL >= 0),\n"
        "  CONSTRAINT PK_ORDERS PRIMARY KEY (ID), CONSTRAINT FK_ORDERS_CUST FOREIGN KEY (CUSTOMER_ID) REFERENCES CUSTOMERS (ID));\n"
        "CREATE INDEX IX_ORDERS_TOTAL ON ORDERS (TOTAL);\n"
        "CREATE TABLE \"MixedCase\" (\"Id\" INTEGER NOT NULL, CONSTRAINT \"PK_Mixed\" PRIMARY KEY (\"Id\"));\n"
        "CREATE GENERATOR GEN_ORDERS;\n"
        "SET GENERATOR GEN_ORDERS TO 41;\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER TRG_ORDERS_BI FOR ORDERS ACTIVE BEFORE INSERT POSITION 0 AS\n"
        "BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_ORDERS, 1); END^\n"
        "CREATE TRIGGER TRG_ORDERS_BIU FOR ORDERS ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS BEGIN END^\n"
        "CREATE PROCEDURE P_COUNT RETURNS (N INTEGER) AS DECLARE VARIABLE X INTEGER; BEGIN SELECT COUNT(*) FROM ORDERS INTO :N; SUSPEND; END^\n"
        "SET TERM ; ^\n"
        "CREATE VIEW V_ORDERS AS SELECT * FROM ORDERS;\n"));

    QTreeWidgetItem *node = Expand(Tree, ConnectionNode(Tree, QStringLiteral("FbTest")));
    EXPECT_EQ(ChildTexts(node), (QStringList{QStringLiteral("Connection Info"), QStringLiteral("Tables"), Tr(QStringLiteral("tree.views")),
                                             QStringLiteral("Generators"), Tr(QStringLiteral("tree.procs"))}));
    QTreeWidgetItem *tables = Folder(node, QStringLiteral("Tables"));
    // The file was created for this test, so the full list can be compared, in the order of the
    // character codes: "MixedCase" falls between the two upper-case names.
    EXPECT_EQ(ChildTexts(tables), (QStringList{QStringLiteral("CUSTOMERS"), QStringLiteral("MixedCase"), QStringLiteral("ORDERS")}));
    QTreeWidgetItem *orders = Expand(Tree, Child(tables, QStringLiteral("ORDERS")));
    EXPECT_EQ(ChildTexts(Folder(orders, QStringLiteral("Fields"))),
              (QStringList{QStringLiteral("ID  -  INTEGER NOT NULL"), QStringLiteral("CUSTOMER_ID  -  INTEGER"), QStringLiteral("TOTAL  -  NUMERIC(15, 2)")}));
    const QStringList idx = ChildTexts(Folder(orders, Tr(QStringLiteral("tree.indexes"))));
    EXPECT_TRUE(idx.contains(QStringLiteral("PK_ORDERS  [PRIMARY KEY]  (ID)"))) << idx.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(idx.contains(QStringLiteral("IX_ORDERS_TOTAL  (TOTAL)")));
    // The script never creates this index; Firebird makes one for a foreign key by itself and
    // names it after the constraint.
    EXPECT_TRUE(idx.contains(QStringLiteral("FK_ORDERS_CUST  (CUSTOMER_ID)")));
    QTreeWidgetItem *triggers = Folder(orders, Tr(QStringLiteral("tree.triggers")));
    // Firebird carries out the check on TOTAL through triggers of its own, and the exact list
    // proves that those stay hidden. The second trigger shows that two events in one trigger are
    // both named.
    EXPECT_EQ(ChildTexts(triggers),
              (QStringList{QStringLiteral("TRG_ORDERS_BI  [BEFORE INSERT]"), QStringLiteral("TRG_ORDERS_BIU  [BEFORE INSERT OR UPDATE]")}));
    EXPECT_EQ(triggers->text(0), QStringLiteral("Triggers (2)"));
    QTreeWidgetItem *constraints = Folder(orders, QStringLiteral("Constraints"));
    EXPECT_EQ(ChildTexts(constraints), QStringList{QStringLiteral("FK_ORDERS_CUST (CUSTOMER_ID) -> CUSTOMERS (ID)")})
        << "the check and the primary key stay out";
    EXPECT_EQ(constraints->text(0), QStringLiteral("Constraints (1)"));
    // The folder was already expanded for idx, and this second call finds it under its label with
    // the count, which must match the rows read then.
    EXPECT_EQ(Folder(orders, Tr(QStringLiteral("tree.indexes")))->text(0), QStringLiteral("Indexes (") + QString::number(idx.size()) + QLatin1Char(')'));
    QTreeWidgetItem *mixed = Expand(Tree, Child(tables, QStringLiteral("MixedCase")));
    EXPECT_EQ(ChildTexts(Folder(mixed, QStringLiteral("Fields"))), QStringList{QStringLiteral("Id  -  INTEGER NOT NULL")});
    EXPECT_EQ(ChildTexts(Folder(mixed, Tr(QStringLiteral("tree.indexes")))), QStringList{QStringLiteral("PK_Mixed  [PRIMARY KEY]  (Id)")})
        << "quoted mixed-case names are found";
    EXPECT_EQ(ChildTexts(Folder(node, Tr(QStringLiteral("tree.views")))), QStringList{QStringLiteral("V_ORDERS")});
    QTreeWidgetItem *gens = Folder(node, QStringLiteral("Generators"));
    EXPECT_EQ(gens->text(0), QStringLiteral("Generators (1)"));
    // The value is the one set by the script. Nothing was inserted, so the trigger has not moved
    // it, and reading it for display must not advance it either.
    EXPECT_EQ(ChildTexts(gens), QStringList{QStringLiteral("GEN_ORDERS = 41")});
    QTreeWidgetItem *procs = Folder(node, Tr(QStringLiteral("tree.procs")));
    EXPECT_EQ(ChildTexts(procs), QStringList{QStringLiteral("P_COUNT")});
    EXPECT_EQ(procs->text(0), QStringLiteral("Stored Procedures (1)"));
    EXPECT_EQ(tables->text(0), QStringLiteral("Tables (3)"));

    Tree.DoubleClickNode(Child(tables, QStringLiteral("ORDERS")));
    ASSERT_EQ(Builder.Added.size(), 1u);
    EXPECT_EQ(Builder.Added[0].PrimaryKey, QStringList{QStringLiteral("ID")});
    ASSERT_EQ(Builder.Added[0].ForeignKeys.size(), 1u);
    EXPECT_EQ(Builder.Added[0].ForeignKeys[0].RefTable, QStringLiteral("CUSTOMERS"));

    // The saved definition reopens from the tree's root.
    Tree.CloseAllConnections();
    // Closing the connections ends the use of slot and of the nodes fetched above, so the search
    // starts again from the top of the tree.
    QTreeWidgetItem *root = Expand(Tree, Tree.topLevelItem(0));
    ASSERT_NE(Child(root, QStringLiteral("FbTest.fdc")), nullptr);
    Tree.DoubleClickNode(Child(root, QStringLiteral("FbTest.fdc")));
    // The slots were emptied by the close, so exactly one means that the double click opened the
    // saved file once. The dialect below has to come back from that file.
    ASSERT_EQ(Tree.Slots.size(), 1u);
    EXPECT_TRUE(Tree.Slots[0].Connection->Connected());
    EXPECT_EQ(Tree.Slots[0].Dialect, sdFirebird);
}

// More generators than one query reads, a quoted name among them: each shows
// its own value.
TEST_F(ServerFixture, FirebirdGeneratorValuesAreReadInBulk)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    TConnectionSlot *slot = ConnectOwnFirebird(*s, QStringLiteral("generators.fdb"), QStringLiteral("FbGenerators"));
    ASSERT_NE(slot, nullptr);
    // Inside a quoted name a doubled quote stands for one, so the generator is called gen "q" and
    // the tree must show it that way.
    QString script = QStringLiteral("CREATE GENERATOR \"gen \"\"q\"\"\";\nSET GENERATOR \"gen \"\"q\"\"\" TO 7;\n");
    QStringList expected{QStringLiteral("gen \"q\" = 7")};
    // The names are padded to three digits and the values differ, from G_001 = 10 to G_150 = 1500,
    // so a value attached to the wrong generator shows up as a mismatch. With the quoted one that
    // makes 151.
    for (int k = 1; k <= 150; ++k) {
        const QString name = QStringLiteral("G_%1").arg(k, 3, 10, QLatin1Char('0'));
        // %1 stands twice in the template and the first arg fills both places with the name; the
        // second arg then fills %2 with the value.
        script += QStringLiteral("CREATE GENERATOR %1;\nSET GENERATOR %1 TO %2;\n").arg(name).arg(k * 10);
        expected << name + QStringLiteral(" = ") + QString::number(k * 10);
    }
    RunScript(slot->Connection, script);
    QTreeWidgetItem *node = Expand(Tree, ConnectionNode(Tree, QStringLiteral("FbGenerators")));
    QTreeWidgetItem *gens = Folder(node, QStringLiteral("Generators"));
    QStringList shown = ChildTexts(gens);
    // Both lists are sorted by the same comparison, so the test does not depend on the order in
    // which the folder lists the generators.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(gens->text(0), QStringLiteral("Generators (151)"));
}

// A table's folder read waits while another session holds a lock on the table (a
// migration's ALTER TABLE not yet committed, perhaps in one of the program's own
// tabs). The window answers meanwhile; after a moment the wait shows with Cancel,
// and Cancel ends the read at once with the reason in the folder. Once the lock is
// gone the folder reads again.
TEST_F(ServerFixture, AFolderReadWaitingOnALockIsCancelled)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TConnectionSlot *slot = Connect(4, *s, QStringLiteral("PgLock"));
    ASSERT_NE(slot, nullptr);
    RunScript(slot->Connection, QStringLiteral("DROP SCHEMA IF EXISTS qv_l CASCADE; CREATE SCHEMA qv_l;\n"
                                               "CREATE TABLE qv_l.held (id integer PRIMARY KEY, v integer DEFAULT 3 CHECK (v > 0));\n"));
    QTreeWidgetItem *tables = Folder(Expand(Tree, ConnectionNode(Tree, QStringLiteral("PgLock"))), QStringLiteral("Tables"));
    ASSERT_NE(Child(tables, QStringLiteral("qv_l.held")), nullptr);
    // The lock is taken after the Tables folder has been read, so the wait falls on the table's
    // own folder and not on the list of tables.
    TPgTableLock lock(*s, QStringLiteral("qv_l.held"));
    ASSERT_TRUE(lock.Held());

    // The table's node is opened before the meters start, which leaves the Fields read as the one
    // thing they measure.
    QTreeWidgetItem *held = Expand(Tree, Child(tables, QStringLiteral("qv_l.held")));
    TStallMeter stall;
    // The press has to exist before the next line, because Folder returns only when the read has
    // ended and nothing in the test body can run in between.
    qvtest::TWaitPress press;
    QTreeWidgetItem *fields = Folder(held, QStringLiteral("Fields"));
    // Both figures are taken before the lock is released, so the time the release needs is not
    // counted as part of the wait.
    const qint64 returned = press.Elapsed();
    const qint64 worst = stall.WorstMs();
    lock.Release();
    qvtest::ExpectPressedWait(press, returned, worst, Tr(QStringLiteral("tree.read_waiting")), 1000);
    EXPECT_EQ(press.CancelText, Tr(QStringLiteral("btn.cancel")));
    // The wait may appear at most one second later than its planned delay, which leaves room for a
    // slow machine.
    EXPECT_LT(press.ShownAfter, WaitDialogAfterMs + 1000);
    EXPECT_EQ(ChildTexts(fields), QStringList{Tr(QStringLiteral("msg.error_prefix")) + Tr(QStringLiteral("tree.read_cancelled"))});

    Tree.RefreshActiveTables();
    // The nodes are looked up again by name after the refresh, without relying on the old pointers
    // to outlive it.
    tables = Folder(Expand(Tree, ConnectionNode(Tree, QStringLiteral("PgLock"))), QStringLiteral("Tables"));
    held = Expand(Tree, Child(tables, QStringLiteral("qv_l.held")));
    // The real columns replace the error row, so the cancelled read was not kept as the folder's
    // content. The default and the check on v are not part of its label.
    EXPECT_EQ(ChildTexts(Folder(held, QStringLiteral("Fields"))),
              (QStringList{QStringLiteral("id  -  integer NOT NULL"), QStringLiteral("v  -  integer")}));
    // The wait window must be gone by now; one left open would block input to the main window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
