// The query designer's canvas: paints the builder's diagram, toolbar, strips, side panel,
// minimap and overlays, and turns mouse, wheel and key input into edits of the builder's model.
#pragma once

#include "platform/Colors.h"
#include "platform/SQLDialect.h"
#include "querybuilder/QBRecords.h"

#include <QFont>
#include <QFontMetrics>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

class QDialog;
class QMenu;
class QPainterPath;
class QAction;
class QPainter;
class QObject;

namespace qv {

class TOstrivel;
class TDBConnection;

// One entry of the query-group strip.
struct TQBTabGroup {
    int GroupId = -1;
    QString Name;
    int Color = 0;
};

// The functions of the query documents and of later subsystems that the toolbar, keys and
// menus call. An empty hook leaves its button or shortcut present but disabled.
struct TQBCanvasServices {
    std::function<bool()> CanUndo;
    std::function<bool()> CanRedo;
    std::function<void()> Undo;
    std::function<void()> Redo;
    // A new tab in the group of the connection on show.
    std::function<int(const QString &name)> AddQueryTab;
    std::function<void(int tabId)> SwitchToQueryTab;
    std::function<void(int tabId)> CloseQueryTab;
    std::function<void(int groupId)> SwitchToQueryGroup;
    std::function<void(int groupId)> SetEditorTabGroupFilter;
    std::function<void(const QString &path)> SaveStateFile;
    std::function<void(const QString &path)> LoadStateFile;
    std::function<void()> ShowHistoryDialog;
    // Later subsystems (execution, import, generators, explain plan, AI, projects).
    std::function<void()> Run;
    std::function<void(TDBConnection *)> PromptImportSchema;
    std::function<void(const QString &title)> PrintDiagram;
    std::function<void()> DDLScriptDialog;
    std::function<void()> ShowAIQueryDialog;
    std::function<void(TDBConnection *)> ShowPerformanceAdvisor;
    std::function<void()> ShowSnippetsDialog;
    std::function<void(const QString &title, const QString &sql)> AddSnippet;
    std::function<void()> ExportDiagramDialog;
    std::function<void(TDBConnection *)> ShowExplainPlan;
    std::function<void()> HideExplainPlan;
    std::function<void(TDBConnection *)> ShowExplainPlanGraph;
    std::function<void(TDBConnection *)> ShowPlanComparison;
    std::function<void(const QString &path)> SaveProjectFile;
    std::function<void(const QString &path)> LoadProjectFile;
    std::function<void()> ShowFindRenameDialog;
    std::function<void()> ShowShortcutsDialog;
    std::function<void(int nodeId, int fieldIndex, TDBConnection *)> AnalyzeField;
};

// Runs a modal dialog and returns its result; tests replace it to fill and answer the form.
using TQBDialogRunner = std::function<int(QDialog *dialog)>;
// Shows a context menu and returns the chosen action (null when closed without a choice).
using TQBMenuRunner = std::function<QAction *(QMenu *menu, const QPoint &screenPos)>;
// Asks a yes/no confirmation; tests replace it.
using TQBConfirm = std::function<bool(const QString &caption, const QString &text)>;

// The modal results the code-built dialogs use, as the platform numbers them.
enum TQBModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrYes = 6 };

class TQBCanvas {
public:
    explicit TQBCanvas(TOstrivel &builder);

    TOstrivel &B;
    TQBCanvasServices Services;
    static TQBDialogRunner &DialogRunner();
    static TQBMenuRunner &MenuRunner();
    static TQBConfirm &Confirm();

    // ---- canvas state of its own (the rest lives in TOstrivel) ----
    int MouseX = 0;
    int MouseY = 0;
    int PendingFromTableId = -1;
    int PendingFromFieldIndex = -1;
    int PendingToTableId = -1;
    int PendingToFieldIndex = -1;
    QStringList KnownSchemas;

    // ---- frame (painting) ----
    void Paint(QPainter &canvas);
    std::vector<TQBTabGroup> CollectTabGroups() const;
    void DrawRubberBand(QPainter &canvas);
    void DrawExplainOverlay(QPainter &canvas);
    void DrawImportOverlay(QPainter &canvas);
    void DrawStrips(QPainter &canvas);
    int GroupBoxWidth(const QString &name) const;
    int TabBoxWidth(const QString &name) const;

    // ---- node boxes ----
    void DrawGrid(QPainter &canvas);
    void DrawNode(QPainter &canvas, const TQBTable &node);
    // DrawNode through a picture of the box kept while nothing it shows changes; a moved
    // node is only copied to its new place.
    void DrawNodeCached(QPainter &canvas, const TQBTable &node);
    // Forgets the pictures of nodes not drawn since the last call.
    void DropUnusedNodePictures();
    // Returns the width drawn.
    int DrawTagBadge(QPainter &canvas, int x, int y, double zoom, TColor color, const QString &caption);
    void DrawConnectorDot(QPainter &canvas, int x, int y, double zoom, bool highlighted);
    void DrawProcedureNode(QPainter &canvas, const TQBTable &node);
    void DrawTableNode(QPainter &canvas, const TQBTable &node);
    void DrawNoteNode(QPainter &canvas, const TQBTable &node);
    void DrawSubqueryNode(QPainter &canvas, const TQBTable &node);
    TColor SchemaHeaderColor(const QString &schema);
    TColor SchemaBodyTint(const QString &schema) const;
    bool IsNodeSelected(int nodeId) const;

    // ---- relations ----
    void DrawRelation(QPainter &canvas, const TQBRelation &rel);
    void DrawSetOperationLink(QPainter &canvas, const TQBRelation &rel);
    void DrawJoinCurve(QPainter &canvas, int x1, int y1, int x2, int y2, TColor color, int width);
    static QPainterPath JoinCurvePath(int x1, int y1, int x2, int y2);
    // The dots (or ER marks) at both ends of a join and its label.
    void DrawJoinMarks(QPainter &canvas, const TQBRelation &rel, const TQBTable &to, int x1, int y1, int x2, int y2);
    void DrawSetOperationPill(QPainter &canvas, const TQBRelation &rel, int x1, int y1, int x2, int y2);
    // Painted after the boxes: what of each link a box covers, faint, and its end marks and
    // labels on top, so no join is hidden by the boxes it passes.
    void DrawLinksAboveBoxes(QPainter &canvas, bool wholeDiagram = false);
    int FieldRowAnchorY(const TQBTable &node, int fieldIndex) const;
    void DrawLinkDragPreview(QPainter &canvas);
    void PaintDiagramTo(QPainter &canvas, int panX, int panY, double zoom);
    int AddRelation(int fromId, int fromField, int toId, int toField, int joinType);
    static QString JoinTypeLabel(int joinType);
    static TColor JoinTypeColor(int joinType);
    // The join types the dialect's SQL has, in chooser order.
    static std::vector<int> OfferedJoinTypes(TSQLDialect dialect);

    // ---- join-type chooser and minimap ----
    void OpenJoinTypeChooser(int x, int y);
    void DrawJoinTypeChooser(QPainter &canvas);
    // Chooser row under a point (0 = first row shown), -1 for none.
    int JoinTypeChooserRowAt(int x, int y) const;
    // The join type a chooser row offers, -1 for no row.
    int ChooserRowJoinType(int row) const;
    std::vector<int> ChooserJoinTypes;  // the rows of the open chooser
    void ApplyJoinTypeChoice(int joinType);
    void CloseJoinTypeChooser();
    bool MiniMapContains(int x, int y) const;
    void MiniMapNavigate(int x, int y);
    void DrawMiniMap(QPainter &canvas);

    // ---- zoom ----
    void ZoomToFit();
    void ZoomToSelection();
    void SelectAll();
    void ResetView();

    // ---- side panel ----
    // The statement last published through the SQL-changed path; the preview shows it.
    void SetPreviewSQL(const QString &sql);
    QString PreviewSQL();
    bool IsInSidePanel(int x) const;
    void DrawSidePanel(QPainter &canvas);
    void PaintSidePanel(QPainter &canvas);
    void DrawSidePanelSection(QPainter &canvas, int x, bool open, const QString &caption, int width, int &y);
    void DrawSidePanelFieldRow(QPainter &canvas, int x, int fieldIndex, const TQBTable &node, int width, int &y);
    void DrawSidePanelCteRow(QPainter &canvas, int x, int cteIndex, int width, int &y);
    void DrawSidePanelOptions(QPainter &canvas, int x, int width, int &y);
    void DrawSidePanelWhere(QPainter &canvas, int x, int width, int &y);
    bool HandleSidePanelClick(int x, int y);
    bool HandleWherePanelClick(int x, int y, int contentWidth, int &rowY, int contentX);
    int AddCTE(const QString &name, const QString &body, bool recursive);
    void UpdateCTE(int id, const QString &name, const QString &body, bool recursive, bool materialized);
    void DeleteCTE(int id);
    void EditCTEDialog(int id);
    void PromptAddAnnotation();
    void ShowAddSubqueryDialog();
    void AutoAliasTables(bool overwrite);
    static QString AutoAliasName(int k);

    // ---- toolbar ----
    void DrawToolbar(QPainter &canvas);
    void HandleToolbarClick(int x, int y);
    bool ToolbarCommandAvailable(int command) const;
    void RunToolbarCommand(int command);

    // ---- scalar function wizard ----
    void ShowScalarFunctionWizard(int nodeId, int fieldIndex);

    // ---- adding and removing nodes ----
    // Empty when the name is acceptable as an SQL object name, else the reason.
    static QString ValidateObjectName(const QString &name);
    int AddTable(const QString &name, int x, int y);
    void AddField(int nodeId, const QString &name, const QString &type, bool primaryKey, bool foreignKey);
    int AddAnnotation(const QString &text, int color, int x, int y);
    int AddSubqueryNode(const QString &sql, const QString &alias, int x, int y);
    void RemoveTable(int nodeId);
    void RemoveRelation(int relationId);
    void DeselectAll();
    int AddTableFromConnection(TDBConnection *connection, const QString &tableName, const QString &schema, int x,
                               int y);

    // ---- mouse and wheel ----
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseWheel(int delta);
    void DblClick();
    bool IsOnResizeEdge(const TQBTable *node, int x, int y) const;
    void FinishRubberBand();
    void FieldSearchPress(TQBTable &node, int x);
    void SubqueryEditor(TQBTable &node);
    // A press on a field row, ticked at the release unless the mouse moved away first.
    int FieldPressNodeId = -1;
    int FieldPressIndex = -1;
    QPoint FieldPressPoint;
    int DragStartX = 0;
    int DragStartY = 0;
    // The undo step of a move or resize is recorded at its first change and dropped again
    // when the gesture ends where it began.
    void OpenGestureStep(const QString &caption);
    void CloseGestureStep(bool changed);

    // ---- keys ----
    // True when the key was handled (and must not be passed on).
    bool KeyDown(int key, Qt::KeyboardModifiers shift);
    // True when the key does something on the canvas now, so a window-wide shortcut of the
    // same key must leave it to the canvas while the canvas has the focus. Keys of the table
    // whose command is not attached are false here, though KeyDown still swallows them.
    bool TakesKey(int key, Qt::KeyboardModifiers shift) const;

    // ---- field menu and its commands ----
    void ShowFieldPopupMenu(TQBTable *node, int fieldIndex, int screenX, int screenY);
    void OnFieldMenuAggregate(int tag);
    void OnFieldMenuSort(int tag);
    void OnFieldMenuAddWhere();
    void OnFieldMenuCommand(int tag);
    bool ShowWhereConditionDialog(TWhereNode *node, TQBTable *table, int fieldIndex);
    void CaseWhenEditor(TQBTable &node, TQBField &field);
    void WindowFunctionEditor(TQBField &field);
    static std::vector<TQBCaseBranch> ParseCaseLines(const QStringList &lines,
                                                    const std::vector<TQBCaseBranch> &shown = {});
    static QString CaseBranchLine(const TQBCaseBranch &branch);

    // ---- search ----
    TQBTable *SearchDiagram(const QString &text, bool includeFields);
    void ShowSearchDialog();

    // ---- shared helpers ----
    // Asks one line of text; false on Cancel (the command is then dropped).
    // multiLine: a field of several lines, for a whole expression.
    bool Ask(const QString &caption, const QString &prompt, QString &value, bool multiLine = false);
    int RunDialog(QDialog *dialog);
    void Repaint();
    // Drops pointers and ids into nodes and relations that no longer exist.
    void ForgetRemoved();
    QFont Font(int points, bool bold) const;
    int TextWidth(const QString &text, int points, bool bold) const;
    int TextHeight(int points, bool bold) const;
    // Draws text with its top-left corner at (x, y), on a clear background.
    void Text(QPainter &canvas, int x, int y, const QString &text, TColor color, int points, bool bold = false);
    QFont BaseFont;

private:
    // The undo and redo history as it was before a step was pushed, to take the step back
    // out when it turns out to change nothing.
    struct THistoryMark {
        bool Set = false;
        int Count = 0;  // undo snapshots right after the step was pushed
        QStringList Undo, UndoCaptions, Redo, RedoCaptions;
        void Take(const TOstrivel &b);
        void Pushed(const TOstrivel &b);
        // Puts the history back when nothing else was recorded since the step.
        bool Restore(TOstrivel &b) const;
    };
    THistoryMark FGesture;
    // The last two field toggles, so the pair a double click makes can be taken back out.
    struct TToggleMark {
        int NodeId = -1;
        int Field = -1;
        THistoryMark History;
    };
    TToggleMark FToggles[2];
    void PushToggleStep(int nodeId, int field);
    // Everything the node painters read, as bytes: equal keys paint equal pictures.
    QByteArray NodePaintKey(const TQBTable &node);
    struct TNodePicture {
        QByteArray Key;
        QImage Image;
        QPoint Offset;  // image origin relative to the node's screen corner
        unsigned Frame = 0;
    };
    std::unordered_map<int, TNodePicture> FNodePictures;  // by node id
    unsigned FFrame = 0;
    // While set, texts and shapes that may reach past the box add their area to it.
    QRect *FExtent = nullptr;
    QString FPreviewSQL;
    bool FPreviewValid = false;

    const QFontMetrics &Metrics(int points, bool bold) const;
    mutable std::map<int, QFontMetrics> FMetrics;
    mutable std::map<int, QHash<QString, int>> FWidths;
    std::map<int, QHash<QString, QStaticText>> FTexts;
};

// Box height of a node, capped at ten field rows for table nodes.
int CanvasBoxHeight(const TQBTable &node);

} // namespace qv
