// Connects the SQL editor's Run and Script commands to statement and script
// execution. Every editor tab has its own database session (its own
// connection on a worker thread) with its own result; the result panel in the
// editor's result area shows the active tab's, script lines go to the
// editor's message log.
#pragma once

#include "editor/EditorLinks.h"
#include "editor/results/ResultGrid.h"
#include "editor/exec/SQLExecScript.h"
#include "editor/exec/SQLExecutionSession.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

namespace qv {

class TSQLEditor;

class TSQLExecEditorLink : public QObject, public TEditorExecutor {
    Q_OBJECT
public:
    explicit TSQLExecEditorLink(TSQLEditor *editor);
    ~TSQLExecEditorLink() override;
    void ExecuteQuery(TSQLEditor *editor) override;
    void ExecuteScript(TSQLEditor *editor) override;
    bool TabInTransaction(int tabId) const override;
    bool TabBusy(int tabId) const override;
    void TabTransaction(int tabId, TTxStep step) override;
    bool EndTabTransaction(int tabId, bool commit, QString *error) override;
    void CancelTab(int tabId) override;
    bool SettleTabEdits(int tabId) override;
    void TabActivated(int tabId) override;
    void TabClosed(int tabId) override;

    // The active tab's result, script runner and session (the session may be null before its first run).
    TResultSession *Session();
    TResultGrid *Panel() const { return FPanel.data(); }
    TScriptExecutor *Scripts();
    TSQLSession *TabSql(int tabId) const;

private:
    // Puts the result bar's Cancel on while the tab on show runs anything.
    void ShowRunning(int tabId);
    struct TTabExec {
        std::unique_ptr<TSQLSession> Sql;
        TResultSession *Result = nullptr;
        TScriptExecutor *Scripts = nullptr;
        QString ScriptText;
    };
    // What a run needs of its text, read before it starts.
    struct TReadAhead {
        QString Source;    // the text as the editor holds it
        bool Blank = true; // nothing but blanks
        QString Trimmed;   // without its blanks around, for the editor's run hook only
        QString Refusal;   // why the text cannot be sent, or empty
        QString Statement; // the statement run
        bool HasStatement = false; // a script holds one
        std::shared_ptr<TScriptSplitAhead> Split; // the script's split, begun by the look for its first statement
    };
    // Calls then with what read gives: at once for a short text, after a
    // worker read a long one (the window's thread never waits on it).
    void ReadAhead(qsizetype size, std::function<TReadAhead()> read, std::function<void(const TReadAhead &)> then);
    // originLine (1-based) and originColumn (0-based): where the text run starts in the editor.
    void RunQuery(TSQLEditor *editor, TDBConnection *conn, int tabId, bool selected, const TReadAhead &r, int originLine,
                  int originColumn);
    TTabExec &Tab(int tabId);
    // The tab's session on conn, made (or remade for another connection) as needed; null when refused.
    TSQLSession *SessionFor(int tabId, TDBConnection *conn);
    void DropSession(int tabId, const QString &why);
    // Save, discard or keep the tab's unsaved result edits, asking the question of the
    // key (the tab's name and the number of edits); false when they stay.
    bool SettleEdits(int tabId, const QString &questionKey);
    // After a script lost its link: asks whether to open the tab's session again.
    void OfferReconnect(int tabId, int ran);

    TSQLEditor *FEditor;
    // The editor's widgets may go before the link does.
    QPointer<TResultGrid> FPanel;
    std::map<int, TTabExec> FTabs;
    int FShownTab = -2;
};

// Installs the execution link on an editor (owned by the editor).
TSQLExecEditorLink *InstallSQLExecution(TSQLEditor *editor);

} // namespace qv
