// The builder's results window and column statistics against PostgreSQL,
// MariaDB and Firebird: typed parameters, paging, filter, sort, edit and
// apply (one that waits on another session's lock included), export and
// statistics per column type.
#include "ServerHold.h"
#include "TestSupport.h"
#include "WaitPress.h"

#include "editor/EditorText.h"
#include "editor/results/ResultSession.h"
#include "platform/Connection.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/run/BuilderRun.h"
#include "querybuilder/run/QueryResultsWindow.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// One database server the suite runs on. DriverId opens the connection, Dialect selects the server
// settings and the SQL variants, and Name ends up in the test names, so it may hold only letters,
// digits and underscores.
struct TEngine {
    const char *Name;
    const char *DriverId;
    TSQLDialect Dialect;
    bool UpperNames; // the catalogue holds unquoted names in upper case
};

const TEngine Engines[] = {
    {"PostgreSQL", "PG", sdPostgreSQL, false},
    {"MariaDB", "MySQL", sdMySQL, false},
    {"Firebird", "FB", sdFirebird, true},
};

// Each test gets its own connection and a freshly filled table of 1500 rows, and the parameter is
// an index into Engines. The windows made by Run keep a pointer to Conn, so they must be gone
// before TearDown closes it; as locals of the test body they are.
class BuilderRunServer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        E = &Engines[GetParam()];
        // The settings are dereferenced two lines further down, so the requirement check has to
        // stay between.
        auto s = qvtest::ServerSettingsFor(E->Dialect);
        QV_REQUIRE_SERVER(s, E->Name);
        QString err;
        ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QLatin1String(E->DriverId), *s, &err)) << err.toStdString();
        // The test name carries the engine's name as a suffix, so the hash gives tests and engines
        // their own tables.
        Table = QStringLiteral("qv_br_%1").arg(qHash(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())) % 100000);
        Exec("DROP TABLE " + Table, true);
        Exec("CREATE TABLE " + Table +
             " (id INTEGER NOT NULL PRIMARY KEY, label VARCHAR(40) NOT NULL UNIQUE, amount NUMERIC(10,2), born DATE)");
        // The table is created before the transaction opens because Firebird can't fill a table
        // inside the transaction that creates it. One transaction for the inserts also spares 1500
        // separate commits.
        QSqlDatabase db = Conn.Database();
        db.transaction();
        QSqlQuery q(db);
        q.prepare("INSERT INTO " + Table + " (id, label, amount, born) VALUES (?, ?, ?, ?)");
        for (int i = 1; i <= 1500; ++i) {
            q.addBindValue(i);
            // Row 2 holds the one label with LIKE wildcards in it; the others are "l" and the id.
            q.addBindValue(i == 2 ? QStringLiteral("50%_off") : QStringLiteral("l%1").arg(i));
            // Every fourth amount is NULL, which makes 375 of 1500. The rest are half the id, from
            // 0.50 for id 1 to 749.50 for id 1499.
            q.addBindValue(i % 4 == 0 ? QVariant() : QVariant(i * 0.5));
            q.addBindValue(QDate(2020, 1, 1).addDays(i));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        db.commit();
        // Answers dialogs in place of a user and records each request. SaveAs is read when the
        // dialog comes up, so a test can set it just before exporting.
        SetDialogHook([this](const TDialogRequest &r) {
            Asked << r;
            if (r.Kind == TDialogKind::SaveFile)
                return TDialogAnswer{QMessageBox::Ok, SaveAs};
            return TDialogAnswer{QMessageBox::Yes, QString()};
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is taken out before the fixture goes away.
        SetDialogHook(nullptr);
        // googletest calls TearDown even when SetUp stopped early, so there may be no connection
        // to drop the table on.
        if (Conn.Connected())
            Exec("DROP TABLE " + Table, true);
        Conn.Close();
    }
    // The ASSERT leaves only this helper: a failed statement marks the test as failed, but the
    // calling test body runs on. With mayFail the result is ignored, as for dropping a table that
    // may not exist.
    void Exec(const QString &sql, bool mayFail = false)
    {
        QSqlQuery q(Conn.Database());
        const bool ok = q.exec(sql);
        if (!mayFail) {
            ASSERT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
    }
    // First column of the first row. A failed query or an empty result gives an invalid QVariant,
    // which reads as an empty string and so fails a comparison with an expected label.
    QVariant Scalar(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    // Returns once the query has ended, whether it worked or not. Tests check Model() before using
    // it and print InfoText() when it is missing.
    std::unique_ptr<TQueryResultsWindow> Run(const QString &sql, const QStringList &values = {})
    {
        auto w = std::make_unique<TQueryResultsWindow>(&Conn, sql, values);
        w->Start();
        w->Wait();
        return w;
    }
    // A name as the catalogue spells it, needed wherever it is compared with a reported column
    // name or put in quotes: "label" becomes "LABEL" on Firebird.
    QString Name(const char *n) const { return E->UpperNames ? QString::fromLatin1(n).toUpper() : QString::fromLatin1(n); }

    const TEngine *E = nullptr;
    TDBConnection Conn;
    QString Table;
    QList<TDialogRequest> Asked;
    QString SaveAs;
};

// The viewer of a long text shows its start, as much as the view lays out without
// blocking the window, and the label says how much of it.
TEST_P(BuilderRunServer, TheViewerOfALongTextShowsItsStartAndSaysSo)
{
    const int length = 200000;
    Exec(QStringLiteral("DROP TABLE %1_t").arg(Table), true);
    // MariaDB's plain TEXT ends at 65,535 bytes, too short for 200,000 characters, hence LONGTEXT.
    Exec(QStringLiteral("CREATE TABLE %1_t (txt %2)").arg(Table, E->Dialect == sdFirebird ? "BLOB SUB_TYPE TEXT" : E->Dialect == sdMySQL ? "LONGTEXT" : "TEXT"));
    QSqlQuery q(Conn.Database());
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO %1_t VALUES (?)").arg(Table)));
    q.addBindValue(QString(length, QLatin1Char('0')));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    auto w = Run(QStringLiteral("SELECT txt FROM %1_t").arg(Table));
    // TearDown drops only the main table, so this one goes here, before an assertion can end the
    // test.
    Exec(QStringLiteral("DROP TABLE %1_t").arg(Table), true);
    ASSERT_TRUE(w->Model()) << w->InfoText().toStdString();
    QString label, memo;
    // Has to be set before ShowBlobViewer, which doesn't return until the modal window closes.
    qvtest::OnNextModal([&](QWidget *d) {
        label = d->findChild<QLabel *>()->text();
        memo = d->findChild<QPlainTextEdit *>()->toPlainText();
    });
    w->ShowBlobViewer();
    EXPECT_EQ(label, Name("txt") + QStringLiteral(" ") + QChar(0x2014) + Tr(QStringLiteral("qr.w_clob_start")).arg(length).arg(ViewLineChars));
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print both long strings.
    EXPECT_TRUE(memo == QString(ViewLineChars, QLatin1Char('0')));
}

TEST_P(BuilderRunServer, TypedParametersAreAcceptedByTheServer)
{
    const QString sql = "SELECT id, label FROM " + Table + " WHERE id = :id AND amount > :a AND born >= :d AND label <> :l";
    const QString typed = TypedParameterStatement(sql, E->Dialect, {"id", "a", "d", "l"}, {pvInteger, pvDecimal, pvDate, pvText});
    // The values follow the order of the names above. Only id 7 passes: its amount is 3.50, its
    // date 2020-01-08 and its label "l7".
    auto w = Run(typed, {"7", "1.5", "2020-01-01", "x"});
    ASSERT_TRUE(w->Model()) << w->InfoText().toStdString();
    ASSERT_EQ(w->Model()->rowCount(), 1);
    EXPECT_EQ(w->Model()->index(0, 1).data(Qt::UserRole).toString(), "l7");
}

TEST_P(BuilderRunServer, PagesFiltersSortsAndExports)
{
    auto w = Run("SELECT id, label, amount FROM " + Table + " ORDER BY id");
    ASSERT_TRUE(w->Model()) << w->InfoText().toStdString();
    EXPECT_EQ(w->Model()->rowCount(), 1000);
    EXPECT_TRUE(w->NextButton()->isEnabled());
    // False pages forward and true back. 1500 rows make a page of 1000 and one of 500, and each
    // click needs a Wait before the model is read.
    w->PageClick(false);
    w->Wait();
    EXPECT_EQ(w->Model()->rowCount(), 500);
    EXPECT_EQ(w->Model()->index(0, 0).data(Qt::UserRole).toInt(), 1001);
    w->PageClick(true);
    w->Wait();
    EXPECT_EQ(w->Model()->index(0, 0).data(Qt::UserRole).toInt(), 1);

    // % and _ in the text are plain characters.
    w->FilterEdit()->setText("0%_");
    w->ApplyFilter();
    ASSERT_EQ(w->Proxy()->rowCount(), 1);
    w->FilterEdit()->setText("l99");
    w->ApplyFilter();
    EXPECT_EQ(w->Proxy()->rowCount(), 11); // l99 and l990 to l999
    w->FilterEdit()->setText("l1");
    w->ApplyFilter();
    w->SortColumn(0);
    // The second call on the same column turns the order to descending. Filter and sort cover the
    // loaded page only, so id 1000 comes first although "l1500" also matches "l1".
    w->SortColumn(0);
    EXPECT_EQ(w->VisibleRows().first().first().toInt(), 1000);
    SaveAs = qvtest::ScratchDir() + "/br_server_" + QLatin1String(E->DriverId) + ".csv";
    ASSERT_TRUE(w->Export(efCSV));
    QFile f(SaveAs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // A header, the filtered rows and the empty piece after the last line break: 112 rows match
    // "l1", so 114 pieces.
    EXPECT_EQ(lines.size(), 1 + w->Proxy()->rowCount() + 1);
    EXPECT_TRUE(lines[1].startsWith("\"1000\",\"l1000\"")) << lines[1].constData();

    // Exact decimals, held as the engine's text, sort by value: 9.50 before 10.50.
    auto amounts = Run("SELECT id, amount FROM " + Table + " WHERE id IN (19, 21, 201) ORDER BY id DESC");
    ASSERT_TRUE(amounts->Model()) << amounts->InfoText().toStdString();
    amounts->SortColumn(1);
    QStringList order;
    for (const TResultRow &row : amounts->VisibleRows())
        order << row[0].toString();
    EXPECT_EQ(order.join(QLatin1Char(' ')), "19 21 201");
}

TEST_P(BuilderRunServer, EditsApplyInOneTransactionAndFailuresStayPending)
{
    auto w = Run("SELECT id, label FROM " + Table + " WHERE id <= 3 ORDER BY id");
    ASSERT_TRUE(w->Model());
    w->ToggleEdit();
    ASSERT_TRUE(w->Model()->EditMode()) << w->Model()->NotEditableReason().toStdString();
    ASSERT_TRUE(w->Proxy()->setData(w->Proxy()->index(0, 1), "first"));
    ASSERT_TRUE(w->Proxy()->setData(w->Proxy()->index(1, 1), "l3")); // breaks UNIQUE
    w->ApplyChanges();
    // The edit of row 1 is valid on its own, yet it is rolled back with the failing one and both
    // stay pending. Correcting the second cell is then enough for both to be written.
    EXPECT_EQ(w->Model()->PendingCount(), 2);
    EXPECT_EQ(Scalar("SELECT label FROM " + Table + " WHERE id = 1").toString(), "l1");
    ASSERT_TRUE(w->Proxy()->setData(w->Proxy()->index(1, 1), "second"));
    w->ApplyChanges();
    EXPECT_FALSE(w->Model()->HasPendingChanges());
    EXPECT_EQ(Scalar("SELECT label FROM " + Table + " WHERE id = 1").toString(), "first");
    EXPECT_EQ(Scalar("SELECT label FROM " + Table + " WHERE id = 2").toString(), "second");

    // Several tables: read-only with the reason.
    auto join = Run("SELECT a.id, b.label FROM " + Table + " a JOIN " + Table + " b ON b.id = a.id WHERE a.id = 1");
    ASSERT_TRUE(join->Model());
    EXPECT_FALSE(join->Model()->CanModify());
    EXPECT_FALSE(join->Model()->NotEditableReason().isEmpty());

    // Row script keyed on the primary key, names quoted for the dialect.
    auto one = Run("SELECT id, label FROM " + Table + " WHERE id = 5");
    QString reason;
    const QString script = RowUpdateScript(*one->Model(), one->VisibleRows(), E->Dialect, &reason);
    const QString q = E->Dialect == sdMySQL ? "`" : "\"";
    EXPECT_EQ(script, "UPDATE " + Table + " SET " + q + Name("label") + q + " = 'l5' WHERE " + q + Name("id") + q + " = 5;\r\n")
        << reason.toStdString();
}

// Applying edits to rows another session holds locked: the save waits on the
// server without holding the window, Cancel on the wait leaves every change
// pending and nothing written, and a lock that goes meanwhile lets the save through.
TEST_P(BuilderRunServer, ASaveWaitingOnAnotherSessionsLockLeavesTheWindowFreeAndCancels)
{
    if (E->Dialect == sdFirebird)
        GTEST_SKIP() << "another session's lock is held by the engine's own client for PostgreSQL and MariaDB";
    const auto s = qvtest::ServerSettingsFor(E->Dialect);
    auto w = Run("SELECT id, label FROM " + Table + " WHERE id <= 3 ORDER BY id");
    w->show();
    ASSERT_TRUE(w->Model());
    w->ToggleEdit();
    ASSERT_TRUE(w->Model()->EditMode()) << w->Model()->NotEditableReason().toStdString();
    ASSERT_TRUE(w->Proxy()->setData(w->Proxy()->index(0, 1), "edited"));
    // Reads Asked anew at each call, so clearing Asked first limits the result to the next save.
    const auto errors = [this] {
        QStringList out;
        for (const TDialogRequest &r : Asked)
            if (r.Kind == TDialogKind::Error)
                out << r.Text;
        return out;
    };
    {
        qvtest::TServerHold hold(E->Dialect, *s, Table, QStringLiteral("id = 1"));
        ASSERT_TRUE(hold.Held());
        Asked.clear();
        // Both must exist before ApplyChanges, since they observe the wait while that call is
        // still running.
        qvtest::TStallMeter stall;
        qvtest::TWaitPress press;
        w->ApplyChanges();
        // Both figures are taken before the lock is released, so the release doesn't count towards
        // them.
        const qint64 returned = press.Elapsed();
        const qint64 worst = stall.WorstMs();
        hold.Release();
        qvtest::ExpectPressedWait(press, returned, worst, Tr(QStringLiteral("grid.wait_server")));
        const QStringList shown = errors();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(Tr(QStringLiteral("msg.wait_cancelled")))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(Tr(QStringLiteral("editor.qr_still_pending")))) << shown[0].toStdString();
        EXPECT_EQ(w->Model()->PendingCount(), 1);
        EXPECT_EQ(Scalar("SELECT label FROM " + Table + " WHERE id = 1").toString(), "l1");
    }
    {
        // The edit cancelled above is still pending and is saved here without being entered again,
        // so this block depends on the one before it.
        qvtest::TServerHold hold(E->Dialect, *s, Table, QStringLiteral("id = 1"));
        ASSERT_TRUE(hold.Held());
        bool waitShown = false;
        // Set up before the save, because the lock can only be released from within the wait that
        // ApplyChanges shows.
        qvtest::ReleaseOnNextWait(Tr(QStringLiteral("grid.wait_server")), waitShown, [&] { hold.Release(); });
        // Drops the cancellation message of the first block, which errors() would otherwise still
        // report.
        Asked.clear();
        w->ApplyChanges();
        EXPECT_TRUE(waitShown);
        EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(w->Model()->HasPendingChanges());
        EXPECT_EQ(Scalar("SELECT label FROM " + Table + " WHERE id = 1").toString(), "edited");
    }
}

TEST_P(BuilderRunServer, StatisticsPerColumnType)
{
    struct Case {
        const char *Column;
        bool Numeric;
        const char *Min, *Max;
    };
    // Labels compare as text: "50%_off" is lowest because a digit sorts before "l", and "l999" is
    // highest, above "l1500". The date column has no expected limits, so its two rows go
    // unchecked.
    for (const Case &c : {Case{"id", true, "1", "1500"}, Case{"label", false, "50%_off", "l999"},
                          Case{"born", false, nullptr, nullptr}, Case{"amount", true, "0.50", "749.50"}}) {
        const QString sql = ColumnStatsStatement(E->Dialect, Name(Table.toLatin1().constData()), Name(c.Column), c.Numeric);
        QList<TColumnStatsRow> rows;
        QString err;
        ASSERT_TRUE(ReadColumnStats(nullptr, &Conn, sql, c.Numeric, &rows, &err)) << c.Column << ": " << err.toStdString();
        // Numeric columns have one row more than the others.
        ASSERT_EQ(rows.size(), c.Numeric ? 7 : 6) << c.Column;
        // The total includes rows whose value is NULL, so it is 1500 for amount too.
        EXPECT_EQ(rows[0].Value, "1500") << c.Column;
        if (QLatin1String(c.Column) == QLatin1String("amount")) {
            EXPECT_EQ(rows[1].Value, "1125");
            EXPECT_EQ(rows[2].Value, "375");
        }
        if (c.Min) {
            EXPECT_EQ(rows[4].Value.trimmed(), c.Min) << c.Column;
            EXPECT_EQ(rows[5].Value.trimmed(), c.Max) << c.Column;
        }
    }
}

// The range has to match the number of entries in Engines, as SetUp uses the parameter as an
// unchecked index.
INSTANTIATE_TEST_SUITE_P(Engines, BuilderRunServer, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(Engines[i.param].Name); });

} // namespace
