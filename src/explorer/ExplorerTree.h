// The connection explorer: the tree on the left of the work area listing the
// stored connection definitions and the open connections, with their database
// objects loaded lazily per folder; it owns the connection slots that pair
// each connection with its SQL editor tab group and builder query-tab group.
#pragma once

#include "explorer/objects/DDLBuilders.h"
#include "explorer/ExplorerLinks.h"
#include "platform/Catalog.h"
#include "platform/Colors.h"
#include "platform/SQLDialect.h"

#include <QIcon>
#include <QMetaObject>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QProcess;

namespace qv {

class TCancelGroup;
class TDBConnection;
class TMemTable;
struct TSchemaInfo;

// In a namespace of its own: the query builder has node kinds of the same
// names. Written TExplorerNodeKind::nkTable; still converts to int.
namespace explorer_node_kind {
enum TExplorerNodeKind {
    nkRoot, nkConnectionDef, nkConnection, nkInfoFolder, nkInfoRow, nkTablesFolder, nkTable,
    nkFieldsFolder, nkField, nkIndexesFolder, nkIndex, nkTriggersFolder, nkTrigger,
    nkConstraintsFolder, nkForeignKey, nkViewsFolder, nkView, nkSequencesFolder, nkSequence,
    nkProceduresFolder, nkProcedure
};
} // namespace explorer_node_kind
using TExplorerNodeKind = explorer_node_kind::TExplorerNodeKind;

enum TDDLAction {
    ddlNone, ddlCreateTable, ddlAlterTable, ddlDropTable, ddlCreateIndex, ddlDropIndex, ddlRebuildIndex,
    ddlCreateView, ddlDropView, ddlCreateFK, ddlDropFK, ddlCreateSeq, ddlDropSeq, ddlResetSeq,
    ddlCreateTrigger, ddlDropTrigger, ddlToggleTrigger, ddlCreateProc, ddlDropProc, ddlExecProc,
    ddlSelectTop, ddlCustom
};

// Kind of the local data files of a LocalSQL slot.
enum TLocalSQLType { lstNone = 0, lstClientDataSet = 1, lstFDMemTable = 2, lstCSV = 3, lstSQLite = 4 };

// Name is the object's own name, never joined with its schema. Extra by kind: the
// definition of a stored connection; the schema of a table, a view, a sequence and a
// table's folders (empty: the default); the table of an index or a trigger; the
// referenced table of a foreign key; the routine record of a procedure (TListedRoutine,
// which holds its schema).
struct TExplorerNodeData {
    int Kind = TExplorerNodeKind::nkRoot;
    QString Name;
    QString Extra;
    bool Loaded = false;
};

// A table as a tables folder listed it.
struct TTableEntry {
    QString Schema;
    QString Name;
    QString Display; // the name, qualified when it lies outside the default schema
    QString Upper;   // Display upper-cased once, for the search box's count on every keystroke
};

extern const QString PlaceholderText;
// Eight colours for slots whose driver has none of its own: group g takes g mod 8.

struct TConnectionSlot {
    TDBConnection *Connection = nullptr; // owned by the explorer once registered
    TExplorerEditorLink *Editor = nullptr;
    TExplorerBuilderLink *Builder = nullptr;
    TSQLDialect Dialect = sdStandard;
    TColor Color = 0xFF0000;
    // Stable id of the slot's editor tab group and builder query group; never reused.
    int GroupId = -1;
    int ActiveBuilderTabId = -1;
    int EditorTabId = -1;
    int BuilderTabId = -1;
    QMetaObject::Connection AfterConnectHook;
    QString Name;
    QStringList LocalSQLFiles;
    QString SSHHost;
    int SSHPort = 22;
    QString SSHUser;
    QString SSHPassword;
    QString SSHKeyFile;
    // The host key fingerprint the user accepted ("SHA256:..."); the client then trusts only it.
    QString SSHHostKey;
    int LocalPort = 0;
    // The forward's target as the tunnel used it.
    QString SavedServer;
    QString SavedPort;
    // The connection's own "Server" and "Port" rows before the tunnel rewrote them (none: nullopt).
    bool TunnelRewroteParams = false;
    std::optional<QString> OriginalServer;
    std::optional<QString> OriginalPort;
    QProcess *TunnelProcess = nullptr; // owned; null when no tunnel runs
    int LocalSQLType = lstNone;
    QString LocalSQLFolder;
    QString LocalSQLExt;
    QStringList TableNames;
    QStringList LoadedTables;
    // The tables of this connection's last listing; the table filter rebuilds from it.
    std::vector<TTableEntry> ListedTables;
    // Completion data, read once per open session on a worker thread.
    bool SchemaFed = false;
    bool SchemaReading = false;
    // Counts the connection's sessions, so a read of an earlier session is dropped.
    int SchemaSession = 0;
    // Stops the read under way: at its time limit, and when the slot or the explorer goes.
    std::shared_ptr<TCancelGroup> SchemaStop;
    QStringList SchemaTables;
    QMap<QString, QStringList> SchemaColumns;
    QStringList SchemaRoutines;
};

class TPalvenor : public QTreeWidget {
    Q_OBJECT
public:
    explicit TPalvenor(QWidget *parent = nullptr);
    ~TPalvenor() override;

    // Linked by the main window; not owned.
    TExplorerEditorLink *Editor = nullptr;
    TExplorerBuilderLink *QueryBuilder = nullptr;
    // The main window's NAME/PARAMS connection table, used while DataSourceActive.
    TMemTable *DataSource = nullptr;
    bool DataSourceActive = false;
    bool DataSourceInUse() const;

    std::vector<TConnectionSlot> Slots;
    int ActiveSlotIndex = -1;
    bool AutoDetectDialect = true;
    // Where the stored connection files are listed from and written to.
    QString ConnectionsFolder;
    // Files of an older install, next to the program: listed after those of
    // ConnectionsFolder, never written; empty for none.
    QString ProgramConnectionsFolder;
    bool AutoExecuteDDL = false;
    int SelectTopRows = 200;
    QString CurrentProjectFile;
    // The content hash of CurrentProjectFile when this window last read or wrote it.
    QByteArray CurrentProjectStamp;
    QTreeWidgetItem *ContextNode = nullptr;
    QStringList ActiveTableNames;
    std::vector<QTreeWidgetItem *> FilterMatches;
    int FilterMatchIndex = -1;
    bool FilterActive = false;
    QString FilterText;
    // The main window's project table, read and written by the project files.
    TMemTable *SourceProgetto = nullptr;
    // Settings and conversation of the explorer's AI dialog; the explorer only keeps them.
    QString AIProvider = QStringLiteral("Anthropic Claude");
    QString AIModel = QStringLiteral("claude-sonnet-4-20250514");
    QString AIApiKey;
    QString AIEndpoint = QStringLiteral("http://localhost:11434");
    bool AIUseSchema = false;
    std::vector<std::pair<QString, QString>> AIHistory;

    // When set, replaces LoadLocalSQLTable for the explorer's local-data double-click.
    std::function<bool(TPalvenor *, TConnectionSlot &, const QString &)> LocalSQLTableLoader;
    // Loads the data file behind a local-data table into the slot's in-memory
    // database unless it is there already; false after telling the user why.
    bool LoadLocalSQLTable(TConnectionSlot &slot, const QString &table);
    // Records a committed load and logs it in the linked editor.
    void CompleteLocalTableLoad(TConnectionSlot &slot, const QString &table, const QString &path, qint64 rows);
    // Imports a CSV or JSON file into the context node's table on the active connection.
    void ImportDataIntoTable();
    // Replaces the built-in SSH tunnel start (StartSSHTunnel) when set; false with its message shown.
    std::function<bool(TPalvenor *, TConnectionSlot &)> SSHTunnelStarter;

    // Node model
    TExplorerNodeData *NewNodeData(int kind, const QString &name, const QString &extra);
    QTreeWidgetItem *AddChildNode(QTreeWidgetItem *parent, const QString &text, int imageIndex, int kind,
                                  const QString &name, const QString &extra);
    void AddPlaceholder(QTreeWidgetItem *parent);
    static bool HasPlaceholder(const QTreeWidgetItem *node);
    void RemovePlaceholder(QTreeWidgetItem *node);
    static TExplorerNodeData *NodeData(const QTreeWidgetItem *node);
    static int NodeImage(const QTreeWidgetItem *node);
    void SetNodeImage(QTreeWidgetItem *node, int imageIndex);
    // A row without record (messages, hints, errors).
    QTreeWidgetItem *AddMessageRow(QTreeWidgetItem *parent, const QString &text, int imageIndex = -1);
    void DeleteChildren(QTreeWidgetItem *node);
    void ResetNode(QTreeWidgetItem *node);
    void ExpandNode(QTreeWidgetItem *node);
    void SelectSlot(int index);
    void ReloadConnections(const QString &folder = QString());
    void RebuildTree();
    void SetConnectionsFolder(const QString &folder);
    void RefreshActiveTables();
    int NodeRecordCount() const { return int(FNodeRecords.size()); }

    // Loaders
    void FillRoot(QTreeWidgetItem *node);
    void FillConnection(QTreeWidgetItem *node);
    void FillConnectionInfo(QTreeWidgetItem *node);
    std::optional<QString> FillTables(QTreeWidgetItem *node);
    void FillTable(QTreeWidgetItem *node);
    // The open connection a table's sub-folder reads from, with the table's record; null when
    // a local-data slot (the folder then shows localCaption) or no open connection (the folder
    // shows closedCaption, when one is given) leaves nothing to read.
    TDBConnection *TableFolderSource(QTreeWidgetItem *node, const QString &localCaption,
                                     const TExplorerNodeData *&rec, const QString &closedCaption = QString());
    std::optional<QString> FillFields(QTreeWidgetItem *node);
    std::optional<QString> FillIndexes(QTreeWidgetItem *node);
    std::optional<QString> FillTriggers(QTreeWidgetItem *node);
    std::optional<QString> FillConstraints(QTreeWidgetItem *node);
    std::optional<QString> FillViews(QTreeWidgetItem *node);
    std::optional<QString> FillSequences(QTreeWidgetItem *node);
    std::optional<QString> FillProcedures(QTreeWidgetItem *node);

    // Slots
    int AddConnection(TDBConnection *conn, TExplorerEditorLink *editor, const QString &name, TExplorerBuilderLink *builder);
    void ActivateSlot(int index);
    void SetActiveSlot(int index);
    TConnectionSlot *ActiveSlot();
    TDBConnection *ActiveConnection();
    TSQLDialect ActiveDialect();
    static TSQLDialect DetectDialect(const TDBConnection *conn);
    static TColor SlotColor(const QString &driverId, int groupId);
    bool SupportsViews();
    bool SupportsTriggers();
    bool SupportsSequences();
    bool SupportsProcedures();
    bool SupportsForeignKeys();
    void SetAutoDetectDialect(bool value);
    void FeedEditorSchema(TConnectionSlot &slot);
    void ExecuteActiveQuery();
    void CloseAllConnections();
    void ResetWorkspace();
    void RemoveConnection(TDBConnection *conn);
    int GetConnectedConnections(std::vector<TDBConnection *> *list, QStringList *names);
    void ExpandRootNodes();
    void StopSSHTunnel(TConnectionSlot &slot);
    // The SSH tunnel settings dialog for the active slot; a message when there is none.
    void OnMenuConfigureSSH();
    // Writes every slot as a team profile, with the real server and port even while a tunnel
    // runs; secrets only with withSecrets, encrypted. Tells the user; false when not written.
    bool ExportTeamProfiles(const QString &fileName, bool withSecrets);
    // Appends an unopened slot and a node per profile of a new label whose parameters pass the
    // check. Tells the user; the number imported, -1 when the file cannot be used.
    int ImportTeamProfiles(const QString &fileName);
    // The two commands with their file dialogs.
    void ExportTeamProfilesCommand();
    void ImportTeamProfilesCommand();
    // The items that end a connection node's context menu: SSH tunnel settings, then the
    // export and import of team profiles.
    void AppendConnectionMenuItems(QMenu &menu);
    int SlotIndexOfNode(const QTreeWidgetItem *node) const;
    int SlotIndexByName(const QString &name) const;

    // Tree events
    void FocusSearchBox();
    void FilterTables(const QString &text);
    void ClearTableFilter();
    QLineEdit *SearchBox() const { return FSearchBox; }
    QString SearchHint() const { return FSearchHint; }
    void DoubleClickNode(QTreeWidgetItem *node);
    // Opens a stored definition (a NAME of the connection table or a .fdc path) and registers it.
    bool ConnectDefinition(const QString &definition, QString *error = nullptr);

    // The new-connection wizard on a page (0 network, 1 file / LocalSQL, 2 ODBC) and item.
    void ShowNewConnectionWizardOnPage(int page, int item);
    // The New Connection command: the wizard, then OnNewConnection and a reload.
    void NewConnection();

    // The context menu, built from the table of ExplorerMenu.h at each right click on a
    // node. An entry runs the handler registered under its text key; an entry without
    // one (a component that is not there yet) shows disabled. Registering a key again
    // replaces its handler.
    using TMenuHandler = std::function<void(const QString &key)>;
    void RegisterMenuHandler(const QString &key, TMenuHandler handler);
    bool HasMenuHandler(const QString &key) const;
    void BuildContextMenu(QTreeWidgetItem *node);
    QMenu *ContextMenu() const { return FPopup; }
    // Runs an entry's handler as the menu does; false when none is registered.
    bool RunMenuEntry(const QString &key);

    // DDL runner: runs the statement at once when AutoExecuteDDL is on and the active
    // connection is open, then hands it to OnScriptReady when connected, else opens it
    // in a "DDL" editor tab, else puts it on the clipboard.
    void ExecuteDDL(const QString &sql, TDDLAction action);
    // Runs a script statement by statement on the active connection; false with the
    // reason in error. The statements before a failing one stay done.
    bool ExecuteSQL(const QString &script, QString &error);
    bool RunSQLScript(const QString &script, QString &error) { return ExecuteSQL(script, error); }
    // Tree reloads after a command.
    void OnMenuRefresh();
    void RefreshParentNode(QTreeWidgetItem *node);
    void RefreshTableNode(const QString &name);
    void RefreshEditorSchema();

    // Context-menu commands; each acts on ContextNode and the active connection.
    void OnMenuConnect();
    void DisconnectActive();
    void OnMenuOpenFileLocation();
    void OnMenuDeleteFile();
    void OnMenuOpenInBuilder();
    void OnMenuSelectTop();
    void OnMenuCreateIndex();
    void OnMenuAddForeignKey();
    void OnMenuDropTable();
    void OnMenuEditData();
    void OnMenuRebuildIndex();
    void OnMenuDropIndex();
    void OnMenuToggleTrigger(bool enable);
    void OnMenuDropTrigger();
    void OnMenuDropConstraint();
    void OnMenuCreateView();
    void OnMenuDropView();
    void OnMenuCreateSequence();
    void OnMenuResetSequence();
    void OnMenuDropSequence();
    void OnMenuDropProcedure();
    void OnMenuExecProcedure();
    void OnMenuShowDependencies();

    // The DDL dialogs; true with the statement when confirmed.
    bool ShowCreateIndexDialog(const QString &table, QString &sql);
    bool ShowCreateViewDialog(QString &sql);
    bool ShowAddForeignKeyDialog(const QString &table, QString &sql);
    bool ShowCreateSequenceDialog(QString &sql);
    bool ShowResetSequenceDialog(const TDdlName &sequence, QString &sql);

    const std::vector<QIcon> &Images() const { return FImages; }
    static QImage LetterIcon(TColor fill, TColor ink, const QString &letter);

    // Starts reading the slot's completion data (tables, views, their columns and
    // the routines) on a worker thread, once per open session; OnSchemaRead tells
    // when it is in SchemaTables and SchemaColumns. Nothing for a closed connection.
    void RequestSlotSchema(TConnectionSlot &slot);
    // The status line under the tree: the schema read in progress or its failure.
    QLabel *SchemaStatusLabel() const { return FSchemaStatus; }
    bool GetAutoDetectDialect() const { return AutoDetectDialect; }
    QString GetConnectionsFolder() const { return ConnectionsFolder; }
    QString GetCurrentProjectFile() const { return CurrentProjectFile; }

signals:
    void OnConnectionFileSelected(const QString &filePath);
    void OnTableSelected(const QString &name);
    void OnScriptReady(const QString &sql, int action, bool autoRun);
    void OnOpenInBuilder(const QString &objectName, TDBConnection *conn);
    void OnNewConnection(const QString &fdcFilePath, bool isNew);
    void OnAfterConnect(TDBConnection *conn);
    void OnActiveConnChanged();
    void OnSaveDBConnection();
    void OnReadDBConnection();
    void OnProjectFileSaved();
    void OnProjectFileLoaded();
    // A table for the builder canvas, raised when the slot has no builder link.
    void OnTableToBuilder(TDBConnection *conn, const TCatalogTableInfo &table);
    // The completion schema of conn's slot has been read (ok) or could not be (error).
    void OnSchemaRead(TDBConnection *conn, bool ok, const QString &error);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The context menu: "Import Data" on a table node while its connection is open,
    // the tunnel and team profile commands on a connection node.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateImages();
    void CreateSearchBox();
    void PositionSearchBox();
    void SearchChange();
    void SlotAfterConnect(TDBConnection *conn);
    // A slot's link the server closed is opened again off the window's thread.
    void WatchSlotLink(TDBConnection *conn);
    // True when conn's link takes a statement now; else then runs once the link the
    // server closed is open again, behind the requests already waiting for it.
    bool LinkUpOrQueue(TDBConnection *conn, std::function<void()> then);
    // The server had closed conn's link and it was opened again (or could not be): told in the editor's log.
    void SlotLinkRenewed(TDBConnection *conn, bool lostTransaction, const QString &error);
    void AddSlotNode(const TConnectionSlot &slot);
    void ApplyLocalSQLSettings(TConnectionSlot &slot);
    void RebuildTablesFolder(QTreeWidgetItem *folder, bool collect);
    void ForgetFilterMatchesUnder(const QTreeWidgetItem *node);
    void SendTableToBuilder(TConnectionSlot &slot, const QString &schema, const QString &table);
    bool IsAssigned(const QMetaMethod &signal) const;
    void ReleaseSlot(TConnectionSlot &slot);
    void UpdateSlotColors();
    void ApplySchemaRead(int groupId, int session, const TSchemaInfo &info);
    void HandSchemaToEditor(TConnectionSlot &slot);
    void ShowSchemaStatus(const QString &text, bool error);
    void PositionSchemaStatus();
    int BottomMargin() const;

    void RegisterOwnMenuHandlers();
    // Asks "Drop <name>?"; true on Yes.
    bool ConfirmDrop(const QString &name);
    // Asks before dropping the context node's object, runs the statement and
    // reloads the folder the node was in, unless the menu has moved on since.
    void DropContextObject(const QString &shownName, const QString &sql, TDDLAction action);

    std::vector<std::unique_ptr<TExplorerNodeData>> FNodeRecords;
    std::map<QString, TMenuHandler> FMenuHandlers;
    QMenu *FPopup = nullptr;
    std::vector<QIcon> FImages;
    QLineEdit *FSearchBox = nullptr;
    QLabel *FSchemaStatus = nullptr;
    QString FSearchHint;
    int FNextGroupId = 0;
    bool FConnectingDefinition = false; // ConnectDefinition is reaching its server
    std::map<TDBConnection *, std::vector<std::function<void()>>> FLinkWaiters;
};

} // namespace qv

namespace qv {
// The table a node belongs to (the node itself or the nearest table or table
// sub-folder above it), with its schema; empty when there is none.
TDdlName TableOfNode(const QTreeWidgetItem *node);
} // namespace qv
