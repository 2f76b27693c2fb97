// What the SQL editor needs of the query builder and of the statement
// execution, as interfaces: the builder and the execution code implement them
// and the main window attaches them to the editor.
#pragma once

#include "platform/Colors.h"
#include "platform/SQLDialect.h"

#include <QString>

namespace qv {

class TSQLEditor;

// The query builder's side of the editor-tab link.
class TEditorQueryBuilder {
public:
    virtual ~TEditorQueryBuilder() = default;
    // Keeps the builder from creating or closing editor tabs while the editor drives it.
    virtual void SetSuspendEditorTabSync(bool suspend) = 0;
    virtual int AddQueryTab(const QString &name, int group, TColor colour, const QString &groupName) = 0;
    virtual void SetQueryTabEditorTab(int queryTabId, int editorTabId) = 0;
    virtual void SwitchToQueryTab(int queryTabId) = 0;
    virtual void CloseQueryTab(int queryTabId) = 0;
    // The question before a query tab that holds a diagram closes; false keeps it.
    virtual bool ConfirmCloseQueryTab(int queryTabId) { Q_UNUSED(queryTabId) return true; }
    virtual int GetActiveQueryTabId() const = 0;
    virtual void SetSQLEditor(TSQLEditor *editor) = 0;
    virtual TSQLEditor *SQLEditor() const = 0;
    virtual TSQLDialect Dialect() const = 0;
    // The builder regenerates its SQL and hands it back through SetBuilderSQL.
    virtual void SetDialect(TSQLDialect dialect) = 0;
};

// Begin, commit or roll back the transaction of a tab's session.
enum TTxStep : int { txBegin, txCommit, txRollback };

// Statement and script execution of the editor's text on its connection; each
// tab runs in a database session of its own that lasts as long as the tab.
class TEditorExecutor {
public:
    virtual ~TEditorExecutor() = default;
    virtual void ExecuteQuery(TSQLEditor *editor) = 0;
    virtual void ExecuteScript(TSQLEditor *editor) = 0;
    virtual bool TabInTransaction(int) const { return false; }
    // Something runs or waits in the tab's session.
    virtual bool TabBusy(int) const { return false; }
    // Queued behind what the tab runs; the outcome goes to the editor's message log.
    virtual void TabTransaction(int, TTxStep) {}
    // Commits or rolls back the tab's open transaction and waits for the answer.
    virtual bool EndTabTransaction(int, bool, QString *) { return true; }
    virtual void CancelTab(int) {}
    // Asks about the tab's unsaved result edits and saves or discards them as
    // answered; false when they stay (Cancel, or a save that failed).
    virtual bool SettleTabEdits(int) { return true; }
    virtual void TabActivated(int) {}
    // The tab is gone: its session closes.
    virtual void TabClosed(int) {}
};

} // namespace qv
