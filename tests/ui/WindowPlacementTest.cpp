// Every window and dialog of the program opens inside the screen that holds the main
// window: on a 1,600 x 900 screen with the main window maximized, in English, Italian and
// German, whole windows with their frames, also after their layout has grown them.
#include "TestSupport.h"
#include "UiCheck.h"

#include "app/MainWindow.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/UiFont.h"
#include "platform/WindowPlacement.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/run/QueryResultsWindow.h"
#include "platform/Connection.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

using namespace qv;

namespace {

const QRect WideScreen(0, 0, 1600, 900);

// The offscreen platform's description of one screen of that size, framed windows.
QString ScreenConfig()
{
    const QString path = qvtest::ScratchDir() + QStringLiteral("/wide-screen.json");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "wide", "x": %1, "y": %2, "width": %3,)"
                               R"( "height": %4, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(WideScreen.x())
                    .arg(WideScreen.y())
                    .arg(WideScreen.width())
                    .arg(WideScreen.height())
                    .toUtf8());
    return path;
}

// A result the grid cannot edit, so that the status line is at its longest.
TDBConnection *Shop()
{
    // Closed with the application, before the SQL drivers go.
    static TDBConnection *conn = nullptr;
    if (!conn) {
        conn = new TDBConnection;
        qAddPostRoutine([] {
            delete conn;
            conn = nullptr;
        });
        conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=:memory:")};
        conn->Open();
        QSqlQuery q(conn->Database());
        q.exec(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
        q.exec(QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER, total NUMERIC)"));
        q.exec(QStringLiteral("INSERT INTO customers VALUES (1, 'Rossi'), (2, 'Bianchi')"));
        q.exec(QStringLiteral("INSERT INTO orders VALUES (1, 1, 10.5), (2, 2, 7)"));
    }
    return conn;
}

QString Where(const QWidget *w)
{
    const QRect f = w->frameGeometry();
    return QStringLiteral("%1 at %2,%3 size %4 x %5").arg(QLatin1String(w->metaObject()->className())).arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
}

// The window laid out, its frame inside the screen, its picture kept.
void ExpectInside(QWidget *w, const QString &name, const QString &language, QStringList &problems)
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QRect area = w->screen()->availableGeometry();
    if (!area.contains(w->frameGeometry()))
        problems << QStringLiteral("[%1 %2] %3 is not inside %4 x %5").arg(language, name, Where(w)).arg(area.width()).arg(area.height());
    uitest::SaveShot(w, QStringLiteral("Placed") + name, language);
    // On a real display the whole screen too, to see where the window stands.
    const QString dir = qEnvironmentVariable("QV_UI_SHOTS");
    if (!dir.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb"))
        w->screen()->grabWindow(0).save(QStringLiteral("%1/Screen%2_%3.png").arg(dir, name, language));
}

// Checks the modal dialog an entry opens by itself, then closes it.
class TModalPlacementWatch {
public:
    TModalPlacementWatch(const QString &name, const QString &language, QStringList &problems)
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this, name, language, &problems] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || FSeen.count(modal))
                return;
            FSeen.insert(modal);
            ExpectInside(modal, name, language, problems);
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                modal->close();
        });
        FTimer.start(20);
    }

private:
    QTimer FTimer;
    std::set<QWidget *> FSeen;
};

} // namespace

TEST(WindowPlacement, EveryWindowOpensInsideTheScreenOfTheMainWindow)
{
    if (QGuiApplication::primaryScreen()->geometry() != WideScreen) {
        // This process's screen has another size: the test runs again on a screen as wide
        // as the user's.
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + ScreenConfig(),
                                                               QStringLiteral("--gtest_filter=WindowPlacement.*")});
        ASSERT_TRUE(child.waitForFinished(600000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    // As the program starts.
    InstallWindowPlacement();
    ApplyUiFont(*qApp);
    SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Cancel, {}}; });
    TQBCanvas::Confirm() = [](const QString &, const QString &) { return false; };
    QStringList problems;
    for (const char *code : {"en", "it", "de"}) {
        const QString language = QLatin1String(code);
        TLanguageManager::Instance()->SetLanguage(language);
        TForm3 main;
        main.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        ExpectInside(&main, QStringLiteral("MainWindow"), language, problems);

        // The builder's results window, over the main window, as Run opens it.
        {
            TQueryResultsWindow rows(Shop(),
                                     QStringLiteral("SELECT c.name, o.total FROM customers c JOIN orders o ON o.customer_id = c.id"),
                                     {}, main.QueryBuilder);
            rows.show();
            rows.Start();
            rows.Wait();
            ExpectInside(&rows, QStringLiteral("BuilderResults"), language, problems);
        }
        for (const uitest::TUiWindow &entry : uitest::Windows()) {
            const QString name = QLatin1String(entry.Name);
            if (name == QLatin1String("MainWindow"))
                continue;
            std::unique_ptr<QWidget> w;
            {
                TModalPlacementWatch watch(name, language, problems);
                w = entry.Open();
                if (w) {
                    w->show();
                    ExpectInside(w.get(), name, language, problems);
                }
            }
        }
    }
    SetDialogHook(nullptr);
    TQBCanvas::Confirm() = nullptr;
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " windows outside the screen:\n" << problems.join(QLatin1Char('\n')).toStdString();
}
