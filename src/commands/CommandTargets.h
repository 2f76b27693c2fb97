// What the command layer asks of the SQL editor, the connection explorer and the
// schema designer, as small interfaces: each component (or a thin adapter over
// it) implements one, so the command object depends on none of their classes.
#pragma once

#include "platform/SQLDialect.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class QWidget;

namespace qv {

struct TSDSchema;

class TDBConnection;
class TPalvenor;
class TSchemaDesigner;

// The SQL editor's operations that commands call.
class TCmdEditor {
public:
    virtual ~TCmdEditor() = default;
    virtual QWidget *Widget() = 0;

    virtual QString GetText() const = 0;
    // Whether the text holds anything (nonBlank: anything but white space); the
    // states of the commands ask at every key, so an editor answers without reading a long text.
    virtual bool HasText(bool nonBlank) const
    {
        const QString text = GetText();
        return nonBlank ? !QStringView(text).trimmed().isEmpty() : !text.isEmpty();
    }
    virtual void SetText(const QString &text) = 0;
    // The editor's own connection is set and open.
    virtual bool IsConnected() const = 0;
    virtual int GetTabCount() const = 0;
    virtual bool IsModified() const = 0;
    virtual bool IsFloating() const = 0;
    virtual int GetHistoryCount() const = 0;

    virtual int AddTab(const QString &name, const QString &sql, int groupId) = 0;
    // An empty tab where the user works: in the group on show, on its connection.
    virtual int NewTab() { return AddTab(QString(), QString(), -1); }
    virtual void CloseTab(int tabId) = 0;
    virtual int GetActiveTabId() const = 0;
    virtual void StoreActiveTab() = 0;
    virtual void LoadActiveTab() = 0;
    virtual void ClearTabs() = 0;

    // One statement (or the designer-mode script) on the editor's connection.
    virtual void RunSQL() = 0;
    // What RunSQL runs: the selection, else the whole text; and the connection it runs on.
    virtual QString StatementText() const { return GetText(); }
    virtual TDBConnection *StatementConnection() const { return nullptr; }
    // The whole text statement by statement.
    virtual void ExecuteScript() = 0;
    virtual void EnterDesignerMode() = 0;
    virtual void LeaveDesignerMode() = 0;
    virtual void SetDesignerDDL(const QString &ddl) = 0;

    virtual QString FormatSQL(const QString &sql) const = 0;
    // Formats the text on show in place (a long one beside the window).
    virtual void FormatText() = 0;
    virtual void ShowFindReplace() = 0;
    // Flips the free mode and updates the mode label.
    virtual void ToggleFreeMode() = 0;
    virtual void FloatEditor(int left, int top, int height, int width) = 0;
    virtual void DockEditor() = 0;
    virtual bool CompletionEnabled() const = 0;
    virtual void SetCompletionEnabled(bool on) = 0;
    virtual bool LineNumbersShown() const = 0;
    virtual void SetLineNumbersShown(bool on) = 0;
    virtual bool MessagesPanelShown() const = 0;
    virtual void ShowMessagesPanel(bool show) = 0;
    // The editor's own query history dialog.
    virtual void ShowHistoryDialog() = 0;
    virtual void RetranslateToolbar() = 0;
    virtual void SetDialect(TSQLDialect dialect) = 0;
    virtual void SetDarkMode(bool dark) = 0;

    // Tabs whose text was changed and not saved.
    struct TTabText {
        int Id = -1;
        QString Name;
        QString Text;
    };
    virtual std::vector<TTabText> ModifiedTabs() { return {}; }
    virtual void MarkTabSaved(int tabId) { (void)tabId; }
    // The user discarded the tab's unsaved text: nothing of it is kept for recovery.
    virtual void DiscardTabText(int tabId) { (void)tabId; }
    // Settles what the tabs still run and their open transactions, asking the
    // user; false when the user keeps the window open.
    virtual bool ConfirmEndSessions() { return true; }

    // Raised after every change of the editing surface's text (sender, tab id). It
    // carries no text: reading a long one at every key would block the window.
    std::function<void(QObject *, int)> OnTextChanged;
    // Asked by the editor before tabs whose text was not saved close (their ids):
    // false keeps them. Unset, they close unasked.
    std::function<bool(const std::vector<int> &tabIds)> OnConfirmUnsavedTabs;
};

// The explorer's operations that commands call.
class TCmdExplorer {
public:
    virtual ~TCmdExplorer() = default;
    virtual QWidget *Widget() = 0;

    // The active slot's connection (may be closed), null without an active slot.
    virtual TDBConnection *ActiveConnection() = 0;
    virtual TSQLDialect ActiveDialect() = 0;
    virtual bool InTransaction() = 0;
    virtual bool StartTransaction(QString *error) = 0;
    virtual bool Commit(QString *error) = 0;
    virtual bool Rollback(QString *error) = 0;
    // Opens the active slot's closed connection; false with the driver's message.
    virtual bool ConnectActive(QString *error) = 0;
    virtual void DisconnectActive() = 0;
    virtual void NewConnection() = 0;
    virtual void RebuildTree() = 0;
    virtual void ExpandRootNodes() = 0;
    virtual void ReloadConnections(const QString &folder) = 0;
    virtual void RefreshEditorSchema() = 0;
    virtual void SyncBuilderConnection() = 0;
    virtual void SetActiveDialect(TSQLDialect dialect) = 0;
    virtual bool GetAutoDetectDialect() = 0;
    virtual void SetAutoDetectDialect(bool on) = 0;
    // The data compare dialog over the explorer's connection slots.
    virtual void OnMenuDataCompare() {}
    // Runs a script statement by statement on the active connection; the number of
    // statements executed, or -1 with the error (statements before it stay done).
    virtual int RunSQLScript(const QString &script, QString *error) = 0;
    // The explorer's AI assistant chat; explorers without one ignore it.
    virtual void OpenAIAssistant() {}
    // The explorer whose AI settings the schema designer's assistant shares; null without one.
    virtual TPalvenor *Tree() { return nullptr; }
    // The row count of the select-top commands.
    virtual int SelectTopRows() { return 200; }

    // The workspace project file. Without project files the project commands stay disabled.
    virtual bool HasProjectFiles() const { return true; }
    virtual QString GetCurrentProjectFile() = 0;
    virtual void ResetWorkspace() = 0;
    virtual bool SaveProjectFile(const QString &path, QString *error) = 0;
    virtual bool LoadProjectFile(const QString &path, QString *error) = 0;
    // True when path was changed on disk by another program since this window read or wrote it.
    virtual bool ProjectFileChanged(const QString &path) const { Q_UNUSED(path) return false; }
    // A digest of what a save would write, without the items on show; equal digests
    // mean the same project. Empty when the explorer cannot tell.
    virtual QByteArray ProjectDigest() { return {}; }
    // The editor tabs' texts a save would write, by tab id; none when the explorer
    // cannot tell. With the digest, what tells whether the project changed.
    virtual std::optional<std::vector<std::pair<int, QString>>> ProjectTexts() { return std::nullopt; }
    // Whether ProjectTexts() would give these texts, told without reading every text
    // whole; none when the explorer cannot tell that way.
    virtual std::optional<bool> ProjectTextsAre(const std::vector<std::pair<int, QString>> &texts)
    {
        (void)texts;
        return std::nullopt;
    }

    // The database tools on the active connection. Find usage works on the selected
    // table or view node; false when no such node is selected.
    virtual void ShowBackupWizard() {}
    virtual void ShowRestoreWizard() {}
    virtual bool FindUsageOfSelection() { return false; }

    // Events the command object hooks; the explorer raises each when assigned.
    struct THooks {
        std::function<void()> AfterConnect;
        std::function<void()> ActiveConnChanged;
        std::function<void(const QString &fdcFilePath, bool isNew)> NewConnection;
        std::function<void()> ProjectFileSaved;
        std::function<void()> ProjectFileLoaded;
        // Asked before closing a connection closes its group of editor and query tabs
        // (connection name, group, editor tab ids): false keeps the connection and the tabs.
        std::function<bool(const QString &connection, int group, const std::vector<int> &tabIds)> ConfirmCloseTabs;
    };
    THooks Hooks;
};

// The compare tools' commands.
class TCmdCompare {
public:
    virtual ~TCmdCompare() = default;
    // The live database of the active connection against the explorer's model of it.
    virtual void SchemaCompare(QWidget *owner) = 0;
    // The tag compare over the open connections; a finished script goes to sendScript.
    virtual void TagCompare(QWidget *owner, const std::function<void(const QString &)> &sendScript) = 0;
};

// The schema designer's operations that commands call.
class TCmdDesigner {
public:
    virtual ~TCmdDesigner() = default;
    virtual QWidget *Widget() = 0;
    virtual QString GenerateDDL(bool withDrops) = 0;
    virtual TSQLDialect Dialect() const = 0;
    virtual void SetDialect(TSQLDialect dialect) = 0;
    virtual void AddTable(const QString &name) = 0;
    virtual void StartDrawFK() = 0;
    virtual void DeleteSelected() = 0;
    virtual void AutoLayout() = 0;
    virtual void ZoomToFit() = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void Clear() = 0;
    // The designer widget the schema AI assistant works on; null without one.
    virtual TSchemaDesigner *Canvas() { return nullptr; }
    // Replaces the whole design (an undoable step); designers without one ignore it.
    virtual void SetSchema(const TSDSchema &schema) { Q_UNUSED(schema) }
    // The paste dialog, then the import of its CREATE TABLE text.
    virtual void ShowImportDDL(QWidget *owner) = 0;
    // False with the reason; the file or the design then stays as it was.
    virtual bool SaveToFile(const QString &path, QString *error) = 0;
    virtual bool LoadFromFile(const QString &path, QString *error) = 0;
    // The design holds tables that no schema file holds as they are now.
    virtual bool HasUnsavedDesign() const { return false; }
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // Raised after every change of the designed schema.
    std::function<void()> OnSchemaChanged;
    // Raised by the designer's own "Generate DDL" after the script went to the clipboard.
    std::function<void()> OnDDLGenerated;
    // Raised by the designer's AI context commands with its schema as schema-file JSON.
    std::function<void(bool refine, const QString &schemaJson)> OnAIRequest;
};

} // namespace qv
