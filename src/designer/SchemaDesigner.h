// The schema designer canvas: holds one schema and draws it as tables joined
// by foreign-key lines over a grid, with a minimap; the mouse, the keys and a
// context menu edit it, and every edit can be undone.
#pragma once

#include "designer/SchemaModel.h"
#include "platform/SQLDialect.h"

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

class QDialog;
class QMenu;
class QPainter;

namespace qv {

// A client rectangle by its edges; Right and Bottom lie just outside it.
struct TSDRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TSDRect &) const = default;
};

// Runs a dialog of the designer modally; tests replace it to answer the dialog.
using TSDDialogRunner = std::function<int(QDialog *dialog)>;

class TSchemaDesigner : public QWidget {
public:
    explicit TSchemaDesigner(QWidget *parent = nullptr);
    ~TSchemaDesigner() override;

    static TSDDialogRunner &DialogRunner();

    const TSDSchema &Schema() const { return FSchema; }
    TSQLDialect Dialect() const { return FDialect; }
    double Zoom() const { return FZoom; }
    int PanX() const { return FPanX; }
    int PanY() const { return FPanY; }
    int SelectedTable() const { return FSelectedTable; }
    int SelectedFK() const { return FSelectedFK; }
    int SelectedColumn() const { return FSelectedColumn; }
    bool DrawingFK() const { return FDrawingFK; }
    QMenu *PopupMenu() const { return FPopupMenu; }

    // View geometry, in client pixels unless said.
    QPoint ScreenToModel(int x, int y) const;
    QPoint ModelToScreen(int x, int y) const;
    int HeaderHeight() const;
    int RowHeight() const;
    TSDRect TableRect(int table) const;
    QPoint ColumnAnchor(int table, int column, bool rightEdge) const;
    int TableAt(int x, int y) const;
    int ColumnAt(int table, int x, int y) const;
    int ForeignKeyAt(int x, int y) const;
    TSDRect SchemaBounds() const; // model units
    bool IsInMinimap(int x, int y) const;
    void MinimapNavigate(int x, int y);

    // Operations. Replacing the schema (SetSchema, loading, importing) can be undone.
    void SetSchema(const TSDSchema &schema);
    void Clear();
    void DeleteSelected();
    void StartDrawFK();
    void AutoLayout();
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();
    void ZoomToFit();
    QString GenerateDDL() const;
    QString ToJSON() const;
    // False with the reason when the file cannot be written; the old file then stays.
    bool SaveToFile(const QString &path, QString *error = nullptr);
    bool LoadFromJSON(const QString &text, QString *error = nullptr);
    // False with the reason when the file cannot be read or is damaged; the design then stays.
    bool LoadFromFile(const QString &path, QString *error = nullptr);
    // dialect: the text's, when known (see SchemaFromDDL).
    bool ImportDDL(const QString &text, std::optional<TSQLDialect> dialect = std::nullopt);
    void SetDialect(TSQLDialect dialect);
    void AddTable(const QString &name);
    void ShowTableDialog(int table);
    void ShowColumnDialog(int table, int column);
    void ShowAIDialog(bool refine);

    bool CanUndo() const { return !FUndo.isEmpty(); }
    bool CanRedo() const { return !FRedo.isEmpty(); }
    void Undo();
    void Redo();

    std::function<void()> OnSchemaChanged;
    std::function<void(const TSDTable &)> OnTableClick;
    std::function<void()> OnDDLGenerated;
    std::function<void(bool refine, const QString &schemaJson)> OnAIRequest;

    // The one routine through which every edit of the schema is announced.
    void DoSchemaChanged();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    friend class TSchemaDesignerPainter;
    TSDSchema FSchema;
    TSQLDialect FDialect = sdStandard;
    double FZoom = 1.0;
    int FPanX = 0, FPanY = 0;
    int FSelectedTable = -1, FSelectedFK = -1, FSelectedColumn = -1;
    bool FDraggingTable = false;
    int FDragTable = -1;
    int FDragOffsetX = 0, FDragOffsetY = 0;
    bool FDragMoved = false;
    TSDSchema FDragBefore;
    bool FPanning = false;
    int FPanStartX = 0, FPanStartY = 0;
    bool FMinimapDragging = false;
    bool FDrawingFK = false;
    int FFKSource = -1;
    int FMouseX = 0, FMouseY = 0;
    TSDRect FMinimapRect;
    QMenu *FPopupMenu = nullptr;
    QList<TSDSchema> FUndo, FRedo;
    // Table of each folded name, built for one paint so key lines find their tables at once.
    QHash<QString, int> FPaintIndex;
    bool FPaintIndexValid = false;
    // The fonts of one paint, sized for its zoom.
    QFont FHeaderFont, FTagFont, FNameFont, FTypeFont;
    int TableIndexOf(const QString &name) const;

    void BuildContextMenu();
    void PushUndo(const TSDSchema &before);
    void PushUndo() { PushUndo(FSchema); }
    void StartPan(int x, int y);
    void EndModes();
    void DeleteTableAt(int table);
    void FinishFK(int target);
    bool FKEnds(const TSDForeignKey &k, int &src, int &dst, int &srcCol, int &dstCol) const;
    void MinimapTransform(double &sc, double &ux, double &uy) const;
    void ReplaceSchema(TSDSchema schema, const QList<int> &layoutOnly, bool all);

    void DrawDiagram(QPainter &p);
    void DrawGrid(QPainter &p, int w, int h);
    void DrawForeignKey(QPainter &p, const TSDForeignKey &k, bool selected);
    void DrawTable(QPainter &p, int table);
    void DrawSourceMark(QPainter &p, QPoint at, int dx, int dy);
    void DrawMinimap(QPainter &p);

    void OnMenuAddTable();
    void OnMenuEditTable();
    void OnMenuDeleteTable();
    void OnMenuAddColumn();
    void OnMenuEditColumn();
    void OnMenuDeleteColumn();
    void OnMenuDrawFK();
    void OnMenuDeleteFK();
    void OnMenuGenerateDDL();
};

// The text in (l, t, r, b), shortened with "…" from the end when too wide.
void DrawFittedText(QPainter &p, int l, int t, int r, int b, const QString &text);
// "Firebird", "MySQL", ... "Standard": the dialect name after Generate DDL.
QString DesignerDialectName(TSQLDialect dialect);

} // namespace qv
