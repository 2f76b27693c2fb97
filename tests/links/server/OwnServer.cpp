/*
 * Runs a private PostgreSQL or MariaDB server for a test, on a local port and in a scratch folder,
 * and lets the test freeze, thaw, restart and kill it. Start prepares the data folder and picks
 * the port once, then Launch starts the process and returns when a real connection opens; Restart
 * goes through Launch again with the same folder and port. Pause and Resume signal the whole
 * process tree, found by reading /proc. A detached shell script cleans up if the test process dies
 * first, using the list of stopped processes that Pause writes and Resume removes.
 */
#include "OwnServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace qvtest {

namespace {

// Picks the highest version by number, since text order would put "9" after "16" and choose the
// older one. The result is empty when no version folder exists, which Init reports as missing
// programs.
QString PgBin()
{
    QDir dir(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return versions.isEmpty() ? QString() : dir.filePath(versions.last() + QStringLiteral("/bin"));
}

// The process and all its descendants: PostgreSQL's sessions start groups of
// their own, so a signal to the server's group alone does not reach them.
std::vector<pid_t> ProcessTree(pid_t root)
{
    std::vector<pid_t> out{root};
    // Filled from one pass over /proc, keyed by parent: a parent with several children has several
    // entries.
    std::multimap<pid_t, pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        bool ok = false;
        const pid_t pid = pid_t(e.toInt(&ok));
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between the listing and this open; it is then left out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        // Cutting after the last ')' leaves the state first and the parent second: "42 (a (b) c) S
        // 7 1" gives "S", "7", "1", so rest[1] is 7.
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1)
            children.emplace(pid_t(rest[1].toInt()), pid);
    }
    // The list grows while it is walked, so this goes by index; push_back may invalidate
    // iterators. With 11 and 12 under 10, and 13 under 11, the result is 10, 11, 12, 13.
    for (size_t i = 0; i < out.size(); ++i) {
        auto range = children.equal_range(out[i]);
        for (auto it = range.first; it != range.second; ++it)
            out.push_back(it->second);
    }
    return out;
}

void SignalTree(qint64 root, int signal)
{
    // QProcess gives 0 when nothing runs, and kill() with pid 0 would signal the test's own
    // process group.
    if (root <= 0)
        return;
    for (pid_t pid : ProcessTree(pid_t(root)))
        ::kill(pid, signal);
}

// Port 0 lets the system choose a free port. The listening socket closes on return, so the server
// can bind that number; 0 means that listening failed.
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
    // waitForFinished is also false when the program could not be started; the output is then
    // empty and errorString tells why.
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    return true;
}

// Once the test process is gone, however it ended: the sessions it left stopped
// are killed (a stopped process never sees its server end) and the folder goes.
void StartWatchdog(const QString &folder)
{
    // With "sh -c", the first argument after the script becomes $0, here the test's pid, and the
    // second becomes $1, the folder. "kill -0" only asks whether the pid still exists. The state
    // check spares a listed process that is no longer stopped.
    static const char script[] =
        "while kill -0 \"$0\" 2>/dev/null; do sleep 0.5; done\n"
        "if [ -f \"$1/stopped\" ]; then\n"
        "  for p in $(cat \"$1/stopped\"); do\n"
        "    grep -q '^State:[[:space:]]*T' /proc/$p/status 2>/dev/null && kill -KILL $p\n"
        "  done\n"
        "fi\n"
        "sleep 1\n"
        "rm -rf \"$1\"\n";
    QProcess p;
    p.setProgram(QStringLiteral("sh"));
    p.setArguments({QStringLiteral("-c"), QString::fromLatin1(script), QString::number(::getpid()), folder});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // Out of the test's group, so that what ends the test does not end the watchdog.
    p.setChildProcessModifier([]() { ::setsid(); });
    p.startDetached();
}

// Shows only that something accepts TCP on the port. Launch uses it as a quick check before it
// tries a real login.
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

// Valid once Start has chosen the port, and unchanged by Restart, so connections can reopen with
// the same list. No password is needed: initdb sets "trust", and MariaDB runs without grant
// tables.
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
    // Started before the setup, so a half-made folder also goes if the test dies during it.
    StartWatchdog(Folder());
    if (FKind == Postgres) {
        const QString bin = PgBin();
        // Root is needed to hand the folder to the postgres user and to switch to that user;
        // PostgreSQL refuses to run as root.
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

// Call it from a thread that outlives the server: Linux sends the parent-death signal when the
// thread that forked the child ends. After a timeout the process is left running until Kill or the
// destructor ends it.
bool TOwnServer::Launch(QString *error)
{
    FProcess = std::make_unique<QProcess>();
    FProcess->setProcessChannelMode(QProcess::MergedChannels);
    FProcess->setStandardOutputFile(Folder() + QStringLiteral("/server.log"), QIODevice::Append);
    // Looked up before the fork, because getpwnam is not meant to be called between fork and exec.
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
        const pid_t parent = ::getppid();
        // Groups first and the user last: after setuid the process no longer has the right to
        // change its groups.
        if (uid != 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(127);
        }
        // After the change of user, which clears it; a stopped server dies of it too.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the test died before prctl took effect, no death signal would come; a changed parent
        // pid reveals that, and the child quits.
        if (::getppid() != parent)
            ::_exit(127);
    });
    if (FKind == Postgres) {
        QStringList args = {QStringLiteral("-D"), Folder() + QStringLiteral("/data"), QStringLiteral("-p"), QString::number(FPort),
                            QStringLiteral("-k"), Folder(), QStringLiteral("-c"), QStringLiteral("listen_addresses=127.0.0.1"),
                            QStringLiteral("-c"), QStringLiteral("fsync=off")};
        FProcess->start(PgBin() + QStringLiteral("/postgres"), args + FExtra);
    } else {
        // MariaDB accepts --no-defaults only as the first argument. It keeps the machine's own
        // option files out.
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

// Can be called again after Kill: the data folder and port are kept and only the process is new. A
// failed Init leaves FInitialised false, so the next call sets up from scratch.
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

// Stopped processes keep their sockets open, so clients meet silence instead of a closed link.
void TOwnServer::Pause()
{
    // Twice: a session forked while the first round ran is stopped by the second.
    if (FProcess)
        for (int round = 0; round < 2; ++round)
            SignalTree(FProcess->processId(), SIGSTOP);
    // For the watchdog, should the test end before it resumes them.
    QFile list(Folder() + QStringLiteral("/stopped"));
    if (FProcess && list.open(QIODevice::WriteOnly))
        for (pid_t pid : ProcessTree(pid_t(FProcess->processId())))
            list.write(QByteArray::number(pid) + '\n');
}

void TOwnServer::Resume()
{
    if (FProcess)
        SignalTree(FProcess->processId(), SIGCONT);
    QFile::remove(Folder() + QStringLiteral("/stopped"));
}

// Resume a paused server first: a stopped process does not act on SIGINT or SIGTERM, so the wait
// would last its full 60 seconds before the kill.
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
        // One list serves both rounds. Once the root dies its children get another parent, and a
        // new walk from the root would miss them.
        const std::vector<pid_t> tree = ProcessTree(pid_t(pid));
        for (pid_t p : tree)
            ::kill(p, SIGCONT);
        for (pid_t p : tree)
            ::kill(p, SIGKILL);
    }
    FProcess->waitForFinished(10000);
    // With no process left, Pause and Resume signal nothing and a second Kill returns at once.
    FProcess.reset();
}

// False means the caller has no server to test. That counts as a failure only where servers are
// required; otherwise the caller can skip.
bool StartOwnServer(TOwnServer &server, const char *name)
{
    QString error;
    if (server.Start(&error))
        return true;
    if (ServersRequired())
        ADD_FAILURE() << name << ": " << error.toStdString();
    return false;
}

} // namespace qvtest
