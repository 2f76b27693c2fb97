// The schema compare's catalogue read on a server of the test's own that stops
// answering (SIGSTOP), in the middle of the read or before the login: Cancel ends
// the wait within a few seconds and the side comes back cancelled.
#include "../../links/server/OwnServer.h"
#include "TestSupport.h"

#include "compare/CompareRead.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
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
