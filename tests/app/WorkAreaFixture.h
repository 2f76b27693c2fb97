// The real main window for tests that drive it by keys and clicks: a fresh window
// with the dialogs answered from a queue, and its work area with SQLite
// connections of the test's own.
#pragma once

#include "TestSupport.h"

#include "app/MainWindow.h"
#include "commands/CommandMenu.h"
#include "designer/SchemaDesigner.h"
#include "editor/exec/SQLExecEditorLink.h"
#include "editor/results/ResultSession.h"
#include "editor/sql/RecoveryFiles.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "project/ProjectFile.h"
#include "project/ProjectWorkspace.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace qv;

namespace {

// A SQLite file with one table T holding the file's own name.
inline QString CreateDb(const QString &name)
{
    const QString path = qvtest::ScratchDir() + QLatin1Char('/') + name + QStringLiteral(".db");
    QFile::remove(path);
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
    EXPECT_TRUE(conn.Open());
    QSqlQuery q(conn.Database());
    EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (NAME TEXT)")));
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO T VALUES ('%1')").arg(name)));
    conn.Close();
    return path;
}

inline bool WaitFor(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; !done() && waited < ms; waited += 20)
        QTest::qWait(20);
    return done();
}

// The real main window on an empty connections folder of its own, in English,
// the dialogs answered from a queue (No when it is empty).
struct MainWindowFixture : ::testing::Test {
    std::vector<TDialogRequest> Requests;
    std::deque<TDialogAnswer> Answers;
    std::unique_ptr<TForm3> W;
    TSQLEditor *E = nullptr;
    TOstrivel *B = nullptr;
    TPalvenor *X = nullptr;
    TVelmoraMenu *M = nullptr;

    explicit MainWindowFixture(const char *folder) : FFolder(QString::fromLatin1(folder)) {}

    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        SetDialogHook([this](const TDialogRequest &r) {
            Requests.push_back(r);
            if (Answers.empty())
                return TDialogAnswer{QMessageBox::No, {}};
            TDialogAnswer a = Answers.front();
            Answers.pop_front();
            return a;
        });
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
    }
    void TearDown() override
    {
        W.reset();
        SetDialogHook(nullptr);
    }
    // A new main window on an empty connections folder.
    void OpenWindow()
    {
        W = std::make_unique<TForm3>();
        // The window reads the shared settings file, which tests running beside
        // this one may have just switched to another language.
        W->CommandLayer->SetLanguage(QStringLiteral("en"));
        W->resize(1400, 900);
        W->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
        E = W->SQLEditor1;
        B = W->QueryBuilder;
        X = W->Palvenor1;
        M = W->CommandLayer;
        ASSERT_TRUE(E && B && X && M);
        const QString folder = qvtest::ScratchDir() + QLatin1Char('/') + FFolder + QLatin1Char('/');
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        X->SetConnectionsFolder(folder);
    }
    // From the home page to the work area, with the window active for keys.
    void ShowWorkArea()
    {
        W->Label9Click();
        W->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(W.get()));
    }
    void Answer(QMessageBox::StandardButton b, const QString &text = {}) { Answers.push_back({b, text}); }

private:
    QString FFolder;
};

// The main window on its work area, with SQLite connections of the test's own.
struct WorkAreaWindow : MainWindowFixture {
    WorkAreaWindow() : MainWindowFixture("tabs-fdc") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(ShowWorkArea());
    }
    // Opens a SQLite file as a new slot of the explorer, the way the wizard does.
    TConnectionSlot &Connect(const QString &name)
    {
        auto *conn = new TDBConnection;
        conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + CreateDb(name)};
        EXPECT_TRUE(conn->Open());
        return X->Slots[size_t(X->AddConnection(conn, X->Editor, name, X->QueryBuilder))];
    }
    TConnectionSlot *SlotNamed(const QString &name)
    {
        for (TConnectionSlot &s : X->Slots)
            if (s.Name == name)
                return &s;
        return nullptr;
    }
    // Runs the active tab's text with F5 from the editor and gives the first value of the result.
    QString RunWithF5(const QString &sql)
    {
        E->reEditor->setFocus();
        E->SetText(sql);
        QTest::keyClick(E->reEditor, Qt::Key_F5);
        TResultSession *session = W->ExecLink->Session();
        if (!WaitFor([&] { return !session->Busy() && session->HasResult(); }))
            return QStringLiteral("<no result: %1>").arg(session->StatusText);
        return session->Model()->data(session->Model()->index(0, 0)).toString();
    }
    // The result bar's Cancel.
    QToolButton *GridCancel()
    {
        for (QToolButton *b : W->ExecLink->Panel()->findChildren<QToolButton *>())
            if (b->text() == QStringLiteral("\u25A0"))
                return b;
        return nullptr;
    }
    bool TabBusy() { return W->ExecLink->TabBusy(E->GetActiveTabId()); }
    // The x of the strip's "+": right of the last visible tab.
    int PlusX() const
    {
        int x = 2;
        for (const TEditorTab &t : E->Tabs)
            if (E->IsTabVisible(t))
                x += E->TabWidth(t) + 1;
        return x + 8;
    }
    const TQBTab *BuilderTab(int id) const
    {
        for (const TQBTab &t : B->QueryTabs)
            if (t.Id == id)
                return &t;
        return nullptr;
    }
};

} // namespace
