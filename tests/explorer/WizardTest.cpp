// The new-connection wizard offscreen: pages and defaults, the parameter
// list, and Connect & Add storing a definition and registering the slot.
#include "ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/ConnectionFiles.h"
#include "explorer/NewConnectionWizard.h"
#include "explorer/StoredSecrets.h"
#include "platform/Dialogs.h"
#include "platform/MemTable.h"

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
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

struct WizardFixture : ::testing::Test {
    TPalvenor Tree;
    QString Folder;
    void SetUp() override
    {
        Folder = ScratchDir() + QStringLiteral("/wizard/");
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

} // namespace

TEST_F(WizardFixture, NetworkPageDefaultsAndParameterList)
{
    TNewConnectionWizard w(&Tree);
    EXPECT_EQ(w.EditFdcPath->text(), Folder + QStringLiteral("MyConn.fdc"));
    EXPECT_EQ(w.EditConnName, nullptr);
    w.ComboDriver->setCurrentIndex(2); // MySQL
    EXPECT_EQ(w.EditPort->text(), QStringLiteral("3306"));
    EXPECT_EQ(w.EditUser->text(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(w.EditAlias->text(), QStringLiteral("MySQL_Conn"));
    EXPECT_EQ(w.EditFdcPath->text(), Folder + QStringLiteral("MySQL_Conn.fdc"));
    w.EditUser->clear();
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
    w.MemoExtraParams->setPlainText(QStringLiteral("# e.g.: CharacterSet=UTF8\n  CharacterSet=UTF8  \nno equals\n"));
    EXPECT_EQ(Params(w), (QStringList{QStringLiteral("DriverID=FB"), QStringLiteral("Server=localhost"), QStringLiteral("Port=3050"),
                                      QStringLiteral("Database=C:\\data\\shop.fdb"), QStringLiteral("User_Name=SYSDBA"),
                                      QStringLiteral("CharacterSet=UTF8"), QStringLiteral("LoginPrompt=False")}));
    w.EditPort->setText(QStringLiteral("0"));
    w.EditDatabase->clear();
    const QStringList p = Params(w);
    EXPECT_FALSE(p.join(QLatin1Char('|')).contains(QStringLiteral("Port=")));
    EXPECT_TRUE(p.contains(QStringLiteral("Database=")));

    w.EditAlias->setText(QStringLiteral("a/b:c"));
    EXPECT_EQ(w.EditFdcPath->text(), Folder + QStringLiteral("a_b_c.fdc"));
    w.EditAlias->clear();
    EXPECT_EQ(w.EditFdcPath->text(), Folder + QStringLiteral("MyConn.fdc"));
}

TEST_F(WizardFixture, FileAndOdbcPages)
{
    TNewConnectionWizard w(&Tree);
    w.SelectPage(1, 1);
    EXPECT_FALSE(w.EditFolder->isEnabled());
    EXPECT_EQ(Params(w), (QStringList{QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:"), QStringLiteral("LoginPrompt=False")}));
    w.SelectPage(1, 4);
    EXPECT_TRUE(w.EditFolder->isEnabled());
    EXPECT_EQ(w.EditExtensions->text(), QStringLiteral("*.csv;*.txt"));
    EXPECT_EQ(Params(w), (QStringList{QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:"), QStringLiteral("LocalSQLType=3"),
                                      QStringLiteral("LocalSQLExt=*.csv;*.txt"), QStringLiteral("LoginPrompt=False")}));
    w.EditFolder->setText(QStringLiteral("/data"));
    EXPECT_TRUE(Params(w).contains(QStringLiteral("LocalSQLFolder=/data/")));

    w.SelectPage(5, 0);
    EXPECT_EQ(w.PageControl->currentIndex(), 2);
    w.ListOdbcDrivers->clear();
    w.ListOdbcDrivers->addItems({QStringLiteral("Microsoft Access Text Driver"), QStringLiteral("PostgreSQL Unicode")});
    w.ListOdbcDrivers->setCurrentRow(0);
    w.OdbcDriverClick();
    EXPECT_FALSE(w.ButtonOdbcFile->isHidden());
    EXPECT_TRUE(OdbcFileFilter(w.ListOdbcDrivers->currentItem()->text()).startsWith(QStringLiteral("Access")));
    w.EditOdbcDsn->setText(QStringLiteral("shop"));
    w.EditOdbcPassword->setText(QStringLiteral("pw"));
    EXPECT_EQ(Params(w), (QStringList{QStringLiteral("DriverID=ODBC"), QStringLiteral("ODBCAdvanced=DSN=shop"), QStringLiteral("Password=pw"),
                                      QStringLiteral("LoginPrompt=False")}));
    w.EditOdbcDsn->clear();
    EXPECT_TRUE(Params(w).contains(QStringLiteral("ODBCAdvanced=DRIVER={Microsoft Access Text Driver}")));
    w.ListOdbcDrivers->clearSelection();
    w.ListOdbcDrivers->setCurrentItem(nullptr);
    w.OdbcDriverClick();
    EXPECT_TRUE(w.ButtonOdbcFile->isHidden());
    EXPECT_EQ(w.EditOdbcDatabase->placeholderText(), QStringLiteral("Nome del database"));

    w.SelectPage(-1, 99);
    EXPECT_EQ(w.PageControl->currentIndex(), 0);
}

TEST_F(WizardFixture, ConnectWritesTheFileAndRegistersTheSlot)
{
    const QString db = CreateSqliteFixture(ScratchDir() + QStringLiteral("/wiz.db"));
    TRecordingEditor editor;
    Tree.Editor = &editor;
    TNewConnectionWizard w(&Tree);
    w.SelectPage(1, 0);
    w.EditAlias->setText(QStringLiteral("Shop"));
    w.EditFolder->setText(db);
    w.MemoExtraParams->setPlainText(QStringLiteral("Password=s3cret"));
    QTest::mouseClick(w.ButtonTest, Qt::LeftButton);
    EXPECT_FALSE(w.StatusIsError()) << w.LabelStatus->text().toStdString();
    EXPECT_EQ(w.LabelStatus->text(), QStringLiteral("\u2713 Connection successful!"));
    EXPECT_TRUE(Tree.Slots.empty());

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
    second.SelectPage(1, 1);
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
    w.EditFdcPath->setText(Folder + QStringLiteral("no/such/folder/Mem.fdc"));
    QStringList shown;
    SetDialogHook([&](const TDialogRequest &r) { shown << r.Text; return TDialogAnswer(); });
    w.ConnectClick();
    SetDialogHook({});
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.StatusIsError());
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(Tree.Slots.empty());
    EXPECT_TRUE(w.ResultPath.isEmpty());

    w.CheckSaveFdc->setChecked(false);
    w.ConnectClick();
    EXPECT_EQ(w.result(), QDialog::Accepted) << "nothing to store is no failure";
    EXPECT_TRUE(w.ResultPath.isEmpty());
    EXPECT_EQ(Tree.Slots.size(), 1u);
}

TEST_F(WizardFixture, RowModeUpdatesTheRowOfTheSameName)
{
    TMemTable table({{QStringLiteral("NAME")}, {QStringLiteral("PARAMS"), TMemFieldType::Memo}});
    table.Append({QStringLiteral(" mem "), QStringLiteral("old")});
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
    EXPECT_EQ(table.AsString(0, QStringLiteral("PARAMS")), QStringLiteral("[FireDAC]\r\nDriverID=SQLite\r\nDatabase=:memory:\r\n"));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(w.ResultName, QStringLiteral("MEM"));
}

TEST_F(WizardFixture, AdvancedDialogTakesBackOnlyExtraParameters)
{
    TNewConnectionWizard w(&Tree);
    w.EditPassword->setText(QStringLiteral("abc"));
    w.MemoExtraParams->setPlainText(QStringLiteral("Pooled=True"));
    QString shownText;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto *memo = d->findChild<QPlainTextEdit *>(QStringLiteral("memoParams"));
        shownText = memo->toPlainText();
        memo->setPlainText(memo->toPlainText() + QStringLiteral("\nSERVER=x\nServer =kept\nCharacterSet=UTF8"));
        d->accept();
    });
    w.AdvancedClick();
    EXPECT_TRUE(shownText.contains(QStringLiteral("Password=***")));
    EXPECT_FALSE(shownText.contains(QStringLiteral("abc")));
    EXPECT_EQ(w.MemoExtraParams->toPlainText(), QStringLiteral("Pooled=True\nServer =kept\nCharacterSet=UTF8"));
    EXPECT_EQ(w.LabelStatus->text(), QStringLiteral("Advanced params updated."));
}

TEST_F(WizardFixture, OpeningFromTheHomePageShowsThePreselectedEntry)
{
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TNewConnectionWizard *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->PageControl->currentIndex(), 0);
        EXPECT_EQ(w->ComboDriver->currentIndex(), 4);
        EXPECT_EQ(w->EditAlias->text(), QStringLiteral("PG_Conn"));
        w->reject();
    });
    Tree.ShowNewConnectionWizardOnPage(0, 4);
}
