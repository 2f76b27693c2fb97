// Opening a recent project from the home page while its server is slow to answer:
// the project's PostgreSQL connection goes through a relay that holds it until the
// test lets it through.
#include "GatedRelay.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "app/home/RecentProjectList.h"
#include "commands/CommandMenu.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "project/ProjectFile.h"

#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// A double click on the point, queued as a window system queues the next presses
// while the first double click is being handled.
void QueueDoubleClick(QWidget *target, const QPoint &at)
{
    const QPointF p(at), g(target->mapToGlobal(at));
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(target, new QMouseEvent(t, p, g, Qt::LeftButton,
                                                            t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {}));
}

} // namespace

// A double click on a recent project opens it once: presses on the list while it
// reaches its server, queued behind the first or made meanwhile, are refused, and
// the project arrives with its connection open.
TEST(RecentOpen, PressesWhileTheProjectReachesItsServerAreRefused)
{
    const auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TGatedRelay relay(s->Host, s->Port);
    TWorkspaceProject project;
    TProjectConnection c;
    c.Label = QStringLiteral("SlowPg");
    c.Dialect = QStringLiteral("PostgreSQL");
    c.Active = true;
    c.Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=127.0.0.1"), QStringLiteral("Port=%1").arg(relay.Port()),
                QStringLiteral("Database=") + s->Database, QStringLiteral("User_Name=") + s->User,
                QStringLiteral("Password=") + s->Password};
    project.Connections.push_back(c);
    const QString path = QDir(ScratchDir()).filePath(QStringLiteral("slow.mfdproj"));
    QString error;
    ASSERT_TRUE(WriteProjectFile(path, project, &error)) << error.toStdString();
    TIniFile ini(ProgramIni());
    ForceDirectories(SettingsFolder());
    ini.EraseSection(QStringLiteral("MRUList"));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("MRUList"), QStringLiteral("1"), path + QStringLiteral(";PG;;;;")));

    std::vector<TDialogRequest> asked;
    SetDialogHook([&](const TDialogRequest &r) {
        asked.push_back(r);
        return TDialogAnswer{QMessageBox::No, {}};
    });
    {
        TForm3 w;
        w.resize(1400, 900);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_EQ(w.ListRecent1->count(), 1);
        int opened = 0;
        const auto opening = w.CommandLayer->ProjectOpenedCallback;
        w.CommandLayer->ProjectOpenedCallback = [&](QObject *sender) {
            ++opened;
            if (opening)
                opening(sender);
        };
        QWidget *list = w.ListRecent1->viewport();
        const QPoint item = w.ListRecent1->visualItemRect(w.ListRecent1->item(0)).center();

        int heldAttempts = -1;
        QTimer drive;
        drive.setInterval(10);
        QObject::connect(&drive, &QTimer::timeout, [&] {
            if (relay.Accepted() == 0)
                return;
            drive.stop();
            QTest::mouseDClick(list, Qt::LeftButton, {}, item);
            QTest::qWait(100);
            heldAttempts = relay.Accepted();
            relay.Open();
        });
        drive.start();
        QueueDoubleClick(list, item);
        QTest::mouseDClick(list, Qt::LeftButton, {}, item);
        QTest::qWait(100); // the queued presses, should they start anything, show now

        EXPECT_EQ(heldAttempts, 1);
        EXPECT_EQ(opened, 1);
        ASSERT_EQ(w.Palvenor1->Slots.size(), 1u);
        EXPECT_EQ(w.Palvenor1->Slots[0].Name, QStringLiteral("SlowPg"));
        EXPECT_TRUE(w.Palvenor1->Slots[0].Connection->Connected());
        EXPECT_FALSE(w.HomeVisible());
        EXPECT_TRUE(std::none_of(asked.begin(), asked.end(), [](const TDialogRequest &r) { return r.Kind == TDialogKind::Error; }));
        w.Palvenor1->CloseAllConnections();
    }
    SetDialogHook(nullptr);
}
