#include "project/ProjectWorkspace.h"

#include "editor/sql/SQLEditor.h"
#include "explorer/connections/ConnectionFiles.h"
#include "platform/SQLDialectInfo.h"
#include "explorer/ExplorerTree.h"
#include "explorer/connections/SshTunnel.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/OffThread.h"
#include "querybuilder/QueryBuilder.h"

#include <QCryptographicHash>
#include <QDataStream>

#include <memory>

namespace qv {

namespace {

int SlotOfGroup(const TPalvenor &ex, int groupId)
{
    for (int i = 0; i < int(ex.Slots.size()); ++i)
        if (groupId >= 0 && ex.Slots[size_t(i)].GroupId == groupId)
            return i;
    return -1;
}

// The parameters as the project keeps them: a running tunnel has put its local
// end into Server and Port, and the project needs the real server behind it.

} // namespace

namespace {

// withText false leaves the active editor tab's text as last stored, which spares
// reading the whole surface when only the rest of the document is wanted.
TWorkspaceProject Collect(TPalvenor &ex, TSQLEditor *ed, TOstrivel *qb, bool withText)
{
    TWorkspaceProject p;
    p.Saved = QDateTime::currentDateTime();
    if (ed && withText)
        ed->StoreActiveTab();
    const int activeQuery = qb ? qb->GetActiveQueryTabId() : -1;
    for (int i = 0; i < int(ex.Slots.size()); ++i) {
        const TConnectionSlot &s = ex.Slots[size_t(i)];
        TProjectConnection c;
        c.Label = s.Name;
        c.Dialect = SQLDialectName(s.Dialect);
        c.Active = i == ex.ActiveSlotIndex;
        c.Color = int(s.Color);
        if (s.Connection)
            c.Params = ParamsWithoutTunnel(s); // the real server, never the tunnel's local end
        c.SSHHost = s.SSHHost;
        c.SSHPort = s.SSHPort > 0 ? s.SSHPort : 22;
        c.SSHUser = s.SSHUser;
        c.SSHKeyFile = s.SSHKeyFile;
        c.SSHHostKey = s.SSHHostKey;
        p.Connections.push_back(c);
    }
    if (ed) {
        for (const TEditorTab &t : ed->Tabs) {
            // The designer's DDL tab is rebuilt from the diagram, never restored.
            if (t.Id == ed->DesignerTabId)
                continue;
            TProjectEditorTab e{t.Id, t.Name, t.SQL, t.Modified, QString(), SlotOfGroup(ex, t.GroupId)};
            for (const TConnectionSlot &s : ex.Slots)
                if (s.EditorTabId == t.Id && !s.Name.isEmpty()) {
                    e.Conn = s.Name;
                    break;
                }
            if (e.Conn.isEmpty() && e.ConnSlot >= 0)
                e.Conn = ex.Slots[size_t(e.ConnSlot)].Name;
            p.EditorTabs.push_back(e);
        }
        p.ActiveEditorTab = ed->GetActiveTabId();
        if (p.ActiveEditorTab == ed->DesignerTabId)
            p.ActiveEditorTab = -1;
    }
    if (qb) {
        for (const TQBTab &t : qb->GetQueryTabs()) {
            TProjectBuilderTab b{t.Id, t.Name, t.GroupName, SlotOfGroup(ex, t.GroupId), t.GroupName, t.Color,
                                 t.Id == activeQuery ? qb->GetStateJSON() : t.StateJSON};
            for (const TConnectionSlot &s : ex.Slots)
                if (s.BuilderTabId == t.Id) {
                    b.Conn = s.Name;
                    break;
                }
            p.BuilderTabs.push_back(b);
        }
        p.ActiveBuilderTab = activeQuery;
        for (const TQBSnippet &s : qb->GetSnippets())
            p.Snippets.push_back({s.Id, s.Title, s.Category, s.Tags, s.SQL});
    } else {
        p.HasSnippets = false;
    }
    if (ex.ActiveSlotIndex >= 0 && ex.ActiveSlotIndex < int(ex.Slots.size()))
        p.ActiveConnection = ex.Slots[size_t(ex.ActiveSlotIndex)].Name;
    return p;
}

} // namespace

TWorkspaceProject CollectWorkspace(TPalvenor &ex, TSQLEditor *ed, TOstrivel *qb) { return Collect(ex, ed, qb, true); }

QByteArray WorkspaceContentDigest(TPalvenor &ex, TSQLEditor *ed, TOstrivel *qb)
{
    const TWorkspaceProject p = Collect(ex, ed, qb, false);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const TProjectConnection &c : p.Connections)
        out << c.Label << c.Dialect << c.Color << c.Params << c.SSHHost << c.SSHPort << c.SSHUser << c.SSHKeyFile
            << c.SSHHostKey;
    out << quint32(0xFFFFFFFF);
    for (const TProjectEditorTab &t : p.EditorTabs)
        out << t.Id << t.Title << t.Conn << t.ConnSlot;
    out << quint32(0xFFFFFFFF);
    for (const TProjectBuilderTab &t : p.BuilderTabs)
        out << t.Id << t.Name << t.Conn << t.ConnSlot << t.ConnName << t.ConnColor << t.State;
    out << quint32(0xFFFFFFFF);
    for (const TProjectSnippet &s : p.Snippets)
        out << s.Id << s.Title << s.Category << s.Tags << s.SQL;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

std::vector<std::pair<int, QString>> WorkspaceTabTexts(TSQLEditor *ed)
{
    std::vector<std::pair<int, QString>> out;
    if (!ed)
        return out;
    for (const TEditorTab &t : ed->Tabs)
        if (t.Id != ed->DesignerTabId)
            out.emplace_back(t.Id, ed->TabText(t));
    return out;
}

bool WorkspaceTabTextsAre(TSQLEditor *ed, const std::vector<std::pair<int, QString>> &texts)
{
    size_t i = 0;
    if (ed)
        for (const TEditorTab &t : ed->Tabs) {
            if (t.Id == ed->DesignerTabId)
                continue;
            if (i >= texts.size() || texts[i].first != t.Id || !ed->TabTextIs(t, texts[i].second))
                return false;
            ++i;
        }
    return i == texts.size();
}

void ApplyWorkspace(const TWorkspaceProject &p, TPalvenor &ex, TSQLEditor *ed, TOstrivel *qb, QStringList *notes)
{
    // Connections are opened before anything is cleared: one that fails only leaves itself out.
    const size_t count = p.Connections.size();
    std::vector<std::unique_ptr<TDBConnection>> opened(count);
    std::vector<TConnectionSlot> tunnels(count);
    std::vector<bool> restored(count, false);
    for (size_t i = 0; i < count; ++i) {
        const TProjectConnection &c = p.Connections[i];
        QString error;
        std::unique_ptr<TDBConnection> conn;
        if (c.Params.isEmpty())
            error = QStringLiteral("no connection parameters were saved");
        else
            conn = CreateConnectionFromParams(c.Params, &error);
        bool ok = bool(conn);
        TConnectionSlot &tunnel = tunnels[i];
        // The slot keeps the tunnel's settings also when the connection does not open.
        tunnel.SSHHost = c.SSHHost;
        tunnel.SSHPort = c.SSHPort;
        tunnel.SSHUser = c.SSHUser;
        tunnel.SSHKeyFile = c.SSHKeyFile;
        tunnel.SSHHostKey = c.SSHHostKey;
        if (ok && !c.SSHHost.isEmpty()) {
            tunnel.Connection = conn.get();
            ok = ex.SSHTunnelStarter ? ex.SSHTunnelStarter(&ex, tunnel) : StartSSHTunnel(&ex, tunnel);
            if (!ok)
                error = QStringLiteral("the SSH tunnel could not be started");
        }
        // The server is first reached off the UI thread, so a host that does not answer never freezes the window.
        if (ok)
            ok = ProbeOpenOffThread(&ex, conn->Params, &error) && OpenWithLocalSQLKeys(*conn, c.Params, &error);
        if (!ok) {
            if (tunnel.TunnelProcess)
                ex.StopSSHTunnel(tunnel);
            if (notes)
                notes->append(Tr(QStringLiteral("msg.conn_unavailable_pre")) + c.Label +
                              Tr(QStringLiteral("msg.conn_unavailable_mid")) + error + Tr(QStringLiteral("msg.conn_load_kept")));
            // Kept unopened with the parameters as read, so the next save writes it back whole.
            conn = std::make_unique<TDBConnection>();
            conn->Params = c.Params;
        }
        conn->ConnectionName = c.Label;
        opened[i] = std::move(conn);
        restored[i] = true;
    }

    ex.CloseAllConnections();
    if (ed) {
        ed->SuspendBuilderTabSync = true;
        ed->ClearTabs();
        ed->SuspendBuilderTabSync = false;
    }
    if (qb) {
        qb->SetSuspendEditorTabSync(true);
        qb->ClearQueryTabs();
        qb->SetSuspendEditorTabSync(false);
    }

    std::vector<int> slotOf(count, -1);
    for (size_t i = 0; i < count; ++i) {
        if (!restored[i])
            continue;
        const TProjectConnection &c = p.Connections[i];
        const int s = ex.AddConnection(opened[i].release(), ex.Editor, c.Label, ex.QueryBuilder);
        slotOf[i] = s;
        if (s < 0)
            continue;
        TConnectionSlot &slot = ex.Slots[size_t(s)];
        if (c.Color != 0)
            slot.Color = TColor(c.Color);
        slot.Dialect = DialectOfStoredName(c.Dialect);
        if (slot.Editor)
            slot.Editor->SetDialect(slot.Dialect);
        if (slot.Builder)
            slot.Builder->SetDialect(slot.Dialect);
        if (!c.SSHHost.isEmpty())
            MoveTunnel(tunnels[i], slot);
    }

    const TProjectTabPlan plan = PlanProjectTabs(p, restored);
    const auto slotFor = [&](int connection) -> TConnectionSlot * {
        const int s = connection >= 0 ? slotOf[size_t(connection)] : -1;
        return s >= 0 ? &ex.Slots[size_t(s)] : nullptr;
    };

    // Each connection's first tab takes over the tab that registering it made; the others are added.
    std::vector<int> editorIds(p.EditorTabs.size(), -1), builderIds(p.BuilderTabs.size(), -1);
    std::vector<bool> editorTaken(count, false), builderTaken(count, false);
    // Builder tabs first: switching to one writes its SQL into the editor, which the editor tabs then replace.
    if (qb) {
        for (size_t j = 0; j < p.BuilderTabs.size(); ++j) {
            const TProjectBuilderTab &t = p.BuilderTabs[j];
            const int target = plan.BuilderTabConnection[j];
            TConnectionSlot *slot = slotFor(target);
            int id = -1;
            if (slot && !builderTaken[size_t(target)] && slot->BuilderTabId >= 0) {
                builderTaken[size_t(target)] = true;
                id = slot->BuilderTabId;
                qb->RenameQueryTab(id, t.Name);
            } else {
                qb->SetSuspendEditorTabSync(true);
                id = slot ? qb->AddQueryTab(t.Name, slot->GroupId, slot->Name, int(slot->Color))
                          : qb->AddQueryTab(t.Name, -1, t.ConnName, t.ConnColor);
                qb->SetSuspendEditorTabSync(false);
            }
            qb->SwitchToQueryTab(id);
            if (!t.State.isEmpty())
                qb->RestoreStateJSON(t.State);
            builderIds[j] = id;
        }
        if (p.HasSnippets) {
            std::vector<TQBSnippet> &list = qb->GetSnippets();
            list.clear();
            for (const TProjectSnippet &s : p.Snippets) {
                const int id = qb->NextSnippetId++;
                list.push_back({id, s.Title.isEmpty() ? QStringLiteral("Snippet %1").arg(id) : s.Title,
                                s.Category.isEmpty() ? QStringLiteral("General") : s.Category, s.SQL, s.Tags});
            }
            // The editor's completion offers the restored snippets too.
            qb->PushSnippetsToEditor();
        }
    }
    if (ed) {
        for (size_t j = 0; j < p.EditorTabs.size(); ++j) {
            const TProjectEditorTab &t = p.EditorTabs[j];
            const int target = plan.EditorTabConnection[j];
            TConnectionSlot *slot = slotFor(target);
            int id = -1;
            if (slot && !editorTaken[size_t(target)] && ed->FindTab(slot->EditorTabId)) {
                editorTaken[size_t(target)] = true;
                id = slot->EditorTabId;
                ed->ActivateTabNoSync(id);
                ed->SetText(t.SQL);
                ed->StoreActiveTab();
                ed->FindTab(id)->Name = t.Title;
            } else {
                ed->SuspendBuilderTabSync = true;
                id = ed->AddTab(t.Title, t.SQL, slot ? slot->GroupId : -1);
                ed->SuspendBuilderTabSync = false;
                if (TEditorTab *tab = ed->FindTab(id)) {
                    // A tab whose connection was left out must not join the group on show.
                    tab->GroupId = slot ? slot->GroupId : -1;
                    if (slot)
                        ed->SetTabConnection(id, slot->Connection);
                }
            }
            if (TEditorTab *tab = ed->FindTab(id)) {
                // The project holds the text just restored: nothing of it is unsaved.
                ed->MarkTabSaved(id);
                // The saved text is the user's: the builder's SQL of the restored diagram must not replace it.
                if (!t.SQL.trimmed().isEmpty())
                    tab->KeptText = t.SQL;
            }
            editorIds[j] = id;
        }
    }
    // The k-th builder tab of a connection goes with its k-th editor tab.
    if (ed && qb) {
        for (int target = -1; target < int(count); ++target) {
            std::vector<int> bs, es;
            for (size_t j = 0; j < builderIds.size(); ++j)
                if (plan.BuilderTabConnection[j] == target)
                    bs.push_back(builderIds[j]);
            for (size_t j = 0; j < editorIds.size(); ++j)
                if (plan.EditorTabConnection[j] == target)
                    es.push_back(editorIds[j]);
            for (size_t k = 0; k < bs.size() && k < es.size(); ++k) {
                qb->SetQueryTabEditorTab(bs[k], es[k]);
                if (TEditorTab *tab = ed->FindTab(es[k]))
                    tab->BuilderTabId = bs[k];
            }
        }
    }

    for (int i = 0; i < int(ex.Slots.size()); ++i)
        if (ex.Slots[size_t(i)].Name.compare(p.ActiveConnection, Qt::CaseInsensitive) == 0) {
            ex.ActivateSlot(i);
            break;
        }
    for (size_t j = 0; ed && j < p.EditorTabs.size(); ++j)
        if (p.EditorTabs[j].Id == p.ActiveEditorTab) {
            ed->ActivateTab(editorIds[j]);
            break;
        }
    for (size_t j = 0; qb && j < p.BuilderTabs.size(); ++j)
        if (p.BuilderTabs[j].Id == p.ActiveBuilderTab) {
            qb->SwitchToQueryTab(builderIds[j]);
            break;
        }
    ex.RebuildTree();
}

bool SaveWorkspaceProject(const QString &path, TPalvenor &ex, TSQLEditor *ed, TOstrivel *qb, QString *error,
                          TProjectForm form, const TProjectLayout &layout)
{
    // A close of the window while the file is written asks for a save again: that one waits.
    static bool saving = false;
    if (saving) {
        if (error)
            *error = QStringLiteral("The project is being saved");
        return false;
    }
    TWorkspaceProject project = CollectWorkspace(ex, ed, qb);
    project.Layout = layout;
    // The file now holds every tab's text, so none of it is unsaved any more.
    for (TProjectEditorTab &t : project.EditorTabs)
        t.Modified = false;
    // The file of a long text takes a while to make: beside the window, which takes no input meanwhile.
    bool written = false;
    QByteArray stamp;
    saving = true;
    RunAndWait(nullptr, [&] {
        written = WriteProjectFile(path, project, error, form);
        if (written)
            stamp = ProjectFileStamp(path);
    });
    saving = false;
    if (!written)
        return false;
    ex.CurrentProjectFile = path;
    ex.CurrentProjectStamp = stamp;
    if (ed)
        for (const TProjectEditorTab &t : project.EditorTabs)
            ed->MarkTabSaved(t.Id);
    return true;
}

bool ProjectChangedOnDisk(const TPalvenor &ex, const QString &path)
{
    if (path.isEmpty() || path != ex.CurrentProjectFile || ex.CurrentProjectStamp.isEmpty())
        return false;
    // The file of a long text takes a while to read and hash: beside the window.
    QByteArray stamp;
    RunAndWait(nullptr, [&] { stamp = ProjectFileStamp(path); });
    return stamp != ex.CurrentProjectStamp;
}

bool LoadWorkspaceProject(const QString &path, TPalvenor &ex, TSQLEditor *ed, TOstrivel *qb, QString *error,
                          QStringList *notes, TProjectForm *form, TProjectLayout *layout)
{
    TWorkspaceProject project;
    QByteArray stamp;
    // Read and parsed beside the window, as a file of long texts takes a while.
    bool read = false;
    RunAndWait(nullptr, [&] { read = ReadProjectFile(path, &project, error, notes, form, &stamp); });
    if (!read)
        return false;
    ApplyWorkspace(project, ex, ed, qb, notes);
    if (layout)
        *layout = project.Layout;
    ex.CurrentProjectFile = path;
    ex.CurrentProjectStamp = stamp;
    return true;
}

} // namespace qv
