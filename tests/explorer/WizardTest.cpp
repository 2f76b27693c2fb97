// The new-connection wizard offscreen: pages and defaults, the parameter
// list, and Connect & Add storing a definition and registering the slot.
#include "ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/connections/ConnectionFiles.h"
#include "explorer/connections/NewConnectionWizard.h"
#include "explorer/connections/StoredSecrets.h"
#include "platform/Dialogs.h"
#include "platform/MemTable.h"
#include "platform/SafeFormat.h"
#include "i18n/LanguageManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QStandardItemModel>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Gives each wizard test a fresh tree and an emptied connections folder, with the interface set to
// Italian. The tests build a TNewConnectionWizard on Tree, fill its widgets as a user would, and
// then read the parameter list, the status line or the slots that Connect adds to Tree. Params
// reads the rows without connecting, while TestClick answers through a worker and needs a wait.
struct WizardFixture : ::testing::Test {
    TPalvenor Tree;
    QString Folder;
    void SetUp() override
    {
        // The texts checked below are Italian, the first-run language; other
        // tests of this program switch to English.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("it"));
        // The trailing slash is part of the value, because the expected paths are built by plain
        // concatenation.
        Folder = ScratchDir() + QStringLiteral("/wizard/");
        // A definition left by an earlier test could otherwise be mistaken for one written by the
        // current test.
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
        Tree.SetConnectionsFolder(Folder);
    }
    QStringList Params(TNewConnectionWizard &w)
    {
        QStringList p;
        w.BuildConnectionParams(p);
        return p;
    }
};

QString SelectedIdOf(const TNewConnectionWizard &w) { return w.SelectedDriverId(); }

} // namespace

TEST_F(WizardFixture, NetworkPageDefaultsAndParameterList)
{
    TNewConnectionWizard w(&Tree);
    // With no data source on the tree, the wizard stores to a file: the path edit exists and the
    // row name edit is null. The row mode test below shows the reverse.
    EXPECT_EQ(w.EditFdcPath->text(), Folder + QStringLiteral("MyConn.fdc"));
    EXPECT_EQ(w.EditConnName, nullptr);
    w.ComboDriver->setCurrentIndex(2); // MySQL
    EXPECT_EQ(w.EditPort->text(), QStringLiteral("3306"));
    EXPECT_EQ(w.EditUser->text(), QStringLiteral("root")) << "Firebird's default user gives way to MySQL's";
    EXPECT_EQ(w.EditAlias->text(), QStringLiteral("MySQL_Conn"));
    EXPECT_EQ(w.EditFdcPath->text(), Folder + QStringLiteral("MySQL_Conn.fdc"));
    w.EditUser->clear();
    // The user was cleared first, so the new driver may fill in its default; a name typed by the
    // user would stay.
    w.ComboDriver->setCurrentIndex(4);
    EXPECT_EQ(w.EditUser->text(), QStringLiteral("postgres"));
    EXPECT_EQ(w.EditAlias->text(), QStringLiteral("MySQL_Conn")) << "only the default alias is renamed";
    w.ComboDriver->setCurrentIndex(6);
    EXPECT_EQ(w.EditPort->text(), QStringLiteral("0"));

    w.ComboDriver->setCurrentIndex(0);
    w.EditHost->setText(QStringLiteral("localhost"));
    w.EditPort->setText(QStringLiteral("3050"));
    w.EditDatabase->setText(QStringLiteral("C:\\data\\shop.fdb"));
    w.EditUser->setText(QStringLiteral("SYSDBA"));
    // Of these rows one survives: the comment and the row without an equals sign are skipped, and
    // the spaces around CharacterSet=UTF8 are trimmed. Extra rows go after the page's own and
    // before LoginPrompt.
    w.MemoExtraParams->setPlainText(QStringLiteral("# e.g.: CharacterSet=UTF8\n  CharacterSet=UTF8  \nno equals\n"));
    EXPECT_EQ(Params(w), (QStringList{QStringLiteral("DriverID=FB"), QStringLiteral("Server=localhost"), QStringLiteral("Port=3050"),
                                      QStringLiteral("Database=C:\\data\\shop.fdb"), QStringLiteral("User_Name=SYSDBA"),
                                      QStringLiteral("CharacterSet=UTF8"), QStringLiteral("LoginPrompt=False")}));
    // Port 0 means no port and drops the row, whereas an empty database still writes an empty
    // Database row.
    w.EditPort->setText(QStringLiteral("0"));
    w.EditDatabase->clear();
    const QStringList p = Params(w);
    EXPECT_FALSE(p.join(QLatin1Char('|')).contains(QStringLiteral("Port=")));
    EXPECT_TRUE(p.contains(QStringLiteral("Database=")));

    // The slash and the colon cannot stay in the file name and become underscores, so a/b:c gives
    // a_b_c.fdc.
    w.EditAlias->setText(QStringLiteral("a/b:c"));
    EXPECT_EQ(w.EditFdcPath->text(), Folder + QStringLiteral("a_b_c.fdc"));
    // An empty alias falls back to the default file name, so the path does not end in a bare .fdc.
    w.EditAlias->clear();
    EXPECT_EQ(w.EditFdcPath->text(), Folder + QStringLiteral("MyConn.fdc"));
}

// The TLS list offers per driver what its driver does, and writes the rows the driver reads.
TEST_F(WizardFixture, TlsChoicesWriteTheDriversRows)
{
    TNewConnectionWizard w(&Tree);
    // The space in the path checks that it reaches the row whole and without quotes.
    const QString ca = QStringLiteral("/etc/ssl/our ca.pem");
    const struct {
        const char *Name;
        int Driver;   // index in the driver list
        int Choice;   // index in the TLS list
        bool Shown;
        // Used as a flag: a non-null value types the path held in ca, null leaves the edit empty.
        const char *Ca;
        QStringList Rows;
    } cases[] = {
        {"Firebird has none", 0, 4, false, nullptr, {}},
        {"PostgreSQL default", 4, 0, true, nullptr, {}},
        {"PostgreSQL off", 4, 1, true, nullptr, {QStringLiteral("sslmode=disable")}},
        {"PostgreSQL require", 4, 2, true, nullptr, {QStringLiteral("sslmode=require")}},
        {"PostgreSQL verify-full with a CA", 4, 4, true, "x", {QStringLiteral("sslmode=verify-full"), QStringLiteral("sslrootcert=") + ca}},
        {"MySQL checks against the system's authorities", 2, 3, true, nullptr, {QStringLiteral("SSL_CAPATH=/etc/ssl/certs")}},
        {"MySQL checks against a CA file", 2, 3, true, "x", {QStringLiteral("SSL_CA=") + ca}},
        {"MySQL cannot check the host name", 2, 4, true, nullptr, {}},
    };
    // One wizard serves all cases, so each case sets driver, choice and CA anew to overwrite what
    // the case before left.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The driver comes before the choice, because it decides which entries of the TLS list are
        // enabled.
        w.ComboDriver->setCurrentIndex(c.Driver);
        w.ComboTls->setCurrentIndex(c.Choice);
        w.EditTlsCa->setText(c.Ca ? ca : QString());
        EXPECT_EQ(!w.ComboTls->isHidden(), c.Shown);
        QStringList rows;
        // The prefixes are matched by case: PostgreSQL rows begin with ssl, MySQL rows with SSL_.
        // The other parameters are left out of the comparison.
        for (const QString &row : Params(w))
            if (row.startsWith(QLatin1String("ssl")) || row.startsWith(QLatin1String("SSL_")))
                rows << row;
        // A choice the driver cannot do is greyed and writes nothing.
        const bool enabled = w.ComboTls->model()->index(c.Choice, 0).flags().testFlag(Qt::ItemIsEnabled);
        // For MySQL (index 2) just choices 0 and 3 are open: 3 gives true, 4 gives false.
        // Firebird's list is hidden, so its entry must be disabled as well.
        EXPECT_EQ(enabled, c.Shown && !(c.Driver == 2 && c.Choice != 0 && c.Choice != 3));
        if (c.Shown && enabled)
            EXPECT_EQ(rows, c.Rows);
    }
}

TEST_F(WizardFixture, FileAndOdbcPages)
{
    TNewConnectionWizard w(&Tree);
    // Entry 1 of the file page is the in-memory database, which has no path, hence the disabled
    // folder edit.
    w.SelectPage(1, 1);
    EXPECT_FALSE(w.EditFolder->isEnabled());
    EXPECT_EQ(Params(w), (QStringList{QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:"), QStringLiteral("LoginPrompt=False")}));
    // Entry 4 reads CSV files through an in-memory SQLite database, so the LocalSQL rows come on
    // top of the :memory: ones. The folder row is absent as long as the folder is empty.
    w.SelectPage(1, 4);
    EXPECT_TRUE(w.EditFolder->isEnabled());
    EXPECT_EQ(w.EditExtensions->text(), QStringLiteral("*.csv;*.txt"));
    EXPECT_EQ(Params(w), (QStringList{QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:"), QStringLiteral("LocalSQLType=3"),
                                      QStringLiteral("LocalSQLExt=*.csv;*.txt"), QStringLiteral("LoginPrompt=False")}));
    // The folder is written with a closing slash even when it was typed without one.
    w.EditFolder->setText(QStringLiteral("/data"));
    EXPECT_TRUE(Params(w).contains(QStringLiteral("LocalSQLFolder=/data/")));

    // There are three pages, so page 5 is clamped to the last one, index 2.
    w.SelectPage(5, 0);
    EXPECT_EQ(w.PageControl->currentIndex(), 2);
    // The list is replaced by fixed names, so the result does not depend on the ODBC drivers
    // installed on the machine.
    w.ListOdbcDrivers->clear();
    w.ListOdbcDrivers->addItems({QStringLiteral("Microsoft Access Text Driver"), QStringLiteral("PostgreSQL Unicode")});
    w.ListOdbcDrivers->setCurrentRow(0);
    // Setting the row from code is no click, so the handler is called by hand after the selection
    // changes.
    w.OdbcDriverClick();
    EXPECT_FALSE(w.ButtonOdbcFile->isHidden());
    EXPECT_TRUE(OdbcFileFilter(w.ListOdbcDrivers->currentItem()->text()).startsWith(QStringLiteral("Access")));
    // A DSN takes precedence over the selected driver: the row becomes DSN=shop although the
    // Access driver is still current. Clearing the DSN below brings the DRIVER form back.
    w.EditOdbcDsn->setText(QStringLiteral("shop"));
    w.EditOdbcPassword->setText(QStringLiteral("pw"));
    EXPECT_EQ(Params(w), (QStringList{QStringLiteral("DriverID=ODBC"), QStringLiteral("ODBCAdvanced=DSN=shop"), QStringLiteral("Password=pw"),
                                      QStringLiteral("LoginPrompt=False")}));
    w.EditOdbcDsn->clear();
    EXPECT_TRUE(Params(w).contains(QStringLiteral("ODBCAdvanced=DRIVER={Microsoft Access Text Driver}")));
    w.ListOdbcDrivers->clearSelection();
    // In Qt, clearing the selection keeps the current item, so the current item has to be reset
    // separately.
    w.ListOdbcDrivers->setCurrentItem(nullptr);
    w.OdbcDriverClick();
    EXPECT_TRUE(w.ButtonOdbcFile->isHidden());
    EXPECT_EQ(w.EditOdbcDatabase->placeholderText(), QStringLiteral("Nome del database"));

    // Both arguments are out of range here: page -1 goes to the first page and the excess entry
    // must do no harm.
    w.SelectPage(-1, 99);
    EXPECT_EQ(w.PageControl->currentIndex(), 0);
}

TEST_F(WizardFixture, ConnectWritesTheFileAndRegistersTheSlot)
{
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    const QString db = CreateSqliteFixture(ScratchDir() + QStringLiteral("/wiz.db"));
    TRecordingEditor editor;
    // The tree passes new tabs to this recorder, which lets the test count the one opened for the
    // new slot.
    Tree.Editor = &editor;
    TNewConnectionWizard w(&Tree);
    w.SelectPage(1, 0);
    w.EditAlias->setText(QStringLiteral("Shop"));
    w.EditFolder->setText(db);
    // The password arrives through the extra parameters rather than a password edit, and must
    // still be encrypted in the stored file.
    w.MemoExtraParams->setPlainText(QStringLiteral("Password=s3cret"));
    QTest::mouseClick(w.ButtonTest, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ButtonTest->isEnabled(); })); // the answer comes from a worker
    EXPECT_FALSE(w.StatusIsError()) << w.LabelStatus->text().toStdString();
    EXPECT_EQ(w.LabelStatus->text(), Tr(QStringLiteral("wiz.w_ok_test")));
    // Test tries the connection and leaves the tree alone; a slot appears only through Connect.
    EXPECT_TRUE(Tree.Slots.empty());

    // Connect has finished when the click returns, so the checks below need no wait.
    QTest::mouseClick(w.ButtonConnect, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.ResultPath, Folder + QStringLiteral("Shop.fdc"));
    ASSERT_EQ(Tree.Slots.size(), 1u);
    EXPECT_EQ(Tree.Slots[0].Name, QStringLiteral("Shop"));
    EXPECT_TRUE(Tree.Slots[0].Connection->Connected());
    EXPECT_EQ(editor.Tabs.size(), 1u);
    QFile f(w.ResultPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The rows end in CRLF under a [FireDAC] heading, and the password is stored with the ENC:
    // prefix in place of its text. LoginPrompt belongs to the live connection and is not written.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[FireDAC]\r\nDriverID=SQLite\r\nDatabase=") + db + QStringLiteral("\r\nPassword=ENC:")));
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(text.contains(QStringLiteral("LoginPrompt")));

    // The stored file reopens with the password decrypted.
    QString error;
    std::unique_ptr<TDBConnection> again = LoadFdcFile(w.ResultPath, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(again->Param(QStringLiteral("Password")), QStringLiteral("s3cret"));

    // A second wizard refuses the name of the open slot.
    TNewConnectionWizard second(&Tree);
    // The in-memory database needs no file, so nothing but the name can make this wizard fail.
    second.SelectPage(1, 1);
    // The open slot is called Shop; the lower-case spelling shows that names are compared without
    // regard to case.
    second.EditAlias->setText(QStringLiteral("shop"));
    second.ConnectClick();
    EXPECT_NE(second.result(), QDialog::Accepted);
    EXPECT_TRUE(second.StatusIsError());
    EXPECT_EQ(Tree.Slots.size(), 1u);
}

TEST_F(WizardFixture, FailedFileWriteKeepsTheWizardOpenAndClosesTheConnection)
{
    TNewConnectionWizard w(&Tree);
    w.SelectPage(1, 1);
    w.EditAlias->setText(QStringLiteral("Mem"));
    // The parent folders do not exist, so the connection itself can open while writing its
    // definition fails.
    w.EditFdcPath->setText(Folder + QStringLiteral("no/such/folder/Mem.fdc"));
    QStringList shown;
    // The hook answers message boxes without showing them and keeps their texts. It captures a
    // local by reference, so it is taken out again before the test ends.
    SetDialogHook([&](const TDialogRequest &r) { shown << r.Text; return TDialogAnswer(); });
    w.ConnectClick();
    SetDialogHook({});
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.StatusIsError());
    // One message is shown, and the failed store leaves neither a slot nor a result path behind.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(Tree.Slots.empty());
    EXPECT_TRUE(w.ResultPath.isEmpty());

    // The same wizard is used again, which shows that a failed attempt leaves it able to connect.
    // The slot is added this time, while the result path stays empty because no file was written.
    w.CheckSaveFdc->setChecked(false);
    w.ConnectClick();
    EXPECT_EQ(w.result(), QDialog::Accepted) << "nothing to store is no failure";
    EXPECT_TRUE(w.ResultPath.isEmpty());
    EXPECT_EQ(Tree.Slots.size(), 1u);
}

TEST_F(WizardFixture, RowModeUpdatesTheRowOfTheSameName)
{
    // The stored name has spaces around it and other letter case. It still has to match MEM, so
    // that its row is updated and no second one appended.
    TMemTable table({{QStringLiteral("NAME")}, {QStringLiteral("PARAMS"), TMemFieldType::Memo}});
    table.Append({QStringLiteral(" mem "), QStringLiteral("old")});
    // The data source must be set and active before the wizard is built, because that decides
    // whether it gets a row name edit or a file path edit.
    Tree.DataSource = &table;
    Tree.DataSourceActive = true;
    int saved = 0;
    QObject::connect(&Tree, &TPalvenor::OnSaveDBConnection, [&] { ++saved; });
    TNewConnectionWizard w(&Tree);
    ASSERT_NE(w.EditConnName, nullptr);
    EXPECT_EQ(w.EditFdcPath, nullptr);
    w.SelectPage(1, 1);
    w.EditAlias->setText(QStringLiteral("MEM"));
    EXPECT_EQ(w.EditConnName->text(), QStringLiteral("MEM"));
    w.ConnectClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(table.RecordCount(), 1);
    // The memo holds the same text a file would, and the old content is replaced whole.
    EXPECT_EQ(table.AsString(0, QStringLiteral("PARAMS")), QStringLiteral("[FireDAC]\r\nDriverID=SQLite\r\nDatabase=:memory:\r\n"));
    // The signal that asks for the table to be saved must come once per Connect, not once per
    // changed field.
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(w.ResultName, QStringLiteral("MEM"));
}

TEST_F(WizardFixture, AdvancedDialogTakesBackOnlyExtraParameters)
{
    TNewConnectionWizard w(&Tree);
    w.EditPassword->setText(QStringLiteral("abc"));
    w.MemoExtraParams->setPlainText(QStringLiteral("Pooled=True"));
    QString shownText;
    // AdvancedClick blocks in a modal dialog, so the code that drives the dialog is queued first
    // and runs inside the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto *memo = d->findChild<QPlainTextEdit *>(QStringLiteral("memoParams"));
        shownText = memo->toPlainText();
        // SERVER is a key the page owns, whatever its case, so that row is dropped on return. The
        // key with a space before the equals sign counts as a different one and is kept.
        memo->setPlainText(memo->toPlainText() + QStringLiteral("\nSERVER=x\nServer =kept\nCharacterSet=UTF8"));
        d->accept();
    });
    w.AdvancedClick();
    // The dialog shows a mask in place of the password. The masked row must not come back among
    // the extra parameters either, or it would stand in for the real password.
    EXPECT_TRUE(shownText.contains(QStringLiteral("Password=***")));
    EXPECT_FALSE(shownText.contains(QStringLiteral("abc")));
    EXPECT_EQ(w.MemoExtraParams->toPlainText(), QStringLiteral("Pooled=True\nServer =kept\nCharacterSet=UTF8"));
    EXPECT_EQ(w.LabelStatus->text(), Tr(QStringLiteral("wiz.w_adv_updated")));
}

TEST_F(WizardFixture, OpeningFromTheHomePageShowsThePreselectedEntry)
{
    // Queued before the wizard opens, for the call below returns only once the modal wizard is
    // closed; reject closes it.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TNewConnectionWizard *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->PageControl->currentIndex(), 0);
        EXPECT_EQ(w->ComboDriver->currentIndex(), 4);
        EXPECT_EQ(w->EditAlias->text(), QStringLiteral("PG_Conn"));
        w->reject();
    });
    // The arguments are page and entry: page 0 with entry 4 selects PostgreSQL and its default
    // alias.
    Tree.ShowNewConnectionWizardOnPage(0, 4);
}

TEST_F(WizardFixture, EachDriverBringsItsOwnDefaults)
{
    struct Case { int Index; const char *Port; const char *User; bool ServerFields; };
    // The order matters, as each driver has to replace the defaults of the one before. PostgreSQL
    // comes back after SQLite to show that the hidden server fields return.
    const Case cases[] = {
        {4, "5432", "postgres", true}, {2, "3306", "root", true}, {0, "3050", "SYSDBA", true},
        {3, "1433", "sa", true}, {1, "3050", "SYSDBA", true}, {6, "0", "", false}, {4, "5432", "postgres", true},
    };
    TNewConnectionWizard w(&Tree);
    // isVisible is true only for widgets in a shown window, so without this the visible fields
    // could not be told from the hidden ones.
    w.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "driver " << c.Index);
        w.ComboDriver->setCurrentIndex(c.Index);
        const std::string at = w.ComboDriver->currentText().toStdString();
        EXPECT_EQ(w.EditPort->text(), QLatin1String(c.Port)) << at;
        EXPECT_EQ(w.EditUser->text(), QLatin1String(c.User)) << at;
        for (QWidget *field : std::initializer_list<QWidget *>{w.EditHost, w.EditPort, w.EditUser, w.EditPassword, w.LabelHost,
                                                               w.LabelPort, w.LabelUser, w.LabelPassword})
            EXPECT_EQ(field->isVisible(), c.ServerFields) << at;
        // The database edit is needed by file drivers too, so it stays when the server fields go.
        EXPECT_TRUE(w.EditDatabase->isVisible()) << at;
    }
    // A name the user typed is the user's, whatever driver follows.
    w.EditUser->setText(QStringLiteral("scott"));
    // The user edit now holds no driver's default, which is why root must not replace it.
    w.ComboDriver->setCurrentIndex(2);
    EXPECT_EQ(w.EditUser->text(), QStringLiteral("scott"));
    w.SelectPage(0, 6);
    w.EditDatabase->setText(ScratchDir() + QStringLiteral("/x.db"));
    const QStringList p = Params(w);
    EXPECT_FALSE(p.join(QLatin1Char('|')).contains(QStringLiteral("Port=")));
}

TEST_F(WizardFixture, ADriverThisSystemCannotLoadIsGreyedWithTheReason)
{
    TNewConnectionWizard w(&Tree);
    auto *model = qobject_cast<QStandardItemModel *>(w.ComboDriver->model());
    ASSERT_NE(model, nullptr);
    for (int i = 0; i < model->rowCount(); ++i) {
        const QString text = model->item(i)->text();
        // The id is the part of the label before the opening bracket. Without a bracket indexOf
        // gives -1, and left(-1) returns the whole label.
        const QString id = text.left(text.indexOf(QStringLiteral(" (")));
        const QString reason = DriverUnavailableReason(id);
        // The entry's state and the reason must agree in both directions: enabled without a
        // reason, greyed with one, and then the label ends in it.
        EXPECT_EQ(model->item(i)->isEnabled(), reason.isEmpty()) << text.toStdString();
        if (!reason.isEmpty())
            EXPECT_TRUE(text.endsWith(reason)) << text.toStdString();
    }
    // The checks above hold on any machine; those below need one where Qt cannot load the Oracle
    // driver.
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")))
        GTEST_SKIP() << "an Oracle client is installed here";
    EXPECT_FALSE(model->item(5)->isEnabled());
    EXPECT_EQ(DriverUnavailableReason(QStringLiteral("Ora")), Tr(QStringLiteral("wiz.driver_no_oracle")));
    EXPECT_TRUE(DriverUnavailableReason(QStringLiteral("SQLite")).isEmpty());
    // Opened on that kind from the home page, the wizard says why it cannot connect.
    w.SelectPage(0, 5);
    // A greyed entry cannot be picked by hand but can be selected from code. The status then
    // carries the reason, and the wizard keeps Ora as its driver instead of moving to another.
    EXPECT_TRUE(w.StatusIsError());
    EXPECT_TRUE(w.LabelStatus->text().contains(Tr(QStringLiteral("wiz.driver_no_oracle"))));
    EXPECT_EQ(SelectedIdOf(w), QStringLiteral("Ora"));
}

TEST_F(WizardFixture, TestOnAMissingSqliteFileCreatesNothingAndConnectAsksFirst)
{
    const QString missing = ScratchDir() + QStringLiteral("/new_shop.db");
    // The scratch folder may still hold the file from an earlier run, and then it would not be
    // missing.
    QFile::remove(missing);
    TNewConnectionWizard w(&Tree);
    w.SelectPage(1, 0);
    w.EditAlias->setText(QStringLiteral("NewShop"));
    w.EditFolder->setText(missing);
    // SQLite creates a missing file when it opens it, so the wizard must look for the file before
    // it connects. The error is there as soon as the call returns, with no wait for a worker.
    w.TestClick();
    EXPECT_TRUE(w.StatusIsError());
    EXPECT_EQ(w.LabelStatus->text(), QStringLiteral("\u2717 ") + Fmt(Tr(QStringLiteral("wiz.sqlite_missing")), missing));
    EXPECT_FALSE(QFile::exists(missing));

    // The network page's SQLite entry takes the same care.
    TNewConnectionWizard net(&Tree);
    net.SelectPage(0, 6);
    net.EditDatabase->setText(missing);
    net.TestClick();
    EXPECT_TRUE(net.StatusIsError());
    EXPECT_FALSE(QFile::exists(missing));

    QStringList asked;
    // The hook reads this variable by reference, so the same hook says No to the first question
    // and Yes to the second.
    QMessageBox::StandardButton answer = QMessageBox::No;
    SetDialogHook([&](const TDialogRequest &r) {
        asked << r.Text;
        TDialogAnswer a;
        a.Button = answer;
        return a;
    });
    w.ConnectClick();
    // The question names the file. Declining it leaves the wizard open, no file on disk and no
    // slot in the tree.
    EXPECT_EQ(asked, QStringList{Fmt(Tr(QStringLiteral("wiz.sqlite_create")), missing)});
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.StatusIsError());
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(Tree.Slots.empty());

    answer = QMessageBox::Yes;
    w.ConnectClick();
    SetDialogHook({});
    EXPECT_EQ(w.result(), QDialog::Accepted) << w.LabelStatus->text().toStdString();
    EXPECT_TRUE(QFile::exists(missing));
    EXPECT_EQ(Tree.Slots.size(), 1u);
    // Work still in the global pool is finished and its queued results are delivered while Tree is
    // alive, before the fixture destroys it.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// Test returns before the server answers: a second press meanwhile is refused, and a
// wizard closed before the answer is left alone by it.
TEST_F(WizardFixture, TestAnswersLaterOnceAndAClosedWizardIsLeftAlone)
{
    const QString db = CreateSqliteFixture(ScratchDir() + QStringLiteral("/wiz_later.db"));
    for (const bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst ? "closed meanwhile" : "left open");
        // Held by pointer so that the second round can destroy the wizard in the middle of the
        // test.
        auto w = std::make_unique<TNewConnectionWizard>(&Tree);
        w->SelectPage(1, 0);
        w->EditFolder->setText(db);
        w->TestClick();
        // No events have been processed since the click, so the worker's answer cannot have
        // arrived and the waiting state is certain.
        EXPECT_EQ(w->LabelStatus->text(), Tr(QStringLiteral("wiz.w_testing")));
        EXPECT_FALSE(w->ButtonTest->isEnabled());
        w->TestClick(); // refused: the first is still waiting
        if (closeFirst) {
            w.reset();
            // The worker ends first, then its queued answer is delivered with the wizard already
            // gone. An answer that still reached for the wizard would fail here.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->ButtonTest->isEnabled(); }));
        EXPECT_EQ(w->LabelStatus->text(), Tr(QStringLiteral("wiz.w_ok_test")));
        EXPECT_TRUE(w->ButtonConnect->isEnabled());
    }
}

TEST_F(WizardFixture, ALongDriverErrorWrapsAndIsShownWhole)
{
    TNewConnectionWizard w(&Tree);
    // The window has to be shown for its layout to give real sizes and positions.
    w.show();
    w.SelectPage(0, 0);
    // The size and button position with a short status are the baseline for the growth checks at
    // the end.
    const int before = w.height();
    const QPoint buttons = w.ButtonConnect->pos();
    // The driver names the host in its error, not always the database: a long host name
    // makes the error long on every client library version.
    w.EditHost->setText(QString(120, QLatin1Char('h')) + QStringLiteral(".invalid"));
    w.EditPort->setText(QStringLiteral("1"));
    w.EditDatabase->setText(QString(300, QLatin1Char('d')) + QStringLiteral(".fdb"));
    w.TestClick();
    // The failure comes from the client library's own host lookup, which can take longer than the
    // default wait, hence 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ButtonTest->isEnabled(); }, 30000));
    ASSERT_TRUE(w.StatusIsError());
    const QString shown = w.LabelStatus->text();
    // If the error fitted on one line, the checks below would pass without any wrapping, so its
    // length is verified first.
    EXPECT_GT(w.LabelStatus->fontMetrics().horizontalAdvance(shown), w.LabelStatus->width()) << "the test needs a long error";
    EXPECT_TRUE(w.LabelStatus->wordWrap());
    // heightForWidth is the height the wrapped text needs at the label's present width; a lower
    // label would cut off lines.
    EXPECT_GE(w.LabelStatus->height(), w.LabelStatus->heightForWidth(w.LabelStatus->width()));
    EXPECT_LE(w.LabelStatus->geometry().bottom(), w.rect().bottom());
    EXPECT_GT(w.height(), before);
    EXPECT_GT(w.ButtonConnect->pos().y(), buttons.y()) << "the buttons move below the grown status";
    EXPECT_GE(w.ButtonConnect->geometry().top(), w.LabelStatus->geometry().bottom());
}

TEST_F(WizardFixture, TheHintUnderTheKindOfFileIsInTheInterfacesLanguage)
{
    struct TCase {
        const char *Language;
        int Kind; // entries down from the first in the kind list
        const char *Hint;
    };
    const TCase cases[] = {
        {"en", 0, "SQLite file (.db/.sqlite/.s3db)."},
        {"de", 0, "SQLite-Datei (.db/.sqlite/.s3db)."},
        {"it", 0, "File SQLite (.db/.sqlite/.s3db)."},
        {"en", 1, "SQLite :memory: \u2014 data only for the session."},
        {"en", 2, "LocalSQL ClientDataSet: folder with .cds/.cdc/.aff/.icp. Double-click to load a table."},
        {"de", 3, "LocalSQL FDMemTable: Ordner mit .bin/.mem. Doppelklick l\u00e4dt eine Tabelle."},
        {"en", 4, "LocalSQL CSV: folder with .csv/.txt. Imported into an in-memory table."},
        {"it", 5, "LocalSQL SQLite: cartella con .db/.sqlite. Allegati con ATTACH DATABASE."},
    };
    // The language is set before the wizard is built, so a new wizard is made for each case.
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Language) + " " + std::to_string(c.Kind));
        TLanguageManager::Instance()->SetLanguage(QLatin1String(c.Language));
        TNewConnectionWizard w(&Tree);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTabBar *tabs = w.PageControl->tabBar();
        // The page and the entry are reached by real mouse and key input, so the hint has to
        // follow the user's own path and not a call to SelectPage.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(w.PageControl->indexOf(w.TabFile)).center());
        ASSERT_EQ(w.PageControl->currentWidget(), w.TabFile);
        w.ComboFileKind->setFocus();
        // The list starts at its first entry, so three presses of Down reach kind 3.
        for (int i = 0; i < c.Kind; ++i)
            QTest::keyClick(w.ComboFileKind, Qt::Key_Down);
        ASSERT_EQ(w.ComboFileKind->currentIndex(), c.Kind);
        // The hints contain a dash and an umlaut as UTF-8 bytes, so they are decoded before the
        // comparison.
        EXPECT_EQ(w.LabelFileInfo->text(), QString::fromUtf8(c.Hint));
    }
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("it"));
}
