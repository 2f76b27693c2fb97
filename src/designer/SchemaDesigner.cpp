// Construction, view geometry, hit tests and painting of the schema designer.
#include "designer/SchemaDesigner.h"

#include "designer/SchemaDDLWriter.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/SQLDialectInfo.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

namespace {

QString Tr(const char *key) { return TLanguageManager::Instance()->Translate(QLatin1String(key)); }
QColor C(TColor c) { return TColorToQColor(c); }

QFont CanvasFont(int pointSize, bool bold = false)
{
    QFont f(QStringLiteral("Segoe UI"));
    // Qt refuses point sizes of zero or less, so the size is held at 1 or above.
    f.setPointSize(std::max(1, pointSize));
    f.setBold(bold);
    return f;
}

// Right and bottom are exclusive, and an empty or inverted box draws nothing. The painter's pen
// and brush are neither used nor changed.
void Fill(QPainter &p, int l, int t, int r, int b, TColor c)
{
    if (r > l && b > t)
        p.fillRect(QRect(l, t, r - l, b - t), C(c));
}

// QPainter's drawRect with a 1-pixel pen covers one pixel more than the given width and height, so
// 1 is taken off each to keep the border within the box that Fill covers: l = 10, r = 20 paints
// columns 10 to 19. The pen stays set and the brush empty afterwards, so callers set their own pen
// before drawing on.
void Outline(QPainter &p, int l, int t, int r, int b, TColor c, int width, Qt::PenStyle style = Qt::SolidLine)
{
    p.setPen(QPen(C(c), width, style));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1)));
}

// Height of a table in model units: 28 for the header, 4 below the last row and 22 per column, the
// same numbers that HeaderHeight, RowHeight and TableRect scale by the zoom. Three columns give
// 98. It takes no account of Collapsed.
constexpr int TableModelHeight(int columns) { return 32 + 22 * columns; }

// The lowest row, in pixels, that still shows its texts.
constexpr int MinTextRow = 8;

} // namespace

// One runner serves the whole process. It is created on the first call and returned by reference,
// so assigning through the result changes it for every designer.
TSDDialogRunner &TSchemaDesigner::DialogRunner()
{
    static TSDDialogRunner runner;
    return runner;
}

// Names the dialect whose DDL is really written, so a dialect without forms of its own shows the
// standard's name.
QString DesignerDialectName(TSQLDialect dialect) { return DialectDisplayName(WrittenDialect(dialect)); }

TSchemaDesigner::TSchemaDesigner(QWidget *parent) : QWidget(parent)
{
    FSchema.Name = QStringLiteral("Schema");
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends mouse moves only while a button is held down.
    setMouseTracking(true);
    setAutoFillBackground(false);
    // Promises Qt that each paint covers every pixel, so Qt does not clear the widget first. The
    // full-window Fill at the start of DrawDiagram keeps that promise; without it old pixels would
    // remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, C(0x0D1117));
    setPalette(pal);
    BuildContextMenu();
    setFont(CanvasFont(8));
    // Only the tables and keys are taken from the sample; the name set above stays.
    const TSDSchema sample = DesignerSampleSchema();
    FSchema.Tables = sample.Tables;
    FSchema.ForeignKeys = sample.ForeignKeys;
}

TSchemaDesigner::~TSchemaDesigner() = default;

// Fills the menu, which the widget owns as its parent. Each action carries its translation key as
// object name, so it can be found whatever language its text is in. The texts are translated once,
// here.
void TSchemaDesigner::BuildContextMenu()
{
    FPopupMenu = new QMenu(this);
    auto item = [this](const char *key, void (TSchemaDesigner::*handler)()) {
        QAction *a = FPopupMenu->addAction(Tr(key));
        a->setObjectName(QLatin1String(key));
        connect(a, &QAction::triggered, this, handler);
    };
    item("sd.cm.add_table", &TSchemaDesigner::OnMenuAddTable);
    item("sd.cm.edit_table", &TSchemaDesigner::OnMenuEditTable);
    item("sd.cm.delete_table", &TSchemaDesigner::OnMenuDeleteTable);
    FPopupMenu->addSeparator();
    item("sd.cm.add_col", &TSchemaDesigner::OnMenuAddColumn);
    item("sd.cm.edit_col", &TSchemaDesigner::OnMenuEditColumn);
    item("sd.cm.delete_col", &TSchemaDesigner::OnMenuDeleteColumn);
    item("sd.cm.draw_fk", &TSchemaDesigner::OnMenuDrawFK);
    item("sd.cm.delete_fk", &TSchemaDesigner::OnMenuDeleteFK);
    FPopupMenu->addSeparator();
    QAction *gen = FPopupMenu->addAction(Tr("sd.cm.ai_gen"));
    gen->setObjectName(QStringLiteral("sd.cm.ai_gen"));
    // ShowAIDialog takes a flag, which the parameterless handlers accepted by item() cannot carry,
    // hence the lambda.
    connect(gen, &QAction::triggered, this, [this] { ShowAIDialog(false); });
    QAction *refine = FPopupMenu->addAction(Tr("sd.cm.ai_refine"));
    refine->setObjectName(QStringLiteral("sd.cm.ai_refine"));
    connect(refine, &QAction::triggered, this, [this] { ShowAIDialog(true); });
    FPopupMenu->addSeparator();
    item("sd.cm.gen_ddl", &TSchemaDesigner::OnMenuGenerateDDL);
    QAction *layout = FPopupMenu->addAction(Tr("sd.cm.auto_layout"));
    layout->setObjectName(QStringLiteral("sd.cm.auto_layout"));
    connect(layout, &QAction::triggered, this, [this] { AutoLayout(); });
}

// ---------------------------------------------------------------- geometry

QPoint TSchemaDesigner::ScreenToModel(int x, int y) const
{
    // Undoes the pan first, then the zoom, so FZoom must not be zero. Truncation goes toward zero
    // and loses fractions, so a round trip can shift a point: at zoom 0.5 and no pan, model 3
    // becomes pixel 1, which comes back as 2.
    return {int(std::trunc((x - FPanX) / FZoom)), int(std::trunc((y - FPanY) / FZoom))};
}

// The pan is in pixels and is added after scaling, so a given pan shifts the picture equally at
// any zoom. With zoom 1.5 and pan 10, model 7 gives 20.5 and lands on pixel 20.
QPoint TSchemaDesigner::ModelToScreen(int x, int y) const
{
    return {int(std::trunc(x * FZoom + FPanX)), int(std::trunc(y * FZoom + FPanY))};
}

int TSchemaDesigner::HeaderHeight() const { return int(std::trunc(28 * FZoom)); }
// The height of one row is truncated before it is multiplied by a row number, so all rows are
// equally high and painting and hit tests agree. At zoom 0.3 a row is 6 pixels, not 6.6.
int TSchemaDesigner::RowHeight() const { return int(std::trunc(22 * FZoom)); }

// Screen box of a table, given a valid index; right and bottom are exclusive. At zoom 1 without
// pan, a table at (50, 50), 200 wide with three columns, spans 50 to 250 across and 50 to 148 down
// (28 + 66 + 4). A collapsed table keeps the header and the strip of 4.
TSDRect TSchemaDesigner::TableRect(int table) const
{
    const TSDTable &t = FSchema.Tables[table];
    const QPoint lt = ModelToScreen(t.X, t.Y);
    TSDRect r;
    r.Left = lt.x();
    r.Top = lt.y();
    r.Right = r.Left + int(std::trunc(t.Width * FZoom));
    const int n = t.Collapsed ? 0 : int(t.Columns.size());
    r.Bottom = r.Top + HeaderHeight() + n * RowHeight() + int(std::trunc(4 * FZoom));
    return r;
}

// The point at half the row's height on the chosen side, where key lines attach. At zoom 1 with
// the table's top at 50, column 2 gives y = 50 + 28 + 44 + 11 = 133.
QPoint TSchemaDesigner::ColumnAnchor(int table, int column, bool rightEdge) const
{
    const TSDRect r = TableRect(table);
    return {rightEdge ? r.Right : r.Left, r.Top + HeaderHeight() + column * RowHeight() + RowHeight() / 2};
}

int TSchemaDesigner::TableAt(int x, int y) const
{
    // Tables are painted in rising index order, so the search runs backwards to find the one lying
    // on top where boxes overlap.
    for (int i = int(FSchema.Tables.size()) - 1; i >= 0; --i) {
        const TSDRect r = TableRect(i);
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
            return i;
    }
    return -1;
}

// Only y decides, so the caller must already know that the point is in this table, for example
// from TableAt. The header, a collapsed table and the strip below the last row give -1.
int TSchemaDesigner::ColumnAt(int table, int x, int y) const
{
    Q_UNUSED(x);
    if (table < 0 || table >= FSchema.Tables.size() || FSchema.Tables[table].Collapsed)
        return -1;
    const int r = y - TableRect(table).Top - HeaderHeight();
    // Below a zoom of 1/22 the row height truncates to 0, which would divide by zero below.
    if (r < 0 || RowHeight() <= 0)
        return -1;
    const int i = r / RowHeight();
    return i < FSchema.Tables[table].Columns.size() ? i : -1;
}

// Turns the names in a key into table and column indexes. When it returns false a table was not
// found and the column outputs are not set, so callers must skip the key. A key over several
// columns is placed by its first one; a missing or unknown column falls back to row 0.
bool TSchemaDesigner::FKEnds(const TSDForeignKey &k, int &src, int &dst, int &srcCol, int &dstCol) const
{
    src = TableIndexOf(k.SourceTable);
    dst = TableIndexOf(k.TargetTable);
    if (src < 0 || dst < 0)
        return false;
    auto col = [this](int t, const QStringList &names) {
        if (names.isEmpty())
            return 0;
        return std::max(0, FindTableColumn(FSchema.Tables[t], names.first()));
    };
    srcCol = col(src, k.SourceColumns);
    dstCol = col(dst, k.TargetColumns);
    return true;
}

// Returns the first key in list order whose straight segment between its two anchors passes within
// 6 pixels of the point, else -1.
int TSchemaDesigner::ForeignKeyAt(int x, int y) const
{
    for (int i = 0; i < FSchema.ForeignKeys.size(); ++i) {
        int src, dst, sc, dc;
        if (!FKEnds(FSchema.ForeignKeys[i], src, dst, sc, dc))
            continue;
        const TSDRect rs = TableRect(src), rd = TableRect(dst);
        const int cs = rs.Left + (rs.Right - rs.Left) / 2, ct = rd.Left + (rd.Right - rd.Left) / 2;
        const QPoint s = ColumnAnchor(src, sc, cs < ct);
        const QPoint d = ColumnAnchor(dst, dc, cs >= ct);
        const double wx = d.x() - s.x(), wy = d.y() - s.y();
        const double len2 = wx * wx + wy * wy;
        // Coinciding anchors have no direction, and the division below would be by zero.
        if (len2 == 0)
            continue;
        // The point's projection on the segment, from 0 at the source to 1 at the target, clamped
        // so that beyond an end the distance to that end counts. For a segment from (0, 0) to
        // (100, 0) and the point (50, 5), t is 0.5 and the squared distance 25, under 36, so it
        // hits.
        const double t = std::clamp(((x - s.x()) * wx + (y - s.y()) * wy) / len2, 0.0, 1.0);
        const double px = s.x() + t * wx - x, py = s.y() + t * wy - y;
        if (px * px + py * py < 36)
            return i;
    }
    return -1;
}

// The box around all tables in model units with a margin of 20. An empty schema gets a fixed 800
// by 600, so the minimap still has an extent to scale.
TSDRect TSchemaDesigner::SchemaBounds() const
{
    if (FSchema.Tables.isEmpty())
        return {0, 0, 800, 600};
    int minX = std::numeric_limits<int>::max(), minY = std::numeric_limits<int>::max(), maxX = 0, maxY = 0;
    for (const TSDTable &t : FSchema.Tables) {
        minX = std::min(minX, t.X);
        minY = std::min(minY, t.Y);
        maxX = std::max(maxX, t.X + t.Width);
        maxY = std::max(maxY, t.Y + TableModelHeight(int(t.Columns.size())));
    }
    return {minX - 20, minY - 20, maxX + 20, maxY + 20};
}

// Tests against the rectangle stored by the last DrawMinimap, edges included.
bool TSchemaDesigner::IsInMinimap(int x, int y) const
{
    return x >= FMinimapRect.Left && x <= FMinimapRect.Right && y >= FMinimapRect.Top && y <= FMinimapRect.Bottom;
}

// Scale and offset from model to minimap pixels. DrawMinimap and MinimapNavigate both use it, so a
// click finds the model point drawn there. The smaller ratio fits both directions and the spare
// room is split evenly: for 800 by 600 the ratios are 0.22 and 0.17, so the content is 136 wide
// and moves in by 20.
void TSchemaDesigner::MinimapTransform(double &sc, double &ux, double &uy) const
{
    const TSDRect b = SchemaBounds();
    const double bw = std::max(1, b.Right - b.Left), bh = std::max(1, b.Bottom - b.Top);
    sc = std::min(176.0 / bw, 102.0 / bh);
    const int ox = int(std::trunc((176 - bw * sc) / 2)), oy = int(std::trunc((102 - bh * sc) / 2));
    ux = width() - 188 - int(std::trunc(sc * b.Left)) + ox;
    uy = height() - 116 - int(std::trunc(sc * b.Top)) + oy;
}

void TSchemaDesigner::MinimapNavigate(int x, int y)
{
    double sc, ux, uy;
    MinimapTransform(sc, ux, uy);
    const double cx = (x - ux) / sc, cy = (y - uy) / sc;
    // Solves the ModelToScreen formula for the pan that puts the point at the window's centre:
    // with width 1000, zoom 2 and cx = 100, the pan is 500 - 200 = 300.
    FPanX = int(std::trunc(width() / 2.0 - cx * FZoom));
    FPanY = int(std::trunc(height() / 2.0 - cy * FZoom));
    update();
}

// ---------------------------------------------------------------- painting

int TSchemaDesigner::TableIndexOf(const QString &name) const
{
    // The index holds only during a paint; at other times the tables may have changed, so the list
    // itself is searched.
    if (!FPaintIndexValid)
        return FindSchemaTable(FSchema, name);
    return FPaintIndex.value(AsciiFoldKey(name), -1);
}

// Builds a name index for this one frame, so that resolving the ends of each key needs no search
// through all tables. Inserting overwrites an earlier entry, hence the backward loop. The flag is
// dropped at the end so that later calls do not read stale positions.
void TSchemaDesigner::paintEvent(QPaintEvent *)
{
    FPaintIndex.clear();
    for (int i = int(FSchema.Tables.size()) - 1; i >= 0; --i)
        FPaintIndex.insert(AsciiFoldKey(FSchema.Tables[i].Name), i); // the first of a name wins
    FPaintIndexValid = true;
    QPainter p(this);
    DrawDiagram(p);
    FPaintIndexValid = false;
}

void TSchemaDesigner::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    update();
}

// Paints from back to front: background, grid, keys, the line being drawn, tables, minimap. Tables
// thus cover the key lines running beneath them. The zoomed fonts are made once per frame here and
// must be set before DrawTable uses them.
void TSchemaDesigner::DrawDiagram(QPainter &p)
{
    FHeaderFont = CanvasFont(std::max(7, int(std::trunc(9 * FZoom))), true);
    FTagFont = CanvasFont(std::max(6, int(std::trunc(7 * FZoom))), true);
    FNameFont = CanvasFont(std::max(7, int(std::trunc(8 * FZoom))));
    FTypeFont = CanvasFont(std::max(6, int(std::trunc(7 * FZoom))));
    p.setFont(CanvasFont(8));
    Fill(p, 0, 0, width(), height(), 0x0D1117);
    DrawGrid(p, width(), height());
    for (int i = 0; i < FSchema.ForeignKeys.size(); ++i)
        DrawForeignKey(p, FSchema.ForeignKeys[i], i == FSelectedFK);
    if (FDrawingFK && FFKSource >= 0 && FFKSource < FSchema.Tables.size()) {
        const TSDRect r = TableRect(FFKSource);
        p.setPen(QPen(C(0xF0A040), 1, Qt::DashLine));
        p.drawLine(r.Right, r.Top + HeaderHeight() / 2, FMouseX, FMouseY);
    }
    for (int i = 0; i < FSchema.Tables.size(); ++i)
        DrawTable(p, i);
    DrawMinimap(p);
}

void TSchemaDesigner::DrawGrid(QPainter &p, int w, int h)
{
    const int step = int(std::trunc(40 * FZoom));
    // Below a zoom of 1/40 the step is 0, which would divide by zero and leave the loops without
    // progress.
    if (step <= 0)
        return;
    p.setPen(QPen(C(0x243040), 1));
    // The remainder keeps the sign of the pan, so the grid moves with it: pan -50 and step 40
    // start at -10, then 30, 70. A start left of the window does no harm.
    for (int x = FPanX % step; x < w; x += step)
        p.drawLine(x, 0, x, h);
    for (int y = FPanY % step; y < h; y += step)
        p.drawLine(0, y, w, y);
}

// Two strokes opening away from the table, where (dx, dy) is a unit step along one axis. From
// (100, 50) with dx = 1 they end at (110, 45) and (110, 55).
void TSchemaDesigner::DrawSourceMark(QPainter &p, QPoint at, int dx, int dy)
{
    const int x = at.x(), y = at.y();
    p.drawLine(x + 10 * dx - 5 * dy, y + 10 * dy - 5 * dx, x, y);
    p.drawLine(x, y, x + 10 * dx + 5 * dy, y + 10 * dy + 5 * dx);
}

void TSchemaDesigner::DrawForeignKey(QPainter &p, const TSDForeignKey &k, bool selected)
{
    int src, dst, sc, dc;
    if (!FKEnds(k, src, dst, sc, dc))
        return;
    const TSDRect rs = TableRect(src), rd = TableRect(dst);
    const int cs = rs.Left + (rs.Right - rs.Left) / 2, ct = rd.Left + (rd.Right - rd.Left) / 2;
    const bool forward = cs <= ct;
    // The horizontal direction from source to target; it picks the facing sides of the tables and
    // turns both end marks.
    const int d = forward ? 1 : -1;
    const QPoint S = ColumnAnchor(src, sc, forward);
    const QPoint D = ColumnAnchor(dst, dc, !forward);
    // A line wholly outside the window draws nothing (the selected one keeps its wide label).
    if (!selected && ((S.x() < -12 && D.x() < -12) || (S.x() > width() + 12 && D.x() > width() + 12) ||
                      (S.y() < -12 && D.y() < -12) || (S.y() > height() + 12 && D.y() > height() + 12)))
        return;
    const int penWidth = selected ? 2 : 1;
    p.setPen(QPen(C(selected ? 0xF0A040 : 0x6090C0), penWidth));
    const int m = (S.x() + D.x()) / 2;
    // Across to the middle, down or up, then across again: S (100, 50) and D (300, 200) bend at
    // (200, 50) and (200, 200).
    const QPoint line[] = {S, {m, S.y()}, {m, D.y()}, D};
    p.drawPolyline(line, 4);
    p.setPen(QPen(C(selected ? 0xF0A040 : 0x50C878), penWidth));
    p.drawLine(D.x() - 6 * d, D.y() - 5, D.x(), D.y());
    p.drawLine(D.x(), D.y(), D.x() - 6 * d, D.y() + 5);
    DrawSourceMark(p, S, d, 0);
    if (selected && !k.Name.isEmpty()) {
        const int ym = (S.y() + D.y()) / 2;
        // Clears a fixed strip behind the name so that the line does not run through the text.
        Fill(p, m - 2, ym - 8, m + 138, ym + 6, 0x0D1117);
        p.setFont(CanvasFont(7));
        p.setPen(C(0xF0A040));
        const QFontMetrics fm(p.font());
        p.drawText(m, ym - 7 + fm.ascent(), k.Name);
    }
}

// Draws in the painter's current font and pen, which the caller must set first. Text is centred
// vertically but does not start above t, and is cut with an ellipsis when too wide.
void DrawFittedText(QPainter &p, int l, int t, int r, int b, const QString &text)
{
    const QFontMetrics fm(p.font());
    const int hgt = fm.height();
    if (hgt < 1 || text.isEmpty())
        return;
    const int y = std::max(t, t + (b - t - hgt) / 2);
    // The longest prefix that fits, found by halving (widths grow with the prefix).
    const int room = r - l - 2;
    QString s = text;
    if (fm.horizontalAdvance(s) > room) {
        qsizetype lo = 0, hi = s.size() - 1;
        while (lo < hi) {
            // Rounding up matters: with hi = lo + 1, rounding down would give mid = lo and the
            // loop would not end.
            const qsizetype mid = (lo + hi + 1) / 2;
            if (fm.horizontalAdvance(s.left(mid)) <= room)
                lo = mid;
            else
                hi = mid - 1;
        }
        s = s.left(lo);
        if (!s.isEmpty()) {
            // The last fitting character makes way for the ellipsis: if five letters of
            // "Customers" fit, "Cust…" is drawn. If only one fits, the ellipsis stands alone.
            s.chop(1);
            s += QChar(0x2026);
        }
    }
    if (!s.isEmpty())
        p.drawText(l + 2, y + fm.ascent(), s);
}

void TSchemaDesigner::DrawTable(QPainter &p, int table)
{
    const TSDTable &t = FSchema.Tables[table];
    const TSDRect r = TableRect(table);
    // Boxes outside the window (shadow included) draw nothing: large schemas paint in time.
    if (r.Right + 3 < 0 || r.Bottom + 3 < 0 || r.Left > width() || r.Top > height())
        return;
    const int h = HeaderHeight(), rh = RowHeight();
    const bool selected = table == FSelectedTable;
    const TColor border = selected ? 0x5898D8 : 0x304050;
    const int bw = selected ? 2 : 1;
    Fill(p, r.Left + 3, r.Top + 3, r.Right + 3, r.Bottom + 3, 0x050810);
    Fill(p, r.Left, r.Top, r.Right, r.Top + h, t.Color);
    Outline(p, r.Left, r.Top, r.Right, r.Top + h, border, bw);
    // Texts are left out where a row is too low to show one: at the smallest zooms
    // they would only smear into their neighbours (and cost most of a frame).
    const bool texts = rh >= MinTextRow;
    // The header is tested on its own height, so at zoom 0.3 the name still shows (8 pixels) while
    // the rows (6 pixels) have no text.
    if (h >= MinTextRow) {
        p.setFont(FHeaderFont);
        p.setPen(C(0xC9D1D9));
        DrawFittedText(p, r.Left + 8, r.Top, r.Right - 4, r.Top + h, t.Name);
    }
    if (!t.Collapsed) {
        const QFont &tagFont = FTagFont, &nameFont = FNameFont, &typeFont = FTypeFont;
        const QFontMetrics typeMetrics(typeFont);
        for (int i = 0; i < t.Columns.size(); ++i) {
            const TSDColumn &c = t.Columns[i];
            const int rt = r.Top + h + i * rh, rb = rt + rh;
            Fill(p, r.Left + 1, rt, r.Right - 1, rb, i % 2 ? 0x1A1E24 : 0x161B22);
            if (!texts) {
                p.setPen(QPen(C(0x304050), 1));
                p.drawLine(r.Left, rb - 1, r.Right, rb - 1);
                continue;
            }
            // One tag fits, so a column that is both primary key and unique shows PK.
            if (c.PrimaryKey || c.Unique) {
                p.setFont(tagFont);
                p.setPen(C(c.PrimaryKey ? 0x40C8FF : 0xC060C0));
                DrawFittedText(p, r.Left + 2, rt, r.Left + 28, rb, c.PrimaryKey ? QStringLiteral("PK") : QStringLiteral("UQ"));
            }
            if (selected && i == FSelectedColumn) {
                const int s = std::max(2, int(std::trunc(3 * FZoom)));
                p.setPen(Qt::NoPen);
                p.setBrush(C(0xC9D1D9));
                p.drawEllipse(QRect(r.Left + 23 - s, rt + rh / 2 - s, 2 * s, 2 * s));
                p.setBrush(Qt::NoBrush);
            }
            p.setFont(nameFont);
            p.setPen(C(c.Nullable ? 0x808898 : 0xC9D1D9));
            DrawFittedText(p, r.Left + 30, rt, r.Right - 100, rb, c.Name);
            QString type = ColumnTypeToSQL(c, FDialect);
            // The limit counts characters, not pixels: 15 or more become 13 and an ellipsis, so
            // "TIMESTAMP WITH TIME ZONE" shows as "TIMESTAMP WIT…".
            if (type.size() >= 15)
                type = type.left(13) + QChar(0x2026);
            p.setFont(typeFont);
            p.setPen(C(0x808898));
            const QFontMetrics &fm = typeMetrics;
            if (!type.isEmpty())
                p.drawText(r.Right - fm.horizontalAdvance(type) - 4, rt + (rh - fm.height()) / 2 + fm.ascent(), type);
            p.setPen(QPen(C(0x304050), 1));
            p.drawLine(r.Left, rb - 1, r.Right, rb - 1);
        }
    }
    // Drawn last, because the row fills and separators would otherwise paint over the border.
    Outline(p, r.Left, r.Top, r.Right, r.Bottom, border, bw);
}

void TSchemaDesigner::DrawMinimap(QPainter &p)
{
    const int W = width(), H = height();
    // Kept in a member for IsInMinimap. The box is 180 by 120, and its content starts 14 pixels
    // down, leaving room for the title.
    FMinimapRect = {W - 190, H - 130, W - 10, H - 10};
    Fill(p, FMinimapRect.Left, FMinimapRect.Top, FMinimapRect.Right, FMinimapRect.Bottom, 0x1A1A2E);
    Outline(p, FMinimapRect.Left, FMinimapRect.Top, FMinimapRect.Right, FMinimapRect.Bottom, 0x304050, 1);
    double sc, ux, uy;
    MinimapTransform(sc, ux, uy);
    auto map = [&](double x, double y) { return QPoint(int(ux) + int(std::trunc(sc * x)), int(uy) + int(std::trunc(sc * y))); };
    p.setFont(CanvasFont(7));
    p.setPen(C(0x808898));
    p.drawText(W - 186, H - 128 + QFontMetrics(p.font()).ascent(), QStringLiteral("MiniMap"));
    p.setPen(QPen(C(0x6090C0), 1));
    for (const TSDForeignKey &k : FSchema.ForeignKeys) {
        const int s = TableIndexOf(k.SourceTable), d = TableIndexOf(k.TargetTable);
        if (s < 0 || d < 0)
            continue;
        const TSDTable &a = FSchema.Tables[s], &b = FSchema.Tables[d];
        p.drawLine(map(a.X + a.Width / 2, a.Y + 14), map(b.X + b.Width / 2, b.Y + 14));
    }
    for (int i = 0; i < FSchema.Tables.size(); ++i) {
        const TSDTable &t = FSchema.Tables[i];
        const QPoint lt = map(t.X, t.Y);
        // Minimum sizes keep tables visible when a large schema makes the scale tiny.
        const int w = std::max(3, int(std::trunc(sc * t.Width)));
        const int h = std::max(4, int(std::trunc(sc * TableModelHeight(int(t.Columns.size())))));
        Fill(p, lt.x(), lt.y(), lt.x() + w, lt.y() + h, 0x161B22);
        Outline(p, lt.x(), lt.y(), lt.x() + w, lt.y() + h, i == FSelectedTable ? 0x5898D8 : 0x304050, 1);
        Fill(p, lt.x(), lt.y(), lt.x() + w, lt.y() + std::max(2, int(std::trunc(sc * 28))), t.Color);
    }
    // The window's corners in model units, mapped to show the visible part: pan -100, zoom 2 and
    // width 1000 cover model x from 50 to 550.
    QPoint a = map(-FPanX / FZoom, -FPanY / FZoom);
    QPoint b = map((-FPanX + W) / FZoom, (-FPanY + H) / FZoom);
    a = {std::clamp(a.x(), W - 189, W - 11), std::clamp(a.y(), H - 116, H - 11)};
    b = {std::clamp(b.x(), W - 189, W - 11), std::clamp(b.y(), H - 116, H - 11)};
    // When the view lies wholly beside the map, clamping brings both corners to the same edge and
    // no frame is drawn.
    if (b.x() > a.x() && b.y() > a.y())
        Outline(p, a.x(), a.y(), b.x(), b.y(), 0x5898D8, 1, Qt::DotLine);
}

} // namespace qv
