/*
 * Converts between diagram and screen coordinates and answers where things are: box heights,
 * overall bounds, the table, field row or relation under a point, and a free place for a new box.
 * The hit tests take screen coordinates, convert them through the view's zoom, pan and top offset,
 * then compare in diagram units. TableAt and FieldRowAt build on the same capped box layout, so a
 * caller can find a node first and then the row inside it.
 */
#include "querybuilder/DiagramGeometry.h"

#include <algorithm>
#include <cmath>

namespace qv {

int TQBView::DiagramAreaWidth() const
{
    int w = ControlWidth;
    if (ShowSidePanel)
        w -= SidePanelCollapsed ? 22 : SidePanelWidth;
    return w;
}

// Integer conversion of the view truncates toward zero, as static_cast does.
int TQBView::DiagramToScreenX(int x) const { return int(x * Zoom) + PanX; }
int TQBView::DiagramToScreenY(int y) const { return int(y * Zoom) + PanY + DiagramTopOffset(); }
// Pan is removed before dividing by the zoom, the reverse of DiagramToScreenX. Both directions
// truncate, so a round trip can lose a unit: with Zoom 1.5 and PanX 10, x = 7 maps to 20 and comes
// back as 6.
int TQBView::ScreenToDiagramX(int x) const { return int((x - PanX) / Zoom); }
int TQBView::ScreenToDiagramY(int y) const { return int((y - DiagramTopOffset() - PanY) / Zoom); }

static int KindHeight(const TQBTable &node, int fieldRows)
{
    switch (node.Kind) {
    case nkSubquery:
        return 120;
    case nkNote:
        return 80;
    case nkProcedure:
        return 90;
    default:
        // A table with 3 field rows is 3 * 26 + 64 = 142 high; the fixed kinds above ignore
        // fieldRows.
        return fieldRows * QBFieldRowHeight + 64;
    }
}

int NodeBoxHeight(const TQBTable &node)
{
    // With 15 fields this counts 10 rows and gives 324, while NodeFullHeight gives 454.
    return KindHeight(node, std::min(int(node.Fields.size()), QBVisibleFieldRows));
}

int NodeFullHeight(const TQBTable &node) { return KindHeight(node, int(node.Fields.size())); }

TQBBounds DiagramBounds(const TQBModel &model)
{
    if (model.Nodes.empty())
        return {0, 0, 800, 600};
    // Inverted start values, so the first node replaces all four.
    int l = 99999, t = 99999, r = -99999, b = -99999;
    for (const auto &n : model.Nodes) {
        l = std::min(l, n->X);
        t = std::min(t, n->Y);
        r = std::max(r, n->X + n->Width);
        b = std::max(b, n->Y + NodeFullHeight(*n));
    }
    return {l - 20, t - 20, r + 20, b + 20};
}

TQBTable *TableAt(const TQBModel &model, const TQBView &view, int sx, int sy)
{
    if (view.ShowSidePanel && sx >= view.DiagramAreaWidth())
        return nullptr;
    const int dx = view.ScreenToDiagramX(sx);
    const int dy = view.ScreenToDiagramY(sy);
    // Searched from the back, so where boxes overlap the node later in the list wins.
    for (auto it = model.Nodes.rbegin(); it != model.Nodes.rend(); ++it) {
        TQBTable *n = it->get();
        if (dx >= n->X && dx <= n->X + n->Width && dy >= n->Y && dy <= n->Y + NodeBoxHeight(*n))
            return n;
    }
    return nullptr;
}

int FieldRowAt(const TQBTable *node, const TQBView &view, int sx, int sy)
{
    if (!node)
        return -1;
    const int dx = view.ScreenToDiagramX(sx);
    const int dy = view.ScreenToDiagramY(sy);
    if (dx < node->X || dx > node->X + node->Width)
        return -1;
    const int r = dy - node->Y;
    // Must come before the division: an offset of 50 would give (50 - 56) / 26 = 0 and pass for
    // the first row.
    if (r < QBHeaderHeight)
        return -1;
    int row = (r - QBHeaderHeight) / QBFieldRowHeight;
    const int count = int(node->Fields.size());
    if (row >= std::min(count, QBVisibleFieldRows))
        return -1;
    // From visible row to index in Fields: an offset of 110 is visible row 2, and with Scroll 3
    // the result is field 5.
    row += node->Scroll;
    return row >= count ? -1 : row;
}

namespace {

// Diagram y of the line end for a field. A field scrolled out of view is clamped to the first or
// last visible row, so its line still meets the box.
double RowCentre(const TQBTable &n, int field)
{
    const int visible = std::min(int(n.Fields.size()), QBVisibleFieldRows);
    int row = field - n.Scroll;
    if (row < 0)
        row = 0;
    if (row >= visible)
        row = visible - 1;
    return n.Y + QBHeaderHeight + row * QBFieldRowHeight + 13.0;
}

double SegmentDistance(double px, double py, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double len2 = dx * dx + dy * dy;
    double t = len2 < 1e-9 ? 0.0 : ((px - x1) * dx + (py - y1) * dy) / len2;
    // Clamping keeps the nearest point on the segment itself; without it, points beyond an end
    // would be measured against the endless line.
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - (x1 + t * dx), ey = py - (y1 + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

TQBRelation *RelationAt(const TQBModel &model, const TQBView &view, int sx, int sy)
{
    if (view.ShowSidePanel && sx >= view.DiagramAreaWidth())
        return nullptr;
    const double px = view.ScreenToDiagramX(sx);
    const double py = view.ScreenToDiagramY(sy);
    for (const auto &rel : model.Relations) {
        const TQBTable *from = model.FindTable(rel->FromTable);
        const TQBTable *to = model.FindTable(rel->ToTable);
        if (!from || !to)
            continue;
        double x1, y1, x2, y2;
        // Set operations link whole nodes, so the line runs between the box middles and the field
        // indexes are not looked at.
        if (rel->SetOperation != 0) {
            x1 = from->X + from->Width;
            y1 = from->Y + NodeBoxHeight(*from) * 0.5;
            x2 = to->X;
            y2 = to->Y + NodeBoxHeight(*to) * 0.5;
        } else {
            if (rel->FromField >= int(from->Fields.size()) || rel->ToField >= int(to->Fields.size()))
                continue;
            x1 = from->X + from->Width;
            y1 = RowCentre(*from, rel->FromField);
            x2 = to->X;
            y2 = RowCentre(*to, rel->ToField);
        }
        // Dividing by the zoom keeps the reach at 8 screen pixels: at Zoom 2 it is 4 diagram
        // units. The first relation within reach wins, not the nearest.
        if (SegmentDistance(px, py, x1, y1, x2, y2) < 8.0 / view.Zoom)
            return rel.get();
    }
    return nullptr;
}

// Scans a grid of step 10 from (40, 40), row by row, for a place 180 wide that keeps 30 units from
// the existing boxes. If the whole grid is taken, x and y stay at 40, 40.
void FindFreePosition(const TQBModel &model, int height, int &x, int &y)
{
    const int h = height > 0 ? height : 90;
    x = 40;
    y = 40;
    if (model.Nodes.empty())
        return;
    // Widened boxes of the nodes, computed once instead of per candidate.
    struct TBox {
        int L, R, T, B;
    };
    std::vector<TBox> boxes;
    boxes.reserve(model.Nodes.size());
    for (const auto &n : model.Nodes)
        boxes.push_back({n->X - 30, n->X + n->Width + 30, n->Y - 30, n->Y + NodeBoxHeight(*n) + 30});
    for (int cy = 40; cy <= 5990; cy += 10) {
        // Only boxes overlapping this candidate row can collide.
        std::vector<const TBox *> row;
        for (const TBox &b : boxes)
            if (cy < b.B && cy + h > b.T)
                row.push_back(&b);
        for (int cx = 40; cx <= 4990;) {
            const TBox *hit = nullptr;
            for (const TBox *b : row) {
                if (cx < b->R && cx + 180 > b->L) {
                    hit = b;
                    break;
                }
            }
            if (!hit) {
                x = cx;
                y = cy;
                return;
            }
            // Every candidate left of the box's widened right edge collides with it too.
            const int next = hit->R <= cx ? cx + 10 : 40 + ((hit->R - 40 + 9) / 10) * 10;
            // A right edge at 275 gives 280, the next grid step. The max makes each turn move on
            // by at least one step, so the loop ends.
            cx = std::max(next, cx + 10);
        }
    }
}

} // namespace qv
