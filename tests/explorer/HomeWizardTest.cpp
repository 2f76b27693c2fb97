// The real main window: the SQLite card of the home page opens the
// new-connection wizard on its driver, Connect & Add puts the connection into
// the explorer, every folder opens, and a table double-click reaches the
// builder canvas with its keys. Set QV_UI_SHOTS to a folder to keep pictures.
#include "ExplorerFixtures.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "app/home/NewProjectList.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/DialogHelpers.h"
#include "explorer/connections/NewConnectionWizard.h"
#include "i18n/LanguageManager.h"
#include "platform/Style.h"
#include "querybuilder/QueryBuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

void Shot(QWidget *w, const char *name)
{
    const QString folder = qEnvironmentVariable("QV_UI_SHOTS");
    if (!folder.isEmpty())
        w->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

TEST(HomeWizard, SqliteCardConnectsAndBrowses)
{
    const QString db = CreateSqliteFixture(ScratchDir() + QStringLiteral("/home_card.db"));
    if (qEnvironmentVariableIsSet("QV_UI_SHOTS")) // pictures as the program shows them
        ApplyDarkStyle(*qApp);
    TForm3 w;
    // The wizard writes its .fdc file into the explorer's folder: a scratch one here.
    const QString folder = ScratchDir() + QStringLiteral("/home_conns/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    w.resize(1400, 900);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Palvenor1->SetConnectionsFolder(folder); // after the first showing, which sets the program's folder
    Shot(&w, "home");

    int card = -1;
    for (int i = 0; i < w.ListBox1->count(); ++i)
        if (w.ListBox1->Record(i)->Text0 == QLatin1String("SQLLite database SQL"))
            card = i;
    ASSERT_GE(card, 0);

    bool seen = false;
    QString status;
    auto *poll = new QTimer(&w);
    QObject::connect(poll, &QTimer::timeout, [&] {
        auto *wiz = qobject_cast<TNewConnectionWizard *>(QApplication::activeModalWidget());
        if (!wiz || seen)
            return;
        seen = true;
        poll->stop();
        EXPECT_EQ(wiz->PageControl->currentIndex(), 0);
        EXPECT_EQ(wiz->ComboDriver->currentText(), QStringLiteral("SQLite"));
        EXPECT_EQ(wiz->EditAlias->text(), QStringLiteral("SQLite_Conn"));
        wiz->EditDatabase->setText(db);
        Shot(wiz, "wizard");
        for (int page : {1, 2, 3}) {
            wiz->PageControl->setCurrentIndex(page);
            Shot(wiz, ("wizard_page" + std::to_string(page)).c_str());
        }
        wiz->PageControl->setCurrentIndex(0);
        QTest::mouseClick(wiz->ButtonConnect, Qt::LeftButton);
        status = wiz->LabelStatus->text();
        if (wiz->isVisible()) // a failure keeps the wizard open: close it so the test ends
            wiz->reject();
    });
    poll->start(20);
    QListWidget &list = *w.ListBox1;
    list.scrollToItem(list.item(card));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(card)).center());
    ASSERT_TRUE(seen) << "the card opened no wizard";

    TPalvenor &tree = *w.Palvenor1;
    ASSERT_EQ(tree.Slots.size(), 1u) << status.toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("SQLite_Conn.fdc")));
    EXPECT_EQ(tree.Slots[0].Dialect, sdSQLite);
    // The editor's status line names the new connection at once, not after the next caret move.
    EXPECT_TRUE(w.SQLEditor1->lblStatus->text().contains(QStringLiteral("SQLite @ localhost")))
        << w.SQLEditor1->lblStatus->text().toStdString();
    QTreeWidgetItem *conn = Expand(tree, ConnectionNode(tree, QStringLiteral("SQLite_Conn")));
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(ChildTexts(conn), (QStringList{Tr(QStringLiteral("tree.conninfo")), Tr(QStringLiteral("tree.tables")), Tr(QStringLiteral("tree.views"))}));
    QTreeWidgetItem *tables = Expand(tree, Child(conn, Tr(QStringLiteral("tree.tables"))));
    EXPECT_EQ(tables->text(0), Tr(QStringLiteral("tree.tables")) + QStringLiteral(" (3)"));
    QTreeWidgetItem *orders = Expand(tree, Child(tables, QStringLiteral("ORDERS")));
    for (const QString &f : {Tr(QStringLiteral("tree.w_fields")), Tr(QStringLiteral("tree.indexes")), Tr(QStringLiteral("tree.triggers"))})
        Expand(tree, Child(orders, f));
    Expand(tree, Child(conn, Tr(QStringLiteral("tree.views"))));
    Expand(tree, Child(conn, Tr(QStringLiteral("tree.conninfo"))));
    tree.setCurrentItem(orders);
    Shot(&w, "tree");
    Shot(&tree, "tree_only");

    // A double-click on the table puts it on the canvas with its key.
    const size_t before = w.QueryBuilder->Nodes().size();
    tree.DoubleClickNode(orders);
    ASSERT_EQ(w.QueryBuilder->Nodes().size(), before + 1);
    const auto &node = *w.QueryBuilder->Nodes().back();
    EXPECT_EQ(node.Name, QStringLiteral("ORDERS"));
    bool pk = false, fk = false;
    for (const auto &f : node.Fields) {
        pk |= f.PrimaryKey && f.Name == QLatin1String("ID");
        fk |= f.ForeignKey && f.Name == QLatin1String("CUSTOMER_ID");
    }
    EXPECT_TRUE(pk);
    EXPECT_TRUE(fk);
    Shot(&w, "builder");

    // A code-built dialog with the embedded editor on the new connection.
    QDialog dlg(&w);
    dlg.resize(640, 460);
    MakeDlgHeader(&dlg, QStringLiteral("Create View"), QStringLiteral("Write the view's query."));
    TSQLEditor *editor = MakeSQLEditor(&dlg, 72, 616, 320, &tree);
    editor->SetText(QStringLiteral("SELECT ID, TOTAL\nFROM ORDERS\nWHERE TOTAL > 100"));
    MakeDlgButtons(&dlg, 460);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(editor->ExecConnection.data(), tree.ActiveConnection());
    EXPECT_TRUE(editor->CompletionEngine->Tables.contains(QStringLiteral("ORDERS")));
    Shot(&dlg, "dialog_editor");
}
