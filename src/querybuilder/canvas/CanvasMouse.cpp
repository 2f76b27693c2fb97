/*
 * Turns mouse events on the canvas into clicks, selections, moves, resizes, links, panning,
 * scrolling and edits. MouseDown tests the areas in a fixed order, and the first hit consumes the
 * press; drags are recorded in B.Gesture, advanced by MouseMove and ended by MouseUp. A press on a
 * field row is kept apart in FieldPressNodeId and ticks the field only on release. Moves and
 * resizes open their undo step at the first real change and withdraw it if the box ends where it
 * began; DblClick uses the same history marks to take back two ticks. MouseWheel and DblClick get
 * no position and rely on MouseX and MouseY from the last press or move.
 */
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/LanguageManager.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/sql/QuerySql.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>

namespace qv {

namespace {

// Box geometry in screen pixels at the current zoom: left, top and right edge, scaled width and
// height, and the zoom itself.
struct TNodeGeom {
    int L, T, R, Wz, Hz;
    double Z;
};

TNodeGeom Geom(const TOstrivel &b, const TQBTable &n)
{
    // R is converted from the right edge in diagram units, while Wz is the scaled width cut to an
    // integer. The two are rounded separately, so L + Wz need not equal R at fractional zooms.
    const double z = b.Zoom;
    return {b.DiagramToScreenX(n.X), b.DiagramToScreenY(n.Y), b.DiagramToScreenX(n.X + n.Width), int(z * n.Width),
            int(z * CanvasBoxHeight(n)), z};
}

// Scales a length given for zoom 1 and cuts off the fraction: 16 at zoom 0.2 gives 3.
int Tz(int k, double z) { return int(k * z); }

// Both ends count as inside, unlike the half-open tests used for the tabs and the search row.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

} // namespace

// The edge can be grabbed only along the title band, the top 34 diagram units, which leaves the
// rest of the right side to the field ports. The reach of 5 pixels to either side does not shrink
// with the zoom.
bool TQBCanvas::IsOnResizeEdge(const TQBTable *node, int x, int y) const
{
    if (!node)
        return false;
    const int right = B.DiagramToScreenX(node->X + node->Width);
    const int top = B.DiagramToScreenY(node->Y);
    const int bottom = B.DiagramToScreenY(node->Y + 34);
    return std::abs(x - right) < 6 && y >= top && y <= bottom;
}

// The order of the tests is the rule here: toolbar, tab strips, join chooser, side panel, minimap,
// plan, then the boxes and their small controls, relations and finally empty space. Small targets
// must come before TableAt, which would otherwise claim the press for the whole box.
void TQBCanvas::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    B.setFocus();
    MouseX = x;
    MouseY = y;
    const bool left = button == Qt::LeftButton;
    if (left && y <= 31) {
        HandleToolbarClick(x, y);
        return;
    }
    // The group strip exists only while there are query tabs; without them a press at this height
    // goes on to the tests below.
    if (left && y >= 32 && y <= 59 && !B.QueryTabs.empty() && x < B.DiagramAreaWidth()) {
        int x0 = 0;
        for (const TQBTabGroup &g : CollectTabGroups()) {
            const int w = GroupBoxWidth(g.Name);
            if (x >= x0 && x < x0 + w) {
                if (Services.SwitchToQueryGroup)
                    Services.SwitchToQueryGroup(g.GroupId);
                if (Services.SetEditorTabGroupFilter)
                    Services.SetEditorTabGroupFilter(g.GroupId);
                break;
            }
            x0 += w;
        }
        return;
    }
    if (left && y >= 60 && y <= 87 && !B.QueryTabs.empty() && x < B.DiagramAreaWidth()) {
        int x0 = 0;
        for (const TQBTab &t : B.QueryTabs) {
            // A negative ActiveQueryGroup lets the tabs of every group through. A skipped tab adds
            // no width, so the next one takes its place.
            if (B.ActiveQueryGroup >= 0 && t.GroupId != B.ActiveQueryGroup)
                continue;
            const int w = TabBoxWidth(t.Name);
            // The last 14 pixels of a tab close it: a tab from 0 with width 80 closes at 66 to 79
            // and is switched to at 0 to 65. The method returns right after the hook, as the hook
            // may change the list being walked.
            if (x >= x0 + w - 14 && x < x0 + w) {
                if (Services.CloseQueryTab)
                    Services.CloseQueryTab(t.Id);
                return;
            }
            if (x >= x0 && x < x0 + w - 14) {
                if (Services.SwitchToQueryTab)
                    Services.SwitchToQueryTab(t.Id);
                return;
            }
            x0 += w;
        }
        if (x >= x0 && x < x0 + 28 && Services.AddQueryTab)
            Services.AddQueryTab(QStringLiteral("Query ") + QString::number(B.QueryTabs.size() + 1));
        return;
    }
    // While the chooser is open it takes every press that gets this far. A left press outside it
    // or a right press closes it; a press inside that hits no row leaves it open.
    if (B.Gesture.JoinPopupShown) {
        if (left) {
            const int row = JoinTypeChooserRowAt(x, y);
            if (row >= 0)
                ApplyJoinTypeChoice(ChooserRowJoinType(row));
            else {
                const QRect &r = B.Gesture.JoinPopupRect;
                const bool inside = x >= r.left() && x < r.right() && y >= r.top() && y < r.bottom();
                if (!inside)
                    CloseJoinTypeChooser();
            }
        } else if (button == Qt::RightButton) {
            CloseJoinTypeChooser();
        }
        return;
    }
    if (IsInSidePanel(x)) {
        if (left)
            HandleSidePanelClick(x, y);
        return;
    }
    auto startPan = [&] {
        B.Gesture.Panning = true;
        // The anchor is the pointer minus the pan, and MouseMove subtracts it again. Pressed at
        // 300 with PanX 50, the anchor is 250; moving to 320 gives PanX 70.
        B.Gesture.PanAnchorX = x - B.PanX;
        B.Gesture.PanAnchorY = y - B.PanY;
    };
    auto &nodes = B.Model.Nodes;
    if (left) {
        if (MiniMapContains(x, y)) {
            B.Gesture.MiniMapDrag = true;
            B.Gesture.MiniMapDragX = x;
            B.Gesture.MiniMapDragY = y;
            MiniMapNavigate(x, y);
            return;
        }
        // A press while the plan is shown only closes the plan and does nothing to the diagram.
        if (B.ExplainShown) {
            if (Services.HideExplainPlan)
                Services.HideExplainPlan();
            else {
                B.ExplainShown = false;
                B.PlanRows.clear();
                Repaint();
            }
            return;
        }
        if (shift & Qt::AltModifier) {
            startPan();
            return;
        }
        // Walked from the end of the list, so where boxes overlap the later one gets the press.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            if (IsOnResizeEdge(it->get(), x, y)) {
                // The undo step is recorded once the width really changes.
                B.Gesture.ResizeNode = it->get();
                B.Gesture.ResizeStartX = x;
                B.Gesture.ResizeStartWidth = (*it)->Width;
                return;
            }
        }
        for (const auto &n : nodes) {
            const int visible = std::min(int(n->Fields.size()), 10);
            const int R = B.DiagramToScreenX(n->X + n->Width);
            for (int k = 0; k < visible; ++k) {
                const int cy = FieldRowAnchorY(*n, n->Scroll + k);
                // A port is a circle of radius 9 pixels on the right edge, compared as squares: 6
                // across and 6 down gives 72 and hits, 7 and 6 gives 85 and misses. Scroll + k
                // turns the visible row into the field index.
                if ((x - R) * (x - R) + (y - cy) * (y - cy) <= 81) {
                    B.Gesture.FieldDrag = true;
                    B.Gesture.FieldDragNode = n->Id;
                    B.Gesture.FieldDragField = n->Scroll + k;
                    MouseX = x;
                    MouseY = y;
                    Repaint();
                    return;
                }
            }
        }
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            const TNodeGeom g = Geom(B, **it);
            const double z = g.Z;
            // At zoom 1 the remove button spans R-16 to R and T+6 to T+22. The method returns
            // straight after RemoveTable, since the iterator may no longer be valid.
            if (In(x, g.R - Tz(16, z), g.R) && In(y, g.T + Tz(6, z), g.T + Tz(6, z) + Tz(16, z))) {
                B.SaveUndo();
                RemoveTable((*it)->Id);
                return;
            }
        }
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            TQBTable &n = **it;
            const TNodeGeom g = Geom(B, n);
            const double z = g.Z;
            const int by = g.T + Tz(7, z), s = Tz(13, z);
            // Two buttons of 13 pixels at zoom 1: the one at R-47 ticks all fields, the one at
            // R-30 unticks them. The second ends at R-17, just short of the remove button.
            for (int off : {30, 47}) {
                const int bx = g.R - Tz(off, z);
                if (In(x, bx, bx + s) && In(y, by, by + s)) {
                    const bool on = off == 47;
                    const auto differs = [&](const TQBField &f) { return f.Selected != on; };
                    // A step is saved only if at least one field will change, so pressing the
                    // button again adds nothing to the history.
                    if (std::any_of(n.Fields.begin(), n.Fields.end(), differs))
                        B.SaveUndo();
                    for (TQBField &f : n.Fields)
                        f.Selected = on;
                    B.RefreshSQL();
                    Repaint();
                    return;
                }
            }
        }
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            const TNodeGeom g = Geom(B, **it);
            const double z = g.Z;
            const int top = g.T + Tz(34, z);
            if (x >= g.L && x < g.L + g.Wz && y >= top && y < top + Tz(22, z)) {
                FieldSearchPress(**it, x);
                return;
            }
        }
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            TQBTable &n = **it;
            const int count = int(n.Fields.size());
            if (count <= 10)
                continue;
            const TNodeGeom g = Geom(B, n);
            const double z = g.Z;
            const int s = Tz(12, z), ax = g.L + g.Wz - s - Tz(3, z);
            const int upY = g.T + Tz(34, z) + Tz(2, z);
            const int downY = g.T + g.Hz - s - Tz(2, z);
            if (n.Scroll > 0 && In(x, ax, ax + s) && In(y, upY, upY + s)) {
                --n.Scroll;
                Repaint();
                return;
            }
            // Scroll stops at count - 10, where the last ten fields are in view: with 14 fields it
            // goes no further than 4.
            if (n.Scroll < std::max(0, count - 10) && In(x, ax, ax + s) && In(y, downY, downY + s)) {
                ++n.Scroll;
                Repaint();
                return;
            }
        }
        if (TQBTable *node = B.TableAt(x, y)) {
            // Ctrl adds the box to the multiple selection or takes it out. SelectedNode stays as
            // it is and no move begins.
            if (shift & Qt::ControlModifier) {
                auto &sel = B.Selection;
                auto it = std::find(sel.begin(), sel.end(), node->Id);
                if (it != sel.end())
                    sel.erase(it);
                else
                    sel.push_back(node->Id);
                Repaint();
                return;
            }
            const int k = B.FieldRowAt(node, x, y);
            B.Selection.clear();
            if (B.SelectedNode && B.SelectedNode != node)
                B.SelectedNode->Selected = false;
            B.SelectedNode = node;
            node->Selected = true;
            if (B.SelectedRelation) {
                B.SelectedRelation->Selected = false;
                B.SelectedRelation = nullptr;
            }
            if (k >= 0) {
                // A field row is ticked by a click; a drag from it is no gesture and changes
                // nothing (links start at the port, moves at the title).
                FieldPressNodeId = node->Id;
                FieldPressIndex = k;
                FieldPressPoint = QPoint(x, y);
                Repaint();
                return;
            }
            // The snapshot of a possible move is taken when the node first moves, so a plain
            // selection click leaves the undo and redo history alone.
            B.Gesture.DragNode = node;
            // The grab point inside the box is kept in diagram units, so the box does not jump to
            // the pointer and the offset holds at any zoom.
            B.Gesture.DragOffsetX = B.ScreenToDiagramX(x) - node->X;
            B.Gesture.DragOffsetY = B.ScreenToDiagramY(y) - node->Y;
            // MouseUp compares the final position with this one to decide whether the move keeps
            // its undo step.
            DragStartX = node->X;
            DragStartY = node->Y;
            Repaint();
            return;
        }
        if (TQBRelation *rel = B.RelationAt(x, y)) {
            if (B.SelectedRelation)
                B.SelectedRelation->Selected = false;
            B.SelectedRelation = rel;
            rel->Selected = true;
            if (B.SelectedNode) {
                B.SelectedNode->Selected = false;
                B.SelectedNode = nullptr;
            }
            Repaint();
            return;
        }
        B.Selection.clear();
        if (B.SelectedNode) {
            B.SelectedNode->Selected = false;
            B.SelectedNode = nullptr;
        }
        if (B.SelectedRelation) {
            B.SelectedRelation->Selected = false;
            B.SelectedRelation = nullptr;
        }
        B.Gesture.RubberBand = true;
        B.Gesture.RubberStart = QPoint(x, y);
        B.Gesture.RubberCurrent = QPoint(x, y);
        Repaint();
        return;
    }
    if (button == Qt::RightButton) {
        TQBTable *node = B.TableAt(x, y);
        const int k = node ? B.FieldRowAt(node, x, y) : -1;
        if (node && k >= 0) {
            // The table and row are stored before the menu opens, as DblClick also does before it
            // calls OnFieldMenuCommand.
            B.Gesture.FieldMenuTable = node;
            B.Gesture.FieldMenuIndex = k;
            const QPoint g = B.mapToGlobal(QPoint(x, y));
            ShowFieldPopupMenu(node, k, g.x(), g.y());
            return;
        }
        startPan();
    }
}

// With a search text present, the right 16 pixels of the row (at zoom 1) clear it; elsewhere the
// text is asked for. FoundField is the index of the first match or -1, and an empty text just ends
// the search.
void TQBCanvas::FieldSearchPress(TQBTable &node, int x)
{
    const TNodeGeom g = Geom(B, node);
    if (!node.FieldSearch.isEmpty() && x >= g.L + g.Wz - Tz(16, g.Z)) {
        node.FieldSearch.clear();
        node.FoundField = -1;
        Repaint();
        return;
    }
    QString text = node.FieldSearch;
    if (!Ask(QStringLiteral("Search field"), QStringLiteral("Partial text (case-insensitive):"), text))
        return;
    node.FieldSearch = text.trimmed();
    node.FoundField = -1;
    if (!node.FieldSearch.isEmpty()) {
        const QString key = node.FieldSearch.toUpper();
        const int count = int(node.Fields.size());
        for (int i = 0; i < count; ++i) {
            if (!node.Fields[size_t(i)].Name.toUpper().contains(key))
                continue;
            node.FoundField = i;
            const int v = std::min(count, 10);
            // Scrolls only if the match is out of view, and then puts about half a window above
            // it. With 30 fields, a match at 20 gives Scroll 15; a match at 28 would give 23 and
            // is held at 20.
            if (i < node.Scroll || i >= node.Scroll + v) {
                node.Scroll = std::max(0, i - v / 2);
                node.Scroll = std::min(node.Scroll, std::max(0, count - 10));
            }
            break;
        }
    }
    Repaint();
}

void TQBCanvas::MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    MouseX = x;
    MouseY = y;
    if (B.Gesture.JoinPopupShown) {
        const int h = JoinTypeChooserRowAt(x, y);
        if (h != B.Gesture.JoinPopupHover) {
            B.Gesture.JoinPopupHover = h;
            Repaint();
        }
        return;
    }
    if (B.Gesture.MiniMapDrag) {
        MiniMapNavigate(x, y);
        return;
    }
    // Once the pointer has travelled the platform's drag distance the press is forgotten, so the
    // release ticks nothing. Smaller jitters still count as a click.
    if (FieldPressNodeId >= 0) {
        if ((QPoint(x, y) - FieldPressPoint).manhattanLength() >= QApplication::startDragDistance())
            FieldPressNodeId = FieldPressIndex = -1;
        return;
    }
    if (IsInSidePanel(x))
        return;
    if (B.Gesture.Panning) {
        B.PanX = x - B.Gesture.PanAnchorX;
        B.PanY = y - B.Gesture.PanAnchorY;
        Repaint();
        return;
    }
    if (B.Gesture.ResizeNode) {
        // Pixels are divided by the zoom to get diagram units: 30 pixels at zoom 0.5 widen the box
        // by 60. The result is held between 100 and 600.
        int w = B.Gesture.ResizeStartWidth + int((x - B.Gesture.ResizeStartX) / B.Zoom);
        w = std::clamp(w, 100, 600);
        if (w != B.Gesture.ResizeNode->Width) {
            // The step must be opened before the new width is stored, or the snapshot would
            // already contain it.
            OpenGestureStep(Tr(QStringLiteral("qb.u_resize_table")));
            B.Gesture.ResizeNode->Width = w;
        }
        Repaint();
        return;
    }
    if (B.Gesture.RubberBand) {
        B.Gesture.RubberCurrent = QPoint(x, y);
        Repaint();
        return;
    }
    if (B.Gesture.FieldDrag) {
        Repaint();
        return;
    }
    if (B.Gesture.DragNode) {
        // Positions snap down to a grid of 20 and never go below 0: 137 becomes 120, and -45
        // becomes 0.
        const int nx = std::max(0, (B.ScreenToDiagramX(x) - B.Gesture.DragOffsetX) / 20 * 20);
        const int ny = std::max(0, (B.ScreenToDiagramY(y) - B.Gesture.DragOffsetY) / 20 * 20);
        if (nx != B.Gesture.DragNode->X || ny != B.Gesture.DragNode->Y) {
            OpenGestureStep(QString());
            B.Gesture.DragNode->X = nx;
            B.Gesture.DragNode->Y = ny;
        }
        Repaint();
        return;
    }
    Qt::CursorShape cursor = Qt::ArrowCursor;
    for (const auto &n : B.Model.Nodes)
        if (IsOnResizeEdge(n.get(), x, y)) {
            cursor = Qt::SizeHorCursor;
            break;
        }
    if (B.cursor().shape() != cursor)
        B.setCursor(cursor);
}

// Copies the undo and redo lists with their captions. It has to run before the new step is pushed,
// since these copies are what Restore puts back.
void TQBCanvas::THistoryMark::Take(const TOstrivel &b)
{
    Undo = b.UndoStates;
    UndoCaptions = b.UndoCaptions;
    Redo = b.RedoStates;
    RedoCaptions = b.RedoCaptions;
    Set = true;
}

// Records the undo depth right after the push, by which Restore recognises that no further step
// has been added.
void TQBCanvas::THistoryMark::Pushed(const TOstrivel &b) { Count = int(b.UndoStates.size()); }

// Puts the saved lists back only if the marked step is still the newest. With Count 5, a depth of
// 6 or any redo entry means the history has moved on; then nothing changes and the result is
// false.
bool TQBCanvas::THistoryMark::Restore(TOstrivel &b) const
{
    if (!Set || int(b.UndoStates.size()) != Count || !b.RedoStates.isEmpty())
        return false;
    b.UndoStates = Undo;
    b.UndoCaptions = UndoCaptions;
    b.RedoStates = Redo;
    b.RedoCaptions = RedoCaptions;
    return true;
}

// Called on each change during a drag, but only the first call pushes a step, so a whole move or
// resize is one undo.
void TQBCanvas::OpenGestureStep(const QString &caption)
{
    if (FGesture.Set)
        return;
    // Nothing has changed since the press, so the snapshot is the state before the gesture.
    FGesture.Take(B);
    B.PushUndo(caption);
    FGesture.Pushed(B);
}

// The mark is reset in either case, so that the next gesture can open a step of its own.
void TQBCanvas::CloseGestureStep(bool changed)
{
    // A box dragged back to where it was leaves the history as it found it.
    if (FGesture.Set && !changed)
        FGesture.Restore(B);
    FGesture = THistoryMark();
}

// Remembers the last two ticks, the older in slot 0, for DblClick to compare. It must be called
// before the field is flipped, so that the snapshot holds the old state.
void TQBCanvas::PushToggleStep(int nodeId, int field)
{
    FToggles[0] = std::move(FToggles[1]);
    FToggles[1] = TToggleMark{nodeId, field, {}};
    FToggles[1].History.Take(B);
    B.PushUndo(Tr(QStringLiteral("qb.u_toggle_field")));
    FToggles[1].History.Pushed(B);
}

void TQBCanvas::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    if (FieldPressNodeId >= 0) {
        // The press kept an id rather than a pointer, so a box removed in the meantime is simply
        // not found. The field index is checked against the current list for the same reason.
        TQBTable *node = B.FindTable(FieldPressNodeId);
        const int k = FieldPressIndex;
        FieldPressNodeId = FieldPressIndex = -1;
        if (node && k < int(node->Fields.size())) {
            PushToggleStep(node->Id, k);
            node->Fields[size_t(k)].Selected = !node->Fields[size_t(k)].Selected;
            B.RefreshSQL();
            Repaint();
        }
        return;
    }
    if (B.Gesture.ResizeNode) {
        // The widths are compared before ResizeNode is cleared, as the comparison reads through
        // it.
        CloseGestureStep(B.Gesture.ResizeNode->Width != B.Gesture.ResizeStartWidth);
        B.Gesture.ResizeNode = nullptr;
        Repaint();
        return;
    }
    // A box whose gesture ended by its removal has changed in any case.
    CloseGestureStep(!B.Gesture.DragNode || B.Gesture.DragNode->X != DragStartX || B.Gesture.DragNode->Y != DragStartY);
    if (B.Gesture.RubberBand) {
        FinishRubberBand();
        return;
    }
    B.Gesture.MiniMapDrag = false;
    B.Gesture.Panning = false;
    B.Gesture.DragNode = nullptr;
    if (B.Gesture.FieldDrag) {
        B.Gesture.FieldDrag = false;
        TQBTable *n = B.TableAt(x, y);
        const int r = n ? B.FieldRowAt(n, x, y) : -1;
        // A link needs a release on a field row of a different box, and the source box must still
        // exist. The Pending members carry both ends to the chooser and are filled before it
        // opens.
        if (n && n->Id != B.Gesture.FieldDragNode && r >= 0 && B.FindTable(B.Gesture.FieldDragNode)) {
            PendingFromTableId = B.Gesture.FieldDragNode;
            PendingFromFieldIndex = B.Gesture.FieldDragField;
            PendingToTableId = n->Id;
            PendingToFieldIndex = r;
            OpenJoinTypeChooser(x, y);
        }
        B.Gesture.FieldDragNode = -1;
        B.Gesture.FieldDragField = -1;
        Repaint();
    }
}

// Replaces the selection with the boxes whose centre lies in the band; they need not fit inside
// it. A box at X 100 with Width 200 has its centre at 200, so a band from 150 to 250 catches it
// horizontally. Taking min and max lets the band be drawn in any direction.
void TQBCanvas::FinishRubberBand()
{
    const QPoint a = B.Gesture.RubberStart, c = B.Gesture.RubberCurrent;
    const int x0 = B.ScreenToDiagramX(std::min(a.x(), c.x()));
    const int y0 = B.ScreenToDiagramY(std::min(a.y(), c.y()));
    const int x1 = B.ScreenToDiagramX(std::max(a.x(), c.x()));
    const int y1 = B.ScreenToDiagramY(std::max(a.y(), c.y()));
    B.Selection.clear();
    for (const auto &n : B.Model.Nodes) {
        const int cx = n->X + n->Width / 2;
        const int cy = n->Y + CanvasBoxHeight(*n) / 2;
        if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1)
            B.Selection.push_back(n->Id);
    }
    B.Gesture.RubberBand = false;
    Repaint();
}

// Only the sign of delta counts, so each call is one step. The plan has priority, then the open
// side panel, then a box with more than ten fields; otherwise the wheel zooms.
void TQBCanvas::MouseWheel(int delta)
{
    const bool up = delta > 0;
    if (B.ExplainShown) {
        int s = B.ExplainScroll + (up ? -3 : 3);
        s = std::max(0, s);
        // The limit leaves the last 20 rows in view: 50 rows scroll to 30 at most, and 20 or fewer
        // stay at 0.
        s = std::min(s, std::max(0, int(B.PlanRows.size()) - 20));
        B.ExplainScroll = s;
        Repaint();
        return;
    }
    if (B.ShowSidePanel() && MouseX >= B.DiagramAreaWidth() && !B.SidePanelCollapsed) {
        int s = B.SidePanelScroll + (up ? -30 : 30);
        s = std::max(0, s);
        s = std::min(s, std::max(0, B.SidePanelContentHeight - B.height() + 40));
        B.SidePanelScroll = s;
        Repaint();
        return;
    }
    TQBTable *n = B.TableAt(MouseX, MouseY);
    if (n && n->Fields.size() > 10) {
        // More than ten fields are guaranteed here, which keeps the upper bound above the lower
        // one, as std::clamp requires.
        n->Scroll = std::clamp(n->Scroll + (up ? -1 : 1), 0, int(n->Fields.size()) - 10);
        Repaint();
        return;
    }
    // The second factor is 1 / 1.1, so one step in and one step out return to the same zoom,
    // except at the limits 0.2 and 4.0.
    B.Zoom = std::clamp(B.Zoom * (up ? 1.1 : 0.9090909090909091), 0.2, 4.0);
    Repaint();
}

void TQBCanvas::DblClick()
{
    const int x = MouseX, y = MouseY;
    if (IsInSidePanel(x))
        return;
    TQBTable *node = B.TableAt(x, y);
    if (!node)
        return;
    if (node->Kind == nkSubquery) {
        SubqueryEditor(*node);
        return;
    }
    if (node->Kind == nkNote) {
        QString text = node->NoteText;
        // Cancelling or leaving the text as it was adds no undo step; the alias and comment
        // prompts below follow the same rule.
        if (!Ask(QStringLiteral("Edit note"), QStringLiteral("Text:"), text) || text == node->NoteText)
            return;
        B.SaveUndo();
        node->NoteText = text;
        Repaint();
        return;
    }
    const int k = B.FieldRowAt(node, x, y);
    if (k >= 0) {
        // Both presses of the double click ticked the field, which is as it was: their two
        // steps leave the history, so an undo after the editor undoes the editor's change.
        const TToggleMark &first = FToggles[0], &second = FToggles[1];
        // Both ticks must concern this very field and be the two newest steps. From a depth of 3
        // the ticks record 4 and 5; restoring the second brings the depth back to 4, which the
        // first needs for its own restore to 3.
        if (first.NodeId == node->Id && first.Field == k && second.NodeId == node->Id && second.Field == k
            && second.History.Count == int(B.UndoStates.size()) && first.History.Count == second.History.Count - 1
            && second.History.Restore(B)) {
            first.History.Restore(B);
        }
        // The marks are dropped even if nothing was restored, so a later double click cannot match
        // old ticks.
        FToggles[0] = FToggles[1] = TToggleMark();
        TQBField &f = node->Fields[size_t(k)];
        if (f.CaseEnabled) {
            B.Gesture.FieldMenuTable = node;
            B.Gesture.FieldMenuIndex = k;
            OnFieldMenuCommand(10);
            return;
        }
        QString alias = f.Alias;
        if (!Ask(QStringLiteral("Column alias"),
                 node->Name + QLatin1Char('.') + f.Name + QStringLiteral("  ->  alias (empty = none):"), alias)
            || TrimControl(alias) == f.Alias)
            return;
        B.SaveUndo();
        f.Alias = TrimControl(alias);
        B.RefreshSQL();
        Repaint();
        return;
    }
    const int top = B.DiagramToScreenY(node->Y);
    // Below the fields only the title band reacts; a double click elsewhere on the box does
    // nothing.
    const int band = int(B.Zoom * 34);
    if (y < top || y >= top + band)
        return;
    const int right = B.DiagramToScreenX(node->X) + int(node->Width * B.Zoom);
    // The right 30 pixels of the title edit the comment, the rest of it the alias. This width is
    // in screen pixels and does not follow the zoom.
    if (x >= right - 30 && x < right) {
        QString comment = node->Comment;
        if (!Ask(QStringLiteral("Table comment"), QStringLiteral("COMMENT ON TABLE ") + node->Name + QStringLiteral(" IS:"),
                 comment)
            || comment == node->Comment)
            return;
        B.SaveUndo();
        node->Comment = comment;
    } else {
        QString alias = node->Alias;
        if (!Ask(QStringLiteral("Table alias"), QStringLiteral("Alias for ") + node->Name + QStringLiteral(" (empty=none):"),
                 alias)
            || TrimControl(alias) == node->Alias)
            return;
        B.SaveUndo();
        node->Alias = TrimControl(alias);
    }
    B.RefreshSQL();
    Repaint();
}

} // namespace qv
