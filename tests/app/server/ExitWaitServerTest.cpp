// The program itself (build/qvsqlbuilder) on a display of its own that the test
// reaches as a remote screen: the test types what a user types (the first
// administrator, the load-project key, the project's path, Escape, F5, Alt+F4) while a
// project connection waits on a host that accepts and never answers, or on a PostgreSQL
// server stopped with SIGSTOP during a statement or the explorer's schema read, and
// requires the process to end within seconds of the window's close, with status 0.
#include "../../links/server/OwnServer.h"
#include "GatedRelay.h"
#include "TestSupport.h"

#include "platform/Connection.h"
#include "platform/IniFile.h"
#include "project/ProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <functional>
#include <cstring>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// X keysyms the remote screen's protocol sends.
enum : quint32 {
    KTab = 0xff09, KReturn = 0xff0d, KEscape = 0xff1b, KF4 = 0xffc1, KF5 = 0xffc2, KF6 = 0xffc3,
    KShift = 0xffe1, KControl = 0xffe3, KAlt = 0xffe9,
};

// A client of the remote-screen protocol (version 3.3, raw rectangles) as the
// platform plugin "vnc" serves it: keys in, the screen's changes out.
class TScreenClient {
public:
    bool Connect(int port, QString *error)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            FSocket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
            if (FSocket.waitForConnected(500))
                break;
            FSocket.abort();
            QThread::msleep(100);
        }
        if (FSocket.state() != QAbstractSocket::ConnectedState)
            return Fail(error, QStringLiteral("the program's screen did not come up"));
        QByteArray b;
        if (!Read(12, &b) || !b.startsWith("RFB "))
            return Fail(error, QStringLiteral("no protocol greeting"));
        FSocket.write("RFB 003.003\n");
        if (!Read(4, &b) || qFromBigEndian<quint32>(b.constData()) != 1)
            return Fail(error, QStringLiteral("the screen asks for authentication"));
        FSocket.write(QByteArray(1, '\1'));
        if (!Read(24, &b))
            return Fail(error, QStringLiteral("no screen description"));
        FWidth = qFromBigEndian<quint16>(b.constData());
        FHeight = qFromBigEndian<quint16>(b.constData() + 2);
        QByteArray name;
        if (!Read(int(qFromBigEndian<quint32>(b.constData() + 20)), &name))
            return Fail(error, QStringLiteral("no screen name"));
        // 32 bits a pixel, blue in the low byte, raw rectangles only.
        const char format[20] = {0, 0, 0, 0, 32, 24, 0, 1, 0, char(255), 0, char(255), 0, char(255), 16, 8, 0, 0, 0, 0};
        FSocket.write(format, sizeof format);
        const char encodings[8] = {2, 0, 0, 1, 0, 0, 0, 0};
        FSocket.write(encodings, sizeof encodings);
        FScreen = QImage(FWidth, FHeight, QImage::Format_RGB32);
        FScreen.fill(Qt::black);
        Update(false, 5000);
        return true;
    }

    void Tap(quint32 key, std::initializer_list<quint32> mods = {})
    {
        for (quint32 m : mods)
            Key(m, true);
        Key(key, true);
        Key(key, false);
        for (auto it = std::rbegin(mods); it != std::rend(mods); ++it)
            Key(*it, false);
        FSocket.flush();
    }
    // Key by key: the screen's server may drop keys that reach it together.
    void Type(const QString &text)
    {
        for (QChar c : text) {
            Tap(c.unicode());
            QThread::msleep(5);
        }
    }

    // Waits until the screen changed (unless it need not) and then stayed as it is for
    // quietMs; false when it did not settle within limitMs. Changed sums the area redrawn.
    bool Settle(int quietMs = 700, int limitMs = 15000, bool mustChange = true)
    {
        Changed = 0;
        QElapsedTimer clock;
        clock.start();
        bool changed = !mustChange;
        QElapsedTimer quiet;
        quiet.start();
        while (clock.elapsed() < limitMs) {
            // A text cursor's blink is no change.
            const int area = Update(true, 100);
            if (area > BlinkArea) {
                Changed += area;
                changed = true;
                quiet.restart();
            } else if (changed && quiet.elapsed() >= quietMs) {
                return true;
            }
        }
        return false;
    }
    // Waits until something is drawn on the screen.
    bool Shows(int limitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limitMs) {
            for (int y = 0; y < FHeight; y += 4) {
                const auto *line = reinterpret_cast<const QRgb *>(FScreen.constScanLine(y));
                for (int x = 0; x < FWidth; x += 4)
                    if (qGray(line[x]) > 16)
                        return true;
            }
            Update(true, 500);
        }
        return false;
    }
    void Save(const QString &path) const { FScreen.save(path); }
    qint64 Changed = 0;

private:
    static bool Fail(QString *error, const QString &text)
    {
        *error = text;
        return false;
    }
    void Key(quint32 key, bool down)
    {
        char m[8] = {4, char(down ? 1 : 0), 0, 0};
        qToBigEndian(key, m + 4);
        FSocket.write(m, sizeof m);
    }
    bool Read(int n, QByteArray *out, int ms = 5000)
    {
        out->clear();
        QElapsedTimer clock;
        clock.start();
        while (out->size() < n) {
            if (FSocket.bytesAvailable() == 0 && !FSocket.waitForReadyRead(int(std::max<qint64>(1, ms - clock.elapsed()))))
                return false;
            out->append(FSocket.read(n - out->size()));
        }
        return true;
    }
    static constexpr int BlinkArea = 4 * 40;
    // Asks for the screen's changes; the area that changed within ms, 0 when none. An
    // incremental request is answered only once something changed: it stays pending.
    int Update(bool incremental, int ms)
    {
        if (!FPending || !incremental) {
            char req[10] = {3, char(incremental ? 1 : 0)};
            qToBigEndian<quint16>(quint16(FWidth), req + 6);
            qToBigEndian<quint16>(quint16(FHeight), req + 8);
            FSocket.write(req, sizeof req);
            FSocket.flush();
            FPending = true;
        }
        if (FSocket.bytesAvailable() == 0 && !FSocket.waitForReadyRead(ms))
            return 0;
        FPending = false;
        return ReadUpdate();
    }
    int ReadUpdate()
    {
        QByteArray b;
        if (!Read(4, &b) || b[0] != 0)
            return 0;
        int area = 0;
        const int rects = qFromBigEndian<quint16>(b.constData() + 2);
        for (int r = 0; r < rects; ++r) {
            if (!Read(12, &b))
                return 0;
            const int x = qFromBigEndian<quint16>(b.constData()), y = qFromBigEndian<quint16>(b.constData() + 2);
            const int w = qFromBigEndian<quint16>(b.constData() + 4), h = qFromBigEndian<quint16>(b.constData() + 6);
            QByteArray pixels;
            if (!Read(w * h * 4, &pixels))
                return 0;
            area += w * h;
            for (int row = 0; row < h && y + row < FHeight; ++row)
                std::memcpy(FScreen.scanLine(y + row) + x * 4, pixels.constData() + row * w * 4, size_t(std::min(w, FWidth - x)) * 4);
        }
        return area;
    }

    QTcpSocket FSocket;
    bool FPending = false;
    int FWidth = 0, FHeight = 0;
    QImage FScreen;
};

int FreePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

struct TProgramRun {
    QTemporaryDir Home;
    QProcess Program;
    TScreenClient Screen;
    QString Shots;

    // Starts the program on a settings folder of its own whose login limit is long
    // (so what ends the wait is the exit, not the limit) and signs the first
    // administrator in as a first start asks.
    bool Start(QString *error)
    {
        TIniFile ini(QDir(Home.path()).filePath(QStringLiteral("Velmora/settings.ini")));
        QDir().mkpath(QDir(Home.path()).filePath(QStringLiteral("Velmora")));
        ini.WriteInteger(QStringLiteral("Connections"), QStringLiteral("LoginTimeout"), 60);
        ini.WriteInteger(QStringLiteral("Connections"), QStringLiteral("SchemaReadLimit"), 60);
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../qvsqlbuilder");
        if (!QFileInfo(program).isExecutable()) {
            *error = QStringLiteral("the program is not built");
            return false;
        }
        const int port = FreePort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("APPDATA"), Home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=1280x800:port=%1").arg(port));
        env.remove(QStringLiteral("DISPLAY"));
        Program.setProcessEnvironment(env);
        Program.setProcessChannelMode(QProcess::ForwardedChannels);
        Program.start(program, {});
        if (!Program.waitForStarted(5000) || !Screen.Connect(port, error))
            return false;
        // Beside the test program, so they outlive the run's scratch folder.
        Shots = QCoreApplication::applicationDirPath() + QStringLiteral("/exitwait-screens");
        QDir().mkpath(Shots);
        if (!Screen.Shows(20000) || !Screen.Settle(1000, 20000, false))
            return Failed(error, QStringLiteral("the first-start dialog did not show"), "first");
        Screen.Type(QStringLiteral("boss"));
        Screen.Tap(KTab);
        Screen.Type(QStringLiteral("secret1"));
        Screen.Tap(KTab);
        Screen.Type(QStringLiteral("secret1"));
        Screen.Tap(KReturn);
        if (!Screen.Settle(1000, 20000) || !QFileInfo::exists(QDir(Home.path()).filePath(QStringLiteral("Velmora/users.json"))))
            return Failed(error, QStringLiteral("the administrator was not created"), "signin");
        return true;
    }
    // The start page's Open project (the next in the tab order after the new-project
    // list, which has the focus at start) and the path typed into the file dialog, confirmed
    // with Return until the project starts to open (the first Return may only take the
    // completer's choice). Keys only: a click's place on the screen depends on the layout.
    bool OpenProject(const QString &path, const std::function<bool()> &started, QString *error)
    {
        // The dialog redraws a large part of the screen.
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            Screen.Settle(1000, 5000, false);
            if (attempt != 1)
                Screen.Tap(KTab);
            Screen.Tap(' ');
            shown = Screen.Settle() && Screen.Changed > 100000;
        }
        if (!shown)
            return Failed(error, QStringLiteral("no file dialog"), "dialog");
        // The dialog takes the keys once its folder is listed. The path goes in quotes, a
        // name the completer does not complete: its list, once it shows, keeps Return from
        // the dialog on this screen.
        for (int attempt = 0; attempt < 3; ++attempt) {
            Screen.Settle(1000, 5000, false);
            Screen.Tap('a', {KControl}); // typed over whatever the field holds
            Screen.Type(QLatin1Char('"') + path + QLatin1Char('"'));
            Screen.Settle(300, 2000, false);
            Screen.Tap(KReturn);
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 4000) {
                if (started())
                    return true;
                Screen.Settle(200, 300, false);
            }
        }
        return Failed(error, QStringLiteral("the project did not start to open"), "not-opened");
    }
    bool Failed(QString *error, const QString &text, const char *shot)
    {
        const QString file = QDir(Shots).filePath(QLatin1String(shot) + QStringLiteral(".png"));
        Screen.Save(file);
        *error = text + QStringLiteral(" (screen: ") + file + QLatin1Char(')');
        return false;
    }
    // Alt+F4, the exit command's key; the time until the process ended, -1 past limitMs.
    qint64 CloseAndTime(const QString &name, int limitMs) { return TapAndTime(name, limitMs, KF4, {KAlt}); }
    // Return, the default answer of a question the close asked.
    qint64 AnswerAndTime(const QString &name, int limitMs) { return TapAndTime(name, limitMs, KReturn, {}); }
    qint64 TapAndTime(const QString &name, int limitMs, quint32 key, std::initializer_list<quint32> mods)
    {
        Screen.Save(QDir(Shots).filePath(name + QStringLiteral("-before-close.png")));
        QElapsedTimer clock;
        clock.start();
        Screen.Tap(key, mods);
        if (!Program.waitForFinished(limitMs)) {
            Screen.Settle(500, 2000);
            Screen.Save(QDir(Shots).filePath(name + QStringLiteral("-not-closed.png")));
            return -1;
        }
        const qint64 ended = clock.elapsed();
        EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Program.exitCode(), 0);
        return ended;
    }
    ~TProgramRun()
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }
};

bool WriteOneConnectionProject(const QString &path, const QStringList &params, QString *error, const QString &sql = QString())
{
    TWorkspaceProject project;
    TProjectConnection c;
    c.Label = QStringLiteral("Waiting");
    c.Dialect = QStringLiteral("PostgreSQL");
    c.Active = true;
    c.Params = params;
    project.Connections.push_back(c);
    if (!sql.isEmpty()) {
        TProjectEditorTab tab;
        tab.Id = 1;
        tab.SQL = sql;
        tab.Conn = c.Label;
        tab.ConnSlot = 0;
        project.EditorTabs.push_back(tab);
    }
    return WriteProjectFile(path, project, error);
}

// Waits up to limitMs for what holds, looking every 50 ms.
bool Within(int limitMs, const std::function<bool()> &holds)
{
    QElapsedTimer clock;
    clock.start();
    do {
        if (holds())
            return true;
        QThread::msleep(50);
    } while (clock.elapsed() < limitMs);
    return false;
}

// A session of the test's own on the server, which sees what the program's sessions do.
struct TWatch {
    TDBConnection Conn;
    // The program's client sessions whose state and query match the condition.
    int Sessions(const QString &condition = QStringLiteral("TRUE"))
    {
        QSqlQuery q(Conn.Database());
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE backend_type = 'client backend' "
                                     "AND pid <> pg_backend_pid() AND (%1)").arg(condition))
                       && q.next()
                   ? q.value(0).toInt()
                   : -1;
    }
};

// The program started on a project of one connection to a PostgreSQL server of the
// test's own (its session seen by the watch), ready to stop the server.
struct TStoppedServerRun {
    TOwnServer Server{TOwnServer::Postgres};
    TProgramRun Run;
    TWatch Watch;
    QString Project;

    // Skipped (false, nothing failed) when the program or the server is missing.
    bool Start(const QString &sql, const std::function<bool()> &opened)
    {
        if (!StartOwnServer(Server, "PostgreSQL"))
            return false;
        QString error;
        Project = QDir(Run.Home.path()).filePath(QStringLiteral("stopped.mfdproj"));
        EXPECT_TRUE(WriteOneConnectionProject(Project, Server.Params(), &error, sql)) << error.toStdString();
        Watch.Conn.Params = Server.Params();
        EXPECT_TRUE(Watch.Conn.Open(&error)) << error.toStdString();
        if (!error.isEmpty())
            return false;
        if (!Run.Start(&error)) {
            if (error.contains(QStringLiteral("not built")))
                return false;
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        if (!Run.OpenProject(Project, opened, &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        return true;
    }
    // Alt+F4 with the server stopped, and Yes to the question whether the statement still
    // running is to be cancelled (Return when asked): the process ends soon, in good order.
    void StopServerAndClose(const QString &name, bool asked)
    {
        Server.Pause();
        const auto resume = qScopeGuard([&] { Server.Resume(); });
        QThread::msleep(300);
        ASSERT_EQ(Run.Program.state(), QProcess::Running);
        if (asked) {
            Run.Screen.Tap(KF4, {KAlt});
            ASSERT_TRUE(Run.Screen.Settle(500, 5000)) << "no question on the running statement";
        }
        const qint64 ended = asked ? Run.AnswerAndTime(name, 10000) : Run.CloseAndTime(name, 10000);
        ::testing::Test::RecordProperty("exit_ms_" + name.toStdString(), int(ended));
        ASSERT_GE(ended, 0) << "the process did not end within 10 s of Alt+F4";
        EXPECT_LT(ended, 4000);
    }
};

} // namespace

// The project's login waits on a host that says nothing; Escape gives the wait up
// (the login goes on on its thread, within its 60 s limit), the note is dismissed,
// and Alt+F4 closes the window: the process ends at once, not at the login's limit.
TEST(ExitWait, TheProgramEndsSoonAfterItsWindowClosesWhileALoginHangs)
{
    TGatedRelay silent(QStringLiteral("127.0.0.1"), 9);
    TProgramRun run;
    QString error;
    const QString project = QDir(run.Home.path()).filePath(QStringLiteral("silent.mfdproj"));
    ASSERT_TRUE(WriteOneConnectionProject(project, {QStringLiteral("DriverID=PG"), QStringLiteral("Server=127.0.0.1"),
                                                    QStringLiteral("Port=%1").arg(silent.Port()), QStringLiteral("Database=qv"),
                                                    QStringLiteral("User_Name=qv"), QStringLiteral("Password=qv")},
                                          &error))
        << error.toStdString();
    if (!run.Start(&error) && error.contains(QStringLiteral("not built")))
        GTEST_SKIP() << error.toStdString();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(run.OpenProject(project, [&] { return silent.Accepted() > 0; }, &error)) << error.toStdString();
    // The wait's bar moves: the screen never settles while it shows.
    run.Screen.Settle(500, 2000, false);
    run.Screen.Save(QDir(run.Shots).filePath(QStringLiteral("login-waiting.png")));
    run.Screen.Tap(KEscape); // the wait's Cancel
    run.Screen.Settle(500, 3000, false);
    run.Screen.Save(QDir(run.Shots).filePath(QStringLiteral("login-cancelled.png")));
    run.Screen.Tap(KReturn); // the note that the connection is kept unopened
    run.Screen.Settle(500, 3000, false);
    ASSERT_EQ(run.Program.state(), QProcess::Running);
    const qint64 ended = run.CloseAndTime(QStringLiteral("login"), 10000);
    RecordProperty("exit_ms_login_hangs", int(ended));
    ASSERT_GE(ended, 0) << "the process did not end within 10 s of Alt+F4";
    // Nothing is left to wait for: the wait on the login ends with the exit.
    EXPECT_LT(ended, 2000);
}

// The project's statement runs on the server (seen there), which then stops: Alt+F4
// ends the process within seconds although the statement never comes back.
TEST(ExitWait, TheProgramEndsSoonAfterItsWindowClosesDuringAStatementOnAStoppedServer)
{
    TStoppedServerRun s;
    const QString running = QStringLiteral("state = 'active' AND query LIKE 'SELECT pg_sleep(%'");
    if (!s.Start(QStringLiteral("SELECT pg_sleep(120)"), [&] { return s.Watch.Sessions() > 0; }))
        return;
    s.Run.Screen.Settle(1000, 20000);
    // The editor's run key, where the tab has the focus, else the script's.
    bool ran = false;
    for (const quint32 key : {quint32(KF5), quint32(KF6)}) {
        s.Run.Screen.Tap(key);
        if ((ran = Within(5000, [&] { return s.Watch.Sessions(running) > 0; })))
            break;
    }
    if (!ran)
        s.Run.Screen.Save(QDir(s.Run.Shots).filePath(QStringLiteral("statement-not-run.png")));
    ASSERT_TRUE(ran) << "the statement did not start on the server";
    s.Watch.Conn.Close();
    s.StopServerAndClose(QStringLiteral("statement"), true);
}
