// Drawing primitives of the canvas painters: rectangles with the right and bottom edges
// excluded, text placed by its top-left corner, colours given as 0xBBGGRR values.
#pragma once

#include "platform/Colors.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <optional>

namespace qv::cdraw {

inline QColor C(TColor c) { return TColorToQColor(c); }

// Filled box (l..r-1, t..b-1) without an outline.
inline void Fill(QPainter &p, int l, int t, int r, int b, TColor fill)
{
    if (r > l && b > t)
        p.fillRect(QRect(l, t, r - l, b - t), C(fill));
}

// A box filled and outlined; std::nullopt leaves out the fill or the outline.
inline void Box(QPainter &p, int l, int t, int r, int b, std::optional<TColor> fill, std::optional<TColor> pen,
                int penWidth = 1, Qt::PenStyle style = Qt::SolidLine)
{
    if (r <= l || b <= t)
        return;
    if (fill && !pen) {
        Fill(p, l, t, r, b, *fill);
        return;
    }
    p.setBrush(fill ? QBrush(C(*fill)) : QBrush(Qt::NoBrush));
    QPen q(C(pen ? *pen : 0), penWidth, style);
    q.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen ? q : QPen(Qt::NoPen));
    const int inset = penWidth / 2;
    p.drawRect(QRect(l + inset, t + inset, r - l - 1 - 2 * inset, b - t - 1 - 2 * inset));
}

inline void RoundBox(QPainter &p, int l, int t, int r, int b, int corner, std::optional<TColor> fill,
                     std::optional<TColor> pen, int penWidth = 1, Qt::PenStyle style = Qt::SolidLine)
{
    if (r <= l || b <= t)
        return;
    p.setBrush(fill ? QBrush(C(*fill)) : QBrush(Qt::NoBrush));
    p.setPen(pen ? QPen(C(*pen), penWidth, style) : QPen(Qt::NoPen));
    const double radius = corner / 2.0;
    if (pen)
        p.drawRoundedRect(QRectF(l + penWidth / 2.0, t + penWidth / 2.0, r - l - penWidth, b - t - penWidth), radius,
                          radius);
    else
        p.drawRoundedRect(QRectF(l, t, r - l, b - t), radius, radius);
}

inline void Ellipse(QPainter &p, int l, int t, int r, int b, std::optional<TColor> fill, std::optional<TColor> pen,
                    int penWidth = 1)
{
    p.setBrush(fill ? QBrush(C(*fill)) : QBrush(Qt::NoBrush));
    p.setPen(pen ? QPen(C(*pen), penWidth) : QPen(Qt::NoPen));
    p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
}

inline void Line(QPainter &p, int x1, int y1, int x2, int y2, TColor c, int width = 1,
                 Qt::PenStyle style = Qt::SolidLine)
{
    p.setPen(QPen(C(c), width, style));
    p.drawLine(x1, y1, x2, y2);
}

} // namespace qv::cdraw
