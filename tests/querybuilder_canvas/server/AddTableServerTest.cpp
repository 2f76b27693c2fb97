// Tables put on the canvas from PostgreSQL, MariaDB and Firebird connections: columns,
// primary keys, foreign keys (composite and, where the engine has schemas, across schemas)
// and the joins drawn along them.
#include "PgTableLock.h"
#include "StallMeter.h"
#include "TestSupport.h"

#include "explorer/objects/ScriptRunner.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Each test gets its own builder, connection and message list. The dialog hook stores every text
// it receives in Messages, so a test can show that an add raised no dialog at all, or which one it
// raised.
struct AddTableServer : ::testing::Test {
    TOstrivel B;
    TDBConnection Conn;
    QStringList Messages;

    void SetUp() override
    {
        // The tests compare dialog texts such as "AddTable - error reading columns: " word for
        // word, so the language is fixed first.
        TLanguageManager::Instance()->SetLanguage("en");
        B.SetLanguage(0);
        // Answering Ok from the hook keeps a message box from stopping the run to wait for a
        // click.
        SetDialogHook([this](const TDialogRequest &r) {
            Messages << r.Text;
            return TDialogAnswer{QMessageBox::Ok, {}};
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to go before the fixture does; a later dialog
        // would otherwise write to a destroyed Messages.
        SetDialogHook(nullptr);
        Conn.Close();
    }
    // Returns a bool because gtest's ASSERT macros work only in functions returning void. The
    // EXPECT records the driver's error text, and the caller stops the test with ASSERT_TRUE on
    // the result.
    bool Open(const QString &driverId, const TServerSettings &s)
    {
        QString error;
        const bool ok = OpenServerConnection(Conn, driverId, s, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    // The ASSERT leaves only this helper: after a failed script the failure is recorded, but the
    // calling test goes on with its next line.
    void Run(const QString &script)
    {
        const TScriptResult r = RunSqlScript(&Conn, script);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    }
    // A refused add returns -1 instead of an id, which fails the EXPECT here. Callers still check
    // the pointer with ASSERT_TRUE before reading the node through it.
    TQBTable *Add(const QString &table, const QString &schema = QString())
    {
        const int id = B.Canvas->AddTableFromConnection(&Conn, table, schema, -1, -1);
        EXPECT_GT(id, 0) << table.toStdString();
        return B.FindTable(id);
    }
    // Writes each column with its key flags, "*" for primary and "^" for foreign: a plain foreign
    // key shop_id becomes "shop_id^", and a column that is both would end in "*^". One list
    // comparison thus covers column order, spelling and keys.
    static QStringList Names(const TQBTable *t)
    {
        QStringList l;
        for (const TQBField &f : t->Fields)
            l << f.Name + (f.PrimaryKey ? "*" : "") + (f.ForeignKey ? "^" : "");
        return l;
    }
    // Each relation as "from.field>to.field".
    QStringList Joins() const
    {
        QStringList l;
        // FromTable and ToTable are node ids and go through FindTable, while FromField and ToField
        // are positions in that node's Fields. Entries come in the order of Model.Relations, so
        // comparing the whole list also checks the order in which the joins were made.
        for (const auto &r : B.Model.Relations) {
            const TQBTable *a = B.FindTable(r->FromTable), *b = B.FindTable(r->ToTable);
            // The schema is written only when the node has one: a node added without it gives
            // "qv_cs_orders.shop_id", one added with it "qv_cs_b.Shops.id".
            l << (a->Schema.isEmpty() ? "" : a->Schema + ".") + a->Name + "." + a->Fields[size_t(r->FromField)].Name + ">"
                     + (b->Schema.isEmpty() ? "" : b->Schema + ".") + b->Name + "." + b->Fields[size_t(r->ToField)].Name;
        }
        return l;
    }
};

TEST_F(AddTableServer, PostgreSQLKeysCompositeAndCrossSchema)
{
    auto s = PostgresSettings();
    // Has to come before the first *s, which needs settings to be present.
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    ASSERT_TRUE(Open("PG", *s));
    B.SetDialect(sdPostgreSQL);
    // Both schemas hold a table named regions with different columns, so a join chosen by table
    // name alone would show as a wrong or extra entry in Joins(). The key columns also differ in
    // name (region refers to code), so pairing columns by equal names would fail too.
    Run("DROP SCHEMA IF EXISTS qv_cs_a CASCADE; DROP SCHEMA IF EXISTS qv_cs_b CASCADE;\n"
        "CREATE SCHEMA qv_cs_a; CREATE SCHEMA qv_cs_b;\n"
        "CREATE TABLE qv_cs_a.regions (country char(2), code varchar(10), name varchar(40), PRIMARY KEY (country, code));\n"
        "CREATE TABLE qv_cs_b.regions (id integer PRIMARY KEY);\n"
        "CREATE TABLE qv_cs_b.\"Shops\" (id integer PRIMARY KEY, country char(2), region varchar(10),\n"
        "  FOREIGN KEY (country, region) REFERENCES qv_cs_a.regions (country, code));\n"
        "CREATE TABLE public.qv_cs_orders (id integer PRIMARY KEY, shop_id integer REFERENCES qv_cs_b.\"Shops\" (id));\n");
    // The referenced table is added before Shops, so both ends of the foreign key are on the
    // canvas when Joins() is read.
    TQBTable *aRegions = Add("regions", "qv_cs_a");
    Add("regions", "qv_cs_b");
    TQBTable *shops = Add("Shops", "qv_cs_b");
    ASSERT_TRUE(aRegions && shops);
    EXPECT_EQ(Names(aRegions), (QStringList{"country*", "code*", "name"}));
    // PostgreSQL reports varchar(10) under its full type name, and the node keeps the engine's
    // wording rather than that of the CREATE statement.
    EXPECT_EQ(aRegions->Fields[1].Type, "character varying(10)");
    EXPECT_EQ(Names(shops), (QStringList{"id*", "country^", "region^"})) << "a mixed-case name keeps its spelling";
    // The composite key joins both column pairs to the table of the referenced schema only.
    EXPECT_EQ(Joins(), (QStringList{"qv_cs_b.Shops.country>qv_cs_a.regions.country",
                                    "qv_cs_b.Shops.region>qv_cs_a.regions.code"}));
    // A table of the default schema, added without a schema, joins across to the other schema.
    TQBTable *orders = Add("qv_cs_orders");
    ASSERT_TRUE(orders);
    // The node keeps the empty schema it was added with, although the table lives in public. That
    // is why its join below starts with no schema prefix.
    EXPECT_EQ(orders->Schema, "");
    EXPECT_EQ(Names(orders), (QStringList{"id*", "shop_id^"}));
    EXPECT_TRUE(Joins().contains("qv_cs_orders.shop_id>qv_cs_b.Shops.id"));
    // An unquoted name given in capitals finds the table PostgreSQL stores in lower case.
    TQBTable *again = Add("QV_CS_ORDERS");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Name, "qv_cs_orders");
    EXPECT_EQ(Names(again), (QStringList{"id*", "shop_id^"}));
    // Checked before the refused read below, so that the single message counted there can come
    // only from that read.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_TRUE(B.GenerateSQL().contains("\"qv_cs_a\".\"regions\"")) << B.GenerateSQL().toStdString();

    // The columns are read on a link of their own: one the server refuses (a server at its
    // connection limit, here a database dropped meanwhile) is reported, and nothing is added.
    const QString database = Conn.Param("Database");
    // Conn itself stays open on the real database; only the parameter used for opening a further
    // link changes. The column read therefore fails while the script at the end can still run on
    // Conn.
    Conn.SetParam("Database", "qv_cs_no_such_database");
    const int before = int(B.Model.Nodes.size());
    EXPECT_EQ(B.Canvas->AddTableFromConnection(&Conn, "regions", "qv_cs_a", -1, -1), -1);
    // Put back right after the call, so that nothing later opens a link with the false name.
    Conn.SetParam("Database", database);
    EXPECT_EQ(int(B.Model.Nodes.size()), before);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("AddTable - error reading columns: ")) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains("qv_cs_no_such_database")) << Messages[0].toStdString();
    // The orders table refers to Shops and Shops to qv_cs_a.regions, so the tables go from the
    // referring side to the referred one. CASCADE is needed because the schemas still hold their
    // tables.
    Run("DROP TABLE public.qv_cs_orders; DROP SCHEMA qv_cs_a CASCADE; DROP SCHEMA qv_cs_b CASCADE;");
}

// A table another session holds a lock on makes the column read wait: the window goes
// on, the wait shows with Cancel, and Cancel adds nothing and says why. Once the lock is
// gone the table is added.
TEST_F(AddTableServer, AReadWaitingOnALockIsCancelled)
{
    auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    ASSERT_TRUE(Open("PG", *s));
    B.SetDialect(sdPostgreSQL);
    // The table must exist before the other session can lock it.
    Run("DROP TABLE IF EXISTS public.qv_cs_held; CREATE TABLE public.qv_cs_held (id integer PRIMARY KEY, v integer DEFAULT 3);");
    TPgTableLock lock(*s, "public.qv_cs_held");
    ASSERT_TRUE(lock.Held());
    bool shown = false;
    // AddTableFromConnection does not return until the read ends or is cancelled, so the click has
    // to come from a timer that fires during the call. This works only while the waiting call
    // keeps handling events.
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&] {
        // The wait dialog is not up at the first ticks. Until it is, the cast gives null and the
        // timer simply tries again 10 ms later.
        if (auto *wait = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) {
            // Stopped before the click, so that no further tick can press a button again while the
            // dialog closes.
            press.stop();
            shown = true;
            wait->findChild<QPushButton *>()->click();
        }
    });
    press.start();
    // Created just before the call and read just after it, so the worst stall measured is that of
    // the blocked read.
    TStallMeter stall;
    EXPECT_EQ(B.Canvas->AddTableFromConnection(&Conn, "qv_cs_held", QString(), -1, -1), -1);
    EXPECT_LT(stall.WorstMs(), StallLimitMs);
    // Must come before the second add: the timer has stopped by then, so nobody would press Cancel
    // if that read had to wait too.
    lock.Release();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(B.Model.Nodes.empty());
    // A cancelled add must leave no undo step either, or Undo would seem to do nothing.
    EXPECT_FALSE(B.CanUndo());
    // Comparing the whole list also proves there was just one message. A cancel is reported with
    // the same prefix as a failed read, followed by its own reason.
    EXPECT_EQ(Messages, QStringList{"AddTable - error reading columns: " + Tr("tree.read_cancelled")});
    const TQBTable *held = Add("qv_cs_held");
    ASSERT_TRUE(held);
    EXPECT_EQ(Names(held), (QStringList{"id*", "v"}));
    Run("DROP TABLE public.qv_cs_held;");
}

TEST_F(AddTableServer, MariaDBKeysCompositeAndOtherDatabase)
{
    auto s = MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    ASSERT_TRUE(Open("MySQL", *s));
    B.SetDialect(sdMySQL);
    // There is a customers table in each of the two databases, so a search by name alone would
    // wrongly join other_id to the local one. The local tables are dropped from the referring
    // side, lines, then orders, then customers, because InnoDB refuses to drop a table that
    // another still refers to.
    Run("DROP DATABASE IF EXISTS qv_cs_other; CREATE DATABASE qv_cs_other;\n"
        "CREATE TABLE qv_cs_other.customers (id INT PRIMARY KEY) ENGINE=InnoDB;\n"
        "DROP TABLE IF EXISTS qv_cs_lines; DROP TABLE IF EXISTS qv_cs_orders; DROP TABLE IF EXISTS customers;\n"
        "CREATE TABLE customers (id INT PRIMARY KEY, name VARCHAR(50)) ENGINE=InnoDB;\n"
        "CREATE TABLE qv_cs_orders (id INT, year INT, customer_id INT, other_id INT, PRIMARY KEY (id, year),\n"
        "  FOREIGN KEY (customer_id) REFERENCES customers (id),\n"
        "  FOREIGN KEY (other_id) REFERENCES qv_cs_other.customers (id)) ENGINE=InnoDB;\n"
        "CREATE TABLE qv_cs_lines (order_id INT, order_year INT, qty INT,\n"
        "  FOREIGN KEY (order_id, order_year) REFERENCES qv_cs_orders (id, year)) ENGINE=InnoDB;\n");
    TQBTable *customers = Add("customers");
    TQBTable *orders = Add("qv_cs_orders");
    TQBTable *lines = Add("qv_cs_lines");
    ASSERT_TRUE(customers && orders && lines);
    EXPECT_EQ(Names(customers), (QStringList{"id*", "name"}));
    EXPECT_EQ(customers->Fields[1].Type, "varchar(50)");
    // other_id carries the foreign key mark although no join is drawn for it: the mark comes from
    // the table's keys, not from what is on the canvas.
    EXPECT_EQ(Names(orders), (QStringList{"id*", "year*", "customer_id^", "other_id^"}));
    EXPECT_EQ(Names(lines), (QStringList{"order_id^", "order_year^", "qty"}));
    // The key into the other database finds no node of its own and joins nothing.
    EXPECT_EQ(Joins(), (QStringList{"qv_cs_orders.customer_id>customers.id", "qv_cs_lines.order_id>qv_cs_orders.id",
                                    "qv_cs_lines.order_year>qv_cs_orders.year"}));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    // The other database goes last, since qv_cs_orders refers to its customers table until it is
    // dropped.
    Run("DROP TABLE qv_cs_lines; DROP TABLE qv_cs_orders; DROP TABLE customers; DROP DATABASE qv_cs_other;");
}

TEST_F(AddTableServer, FirebirdUpperCaseAndQuotedNames)
{
    auto s = FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    // The tables live in a database file of the test's own, so the script needs no DROP statements
    // before or after.
    const QString fdb = ScratchDir() + "/addtable.fdb";
    QString isqlError;
    ASSERT_TRUE(CreateFirebirdDatabase(fdb, &isqlError)) << isqlError.toStdString();
    const TServerSettings own = EmbeddedFirebird(*s, fdb);
    ASSERT_TRUE(Open("FB", own));
    B.SetDialect(sdFirebird);
    // The names cover both cases: unquoted ones, and "Mixed" with quoted columns, whose key refers
    // to an unquoted table.
    Run("CREATE TABLE CUSTOMERS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50));\n"
        "CREATE TABLE ORDERS (ID INTEGER NOT NULL, YR INTEGER NOT NULL, CUSTOMER_ID INTEGER REFERENCES CUSTOMERS (ID),\n"
        "  CONSTRAINT PK_ORDERS PRIMARY KEY (ID, YR));\n"
        "CREATE TABLE ORDER_LINES (ORDER_ID INTEGER, ORDER_YR INTEGER, QTY INTEGER,\n"
        "  CONSTRAINT FK_LINES FOREIGN KEY (ORDER_ID, ORDER_YR) REFERENCES ORDERS (ID, YR));\n"
        "CREATE TABLE \"Mixed\" (\"Id\" INTEGER NOT NULL PRIMARY KEY, \"CustId\" INTEGER REFERENCES CUSTOMERS (ID));\n");
    // Unquoted names are stored in capitals; a name typed in lower case finds them.
    TQBTable *customers = Add("customers");
    ASSERT_TRUE(customers);
    EXPECT_EQ(customers->Name, "CUSTOMERS");
    EXPECT_EQ(Names(customers), (QStringList{"ID*", "NAME"}));
    EXPECT_EQ(customers->Fields[1].Type, "VARCHAR(50)");
    TQBTable *orders = Add("ORDERS");
    TQBTable *lines = Add("ORDER_LINES");
    TQBTable *mixed = Add("Mixed");
    ASSERT_TRUE(orders && lines && mixed);
    EXPECT_EQ(Names(orders), (QStringList{"ID*", "YR*", "CUSTOMER_ID^"}));
    EXPECT_EQ(Names(lines), (QStringList{"ORDER_ID^", "ORDER_YR^", "QTY"}));
    EXPECT_EQ(Names(mixed), (QStringList{"Id*", "CustId^"})) << "a quoted mixed-case name is not upper-cased";
    // Joins follow the order of the adds, one entry for each column pair, so the two-column key
    // FK_LINES gives two of the four.
    EXPECT_EQ(Joins(), (QStringList{"ORDERS.CUSTOMER_ID>CUSTOMERS.ID", "ORDER_LINES.ORDER_ID>ORDERS.ID",
                                    "ORDER_LINES.ORDER_YR>ORDERS.YR", "Mixed.CustId>CUSTOMERS.ID"}));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

} // namespace
