// Connect benchmark: a database of 10,000 tables with 5 columns each is
// connected with the SQL editor and the builder linked as in the main window;
// times the connect until the editor's completion holds every table, and the
// longest gap between the ticks of a 10 ms timer on the window's thread meanwhile.
// SQLite always; PostgreSQL when QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB are set.
#include "BenchSupport.h"

#include "app/ComponentLinks.h"
#include "editor/sql/SQLCompletion.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/connections/ConnectionFiles.h"
#include "explorer/ExplorerTree.h"
#include "platform/Connection.h"
#include "querybuilder/QueryBuilder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>

using namespace qv;

namespace {

// Both setups, the wait loop and the checks take this number. The PostgreSQL setup creates tables
// in whole batches of 500, so it has to be a multiple of 500: 10,200 would create 10,500 tables
// and fail the equality check.
constexpr int TableCount = 10000;

// Connects params and waits for the completion; prints the time and the longest tick gap.
void Measure(const char *engine, TPalvenor &tree, TSQLEditor &editor, const QStringList &params, const QString &name)
{
    // worstGap is kept in nanoseconds, worstAt in milliseconds since clock started.
    QElapsedTimer clock, sinceTick;
    qint64 worstGap = 0, worstAt = 0;
    QTimer ticker;
    ticker.setInterval(10);
    ticker.setTimerType(Qt::PreciseTimer);
    // A tick is delivered only while this thread handles events, so a call that blocks the thread
    // shows up as one long gap, recorded by the first tick after it. The normal 10 ms interval is
    // part of each gap.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (sinceTick.nsecsElapsed() > worstGap) {
            worstGap = sinceTick.nsecsElapsed();
            worstAt = clock.elapsed();
        }
        sinceTick.restart();
    });
    ticker.start();
    sinceTick.start();
    clock.start();
    // Nothing here deletes conn: it is handed to the tree by AddConnection and given up through
    // RemoveConnection at the end.
    auto *conn = new TDBConnection;
    conn->Params = params;
    QString error;
    // As the wizard and the tree do: the server is first reached off the window's thread.
    QElapsedTimer step;
    // step restarts before each phase, so the probe, open and register figures do not overlap,
    // while clock runs on over all of them.
    step.start();
    QV_BENCH_CHECK(ProbeOpenOffThread(nullptr, params, &error), "%s: %s", engine, qPrintable(error));
    const double probe = step.nsecsElapsed() / 1e6;
    step.restart();
    QV_BENCH_CHECK(conn->Open(&error), "%s: %s", engine, qPrintable(error));
    const double open = step.nsecsElapsed() / 1e6;
    step.restart();
    tree.AddConnection(conn, tree.Editor, name, tree.QueryBuilder);
    const double add = step.nsecsElapsed() / 1e6;
    const double registered = clock.nsecsElapsed() / 1e6;
    std::printf("%-10s probe off the window's thread %6.1f ms, open %6.1f ms, register the slot %6.1f ms\n", engine, probe, open, add);
    // The fill needs this thread's events, so the loop keeps handling them; after 120 s it gives
    // up and the check below reports how far the fill came. Any 10,000 tables end the wait, so the
    // completion must not still hold those of an earlier run.
    while (editor.CompletionEngine->Tables.size() < TableCount && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Taken before the settling time, so those 100 ms do not count towards the fill target.
    const double filled = clock.nsecsElapsed() / 1e6;
    QV_BENCH_CHECK(editor.CompletionEngine->Tables.size() == TableCount, "%s: the completion holds %lld of %d tables after %.0f ms", engine,
                   qlonglong(editor.CompletionEngine->Tables.size()), TableCount, filled);
    // A few more ticks, so a stall right after the fill is counted too.
    const qint64 settle = clock.elapsed() + 100;
    while (clock.elapsed() < settle)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Stopped before the schema is handed over again below, so that this extra call cannot become
    // the longest gap.
    ticker.stop();
    // The part of the fill that runs on the window's thread: handing the read to the editor.
    for (const TConnectionSlot &s : tree.Slots)
        if (s.Connection == conn) {
            QElapsedTimer hand;
            hand.start();
            // The completion is already full here; the call is repeated only to time it on its
            // own.
            tree.Editor->SetSchemaInfo(s.SchemaTables, s.SchemaColumns);
            std::printf("%-10s handing the schema to the editor: %8.1f ms\n", engine, hand.nsecsElapsed() / 1e6);
        }
    const qsizetype columns = editor.CompletionEngine->AllColumns.size();
    std::printf("%-10s connect returned after %8.1f ms\n", engine, registered);
    QV_BENCH_CHECK(columns == 5 * TableCount, "%s: the completion holds %lld of %d columns", engine, qlonglong(columns), 5 * TableCount);
    std::printf("%-10s completion filled (%lld tables, %lld columns) after %8.1f ms\n", engine,
                qlonglong(editor.CompletionEngine->Tables.size()), qlonglong(columns), filled);
    std::printf("%-10s longest gap between 10 ms ticks: %8.1f ms, ending at %lld ms\n", engine, worstGap / 1e6, qlonglong(worstAt));
    // The engine's name picks the target: SQLite is judged by the longest stall, any other name by
    // the fill time. The QByteArray makes this a comparison of text, not of pointers. A gap of
    // 62,000,000 ns gives 62 ms and misses the limit of 50, which is counted for the exit code but
    // does not stop the run.
    if (QByteArray(engine) == "SQLite")
        qvbench::Target("SQLite 10k tables: longest stall of the window's thread", worstGap / 1e6, qvbench::AtMost, 50, "ms");
    else
        qvbench::Target("PostgreSQL 10k tables: connect until the completion is filled", filled, qvbench::AtMost, 1000, "ms");
    tree.RemoveConnection(conn);
}

// Tables go in batches first: one DROP of 10,000 tables overflows the server's lock table.
void DropBenchSchema(QSqlQuery &q)
{
    // A full schema of 10,000 tables takes 20 rounds of 500, and the 21st count finds 0 and leaves
    // the loop. The limit of 40 rounds keeps it from running forever; what is left then falls to
    // the CASCADE below.
    for (int round = 0; round < 40; ++round) {
        qvbench::Exec(q, QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname='qv_connect_bench'"));
        if (!q.next() || q.value(0).toInt() == 0)
            break;
        qvbench::Exec(q, QStringLiteral("DO $$ DECLARE r record; BEGIN FOR r IN SELECT tablename FROM pg_tables WHERE schemaname='qv_connect_bench' "
                               "LIMIT 500 LOOP EXECUTE 'DROP TABLE qv_connect_bench.' || quote_ident(r.tablename); END LOOP; END $$"));
    }
    qvbench::Exec(q, QStringLiteral("DROP SCHEMA IF EXISTS qv_connect_bench CASCADE"));
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which reads the platform when it is constructed. A platform
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();

    QWidget window;
    window.resize(1200, 900);
    auto *layout = new QHBoxLayout(&window);
    auto *tree = new TPalvenor(&window);
    auto *editor = new TSQLEditor(&window, true);
    auto *builder = new TOstrivel(&window);
    layout->addWidget(tree);
    layout->addWidget(editor);
    layout->addWidget(builder);
    // The tree and the editor are given addresses from links, so it must live as long as they use
    // them. Measure passes tree.Editor and tree.QueryBuilder on, so both are set before the first
    // call.
    TComponentLinks links(*editor, *builder);
    editor->SetQueryBuilder(&links.EditorToBuilder());
    tree->Editor = &links.ExplorerToEditor();
    tree->QueryBuilder = &links.ExplorerToBuilder();
    tree->RebuildTree();
    window.show();
    // The window's first frames are drawn before anything is measured.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 300)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    const QString path = QDir::tempPath() + QStringLiteral("/qv_connect_bench.db");
    // A failed check ends the process without reaching the removal at the end; a file left that
    // way would make CREATE TABLE fail on names that exist.
    QFile::remove(path);
    {
        // The block closes the setup query and connection before Measure opens the same file.
        TDBConnection setup;
        setup.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        QString error;
        QV_BENCH_CHECK(setup.Open(&error), "SQLite: %s", qPrintable(error));
        QSqlQuery q(setup.Database());
        // One transaction for all tables; otherwise SQLite would commit each CREATE TABLE to disk
        // separately.
        setup.Database().transaction();
        // The number is padded to five digits, so 42 gives t_00042, the same names lpad makes for
        // PostgreSQL.
        for (int i = 0; i < TableCount; ++i)
            qvbench::Exec(q, QStringLiteral("CREATE TABLE t_%1 (id INTEGER PRIMARY KEY, name VARCHAR(40), amount NUMERIC(12,2), created DATE, note TEXT)")
                        .arg(i, 5, 10, QLatin1Char('0')));
        setup.Database().commit();
    }
    Measure("SQLite", *tree, *editor, {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path}, QStringLiteral("Bench"));

    if (!qEnvironmentVariableIsEmpty("QV_TEST_PG_HOST")) {
        const QStringList params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + qEnvironmentVariable("QV_TEST_PG_HOST"),
                                    QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_PG_PORT"),
                                    QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_PG_DB"),
                                    QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_PG_USER"),
                                    QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_PG_PASSWORD")};
        // This connection stays open during Measure, which opens its own, because the schema is
        // dropped through it afterwards.
        TDBConnection setup;
        setup.Params = params;
        QString error;
        QV_BENCH_CHECK(setup.Open(&error), "PostgreSQL: %s", qPrintable(error));
        {
            // The inner block ends the query before its connection goes away.
            QSqlQuery q(setup.Database());
            // Clears what a run that stopped early left behind, so that CREATE SCHEMA does not
            // meet an existing one.
            DropBenchSchema(q);
            // The batches include both ends: from = 500 creates t_00500 to t_00999. QString::arg
            // replaces only %1 and %2 and leaves the %s for the server's format().
            qvbench::Exec(q, QStringLiteral("CREATE SCHEMA qv_connect_bench"));
            // Batches keep each transaction inside the server's lock table.
            for (int from = 0; from < TableCount; from += 500)
                qvbench::Exec(q, QStringLiteral("DO $$ BEGIN FOR i IN %1..%2 LOOP EXECUTE format('CREATE TABLE qv_connect_bench.t_%s (id int PRIMARY KEY, "
                                       "name varchar(40), amount numeric(12,2), created date, note text)', lpad(i::text, 5, '0')); END LOOP; END $$")
                            .arg(from).arg(from + 499));
            Measure("PostgreSQL", *tree, *editor, params, QStringLiteral("BenchPg"));
            DropBenchSchema(q);
        }
    }
    // Work still in the global pool ends while the window and the database file exist.
    QThreadPool::globalInstance()->waitForDone();
    QFile::remove(path);
    return qvbench::Finish();
}
