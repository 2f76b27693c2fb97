// The SSH tunnel without a server: the client's arguments, the default remote
// ports, the host key read from the client's output, the exact restore of the
// connection's parameters, and the settings dialog's storing rules.
#include "ExplorerFixtures.h"
#include "StallMeter.h"
#include "TestSupport.h"

#include "explorer/ExplorerTree.h"
#include "explorer/connections/SshSettingsDialog.h"
#include "explorer/connections/SshTunnel.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <signal.h>

using namespace qv;

namespace {

// Most checks come down to two things a slot carries: its connection's Params, which must read
// exactly as before once a tunnel is stopped or refused, and its client process, which must be
// gone. TDialogLog takes the place of message boxes for as long as it lives, so a test can count
// the requests and read their text without anyone clicking. FakeRunningTunnel brings a slot into
// the started state with a shell child, which lets stopping be tested without plink; two tests of
// a real start are skipped when plink is not installed. The language is shared by the whole
// process, so tests that compare dialog texts set it first.
struct TDialogLog {
    std::vector<TDialogRequest> Requests;
    // Given to every request while the log lives; a test that needs another answer sets it before
    // the call.
    QMessageBox::StandardButton Answer = QMessageBox::No;
    TDialogLog()
    {
        // The hook holds this object's address, so the log must stay where it was built while the
        // hook is set.
        SetDialogHook([this](const TDialogRequest &r) {
            Requests.push_back(r);
            return TDialogAnswer{Answer, {}};
        });
    }
    // Without this, a dialog in a later test would call into a destroyed log. It clears the hook
    // whoever set it, so two logs must not overlap.
    ~TDialogLog() { SetDialogHook(nullptr); }
};

} // namespace

TEST(SshTunnel, RemotePortDefaultsToTheDriversOwnPort)
{
    // The two spellings of MySQL show that its case does not matter. A driver without a port of
    // its own, and an empty name, fall back to 5432.
    const struct {
        const char *Driver;
        int Port;
    } cases[] = {{"PG", 5432}, {"MySQL", 3306}, {"mysql", 3306}, {"FB", 3050}, {"IB", 3050},
                 {"MSSQL", 1433}, {"Ora", 1521}, {"SQLite", 5432}, {"", 5432}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Driver);
        EXPECT_EQ(DriverDefaultPort(QLatin1String(c.Driver)), c.Port);
    }
}

TEST(SshTunnel, ArgumentsCarryThePasswordOnlyAsAFileAndEveryValueAsOneArgument)
{
    // The blank in the name shows that the path travels as one argument. The file stays empty, as
    // only its existence counts for the choice between key and password.
    const QString key = qvtest::ScratchDir() + QStringLiteral("/id key.ppk");
    QFile f(key);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TConnectionSlot slot;
    slot.SSHHost = QStringLiteral("bastion.example.org");
    slot.SSHUser = QStringLiteral("o\"neil x");
    slot.SSHPassword = QStringLiteral("pa ss\"word");
    // Port 0 means not set and comes out as "-P", "22".
    slot.SSHPort = 0;

    const QStringList withPassword = SSHTunnelArguments(slot, 40001, QStringLiteral("db.internal"), QStringLiteral("5432"),
                                                        QStringLiteral("/tmp/p/pw"));
    // The whole list is compared, so order counts too. The user's quote and blank appear
    // unescaped, because each element reaches the client as one argument without a shell in
    // between. The -L value reads as local address, local port, remote host, remote port: 40001 on
    // this machine leads to db.internal:5432 as seen from the SSH host.
    EXPECT_EQ(withPassword, (QStringList{"-ssh", "o\"neil x@bastion.example.org", "-P", "22", "-pwfile", "/tmp/p/pw", "-L",
                                         "127.0.0.1:40001:db.internal:5432", "-N", "-batch", "-T"}));
    for (const QString &a : withPassword)
        EXPECT_FALSE(a.contains(slot.SSHPassword));

    // An existing key file wins over the password; a missing one is passed over.
    slot.SSHKeyFile = key;
    slot.SSHPort = 2222;
    slot.SSHHostKey = QStringLiteral("SHA256:abc");
    // An IPv6 address is put in brackets, since its own colons would otherwise be taken for the
    // separators of the -L value. The password file's path is passed in here too and must not show
    // up beside the key.
    EXPECT_EQ(SSHTunnelArguments(slot, 40001, QStringLiteral("::1"), QStringLiteral("3306"), QStringLiteral("/tmp/p/pw")),
              (QStringList{"-ssh", "o\"neil x@bastion.example.org", "-P", "2222", "-i", key, "-hostkey", "SHA256:abc", "-L",
                           "127.0.0.1:40001:[::1]:3306", "-N", "-batch", "-T"}));
    slot.SSHKeyFile = key + QStringLiteral(".missing");
    EXPECT_TRUE(SSHTunnelArguments(slot, 1, "h", "1", "/tmp/p/pw").contains(QStringLiteral("-pwfile")));
    // With neither a usable key nor a password file the option is left out altogether, rather than
    // passed with an empty value.
    EXPECT_FALSE(SSHTunnelArguments(slot, 1, "h", "1", QString()).contains(QStringLiteral("-pwfile")));
}

TEST(SshTunnel, UnknownHostKeyFingerprintIsReadFromTheClientsOutput)
{
    // The text holds other tokens that could be mistaken for the key, such as the port, the key
    // type and the length 255. Only the SHA256: token may come back, without the line break that
    // follows it.
    const QString output = QStringLiteral(
        "The host key is not cached for this server:\n  127.0.0.1 (port 52299)\nYou have no guarantee that the server is the "
        "computer you\nthink it is.\nThe server's ssh-ed25519 key fingerprint is:\n  ssh-ed25519 255 "
        "SHA256:XQeNI+TwO+L0yb/IwOrdfG6e+e/cmJEdzbV1slywWik\nConnection abandoned.\nFATAL ERROR: Cannot confirm a host key in batch mode");
    EXPECT_EQ(HostKeyFingerprint(output), QStringLiteral("SHA256:XQeNI+TwO+L0yb/IwOrdfG6e+e/cmJEdzbV1slywWik"));
    // Output of an unrelated failure gives an empty string, by which a caller can tell it from an
    // unknown host key.
    EXPECT_EQ(HostKeyFingerprint(QStringLiteral("FATAL ERROR: Network error: Connection refused")), QString());
}

// A tunnel as StartSSHTunnel leaves it, with a stand-in child process.
static void FakeRunningTunnel(TConnectionSlot &slot, int localPort, const QString &script = QStringLiteral("exec sleep 30"))
{
    // The optional keeps a missing row apart from an empty one. With a plain string both would be
    // restored as "Server=", and a connection that had no such row would gain one.
    slot.OriginalServer = slot.Connection->HasParam("Server") ? std::optional<QString>(slot.Connection->Param("Server")) : std::nullopt;
    slot.OriginalPort = slot.Connection->HasParam("Port") ? std::optional<QString>(slot.Connection->Param("Port")) : std::nullopt;
    slot.TunnelRewroteParams = true;
    slot.LocalPort = localPort;
    // Occurs in none of the expected parameter lists, so a restore that took the server from here
    // instead of from OriginalServer would be noticed.
    slot.SavedServer = QStringLiteral("x");
    slot.Connection->SetParam(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    slot.Connection->SetParam(QStringLiteral("Port"), QString::number(localPort));
    slot.TunnelProcess = new QProcess;
    // exec replaces the shell by sleep, so the process id belongs to the program that has to end
    // and no grandchild is left running.
    slot.TunnelProcess->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    // ASSERT macros return from the enclosing function, so this helper has to return void.
    ASSERT_TRUE(slot.TunnelProcess->waitForStarted());
}

TEST(SshTunnel, StopEndsTheClientAndRestoresTheParametersExactly)
{
    const QStringList cases[] = {
        {"DriverID=PG", "Server=db.internal", "Port=6543", "Database=sales"},
        {"DriverID=PG", "Database=sales"},          // neither row: both go again
        {"DriverID=MySQL", "Server=", "User_Name=u"}, // an empty row stays an empty row
    };
    for (const QStringList &params : cases) {
        SCOPED_TRACE(params.join(QLatin1Char(' ')).toStdString());
        TDBConnection conn;
        conn.Params = params;
        TConnectionSlot slot;
        slot.Connection = &conn;
        FakeRunningTunnel(slot, 40123);
        // Proves that the parameters were really rewritten; otherwise the comparison after the
        // stop would pass without any restore.
        EXPECT_EQ(conn.Param(QStringLiteral("Port")), QStringLiteral("40123"));
        // The original rows can be had while the tunnel is still up, and asking for them leaves
        // the slot as it is. For the second case this means that the added Server and Port rows
        // are dropped again.
        EXPECT_EQ(ParamsWithoutTunnel(slot), params);
        // Taken before the stop, which sets the slot's pointer to null. The QPointer turns null by
        // itself once the process object is deleted.
        QPointer<QProcess> proc = slot.TunnelProcess;
        StopTunnel(slot);
        EXPECT_EQ(conn.Params, params);
        EXPECT_TRUE(QTest::qWaitFor([&] { return proc.isNull(); })); // freed once the client has ended
        EXPECT_EQ(slot.TunnelProcess, nullptr);
        EXPECT_EQ(slot.LocalPort, 0);
        EXPECT_FALSE(slot.TunnelRewroteParams);
        StopTunnel(slot); // a second stop is a no-op
        EXPECT_EQ(conn.Params, params);
    }
}

// Stop returns at once; the client ends meanwhile, killed when it ignores the request,
// and is reaped and freed.
TEST(SshTunnel, StopReturnsAtOnceAndTheClientEndsMeanwhile)
{
    // The first client ends on the terminate request. The second ignores TERM, and an ignored
    // signal stays ignored across exec, so the sleep can only be ended by a kill.
    const QString scripts[] = {QStringLiteral("exec sleep 30"), QStringLiteral("trap '' TERM; exec sleep 30")};
    for (const QString &script : scripts) {
        SCOPED_TRACE(script.toStdString());
        TDBConnection conn;
        conn.Params = {"DriverID=PG", "Server=db"};
        TConnectionSlot slot;
        slot.Connection = &conn;
        FakeRunningTunnel(slot, 40124, script);
        // If TERM arrived before the trap was set, the second script would end like the first and
        // the kill would go untested.
        QTest::qWait(100); // the shell has set its trap
        QPointer<QProcess> proc = slot.TunnelProcess;
        // Must be read now: the process object is freed before the id is used.
        const qint64 pid = proc->processId();
        qvtest::TStallMeter stall;
        QElapsedTimer clock;
        clock.start();
        StopTunnel(slot);
        // The clock covers the StopTunnel call alone. The stall meter is read at the end, so it
        // also covers the wait during which the client is ended and freed.
        EXPECT_LT(clock.elapsed(), qvtest::StallLimitMs);
        EXPECT_EQ(slot.TunnelProcess, nullptr);
        EXPECT_EQ(conn.Params, (QStringList{"DriverID=PG", "Server=db"}));
        // The longer limit leaves room for the stubborn client, which has to be asked first and
        // killed later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return proc.isNull(); }, 10000));
        // Signal 0 sends nothing and only asks whether the id exists. A child that has ended but
        // was not waited for still exists, so a failure here means it was reaped too.
        EXPECT_NE(::kill(pid_t(pid), 0), 0); // ended and reaped
        EXPECT_LT(stall.WorstMs(), qvtest::StallLimitMs);
    }
}

TEST(SshTunnel, StartRefusesAHostThatWouldReachTheClientAsAnOption)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TDialogLog log;
    TDBConnection conn;
    conn.Params = {"DriverID=PG", "Server=db"};
    TConnectionSlot slot;
    slot.Connection = &conn;
    // The leading dash is the point: as an argument of its own this would be read as an option
    // that runs a command, not as a host name.
    slot.SSHHost = QStringLiteral("-proxycmd=touch /tmp/x");
    EXPECT_FALSE(StartSSHTunnel(nullptr, slot));
    ASSERT_EQ(log.Requests.size(), 1u);
    EXPECT_EQ(log.Requests[0].Kind, TDialogKind::Error);
    EXPECT_EQ(slot.TunnelProcess, nullptr);
    // The refusal has to come before the parameters are rewritten.
    EXPECT_EQ(conn.Params, (QStringList{"DriverID=PG", "Server=db"}));
    // Without a host there is nothing to do.
    TConnectionSlot none;
    none.Connection = &conn;
    // An empty host means that no tunnel is wanted, which counts as success. The dialog count
    // stays at 1 from the refusal above.
    EXPECT_TRUE(StartSSHTunnel(nullptr, none));
    EXPECT_EQ(log.Requests.size(), 1u);
}

TEST(SshTunnel, AFailedStartReportsTheClientsReasonAndLeavesNoPasswordFileBehind)
{
    if (QStandardPaths::findExecutable(QStringLiteral("plink")).isEmpty())
        GTEST_SKIP() << "plink is not installed";
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TDialogLog log;
    TDBConnection conn;
    // A port other than the driver's default, so that a restore falling back to 5432 would be
    // seen.
    conn.Params = {"DriverID=PG", "Server=db", "Port=5433"};
    TConnectionSlot slot;
    slot.Connection = &conn;
    slot.SSHHost = QStringLiteral("127.0.0.1");
    slot.SSHPort = 1; // nothing listens there: the client ends at once
    slot.SSHUser = QStringLiteral("nobody");
    slot.SSHPassword = QStringLiteral("not-on-any-command-line");
    // The temporary directory is shared with other programs, so the listing before the start is
    // compared with the one after it instead of expecting none. Hidden entries are included.
    const QStringList before = QDir(QDir::tempPath()).entryList({QStringLiteral("qv-ssh-*")}, QDir::AllEntries | QDir::Hidden);
    EXPECT_FALSE(StartSSHTunnel(nullptr, slot));
    ASSERT_EQ(log.Requests.size(), 1u);
    EXPECT_EQ(log.Requests[0].Kind, TDialogKind::Error);
    EXPECT_TRUE(log.Requests[0].Text.startsWith(Tr(QStringLiteral("ssh.err_plink_ended")))) << log.Requests[0].Text.toStdString();
    EXPECT_FALSE(log.Requests[0].Text.contains(slot.SSHPassword));
    EXPECT_EQ(slot.TunnelProcess, nullptr);
    EXPECT_EQ(conn.Params, (QStringList{"DriverID=PG", "Server=db", "Port=5433"}));
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("qv-ssh-*")}, QDir::AllEntries | QDir::Hidden), before);
}

TEST(SshSettingsDialog, StoresTrimmedValuesThePasswordAsTypedAndPort22ForAnInvalidPort)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    // "0" is a number and is stored as typed, while "abc" and the empty text are not and become
    // 22. A stored 0 still ends up as port 22 when the client's arguments are built.
    const struct {
        const char *Port;
        int Stored;
    } cases[] = {{"2222", 2222}, {"abc", 22}, {"", 22}, {"0", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Port);
        TConnectionSlot slot;
        slot.SSHPort = 0;
        slot.SSHHostKey = QStringLiteral("SHA256:old");
        TSSHSettingsDialog dialog(slot);
        // The slot's 0 is shown as the port that will be used.
        EXPECT_EQ(dialog.EditPort->text(), QStringLiteral("22"));
        dialog.EditHost->setText(QStringLiteral("  bastion \t"));
        dialog.EditPort->setText(QLatin1String(c.Port));
        dialog.EditUser->setText(QStringLiteral(" deploy "));
        // Blanks can belong to a password, so this is the one field that is not trimmed.
        dialog.EditPassword->setText(QStringLiteral(" secret "));
        dialog.EditKeyFile->setText(QStringLiteral(" /keys/id.ppk "));
        // click() runs the handler directly, so the dialog needs neither to be shown nor to have
        // an event loop.
        dialog.ButtonSave->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(slot.SSHHost, QStringLiteral("bastion"));
        EXPECT_EQ(slot.SSHPort, c.Stored);
        EXPECT_EQ(slot.SSHUser, QStringLiteral("deploy"));
        EXPECT_EQ(slot.SSHPassword, QStringLiteral(" secret "));
        EXPECT_EQ(slot.SSHKeyFile, QStringLiteral("/keys/id.ppk"));
        EXPECT_EQ(slot.SSHHostKey, QString()); // the accepted key belonged to another server
    }
}

TEST(SshSettingsDialog, CancelKeepsTheSlotAndTestOnAnOpenConnectionOnlyWarns)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TDialogLog log;
    TConnectionSlot slot;
    slot.SSHHost = QStringLiteral("bastion");
    {
        TSSHSettingsDialog dialog(slot);
        dialog.EditHost->setText(QStringLiteral("other"));
        dialog.ButtonCancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(slot.SSHHost, QStringLiteral("bastion"));
    }
    TDBConnection conn;
    conn.Params = {"DriverID=SQLite", "Database=:memory:"};
    // The connection has to be really open, because that is the state in which Test refuses and
    // asks to disconnect first.
    ASSERT_TRUE(conn.Open());
    slot.Connection = &conn;
    TSSHSettingsDialog dialog(slot);
    dialog.EditHost->setText(QStringLiteral("tested"));
    dialog.ButtonTest->click();
    ASSERT_EQ(log.Requests.size(), 1u);
    EXPECT_EQ(log.Requests[0].Text, Tr(QStringLiteral("ssh.test_disconnect_first")));
    EXPECT_EQ(slot.SSHHost, QStringLiteral("tested")); // Test stores before it tries
    // The warning comes before any tunnel is tried, so the open connection's parameters are
    // untouched.
    EXPECT_EQ(conn.Params, (QStringList{"DriverID=SQLite", "Database=:memory:"}));
}

TEST(SshSettingsDialog, MenuWithoutAnActiveSlotOnlySaysSo)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TDialogLog log;
    // A new tree has no slots, hence no active one. The menu action must then give the message
    // without opening the settings dialog, which would wait for input.
    TPalvenor tree;
    tree.OnMenuConfigureSSH();
    ASSERT_EQ(log.Requests.size(), 1u);
    EXPECT_EQ(log.Requests[0].Text, QStringLiteral("No active connection."));
}

TEST(SshTunnel, ALocalPortThatAnotherProgramHoldsIsNotTakenForTheTunnel)
{
    if (QStandardPaths::findExecutable(QStringLiteral("plink")).isEmpty())
        GTEST_SKIP() << "plink is not installed";
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TDialogLog log;
    QTcpServer other;
    // Port 0 lets the system choose a free port, and the server holds it until the test ends.
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    TDBConnection conn;
    conn.Params = {"DriverID=PG", "Server=db"};
    TConnectionSlot slot;
    slot.Connection = &conn;
    slot.SSHHost = QStringLiteral("127.0.0.1");
    // A port already set in the slot is the one the tunnel has to use. Something does answer on
    // it, so a start that only tried to connect there would take the other program for its own
    // tunnel.
    slot.LocalPort = other.serverPort();
    EXPECT_FALSE(StartSSHTunnel(nullptr, slot));
    ASSERT_EQ(log.Requests.size(), 1u);
    EXPECT_EQ(log.Requests[0].Text, QStringLiteral("The local port %1 is already in use.").arg(other.serverPort()));
    EXPECT_EQ(slot.TunnelProcess, nullptr);
    EXPECT_EQ(conn.Params, (QStringList{"DriverID=PG", "Server=db"}));
}

TEST(SshTunnel, ClosingTheExplorerEndsEveryTunnelClient)
{
    auto tree = std::make_unique<TPalvenor>();
    auto *conn = new TDBConnection;
    conn->Params = {"DriverID=PG", "Server=db"};
    tree->AddConnection(conn, nullptr, QStringLiteral("pg"), nullptr);
    FakeRunningTunnel(tree->Slots.back(), 40200);
    // The id is all that is left to check with, as the slot and its process go with the tree.
    const qint64 pid = tree->Slots.back().TunnelProcess->processId();
    ASSERT_GT(pid, 0);
    // No event loop runs between this and the check, so the destructor itself has to end the
    // client and wait for it; a deferred clean-up like that after StopTunnel would come too late.
    tree.reset();
    EXPECT_NE(::kill(pid_t(pid), 0), 0); // ended and reaped
}
