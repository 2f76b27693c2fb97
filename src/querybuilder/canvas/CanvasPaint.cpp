/*
 * Draws one full frame of the query builder canvas from the state of the builder B, back to front,
 * so whatever is painted later covers what came before. Diagram content goes first, then frames
 * and overlays, and finally the side panel, toolbar and tab strips, which sit over the diagram.
 * Positions go through B's diagram-to-screen conversions, while overlays and strips use fixed
 * pixel offsets. Painting is not purely a read: the plan overlay corrects the stored scroll
 * position while it draws.
 */
#include "querybuilder/canvas/CanvasDraw.h"
#include "i18n/LanguageManager.h"
#include "querybuilder/canvas/QBCanvas.h"

#include "platform/SafeFormat.h"
#include "querybuilder/QueryBuilder.h"

#include <algorithm>
#include <cmath>

namespace qv {

using namespace cdraw;

// The call order is the z-order. Links are drawn before the boxes and partly again after them by
// DrawLinksAboveBoxes, so moving either call changes what stays visible where a link crosses a
// box.
void TQBCanvas::Paint(QPainter &canvas)
{
    if (B.Destroying)
        return;
    const int W = B.width();
    const int H = B.height();
    canvas.setFont(BaseFont);
    Fill(canvas, 0, 0, W, H, B.ColorBg());
    DrawGrid(canvas);
    for (const auto &r : B.Model.Relations)
        DrawRelation(canvas, *r);
    DrawLinkDragPreview(canvas);
    const int areaW = B.DiagramAreaWidth();
    const double z = B.Zoom;
    for (const auto &n : B.Model.Nodes) {
        // Boxes wholly outside the visible area draw nothing, so they are not walked.
        const int sx = B.DiagramToScreenX(n->X);
        const int sy = B.DiagramToScreenY(n->Y);
        // Width and height are diagram units and need the zoom, while sx and sy are already
        // pixels. With Width 200 and zoom 0.5 the box is 100 pixels wide, so it is skipped on the
        // left once sx is below -108. The 8 pixel margin keeps boxes that sit just past an edge.
        if (sx > areaW + 8 || sy > H + 8 || sx + int(n->Width * z) < -8
            || sy + int(z * NodeBoxHeight(*n)) < -8) {
            // The returned colour is discarded, so this call can matter only through a side
            // effect. It keeps skipped boxes reaching SchemaHeaderColor in node order.
            if (!n->Schema.isEmpty())
                SchemaHeaderColor(n->Schema);
            continue;
        }
        DrawNodeCached(canvas, *n);
    }
    DropUnusedNodePictures();
    DrawLinksAboveBoxes(canvas);

    // The multi-selection frame.
    if (!B.Selection.empty()) {
        // Inverted start values let the first box found set all four edges. If no selected id
        // resolves to a table they stay inverted, which is why the frame is drawn only when any is
        // set.
        int l = 99999, t = 99999, r = -99999, b = -99999;
        bool any = false;
        for (int id : B.Selection) {
            const TQBTable *n = B.FindTable(id);
            if (!n)
                continue;
            any = true;
            const int x = B.DiagramToScreenX(n->X);
            const int y = B.DiagramToScreenY(n->Y);
            l = std::min(l, x);
            t = std::min(t, y);
            r = std::max(r, x + int(n->Width * z));
            b = std::max(b, y + int(z * NodeBoxHeight(*n)));
        }
        if (any)
            Box(canvas, l - 6, t - 6, r + 6, b + 6, std::nullopt, 0x58C8FF, 1, Qt::DotLine);
    }
    DrawRubberBand(canvas);
    DrawMiniMap(canvas);
    DrawJoinTypeChooser(canvas);
    if (B.ExplainShown)
        DrawExplainOverlay(canvas);
    if (B.ImportRunning)
        DrawImportOverlay(canvas);
    DrawSidePanel(canvas);

    Text(canvas, 4, H - 15,
         QStringLiteral("F1=help  Ctrl+F=search  Ctrl+E=explain  Ctrl+R=rename  Ctrl+P=print  Ctrl+Shift+L=snippets  "
                        "Ctrl+Shift+T=theme"),
         B.BorderColor, 7);
    if (!B.UndoCaptions.isEmpty()) {
        const QString t = QStringLiteral("\u21A9 ") + B.UndoCaptions.last();
        Text(canvas, areaW - TextWidth(t, 7, false) - 6, H - 15, t, 0x607890, 7);
    }
    DrawToolbar(canvas);
    if (!B.QueryTabs.empty())
        DrawStrips(canvas);
}

// Gives one entry per GroupId, in order of first appearance; the first tab of a group supplies its
// name and colour. Tabs with groups 2, 1, 2 give the groups 2, 1.
std::vector<TQBTabGroup> TQBCanvas::CollectTabGroups() const
{
    std::vector<TQBTabGroup> groups;
    for (const TQBTab &t : B.QueryTabs) {
        if (std::any_of(groups.begin(), groups.end(), [&](const TQBTabGroup &g) { return g.GroupId == t.GroupId; }))
            continue;
        groups.push_back({t.GroupId, t.GroupName, t.Color});
    }
    return groups;
}

// The 42 extra pixels hold the dot and the name's 20 pixel inset. A 60 pixel name gives 102, a 30
// pixel name the minimum of 80.
int TQBCanvas::GroupBoxWidth(const QString &name) const { return std::max(80, TextWidth(name, 8, true) + 42); }

int TQBCanvas::TabBoxWidth(const QString &name) const { return std::max(60, TextWidth(name, 8, false) + 20); }

// Two rows are laid out left to right by adding up box widths: groups at y 32 to 60, tabs at 60 to
// 88. Code that maps a click to a box must use the same width helpers and skip the same tabs.
void TQBCanvas::DrawStrips(QPainter &canvas)
{
    int x = 0;
    for (const TQBTabGroup &g : CollectTabGroups()) {
        const int w = GroupBoxWidth(g.Name);
        const bool active = g.GroupId == B.ActiveQueryGroup;
        Box(canvas, x, 32, x + w, 60, active ? 0x201818 : 0x120A0A, active ? TColor(g.Color) : B.BorderColor);
        if (active)
            Line(canvas, x + 1, 58, x + w - 1, 58, g.Color, 2);
        Ellipse(canvas, x + 6, 41, x + 16, 51, g.Color, g.Color);
        Text(canvas, x + 20, 32 + (28 - TextHeight(8, true)) / 2, g.Name, active ? 0xFFFFFF : B.BorderColor, 8, true);
        x += w;
    }
    x = 0;
    for (int i = 0; i < int(B.QueryTabs.size()); ++i) {
        const TQBTab &t = B.QueryTabs[size_t(i)];
        // A negative ActiveQueryGroup shows the tabs of every group. The index i still counts
        // hidden tabs, so it stays comparable with ActiveTab.
        if (B.ActiveQueryGroup >= 0 && t.GroupId != B.ActiveQueryGroup)
            continue;
        const int w = TabBoxWidth(t.Name);
        const bool active = i == B.ActiveTab;
        Box(canvas, x, 60, x + w, 88, active ? 0x282010 : 0x181010, active ? TColor(t.Color) : B.BorderColor);
        if (active)
            Line(canvas, x + 1, 61, x + w - 1, 61, t.Color, 2);
        Text(canvas, x + 8, 66, t.Name, active ? 0xFFFFFF : B.BorderColor, 8);
        Text(canvas, x + w - 14, 64, QStringLiteral("\u00D7"), 0x4444AA, 9);
        x += w;
    }
    // x is where the last shown tab ended, so the plus box follows it, or sits at 0 when no tab is
    // shown.
    Box(canvas, x, 60, x + 28, 88, 0x101010, B.BorderColor);
    Text(canvas, x + 7, 63, QStringLiteral("+"), B.BorderColor, 10);
}

void TQBCanvas::DrawRubberBand(QPainter &canvas)
{
    if (!B.Gesture.RubberBand)
        return;
    const QPoint a = B.Gesture.RubberStart, c = B.Gesture.RubberCurrent;
    // A drag can go in any direction, so the corners are sorted first. From (50, 80) to (20, 100)
    // the frame is 20, 80, 51, 101; the added 1 keeps it from having no size before the mouse
    // moves.
    Box(canvas, std::min(a.x(), c.x()), std::min(a.y(), c.y()), std::max(a.x(), c.x()) + 1,
        std::max(a.y(), c.y()) + 1, std::nullopt, B.ColorAccent(), 1, Qt::DotLine);
}

void TQBCanvas::DrawExplainOverlay(QPainter &canvas)
{
    if (B.PlanRows.empty())
        return;
    const int A = B.DiagramAreaWidth();
    const int N = int(B.PlanRows.size());
    const int W = std::min(A - 40, 700);
    // H is a height, not a bottom edge: the panel runs from y 40 to H + 40, and rows start 48
    // pixels below its top, at y 88.
    const int H = std::min(B.height() - 80, 500);
    const int x0 = (A - W) / 2;
    RoundBox(canvas, x0, 40, x0 + W, H + 40, 8, 0x120A12, 0xAA55AA, 2);
    Fill(canvas, x0, 40, x0 + W, 68, 0x280F28);
    Text(canvas, x0 + 10, 47, Tr(QStringLiteral("qb.w_explain_head")), 0xDD88FF, 9, true);
    Text(canvas, x0 + 10, 70, QStringLiteral("Lv"), 0x907090, 7);
    Text(canvas, x0 + 30, 70, Tr(QStringLiteral("qb.w_explain_op")), 0x907090, 7);
    Text(canvas, x0 + W - 90, 70, Tr(QStringLiteral("qb.w_explain_cost")), 0x907090, 7);
    // Counts whole rows only. With H 500 that is 452 / 20 = 22 rows.
    const int V = std::max(0, (H - 48) / 20);
    // The scroll position is clamped here and written back, because the plan or the window may
    // have shrunk. With 30 rows and 22 visible the largest scroll is 8.
    if (B.ExplainScroll > std::max(0, N - V))
        B.ExplainScroll = std::max(0, N - V);
    Line(canvas, x0, 86, x0 + W, 86, 0x301030);
    if (H >= 68) {
        for (int i = 0; i < V && B.ExplainScroll + i < N; ++i) {
            const TQBPlanRow &row = B.PlanRows[size_t(B.ExplainScroll + i)];
            const int y = 88 + 20 * i;
            Fill(canvas, x0, y, x0 + W, y + 20, i % 2 == 0 ? 0x180B18 : 0x1C0E1C);
            const int indent = row.Level * 12;
            if (row.Level >= 1)
                Line(canvas, x0 + 4 + indent, y + 10, x0 + 10 + indent, y + 10, 0x704870);
            Text(canvas, x0 + 4, y + 4, Fmt("%d", row.Level), 0x907090, 7);
            QString op = row.Text;
            // Text starts at 10 + indent and may be W - 120 - indent wide, so it ends 20 pixels
            // before the cost column. Chopping stops at four characters, which also ends the loop
            // when a deep indent leaves no room.
            while (TextWidth(op, 7, false) > W - 120 - indent && op.size() >= 5)
                op.chop(1);
            Text(canvas, x0 + 10 + indent, y + 4, op, 0xFFFFFF, 7);
            // A negative cost marks a row without one, and its column stays blank.
            if (row.Cost >= 0)
                Text(canvas, x0 + W - 90, y + 4, QString::asprintf("%.1f", row.Cost), 0x58FFD4, 7);
        }
    }
    if (N > V && V > 0) {
        // The thumb takes the visible share of the track, but at least 20 pixels. With H 500, 22
        // of 30 rows visible, the track is 452 and the thumb 331; at scroll 8 the offset is 121,
        // so the thumb ends exactly at the track's end.
        const int T = std::max(20, int(double(V) / N * (H - 48)));
        const int offset = (H - 48 - T) * B.ExplainScroll / std::max(N - V, 1);
        Fill(canvas, x0 + W - 8, 88, x0 + W - 1, H + 40, 0x604060);
        Fill(canvas, x0 + W - 8, 88 + offset, x0 + W - 1, 88 + offset + T, 0xAA55AA);
    }
}

void TQBCanvas::DrawImportOverlay(QPainter &canvas)
{
    const int A = B.DiagramAreaWidth();
    const int w = std::min(A - 80, 500);
    const int x0 = (A - w) / 2;
    const int y0 = (B.height() - 80) / 2;
    // The bar has a 14 pixel margin on both sides. In a narrow diagram area b can drop to zero or
    // below, which the branch without a total has to check.
    const int b = w - 28;
    RoundBox(canvas, x0, y0, x0 + w, y0 + 80, 10, 0x100808, B.ColorAccent(), 2);
    Text(canvas, x0 + 14, y0 + 10, Tr(QStringLiteral("qb.w_importing")), B.ColorAccent(), 10, true);
    const QString status = B.ImportText.size() <= 45 ? B.ImportText : B.ImportText.left(45) + QStringLiteral("...");
    Text(canvas, x0 + 14, y0 + 28, status, 0xFFFFFF, 8);
    Box(canvas, x0 + 14, y0 + 50, x0 + 14 + b, y0 + 64, 0x201010, 0x504040);
    if (B.ImportTotal > 0) {
        // Multiplying before dividing keeps the integer result from collapsing to 0: 30 of 120 on
        // a 472 pixel bar gives 118.
        const int fill = B.ImportCurrent * b / B.ImportTotal;
        if (fill > 0)
            Fill(canvas, x0 + 14, y0 + 50, x0 + 14 + fill, y0 + 64, B.ColorAccent());
        const QString t = QStringLiteral("%1 / %2  (%3%)")
                              .arg(B.ImportCurrent)
                              .arg(B.ImportTotal)
                              .arg(B.ImportCurrent * 100 / B.ImportTotal);
        Text(canvas, x0 + 14 + b / 2 - TextWidth(t, 7, false) / 2, y0 + 51, t, 0xFFFFFF, 7);
    } else {
        // A bar of no width cannot carry the moving block (and must not be divided by).
        if (b > 0) {
            // Without a total the block moves 30 pixels per table and starts over at the bar's
            // end. On a 472 pixel bar, table 20 gives 600 % 472 = 128. The block is cut at the
            // right edge, not wrapped.
            const int offset = (B.ImportCurrent * 30) % b;
            Fill(canvas, x0 + 14 + offset, y0 + 50, std::min(x0 + 14 + offset + 60, x0 + 14 + b), y0 + 64,
                 B.ColorAccent());
        }
        Text(canvas, x0 + 18, y0 + 51, Fmt("Tables read: %d", B.ImportCurrent), 0xFFFFFF, 7);
    }
}

} // namespace qv
