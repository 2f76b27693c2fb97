// The command table of the main window as data: every command's caption key,
// shortcut, handler group, enabling rule and key scope, plus the layout of the
// main menu and the toolbar, and the pure function that turns a situation
// (attached components, connection, selection, page...) into enabled commands.
#pragma once

#include <QString>

#include <bitset>
#include <vector>

namespace qv {

constexpr int ActionCount = 184;

// Which handler family a command belongs to; each family has its own source file.
enum class TCommandGroup {
    EditorTabs,      // VelmoraMenu.cpp
    Project,         // CommandsProject.cpp
    ExportEditor,    // CommandsEditor.cpp
    Run,             // CommandsRun.cpp
    Builder,         // CommandsBuilder.cpp
    Database,        // CommandsDatabase.cpp
    Workspace,       // CommandsWorkspace.cpp
    CompareUsers,    // CommandsCompare.cpp
    DialectLanguage, // CommandsLanguage.cpp
    NewProject,      // VelmoraMenu.cpp
    Designer         // CommandsDesigner.cpp
};

// One enabling rule per distinct condition; Left means the update never touches the command.
enum class TStateRule {
    Left, Always, NewProject, Editor, EditorTabs, EditorModified, ExplorerModified, Explorer,
    EditorText, EditorTextConnected, Svg, Png, Ddl, HasNodes, Undo, Redo, EditorAndBuilder,
    NotFloating, Floating, Execute, ExecuteScript, ExecuteActive, BeginTx, InTx, BuilderOrExplorer,
    EditorOrBuilder, Builder, ShowExplain, HideExplain, BuilderConnectedNodes, ImportSchema,
    FeedSchema, AddRelation, RemoveRelation, ClearWhere, BuilderConnected, Connected, Connect,
    EnableAutoSave, DisableAutoSave, RemoveQueryTab, RenameQueryTab, BuilderHistory, EditorHistory,
    Snippets, SchemaCompare, ExtraFiscora, DropWizard, Admin, LoggedIn, Designer, DesignerConnected
};

// Where a command's key is live. Qt fires nothing when two live actions share a key,
// and a window-wide key would take standard editing keys away from text fields.
enum class TKeyScope {
    Window,      // anywhere in the main window
    Diagram,     // only while the query diagram itself has the focus
    WorkArea,    // while the editor, the diagram or the schema designer has the focus
    Explorer,    // while the connection tree has the focus
    BuilderPage, // window-wide, only while the builder page is shown
    DesignerPage // window-wide, only while the designer page is shown
};

struct TActionDef {
    int Index;
    const char *Key;       // caption key; the language commands carry their native name
    const char *HintKey;   // hint kept after re-captioning (user commands); null: the caption
    const char *Shortcut;  // portable key text, null for none
    TCommandGroup Group;
    TStateRule Rule;
    TKeyScope Scope;
    // The subsystem the handler waits for; null when the handler is connected here.
    const char *Pending;
};

// The table in creation order (163 first, then 0..137, 139..141, 138, 145..162, 164..166, 169..183).
const std::vector<TActionDef> &ActionTable();
// The row of an index, or null for an empty slot (142..144, 167, 168).
const TActionDef *FindAction(int index);
// Index of a caption key, -1 when none.
int ActionIndexOfKey(const QString &key);
// Whether the caption key is re-translated on a language switch (not the user and language commands).
bool IsRegisteredKey(int index);
// The fixed hint of the language commands ("Interfaccia in inglese"...), empty otherwise.
QString LanguageHint(int index);

// What the enabling rules look at; every field is false or 0 when its component is not attached.
struct TCommandSituation {
    bool Editor = false, Builder = false, Explorer = false, Designer = false;
    bool NewProjectCallback = false;
    bool DropWizard = false; // the main window offers a drop-objects wizard
    bool Modified = false;
    bool DesignerPage = false;
    bool Connected = false, InTransaction = false;
    bool EditorText = false;        // the editor's text is not empty
    bool EditorTextTrimmed = false; // ... nor blank
    bool EditorConnected = false;
    int EditorTabCount = 0;
    bool EditorModified = false, EditorFloating = false;
    int EditorHistoryCount = 0;
    // The builder's action state.
    bool CanUndo = false, CanRedo = false, HasNodes = false, NoImportRunning = false;
    bool ExplainFlag = false, PngFlag = false, SvgFlag = false, DdlFlag = false;
    int NodeCount = 0, RelationCount = 0, WhereNodeCount = 0;
    bool ExplainVisible = false, AutoSaveOn = false;
    int QueryTabCount = 0, BuilderHistoryCount = 0, SnippetCount = 0;
    bool LoggedIn = false, Admin = false;
};

bool RuleHolds(TStateRule rule, const TCommandSituation &s);
// The commands whose rule holds (Left rules count as enabled); handlers are not considered.
std::bitset<ActionCount> EnabledActions(const TCommandSituation &s);

// ---- main menu layout ----
enum class TMenuItemKind { Menu, Action, Separator, End };
struct TMenuLayoutItem {
    TMenuItemKind Kind;
    int Action;       // for Action
    const char *Key;  // for Menu (a top-level menu or a submenu)
};
// Flat list: Menu opens a (sub)menu, End closes it.
const std::vector<TMenuLayoutItem> &MenuLayout();

// ---- toolbar layout ----
enum class TToolGroup { Common, Builder, Designer };
struct TToolLayoutItem {
    int Action; // -1 for a separator
    TToolGroup Group;
};
const std::vector<TToolLayoutItem> &ToolbarLayout();

// Language commands 153..161: code and the builder's own language index.
struct TLanguageEntry {
    int Action;
    const char *Code;
    int BuilderIndex;
};
const std::vector<TLanguageEntry> &LanguageEntries();

} // namespace qv
