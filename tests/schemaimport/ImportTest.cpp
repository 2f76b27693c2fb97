// The schema import on SQLite: the worker's reads, the completion, the thread with its
// cancel paths, the prompt, and the free places of a large import.
#include "TestSupport.h"

#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/DiagramGeometry.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/import/SchemaImport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The schema most of the fixture's tests import: five tables and a view, with a plain foreign key,
// a two-column one and one that points back at its own table. That makes 6 nodes and 4 joined
// column pairs (1 + 2 + 1), so a table or key added here changes the counts and lists those tests
// expect.
const char *const ShopDDL[] = {
    "CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40))",
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES customers(id), total NUMERIC)",
    "CREATE TABLE lines (order_id INTEGER, line_no INTEGER, qty INTEGER, PRIMARY KEY (order_id, line_no))",
    "CREATE TABLE ships (id INTEGER PRIMARY KEY, order_id INTEGER, line_no INTEGER,"
    " FOREIGN KEY (order_id, line_no) REFERENCES lines(order_id, line_no))",
    "CREATE TABLE parts (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parts(id))",
    "CREATE VIEW big_orders AS SELECT id, total FROM orders WHERE total > 100",
};

// Gives each test its own database file, open connection and builder, and turns what the builder
// reports into lists: dialog texts go to Messages, finished imports to Completions as
// "count|text", where an empty text means success.
class SchemaImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests compare whole message texts, so the language must be set before anything
        // produces one.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        // Serial is static and grows with each test of the run, so no two tests share a file; the
        // remove clears what an earlier run left, on which CREATE TABLE would fail.
        Path = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("shop_%1.db").arg(++Serial));
        QFile::remove(Path);
        Conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + Path};
        ASSERT_TRUE(Conn.Open());
        for (const char *s : ShopDDL)
            ASSERT_TRUE(QSqlQuery(Conn.Database()).exec(QString::fromLatin1(s))) << s;
        // Answers every dialog at once with Ok, since a real message box would block the test. The
        // hook outlives the call and captures this, so TearDown has to take it out before the
        // fixture is destroyed.
        SetDialogHook([this](const TDialogRequest &r) {
            Messages << r.Text;
            return TDialogAnswer{QMessageBox::Ok, QString()};
        });
        B.resize(1000, 700);
        B.OnImportComplete = [this](QObject *, int count, const QString &text) {
            Completions << QStringLiteral("%1|%2").arg(count).arg(text);
        };
    }
    void TearDown() override { SetDialogHook(nullptr); }

    // Runs the event loop until Completions holds count entries or ten seconds have passed. The
    // count is the total since the test began, not the number of new ones: a test that has seen
    // one completion must pass 2 to wait for the next.
    bool WaitForCompletion(int count = 1)
    {
        QDeadlineTimer deadline(10000);
        while (Completions.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return Completions.size() >= count;
    }

    // Returns the first node with exactly this name, in model order, or null. After a repeated
    // import that is the node of the earlier one.
    const TQBTable *Node(const QString &name) const
    {
        for (const auto &n : B.Model.Nodes)
            if (n->Name == name)
                return n.get();
        return nullptr;
    }

    static inline int Serial = 0;
    QString Path;
    TDBConnection Conn;
    // Declared after Conn, so it is destroyed first and the connection still exists while the
    // builder goes away.
    TOstrivel B;
    QStringList Messages, Completions;
};

// Flattens a table's fields into one comparable line, in field order, such as "id INTEGER pk,
// customer_id INTEGER fk, total NUMERIC".
QString Fields(const TQBTable &t)
{
    QStringList parts;
    for (const TQBField &f : t.Fields)
        parts << f.Name + QLatin1Char(' ') + f.Type + (f.PrimaryKey ? QStringLiteral(" pk") : QString())
                     + (f.ForeignKey ? QStringLiteral(" fk") : QString());
    return parts.join(QStringLiteral(", "));
}

} // namespace

TEST_F(SchemaImportTest, WorkerReadsTablesKeysAndForeignKeysInOneStatementPerKind)
{
    std::vector<std::tuple<int, int, QString>> reports;
    TSchemaImportCallbacks cb;
    cb.Progress = [&](int c, int t, const QString &n) { reports.emplace_back(c, t, n); };
    // Called directly rather than through the builder, so the result is there on return and no
    // event loop is needed.
    const TSchemaImportResult r = ReadSchemaMetadata(Conn, QString(), cb);
    ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    // Four statements for six tables: a read per table would push the count past this.
    EXPECT_EQ(r.QueryCount, 4);
    ASSERT_EQ(r.Tables.size(), 6u);
    // Sorted by name with the view among the tables: big_orders is created last but comes first.
    // Its columns carry no key marks, although orders.id is a primary key.
    const std::vector<std::pair<QString, QString>> expected = {
        {"big_orders", "id INTEGER, total NUMERIC"},
        {"customers", "id INTEGER pk, name VARCHAR(40)"},
        {"lines", "order_id INTEGER pk, line_no INTEGER pk, qty INTEGER"},
        {"orders", "id INTEGER pk, customer_id INTEGER fk, total NUMERIC"},
        {"parts", "id INTEGER pk, parent_id INTEGER fk"},
        {"ships", "id INTEGER pk, order_id INTEGER fk, line_no INTEGER fk"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.Tables[i]->Name, expected[i].first);
        EXPECT_EQ(Fields(*r.Tables[i]), expected[i].second) << i;
        EXPECT_EQ(r.Tables[i]->Width, 200);
        // Progress counts from 1 and already knows the total at the first table: the first report
        // is (1, 6, "big_orders").
        EXPECT_EQ(reports[i], std::make_tuple(int(i) + 1, 6, expected[i].first));
    }
    QStringList fks;
    // TableId is an index into r.Tables, not a node id. The composite key of ships yields two
    // entries, in the order of its columns.
    for (const TQBImportForeignKey &k : r.ForeignKeys)
        fks << QStringLiteral("%1.%2>%3.%4").arg(r.Tables[size_t(k.TableId)]->Name, k.Column, k.RefTable, k.RefColumn);
    EXPECT_EQ(fks, QStringList({"orders.customer_id>customers.id", "parts.parent_id>parts.id",
                                "ships.order_id>lines.order_id", "ships.line_no>lines.line_no"}));
    EXPECT_TRUE(r.EmptyTables.isEmpty());

    // A cancel before the first read reads nothing.
    cb.Cancelled = [] { return true; };
    const TSchemaImportResult none = ReadSchemaMetadata(Conn, QString(), cb);
    EXPECT_TRUE(none.Cancelled);
    EXPECT_TRUE(none.Tables.empty());
    EXPECT_EQ(none.QueryCount, 0);
}

TEST_F(SchemaImportTest, ImportAddsTablesAndJoinsAsOneChange)
{
    B.Canvas->AddTable(QStringLiteral("existing"), 40, 40);
    // Taken after the node was added by hand, so the comparison below counts the import's own undo
    // step alone.
    const int undoBefore = B.UndoStates.size();
    int refreshes = 0;
    B.OnSQLChanged = [&](QObject *, const QString &) { ++refreshes; };
    B.ImportSchema(&Conn, QString());
    // The call returns while the import is still under way; the nodes may be checked only after
    // the wait.
    EXPECT_TRUE(B.ImportRunning);
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(Completions, QStringList({"6|"}));
    EXPECT_FALSE(B.ImportRunning);
    EXPECT_EQ(B.Model.Nodes.size(), 7u);
    // One refresh for six tables and four joins; a refresh per added item would show up here.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(B.UndoStates.size(), undoBefore + 1);
    // Composite keys give one join per column pair, a self-reference joins the node to itself.
    QStringList joins;
    // FromField and ToField are positions in the field lists, so "orders.1>customers.0" is
    // customer_id to id.
    for (const auto &r : B.Model.Relations)
        joins << QStringLiteral("%1.%2>%3.%4")
                     .arg(B.FindTable(r->FromTable)->Name)
                     .arg(r->FromField)
                     .arg(B.FindTable(r->ToTable)->Name)
                     .arg(r->ToField);
    EXPECT_EQ(joins, QStringList({"orders.1>customers.0", "parts.1>parts.0", "ships.1>lines.0", "ships.2>lines.1"}));
    for (const auto &r : B.Model.Relations)
        EXPECT_EQ(r->JoinType, int(jtInner));
    // No two boxes overlap, nor with the node that was there.
    for (size_t i = 0; i < B.Model.Nodes.size(); ++i)
        for (size_t j = i + 1; j < B.Model.Nodes.size(); ++j) {
            const TQBTable &a = *B.Model.Nodes[i], &b = *B.Model.Nodes[j];
            // QRect treats its edges as inclusive, so boxes that merely touch pass: one at X 40
            // with width 200 covers 40 to 239 and does not meet one that starts at 240.
            const QRect ra(a.X, a.Y, a.Width, NodeBoxHeight(a)), rb(b.X, b.Y, b.Width, NodeBoxHeight(b));
            EXPECT_FALSE(ra.intersects(rb)) << a.Name.toStdString() << " " << b.Name.toStdString();
        }
    // One undo takes the whole import back.
    B.Undo();
    // Only the node added by hand is left.
    EXPECT_EQ(B.Model.Nodes.size(), 1u);
    EXPECT_TRUE(B.Model.Relations.empty());

    // A second import adds every table again; its joins go to the first node of each name.
    B.Redo();
    B.ImportSchema(&Conn, QString());
    ASSERT_TRUE(WaitForCompletion(2));
    // The redo brings back 7 nodes and the second import adds 6.
    EXPECT_EQ(B.Model.Nodes.size(), 13u);
    const int firstCustomers = Node("customers")->Id;
    int toFirst = 0;
    for (const auto &r : B.Model.Relations)
        toFirst += r->ToTable == firstCustomers;
    // One join from each of the two orders nodes. Had the second import joined its own customers
    // node, this would be 1.
    EXPECT_EQ(toFirst, 2);
}

// Feeds CompleteImport a result built by hand, which allows schemas that SQLite's file cannot
// offer and needs neither a worker nor a wait.
TEST_F(SchemaImportTest, CompletionMatchesKeysBySchemaAndSkipsWhatCannotJoin)
{
    TSchemaImportResult r;
    r.DefaultSchema = QStringLiteral("public");
    // The order of these calls matters: fk names its table by position, so 2 below is
    // sales.orders.
    auto table = [&](const char *name, const char *schema, std::initializer_list<const char *> fields) {
        auto t = std::make_unique<TQBTable>();
        t->Name = QString::fromLatin1(name);
        t->Schema = QString::fromLatin1(schema);
        t->Width = 200;
        for (const char *f : fields)
            t->Fields.emplace_back(QString::fromLatin1(f), QStringLiteral("integer"), false, false);
        r.Tables.push_back(std::move(t));
    };
    table("customers", "", {"id"});
    table("customers", "sales", {"id"});
    table("orders", "sales", {"id", "customer_id"});
    auto fk = [&](int t, const char *col, const char *refSchema, const char *ref, const char *refCol) {
        TQBImportForeignKey k;
        k.TableId = t;
        k.Column = QString::fromLatin1(col);
        k.RefSchema = QString::fromLatin1(refSchema);
        k.RefTable = QString::fromLatin1(ref);
        k.RefColumn = QString::fromLatin1(refCol);
        r.ForeignKeys.push_back(k);
    };
    fk(2, "customer_id", "sales", "customers", "id");  // the same-named table of the other schema lends nothing
    fk(2, "customer_id", "sales", "customers", "id");  // twice: one join
    fk(2, "customer_id", "public", "customers", "id"); // the default schema is the node without one
    fk(2, "customer_id", "other", "customers", "id");  // not on the canvas
    fk(2, "customer_id", "sales", "CUSTOMERS", "id");  // another letter case
    fk(2, "missing", "sales", "customers", "id");
    B.CompleteImport(r);
    // Of the six keys the first and the third survive, in that order.
    ASSERT_EQ(B.Model.Relations.size(), 2u);
    EXPECT_EQ(B.FindTable(B.Model.Relations[0]->ToTable)->Schema, "sales");
    EXPECT_EQ(B.FindTable(B.Model.Relations[1]->ToTable)->Schema, "");
    // Two tables lie in sales, yet it is listed once, and the empty schema is not listed.
    EXPECT_EQ(B.Canvas->KnownSchemas, QStringList({"sales"}));
    // Ids come from the builder's one counter.
    EXPECT_NE(B.Model.Nodes[0]->Id, B.Model.Nodes[1]->Id);
    // Keys that cannot be joined are no error: the text stays empty and the count is that of the
    // tables.
    EXPECT_EQ(Completions, QStringList({"3|"}));
}

TEST_F(SchemaImportTest, FailuresAndEmptyTablesAreReported)
{
    // A database file that is no database: the listing fails, nothing is added.
    const QString bad = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("garbage.db"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    TDBConnection broken;
    broken.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + bad};
    // Opening succeeds because SQLite looks at the file's header only when it first reads; the
    // failure therefore comes during the import.
    ASSERT_TRUE(broken.Open());
    B.ImportSchema(&broken, QString());
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_TRUE(B.Model.Nodes.empty());
    // A failed import must not leave an undo step that would change nothing.
    EXPECT_TRUE(B.UndoStates.isEmpty());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("Schema import error: ")) << Messages[0].toStdString();
    EXPECT_TRUE(Completions[0].startsWith("0|") && Completions[0].size() > 2) << Completions[0].toStdString();
    EXPECT_FALSE(B.ImportRunning);

    // Tables that come back without fields are named, and the import is not a success.
    TSchemaImportResult r;
    r.Tables.push_back(std::make_unique<TQBTable>());
    r.Tables.back()->Name = QStringLiteral("hollow");
    r.EmptyTables << QStringLiteral("hollow");
    B.CompleteImport(r);
    EXPECT_EQ(Messages.last(), "Schema import error: These tables came back without fields: hollow");
    // The count is 1 although the import failed, so success shows in the empty text and not in the
    // count. The dialog adds the "Schema import error: " prefix, the completion does not.
    EXPECT_EQ(Completions.last(), "1|These tables came back without fields: hollow");
}

TEST_F(SchemaImportTest, CancelCloseAndDestroyEndTheImport)
{
    // Cancel right after the start: nothing is added, even when the worker's result arrives later.
    B.ImportSchema(&Conn, QString());
    // isHidden asks for the button's own flag; isVisible would be false here anyway, as the
    // builder is never shown.
    ASSERT_FALSE(B.SchemaImport->CancelButton()->isHidden());
    B.SchemaImport->CancelButton()->click();
    EXPECT_TRUE(B.SchemaImport->CancelButton()->isHidden());
    EXPECT_FALSE(B.ImportRunning);
    // The completion comes within the click itself, before any event is processed.
    ASSERT_EQ(Completions.size(), 1);
    EXPECT_EQ(Completions[0], "0|Import cancelled; nothing was imported.");
    // Keeps the event loop running so that a late result has time to arrive; the checks after it
    // then show that it changed nothing.
    QTest::qWait(300);
    EXPECT_TRUE(B.Model.Nodes.empty());
    EXPECT_EQ(Completions.size(), 1);
    EXPECT_TRUE(Messages.isEmpty());

    // Closing the connection cancels as well; a new import can start at once.
    B.ImportSchema(&Conn, QString());
    Conn.Close();
    EXPECT_FALSE(B.ImportRunning);
    EXPECT_EQ(Completions.size(), 2);
    ASSERT_TRUE(Conn.Open());
    B.ImportSchema(&Conn, QString());
    // Two cancelled imports have already reported, so this one is the third completion.
    ASSERT_TRUE(WaitForCompletion(3));
    EXPECT_EQ(Completions.last(), "6|");

    // A builder destroyed during an import takes nothing down with it.
    auto other = std::make_unique<TOstrivel>();
    other->ImportSchema(&Conn, QString());
    other.reset();
    // There is nothing to compare: the test fails by crashing if something still reaches for the
    // destroyed builder.
    QTest::qWait(300);
}

TEST_F(SchemaImportTest, PromptAsksOnceAndCancelCancels)
{
    QStringList asked;
    QString answer;
    bool confirm = true;
    // Stands in for the input dialog. It captures by reference, so the test steers later prompts
    // by changing answer and confirm; returning false is the user's cancel.
    B.InputBox = [&](const QString &caption, const QString &prompt, QString &value) {
        asked << caption + "|" + prompt;
        value = answer;
        return confirm;
    };
    confirm = false;
    B.PromptImportSchema(&Conn);
    EXPECT_FALSE(B.ImportRunning);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "Import Schema|Schema name (empty = all):\ne.g. dbo (SQL Server), public (PostgreSQL), empty "
                        "(Firebird/MySQL)");

    confirm = true;
    // Blanks alone count as an empty name, which imports all schemas: the completion below reports
    // all 6.
    answer = QStringLiteral("  \t ");
    B.PromptImportSchema(&Conn);
    EXPECT_TRUE(B.ImportRunning);
    // While it runs the command refuses a second import without asking.
    B.PromptImportSchema(&Conn);
    // The cancelled and the confirmed prompt; the refused call added none.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(Messages, QStringList({"Import already in progress."}));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(Completions[0], "6|");

    // A closed connection starts nothing and says nothing.
    Conn.Close();
    B.ImportSchema(&Conn, QString());
    EXPECT_FALSE(B.ImportRunning);
    EXPECT_EQ(Completions.size(), 1);
}

TEST_F(SchemaImportTest, InMemoryDatabaseIsReadOnItsOwnConnection)
{
    TDBConnection mem;
    // SQLite gives each connection to :memory: a database of its own, so a second connection would
    // find no tables. Seeing local_rows proves that the open connection was read.
    mem.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
    ASSERT_TRUE(mem.Open());
    ASSERT_TRUE(QSqlQuery(mem.Database()).exec("CREATE TABLE local_rows (a INTEGER, b TEXT)"));
    B.ImportSchema(&mem, QString());
    ASSERT_TRUE(WaitForCompletion());
    ASSERT_EQ(B.Model.Nodes.size(), 1u);
    EXPECT_EQ(Fields(*B.Model.Nodes[0]), "a INTEGER, b TEXT");
}

TEST(SchemaImportPlacement, PlacesLikeTheFreePlaceSearchOneNodeAfterTheOther)
{
    // Mixed heights, an existing node, and more nodes than the area holds.
    for (int count : {12, 400}) {
        TQBModel reference;
        auto seed = std::make_unique<TQBTable>();
        seed->X = 300;
        seed->Y = 200;
        reference.Nodes.push_back(std::move(seed));
        std::vector<std::unique_ptr<TQBTable>> placed;
        placed.push_back(std::make_unique<TQBTable>(*reference.Nodes[0]));
        // Built once, while placed holds only the seed; FindFreePosition gets the whole model for
        // every node. Both must still arrive at the same places.
        TQBFreePlacer placer(placed);
        for (int i = 0; i < count; ++i) {
            auto n = std::make_unique<TQBTable>();
            n->Width = 200;
            // Field counts run 0, 7, 1, 8, 2 and so on; as 7 and 13 share no factor, any 13 nodes
            // in a row have each count from 0 to 12 once, which varies the box heights.
            for (int f = 0; f < (i * 7) % 13; ++f)
                n->Fields.emplace_back(QStringLiteral("f%1").arg(f), QStringLiteral("INTEGER"), false, false);
            // Copied before either search sets a position, so both start from the same node.
            auto copy = std::make_unique<TQBTable>(*n);
            FindFreePosition(reference, NodeBoxHeight(*n), n->X, n->Y);
            placer.Place(*copy);
            // Stops at the first difference, since one node placed elsewhere can shift all that
            // follow.
            ASSERT_EQ(std::make_pair(copy->X, copy->Y), std::make_pair(n->X, n->Y)) << count << " node " << i;
            reference.Nodes.push_back(std::move(n));
            placed.push_back(std::move(copy));
        }
    }
}
