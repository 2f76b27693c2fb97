// The result grid in the main window as the user first sees it: columns as wide as their
// first rows' texts, numbers and time stamps whole, and the grid given the window's room.
#include "TestSupport.h"
#include "UiCheck.h"

#include "app/MainWindow.h"
#include "commands/ExplorerPort.h"
#include "editor/exec/SQLExecEditorLink.h"
#include "editor/results/ResultGrid.h"
#include "editor/results/ResultSession.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/UiFont.h"

#include <QApplication>
#include <QFile>
#include <QGlyphRun>
#include <QProcess>
#include <QTextLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QString CreateReadings()
{
    const QString path = qvtest::ScratchDir() + QStringLiteral("/result-room.db");
    QFile::remove(path);
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
    EXPECT_TRUE(conn.Open());
    QSqlQuery q(conn.Database());
    EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE readings (id INTEGER PRIMARY KEY, ratio DOUBLE, taken TIMESTAMP, note VARCHAR(80))")));
    conn.Database().transaction();
    for (int i = 1; i <= 3000; ++i)
        q.exec(QStringLiteral("INSERT INTO readings VALUES (%1, %2, '2024-01-01 08:07:%3', '%4')")
                   .arg(i)
                   .arg(0.123456789 * i, 0, 'g', 17)
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(i == 2500 ? QString(70, QLatin1Char('w')) : i == 3 ? QStringLiteral("東京 データ 北京") : QStringLiteral("reading %1").arg(i)));
    conn.Database().commit();
    conn.Close();
    return path;
}

// Whether every character of the text is drawn by a face that has a glyph for it.
bool DrawnWhole(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes())
            if (glyph == 0)
                return false;
    return true;
}

bool SystemHasCjkFace()
{
    QProcess p;
    p.start(QStringLiteral("fc-list"), {QStringLiteral(":lang=zh"), QStringLiteral("family")});
    return p.waitForFinished(5000) && !p.readAllStandardOutput().trimmed().isEmpty();
}

bool WaitFor(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; !done() && waited < ms; waited += 20)
        QTest::qWait(20);
    return done();
}

} // namespace

TEST(ResultRoom, ColumnsFitTheirFirstRowsAndTheGridTakesTheRoom)
{
    ApplyUiFont(*qApp);
    SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Cancel, {}}; });
    const QLocale before;
    TForm3 w;
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    w.resize(1600, 1000);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Label9Click();
    auto *conn = new TDBConnection;
    conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + CreateReadings()};
    ASSERT_TRUE(conn->Open());
    TPalvenor *x = w.Palvenor1;
    x->AddConnection(conn, x->Editor, QStringLiteral("Readings"), x->QueryBuilder);
    TSQLEditor *e = w.SQLEditor1;
    e->SetText(QStringLiteral("SELECT * FROM readings ORDER BY id"));
    e->RunSQL();
    TResultSession *session = w.ExecLink->Session();
    ASSERT_TRUE(WaitFor([&] { return !session->Busy() && session->HasResult(); }));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    uitest::SaveShot(&w, QStringLiteral("ResultRoom"), QStringLiteral("en"));

    QTableView *grid = w.ExecLink->Panel()->Grid();
    QAbstractItemModel *m = grid->model();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->rowCount(), 1000);
    // Every text of the first rows fits its column, the title too; the long text far down
    // the block does not widen its column past a share of the grid.
    const QFontMetrics fm(grid->font());
    for (int c = 0; c < m->columnCount(); ++c) {
        SCOPED_TRACE(c);
        int widest = QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(m->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < 50; ++r)
            widest = std::max(widest, fm.horizontalAdvance(m->index(r, c).data().toString()));
        EXPECT_GE(grid->columnWidth(c), widest);
        EXPECT_LT(grid->columnWidth(c), widest + fm.averageCharWidth() * 8);
    }
    // The double and the time stamp read whole, with their year.
    EXPECT_EQ(m->index(8, 1).data().toString(), QStringLiteral("1.1111111009999999"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("2024-01-01 08:07:01"));
    // The grid has the room of a screen of rows, not three or four.
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    EXPECT_GE(grid->viewport()->height() / rowHeight, 12) << grid->viewport()->height();
    // Chinese and Japanese data draws with the system's face where the embedded ones hold
    // no glyph for it, in the grid and in the explorer.
    const QString cjk = m->index(2, 3).data().toString();
    EXPECT_EQ(cjk, QStringLiteral("東京 データ 北京"));
    if (SystemHasCjkFace()) {
        EXPECT_TRUE(DrawnWhole(cjk, grid->font()));
        EXPECT_TRUE(DrawnWhole(cjk, w.Palvenor1->font()));
        // The names the painters ask for are the embedded faces, which fall back the same way.
        EXPECT_TRUE(DrawnWhole(cjk, QFont(QStringLiteral("Segoe UI"), 9)));
    } else {
        ADD_FAILURE() << "no Chinese face on the system: the test packages hold one";
    }
    SetDialogHook(nullptr);
    QLocale::setDefault(before);
}

// The explorer's width, the work area's split and the result's height go with the project:
// saved, changed and brought back when the project is opened again.
TEST(ResultRoom, DividersComeBackWithTheProject)
{
    ApplyUiFont(*qApp);
    SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Cancel, {}}; });
    TForm3 w;
    w.resize(1600, 1000);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Label9Click();
    auto *explorerSplit = qobject_cast<QSplitter *>(w.ExplorerArea()->parentWidget());
    auto *workSplit = qobject_cast<QSplitter *>(w.PageControl()->parentWidget());
    ASSERT_TRUE(explorerSplit && workSplit);
    explorerSplit->setSizes({320, 1280});
    workSplit->setSizes({300, 600});
    w.SQLEditor1->ResultHeight = 350;
    w.SQLEditor1->ResultHeightChosen = true;
    QApplication::processEvents();
    const QList<int> explorer = explorerSplit->sizes(), work = workSplit->sizes();
    const QString path = qvtest::ScratchDir() + QStringLiteral("/dividers.qvp");
    QFile::remove(path);
    QString error;
    ASSERT_TRUE(w.ExplorerPort->SaveProjectFile(path, &error)) << error.toStdString();

    explorerSplit->setSizes({187, 1413});
    workSplit->setSizes({700, 200});
    w.SQLEditor1->ResultHeight = 200;
    ASSERT_TRUE(w.ExplorerPort->LoadProjectFile(path, &error)) << error.toStdString();
    QApplication::processEvents();
    EXPECT_EQ(explorerSplit->sizes(), explorer);
    EXPECT_EQ(workSplit->sizes(), work);
    EXPECT_EQ(w.SQLEditor1->ResultHeight, 350);
    SetDialogHook(nullptr);
}
