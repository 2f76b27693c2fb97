// The explorer's node model: records, placeholders, lazy expansion, and the
// loaders of the first tree levels (root, connection, connection info).
#include "explorer/ExplorerTree.h"

#include "platform/SQLDialectInfo.h"
#include "explorer/connections/StoredSecrets.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/MemTable.h"

#include <QDir>
#include <QSet>
#include <QFileInfo>

namespace qv {

// FNodeRecords owns the record and the tree item keeps only its raw address. Each record is
// allocated on its own, so its address stays the same while the container grows. Deleting a row
// does not free its record; RebuildTree drops them all together.
TExplorerNodeData *TPalvenor::NewNodeData(int kind, const QString &name, const QString &extra)
{
    auto rec = std::make_unique<TExplorerNodeData>();
    rec->Kind = kind;
    rec->Name = name;
    rec->Extra = extra;
    FNodeRecords.push_back(std::move(rec));
    return FNodeRecords.back().get();
}

// Placeholders and message rows store nothing under this role, and the missing value converts to
// 0, hence null. Callers rely on that to tell real nodes from plain rows, so the result has to be
// checked.
TExplorerNodeData *TPalvenor::NodeData(const QTreeWidgetItem *node)
{
    if (!node)
        return nullptr;
    return reinterpret_cast<TExplorerNodeData *>(node->data(0, Qt::UserRole).value<quintptr>());
}

int TPalvenor::NodeImage(const QTreeWidgetItem *node)
{
    const QVariant v = node ? node->data(0, Qt::UserRole + 1) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

// The index is stored even when it is outside the image list, and only the icon is then left
// empty. With 10 images, index 18 shows no icon, yet NodeImage still returns 18.
void TPalvenor::SetNodeImage(QTreeWidgetItem *node, int imageIndex)
{
    node->setData(0, Qt::UserRole + 1, imageIndex);
    const auto &images = FImages;
    node->setIcon(0, imageIndex >= 0 && imageIndex < int(images.size()) ? images[imageIndex] : QIcon());
}

// A null parent makes a top-level row. Image and record are set before the row enters the tree, so
// whatever reacts to the insertion finds a complete node. A node that can be expanded also needs
// AddPlaceholder from the caller.
QTreeWidgetItem *TPalvenor::AddChildNode(QTreeWidgetItem *parent, const QString &text, int imageIndex, int kind,
                                         const QString &name, const QString &extra)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    SetNodeImage(item, imageIndex);
    item->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(quintptr(NewNodeData(kind, name, extra))));
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

// Unlike AddChildNode, this attaches no record, so the row can neither be expanded by ExpandNode
// nor get a context menu. A negative index leaves it without an image.
QTreeWidgetItem *TPalvenor::AddMessageRow(QTreeWidgetItem *parent, const QString &text, int imageIndex)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    if (imageIndex >= 0)
        SetNodeImage(item, imageIndex);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

// The dummy child makes Qt draw the expand arrow and tells ExpandNode that the real children are
// still to be loaded.
void TPalvenor::AddPlaceholder(QTreeWidgetItem *parent)
{
    auto *item = new QTreeWidgetItem(QStringList{PlaceholderText});
    parent->addChild(item);
}

// Only the text of the first child is compared, so a real first child with that same text would be
// taken for the placeholder.
bool TPalvenor::HasPlaceholder(const QTreeWidgetItem *node)
{
    return node && node->childCount() > 0 && node->child(0)->text(0) == PlaceholderText;
}

void TPalvenor::RemovePlaceholder(QTreeWidgetItem *node)
{
    // takeChild passes ownership to the caller, so the row has to be deleted here.
    if (HasPlaceholder(node))
        delete node->takeChild(0);
}

void TPalvenor::DeleteChildren(QTreeWidgetItem *node)
{
    // The filter matches and ContextNode refer to rows of the tree, so they are cleared of
    // everything below the node before those rows are deleted; afterwards they would dangle.
    for (int i = 0; i < node->childCount(); ++i)
        ForgetFilterMatchesUnder(node->child(i));
    if (ContextNode && ContextNode != node) {
        // Climbs from the context node: meeting the given node on the way means that it lies below
        // and is about to go. If ContextNode is the node itself it is kept, since only the
        // children are deleted.
        for (const QTreeWidgetItem *p = ContextNode->parent(); p; p = p->parent())
            if (p == node) {
                ContextNode = nullptr;
                break;
            }
    }
    qDeleteAll(node->takeChildren());
}

void TPalvenor::ResetNode(QTreeWidgetItem *node)
{
    TExplorerNodeData *rec = NodeData(node);
    if (!rec)
        return;
    // Restores the state ExpandNode asks for: not loaded, with a placeholder. The old children
    // must go first, because HasPlaceholder looks at the first child only and AddPlaceholder
    // appends. The reload then runs at once, even if the row is collapsed on screen.
    rec->Loaded = false;
    DeleteChildren(node);
    AddPlaceholder(node);
    ExpandNode(node);
}

// Names are compared without regard to case and the first match wins; -1 means no such slot.
int TPalvenor::SlotIndexByName(const QString &name) const
{
    for (int i = 0; i < int(Slots.size()); ++i)
        if (Slots[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TPalvenor::SlotIndexOfNode(const QTreeWidgetItem *node) const
{
    // The walk starts at the node itself, so a connection row finds its own slot. The record holds
    // the slot's name and not its index, so the answer stays right when positions in Slots shift.
    // Rows outside a connection give -1.
    for (const QTreeWidgetItem *p = node; p; p = p->parent()) {
        const TExplorerNodeData *rec = NodeData(p);
        if (rec && rec->Kind == TExplorerNodeKind::nkConnection)
            return SlotIndexByName(rec->Name);
    }
    return -1;
}

void TPalvenor::SelectSlot(int index)
{
    SetActiveSlot(index);
}

void TPalvenor::ExpandNode(QTreeWidgetItem *node)
{
    TExplorerNodeData *rec = NodeData(node);
    // Each node is loaded once: a row without a record, an already loaded node or one without a
    // placeholder is left alone.
    if (!rec || rec->Loaded || !HasPlaceholder(node))
        return;
    RemovePlaceholder(node);
    // Set before the loading starts, so a nested call for the same node stops at the check above.
    // It stays set when a loader fails or adds nothing; ResetNode is the way to try again.
    rec->Loaded = true;
    // The connection that owns the node is made active first, because loaders such as
    // FillConnection read the active slot and not the node. Without this, expanding a folder of
    // connection B while A is active would show A's objects. Nodes below the root row meet no
    // connection and leave the active slot as it is.
    for (const QTreeWidgetItem *p = node; p; p = p->parent()) {
        const TExplorerNodeData *r = NodeData(p);
        if (r && r->Kind == TExplorerNodeKind::nkConnection) {
            const int slot = SlotIndexByName(r->Name);
            if (slot >= 0)
                SelectSlot(slot);
            break;
        }
    }
    // Rows and records may be replaced by the activation above; re-read the record.
    rec = NodeData(node);
    // The previous state is remembered instead of assuming true, so a caller that has already
    // switched updates off keeps them off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    std::optional<QString> error;
    switch (rec->Kind) {
    case TExplorerNodeKind::nkRoot: FillRoot(node); break;
    case TExplorerNodeKind::nkConnection: FillConnection(node); break;
    case TExplorerNodeKind::nkInfoFolder: FillConnectionInfo(node); break;
    case TExplorerNodeKind::nkTablesFolder: error = FillTables(node); break;
    case TExplorerNodeKind::nkTable: FillTable(node); break;
    case TExplorerNodeKind::nkFieldsFolder: error = FillFields(node); break;
    case TExplorerNodeKind::nkIndexesFolder: error = FillIndexes(node); break;
    case TExplorerNodeKind::nkTriggersFolder: error = FillTriggers(node); break;
    case TExplorerNodeKind::nkConstraintsFolder: error = FillConstraints(node); break;
    case TExplorerNodeKind::nkViewsFolder: error = FillViews(node); break;
    case TExplorerNodeKind::nkSequencesFolder: error = FillSequences(node); break;
    case TExplorerNodeKind::nkProceduresFolder: error = FillProcedures(node); break;
    // Kinds without a loader simply lose their placeholder and remain without children.
    default: break;
    }
    // A returned text means failure. The message is appended after any rows the loader had already
    // added.
    if (error)
        AddMessageRow(node, Tr(QStringLiteral("msg.error_prefix")) + *error, 4);
    setUpdatesEnabled(updates);
}

void TPalvenor::RebuildTree()
{
    setUpdatesEnabled(false);
    // References to rows are dropped before clear() deletes the rows, and the records are freed
    // only after it, so no row is ever left with the address of a freed record.
    FilterMatches.clear();
    FilterMatchIndex = -1;
    ContextNode = nullptr;
    clear();
    FNodeRecords.clear();
    QTreeWidgetItem *root = AddChildNode(nullptr, Tr(QStringLiteral("tree.w_root")), 0, TExplorerNodeKind::nkRoot, QString(), QString());
    // Nothing is read here: the root and every connection get just a placeholder, and their
    // content is loaded on expansion. Connections are top-level rows beside the root, not below
    // it.
    AddPlaceholder(root);
    for (const TConnectionSlot &slot : Slots) {
        QString text = QStringLiteral("DB: ") + slot.Name + QStringLiteral("  [") + DialectDisplayNames.value(slot.Dialect) + QLatin1Char(']');
        if (slot.Editor) {
            const int n = slot.Editor->TabCountInGroup(slot.GroupId);
            // The tab count appears from two upwards: one tab adds nothing, three add "(3)".
            if (n >= 2)
                text += QStringLiteral("  (") + QString::number(n) + QLatin1Char(')');
        }
        // A slot with no connection object does not count as closed, so it is neither marked nor
        // dimmed.
        const bool closed = slot.Connection && !slot.Connection->Connected();
        if (closed)
            text += Tr(QStringLiteral("tree.not_connected"));
        // Replaces the whole text built so far, including dialect, tab count and closed mark. A
        // slot "Sales" with 12 table names starts as "[LocalSQL] Sales  (12".
        if (slot.LocalSQLType != lstNone)
            text = QStringLiteral("[LocalSQL] ") + slot.Name + QStringLiteral("  (") + QString::number(slot.TableNames.size()) + QStringLiteral(" ") + Tr(QStringLiteral("tree.w_files")) + QLatin1Char(')');
        // The record keeps the bare slot name for SlotIndexByName, so the decorated text can
        // change freely.
        QTreeWidgetItem *node = AddChildNode(nullptr, text, 2, TExplorerNodeKind::nkConnection, slot.Name,
                                             slot.Connection ? slot.Connection->ConnectionName : QString());
        // Dimmed, as the mark at the end is cut off in a narrow tree.
        if (closed)
            node->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
        AddPlaceholder(node);
    }
    setUpdatesEnabled(true);
}

void TPalvenor::SetConnectionsFolder(const QString &folder)
{
    ConnectionsFolder = folder;
    if (!ConnectionsFolder.endsWith(QLatin1Char('/')) && !ConnectionsFolder.endsWith(QLatin1Char('\\')))
        ConnectionsFolder += QLatin1Char('/');
}

void TPalvenor::ReloadConnections(const QString &folder)
{
    // An empty folder keeps the current one.
    if (!folder.isEmpty())
        SetConnectionsFolder(folder);
    if (topLevelItemCount() == 0) {
        RebuildTree();
        return;
    }
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (NodeData(*it) && NodeData(*it)->Kind == TExplorerNodeKind::nkRoot) {
            // Only the root is reloaded, so open connection rows keep their loaded children. The
            // method returns straight away because the reset deletes rows, and the iterator must
            // not move on across them.
            ResetNode(*it);
            return;
        }
}

void TPalvenor::RefreshActiveTables()
{
    // Cleared before anything is looked up, so the names of an earlier connection do not survive
    // when there is no active slot.
    ActiveTableNames.clear();
    const TConnectionSlot *slot = ActiveSlot();
    if (!slot)
        return;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = topLevelItem(i);
        const TExplorerNodeData *rec = NodeData(top);
        if (!rec || rec->Kind != TExplorerNodeKind::nkConnection || rec->Name.compare(slot->Name, Qt::CaseInsensitive) != 0)
            continue;
        for (int j = 0; j < top->childCount(); ++j)
            if (NodeData(top->child(j)) && NodeData(top->child(j))->Kind == TExplorerNodeKind::nkTablesFolder) {
                // The Tables folder exists only once the connection row has been expanded; before
                // that there is nothing to reload. Expanding may replace rows, so no row pointer
                // is used after this call.
                ResetNode(top->child(j));
                return;
            }
    }
}

void TPalvenor::FillRoot(QTreeWidgetItem *node)
{
    // A data source in use replaces the folders completely; no files are listed then.
    if (DataSourceInUse()) {
        const int nameField = DataSource->FieldIndex(QStringLiteral("NAME"));
        if (DataSource->IsEmpty()) {
            AddMessageRow(node, Tr(QStringLiteral("tree.conn.datasource_empty")), 4);
            return;
        }
        if (nameField < 0) {
            AddMessageRow(node, Tr(QStringLiteral("msg.error_prefix")) + QStringLiteral("Field 'NAME' not found"), 4);
            return;
        }
        for (int r = 0; r < DataSource->RecordCount(); ++r) {
            // Names are trimmed and blank ones skipped. The name also serves as Extra, where file
            // entries carry their path.
            const QString name = DataSource->Value(r, nameField).toString().trimmed();
            if (!name.isEmpty())
                AddChildNode(node, name, 1, TExplorerNodeKind::nkConnectionDef, name, name);
        }
        return;
    }
    if (!QFileInfo(ConnectionsFolder).isDir()) {
        AddMessageRow(node, Tr(QStringLiteral("tree.w_path_missing")) + ConnectionsFolder, 4);
        return;
    }
    // The user's folder first; a file next to the program shows unless the user's
    // folder has one of the same name, which is the one that opens.
    QFileInfoList files = QDir(ConnectionsFolder).entryInfoList({QStringLiteral("*.fdc")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Canonical paths resolve links and "..", so one folder written in two ways is not listed
    // twice.
    const bool second = !ProgramConnectionsFolder.isEmpty()
                        && QFileInfo(ProgramConnectionsFolder).canonicalFilePath() != QFileInfo(ConnectionsFolder).canonicalFilePath();
    if (second) {
        // Names are compared in lower case without the suffix: "Sales.fdc" in the user's folder
        // hides "sales.fdc" of the program. The program's remaining files follow the user's, each
        // group sorted by name.
        QSet<QString> names;
        for (const QFileInfo &f : files)
            names.insert(f.completeBaseName().toLower());
        for (const QFileInfo &f : QDir(ProgramConnectionsFolder).entryInfoList({QStringLiteral("*.fdc")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            if (!names.contains(f.completeBaseName().toLower()))
                files << f;
    }
    if (files.isEmpty()) {
        AddMessageRow(node, QStringLiteral("(") + Tr(QStringLiteral("tree.w_no_fdc")) + QStringLiteral(" ") + ConnectionsFolder + QLatin1Char(')'), 4);
        return;
    }
    // Extra holds the full path, as the file name alone does not tell which of the two folders it
    // came from.
    for (const QFileInfo &f : files)
        AddChildNode(node, f.fileName(), 1, TExplorerNodeKind::nkConnectionDef, f.fileName(), f.absoluteFilePath());
}

void TPalvenor::FillConnection(QTreeWidgetItem *node)
{
    const TConnectionSlot *slot = ActiveSlot();
    // A LocalSQL slot gets its two folders without any test of a connection.
    if (slot && slot->LocalSQLType != lstNone) {
        AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.conninfo")), 3, TExplorerNodeKind::nkInfoFolder, QString(), QString()));
        AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.tables")), 5, TExplorerNodeKind::nkTablesFolder, QString(), QString()));
        return;
    }
    TDBConnection *conn = ActiveConnection();
    // Without an open connection the node stays empty, and since ExpandNode has already marked it
    // as loaded, it needs a reset or a rebuild to be filled later.
    if (!conn || !conn->Connected())
        return;
    AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.conninfo")), 3, TExplorerNodeKind::nkInfoFolder, QString(), QString()));
    AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.tables")), 5, TExplorerNodeKind::nkTablesFolder, QString(), QString()));
    if (SupportsViews())
        AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.views")), 16, TExplorerNodeKind::nkViewsFolder, QString(), QString()));
    // Firebird changes only the caption; the node kind is the same, so both are filled by
    // FillSequences.
    if (SupportsSequences())
        AddPlaceholder(AddChildNode(node, ActiveDialect() == sdFirebird ? Tr(QStringLiteral("tree.w_generators")) : Tr(QStringLiteral("tree.sequences")),
                                    14, TExplorerNodeKind::nkSequencesFolder, QString(), QString()));
    if (SupportsProcedures())
        AddPlaceholder(AddChildNode(node, Tr(QStringLiteral("tree.procs")), 18, TExplorerNodeKind::nkProceduresFolder, QString(), QString()));
}

void TPalvenor::FillConnectionInfo(QTreeWidgetItem *node)
{
    auto addInfo = [&](const QString &label, const QString &value) {
        if (!value.isEmpty())
            AddChildNode(node, label + QLatin1Char('=') + value, 4, TExplorerNodeKind::nkInfoRow, label, value);
    };
    auto addParam = [&](const QString &name, const QString &value) {
        if (value.trimmed().isEmpty())
            return;
        // Secrets, also inside composite values (ODBC "PWD="), never reach the tree.
        const QString shown = MaskParamValue(name, value);
        // The record receives the masked text too, so the secret cannot be read back from the
        // node's Extra.
        AddChildNode(node, name + QStringLiteral(" = ") + shown, 4, TExplorerNodeKind::nkInfoRow, name, shown);
    };
    const TConnectionSlot *slot = ActiveSlot();
    if (slot && slot->LocalSQLType != lstNone) {
        static const char *const typeNames[] = {"", "ClientDataSet", "FDMemTable", "CSV", "SQLite"};
        // The type is the index into typeNames, valid from 1 to 4: 3 gives "CSV", anything outside
        // shows "?".
        const int t = slot->LocalSQLType;
        addInfo(Tr(QStringLiteral("tree.w_info_type")), t >= 1 && t <= 4 ? QString::fromLatin1(typeNames[t]) : QStringLiteral("?"));
        addInfo(Tr(QStringLiteral("tree.w_info_folder")), slot->LocalSQLFolder);
        addInfo(Tr(QStringLiteral("tree.w_info_ext")), slot->LocalSQLExt);
        // The counts are passed as text, so a zero is shown as "0" and not dropped as an empty
        // value.
        addInfo(Tr(QStringLiteral("tree.w_info_found")), QString::number(slot->TableNames.size()));
        addInfo(Tr(QStringLiteral("tree.w_info_loaded")), QString::number(slot->LoadedTables.size()));
        return;
    }
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected())
        return;
    addParam(QStringLiteral("Driver"), conn->DriverID());
    addParam(Tr(QStringLiteral("tree.w_info_connected")), conn->Connected() ? Tr(QStringLiteral("tree.w_yes")) : Tr(QStringLiteral("tree.w_no")));
    for (const QString &line : conn->Params) {
        // Split at the first "=" only, so composite values stay whole: "Opts=A=1;B=2" gives the
        // name "Opts" and the value "A=1;B=2". A line without "=" has an empty value, which
        // addParam skips.
        const int eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        // DriverID is left out because the driver already has its own row above.
        if (!name.isEmpty() && name != QLatin1String("DriverID"))
            addParam(name, value);
    }
}

} // namespace qv
