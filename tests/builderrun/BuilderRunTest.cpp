// The builder's run path on SQLite: typed parameters, the results window's
// paging, filter, sort, editing and apply, exports, row scripts, the BLOB hex
// view and the column statistics, driven offscreen.
#include "TestSupport.h"

#include "editor/EditorText.h"
#include "editor/results/ResultSession.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/run/BuilderRun.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/run/QueryResultsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QUuid>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// ---------------------------------------------------------------- statement text

TEST(BuilderRunText, TypedParametersAreCastPerDialectAndLiteralsKeepTheirMarkers)
{
    struct Case {
        TSQLDialect Dialect;
        const char *Sql;
        QList<TParamValueType> Types;
        const char *Expected;
    };
    // Text parameters keep their bare marker, and a marker that occurs twice is cast at both
    // places. The type names follow the dialect: an integer is BIGINT for PostgreSQL and SIGNED
    // for MySQL, a timestamp is DATETIME there. Colons inside a literal, a comment or the ::
    // operator are no markers and stay as they are.
    const Case cases[] = {
        {sdPostgreSQL, "SELECT * FROM t WHERE id = :id AND name = :n", {pvInteger, pvText},
         "SELECT * FROM t WHERE id = CAST(:id AS BIGINT) AND name = :n"},
        {sdMySQL, "SELECT * FROM t WHERE id = :id OR id2 = :id", {pvInteger},
         "SELECT * FROM t WHERE id = CAST(:id AS SIGNED) OR id2 = CAST(:id AS SIGNED)"},
        {sdMySQL, "SELECT * FROM t WHERE d >= :d", {pvTimestamp}, "SELECT * FROM t WHERE d >= CAST(:d AS DATETIME)"},
        {sdFirebird, "SELECT ':x', a FROM t WHERE a = :a -- :c", {pvDecimal},
         "SELECT ':x', a FROM t WHERE a = CAST(:a AS DECIMAL(18,6)) -- :c"},
        {sdPostgreSQL, "SELECT x::int FROM t WHERE d = :d", {pvDate}, "SELECT x::int FROM t WHERE d = CAST(:d AS DATE)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        const QString sql = QString::fromUtf8(c.Sql);
        // Types are matched to names by position, so there must be one name per distinct
        // parameter. In the second case :id occurs twice but has a single type.
        const QStringList names = ScanParameters(sql, c.Dialect);
        EXPECT_EQ(TypedParameterStatement(sql, c.Dialect, names, c.Types), QString::fromUtf8(c.Expected));
    }
}

TEST(BuilderRunText, ParameterTakesTheTypeOfTheColumnItIsComparedWith)
{
    const QList<QPair<QString, QString>> cols = {{"id", "INTEGER"}, {"name", "VARCHAR(40)"}, {"price", "NUMERIC(10,2)"},
                                                 {"born", "DATE"}};
    // Covers a qualified column, a quoted one and several operators. :free stands on the left of a
    // constant with no column beside it, so it falls back to text.
    const QString sql = QStringLiteral("SELECT * FROM t WHERE t.id = :id AND \"name\" LIKE :n AND price >= :p AND born < :b AND :free = 1");
    EXPECT_EQ(ParamTypeFromColumns(sql, sdPostgreSQL, "id", cols), pvInteger);
    EXPECT_EQ(ParamTypeFromColumns(sql, sdPostgreSQL, "n", cols), pvText);
    EXPECT_EQ(ParamTypeFromColumns(sql, sdPostgreSQL, "p", cols), pvDecimal);
    EXPECT_EQ(ParamTypeFromColumns(sql, sdPostgreSQL, "b", cols), pvDate);
    EXPECT_EQ(ParamTypeFromColumns(sql, sdPostgreSQL, "free", cols), pvText);
}

TEST(BuilderRunText, StatisticsNumericTestAndStatementPerDialect)
{
    for (const char *t : {"INTEGER", "int4", "BIGINT", "NUMERIC(10,2)", "DECIMAL", "DOUBLE PRECISION", "REAL", "FLOAT"})
        EXPECT_TRUE(IsStatsNumericType(QString::fromLatin1(t))) << t;
    // Several of these contain the name of a numeric type, such as INT in POINT and INTERVAL or
    // NUM in ENUM. A plain substring search would take them for numbers and ask the server for an
    // average it cannot compute.
    for (const char *t : {"POINT", "INTERVAL", "INTERVAL DAY TO SECOND", "ENUM('a','b')", "VARCHAR(20)", "DATE", "TEXT", "MULTIPOINT"})
        EXPECT_FALSE(IsStatsNumericType(QString::fromLatin1(t))) << t;
    // For a column that is not numeric, minimum and maximum are taken over the value cast to at
    // most 200 characters, and there is no average. A numeric column, as in the next check, is
    // compared uncast, so that 10 is larger than 9.
    EXPECT_EQ(ColumnStatsStatement(sdMySQL, "orders", "note", false),
              "SELECT\n  COUNT(*) AS cnt_total,\n  COUNT(`note`) AS cnt_notnull,\n  COUNT(DISTINCT `note`) AS cnt_distinct,\n"
              "  MIN(CAST(`note` AS CHAR(200))) AS val_min,\n  MAX(CAST(`note` AS CHAR(200))) AS val_max\nFROM `orders`");
    EXPECT_EQ(ColumnStatsStatement(sdPostgreSQL, "orders", "qty", true),
              "SELECT\n  COUNT(*) AS cnt_total,\n  COUNT(\"qty\") AS cnt_notnull,\n  COUNT(DISTINCT \"qty\") AS cnt_distinct,\n"
              "  MIN(\"qty\") AS val_min,\n  MAX(\"qty\") AS val_max,\n  AVG(\"qty\") AS val_avg\nFROM \"orders\"");
    EXPECT_TRUE(ColumnStatsStatement(sdFirebird, "T", "C", false).contains("CAST(\"C\" AS VARCHAR(200))"));
}

TEST(BuilderRunText, HexDumpLinesOfSixteenBytes)
{
    QByteArray b;
    for (int i = 0; i < 17; ++i)
        b += char(0x41 + i);
    const QStringList lines = HexDump(b).split("\r\n");
    // Seventeen bytes make two lines. Each ends in CRLF, so the split yields a third, empty part.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "00000000  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  |ABCDEFGHIJKLMNOP|");
    // The width adds up as 8 for the offset, 2 spaces, 23 for eight bytes, 2 spaces, 23 for the
    // other eight, 2 spaces and 18 for the text between its bars.
    EXPECT_EQ(lines[0].size(), 78);
    // A short line is padded so that its text starts in the same column as in a full one. One byte
    // uses 12 characters with the offset; 47 spaces and one more put the bar at position 60, as
    // above.
    EXPECT_EQ(lines[1], "00000010  51" + QString(3 * 15 + 1 + 1, ' ') + " |Q|");
    EXPECT_EQ(HexDump(QByteArray::fromHex("00ff")), "00000000  00 FF" + QString(3 * 14 + 1 + 1, ' ') + " |..|\r\n");
    EXPECT_TRUE(HexDump(QByteArray()).isEmpty());
}

// ---------------------------------------------------------------- the window on SQLite

class ResultsWindow : public ::testing::Test {
protected:
    // Gives each test a database file of its own with 1503 rows in t: ids 1 to 1500 for paging,
    // and 2001 to 2003 with special labels, a NULL and a BLOB. It also replaces the dialogs, so
    // that no test waits for a user.
    void SetUp() override
    {
        File = qvtest::ScratchDir() + QStringLiteral("/br_%1.db").arg(QUuid::createUuid().toString(QUuid::Id128));
        Conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + File};
        ASSERT_TRUE(Conn.Open());
        QSqlQuery q(Conn.Database());
        // label is UNIQUE so that a test can make a save fail halfway; amount and data supply a
        // NULL and a BLOB.
        ASSERT_TRUE(q.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, label TEXT UNIQUE, amount REAL, data BLOB)"));
        ASSERT_TRUE(q.exec("CREATE TABLE u (id INTEGER PRIMARY KEY, t_id INTEGER, note TEXT)"));
        ASSERT_TRUE(q.exec("CREATE TABLE nokey (a TEXT, b TEXT)"));
        // One transaction around the inserts; otherwise SQLite would commit each of the 1500 rows
        // separately, which is far slower.
        Conn.Database().transaction();
        for (int i = 1; i <= 1500; ++i)
            q.exec(QStringLiteral("INSERT INTO t (id, label, amount) VALUES (%1, 'l%1', %2)").arg(i).arg(i * 1.5));
        // As LIKE patterns, "a%b" would also match "axb". These labels show whether the filter
        // takes such characters literally.
        q.exec("INSERT INTO t (id, label, amount, data) VALUES (2001, 'a%b', NULL, x'0001FF')");
        q.exec("INSERT INTO t (id, label, amount) VALUES (2002, 'axb', 1)");
        q.exec("INSERT INTO t (id, label, amount) VALUES (2003, 'a_c', 2)");
        q.exec("INSERT INTO u VALUES (1, 1, 'n1')");
        q.exec("INSERT INTO nokey VALUES ('x', 'y')");
        Conn.Database().commit();
        // Records each request before it is answered. Save dialogs get the path in SaveAs, all
        // others the button in Answer, so a test sets these two before the step that asks.
        SetDialogHook([this](const TDialogRequest &r) {
            Asked << r;
            if (r.Kind == TDialogKind::SaveFile)
                return TDialogAnswer{QMessageBox::Ok, SaveAs};
            return TDialogAnswer{Answer, QString()};
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to go before the fixture is destroyed.
        SetDialogHook(nullptr);
        Conn.Close();
    }
    // Returns once the statement is done, so callers can look at the model right away. Model() is
    // null after a command or an error, hence the checks in the tests before it is used.
    std::unique_ptr<TQueryResultsWindow> Run(const QString &sql, const QStringList &values = {})
    {
        auto w = std::make_unique<TQueryResultsWindow>(&Conn, sql, values);
        w->Start();
        w->Wait();
        return w;
    }
    // Reads straight from the database, past the window, to tell a saved value from one that is
    // only shown. Without a row the result is an invalid QVariant, which converts to 0 or an empty
    // text.
    QVariant Scalar(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        q.exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }

    QString File;
    TDBConnection Conn;
    QList<TDialogRequest> Asked;
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    // An empty path stands for a cancelled save dialog.
    QString SaveAs;
};

TEST_F(ResultsWindow, PagesInBlocksAndAsksBeforeDroppingPendingEdits)
{
    auto w = Run("SELECT id, label FROM t ORDER BY id");
    ASSERT_TRUE(w->Model());
    // The first block holds 1000 of the 1503 rows. The "(+)" in the info text below says that more
    // follow.
    EXPECT_EQ(w->Model()->rowCount(), 1000);
    EXPECT_TRUE(w->NextButton()->isEnabled());
    EXPECT_FALSE(w->PrevButton()->isEnabled());
    EXPECT_TRUE(w->windowTitle().contains(Tr(QStringLiteral("qr.w_caption")).arg(2).arg(1000)));
    EXPECT_TRUE(w->InfoText().startsWith(Tr("msg.rows_block_pre") + QString("1 ") + QChar(0x2013) + " 1000 (+)")) << w->InfoText().toStdString();

    // An edit not applied: No keeps the page and the edit.
    w->ToggleEdit();
    ASSERT_TRUE(w->Model()->EditMode());
    ASSERT_TRUE(w->Proxy()->setData(w->Proxy()->index(0, 1), "changed"));
    Answer = QMessageBox::No;
    // PageClick(false) goes forward, as the offset of 1000 after the second call shows.
    w->PageClick(false);
    w->Wait();
    EXPECT_EQ(w->Session()->BlockOffset(), 0);
    EXPECT_TRUE(w->Model()->HasPendingChanges());
    ASSERT_FALSE(Asked.isEmpty());
    EXPECT_EQ(Asked.last().Kind, TDialogKind::Question);

    Answer = QMessageBox::Yes;
    w->PageClick(false);
    w->Wait();
    EXPECT_EQ(w->Session()->BlockOffset(), 1000);
    // 1503 rows less the 1000 of the first block leave 503, so this block is the last and Next is
    // off. Its first row has the id 1001.
    EXPECT_EQ(w->Model()->rowCount(), 503);
    EXPECT_TRUE(w->PrevButton()->isEnabled());
    EXPECT_FALSE(w->NextButton()->isEnabled());
    EXPECT_EQ(w->Model()->index(0, 0).data(Qt::UserRole).toInt(), 1001);
    // Answering Yes drops the edit; it does not save it. The database still has the old label.
    EXPECT_EQ(Scalar("SELECT label FROM t WHERE id = 1").toString(), "l1");
}

// A block is read off the UI thread: presses of Next, Prev and the exports while it is
// read are refused, and the block asked for first arrives.
TEST_F(ResultsWindow, PressesWhileABlockIsReadAreRefused)
{
    auto w = Run("SELECT id, label FROM t ORDER BY id");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Asked.clear();
    // Connected before the click, so that a block that finishes quickly is counted too.
    QSignalSpy finished(w->Session(), &TResultSession::Finished);
    QTest::mouseClick(w->NextButton(), Qt::LeftButton);
    EXPECT_FALSE(w->NextButton()->isEnabled());
    // The second click meets a disabled button, but PageClick is called directly and so does not
    // pass through one. The window has to refuse it by itself, or the offset would not stay at
    // 1000.
    QTest::mouseClick(w->NextButton(), Qt::LeftButton);
    QTest::mouseClick(w->PrevButton(), Qt::LeftButton);
    w->PageClick(false);
    // wait() sees only signals that arrive after it starts. The count is looked at first, or a
    // block already read would cost the full ten seconds and fail the test.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    w->Wait();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(w->Session()->BlockOffset(), 1000);
    EXPECT_EQ(w->Model()->rowCount(), 503);
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_TRUE(w->PrevButton()->isEnabled());
}

TEST_F(ResultsWindow, FilterTakesPercentAndUnderscoreLiterallyAndSortFlips)
{
    auto w = Run("SELECT id, label, amount FROM t WHERE id > 2000");
    ASSERT_EQ(w->Model()->rowCount(), 3);
    struct Case {
        const char *Text;
        int Rows;
    };
    // "a%b" finds one row and not "axb", so the percent sign is literal. "A" finds all three
    // because case is ignored, and a filter of spaces alone counts as no filter.
    for (const Case &c : {Case{"a%b", 1}, Case{"a_c", 1}, Case{"A", 3}, Case{"  ", 3}, Case{"zz", 0}}) {
        SCOPED_TRACE(c.Text);
        w->FilterEdit()->setText(QString::fromUtf8(c.Text));
        w->ApplyFilter();
        EXPECT_EQ(w->Proxy()->rowCount(), c.Rows);
    }
    w->FilterEdit()->setText("a%b");
    w->ApplyFilter();
    EXPECT_TRUE(w->InfoText().startsWith("1 / 3" + Tr("msg.rows_filtered"))) << w->InfoText().toStdString();
    w->ClearFilter();
    EXPECT_EQ(w->Proxy()->rowCount(), 3);

    // The first sort on a column is ascending and a second one on the same column turns it round,
    // so the first visible id goes from 2001 to 2003.
    w->SortColumn(0);
    EXPECT_EQ(w->VisibleRows().first().first().toInt(), 2001);
    w->SortColumn(0);
    EXPECT_EQ(w->VisibleRows().first().first().toInt(), 2003);
    // NULL sorts first ascending.
    w->SortColumn(2);
    EXPECT_TRUE(w->VisibleRows().first()[2].isNull());
}

TEST_F(ResultsWindow, ApplySavesInOneTransactionAndAFailureKeepsEveryChangePending)
{
    auto w = Run("SELECT id, label FROM t WHERE id > 2000");
    w->ToggleEdit();
    ASSERT_TRUE(w->ApplyButton()->isEnabled());
    // The second change breaks the UNIQUE rule: nothing is saved, both stay pending.
    ASSERT_TRUE(w->Proxy()->setData(w->Proxy()->index(0, 1), "fresh"));
    // The label "a_c" already belongs to row 2003. The first change is valid by itself, so the
    // count of "fresh" below shows whether it was rolled back together with the second.
    ASSERT_TRUE(w->Proxy()->setData(w->Proxy()->index(1, 1), "a_c"));
    Asked.clear();
    w->ApplyChanges();
    ASSERT_FALSE(Asked.isEmpty());
    EXPECT_EQ(Asked.last().Kind, TDialogKind::Error);
    // Both changes stay pending, including the one the database had accepted, so the user can
    // correct the bad value and apply again.
    EXPECT_EQ(w->Model()->PendingCount(), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM t WHERE label = 'fresh'").toInt(), 0);

    // Edits the same cell again, which replaces the value that failed. Both rows are then saved in
    // one go.
    ASSERT_TRUE(w->Proxy()->setData(w->Proxy()->index(1, 1), "other"));
    w->ApplyChanges();
    EXPECT_FALSE(w->Model()->HasPendingChanges());
    EXPECT_EQ(Scalar("SELECT id FROM t WHERE label = 'fresh'").toInt(), 2001);
    EXPECT_EQ(Scalar("SELECT id FROM t WHERE label = 'other'").toInt(), 2002);

    // With nothing left to undo, this leaves edit mode and switches Apply off.
    w->UndoChanges();
    EXPECT_FALSE(w->Model()->EditMode());
    EXPECT_FALSE(w->ApplyButton()->isEnabled());
}

TEST_F(ResultsWindow, ResultsOverSeveralTablesOrDerivedOnesAreReadOnlyWithTheReason)
{
    // A join, a derived table and a comma join: in none of them can the window tie a row to a
    // single table by a key, so editing is refused as a whole.
    for (const char *sql : {"SELECT t.id, u.note FROM t JOIN u ON u.t_id = t.id", "SELECT * FROM (SELECT id, label FROM t) d",
                            "SELECT t.id FROM t, u"}) {
        auto w = Run(QString::fromUtf8(sql));
        ASSERT_TRUE(w->Model()) << sql;
        EXPECT_FALSE(w->Model()->CanModify()) << sql;
        EXPECT_FALSE(w->Model()->NotEditableReason().isEmpty()) << sql;
        Asked.clear();
        w->ToggleEdit();
        EXPECT_FALSE(w->Model()->EditMode()) << sql;
        // The reason appears twice, in the info line and in the dialog that answers the attempt to
        // edit.
        EXPECT_TRUE(w->InfoText().contains(Tr("editor.qr_read_only") + w->Model()->NotEditableReason())) << sql;
        ASSERT_FALSE(Asked.isEmpty()) << sql;
        EXPECT_TRUE(Asked.last().Text.contains(w->Model()->NotEditableReason())) << sql;
    }
    // A sub-query in the select list is a column of no table: it stays read-only.
    auto w = Run("SELECT id, (SELECT COUNT(*) FROM u) AS n, label FROM t WHERE id = 1");
    w->ToggleEdit();
    ASSERT_TRUE(w->Model()->EditMode());
    // Editing is decided per column here: the counted column refuses setData, while label next to
    // it stays editable.
    EXPECT_FALSE(w->Model()->ColumnEditable(1));
    EXPECT_TRUE(w->Model()->ColumnEditable(2));
    EXPECT_FALSE(w->Proxy()->setData(w->Proxy()->index(0, 1), 5));
}

TEST_F(ResultsWindow, TypedParameterRunsAndCommandsReportRowsAffected)
{
    // The value arrives as text and the cast in the statement turns it into an integer, so "7"
    // finds the row with the label l7.
    auto w = Run(TypedParameterStatement("SELECT id, label FROM t WHERE id = :id", sdSQLite, {"id"}, {pvInteger}), {"7"});
    ASSERT_TRUE(w->Model());
    ASSERT_EQ(w->Model()->rowCount(), 1);
    EXPECT_EQ(w->Model()->index(0, 1).data(Qt::UserRole).toString(), "l7");
    // An empty value binds NULL: no row.
    auto none = Run("SELECT id FROM t WHERE id = :id", {""});
    EXPECT_EQ(none->Model()->rowCount(), 0);

    auto cmd = Run("UPDATE t SET amount = 0 WHERE id IN (1, 2, 3)");
    // A command has no result set and therefore no model. The window reports the number of rows
    // instead, with a separate text for exactly one row, and editing and export are off.
    EXPECT_FALSE(cmd->Model());
    EXPECT_EQ(cmd->windowTitle(), Tr("editor.qr_title_exec"));
    EXPECT_EQ(cmd->InfoText(), QString("OK ") + QChar(0x2014) + " 3 " + Tr("editor.qr_rows_affected"));
    auto one = Run("DELETE FROM t WHERE id = 1500");
    EXPECT_EQ(one->InfoText(), QString("OK ") + QChar(0x2014) + " 1 " + Tr("editor.qr_row_affected"));
    EXPECT_FALSE(cmd->EditButton()->isEnabled());
    EXPECT_FALSE(cmd->ExportButton(efCSV)->isEnabled());

    // A failing statement still gives a usable window: the title says so and the info text carries
    // the message.
    auto bad = Run("SELECT nothing FROM nowhere");
    EXPECT_EQ(bad->windowTitle(), Tr("editor.qr_title_error"));
    EXPECT_TRUE(bad->InfoText().startsWith(Tr("msg.error_prefix"))) << bad->InfoText().toStdString();
}

TEST_F(ResultsWindow, ExportsWriteTheFilteredRowsInGridOrder)
{
    auto w = Run("SELECT id, label FROM t WHERE id > 2000");
    // All three labels contain an a, so three rows remain; sorting twice then puts them in
    // descending order, which the file has to follow.
    w->FilterEdit()->setText("a");
    w->ApplyFilter();
    w->SortColumn(0);
    w->SortColumn(0);
    SaveAs = qvtest::ScratchDir() + "/br_out.csv";
    ASSERT_TRUE(w->Export(efCSV));
    QFile f(SaveAs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The CSV starts with a UTF-8 BOM, quotes every field, numbers included, and ends lines with
    // CRLF.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF\"id\",\"label\"\r\n\"2003\",\"a_c\"\r\n\"2002\",\"axb\"\r\n\"2001\",\"a%b\"\r\n"));
    // A path without an extension gets the one of the format, so the file is looked for under
    // ".json". Numbers stay unquoted there, and three rows need two separators.
    SaveAs = qvtest::ScratchDir() + "/br_out";
    ASSERT_TRUE(w->Export(efJSON));
    QFile j(SaveAs + ".json");
    ASSERT_TRUE(j.open(QIODevice::ReadOnly));
    const QByteArray json = j.readAll();
    EXPECT_TRUE(json.contains("{\"id\":2003,\"label\":\"a_c\"}")) << json.constData();
    EXPECT_EQ(json.count("\r\n,\r\n"), 2);
    // Cancelled dialog: nothing written, nothing said.
    SaveAs.clear();
    Asked.clear();
    EXPECT_FALSE(w->Export(efCSV));
    // The one request is the save dialog itself; a message after it would make two.
    EXPECT_EQ(Asked.size(), 1);
}

TEST_F(ResultsWindow, RowScriptsKeyOnThePrimaryKeyWithTypedLiterals)
{
    auto w = Run("SELECT id, label, amount FROM t WHERE id IN (2001, 2002) ORDER BY id");
    QString reason;
    // The key appears only in the WHERE part and is not set. Values are written by type: text in
    // quotes, numbers bare, and a missing amount as NULL.
    EXPECT_EQ(RowUpdateScript(*w->Model(), w->VisibleRows(), sdSQLite, &reason),
              "UPDATE t SET \"label\" = 'a%b', \"amount\" = NULL WHERE \"id\" = 2001;\r\n"
              "UPDATE t SET \"label\" = 'axb', \"amount\" = 1 WHERE \"id\" = 2002;\r\n");
    // The quoting follows the dialect that is passed in, not the connection: the rows come from
    // SQLite and the names get MySQL's backticks. An INSERT includes the key column.
    EXPECT_EQ(RowInsertScript(*w->Model(), w->VisibleRows(), sdMySQL, &reason),
              "INSERT INTO t (`id`, `label`, `amount`) VALUES (2001, 'a%b', NULL);\r\n"
              "INSERT INTO t (`id`, `label`, `amount`) VALUES (2002, 'axb', 1);\r\n");
    // Without a primary key the UPDATE script is refused with the reason.
    auto nk = Run("SELECT a, b FROM nokey");
    reason.clear();
    EXPECT_TRUE(RowUpdateScript(*nk->Model(), nk->VisibleRows(), sdSQLite, &reason).isEmpty());
    EXPECT_FALSE(reason.isEmpty());
    Asked.clear();
    // Takes the same path through the window, which has to show the reason to the user instead of
    // copying an empty script.
    nk->CopyScript(true);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Text, Tr("editor.qr_no_script") + reason);
}

// A table whose name holds the quote, keyed by its INTEGER PRIMARY KEY: edited and saved
// by that key, and its row scripts name the key.
TEST_F(ResultsWindow, TableNamedWithAQuoteEditsByItsKey)
{
    QSqlQuery q(Conn.Database());
    // The doubled quote stands for a single one, so the table is named it"em. The name has to be
    // doubled again wherever a statement is built from it, both when saving and in the row
    // scripts.
    ASSERT_TRUE(q.exec("CREATE TABLE \"it\"\"em\" (id INTEGER PRIMARY KEY, label TEXT)"));
    ASSERT_TRUE(q.exec("INSERT INTO \"it\"\"em\" VALUES (1, 'one'), (2, 'two')"));
    auto w = Run("SELECT id, label FROM \"it\"\"em\" ORDER BY id");
    ASSERT_TRUE(w->Model());
    ASSERT_TRUE(w->Model()->CanModify()) << w->Model()->NotEditableReason().toStdString();
    EXPECT_EQ(w->Model()->Key().KindText, "primary key");
    w->ToggleEdit();
    ASSERT_TRUE(w->Model()->EditMode());
    ASSERT_TRUE(w->Proxy()->setData(w->Proxy()->index(1, 1), "edited"));
    w->ApplyChanges();
    EXPECT_FALSE(w->Model()->HasPendingChanges());
    // The inner query sorts before the labels are joined, so the text shows which row was changed:
    // the second, and not the first.
    EXPECT_EQ(Scalar("SELECT group_concat(label, ',') FROM (SELECT label FROM \"it\"\"em\" ORDER BY id)").toString(), "one,edited");
    QString reason;
    EXPECT_EQ(RowUpdateScript(*w->Model(), w->VisibleRows().mid(0, 1), sdSQLite, &reason),
              "UPDATE \"it\"\"em\" SET \"label\" = 'one' WHERE \"id\" = 1;\r\n") << reason.toStdString();
}

TEST_F(ResultsWindow, BlobButtonFollowsTheColumnTypes)
{
    // The button depends on the column types of the result: data turns it on, and a result without
    // a BLOB column leaves it off.
    auto w = Run("SELECT id, data FROM t WHERE id = 2001");
    EXPECT_TRUE(w->BlobButton()->isEnabled());
    auto plain = Run("SELECT id, label FROM t WHERE id = 1");
    EXPECT_FALSE(plain->BlobButton()->isEnabled());
}

TEST_F(ResultsWindow, ColumnStatisticsCountNullsAndSkipAverageForText)
{
    QSqlQuery q(Conn.Database());
    ASSERT_TRUE(q.exec("CREATE TABLE s (n INTEGER, txt TEXT)"));
    // Ten rows: three of NULL, then 4 to 10 as numbers and v4 to v10 as text. This gives 10 in
    // total, 7 not null, 3 NULL and 7 distinct, with 4 as minimum and 10 as maximum.
    for (int i = 1; i <= 10; ++i)
        q.exec(i <= 3 ? QStringLiteral("INSERT INTO s VALUES (NULL, NULL)") : QStringLiteral("INSERT INTO s VALUES (%1, 'v%1')").arg(i));
    QList<TColumnStatsRow> rows;
    QString err;
    ASSERT_TRUE(ReadColumnStats(nullptr, &Conn, ColumnStatsStatement(sdSQLite, "s", "n", true), true, &rows, &err)) << err.toStdString();
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0].Value, "10");
    EXPECT_EQ(rows[1].Value, "7");
    EXPECT_EQ(rows[2].Value, "3");
    EXPECT_EQ(rows[3].Value, "7");
    EXPECT_EQ(rows[4].Value, "4");
    EXPECT_EQ(rows[5].Value, "10");
    EXPECT_EQ(rows[6].Label, Tr("editor.qr_stat_avg"));
    EXPECT_EQ(rows[2].Label, "NULL");
    ASSERT_TRUE(ReadColumnStats(nullptr, &Conn, ColumnStatsStatement(sdSQLite, "s", "txt", false), false, &rows, &err));
    ASSERT_EQ(rows.size(), 6);
    // Texts are compared character by character, so v10 is the minimum, because 1 sorts before 4,
    // and v9 is the maximum. The average row is missing for text, which leaves six rows.
    EXPECT_EQ(rows[4].Value, "v10");
    EXPECT_EQ(rows[5].Value, "v9");
    ASSERT_TRUE(q.exec("CREATE TABLE e (n INTEGER)"));
    // A table without rows is no error: the counts are 0 and the minimum is shown as "(null)". A
    // missing table, in contrast, makes the call fail with a message.
    ASSERT_TRUE(ReadColumnStats(nullptr, &Conn, ColumnStatsStatement(sdSQLite, "e", "n", true), true, &rows, &err));
    EXPECT_EQ(rows[0].Value, "0");
    EXPECT_EQ(rows[4].Value, "(null)");
    EXPECT_FALSE(ReadColumnStats(nullptr, &Conn, ColumnStatsStatement(sdSQLite, "missing", "n", true), true, &rows, &err));
    EXPECT_FALSE(err.isEmpty());
}

} // namespace

// ---------------------------------------------------------------- the builder's commands

TEST_F(ResultsWindow, BuilderRunsItsStatementAndRefusesWithoutConnectionOrTables)
{
    TOstrivel b;
    b.SetDialect(sdSQLite);
    Asked.clear();
    // The diagram is empty as well, but the missing connection is what gets reported.
    ExecuteBuilderQuery(b, nullptr);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Text, Tr("msg.no_connection"));
    // An empty diagram generates a comment only.
    Asked.clear();
    ExecuteBuilderQueryWithParameters(b, &Conn);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Text, Tr("msg.no_sql"));

    TQBTable *t = b.FindTable(b.Canvas->AddTable(QStringLiteral("u"), 40, 40));
    t->Fields.clear(); // the canvas gives a new node a key field of its own
    t->Fields.emplace_back(QStringLiteral("id"), QStringLiteral("INTEGER"), true, false);
    t->Fields.emplace_back(QStringLiteral("note"), QStringLiteral("TEXT"), false, false);
    Asked.clear();
    // Tells failures apart: -1 means that the results window did not open, -2 that it opened
    // without a result.
    int rows = -1;
    QString title;
    // Must be set up before the command runs, because the command does not return until its modal
    // window is closed.
    qvtest::OnNextModal([&](QWidget *w) {
        auto *r = qobject_cast<TQueryResultsWindow *>(w);
        ASSERT_TRUE(r);
        r->Wait();
        rows = r->Model() ? r->Model()->rowCount() : -2;
        title = r->windowTitle();
    });
    // Without markers the parameter command runs at once, without a dialog.
    ExecuteBuilderQueryWithParameters(b, &Conn);
    EXPECT_EQ(rows, 1) << b.GenerateSQL().toStdString();
    EXPECT_TRUE(title.contains(Tr(QStringLiteral("qr.w_caption")).arg(2).arg(1))) << title.toStdString();
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_FALSE(b.QueryHistory.empty());

    // The statistics of a field: NULL count from the two counts.
    QString stats;
    qvtest::OnNextModal([&](QWidget *w) {
        auto *d = qobject_cast<TColumnStatsDialog *>(w);
        ASSERT_TRUE(d);
        stats = d->windowTitle();
        rows = d->Grid()->rowCount();
    });
    // The index 1 is the field note. As a text field it has six figures, without an average.
    AnalyzeBuilderField(b, t->Id, 1, &Conn);
    EXPECT_EQ(stats, Tr("editor.qr_stats_title") + "u.note [OK]");
    EXPECT_EQ(rows, 6);
    // Out of range or closed: nothing at all.
    Asked.clear();
    // Two fields have the indexes 0 and 1, so 2 is out of range. An unknown table id and a missing
    // connection are ignored just as quietly.
    AnalyzeBuilderField(b, t->Id, 2, &Conn);
    AnalyzeBuilderField(b, t->Id + 100, 0, &Conn);
    AnalyzeBuilderField(b, t->Id, 0, nullptr);
    EXPECT_TRUE(Asked.isEmpty());
}

// The statistics of a field are counted while the window goes on: a second request for
// them meanwhile is refused, and the first one's figures arrive in their window.
TEST_F(ResultsWindow, SecondFieldAnalysisWhileOneCountsIsRefused)
{
    TOstrivel b;
    b.SetDialect(sdSQLite);
    TQBTable *t = b.FindTable(b.Canvas->AddTable(QStringLiteral("u"), 40, 40));
    t->Fields.clear();
    t->Fields.emplace_back(QStringLiteral("id"), QStringLiteral("INTEGER"), true, false);
    t->Fields.emplace_back(QStringLiteral("note"), QStringLiteral("TEXT"), false, false);
    QStringList shown;
    QTimer closer;
    // Closes a statistics window as soon as one is active and notes its title. Without it the call
    // below would stay in the modal window.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<TColumnStatsDialog *>(QApplication::activeModalWidget())) {
            shown << d->windowTitle();
            d->reject();
        }
    });
    closer.start(10);
    // The first event the count lets through: the user asks for the other field.
    QTimer::singleShot(0, [&] { AnalyzeBuilderField(b, t->Id, 0, &Conn); });
    AnalyzeBuilderField(b, t->Id, 1, &Conn);
    // Gives a second window time to open, so that the timer would note it too. Just one title in
    // the list proves that the other request was refused and not merely delayed.
    QTest::qWait(50);
    EXPECT_EQ(shown, QStringList{Tr("editor.qr_stats_title") + "u.note [OK]"});
}

TEST_F(ResultsWindow, CancelStopsALongRunAndTheWindowStaysUsable)
{
    // Counts through 300 million generated rows, which keeps SQLite busy long enough to be
    // cancelled and needs no large table.
    TQueryResultsWindow w(&Conn,
                          "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300000000) "
                          "SELECT COUNT(*) FROM c",
                          {});
    w.Start();
    EXPECT_TRUE(w.CancelButton()->isEnabled());
    QTimer::singleShot(200, &w, [&w] { w.CancelButton()->click(); });
    QElapsedTimer clock;
    clock.start();
    // The timer's click and the end of the run are both delivered by the event loop, so events
    // must be processed here. The limit of 20 seconds keeps the test from hanging if the cancel
    // has no effect.
    while (w.Session()->Busy() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    w.Wait();
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_FALSE(w.CancelButton()->isEnabled());
    // A cancelled run ends like a failed one, with the error title, and Cancel is off again.
    EXPECT_EQ(w.windowTitle(), Tr("editor.qr_title_error"));
}

TEST_F(ResultsWindow, BlobViewerShowsTheHexDumpOfTheSelectedValue)
{
    auto w = Run("SELECT id, label, data FROM t WHERE id = 2001");
    w->Grid()->setCurrentIndex(w->Proxy()->index(0, 1)); // not a BLOB column: the first BLOB column is shown
    QString label, memo;
    qvtest::OnNextModal([&](QWidget *d) {
        label = d->findChild<QLabel *>()->text();
        memo = d->findChild<QPlainTextEdit *>()->toPlainText();
    });
    w->ShowBlobViewer();
    // The 3 is the length of the value in bytes. None of 00, 01 and FF is a printable character,
    // so the text part of the dump is three dots.
    EXPECT_EQ(label, QString("data ") + QChar(0x2014) + Tr(QStringLiteral("qr.w_blob")).arg(3));
    EXPECT_TRUE(memo.startsWith("00000000  00 01 FF ")) << memo.toStdString();
    EXPECT_TRUE(memo.trimmed().endsWith("|...|")) << memo.toStdString();
    auto plain = Run("SELECT id FROM t WHERE id = 1");
    Asked.clear();
    plain->ShowBlobViewer();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Text, Tr("msg.no_blob_field"));
}

// A long value shows its start, as much as the view lays out without blocking the window,
// and the label says how much of it (a long text: the server tests).
TEST_F(ResultsWindow, BlobViewerShowsTheStartOfALongValueAndSaysSo)
{
    // The value is an expression and belongs to no table, which does not keep the viewer from
    // showing it.
    auto w = Run("SELECT zeroblob(200000) AS data");
    QString label, memo;
    qvtest::OnNextModal([&](QWidget *d) {
        label = d->findChild<QLabel *>()->text();
        memo = d->findChild<QPlainTextEdit *>()->toPlainText();
    });
    w->Grid()->setCurrentIndex(w->Proxy()->index(0, 0));
    w->ShowBlobViewer();
    // The label gives both sizes, the whole value and the part shown. A dump line covers 16 bytes,
    // so the part is ViewLines times 16, and the text has as many line breaks as lines.
    EXPECT_EQ(label, QString("data ") + QChar(0x2014) + Tr(QStringLiteral("qr.w_blob_start")).arg(200000).arg(ViewLines * 16));
    EXPECT_EQ(memo.count(QLatin1Char('\n')), ViewLines);
    EXPECT_TRUE(memo.startsWith("00000000  00 00 ")) << memo.left(80).toStdString();
}

TEST_F(ResultsWindow, BuilderParameterTakesTheColumnTypeAndBindsTheTypedValue)
{
    TOstrivel b;
    b.SetDialect(sdSQLite);
    TQBTable *t = b.FindTable(b.Canvas->AddTable(QStringLiteral("t"), 40, 40));
    t->Fields.clear();
    t->Fields.emplace_back(QStringLiteral("id"), QStringLiteral("INTEGER"), true, false);
    t->Fields.emplace_back(QStringLiteral("label"), QStringLiteral("TEXT"), false, false);
    auto where = std::make_unique<TWhereNode>();
    where->Id = 1;
    where->TableId = t->Id;
    where->Field = QStringLiteral("id");
    where->Operator = woEqual;
    where->ValueType = wvParameter;
    where->Value1 = QStringLiteral("id");
    // The node moves into the model, which owns it from here on; where is empty afterwards. The
    // statement then has the marker :id compared with the field id.
    b.Model.WhereNodes.push_back(std::move(where));
    ASSERT_TRUE(b.GenerateSQL().contains(":id")) << b.GenerateSQL().toStdString();

    QString type;
    int rows = -1;
    QString label;
    // Two windows follow each other: the parameter dialog and then the results. The callback for
    // the second is set from inside the first, before accept(), since the results window opens
    // right after it.
    qvtest::OnNextModal([&](QWidget *w) {
        auto *d = qobject_cast<TBuilderParamsDialog *>(w);
        ASSERT_TRUE(d);
        // The type is already chosen when the dialog opens, taken from the INTEGER field that the
        // parameter is compared with.
        type = qobject_cast<QComboBox *>(d->Grid()->cellWidget(0, 1))->currentText();
        // The spaces around the number must not reach the statement as part of the value: the row
        // with the label l42 is still found.
        d->Grid()->item(0, 2)->setText("  42 ");
        // The results window follows once the dialog is accepted.
        qvtest::OnNextModal([&](QWidget *r) {
            auto *res = qobject_cast<TQueryResultsWindow *>(r);
            ASSERT_TRUE(res);
            res->Wait();
            rows = res->Model() ? res->Model()->rowCount() : -2;
            // If there is not exactly one row, the info text is kept instead, so that a failing
            // comparison prints the reason.
            label = rows == 1 ? res->Model()->index(0, 1).data(Qt::UserRole).toString() : res->InfoText();
        });
        d->accept();
    }, false);
    ExecuteBuilderQueryWithParameters(b, &Conn);
    EXPECT_EQ(type, "INTEGER");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(label, "l42");

    // Cancel runs nothing and says nothing.
    Asked.clear();
    rows = -1;
    // Does nothing with the dialog, so it closes without being accepted. That counts as a cancel,
    // and no message may follow.
    qvtest::OnNextModal([&](QWidget *) {});
    ExecuteBuilderQueryWithParameters(b, &Conn);
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(rows, -1);
}
