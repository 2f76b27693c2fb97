/*
 * Paints bar, line, area and pie charts and exports them as PNG or SVG. SetOptions and
 * LoadFromDataSet change the shared FData and schedule a repaint; the drawing methods only read
 * it. DrawChart is the common path for the screen and the PNG image: background, title, axes,
 * data, then legend, so later parts cover earlier ones. FData supplies the plot rectangle and the
 * conversion from values to y positions, which are cut to whole pixels here.
 */
#include "editor/charts/ChartControl.h"

#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/Colors.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace qv {

namespace {

QColor C(quint32 v) { return TColorToQColor(v); }

// Starts from the painter's current font, so the family is kept, but bold is switched off unless
// it is asked for.
void SetFont(QPainter &p, int size, bool bold = false)
{
    QFont f = p.font();
    f.setPointSize(size);
    f.setBold(bold);
    p.setFont(f);
}

int TextW(QPainter &p, const QString &s) { return p.fontMetrics().horizontalAdvance(s); }
int TextH(QPainter &p) { return p.fontMetrics().height(); }

// Draws text with its top-left corner at (x, y).
void TextAt(QPainter &p, int x, int y, const QString &s)
{
    p.drawText(x, y + p.fontMetrics().ascent(), s);
}

// The right edge of the plot counts as exclusive, so its width is right minus left. n is a divisor
// and has to be above zero. With left 60, right 460 and 4 categories the step is 100, and
// CategoryX puts the category centres at 110, 210, 310 and 410.
double CategoryStep(const QRect &plot, int n) { return double(plot.right() - plot.left()) / n; }
int CategoryX(const QRect &plot, double step, int j) { return plot.left() + int(std::trunc((j + 0.5) * step)); }

} // namespace

TFDChart::TFDChart(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // Tells Qt not to erase the widget before painting, so DrawChart must cover the whole area;
    // its first fillRect does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFDChart::SetOptions(const TFDChartOptions &options)
{
    FData.SetOptions(options);
    update();
}

void TFDChart::LoadFromDataSet(const TResultModel *result, const TFDChartOptions &options)
{
    FData.LoadFromDataSet(result, options);
    update();
}

void TFDChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrawChart(p, width(), height());
}

void TFDChart::DrawChart(QPainter &p, int w, int h) const
{
    p.fillRect(0, 0, w, h, C(0x161B22));
    const TFDChartOptions &o = FData.Options;
    if (FData.Empty()) {
        p.setPen(C(0x808898));
        SetFont(p, 10);
        const QString t = Tr(QStringLiteral("chart.no_data_hint"));
        TextAt(p, w / 2 - TextW(p, t) / 2, h / 2, t);
        return;
    }
    if (!o.Title.isEmpty()) {
        p.setPen(C(0xC9D1D9));
        SetFont(p, 11, true);
        TextAt(p, w / 2 - TextW(p, o.Title) / 2, 10, o.Title);
        SetFont(p, 11, false);
    }
    const QRect plot = FData.GetPlotRect(w, h);
    p.fillRect(QRect(QPoint(plot.left(), plot.top()), QPoint(plot.right() - 1, plot.bottom() - 1)), C(0x0D1117));
    if (o.ChartType != 3)
        DrawAxes(p, plot);
    // Any other type draws no data, only the axes and, if enabled, the legend.
    switch (o.ChartType) {
    case 0: DrawBars(p, plot); break;
    case 1: DrawLines(p, plot); break;
    case 2: DrawAreas(p, plot); break;
    case 3: DrawPie(p, plot); break;
    default: break;
    }
    if (o.ShowLegend)
        DrawLegend(p, w);
}

void TFDChart::DrawAxes(QPainter &p, const QRect &plot) const
{
    const TFDChartOptions &o = FData.Options;
    p.setPen(QPen(C(0x444C56), 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    p.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
    SetFont(p, 7);
    // Six ticks split the range into five equal parts: a minimum of 0 and a maximum of 50 give 0,
    // 10, 20, 30, 40 and 50.
    for (int i = 0; i <= 5; ++i) {
        const double v = FData.FMinValue + (FData.FMaxValue - FData.FMinValue) * i / 5;
        const int y = int(std::trunc(FData.ValueToY(v, plot)));
        if (o.ShowGrid) {
            p.setPen(QPen(C(0x30363F), 1, Qt::DotLine));
            p.drawLine(plot.left(), y, plot.right(), y);
        }
        p.setPen(QPen(C(0x444C56), 1));
        p.drawLine(plot.left() - 4, y, plot.left(), y);
        p.setPen(C(0x808898));
        TextAt(p, 2, y - TextH(p) / 2, ChartAxisText(v));
    }
    const int n = FData.FPoints.size();
    const double step = CategoryStep(plot, n);
    p.setPen(C(0x808898));
    for (int j = 0; j < n; ++j) {
        const int x = CategoryX(plot, step, j);
        QString label = FData.FPoints[j].Label;
        // The text is turned to read upwards. Its origin lies one text width further down, so that
        // it ends 4 pixels below the axis. The font is set before save(), so restore() doesn't
        // bring back the former one; that is what old is for.
        if (o.VerticalLabels) {
            QFont f(QStringLiteral("Segoe UI"));
            f.setPixelSize(8);
            const QFont old = p.font();
            p.setFont(f);
            label = CutLabel(label, 16);
            const int tw = TextW(p, label), th = TextH(p);
            p.save();
            p.translate(x + th / 2, plot.bottom() + 4 + tw);
            p.rotate(-90);
            p.drawText(0, 0, label);
            p.restore();
            p.setFont(old);
        } else {
            // Allows one character per 8 pixels of category width: a step of 100 gives a limit of
            // 12. Below 4, which means a step under 32, the label is left whole.
            const int limit = int(std::trunc(step * 0.125));
            if (limit >= 4)
                label = CutLabel(label, limit);
            TextAt(p, x - TextW(p, label) / 2, plot.bottom() + 4, label);
        }
    }
}

void TFDChart::DrawBars(QPainter &p, const QRect &plot) const
{
    const TFDChartOptions &o = FData.Options;
    const int n = FData.FPoints.size(), s = o.Series.size();
    if (!n || !s)
        return;
    // Each category is g wide: a tenth stays free on either side and the series share the rest.
    // For a width of 400, 4 categories and 2 series, g is 100, b is 40 and gap is 10, so the
    // second bar of the second category starts at left + 150. Bars are one pixel narrower than
    // their slot to keep neighbours apart. Hidden series keep their slot, as s counts them too.
    const double g = double(plot.right() - plot.left()) / n, b = g * 0.8 / s, gap = g * 0.1;
    const int bw = int(std::trunc(b)) - 1, half = bw / 2;
    SetFont(p, 7);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < s; ++k) {
            const TFDChartSeries &se = o.Series[k];
            if (!se.Visible)
                continue;
            const double v = FData.FPoints[j].Values.value(k);
            const int x = plot.left() + int(std::trunc(b * k + (g * j + gap)));
            // Bars grow from the zero line, and the ordering below lets negative values hang under
            // it. A value of 0 gives an empty rectangle, leaving just the light edge line.
            const int y0 = int(std::trunc(FData.ValueToY(0, plot))), y1 = int(std::trunc(FData.ValueToY(v, plot)));
            const int top = qMin(y0, y1), bottom = qMax(y0, y1);
            p.fillRect(QRect(QPoint(x, top), QPoint(x + bw - 1, bottom - 1)), C(se.Color));
            p.setPen(QPen(C(LightenColor(se.Color)), 1));
            p.drawLine(x, top, x + bw, top);
            if (o.ShowValues) {
                const QString t = ChartBarText(v);
                p.setPen(C(0xC9D1D9));
                int ty = top - TextH(p) - 2;
                // A label that would rise above the plot is moved inside, just under the bar's top
                // edge.
                if (ty < plot.top())
                    ty = top + 2;
                TextAt(p, x + half - TextW(p, t) / 2, ty, t);
            }
        }
}

void TFDChart::DrawLines(QPainter &p, const QRect &plot) const
{
    const TFDChartOptions &o = FData.Options;
    const int n = FData.FPoints.size();
    const double step = CategoryStep(plot, n);
    for (int k = 0; k < o.Series.size(); ++k) {
        const TFDChartSeries &se = o.Series[k];
        if (!se.Visible)
            continue;
        QPolygon poly;
        for (int j = 0; j < n; ++j)
            poly << QPoint(CategoryX(plot, step, j), int(std::trunc(FData.ValueToY(FData.FPoints[j].Values.value(k), plot))));
        p.setPen(QPen(C(se.Color), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
        p.setPen(QPen(C(se.Color), 1));
        p.setBrush(C(se.Color));
        // The markers are drawn after the line so they sit on top of it. With a single point the
        // polyline draws nothing and the marker alone shows the value.
        for (const QPoint &pt : poly)
            p.drawEllipse(QRect(pt.x() - 4, pt.y() - 4, 8, 8));
    }
    p.setBrush(Qt::NoBrush);
}

void TFDChart::DrawAreas(QPainter &p, const QRect &plot) const
{
    const TFDChartOptions &o = FData.Options;
    const int n = FData.FPoints.size();
    const double step = CategoryStep(plot, n);
    const int y0 = int(std::trunc(FData.ValueToY(0, plot)));
    // Runs backwards so that the first series is painted last and stays in front of the others.
    for (int k = o.Series.size() - 1; k >= 0; --k) {
        const TFDChartSeries &se = o.Series[k];
        if (!se.Visible)
            continue;
        QPolygon data;
        for (int j = 0; j < n; ++j)
            data << QPoint(CategoryX(plot, step, j), int(std::trunc(FData.ValueToY(FData.FPoints[j].Values.value(k), plot))));
        QPolygon area;
        // Closes the shape down to the zero line at both ends. The x positions equal CategoryX for
        // the first and last category, so the sides are vertical.
        area << QPoint(plot.left() + int(std::trunc(step * 0.5)), y0) << data
             << QPoint(plot.left() + int(std::trunc(step * (n - 0.5))), y0);
        p.setPen(Qt::NoPen);
        p.setBrush(C(DarkenColor(se.Color)));
        p.drawPolygon(area);
        p.setBrush(Qt::NoBrush);
        // The outline is a separate polyline along the data; outlining the polygon itself would
        // also draw its sides and base.
        p.setPen(QPen(C(se.Color), 2));
        p.drawPolyline(data);
    }
}

void TFDChart::DrawPie(QPainter &p, const QRect &plot) const
{
    double total = 0;
    // The pie uses the first series only. Absolute values make a negative value count by its size,
    // and a total of zero returns before it could be used as a divisor.
    for (const TFDChartPoint &pt : FData.FPoints)
        total += std::fabs(pt.Values.value(0));
    if (total == 0.0)
        return;
    const int size = qMin(plot.right() - plot.left(), plot.bottom() - plot.top());
    const int cx = (plot.left() + plot.right()) / 2, cy = (plot.top() + plot.bottom()) / 2;
    const int r = size / 2 - 10;
    const double lr = 0.65 * r;
    SetFont(p, 8);
    // Starts at the top and runs clockwise, because y grows downwards on screen. A first share of
    // 0.25 has a sweep of 90 degrees, so Qt gets start 1440 and span -1440, and the label lies
    // halfway, to the upper right of the centre.
    double start = -M_PI / 2;
    for (int i = 0; i < qMin<int>(FData.FPoints.size(), 16); ++i) {
        const double share = std::fabs(FData.FPoints[i].Values.value(0)) / total;
        const double sweep = 2 * M_PI * share;
        if (sweep > 0) {
            p.setPen(QPen(C(0x161B22), 2));
            p.setBrush(C(SeriesPalette[i % 8]));
            // Qt angles run counter-clockwise in 1/16 degree; screen angles here run clockwise.
            p.drawPie(QRect(cx - r, cy - r, 2 * r, 2 * r), int(-start * 180 / M_PI * 16), int(-sweep * 180 / M_PI * 16));
        }
        const double mid = start + sweep / 2;
        const QString t = FormatChartNumber(share * 100, 0) + QLatin1Char('%');
        p.setPen(C(0xC9D1D9));
        TextAt(p, cx + int(std::trunc(std::cos(mid) * lr)) - TextW(p, t) / 2, cy + int(std::trunc(std::sin(mid) * lr)) - TextH(p) / 2, t);
        start += sweep;
    }
    p.setBrush(Qt::NoBrush);
}

void TFDChart::DrawLegend(QPainter &p, int w) const
{
    const TFDChartOptions &o = FData.Options;
    QVector<QPair<QString, quint32>> entries;
    // The limit of 16 and the colour rule repeat those of DrawPie; change them together, or the
    // legend no longer matches the slices.
    if (o.ChartType == 3)
        for (int i = 0; i < qMin<int>(FData.FPoints.size(), 16); ++i)
            entries << qMakePair(FData.FPoints[i].Label, SeriesPalette[i % 8]);
    else
        for (const TFDChartSeries &s : o.Series)
            entries << qMakePair(s.Name, s.Color);
    SetFont(p, 8);
    for (int i = 0; i < entries.size(); ++i) {
        // Row tops lie at 50, 68, 86 and so on, measured from the top of the widget.
        const int y = 64 + 18 * i;
        p.fillRect(QRect(w - 120, y - 14, 12, 14), C(entries[i].second));
        p.setPen(C(0xC9D1D9));
        TextAt(p, w - 104, y - 14, CutLabel(entries[i].first, 12));
    }
}

bool TFDChart::SaveToPNG(const QString &fileName, QString *error) const
{
    // An image with a zero side would be null and couldn't be painted on, hence the minimum of 1.
    QImage img(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32);
    {
        // The inner block destroys the painter before the image is encoded.
        QPainter p(&img);
        DrawChart(p, img.width(), img.height());
    }
    TAtomicFile f(fileName);
    // Each step runs only if the one before succeeded, so a failed encoding is never committed.
    if (f.Open() && img.save(&f, "PNG") && f.Commit())
        return true;
    // File errors come first; if the file is open and reports no failure, the encoder is named as
    // the cause. Callers may pass null for error.
    if (error)
        *error = f.Failed() || !f.isOpen() ? f.errorString() : QStringLiteral("PNG encoding failed");
    return false;
}

bool TFDChart::SaveToSVG(const QString &fileName, QString *error) const
{
    QString doc = BuildSvg(width(), height());
    // CRLF pairs must be reduced before single CRs, or each pair would turn into two line breaks.
    doc.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    doc.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = doc.split(QLatin1Char('\n'));
    // The output starts with the UTF-8 byte order mark, and each line is written with a CRLF
    // ending.
    QByteArray out("\xEF\xBB\xBF");
    for (const QString &l : lines)
        out += l.toUtf8() + "\r\n";
    return WriteFileAtomically(fileName, out, error);
}

} // namespace qv
