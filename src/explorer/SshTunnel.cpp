/*
 * Puts a connection slot behind a port forward run by an external plink process. StartSSHTunnel
 * picks a local port, passes the password through a temporary file, starts the client with the
 * list from SSHTunnelArguments and waits briefly to see whether it stays up. Only then are the
 * connection's Server and Port redirected, so this has to run before the connection is opened.
 */
#include "explorer/SshTunnel.h"

#include "explorer/Palvenor.h"
#include "i18n/Langmanager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QTimer>

namespace qv {

QStringList SSHTunnelArguments(const TConnectionSlot &slot, int localPort, const QString &server, const QString &port,
                               const QString &pwFile)
{
    QStringList args = {QStringLiteral("-ssh"), QStringLiteral("-batch"), QStringLiteral("-N"),
                        QStringLiteral("-L"), QStringLiteral("127.0.0.1:%1:%2:%3").arg(localPort).arg(server, port),
                        QStringLiteral("-P"), QString::number(slot.SSHPort)};
    if (!slot.SSHKeyFile.isEmpty())
        args << QStringLiteral("-i") << slot.SSHKeyFile;
    if (!pwFile.isEmpty())
        args << QStringLiteral("-pwfile") << pwFile;
    args << (slot.SSHUser.isEmpty() ? slot.SSHHost : slot.SSHUser + QLatin1Char('@') + slot.SSHHost);
    return args;
}

bool StartSSHTunnel(TPalvenor *explorer, TConnectionSlot &slot)
{
    // A slot without an SSH host needs no tunnel: that counts as success and leaves its parameters
    // alone.
    if (slot.SSHHost.isEmpty() || !slot.Connection)
        return true;
    const QString plink = QStandardPaths::findExecutable(QStringLiteral("plink"));
    if (plink.isEmpty()) {
        ShowError(explorer, QStringLiteral("SSH"), Tr(QStringLiteral("ssh.err_plink_not_found")));
        return false;
    }
    int localPort = slot.LocalPort;
    if (localPort <= 0) {
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The probe closes at the end of this block,
        // which frees the port for plink to bind.
        localPort = probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
        if (localPort <= 1024)
            localPort = 15432;
    }
    const QString server = slot.Connection->Param(QStringLiteral("Server"));
    const QString port = slot.Connection->Param(QStringLiteral("Port"));
    // Declared at function level so that the file outlives the wait below; it is removed on
    // return.
    QTemporaryFile pw;
    if (!slot.SSHPassword.isEmpty()) {
        pw.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!pw.open()) {
            ShowError(explorer, QStringLiteral("SSH"), pw.errorString());
            return false;
        }
        pw.write(slot.SSHPassword.toUtf8());
        // plink is another process and sees only what has left this one's buffer, so the flush
        // must come before the start.
        pw.flush();
    }
    auto *proc = new QProcess;
    proc->start(plink, SSHTunnelArguments(slot, localPort, server, port.isEmpty() ? QStringLiteral("22") : port,
                                          slot.SSHPassword.isEmpty() ? QString() : pw.fileName()));
    if (!proc->waitForStarted(5000)) {
        ShowError(explorer, QStringLiteral("SSH"), Tr(QStringLiteral("ssh.err_plink_launch")) + proc->errorString());
        delete proc;
        return false;
    }
    // The client needs a moment to log in and open the forward; the window keeps painting.
    QEventLoop wait;
    QTimer::singleShot(1400, &wait, &QEventLoop::quit);
    wait.exec();
    // A client that has already exited, after a refused login for example, explains itself on its
    // error stream.
    if (proc->state() == QProcess::NotRunning) {
        ShowError(explorer, QStringLiteral("SSH"), Tr(QStringLiteral("ssh.err_plink_launch")) + QString::fromLocal8Bit(proc->readAllStandardError()));
        delete proc;
        return false;
    }
    // The real address is kept before the next lines overwrite it. All earlier failures return
    // above, leaving the connection's parameters unchanged.
    slot.SavedServer = server;
    slot.SavedPort = port;
    slot.Connection->SetParam(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    slot.Connection->SetParam(QStringLiteral("Port"), QString::number(localPort));
    slot.LocalPort = localPort;
    slot.TunnelProcess = proc;
    return true;
}

} // namespace qv
