// The wizard's working half: the parameter list, Test, the parameters dialog
// and Connect & Add (store the definition, register the slot).
#include "explorer/connections/ConnectionFiles.h"
#include "explorer/connections/NewConnectionWizard.h"
#include "explorer/ExplorerTree.h"
#include "explorer/connections/SshTunnel.h"
#include "explorer/connections/StoredSecrets.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/MemTable.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SafeFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace qv {

// Builds "Key=Value" rows in a fixed order: the driver, the fields of the current page, the extra
// rows from the memo, then LoginPrompt. The list is cleared first, so whatever the caller had in
// it is lost. Nothing is validated here; TestClick and ConnectClick pass the result through
// CheckSqliteFile before using it.
void TNewConnectionWizard::BuildConnectionParams(QStringList &params) const
{
    params.clear();
    QWidget *page = PageControl->currentWidget();
    if (page == TabFile) {
        params << QStringLiteral("DriverID=SQLite");
        const int k = ComboFileKind->currentIndex();
        // An index of -1, meaning nothing is selected, is handled like the first entry: a plain
        // database file whose path is in EditFolder.
        if (k <= 0) {
            params << QStringLiteral("Database=") + EditFolder->text();
        } else if (k == 1) {
            params << QStringLiteral("Database=:memory:");
        } else {
            params << QStringLiteral("Database=:memory:");
            QString folder = EditFolder->text();
            if (!folder.isEmpty()) {
                // Either slash style counts as an ending, so "/data/csv" becomes "/data/csv/"
                // while "C:\data\" stays as typed.
                if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
                    folder += QLatin1Char('/');
                params << QStringLiteral("LocalSQLFolder=") + folder;
            }
            // The first two list entries are not folder kinds, so the type number is shifted:
            // index 2 writes LocalSQLType=1, index 3 writes LocalSQLType=2.
            params << QStringLiteral("LocalSQLType=") + QString::number(k - 1);
            if (!EditExtensions->text().isEmpty())
                params << QStringLiteral("LocalSQLExt=") + EditExtensions->text();
        }
    } else if (page == TabOdbc) {
        params << QStringLiteral("DriverID=ODBC");
        // A data source name wins over the driver picked in the list; with neither, no
        // ODBCAdvanced row is written.
        if (!EditOdbcDsn->text().isEmpty())
            params << QStringLiteral("ODBCAdvanced=DSN=") + EditOdbcDsn->text();
        else if (ListOdbcDrivers->currentItem())
            params << QStringLiteral("ODBCAdvanced=DRIVER={") + ListOdbcDrivers->currentItem()->text() + QLatin1Char('}');
        if (!EditOdbcServer->text().isEmpty())
            params << QStringLiteral("Server=") + EditOdbcServer->text();
        if (!EditOdbcDatabase->text().isEmpty())
            params << QStringLiteral("Database=") + EditOdbcDatabase->text();
        if (!EditOdbcUser->text().isEmpty())
            params << QStringLiteral("User_Name=") + EditOdbcUser->text();
        if (!EditOdbcPassword->text().isEmpty())
            params << QStringLiteral("Password=") + EditOdbcPassword->text();
    } else {
        // The network page also describes the connection while the SSH page is shown.
        params << QStringLiteral("DriverID=") + SelectedDriverId();
        if (!EditHost->text().isEmpty())
            params << QStringLiteral("Server=") + EditHost->text();
        // A port of "0" counts as not given, just like an empty field, and leaves the Port row
        // out.
        if (!EditPort->text().isEmpty() && EditPort->text() != QLatin1String("0"))
            params << QStringLiteral("Port=") + EditPort->text();
        // Unlike its neighbours, this row is written even when the field is empty.
        params << QStringLiteral("Database=") + EditDatabase->text();
        if (!EditUser->text().isEmpty())
            params << QStringLiteral("User_Name=") + EditUser->text();
        if (!EditPassword->text().isEmpty())
            params << QStringLiteral("Password=") + EditPassword->text();
        params << TlsParams(SelectedDriverId(), ComboTls ? ComboTls->currentIndex() : 0, EditTlsCa ? EditTlsCa->text() : QString());
    }
    // Comment lines and lines without "=" are dropped. A key that repeats one from the page is not
    // merged: both rows stay, the memo's after the page's, and CheckSqliteFile goes by the later
    // one.
    for (const QString &raw : MemoExtraParams->toPlainText().split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')) && line.contains(QLatin1Char('=')))
            params << line;
    }
    params << QStringLiteral("LoginPrompt=False");
}

// Returns false when no tunnel is wanted, which covers both an unticked box and a blank host; the
// slot is then left untouched. On true the slot holds conn as a plain pointer, so conn has to
// outlive the slot's use of it.
bool TNewConnectionWizard::ReadSshSettings(TConnectionSlot &slot, TDBConnection *conn) const
{
    if (!CheckSshTunnel || !CheckSshTunnel->isChecked())
        return false;
    const QString host = EditSshHost ? EditSshHost->text().trimmed() : QString();
    if (host.isEmpty())
        return false;
    slot.Connection = conn;
    slot.SSHHost = host;
    bool ok = false;
    const int port = EditSshPort ? EditSshPort->text().toInt(&ok) : 0;
    // Text that is not a number falls back to 22: "2222" gives 2222, while "" or "abc" gives 22.
    slot.SSHPort = ok ? port : 22;
    slot.SSHUser = EditSshUser ? EditSshUser->text().trimmed() : QString();
    // The password is taken as typed, without trimming, because spaces at its ends may belong to
    // it.
    slot.SSHPassword = EditSshPassword ? EditSshPassword->text() : QString();
    slot.SSHKeyFile = EditSshKeyFile ? EditSshKeyFile->text().trimmed() : QString();
    return true;
}

bool TNewConnectionWizard::StartTunnel(TConnectionSlot &slot)
{
    // A starter set on the explorer replaces the built-in tunnel start entirely, and its result is
    // returned as it is.
    if (Explorer && Explorer->SSHTunnelStarter)
        return Explorer->SSHTunnelStarter(Explorer, slot);
    return StartSSHTunnel(Explorer, slot);
}

// Test and Connect wait for the tunnel and the server while the window goes on
// painting: a second press of either is refused until the first has its answer.
bool TNewConnectionWizard::BeginWait()
{
    // The flag refuses a second run even when TestClick or ConnectClick is called directly, where
    // disabled buttons would not help. A caller that gets false must not call EndWait, or it would
    // end the wait of the run still going on.
    if (FWaiting)
        return false;
    FWaiting = true;
    for (QPushButton *b : {ButtonTest, ButtonAdvanced, ButtonConnect})
        if (b)
            b->setEnabled(false);
    return true;
}

void TNewConnectionWizard::EndWait()
{
    FWaiting = false;
    for (QPushButton *b : {ButtonTest, ButtonAdvanced, ButtonConnect})
        if (b)
            b->setEnabled(true);
}

void TNewConnectionWizard::TestClick()
{
    if (!BeginWait())
        return;
    // Covers the early returns below. Once the probe is under way the guard is dismissed and the
    // callback calls EndWait instead.
    auto end = qScopeGuard([this] { EndWait(); });
    SetStatus(Tr(QStringLiteral("wiz.w_testing")), false);
    QStringList params;
    BuildConnectionParams(params);
    if (!CheckSqliteFile(params, false))
        return;
    QString error;
    // Shared rather than unique because the callback below holds a copy: the connection, and the
    // slot pointing at it, must live on after this method has returned.
    std::shared_ptr<TDBConnection> conn = CreateConnectionFromParams(params, &error);
    if (!conn) {
        SetStatus(QStringLiteral("\u2717 ") + error, true);
        return;
    }
    // The tunnel's slot points at conn, whose Server and Port rows it puts back on stop.
    auto temp = std::make_shared<TConnectionSlot>();
    const bool tunnel = ReadSshSettings(*temp, conn.get());
    if (tunnel && !StartTunnel(*temp)) {
        SetStatus(QStringLiteral("\u2717 ") + Tr(QStringLiteral("ssh.err_tunnel_start")), true);
        // Stopping after a failed start undoes whatever the start had already changed or launched.
        StopTunnel(*temp);
        return;
    }
    // The server is reached on a worker and the answer comes back here; Test and Connect
    // stay off until it does. The tunnel ends then even when the wizard was closed meanwhile.
    end.dismiss();
    const QPointer<TNewConnectionWizard> self(this);
    // The probe gets conn->Params, not params, because starting the tunnel changes the Server and
    // Port rows of the connection. The application object is passed instead of the wizard, and
    // self turns null once the wizard is destroyed, so the callback checks it before each use.
    ProbeOpenAsync(QCoreApplication::instance(), conn->Params, [self, conn, temp, tunnel](const QString &e) {
        if (self) {
            if (e.isEmpty())
                self->SetStatus(tunnel ? Fmt(Tr(QStringLiteral("wiz.w_ok_tunnel")), temp->LocalPort)
                                       : Tr(QStringLiteral("wiz.w_ok_test")), false);
            else
                self->SetStatus(QStringLiteral("\u2717 ") + e, true);
        }
        // Kept outside the checks on self, since the tunnel has to end whether or not the wizard
        // still exists.
        if (tunnel)
            StopTunnel(*temp);
        if (self)
            self->EndWait();
    });
}

// Shows the rows of BuildConnectionParams in an editable memo with secrets masked. On Apply, rows
// that the wizard's own fields produce are filtered out and the rest replaces MemoExtraParams,
// from which the next BuildConnectionParams picks them up.
void TNewConnectionWizard::AdvancedClick()
{
    QStringList params;
    BuildConnectionParams(params);
    QDialog form(this);
    form.setWindowTitle(Tr(QStringLiteral("dlg.title.conn_params")));
    form.resize(540, 390);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, TColorToQColor(0x252525));
    pal.setColor(QPalette::WindowText, TColorToQColor(0xE0E0E0));
    form.setPalette(pal);
    auto *label = new QLabel(Tr(QStringLiteral("wiz.w_adv_label")), &form);
    label->move(12, 10);
    auto *memo = new QPlainTextEdit(&form);
    memo->setObjectName(QStringLiteral("memoParams"));
    memo->setGeometry(12, 30, 540 - 24, 300);
    memo->setFont(QFont(QStringLiteral("Courier New"), 9));
    QStringList lines;
    for (const QString &line : params) {
        // Hidden because BuildConnectionParams appends this row itself each time.
        if (line.trimmed().toUpper() == QLatin1String("LOGINPROMPT=FALSE"))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // The mask keeps the length of the value: "Password=abc" is shown as "Password=***".
        if (eq > 0 && IsSecretParamName(line.left(eq).trimmed()))
            lines << line.left(eq + 1) + QString(line.size() - eq - 1, QLatin1Char('*'));
        else if (eq > 0)
            lines << line.left(eq + 1) + MaskParamValue(line.left(eq).trimmed(), line.mid(eq + 1));
        else
            lines << line;
    }
    // These suggestions start with "#", so the loop after Apply skips them unless the user removes
    // the mark.
    lines << QString() << QStringLiteral("# Optional parameters (remove # to enable):") << QStringLiteral("# CharacterSet=UTF8")
          << QStringLiteral("# Pooled=True") << QStringLiteral("# Pool_MaximumItems=10") << QStringLiteral("# Pool_CleanupTimeout=30000")
          << QStringLiteral("# ExtendedMetadata=True") << QStringLiteral("# FetchOptions.RecsMax=1000");
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    auto *apply = new QPushButton(Tr(QStringLiteral("btn.apply_to_wizard")), &form);
    apply->setObjectName(QStringLiteral("btnApply"));
    apply->setGeometry(540 - 200, 390 - 34, 110, 26);
    apply->setDefault(true);
    auto *cancel = new QPushButton(Tr(QStringLiteral("btn.cancel")), &form);
    cancel->setGeometry(540 - 84, 390 - 34, 74, 26);
    connect(apply, &QPushButton::clicked, &form, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    if (form.exec() != QDialog::Accepted)
        return;
    // Keys that belong to wizard fields, in upper case to match the upper-cased key below. Their
    // rows are dropped on Apply, so a server or password is changed in its field and not here.
    static const QStringList standard = {QStringLiteral("DRIVERID"), QStringLiteral("SERVER"), QStringLiteral("PORT"),
                                         QStringLiteral("DATABASE"), QStringLiteral("USER_NAME"), QStringLiteral("PASSWORD"),
                                         QStringLiteral("LOGINPROMPT"), QStringLiteral("ODBCADVANCED")};
    const QStringList tlsRows = PageControl->currentWidget() == TabNetwork
                                    ? TlsParams(SelectedDriverId(), ComboTls->currentIndex(), EditTlsCa->text())
                                    : QStringList();
    QStringList extra;
    for (const QString &raw : memo->toPlainText().split(QLatin1Char('\n'))) {
        const QString t = raw.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
            continue;
        // A line without "=" gets an empty key and stays in the memo, though BuildConnectionParams
        // will ignore it. TLS rows are compared whole, so one whose value was edited no longer
        // matches and is kept as an extra row.
        const int eq = t.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : t.left(eq).toUpper();
        // The TLS fields write their own rows.
        if (standard.contains(key) || tlsRows.contains(t))
            continue;
        extra << t;
    }
    // Replaces the old text completely. Earlier extra rows survive because they were part of the
    // list shown, unless the user deleted them.
    MemoExtraParams->setPlainText(extra.join(QLatin1Char('\n')));
    SetStatus(Tr(QStringLiteral("wiz.w_adv_updated")), false);
}

// Works on the finished rows instead of the fields, so a DriverID or Database given among the
// extra parameters counts too; with duplicates the last one wins. Drivers of another dialect pass
// unchecked.
bool TNewConnectionWizard::CheckSqliteFile(const QStringList &params, bool offerCreate)
{
    QString driver, database;
    for (const QString &line : params) {
        // Splits at the first "=", so a path may contain more of them: "Database=/tmp/a=b.db"
        // gives "/tmp/a=b.db".
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : line.left(eq).trimmed();
        if (key.compare(QLatin1String("DriverID"), Qt::CaseInsensitive) == 0)
            driver = line.mid(eq + 1).trimmed();
        else if (key.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0)
            database = line.mid(eq + 1).trimmed();
    }
    // An in-memory database has no file, and a "file:" URI is not a plain path that QFileInfo
    // could look up, so both pass without a check.
    if (DialectOfDriverId(driver) != sdSQLite || database == QLatin1String(":memory:")
        || database.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return true;
    if (database.isEmpty()) {
        SetStatus(QStringLiteral("\u2717 ") + Tr(QStringLiteral("wiz.sqlite_no_file")), true);
        return false;
    }
    if (QFileInfo::exists(database))
        return true;
    // Opening a missing SQLite file creates it: Test never does, Connect only when asked.
    if (!offerCreate) {
        SetStatus(QStringLiteral("\u2717 ") + Fmt(Tr(QStringLiteral("wiz.sqlite_missing")), database), true);
        return false;
    }
    // A Yes creates nothing here; the file comes into being when the connection is opened later.
    if (AskQuestion(this, windowTitle(), Fmt(Tr(QStringLiteral("wiz.sqlite_create")), database)) == QMessageBox::Yes)
        return true;
    SetStatus(QStringLiteral("\u2717 ") + Fmt(Tr(QStringLiteral("wiz.sqlite_missing")), database), true);
    return false;
}

// Row mode writes the NAME/PARAMS row; file mode writes the .fdc file when asked to.
bool TNewConnectionWizard::StoreDefinition(const QStringList &params, QString &name, QString *error)
{
    // name is both input and output: in row mode the wizard's connection name replaces the alias,
    // and ConnectClick then registers the slot under it.
    if (UseDataSource) {
        if (EditConnName && !EditConnName->text().trimmed().isEmpty())
            name = EditConnName->text().trimmed();
        QString text;
        // The text is built before the table is touched, so a failure here leaves no half-written
        // row behind.
        if (!BuildDefinitionText(params, &text, error))
            return false;
        TMemTable *table = Explorer->DataSource;
        const int nameField = table->FieldIndex(QStringLiteral("NAME"));
        const int paramsField = table->FieldIndex(QStringLiteral("PARAMS"));
        if (nameField < 0 || paramsField < 0) {
            *error = QStringLiteral("The connection table has no NAME and PARAMS fields");
            return false;
        }
        int row = -1;
        // Names match without regard to case or outer spaces, so "sales" finds a row named "Sales
        // " and its PARAMS are overwritten instead of a second row being added. The row < 0
        // condition ends the search at the first match.
        for (int r = 0; r < table->RecordCount() && row < 0; ++r)
            if (table->Value(r, nameField).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0)
                row = r;
        if (row < 0) {
            row = table->Append();
            table->SetValue(row, nameField, name);
        }
        if (!table->SetValue(row, paramsField, text)) {
            *error = QStringLiteral("The connection row could not be stored");
            return false;
        }
        // Emitted after both fields are set, so listeners find a complete row.
        emit Explorer->OnSaveDBConnection();
        ResultName = ResultPath = name;
        return true;
    }
    // Without the tick or a path nothing is written, yet the method still succeeds: the connection
    // opens for use and ResultPath stays empty, which NewConnection takes into account.
    if (CheckSaveFdc && CheckSaveFdc->isChecked() && EditFdcPath && !EditFdcPath->text().isEmpty()) {
        if (!WriteFdcFile(EditFdcPath->text(), params, error))
            return false;
        ResultName = ResultPath = EditFdcPath->text();
    }
    return true;
}

// Checks the name, starts the tunnel, probes the server, opens the connection, stores the
// definition and only then registers the slot. Each step may fail, so the explorer learns of the
// connection last and the earlier steps can still be undone.
void TNewConnectionWizard::ConnectClick()
{
    if (!BeginWait())
        return;
    // Unlike in TestClick, the guard holds to the end, because the probe's answer is awaited
    // inside this call.
    const auto end = qScopeGuard([this] { EndWait(); });
    QString name = EditAlias->text().trimmed();
    if (name.isEmpty()) {
        ShowWarning(this, windowTitle(), Tr(QStringLiteral("msg.need_alias")));
        return;
    }
    // Slots are found by name, so two open connections must never share one.
    if (Explorer && Explorer->SlotIndexByName(UseDataSource && EditConnName && !EditConnName->text().trimmed().isEmpty()
                                                  ? EditConnName->text().trimmed() : name) >= 0) {
        SetStatus(QStringLiteral("\u2717 ") + Fmt(Tr(QStringLiteral("wiz.w_name_open")), name), true);
        return;
    }
    QStringList params;
    BuildConnectionParams(params);
    if (!CheckSqliteFile(params, true))
        return;
    SetStatus(Tr(QStringLiteral("wiz.w_connecting")), false);
    QString error;
    std::unique_ptr<TDBConnection> conn = CreateConnectionFromParams(params, &error);
    if (!conn) {
        SetStatus(QStringLiteral("\u2717 ") + error, true);
        return;
    }
    TConnectionSlot temp;
    const bool tunnel = ReadSshSettings(temp, conn.get());
    if (tunnel && !StartTunnel(temp)) {
        Explorer->StopSSHTunnel(temp);
        SetStatus(QStringLiteral("\u2717 ") + Tr(QStringLiteral("ssh.err_tunnel_start")), true);
        return;
    }
    // The connection is closed before the tunnel it may run through. Callers return right after
    // it, as conn is no longer usable for connecting.
    auto abandon = [&](const QString &message) {
        conn->Close();
        if (tunnel)
            Explorer->StopSSHTunnel(temp);
        SetStatus(QStringLiteral("\u2717 ") + message, true);
    };
    // Remembered beforehand so that a wizard that was never shown is not mistaken for one closed
    // during the wait.
    const bool shown = isVisible();
    if (!ProbeOpenOffThread(this, conn->Params, &error)) {
        abandon(error);
        return;
    }
    if (shown && !isVisible()) { // closed while the server was being reached
        abandon(Tr(QStringLiteral("btn.cancel")));
        return;
    }
    // The probe only showed that the server answers; this opens the connection that the explorer
    // will keep.
    if (!OpenWithLocalSQLKeys(*conn, params, &error)) {
        abandon(error);
        return;
    }
    SetStatus(tunnel ? Fmt(Tr(QStringLiteral("wiz.w_ok_ssh")), temp.LocalPort) : Tr(QStringLiteral("wiz.w_ok_connected")), false);
    conn->ConnectionName = name;
    // The connection is already open here, so a failure to store has to close it again. The
    // results are cleared so that no name or path of an unsaved definition remains.
    if (!StoreDefinition(params, name, &error)) {
        ResultName.clear();
        ResultPath.clear();
        abandon(error);
        ShowError(this, windowTitle(), error);
        return;
    }
    // From here conn is empty and the explorer receives the raw pointer, so abandon, which goes
    // through conn, must not be called any more.
    TDBConnection *raw = conn.release();
    Explorer->AddConnection(raw, Explorer->Editor, name, Explorer->QueryBuilder);
    if (tunnel) {
        // The tunnel goes to whichever slot is active now, so nothing may change the active slot
        // between AddConnection and this line.
        if (TConnectionSlot *s = Explorer->ActiveSlot()) {
            MoveTunnel(temp, *s); // the registered slot owns the tunnel now
        }
    }
    accept();
}

// The result of exec is not needed to register anything: ConnectClick has already added the
// connection by the time the dialog is accepted.
void TPalvenor::ShowNewConnectionWizardOnPage(int page, int item)
{
    TNewConnectionWizard wizard(this, window());
    wizard.SelectPage(page, item);
    wizard.exec();
}

void TPalvenor::NewConnection()
{
    TNewConnectionWizard wizard(this, window());
    if (wizard.exec() != QDialog::Accepted)
        return;
    // The path may be empty, when the connection was opened without saving its definition; in row
    // mode it carries the row's name instead of a file path.
    emit OnNewConnection(wizard.ResultPath, true);
    // Reloads when a definition was stored or the explorer lists its connections from a table; an
    // unsaved connection in file mode adds nothing to reload.
    if (!wizard.ResultPath.isEmpty() || DataSourceInUse())
        ReloadConnections(QString());
}

} // namespace qv
