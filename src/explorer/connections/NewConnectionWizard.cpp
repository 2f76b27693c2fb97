// The wizard's form: construction, the pages and their handlers.
#include "explorer/connections/NewConnectionWizard.h"

#include "explorer/DialogHelpers.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SafeFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <type_traits>

#include <sql.h>
#include <sqlext.h>

namespace qv {

namespace {

// The network page's drivers: one per dialect with a driver of its own, in the order of
// TSQLDialect; the entry is the driver id and, where it differs, the dialect's name.
std::vector<const TSQLDialectInfo *> NetworkDrivers()
{
    // The list holds pointers to the elements of DialectInfos(), not copies. Its order is also the
    // row order of ComboDriver: DriverChange builds the list again and indexes it with the current
    // row.
    std::vector<const TSQLDialectInfo *> out;
    for (const TSQLDialectInfo &r : DialectInfos())
        if (r.Dialect != sdStandard)
            out.push_back(&r);
    return out;
}

// Gives "id" or "id (name)". SelectedDriverId gets the id back by cutting at the first " (", so
// the two have to agree on that separator.
QString NetworkDriverText(const TSQLDialectInfo &r)
{
    const QString id = PrimaryDriverId(r.Dialect);
    const QString name = QString::fromLatin1(r.Name);
    return id == name ? id : id + QStringLiteral(" (") + name + QLatin1Char(')');
}

// The parameter rows of each choice of the TLS list, per driver, as the drivers
// name them; null where the driver cannot do it (it is shown greyed).
struct TTlsChoice {
    const char *Key;
    // Three states: text is the row to add, an empty string means the choice is allowed but adds
    // nothing, and null means the driver lacks it. UpdateTlsFields tests for null alone, TlsParams
    // tests for both.
    const char *Pg;
    const char *My;
};
// The position is the row in ComboTls and the choice number given to TlsParams. The default has to
// stay first, because UpdateTlsFields falls back to row 0 and TlsParams adds no row for choice 0.
constexpr TTlsChoice TlsChoices[] = {
    {"wiz.tls.default", "", ""},
    {"wiz.tls.off", "sslmode=disable", nullptr},
    {"wiz.tls.require", "sslmode=require", nullptr},
    // The MySQL driver turns TLS on only with authorities to check the certificate
    // against (the host name it does not check): the system's serve without a CA file.
    {"wiz.tls.verify_ca", "sslmode=verify-ca", "SSL_CAPATH=/etc/ssl/certs"},
    {"wiz.tls.verify_full", "sslmode=verify-full", nullptr},
};

struct TFileKind {
    const char *Text; // the entry in the list, a key when it has words of a language
    // Copied into EditExtensions when the kind is chosen. It is empty for the two kinds that do
    // not show that field.
    const char *Masks;
    const char *InfoKey; // the hint under the kind, in the interface's language
};
// The position is the row in ComboFileKind, and the handlers depend on it: row 1 is the in-memory
// database without a path, and rows above 1 take a folder plus extensions. A new kind also needs
// the bound of 6 in FileKindChange raised.
const TFileKind FileKinds[6] = {
    {"wiz.w_kind_sqlite", "", "wiz.file.hint_sqlite"},
    {"wiz.combo.sqlite_mem", "", "wiz.file.hint_memory"},
    {"LocalSQL \u2014 ClientDataSet  (.cds .cdc .aff .icp)", "*.cds;*.cdc;*.aff;*.icp", "wiz.w_hint_cds"},
    {"LocalSQL \u2014 FDMemTable  (.bin .mem)", "*.bin;*.mem", "wiz.w_hint_fdmem"},
    {"LocalSQL \u2014 CSV  (.csv .txt)", "*.csv;*.txt", "wiz.w_hint_csv"},
    {"wiz.w_kind_sqlitef", "*.db;*.sqlite;*.s3db", "wiz.w_hint_sqlitef"},
};

// Written in capitals because the driver description is upper-cased before the search. A word
// counts wherever it stands, so "SQLite3" matches through "SQLITE".
const char *const FileOdbcWords[] = {"EXCEL", "ACCESS", "ACCDB", "DBASE", "FOXPRO", "TEXT", "CSV", "PARADOX", "SQLITE"};

// A caption longer than the room left of its field (translations often are) is
// shortened with an ellipsis and shown whole as its tooltip, so it never runs under the field.
template <typename T>
T *FitCaption(T *control, int room)
{
    if (control->sizeHint().width() <= room)
        return control;
    const QString full = control->text();
    // A check box spends part of its width on the box itself, so with a room of 140 its text is
    // cut to 116 pixels.
    const int indicator = std::is_same_v<T, QCheckBox> ? 24 : 0;
    control->setText(control->fontMetrics().elidedText(full, Qt::ElideRight, room - indicator));
    control->setToolTip(full);
    control->resize(room, control->height());
    return control;
}

QLineEdit *MakeEdit(QWidget *parent, int left, int top, int width, const QString &text = QString())
{
    auto *e = new QLineEdit(text, parent);
    e->setGeometry(left, top, width, 24);
    return e;
}

} // namespace

bool IsFileOdbcDriver(const QString &description)
{
    const QString up = description.toUpper();
    for (const char *w : FileOdbcWords)
        if (up.contains(QLatin1String(w)))
            return true;
    return false;
}

// The words are tried in order and the first hit decides, so a description holding both "TEXT" and
// "SQLITE" gets the text filter. The result is in the "Caption|masks" form and has to go through
// QtFilter before a dialog can use it. A description without a known word, or an empty one, gets
// the broad database filter.
QString OdbcFileFilter(const QString &description)
{
    const QString up = description.toUpper();
    auto has = [&](const char *w) { return up.contains(QLatin1String(w)); };
    if (has("EXCEL"))
        return QStringLiteral("Excel (*.xls;*.xlsx)|*.xls;*.xlsx|") + Tr(QStringLiteral("wiz.w_filter_all")) + QStringLiteral("|*.*");
    if (has("ACCESS") || has("ACCDB"))
        return QStringLiteral("Access (*.mdb;*.accdb)|*.mdb;*.accdb|") + Tr(QStringLiteral("wiz.w_filter_all")) + QStringLiteral("|*.*");
    if (has("DBASE") || has("FOXPRO"))
        return QStringLiteral("dBASE (*.dbf)|*.dbf|") + Tr(QStringLiteral("wiz.w_filter_all")) + QStringLiteral("|*.*");
    if (has("TEXT") || has("CSV"))
        return QStringLiteral("Text/CSV (*.csv;*.txt)|*.csv;*.txt|") + Tr(QStringLiteral("wiz.w_filter_all")) + QStringLiteral("|*.*");
    if (has("SQLITE"))
        return QStringLiteral("SQLite (*.db;*.sqlite;*.sqlite3)|*.db;*.sqlite;*.sqlite3|") + Tr(QStringLiteral("wiz.w_filter_all")) + QStringLiteral("|*.*");
    if (has("PARADOX"))
        return QStringLiteral("Paradox (*.db)|*.db|") + Tr(QStringLiteral("wiz.w_filter_all")) + QStringLiteral("|*.*");
    return QStringLiteral("Database (*.mdb;*.accdb;*.xls;*.xlsx;*.db;*.dbf)|*.mdb;*.accdb;*.xls;*.xlsx;*.db;*.dbf|") + Tr(QStringLiteral("wiz.w_filter_all")) + QStringLiteral("|*.*");
}

// A "Caption|*.a;*.b|..." filter as the file dialogs of this platform write it.
static QString QtFilter(const QString &filter)
{
    // Takes the parts in pairs: "Access|*.mdb;*.accdb" becomes "Access (*.mdb *.accdb)", since Qt
    // separates masks by spaces, and the pairs are joined with ";;". A last part without a partner
    // is ignored.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

QStringList InstalledOdbcDrivers()
{
    // The driver manager is loaded at run time, so the program starts without it.
    QLibrary lib(QStringLiteral("odbc"), 2);
    // A system without the driver manager gives an empty list, not an error. QLibrary does not
    // unload in its destructor, and the resolved functions are used within this call alone.
    if (!lib.load())
        return {};
    using TAlloc = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLHANDLE *);
    using TSetEnv = SQLRETURN (*)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
    using TDrivers = SQLRETURN (*)(SQLHENV, SQLUSMALLINT, SQLCHAR *, SQLSMALLINT, SQLSMALLINT *, SQLCHAR *, SQLSMALLINT, SQLSMALLINT *);
    using TFree = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE);
    auto alloc = reinterpret_cast<TAlloc>(lib.resolve("SQLAllocHandle"));
    auto setEnv = reinterpret_cast<TSetEnv>(lib.resolve("SQLSetEnvAttr"));
    auto drivers = reinterpret_cast<TDrivers>(lib.resolve("SQLDrivers"));
    auto freeHandle = reinterpret_cast<TFree>(lib.resolve("SQLFreeHandle"));
    // All four are checked before the environment is allocated, so there is no path that owns a
    // handle it cannot free.
    if (!alloc || !setEnv || !drivers || !freeHandle)
        return {};
    SQLHENV env = nullptr;
    const SQLRETURN rc = alloc(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return {};
    // ODBC wants the version declared on the environment before other calls use it; without this
    // SQLDrivers fails with a sequence error and the list stays empty.
    setEnv(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    QStringList out;
    SQLCHAR desc[512], attr[1024];
    SQLSMALLINT descLen = 0, attrLen = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // The first call asks for the first entry, the later ones for the next, until the driver
    // manager has no more data. With plain SQL_SUCCESS the description was not truncated, so
    // descLen counts characters that are really in desc.
    while (drivers(env, direction, desc, sizeof desc, &descLen, attr, sizeof attr, &attrLen) == SQL_SUCCESS) {
        out << QString::fromLocal8Bit(reinterpret_cast<const char *>(desc), descLen);
        direction = SQL_FETCH_NEXT;
    }
    freeHandle(SQL_HANDLE_ENV, env);
    out.sort(Qt::CaseInsensitive);
    return out;
}

// Selects the first row when there is one, so the ODBC handlers have a current driver to read.
// With no drivers installed there is no current item, and the handlers treat the description as
// empty.
void FillOdbcDriverList(QListWidget *list)
{
    list->clear();
    list->addItems(InstalledOdbcDrivers());
    if (list->count() > 0)
        list->setCurrentRow(0);
}

// Builds every widget at fixed positions and connects the signals last, so filling the fields does
// not run the handlers. What the handlers would have set up is done by direct calls to
// FileKindChange and UpdateTlsFields. The explorer may be null: the wizard then works in file mode
// with no default folder.
TNewConnectionWizard::TNewConnectionWizard(TPalvenor *explorer, QWidget *parent) : QDialog(parent), Explorer(explorer)
{
    // Decides which storage row is built further down: a connection name for the data source, or a
    // check box with a file path. AliasChange branches on the same flag.
    UseDataSource = explorer && explorer->DataSourceInUse();
    setWindowTitle(Tr(QStringLiteral("wiz.title")));
    // The caption column is as wide as the longest caption of the current language
    // (126 pixels at least), and the fields and the dialog move along by the difference.
    int LW = 126;
    {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        for (const char *key : {"wiz.alias", "wiz.net.driver", "wiz.net.host", "wiz.net.port", "wiz.net.database",
                                "wiz.net.user", "wiz.net.password", "wiz.net.tls", "wiz.net.tls_ca", "wiz.file.type_label", "wiz.file.folder_label",
                                "wiz.file.ext_label", "wiz.odbc.dsn", "wiz.odbc.server", "wiz.odbc.database", "wiz.odbc.user",
                                "wiz.odbc.password", "ssh.host", "ssh.port", "ssh.user", "ssh.password", "ssh.key_file"})
            LW = std::max(LW, fm.horizontalAdvance(Tr(QLatin1String(key))) + 4);
        const QFontMetrics plain(font());
        // The save check box below is 140 + dx wide, which is LW + 14, and needs 28 pixels beside
        // its text. A text of 150 pixels therefore asks for LW = 164, which gives a box of 178.
        LW = std::max(LW, plain.horizontalAdvance(Tr(QStringLiteral("lbl.save_fdc"))) + 28 - 14);
    }
    // With a longest caption of 150 pixels, LW is 154 and dx is 28, so the fields start at 168 and
    // the dialog is 668 wide.
    const int dx = LW - 126;
    const int FX = 140 + dx; // left edge of the fields
    // H is the height of the tab control. The rows under the tabs are placed at H plus an offset,
    // so changing it moves them together.
    const int CW = 640 + dx, H = 330;
    setFixedWidth(CW);
    resize(CW, 100);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, TColorToQColor(0x252525));
    pal.setColor(QPalette::WindowText, TColorToQColor(0xE0E0E0));
    setPalette(pal);
    setAutoFillBackground(true);

    MakeDlgHeader(this, Tr(QStringLiteral("wiz.title")),
                  Tr(QStringLiteral("wiz.w_subtitle")));
    // The label starts at 12 and its text is held to LW, so it ends two pixels before the field at
    // FX, which equals LW + 14.
    FitCaption(MakeDlgLabel(this, 12, 78, LW + 4, Tr(QStringLiteral("wiz.alias")), true), LW);
    // DriverChange takes this exact text as "not typed by the user" and replaces it. Changing it
    // here means changing it there.
    EditAlias = MakeEdit(this, FX, 74, 240, QStringLiteral("MyConn"));
    EditAlias->setObjectName(QStringLiteral("EditAlias"));

    PageControl = new QTabWidget(this);
    PageControl->setGeometry(12, 108, CW - 24, H);
    const int PW = CW - 24;
    // The pages are made without a parent; the tab control takes ownership when they are added.
    // TabSsh is added later as the fourth page, index 3, which SelectPage does not reach.
    TabNetwork = new QWidget;
    TabFile = new QWidget;
    TabOdbc = new QWidget;
    TabSsh = new QWidget;
    PageControl->addTab(TabNetwork, Tr(QStringLiteral("wiz.tab.net_pad")));
    PageControl->addTab(TabFile, Tr(QStringLiteral("wiz.tab.file_pad")));
    PageControl->addTab(TabOdbc, Tr(QStringLiteral("wiz.tab.odbc_pad")));

    // Network page
    QStringList drivers;
    for (const TSQLDialectInfo *d : NetworkDrivers())
        drivers << NetworkDriverText(*d);
    FitCaption(MakeDlgLabel(TabNetwork, 12, 14, LW + 4, Tr(QStringLiteral("wiz.net.driver")), true), LW);
    ComboDriver = MakeDlgCombo(TabNetwork, FX, 10, 260, drivers);
    // A driver this system cannot load is listed, greyed, with the reason beside it.
    if (auto *model = qobject_cast<QStandardItemModel *>(ComboDriver->model())) {
        for (int i = 0; i < model->rowCount(); ++i) {
            // The id is read from the untouched list, not from the item, whose text is extended
            // below. An entry without " (" is its own id: indexOf gives -1, and left(-1) returns
            // the whole string.
            const QString id = drivers[i].left(drivers[i].indexOf(QStringLiteral(" (")));
            const QString reason = DriverUnavailableReason(id);
            if (reason.isEmpty())
                continue;
            QStandardItem *item = model->item(i);
            // Disabling stops the user from picking the row, but it can still be set from code, as
            // in SelectPage; DriverChange then puts the reason in the status line.
            item->setEnabled(false);
            item->setText(item->text() + QStringLiteral("  \u2014 ") + reason);
            item->setToolTip(reason);
        }
    }
    LabelHost = FitCaption(MakeDlgLabel(TabNetwork, 12, 48, LW + 4, Tr(QStringLiteral("wiz.net.host")), true), LW);
    EditHost = MakeEdit(TabNetwork, FX, 44, 260, QStringLiteral("localhost"));
    LabelPort = FitCaption(MakeDlgLabel(TabNetwork, 12, 82, LW + 4, Tr(QStringLiteral("wiz.net.port")), true), LW);
    EditPort = MakeEdit(TabNetwork, FX, 78, 80, QStringLiteral("3050"));
    FitCaption(MakeDlgLabel(TabNetwork, 12, 116, LW + 4, Tr(QStringLiteral("wiz.net.database")), true), LW);
    EditDatabase = MakeEdit(TabNetwork, FX, 112, 156);
    auto *browseDb = new QPushButton(Tr(QStringLiteral("wiz.file.browse")), TabNetwork);
    browseDb->setGeometry(300 + dx, 112, 100, EditDatabase->height());
    LabelUser = FitCaption(MakeDlgLabel(TabNetwork, 12, 150, LW + 4, Tr(QStringLiteral("wiz.net.user")), true), LW);
    EditUser = MakeEdit(TabNetwork, FX, 146, 260, QStringLiteral("SYSDBA"));
    // Remembers the user name the wizard itself filled in, so DriverChange can tell it from one
    // the user typed.
    FDefaultUser = EditUser->text();
    LabelPassword = FitCaption(MakeDlgLabel(TabNetwork, 12, 184, LW + 4, Tr(QStringLiteral("wiz.net.password")), true), LW);
    EditPassword = MakeEdit(TabNetwork, FX, 180, 260);
    EditPassword->setEchoMode(QLineEdit::Password);
    LabelTls = FitCaption(MakeDlgLabel(TabNetwork, 12, 218, LW + 4, Tr(QStringLiteral("wiz.net.tls")), true), LW);
    QStringList tls;
    // One entry per row of TlsChoices in the same order, so the current index can serve directly
    // as the choice number.
    for (const TTlsChoice &c : TlsChoices)
        tls << Tr(QLatin1String(c.Key));
    ComboTls = MakeDlgCombo(TabNetwork, FX, 214, 260, tls);
    ComboTls->setObjectName(QStringLiteral("ComboTls"));
    LabelTlsCa = FitCaption(MakeDlgLabel(TabNetwork, 12, 252, LW + 4, Tr(QStringLiteral("wiz.net.tls_ca")), true), LW);
    EditTlsCa = MakeEdit(TabNetwork, FX, 248, 156);
    EditTlsCa->setObjectName(QStringLiteral("EditTlsCa"));
    ButtonTlsCa = new QPushButton(Tr(QStringLiteral("wiz.file.browse")), TabNetwork);
    ButtonTlsCa->setGeometry(300 + dx, 248, 100, EditTlsCa->height());

    // File / LocalSQL page
    QStringList kinds;
    // A text starting with "wiz." is a translation key. The others are shown as they are and read
    // as UTF-8, because they contain a dash outside ASCII.
    for (const TFileKind &k : FileKinds)
        kinds << (qstrncmp(k.Text, "wiz.", 4) == 0 ? Tr(QLatin1String(k.Text)) : QString::fromUtf8(k.Text));
    FitCaption(MakeDlgLabel(TabFile, 12, 14, LW + 4, Tr(QStringLiteral("wiz.file.type_label")), true), LW);
    ComboFileKind = MakeDlgCombo(TabFile, FX, 10, 260, kinds);
    FitCaption(MakeDlgLabel(TabFile, 12, 48, LW + 4, Tr(QStringLiteral("wiz.file.folder_label")), true), LW);
    EditFolder = MakeEdit(TabFile, FX, 44, 156);
    EditFolder->setPlaceholderText(Tr(QStringLiteral("wiz.w_folder_ph")));
    auto *browseFolder = new QPushButton(Tr(QStringLiteral("wiz.file.browse")), TabFile);
    browseFolder->setGeometry(300 + dx, 44, 100, EditFolder->height());
    FitCaption(MakeDlgLabel(TabFile, 12, 82, LW + 4, Tr(QStringLiteral("wiz.file.ext_label")), true), LW);
    EditExtensions = MakeEdit(TabFile, FX, 78, 260);
    EditExtensions->setPlaceholderText(Tr(QStringLiteral("wiz.w_ext_ph")));
    EditExtensions->setVisible(false);
    LabelFileInfo = new QLabel(TabFile);
    LabelFileInfo->setGeometry(12, 112, PW - 30, 80);
    LabelFileInfo->setWordWrap(true);
    LabelFileInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelFileInfo->setStyleSheet(QStringLiteral("color: %1;").arg(TColorToQColor(0x888888).name()));
    // Called by hand because the signal is not connected yet. It uses the folder field, the
    // extensions field and the hint label, so it has to come after all of them.
    FileKindChange();

    // ODBC page
    MakeDlgLabel(TabOdbc, 12, 6, 300, Tr(QStringLiteral("wiz.odbc.drivers")), true);
    ListOdbcDrivers = new QListWidget(TabOdbc);
    ListOdbcDrivers->setGeometry(12, 26, PW - 30, 90);
    ListOdbcDrivers->setSortingEnabled(true);
    ListOdbcDrivers->setStyleSheet(QStringLiteral("QListWidget { background-color: %1; color: %2; }")
                                       .arg(TColorToQColor(0x1E1E1E).name(), TColorToQColor(0xD4D4D4).name()));
    FillOdbcDriverList(ListOdbcDrivers);
    auto *odbcHint = new QLabel(Tr(QStringLiteral("wiz.w_odbc_hint")), TabOdbc);
    odbcHint->move(12, 124);
    odbcHint->setStyleSheet(QStringLiteral("color: %1;").arg(TColorToQColor(0x888888).name()));
    FitCaption(MakeDlgLabel(TabOdbc, 12, 146, LW + 4, Tr(QStringLiteral("wiz.odbc.dsn")), true), LW);
    // PW already contains dx, so subtracting it keeps the field 456 pixels wide in every language;
    // only its left edge moves.
    EditOdbcDsn = MakeEdit(TabOdbc, FX, 142, PW - 160 - dx);
    FitCaption(MakeDlgLabel(TabOdbc, 12, 176, LW + 4, Tr(QStringLiteral("wiz.odbc.server")), true), LW);
    EditOdbcServer = MakeEdit(TabOdbc, FX, 172, 200);
    FitCaption(MakeDlgLabel(TabOdbc, 12, 206, LW + 4, Tr(QStringLiteral("wiz.odbc.database")), true), LW);
    EditOdbcDatabase = MakeEdit(TabOdbc, FX, 202, PW - 198 - dx);
    EditOdbcDatabase->setPlaceholderText(Tr(QStringLiteral("wiz.w_odbc_db_ph")));
    FitCaption(MakeDlgLabel(TabOdbc, 12, 236, LW + 4, Tr(QStringLiteral("wiz.odbc.user")), true), LW);
    EditOdbcUser = MakeEdit(TabOdbc, FX, 232, 160);
    FitCaption(MakeDlgLabel(TabOdbc, 12, 264, LW + 4, Tr(QStringLiteral("wiz.odbc.password")), true), LW);
    EditOdbcPassword = MakeEdit(TabOdbc, FX, 260, 160);
    EditOdbcPassword->setEchoMode(QLineEdit::Password);
    ButtonOdbcFile = new QToolButton(TabOdbc);
    ButtonOdbcFile->setText(QStringLiteral("\u2026"));
    ButtonOdbcFile->setAutoRaise(true);
    // The database field ends at 558 + dx and this button starts at 562 + dx, so the two stay side
    // by side whatever the caption width.
    ButtonOdbcFile->setGeometry(PW - 54, 202, 30, 22);
    ButtonOdbcFile->setToolTip(Tr(QStringLiteral("wiz.w_odbc_file_tip")));

    // SSH page
    PageControl->addTab(TabSsh, Tr(QStringLiteral("wiz.tab.ssh_pad")));
    CheckSshTunnel = new QCheckBox(Tr(QStringLiteral("ssh.enable_tunnel")), TabSsh);
    CheckSshTunnel->setGeometry(12, 10, 300, 22);
    FitCaption(MakeDlgLabel(TabSsh, 12, 44, LW + 4, Tr(QStringLiteral("ssh.host")), true), LW);
    EditSshHost = MakeEdit(TabSsh, FX, 40, 280);
    EditSshHost->setPlaceholderText(QStringLiteral("bastion.example.com"));
    FitCaption(MakeDlgLabel(TabSsh, 12, 72, LW + 4, Tr(QStringLiteral("ssh.port")), true), LW);
    EditSshPort = MakeEdit(TabSsh, FX, 68, 70, QStringLiteral("22"));
    FitCaption(MakeDlgLabel(TabSsh, 12, 100, LW + 4, Tr(QStringLiteral("ssh.user")), true), LW);
    EditSshUser = MakeEdit(TabSsh, FX, 96, 280);
    EditSshUser->setPlaceholderText(QStringLiteral("ubuntu / ec2-user / azureuser"));
    FitCaption(MakeDlgLabel(TabSsh, 12, 128, LW + 4, Tr(QStringLiteral("ssh.password")), true), LW);
    EditSshPassword = MakeEdit(TabSsh, FX, 124, 280);
    EditSshPassword->setEchoMode(QLineEdit::Password);
    EditSshPassword->setPlaceholderText(Tr(QStringLiteral("ssh.password_hint")));
    FitCaption(MakeDlgLabel(TabSsh, 12, 156, LW + 4, Tr(QStringLiteral("ssh.key_file")), true), LW);
    EditSshKeyFile = MakeEdit(TabSsh, FX, 152, 244);
    EditSshKeyFile->setPlaceholderText(QStringLiteral("~/.ssh/myserver.ppk"));
    auto *browseKey = new QPushButton(QStringLiteral("\u2026"), TabSsh);
    browseKey->setGeometry(386 + dx, 152, 32, 22);
    auto *sshInfo = new QLabel(Tr(QStringLiteral("ssh.info_plink")), TabSsh);
    sshInfo->setGeometry(12, 184, PW - 30, 50);
    sshInfo->setWordWrap(true);
    sshInfo->setStyleSheet(QStringLiteral("color: %1;").arg(TColorToQColor(0x888888).name()));

    // Extra parameters, storage row, status and buttons
    MakeDlgLabel(this, 12, H + 116, 460,
                 Tr(QStringLiteral("wiz.w_extra_params")), true);
    MemoExtraParams = new QPlainTextEdit(this);
    MemoExtraParams->setGeometry(12, H + 134, CW - 24, 50);
    MemoExtraParams->setFont(QFont(QStringLiteral("Courier New"), 8));
    MemoExtraParams->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: %2; }")
                                       .arg(TColorToQColor(0x1E1E1E).name(), TColorToQColor(0xD4D4D4).name()));
    // This is real text and not a placeholder, so it is part of the memo's content until the user
    // deletes it.
    MemoExtraParams->setPlainText(QStringLiteral("# e.g.: CharacterSet=UTF8"));
    auto *row = new QFrame(this);
    row->setGeometry(12, H + 188, CW - 24, 28);
    row->setStyleSheet(QStringLiteral("QFrame { background-color: %1; }").arg(TColorToQColor(0x2A2A2A).name()));
    const int rowW = CW - 24;
    // Stays null when the data source row is built, which is why its connection further down is
    // guarded.
    QPushButton *browseFdc = nullptr;
    if (UseDataSource) {
        auto *l = new QLabel(Tr(QStringLiteral("lbl.ds_conn_name")), row);
        l->move(4, 7);
        EditConnName = MakeEdit(row, 148 + dx, 3, rowW - 156 - dx, EditAlias->text());
        EditConnName->setPlaceholderText(Tr(QStringLiteral("hint.ds_conn_name")));
    } else {
        CheckSaveFdc = new QCheckBox(Tr(QStringLiteral("lbl.save_fdc")), row);
        CheckSaveFdc->setGeometry(4, 5, 140 + dx, 20);
        FitCaption(CheckSaveFdc, 140 + dx);
        CheckSaveFdc->setChecked(true);
        EditFdcPath = MakeEdit(row, 148 + dx, 3, rowW - 258 - dx, (explorer ? explorer->ConnectionsFolder : QString()) + QStringLiteral("MyConn.fdc"));
        browseFdc = new QPushButton(Tr(QStringLiteral("wiz.file.browse")), row);
        browseFdc->setGeometry(rowW - 106, 2, 100, 24);
    }
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    // This height becomes the base that FitStatus returns to. The rule and the buttons start below
    // this top edge, and that is how FitStatus finds what to move.
    LabelStatus->setGeometry(12, H + 220, CW - 24, 18);
    // Driver errors can be long: they wrap, and the dialog grows to show them whole.
    LabelStatus->setWordWrap(true);
    LabelStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(0, H + 236, CW, 1);
    ButtonTest = new QPushButton(Tr(QStringLiteral("btn.test_connection")), this);
    // The widths are minimums: a longer translation widens the button, and the Advanced button
    // then starts further to the right.
    ButtonTest->setGeometry(12, H + 240, std::max(130, ButtonTest->sizeHint().width()), 28);
    ButtonAdvanced = new QPushButton(Tr(QStringLiteral("wiz.btn.advanced")), this);
    ButtonAdvanced->setGeometry(std::max(150, ButtonTest->geometry().right() + 8), H + 240,
                                std::max(140, ButtonAdvanced->sizeHint().width()), 28);
    ButtonConnect = new QPushButton(Tr(QStringLiteral("btn.connect_add")).replace(QStringLiteral("&&"), QStringLiteral("&&")), this);
    ButtonConnect->setGeometry(CW - 300, H + 240, 200, 28);
    ButtonConnect->setDefault(true);
    ButtonCancel = new QPushButton(Tr(QStringLiteral("btn.cancel")), this);
    ButtonCancel->setGeometry(CW - 92, H + 240, 82, 28);
    // The height is fixed only until a status text needs more lines; FitStatus then sets a new
    // one.
    setFixedHeight(H + 276);

    connect(EditAlias, &QLineEdit::textChanged, this, &TNewConnectionWizard::AliasChange);
    connect(ComboDriver, &QComboBox::currentIndexChanged, this, &TNewConnectionWizard::DriverChange);
    connect(browseDb, &QPushButton::clicked, this, &TNewConnectionWizard::BrowseDatabaseClick);
    connect(ComboFileKind, &QComboBox::currentIndexChanged, this, &TNewConnectionWizard::FileKindChange);
    connect(browseFolder, &QPushButton::clicked, this, &TNewConnectionWizard::BrowseFolderClick);
    connect(ListOdbcDrivers, &QListWidget::itemClicked, this, &TNewConnectionWizard::OdbcDriverClick);
    connect(ButtonOdbcFile, &QToolButton::clicked, this, &TNewConnectionWizard::OdbcFileClick);
    connect(browseKey, &QPushButton::clicked, this, &TNewConnectionWizard::BrowseKeyFileClick);
    connect(ButtonTlsCa, &QPushButton::clicked, this, &TNewConnectionWizard::BrowseTlsCaClick);
    // Brings the TLS rows in line with the driver selected at the start; later changes reach it
    // through DriverChange.
    UpdateTlsFields();
    if (browseFdc)
        connect(browseFdc, &QPushButton::clicked, this, &TNewConnectionWizard::BrowseFdcClick);
    connect(ButtonTest, &QPushButton::clicked, this, &TNewConnectionWizard::TestClick);
    connect(ButtonAdvanced, &QPushButton::clicked, this, &TNewConnectionWizard::AdvancedClick);
    connect(ButtonConnect, &QPushButton::clicked, this, &TNewConnectionWizard::ConnectClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Opens the wizard on a page, with an optional row of that page's list. A row out of range, such
// as -1, leaves the selection alone. The handler is called directly because a combo box sends no
// signal when its row stays the same, and selecting a list row from code does not count as a
// click. After a real change of the combo box the handler runs twice with the same result.
void TNewConnectionWizard::SelectPage(int page, int item)
{
    // Out-of-range pages are moved to the nearest of the three connection pages: -1 becomes 0 and
    // 3 becomes 2.
    page = qBound(0, page, 2);
    PageControl->setCurrentIndex(page);
    if (page == 0) {
        if (item >= 0 && item < ComboDriver->count())
            ComboDriver->setCurrentIndex(item);
        DriverChange();
    } else if (page == 1) {
        if (item >= 0 && item < ComboFileKind->count())
            ComboFileKind->setCurrentIndex(item);
        FileKindChange();
    } else {
        if (item >= 0 && item < ListOdbcDrivers->count())
            ListOdbcDrivers->setCurrentRow(item);
        OdbcDriverClick();
    }
}

// Undoes NetworkDriverText by keeping what stands before the first " (".
QString TNewConnectionWizard::SelectedDriverId() const
{
    const QString t = ComboDriver->currentText();
    const int p = t.indexOf(QStringLiteral(" ("));
    return p >= 0 ? t.left(p) : t;
}

// Carries the alias over to where the connection will be stored. In data source mode a blank alias
// leaves the stored name as it was; in file mode it falls back to "MyConn", so the path keeps a
// file name.
void TNewConnectionWizard::AliasChange()
{
    if (UseDataSource) {
        if (EditConnName && !EditAlias->text().trimmed().isEmpty())
            EditConnName->setText(EditAlias->text().trimmed());
        return;
    }
    if (!EditFdcPath)
        return;
    QString base = EditAlias->text().trimmed();
    if (base.isEmpty())
        base = QStringLiteral("MyConn");
    // These characters would split the path or are not allowed in file names on some systems, so
    // "a/b" gives the file "a_b.fdc".
    for (QChar c : QStringLiteral("\\/:*?\"<>|"))
        base.replace(c, QLatin1Char('_'));
    const QString cur = EditFdcPath->text();
    // Keeps the folder already in the field and replaces just the file name: with alias "new",
    // "/x/y/old.fdc" becomes "/x/y/new.fdc". The backslash and the colon are searched too, for
    // paths written in the Windows manner.
    const int cut = qMax(cur.lastIndexOf(QLatin1Char('/')), qMax(cur.lastIndexOf(QLatin1Char('\\')), cur.lastIndexOf(QLatin1Char(':'))));
    QString folder = cut >= 0 ? cur.left(cut + 1) : QString();
    // A bare file name carries no folder, so the explorer's folder is used; without an explorer
    // the result is a bare name again.
    if (folder.isEmpty() && Explorer)
        folder = Explorer->ConnectionsFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    EditFdcPath->setText(folder + base + QStringLiteral(".fdc"));
}

// An empty result means the driver can be used. The test is whether Qt has the matching SQL driver
// available; it does not open a connection. An id without a Qt driver, a missing Oracle driver and
// other missing drivers each get their own message.
QString DriverUnavailableReason(const QString &driverId)
{
    const QString qt = QtDriverForDriverID(driverId);
    if (qt.isEmpty())
        return Fmt(Tr(QStringLiteral("wiz.driver_unknown")), driverId);
    if (QSqlDatabase::isDriverAvailable(qt))
        return QString();
    if (DialectOfDriverId(driverId) == sdOracle)
        return Tr(QStringLiteral("wiz.driver_no_oracle"));
    return Fmt(Tr(QStringLiteral("wiz.driver_missing")), qt);
}

void TNewConnectionWizard::DriverChange()
{
    const int i = ComboDriver->currentIndex();
    const std::vector<const TSQLDialectInfo *> drivers = NetworkDrivers();
    // An empty list has current index -1, which would otherwise become a huge unsigned index
    // below.
    if (i < 0 || i >= int(drivers.size()))
        return;
    const TSQLDialectInfo &driver = *drivers[size_t(i)];
    EditPort->setText(QString::number(driver.DefaultPort));
    // The previous driver's default user gives way to this driver's; a typed name stays.
    const QString user = QString::fromLatin1(driver.DefaultUser);
    // If the field still holds the last default it is overwritten; if the user typed "report", it
    // stays through later changes of driver.
    if (EditUser->text().isEmpty() || EditUser->text() == FDefaultUser)
        EditUser->setText(user);
    FDefaultUser = user;
    // A file database has no server, port or login.
    const bool server = driver.DefaultPort != 0;
    // A default port of 0 marks a database without a server, and these fields are hidden. Hiding
    // does not clear them, so a typed password is still there when a server driver is chosen
    // again.
    for (QWidget *w : std::initializer_list<QWidget *>{LabelHost, EditHost, LabelPort, EditPort, LabelUser, EditUser, LabelPassword, EditPassword})
        if (w)
            w->setVisible(server);
    UpdateTlsFields();
    // Applies to an empty or untouched alias. After the first change the alias reads like
    // "<id>_Conn", so later changes of driver leave it as it is. Setting the text also runs
    // AliasChange, which renames the file or the stored connection.
    if (EditAlias->text().isEmpty() || EditAlias->text() == QLatin1String("MyConn"))
        EditAlias->setText(SelectedDriverId() + QStringLiteral("_Conn"));
    const QString reason = DriverUnavailableReason(SelectedDriverId());
    // An unavailable driver is reported at once. With a usable driver only an old error is
    // cleared; a success message stays.
    if (!reason.isEmpty())
        SetStatus(QStringLiteral("\u2717 ") + reason, true);
    else if (FStatusError)
        SetStatus(QString(), false);
}

void TNewConnectionWizard::BrowseDatabaseClick()
{
    const QString f = AskOpenFileName(this, Tr(QStringLiteral("wiz.w_select_db_file")),
                                      QtFilter(Tr(QStringLiteral("wiz.w_db_filter"))));
    if (!f.isEmpty())
        EditDatabase->setText(f);
}

// Fits the page to the chosen kind. The extensions are overwritten with that kind's masks on each
// call, so edits made there are lost when the kind changes.
void TNewConnectionWizard::FileKindChange()
{
    const int i = ComboFileKind ? ComboFileKind->currentIndex() : 0;
    // Row 1 is the in-memory database, which has no path to enter.
    EditFolder->setEnabled(i != 1);
    if (EditExtensions) {
        EditExtensions->setVisible(i > 1);
        EditExtensions->setText(i >= 0 && i < 6 ? QString::fromLatin1(FileKinds[i].Masks) : QString());
    }
    if (LabelFileInfo && i >= 0 && i < 6)
        LabelFileInfo->setText(Tr(QLatin1String(FileKinds[i].InfoKey)));
}

void TNewConnectionWizard::BrowseFolderClick()
{
    const int i = ComboFileKind->currentIndex();
    // The folder kinds let the user pick a file and keep its folder, so choosing "/data/a.csv"
    // stores "/data/". The trailing slash is part of the value.
    if (i > 1) {
        const QString f = AskOpenFileName(this, Tr(QStringLiteral("wiz.w_open_any_file")), Tr(QStringLiteral("wiz.w_all_files_filter")));
        if (!f.isEmpty())
            EditFolder->setText(QFileInfo(f).absolutePath() + QLatin1Char('/'));
    } else {
        // For the SQLite kinds the same field takes the path of the file itself, despite its name.
        const QString f = AskOpenFileName(this, Tr(QStringLiteral("wiz.file.browse_sqlite")),
                                          QtFilter(Tr(QStringLiteral("wiz.w_sqlite_filter"))));
        if (!f.isEmpty())
            EditFolder->setText(f);
    }
}

// Runs on a click and from SelectPage. The choice between file and server database is made from
// words in the description, so with no current item the browse button is hidden and the database
// name hint is shown.
void TNewConnectionWizard::OdbcDriverClick()
{
    if (!ListOdbcDrivers)
        return;
    const QString desc = ListOdbcDrivers->currentItem() ? ListOdbcDrivers->currentItem()->text() : QString();
    const bool file = IsFileOdbcDriver(desc);
    if (ButtonOdbcFile)
        ButtonOdbcFile->setVisible(file);
    if (EditOdbcDatabase)
        EditOdbcDatabase->setPlaceholderText(file ? Tr(QStringLiteral("wiz.w_odbc_path_ph")) : Tr(QStringLiteral("wiz.w_odbc_dbname_ph")));
}

void TNewConnectionWizard::OdbcFileClick()
{
    const QString desc = ListOdbcDrivers->currentItem() ? ListOdbcDrivers->currentItem()->text() : QString();
    const QString start = EditOdbcDatabase->text().trimmed();
    // The dialog starts from the path in the field only if that file exists; a database name or an
    // outdated path is not passed on.
    const QString f = AskOpenFileName(this, Tr(QStringLiteral("wiz.w_select_db_file")), QtFilter(OdbcFileFilter(desc)),
                                      QFileInfo(start).isFile() ? start : QString());
    if (!f.isEmpty()) {
        EditOdbcDatabase->setText(f);
        // A database opened as a file has no server, so a name left from an earlier choice is
        // removed.
        EditOdbcServer->clear();
    }
}

void TNewConnectionWizard::BrowseKeyFileClick()
{
    const QString f = AskOpenFileName(this, Tr(QStringLiteral("ssh.key_file")),
                                      QtFilter(Tr(QStringLiteral("wiz.w_key_filter"))));
    if (!f.isEmpty())
        EditSshKeyFile->setText(f);
}

void TNewConnectionWizard::UpdateTlsFields()
{
    // TLS as far as the driver takes it: PostgreSQL every level, MySQL with its certificate check.
    const TSQLDialect dialect = DialectOfDriverId(SelectedDriverId());
    const bool pg = dialect == sdPostgreSQL, my = dialect == sdMySQL;
    if (auto *model = qobject_cast<QStandardItemModel *>(ComboTls->model()))
        for (int c = 0; c < model->rowCount() && c < int(std::size(TlsChoices)); ++c) {
            // A choice is possible when its entry for this driver is not null. For MySQL that
            // leaves the default and verify_ca; PostgreSQL has all five.
            const bool can = (pg && TlsChoices[c].Pg) || (my && TlsChoices[c].My);
            model->item(c)->setEnabled(can);
            model->item(c)->setToolTip(can ? QString() : Tr(QStringLiteral("wiz.tls.unsupported")));
        }
    // Has to follow the loop, because it reads the flags set there. Moving from PostgreSQL with
    // "require" to MySQL finds row 2 disabled and goes back to the default; a driver without TLS
    // settings goes back as well.
    if (!(pg || my) || !ComboTls->model()->index(ComboTls->currentIndex(), 0).flags().testFlag(Qt::ItemIsEnabled))
        ComboTls->setCurrentIndex(0);
    for (QWidget *w : std::initializer_list<QWidget *>{LabelTls, ComboTls, LabelTlsCa, EditTlsCa, ButtonTlsCa})
        w->setVisible(pg || my);
}

void TNewConnectionWizard::BrowseTlsCaClick()
{
    const QString f = AskOpenFileName(this, Tr(QStringLiteral("wiz.net.tls_ca")), QtFilter(Tr(QStringLiteral("wiz.tls.ca_filter"))));
    if (!f.isEmpty())
        EditTlsCa->setText(f);
}

// Turns the TLS list and the CA field into parameter rows. For PostgreSQL, choice 3 with
// "/tmp/ca.pem" gives "sslmode=verify-ca" and "sslrootcert=/tmp/ca.pem". For MySQL the same input
// gives just "SSL_CA=/tmp/ca.pem", and without a file "SSL_CAPATH=/etc/ssl/certs". Drivers other
// than these two get an empty list.
QStringList TlsParams(const QString &driverId, int choice, const QString &caFile)
{
    QStringList out;
    const TSQLDialect dialect = DialectOfDriverId(driverId);
    const bool pg = dialect == sdPostgreSQL, my = dialect == sdMySQL;
    if (!pg && !my)
        return out;
    // Choice 0 leaves the level to the driver, and an index outside the table, such as -1, is
    // treated the same way.
    if (choice > 0 && choice < int(std::size(TlsChoices))) {
        const char *row = pg ? TlsChoices[choice].Pg : TlsChoices[choice].My;
        // A CA file of the user's takes the place of MySQL's system folder.
        if (row && *row && (pg || caFile.trimmed().isEmpty()))
            out << QString::fromLatin1(row);
    }
    // Added whatever the choice is, so a CA file takes effect even when the list stands on the
    // default.
    if (!caFile.trimmed().isEmpty())
        out << (pg ? QStringLiteral("sslrootcert=") : QStringLiteral("SSL_CA=")) + caFile.trimmed();
    return out;
}

void TNewConnectionWizard::BrowseFdcClick()
{
    const QString f = AskSaveFileName(this, Tr(QStringLiteral("lbl.save_fdc")),
                                      QtFilter(Tr(QStringLiteral("wiz.w_fdc_filter"))), EditFdcPath->text());
    if (!f.isEmpty())
        EditFdcPath->setText(f);
}

// Shows a result and adjusts the dialog to its length. The error flag is kept so that DriverChange
// can later remove an error without wiping a success message. The text has to be set before
// FitStatus, which measures it.
void TNewConnectionWizard::SetStatus(const QString &text, bool error)
{
    FStatusError = error;
    LabelStatus->setText(text);
    LabelStatus->setToolTip(error ? text : QString());
    LabelStatus->setStyleSheet(QStringLiteral("color: %1;").arg(TColorToQColor(error ? 0x6060FF : 0x30C030).name()));
    FitStatus();
}

// Under fixed positions the status line grows downwards and moves the rows below it;
// a dialog laid out by a layout lets the layout do the same.
void TNewConnectionWizard::FitStatus()
{
    if (layout())
        return;
    // Taken on the first call, before the label has been resized, so later short messages can
    // shrink it back to this height.
    if (FStatusBaseHeight == 0)
        FStatusBaseHeight = LabelStatus->height();
    const int want = qMax(FStatusBaseHeight, LabelStatus->heightForWidth(LabelStatus->width()));
    // The difference is taken from the current height, not the base, so repeated calls do not add
    // up. If 18 pixels grow to 48, delta is 30; a short text afterwards gives -30 and everything
    // returns to its place.
    const int delta = want - LabelStatus->height();
    if (delta == 0)
        return;
    // Everything that starts below the status line's top (the rule, the buttons) moves.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != LabelStatus && w->y() > LabelStatus->y())
            w->move(w->x(), w->y() + delta);
    LabelStatus->resize(LabelStatus->width(), want);
    // The dialog changes by the same amount as the rows moved, which keeps the buttons inside it.
    setFixedHeight(height() + delta);
}

} // namespace qv
