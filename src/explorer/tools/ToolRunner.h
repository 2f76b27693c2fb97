// Locators of the database command-line tools and a process runner that
// shows the tool's output line by line while the window stays responsive and
// can be stopped. Secrets for a tool go only into that child's environment.
#pragma once

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

class QPlainTextEdit;

namespace qv {

// The first existing file of the candidates, else the fallback name (found on PATH when started).
QString FindFirstExistingTool(const QStringList &candidates, const QString &fallback);
QStringList GbakCandidates();
QStringList PgToolCandidates(bool restore);
QString FindGbakExe();
QString FindPgToolExe(bool restore);

// One run of a tool. Lines of standard output and error arrive through
// LineRead as soon as they end; Finished gives the exit code, -2 when the
// program could not be started and -3 when it was stopped.
class TToolProcess : public QObject {
    Q_OBJECT
public:
    explicit TToolProcess(QObject *parent = nullptr);
    ~TToolProcess() override;

    // Extra variables only for the child (PGPASSWORD and the like).
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    // Files the child makes are its user's alone (a backup holds the whole database).
    bool PrivateFiles = false;
    bool Start(const QString &exe, const QStringList &arguments);
    void Stop();
    bool Running() const;
    int ExitCode() const { return FExitCode; }

signals:
    void LineRead(const QString &line);
    void Finished(int exitCode);

private:
    void ReadAvailable(bool flush);
    QProcess FProcess;
    QByteArray FPending;
    int FExitCode = -1;
    bool FStopped = false;
    bool FDone = false;
};

// Runs a tool to its end inside a local event loop, appending its non-empty
// lines to log (may be null). Returns the exit code, -2 when it cannot be
// started, -3 when stopped through *running (set for the call's duration).
int RunProcessCapture(const QString &exe, const QStringList &arguments, QPlainTextEdit *log,
                      const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                      TToolProcess **running = nullptr, bool privateFiles = false);

} // namespace qv
