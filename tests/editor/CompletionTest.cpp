// Completion: contexts, alias scanning, ranking, the row cap and matching.
#include "editor/sql/SQLCompletion.h"
#include "editor/sql/SQLWords.h"

#include "EditorTestPrint.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Keeps the engine's row order, so comparing the result with a list checks the ranking as well as
// the contents.
QStringList Texts(const TSQLCompletionEngine &e)
{
    QStringList out;
    for (const TCompletionItem &i : e.Items)
        out << i.Text;
    return out;
}

// Completes at the end of the text, or at the "|" when it holds one.
void CompleteAt(TSQLCompletionEngine &e, QString text, bool force = true)
{
    int caret = text.indexOf(QLatin1Char('|'));
    if (caret < 0)
        caret = text.size();
    else
        text.remove(caret, 1);
    // Walks back over letters, digits, dots and underscores, so a qualifier stays part of the
    // word. With the caret at 9 in "SELECT c. FROM customers c", k stops at 7 and the word is
    // "c.".
    int k = caret;
    while (k > 0 && (text[k - 1].isLetterOrNumber() || text[k - 1] == QLatin1Char('.') || text[k - 1] == QLatin1Char('_')))
        --k;
    // The text goes in whole, mark removed, so what follows the caret can still supply aliases.
    e.Update(text.mid(k, caret - k), text, caret, force);
}

// Two blanks part a column's name from its type; customer_name has no type and items has no
// columns. The id in both tables is what the duplicate check in RowsPerContext relies on.
void Schema(TSQLCompletionEngine &e)
{
    e.SetSchema({QStringLiteral("customers"), QStringLiteral("orders"), QStringLiteral("items")},
                {{QStringLiteral("customers"), {QStringLiteral("id  INTEGER"), QStringLiteral("name  VARCHAR"), QStringLiteral("customer_name")}},
                 {QStringLiteral("orders"), {QStringLiteral("id  INTEGER"), QStringLiteral("total")}}});
}

} // namespace

TEST(CompletionTest, DetectsTheContextAtTheCaret)
{
    // Near pairs mark the borders: an open bracket after INSERT INTO t differs from one with a
    // name already in it, and WHERE alone differs from WHERE x = with a value due.
    struct {
        const char *Text;
        TCompletionContext Expected;
    } cases[] = {
        {"SELECT * FROM cu", ccTable},
        {"SELECT c.", ccColumn},
        {"SELECT id, na", ccColumn},
        {"SELECT na", ccColumn},
        {"select x from t join ", ccTable},
        {"UPDATE ", ccTable},
        {"SELECT *FROM", ccTable},
        {"SELECT * FROM t WHERE ", ccCondition},
        {"SELECT * FROM t WHERE a = 1 AND b", ccCondition},
        {"SELECT * FROM t ORDER ", ccOrderGroup},
        {"SELECT a AS ", ccAlias},
        {"INSERT INTO t (", ccInsertColumns},
        {"INSERT INTO t (a, b", ccColumn},
        {"SELECT * FROM t WHERE x = ", ccGeneral},
        {"", ccGeneral},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        const QString t = QString::fromUtf8(c.Text);
        EXPECT_EQ(TSQLCompletionEngine::DetectContext(t, int(t.size())), c.Expected);
    }
}

TEST(CompletionTest, ScansAliasesAndWithNames)
{
    // A table without an alias maps to itself. WHERE must not be taken for an alias, nor the o
    // after the comma and line break for an alias of orders.
    struct {
        const char *Text;
        std::map<QString, QString> Expected;
    } cases[] = {
        {"SELECT * FROM orders o JOIN items i ON o.id = i.oid", {{"o", "orders"}, {"i", "items"}}},
        {"SELECT * FROM orders AS o", {{"o", "orders"}}},
        {"SELECT * FROM orders WHERE x = 1", {{"orders", "orders"}}},
        {"SELECT * FROM orders,\r\no", {{"orders", "orders"}}},
        {"SELECT * FROM \"my table\" m", {{"m", "my table"}}},
        {"WITH totals AS (SELECT 1) SELECT * FROM totals t", {{"totals", "totals"}, {"t", "totals"}}},
    };
    // One engine serves all the cases, so each scan has to drop the aliases of the one before, or
    // the whole-map comparison fails.
    TSQLCompletionEngine e(nullptr, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        e.ScanAliases(QString::fromUtf8(c.Text));
        EXPECT_EQ(e.Aliases, c.Expected);
    }
    // A WITH name joins the table names once, however often the list is rebuilt.
    e.Tables.clear();
    e.ScanAliases(QStringLiteral("WITH totals AS (SELECT 1) SELECT"));
    e.ScanAliases(QStringLiteral("WITH totals AS (SELECT 1) SELECT"));
    EXPECT_EQ(e.Tables, QStringList{QStringLiteral("totals")});
}

TEST(CompletionTest, RowsPerContext)
{
    TSQLCompletionEngine e(nullptr, nullptr);
    Schema(e);
    CompleteAt(e, QStringLiteral("SELECT * FROM cu"));
    EXPECT_EQ(Texts(e), (QStringList{QStringLiteral("customers")}));

    // The alias after the caret resolves the qualifier.
    CompleteAt(e, QStringLiteral("SELECT c.| FROM customers c"));
    QStringList cols;
    QString idDetail;
    for (const TCompletionItem &i : e.Items)
        if (i.Kind == ckColumn) {
            cols << i.Text;
            if (i.Text == QLatin1String("id"))
                idDetail = i.Detail;
        }
    // Sorted by name, not in the schema's order of id, name, customer_name.
    EXPECT_EQ(cols, (QStringList{QStringLiteral("customer_name"), QStringLiteral("id"), QStringLiteral("name")}));
    EXPECT_EQ(idDetail, QStringLiteral("INTEGER"));
    EXPECT_EQ(e.Items.size(), 3u); // after a qualifier only columns

    // No FROM: functions first, then dotted table names, then columns of all tables.
    CompleteAt(e, QStringLiteral("SELECT na"));
    const QStringList rows = Texts(e);
    EXPECT_TRUE(rows.contains(QStringLiteral("name")));
    EXPECT_TRUE(rows.contains(QStringLiteral("customer_name")));
    // indexOf gives -1 for a missing row, which would pass the order check below, so presence is
    // checked first.
    EXPECT_GE(rows.indexOf(QStringLiteral("CONCAT")), 0);
    EXPECT_LT(rows.indexOf(QStringLiteral("CONCAT")), rows.indexOf(QStringLiteral("name")));

    // Two tables with a column id give one id row; all columns after INSERT INTO t (.
    CompleteAt(e, QStringLiteral("INSERT INTO t ("));
    EXPECT_EQ(Texts(e).count(QStringLiteral("id")), 1);
    // The schema lists five columns, three of customers and two of orders; with id merged, four
    // rows remain.
    EXPECT_EQ(Texts(e).size(), 4);

    CompleteAt(e, QStringLiteral("SELECT * WHERE "));
    EXPECT_TRUE(Texts(e).contains(QStringLiteral("customers.")));

    // The name after AS is the user's to invent, so the list stays closed even when forced.
    CompleteAt(e, QStringLiteral("SELECT a AS "));
    EXPECT_FALSE(e.Active);
    // Unforced, a word under the caret opens the list and a blank after it closes it.
    CompleteAt(e, QStringLiteral("SELECT a"), false);
    EXPECT_TRUE(e.Active);
    CompleteAt(e, QStringLiteral("SELECT a "), false);
    EXPECT_FALSE(e.Active);
}

TEST(CompletionTest, RanksByKindThenCodeUnitsAndCapsAtSixty)
{
    TSQLCompletionEngine e(nullptr, nullptr);
    Schema(e);
    e.Snippets = {{QStringLiteral("snip"), QStringLiteral("SELECT 1")}};
    CompleteAt(e, QStringLiteral("SELECT 1; "));
    // The expected rows come from the keyword list itself, made unique and sorted by code unit as
    // the engine's rows are. The snippet and tables set above must not push in ahead of them.
    QStringList keywords = SqlKeywordList();
    keywords.removeDuplicates();
    std::sort(keywords.begin(), keywords.end());
    EXPECT_EQ(Texts(e), keywords.mid(0, 60));
    // The two ends are fixed words: a keyword added or removed that sorts before NOT changes the
    // sixtieth row, and the last check with it.
    EXPECT_EQ(e.Items.front().Text, QStringLiteral("ADD"));
    EXPECT_EQ(e.Items.back().Text, QStringLiteral("NOT"));

    // Upper-case letters sort before lower-case ones; kinds keep their order.
    e.SetSchema({QStringLiteral("b_tab"), QStringLiteral("B_TAB"), QStringLiteral("a")}, {});
    CompleteAt(e, QStringLiteral("SELECT * FROM "));
    // B is 0x42, a 0x61 and b 0x62. The bracket of "(SELECT" is 0x28 and would come first by code
    // unit; it is last because kind counts before text.
    EXPECT_EQ(Texts(e), (QStringList{QStringLiteral("B_TAB"), QStringLiteral("a"), QStringLiteral("b_tab"), QStringLiteral("(SELECT")}));
}

TEST(CompletionTest, TheTypedWordRanksFirst)
{
    TSQLCompletionEngine e(nullptr, nullptr);
    // All 71 names match the filter zz. An underscore sorts before z, so by code unit alone zz
    // would come 71st and fall to the row cap.
    QStringList many{QStringLiteral("zz")};
    for (int i = 0; i < 70; ++i)
        many << QStringLiteral("z_z_%1").arg(i);
    e.SetSchema(many, {{QStringLiteral("orders"), {QStringLiteral("id  INTEGER"), QStringLiteral("total")}}});
    struct {
        const char *Text, *First;
    } cases[] = {
        {"SELECT * FROM orders ORDER BY id", "id"},          // before functions holding I and D
        {"SELECT count", "COUNT"},                           // letter case aside
        {"SELECT * FROM zz", "zz"},                          // kept past the row cap
        {"SELECT * FROM orders o WHERE o.total", "total"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        CompleteAt(e, QString::fromUtf8(c.Text));
        // Stops the test here on an empty list, since front() needs a row.
        ASSERT_FALSE(e.Items.empty());
        EXPECT_EQ(e.Items.front().Text, QString::fromUtf8(c.First));
        // For o.total only the part after the dot is compared with the row.
        EXPECT_TRUE(e.SelectedIsTypedWord());
        EXPECT_LE(e.Items.size(), size_t(TSQLCompletionEngine::MaxRows));
    }
    // The row id matches i as a prefix but is not equal to it, so the word does not count as typed
    // in full.
    CompleteAt(e, QStringLiteral("SELECT * FROM orders ORDER BY i"));
    EXPECT_FALSE(e.SelectedIsTypedWord());
}

TEST(CompletionTest, MatchesPrefixOrLettersInOrder)
{
    // Letters may be skipped but not reordered: custname passes over OMER_ in CUSTOMER_NAME, while
    // na fails on an, which has no a after its n. An empty filter matches.
    struct {
        const char *Candidate, *Filter;
        bool Expected;
    } cases[] = {
        {"COUNT", "cnt", true},        {"TO_CHAR", "tc", true},   {"TRUNC", "tc", true},
        {"CUSTOMER_NAME", "custname", true}, {"COUNT", "xyz", false}, {"COUNT", "", true},
        {"name", "NA", true},          {"an", "na", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Candidate << " / " << c.Filter);
        EXPECT_EQ(TSQLCompletionEngine::Matches(QString::fromUtf8(c.Candidate), QString::fromUtf8(c.Filter)), c.Expected);
    }
}

TEST(CompletionTest, FromTableLookup)
{
    TSQLCompletionEngine e(nullptr, nullptr);
    Schema(e);
    const QString t = QStringLiteral("SELECT * FROM Customers WHERE ");
    // A known table comes back in the schema's spelling, whatever case the query uses; an unknown
    // one comes back in upper case.
    EXPECT_EQ(e.FindFromTable(t, int(t.size())), QStringLiteral("customers"));
    const QString u = QStringLiteral("SELECT * FROM unknown WHERE ");
    EXPECT_EQ(e.FindFromTable(u, int(u.size())), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(e.FindFromTable(QStringLiteral("SEL"), 3), QString());
}
