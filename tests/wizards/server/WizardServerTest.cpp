// The wizards' previews and scripts run on PostgreSQL, MariaDB and Firebird, with
// the objects they leave checked in the catalogue. Each engine works in a space
// of its own (a schema, a database, a file) so the drop wizard lists only these.
#include "ServerHold.h"
#include "StallMeter.h"
#include "TestSupport.h"
#include "WaitPress.h"

#include "explorer/objects/ScriptRunner.h"
#include "explorer/objects/WizardScripts.h"
#include "i18n/LanguageManager.h"
#include "platform/Catalog.h"
#include "platform/Connection.h"
#include "platform/OffThread.h"

#include "platform/SqlQuote.h"

#include <QFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Bundles one grid row for BuildAlterSQL. The original column travels with the row, so a name or
// type that differs from it is the change; an ADD row has no original and passes std::nullopt.
TAlterRow Row(const QString &name, const QString &type, const QString &size, const QString &nn, const QString &action,
              std::optional<TAlterColumnDef> orig)
{
    return {name, type, size, nn, action, orig};
}

// Driver is the name handed to QV_REQUIRE_SERVER and OpenServerConnection, while D picks the SQL
// each test writes.
struct TEngine {
    TSQLDialect D;
    const char *Driver;
};

// gtest builds a new fixture for each test and engine, so every test opens its own connection and
// starts from an empty space.
class WizardsOnServer : public ::testing::TestWithParam<TEngine> {
protected:
    TDBConnection Conn;
    TSQLDialect D = sdStandard;

    void SetUp() override
    {
        D = GetParam().D;
        std::optional<qvtest::TServerSettings> s = qvtest::ServerSettingsFor(D);
        // The optional is dereferenced below without another check, so this line has to stay ahead
        // of those uses.
        QV_REQUIRE_SERVER(s, GetParam().Driver);
        if (D == sdFirebird) {
            // The scratch file takes the place of the configured database, so the connection
            // opened below lands in the file created here.
            s->Database = qvtest::ScratchDir() + QStringLiteral("/wizards.fdb");
            QString error;
            ASSERT_TRUE(qvtest::CreateFirebirdDatabase(s->Database, &error)) << error.toStdString();
        }
        QString error;
        ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QString::fromLatin1(GetParam().Driver), *s, &error)) << error.toStdString();
        // Dropping first clears what an interrupted run left behind, which would make the CREATE
        // fail. The search_path and USE settings belong to this session: they are what lets the
        // tests write bare table names and still land in qw_space.
        if (D == sdPostgreSQL)
            Run("DROP SCHEMA IF EXISTS qw_space CASCADE; CREATE SCHEMA qw_space; SET search_path TO qw_space;");
        else if (D == sdMySQL)
            Run("DROP DATABASE IF EXISTS qw_space; CREATE DATABASE qw_space; USE qw_space;");
    }
    void TearDown() override
    {
        // gtest calls TearDown even when SetUp failed or skipped, so there may be no connection to
        // clean up.
        if (!Conn.Connected())
            return;
        // RunSqlScript is called directly and its result ignored, so a failed clean-up does not
        // fail the test. PostgreSQL's search_path moves to public before the schema it pointed at
        // goes. Nothing is dropped on Firebird, whose file is created anew by the next SetUp.
        if (D == sdPostgreSQL)
            RunSqlScript(&Conn, "SET search_path TO public; DROP SCHEMA IF EXISTS qw_space CASCADE;");
        else if (D == sdMySQL)
            RunSqlScript(&Conn, "DROP DATABASE IF EXISTS qw_space;");
        Conn.Close();
    }
    // ASSERT_TRUE returns from this helper only: after a failed script the failure is recorded,
    // but the calling test goes on with its next line.
    void Run(const QString &sql)
    {
        const TScriptResult r = RunSqlScript(&Conn, sql);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString() << "\n" << sql.toStdString();
    }
    // Returns the first cell of the first row, trimmed so that padding does not count. No rows, or
    // a failed query, gives an empty string; the failed query also records a failure without
    // ending the test.
    QString Text(const QString &sql)
    {
        const TMetaRows rows = RunCatalogQuery(Conn.Database(), sql);
        EXPECT_TRUE(rows.Ok) << rows.Error.toStdString() << "\n" << sql.toStdString();
        return rows.Ok && rows.Count() > 0 && !rows.Rows[0].isEmpty() ? rows.Rows[0][0].toString().trimmed() : QString();
    }
    // The catalogue name of a name written unquoted.
    QString Cat(const char *n) const
    {
        // NEW_TABLE becomes new_table on PostgreSQL and stays NEW_TABLE on Firebird, where a name
        // typed in lower case would be raised; MariaDB's is passed through as written.
        const QString s = QString::fromLatin1(n);
        return D == sdPostgreSQL ? s.toLower() : D == sdFirebird ? s.toUpper() : s;
    }
    // Goes through the same ReadAlterColumns that supplies the originals for BuildAlterSQL. The
    // vector is returned by value, and pointers from Find point into it, so they last only as long
    // as the vector does.
    std::vector<TAlterColumnDef> Columns(const QString &table)
    {
        std::vector<TAlterColumnDef> cols;
        QString error;
        EXPECT_TRUE(ReadAlterColumns(Conn, D, table, cols, &error)) << error.toStdString();
        return cols;
    }
    // Ignores case so that "QTY" also finds PostgreSQL's folded "qty". Returns null when no column
    // matches.
    static const TAlterColumnDef *Find(const std::vector<TAlterColumnDef> &cols, const QString &name)
    {
        for (const TAlterColumnDef &c : cols)
            if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
};

TEST_P(WizardsOnServer, CreateAndAlterATableKeepingDefaultsAndNotNull)
{
    // The table comes from the wizard's own starting rows, which give ID, NAME, ACTIVE and
    // CREATED; the column counts and lists below build on these four.
    Run(WizardCreateTableSQL("NEW_TABLE", CreateTableStartRows(D), D));
    // A row is present before the alter, so the later statements have to work on a table with
    // data. Firebird's row states its ID; on the others the column is left out.
    Run("INSERT INTO NEW_TABLE (" + QString(D == sdFirebird ? "ID, " : "") + "NAME) VALUES (" + QString(D == sdFirebird ? "1, " : "") + "'a')");
    const QString table = Cat("NEW_TABLE");
    // A column with a default and NOT NULL, and on MariaDB a comment, to be modified.
    if (D == sdMySQL)
        Run("ALTER TABLE NEW_TABLE ADD COLUMN QTY INTEGER DEFAULT 7 NOT NULL COMMENT 'how ''many'''");
    else
        Run("ALTER TABLE NEW_TABLE ADD " + QString(D == sdFirebird ? "" : "COLUMN ") + "QTY INTEGER DEFAULT 7 NOT NULL");
    // Four starting columns plus QTY make five.
    std::vector<TAlterColumnDef> cols = Columns(table);
    ASSERT_EQ(cols.size(), 5u);
    // Copies, not pointers: cols is overwritten after the alter, while these three still serve as
    // the originals of the rows below.
    const TAlterColumnDef qty = *Find(cols, "QTY"), name = *Find(cols, "NAME"), created = *Find(cols, "CREATED");
    EXPECT_TRUE(qty.NotNull);
    // MariaDB's MODIFY COLUMN restates the whole column, and whatever it leaves out is lost.
    // Default, comment and auto-increment must therefore be read correctly first. The comment
    // comes back unescaped: 'how ''many''' in SQL is read as how 'many'.
    if (D == sdMySQL) {
        EXPECT_EQ(qty.DefaultSql, "7");
        EXPECT_EQ(qty.Comment, "how 'many'");
        EXPECT_TRUE(Find(cols, "ID")->AutoIncrement);
    }
    // One row for each kind of change: QTY goes from INTEGER to BIGINT, NAME is renamed, CREATED
    // is dropped and NOTE is added. The rename is marked KEEP, so it can be told only from the new
    // name differing from the original's.
    const QString script = BuildAlterSQL(table, {Row(qty.Name, "BIGINT", "", "Y", "MODIFY", qty), Row(name.Name + "_X", name.TypeName, "", "Y", "KEEP", name),
                                                Row(created.Name, created.TypeName, "", "N", "DROP", created), Row("NOTE", "VARCHAR(100)", "", "N", "ADD", std::nullopt)},
                                         D);
    Run(script);
    cols = Columns(table);
    QStringList names;
    for (const TAlterColumnDef &c : cols)
        names << c.Name.toUpper();
    // Before the script the order was ID, NAME, ACTIVE, CREATED, QTY. The expected list shows that
    // the rename and the type change left their columns in place instead of dropping and adding
    // them again, and that NOTE went to the end.
    EXPECT_EQ(names.join(","), "ID,NAME_X,ACTIVE,QTY,NOTE") << script.toStdString();
    const TAlterColumnDef *q = Find(cols, "QTY");
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->NotNull) << script.toStdString();
    EXPECT_TRUE(q->TypeName.contains("bigint", Qt::CaseInsensitive)) << q->TypeName.toStdString();
    // The rename must not cost the column its NOT NULL.
    EXPECT_TRUE(Find(cols, "NAME_X")->NotNull);
    if (D == sdMySQL) {
        EXPECT_EQ(q->Comment, "how 'many'");
        EXPECT_TRUE(Find(cols, "ID")->AutoIncrement);
    }
    // The default stayed: a row without QTY gets 7.
    Run("INSERT INTO NEW_TABLE (" + QString(D == sdFirebird ? "ID, " : "") + "NAME_X) VALUES (" + QString(D == sdFirebird ? "2, " : "") + "'b')");
    // Reads the value the engine stored, which proves the default works after the type change and
    // not merely that the catalogue lists one.
    EXPECT_EQ(Text("SELECT QTY FROM NEW_TABLE WHERE NAME_X = 'b'"), "7");
}

TEST_P(WizardsOnServer, CreateTriggersFromEveryTemplateAndProceduresFromTheSampleRows)
{
    // MariaDB can make a bare TIMESTAMP column NOT NULL with an automatic value; the explicit NULL
    // keeps it an ordinary nullable column, as on the other engines.
    Run("CREATE TABLE ORDERS (ID INTEGER NOT NULL PRIMARY KEY, AMOUNT NUMERIC(10,2), MODIFIED_AT TIMESTAMP" + QString(D == sdMySQL ? " NULL" : "") + ")");
    // The audit table's first column is tbl on MariaDB and table_name elsewhere, and the query
    // that reads the audit row back follows the same split.
    if (D == sdMySQL)
        Run("CREATE TABLE audit_log (tbl VARCHAR(50), action VARCHAR(50), action_date DATETIME)");
    else
        Run("CREATE TABLE audit_log (table_name VARCHAR(50), action VARCHAR(50), action_date TIMESTAMP)");
    // Firebird resolves the names in a trigger body when the trigger is created, so the exception
    // and the sequence have to exist before the loop below.
    if (D == sdFirebird)
        Run("CREATE EXCEPTION E_INVALID_AMOUNT 'Invalid amount'; CREATE SEQUENCE GEN_ORDERS_ID;");
    if (D == sdPostgreSQL)
        Run("CREATE SEQUENCE seq_ORDERS_id");  // folded, as the template names it
    const QString timing = TriggerTimingList(D).first();
    // Template 0 is made for INSERT and templates 1 to 4 for UPDATE, all on ORDERS with the
    // engine's first timing. Their names differ by index, so all five exist side by side.
    for (int i = 0; i <= 4; ++i) {
        const QString event = i == 0 ? "INSERT" : "UPDATE";
        Run(TriggerPreviewSQL(D, QStringLiteral("TRG_%1").arg(i), "ORDERS", timing, event, TriggerBodyTemplate(D, i, "ORDERS", event)));
    }
    // Only TRG_0 answers an INSERT, so the audit row checked next comes from template 0. The row
    // is also needed by the UPDATE further down: a row trigger has nothing to refuse in an empty
    // table.
    Run("INSERT INTO ORDERS (ID, AMOUNT) VALUES (1, 5)");
    EXPECT_EQ(Text(D == sdMySQL ? "SELECT CONCAT(tbl, ':', action) FROM audit_log" : "SELECT table_name || ':' || action FROM audit_log"),
              D == sdPostgreSQL ? "ORDERS:INSERT" : "ORDERS:INSERT");
    // The validation template refuses a negative amount.
    EXPECT_FALSE(RunSqlScript(&Conn, "UPDATE ORDERS SET AMOUNT = -1").Ok);

    QString returns;
    // Directions are taken by position from the engine's own list: entry 0 for the two p_id and
    // p_name inputs, entry 1 for p_result. value() yields an empty string where a list is shorter,
    // instead of asserting.
    std::vector<TProcParam> params = {{"p_id", ProcDirectionList(D).value(0), "INTEGER", ""},
                                      {"p_name", ProcDirectionList(D).value(0), "VARCHAR(100)", ""},
                                      {"p_result", ProcDirectionList(D).value(1), "INTEGER", ""}};
    Run(ProcedurePreviewSQL(D, "SP_TOTALS", BuildProcParamList(D, params, &returns), returns, ProcBodyTemplate(D)));
    // No parameters and no return text: the header has to be valid without them. Each body is a
    // minimal statement of the engine's language; PL/pgSQL needs PERFORM, because a SELECT whose
    // result goes nowhere is an error there.
    Run(ProcedurePreviewSQL(D, "SP_FROM_BODY", QString(), QString(), "  " + QString(D == sdMySQL ? "SELECT 1;" : D == sdFirebird ? "EXIT;" : "PERFORM 1;")));
    // The names are looked up as each catalogue stores them: folded to lower case on PostgreSQL,
    // as typed on MariaDB and limited to the current database, and trimmed on Firebird, whose
    // system names can carry trailing blanks.
    const QString count = D == sdPostgreSQL ? "SELECT COUNT(*) FROM pg_proc WHERE proname IN ('sp_totals', 'sp_from_body')"
                          : D == sdMySQL  ? "SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()"
                                            "  AND ROUTINE_NAME IN ('SP_TOTALS', 'SP_FROM_BODY')"
                                          : "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE TRIM(RDB$PROCEDURE_NAME) IN ('SP_TOTALS', 'SP_FROM_BODY')";
    EXPECT_EQ(Text(count), "2");
}

TEST_P(WizardsOnServer, DropASchemaWithKeysTriggersIndexesViewsAndSequencesInOrder)
{
    Run("CREATE TABLE PARENT (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10) NOT NULL, CONSTRAINT UQ_PARENT_CODE UNIQUE (CODE))");
    // The foreign key makes CHILD depend on PARENT, so CHILD, or at least its key, has to go
    // before PARENT can be dropped.
    Run("CREATE TABLE CHILD (ID INTEGER NOT NULL PRIMARY KEY, PARENT_ID INTEGER, NOTE VARCHAR(20), "
        "CONSTRAINT FK_CHILD_PARENT FOREIGN KEY (PARENT_ID) REFERENCES PARENT (ID))");
    // An index with no constraint behind it, unlike those of the primary, unique and foreign keys,
    // so it is the one index the list should show.
    Run("CREATE INDEX IX_CHILD_NOTE ON CHILD (NOTE)");
    Run("CREATE VIEW V_CHILD AS SELECT ID, NOTE FROM CHILD");
    Run(TriggerPreviewSQL(D, "TRG_CHILD", "CHILD", TriggerTimingList(D).first(), "INSERT", TriggerBodyTemplate(D, 4, "CHILD", "INSERT")));
    Run("CREATE SEQUENCE SEQ_FREE");

    std::vector<TDropObjectItem> items;
    QString error;
    ASSERT_TRUE(ReadDropObjects(Conn, D, items, &error)) << error.toStdString();
    QStringList listed;
    // Each item becomes its mark and upper-case name, and a dependent one adds the position of its
    // owner in the same list. FK_CHILD_PARENT@0 thus belongs to item 0, the table CHILD. Upper
    // case lets one expected string serve all engines.
    for (const TDropObjectItem &it : items)
        listed << DropItemLineMark(it).trimmed() + it.Name.toUpper() + (it.IsDependent ? QStringLiteral("@%1").arg(it.OwnerIndex) : QString());
    // Key, unique and foreign-key indexes are left to their constraints.
    const QString expected = "▣CHILD|⛓ FK:FK_CHILD_PARENT@0|⚡ TRG:TRG_CHILD@0|⊟ IDX:IX_CHILD_NOTE@0|▣PARENT|◈  VIEW:V_CHILD"
        + QString("|⟳  SEQ:SEQ_FREE");
    EXPECT_EQ(listed.join("|"), expected);

    // One flag for each item, at the same position; all are set, so the script has to clear the
    // whole space.
    std::vector<bool> checked(items.size(), true);
    const QString script = DropScript(items, checked, D, "server", "--");
    const TDropRunResult r = RunDropScript(Conn, script);
    EXPECT_TRUE(r.Ok) << r.FailedStatement.toStdString() << ": " << r.Error.toStdString() << "\n" << script.toStdString();
    // Done counts the statements that took effect and Total those in the script, so equality rules
    // out a silent early stop.
    EXPECT_EQ(r.Done, r.Total);
    // Asks the catalogue again instead of relying on the reported result. The same vector is
    // passed in, so the check below holds only if the reader replaces its former contents.
    ASSERT_TRUE(ReadDropObjects(Conn, D, items, &error));
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(items.empty()) << items.front().Name.toStdString();
}

TEST_P(WizardsOnServer, StopOrUndoADropScriptAtTheFirstFailureAndSayWhatRan)
{
    Run("CREATE TABLE A1 (X INTEGER); CREATE TABLE B1 (Y INTEGER);");
    // IF EXISTS is left out for Firebird. The middle statement has none on any engine, so it is
    // sure to fail on the missing table.
    const QString drop = D == sdFirebird ? "DROP TABLE " : "DROP TABLE IF EXISTS ";
    const TDropRunResult r = RunDropScript(Conn, drop + "A1;\nDROP TABLE NOT_THERE;\n" + drop + "B1;\n");
    EXPECT_FALSE(r.Ok);
    // The failed statement is reported without its closing semicolon.
    EXPECT_EQ(r.FailedStatement, "DROP TABLE NOT_THERE");
    EXPECT_FALSE(r.Error.isEmpty());
    // The catalogue shows what really survived, to be compared with the counts the result reports.
    std::vector<TDropObjectItem> items;
    QString error;
    ASSERT_TRUE(ReadDropObjects(Conn, D, items, &error));
    QStringList left;
    for (const TDropObjectItem &it : items)
        left << it.Name.toUpper();
    if (D == sdMySQL) {
        // No transactional DDL: the first statement stays done, the third never ran.
        EXPECT_FALSE(r.RolledBack);
        EXPECT_EQ(r.Done, 1);
        EXPECT_EQ(left.join(","), "B1");
    } else {
        // The first DROP did run before the failure, yet Done is 0: it counts what remains in
        // effect, and the rollback brought A1 back.
        EXPECT_TRUE(r.RolledBack);
        EXPECT_EQ(r.Done, 0);
        EXPECT_EQ(left.join(","), "A1,B1");
    }
}

// An alter script whose second statement fails: undone as a whole where DDL is
// transactional, so the corrected script then runs; on MariaDB the first stays and is named.
TEST_P(WizardsOnServer, AlterScriptRunsAsOneUnitOrNamesWhatStayed)
{
    Run("CREATE TABLE T1 (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)");
    const QString table = Cat("T1");
    // The first row adds B and succeeds; the second adds A, which T1 already has, and fails. The
    // script therefore breaks after one change has been made.
    const QString script = BuildAlterSQL(table, {Row("B", "INTEGER", "", "N", "ADD", std::nullopt),
                                                 Row("A", "INTEGER", "", "N", "ADD", std::nullopt)},
                                         D);
    const TScriptResult r = RunSqlScriptAtomic(&Conn, script);
    EXPECT_FALSE(r.Ok);
    // Total covers both statements, including the one that failed.
    EXPECT_EQ(r.Total, 2);
    QStringList names;
    for (const TAlterColumnDef &c : Columns(table))
        names << c.Name.toUpper();
    if (D == sdMySQL) {
        EXPECT_FALSE(r.RolledBack);
        // Fatal on purpose: the next line indexes the first element.
        ASSERT_EQ(r.Applied.size(), 1);
        EXPECT_TRUE(r.Applied[0].contains("ADD")) << r.Applied[0].toStdString();
        EXPECT_EQ(names.join(","), "ID,A,B");
    } else {
        EXPECT_TRUE(r.RolledBack) << r.Message.toStdString();
        EXPECT_TRUE(r.Applied.isEmpty());
        EXPECT_EQ(names.join(","), "ID,A");
        // Adding B again can succeed only if the rollback really removed it, and it shows that the
        // connection is usable after the failed run.
        const TScriptResult again = RunSqlScriptAtomic(&Conn, BuildAlterSQL(table, {Row("B", "INTEGER", "", "N", "ADD", std::nullopt)}, D));
        EXPECT_TRUE(again.Ok) << again.Message.toStdString();
    }
}

// Views read by views, and on PostgreSQL a materialized view: all selected, dropped
// readers first in one script, whatever their names' order.
TEST_P(WizardsOnServer, DropWizardTakesViewsInDependencyOrder)
{
    // A chain: A_TOP reads B_MID, which reads C_BASE, which reads BASE_T. Creation has to run from
    // the table upwards, and the drop the other way round.
    Run("CREATE TABLE BASE_T (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER)");
    Run("CREATE VIEW C_BASE AS SELECT ID, N FROM BASE_T");
    Run("CREATE VIEW B_MID AS SELECT ID FROM C_BASE");
    Run("CREATE VIEW A_TOP AS SELECT ID FROM B_MID");
    if (D == sdPostgreSQL)
        Run("CREATE MATERIALIZED VIEW A_SUM AS SELECT COUNT(*) AS C FROM C_BASE");
    if (D == sdMySQL)
        Run("CREATE SEQUENCE SEQ_M");
    std::vector<TDropObjectItem> items;
    QString error;
    ASSERT_TRUE(ReadDropObjects(Conn, D, items, &error)) << error.toStdString();
    QStringList views;
    for (const TDropObjectItem &it : items)
        if (it.Kind == dokView)
            views << it.Name.toUpper();
    // MariaDB lets a view be dropped while others still read it, so only the number of views is
    // checked there. The other engines refuse such a drop, so their order matters.
    if (D == sdMySQL) {
        EXPECT_EQ(views.size(), 3);
    } else {
        // Each reader before what it reads.
        EXPECT_LT(views.indexOf("A_TOP"), views.indexOf("B_MID")) << views.join(",").toStdString();
        EXPECT_LT(views.indexOf("B_MID"), views.indexOf("C_BASE")) << views.join(",").toStdString();
        if (D == sdPostgreSQL)
            EXPECT_LT(views.indexOf("A_SUM"), views.indexOf("C_BASE")) << views.join(",").toStdString();
    }
    const bool sequence = std::any_of(items.begin(), items.end(), [](const TDropObjectItem &it) {
        return it.Kind == dokSequence && it.Name.toUpper() == "SEQ_M";
    });
    // Compared in both directions: SEQ_M must be listed on MariaDB and, since it is created
    // nowhere else, must be absent on the other engines.
    EXPECT_EQ(sequence, D == sdMySQL) << "MariaDB's sequences are listed";
    const QString script = DropScript(items, std::vector<bool>(items.size(), true), D, "server", "--");
    // Running the full script is the real proof of the order: on an engine that enforces view
    // dependencies, one view dropped too early would fail it.
    const TDropRunResult r = RunDropScript(Conn, script);
    EXPECT_TRUE(r.Ok) << r.FailedStatement.toStdString() << ": " << r.Error.toStdString() << "\n" << script.toStdString();
    ASSERT_TRUE(ReadDropObjects(Conn, D, items, &error));
    EXPECT_TRUE(items.empty()) << items.front().Name.toStdString();
}

// On MariaDB an index a foreign key needs cannot be dropped: the wizard leaves it to the key.
TEST_P(WizardsOnServer, DropWizardLeavesTheIndexAForeignKeyNeeds)
{
    if (D != sdMySQL)
        GTEST_SKIP() << "elsewhere the key has an index of its own";
    Run("CREATE TABLE P2 (ID INTEGER NOT NULL PRIMARY KEY)");
    Run("CREATE TABLE C2 (ID INTEGER NOT NULL PRIMARY KEY, P_ID INTEGER, NOTE VARCHAR(10))");
    // Made before the foreign key, so MariaDB uses this index for the key instead of creating
    // another.
    Run("CREATE INDEX IX_C2_P ON C2 (P_ID)");
    // Holds P_ID too, but behind NOTE. A foreign key needs its columns first in the index, so this
    // one cannot serve the key and stays free to drop.
    Run("CREATE INDEX IX_C2_P_NOTE ON C2 (NOTE, P_ID)");
    Run("ALTER TABLE C2 ADD CONSTRAINT FK_C2_P FOREIGN KEY (P_ID) REFERENCES P2 (ID)");
    std::vector<TDropObjectItem> items;
    QString error;
    ASSERT_TRUE(ReadDropObjects(Conn, D, items, &error)) << error.toStdString();
    QStringList indexes;
    for (const TDropObjectItem &it : items)
        if (it.Kind == dokIndex)
            indexes << it.Name;
    // IX_C2_P is missing from the list because the key relies on it; it goes with the key and the
    // table.
    EXPECT_EQ(indexes.join(","), "IX_C2_P_NOTE");
    const TDropRunResult r = RunDropScript(Conn, DropScript(items, std::vector<bool>(items.size(), true), D, "server", "--"));
    EXPECT_TRUE(r.Ok) << r.FailedStatement.toStdString() << ": " << r.Error.toStdString();
}

// A DROP waits for every transaction that read the table to end: the window goes on
// meanwhile, the wait's Cancel stops the DROP with the table kept, and a hold that
// ends during the wait lets the DROP through.
TEST_P(WizardsOnServer, ADropWaitingOnAnotherSessionsHoldLeavesTheWindowFreeAndCancels)
{
    if (D == sdFirebird)
        GTEST_SKIP() << "no client here holds a Firebird table for another session";
    // Written in lower case so that the catalogue holds the same text on both engines and the
    // queries below need no folding.
    Run("CREATE TABLE held (id INTEGER PRIMARY KEY)");
    const std::optional<qvtest::TServerSettings> s = qvtest::ServerSettingsFor(D);
    // Qualified for the holding session, which has settings of its own and not this connection's
    // search_path or current database.
    const QString table = QStringLiteral("qw_space.held");
    const QString script = QStringLiteral("DROP TABLE held");
    const QString exists = D == sdPostgreSQL ? QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'qw_space' AND tablename = 'held'")
                                             : QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'qw_space' AND TABLE_NAME = 'held'");
    QWidget window;
    window.show();
    {
        // The hold must be in place before the DROP starts, or the statement would finish at once
        // with nothing to wait for.
        qvtest::TServerHold hold(D, *s, table);
        ASSERT_TRUE(hold.Held());
        // Both helpers start before RunDropScript, which returns only after the DROP has ended or
        // been cancelled; nothing could be measured or pressed from this function in between.
        qvtest::TStallMeter stall;
        qvtest::TWaitPress press;
        const TDropRunResult r = RunDropScript(Conn, script, &window);
        // Both times are taken before the hold is released and the checks run, so they cover the
        // wait alone.
        const qint64 returned = press.Elapsed();
        const qint64 worst = stall.WorstMs();
        hold.Release();
        qvtest::ExpectPressedWait(press, returned, worst, Tr(QStringLiteral("msg.ddl_waiting")));
        EXPECT_FALSE(r.Ok);
        // Cancelling reports its own message, not the engine's error text, and no statement is
        // counted as done.
        EXPECT_EQ(r.Error, Tr(QStringLiteral("msg.wait_cancelled")));
        EXPECT_EQ(r.Done, 0);
        EXPECT_EQ(Text(exists), QStringLiteral("1"));
    }
    {
        qvtest::TServerHold hold(D, *s, table);
        ASSERT_TRUE(hold.Held());
        // The timer fires from the event loop, so the release happens only if RunDropScript keeps
        // that loop turning while it waits. With a blocked window the hold would stay and the DROP
        // would go on waiting. The delay reaches 200 ms past WaitDialogAfterMs, so the DROP is
        // still held at that point.
        QTimer::singleShot(WaitDialogAfterMs + 200, [&] { hold.Release(); });
        // The same DROP again: it depends on the cancelled one above having left the table in
        // place.
        const TDropRunResult r = RunDropScript(Conn, script, &window);
        EXPECT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_EQ(Text(exists), QStringLiteral("0"));
    }
}

// A key of two integer columns is made of values that mean something: neither numbers
// itself, and MariaDB, which takes one auto-increment column at most, makes the table.
TEST_P(WizardsOnServer, AKeyOfTwoIntegerColumnsNumbersNeither)
{
    // The last flag marks a key column. PAIR sets it on two integer columns, while SOLE, the
    // counterpart, sets it on one and so should number its rows.
    Run(WizardCreateTableSQL("PAIR", {{"A", "INTEGER", "", "", false, true}, {"B", "INT", "", "", false, true}, {"N", "VARCHAR", "10", "", false, false}}, D));
    Run(WizardCreateTableSQL("SOLE", {{"ID", "BIGINT", "", "", false, true}, {"N", "VARCHAR", "10", "", false, false}}, D));
    // AutoIncrement is checked only on MariaDB; the inserts below test the behaviour itself on all
    // three engines.
    if (D == sdMySQL) {
        for (const TAlterColumnDef &c : Columns("PAIR"))
            EXPECT_FALSE(c.AutoIncrement) << c.Name.toStdString();
        EXPECT_TRUE(Find(Columns("SOLE"), "ID")->AutoIncrement);
    }
    EXPECT_FALSE(RunSqlScript(&Conn, "INSERT INTO PAIR (N) VALUES ('x')").Ok) << "a key column without a value";
    Run("INSERT INTO PAIR (A, B, N) VALUES (1, 1, 'x')");
    // Neither row gives an ID, so the engine has to supply 1 and 2, and the maximum read below is
    // 2.
    Run("INSERT INTO SOLE (N) VALUES ('x'); INSERT INTO SOLE (N) VALUES ('y');");
    EXPECT_EQ(Text("SELECT MAX(ID) FROM SOLE"), "2");
}

// InterBase numbers a key by a generator and a trigger, a form Firebird shares: the trigger
// names the key as the table made it, so a typed lower-case or mixed-case name (which the
// engine folds) and a quoted one all number their rows.
TEST_P(WizardsOnServer, GeneratorTriggerNumbersATypedKey)
{
    if (D != sdFirebird)
        GTEST_SKIP() << "the generator and trigger form runs on Firebird";
    struct Case {
        // Key is the name as typed and Stored as the catalogue keeps it: RowNo folds to ROWNO,
        // while the quoted "Row No" keeps its case and blank and loses only the quotes.
        const char *Table, *Key, *Stored;
    } cases[] = {{"numbered_a", "id", "ID"}, {"Numbered_B", "RowNo", "ROWNO"}, {"\"numbered c\"", "\"Row No\"", "Row No"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Key);
        // The script is built for InterBase but run on the Firebird connection.
        const QString script = WizardCreateTableSQL(c.Table, {{c.Key, "INTEGER", "", "", false, true}, {"n", "VARCHAR", "10", "", false, false}},
                                                    sdInterBase);
        // Makes sure the generator form was really produced; another way of numbering could pass
        // the count below without testing the trigger.
        ASSERT_TRUE(script.contains(QLatin1String("GEN_ID("))) << script.toStdString();
        Run(script);
        // The table name goes in as typed, quotes included, so the engine folds it or not just as
        // it did in the CREATE. The key is left out of both rows and has to come from the trigger.
        Run(QStringLiteral("INSERT INTO %1 (n) VALUES ('x'); INSERT INTO %1 (n) VALUES ('y');").arg(QLatin1String(c.Table)));
        // The key is asked for by its stored name in quotes, which the engine matches exactly. A
        // trigger that numbered some other name would not have put 2 there.
        EXPECT_EQ(Text(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QuoteSqlIdent(QLatin1String(c.Stored), D), QLatin1String(c.Table))), "2")
            << script.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, WizardsOnServer,
                         ::testing::Values(TEngine{sdPostgreSQL, "PG"}, TEngine{sdMySQL, "MySQL"}, TEngine{sdFirebird, "FB"}),
                         [](const ::testing::TestParamInfo<TEngine> &i) {
                             // Gives each instance a readable suffix in place of an index, so a
                             // single engine can be picked with a test filter.
                             return std::string(i.param.D == sdPostgreSQL ? "PostgreSQL" : i.param.D == sdMySQL ? "MariaDB" : "Firebird");
                         });

// The create and alter wizards on every engine for names a real schema can hold: a schema of
// its own, blanks, quotes, non-ASCII letters, a dot and reserved words, typed as a user types
// them; the catalogue then holds each name as that user's own SQL would have made it.
class WizardNamesOnEngines : public ::testing::TestWithParam<TEngine> {
protected:
    TDBConnection Conn;
    TSQLDialect D = sdStandard;
    QString Schema; // as the catalogue holds it; empty on Firebird, which has none

    void SetUp() override
    {
        D = GetParam().D;
        QString error;
        // SQLite needs no server, so it skips the settings check. Both files are removed before
        // the connection opens, so tables from an earlier run cannot clash with the new ones.
        if (D == sdSQLite) {
            const QString dir = qvtest::ScratchDir();
            QFile::remove(dir + "/names.db");
            QFile::remove(dir + "/names_other.db");
            Conn.Params = {"DriverID=SQLite", "Database=" + dir + "/names.db"};
            ASSERT_TRUE(Conn.Open(&error)) << error.toStdString();
        } else {
            std::optional<qvtest::TServerSettings> s = qvtest::ServerSettingsFor(D);
            QV_REQUIRE_SERVER(s, GetParam().Driver);
            if (D == sdFirebird) {
                s->Database = qvtest::ScratchDir() + QStringLiteral("/wizard_names.fdb");
                ASSERT_TRUE(qvtest::CreateFirebirdDatabase(s->Database, &error)) << error.toStdString();
            }
            ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QString::fromLatin1(GetParam().Driver), *s, &error)) << error.toStdString();
        }
        // Schema stays empty here, and the test reads that as a sign to write the table name
        // without a qualifier.
        if (D == sdFirebird)
            return;
        // Holds a non-ASCII letter, a blank and double quotes, so it works as a name only when
        // quoted and, where the quoting character is the double quote, with its own quotes
        // doubled.
        Schema = QString::fromUtf8("Sch\u00E9ma \"x\"");
        const QString q = QuoteSqlIdent(Schema, D);
        // SQLite has no schemas of its own making; a second file attached under the name plays
        // that part. The path is a string literal and the name an identifier, hence the two
        // different quoting calls.
        if (D == sdSQLite)
            Run("ATTACH DATABASE " + SqlStringLiteral(qvtest::ScratchDir() + "/names_other.db", D) + " AS " + q);
        else if (D == sdPostgreSQL)
            Run("DROP SCHEMA IF EXISTS " + q + " CASCADE; CREATE SCHEMA " + q + ";");
        else
            Run("DROP DATABASE IF EXISTS " + q + "; CREATE DATABASE " + q + ";");
    }
    void TearDown() override
    {
        if (!Conn.Connected())
            return;
        // SQLite has nothing to drop here: its files are removed by the next SetUp. Schema is
        // empty on Firebird, where neither branch below uses it.
        const QString q = QuoteSqlIdent(Schema, D);
        if (D == sdPostgreSQL)
            RunSqlScript(&Conn, "DROP SCHEMA IF EXISTS " + q + " CASCADE;");
        else if (D == sdMySQL)
            RunSqlScript(&Conn, "DROP DATABASE IF EXISTS " + q + ";");
        Conn.Close();
    }
    void Run(const QString &sql)
    {
        const TScriptResult r = RunSqlScript(&Conn, sql);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString() << "\n" << sql.toStdString();
    }
    // A plain name as the engine folds it.
    QString Fold(const char *n) const
    {
        const QString s = QString::fromLatin1(n);
        return D == sdPostgreSQL ? s.toLower() : D == sdFirebird ? s.toUpper() : s;
    }
    // The table's columns in order, each with "!" when it refuses NULL, from the engine's own catalogue.
    QString CatalogueColumns(const QString &table)
    {
        // Here the names are values to compare, not identifiers, so they are quoted as string
        // literals. Each query returns the name and a 0 or 1 for NOT NULL, which lets one loop
        // serve all engines. Asking the catalogue directly keeps the check independent of
        // ReadAlterColumns, itself under test.
        const QString lit = SqlStringLiteral(table, D), schema = SqlStringLiteral(Schema, D);
        const QString sql =
            D == sdSQLite ? "SELECT name, \"notnull\" FROM pragma_table_info(" + lit + ", " + schema + ") ORDER BY cid"
            : D == sdPostgreSQL ? "SELECT column_name, CASE WHEN is_nullable = 'NO' THEN 1 ELSE 0 END FROM information_schema.columns"
                                  " WHERE table_schema = " + schema + " AND table_name = " + lit + " ORDER BY ordinal_position"
            : D == sdMySQL ? "SELECT COLUMN_NAME, CASE WHEN IS_NULLABLE = 'NO' THEN 1 ELSE 0 END FROM information_schema.COLUMNS"
                             " WHERE TABLE_SCHEMA = " + schema + " AND TABLE_NAME = " + lit + " ORDER BY ORDINAL_POSITION"
                           : "SELECT TRIM(RDB$FIELD_NAME), COALESCE(RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS"
                             " WHERE RDB$RELATION_NAME = " + lit + " ORDER BY RDB$FIELD_POSITION";
        const TMetaRows rows = RunCatalogQuery(Conn.Database(), sql);
        EXPECT_TRUE(rows.Ok) << rows.Error.toStdString();
        QStringList out;
        // A key id and a nullable a.b come out as "id! | a.b". A failed query records a failure
        // and gives an empty string.
        for (int i = 0; i < rows.Count(); ++i)
            out << rows.Rows[i][0].toString().trimmed() + (rows.Rows[i][1].toInt() ? "!" : "");
        return out.join(" | ");
    }
};

TEST_P(WizardNamesOnEngines, CreateAndAlterATableOfAwkwardNames)
{
    const QString table = QString::fromUtf8("Ord\"er Lines \u00FC");
    // The name as a user would type it, already quoted and qualified, since WizardCreateTableSQL
    // takes it as one text. TDdlName further down takes the bare parts instead.
    const QString typedTable = (Schema.isEmpty() ? QString() : QuoteSqlIdent(Schema, D) + ".") + QuoteSqlIdent(table, D);
    const QString umlaut = QString::fromUtf8("Gr\u00F6\u00DFe");
    // A plain name on PostgreSQL, which folds it; Firebird's plain names are ASCII, so there it is quoted as typed.
    const QString umlautCat = D == sdPostgreSQL ? umlaut.toLower() : umlaut;
    // A bare reserved word, a name of letters Firebird's plain names lack, a dot, a blank.
    const std::vector<TCreateColumnDef> cols = {{"id", "INTEGER", "", "", false, true},
                                                {"order", "VARCHAR", "20", "'x'", true, false},
                                                {umlaut, "NUMERIC", "10,2", "", false, false},
                                                {"a.b", "INTEGER", "", "", false, false},
                                                {"select", "INTEGER", "", "", false, false}};
    const QString create = WizardCreateTableSQL(typedTable, cols, D);
    Run(create);
    const QString order = Fold("order"), key = Fold("id") + "!";
    // The key shows "!" although its row leaves the NOT NULL flag false: being the key is enough.
    // The column order has it because its flag is set.
    EXPECT_EQ(CatalogueColumns(table), key + " | " + order + "! | " + umlautCat + " | a.b | " + Fold("select")) << create.toStdString();
    const TDdlName name(Schema, table);
    // Only two columns are given, so id has to be numbered by the engine and order has to take its
    // default 'x', or the rows are refused.
    const QString insert = "INSERT INTO " + name.Sql(D) + " (" + QuoteSqlIdent(umlautCat, D) + ", " + QuoteSqlIdent(Fold("select"), D) + ") VALUES ";
    // Two rows with a value in the select column, because the alter below makes it NOT NULL and a
    // stored NULL would stand in the way.
    Run(insert + "(1.5, 7); " + insert + "(2.5, 8);");

    std::vector<TAlterColumnDef> read;
    QString error;
    ASSERT_TRUE(ReadAlterColumns(Conn, D, name, read, &error)) << error.toStdString();
    // Fatal because the rows below index read up to 4.
    ASSERT_EQ(read.size(), 5u);
    // SQLite's ALTER TABLE cannot change a column's type or nullability, so BuildAlterSQL is given
    // the whole table's description there; the other engines pass a null pointer.
    TSqliteTable sqlite;
    if (D == sdSQLite)
        ASSERT_TRUE(ReadSqliteTable(Conn, name, sqlite, &error)) << error.toStdString();
    // The reserved words change type and nullability, the umlaut one its name,
    // the dotted one goes and a column named with a blank comes.
    const QString script = BuildAlterSQL(name, {Row(read[1].Name, "VARCHAR", "40", "N", "MODIFY", read[1]),
                                               Row(QString::fromUtf8("Gr\u00F6\u00DFe neu"), read[2].TypeName, "", "N", "KEEP", read[2]),
                                               Row(read[3].Name, "INTEGER", "", "N", "DROP", read[3]),
                                               Row(read[4].Name, "BIGINT", "", "Y", "MODIFY", read[4]),
                                               Row("new col", "VARCHAR(5)", "", "N", "ADD", std::nullopt)},
                                         D, QString(), D == sdSQLite ? &sqlite : nullptr);
    Run(script);
    // Compared with the first list, order has lost its "!", select has gained one, a.b is gone and
    // the new column stands last.
    EXPECT_EQ(CatalogueColumns(table), key + " | " + order + " | " + QString::fromUtf8("Gr\u00F6\u00DFe neu") + " | " + Fold("select")
                                           + "! | new col")
        << script.toStdString();
    ASSERT_TRUE(ReadAlterColumns(Conn, D, name, read, &error)) << error.toStdString();
    ASSERT_EQ(read.size(), 5u);
    // The new length is looked for in TypeName, where the reader reports it together with the
    // type.
    EXPECT_TRUE(read[1].TypeName.contains("40")) << read[1].TypeName.toStdString();
    // With a.b dropped, select has moved from index 4 to 3. Either spelling of the 64-bit type is
    // accepted, as engines may report it differently.
    EXPECT_TRUE(read[3].TypeName.contains("bigint", Qt::CaseInsensitive) || read[3].TypeName.contains("int64", Qt::CaseInsensitive))
        << read[3].TypeName.toStdString();
}

// Unlike the first suite this one includes SQLite, which runs without a configured server.
INSTANTIATE_TEST_SUITE_P(Engines, WizardNamesOnEngines,
                         ::testing::Values(TEngine{sdSQLite, "SQLite"}, TEngine{sdPostgreSQL, "PG"}, TEngine{sdMySQL, "MySQL"},
                                           TEngine{sdFirebird, "FB"}),
                         [](const ::testing::TestParamInfo<TEngine> &i) {
                             return std::string(i.param.D == sdSQLite ? "SQLite" : i.param.D == sdPostgreSQL ? "PostgreSQL"
                                                : i.param.D == sdMySQL ? "MariaDB" : "Firebird");
                         });

} // namespace
