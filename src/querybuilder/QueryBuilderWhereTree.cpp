/*
 * Edits, draws and hit-tests the tree of WHERE conditions. The tree is stored flat in
 * Model.WhereNodes, where ParentId links a node to its group and list order gives the order of
 * siblings. DrawWhereTreeRow and ClickWhereTreeRow walk it in the same depth-first order and both
 * advance a shared y, so a change to row height, order or button positions in one must be made in
 * the other. Edits save an undo state before they change the model, then refresh the SQL and
 * repaint.
 */
#include "querybuilder/QueryBuilder.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QFontMetrics>
#include <QPainter>

namespace qv {

namespace {

// Drawing and hit-testing both step by this height.
constexpr int RowHeight = 24;

// The order is part of the logic: RunWhereWizard stores the chosen number less one as the
// operator, so the entries must follow the operator constants. Answer 7 stores 6, the index of
// LIKE here.
const char *const WizardOperators[] = {"1.=",      "2.<>",      "3.<",        "4.>",      "5.<=",
                                       "6.>=",     "7.LIKE",    "8.NOT LIKE", "9.IN",     "10.NOT IN",
                                       "11.BETWEEN", "12.IS NULL", "13.IS NOT NULL"};

// A non-numeric answer counts as 1.
int AnswerNumber(const QString &answer)
{
    bool ok = false;
    const int n = answer.trimmed().toInt(&ok);
    return ok ? n : 1;
}

// r and b are exclusive. QRect built from two points includes both corners, hence the -1: l = 0, r
// = 200 fills 200 pixels.
void FillRect(QPainter &p, int l, int t, int r, int b, TColor c)
{
    p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), TColorToQColor(c));
}

// The corner value is halved for Qt, so 3 gives a radius of 1.5. Leaves the painter with no pen
// and the fill brush set.
void FillRounded(QPainter &p, int l, int t, int r, int b, int radius, TColor c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(TColorToQColor(c));
    p.drawRoundedRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), radius / 2.0, radius / 2.0);
}

// x and y give the top left corner of the text, not its baseline; the large rectangle leaves room
// for long captions.
void DrawText(QPainter &p, int x, int y, const QString &text, TColor c, int points, bool bold = false)
{
    QFont f = p.font();
    f.setPointSize(points);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(TColorToQColor(c));
    p.drawText(QRect(x, y, 4000, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

} // namespace

// Asks for table, field, operator, value type and value in turn, and writes to the node only once
// all needed answers are in. Returns false, with the node untouched, on cancel, a number out of
// range or an empty value. It saves no undo state and refreshes nothing; that is the caller's
// part.
bool TOstrivel::RunWhereWizard(TWhereNode *node)
{
    if (!node)
        return false;
    if (Model.Nodes.empty()) {
        ShowMessage(this, QString(), Tr(QStringLiteral("msg.no_tables_in_diagram")));
        return false;
    }
    // The answers go into a copy, so cancelling or a wrong answer at any step leaves the node as it was.
    TWhereNode w = *node;

    QStringList lines;
    for (size_t i = 0; i < Model.Nodes.size(); ++i)
        lines.append(QStringLiteral("%1. %2").arg(i + 1).arg(Model.Nodes[i]->Name));
    QString answer = QStringLiteral("1");
    if (!AskInput(QStringLiteral("WHERE - Table"), QStringLiteral("Numero tabella:\n") + lines.join(QLatin1Char('\n')),
                  answer))
        return false;
    int n = AnswerNumber(answer);
    // AnswerNumber turns "abc" into 1, but "0" stays 0 and is refused here. This check guards the
    // n - 1 index below.
    if (n < 1 || n > int(Model.Nodes.size()))
        return false;
    const TQBTable *table = Model.Nodes[size_t(n - 1)].get();
    w.TableId = table->Id;

    lines.clear();
    for (size_t i = 0; i < table->Fields.size(); ++i)
        lines.append(QStringLiteral("%1. %2 (%3)").arg(i + 1).arg(table->Fields[i].Name, table->Fields[i].Type));
    answer = QStringLiteral("1");
    if (!AskInput(QStringLiteral("WHERE - Field"), QStringLiteral("Numero campo:\n") + lines.join(QLatin1Char('\n')),
                  answer))
        return false;
    n = AnswerNumber(answer);
    if (n < 1 || n > int(table->Fields.size()))
        return false;
    w.Field = table->Fields[size_t(n - 1)].Name;

    lines.clear();
    for (const char *o : WizardOperators)
        lines.append(QLatin1String(o));
    answer = QStringLiteral("1");
    if (!AskInput(QStringLiteral("WHERE - Operator"), QStringLiteral("Numero operatore:\n") + lines.join(QLatin1Char('\n')),
                  answer))
        return false;
    n = AnswerNumber(answer);
    if (n < 1 || n > 13)
        return false;
    w.Operator = n - 1;
    // These two operators take no value, so the wizard ends here and skips the remaining
    // questions.
    if (w.Operator == woIsNull || w.Operator == woIsNotNull) {
        *node = w;
        return true;
    }

    answer = QStringLiteral("1");
    if (!AskInput(QStringLiteral("WHERE - Value type"),
                  QStringLiteral("1. Parametro  (:nome / @nome)\n2. Literal    (valore diretto, es. 'MARIO' o 42)\n"
                                 "3. Subquery   (SELECT ...)"),
                  answer))
        return false;
    n = AnswerNumber(answer);
    if (n < 1 || n > 3)
        return false;
    w.ValueType = n - 1;

    const QString prompt = w.ValueType == wvParameter ? QStringLiteral("Parameter name (without : or @)")
                           : w.ValueType == wvLiteral
                               ? QStringLiteral("Valore (stringa: includi le virgolette, es. 'ROMA')")
                               : QStringLiteral("SQL della subquery (senza parentesi esterne)");
    // A parameter name is suggested from the field, so field CITY offers CITY; the other kinds
    // start empty.
    answer = w.ValueType == wvParameter ? w.Field : QString();
    if (!AskInput(QStringLiteral("WHERE - Value"), prompt, answer))
        return false;
    answer = TrimControl(answer);
    if (answer.isEmpty())
        return false;
    w.Value1 = answer;

    // BETWEEN needs an upper bound as well. Both values share the one value type chosen above.
    if (w.Operator == woBetween) {
        answer.clear();
        if (!AskInput(QStringLiteral("WHERE \u2013 BETWEEN (secondo valore)"), prompt, answer))
            return false;
        answer = TrimControl(answer);
        if (answer.isEmpty())
            return false;
        w.Value2 = answer;
    }
    *node = w;
    return true;
}

// Logic 0 means AND; the tree shows other values as OR. The parent id is stored without a check.
// The function saves its own undo state, so callers need not.
int TOstrivel::AddWhereGroup(int parentId, int logic)
{
    SaveUndo();
    auto g = std::make_unique<TWhereNode>();
    g->Id = TakeId();
    g->ParentId = parentId;
    g->IsGroup = true;
    g->Logic = logic;
    const int id = g->Id;
    Model.WhereNodes.push_back(std::move(g));
    RefreshSQL();
    Repaint();
    return id;
}

// Removes the node and everything below it. Ids are collected first and erased afterwards, so the
// list does not change while the recursion walks it. Pointers to the removed nodes are invalid
// after the call.
void TOstrivel::RemoveWhereNode(int id)
{
    std::vector<int> ids;
    std::function<void(int)> collect = [&](int nodeId) {
        if (std::find(ids.begin(), ids.end(), nodeId) != ids.end())
            return;  // a loaded state may loop; each id once
        ids.push_back(nodeId);
        for (const auto &w : Model.WhereNodes)
            if (w->ParentId == nodeId)
                collect(w->Id);
    };
    collect(id);
    // An unknown id with no children matches nothing, and then no undo state is saved.
    const bool any = std::any_of(Model.WhereNodes.begin(), Model.WhereNodes.end(), [&](const auto &w) {
        return std::find(ids.begin(), ids.end(), w->Id) != ids.end();
    });
    if (any)
        SaveUndo();
    auto &list = Model.WhereNodes;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto &w) { return std::find(ids.begin(), ids.end(), w->Id) != ids.end(); }),
               list.end());
    RefreshSQL();
    Repaint();
}

void TOstrivel::ClearWhere()
{
    // Clearing an empty tree must not leave an undo step that changes nothing.
    if (!Model.WhereNodes.empty())
        SaveUndo();
    Model.WhereNodes.clear();
    RefreshSQL();
    Repaint();
}

// Draws one row and, for a group, its children below it. rowCounter and y are references shared by
// the whole walk, so stripes alternate across levels and y ends just below the last row drawn.
void TOstrivel::DrawWhereTreeRow(QPainter &canvas, int x, int &rowCounter, int depth, const TWhereNode *node, int w,
                                 int &y)
{
    if (!node)
        return;
    const int row = rowCounter++;
    FillRect(canvas, x, y, x + w, y + RowHeight, row % 2 == 0 ? 0x191010 : 0x1D1313);
    // Only the left side is indented, by 12 per level; the buttons are placed from the right edge
    // and line up at every depth.
    const int ix = x + 12 * depth;
    if (node->IsGroup) {
        FillRect(canvas, ix, y, ix + 3, y + RowHeight, node->Logic == 0 ? 0x4488FF : 0xFF8844);
        FillRounded(canvas, ix + 5, y + 5, ix + 35, y + 19, 3, node->Logic == 0 ? 0x225588 : 0x885522);
        DrawText(canvas, ix + 10, y + 6, node->Logic == 0 ? QStringLiteral("AND") : QStringLiteral("OR"), 0xFFFFFF, 7,
                 true);
        DrawText(canvas, x + w - 50, y + 5, QStringLiteral("+c"), 0x55CC55, 8);
        DrawText(canvas, x + w - 34, y + 5, QStringLiteral("+g"), 0x5588CC, 8);
        DrawText(canvas, x + w - 16, y + 5, QStringLiteral("\u00D7"), 0x4444CC, 8);
    } else {
        FillRect(canvas, ix, y, ix + 3, y + RowHeight, node->Enabled ? 0x44BB44 : 0x445544);
        FillRounded(canvas, ix + 5, y + 7, ix + 15, y + 17, 2, node->Enabled ? ColorAccent() : 0x444444);
        const TQBTable *t = FindTable(node->TableId);
        // Four characters of the table name save room: CUSTOMERS shows as CUST. A table no longer
        // in the diagram shows as a question mark.
        const QString label = t ? t->Name.left(4) : QStringLiteral("?");
        QString caption;
        if (node->Operator == woExists || node->Operator == woNotExists) {
            caption = WhereOperatorText(node->Operator) + QStringLiteral(" (subq)");
        } else {
            caption = label + QLatin1Char('.') + node->Field + QLatin1Char(' ') + WhereOperatorText(node->Operator);
            if (node->Operator != woIsNull && node->Operator != woIsNotNull) {
                caption += QLatin1Char(' ');
                if (node->ValueType == wvSubquery)
                    caption += QStringLiteral("(subq)");
                else if (node->ValueType == wvParameter)
                    caption += WhereParamPrefix(Dialect()) + node->Value1;
                else
                    caption += node->Value1;
            }
        }
        // Measure with the same size 7 plain font that DrawText uses below, or the cut would be
        // decided on the wrong width. A caption that is too wide keeps 18 characters plus dots.
        QFont f = canvas.font();
        f.setPointSize(7);
        f.setBold(false);
        if (QFontMetrics(f).horizontalAdvance(caption) > w - 70)
            caption = caption.left(18) + QStringLiteral("...");
        DrawText(canvas, ix + 18, y + 6, caption, node->Enabled ? 0xFFFFFF : BorderColor, 7);
        DrawText(canvas, x + w - 34, y + 4, QStringLiteral("\u270E"), BorderColor, 9);
        DrawText(canvas, x + w - 16, y + 4, QStringLiteral("\u00D7"), 0x4444CC, 9);
    }
    // The helpers above change brush and pen without restoring them, so plain solid ones are set
    // for whatever is drawn next.
    canvas.setBrush(Qt::SolidPattern);
    canvas.setPen(Qt::SolidLine);
    y += RowHeight;
    if (node->IsGroup) {
        std::vector<const TWhereNode *> children;
        for (const auto &c : Model.WhereNodes)
            if (c->ParentId == node->Id && c.get() != node)
                children.push_back(c.get());
        // Groups whose parents form a loop would recurse forever. No real branch is deeper than
        // the number of nodes, so this limit stops only loops.
        if (depth <= int(Model.WhereNodes.size()))
            for (const TWhereNode *c : children)
                DrawWhereTreeRow(canvas, x, rowCounter, depth + 1, c, w, y);
    }
}

// Finds the row under the click and runs its action. Returns true once a row has taken the click;
// on false, y has moved past this node and its whole subtree, ready for the next sibling.
bool TOstrivel::ClickWhereTreeRow(TWhereNode *node, int depth, int clickX, int clickY, int panelX, int w, int &y)
{
    if (!node)
        return false;
    if (clickY < y || clickY >= y + RowHeight) {
        y += RowHeight;
        // Same depth limit and child order as in the drawing, so that both reach the same rows.
        if (node->IsGroup && depth <= int(Model.WhereNodes.size())) {
            std::vector<TWhereNode *> children;
            for (const auto &c : Model.WhereNodes)
                if (c->ParentId == node->Id && c.get() != node)
                    children.push_back(c.get());
            for (TWhereNode *c : children)
                if (ClickWhereTreeRow(c, depth + 1, clickX, clickY, panelX, w, y))
                    return true;
        }
        return false;
    }
    // From here the click is on this row. With w = 300 a group has +c at 248 to 263, +g at 264 to
    // 281 and remove from 282; elsewhere the click switches AND and OR.
    const int rx = clickX - panelX;
    if (node->IsGroup) {
        if (rx >= w - 52 && rx < w - 36) {
            auto cond = std::make_unique<TWhereNode>();
            cond->Id = TakeId();
            cond->ParentId = node->Id;
            // The new condition joins the model only if the wizard finishes, so cancelling leaves
            // neither a node nor an undo step.
            if (RunWhereWizard(cond.get())) {
                SaveUndo();
                Model.WhereNodes.push_back(std::move(cond));
                RefreshSQL();
                Repaint();
            }
            return true;
        }
        if (rx >= w - 36 && rx < w - 18) {
            QString answer = QStringLiteral("1");
            // Only the answer 2 gives OR. Cancelling the prompt or typing other text still adds a
            // group, with AND.
            if (!AskInput(QStringLiteral("Sotto-gruppo"), QStringLiteral("1=AND  2=OR"), answer))
                answer = QStringLiteral("1");
            bool ok = false;
            const int v = answer.trimmed().toInt(&ok);
            AddWhereGroup(node->Id, ok && v == 2 ? 1 : 0);
            return true;
        }
        if (rx >= w - 18) {
            // This destroys the node, so return at once without touching it again.
            RemoveWhereNode(node->Id);
            return true;
        }
        SaveUndo();
        node->Logic = node->Logic == 0 ? 1 : 0;
        RefreshSQL();
        Repaint();
        return true;
    }
    if (rx >= w - 36 && rx < w - 18) {
        TQBTable *t = FindTable(node->TableId);
        int fieldIndex = -1;
        // The condition dialog needs the field's position in the table. If the table or field
        // can't be found, the wizard lets the user choose both again.
        if (t)
            for (size_t i = 0; i < t->Fields.size(); ++i)
                if (t->Fields[i].Name == node->Field) {
                    fieldIndex = int(i);
                    break;
                }
        TWhereNode edited = *node;
        bool changed;
        // With no dialog callback set, changed is false and the condition stays as it is.
        if (t && fieldIndex >= 0)
            changed = ShowWhereConditionDialog && ShowWhereConditionDialog(&edited, t, fieldIndex);
        else
            changed = RunWhereWizard(&edited);
        if (changed) {
            SaveUndo();  // the edit went into a copy, so the state is still the one from before
            *node = edited;
        }
        RefreshSQL();
        Repaint();
        return true;
    }
    if (rx >= w - 18) {
        RemoveWhereNode(node->Id);
        return true;
    }
    // A click outside the two buttons turns the condition on or off.
    SaveUndo();
    node->Enabled = !node->Enabled;
    RefreshSQL();
    Repaint();
    return true;
}

} // namespace qv
