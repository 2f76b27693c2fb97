#include "explorer/connections/SshTunnel.h"

#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SafeFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent>

namespace qv {

namespace {

// How long the client may take to log in and open the forward.
constexpr int StartTimeoutMs = 15000;
constexpr int StopTimeoutMs = 3000;

// Runs the local event loop for ms milliseconds, so the window keeps painting.
void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Whether something accepts connections on the loopback port; the connect runs on a
// worker thread while the UI thread goes on with its events.
bool PortAnswers(int port)
{
    QFutureWatcher<bool> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([port] {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port));
        const bool ok = s.waitForConnected(500);
        s.abort();
        return ok;
    }));
    if (!watcher.isFinished())
        loop.exec();
    return watcher.result();
}

void EndProcess(QProcess *proc, bool keepPainting)
{
    if (proc->state() == QProcess::NotRunning) {
        delete proc;
    } else if (!keepPainting) {
        // A destructor's stop: no event loop may run there, so the end is awaited in place.
        proc->terminate();
        if (!proc->waitForFinished(StopTimeoutMs)) {
            proc->kill();
            proc->waitForFinished(1000);
        }
        delete proc;
    } else {
        // The client is asked to end and left to it: killed if it still runs after
        // StopTimeoutMs, freed once it has ended. The application owns it meanwhile, so one
        // still ending at exit is killed and reaped with the application.
        proc->setParent(QCoreApplication::instance());
        QObject::connect(proc, &QProcess::finished, proc, &QObject::deleteLater);
        QTimer::singleShot(StopTimeoutMs, proc, [proc] {
            if (proc->state() != QProcess::NotRunning)
                proc->kill();
        });
        proc->terminate();
    }
}

// A private file holding only the password, readable by the user alone.
struct TPasswordFile {
    QTemporaryDir Dir{QDir::tempPath() + QStringLiteral("/qv-ssh-XXXXXX")};
    QString Path;
    bool Write(const QString &password, QString *error)
    {
        if (!Dir.isValid()) {
            *error = Dir.errorString();
            return false;
        }
        QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile f(Dir.filePath(QStringLiteral("pw")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            *error = f.errorString();
            return false;
        }
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (f.write(password.toUtf8()) < 0 || !f.flush()) {
            *error = f.errorString();
            return false;
        }
        Path = f.fileName();
        return true;
    }
    void Remove()
    {
        if (!Path.isEmpty())
            QFile::remove(Path);
        Dir.remove();
        Path.clear();
    }
    ~TPasswordFile() { Remove(); }
};

void SetOrRemove(QStringList &params, const QString &key, const std::optional<QString> &value)
{
    TDBConnection probe;
    probe.Params = params;
    if (value)
        probe.SetParam(key, *value);
    else
        probe.RemoveParam(key);
    params = probe.Params;
}

std::optional<QString> ParamRow(const TDBConnection &conn, const QString &key)
{
    return conn.HasParam(key) ? std::optional<QString>(conn.Param(key)) : std::nullopt;
}

enum class TStartResult { Up, Failed, UnknownHostKey };

} // namespace

int DriverDefaultPort(const QString &driverId)
{
    bool known = false;
    const int port = DialectInfo(DialectOfDriverId(driverId, &known)).DefaultPort;
    return known && port > 0 ? port : 5432;
}

QStringList SSHTunnelArguments(const TConnectionSlot &slot, int localPort, const QString &server, const QString &port,
                               const QString &pwFile)
{
    // An IPv6 address needs brackets inside the client's -L argument.
    const QString target = server.contains(QLatin1Char(':')) ? QLatin1Char('[') + server + QLatin1Char(']') : server;
    QStringList args = {QStringLiteral("-ssh"),
                        slot.SSHUser.isEmpty() ? slot.SSHHost : slot.SSHUser + QLatin1Char('@') + slot.SSHHost,
                        QStringLiteral("-P"), QString::number(slot.SSHPort > 0 ? slot.SSHPort : 22)};
    if (!slot.SSHKeyFile.isEmpty() && QFileInfo(slot.SSHKeyFile).isFile())
        args << QStringLiteral("-i") << slot.SSHKeyFile;
    else if (!pwFile.isEmpty())
        args << QStringLiteral("-pwfile") << pwFile;
    if (!slot.SSHHostKey.isEmpty())
        args << QStringLiteral("-hostkey") << slot.SSHHostKey;
    args << QStringLiteral("-L") << QStringLiteral("127.0.0.1:%1:%2:%3").arg(localPort).arg(target, port)
         << QStringLiteral("-N") << QStringLiteral("-batch") << QStringLiteral("-T");
    return args;
}

QString HostKeyFingerprint(const QString &clientOutput)
{
    if (!clientOutput.contains(QLatin1String("host key")))
        return QString();
    static const QRegularExpression fp(QStringLiteral("SHA256:[A-Za-z0-9+/=]+"));
    const QRegularExpressionMatch m = fp.match(clientOutput);
    return m.hasMatch() ? m.captured(0) : QString();
}

QStringList ParamsWithoutTunnel(const TConnectionSlot &slot)
{
    if (!slot.Connection)
        return {};
    QStringList params = slot.Connection->Params;
    if (slot.TunnelRewroteParams) {
        SetOrRemove(params, QStringLiteral("Server"), slot.OriginalServer);
        SetOrRemove(params, QStringLiteral("Port"), slot.OriginalPort);
    }
    return params;
}

bool StartSSHTunnel(QWidget *parent, TConnectionSlot &slot)
{
    if (slot.SSHHost.isEmpty())
        return true;
    const QString title = Tr(QStringLiteral("ssh.dialog_title"));
    // A host or user beginning with a dash would reach the client as an option.
    if (slot.SSHHost.startsWith(QLatin1Char('-')) || slot.SSHUser.startsWith(QLatin1Char('-'))
        || slot.SSHHost.contains(QLatin1Char('@'))) {
        ShowError(parent, title, Fmt(Tr(QStringLiteral("ssh.err_bad_host")), slot.SSHUser + QLatin1Char('@') + slot.SSHHost));
        return false;
    }
    const QString plink = QStandardPaths::findExecutable(QStringLiteral("plink"));
    if (plink.isEmpty()) {
        ShowError(parent, title, Tr(QStringLiteral("ssh.err_plink_not_found")));
        return false;
    }
    int localPort = slot.LocalPort;
    for (int attempt = 0; localPort <= 0 && attempt < 3; ++attempt) {
        QTcpServer probe;
        localPort = probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
        if (localPort <= 1024)
            localPort = 15432;
        // Taken since the probe closed: another program answering there would pass for the tunnel.
        if (PortAnswers(localPort) && attempt < 2)
            localPort = 0;
    }
    if (PortAnswers(localPort)) {
        ShowError(parent, title, Fmt(Tr(QStringLiteral("ssh.err_port_busy")), localPort));
        return false;
    }
    slot.LocalPort = localPort;
    QString server = QStringLiteral("127.0.0.1");
    QString port = QString::number(DriverDefaultPort(QString()));
    if (slot.Connection) {
        if (!slot.Connection->Param(QStringLiteral("Server")).isEmpty())
            server = slot.Connection->Param(QStringLiteral("Server"));
        port = slot.Connection->Param(QStringLiteral("Port"));
        if (port.isEmpty())
            port = QString::number(DriverDefaultPort(slot.Connection->DriverID()));
    }
    slot.SavedServer = server;
    slot.SavedPort = port;

    for (;;) {
        TPasswordFile pw;
        const bool useKey = !slot.SSHKeyFile.isEmpty() && QFileInfo(slot.SSHKeyFile).isFile();
        QString error;
        if (!useKey && !slot.SSHPassword.isEmpty() && !pw.Write(slot.SSHPassword, &error)) {
            ShowError(parent, title, Tr(QStringLiteral("ssh.err_plink_launch")) + QLatin1Char('\n') + error);
            return false;
        }
        auto *proc = new QProcess;
        proc->setProcessChannelMode(QProcess::MergedChannels);
        proc->setStandardInputFile(QProcess::nullDevice());
        proc->start(plink, SSHTunnelArguments(slot, localPort, server, port, pw.Path));
        if (!proc->waitForStarted(5000)) {
            const QString reason = proc->errorString();
            delete proc;
            ShowError(parent, title, Tr(QStringLiteral("ssh.err_plink_launch")) + QLatin1Char('\n') + plink + QLatin1Char('\n') + reason);
            return false;
        }
        TStartResult result = TStartResult::Failed;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < StartTimeoutMs) {
            if (proc->state() == QProcess::NotRunning)
                break;
            if (PortAnswers(localPort)) {
                // The client opens the forward only after the login; it must still run.
                result = proc->state() == QProcess::Running ? TStartResult::Up : TStartResult::Failed;
                break;
            }
            Pause(150);
        }
        pw.Remove();
        if (result == TStartResult::Up) {
            slot.TunnelProcess = proc;
            if (slot.Connection) {
                slot.OriginalServer = ParamRow(*slot.Connection, QStringLiteral("Server"));
                slot.OriginalPort = ParamRow(*slot.Connection, QStringLiteral("Port"));
                slot.TunnelRewroteParams = true;
                slot.Connection->SetParam(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
                slot.Connection->SetParam(QStringLiteral("Port"), QString::number(localPort));
            }
            return true;
        }
        const bool timedOut = proc->state() != QProcess::NotRunning;
        if (timedOut) {
            proc->kill();
            proc->waitForFinished(1000);
        }
        const QString output = QString::fromLocal8Bit(proc->readAll()).trimmed();
        delete proc;
        const QString fingerprint = HostKeyFingerprint(output);
        if (!fingerprint.isEmpty() && slot.SSHHostKey != fingerprint) {
            const QString question = Fmt(Tr(QStringLiteral("ssh.hostkey_unknown")),
                                         QStringLiteral("%1:%2").arg(slot.SSHHost).arg(slot.SSHPort > 0 ? slot.SSHPort : 22),
                                         fingerprint);
            if (AskQuestion(parent, title, question) != QMessageBox::Yes)
                return false;
            slot.SSHHostKey = fingerprint;
            continue;
        }
        ShowError(parent, title, Tr(timedOut ? QStringLiteral("ssh.err_no_answer") : QStringLiteral("ssh.err_plink_ended"))
                                     + (output.isEmpty() ? QString() : QLatin1Char('\n') + output));
        return false;
    }
}

void StopTunnel(TConnectionSlot &slot, bool keepPainting)
{
    if (!slot.TunnelProcess)
        return;
    QProcess *proc = slot.TunnelProcess;
    slot.TunnelProcess = nullptr;
    EndProcess(proc, keepPainting);
    if (slot.Connection && slot.TunnelRewroteParams)
        slot.Connection->Params = ParamsWithoutTunnel(slot);
    slot.TunnelRewroteParams = false;
    slot.OriginalServer.reset();
    slot.OriginalPort.reset();
    slot.SavedServer.clear();
    slot.SavedPort.clear();
    slot.LocalPort = 0;
}

void MoveTunnel(TConnectionSlot &from, TConnectionSlot &to)
{
    to.SSHHost = from.SSHHost;
    to.SSHPort = from.SSHPort;
    to.SSHUser = from.SSHUser;
    to.SSHPassword = from.SSHPassword;
    to.SSHKeyFile = from.SSHKeyFile;
    to.SSHHostKey = from.SSHHostKey;
    to.TunnelProcess = from.TunnelProcess;
    to.LocalPort = from.LocalPort;
    to.SavedServer = from.SavedServer;
    to.SavedPort = from.SavedPort;
    to.TunnelRewroteParams = from.TunnelRewroteParams;
    to.OriginalServer = from.OriginalServer;
    to.OriginalPort = from.OriginalPort;
    from.TunnelProcess = nullptr;
    from.TunnelRewroteParams = false;
}

} // namespace qv
