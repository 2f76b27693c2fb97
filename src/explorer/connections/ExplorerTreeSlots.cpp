// Connection slots: registration, activation, dialect detection and colours,
// the after-connect hook, closing, and the double-click on tables and stored
// definitions that opens connections and feeds the builder.
#include "explorer/ExplorerTree.h"
#include "explorer/connections/SshTunnel.h"

#include "explorer/connections/ConnectionFiles.h"
#include "platform/SqlQuote.h"
#include "platform/SQLDialectInfo.h"
#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
#include "platform/CancelGroup.h"
#include "platform/Connection.h"
#include "platform/ConnectionLimits.h"
#include "platform/Dialogs.h"
#include "platform/MemTable.h"
#include "platform/SafeFormat.h"

#include <QApplication>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QMetaMethod>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace qv {

TConnectionSlot *TPalvenor::ActiveSlot()
{
    if (ActiveSlotIndex < 0 || ActiveSlotIndex >= int(Slots.size()))
        return nullptr;
    return &Slots[ActiveSlotIndex];
}

TDBConnection *TPalvenor::ActiveConnection()
{
    TConnectionSlot *s = ActiveSlot();
    return s ? s->Connection : nullptr;
}

TSQLDialect TPalvenor::ActiveDialect()
{
    TConnectionSlot *s = ActiveSlot();
    return s ? s->Dialect : sdStandard;
}

bool TPalvenor::SupportsViews() { return DialectInfo(ActiveDialect()).Objects.Views; }
bool TPalvenor::SupportsTriggers() { return DialectInfo(ActiveDialect()).Objects.Triggers; }
bool TPalvenor::SupportsSequences() { return DialectInfo(ActiveDialect()).Objects.Sequences; }
bool TPalvenor::SupportsProcedures() { return DialectInfo(ActiveDialect()).Objects.Procedures; }
bool TPalvenor::SupportsForeignKeys() { return DialectInfo(ActiveDialect()).Objects.ForeignKeys; }

// The stored driver id decides; for ids without a dialect of their own (ODBC)
// the extension of an open connection's database file does.
TSQLDialect TPalvenor::DetectDialect(const TDBConnection *conn)
{
    if (!conn)
        return sdStandard;
    const TSQLDialect byId = DialectFromDriverID(conn->DriverID());
    if (byId != sdStandard || !conn->Connected())
        return byId;
    const QString ext = QFileInfo(conn->Param(QStringLiteral("Database"))).suffix().toLower();
    if (ext == QLatin1String("gdb") || ext == QLatin1String("fdb"))
        return sdFirebird;
    if (ext == QLatin1String("sqlite") || ext == QLatin1String("db"))
        return sdSQLite;
    return sdStandard;
}

TColor TPalvenor::SlotColor(const QString &driverId, int groupId)
{
    static const struct { const char *Subs[2]; TColor Color; } rules[] = {
        {{"FB", "FIREBIRD"}, 0xE07030}, {{"PG", "POSTGRES"}, 0x3080E0}, {{"SQLITE", nullptr}, 0x30A060},
        {{"MYSQL", "MARIA"}, 0xE05050}, {{"MSSQL", "SQL"}, 0x6070CC}, {{"ORA", nullptr}, 0xCC6030},
        {{"IB", "INTERBASE"}, 0xA030C0},
    };
    const QString up = driverId.toUpper();
    for (const auto &r : rules)
        for (const char *s : r.Subs)
            if (s && up.contains(QLatin1String(s)))
                return r.Color;
    return ConnectionPaletteColour(groupId);
}

void TPalvenor::ApplyLocalSQLSettings(TConnectionSlot &slot)
{
    if (!slot.Connection)
        return;
    const int type = slot.Connection->Param(QStringLiteral("LocalSQLType")).toInt();
    if (type <= 0)
        return;
    slot.LocalSQLType = type;
    slot.LocalSQLFolder = slot.Connection->Param(QStringLiteral("LocalSQLFolder"));
    slot.LocalSQLExt = slot.Connection->Param(QStringLiteral("LocalSQLExt"));
}

void TPalvenor::AddSlotNode(const TConnectionSlot &slot)
{
    setUpdatesEnabled(false);
    const QString text = slot.LocalSQLType != lstNone
        ? QStringLiteral("[LocalSQL] ") + slot.Name + QStringLiteral("  (") + QString::number(slot.TableNames.size()) + QStringLiteral(" file)")
        : QStringLiteral("DB: ") + slot.Name + QStringLiteral("  [") + DialectDisplayName(slot.Dialect) + QLatin1Char(']');
    QTreeWidgetItem *node = AddChildNode(nullptr, text, 2, TExplorerNodeKind::nkConnection, slot.Name,
                                         slot.Connection ? slot.Connection->ConnectionName : QString());
    AddPlaceholder(node);
    setUpdatesEnabled(true);
}

int TPalvenor::AddConnection(TDBConnection *conn, TExplorerEditorLink *editor, const QString &name, TExplorerBuilderLink *builder)
{
    if (!conn)
        return -1;
    TConnectionSlot slot;
    slot.Connection = conn;
    slot.Editor = editor;
    slot.Builder = builder;
    slot.Name = !name.isEmpty() ? name : !conn->ConnectionName.isEmpty() ? conn->ConnectionName : conn->DriverID();
    slot.Dialect = DetectDialect(conn);
    slot.GroupId = FNextGroupId++;
    const int i = int(Slots.size());
    slot.Color = SlotColor(conn->DriverID(), slot.GroupId);
    ApplyLocalSQLSettings(slot);
    if (editor) {
        editor->SetSuspendBuilderTabSync(true);
        slot.EditorTabId = editor->AddTab(slot.Name, QString(), slot.GroupId);
        editor->SetSuspendBuilderTabSync(false);
        if (slot.EditorTabId >= 0)
            editor->SetTabConnection(slot.EditorTabId, conn);
    }
    if (builder) {
        builder->SetSuspendEditorTabSync(true);
        slot.BuilderTabId = builder->AddQueryTab(slot.Name, slot.GroupId, slot.Color, slot.Name);
        builder->SetSuspendEditorTabSync(false);
        if (slot.EditorTabId >= 0 && slot.BuilderTabId >= 0) {
            builder->SetQueryTabEditorTab(slot.BuilderTabId, slot.EditorTabId);
            editor->SetTabBuilderTabId(slot.EditorTabId, slot.BuilderTabId);
        }
    }
    slot.ActiveBuilderTabId = slot.BuilderTabId;
    slot.AfterConnectHook = connect(conn, &TDBConnection::AfterConnect, this, [this, conn] { SlotAfterConnect(conn); });
    WatchSlotLink(conn);
    Slots.push_back(slot);
    AddSlotNode(Slots.back());
    SetActiveSlot(i);
    return i;
}

void TPalvenor::SetActiveSlot(int index)
{
    if (index < 0 || index >= int(Slots.size()))
        return;
    ActiveSlotIndex = index;
    TConnectionSlot &s = Slots[index];
    if (s.Editor) {
        s.Editor->SetGroupConnection(s.GroupId, s.Connection);
        s.Editor->SetTabGroupFilter(s.GroupId);
        s.Editor->SetExecConnection(s.Connection);
    }
    if (s.Builder) {
        if (s.Editor)
            s.Builder->SetSQLEditor(s.Editor);
        s.Builder->SwitchToQueryGroup(s.GroupId);
        s.Builder->SetConnection(s.Connection);
    }
    if (s.Connection && s.Connection->Connected())
        FeedEditorSchema(s);
    emit OnActiveConnChanged();
}

void TPalvenor::ActivateSlot(int index)
{
    if (index < 0 || index >= int(Slots.size()))
        return;
    SetActiveSlot(index);
    RebuildTree();
}

void TPalvenor::SetAutoDetectDialect(bool value)
{
    AutoDetectDialect = value;
    if (value && ActiveSlot() && ActiveSlot()->Connection)
        ActiveSlot()->Dialect = DetectDialect(ActiveSlot()->Connection);
}

// The tree and the windows it feeds use a slot's connection on the window's
// thread: a link the server closed is opened again on a worker.
void TPalvenor::WatchSlotLink(TDBConnection *conn)
{
    conn->RenewOffThread = true;
    connect(conn, &TDBConnection::LinkRenewed, this, [this, conn](bool tx, const QString &e) { SlotLinkRenewed(conn, tx, e); });
}

bool TPalvenor::LinkUpOrQueue(TDBConnection *conn, std::function<void()> then)
{
    // Asking for the link finds one the server closed and starts its renewal.
    if (!conn || conn->Database().isValid() || !conn->Renewing())
        return true;
    FLinkWaiters[conn].push_back(std::move(then));
    return false;
}

void TPalvenor::SlotLinkRenewed(TDBConnection *conn, bool lostTransaction, const QString &error)
{
    // What waited for the link runs now; a link that did not open takes it along (the log says why).
    std::vector<std::function<void()>> waiting;
    if (const auto it = FLinkWaiters.find(conn); it != FLinkWaiters.end()) {
        waiting = std::move(it->second);
        FLinkWaiters.erase(it);
    }
    const auto runWaiting = qScopeGuard([&] {
        if (error.isEmpty())
            for (const auto &then : waiting)
                then();
    });
    QString name = conn->ConnectionName;
    for (const TConnectionSlot &s : Slots)
        if (s.Connection == conn)
            name = s.Name;
    QString text;
    if (!error.isEmpty())
        text = Fmt(Tr(QStringLiteral("tree.link_renew_failed")), name, error);
    else
        text = Fmt(Tr(lostTransaction ? QStringLiteral("tree.link_renewed_tx") : QStringLiteral("tree.link_renewed")), name);
    if (Editor)
        Editor->LogMessage(text, lostTransaction || !error.isEmpty());
}

void TPalvenor::SlotAfterConnect(TDBConnection *conn)
{
    for (int i = 0; i < int(Slots.size()); ++i) {
        TConnectionSlot &s = Slots[i];
        if (s.Connection != conn)
            continue;
        // A new session may see another schema; a read of the old one is dropped.
        s.SchemaFed = false;
        s.SchemaReading = false;
        ++s.SchemaSession;
        ApplyLocalSQLSettings(s);
        if (AutoDetectDialect) {
            s.Dialect = DetectDialect(conn);
            if (s.Editor)
                s.Editor->SetDialect(s.Dialect);
            if (s.Builder)
                s.Builder->SetDialect(s.Dialect);
        }
        SetActiveSlot(i);
        break;
    }
    emit OnAfterConnect(conn);
}

// The completion data is read once per open session, with one catalogue query
// per kind on a connection of the worker's own; later activations hand the same
// data over, so expanding nodes never reads the catalogue again.
void TPalvenor::RequestSlotSchema(TConnectionSlot &slot)
{
    if (slot.SchemaFed || slot.SchemaReading || !slot.Connection || !slot.Connection->Connected())
        return;
    slot.SchemaReading = true;
    const int group = slot.GroupId, session = slot.SchemaSession;
    ShowSchemaStatus(Fmt(Tr(QStringLiteral("tree.schema_reading")), slot.Name), false);
    if (!CanOpenCopy(*slot.Connection)) {
        // Only this connection sees an in-memory database, whose catalogue holds
        // no more than the files the user loaded into it.
        ApplySchemaRead(group, session, ReadSchemaInfo(*slot.Connection));
        return;
    }
    auto stop = std::make_shared<TCancelGroup>(TCancelGroup::TStop::Abort);
    slot.SchemaStop = stop;
    auto *watcher = new QFutureWatcher<TSchemaInfo>(this);
    connect(watcher, &QFutureWatcher<TSchemaInfo>::finished, this, [this, watcher, group, session, stop] {
        watcher->deleteLater();
        // A read stopped here was reported when it was stopped.
        if (!stop->Flag)
            ApplySchemaRead(group, session, watcher->result());
    });
    // A read past its limit is stopped and fails now; its worker ends on its own.
    const int limit = ReadConnectionLimits().SchemaReadS;
    QTimer::singleShot(std::chrono::seconds(limit), watcher, [this, group, session, stop, limit] {
        stop->Cancel();
        TSchemaInfo late;
        late.Ok = false;
        late.Error = Fmt(Tr(QStringLiteral("tree.schema_time_limit")), limit);
        ApplySchemaRead(group, session, late);
    });
    watcher->setFuture(QtConcurrent::run([params = slot.Connection->Params, stop] { return ReadSchemaInfoFromParams(params, stop.get()); }));
}

void TPalvenor::ApplySchemaRead(int groupId, int session, const TSchemaInfo &info)
{
    int index = -1;
    for (int i = 0; i < int(Slots.size()) && index < 0; ++i)
        if (Slots[i].GroupId == groupId)
            index = i;
    // A slot closed or reconnected meanwhile has no use for this read.
    if (index < 0 || Slots[index].SchemaSession != session) {
        if (std::none_of(Slots.begin(), Slots.end(), [](const TConnectionSlot &s) { return s.SchemaReading; }))
            ShowSchemaStatus(QString(), false);
        return;
    }
    TConnectionSlot &s = Slots[index];
    s.SchemaReading = false;
    // A failed read is not retried on every activation; a reconnect reads again.
    s.SchemaFed = true;
    TDBConnection *conn = s.Connection;
    if (!info.Ok) {
        ShowSchemaStatus(Fmt(Tr(QStringLiteral("tree.schema_failed")), s.Name) + info.Error, true);
        emit OnSchemaRead(conn, false, info.Error);
        return;
    }
    s.SchemaTables = info.Tables;
    s.SchemaColumns = info.Columns;
    s.SchemaRoutines = info.Routines;
    if (std::none_of(Slots.begin(), Slots.end(), [](const TConnectionSlot &x) { return x.SchemaReading; })) {
        // The rest of the schema is read: the views it could not read are named, not an error.
        QStringList broken;
        for (qsizetype i = 0; i < info.Broken.size(); ++i) {
            const QString why = info.BrokenErrors.value(i).trimmed();
            broken << (why.isEmpty() ? info.Broken[i] : info.Broken[i] + QStringLiteral(" (") + why + QLatin1Char(')'));
        }
        ShowSchemaStatus(broken.isEmpty() ? QString() : Fmt(Tr(QStringLiteral("tree.schema_broken_views")), s.Name)
                                                            + broken.join(QStringLiteral(", ")),
                         false);
    }
    // The editor holds the completion of the active slot only.
    if (index == ActiveSlotIndex && conn && conn->Connected())
        HandSchemaToEditor(s);
    emit OnSchemaRead(conn, true, QString());
}

void TPalvenor::HandSchemaToEditor(TConnectionSlot &slot)
{
    if (!slot.Editor)
        return;
    // A connection without tables hands its empty schema too: the completion keeps no other's.
    slot.Editor->SetSchemaInfo(slot.SchemaTables, slot.SchemaColumns);
    slot.Editor->SetSchemaRoutines(slot.SchemaRoutines);
    slot.Editor->SetDialect(slot.Dialect);
    if (slot.LocalSQLType == lstNone && !slot.SchemaTables.isEmpty())
        slot.TableNames = slot.SchemaTables;
}

void TPalvenor::FeedEditorSchema(TConnectionSlot &slot)
{
    if (!slot.Connection || !slot.Connection->Connected() || !slot.Editor)
        return;
    if (!slot.SchemaFed) {
        // The dialect is known now; the editor and the builder it drives must not
        // switch it later, in the middle of whatever the user does meanwhile.
        slot.Editor->SetDialect(slot.Dialect);
        // Until this connection's schema is read the completion offers none of another's.
        slot.Editor->SetSchemaInfo({}, {});
        slot.Editor->SetSchemaRoutines({});
        RequestSlotSchema(slot);
        return;
    }
    HandSchemaToEditor(slot);
}

void TPalvenor::ExecuteActiveQuery()
{
    TConnectionSlot *s = ActiveSlot();
    if (s && s->Builder && s->Connection && s->Connection->Connected()) {
        const int t = s->ActiveBuilderTabId >= 0 ? s->ActiveBuilderTabId : s->BuilderTabId;
        if (t >= 0)
            s->Builder->SwitchToQueryTab(t);
        s->Builder->ExecuteQuery(s->Connection);
        return;
    }
    TDBConnection *c = ActiveConnection();
    if (QueryBuilder && c && c->Connected())
        QueryBuilder->ExecuteQuery(c);
}

void TPalvenor::StopSSHTunnel(TConnectionSlot &slot)
{
    StopTunnel(slot);
}

// Undoes one slot: its hook, its tab groups, its tunnel and its connection.
void TPalvenor::ReleaseSlot(TConnectionSlot &s)
{
    if (s.SchemaStop)
        s.SchemaStop->Cancel();
    QObject::disconnect(s.AfterConnectHook);
    FLinkWaiters.erase(s.Connection);
    if (s.Editor)
        s.Editor->RemoveGroupTabs(s.GroupId);
    if (s.Builder)
        s.Builder->RemoveQueryGroup(s.GroupId);
    if (s.Connection) {
        if (s.Editor && s.Editor->ExecConnection() == s.Connection)
            s.Editor->SetExecConnection(nullptr);
        StopSSHTunnel(s);
        s.Connection->Close();
        delete s.Connection;
        s.Connection = nullptr;
    }
    StopSSHTunnel(s);
}

void TPalvenor::CloseAllConnections()
{
    if (Slots.empty())
        return;
    setUpdatesEnabled(false);
    for (int i = int(Slots.size()) - 1; i >= 0; --i)
        ReleaseSlot(Slots[i]);
    setUpdatesEnabled(true);
    Slots.clear();
    ActiveSlotIndex = -1;
    ShowSchemaStatus(QString(), false);
    ActiveTableNames.clear();
    FilterMatches.clear();
    FilterMatchIndex = -1;
    if (SearchBox())
        SearchBox()->clear();
    RebuildTree();
    emit OnActiveConnChanged();
}

void TPalvenor::ResetWorkspace()
{
    CloseAllConnections();
    FilterActive = false;
    FilterText.clear();
    ContextNode = nullptr;
    CurrentProjectFile.clear();
}

void TPalvenor::RemoveConnection(TDBConnection *conn)
{
    for (int i = 0; i < int(Slots.size()); ++i) {
        if (Slots[i].Connection != conn)
            continue;
        // Groups are addressed by the slot's own id, so the other slots keep their tabs.
        ReleaseSlot(Slots[i]);
        Slots.erase(Slots.begin() + i);
        if (std::none_of(Slots.begin(), Slots.end(), [](const TConnectionSlot &s) { return s.SchemaReading; }))
            ShowSchemaStatus(QString(), false);
        const bool wasActive = ActiveSlotIndex == i;
        if (ActiveSlotIndex >= int(Slots.size()))
            ActiveSlotIndex = int(Slots.size()) - 1;
        else if (ActiveSlotIndex > i)
            --ActiveSlotIndex;
        // With the active slot gone the editor and the builder each picked a tab of
        // their own; both now show the slot that becomes active, as its strip marks.
        if (wasActive && ActiveSlotIndex >= 0) {
            ActivateSlot(ActiveSlotIndex);
            return;
        }
        // The last connection went: its tables leave the completion with it.
        if (wasActive && Editor) {
            Editor->SetSchemaInfo({}, {});
            Editor->SetSchemaRoutines({});
        }
        RebuildTree();
        emit OnActiveConnChanged();
        return;
    }
}

int TPalvenor::GetConnectedConnections(std::vector<TDBConnection *> *list, QStringList *names)
{
    if (list)
        list->clear();
    if (names)
        names->clear();
    int n = 0;
    for (const TConnectionSlot &s : Slots) {
        if (!s.Connection || !s.Connection->Connected())
            continue;
        if (list)
            list->push_back(s.Connection);
        if (names) {
            QString name = s.Name;
            if (name.isEmpty())
                name = s.Connection->Param(QStringLiteral("Database"));
            if (name.isEmpty())
                name = QStringLiteral("Conn") + QString::number(n + 1);
            names->append(name);
        }
        ++n;
    }
    return n;
}

void TPalvenor::ExpandRootNodes()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setExpanded(true);
}

void TPalvenor::SendTableToBuilder(TConnectionSlot &slot, const QString &schema, const QString &table)
{
    TDBConnection *conn = slot.Connection;
    const bool up = LinkUpOrQueue(conn, [this, conn, schema, table] {
        for (TConnectionSlot &s : Slots)
            if (s.Connection == conn) {
                SendTableToBuilder(s, schema, table);
                return;
            }
    });
    if (!up || !conn || !conn->Connected())
        return;
    QString error, openError;
    std::optional<TCatalogTableInfo> info;
    if (!RunCatalogReadOffThread(nullptr, *conn, [&](const TDBConnection &c) { info = ReadTableInfo(c, schema, table, &error); }, &openError)) {
        info.reset();
        error = openError;
    }
    if (!info) {
        ShowError(this, QStringLiteral("Error"), Tr(QStringLiteral("msg.error_prefix")) + error);
        return;
    }
    // The slots may have changed while the read waited.
    const auto same = std::find_if(Slots.begin(), Slots.end(), [conn](const TConnectionSlot &s) { return s.Connection == conn; });
    if (same == Slots.end())
        return;
    TExplorerBuilderLink *builder = same->Builder ? same->Builder : QueryBuilder;
    if (builder) {
        if (same->Builder)
            same->ActiveBuilderTabId = same->Builder->GetActiveQueryTabId();
        builder->AddTableFromConnection(conn, *info, -1, -1);
    } else {
        emit OnTableToBuilder(conn, *info);
    }
}

void TPalvenor::DoubleClickNode(QTreeWidgetItem *node)
{
    TExplorerNodeData *rec = NodeData(node);
    if (!rec)
        return;
    if (rec->Kind == TExplorerNodeKind::nkTable) {
        const QString name = rec->Name, schema = rec->Extra;
        TConnectionSlot *slot = ActiveSlot();
        const int nodeSlot = SlotIndexOfNode(node);
        if (nodeSlot >= 0 && nodeSlot != ActiveSlotIndex) {
            SetActiveSlot(nodeSlot);
            slot = ActiveSlot();
        }
        if (slot && slot->LocalSQLType != lstNone) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const bool loaded = LocalSQLTableLoader ? LocalSQLTableLoader(this, *slot, name) : LoadLocalSQLTable(*slot, name);
            QApplication::restoreOverrideCursor();
            if (!loaded)
                return;
            node->setText(0, name + QStringLiteral(" [") + Tr(QStringLiteral("tree.localsql.done")) + QLatin1Char(']'));
            bool present = false;
            for (const QString &n : ActiveTableNames)
                present = present || n.compare(name, Qt::CaseInsensitive) == 0;
            if (!present)
                ActiveTableNames << name;
            slot->SchemaFed = false;
            FeedEditorSchema(*slot);
            if (Editor && slot->Connection && slot->Connection->Connected()) {
                Editor->SetSuspendBuilderTabSync(true);
                Editor->AddTab(name, QStringLiteral("SELECT * FROM ") + QuoteSqlIdent(name, slot->Dialect), slot->GroupId);
                Editor->SetSuspendBuilderTabSync(false);
            }
            SendTableToBuilder(*slot, schema, name);
            if (node->parent())
                node->parent()->setText(0, Tr(QStringLiteral("tree.tables")) + QStringLiteral(" (") + QString::number(node->parent()->childCount())
                                               + QStringLiteral(") - ") + Tr(QStringLiteral("tree.tables_load_hint")));
            return;
        }
        if (IsAssigned(QMetaMethod::fromSignal(&TPalvenor::OnTableSelected))) {
            emit OnTableSelected(name);
            return;
        }
        if (slot)
            SendTableToBuilder(*slot, schema, name);
        return;
    }
    if (rec->Kind == TExplorerNodeKind::nkConnectionDef) {
        const QString d = rec->Extra; // copied: activating a slot rebuilds the tree
        ConnectDefinition(d);
    }
}

bool TPalvenor::ConnectDefinition(const QString &d, QString *errorOut)
{
    // The server is reached while the window goes on: a second connect meanwhile (from the
    // menu, say) is refused, or the same definition would open two slots of one name.
    if (FConnectingDefinition)
        return false;
    FConnectingDefinition = true;
    const auto done = qScopeGuard([this] { FConnectingDefinition = false; });
    const bool table = DataSourceInUse();
    const QString key = table ? d : QFileInfo(d).completeBaseName();
    for (int i = 0; i < int(Slots.size()); ++i) {
        const TConnectionSlot &s = Slots[i];
        if ((s.Connection && s.Connection->Param(QStringLiteral("Database")).compare(d, Qt::CaseInsensitive) == 0)
            || s.Name.compare(key, Qt::CaseInsensitive) == 0) {
            ActivateSlot(i);
            emit OnConnectionFileSelected(d);
            ExpandRootNodes();
            return true;
        }
    }
    QString error;
    std::unique_ptr<TDBConnection> conn;
    // The server is first reached off the UI thread, so a host that does not answer never freezes the window.
    const TOpenProbe probe = [this](const QStringList &p, QString *e) { return ProbeOpenOffThread(this, p, e); };
    if (table) {
        QString params;
        const int nameField = DataSource->FieldIndex(QStringLiteral("NAME"));
        const int paramsField = DataSource->FieldIndex(QStringLiteral("PARAMS"));
        for (int r = 0; nameField >= 0 && paramsField >= 0 && r < DataSource->RecordCount(); ++r)
            if (DataSource->Value(r, nameField).toString().trimmed().compare(d, Qt::CaseInsensitive) == 0) {
                params = DataSource->Value(r, paramsField).toString();
                break;
            }
        if (params.trimmed().isEmpty()) {
            error = Tr(QStringLiteral("msg.conn_params_empty")) + d;
            ShowError(this, QStringLiteral("Error"), error);
            if (errorOut)
                *errorOut = error;
            return false;
        }
        conn = OpenParamsText(params, &error, probe);
        if (!conn) {
            error = Tr(QStringLiteral("msg.conn_failed")) + error;
            ShowError(this, QStringLiteral("Error"), error);
            if (errorOut)
                *errorOut = error;
            return false;
        }
        conn->ConnectionName = d;
    } else {
        conn = LoadFdcFile(d, &error, probe);
        if (!conn) {
            error = Tr(QStringLiteral("msg.conn_failed")) + error;
            ShowError(this, QStringLiteral("Error"), error);
            if (errorOut)
                *errorOut = error;
            emit OnConnectionFileSelected(d);
            ExpandRootNodes();
            return false;
        }
    }
    TDBConnection *raw = conn.release();
    const int i = AddConnection(raw, Editor, key, QueryBuilder);
    if (i >= 0 && AutoDetectDialect)
        Slots[i].Dialect = DetectDialect(raw);
    emit OnNewConnection(d, false);
    emit OnConnectionFileSelected(d);
    ExpandRootNodes();
    return true;
}

} // namespace qv
