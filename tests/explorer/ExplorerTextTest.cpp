// Text helpers, catalogue statement tables and the fixed catalogue texts.
#include "platform/JsonEscape.h"
#include "platform/SqlQuote.h"
#include "platform/SQLDialectInfo.h"
#include "explorer/ExplorerTree.h"
#include "platform/Catalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace qv;

// Compares text functions with fixed results: dialect names, quoted identifiers, JSON escapes,
// catalogue statements and Firebird trigger types. No database is opened. Most tests are plain
// pairs of input and output, while the catalogue test walks all dialects to keep MetaSQL and
// MetaParamOrder in step.
TEST(ExplorerText, DialectNames)
{
    EXPECT_EQ(SQLDialectName(sdSQLServer), QStringLiteral("SQLServer"));
    EXPECT_EQ(SQLDialectName(sdStandard), QStringLiteral("Standard"));
    EXPECT_EQ(SQLDialectName(42), QStringLiteral("Standard"));
    EXPECT_EQ(DialectDisplayName(sdSQLServer), QStringLiteral("SQL Server"));
    EXPECT_EQ(DialectDisplayNames.size(), 8);
}

TEST(ExplorerText, Quoting)
{
    // Only the character that closes the quotes is doubled. In SQL Server "a]b" becomes "[a]]b]",
    // while the opening bracket in "a[b" stays single.
    struct Case {
        QString Ident;
        TSQLDialect Dialect;
        QString Expected;
    } cases[] = {
        {QStringLiteral("Order Details"), sdSQLServer, QStringLiteral("[Order Details]")},
        {QStringLiteral("Order Details"), sdMySQL, QStringLiteral("`Order Details`")},
        {QStringLiteral("Order Details"), sdPostgreSQL, QStringLiteral("\"Order Details\"")},
        {QStringLiteral("a]b"), sdSQLServer, QStringLiteral("[a]]b]")},
        {QStringLiteral("a[b"), sdSQLServer, QStringLiteral("[a[b]")},
        {QStringLiteral("a`b"), sdMySQL, QStringLiteral("`a``b`")},
        {QStringLiteral("a\"b"), sdFirebird, QStringLiteral("\"a\"\"b\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Ident.toStdString());
        EXPECT_EQ(QuoteSqlIdent(c.Ident, c.Dialect), c.Expected);
    }
    EXPECT_EQ(QuoteSqlName({QStringLiteral("s"), QStringLiteral("t")}, sdPostgreSQL), QStringLiteral("\"s\".\"t\""));
    // The dot inside the second part stays within its brackets, so the name still has two parts
    // and not three.
    EXPECT_EQ(QuoteSqlName({QStringLiteral("dbo"), QStringLiteral("a.b")}, sdSQLServer), QStringLiteral("[dbo].[a.b]"));
    // An empty part is left out together with its dot.
    EXPECT_EQ(QuoteSqlName({QString(), QStringLiteral("t")}, sdMySQL), QStringLiteral("`t`"));
}

TEST(ExplorerText, JsonEscapeWritesEveryControlCharacter)
{
    EXPECT_EQ(JsonEscape(QString()), QString());
    EXPECT_EQ(JsonEscape(QStringLiteral("a\tb\nc\rd\"e\\f")), QStringLiteral("a\\tb\\nc\\rd\\\"e\\\\f"));
    // The slash and characters beyond ASCII pass through unchanged.
    EXPECT_EQ(JsonEscape(QStringLiteral("/\u00e8\u4e2d")), QStringLiteral("/\u00e8\u4e2d"));
    EXPECT_EQ(JsonEscape(QString(QChar(1)) + QChar(0x1F) + QChar(8)), QStringLiteral("\\u0001\\u001f\\u0008"));
    // Qt's own parser reads the escaped text back, so the escapes are checked by something other
    // than a second fixed string.
    const QString parsed = QJsonDocument::fromJson(("[\"" + JsonEscape(QString(QChar(2)) + QStringLiteral("x\n")) + "\"]").toUtf8())
                               .array().at(0).toString();
    EXPECT_EQ(parsed, QString(QChar(2)) + QStringLiteral("x\n"));
}

TEST(Catalog, EveryStatementBindsWhatItNames)
{
    const TMetaKind kinds[] = {TMetaKind::Tables, TMetaKind::Views, TMetaKind::TableFields, TMetaKind::Indexes,
                               TMetaKind::IndexFields, TMetaKind::PrimaryKey, TMetaKind::ForeignKeys,
                               TMetaKind::Procedures, TMetaKind::DefaultSchema};
    for (int d = 0; d < SQLDialectCount; ++d)
        for (TMetaKind k : kinds) {
            const QString sql = MetaSQL(TSQLDialect(d), k);
            // The standard dialect has no catalogue to ask, so an empty statement is the right
            // answer and there are no parameters to count.
            if (d == sdStandard) {
                EXPECT_TRUE(sql.isEmpty());
                continue;
            }
            ASSERT_FALSE(sql.isEmpty()) << d << " " << int(k);
            // The order text has one letter for each "?" in the statement. A placeholder added on
            // one side alone would leave the bound values out of step, and this count catches it.
            EXPECT_EQ(sql.count(QLatin1Char('?')), MetaParamOrder(TSQLDialect(d), k).size()) << sql.toStdString();
        }
    // Oracle has no driver here; its statements are still there, schema-filtered.
    EXPECT_TRUE(MetaSQL(sdOracle, TMetaKind::TableFields).contains(QStringLiteral("OWNER=? AND TABLE_NAME=?")));
    EXPECT_EQ(MetaParamOrder(sdPostgreSQL, TMetaKind::IndexFields), QStringLiteral("STI"));
}

TEST(Catalog, FirebirdTriggerTypes)
{
    // The expected texts fit reading the type plus one as bits: the lowest is 0 for BEFORE and 1
    // for AFTER, and each pair above it names an event, 1 insert, 2 update, 3 delete. So 17 gives
    // 18, binary 10010: BEFORE, insert, update. And 114 gives 115, binary 1110011: AFTER, insert,
    // update, delete.
    EXPECT_EQ(FirebirdTriggerTiming(1), QStringLiteral("BEFORE INSERT"));
    EXPECT_EQ(FirebirdTriggerTiming(6), QStringLiteral("AFTER DELETE"));
    EXPECT_EQ(FirebirdTriggerTiming(17), QStringLiteral("BEFORE INSERT OR UPDATE"));
    EXPECT_EQ(FirebirdTriggerTiming(114), QStringLiteral("AFTER INSERT OR UPDATE OR DELETE"));
    // The sum is taken before the mask, which then clears the high bit, so the function receives
    // 1.
    EXPECT_EQ(FirebirdTriggerTiming(0x8000 + 1 & 0x7FFF), QStringLiteral("BEFORE INSERT"));
    EXPECT_EQ(FirebirdTriggerTiming(0), QString());
    EXPECT_EQ(FirebirdTriggerTiming(8192), QString()); // database-level trigger
}
