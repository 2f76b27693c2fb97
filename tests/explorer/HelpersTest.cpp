// Dialog helpers and the find-usage / ER-diagram helper components.
#include "TestSupport.h"

#include "ExplorerFixtures.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/DialogHelpers.h"
#include "explorer/tools/ToolDialogHelpers.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

// Checks the small pieces from which the explorer's dialogs are built: header, buttons, combo,
// labels and the embedded SQL editor, then two helpers that act for a dialog, and the argument
// list for an SSH tunnel. Most tests build a plain QDialog, call the helper on it and read back
// geometry, dialog result or written file. Only the editor test needs a live tree and database.
// Helpers locate controls by object name, so those names are part of what must stay stable.
TEST(DialogHelpers, HeaderButtonsAndCombo)
{
    QDialog form;
    form.resize(500, 368);
    MakeDlgHeader(&form, QStringLiteral("Title"), QStringLiteral("Sub"));
    MakeDlgButtons(&form, 368);
    auto *ok = form.findChild<QPushButton *>(QStringLiteral("btnOK"));
    auto *cancel = form.findChild<QPushButton *>(QStringLiteral("btnCancel"));
    ASSERT_TRUE(ok && cancel);
    // The buttons are placed from the right and bottom edges with gaps of 8: Cancel starts at 500
    // - 8 - 80 = 412, OK at 412 - 8 - 80 = 324, and both at 368 - 8 - 30 = 330.
    EXPECT_EQ(ok->geometry(), QRect(324, 330, 80, 30));
    EXPECT_EQ(cancel->geometry(), QRect(412, 330, 80, 30));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(form.findChild<QWidget *>(QStringLiteral("bvlDlgHeader"))->geometry(), QRect(0, 62, 500, 2));
    QComboBox *c = MakeDlgCombo(&form, 1, 2, 100, {QStringLiteral("RESTRICT"), QStringLiteral("CASCADE"), QStringLiteral("SET NULL")});
    EXPECT_EQ(c->currentText(), QStringLiteral("RESTRICT"));
    // An empty list leaves nothing selected, so callers must expect index -1.
    EXPECT_EQ(MakeDlgCombo(&form, 1, 2, 100, {})->currentIndex(), -1);
    // The width of 10 is only a minimum: the label grows to fit its caption.
    QLabel *l = MakeDlgLabel(&form, 5, 6, 10, QStringLiteral("A long caption that does not fit"), true);
    EXPECT_GT(l->width(), 10);
    EXPECT_TRUE(l->font().bold());
    TToolWizardRows rows{&form, 40};
    EXPECT_EQ(rows.MakeRestoreEdit(QStringLiteral("edtFile"), 300)->geometry(), QRect(110, 40, 300, 24));
    // Clicking OK alone must close the dialog as accepted, with no handler connected by the
    // caller.
    ok->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The embedded editor: dark, line numbers and completion on, and the explorer's
// active connection with its tables only when that connection is open.
TEST(DialogHelpers, SQLEditorTakesTheActiveConnection)
{
    QDialog form;
    form.resize(640, 480);
    // A null tree is allowed and gives an editor without connection or completion tables.
    TSQLEditor *bare = MakeSQLEditor(&form, 70, 600, 300, nullptr);
    EXPECT_EQ(bare->parentWidget(), &form);
    EXPECT_EQ(bare->geometry(), QRect(12, 70, 600, 300));
    EXPECT_TRUE(bare->ShowLineNumbers);
    EXPECT_TRUE(bare->CompletionEnabled);
    EXPECT_EQ(bare->Theme, TSQLEditorTheme::Dark());
    EXPECT_TRUE(bare->ExecConnection.isNull());
    EXPECT_TRUE(bare->CompletionEngine->Tables.isEmpty());

    TPalvenor tree;
    // A tree without any connection behaves like no tree at all.
    EXPECT_TRUE(MakeSQLEditor(&form, 70, 600, 300, &tree)->ExecConnection.isNull()) << "no active slot";

    const QString db = qvtest::CreateSqliteFixture(qvtest::ScratchDir() + QStringLiteral("/dlg_editor.db"));
    tree.AddConnection(qvtest::OpenSqlite(db), nullptr, QStringLiteral("Local"), nullptr);
    ASSERT_NE(tree.ActiveConnection(), nullptr);
    TSQLEditor *live = MakeSQLEditor(&form, 70, 600, 300, &tree);
    // The connection is set on the editor and on its current tab, and the two must agree.
    EXPECT_EQ(live->ExecConnection.data(), tree.ActiveConnection());
    EXPECT_EQ(live->ActiveTab()->Connection.data(), tree.ActiveConnection());
    EXPECT_EQ(live->Dialect, sdSQLite);
    // The schema comes from a worker thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !live->CompletionEngine->Tables.isEmpty(); }, 30000));
    const QStringList tables = live->CompletionEngine->Tables;
    // Completion offers views as well as tables, hence V_BIG_ORDERS.
    for (const char *t : {"CUSTOMERS", "ORDERS", "order_items", "V_BIG_ORDERS"})
        EXPECT_TRUE(tables.contains(QLatin1String(t))) << t;
    EXPECT_EQ(live->CompletionEngine->Columns.count(QStringLiteral("CUSTOMERS")), 1u);
    EXPECT_EQ(live->Theme, TSQLEditorTheme::Dark());

    // Closes the connection but keeps its slot, so ActiveConnection still returns the same object.
    tree.ActiveConnection()->Close();
    TSQLEditor *closed = MakeSQLEditor(&form, 70, 600, 300, &tree);
    EXPECT_EQ(closed->ExecConnection.data(), tree.ActiveConnection()) << "a closed connection is still the editor's";
    EXPECT_TRUE(closed->CompletionEngine->Tables.isEmpty());
    // With the connection closed the editor stays on the standard dialect, although the slot
    // belongs to SQLite.
    EXPECT_EQ(closed->Dialect, sdStandard);
}

TEST(ExplorerHelpers, FindUsageAcceptsOnlyASelectedLine)
{
    QDialog form;
    auto *list = new QListWidget(&form);
    // The button has no link to the list, so the helper has to find the list under this name in
    // the form.
    list->setObjectName(QStringLiteral("fuList"));
    auto *button = new QPushButton(&form);
    TFindUsageHelper helper(&form);
    helper.ListDblClick(list);
    helper.OpenDefinitionClick(button);
    // A new QDialog already has the result Rejected, so this shows that neither call accepted the
    // form while no line was selected.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    helper.ListDblClick(nullptr);
    list->addItem(QStringLiteral("V_ORDERS (view)"));
    // Adding an item does not make it current; the helper needs a current row to accept.
    list->setCurrentRow(0);
    helper.OpenDefinitionClick(button);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(ExplorerHelpers, ErdSaveWritesBomAndCrLf)
{
    QDialog form;
    auto *memo = new QPlainTextEdit(&form);
    memo->setObjectName(QStringLiteral("erdMemo"));
    auto *save = new QPushButton(&form);
    TERDSaveHelper helper(&form);
    int asked = 0;
    const QString target = qvtest::ScratchDir() + QStringLiteral("/erd");
    // Counts the save requests and returns a path without an extension, so the test can see both
    // whether the user was asked and what is added to the name.
    SetDialogHook([&](const TDialogRequest &r) {
        TDialogAnswer a;
        if (r.Kind == TDialogKind::SaveFile) {
            ++asked;
            a.Text = target;
        }
        return a;
    });
    helper.SaveClick(save);
    EXPECT_EQ(asked, 0) << "an empty page asks nothing";
    memo->setPlainText(QStringLiteral("<html>\n<body>\u00e8</body>\n</html>"));
    helper.SaveClick(save);
    SetDialogHook({});
    EXPECT_EQ(asked, 1);
    // The helper has appended .html to the chosen name.
    QFile f(target + QStringLiteral(".html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark EF BB BF, each line feed becomes CR LF, a
    // final CR LF is added, and U+00E8 is written as C3 A8.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF<html>\r\n<body>\xC3\xA8</body>\r\n</html>\r\n"));
}

#include "explorer/ExplorerTree.h"
#include "explorer/connections/SshTunnel.h"

TEST(SshTunnel, PasswordNeverOnTheCommandLine)
{
    TConnectionSlot slot;
    slot.SSHHost = QStringLiteral("jump.example.com");
    slot.SSHUser = QStringLiteral("ubuntu");
    slot.SSHPort = 2222;
    slot.SSHPassword = QStringLiteral("hunter2");
    slot.SSHKeyFile = QStringLiteral("/k/id.ppk");
    // The tunnel listens on local port 15432 and forwards to db.internal:5432 through the jump
    // host. The password reaches the program only as the path of a file, because other processes
    // can read a command line.
    const QStringList args = SSHTunnelArguments(slot, 15432, QStringLiteral("db.internal"), QStringLiteral("5432"), QStringLiteral("/tmp/pw"));
    // The key file does not exist, so the password file stands in for it.
    EXPECT_EQ(args, (QStringList{QStringLiteral("-ssh"), QStringLiteral("ubuntu@jump.example.com"), QStringLiteral("-P"),
                                 QStringLiteral("2222"), QStringLiteral("-pwfile"), QStringLiteral("/tmp/pw"), QStringLiteral("-L"),
                                 QStringLiteral("127.0.0.1:15432:db.internal:5432"), QStringLiteral("-N"), QStringLiteral("-batch"),
                                 QStringLiteral("-T")}));
    // Searches the joined arguments, so a password embedded in a longer argument would be found
    // too.
    EXPECT_FALSE(args.join(QLatin1Char(' ')).contains(QStringLiteral("hunter2")));
}
