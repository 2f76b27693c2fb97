// The schema import on PostgreSQL, MariaDB and Firebird: keys per schema in the catalogue's
// own spelling, composite and cross-schema keys, and a connection lost during an import.
#include "TestSupport.h"

#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/import/SchemaImport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Creates small tables on live servers, imports them through TOstrivel and compares the resulting
// nodes and joins as text. An import reports its end through OnImportComplete, so the tests keep
// the event loop running until that call comes or a deadline passes. The ImportServer fixture
// records dialog texts and completions, while tests that import more than once build a separate
// TOstrivel for each extra import. Exec passes the SQL on and reports failure by its result, which
// set-up steps assert and most clean-up steps ignore.
bool Exec(const TDBConnection &c, const QString &sql, QString *error = nullptr)
{
    QSqlQuery q(c.Database());
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text() + "\n" + sql;
    return false;
}

// "name: field flags, ..." for every node, and "from.field>to.field" for every join.
QString Describe(const TOstrivel &b, const QStringList &only = {})
{
    QStringList nodes, joins;
    for (const auto &n : b.Model.Nodes) {
        // The filter compares bare names without the schema, so "customers" keeps both
        // qi_a.customers and qi_b.customers. An empty list keeps every node.
        if (!only.isEmpty() && !only.contains(n->Name))
            continue;
        QStringList f;
        for (const TQBField &x : n->Fields)
            f << x.Name + (x.PrimaryKey ? "+pk" : "") + (x.ForeignKey ? "+fk" : "");
        // Nodes are written in model order without sorting, so an expected text also pins the
        // order in which the import adds them.
        nodes << (n->Schema.isEmpty() ? QString() : n->Schema + ".") + n->Name + ": " + f.join(' ');
    }
    for (const auto &r : b.Model.Relations) {
        // A relation stores field positions, not names, and covers one column pair. A two-column
        // key therefore gives two lines, as ships to lines does for order_id and line_no.
        const TQBTable *from = b.FindTable(r->FromTable), *to = b.FindTable(r->ToTable);
        // Both ends must pass the filter, otherwise a join could name a table that is absent from
        // the node list above it.
        if (!only.isEmpty() && (!only.contains(from->Name) || !only.contains(to->Name)))
            continue;
        joins << (from->Schema.isEmpty() ? QString() : from->Schema + ".") + from->Name + "." + from->Fields[size_t(r->FromField)].Name
                     + ">" + (to->Schema.isEmpty() ? QString() : to->Schema + ".") + to->Name + "."
                     + to->Fields[size_t(r->ToField)].Name;
    }
    return nodes.join('\n') + "\n--\n" + joins.join('\n');
}

// Fixture that stands in for the user and the window: dialogs are answered at once and completions
// are queued as text. B is the import target for the tests that need just one, and Open and Import
// leave the decision to abort to the caller's ASSERT_TRUE.
class ImportServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        // Answering Ok here keeps an error dialog from waiting for a click in an unattended run,
        // and the stored text lets a test check what would have been shown.
        SetDialogHook([this](const TDialogRequest &r) {
            Messages << r.Text;
            return TDialogAnswer{QMessageBox::Ok, QString()};
        });
        // Count and text share one string: "5|" is five nodes with no error, while a failed import
        // starts with "0|" and carries its message after the bar.
        B.OnImportComplete = [this](QObject *, int count, const QString &text) {
            Completions << QStringLiteral("%1|%2").arg(count).arg(text);
        };
    }
    // The hook captures this fixture, so it has to go before the object is destroyed; a later
    // dialog would otherwise call into a dead one.
    void TearDown() override { SetDialogHook(nullptr); }

    // Returns false when no settings exist for the dialect. A failed connection is recorded with
    // the driver's error first, so the caller's assertion is not the only trace of it.
    bool Open(TDBConnection &c, TSQLDialect d, const char *driverId)
    {
        const auto s = qvtest::ServerSettingsFor(d);
        if (!s)
            return false;
        QString error;
        EXPECT_TRUE(qvtest::OpenServerConnection(c, QString::fromLatin1(driverId), *s, &error)) << error.toStdString();
        return c.Connected();
    }

    // Starts an import into B and waits up to 30 seconds. True means that a completion arrived,
    // not that the import succeeded: "0|" with an error also counts, so callers check Completions
    // as well.
    bool Import(TDBConnection &c, const QString &schema)
    {
        // Comparing with the earlier count, and not with zero, lets the same fixture import a
        // second time without taking the first completion for the new one.
        const qsizetype before = Completions.size();
        B.ImportSchema(&c, schema);
        QDeadlineTimer deadline(30000);
        while (Completions.size() == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return Completions.size() > before;
    }

    TOstrivel B;
    QStringList Messages, Completions;
};

// The statements run in order: leftovers of an aborted run go first, then referenced tables come
// before those that refer to them. Both schemas have a customers table with an id column, but in
// qi_b the primary key is code, so a key matched by table name alone ends at the wrong place. The
// quoted "Orders", "Id" and "Ref" must keep their capitals.
const char *const PgSchema[] = {
    "DROP SCHEMA IF EXISTS qi_a CASCADE",
    "DROP SCHEMA IF EXISTS qi_b CASCADE",
    "CREATE SCHEMA qi_a",
    "CREATE SCHEMA qi_b",
    "CREATE TABLE qi_b.customers (code INTEGER PRIMARY KEY, id INTEGER UNIQUE)",
    "CREATE TABLE qi_a.customers (id INTEGER PRIMARY KEY, name VARCHAR(40))",
    "CREATE TABLE qi_a.\"Orders\" (\"Id\" INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES qi_a.customers(id),"
    " \"Ref\" INTEGER REFERENCES qi_b.customers(code))",
    "CREATE TABLE qi_a.lines (order_id INTEGER REFERENCES qi_a.\"Orders\"(\"Id\"), line_no INTEGER, qty NUMERIC(10,2),"
    " PRIMARY KEY (order_id, line_no))",
    "CREATE TABLE qi_a.ships (id INTEGER PRIMARY KEY, order_id INTEGER, line_no INTEGER,"
    " FOREIGN KEY (order_id, line_no) REFERENCES qi_a.lines(order_id, line_no))",
    "CREATE VIEW qi_a.big_lines AS SELECT order_id, qty FROM qi_a.lines WHERE qty > 10",
};

} // namespace

TEST_F(ImportServer, PostgreSqlKeysBelongToTheirOwnSchema)
{
    TDBConnection conn;
    QV_REQUIRE_SERVER(qvtest::PostgresSettings(), "PostgreSQL");
    ASSERT_TRUE(Open(conn, sdPostgreSQL, "PG"));
    QString error;
    for (const char *s : PgSchema)
        ASSERT_TRUE(Exec(conn, QString::fromLatin1(s), &error)) << error.toStdString();

    ASSERT_TRUE(Import(conn, QStringLiteral("qi_a")));
    // Four tables and the view big_lines make five; nothing after the bar means no error text.
    EXPECT_EQ(Completions.last(), "5|");
    // Ref is flagged as a foreign key yet has no join, because its target is in qi_b and only qi_a
    // was imported. Orders precedes big_lines since a capital letter sorts before the small ones.
    EXPECT_EQ(Describe(B).toStdString(),
              "qi_a.Orders: Id+pk customer_id+fk Ref+fk\n"
              "qi_a.big_lines: order_id qty\n"
              "qi_a.customers: id+pk name\n"
              "qi_a.lines: order_id+pk+fk line_no+pk qty\n"
              "qi_a.ships: id+pk order_id+fk line_no+fk\n"
              "--\n"
              "qi_a.Orders.customer_id>qi_a.customers.id\n"
              "qi_a.lines.order_id>qi_a.Orders.Id\n"
              "qi_a.ships.order_id>qi_a.lines.order_id\n"
              "qi_a.ships.line_no>qi_a.lines.line_no");
    // Positions 3 and 2 are lines and customers in the order just compared, so a change to the
    // table names or to that order moves these indexes too.
    const TQBTable *lines = B.Model.Nodes[3].get();
    EXPECT_EQ(lines->Fields[2].Type, "numeric(10,2)");
    EXPECT_EQ(B.Model.Nodes[2]->Fields[1].Type, "character varying(40)");

    // Every schema: a table outside the default schema keeps its own, so the cross-schema
    // key finds the other schema's customers and the same-named tables stay apart.
    TOstrivel all;
    // -1 marks an import that has not finished; 0 could not, as a failed import reports that
    // count.
    int count = -1;
    all.OnImportComplete = [&](QObject *, int n, const QString &) { count = n; };
    all.ImportSchema(&conn, QString());
    QDeadlineTimer deadline(30000);
    while (count < 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Five nodes from qi_a and one from qi_b are the least to expect; the database may hold other
    // schemas, so the count has no upper limit.
    ASSERT_GE(count, 6);
    const QString described = Describe(all, {"customers", "Orders", "lines", "ships"});
    EXPECT_TRUE(described.contains("qi_b.customers: code+pk id\n")) << described.toStdString();
    EXPECT_TRUE(described.contains("qi_a.Orders.Ref>qi_b.customers.code")) << described.toStdString();
    EXPECT_TRUE(described.contains("qi_a.Orders.customer_id>qi_a.customers.id")) << described.toStdString();
    // This join would appear if customer_id were matched to a customers table without regard to
    // its schema.
    EXPECT_FALSE(described.contains(">qi_b.customers.id")) << described.toStdString();
    ASSERT_TRUE(Exec(conn, "DROP SCHEMA qi_a CASCADE") && Exec(conn, "DROP SCHEMA qi_b CASCADE"));
}

TEST_F(ImportServer, PostgreSqlLostConnectionIsReportedAndImportsNothing)
{
    // conn supplies the import's settings, while locker holds the lock, finds the waiting backend
    // and ends it.
    TDBConnection conn, locker;
    QV_REQUIRE_SERVER(qvtest::PostgresSettings(), "PostgreSQL");
    ASSERT_TRUE(Open(conn, sdPostgreSQL, "PG") && Open(locker, sdPostgreSQL, "PG"));
    QString error;
    for (const char *s : PgSchema)
        ASSERT_TRUE(Exec(conn, QString::fromLatin1(s), &error)) << error.toStdString();

    // The worker's connection waits on the catalogue (while it connects or reads) until it is killed.
    ASSERT_TRUE(Exec(locker, "BEGIN") && Exec(locker, "LOCK TABLE pg_catalog.pg_namespace IN ACCESS EXCLUSIVE MODE", &error))
        << error.toStdString();
    B.ImportSchema(&conn, QStringLiteral("qi_a"));
    int killed = 0;
    // Each round sleeps 20 ms, so the search lasts at least 4 seconds before it gives up. Events
    // are processed between the queries so that the import can go on as far as the lock.
    for (int i = 0; i < 200 && killed == 0; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
        QSqlQuery q(locker.Database());
        // pg_locks also shows a backend that waits before it has finished connecting.
        q.exec("SELECT pg_terminate_backend(pid) FROM (SELECT DISTINCT pid FROM pg_locks WHERE NOT granted"
               " AND pid <> pg_backend_pid()) w");
        // One row is one ended backend, since DISTINCT folds several waiting locks of the same
        // process into one.
        while (q.next())
            ++killed;
    }
    // The lock must go before the later catalogue reads, which would otherwise wait on it as the
    // worker did.
    Exec(locker, "ROLLBACK");
    // Zero would mean the import never reached the lock, and more than one that some other session
    // was waiting and was ended too.
    ASSERT_EQ(killed, 1);
    QDeadlineTimer deadline(30000);
    while (Completions.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Completions.size(), 1);
    // A size above 2 means there is text after "0|", so the failure reaches the callback as well
    // as the dialog.
    EXPECT_TRUE(Completions[0].startsWith("0|") && Completions[0].size() > 2) << Completions[0].toStdString();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("Schema import error: ")) << Messages[0].toStdString();
    EXPECT_TRUE(B.Model.Nodes.empty());
    EXPECT_FALSE(B.ImportRunning);
    // The window's own connection was never touched and still works.
    EXPECT_TRUE(Exec(conn, "SELECT 1"));

    // A connection lost before the read: the worker says so instead of returning empty
    // tables; a connection that opens a closed link again reads the schema whole.
    for (const bool renew : {false, true}) {
        SCOPED_TRACE(renew ? "renewed" : "kept closed");
        TDBConnection doomed;
        ASSERT_TRUE(Open(doomed, sdPostgreSQL, "PG"));
        doomed.RenewLink = renew;
        QSignalSpy renewed(&doomed, &TDBConnection::LinkRenewed);
        QSqlQuery pid(doomed.Database());
        // The backend's own number has to be asked for over the doomed link while it is still
        // alive; locker then ends exactly that session.
        ASSERT_TRUE(pid.exec("SELECT pg_backend_pid()") && pid.next());
        ASSERT_TRUE(Exec(locker, "SELECT pg_terminate_backend(" + pid.value(0).toString() + ")"));
        // pg_terminate_backend only sends a signal, so the pause gives the server time to close
        // the link before the read starts.
        QThread::msleep(200);
        // Called directly on this thread, with no worker or dialog, so the result itself shows the
        // error.
        const TSchemaImportResult r = ReadSchemaMetadata(doomed, QStringLiteral("qi_a"));
        // With renew false the result has an error, no tables and no signal; with renew true it
        // has no error, some tables and exactly one LinkRenewed.
        EXPECT_EQ(r.Error.isEmpty(), renew) << r.Error.toStdString();
        EXPECT_EQ(r.Tables.empty(), !renew);
        EXPECT_EQ(renewed.size(), renew ? 1 : 0);
    }
    // The schema stays until here because the renewed connection in the loop still has to read it.
    Exec(conn, "DROP SCHEMA qi_a CASCADE");
    Exec(conn, "DROP SCHEMA qi_b CASCADE");
}

TEST_F(ImportServer, MariaDbReadsTheCurrentDatabase)
{
    TDBConnection conn;
    QV_REQUIRE_SERVER(qvtest::MariaDbSettings(), "MariaDB");
    ASSERT_TRUE(Open(conn, sdMySQL, "MySQL"));
    QString error;
    // Drops run from ships to orders and creates the other way round, because a table that a
    // foreign key refers to cannot be dropped first or referred to before it exists.
    for (const char *s : {"DROP TABLE IF EXISTS qi_ships", "DROP TABLE IF EXISTS qi_lines", "DROP TABLE IF EXISTS qi_orders",
                          "CREATE TABLE qi_orders (id INT PRIMARY KEY, code VARCHAR(12))",
                          "CREATE TABLE qi_lines (order_id INT, line_no INT, PRIMARY KEY (order_id, line_no),"
                          " FOREIGN KEY (order_id) REFERENCES qi_orders(id)) ENGINE=InnoDB",
                          "CREATE TABLE qi_ships (id INT PRIMARY KEY, order_id INT, line_no INT,"
                          " FOREIGN KEY (order_id, line_no) REFERENCES qi_lines(order_id, line_no)) ENGINE=InnoDB"})
        ASSERT_TRUE(Exec(conn, QString::fromLatin1(s), &error)) << error.toStdString();
    ASSERT_TRUE(Import(conn, QString()));
    // The database may hold other tables, hence the filter. Nodes carry no schema prefix here,
    // unlike those of the PostgreSQL import.
    EXPECT_EQ(Describe(B, {"qi_orders", "qi_lines", "qi_ships"}).toStdString(),
              "qi_lines: order_id+pk+fk line_no+pk\n"
              "qi_orders: id+pk code\n"
              "qi_ships: id+pk order_id+fk line_no+fk\n"
              "--\n"
              "qi_lines.order_id>qi_orders.id\n"
              "qi_ships.order_id>qi_lines.order_id\n"
              "qi_ships.line_no>qi_lines.line_no");
    // Looked up by name because other tables may shift the positions. A missing node does not slip
    // through, as the comparison above has already failed then.
    for (const auto &n : B.Model.Nodes) {
        if (n->Name == QLatin1String("qi_orders"))
            EXPECT_EQ(n->Fields[1].Type, "varchar(12)");
    }
    for (const char *s : {"DROP TABLE qi_ships", "DROP TABLE qi_lines", "DROP TABLE qi_orders"})
        Exec(conn, QString::fromLatin1(s));
}

TEST_F(ImportServer, FirebirdReadsNamesWithoutTheirPadding)
{
    TDBConnection conn;
    QV_REQUIRE_SERVER(qvtest::FirebirdSettings(), "Firebird");
    ASSERT_TRUE(Open(conn, sdFirebird, "FB"));
    QString error;
    // On a database without these tables the drops fail, so their results are ignored; the creates
    // that follow are asserted.
    for (const char *s : {"DROP TABLE QI_SHIPS", "DROP TABLE QI_LINES", "DROP TABLE QI_ORDERS"})
        Exec(conn, QString::fromLatin1(s));
    for (const char *s : {"CREATE TABLE QI_ORDERS (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(12))",
                          "CREATE TABLE QI_LINES (ORDER_ID INTEGER NOT NULL REFERENCES QI_ORDERS(ID), LINE_NO INTEGER NOT NULL,"
                          " PRIMARY KEY (ORDER_ID, LINE_NO))",
                          "CREATE TABLE QI_SHIPS (ID INTEGER NOT NULL PRIMARY KEY, ORDER_ID INTEGER, LINE_NO INTEGER,"
                          " FOREIGN KEY (ORDER_ID, LINE_NO) REFERENCES QI_LINES(ORDER_ID, LINE_NO))"})
        ASSERT_TRUE(Exec(conn, QString::fromLatin1(s), &error)) << error.toStdString();
    ASSERT_TRUE(Import(conn, QString()));
    // Firebird's catalogue pads names with blanks to a fixed width. Any blank left in a name would
    // show up before the colon or the flags and break this exact match.
    EXPECT_EQ(Describe(B, {"QI_ORDERS", "QI_LINES", "QI_SHIPS"}).toStdString(),
              "QI_LINES: ORDER_ID+pk+fk LINE_NO+pk\n"
              "QI_ORDERS: ID+pk CODE\n"
              "QI_SHIPS: ID+pk ORDER_ID+fk LINE_NO+fk\n"
              "--\n"
              "QI_LINES.ORDER_ID>QI_ORDERS.ID\n"
              "QI_SHIPS.ORDER_ID>QI_LINES.ORDER_ID\n"
              "QI_SHIPS.LINE_NO>QI_LINES.LINE_NO");
    for (const auto &n : B.Model.Nodes) {
        if (n->Name == QLatin1String("QI_ORDERS"))
            EXPECT_EQ(n->Fields[1].Type, "VARCHAR(12)");
    }
    for (const char *s : {"DROP TABLE QI_SHIPS", "DROP TABLE QI_LINES", "DROP TABLE QI_ORDERS"})
        Exec(conn, QString::fromLatin1(s));
}

// A decimal column keeps its precision and scale on every engine (a scale of 0 goes
// unwritten), Firebird's whole-number NUMERIC included.
TEST_F(ImportServer, DecimalsKeepPrecisionAndScale)
{
    // Types lists the column types in table order, joined by blanks. NUMERIC(9,0) is expected as
    // numeric(9), and PostgreSQL's NUMERIC without limits must stay bare. PostgreSQL and MariaDB
    // report one name for NUMERIC and DECIMAL, while Firebird keeps the two apart.
    const struct {
        TSQLDialect Dialect;
        const char *Driver, *Table, *Create, *Types;
    } cases[] = {
        {sdPostgreSQL, "PG", "qi_money", "CREATE TABLE qi_money (amount NUMERIC(12,2), rate DECIMAL(5,3), whole NUMERIC(9,0), free NUMERIC)",
         "numeric(12,2) numeric(5,3) numeric(9) numeric"},
        {sdMySQL, "MySQL", "qi_money", "CREATE TABLE qi_money (amount NUMERIC(12,2), rate DECIMAL(5,3), whole NUMERIC(9,0))",
         "decimal(12,2) decimal(5,3) decimal(9)"},
        {sdFirebird, "FB", "QI_MONEY", "CREATE TABLE QI_MONEY (AMOUNT NUMERIC(12,2), RATE DECIMAL(5,3), WHOLE NUMERIC(9,0))",
         "NUMERIC(12,2) DECIMAL(5,3) NUMERIC(9)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Driver);
        // Continuing, instead of skipping the test, lets the remaining engines run when one has no
        // server.
        if (!qvtest::ServerSettingsFor(c.Dialect))
            continue;
        TDBConnection conn;
        ASSERT_TRUE(Open(conn, c.Dialect, c.Driver));
        Exec(conn, QStringLiteral("DROP TABLE ") + QLatin1String(c.Table));
        QString error;
        ASSERT_TRUE(Exec(conn, QString::fromLatin1(c.Create), &error)) << error.toStdString();
        // A new target for each engine keeps the nodes of the previous round out of the type list.
        TOstrivel b;
        int count = -1;
        b.OnImportComplete = [&](QObject *, int n, const QString &) { count = n; };
        b.ImportSchema(&conn, QString());
        QDeadlineTimer deadline(30000);
        while (count < 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QStringList types;
        for (const auto &n : b.Model.Nodes)
            if (n->Name == QLatin1String(c.Table))
                for (const TQBField &f : n->Fields)
                    types << f.Type;
        // A missing table or a timed-out import leaves the list empty and fails here, so count
        // needs no check of its own.
        EXPECT_EQ(types.join(' ').toStdString(), c.Types);
        Exec(conn, QStringLiteral("DROP TABLE ") + QLatin1String(c.Table));
    }
}

// A system schema is read when it is the one asked for: PostgreSQL's
// information_schema by name, MariaDB's as the connection's database.
TEST_F(ImportServer, SystemSchemasAreReadWhenAskedFor)
{
    QV_REQUIRE_SERVER(qvtest::PostgresSettings(), "PostgreSQL");
    QV_REQUIRE_SERVER(qvtest::MariaDbSettings(), "MariaDB");
    TDBConnection pg, my;
    ASSERT_TRUE(Open(pg, sdPostgreSQL, "PG"));
    auto settings = qvtest::MariaDbSettings();
    // The database chosen at connection time selects what is read on MariaDB, which is why its
    // case below passes an empty schema name.
    settings->Database = QStringLiteral("information_schema");
    QString error;
    ASSERT_TRUE(qvtest::OpenServerConnection(my, QStringLiteral("MySQL"), *settings, &error)) << error.toStdString();
    const struct {
        TDBConnection *Conn;
        const char *Schema, *Node, *Field;
    } cases[] = {
        {&pg, "information_schema", "information_schema.tables", "table_name"},
        {&my, "", "TABLES", "TABLE_NAME"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Node);
        TOstrivel b;
        int count = -1;
        b.OnImportComplete = [&](QObject *, int n, const QString &) { count = n; };
        b.ImportSchema(c.Conn, QString::fromLatin1(c.Schema));
        QDeadlineTimer deadline(60000);
        while (count < 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Also fails on a timeout, where count is still -1.
        EXPECT_GT(count, 20);
        bool found = false;
        // The name is compared with its schema prefix when there is one:
        // "information_schema.tables" on PostgreSQL, plain "TABLES" on MariaDB.
        for (const auto &n : b.Model.Nodes)
            if ((n->Schema.isEmpty() ? QString() : n->Schema + QLatin1Char('.')) + n->Name == QLatin1String(c.Node))
                for (const TQBField &f : n->Fields)
                    found = found || f.Name == QLatin1String(c.Field);
        EXPECT_TRUE(found) << Describe(b).left(2000).toStdString();
    }
}
