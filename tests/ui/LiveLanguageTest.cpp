// Switching the interface language from the Settings menu while windows are open: every
// window built before the switch shows the new language's texts, none of the old one's.
#include "TestSupport.h"
#include "UiCheck.h"

#include "app/MainWindow.h"
#include "commands/ActionTable.h"
#include "commands/CommandMenu.h"
#include "editor/exec/SQLExecEditorLink.h"
#include "editor/results/ResultGrid.h"
#include "editor/results/ResultSession.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/UiFont.h"
#include "querybuilder/run/QueryResultsWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QString CreateShop()
{
    const QString path = qvtest::ScratchDir() + QStringLiteral("/live-language.db");
    QFile::remove(path);
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
    EXPECT_TRUE(conn.Open());
    QSqlQuery q(conn.Database());
    q.exec(QStringLiteral("CREATE TABLE CUSTOMERS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50))"));
    q.exec(QStringLiteral("INSERT INTO CUSTOMERS VALUES (1, 'Ada'), (2, 'Bob')"));
    conn.Close();
    return path;
}

bool WaitFor(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; !done() && waited < ms; waited += 20)
        QTest::qWait(20);
    return done();
}

// Texts that are the same in every language: the canvas toolbar's captions, the schema
// designer's tab, a chart's default title, and the SQL the builder writes with its comments.
QStringList WithoutFixedTexts(QStringList problems)
{
    static const QStringList captions = {"Run", "Schema", "Clear", "Save", "Load", "Print", "Undo", "Redo", "SQL", "Fit", "ERD", "DDL",
                                         "AI", "Perf", "Snip", "Export", "Tabs", "Subq", "Expl", "ExpG", "CmpPlan", "Save.fdp", "Load.fdp",
                                         "Title", " Schema Designer", " Schema Designer *"};
    problems.removeIf([](const QString &p) {
        if (p.startsWith(QStringLiteral("wrong language: painted \"--")))
            return true;
        for (const QString &c : captions)
            if (p.startsWith(QStringLiteral("wrong language: painted \"%1\" ").arg(c)) ||
                p.startsWith(QStringLiteral("wrong language: \"%1\" ").arg(c)))
                return true;
        return false;
    });
    return problems;
}

QAction *LanguageAction(TVelmoraMenu *menu, const char *code)
{
    for (const TLanguageEntry &e : LanguageEntries())
        if (qstrcmp(e.Code, code) == 0)
            return menu->Action(e.Action);
    return nullptr;
}

struct LiveLanguage : ::testing::Test {
    void SetUp() override
    {
        ApplyUiFont(*qApp);
        SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Cancel, {}}; });
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("it"));
    }
    void TearDown() override
    {
        SetDialogHook(nullptr);
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    }
};

} // namespace

TEST_F(LiveLanguage, TheMainWindowTakesTheNewTextsEverywhere)
{
    TForm3 w;
    w.resize(1400, 900);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Label9Click();
    // A connection with a result in the grid, its edit bar and search open.
    auto *conn = new TDBConnection;
    conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + CreateShop()};
    ASSERT_TRUE(conn->Open());
    TPalvenor *x = w.Palvenor1;
    x->AddConnection(conn, x->Editor, QStringLiteral("Shop"), x->QueryBuilder);
    TSQLEditor *e = w.SQLEditor1;
    e->SetText(QStringLiteral("SELECT ID, NAME FROM CUSTOMERS ORDER BY ID"));
    e->RunSQL();
    TResultSession *session = w.ExecLink->Session();
    ASSERT_TRUE(WaitFor([&] { return !session->Busy() && session->HasResult(); }));
    w.ExecLink->Panel()->EditToggleButton()->click();
    e->LogMessage(QStringLiteral("SELECT 1"), false);
    // A table's rows in a window of their own, beside the main window.
    TQueryResultsWindow rows(conn, QStringLiteral("SELECT * FROM CUSTOMERS"), {}, &w);
    rows.show();
    rows.Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rows));

    for (const char *code : {"en", "de", "it"}) {
        SCOPED_TRACE(code);
        QAction *a = LanguageAction(w.CommandLayer, code);
        ASSERT_NE(a, nullptr);
        a->trigger();
        const QString language = QLatin1String(code);
        // Each page of the work area as the user brings it up: the analysis of the
        // editor's result first, the designer last, as it takes the editor's tab.
        QTabWidget *pages = w.PageControl();
        ASSERT_EQ(pages->count(), 3);
        for (int page : {0, 2, 1}) {
            pages->setCurrentIndex(page);
            ASSERT_EQ(pages->currentIndex(), page);
            if (page == 0) // the grid with its edit bar and the messages below
                ASSERT_TRUE(w.ExecLink->Panel()->EditToggleButton()->isVisibleTo(&w));
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            uitest::SaveShot(&w, QStringLiteral("LiveMainWindow%1").arg(page), language);
            const QStringList problems = WithoutFixedTexts(uitest::CheckWindow(&w, language));
            EXPECT_TRUE(problems.isEmpty()) << "page " << page << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
        }
        pages->setCurrentIndex(0);
        uitest::SaveShot(&rows, QStringLiteral("LiveResultsWindow"), language);
        const QStringList problems = uitest::CheckWindow(&rows, language);
        EXPECT_TRUE(problems.isEmpty()) << "results window:\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}
