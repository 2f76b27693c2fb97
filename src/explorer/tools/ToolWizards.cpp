/*
 * Builds the backup and restore dialogs, turns their fields into a command line for gbak or the
 * PostgreSQL tools, and runs it. The form is copied once into a TToolForm, from which BackupJob or
 * RestoreJob makes program, arguments, environment and the text shown in the log. RunTool then
 * calls BeforeRun, the tool and AfterRun in that order. WatchToolTarget fills these two callbacks
 * so that explorer sessions on the target are closed first and reopened afterwards. The menu
 * entries at the end choose the connection whose parameters prefill the dialog. Passwords travel
 * in the child's environment and stay out of the shown command.
 */
#include "explorer/tools/ToolWizards.h"

#include "explorer/ExplorerTree.h"
#include "explorer/tools/ToolRunner.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SQLDialectInfo.h"
#include "platform/UiFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {

const QString Masked = QStringLiteral("********");

// Rows have the form key=value. The first row with the key wins, whatever its case, and the value
// is everything after the first "=": "Database=a=b" gives "a=b". A missing key and an empty value
// both give an empty string.
QString ParamOf(const QStringList &params, const QString &key)
{
    for (const QString &row : params) {
        const int eq = int(row.indexOf(QLatin1Char('=')));
        if (eq > 0 && row.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return row.mid(eq + 1);
    }
    return QString();
}

// A path that starts with a dash would be read as a switch.
QString PathArgument(const QString &path)
{
    return path.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + path : path;
}

// For display in the log: the process gets its arguments as a list, without these quotes. An empty
// argument shows as "" so that it stays visible.
QString Quoted(const QString &arg)
{
    return arg.contains(QLatin1Char(' ')) || arg.isEmpty() ? QLatin1Char('"') + arg + QLatin1Char('"') : arg;
}

QString ShownCommand(const QString &program, const QStringList &args)
{
    QStringList parts{Quoted(program)};
    for (const QString &a : args)
        parts << Quoted(a);
    return parts.join(QLatin1Char(' '));
}

// The gbak forms: the user on the line, the password in ISC_PASSWORD of the child only.
TToolJob GbakJob(const TToolForm &f, const QProcessEnvironment &base, bool backup)
{
    TToolJob job;
    job.Program = f.Tool;
    job.Environment = base;
    // -rep replaces an existing database, which is what the restore promises; -r alone refuses one.
    job.Arguments << (backup ? QStringLiteral("-b") : QStringLiteral("-rep")) << QStringLiteral("-v");
    // An empty user leaves the switch out, and an empty password leaves any ISC_PASSWORD of the
    // base environment as it was.
    if (!f.User.isEmpty())
        job.Arguments << QStringLiteral("-user") << f.User;
    if (!f.Password.isEmpty())
        job.Environment.insert(QStringLiteral("ISC_PASSWORD"), f.Password);
    const QString db = FirebirdDatabaseArgument(f.Host, f.Port, PathArgument(f.Database));
    if (backup) {
        // With -g gbak does not collect garbage while it reads the database.
        if (f.Option)
            job.Arguments << QStringLiteral("-g");
        // gbak takes its source first and its target second, so the database and the file change
        // places between backup and restore.
        job.Arguments << db << PathArgument(f.File);
    } else {
        job.Arguments << PathArgument(f.File) << db;
    }
    // Built from the arguments alone, so the password, which sits in the environment, does not
    // reach the log.
    job.Shown = ShownCommand(job.Program, job.Arguments);
    return job;
}

// libpq takes a --dbname holding '=' for a whole connection string, whose host and port
// would override -h and -p; a quoted dbname keyword can only ever name a database.
QString PgDatabaseArgument(const QString &database)
{
    QString value = database;
    // Backslashes are doubled before quotes are escaped. In the other order the backslash added
    // for a quote would itself be doubled and the quote would end the value early. The name o'x
    // becomes dbname='o\'x'.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("--dbname=dbname='") + value + QLatin1Char('\'');
}

// The PostgreSQL forms: PGPASSWORD in the child's environment only; the database and
// file go in as option values, so no text of theirs can be taken for a switch.
TToolJob PgJob(const TToolForm &f, const QProcessEnvironment &base, bool backup)
{
    TToolJob job;
    job.Program = f.Tool;
    job.Environment = base;
    // Set even when the field is empty, so a PGPASSWORD inherited from the base environment is not
    // used by accident of the surroundings.
    job.Environment.insert(QStringLiteral("PGPASSWORD"), f.Password);
    if (!f.Host.isEmpty())
        job.Arguments << QStringLiteral("-h") << f.Host;
    if (!f.Port.isEmpty())
        job.Arguments << QStringLiteral("-p") << f.Port;
    if (!f.User.isEmpty())
        job.Arguments << QStringLiteral("-U") << f.User;
    // No password prompt: a missing password fails the run instead of hanging it.
    job.Arguments << QStringLiteral("-w");
    if (backup) {
        // -Fc writes the custom archive that pg_restore reads. Without it pg_dump writes plain
        // SQL, which pg_restore does not accept.
        if (f.Option)
            job.Arguments << QStringLiteral("-Fc");
        // The file is joined to its option, so a leading dash does no harm here. The restore below
        // passes the file as a bare argument and therefore needs PathArgument.
        job.Arguments << QStringLiteral("--file=") + f.File << PgDatabaseArgument(f.Database);
    } else {
        // The objects of the dump replace those of the target, as the confirmation says.
        job.Arguments << QStringLiteral("--clean") << QStringLiteral("--if-exists")
                      << PgDatabaseArgument(f.Database) << QStringLiteral("-v") << PathArgument(f.File);
    }
    job.Shown = ShownCommand(job.Program, job.Arguments);
    return job;
}

QString CaptionOf(TToolKind kind, TSQLDialect d)
{
    const bool backup = kind == TToolKind::Backup;
    QString engine;
    if (d == sdPostgreSQL)
        engine = DialectDisplayName(d) + (backup ? QStringLiteral(" (pg_dump)") : QStringLiteral(" (pg_restore)"));
    else // gbak serves both engines of the family
        engine = DialectDisplayName(d == sdInterBase ? sdInterBase : sdFirebird) + QStringLiteral(" (gbak)");
    return Tr(backup ? QStringLiteral("tool.w_backup_of") : QStringLiteral("tool.w_restore_of")).arg(engine);
}

// The gate for both wizards. Another dialect gets a message instead of a dialog, so the
// constructor can treat whatever is not PostgreSQL as served by gbak.
bool SupportedDialect(TSQLDialect d) { return d == sdFirebird || d == sdInterBase || d == sdPostgreSQL; }

QString LocalHost(const QString &host)
{
    const QString h = host.trimmed().toLower();
    return h.isEmpty() || h == QLatin1String("127.0.0.1") || h == QLatin1String("::1") ? QStringLiteral("localhost") : h;
}

} // namespace

// Looks for "gbak" anywhere in the tool's path, directories included and in any case. The answer
// picks the argument form in BackupJob and RestoreJob.
bool IsGbakTool(const QString &tool)
{
    return tool.toLower().contains(QLatin1String("gbak"));
}

// Host "db1", port "3050" and path "/data/a.fdb" give "db1/3050:/data/a.fdb". Without a port the
// slash part is left out. Without a host the path stands alone and the port is ignored.
QString FirebirdDatabaseArgument(const QString &host, const QString &port, const QString &path)
{
    if (host.isEmpty())
        return path;
    return host + (port.isEmpty() ? QString() : QLatin1Char('/') + port) + QLatin1Char(':') + path;
}

// The tool named in the form decides, not the dialect of the wizard: changing the tool field from
// gbak to pg_dump changes the whole argument form.
TToolJob BackupJob(const TToolForm &form, const QProcessEnvironment &base)
{
    return IsGbakTool(form.Tool) ? GbakJob(form, base, true) : PgJob(form, base, true);
}

TToolJob RestoreJob(const TToolForm &form, const QProcessEnvironment &base)
{
    return IsGbakTool(form.Tool) ? GbakJob(form, base, false) : PgJob(form, base, false);
}

TToolWizard::TToolWizard(TToolKind kind, TSQLDialect dialect, const QStringList &params, QWidget *parent)
    : QDialog(parent), FKind(kind), FDialect(dialect)
{
    const bool backup = kind == TToolKind::Backup;
    const bool pg = dialect == sdPostgreSQL;
    setObjectName(backup ? QStringLiteral("BackupWizard") : QStringLiteral("RestoreWizard"));
    setWindowTitle(CaptionOf(kind, dialect));
    auto edit = [this](const QString &name, const QString &text) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(name);
        e->setFont(MonoFont(9));
        return e;
    };
    // An empty parameter counts as a missing one, so the field still gets its default.
    auto withDefault = [&params](const char *key, const QString &fallback) {
        const QString v = ParamOf(params, QString::fromLatin1(key));
        return v.isEmpty() ? fallback : v;
    };
    // The prefix keeps the object names of the two wizards apart, for example "bHost" and "rHost".
    const QString p = backup ? QStringLiteral("b") : QStringLiteral("r");
    EditTool = edit(p + QStringLiteral("Exe"), pg ? FindPgToolExe(!backup) : FindGbakExe());
    // A Firebird connection without a server is embedded: gbak opens its file by the path.
    const bool embedded = !pg && ParamOf(params, QStringLiteral("Server")).isEmpty();
    EditHost = edit(p + QStringLiteral("Host"), embedded ? QString() : withDefault("Server", QStringLiteral("localhost")));
    EditPort = edit(p + QStringLiteral("Port"),
                    embedded ? QString() : withDefault("Port", pg ? QStringLiteral("5432") : QStringLiteral("3050")));
    EditDatabase = edit(backup ? QStringLiteral("bDB") : QStringLiteral("rDB"), ParamOf(params, QStringLiteral("Database")));
    EditUser = edit(p + QStringLiteral("User"), withDefault("User_Name", pg ? QStringLiteral("postgres") : QStringLiteral("SYSDBA")));
    // Starts empty even when the connection is known: the password has to be typed for the run.
    EditPassword = edit(p + QStringLiteral("Pwd"), QString());
    EditPassword->setEchoMode(QLineEdit::Password);
    EditFile = edit(backup ? QStringLiteral("bDest") : QStringLiteral("rSrc"), QString());
    ButtonBrowse = new QPushButton(QStringLiteral("..."), this);
    // Without this, Enter in a line edit could press the button, since QDialog makes its push
    // buttons auto-default. The same holds for the buttons below, where Enter would start or close
    // a run.
    ButtonBrowse->setAutoDefault(false);
    connect(ButtonBrowse, &QPushButton::clicked, this, &TToolWizard::Browse);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(EditFile, 1);
    fileRow->addWidget(ButtonBrowse);

    auto *form = new QFormLayout;
    auto label = [this](const char *key) {
        auto *l = new QLabel(Tr(QString::fromLatin1(key)), this);
        l->setStyleSheet(QStringLiteral("color:%1").arg(TColorToQColor(0x8090A0).name()));
        return l;
    };
    form->addRow(label("tool.w_tool"), EditTool);
    if (!backup)
        form->addRow(label("tool.w_backup_file"), fileRow);
    form->addRow(label("tool.w_host"), EditHost);
    form->addRow(label("tool.w_port"), EditPort);
    form->addRow(label(backup ? "tool.w_database" : "tool.w_target_db"), EditDatabase);
    form->addRow(label("tool.w_user"), EditUser);
    form->addRow(label("tool.w_password"), EditPassword);
    if (backup) {
        form->addRow(label("tool.w_save_to"), fileRow);
        // Created for a backup alone, which is why Form tests the pointer before reading it.
        Option = new QCheckBox(pg ? Tr(QStringLiteral("tool.w_custom_fmt")) : Tr(QStringLiteral("tool.w_garbage")), this);
        Option->setObjectName(QStringLiteral("bOpt"));
        Option->setChecked(true);
        form->addRow(QString(), Option);
    }
    Log = new QPlainTextEdit(this);
    Log->setObjectName(backup ? QStringLiteral("bLog") : QStringLiteral("rLog"));
    Log->setReadOnly(true);
    Log->setLineWrapMode(QPlainTextEdit::NoWrap);
    Log->setFont(MonoFont(8));
    Log->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:%2}")
                           .arg(TColorToQColor(0x161B22).name(), TColorToQColor(0xC9D1D9).name()));

    ButtonRun = new QPushButton(Tr(backup ? QStringLiteral("btn.run_backup") : QStringLiteral("btn.run_restore")), this);
    ButtonRun->setAutoDefault(false);
    if (!backup)
        ButtonRun->setStyleSheet(QStringLiteral("color:%1").arg(TColorToQColor(0xE06060).name()));
    ButtonStop = new QPushButton(Tr(QStringLiteral("btn.cancel")), this);
    ButtonStop->setAutoDefault(false);
    ButtonStop->setEnabled(false);
    ButtonClose = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    ButtonClose->setAutoDefault(false);
    connect(ButtonRun, &QPushButton::clicked, this, [this] { RunTool(); });
    connect(ButtonStop, &QPushButton::clicked, this, &TToolWizard::StopTool);
    // Goes through the overridden reject, so the Close button follows the same rules as Escape
    // during a run.
    connect(ButtonClose, &QPushButton::clicked, this, &TToolWizard::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonRun);
    buttons->addWidget(ButtonStop);
    buttons->addWidget(ButtonClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Log, 1);
    layout->addLayout(buttons);
    resize(620, backup ? 480 : 420);
}

// Stops a tool that is still running when the wizard goes away. Without a run this does nothing.
TToolWizard::~TToolWizard()
{
    StopTool();
}

// Copies the fields as typed, without trimming. RunTool works on this copy, so edits made during a
// run do not reach the callbacks or the final message.
TToolForm TToolWizard::Form() const
{
    TToolForm f;
    f.Tool = EditTool->text();
    f.Host = EditHost->text();
    f.Port = EditPort->text();
    f.Database = EditDatabase->text();
    f.User = EditUser->text();
    f.Password = EditPassword->text();
    f.File = EditFile->text();
    f.Option = Option ? Option->isChecked() : false;
    return f;
}

// A cancelled dialog leaves the field unchanged. A backup name without a suffix gets one by
// engine: "sales" becomes "sales.dump" for PostgreSQL and "sales.fbk" otherwise.
void TToolWizard::Browse()
{
    if (FKind == TToolKind::Backup) {
        const bool pg = FDialect == sdPostgreSQL;
        QString file = AskSaveFileName(this, windowTitle(),
                                       pg ? Tr(QStringLiteral("tool.w_pg_filter"))
                                          : Tr(QStringLiteral("tool.w_fb_filter")));
        if (file.isEmpty())
            return;
        if (QFileInfo(file).suffix().isEmpty())
            file += pg ? QStringLiteral(".dump") : QStringLiteral(".fbk");
        EditFile->setText(file);
    } else {
        const QString file = AskOpenFileName(this, windowTitle(),
                                             Tr(QStringLiteral("tool.w_any_filter")));
        if (!file.isEmpty())
            EditFile->setText(file);
    }
}

// Gives 1 when the run is refused or called off before the tool starts, else the code of
// RunProcessCapture. As a tool may itself return 1, that value alone does not tell whether it ran.
int TToolWizard::RunTool()
{
    // Both phases can run a nested event loop, in which a second call could arrive. It must not
    // start another tool or overwrite FRunning.
    if (FRunning || FStarting)
        return 1;
    const bool backup = FKind == TToolKind::Backup;
    const TToolForm f = Form();
    // Host, port, user and password may stay empty: the job builders leave out the empty ones or
    // let the tool report the failure.
    if (f.Tool.isEmpty() || f.Database.isEmpty() || f.File.isEmpty()) {
        ShowMessage(this, windowTitle(),
                    Tr(backup ? QStringLiteral("msg.fill_backup_fields") : QStringLiteral("msg.fill_all_fields")));
        return 1;
    }
    // A restore replaces what the target holds, so it asks first, naming the database. Any answer
    // but Yes ends here, before a session is closed.
    if (!backup) {
        const QString question = Tr(QStringLiteral("msg.overwrite_confirm")).replace(QLatin1String("%s"), f.Database);
        if (AskQuestion(this, windowTitle(), question) != QMessageBox::Yes)
            return 1;
    }
    const TToolJob job = backup ? BackupJob(f) : RestoreJob(f);
    Log->clear();
    Log->appendPlainText(Tr(QStringLiteral("tool.w_running")) + job.Shown);
    // Freeing the target may wait for the explorer: Run is off meanwhile, and a close ends
    // the run before the tool starts.
    ButtonRun->setEnabled(false);
    FStarting = true;
    // Cleared before BeforeRun, since reject sets it while FStarting is true. A request left from
    // an earlier attempt would otherwise cancel this one.
    FStopRequested = false;
    if (BeforeRun)
        BeforeRun(f);
    FStarting = false;
    // The close that reject put off is carried out here. AfterRun comes first, because BeforeRun
    // may already have closed sessions that have to be reopened.
    if (FStopRequested) {
        if (AfterRun)
            AfterRun(f);
        ButtonRun->setEnabled(true);
        QDialog::reject();
        return 1;
    }
    ButtonStop->setEnabled(true);
    // A backup holds the whole database: only its owner may read it, from its first byte
    // (the tool writes a new file under a private mask, an old one is closed first).
    const QFileDevice::Permissions privateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The private mask affects files being created, while an existing file keeps its mode when
    // rewritten. Its mode is therefore narrowed to owner read and write before the tool opens it.
    if (backup && QFileInfo::exists(f.File))
        QFile::setPermissions(f.File, privateMode);
    // Blocks until the tool ends, while the nested loop keeps the log and the Stop button alive.
    // FRunning points to the process for just this time, so StopTool has something to stop.
    const int code = RunProcessCapture(job.Program, job.Arguments, Log, job.Environment, &FRunning, backup);
    // Done whatever the exit code is, because the partial file of a failed or stopped backup also
    // holds data.
    if (backup && QFileInfo::exists(f.File))
        QFile::setPermissions(f.File, privateMode);
    FRunning = nullptr;
    ButtonRun->setEnabled(true);
    ButtonStop->setEnabled(false);
    Log->appendPlainText(Tr(QStringLiteral("tool.w_exit_code")) + QString::number(code));
    // Called for failed runs too, and before the message below, so the sessions are back without
    // waiting for the user to dismiss it.
    if (AfterRun)
        AfterRun(f);
    // Success means exit code 0 alone. A stopped run (-3) and a tool that did not start (-2) are
    // reported as errors.
    if (backup)
        ShowMessage(this, windowTitle(),
                    code == 0 ? Tr(QStringLiteral("msg.backup_done")) + f.File : Tr(QStringLiteral("msg.backup_errors")));
    else
        ShowMessage(this, windowTitle(), Tr(code == 0 ? QStringLiteral("msg.restore_done") : QStringLiteral("msg.restore_errors")));
    return code;
}

// Acts while FRunning is set, and may then block for up to 3 s while the tool is asked to end. In
// the starting phase it does nothing, as reject handles that case with FStopRequested.
void TToolWizard::StopTool()
{
    if (FRunning)
        FRunning->Stop();
}

// QDialog sends Escape and the window's close button here as well. During a run the first close
// stops the tool and leaves the dialog open with its log, and a close after the run has ended
// shuts it.
void TToolWizard::reject()
{
    // Closing while the tool runs stops it; the run's own loop then ends and reports.
    if (FRunning) {
        StopTool();
        return;
    }
    if (FStarting) {
        FStopRequested = true;
        return;
    }
    QDialog::reject();
}

namespace {

// Waits up to 15 s for a completion read of the slot to end: the window's thread sleeps
// between the events of the other threads and takes no input meanwhile (the wizard is
// modal and its Run is off). False when the wizard was closed while it waited.
bool WaitForSchemaRead(TPalvenor *explorer, int slot, const TToolWizard &wizard)
{
    // The index is checked at every poll, because slots may go away while the loop runs. A slot
    // that is gone counts as no longer reading.
    auto reading = [explorer, slot] { return slot < int(explorer->Slots.size()) && explorer->Slots[size_t(slot)].SchemaReading; };
    if (reading()) {
        QEventLoop loop;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!reading() || wizard.StopRequested() || waited.elapsed() >= 15000)
                loop.quit();
        });
        poll.start(50);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Also true when the 15 s ran out with the read still going, so the caller goes ahead in that
    // case.
    return !wizard.StopRequested();
}

} // namespace

void WatchToolTarget(TToolWizard &wizard, TPalvenor *explorer)
{
    // Shared by both callbacks, which outlive this function: BeforeRun notes the slots it closed
    // and AfterRun reopens exactly those. The wizard is captured by plain pointer, as it owns the
    // callbacks.
    auto closed = std::make_shared<std::vector<int>>();
    const bool restore = wizard.Kind() == TToolKind::Restore;
    wizard.BeforeRun = [explorer, closed, restore, w = &wizard](const TToolForm &f) {
        closed->clear();
        // A backup needs sessions closed just for gbak without a host, where the tool opens the
        // database file itself. A restore goes through the slots with either tool.
        if (!explorer || (!restore && !(IsGbakTool(f.Tool) && f.Host.isEmpty())))
            return;
        // The explorer's own sessions on the target would hold the file (embedded
        // Firebird) or the objects the restore replaces.
        for (int i = 0; i < int(explorer->Slots.size()); ++i) {
            TDBConnection *c = explorer->Slots[size_t(i)].Connection;
            // Database names are compared as exact text, so two spellings of one path count as
            // different databases.
            if (!c || !c->Connected() || c->Param(QStringLiteral("Database")) != f.Database)
                continue;
            const QString server = c->Param(QStringLiteral("Server"));
            const QString port = c->Param(QStringLiteral("Port"));
            if (!server.isEmpty() && LocalHost(server) != LocalHost(f.Host))
                continue;
            if (!port.isEmpty() && !f.Port.isEmpty() && port != f.Port)
                continue;
            // A completion read of the slot runs on a connection of its own: let it end first.
            if (!WaitForSchemaRead(explorer, i, *w))
                return;
            c->Close();
            // Noted right after the close, so if the wizard is closed during the wait for a later
            // slot, AfterRun still reopens this one.
            closed->push_back(i);
        }
    };
    wizard.AfterRun = [explorer, closed, w = &wizard](const TToolForm &) {
        if (!explorer)
            return;
        for (int i : *closed) {
            // The slot list may have become shorter during the run.
            if (i >= int(explorer->Slots.size()))
                continue;
            TDBConnection *c = explorer->Slots[size_t(i)].Connection;
            QString error;
            // A failed reopening is shown and the loop goes on: the node is still reset and the
            // remaining slots get their turn.
            if (c && !c->Open(&error))
                ShowError(w, w->windowTitle(), Tr(QStringLiteral("msg.error_prefix")) + error);
            // The restored database may hold other objects: its node lists them afresh.
            for (QTreeWidgetItemIterator it(explorer); *it; ++it) {
                const TExplorerNodeData *rec = TPalvenor::NodeData(*it);
                // Nodes of other kinds can belong to the same slot, so both the kind and the index
                // are tested. The walk ends at the first match.
                if (rec && rec->Kind == TExplorerNodeKind::nkConnection && explorer->SlotIndexOfNode(*it) == i) {
                    explorer->ResetNode(*it);
                    break;
                }
            }
        }
        // Emptied so that a further AfterRun does not open the same slots again.
        closed->clear();
    };
}

// With a null explorer the wizard still works, but its callbacks close and reopen nothing. Returns
// after the modal dialog has ended.
void RunBackupWizard(QWidget *parent, TSQLDialect dialect, const QStringList &params, TPalvenor *explorer)
{
    if (!SupportedDialect(dialect)) {
        ShowMessage(parent, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.backup_wizard_support")));
        return;
    }
    TToolWizard wizard(TToolKind::Backup, dialect, params, parent);
    WatchToolTarget(wizard, explorer);
    wizard.exec();
}

void RunRestoreWizard(QWidget *parent, TSQLDialect dialect, const QStringList &params, TPalvenor *explorer)
{
    if (!SupportedDialect(dialect)) {
        ShowMessage(parent, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.restore_wizard_support")));
        return;
    }
    TToolWizard wizard(TToolKind::Restore, dialect, params, parent);
    WatchToolTarget(wizard, explorer);
    wizard.exec();
}

// Picks the slot in this order: the selected node's while the focus is in the explorer, the one
// behind the editor tab's connection, the selected node's again, then the active one. The result
// points into Slots, so it must be used before that list changes. Null for a null explorer.
const TConnectionSlot *WorkingSlot(TPalvenor *explorer)
{
    if (!explorer)
        return nullptr;
    // An index outside the list, such as -1, gives null instead of an access beyond it.
    const auto slotAt = [explorer](int i) -> const TConnectionSlot * {
        return i >= 0 && i < int(explorer->Slots.size()) ? &explorer->Slots[size_t(i)] : nullptr;
    };
    const TConnectionSlot *selected = slotAt(explorer->SlotIndexOfNode(explorer->currentItem()));
    const QWidget *focus = QApplication::focusWidget();
    if (selected && focus && (focus == explorer || explorer->isAncestorOf(focus)))
        return selected;
    // A tab whose connection belongs to none of the slots falls through to the choice below.
    if (TDBConnection *tab = explorer->Editor ? explorer->Editor->ExecConnection() : nullptr)
        for (const TConnectionSlot &s : explorer->Slots)
            if (s.Connection == tab)
                return &s;
    return selected ? selected : explorer->ActiveSlot();
}

void ShowBackupWizard(TPalvenor *explorer)
{
    if (!explorer)
        return;
    const TConnectionSlot *s = WorkingSlot(explorer);
    // Without a slot the dialect is sdStandard, which SupportedDialect refuses, so the user gets
    // the support message. A slot without a connection opens the dialog with default values.
    RunBackupWizard(explorer->window(), s ? s->Dialect : sdStandard, s && s->Connection ? s->Connection->Params : QStringList(),
                    explorer);
}

void ShowRestoreWizard(TPalvenor *explorer)
{
    if (!explorer)
        return;
    const TConnectionSlot *s = WorkingSlot(explorer);
    RunRestoreWizard(explorer->window(), s ? s->Dialect : sdStandard, s && s->Connection ? s->Connection->Params : QStringList(),
                     explorer);
}

} // namespace qv
