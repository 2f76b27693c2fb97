// The visual query builder control: owns the query document (nodes, relations, CTEs,
// WHERE tree, options), regenerates its SELECT on every change and paints the canvas.
#pragma once

#include "platform/Colors.h"
#include "platform/SQLDialect.h"
#include "querybuilder/DiagramGeometry.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/QBModel.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <functional>

class QTimer;
class QPainter;
class QImage;

namespace qv {

class TDBConnection;
class TPalvenor;
class TOstrivel;
class TQBCanvas;
class TQBDocuments;
class TQBSchemaImport;
struct TSchemaImportResult;

// A named colour theme of fifteen entries (numbered from 1 in the texts, index 0 here).
struct TQBColorSet {
    QString Name;
    std::array<TColor, 15> Colors{};
    // Entry n as the texts number it (1..15).
    TColor Entry(int n) const { return Colors[n - 1]; }
};

struct TQBActionState {
    bool CanUndo = false;
    bool CanRedo = false;
    bool HasNodes = false;
    bool CanImport = true;
    bool CanExplain = false;
    bool CanExportPng = false;
    bool CanExportSvg = false;
    bool CanGenerateDDL = false;
    int NodeCount = 0;
    int RelationCount = 0;
    int WhereNodeCount = 0;
};

// What the builder needs of a linked SQL editor; the editor (or an adapter) implements it.
class TQBEditorLink {
public:
    virtual ~TQBEditorLink() = default;
    // The SQL after the user changed the builder's query.
    virtual void SetBuilderSQL(const QString &sql) = 0;
    // The SQL after something that is no change the user made to the query
    // (another dialect, a tab switch, a load, the language): the editor may only
    // replace text the builder wrote itself, and never asks.
    virtual void ResyncBuilderSQL(const QString &sql) { SetBuilderSQL(sql); }
    virtual void SetSchemaInfo(const QStringList &tables, const QMap<QString, QStringList> &columns) = 0;
    // The snippets the editor's completion offers, as (name, text) pairs.
    virtual void SetSnippets(const std::vector<std::pair<QString, QString>> &snippets) { (void)snippets; }
};

// The designer-state JSON writer and reader live with the query documents; the builder
// reaches them through these hooks so undo snapshots need no knowledge of the format.
struct TQBStateHooks {
    std::function<QString(const TOstrivel &)> Write;
    std::function<bool(TOstrivel &, const QString &)> Read;  // false: text not read, document unchanged
};

using TConnectionFileEvent = std::function<void(QObject *sender, const QString &filePath)>;
using TOnValidation = std::function<void(QObject *sender, bool hasError, const QString &text)>;
using TOnImportProgress = std::function<void(QObject *sender, int current, int total, const QString &text)>;
using TOnImportComplete = std::function<void(QObject *sender, int count, const QString &text)>;

// Asks one line of text; false when cancelled. Tests replace it to drive the wizards.
using TQBInputBox = std::function<bool(const QString &caption, const QString &prompt, QString &value)>;

// The state of the mouse gesture or popup in progress, kept between its events. The canvas
// owns the gestures; everyone else only reads it.
struct TQBGestures {
    // rubber-band selection
    bool RubberBand = false;
    QPoint RubberStart;
    QPoint RubberCurrent;

    // node resize from its right edge
    TQBTable *ResizeNode = nullptr;
    int ResizeStartX = 0;
    int ResizeStartWidth = 0;

    // node drag
    TQBTable *DragNode = nullptr;
    int DragOffsetX = 0;
    int DragOffsetY = 0;

    // link drag from a field's port
    bool FieldDrag = false;
    int FieldDragNode = -1;
    int FieldDragField = -1;

    // panning the diagram
    bool Panning = false;
    int PanAnchorX = 0;
    int PanAnchorY = 0;

    // join-type chooser
    bool JoinPopupShown = false;
    QRect JoinPopupRect;
    int JoinPopupHover = -1;

    // minimap drag
    bool MiniMapDrag = false;
    int MiniMapDragX = 0;
    int MiniMapDragY = 0;

    // field menu: the node and field it was opened on
    TQBTable *FieldMenuTable = nullptr;
    int FieldMenuIndex = -1;
};

class TOstrivel : public QWidget {
    Q_OBJECT
public:
    explicit TOstrivel(QWidget *owner = nullptr);
    ~TOstrivel() override;

    // ---- the document (records and id counter) ----
    TQBModel Model;
    std::vector<std::unique_ptr<TQBTable>> &Nodes() { return Model.Nodes; }
    std::vector<std::unique_ptr<TQBRelation>> &Relations() { return Model.Relations; }
    std::vector<std::unique_ptr<TQBCte>> &Ctes() { return Model.Ctes; }
    std::vector<std::unique_ptr<TWhereNode>> &WhereNodes() { return Model.WhereNodes; }
    TQBSelectOptions &SelectOptions() { return Model.Options; }
    int TakeId() { return Model.TakeId(); }
    TQBTable *FindTable(int id) const { return Model.FindTable(id); }

    // ---- published properties ----
    TSQLDialect Dialect() const { return FDialect; }
    void SetDialect(TSQLDialect value);
    bool GenWhere() const { return FGenWhere; }
    void SetGenWhere(bool value);
    bool GenOrderBy() const { return FGenOrderBy; }
    void SetGenOrderBy(bool value);
    TColor ColorBg() const { return FColorBg; }
    void SetColorBg(TColor value);
    TColor ColorAccent() const { return FColorAccent; }
    void SetColorAccent(TColor value);
    bool ShowMiniMap() const { return FShowMiniMap; }
    void SetShowMiniMap(bool value);
    bool ShowSidePanel() const { return FShowSidePanel; }
    void SetShowSidePanel(bool value);

    TConnectionFileEvent OnSQLChanged;
    TOnValidation OnValidation;
    TOnImportProgress OnImportProgress;
    TOnImportComplete OnImportComplete;

    // ---- undo snapshots and texts ----
    void PushUndo(const QString &caption);
    void SaveUndo() { PushUndo(QString()); }
    QString PickLanguageText(const QString &english, const QString &italian, const QString &french = QString(),
                             const QString &german = QString()) const;
    void SetLanguage(int index);
    int Language() const { return UILanguage; }

    // The state JSON through the documents' hooks; empty text without a writer.
    QString GetStateJSON() const;
    bool LoadStateJSON(const QString &json);
    TQBStateHooks StateHooks;
    // Hooks every new builder starts with (installed once by the query documents).
    static void SetDefaultStateHooks(const TQBStateHooks &hooks);

    // ---- themes ----
    static TQBColorSet DarkColorSet();
    static TQBColorSet LightColorSet();
    void ApplyColorSet(const TQBColorSet &set);
    void ApplyTheme(bool dark);
    void ApplyThemeToDialog(QWidget *control);
    bool IsDark() const { return DarkTheme; }
    void ToggleERMode();
    bool IsERMode() const { return ERMode; }
    TQBActionState GetActionState() const;

    // ---- SQL (headless generator over Model) ----
    TQBSqlGenerator Generator() const { return TQBSqlGenerator(Model, FDialect, FGenOrderBy); }
    QString GenerateSQL() const { return Generator().GenerateSQL(); }
    QString TableSourceSQL(const TQBTable &node) const { return Generator().TableSourceSQL(node); }
    QString ColumnExpression(const TQBTable &node, const TQBField &field) const
    {
        return Generator().ColumnExpression(node, field);
    }
    QString ScalarFunctionSQL(const TQBTable &node, const TQBField &field) const
    {
        return Generator().ScalarFunctionSQL(node, field);
    }
    QString MapTypeToDialect(const QString &typeText) const { return qv::MapTypeToDialect(FDialect, typeText); }
    TWhereNode *FindWhereNode(int id) const { return Model.FindWhereNode(id); }
    QString WhereOperatorText(int op) const { return Generator().WhereOperatorText(op); }
    QString FormatWhereValue(const TWhereNode &node, const QString &value) const
    {
        return Generator().FormatWhereValue(node, value);
    }
    QString BuildWhereCondition(const TWhereNode *node) const { return Generator().BuildWhereCondition(node); }
    QString BuildWhereGroup(int groupId) const { return Generator().BuildWhereGroup(groupId); }
    QString BuildWhereClause() const { return Generator().BuildWhereClause(); }

    // ---- validation ----
    void ValidateDiagram();
    // The same run on the report of a generation already done for the builder's dialect.
    void ValidateDiagram(const TQBGenerationReport &generated);
    bool HasValidationErrors();
    bool HasCycle() const;
    static bool IsNumericField(const TQBField &field);
    int GetValidationMessageCount() const { return int(ValidationMessages.size()); }
    QString GetValidationMessage(int index) const;
    std::vector<TQBValidationMessage> ValidationMessages;

    // ---- refresh and reset ----
    // Generates the SQL after a change the user made to the query and hands it to the editor.
    void RefreshSQL();
    // The same after something that changed no query of the user's (see TQBEditorLink::ResyncBuilderSQL).
    void ResyncSQL();
    // While above zero, every refresh is a resync.
    int QuietSQL = 0;
    void ClearDiagram();
    // Frees every record, starts from new options and drops every pointer into the old nodes,
    // keeping the undo stacks and publishing nothing: what a state reader needs before it loads.
    void ClearModel();

    // ---- geometry and hit tests ----
    TQBView View() const;
    int DiagramTopOffset() const { return View().DiagramTopOffset(); }
    int DiagramAreaWidth() const { return View().DiagramAreaWidth(); }
    int DiagramToScreenX(int x) const { return View().DiagramToScreenX(x); }
    int DiagramToScreenY(int y) const { return View().DiagramToScreenY(y); }
    int ScreenToDiagramX(int x) const { return View().ScreenToDiagramX(x); }
    int ScreenToDiagramY(int y) const { return View().ScreenToDiagramY(y); }
    TQBBounds DiagramBounds() const { return qv::DiagramBounds(Model); }
    TQBTable *TableAt(int sx, int sy) const { return qv::TableAt(Model, View(), sx, sy); }
    int FieldRowAt(const TQBTable *node, int sx, int sy) const { return qv::FieldRowAt(node, View(), sx, sy); }
    TQBRelation *RelationAt(int sx, int sy) const { return qv::RelationAt(Model, View(), sx, sy); }
    void FindFreePosition(int height, int &x, int &y) const { qv::FindFreePosition(Model, height, x, y); }

    // ---- diagram editing commands ----
    int DuplicateTable(int nodeId);
    int AddSelfJoin(int nodeId, const QString &alias, int x = -1, int y = -1);
    int AddProcedureNode(const QString &name, const QString &callText, int x = -1, int y = -1);
    void AssignAutoAlias(TQBTable *node);
    void SyncEditorSchema();

    // ---- WHERE editing ----
    bool RunWhereWizard(TWhereNode *node);
    int AddWhereGroup(int parentId, int logic);
    void RemoveWhereNode(int id);
    void ClearWhere();
    void DrawWhereTreeRow(QPainter &canvas, int x, int &rowCounter, int depth, const TWhereNode *node, int w, int &y);
    bool ClickWhereTreeRow(TWhereNode *node, int depth, int clickX, int clickY, int panelX, int w, int &y);
    // The canvas's condition dialog; false (node unchanged) when no dialog is installed or it is cancelled.
    std::function<bool(TWhereNode *node, TQBTable *table, int fieldIndex)> ShowWhereConditionDialog;
    TQBInputBox InputBox;

    // ---- query documents: tabs, undo and redo, state files, history, demo, search ----
    // Kept in querybuilder/documents; these forward to the one documents object.
    std::unique_ptr<TQBDocuments> Documents;
    int AddQueryTab(const QString &name, int groupId, const QString &groupName, int color);
    int AddQueryTabOnShow(const QString &name);
    void SetConnection(TDBConnection *connection);
    void CloseQueryTab(int tabId);
    bool ConfirmCloseQueryTab(int tabId);
    void SwitchToQueryTab(int tabId);
    void RenameQueryTab(int tabId, const QString &name);
    int GetActiveQueryTabId() const;
    QString GetQueryTabName(int tabId) const;
    void SwitchToQueryGroup(int groupId);
    void RemoveQueryGroup(int groupId);
    void ClearQueryTabs();
    std::vector<TQBTab> &GetQueryTabs() { return QueryTabs; }
    int GetQueryTabCount() const { return int(QueryTabs.size()); }
    void SetQueryTabEditorTab(int tabId, int editorTabId);
    void SetSuspendEditorTabSync(bool value) { SuspendEditorTabSync = value; }
    void Undo();
    void Redo();
    bool CanUndo() const { return !UndoStates.isEmpty(); }
    bool CanRedo() const { return !RedoStates.isEmpty(); }
    bool LoadStateFile(const QString &path, QString *error = nullptr);
    bool SaveStateFile(const QString &path, QString *error = nullptr);
    bool RestoreStateJSON(const QString &json);
    void EnableAutoSave(const QString &path, int seconds);
    void DisableAutoSave();
    bool IsAutoSaveEnabled() const { return !AutoSaveFile.isEmpty(); }
    void AddHistoryEntry(const QString &sql, const QString &note);
    // The key of the builder's AI generation, held in memory only.
    QString AIApiKey;
    bool SaveHistoryFile(const QString &path, QString *error = nullptr);
    bool LoadHistoryFile(const QString &path);
    void ClearHistory() { QueryHistory.clear(); }
    int GetHistoryCount() const { return int(QueryHistory.size()); }
    void ShowHistoryDialog();
    void LoadDemo();
    TQBTable *SearchDiagram(const QString &text, bool includeFields);
    void SetSQLEditor(TQBEditorLink *editor) { SetEditorLink(editor); }
    bool IsExplainPlanVisible() const { return ExplainShown; }
    std::vector<TQBSnippet> &GetSnippets() { return Snippets; }
    int GetSnippetCount() const { return int(Snippets.size()); }
    // ---- end of query documents ----

    // ---- schema import and migration (querybuilder/import) ----
    // Asks for the schema (Cancel cancels) unless an import runs already.
    void PromptImportSchema(TDBConnection *connection);
    void ImportSchema(TDBConnection *connection, const QString &schema);
    void CancelImportSchema();
    void ReportImportProgress(int current, int total, const QString &table);
    void CompleteImport(TSchemaImportResult &result);
    QString GenerateMigrationScript(const QString &oldStateJSON, bool includeDrops = false) const;
    void ShowSchemaCompareDialog(const QString &oldStateJSON);
    std::unique_ptr<TQBSchemaImport> SchemaImport;
    // ---- statement generators and diagram output (querybuilder/generators) ----
    // Each generator returns a statement or a one-line "-- " refusal; the model is not changed.
    QString GenerateInsert(int tableId) const;
    QString GenerateUpdate(int tableId) const;
    QString GenerateDelete(int tableId) const;
    QString GenerateUpsert(int targetId, int sourceId) const;
    QString GenerateMultiRowInsert(int tableId, int rows) const;
    QString GenerateCreateView(int tableId);
    QString GenerateCreateTempTable(int tableId) const;
    QString GenerateTruncate(int tableId) const;
    QString GeneratePivot(int tableId);
    QString GenerateUnpivot(int tableId);
    QString GenerateDDL(bool includeForeignKeys, bool includeIndexes) const;
    QString GenerateCommentScript() const;
    QString &GenerateSVG(int margin, QString &out) const;
    // The picture at twice the diagram's size (width or height 0: automatic); null without nodes.
    QImage RenderDiagramImage(int width, int height);
    // The file exports; false with the reason when the file cannot be written.
    bool ExportPNG(const QString &path, int width, int height, QString *error = nullptr);
    bool ExportSVG(const QString &path, QString *error = nullptr);
    bool ExportHTML(const QString &path, QString *error = nullptr);
    bool ExportMarkdown(const QString &path, QString *error = nullptr);
    // Snippets: the list goes to the linked editor's completion after every change.
    int AddSnippet(const QString &title, const QString &sql, const QString &category, const QString &tags);
    void DeleteSnippet(int id);
    void PushSnippetsToEditor();
    bool SaveSnippetsFile(const QString &path, QString *error = nullptr);
    // False for a missing file (error empty) or a damaged one (error says why, snippets kept).
    bool LoadSnippetsFile(const QString &path, QString *error = nullptr);
    // Renames every field (and, as asked, node and WHERE condition) named `search`; the count.
    int RenameEverywhere(const QString &search, const QString &newName, bool renameTables, bool renameInWhere);
    void ShowSnippetsDialog();
    void ShowFindRenameDialog();
    void ShowShortcutsDialog();
    void PrintDiagram(const QString &title);

    // ---- links ----
    void SetEditorLink(TQBEditorLink *editor);
    TQBEditorLink *EditorLink() const { return SQLEditor; }
    void SetTreeExplorer(TPalvenor *explorer) { TreeExplorer = explorer; }

    // ---- gestures: changed only by the canvas ----
    const TQBGestures &Gestures() const { return Gesture; }
    // A gesture or popup that Escape closes before anything else is open.
    bool GestureActive() const { return Gesture.JoinPopupShown || Gesture.RubberBand; }

    // ---- component state (read and changed by the canvas, documents and other areas) ----
    int ActiveQueryGroup = 0;
    bool Destroying = false;
    TDBConnection *Connection = nullptr;
    bool ERMode = false;
    std::vector<TQBHistoryEntry> QueryHistory;
    QTimer *AutoSaveTimer = nullptr;
    QString AutoSaveFile;
    int AutoSaveInterval = 120;
    TQBColorSet Theme;
    bool DarkTheme = true;
    std::vector<TQBSnippet> Snippets;
    int NextSnippetId = 1;
    QString SnippetsFile;
    int UILanguage = 1;
    std::vector<TQBTab> QueryTabs;
    int ActiveTab = -1;
    int NextTabId = 1;
    QStringList UndoStates;
    QStringList RedoStates;
    QStringList UndoCaptions;
    QStringList RedoCaptions;
    std::vector<int> Selection;
    bool ImportRunning = false;
    int ImportCurrent = 0;
    int ImportTotal = 0;
    QString ImportText;
    bool ExplainShown = false;
    std::vector<TQBPlanRow> PlanRows;
    int ExplainScroll = 0;
    TQBTable *SelectedNode = nullptr;
    TQBRelation *SelectedRelation = nullptr;
    int PanX = 0;
    int PanY = 0;
    double Zoom = 1.0;
    QRect MiniMapRect{QPoint(0, 0), QPoint(180, 120)};  // left, top, right, bottom as stored
    bool SidePanelCollapsed = false;
    int SidePanelWidth = 240;
    int SidePanelScroll = 0;
    int SidePanelContentHeight = 0;
    std::array<bool, 7> SectionsOpen{true, true, true, false, true, true, true};
    TColor GridColor = 0x201818;
    TColor PanelColor = 0x6C5032;
    TColor NodeColor = 0x503A28;
    TColor BorderColor = 0x907060;
    TColor PKColor = 0x2E88F0;
    TColor FKColor = 0xFF6A58;
    TColor RelationColor = 0xFF6A58;
    TQBEditorLink *SQLEditor = nullptr;
    TPalvenor *TreeExplorer = nullptr;
    bool SuspendEditorTabSync = false;

    // ---- canvas: painting, gestures, panel, toolbar and dialogs (querybuilder/canvas) ----
    std::unique_ptr<TQBCanvas> Canvas;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Input is handed to the canvas.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TQBDocuments;  // restores the document without the setters' refresh
    friend class TQBCanvas;     // runs the gestures
    TQBGestures Gesture;
    // Drops every pointer the canvas keeps into nodes and relations about to be freed.
    void ResetNodePointers();
    bool AskInput(const QString &caption, const QString &prompt, QString &value);
    void Repaint() { update(); }

    TSQLDialect FDialect = sdFirebird;
    bool FGenWhere = false;
    bool FGenOrderBy = false;
    TColor FColorBg = 0x170D0D;
    TColor FColorAccent = 0xFF6A58;
    bool FShowMiniMap = true;
    bool FShowSidePanel = true;
};

} // namespace qv
