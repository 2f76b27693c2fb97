/*
 * Manages the builder's query tabs, which share one live model: the tab on show has its diagram
 * there, and each tab keeps a JSON copy in StateJSON. A change of tab follows a fixed order: Store
 * while ActiveTab still names the old tab, move ActiveTab, SwapHistory with both ids, then
 * LoadTab. Callers name tabs by id, and IndexOfTab turns an id into a position, which is good only
 * until the list changes. A linked editor is updated under TEditorSyncGuard; adding and closing
 * leave it alone while B.SuspendEditorTabSync is set.
 */
#include "querybuilder/documents/QBDocuments.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "querybuilder/QueryBuilder.h"

#include <algorithm>

namespace qv {

namespace {

// Raises the editor's guard around a call that would otherwise make it mirror a tab
// back into the builder; lowered again also when the call throws.
class TEditorSyncGuard {
public:
    // The editor must not be null. The destructor sets the flag to false instead of restoring its
    // former value, so an inner guard on the same editor would end the protection of the outer
    // one.
    explicit TEditorSyncGuard(TQBEditorTabLink *editor) : E(editor) { E->SetInBuilderSync(true); }
    ~TEditorSyncGuard() { E->SetInBuilderSync(false); }
    TEditorSyncGuard(const TEditorSyncGuard &) = delete;
    TEditorSyncGuard &operator=(const TEditorSyncGuard &) = delete;

private:
    TQBEditorTabLink *E;
};

} // namespace

// Null when there is no editor or it does not offer the tab link, so callers test the result
// before use.
TQBEditorTabLink *TQBDocuments::EditorTabs() const { return dynamic_cast<TQBEditorTabLink *>(B.SQLEditor); }

int TQBDocuments::IndexOfTab(int tabId) const
{
    for (size_t i = 0; i < B.QueryTabs.size(); ++i)
        if (B.QueryTabs[i].Id == tabId)
            return int(i);
    return -1;
}

// Writes the live diagram into the active tab's text, or does nothing when no tab is active. It
// has to run before ActiveTab moves, or the diagram would land in another tab.
void TQBDocuments::Store()
{
    if (B.ActiveTab >= 0 && B.ActiveTab < int(B.QueryTabs.size()))
        B.QueryTabs[size_t(B.ActiveTab)].StateJSON = GetStateJSON();
}

// Replaces the live diagram, so the leaving tab must have been stored before. The index is not
// checked and must be valid.
void TQBDocuments::LoadTab(int index)
{
    if (!LoadStateJSON(B.QueryTabs[size_t(index)].StateJSON)) {
        // An unreadable tab text must not leave the previous tab's diagram on show:
        // the next store would write it into this tab.
        B.ResetNodePointers();
        B.Model.Clear();
    }
    B.SyncEditorSchema();
}

int TQBDocuments::GetActiveQueryTabId() const
{
    if (B.ActiveTab < 0 || B.ActiveTab >= int(B.QueryTabs.size()))
        return -1;
    return B.QueryTabs[size_t(B.ActiveTab)].Id;
}

// Adds a tab at the end, makes it active with an empty diagram and returns its id. The leaving tab
// is stored first, because the diagram is cleared further down.
int TQBDocuments::AddQueryTab(const QString &name, int groupId, const QString &groupName, int color)
{
    Store();
    const int leaving = GetActiveQueryTabId();
    // A negative FAutoSaveTabId means that the running auto-save is tied to no tab, so it is
    // stopped before the diagram it follows is replaced.
    if (!B.AutoSaveFile.isEmpty() && FAutoSaveTabId < 0)
        StopAutoSave(QStringLiteral("the diagram it was saving was replaced by query tabs"));

    TQBTab tab;
    // Ids only count up here, so the id of a closed tab is not given out again. An unnamed tab is
    // named after its id, for example "Query 3".
    tab.Id = B.NextTabId++;
    tab.Name = name.isEmpty() ? QStringLiteral("Query ") + QString::number(tab.Id) : name;
    tab.GroupId = groupId;
    tab.GroupName = groupName;
    tab.Color = color;
    // A tab added to a connection's group without its name (an editor tab of
    // that group) takes the group's name and colour: no group shows blank.
    if (groupId >= 0)
        for (const TQBTab &other : B.QueryTabs)
            if (other.GroupId == groupId) {
                if (tab.GroupName.isEmpty())
                    tab.GroupName = other.GroupName;
                if (tab.Color == 0)
                    tab.Color = other.Color;
                break;
            }
    // Colour 0 stands for "not given". A given colour comes first, then that of the first tab in
    // the same group, then the palette, or the fixed colour for a tab without a group.
    if (tab.Color == 0)
        tab.Color = groupId >= 0 ? ConnectionPaletteColour(groupId) : QBUngroupedTabColor;
    tab.EditorTabId = -1;
    const int id = tab.Id;
    B.QueryTabs.push_back(std::move(tab));
    B.ActiveTab = int(B.QueryTabs.size()) - 1;
    if (groupId >= 0)
        B.ActiveQueryGroup = groupId;
    SwapHistory(leaving, id);

    if (!B.SuspendEditorTabSync) {
        if (TQBEditorTabLink *editor = EditorTabs()) {
            const QString tabName = B.QueryTabs.back().Name;
            int editorTab = -1;
            {
                TEditorSyncGuard guard(editor);
                editorTab = editor->AddTab(tabName, QString(), groupId);
            }
            // Looked up again by id, so the link reaches the right tab even if the list changed
            // during the editor's call.
            const int index = IndexOfTab(id);
            if (index >= 0)
                B.QueryTabs[size_t(index)].EditorTabId = editorTab;
            editor->SetTabQueryTabId(editorTab, id);
        }
    }

    // The model still shows the leaving tab's diagram. It is emptied first, and the second Store
    // then gives the new tab the text of an empty diagram.
    B.ClearDiagram();
    Store();
    Repaint();
    return id;
}

int TQBDocuments::AddQueryTabOnShow(const QString &name)
{
    // The active group comes first; without one, the group of the tab on show is used.
    int group = B.ActiveQueryGroup;
    if (group < 0 && B.ActiveTab >= 0 && B.ActiveTab < int(B.QueryTabs.size()))
        group = B.QueryTabs[size_t(B.ActiveTab)].GroupId;
    // A grouped tab takes its group's name and colour; one without a group shows red.
    return AddQueryTab(name, group, QString(), group >= 0 ? 0 : 0xFF0000);
}

void TQBDocuments::SetConnection(TDBConnection *connection)
{
    B.Connection = connection;
    if (B.ActiveTab >= 0 && B.ActiveTab < int(B.QueryTabs.size())) {
        TQBTab &tab = B.QueryTabs[size_t(B.ActiveTab)];
        // The tab remembers its connection so that SwitchToQueryTab can bring it back later.
        tab.Connection = connection;
        B.ActiveQueryGroup = tab.GroupId;
    }
}

// Counts the nodes that are not notes; an unknown id gives 0. For the active tab the live model is
// counted, since its stored text is only as recent as the last Store. Text that is not blank but
// cannot be read counts as 1, which makes ConfirmCloseQueryTab ask.
int TQBDocuments::QueryTabTableCount(int tabId) const
{
    const int index = IndexOfTab(tabId);
    if (index < 0)
        return 0;
    const auto tables = [](const std::vector<std::unique_ptr<TQBTable>> &nodes) {
        return int(std::count_if(nodes.begin(), nodes.end(), [](const auto &n) { return n->Kind != nkNote; }));
    };
    if (index == B.ActiveTab)
        return tables(B.Model.Nodes);
    TQBParsedState state;
    // A tab whose text cannot be read is asked about too: it may still be the user's only copy.
    const QString &json = B.QueryTabs[size_t(index)].StateJSON;
    if (!ReadDesignerState(json, state))
        return json.trimmed().isEmpty() ? 0 : 1;
    return tables(state.Nodes);
}

bool TQBDocuments::ConfirmCloseQueryTab(int tabId)
{
    const int tables = QueryTabTableCount(tabId);
    if (tables == 0)
        return true;
    const QString question = Fmt(Tr(QStringLiteral("qb.tab_diagram_close")), GetQueryTabName(tabId), tables);
    return AskQuestion(&B, Tr(QStringLiteral("app.name")), question, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::No) == QMessageBox::Yes;
}

void TQBDocuments::CloseQueryTab(int tabId)
{
    const int index = IndexOfTab(tabId);
    if (index < 0)
        return;
    const int group = B.QueryTabs[size_t(index)].GroupId;
    // The last tab of a group cannot be closed this way. Tabs without a group that share the same
    // GroupId count as siblings too.
    const bool hasSibling = std::any_of(B.QueryTabs.begin(), B.QueryTabs.end(), [&](const TQBTab &t) {
        return t.Id != tabId && t.GroupId == group;
    });
    if (!hasSibling) {
        ShowMessage(&B, QString(), Tr(QStringLiteral("msg.cant_remove_tab")));
        return;
    }
    // The editor's tab goes along: what both hold is asked about before anything closes.
    // When the editor drives the close it has asked already.
    const int editorTab = B.QueryTabs[size_t(index)].EditorTabId;
    if (!B.SuspendEditorTabSync) {
        if (!ConfirmCloseQueryTab(tabId))
            return;
        if (editorTab >= 0)
            if (TQBEditorTabLink *editor = EditorTabs(); editor && !editor->ConfirmCloseTab(editorTab))
                return;
    }

    Store();
    B.SaveUndo();
    const int leaving = GetActiveQueryTabId();
    // A copy, because the erase destroys the entry while its id, group and editor tab are still
    // needed below.
    const TQBTab closed = B.QueryTabs[size_t(index)];
    B.QueryTabs.erase(B.QueryTabs.begin() + index);
    ForgetTab(closed.Id);

    // Closing the last of three tabs while it is on show moves ActiveTab from 2 to 1. If the tab
    // found there is of another group, the last tab of the closed one's group is taken instead;
    // the sibling check above ensures that there is one.
    B.ActiveTab = std::min(B.ActiveTab, int(B.QueryTabs.size()) - 1);
    if (B.ActiveTab >= 0 && B.QueryTabs[size_t(B.ActiveTab)].GroupId != closed.GroupId) {
        for (int i = int(B.QueryTabs.size()) - 1; i >= 0; --i)
            if (B.QueryTabs[size_t(i)].GroupId == closed.GroupId) {
                B.ActiveTab = i;
                break;
            }
    }
    SwapHistory(leaving, GetActiveQueryTabId());
    if (B.ActiveTab >= 0)
        LoadTab(B.ActiveTab);
    B.ResyncSQL();

    // The editor's tab closes last, when the builder's own list is already settled, and under the
    // guard so that the editor does not mirror the change back.
    if (!B.SuspendEditorTabSync && closed.EditorTabId >= 0) {
        if (TQBEditorTabLink *editor = EditorTabs()) {
            TEditorSyncGuard guard(editor);
            editor->CloseTab(closed.EditorTabId);
        }
    }
    Repaint();
}

// An unknown id changes nothing beyond storing the current diagram. Switching to the tab already
// on show stores it and loads it again.
void TQBDocuments::SwitchToQueryTab(int tabId)
{
    Store();
    const int index = IndexOfTab(tabId);
    if (index < 0)
        return;
    const int leaving = GetActiveQueryTabId();
    B.ActiveTab = index;
    B.ActiveQueryGroup = B.QueryTabs[size_t(index)].GroupId;
    SwapHistory(leaving, tabId);
    LoadTab(index);

    const TQBTab &tab = B.QueryTabs[size_t(index)];
    TQBEditorTabLink *editor = EditorTabs();
    // A tab without a connection of its own leaves the current one in place.
    if (tab.Connection) {
        B.Connection = tab.Connection;
        if (editor)
            editor->SetExecConnection(tab.Connection);
    }
    if (editor) {
        TEditorSyncGuard guard(editor);
        if (tab.GroupId >= 0)
            editor->SetTabGroupFilter(tab.GroupId);
        if (tab.EditorTabId >= 0) {
            editor->ActivateTabNoSync(tab.EditorTabId);
            editor->SetTabQueryTabId(tab.EditorTabId, tab.Id);
        }
    }
    B.ResyncSQL();
    Repaint();
}

// Shows the last tab of the group. A group without tabs still becomes the active one, but the
// diagram on show stays.
void TQBDocuments::SwitchToQueryGroup(int groupId)
{
    B.ActiveQueryGroup = groupId;
    int index = -1;
    for (int i = int(B.QueryTabs.size()) - 1; i >= 0; --i)
        if (B.QueryTabs[size_t(i)].GroupId == groupId) {
            index = i;
            break;
        }
    if (index < 0) {
        Repaint();
        return;
    }
    Store();
    const int leaving = GetActiveQueryTabId();
    B.ActiveTab = index;
    SwapHistory(leaving, B.QueryTabs[size_t(index)].Id);
    LoadTab(index);

    const TQBTab &tab = B.QueryTabs[size_t(index)];
    if (TQBEditorTabLink *editor = EditorTabs(); editor && tab.EditorTabId >= 0) {
        TEditorSyncGuard guard(editor);
        editor->ActivateTabNoSync(tab.EditorTabId);
        editor->SetTabQueryTabId(tab.EditorTabId, tab.Id);
    }
    B.ResyncSQL();
    Repaint();
}

void TQBDocuments::RemoveQueryGroup(int groupId)
{
    Store();
    const int leaving = GetActiveQueryTabId();
    std::vector<int> removed;
    // The ids are collected during the erase and forgotten afterwards, so ForgetTab runs when the
    // list no longer holds these tabs.
    for (auto it = B.QueryTabs.begin(); it != B.QueryTabs.end();) {
        if (it->GroupId == groupId) {
            removed.push_back(it->Id);
            it = B.QueryTabs.erase(it);
        } else {
            ++it;
        }
    }
    for (int id : removed)
        ForgetTab(id);

    const int count = int(B.QueryTabs.size());
    // A tab of another group that was on show stays on show.
    const int kept = IndexOfTab(leaving);
    // The position is found anew because erasing shifts it: if the first of three tabs goes while
    // the third is on show, that tab moves from 2 to 1. If the shown tab itself was removed, the
    // old position is cut to the new length, and an empty list gives -1.
    B.ActiveTab = kept >= 0 ? kept : std::min(B.ActiveTab, count - 1);
    if (B.ActiveTab < 0 && count > 0)
        B.ActiveTab = 0;
    // The strip marks the group of the tab whose diagram is on show.
    if (B.ActiveQueryGroup == groupId)
        B.ActiveQueryGroup = B.ActiveTab >= 0 ? B.QueryTabs[size_t(B.ActiveTab)].GroupId : -1;
    SwapHistory(leaving, GetActiveQueryTabId());
    if (B.ActiveTab >= 0)
        LoadTab(B.ActiveTab);
    B.SyncEditorSchema();
    B.ResyncSQL();
    Repaint();
}

// Drops all tabs without storing the live diagram, so unsaved work in it is lost. NextTabId is
// left as it is, and later tabs get fresh ids.
void TQBDocuments::ClearQueryTabs()
{
    // The ids are saved before the list is cleared, because ForgetTab needs them afterwards.
    std::vector<int> ids;
    for (const TQBTab &t : B.QueryTabs)
        ids.push_back(t.Id);
    B.QueryTabs.clear();
    B.ActiveTab = -1;
    B.ActiveQueryGroup = -1;
    B.Connection = nullptr;
    for (int id : ids)
        ForgetTab(id);
    FParked.clear();
    // A counter and not a flag, so this raise and lower can sit inside another one without ending
    // it early.
    ++B.QuietSQL;
    B.ClearDiagram();
    --B.QuietSQL;
}

void TQBDocuments::RenameQueryTab(int tabId, const QString &name)
{
    const int index = IndexOfTab(tabId);
    if (index < 0)
        return;
    B.QueryTabs[size_t(index)].Name = name;
    Repaint();
}

QString TQBDocuments::GetQueryTabName(int tabId) const
{
    const int index = IndexOfTab(tabId);
    return index < 0 ? QString() : B.QueryTabs[size_t(index)].Name;
}

// Sets the builder's side of the link only; the editor is not told. An unknown id is ignored.
void TQBDocuments::SetQueryTabEditorTab(int tabId, int editorTabId)
{
    const int index = IndexOfTab(tabId);
    if (index >= 0)
        B.QueryTabs[size_t(index)].EditorTabId = editorTabId;
}

} // namespace qv
