// Explorer commands benchmark on a 10,000-table SQLite catalogue: the editor's
// completion feed (read on a worker thread, timed until it reaches the editor,
// with the longest stall of the UI thread meanwhile) and building the context
// menu of a table node.
#include "BenchSupport.h"

#include "explorer/ExplorerLinks.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>

using namespace qv;

namespace {

// Drives both the creation loop and the later checks, so the feed and the folder are each compared
// with the number of tables really made.
constexpr int TableCount = 10000;

// Takes the completion lists and nothing else.
class TFeedEditor : public TExplorerEditorLink {
public:
    int Tables = 0;
    // Ends the wait loop in main; it is set after Tables, so a true value means the count is
    // already filled in.
    bool Fed = false;
    void SetSuspendBuilderTabSync(bool) override {}
    int AddTab(const QString &, const QString &, int) override { return 1; }
    void SetTabConnection(int, TDBConnection *) override {}
    void SetTabBuilderTabId(int, int) override {}
    void SetGroupConnection(int, TDBConnection *) override {}
    void SetTabGroupFilter(int) override {}
    void SetExecConnection(TDBConnection *) override {}
    TDBConnection *ExecConnection() const override { return nullptr; }
    void RemoveGroupTabs(int) override {}
    int TabCountInGroup(int) const override { return 1; }
    void SetSchemaInfo(const QStringList &tables, const QMap<QString, QStringList> &) override
    {
        // The explorer first clears what another connection left; the feed is the read's.
        if (tables.isEmpty())
            return;
        Tables = tables.size();
        Fed = true;
    }
    void SetDialect(TSQLDialect) override {}
};

} // namespace

int main(int argc, char **argv)
{
    // The variable must be set before QApplication is constructed, which picks its platform plugin
    // from it. A value the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    const QString path = QDir::tempPath() + QStringLiteral("/qv_explorer_menu_bench.db");
    // A file left over from an earlier run already holds these tables, and the CREATE TABLE
    // statements would fail on it.
    QFile::remove(path);
    {
        TDBConnection c;
        c.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
        QString error;
        if (!c.Open(&error)) {
            qvbench::Fail("SQLite: %s", qPrintable(error));
        }
        QSqlQuery q(c.Database());
        // Without one enclosing transaction SQLite would commit after each CREATE TABLE, 10,000
        // times in all. The number is padded to five digits, so 42 gives t_00042 and the names
        // sort in numeric order.
        c.Database().transaction();
        for (int i = 0; i < TableCount; ++i)
            QV_BENCH_CHECK(q.exec(QStringLiteral("CREATE TABLE t_%1 (id INTEGER PRIMARY KEY, name TEXT, amount NUMERIC(15,2), created DATE)")
                       .arg(i, 5, 10, QLatin1Char('0'))), "%s", qPrintable(q.lastError().text()));
        c.Database().commit();
        c.Close();
    }

    TPalvenor tree;
    TFeedEditor editor;
    tree.resize(400, 800);
    tree.show();
    auto *conn = new TDBConnection;
    conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
    QString error;
    if (!conn->Open(&error)) {
        qvbench::Fail("SQLite: %s", qPrintable(error));
    }

    // The feed starts when the slot is registered; the UI thread keeps ticking meanwhile.
    QElapsedTimer total, tick;
    // Longest gap between two ticks, in milliseconds. The 5 ms interval is part of it, so an idle
    // thread still shows about 5 rather than 0.
    double worstStall = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        worstStall = qMax(worstStall, tick.nsecsElapsed() / 1e6);
        tick.restart();
    });
    // Both clocks run before AddConnection, because the feed starts inside that call and its
    // synchronous part has to count too.
    total.start();
    tick.start();
    ticker.start();
    tree.AddConnection(conn, &editor, QStringLiteral("Bench"), nullptr);
    const double registered = total.nsecsElapsed() / 1e6;
    // The ticker keeps waking the event loop, so the flag and the 60 second limit are tested
    // often. A timeout merely leaves the loop; the check below then reports it.
    while (!editor.Fed && total.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double feed = total.nsecsElapsed() / 1e6;
    ticker.stop();
    QV_BENCH_CHECK(editor.Fed && editor.Tables == TableCount, "the editor has %d of %d tables after %.0f ms", editor.Tables, TableCount, feed);
    std::printf("completion feed (%d tables, 4 columns each): %8.1f ms until the editor has it\n", editor.Tables, feed);
    std::printf("  registering the slot held the UI thread     %8.1f ms; longest UI stall meanwhile %6.1f ms\n", registered, worstStall);

    // The menu of a table node, built as a right click does.
    QTreeWidgetItem *node = tree.topLevelItem(tree.topLevelItemCount() - 1);
    // The node is expanded before its children are searched, and the folder before its tables are
    // counted, so items added on expansion are seen.
    node->setExpanded(true);
    QTreeWidgetItem *tables = nullptr;
    // The label is matched by its translated beginning only, so text after the word does not
    // matter. With several matches the last one wins.
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0).startsWith(Tr(QStringLiteral("tree.tables"))))
            tables = node->child(i);
    QV_BENCH_CHECK(tables, "no Tables folder");
    tables->setExpanded(true);
    QV_BENCH_CHECK(tables->childCount() == TableCount, "the folder shows %d of %d tables", tables->childCount(), TableCount);
    QTreeWidgetItem *table = tables->child(tables->childCount() / 2);
    // No mouse event takes place here, so the node is set by hand to the same item that
    // BuildContextMenu receives.
    tree.ContextNode = table;
    constexpr int Rounds = 200;
    double worst = 0, sum = 0;
    QElapsedTimer t;
    // The worst round is kept beside the mean, so that one slow build is not averaged away over
    // 200.
    for (int i = 0; i < Rounds; ++i) {
        t.restart();
        tree.BuildContextMenu(table);
        const double ms = t.nsecsElapsed() / 1e6;
        worst = qMax(worst, ms);
        sum += ms;
    }
    std::printf("context menu of a table (%d entries, %d tables listed): mean %6.3f ms, worst %6.3f ms\n",
                int(tree.ContextMenu()->actions().size()), tables->childCount(), sum / Rounds, worst);
    QFile::remove(path);
    return qvbench::Finish();
}
