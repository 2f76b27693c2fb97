// Identifier quoting and string literals per dialect, as exact text.
#include "platform/SqlQuote.h"

#include <gtest/gtest.h>

using namespace qv;

// The expected texts show the rule: within a name the dialect's closing quote is doubled and other
// quote characters pass unchanged. On SQL Server a]b becomes [a]]b], and in [x] the opening
// bracket stays single. An empty name still gets its pair of quotes.
TEST(SqlQuote, IdentifiersDoubleTheClosingQuote)
{
    struct Case { TSQLDialect Dialect; const char *Name; const char *Quoted; };
    const Case cases[] = {
        {sdPostgreSQL, "plain", "\"plain\""},
        {sdPostgreSQL, "a\"b", "\"a\"\"b\""},
        {sdPostgreSQL, "\"x\"", "\"\"\"x\"\"\""},
        {sdPostgreSQL, "a.b", "\"a.b\""},
        {sdFirebird, "x\"; DROP TABLE t; --", "\"x\"\"; DROP TABLE t; --\""},
        {sdSQLite, "`tick` [b]", "\"`tick` [b]\""},
        {sdOracle, "O\"K", "\"O\"\"K\""},
        {sdStandard, "", "\"\""},
        {sdMySQL, "a`b", "`a``b`"},
        {sdMySQL, "\"dq\"", "`\"dq\"`"},
        {sdSQLServer, "a]b", "[a]]b]"},
        {sdSQLServer, "[x]", "[[x]]]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Both conversions use UTF-8 and the comparison is of contents, so a failure prints the
        // two texts readably.
        EXPECT_EQ(QuoteSqlIdent(QString::fromUtf8(c.Name), c.Dialect).toStdString(), c.Quoted);
    }
    // An empty part is left out together with its dot: s, nothing and t" give "s"."t""" and not an
    // empty identifier in the middle.
    EXPECT_EQ(QuoteSqlName({QStringLiteral("s"), QString(), QStringLiteral("t\"")}, sdPostgreSQL), QStringLiteral("\"s\".\"t\"\"\""));
}

// A single quote is doubled in all four dialects here, while a backslash is doubled just for
// MySQL, where it would otherwise escape what follows. So \' becomes \\'' there, and on SQL Server
// x\' keeps its single backslash.
TEST(SqlQuote, StringLiteralsEscapeTheDialectsEscapeCharacter)
{
    struct Case { TSQLDialect Dialect; const char *Text; const char *Literal; };
    const Case cases[] = {
        {sdPostgreSQL, "O'Brien", "'O''Brien'"},
        {sdPostgreSQL, "a\\b", "'a\\b'"},
        {sdFirebird, "''", "''''''"},
        {sdSQLite, "", "''"},
        {sdMySQL, "a\\b", "'a\\\\b'"},
        {sdMySQL, "\\'; DROP TABLE t; --", "'\\\\''; DROP TABLE t; --'"},
        {sdSQLServer, "x\\'", "'x\\'''"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(SqlStringLiteral(QString::fromUtf8(c.Text), c.Dialect).toStdString(), c.Literal);
    }
    // The body comes without the enclosing quotes, so the caller puts them around it.
    EXPECT_EQ(SqlStringBody(QStringLiteral("it's"), sdMySQL), QStringLiteral("it''s"));
}

// A typed name stays as typed when it reads as a name; anything else becomes one identifier.
TEST(SqlQuote, UserTableNameKeepsWhatReadsAsAName)
{
    struct Case { TSQLDialect Dialect; const char *Typed; const char *Written; };
    // Blanks around the typed text are cut before it is judged. Text that does not read as a name
    // is quoted whole, so the dot of "a." ends up inside one identifier. In a dotted name just the
    // reserved part gets quotes: public.user becomes public."user".
    const Case cases[] = {
        {sdFirebird, "qx_copy", "qx_copy"},
        {sdPostgreSQL, "  public.Target  ", "public.Target"},
        {sdPostgreSQL, "\"Mixed Case\".\"t\"\"q\"", "\"Mixed Case\".\"t\"\"q\""},
        {sdMySQL, "`db`.t$1", "`db`.t$1"},
        {sdSQLServer, "[dbo].[my table]", "[dbo].[my table]"},
        {sdPostgreSQL, "t; DROP TABLE x", "\"t; DROP TABLE x\""},
        {sdPostgreSQL, "a b", "\"a b\""},
        {sdPostgreSQL, "\"open", "\"\"\"open\""},
        {sdPostgreSQL, "a.", "\"a.\""},
        {sdPostgreSQL, "1abc", "\"1abc\""},
        {sdMySQL, "\"t\"", "`\"t\"`"},
        {sdPostgreSQL, "t\n--", "\"t\n--\""},
        // A reserved word is quoted in the case the engine gives an unquoted name, so it
        // names what the plain word would have named.
        {sdPostgreSQL, "Order", "\"order\""},
        {sdPostgreSQL, "public.user", "public.\"user\""},
        {sdFirebird, "order", "\"ORDER\""},
        {sdMySQL, "Group", "`Group`"},
        {sdSQLite, "Select", "\"Select\""},
        {sdFirebird, "\"order\"", "\"order\""},
        {sdPostgreSQL, "users", "users"},
        // Letters the dialect does not take unquoted keep the name as typed.
        {sdFirebird, "IDX_na\u00EFve_\u00FC", "\"IDX_na\u00EFve_\u00FC\""},
        {sdOracle, "gr\u00F6\u00DFe", "\"gr\u00F6\u00DFe\""},
        {sdPostgreSQL, "IDX_na\u00EFve_\u00FC", "IDX_na\u00EFve_\u00FC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(UserTableName(QString::fromUtf8(c.Typed), c.Dialect).toStdString(), c.Written);
    }
    // WHERE is made of plain letters and still refused, since it is a reserved word.
    EXPECT_TRUE(IsPlainSqlName(QStringLiteral("customers"), sdFirebird));
    EXPECT_FALSE(IsPlainSqlName(QStringLiteral("WHERE"), sdSQLite));
}
