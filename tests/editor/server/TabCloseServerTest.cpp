// Closing an editor tab whose result is read through an open cursor: the cursor
// is given back on the tab's own session before that session closes, so nothing
// runs on a connection that is going, and the window is never held.
#include "StallMeter.h"
#include "TestSupport.h"

#include "editor/exec/SQLExecEditorLink.h"
#include "editor/results/ResultSession.h"
#include "editor/sql/SQLEditor.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct TCase {
    const char *Name;
    const char *DriverId;
    TSQLDialect Dialect;
    // The last digits of the row counts don't matter, only the size: the shorter query must give
    // over 1000 rows, the longer must outlast its first change signal.
    const char *Rows; // more rows than one block, in no order of their own
    const char *Many; // rows enough to be still read on when the tab closes
    // Counts the cursors the server holds for the session; null where the engine keeps none.
    const char *Cursors;
};

// Firebird has no row generator here, so a system table is joined to itself: twice for the
// finished read, a third time to make the long one.
const TCase Cases[] = {
    {"PostgreSQL", "PG", sdPostgreSQL, "SELECT g, md5(g::text) FROM generate_series(1, 5000) g",
     "SELECT g, md5(g::text) FROM generate_series(1, 3000000) g", "SELECT COUNT(*) FROM pg_cursors"},
    {"MariaDB", "MySQL", sdMySQL, "SELECT seq, MD5(seq) FROM seq_1_to_5000", "SELECT seq, MD5(seq) FROM seq_1_to_3000000", nullptr},
    {"Firebird", "FB", sdFirebird, "SELECT a.RDB$TYPE, b.RDB$TYPE_NAME FROM RDB$TYPES a CROSS JOIN RDB$TYPES b",
     "SELECT a.RDB$TYPE, b.RDB$TYPE_NAME FROM RDB$TYPES a CROSS JOIN RDB$TYPES b CROSS JOIN RDB$TYPES c", nullptr},
};

} // namespace

TEST(TabClose, AnOpenPagedResultClosesOnItsSessionWithoutStall)
{
    // Every dialog is answered Yes at once, so a question raised along the way cannot leave the
    // test waiting for a user.
    SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Yes, QString()}; });
    for (const TCase &c : Cases)
        for (const bool reading : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (reading ? ", still reading" : ", read"));
            const auto settings = qvtest::CaseServerSettings(c.Dialect, c.Name);
            // An engine without settings is passed over, not failed.
            if (!settings)
                continue;
            TDBConnection conn;
            QString error;
            ASSERT_TRUE(qvtest::OpenServerConnection(conn, QString::fromLatin1(c.DriverId), *settings, &error)) << error.toStdString();
            auto *editor = new TSQLEditor(nullptr, false);
            TSQLExecEditorLink *link = InstallSQLExecution(editor);
            editor->Dialect = c.Dialect;
            // The tab the editor opened with gets the connection too; the second tab, added next,
            // is the one closed.
            editor->SetTabConnection(editor->GetActiveTabId(), &conn);
            const int tab = editor->AddTab(QStringLiteral("paged"), QString(), -1);
            editor->SetTabConnection(tab, &conn);
            editor->ActivateTabNoSync(tab);
            ASSERT_EQ(editor->GetActiveTabId(), tab);

            TResultSession *result = link->Session();
            // A spy records only what is emitted after it is built, so both stand before
            // ExecuteQuery.
            QSignalSpy changed(result, &TResultSession::ResultChanged);
            QSignalSpy done(result, &TResultSession::Finished);
            editor->SetText(QString::fromLatin1(reading ? c.Many : c.Rows));
            editor->ExecuteQuery();
            if (reading) {
                ASSERT_TRUE(changed.wait(60000)) << result->StatusText.toStdString();
                // Guards the case itself: if the read had already ended, the close below would not
                // interrupt anything.
                ASSERT_TRUE(result->Reading()) << "the whole result was read before the close";
            } else {
                ASSERT_TRUE(done.wait(60000)) << result->StatusText.toStdString();
                // The first argument of the first Finished signal tells whether the statement
                // succeeded.
                ASSERT_TRUE(done.first().first().toBool()) << result->StatusText.toStdString();
                ASSERT_GT(result->Total(), 1000) << "the result is one block";
                ASSERT_TRUE(result->NextEnabled) << "the result is paged";
            }
            TSQLSession *sql = link->TabSql(tab);
            ASSERT_NE(sql, nullptr);
            QSignalSpy closed(sql, &TSQLSession::Closed);
            if (c.Cursors && !reading) {
                // Starts at -1 so that a count query that failed is not taken for a count of 0.
                int held = -1;
                // pg_cursors lists only the cursors of the session that asks, so the count has to
                // run on the tab's own session.
                ASSERT_TRUE(result->RunOnSession([&](QSqlDatabase db) {
                    QSqlQuery q(db);
                    if (q.exec(QString::fromLatin1(c.Cursors)) && q.next())
                        held = q.value(0).toInt();
                }, &error)) << error.toStdString();
                ASSERT_EQ(held, 1) << "the result's cursor is open";
            }
            {
                // Catcher and meter live only in this block, so log lines and delays from
                // connecting and running the query don't count against the close.
                qvtest::TLogCatcher log;
                qvtest::TStallMeter meter;
                editor->CloseTab(tab);
                EXPECT_FALSE(editor->FindTab(tab));
                // The wait runs the event loop while the session closes. EXPECT, unlike ASSERT,
                // lets the test go on to the cleanup below.
                EXPECT_TRUE(closed.wait(10000)) << "the tab's session did not close";
                // Gives late messages a moment to arrive before the log is checked.
                QTest::qWait(50);
                EXPECT_LT(meter.WorstMs(), qvtest::StallLimitMs);
                EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join(QLatin1Char('\n')).toStdString();
            }
            // The tabs were given a pointer to conn, so the editor goes before the connection
            // closes.
            delete editor;
            conn.Close();
        }
    // The hook would otherwise outlive this test and answer dialogs in later ones.
    SetDialogHook(nullptr);
}
