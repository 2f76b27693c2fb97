// The chart control of the analytics panel: paints bar, line, area and pie
// charts of a result and saves them as PNG or SVG.
#pragma once

#include "editor/charts/ChartModel.h"

#include <QWidget>

class QPainter;

namespace qv {

class TFDChart : public QWidget {
    Q_OBJECT
public:
    explicit TFDChart(QWidget *parent = nullptr);

    void SetOptions(const TFDChartOptions &options);
    void LoadFromDataSet(const TResultModel *result, const TFDChartOptions &options);
    const TFDChartData &Data() const { return FData; }

    void DrawChart(QPainter &p, int width, int height) const;
    // Each writes the whole file or leaves the old one, false with the reason in error.
    bool SaveToPNG(const QString &fileName, QString *error = nullptr) const;
    QString BuildSvg(int width, int height) const { return FData.BuildSvg(width, height); }
    bool SaveToSVG(const QString &fileName, QString *error = nullptr) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void DrawAxes(QPainter &p, const QRect &plot) const;
    void DrawBars(QPainter &p, const QRect &plot) const;
    void DrawLines(QPainter &p, const QRect &plot) const;
    void DrawAreas(QPainter &p, const QRect &plot) const;
    void DrawPie(QPainter &p, const QRect &plot) const;
    void DrawLegend(QPainter &p, int width) const;

    TFDChartData FData;
};

} // namespace qv
