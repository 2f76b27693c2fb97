#include "OwnServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace qvtest {

namespace {

QString PgBin()
{
    QDir dir(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return versions.isEmpty() ? QString() : dir.filePath(versions.last() + QStringLiteral("/bin"));
}

int FreePort()
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// Runs a program to its end; false with its output when it failed.
bool RunToEnd(const QString &program, const QStringList &args, QString *error, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    return true;
}

bool Answers(int port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port));
    return s.waitForConnected(500);
}

} // namespace

TOwnServer::TOwnServer(TKind kind, QStringList extra) : FKind(kind), FExtra(std::move(extra)) {}

TOwnServer::~TOwnServer()
{
    Kill();
}

QString TOwnServer::Folder() const
{
    return FDir ? FDir->path() : QString();
}

QStringList TOwnServer::Params() const
{
    if (FKind == Postgres)
        return {QStringLiteral("DriverID=PG"), QStringLiteral("Server=127.0.0.1"), QStringLiteral("Port=") + QString::number(FPort),
                QStringLiteral("Database=postgres"), QStringLiteral("User_Name=postgres")};
    return {QStringLiteral("DriverID=MySQL"), QStringLiteral("Server=127.0.0.1"), QStringLiteral("Port=") + QString::number(FPort),
            QStringLiteral("Database=mysql"), QStringLiteral("User_Name=root")};
}

bool TOwnServer::Init(QString *error)
{
    // Under /tmp, whatever TMP says: the postgres user must reach the folder.
    FDir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/qv-own-XXXXXX"));
    if (!FDir->isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    if (FKind == Postgres) {
        const QString bin = PgBin();
        if (bin.isEmpty() || geteuid() != 0) {
            *error = QStringLiteral("PostgreSQL's programs or root rights are missing");
            return false;
        }
        const passwd *pw = getpwnam("postgres");
        if (!pw || chown(QFile::encodeName(Folder()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            *error = QStringLiteral("no postgres user");
            return false;
        }
        return RunToEnd(QStringLiteral("runuser"), {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                                    bin + QStringLiteral("/initdb"), QStringLiteral("-D"), Folder() + QStringLiteral("/data"),
                                                    QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"), QStringLiteral("postgres")},
                        error);
    }
    return RunToEnd(QStringLiteral("mariadb-install-db"),
                    {QStringLiteral("--user=root"), QStringLiteral("--datadir=") + Folder() + QStringLiteral("/data"),
                     QStringLiteral("--auth-root-authentication-method=normal")},
                    error);
}

bool TOwnServer::Launch(QString *error)
{
    FProcess = std::make_unique<QProcess>();
    FProcess->setProcessChannelMode(QProcess::MergedChannels);
    FProcess->setStandardOutputFile(Folder() + QStringLiteral("/server.log"), QIODevice::Append);
    uid_t uid = 0;
    gid_t gid = 0;
    if (FKind == Postgres) {
        const passwd *pw = getpwnam("postgres");
        uid = pw ? pw->pw_uid : 0;
        gid = pw ? pw->pw_gid : 0;
    }
    // The server dies with the test process; PostgreSQL runs as its own user.
    FProcess->setChildProcessModifier([uid, gid]() {
        // A group of its own: PostgreSQL's sessions are processes of their own, and stop with it.
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (uid != 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(127);
        }
    });
    if (FKind == Postgres) {
        QStringList args = {QStringLiteral("-D"), Folder() + QStringLiteral("/data"), QStringLiteral("-p"), QString::number(FPort),
                            QStringLiteral("-k"), Folder(), QStringLiteral("-c"), QStringLiteral("listen_addresses=127.0.0.1"),
                            QStringLiteral("-c"), QStringLiteral("fsync=off")};
        FProcess->start(PgBin() + QStringLiteral("/postgres"), args + FExtra);
    } else {
        QStringList args = {QStringLiteral("--no-defaults"), QStringLiteral("--user=root"),
                            QStringLiteral("--datadir=") + Folder() + QStringLiteral("/data"),
                            QStringLiteral("--socket=") + Folder() + QStringLiteral("/sock"), QStringLiteral("--port=") + QString::number(FPort),
                            QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-log-bin"),
                            QStringLiteral("--skip-grant-tables"), QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                            QStringLiteral("--pid-file=") + Folder() + QStringLiteral("/pid")};
        FProcess->start(QStringLiteral("mariadbd"), args + FExtra);
    }
    if (!FProcess->waitForStarted(10000)) {
        *error = FProcess->errorString();
        return false;
    }
    // Up when a connection of the program's own layer gets through.
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (FProcess->state() != QProcess::Running) {
            QFile log(Folder() + QStringLiteral("/server.log"));
            log.open(QIODevice::ReadOnly);
            *error = QStringLiteral("the server ended: ") + QString::fromLocal8Bit(log.readAll().right(2000));
            return false;
        }
        if (Answers(FPort)) {
            qv::TDBConnection probe;
            probe.Params = Params();
            if (probe.Open())
                return true;
        }
        QThread::msleep(200);
    }
    *error = QStringLiteral("the server did not answer in time");
    return false;
}

bool TOwnServer::Start(QString *error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    if (!FInitialised) {
        if (!Init(error))
            return false;
        FInitialised = true;
        FPort = FreePort();
    }
    return Launch(error);
}

void TOwnServer::Pause()
{
    if (FProcess && FProcess->processId() > 0)
        ::kill(-pid_t(FProcess->processId()), SIGSTOP);
}

void TOwnServer::Resume()
{
    if (FProcess && FProcess->processId() > 0)
        ::kill(-pid_t(FProcess->processId()), SIGCONT);
}

bool TOwnServer::Restart(QString *error)
{
    if (FProcess && FProcess->state() == QProcess::Running) {
        // PostgreSQL's fast shutdown ends every session (57P01); MariaDB's SIGTERM likewise.
        ::kill(pid_t(FProcess->processId()), FKind == Postgres ? SIGINT : SIGTERM);
        if (!FProcess->waitForFinished(60000)) {
            FProcess->kill();
            FProcess->waitForFinished(10000);
        }
    }
    return Launch(error);
}

void TOwnServer::Kill()
{
    if (!FProcess)
        return;
    const qint64 pid = FProcess->processId();
    if (pid > 0) {
        ::kill(-pid_t(pid), SIGCONT);
        ::kill(-pid_t(pid), SIGKILL);
    }
    FProcess->waitForFinished(10000);
    FProcess.reset();
}

} // namespace qvtest
