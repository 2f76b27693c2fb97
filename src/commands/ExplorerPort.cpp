/*
 * Passes the command layer's calls on to the explorer and turns the explorer's signals into hook
 * calls. Transactions take one of two paths: on the connection the editor executes on, the
 * editor's session runs them; on another, the port starts them on the database itself and
 * remembers the connection in FTxConnection until commit, rollback, disconnect or a workspace
 * reset. Disconnecting first asks about the tabs and sessions that would be lost. Many calls check
 * for the explorer first and do nothing, or return a fallback, without one.
 */
#include "commands/ExplorerPort.h"

#include "ai/AIAssistantDialog.h"

#include "compare/DataCompareDialog.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/tools/FindUsage.h"
#include "explorer/ExplorerTree.h"
#include "explorer/objects/ScriptRunner.h"
#include "explorer/tools/ToolWizards.h"
#include "platform/Connection.h"

#include <QSqlError>

namespace qv {

namespace {
const QString NoProjectFiles = QStringLiteral("workspace project files are not available in this version");
}

// Each hook is tested when its signal arrives, so the hooks may be installed after construction.
// The signal connections are kept for the destructor to cut.
TPalvenorPort::TPalvenorPort(TPalvenor *explorer, TSQLEditor *editor) : Explorer(explorer), Editor(editor)
{
    if (!Explorer)
        return;
    // The explorer's events reach the command object through the hooks it installs.
    FSignals.push_back(QObject::connect(Explorer, &TPalvenor::OnAfterConnect, [this](TDBConnection *) {
        if (Hooks.AfterConnect)
            Hooks.AfterConnect();
    }));
    FSignals.push_back(QObject::connect(Explorer, &TPalvenor::OnActiveConnChanged, [this] {
        if (Hooks.ActiveConnChanged)
            Hooks.ActiveConnChanged();
    }));
    FSignals.push_back(QObject::connect(Explorer, &TPalvenor::OnNewConnection, [this](const QString &path, bool isNew) {
        if (Hooks.NewConnection)
            Hooks.NewConnection(path, isNew);
    }));
    FSignals.push_back(QObject::connect(Explorer, &TPalvenor::OnProjectFileSaved, [this] {
        if (Hooks.ProjectFileSaved)
            Hooks.ProjectFileSaved();
    }));
    FSignals.push_back(QObject::connect(Explorer, &TPalvenor::OnProjectFileLoaded, [this] {
        if (Hooks.ProjectFileLoaded)
            Hooks.ProjectFileLoaded();
    }));
    // The menu's Disconnect settles the editor's sessions first, as the main menu's does.
    Explorer->RegisterMenuHandler(QStringLiteral("tree.conn.disconnect"), [this](const QString &) { DisconnectActive(); });
}

TPalvenorPort::~TPalvenorPort()
{
    // The slots are lambdas without a receiver object, so Qt does not cut them when the port goes;
    // left in place, they would run on a destroyed port.
    for (const QMetaObject::Connection &c : FSignals)
        QObject::disconnect(c);
    QObject::disconnect(FTxWatch);
    // The handler set in the constructor captures this port. It is replaced by one that needs only
    // the explorer, so the menu entry keeps working after the port is gone.
    if (Explorer)
        Explorer->RegisterMenuHandler(QStringLiteral("tree.conn.disconnect"), [e = Explorer.data()](const QString &) { e->DisconnectActive(); });
}

QWidget *TPalvenorPort::Widget() { return Explorer; }

TDBConnection *TPalvenorPort::ActiveConnection() { return Explorer ? Explorer->ActiveConnection() : nullptr; }

TSQLDialect TPalvenorPort::ActiveDialect() { return Explorer ? Explorer->ActiveDialect() : sdStandard; }

bool TPalvenorPort::EditorOwns(TDBConnection *conn) const
{
    // Decides which of the two transaction paths applies to a connection.
    return conn && Editor && Editor->ExecConnection.data() == conn;
}

// Returns the active connection only if it is open; otherwise null, with the reason in error if
// the caller passed one.
TDBConnection *TPalvenorPort::OpenActive(QString *error)
{
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected()) {
        if (error)
            *error = QStringLiteral("Not connected");
        return nullptr;
    }
    return conn;
}

bool TPalvenorPort::InTransaction()
{
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected())
        return false;
    // On the editor's connection its session alone answers; elsewhere the answer is whether the
    // port's own transaction runs on this very connection.
    if (EditorOwns(conn))
        return Editor->TransactionActive();
    return FTxConnection.data() == conn;
}

// True means different things on the two paths: the editor has been given the request, or the
// database has really begun the transaction.
bool TPalvenorPort::StartTransaction(QString *error)
{
    TDBConnection *conn = OpenActive(error);
    if (!conn)
        return false;
    // The editor's tab session runs it behind what the tab runs; its outcome goes to the editor's message log.
    if (EditorOwns(conn)) {
        Editor->BeginTransaction();
        return true;
    }
    QSqlDatabase db = conn->Database();
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    FTxConnection = conn;
    // Only one connection is watched at a time. An old watch left in place would clear the mark of
    // the new transaction when the earlier connection closes.
    QObject::disconnect(FTxWatch);
    // A transaction does not survive its connection, so the mark goes with it.
    FTxWatch = QObject::connect(conn, &TDBConnection::AfterDisconnect, [this] { FTxConnection = nullptr; });
    return true;
}

// Shared by Commit and Rollback. The editor's transaction is tried first, then the port's own; if
// neither is active on this connection, the call fails with a message.
bool TPalvenorPort::EndTransaction(bool commit, QString *error)
{
    TDBConnection *conn = OpenActive(error);
    if (!conn)
        return false;
    // If the editor has no transaction, the code goes on to the port's mark, so one started on
    // this connection before the editor took it up can still be ended.
    if (EditorOwns(conn) && Editor->TransactionActive()) {
        if (commit)
            Editor->CommitTransaction();
        else
            Editor->RollbackTransaction();
        return true;
    }
    if (FTxConnection.data() != conn) {
        if (error)
            *error = QStringLiteral("No transaction is active");
        return false;
    }
    QSqlDatabase db = conn->Database();
    // On failure the mark and its watch stay, so the transaction still counts as active and can be
    // ended again.
    if (!(commit ? db.commit() : db.rollback())) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    FTxConnection = nullptr;
    QObject::disconnect(FTxWatch);
    return true;
}

bool TPalvenorPort::Commit(QString *error) { return EndTransaction(true, error); }

bool TPalvenorPort::Rollback(QString *error) { return EndTransaction(false, error); }

bool TPalvenorPort::ConnectActive(QString *error)
{
    TDBConnection *conn = ActiveConnection();
    if (!conn) {
        if (error)
            *error = QStringLiteral("Not connected");
        return false;
    }
    // A connection that is already open counts as success and is not opened twice.
    return conn->Connected() || conn->Open(error);
}

// Asks up to two questions, first about the tabs that close with the slot, then about the sessions
// on the connection. A no to either returns before anything has been removed.
void TPalvenorPort::DisconnectActive()
{
    if (!Explorer || !Explorer->ActiveConnection())
        return;
    TDBConnection *conn = Explorer->ActiveConnection();
    // The slot's group of tabs closes with it: diagrams and text the user made there are asked about first.
    if (Editor && Explorer->ActiveSlotIndex >= 0 && Explorer->ActiveSlotIndex < int(Explorer->Slots.size())) {
        const TConnectionSlot &slot = Explorer->Slots[size_t(Explorer->ActiveSlotIndex)];
        std::vector<int> closing;
        // Collects the tabs of the slot's group: with group 3 and tabs in groups 3, 5 and 3, the
        // first and third are listed. A negative group id means no group, so nothing is collected
        // and the question is skipped.
        for (const TEditorTab &t : Editor->Tabs)
            if (slot.GroupId >= 0 && t.GroupId == slot.GroupId)
                closing.push_back(t.Id);
        if (slot.GroupId >= 0 && Hooks.ConfirmCloseTabs && !Hooks.ConfirmCloseTabs(slot.Name, slot.GroupId, closing))
            return;
    }
    // The editor tabs on this connection lose their sessions with it.
    if (Editor) {
        std::vector<int> tabs;
        // The active tab also counts through the editor's current connection, even if its own
        // entry does not name this one.
        for (const TEditorTab &t : Editor->Tabs)
            if (t.Connection == conn || (t.Id == Editor->GetActiveTabId() && Editor->ExecConnection == conn))
                tabs.push_back(t.Id);
        if (!Editor->ConfirmEndSessions(tabs))
            return;
    }
    Explorer->RemoveConnection(conn);
}

void TPalvenorPort::NewConnection()
{
    if (Explorer)
        Explorer->NewConnection();
}

void TPalvenorPort::RebuildTree()
{
    if (Explorer)
        Explorer->RebuildTree();
}

void TPalvenorPort::ExpandRootNodes()
{
    if (Explorer)
        Explorer->ExpandRootNodes();
}

void TPalvenorPort::ReloadConnections(const QString &folder)
{
    if (Explorer)
        Explorer->ReloadConnections(folder);
}

void TPalvenorPort::RefreshEditorSchema()
{
    if (Explorer)
        Explorer->RefreshEditorSchema();
}

void TPalvenorPort::SyncBuilderConnection()
{
    if (!Explorer)
        return;
    TConnectionSlot *slot = Explorer->ActiveSlot();
    if (slot && slot->Builder) {
        // The tab last active in the slot wins over the slot's first choice: 4 and 1 give 4, -1
        // and 1 give 1. If both are negative, the builder stays on its present tab.
        const int tab = slot->ActiveBuilderTabId >= 0 ? slot->ActiveBuilderTabId : slot->BuilderTabId;
        if (tab >= 0)
            slot->Builder->SwitchToQueryTab(tab);
        slot->Builder->SetConnection(slot->Connection);
        return;
    }
    // Reached without an active slot or when the slot has no builder; the explorer's own builder
    // then takes the active connection.
    if (Explorer->QueryBuilder)
        Explorer->QueryBuilder->SetConnection(Explorer->ActiveConnection());
}

void TPalvenorPort::SetActiveDialect(TSQLDialect dialect)
{
    if (!Explorer)
        return;
    // The chosen dialect is the one the SQL is written in; the connection's own engine, which
    // its label shows and its catalogue reads speak, stays, and so does the tree.
    TConnectionSlot *slot = Explorer->ActiveSlot();
    // With an active slot only that slot's editor and builder change; if it lacks one, the
    // explorer's own is not used in its place.
    if (slot) {
        if (slot->Editor)
            slot->Editor->SetDialect(dialect);
        if (slot->Builder)
            slot->Builder->SetDialect(dialect);
    } else {
        if (Explorer->Editor)
            Explorer->Editor->SetDialect(dialect);
        if (Explorer->QueryBuilder)
            Explorer->QueryBuilder->SetDialect(dialect);
    }
}

bool TPalvenorPort::GetAutoDetectDialect() { return Explorer && Explorer->AutoDetectDialect; }

void TPalvenorPort::SetAutoDetectDialect(bool on)
{
    if (Explorer)
        Explorer->SetAutoDetectDialect(on);
}

int TPalvenorPort::SelectTopRows() { return Explorer ? Explorer->SelectTopRows : 200; }

// Returns the number of statements executed, or -1 on failure, so 0 is a success that ran nothing.
// The message goes to error if one was passed.
int TPalvenorPort::RunSQLScript(const QString &script, QString *error)
{
    const TScriptResult r = RunScriptOffThread(Explorer, ActiveConnection(), script, false);
    if (!r.Ok) {
        if (error)
            *error = r.Message;
        return -1;
    }
    return r.Executed;
}

void TPalvenorPort::OpenAIAssistant()
{
    if (Explorer)
        ShowAIAssistant(*Explorer, Editor);
}

QString TPalvenorPort::GetCurrentProjectFile() { return Explorer ? Explorer->CurrentProjectFile : QString(); }

void TPalvenorPort::ResetWorkspace()
{
    // The port's transaction mark and watch belong to the old workspace, so they are dropped
    // before the explorer resets.
    QObject::disconnect(FTxWatch);
    FTxConnection = nullptr;
    if (Explorer)
        Explorer->ResetWorkspace();
}

bool TPalvenorPort::SaveProjectFile(const QString &, QString *error)
{
    if (error)
        *error = NoProjectFiles;
    return false;
}

bool TPalvenorPort::LoadProjectFile(const QString &, QString *error)
{
    if (error)
        *error = NoProjectFiles;
    return false;
}

void TPalvenorPort::ShowBackupWizard()
{
    // The qv:: prefix is needed: inside this method the bare name would find the method itself,
    // which takes no argument.
    if (Explorer)
        qv::ShowBackupWizard(Explorer);
}

void TPalvenorPort::ShowRestoreWizard()
{
    if (Explorer)
        qv::ShowRestoreWizard(Explorer);
}

// Returns false, without searching, unless the selected node is a table or a view.
bool TPalvenorPort::FindUsageOfSelection()
{
    if (!Explorer)
        return false;
    QTreeWidgetItem *node = Explorer->currentItem();
    const TExplorerNodeData *rec = TPalvenor::NodeData(node);
    if (!rec || (rec->Kind != TExplorerNodeKind::nkTable && rec->Kind != TExplorerNodeKind::nkView))
        return false;
    // Copied before the slot may change below, so the search does not read the node's record after
    // the switch.
    const QString name = rec->Name;
    // The search runs on the connection the selected node belongs to, as from its context menu.
    const int slot = Explorer->SlotIndexOfNode(node);
    // A node without a slot leaves the active one in place, and the slot already active is not
    // selected again.
    if (slot >= 0 && slot != Explorer->ActiveSlotIndex)
        Explorer->SelectSlot(slot);
    FindUsage(Explorer, name);
    return true;
}

void TPalvenorPort::OnMenuDataCompare()
{
    // Prefixed for the same reason as the wizard calls above.
    if (Explorer)
        qv::OnMenuDataCompare(Explorer);
}

} // namespace qv
