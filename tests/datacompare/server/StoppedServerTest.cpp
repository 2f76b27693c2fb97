// The data compare on a server of the test's own that stops answering (SIGSTOP)
// while both sides stream their rows, or before they log in: Cancel, and closing
// the dialog, end the run within a few seconds, and the server takes new work once
// it is back.
#include "../../links/server/OwnServer.h"
#include "TestSupport.h"

#include "compare/DataCompareDialog.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSqlQuery>
#include <QTest>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace qv;
using qvtest::TOwnServer;

namespace {

// Rows enough that both reads are still under way well after the compare starts.
constexpr int Rows = 400000;

QStringList FillSql(TOwnServer::TKind kind)
{
    if (kind == TOwnServer::Postgres)
        return {QStringLiteral("CREATE TABLE qv_a (id INT PRIMARY KEY, v TEXT)"),
                QStringLiteral("INSERT INTO qv_a SELECT g, 'value ' || g FROM generate_series(1, %1) g").arg(Rows),
                QStringLiteral("CREATE TABLE qv_b AS SELECT * FROM qv_a"), QStringLiteral("ALTER TABLE qv_b ADD PRIMARY KEY (id)")};
    return {QStringLiteral("CREATE TABLE qv_a (id INT PRIMARY KEY, v VARCHAR(40))"),
            QStringLiteral("INSERT INTO qv_a SELECT seq, CONCAT('value ', seq) FROM seq_1_to_%1").arg(Rows),
            QStringLiteral("CREATE TABLE qv_b (id INT PRIMARY KEY, v VARCHAR(40))"),
            QStringLiteral("INSERT INTO qv_b SELECT * FROM qv_a")};
}

} // namespace

TEST(DataCompareStoppedServer, CancelAndCloseEndTheRunWithinSeconds)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    for (const qvtest::TOwnEngine &e : qvtest::OwnEngines) {
        SCOPED_TRACE(e.Name);
        TOwnServer server(e.Kind);
        if (!qvtest::StartOwnServer(server, e.Name))
            continue;
        QString error;
        TDBConnection conn;
        conn.Params = server.Params();
        ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
        for (const QString &sql : FillSql(e.Kind)) {
            QSqlQuery q(conn.Database());
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        QStringList shown;
        SetDialogHook([&](const TDialogRequest &r) {
            shown << r.Text;
            return TDialogAnswer{};
        });
        const auto unhook = qScopeGuard([] { SetDialogHook(nullptr); });
        const struct {
            const char *Name;
            bool Close;
            bool BeforeLogin; // the server stops before the run's links log in
        } cases[] = {{"Cancel pressed", false, false}, {"dialog closed", true, false},
                     {"Cancel during the login", false, true}, {"dialog closed during the login", true, true}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            const bool close = c.Close;
            auto d = std::make_unique<TDataCompareDialog>(
                std::vector<TDCConnectionChoice>{{QStringLiteral("own"), &conn, 1}}, nullptr);
            d->SourceTableCombo()->setCurrentText(QStringLiteral("qv_a"));
            d->TargetTableCombo()->setCurrentText(QStringLiteral("qv_b"));
            d->RowLimitEdit()->setText(QStringLiteral("0"));
            if (c.BeforeLogin)
                server.Pause();
            d->CompareClick();
            if (!c.BeforeLogin) {
                // Stopped once both reads have begun to hand rows over.
                const QString none = Fmt(Tr(QStringLiteral("dc.progress")), 0, 0);
                QLabel *progress = nullptr;
                for (QLabel *l : d->findChildren<QLabel *>())
                    if (l->text() == none)
                        progress = l;
                ASSERT_TRUE(progress);
                QTest::qWaitFor([&] { return progress->text() != none || !d->IsRunning(); }, 10000);
                ASSERT_TRUE(d->IsRunning()) << "the compare ended before the server stopped: "
                                            << shown.join(QLatin1Char('|')).toStdString();
                server.Pause();
            }
            // A run that does not end on Cancel fails the test instead of holding it.
            std::promise<void> done;
            std::thread watchdog([&server, f = done.get_future()] {
                if (f.wait_for(std::chrono::seconds(10)) == std::future_status::timeout)
                    server.Resume();
            });
            QTest::qWait(300);
            QElapsedTimer clock;
            clock.start();
            if (close) {
                d.reset();
            } else {
                d->CancelClick();
                EXPECT_TRUE(QTest::qWaitFor([&] { return !d->IsRunning(); }, 20000));
                EXPECT_EQ(d->NoteLabel()->text(), Tr(QStringLiteral("dc.cancelled")));
            }
            const qint64 ended = clock.elapsed();
            done.set_value();
            watchdog.join();
            RecordProperty(std::string("end_ms ") + e.Name + ", " + c.Name, int(ended));
            EXPECT_LT(ended, 5000);
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
            server.Resume();
            d.reset();
            // The connection the dialog was given works as before.
            QSqlQuery q(conn.Database());
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM qv_a")) && q.next() && q.value(0).toInt() == Rows);
        }
    }
}
