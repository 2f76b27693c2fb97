// Diagram geometry shared by painting, mouse handling and the editing commands:
// box heights, diagram/screen conversion, hit tests and the free-place search.
#pragma once

#include "querybuilder/QBModel.h"

#include <QRect>

namespace qv {

constexpr int QBHeaderHeight = 56;
constexpr int QBFieldRowHeight = 26;
constexpr int QBVisibleFieldRows = 10;

// The view parameters the geometry depends on.
struct TQBView {
    double Zoom = 1.0;
    int PanX = 0;
    int PanY = 0;
    bool HasQueryTabs = false;
    bool ShowSidePanel = true;
    bool SidePanelCollapsed = false;
    int SidePanelWidth = 240;
    int ControlWidth = 900;

    int DiagramTopOffset() const { return HasQueryTabs ? 88 : 32; }
    int DiagramAreaWidth() const;
    int DiagramToScreenX(int x) const;
    int DiagramToScreenY(int y) const;
    int ScreenToDiagramX(int x) const;
    int ScreenToDiagramY(int y) const;
};

// Capped box height (at most 10 field rows for table nodes).
int NodeBoxHeight(const TQBTable &node);
// Box height counting every field row, as the diagram bounds need it.
int NodeFullHeight(const TQBTable &node);

// (left, top, right, bottom) as a QRect built from those four values.
struct TQBBounds {
    int Left, Top, Right, Bottom;
};
TQBBounds DiagramBounds(const TQBModel &model);

TQBTable *TableAt(const TQBModel &model, const TQBView &view, int sx, int sy);
int FieldRowAt(const TQBTable *node, const TQBView &view, int sx, int sy);
TQBRelation *RelationAt(const TQBModel &model, const TQBView &view, int sx, int sy);
void FindFreePosition(const TQBModel &model, int height, int &x, int &y);

} // namespace qv
