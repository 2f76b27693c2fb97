// The performance advisor's rules over a query model, its index fixes per
// dialect and the names it compares, the copied statements and the foreign keys
// of a table.
#include "TestSupport.h"

#include "../querybuilder/QBTestModel.h"

#include "querybuilder/QBModel.h"
#include "querybuilder/explain/PerfAdvisor.h"

#include <QFile>
#include <gtest/gtest.h>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// Puts each finding of the long expected lists below in brackets of its own, so that a missing or
// extra row can be spotted in the failure output.
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral("], [")).toStdString() << ']'; }

using namespace qv;
using namespace qbtest;

namespace {

// Joins the five fields of a finding as severity|table|column|reason|fix, in list order, so one
// comparison covers wording, fix and the order of the rules.
QStringList Rows(const std::vector<TQBPerfFinding> &f)
{
    QStringList out;
    for (const auto &r : f)
        out << QStringList{r.Severity, r.TableName, r.ColumnName, r.Reason, r.SuggestedFix}.join(QLatin1Char('|'));
    return out;
}

TEST(PerfAdvisorRules, FourRulesInTheirOrder)
{
    TQBModel m;
    // Six columns, which the helper leaves selected, enough for the CONSIDER row. The key mark on
    // id keeps the condition on that column, added further down, from being reported.
    TQBTable &orders = AddNode(m, "Orders", "", {"id", "cust", "a", "b", "c", "d"});
    orders.Fields[0].PrimaryKey = true;
    TQBTable &cust = AddNode(m, "Customers", "", {"id", "City"});
    Unselect(cust);
    // Eight selected columns, yet no CONSIDER row is expected, because Kind marks this node as a
    // sub-query and not a table.
    TQBTable &sub = AddNode(m, "s", "", {"a", "b", "c", "d", "e", "f", "g", "h"});
    sub.Kind = 1;
    // Created in reverse rule order: the list still follows the rules.
    AddJoin(m, orders, 1, cust, 1, jtCross);
    // The numbers are field positions in the two nodes. Advice goes to the field of the second
    // table, here Customers.id, while Orders.cust on the first side gets no row although it has no
    // index.
    AddJoin(m, orders, 1, cust, 0, jtInner);
    AddJoin(m, orders, 0, cust, 1, 0, 1);  // a UNION link is no join
    AddJoin(m, orders, 0, cust, 9);        // no such field
    // This group holds the one condition that counts, so the rule has to look inside groups as
    // well. Those after it are dropped for a key column, an unknown node, an empty column name and
    // a condition switched off.
    const int group = AddWhere(m, -1, true).Id;
    AddWhere(m, group, false, cust.Id, "City");
    AddWhere(m, -1, false, orders.Id, "id");
    AddWhere(m, -1, false, 999, "x");      // a deleted node
    AddWhere(m, -1, false, cust.Id, "");
    AddWhere(m, -1, false, cust.Id, "City").Enabled = false;
    const QString dash = QStringLiteral(" \u2014 ");
    // The conditions come first, then joins, selected columns and cross joins. Customers.City
    // appears twice with the same fix, once for its condition and once for the CROSS JOIN, whose
    // fields are checked like those of any other join here.
    EXPECT_EQ(Rows(AnalyzePerformance(m, sdSQLServer, {})),
              (QStringList{
                  "??  MISSING INDEX|Customers|City|Used in WHERE condition without an index|"
                  "CREATE INDEX [idx_Customers_City] ON [Customers] ([City]);",
                  "??  MISSING FK INDEX|Customers|City|Used in JOIN ON without an index on the FK side|"
                  "CREATE INDEX [idx_Customers_City] ON [Customers] ([City]);",
                  "??  MISSING FK INDEX|Customers|id|Used in JOIN ON without an index on the FK side|"
                  "CREATE INDEX [idx_Customers_id] ON [Customers] ([id]);",
                  "??  CONSIDER|Orders|*|All 6 columns selected from Orders" + dash + "SELECT * may fetch unused data|"
                  "Select only the columns you need",
                  "??  DANGER|(JOIN)|CROSS JOIN|CROSS JOIN produces a cartesian product" + dash + "row count = A \u00D7 B rows|"
                  "Add a WHERE condition to filter the result"}));
    // Live data: an index on the column silences both its rows.
    const auto live = AnalyzePerformance(m, sdSQLServer, {{"customers", "city", false, "dbo", true}});
    // Five rows less the two for Customers.City leave three: the join on id, the column advice and
    // the cross join. The entry is in lower case and still matches under this dialect.
    EXPECT_EQ(live.size(), 3u);
    TQBModel empty;
    EXPECT_TRUE(AnalyzePerformance(empty, sdPostgreSQL, {}).empty());
    // Five of five, or six of seven selected: no CONSIDER row.
    TQBModel five;
    AddNode(five, "T", "", {"a", "b", "c", "d", "e"});
    AddNode(five, "U", "", {"a", "b", "c", "d", "e", "f", "g"}).Fields[6].Selected = false;
    EXPECT_TRUE(AnalyzePerformance(five, sdPostgreSQL, {}).empty());
}

TEST(PerfAdvisorRules, NamesCompareAsEachCatalogueFoldsThem)
{
    // The comparison is not symmetric: the catalogue name is taken as stored, and the diagram name
    // is folded as the engine would fold it. On Firebird "Customers" becomes CUSTOMERS and matches
    // that entry, but a stored "Customers" is a different name. PostgreSQL folds to lower case, so
    // there a stored CUSTOMERS is not reached.
    const struct {
        TSQLDialect Dialect;
        const char *Catalogue, *Diagram;
        bool Same;
    } cases[] = {
        {sdFirebird, "CUSTOMERS", "Customers", true}, {sdFirebird, "Customers", "CUSTOMERS", false},
        {sdOracle, "CITY", "city", true},             {sdPostgreSQL, "customers", "Customers", true},
        {sdPostgreSQL, "CUSTOMERS", "customers", false}, {sdMySQL, "Customers", "customers", true},
        {sdSQLite, "T", "t", true},                   {sdFirebird, "T", "U", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Catalogue << " " << c.Diagram << " " << c.Dialect);
        EXPECT_EQ(SameCatalogName(c.Dialect, QString::fromLatin1(c.Catalogue), QString::fromLatin1(c.Diagram)), c.Same);
    }
    // A self-join: a key mark on either node of the name counts for both.
    TQBModel m;
    TQBTable &emp = AddNode(m, "emp", "", {"id", "boss"});
    // The key is marked on the second node alone, and the check below asks about the first. Both
    // stand for the same table, so the mark has to be found through the name.
    AddNode(m, "emp", "e2", {"id", "boss"}).Fields[0].PrimaryKey = true;
    EXPECT_TRUE(IsColumnIndexed(m, sdPostgreSQL, {}, emp, "id"));
    EXPECT_FALSE(IsColumnIndexed(m, sdPostgreSQL, {}, emp, "boss"));
}

TEST(PerfAdvisorRules, AdviceOnlyWhereAnIndexWouldServe)
{
    // The catalogue of a PostgreSQL database: "orders" has a key on id and an index on
    // (x, cust_id); a same-named table elsewhere has one on cust_id; "v_orders" is a view.
    const std::vector<TQBIndexEntry> catalogue = {
        {"orders", "id", true, "public", true},       {"orders", "x", false, "public", true},
        {"orders", "cust_id", false, "other", false}, {"sales", "", false, "other", false},
    };
    // Says where the condition goes: at the top level, in an active group, in a group switched
    // off, or at the top level but switched off itself. Just the first two can lead to advice.
    enum TPlace { Root, InGroup, InOffGroup, Off };
    // Live decides whether the rules see the catalogue above or an empty one; in the second case
    // they fall back on the key marks of the diagram.
    struct Case {
        const char *Name;
        TSQLDialect Dialect;
        bool Live;
        const char *Node;
        const char *Field;
        TPlace Place;
        const char *Fix;  // the one advice, or null for none
    } cases[] = {
        {"unindexed foreign key", sdPostgreSQL, true, "orders", "cust_id", Root,
         "CREATE INDEX \"idx_orders_cust_id\" ON \"orders\" (\"cust_id\");"},
        {"leading column", sdPostgreSQL, true, "orders", "x", Root, nullptr},
        {"key", sdPostgreSQL, true, "orders", "id", Root, nullptr},
        {"view", sdPostgreSQL, true, "v_orders", "cust_id", Root, nullptr},
        {"sub-query", sdPostgreSQL, true, "sub", "cust_id", Root, nullptr},
        {"other schema", sdPostgreSQL, true, "sales", "region", Root,
         "CREATE INDEX \"idx_sales_region\" ON \"other\".\"sales\" (\"region\");"},
        {"condition off", sdPostgreSQL, true, "orders", "cust_id", Off, nullptr},
        {"group off", sdPostgreSQL, true, "orders", "cust_id", InOffGroup, nullptr},
        {"group on", sdPostgreSQL, true, "orders", "cust_id", InGroup,
         "CREATE INDEX \"idx_orders_cust_id\" ON \"orders\" (\"cust_id\");"},
        // Without a catalogue a foreign-key mark counts only where the engine indexes foreign keys.
        {"PostgreSQL mark", sdPostgreSQL, false, "orders", "cust_id", Root,
         "CREATE INDEX \"idx_orders_cust_id\" ON \"orders\" (\"cust_id\");"},
        {"SQLite mark", sdSQLite, false, "orders", "cust_id", Root,
         "CREATE INDEX \"idx_orders_cust_id\" ON \"orders\" (\"cust_id\");"},
        {"SQLite schema", sdSQLite, false, "sales", "region", Root,
         "CREATE INDEX \"other\".\"idx_sales_region\" ON \"sales\" (\"region\");"},
        {"MariaDB mark", sdMySQL, false, "orders", "cust_id", Root, nullptr},
        {"Firebird mark", sdFirebird, false, "orders", "cust_id", Root, nullptr},
        {"key mark", sdPostgreSQL, false, "orders", "id", Root, nullptr},
        {"sub-query mark", sdPostgreSQL, false, "sub", "cust_id", Root, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TQBModel m;
        TQBTable &orders = AddNode(m, "orders", "", {"id", "x", "cust_id"});
        // Each case builds the same four nodes anew. These two marks are what the cases without a
        // catalogue rest on: a key mark silences the advice, and a foreign-key mark does so on
        // MySQL and Firebird but not on PostgreSQL or SQLite.
        orders.Fields[0].PrimaryKey = true;
        orders.Fields[2].ForeignKey = true;
        AddNode(m, "v_orders", "", {"cust_id"});
        AddNode(m, "sub", "", {"cust_id"}).Kind = nkSubquery;
        // A schema of its own, so the fix has to name it: before the table on PostgreSQL, before
        // the index on SQLite.
        AddNode(m, "sales", "", {"region"}).Schema = "other";
        int node = -1;
        for (const auto &n : m.Nodes)
            if (n->Name == QLatin1String(c.Node))
                node = n->Id;
        // A parent of -1 puts the condition at the top level; for the two group places it is
        // replaced by the id of the new group.
        int parent = -1;
        if (c.Place == InGroup || c.Place == InOffGroup) {
            TWhereNode &g = AddWhere(m, -1, true);
            g.Enabled = c.Place == InGroup;
            parent = g.Id;
        }
        AddWhere(m, parent, false, node, c.Field).Enabled = c.Place != Off;
        const auto found = AnalyzePerformance(m, c.Dialect, c.Live ? catalogue : std::vector<TQBIndexEntry>{});
        QStringList fixes;
        for (const TQBPerfFinding &f : found)
            fixes << f.SuggestedFix;
        // Compares the whole list, so a second, unwanted finding fails too. The nodes have three
        // columns at most, which keeps the CONSIDER rule out of the result.
        EXPECT_EQ(fixes, c.Fix ? QStringList{c.Fix} : QStringList{});
    }
}

TEST(PerfAdvisorRules, FixIsQuotedAndItsNameFitsTheDialect)
{
    // The index name is quoted as a whole, so a blank in the table name may stay in it. A double
    // quote inside a name is doubled both in the index name and in the table name; left single, it
    // would end the identifier early.
    struct Case { TSQLDialect D; const char *Schema, *Table, *Column, *Fix; } cases[] = {
        {sdMySQL, "", "Order Lines", "Qty", "CREATE INDEX `idx_Order Lines_Qty` ON `Order Lines` (`Qty`);"},
        {sdPostgreSQL, "", "a\"b", "c", "CREATE INDEX \"idx_a\"\"b_c\" ON \"a\"\"b\" (\"c\");"},
        // Another schema qualifies the table; SQLite names it on the index instead.
        {sdPostgreSQL, "sales", "t", "c", "CREATE INDEX \"idx_t_c\" ON \"sales\".\"t\" (\"c\");"},
        {sdSQLite, "aux", "t", "c", "CREATE INDEX \"aux\".\"idx_t_c\" ON \"t\" (\"c\");"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Fix);
        EXPECT_EQ(SuggestedIndexFix(c.D, c.Schema, c.Table, c.Column), c.Fix);
    }
    // Together they make 4 + 18 + 1 + 18 = 41 characters with the prefix and the separator: too
    // long for the limits of 31 and 30 expected for Firebird and Oracle, but within the 63 of
    // PostgreSQL, where the name stays whole.
    const QString table = QStringLiteral("CUSTOMER_ADDRESSES"), column = QStringLiteral("POSTAL_CODE_NUMBER");
    const QString fb = SuggestedIndexName(sdFirebird, table, column);
    EXPECT_EQ(fb.size(), 31);
    EXPECT_TRUE(fb.startsWith(QLatin1String("idx_CUSTOMER_ADDRES")));
    // Two columns that differ only in their last character must not end up with the same shortened
    // name, or the second CREATE INDEX would fail. Plain cutting would lose exactly that
    // character.
    EXPECT_NE(fb, SuggestedIndexName(sdFirebird, table, column + "2"));
    EXPECT_EQ(SuggestedIndexName(sdOracle, table, column).size(), 30);
    EXPECT_EQ(SuggestedIndexName(sdPostgreSQL, table, column), "idx_CUSTOMER_ADDRESSES_POSTAL_CODE_NUMBER");
    // The limit counts bytes, not characters. The name would have 46 characters, but each of the
    // 40 accented letters takes two bytes in UTF-8, which makes 86.
    EXPECT_LE(SuggestedIndexName(sdPostgreSQL, QString(40, QChar(0x00E9)), "x").toUtf8().size(), 63);
}

TEST(PerfAdvisorRules, CopiedTextAndModeLabels)
{
    const std::vector<TQBPerfFinding> f = {{"", "", "", "", "CREATE INDEX a ON t (x);"}, {"", "", "", "", "Select only"},
                                           {"", "", "", "", " CREATE INDEX b"},           {"", "", "", "", "create index c"},
                                           {"", "", "", "", "CREATE UNIQUE INDEX d ON t (y);"}};
    // Copies the fixes that begin exactly with CREATE INDEX or CREATE UNIQUE INDEX, each followed
    // by a newline. Advice in words is left out, and so are the entries with a leading blank or in
    // lower case, since the test is strict about both.
    EXPECT_EQ(IndexFixesText(f), QStringLiteral("CREATE INDEX a ON t (x);\nCREATE UNIQUE INDEX d ON t (y);\n"));
    EXPECT_EQ(AdvisorModeLabel(TIndexCatalog::Live), QStringLiteral(" (live index data from DB)"));
    EXPECT_EQ(AdvisorModeLabel(TIndexCatalog::Heuristic), QStringLiteral(" (heuristic mode \u2014 no live connection)"));
    EXPECT_TRUE(AdvisorModeLabel(TIndexCatalog::ReadFailed).contains(QLatin1String("catalogue read failed")));
}

TEST(PerfAdvisorRules, CatalogueStatementPerDialect)
{
    QString all;
    // Walks the dialects by number, so a new one joins the golden text by itself. The headings are
    // these numbers, and reordering the enumeration therefore changes the file even if no
    // statement does.
    for (int d = 0; d < SQLDialectCount; ++d)
        all += QStringLiteral("-- %1\n").arg(d) + IndexCatalogSQL(TSQLDialect(d)) + QLatin1Char('\n');
    qvtest::ExpectGolden(QStringLiteral("explain"), QStringLiteral("index_catalogue.sql"), all);
}

TEST(PerfAdvisorRules, ForeignKeysOfOneTableInTheirOrder)
{
    // The table name has to match exactly: ORDERS in capitals and "Orders " with a trailing blank
    // count as other tables. The two keys that remain, cust and item, keep their order from the
    // list.
    const std::vector<TQBDDLForeignKey> keys = {
        {"Orders", "cust", "Customers", "id"}, {"ORDERS", "x", "X", "id"}, {"Orders ", "y", "Y", "id"},
        {"Orders", "item", "Items", "id"},     {"", "z", "Z", "id"}};
    const auto orders = ForeignKeysOfTable(keys, "Orders");
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].Column, QStringLiteral("cust"));
    EXPECT_EQ(orders[1].Column, QStringLiteral("item"));
    EXPECT_TRUE(ForeignKeysOfTable(keys, "None").empty());
    // An empty name is no wildcard; it finds just the one key whose own table name is empty.
    EXPECT_EQ(ForeignKeysOfTable(keys, "").size(), 1u);
}

} // namespace
