// The DDL builders' statements for every dialect, against golden text, and the
// rules that keep names and typed values from changing what a statement does.
#include "TestSupport.h"

#include "explorer/objects/DDLBuilders.h"
#include "explorer/objects/ScriptRunner.h"
#include "platform/SQLDialectInfo.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Indexed by the numeric value of TSQLDialect, so the order must follow that enum and there must
// be a name for each value below SQLDialectCount. A swapped pair would put the wrong heading over
// a section of the golden text.
const char *const DialectNames[] = {"Firebird", "InterBase", "MySQL", "SQLServer", "PostgreSQL", "Oracle", "SQLite", "Standard"};

// Every builder for every dialect, one section per call, in a fixed order.
QString AllStatements()
{
    // Title is written by hand and goes into the golden text, so it has to be kept in step with
    // the call beside it. Build takes the dialect as its argument, which lets one entry serve for
    // all of them.
    struct Case {
        const char *Title;
        std::function<QString(TSQLDialect)> Build;
    };
    // The blank in the name forces quoting and the schema forces a qualified name. One lambda
    // captures it by reference, which holds because the cases are run before this function
    // returns.
    const TDdlName t(QStringLiteral("public"), QStringLiteral("Order Lines"));
    // Ordinary calls stand beside edge ones: a blank trigger body, a body ending in a "--" comment
    // that would swallow whatever followed on its line, a view query with its own semicolon, the
    // largest 64-bit start value, a negative increment, and names holding quotes or wildcards.
    const std::vector<Case> cases = {
        {"SelectTopSQL(EMPLOYEE, 200)", [](TSQLDialect d) { return SelectTopSQL(TDdlName("EMPLOYEE"), 200, d); }},
        {"DropTableSQL(public.Order Lines, if exists)", [&](TSQLDialect d) { return DropTableSQL(t, true, d); }},
        {"CreateIndexSQL(typed IDX_T, T, unique, descending)",
         [](TSQLDialect d) { return CreateIndexSQL(TDdlName::FromTyped("IDX_T"), TDdlName("T"), "A, B", true, true, d); }},
        {"CreateIndexSQL(typed idx 2, T)", [](TSQLDialect d) { return CreateIndexSQL(TDdlName::FromTyped("idx 2"), TDdlName("T"), "", false, false, d); }},
        {"DropIndexSQL(s.IDX_T, s.T)", [](TSQLDialect d) { return DropIndexSQL(TDdlName("s", "IDX_T"), TDdlName("s", "T"), d); }},
        {"RebuildIndexSQL(IDX_T, T)", [](TSQLDialect d) { return RebuildIndexSQL(TDdlName("IDX_T"), TDdlName("T"), d); }},
        {"CreateTriggerSQL(typed TRG_A, T, BEFORE, INSERT, body)",
         [](TSQLDialect d) { return CreateTriggerSQL(TDdlName::FromTyped("TRG_A"), TDdlName("T"), "BEFORE", "INSERT", "  x := 1;\n", d); }},
        {"CreateTriggerSQL(TRG_B, T, AFTER, DELETE, blank body)",
         [](TSQLDialect d) { return CreateTriggerSQL(TDdlName("TRG_B"), TDdlName("T"), "AFTER", "DELETE", " \n ", d); }},
        {"CreateTriggerSQL(TRG_C, T, INSTEAD OF, UPDATE, body ending in a comment)",
         [](TSQLDialect d) { return CreateTriggerSQL(TDdlName("TRG_C"), TDdlName("T"), "INSTEAD OF", "UPDATE", "SELECT 2 -- note", d); }},
        {"DropTriggerSQL(TRG_A, s.T)", [](TSQLDialect d) { return DropTriggerSQL(TDdlName("TRG_A"), TDdlName("s", "T"), d); }},
        {"ToggleTriggerSQL(TRG_A, T, enable)", [](TSQLDialect d) { return ToggleTriggerSQL(TDdlName("TRG_A"), TDdlName("T"), true, d); }},
        {"ToggleTriggerSQL(TRG_A, T, disable)", [](TSQLDialect d) { return ToggleTriggerSQL(TDdlName("TRG_A"), TDdlName("T"), false, d); }},
        {"CreateViewSQL(typed V_A, select with semicolon, or replace)",
         [](TSQLDialect d) { return CreateViewSQL(TDdlName::FromTyped("V_A"), "SELECT *\nFROM T;", true, d); }},
        {"CreateViewSQL(typed V_A, plain)", [](TSQLDialect d) { return CreateViewSQL(TDdlName::FromTyped("V_A"), "SELECT 1", false, d); }},
        {"DropViewSQL(my view, if exists)", [](TSQLDialect d) { return DropViewSQL(TDdlName("my view"), true, d); }},
        {"ForeignKeyActions(delete | update)",
         [](TSQLDialect d) { return ForeignKeyActions(d, false).join(",") + " | " + ForeignKeyActions(d, true).join(","); }},
        {"AddForeignKeySQL(T, FK_T, A, P, ID, RESTRICT, CASCADE)",
         [](TSQLDialect d) {
             // The action for DELETE comes before the one for UPDATE, here RESTRICT and then
             // CASCADE. They differ so that a swap would show in the text.
             return AddForeignKeySQL(TDdlName("T"), TDdlName::FromTyped("FK_T"), "A", TDdlName::FromTyped("P"), "ID", "RESTRICT", "CASCADE", d);
         }},
        {"AddForeignKeySQL(no actions)",
         [](TSQLDialect d) { return AddForeignKeySQL(TDdlName("T"), TDdlName("FK_T"), "A", TDdlName("P"), "ID", "", "", d); }},
        {"DropForeignKeySQL(T, FK_T)", [](TSQLDialect d) { return DropForeignKeySQL(TDdlName("T"), TDdlName("FK_T"), d); }},
        {"CreateSequenceSQL(typed SEQ_A, 1, -5)", [](TSQLDialect d) { return CreateSequenceSQL(TDdlName::FromTyped("SEQ_A"), d, 1, -5); }},
        {"CreateSequenceSQL(SEQ_A, max, 1)",
         [](TSQLDialect d) { return CreateSequenceSQL(TDdlName("SEQ_A"), d, std::numeric_limits<qint64>::max(), 1); }},
        {"DropSequenceSQL(SEQ_A)", [](TSQLDialect d) { return DropSequenceSQL(TDdlName("SEQ_A"), d); }},
        {"ResetSequenceSQL(SEQ_A, 42)", [](TSQLDialect d) { return ResetSequenceSQL(TDdlName("SEQ_A"), d, 42); }},
        {"CreateProcedureSQL(typed SP_A, params, returns, body)",
         [](TSQLDialect d) { return CreateProcedureSQL(TDdlName::FromTyped("SP_A"), "A INTEGER,\n  B VARCHAR(10)", "R INTEGER", "  R = A;", d); }},
        {"CreateProcedureSQL(SP_B, empty)", [](TSQLDialect d) { return CreateProcedureSQL(TDdlName("SP_B"), "", "  ", "", d); }},
        {"DropProcedureSQL(P, procedure)", [](TSQLDialect d) { return DropProcedureSQL(TDdlName("P"), false, false, d); }},
        {"DropProcedureSQL(P, function, if exists)", [](TSQLDialect d) { return DropProcedureSQL(TDdlName("P"), true, true, d); }},
        {"DropProcedureSQL(public.P, function, overload a integer, \"B\" text)",
         [](TSQLDialect d) { return DropProcedureSQL(TDdlName("public", "P"), true, false, d, QStringLiteral("a integer, \"B\" text")); }},
        {"DropProcedureSQL(P, procedure, overload without arguments)",
         [](TSQLDialect d) { return DropProcedureSQL(TDdlName("P"), false, false, d, QString()); }},
        {"ProcedureParamsSQL(O'Neil.p)", [](TSQLDialect d) { return ProcedureParamsSQL(TDdlName("O'Neil", "p"), d); }},
        {"ProcedureParamsSQL(O'Neil.p, function of oid 16384)",
         [](TSQLDialect d) { return ProcedureParamsSQL(TDdlName("O'Neil", "p"), d, TListedRoutine{true, "16384", QStringLiteral("x integer")}); }},
        {"ProcedureParamsSQL(O'Neil.p, procedure of oid 1 OR 1=1)",
         [](TSQLDialect d) { return ProcedureParamsSQL(TDdlName("O'Neil", "p"), d, TListedRoutine{false, "1 OR 1=1", std::nullopt}); }},
        {"ExecProcedureSQL(P, 5,'abc')", [](TSQLDialect d) { return ExecProcedureSQL(TDdlName("P"), "5,'abc'", d); }},
        {"ExecProcedureSQL(P, none)", [](TSQLDialect d) { return ExecProcedureSQL(TDdlName("P"), "", d); }},
        {"ExecProcedureSQL(s.F, 5,'abc', function)", [](TSQLDialect d) { return ExecProcedureSQL(TDdlName("s", "F"), "5,'abc'", d, true); }},
        {"ExecProcedureSQL(F, none, function)", [](TSQLDialect d) { return ExecProcedureSQL(TDdlName("F"), "", d, true); }},
        {"DependenciesSQL( o'brien_x\\% )", [](TSQLDialect d) { return DependenciesSQL(" o'brien_x\\% ", d); }},
    };
    QString out;
    // Cases are the outer loop and dialects the inner one, so the versions of one statement stand
    // together. The first section is headed "== SelectTopSQL(EMPLOYEE, 200) Firebird", followed by
    // the statement and a line feed. Changing the loops, a title or the list changes the golden
    // file.
    for (const Case &c : cases)
        for (int d = 0; d < SQLDialectCount; ++d)
            out += QStringLiteral("== ") + QLatin1String(c.Title) + QLatin1Char(' ') + QLatin1String(DialectNames[d]) + QLatin1Char('\n')
                + c.Build(TSQLDialect(d)) + QLatin1Char('\n');
    return out;
}

TEST(DDLBuilders, WriteTheGoldenStatementsForEveryDialect)
{
    // The text is compared as a whole, so a new case or dialect needs a matching section in the
    // golden file.
    qvtest::ExpectGolden(QStringLiteral("explorercmd"), QStringLiteral("ddl_statements.txt"), AllStatements());
}

TEST(DDLBuilders, QuoteCatalogueNamesExactlyAndKeepPlainTypedNames)
{
    // Sql is the exact text expected, quotes included. Names made by the plain constructor are
    // taken as the catalogue holds them, while FromTyped reads them as the user's own SQL.
    struct Case { TDdlName Name; TSQLDialect D; const char *Sql; };
    // Quoting doubles the engine's closing quote: a"b becomes "a""b", and on SQL Server x]y
    // becomes [x]]y]. The typed " s.idx_a " is trimmed and stays bare in both parts. "a; DROP
    // TABLE t" is no plain name, so all of it becomes one quoted identifier. An empty typed name
    // gives empty text, not a pair of quotes.
    const Case cases[] = {
        {TDdlName("Orders"), sdPostgreSQL, "\"Orders\""},
        {TDdlName("s", "a\"b"), sdPostgreSQL, "\"s\".\"a\"\"b\""},
        {TDdlName("x`y"), sdMySQL, "`x``y`"},
        {TDdlName("x]y"), sdSQLServer, "[x]]y]"},
        {TDdlName::FromTyped("idx_a"), sdFirebird, "idx_a"},
        {TDdlName::FromTyped(" s.idx_a "), sdPostgreSQL, "s.idx_a"},
        {TDdlName::FromTyped("\"Mixed\""), sdPostgreSQL, "\"Mixed\""},
        {TDdlName::FromTyped("a; DROP TABLE t"), sdSQLite, "\"a; DROP TABLE t\""},
        {TDdlName::FromTyped(""), sdSQLite, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name.Name.toStdString());
        EXPECT_EQ(c.Name.Sql(c.D).toStdString(), c.Sql);
    }
}

TEST(DDLBuilders, ListedRoutinesKeepTheirKindOidAndArgumentsInTheNodeText)
{
    // Extra is both the text expected from ToExtra and the input for FromExtra, so each row checks
    // the two directions against the same string.
    struct Case { TListedRoutine Routine; const char *Extra; };
    // The text starts with P or F, then comes the schema if there is one, then the oid and the
    // arguments. In "F~1:s:5:a int" the 1 is the length of "s", 5 is the oid and the rest is the
    // arguments. They stand last because they may hold colons themselves, as "b:c" does. "my:s~1"
    // has six characters, hence "P~6:".
    const Case cases[] = {
        {{false, "", std::nullopt}, "P"},
        {{true, "", std::nullopt}, "F"},
        {{true, "16384", QStringLiteral("a integer, \"b:c\" text")}, "F:16384:a integer, \"b:c\" text"},
        {{false, "77", QString()}, "P:77:"},
        // A schema may hold any character: its length says where it ends.
        {{false, "", std::nullopt, QStringLiteral("my:s~1")}, "P~6:my:s~1"},
        {{true, "5", QStringLiteral("a int"), QStringLiteral("s")}, "F~1:s:5:a int"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Extra);
        EXPECT_EQ(c.Routine.ToExtra().toStdString(), c.Extra);
        // Reading back what was just compared shows that no field is lost, even where the schema
        // or the arguments hold the separators.
        const TListedRoutine back = TListedRoutine::FromExtra(QString::fromLatin1(c.Extra));
        EXPECT_EQ(back.IsFunction, c.Routine.IsFunction);
        EXPECT_EQ(back.Oid, c.Routine.Oid);
        // The field is optional: "P:77:" is a routine known to take no arguments, while a bare "P"
        // says nothing about them. Comparing the optionals keeps these two apart.
        EXPECT_EQ(back.IdentityArgs, c.Routine.IdentityArgs);
        EXPECT_EQ(back.Schema, c.Routine.Schema);
    }
    // A node without catalogue data (an engine that lists procedures only) is a procedure.
    EXPECT_FALSE(TListedRoutine::FromExtra(QString()).IsFunction);
    EXPECT_FALSE(TListedRoutine::FromExtra(QString()).IdentityArgs.has_value());
}

TEST(DDLBuilders, TypedColumnsGetTheQuotesTheEngineNeeds)
{
    // A bare name the engine would not read as itself is quoted; what the user quoted or
    // wrote as an expression stays as written.
    struct Case { TSQLDialect D; const char *Typed; const char *Sql; };
    // A reserved word is quoted in the case its engine folds to: group becomes "GROUP" on
    // Firebird, and Order becomes "order" on PostgreSQL. Plain quoting of the typed letters would
    // name a different column. The sort direction in "name DESC" and the call lower(name) pass
    // through unchanged.
    const Case cases[] = {
        {sdFirebird, "group, na\u00EFve", "(\"GROUP\", \"na\u00EFve\")"},
        {sdPostgreSQL, "Order,name DESC", "(\"order\",name DESC)"},
        {sdPostgreSQL, "lower(name), id", "(lower(name), id)"},
        {sdMySQL, "`group`, select", "(`group`, select)"},
        {sdSQLite, "a, b", "(a, b)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        // The literals hold letters outside ASCII, so they are decoded as UTF-8 here; a Latin-1
        // conversion would split such a letter in two.
        const QString sql = CreateIndexSQL(TDdlName::FromTyped("ix"), TDdlName("t"), QString::fromUtf8(c.Typed), false, false, c.D);
        // Only the column list is compared. The search finds "ON ", then the next " (", and steps
        // over the blank, so CREATE INDEX ix ON "t" (a, b); leaves "(a, b);". The final semicolon
        // is added to the expected text here.
        EXPECT_EQ(sql.mid(sql.indexOf(QLatin1String(" ("), sql.indexOf(QLatin1String("ON "))) + 1).toStdString(), std::string(c.Sql) + ";");
    }
}

TEST(DDLBuilders, FirebirdTokenTextTakesTheLetterFromTheStatement)
{
    // U+FFFD stands where the message lost the letter, and the two holes take the line and column
    // that the repair looks up in the statement.
    const QString bad = QStringLiteral("Dynamic SQL Error - SQL error code = -104 - Token unknown - line %1, column %2 - \uFFFD");
    struct Case { const char *Name; QString Message; QString Statement; QString Expected; };
    const Case cases[] = {
        {"first line", bad.arg(1).arg(20), QStringLiteral("CREATE INDEX IDX_na\u00EFve_\u00FC ON T(ID)"),
         QStringLiteral("Dynamic SQL Error - SQL error code = -104 - Token unknown - line 1, column 20 - \u00EF")},
        // Columns count bytes, and lines start after each line feed.
        {"after two-byte letters", bad.arg(2).arg(10), QStringLiteral("SELECT 1\n'\u00FC\u00FC', a\u00DF FROM T"),
         QStringLiteral("Dynamic SQL Error - SQL error code = -104 - Token unknown - line 2, column 10 - \u00DF")},
        {"no token", QStringLiteral("Table unknown - T\u00FC"), QStringLiteral("SELECT * FROM T\u00FC"), QStringLiteral("Table unknown - T\u00FC")},
        {"past the end", bad.arg(3).arg(1), QStringLiteral("SELECT"), bad.arg(3).arg(1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RepairFirebirdTokenText(c.Message, c.Statement).toStdString(), c.Expected.toStdString());
    }
}

TEST(DDLBuilders, TextTheUserWroteKeepsItsBracesWhereTheFormsHaveHoles)
{
    // Bodies, parameters and arguments go into the engine's form once, as written.
    const QString body = QStringLiteral("  x := '{name} {body} {table} {function';");
    // SQLite stands apart from the loop because the loop also builds procedures, which are not
    // asked of SQLite here.
    EXPECT_TRUE(CreateTriggerSQL(TDdlName("g"), TDdlName("t"), "AFTER", "INSERT", body, sdSQLite).contains(body));
    // The body holds the names of holes and one brace that never closes. Each check looks for the
    // untouched text in the finished statement, which fails if inserted text is searched for holes
    // again.
    for (TSQLDialect d : {sdFirebird, sdMySQL, sdSQLServer, sdPostgreSQL, sdOracle}) {
        SCOPED_TRACE(int(d));
        EXPECT_TRUE(CreateTriggerSQL(TDdlName("g"), TDdlName("t"), "AFTER", "INSERT", body, d).contains(body));
        EXPECT_TRUE(CreateProcedureSQL(TDdlName("p"), "{params}", "{returns}", body, d).contains(body));
        EXPECT_TRUE(CreateProcedureSQL(TDdlName("p"), "{params}", "{returns}", body, d).contains(QStringLiteral("{params}")));
        EXPECT_TRUE(ExecProcedureSQL(TDdlName("p"), "'{arguments}'", d).contains(QStringLiteral("'{arguments}'")));
    }
    // Both {a} become "{b}" and are not looked at again, while the form's own {b} becomes 1. {c}
    // has no value and the last brace has no partner, so both stay, which gives "{b}1{b}{c}{".
    EXPECT_EQ(FillForm("{a}{b}{a}{c}{", {{"a", QStringLiteral("{b}")}, {"b", QStringLiteral("1")}}), QStringLiteral("{b}1{b}{c}{"));
}

TEST(DDLBuilders, WriteProcedureArgumentsBareOnlyWhenTheyAreNumbersOrTruthValues)
{
    // Value is what the user typed and Type is the parameter's type name as text; Sql is what goes
    // into the call.
    struct Case { const char *Value; const char *Type; TSQLDialect D; const char *Sql; };
    // A bare value must be a number or truth value as a whole: " -1.5e3 " is trimmed and stays
    // bare, but "1); DROP TABLE t; --" only starts like a number and becomes one string literal
    // that cannot end the call. "yes" is quoted even for BOOLEAN. Empty input and the word null
    // both give NULL. On MySQL the backslash is doubled as well, since it is an escape character
    // in that engine's strings.
    const Case cases[] = {
        {"5", "INTEGER", sdPostgreSQL, "5"},
        {" -1.5e3 ", "NUMERIC", sdPostgreSQL, "-1.5e3"},
        {"abc", "varchar", sdPostgreSQL, "'abc'"},
        {"O'Brien", "TEXT", sdPostgreSQL, "'O''Brien'"},
        {"", "TEXT", sdPostgreSQL, "NULL"},
        {"null", "INTEGER", sdMySQL, "NULL"},
        {"1 day", "INTERVAL", sdPostgreSQL, "'1 day'"},
        {"1); DROP TABLE t; --", "INTEGER", sdPostgreSQL, "'1); DROP TABLE t; --'"},
        {"(1,2)", "POINT", sdPostgreSQL, "'(1,2)'"},
        {"true", "BOOLEAN", sdPostgreSQL, "true"},
        {"yes", "BOOLEAN", sdPostgreSQL, "'yes'"},
        {"a\\b", "VARCHAR", sdMySQL, "'a\\\\b'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(ProcedureArgument(c.Value, c.Type, c.D).toStdString(), c.Sql);
    }
}

} // namespace
