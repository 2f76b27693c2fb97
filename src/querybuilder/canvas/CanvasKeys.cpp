/*
 * Decides which keys the canvas takes and carries out their commands. TakesKey only answers
 * whether a key is wanted and changes nothing, while KeyDown acts and returns true when it has
 * consumed the key. Both go through two switches: the first covers keys that work without Ctrl,
 * the second is reached only with Ctrl held. Commands that belong to other subsystems go through
 * the hooks in Services, which may be empty, and the rest act on the state in B directly. A key
 * added to one method needs its counterpart in the other.
 */
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"

#include <QApplication>
#include <QClipboard>

#include <algorithm>

namespace qv {

bool TQBCanvas::TakesKey(int key, Qt::KeyboardModifiers shift) const
{
    const bool ctrl = shift & Qt::ControlModifier;
    const bool sh = shift & Qt::ShiftModifier;
    const bool keypad = shift & Qt::KeypadModifier;
    // Keys whose command lives in a later subsystem act only once it is attached; until then
    // the window's own command of that key may have it.
    auto live = [](const auto &hook) { return bool(hook); };
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return true;
    // Delete is wanted only while there is something to delete; the three cases are the ones
    // KeyDown tries in turn.
    case Qt::Key_Delete:
        return !B.Selection.empty() || B.SelectedRelation || B.SelectedNode;
    case Qt::Key_Plus:
        return keypad || sh;
    case Qt::Key_Equal:
        return sh;
    case Qt::Key_F1:
        return live(Services.ShowShortcutsDialog);
    default:
        break;
    }
    // Without Ctrl the letters and digits below are declined, so plain typing is never taken as a
    // command.
    if (!ctrl)
        return false;
    switch (key) {
    case Qt::Key_0:
        return !keypad;
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_F:
    case Qt::Key_G:
        return true;
    case Qt::Key_D:
        return B.SelectedNode != nullptr;
    case Qt::Key_E:
        return live(Services.ShowExplainPlanGraph);
    case Qt::Key_H:
        return live(Services.ShowHistoryDialog);
    case Qt::Key_L:
        return sh && live(Services.ShowSnippetsDialog);
    case Qt::Key_P:
        return live(Services.PrintDiagram);
    case Qt::Key_R:
        return live(Services.ShowFindRenameDialog);
    case Qt::Key_S:
        return sh && live(Services.AddSnippet);
    // Ctrl+Shift+T switches the theme and needs no hook; only the variant without Shift depends on
    // AddQueryTab.
    case Qt::Key_T:
        return sh || live(Services.AddQueryTab);
    case Qt::Key_W:
        return live(Services.CloseQueryTab) && B.ActiveTab >= 0 && B.ActiveTab < int(B.QueryTabs.size());
    case Qt::Key_Y:
        return live(Services.Redo);
    case Qt::Key_Z:
        return live(Services.Undo);
    default:
        return false;
    }
}

// Returns true when the key is used up. That includes commands that find nothing to do, such as
// Ctrl+D with no selected node or a hook command whose hook is empty.
bool TQBCanvas::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    const bool sh = shift & Qt::ShiftModifier;
    const bool keypad = shift & Qt::KeypadModifier;
    // Zooms in steps of 15 percent and stops at 4.0: from 3.8 the product would be 4.37, so 4.0 is
    // stored. zoomOut mirrors this with a floor of 0.2. Neither touches PanX or PanY.
    auto zoomIn = [&] {
        B.Zoom = std::min(B.Zoom * 1.15, 4.0);
        Repaint();
        return true;
    };
    auto zoomOut = [&] {
        B.Zoom = std::max(B.Zoom / 1.15, 0.2);
        Repaint();
        return true;
    };
    auto call = [](const std::function<void()> &f) {
        if (f)
            f();
        return true;
    };

    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (ctrl && !B.QueryTabs.empty()) {
            const int n = int(B.QueryTabs.size());
            // The modulo wraps from the last tab to the first: with 3 tabs and ActiveTab 2, next
            // is 0. An ActiveTab of -1 also gives 0.
            const int next = (B.ActiveTab + 1) % n;
            if (Services.SwitchToQueryTab)
                Services.SwitchToQueryTab(B.QueryTabs[size_t(std::max(0, next))].Id);
            return true;
        }
        std::vector<TQBTable *> tables;
        // Only nodes of kind nkTable take part in the cycling. If another kind of node is
        // selected, it is not found in this list and i becomes -1, just as with no selection.
        for (const auto &t : B.Model.Nodes)
            if (t->Kind == nkTable)
                tables.push_back(t.get());
        const int n = int(tables.size());
        if (n == 0)
            return true;
        const auto pos = std::find(tables.begin(), tables.end(), B.SelectedNode);
        const int i = pos == tables.end() ? -1 : int(pos - tables.begin());
        const bool back = sh || key == Qt::Key_Backtab;
        // Wraps at both ends. Going back from the first of 3 tables gives ((0 - 1 + 3) % 3 + 3) %
        // 3 = 2, the last one; going forward from there gives 3 % 3 = 0. With i at -1, forward
        // starts at table 0.
        const int j = back ? ((i - 1 + n) % n + n) % n : (i + 1) % n;
        if (B.SelectedNode)
            B.SelectedNode->Selected = false;
        TQBTable *t = tables[size_t(j)];
        B.SelectedNode = t;
        t->Selected = true;
        const int h = CanvasBoxHeight(*t);
        const int sx = B.DiagramToScreenX(t->X + t->Width / 2);
        const int sy = B.DiagramToScreenY(t->Y + h / 2);
        const int aw = B.DiagramAreaWidth();
        // The view moves only when the centre of the table lies within 80 pixels of the border or
        // outside it, so stepping among well visible tables keeps the picture still.
        if (sx < 80 || sy < 80 || sx > aw - 80 || sy > B.height() - 80) {
            // Puts the centre of the table in the middle of the area. With aw 1000, Zoom 1, X 300
            // and Width 200, PanX becomes 500 - 300 - 100 = 100, and the table's centre at 400
            // lands on 500.
            B.PanX = int(0.5 * aw - B.Zoom * t->X - 0.5 * B.Zoom * t->Width);
            B.PanY = int(0.5 * B.height() - B.Zoom * t->Y - 0.5 * B.Zoom * h);
        }
        // Delete prefers a selected relation to a selected node, so a relation left selected here
        // would be removed instead of the table just reached.
        if (B.SelectedRelation) {
            B.SelectedRelation->Selected = false;
            B.SelectedRelation = nullptr;
        }
        Repaint();
        return true;
    }
    // Each press dismisses one thing, tried in this order: the plan, the join chooser, the rubber
    // band, then the multiple selection. SelectedNode and SelectedRelation are left as they are.
    case Qt::Key_Escape:
        if (B.ExplainShown) {
            if (Services.HideExplainPlan)
                Services.HideExplainPlan();
            else {
                B.ExplainShown = false;
                B.PlanRows.clear();
                Repaint();
            }
        } else if (B.Gesture.JoinPopupShown) {
            CloseJoinTypeChooser();
        } else if (B.Gesture.RubberBand) {
            // The band is dropped without FinishRubberBand, so no boxes get selected, and the
            // later button release finds no band to finish.
            B.Gesture.RubberBand = false;
            Repaint();
        } else {
            B.Selection.clear();
            Repaint();
        }
        return true;
    case Qt::Key_Delete:
        if (!B.Selection.empty()) {
            // One undo step is saved ahead of the whole loop, so the removal of several tables
            // counts as a single step.
            B.SaveUndo();
            // The loop runs over a copy because the selection is emptied before the tables go.
            const std::vector<int> ids = B.Selection;
            B.Selection.clear();
            for (int id : ids)
                RemoveTable(id);
            return true;
        }
        if (B.SelectedRelation) {
            B.SaveUndo();
            RemoveRelation(B.SelectedRelation->Id);
            return true;
        }
        if (B.SelectedNode) {
            B.SaveUndo();
            RemoveTable(B.SelectedNode->Id);
            return true;
        }
        return false;
    case Qt::Key_Plus:
        if (keypad || sh)
            return zoomIn();
        return false;
    case Qt::Key_Equal:
        return sh ? zoomIn() : false;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return zoomOut();
    case Qt::Key_F1:
        return call(Services.ShowShortcutsDialog);
    default:
        break;
    }
    if (!ctrl)
        return false;
    switch (key) {
    case Qt::Key_0:
        if (keypad)
            return false;
        ResetView();
        return true;
    case Qt::Key_A:
        SelectAll();
        return true;
    case Qt::Key_C:
        QApplication::clipboard()->setText(B.GenerateSQL());
        return true;
    case Qt::Key_D:
        if (B.SelectedNode)
            B.DuplicateTable(B.SelectedNode->Id);
        return true;
    case Qt::Key_E:
        if (B.Connection && B.Connection->Connected() && Services.ShowExplainPlanGraph)
            Services.ShowExplainPlanGraph(B.Connection);
        else
            ShowMessage(&B, QString(), Tr(QStringLiteral("msg.no_conn_for_export")));
        return true;
    case Qt::Key_F:
        if (sh)
            ZoomToFit();
        else
            ShowSearchDialog();
        return true;
    case Qt::Key_G:
        ZoomToSelection();
        return true;
    case Qt::Key_H:
        return call(Services.ShowHistoryDialog);
    case Qt::Key_L:
        return sh ? call(Services.ShowSnippetsDialog) : false;
    case Qt::Key_P:
        if (Services.PrintDiagram)
            Services.PrintDiagram(QString());
        return true;
    case Qt::Key_R:
        return call(Services.ShowFindRenameDialog);
    case Qt::Key_S: {
        if (!sh)
            return false;
        const QString sql = B.GenerateSQL();
        // Checked before the name prompt, so nobody is asked to name a snippet that has no text or
        // nowhere to go.
        if (sql.trimmed().isEmpty() || !Services.AddSnippet)
            return true;
        QString name = Tr(QStringLiteral("qb.u_my_snippet"));
        if (!Ask(Tr(QStringLiteral("qb.snippet.save")),
                 Tr(QStringLiteral("qb.w_name")), name)
            || name.isEmpty())
            return true;
        Services.AddSnippet(name, sql);
        ShowMessage(&B, QString(), Tr(QStringLiteral("msg.snippet_saved")));
        return true;
    }
    case Qt::Key_T:
        if (sh) {
            B.ApplyTheme(!B.IsDark());
        } else if (Services.AddQueryTab) {
            Services.AddQueryTab(QStringLiteral("Query ") + QString::number(B.QueryTabs.size() + 1));
        }
        return true;
    case Qt::Key_W:
        // ActiveTab may be -1 or lie past the end of the list, so it is checked before it is used
        // as an index.
        if (B.ActiveTab >= 0 && B.ActiveTab < int(B.QueryTabs.size()) && Services.CloseQueryTab)
            Services.CloseQueryTab(B.QueryTabs[size_t(B.ActiveTab)].Id);
        return true;
    case Qt::Key_Y:
        return call(Services.Redo);
    case Qt::Key_Z:
        return call(Services.Undo);
    default:
        return false;
    }
}

} // namespace qv
