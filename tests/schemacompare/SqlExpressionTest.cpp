// CHECK conditions and view bodies as the catalogues hand them: the form two
// engines' conditions meet in, a condition and a view written for another
// engine, and what SQLite keeps inside its CREATE statements.
#include "compare/SqlExpression.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
// Turns the UTF-8 literals of the case tables into the QString the functions take. Most tests here
// run a table of cases through one function and compare the text that comes back, with
// SCOPED_TRACE naming the case that failed. An empty result stands for a refusal or for nothing
// found, so the cases that must yield nothing sit in the same tables as the ones that succeed.
QString L(const char *s) { return QString::fromUtf8(s); }
} // namespace

// The texts are what each engine's catalogue gives back for the same CHECK.
TEST(SqlExpression, ConditionsOfTwoEnginesMeetInOneForm)
{
    // Each text goes with the dialect that reads it, and Same says whether the two canonical forms
    // must be equal.
    struct Case {
        const char *Name;
        TSQLDialect A;
        const char *TextA;
        TSQLDialect B;
        const char *TextB;
        bool Same;
    };
    // The true cases pair different spellings of one condition; the last five must stay apart, so
    // that normalising does not go too far. For example NOT (x = 'shipped' AND d IS NULL) becomes
    // x <> 'shipped' OR d IS NOT NULL, because a negation turns AND into OR and flips each
    // comparison, whereas NOT (a = 1) must not end up as a = 1.
    const Case cases[] = {
        {"quotes and parentheses", sdPostgreSQL, "(qty > 0)", sdMySQL, "`qty` > 0", true},
        {"between as two comparisons", sdPostgreSQL, "((qty >= 1) AND (qty <= 10))", sdFirebird, "qty BETWEEN 1 AND 10", true},
        {"any array as in", sdPostgreSQL,
         "((status)::text = ANY ((ARRAY['a'::character varying, 'b'::character varying])::text[]))", sdMySQL,
         "`status` in ('a','b')", true},
        {"and chains flattened", sdPostgreSQL, "(((a > 0) AND (b > 0)) AND (c > 0))", sdSQLite, "a > 0 AND (b > 0 AND c > 0)", true},
        {"not pushed into is null", sdFirebird, "NOT (v IS NULL)", sdPostgreSQL, "(v IS NOT NULL)", true},
        {"number casts dropped", sdPostgreSQL, "(price >= (0)::numeric)", sdMySQL, "`price` >= 0", true},
        // MariaDB stores a negation pushed down to its comparisons, and UPPER as ucase.
        {"not of and as or of opposites", sdFirebird, "NOT (order_status = 'shipped' AND ship_date IS NULL)", sdMySQL,
         "`order_status` <> 'shipped' or `ship_date` is not null", true},
        {"not of or", sdPostgreSQL, "(NOT ((a < 1) OR (b >= 2)))", sdMySQL, "`a` >= 1 and `b` < 2", true},
        {"case function names", sdFirebird, "VALUE = UPPER (VALUE)", sdMySQL, "`VALUE` = ucase(`VALUE`)", true},
        {"in of one value", sdPostgreSQL, "((language)::text = 'SQL'::text)", sdMySQL, "`language` in ('SQL')", true},
        {"a negation is not its operand", sdPostgreSQL, "(NOT (a = 1))", sdMySQL, "`a` = 1", false},
        {"another bound", sdPostgreSQL, "(qty > 0)", sdMySQL, "`qty` >= 0", false},
        {"another column", sdPostgreSQL, "(qty > 0)", sdPostgreSQL, "(price > 0)", false},
        {"another list", sdPostgreSQL, "(s = ANY (ARRAY['a'::text, 'c'::text]))", sdMySQL, "`s` in ('a','b')", false},
        {"a string is no number", sdMySQL, "`code` <> '5'", sdMySQL, "`code` <> 5", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The canonical text is compared with another canonical text and never with a fixed
        // string, so its exact spelling may change as long as both sides change alike.
        const QString a = CanonicalCheck(L(c.TextA), c.A), b = CanonicalCheck(L(c.TextB), c.B);
        EXPECT_EQ(a == b, c.Same) << a.toStdString() << " | " << b.toStdString();
    }
    // A condition the reader cannot parse still compares by its words.
    EXPECT_EQ(CanonicalCheck(L("VALUE STARTING WITH 'A'"), sdFirebird), CanonicalCheck(L("value  starting with 'A'"), sdFirebird));
}

// A condition is rewritten for the target engine or refused as a whole; no partly translated text
// is accepted.
TEST(SqlExpression, PortableConditions)
{
    struct Case {
        const char *Name;
        const char *Condition;
        TSQLDialect From, To;
        const char *Written; // empty: it stays with its engine
    };
    // The same concatenation is refused for MySQL and written for SQLite, because MySQL by default
    // reads || as a logical OR and the condition would silently change its meaning. The modulo
    // case is refused since Firebird has no % operator. A subquery or a column of another table is
    // refused too, as are words or functions that belong to one engine.
    const Case cases[] = {
        {"plain comparison", "(qty > 0)", sdPostgreSQL, sdMySQL, "`qty` > 0"},
        {"cast and any", "((status)::text = ANY ((ARRAY['a'::character varying, 'b'::character varying])::text[]))",
         sdPostgreSQL, sdFirebird, "\"status\" IN ('a', 'b')"},
        {"firebird upper", "VALUE = UPPER (VALUE)", sdFirebird, sdPostgreSQL, "\"VALUE\" = UPPER(\"VALUE\")"},
        {"string with a quote", "name <> 'it''s'", sdSQLite, sdMySQL, "`name` <> 'it''s'"},
        {"pipes to mysql", "(a || b) <> ''", sdPostgreSQL, sdMySQL, ""},
        {"pipes elsewhere", "(a || b) <> ''", sdPostgreSQL, sdSQLite, "(\"a\" || \"b\") <> ''"},
        {"modulo to firebird", "qty % 2 = 0", sdMySQL, sdFirebird, ""},
        {"subquery", "salary >= (SELECT min_salary FROM job)", sdFirebird, sdPostgreSQL, ""},
        {"starting with", "VALUE STARTING WITH 'A'", sdFirebird, sdPostgreSQL, ""},
        {"another table's column", "job.grade > 0", sdFirebird, sdPostgreSQL, ""},
        {"engine function", "json_valid(`doc`)", sdMySQL, sdPostgreSQL, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Comparing as std::string lets a null and an empty QString both count as the refusal.
        EXPECT_EQ(PortableCheck(L(c.Condition), c.From, c.To).toStdString(), c.Written);
    }
    // Names come out as the spelling function gives them.
    EXPECT_EQ(PortableCheck(L("qty > 0"), sdFirebird, sdPostgreSQL, [](const QString &n) { return n.toUpper(); }),
              L("\"QTY\" > 0"));
}

// Takes the condition out of the catalogue's wrapping but leaves its inner text as written,
// without the canonical form used for comparing.
TEST(SqlExpression, BareConditionsFromCatalogueTexts)
{
    // Column is the name put in place of VALUE in a Firebird condition; it is empty where there is
    // nothing to replace.
    struct Case {
        const char *Text;
        TSQLDialect Dialect;
        const char *Column;
        const char *Bare;
    };
    // Parentheses go only while one pair encloses the whole text. ((a > 0) and (b > 0)) loses its
    // outer pair and then stops, because the next opening parenthesis closes after a > 0 and
    // taking it off would unbalance the rest. VALUE is matched in either case, but the 'value'
    // inside the string literal has to survive.
    const Case cases[] = {
        {"CHECK ((qty > 0))", sdPostgreSQL, "", "qty > 0"},
        {"CHECK ((qty > 0)) NOT VALID", sdPostgreSQL, "", "qty > 0"},
        {"((a > 0) and (b > 0))", sdMySQL, "", "(a > 0) and (b > 0)"},
        {"CHECK (VALUE > 0)", sdFirebird, "AMOUNT", "\"AMOUNT\" > 0"},
        {"check (value in ('x', 'value'))", sdFirebird, "C", "\"C\" in ('x', 'value')"},
        {"CHECK ()", sdPostgreSQL, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(BareCheckCondition(L(c.Text), c.Dialect, L(c.Column)).toStdString(), c.Bare);
    }
}

TEST(SqlExpression, SqliteChecksInsideCreateTable)
{
    // The word check also appears in a default string and in a line comment, and neither may
    // produce an entry. The checks stand before NOT NULL, after a constraint name and one right
    // after another, and (a, b) holds a comma that does not end the table constraint.
    const auto checks = SqliteTableChecks(
        L("CREATE TABLE \"t\" (a INTEGER CHECK (a > 0) NOT NULL, b TEXT DEFAULT 'check (x)',\n"
          "  c TEXT CONSTRAINT c_len CHECK (length(c) < 5) CHECK (c <> 'z'), -- check (in a comment)\n"
          "  CONSTRAINT t_ab CHECK ((a, b) IS NOT NULL), CHECK (a <> 3), PRIMARY KEY (a))"));
    // Entries come in the order of the text. A check written within a column definition carries
    // that column's name, and one at table level carries an empty name; the constraint names c_len
    // and t_ab are not part of the result.
    const std::vector<std::pair<const char *, const char *>> expected = {
        {"a", "a > 0"}, {"c", "length(c) < 5"}, {"c", "c <> 'z'"}, {"", "(a, b) IS NOT NULL"}, {"", "a <> 3"}};
    // The loop below reads expected at the same index, so the sizes have to agree first.
    ASSERT_EQ(checks.size(), expected.size());
    for (size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(checks[i].Column.toStdString(), expected[i].first);
        EXPECT_EQ(checks[i].Condition.toStdString(), expected[i].second);
    }
    // A statement whose column list never closes gives no checks.
    EXPECT_TRUE(SqliteTableChecks(L("CREATE TABLE t (a INTEGER")).empty());
}

TEST(SqlExpression, ViewBodies)
{
    // The SELECT of a stored CREATE VIEW, whatever comes before AS.
    struct Case {
        const char *Create, *Body;
    };
    // The body starts at the first word after AS, past any line break, and a quoted name with a
    // space, a column list or OR ALTER before it makes no difference. CREATE TABLE AS also has a
    // SELECT after AS, but it is not a view and gives an empty body.
    const Case creates[] = {
        {"CREATE VIEW v AS SELECT 1", "SELECT 1"},
        {"create temp view if not exists \"a b\" (x, y) as\n select a, b from t", "select a, b from t"},
        {"CREATE OR ALTER VIEW dbo.v AS SELECT x FROM t", "SELECT x FROM t"},
        {"CREATE TABLE v AS SELECT 1", ""},
    };
    for (const Case &c : creates) {
        SCOPED_TRACE(c.Create);
        EXPECT_EQ(CreateViewBody(L(c.Create), sdSQLite).toStdString(), c.Body);
    }
    // One engine's two bodies over two tags: qualifiers and physical names aside, they are one.
    auto logical = [](const QString &upper) {
        // Gets the name in upper case and maps both physical tables to t; an empty answer means
        // there is no other name for it.
        return upper == QLatin1String("SRC_T") || upper == QLatin1String("DST_T") ? QStringLiteral("t") : QString();
    };
    // With the qualifier db1 dropped and src_t mapped, `db1`.`src_t`.`a` becomes column a of t,
    // the same as `db2`.`dst_t`.`a` in the second body. The closing semicolon of the second must
    // not count either.
    const QString a = CanonicalViewBody(L("select `db1`.`src_t`.`a` AS `a` from `db1`.`src_t` where `db1`.`src_t`.`a` > 0"),
                                        sdMySQL, {L("db1")}, logical);
    const QString b = CanonicalViewBody(L("select `db2`.`dst_t`.`a` AS `a` from `db2`.`dst_t` where `db2`.`dst_t`.`a` > 0;"),
                                        sdMySQL, {L("db2")}, logical);
    EXPECT_EQ(a, b);
    // The bound is 1 here and 0 in a, a real difference that has to remain.
    EXPECT_NE(a, CanonicalViewBody(L("select `a` AS `a` from `dst_t` where `a` > 1"), sdMySQL, {}, logical));
    // Rewriting replaces table names in place: src_t becomes the quoted "Dst_T" both as qualifier
    // and after FROM, while the line break, the spacing and the unmapped column a stay as they
    // were. The leading space and the semicolon go.
    EXPECT_EQ(RewriteViewBody(L(" SELECT src_t.a\n   FROM src_t;"), sdPostgreSQL, {},
                              [](const QString &u) { return u == QLatin1String("SRC_T") ? QStringLiteral("Dst_T") : QString(); }),
              L("SELECT \"Dst_T\".a\n   FROM \"Dst_T\""));
}

TEST(SqlExpression, PortableViewBodies)
{
    // Firebird's EMPLOYEE view as its catalogue keeps it, names as the target has them.
    const QString phoneList =
        L("SELECT\n    emp_no, first_name, last_name, phone_ext, location, phone_no\n    FROM employee, department\n"
          "    WHERE employee.dept_no = department.dept_no");
    auto upper = [](const QString &n) { return n.toUpper(); };
    // Unlike the rewrite above, the whole body is written anew: line breaks and indents shrink to
    // single spaces, and each name, qualifiers included, is spelled by the callback and quoted for
    // the target.
    EXPECT_EQ(PortableViewBody(phoneList, sdFirebird, sdMySQL, upper),
              L("SELECT `EMP_NO`, `FIRST_NAME`, `LAST_NAME`, `PHONE_EXT`, `LOCATION`, `PHONE_NO` FROM `EMPLOYEE`, `DEPARTMENT` "
                "WHERE `EMPLOYEE`.`DEPT_NO` = `DEPARTMENT`.`DEPT_NO`"));
    // Without a spelling a name keeps the case its engine gives it.
    EXPECT_EQ(PortableViewBody(L("select a as total from t where b != 'x' order by a desc"), sdPostgreSQL, sdFirebird),
              L("SELECT \"a\" AS \"total\" FROM \"t\" WHERE \"b\" <> 'x' ORDER BY \"a\" DESC"));
    // The type PostgreSQL spells on a literal goes; a cast of a column stays with its engine.
    EXPECT_EQ(PortableViewBody(L("SELECT orders.id\n   FROM orders\n  WHERE ((orders.total > (100)::numeric) AND"
                                 " (orders.code <> 'x'::character varying(8)) AND (orders.n < '5'::text))"),
                               sdPostgreSQL, sdMySQL),
              L("SELECT `orders`.`id` FROM `orders` WHERE ((`orders`.`total` > 100) AND (`orders`.`code` <> 'x') AND"
                " (`orders`.`n` < '5'))"));
    struct Case {
        const char *Name, *Body;
        TSQLDialect From;
    };
    // Each body is refused for MySQL. A cast may be dropped only where the literal already is of
    // that kind, as with (100)::numeric above; without its cast, (1)::text would turn a text
    // comparison into a numeric one, and '1'::date would compare a plain string.
    const Case stays[] = {
        {"cast", "SELECT a::text FROM t", sdPostgreSQL},
        {"literal cast to another kind", "SELECT a FROM t WHERE b > '1'::date", sdPostgreSQL},
        {"number as text", "SELECT a FROM t WHERE b = (1)::text", sdPostgreSQL},
        {"engine function", "SELECT date_format(d, '%Y') FROM t", sdMySQL},
        {"not a select", "VALUES (1)", sdPostgreSQL},
        {"pipes", "SELECT a || b FROM t", sdPostgreSQL},
        {"open quote", "SELECT 'a FROM t", sdSQLite},
    };
    for (const Case &c : stays) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(PortableViewBody(L(c.Body), c.From, sdMySQL).isEmpty());
    }
}

// SQLite keeps an index's expressions and condition only in its stored statement: each part
// comes back as written, without its direction, and the condition after the list.
TEST(SqlExpression, ReadsTheIndexPartsOfAStoredCreateIndex)
{
    // Parts holds the expected list joined with a bar, and is empty where nothing may be read.
    struct Case {
        const char *Sql, *Parts, *Where;
    };
    // In the second case the index name and the table name both contain an opening parenthesis, so
    // the list cannot be found by the first one in the text. The commas inside substr(d, 1, 2) and
    // inside "a,b" do not split a part; ASC and DESC go, COLLATE stays. A broken list gives no
    // parts at all: (a, ) does not return the a it has already passed.
    const Case cases[] = {
        {"CREATE INDEX ix ON t (a, b DESC)", "a|b", ""},
        {"CREATE UNIQUE INDEX \"i(x\" ON \"t (y\" (lower(a) COLLATE NOCASE ASC, (b + c), substr(d, 1, 2)) WHERE a > 0 AND b <> ','",
         "lower(a) COLLATE NOCASE|(b + c)|substr(d, 1, 2)", "a > 0 AND b <> ','"},
        {"create index if not exists ix on t(\"a,b\" desc) where (x) ;", "\"a,b\"", "(x)"},
        {"CREATE INDEX ix ON t (a", "", ""},
        {"CREATE INDEX ix ON t (a, )", "", ""},
        {"CREATE TABLE t (a)", "", ""},
        {"CREATE INDEX ix ON t ('unclosed)", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        // Starts with a value no case expects, so the test fails if the function leaves the output
        // untouched when there is no WHERE or the statement cannot be read.
        QString where = QStringLiteral("stale");
        EXPECT_EQ(SqliteIndexParts(QString::fromUtf8(c.Sql), &where).join(QLatin1Char('|')).toStdString(), c.Parts);
        EXPECT_EQ(where.toStdString(), c.Where);
    }
}
