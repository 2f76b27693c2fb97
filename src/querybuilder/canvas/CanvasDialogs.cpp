// The canvas's code-built dialogs: the WHERE condition dialog, the CASE WHEN and window
// function editors, the scalar function wizard and the sub-query editor.
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/LanguageManager.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/sql/QuerySql.h"
#include "platform/SQLDialectInfo.h"
#include "platform/UiFont.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

// The dialogs are laid out by Qt layouts; the sizes the controls had at fixed places are
// kept as their minimum sizes, and longer texts in other languages widen them.
QPushButton *Button(QDialog *dlg, const QString &text, int w, int h, int result, const char *name)
{
    auto *b = new QPushButton(text, dlg);
    // Never below what the text needs, whatever the layout has room for.
    b->setMinimumSize(QSize(w, h).expandedTo(b->sizeHint()));
    b->setObjectName(QLatin1String(name));
    // Without this, a focused button would take the Enter key from the one marked as default.
    b->setAutoDefault(false);
    // Closes the dialog with this button's code, which is what RunDialog returns to the editor
    // that opened it.
    QObject::connect(b, &QPushButton::clicked, dlg, [dlg, result] { dlg->done(result); });
    return b;
}

QLabel *Label(QWidget *parent, const QString &text, int points = 9)
{
    auto *lb = new QLabel(text, parent);
    QFont f = lb->font();
    f.setPointSize(points);
    lb->setFont(f);
    return lb;
}

QLineEdit *Edit(QWidget *parent, const QString &text, int w, const char *name)
{
    auto *e = new QLineEdit(text, parent);
    e->setMinimumSize(w, 22);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPlainTextEdit *Memo(QWidget *parent, const QString &text, int w, int h, const char *name)
{
    auto *m = new QPlainTextEdit(text, parent);
    m->setMinimumSize(w, h);
    m->setObjectName(QLatin1String(name));
    return m;
}

// Orderable types are compared with <, >, BETWEEN; the substring test is deliberate.
bool IsOrderableType(const QString &type)
{
    // Upper case first, so the case of the type name does not matter: "bigint" matches INT and
    // "timestamp" matches TIME, while "varchar" matches nothing.
    const QString u = type.toUpper();
    for (const char *k : {"INT", "NUM", "FLOAT", "DOUBLE", "DECIMAL", "NUMERIC", "MONEY", "REAL", "DATE", "TIME"})
        if (u.contains(QLatin1String(k)))
            return true;
    return false;
}

// One choice in the operator list of the WHERE dialog. The two flags decide for which kind of
// column it is offered, and an entry may carry both.
struct TOperatorEntry {
    const char *Text;
    // The code written to the condition's Operator when this entry is chosen.
    int Op;
    // Offered when IsOrderableType accepts the column type; this leaves out only LIKE and NOT
    // LIKE.
    bool Orderable;
    // Offered for the remaining types; this leaves out the four less/greater comparisons and
    // BETWEEN.
    bool Plain;
};

// An entry whose text holds words is a key; the plain SQL entries are shown as they stand.
constexpr TOperatorEntry OperatorEntries[] = {
    {"qb.op_equal", woEqual, true, true},
    {"qb.op_not_equal", woNotEqual, true, true},
    {"qb.op_less", woLess, true, false},
    {"qb.op_greater", woGreater, true, false},
    {"qb.op_less_equal", woLessEqual, true, false},
    {"qb.op_greater_equal", woGreaterEqual, true, false},
    {"BETWEEN v1 AND v2", woBetween, true, false},
    {"LIKE", woLike, false, true},
    {"NOT LIKE", woNotLike, false, true},
    {"IN (...)", woIn, true, true},
    {"NOT IN (...)", woNotIn, true, true},
    {"IS NULL", woIsNull, true, true},
    {"IS NOT NULL", woIsNotNull, true, true},
    {"qb.op_exists", woExists, true, true},
    {"qb.op_not_exists", woNotExists, true, true},
    {"REGEXP / ~", woRegexp, true, true},
    {"SIMILAR TO", woSimilarTo, true, true},
};

// Translates entries that start with "qb." and returns others unchanged. It serves the window
// function list too, where only the first entry is a key.
QString OperatorEntryText(const char *text)
{
    const QString t = QString::fromLatin1(text);
    return t.startsWith(QLatin1String("qb.")) ? Tr(t) : t;
}

// The position in this list is the value stored in a field's WindowFunction, so reordering or
// inserting entries changes the meaning of stored values. The size 14 and the upper limit 13 in
// WindowFunctionEditor belong together.
const char *const WindowFunctionNames[14] = {"qb.win_none",        "ROW_NUMBER()",       "RANK()",
                                             "DENSE_RANK()",  "NTILE(n)",           "LEAD(field,offset)",
                                             "LAG(field,offset)", "FIRST_VALUE(field)", "LAST_VALUE(field)",
                                             "SUM(...) OVER", "AVG(...) OVER",      "COUNT(*) OVER",
                                             "MIN(...) OVER", "MAX(...) OVER"};

QString DialectName(TSQLDialect d) { return QString::fromLatin1(DialectInfo(d).FamilyName); }

} // namespace

// Edits one condition in place and returns true only after OK has written it. On Cancel or an
// invalid field index the node is left as it was. It saves no undo state and refreshes no SQL
// itself, so that stays with the caller.
bool TQBCanvas::ShowWhereConditionDialog(TWhereNode *node, TQBTable *table, int fieldIndex)
{
    if (!node || !table || fieldIndex < 0 || fieldIndex >= int(table->Fields.size()))
        return false;
    const TQBField &f = table->Fields[size_t(fieldIndex)];
    const bool orderable = IsOrderableType(f.Type);
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("WHERE  ") + table->Name + QLatin1Char('.') + f.Name + QStringLiteral(" (")
                       + f.Type + QLatin1Char(')'));
    dlg.setMinimumSize(440, 350);
    auto *grid = new QGridLayout(&dlg);
    grid->addWidget(Label(&dlg, Tr(QStringLiteral("qb.w_operator"))), 0, 0);
    auto *combo = new QComboBox(&dlg);
    combo->setObjectName(QStringLiteral("operator"));
    combo->setMinimumSize(198, 24);
    grid->addWidget(combo, 1, 0);
    // Maps a position in the combo box to its operator code, as filtering shifts the positions.
    // For a VARCHAR column LIKE is the third item, index 2, although it stands at index 7 in
    // OperatorEntries.
    std::vector<int> operatorMap;
    for (const TOperatorEntry &e : OperatorEntries)
        if (orderable ? e.Orderable : e.Plain) {
            combo->addItem(OperatorEntryText(e.Text));
            operatorMap.push_back(e.Op);
        }
    grid->addWidget(Label(&dlg, Tr(QStringLiteral("qb.w_value_type"))), 2, 0);
    auto *group = new QGroupBox(&dlg);
    auto *groupRows = new QVBoxLayout(group);
    auto *rParam = new QRadioButton(Tr(QStringLiteral("qb.w_kind_param")), group);
    rParam->setObjectName(QStringLiteral("parameter"));
    auto *rLit = new QRadioButton(Tr(QStringLiteral("qb.w_kind_literal")), group);
    rLit->setObjectName(QStringLiteral("literal"));
    auto *rSub = new QRadioButton(Tr(QStringLiteral("qb.w_kind_subquery")), group);
    rSub->setObjectName(QStringLiteral("subquery"));
    for (QRadioButton *r : {rParam, rLit, rSub})
        groupRows->addWidget(r);
    // The size hint is taken after the radio buttons were added, so that longer translated
    // captions still fit.
    group->setMinimumSize(QSize(198, 76).expandedTo(group->sizeHint()));
    grid->addWidget(group, 3, 0, 3, 1);
    auto *radios = new QButtonGroup(&dlg);
    radios->setExclusive(false);
    for (QRadioButton *r : {rParam, rLit, rSub})
        radios->addButton(r);
    // Exclusive by hand, so that "no choice" can be shown for an unknown value type.
    QObject::connect(radios, &QButtonGroup::buttonToggled, &dlg, [=](QAbstractButton *b, bool on) {
        // Only switching on acts. Clearing the other buttons fires this handler again with on
        // false, which ends there instead of looping.
        if (on)
            for (QRadioButton *r : {rParam, rLit, rSub})
                if (r != b)
                    r->setChecked(false);
    });
    grid->addWidget(Label(&dlg, Tr(QStringLiteral("qb.u_value"))), 0, 1);
    // A condition without a value starts with the field's own name as text, so pressing OK at once
    // stores that name as Value1.
    auto *memo = Memo(&dlg, node->Value1.isEmpty() ? f.Name : node->Value1, 192, 68, "value");
    grid->addWidget(memo, 1, 1, 3, 1);
    memo->setToolTip(Tr(QStringLiteral("qb.w_value_tip")) + QLatin1Char('\n') + Tr(QStringLiteral("qb.w_value_tip2")));
    QLabel *v2Label = Label(&dlg,
                            Tr(QStringLiteral("qb.u_value2")));
    grid->addWidget(v2Label, 4, 1);
    QLineEdit *v2 = Edit(&dlg, node->Value2, 192, "value2");
    grid->addWidget(v2, 5, 1);
    auto *bevel = new QFrame(&dlg);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    grid->addWidget(bevel, 6, 0, 1, 2);
    QPushButton *ok = Button(&dlg, Tr(QStringLiteral("btn.ok")), 88, 28, mrOk, "ok");
    ok->setDefault(true);
    grid->addLayout(ButtonRow({ok, Button(&dlg, Tr(QStringLiteral("btn.cancel")), 88, 28, mrCancel, "cancel")}), 7, 0,
                    1, 2);
    QLabel *hint = Label(&dlg,
                         Tr(QStringLiteral("qb.u_value_hint")),
                         8);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #606060"));
    grid->addWidget(hint, 8, 0, 1, 2);
    grid->setRowStretch(9, 1);

    // A stored operator that is not offered for this column type falls back to the first entry. A
    // LIKE condition on an INT column therefore opens on "equal", and OK stores that.
    int sel = 0;
    for (size_t i = 0; i < operatorMap.size(); ++i)
        if (operatorMap[i] == node->Operator) {
            sel = int(i);
            break;
        }
    combo->setCurrentIndex(sel);
    // A value type other than these three leaves all the buttons off.
    if (node->ValueType == wvParameter)
        rParam->setChecked(true);
    else if (node->ValueType == wvLiteral)
        rLit->setChecked(true);
    else if (node->ValueType == wvSubquery)
        rSub->setChecked(true);
    // The second value is shown for BETWEEN only. The check goes through operatorMap, because the
    // position of BETWEEN in the combo box depends on the column type.
    auto updateSecond = [=, &operatorMap] {
        const int i = combo->currentIndex();
        const bool show = i >= 0 && i < int(operatorMap.size()) && operatorMap[size_t(i)] == woBetween;
        v2->setVisible(show);
        v2Label->setVisible(show);
    };
    // Called once by hand, as the index was set before the signal is connected and the starting
    // state would otherwise not be applied.
    updateSecond();
    QObject::connect(combo, &QComboBox::currentIndexChanged, &dlg, updateSecond);

    if (RunDialog(&dlg) != mrOk)
        return false;
    const int i = combo->currentIndex();
    // An empty selection has index -1 and must not reach operatorMap.
    if (i < 0 || i >= int(operatorMap.size()))
        return false;
    node->Operator = operatorMap[size_t(i)];
    // With no button chosen, the condition is stored as a parameter.
    node->ValueType = rParam->isChecked() ? wvParameter : rLit->isChecked() ? wvLiteral : rSub->isChecked() ? wvSubquery
                                                                                                            : wvParameter;
    node->Value1 = TrimControl(memo->toPlainText());
    // Stored whatever the operator is, so a second value typed for BETWEEN is kept when another
    // operator is chosen.
    node->Value2 = TrimControl(v2->text());
    return true;
}

// Builds the editor's text for one branch: When "2" and Then "'b'" give "WHEN 2 | THEN 'b'".
// ParseCaseLines compares against this exact form to recognise untouched lines, so both have to
// change together.
QString TQBCanvas::CaseBranchLine(const TQBCaseBranch &branch)
{
    return QStringLiteral("WHEN ") + branch.When + QStringLiteral(" | THEN ") + branch.Then;
}

// Turns the editor's lines back into branches, in line order. Blank lines and lines that do not
// yield both a condition and a result are skipped without a message.
std::vector<TQBCaseBranch> TQBCanvas::ParseCaseLines(const QStringList &lines,
                                                     const std::vector<TQBCaseBranch> &shown)
{
    std::vector<TQBCaseBranch> out;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // A line left as the editor showed it keeps its branch, also when the condition holds
        // a "|" that splitting at the first bar would cut apart.
        const auto same = std::find_if(shown.begin(), shown.end(), [&](const TQBCaseBranch &b) {
            return CaseBranchLine(b).trimmed() == line;
        });
        // The stored branch is copied as it is, without passing through the splitting below.
        if (same != shown.end()) {
            out.push_back(*same);
            continue;
        }
        // An edited or new line is split at its first bar. "when 2 | then 'b'" gives "when 2" and
        // "then 'b'", and with the keywords removed the branch is 2 and 'b'.
        const int bar = int(line.indexOf(QLatin1Char('|')));
        if (bar < 0)
            continue;
        QString left = line.left(bar).trimmed();
        QString right = line.mid(bar + 1).trimmed();
        // The keyword is optional and its case is ignored, so "2 | 'b'" gives the same branch.
        if (left.size() >= 4 && left.left(4).compare(QLatin1String("WHEN"), Qt::CaseInsensitive) == 0)
            left = left.mid(4).trimmed();
        if (right.size() >= 4 && right.left(4).compare(QLatin1String("THEN"), Qt::CaseInsensitive) == 0)
            right = right.mid(4).trimmed();
        if (!left.isEmpty() && !right.isEmpty())
            out.push_back({left, right});
    }
    return out;
}

// Shows the branches one per line, parses the text after OK and changes the field only if at least
// one branch came out. The field is untouched until then.
void TQBCanvas::CaseWhenEditor(TQBTable &node, TQBField &field)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("CASE WHEN - ") + node.Name + QLatin1Char('.') + field.Name);
    dlg.setMinimumSize(560, 400);
    auto *rows = new QVBoxLayout(&dlg);
    rows->addWidget(Label(&dlg, Tr(QStringLiteral("qb.w_case_base"))));
    QLineEdit *base = Edit(&dlg, field.CaseBase, 530, "base");
    rows->addWidget(base);
    rows->addWidget(Label(&dlg, Tr(QStringLiteral("qb.w_case_pairs"))));
    QStringList lines;
    for (const TQBCaseBranch &b : field.CaseBranches)
        lines.append(CaseBranchLine(b));
    // A field without branches gets a sample line. It is ordinary text, so pressing OK without a
    // change stores the branch 1 with the result 'value1'.
    if (lines.isEmpty())
        lines.append(QStringLiteral("WHEN 1 | THEN 'value1'"));
    QPlainTextEdit *memo = Memo(&dlg, lines.join(QLatin1Char('\n')), 530, 180, "branches");
    memo->setFont(MonoFont(8));
    rows->addWidget(memo, 1);
    rows->addWidget(Label(&dlg, Tr(QStringLiteral("qb.w_case_else"))));
    QLineEdit *elseEdit = Edit(&dlg, field.CaseElse, 530, "else");
    rows->addWidget(elseEdit);
    QLabel *ex = Label(&dlg, Tr(QStringLiteral("qb.w_case_example")));
    ex->setStyleSheet(QStringLiteral("color: #808080"));
    rows->addWidget(ex);
    QPushButton *ok = Button(&dlg, Tr(QStringLiteral("btn.ok")), 80, 26, mrOk, "ok");
    ok->setDefault(true);
    rows->addLayout(ButtonRow({ok, Button(&dlg, Tr(QStringLiteral("btn.cancel")), 80, 26, mrCancel, "cancel")}));
    if (RunDialog(&dlg) != mrOk)
        return;
    // The field's current branches are passed as the shown ones, so this has to happen before they
    // are replaced below.
    std::vector<TQBCaseBranch> branches = ParseCaseLines(memo->toPlainText().split(QLatin1Char('\n')), field.CaseBranches);
    // Without a usable pair the old CASE stays as it was. Returning ahead of SaveUndo also keeps
    // an empty step out of the undo list.
    if (branches.empty())
        return;
    // The undo state must be taken before the first assignment, or undoing would bring back the
    // changed field.
    B.SaveUndo();
    field.CaseEnabled = true;
    field.CaseBranches = std::move(branches);
    field.CaseElse = elseEdit->text().trimmed();
    field.CaseBase = base->text().trimmed();
    // An alias already set is kept; otherwise a field "total" gets "total_case".
    if (field.Alias.isEmpty())
        field.Alias = field.Name + QStringLiteral("_case");
}

// Loads the window settings of the field into the controls and writes them all back after OK.
// Nothing in the field changes on Cancel.
void TQBCanvas::WindowFunctionEditor(TQBField &field)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(Tr(QStringLiteral("qb.w_win_title")) + field.Name);
    dlg.setMinimumSize(500, 320);
    auto *grid = new QGridLayout(&dlg);
    grid->addWidget(AddFieldDialogLabel(&dlg, Tr(QStringLiteral("qb.w_win_function")), 10, 10), 0, 0);
    auto *combo = new QComboBox(&dlg);
    combo->setObjectName(QStringLiteral("function"));
    combo->setMinimumSize(220, 24);
    grid->addWidget(combo, 1, 0, Qt::AlignLeft);
    for (const char *n : WindowFunctionNames)
        combo->addItem(OperatorEntryText(n));
    // Keeps a stored value outside the list from selecting nothing: -1 opens on the first entry,
    // 20 on the last.
    combo->setCurrentIndex(std::clamp(field.WindowFunction, 0, 13));
    grid->addWidget(AddFieldDialogLabel(&dlg, Tr(QStringLiteral("qb.w_win_partition")), 10, 60), 2, 0, 1, 2);
    QLineEdit *part = Edit(&dlg, field.WindowPartition, 460, "partition");
    grid->addWidget(part, 3, 0, 1, 2);
    grid->addWidget(AddFieldDialogLabel(&dlg, Tr(QStringLiteral("qb.w_win_order")), 10, 106), 4, 0, 1, 2);
    QLineEdit *order = Edit(&dlg, field.WindowOrder, 460, "order");
    grid->addWidget(order, 5, 0, 1, 2);
    grid->addWidget(AddFieldDialogLabel(&dlg, Tr(QStringLiteral("qb.w_win_frame")), 10, 152), 6, 0);
    QLineEdit *frame = Edit(&dlg, field.WindowFrame, 300, "frame");
    grid->addWidget(frame, 7, 0);
    grid->addWidget(AddFieldDialogLabel(&dlg, Tr(QStringLiteral("qb.w_win_offset")), 320, 152), 6, 1);
    // One box serves both the NTILE count and the LEAD/LAG offset. It opens on the count, or on 4
    // when that is zero or negative.
    QLineEdit *num = Edit(&dlg, QString::number(field.NtileCount > 0 ? field.NtileCount : 4), 150, "number");
    grid->addWidget(num, 7, 1);
    grid->setRowStretch(8, 1);
    QPushButton *okButton = Button(&dlg, Tr(QStringLiteral("btn.ok")), 80, 26, mrOk, "ok");
    okButton->setDefault(true);
    grid->addLayout(ButtonRow({okButton, Button(&dlg, Tr(QStringLiteral("btn.cancel")), 80, 26, mrCancel, "cancel")}), 9, 0,
                    1, 2);
    if (RunDialog(&dlg) != mrOk)
        return;
    B.SaveUndo();
    // No selection is index -1 and becomes 0, the "none" entry.
    field.WindowFunction = std::max(0, combo->currentIndex());
    field.WindowPartition = part->text().trimmed();
    field.WindowOrder = order->text().trimmed();
    field.WindowFrame = frame->text().trimmed();
    bool ok = false;
    // Text that is not a whole number, an empty box included, leaves ok false, and both values
    // become 4. With "8" both become 8.
    const int n = num->text().trimmed().toInt(&ok);
    field.NtileCount = ok ? n : 4;
    field.LeadLagOffset = ok ? n : 4;
    field.LeadLagDefault.clear();
    if (field.Alias.isEmpty())
        field.Alias = field.Name + QStringLiteral("_win");
}

// Lets the user pick a catalogue function for one field. The dialog runs in a loop: Preview shows
// the SQL and reopens it, while Apply, Remove and Cancel leave the loop. The table is looked up by
// id, and an unknown id or field index ends the call quietly.
void TQBCanvas::ShowScalarFunctionWizard(int nodeId, int fieldIndex)
{
    TQBTable *node = B.FindTable(nodeId);
    if (!node || fieldIndex < 0 || fieldIndex >= int(node->Fields.size()))
        return;
    TQBField &field = node->Fields[size_t(fieldIndex)];
    const auto &cat = ScalarFunctionCatalogue();
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(Tr(QStringLiteral("qb.w_fn_title")) + node->Name + QLatin1Char('.') + field.Name);
    dlg.setMinimumSize(500, 420);
    auto *grid = new QGridLayout(&dlg);
    grid->addWidget(AddFunctionWizardLabel(&dlg, Tr(QStringLiteral("qb.w_fn_category")), 10, 10), 0, 0);
    auto *catCombo = new QComboBox(&dlg);
    catCombo->setObjectName(QStringLiteral("category"));
    catCombo->setMinimumSize(220, 24);
    grid->addWidget(catCombo, 1, 0);
    for (const TQBScalarCategory &c : cat)
        catCombo->addItem(QString::fromLatin1(c.Caption));
    grid->addWidget(AddFunctionWizardLabel(&dlg, Tr(QStringLiteral("qb.w_fn_function")), 240, 10), 0, 1);
    auto *fnCombo = new QComboBox(&dlg);
    fnCombo->setObjectName(QStringLiteral("function"));
    fnCombo->setMinimumSize(240, 24);
    grid->addWidget(fnCombo, 1, 1);
    // Function ids in the order of fnCombo. Both lists have to be changed in step, since
    // selectedId finds the id by the combo index.
    std::vector<int> ids;
    // The category whose functions fnCombo currently holds, which can differ from the one chosen
    // in catCombo until update() runs.
    int listCategory = -1;
    // Rebuilds the function list and ids together and selects the first entry. The category is
    // used as an index unchecked, so callers must pass a valid one.
    auto fill = [&](int category) {
        fnCombo->clear();
        ids.clear();
        for (const TQBScalarCatalogueEntry &e : cat[size_t(category)].Entries) {
            fnCombo->addItem(QString::fromLatin1(e.Caption));
            ids.push_back(e.Id);
        }
        fnCombo->setCurrentIndex(0);
        listCategory = category;
    };
    // The wizard opens on the field's own function, so Apply without a change keeps it.
    int startCategory = 0, startEntry = 0;
    // ScalarFunction 0 means no function, and the wizard then opens on the first entry of the
    // first category. The search does not stop at a hit, so an id listed in several categories
    // opens on the last of them.
    for (size_t c = 0; c < cat.size(); ++c)
        for (size_t e = 0; e < cat[c].Entries.size(); ++e)
            if (field.ScalarFunction != 0 && cat[c].Entries[e].Id == field.ScalarFunction) {
                startCategory = int(c);
                startEntry = int(e);
            }
    catCombo->setCurrentIndex(startCategory);
    fill(startCategory);
    // Has to follow fill(), which resets the selection to the first entry.
    fnCombo->setCurrentIndex(startEntry);
    // A function the wizard does not list (loaded from a file) is still offered as it is.
    const bool unlisted = field.ScalarFunction != 0
                          && std::none_of(cat.begin(), cat.end(), [&](const TQBScalarCategory &c) {
                                 return std::any_of(c.Entries.begin(), c.Entries.end(), [&](const TQBScalarCatalogueEntry &e) {
                                     return e.Id == field.ScalarFunction;
                                 });
                             });
    if (unlisted) {
        // Inserted at position 0 in the combo box and in ids alike, so the indexes still agree. A
        // later fill() for another category drops this extra entry.
        fnCombo->insertItem(0, Tr(QStringLiteral("qb.w_fn_current")).arg(field.ScalarFunction));
        ids.insert(ids.begin(), field.ScalarFunction);
        fnCombo->setCurrentIndex(0);
    }
    grid->addWidget(AddFunctionWizardLabel(&dlg, Tr(QStringLiteral("qb.w_fn_args")), 10, 66),
                    2, 0, 1, 2);
    QLineEdit *args = Edit(&dlg, field.ScalarArg, 470, "args");
    args->setFont(MonoFont(8));
    grid->addWidget(args, 3, 0, 1, 2);
    grid->addWidget(AddFunctionWizardLabel(&dlg,
                                           Tr(QStringLiteral("qb.w_fn_preview")).arg(DialectName(B.Dialect())),
                                           10, 108),
                    4, 0, 1, 2);
    QPlainTextEdit *preview =
        Memo(&dlg, Tr(QStringLiteral("qb.w_fn_pick")), 470, 120, "preview");
    preview->setReadOnly(true);
    preview->setFont(MonoFont(8));
    preview->setStyleSheet(QStringLiteral("background: #2A1A1A; color: white"));
    grid->addWidget(preview, 5, 0, 1, 2);
    grid->setRowStretch(5, 1);
    QPushButton *apply = Button(&dlg, Tr(QStringLiteral("btn.apply")), 90, 26, mrOk, "apply");
    apply->setDefault(true);
    // The result codes tell the loop below which button closed the dialog: mrOk applies, mrAbort
    // removes the function, mrRetry previews and mrCancel leaves the field alone.
    grid->addLayout(ButtonRow({apply, Button(&dlg, Tr(QStringLiteral("btn.remove_function")), 100, 26, mrAbort, "remove")},
                              Button(&dlg, Tr(QStringLiteral("btn.preview_sql")), 100, 26, mrRetry, "preview")),
                    6, 0, 1, 2);
    auto *note = Label(&dlg, Tr(QStringLiteral("qb.w_fn_note")));
    note->setWordWrap(true);
    auto *lower = new QHBoxLayout;
    lower->addWidget(note, 1);
    lower->addWidget(Button(&dlg, Tr(QStringLiteral("btn.cancel")), 100, 26, mrCancel, "cancel"), 0, Qt::AlignTop);
    grid->addLayout(lower, 7, 0, 1, 2);
    // Refills the function list only if the category differs from the one it holds. A function
    // picked in the same category thus survives repeated previews.
    auto update = [&] {
        if (catCombo->currentIndex() != listCategory && catCombo->currentIndex() >= 0)
            fill(catCombo->currentIndex());
    };
    // Gives 0, which stands for no function, when nothing is selected.
    auto selectedId = [&] {
        const int i = fnCombo->currentIndex();
        return i >= 0 && i < int(ids.size()) ? ids[size_t(i)] : 0;
    };
    // Each button closes the dialog, so Preview has to run it again. It is the same dialog object,
    // so the controls keep their contents between rounds.
    for (;;) {
        const int r = RunDialog(&dlg);
        if (r == mrRetry) {
            update();
            // The preview is built from a copy, so the field and the undo list stay untouched
            // until Apply.
            TQBField copy = field;
            copy.ScalarFunction = selectedId();
            copy.ScalarArg = TrimControl(args->text());
            preview->setPlainText(B.ScalarFunctionSQL(*node, copy));
            continue;
        }
        if (r == mrOk) {
            B.SaveUndo();
            // Brings the list in line with the chosen category before the id is read. If the
            // category was changed since the last fill, its first function is taken.
            update();
            field.ScalarFunction = selectedId();
            field.ScalarArg = TrimControl(args->text());
            if (field.Alias.isEmpty())
                field.Alias = field.Name + QStringLiteral("_fn");
        } else if (r == mrAbort) {
            B.SaveUndo();
            // Zero switches the function off; the alias is left as it is.
            field.ScalarFunction = 0;
            field.ScalarArg.clear();
        }
        break;
    }
    // Reached after Cancel as well, where the field has not changed.
    B.RefreshSQL();
    Repaint();
}

// Edits the SQL text and the alias of a sub-query table. Both are written only after OK, with the
// undo state saved first.
void TQBCanvas::SubqueryEditor(TQBTable &node)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(Tr(QStringLiteral("qb.w_sub_title")) + node.Alias);
    dlg.setMinimumSize(560, 340);
    QPalette pal = dlg.palette();
    pal.setColor(QPalette::Window, TColorToQColor(0x180A18));
    dlg.setPalette(pal);
    dlg.setAutoFillBackground(true);
    auto *rows = new QVBoxLayout(&dlg);
    QLabel *l1 = Label(&dlg, Tr(QStringLiteral("qb.w_sub_sql")));
    l1->setStyleSheet(QStringLiteral("color: #C0C0C0"));
    rows->addWidget(l1);
    QPlainTextEdit *memo = Memo(&dlg, node.SubquerySQL, 530, 230, "sql");
    memo->setFont(MonoFont(9));
    // Long SQL lines scroll sideways, so the line breaks on screen are those in the text.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    rows->addWidget(memo, 1);
    QLabel *l2 = Label(&dlg, Tr(QStringLiteral("qb.w_sub_alias")));
    l2->setStyleSheet(QStringLiteral("color: #C0C0C0"));
    QLineEdit *alias = Edit(&dlg, node.Alias, 150, "alias");
    QPushButton *ok = Button(&dlg, Tr(QStringLiteral("btn.ok")), 80, 26, mrOk, "ok");
    ok->setDefault(true);
    auto *bottom = ButtonRow({ok, Button(&dlg, Tr(QStringLiteral("btn.cancel")), 80, 26, mrCancel, "cancel")}, l2);
    bottom->insertWidget(1, alias);
    rows->addLayout(bottom);
    if (RunDialog(&dlg) != mrOk)
        return;
    B.SaveUndo();
    // The SQL is stored as typed, without trimming, unlike the alias.
    node.SubquerySQL = memo->toPlainText();
    node.Alias = alias->text().trimmed();
    // The table's name follows its alias. An empty alias is stored too, but the name then stays as
    // it was, so the table does not lose its name.
    if (!node.Alias.isEmpty())
        node.Name = node.Alias;
    B.RefreshSQL();
    Repaint();
}

} // namespace qv
