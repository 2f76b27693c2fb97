/*
 * Implements the adapters that connect one SQL editor, one query builder and the explorer. Each
 * call goes straight to the component behind the adapter, with map types, colours and argument
 * order converted on the way. TBuilderEditorLink is the shared piece: both the editor's and the
 * explorer's adapters hand that same object to the builder, so the builder sees one editor link
 * whichever side attaches it. TImpl owns the four adapters and holds the editor and builder by
 * reference, so both must outlive it.
 */
#include "app/ComponentLinks.h"

#include "app/ComponentLinkAdapters.h"

#include "editor/sql/SQLEditor.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <algorithm>
#include <map>

namespace qv {

namespace {

// The link interfaces carry a QMap while the editor takes a std::map. Inserting with the end as
// hint avoids a search for each entry.
std::map<QString, QStringList> ToStdMap(const QMap<QString, QStringList> &columns)
{
    std::map<QString, QStringList> out;
    // Both are sorted by the same key: each entry goes at the end.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        out.emplace_hint(out.end(), it.key(), it.value());
    return out;
}

// Shared by the builder's and the explorer's adapters. An id with no open tab is ignored, so a
// late call for a closed tab does no harm.
void SetBuilderTabOf(TSQLEditor &editor, int editorTabId, int builderTabId)
{
    if (TEditorTab *t = editor.FindTab(editorTabId))
        t->BuilderTabId = builderTabId;
}

} // namespace

// ---------------------------------------------------------------- builder -> editor

void TBuilderEditorLink::SetBuilderSQL(const QString &sql) { FEditor.SetBuilderSQL(sql); }
void TBuilderEditorLink::ResyncBuilderSQL(const QString &sql) { FEditor.ResyncBuilderSQL(sql); }

// The builder's tables go to SetDiagramSchema, while the explorer's method of the same name calls
// SetSchemaInfo. Keep the two apart: they are different entry points of the editor.
void TBuilderEditorLink::SetSchemaInfo(const QStringList &tables, const QMap<QString, QStringList> &columns)
{
    FEditor.SetDiagramSchema(tables, ToStdMap(columns));
}

void TBuilderEditorLink::SetSnippets(const std::vector<std::pair<QString, QString>> &snippets)
{
    FEditor.SetSnippets(snippets);
}

// The returned id is the editor's; the tab methods below expect it as editorTabId.
int TBuilderEditorLink::AddTab(const QString &name, const QString &sql, int groupId)
{
    return FEditor.AddTab(name, sql, groupId);
}

// Dropping the tab and asking for confirmation are separate calls, so a caller that wants the
// question must use ConfirmCloseTab.
void TBuilderEditorLink::CloseTab(int editorTabId) { FEditor.DropTab(editorTabId); }
bool TBuilderEditorLink::ConfirmCloseTab(int editorTabId) { return FEditor.ConfirmCloseTab(editorTabId); }
void TBuilderEditorLink::ActivateTabNoSync(int editorTabId) { FEditor.ActivateTabNoSync(editorTabId); }
void TBuilderEditorLink::SetTabGroupFilter(int groupId) { FEditor.SetTabGroupFilter(groupId); }

// What the builder calls a query tab id is stored in the editor's tab as BuilderTabId.
void TBuilderEditorLink::SetTabQueryTabId(int editorTabId, int queryTabId)
{
    SetBuilderTabOf(FEditor, editorTabId, queryTabId);
}

// The status line otherwise keeps the old connection until the caret next moves.
void TBuilderEditorLink::SetExecConnection(TDBConnection *connection)
{
    FEditor.ExecConnection = connection;
    FEditor.UpdateConnectionStatus();
}

// The editor's own flag for "these tab calls come from the builder".
void TBuilderEditorLink::SetInBuilderSync(bool on) { FEditor.SuspendBuilderTabSync = on; }

// ---------------------------------------------------------------- editor -> builder

void TEditorBuilderLink::SetSuspendEditorTabSync(bool suspend) { FBuilder.SetSuspendEditorTabSync(suspend); }

// The builder takes the group name before the colour, and the colour as a plain int, so the last
// two arguments change places here.
int TEditorBuilderLink::AddQueryTab(const QString &name, int group, TColor colour, const QString &groupName)
{
    return FBuilder.AddQueryTab(name, group, groupName, int(colour));
}

void TEditorBuilderLink::SetQueryTabEditorTab(int queryTabId, int editorTabId)
{
    FBuilder.SetQueryTabEditorTab(queryTabId, editorTabId);
}

void TEditorBuilderLink::SwitchToQueryTab(int queryTabId) { FBuilder.SwitchToQueryTab(queryTabId); }
void TEditorBuilderLink::CloseQueryTab(int queryTabId) { FBuilder.CloseQueryTab(queryTabId); }
bool TEditorBuilderLink::ConfirmCloseQueryTab(int queryTabId) { return FBuilder.ConfirmCloseQueryTab(queryTabId); }
int TEditorBuilderLink::GetActiveQueryTabId() const { return FBuilder.GetActiveQueryTabId(); }

// Only the editor this link was built for has a builder-side adapter; any other
// editor (or none) leaves the builder without one.
void TEditorBuilderLink::SetSQLEditor(TSQLEditor *editor)
{
    // Compares addresses: the editor must be the very object this set was built over.
    FBuilder.SetEditorLink(editor == &FEditorSide.Editor() ? &FEditorSide : nullptr);
}

// The reverse of SetSQLEditor: reports the editor while the builder holds this set's link, and
// null when it holds another link or none.
TSQLEditor *TEditorBuilderLink::SQLEditor() const
{
    return FBuilder.EditorLink() == &FEditorSide ? &FEditorSide.Editor() : nullptr;
}

TSQLDialect TEditorBuilderLink::Dialect() const { return FBuilder.Dialect(); }
void TEditorBuilderLink::SetDialect(TSQLDialect dialect) { FBuilder.SetDialect(dialect); }

// ---------------------------------------------------------------- explorer -> editor

void TExplorerEditorAdapter::SetSuspendBuilderTabSync(bool suspend) { FEditor.SuspendBuilderTabSync = suspend; }

void TExplorerEditorAdapter::LogMessage(const QString &text, bool isError) { FEditor.LogMessage(text, isError); }

int TExplorerEditorAdapter::AddTab(const QString &name, const QString &sql, int groupId)
{
    return FEditor.AddTab(name, sql, groupId);
}

void TExplorerEditorAdapter::SetTabConnection(int tabId, TDBConnection *conn) { FEditor.SetTabConnection(tabId, conn); }

// Stores the builder's id in the editor's tab through the same helper the builder's own adapter
// uses.
void TExplorerEditorAdapter::SetTabBuilderTabId(int tabId, int builderTabId)
{
    SetBuilderTabOf(FEditor, tabId, builderTabId);
}

// The status line is refreshed after the change because the tab in view may belong to this group.
void TExplorerEditorAdapter::SetGroupConnection(int groupId, TDBConnection *conn)
{
    FEditor.SetGroupConnection(groupId, conn);
    FEditor.UpdateConnectionStatus();
}

void TExplorerEditorAdapter::SetTabGroupFilter(int groupId) { FEditor.SetTabGroupFilter(groupId); }
void TExplorerEditorAdapter::SetExecConnection(TDBConnection *conn)
{
    // Assigned before the refresh, so that the status line is drawn from the new connection.
    FEditor.ExecConnection = conn;
    FEditor.UpdateConnectionStatus();
}
TDBConnection *TExplorerEditorAdapter::ExecConnection() const { return FEditor.ExecConnection.data(); }
void TExplorerEditorAdapter::RemoveGroupTabs(int groupId) { FEditor.RemoveGroupTabs(groupId); }

// Counts over the editor's whole tab list, whatever group filter is set. With tabs in groups 1, 2
// and 1, group 1 gives 2 and an unknown group gives 0.
int TExplorerEditorAdapter::TabCountInGroup(int groupId) const
{
    return int(std::count_if(FEditor.Tabs.begin(), FEditor.Tabs.end(),
                             [groupId](const TEditorTab &t) { return t.GroupId == groupId; }));
}

void TExplorerEditorAdapter::SetSchemaInfo(const QStringList &tables, const QMap<QString, QStringList> &columns)
{
    // Unlike the builder's adapter, this one feeds the editor's general schema rather than the
    // diagram's.
    FEditor.SetSchemaInfo(tables, ToStdMap(columns));
}

void TExplorerEditorAdapter::SetSchemaRoutines(const QStringList &routines) { FEditor.SetSchemaRoutines(routines); }

void TExplorerEditorAdapter::SetDialect(TSQLDialect dialect) { FEditor.SetDialect(dialect); }

void TExplorerEditorAdapter::RunActiveTab() { FEditor.RunSQL(); }

// ---------------------------------------------------------------- explorer -> builder

void TExplorerBuilderAdapter::SetSuspendEditorTabSync(bool suspend) { FBuilder.SetSuspendEditorTabSync(suspend); }

// Reorders name and colour just as the editor's adapter does; a change to the builder's signature
// affects both.
int TExplorerBuilderAdapter::AddQueryTab(const QString &name, int groupId, TColor color, const QString &groupName)
{
    return FBuilder.AddQueryTab(name, groupId, groupName, int(color));
}

void TExplorerBuilderAdapter::SetQueryTabEditorTab(int queryTabId, int editorTabId)
{
    FBuilder.SetQueryTabEditorTab(queryTabId, editorTabId);
}

// The builder takes the builder-side link of the slot's editor; an editor link of
// another kind has none, so the builder is left without an editor.
void TExplorerBuilderAdapter::SetSQLEditor(TExplorerEditorLink *editor)
{
    // The cast gives null for a null argument as well, so passing null also detaches the editor.
    auto *adapter = dynamic_cast<TExplorerEditorAdapter *>(editor);
    FBuilder.SetEditorLink(adapter ? &adapter->BuilderSide() : nullptr);
}

void TExplorerBuilderAdapter::SwitchToQueryGroup(int groupId) { FBuilder.SwitchToQueryGroup(groupId); }
void TExplorerBuilderAdapter::SwitchToQueryTab(int queryTabId) { FBuilder.SwitchToQueryTab(queryTabId); }
void TExplorerBuilderAdapter::SetConnection(TDBConnection *conn) { FBuilder.SetConnection(conn); }
void TExplorerBuilderAdapter::SetDialect(TSQLDialect dialect) { FBuilder.SetDialect(dialect); }
void TExplorerBuilderAdapter::RemoveQueryGroup(int groupId) { FBuilder.RemoveQueryGroup(groupId); }
int TExplorerBuilderAdapter::GetActiveQueryTabId() const { return FBuilder.GetActiveQueryTabId(); }

// The canvas reads the table's columns and keys from the connection itself.
void TExplorerBuilderAdapter::AddTableFromConnection(TDBConnection *conn, const TCatalogTableInfo &table, int x, int y)
{
    // Of the catalogue entry, just the name and schema are passed on; x and y go through
    // unchanged.
    FBuilder.Canvas->AddTableFromConnection(conn, table.Name, table.Schema, x, y);
}

// Running is the builder's Run command on the given connection; until statement
// execution installs that command, nothing runs.
void TExplorerBuilderAdapter::ExecuteQuery(TDBConnection *conn)
{
    // Set first, so that the Run command finds this connection. It stays the builder's connection
    // afterwards, even if no command is installed.
    FBuilder.SetConnection(conn);
    if (FBuilder.Canvas->Services.Run)
        FBuilder.Canvas->Services.Run();
}

// ---------------------------------------------------------------- the set

struct TComponentLinks::TImpl {
    // BuilderToEditor must be declared before the two adapters that take a reference to it:
    // members are constructed in declaration order, not in the order of this list, and destroyed
    // in reverse.
    TImpl(TSQLEditor &editor, TOstrivel &builder)
        : BuilderToEditor(editor), EditorToBuilder(builder, BuilderToEditor), ExplorerToEditor(editor, BuilderToEditor),
          ExplorerToBuilder(builder)
    {
    }
    TBuilderEditorLink BuilderToEditor;
    TEditorBuilderLink EditorToBuilder;
    TExplorerEditorAdapter ExplorerToEditor;
    TExplorerBuilderAdapter ExplorerToBuilder;
};

// The adapters live on the heap inside TImpl, so their addresses stay fixed while this object
// exists.
TComponentLinks::TComponentLinks(TSQLEditor &editor, TOstrivel &builder) : F(std::make_unique<TImpl>(editor, builder)) {}
// Defined here because unique_ptr needs the complete TImpl to delete it, and the header just
// declares that type.
TComponentLinks::~TComponentLinks() = default;
// This reference and the two below point into TImpl. Detach them from the components before this
// object is destroyed, or the components are left with dangling links.
TEditorQueryBuilder &TComponentLinks::EditorToBuilder() { return F->EditorToBuilder; }
TExplorerEditorLink &TComponentLinks::ExplorerToEditor() { return F->ExplorerToEditor; }
TExplorerBuilderLink &TComponentLinks::ExplorerToBuilder() { return F->ExplorerToBuilder; }

} // namespace qv
