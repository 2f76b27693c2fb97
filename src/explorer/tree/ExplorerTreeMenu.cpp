// The explorer's context menu: built from the entry table at each right click on
// a node, each entry bound to the handler registered under its text key.
#include "explorer/ExplorerTree.h"

#include "explorer/objects/DDLBuilders.h"
#include "explorer/tools/ERDiagramWindow.h"
#include "explorer/tree/ExplorerMenu.h"
#include "explorer/tools/FindUsage.h"
#include "explorer/objects/ObjectWizards.h"
#include "explorer/tools/ToolWizards.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/SafeFormat.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace qv {

// An empty handler unregisters the key. That way HasMenuHandler can answer from the key's presence
// alone, and RunMenuEntry does not come upon an empty function. Registering a key again replaces
// its earlier handler.
void TPalvenor::RegisterMenuHandler(const QString &key, TMenuHandler handler)
{
    if (handler)
        FMenuHandlers[key] = std::move(handler);
    else
        FMenuHandlers.erase(key);
}

bool TPalvenor::HasMenuHandler(const QString &key) const
{
    return FMenuHandlers.count(key) > 0;
}

// True means that a handler was found and called, not that its command succeeded; false means the
// key has no handler.
bool TPalvenor::RunMenuEntry(const QString &key)
{
    const auto it = FMenuHandlers.find(key);
    if (it == FMenuHandlers.end())
        return false;
    // A copy: the handler may replace the map's entries (a dialog registering others).
    const TMenuHandler handler = it->second;
    handler(key);
    return true;
}

void TPalvenor::BuildContextMenu(QTreeWidgetItem *node)
{
    // Cleared before the record is checked, so the entries of the previous node cannot linger. A
    // null node, a placeholder or a message row has no record and leaves the popup empty, which
    // contextMenuEvent takes as "no menu".
    FPopup->clear();
    const TExplorerNodeData *rec = node ? NodeData(node) : nullptr;
    if (!rec)
        return;
    TDBConnection *conn = ActiveConnection();
    const bool connected = conn && conn->Connected();
    for (const QString &key : ContextMenuKeys(rec->Kind, connected, ActiveDialect())) {
        if (key == QLatin1String("-")) {
            FPopup->addSeparator();
            continue;
        }
        // Only this caption is a format text and takes the row count; the other captions are used
        // exactly as translated.
        const QString caption = key == QLatin1String("pop.select_top") ? Fmt(Tr(key), SelectTopRows) : Tr(key);
        QAction *a = FPopup->addAction(caption);
        a->setData(key);
        // An entry without a handler stays visible but greyed. This is decided while the menu is
        // built, so a handler registered later enables its entry at the next build.
        a->setEnabled(HasMenuHandler(key));
        // The key is captured by value because the loop's reference ends with the loop. The
        // handler itself is looked up at the click, so one replaced since the build is the one
        // that runs.
        connect(a, &QAction::triggered, this, [this, key] { RunMenuEntry(key); });
    }
}

void TPalvenor::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu of the last right click on a node, also for the keyboard's request.
    if (FPopup->actions().isEmpty())
        return;
    // popup() returns at once, so the chosen entry runs later from the event loop, not inside this
    // event handler.
    FPopup->popup(event->globalPos());
    event->accept();
}

void TPalvenor::RegisterOwnMenuHandlers()
{
    // The commands take no argument, so the loop at the end wraps each one to fit the handler
    // signature and drops the key. Entries that differ by a flag only, such as enabling and
    // disabling a trigger, share one method.
    const std::vector<std::pair<const char *, std::function<void()>>> own = {
        {"tree.conn.new", [this] { NewConnection(); }},
        {"tree.conn.refresh", [this] { OnMenuRefresh(); }},
        {"tree.conn.connect", [this] { OnMenuConnect(); }},
        {"tree.conn.disconnect", [this] { DisconnectActive(); }},
        {"ssh.menu_configure", [this] { OnMenuConfigureSSH(); }},
        {"pop.open_file_location", [this] { OnMenuOpenFileLocation(); }},
        {"pop.delete_file", [this] { OnMenuDeleteFile(); }},
        {"tree.dbroot.export_team", [this] { ExportTeamProfilesCommand(); }},
        {"tree.dbroot.import_team", [this] { ImportTeamProfilesCommand(); }},
        {"pop.open_builder", [this] { OnMenuOpenInBuilder(); }},
        {"pop.select_top", [this] { OnMenuSelectTop(); }},
        {"pop.create_index", [this] { OnMenuCreateIndex(); }},
        {"pop.add_fk", [this] { OnMenuAddForeignKey(); }},
        {"pop.drop_table", [this] { OnMenuDropTable(); }},
        {"pop.edit_data", [this] { OnMenuEditData(); }},
        {"pop.import_data", [this] { ImportDataIntoTable(); }},
        {"pop.show_deps", [this] { OnMenuShowDependencies(); }},
        {"pop.rebuild_index", [this] { OnMenuRebuildIndex(); }},
        {"pop.drop_index", [this] { OnMenuDropIndex(); }},
        {"pop.enable_trigger", [this] { OnMenuToggleTrigger(true); }},
        {"pop.disable_trigger", [this] { OnMenuToggleTrigger(false); }},
        {"pop.drop_trigger", [this] { OnMenuDropTrigger(); }},
        {"pop.drop_constraint", [this] { OnMenuDropConstraint(); }},
        {"pop.create_view", [this] { OnMenuCreateView(); }},
        {"pop.drop_view", [this] { OnMenuDropView(); }},
        {"pop.create_seq", [this] { OnMenuCreateSequence(); }},
        {"pop.reset_seq", [this] { OnMenuResetSequence(); }},
        {"pop.drop_seq", [this] { OnMenuDropSequence(); }},
        {"pop.exec_proc", [this] { OnMenuExecProcedure(); }},
        {"pop.drop_proc", [this] { OnMenuDropProcedure(); }},
        {"tree.dbroot.backup", [this] { ShowBackupWizard(this); }},
        {"tree.dbroot.restore", [this] { ShowRestoreWizard(this); }},
        {"tree.dbroot.erd", [this] { ShowERDiagram(this); }},
        {"pop.find_usage",
         [this] {
             // NodeData gives null for a missing context node as well as for a row without a
             // record; the command then does nothing.
             if (const TExplorerNodeData *rec = NodeData(ContextNode))
                 FindUsage(this, rec->Name);
         }},
        {"pop.create_table",
         [this] {
             // The wizard reports through executed whether the statement has already run. If so,
             // only the tree is refreshed; otherwise the text goes to ExecuteDDL. Doing both would
             // run the same statement twice.
             QString sql;
             bool executed = false;
             if (ShowCreateTableWizard(this, sql, executed))
                 executed ? OnMenuRefresh() : ExecuteDDL(sql, ddlCreateTable);
         }},
        {"pop.alter_table",
         [this] {
             // The table is read before the dialog opens, and the refresh afterwards goes by its
             // name, so it does not depend on ContextNode still pointing to the same row. Without
             // a table name the wizard does not open.
             const TDdlName table = TableOfNode(ContextNode);
             QString sql;
             bool executed = false;
             if (!table.Name.isEmpty() && ShowAlterTableWizard(this, table, sql, executed))
                 executed ? RefreshTableNode(table.Name) : ExecuteDDL(sql, ddlAlterTable);
         }},
        {"pop.create_trigger",
         [this] {
             // This wizard has no executed flag: it only hands back the text, and accepting it
             // leads straight to ExecuteDDL.
             QString sql;
             if (ShowCreateTriggerWizard(this, TableOfNode(ContextNode), sql))
                 ExecuteDDL(sql, ddlCreateTrigger);
         }},
        {"pop.create_proc",
         [this] {
             QString sql;
             if (ShowCreateProcWizard(this, sql))
                 ExecuteDDL(sql, ddlCreateProc);
         }},
        {"pop.create_proc_body",
         [this] {
             QString sql;
             if (ShowCreateProcFromBodyWizard(this, sql))
                 ExecuteDDL(sql, ddlCreateProc);
         }},
    };
    // The main window registers the entries of components outside the explorer:
    // ai.menu_assist, sc.menu_compare, dc.menu_compare.
    for (const auto &[key, fn] : own)
        RegisterMenuHandler(QString::fromLatin1(key), [fn](const QString &) { fn(); });
}

} // namespace qv
