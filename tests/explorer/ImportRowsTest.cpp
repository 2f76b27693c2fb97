// CSV splitting, quote stripping and binding import rows on SQLite.
#include "ExplorerFixtures.h"
#include "TestSupport.h"

#include "explorer/localdata/ImportRows.h"

#include <gtest/gtest.h>

using namespace qv;

// Covers the path of an import row: a text line is split into fields, quotes are stripped, and the
// chosen fields are bound to a prepared INSERT. The first two tests are pure text cases; the last
// one writes to a real SQLite table and reads it back.
TEST(ImportRows, SplitQuotedCommaList)
{
    // Commas outside quotes separate, so n of them give n + 1 fields, and an empty line still
    // gives one. Inside quotes a comma is text and a doubled quote means one quote. Blanks are
    // kept, even before an opening quote, and an unclosed quote runs to the end of the line.
    struct Case {
        QString Line;
        QStringList Fields;
    } cases[] = {
        {QString(), {QString()}},
        {QStringLiteral(","), {QString(), QString()}},
        {QStringLiteral("a,b,"), {QStringLiteral("a"), QStringLiteral("b"), QString()}},
        {QStringLiteral("\"a,b\"\"c\""), {QStringLiteral("a,b\"c")}},
        {QStringLiteral(" x , \"y\""), {QStringLiteral(" x "), QStringLiteral(" y")}},
        {QStringLiteral("\"open,rest"), {QStringLiteral("open,rest")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        EXPECT_EQ(SplitQuotedCommaList(c.Line), c.Fields);
    }
}

TEST(ImportRows, StripDoubleQuotes)
{
    EXPECT_EQ(StripDoubleQuotes(QStringLiteral("\"")), QStringLiteral("\""));
    EXPECT_EQ(StripDoubleQuotes(QStringLiteral("\"\"")), QString());
    // Surrounding pairs are removed repeatedly, three here, while a single or unmatched quote
    // stays.
    EXPECT_EQ(StripDoubleQuotes(QStringLiteral("\"\"\"w\"\"\"")), QStringLiteral("w"));
    EXPECT_EQ(StripDoubleQuotes(QStringLiteral("a\"")), QStringLiteral("a\""));
}

TEST(ImportRows, InsertBindsNullsAndRecoversAfterAFailure)
{
    std::unique_ptr<TDBConnection> conn(qvtest::OpenSqlite(qvtest::ScratchDir() + QStringLiteral("/import.db")));
    qvtest::Exec(*conn, {QStringLiteral("DROP TABLE IF EXISTS \"My T\""),
                         QStringLiteral("CREATE TABLE \"My T\" (ID INTEGER NOT NULL, NAME TEXT, NOTE TEXT)")});
    const QString sql = BuildImportInsertSQL(QString(), QStringLiteral("My T"), {QStringLiteral("ID"), QStringLiteral("NOTE")}, sdSQLite);
    EXPECT_EQ(sql, QStringLiteral("INSERT INTO \"My T\" (\"ID\", \"NOTE\") VALUES (:p0, :p1)"));
    QSqlQuery q(conn->Database());
    ASSERT_TRUE(q.prepare(sql));
    // The second list gives source positions: ID takes field 0 and NOTE takes field 3.
    TImportMapping m{{QStringLiteral("ID"), QStringLiteral("NOTE")}, {0, 3}, &q};
    EXPECT_TRUE(InsertImportRow(m, {QStringLiteral("1"), QStringLiteral("n"), QStringLiteral("x"), QStringLiteral("note")}));
    // Field 3 does not exist in a row of two, so NOTE becomes NULL.
    EXPECT_TRUE(InsertImportRow(m, {QStringLiteral("2"), QStringLiteral("n")})) << "a short row gives NULL";
    QString error;
    EXPECT_FALSE(InsertImportRow(m, {QString(), QString(), QString(), QStringLiteral("x")}, &error)) << "NOT NULL refuses an empty value";
    EXPECT_FALSE(error.isEmpty());
    // The same prepared query must work again after the refused row.
    EXPECT_TRUE(InsertImportRow(m, {QStringLiteral("4"), QString(), QString(), QString()}));
    QSqlQuery r(conn->Database());
    ASSERT_TRUE(r.exec(QStringLiteral("SELECT ID, NOTE IS NULL FROM \"My T\" ORDER BY ID")));
    QStringList rows;
    while (r.next())
        rows << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
    // Each entry is the ID and whether NOTE is NULL; the refused row left nothing behind.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1:0"), QStringLiteral("2:1"), QStringLiteral("4:1")}));
}
