// Stand-ins for the SQL editor and the explorer behind the command layer's interfaces;
// the explorer side runs on a real SQLite connection.
#pragma once

#include "commands/CommandTargets.h"
#include "explorer/objects/ScriptRunner.h"
#include "platform/Connection.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>

namespace cmdtest {

// Group is stored as the caller passed it; tabs opened by the SQL generators arrive with -1.
struct TTab {
    int Id;
    QString Name;
    QString Text;
    int Group;
};

// Keeps its text in a real QPlainTextEdit, so focus, typing and native undo behave as in the
// running program, while running SQL only raises a counter.
class TEditorFake : public qv::TCmdEditor {
public:
    QPlainTextEdit Surface;
    std::vector<TTab> Tabs;
    // Holds a tab's Id, not a position in Tabs; -1 means no tab.
    int Active = -1;
    int NextId = 1;
    QString Stored;
    bool Connected = false, Floating = false, Completion = true, Lines = true, Messages = false;
    int Runs = 0, Scripts = 0, History = 0;
    // Stays -1 until SetDarkMode is called, which keeps "never told" apart from "told light".
    int LastDark = -1;
    QString DesignerDDL;

    TEditorFake()
    {
        // Fires for SetText as well as for typing, and the tests of the modified mark rely on
        // that. The handler is attached later by the menu, so it may still be empty here.
        QObject::connect(&Surface, &QPlainTextEdit::textChanged, [this] {
            if (OnTextChanged)
                OnTextChanged(&Surface, Active);
        });
    }
    QWidget *Widget() override { return &Surface; }
    QString GetText() const override { return Surface.toPlainText(); }
    void SetText(const QString &t) override { Surface.setPlainText(t); }
    bool IsConnected() const override { return Connected; }
    int GetTabCount() const override { return int(Tabs.size()); }
    bool IsModified() const override { return false; }
    bool IsFloating() const override { return Floating; }
    int GetHistoryCount() const override { return History; }
    int AddTab(const QString &name, const QString &sql, int group) override
    {
        // An empty name becomes "Query 1" for Id 1, "Query 2" for Id 2 and so on.
        Tabs.push_back({NextId, name.isEmpty() ? QStringLiteral("Query %1").arg(NextId) : name, sql, group});
        // Active must be set before SetText, because the change signal passes Active on as the tab
        // that was edited.
        Active = NextId++;
        SetText(sql);
        return Active;
    }
    void CloseTab(int id) override
    {
        // The last tab is never closed, which also guarantees that Tabs.back() below has something
        // to return.
        if (Tabs.size() <= 1)
            return;
        std::erase_if(Tabs, [id](const TTab &t) { return t.Id == id; });
        // Only the Id moves to the last tab; the text on the surface is left as it was.
        Active = Tabs.back().Id;
    }
    int GetActiveTabId() const override { return Active; }
    void StoreActiveTab() override { Stored = GetText(); }
    void LoadActiveTab() override { SetText(Stored); }
    // Clearing the text reports a change with Active already at -1. NextId keeps counting, so an
    // old Id is not handed out again.
    void ClearTabs() override { Tabs.clear(); Active = -1; SetText(QString()); }
    void RunSQL() override { ++Runs; }
    void ExecuteScript() override { ++Scripts; }
    void EnterDesignerMode() override {}
    void LeaveDesignerMode() override {}
    void SetDesignerDDL(const QString &ddl) override { DesignerDDL = ddl; }
    // Upper case is enough to make formatting visible in a comparison.
    QString FormatSQL(const QString &sql) const override { return sql.toUpper(); }
    void FormatText() override { SetText(FormatSQL(GetText())); }
    void ShowFindReplace() override {}
    void ToggleFreeMode() override {}
    void FloatEditor(int, int, int, int) override { Floating = true; }
    void DockEditor() override { Floating = false; }
    bool CompletionEnabled() const override { return Completion; }
    void SetCompletionEnabled(bool on) override { Completion = on; }
    bool LineNumbersShown() const override { return Lines; }
    void SetLineNumbersShown(bool on) override { Lines = on; }
    bool MessagesPanelShown() const override { return Messages; }
    void ShowMessagesPanel(bool show) override { Messages = show; }
    void ShowHistoryDialog() override {}
    void RetranslateToolbar() override {}
    void SetDialect(qv::TSQLDialect) override {}
    void SetDarkMode(bool dark) override { LastDark = dark; }
};

class TExplorerFake : public qv::TCmdExplorer {
public:
    QTreeWidget Tree;
    // Borrowed, and null until a test opens a connection; the fixture that created it deletes it.
    qv::TDBConnection *Conn = nullptr; // the active slot's connection
    bool InTx = false;
    int Rebuilds = 0;
    bool AutoDetect = true;
    QString CurrentProject;
    // Project files: the text written, and a load that fails when the file says "broken".
    int Saves = 0;
    bool FailSave = false;
    int DataCompares = 0;

    QWidget *Widget() override { return &Tree; }
    void OnMenuDataCompare() override { ++DataCompares; }
    qv::TDBConnection *ActiveConnection() override { return Conn; }
    // Without a connection there is still a dialect to report, the standard one.
    qv::TSQLDialect ActiveDialect() override { return Conn ? Conn->Dialect() : qv::sdStandard; }
    bool InTransaction() override { return InTx; }
    // Needs Conn to be set. The assignment stores the driver's answer, so a transaction that fails
    // to start leaves InTx false.
    bool StartTransaction(QString *) override { return InTx = Conn->Database().transaction(); }
    // The flag is cleared before the commit is tried, so the fake counts the transaction as over
    // even when the commit returns false.
    bool Commit(QString *) override { InTx = false; return Conn->Database().commit(); }
    bool Rollback(QString *) override { InTx = false; return Conn->Database().rollback(); }
    bool ConnectActive(QString *error) override { return Conn->Open(error); }
    void DisconnectActive() override { Conn->Close(); }
    void NewConnection() override {}
    // Only counted. The tests read the number to tell commands that refresh the tree from those
    // that do not.
    void RebuildTree() override { ++Rebuilds; }
    void ExpandRootNodes() override {}
    void ReloadConnections(const QString &) override {}
    void RefreshEditorSchema() override {}
    void SyncBuilderConnection() override {}
    void SetActiveDialect(qv::TSQLDialect) override {}
    bool GetAutoDetectDialect() override { return AutoDetect; }
    void SetAutoDetectDialect(bool on) override { AutoDetect = on; }
    // Returns the number of statements executed, or -1 with the reason in error. The pointer is
    // written without a check, so the caller has to pass one.
    int RunSQLScript(const QString &script, QString *error) override
    {
        if (!Conn || !Conn->Connected()) {
            *error = QStringLiteral("Not connected");
            return -1;
        }
        // The explorer's own script runner, statement by statement.
        const qv::TScriptResult r = qv::RunSqlScript(Conn, script);
        if (!r.Ok) {
            *error = r.Message;
            return -1;
        }
        return r.Executed;
    }
    // Set to false to play an explorer that cannot store projects.
    bool Projects = true;
    bool HasProjectFiles() const override { return Projects; }
    QString GetCurrentProjectFile() override { return CurrentProject; }
    void ResetWorkspace() override { CurrentProject.clear(); }
    bool SaveProjectFile(const QString &path, QString *error) override
    {
        // Fails before the file is touched, so whatever is on disk stays as it was.
        if (FailSave) {
            *error = QStringLiteral("disk full");
            return false;
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            *error = f.errorString();
            return false;
        }
        // This one word is the whole project format of the fake; LoadProjectFile accepts a file
        // only if its content is exactly this.
        f.write("project");
        ++Saves;
        // Changed only after the file could be opened, so a failed save keeps the former project
        // as the current one.
        CurrentProject = path;
        return true;
    }
    bool LoadProjectFile(const QString &path, QString *error) override
    {
        QFile f(path);
        // A file that cannot be opened and one with other content are reported alike. The order
        // matters: readAll runs only on a file that did open.
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != "project") {
            *error = QStringLiteral("not a project: ") + path;
            return false;
        }
        CurrentProject = path;
        return true;
    }
};

} // namespace cmdtest
