// The command object of the main window: holds every command as an action,
// builds the main menu and the toolbar from them, keeps their enabled states in
// step with the attached components, tracks the workspace project and its
// window caption, and carries out each command by calling the component that
// does the work.
#pragma once

#include <QMessageBox>

#include "commands/ActionTable.h"
#include "commands/CommandTargets.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace qv {

class TOstrivel;

using TSenderCallback = std::function<void(QObject *sender)>;

class TVelmoraMenu : public QObject {
    Q_OBJECT
public:
    TVelmoraMenu(QWidget *owner, TCmdEditor *editor, TOstrivel *builder, TCmdExplorer *explorer);
    ~TVelmoraMenu() override;

    // ---- supplied by the main window ----
    TSenderCallback ConvertCallback;
    TSenderCallback DropWizardCallback;
    TSenderCallback NewProjectCallback;
    TSenderCallback ProjectOpenedCallback;
    TSenderCallback ProjectSavedCallback;
    TSenderCallback AboutCallback;
    // Asks for a sign-in again after a sign-out; the window ends the program on a refusal.
    TSenderCallback SignInCallback;
    std::function<void(QObject *, TSQLDialect)> DialectChangedCallback;
    // Set by the window: shows a page that agrees with the page mode just set
    // (0 builder, which the analysis page shares; 1 designer).
    std::function<void(int pageMode)> ShowPageCallback;

    // ---- components (not owned) ----
    QWidget *MainForm = nullptr;
    TCmdEditor *Editor = nullptr;
    TOstrivel *Builder = nullptr;
    TCmdExplorer *Explorer = nullptr;
    TCmdDesigner *Designer = nullptr;
    TCmdCompare *Compare = nullptr; // set by the main window; not owned

    int PageMode = 0;
    std::vector<QAction *> BuilderToolControls;
    std::vector<QAction *> DesignerToolControls;
    std::vector<QMenu *> BuilderMenus;
    QMenu *DesignerMenu = nullptr;
    QMenuBar *MainMenu = nullptr;
    QObject *ActionList = nullptr;
    QToolBar *ToolBar = nullptr;
    QMenu *RecentMenu = nullptr;
    // The toolbar's images by image number, given by the main window before SetActionImageIndex.
    QList<QIcon> ImageList;
    bool Modified = false;
    QString ProjectFile;
    std::array<QAction *, ActionCount> Actions{};
    // Submenu headers and their caption keys, in creation order.
    std::vector<std::pair<QMenu *, QString>> MenuItemKeys;
    std::map<int, QString> ActionKeys;
    bool UpdatingStates = false;
    bool OpeningProject = false;
    bool SettingModified = false;
    bool InEditorChange = false;
    bool NoProject = true;
    // The explorer's project digest and the tabs' texts when the project was last
    // saved, loaded or made new.
    QByteArray CleanDigest;
    std::vector<std::pair<int, QString>> CleanTexts;
    int LastNodeCount = -1;
    // Handlers found in the components when they were attached, chained after ours.
    std::function<void(QObject *, int)> SavedEditorChange;
    std::function<void(QObject *, const QString &)> SavedSQLChanged;
    std::function<void(QObject *, int, const QString &)> SavedImportComplete;
    std::function<void(const QString &, const QString &)> SavedAutoSaveFailed;
    TCmdExplorer::THooks SavedExplorerHooks;
    // The dark-theme flag of the process, on at start.
    static bool DarkTheme;

    // ---- attaching ----
    void SetEditor(TCmdEditor *editor);
    void SetQueryBuilder(TOstrivel *builder);
    void SetTreeExplorer(TCmdExplorer *explorer);
    void SetDesigner(TCmdDesigner *designer);

    // ---- project state ----
    void SetModified(bool modified);
    void MarkModified() { SetModified(true); }
    // Something of the workspace may have changed: the project is modified exactly
    // when what its file would hold differs from the last save or load.
    void NoteProjectChange();
    // The editor's text changed: as NoteProjectChange, looking at the texts first.
    void NoteTextChange();
    // The editor tabs' texts are the ones the project file holds.
    bool TextsClean();
    // Rebuilds the window caption from the title, the project file and the modified mark.
    void UpdateCaption();
    void OnNewProject(QObject *sender);

    // ---- helpers of the handlers ----
    void SetActionEnabled(int index, bool enabled);
    void RegisterActionKey(int index, const QString &key);
    QMenu *AddMenuItem(QWidget *parent, const QString &key);
    QAction *AddSeparator(QMenu *parent);
    QString AskFileName(const QString &title, const QString &filter, const QString &defaultExtension, bool save);
    bool AskText(const QString &prompt, QString &value);
    // Before the window closes: the editor's unsaved tabs (save each to a file,
    // discard, or keep the window) and its sessions; false keeps the window.
    bool ConfirmCloseEditor();
    // Save, discard or cancel for tabs with unsaved text, asking the question made
    // from the list of their names; false on cancel.
    bool ConfirmUnsavedTabs(const std::vector<TCmdEditor::TTabText> &tabs,
                            const std::function<QString(const QString &names)> &question);
    // The same for those of the given tabs whose text was not saved.
    bool ConfirmUnsavedTabIds(const std::vector<int> &tabIds, const std::function<QString(const QString &names)> &question);
    // Asks before the query tabs of a connection's group go with their diagrams; true
    // when none holds a table or the user lets them go.
    bool ConfirmCloseDiagrams(const QString &connection, int group);
    // Before the window closes: a design not saved to its file is saved, discarded
    // or keeps the window (false).
    bool ConfirmUnsavedDesign();
    // Saves the design to a file the user picks; false when cancelled or failed (told).
    bool SaveDesignAs();
    // Opens text in a new editor tab named "Generated"; nothing for empty text or without editor.
    void OpenGenerated(const QString &text);
    // The schema AI assistant from the designer's context menu: a message without
    // an explorer or a designer.
    void OnSchemaAI(bool refine, const QString &schemaJson);
    // The explorer whose AI settings the schema assistant uses and the designer it works on.
    std::pair<TPalvenor *, TSchemaDesigner *> SchemaAITargets() const;

    // ---- actions, menu, toolbar ----
    void CreateActions();
    void BuildMenus();
    void RetranslateMenus();
    void BuildToolbar(QToolBar *toolBar);
    void SetActionImageIndex(int index, int image);
    QAction *Action(int index) const;
    // Whether a command's handler is connected (a command without one stays disabled).
    bool HasHandler(int index) const;
    // Whether what the handler calls exists in the attached components (project files).
    bool TargetAvailable(int index) const;
    // The attached explorer can write and read workspace project files.
    bool CanSaveProject() const;
    // Runs a command's handler as its action does.
    void Execute(int index);

    // ---- states and pages ----
    TCommandSituation Situation() const;
    void UpdateActionStates();
    void ActivateBuilderPage();
    void ActivateDesignerPage();
    void CheckLanguageAction(int index);
    // Gives each shortcut the context of its scope and the current page.
    void RouteShortcuts();

    // ---- project commands ----
    // True when the project was written (the main window's close handler needs to know).
    bool SaveProject();
    bool SaveProjectAs();
    // True when a project was loaded.
    bool LoadProject();
    bool ConfirmSaveProject();
    bool OpenProjectFile(const QString &path);
    // Before a save over path: when another program changed it since this window read
    // or wrote it, asks whether to reload it, save under another name or overwrite it.
    enum class TChangedFileAnswer { Overwrite, SaveAs, Stop };
    TChangedFileAnswer AskChangedProjectFile(const QString &path);
    bool LoadProjectFrom(const QString &path);

    // ---- language and dialect ----
    void SetLanguage(const QString &code);
    void SetDialect(TSQLDialect dialect);
    void CheckDialectAction(int index);
    // Puts the dialect menu's check mark on the dialect's entry.
    void MarkDialect(TSQLDialect dialect);

    // ---- schema import and migration ----
    void OnGenerateAlterScript();
    void OnSchemaCompare();
    // The active database's schema becomes the designer's schema "ImportedDB".
    void OnSDImportDB();

    // ---- users ----
    void OnManageUsers();
    void OnChangePassword();
    void OnLogout();

    // ---- run ----
    void OnExecute();
    void ExecuteDesignerDDL();

    // ---- editor tabs ----
    void OnNewEditorTab();
    void OnCloseEditorTab();
    void OnSaveEditorTab();
    void OnLoadEditorTab();

private:
    void Connect(int index, std::function<void()> handler);
    void ConnectEditorTabCommands();
    void ConnectProjectCommands();
    void ConnectExportEditorCommands();
    void ConnectRunCommand();
    void ConnectBuilderCommands();
    void ConnectDatabaseCommands();
    void ConnectWorkspaceCommands();
    void ConnectCompareUserCommands();
    void ConnectImportCommands();
    void ConnectDialectLanguageCommands();
    void ConnectDesignerCommands();
    void HookExplorer();
    void UnhookExplorer();
    void SetChecked(int index, bool checked);
    // Runs a DDL statement on the active connection and reports a failure; true when it ran.
    bool RunImmediateDDL(const QString &sql);
    void DropTable();
    void AttachShortcutWidgets();
    // Lets the diagram's own keys win where they do more than the command, and
    // refreshes the states after input on the diagram (selection, drags, keys).
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::array<std::function<void()>, ActionCount> FHandlers;
    // The designer DDL last passed to the editor, whole; both designer events compare with it.
    QString LastDesignerDDL;
    // The builder whose events carry our hooks (the constructor only stores the builder).
    TOstrivel *FHooksBuilder = nullptr;
    std::vector<QPointer<QWidget>> FShortcutWidgets;
};

// The statements of a designer DDL script: comment and blank lines skipped, a
// statement ends with a line whose last non-blank character is ";".
QStringList SplitDesignerDDL(const QString &script);
// The script from its first character that is neither a blank (space, CR, LF)
// nor part of a leading "--" line: two scripts that differ only in their
// headers' time stamps compare equal.
QString SkipLeadingSqlComments(const QString &sql);
// A typed object name quoted for the dialect, each part of a qualified name on its own.
QString QuoteObjectName(const QString &name, TSQLDialect dialect);
// True when a script holds nothing but blanks and "--" comment lines.
bool IsCommentOnlyScript(const QString &script);

// The answers of the question about a project file changed on disk: reload, save as, overwrite, cancel.
std::vector<std::pair<QMessageBox::StandardButton, QString>> ChangedProjectButtons();

} // namespace qv
