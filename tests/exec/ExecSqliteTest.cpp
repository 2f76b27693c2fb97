// Statement execution, paging, editing and scripts against a real SQLite file.
#include "TestSupport.h"

#include "GridCases.h"
#include "PagingCases.h"
#include "ReplayCases.h"

#include "editor/export/ExportRunner.h"
#include "editor/results/ResultSession.h"
#include "editor/exec/SQLExecScript.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/SafeFormat.h"
#include "platform/ScriptText.h"

#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace qv;

namespace {

// Runs queries, paging, grid edits, scripts and exports against a SQLite file that the fixture
// builds afresh for each of its tests. SetUp opens the connection, fills the tables and only then
// ties the session to both the connection and its statement runner; TearDown lets go of the runner
// before it closes the connection. Tests send a statement through RunAndWait and ask for further
// blocks through PageAndWait, both of which block until the session signals, then read the
// database directly with Scalar to see what really arrived there. Script and export tests go round
// the session and hand the connection's database to the functions they check.
class ExecSqlite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random part of the name gives each test a file of its own, so the CREATE TABLE
        // statements below do not meet tables left by another test.
        File = qvtest::ScratchDir() + QStringLiteral("/exec_%1.db").arg(QUuid::createUuid().toString(QUuid::Id128));
        Conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + File};
        QString err;
        ASSERT_TRUE(Conn.Open(&err)) << err.toStdString();
        QSqlDatabase db = Conn.Database();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount REAL)"));
        // One transaction holds all 10000 inserts. Without it SQLite would commit after each row,
        // which makes this setup, repeated for each test, very slow.
        db.transaction();
        q.prepare("INSERT INTO big (id, name, amount) VALUES (?, ?, ?)");
        // The ids run from 1 to 10000 without a gap, and the paging tests rely on it: with blocks
        // of 1000, block b must start at id (b - 1) * 1000 + 1.
        for (int i = 1; i <= 10000; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("n%1").arg(i));
            q.addBindValue(i * 0.5);
            q.exec();
        }
        db.commit();
        // No primary key and no unique index, so only SQLite's own rowid can tell its rows apart.
        // It holds exactly one row, which the tests of affected rows and of row counts build on.
        ASSERT_TRUE(q.exec("CREATE TABLE nokey (a INTEGER, b TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO nokey VALUES (1, 'x')"));
        // NOT NULL matters beside UNIQUE: a SQLite unique index accepts several NULLs, so only
        // both together make a code point at one row.
        ASSERT_TRUE(q.exec("CREATE TABLE uk (code TEXT NOT NULL UNIQUE, label TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO uk VALUES ('a', 'A')"));
        Session.Connection = &Conn;
        // Built once the connection is open. The fixture keeps ownership and the session gets a
        // bare pointer, so this object has to live as long as statements run.
        Sql = std::make_unique<TSQLSession>(&Conn);
        Session.Sql = Sql.get();
        Session.Dialect = sdSQLite;
    }
    void TearDown() override
    {
        // The runner was built on the connection, so it goes before the connection is closed.
        Sql.reset();
        Conn.Close();
    }

    // Returns false in three cases: the statement did not start, it did not end within 20 seconds,
    // or Finished carried false as its first argument. The spy exists before Execute is called,
    // and the wait counts on Finished arriving from the event loop afterwards, since
    // QSignalSpy::wait looks for a new emission.
    bool RunAndWait(const QString &sql)
    {
        QSignalSpy done(&Session, &TResultSession::Finished);
        if (Session.Execute(sql) != TResultSession::srStarted)
            return false;
        if (!done.wait(20000))
            return false;
        return done.first().first().toBool();
    }
    // Moves one block back or forward and waits only when it must. False means there was no block
    // to fetch, the wait ran out, or Finished reported a failure.
    bool PageAndWait(bool prev)
    {
        QSignalSpy done(&Session, &TResultSession::Finished);
        QSignalSpy changed(&Session, &TResultSession::StatusChanged);
        if (!Session.FetchBlock(prev))
            return false;
        // A block can be on show as soon as FetchBlock returns, as with rows already cached.
        // StatusChanged has then been emitted and no Finished need follow, so waiting for one
        // would run into the timeout.
        if (done.isEmpty() && changed.isEmpty() && !done.wait(20000))
            return false;
        // Without a Finished there is no outcome to read, and the change of status alone counts as
        // success.
        return done.isEmpty() || done.first().first().toBool();
    }
    // Gives the first column of the first row, or an invalid QVariant when the statement fails or
    // returns no row. The query ends with the call, so no open cursor stays on the connection. It
    // also serves to run a statement just for its effect, such as a DROP TABLE.
    QVariant Scalar(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

    QString File;
    // Declared before the session and the runner, which both point at it: members are destroyed in
    // reverse order, so the connection goes last.
    TDBConnection Conn;
    TResultSession Session;
    std::unique_ptr<TSQLSession> Sql;
};

} // namespace

TEST_F(ExecSqlite, FirstBlockCountsTotalAndPagesThroughTheTable)
{
    // The two semicolons at the end must not stop the statement from being run, counted and paged.
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT * FROM big ORDER BY id;;")));
    TResultModel *m = Session.Model();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->rowCount(), 1000);
    EXPECT_EQ(Session.Total(), 10000);
    // The fixture sets no language, so the texts expected here are those of the interface language
    // the tests run with. The comparison stops at the bracket and leaves open what follows it.
    EXPECT_TRUE(Session.StatusText.startsWith(QStringLiteral("Primi 1000 di 10000 righe  x  3 col  [")));
    EXPECT_EQ(Session.PagerText, QStringLiteral("Blocco 1  (righe 1\u20131000 di 10000)"));
    EXPECT_TRUE(Session.NextEnabled);
    EXPECT_FALSE(Session.PrevEnabled);
    EXPECT_EQ(m->Fields()[0].DataType, ftInteger);
    EXPECT_EQ(m->Fields()[2].DataType, ftFloat);
    // For b = 2 the first id and the first row number are 1001 and the last row number is 2000;
    // for b = 10 the last is 10000, which equals the total, so no further block is offered.
    for (int b = 2; b <= 10; ++b) {
        ASSERT_TRUE(PageAndWait(false)) << b;
        EXPECT_EQ(Session.Model()->rowCount(), 1000);
        EXPECT_EQ(Session.Model()->data(Session.Model()->index(0, 0), Qt::UserRole).toInt(), (b - 1) * 1000 + 1);
        // The row numbers go on from the block before.
        EXPECT_EQ(Session.Model()->headerData(0, Qt::Vertical).toString(), QString::number((b - 1) * 1000 + 1));
        EXPECT_EQ(Session.Model()->headerData(999, Qt::Vertical).toString(), QString::number(b * 1000));
    }
    EXPECT_EQ(Session.PagerText, QStringLiteral("Blocco 10  (righe 9001\u201310000)"));
    EXPECT_FALSE(Session.NextEnabled);
    // One step back from block 10 goes from offset 9000 to 8000, which is block 9, so there are
    // still blocks before it.
    ASSERT_TRUE(PageAndWait(true));
    EXPECT_EQ(Session.BlockOffset(), 8000);
    EXPECT_TRUE(Session.PrevEnabled);
}

// The result's status line speaks the interface's language.
TEST_F(ExecSqlite, StatusTextFollowsTheLanguage)
{
    // Put back as the other tests run: the texts' language, no catalogue of Qt's, the locale.
    struct TLanguageGuard {
        QString Before = TLanguageManager::Instance()->CurrentLanguage;
        // A default-constructed QLocale takes the default locale in force at this point, before
        // the loop below switches languages.
        QLocale Locale;
        // The work is done in a destructor because a failing ASSERT leaves the test early, and the
        // tests after it would otherwise run in German. SetLanguage comes first, so that the
        // language name and locale set after it are the ones that stay.
        ~TLanguageGuard()
        {
            TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
            TLanguageManager::Instance()->CurrentLanguage = Before;
            QLocale::setDefault(Locale);
        }
    } language;
    // Block is the start of the status for a result with more rows than one block holds, Small for
    // one that fits. Both also check the column count, 3 against 1.
    const struct {
        const char *Code, *Block, *Small;
    } cases[] = {
        {"en", "First 1000 of 10000 rows  x  3 col  [", "3 rows  x  1 col  ["},
        {"de", "Erste 1000 von 10000 Zeilen  x  3 Sp.  [", "3 Zeilen  x  1 Sp.  ["},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Code);
        TLanguageManager::Instance()->SetLanguage(QString::fromLatin1(c.Code));
        ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT * FROM big ORDER BY id")));
        EXPECT_TRUE(Session.StatusText.startsWith(QString::fromUtf8(c.Block))) << Session.StatusText.toStdString();
        ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT id FROM big WHERE id <= 3")));
        EXPECT_TRUE(Session.StatusText.startsWith(QString::fromUtf8(c.Small))) << Session.StatusText.toStdString();
    }
}

TEST_F(ExecSqlite, BlocksHoldEveryRowOnce)
{
    qvtest::TPagingTable t;
    t.Name = QStringLiteral("wide");
    t.Create = QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, grp INTEGER, filler TEXT)");
    // Each pass copies the 10000 rows of big with shifted ids: shift 0 gives 1 to 10000, shift
    // 10000 gives 10001 to 20000, together the 20000 rows announced below. The first argument puts
    // "%1" back in its own place, so the table name stays open for the shared check while "%2"
    // becomes the shift.
    for (const char *shift : {"0", "10000"})
        t.Fill.push_back(QStringLiteral("INSERT INTO %1 (id, grp, filler) SELECT id + %2, id % 7, hex(zeroblob(150)) || id FROM big")
                             .arg(QStringLiteral("%1"), QLatin1String(shift)));
    t.Rows = 20000;
    // The shared check knows nothing of this fixture, so running and paging go in as callbacks
    // that block until the session is done.
    qvtest::CheckBlocksHoldEveryRowOnce(Session, Conn.Database(), t, [this](const QString &sql) { return RunAndWait(sql); },
                                        [this] { return PageAndWait(false); });
}

TEST_F(ExecSqlite, ParametersAndExecutedStatements)
{
    // The names arrive without their colon and in the order of the text. The ':x' inside the
    // quotes is plain text, so only two names are asked for; it also equals no name in the table,
    // which leaves ids 10, 11 and 12.
    Session.AskParams = [](const QStringList &names, QStringList &values, bool &emptyAsNull) {
        EXPECT_EQ(names, QStringList({"lo", "hi"}));
        values = {QStringLiteral("10"), QStringLiteral("12")};
        emptyAsNull = true;
        return true;
    };
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT id FROM big WHERE id BETWEEN :lo AND :hi AND name <> ':x'")));
    EXPECT_EQ(Session.Model()->rowCount(), 3);
    EXPECT_TRUE(Session.StatusText.startsWith(QStringLiteral("3 righe  x  1 col  [")));

    Session.AskParams = [](const QStringList &, QStringList &values, bool &emptyAsNull) {
        values = {QString()};
        emptyAsNull = false; // bind '' instead of NULL
        return true;
    };
    ASSERT_TRUE(RunAndWait(QStringLiteral("UPDATE nokey SET b = :b")));
    EXPECT_EQ(Session.StatusText, QStringLiteral("OK \u2014 1 riga interessata"));
    // Tells the empty string from NULL: b IS NULL gives 0 only if '' was bound, as emptyAsNull =
    // false asks.
    EXPECT_EQ(Scalar("SELECT b IS NULL FROM nokey").toInt(), 0);

    // Execute is called directly here because RunAndWait turns both outcomes into a plain false. A
    // refused parameter dialog gives srCancelled, and a text of blanks alone gives srEmpty.
    Session.AskParams = [](const QStringList &, QStringList &, bool &) { return false; };
    EXPECT_EQ(Session.Execute(QStringLiteral("SELECT :p")), TResultSession::srCancelled);
    EXPECT_EQ(Session.Execute(QStringLiteral("   \n")), TResultSession::srEmpty);

    ASSERT_FALSE(RunAndWait(QStringLiteral("SELECT * FROM missing_table")));
    EXPECT_TRUE(Session.StatusText.contains(QStringLiteral("missing_table")));
    EXPECT_EQ(Session.StatusColor, 0x4060FFu);
}

TEST_F(ExecSqlite, OwnLimitAndDataChangingStatementsPageFromTheCache)
{
    // A statement with a LIMIT of its own has all its 2500 rows loaded at once and is cut into
    // blocks from the cache: 1000, 1000 and 500. Two steps forward therefore show rows 2001 to
    // 2500.
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT * FROM big ORDER BY id LIMIT 2500")));
    EXPECT_EQ(Session.Model()->CachedRowCount(), 2500);
    EXPECT_EQ(Session.Model()->rowCount(), 1000);
    EXPECT_TRUE(Session.NextEnabled);
    ASSERT_TRUE(PageAndWait(false));
    ASSERT_TRUE(PageAndWait(false));
    EXPECT_EQ(Session.Model()->rowCount(), 500);
    EXPECT_EQ(Session.StatusText, QStringLiteral("Blocco 3: righe 2001\u20132500 di 2500"));
    EXPECT_FALSE(Session.NextEnabled);

    // A data change that returns rows runs exactly once.
    ASSERT_TRUE(RunAndWait(QStringLiteral("INSERT INTO nokey VALUES (2, 'y') RETURNING a")));
    // One row from SetUp plus the one inserted. A second run of the statement, for a count or for
    // the next block, would make it 3.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM nokey").toInt(), 2);
}

TEST_F(ExecSqlite, EditInsertUpdateDeleteAndApply)
{
    // The primary key is in the select list, which lets each edited row be found again in the
    // table.
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT id, name FROM big WHERE id <= 3 ORDER BY id")));
    TResultModel *m = Session.Model();
    ASSERT_TRUE(m->CanModify());
    EXPECT_EQ(m->Key().KindText, QStringLiteral("primary key"));
    ASSERT_TRUE(m->SetEditMode(true));
    EXPECT_TRUE(m->setData(m->index(0, 1), QStringLiteral("changed")));
    EXPECT_EQ(m->RowStatus(0), rsModified);
    ASSERT_TRUE(m->DeleteRow(1));
    // The new row's index comes from the model and is used for its cells, so the test does not
    // assume where the model puts it.
    const int r = m->AppendNewRow();
    EXPECT_EQ(m->RowStatus(r), rsInserted);
    m->setData(m->index(r, 0), QStringLiteral("20001"));
    m->setData(m->index(r, 1), QStringLiteral("new"));
    EXPECT_EQ(m->PendingCount(), 3);
    // The statements come grouped and not in the order of the edits: first the delete, then the
    // update, then the insert. A key freed by a delete can so be taken again by an insert of the
    // same save. Values are bound through placeholders instead of being written into the text.
    const auto stmts = m->GenerateStatements(sdSQLite);
    ASSERT_EQ(stmts.size(), 3);
    EXPECT_EQ(stmts[0].Sql, QStringLiteral("DELETE FROM big WHERE \"id\" = ?"));
    EXPECT_EQ(stmts[1].Sql, QStringLiteral("UPDATE big SET \"name\" = ? WHERE \"id\" = ?"));
    EXPECT_EQ(stmts[2].Sql, QStringLiteral("INSERT INTO big (\"id\", \"name\") VALUES (?, ?)"));
    QString err;
    ASSERT_TRUE(m->ApplyChanges(Conn.Database(), sdSQLite, &err)) << err.toStdString();
    EXPECT_FALSE(m->HasPendingChanges());
    EXPECT_EQ(Scalar("SELECT name FROM big WHERE id = 1").toString(), QStringLiteral("changed"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM big WHERE id = 2").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT name FROM big WHERE id = 20001").toString(), QStringLiteral("new"));
}

TEST_F(ExecSqlite, FailingApplyRollsBackAndKeepsEveryEdit)
{
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT id, name FROM big WHERE id <= 2 ORDER BY id")));
    TResultModel *m = Session.Model();
    ASSERT_TRUE(m->SetEditMode(true));
    m->setData(m->index(0, 1), QStringLiteral("first"));
    // The second change collides with an existing key.
    const int r = m->AppendNewRow();
    // Id 2 is already in the table, so the insert breaks the primary key after the update of row 1
    // has gone through. Only a rollback can bring that first row back to "n1".
    m->setData(m->index(r, 0), QStringLiteral("2"));
    QString err;
    EXPECT_FALSE(m->ApplyChanges(Conn.Database(), sdSQLite, &err));
    EXPECT_FALSE(err.isEmpty());
    // The edits outlive the failed save: one changed row and one new row still wait, so the user
    // can correct them and save again.
    EXPECT_EQ(m->PendingCount(), 2);
    EXPECT_EQ(Scalar("SELECT name FROM big WHERE id = 1").toString(), QStringLiteral("n1"));
    // Cancelling takes away the appended row, from 3 rows back to 2, and restores the old value of
    // the changed cell.
    m->CancelChanges();
    EXPECT_FALSE(m->HasPendingChanges());
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("n1"));
}

TEST_F(ExecSqlite, KeysFromUniqueIndexOrRowidElseReadOnly)
{
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT a, b FROM nokey")));
    EXPECT_FALSE(Session.Model()->CanModify());
    EXPECT_FALSE(Session.Model()->SetEditMode(true));
    EXPECT_EQ(Session.Model()->NotEditableReason(), Fmt(Tr(QStringLiteral("edit.reason_no_key")), QStringLiteral("nokey")));

    // The same table becomes editable once its rowid is among the selected columns. That shifts
    // the others by one, so b is column 2 below.
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT rowid, a, b FROM nokey")));
    TResultModel *m = Session.Model();
    ASSERT_TRUE(m->CanModify());
    EXPECT_EQ(m->Key().KindText, QStringLiteral("rowid"));
    m->SetEditMode(true);
    m->setData(m->index(0, 2), QStringLiteral("by rowid"));
    QString err;
    ASSERT_TRUE(m->ApplyChanges(Conn.Database(), sdSQLite, &err)) << err.toStdString();
    EXPECT_EQ(Scalar("SELECT b FROM nokey").toString(), QStringLiteral("by rowid"));

    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT code, label FROM uk")));
    EXPECT_EQ(Session.Model()->Key().KindText, QStringLiteral("unique key"));

    // A join is refused although b.id is a primary key: the result no longer stands for the rows
    // of one table.
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT b.id FROM big b JOIN nokey n ON n.a = b.id")));
    EXPECT_FALSE(Session.Model()->CanModify());
}

// Each kind of select edited and saved on the tab's session, the whole table checked after.
TEST_F(ExecSqlite, GridEditsOnlyPlainColumnsOfTheOneTable)
{
    qvtest::TGridFixture f;
    f.Conn = &Conn;
    f.Session = &Session;
    f.Suffix = QStringLiteral("lite");
    // The checks that follow share this fixture and its tables, so creating comes before all of
    // them and dropping after the last.
    f.Create();
    qvtest::CheckGridCases(f);
    qvtest::CheckZeroRowUpdateRollsBack(f);
    qvtest::CheckInsertReadsBack(f);
    // In SQLite an INTEGER PRIMARY KEY is the rowid itself, so an insert that leaves it out gets a
    // value from the engine, which the model then has to read back.
    qvtest::CheckGeneratedKeyReadsBack(f, "id INTEGER PRIMARY KEY");
    qvtest::CheckKeyNamesWithQuotes(f);
    qvtest::CheckSaveInsideUserTransaction(f, "BEGIN");
    f.Drop();
}

TEST_F(ExecSqlite, InsertScriptWithHostileNamesReplaysThroughTheClient)
{
    qvtest::TReplay r;
    r.Conn = &Conn;
    r.Dialect = sdSQLite;
    r.Suffix = QStringLiteral("lite");
    // Replays the script with the sqlite3 program on the very file the connection has open. With
    // -bail the client stops at the first error instead of going on to the next statement.
    r.RunClient = [&](const QString &file, QString *output) {
        return qvtest::RunScriptClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), File}, file, output);
    };
    qvtest::CheckInsertScriptReplays(r);
}

// Without a key the engine's row id serves; a new row gets its id from the engine.
TEST_F(ExecSqlite, RowIdKeyReadsNewRowsBack)
{
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT rowid, a, b FROM nokey")));
    TResultModel *m = Session.Model();
    ASSERT_EQ(m->Key().KindText, QStringLiteral("rowid"));
    ASSERT_TRUE(m->SetEditMode(true));
    EXPECT_FALSE(m->setData(m->index(0, 0), QStringLiteral("9"))); // the row id itself is never written
    const int r = m->AppendNewRow();
    m->setData(m->index(r, 2), QStringLiteral("added"));
    bool applied = false;
    QString err;
    // Two results are kept apart: RunOnSession tells whether the function was run, applied whether
    // the save inside it succeeded.
    ASSERT_TRUE(Session.RunOnSession([&](QSqlDatabase db) { applied = m->ApplyChanges(db, sdSQLite, &err); }, &err));
    ASSERT_TRUE(applied) << err.toStdString();
    EXPECT_EQ(m->data(m->index(r, 0), Qt::UserRole).toLongLong(), Scalar("SELECT rowid FROM nokey WHERE b = 'added'").toLongLong());
    // A null value would turn into 0 in the comparison above, so the id is also checked to be
    // really there.
    EXPECT_FALSE(m->data(m->index(r, 0), Qt::UserRole).isNull());
}

// Drivers that report no origins: the select list decides, bare columns of the FROM table only.
TEST(ResultOrigins, SelectListGivesBareColumnsOnly)
{
    // Makes fields named f0, f1 and so on. Those names show up in the expected columns only where
    // a star stands for them.
    auto fields = [](int n) {
        QList<TResultField> f;
        for (int i = 0; i < n; ++i) {
            TResultField x;
            x.FieldName = QStringLiteral("f%1").arg(i);
            f << x;
        }
        return f;
    };
    struct Case { const char *Sql; int Fields; const char *Columns; };
    // Columns joins the origins with commas, with nothing where a column has none. A single star
    // takes the fields the other items leave: 3 fields less the one for id gives f0 and f1. With
    // two stars over 4 fields the split is unknown, so none gets an origin.
    const Case cases[] = {
        {"SELECT id, name FROM t", 2, "id,name"},
        {"SELECT id + 1 AS id, name n FROM t", 2, ",name"},
        {"SELECT t.id AS name, 'x' AS id, NULL, COUNT(*) FROM t", 4, "id,,,"},
        {"SELECT \"we\"\"ird\", \"a.b\" AS c FROM t", 2, "we\"ird,a.b"},
        {"SELECT *, id FROM t", 3, "f0,f1,id"},
        {"SELECT *, * FROM t", 4, ",,,"},
        {"SELECT FIRST 5 id FROM t", 1, "id"},
        {"SELECT id FROM (SELECT id FROM t) x", 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        const QVector<TColumnOrigin> o = OriginsFromSelectList(QString::fromUtf8(c.Sql), sdSQLite, fields(c.Fields));
        QStringList cols;
        for (const TColumnOrigin &x : o)
            cols << x.Column;
        EXPECT_EQ(cols.join(QLatin1Char(',')).toStdString(), c.Columns);
    }
}

// The key of a result, read from the statement's head: a single table's SELECT,
// whatever the length of its conditions and lists, or the reason it has none.
TEST_F(ExecSqlite, ResultKeyReadsOnlyTheHeadItNeeds)
{
    // The numbers 1 to 2000, joined into one long list that puts thousands of characters between
    // the head of a statement and whatever follows its condition.
    QString list = QStringLiteral("1");
    for (int i = 2; i <= 2000; ++i)
        list += QStringLiteral(", %1").arg(i);
    struct Case {
        QString Sql;
        const char *Expected; // table, key kind and editable columns, or the reason
    };
    const Case cases[] = {
        {"SELECT id, name FROM big WHERE id IN (" + list + ")", "big primary key id,name"},
        {"SELECT id, (SELECT COUNT(*) FROM nokey) AS n FROM big b WHERE (id, name) IN (VALUES (1, 'n1'))", "big primary key id,"},
        {"SELECT name, id FROM big WHERE name IN ('a, b', 'join') ORDER BY id", "big primary key name,id"},
        {"SELECT id FROM big JOIN nokey ON a = id", "edit.reason_clauses"},
        {"SELECT id FROM big WHERE id IN (" + list + ") UNION SELECT a FROM nokey", "edit.reason_clauses"},
        {"SELECT DISTINCT id FROM big", "edit.reason_clauses"},
        {"SELECT id FROM big GROUP BY id HAVING COUNT(*) > 0", "edit.reason_clauses"},
        {"SELECT id FROM big, nokey", "edit.reason_single_table"},
        {"SELECT 1 WHERE 1 IN (" + list + ")", "edit.reason_single_table"},
        {"VALUES (" + list + ")", "edit.reason_single_table"},
        {"SELECT id + 1 FROM big", "edit.reason_no_plain_column"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql.left(120).toStdString());
        QSqlQuery q(Conn.Database());
        // Each statement is really executed, which proves it valid for SQLite and supplies the
        // field names as the driver reports them.
        ASSERT_TRUE(q.exec(c.Sql)) << q.lastError().text().toStdString();
        QList<TResultField> fields;
        for (int i = 0; i < q.record().count(); ++i) {
            TResultField f;
            f.FieldName = q.record().fieldName(i);
            fields << f;
        }
        // Ends the reading before the key is looked up on the same connection.
        q.finish();
        QString reason;
        const TResultKey key = DetectResultKey(Conn.Database(), sdSQLite, c.Sql, fields, &reason);
        const QString got = key.Valid() ? key.Table + QLatin1Char(' ') + key.KindText + QLatin1Char(' ') + key.ColumnOrigins.join(QLatin1Char(','))
                                        : reason;
        const QString expected = QString::fromUtf8(c.Expected);
        // Reasons may hold a placeholder that gets filled in, so only the text before the first
        // "%" is compared.
        if (expected.startsWith(QLatin1String("edit.")))
            EXPECT_TRUE(!key.Valid() && reason.startsWith(Tr(expected).section(QLatin1Char('%'), 0, 0))) << got.toStdString();
        else
            EXPECT_EQ(got.toStdString(), expected.toStdString());
    }
}

// The shell's comment lines ("#" where a statement starts, after comments too)
// are read as the sqlite3 shell reads them: the same rows on both sides.
TEST_F(ExecSqlite, ShellCommentLinesAsTheShellReadsThem)
{
    const QString script = QStringLiteral("# a note; with a semicolon\nCREATE TABLE sh (x TEXT);\n-- c\n#two\n"
                                          "INSERT INTO sh VALUES ('# not a comment');\nINSERT INTO sh\nVALUES ('b');\n");
    const QString file = qvtest::ScratchDir() + QStringLiteral("/shell_comments.sql");
    {
        // The inner block closes the file, so everything is on disk before the client opens it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(script.toUtf8()) > 0);
    }
    const QString cliDb = qvtest::ScratchDir() + QStringLiteral("/shell_comments.db");
    // A database left by an earlier run would already hold the table, and CREATE TABLE would then
    // stop the client at once because of -bail.
    QFile::remove(cliDb);
    QString output;
    ASSERT_TRUE(qvtest::RunScriptClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), cliDb}, file, &output)) << output.toStdString();
    QString cli;
    ASSERT_TRUE(qvtest::RunScriptClient(QStringLiteral("sqlite3"), {cliDb, QStringLiteral("SELECT group_concat(x, '|') FROM sh")}, QString(), &cli));

    const TScriptSummary s = RunScriptText(Conn.Database(), script, sdSQLite, {}, {}, {}, nullptr);
    // Three statements: the CREATE and two INSERTs. The "#" lines and the "--" line count as none,
    // though the first of them holds a semicolon.
    EXPECT_EQ(s.Ok, 3) << s.Text.toStdString();
    EXPECT_EQ(s.Errors, 0) << s.Text.toStdString();
    EXPECT_EQ(Scalar("SELECT group_concat(x, '|') FROM sh").toString(), cli.trimmed());
    EXPECT_EQ(cli.trimmed(), QStringLiteral("# not a comment|b"));
}

TEST_F(ExecSqlite, NewResultDropsOldModelAndItsEditMode)
{
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT id, name FROM big WHERE id = 1")));
    // QPointer becomes null when the model is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QPointer<TResultModel> old = Session.Model();
    old->SetEditMode(true);
    ASSERT_TRUE(RunAndWait(QStringLiteral("SELECT id FROM big WHERE id = 2")));
    // Deferred deletions are delivered only by an event loop or by this explicit call, so without
    // it the old model could still be alive at the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_FALSE(Session.Model()->EditMode());
}

// As a list of statements and as a text split while it runs: the places in the
// log count every statement, the count of those not run too.
TEST_F(ExecSqlite, ScriptRunsEveryStatementAndReportsFailures)
{
    // SQLite refuses VACUUM inside a transaction, so its success also shows that the script is not
    // wrapped in one. The statement after the failing one proves that an error does not end the
    // run.
    const QString script = QStringLiteral("CREATE TABLE s (x INTEGER);\nINSERT INTO s VALUES (1);\nINSERT INTO nosuch VALUES (1);\n"
                                          "VACUUM;\nINSERT INTO s VALUES (2);\n");
    const QStringList stmts = SplitScript(script, sdSQLite);
    ASSERT_EQ(stmts.size(), 5);
    for (const bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "list");
        // The table of the first pass has to go, or the CREATE of the second pass would fail and
        // change the counts.
        Scalar("DROP TABLE IF EXISTS s");
        const auto run = [&](const TScriptLog &log, const TScriptProgress &progress, const std::atomic_bool *cancel) {
            return text ? RunScriptText(Conn.Database(), script, sdSQLite, {}, log, progress, cancel)
                        : RunScript(Conn.Database(), stmts, log, progress, cancel);
        };
        QStringList log;
        std::vector<std::pair<int, int>> steps;
        const TScriptSummary s = run([&](const QString &t, bool e) { log << (e ? QStringLiteral("[ERR] ") : QStringLiteral("[MSG] ")) + t; },
                                     [&](int i, int n) { steps.emplace_back(i, n); }, nullptr);
        EXPECT_EQ(s.Ok, 4); // VACUUM is run, not skipped
        EXPECT_EQ(s.Errors, 1);
        EXPECT_TRUE(s.IsError);
        // Statements that succeed leave no line: the log holds the one failure and the closing
        // summary.
        ASSERT_EQ(log.size(), 2);
        EXPECT_TRUE(log[0].startsWith(QStringLiteral("[ERR] [3/5] ERR: "))) << log[0].toStdString();
        EXPECT_TRUE(log[1].startsWith(QStringLiteral("[ERR] Script done: 4 OK, 1 error(s), ")));
        EXPECT_EQ(Scalar("SELECT SUM(x) FROM s").toInt(), 3);
        // The last step is always shown, with the whole count.
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), std::make_pair(5, 5));

        // The flag is set before the run starts, so nothing is executed. All 5 statements are
        // still counted as skipped, for the text split on the way too, and the run is reported as
        // an error.
        std::atomic_bool cancel{true};
        const TScriptSummary c = run({}, {}, &cancel);
        EXPECT_EQ(c.Skipped, 5);
        EXPECT_TRUE(c.IsError);
        EXPECT_TRUE(c.Text.contains(Fmt(Tr(QStringLiteral("editor.script.not_run_n")), 5))) << c.Text.toStdString();
    }
}

// Two statements on one line both run: SQLite refuses a text holding more than one.
TEST_F(ExecSqlite, ScriptRunsStatementsSharingALine)
{
    // The comment after the last semicolon makes no statement of its own, so three remain.
    const QStringList stmts = SplitScript(QStringLiteral(
        "CREATE TABLE s2 (x INTEGER); INSERT INTO s2 VALUES (1); INSERT INTO s2 VALUES (2); -- done\n"), sdSQLite);
    ASSERT_EQ(stmts.size(), 3);
    const TScriptSummary s = RunScript(Conn.Database(), stmts, {}, {}, nullptr);
    EXPECT_EQ(s.Ok, 3);
    EXPECT_EQ(s.Errors, 0);
    EXPECT_EQ(Scalar("SELECT SUM(x) FROM s2").toInt(), 3);
}

// A literal reaches the table with the bytes the script holds, and a failing
// statement reports the engine's message with the statement's place.
TEST_F(ExecSqlite, ScriptStoresLiteralBytesAsWritten)
{
    // Holds a lone LF, a CRLF and a lone CR, so any line-end conversion on the way to the table
    // changes the value.
    const QString value = QStringLiteral("a\nb\r\nc\rd");
    const QStringList stmts = SplitScript(QStringLiteral("CREATE TABLE s3 (x TEXT);\r\nINSERT INTO s3 VALUES ('") + value
                                              + QStringLiteral("');\r\nINSERT INTO s3 VALUES (1, 2);\r\n"), sdSQLite);
    ASSERT_EQ(stmts.size(), 3);
    QStringList log;
    const TScriptSummary s = RunScript(Conn.Database(), stmts, [&](const QString &t, bool) { log << t; }, {}, nullptr);
    EXPECT_EQ(s.Ok, 2);
    EXPECT_EQ(s.Errors, 1);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("[3/3] ERR: "))) << log[0].toStdString();
    // The engine's own message comes first, followed by the text of Qt's SQLite driver.
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("table s3 has 1 columns but 2 values were supplied Unable to execute statement"))) << log[0].toStdString();
    EXPECT_EQ(Scalar("SELECT x FROM s3").toString(), value);
}

// Bytes that are not UTF-8 reach the table as the script holds them, as the
// command line stores them; a NUL refuses the whole script before it runs.
TEST_F(ExecSqlite, ScriptSendsItsBytesAndRefusesNul)
{
    // Neither byte is valid UTF-8 where it stands: E9 would need continuation bytes after it, and
    // FF does not occur in UTF-8 at all. A decoder that replaces bad bytes would lose both.
    const QString bytes = ScriptTextFromBytes("CREATE TABLE s4 (x TEXT);\nINSERT INTO s4 VALUES ('caf\xE9 \xFF');\n");
    const TScriptSummary s = RunScriptText(Conn.Database(), bytes, sdSQLite, {}, {}, {}, nullptr);
    EXPECT_EQ(s.Ok, 2) << s.Text.toStdString();
    // The bytes are compared through hex(), because reading x as text would decode them again: 63
    // 61 66 is "caf", then E9, a blank and FF.
    EXPECT_EQ(Scalar("SELECT hex(x) FROM s4").toString(), QStringLiteral("636166E920FF"));

    const QString nul = QStringLiteral("INSERT INTO s4 VALUES ('more');\nDELETE FROM s4") + QChar(0) + QStringLiteral(" WHERE x = 'none';");
    const TScriptSummary n = RunScriptText(Conn.Database(), nul, sdSQLite, {}, {}, {}, nullptr);
    EXPECT_TRUE(n.Refused);
    EXPECT_EQ(n.Text, Fmt(Tr(QStringLiteral("editor.script.nul_refused")), 2, 15, 2));
    // Still the one row of the first script: the INSERT before the NUL is valid by itself and yet
    // was not run.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM s4").toInt(), 1);
}

// Every export reads SQLite's statement directly; each file must be
// the one written from the driver's own values, whatever the column holds.
TEST_F(ExecSqlite, ExportsFromTheStatementEqualExportsFromTheDriverValues)
{
    QSqlQuery q(Conn.Database());
    // SQLite lets a column hold values of a type other than the declared one, and the last column
    // declares none. The rows below use this to put text in numbers and numbers in blobs.
    ASSERT_TRUE(q.exec("CREATE TABLE mix (i INTEGER, t TEXT, r REAL, b BLOB, flag BOOLEAN, d DATE, n NUMERIC(18,4), v VARCHAR(5), x)"));
    // Beside a plain row and one of NULLs, these hold the smallest and largest 64-bit integers,
    // 9e999, which SQLite reads as infinity, negative zero, control characters, line breaks, and
    // casts whose bytes are not valid UTF-8.
    const char *rows[] = {
        "1, 'plain', 0.25, X'00FF', 1, '2024-03-05', 12.5, 'ab\"c', 7",
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
        "-9223372036854775808, 'caf\u00e9 \u4e2d \"q\"', 1e20, 'text in blob', 'true', 'not a date', 'abc', 3.5, X'41'",
        "'text', 'line\r\nbreak', 'x', 5, 0, 20240305, 1.23456789012345678, 42, 'w'",
        "0, '', -0.0, X'', 'f', NULL, -0.0001, '', 1.5e-7",
        "2.5, 'tab\tlone\rcr' || char(1) || char(31) || '\\', 9e999, 'x', 2, 0.5, -9e999, CAST(X'FF41' AS TEXT), 'a\u2028b'",
        "9223372036854775807, CAST(X'C3' AS TEXT), 1, NULL, 'yes', 3, 12, 7, -0.0",
    };
    for (const char *r : rows)
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO mix VALUES (%1)").arg(QString::fromUtf8(r)))) << r;
    TExportOptions options;
    options.Dialect = sdSQLite;
    options.TableName = QStringLiteral("mix");
    // A fixed time, so that a format which writes the time gives the same text in both files.
    options.Now = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    for (const QLocale &l : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)})
        for (TExportFormat format : {efCSV, efJSON, efSQLInsert, efXML, efSpreadsheet}) {
            SCOPED_TRACE(l.name().toStdString() + " format " + std::to_string(int(format)));
            SetFileLocale(l);
            // Each row comes twice, so the 7 rows above make 14.
            const QString sql = QStringLiteral("SELECT * FROM mix UNION ALL SELECT * FROM mix");
            const QString direct = qvtest::ScratchDir() + QStringLiteral("/direct.out");
            const TExportOutcome a = ExportStatement(Conn.Database(), sql, format, options, direct, nullptr, nullptr);
            ASSERT_TRUE(a.Ok) << a.Error.toStdString();
            EXPECT_EQ(a.Rows, 2 * int(std::size(rows)));
            QVector<TResultRow> values;
            QString err;
            ASSERT_TRUE(FetchAllRows(Conn.Database(), sql, &values, &err)) << err.toStdString();
            // This query gives only the description of the columns; the values were fetched above.
            QSqlQuery rq(Conn.Database());
            ASSERT_TRUE(rq.exec(sql));
            const QString viaValues = qvtest::ScratchDir() + QStringLiteral("/values.out");
            ASSERT_TRUE(ExportRows(FieldsFromRecord(rq.record(), QStringLiteral("QSQLITE")), values, format, options, viaValues).Ok);
            QFile fa(direct), fb(viaValues);
            ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
            EXPECT_EQ(fa.readAll().toStdString(), fb.readAll().toStdString());
        }
    // The loop ends with the Italian locale set, so the plain one is put back.
    SetFileLocale(QLocale::c());
    // A failing statement is reported, not written.
    const TExportOutcome bad = ExportStatement(Conn.Database(), QStringLiteral("SELECT * FROM nosuch"), efCSV, {},
                                               qvtest::ScratchDir() + QStringLiteral("/bad.csv"), nullptr, nullptr);
    EXPECT_FALSE(bad.Ok);
    EXPECT_FALSE(bad.Error.isEmpty());
}

// A large result streams into the file: every row in order, the last one complete.
TEST_F(ExecSqlite, LargeCsvExportWritesEveryRow)
{
    const QString file = qvtest::ScratchDir() + QStringLiteral("/large.csv");
    std::atomic<qint64> progress{0};
    // The recursive query makes 300000 rows without a table to fill first.
    const TExportOutcome out = ExportStatement(Conn.Database(),
                                               QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 300000) "
                                                              "SELECT i AS id, 'row ' || i AS name, i * 0.25 AS amount FROM c"),
                                               efCSV, {}, file, &progress, nullptr);
    ASSERT_TRUE(out.Ok) << out.Error.toStdString();
    EXPECT_EQ(out.Rows, 300000);
    EXPECT_EQ(progress.load(), 300000);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    // The file starts with the UTF-8 byte order mark, quotes numbers too, and ends each line with
    // CR LF.
    EXPECT_TRUE(all.startsWith("\xEF\xBB\xBF\"id\",\"name\",\"amount\"\r\n\"1\",\"row 1\",\"0.25\"\r\n"));
    EXPECT_TRUE(all.endsWith("\r\n\"299999\",\"row 299999\",\"74999.75\"\r\n\"300000\",\"row 300000\",\"75000\"\r\n"));
    // 300000 rows and the title line. The values hold no line break, so each CR LF is the end of a
    // line.
    EXPECT_EQ(all.count("\r\n"), 300001);
}

// A write that fails half-way leaves the old file as it was and names the real cause.
TEST_F(ExecSqlite, AFailedExportKeepsTheOldFile)
{
    const QString file = qvtest::ScratchDir() + QStringLiteral("/kept.csv");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old content\r\n");
    }
    // Files of this process may not grow past 64 kB for the moment; the signal would end the test.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead, and that is what the export has to report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again afterwards.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // A row of big takes at least 14 bytes as quoted CSV, such as "2","n2","1" and its line end,
    // so 10000 rows pass 140 kB and hit the limit with part of the output written.
    const TExportOutcome viaStatement =
        ExportStatement(Conn.Database(), QStringLiteral("SELECT * FROM big"), efCSV, {}, file, nullptr, nullptr);
    QVector<TResultRow> rows;
    // The same failure through the other way out: rows held in memory and written as JSON, again
    // far more than 64 kB.
    for (int i = 0; i < 20000; ++i)
        rows << TResultRow{i, QStringLiteral("text of row %1").arg(i)};
    auto f = [](const char *n, TFieldType t) { TResultField r; r.FieldName = QString::fromUtf8(n); r.DataType = t; return r; };
    const TExportOutcome viaRows = ExportRows({f("id", ftInteger), f("t", ftWideString)}, rows, efJSON, {}, file);
    // The limit and the signal go back before anything is checked, so that a failing check cannot
    // leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    for (const TExportOutcome &o : {viaStatement, viaRows}) {
        EXPECT_FALSE(o.Ok);
        EXPECT_FALSE(o.Cancelled);
        EXPECT_TRUE(o.Error.contains(QStringLiteral("too large"), Qt::CaseInsensitive)) << o.Error.toStdString();
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Neither attempt may have touched the target, not even by emptying it when the export began.
    EXPECT_EQ(kept.readAll(), QByteArray("old content\r\n"));
}
