// The backup and restore wizards: a database's own command-line tool (gbak,
// pg_dump, pg_restore) run with an argument list built from the wizard's
// fields, the password only in the child's environment, the output shown as it
// comes and the run stoppable.
#pragma once

#include "platform/SQLDialect.h"

#include <QDialog>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class TPalvenor;
struct TConnectionSlot;
class TToolProcess;

// The texts of a wizard's fields, used as typed.
struct TToolForm {
    QString Tool, Host, Port, Database, User, Password, File;
    bool Option = true; // backup: garbage collection (-g) or the custom format (-Fc)
};

struct TToolJob {
    QString Program;
    QStringList Arguments;
    QProcessEnvironment Environment;
    // The "Running: " line of the log: the command without the password.
    QString Shown;
};

// Whether the tool is gbak, by its path (any letter case), not by the dialect.
bool IsGbakTool(const QString &tool);
// Firebird's own syntax: the path alone without a host, host:path, or host/port:path.
QString FirebirdDatabaseArgument(const QString &host, const QString &port, const QString &path);
TToolJob BackupJob(const TToolForm &form, const QProcessEnvironment &base = QProcessEnvironment::systemEnvironment());
TToolJob RestoreJob(const TToolForm &form, const QProcessEnvironment &base = QProcessEnvironment::systemEnvironment());

enum class TToolKind { Backup, Restore };

// The wizard dialog. Browse and Run act in place; while the tool runs its lines
// go to the log, Stop ends it, and closing the dialog stops it first.
class TToolWizard : public QDialog {
    Q_OBJECT
public:
    TToolWizard(TToolKind kind, TSQLDialect dialect, const QStringList &params, QWidget *parent = nullptr);
    ~TToolWizard() override;

    TToolForm Form() const;
    // Validates, asks (restore), runs the tool to its end and reports; the exit code, or
    // 1 without a run (missing fields, declined).
    int RunTool();
    bool Running() const { return FRunning != nullptr; }
    // The wizard was closed while the run was freeing its target: the tool is not started.
    bool StopRequested() const { return FStopRequested; }
    void StopTool();

    // Around a run: closes what holds the target and opens it again afterwards.
    std::function<void(const TToolForm &)> BeforeRun;
    std::function<void(const TToolForm &)> AfterRun;
    TToolKind Kind() const { return FKind; }

    QLineEdit *EditTool, *EditHost, *EditPort, *EditDatabase, *EditUser, *EditPassword, *EditFile;
    QCheckBox *Option = nullptr;
    QPlainTextEdit *Log;
    QPushButton *ButtonRun, *ButtonStop, *ButtonBrowse, *ButtonClose;

public slots:
    void reject() override;

private:
    void Browse();
    TToolKind FKind;
    TSQLDialect FDialect;
    TToolProcess *FRunning = nullptr;
    bool FStarting = false; // BeforeRun is freeing the target
    bool FStopRequested = false;
};

// Gives a wizard the explorer: before a restore, and before a backup through the embedded
// Firebird engine (gbak without a host, which needs the file to itself), every open
// connection of the explorer on the target is closed; afterwards it is opened again and
// its node listed afresh.
void WatchToolTarget(TToolWizard &wizard, TPalvenor *explorer);

// The wizards for a connection's dialect and parameters (the connection need not be open);
// a message only for dialects without a tool.
void RunBackupWizard(QWidget *parent, TSQLDialect dialect, const QStringList &params, TPalvenor *explorer = nullptr);
void RunRestoreWizard(QWidget *parent, TSQLDialect dialect, const QStringList &params, TPalvenor *explorer = nullptr);
// The connection the user works on: the one of the explorer's selected node while the
// explorer has the focus, else the one the editor's active tab runs on, else the selected
// node's, else the explorer's active one.
const TConnectionSlot *WorkingSlot(TPalvenor *explorer);
// The same on the connection the user works on. A restore onto a database the explorer
// holds open closes that connection for the run, then reconnects and refreshes it (see WatchToolTarget).
void ShowBackupWizard(TPalvenor *explorer);
void ShowRestoreWizard(TPalvenor *explorer);

} // namespace qv
