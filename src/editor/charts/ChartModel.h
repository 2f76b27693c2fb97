// The data and geometry of the analytics chart: options, points read from a
// result, the value range, the plot rectangle and the SVG document. Plain
// QtCore; the chart control paints the same geometry.
#pragma once

#include "editor/results/ResultTypes.h"

#include <QRect>
#include <QString>
#include <QVector>

namespace qv {

class TResultModel;

struct TFDChartSeries {
    QString Name;
    int FieldIndex = 0;
    quint32 Color = 0; // 0xBBGGRR
    bool Visible = true;
};

struct TFDChartOptions {
    int ChartType = 0; // 0 bar, 1 line, 2 area, 3 pie
    QString Title;
    int XColumn = 0;
    bool ShowLegend = true;
    bool ShowGrid = true;
    bool ShowValues = false;
    bool VerticalLabels = false;
    QVector<TFDChartSeries> Series;
};

struct TFDChartPoint {
    QString Label;
    QVector<double> Values;
};

extern const quint32 SeriesPalette[8];

QString FormatChartNumber(double v, int decimals);
QString ChartAxisText(double v);  // compact number of the value axis
QString ChartBarText(double v);   // compact number of a bar's value label
QString ColorToSvgHex(quint32 color);
QString SvgEscape(const QString &s);
// Each channel raised by 0x30, capped at 0xFF.
quint32 LightenColor(quint32 color);
// Each channel halved and raised by 16.
quint32 DarkenColor(quint32 color);
QString CutLabel(const QString &s, int limit); // more than limit characters: limit-1 and "…"

class TFDChartData {
public:
    TFDChartOptions Options;
    QVector<TFDChartPoint> FPoints;
    double FMinValue = 0.0;
    double FMaxValue = 1.0;

    void SetOptions(const TFDChartOptions &o) { Options = o; }
    void LoadFromRows(const QList<TResultField> &fields, const QVector<TResultRow> &rows, const TFDChartOptions &o);
    // Reads the rows the result holds; a null result loads nothing.
    void LoadFromDataSet(const TResultModel *result, const TFDChartOptions &o);

    QRect GetPlotRect(int width, int height) const;
    double ValueToY(double v, const QRect &plot) const;
    bool Empty() const { return FPoints.isEmpty() || Options.Series.isEmpty(); }

    QString BuildSvg(int width, int height) const;
};

} // namespace qv
