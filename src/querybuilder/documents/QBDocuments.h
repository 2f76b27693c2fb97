// The builder's documents: the designer state of the live diagram, the query tabs and
// groups, undo and redo kept per tab, state files and auto-save, the query history and
// the demo diagram. One instance belongs to each TOstrivel, which forwards to it.
#pragma once

#include "platform/Colors.h"

#include "querybuilder/QBRecords.h"
#include "querybuilder/documents/QBStateJson.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace qv {

class TOstrivel;
class TDBConnection;
struct TQBTable;

// Colour of a tab with neither a group nor a colour of its own.
inline constexpr int QBUngroupedTabColor = 0xFCB045;

// What the builder needs of a linked SQL editor's tab list. An editor adapter that
// implements it next to TQBEditorLink gets its tabs mirrored with the query tabs.
class TQBEditorTabLink {
public:
    virtual ~TQBEditorTabLink() = default;
    virtual int AddTab(const QString &name, const QString &sql, int groupId) = 0;
    // Closes the editor's tab without asking: the builder asked with ConfirmCloseTab first.
    virtual void CloseTab(int editorTabId) = 0;
    // The editor's questions before its tab closes with the query tab; false keeps both.
    virtual bool ConfirmCloseTab(int editorTabId) { Q_UNUSED(editorTabId) return true; }
    virtual void ActivateTabNoSync(int editorTabId) = 0;
    virtual void SetTabGroupFilter(int groupId) = 0;
    virtual void SetTabQueryTabId(int editorTabId, int queryTabId) = 0;
    virtual void SetExecConnection(TDBConnection *connection) = 0;
    // The guard that keeps the editor from echoing the builder's own tab calls.
    virtual void SetInBuilderSync(bool on) = 0;
};

// One tab's undo and redo snapshots while another tab is active.
struct TQBUndoHistory {
    QStringList UndoStates;
    QStringList UndoCaptions;
    QStringList RedoStates;
    QStringList RedoCaptions;
};

class TQBDocuments {
public:
    explicit TQBDocuments(TOstrivel &builder);
    ~TQBDocuments();
    TQBDocuments(const TQBDocuments &) = delete;
    TQBDocuments &operator=(const TQBDocuments &) = delete;

    // ---- designer state ----
    QString GetStateJSON() const;
    // False (diagram unchanged, LastLoadError set) when the text cannot be read.
    bool LoadStateJSON(const QString &json);
    QString LastLoadError;

    // ---- query tabs and groups ----
    int AddQueryTab(const QString &name, int groupId, const QString &groupName, int color);
    // A tab the user adds joins the connection on show: the group on show, else the tab's.
    int AddQueryTabOnShow(const QString &name);
    void SetConnection(TDBConnection *connection);
    // The tables on a tab's diagram (a state that cannot be read counts as one).
    int QueryTabTableCount(int tabId) const;
    // Asks before a tab whose diagram holds tables closes; false keeps it.
    bool ConfirmCloseQueryTab(int tabId);
    // Closes the tab after the questions about its diagram and its editor tab.
    void CloseQueryTab(int tabId);
    void SwitchToQueryTab(int tabId);
    void RenameQueryTab(int tabId, const QString &name);
    int GetActiveQueryTabId() const;
    QString GetQueryTabName(int tabId) const;
    void SwitchToQueryGroup(int groupId);
    void RemoveQueryGroup(int groupId);
    void ClearQueryTabs();
    void SetQueryTabEditorTab(int tabId, int editorTabId);

    // ---- undo and redo ----
    void Undo();
    void Redo();
    // Snapshots kept for a tab that is not active (empty when none); for tests and tools.
    TQBUndoHistory ParkedHistory(int tabId) const;

    // ---- state files and auto-save ----
    // False when the file is missing or cannot be read; `error` says why, the diagram
    // and the undo stack stay as they were.
    bool LoadStateFile(const QString &path, QString *error = nullptr);
    bool SaveStateFile(const QString &path, QString *error = nullptr);
    bool RestoreStateJSON(const QString &json);
    void EnableAutoSave(const QString &path, int seconds);
    void DisableAutoSave();
    // One auto-save step (the timer's handler); false when it failed and was reported.
    bool AutoSaveTick();
    // Called with the file and the reason whenever an auto-save write fails, and when
    // auto-save stops because the tab it was writing no longer exists.
    std::function<void(const QString &path, const QString &error)> OnAutoSaveFailed;
    QString LastAutoSaveError;
    // The tab whose diagram auto-save writes, -1 for the document of a builder without tabs.
    int AutoSaveTabId() const { return FAutoSaveTabId; }

    // ---- query history ----
    void AddHistoryEntry(const QString &sql, const QString &note);
    bool SaveHistoryFile(const QString &path, QString *error = nullptr);
    bool LoadHistoryFile(const QString &path);
    void ShowHistoryDialog();

    // ---- demo and search ----
    void LoadDemo();
    TQBTable *SearchDiagram(const QString &text, bool includeFields);

private:
    TOstrivel &B;
    std::map<int, TQBUndoHistory> FParked;  // by tab id
    int FAutoSaveTabId = -1;

    TQBEditorTabLink *EditorTabs() const;
    void ApplyState(TQBParsedState &&state);
    void Store();
    void LoadTab(int index);
    int IndexOfTab(int tabId) const;
    // Keeps undo and redo with the tab they were taken in when the active tab changes.
    void SwapHistory(int leavingTabId, int enteringTabId);
    void TakeStacks(TQBUndoHistory &into);
    void GiveStacks(TQBUndoHistory &&from);
    void ForgetTab(int tabId);
    void StopAutoSave(const QString &reason);
    void Repaint();
};

} // namespace qv
