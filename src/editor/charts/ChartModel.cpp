/*
 * Reads result rows into labelled points with a value range, then writes them out as an SVG
 * document. Loading comes first: it fills the points and widens the range, and everything drawn
 * later rests on those fields and the options. GetPlotRect turns a size into the plot area,
 * ValueToY maps a value into it, and BuildSvg calls both for each kind of chart. Colours stay
 * 0xBBGGRR numbers until ColorToSvgHex writes them.
 */
#include "editor/charts/ChartModel.h"

#include "editor/results/ResultModel.h"
#include "i18n/LanguageManager.h"

#include <cmath>

namespace qv {

// Pie slices and their legend entries index this modulo 8, so the ninth slice takes the first
// colour again.
const quint32 SeriesPalette[8] = {0xE06C75, 0x61AFEF, 0x98C379, 0xE5C07B, 0xC678DD, 0x56B6C2, 0xD19A66, 0xABB2BF};

namespace {

const QChar Ellipsis(0x2026);

// Null, unreadable and non-finite values all count as 0.0, so one NaN or infinity cannot spoil the
// range or the coordinates. Text is parsed in the C locale: "12.5" is read, "12,5" gives 0.0.
double ReadNumber(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0.0;
    bool ok = false;
    const double d = v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

// One SVG element per line: name, attributes in order, optional text content.
struct TSvgElement {
    QString Text;
    // The tag stays open, without its closing bracket, until Close or Content ends it.
    explicit TSvgElement(const char *name) { Text = QLatin1Char('<') + QLatin1String(name); }
    // The value goes in as it stands, so a caller passes only text that needs no escaping.
    // Returning the element lets the calls chain.
    TSvgElement &A(const char *attr, const QString &v)
    {
        Text += QLatin1Char(' ') + QLatin1String(attr) + QStringLiteral("=\"") + v + QLatin1Char('"');
        return *this;
    }
    TSvgElement &A(const char *attr, qint64 v) { return A(attr, QString::number(v)); }
    QString Close() const { return Text + QStringLiteral("/>\n"); }
    // The name must repeat the one given to the constructor, which is not kept apart. The content
    // must already be escaped.
    QString Content(const char *name, const QString &c) const
    {
        return Text + QLatin1Char('>') + c + QStringLiteral("</") + QLatin1String(name) + QStringLiteral(">\n");
    }
};

QString Fcn(double v) { return FormatChartNumber(v, 1); }

} // namespace

QString FormatChartNumber(double v, int decimals)
{
    QString s = QString::number(v, 'f', decimals < 1 ? 0 : decimals);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    // The sign is tested on the rounded text, not on v: -0.04 with one decimal becomes "-0.0" and
    // loses its minus, while -0.06 stays "-0.1".
    if (s.startsWith(QLatin1Char('-')) && s.toDouble() == 0.0)
        s.remove(0, 1); // "-0.0" reads as 0.0
    return s;
}

// The unit is chosen by magnitude, so negatives shorten alike: 1500 gives 1.5k, -2500000 gives
// -2.5M and 12 gives 12.0.
QString ChartAxisText(double v)
{
    const double a = std::fabs(v);
    if (a >= 1000000)
        return FormatChartNumber(v / 1000000, 1) + QLatin1Char('M');
    if (a >= 1000)
        return FormatChartNumber(v / 1000, 1) + QLatin1Char('k');
    return FormatChartNumber(v, 1);
}

// Below 1000 the value is rounded to a whole number, 12.7 to 13; from 1000 on it reads as on the
// axis.
QString ChartBarText(double v)
{
    const double a = std::fabs(v);
    if (a >= 1000)
        return ChartAxisText(v);
    return FormatChartNumber(v, 0);
}

// Red sits in the lowest byte and is written first: 0x0000FF gives #FF0000.
QString ColorToSvgHex(quint32 c)
{
    return QString::asprintf("#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString SvgEscape(const QString &s)
{
    QString r;
    r.reserve(s.size());
    // A single pass, so the ampersand of an entity written here is not escaped again.
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += QStringLiteral("&quot;"); break;
        default:
            // Control characters other than tab and line breaks make the document ill-formed.
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                r += QChar(0xFFFD);
            else
                r += c;
        }
    }
    return r;
}

quint32 LightenColor(quint32 c)
{
    quint32 out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // The cap keeps a channel from carrying into the next one: 0xE0 + 0x30 would be 0x110.
        // 0xE06C75 becomes 0xFF9CA5.
        const quint32 ch = qMin<quint32>(0xFF, ((c >> shift) & 0xFF) + 0x30);
        out |= ch << shift;
    }
    return out;
}

// The shift pushes each channel's lowest bit into the top of the channel below, and the mask
// clears it. A halved channel is at most 0x7F, so adding 0x10 cannot carry: 0xFFFFFF gives
// 0x8F8F8F.
quint32 DarkenColor(quint32 c)
{
    // Every channel halved and raised by 16; masking alone would only drop the top bit.
    return ((c >> 1) & 0x7F7F7F) + 0x101010;
}

// The result never exceeds limit, counted in UTF-16 units: 20 characters at limit 16 become 15 and
// the ellipsis.
QString CutLabel(const QString &s, int limit)
{
    return s.size() > limit ? s.left(limit - 1) + Ellipsis : s;
}

// Replaces options, points and range together. Without rows the range stays 0 to 0, which ValueToY
// allows for.
void TFDChartData::LoadFromRows(const QList<TResultField> &fields, const QVector<TResultRow> &rows, const TFDChartOptions &o)
{
    Options = o;
    FPoints.clear();
    FMinValue = 0.0;
    FMaxValue = 0.0;
    if (rows.isEmpty())
        return;
    const int nf = fields.size();
    // A column outside the fields falls back to the first one.
    const int labelField = o.XColumn >= 0 && o.XColumn < nf ? o.XColumn : 0;
    bool first = true;
    for (const TResultRow &row : rows) {
        TFDChartPoint p;
        if (labelField < row.size())
            p.Label = FieldAsString(row[labelField], nf ? fields[labelField].DataType : ftUnknown);
        for (const TFDChartSeries &s : o.Series) {
            // A missing field adds 0.0 instead of being skipped, so Values keeps one entry per
            // series and index k means the same series when drawing.
            const double v = s.FieldIndex < 0 || s.FieldIndex >= nf || s.FieldIndex >= row.size() ? 0.0 : ReadNumber(row[s.FieldIndex]);
            p.Values << v;
            // The first value seeds both ends, so the zeros set above do not count as data.
            if (first) {
                FMinValue = FMaxValue = v;
                first = false;
            } else {
                FMinValue = qMin(FMinValue, v);
                FMaxValue = qMax(FMaxValue, v);
            }
        }
        FPoints << p;
    }
    // Headroom is a tenth of the data's own spread, taken before the minimum drops to zero: values
    // 20 to 100 give a range of 0 to 108. Equal values get 0.1, so the range is not empty.
    const double range = FMaxValue - FMinValue;
    FMaxValue += range == 0.0 ? 0.1 : range * 0.1;
    if (FMinValue > 0)
        FMinValue = 0;
}

void TFDChartData::LoadFromDataSet(const TResultModel *result, const TFDChartOptions &o)
{
    // The options are still taken over and the old points dropped, so the chart shows as empty.
    if (!result) {
        LoadFromRows({}, {}, o);
        return;
    }
    QVector<TResultRow> rows;
    rows.reserve(result->rowCount());
    // CachedRow is asked by position in the whole result, so the window's start is added to r.
    for (int r = 0; r < result->rowCount(); ++r)
        rows << result->CachedRow(result->WindowStart() + r);
    LoadFromRows(result->Fields(), rows, o);
}

// The right margin makes room for the legend, the bottom one for labels, more when they are
// turned. 800 by 400 with a legend and level labels gives left 60, top 40, right 670, bottom 340.
QRect TFDChartData::GetPlotRect(int width, int height) const
{
    const int right = Options.ShowLegend ? width - 130 : width - 20;
    const int bottom = Options.VerticalLabels ? height - 120 : height - 60;
    return QRect(QPoint(60, 40), QPoint(right, bottom)); // QRect right/bottom are inclusive: use .right()/.bottom()
}

// Pixel rows grow downwards, so the minimum lands on the bottom edge and the maximum on the top.
// With a range of 0 to 110 between top 40 and bottom 340, 55 gives 190.
double TFDChartData::ValueToY(double v, const QRect &plot) const
{
    double range = FMaxValue - FMinValue;
    if (range == 0.0)
        range = 1;
    return plot.bottom() - (v - FMinValue) / range * (plot.bottom() - plot.top());
}

// Later elements paint over earlier ones: background, title, plot area, data, then grid and axes,
// then the legend.
QString TFDChartData::BuildSvg(int W, int H) const
{
    QString d;
    d += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">\n").arg(W).arg(H);
    d += TSvgElement("rect").A("width", W).A("height", H).A("fill", ColorToSvgHex(0x161B22)).Close();
    // Past this return there is at least one point and one series, so the divisions by n and s
    // below hold.
    if (Empty()) {
        d += TSvgElement("text").A("x", QStringLiteral("50%")).A("y", QStringLiteral("50%")).A("text-anchor", QStringLiteral("middle"))
                 .A("fill", QStringLiteral("#808898")).A("font-size", 12).Content("text", Tr(QStringLiteral("chart.no_data")));
        return d + QStringLiteral("</svg>");
    }
    const QString font = QStringLiteral("Segoe UI");
    if (!Options.Title.isEmpty())
        d += TSvgElement("text").A("x", W / 2).A("y", 28).A("text-anchor", QStringLiteral("middle")).A("fill", ColorToSvgHex(0xC9D1D9))
                 .A("font-family", font).A("font-size", 14).A("font-weight", QStringLiteral("bold")).Content("text", SvgEscape(Options.Title));
    const QRect pr = GetPlotRect(W, H);
    const int L = pr.left(), T = pr.top(), R = pr.right(), B = pr.bottom();
    d += TSvgElement("rect").A("x", L).A("y", T).A("width", R - L).A("height", B - T).A("fill", ColorToSvgHex(0x0D1117)).Close();
    const int n = FPoints.size();
    const int s = Options.Series.size();
    const int type = Options.ChartType;
    if (type == 1 || type == 2) {
        // Each point sits in the middle of its slot: a plot from 60 to 670 with 10 points has a
        // step of 61 and the first x at 90.5.
        const double step = double(R - L) / n;
        for (int k = 0; k < s; ++k) {
            const TFDChartSeries &se = Options.Series[k];
            if (!se.Visible)
                continue;
            QString p;
            // value(k) yields 0.0 where a point holds fewer values than there are series, as can
            // happen after SetOptions without a new load.
            for (int j = 0; j < n; ++j)
                p += Fcn(L + (j + 0.5) * step) + QLatin1Char(',') + Fcn(ValueToY(FPoints[j].Values.value(k), pr)) + QLatin1Char(' ');
            // The area closes along the zero line, from below the first point to below the last.
            // It is written before the polyline, so the line stays on top.
            if (type == 2) {
                const double yz = ValueToY(0, pr);
                const QString q = Fcn(L + step * 0.5) + QLatin1Char(',') + Fcn(yz) + QLatin1Char(' ') + p +
                                  Fcn(L + step * (n - 0.5)) + QLatin1Char(',') + Fcn(yz);
                d += TSvgElement("polygon").A("points", q).A("fill", ColorToSvgHex(se.Color)).A("opacity", QStringLiteral("0.3")).Close();
            }
            d += TSvgElement("polyline").A("points", p).A("fill", QStringLiteral("none")).A("stroke", ColorToSvgHex(se.Color))
                     .A("stroke-width", 2).Close();
        }
    } else if (type == 3) {
        // Only the first series feeds the pie, by absolute value, so a negative number still gets
        // a slice.
        double total = 0;
        for (const TFDChartPoint &pt : FPoints)
            total += std::fabs(pt.Values.value(0));
        // With a zero total there are no shares to divide, and no slice is drawn.
        if (total != 0.0) {
            const int cx = (L + R) / 2, cy = (T + B) / 2;
            const int r = qMin(R - L, B - T) / 2 - 10;
            // Starts at twelve o'clock; as y grows downwards, rising angles run clockwise,
            // matching the sweep flag 1 in the paths.
            double start = -M_PI / 2;
            // The cap of 16 and the colour index must match the legend loop below, or swatches and
            // slices would disagree.
            for (int i = 0; i < qMin(n, 16); ++i) {
                const double sweep = 2 * M_PI * std::fabs(FPoints[i].Values.value(0)) / total;
                const double end = start + sweep;
                const int x1 = cx + int(std::trunc(std::cos(start) * r)), y1 = cy + int(std::trunc(std::sin(start) * r));
                const int x2 = cx + int(std::trunc(std::cos(end) * r)), y2 = cy + int(std::trunc(std::sin(end) * r));
                QString path;
                // The tolerance catches a single full share whose sweep falls just short through
                // rounding.
                if (sweep >= 2 * M_PI - 1e-9) {
                    // A whole circle: SVG draws no arc between equal points, so go round in two halves.
                    path = QString::asprintf("M%d,%d L%d,%d A%d,%d 0 1,1 %d,%d A%d,%d 0 1,1 %d,%d Z", cx, cy, x1, y1, r, r,
                                             cx - (x1 - cx), cy - (y1 - cy), r, r, x1, y1);
                } else {
                    // The large-arc flag picks the longer way round above half a circle: values 1
                    // and 3 sweep 90 and 270 degrees, and only the second sets it.
                    path = QString::asprintf("M%d,%d L%d,%d A%d,%d 0 %d,1 %d,%d Z", cx, cy, x1, y1, r, r, sweep > M_PI ? 1 : 0, x2, y2);
                }
                d += TSvgElement("path").A("d", path).A("fill", ColorToSvgHex(SeriesPalette[i % 8]))
                         .A("stroke", ColorToSvgHex(0x161B22)).A("stroke-width", 1).Close();
                start = end;
            }
        }
    } else if (type == 0 && s > 0) {
        // The bars of a slot share 80 percent of it, with 10 percent free on each side: a slot of
        // 61 with two series gives bars of 24.4 after a gap of 6.1. A hidden series keeps its
        // place, as s counts it too.
        const double g = double(R - L) / n, b = g * 0.8 / s, gap = g * 0.1;
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < s; ++k) {
                const TFDChartSeries &se = Options.Series[k];
                if (!se.Visible)
                    continue;
                const double v = FPoints[j].Values.value(k);
                const double x = gap + (g * j + L) + b * k;
                const int y0 = int(std::trunc(ValueToY(0, pr))), y1 = int(std::trunc(ValueToY(v, pr)));
                // A negative value ends below the zero line; ordering the two ends keeps the
                // rectangle's height from going negative.
                const int top = qMin(y0, y1), bottom = qMax(y0, y1);
                d += TSvgElement("rect").A("x", Fcn(x)).A("y", Fcn(top)).A("width", Fcn(b - 1)).A("height", Fcn(bottom - top))
                         .A("fill", ColorToSvgHex(se.Color)).A("opacity", QStringLiteral("0.9")).Close();
                if (Options.ShowValues && bottom - top > 1) {
                    const int tx = int(std::trunc(x + (b - 1) * 0.5));
                    // The text sits 4 above the bar unless that leaves the plot: with T at 40, a
                    // bar top of 42 puts it inside at 52.
                    const int ty = top - 4 < T ? top + 10 : top - 4;
                    d += TSvgElement("text").A("x", tx).A("y", ty).A("text-anchor", QStringLiteral("middle")).A("fill", ColorToSvgHex(0xC9D1D9))
                             .A("font-family", font).A("font-size", 8).Content("text", SvgEscape(ChartBarText(v)));
                }
            }
            // Cut first, then escaped, so the cut cannot split an entity.
            const QString label = SvgEscape(CutLabel(FPoints[j].Label, 16));
            const double cxl = L + (j + 0.5) * g;
            // Turned about its own anchor with the text's end there, the label hangs down from the
            // axis.
            if (Options.VerticalLabels) {
                const int yl = B + 6;
                d += TSvgElement("text").A("transform", QStringLiteral("rotate(-90,") + Fcn(cxl) + QLatin1Char(',') + QString::number(yl) + QLatin1Char(')'))
                         .A("x", Fcn(cxl)).A("y", yl).A("text-anchor", QStringLiteral("end")).A("fill", ColorToSvgHex(0x808898))
                         .A("font-family", font).A("font-size", 9).Content("text", label);
            } else {
                d += TSvgElement("text").A("x", Fcn(cxl)).A("y", B + 14).A("text-anchor", QStringLiteral("middle")).A("fill", ColorToSvgHex(0x808898))
                         .A("font-family", font).A("font-size", 9).Content("text", label);
            }
        }
    }
    if (type != 3) {
        d += TSvgElement("line").A("x1", L).A("y1", T).A("x2", L).A("y2", B).A("stroke", ColorToSvgHex(0x444C56)).Close();
        d += TSvgElement("line").A("x1", L).A("y1", B).A("x2", R).A("y2", B).A("stroke", ColorToSvgHex(0x444C56)).Close();
        for (int i = 0; i <= 5; ++i) {
            // Six ticks at even steps from minimum to maximum: 0 to 110 gives 0, 22, 44, 66, 88
            // and 110.
            const double value = FMinValue + (FMaxValue - FMinValue) * i / 5;
            const int y = int(std::trunc(ValueToY(value, pr)));
            if (Options.ShowGrid)
                d += TSvgElement("line").A("x1", L).A("y1", y).A("x2", R).A("y2", y).A("stroke", ColorToSvgHex(0x30363F))
                         .A("stroke-dasharray", QStringLiteral("4,4")).Close();
            d += TSvgElement("text").A("x", L - 4).A("y", y + 4).A("text-anchor", QStringLiteral("end")).A("fill", ColorToSvgHex(0x808898))
                     .A("font-family", font).A("font-size", 9).Content("text", SvgEscape(ChartAxisText(value)));
        }
    }
    if (Options.ShowLegend) {
        QVector<QPair<QString, quint32>> entries;
        if (type == 3)
            for (int i = 0; i < qMin(n, 16); ++i)
                entries << qMakePair(FPoints[i].Label, SeriesPalette[i % 8]);
        else
            for (const TFDChartSeries &se : Options.Series)
                entries << qMakePair(se.Name, se.Color);
        for (int i = 0; i < entries.size(); ++i) {
            const int y = 60 + 18 * i;
            // Fits the 130 that GetPlotRect keeps free on the right, so the swatch starts 10 past
            // the plot's edge.
            d += TSvgElement("rect").A("x", W - 120).A("y", y - 10).A("width", 12).A("height", 12).A("fill", ColorToSvgHex(entries[i].second)).Close();
            d += TSvgElement("text").A("x", W - 104).A("y", y).A("fill", ColorToSvgHex(0xC9D1D9)).A("font-family", font).A("font-size", 9)
                     .Content("text", SvgEscape(CutLabel(entries[i].first, 12)));
        }
    }
    return d + QStringLiteral("</svg>");
}

} // namespace qv
