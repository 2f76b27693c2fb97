// The program's limits on its waits for a server, from the settings file: a host
// that takes the connection and never answers (a listener of the test's own) fails
// the login after the login limit, as does a PostgreSQL server that stops right after
// the login; logins left to hang hold no thread of the pool; the wizard's Connect and a project's reopen
// show the wait with a Cancel that ends it at once; the explorer's schema read of a
// server that does not answer (a catalogue table locked on a server of the test's
// own) is stopped at its limit, and by the explorer's end, so it holds no exit.
#include "../ExplorerFixtures.h"
#include "../../links/server/OwnServer.h"
#include "GatedRelay.h"
#include "PgLoginThenSilent.h"
#include "TestSupport.h"
#include "WaitPress.h"

#include "explorer/connections/NewConnectionWizard.h"
#include "i18n/LanguageManager.h"
#include "platform/ConnectionLimits.h"
#include "platform/IniFile.h"
#include "platform/LooseWork.h"
#include "platform/SafeFormat.h"
#include "project/ProjectFile.h"
#include "project/ProjectWorkspace.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace qv;
using namespace qvtest;

namespace {

// The limits set for one test; the settings file is put back as it was.
class TLimitsSet {
public:
    TLimitsSet(int loginS, int schemaReadS)
    {
        QFile f(SettingsIniPath());
        FExisted = f.open(QIODevice::ReadOnly);
        FBytes = FExisted ? f.readAll() : QByteArray();
        f.close();
        TIniFile ini(SettingsIniPath());
        ini.WriteInteger(QStringLiteral("Connections"), QStringLiteral("LoginTimeout"), loginS);
        ini.WriteInteger(QStringLiteral("Connections"), QStringLiteral("SchemaReadLimit"), schemaReadS);
    }
    ~TLimitsSet()
    {
        QFile::remove(SettingsIniPath());
        QFile f(SettingsIniPath());
        if (FExisted && f.open(QIODevice::WriteOnly))
            f.write(FBytes);
    }

private:
    bool FExisted = false;
    QByteArray FBytes;
};

QStringList SilentParams(const char *driverId, int port)
{
    return {QStringLiteral("DriverID=") + QLatin1String(driverId), QStringLiteral("Server=127.0.0.1"),
            QStringLiteral("Port=") + QString::number(port), QStringLiteral("Database=qv"), QStringLiteral("User_Name=qv"),
            QStringLiteral("Password=qv")};
}

const struct {
    const char *Name;
    const char *DriverId;
} Drivers[] = {{"PostgreSQL", "PG"}, {"MariaDB", "MySQL"}, {"Firebird", "FB"}};

// A wait without an end fails the test instead of holding it: past its time the
// watchdog lets the test's listener go, and it is called off when the test ends.
class TWatchdog {
public:
    TWatchdog(int seconds, std::function<void()> release)
        : FThread([f = FDone.get_future(), seconds, release = std::move(release)] {
              if (f.wait_for(std::chrono::seconds(seconds)) == std::future_status::timeout)
                  release();
          })
    {
    }
    ~TWatchdog()
    {
        FDone.set_value();
        FThread.join();
    }

private:
    std::promise<void> FDone;
    std::thread FThread;
};

QStringList PgParams(const TServerSettings &pg, const QString &host, int port, const QStringList &extra = {})
{
    return QStringList{QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + host, QStringLiteral("Port=") + QString::number(port),
                       QStringLiteral("Database=") + pg.Database, QStringLiteral("User_Name=") + pg.User,
                       QStringLiteral("Password=") + pg.Password} +
           extra;
}

// The login given up on a relay that holds it goes on where it runs until the relay lets go.
void ExpectNoLooseWorkLeft()
{
    for (int i = 0; i < 100 && LooseWorkRunning() > 0; ++i)
        QThread::msleep(50);
    EXPECT_EQ(LooseWorkRunning(), 0);
}

} // namespace

TEST(WaitLimits, ASilentHostFailsTheLoginAtTheLimitAndItsWaitsCancel)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    const TLimitsSet limits(2, 120);
    EXPECT_EQ(ReadConnectionLimits().LoginS, 2);
    TGatedRelay silent(QStringLiteral("127.0.0.1"), 9); // never opened: it takes connections and says nothing
    const TWatchdog watchdog(30, [&silent] { silent.Open(); });
    for (const auto &d : Drivers) {
        SCOPED_TRACE(d.Name);
        // A connection whose rows name no limit of their own fails at the settings' limit.
        TDBConnection conn;
        conn.Params = SilentParams(d.DriverId, silent.Port());
        QElapsedTimer clock;
        clock.start();
        QString error;
        EXPECT_FALSE(conn.Open(&error));
        RecordProperty(std::string("login_fail_ms ") + d.Name, int(clock.elapsed()));
        EXPECT_GE(clock.elapsed(), 1500);
        EXPECT_LT(clock.elapsed(), 6000);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(conn.Params.filter(QStringLiteral("LoginTimeout")).isEmpty()) << "the rows are changed";
    }
    // The wizard's Connect & Add and a project's reopen: the wait shows with Cancel, which ends it.
    const TLimitsSet slow(10, 120);
    const QString waiting = Tr(QStringLiteral("tree.open_waiting"));
    const QString cancelled = Tr(QStringLiteral("tree.open_cancelled"));
    for (const auto &d : Drivers) {
        SCOPED_TRACE(d.Name);
        TPalvenor tree;
        {
            SCOPED_TRACE("wizard");
            TNewConnectionWizard w(&tree);
            w.SelectPage(0, 0);
            for (int i = 0; i < w.ComboDriver->count(); ++i)
                if (w.ComboDriver->itemText(i).section(QLatin1Char(' '), 0, 0) == QLatin1String(d.DriverId))
                    w.ComboDriver->setCurrentIndex(i);
            ASSERT_EQ(w.SelectedDriverId(), QLatin1String(d.DriverId));
            w.EditAlias->setText(QStringLiteral("Silent"));
            w.EditHost->setText(QStringLiteral("127.0.0.1"));
            w.EditPort->setText(QString::number(silent.Port()));
            w.EditDatabase->setText(QStringLiteral("qv"));
            w.EditUser->setText(QStringLiteral("qv"));
            w.show();
            TWaitPress press;
            TStallMeter stall;
            QTest::mouseClick(w.ButtonConnect, Qt::LeftButton);
            const qint64 returned = press.Elapsed();
            ExpectPressedWait(press, returned, stall.WorstMs(), waiting, 1000);
            EXPECT_EQ(press.CancelText, Tr(QStringLiteral("btn.cancel")));
            EXPECT_TRUE(w.StatusIsError());
            EXPECT_TRUE(w.LabelStatus->text().contains(cancelled)) << w.LabelStatus->text().toStdString();
            EXPECT_TRUE(tree.Slots.empty());
        }
        {
            SCOPED_TRACE("project reopened");
            TWorkspaceProject p;
            TProjectConnection c;
            c.Label = QStringLiteral("Silent");
            c.Params = SilentParams(d.DriverId, silent.Port());
            p.Connections.push_back(c);
            QStringList notes;
            TWaitPress press;
            TStallMeter stall;
            ApplyWorkspace(p, tree, nullptr, nullptr, &notes);
            ExpectPressedWait(press, press.Elapsed(), stall.WorstMs(), waiting, 1000);
            ASSERT_EQ(notes.size(), 1);
            EXPECT_TRUE(notes[0].contains(cancelled)) << notes[0].toStdString();
        }
    }
}

TEST(WaitLimits, TheExplorersSchemaReadEndsAtItsLimitAndWithTheExplorer)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    qRegisterMetaType<TDBConnection *>("TDBConnection*");
    TOwnServer server(TOwnServer::Postgres);
    QString error;
    if (!server.Start(&error)) {
        if (ServersRequired())
            ADD_FAILURE() << error.toStdString();
        return;
    }
    const TLimitsSet limits(30, 2);
    // The read waits for the lock (so do the driver's first statements, within the login limit of 30 s).
    TDBConnection holder;
    holder.Params = server.Params();
    ASSERT_TRUE(holder.Open(&error)) << error.toStdString();
    for (const bool limit : {true, false}) {
        SCOPED_TRACE(limit ? "time limit" : "explorer gone");
        auto tree = std::make_unique<TPalvenor>();
        auto *conn = new TDBConnection;
        conn->Params = server.Params();
        ASSERT_TRUE(conn->Open(&error)) << error.toStdString();
        tree->AddConnection(conn, nullptr, QStringLiteral("own"), nullptr);
        QSqlQuery lock(holder.Database());
        ASSERT_TRUE(holder.Database().transaction());
        ASSERT_TRUE(lock.exec(QStringLiteral("LOCK TABLE pg_catalog.pg_proc IN ACCESS EXCLUSIVE MODE")));
        QSignalSpy read(tree.get(), &TPalvenor::OnSchemaRead);
        tree->RequestSlotSchema(tree->Slots[0]);
        QElapsedTimer clock;
        clock.start();
        if (limit) {
            ASSERT_TRUE(read.wait(10000));
            RecordProperty("schema_limit_ms", int(clock.elapsed()));
            EXPECT_GE(clock.elapsed(), 1800);
            EXPECT_FALSE(read.first().at(1).toBool());
            EXPECT_EQ(read.first().at(2).toString(), Fmt(Tr(QStringLiteral("tree.schema_time_limit")), 2));
        } else {
            QTest::qWait(1000);
            EXPECT_TRUE(read.isEmpty()) << "the read did not wait for the lock";
            clock.restart();
            tree.reset();
            EXPECT_LT(clock.elapsed(), 200) << "the explorer's end waited for its read";
        }
        // Once the server answers, the read's worker ends; what it brings is dropped.
        holder.Database().rollback();
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
        QTest::qWait(50);
        if (tree)
            EXPECT_EQ(read.size(), 1) << "a read stopped at its limit reported twice";
    }
}

TEST(WaitLimits, APostgreSQLServerThatStopsAfterTheLoginFailsTheOpenAtTheLimit)
{
    const std::optional<TServerSettings> pg = PostgresSettings();
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    TPgLoginThenSilent relay(pg->Port);
    ASSERT_GT(relay.Port(), 0);
    const TWatchdog watchdog(30, [&relay] { relay.Release(); });
    TDBConnection conn;
    conn.Params = PgParams(*pg, QStringLiteral("127.0.0.1"), relay.Port(), {QStringLiteral("LoginTimeout=2"), QStringLiteral("sslmode=disable")});
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(conn.Open(&error));
    RecordProperty("stopped_after_login_ms", int(clock.elapsed()));
    EXPECT_EQ(relay.Held(), 1) << "the login did not pass";
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(conn.Connected());
    // The link given up is no link of the connection's: it opens anew on the real server.
    conn.Params = PgParams(*pg, pg->Host, pg->Port);
    ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
    QSqlQuery q(conn.Database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT 1")) && q.next());
    // Once the relay lets go, the login left behind ends on its own.
    relay.Release();
    ExpectNoLooseWorkLeft();
}

// A link the server ended is opened again under the same login limit as the first
// open, on the caller's thread and on a worker: the new session logs in and then
// hears nothing, as a server that stopped right after the login.
TEST(WaitLimits, ALinkOpenedAgainStopsAtTheLoginLimit)
{
    const std::optional<TServerSettings> pg = PostgresSettings();
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    const QStringList direct = PgParams(*pg, pg->Host, pg->Port);
    TDBConnection admin;
    QString error;
    ASSERT_TRUE(admin.OpenCopy(direct, &error)) << error.toStdString();
    for (const bool offThread : {false, true}) {
        SCOPED_TRACE(offThread ? "on a worker" : "on the caller's thread");
        TPgLoginThenSilent relay(pg->Port, 1);
        ASSERT_GT(relay.Port(), 0);
        const TWatchdog watchdog(30, [&relay] { relay.Release(); });
        TDBConnection conn;
        conn.RenewOffThread = offThread;
        conn.Params = PgParams(*pg, QStringLiteral("127.0.0.1"), relay.Port(), {QStringLiteral("LoginTimeout=2"), QStringLiteral("sslmode=disable")});
        ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
        QString pid;
        {
            QSqlQuery q(conn.Database());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next());
            pid = q.value(0).toString();
        }
        {
            QSqlQuery kill(admin.Database());
            ASSERT_TRUE(kill.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
        }
        QTest::qWait(300);
        QSignalSpy renewed(&conn, &TDBConnection::LinkRenewed);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(conn.Database().isValid());
        if (offThread) {
            EXPECT_LT(clock.elapsed(), 200) << "the worker's renewal held the caller";
            EXPECT_TRUE(renewed.wait(8000));
        }
        const qint64 ended = clock.elapsed();
        RecordProperty(std::string("reopen_ms ") + (offThread ? "worker" : "caller"), int(ended));
        ASSERT_EQ(renewed.size(), 1);
        EXPECT_FALSE(renewed.at(0).at(1).toString().isEmpty());
        EXPECT_EQ(relay.Held(), 1) << "the new session did not log in";
        EXPECT_GE(ended, 2000);
        EXPECT_LT(ended, 5000);
        EXPECT_FALSE(conn.Connected());
        EXPECT_FALSE(conn.Renewing());
        // The link given up is no link of the connection's: it opens anew on the real server.
        conn.Params = direct;
        ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
        QSqlQuery q(conn.Database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT 1")) && q.next());
        relay.Release();
        ExpectNoLooseWorkLeft();
    }
}

TEST(WaitLimits, LoginsLeftToHangHoldNoThreadOfThePoolNorLaterLogins)
{
    const std::optional<TServerSettings> pg = PostgresSettings();
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    TGatedRelay silent(QStringLiteral("127.0.0.1"), 9);
    const TWatchdog watchdog(40, [&silent] { silent.Open(); });
    // More Firebird logins to a host that never answers than the pool has threads, as
    // after as many Cancels of the wizard's Connect: each goes on to its limit.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int hanging = pool->maxThreadCount() + 2;
    std::atomic<int> failed{0};
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < hanging; ++i)
        (void)QtConcurrent::run([&silent, &failed] {
            TDBConnection conn;
            conn.Params = SilentParams("FB", silent.Port());
            conn.SetParam(QStringLiteral("LoginTimeout"), QStringLiteral("4"));
            if (!conn.Open())
                ++failed;
        });
    for (int i = 0; i < 200 && silent.Accepted() < hanging; ++i)
        QThread::msleep(20);
    EXPECT_EQ(silent.Accepted(), hanging) << "the logins waited for each other";
    // A login to a server that answers goes through meanwhile.
    std::atomic<qint64> loggedInMs{-1};
    QString error;
    (void)QtConcurrent::run([&] {
        TDBConnection conn;
        if (OpenServerConnection(conn, QStringLiteral("PG"), *pg, &error))
            loggedInMs = clock.elapsed();
    });
    for (int i = 0; i < 200 && loggedInMs < 0; ++i)
        QThread::msleep(20);
    EXPECT_GE(loggedInMs, 0) << error.toStdString();
    EXPECT_LT(loggedInMs, 3000) << "a later login waited for the hanging ones";
    // At the limit the pool's threads are free, while the logins given up still hang where they run.
    EXPECT_TRUE(pool->waitForDone(8000));
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(failed, hanging);
    EXPECT_GE(LooseWorkRunning(), hanging);
    // The logins given up end once the listener lets them go: none is left inside the client
    // library when the test's process ends.
    silent.Open();
    ExpectNoLooseWorkLeft();
}
