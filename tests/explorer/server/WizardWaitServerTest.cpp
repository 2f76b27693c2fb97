// The connection wizard and the explorer while they wait for a server that is slow
// to answer: the server is PostgreSQL behind a relay that holds the connection until
// the test lets it through.
#include "../ExplorerFixtures.h"
#include "GatedRelay.h"
#include "StallMeter.h"
#include "TestSupport.h"

#include "explorer/connections/ConnectionFiles.h"
#include "explorer/connections/NewConnectionWizard.h"
#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <atomic>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// A press and release of the button's centre, queued as a window system would queue
// a double click's second press while the first is being handled.
void QueueClick(QWidget *button)
{
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {}));
}

} // namespace

// Test and Connect & Add wait for the server with the window alive. A press of either
// button while one waits, queued behind the first or made meanwhile, starts nothing: the
// server is reached once, and the first press's answer arrives.
TEST(WizardWait, ASecondPressWhileTheServerIsReachedIsRefused)
{
    const auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    struct Case {
        const char *Name;
        bool Connect;
    };
    const Case cases[] = {{"Test", false}, {"Connect & Add", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = ScratchDir() + QStringLiteral("/wait_conns_%1/").arg(int(c.Connect));
        QDir().mkpath(folder);
        TPalvenor tree;
        TRecordingEditor editor;
        TRecordingBuilder builder;
        tree.SetConnectionsFolder(folder);
        tree.Editor = &editor;
        tree.QueryBuilder = &builder;
        TGatedRelay relay(s->Host, s->Port);
        TNewConnectionWizard w(&tree);
        w.SelectPage(0, 4);
        w.EditAlias->setText(QStringLiteral("SlowPg"));
        w.EditHost->setText(QStringLiteral("127.0.0.1"));
        w.EditPort->setText(QString::number(relay.Port()));
        w.EditDatabase->setText(s->Database);
        w.EditUser->setText(s->User);
        w.EditPassword->setText(s->Password);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QPushButton *first = c.Connect ? w.ButtonConnect : w.ButtonTest;

        // While the relay holds the first attempt: both buttons are off and a press of
        // each is refused; then the server is let through.
        int heldAttempts = -1;
        bool buttonsOffMeanwhile = false;
        QTimer drive;
        drive.setInterval(10);
        QObject::connect(&drive, &QTimer::timeout, [&] {
            if (relay.Accepted() == 0)
                return;
            drive.stop();
            buttonsOffMeanwhile = !w.ButtonTest->isEnabled() && !w.ButtonConnect->isEnabled();
            QTest::mouseClick(w.ButtonTest, Qt::LeftButton);
            QTest::mouseClick(w.ButtonConnect, Qt::LeftButton);
            QTest::qWait(100);
            heldAttempts = relay.Accepted();
            relay.Open();
        });
        drive.start();
        QueueClick(first);
        TStallMeter stall;
        QElapsedTimer pressed;
        pressed.start();
        QTest::mouseClick(first, Qt::LeftButton);
        const qint64 pressMs = pressed.elapsed();
        if (!c.Connect) {
            // Test returns at once and its answer arrives later, from the worker.
            EXPECT_LT(pressMs, StallLimitMs);
            ASSERT_TRUE(QTest::qWaitFor([&] { return heldAttempts >= 0 && w.ButtonTest->isEnabled(); }, 20000));
            EXPECT_LT(stall.WorstMs(), StallLimitMs);
        }
        QTest::qWait(50); // the queued press, should it start anything, shows now

        EXPECT_EQ(heldAttempts, 1);
        EXPECT_TRUE(buttonsOffMeanwhile);
        if (c.Connect) {
            EXPECT_EQ(w.result(), QDialog::Accepted) << w.LabelStatus->text().toStdString();
            ASSERT_EQ(tree.Slots.size(), 1u);
            EXPECT_TRUE(tree.Slots[0].Connection->Connected());
        } else {
            EXPECT_FALSE(w.StatusIsError()) << w.LabelStatus->text().toStdString();
            EXPECT_EQ(w.LabelStatus->text(), Tr(QStringLiteral("wiz.w_ok_test")));
            EXPECT_EQ(relay.Accepted(), 1);
            EXPECT_TRUE(w.ButtonTest->isEnabled());
            EXPECT_TRUE(w.ButtonConnect->isEnabled());
        }
        tree.CloseAllConnections();
    }
}

// A stored definition is connected while the window goes on: a second connect of it
// meanwhile, by a double click on its node or by the menu's Connect, opens nothing more,
// and the first one's slot arrives, one slot of that name.
TEST(WizardWait, ASecondConnectOfADefinitionWhileItsServerIsReachedIsRefused)
{
    const auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TGatedRelay relay(s->Host, s->Port);
    const QString folder = ScratchDir() + QStringLiteral("/wait_defs/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QString error;
    ASSERT_TRUE(WriteFdcFile(folder + QStringLiteral("SlowPg.fdc"),
                             {QStringLiteral("DriverID=PG"), QStringLiteral("Server=127.0.0.1"), QStringLiteral("Port=%1").arg(relay.Port()),
                              QStringLiteral("Database=") + s->Database, QStringLiteral("User_Name=") + s->User,
                              QStringLiteral("Password=") + s->Password},
                             &error))
        << error.toStdString();
    TPalvenor tree;
    TRecordingEditor editor;
    TRecordingBuilder builder;
    tree.Editor = &editor;
    tree.QueryBuilder = &builder;
    tree.SetConnectionsFolder(folder);
    tree.RebuildTree();
    tree.resize(400, 600);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        Expand(tree, tree.topLevelItem(i));
    QTreeWidgetItem *definition = nullptr;
    for (QTreeWidgetItemIterator it(&tree); *it && !definition; ++it)
        if (const TExplorerNodeData *rec = TPalvenor::NodeData(*it); rec && rec->Kind == TExplorerNodeKind::nkConnectionDef)
            definition = *it;
    ASSERT_NE(definition, nullptr);
    tree.scrollToItem(definition);
    const QPoint at = tree.visualItemRect(definition).center();

    int heldAttempts = -1;
    QTimer drive;
    drive.setInterval(10);
    QObject::connect(&drive, &QTimer::timeout, [&] {
        if (relay.Accepted() == 0)
            return;
        drive.stop();
        // Counted and let through from a timer: a second connect that did start would wait here.
        QTimer::singleShot(150, [&] {
            heldAttempts = relay.Accepted();
            relay.Open();
        });
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
        tree.ContextNode = definition;
        tree.OnMenuConnect();
    });
    drive.start();
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);

    EXPECT_EQ(heldAttempts, 1);
    ASSERT_EQ(tree.Slots.size(), 1u);
    EXPECT_EQ(tree.Slots[0].Name, QStringLiteral("SlowPg"));
    EXPECT_TRUE(tree.Slots[0].Connection->Connected());
    tree.CloseAllConnections();
}

// A folder read runs on a copy of the open connection. When the server then takes
// each new link and says nothing (stopped, or a host gone behind a firewall that
// keeps the socket), the read gives up with the reason: the window, which takes
// no input meanwhile, is not held for good.
TEST(WizardWait, ACatalogueReadOfAServerThatStopsAnsweringGivesUp)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    struct Case {
        const char *DriverId;
        std::optional<TServerSettings> Settings;
    };
    for (const Case &c : {Case{"PG", PostgresSettings()}, Case{"MySQL", MariaDbSettings()}}) {
        SCOPED_TRACE(c.DriverId);
        QV_REQUIRE_SERVER(c.Settings, c.DriverId);
        TGatedRelay relay(c.Settings->Host, c.Settings->Port, 1);
        TDBConnection conn;
        conn.Params = {QStringLiteral("DriverID=") + QLatin1String(c.DriverId), QStringLiteral("Server=127.0.0.1"),
                       QStringLiteral("Port=%1").arg(relay.Port()), QStringLiteral("Database=") + c.Settings->Database,
                       QStringLiteral("User_Name=") + c.Settings->User, QStringLiteral("Password=") + c.Settings->Password};
        QString error;
        ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
        // Where the read would wait for good, the test ends all the same: the relay lets it through after a minute.
        QTimer::singleShot(60000, [&relay] { relay.Open(); });
        QElapsedTimer t;
        t.start();
        bool ran = false;
        error.clear();
        EXPECT_FALSE(RunCatalogReadOffThread(nullptr, conn, [&ran](const TDBConnection &) { ran = true; }, &error));
        EXPECT_LT(t.elapsed(), 30000);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(relay.Accepted(), 2);
        conn.Close();
    }
}

// Cancel (here Escape) while the copy's link waits for a server that says nothing: the
// login cannot be stopped, so the read is left to give up on its own and the window goes
// on at once.
TEST(WizardWait, ACancelDuringTheCopysLoginReturnsAtOnce)
{
    const auto s = PostgresSettings();
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TGatedRelay relay(s->Host, s->Port, 1);
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=127.0.0.1"), QStringLiteral("Port=%1").arg(relay.Port()),
                   QStringLiteral("Database=") + s->Database, QStringLiteral("User_Name=") + s->User,
                   QStringLiteral("Password=") + s->Password};
    QString error;
    ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
    // The window that waits owns the dialog and takes input again afterwards.
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QElapsedTimer clock;
    qint64 pressedAt = -1;
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&] {
        auto *shown = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!shown || relay.Accepted() < 2)
            return;
        press.stop();
        pressedAt = clock.elapsed();
        EXPECT_EQ(shown->parentWidget(), &window);
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    press.start();
    clock.start();
    std::atomic<bool> ran{false};
    EXPECT_FALSE(RunCatalogReadOffThread(&window, conn, [&ran](const TDBConnection &) { ran = true; }, &error));
    EXPECT_TRUE(window.isEnabled());
    const qint64 returned = clock.elapsed();
    ASSERT_GE(pressedAt, 0);
    EXPECT_LT(returned - pressedAt, 500);
    EXPECT_EQ(error, Tr(QStringLiteral("tree.read_cancelled")));
    // Let through, the left read ends without running the work.
    relay.Open();
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    EXPECT_FALSE(ran);
    conn.Close();
}
