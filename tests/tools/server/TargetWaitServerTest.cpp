// A restore whose target has a completion read in flight: the explorer's session on
// PostgreSQL is real, its completion read is held by a relay until the test lets it
// through, and the restore tool is a stand-in that only records that it ran.
#include "../../explorer/ExplorerFixtures.h"
#include "GatedRelay.h"
#include "TestSupport.h"
#include "explorer/tools/ToolWizards.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

// The run waits for the read without a busy loop and with Run off (a press meanwhile
// starts nothing). When the read ends the tool runs on the freed target, which is open
// again afterwards; when the wizard is closed meanwhile the tool never starts.
TEST(ToolTargetWait, ARunWaitsForTheReadAndAPressOrACloseMeanwhileStartsNothing)
{
    const auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    const QString marker = ScratchDir() + QStringLiteral("/restore-ran");
    const QString tool = ScratchDir() + QStringLiteral("/stand-in-pg_restore");
    {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\necho ran > '" + marker + "'\n").toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    struct Case {
        const char *Name;
        bool Close; // the wizard is closed while it waits
    };
    const Case cases[] = {{"the read ends", false}, {"closed meanwhile", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(marker);
        std::vector<TDialogRequest> asked;
        SetDialogHook([&](const TDialogRequest &r) {
            asked.push_back(r);
            return TDialogAnswer{QMessageBox::Yes, QString()};
        });
        TGatedRelay relay(s->Host, s->Port, 1); // the session passes, the completion read is held
        TPalvenor tree;
        TRecordingEditor editor;
        tree.Editor = &editor;
        auto *conn = new TDBConnection;
        conn->Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=127.0.0.1"), QStringLiteral("Port=%1").arg(relay.Port()),
                        QStringLiteral("Database=") + s->Database, QStringLiteral("User_Name=") + s->User,
                        QStringLiteral("Password=") + s->Password};
        QString error;
        ASSERT_TRUE(conn->Open(&error)) << error.toStdString();
        tree.AddConnection(conn, &editor, QStringLiteral("PGT"), nullptr);
        if (!tree.Slots[0].SchemaReading)
            tree.RequestSlotSchema(tree.Slots[0]);
        ASSERT_TRUE(tree.Slots[0].SchemaReading);
        ASSERT_TRUE(QTest::qWaitFor([&] { return relay.Accepted() == 2; }));

        TToolWizard w(TToolKind::Restore, sdPostgreSQL, conn->Params);
        WatchToolTarget(w, &tree);
        w.EditTool->setText(tool);
        w.EditFile->setText(ScratchDir() + QStringLiteral("/any.dump"));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

        bool runOffMeanwhile = false;
        double cpuShare = -1;
        std::clock_t cpu0 = 0;
        QElapsedTimer wall;
        QTimer drive;
        drive.setInterval(20);
        QObject::connect(&drive, &QTimer::timeout, [&] {
            if (!wall.isValid()) {
                wall.start();
                cpu0 = std::clock();
                runOffMeanwhile = !w.ButtonRun->isEnabled();
                QTest::mouseClick(w.ButtonRun, Qt::LeftButton);
                return;
            }
            if (wall.elapsed() < 400)
                return;
            drive.stop();
            cpuShare = double(std::clock() - cpu0) / CLOCKS_PER_SEC * 1000.0 / double(wall.elapsed());
            if (c.Close)
                w.close();
            else
                relay.Open();
        });
        drive.start();
        const int code = w.RunTool();

        EXPECT_TRUE(runOffMeanwhile);
        EXPECT_GE(cpuShare, 0.0);
        EXPECT_LT(cpuShare, 0.5) << "the window's thread spun while it waited";
        EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](const TDialogRequest &r) { return r.Kind == TDialogKind::Question; }), 1);
        EXPECT_TRUE(conn->Connected());
        if (c.Close) {
            EXPECT_EQ(code, 1);
            EXPECT_FALSE(QFile::exists(marker)) << "the tool ran after the wizard was closed";
            EXPECT_FALSE(w.isVisible());
            relay.Open();
        } else {
            EXPECT_EQ(code, 0) << w.Log->toPlainText().toStdString();
            EXPECT_TRUE(QFile::exists(marker));
            EXPECT_EQ(asked.back().Text, QStringLiteral("Restore completed."));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.Slots[0].SchemaReading; }, 10000));
        SetDialogHook(nullptr);
        tree.CloseAllConnections();
    }
}
