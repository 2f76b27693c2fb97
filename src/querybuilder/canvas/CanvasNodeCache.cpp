// Pictures of node boxes kept between paints. A large diagram at a small zoom shows
// hundreds of boxes with thousands of texts; repainting them all on every frame (a drag,
// a hover) costs far more than copying a picture. A picture is reused only while the key
// of everything its painter reads is unchanged, so it always shows what the painter would.
#include "i18n/LanguageManager.h"
#include "querybuilder/canvas/QBCanvas.h"

#include "querybuilder/QueryBuilder.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {

namespace {

void AddInt(QByteArray &k, qint64 v) { k.append(reinterpret_cast<const char *>(&v), sizeof v); }

void AddText(QByteArray &k, const QString &s)
{
    AddInt(k, s.size());
    k.append(reinterpret_cast<const char *>(s.constData()), qsizetype(s.size() * sizeof(QChar)));
}

} // namespace

// Keep in step with the node painters: a value they read that is missing here would let
// a stale picture stand.
QByteArray TQBCanvas::NodePaintKey(const TQBTable &node)
{
    QByteArray k;
    k.reserve(256 + int(node.Fields.size()) * 96);
    double zoom = B.Zoom;
    qint64 zoomBits = 0;
    std::memcpy(&zoomBits, &zoom, sizeof zoom);
    AddInt(k, zoomBits);
    AddText(k, BaseFont.key());
    for (TColor c : {TColor(B.ColorBg()), TColor(B.ColorAccent()), B.NodeColor, B.BorderColor, B.PKColor, B.FKColor,
                     B.PanelColor})
        AddInt(k, qint64(c));
    // Only table boxes take schema colours, and taking one lists a new schema, as the painter does.
    if (node.Kind != nkSubquery && node.Kind != nkNote && node.Kind != nkProcedure) {
        AddInt(k, qint64(SchemaHeaderColor(node.Schema)));
        AddInt(k, qint64(SchemaBodyTint(node.Schema)));
    }
    AddInt(k, node.Id);
    AddInt(k, node.Kind);
    AddInt(k, node.Width);
    AddInt(k, node.Selected);
    AddInt(k, IsNodeSelected(node.Id));
    AddInt(k, node.Scroll);
    AddInt(k, node.FoundField);
    AddInt(k, node.NoteColor);
    AddInt(k, B.Gesture.FieldDrag && B.Gesture.FieldDragNode == node.Id ? B.Gesture.FieldDragField : -1);
    for (const QString *s : {&node.Name, &node.Alias, &node.Schema, &node.Comment, &node.Caption, &node.ProcedureCall,
                             &node.NoteText, &node.SubquerySQL, &node.FieldSearch})
        AddText(k, *s);
    // The field search's placeholder follows the interface language.
    AddText(k, Tr(QStringLiteral("qb.field_search_hint")));
    AddInt(k, qint64(node.Fields.size()));
    for (const TQBField &f : node.Fields) {
        AddText(k, f.Name);
        AddText(k, f.Type);
        AddText(k, f.Alias);
        AddText(k, f.Comment);
        AddInt(k, (f.PrimaryKey ? 1 : 0) | (f.ForeignKey ? 2 : 0) | (f.Selected ? 4 : 0) | (f.GroupBy ? 8 : 0)
                      | (f.CaseEnabled ? 16 : 0));
        AddInt(k, f.Aggregate);
        AddInt(k, f.WindowFunction);
        AddInt(k, f.Wrapper);
        AddInt(k, f.ScalarFunction);
    }
    return k;
}

void TQBCanvas::DrawNodeCached(QPainter &canvas, const TQBTable &node)
{
    // Pictures are made pixel for pixel at the device's own scale, so only whole-pixel
    // offsets (a widget inside a window) keep them exact; any other mapping (high-density
    // screens, printing) paints directly.
    const QTransform t = canvas.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) {
        DrawNode(canvas, node);
        return;
    }
    const double z = B.Zoom;
    const int sx = B.DiagramToScreenX(node.X);
    const int sy = B.DiagramToScreenY(node.Y);
    QByteArray key = NodePaintKey(node);
    TNodePicture &pic = FNodePictures[node.Id];
    pic.Frame = FFrame;
    if (pic.Key != key || pic.Image.isNull()) {
        // The box with its shadow and the connector dots on both edges; texts and badges
        // that reach further widen the area and the picture is made once more.
        const int w = int(z * node.Width);
        const int h = int(z * NodeBoxHeight(node));
        const int m = int(5 * z) + std::max(1, int(2 * z)) + 2;
        QRect area(sx - m, sy - m, w + 2 * m + 4, h + 2 * m + 4);
        bool made = false;
        for (int attempt = 0; attempt < 2 && !made; ++attempt) {
            QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QRect used = area;
            {
                QPainter p(&image);
                p.setFont(canvas.font());
                p.translate(-area.topLeft());
                FExtent = &used;
                DrawNode(p, node);
                FExtent = nullptr;
            }
            if (area.contains(used)) {
                pic.Image = std::move(image);
                pic.Offset = area.topLeft() - QPoint(sx, sy);
                made = true;
            }
            area = used;
        }
        if (!made) {
            FNodePictures.erase(node.Id);
            DrawNode(canvas, node);
            return;
        }
        pic.Key = std::move(key);
    }
    canvas.drawImage(QPoint(sx, sy) + pic.Offset, pic.Image);
}

void TQBCanvas::DropUnusedNodePictures()
{
    for (auto it = FNodePictures.begin(); it != FNodePictures.end();)
        it = it->second.Frame == FFrame ? std::next(it) : FNodePictures.erase(it);
    ++FFrame;
}

void TQBCanvas::SetPreviewSQL(const QString &sql)
{
    FPreviewSQL = sql;
    FPreviewValid = true;
}

QString TQBCanvas::PreviewSQL()
{
    if (!FPreviewValid)
        SetPreviewSQL(B.GenerateSQL());
    return FPreviewSQL;
}

} // namespace qv
