/*
 * Builds the popup menu for one field of a table on the canvas and applies the chosen item to the
 * query model. ShowFieldPopupMenu gives its items a group and a tag, runs the menu and passes the
 * tag to the handler for that group. The handlers take no field argument: they read the table and
 * index from B.Gesture, so the caller must have set those to the same field before showing the
 * menu. A handler that edits the field records an undo step before the edit, then refreshes the
 * SQL and repaints.
 */
#include "querybuilder/canvas/QBCanvas.h"

#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/sql/QuerySql.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace qv {

namespace {

// The group picks the handler and the tag picks the action within it, so equal tags in different
// groups do not clash.
enum TMenuGroup { mgAggregate = 1, mgSort, mgWhere, mgCommand };

// The group and tag are stored as a two-element list, which ShowFieldPopupMenu unpacks after the
// menu closes. An item is made checkable only when it is the current choice, so the mark is for
// display and the handlers work from the tag alone.
QAction *AddItem(QMenu *menu, const QString &caption, int group, int tag, bool checked = false)
{
    QAction *a = menu->addAction(caption);
    a->setData(QList<QVariant>{group, tag});
    if (checked) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    return a;
}

// Indexed by aggregate tag minus 1, for tags 1 to 6, so the order must match the menu tags: AVG
// has tag 4 and takes entry 3, "AVG_".
const char *const AutoAliasPrefixes[] = {"CNT_", "CDT_", "SUM_", "AVG_", "MIN_", "MAX_"};

} // namespace

// The arguments decide what the menu shows, while the edit itself goes to the field held in
// B.Gesture. A null table or an index out of range shows no menu.
void TQBCanvas::ShowFieldPopupMenu(TQBTable *node, int fieldIndex, int screenX, int screenY)
{
    if (!node || fieldIndex < 0 || fieldIndex >= int(node->Fields.size()))
        return;
    const TQBField &f = node->Fields[size_t(fieldIndex)];
    const bool numeric = TOstrivel::IsNumericField(f);
    QMenu menu(&B);
    QAction *header = menu.addAction(node->Name + QLatin1Char('.') + f.Name + QStringLiteral(" (") + f.Type
                                     + QLatin1Char(')'));
    header->setEnabled(false);
    menu.addSeparator();
    QMenu *agg = menu.addMenu(QStringLiteral("Aggregates"));
    struct TAgg {
        const char *Caption;
        int Tag;
        int Value;
        bool NumericOnly;
    };
    // The tags are positions in the values array of OnFieldMenuAggregate, so both lists must
    // change together. SUM and AVG are left out for a field that is not numeric, which does not
    // shift the other tags.
    static const TAgg aggs[] = {{"No aggregation", 0, agNone, false},
                                {"COUNT", 1, agCount, false},
                                {"COUNT DISTINCT", 2, agCountDistinct, false},
                                {"SUM", 3, agSum, true},
                                {"AVG", 4, agAvg, true},
                                {"MIN", 5, agMin, false},
                                {"MAX", 6, agMax, false},
                                {"STRING_AGG / LISTAGG / GROUP_CONCAT", 7, agStringAgg, false}};
    for (const TAgg &a : aggs)
        if (!a.NumericOnly || numeric)
            AddItem(agg, QString::fromLatin1(a.Caption), mgAggregate, a.Tag, f.Aggregate == a.Value);
    menu.addSeparator();
    AddItem(&menu, QStringLiteral("Add WHERE condition..."), mgWhere, 0);
    menu.addSeparator();
    QMenu *sort = menu.addMenu(QStringLiteral("Sort order (ORDER BY)"));
    // The tags 0, 1 and 2 are also the values kept in SortDirection: OnFieldMenuSort stores 1 or 2
    // as it receives it.
    AddItem(sort, QStringLiteral("None"), mgSort, 0, f.SortDirection == 0);
    AddItem(sort, QStringLiteral("ASC (ascending)"), mgSort, 1, f.SortDirection == 1);
    AddItem(sort, QStringLiteral("DESC (descending)"), mgSort, 2, f.SortDirection == 2);
    menu.addSeparator();
    AddItem(&menu, QStringLiteral("Select (include in SELECT)"), mgCommand, 0, f.Selected);
    AddItem(&menu, QStringLiteral("Deselect"), mgCommand, 1);
    AddItem(&menu, QStringLiteral("GROUP BY"), mgCommand, 2, f.GroupBy);
    menu.addSeparator();
    AddItem(&menu, f.CaseEnabled ? QStringLiteral("Edit CASE WHEN...") : QStringLiteral("Add CASE WHEN..."), mgCommand,
            10);
    // The remove items here and below are added only when there is something to remove.
    if (f.CaseEnabled)
        AddItem(&menu, QStringLiteral("Remove CASE WHEN (restore field)"), mgCommand, 11);
    AddItem(&menu,
            f.WindowFunction == 0 ? QStringLiteral("Add OVER (window function)...")
                                  : QStringLiteral("Edit OVER (window)..."),
            mgCommand, 12);
    if (f.WindowFunction != 0)
        AddItem(&menu, QStringLiteral("Remove OVER (window function)"), mgCommand, 13);
    QMenu *expr = menu.addMenu(QStringLiteral("Computed expression"));
    AddItem(expr, QStringLiteral("COALESCE(a, b, ...) -- NULL-safe"), mgCommand, 31);
    AddItem(expr, QStringLiteral("NULLIF(a, b) -- returns NULL if a=b"), mgCommand, 32);
    AddItem(expr, QStringLiteral("IIF(cond, a, b) -- SQL Server/Access"), mgCommand, 33);
    AddItem(expr, QStringLiteral("Raw SQL expression..."), mgCommand, 34);
    if (f.Wrapper != 0)
        AddItem(expr, QStringLiteral("Remove computed expression"), mgCommand, 35);
    menu.addSeparator();
    AddItem(&menu, QStringLiteral("Add self-join (same table, new alias)..."), mgCommand, 40);
    menu.addSeparator();
    QAction *analyze = AddItem(&menu, QStringLiteral("Analyze field (column statistics)..."), mgCommand, 30);
    // The item stays visible but disabled when there is no callback. The connection is not checked
    // until the item is chosen, so that a message can explain what is missing.
    analyze->setEnabled(bool(Services.AnalyzeField));
    AddItem(&menu, f.Comment.isEmpty() ? QStringLiteral("Set field comment...") : QStringLiteral("Edit field comment..."),
            mgCommand, 60);
    if (!f.Comment.isEmpty())
        AddItem(&menu, QStringLiteral("Remove field comment"), mgCommand, 61);
    AddItem(&menu,
            f.ScalarFunction == 0 ? QStringLiteral("Add scalar function (TRIM/CAST/DATE...)...")
                                  : QStringLiteral("Edit scalar function..."),
            mgCommand, 50);
    if (f.ScalarFunction != 0)
        AddItem(&menu, QStringLiteral("Remove scalar function"), mgCommand, 51);
    menu.addSeparator();
    AddItem(&menu, QStringLiteral("Duplicate table node"), mgCommand, 20);

    const QPoint at(screenX, screenY);
    // A runner, when one is set, replaces the normal modal menu and must likewise return the
    // chosen action, or null if the menu was dismissed.
    QAction *chosen = MenuRunner() ? MenuRunner()(&menu, at) : menu.exec(at);
    if (!chosen || !chosen->isEnabled())
        return;
    const QList<QVariant> data = chosen->data().toList();
    // An action without the two-element list, such as the header line, is not a command.
    if (data.size() != 2)
        return;
    const int group = data[0].toInt(), tag = data[1].toInt();
    switch (group) {
    case mgAggregate:
        OnFieldMenuAggregate(tag);
        break;
    case mgSort:
        OnFieldMenuSort(tag);
        break;
    case mgWhere:
        OnFieldMenuAddWhere();
        break;
    case mgCommand:
        OnFieldMenuCommand(tag);
        break;
    default:
        break;
    }
}

// Tag 0 removes the aggregate, 1 to 6 set a plain one and 7 asks for a separator first. Cancelling
// that question leaves the field untouched and records no undo step.
void TQBCanvas::OnFieldMenuAggregate(int tag)
{
    TQBTable *t = B.Gesture.FieldMenuTable;
    if (!t || B.Gesture.FieldMenuIndex < 0 || B.Gesture.FieldMenuIndex >= int(t->Fields.size()))
        return;
    TQBField &f = t->Fields[size_t(B.Gesture.FieldMenuIndex)];
    static const int values[] = {agNone, agCount, agCountDistinct, agSum, agAvg, agMin, agMax, agStringAgg};
    // Keeps the tag within the eight entries of values, and tag - 1 within the six prefixes
    // further down.
    if (tag < 0 || tag > 7) {
        B.RefreshSQL();
        Repaint();
        return;
    }
    // Worked out on a copy, so the undo step is recorded only when the choice changes something.
    TQBField g = f;
    if (tag == 7) {
        // The separator is kept with its SQL quotes, as the default shows. One entered earlier is
        // offered again.
        QString sep = g.StringAggSeparator.isEmpty() ? QStringLiteral("', '") : g.StringAggSeparator;
        if (!Ask(QStringLiteral("STRING_AGG separator"), QStringLiteral("Separator (e.g. ', ' or ';'):"), sep))
            return;
        g.Aggregate = agStringAgg;
        g.StringAggSeparator = sep;
        if (g.Alias.isEmpty())
            g.Alias = g.Name + QStringLiteral("_list");
    } else if (tag == 0) {
        g.Aggregate = agNone;
        // Only an alias that matches a prefix plus the field name is cleared: on the field Price,
        // "SUM_Price" goes, while an alias such as "Total" stays.
        for (const char *p : AutoAliasPrefixes)
            if (g.Alias == QLatin1String(p) + g.Name) {
                g.Alias.clear();
                break;
            }
    } else {
        g.Aggregate = values[tag];
        // An alias is filled in only when there is none, so one already set is kept. Tag 3 on the
        // field Price gives "SUM_Price".
        if (g.Alias.isEmpty())
            g.Alias = QLatin1String(AutoAliasPrefixes[tag - 1]) + g.Name;
    }
    // The copy is written back only inside this test, so another member changed above must be
    // added to the comparison or its change could be lost.
    if (g.Aggregate != f.Aggregate || g.Alias != f.Alias || g.StringAggSeparator != f.StringAggSeparator) {
        B.SaveUndo();
        f = g;
    }
    B.RefreshSQL();
    Repaint();
}

void TQBCanvas::OnFieldMenuSort(int tag)
{
    TQBTable *t = B.Gesture.FieldMenuTable;
    if (!t || B.Gesture.FieldMenuIndex < 0 || B.Gesture.FieldMenuIndex >= int(t->Fields.size()))
        return;
    TQBField &f = t->Fields[size_t(B.Gesture.FieldMenuIndex)];
    // A direction chosen again still moves the field to the end of ORDER BY.
    if ((tag == 0 && (f.SortDirection != sdNone || f.SortOrder != 0)) || tag == 1 || tag == 2)
        B.SaveUndo();
    if (tag == 0) {
        f.SortDirection = sdNone;
        f.SortOrder = 0;
    } else if (tag == 1 || tag == 2) {
        // The highest position is sought over the fields of all tables, because they share one
        // ORDER BY sequence. With positions 1 and 2 in use, the new one is 3. Choosing a direction
        // again for the field at 1 also gives it 3, which leaves 1 unused.
        int m = 0;
        for (const auto &n : B.Model.Nodes)
            for (const TQBField &g : n->Fields)
                m = std::max(m, g.SortOrder);
        f.SortDirection = tag;
        f.SortOrder = m + 1;
    }
    B.RefreshSQL();
    Repaint();
}

void TQBCanvas::OnFieldMenuAddWhere()
{
    TQBTable *t = B.Gesture.FieldMenuTable;
    if (!t || B.Gesture.FieldMenuIndex < 0 || B.Gesture.FieldMenuIndex >= int(t->Fields.size()))
        return;
    const TQBField &f = t->Fields[size_t(B.Gesture.FieldMenuIndex)];
    // The condition stays outside the model while the dialog fills it in. On cancel the unique_ptr
    // frees it, and neither the model nor the undo history has changed.
    auto node = std::make_unique<TWhereNode>();
    node->Id = B.TakeId();
    node->TableId = t->Id;
    node->Field = f.Name;
    node->Value1 = f.Name;
    if (!ShowWhereConditionDialog(node.get(), t, B.Gesture.FieldMenuIndex))
        return;
    // The undo step must be saved before the node is added, or undoing would bring back a state
    // that already holds the condition.
    B.SaveUndo();
    B.Model.WhereNodes.push_back(std::move(node));
    B.RefreshSQL();
    Repaint();
}

// Dialog commands that are cancelled leave the switch with break, so they still reach the SQL
// refresh and repaint at the end.
void TQBCanvas::OnFieldMenuCommand(int tag)
{
    TQBTable *t = B.Gesture.FieldMenuTable;
    if (!t || B.Gesture.FieldMenuIndex < 0 || B.Gesture.FieldMenuIndex >= int(t->Fields.size()))
        return;
    const int nodeId = t->Id;
    const int fieldIndex = B.Gesture.FieldMenuIndex;
    // This reference is used after SaveUndo and after the dialogs, so none of them may replace the
    // table or reallocate its Fields.
    TQBField &f = t->Fields[size_t(fieldIndex)];
    // The commands that change the field at once record their undo step here; those with a
    // dialog record it when the dialog is accepted.
    const bool changesAtOnce = (tag == 0 && !f.Selected) || (tag == 1 && f.Selected) || tag == 2
                               || (tag == 11 && f.CaseEnabled) || (tag == 13 && f.WindowFunction != wfNone)
                               || (tag == 35 && f.Wrapper != ewNone);
    if (changesAtOnce)
        B.SaveUndo();
    switch (tag) {
    case 0:
        f.Selected = true;
        break;
    case 1:
        f.Selected = false;
        break;
    case 2:
        f.GroupBy = !f.GroupBy;
        break;
    case 10:
        CaseWhenEditor(*t, f);
        break;
    case 11:
        // The branches, ELSE and base are cleared along with the flag, so a CASE added later does
        // not start with the old parts.
        f.CaseEnabled = false;
        f.CaseBranches.clear();
        f.CaseElse.clear();
        f.CaseBase.clear();
        break;
    case 12:
        WindowFunctionEditor(f);
        break;
    case 13:
        f.WindowFunction = wfNone;
        f.WindowPartition.clear();
        f.WindowOrder.clear();
        f.WindowFrame.clear();
        f.LeadLagDefault.clear();
        // The count and offset go back to 4 and 1, so a window function added later does not
        // inherit the removed one's settings.
        f.NtileCount = 4;
        f.LeadLagOffset = 1;
        break;
    case 20:
        B.DuplicateTable(nodeId);
        break;
    case 30:
        // The callback is tested again next to the connection, and the same message covers both
        // failures.
        if (B.Connection && B.Connection->Connected() && Services.AnalyzeField)
            Services.AnalyzeField(nodeId, fieldIndex, B.Connection);
        else
            ShowMessage(&B, QString(),
                        QStringLiteral("No active connection.\nCall ImportSchema() or ExecuteQuery() first to set the "
                                       "connection,\nor use QB->AnalyzeField(tableID, fieldIdx, FDConnection1) "
                                       "directly."));
        break;
    case 31:
    case 32:
    case 33:
    case 34: {
        static const char *const examples[] = {"e.g. fieldA, fieldB, 'default'", "e.g. fieldA, 0",
                                               "e.g. status=1, 'Yes', 'No'", "full SQL expression"};
        // The tag yields two numbers: minus 29 gives the stored wrapper kind and minus 31 the
        // example text. NULLIF has tag 32, so its kind is 3 and its example is entry 1. The kinds
        // 2 to 5 must therefore match the wrapper values used elsewhere.
        const int kind = tag - 29;
        QString args = f.WrapperText;
        if (!Ask(QStringLiteral("Computed expression"), QLatin1String(examples[tag - 31]) + QLatin1Char(':'), args, true))
            break;
        args = args.trimmed();
        // Text that is blank after trimming counts as a cancel, so an existing expression is not
        // wiped by mistake. Removing one is a separate command.
        if (args.isEmpty())
            break;
        B.SaveUndo();
        f.Wrapper = kind;
        f.WrapperText = args;
        if (f.Alias.isEmpty())
            f.Alias = f.Name + QStringLiteral("_expr");
        break;
    }
    case 35:
        f.Wrapper = ewNone;
        f.WrapperText.clear();
        break;
    case 40: {
        QString alias = t->Name + QLatin1Char('2');
        if (!Ask(QStringLiteral("Self-join"), QStringLiteral("New alias for ") + t->Name + QLatin1Char(':'), alias))
            break;
        alias = alias.trimmed();
        if (!alias.isEmpty())
            B.AddSelfJoin(nodeId, alias, -1, -1);
        break;
    }
    case 50:
        // The wizard is given the table id and field index and looks up the field for itself.
        ShowScalarFunctionWizard(nodeId, fieldIndex);
        break;
    case 51:
        // This command and the comment commands below save their own undo step. Adding their tags
        // to changesAtOnce as well would record the step twice.
        B.SaveUndo();
        f.ScalarFunction = 0;
        f.ScalarArg.clear();
        break;
    case 60: {
        QString comment = f.Comment;
        if (!Ask(QStringLiteral("Field comment"),
                 QStringLiteral("Enter comment for ") + t->Name + QLatin1Char('.') + f.Name + QLatin1Char(':'),
                 comment))
            break;
        B.SaveUndo();
        // An empty comment is accepted and stored, which has the same effect as the remove
        // command.
        f.Comment = comment;
        break;
    }
    case 61:
        B.SaveUndo();
        f.Comment.clear();
        break;
    default:
        break;
    }
    B.RefreshSQL();
    Repaint();
}

} // namespace qv
