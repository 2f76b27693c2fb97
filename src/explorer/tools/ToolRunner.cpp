/*
 * Finds the database tools on disk and runs one as a child process, turning its raw output into
 * lines. TToolProcess buffers bytes until a line is complete and settles the exit code before it
 * emits Finished. RunProcessCapture wraps one such object in a local event loop, so the caller
 * waits for the result while the window keeps handling events. The codes -1 (not ended), -2 and -3
 * lie outside the 0 to 255 a Unix program can return.
 */
#include "explorer/tools/ToolRunner.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <sys/stat.h>

namespace qv {

QString FindFirstExistingTool(const QStringList &candidates, const QString &fallback)
{
    // The order of the candidates is the preference: with gbak 4.0 and 3.0 both installed, the 4.0
    // path wins. A directory of that name does not count.
    for (const QString &c : candidates)
        if (QFileInfo(c).isFile())
            return c;
    return fallback;
}

QStringList GbakCandidates()
{
    return {QStringLiteral("/opt/firebird/bin/gbak"), QStringLiteral("/usr/lib/firebird/4.0/bin/gbak"),
            QStringLiteral("/usr/lib/firebird/3.0/bin/gbak"), QStringLiteral("/usr/bin/gbak")};
}

QStringList PgToolCandidates(bool restore)
{
    const QString f = restore ? QStringLiteral("pg_restore") : QStringLiteral("pg_dump");
    return {QStringLiteral("/usr/lib/postgresql/16/bin/") + f, QStringLiteral("/usr/lib/postgresql/15/bin/") + f,
            QStringLiteral("/usr/lib/postgresql/14/bin/") + f};
}

QString FindGbakExe()
{
    return FindFirstExistingTool(GbakCandidates(), QStringLiteral("gbak"));
}

QString FindPgToolExe(bool restore)
{
    return FindFirstExistingTool(PgToolCandidates(restore), restore ? QStringLiteral("pg_restore") : QStringLiteral("pg_dump"));
}

TToolProcess::TToolProcess(QObject *parent) : QObject(parent)
{
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
    connect(&FProcess, &QProcess::readyRead, this, [this] { ReadAvailable(false); });
    connect(&FProcess, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        // The flush comes before Finished, so a last line without a newline still reaches the
        // listeners. A stop outranks a crash in the code, because a terminated tool also ends as
        // crashed.
        ReadAvailable(true);
        FExitCode = FStopped ? -3 : (status == QProcess::CrashExit ? 1 : code);
        FDone = true;
        emit Finished(FExitCode);
    });
    connect(&FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && !FDone) {
            FExitCode = -2;
            FDone = true;
            emit Finished(FExitCode);
        }
    });
}

TToolProcess::~TToolProcess()
{
    // A child still running is killed and waited for up to 3 s, so that it does not outlive its
    // QProcess.
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(3000);
    }
}

bool TToolProcess::Start(const QString &exe, const QStringList &arguments)
{
    FPending.clear();
    FStopped = false;
    FDone = false;
    FExitCode = -1;
    FProcess.setProcessEnvironment(Environment);
    if (PrivateFiles)
        FProcess.setChildProcessModifier([] { ::umask(077); });
    else
        FProcess.setChildProcessModifier({});
    FProcess.start(exe, arguments, QIODevice::ReadOnly);
    // FDone covers a run that ended, or failed to start, during the wait. A missing program can
    // thus give true with exit code -2, which is why the caller checks both.
    return FProcess.waitForStarted(5000) || FDone;
}

void TToolProcess::Stop()
{
    if (FProcess.state() == QProcess::NotRunning)
        return;
    // Set before terminate, because waitForFinished can run the finished handler inside this call,
    // and that handler picks -3 by this flag.
    FStopped = true;
    FProcess.terminate();
    if (!FProcess.waitForFinished(3000))
        FProcess.kill();
}

bool TToolProcess::Running() const
{
    return FProcess.state() != QProcess::NotRunning;
}

void TToolProcess::ReadAvailable(bool flush)
{
    FPending += FProcess.readAll();
    int nl;
    while ((nl = FPending.indexOf('\n')) >= 0) {
        // Bytes are decoded per whole line, so a character split between two reads stays intact.
        // Trailing blanks and a CR go, indentation stays: "ab", LF, "cd" emits "ab" and keeps "cd"
        // pending.
        const QString line = QString::fromLocal8Bit(FPending.left(nl)).trimmed().isEmpty()
            ? QString()
            : QString::fromLocal8Bit(FPending.left(nl)).replace(QRegularExpression(QStringLiteral("\\s+$")), QString());
        FPending.remove(0, nl + 1);
        if (!line.isEmpty())
            emit LineRead(line);
    }
    if (flush) {
        QString rest = QString::fromLocal8Bit(FPending);
        rest.replace(QRegularExpression(QStringLiteral("\\s+$")), QString());
        FPending.clear();
        if (!rest.isEmpty())
            emit LineRead(rest);
    }
}

int RunProcessCapture(const QString &exe, const QStringList &arguments, QPlainTextEdit *log,
                      const QProcessEnvironment &env, TToolProcess **running, bool privateFiles)
{
    TToolProcess proc;
    proc.Environment = env;
    proc.PrivateFiles = privateFiles;
    QEventLoop loop;
    QObject::connect(&proc, &TToolProcess::LineRead, &proc, [log](const QString &line) {
        if (log)
            log->appendPlainText(line);
    });
    QObject::connect(&proc, &TToolProcess::Finished, &loop, &QEventLoop::quit);
    if (running)
        *running = &proc;
    if (!proc.Start(exe, arguments) || proc.ExitCode() == -2) {
        if (running)
            *running = nullptr;
        return -2;
    }
    // A run that finished during Start has already sent its quit, which has no effect on a loop
    // not yet entered. Entering it then would wait forever.
    if (proc.ExitCode() == -1)
        loop.exec();
    if (running)
        *running = nullptr;
    return proc.ExitCode();
}

} // namespace qv
