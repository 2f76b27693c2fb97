// A real SSH tunnel on loopback: the test starts its own OpenSSH server as the
// current user with a throwaway host key and an authorised key in a scratch
// folder, and reaches the test PostgreSQL through plink's forward.
#include "../ExplorerFixtures.h"
#include "TestSupport.h"

#include "project/ProjectWorkspace.h"
#include "explorer/connections/NewConnectionWizard.h"
#include "explorer/connections/SshSettingsDialog.h"
#include "explorer/connections/SshTunnel.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

// Tests SSH tunnels end to end: an OpenSSH server is started on loopback, a connection is sent
// through a forward, and the host key question, the swapped parameters and their return are
// checked. TSshServer is built once, on first use, and an empty Error means it is up;
// QV_REQUIRE_SSHD turns any other text into a skip or a failure. TunnelFixture gives each test its
// own tree and a dialog hook that answers for the user and collects the dialogs in Asked, whose
// size shows whether something was asked again. ConnectThroughTunnel fills in the wizard, and
// ExpectQueryThroughTunnel then proves that the real server answers.
bool Run(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    // The tools write their complaints to stderr; merged, they end up in the output that the
    // caller puts into its error text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // waitForFinished is also false when the program could not be started. The exit status is
    // looked at before the code, because the code means nothing after a crash.
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

int FreePort()
{
    QTcpServer s;
    // Port 0 lets the system pick a free one. The listener closes when the function returns, which
    // leaves the port for sshd to bind; 0 comes back if listening failed.
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// One OpenSSH server for the whole executable, ended when the tests are done.
struct TSshServer {
    QString Dir, KeyFile, User, Fingerprint, Error;
    int Port = 0;
    QProcess Daemon;

    // A step that fails leaves its reason in Error and returns, so the object always exists and
    // the tests decide what to do about it.
    TSshServer()
    {
        const QString sshd = QStringLiteral("/usr/sbin/sshd");
        // plink is not run in this constructor but is needed by the tunnels, so its absence is
        // found out here and not in the middle of a test.
        if (!QFileInfo(sshd).isExecutable() || QStandardPaths::findExecutable(QStringLiteral("puttygen")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("plink")).isEmpty()) {
            Error = QStringLiteral("openssh-server or putty-tools is not installed");
            return;
        }
        Dir = ScratchDir() + QStringLiteral("/sshd");
        // ssh-keygen asks before it overwrites a key and QFile::copy refuses to, so files of an
        // earlier run have to go first.
        QDir(Dir).removeRecursively();
        QDir().mkpath(Dir);
        // The tests log in as the account they run under, since a server not run by root cannot
        // switch to another user.
        if (const passwd *pw = getpwuid(getuid()))
            User = QString::fromLocal8Bit(pw->pw_name);
        QString out;
        // Each call overwrites out, so the fingerprint listing must come last: it is what is left
        // for the parsing below. The client key is converted because plink reads PuTTY's own key
        // format.
        if (!Run(QStringLiteral("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f", Dir + "/host_key"}, &out)
            || !Run(QStringLiteral("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f", Dir + "/client"}, &out)
            || !Run(QStringLiteral("puttygen"), {Dir + "/client", "-O", "private", "-o", Dir + "/client.ppk"}, &out)
            || !Run(QStringLiteral("ssh-keygen"), {"-l", "-E", "sha256", "-f", Dir + "/host_key.pub"}, &out)) {
            Error = QStringLiteral("key generation failed: ") + out;
            return;
        }
        // The listing reads like \"256 SHA256:abc comment (ED25519)\"; field 1, counted from 0, is
        // \"SHA256:abc\".
        Fingerprint = out.section(QLatin1Char(' '), 1, 1);
        QFile::copy(Dir + "/client.pub", Dir + "/authorized_keys");
        KeyFile = Dir + "/client.ppk";
        Port = FreePort();
        QFile config(Dir + "/sshd_config");
        config.open(QIODevice::WriteOnly);
        // The first arg fills %1, the second every %2. StrictModes is off because sshd would
        // otherwise reject the authorised key if the scratch folder's permissions were too open.
        // With passwords off, a login can succeed by key only.
        config.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host_key\nPidFile %2/sshd.pid\n"
                                    "AuthorizedKeysFile %2/authorized_keys\nStrictModes no\nUsePAM no\n"
                                    "PasswordAuthentication no\nKbdInteractiveAuthentication no\nPubkeyAuthentication yes\n"
                                    "PermitRootLogin prohibit-password\nAllowTcpForwarding yes\n")
                         .arg(Port)
                         .arg(Dir)
                         .toUtf8());
        // Closing flushes the text to disk before sshd reads it.
        config.close();
        // As root the server wants its privilege separation folder.
        if (getuid() == 0)
            QDir().mkpath(QStringLiteral("/run/sshd"));
        Daemon.setProcessChannelMode(QProcess::MergedChannels);
        // -D keeps sshd from detaching, so Daemon stays the process that the destructor ends. -e
        // sends its log to stderr, where the error text below picks it up.
        Daemon.start(sshd, {"-D", "-e", "-f", Dir + "/sshd_config"});
        // Ready means that the port accepts a connection. A refused one fails at once, hence the
        // sleep between tries; 100 rounds of at most 100 ms and 50 ms give it about 15 seconds.
        for (int i = 0; i < 100 && Daemon.state() != QProcess::NotRunning; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(Port));
            if (probe.waitForConnected(100))
                return;
            QThread::msleep(50);
        }
        // No event loop runs here, so this wait is also what lets QProcess collect the log before
        // it is read.
        Daemon.waitForFinished(1000);
        Error = QStringLiteral("sshd did not start: ") + QString::fromLocal8Bit(Daemon.readAll());
    }
    ~TSshServer()
    {
        if (Daemon.state() != QProcess::NotRunning) {
            // sshd is asked to end and killed only if it has not done so in 3 seconds; the last
            // wait collects the killed process.
            Daemon.terminate();
            if (!Daemon.waitForFinished(3000))
                Daemon.kill();
            Daemon.waitForFinished(1000);
        }
    }
    static TSshServer &Instance()
    {
        // Built by the first test that asks for it and destroyed at exit. A failed start is kept
        // as well and not tried again for each test.
        static TSshServer server;
        return server;
    }
};

// This has to be a macro: FAIL and GTEST_SKIP return from the function they stand in, and from a
// helper the test would carry on.
#define QV_REQUIRE_SSHD(server)                                                      \
    do {                                                                             \
        if (!(server).Error.isEmpty()) {                                             \
            if (qvtest::ServersRequired())                                           \
                FAIL() << (server).Error.toStdString();                              \
            GTEST_SKIP() << (server).Error.toStdString();                            \
        }                                                                            \
    } while (0)

struct TunnelFixture : ::testing::Test {
    TPalvenor Tree;
    TRecordingEditor Editor;
    TRecordingBuilder Builder;
    // Messages are recorded along with questions, in the order they were shown.
    std::vector<TDialogRequest> Asked;
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        const QString folder = ScratchDir() + QStringLiteral("/tunnel_conns/");
        QDir().mkpath(folder);
        // The folder is set before RebuildTree, which then works on the scratch folder and not on
        // the user's own connections.
        Tree.SetConnectionsFolder(folder);
        Tree.Editor = &Editor;
        Tree.QueryBuilder = &Builder;
        Tree.RebuildTree();
        // Every question (the unknown host key) is answered yes; messages are recorded.
        SetDialogHook([this](const TDialogRequest &r) {
            Asked.push_back(r);
            return TDialogAnswer{QMessageBox::Yes, {}};
        });
    }
    // The hook captures this fixture, so it must not outlive it.
    void TearDown() override { SetDialogHook(nullptr); }

    // The wizard's Connect on PostgreSQL with the SSH page filled in; the wizard's result.
    int ConnectThroughTunnel(const TServerSettings &pg, const TSshServer &ssh, const QString &alias, QString *status)
    {
        TNewConnectionWizard w(&Tree);
        w.SelectPage(0, 4);
        w.EditAlias->setText(alias);
        // Host and port are those of PostgreSQL as the SSH server reaches it, the far end of the
        // forward; the SSH server's own address goes into the separate fields below.
        w.EditHost->setText(pg.Host);
        w.EditPort->setText(QString::number(pg.Port));
        w.EditDatabase->setText(pg.Database);
        w.EditUser->setText(pg.User);
        w.EditPassword->setText(pg.Password);
        w.CheckSshTunnel->setChecked(true);
        w.EditSshHost->setText(QStringLiteral("127.0.0.1"));
        w.EditSshPort->setText(QString::number(ssh.Port));
        w.EditSshUser->setText(ssh.User);
        w.EditSshKeyFile->setText(ssh.KeyFile);
        w.ConnectClick();
        *status = w.LabelStatus->text();
        return w.result();
    }
};

// The far side of a connection's tunnel answers as the real PostgreSQL.
void ExpectQueryThroughTunnel(TConnectionSlot &slot, int realPort)
{
    ASSERT_NE(slot.TunnelProcess, nullptr);
    // While the tunnel runs, the connection's own rows name the local end of the forward.
    EXPECT_EQ(slot.Connection->Param(QStringLiteral("Server")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(slot.Connection->Param(QStringLiteral("Port")), QString::number(slot.LocalPort));
    EXPECT_NE(slot.LocalPort, realPort);
    ASSERT_TRUE(slot.Connection->Connected());
    QSqlQuery q(slot.Connection->Database());
    // inet_server_port() is the port on which the server took the connection. The client dialled
    // LocalPort, so getting the real port back shows that the forward lies between them.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT inet_server_port(), 6 * 7"))) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), realPort);
    EXPECT_EQ(q.value(1).toInt(), 42);
}

} // namespace

TEST_F(TunnelFixture, WizardConnectsToPostgresThroughTheTunnelAndStopRestoresTheConnection)
{
    const auto pg = PostgresSettings();
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    TSshServer &ssh = TSshServer::Instance();
    QV_REQUIRE_SSHD(ssh);

    QString status;
    ASSERT_EQ(ConnectThroughTunnel(*pg, ssh, QStringLiteral("PgTunnel"), &status), QDialog::Accepted) << status.toStdString();

    // The unknown host key was shown with its fingerprint before anything was trusted.
    ASSERT_FALSE(Asked.empty());
    EXPECT_EQ(Asked[0].Kind, TDialogKind::Question);
    EXPECT_TRUE(Asked[0].Text.contains(ssh.Fingerprint)) << Asked[0].Text.toStdString();

    // A reference, so the checks after StopSSHTunnel see the slot as the stop left it.
    TConnectionSlot &slot = Tree.Slots.back();
    EXPECT_EQ(slot.SSHHostKey, ssh.Fingerprint);
    ExpectQueryThroughTunnel(slot, pg->Port);

    // QPointer turns null when the process object is deleted, which a plain pointer would not
    // show. It is taken now because the slot may let go of the process on stopping.
    QPointer<QProcess> client = slot.TunnelProcess;
    // The session ends before the forward that carries it.
    slot.Connection->Close();
    Tree.StopSSHTunnel(slot);
    // qWaitFor keeps the event loop running, which the deferred release of the process needs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.isNull(); }, 10000)); // freed once the client has ended
    EXPECT_EQ(slot.Connection->Param(QStringLiteral("Server")), pg->Host);
    EXPECT_EQ(slot.Connection->Param(QStringLiteral("Port")), QString::number(pg->Port));

    // A second start trusts the accepted key without asking again.
    const std::size_t asked = Asked.size();
    ASSERT_TRUE(StartSSHTunnel(&Tree, slot));
    EXPECT_EQ(Asked.size(), asked);
    // Starting the tunnel does not bring back the session closed above, so it is opened here.
    EXPECT_TRUE(slot.Connection->Open());
    Tree.CloseAllConnections();
}

TEST_F(TunnelFixture, ProjectSavedWithATunnelReopensThroughItWithoutAskingAgain)
{
    const auto pg = PostgresSettings();
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    TSshServer &ssh = TSshServer::Instance();
    QV_REQUIRE_SSHD(ssh);
    QString status;
    ASSERT_EQ(ConnectThroughTunnel(*pg, ssh, QStringLiteral("PgProject"), &status), QDialog::Accepted) << status.toStdString();
    const QString path = ScratchDir() + QStringLiteral("/tunnel_project.fdp");
    QString error;
    // Saved while the tunnel is up, when the connection's rows hold the local port, so the real
    // one has to be put back for the file.
    ASSERT_TRUE(SaveWorkspaceProject(path, Tree, nullptr, nullptr, &error)) << error.toStdString();
    // With the first tunnel closed, the reopened project cannot be answered through it and must
    // start its own.
    Tree.CloseAllConnections();

    // The file holds the real server, never the tunnel's local end.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Port=%1").arg(pg->Port))) << text.toStdString();
    EXPECT_TRUE(text.contains(ssh.Fingerprint));

    TPalvenor reopened;
    TRecordingEditor editor;
    TRecordingBuilder builder;
    reopened.Editor = &editor;
    reopened.QueryBuilder = &builder;
    reopened.SetConnectionsFolder(ScratchDir() + QStringLiteral("/tunnel_conns/"));
    reopened.RebuildTree();
    // Counted after the wizard's question, so only questions asked by the reopening would change
    // it.
    const std::size_t asked = Asked.size();
    QStringList notes;
    ASSERT_TRUE(LoadWorkspaceProject(path, reopened, nullptr, nullptr, &error, &notes)) << error.toStdString();
    // A connection that could not be reopened would leave a note here.
    EXPECT_TRUE(notes.isEmpty()) << notes.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(reopened.Slots.size(), 1u);
    TConnectionSlot &slot = reopened.Slots[0];
    EXPECT_EQ(slot.SSHHostKey, ssh.Fingerprint);
    EXPECT_EQ(Asked.size(), asked) << "the saved host key is trusted without a question";
    ExpectQueryThroughTunnel(slot, pg->Port);
    reopened.CloseAllConnections();
}

TEST_F(TunnelFixture, SettingsDialogTestStartsAndStopsATunnelAndLeavesTheParametersAsTheyWere)
{
    TSshServer &ssh = TSshServer::Instance();
    QV_REQUIRE_SSHD(ssh);
    TDBConnection conn;
    // A forward contacts its far side only when something connects to the local port, so no MySQL
    // server has to run for this test.
    conn.Params = {"DriverID=MySQL", "Database=shop"}; // no server, no port: 127.0.0.1:3306 on the far side
    TConnectionSlot slot;
    slot.Name = QStringLiteral("shop");
    // The slot points at a local that is declared before it and so outlives both the slot and the
    // dialog.
    slot.Connection = &conn;
    TSSHSettingsDialog dialog(slot);
    dialog.EditHost->setText(QStringLiteral("127.0.0.1"));
    dialog.EditPort->setText(QString::number(ssh.Port));
    dialog.EditUser->setText(ssh.User);
    dialog.EditKeyFile->setText(ssh.KeyFile);
    dialog.ButtonTest->click();
    // At least the host key question and the message with the outcome; first and last are looked
    // at, whatever comes between.
    ASSERT_GE(Asked.size(), 2u);
    EXPECT_EQ(Asked.front().Kind, TDialogKind::Question); // the host key
    EXPECT_TRUE(Asked.back().Text.startsWith(QStringLiteral("Tunnel established on port "))) << Asked.back().Text.toStdString();
    EXPECT_EQ(slot.SSHHostKey, ssh.Fingerprint);
    EXPECT_EQ(slot.TunnelProcess, nullptr);
    // The rows must be gone again, not left empty: this connection had neither Server nor Port
    // before the test.
    EXPECT_EQ(conn.Params, (QStringList{"DriverID=MySQL", "Database=shop"}));
}

TEST_F(TunnelFixture, RefusedHostKeyStartsNothing)
{
    TSshServer &ssh = TSshServer::Instance();
    QV_REQUIRE_SSHD(ssh);
    // Replaces the fixture's hook, which says yes; TearDown removes this one just the same.
    SetDialogHook([this](const TDialogRequest &r) {
        Asked.push_back(r);
        return TDialogAnswer{QMessageBox::No, {}};
    });
    TDBConnection conn;
    conn.Params = {"DriverID=PG", "Server=db", "Port=5432"};
    TConnectionSlot slot;
    slot.Connection = &conn;
    slot.SSHHost = QStringLiteral("127.0.0.1");
    slot.SSHPort = ssh.Port;
    slot.SSHUser = ssh.User;
    slot.SSHKeyFile = ssh.KeyFile;
    EXPECT_FALSE(StartSSHTunnel(nullptr, slot));
    // Exactly one dialog: the refusal is not followed by a second question or an error message.
    ASSERT_EQ(Asked.size(), 1u);
    // A refused key must not be kept, or the next start would take it as accepted and not ask.
    EXPECT_EQ(slot.SSHHostKey, QString());
    EXPECT_EQ(slot.TunnelProcess, nullptr);
    EXPECT_EQ(conn.Params, (QStringList{"DriverID=PG", "Server=db", "Port=5432"}));
}
