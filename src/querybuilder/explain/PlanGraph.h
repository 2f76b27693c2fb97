// The plan graph: plan rows turned into linked, laid-out boxes with the plan's
// summary figures, the colours a box takes from its operation and its cost, the
// detail and tuning hint of a clicked box, and the painter that draws it all on
// any canvas (the window's and an exported image's).
#pragma once

#include "platform/Colors.h"
#include "querybuilder/QBRecords.h"

#include <QImage>
#include <QSize>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;

namespace qv {

struct TPlanGraphModel {
    std::vector<TQBPlanGraphNode> Nodes;
    std::vector<std::vector<int>> LevelBuckets;
    double MaxCost = 0.0;
    double TotalCost = 0.0;
    int Scans = 0, Joins = 0, Sorts = 0, Aggregations = 0;
    int CanvasWidth = 640, CanvasHeight = 380;
};

TPlanGraphModel BuildPlanGraph(const std::vector<TQBPlanRow> &rows);

// What the painter and the gesture handlers share.
struct TGraphState {
    const std::vector<TQBPlanGraphNode> *Nodes = nullptr;
    double MaxCost = 0.0;
    double TotalCost = 0.0;
    int SelectedIndex = -1;
    int HoverIndex = -1;
};

// cost / maxCost, or 0 without a highest cost or a cost.
double ImpactRatio(double cost, double maxCost);
TColor NodeFillColor(const QString &text, double ratio);
TColor NodeBorderColor(const QString &text, double ratio);
TColor CostTextColor(double ratio);
// The border of a hovered box: each colour part raised by 60, capped at 255.
TColor HoverColor(TColor border);

// The last box holding the point (edges included), -1 for none.
int PlanNodeAt(const std::vector<TQBPlanGraphNode> &nodes, int x, int y);

// The operation text in two lines within limit pixels as width() measures them; a line
// of fewer than five characters is never cut.
void SplitNodeText(const QString &text, int limit, const std::function<int(const QString &)> &width, QString *line1,
                   QString *line2);

QString NodeDetailTitle(const TGraphState &state, int index);
QStringList NodeDetailLines(const TGraphState &state, int index);
QString NodeHint(const TQBPlanGraphNode &node, double maxCost);

void PaintPlanGraph(QPainter &canvas, const TGraphState &state, const QSize &area);
// The graph as an image of its own size (the largest box corner plus 20); null without nodes.
QImage RenderPlanGraph(const TGraphState &state);

} // namespace qv
