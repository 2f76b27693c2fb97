// Explain, plan graph, comparison and advisor on a real SQLite database: the
// overlay's rows before and after the advised index, the refusals, failure
// rows, the graph window and its image export, the comparison dialog, the
// advisor dialog's copy, and the time-out of a request.
#include "TestSupport.h"

#include "../querybuilder/QBTestModel.h"

#include "editor/exec/SQLExecutionSession.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/explain/ExplainRunner.h"
#include "querybuilder/explain/PerfAdvisor.h"
#include "querybuilder/explain/PerfAdvisorDialog.h"
#include "querybuilder/explain/PlanCompareDialog.h"
#include "querybuilder/explain/PlanGraphWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUuid>
#include <gtest/gtest.h>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// The other two test files define the same inline overloads. Where such files are linked into one
// program the definitions must stay identical, since the linker keeps just one of them.
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral("], [")).toStdString() << ']'; }

using namespace qv;
using namespace qbtest;

namespace {

// Runs look on the next modal dialog that is not a progress box.
void OnNextModal(std::function<void(QWidget *)> look)
{
    // Created on the heap because this function returns before the dialog opens. The timer fires
    // later, inside the event loop of the modal dialog, so a test calls OnNextModal first and the
    // blocking function after it.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        QWidget *w = QApplication::activeModalWidget();
        // With no dialog yet, or with the progress box of a running request in front, the timer
        // simply goes on polling until the awaited window is active.
        if (!w || qobject_cast<QProgressDialog *>(w))
            return;
        // Stopped before look runs, because look may process events and would otherwise be entered
        // a second time. The timer is in the middle of its own signal here, so it is released with
        // deleteLater and not deleted outright.
        timer->stop();
        timer->deleteLater();
        look(w);
    });
    timer->start(10);
}

// Gives each test its own database file, a model B with table t and the condition city = 'Rome',
// and a hook that records dialog requests in Asked and answers them without showing anything.
class ExplainSqlite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random part of the name keeps test runs that share a scratch directory from opening
        // each other's file.
        Path = qvtest::ScratchDir() + QStringLiteral("/explain_%1.db").arg(QUuid::createUuid().toString(QUuid::Id128));
        Conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + Path};
        QString err;
        ASSERT_TRUE(Conn.Open(&err)) << err.toStdString();
        // An INTEGER PRIMARY KEY is SQLite's rowid itself and gets no separate index. The column
        // city has none either, so the condition on it starts out as a full scan.
        Exec("CREATE TABLE t (id INTEGER PRIMARY KEY, city TEXT, amount INTEGER)");
        Exec("INSERT INTO t (city, amount) VALUES ('Rome', 1), ('Oslo', 2)");
        B.SetDialect(sdSQLite);
        B.SetGenWhere(true);
        // T points at the node owned by B.Model, so a test can rename the table later and the next
        // generated statement follows.
        T = &AddNode(B.Model, "t", "", {"id", "city", "amount"});
        T->Fields[0].PrimaryKey = true;
        T->Fields[1].Type = QStringLiteral("TEXT");
        AddWhere(B.Model, -1, false, T->Id, "city", woEqual, wvLiteral, "Rome");
        // SaveAs and Answer are read when a dialog is requested, not when the hook is set. A test
        // can therefore change them between two requests, even while a window is open.
        SetDialogHook([this](const TDialogRequest &r) {
            Asked << r;
            if (r.Kind == TDialogKind::SaveFile)
                return TDialogAnswer{QMessageBox::Ok, SaveAs};
            return TDialogAnswer{Answer, QString()};
        });
    }
    void TearDown() override
    {
        // The hook captures this, so it has to go before the fixture is destroyed. Closing the
        // connection comes before removing the file because Windows refuses to delete an open one.
        SetDialogHook(nullptr);
        Conn.Close();
        QFile::remove(Path);
    }
    // A fatal assertion leaves just this helper, and the calling test carries on after the failure
    // is recorded. The query object is local, so it is gone before TearDown closes the connection.
    void Exec(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Leaves out costs and details, so that expectations compare level and text alone.
    QStringList PlanTexts() const
    {
        QStringList s;
        for (const TQBPlanRow &r : B.PlanRows)
            s << QString::number(r.Level) + QLatin1Char('|') + r.Text;
        return s;
    }

    QString Path;
    TDBConnection Conn;
    TOstrivel B;
    TQBTable *T = nullptr;
    QList<TDialogRequest> Asked;
    QString SaveAs;
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
};

TEST_F(ExplainSqlite, AdvisedIndexChangesThePlan)
{
    ShowExplainPlan(B, &Conn);
    EXPECT_TRUE(Asked.isEmpty()) << B.GenerateSQL().toStdString() << " / " << Asked.value(0).Text.toStdString();
    EXPECT_TRUE(B.IsExplainPlanVisible());
    EXPECT_EQ(PlanTexts(), QStringList{"0|SCAN t"});

    // The catalogue lists the table without an index of its own, and its rowid key.
    auto listed = [](const TIndexCatalog &c) {
        // Sorted, so the comparison does not hang on the order in which the catalogue is read. An
        // entry without a column shows as "t." and tells that the table exists but has no index of
        // its own.
        QStringList out;
        for (const TQBIndexEntry &e : c.Entries)
            out << e.TableName + QLatin1Char('.') + e.ColumnName;
        out.sort();
        return out;
    };
    TIndexCatalog catalog = ReadIndexCatalog(&Conn, sdSQLite, &B);
    EXPECT_EQ(catalog.Mode, TIndexCatalog::Live);
    EXPECT_EQ(listed(catalog), (QStringList{"t.", "t.id"}));
    auto findings = AnalyzePerformance(B.Model, sdSQLite, catalog.Entries);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].SuggestedFix, QStringLiteral("CREATE INDEX \"idx_t_city\" ON \"t\" (\"city\");"));
    // Runs the advice exactly as the user would get it, which proves that the statement is valid
    // for this engine and not just equal to an expected string.
    Exec(findings[0].SuggestedFix);

    ShowExplainPlan(B, &Conn);
    EXPECT_EQ(PlanTexts(), QStringList{"0|SEARCH t USING INDEX idx_t_city (city=?)"});
    catalog = ReadIndexCatalog(&Conn, sdSQLite, &B);
    EXPECT_EQ(catalog.Mode, TIndexCatalog::Live);
    // The column-less entry "t." has given way to "t.city"; with that entry the advisor finds the
    // condition served and reports nothing.
    EXPECT_EQ(listed(catalog), (QStringList{"t.city", "t.id"}));
    EXPECT_TRUE(AnalyzePerformance(B.Model, sdSQLite, catalog.Entries).empty());
    HideExplainPlan(B);
    EXPECT_FALSE(B.IsExplainPlanVisible());
    EXPECT_TRUE(B.PlanRows.empty());
}

TEST_F(ExplainSqlite, QueryWithParametersIsExplainedWithoutValues)
{
    B.Model.WhereNodes.back()->ValueType = wvParameter;
    // Guards the premise: if the statement held no named parameter, the plan below would match
    // without testing anything.
    ASSERT_TRUE(B.GenerateSQL().contains(QLatin1Char(':'))) << B.GenerateSQL().toStdString();
    ShowExplainPlan(B, &Conn);
    EXPECT_EQ(PlanTexts(), QStringList{"0|SCAN t"});
}

TEST_F(ExplainSqlite, RefusalsLeaveTheOverlayAndFailuresBecomeRows)
{
    ShowExplainPlan(B, &Conn);
    // Remembers the filled overlay. The two refusals that follow, a null connection and a closed
    // one, must leave these rows as they are.
    const QStringList shown = PlanTexts();
    ShowExplainPlan(B, nullptr);
    Conn.Close();
    ShowExplainPlan(B, &Conn);
    ASSERT_EQ(Asked.size(), 2);
    EXPECT_EQ(Asked[0].Text, Tr("msg.no_connection"));
    EXPECT_EQ(Asked[1].Text, Tr("msg.no_connection"));
    EXPECT_EQ(PlanTexts(), shown);
    ASSERT_TRUE(Conn.Open());
    TOstrivel empty;
    empty.SetDialect(sdSQLite);
    ShowExplainPlan(empty, &Conn);
    EXPECT_EQ(Asked.last().Text, Tr("msg.no_sql_analyze"));
    EXPECT_FALSE(empty.IsExplainPlanVisible());

    // The model now names a table the database lacks, so the engine itself fails. Unlike a refusal
    // this opens no dialog, and the error replaces the old rows in the overlay.
    T->Name = QStringLiteral("missing");
    Asked.clear();
    ShowExplainPlan(B, &Conn);
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(PlanTexts(), QStringList{"0|EXPLAIN error: no such table: missing"});
    // Starts as true so that the false expected below shows that the call wrote to it.
    bool ok = true;
    EXPECT_EQ(ExplainPlanText(B, &Conn, QStringLiteral("SELECT * FROM missing"), &ok),
              Tr("msg.error_prefix") + QStringLiteral("no such table: missing"));
    EXPECT_FALSE(ok);
}

TEST_F(ExplainSqlite, ComparisonCountsTheScansOfBothPlans)
{
    bool ok = false;
    const QString before = ExplainPlanText(B, &Conn, TrimSQLStatement(B.GenerateSQL()), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(before, QStringLiteral("SCAN t\r\n"));
    // The dialog gets the finished before plan with its success flag, and a function that explains
    // whatever text is entered later. That function uses B and Conn, which outlive the dialog.
    TPlanCompareDialog dialog(B.GenerateSQL(), before, ok,
                              [this](const QString &sql, bool *done) { return ExplainPlanText(B, &Conn, sql, done); });
    // The dialog is not shown in this test, so isVisible would be false for any child. isVisibleTo
    // asks whether the label would appear if its parent did.
    EXPECT_FALSE(dialog.Verdict()->isVisibleTo(&dialog));
    dialog.Query()->setPlainText(QStringLiteral("  \n "));
    dialog.CompareButton()->click();
    EXPECT_EQ(Asked.last().Text, Tr(QStringLiteral("qb.w_pc_need_query")));
    EXPECT_FALSE(dialog.Verdict()->isVisibleTo(&dialog));
    dialog.Query()->setPlainText(QStringLiteral("SELECT * FROM t WHERE id = 1;"));
    dialog.CompareButton()->click();
    // Ends in a plain newline although the plan text uses CRLF, because QPlainTextEdit hands its
    // text back with LF as the line break.
    EXPECT_EQ(dialog.AfterPlan()->toPlainText(), QStringLiteral("SEARCH t USING INTEGER PRIMARY KEY (rowid=?)\n"));
    EXPECT_EQ(dialog.Verdict()->text(), QStringLiteral("\u2713 After has 1 fewer full scan(s) \u2014 likely faster"));
    EXPECT_TRUE(dialog.Verdict()->isVisibleTo(&dialog));
    dialog.Query()->setPlainText(QStringLiteral("SELECT * FROM nowhere"));
    dialog.CompareButton()->click();
    // The second comparison fails, and the verdict from the successful one before it must not stay
    // on display.
    EXPECT_EQ(dialog.Verdict()->text(), Tr("editor.explain_no_plan"));
    EXPECT_EQ(dialog.BeforePlan()->toPlainText(), QStringLiteral("SCAN t\n"));
}

TEST_F(ExplainSqlite, GraphWindowShowsDetailExportsAndSwitchesToText)
{
    SaveAs = qvtest::ScratchDir() + QStringLiteral("/graph_plan");
    // A file left by an earlier run would bring up the question about overwriting, so the first
    // save starts without one.
    QFile::remove(SaveAs + ".png");
    QString title, memo;
    OnNextModal([&](QWidget *w) {
        auto *g = qobject_cast<TPlanGraphWindow *>(w);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->windowTitle(), QStringLiteral("Explain Plan  \u2014  1 nodi  |  SQLite  |  costo totale: 0.0"));
        // The exported image measures 264 by 108, which is a node of 224 by 68 with a margin of 20
        // on each side. This point is the lower right corner of the only node, and it still
        // selects it.
        g->SelectAt(20 + 224, 20 + 68);
        title = g->DetailTitle()->text();
        memo = g->DetailMemo()->toPlainText();
        g->SaveGraphImage();
        // This button closes the window and moves the plan to the overlay, so it has to be the
        // last step. The title and memo are copied out before it because the window's widgets are
        // not available after the call.
        g->findChild<QPushButton *>(QStringLiteral("textView"))->click();
    });
    ShowExplainPlanGraph(B, &Conn);
    EXPECT_EQ(title, QStringLiteral("Nodo #0  (livello 0)"));
    EXPECT_TRUE(memo.startsWith(QStringLiteral("\u2550\u2550 Operazione \u2550\u2550\nSCAN t\n\nCosto: n/d\n"))) << memo.toStdString();
    EXPECT_TRUE(B.IsExplainPlanVisible());
    EXPECT_EQ(PlanTexts(), QStringList{"0|SCAN t"});
    QImageReader png(SaveAs + ".png");
    EXPECT_EQ(png.format(), QByteArray("png"));
    EXPECT_EQ(png.size(), QSize(264, 108));
    EXPECT_EQ(Asked.last().Text, QStringLiteral("Salvato come: ") + SaveAs + ".png");

    // BMP when the name asks for it; a completed name that exists is asked about first.
    SaveAs = qvtest::ScratchDir() + QStringLiteral("/graph_plan.bmp");
    // Names the file of the first part without its suffix, so completing it to .png leads to a
    // file that already exists.
    QString second = qvtest::ScratchDir() + QStringLiteral("/graph_plan");
    const QByteArray pngBytes = [&] {
        QFile f(second + ".png");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    OnNextModal([&](QWidget *w) {
        auto *g = qobject_cast<TPlanGraphWindow *>(w);
        ASSERT_TRUE(g);
        g->SaveGraphImage();
        SaveAs = second;
        Answer = QMessageBox::No;
        // Emptied between the two saves, so the count of two checked below belongs to the second
        // save alone.
        Asked.clear();
        g->SaveGraphImage();
        g->findChild<QPushButton *>(QStringLiteral("close"))->click();
    });
    ShowExplainPlanGraph(B, &Conn);
    // The overlay was still showing from the first part. Leaving through the close button hides it
    // and drops the rows, in contrast to the text button.
    EXPECT_FALSE(B.IsExplainPlanVisible());
    EXPECT_TRUE(B.PlanRows.empty());
    EXPECT_EQ(QImageReader(qvtest::ScratchDir() + "/graph_plan.bmp").format(), QByteArray("bmp"));
    ASSERT_EQ(Asked.size(), 2);  // the file name, then the question that was answered No
    EXPECT_EQ(Asked[1].Kind, TDialogKind::Question);
    QFile f(second + ".png");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pngBytes);
}

TEST_F(ExplainSqlite, AdvisorDialogShowsTheFixAndCopiesTheIndexStatements)
{
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QString caption, sql;
    OnNextModal([&](QWidget *w) {
        auto *d = qobject_cast<TPerfAdvisorDialog *>(w);
        ASSERT_TRUE(d);
        caption = d->windowTitle();
        ASSERT_TRUE(d->List());
        EXPECT_EQ(d->List()->topLevelItemCount(), 1);
        EXPECT_EQ(d->SQLBox()->toPlainText(), Tr(QStringLiteral("qb.w_pa_pick")));
        d->List()->setCurrentItem(d->List()->topLevelItem(0));
        sql = d->SQLBox()->toPlainText();
        // Nothing else in this callback closes the dialog, so the copy button has to do it, or the
        // modal call would not return.
        d->CopyButton()->click();
    });
    ShowPerformanceAdvisor(B, &Conn);
    EXPECT_EQ(caption, Tr("dlg.title.perf_advisor") + QStringLiteral(" (live index data from DB)"));
    EXPECT_EQ(sql, QStringLiteral("CREATE INDEX \"idx_t_city\" ON \"t\" (\"city\");"));
    EXPECT_EQ(QApplication::clipboard()->text(), sql + QLatin1Char('\n'));

    // Nothing to report once the index is made: the message and Close alone, and Close leaves the clipboard.
    Exec(sql);
    // Stays false if the callback does not run, so a dialog that fails to appear is reported as
    // well.
    bool noIssues = false;
    OnNextModal([&](QWidget *w) {
        auto *d = qobject_cast<TPerfAdvisorDialog *>(w);
        ASSERT_TRUE(d);
        noIssues = d->NoIssues() && !d->List() && !d->CopyButton();
        d->findChild<QPushButton *>(QStringLiteral("close"))->click();
    });
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    ShowPerformanceAdvisor(B, &Conn);
    EXPECT_TRUE(noIssues);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(ExplainSqlite, ASlowRequestIsStoppedByTheTimeOut)
{
    // ExplainTimeoutMs returns a reference to a shared setting, so the old value has to be put
    // back or later tests would run with 300 ms.
    const int saved = ExplainTimeoutMs();
    ExplainTimeoutMs() = 300;
    QElapsedTimer clock;
    clock.start();
    const TPlanJobEnd end = RunPlanJob(&Conn, [](TSQLSessionRun &run) {
        // Left alone, the loop lasts 200 times 25 ms, about 5 seconds. It polls Cancelled on each
        // turn, and so can end soon after the 300 ms are over; the limit of 3000 ms below tells
        // the two outcomes apart.
        for (int i = 0; i < 200 && !run.Cancelled(); ++i)
            QThread::msleep(25);
    }, &B);
    // Evaluated while the short limit is still set, since the message states the current one: 300
    // ms is given as 1, not as 0.
    EXPECT_EQ(PlanJobEndText(end), Tr("editor.explain_timeout").arg(1));
    ExplainTimeoutMs() = saved;
    EXPECT_EQ(end, TPlanJobEnd::TimedOut);
    EXPECT_LT(clock.elapsed(), 3000);
}

} // namespace
