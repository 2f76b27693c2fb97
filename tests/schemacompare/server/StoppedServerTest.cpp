// The schema compare's catalogue read on a server of the test's own that stops
// answering (SIGSTOP), in the middle of the read or before the login: Cancel ends
// the wait within a few seconds and the side comes back cancelled. The same holds
// for a migration run on the target, which also stops at its time limit.
#include "../../links/server/OwnServer.h"
#include "TestSupport.h"

#include "compare/CompareRead.h"
#include "compare/SchemaScriptRun.h"
#include "platform/ConnectionLimits.h"
#include "platform/IniFile.h"
#include "platform/SafeFormat.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::TOwnServer;

TEST(SchemaReadStoppedServer, CancelEndsTheReadWithinSeconds)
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
        for (const bool duringLogin : {false, true}) {
            SCOPED_TRACE(duringLogin ? "stopped before the login" : "stopped during the read");
            TDBTagSide side;
            side.Connection = &conn;
            side.DisplayName = QStringLiteral("own");
            if (duringLogin)
                server.Pause();
            // Stops the server once the read's first statement is named, and presses Cancel a while later.
            QElapsedTimer pressed;
            QTimer drive;
            drive.setInterval(5);
            QObject::connect(&drive, &QTimer::timeout, [&] {
                QWidget *w = QApplication::activeModalWidget();
                auto *label = w ? w->findChild<QLabel *>(QStringLiteral("progressLabel")) : nullptr;
                if (!label || (!duringLogin && label->text() == Tr(QStringLiteral("tc.comparing"))))
                    return;
                drive.stop();
                if (!duringLogin)
                    server.Pause();
                QTimer::singleShot(500, w, [w, &pressed] {
                    pressed.start();
                    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
                });
            });
            drive.start();
            // A read that does not end on Cancel fails the test instead of holding it.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [&server] { server.Resume(); });
            watchdog.start(10000);
            const std::vector<TDBTagSnapshot> read = ReadSnapshotsOffThread(nullptr, {side});
            ASSERT_TRUE(pressed.isValid()) << "the read ended before Cancel";
            const qint64 ended = pressed.elapsed();
            RecordProperty(std::string("end_ms ") + e.Name + (duringLogin ? " login" : " read"), int(ended));
            EXPECT_LT(ended, 3000);
            ASSERT_EQ(read.size(), 1u);
            EXPECT_FALSE(read[0].Ok);
            EXPECT_TRUE(read[0].Cancelled) << read[0].Error.toStdString();
            server.Resume();
        }
        // Once the server is back its catalogue reads whole.
        TDBTagSide side;
        side.Connection = &conn;
        const std::vector<TDBTagSnapshot> again = ReadSnapshotsOffThread(nullptr, {side});
        EXPECT_TRUE(again.at(0).Ok) << again.at(0).Error.toStdString();
    }
}

TEST(SchemaRunStoppedServer, CancelAndTheTimeLimitEndTheRunWithinSeconds)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    struct Case {
        const char *Name;
        bool BeforeLogin; // stopped before the run logs in, else while its second statement runs
        bool Press;       // Cancel pressed, else the run's time limit ends it
    } const cases[] = {
        {"Cancel during the run", false, true},
        {"Cancel during the login", true, true},
        {"time limit during the run", false, false},
    };
    TIniFile(SettingsIniPath()).WriteInteger(QStringLiteral("Connections"), QStringLiteral("ScriptRunLimit"), 2);
    const auto unset = qScopeGuard([] { TIniFile(SettingsIniPath()).DeleteKey(QStringLiteral("Connections"), QStringLiteral("ScriptRunLimit")); });
    for (const qvtest::TOwnEngine &e : qvtest::OwnEngines) {
        SCOPED_TRACE(e.Name);
        TOwnServer server(e.Kind);
        if (!qvtest::StartOwnServer(server, e.Name))
            continue;
        QString error;
        TDBConnection conn;
        conn.Params = server.Params();
        ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
        const TSQLDialect dialect = e.Kind == TOwnServer::Postgres ? sdPostgreSQL : sdMySQL;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.Name);
            QSqlQuery(conn.Database()).exec(QStringLiteral("DROP TABLE IF EXISTS qv_run_a"));
            const QStringList statements = {QStringLiteral("CREATE TABLE qv_run_a (x int)"),
                                            dialect == sdPostgreSQL ? QStringLiteral("SELECT pg_sleep(1)") : QStringLiteral("DO SLEEP(1)")};
            if (c.BeforeLogin)
                server.Pause();
            QElapsedTimer clock;
            qint64 pressedAt = -1;
            QTimer drive;
            drive.setInterval(5);
            QObject::connect(&drive, &QTimer::timeout, [&] {
                auto *w = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
                if (!w || (!c.BeforeLogin && w->value() < 1))
                    return;
                drive.stop();
                if (!c.BeforeLogin)
                    server.Pause();
                clock.start();
                if (c.Press)
                    QTimer::singleShot(300, w, [w, &clock, &pressedAt] {
                        pressedAt = clock.elapsed();
                        QTest::mouseClick(w->findChild<QPushButton *>(), Qt::LeftButton);
                    });
            });
            drive.start();
            // A run that does not end fails the test instead of holding it.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [&server] { server.Resume(); });
            watchdog.start(12000);
            const TSchemaRunReport run = RunSchemaStatementsOffThread(nullptr, &conn, dialect, statements);
            ASSERT_TRUE(clock.isValid()) << "the run showed no progress";
            const qint64 ended = clock.elapsed();
            server.Resume();
            RecordProperty(std::string("run_end_ms ") + e.Name + " " + c.Name, int(ended));
            EXPECT_FALSE(run.Ok());
            if (c.Press) {
                ASSERT_GE(pressedAt, 0);
                EXPECT_LT(ended - pressedAt, 3000);
                EXPECT_TRUE(run.Cancelled) << run.Error.toStdString();
            } else {
                EXPECT_GE(ended, 1800);
                EXPECT_LT(ended, 6000);
                EXPECT_FALSE(run.Cancelled);
                EXPECT_EQ(run.Error, Fmt(Tr(QStringLiteral("tree.schema_time_limit")), 2));
            }
            // What ran is told: nothing before the login; MariaDB keeps its CREATE, PostgreSQL undoes it.
            EXPECT_EQ(run.Ran.size(), c.BeforeLogin ? 0 : 1);
            EXPECT_EQ(run.RolledBack, !c.BeforeLogin && dialect == sdPostgreSQL);
            // The server back, the connection works and holds the table only where the engine keeps it.
            QSqlQuery q(conn.Database());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_name = 'qv_run_a'"))
                        && q.next()) << q.lastError().text().toStdString();
            EXPECT_EQ(q.value(0).toInt(), !c.BeforeLogin && dialect == sdMySQL ? 1 : 0);
        }
    }
}
