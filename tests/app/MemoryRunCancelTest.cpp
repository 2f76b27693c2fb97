// A long statement on an in-memory SQLite connection and on a local-data one (files
// loaded into an in-memory database), in the real window: it runs off the window's
// thread, the result bar's Cancel ends it at once, and the data is there after.
#include "StallMeter.h"
#include "WorkAreaFixture.h"

#include "editor/results/ResultGrid.h"
#include "explorer/connections/ConnectionFiles.h"

#include <QElapsedTimer>
#include <QToolButton>

namespace {

// The counter c climbs from 1 and stops at x = 1000000000, and COUNT(*) yields its single row only
// after all of them, so no part of a result can arrive early. It reads no table, so both tests can
// run it unchanged.
const char *const LongCount =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000000) SELECT COUNT(*) FROM c";

// Tighter than the 10000 ms that CancelLongCount waits, so a slow cancel fails with a measured
// time and the run still gets to end.
constexpr qint64 MemoryEndLimitMs = 1000;

struct MemoryRunCancel : WorkAreaWindow {
    // Runs sql through the editor and returns one string per row with the cells joined by '|', so
    // the row (1, 'one') becomes "1|one". A run that gives no result returns a single made-up row
    // holding the status text, which then shows up in the caller's comparison.
    QStringList Rows(const QString &sql)
    {
        E->reEditor->setFocus();
        E->SetText(sql);
        QTest::keyClick(E->reEditor, Qt::Key_F5);
        TResultSession *session = W->ExecLink->Session();
        // Not being busy is not enough: a run can end without a result, and the model is read
        // right below.
        if (!WaitFor([&] { return !TabBusy() && session->HasResult(); }, 10000))
            return {QStringLiteral("<no result: ") + session->StatusText + QLatin1Char('>')};
        QStringList rows;
        for (int r = 0; r < session->Model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < session->Model()->columnCount(); ++c)
                cells << session->Model()->data(session->Model()->index(r, c)).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Runs the long count with F5, presses the result bar's Cancel after a while, and
    // checks that the window's thread stayed free and the run ended in time.
    void CancelLongCount()
    {
        E->reEditor->setFocus();
        E->SetText(QString::fromLatin1(LongCount));
        // Created before the key press, so that a stall while the run is being started counts too.
        qvtest::TStallMeter stall;
        QTest::keyClick(E->reEditor, Qt::Key_F5);
        QTest::qWait(700);
        // If the count were already over, Cancel would have nothing to end and the timing below
        // would prove nothing. A failed ASSERT leaves only this helper, which is why callers wrap
        // it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(TabBusy()) << "the count ended on its own: " << W->ExecLink->Session()->StatusText.toStdString();
        QToolButton *cancel = GridCancel();
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(cancel->isEnabled());
        QElapsedTimer pressed;
        pressed.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !TabBusy(); }, 10000)) << "Cancel did not end the run";
        // Taken before the checks and measured from just before the click, so it includes the
        // wait's own polling.
        const qint64 ended = pressed.elapsed();
        EXPECT_LT(ended, MemoryEndLimitMs);
        EXPECT_LT(stall.WorstMs(), qvtest::StallLimitMs);
        RecordProperty("end_ms", int(ended));
        RecordProperty("worst_stall_ms", int(stall.WorstMs()));
    }
};

} // namespace

TEST_F(MemoryRunCancel, InMemoryConnection)
{
    auto *conn = new TDBConnection;
    // SQLite gives each separate connection to ":memory:" its own empty database, so a run on a
    // second plain connection would not find the table kept.
    conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
    ASSERT_TRUE(conn->Open());
    QSqlQuery q(conn->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE kept (id INTEGER PRIMARY KEY, label TEXT)")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO kept VALUES (1, 'one'), (2, 'two')")));
    X->AddConnection(conn, X->Editor, QStringLiteral("Memory"), X->QueryBuilder);
    // Every F5 below relies on the editor being bound to conn.
    ASSERT_EQ(E->ExecConnection, conn);
    // The tab writes into the connection's database, not into one of its own.
    E->reEditor->setFocus();
    E->SetText(QStringLiteral("INSERT INTO kept VALUES (3, 'three')"));
    QTest::keyClick(E->reEditor, Qt::Key_F5);
    // Asks through conn itself and not through the tab: two rows from the setup plus the tab's one
    // make 3.
    ASSERT_TRUE(WaitFor([&] {
        QSqlQuery n(conn->Database());
        return n.exec(QStringLiteral("SELECT COUNT(*) FROM kept")) && n.next() && n.value(0).toInt() == 3;
    }));
    // The new row can be visible before the tab has finished its run, and the next F5 needs an
    // idle tab.
    ASSERT_TRUE(WaitFor([&] { return !TabBusy(); }));
    ASSERT_NO_FATAL_FAILURE(CancelLongCount());
    // Read once through the editor and once through conn directly, so both ways in must still work
    // after the cancel.
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, label FROM kept ORDER BY id")),
              (QStringList{QStringLiteral("1|one"), QStringLiteral("2|two"), QStringLiteral("3|three")}));
    QSqlQuery back(conn->Database());
    ASSERT_TRUE(back.exec(QStringLiteral("SELECT COUNT(*) FROM kept")) && back.next());
    EXPECT_EQ(back.value(0).toInt(), 3);
}

TEST_F(MemoryRunCancel, LocalDataConnection)
{
    const QString folder = qvtest::ScratchDir() + QStringLiteral("/memory-cancel");
    QDir(folder).removeRecursively();
    // The folder is emptied and made again, so a file left by an earlier run cannot be loaded.
    QDir().mkpath(folder);
    {
        // The inner block closes the file, which puts its bytes on disk before the folder is
        // opened as local data.
        QFile f(folder + QStringLiteral("/orders.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("id,total\n1,9.5\n2,12\n");
    }
    auto *conn = new TDBConnection;
    conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
    QString error;
    ASSERT_TRUE(OpenWithLocalSQLKeys(*conn, {QStringLiteral("LocalSQLFolder=") + folder + QLatin1Char('/'), QStringLiteral("LocalSQLType=3")},
                                     &error))
        << error.toStdString();
    X->AddConnection(conn, X->Editor, QStringLiteral("Files"), X->QueryBuilder);
    ASSERT_EQ(E->ExecConnection, conn);
    TConnectionSlot *slot = nullptr;
    // LoadLocalSQLTable takes the slot and not the connection, so the slot that AddConnection made
    // is looked up by its connection pointer.
    for (TConnectionSlot &s : X->Slots)
        if (s.Connection == conn)
            slot = &s;
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(X->LoadLocalSQLTable(*slot, QStringLiteral("orders")));
    ASSERT_NO_FATAL_FAILURE(CancelLongCount());
    // SQLite ignores letter case in table names, so ORDERS finds the table loaded as orders.
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, total FROM ORDERS ORDER BY id")), (QStringList{QStringLiteral("1|9.5"), QStringLiteral("2|12")}));
}
