// The editor's Run and Script commands through the execution link, the result
// panel's pager and edit toggle, and the analytics panel, driven offscreen.
#include "TestSupport.h"

#include "editor/charts/AnalyticsFrame.h"
#include "editor/results/CellDelegate.h"
#include "editor/sql/SQLEditor.h"
#include "editor/exec/SQLExecEditorLink.h"
#include "editor/exec/SQLExecStatement.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "platform/MemTable.h"
#include "platform/SafeFormat.h"
#include "platform/UiFont.h"

#include <QClipboard>
#include <QComboBox>
#include <QTextBlock>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStyledItemDelegate>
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
        Reopen(qvtest::ScratchDir() + QStringLiteral("/w_%1.db").arg(QUuid::createUuid().toString(QUuid::Id128)));
        Editor = new TSQLEditor(nullptr, true);
        Editor->resize(900, 700);
        Link = InstallSQLExecution(Editor);
        // No test starts an application: opened files are only recorded.
        Link->Panel()->OpenUrl = [this](const QUrl &url) { Opened << url; };
        Editor->ExecConnection = &Conn;
        Editor->Dialect = sdSQLite;
        SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Yes, QString()}; });
    }
    // Opens the connection on a database holding table t with 1500 rows.
    void Reopen(const QString &database)
    {
        Conn.Close();
        Conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + database};
        ASSERT_TRUE(Conn.Open());
        QSqlQuery q(Conn.Database());
        q.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, label TEXT, amount REAL)");
        Conn.Database().transaction();
        for (int i = 1; i <= 1500; ++i)
            q.exec(QStringLiteral("INSERT INTO t VALUES (%1, 'l%1', %2)").arg(i).arg(i * 1.5));
        Conn.Database().commit();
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
    QList<QUrl> Opened;
};

// Whether some pixel of the rectangle is close to the colour (text is drawn anti-aliased).
bool HasColour(const QImage &image, const QRect &rect, const QColor &c)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (qAbs(p.red() - c.red()) + qAbs(p.green() - c.green()) + qAbs(p.blue() - c.blue()) < 60)
                return true;
        }
    return false;
}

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
    QSignalSpy exported(p, &TResultGrid::ExportFinished);
    ASSERT_TRUE(p->ExportResult(efCSV));
    ASSERT_TRUE(exported.count() > 0 || exported.wait(10000));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 1501);
}

// An export that reads the result again runs off the UI thread: a second click on an export
// button while it runs is refused (no second file asked for, none written), the first one's file
// and report arrive, and the buttons come back. A tab closed while it runs neither crashes nor hangs.
TEST_F(ExecWidget, SecondExportClickWhileOneRunsIsRefused)
{
    RunQuery(QStringLiteral("SELECT id, label FROM t ORDER BY id"));
    TResultGrid *p = Link->Panel();
    const QString first = qvtest::ScratchDir() + QStringLiteral("/first.csv"), second = qvtest::ScratchDir() + QStringLiteral("/second.json");
    QFile::remove(first);
    QFile::remove(second);
    QList<TDialogRequest> asked;
    SetDialogHook([&](const TDialogRequest &r) {
        asked << r;
        const bool firstAsk = std::count_if(asked.begin(), asked.end(), [](const TDialogRequest &a) { return a.Kind == TDialogKind::SaveFile; }) == 1;
        return TDialogAnswer{QMessageBox::No, r.Kind == TDialogKind::SaveFile ? (firstAsk ? first : second) : QString()};
    });
    QSignalSpy exported(p, &TResultGrid::ExportFinished);
    QTest::mouseClick(p->ExportButton(efCSV), Qt::LeftButton);
    ASSERT_TRUE(p->Exporting());
    EXPECT_FALSE(p->ExportButton(efJSON)->isEnabled());
    QTest::mouseClick(p->ExportButton(efJSON), Qt::LeftButton);
    EXPECT_FALSE(p->ExportResult(efJSON));
    ASSERT_TRUE(exported.wait(10000));
    EXPECT_EQ(exported.count(), 1);
    EXPECT_TRUE(exported[0][0].toBool());
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](const TDialogRequest &a) { return a.Kind == TDialogKind::SaveFile; }), 1);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.back().Kind, TDialogKind::Question); // the report of the first export
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 1501);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_FALSE(p->Exporting());
    EXPECT_TRUE(p->ExportButton(efJSON)->isEnabled());

    // Closing the editor while an export runs: the export stops, nothing is reported.
    asked.clear();
    QFile::remove(first);
    QTest::mouseClick(p->ExportButton(efCSV), Qt::LeftButton);
    ASSERT_TRUE(p->Exporting());
    QElapsedTimer clock;
    clock.start();
    delete Editor;
    Editor = nullptr;
    EXPECT_LT(clock.elapsed(), 5000);
    QTest::qWait(50);
    EXPECT_TRUE(std::none_of(asked.begin(), asked.end(), [](const TDialogRequest &a) { return a.Kind != TDialogKind::SaveFile; }));
}

// Why a result or a column cannot be edited shows in the status line; a failed save says which row.
TEST_F(ExecWidget, ReadOnlyReasonsAndFailedSaveShowInTheStatus)
{
    RunQuery(QStringLiteral("SELECT a.id FROM t a JOIN t b ON b.id = a.id"));
    TResultGrid *p = Link->Panel();
    EXPECT_TRUE(p->InfoLabel()->text().endsWith(Tr(QStringLiteral("edit.reason_clauses")))) << p->InfoLabel()->text().toStdString();
    p->EditToggleButton()->click();
    EXPECT_FALSE(Link->Session()->Model()->EditMode());

    RunQuery(QStringLiteral("SELECT id, label, amount * 2 AS amount FROM t ORDER BY id"));
    p->EditToggleButton()->click();
    TResultModel *m = Link->Session()->Model();
    ASSERT_TRUE(m->EditMode());
    EXPECT_TRUE(p->InfoLabel()->text().contains(Tr(QStringLiteral("edit.status_read_only_cols")) + QStringLiteral("amount (") +
                                                 Tr(QStringLiteral("edit.reason_expression")) + QLatin1Char(')')))
        << p->InfoLabel()->text().toStdString();
    EXPECT_FALSE(m->setData(m->index(0, 2), QStringLiteral("9")));

    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("gone")));
    QSqlQuery q(Conn.Database());
    ASSERT_TRUE(q.exec("DELETE FROM t WHERE id = 1"));
    QStringList shown;
    SetDialogHook([&](const TDialogRequest &r) {
        shown << r.Text;
        return TDialogAnswer{QMessageBox::Ok, QString()};
    });
    p->SaveEditsClick();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(Fmt(Tr(QStringLiteral("edit.row_numbered")), 1, QStringLiteral("id = 1")))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(Tr(QStringLiteral("edit.err_not_saved"))));
    EXPECT_TRUE(p->InfoLabel()->text().startsWith(Tr(QStringLiteral("edit.err_save")))) << p->InfoLabel()->text().toStdString();
    EXPECT_EQ(m->PendingCount(), 1);
}

// Data held only in memory is kept by saving it to a file the user picks.
TEST_F(ExecWidget, InMemoryEditsAreSavedAsTableFileOrXml)
{
    Reopen(QStringLiteral(":memory:"));
    RunQuery(QStringLiteral("SELECT id, label, amount FROM t ORDER BY id"));
    TResultGrid *p = Link->Panel();
    p->EditToggleButton()->click();
    TResultModel *m = Link->Session()->Model();
    ASSERT_TRUE(m->EditMode());
    ASSERT_EQ(m->rowCount(), 1000);
    m->setData(m->index(1, 1), QStringLiteral("changed"));
    ASSERT_TRUE(m->DeleteRow(0));

    QList<TDialogRequest> asked;
    QString answer = qvtest::ScratchDir() + QStringLiteral("/kept");
    SetDialogHook([&](const TDialogRequest &r) {
        asked << r;
        return TDialogAnswer{QMessageBox::Yes, r.Kind == TDialogKind::SaveFile ? answer : QString()};
    });
    p->SaveEditsClick();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Title, Tr(QStringLiteral("edit.save_as_title")));
    EXPECT_EQ(asked[0].Default, QStringLiteral("t.bin"));
    EXPECT_EQ(p->InfoLabel()->text(), Tr(QStringLiteral("edit.status_file_saved")) + QStringLiteral("kept.bin"));
    // Every row of the result after the edits, not only the block on screen.
    TMemTable table;
    QString err;
    ASSERT_TRUE(table.LoadFromFile(answer + QStringLiteral(".bin"), &err)) << err.toStdString();
    ASSERT_EQ(table.RecordCount(), 1499);
    EXPECT_EQ(table.Fields()[0].Type, TMemFieldType::Integer);
    EXPECT_EQ(table.Fields()[2].Type, TMemFieldType::Float);
    EXPECT_EQ(table.Value(0, 0).toLongLong(), 2);
    EXPECT_EQ(table.Value(0, QStringLiteral("label")).toString(), QStringLiteral("changed"));
    EXPECT_EQ(table.Value(1498, QStringLiteral("amount")).toDouble(), 2250.0);

    // XML by name; a cancelled dialog leaves the edits in the database and says so.
    m->setData(m->index(0, 1), QStringLiteral("again"));
    answer = qvtest::ScratchDir() + QStringLiteral("/kept.xml");
    p->SaveEditsClick();
    QFile xml(answer);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray text = xml.readAll();
    EXPECT_TRUE(text.contains("<label>again</label>"));
    EXPECT_TRUE(text.contains("<!-- total rows: 1499 -->"));
    m->setData(m->index(0, 1), QStringLiteral("third"));
    answer.clear();
    p->SaveEditsClick();
    EXPECT_EQ(p->InfoLabel()->text(), Tr(QStringLiteral("edit.status_saved")));
    QSqlQuery q(Conn.Database());
    ASSERT_TRUE(q.exec("SELECT label FROM t WHERE id = 2") && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("third"));
}

TEST_F(ExecWidget, ScriptLogsAndAnalyticsDropsAReplacedResult)
{
    QSignalSpy done(Link->Scripts(), &TScriptExecutor::Finished);
    // Comments alone start no run; the script after them runs on a split of its own.
    Editor->SetText(QStringLiteral("-- a note; nothing else\n/* and; another */\n"));
    Editor->ExecuteScript();
    EXPECT_FALSE(Link->Scripts()->Busy());
    EXPECT_TRUE(Editor->memMessages->toPlainText().contains(QStringLiteral("[MSG] No statements found")))
        << Editor->memMessages->toPlainText().toStdString();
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

// Ctrl+C on the grid copies the selected block as tab-separated lines (a cell of the block
// left out of the selection, and NULL, empty; text with tabs or quotes quoted), the current
// cell alone when one is selected. The search looks at every column as the grid shows it.
TEST_F(ExecWidget, CtrlCCopiesTheSelectedCellsAndTheSearchFindsNumbers)
{
    RunQuery(QStringLiteral("SELECT id, label, id * 111 AS n, NULL AS missing, 'a' || char(9) || 'b \"q\"' AS odd FROM t "
                            "WHERE id <= 3 ORDER BY id"));
    TResultGrid *p = Link->Panel();
    QTableView *grid = p->Grid();
    ASSERT_TRUE(grid->model()) << p->InfoLabel()->text().toStdString();
    Editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor));
    auto click = [&](int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QModelIndex i = grid->model()->index(row, column);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->visualRect(i).center());
    };
    auto copied = [&] {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    };
    struct {
        const char *Name;
        std::function<void()> Select;
        const char *Expected;
    } cases[] = {
        {"one cell", [&] { click(1, 1); }, "l2"},
        {"a block", [&] { click(0, 0); click(1, 2, Qt::ShiftModifier); }, "1\tl1\t111\n2\tl2\t222\n"},
        {"cells apart", [&] { click(0, 0); click(2, 1, Qt::ControlModifier); }, "1\t\n\tl3\n"},
        {"NULL and quoted text", [&] { click(0, 3); click(0, 4, Qt::ShiftModifier); }, "\t\"a\tb \"\"q\"\"\"\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Select();
        EXPECT_EQ(copied(), QString::fromUtf8(c.Expected));
    }

    struct {
        const char *Text;
        int Shown;
    } searches[] = {{"2", 1}, {"11", 1}, {"3", 1}, {"l", 3}, {"null", 0}};
    for (const auto &c : searches) {
        SCOPED_TRACE(c.Text);
        p->FilterEdit()->setText(QString::fromUtf8(c.Text));
        EXPECT_EQ(p->VisibleRowCount(), c.Shown);
    }
    // Enter locates on a number as well.
    p->FilterEdit()->setText(QStringLiteral("22"));
    QTest::keyClick(p->FilterEdit(), Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

// A cell of a long value shows its start, cut at a whole character, while the copy and
// the search take the value whole: laid out whole, a few such cells took seconds to paint.
TEST_F(ExecWidget, ALongValueShowsItsStartAndCopiesWhole)
{
    RunQuery(QStringLiteral("SELECT id, hex(zeroblob(500000)) || 'end' AS big, substr(hex(zeroblob(512)), 1, 1023) || char(128512) || 'x' AS pair "
                            "FROM t WHERE id <= 2 ORDER BY id"));
    TResultGrid *p = Link->Panel();
    QTableView *grid = p->Grid();
    ASSERT_TRUE(grid->model()) << p->InfoLabel()->text().toStdString();
    Editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor));
    const auto shown = [&](int column) {
        const QModelIndex i = grid->model()->index(0, column);
        return static_cast<QStyledItemDelegate *>(grid->itemDelegateForIndex(i))->displayText(i.data(), QLocale());
    };
    EXPECT_EQ(shown(1), QString(TCellDelegate::ShownChars, QLatin1Char('0')) + QChar(0x2026));
    // The 1024th character is the first half of a pair: the cut comes before it.
    EXPECT_EQ(shown(2), QString(TCellDelegate::ShownChars - 1, QLatin1Char('0')) + QChar(0x2026));
    EXPECT_EQ(shown(0), QStringLiteral("1"));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(grid->model()->index(0, 1)).center());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == QString(1000000, QLatin1Char('0')) + QStringLiteral("end"));
    p->FilterEdit()->setText(QStringLiteral("0end"));
    EXPECT_EQ(p->VisibleRowCount(), 2);
}

// A NUL in the editor's text (pasted, or from a project file) would cut the
// statement short on the server: neither run sends anything, and the log says where.
TEST_F(ExecWidget, TextWithANulIsRefusedBeforeAnythingIsSent)
{
    const QString text = QStringLiteral("DELETE FROM t") + QChar(0) + QStringLiteral(" WHERE id = 1;");
    const QString reason = Fmt(Tr(QStringLiteral("editor.script.nul_refused")), 1, 14, 1);
    Editor->SetText(text);
    ASSERT_TRUE(Editor->GetText().contains(QChar(0)));
    Editor->ExecuteQuery();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Editor->memMessages->toPlainText().contains(reason)) << Editor->memMessages->toPlainText().toStdString();
    QSignalSpy done(Link->Scripts(), &TScriptExecutor::Finished);
    Editor->ExecuteScript();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(done.first().first().value<TScriptSummary>().Refused);
    QSqlQuery q(Conn.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM t")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1500);
}

// A text of megabytes is read (checked, cleaned, split, its facts found) on a
// worker: the commands return before anything starts, and the run follows.
TEST_F(ExecWidget, LongTextsAreReadOffTheWindowThreadThenRun)
{
    QStringList ids;
    for (int i = 1; i <= 1500; ++i)
        ids << QString::number(i);
    QString list = ids.join(QLatin1Char(','));
    while (list.size() < LongStatementText)
        list += QLatin1Char(',') + ids.join(QLatin1Char(','));
    const QString query = QStringLiteral("SELECT COUNT(*), SUM(amount) FROM t WHERE id IN (%1);\n").arg(list);
    QSignalSpy started(Link->Session(), &TResultSession::Started);
    QSignalSpy done(Link->Session(), &TResultSession::Finished);
    Editor->SetText(query);
    Editor->ExecuteQuery();
    EXPECT_EQ(started.count(), 0);
    ASSERT_TRUE(done.wait(20000));
    const QAbstractItemModel *m = Link->Panel()->Grid()->model();
    ASSERT_TRUE(m && m->rowCount() == 1);
    EXPECT_EQ(m->data(m->index(0, 0)).toInt(), 1500);

    // The refusal of a long text comes the same way.
    Editor->SetText(query + QChar(0));
    Editor->ExecuteQuery();
    QTRY_VERIFY_WITH_TIMEOUT(Editor->memMessages->toPlainText().contains(Fmt(Tr(QStringLiteral("editor.script.nul_refused")), 2, 1, 1)), 20000);

    QString script;
    for (int i = 1; script.size() < LongStatementText; ++i)
        script += QStringLiteral("UPDATE t SET label = 'long %1' WHERE id = %1;\n").arg(i % 1500 + 1);
    QSignalSpy scriptDone(Link->Scripts(), &TScriptExecutor::Finished);
    Editor->SetText(script);
    Editor->ExecuteScript();
    ASSERT_TRUE(scriptDone.wait(60000));
    EXPECT_EQ(scriptDone.first().first().value<TScriptSummary>().Errors, 0);
    QSqlQuery q(Conn.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM t WHERE label LIKE 'long %'")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1500);
}

// The search box shows the loaded rows whose text holds the typed text, again after paging,
// and counts them; Enter moves to the first row that starts with it, Escape clears it.
TEST_F(ExecWidget, SearchBoxFiltersTheLoadedRows)
{
    RunQuery(QStringLiteral("SELECT id, label FROM t ORDER BY id"));
    TResultGrid *p = Link->Panel();
    ASSERT_FALSE(p->FilterBar()->isHidden());
    auto expected = [](int from, int to, const QString &part) {
        int n = 0;
        for (int i = from; i <= to; ++i)
            n += QStringLiteral("l%1").arg(i).contains(part);
        return n;
    };
    struct Case { const char *Text; int Shown; };
    const Case cases[] = {{"l15", expected(1, 1000, QStringLiteral("l15"))}, {" L15 ", expected(1, 1000, QStringLiteral("l15"))},
                          {"l15_", 10}, {"l%99", expected(1, 1000, QStringLiteral("99"))}, {"zzz", 0}, {"", 1000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        p->FilterEdit()->setText(QString::fromUtf8(c.Text));
        EXPECT_EQ(p->VisibleRowCount(), c.Shown);
        if (QString::fromUtf8(c.Text).trimmed().isEmpty()) {
            EXPECT_EQ(p->FilterIcon()->text(), QStringLiteral("\U0001F50D")) << "no count without a text";
            continue;
        }
        EXPECT_EQ(p->FilterIcon()->text(), QStringLiteral("\U0001F50D %1").arg(c.Shown));
        EXPECT_TRUE(p->FilterIcon()->styleSheet().contains(c.Shown ? QStringLiteral("#50c050") : QStringLiteral("#ff6040")));
    }

    p->FilterEdit()->setText(QStringLiteral("l15"));
    QSignalSpy done(Link->Session(), &TResultSession::Finished);
    p->NextButton()->click();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(p->Grid()->model()->rowCount(), 500);
    EXPECT_EQ(p->VisibleRowCount(), expected(1001, 1500, QStringLiteral("l15")));

    p->FilterEdit()->setText(QStringLiteral("L115"));
    QTest::keyClick(p->FilterEdit(), Qt::Key_Return);
    EXPECT_EQ(p->Grid()->model()->data(p->Grid()->currentIndex().siblingAtColumn(1)).toString(), QStringLiteral("l1150"));
    QTest::keyClick(p->FilterEdit(), Qt::Key_Escape);
    EXPECT_TRUE(p->FilterEdit()->text().isEmpty());
    EXPECT_EQ(p->VisibleRowCount(), 500);

    // A new statement starts unfiltered, on this connection or on another one.
    TDBConnection other;
    other.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + qvtest::ScratchDir() + QStringLiteral("/w_other.db")};
    ASSERT_TRUE(other.Open());
    QSqlQuery(other.Database()).exec(QStringLiteral("CREATE TABLE IF NOT EXISTS u (label TEXT)"));
    QSqlQuery(other.Database()).exec(QStringLiteral("INSERT INTO u VALUES ('l1'), ('x')"));
    struct Next { TDBConnection *Conn; const char *Sql; int Rows; };
    const Next next[] = {{&Conn, "SELECT id, label FROM t WHERE id <= 30", 30}, {&other, "SELECT label FROM u", 2}};
    for (const Next &n : next) {
        SCOPED_TRACE(n.Sql);
        p->FilterEdit()->setText(QStringLiteral("l15"));
        Editor->ExecConnection = n.Conn;
        RunQuery(QString::fromUtf8(n.Sql));
        EXPECT_TRUE(p->FilterEdit()->text().isEmpty());
        EXPECT_EQ(p->VisibleRowCount(), n.Rows);
    }
    Editor->ExecConnection = &Conn;

    // A result of numbers alone is searched as the grid shows them.
    RunQuery(QStringLiteral("SELECT id, id * 2 AS twice FROM t WHERE id <= 20"));
    p->FilterEdit()->setText(QStringLiteral("1"));
    EXPECT_EQ(p->VisibleRowCount(), 16); // 1, 10..19, and 6, 7, 8 doubled to 12, 14, 16
    p->FilterEdit()->setText(QStringLiteral("778"));
    EXPECT_EQ(p->VisibleRowCount(), 0);
}

// A title click draws the sort column's title in its colour, the others in the normal one.
TEST_F(ExecWidget, SortedColumnTitleShowsItsColour)
{
    RunQuery(QStringLiteral("SELECT id, label, amount FROM t WHERE id <= 3"));
    TResultGrid *p = Link->Panel();
    Editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor));
    QHeaderView *h = p->Grid()->horizontalHeader();
    const QColor sort = TColorToQColor(0xFFAA00), normal = TColorToQColor(0x58AAFF);
    auto section = [h](int c) { return QRect(h->sectionViewportPosition(c), 0, h->sectionSize(c), h->height()).adjusted(1, 1, -1, -1); };
    QImage before = h->viewport()->grab().toImage();
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(HasColour(before, section(c), normal)) << c;
        EXPECT_FALSE(HasColour(before, section(c), sort)) << c;
    }
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, section(1).center());
    EXPECT_EQ(p->HighlightedColumn(), 1);
    EXPECT_TRUE(p->InfoLabel()->text().contains(QStringLiteral("ORDER BY label")));
    const QImage after = h->viewport()->grab().toImage();
    EXPECT_TRUE(HasColour(after, section(1), sort));
    EXPECT_FALSE(HasColour(after, section(1), normal));
    EXPECT_TRUE(HasColour(after, section(2), normal));
    EXPECT_FALSE(HasColour(after, section(2), sort));
    // A new result starts with plain titles.
    RunQuery(QStringLiteral("SELECT id FROM t WHERE id = 1"));
    EXPECT_EQ(p->HighlightedColumn(), -1);
}

// After an export the report reads in order, in the count's own form, and the file opens only on Yes.
TEST_F(ExecWidget, ExportReportsAndOffersToOpenTheFile)
{
    struct Case { const char *Language; const char *Sql; TExportFormat Format; QMessageBox::StandardButton Answer; const char *Report; };
    const Case cases[] = {
        {"en", "SELECT id FROM t WHERE id = 1", efCSV, QMessageBox::Yes, "Exported 1 row to "},
        {"en", "SELECT id FROM t WHERE id <= 3", efJSON, QMessageBox::No, "Exported 3 rows to "},
        {"en", "SELECT id FROM t WHERE id = 1", efSQLInsert, QMessageBox::No, "Exported 1 INSERT statement to "},
        {"it", "SELECT id FROM t WHERE id <= 2", efXML, QMessageBox::Yes, "Esportate 2 righe in "},
        {"de", "SELECT id FROM t WHERE id = 1", efSpreadsheet, QMessageBox::No, "1 Zeile exportiert nach "},
    };
    const QString language = TLanguageManager::Instance()->CurrentLanguage;
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Language << " " << c.Sql);
        TLanguageManager::Instance()->SetLanguage(QString::fromLatin1(c.Language));
        RunQuery(QString::fromLatin1(c.Sql));
        const QString file = qvtest::ScratchDir() + QStringLiteral("/report%1.%2").arg(++n).arg(int(c.Format));
        QList<TDialogRequest> asked;
        SetDialogHook([&](const TDialogRequest &r) {
            asked << r;
            return TDialogAnswer{r.Kind == TDialogKind::Question ? c.Answer : QMessageBox::Ok,
                                 r.Kind == TDialogKind::SaveFile ? file : QStringLiteral("target")};
        });
        Opened.clear();
        ASSERT_TRUE(Link->Panel()->ExportResult(c.Format)) << c.Report;
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.back().Kind, TDialogKind::Question);
        EXPECT_EQ(asked.back().Text, QString::fromUtf8(c.Report) + QDir::toNativeSeparators(file) + QStringLiteral("\n\n") +
                                         Tr(QStringLiteral("msg.export_open_ask")));
        if (c.Answer == QMessageBox::Yes)
            EXPECT_EQ(Opened, QList<QUrl>{QUrl::fromLocalFile(file)});
        else
            EXPECT_TRUE(Opened.isEmpty());
    }
    TLanguageManager::Instance()->SetLanguage(language);
}

// Unsaved grid edits are lost only when the user says so: closing their tab, or
// leaving the program (which settles every tab), asks with the tab's rows on
// show. Yes (and Enter) saves them into the table, No drops them, Cancel or a
// save that fails keeps the tab and its edits.
TEST_F(ExecWidget, UnsavedGridEditsAreSavedOrDroppedOnlyAsAnswered)
{
    enum TEnd { Close, Leave };
    struct Case {
        const char *Name;
        TEnd End;
        QMessageBox::StandardButton Answer; // NoButton: Enter, the default
        bool RowGone;                       // the edited row was deleted meanwhile: the save fails
        bool Ended;
        const char *Label;                  // row 1's label afterwards
    };
    const Case cases[] = {
        {"closing, Yes saves", Close, QMessageBox::Yes, false, true, "edited"},
        {"closing, No drops the edit", Close, QMessageBox::No, false, true, "l1"},
        {"closing, Cancel keeps the tab", Close, QMessageBox::Cancel, false, false, "l1"},
        {"closing, a failed save keeps the tab", Close, QMessageBox::Yes, true, false, nullptr},
        {"leaving, Enter saves", Leave, QMessageBox::NoButton, false, true, "edited"},
        {"leaving, Cancel stays", Leave, QMessageBox::Cancel, false, false, "l1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QSqlQuery q(Conn.Database());
        ASSERT_TRUE(q.exec("DELETE FROM t WHERE id = 1") && q.exec("INSERT INTO t VALUES (1, 'l1', 1.5)"));
        const int other = Editor->AddTab(QStringLiteral("other"), QStringLiteral("SELECT 1"), -1);
        const int tab = Editor->AddTab(QStringLiteral("edits"), QString(), -1);
        Editor->SetTabConnection(other, &Conn);
        Editor->SetTabConnection(tab, &Conn);
        RunQuery(QStringLiteral("SELECT id, label FROM t WHERE id <= 3 ORDER BY id"));
        TResultGrid *p = Link->Panel();
        p->EditToggleButton()->click();
        TResultModel *m = Link->Session()->Model();
        ASSERT_TRUE(m->EditMode());
        ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("edited")));
        if (c.RowGone) {
            ASSERT_TRUE(q.exec("DELETE FROM t WHERE id = 1"));
        }
        Editor->ActivateTab(other);

        std::vector<TDialogRequest> asked;
        SetDialogHook([&](const TDialogRequest &r) {
            asked.push_back(r);
            const bool question = r.Kind == TDialogKind::Question;
            return TDialogAnswer{!question ? QMessageBox::Ok : c.Answer == QMessageBox::NoButton ? r.DefaultButton : c.Answer, QString()};
        });
        bool ended = false;
        if (c.End == Close) {
            Editor->CloseTab(tab);
            ended = Editor->FindTab(tab) == nullptr;
        } else {
            std::vector<int> ids;
            for (const TEditorTab &t : Editor->Tabs)
                ids.push_back(t.Id);
            ended = Editor->ConfirmEndSessions(ids);
        }
        ASSERT_GE(asked.size(), 1u);
        EXPECT_EQ(asked[0].Text, Fmt(Tr(QStringLiteral("edit.pending_close")), QStringLiteral("edits"), 1));
        EXPECT_EQ(asked[0].DefaultButton, QMessageBox::Yes);
        EXPECT_TRUE(ended || Editor->GetActiveTabId() == tab) << "the question shows the tab it is about";
        EXPECT_EQ(ended, c.Ended);
        if (c.Label) {
            ASSERT_TRUE(q.exec("SELECT label FROM t WHERE id = 1") && q.next());
            EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(c.Label));
        }
        if (!c.Ended || c.End == Leave) {
            ASSERT_EQ(Link->Session()->Model(), m);
            EXPECT_EQ(m->PendingCount(), c.Ended ? 0 : 1);
        }
        SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::No, QString()}; });
        Editor->ClearTabs();
    }
}

// A number typed the interface language's way is shown as typed; a text that is no number is
// refused with a message naming it and its column, and the cell keeps its value.
TEST_F(ExecWidget, TypedNumbersFollowTheLanguageAndWordsAreRefused)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("it"));
    RunQuery(QStringLiteral("SELECT id, label, amount FROM t ORDER BY id"));
    TResultGrid *p = Link->Panel();
    p->EditToggleButton()->click();
    TResultModel *m = Link->Session()->Model();
    ASSERT_TRUE(m->EditMode());
    QList<TDialogRequest> asked;
    SetDialogHook([&](const TDialogRequest &r) {
        asked << r;
        return TDialogAnswer{QMessageBox::Ok, QString()};
    });
    ASSERT_TRUE(m->setData(m->index(0, 2), QStringLiteral("12,5")));
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QStringLiteral("12,5"));
    EXPECT_FALSE(m->setData(m->index(0, 2), QStringLiteral("dodici")));
    QCoreApplication::processEvents();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Kind, TDialogKind::Error);
    EXPECT_EQ(asked[0].Text, Tr(QStringLiteral("edit.err_not_number")).arg(QStringLiteral("dodici"), QStringLiteral("amount")));
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QStringLiteral("12,5"));
}

// A failed run from the keys: the line is marked, the message counts the editor's lines and
// shows its caret in a fixed-pitch font; the next run starts with nothing of the last one
// on show; an edit takes the marks away; a script marks each failed statement's line.
TEST_F(ExecWidget, AFailedRunMarksItsLineAndTheNextRunStartsClean)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TResultGrid *p = Link->Panel();
    TResultSession *session = Link->Session();
    RunQuery(QStringLiteral("SELECT id FROM t WHERE id <= 3"));
    ASSERT_EQ(p->Grid()->model()->rowCount(), 3);
    const QStringList shownFamilies = p->InfoLabel()->font().families();
    ASSERT_NE(shownFamilies, MonoFontFamilies());

    // Line 3 selected with the keys and run with F5.
    Editor->SetText(QStringLiteral("SELECT 1;\n\n  SELECT id, nosuch FROM t;\nSELECT 2;"));
    QTest::keyClick(Editor->reEditor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(Editor->reEditor, Qt::Key_Down);
    QTest::keyClick(Editor->reEditor, Qt::Key_Down);
    QTest::keyClick(Editor->reEditor, Qt::Key_End, Qt::ShiftModifier);
    QSignalSpy done(session, &TResultSession::Finished);
    QTest::keyClick(Editor->reEditor, Qt::Key_F5);
    EXPECT_TRUE(p->InfoLabel()->text().isEmpty()) << p->InfoLabel()->text().toStdString();
    EXPECT_FALSE(p->Grid()->model() && p->Grid()->model()->rowCount() > 0);
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(Editor->ErrorLines(), std::vector<int>{3});
    ASSERT_EQ(Editor->reEditor->extraSelections().size(), 1);
    EXPECT_EQ(Editor->reEditor->extraSelections().front().cursor.blockNumber(), 2);
    const QString status = p->InfoLabel()->text();
    EXPECT_TRUE(status.contains(QStringLiteral("no such column: nosuch"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("\nLine 3: SELECT id, nosuch FROM t\n") + QString(19, QLatin1Char(' ')) +
                                QLatin1Char('^')))
        << status.toStdString();
    EXPECT_EQ(p->InfoLabel()->font().families(), MonoFontFamilies());
    EXPECT_EQ(Editor->reEditor->textCursor().selectedText(), QStringLiteral("  SELECT id, nosuch FROM t;"));

    // The next run: the message goes at once and its font with it.
    Editor->reEditor->moveCursor(QTextCursor::End);
    QTest::keyClick(Editor->reEditor, Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(Editor->reEditor->textCursor().selectedText(), QStringLiteral("SELECT 2;"));
    done.clear();
    QTest::keyClick(Editor->reEditor, Qt::Key_F5);
    EXPECT_TRUE(p->InfoLabel()->text().isEmpty());
    EXPECT_TRUE(Editor->ErrorLines().empty());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(p->InfoLabel()->font().families(), shownFamilies);

    // A script: the failed statements' lines, and an edit clears them.
    QSignalSpy scriptDone(Link->Scripts(), &TScriptExecutor::Finished);
    Editor->SetText(QStringLiteral("SELECT 1;\n-- note\nSELECT nosuch\n  FROM t;\nSELECT 2; SELECT * FROM nosuch_t;\n"));
    QTest::keyClick(Editor->reEditor, Qt::Key_F6);
    EXPECT_FALSE(p->Grid()->model() && p->Grid()->model()->rowCount() > 0);
    ASSERT_TRUE(scriptDone.wait(10000));
    EXPECT_EQ(Editor->ErrorLines(), (std::vector<int>{3, 5}));
    EXPECT_TRUE(Editor->memMessages->toPlainText().contains(QStringLiteral("Line 5: SELECT * FROM nosuch_t\n") +
                                                            QString(22, QLatin1Char(' ')) + QLatin1Char('^')))
        << Editor->memMessages->toPlainText().toStdString();
    QTest::keyClicks(Editor->reEditor, QStringLiteral(" "));
    EXPECT_TRUE(Editor->ErrorLines().empty());
    EXPECT_TRUE(Editor->reEditor->extraSelections().isEmpty());
}
