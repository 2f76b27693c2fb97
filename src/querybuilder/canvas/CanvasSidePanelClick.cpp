/*
 * Turns presses on the side panel into model edits and holds the dialogs and CTE operations behind
 * them. HandleSidePanelClick walks a running row position through the sections in painted order,
 * with the same heights as the painter, and acts on the band that holds y; HandleWherePanelClick
 * continues the walk for the WHERE section. An edit generally saves an undo step, changes B.Model,
 * rebuilds the SQL and repaints. Prompts come before the undo step, so that a cancelled one leaves
 * no entry behind. The painter reads the same open flags and model.
 */
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/UiFont.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/sql/QuerySql.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

// The same numbers index B.SectionsOpen in the painting code, so the two lists must stay equal.
enum { secAlias = 0, secFields, secGroupBy, secCte, secOptions, secWhere, secPreview };

// Half-open, so adjoining rows share no pixel: top 100 with height 24 covers 100 to 123, and 124
// belongs to the next row.
bool InBand(int y, int top, int height) { return y >= top && y < top + height; }

// Blank, non-numeric or overflowing text gives the fallback; a number is passed on as typed, sign
// included.
int ReadInt(const QString &text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// The fixed design's size is a floor: a longer text (another language, another font)
// widens the widget, and the layout never squeezes it below what its text needs.
void AtLeast(QWidget *w, int width, int height)
{
    w->setMinimumSize(QSize(width, height).expandedTo(w->sizeHint()));
}

QPushButton *AddButton(QDialog *dlg, const QString &text, int w, int h, int result)
{
    auto *b = new QPushButton(text, dlg);
    AtLeast(b, w, h);
    b->setObjectName(QStringLiteral("btn%1").arg(result));
    QObject::connect(b, &QPushButton::clicked, dlg, [dlg, result] { dlg->done(result); });
    return b;
}

} // namespace

// Returns true when the press belongs to the panel, even if nothing changed, and false just for a
// hidden panel or an x left of it. A band that is hit returns at once; one that is missed adds its
// height to row, so the blocks must stay in painted order.
bool TQBCanvas::HandleSidePanelClick(int x, int y)
{
    if (!B.ShowSidePanel())
        return false;
    const int R = B.width();
    const int P = B.SidePanelCollapsed ? 22 : B.SidePanelWidth;
    const int L = R - P, X = L + 22, W = P - 22, T = B.DiagramTopOffset();
    if (x < L)
        return false;
    if (x < L + 22) {
        B.SidePanelCollapsed = !B.SidePanelCollapsed;
        Repaint();
        return true;
    }
    if (B.SidePanelCollapsed)
        return true;
    auto &open = B.SectionsOpen;
    const int d = x - X;
    int row = T + 30 - B.SidePanelScroll;
    // Either toggles the section whose header lies at row, or moves row past that header. Call it
    // once per section, in painted order, before testing the section's content.
    auto header = [&](int section) {
        if (InBand(y, row, 26)) {
            open[section] = !open[section];
            Repaint();
            return true;
        }
        row += 26;
        return false;
    };
    auto regenerate = [&] {
        B.RefreshSQL();
        Repaint();
    };

    if (header(secAlias))
        return true;
    if (open[secAlias])
        for (const auto &n : B.Model.Nodes) {
            if (InBand(y, row, 24)) {
                if (x >= R - 20) {
                    QString alias = n->Alias;
                    if (Ask(Tr(QStringLiteral("qb.w_table_alias")),
                            Tr(QStringLiteral("qb.w_alias_for")) + n->Name + Tr(QStringLiteral("qb.w_alias_empty")), alias)) {
                        alias = TrimControl(alias);
                        if (alias != n->Alias) {
                            B.SaveUndo();
                            n->Alias = alias;
                        }
                        regenerate();
                    }
                }
                return true;
            }
            row += 24;
        }
    if (header(secFields))
        return true;
    if (open[secFields])
        for (const auto &n : B.Model.Nodes)
            for (TQBField &f : n->Fields) {
                if (InBand(y, row, 24)) {
                    // The zone between GROUP BY and the sort badge has no command.
                    const bool acts = d <= 2 || x < R - 55 || x >= R - 30;
                    // The limits in acts repeat those of the branches below and must change with
                    // them, so that an undo step is saved just when a field changes. With R =
                    // 1200, x from 1120 to 1144 toggles grouping, 1145 to 1169 does nothing and
                    // 1170 on changes the sort.
                    if (acts)
                        B.SaveUndo();
                    if (d <= 2) {
                        f.Selected = !f.Selected;
                    } else if (x < R - 80) {
                        // Steps through 0 to 6: none, then the six codes AggName knows.
                        f.Aggregate = (f.Aggregate + 1) % 7;
                    } else if (x < R - 55) {
                        f.GroupBy = !f.GroupBy;
                    } else if (x >= R - 30) {
                        f.SortDirection = (f.SortDirection + 1) % 3;
                        if (f.SortDirection != 0) {
                            // The field goes to the end of the sort order: with 1 and 2 in use
                            // elsewhere it gets 3. Clearing a sort sets 0 and leaves the other
                            // numbers as they are, so gaps are normal.
                            int m = 0;
                            for (const auto &o : B.Model.Nodes)
                                for (const TQBField &g : o->Fields)
                                    m = std::max(m, g.SortOrder);
                            f.SortOrder = m + 1;
                        } else {
                            f.SortOrder = 0;
                        }
                    }
                    regenerate();
                    return true;
                }
                row += 24;
            }
    if (header(secGroupBy))
        return true;
    if (open[secGroupBy]) {
        // Grouped fields are counted to know the painted height: two take 48 pixels, and none
        // takes the 24 of the placeholder row. These rows accept the press without acting on it.
        int count = 0;
        for (const auto &n : B.Model.Nodes)
            for (const TQBField &f : n->Fields)
                count += f.GroupBy ? 1 : 0;
        row += 24 * std::max(1, count);
        if (y >= row - 24 * std::max(1, count) && y < row)
            return true;
        if (InBand(y, row, 24)) {
            QString having = B.Model.Options.having;
            if (Ask(Tr(QStringLiteral("qb.w_having_clause")), Tr(QStringLiteral("qb.w_having_example")), having, true)) {
                if (having.trimmed() != B.Model.Options.having) {
                    B.SaveUndo();
                    B.Model.Options.having = having.trimmed();
                }
                regenerate();
            }
            return true;
        }
        row += 24;
    }
    if (header(secCte))
        return true;
    if (open[secCte]) {
        for (const auto &c : B.Model.Ctes) {
            if (InBand(y, row, 38)) {
                // DeleteCTE erases from the container this loop walks, and c no longer exists
                // after it, so the branch has to end in a return and must not go on to the next
                // entry.
                const int id = c->Id;
                if (x >= R - 36 && x < R - 18) {
                    if (Confirm()(QStringLiteral("CTE"), Tr(QStringLiteral("qb.w_delete_cte")) + c->Name + QStringLiteral("'?"))) {
                        B.SaveUndo();
                        DeleteCTE(id);
                    }
                } else {
                    EditCTEDialog(id);
                }
                return true;
            }
            row += 38;
        }
        if (InBand(y, row, 24)) {
            QString name = QStringLiteral("MyCTE");
            // Cancelling either prompt, or a blank name, leaves the model and the undo history
            // untouched.
            if (!Ask(Tr(QStringLiteral("qb.w_new_cte")), Tr(QStringLiteral("qb.w_name")), name) || name.trimmed().isEmpty())
                return true;
            QString body = QStringLiteral("SELECT ...");
            if (!Ask(Tr(QStringLiteral("qb.w_cte_body")), Tr(QStringLiteral("lbl.proc_body")), body, true))
                return true;
            B.SaveUndo();
            AddCTE(name.trimmed(), body, false);
            return true;
        }
        row += 24;
    }
    if (header(secOptions))
        return true;
    if (open[secOptions]) {
        TQBSelectOptions &o = B.Model.Options;
        // h is the top of the section's header. The rows start at h + 26 and end at h + 26 + 7 *
        // 24 = h + 194; the buttons follow at h + 196 and the section ends at h + 222, as in
        // DrawSidePanelOptions.
        const int h = row - 26;
        // Each option action: false when its prompt was cancelled (nothing changes then).
        // Its undo step is recorded once the prompt, if any, is answered.
        auto option = [&](int k) -> bool {
            switch (k) {
            case 0:
                B.SaveUndo();
                o.distinct = !o.distinct;
                return true;
            case 1:
                if (!o.useTop) {
                    QString v = QString::number(o.topCount);
                    if (!Ask(QStringLiteral("TOP / LIMIT"), Tr(QStringLiteral("qb.w_row_count")), v))
                        return false;
                    const int n = ReadInt(v, 100);
                    B.SaveUndo();
                    o.topCount = n <= 0 ? 100 : n;
                } else {
                    B.SaveUndo();
                }
                // Switching off asks nothing and keeps the count, which the next prompt then
                // offers.
                o.useTop = !o.useTop;
                return true;
            case 2: {
                QString v = o.having;
                if (!Ask(QStringLiteral("HAVING"), Tr(QStringLiteral("qb.w_expression")), v, true))
                    return false;
                if (v.trimmed() != o.having) {
                    B.SaveUndo();
                    o.having = v.trimmed();
                }
                return true;
            }
            case 3:
                if (!o.useOffset) {
                    QString v = QString::number(o.offsetRows);
                    if (!Ask(QStringLiteral("OFFSET"), Tr(QStringLiteral("qb.w_rows_skip")), v))
                        return false;
                    B.SaveUndo();
                    o.offsetRows = ReadInt(v, 0);
                } else {
                    B.SaveUndo();
                }
                o.useOffset = !o.useOffset;
                return true;
            case 4:
                if (!o.useRet) {
                    QString v = o.retCols;
                    if (!Ask(QStringLiteral("RETURNING / OUTPUT"), Tr(QStringLiteral("qb.w_returning_cols")),
                             v))
                        return false;
                    B.SaveUndo();
                    // A blank answer still switches the option on, with the columns it had before.
                    if (!v.trimmed().isEmpty())
                        o.retCols = v.trimmed();
                } else {
                    B.SaveUndo();
                }
                o.useRet = !o.useRet;
                return true;
            case 5:
                B.SaveUndo();
                o.gbMode = (o.gbMode + 1) % 4;
                return true;
            default: {
                // Steps through 0 to 6. The plan hint needs its text first, and cancelling that
                // prompt leaves the previous hint in place.
                const int next = (o.lockHint + 1) % 7;
                if (next == lhPlan) {
                    QString v = o.lockExtra;
                    if (!Ask(QStringLiteral("Firebird FORCE PLAN"),
                             Tr(QStringLiteral("qb.w_plan_prompt")), v))
                        return false;
                    B.SaveUndo();
                    o.lockExtra = v.trimmed();
                } else {
                    B.SaveUndo();
                }
                o.lockHint = next;
                return true;
            }
            }
        };
        for (int k = 0; k < 7; ++k)
            if (InBand(y, h + 26 + 24 * k, 24)) {
                if (option(k))
                    regenerate();
                return true;
            }
        if (InBand(y, h + 196, 24)) {
            // With a 300-pixel panel b is 90: offsets 2 to 91 add a note, 94 to 183 a subquery,
            // and 186 on sets the aliases anew; the gaps do nothing.
            const int b = (P - 30) / 3;
            if (d >= 2 && d < b + 2)
                PromptAddAnnotation();
            else if (d >= b + 4 && d < 2 * b + 4)
                ShowAddSubqueryDialog();
            else if (d >= 2 * b + 6)
                AutoAliasTables(true);
            return true;
        }
        // Takes presses in the 2-pixel gaps above and below the buttons, so they do not reach the
        // sections that follow.
        if (y >= h + 194 && y < h + 222)
            return true;
        row = h + 222;
    }
    if (HandleWherePanelClick(x, y, W, row, X))
        return true;
    // The painter leaves 2 pixels before this header. What lies below it, the preview and the
    // messages, has no action but still belongs to the panel.
    if (InBand(y, row + 2, 26)) {
        open[secPreview] = !open[secPreview];
        Repaint();
    }
    return true;
}

// Handles the WHERE section whose header starts at rowY. On false, rowY has moved to the section's
// end and the caller goes on from there; on true its value has no further use.
bool TQBCanvas::HandleWherePanelClick(int x, int y, int contentWidth, int &rowY, int contentX)
{
    auto &open = B.SectionsOpen;
    const int w = rowY;
    if (InBand(y, w, 26)) {
        open[secWhere] = !open[secWhere];
        Repaint();
        return true;
    }
    rowY = w + 26;
    if (!open[secWhere])
        return false;
    if (InBand(y, rowY, 24))
        return true;
    if (InBand(y, rowY + 24, 24)) {
        if (x >= contentX + contentWidth / 2) {
            QString v = QStringLiteral("1");
            // Exactly 2 gives an OR group; any other confirmed answer, unreadable text included,
            // gives AND.
            if (Ask(Tr(QStringLiteral("qb.w_new_group")), QStringLiteral("1=AND  2=OR"), v))
                B.AddWhereGroup(-1, ReadInt(v, 1) == 2 ? wlOr : wlAnd);
        } else {
            // The node is built outside the model and moved in once a dialog confirms it;
            // otherwise the unique_ptr frees it.
            auto cond = std::make_unique<TWhereNode>();
            cond->Id = B.TakeId();
            bool ok = false;
            TQBTable *sel = B.SelectedNode;
            if (sel && !sel->Fields.empty()) {
                cond->TableId = sel->Id;
                cond->Field = sel->Fields[0].Name;
                cond->Value1 = cond->Field;
                ok = ShowWhereConditionDialog(cond.get(), sel, 0);
            }
            // The wizard opens when no table with fields is selected, and also after the condition
            // dialog was not confirmed.
            if (!ok)
                ok = B.RunWhereWizard(cond.get());
            if (ok) {
                B.SaveUndo();
                B.Model.WhereNodes.push_back(std::move(cond));
                B.RefreshSQL();
                Repaint();
            }
        }
        return true;
    }
    // Header, clause line and button row: 26 + 24 + 24 = 74.
    rowY = w + 74;
    // The rows in painted order, to find the one under the press.
    std::vector<std::pair<TWhereNode *, int>> rows;
    std::function<void(TWhereNode *, int)> walk = [&](TWhereNode *n, int depth) {
        // Depth first: a node, then its children in model order. The depth limit ends the
        // recursion if repeated ids were to lead a group back to itself; a real tree cannot be
        // deeper than its node count.
        rows.push_back({n, depth});
        if (n->IsGroup && depth <= int(B.Model.WhereNodes.size()))
            for (const auto &c : B.Model.WhereNodes)
                if (c->ParentId == n->Id && c.get() != n)
                    walk(c.get(), depth + 1);
    };
    for (const auto &n : B.Model.WhereNodes)
        if (n->ParentId < 0)
            walk(n.get(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!InBand(y, rowY + 24 * int(i), 24))
            continue;
        TWhereNode *n = rows[i].first;
        const int e = x - contentX;
        if (n->IsGroup && e >= contentWidth - 18) {
            if (Confirm()(QStringLiteral("WHERE"), Tr(QStringLiteral("qb.w_remove_group"))))
                B.RemoveWhereNode(n->Id);
            return true;
        }
        // ry starts again at the top of the tree, and the roots are tried in painted order until
        // one takes the press.
        int ry = rowY;
        for (const auto &root : B.Model.WhereNodes)
            if (root->ParentId < 0 && B.ClickWhereTreeRow(root.get(), 0, x, y, contentX, contentWidth, ry))
                break;
        return true;
    }
    rowY += 24 * int(rows.size());
    if (!B.Model.WhereNodes.empty()) {
        if (InBand(y, rowY, 24)) {
            if (Confirm()(QStringLiteral("WHERE"), Tr(QStringLiteral("qb.w_clear_where_q"))))
                B.ClearWhere();
            return true;
        }
        rowY += 24;
    }
    return false;
}

// Saves no undo step, so the caller has to do that first.
int TQBCanvas::AddCTE(const QString &name, const QString &body, bool recursive)
{
    auto c = std::make_unique<TQBCte>();
    c->Id = B.TakeId();
    c->Name = name;
    c->Body = body;
    c->Recursive = recursive;
    // Read before the move below, which leaves c empty.
    const int id = c->Id;
    B.Model.Ctes.push_back(std::move(c));
    B.RefreshSQL();
    Repaint();
    return id;
}

// Looks the CTE up by id; with an unknown id nothing is written, though the SQL is still rebuilt.
// Undo is the caller's task, as in AddCTE.
void TQBCanvas::UpdateCTE(int id, const QString &name, const QString &body, bool recursive, bool materialized)
{
    for (auto &c : B.Model.Ctes)
        if (c->Id == id) {
            c->Name = name;
            c->Body = body;
            c->Recursive = recursive;
            c->Materialized = materialized;
            break;
        }
    B.RefreshSQL();
    Repaint();
}

// Removing the entry frees it, so pointers to that CTE must not be used afterwards; an unknown id
// removes nothing.
void TQBCanvas::DeleteCTE(int id)
{
    auto &list = B.Model.Ctes;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto &c) { return c->Id == id; }), list.end());
    B.RefreshSQL();
    Repaint();
}

// The widgets hold copies, and the model is written after OK if something differs, so an unchanged
// CTE adds no undo step. An unknown id returns without a dialog; a blank name drops the edit.
void TQBCanvas::EditCTEDialog(int id)
{
    TQBCte *cte = nullptr;
    for (auto &c : B.Model.Ctes)
        if (c->Id == id)
            cte = c.get();
    if (!cte)
        return;
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(Tr(QStringLiteral("qb.w_edit_cte")) + cte->Name);
    dlg.setMinimumSize(500, 300);
    auto *rows = new QVBoxLayout(&dlg);
    rows->setContentsMargins(8, 10, 8, 10);
    rows->addWidget(AddSidePanelDialogLabel(&dlg, Tr(QStringLiteral("qb.w_name")), 10));
    auto *name = new QLineEdit(cte->Name, &dlg);
    name->setObjectName(QStringLiteral("name"));
    name->setMinimumSize(470, 22);
    rows->addWidget(name);
    rows->addWidget(AddSidePanelDialogLabel(&dlg, Tr(QStringLiteral("lbl.proc_body")), 56));
    auto *body = new QPlainTextEdit(cte->Body, &dlg);
    body->setObjectName(QStringLiteral("body"));
    body->setMinimumSize(470, 120);
    body->setFont(MonoFont(8));
    rows->addWidget(body, 1);
    auto *rec = new QCheckBox(Tr(QStringLiteral("chk.cte_recursive")), &dlg);
    rec->setObjectName(QStringLiteral("recursive"));
    AtLeast(rec, 120, 20);
    rec->setChecked(cte->Recursive);
    auto *mat = new QCheckBox(Tr(QStringLiteral("chk.cte_materialized")), &dlg);
    mat->setObjectName(QStringLiteral("materialized"));
    AtLeast(mat, 200, 20);
    mat->setChecked(cte->Materialized);
    auto *checks = new QHBoxLayout;
    checks->setSpacing(12);
    checks->addWidget(rec);
    checks->addWidget(mat);
    checks->addStretch(1);
    rows->addLayout(checks);
    QPushButton *ok = AddButton(&dlg, Tr(QStringLiteral("btn.ok")), 80, 26, mrOk);
    ok->setDefault(true);
    rows->addLayout(ButtonRow({AddButton(&dlg, Tr(QStringLiteral("btn.cancel")), 80, 26, mrCancel), ok}));
    if (RunDialog(&dlg) != mrOk || name->text().trimmed().isEmpty())
        return;
    const QString newName = name->text().trimmed(), newBody = body->toPlainText();
    if (newName == cte->Name && newBody == cte->Body && rec->isChecked() == cte->Recursive
        && mat->isChecked() == cte->Materialized)
        return;
    B.SaveUndo();
    UpdateCTE(id, newName, newBody, rec->isChecked(), mat->isChecked());
}

void TQBCanvas::PromptAddAnnotation()
{
    QString text;
    if (!Ask(Tr(QStringLiteral("qb.w_note_title")), Tr(QStringLiteral("qb.w_note_text")), text))
        return;
    if (!text.trimmed().isEmpty())
        AddAnnotation(text.trimmed(), 0x2A3A2A, -1, -1);
}

// Adds nothing on cancel or when the SQL is blank; a blank alias becomes subq.
void TQBCanvas::ShowAddSubqueryDialog()
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(Tr(QStringLiteral("qb.w_sub_add")));
    dlg.setMinimumSize(560, 320);
    QPalette pal = dlg.palette();
    pal.setColor(QPalette::Window, TColorToQColor(0x180A18));
    dlg.setPalette(pal);
    dlg.setAutoFillBackground(true);
    auto *rows = new QVBoxLayout(&dlg);
    rows->setContentsMargins(10, 10, 10, 10);
    auto *l1 = new QLabel(QStringLiteral("SQL (without outer parentheses):"), &dlg);
    l1->setStyleSheet(QStringLiteral("color: #C0C0C0"));
    rows->addWidget(l1);
    auto *memo = new QPlainTextEdit(QStringLiteral("SELECT ...\nFROM ..."), &dlg);
    memo->setObjectName(QStringLiteral("sql"));
    memo->setMinimumSize(530, 210);
    memo->setFont(MonoFont(9));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    rows->addWidget(memo, 1);
    auto *l2 = new QLabel(Tr(QStringLiteral("qb.w_sub_alias")), &dlg);
    l2->setStyleSheet(QStringLiteral("color: #C0C0C0"));
    auto *alias = new QLineEdit(QStringLiteral("subq"), &dlg);
    alias->setObjectName(QStringLiteral("alias"));
    alias->setMinimumSize(150, 22);
    auto *left = new QWidget(&dlg);
    auto *aliasRow = new QHBoxLayout(left);
    aliasRow->setContentsMargins(0, 0, 0, 0);
    aliasRow->addWidget(l2);
    aliasRow->addWidget(alias);
    QPushButton *add = AddButton(&dlg, QStringLiteral("Add"), 80, 26, mrOk);
    add->setDefault(true);
    rows->addLayout(ButtonRow({add, AddButton(&dlg, Tr(QStringLiteral("btn.cancel")), 80, 26, mrCancel)}, left));
    rows->addSpacing(40);
    if (RunDialog(&dlg) != mrOk)
        return;
    const QString sql = memo->toPlainText().trimmed();
    if (sql.isEmpty())
        return;
    QString a = alias->text().trimmed();
    if (a.isEmpty())
        a = QStringLiteral("subq");
    AddSubqueryNode(sql, a, -1, -1);
}

// Counts in letters: 0 is a, 25 is z, 26 is aa, 52 is ba and 702 is aaa. The - 1 is there because
// a leading a counts as a digit of its own; without it 26 would give ba. k must not be negative.
QString TQBCanvas::AutoAliasName(int k)
{
    const QChar letter(QLatin1Char(char('a' + k % 26)));
    return k < 26 ? QString(letter) : AutoAliasName(k / 26 - 1) + letter;
}

// With overwrite off, tables that already have an alias keep it. One undo step covers the whole
// run.
void TQBCanvas::AutoAliasTables(bool overwrite)
{
    B.SaveUndo();
    int k = 0;
    for (const auto &n : B.Model.Nodes) {
        // Skipped nodes use up no name: a table, a note and a second table give the tables a and
        // b.
        if (n->Kind == nkNote || (!overwrite && !n->Alias.isEmpty()))
            continue;
        n->Alias = AutoAliasName(k++);
    }
    B.RefreshSQL();
    Repaint();
}

} // namespace qv
