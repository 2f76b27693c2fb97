// The new-connection wizard: a modal dialog describing a server, a database
// file or a LocalSQL folder, or an ODBC source, optionally through an SSH
// tunnel; it tests the connection, stores the definition (.fdc file or a
// connection-table row) and registers the open connection with the explorer.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace qv {

class TPalvenor;
class TDBConnection;
struct TConnectionSlot;

class TNewConnectionWizard : public QDialog {
    Q_OBJECT
public:
    TNewConnectionWizard(TPalvenor *explorer, QWidget *parent = nullptr);

    TPalvenor *Explorer = nullptr;
    QLineEdit *EditAlias = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *TabNetwork = nullptr;
    QWidget *TabFile = nullptr;
    QWidget *TabOdbc = nullptr;
    QWidget *TabSsh = nullptr;
    QLabel *LabelStatus = nullptr;
    QPlainTextEdit *MemoExtraParams = nullptr;
    QCheckBox *CheckSaveFdc = nullptr;
    QLineEdit *EditFdcPath = nullptr;
    QLineEdit *EditConnName = nullptr;
    bool UseDataSource = false;
    QComboBox *ComboDriver = nullptr;
    QLineEdit *EditHost = nullptr;
    QLineEdit *EditPort = nullptr;
    QLineEdit *EditDatabase = nullptr;
    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;
    // How the link is protected: driver default, off, required, certificate checked, host name checked too.
    QComboBox *ComboTls = nullptr;
    QLineEdit *EditTlsCa = nullptr;
    QLabel *LabelTls = nullptr;
    QLabel *LabelTlsCa = nullptr;
    QPushButton *ButtonTlsCa = nullptr;
    // Captions of the network fields a file database has no use for.
    QLabel *LabelHost = nullptr;
    QLabel *LabelPort = nullptr;
    QLabel *LabelUser = nullptr;
    QLabel *LabelPassword = nullptr;
    QComboBox *ComboFileKind = nullptr;
    QLineEdit *EditFolder = nullptr;
    QLineEdit *EditExtensions = nullptr;
    QLabel *LabelFileInfo = nullptr;
    QListWidget *ListOdbcDrivers = nullptr;
    QLineEdit *EditOdbcDsn = nullptr;
    QLineEdit *EditOdbcServer = nullptr;
    QLineEdit *EditOdbcDatabase = nullptr;
    QLineEdit *EditOdbcUser = nullptr;
    QLineEdit *EditOdbcPassword = nullptr;
    QToolButton *ButtonOdbcFile = nullptr;
    QCheckBox *CheckSshTunnel = nullptr;
    QLineEdit *EditSshHost = nullptr;
    QLineEdit *EditSshPort = nullptr;
    QLineEdit *EditSshUser = nullptr;
    QLineEdit *EditSshPassword = nullptr;
    QLineEdit *EditSshKeyFile = nullptr;
    QPushButton *ButtonTest = nullptr;
    QPushButton *ButtonAdvanced = nullptr;
    QPushButton *ButtonConnect = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QString ResultName;
    QString ResultPath;

    void SelectPage(int page, int item);
    QString SelectedDriverId() const;
    void BuildConnectionParams(QStringList &params) const;
    bool ReadSshSettings(TConnectionSlot &slot, TDBConnection *conn) const;

    void AliasChange();
    void DriverChange();
    void BrowseDatabaseClick();
    void FileKindChange();
    void BrowseFolderClick();
    void OdbcDriverClick();
    void OdbcFileClick();
    void BrowseKeyFileClick();
    void BrowseTlsCaClick();
    void BrowseFdcClick();
    void TestClick();
    void AdvancedClick();
    void ConnectClick();

    // True when the status line last reported a failure.
    bool StatusIsError() const { return FStatusError; }

private:
    void SetStatus(const QString &text, bool error);
    bool StartTunnel(TConnectionSlot &slot);
    bool StoreDefinition(const QStringList &params, QString &name, QString *error);
    // False with the reason shown when the parameters name a SQLite file that is
    // missing and the user does not want it created (Test never creates one).
    bool CheckSqliteFile(const QStringList &params, bool offerCreate);
    void FitStatus();
    // Shows the TLS fields for the drivers that take them, with the choices each offers.
    void UpdateTlsFields();
    bool BeginWait();
    void EndWait();
    bool FStatusError = false;
    bool FWaiting = false; // Test or Connect is waiting for its answer
    // The user name the last driver change filled in; a name typed over it is kept.
    QString FDefaultUser;
    int FStatusBaseHeight = 0;
};

// The parameter rows of a choice of the wizard's TLS list and a CA certificate
// file, as the driver of driverId names them (PostgreSQL's sslmode and
// sslrootcert, MySQL's CLIENT_SSL and SSL_CA); none for other drivers.
QStringList TlsParams(const QString &driverId, int choice, const QString &caFile);

// Why the Qt driver for a driver id cannot connect on this system; empty when it can.
QString DriverUnavailableReason(const QString &driverId);

// The installed ODBC drivers (unixODBC), sorted; empty when the driver manager is missing.
QStringList InstalledOdbcDrivers();
void FillOdbcDriverList(QListWidget *list);
// True for drivers of file databases (Excel, Access, dBASE, text...).
bool IsFileOdbcDriver(const QString &description);
QString OdbcFileFilter(const QString &description);

} // namespace qv
