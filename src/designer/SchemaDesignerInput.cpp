// The schema designer under the user's hands: mouse, wheel, keys and the
// handlers of its context menu.
#include "designer/SchemaDesigner.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace qv {

namespace {
QString Tr(const char *key) { return TLanguageManager::Instance()->Translate(QLatin1String(key)); }
QString Title() { return TLanguageManager::Instance()->Translate(QStringLiteral("app.name")); }
} // namespace

void TSchemaDesigner::DoSchemaChanged()
{
    if (OnSchemaChanged)
        OnSchemaChanged();
}

// Records the state an edit starts from, so it must run before FSchema changes; a table drag
// instead passes the copy taken at its start. Past 100 steps the oldest is dropped. Redo is
// emptied because its states continue from a design that the new edit has left behind.
void TSchemaDesigner::PushUndo(const TSDSchema &before)
{
    FUndo << before;
    if (FUndo.size() > 100)
        FUndo.removeFirst();
    FRedo.clear();
}

void TSchemaDesigner::Undo()
{
    if (FUndo.isEmpty())
        return;
    // The current schema goes to the redo list before it is replaced. The selection is cleared
    // because its indexes belong to the old lists and might name another table or key in the
    // restored schema.
    FRedo << FSchema;
    FSchema = FUndo.takeLast();
    FSelectedTable = FSelectedFK = FSelectedColumn = -1;
    DoSchemaChanged();
    update();
}

void TSchemaDesigner::Redo()
{
    if (FRedo.isEmpty())
        return;
    // Appended directly rather than through PushUndo, which would empty FRedo while it is in use.
    FUndo << FSchema;
    FSchema = FRedo.takeLast();
    FSelectedTable = FSelectedFK = FSelectedColumn = -1;
    DoSchemaChanged();
    update();
}

void TSchemaDesigner::StartPan(int x, int y)
{
    FPanning = true;
    // Stores pointer minus pan, so a later move gets the pan back as pointer minus start: pressing
    // at 300 with FPanX 40 keeps 260, and moving to 310 gives 50.
    FPanStartX = x - FPanX;
    FPanStartY = y - FPanY;
    setCursor(Qt::SizeAllCursor);
}

// Drops a running drag or pan without recording it. A caller that may interrupt a moved table must
// push FDragBefore first, as mouseDoubleClickEvent does.
void TSchemaDesigner::EndModes()
{
    FDraggingTable = false;
    FDragTable = -1;
    FPanning = false;
    unsetCursor();
}

void TSchemaDesigner::AddTable(const QString &name)
{
    const int n = int(FSchema.Tables.size());
    TSDTable t;
    t.Name = name;
    // Staggers new tables so that neighbours do not cover each other exactly: the first sits at
    // (40, 60), the second at (70, 80). The remainders wrap the steps, so the sixteenth is at (90,
    // 60) instead of running ever farther out.
    t.X = 40 + (30 * n) % 400;
    t.Y = 60 + (20 * n) % 300;
    TSDColumn id;
    id.Name = QStringLiteral("id");
    id.Type = ctInteger;
    id.Nullable = false;
    id.PrimaryKey = id.AutoIncrement = true;
    t.Columns << id;
    PushUndo();
    FSchema.Tables << t;
    FSelectedTable = n;
    DoSchemaChanged();
    update();
}

void TSchemaDesigner::FinishFK(int target)
{
    const TSDTable &s = FSchema.Tables[FFKSource];
    const TSDTable &d = FSchema.Tables[target];
    auto firstKey = [](const TSDTable &t) {
        for (const TSDColumn &c : t.Columns)
            if (c.PrimaryKey)
                return QStringList{c.Name};
        return QStringList{};
    };
    TSDForeignKey k;
    k.Name = QStringLiteral("fk_") + s.Name + QLatin1Char('_') + d.Name;
    k.SourceTable = s.Name;
    k.TargetTable = d.Name;
    k.SourceColumns = firstKey(s);
    k.TargetColumns = firstKey(d);
    PushUndo();
    FSchema.ForeignKeys << k;
    DoSchemaChanged();
}

// The order of the tests decides who gets the click: an open key drawing first, with whatever
// button, then middle and right, and for the left button the minimap, Alt panning, tables and
// finally key lines.
void TSchemaDesigner::mousePressEvent(QMouseEvent *e)
{
    const int x = int(e->position().x()), y = int(e->position().y());
    setFocus(Qt::MouseFocusReason);
    if (FDrawingFK) {
        const int t = TableAt(x, y);
        // FFKSource was stored when the menu was used, so its range is checked again here. A click
        // on empty canvas or on the source table makes no key, but ends the mode all the same.
        if (t >= 0 && t != FFKSource && FFKSource >= 0 && FFKSource < FSchema.Tables.size())
            FinishFK(t);
        FDrawingFK = false;
        FFKSource = -1;
        unsetCursor();
        update();
        return;
    }
    if (e->button() == Qt::MiddleButton) {
        StartPan(x, y);
        return;
    }
    if (e->button() == Qt::RightButton) {
        if (IsInMinimap(x, y))
            return;
        // Both hits are kept, so a point on a table that also lies on a key line offers the menu
        // both; the left button prefers the table. The fields must be set before the popup, as the
        // menu handlers read them.
        const int t = TableAt(x, y), k = ForeignKeyAt(x, y);
        if (t < 0 && k < 0) {
            StartPan(x, y);
            return;
        }
        FSelectedTable = t;
        FSelectedFK = k;
        FSelectedColumn = t >= 0 ? ColumnAt(t, x, y) : -1;
        update();
        // The AI items need a handler; without one they would do nothing.
        for (QAction *a : FPopupMenu->actions())
            if (a->objectName().startsWith(QLatin1String("sd.cm.ai_")))
                a->setEnabled(bool(OnAIRequest));
        FPopupMenu->popup(mapToGlobal(QPoint(x, y)));
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (IsInMinimap(x, y)) {
        FMinimapDragging = true;
        MinimapNavigate(x, y);
        return;
    }
    if (e->modifiers() & Qt::AltModifier) {
        StartPan(x, y);
        return;
    }
    const int t = TableAt(x, y);
    if (t >= 0) {
        FSelectedTable = t;
        FSelectedFK = -1;
        FSelectedColumn = ColumnAt(t, x, y);
        FDraggingTable = true;
        FDragTable = t;
        FDragMoved = false;
        // Any press on a table starts a drag, so the schema is copied now, before a move can
        // change it. The release pushes this copy to undo if the table moved.
        FDragBefore = FSchema;
        // The grip point is kept in model units, so the table does not jump to the pointer:
        // pressed at model x 130 on a table at 100, the offset is 30, and a move to 150 puts it at
        // 120.
        const QPoint m = ScreenToModel(x, y);
        FDragOffsetX = m.x() - FSchema.Tables[t].X;
        FDragOffsetY = m.y() - FSchema.Tables[t].Y;
        if (OnTableClick)
            OnTableClick(FSchema.Tables[t]);
    } else {
        FSelectedTable = -1;
        FSelectedFK = ForeignKeyAt(x, y);
        FSelectedColumn = -1;
    }
    update();
}

void TSchemaDesigner::mouseMoveEvent(QMouseEvent *e)
{
    const int x = int(e->position().x()), y = int(e->position().y());
    const Qt::MouseButtons held = e->buttons();
    if (FMinimapDragging) {
        // The release may have gone to another window, so this mode and the pan and drag below
        // check the held buttons and end themselves when none of their own is down.
        if (held & Qt::LeftButton) {
            MinimapNavigate(x, y);
        } else {
            FMinimapDragging = false;
            unsetCursor();
        }
        return;
    }
    if (FPanning) {
        if (!(held & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) {
            FPanning = false;
            unsetCursor();
            return;
        }
        FPanX = x - FPanStartX;
        FPanY = y - FPanStartY;
        update();
        return;
    }
    if (FDrawingFK) {
        FMouseX = x;
        FMouseY = y;
        update();
        return;
    }
    if (FDraggingTable && FDragTable >= 0 && FDragTable < FSchema.Tables.size()) {
        if (!(held & Qt::LeftButton)) {
            FDraggingTable = false;
            FDragTable = -1;
            return;
        }
        const QPoint m = ScreenToModel(x, y);
        TSDTable &t = FSchema.Tables[FDragTable];
        const int nx = m.x() - FDragOffsetX, ny = m.y() - FDragOffsetY;
        if (nx != t.X || ny != t.Y) {
            t.X = nx;
            t.Y = ny;
            FDragMoved = true;
            update();
        }
    }
}

void TSchemaDesigner::mouseReleaseEvent(QMouseEvent *)
{
    if (FMinimapDragging) {
        FMinimapDragging = false;
        unsetCursor();
        return;
    }
    if (FPanning) {
        FPanning = false;
        unsetCursor();
    }
    if (FDraggingTable) {
        FDraggingTable = false;
        FDragTable = -1;
        // A plain click only selects: the project is modified only when the table moved.
        if (FDragMoved) {
            FDragMoved = false;
            // One step and one announcement for the whole drag, however many moves it took,
            // holding the state from before the press.
            PushUndo(FDragBefore);
            DoSchemaChanged();
        }
        FDragBefore = {};
    }
}

void TSchemaDesigner::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Qt delivers the second press of a quick pair here instead of to mousePressEvent, so buttons
    // and modes without a double-click meaning are passed on; otherwise every second fast click
    // would be lost.
    if (e->button() != Qt::LeftButton || FDrawingFK) {
        mousePressEvent(e);
        return;
    }
    // EndModes would forget a drag still under way, so its movement is recorded first.
    if (FDraggingTable && FDragMoved) {
        PushUndo(FDragBefore);
        DoSchemaChanged();
    }
    FDragMoved = false;
    EndModes();
    const int x = int(e->position().x()), y = int(e->position().y());
    const int t = TableAt(x, y);
    if (t >= 0) {
        const int c = ColumnAt(t, x, y);
        if (c >= 0)
            ShowColumnDialog(t, c);
        else
            ShowTableDialog(t);
        return;
    }
    if (IsInMinimap(x, y))
        return;
    const int n = int(FSchema.Tables.size());
    const QPoint m = ScreenToModel(x, y);
    TSDTable nt;
    nt.Name = QStringLiteral("Table") + QString::number(n + 1);
    // A double click at model (500, 300) places the table at (400, 286), so that it opens around
    // the pointer instead of starting at it.
    nt.X = m.x() - 100;
    nt.Y = m.y() - 14;
    TSDColumn id;
    id.Name = QStringLiteral("id");
    id.Type = ctInteger;
    id.Nullable = false;
    id.PrimaryKey = id.AutoIncrement = true;
    nt.Columns << id;
    PushUndo();
    FSchema.Tables << nt;
    FSelectedTable = n;
    DoSchemaChanged();
    update();
}

void TSchemaDesigner::wheelEvent(QWheelEvent *e)
{
    const double px = e->position().x(), py = e->position().y();
    if (px < 0 || px >= width() || py < 0 || py >= height()) {
        e->ignore();
        return;
    }
    const int delta = e->angleDelta().y();
    if (delta == 0) {
        e->ignore();
        return;
    }
    const double factor = delta > 0 ? 1.1 : 1 / 1.1;
    // Finds the model point under the pointer before the zoom changes, then sets the pan so that
    // it stays there. With the pointer at 300, FPanX 95 and zoom 1, wx is 205; at 1.1 that lies
    // 225.5 from the origin, so FPanX becomes 74.
    const double wx = (px - FPanX) / FZoom, wy = (py - FPanY) / FZoom;
    FZoom = std::clamp(FZoom * factor, 0.2, 4.0);
    FPanX = int(std::trunc(px - wx * FZoom));
    FPanY = int(std::trunc(py - wy * FZoom));
    update();
    e->accept();
}

void TSchemaDesigner::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Delete) {
        if (FSelectedTable >= 0) {
            if (FSelectedTable < FSchema.Tables.size())
                DeleteTableAt(FSelectedTable);
        } else if (FSelectedFK >= 0) {
            if (FSelectedFK < FSchema.ForeignKeys.size()) {
                PushUndo();
                FSchema.ForeignKeys.removeAt(FSelectedFK);
            }
            FSelectedFK = -1;
            DoSchemaChanged();
            update();
        }
        return;
    }
    if (e->matches(QKeySequence::Undo)) {
        Undo();
        return;
    }
    if (e->matches(QKeySequence::Redo) || (e->key() == Qt::Key_Y && e->modifiers() == Qt::ControlModifier)) {
        Redo();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        FDrawingFK = false;
        FFKSource = -1;
        unsetCursor();
        update();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TSchemaDesigner::DeleteTableAt(int table)
{
    PushUndo();
    RemoveSchemaTable(FSchema, FSchema.Tables[table].Name);
    FSelectedTable = -1;
    DoSchemaChanged();
    update();
}

// ---------------------------------------------------------------- menu

void TSchemaDesigner::OnMenuAddTable() { AddTable(QStringLiteral("NewTable")); }

void TSchemaDesigner::OnMenuEditTable()
{
    if (FSelectedTable >= 0 && FSelectedTable < FSchema.Tables.size())
        ShowTableDialog(FSelectedTable);
}

void TSchemaDesigner::OnMenuDeleteTable()
{
    if (FSelectedTable >= 0 && FSelectedTable < FSchema.Tables.size())
        DeleteTableAt(FSelectedTable);
}

void TSchemaDesigner::OnMenuAddColumn()
{
    if (FSelectedTable >= 0 && FSelectedTable < FSchema.Tables.size())
        ShowColumnDialog(FSelectedTable, -1);
}

void TSchemaDesigner::OnMenuEditColumn()
{
    if (FSelectedTable < 0 || FSelectedTable >= FSchema.Tables.size())
        return;
    const bool exists = FSelectedColumn >= 0 && FSelectedColumn < FSchema.Tables[FSelectedTable].Columns.size();
    ShowColumnDialog(FSelectedTable, exists ? FSelectedColumn : -1);
}

void TSchemaDesigner::OnMenuDeleteColumn()
{
    if (FSelectedTable < 0 || FSelectedTable >= FSchema.Tables.size())
        return;
    TSDTable &t = FSchema.Tables[FSelectedTable];
    if (FSelectedColumn < 0 || FSelectedColumn >= t.Columns.size())
        return;
    const QString name = t.Columns[FSelectedColumn].Name;
    if (AskQuestion(this, Title(), Tr("sd.msg.del_col").replace(QStringLiteral("%s"), name)) != QMessageBox::Yes)
        return;
    PushUndo();
    // Taken afresh because PushUndo shares the list data with the undo step; going through FSchema
    // separates the two again, whereas t could write into both.
    TSDTable &table = FSchema.Tables[FSelectedTable];
    table.Columns.removeAt(FSelectedColumn);
    // A key that names a column no longer there would write DDL that cannot run: it goes too.
    const QString tableName = table.Name;
    FSchema.ForeignKeys.removeIf([&](const TSDForeignKey &k) {
        auto names = [&](const QStringList &cols) {
            for (const QString &c : cols)
                if (SameNameAscii(c, name))
                    return true;
            return false;
        };
        // The table must match as well as the column: removing users.id drops a key from orders
        // that targets it, while keys using an id column of other tables stay.
        return (SameNameAscii(k.SourceTable, tableName) && names(k.SourceColumns)) ||
               (SameNameAscii(k.TargetTable, tableName) && names(k.TargetColumns));
    });
    FSelectedColumn = -1;
    FSelectedFK = -1;
    DoSchemaChanged();
    update();
}

void TSchemaDesigner::OnMenuDrawFK()
{
    if (FSelectedTable < 0)
        return;
    // The mode is set before the message, so that once it is closed the next press on the canvas
    // picks the target in mousePressEvent.
    FDrawingFK = true;
    FFKSource = FSelectedTable;
    setCursor(Qt::CrossCursor);
    ShowMessage(this, Title(), Tr("sd.msg.draw_fk"));
}

void TSchemaDesigner::OnMenuDeleteFK()
{
    if (FSelectedFK < 0 || FSelectedFK >= FSchema.ForeignKeys.size())
        return;
    PushUndo();
    FSchema.ForeignKeys.removeAt(FSelectedFK);
    FSelectedFK = -1;
    DoSchemaChanged();
    update();
}

void TSchemaDesigner::OnMenuGenerateDDL()
{
    QApplication::clipboard()->setText(GenerateDDL());
    if (OnDDLGenerated)
        OnDDLGenerated();
    ShowMessage(this, Title(), Tr("sd.msg.ddl_clipboard") + DesignerDialectName(FDialect));
}

} // namespace qv
