// The explorer's DDL runner, its tree reloads after a command, and the
// context-menu commands on connections, tables and database objects.
#include "explorer/ExplorerTree.h"

#include "explorer/objects/DDLBuilders.h"
#include "explorer/objects/ScriptRunner.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SqlQuote.h"
#include "querybuilder/run/QueryResultsWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace qv {

namespace {
using K = TExplorerNodeKind;
} // namespace

// Climbs from the node through its parents to the first record that names a table: the table
// itself or one of its folders. Both are read alike, with Extra as the schema and Name as the
// table. An index node below an indexes folder with Extra SALES and Name ORDERS gives SALES,
// ORDERS; the index's own name is passed over. A null node, or a chain that ends without a match,
// gives an empty name.
TDdlName TableOfNode(const QTreeWidgetItem *node)
{
    for (const QTreeWidgetItem *p = node; p; p = p->parent()) {
        const TExplorerNodeData *r = TPalvenor::NodeData(p);
        if (r && (r->Kind == K::nkTable || r->Kind == K::nkIndexesFolder || r->Kind == K::nkTriggersFolder
                  || r->Kind == K::nkConstraintsFolder || r->Kind == K::nkFieldsFolder))
            return TDdlName(r->Extra, r->Name);
    }
    return {};
}

// ---- runners -------------------------------------------------------------

bool TPalvenor::ExecuteSQL(const QString &script, QString &error)
{
    const TScriptResult r = RunScriptOffThread(this, ActiveConnection(), script, false);
    // The error text is written only on failure, so callers must go by the return value and not by
    // whether error is empty.
    if (!r.Ok)
        error = r.Message;
    return r.Ok;
}

// Runs the statement when auto-execute is on and the connection is open, then hands the text to
// one place: a connected listener, else the editor, else the clipboard. Nothing is returned, so
// the menu commands that reload a node afterwards go by AutoExecuteDDL and not by the outcome.
void TPalvenor::ExecuteDDL(const QString &sql, TDDLAction action)
{
    // Stays false with no connection, a closed one, auto-execute off or a failed run; the listener
    // sees all four as "not executed".
    bool executed = false;
    TDBConnection *conn = ActiveConnection();
    if (conn && AutoExecuteDDL && conn->Connected()) {
        QString error;
        executed = ExecuteSQL(sql, error);
        if (!executed)
            ShowError(this, Tr(QStringLiteral("app.name")),
                      Tr(QStringLiteral("msg.ddl_exec_error")) + QLatin1Char('\n') + error + QStringLiteral("\n\n")
                          + Tr(QStringLiteral("msg.ddl_sql_label")) + QLatin1Char('\n') + sql);
    }
    // A listener takes over completely: once the signal is emitted, neither the editor nor the
    // clipboard is touched, even if the run above failed.
    if (IsAssigned(QMetaMethod::fromSignal(&TPalvenor::OnScriptReady))) {
        emit OnScriptReady(sql, action, executed);
        return;
    }
    if (Editor && !sql.trimmed().isEmpty()) {
        const TConnectionSlot *slot = ActiveSlot();
        // The builder sync stays suspended until the new tab also has its connection, and must be
        // switched on again before leaving.
        Editor->SetSuspendBuilderTabSync(true);
        const int tab = Editor->AddTab(QStringLiteral("DDL"), sql, slot ? slot->GroupId : -1);
        // A negative index means there is no tab to bind a connection to.
        if (tab >= 0 && conn)
            Editor->SetTabConnection(tab, conn);
        Editor->SetSuspendBuilderTabSync(false);
        return;
    }
    // Reached without a listener and without a tab. With auto-execute on, the user's clipboard is
    // left as it was.
    if (!AutoExecuteDDL)
        QApplication::clipboard()->setText(sql);
}

// ---- reloads -------------------------------------------------------------

void TPalvenor::OnMenuRefresh()
{
    if (ContextNode && NodeData(ContextNode))
        ResetNode(ContextNode);
}

// Reloads the parent because that is the node whose list gains or loses the object. A top-level
// node, or a parent without a record, is left alone.
void TPalvenor::RefreshParentNode(QTreeWidgetItem *node)
{
    if (node && node->parent() && NodeData(node->parent()))
        ResetNode(node->parent());
}

void TPalvenor::RefreshTableNode(const QString &name)
{
    const TConnectionSlot *slot = ActiveSlot();
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const TExplorerNodeData *r = NodeData(*it);
        if (!r || r->Kind != K::nkTable || r->Name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The iterator walks the nodes of every connection, so a table of the same name elsewhere
        // has to be told apart by its slot. A node that belongs to no slot is accepted, and
        // without an active slot the first match wins.
        const int owner = SlotIndexOfNode(*it);
        if (owner < 0 || (slot && &Slots[owner] == slot)) {
            // The walk ends right after the reset, so the iterator is never advanced over children
            // that the reset may have replaced.
            ResetNode(*it);
            return;
        }
    }
}

void TPalvenor::RefreshEditorSchema()
{
    TConnectionSlot *slot = ActiveSlot();
    if (!slot)
        return;
    // A refresh reads the catalogue again; a read still under way is dropped.
    slot->SchemaFed = false;
    slot->SchemaReading = false;
    // FeedEditorSchema comes last: it has to find the flags cleared and the new session number in
    // place.
    ++slot->SchemaSession;
    FeedEditorSchema(*slot);
}

// ---- connection commands ------------------------------------------------

void TPalvenor::OnMenuConnect()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec || rec->Kind != K::nkConnectionDef)
        return;
    const QString d = rec->Extra; // copied: connecting rebuilds the tree
    ConnectDefinition(d);
}

// Works on the active connection, not on the node the menu was opened on.
void TPalvenor::DisconnectActive()
{
    if (TDBConnection *conn = ActiveConnection())
        RemoveConnection(conn);
}

void TPalvenor::OnMenuOpenFileLocation()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec || rec->Kind != K::nkConnectionDef)
        return;
    const QFileInfo fi(rec->Extra);
    if (DataSourceInUse() || !fi.isFile())
        return;
    // absolutePath() is the folder without the file name, so for /data/conn/a.fdc the file manager
    // opens /data/conn and the definition itself is not launched.
    QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absolutePath()));
}

void TPalvenor::OnMenuDeleteFile()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec || rec->Kind != K::nkConnectionDef)
        return;
    // A copy, because the question below runs its own event loop and the record should not be
    // needed once that returns.
    const QString path = rec->Extra;
    // Only a definition file listed from the connections folders is ever deleted.
    const QFileInfo fi(path);
    // Canonical paths make two spellings of one folder compare equal, through links or "..". An
    // empty setting is ruled out first, since QDir of an empty string means the working directory.
    // Only files directly in the folder pass: a.fdc in a subfolder is refused.
    auto inFolder = [&fi](const QString &folder) {
        return !folder.isEmpty() && QDir(folder).canonicalPath() == fi.absoluteDir().canonicalPath();
    };
    // Each refusal ends in the same message. The isFile() test comes before the folder test, so
    // the file's own folder exists by then and its canonical path is not empty; a configured
    // folder that doesn't exist yields an empty path and cannot match.
    if (DataSourceInUse() || !fi.isFile() || fi.suffix().compare(QLatin1String("fdc"), Qt::CaseInsensitive) != 0
        || !(inFolder(ConnectionsFolder) || inFolder(ProgramConnectionsFolder))) {
        ShowMessage(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.conn_no_file")) + path);
        return;
    }
    if (AskQuestion(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("dlg.confirm.delete_conn")) + path) != QMessageBox::Yes)
        return;
    if (!QFile::remove(path)) {
        ShowError(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + path);
        return;
    }
    // Reloaded only after the file is really gone; a failed removal leaves the list as it is.
    ReloadConnections(QString());
}

// ---- table commands -----------------------------------------------------

void TPalvenor::OnMenuOpenInBuilder()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    // A listener gets the name for a node of any kind; the check for table or view applies only to
    // the fallback below.
    if (IsAssigned(QMetaMethod::fromSignal(&TPalvenor::OnOpenInBuilder))) {
        emit OnOpenInBuilder(rec->Name, ActiveConnection());
        return;
    }
    // Without a host of its own the table or view goes on the linked builder's canvas.
    if (rec->Kind == K::nkTable || rec->Kind == K::nkView)
        if (TConnectionSlot *slot = ActiveSlot())
            SendTableToBuilder(*slot, rec->Extra, rec->Name);
}

void TPalvenor::OnMenuSelectTop()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec || rec->Kind != K::nkTable)
        return;
    // Name and schema are copied so that nothing after the load depends on the tree record.
    const QString name = rec->Name, schema = rec->Extra;
    // With local SQL the table has to be loaded before the statement can read it, and a failed
    // load ends the command before any SQL is produced.
    if (TConnectionSlot *slot = ActiveSlot(); slot && slot->LocalSQLType > lstNone) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A loader set from outside replaces the built-in one. The override cursor is a stack in
        // Qt, so it is restored before the result is tested and the early return can't leave the
        // wait cursor on.
        const bool loaded = LocalSQLTableLoader ? LocalSQLTableLoader(this, *slot, name) : LoadLocalSQLTable(*slot, name);
        QApplication::restoreOverrideCursor();
        if (!loaded)
            return;
    }
    ExecuteDDL(SelectTopSQL(TDdlName(schema, name), SelectTopRows, ActiveDialect()), ddlSelectTop);
}

void TPalvenor::OnMenuCreateIndex()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    // Works from the table node as well as from an index or folder below it. Without a record the
    // dialog opens with an empty table name.
    const QString table = rec ? TableOfNode(ContextNode).Name : QString();
    QString sql;
    if (!ShowCreateIndexDialog(table, sql))
        return;
    // ExecuteDDL can show a message or call a listener, and the context node may change meanwhile.
    // The saved pointer is only compared, and the parent is reloaded only if the node is still the
    // current one.
    QTreeWidgetItem *node = ContextNode;
    ExecuteDDL(sql, ddlCreateIndex);
    if (AutoExecuteDDL && node == ContextNode)
        RefreshParentNode(node);
}

void TPalvenor::OnMenuAddForeignKey()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    const QString table = rec ? TableOfNode(ContextNode).Name : QString();
    QString sql;
    if (ShowAddForeignKeyDialog(table, sql))
        ExecuteDDL(sql, ddlCreateFK);
}

void TPalvenor::OnMenuDropTable()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    // Copied before the question, which runs an event loop; the statement is built from these
    // copies.
    const QString name = rec->Name, schema = rec->Extra;
    if (AskQuestion(this, Tr(QStringLiteral("app.name")),
                    Tr(QStringLiteral("dlg.confirm.drop_table_pre")) + name + Tr(QStringLiteral("dlg.confirm.drop_table_suf")))
        != QMessageBox::Yes)
        return;
    QTreeWidgetItem *node = ContextNode;
    ExecuteDDL(DropTableSQL(TDdlName(schema, name), false, ActiveDialect()), ddlDropTable);
    if (AutoExecuteDDL && node == ContextNode)
        RefreshParentNode(node);
}

void TPalvenor::OnMenuEditData()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec || rec->Kind != K::nkTable)
        return;
    TDBConnection *conn = ActiveConnection();
    // Checked before the table load, so no local table is loaded for a connection that is closed.
    if (!conn || !conn->Connected()) {
        ShowMessage(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_connection")));
        return;
    }
    const QString name = rec->Name, schema = rec->Extra;
    if (TConnectionSlot *slot = ActiveSlot(); slot && slot->LocalSQLType > lstNone) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool loaded = LocalSQLTableLoader ? LocalSQLTableLoader(this, *slot, name) : LoadLocalSQLTable(*slot, name);
        QApplication::restoreOverrideCursor();
        if (!loaded)
            return;
    }
    const QString sql = QStringLiteral("SELECT * FROM ") + TDdlName(schema, name).Sql(ActiveDialect());
    // With a linked builder the rows open in a window of their own. No pointer to it is kept, so
    // it deletes itself on close. Otherwise the query goes into an editor tab, and with neither
    // the user is told an editor is needed.
    if (QueryBuilder) {
        auto *w = new TQueryResultsWindow(conn, sql, {}, window());
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->Start();
        return;
    }
    if (Editor) {
        const TConnectionSlot *slot = ActiveSlot();
        Editor->SetSuspendBuilderTabSync(true);
        const int tab = Editor->AddTab(name, sql, slot ? slot->GroupId : -1);
        if (tab >= 0)
            Editor->SetTabConnection(tab, conn);
        Editor->SetSuspendBuilderTabSync(false);
        return;
    }
    ShowMessage(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.need_editor_for_edit")));
}

// ---- object commands ----------------------------------------------------

bool TPalvenor::ConfirmDrop(const QString &name)
{
    // Anything but Yes counts as a refusal, closing the box included.
    return AskQuestion(this, Tr(QStringLiteral("app.name")),
                       Tr(QStringLiteral("dlg.confirm.drop_obj_pre")) + name + Tr(QStringLiteral("dlg.confirm.drop_obj_suf")))
        == QMessageBox::Yes;
}

// Common path of the drop commands for indexes, triggers, constraints, views, sequences and
// routines. The caller passes finished SQL, so the tree record is not read again after the
// question. The shown name may differ from the name in the SQL, as it does for overloaded
// routines.
void TPalvenor::DropContextObject(const QString &shownName, const QString &sql, TDDLAction action)
{
    if (!ConfirmDrop(shownName))
        return;
    QTreeWidgetItem *node = ContextNode;
    ExecuteDDL(sql, action);
    if (AutoExecuteDDL && node == ContextNode)
        RefreshParentNode(node);
}

void TPalvenor::OnMenuRebuildIndex()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    // The index takes its table's schema: IX_A below SALES.ORDERS is addressed as SALES.IX_A on
    // SALES.ORDERS.
    const TDdlName table = TableOfNode(ContextNode);
    ExecuteDDL(RebuildIndexSQL(TDdlName(table.Schema, rec->Name), table, ActiveDialect()), ddlRebuildIndex);
}

void TPalvenor::OnMenuDropIndex()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    const TDdlName table = TableOfNode(ContextNode);
    DropContextObject(rec->Name, DropIndexSQL(TDdlName(table.Schema, rec->Name), table, ActiveDialect()), ddlDropIndex);
}

void TPalvenor::OnMenuToggleTrigger(bool enable)
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    // A trigger lives in its table's schema.
    const TDdlName table = TableOfNode(ContextNode);
    ExecuteDDL(ToggleTriggerSQL(TDdlName(table.Schema, rec->Name), table, enable, ActiveDialect()), ddlToggleTrigger);
}

void TPalvenor::OnMenuDropTrigger()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    const TDdlName table = TableOfNode(ContextNode);
    DropContextObject(rec->Name, DropTriggerSQL(TDdlName(table.Schema, rec->Name), table, ActiveDialect()), ddlDropTrigger);
}

void TPalvenor::OnMenuDropConstraint()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    // The search for the table starts at the parent, so the constraint's own record is never taken
    // for it. The constraint name goes in without a schema.
    DropContextObject(rec->Name, DropForeignKeySQL(TableOfNode(ContextNode->parent()), TDdlName(rec->Name), ActiveDialect()), ddlDropFK);
}

void TPalvenor::OnMenuCreateView()
{
    QString sql;
    if (ShowCreateViewDialog(sql))
        ExecuteDDL(sql, ddlCreateView);
}

void TPalvenor::OnMenuDropView()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    // For a view Extra is the plain schema, unlike a routine's Extra, which has to be parsed.
    DropContextObject(rec->Name, DropViewSQL(TDdlName(rec->Extra, rec->Name), false, ActiveDialect()), ddlDropView);
}

void TPalvenor::OnMenuCreateSequence()
{
    QString sql;
    if (ShowCreateSequenceDialog(sql))
        ExecuteDDL(sql, ddlCreateSeq);
}

void TPalvenor::OnMenuResetSequence()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    QString sql;
    // The statement comes from the dialog; a cancelled dialog runs nothing, and the tree is not
    // reloaded since the sequence stays listed.
    if (ShowResetSequenceDialog(TDdlName(rec->Extra, rec->Name), sql))
        ExecuteDDL(sql, ddlResetSeq);
}

void TPalvenor::OnMenuDropSequence()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    DropContextObject(rec->Name, DropSequenceSQL(TDdlName(rec->Extra, rec->Name), ActiveDialect()), ddlDropSeq);
}

void TPalvenor::OnMenuDropProcedure()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec)
        return;
    // The question names the overload that goes when the catalogue told it apart.
    const TListedRoutine routine = TListedRoutine::FromExtra(rec->Extra);
    DropContextObject(routine.Label(rec->Name),
                      DropProcedureSQL(routine.Routine(rec->Name), routine.IsFunction, false, ActiveDialect(), routine.IdentityArgs), ddlDropProc);
}

} // namespace qv
