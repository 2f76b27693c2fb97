// The schema designer's public operations: replacing, clearing, laying out,
// zooming, files, DDL import and the AI request.
#include "designer/SchemaDesigner.h"

#include "designer/SchemaFile.h"
#include "designer/SchemaDDLWriter.h"
#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace qv {

namespace {
QString Tr(const char *key) { return TLanguageManager::Instance()->Translate(QLatin1String(key)); }

// Places a table by its index on a grid whose column count follows the number of tables. With 5
// tables, the root 2.23 is cut to 2 and one is added, so there are 3 columns; index 4 falls in
// column 1, row 1, at 300, 240. The added one also keeps the divisor above zero.
QPoint GridPlace(int index, int count)
{
    const int cols = std::max(1, int(std::trunc(std::sqrt(double(count)))) + 1);
    return {40 + (index % cols) * 260, 40 + (index / cols) * 200};
}
} // namespace

// Puts a whole new design in place of the current one. The caller hands over a schema it has
// finished reading; the indexes in layoutOnly refer to its table list and must be in range, as
// they are used unchecked. DoSchemaChanged is not called here; ImportDDL calls it afterwards.
void TSchemaDesigner::ReplaceSchema(TSDSchema schema, const QList<int> &layoutOnly, bool all)
{
    // Must come first, while FSchema still holds the old design.
    PushUndo();
    FSchema.Name = schema.Name;
    FSchema.Tables = std::move(schema.Tables);
    FSchema.ForeignKeys = std::move(schema.ForeignKeys);
    // The old indexes would name tables of the new schema the user never picked.
    FSelectedTable = FSelectedFK = FSelectedColumn = -1;
    if (all) {
        AutoLayout();
    } else {
        // The count covers the whole list, not just the unplaced tables, so a table gets the same
        // cell that AutoLayout would give it.
        const int n = int(FSchema.Tables.size());
        for (int i : layoutOnly) {
            const QPoint p = GridPlace(i, n);
            FSchema.Tables[i].X = p.x();
            FSchema.Tables[i].Y = p.y();
        }
        update();
    }
}

void TSchemaDesigner::SetSchema(const TSDSchema &schema) { ReplaceSchema(schema, {}, true); }

void TSchemaDesigner::Clear()
{
    PushUndo();
    FSchema.Tables.clear();
    FSchema.ForeignKeys.clear();
    FSelectedTable = FSelectedFK = FSelectedColumn = -1;
    DoSchemaChanged();
    update();
}

// A selected table takes precedence over a selected foreign key. The range tests cover -1 as well
// as an index beyond the end of the list, and then nothing happens.
void TSchemaDesigner::DeleteSelected()
{
    if (FSelectedTable >= 0 && FSelectedTable < FSchema.Tables.size()) {
        DeleteTableAt(FSelectedTable);
        return;
    }
    if (FSelectedFK >= 0 && FSelectedFK < FSchema.ForeignKeys.size()) {
        PushUndo();
        FSchema.ForeignKeys.removeAt(FSelectedFK);
        FSelectedFK = -1;
        DoSchemaChanged();
        update();
    }
}

void TSchemaDesigner::StartDrawFK()
{
    const QString title = Tr("app.name");
    if (FSelectedTable == -1) {
        ShowMessage(this, title, Tr("sd.msg.no_src_table"));
        return;
    }
    FDrawingFK = true;
    FFKSource = FSelectedTable;
    setCursor(Qt::CrossCursor);
    ShowMessage(this, title, Tr("sd.msg.draw_fk"));
}

// Pushes no undo step itself, so ReplaceSchema, which has already pushed one, ends up with a
// single step.
void TSchemaDesigner::AutoLayout()
{
    const int n = int(FSchema.Tables.size());
    for (int i = 0; i < n; ++i) {
        const QPoint p = GridPlace(i, n);
        FSchema.Tables[i].X = p.x();
        FSchema.Tables[i].Y = p.y();
    }
    update();
}

// Zooms around the middle of the widget: the model point shown there stays there. A screen
// position is model * zoom + pan, so with a width of 800, pan 0 and zoom 1 the middle is model
// 400; at zoom 2 the pan becomes 400 - 800 = -400.
void TSchemaDesigner::SetZoom(double zoom)
{
    const double cx = 0.5 * width(), cy = 0.5 * height();
    // Needs the old zoom and pan, so it must run before FZoom is assigned. The lower limit of 0.2
    // below keeps this division away from zero.
    const double mx = (cx - FPanX) / FZoom, my = (cy - FPanY) / FZoom;
    FZoom = std::clamp(zoom, 0.2, 4.0);
    FPanX = int(std::trunc(cx - mx * FZoom));
    FPanY = int(std::trunc(cy - my * FZoom));
    update();
}

void TSchemaDesigner::ZoomIn() { SetZoom(FZoom * 1.2); }
void TSchemaDesigner::ZoomOut() { SetZoom(FZoom / 1.2); }

// Finds the box around the tables, picks a zoom that fits it, then sets the pan itself. Without
// any table it only returns to zoom 1.
void TSchemaDesigner::ZoomToFit()
{
    if (FSchema.Tables.isEmpty()) {
        SetZoom(1.0);
        return;
    }
    int minX = std::numeric_limits<int>::max(), minY = std::numeric_limits<int>::max(), maxRight = 0, maxBottom = 0;
    for (const TSDTable &t : FSchema.Tables) {
        minX = std::min(minX, t.X);
        minY = std::min(minY, t.Y);
        maxRight = std::max(maxRight, t.X + t.Width);
        maxBottom = std::max(maxBottom, t.Y + 32 + 22 * int(t.Columns.size()));
    }
    if (width() > 0 && height() > 0) {
        // The 40 pixels leave 20 on either side. A box from 100 to 2099 in a width of 1040 gives
        // 1000 / 2000 = 0.5, and the pan becomes 20 - 100 * 0.5 = -30. SetZoom still applies its
        // lower limit, so a very large design may not fit entirely.
        const double zx = double(width() - 40) / (maxRight + 1 - minX);
        const double zy = double(height() - 40) / (maxBottom + 1 - minY);
        SetZoom(std::min({2.0, zx, zy}));
    }
    // The corner of the tables, not the model origin, comes to 20, 20: tables far
    // from the origin are framed too.
    FPanX = int(std::trunc(20 - minX * FZoom));
    FPanY = int(std::trunc(20 - minY * FZoom));
    update();
}

QString TSchemaDesigner::GenerateDDL() const { return SchemaToDDL(FSchema, FDialect); }
QString TSchemaDesigner::ToJSON() const { return SchemaToJSON(FSchema); }

bool TSchemaDesigner::SaveToFile(const QString &path, QString *error)
{
    // The pair stands first in the pattern, so a CRLF counts as one break and does not produce an
    // empty line.
    const QStringList lines = ToJSON().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QByteArray data("\xEF\xBB\xBF");
    for (const QString &line : lines)
        data += line.toUtf8() + "\r\n";
    return WriteFileAtomically(path, data, error);
}

namespace {
QString ReadErrorText(const TSchemaReadError &e)
{
    if (e.Kind == TSchemaReadError::NumberTooLarge)
        return Tr("sd.msg.bad_number").replace(QStringLiteral("%s"), e.Detail);
    if (e.Kind == TSchemaReadError::WrongType)
        return Tr("sd.msg.bad_member").replace(QStringLiteral("%s"), e.Detail);
    return Tr("sd.msg.bad_json").replace(QStringLiteral("%d"), QString::number(e.Offset));
}
} // namespace

bool TSchemaDesigner::LoadFromJSON(const QString &text, QString *error)
{
    // Reads into locals, so a refused text neither changes the design nor leaves an undo step.
    // Only tables without a position are laid out; the others keep the place the text gives them.
    TSDSchema read;
    QList<int> unplaced;
    TSchemaReadError e;
    if (!SchemaFromJSON(read, text, &e, &unplaced)) {
        if (error)
            *error = ReadErrorText(e);
        return false;
    }
    ReplaceSchema(std::move(read), unplaced, false);
    return true;
}

bool TSchemaDesigner::LoadFromFile(const QString &path, QString *error)
{
    QByteArray data;
    if (!ReadFileWhole(path, data, error))
        return false;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work while its result becomes a QString, so hasError has a meaning only
    // after this line.
    const QString text = utf8(data);
    TSchemaReadError e;
    // A damaged file (cut short, not our format) is refused whole, never half read.
    if (utf8.hasError()) {
        e.Kind = TSchemaReadError::NotJson;
        e.Offset = 0;
    }
    // After a decoding error the JSON check is skipped, which keeps the offset 0 set above for the
    // message.
    if (e.Kind != TSchemaReadError::None || !IsJsonObjectText(text, &e)) {
        if (error)
            *error = ReadErrorText(e);
        return false;
    }
    return LoadFromJSON(text, error);
}

bool TSchemaDesigner::ImportDDL(const QString &text, std::optional<TSQLDialect> dialect)
{
    // The parser fills a local schema, so a failed import leaves the current design as it is.
    TSDSchema local;
    local.Name = QStringLiteral("Schema");
    if (!SchemaFromDDL(text, local, dialect))
        return false;
    ReplaceSchema(std::move(local), {}, true);
    DoSchemaChanged();
    update();
    return true;
}

void TSchemaDesigner::SetDialect(TSQLDialect dialect)
{
    FDialect = dialect;
    update();
}

void TSchemaDesigner::ShowAIDialog(bool refine)
{
    if (OnAIRequest)
        OnAIRequest(refine, SchemaToJSON(FSchema));
}

} // namespace qv
