// Statement execution, block paging, editing and field types against the
// PostgreSQL, MariaDB and Firebird test servers.
#include "TestSupport.h"

#include "../GridCases.h"
#include "../PagingCases.h"
#include "../ReplayCases.h"

#include "editor/export/ExportRunner.h"
#include "editor/results/ResultSession.h"
#include "editor/exec/SQLExecScript.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/SafeFormat.h"
#include "platform/ScriptText.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace qv;

namespace {

// Runs one set of tests against three servers; GetParam() picks the row of Engines with the
// dialect, driver and column types. SetUp connects, drops old tables, fills qv_exec_big with ids 1
// to 10000 and puts one row in qv_exec_nokey; many tests count on these numbers. T gives table
// names a suffix of the test's own: Run, Exec and Scalar apply it themselves, while SQL handed to
// other calls must go through T first. Wait starts work on Session and blocks until it ends. Sql
// has to go before tables are dropped, or Firebird keeps them in use.
struct TEngine {
    const char *Name;
    const char *DriverId;
    TSQLDialect Dialect;
    const char *TypesTable; // CREATE TABLE of the type-mapping table
    std::vector<TFieldType> Types;
};

// The order is fixed by use: the numbers 0 to 2 of the test parameter pick a row here and also an
// element of the arrays in the tests, such as autoKey, memo and fraction. A row moved or added
// here needs the same change there and in the Values list at the end.
const TEngine Engines[] = {
    {"PostgreSQL", "PG", sdPostgreSQL,
     "CREATE TABLE qv_exec_types (a SMALLINT, b INTEGER, c BIGINT, d NUMERIC(10,2), e DOUBLE PRECISION, f REAL, "
     "g VARCHAR(10), h TEXT, i DATE, j TIMESTAMP, k BOOLEAN, l BYTEA)",
     {ftSmallint, ftInteger, ftLargeint, ftFMTBcd, ftFloat, ftSingle, ftWideString, ftWideMemo, ftDate, ftDateTime, ftBoolean, ftBlob}},
    {"MariaDB", "MySQL", sdMySQL,
     "CREATE TABLE qv_exec_types (a SMALLINT, b INTEGER, c BIGINT, d DECIMAL(10,2), e DOUBLE, f FLOAT, "
     "g VARCHAR(10), h TEXT, i DATE, j DATETIME, k TINYINT, l BLOB)",
     {ftSmallint, ftInteger, ftLargeint, ftFMTBcd, ftFloat, ftSingle, ftWideString, ftWideMemo, ftDate, ftDateTime, ftShortint, ftBlob}},
    {"Firebird", "FB", sdFirebird,
     "CREATE TABLE qv_exec_types (a SMALLINT, b INTEGER, c BIGINT, d NUMERIC(10,2), e DOUBLE PRECISION, f FLOAT, "
     "g VARCHAR(10), h BLOB SUB_TYPE TEXT, i DATE, j TIMESTAMP, k BOOLEAN, l BLOB)",
     // The driver's value types hold SMALLINT as int and FLOAT as double; the engine's types tell them.
     // NUMERIC is read exactly as a decimal; a text BLOB is told from a binary one by its sub-type.
     {ftSmallint, ftInteger, ftLargeint, ftBCD, ftFloat, ftSingle, ftWideString, ftWideMemo, ftDate, ftDateTime, ftBoolean, ftBlob}},
};

class ExecServer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        E = &Engines[GetParam()];
        auto s = qvtest::ServerSettingsFor(E->Dialect);
        QV_REQUIRE_SERVER(s, E->Name);
        QString err;
        ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QLatin1String(E->DriverId), *s, &err)) << err.toStdString();
        // Test processes run in parallel on one database: every test has tables of its own.
        Suffix = QString::number(qHash(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())) % 100000);
        // qHash runs with its default seed, so a test gets the same suffix in each run, and tables
        // left by a run that broke off are found here. Left in place, they would make the CREATE
        // statements fail.
        Drop();
        Exec("CREATE TABLE qv_exec_big (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40))");
        Exec("CREATE TABLE qv_exec_nokey (a INTEGER, b VARCHAR(10))");
        Exec("INSERT INTO qv_exec_nokey (a, b) VALUES (1, 'x')");
        QSqlDatabase db = Conn.Database();
        // One transaction holds the 10000 inserts, so the server does not commit row by row. It
        // has to be committed before a test starts, since Session reads over an attachment of its
        // own.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(T(QStringLiteral("INSERT INTO qv_exec_big (id, name) VALUES (?, ?)")));
        for (int i = 1; i <= 10000; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("n%1").arg(i));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        db.commit();
        Session.Connection = &Conn;
        Sql = std::make_unique<TSQLSession>(&Conn);
        Session.Sql = Sql.get();
        Session.Dialect = E->Dialect;
    }
    void TearDown() override
    {
        // Session still holds the raw pointer to Sql after this, so nothing may run on Session
        // from here on. The same goes for a test that resets Sql before its end.
        Sql.reset();
        if (Conn.Connected())
            Drop();
        Conn.Close();
    }
    void Drop()
    {
        QSqlQuery q(Conn.Database());
        // The results of the DROPs are not looked at, as some of these tables exist in a few tests
        // only. A table under another name has to be dropped by the test that makes it.
        for (const char *t : {"qv_exec_big", "qv_exec_nokey", "qv_exec_types", "qv_exec_wide", "qv_exec_tx"})
            q.exec(T(QStringLiteral("DROP TABLE ") + QLatin1String(t)));
        // Comes after the tables: the trigger that calls the function goes with qv_exec_nokey, and
        // PostgreSQL refuses to drop a function that a trigger still uses.
        if (E->Dialect == sdPostgreSQL)
            q.exec(T(QStringLiteral("DROP FUNCTION IF EXISTS qv_exec_slow()")));
    }
    void Exec(const char *sql)
    {
        QSqlQuery q(Conn.Database());
        ASSERT_TRUE(q.exec(T(QString::fromUtf8(sql)))) << sql << ": " << q.lastError().text().toStdString();
    }
    QString T(QString sql) const
    {
        // This is plain replacement of text, so longer names change as well: with suffix 42,
        // qv_exec_wide_a becomes qv_exec_wide_42_a. No name in the list may begin with another
        // one, and no text may pass through here twice, or the suffix would be added twice.
        for (const char *t : {"qv_exec_big", "qv_exec_nokey", "qv_exec_types", "qv_exec_wide", "qv_exec_tx", "qv_missing", "qv_exec_slow"})
            sql.replace(QLatin1String(t), QLatin1String(t) + QLatin1Char('_') + Suffix);
        return sql;
    }
    QVariant Scalar(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        // A failed statement and an empty result both give an invalid QVariant, which reads as 0
        // or as an empty string.
        return q.exec(T(sql)) && q.next() ? q.value(0) : QVariant();
    }
    bool Wait(const std::function<bool()> &start)
    {
        QSignalSpy done(&Session, &TResultSession::Finished);
        QSignalSpy status(&Session, &TResultSession::StatusChanged);
        if (!start())
            return false;
        // There are three outcomes: Finished came and its first argument is the answer; it did not
        // come in 30 seconds but the status changed, which counts as success; or nothing came at
        // all.
        if (done.isEmpty() && !done.wait(30000))
            return status.count() > 0;
        return done.first().first().toBool();
    }
    bool Run(const QString &sql)
    {
        // The suffix is added here, so sql comes in with the plain names. SQL that has been
        // through T goes to Session.Execute directly.
        const bool ok = Wait([&] { return Session.Execute(T(sql)) == TResultSession::srStarted; });
        if (!ok)
            ADD_FAILURE() << Session.StatusText.toStdString();
        return ok;
    }

    const TEngine *E = nullptr;
    QString Suffix;
    TDBConnection Conn;
    TResultSession Session;
    std::unique_ptr<TSQLSession> Sql;
};

} // namespace

// The table stays empty, so the types have to come from the description of the result and not from
// values.
TEST_P(ExecServer, FieldTypesMapPerDriver)
{
    Exec(E->TypesTable);
    ASSERT_TRUE(Run(QStringLiteral("SELECT * FROM qv_exec_types")));
    const auto &fields = Session.Model()->Fields();
    ASSERT_EQ(fields.size(), int(E->Types.size()));
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i].DataType, E->Types[i]) << E->Name << " column " << fields[i].FieldName.toStdString();
}

// The CSV export writes cells as the driver delivers them; the file must equal
// the one written from the rows read first, over every column type.
TEST_P(ExecServer, CsvStreamEqualsCsvFromRows)
{
    Exec(E->TypesTable);
    // The last three columns get no value here and the second row has nulls alone, so both writers
    // also have to agree on nulls. The quote in x"y must come out doubled.
    Exec("INSERT INTO qv_exec_types (a, b, c, d, e, f, g, h, i) VALUES (-3, 7, 9000000000, 12.5, 0.1, 2.5, 'x\"y', 'caf\u00e9', DATE '2024-03-05')");
    Exec("INSERT INTO qv_exec_types (a) VALUES (NULL)");
    const QString sql = T(QStringLiteral("SELECT * FROM qv_exec_types"));
    // In every language of the window, with the C and the Italian regional settings.
    struct TLanguageGuard {
        // The window language and the file locale belong to the whole process. The destructor sets
        // them again also when a failed ASSERT leaves the test early.
        QString Before = TLanguageManager::Instance()->CurrentLanguage;
        ~TLanguageGuard()
        {
            TLanguageManager::Instance()->SetLanguage(Before);
            SetFileLocale(QLocale::c());
        }
    } language;
    for (const char *code : {"it", "en", "ru", "de", "fr", "es", "pt", "zh", "ja"}) {
        TLanguageManager::Instance()->SetLanguage(QString::fromLatin1(code));
        for (const QLocale &regional : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
            SCOPED_TRACE(std::string(code) + " with " + regional.name().toStdString());
            SetFileLocale(regional);
            const QString streamed = qvtest::ScratchDir() + QStringLiteral("/stream.csv");
            // First file: the statement is exported as it runs. The second is written below from
            // rows that FetchAllRows has read, and the two must match byte for byte.
            const TExportOutcome a = ExportStatement(Conn.Database(), sql, efCSV, {}, streamed, nullptr, nullptr);
            ASSERT_TRUE(a.Ok) << a.Error.toStdString();
            EXPECT_EQ(a.Rows, 2);
            QVector<TResultRow> rows;
            QString err;
            ASSERT_TRUE(FetchAllRows(Conn.Database(), sql, &rows, &err)) << err.toStdString();
            QSqlQuery q(Conn.Database());
            // Run once more only for its fields: ExportRows takes them apart from the rows, and
            // FieldsFromQuery reads them from an executed query.
            ASSERT_TRUE(q.exec(sql));
            const QString fromRows = qvtest::ScratchDir() + QStringLiteral("/rows.csv");
            ASSERT_TRUE(ExportRows(FieldsFromQuery(q, Conn.Database().driverName()), rows, efCSV, {}, fromRows).Ok);
            QFile fa(streamed), fb(fromRows);
            ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
            const QByteArray bytes = fa.readAll();
            EXPECT_EQ(bytes, fb.readAll()) << E->Name;
            EXPECT_TRUE(bytes.contains("\"x\"\"y\"")) << bytes.toStdString();
            // Long text columns (a Firebird text BLOB too) are text, never a BLOB size.
            EXPECT_TRUE(bytes.contains("\"caf\xc3\xa9\"")) << bytes.toStdString();
            // Numbers and dates as the engine writes them, whatever the regional settings.
            EXPECT_TRUE(bytes.contains("\"12.5")) << bytes.toStdString();
            // The date is looked for with both quotes, the number before it only with the opening
            // one, because a NUMERIC(10,2) may be written 12.5 or 12.50.
            EXPECT_TRUE(bytes.contains("\"2024-03-05\"")) << bytes.toStdString();
        }
    }
    for (TExportFormat f : {efJSON, efSQLInsert, efXML}) {
        const QString file = qvtest::ScratchDir() + QStringLiteral("/text.out");
        TExportOptions o;
        o.Dialect = E->Dialect;
        o.TableName = QStringLiteral("t");
        ASSERT_TRUE(ExportStatement(Conn.Database(), sql, f, o, file, nullptr, nullptr).Ok);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QByteArray text = out.readAll();
        EXPECT_TRUE(text.contains("caf\xc3\xa9")) << int(f) << text.toStdString();
        // The binary column is null in both rows, so a BLOB mark could come only from the long
        // text.
        EXPECT_EQ(text.count("BLOB"), 0) << int(f) << text.toStdString();
    }
}

// An export of a statement that runs but hands back no rows fails with a reason
// in the window's language, and writes no file.
TEST_P(ExecServer, ExportOfAStatementWithoutRowsSaysSo)
{
    struct TLanguageGuard {
        QString Before = TLanguageManager::Instance()->CurrentLanguage;
        ~TLanguageGuard() { TLanguageManager::Instance()->SetLanguage(Before); }
    } language;
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("de"));
    const QString file = qvtest::ScratchDir() + QStringLiteral("/none.out");
    for (TExportFormat f : {efCSV, efJSON}) {
        SCOPED_TRACE(int(f));
        // Removed first, so that a file found at the end can only be from this export.
        QFile::remove(file);
        // The only row has a = 1, so the UPDATE runs, changes nothing and returns no result set.
        const TExportOutcome out =
            ExportStatement(Conn.Database(), T(QStringLiteral("UPDATE qv_exec_nokey SET b = 'y' WHERE a = 0")), f, {}, file, nullptr, nullptr);
        EXPECT_FALSE(out.Ok);
        EXPECT_EQ(out.Error, QStringLiteral("Die Anweisung hat keine Zeilen zur\u00fcckgegeben"));
        EXPECT_FALSE(QFile::exists(file));
    }
}

// Each kind of select edited and saved on the tab's session, the whole table checked after.
TEST_P(ExecServer, GridEditsOnlyPlainColumnsOfTheOneTable)
{
    qvtest::TGridFixture f;
    f.Conn = &Conn;
    f.Session = &Session;
    f.Dialect = E->Dialect;
    f.Suffix = Suffix;
    f.Create();
    qvtest::CheckGridCases(f);
    qvtest::CheckZeroRowUpdateRollsBack(f);
    qvtest::CheckInsertReadsBack(f);
    // Each engine has its own way to number keys; the entries stand in the order of Engines.
    const char *const autoKey[] = {"id SERIAL PRIMARY KEY", "id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY",
                                   "id INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"};
    qvtest::CheckGeneratedKeyReadsBack(f, autoKey[GetParam()]);
    qvtest::CheckKeyNamesWithQuotes(f);
    // Firebird takes no BEGIN statement through its driver.
    if (E->Dialect != sdFirebird)
        qvtest::CheckSaveInsideUserTransaction(f, E->Dialect == sdMySQL ? "START TRANSACTION" : "BEGIN");
    Sql.reset(); // the session's attachment goes first, or Firebird keeps the tables in use
    f.Drop();
    QSqlQuery(Conn.Database()).exec(QStringLiteral("DROP TABLE qv_grida_") + Suffix);
    // This table's name holds the dialect's own closing quote and a dot: on PostgreSQL it is
    // qv_gr"id.k_ and the suffix. It cannot be named without quoting, so the DROP is built with
    // QuoteSqlIdent.
    const QChar close = IdentQuoteChars(E->Dialect).Close;
    QSqlQuery(Conn.Database()).exec(QStringLiteral("DROP TABLE ") +
                                     QuoteSqlIdent(QStringLiteral("qv_gr") + close + QStringLiteral("id.k_") + Suffix, E->Dialect));
}

// Long text columns (a Firebird text BLOB too) show as text and take edits as text.
TEST_P(ExecServer, LongTextShowsAndSavesAsText)
{
    const char *const memo[] = {"TEXT", "TEXT", "BLOB SUB_TYPE TEXT"};
    QSqlQuery q(Conn.Database());
    const QString table = QStringLiteral("qv_memo_") + Suffix;
    // This table is not in Drop's list, so one left from an earlier run is dropped here, and the
    // test drops its own at the end.
    q.exec(QStringLiteral("DROP TABLE ") + table);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, body %2)").arg(table, QLatin1String(memo[GetParam()]))));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 (id, body) VALUES (1, 'caf\u00e9 text')").arg(table)));
    ASSERT_TRUE(Run(QStringLiteral("SELECT id, body FROM ") + table));
    TResultModel *m = Session.Model();
    EXPECT_FALSE(IsBinaryField(m->Fields()[1].DataType));
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("caf\u00e9 text"));
    ASSERT_TRUE(m->SetEditMode(true));
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("new \u00fc text")));
    bool applied = false;
    QString err;
    ASSERT_TRUE(Session.RunOnSession([&](QSqlDatabase db) { applied = m->ApplyChanges(db, E->Dialect, &err); }, &err));
    EXPECT_TRUE(applied) << err.toStdString();
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT body FROM ") + table) && q.next());
    const QVariant v = q.value(0);
    // A driver may hand long text over as bytes or as a string; bytes are read as UTF-8 so that
    // both compare as text.
    EXPECT_EQ(v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString(), QStringLiteral("new \u00fc text"));
    // The open query and then the session let go of the table, so that the DROP can go through.
    q.finish();
    Sql.reset();
    q.exec(QStringLiteral("DROP TABLE ") + table);
}

// Numbers typed the Italian way are stored as typed; a text that is no number is refused
// with a message and leaves the cell alone.
TEST_P(ExecServer, TypedNumbersAreReadInTheInterfaceLocale)
{
    struct TLocaleGuard {
        QLocale Before;
        ~TLocaleGuard() { QLocale::setDefault(Before); }
    } guard;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QSqlQuery q(Conn.Database());
    const QString table = QStringLiteral("qv_typed_") + Suffix;
    q.exec(QStringLiteral("DROP TABLE ") + table);
    const char *const real[] = {"DOUBLE PRECISION", "DOUBLE", "DOUBLE PRECISION"};
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, d NUMERIC(10,2), "
                                      "r %2, n INTEGER)").arg(table, QLatin1String(real[GetParam()]))));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 (id, d, r, n) VALUES (1, 1, 1, 1)").arg(table)));
    ASSERT_TRUE(Run(QStringLiteral("SELECT id, d, r, n FROM ") + table));
    TResultModel *m = Session.Model();
    ASSERT_TRUE(m->SetEditMode(true));
    QSignalSpy refused(m, &TResultModel::InputRefused);
    struct Case {
        const char *Name;
        int Column;
        const char *Typed, *Shown;
    };
    // In Italian the comma is the decimal mark and the point parts groups. So 1.234,75 is 1234.75
    // and is shown without its group mark, and 2.048 in the INTEGER column is 2048, not two and a
    // fraction.
    const Case cases[] = {
        {"decimal comma", 1, "12,5", "12,5"},
        {"floating with groups", 2, "1.234,75", "1234,75"},
        {"whole with group", 3, "2.048", "2048"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The refused text comes first, so the good one that follows also shows that the refusal
        // left the cell open to input.
        EXPECT_FALSE(m->setData(m->index(0, c.Column), QStringLiteral("abc")));
        ASSERT_TRUE(m->setData(m->index(0, c.Column), QString::fromUtf8(c.Typed)));
        EXPECT_EQ(m->data(m->index(0, c.Column)).toString().toStdString(), c.Shown);
    }
    // There is one refusal for each of the three cases; the first belongs to column 1, so its
    // message has to hold the typed text and that column's name.
    ASSERT_EQ(refused.count(), 3);
    EXPECT_TRUE(refused.first().first().toString().contains(QLatin1String("abc")));
    EXPECT_TRUE(refused.first().first().toString().contains(m->Fields()[1].FieldName));
    bool applied = false;
    QString err;
    ASSERT_TRUE(Session.RunOnSession([&](QSqlDatabase db) { applied = m->ApplyChanges(db, E->Dialect, &err); }, &err));
    EXPECT_TRUE(applied) << err.toStdString();
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT d, r, n FROM %1 WHERE id = 1").arg(table)) && q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1234.75);
    EXPECT_EQ(q.value(2).toLongLong(), 2048);
    q.finish();
    Sql.reset();
    q.exec(QStringLiteral("DROP TABLE ") + table);
}

// The exported script replayed by psql, mariadb and isql-fb.
TEST_P(ExecServer, InsertScriptWithHostileNamesReplaysThroughTheClient)
{
    const qvtest::TServerSettings s = *qvtest::ServerSettingsFor(E->Dialect);
    qvtest::TReplay r;
    r.Conn = &Conn;
    r.Dialect = E->Dialect;
    r.Suffix = Suffix;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (E->Dialect == sdPostgreSQL) {
        // The lambda below copies env as it stands, so the password has to be put in before the
        // lambda is made. psql reads it from this variable and does not ask for it.
        env.insert(QStringLiteral("PGPASSWORD"), s.Password);
        // -X leaves out the user's psqlrc, which could change how the script runs, and
        // ON_ERROR_STOP=1 makes psql end with an error at the first failed statement instead of
        // going on.
        r.RunClient = [=](const QString &file, QString *output) {
            return qvtest::RunScriptClient(QStringLiteral("psql"),
                                           {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                            QStringLiteral("-h"), s.Host, QStringLiteral("-p"), QString::number(s.Port),
                                            QStringLiteral("-U"), s.User, QStringLiteral("-d"), s.Database},
                                           file, output, env);
        };
    } else if (E->Dialect == sdMySQL) {
        env.insert(QStringLiteral("MYSQL_PWD"), s.Password);
        // Without --protocol=TCP the client would take the local socket for the host localhost and
        // ignore the port.
        r.RunClient = [=](const QString &file, QString *output) {
            return qvtest::RunScriptClient(QStringLiteral("mariadb"),
                                           {QStringLiteral("--protocol=TCP"), QStringLiteral("-h"), s.Host, QStringLiteral("-P"),
                                            QString::number(s.Port), QStringLiteral("-u"), s.User, s.Database},
                                           file, output, env);
        };
    } else {
        // isql opens the database in a process of its own, and Firebird keeps tables in use while
        // another attachment holds them, so none of the test's own attachments may stay open
        // meanwhile.
        r.CloseAroundClient = true;
        Sql.reset(); // the session's attachment too
        // -bail ends isql at the first error, and -ch UTF8 sets the character set in which the
        // script is read.
        r.RunClient = [=](const QString &file, QString *output) {
            return qvtest::RunScriptClient(QStringLiteral("isql-fb"),
                                           {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                                            QStringLiteral("-user"), s.User, QStringLiteral("-password"), s.Password, s.Database},
                                           file, output, env, true);
        };
    }
    qvtest::CheckInsertScriptReplays(r);
}

TEST_P(ExecServer, ParametersPagingAndCount)
{
    // Session calls this for the parameters of the statement; here each one gets 5. So :lo leaves
    // ids 6 to 10000, which are 9995 rows.
    Session.AskParams = [](const QStringList &names, QStringList &values, bool &) {
        values = QStringList(names.size(), QStringLiteral("5"));
        return true;
    };
    ASSERT_TRUE(Run(QStringLiteral("SELECT id, name FROM qv_exec_big WHERE id > :lo ORDER BY id")));
    // The model holds one block of at most 1000 rows, while Total counts the whole result.
    EXPECT_EQ(Session.Model()->rowCount(), 1000);
    EXPECT_EQ(Session.Total(), 9995);
    EXPECT_EQ(Session.Model()->data(Session.Model()->index(0, 0), Qt::UserRole).toInt(), 6);
    // Nine more blocks lead to the tenth, which starts after 9000 rows: 6 + 9000 = 9006, with 9995
    // - 9000 = 995 rows left. Nothing follows it, so NextEnabled is off.
    for (int b = 2; b <= 10; ++b)
        ASSERT_TRUE(Wait([&] { return Session.FetchBlock(false); })) << Session.StatusText.toStdString();
    EXPECT_EQ(Session.Model()->rowCount(), 995) << Session.StatusText.toStdString() << " / " << Session.LastBlockSql.toStdString();
    EXPECT_EQ(Session.Model()->data(Session.Model()->index(0, 0), Qt::UserRole).toInt(), 9006);
    EXPECT_FALSE(Session.NextEnabled);
    // true goes back one block, to the ninth: 6 + 8000 = 8006.
    ASSERT_TRUE(Wait([&] { return Session.FetchBlock(true); }));
    EXPECT_EQ(Session.Model()->data(Session.Model()->index(0, 0), Qt::UserRole).toInt(), 8006);
}

// A long sorted statement with parameters on both sides of a long literal: its
// first block, count and blocks are run from its one reading, with the rows and
// total a fresh run of each text gives.
TEST_P(ExecServer, ALongSortedStatementWithParametersIsReadOnce)
{
    // The values are given by name, so the test also shows that each parameter meets its own
    // value: :lo stands before the long literal and :no after it.
    Session.AskParams = [](const QStringList &names, QStringList &values, bool &) {
        values.clear();
        for (const QString &n : names)
            values << (n == QLatin1String("lo") ? QStringLiteral("5") : QStringLiteral("n7"));
        return true;
    };
    // Long enough to be kept, short enough for Firebird's 32 kB literals.
    const QString literal(8000, QLatin1Char('x'));
    // No name is 8000 characters long, so the literal takes out no row and only adds length. The
    // suffix is in place after T, which is why Execute is called below and not Run.
    const QString sql = T(QStringLiteral("SELECT id, name FROM qv_exec_big WHERE id > :lo AND name <> '%1' AND name <> :no ORDER BY id"))
                            .arg(literal);
    // The counter may already have moved before this test, so only the difference is checked.
    const qint64 reads = LongStatementReads();
    ASSERT_TRUE(Wait([&] { return Session.Execute(sql) == TResultSession::srStarted; })) << Session.StatusText.toStdString();
    auto firstId = [&] { return Session.Model()->data(Session.Model()->index(0, 0), Qt::UserRole).toInt(); };
    EXPECT_EQ(Session.Model()->rowCount(), 1000);
    // Ids 6 to 10000 are 9995 rows, less the one named n7.
    EXPECT_EQ(Session.Total(), 9994);
    EXPECT_EQ(firstId(), 6);
    // 7 is missing from the order, so the second row is 8. From there on the row at index k has
    // the id k + 7: the second block starts at 1007 and the tenth at 9007, with 994 rows to reach
    // 10000.
    EXPECT_EQ(Session.Model()->data(Session.Model()->index(1, 0), Qt::UserRole).toInt(), 8);
    ASSERT_TRUE(Wait([&] { return Session.FetchBlock(false); })) << Session.StatusText.toStdString();
    EXPECT_EQ(firstId(), 1007) << Session.LastBlockSql.left(200).toStdString();
    for (int b = 3; b <= 10; ++b)
        ASSERT_TRUE(Wait([&] { return Session.FetchBlock(false); })) << Session.StatusText.toStdString();
    EXPECT_EQ(Session.Model()->rowCount(), 994);
    EXPECT_EQ(firstId(), 9007);
    EXPECT_FALSE(Session.NextEnabled);
    // Ten blocks and a count have been run by now, and the text was read once.
    EXPECT_EQ(LongStatementReads() - reads, 1);
}

// A statement with parameters, and a row inserted in the grid and read back by its
// key: the values reach the server as typed, in MySQL's modes with and without
// backslash escapes too, and the rows come back whole (MySQL's prepared statements
// hand over times cut to milliseconds and text of a binary collation as bytes).
TEST_P(ExecServer, ParametersAndTheirRowsKeepEveryCharacter)
{
    // In the C++ source the backslashes are doubled, so the value holds a real backslash before b,
    // n and the quote, and no line break. Each part is something a wrong escape could change:
    // quotes, backslashes, letters beyond ASCII and the wildcards of LIKE.
    const QString typed = QStringLiteral("it's a\\b \\' \u00e9\u65e5 \\n \"q\" %_");
    Session.AskParams = [&](const QStringList &names, QStringList &values, bool &) {
        values = QStringList(names.size(), typed);
        return true;
    };
    const char *const sql[] = {
        "SELECT CAST(:t AS VARCHAR(60)) AS t, TIMESTAMP '2026-01-02 03:04:05.123456' AS ts",
        "SELECT CONVERT(:t USING utf8mb4) COLLATE utf8mb4_bin AS t, CAST('2026-01-02 03:04:05.123456' AS DATETIME(6)) AS ts",
        "SELECT CAST(:t AS VARCHAR(60)) AS t, CAST('2026-01-02 03:04:05.1234' AS TIMESTAMP) AS ts FROM RDB$DATABASE"};
    // Firebird's TIMESTAMP keeps four digits of a second, the other two engines six.
    const char *const fraction[] = {".123456", ".123456", ".1234"};
    const QString keyed = QStringLiteral("qv_keyed_") + Suffix;
    QSqlQuery(Conn.Database()).exec(QStringLiteral("DROP TABLE ") + keyed);
    ASSERT_TRUE(QSqlQuery(Conn.Database()).exec(
        QStringLiteral("CREATE TABLE %1 (k VARCHAR(20) NOT NULL PRIMARY KEY, d VARCHAR(20) DEFAULT 'dflt')").arg(keyed)));
    // The empty entry stands for the session as it is. MariaDB gets a second pass in which a
    // backslash is an ordinary character, so a value escaped with backslashes in the first pass
    // has to be written another way.
    QStringList modes{QString()};
    if (E->Dialect == sdMySQL)
        modes << QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
    for (const QString &mode : modes) {
        SCOPED_TRACE(mode.toStdString());
        if (!mode.isEmpty()) {
            ASSERT_TRUE(Run(mode));
        }
        ASSERT_TRUE(Run(QString::fromUtf8(sql[GetParam()])));
        ASSERT_EQ(Session.Model()->rowCount(), 1);
        EXPECT_EQ(Session.Model()->data(Session.Model()->index(0, 0), Qt::DisplayRole).toString(), typed);
        // The display text alone would not tell bytes from text; the raw value has to be a string
        // too.
        EXPECT_EQ(Session.Model()->data(Session.Model()->index(0, 0), Qt::UserRole).metaType().id(), QMetaType::QString);
        const QString ts = Session.Model()->data(Session.Model()->index(0, 1), Qt::DisplayRole).toString();
        EXPECT_TRUE(ts.contains(QLatin1String(fraction[GetParam()]))) << ts.toStdString();
        // A row inserted in the grid is read back by its typed key.
        ASSERT_TRUE(Run(QStringLiteral("SELECT k, d FROM ") + keyed));
        TResultModel *m = Session.Model();
        ASSERT_TRUE(m->SetEditMode(true)) << m->NotEditableReason().toStdString();
        const int r = m->AppendNewRow();
        // The key ends in the row count, which grows from pass to pass, so the second pass does
        // not collide with the row of the first.
        const QString key = QStringLiteral("a\\b'%1").arg(m->rowCount());
        m->setData(m->index(r, 0), key);
        bool applied = false;
        QString err;
        ASSERT_TRUE(Session.RunOnSession([&](QSqlDatabase db) { applied = m->ApplyChanges(db, E->Dialect, &err); }, &err));
        EXPECT_TRUE(applied) << err.toStdString();
        // Only k was typed, so dflt can be in the grid only if the row was read back after the
        // insert, by a key with a backslash and a quote in it.
        EXPECT_EQ(m->data(m->index(r, 1)).toString(), QStringLiteral("dflt"));
        // One row is added in each pass, so the table holds r + 1 rows: 1, then 2.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE d = 'dflt'").arg(keyed)).toInt(), r + 1);
    }
    Sql.reset();
    QSqlQuery(Conn.Database()).exec(QStringLiteral("DROP TABLE ") + keyed);
}

// Rows of some 300 bytes each. On PostgreSQL 120000 of them, 41 MB, more than a
// quarter of the server's 128 MB of shared buffers: there a scan without ORDER
// BY starts where the last one stopped, so a block run again would repeat some
// rows and miss others (paged by LIMIT and OFFSET, 120 blocks show some 80000 ids).
TEST_P(ExecServer, BlocksHoldEveryRowOnce)
{
    qvtest::TPagingTable t;
    // The name gets its suffix here, while Create and Fill keep %1 as the place for the name.
    t.Name = T(QStringLiteral("qv_exec_wide"));
    t.Create = QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, grp INTEGER, filler VARCHAR(400))");
    if (E->Dialect == sdPostgreSQL) {
        t.Fill.push_back(QStringLiteral("INSERT INTO %1 (id, grp, filler) SELECT g, MOD(g, 7), repeat('x', 300) || g FROM generate_series(1, 120000) g"));
        t.Rows = 120000;
    } else {
        const char *const filler[] = {nullptr, "CONCAT(REPEAT('x', 300), id)", "LPAD('', 300, 'x') || id"};
        // Two inserts read from qv_exec_big, giving ids 1 to 10000 and 10001 to 20000. arg gets %1
        // as the value for %1, which leaves the mark in the text for the table's name while the
        // other three are filled in.
        for (const char *shift : {"0", "10000"})
            t.Fill.push_back(QStringLiteral("INSERT INTO %1 (id, grp, filler) SELECT id + %2, MOD(id, 7), %3 FROM %4")
                                 .arg(QStringLiteral("%1"), QLatin1String(shift), QLatin1String(filler[GetParam()]), T(QStringLiteral("qv_exec_big"))));
        t.Rows = 20000;
    }
    // The shared check gets two functions, one to run a statement and one to fetch the next block.
    // They use Execute and not Run, because Run would add the suffix a second time.
    qvtest::CheckBlocksHoldEveryRowOnce(Session, Conn.Database(), t, [this](const QString &sql) {
        return Wait([&] { return Session.Execute(sql) == TResultSession::srStarted; });
    }, [this] { return Wait([&] { return Session.FetchBlock(false); }); });
    Sql.reset(); // the session's attachment goes first, or Firebird keeps the table in use
}

TEST_P(ExecServer, CursorOfTheUsersTransactionEndsWithIt)
{
    if (E->Dialect != sdPostgreSQL)
        GTEST_SKIP() << "only PostgreSQL keeps the result on the server";
    QString err;
    // The transaction is opened on Sql, the session that also runs the grid's statements, so the
    // cursor of the result lives inside it.
    ASSERT_TRUE(Sql->TransactionSync(txBegin, &err)) << err.toStdString();
    ASSERT_TRUE(Run(QStringLiteral("SELECT id, name FROM qv_exec_big")));
    EXPECT_EQ(Session.Total(), 10000);
    ASSERT_TRUE(Wait([&] { return Session.FetchBlock(false); }));
    EXPECT_EQ(Session.Model()->rowCount(), 1000);
    // The rollback removes the cursor on the server while the grid still has more blocks to fetch.
    ASSERT_TRUE(Sql->TransactionSync(txRollback, &err)) << err.toStdString();
    // After one failed fetch the session gives up the result: the message is set, the way forward
    // is off and a fetch back is refused at once.
    EXPECT_FALSE(Wait([&] { return Session.FetchBlock(false); }));
    EXPECT_EQ(Session.StatusText, Tr(QStringLiteral("editor.cursor_gone")));
    EXPECT_FALSE(Session.NextEnabled);
    EXPECT_FALSE(Session.FetchBlock(true));
    // The next run reads afresh.
    ASSERT_TRUE(Run(QStringLiteral("SELECT id, name FROM qv_exec_big")));
    ASSERT_TRUE(Wait([&] { return Session.FetchBlock(false); }));
    EXPECT_EQ(Session.Model()->rowCount(), 1000);
}

// The edits are gathered in the model and go out together in ApplyChanges, which is called here on
// the test's own connection rather than through RunOnSession.
TEST_P(ExecServer, EditApplyAndRollback)
{
    ASSERT_TRUE(Run(QStringLiteral("SELECT id, name FROM qv_exec_big WHERE id <= 3 ORDER BY id")));
    TResultModel *m = Session.Model();
    ASSERT_TRUE(m->CanModify()) << m->NotEditableReason().toStdString();
    ASSERT_TRUE(m->SetEditMode(true));
    m->setData(m->index(0, 1), QStringLiteral("changed"));
    m->DeleteRow(1);
    const int r = m->AppendNewRow();
    m->setData(m->index(r, 0), QStringLiteral("20001"));
    m->setData(m->index(r, 1), QStringLiteral("new"));
    QString err;
    ASSERT_TRUE(m->ApplyChanges(Conn.Database(), E->Dialect, &err)) << err.toStdString();
    EXPECT_EQ(Scalar("SELECT name FROM qv_exec_big WHERE id = 1").toString().trimmed(), QStringLiteral("changed"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM qv_exec_big WHERE id = 2").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT name FROM qv_exec_big WHERE id = 20001").toString().trimmed(), QStringLiteral("new"));

    // A duplicate key fails the second statement: the first is rolled back too.
    m->setData(m->index(0, 1), QStringLiteral("again"));
    // Id 3 is in the table already, so this INSERT breaks the primary key after the UPDATE of row
    // 0 has gone through.
    const int dup = m->AppendNewRow();
    m->setData(m->index(dup, 0), QStringLiteral("3"));
    EXPECT_FALSE(m->ApplyChanges(Conn.Database(), E->Dialect, &err));
    // The update and the insert stay pending, so nothing typed is lost and a later save can try
    // again; the engine still has the name from the first save.
    EXPECT_EQ(m->PendingCount(), 2);
    EXPECT_EQ(Scalar("SELECT name FROM qv_exec_big WHERE id = 1").toString().trimmed(), QStringLiteral("changed"));

    ASSERT_TRUE(Run(QStringLiteral("SELECT a, b FROM qv_exec_nokey")));
    // Without a key a row cannot be told from its twin, so the result is read-only and says why.
    EXPECT_FALSE(Session.Model()->CanModify());
    EXPECT_FALSE(Session.Model()->NotEditableReason().isEmpty());
}

// A table named with its database takes that database's keys, not those of a
// same-named table in the current one.
TEST_P(ExecServer, KeysOfATableInAnotherDatabase)
{
    if (E->Dialect != sdMySQL)
        GTEST_SKIP() << "the other schema is a database of its own on MySQL alone";
    // Neither T nor Drop knows this name: the suffix is added by hand, and the test drops the
    // database before and after its own work.
    const QString other = QStringLiteral("qv_exec_db_") + Suffix;
    QSqlQuery q(Conn.Database());
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + other);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE DATABASE ") + other)) << q.lastError().text().toStdString();
    // The table in the current database is unique on a, its namesake in the other database on b.
    // Finding b in the key therefore shows which of the two was looked at.
    Exec("CREATE TABLE qv_exec_wide (a INTEGER NOT NULL, b INTEGER NOT NULL, c INTEGER NOT NULL, UNIQUE (a))");
    for (const char *create : {"CREATE TABLE %1.qv_exec_wide (a INTEGER, b INTEGER NOT NULL, c INTEGER, UNIQUE (b))",
                               "CREATE TABLE %1.qv_exec_types (a INTEGER, b INTEGER NOT NULL, c INTEGER, PRIMARY KEY (c, b))"})
        ASSERT_TRUE(q.exec(T(QString::fromLatin1(create).arg(other)))) << q.lastError().text().toStdString();
    // The primary key is declared as (c, b), so the names must come in the key's order, not in
    // that of the columns.
    const struct {
        const char *Table;
        const char *Kind;
        QStringList Columns;
    } cases[] = {{"qv_exec_wide", "unique key", {QStringLiteral("b")}},
                 {"qv_exec_types", "primary key", {QStringLiteral("c"), QStringLiteral("b")}}};
    for (const auto &c : cases) {
        ASSERT_TRUE(Run(QStringLiteral("SELECT a, b, c FROM %1.%2").arg(other, QLatin1String(c.Table))));
        EXPECT_EQ(Session.Model()->Key().KindText, QLatin1String(c.Kind)) << c.Table;
        EXPECT_EQ(Session.Model()->Key().ColumnNames, c.Columns) << c.Table;
    }
    q.exec(QStringLiteral("DROP DATABASE ") + other);
}

// A deactivated unique index keeps nothing unique, so it is no key for edits.
TEST_P(ExecServer, AnInactiveUniqueIndexIsNoKey)
{
    if (E->Dialect != sdFirebird)
        GTEST_SKIP() << "Firebird alone deactivates an index";
    // Both columns are NOT NULL and have a unique index, so only the state of the index makes b
    // the key and not a.
    Exec("CREATE TABLE qv_exec_wide (a INTEGER NOT NULL, b INTEGER NOT NULL)");
    Exec("CREATE UNIQUE INDEX qv_exec_wide_a ON qv_exec_wide (a)");
    Exec("CREATE UNIQUE INDEX qv_exec_wide_b ON qv_exec_wide (b)");
    Exec("ALTER INDEX qv_exec_wide_a INACTIVE");
    ASSERT_TRUE(Run(QStringLiteral("SELECT a, b FROM qv_exec_wide")));
    EXPECT_EQ(Session.Model()->Key().KindText, QStringLiteral("unique key"));
    // Firebird stores unquoted names in capitals, so b comes back as B.
    EXPECT_EQ(Session.Model()->Key().ColumnNames, QStringList{QStringLiteral("B")});
}

// Of three statements the second names a table that does not exist. The other two count as Ok, and
// the third has to find the row of the first: b is z only if both ran.
TEST_P(ExecServer, ScriptWithFailureGoesOn)
{
    const QStringList stmts = SplitScript(T(QStringLiteral(
        "INSERT INTO qv_exec_nokey (a, b) VALUES (2, 'y');\nINSERT INTO qv_missing VALUES (1);\n"
        "UPDATE qv_exec_nokey SET b = 'z' WHERE a = 2;\n")), E->Dialect);
    ASSERT_EQ(stmts.size(), 3);
    const TScriptSummary s = RunScript(Conn.Database(), stmts, {}, {}, nullptr);
    EXPECT_EQ(s.Ok, 2);
    EXPECT_EQ(s.Errors, 1);
    EXPECT_EQ(Scalar("SELECT b FROM qv_exec_nokey WHERE a = 2").toString().trimmed(), QStringLiteral("z"));
}

// A script's client commands are done as the engine's client does them
// (MariaDB's USE) or skipped with a note, never sent; to PostgreSQL a USE is
// SQL, which the server rejects.
TEST_P(ExecServer, ScriptClientCommandsAreDoneOrSkipped)
{
    const QString database = qvtest::ServerSettingsFor(E->Dialect)->Database;
    const struct {
        TSQLDialect D;
        QString Script;
        // On MariaDB two USE lines, the SELECT and the INSERT are the four that succeed, and the
        // last USE names a database that does not exist. On Firebird three of the five commands
        // are skipped, which makes them neither Ok nor errors.
        int Ok, Errors, ClientSkipped;
    } rows[] = {
        {sdMySQL, QStringLiteral("USE information_schema;\nSELECT COUNT(*) FROM schemata;\nUSE `%1`\n"
                                 "INSERT INTO qv_exec_nokey (a, b) VALUES (7, 'n');\nUSE qv_no_such_database;").arg(database),
         4, 1, 0},
        {sdFirebird, QStringLiteral("SET SQL DIALECT 3;\nSET NAMES UTF8;\nSET AUTODDL ON;\nINSERT INTO qv_exec_nokey (a, b) VALUES (7, 'n');\n"
                                    "CONNECT 'elsewhere.fdb' USER 'SYSDBA';"),
         2, 0, 3},
        {sdPostgreSQL, QStringLiteral("USE qv_exec_nokey;\nINSERT INTO qv_exec_nokey (a, b) VALUES (7, 'n');"), 1, 1, 0},
    };
    for (const auto &r : rows) {
        if (r.D != E->Dialect)
            continue;
        QStringList notes;
        const TScriptSummary sum = RunScriptText(Conn.Database(), T(r.Script), r.D, {},
                                             [&](const QString &text, bool isError) {
                                                 if (!isError)
                                                     notes << text;
                                             },
                                             {}, nullptr);
        EXPECT_EQ(sum.Ok, r.Ok);
        EXPECT_EQ(sum.Errors, r.Errors);
        EXPECT_EQ(sum.ClientSkipped, r.ClientSkipped);
        // Where commands are skipped, exactly one note names SET NAMES UTF8; elsewhere there is
        // none.
        EXPECT_EQ(notes.filter(QStringLiteral("SET NAMES UTF8")).size(), r.ClientSkipped > 0 ? 1 : 0) << notes.join(QLatin1Char('\n')).toStdString();
        // The row went to the test database, where the connection is again.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM qv_exec_nokey WHERE a = 7")).toInt(), 1);
    }
}

// What the engines' clients read in a script besides SQL: psql's backslash
// commands and COPY's rows, text no engine may be sent (a NUL would cut a
// statement short), bytes that are not UTF-8 (sent as they stand where the
// client library takes bytes, refused where it takes text). A refused script
// runs nothing.
TEST_P(ExecServer, ScriptsRunAsTheEnginesClientsRunThem)
{
    const QString database = qvtest::ServerSettingsFor(E->Dialect)->Database;
    const QString nul = QStringLiteral("DELETE") + QChar(0) + QStringLiteral(" FROM qv_exec_nokey WHERE a = 7;");
    const struct {
        const char *Name;
        TSQLDialect D;
        QString Script;
        // Client commands are counted with the SQL: in the ON_ERROR_STOP script \set is the one
        // Ok, the INSERT into the missing table the one error, and the last INSERT never runs, so
        // Stopped is 1.
        int Ok, Errors, Stopped;
        const char *Logged;  // a line of the log holds it
        // One number tells what stayed. SUM(a) over 40 and 41 is 41 when only the second is there
        // and 81 with both; in the DDL scripts ten stands for the table and one for the row, so 10
        // means that the table was kept and the row is gone.
        const char *Check;   // a query whose first value follows
        QVariant Expected;
    } rows[] = {
        {"restricted psql commands", sdPostgreSQL,
         QStringLiteral("\\restrict Key1\nINSERT INTO qv_exec_nokey (a, b) VALUES (21, 'r');\n\\echo no\n\\unrestrict Key1\n\\echo yes\n"), 3, 1, 0,
         "\\echo no", "SELECT COUNT(*) FROM qv_exec_nokey WHERE a = 21", 1},
        {"COPY rows with quotes and semicolons", sdPostgreSQL,
         QStringLiteral("COPY qv_exec_nokey (a, b) FROM stdin;\n23\tit's; ok\n24\t\\N\n\\.\nUPDATE qv_exec_nokey SET a = 25 WHERE a = 24;"), 2, 0, 0,
         nullptr, "SELECT b FROM qv_exec_nokey WHERE a = 23", QStringLiteral("it's; ok")},
        {"COPY without rows at the end", sdPostgreSQL, QStringLiteral("COPY qv_exec_nokey (a, b) FROM stdin;"), 1, 0, 0, nullptr,
         "SELECT COUNT(*) FROM qv_exec_nokey WHERE a > 100", 0},
        {"COPY whose rows the server refuses", sdPostgreSQL,
         QStringLiteral("COPY qv_exec_nokey (a, b) FROM stdin;\n26\tx\nnot a number\ty\n\\.\nINSERT INTO qv_exec_nokey (a, b) VALUES (27, 'after');"), 1, 1,
         0, "invalid input syntax", "SELECT COUNT(*) FROM qv_exec_nokey WHERE a IN (26, 27)", 1},
        {"COPY TO STDOUT", sdPostgreSQL, QStringLiteral("COPY qv_exec_nokey TO STDOUT;\nINSERT INTO qv_exec_nokey (a, b) VALUES (28, 'o');"), 2, 0, 0,
         nullptr, "SELECT COUNT(*) FROM qv_exec_nokey WHERE a = 28", 1},
        {"ON_ERROR_STOP stops the run", sdPostgreSQL,
         QStringLiteral("\\set ON_ERROR_STOP on\nINSERT INTO qv_missing VALUES (1);\nINSERT INTO qv_exec_nokey (a, b) VALUES (29, 's');"), 1, 1, 1,
         nullptr, "SELECT COUNT(*) FROM qv_exec_nokey WHERE a = 29", 0},
        {"\\connect to another database stops the run", sdPostgreSQL,
         QStringLiteral("\\connect qv_other_database\nINSERT INTO qv_exec_nokey (a, b) VALUES (30, 'c');"), 0, 1, 1, "qv_other_database",
         "SELECT COUNT(*) FROM qv_exec_nokey WHERE a = 30", 0},
        {"\\connect to the same database", sdPostgreSQL,
         QStringLiteral("\\c -reuse-previous=on \"dbname='%1'\"\nINSERT INTO qv_exec_nokey (a, b) VALUES (31, 'c');").arg(database), 2, 0, 0,
         nullptr, "SELECT COUNT(*) FROM qv_exec_nokey WHERE a = 31", 1},
        // isql's way: one transaction that the script's COMMIT and ROLLBACK end and its end
        // commits, DDL committed at once beside it.
        {"a ROLLBACK takes back what ran before it", sdFirebird,
         QStringLiteral("INSERT INTO qv_exec_nokey (a, b) VALUES (40, 'r');\nROLLBACK;\nINSERT INTO qv_exec_nokey (a, b) VALUES (41, 'r');"), 3, 0,
         0, nullptr, "SELECT SUM(a) FROM qv_exec_nokey WHERE a IN (40, 41)", 41},
        {"DDL commits at once, so a later ROLLBACK takes back only the rows", sdFirebird,
         QStringLiteral("INSERT INTO qv_exec_nokey (a, b) VALUES (42, 'd');\nCREATE TABLE qv_exec_tx (c INTEGER);\nROLLBACK WORK;"), 3, 0, 0,
         nullptr,
         "SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = UPPER('qv_exec_tx')) * 10 + "
         "(SELECT COUNT(*) FROM qv_exec_nokey WHERE a = 42) FROM RDB$DATABASE",
         10},
        {"with AUTODDL off, DDL stays in the script's transaction and a ROLLBACK takes it back", sdFirebird,
         QStringLiteral("SET AUTODDL OFF;\nINSERT INTO qv_exec_nokey (a, b) VALUES (48, 'o');\nCREATE TABLE qv_exec_nokey_ddl (c INTEGER);\nROLLBACK;"),
         4, 0, 0, "AUTODDL",
         "SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = UPPER('qv_exec_nokey_ddl')) * 10 + "
         "(SELECT COUNT(*) FROM qv_exec_nokey WHERE a = 48) FROM RDB$DATABASE",
         0},
        {"what a COMMIT WORK kept stays; a failed statement leaves the rest to the script", sdFirebird,
         QStringLiteral("INSERT INTO qv_exec_nokey (a, b) VALUES (43, 'c');\n/* kept */ COMMIT WORK;\nINSERT INTO qv_exec_nokey (a, b) VALUES (44, 'c');\n"
                        "INSERT INTO qv_missing VALUES (1);\nROLLBACK;"),
         4, 1, 0, nullptr, "SELECT SUM(a) FROM qv_exec_nokey WHERE a IN (43, 44)", 43},
        {"a unique index its rows break fails as the statement, not unseen at a commit", sdFirebird,
         QStringLiteral("INSERT INTO qv_exec_nokey (a, b) VALUES (45, 'dup');\nINSERT INTO qv_exec_nokey (a, b) VALUES (46, 'dup');\nCOMMIT;\n"
                        "CREATE UNIQUE INDEX qv_exec_nokey_u ON qv_exec_nokey (b);\nINSERT INTO qv_exec_nokey (a, b) VALUES (47, 'after');"),
         4, 1, 0, "duplicate", "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = UPPER('qv_exec_nokey_u')", 0},
        {"rows of a query are read to the end: a selectable block does its work as they come", sdFirebird,
         QStringLiteral("SELECT a, b, CAST(b AS BLOB SUB_TYPE TEXT), CAST(NULL AS INTEGER) FROM qv_exec_nokey;\n"
                        "INSERT INTO qv_exec_nokey (a, b) VALUES (59, 'r') RETURNING a, b;\nSET TERM ^ ;\n"
                        "EXECUTE BLOCK RETURNS (n INTEGER) AS BEGIN n = 60; WHILE (n < 63) DO BEGIN\n"
                        "  INSERT INTO qv_exec_nokey (a, b) VALUES (:n, 's'); SUSPEND; n = n + 1; END END^\nSET TERM ; ^\n"
                        "SELECT n FROM (SELECT 1 AS n FROM RDB$DATABASE) WHERE n = :n;"),
         3, 1, 0, nullptr, "SELECT COUNT(*) FROM qv_exec_nokey WHERE a BETWEEN 59 AND 62", 4},
        // As psql reads it: no statement ends inside parentheses.
        {"a rule's actions in parentheses stay one statement", sdPostgreSQL,
         QStringLiteral("CREATE VIEW qv_exec_rule_v AS SELECT a, b FROM qv_exec_nokey;\n"
                        "CREATE RULE qv_exec_rule AS ON INSERT TO qv_exec_rule_v DO INSTEAD (\n"
                        "  INSERT INTO qv_exec_nokey (a, b) VALUES (NEW.a, 'r1;');\n  INSERT INTO qv_exec_nokey (a, b) VALUES (NEW.a + 1, 'r2');\n);\n"
                        "INSERT INTO qv_exec_rule_v (a, b) VALUES (70, 'x');\nDROP VIEW qv_exec_rule_v;"),
         4, 0, 0, nullptr, "SELECT COUNT(*) FROM qv_exec_nokey WHERE a IN (70, 71)", 2},
        // The client reads the file of a source line itself; here it is refused, and the next statement runs alone.
        {"a source line is a command of its own", sdMySQL,
         QStringLiteral("source qv_exec_none.sql\nINSERT INTO qv_exec_nokey (a, b) VALUES (72, 's');\n\\. qv_exec_none.sql\n"), 1, 2, 0,
         "qv_exec_none.sql", "SELECT COUNT(*) FROM qv_exec_nokey WHERE a = 72", 1},
        {"bytes that are not UTF-8 reach MariaDB as they stand", sdMySQL,
         QStringLiteral("INSERT INTO qv_exec_nokey (a, b) VALUES (32, HEX(_binary'%1'));").arg(ScriptTextFromBytes("\xFF\x80")), 1, 0, 0, nullptr,
         "SELECT b FROM qv_exec_nokey WHERE a = 32", QStringLiteral("FF80")},
    };
    for (const auto &r : rows) {
        if (r.D != E->Dialect)
            continue;
        SCOPED_TRACE(r.Name);
        QStringList log;
        const TScriptSummary sum = RunScriptText(Conn.Database(), T(r.Script), r.D, {},
                                             [&](const QString &text, bool) { log << text; }, {}, nullptr);
        EXPECT_EQ(sum.Ok, r.Ok) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sum.Errors, r.Errors) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sum.Stopped, r.Stopped);
        if (r.Logged) {
            EXPECT_FALSE(log.filter(QString::fromUtf8(r.Logged)).isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(Scalar(QString::fromUtf8(r.Check)).toString(), r.Expected.toString());
        if (r.D == sdFirebird) {
            // The script's end committed: another attachment sees what it left.
            TDBConnection other;
            QString err;
            ASSERT_TRUE(qvtest::OpenServerConnection(other, QLatin1String(E->DriverId), *qvtest::ServerSettingsFor(E->Dialect), &err));
            QSqlQuery q(other.Database());
            EXPECT_TRUE(q.exec(T(QString::fromUtf8(r.Check))) && q.next() && q.value(0).toString() == r.Expected.toString());
        }
    }

    // Refused before anything runs, with the place of what cannot be sent.
    const struct {
        QString Script;
        bool Refused;
        QString Reason;
    } refusals[] = {
        {QStringLiteral("INSERT INTO qv_exec_nokey (a, b) VALUES (7, 'n');\n  ") + nul, true,
         Fmt(Tr(QStringLiteral("editor.script.nul_refused")), 2, 9, 2)},
        {ScriptTextFromBytes("/* caf\xE9 */ DELETE FROM qv_exec_nokey WHERE a = 7;"), E->Dialect == sdFirebird,
         Fmt(Tr(QStringLiteral("editor.script.bytes_refused")), 1, 7, 1, QStringLiteral("E9"))},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.Script.toStdString());
        // The first script starts with a good INSERT. Counting the rows beforehand shows that even
        // this one did not run when a later statement is refused.
        const qint64 before = Scalar(QStringLiteral("SELECT COUNT(*) FROM qv_exec_nokey")).toLongLong();
        const TScriptSummary sum = RunScriptText(Conn.Database(), T(r.Script), E->Dialect, {}, {}, {}, nullptr);
        EXPECT_EQ(sum.Refused, r.Refused) << sum.Text.toStdString();
        if (r.Refused) {
            EXPECT_EQ(sum.Ok + sum.Errors, 0);
            EXPECT_EQ(sum.Text.toStdString(), r.Reason.toStdString());
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM qv_exec_nokey")).toLongLong(), before);
        }
    }
}

// In a transaction the user opened, a Firebird script's COMMIT ends it and a new one
// goes on, as in isql; what follows stays the user's to commit or roll back.
TEST_P(ExecServer, AFirebirdScriptInTheUsersTransactionStaysInIt)
{
    if (E->Dialect != sdFirebird)
        GTEST_SKIP() << "isql's transactions are Firebird's";
    QSqlDatabase db = Conn.Database();
    // Opened outside the script, so RunScriptText finds a transaction already running and must not
    // commit it at the end.
    ASSERT_TRUE(db.transaction());
    const TScriptSummary sum = RunScriptText(db, T(QStringLiteral(
        "INSERT INTO qv_exec_nokey (a, b) VALUES (50, 'u');\nCOMMIT;\nINSERT INTO qv_exec_nokey (a, b) VALUES (51, 'u');")), E->Dialect, {}, {}, {}, nullptr);
    EXPECT_EQ(sum.Ok, 3) << sum.Text.toStdString();
    EXPECT_EQ(sum.Errors, 0) << sum.Text.toStdString();
    // A second transaction() fails while one is open, which is how the test sees that the script
    // left one running.
    EXPECT_FALSE(db.transaction()) << "the user's transaction goes on";
    ASSERT_TRUE(db.rollback());
    // The COMMIT in the script kept row 50; row 51 came after it and went with the rollback. With
    // both, the sum would be 101.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(a) FROM qv_exec_nokey WHERE a IN (50, 51)")).toInt(), 50);
}

// Cancel stops a Firebird script inside a long read: the statements after it do not
// run, and what ran is committed as the script's end commits it.
TEST_P(ExecServer, CancelStopsAFirebirdScriptInALongRead)
{
    if (E->Dialect != sdFirebird)
        GTEST_SKIP() << "the run on the client library is Firebird's";
    // Shared between two threads: the helper thread sets it while the run reads it, so it must be
    // atomic.
    std::atomic_bool cancel{false};
    std::thread later([&] {
        // The 300 ms give the first INSERT time to finish and the read time to start.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    QElapsedTimer t;
    t.start();
    // The SELECT joins RDB$FIELDS with itself twice without a condition, so n fields give n * n *
    // n rows: 200 fields would make 8 million.
    const TScriptSummary sum = RunScriptText(Conn.Database(), T(QStringLiteral(
        "INSERT INTO qv_exec_nokey (a, b) VALUES (70, 'c');\n"
        "SELECT a.RDB$FIELD_NAME FROM RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c;\n"
        "INSERT INTO qv_exec_nokey (a, b) VALUES (71, 'c');")), E->Dialect, {}, {}, {}, &cancel);
    // Joined before the first check, because a std::thread destroyed while still joinable ends the
    // whole process.
    later.join();
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_EQ(sum.Skipped, 1) << sum.Text.toStdString();
    EXPECT_EQ(sum.Errors, 0) << sum.Text.toStdString();
    TDBConnection other;
    QString err;
    ASSERT_TRUE(qvtest::OpenServerConnection(other, QLatin1String(E->DriverId), *qvtest::ServerSettingsFor(E->Dialect), &err));
    QSqlQuery q(other.Database());
    ASSERT_TRUE(q.exec(T(QStringLiteral("SELECT SUM(a) FROM qv_exec_nokey WHERE a IN (70, 71)"))) && q.next());
    // 70 alone means that the first INSERT was committed and the last one did not run; both would
    // give 141.
    EXPECT_EQ(q.value(0).toInt(), 70);
}

// Cancel ends a COPY whose rows the server is still taking: nothing of it
// stays, and the session runs the next statement.
TEST_P(ExecServer, CancelEndsACopyInAScript)
{
    if (E->Dialect != sdPostgreSQL)
        GTEST_SKIP() << "COPY FROM STDIN is PostgreSQL's";
    // Each row sleeps a hundredth of a second in the trigger, so 20000 rows take at least 200
    // seconds and the COPY cannot be over when Cancel comes.
    Exec("CREATE FUNCTION qv_exec_slow() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_sleep(0.01); RETURN NEW; END $$");
    Exec("CREATE TRIGGER qv_exec_slow BEFORE INSERT ON qv_exec_nokey FOR EACH ROW EXECUTE FUNCTION qv_exec_slow()");
    QString script = T(QStringLiteral("COPY qv_exec_nokey (a, b) FROM stdin;\n"));
    // The ids start at 100, apart from the row with a = 1 that SetUp made, so a >= 100 counts just
    // these. The longest text, "row 20099", still fits VARCHAR(10).
    for (int i = 0; i < 20000; ++i)
        script += QStringLiteral("%1\trow %1\n").arg(100 + i);
    script += QStringLiteral("\\.\n");
    TScriptExecutor scripts;
    QSignalSpy finished(&scripts, &TScriptExecutor::Finished);
    ASSERT_TRUE(scripts.Start(Sql.get(), SplitScriptStatements(script, sdPostgreSQL)));
    // qWait keeps the event loop going, so a Finished signal of a COPY that ended early would
    // reach the spy.
    QTest::qWait(500);
    ASSERT_TRUE(finished.isEmpty()) << "the COPY ended on its own";
    scripts.Cancel();
    ASSERT_TRUE(finished.wait(30000)) << "Cancel did not end the COPY";
    const auto summary = finished.first().first().value<TScriptSummary>();
    EXPECT_EQ(summary.Ok, 0);
    EXPECT_TRUE(summary.IsError);
    // COPY is one statement: when it is broken off, the rows taken so far go too.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM qv_exec_nokey WHERE a >= 100").toInt(), 0);
    // This run needs a spy of its own, because the first one still holds the signal of the
    // cancelled run.
    QSignalSpy again(&scripts, &TScriptExecutor::Finished);
    ASSERT_TRUE(scripts.Start(Sql.get(), SplitScriptStatements(T(QStringLiteral("SELECT 1;")), sdPostgreSQL)));
    ASSERT_TRUE(again.wait(30000));
    EXPECT_EQ(again.first().first().value<TScriptSummary>().Ok, 1);
}

// The parameter is an index into Engines, and the test's name ends in the engine's name in place
// of the number. gtest takes only letters, digits and underscores there, so Name must keep to
// these.
INSTANTIATE_TEST_SUITE_P(Engines, ExecServer, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(Engines[i.param].Name); });
