/*
 * Paints the side panel at the right edge of the canvas: a collapse strip, a fixed title and a
 * scrolled column of sections. PaintSidePanel lays the sections out from top to bottom, passing
 * one running y by reference through the helpers, which draw at y and move it past what they drew.
 * The final y gives the content height, from which DrawSidePanel limits the scroll. The click
 * handling repeats these row heights and their order in place of stored rectangles, so a change
 * here needs the same change there.
 */
#include "querybuilder/canvas/CanvasDraw.h"
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/LanguageManager.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"

#include <algorithm>

namespace qv {

using namespace cdraw;

namespace {

// Indexes into B.SectionsOpen, in painted order; the click code declares the same list, and the
// two must agree on the numbers.
enum { secAlias = 0, secFields, secGroupBy, secCte, secOptions, secWhere, secPreview };

// Aggregate codes 1 to 6 index the table, whose empty first entry stands for no aggregate; a code
// outside that range gives AGG.
QString AggName(int agg)
{
    static const char *const names[] = {"", "CNT", "SUM", "AVG", "MIN", "MAX", "CDT"};
    return agg >= 1 && agg <= 6 ? QString::fromLatin1(names[agg]) : QStringLiteral("AGG");
}

struct TKeywordColor {
    const char *Keyword;
    TColor Color;
};

constexpr TKeywordColor PreviewKeywords[] = {
    {"SELECT", 0x4080FF},   {"FROM", 0x4080FF},         {"WHERE", 0x4080FF},   {"JOIN", 0x4080FF},
    {"LEFT", 0x4080FF},     {"RIGHT", 0x4080FF},        {"INNER", 0x4080FF},   {"OUTER", 0x4080FF},
    {"FULL", 0x4080FF},     {"ON", 0x4080FF},           {"AND", 0x60B840},     {"OR", 0x60B840},
    {"NOT", 0x60B840},      {"ORDER BY", 0x60CCFF},     {"GROUP BY", 0x60CCFF}, {"HAVING", 0x60CCFF},
    {"DISTINCT", 0xFF9060}, {"WITH", 0x60FFAA},         {"AS", 0x888888},      {"CASE", 0xFFD060},
    {"WHEN", 0xFFD060},     {"THEN", 0xFFD060},         {"ELSE", 0xFFD060},    {"END", 0xFFD060},
    {"OVER", 0xFF60AA},     {"PARTITION BY", 0xFF60AA}, {"UNION", 0xFF8040},   {"LIMIT", 0xC0A040},
    {"OFFSET", 0xC0A040},   {"FETCH", 0xC0A040},        {"RETURNING", 0xC0A040}, {"INSERT", 0xFF6060},
    {"UPDATE", 0xFF6060},   {"DELETE", 0xFF6060},
};

// Tests the trimmed, upper-cased line against the prefixes and keeps the longest match, so the
// order of the table does not matter: "order by id" matches OR with 2 characters and ORDER BY with
// 8, and gets the ORDER BY color. A line that matches none stays grey.
TColor PreviewLineColor(const QString &line)
{
    const QString u = line.trimmed().toUpper();
    int best = -1;
    TColor color = 0x909090;
    for (const TKeywordColor &k : PreviewKeywords) {
        const QLatin1String kw(k.Keyword);
        if (u.startsWith(kw) && int(kw.size()) > best) {
            best = int(kw.size());
            color = k.Color;
        }
    }
    return color;
}

} // namespace

bool TQBCanvas::IsInSidePanel(int x) const { return B.ShowSidePanel() && x >= B.DiagramAreaWidth(); }

void TQBCanvas::DrawSidePanelSection(QPainter &canvas, int x, bool open, const QString &caption, int width, int &y)
{
    Box(canvas, x, y, x + width, y + 26, 0x201414, B.BorderColor);
    Text(canvas, x + 22, y + 6, caption, B.ColorAccent(), 8, true);
    Text(canvas, x + 6, y + 5, open ? QStringLiteral("\u25BC") : QStringLiteral("\u25B6"), B.BorderColor, 9, true);
    y += 26;
}

// Draws one 24-pixel row, for both the field list and the grouping section. fieldIndex is the
// position within its own table, so the alternating background restarts with each table.
void TQBCanvas::DrawSidePanelFieldRow(QPainter &canvas, int x, int fieldIndex, const TQBTable &node, int width, int &y)
{
    const TQBField &f = node.Fields[size_t(fieldIndex)];
    const int E = x + width;
    Fill(canvas, x, y, E, y + 24, fieldIndex % 2 ? 0x1D1313 : 0x191010);
    // This 3-pixel stripe is also the press area that toggles Selected: the click code takes
    // offsets up to 2.
    Fill(canvas, x, y, x + 3, y + 24, f.Selected ? B.ColorAccent() : B.BorderColor);
    Text(canvas, x + 6, y + 4, node.Name.left(3) + QLatin1Char('.') + f.Name, f.Selected ? 0xFFFFFF : B.BorderColor, 8);
    if (f.Aggregate != 0) {
        RoundBox(canvas, E - 75, y + 6, E - 53, y + 18, 3, 0x285020, std::nullopt);
        Text(canvas, E - 73, y + 7, AggName(f.Aggregate), 0xFFFFFF, 7, true);
    }
    // An aggregate takes precedence: a field with both set shows just its aggregate badge.
    if (f.GroupBy && f.Aggregate == 0) {
        RoundBox(canvas, E - 50, y + 6, E - 30, y + 18, 3, 0x303820, std::nullopt);
        Text(canvas, E - 48, y + 7, QStringLiteral("GB"), 0xFFFFFF, 7, true);
    }
    if (f.SortDirection != 0) {
        RoundBox(canvas, E - 26, y + 6, E - 6, y + 18, 3, 0x203040, std::nullopt);
        Text(canvas, E - 24, y + 7, f.SortDirection == 1 ? QStringLiteral("\u2191") : QStringLiteral("\u2193"),
             0xFFFFFF, 7);
    }
    y += 24;
}

void TQBCanvas::DrawSidePanelCteRow(QPainter &canvas, int x, int cteIndex, int width, int &y)
{
    const TQBCte &c = *B.Model.Ctes[size_t(cteIndex)];
    const int E = x + width;
    const int count = int(B.Model.Ctes.size());
    Fill(canvas, x, y, E, y + 38, cteIndex % 2 ? 0x1D1313 : 0x191010);
    Text(canvas, x + 6, y + 5, c.Name, B.ColorAccent(), 8, true);
    const int w = TextWidth(c.Name, 8, true);
    int bx = x + w + 10;
    // bx moves on only past a drawn REC badge, so MAT takes its place when the CTE is not
    // recursive.
    if (c.Recursive)
        bx += DrawTagBadge(canvas, bx, y + 6, 1.0, 0x205020, QStringLiteral("REC")) + 4;
    if (c.Materialized)
        DrawTagBadge(canvas, bx, y + 6, 1.0, 0x502050, QStringLiteral("MAT"));
    QString body = c.Body;
    body.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // One pass turns pairs of spaces into single ones; a run of four becomes two.
    body.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (body.size() >= 39)
        body = body.left(38) + QStringLiteral("...");
    Text(canvas, x + 6, y + 18, body, 0x707090, 7);
    if (count >= 2) {
        const QString pos = QString::number(cteIndex + 1) + QLatin1Char('/') + QString::number(count);
        Text(canvas, E - 38 - TextWidth(pos, 7, false), y + 5, pos, 0x606060, 7);
    }
    Text(canvas, E - 18, y + 5, QStringLiteral("\u270E"), B.BorderColor, 9);
    // The click code takes a press from E - 36 up to E - 18 as delete and the rest of the row as
    // edit, so the cross has to stay within that span.
    Text(canvas, E - 34, y + 5, QStringLiteral("\u00D7"), 0x4444CC, 9);
    if (cteIndex < count - 1)
        Line(canvas, x + 4, y + 37, E - 4, y + 37, B.BorderColor, 1, Qt::DotLine);
    y += 38;
}

// Draws seven 24-pixel rows, a 2-pixel gap and a 26-pixel button row, 196 pixels together. The
// order of the rows is the case numbering of the option switch in HandleSidePanelClick, so adding
// or moving a row means changing both.
void TQBCanvas::DrawSidePanelOptions(QPainter &canvas, int x, int width, int &y)
{
    const TQBSelectOptions &o = B.Model.Options;
    const int E = x + width;
    auto checkRow = [&](bool on, TColor fillOn, TColor fillOff, const QString &text) {
        Fill(canvas, x, y, E, y + 24, on ? fillOn : fillOff);
        RoundBox(canvas, x + 4, y + 6, x + 16, y + 18, 3, on ? B.ColorAccent() : B.BorderColor, std::nullopt);
        Text(canvas, x + 20, y + 4, text, 0xFFFFFF, 8, true);
        y += 24;
    };
    checkRow(o.distinct, 0x241A10, 0x191010, QStringLiteral("DISTINCT"));
    checkRow(o.useTop, 0x241A10, 0x1D1313, QStringLiteral("TOP / LIMIT: ") + QString::number(o.topCount));
    Fill(canvas, x, y, E, y + 24, 0x191010);
    Text(canvas, x + 6, y + 4,
         QStringLiteral("HAVING: ") + (o.having.isEmpty() ? Tr(QStringLiteral("qb.w_click_to_set")) : o.having), B.BorderColor,
         8);
    y += 24;
    checkRow(o.useOffset, 0x101A24, 0x19101A,
             o.useOffset ? Tr(QStringLiteral("qb.w_offset_rows")).arg(o.offsetRows) : Tr(QStringLiteral("qb.w_offset_off")));
    checkRow(o.useRet, 0x1A1A10, 0x191010,
             o.useRet ? QStringLiteral("RETURNING: ") + o.retCols : Tr(QStringLiteral("qb.w_returning_off")));
    static const char *const modes[] = {"", "ROLLUP", "CUBE", "GROUPING SETS"};
    // A mode above 3 would index past the table, so it falls back to the plain text.
    checkRow(o.gbMode > 0, 0x101024, 0x191010,
             QStringLiteral("GROUP BY: ") + (o.gbMode > 0 && o.gbMode <= 3 ? QString::fromLatin1(modes[o.gbMode]) : Tr(QStringLiteral("qb.w_gb_plain"))));
    static const char *const hints[] = {"",              "FOR UPDATE",     "FOR SHARE", "SKIP LOCKED",
                                        "WITH (NOLOCK)", "WITH (UPDLOCK)", "FORCE PLAN"};
    checkRow(o.lockHint > 0, 0x201010, 0x191010,
             o.lockHint > 0 && o.lockHint <= 6 ? QString::fromLatin1(hints[o.lockHint]) : Tr(QStringLiteral("qb.w_lock_none")));
    y += 2;  // the seventh row advances 26
    // The click code computes the same width as (P - 30) / 3, P being 22 more than this width.
    // With 278 here, b is 90 and the badges start at offsets 2, 94 and 186.
    const int b = (width - 8) / 3;
    DrawBadge(canvas, B, x + 2, y, b, Tr(QStringLiteral("qb.w_add_note")), 0x203020);
    DrawBadge(canvas, B, x + 4 + b, y, b, Tr(QStringLiteral("qb.w_add_subq")), 0x302050);
    DrawBadge(canvas, B, x + 6 + 2 * b, y, b, QStringLiteral("Auto-a,b..."), 0x303020);
    y += 26;
}

// Unlike the other sections, this one draws its own header, so it is called whether open or not.
// The open part starts with two fixed 24-pixel rows, so the condition tree begins 26 + 24 + 24 =
// 74 pixels below the section's top, the number HandleWherePanelClick uses.
void TQBCanvas::DrawSidePanelWhere(QPainter &canvas, int x, int width, int &y)
{
    const bool open = B.SectionsOpen[secWhere];
    DrawSidePanelSection(canvas, x, open, Tr(QStringLiteral("qb.w_where_builder")), width, y);
    if (!open)
        return;
    const QString where = B.BuildWhereClause();
    if (!where.isEmpty()) {
        Fill(canvas, x, y, x + width, y + 24, 0x101820);
        Text(canvas, x + 4, y + 5, where.size() >= 41 ? where.left(40) + QStringLiteral("...") : where, 0x60AA80, 7);
    } else {
        Fill(canvas, x, y, x + width, y + 24, 0x191010);
        Text(canvas, x + 6, y + 5, Tr(QStringLiteral("qb.w_no_condition")), B.BorderColor, 7);
    }
    y += 24;
    const int h = width / 2;
    Box(canvas, x, y, x + h - 1, y + 24, 0x203030, B.BorderColor);
    Text(canvas, x + 4, y + 5, Tr(QStringLiteral("qb.w_add_condition")), 0x44CC88, 7, true);
    Box(canvas, x + h + 1, y, x + width, y + 24, 0x203030, B.BorderColor);
    Text(canvas, x + h + 5, y + 5, Tr(QStringLiteral("qb.w_add_group")), 0x4488CC, 7, true);
    y += 24;
    int counter = 0;
    for (const auto &w : B.Model.WhereNodes)
        if (w->ParentId < 0)
            B.DrawWhereTreeRow(canvas, x, counter, 0, w.get(), width, y);
    if (!B.Model.WhereNodes.empty()) {
        Box(canvas, x, y, x + width, y + 24, 0x200808, B.BorderColor);
        const QString t = Tr(QStringLiteral("qb.w_clear_where"));
        Text(canvas, x + width / 2 - TextWidth(t, 7, true) / 2, y + 5, t, 0x4444CC, 7, true);
        y += 24;
    }
}

void TQBCanvas::DrawSidePanel(QPainter &canvas)
{
    if (!B.ShowSidePanel())
        return;
    PaintSidePanel(canvas);
    // The collapsed pass returns before it sets the content height, so no limit can be worked out
    // from it.
    if (B.SidePanelCollapsed)
        return;
    // Content that shrank (an undo, a removed table) leaves no scroll past its end; the
    // content's height does not depend on the scroll, so one more pass paints it right.
    const int limit = std::max(0, B.SidePanelContentHeight - B.height() + 40);
    // A content height of 900 in a 600-pixel canvas gives a limit of 340, of which 40 leave room
    // below the last row. The height must come from the pass above, so this check cannot move
    // ahead of it.
    if (B.SidePanelScroll > limit) {
        B.SidePanelScroll = limit;
        PaintSidePanel(canvas);
    }
}

void TQBCanvas::PaintSidePanel(QPainter &canvas)
{
    const int R = B.width(), H = B.height();
    const int P = B.SidePanelCollapsed ? 22 : B.SidePanelWidth;
    // L is the panel's left edge, X the content's left edge after the 22-pixel strip, W the
    // content width. A canvas 1200 wide with a 300-pixel panel gives L = 900, X = 922 and W = 278;
    // the click code repeats this arithmetic.
    const int L = R - P, X = L + 22, W = P - 22, T = B.DiagramTopOffset();
    Box(canvas, L, 0, R, H, 0x130A0A, B.BorderColor);
    Fill(canvas, L, 0, L + 22, H, B.PanelColor);
    Text(canvas, L + 4, H / 2 - 10, B.SidePanelCollapsed ? QStringLiteral("\u25C4") : QStringLiteral("\u25BA"),
         B.ColorAccent(), 10, true);
    if (B.SidePanelCollapsed)
        return;
    canvas.save();
    canvas.setClipRect(QRect(L, T, P, H - T));
    Fill(canvas, X, T, R, T + 30, B.PanelColor);
    Text(canvas, L + 28, T + 6, Tr(QStringLiteral("qb.w_advanced_sql")), B.ColorAccent(), 9, true);
    // Replaces the first clip with one that begins below the title, so scrolled rows cannot paint
    // over it.
    canvas.setClipRect(QRect(L, T + 30, P, H - T - 30));
    int y = T + 30 - B.SidePanelScroll;
    auto &open = B.SectionsOpen;

    DrawSidePanelSection(canvas, X, open[secAlias], Tr(QStringLiteral("qb.w_table_aliases")), W, y);
    if (open[secAlias])
        for (const auto &n : B.Model.Nodes) {
            // Rows out of view are not drawn, yet y advances for them, or the sections below and
            // the content height would shift.
            if (y > -24 && y < H) {
                Fill(canvas, X, y, R, y + 24, 0x191010);
                Text(canvas, L + 28, y + 4, n->Name, 0xFFFFFF, 8, true);
                const int nx = L + 34 + TextWidth(n->Name, 8, false);
                if (!n->Alias.isEmpty())
                    Text(canvas, nx, y + 4, QStringLiteral("\u2192 ") + n->Alias, 0x6060CC, 8);
                else
                    Text(canvas, nx, y + 4, Tr(QStringLiteral("qb.w_no_alias")), B.BorderColor, 8);
                Text(canvas, R - 16, y + 4, QStringLiteral("\u270E"), B.BorderColor, 9);
            }
            y += 24;
        }
    DrawSidePanelSection(canvas, X, open[secFields], Tr(QStringLiteral("qb.w_fields_aggs")), W, y);
    if (open[secFields])
        for (const auto &n : B.Model.Nodes)
            for (int i = 0; i < int(n->Fields.size()); ++i) {
                // Rows outside the panel only advance the position; there are many on large diagrams.
                if (y > -24 && y < H)
                    DrawSidePanelFieldRow(canvas, X, i, *n, W, y);
                else
                    y += 24;
            }
    DrawSidePanelSection(canvas, X, open[secGroupBy], QStringLiteral("GROUP BY / HAVING"), W, y);
    if (open[secGroupBy]) {
        // With no grouped field one placeholder row is drawn; the click code counts max(1, count)
        // rows to match.
        bool any = false;
        for (const auto &n : B.Model.Nodes)
            for (int i = 0; i < int(n->Fields.size()); ++i)
                if (n->Fields[size_t(i)].GroupBy) {
                    any = true;
                    DrawSidePanelFieldRow(canvas, X, i, *n, W, y);
                }
        if (!any) {
            Fill(canvas, X, y, R, y + 24, 0x191010);
            Text(canvas, L + 28, y + 4, Tr(QStringLiteral("lbl.no_groupby_fields")), B.BorderColor, 8);
            y += 24;
        }
        Fill(canvas, X, y, R, y + 24, 0x1D1313);
        const QString &having = B.Model.Options.having;
        Text(canvas, L + 28, y + 4,
             QStringLiteral("HAVING: ") + (having.isEmpty() ? Tr(QStringLiteral("qb.w_click_to_set")) : having),
             B.BorderColor, 8);
        y += 24;
    }
    const int cteCount = int(B.Model.Ctes.size());
    DrawSidePanelSection(canvas, X, open[secCte],
                         cteCount ? QStringLiteral("CTE (WITH ... AS) [%1]").arg(cteCount)
                                  : QStringLiteral("CTE (WITH ... AS)"),
                         W, y);
    if (open[secCte]) {
        for (int i = 0; i < cteCount; ++i)
            DrawSidePanelCteRow(canvas, X, i, W, y);
        Box(canvas, X, y, R, y + 24, 0x203030, B.BorderColor);
        const QString t = Tr(QStringLiteral("qb.w_add_cte"));
        Text(canvas, X + W / 2 - TextWidth(t, 8, true) / 2, y + 4, t, 0x3FB950, 8, true);
        y += 24;
    }
    DrawSidePanelSection(canvas, X, open[secOptions], Tr(QStringLiteral("qb.w_options")), W, y);
    if (open[secOptions])
        DrawSidePanelOptions(canvas, X, W, y);
    DrawSidePanelWhere(canvas, X, W, y);
    // The click code adds the same 2 pixels before it tests the preview header.
    y += 2;
    DrawSidePanelSection(canvas, X, open[secPreview], Tr(QStringLiteral("qb.w_sql_preview")), W, y);
    if (open[secPreview]) {
        const QString sql = PreviewSQL();
        if (!sql.isEmpty()) {
            // k counts printed lines, so blank ones use up neither a slot nor height. y stays at
            // the block's top until the end; eight lines take 8 * 11 + 6 = 94 pixels.
            int k = 0;
            for (const QString &raw : sql.split(QLatin1Char('\n'))) {
                if (k >= 8)
                    break;
                if (raw.trimmed().isEmpty())
                    continue;
                QString line = raw;
                // Shortens the line until it fits, but stops at two characters; the color comes
                // from the uncut text, so a keyword cut short on a narrow panel still counts.
                while (line.size() >= 3 && TextWidth(line, 7, false) > P - 30)
                    line.chop(1);
                Text(canvas, L + 26, y + 11 * k + 2, line, PreviewLineColor(raw), 7);
                ++k;
            }
            y += k * 11 + 6;
        }
    }
    if (!B.ValidationMessages.empty()) {
        y += 4;
        for (const TQBValidationMessage &m : B.ValidationMessages) {
            Fill(canvas, X, y, R, y + 48, m.Level == 1 ? 0x0000BB : 0x007AAA);
            Text(canvas, L + 26, y + 3, m.Text.size() >= 53 ? m.Text.left(52) + QStringLiteral("...") : m.Text,
                 0xFFFFFF, 7);
            y += 50;
        }
    }
    canvas.restore();
    // Adding the scroll back makes the height independent of it: with T = 40, a scroll of 100 and
    // 500 pixels of sections, y runs from -30 to 470 and the height is 570. It includes the T + 30
    // pixels above the first section.
    B.SidePanelContentHeight = y + B.SidePanelScroll;
}

} // namespace qv
