// The wizards' previews for every dialect against golden text, the rules that
// turn grid cells into SQL, and every SQLite preview run on a real database.
#include "TestSupport.h"

#include "explorer/objects/ScriptRunner.h"
#include "explorer/objects/WizardScripts.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Builds the wizards' SQL from literal rows and checks it in three ways. AllPreviews joins a set
// of cases for every dialect into one golden text, two tests pin single rules on short inputs, and
// a fixture runs the SQLite scripts on a database file. Small helpers make the grid rows, original
// columns and drop items that the builders take. To alter a real table, a test first reads its
// columns and its definition, hands both to BuildAlterSQL and then runs the script that comes
// back.
const char *const DialectNames[] = {"Firebird", "InterBase", "MySQL", "SQLServer", "PostgreSQL", "Oracle", "SQLite", "Standard"};

// A column as the table has it before the change, with the size already inside the type, such as
// VARCHAR(40).
TAlterColumnDef Col(const char *name, const char *type, bool notNull)
{
    TAlterColumnDef c;
    c.Name = QString::fromUtf8(name);
    c.TypeName = QString::fromUtf8(type);
    c.NotNull = notNull;
    return c;
}

// One row of the alter grid, its cells still text. orig is the column the row started from; a row
// without it has no old name or type to compare with.
TAlterRow Row(const char *name, const char *type, const char *size, const char *nn, const char *action,
              std::optional<TAlterColumnDef> orig = std::nullopt)
{
    return {QString::fromUtf8(name), QString::fromUtf8(type), QString::fromUtf8(size), QString::fromUtf8(nn), QString::fromUtf8(action), orig};
}

// The sample rows of the procedure wizard.
std::vector<TProcParam> SampleParams(TSQLDialect d)
{
    // Directions are taken by position, 0 for an input and 1 for the result. value() gives an
    // empty string where a dialect's list is shorter, while indexing would go out of range.
    const QStringList dirs = ProcDirectionList(d);
    return {{"p_id", dirs.value(0), "INTEGER", ""}, {"p_name", dirs.value(0), "VARCHAR(100)", ""}, {"p_result", dirs.value(1), "INTEGER", ""}};
}

QString ProcPreview(TSQLDialect d)
{
    QString returns;
    // Built first, because this call also fills returns, which the preview needs.
    const QString params = BuildProcParamList(d, SampleParams(d), &returns);
    return ProcedurePreviewSQL(d, "SP_TOTALS", params, returns, ProcBodyTemplate(d));
}

// The last number is the position of the owning table: the key, the trigger and the index point at
// item 0, and -1 means no owner. Callers pass seven marks, so a new item here needs a mark in each
// of them.
std::vector<TDropObjectItem> DropFixture()
{
    return {{dokTable, "orders", "orders", false, -1},    {dokForeignKey, "fk_c", "orders", true, 0}, {dokTrigger, "trg_a", "orders", true, 0},
            {dokIndex, "ix_d", "orders", true, 0},         {dokTable, "Order Lines", "Order Lines", false, -1},
            {dokView, "v_open", "", false, -1},            {dokSequence, "s1", "", false, -1}};
}

// The order of the text is case first, then dialect, and the golden file follows it; a case put in
// the middle moves the blocks after it.
QString AllPreviews()
{
    struct Case {
        const char *Title;
        std::function<QString(TSQLDialect)> Build;
    };
    const std::vector<Case> cases = {
        {"Create table: starting rows, NEW_TABLE", [](TSQLDialect d) { return WizardCreateTableSQL("NEW_TABLE", CreateTableStartRows(d), d); }},
        {"Create table: no columns", [](TSQLDialect d) { return WizardCreateTableSQL("T", {}, d); }},
        {"Create table: two key columns, default with not null, typed name with a blank",
         [](TSQLDialect d) {
             // The values run name, type, size, default, not null, key. A and B both carry the key
             // flag, and C has a default as well as NOT NULL.
             return WizardCreateTableSQL("order lines",
                                         {{"A", "int", "", "", false, true}, {"B", "VARCHAR", "10", "", false, true}, {"C", "NUMERIC", "15,2", "0", true, false}}, d);
         }},
        {"Alter: modify, add, drop, keep",
         [](TSQLDialect d) {
             // NAME changes both its size, 40 to 80, and its null mark, Y to N. PHONE has no
             // original column, and its type already holds the size.
             return BuildAlterSQL("CUSTOMER", {Row("NAME", "VARCHAR", "80", "N", "MODIFY", Col("NAME", "VARCHAR(40)", true)),
                                               Row("PHONE", "VARCHAR(30)", "", "N", "ADD"), Row("FAX", "VARCHAR", "20", "N", "DROP", Col("FAX", "VARCHAR(20)", false)),
                                               Row("ID", "INTEGER", "", "Y", "KEEP", Col("ID", "INTEGER", true))},
                                  d);
         }},
        {"Alter: renamed kept row and renamed modified row",
         [](TSQLDialect d) {
             // The first row differs from its original only in the name, so a kept row can still
             // call for a statement. The second changes name and size at once. The actions are
             // written in another case than the grid's list offers.
             return BuildAlterSQL("CUSTOMER", {Row("FULL_NAME", "VARCHAR(80)", "", "Y", "keep", Col("NAME", "VARCHAR(80)", true)),
                                               Row("MAIL", "VARCHAR(200)", "", "N", "Modify", Col("EMAIL", "VARCHAR(100)", false))},
                                  d);
         }},
        {"Alter: nothing changed over ODBC", [](TSQLDialect d) { return BuildAlterSQL("T", {Row("A", "INTEGER", "", "N", "")}, d, "odbc"); }},
        {"Trigger: audit template, INSERT",
         [](TSQLDialect d) {
             // Each dialect supplies its own first timing, so the list may not be empty. The
             // template gets the event in lower case, the preview in upper case.
             return TriggerPreviewSQL(d, "TRG_ORDERS", "ORDERS", TriggerTimingList(d).first(), "INSERT", TriggerBodyTemplate(d, 0, "ORDERS", "insert"));
         }},
        {"Trigger: templates 1 to 4",
         [](TSQLDialect d) {
             // Template 0 has its own case above. The apostrophe puts into the golden text how a
             // template writes such a table name.
             QString s;
             for (int i = 1; i <= 4; ++i)
                 s += TriggerBodyTemplate(d, i, "O'Neil", "UPDATE") + "\n--\n";
             return s;
         }},
        {"Trigger: blank name, table and body", [](TSQLDialect d) { return TriggerPreviewSQL(d, " ", "", "AFTER", "DELETE", " \n\t"); }},
        {"Procedure: sample rows and template", [](TSQLDialect d) { return ProcPreview(d); }},
        {"Drop: every kind checked",
         [](TSQLDialect d) { return DropScript(DropFixture(), std::vector<bool>(7, true), d, "Prod\nDB", "-- No objects selected."); }},
    };
    QString out;
    // d serves both as the dialect's value and as the index into DialectNames, so the names must
    // stand in the order of the enumeration, and a new dialect needs its name there too.
    for (const Case &c : cases)
        for (int d = 0; d < SQLDialectCount; ++d)
            out += QStringLiteral("== ") + QLatin1String(c.Title) + QLatin1Char(' ') + QLatin1String(DialectNames[d]) + QLatin1Char('\n')
                + c.Build(TSQLDialect(d)) + QLatin1Char('\n');
    return out;
}

TEST(WizardScripts, WriteTheGoldenPreviewsForEveryDialect)
{
    // The language manager is shared by the whole process, so the language is set here and not
    // taken as another test left it.
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en")); // the messages among the statements
    qvtest::ExpectGolden(QStringLiteral("wizards"), QStringLiteral("previews.txt"), AllPreviews());
}

TEST(WizardScripts, ReadGridCellsByTheirOwnRules)
{
    // The size is added only when the type has no brackets of its own: VARCHAR and 100 give
    // VARCHAR(100), VARCHAR(50) stays as it is. The size is text and not a number, so 15,2 passes
    // whole.
    EXPECT_EQ(TypeWithSize("VARCHAR", "100"), "VARCHAR(100)");
    EXPECT_EQ(TypeWithSize("VARCHAR(50)", "100"), "VARCHAR(50)");
    EXPECT_EQ(TypeWithSize("NUMERIC", "15,2"), "NUMERIC(15,2)");
    struct Case { const char *Mark; const char *Action; const char *Sql; };
    // The mark counts only when it is exactly one y in either case; " Y" is not trimmed and "yes"
    // is not shortened. The action ignores case, and an empty action is no change.
    const Case cases[] = {
        {"y", "ADD", "ALTER TABLE \"T\" ADD COLUMN C  INTEGER NOT NULL;"},
        {" Y", "add", "ALTER TABLE \"T\" ADD COLUMN C  INTEGER;"},
        {"yes", "ADD", "ALTER TABLE \"T\" ADD COLUMN C  INTEGER;"},
        {"N", "RENAME", ""},  // an unknown action writes nothing, and is still a change
        {"N", "", "-- Nessuna modifica. Cambia la colonna 'Action' in MODIFY, ADD o DROP per generare SQL."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Mark << c.Action);
        // The row gives neither type nor size, so the INTEGER in the expected statements is the
        // fallback for an empty type.
        EXPECT_EQ(BuildAlterSQL("T", {Row("C", "", "", c.Mark, c.Action)}, sdPostgreSQL).toStdString(), c.Sql);
    }
    // A row with a blank name is passed over even when it says DROP, which leaves no change. The
    // 18 characters compared are the start of that message.
    EXPECT_EQ(BuildAlterSQL("T", {Row("  ", "INTEGER", "", "N", "DROP")}, sdPostgreSQL).left(18), "-- Nessuna modific");
    EXPECT_TRUE(BuildAlterSQL("T", {Row("C", "INTEGER", "", "N", "DROP")}, sdMySQL, "LocalSQL").startsWith("-- LocalSQL"));
    // The list never carries an output entry; Firebird moves it to RETURNS, InterBase drops it.
    QString returns = "kept";
    // "(input)" adds no word to the list, and the empty type becomes INTEGER. The default 5 is
    // written, while the 9 of the returned value is not carried into RETURNS.
    EXPECT_EQ(BuildProcParamList(sdFirebird, {{"a", "(input)", "", "5"}, {"r", "RETURNS", "INTEGER", "9"}}, &returns), "a INTEGER = 5");
    EXPECT_EQ(returns, "r INTEGER");
    returns = "kept";
    // The direction is compared exactly: "returns" in lower case is taken as an ordinary
    // parameter. With no returning row the caller's text is left alone, which is why it still
    // reads "kept".
    EXPECT_EQ(BuildProcParamList(sdFirebird, {{"r", "returns", "INTEGER", ""}}, &returns), "r INTEGER");
    EXPECT_EQ(returns, "kept");
    EXPECT_EQ(BuildProcParamList(sdSQLServer, {{"@x", "OUTPUT", "INT", "1"}}, &returns), "@@x INT OUTPUT = 1");
    // PostgreSQL puts the direction before the name. The row with a blank name is left out
    // together with its comma.
    EXPECT_EQ(BuildProcParamList(sdPostgreSQL, {{"v", "VARIADIC", "INTEGER[]", ""}, {" ", "IN", "INT", ""}}, &returns), "VARIADIC v INTEGER[]");
}

TEST(WizardScripts, MarkListLinesAndSayWhenNothingIsSelected)
{
    const std::vector<TDropObjectItem> items = DropFixture();
    EXPECT_EQ(DropItemLineMark(items[0]) + items[0].Name, "▣  orders");
    // Dependent objects are indented by four blanks and name their kind; the object's own name is
    // added by the caller.
    EXPECT_EQ(DropItemLineMark(items[1]), "    ⛓ FK:  ");
    EXPECT_EQ(DropItemLineMark(items[6]), "⟳  SEQ: ");
    // With nothing marked the caller's message comes back as it is, without the script's header.
    EXPECT_EQ(DropScript(items, std::vector<bool>(7, false), sdPostgreSQL, "c", "-- none"), "-- none");
    // Tables only: the header and the tables section.
    const QString s = DropScript(items, {true, false, false, false, true, false, false}, sdSQLite, "c", "-- none");
    EXPECT_TRUE(s.endsWith("\n-- 5. Tabelle\nDROP TABLE IF EXISTS \"orders\";\nDROP TABLE IF EXISTS \"Order Lines\";\n")) << s.toStdString();
    EXPECT_FALSE(s.contains("-- 1.")) << s.toStdString();
}

// Every SQLite preview runs on a real database and leaves what it says.
class WizardScriptsOnSqlite : public ::testing::Test {
protected:
    // A member, so each test gets its own connection, and the last one is gone before SetUp
    // deletes the file.
    TDBConnection Conn;
    void SetUp() override
    {
        Conn.Params = {"DriverID=SQLite", "Database=" + qvtest::ScratchDir() + "/wizards.db"};
        // Must come before Open; otherwise the tables of the previous test would still be there
        // and the CREATE statements would fail.
        QFile::remove(qvtest::ScratchDir() + "/wizards.db");
        QString error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without a
        // connection.
        ASSERT_TRUE(Conn.Open(&error)) << error.toStdString();
    }
    // The assertion leaves only this function, and the calling test carries on. When several
    // checks fail, the first message with its script is the one to read.
    void Run(const QString &sql)
    {
        const TScriptResult r = RunSqlScript(&Conn, sql);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString() << "\n" << sql.toStdString();
    }
    QString Scalar(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
};

TEST_F(WizardScriptsOnSqlite, CreateAlterTriggerAndDropAsPreviewed)
{
    Run(WizardCreateTableSQL("NEW_TABLE", CreateTableStartRows(sdSQLite), sdSQLite));
    // Leaves out ID and ACTIVE on purpose of the next check: the key has to number itself and
    // ACTIVE has to take its default, TRUE, stored as 1.
    Run("INSERT INTO NEW_TABLE (NAME) VALUES ('a')");
    EXPECT_EQ(Scalar("SELECT ID || ',' || ACTIVE FROM NEW_TABLE"), "1,1"); // the single key numbers itself
    // A key over two columns makes SQLite add an index of its own, which the list of objects
    // further down must not show.
    Run(WizardCreateTableSQL("K2", {{"A", "INTEGER", "", "", false, true}, {"B", "TEXT", "", "", false, true}}, sdSQLite));
    // The audit trigger writes into this table, so it must exist before the first insert into
    // ORDERS.
    Run("CREATE TABLE audit_log (table_name TEXT, action TEXT, action_date TEXT)");

    std::vector<TAlterColumnDef> cols;
    QString error;
    ASSERT_TRUE(ReadAlterColumns(Conn, sdSQLite, "NEW_TABLE", cols, &error)) << error.toStdString();
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[1].Name, "NAME");
    EXPECT_EQ(cols[1].TypeName, "VARCHAR(100)");
    EXPECT_TRUE(cols[1].NotNull);
    TSqliteTable def;
    // Read before the change, because the rebuild for MODIFY starts from the definition as it is
    // now.
    ASSERT_TRUE(ReadSqliteTable(Conn, TDdlName("NEW_TABLE"), def, &error)) << error.toStdString();
    // The rows need not cover the table or follow its order: ID is not mentioned and stays. MADE
    // comes with the original column CREATED, so keeping it means renaming it, and TITLE without a
    // type becomes INTEGER.
    Run(BuildAlterSQL("NEW_TABLE", {Row("NAME", "VARCHAR(100)", "", "Y", "MODIFY", cols[1]), Row("TITLE", "", "", "N", "ADD"),
                                     Row("ACTIVE", "BOOLEAN", "", "N", "DROP", cols[3]), Row("MADE", "DATE", "", "N", "KEEP", cols[2])},
                      sdSQLite, QString(), &def));
    ASSERT_TRUE(ReadAlterColumns(Conn, sdSQLite, "NEW_TABLE", cols, &error));
    QStringList names;
    for (const TAlterColumnDef &c : cols)
        names << c.Name + ":" + c.TypeName;
    // Surviving columns keep their old places, and the added one goes to the end although its row
    // came second.
    EXPECT_EQ(names.join(" "), "ID:INTEGER NAME:VARCHAR(100) MADE:DATE TITLE:INTEGER");

    Run("CREATE TABLE ORDERS (ID INTEGER PRIMARY KEY, AMOUNT NUMERIC, MODIFIED_AT TEXT)");
    // The five templates are put on the same table together, so one insert has to get past them
    // all.
    for (int i = 0; i <= 4; ++i) {
        const QString name = QStringLiteral("trg_%1").arg(i);
        Run(TriggerPreviewSQL(sdSQLite, name, "ORDERS", "AFTER", "INSERT", TriggerBodyTemplate(sdSQLite, i, "ORDERS", "INSERT")));
    }
    // A positive amount, because the validation trigger refuses a negative one.
    Run("INSERT INTO ORDERS (AMOUNT) VALUES (5)");
    EXPECT_EQ(Scalar("SELECT table_name || ':' || action FROM audit_log"), "ORDERS:INSERT");
    EXPECT_FALSE(RunSqlScript(&Conn, "INSERT INTO ORDERS (AMOUNT) VALUES (-1)").Ok) << "the validation template refuses it";
    Run("CREATE INDEX ix_name ON NEW_TABLE (NAME)");
    Run("CREATE VIEW v_new AS SELECT * FROM NEW_TABLE");

    std::vector<TDropObjectItem> items;
    ASSERT_TRUE(ReadDropObjects(Conn, sdSQLite, items, &error)) << error.toStdString();
    // Tables come in byte order, capitals first, so audit_log stands after ORDERS. Each is
    // followed by its own indexes and triggers, and the view closes the list.
    QStringList listed;
    for (const TDropObjectItem &it : items)
        listed << DropItemLineMark(it).trimmed() + it.Name;
    // The key index of K2 is left to its key.
    EXPECT_EQ(listed.join("|"), "▣K2|▣NEW_TABLE|⊟ IDX:ix_name|▣ORDERS|⚡ TRG:trg_0|⚡ TRG:trg_1|⚡ TRG:trg_2|⚡ TRG:trg_3|⚡ TRG:trg_4|"
                                "▣audit_log|◈  VIEW:v_new");
    const QString script = DropScript(items, std::vector<bool>(items.size(), true), sdSQLite, "local", "--");
    const TDropRunResult r = RunDropScript(Conn, script);
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    // One statement for each listed object, eleven in all. Had the triggers gone with their table
    // first, their own DROP statements would have failed.
    EXPECT_EQ(r.Done, int(items.size()));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master"), "0");
}

// SQLite changes a column's type only by rebuilding the table: the rows, the indexes,
// the triggers, the constraints of the other columns, the keys that point at the table
// and the views that read it all come through; a rebuild that fails leaves the table
// as it was, and without the table's definition nothing runs at all.
TEST_F(WizardScriptsOnSqlite, ModifyRebuildsTheTableKeepingWhatHangsOnIt)
{
    const TDdlName item("it\"em");
    // Row 2 has a NULL note for the rebuild that must fail, and the child row 10 points at it. The
    // trigger exists before the rows go in, so audit already holds 1 and 2. Foreign keys are
    // switched on last, and their state is checked at the end.
    Run("CREATE TABLE \"it\"\"em\" (id INTEGER PRIMARY KEY, qty TEXT DEFAULT '1' CHECK (qty <> ''), note TEXT COLLATE NOCASE,"
        " UNIQUE (note));"
        "CREATE INDEX \"ix qty\" ON \"it\"\"em\" (qty);"
        "CREATE TABLE audit (n INTEGER);"
        "CREATE TRIGGER \"it trg\" AFTER INSERT ON \"it\"\"em\" BEGIN INSERT INTO audit VALUES (NEW.id); END;"
        "CREATE TABLE child (id INTEGER PRIMARY KEY, item_id INTEGER REFERENCES \"it\"\"em\" (id));"
        "CREATE VIEW v_items AS SELECT id, qty FROM \"it\"\"em\";"
        "INSERT INTO \"it\"\"em\" VALUES (1, '5', 'a'), (2, '7', NULL);"
        "INSERT INTO child VALUES (10, 2);"
        "PRAGMA foreign_keys = ON;");
    std::vector<TAlterColumnDef> cols;
    TSqliteTable def;
    QString error;
    ASSERT_TRUE(ReadAlterColumns(Conn, sdSQLite, item, cols, &error)) << error.toStdString();
    ASSERT_TRUE(ReadSqliteTable(Conn, item, def, &error)) << error.toStdString();
    ASSERT_EQ(cols.size(), 3u);

    // Without the table's definition the script is a message and runs nothing.
    const QString refused = BuildAlterSQL(item, {Row("qty", "INTEGER", "", "Y", "MODIFY", cols[1])}, sdSQLite);
    // The text holds only comments, so splitting it gives no statement, and running it could not
    // change the table.
    EXPECT_TRUE(SplitSqlScript(refused, sdSQLite).empty()) << refused.toStdString();
    EXPECT_TRUE(refused.contains("qty")) << refused.toStdString();

    // A change the rows refuse (a NULL note made NOT NULL) undoes the whole rebuild.
    const TScriptResult bad = RunSqlScriptAtomic(&Conn, BuildAlterSQL(item, {Row("qty", "INTEGER", "", "Y", "MODIFY", cols[1]),
                                                                            Row("note", "TEXT", "", "Y", "MODIFY", cols[2])},
                                                                      sdSQLite, QString(), &def));
    // Copying row 2 breaks NOT NULL on note. The change of qty in the same script is valid, yet it
    // is undone too, and no working table is left behind.
    EXPECT_FALSE(bad.Ok);
    EXPECT_TRUE(bad.RolledBack);
    EXPECT_EQ(Scalar("SELECT type FROM pragma_table_info('it\"em') WHERE name = 'qty'"), "TEXT");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'qv_rebuild%'"), "0");

    // cols and def can be used again because the failed run left the table as they describe it.
    const QString script = BuildAlterSQL(item, {Row("qty", "INTEGER", "", "Y", "MODIFY", cols[1]), Row("extra", "TEXT", "", "N", "ADD")},
                                         sdSQLite, QString(), &def);
    const TScriptResult r = RunSqlScriptAtomic(&Conn, script);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString() << "\n" << script.toStdString();
    // notnull is a keyword in SQLite and needs its quotes. The default comes back as it was
    // written, with its own quotes, so it is still the text '1'.
    EXPECT_EQ(Scalar("SELECT type || ',' || \"notnull\" || ',' || dflt_value FROM pragma_table_info('it\"em') WHERE name = 'qty'"),
              "INTEGER,1,'1'");
    // The stored texts '5' and '7' became integers when they were copied into the column of the
    // new type.
    EXPECT_EQ(Scalar("SELECT group_concat(id || ':' || qty || ':' || typeof(qty), ' ') FROM \"it\"\"em\""), "1:5:integer 2:7:integer");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM pragma_table_info('it\"em') WHERE name = 'extra'"), "1");
    // tbl_name shows that the index and the trigger hang on the table under its old name and not
    // on the working one.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('ix qty', 'it trg') AND tbl_name = 'it\"em'"), "2");
    Run("INSERT INTO \"it\"\"em\" (id, qty, note) VALUES (3, 9, 'b')");
    // Only the insert of row 3 adds an entry. Had copying the rows fired the trigger, 1 and 2
    // would be there twice.
    EXPECT_EQ(Scalar("SELECT group_concat(n) FROM audit"), "1,2,3") << "the trigger came through";
    // 'A' equals the 'a' of row 1 only if NOCASE came through with the UNIQUE constraint.
    EXPECT_FALSE(RunSqlScript(&Conn, "INSERT INTO \"it\"\"em\" (id, qty, note) VALUES (4, 1, 'A')").Ok) << "UNIQUE, NOCASE";
    // note is left out, and UNIQUE allows several NULLs, so the CHECK is what refuses this row.
    EXPECT_FALSE(RunSqlScript(&Conn, "INSERT INTO \"it\"\"em\" (id, qty) VALUES (5, '')").Ok) << "the CHECK";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM pragma_foreign_key_check"), "0");
    EXPECT_FALSE(RunSqlScript(&Conn, "DELETE FROM \"it\"\"em\" WHERE id = 2").Ok) << "the child's key still points here";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM v_items"), "3");
    EXPECT_EQ(Scalar("PRAGMA foreign_keys"), "1") << "set back after the rebuild";
}

TEST_F(WizardScriptsOnSqlite, UndoTheWholeDropScriptWhenOneStatementFails)
{
    Run("CREATE TABLE a (x INTEGER); CREATE TABLE b (y INTEGER);");
    // The failing statement stands in the middle: table a is already dropped by then and has to
    // come back.
    const TDropRunResult r = RunDropScript(Conn, "-- head\nDROP TABLE a;\nDROP TABLE missing;\nDROP TABLE b;\n");
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.RolledBack);
    // Counts what lasts, so it is 0 after the undo although the first statement had worked. The
    // total covers the three statements, including the one after the failure, but not the comment
    // line.
    EXPECT_EQ(r.Done, 0);
    EXPECT_EQ(r.Total, 3);
    EXPECT_EQ(r.FailedStatement, "DROP TABLE missing");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master"), "2");
}

} // namespace

// A table whose name needs quotes rebuilds as one that does not.
TEST_F(WizardScriptsOnSqlite, ModifyRebuildsATableWhoseNameNeedsQuotes)
{
    // Both tables live in the same database, so the second rebuild runs beside the first table. A
    // failed assertion ends the test, and the second name is then not tried.
    for (const char *name : {"alt_t", "Alt T"}) {
        SCOPED_TRACE(name);
        const TDdlName table(name);
        Run("CREATE TABLE " + table.Sql(sdSQLite) + " (id INTEGER NOT NULL PRIMARY KEY, nm VARCHAR(50) DEFAULT 'x' NOT NULL,"
            " note VARCHAR(10), gone INTEGER);"
            "INSERT INTO " + table.Sql(sdSQLite) + " (id, nm, note) VALUES (1, 'a', 'b');");
        std::vector<TAlterColumnDef> cols;
        TSqliteTable def;
        QString error;
        ASSERT_TRUE(ReadAlterColumns(Conn, sdSQLite, table, cols, &error)) << error.toStdString();
        ASSERT_TRUE(ReadSqliteTable(Conn, table, def, &error)) << error.toStdString();
        ASSERT_EQ(cols.size(), 4u);
        // Type and size come in separate cells here and are joined to VARCHAR(40). The other
        // columns have no row and must come through the rebuild unchanged.
        const QString script = BuildAlterSQL(table, {Row("note", "VARCHAR", "40", "N", "MODIFY", cols[2])}, sdSQLite, QString(), &def);
        const TScriptResult r = RunSqlScriptAtomic(&Conn, script);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString() << "\n" << script.toStdString();
        EXPECT_EQ(Scalar("SELECT type FROM pragma_table_info('" + QString::fromUtf8(name) + "') WHERE name = 'note'"), "VARCHAR(40)");
        // The text "ab" needs both values of the copied row; a lost one would make the result
        // NULL.
        EXPECT_EQ(Scalar("SELECT nm || note FROM " + table.Sql(sdSQLite)), "ab");
    }
}
