// The backup and restore dialogs opened from the main window start with the database of
// the connection the user works on: the one selected in the explorer, or the one the
// editor's tab runs on when the user works in the editor.
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "commands/CommandMenu.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "explorer/tools/ToolWizards.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {

QTreeWidgetItem *ConnectionNode(TPalvenor *tree, const QString &name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = tree->topLevelItem(i);
        const TExplorerNodeData *rec = TPalvenor::NodeData(node);
        if (rec && rec->Kind == TExplorerNodeKind::nkConnection && rec->Name == name)
            return node;
    }
    return nullptr;
}

// What the tool dialog that open brings up shows in its database field; the dialog is
// then closed.
QString DatabaseShown(const std::function<void()> &open, TToolKind kind, const QString &shot)
{
    QString shown = QStringLiteral("<no dialog>");
    QTimer watch;
    bool picked = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu && !picked) {
            // The explorer's context menu: the user goes to the entry and presses Enter,
            // outside this watch so that it sees the dialog the entry opens.
            const QString key = kind == TToolKind::Backup ? QStringLiteral("tree.dbroot.backup") : QStringLiteral("tree.dbroot.restore");
            for (QAction *a : menu->actions())
                if (a->data().toString() == key) {
                    picked = true;
                    QMetaObject::invokeMethod(
                        menu,
                        [menu, a] {
                            menu->setActiveAction(a);
                            QTest::keyClick(menu, Qt::Key_Return);
                        },
                        Qt::QueuedConnection);
                    return;
                }
        }
        if (auto *w = qobject_cast<TToolWizard *>(QApplication::activeModalWidget())) {
            shown = w->EditDatabase->text();
            if (const QString dir = qEnvironmentVariable("QV_UI_SHOTS"); !dir.isEmpty())
                w->grab().save(dir + QLatin1Char('/') + shot + QStringLiteral(".png"));
            w->reject();
        }
    });
    watch.start(20);
    open();
    for (int i = 0; i < 50 && shown == QStringLiteral("<no dialog>"); ++i)
        QTest::qWait(20);
    return shown;
}

} // namespace

TEST(BackupStart, TheDialogsStartWithTheDatabaseOfTheConnectionTheUserWorksOn)
{
    const auto pg = qvtest::PostgresSettings();
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TForm3 w;
    w.resize(1200, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Label9Click();
    TPalvenor *tree = w.Palvenor1;
    // Two databases of one server; the one connected last is the explorer's active one.
    const std::pair<const char *, QString> databases[] = {{"Shop", pg->Database}, {"Admin", QStringLiteral("postgres")}};
    for (const auto &[name, database] : databases) {
        auto *conn = new TDBConnection;
        qvtest::TServerSettings s = *pg;
        s.Database = database;
        QString error;
        ASSERT_TRUE(qvtest::OpenServerConnection(*conn, QStringLiteral("PG"), s, &error)) << error.toStdString();
        tree->AddConnection(conn, tree->Editor, QLatin1String(name), tree->QueryBuilder);
    }
    const std::string shop = pg->Database.toStdString(), admin = "postgres";
    QAction *backup = w.CommandLayer->Action(116);
    QAction *restore = w.CommandLayer->Action(117);
    const auto click = [tree](const char *name, Qt::MouseButton button) {
        QTreeWidgetItem *node = ConnectionNode(tree, QLatin1String(name));
        ASSERT_NE(node, nullptr);
        QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(node).center());
    };
    struct TCase {
        const char *What;
        std::function<void()> Work; // where the user works before asking for the dialog
        std::function<void()> Open;
        TToolKind Kind;
        std::string Database;
    };
    const TCase cases[] = {
        {"the first connection selected, Tools > Backup", [&] { click("Shop", Qt::LeftButton); },
         [&] { backup->trigger(); }, TToolKind::Backup, shop},
        {"the same, Tools > Restore", [] {}, [&] { restore->trigger(); }, TToolKind::Restore, shop},
        {"typing in the editor, whose tab runs on the last one",
         [&] { QTest::mouseClick(w.SQLEditor1->reEditor->viewport(), Qt::LeftButton, {}, QPoint(40, 10)); },
         [&] { backup->trigger(); }, TToolKind::Backup, admin},
        {"the explorer's menu on the first connection", [] {},
         [&] {
             click("Shop", Qt::RightButton);
             QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), tree->viewport()->mapToGlobal(QPoint(20, 20)));
             QApplication::sendEvent(tree->viewport(), &menu);
         },
         TToolKind::Backup, shop},
        {"the explorer's menu on the last connection", [] {},
         [&] {
             click("Admin", Qt::RightButton);
             QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), tree->viewport()->mapToGlobal(QPoint(20, 20)));
             QApplication::sendEvent(tree->viewport(), &menu);
         },
         TToolKind::Restore, admin},
    };
    for (const char *language : {"en", "it", "de"}) {
        TLanguageManager::Instance()->SetLanguage(QLatin1String(language));
        int n = 0;
        for (const TCase &c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.What);
            // The main window is active again once a dialog has closed, as on a desktop.
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            c.Work();
            const QString shot = QStringLiteral("BackupStart%1_%2").arg(++n).arg(QLatin1String(language));
            EXPECT_EQ(DatabaseShown(c.Open, c.Kind, shot).toStdString(), c.Database);
        }
    }
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
}
