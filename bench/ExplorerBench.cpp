// Explorer benchmark: a database with 10,000 tables; times the expansion of
// the Tables folder and a keystroke in the search box, and applying the filter.
// SQLite always; PostgreSQL when QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB are set.
// "--show" keeps the tree and the wizard on screen for a screenshot.
#include "BenchSupport.h"

#include "explorer/connections/NewConnectionWizard.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Style.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>

using namespace qv;

namespace {

// The numbers below depend on this value: five-digit names from t_00000 to t_09999, batches of 500
// that divide it evenly, and a tenth of the tables matching the filter.
constexpr int TableCount = 10000;

double Ms(QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Looks at direct children only and returns the first match in tree order, or nullptr if there is
// none.
QTreeWidgetItem *ChildStartingWith(QTreeWidgetItem *node, const QString &prefix)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0).startsWith(prefix))
            return node->child(i);
    return nullptr;
}

// The connection stays in the tree afterwards, so connections must be the number added so far,
// this one included, and each must hold the same table names.
void Measure(const char *engine, TPalvenor &tree, TDBConnection *conn, const QString &name, int connections)
{
    tree.AddConnection(conn, nullptr, name, nullptr);
    // Takes the last top-level item, which relies on AddConnection putting the new node at the
    // end.
    QTreeWidgetItem *node = tree.topLevelItem(tree.topLevelItemCount() - 1);
    node->setExpanded(true);
    // The label goes through Tr, so the search follows the language in use.
    QTreeWidgetItem *tables = ChildStartingWith(node, Tr(QStringLiteral("tree.tables")));
    QV_BENCH_CHECK(tables, "%s: no Tables folder", engine);
    QElapsedTimer t;
    t.start();
    tables->setExpanded(true);
    // Events are processed inside the timed part, so layout and paint work queued by the expansion
    // is counted with it.
    QApplication::processEvents();
    const double expand = Ms(t);
    QV_BENCH_CHECK(tables->childCount() == TableCount, "%s: the folder shows %d of %d tables", engine, tables->childCount(), TableCount);
    std::printf("%-10s expand Tables folder (%d tables): %8.1f ms\n", engine, tables->childCount(), expand);

    QLineEdit *box = tree.SearchBox();
    const QString text = QStringLiteral("t_04");
    double worst = 0, total = 0;
    box->clear();
    // Types the text one character at a time: "t", "t_", "t_0", "t_04". That makes four timed
    // keystrokes, each matching fewer names or as many as the one before.
    for (int i = 1; i <= text.size(); ++i) {
        t.restart();
        box->setText(text.left(i));
        QApplication::processEvents();
        const double k = Ms(t);
        worst = qMax(worst, k);
        total += k;
    }
    std::printf("%-10s filter keystroke: mean %6.2f ms, worst %6.2f ms (%s)\n", engine, total / text.size(), worst,
                qPrintable(tree.SearchHint()));
    t.restart();
    // "t_04" fits t_04000 to t_04999, so 1000 tables in each connection: 1000 matches are expected
    // with one connection and 2000 with two.
    tree.FilterTables(text);
    QApplication::processEvents();
    std::printf("%-10s apply filter (Enter, %d matches): %8.1f ms\n", engine, int(tree.FilterMatches.size()), Ms(t));
    // The filter covers every connection in the tree, each holding the same names.
    QV_BENCH_CHECK(tree.FilterMatches.size() == TableCount / 10 * connections, "%s: the filter matches %d tables", engine,
                   int(tree.FilterMatches.size()));
    t.restart();
    tree.ClearTableFilter();
    QApplication::processEvents();
    std::printf("%-10s clear filter: %8.1f ms\n", engine, Ms(t));
    box->clear();
}

// Relies on Fail not returning, as no value is returned after it. Callers can therefore ignore the
// result and go on to the next statement.
bool Exec(QSqlQuery &q, const QString &sql)
{
    if (q.exec(sql))
        return true;
    qvbench::Fail("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

} // namespace

int main(int argc, char **argv)
{
    const bool show = argc > 1 && QByteArray(argv[1]) == "--show";
    // Must be set before QApplication is built, which picks the platform plugin then. A value
    // already in the environment is kept.
    if (!show && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    ApplyDarkStyle(app);

    QWidget window;
    window.resize(420, 900);
    auto *layout = new QHBoxLayout(&window);
    // The window is the parent and deletes the tree; the window itself is declared after app and
    // so is destroyed before it.
    auto *tree = new TPalvenor(&window);
    layout->addWidget(tree);
    tree->RebuildTree();
    window.show();

    const QString path = QDir::tempPath() + QStringLiteral("/qv_explorer_bench.db");
    // A file left by an earlier run already holds the tables, and CREATE TABLE would fail on them.
    QFile::remove(path);
    auto *sqlite = new TDBConnection;
    sqlite->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
    QString error;
    if (!sqlite->Open(&error)) {
        qvbench::Fail("SQLite: %s", qPrintable(error));
    }
    {
        QSqlQuery q(sqlite->Database());
        // One transaction for all 10,000 statements; without it each CREATE TABLE would be
        // committed to disk separately.
        sqlite->Database().transaction();
        for (int i = 0; i < TableCount; ++i)
            Exec(q, QStringLiteral("CREATE TABLE t_%1 (id INTEGER PRIMARY KEY, name TEXT)").arg(i, 5, 10, QLatin1Char('0')));
        sqlite->Database().commit();
    }
    Measure("SQLite", *tree, sqlite, QStringLiteral("Bench"), 1);

    if (!qEnvironmentVariableIsEmpty("QV_TEST_PG_HOST")) {
        auto *pg = new TDBConnection;
        pg->Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + qEnvironmentVariable("QV_TEST_PG_HOST"),
                      QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_PG_PORT"),
                      QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_PG_DB"),
                      QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_PG_USER"),
                      QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_PG_PASSWORD")};
        if (!pg->Open(&error)) {
            qvbench::Fail("PostgreSQL: %s", qPrintable(error));
        } else {
            QSqlQuery q(pg->Database());
            // A run stopped before its cleanup leaves the tables: dropped in batches, as one
            // DROP of 10,000 tables overflows the server's lock table.
            for (int round = 0; round < 40; ++round) {
                // Counts what is left before each batch. A full set of 10,000 takes 20 rounds and
                // the next count ends the loop; the cap of 40 rounds covers 20,000 tables.
                Exec(q, QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'qv_bench'"));
                if (!q.next() || q.value(0).toInt() == 0)
                    break;
                Exec(q, QStringLiteral("DO $$ DECLARE r record; BEGIN FOR r IN SELECT tablename FROM pg_tables WHERE schemaname = 'qv_bench' "
                                       "LIMIT 500 LOOP EXECUTE 'DROP TABLE qv_bench.' || quote_ident(r.tablename); END LOOP; END $$"));
            }
            // CASCADE also removes objects other than tables, which the batches above do not
            // touch.
            Exec(q, QStringLiteral("DROP SCHEMA IF EXISTS qv_bench CASCADE"));
            Exec(q, QStringLiteral("CREATE SCHEMA qv_bench"));
            // Batches keep each transaction inside the server's lock table.
            for (int from = 0; from < TableCount; from += 500)
                Exec(q, QStringLiteral("DO $$ BEGIN FOR i IN %1..%2 LOOP EXECUTE format('CREATE TABLE qv_bench.t_%s (id int PRIMARY KEY, name text)', "
                                       "lpad(i::text, 5, '0')); END LOOP; END $$").arg(from).arg(from + 499));
            // The SQLite connection is still in the tree, hence 2.
            Measure("PostgreSQL", *tree, pg, QStringLiteral("BenchPg"), 2);
            QSqlQuery cleanup(pg->Database());
            // Uses the same ranges as the creation, 0 to 499 up to 9500 to 9999, so every table
            // made there is dropped.
            for (int from = 0; from < TableCount; from += 500)
                Exec(cleanup, QStringLiteral("DO $$ BEGIN FOR i IN %1..%2 LOOP EXECUTE format('DROP TABLE qv_bench.t_%s', "
                                             "lpad(i::text, 5, '0')); END LOOP; END $$").arg(from).arg(from + 499));
            // Without CASCADE this succeeds only on an empty schema, so a table missed by the
            // batches makes the bench fail here.
            Exec(cleanup, QStringLiteral("DROP SCHEMA qv_bench"));
        }
    }

    if (show) {
        TNewConnectionWizard *wizard = new TNewConnectionWizard(tree, nullptr);
        wizard->SelectPage(0, 4);
        wizard->move(460, 40);
        wizard->show();
        tree->SearchBox()->setText(QStringLiteral("t_04"));
        tree->scrollToTop();
        // Closes the windows after 15 seconds. This path returns without reaching the removal
        // below, so the database file stays until the next run deletes it at its start.
        QTimer::singleShot(15000, &app, &QApplication::quit);
        return app.exec();
    }
    QFile::remove(path);
    return qvbench::Finish();
}
