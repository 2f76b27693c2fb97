// The editor's Run and Script commands through the execution link, the result
// panel's pager and edit toggle, and the analytics panel, driven offscreen.
#include "TestSupport.h"

#include "editor/AnalyticsFrame.h"
#include "editor/SQLEditor.h"
#include "editor/SQLExecEditorLink.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class ExecWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        Conn.Params = {QStringLiteral("DriverID=SQLite"),
                       QStringLiteral("Database=") + qvtest::ScratchDir() + QStringLiteral("/w_%1.db").arg(QUuid::createUuid().toString(QUuid::Id128))};
        ASSERT_TRUE(Conn.Open());
        QSqlQuery q(Conn.Database());
        q.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, label TEXT, amount REAL)");
        Conn.Database().transaction();
        for (int i = 1; i <= 1500; ++i)
            q.exec(QStringLiteral("INSERT INTO t VALUES (%1, 'l%1', %2)").arg(i).arg(i * 1.5));
        Conn.Database().commit();
        Editor = new TSQLEditor(nullptr, true);
        Editor->resize(900, 700);
        Link = InstallSQLExecution(Editor);
        Editor->ExecConnection = &Conn;
        Editor->Dialect = sdSQLite;
        SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Yes, QString()}; });
    }
    void TearDown() override
    {
        SetDialogHook(nullptr);
        delete Editor;
        Conn.Close();
    }
    void RunQuery(const QString &sql)
    {
        QSignalSpy done(Link->Session(), &TResultSession::Finished);
        Editor->SetText(sql);
        Editor->ExecuteQuery();
        ASSERT_TRUE(done.wait(10000));
    }

    TDBConnection Conn;
    TSQLEditor *Editor = nullptr;
    TSQLExecEditorLink *Link = nullptr;
};

} // namespace

TEST_F(ExecWidget, RunFillsGridAndPagerPages)
{
    RunQuery(QStringLiteral("SELECT * FROM t ORDER BY id"));
    TResultGrid *p = Link->Panel();
    ASSERT_TRUE(p->Grid()->model());
    EXPECT_EQ(p->Grid()->model()->rowCount(), 1000);
    EXPECT_TRUE(p->InfoLabel()->text().startsWith(QStringLiteral("Primi 1000 di 1500 righe")));
    EXPECT_TRUE(p->NextButton()->isEnabled());
    EXPECT_FALSE(p->PrevButton()->isEnabled());
    EXPECT_TRUE(p->ExportButton(efCSV)->isEnabled());
    QSignalSpy done(Link->Session(), &TResultSession::Finished);
    p->NextButton()->click();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(p->Grid()->model()->rowCount(), 500);
    EXPECT_EQ(p->PagerLabel()->text(), QStringLiteral("Blocco 2  (righe 1001\u20131500)"));
    EXPECT_FALSE(p->NextButton()->isEnabled());
    EXPECT_TRUE(p->PrevButton()->isEnabled());
}

TEST_F(ExecWidget, EditToggleSaveAndExportEveryRow)
{
    RunQuery(QStringLiteral("SELECT id, label FROM t ORDER BY id"));
    TResultGrid *p = Link->Panel();
    p->EditToggleButton()->click();
    TResultModel *m = Link->Session()->Model();
    ASSERT_TRUE(m->EditMode());
    EXPECT_FALSE(p->EditBar()->isHidden());
    m->setData(m->index(0, 1), QStringLiteral("edited"));
    p->SaveEditsClick();
    QSqlQuery q(Conn.Database());
    ASSERT_TRUE(q.exec("SELECT label FROM t WHERE id = 1") && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("edited"));
    EXPECT_TRUE(p->InfoLabel()->text().endsWith(QStringLiteral(".db")));

    // The export writes all 1500 rows, not only the 1000 on screen.
    const QString file = qvtest::ScratchDir() + QStringLiteral("/all.csv");
    SetDialogHook([&](const TDialogRequest &r) {
        return TDialogAnswer{QMessageBox::Yes, r.Kind == TDialogKind::SaveFile ? file : QString()};
    });
    ASSERT_TRUE(p->ExportResult(efCSV));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 1501);
}

TEST_F(ExecWidget, ScriptLogsAndAnalyticsDropsAReplacedResult)
{
    QSignalSpy done(Link->Scripts(), &TScriptExecutor::Finished);
    Editor->SetText(QStringLiteral("UPDATE t SET amount = 1 WHERE id = 1;\nSELECT * FROM nosuch;\n"));
    Editor->ExecuteScript();
    ASSERT_TRUE(done.wait(10000));
    QCoreApplication::processEvents();
    const QString log = Editor->memMessages->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("[MSG] Running script...")));
    EXPECT_TRUE(log.contains(QStringLiteral("[ERR] [2/2] ERR: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("[ERR] Script done: 1 OK, 1 error(s)")));

    RunQuery(QStringLiteral("SELECT label, id, amount FROM t WHERE id <= 5"));
    TFDAnalyticsFrame frame;
    frame.resize(900, 620);
    frame.LoadDataSet(Link->Session()->Model(), QStringLiteral("Title"));
    EXPECT_EQ(frame.XColumnCombo()->count(), 3);
    EXPECT_EQ(frame.YColumnsList()->selectedItems().size(), 2);
    EXPECT_EQ(frame.Chart()->Data().FPoints.size(), 5);
    RunQuery(QStringLiteral("SELECT id FROM t WHERE id = 1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.ChartTypeCombo()->setCurrentIndex(1); // redraw after the result went: nothing is read
    EXPECT_EQ(frame.Chart()->Data().FPoints.size(), 5);
    const QString svg = qvtest::ScratchDir() + QStringLiteral("/c.svg");
    EXPECT_TRUE(frame.Chart()->SaveToSVG(svg));
    EXPECT_TRUE(frame.Chart()->SaveToPNG(qvtest::ScratchDir() + QStringLiteral("/c.png")));
}
