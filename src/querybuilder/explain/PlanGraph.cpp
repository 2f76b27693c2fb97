/*
 * Turns a flat list of plan rows with levels into boxes linked to their parents, places them on a
 * grid by level and computes the plan's totals and step counts. The painter and the detail
 * functions read those boxes through a TGraphState, which adds the costs to scale by and the
 * selected and hovered indexes. Colours, counts and hints all come from keywords searched in the
 * upper-cased operation text, with the ratio of a box's cost to the highest cost as the second
 * input. A box's Id is its index in Nodes, and parents, children, level buckets and hit tests all
 * rely on that.
 */
#include "querybuilder/explain/PlanGraph.h"

#include "i18n/LanguageManager.h"
#include "platform/SafeFormat.h"
#include "platform/UiFont.h"
#include "querybuilder/sql/QuerySql.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <optional>

namespace qv {

namespace {

// Cuts from the marker on, by a fixed length and with regard to case; a missing marker gives an
// empty string. With "rows=" and 12, the text "rows=1000 width=4" yields "rows=1000 wi".
QString Excerpt(const QString &text, const char *marker, int length)
{
    const int at = text.indexOf(QLatin1String(marker));
    return at < 0 ? QString() : TrimControl(text.mid(at, length));
}

// Color counts only where Kind is 0; the scan entries leave it at 0 and get their colour from the
// cost ratio.
struct TKeywordColor {
    const char *Keyword;
    int Kind;  // 0 fixed colour, 1 scan colours, 2 cost colours
    TColor Color;
};

// Fill and border lists: the first keyword found decides; the border list has no ORDER or GROUP.
const TKeywordColor FillList[] = {{"INDEX", 0, 0x184050},   {"FULL", 1, 0},       {"SEQ SCAN", 1, 0},
                                  {"JOIN", 0, 0x180A30},    {"NESTED LOOP", 0, 0x180A30}, {"HASH", 0, 0x180A30},
                                  {"SORT", 0, 0x101820},    {"ORDER", 0, 0x101820}, {"AGGREGATE", 0, 0x081410},
                                  {"GROUP", 0, 0x081410}};
const TKeywordColor BorderList[] = {{"INDEX", 0, 0xA0D0F0}, {"FULL", 1, 0},         {"SEQ SCAN", 1, 0},
                                    {"JOIN", 0, 0xC060FF},  {"NESTED LOOP", 0, 0xC060FF}, {"HASH", 0, 0xC060FF},
                                    {"SORT", 0, 0x4080C0},  {"AGGREGATE", 0, 0x40C080}};

// The order of the list decides, not the position in the text: "INDEX FULL SCAN" holds both INDEX
// and FULL, and INDEX wins because it stands first. The text must already be in upper case. Null
// means that no keyword matched.
template <size_t N>
const TKeywordColor *FindKeyword(const TKeywordColor (&list)[N], const QString &upper)
{
    for (const TKeywordColor &k : list)
        if (upper.contains(QLatin1String(k.Keyword)))
            return &k;
    return nullptr;
}

// Used for measuring as well as for drawing, so that the widths by which text is cut match the
// font it is painted in.
QFont GraphFont(int points, bool bold)
{
    QFont f(QStringLiteral("Segoe UI"), points);
    f.setBold(bold);
    return f;
}

// Here y is the top of the text, while QPainter places text by its baseline; adding the ascent
// converts one into the other.
void DrawText(QPainter &p, int x, int y, const QString &text, TColor color, int points, bool bold = false)
{
    const QFont f = GraphFont(points, bold);
    p.setFont(f);
    p.setPen(TColorToQColor(color));
    p.drawText(x, y + QFontMetrics(f).ascent(), text);
}

// Takes edges rather than a width and a height. The corner is a diameter and is halved into the
// radii Qt expects; without a pen colour no outline is drawn.
void RoundRect(QPainter &p, int l, int t, int r, int b, int corner, TColor fill, std::optional<TColor> pen, int penWidth)
{
    p.setBrush(TColorToQColor(fill));
    p.setPen(pen ? QPen(TColorToQColor(*pen), penWidth) : QPen(Qt::NoPen));
    p.drawRoundedRect(QRect(l, t, r - l, b - t), corner / 2.0, corner / 2.0);
}

} // namespace

// Expects the rows in plan order, each step before the steps below it, since parents are looked
// for only among earlier rows. The passes build on one another: nodes, links, buckets, positions,
// then sizes and sums.
TPlanGraphModel BuildPlanGraph(const std::vector<TQBPlanRow> &rows)
{
    TPlanGraphModel m;
    m.Nodes.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        TQBPlanGraphNode n;
        n.Id = int(i);
        // Levels index LevelBuckets below, so a negative one has to be raised to 0.
        n.Level = std::max(0, rows[i].Level);
        n.Text = rows[i].Text;
        n.Cost = rows[i].Cost;
        n.RowsInfo = Excerpt(n.Text, "rows=", 12);
        n.FilterInfo = Excerpt(n.Text, "Filter:", 40);
        // The row's own text comes first; only when it has no filter do the detail lines count,
        // and the first one with a filter wins.
        for (const QString &d : rows[i].Details)
            if (n.FilterInfo.isEmpty())
                n.FilterInfo = Excerpt(d, "Filter:", 40);
        n.Details = rows[i].Details;
        m.Nodes.push_back(n);
    }
    // The parent is the nearest earlier row exactly one level up. For levels 0, 1, 2, 1 the last
    // row skips rows 2 and 1 and is linked to row 0. A row whose level jumps from 0 to 2 finds no
    // parent and gets no connector.
    for (int i = 1; i < int(m.Nodes.size()); ++i)
        for (int j = i - 1; j >= 0; --j)
            if (m.Nodes[size_t(j)].Level == m.Nodes[size_t(i)].Level - 1) {
                m.Nodes[size_t(i)].ParentId = j;
                m.Nodes[size_t(j)].Children.push_back(i);
                break;
            }
    int top = 0;
    for (const auto &n : m.Nodes)
        top = std::max(top, n.Level);
    // One bucket for each level from 0 to the deepest, so a skipped level leaves an empty band in
    // the drawing. No rows still give one empty bucket.
    m.LevelBuckets.assign(size_t(top + 1), {});
    for (const auto &n : m.Nodes)
        m.LevelBuckets[size_t(n.Level)].push_back(n.Id);
    for (size_t l = 0; l < m.LevelBuckets.size(); ++l)
        for (size_t k = 0; k < m.LevelBuckets[l].size(); ++k) {
            TQBPlanGraphNode &n = m.Nodes[size_t(m.LevelBuckets[l][k])];
            // Boxes of 224 by 68 at steps of 248 and 128 leave gaps of 24 across and 60 down. The
            // third box on level 1 lands at X 516 and Y 148.
            n.X = 20 + 248 * int(k);
            n.Y = 20 + 128 * int(l);
            n.Width = 224;
            n.Height = 68;
        }
    // A step's cost holds the costs of the steps below it: the plan's total is the sum of
    // the steps with no costed step above them.
    auto costedAbove = [&](const TQBPlanGraphNode &n) {
        // The walk ends because a parent has a smaller index than its child.
        for (int p = n.ParentId; p >= 0; p = m.Nodes[size_t(p)].ParentId)
            if (m.Nodes[size_t(p)].Cost > 0)
                return true;
        return false;
    };
    for (const auto &n : m.Nodes) {
        // The canvas starts at the default size of the model and only grows from there.
        m.CanvasWidth = std::max(m.CanvasWidth, n.X + n.Width + 20);
        m.CanvasHeight = std::max(m.CanvasHeight, n.Y + n.Height + 20);
        if (n.Cost > m.MaxCost)
            m.MaxCost = n.Cost;
        // A root of cost 100 over a child of 60 gives a total of 100; an uncosted root over
        // children of 60 and 40 also gives 100, as both children then count.
        if (n.Cost > 0 && !costedAbove(n))
            m.TotalCost += n.Cost;
        // Very short texts are left out of the step counts only; their size and cost have been
        // taken in above.
        if (n.Text.size() < 4)
            continue;
        const QString u = n.Text.toUpper();
        // Each test adds 0 or 1, so a step counts once in a category even if both words occur, but
        // it may count in several: "SORT AGGREGATE" is both a sort and an aggregation.
        auto has = [&](const char *a, const char *b) { return u.contains(QLatin1String(a)) || u.contains(QLatin1String(b)); };
        m.Scans += has("SCAN", "FULL");
        // A hash join's "Hash" step builds the table the join reads: it is no join of its own.
        m.Joins += has("JOIN", "NESTED LOOP");
        m.Sorts += has("SORT", "ORDER");
        m.Aggregations += has("AGGREGATE", "GROUP");
    }
    return m;
}

double ImpactRatio(double cost, double maxCost)
{
    return maxCost > 0 && cost >= 0 ? cost / maxCost : 0.0;
}

// A fixed keyword colour ignores the cost. At a ratio of 0.4, "Seq Scan" passes the 0.3 limit and
// gets 0x201000, while "Limit" matches no keyword and gets the middle cost colour 0x141200.
TColor NodeFillColor(const QString &text, double r)
{
    const TKeywordColor *k = FindKeyword(FillList, text.toUpper());
    if (k && k->Kind == 0)
        return k->Color;
    if (k)
        return r > 0.3 ? 0x201000 : 0x141008;
    return r > 0.7 ? 0x180010 : r > 0.35 ? 0x141200 : 0x101810;
}

// Uses the same limits as the fill, so both change at the same ratio. A text with ORDER but
// without SORT has a fixed fill and a border coloured by cost.
TColor NodeBorderColor(const QString &text, double r)
{
    const TKeywordColor *k = FindKeyword(BorderList, text.toUpper());
    if (k && k->Kind == 0)
        return k->Color;
    if (k)
        return r > 0.3 ? 0x0050FF : 0x30B0FF;
    return r > 0.7 ? 0x0000FF : r > 0.35 ? 0x0088FF : 0x40A060;
}

// The limits 0.7 and 0.35 are also those of the impact line in NodeDetailLines; change them
// together, or colour and wording disagree.
TColor CostTextColor(double r)
{
    return r > 0.7 ? 0x4060FF : r > 0.35 ? 0x40C0FF : 0x40E090;
}

// Each part is capped before it is shifted back, so no overflow reaches its neighbour: 0xE0 plus
// 60 is 284 and becomes 255.
TColor HoverColor(TColor c)
{
    auto part = [&](int shift) { return TColor(std::min(255u, ((c >> shift) & 0xFF) + 60u)) << shift; };
    return part(0) | part(8) | part(16);
}

// Searches backwards because later boxes are painted over earlier ones, so the topmost box is the
// one hit.
int PlanNodeAt(const std::vector<TQBPlanGraphNode> &nodes, int x, int y)
{
    for (int i = int(nodes.size()) - 1; i >= 0; --i) {
        const auto &n = nodes[size_t(i)];
        if (x >= n.X && x <= n.X + n.Width && y >= n.Y && y <= n.Y + n.Height)
            return i;
    }
    return -1;
}

// Cuts one character at a time from the end, without regard to words. If ten characters fit, a
// text of 25 gives two lines of ten and the last five are dropped without a mark.
void SplitNodeText(const QString &text, int limit, const std::function<int(const QString &)> &width, QString *line1,
                   QString *line2)
{
    QString a = text;
    while (a.size() >= 5 && width(a) > limit)
        a.chop(1);
    QString b;
    if (a.size() < text.size()) {
        b = text.mid(a.size());
        while (b.size() >= 5 && width(b) > limit)
            b.chop(1);
    }
    *line1 = a;
    *line2 = b;
}

// An index outside the nodes, such as the -1 of a click on empty ground, gives the invitation to
// click a box.
QString NodeDetailTitle(const TGraphState &state, int index)
{
    if (!state.Nodes || index < 0 || index >= int(state.Nodes->size()))
        return Tr(QStringLiteral("qb.w_pg_click"));
    return Fmt(Tr(QStringLiteral("qb.w_pg_node")), index, (*state.Nodes)[size_t(index)].Level);
}

QString NodeHint(const TQBPlanGraphNode &node, double maxCost)
{
    const QString u = node.Text.toUpper();
    if (u.contains(QLatin1String("FULL")) || u.contains(QLatin1String("SEQ SCAN")))
        return Tr(QStringLiteral("qb.w_pg_hint_scan"));
    // A nested loop earns its hint only above half the highest cost: 60 of 100 does, 50 of 100
    // goes on to the sort test. A step without a cost is negative and never qualifies.
    if (u.contains(QLatin1String("NESTED LOOP")) && node.Cost > 0.5 * maxCost)
        return Tr(QStringLiteral("qb.w_pg_hint_loop"));
    if (u.contains(QLatin1String("SORT")))
        return Tr(QStringLiteral("qb.w_pg_hint_sort"));
    return Tr(QStringLiteral("qb.w_pg_hint_ok"));
}

QStringList NodeDetailLines(const TGraphState &state, int index)
{
    if (!state.Nodes || index < 0 || index >= int(state.Nodes->size()))
        return {};
    const auto &nodes = *state.Nodes;
    const TQBPlanGraphNode &n = nodes[size_t(index)];
    QStringList out;
    out << Tr(QStringLiteral("qb.w_pg_operation")) << n.Text << n.Details << QString();
    if (n.Cost >= 0) {
        out << Fmt(Tr(QStringLiteral("qb.w_pg_cost")), QString::asprintf("%.4f", n.Cost));
        // The share relates to the plan's total, the impact below to the dearest step. A cost of
        // 30 with a total of 120 and a highest cost of 100 reads 25.0% and low impact.
        if (state.TotalCost > 0)
            out << Fmt(Tr(QStringLiteral("qb.w_pg_share")), QString::asprintf("%.1f%%", n.Cost / state.TotalCost * 100));
        const double r = state.MaxCost > 0 ? n.Cost / state.MaxCost : 0.0;
        out << Tr(r > 0.7 ? QStringLiteral("qb.w_pg_impact_high") : r > 0.35 ? QStringLiteral("qb.w_pg_impact_medium")
                                                                              : QStringLiteral("qb.w_pg_impact_low"));
    } else {
        out << Tr(QStringLiteral("qb.w_pg_no_cost"));
    }
    out << QString() << Fmt(Tr(QStringLiteral("qb.w_pg_children")), int(n.Children.size()));
    if (n.ParentId < 0)
        out << Tr(QStringLiteral("qb.w_pg_root"));
    else
        out << Fmt(Tr(QStringLiteral("qb.w_pg_parent")), n.ParentId) << nodes[size_t(n.ParentId)].Text.left(50);
    if (!n.RowsInfo.isEmpty())
        out << QString() << Tr(QStringLiteral("qb.w_pg_rows")) + n.RowsInfo;
    if (!n.FilterInfo.isEmpty())
        out << QString() << Tr(QStringLiteral("qb.w_pg_filter")) + n.FilterInfo;
    out << QString() << Tr(QStringLiteral("qb.w_pg_hint_head")) << NodeHint(n, state.MaxCost);
    return out;
}

// Connectors are painted before the boxes, so the boxes lie over them. The painter's state is
// saved and must be restored on each way out.
void PaintPlanGraph(QPainter &p, const TGraphState &state, const QSize &area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(QRect(QPoint(0, 0), area), TColorToQColor(0x090910));
    if (!state.Nodes) {
        p.restore();
        return;
    }
    const auto &nodes = *state.Nodes;
    auto marked = [&](int i) { return i == state.HoverIndex || i == state.SelectedIndex; };
    for (const auto &c : nodes) {
        if (c.ParentId < 0)
            continue;
        const auto &pn = nodes[size_t(c.ParentId)];
        // The connector leaves the parent's bottom centre, turns halfway and enters the child's
        // top centre. From a box on level 0 (bottom 88) to one on level 1 (top 148) it turns at
        // 118.
        const int px = pn.X + pn.Width / 2, pb = pn.Y + pn.Height, cx = c.X + c.Width / 2, ct = c.Y, my = (pb + ct) / 2;
        const bool hi = marked(c.Id) || marked(c.ParentId);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(TColorToQColor(hi ? 0xA080C0 : 0x303050), 2));
        const QPoint path[] = {{px, pb}, {px, my}, {cx, my}, {cx, ct}};
        p.drawPolyline(path, 4);
        p.setPen(QPen(TColorToQColor(hi ? 0xC090FF : 0x505080), 2));
        p.drawLine(cx, ct, cx - 6, ct - 10);
        p.drawLine(cx, ct, cx + 6, ct - 10);
    }
    const QFontMetrics bold(GraphFont(8, true));
    for (const auto &n : nodes) {
        const int x = n.X, y = n.Y, w = n.Width, h = n.Height;
        const double r = ImpactRatio(n.Cost, state.MaxCost);
        const TColor fill = NodeFillColor(n.Text, r);
        TColor border = NodeBorderColor(n.Text, r);
        int pen = 2;
        // Selection goes before hovering: a selected box keeps its own border while the mouse is
        // over it.
        if (n.Id == state.SelectedIndex) {
            border = 0x00FFFF;
            pen = 3;
        } else if (n.Id == state.HoverIndex) {
            border = HoverColor(border);
        }
        // Painted in layers: a shadow shifted by 3 and 4 pixels, the box itself, then a strip in
        // the border colour along its top.
        RoundRect(p, x + 3, y + 4, x + 3 + w, y + 4 + h, 10, 0x040408, std::nullopt, 0);
        RoundRect(p, x, y, x + w, y + h, 10, fill, border, pen);
        RoundRect(p, x + 2, y + 2, x + w - 2, y + 7, 4, border, std::nullopt, 0);
        QString l1, l2;
        // The 12 pixels are the left and right margins of 6. Both lines are measured in the bold
        // 8-point font, although the second is drawn in 7 points.
        SplitNodeText(n.Text, w - 12, [&](const QString &s) { return bold.horizontalAdvance(s); }, &l1, &l2);
        DrawText(p, x + 6, y + 10, l1, 0xFFFFFF, 8, true);
        if (!l2.isEmpty())
            DrawText(p, x + 6, y + 22, l2, 0xC0C0D0, 7);
        const TColor costColor = CostTextColor(r);
        if (n.Cost >= 0)
            DrawText(p, x + 6, y + 34, QStringLiteral("cost: ") + QString::asprintf("%.2f", n.Cost), costColor, 7);
        else
            DrawText(p, x + 6, y + 34, QStringLiteral("cost: n/d"), 0x404050, 7);
        if (n.Cost >= 0 && r > 0 && state.MaxCost > 0) {
            // A QRect made from two points includes both, hence the -1: the track is w - 12 wide
            // and 8 high, just as a full bar.
            p.fillRect(QRect(QPoint(x + 6, y + h - 12), QPoint(x + w - 6 - 1, y + h - 4 - 1)), TColorToQColor(0x181818));
            // Rounded down: half the highest cost gives 106 of 212 pixels, and a very small ratio
            // leaves only the track.
            const int len = int(r * (w - 12));
            if (len > 0)
                p.fillRect(QRect(x + 6, y + h - 12, len, 8), TColorToQColor(costColor));
            DrawText(p, x + w - 24, y + h - 14, QString::asprintf("%.0f%%", r * 100), 0xA0A0B0, 7);
        }
        DrawText(p, x + w - 20, y + 10, QString::asprintf("L%d", n.Level), 0x505060, 6);
    }
    p.restore();
}

// Measures the boxes itself and does not apply the minimum canvas size of the model, so a single
// box gives 264 by 108. Selection and hover marks in the state are painted as well.
QImage RenderPlanGraph(const TGraphState &state)
{
    if (!state.Nodes || state.Nodes->empty())
        return QImage();
    int w = 0, h = 0;
    for (const auto &n : *state.Nodes) {
        w = std::max(w, n.X + n.Width + 20);
        h = std::max(h, n.Y + n.Height + 20);
    }
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(TColorToQColor(0x090910));
    QPainter p(&image);
    PaintPlanGraph(p, state, image.size());
    return image;
}

} // namespace qv
