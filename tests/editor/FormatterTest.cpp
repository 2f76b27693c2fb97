// The SQL formatter: exact layouts for SQL of each dialect, the option
// variants, the kept-whole tokens, line ends, and formatting its own output.
#include "editor/sql/SQLFormatter.h"

#include "EditorTestPrint.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Expected texts are written with "\n"; inputs without a line break format with CR LF.
QString Crlf(const char *s) { return QString::fromUtf8(s).replace(QStringLiteral("\n"), QStringLiteral("\r\n")); }

// One exact layout. No dialect is part of the case, so an entry named after an engine still runs
// with FormatSQL's default dialect; layouts that depend on the dialect belong in the tables
// further down that carry one.
struct TFormatCase {
    const char *Name;
    const char *Input;
    const char *Expected; // with "\n" for CR LF
    // Left out, this means the default options. The first entry of the table shows what they give:
    // keywords in upper case, four blanks of indent, commas at the line's end and each AND of a
    // WHERE on its own line.
    TSQLFormatOptions Options = {};
};

// Starts from the defaults, lets f change them and returns a copy, so an entry names only the
// options it is about. The parameter is a plain function pointer: a lambda converts to it only if
// it captures nothing.
TSQLFormatOptions With(void (*f)(TSQLFormatOptions &))
{
    TSQLFormatOptions o;
    f(o);
    return o;
}

// Each entry serves two tests: LaysOutEachCaseExactly compares its layout, and
// FormattingTheOutputAgainChangesNothing takes its input, without its options, through a set of
// variants. In the layouts a parenthesis that opens a sub-query is followed by an empty line, the
// sub-query stands one indent deeper, and the closing parenthesis returns to the column of the
// clause that opened it.
const TFormatCase Cases[] = {
    {"standard select with join and group", "select a, b, count(*) as n from t1 inner join t2 on t1.id = t2.id where x = 1 and y = 'z' group by a, b order by a;",
     "SELECT a,\n    b,\n    count(*) AS n\nFROM t1\nINNER JOIN t2\n    ON t1.id = t2.id\nWHERE x = 1\n    AND y = 'z'\nGROUP BY a, b\nORDER BY a;"},
    {"leading comma", "select a, b, count(*) as n from t1 inner join t2 on t1.id = t2.id where x = 1 and y = 'z' group by a, b order by a;",
     "SELECT a\n    , b\n    , count(*) AS n\nFROM t1\nINNER JOIN t2\n    ON t1.id = t2.id\nWHERE x = 1\n    AND y = 'z'\nGROUP BY a\n, b\nORDER BY a;",
     With([](TSQLFormatOptions &o) { o.LeadingComma = true; })},
    {"case and sub-query", "select case when x = 1 then 'a' else 'b' end as c from (select x from t) s",
     "SELECT CASE\n\n    WHEN x = 1\n    THEN 'a'\n    ELSE 'b'\nEND AS c\nFROM (\n\n    SELECT x\n    FROM t\n) s"},
    {"compact case", "select case when x = 1 then 'a' else 'b' end as c from (select x from t) s",
     "SELECT CASE WHEN x = 1 THEN 'a' ELSE 'b' END AS c\nFROM (\n\n    SELECT x\n    FROM t\n) s",
     With([](TSQLFormatOptions &o) { o.CompactCase = true; })},
    {"left outer join is no pair", "select a from t left outer join u on t.a = u.a",
     "SELECT a\nFROM t LEFT\nOUTER JOIN u\n    ON t.a = u.a"},
    {"parenthesis closes its own level", "select a from t where b in (select c from u where d = max(e))",
     "SELECT a\nFROM t\nWHERE b IN (\n\n    SELECT c\n    FROM u\n    WHERE d = max(e)\n)"},
    {"indent 2", "select a from (select b from t) x", "SELECT a\nFROM (\n\n  SELECT b\n  FROM t\n) x",
     With([](TSQLFormatOptions &o) { o.IndentSize = 2; })},
    {"and or kept on the line", "select a from t where x = 1 and y = 2 or z = 3", "select a\nfrom t\nwhere x = 1 and y = 2 or z = 3",
     With([](TSQLFormatOptions &o) {
         // The two options work together here: with the keyword case kept and AND and OR left in
         // place, the line breaks before from and where are all that differs from the input.
         o.AndOrNewLine = false;
         o.KeywordCase = kcPreserve;
     })},
    {"align as after a blank", "select a  as b from t", "SELECT a AS b\nFROM t", With([](TSQLFormatOptions &o) { o.AlignAs = true; })},
    {"lower case keywords and pairs", "SELECT A FROM T ORDER BY A", "select A\nfrom T\norder by A",
     With([](TSQLFormatOptions &o) { o.KeywordCase = kcLower; })},
    {"statements separated by one empty line", "select 1; select 2;", "SELECT 1;\n\nSELECT 2;"},
    // Operators, parameters and prefixed names stay whole.
    {"postgresql operators and parameters", "select a<>b, c<=d, e>=f, g!=h, i||j, k::int from t where x = $1 and y = :p",
     "SELECT a <> b,\n    c <= d,\n    e >= f,\n    g != h,\n    i || j,\n    k :: INT\nFROM t\nWHERE x = $1\n    AND y = :p"},
    {"postgresql dollar quoted body", "create function f() returns int as $$ select  1 $$ language sql",
     "CREATE FUNCTION f() RETURNS INT AS $$ select  1 $$ language sql"},
    {"sql server brackets, temp tables, variables, national strings", "select top 10 [order id] from #tmp where @v = N'x' and @@ROWCOUNT > 0",
     "SELECT TOP 10 [order id]\nFROM #tmp\nWHERE @v = N'x'\n    AND @@ROWCOUNT > 0"},
    {"mysql back quotes and limit", "select `a` from t where x = 1 limit 5", "SELECT `a`\nFROM t\nWHERE x = 1 LIMIT 5"},
    {"firebird system names", "select first 10 * from rdb$relations", "SELECT first 10 *\nFROM rdb$relations"},
    {"oracle assignment and block", "begin x := 1; end;", "BEGIN x := 1;\n\nEND;"},
    {"oracle comparison", "select sysdate from dual where rownum <= 1", "SELECT sysdate\nFROM dual\nWHERE rownum <= 1"},
    {"sqlite escape literal", "select x from t where y like 'a''%' escape '\\'", "SELECT x\nFROM t\nWHERE y LIKE 'a''%' escape '\\'"},
    {"number does not swallow a comment", "select 1--c", "SELECT 1\n--c"},
    {"date and exponent numbers", "select 2024-01-01, 1.5e-3, x-1", "SELECT 2024-01-01,\n    1.5e-3,\n    x - 1"},
    {"comment then clause and plain word", "select a /* c */ from t -- d\nx",
     "SELECT a\n/* c */\n\nFROM t\n-- d\n x"},
};

} // namespace

TEST(FormatterTest, LaysOutEachCaseExactly)
{
    for (const TFormatCase &c : Cases) {
        SCOPED_TRACE(c.Name);
        const QString input = QString::fromUtf8(c.Input);
        // The expected line end depends on the input, not on the expected text. "select 1; select
        // 2;" has no line break, so its layout is compared as "SELECT 1;\r\n\r\nSELECT 2;". The
        // entry with a "-- d" comment has a "\n" in its input and is compared as it is written.
        const QString expected = input.contains(QLatin1Char('\n')) ? QString::fromUtf8(c.Expected) : Crlf(c.Expected);
        EXPECT_EQ(FormatSQL(input, c.Options).toStdString(), expected.toStdString());
    }
}

// Takes short texts through all three keyword cases. What is no keyword, such as a call, a
// qualified name, a date or a number with an exponent, has to read the same in each column, while
// "int" changes with the case.
TEST(FormatterTest, SingleWordCasesPerKeywordCase)
{
    // The columns stand for the values 0, 1 and 2 of KeywordCase. The row "order by x" also pins
    // how a pair is written under Preserve: the first word keeps its case and the second comes out
    // as BY.
    struct TRow {
        const char *Input, *Upper, *Lower, *Preserve;
    } rows[] = {
        {"count(*)", "count(*)", "count(*)", "count(*)"},
        {"int", "INT", "int", "int"},
        {"ORDER BY x", "ORDER BY x", "order by x", "ORDER BY x"},
        {"order by x", "ORDER BY x", "order by x", "order BY x"},
        {"INSERT INTO t", "INSERT INTO t", "insert into t", "INSERT INTO t"},
        {"t.col", "t.col", "t.col", "t.col"},
        {"x-1", "x - 1", "x - 1", "x - 1"},
        {"2024-01-01", "2024-01-01", "2024-01-01", "2024-01-01"},
        {"1.5e-3", "1.5e-3", "1.5e-3", "1.5e-3"},
    };
    for (const TRow &r : rows) {
        SCOPED_TRACE(r.Input);
        // The position in this array is the KeywordCase value that the loop sets, so the order
        // upper, lower, preserve has to match the numbering of the option.
        const char *expected[] = {r.Upper, r.Lower, r.Preserve};
        for (int kc = 0; kc < 3; ++kc) {
            TSQLFormatOptions o;
            o.KeywordCase = kc;
            EXPECT_EQ(FormatSQL(QString::fromUtf8(r.Input), o), QString::fromUtf8(expected[kc])) << r.Input << " case " << kc;
        }
    }
}

TEST(FormatterTest, StringsAndCommentsKeepTheirContent)
{
    // The blanks and empty lines stand where a layout pass could take them for its own: blanks
    // before a line break inside the literal, blanks at the end of the line comment, and runs of
    // empty lines in both the literal and the block comment.
    const QString input = QStringLiteral("select 'a  \r\n\r\n\r\n b' -- keep   \r\nfrom t /* x\r\n\r\n\r\n\r\ny */");
    const QString out = FormatSQL(input);
    // Only the code around the tokens changes: the keywords go to upper case and each comment gets
    // its own line. The two blanks after a and the three after keep are still there, although
    // AppendLineBreak strips blanks from the end of the text it is given.
    EXPECT_EQ(out, QStringLiteral("SELECT 'a  \r\n\r\n\r\n b'\r\n-- keep   \r\n\r\nFROM t\r\n/* x\r\n\r\n\r\n\r\ny */"));
}

TEST(FormatterTest, LineEndsFollowTheInput)
{
    // A single "\n" in the input is enough to make every line end of the output a plain "\n",
    // including the ones the layout adds. The line comment is followed by an empty line before the
    // next clause.
    EXPECT_EQ(FormatSQL(QStringLiteral("select a\nfrom t -- c\nwhere x")), QStringLiteral("SELECT a\nFROM t\n-- c\n\nWHERE x"));
    const QString crlf = FormatSQL(QStringLiteral("select a -- c\r\nfrom t"));
    EXPECT_EQ(crlf, QStringLiteral("SELECT a\r\n-- c\r\n\r\nFROM t"));
    // A line comment runs up to the line end. If the "\r" were taken as part of its text, the
    // "\r\n" written after it would make "\r\r\n".
    EXPECT_FALSE(crlf.contains(QStringLiteral("\r\r")));
}

TEST(FormatterTest, BlankTextComesBackUnchanged)
{
    // Text with nothing to lay out is returned as it came, with its tabs and mixed line ends.
    // QString compares null and empty as equal, so for the first value either one passes.
    for (const QString &s : {QString(), QStringLiteral("   "), QStringLiteral(" \r\n\t\r\n ")})
        EXPECT_EQ(FormatSQL(s), s);
}

// Stability over many inputs, with no layout pinned: whatever the first pass makes of a text, the
// second has to leave alone. This lets the list hold broken SQL for which no particular layout is
// expected.
TEST(FormatterTest, FormattingTheOutputAgainChangesNothing)
{
    // The vector starts with one default-constructed set, so the four added below make five
    // variants. Together they cover all three keyword cases, three indents, and each of the four
    // switches set away from the default layout at least once.
    std::vector<TSQLFormatOptions> variants(1);
    variants.push_back(With([](TSQLFormatOptions &o) { o.LeadingComma = true; }));
    variants.push_back(With([](TSQLFormatOptions &o) { o.CompactCase = true; o.KeywordCase = kcLower; }));
    variants.push_back(With([](TSQLFormatOptions &o) { o.AlignAs = true; o.AndOrNewLine = false; o.IndentSize = 8; }));
    variants.push_back(With([](TSQLFormatOptions &o) { o.KeywordCase = kcPreserve; o.IndentSize = 2; }));
    QStringList inputs;
    for (const TFormatCase &c : Cases)
        inputs << QString::fromUtf8(c.Input);
    // Beyond the table's inputs come texts that a half-typed editor line may hold: a literal and a
    // comment that are never closed, stray operators and separators, and an END and a closing
    // parenthesis with nothing open. The blanks at the end of the unclosed ones belong to the
    // token, so trimming them on one pass and not on the other would show here.
    inputs << QStringLiteral("select 'a  \r\n\r\n\r\n b' -- keep   \r\nfrom t /* x\r\n\r\n\r\n\r\ny */")
           << QStringLiteral("select a\nfrom t -- c\nwhere x") << QStringLiteral("1--x") << QStringLiteral("x = - 1 <> = ( -- a\n)")
           << QStringLiteral("select 'unclosed  ") << QStringLiteral("a /* open  ") << QStringLiteral("select \"a b\" from [x y] -- end  ")
           << QStringLiteral("1- a; ; ,, (( )) :: : = @ @@x # ## $ $$") << QStringLiteral("CASE WHEN a THEN (SELECT 1) END END )");
    // Every input runs under every variant. The Options of a table entry play no part here, so a
    // new entry is at once checked for stability under all five.
    for (const TSQLFormatOptions &o : variants)
        for (const QString &in : inputs) {
            const QString once = FormatSQL(in, o);
            EXPECT_EQ(FormatSQL(once, o).toStdString(), once.toStdString()) << in.toStdString();
        }
}

// Pins the small rules that the layout is built from: what is trimmed before a line break, when a
// blank is added, and what a negative width means.
TEST(FormatterTest, TextHelpers)
{
    QString s = QStringLiteral("word   ");
    // Trailing blanks go before the break is added, so no line ends in them: "word   " becomes
    // "word\r\n". Only blanks are trimmed; the tab in the next check stays. An empty text gets the
    // bare break.
    AppendLineBreak(s);
    EXPECT_EQ(s, QStringLiteral("word\r\n"));
    s = QStringLiteral("word\t");
    AppendLineBreak(s);
    EXPECT_EQ(s, QStringLiteral("word\t\r\n"));
    s.clear();
    AppendLineBreak(s);
    EXPECT_EQ(s, QStringLiteral("\r\n"));
    // After nothing, after an opening parenthesis and after a blank no further blank is added.
    // Calling it twice in a row therefore gives one blank, and an argument stands right against
    // its parenthesis.
    for (const char *kept : {"", "f(", "a "}) {
        QString k = QString::fromUtf8(kept);
        AppendSpace(k);
        EXPECT_EQ(k, QString::fromUtf8(kept));
    }
    s = QStringLiteral("a");
    AppendSpace(s);
    EXPECT_EQ(s, QStringLiteral("a "));
    EXPECT_EQ(Spaces(3), QStringLiteral("   "));
    // A negative width counts as none and gives an empty text.
    EXPECT_EQ(Spaces(-1), QString());
}

// Every token comes out whole, in the dialect's own reading of literals and
// comments; calls and qualified names stay together.
TEST(FormatterTest, TokensStayWholePerDialect)
{
    // The same characters are cut differently by dialect, and the rows pin that. In MySQL 'it\'s'
    // is one literal, since the backslash escapes the quote; in SQLite 'a\' ends at that quote and
    // "-- c" is a comment. In MySQL 1--1 holds two minus signs and comes out as 1 - - 1. In
    // PostgreSQL the run in 1=-1 ends in a minus without any of the listed characters, so it is
    // split into = and -, while <-> ends in > and stays whole.
    struct TRow {
        TSQLDialect D;
        const char *Input;
        const char *Expected; // with "\n" for CR LF
    } rows[] = {
        {sdStandard, "select \"x\"\"y\", c.id, public.customers.*, count (*), max(x), now () from public.customers c",
         "SELECT \"x\"\"y\",\n    c.id,\n    public.customers.*,\n    count(*),\n    max(x),\n    now()\nFROM public.customers c"},
        {sdStandard, "select left(s, 2), cast (x as varchar(10)), substring(s, 1, 2) from t",
         "SELECT LEFT(s, 2),\n    cast(x AS VARCHAR(10)),\n    substring(s, 1, 2)\nFROM t"},
        {sdStandard, "insert into t (a, b) values (1, 2)", "INSERT INTO t (a, b)\nVALUES (1, 2)"},
        {sdStandard, "select 1 where x in (1) and exists (select 1)", "SELECT 1\nWHERE x IN (1)\n    AND EXISTS (\n\n    SELECT 1\n)"},
        {sdPostgreSQL, "select E'it\\'s', x'41', N'n', B'01', 1e-5, 1.5E+3, 0x1F",
         "SELECT E'it\\'s',\n    x'41',\n    N'n',\n    B'01',\n    1e-5,\n    1.5E+3,\n    0x1F"},
        {sdPostgreSQL, "select $$a; 'b$$, $q$ x $$ y $q$", "SELECT $$a; 'b$$,\n    $q$ x $$ y $q$"},
        {sdPostgreSQL, "select a<<b, a>>b, j->'k', j->>'k', j#>'{a}', j#>>'{a}', j@>k, k<@j, a&&b, a!~b, a~*b, a!~*b, a::int",
         "SELECT a << b,\n    a >> b,\n    j -> 'k',\n    j ->> 'k',\n    j #> '{a}',\n    j #>> '{a}',\n    j @> k,\n    k <@ j,\n"
         "    a && b,\n    a !~ b,\n    a ~* b,\n    a !~* b,\n    a :: INT"},
        {sdPostgreSQL, "select f(x=>1, y:=2), a@@b", "SELECT f(x => 1, y := 2),\n    a @@ b"},
        // MySQL reads "\'" inside strings, "#" comments, and "--" as a comment only before a blank.
        {sdMySQL, "select 'it\\'s', \"a\\\"b\", `a``b` from t # note; 'x\nwhere x = 1--1",
         "SELECT 'it\\'s',\n    \"a\\\"b\",\n    `a``b`\nFROM t\n# note; 'x\n\nWHERE x = 1 - - 1"},
        {sdMySQL, "select a from t -- note\nwhere b <=> c", "SELECT a\nFROM t\n-- note\n\nWHERE b <=> c"},
        // Elsewhere a backslash is a plain character of the literal.
        {sdSQLite, "select 'a\\' as x -- c", "SELECT 'a\\' AS x\n-- c"},
        // A run of operator characters is one PostgreSQL operator; one ending in
        // + or - without ~ ! @ # % ^ & | ` ? gives them back.
        {sdPostgreSQL, "select a<->b, x !~~* y, t <% u, u %> t, a <<| b, p ## q, |/ 25, ||/ 27, a <#> b, a ^@> b, 1=-1, a*-1",
         "SELECT a <-> b,\n    x !~~* y,\n    t <% u,\n    u %> t,\n    a <<| b,\n    p ## q,\n    |/ 25,\n    ||/ 27,\n"
         "    a <#> b,\n    a ^@> b,\n    1 = - 1,\n    a * - 1"},
        // A MySQL account stays one name, quoted or not.
        {sdMySQL, "create definer = 'mariadb.sys'@'localhost' sql security invoker view v as select 1 as x",
         "CREATE definer = 'mariadb.sys'@'localhost' sql security invoker VIEW v AS\nSELECT 1 AS x"},
        {sdMySQL, "create definer=root@localhost function f() returns int return 1",
         "CREATE definer = root@localhost FUNCTION f() RETURNS INT return 1"},
        {sdMySQL, "select 'a\\'b' as s, id, # note\na from t1", "SELECT 'a\\'b' AS s,\n    id,\n\n# note\n a\nFROM t1"},
        // MySQL and SQLite name a result column without an alias by the text
        // of its expression, and a view keeps that name: the text stays.
        {sdMySQL, "create view v as select concat('(', b,')'), count(*), x+1 as y, f(a)z from t where (select concat(a,b)) > 1",
         "CREATE VIEW v AS\nSELECT concat('(', b,')'),\n    count(*),\n    x + 1 AS y,\n    f(a) z\nFROM t\nWHERE (\n\n    SELECT concat(a,b)\n) > 1"},
        {sdSQLite, "select a+b, current_date, (select max(c)from u) from t", "SELECT a+b,\n    current_date,\n    (select max(c)from u)\nFROM t"},
    };
    for (const TRow &r : rows) {
        SCOPED_TRACE(r.Input);
        const QString input = QString::fromUtf8(r.Input);
        const QString expected = input.contains(QLatin1Char('\n')) ? QString::fromUtf8(r.Expected) : Crlf(r.Expected);
        // The braces stand for default options, so the rows differ only in dialect and text.
        const QString once = FormatSQL(input, {}, r.D);
        EXPECT_EQ(once.toStdString(), expected.toStdString());
        // The second pass has to cut the first one's output into the same tokens, in the same
        // dialect. A minus pair written back as "--" before a blank, for example, would be a MySQL
        // comment on the second reading.
        EXPECT_EQ(FormatSQL(once, {}, r.D).toStdString(), once.toStdString());
    }
}

// Keyword case touches keywords only: a word of the lists that stands as a
// name (a column "temp", a table alias, a part of a qualified name) keeps its case.
TEST(FormatterTest, KeywordCaseLeavesNamesAlone)
{
    // The same words appear in both roles. temp is a column, a table and an alias in the first two
    // rows and stays in lower case, but becomes TEMP in CREATE TEMP TABLE, where the column temp
    // next to it is again left alone. key is a table in the first row and KEY after PRIMARY; date
    // is a column there and DATE as the type of a cast.
    struct TRow {
        const char *Input;
        const char *Upper; // with "\n" for CR LF
    } rows[] = {
        {"select temp, t.key, x.date from temp t join key on key.id = t.id where temp = 1 and date is null",
         "SELECT temp,\n    t.key,\n    x.date\nFROM temp t\nJOIN key\n    ON key.id = t.id\nWHERE temp = 1\n    AND date IS NULL"},
        {"select a from t temp where temp.a > 0", "SELECT a\nFROM t temp\nWHERE temp.a > 0"},
        {"create temp table x (id int, temp text, primary key (id))", "CREATE TEMP TABLE x (id INT, temp TEXT, PRIMARY KEY (id))"},
        {"select cast(a as date), b::text, count(*) over (partition by c order by d rows between unbounded preceding and current row) from t",
         "SELECT cast(a AS DATE),\n    b :: TEXT,\n    count(*) OVER (PARTITION BY c ORDER BY d ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)\nFROM t"},
    };
    TSQLFormatOptions o;
    // The expected text of the first row breaks the line before AND, so the option it needs is set
    // here whatever the default is.
    o.AndOrNewLine = true;
    for (const TRow &r : rows) {
        SCOPED_TRACE(r.Input);
        // Every input in this table is a single line, so the expected text is turned to CR LF
        // without looking at the input.
        EXPECT_EQ(FormatSQL(QString::fromUtf8(r.Input), o).toStdString(), Crlf(r.Upper).toStdString());
    }
}

// Formatted as a whole editor text, a script keeps its client command lines
// (SET TERM, DELIMITER, USE, GO, psql's backslash lines) as they are, each on
// its own line, ends its statements at the terminator they set, and keeps a
// COPY's rows as they stand.
TEST(FormatterTest, ScriptsKeepTheirClientCommands)
{
    // A client command changes how the text after it is read. After SET TERM !! ; a semicolon ends
    // a statement inside the trigger body and !! ends the CREATE TRIGGER itself, until SET TERM ;
    // !! puts the semicolon back; DELIMITER does the same for MySQL. A GO is a command only when
    // alone on its line, so the layout must neither move a real one into other code nor leave a
    // name GO alone on a line. COPY rows are data up to the "\." line: the tab and the double
    // blank in them have to survive.
    struct Case {
        const char *Name;
        TSQLDialect D;
        const char *Input;
        const char *Expected;
        // Needed by the entry where a break before the comma would leave GO alone on its line and
        // turn a name into a command; the expected "GO, b" keeps the comma next to it.
        bool LeadingComma = false;
    } cases[] = {
        {"SET TERM with two characters", sdFirebird,
         "SET TERM !! ;\nCREATE TRIGGER t FOR x BEFORE INSERT AS BEGIN new.a = 1; END !!\nSET TERM ; !!\nCOMMIT;",
         "SET TERM !! ;\nCREATE TRIGGER t FOR x BEFORE INSERT AS BEGIN new.a = 1;\n\nEND!!\n\nSET TERM ; !!\nCOMMIT;"},
        {"set term without blanks", sdFirebird, "set term !;\ncreate or alter package p as begin procedure a; end!\nset term ;!\ncommit;",
         "set term !;\nCREATE OR ALTER package p AS BEGIN PROCEDURE a;\n\nEND!\n\nset term ;!\nCOMMIT;"},
        {"DELIMITER and USE", sdMySQL, "DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1; END$$\nDELIMITER ;\nUSE sys\nSELECT 2;",
         "DELIMITER $$\nCREATE PROCEDURE p() BEGIN\nSELECT 1;\n\nEND$$\nDELIMITER ;\n\nUSE sys\n\nSELECT 2;"},
        // A GO that shared its line with code stays there: it was no command.
        {"GO lines", sdSQLServer, "select 1\nGO\nselect 2 /* c */ go\nselect 3; go",
         "SELECT 1\nGO\n\nSELECT 2\n/* c */ go\nSELECT 3; go"},
        // Nor did a GO with a comment against it; a line break would make it one.
        {"GO against a comment", sdSQLServer, "GO--c\nselect 1\nGO/*c*/", "GO--c\n\nSELECT 1 GO/*c*/"},
        // A GO or DELIMITER that was a name stays off a line's start.
        {"GO as a name", sdSQLServer, "select a, GO ]\nselect 1 -- c\nGO\nselect 2 -- c\n+GO\nselect 3 -- c\nGO;",
         "SELECT a, GO ]\nSELECT 1\n-- c\n\nGO\n\nSELECT 2\n-- c\n + GO\nSELECT 3\n-- c\n GO;"},
        {"GO before a leading comma", sdSQLServer, "GO,b\nselect 1 -- c\nGO,b", "GO, b\nSELECT 1\n-- c\n GO, b", true},
        {"DELIMITER as a name", sdMySQL, "select a, delimiter from t", "SELECT a, delimiter\r\nFROM t"},
        // psql's backslash lines and a COPY's rows stand as they are.
        {"psql lines and COPY rows", sdPostgreSQL, "\\restrict k\ncopy t (a, b) from stdin;\n1\tx  y\n\\.\nselect 1;\n\\unrestrict k",
         "\\restrict k\ncopy t(a, b)\nFROM stdin;\n1\tx  y\n\\.\n\nSELECT 1;\n\n\\unrestrict k"},
        // The rows start on the line after the COPY whatever stood after it on
        // its line, and a literal opened there goes on after them.
        {"text after COPY on its line", sdPostgreSQL, "copy t from stdin; select 'a\n1\t'\n\\.\n'; select  2;",
         "copy t\nFROM stdin; select 'a\n1\t'\n\\.\n'; select  2;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TSQLFormatOptions o;
        o.LeadingComma = c.LeadingComma;
        const QString once = FormatSQL(QString::fromUtf8(c.Input), o, c.D);
        // Compared without Crlf, since the inputs with a line break use "\n" and keep it. The one
        // input on a single line, "DELIMITER as a name", gets CR LF, which is why its expected
        // text spells out "\r\n"; a new single-line entry has to do the same.
        EXPECT_EQ(once.toStdString(), c.Expected);
        // The output still holds its command lines, so the second pass has to recognise them again
        // and switch terminators at the same places.
        EXPECT_EQ(FormatSQL(once, o, c.D).toStdString(), once.toStdString());
    }
}

// MySQL reads "--" as a comment only before a blank: minus signs that stood
// together keep their meaning after the layout puts blanks and line ends around them.
TEST(FormatterTest, MinusSignsTogetherStayMinusSigns)
{
    // Reduces a text to its MySQL tokens without the whitespace, so two texts are equal here when
    // they hold the same tokens in the same order, however they are laid out. A minus pair that
    // turned into a comment would show as one comment token in place of the signs and whatever
    // followed them on the line.
    auto meaning = [](const QString &text) {
        QStringList out;
        for (const TSQLToken &t : TokenizeSQL(text, sdMySQL))
            if (t.Kind != tkWhitespace)
                out << t.Text;
        return out;
    };
    // For "SELECT 2--2 FROM t" the tokens are SELECT, 2, -, -, 2, FROM and t. Written as "2 -- 2"
    // the rest of the line would become a comment, so the signs have to come out apart. The other
    // texts add longer runs, a control character after a run, a real comment on the same line, and
    // a run at the very end. Their keywords are already in upper case, because tokens are compared
    // by their exact text and the default options would change lower-case ones.
    for (const char *text : {"SELECT 2--2 FROM t", "SELECT-----\x06---z", "SELECT a, b---1 -- note\nFROM t", "\n\nE@C .",
                             "SELECT-2---"}) {
        SCOPED_TRACE(text);
        const QString in = QString::fromUtf8(text);
        // Only the meaning is compared, not the layout, so this check holds through changes to
        // line breaks or indents.
        EXPECT_EQ(meaning(FormatSQL(in, TSQLFormatOptions(), sdMySQL)), meaning(in));
    }
    // A variable's name holds its dots: @sys.debug is one name.
    EXPECT_TRUE(FormatSQL(QStringLiteral("SET @sys.debug = 1"), TSQLFormatOptions(), sdMySQL).contains(QStringLiteral("@sys.debug")));
}

// A statement reads as its structure: its head on one line up to its body, a
// keyword that stands as a column keeps its text and its line, each statement
// starts its line, and the conditions of WHERE, ON and HAVING stand one a line
// under their clause.
TEST(FormatterTest, StatementsKeepTheirShape)
{
    // Many entries put one word in two roles. UPDATE in a trigger's head and SET in ON DELETE SET
    // NULL start no line, while SET after THEN does. The AND that belongs to BETWEEN, the one in
    // parentheses and the one in an IF stay where they are; those that join conditions of WHERE,
    // ON or HAVING break. They stand one indent below their clause: WHERE is at column 0, so its
    // AND has 4 blanks, while ON is itself indented by 4, so its AND has 8.
    struct Case {
        const char *Name;
        TSQLDialect D;
        const char *Input;
        const char *Expected; // with "\n" for CR LF
    } cases[] = {
        {"view head", sdStandard, "create or replace view v as select 1;", "CREATE OR replace VIEW v AS\nSELECT 1;"},
        {"view head with options", sdPostgreSQL, "create view v with (security_barrier) as with x as (select 1 as a) select a from x",
         "CREATE VIEW v WITH (security_barrier) AS\nWITH x AS (\n\n    SELECT 1 AS a\n)\nSELECT a\nFROM x"},
        {"trigger head", sdPostgreSQL, "create trigger tr after insert or update on t for each row execute function f()",
         "CREATE TRIGGER tr after INSERT OR UPDATE ON t FOR each ROW EXECUTE FUNCTION f()"},
        {"foreign key rules", sdStandard, "alter table t add constraint c foreign key (a) references p (id) on delete set null on update cascade;",
         "ALTER TABLE t ADD CONSTRAINT c FOREIGN KEY (a) REFERENCES p (id) ON DELETE SET NULL ON UPDATE cascade;"},
        {"grant", sdStandard, "grant select, insert, update on t to u; revoke delete on t from u",
         "grant SELECT, INSERT, UPDATE ON t TO u;\n\nrevoke DELETE ON t FROM u"},
        {"table as select", sdPostgreSQL, "create table t2 as select a from t where b = 1 and c = 2",
         "CREATE TABLE t2 AS\nSELECT a\nFROM t\nWHERE b = 1\n    AND c = 2"},
        {"partial index", sdPostgreSQL, "create index i on t using btree (a) where b and c",
         "CREATE INDEX i ON t USING btree(a) WHERE b AND c"},
        {"character set option", sdMySQL, "create table t (a int) default character set = utf8mb4",
         "CREATE TABLE t (a INT) DEFAULT character set = utf8mb4"},
        {"routine body after BEGIN", sdMySQL, "create procedure p() begin select 1 from t where a and b; end",
         "CREATE PROCEDURE p() BEGIN\nSELECT 1\nFROM t\nWHERE a\n    AND b;\n\nEND"},
        // A keyword that is a column keeps its case and its line.
        {"column values in a call", sdPostgreSQL, "select array_agg(values) as v from pg_mcv_list_items(x)",
         "SELECT array_agg(values) AS v\nFROM pg_mcv_list_items(x)"},
        {"keywords as columns", sdPostgreSQL, "select values, key, update from t where values = 1 and update in (1, 2) order by values",
         "SELECT values,\n    key,\n    update\nFROM t\nWHERE values = 1\n    AND update IN (1, 2)\nORDER BY values"},
        {"keywords as columns of an insert", sdPostgreSQL, "insert into t (values, update) values (1, default)",
         "INSERT INTO t (values, update)\nVALUES (1, DEFAULT)"},
        {"operator parameter", sdPostgreSQL, "create operator === (procedure = f, leftarg = int, rightarg = int, join = eqjoinsel)",
         "CREATE operator === (procedure = f, leftarg = INT, rightarg = INT, join = eqjoinsel)"},
        {"clause words inside a call", sdPostgreSQL, "select extract(year from d), array_agg(x order by y), trim(both from s) from t",
         "SELECT extract(year FROM d),\n    array_agg(x ORDER BY y),\n    trim(both FROM s)\nFROM t"},
        // Each statement starts its line.
        {"after a blank line", sdStandard, "select 1; create table t (a int); commit;", "SELECT 1;\n\nCREATE TABLE t (a INT);\n\nCOMMIT;"},
        {"after a comment", sdStandard, "select 1; -- next\ncommit;", "SELECT 1;\n\n-- next\nCOMMIT;"},
        {"after SET TERM", sdFirebird, "set term ^ ;\nexecute block as begin end^\nset term ; ^\ncommit;",
         "set term ^ ;\n\nEXECUTE block AS BEGIN END^\n\nset term ; ^\nCOMMIT;"},
        {"after DELIMITER", sdMySQL, "delimiter //\ndrop procedure if exists p//\ndelimiter ;\ncommit;",
         "delimiter //\nDROP PROCEDURE IF EXISTS p//\n\ndelimiter ;\nCOMMIT;"},
        // Conditions under their clause.
        {"where, on and having", sdStandard,
         "select a from t join u on t.a = u.a and t.b = u.b or t.c = 1 where x = 1 and y = 2 or z = 3 group by a having count(*) > 1 and sum(b) > 2",
         "SELECT a\nFROM t\nJOIN u\n    ON t.a = u.a\n        AND t.b = u.b\n        OR t.c = 1\nWHERE x = 1\n    AND y = 2\n    OR z = 3\nGROUP BY a\n"
         "HAVING count(*) > 1\n    AND sum(b) > 2"},
        {"parenthesised conditions and BETWEEN stay on the line", sdStandard,
         "select a from t where (x = 1 or y = 2) and b between 1 and 2 and c not between 3 and 4",
         "SELECT a\nFROM t\nWHERE (x = 1 OR y = 2)\n    AND b BETWEEN 1 AND 2\n    AND c NOT BETWEEN 3 AND 4"},
        {"sub-query conditions under its own clause", sdStandard,
         "select a from t where b in (select c from u where d = max(e) and f = 1) and g = 2",
         "SELECT a\nFROM t\nWHERE b IN (\n\n    SELECT c\n    FROM u\n    WHERE d = max(e)\n        AND f = 1\n)\n    AND g = 2"},
        {"AND outside a condition", sdMySQL, "create procedure p() begin if a and b then set c = 1; end if; end",
         "CREATE PROCEDURE p() BEGIN IF a AND b THEN\nSET c = 1;\n\nEND IF;\n\nEND"},
        {"CASE in parentheses", sdPostgreSQL, "select (case when (s.a).k = 1 then 2 end) as x, y from t",
         "SELECT (CASE\n\n    WHEN (s.a).k = 1\n    THEN 2\nEND) AS x,\n    y\nFROM t"},
        // psql reads a backslash command line itself.
        {"psql command line", sdPostgreSQL, "\\echo Use \"CREATE EXTENSION x\" to load this file. \\quit\ncreate function f() returns int as 'x' language c;",
         "\\echo Use \"CREATE EXTENSION x\" to load this file. \\quit\nCREATE FUNCTION f() RETURNS INT AS 'x' language c;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString input = QString::fromUtf8(c.Input);
        // The entries about comments, SET TERM, DELIMITER and psql have a "\n" in their input and
        // are compared as written; the single-line ones are compared with CR LF.
        const QString expected = input.contains(QLatin1Char('\n')) ? QString::fromUtf8(c.Expected) : Crlf(c.Expected);
        const QString once = FormatSQL(input, {}, c.D);
        EXPECT_EQ(once.toStdString(), expected.toStdString());
        // The layouts hold empty lines after a terminator and after the parenthesis of a
        // sub-query. A second pass has to find them already there and not add another.
        EXPECT_EQ(FormatSQL(once, {}, c.D).toStdString(), once.toStdString());
    }
    // With AND/OR kept on their line, the conditions stay on the clause's line.
    TSQLFormatOptions o;
    // The clauses still start their lines; only the break before AND goes away, so WHERE x = 1 AND
    // y = 2 is one line. The input has no line break, hence the CR LF in the expected text.
    o.AndOrNewLine = false;
    EXPECT_EQ(FormatSQL(QStringLiteral("select a from t where x = 1 and y = 2"), o), Crlf("SELECT a\nFROM t\nWHERE x = 1 AND y = 2"));
}
