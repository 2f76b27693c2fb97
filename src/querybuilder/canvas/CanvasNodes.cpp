/*
 * Paints the diagram's grid and its node boxes, scaling lengths by B.Zoom and cutting them to
 * whole pixels. DrawNode chooses a painter by node kind; that painter turns the node's diagram
 * position into a screen corner and places the parts relative to it, later parts covering earlier
 * ones. Two pieces of state are shared: KnownSchemas, whose order decides the schema colours, and
 * FExtent, through which badges and alias pills tell DrawNodeCached how far they reach past the
 * box.
 */
#include "querybuilder/canvas/CanvasDraw.h"
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/LanguageManager.h"
#include "querybuilder/QueryBuilder.h"

#include <algorithm>

namespace qv {

using namespace cdraw;

namespace {

// Header colours the table's title and its check button, and the border of a node marked Selected;
// Tint fills only the header band behind the title.
struct TSchemaColors {
    TColor Header;
    TColor Tint;
};
// Indexed by a schema's place in KnownSchemas modulo 8, so the ninth schema shares the colours of
// the first. The 8 in both lookups has to change together with this size.
constexpr TSchemaColors SchemaPalette[8] = {{0xFF6A58, 0x6C5032}, {0x58C8FF, 0x326C50}, {0x58FF8A, 0x326C6C},
                                            {0xFFD458, 0x506C32}, {0xC858FF, 0x503265}, {0xFF58C8, 0x653265},
                                            {0x58FFD4, 0x326553}, {0xFFAA58, 0x655032}};

struct TBadgeKind {
    const char *Caption;
    TColor Color;
};

// Codes 1 to 7 have their own caption, so 2 gives SUM; any other code gives AGG. The field row
// calls this only for a code other than 0.
QString AggregateBadge(int agg)
{
    // The empty first entry lets the code serve as the index directly. A longer list needs the
    // upper bound below raised with it.
    static const char *const names[] = {"", "CNT", "SUM", "AVG", "MIN", "MAX", "CDT", "SA"};
    return agg >= 1 && agg <= 7 ? QString::fromLatin1(names[agg]) : QStringLiteral("AGG");
}

// Code 5 and the default share the caption EX and differ only in colour, so code 1 or an unlisted
// one still gets a badge.
TBadgeKind ExpressionBadge(int kind)
{
    switch (kind) {
    case 2:
        return {"CO", 0x005050};
    case 3:
        return {"NL", 0x505000};
    case 4:
        return {"II", 0x003050};
    case 5:
        return {"EX", 0x303030};
    default:
        return {"EX", 0x205050};
    }
}

// Box texts are cut into fixed-width lines; a line break drawn as nothing would glue the
// words on either side together ("TOTAL" + "FROM" -> "TOTALFROM").
QString BoxText(const QString &text)
{
    // The pair goes first, so a Windows line end becomes one blank; the loop below alone would
    // turn it into two.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : t)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return t;
}

} // namespace

// A schema gets its colour when first asked for, so this lookup may change KnownSchemas. A node
// without a schema takes the accent colour and lists nothing.
TColor TQBCanvas::SchemaHeaderColor(const QString &schema)
{
    if (schema.isEmpty())
        return B.ColorAccent();
    int i = KnownSchemas.indexOf(schema);
    if (i < 0) {
        // Appending leaves the positions of the schemas already listed, and so their colours, as
        // they were.
        KnownSchemas.append(schema);
        i = int(KnownSchemas.size()) - 1;
    }
    return SchemaPalette[i % 8].Header;
}

// Lists nothing itself: a schema that SchemaHeaderColor or a table import has not yet listed gets
// the panel colour. Callers therefore ask for the header colour first.
TColor TQBCanvas::SchemaBodyTint(const QString &schema) const
{
    const int i = schema.isEmpty() ? -1 : int(KnownSchemas.indexOf(schema));
    return i < 0 ? B.PanelColor : SchemaPalette[i % 8].Tint;
}

void TQBCanvas::DrawGrid(QPainter &canvas)
{
    // Lines lie 20 diagram units apart. At zoom 0.25 the step is 5 pixels and the grid is drawn;
    // at 0.2 it is 4 and the grid is left out. The return also keeps a step of 0 away from the
    // modulo and the loops below.
    const int step = int(20 * B.Zoom);
    if (step < 5)
        return;
    const int right = B.DiagramAreaWidth();
    const int bottom = B.height();
    // One-pixel rectangles cover the pixels of the 1-pixel lines (end points included)
    // and fill far faster than lines are stroked.
    const QColor color = C(B.GridColor);
    // The remainder of a negative pan is negative in C++, so the step is added and the remainder
    // taken again. With step 20 and PanX -7 this gives -7, then 13, and the first line stands at
    // 13.
    const int x0 = ((B.PanX % step) + step) % step;
    const int y0 = ((B.PanY % step) + step) % step;
    for (int x = x0; x < right; x += step)
        canvas.fillRect(QRect(x, 0, 1, bottom + 1), color);
    for (int y = y0; y < bottom; y += step)
        canvas.fillRect(QRect(0, y, right + 1, 1), color);
}

// Returns the width drawn, without any gap, so that the caller can move on to the next badge.
int TQBCanvas::DrawTagBadge(QPainter &canvas, int x, int y, double z, TColor color, const QString &caption)
{
    // The box grows with the caption as the font draws it, so no caption runs into the name.
    const int size = int(7 * z) <= 5 ? 6 : int(7 * z);
    const int pad = std::max(1, int(2 * z));
    // At zoom 1 the badge is at least 18 by 12 pixels; a caption 20 pixels wide with 2 pixels of
    // padding on each side makes it 24.
    const int w = std::max(int(18 * z), TextWidth(caption, size, true) + 2 * pad);
    const int h = std::max(int(12 * z), TextHeight(size, true));
    // Set only while DrawNodeCached makes a picture. The extra pixel on each side leaves room for
    // the outline; a badge not reported here could be cut off at the picture's edge.
    if (FExtent)
        *FExtent |= QRect(x - 1, y - 1, w + 2, h + 2);
    RoundBox(canvas, x, y, x + w, y + h, int(3 * z), color, color);
    Text(canvas, x + (w - TextWidth(caption, size, true)) / 2, y + (h - TextHeight(size, true)) / 2, caption, 0xFFFFFF,
         size, true);
    return w;
}

// The dot is centred on the box edge, so half of it lies outside. It does not report to FExtent:
// the margin in DrawNodeCached already counts this radius and the widest outline, and must grow if
// either does.
void TQBCanvas::DrawConnectorDot(QPainter &canvas, int x, int y, double z, bool highlighted)
{
    const int r = int(5 * z);
    const int w = std::max(1, highlighted ? int(2 * z) : int(z));
    Ellipse(canvas, x - r, y - r, x + r, y + r, B.NodeColor, highlighted ? B.ColorAccent() : B.BorderColor, w);
}

// Any kind not named here is painted as a table. NodePaintKey leaves the schema colours out for
// the same three kinds, so a new kind with its own painter concerns both places.
void TQBCanvas::DrawNode(QPainter &canvas, const TQBTable &node)
{
    switch (node.Kind) {
    case nkSubquery:
        DrawSubqueryNode(canvas, node);
        break;
    case nkNote:
        DrawNoteNode(canvas, node);
        break;
    case nkProcedure:
        DrawProcedureNode(canvas, node);
        break;
    default:
        DrawTableNode(canvas, node);
        break;
    }
}

// The box is 90 units high whatever it holds, and it shows no field rows.
void TQBCanvas::DrawProcedureNode(QPainter &canvas, const TQBTable &node)
{
    const double z = B.Zoom;
    const int sx = B.DiagramToScreenX(node.X), sy = B.DiagramToScreenY(node.Y);
    const int w = int(z * node.Width), h = int(90 * z);
    const int mid = sy + h / 2;
    // The shadow comes first, 3 pixels down and right at any zoom, so the box covers all but its
    // edge.
    RoundBox(canvas, sx + 3, sy + 3, sx + w + 3, sy + h + 3, 7, 0x050505, std::nullopt);
    RoundBox(canvas, sx, sy, sx + w, sy + h, 7, 0x302010, node.Selected ? 0x58C8FF : 0xC07030, node.Selected ? 2 : 1);
    RoundBox(canvas, sx, sy, sx + w, sy + int(30 * z), 7, 0x503010, std::nullopt);
    // Squares off the lower corners of the rounded header, so that it meets the body in a straight
    // line.
    Fill(canvas, sx, sy + int(15 * z), sx + w, sy + int(30 * z), 0x503010);
    Text(canvas, sx + int(6 * z), sy + int(5 * z),
         QStringLiteral("\u2699 ") + (node.Caption.isEmpty() ? node.Name : node.Caption), 0xFFA040, int(9 * z), true);
    // A call of 35 characters is shown whole; from 36 on, the first 35 are followed by dots.
    const QString call =
        node.ProcedureCall.size() >= 36 ? node.ProcedureCall.left(35) + QStringLiteral("...") : node.ProcedureCall;
    Text(canvas, sx + int(6 * z), sy + int(36 * z), call, 0xC08050, int(7 * z));
    Text(canvas, sx + int(6 * z), sy + int(50 * z), QStringLiteral("(EXECUTE PROCEDURE)"), 0x807060, int(7 * z));
    DrawConnectorDot(canvas, sx + w, mid, z, false);
    DrawConnectorDot(canvas, sx, mid, z, false);
}

// Header 34, search row 22 and up to ten rows of 26 units; the rows start at 56, which is 34 + 22,
// and 8 units stay free below them. Three fields give a height of 64 + 78 = 142 units.
void TQBCanvas::DrawTableNode(QPainter &canvas, const TQBTable &node)
{
    const double z = B.Zoom;
    // Each length is cut to whole pixels on its own, so sums may differ by a pixel: at zoom 0.75,
    // Z(34) + Z(22) is 25 + 16 = 41, while Z(56) is 42.
    auto Z = [z](int k) { return int(k * z); };
    const int sx = B.DiagramToScreenX(node.X), sy = B.DiagramToScreenY(node.Y);
    const int w = int(z * node.Width);
    const int n = int(node.Fields.size());
    const int rows = std::min(n, 10);
    const int H = int(z * (64 + 26 * rows));
    const int hh = Z(34), sh = Z(22), rh = Z(26);
    // Has to come before the tint: this call lists a new schema, and without it the first paint
    // would show the panel colour in the header.
    const TColor hc = SchemaHeaderColor(node.Schema);
    const TColor tint = SchemaBodyTint(node.Schema);

    RoundBox(canvas, sx + 3, sy + 3, sx + w + 3, sy + H + 3, 7, 0x050505, std::nullopt);
    // Two marks of selection are told apart: a node in the selection gets the fixed colour, one
    // that only has its own flag set gets the schema's colour. Either doubles the border.
    const bool sel = IsNodeSelected(node.Id);
    RoundBox(canvas, sx, sy, sx + w, sy + H, 7, B.NodeColor,
             sel ? TColor(0x58C8FF) : node.Selected ? hc : B.BorderColor, sel || node.Selected ? 2 : 1);
    Fill(canvas, sx, sy + hh / 2, sx + w, sy + hh, tint);
    RoundBox(canvas, sx, sy, sx + w, sy + hh, 7, tint, std::nullopt);
    Text(canvas, sx + w - Z(14), sy + Z(8), QStringLiteral("\u00D7"), B.BorderColor, Z(10));
    {
        const int bx = sx + w - Z(30), by = sy + Z(7), s = Z(13);
        RoundBox(canvas, bx, by, bx + s, by + s, 3, 0x504040, B.BorderColor);
        Text(canvas, bx + Z(3), by, QStringLiteral("\u25A1"), 0xFFFFFF, Z(9), true);
    }
    {
        const int bx = sx + w - Z(47), by = sy + Z(7), s = Z(13);
        RoundBox(canvas, bx, by, bx + s, by + s, 3, hc, hc);
        Text(canvas, bx + Z(2), by + int(z), QStringLiteral("\u2713"), B.ColorBg(), Z(8), true);
    }
    // Schema SALES, name ORDERS and alias O give "SALES.ORDERS (O)".
    QString title = node.Schema.isEmpty() ? node.Name : node.Schema + QLatin1Char('.') + node.Name;
    if (!node.Alias.isEmpty())
        title += QStringLiteral(" (") + node.Alias + QLatin1Char(')');
    Text(canvas, sx + Z(7), sy + Z(9), title, hc, Z(9), true);
    // Carried down to the search row, whose texts are bold unless the node has a comment. The
    // width test there must use the same weight as the drawing.
    bool titleBold = true;
    if (!node.Comment.isEmpty()) {
        Text(canvas, sx + w - Z(20), sy + Z(7), QStringLiteral("\u2691"), 0x58AAFF, Z(8));
        titleBold = false;
    }
    // The strip is laid down before the search row and the field rows, whose fills span the full
    // width and cover it where they fall.
    Fill(canvas, sx + w - 4, sy + hh / 2, sx + w, sy + H, B.BorderColor);
    Line(canvas, sx, sy + hh, sx + w, sy + hh, B.BorderColor);

    // Field search row.
    const TColor f = node.FieldSearch.isEmpty() ? 0x201818 : 0x302010;
    Fill(canvas, sx, sy + hh, sx + w, sy + hh + sh, f);
    {
        // A magnifying glass: at zoom 1 the ring is 10 pixels wide and the handle runs diagonally
        // from 7 to 13 pixels off its corner.
        const int r = Z(5), lx = sx + Z(4), ly = sy + hh + Z(4);
        Ellipse(canvas, lx, ly, lx + 2 * r, ly + 2 * r, f, B.BorderColor);
        const int d = int(1.4 * r);
        Line(canvas, lx + d, ly + d, lx + 2 * r + Z(3), ly + 2 * r + Z(3), B.BorderColor);
    }
    if (!node.FieldSearch.isEmpty()) {
        // A text that is too wide is cut to a fixed 12 characters and not measured again.
        QString t = node.FieldSearch;
        if (TextWidth(t, Z(8), titleBold) > w - Z(36))
            t = t.left(12) + QStringLiteral("...");
        Text(canvas, sx + Z(18), sy + hh + Z(4), t, 0xFFFFFF, Z(8), titleBold);
        Text(canvas, sx + w - Z(14), sy + hh + Z(3), QStringLiteral("\u00D7"), B.ColorAccent(), Z(9), titleBold);
    } else {
        Text(canvas, sx + Z(18), sy + hh + Z(4), Tr(QStringLiteral("qb.field_search_hint")), 0x605050, Z(8), titleBold);
    }
    Line(canvas, sx, sy + hh + sh, sx + w, sy + hh + sh, B.BorderColor);

    // Field rows; an offset read from a file may lie outside the list, so it is clamped here.
    const int scroll = std::clamp(node.Scroll, 0, std::max(0, n - 10));
    const int fs8 = Z(8), fs7 = Z(7);
    for (int i = 0; i < rows; ++i) {
        // The clamped offset keeps this index inside the list: with 14 fields, a stored offset of
        // 9 becomes 4 and the rows show fields 4 to 13. With ten fields or fewer it is 0.
        const int idx = scroll + i;
        const TQBField &fld = node.Fields[size_t(idx)];
        const int top = sy + Z(56) + i * rh;
        const int mid = top + rh / 2;
        // FoundField counts in the whole field list, not in the visible rows, so the highlight
        // scrolls with its field.
        if (idx == node.FoundField)
            Fill(canvas, sx, top, sx + w, top + rh, 0x304820);
        Line(canvas, sx, top, sx + w, top, B.BorderColor);
        int x = sx + Z(6);
        // Draws one badge and moves x past it and a gap of 4 units, so the order of the tests
        // below is the order on screen. A negative bz stands for the diagram's zoom.
        auto badge = [&](TColor color, const QString &caption, double bz = -1) {
            x += DrawTagBadge(canvas, x, top + Z(7), bz < 0 ? z : bz, color, caption) + Z(4);
        };
        // A column that is both primary and foreign key shows PK only.
        if (fld.PrimaryKey)
            badge(B.PKColor, QStringLiteral("PK"));
        else if (fld.ForeignKey)
            badge(B.FKColor, QStringLiteral("FK"));
        if (fld.Aggregate != 0)
            badge(0x285020, AggregateBadge(fld.Aggregate));
        // An aggregate badge takes the place of the grouping badge; the two never appear together.
        if (fld.GroupBy && fld.Aggregate == 0)
            badge(0x303820, QStringLiteral("GB"));
        if (fld.CaseEnabled)
            badge(0x502850, QStringLiteral("CW"));
        if (fld.WindowFunction != 0)
            badge(0x103060, QStringLiteral("OV"));
        // This badge keeps scale 1.0 at any zoom, so at zoom 0.5 it is still at least 18 by 12
        // pixels in a row 13 pixels high.
        if (fld.Wrapper != 0) {
            const TBadgeKind k = ExpressionBadge(fld.Wrapper);
            badge(k.Color, QString::fromLatin1(k.Caption), 1.0);
        }
        if (fld.ScalarFunction != 0)
            badge(0x204010, QStringLiteral("SF"));
        if (!fld.Comment.isEmpty()) {
            x += DrawTagBadge(canvas, x, top + Z(7), z, 0x004060, QStringLiteral("\u2691"));
        }
        // Name fitting.
        const int t = TextWidth(fld.Type, fs8, false);
        const QString pill = QStringLiteral("\u2192") + fld.Alias;
        const int p = fld.Alias.isEmpty() ? 0 : TextWidth(pill, fs7, false) + Z(10);
        // What is left between the badges and the type, less the alias pill. At zoom 1, in a box
        // 200 wide with one 18-pixel badge, a type 50 wide and no alias, x is 28 from the left
        // edge and 200 - 28 - 50 - 8 - 6 = 108 remain.
        int room = (sx + w) - x - t - Z(8) - p - Z(6);
        // Many badges or a long type can make the room negative; the name is then fitted to 14
        // units, and the pill after it may pass the box's edge.
        room = std::max(room, Z(14));
        QString name = fld.Name;
        if (TextWidth(name, fs8, false) > room) {
            // Stops at one character even if that is still too wide, so the name never shrinks to
            // dots alone.
            while (name.size() >= 2 && TextWidth(name + QStringLiteral(".."), fs8, false) > room)
                name.chop(1);
            name += QStringLiteral("..");
        }
        Text(canvas, x, top + Z(7), name, fld.Selected ? 0xFFFFFF : B.BorderColor, fs8);
        if (!fld.Alias.isEmpty()) {
            const int px = x + TextWidth(name, fs8, false) + Z(4);
            const int a = TextWidth(pill, fs7, false);
            // The pill is not drawn by DrawTagBadge, so it reports its own reach.
            if (FExtent)
                *FExtent |= QRect(px - 1, top + Z(6) - 1, a + Z(6) + 2, Z(12) + 2);
            RoundBox(canvas, px, top + Z(6), px + a + Z(6), top + Z(6) + Z(12), 3, 0x503080, std::nullopt);
            Text(canvas, px + Z(3), top + Z(6) + int(z), pill, 0xC090FF, fs7);
        }
        Text(canvas, sx + w - t - Z(6), top + Z(7), fld.Type, B.BorderColor, fs8);
        // Only the right-hand dot of the dragged field is highlighted. NodePaintKey carries the
        // same condition, so the picture is remade when the drag starts, ends or changes field.
        const bool hl = B.Gesture.FieldDrag && B.Gesture.FieldDragNode == node.Id && B.Gesture.FieldDragField == idx;
        DrawConnectorDot(canvas, sx + w, mid, z, hl);
        DrawConnectorDot(canvas, sx, mid, z, false);
    }

    // With 14 fields at offset 4, only the up arrow shows, since 4 is the last offset, and the
    // footer reads "5-14/14".
    if (n > 10) {
        const int b = Z(12), ax = sx + w - b - Z(3);
        if (scroll > 0) {
            const int ay = sy + hh + Z(2);
            RoundBox(canvas, ax, ay, ax + b, ay + b, 2, 0x403020, B.ColorAccent());
            Text(canvas, ax + Z(2), ay, QStringLiteral("\u25B2"), B.ColorAccent(), fs7, true);
        }
        if (scroll < n - 10) {
            const int ay = sy + H - b - Z(2);
            RoundBox(canvas, ax, ay, ax + b, ay + b, 2, 0x403020, B.ColorAccent());
            Text(canvas, ax + Z(2), ay, QStringLiteral("\u25BC"), B.ColorAccent(), fs7, true);
        }
        Text(canvas, sx + Z(4), sy + H - Z(12),
             QStringLiteral("%1-%2/%3").arg(scroll + 1).arg(std::min(n, scroll + 10)).arg(n), 0x907878, fs7);
    }
}

// A note is 80 units high, with neither shadow nor connector dots. It shows at most four lines;
// text beyond them is not drawn.
void TQBCanvas::DrawNoteNode(QPainter &canvas, const TQBTable &node)
{
    const double z = B.Zoom;
    auto Z = [z](int k) { return int(k * z); };
    const int sx = B.DiagramToScreenX(node.X), sy = B.DiagramToScreenY(node.Y);
    const int w = int(node.Width * z), h = Z(80);
    RoundBox(canvas, sx, sy, sx + w, sy + h, 8, TColor(node.NoteColor), node.Selected ? B.ColorAccent() : 0x606000,
             node.Selected ? 2 : 1);
    Text(canvas, sx + w - Z(16), sy + Z(4), QStringLiteral("\u2398"), 0xA0A000, Z(9));
    Text(canvas, sx + w - Z(28), sy + Z(4), QStringLiteral("\u00D7"), 0x808000, Z(9));
    QString rest = BoxText(node.NoteText);
    const int avail = w - Z(8);
    for (int line = 0; line < 4 && !rest.isEmpty(); ++line) {
        QString t = rest;
        // Lines break at the last character that fits, not between words. At least one character
        // is always taken, so the rest gets shorter on each pass even in a very narrow box.
        while (t.size() >= 2 && TextWidth(t, Z(8), false) > avail)
            t.chop(1);
        Text(canvas, sx + Z(4), sy + Z(8) + line * Z(14), t, 0xFFFFFF, Z(8));
        rest = rest.mid(t.size());
    }
}

// The box is 120 units high with a header of 30, and previews the start of the SQL without regard
// to its syntax.
void TQBCanvas::DrawSubqueryNode(QPainter &canvas, const TQBTable &node)
{
    const double z = B.Zoom;
    auto Z = [z](int k) { return int(k * z); };
    const int sx = B.DiagramToScreenX(node.X), sy = B.DiagramToScreenY(node.Y);
    const int w = int(node.Width * z), h = Z(120), hh = Z(30);
    RoundBox(canvas, sx + 3, sy + 3, sx + w + 3, sy + h + 3, 7, 0x050505, std::nullopt);
    RoundBox(canvas, sx, sy, sx + w, sy + h, 7, 0x381C38, node.Selected ? B.ColorAccent() : 0xAA55AA,
             node.Selected ? 2 : 1);
    Fill(canvas, sx, sy + hh / 2, sx + w, sy + hh, 0x502850);
    RoundBox(canvas, sx, sy, sx + w, sy + hh, 7, 0x502850, std::nullopt);
    Text(canvas, sx + Z(4), sy + Z(8), QStringLiteral("( SELECT )  ") + node.Alias, 0xDD88FF, Z(8), true);
    Text(canvas, sx + w - Z(15), sy + Z(8), QStringLiteral("\u00D7"), 0x907090, Z(10));
    Line(canvas, sx, sy + hh, sx + w, sy + hh, 0x704070);
    QString rest = BoxText(node.SubquerySQL);
    const int avail = w - Z(8);
    // Three lines of 30 characters show at most the first 90; a text of 70 gives pieces of 30, 30
    // and 10. A piece too wide for the box shows only its first 20 characters and dots.
    for (int line = 0; line < 3 && !rest.isEmpty(); ++line) {
        const QString piece = rest.left(30);
        // A cut line goes on after the 30 characters taken, so no text is lost between lines.
        const QString shown = TextWidth(piece, Z(7), false) > avail ? piece.left(20) + QStringLiteral("...") : piece;
        Text(canvas, sx + Z(4), sy + hh + Z(4) + line * Z(12), shown, 0xC0A0C0, Z(7));
        rest = rest.mid(piece.size());
    }
    DrawConnectorDot(canvas, sx + w, sy + h / 2, z, false);
    DrawConnectorDot(canvas, sx, sy + h / 2, z, false);
}

} // namespace qv
