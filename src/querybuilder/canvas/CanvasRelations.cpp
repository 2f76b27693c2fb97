/*
 * Draws the links between tables, and runs the join type chooser and the minimap. A relation with
 * a nonzero SetOperation is a dashed line between box centres with a label; the others are curves
 * between field rows. Links are painted under the boxes first, then their hidden stretches and
 * marks are repeated on top, so both passes must compute the same end points. The chooser is
 * opened, hit-tested by row, applied and closed, with the pending link ids kept on the canvas
 * until closing. The minimap stores its rectangle while painting, and the mouse functions read
 * that rectangle later.
 */
#include "querybuilder/canvas/CanvasDraw.h"
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/LanguageManager.h"
#include "platform/SQLDialectInfo.h"
#include "querybuilder/QueryBuilder.h"

#include <QHash>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace qv {

using namespace cdraw;

namespace {

struct TJoinTypeInfo {
    const char *Label;
    TColor Dot;
};
// The index is the join type number, so the order must follow the jt constants. A ninth type also
// needs the 8 in the range checks and the EveryJoin mask changed.
constexpr TJoinTypeInfo JoinTypes[8] = {{"INNER JOIN", 0xFF6A58},  {"LEFT JOIN", 0x3FB950},   {"RIGHT JOIN", 0xD2A8FF},
                                        {"FULL JOIN", 0xFFA657},   {"CROSS APPLY", 0x58D4FF}, {"OUTER APPLY", 0xA8D8FF},
                                        {"JOIN LATERAL", 0x60FFD0}, {"CROSS JOIN", 0xFF4040}};

// Turns a type number into its mask bit, so type 3 gives 8. The number must not be negative, since
// such a shift is undefined.
constexpr unsigned JoinBit(int joinType) { return 1u << joinType; }
constexpr unsigned EveryJoin = 0xFF;

// The join types the dialect's SQL has, as bits by TQBJoinType.
unsigned DialectJoinTypes(TSQLDialect d)
{
    const TSQLDialectInfo &r = DialectInfo(d);
    // Starts with all types and only takes away. Four of the eight have no test here, so the
    // result is never empty.
    unsigned bits = EveryJoin;
    if (!r.Select.FullJoin)
        bits &= ~JoinBit(jtFull);
    if (!r.Select.Apply)
        bits &= ~(JoinBit(jtCrossApply) | JoinBit(jtOuterApply));
    if (!r.LateralJoins)
        bits &= ~JoinBit(jtLateral);
    return bits;
}

struct TSetOpInfo {
    const char *Label;
    TColor Color;
};

// Any value not listed is shown as UNION, 0 included, so callers test for a nonzero SetOperation
// before they ask.
TSetOpInfo SetOperationInfo(int op)
{
    switch (op) {
    case soUnionAll:
        return {"UNION ALL", 0x58FFD4};
    case soIntersect:
        return {"INTERSECT", 0xFFD458};
    case soExcept:
        return {"EXCEPT", 0xFF8858};
    default:
        return {"UNION", 0x58C8FF};
    }
}

} // namespace

// An out-of-range type falls back to the first label, while JoinTypeColor gives 0 for it.
QString TQBCanvas::JoinTypeLabel(int joinType)
{
    return QString::fromLatin1(joinType >= 0 && joinType < 8 ? JoinTypes[joinType].Label : JoinTypes[0].Label);
}

TColor TQBCanvas::JoinTypeColor(int joinType) { return joinType >= 0 && joinType < 8 ? JoinTypes[joinType].Dot : 0; }

// Types come out in ascending order with gaps closed up, so a position in the list is not a type
// number: with only bit 3 cleared, position 3 holds type 4. ChooserRowJoinType translates back.
std::vector<int> TQBCanvas::OfferedJoinTypes(TSQLDialect dialect)
{
    const unsigned bits = DialectJoinTypes(dialect);
    std::vector<int> types;
    for (int t = 0; t < 8; ++t)
        if (bits & JoinBit(t))
            types.push_back(t);
    return types;
}

// Gives the screen y where a link meets a field's row. Rows are 26 units apart, the first at 69
// below the box top, and at most ten are visible. Fields scrolled out of view are held at the
// first or last visible row, so their links stay attached to the box. With 15 fields and Scroll 3,
// field 5 is row 2 at Y + 121, field 1 is held at Y + 69 and field 14 at Y + 303.
int TQBCanvas::FieldRowAnchorY(const TQBTable &node, int fieldIndex) const
{
    const int n = int(node.Fields.size());
    const int visible = std::min(n, 10);
    int r = fieldIndex - node.Scroll;
    if (r < 0)
        r = 0;
    if (r >= visible)
        r = n > 0 ? visible - 1 : 0;
    return B.DiagramToScreenY(node.Y + 69 + 26 * r);
}

QPainterPath TQBCanvas::JoinCurvePath(int x1, int y1, int x2, int y2)
{
    const int d = std::abs(x2 - x1);
    // The control points lie level with the ends, so the curve leaves and arrives horizontally.
    // Their distance is half the horizontal gap, at most 80: a gap of 100 gives 50, a gap of 300
    // gives 80. The first always lies to the right of its end and the second to the left, even
    // when the target box is on the left, which makes the curve loop outwards.
    const int c = d >= 160 ? 80 : d / 2;
    QPainterPath path(QPointF(x1, y1));
    path.cubicTo(QPointF(x1 + c, y1), QPointF(x2 - c, y2), QPointF(x2, y2));
    return path;
}

void TQBCanvas::DrawJoinCurve(QPainter &canvas, int x1, int y1, int x2, int y2, TColor color, int width)
{
    canvas.setPen(QPen(C(color), width));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawPath(JoinCurvePath(x1, y1, x2, y2));
}

void TQBCanvas::DrawRelation(QPainter &canvas, const TQBRelation &rel)
{
    if (rel.SetOperation != 0) {
        DrawSetOperationLink(canvas, rel);
        return;
    }
    const TQBTable *from = B.FindTable(rel.FromTable);
    const TQBTable *to = B.FindTable(rel.ToTable);
    // A relation whose table is gone or whose field index no longer fits is skipped, not drawn to
    // a wrong row. DrawJoinMarks relies on this, as it indexes the target's fields unchecked.
    if (!from || !to || rel.FromField < 0 || rel.ToField < 0 || rel.FromField >= int(from->Fields.size())
        || rel.ToField >= int(to->Fields.size()))
        return;
    // Links leave from the right edge of the source box and enter at the left edge of the target,
    // wherever the two boxes stand.
    const int x1 = B.DiagramToScreenX(from->X + from->Width);
    const int y1 = FieldRowAnchorY(*from, rel.FromField);
    const int x2 = B.DiagramToScreenX(to->X);
    const int y2 = FieldRowAnchorY(*to, rel.ToField);
    const TColor color = rel.Selected ? 0x00FFFF : B.RelationColor;
    DrawJoinCurve(canvas, x1, y1, x2, y2, color, rel.Selected ? 2 : 1);
    DrawJoinMarks(canvas, rel, *to, x1, y1, x2, y2);
}

void TQBCanvas::DrawJoinMarks(QPainter &canvas, const TQBRelation &rel, const TQBTable &to, int x1, int y1, int x2,
                              int y2)
{
    const TColor color = rel.Selected ? 0x00FFFF : B.RelationColor;
    if (!B.ERMode) {
        Ellipse(canvas, x2 - 5, y2 - 5, x2 + 5, y2 + 5, color, color);
        Ellipse(canvas, x1 - 3, y1 - 3, x1 + 3, y1 + 3, B.NodeColor, color);
    } else {
        // In this mode a bar marks the source end and a three-pronged fork the target end,
        // reaching h pixels into the target box. The marks scale with the zoom, the field name's
        // font size does not.
        const int h = int(B.Zoom * 8);
        Line(canvas, x1 - 1, y1 - h, x1 - 1, y1 + h, color, 2);
        Line(canvas, x2, y2, x2 + h, y2 - h, color, 2);
        Line(canvas, x2, y2, x2 + h, y2, color, 2);
        Line(canvas, x2, y2, x2 + h, y2 + h, color, 2);
        Line(canvas, x2 + h, y2 - h / 2, x2 + h, y2 + h / 2, color, 2);
        Text(canvas, x2 + h + 2, y2 - 7, to.Fields[size_t(rel.ToField)].Name, 0x8080A0, 7);
    }
    // Types 4 to 7 always carry their label; the others show it only while the link is selected.
    if (rel.Selected || (rel.JoinType >= 4 && rel.JoinType <= 7)) {
        const QString label = JoinTypeLabel(rel.JoinType);
        const int w = TextWidth(label, 8, false);
        Text(canvas, (x1 + x2) / 2 - w / 2, (y1 + y2) / 2 - 14, label, rel.Selected ? 0x00FFFF : 0x58D4FF, 8);
    }
}

// Field indexes play no part here, so only the two tables have to exist.
void TQBCanvas::DrawSetOperationLink(QPainter &canvas, const TQBRelation &rel)
{
    const TQBTable *from = B.FindTable(rel.FromTable);
    const TQBTable *to = B.FindTable(rel.ToTable);
    if (!from || !to)
        return;
    const int x1 = B.DiagramToScreenX(from->X + from->Width);
    const int y1 = B.DiagramToScreenY(from->Y + CanvasBoxHeight(*from) / 2);
    const int x2 = B.DiagramToScreenX(to->X);
    const int y2 = B.DiagramToScreenY(to->Y + CanvasBoxHeight(*to) / 2);
    const TSetOpInfo info = SetOperationInfo(rel.SetOperation);
    Line(canvas, x1, y1, x2, y2, info.Color, 2, Qt::DashLine);
    DrawSetOperationPill(canvas, rel, x1, y1, x2, y2);
}

void TQBCanvas::DrawSetOperationPill(QPainter &canvas, const TQBRelation &rel, int x1, int y1, int x2, int y2)
{
    const TSetOpInfo info = SetOperationInfo(rel.SetOperation);
    const QString label = QString::fromLatin1(info.Label);
    const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    const int w = TextWidth(label, 8, true);
    // Five pixels of padding on both sides: a 50 pixel label gives a pill 60 wide, centred on the
    // middle of the line.
    const int half = (w + 10) / 2;
    RoundBox(canvas, mx - half, my - 8, mx + half, my + 8, 4, info.Color, info.Color);
    Text(canvas, mx - w / 2, my - 7, label, B.ColorBg(), 8, true);
}

// The free end follows MouseX and MouseY, which are used as screen pixels without conversion. In a
// normal frame this runs twice, below the boxes and again above them.
void TQBCanvas::DrawLinkDragPreview(QPainter &canvas)
{
    if (!B.Gesture.FieldDrag || B.Gesture.FieldDragField < 0)
        return;
    const TQBTable *n = B.FindTable(B.Gesture.FieldDragNode);
    if (!n)
        return;
    Line(canvas, B.DiagramToScreenX(n->X + n->Width), FieldRowAnchorY(*n, B.Gesture.FieldDragField), MouseX, MouseY,
         B.ColorAccent(), 1, Qt::DashLine);
}

void TQBCanvas::DrawLinksAboveBoxes(QPainter &canvas, bool wholeDiagram)
{
    // An empty model still has to go on during a field drag, because the preview line is drawn at
    // the end of this method.
    if (B.Model.Relations.empty() && !B.Gesture.FieldDrag)
        return;
    const double z = B.Zoom;
    // On screen only what the diagram area shows; a print or export takes everything.
    const QRect view = wholeDiagram ? QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30)
                                    : QRect(0, 0, B.DiagramAreaWidth(), B.height());
    std::vector<QRect> boxes;
    boxes.reserve(B.Model.Nodes.size());
    // Runs on every frame of a drag: nodes are looked up by id through a hash, not a scan.
    QHash<int, const TQBTable *> byId;
    byId.reserve(qsizetype(B.Model.Nodes.size()));
    // QHash::insert replaces an existing entry, so walking backwards leaves the earliest node with
    // a given id in the hash. A forward walk would leave the last one.
    for (auto it = B.Model.Nodes.rbegin(); it != B.Model.Nodes.rend(); ++it) {
        const TQBTable &n = **it;
        byId.insert(n.Id, &n);  // the first node with an id wins, as in FindTable
        const QRect box(B.DiagramToScreenX(n.X), B.DiagramToScreenY(n.Y), int(z * n.Width),
                        int(z * CanvasBoxHeight(n)));
        if (box.intersects(view))
            boxes.push_back(box);
    }
    // Redraws a line faint and dashed where it runs under a box, and nowhere else.
    auto overBoxes = [&](const QPainterPath &path, TColor color, int width) {
        // A Bezier curve stays within the bounds of its control points, so this rectangle may be
        // too large but never too small. The extra pixel gives level and upright lines some area,
        // without which intersects would fail.
        const QRect reach = path.controlPointRect().toAlignedRect().adjusted(-1, -1, 1, 1);  // never empty
        if (!reach.intersects(view))
            return;
        // A line that only touches the edges it starts and ends at is not under those boxes.
        QRegion covered;
        for (const QRect &box : boxes)
            if (box.adjusted(2, 2, -2, -2).intersects(reach))
                covered += box;
        if (covered.isEmpty())
            return;
        QColor c = C(color);
        c.setAlpha(170);
        // The clip and pen belong to this one path. Without save and restore the marks and labels
        // drawn next would be cut to the covered area.
        canvas.save();
        canvas.setClipRegion(covered);
        canvas.setPen(QPen(c, width, Qt::DashLine));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawPath(path);
        canvas.restore();
    };
    for (const auto &r : B.Model.Relations) {
        const TQBRelation &rel = *r;
        const TQBTable *from = byId.value(rel.FromTable, nullptr);
        const TQBTable *to = byId.value(rel.ToTable, nullptr);
        if (!from || !to)
            continue;
        const int x1 = B.DiagramToScreenX(from->X + from->Width);
        const int x2 = B.DiagramToScreenX(to->X);
        if (rel.SetOperation != 0) {
            const int y1 = B.DiagramToScreenY(from->Y + CanvasBoxHeight(*from) / 2);
            const int y2 = B.DiagramToScreenY(to->Y + CanvasBoxHeight(*to) / 2);
            // The corners are sorted because either box may be further left or higher. The margins
            // leave room for the label, which can reach past a short or steep line.
            if (!QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                     .adjusted(-60, -10, 60, 10)
                     .intersects(view))
                continue;
            QPainterPath path(QPointF(x1, y1));
            path.lineTo(x2, y2);
            overBoxes(path, SetOperationInfo(rel.SetOperation).Color, 2);
            // Drawn again in full, since a box may have covered the first one.
            DrawSetOperationPill(canvas, rel, x1, y1, x2, y2);
            continue;
        }
        // The same conditions as in DrawRelation, so a link gets marks above the boxes only if it
        // was drawn below them.
        if (rel.FromField < 0 || rel.ToField < 0 || rel.FromField >= int(from->Fields.size())
            || rel.ToField >= int(to->Fields.size()))
            continue;
        const int y1 = FieldRowAnchorY(*from, rel.FromField);
        const int y2 = FieldRowAnchorY(*to, rel.ToField);
        // The curve bulges at most 80 pixels past its ends; marks and labels stay near them.
        if (!QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                 .adjusted(-90, -20, 90, 20)
                 .intersects(view))
            continue;
        overBoxes(JoinCurvePath(x1, y1, x2, y2), rel.Selected ? 0x00FFFF : B.RelationColor, rel.Selected ? 2 : 1);
        DrawJoinMarks(canvas, rel, *to, x1, y1, x2, y2);
    }
    // The line being dragged goes over the boxes it crosses, to the field it is dropped on.
    DrawLinkDragPreview(canvas);
}

// Paints the diagram with another pan and zoom by swapping them into B for the duration, because
// the coordinate conversions and mark sizes read them from there. An early return added between
// the swap and the restore would leave the live view displaced. Background, grid and overlays are
// not drawn.
void TQBCanvas::PaintDiagramTo(QPainter &canvas, int panX, int panY, double zoom)
{
    const int px = B.PanX, py = B.PanY;
    const double z = B.Zoom;
    B.PanX = panX;
    B.PanY = panY;
    B.Zoom = zoom;
    for (const auto &r : B.Model.Relations)
        DrawRelation(canvas, *r);
    for (const auto &n : B.Model.Nodes)
        DrawNode(canvas, *n);
    DrawLinksAboveBoxes(canvas, true);
    B.PanX = px;
    B.PanY = py;
    B.Zoom = z;
}

// Appends the link as given, without checking ids or duplicates, and records no undo step;
// ApplyJoinTypeChoice does both the table check and the undo call first. The SQL is refreshed once
// the link is in the model.
int TQBCanvas::AddRelation(int fromId, int fromField, int toId, int toField, int joinType)
{
    auto rel = std::make_unique<TQBRelation>();
    rel->Id = B.TakeId();
    rel->FromTable = fromId;
    rel->FromField = fromField;
    rel->ToTable = toId;
    rel->ToField = toField;
    rel->JoinType = joinType;
    // The id is read before the move, which leaves rel empty.
    const int id = rel->Id;
    B.Model.Relations.push_back(std::move(rel));
    B.RefreshSQL();
    Repaint();
    return id;
}

// ---- join-type chooser ----

void TQBCanvas::OpenJoinTypeChooser(int x, int y)
{
    // The rows stay as opened, whatever happens to the dialect while the chooser is up.
    ChooserJoinTypes = OfferedJoinTypes(B.Dialect());
    const int h = 28 + 26 * int(ChooserJoinTypes.size());  // 236 with all eight types
    // Centres the 190 pixel popup on the mouse, then pushes it back inside with a 2 pixel margin.
    // In an area 800 wide, x 780 first gives left 685 and is then moved to 608.
    int left = x >= 97 ? x - 95 : 2;
    int top = y >= h / 2 + 2 ? y - h / 2 : 2;
    if (left + 190 > B.DiagramAreaWidth() - 2)
        left = B.DiagramAreaWidth() - 192;
    if (top + h > B.height() - 2)
        top = B.height() - h - 2;
    // A QRect built from two points returns the same points from right() and bottom(), so drawing
    // and hit testing get left + 190 and top + h exactly. Its width() would be 191.
    B.Gesture.JoinPopupRect = QRect(QPoint(left, top), QPoint(left + 190, top + h));
    B.Gesture.JoinPopupShown = true;
    B.Gesture.JoinPopupHover = -1;
}

void TQBCanvas::DrawJoinTypeChooser(QPainter &canvas)
{
    if (!B.Gesture.JoinPopupShown)
        return;
    const QRect &r = B.Gesture.JoinPopupRect;
    const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    RoundBox(canvas, left + 4, top + 4, right + 4, bottom + 4, 8, 0x050505, std::nullopt);
    RoundBox(canvas, left, top, right, bottom, 8, 0x281C1C, B.ColorAccent(), 2);
    // The square strip fills in the lower rounded corners of the title bar drawn next, leaving it
    // round only at the top.
    Fill(canvas, left, top + 11, right, top + 22, B.PanelColor);
    RoundBox(canvas, left, top, right, top + 22, 8, B.PanelColor, std::nullopt);
    Text(canvas, left + 8, top + 4, QStringLiteral("JOIN type"), B.ColorAccent(), 9, true);
    const int rows = int(ChooserJoinTypes.size());
    for (int i = 0; i < rows; ++i) {
        const int type = ChooserJoinTypes[size_t(i)];
        // The 22 pixel title and 26 pixel rows must match JoinTypeChooserRowAt, or clicks pick a
        // different row from the one shown.
        const int t = top + 22 + 26 * i;
        const bool hover = i == B.Gesture.JoinPopupHover;
        Fill(canvas, left, t, right, t + 26, hover ? 0x401A0A : (i % 2 ? 0x281C1C : 0x221616));
        Ellipse(canvas, left + 8, t + 9, left + 18, t + 19, JoinTypeColor(type), JoinTypeColor(type));
        Text(canvas, left + 24, t + 5, JoinTypeLabel(type), hover ? 0xFFFFFF : B.ColorAccent(), 9, hover);
        if (i < rows - 1)
            Line(canvas, left, t + 26, right, t + 26, B.BorderColor);
    }
    // The row fills run over the side borders, so the outline is drawn once more.
    RoundBox(canvas, left, top, right, bottom, 8, std::nullopt, B.ColorAccent(), 2);
    const QString esc = QStringLiteral("ESC=annulla");
    Text(canvas, right - 4 - TextWidth(esc, 7, false), bottom - 13, esc, B.BorderColor, 7);
}

int TQBCanvas::JoinTypeChooserRowAt(int x, int y) const
{
    if (!B.Gesture.JoinPopupShown)
        return -1;
    const QRect &r = B.Gesture.JoinPopupRect;
    if (x < r.left() || x > r.right())
        return -1;
    const int d = y - r.top() - 22;
    // The sign is tested before dividing because -5 / 26 is 0 in C++, which would turn a click on
    // the title into row 0. At 100 pixels below the top d is 78, which is row 3.
    return d >= 0 && d < 26 * int(ChooserJoinTypes.size()) ? d / 26 : -1;
}

// Gives -1 for no row, which callers must not pass on as a join type.
int TQBCanvas::ChooserRowJoinType(int row) const
{
    return row >= 0 && row < int(ChooserJoinTypes.size()) ? ChooserJoinTypes[size_t(row)] : -1;
}

// Needs the pending ids filled in and joinType to be a real type, since it is stored unchecked. If
// either table has gone meanwhile, nothing is added, but the chooser still closes.
void TQBCanvas::ApplyJoinTypeChoice(int joinType)
{
    if (!B.Gesture.JoinPopupShown)
        return;
    if (B.FindTable(PendingFromTableId) && B.FindTable(PendingToTableId)) {
        // One undo call comes before both the retyping and the new link, as they form a single
        // user action.
        B.PushUndo(Tr(QStringLiteral("qb.u_add_join")));
        // Every link between two boxes is one condition of the same join, so the type chosen
        // for this link is that join's type: the other links take it too.
        const int a = PendingFromTableId, b = PendingToTableId;
        // Links are matched in both directions, and set operations are left alone. With links 5 to
        // 9 and 9 to 5 present, adding another as type 1 makes all three type 1. This runs before
        // AddRelation so its SQL refresh sees the new types.
        for (const auto &r : B.Model.Relations)
            if (r->SetOperation == 0
                && ((r->FromTable == a && r->ToTable == b) || (r->FromTable == b && r->ToTable == a)))
                r->JoinType = joinType;
        AddRelation(PendingFromTableId, PendingFromFieldIndex, PendingToTableId, PendingToFieldIndex, joinType);
    }
    CloseJoinTypeChooser();
}

void TQBCanvas::CloseJoinTypeChooser()
{
    B.Gesture.JoinPopupShown = false;
    B.Gesture.JoinPopupHover = -1;
    // Clears the pending link, so its ids must be used before closing. ChooserJoinTypes is kept,
    // and JoinPopupShown is what stops hits on the old rows.
    PendingFromTableId = PendingFromFieldIndex = PendingToTableId = PendingToFieldIndex = -1;
    Repaint();
}

// ---- minimap ----

bool TQBCanvas::MiniMapContains(int x, int y) const
{
    // This is the rectangle of the last paint, with its edges counted as inside.
    const QRect &r = B.MiniMapRect;
    return B.ShowMiniMap() && x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom();
}

// Reverses the mapping of DrawMiniMap and moves the clicked diagram point to the middle of the
// view. The scale must match the one used there: the rectangle's 180 by 120 span less 4 gives the
// same 176 by 116.
void TQBCanvas::MiniMapNavigate(int x, int y)
{
    const TQBBounds b = B.DiagramBounds();
    const int bw = b.Right - b.Left, bh = b.Bottom - b.Top;
    if (bw <= 0 || bh <= 0)
        return;
    const QRect &r = B.MiniMapRect;
    const double s = std::min(double(r.right() - 4 - r.left()) / bw, double(r.bottom() - 4 - r.top()) / bh);
    // Also stops a null rectangle, whose right edge is -1 and so gives a negative scale, and is
    // written to reject NaN as well.
    if (!(s > 0))
        return;
    const double dx = (x - 2 - r.left()) / s + b.Left;
    const double dy = (y - 2 - r.top()) / s + b.Top;
    // Chosen so that pan plus zoom times dx is half the area's width: with width 800, zoom 0.5 and
    // dx 880 the pan becomes 400 - 440 = -40.
    B.PanX = int(B.DiagramAreaWidth() / 2 - B.Zoom * dx);
    B.PanY = int(B.height() / 2 - B.Zoom * dy);
    Repaint();
}

void TQBCanvas::DrawMiniMap(QPainter &canvas)
{
    if (!B.ShowMiniMap())
        return;
    const int a = B.DiagramAreaWidth(), bh = B.height();
    // Stored on each paint, since the position depends on the window size.
    B.MiniMapRect = QRect(QPoint(a - 190, bh - 130), QPoint(a - 10, bh - 10));
    Box(canvas, a - 190, bh - 130, a - 10, bh - 10, 0x1A1A1A, B.BorderColor);
    const TQBBounds b = B.DiagramBounds();
    const int bw = b.Right - b.Left, bhh = b.Bottom - b.Top;
    if (bw <= 0 || bhh <= 0)
        return;
    const double s = std::min(176.0 / bw, 116.0 / bhh);
    // Shifts the diagram's left edge to 2 pixels inside the frame, also for negative coordinates.
    // With Left -200 and scale 0.1, ox is a - 168, and a box at -200 lands on a - 188.
    const int ox = a - 188 - int(s * b.Left);
    const int oy = bh - 128 - int(s * b.Top);
    auto MX = [&](int x) { return ox + int(s * x); };
    auto MY = [&](int y) { return oy + int(s * y); };
    for (const auto &n : B.Model.Nodes) {
        int w = int(s * n->Width), h = int(s * NodeFullHeight(*n));
        // Keeps tiny boxes visible at small scales.
        if (w <= 1)
            w = 2;
        if (h <= 1)
            h = 2;
        const int x = MX(n->X), y = MY(n->Y);
        Box(canvas, x, y, x + w, y + h, B.NodeColor, n->Selected ? B.ColorAccent() : B.BorderColor);
        Fill(canvas, x, y, x + w, y + std::max(2, int(s * 34)), B.PanelColor);
    }
    for (const auto &rel : B.Model.Relations) {
        const TQBTable *f = B.FindTable(rel->FromTable);
        const TQBTable *t = B.FindTable(rel->ToTable);
        if (!f || !t || rel->FromField >= int(f->Fields.size()) || rel->ToField >= int(t->Fields.size()))
            continue;
        // Rows are placed as if the box were fully unfolded, ignoring Scroll and the ten-row limit
        // of FieldRowAnchorY: field 14 lies at 69 + 364 = 433 units below the top.
        Line(canvas, MX(f->X + f->Width), MY(f->Y + 26 * rel->FromField + 69), MX(t->X),
             MY(t->Y + 26 * rel->ToField + 69), B.RelationColor);
    }
    // The visible area's screen corners are turned into diagram units and then into minimap
    // pixels, so the mark shrinks as the zoom grows.
    const int vx0 = MX(B.ScreenToDiagramX(0)), vy0 = MY(B.ScreenToDiagramY(0));
    const int vx1 = MX(B.ScreenToDiagramX(a)), vy1 = MY(B.ScreenToDiagramY(bh));
    // The view mark is kept inside the frame so it does not spill over the diagram.
    canvas.save();
    canvas.setClipRect(QRect(a - 190, bh - 130, 181, 121));
    Box(canvas, vx0, vy0, vx1, vy1, std::nullopt, B.ColorAccent(), 1, Qt::DotLine);
    canvas.restore();
    Text(canvas, a - 187, bh - 128, QStringLiteral("MiniMap"), B.BorderColor, 7);
}

} // namespace qv
