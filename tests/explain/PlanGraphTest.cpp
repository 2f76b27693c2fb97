// The plan graph: links and layout by level, summary figures, box colours by
// operation and cost, text cutting, node detail and hints, and the image the
// painter draws.
#include "querybuilder/explain/PlanGraph.h"

#include <gtest/gtest.h>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// Has to sit in the global namespace beside QString, where GoogleTest finds it by
// argument-dependent lookup. Each item gets its own brackets, so a list of "a" and an empty string
// prints as [a], [].
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral("], [")).toStdString() << ']'; }

using namespace qv;

namespace {

// Every row has the same neutral text and a cost of -1, which stands for "no cost", so links and
// layout depend on the levels alone.
std::vector<TQBPlanRow> Rows(std::initializer_list<int> levels)
{
    std::vector<TQBPlanRow> rows;
    for (int l : levels)
        rows.push_back({l, QStringLiteral("step"), -1.0});
    return rows;
}

TEST(PlanGraphModel, NodesLinkToTheNearestEarlierRowOneLevelUp)
{
    // Row 3 has level 2 and two candidates at level 1; it goes under row 2, the later one, so row
    // 1 stays without children.
    TPlanGraphModel m = BuildPlanGraph(Rows({0, 1, 1, 2}));
    ASSERT_EQ(m.Nodes.size(), 4u);
    EXPECT_EQ(m.Nodes[0].ParentId, -1);
    EXPECT_EQ(m.Nodes[0].Children, (std::vector<int>{1, 2}));
    EXPECT_EQ(m.Nodes[3].ParentId, 2);
    // Boxes step by 248 pixels across (224 wide plus a 24 gap) and by 128 down for each level (68
    // high plus a 60 gap): 20 + 248 = 268, 20 + 2 * 128 = 276.
    const QPoint at[] = {{20, 20}, {20, 148}, {268, 148}, {20, 276}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QPoint(m.Nodes[size_t(i)].X, m.Nodes[size_t(i)].Y), at[i]) << i;
        EXPECT_EQ(m.Nodes[size_t(i)].Width, 224);
        EXPECT_EQ(m.Nodes[size_t(i)].Height, 68);
    }
    EXPECT_EQ(BuildPlanGraph(Rows({0, 1, 0, 1})).Nodes[3].ParentId, 2);
    // A level that follows no row one above stays a root, in its own row of boxes.
    m = BuildPlanGraph(Rows({0, 2}));
    EXPECT_EQ(m.Nodes[1].ParentId, -1);
    // Y follows the level and not the parent: 20 + 2 * 128, with the place of level 1 left empty.
    EXPECT_EQ(m.Nodes[1].Y, 276);
    // 640 x 380 is the smallest canvas; the lowest box ends at 276 + 68 = 344, which still fits
    // with the margin of 20.
    EXPECT_EQ(QSize(m.CanvasWidth, m.CanvasHeight), QSize(640, 380));
    // Past the minimum the canvas grows with the boxes: 20 + 4 * 248 + 224 + 20 = 1256. The height
    // below works alike: 20 + 3 * 128 + 68 + 20 = 492.
    EXPECT_EQ(BuildPlanGraph(Rows({0, 0, 0, 0, 0})).CanvasWidth, 1256);
    EXPECT_EQ(BuildPlanGraph(Rows({0, 1, 2, 3})).CanvasHeight, 492);
    EXPECT_EQ(QSize(BuildPlanGraph({}).CanvasWidth, BuildPlanGraph({}).CanvasHeight), QSize(640, 380));
}

TEST(PlanGraphModel, CostsCountsAndExcerpts)
{
    // Negative costs count as unknown. The top step has none, so the total is made up from the
    // steps under it: 10 + 0 + 3 = 13.
    TPlanGraphModel m = BuildPlanGraph({{0, "FULL TABLE SCAN", -5}, {1, "HASH GROUP BY", 10}, {1, "FULL OUTER JOIN", 0},
                                        {1, "Sort Key: amount", -1}, {1, "abc", 3}});
    EXPECT_EQ(m.MaxCost, 10.0);
    EXPECT_EQ(m.TotalCost, 13.0);
    // FULL OUTER JOIN counts twice, as a scan for its FULL and as the one join.
    EXPECT_EQ(m.Scans, 2);
    EXPECT_EQ(m.Joins, 1); // a hash is no join of its own
    EXPECT_EQ(m.Sorts, 1);
    EXPECT_EQ(m.Aggregations, 1);
    m = BuildPlanGraph({{0, "Seq Scan on orders (cost=0.00..35.50 rows=2550 width=4)", -1}, {0, "x ROWS=5", -1},
                        {0, "a rows=5", -1}, {0, "Filter: (amount > 100)", -1}});
    // The row estimate is a plain cut of 12 characters from "rows=" on, so it can end inside the
    // next word. The search is case-sensitive: "ROWS=5" yields nothing.
    EXPECT_EQ(m.Nodes[0].RowsInfo, QStringLiteral("rows=2550 wi"));
    EXPECT_EQ(m.Nodes[1].RowsInfo, QString());
    EXPECT_EQ(m.Nodes[2].RowsInfo, QStringLiteral("rows=5"));
    EXPECT_EQ(m.Nodes[3].FilterInfo, QStringLiteral("Filter: (amount > 100)"));
    // A step's cost holds the costs below it: the total is the top step's; two hash joins
    // and their hashes are two joins; a filter among the details is the node's filter.
    m = BuildPlanGraph({{0, "Sort", 100, {}}, {1, "Hash Join", 80, {}}, {2, "Seq Scan on a", 30, {QStringLiteral("Filter: (x > 1)")}},
                        {2, "Hash", 40, {}}, {3, "Hash Join", 40, {}}, {4, "Seq Scan on b", 10, {}}, {4, "Hash", 5, {}},
                        {0, "Result", 2, {}}});
    // Only the two steps at level 0 are added, 100 + 2; adding up all rows would count the nested
    // costs again and give 307.
    EXPECT_EQ(m.TotalCost, 102.0);
    EXPECT_EQ(m.MaxCost, 100.0);
    EXPECT_EQ(m.Joins, 2);
    EXPECT_EQ(m.Nodes[2].FilterInfo, QStringLiteral("Filter: (x > 1)"));
}

TEST(PlanGraphPaint, BoxColoursFollowTheFirstKeywordThenTheCost)
{
    // The order of the keyword checks matters: "INDEX FULL SCAN" is coloured as an index read, and
    // "HashAggregate" gets other colours than "GroupAggregate". An index keeps its border even at
    // ratio 1.0, while the borders of sort, group and plain steps change with the cost.
    const struct {
        const char *Text;
        double Ratio;
        TColor Fill, Border;
    } cases[] = {
        {"Index Scan using pk", 1.0, 0x184050, 0xA0D0F0},
        {"INDEX FULL SCAN", 0.0, 0x184050, 0xA0D0F0},
        {"Hash Full Join", 0.5, 0x201000, 0x0050FF},
        {"Seq Scan on t", 0.3, 0x141008, 0x30B0FF},
        {"HashAggregate", 0.0, 0x180A30, 0xC060FF},
        {"GroupAggregate", 0.0, 0x081410, 0x40C080},
        {"Sort", 0.0, 0x101820, 0x4080C0},
        {"ORDER BY x", 0.8, 0x101820, 0x0000FF},
        {"GROUP x", 0.5, 0x081410, 0x0088FF},
        {"Result", 1.0, 0x180010, 0x0000FF},
        {"Result", 0.7, 0x141200, 0x0088FF},
        {"Result", 0.35, 0x101810, 0x40A060},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Text << " " << c.Ratio);
        EXPECT_EQ(NodeFillColor(QString::fromLatin1(c.Text), c.Ratio), c.Fill);
        EXPECT_EQ(NodeBorderColor(QString::fromLatin1(c.Text), c.Ratio), c.Border);
    }
    EXPECT_EQ(CostTextColor(1.0), 0x4060FFu);
    EXPECT_EQ(CostTextColor(0.7), 0x40C0FFu);
    EXPECT_EQ(CostTextColor(0.0), 0x40E090u);
    // An unknown cost or a maximum of zero gives ratio 0, so no negative share and no division by
    // zero reaches the colours.
    EXPECT_EQ(ImpactRatio(-1, 100), 0.0);
    EXPECT_EQ(ImpactRatio(5, 0), 0.0);
    // Hovering adds 0x3C to each colour channel and stops at 0xFF: C0 becomes FC, 60 becomes 9C,
    // FF stays.
    EXPECT_EQ(HoverColor(0xC060FF), 0xFC9CFFu);
    EXPECT_EQ(HoverColor(0x0000FF), 0x3C3CFFu);
}

TEST(PlanGraphPaint, TextIsCutIntoTwoLinesAndHitTestIncludesEdges)
{
    // A made-up measure of 10 pixels a character keeps the cuts independent of the installed
    // fonts; 100 pixels then hold ten characters, and what is left after the second line is
    // dropped.
    auto width = [](const QString &s) { return int(s.size()) * 10; };
    QString a, b;
    SplitNodeText(QStringLiteral("abcdefghijKLMNOPQRSTuvwxyz"), 100, width, &a, &b);
    EXPECT_EQ(a, QStringLiteral("abcdefghij"));
    EXPECT_EQ(b, QStringLiteral("KLMNOPQRST"));
    // Only one character fits in 10 pixels, yet this short text stays whole on the first line.
    SplitNodeText(QStringLiteral("abcd"), 10, width, &a, &b);
    EXPECT_EQ(a, QStringLiteral("abcd"));
    EXPECT_EQ(b, QString());
    const TPlanGraphModel m = BuildPlanGraph(Rows({0, 1, 1}));
    // Node 1 covers x 20 to 244 and y 148 to 216, its last edge included; x 250 falls in the gap
    // before node 2 at 268.
    EXPECT_EQ(PlanNodeAt(m.Nodes, 20 + 224, 148 + 68), 1);
    EXPECT_EQ(PlanNodeAt(m.Nodes, 268, 148), 2);
    EXPECT_EQ(PlanNodeAt(m.Nodes, 250, 150), -1);
}

TEST(PlanGraphDetail, DetailLinesShareBandAndHint)
{
    TPlanGraphModel m = BuildPlanGraph({{0, "Nested Loop", 100}, {1, "Seq Scan on t (rows=25 width=4) Filter: (a > 1)", 25},
                                        {1, QString(80, QLatin1Char('x')), -1}});
    // Maximum and total are set by hand to differ, so the two uses of the cost can be told apart:
    // 25 of the total 200 is 12.5%, while the impact is judged by 25 of the maximum 100. The state
    // points at m.Nodes and does not copy it.
    TGraphState s{&m.Nodes, 100, 200, -1, -1};
    EXPECT_EQ(NodeDetailTitle(s, 1), QStringLiteral("Nodo #1  (livello 1)"));
    EXPECT_EQ(NodeDetailTitle(s, -1), QStringLiteral("Clicca un nodo per i dettagli"));
    EXPECT_EQ(NodeDetailLines(s, 1),
              (QStringList{"\u2550\u2550 Operazione \u2550\u2550", "Seq Scan on t (rows=25 width=4) Filter: (a > 1)", "",
                           "Costo:  25.0000", "  (12.5% del totale)", "Impatto:  \u2713 basso", "", "Nodi figli: 0",
                           "Nodo padre: #0", "Nested Loop", "", "Righe: rows=25 widt", "", "Filtro: Filter: (a > 1)", "",
                           "\u2550\u2550 Suggerimento \u2550\u2550",
                           "\u26A0 Full scan: considera un indice\n  sulla colonna di filtro/join."}));
    const QStringList root = NodeDetailLines(s, 0);
    EXPECT_TRUE(root.contains(QStringLiteral("Impatto:  \u26A0 ALTO")));
    EXPECT_TRUE(root.contains(QStringLiteral("Nodo radice (primo eseguito)")));
    EXPECT_EQ(root.last(), QStringLiteral("\u26A0 Nested Loop costoso:\n  valuta HASH JOIN o pi\u00F9 indici."));
    m.Nodes[2].ParentId = 0;
    const QStringList third = NodeDetailLines(s, 2);
    EXPECT_TRUE(third.contains(QStringLiteral("Costo: n/d")));
    EXPECT_FALSE(third.join(QLatin1Char('|')).contains(QLatin1String("Impatto")));
    // With maximum and total at zero the impact falls back to low and the percentage line is left
    // out.
    TGraphState none{&m.Nodes, 0, 0, -1, -1};
    EXPECT_TRUE(NodeDetailLines(none, 0).contains(QStringLiteral("Impatto:  \u2713 basso")));
    EXPECT_FALSE(NodeDetailLines(none, 0).join(QLatin1Char('|')).contains(QLatin1String("del totale")));
    // Costs are measured against a maximum of 100. A nested loop at 50 is not yet expensive, so
    // with "Sort" in its text the sort hint comes through; "Full" wins over the hash join.
    const struct {
        const char *Text;
        double Cost;
        const char *Hint;
    } hints[] = {{"Hash Full Outer Join", 1, "\u26A0 Full scan"},     {"Nested Loop", 50, "\u2713 Operazione"},
                 {"Nested Loop Sort", 50, "Verifica"},                {"Nested Loop", -1, "\u2713 Operazione"},
                 {"Sort Merge Join", 1, "Verifica"},                  {"HASH JOIN", 1, "\u2713 Operazione"}};
    for (const auto &h : hints) {
        TQBPlanGraphNode n;
        n.Text = QString::fromLatin1(h.Text);
        n.Cost = h.Cost;
        EXPECT_TRUE(NodeHint(n, 100).startsWith(QString::fromUtf8(h.Hint))) << h.Text;
    }
}

TEST(PlanGraphPaint, ImageHasTheGraphSizeAndShowsTheSelection)
{
    TPlanGraphModel m = BuildPlanGraph({{0, "Seq Scan", 10}});
    TGraphState s{&m.Nodes, m.MaxCost, m.TotalCost, 0, 0};
    const QImage image = RenderPlanGraph(s);
    // The image is fitted to the box plus margins, 20 + 224 + 20 by 20 + 68 + 20, without the
    // canvas minimum of 640 x 380.
    ASSERT_EQ(image.size(), QSize(264, 108));
    EXPECT_EQ(image.pixelColor(2, 2), TColorToQColor(0x090910));
    // The selected box's border is drawn 3 pixels wide on its left edge.
    EXPECT_EQ(image.pixelColor(20, 54), TColorToQColor(0x00FFFF));
    // A full bar on the most expensive node, in the high cost colour.
    EXPECT_EQ(image.pixelColor(30, 20 + 68 - 8), TColorToQColor(0x4060FF));
    // A state without nodes gives a null image, so callers have to check before using it.
    TGraphState empty;
    EXPECT_TRUE(RenderPlanGraph(empty).isNull());
}

} // namespace
