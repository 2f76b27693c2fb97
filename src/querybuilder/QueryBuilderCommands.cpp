/*
 * Adds table and procedure nodes to the diagram model and keeps the SQL editor's schema list in
 * step with it. The commands that add a node push an undo step before they touch the model, then
 * hand the finished node to Model.Nodes, sync the editor, refresh the SQL and repaint. They return
 * the new node's id; the two that copy a table return -1, with no undo step, when the source is
 * not found.
 */
#include "querybuilder/QueryBuilder.h"

#include "i18n/LanguageManager.h"

#include <algorithm>

namespace qv {

namespace {

// A node goes by its alias, or by its name when it has none: ORDERS with alias A occupies A but
// leaves ORDERS free. Case is ignored.
bool LabelInUse(const TOstrivel &b, const QString &label)
{
    for (const auto &n : b.Model.Nodes)
        if (n->Alias.compare(label, Qt::CaseInsensitive) == 0
            || (n->Alias.isEmpty() && n->Name.compare(label, Qt::CaseInsensitive) == 0))
            return true;
    return false;
}

} // namespace

int TOstrivel::DuplicateTable(int nodeId)
{
    const TQBTable *src = FindTable(nodeId);
    if (!src)
        return -1;
    PushUndo(Tr(QStringLiteral("qb.dup.table")));
    auto copy = std::make_unique<TQBTable>(*src);
    copy->Id = TakeId();
    copy->X = src->X + 30;
    copy->Y = src->Y + 30;
    // Two nodes with one label would make the FROM clause ambiguous, so the copy gets a free alias.
    copy->Alias.clear();
    // There is no upper bound, so the search relies on AutoAliasText giving a new text as n grows.
    for (int n = 0;; ++n) {
        const QString a = AutoAliasText(n);
        if (!LabelInUse(*this, a)) {
            copy->Alias = a;
            break;
        }
    }
    // Read the id here, because copy is null after the move.
    const int id = copy->Id;
    Model.Nodes.push_back(std::move(copy));
    SyncEditorSchema();
    RefreshSQL();
    Repaint();
    return id;
}

int TOstrivel::AddSelfJoin(int nodeId, const QString &alias, int x, int y)
{
    const TQBTable *src = FindTable(nodeId);
    if (!src || alias.isEmpty())
        return -1;
    PushUndo(QStringLiteral("Self-join"));
    auto copy = std::make_unique<TQBTable>(*src);
    copy->Id = TakeId();
    copy->Alias = TrimControl(alias);
    // A negative coordinate asks for a free place, axis by axis: x = -1 with y = 80 takes only x
    // from FindFreePosition.
    if (x < 0 || y < 0) {
        int fx = 0, fy = 0;
        FindFreePosition(64 + QBFieldRowHeight * std::min<int>(int(copy->Fields.size()), QBVisibleFieldRows), fx, fy);
        if (x < 0)
            x = fx;
        if (y < 0)
            y = fy;
    }
    copy->X = x;
    copy->Y = y;
    const int id = copy->Id;
    Model.Nodes.push_back(std::move(copy));
    SyncEditorSchema();
    RefreshSQL();
    Repaint();
    return id;
}

int TOstrivel::AddProcedureNode(const QString &name, const QString &callText, int x, int y)
{
    PushUndo(Tr(QStringLiteral("action.add_proc_node")));
    auto node = std::make_unique<TQBTable>();
    node->Id = TakeId();
    node->Kind = nkProcedure;
    node->Name = name.isEmpty() ? QStringLiteral("procedure") : TrimControl(name);
    node->Caption = node->Name;
    node->ProcedureCall = callText;
    node->Width = 200;
    if (x < 0 || y < 0) {
        int fx = 0, fy = 0;
        FindFreePosition(100, fx, fy);
        if (x < 0)
            x = fx;
        if (y < 0)
            y = fy;
    }
    node->X = x;
    node->Y = y;
    const int id = node->Id;
    Model.Nodes.push_back(std::move(node));
    SyncEditorSchema();
    RefreshSQL();
    Repaint();
    return id;
}

// Gives the node an alias only if another one already has an alias. Notes do not count: with three
// other tables, one of them aliased, the text is AutoAliasText(3). Undo and refresh are left to
// the caller.
void TOstrivel::AssignAutoAlias(TQBTable *node)
{
    if (!node || node->Name.isEmpty())
        return;
    int n = 0;
    bool anyAlias = false;
    for (const auto &other : Model.Nodes) {
        if (other.get() == node || other->Kind == nkNote)
            continue;
        ++n;
        if (!other->Alias.isEmpty())
            anyAlias = true;
    }
    if (!anyAlias || !node->Alias.isEmpty())
        return;
    node->Alias = AutoAliasText(n);
}

void TOstrivel::SyncEditorSchema()
{
    if (!SQLEditor)
        return;
    QStringList tables;
    QMap<QString, QStringList> columns;
    for (const auto &n : Model.Nodes) {
        if (n->Kind == nkSubquery || n->Kind == nkNote)
            continue;
        tables.append(n->Name);
        QStringList entries;
        for (const TQBField &f : n->Fields)
            entries.append(f.Name + QStringLiteral("  ") + f.Type);
        // Keyed by name, so among nodes with the same name the last one's fields win.
        columns[n->Name] = entries;
    }
    SQLEditor->SetSchemaInfo(tables, columns);
}

} // namespace qv
