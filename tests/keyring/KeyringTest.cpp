// Saved secrets while nobody is signed in and no pass phrase is set: with a desktop
// keyring running (a session bus and the Secret Service of the test's own) they are
// encrypted under a key the keyring holds; once it is gone they fall back to clear text
// with the notice. Files written under the built-in phrase stay readable. A bus that
// takes the call and never answers holds the window's thread no more than a moment.
#include "TestSupport.h"

#include "ai/AISettings.h"
#include "explorer/connections/StoredSecrets.h"
#include "platform/Crypto.h"
#include "platform/Keyring.h"
#include "platform/OffThread.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qv;

namespace {

// The client library ends the process (SIGTERM) when its session bus goes away, so the
// test's bus lives as long as the process and is ended at its exit.
qint64 &BusPid()
{
    static qint64 pid = 0;
    return pid;
}

// A session bus that starts no service by itself (no service folders), so a Secret Service
// that is gone stays gone.
QByteArray StartOwnBus(const QString &folder, QString *error)
{
    const QString config = folder + QStringLiteral("/bus.conf");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:dir=" + folder.toUtf8() + "</listen><auth>EXTERNAL</auth>"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/></policy></busconfig>\n");
    f.close();
    const QString addressFile = folder + QStringLiteral("/address");
    QProcess bus;
    bus.setProgram(QStringLiteral("dbus-daemon"));
    bus.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--fork"), QStringLiteral("--print-address=1"),
                      QStringLiteral("--print-pid=2")});
    bus.start();
    if (!bus.waitForFinished(5000) || bus.exitCode() != 0) {
        *error = QStringLiteral("the session bus did not start: ") + QString::fromUtf8(bus.readAllStandardError());
        return {};
    }
    BusPid() = bus.readAllStandardError().trimmed().toLongLong();
    std::atexit([] {
        if (BusPid() > 0)
            ::kill(pid_t(BusPid()), SIGKILL);
    });
    return bus.readAllStandardOutput().trimmed();
}

// A Secret Service, unlocked, on the test's own bus, whose keyring files live in a scratch folder.
struct TOwnKeyring {
    QTemporaryDir Home;
    QProcess Secrets;
    QString Error;

    bool Start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (daemon.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            Error = QStringLiteral("dbus-daemon or gnome-keyring-daemon is not installed");
            return false;
        }
        const QByteArray address = StartOwnBus(Home.path(), &Error);
        if (address.isEmpty())
            return false;
        // Before anything of this process talks to a bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));
        env.insert(QStringLiteral("HOME"), Home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), Home.filePath(QStringLiteral("data")));
        QDir().mkpath(Home.filePath(QStringLiteral("run")));
        QFile::setPermissions(Home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Home.filePath(QStringLiteral("run")));
        Secrets.setProcessEnvironment(env);
        Secrets.start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!Secrets.waitForStarted(5000)) {
            Error = QStringLiteral("the Secret Service did not start");
            return false;
        }
        // The login keyring is made and unlocked with the password read from standard input.
        Secrets.write("keyring-test-password");
        Secrets.closeWriteChannel();
        return true;
    }
    void Stop()
    {
        if (Secrets.state() == QProcess::NotRunning)
            return;
        Secrets.kill();
        Secrets.waitForFinished(5000);
    }
    ~TOwnKeyring() { Stop(); }
};

struct TNobodySignedIn {
    TNobodySignedIn()
    {
        SetSessionKeyProvider([] { return std::optional<QString>(); });
        SetSecretPassPhrase(DefaultSecretPassPhrase());
        SetKeyringKeySource(&KeyringSecretKey);
        ForgetKeyringSecretKey();
    }
    ~TNobodySignedIn()
    {
        SetKeyringKeySource({});
        SetSessionKeyProvider({});
        SetSecretInClearNotice({});
        ForgetKeyringSecretKey();
    }
};

std::optional<QByteArray> KeyAskedOffTheWindow()
{
    std::optional<QByteArray> key;
    RunAndWait(nullptr, [&key] { key = KeyringSecretKey(); });
    return key;
}

QString UnderBuiltInPhrase(const QByteArray &plain)
{
    const QByteArray iv(16, '\x05');
    QByteArray data = plain;
    data.append(QByteArray(16 - data.size() % 16, char(16 - data.size() % 16)));
    const std::optional<QByteArray> cipher = Aes256CbcEncryptRaw(Sha256(DefaultSecretPassPhrase().toUtf8()), iv, data);
    return cipher ? QStringLiteral("ENC:") + Base64Encode(iv) + QLatin1Char('.') + Base64Encode(*cipher) : QString();
}

} // namespace

TEST(Keyring, SecretsGoUnderTheKeyringsKeyAndFallBackToClearWithoutIt)
{
    TOwnKeyring keyring;
    if (!keyring.Start())
        GTEST_SKIP() << keyring.Error.toStdString();
    TNobodySignedIn nobody;
    int told = 0;
    SetSecretInClearNotice([&] { ++told; });

    // The service takes a moment to claim its name on the bus. Asked from a worker while
    // the window's thread runs its events, the call waits for the keyring's answer.
    std::optional<QByteArray> key;
    for (int attempt = 0; attempt < 40 && !key; ++attempt) {
        ForgetKeyringSecretKey();
        key = KeyAskedOffTheWindow();
        if (!key)
            QThread::msleep(250);
    }
    ASSERT_TRUE(key) << "no key from the test's own Secret Service";
    EXPECT_EQ(key->size(), 32);
    ASSERT_TRUE(SecretsEncrypted());
    const TSecretResult stored = EncryptSecret(QStringLiteral("pw of Zoë"));
    ASSERT_TRUE(stored.Ok) << stored.Error.toStdString();
    EXPECT_FALSE(stored.InClear);
    EXPECT_TRUE(stored.Text.startsWith(QLatin1String("ENC:"))) << stored.Text.toStdString();
    EXPECT_EQ(DecryptSecret(stored.Text).Text, QStringLiteral("pw of Zoë"));
    EXPECT_EQ(told, 0);

    // The key is the keyring's own: asked again, the same key comes back, and it is kept in the keyring's files.
    ForgetKeyringSecretKey();
    EXPECT_EQ(KeyAskedOffTheWindow(), key);
    EXPECT_FALSE(QDir(keyring.Home.filePath(QStringLiteral("data/keyrings"))).entryList({QStringLiteral("*.keyring")}).isEmpty());

    // A writer of a real file: the AI key in settings.ini.
    TAISettings ai;
    ASSERT_TRUE(LoadAISettings(ai));
    ai.ApiKey = QStringLiteral("sk-keyring-7f3a");
    QString error;
    ASSERT_TRUE(SaveAISettings(ai, &error)) << error.toStdString();
    QFile ini(AISettingsPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("sk-keyring-7f3a")) << "the AI key is in clear";
    TAISettings back;
    ASSERT_TRUE(LoadAISettings(back));
    EXPECT_EQ(back.ApiKey, QStringLiteral("sk-keyring-7f3a"));

    // An older file's secret, written under the built-in phrase, still reads.
    EXPECT_EQ(DecryptSecret(UnderBuiltInPhrase("legacy pw")).Text, QStringLiteral("legacy pw"));

    // Without the keyring: the 0600 file in clear and the notice, and what the keyring's key wrote is refused, not misread.
    keyring.Stop();
    ForgetKeyringSecretKey();
    EXPECT_FALSE(KeyAskedOffTheWindow());
    EXPECT_FALSE(SecretsEncrypted());
    const TSecretResult clear = EncryptSecret(QStringLiteral("pw2"));
    EXPECT_TRUE(clear.InClear);
    EXPECT_EQ(clear.Text, QStringLiteral("pw2"));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(DecryptSecret(stored.Text).Ok);
}

TEST(Keyring, ABusThatNeverAnswersHoldsTheWindowsThreadOnlyAMoment)
{
    // A session bus that takes connections and says nothing: a socket that listens and never accepts.
    QTemporaryDir folder;
    const QByteArray path = folder.filePath(QStringLiteral("silent-bus")).toUtf8();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof a.sun_path);
    std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 16), 0);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
    // Once the test is over the bus goes away, and the question still on it fails.
    const auto closeBus = qScopeGuard([fd] { ::close(fd); });
    TNobodySignedIn nobody;
    int told = 0;
    SetSecretInClearNotice([&] { ++told; });
    StartKeyringSecretKey();

    // The calls a save makes on the window's thread: each waits a moment at most.
    struct Case {
        const char *Name;
        std::function<void()> Call;
    } cases[] = {
        {"key", [] { EXPECT_FALSE(KeyringSecretKey()); }},
        {"encrypted?", [] { EXPECT_FALSE(SecretsEncrypted()); }},
        {"encrypt", [] {
             const TSecretResult r = EncryptSecret(QStringLiteral("pw"));
             EXPECT_TRUE(r.InClear);
             EXPECT_EQ(r.Text, QStringLiteral("pw"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QElapsedTimer clock;
        clock.start();
        c.Call();
        RecordProperty(std::string("window_wait_ms ") + c.Name, int(clock.elapsed()));
        EXPECT_LT(clock.elapsed(), 250) << "the window's thread waited for the bus";
    }
    EXPECT_EQ(told, 1);
}
