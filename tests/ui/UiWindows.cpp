// Every dialog and window of the program, as the window test opens them. A new window adds
// its entry here, so it is checked in every language from then on.
#include "UiCheck.h"

#include "ai/AIAssistantDialog.h"
#include "ai/AIQueryDialog.h"
#include "ai/SchemaAIDialog.h"
#include "app/AboutBox.h"
#include "app/recent/FileHistoryDialog.h"
#include "app/MainWindow.h"
#include "app/recent/RecentProjectsDialog.h"
#include "app/TaxQueryConversion.h"
#include "app/update/UpdatePanel.h"
#include "auth/LoginDialog.h"
#include "auth/UserManagementDialog.h"
#include "auth/UsersStore.h"
#include "commands/CommandMenu.h"
#include "compare/DataCompareDialog.h"
#include "compare/DBTagCompareDialog.h"
#include "compare/SchemaDiffDialog.h"
#include "commands/ImportDDLDialog.h"
#include "designer/SchemaDesigner.h"
#include "editor/sql/SQLEditor.h"
#include "editor/exec/SQLExecParamsDialog.h"
#include "editor/exec/SQLExecutionSession.h"
#include "explorer/tools/ERDiagram.h"
#include "explorer/tools/ERDiagramWindow.h"
#include "explorer/tools/FindUsage.h"
#include "explorer/localdata/LocalDataImport.h"
#include "explorer/connections/NewConnectionWizard.h"
#include "explorer/objects/ObjectWizards.h"
#include "explorer/ExplorerTree.h"
#include "editor/results/SessionWait.h"
#include "explorer/SchemaReader.h"
#include "explorer/objects/ScriptRunner.h"
#include "explorer/connections/SshSettingsDialog.h"
#include "explorer/tools/ToolWizards.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/OffThread.h"
#include "platform/SafeFormat.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/documents/QBDocuments.h"
#include "querybuilder/documents/QBHistory.h"
#include "querybuilder/import/SchemaCompareDialog.h"
#include "querybuilder/run/BuilderRun.h"
#include "querybuilder/run/QueryResultsWindow.h"
#include "querybuilder/explain/PerfAdvisorDialog.h"
#include "querybuilder/explain/PlanCompareDialog.h"
#include "querybuilder/explain/PlanGraphWindow.h"
#include "platform/Connection.h"
#include "platform/SafeFormat.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include <QApplication>

using namespace qv;

namespace uitest {

namespace {

// A builder with one table of a few typed fields and one CTE, for the canvas's dialogs.
struct TBuilderHost {
    TOstrivel B;
    // Found through the builder, not created here, so the host doesn't delete it. It can be used
    // only while B lives, which for the canvas entries is the length of one Open call.
    TQBTable *T = nullptr;

    TBuilderHost()
    {
        B.resize(1240, 700);
        const QString lang = TLanguageManager::Instance()->CurrentLanguage;
        // The builder takes a number where the language manager holds a code: "it" gives 1, "de"
        // 2, "fr" 3, and the other codes fall through to 0. For example "ja" and "en" both give 0.
        // The code is read when the host is built, so a host made before a language change would
        // keep the earlier number.
        B.SetLanguage(lang == QLatin1String("it") ? 1 : lang == QLatin1String("de") ? 2 : lang == QLatin1String("fr") ? 3 : 0);
        // AddTable hands back an id, which FindTable turns into the table itself. The fields can
        // only be added once that lookup is done.
        T = B.FindTable(B.Canvas->AddTable(QStringLiteral("customers"), 40, 40));
        // The order of the fields counts: the entries in Windows() pick them by position.
        // Fields[1] is "name", the VARCHAR(40), which the CASE WHEN and window function dialogs
        // receive. A field put in front would silently move those dialogs to another one.
        T->Fields.emplace_back(QStringLiteral("id"), QStringLiteral("INTEGER"), true, false);
        T->Fields.emplace_back(QStringLiteral("name"), QStringLiteral("VARCHAR(40)"), false, false);
        T->Fields.emplace_back(QStringLiteral("created"), QStringLiteral("DATE"), false, false);
    }
};

// Wraps a call that opens a modal dialog on the builder as an Open function. The call blocks while
// the test's timer finds the dialog, checks it and rejects it. The empty pointer handed back then
// tells the test there is nothing more to show.
template <class F>
std::function<std::unique_ptr<QWidget>()> Canvas(F run)
{
    return [run] {
        // Built inside the lambda, so each call gets a fresh host in the language current at that
        // moment. What one entry adds, such as a CTE or a snippet, goes with its host. The host
        // must outlive run, since the dialog works on its builder.
        TBuilderHost h;
        run(h);
        return std::unique_ptr<QWidget>();
    };
}

// Makes an Open function for a window that needs nothing but constructor arguments. They are taken
// by value and kept in the lambda from the time the list is built, so a text that depends on the
// language must not be passed here: it would stay in the language of that first call. Such entries
// write their own lambda and call Tr inside it.
template <class W, class... A>
std::function<std::unique_ptr<QWidget>()> Make(A... args)
{
    // The lambda isn't mutable, so W receives its kept arguments as constants and can't move out
    // of them; the same values serve again for the next language. A nullptr argument is kept as
    // nullptr_t, so it still converts to whatever pointer type the constructor wants.
    return [=] { return std::unique_ptr<QWidget>(new W(args...)); };
}

TVelmoraAuth *Auth() { return TVelmoraAuth::Instance(); }

// A small SQLite database for the results window, open for the whole test run.
TDBConnection *ResultsConnection()
{
    // Closed with the application, before the SQL drivers go.
    static TDBConnection *conn = nullptr;
    // The connection is static rather than local, so the post routine can reach it without a
    // capture, which a plain function pointer could not carry. Setting it back to null after the
    // delete means a later call would build a new connection instead of using the deleted one.
    if (!conn) {
        conn = new TDBConnection;
        qAddPostRoutine([] {
            delete conn;
            conn = nullptr;
        });
    }
    // An SQLite database in memory lives and dies with its connection, so the table is made again
    // each time the connection has to be opened. While it stays open this block is skipped: a
    // second CREATE TABLE would fail, and the rows would already be there.
    if (!conn->Connected()) {
        conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
        conn->Open();
        QSqlQuery q(conn->Database());
        q.exec(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, photo BLOB)"));
        // The two rows cover the cases a grid has to draw: row 1 has a name and a NULL photo, row
        // 2 a NULL name and a photo of two bytes, 00 and FF.
        q.exec(QStringLiteral("INSERT INTO customers VALUES (1, 'Rossi', NULL), (2, NULL, x'00FF')"));
    }
    return conn;
}

// A wait of work that goes on until its Cancel is pressed; shown modal, so nothing is handed back.
std::unique_ptr<QWidget> ServerWait(const TWaitTexts &texts)
{
    // Both lambdas share this flag: the work reads it and the cancel sets it. The shared pointer
    // keeps it alive until the last of them is gone, whichever ends later, and the atomic lets
    // them run on different threads.
    auto end = std::make_shared<std::atomic<bool>>(false);
    RunAndWaitCancellable(
        nullptr,
        [end] {
            // The work ends by itself after 2000 sleeps of at least 10 ms, so about 20 seconds,
            // even if nobody cancels. That is longer than the 10 seconds after which the test's
            // timer starts closing visible dialogs, so the wait is still up when that happens.
            // After a cancel, the loop sees the flag at the end of its current sleep.
            for (int i = 0; i < 2000 && !*end; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        },
        texts,
        [end] {
            *end = true;
            // Setting the flag just asks the loop to end. The work may still be in its 10 ms sleep
            // when this returns, so the outcome says it is stopping, not that it has stopped.
            return TCancelOutcome::Stopping;
        });
    return std::unique_ptr<QWidget>();
}

} // namespace

// The list is built once, on the first call, but each Open runs again for every language. In the
// test that first call comes after the language is set to "it", so a text translated while the
// list is built would stay Italian in the other eight. For that reason Tr is called inside the
// lambdas. Names must be unique, as they become part of the picture's file name and a repeated one
// would overwrite the earlier picture.
const std::vector<TUiWindow> &Windows()
{
    static const std::vector<TUiWindow> list = {
        {"MainWindow", [] { return std::unique_ptr<QWidget>(new TForm3(nullptr, true)); }},
        {"UpdatePanel",
         [] {
             // The panel as it offers a newer version, with its label, progress bar and buttons.
             auto panel = std::make_unique<TPanelUpdate01>();
             panel->BuildUpdateControls();
             return std::unique_ptr<QWidget>(std::move(panel));
         }},
        {"RecentProjects", Make<TMRUDLG>()},
        {"About", Make<TdlgInfo>()},
        {"SchemaDesigner", [] {
             auto d = std::make_unique<TSchemaDesigner>();
             d->resize(900, 600);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"SchemaColumnDialog", [] {
             // The pattern for a dialog that its owner opens modally: the owner is a local that is
             // not shown, the call blocks until the check has closed the dialog, and the owner is
             // destroyed after that. Handing back the owner instead would make the test check the
             // owner, not the dialog.
             TSchemaDesigner d;
             d.ShowColumnDialog(1, 2);
             return std::unique_ptr<QWidget>();
         }},
        {"SchemaTableDialog", [] {
             TSchemaDesigner d;
             d.ShowTableDialog(0);
             return std::unique_ptr<QWidget>();
         }},
        {"SchemaImportDDL", [] {
             // The text and the dialect are there to receive the answer. The check rejects the
             // dialog, so nothing reads them afterwards.
             QString text;
             std::optional<TSQLDialect> dialect = sdPostgreSQL;
             AskImportDDLText(nullptr, text, dialect);
             return std::unique_ptr<QWidget>();
         }},
        {"FileHistory", Make<THistory>()},
        {"QueryConversion", Make<TBrennoForm>()},
        {"Login", [] { return std::unique_ptr<QWidget>(new TLoginDialog(Auth(), true)); }},
        {"FirstRun", [] { return std::unique_ptr<QWidget>(new TFirstRunDialog(Auth())); }},
        {"UserManagement", [] { return std::unique_ptr<QWidget>(new TUserManagementDialog(Auth())); }},
        {"NewUser", [] { return std::unique_ptr<QWidget>(new TNewUserDialog(Auth())); }},
        {"ChangeRole", [] { return std::unique_ptr<QWidget>(new TChangeRoleDialog(TVelmoraRole::Developer)); }},
        {"ChangePassword", [] { return std::unique_ptr<QWidget>(new TChangePasswordDialog(Auth(), QString())); }},
        {"ConnectionWizard",
         [] {
             // The wizard is checked while its explorer lives; both go when the check ends.
             struct THost : QWidget {
                 // The order of these two members matters. The wizard is built with the tree's
                 // address, so the tree comes first, and members are destroyed in reverse, so the
                 // wizard goes before the tree. The wizard is also a child of the host, but as a
                 // member it is destroyed before the QWidget base and takes itself off the list of
                 // children, so it isn't deleted twice.
                 TPalvenor Tree;
                 TNewConnectionWizard Wizard{&Tree, this};
             };
             auto *host = new THost;
             // The driver is chosen by its place in the combo, counted from 0. If drivers are
             // added or reordered before it, this number has to follow, or the check covers
             // another driver's fields.
             host->Wizard.ComboDriver->setCurrentIndex(4); // PostgreSQL: every field of the page, TLS too
             // exec() holds here until the test's timer has checked the wizard and rejected it, so
             // the host can be deleted right after. The host itself is not shown and not handed
             // back: it is just an empty parent.
             host->Wizard.exec();
             delete host;
             return std::unique_ptr<QWidget>();
         }},
        {"ConnectionWizardFile",
         [] {
             // The file page with the hint under the kind of file.
             struct THost : QWidget {
                 TPalvenor Tree;
                 TNewConnectionWizard Wizard{&Tree, this};
             };
             auto *host = new THost;
             // The page is selected before exec(), because the check starts as soon as the timer
             // finds the modal dialog and would otherwise see the first state of the wizard.
             host->Wizard.SelectPage(1, 0);
             host->Wizard.exec();
             delete host;
             return std::unique_ptr<QWidget>();
         }},
        {"SSHSettings",
         [] {
             // The dialog edits a slot that lives as long as the dialog.
             struct THost : QWidget {
                 TConnectionSlot Slot;
                 THost()
                 {
                     Slot.Name = QStringLiteral("warehouse");
                     Slot.SSHHost = QStringLiteral("bastion.example.org");
                     Slot.SSHUser = QStringLiteral("deploy");
                 }
             };
             auto *host = new THost;
             auto *dialog = new TSSHSettingsDialog(host->Slot, host);
             dialog->exec();
             delete host;
             return std::unique_ptr<QWidget>();
         }},
        {"DdlCreateIndex", [] {
             // No connection is added to this explorer, so the table name passed in is what the
             // dialog has to work with. The statement it would write into sql is dropped.
             TPalvenor tree;
             QString sql;
             tree.ShowCreateIndexDialog(QStringLiteral("customers"), sql);
             return std::unique_ptr<QWidget>();
         }},
        {"DdlCreateView", [] {
             TPalvenor tree;
             QString sql;
             tree.ShowCreateViewDialog(sql);
             return std::unique_ptr<QWidget>();
         }},
        {"DdlAddForeignKey", [] {
             TPalvenor tree;
             QString sql;
             tree.ShowAddForeignKeyDialog(QStringLiteral("orders"), sql);
             return std::unique_ptr<QWidget>();
         }},
        {"DdlCreateSequence", [] {
             TPalvenor tree;
             QString sql;
             tree.ShowCreateSequenceDialog(sql);
             return std::unique_ptr<QWidget>();
         }},
        {"DdlResetSequence", [] {
             TPalvenor tree;
             QString sql;
             tree.ShowResetSequenceDialog(QStringLiteral("seq_orders"), sql);
             return std::unique_ptr<QWidget>();
         }},
        // Work the server has not answered yet: its wait with Cancel, which the check presses.
        {"CatalogueReadWait", [] { return ServerWait(CatalogWaitTexts()); }},
        {"GridSaveWait", [] { return ServerWait(SessionWaitTexts()); }},
        {"ScriptWait", [] { return ServerWait(ScriptWaitTexts()); }},
        {"TransactionWait", [] { return ServerWait(TransactionWaitTexts()); }},
        {"CreateTableWizard", [] { return std::unique_ptr<QWidget>(new TCreateTableWizard(nullptr, nullptr, nullptr, sdPostgreSQL)); }},
        {"AlterTableWizard",
         [] {
             TAlterColumnDef c;
             c.Name = QStringLiteral("NAME");
             c.TypeName = QStringLiteral("VARCHAR(40)");
             return std::unique_ptr<QWidget>(new TAlterTableWizard(nullptr, nullptr, {c}, nullptr, sdMySQL, QStringLiteral("CUSTOMERS")));
         }},
        {"CreateTriggerWizard", [] { return std::unique_ptr<QWidget>(new TCreateTriggerWizard(nullptr, sdFirebird, QStringLiteral("ORDERS"))); }},
        {"CreateProcWizard", [] { return std::unique_ptr<QWidget>(new TCreateProcWizard(nullptr, sdFirebird)); }},
        {"ProcFromBodyWizard", [] { return std::unique_ptr<QWidget>(new TCreateProcFromBodyWizard(nullptr, sdPostgreSQL)); }},
        {"DropObjectsWizard",
         [] {
             std::vector<TDropObjectItem> items = {{dokTable, QStringLiteral("orders"), QStringLiteral("orders"), false, -1},
                                                   {dokIndex, QStringLiteral("ix_orders"), QStringLiteral("orders"), true, 0}};
             return std::unique_ptr<QWidget>(new TDropWizardForm(nullptr, items, sdPostgreSQL, QStringLiteral("local"), nullptr));
         }},
        {"SQLEditor",
         [] {
             // As the main window shows it: the toolbar in the current language.
             auto e = std::make_unique<TSQLEditor>(nullptr, false);
             e->RetranslateToolbar();
             // The same as moving the pointer: ownership goes from the editor's pointer to one of
             // the base type. Deleting through QWidget is fine, since QObject's destructor is
             // virtual.
             return std::unique_ptr<QWidget>(e.release());
         }},
        {"FindReplace", [] {
             TSQLEditor e(nullptr, false);
             e.ShowFindReplace();
             return std::unique_ptr<QWidget>();
         }},
        {"FormatterOptions", [] {
             TSQLEditor e(nullptr, false);
             e.ShowFormatterOptions();
             return std::unique_ptr<QWidget>();
         }},
        {"EditorHistory", [] {
             TSQLEditor e(nullptr, false);
             // Added to this editor before the dialog opens, so the list has an entry whose text
             // can be checked.
             e.AddToHistory(QStringLiteral("SELECT id, name FROM customers"));
             e.ShowQueryHistory();
             return std::unique_ptr<QWidget>();
         }},
        {"ExecParams", [] {
             return std::unique_ptr<QWidget>(
                 new TSQLExecParamsDialog({QStringLiteral("customer_id"), QStringLiteral("from_date")}));
         }},
        {"BuilderParams", [] {
             return std::unique_ptr<QWidget>(new TBuilderParamsDialog({QStringLiteral("customer_id"), QStringLiteral("from_date")},
                                                                     {pvInteger, pvDate}));
         }},
        {"QueryResults", [] {
             auto w = std::make_unique<TQueryResultsWindow>(ResultsConnection(), QStringLiteral("SELECT id, name, photo FROM customers"),
                                                            QStringList());
             // Start and Wait come before the window is handed over, so the check and the picture
             // see the two rows of the table instead of a query still under way.
             w->Start();
             w->Wait();
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"DataCompare", [] {
             // Both choices point to the same connection, so the compare needs no second database
             // and finds the same tables and rows on both sides.
             std::vector<TDCConnectionChoice> c = {{QStringLiteral("customers db"), ResultsConnection(), 0},
                                                   {QStringLiteral("copy"), ResultsConnection(), 0}};
             auto d = std::make_unique<TDataCompareDialog>(std::move(c), [](const QString &, int) {});
             d->CompareClick(); // the in-memory database compares on this thread: filled on return
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"ColumnStatistics", [] {
             auto d = std::make_unique<TColumnStatsDialog>(Tr(QStringLiteral("editor.qr_stats_title")) + QStringLiteral("customers.id"));
             QList<TColumnStatsRow> rows;
             QString error;
             // The dialog is given its figures instead of reading them: the statement is built for
             // customers.id in the SQLite dialect, run on the shared in-memory connection, and the
             // rows it yields are passed to ShowRows.
             ReadColumnStats(nullptr, ResultsConnection(), ColumnStatsStatement(sdSQLite, QStringLiteral("customers"), QStringLiteral("id"), true),
                             true, &rows, &error);
             d->ShowRows(rows);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"ExplainPlanGraph", [] {
             // A small plan in the shape PostgreSQL prints: the join at level 0 and its two inputs
             // at level 1. The last row has no cost in its text and carries -1 where the others
             // have a positive number.
             return std::unique_ptr<QWidget>(std::make_unique<TPlanGraphWindow>(
                 std::vector<TQBPlanRow>{{0, QStringLiteral("Hash Join  (cost=1.09..2.22 rows=3 width=8)"), 12.5},
                                         {1, QStringLiteral("Seq Scan on orders  (cost=0.00..1.03 rows=3 width=4)"), 4},
                                         {1, QStringLiteral("Hash"), -1}},
                 QStringLiteral("PostgreSQL")));
         }},
        {"PlanComparison", [] {
             return std::unique_ptr<QWidget>(std::make_unique<TPlanCompareDialog>(
                 QStringLiteral("SELECT * FROM orders"), QStringLiteral("Seq Scan on orders\r\n"), true,
                 [](const QString &, bool *ok) {
                     *ok = true;
                     // Answers in place of a server, so the comparison can be run offline. The
                     // plan differs from the first one, an index scan against a sequential scan,
                     // which gives the dialog a difference to show.
                     return QStringLiteral("Index Scan using pk on orders\r\n");
                 }));
         }},
        {"PerformanceAdvisor", [] {
             return std::unique_ptr<QWidget>(std::make_unique<TPerfAdvisorDialog>(
                 std::vector<TQBPerfFinding>{{QStringLiteral("??  MISSING INDEX"), QStringLiteral("orders"), QStringLiteral("city"),
                                              QStringLiteral("Used in WHERE condition without an index"),
                                              QStringLiteral("CREATE INDEX \"idx_orders_city\" ON \"orders\" (\"city\");")}},
                 TIndexCatalog::Live));
         }},
        {"WhereCondition", Canvas([](TBuilderHost &h) {
             // The dialog gets the node's address, so the node has to live until the dialog is
             // closed. As a local of this call it does, because the call blocks.
             TWhereNode node;
             h.B.Canvas->ShowWhereConditionDialog(&node, h.T, 2);
         })},
        {"CaseWhen", Canvas([](TBuilderHost &h) { h.B.Canvas->CaseWhenEditor(*h.T, h.T->Fields[1]); })},
        {"SchemaCompare", [] {
             // Three rows with three different statuses. The CHANGED row packs three differences
             // into one text, which makes it the longest and so the one most likely to outgrow its
             // column.
             const std::vector<TQBCompareRow> rows = {
                 {QStringLiteral("ADDED"), QStringLiteral("orders"), QStringLiteral("2 fields")},
                 {QStringLiteral("CHANGED"), QStringLiteral("customers"), QStringLiteral("+ email, city type changed, - name")},
                 {QStringLiteral("UNCHANGED"), QStringLiteral("logs"), QStringLiteral("no changes")}};
             return std::unique_ptr<QWidget>(new TQBSchemaCompareDialog(rows));
         }},
        {"WindowFunction", Canvas([](TBuilderHost &h) { h.B.Canvas->WindowFunctionEditor(h.T->Fields[1]); })},
        {"ScalarFunctionWizard", Canvas([](TBuilderHost &h) { h.B.Canvas->ShowScalarFunctionWizard(h.T->Id, 1); })},
        {"SubqueryEditor", Canvas([](TBuilderHost &h) { h.B.Canvas->SubqueryEditor(*h.T); })},
        {"AddSubquery", Canvas([](TBuilderHost &h) { h.B.Canvas->ShowAddSubqueryDialog(); })},
        {"SearchDiagram", Canvas([](TBuilderHost &h) { h.B.Canvas->ShowSearchDialog(); })},
        {"EditCTE", Canvas([](TBuilderHost &h) {
             // The CTE is added here and not by TBuilderHost, so the other canvas dialogs open
             // without one. AddCTE's result goes straight to the editor, which needs an existing
             // CTE to edit.
             h.B.Canvas->EditCTEDialog(h.B.Canvas->AddCTE(QStringLiteral("recent_orders"),
                                                          QStringLiteral("SELECT id FROM customers"), false));
         })},
        {"QueryHistory", Canvas([](TBuilderHost &h) {
             // An empty history only shows a message; two entries open the dialog itself.
             AddHistoryEntry(h.B.QueryHistory, QStringLiteral("SELECT id FROM customers"), QString(),
                             QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
             // The dates are fixed, not taken from the clock, so the entries read the same in
             // every run and the pictures can be compared.
             AddHistoryEntry(h.B.QueryHistory, QStringLiteral("SELECT name FROM customers WHERE id = 1"), QString(),
                             QDateTime(QDate(2026, 3, 2), QTime(17, 5)));
             // Without Documents no dialog opens, and the entry ends with no problems to report.
             if (h.B.Documents)
                 h.B.Documents->ShowHistoryDialog();
         })},
        {"AIAssistant", [] {
             // The settings and the history are static because the dialog is handed back and used
             // after this lambda has returned; locals would be gone by then. They are shared by
             // the dialogs of all languages, so a change made by one would be seen by the next.
             static TAISettings settings;
             static TAIHistory history = {{QStringLiteral("user"), QStringLiteral("top customers")},
                                          {QStringLiteral("assistant"), QStringLiteral("SELECT * FROM customers")}};
             return std::unique_ptr<QWidget>(new TAIAssistantDialog(settings, history, TAIChatHost{}));
         }},
        // The explorer and the designer outlive every check (kept to the end of the process).
        {"SchemaAI", [] {
             static auto *tree = new TPalvenor;
             static auto *designer = new TSchemaDesigner;
             return std::unique_ptr<QWidget>(new TSchemaAIDialog(true, designer->ToJSON(), tree, designer));
         }},
        {"SchemaAIImport", [] {
             // These are not the objects of the entry above: each lambda has its own statics, so
             // the two entries don't share an explorer or a designer. Within this entry, one pair
             // serves all languages.
             static auto *tree = new TPalvenor;
             static auto *designer = new TSchemaDesigner;
             auto d = std::make_unique<TSchemaAIDialog>(false, QString(), tree, designer);
             d->Pages->setCurrentIndex(1);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"AIQuery", Canvas([](TBuilderHost &h) {
             // The dialog is a local of this call, so it is destroyed before the host that Canvas
             // made, whose builder it was given.
             TAIQueryDialog d(h.B, QString());
             d.exec();
         })},
        {"TagCompare", [] {
             // The dialog receives the addresses of these two lists and is used after the lambda
             // returns, so they are static. They are matched by position: the first connection
             // goes with "dev", the second with "prod". Both connections are null, as this entry
             // shows the dialog before any compare.
             static const std::vector<TDBConnection *> conns{nullptr, nullptr};
             static const QStringList names{QStringLiteral("dev"), QStringLiteral("prod")};
             return std::unique_ptr<QWidget>(new TDBTagCompareDialog(nullptr, &conns, &names, sdPostgreSQL));
         }},
        // After a compare: the list, the script, the run button and what was not compared.
        {"TagCompareResult", [] {
             static std::vector<std::unique_ptr<TDBConnection>> open;
             static std::vector<TDBConnection *> conns;
             static const QStringList names{QStringLiteral("dev"), QStringLiteral("prod")};
             // The databases are created for the first language and reused for the others; the
             // dialog and its compare are new each time. open owns the connections, while conns
             // holds plain pointers to them in the same order, the form the dialog takes.
             if (open.empty()) {
                 // The first schema is "dev", the second "prod". They differ in several ways at
                 // once: name is VARCHAR(60) NOT NULL with a default against VARCHAR(40), score
                 // with its CHECK, the index and the view are on one side, and the legacy column
                 // on the other.
                 const char *const schemas[] = {
                     "CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(60) NOT NULL DEFAULT 'x', score INTEGER"
                     " CHECK (score >= 0));\nCREATE INDEX ix_name ON customers (name DESC);\n"
                     "CREATE VIEW names AS SELECT id, name FROM customers;",
                     "CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40), legacy TEXT);"};
                 for (const char *sql : schemas) {
                     // The compare reads each side on a connection of its own: files, not memory.
                     const QString path = qvtest::ScratchDir() + QStringLiteral("/ui_tag_%1.db").arg(conns.size());
                     // The file may be left from an earlier run. Its customers table would make
                     // CREATE TABLE fail and leave the old schema in place. The number in the name
                     // is the count of connections so far, so the two files are ui_tag_0.db and
                     // ui_tag_1.db.
                     QFile::remove(path);
                     auto c = std::make_unique<TDBConnection>();
                     c->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
                     c->Open();
                     QSqlQuery q(c->Database());
                     // The SQLite driver runs one statement per exec, so the text is cut at its
                     // line breaks: three statements for the first schema, one for the second. A
                     // statement written over several lines would be cut in pieces.
                     for (const QString &statement : QString::fromLatin1(sql).split(QLatin1Char('\n')))
                         q.exec(statement);
                     // The plain pointer is taken before the move, since c is empty afterwards. It
                     // stays valid when open grows, because only the owning pointers move, not the
                     // connections.
                     conns.push_back(c.get());
                     open.push_back(std::move(c));
                 }
             }
             auto d = std::make_unique<TDBTagCompareDialog>(nullptr, &conns, &names, sdSQLite);
             // click() runs the button's own handler as a user's press would, so the dialog fills
             // itself through its normal path before it is handed over.
             d->FCompareButton->click();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"SchemaCompareResult", [] {
             // These entries hold no translated text, so they can be built once for all languages.
             // The notes on what was not compared go through Tr, so they are made again at each
             // call below.
             static const std::vector<TSchemaDiffEntry> entries{
                 {0, QStringLiteral("COLUMN"), QStringLiteral("CUSTOMERS.NOTE"),
                  QStringLiteral("ALTER TABLE \"customers\" ADD COLUMN \"note\" VARCHAR(255);")},
                 {1, QStringLiteral("TABLE"), QStringLiteral("OLD"),
                  QStringLiteral("-- DROP TABLE IF EXISTS \"old\" CASCADE;  -- tabella non nel diagramma")}};
             return std::unique_ptr<QWidget>(new TSchemaDiffDialog(
                 nullptr, entries, nullptr, sdPostgreSQL, QStringLiteral("live"),
                 {Tr(QStringLiteral("tc.nc_never")), Fmt(Tr(QStringLiteral("tc.nc_partial_index")), QStringLiteral("customers.ix_open"))}));
         }},
        {"QuerySnippets", Canvas([](TBuilderHost &h) {
             // Added before the dialog opens, so its list shows a name, a category and a statement
             // instead of being empty.
             h.B.AddSnippet(QStringLiteral("Recent customers"), QStringLiteral("SELECT id FROM customers"),
                            QStringLiteral("Reports"), QString());
             h.B.ShowSnippetsDialog();
         })},
        {"FindRename", Canvas([](TBuilderHost &h) { h.B.ShowFindRenameDialog(); })},
        {"KeyboardShortcuts", Canvas([](TBuilderHost &h) { h.B.ShowShortcutsDialog(); })},
        {"PrintOptions", Canvas([](TBuilderHost &h) { h.B.PrintDiagram(QString()); })},
        {"DDLScript", Canvas([](TBuilderHost &h) { h.B.Canvas->Services.DDLScriptDialog(); })},
        {"ExportDiagram", Canvas([](TBuilderHost &h) { h.B.Canvas->Services.ExportDiagramDialog(); })},
        {"ImportMapping",
         Make<TImportMappingDialog>(QStringLiteral("customers.csv"), QStringLiteral("customers"),
                                    QStringList{QStringLiteral("id"), QStringLiteral("full_name"), QStringLiteral("created")},
                                    QStringList{QStringLiteral("1"), QStringLiteral("Ann Lee"), QStringLiteral("2026-03-01")},
                                    QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("created")},
                                    nullptr)},
        {"BackupWizard", Make<TToolWizard>(TToolKind::Backup, sdPostgreSQL,
                                           QStringList{QStringLiteral("Server=db.example.org"), QStringLiteral("Database=warehouse")},
                                           nullptr)},
        {"RestoreWizard", Make<TToolWizard>(TToolKind::Restore, sdFirebird,
                                            QStringList{QStringLiteral("Database=/srv/data/warehouse.fdb")}, nullptr)},
        {"ERDiagram", [] {
             // The diagram goes through its real steps: the schema is read from the shared
             // database, the tables are given their places, the page is built from both, and the
             // window is built around it. The window's owner is then changed to a QWidget pointer
             // with release().
             const TERDReadResult r = ReadERDSchema(*ResultsConnection());
             return std::unique_ptr<QWidget>(
                 BuildERDWindow(nullptr, ERDWindowCaption(QStringLiteral(":memory:"), 1, 0),
                                BuildERDHtml(r.Schema, LayoutERD(r.Schema.Tables)))
                     .release());
         }},
        {"FindUsage", [] {
             ShowFindUsageDialog(nullptr, ResultsConnection(), QStringLiteral("customers"), sdSQLite);
             return std::unique_ptr<QWidget>();
         }},
        // The explorer with a connection open and its folders shown.
        {"ExplorerTree", [] {
             auto tree = std::make_unique<TPalvenor>();
             auto *conn = new TDBConnection;
             conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
             conn->Open();
             // The table is created before the connection is added, so it is there when the
             // explorer reads the database. Each in-memory connection has a database of its own,
             // so this table doesn't appear in the one ResultsConnection opens.
             QSqlQuery(conn->Database()).exec(QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, total REAL)"));
             tree->AddConnection(conn, nullptr, QStringLiteral("shop"), nullptr);
             tree->resize(420, 900);
             // Opens two levels, the top items and their children; anything deeper stays as it is.
             // The parent is expanded first and childCount() is read again on each turn, so
             // children added by the expansion are opened too.
             for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                 QTreeWidgetItem *top = tree->topLevelItem(i);
                 top->setExpanded(true);
                 for (int k = 0; k < top->childCount(); ++k)
                     top->child(k)->setExpanded(true);
             }
             return std::unique_ptr<QWidget>(std::move(tree));
         }},
        // The questions about a project another window changed, a script that lost its
        // server and a secret kept in clear, as the program asks them.
        {"ProjectChangedOnDisk", [] {
             // The box is built and handed back instead of being asked through the program's
             // dialogs, because the test installs a hook there that answers Cancel.
             return std::unique_ptr<QWidget>(CreateQuestionBox(nullptr, Tr(QStringLiteral("app.name")),
                                                               Fmt(Tr(QStringLiteral("msg.project_changed_on_disk")),
                                                                   QStringLiteral("warehouse.mfdproj")),
                                                               ChangedProjectButtons(), QMessageBox::Cancel));
         }},
        {"ScriptReconnect", [] {
             // The lambda returns a pointer to QMessageBox, which converts to the QWidget pointer
             // that Open promises. The number fills the placeholder in the translated text, so the
             // width is checked with a real value in it.
             return std::make_unique<QMessageBox>(QMessageBox::Question, Tr(QStringLiteral("app.name")),
                                                  Fmt(Tr(QStringLiteral("editor.script.reconnect_ask")), 6412),
                                                  QMessageBox::Yes | QMessageBox::No);
         }},
        {"SecretsInClear", [] {
             return std::make_unique<QMessageBox>(QMessageBox::Question, Tr(QStringLiteral("app.name")),
                                                  Tr(QStringLiteral("msg.secrets_kept_in_clear")), QMessageBox::Yes | QMessageBox::No);
         }},
        // The questions that keep typed work and result edits, as the program asks them.
        {"UnsavedTabClose", [] {
             return std::make_unique<QMessageBox>(QMessageBox::Question, Tr(QStringLiteral("app.name")),
                                                  Fmt(Tr(QStringLiteral("editor.unsaved_tab_close")), QStringLiteral("  warehouse orders")),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
         }},
        {"PendingEditsRerun", [] {
             // The two values fill the text in order, the tab's name and then the count.
             return std::make_unique<QMessageBox>(QMessageBox::Question, Tr(QStringLiteral("app.name")),
                                                  Fmt(Tr(QStringLiteral("edit.pending_rerun")), QStringLiteral("warehouse orders"), 12),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
         }},
        {"UnsavedDesignClose", [] {
             return std::make_unique<QMessageBox>(QMessageBox::Question, Tr(QStringLiteral("app.name")),
                                                  Tr(QStringLiteral("sd.unsaved_close")),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
         }},
        // Qt's own texts: standard buttons, the line edit's menu and the file dialog.
        {"QtMessageBox", [] {
             auto box = std::make_unique<QMessageBox>(QMessageBox::Question, Tr(QStringLiteral("app.name")),
                                                      Tr(QStringLiteral("msg.changes_applied")),
                                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
             return std::unique_ptr<QWidget>(std::move(box));
         }},
        {"QtLineEditMenu", [] {
             // The menu's actions work on the line edit, so the edit has to outlive the menu
             // handed back and is static for that. The menu belongs to the caller, which deletes
             // it after the check.
             static QLineEdit edit;
             edit.setText(QStringLiteral("orders"));
             return std::unique_ptr<QWidget>(edit.createStandardContextMenu());
         }},
        {"QtFileDialog", [] {
             auto d = std::make_unique<QFileDialog>(nullptr, Tr(QStringLiteral("action.load_project")), QDir::tempPath());
             // A native file dialog is drawn by the system and has no child widgets to check. With
             // this option Qt builds the dialog from its own widgets, whose texts can be read.
             d->setOption(QFileDialog::DontUseNativeDialog);
             // The test gives a size of its own only to a QMainWindow, so this one is set here. As
             // a resizable QDialog it is checked at 760 by 480, then at its smallest size, and
             // then put back.
             d->resize(760, 480);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
    };
    return list;
}

} // namespace uitest
