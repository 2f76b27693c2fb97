// The canvas's code-built dialogs: the WHERE condition dialog, the CASE WHEN and window
// function editors, the scalar function wizard and the sub-query editor.
#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/Langmanager.h"
#include "querybuilder/Ostrivel.h"
#include "querybuilder/OstrivelHelpers.h"
#include "querybuilder/OstrivelSql.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace qv {

namespace {

QPushButton *Button(QDialog *dlg, const QString &text, int l, int t, int w, int h, int result, const char *name)
{
    auto *b = new QPushButton(text, dlg);
    b->setGeometry(l, t, w, h);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, dlg, [dlg, result] { dlg->done(result); });
    return b;
}

QLabel *Label(QWidget *parent, const QString &text, int l, int t, int points = 9)
{
    auto *lb = new QLabel(text, parent);
    QFont f = lb->font();
    f.setPointSize(points);
    lb->setFont(f);
    lb->move(l, t);
    lb->adjustSize();
    return lb;
}

QLineEdit *Edit(QWidget *parent, const QString &text, int l, int t, int w, const char *name)
{
    auto *e = new QLineEdit(text, parent);
    e->setGeometry(l, t, w, 22);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPlainTextEdit *Memo(QWidget *parent, const QString &text, int l, int t, int w, int h, const char *name)
{
    auto *m = new QPlainTextEdit(text, parent);
    m->setGeometry(l, t, w, h);
    m->setObjectName(QLatin1String(name));
    return m;
}

// Orderable types are compared with <, >, BETWEEN; the substring test is deliberate.
bool IsOrderableType(const QString &type)
{
    const QString u = type.toUpper();
    for (const char *k : {"INT", "NUM", "FLOAT", "DOUBLE", "DECIMAL", "NUMERIC", "MONEY", "REAL", "DATE", "TIME"})
        if (u.contains(QLatin1String(k)))
            return true;
    return false;
}

struct TOperatorEntry {
    const char *Text;
    int Op;
    bool Orderable;
    bool Plain;
};

constexpr TOperatorEntry OperatorEntries[] = {
    {"= (equal)", woEqual, true, true},
    {"<> (not equal)", woNotEqual, true, true},
    {"< (less than)", woLess, true, false},
    {"> (greater than)", woGreater, true, false},
    {"<= (less or equal)", woLessEqual, true, false},
    {">= (greater or equal)", woGreaterEqual, true, false},
    {"BETWEEN v1 AND v2", woBetween, true, false},
    {"LIKE", woLike, false, true},
    {"NOT LIKE", woNotLike, false, true},
    {"IN (...)", woIn, true, true},
    {"NOT IN (...)", woNotIn, true, true},
    {"IS NULL", woIsNull, true, true},
    {"IS NOT NULL", woIsNotNull, true, true},
    {"EXISTS (subquery)", woExists, true, true},
    {"NOT EXISTS (subquery)", woNotExists, true, true},
    {"REGEXP / ~", woRegexp, true, true},
    {"SIMILAR TO", woSimilarTo, true, true},
};

const char *const WindowFunctionNames[14] = {"(none)",        "ROW_NUMBER()",       "RANK()",
                                             "DENSE_RANK()",  "NTILE(n)",           "LEAD(field,offset)",
                                             "LAG(field,offset)", "FIRST_VALUE(field)", "LAST_VALUE(field)",
                                             "SUM(...) OVER", "AVG(...) OVER",      "COUNT(*) OVER",
                                             "MIN(...) OVER", "MAX(...) OVER"};

QString DialectName(TSQLDialect d)
{
    switch (d) {
    case sdFirebird:
    case sdInterBase:
        return QStringLiteral("Firebird");
    case sdMySQL:
        return QStringLiteral("MySQL");
    case sdSQLServer:
        return QStringLiteral("SQL Server");
    case sdPostgreSQL:
        return QStringLiteral("PostgreSQL");
    case sdOracle:
        return QStringLiteral("Oracle");
    case sdSQLite:
        return QStringLiteral("SQLite");
    default:
        return QStringLiteral("Standard");
    }
}

} // namespace

bool TQBCanvas::ShowWhereConditionDialog(TWhereNode *node, TQBTable *table, int fieldIndex)
{
    if (!node || !table || fieldIndex < 0 || fieldIndex >= int(table->Fields.size()))
        return false;
    const TQBField &f = table->Fields[size_t(fieldIndex)];
    const bool orderable = IsOrderableType(f.Type);
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("WHERE  ") + table->Name + QLatin1Char('.') + f.Name + QStringLiteral(" (")
                       + f.Type + QLatin1Char(')'));
    dlg.setFixedSize(440, 350);
    Label(&dlg, QStringLiteral("Operator:"), 14, 12);
    auto *combo = new QComboBox(&dlg);
    combo->setObjectName(QStringLiteral("operator"));
    combo->setGeometry(14, 30, 198, 24);
    std::vector<int> operatorMap;
    for (const TOperatorEntry &e : OperatorEntries)
        if (orderable ? e.Orderable : e.Plain) {
            combo->addItem(QString::fromLatin1(e.Text));
            operatorMap.push_back(e.Op);
        }
    Label(&dlg, QStringLiteral("Value type:"), 14, 62);
    auto *group = new QGroupBox(&dlg);
    group->setGeometry(14, 80, 198, 76);
    auto *rParam = new QRadioButton(QStringLiteral("Parameter  (:name / @name)"), group);
    rParam->setGeometry(6, 4, 184, 20);
    rParam->setObjectName(QStringLiteral("parameter"));
    auto *rLit = new QRadioButton(QStringLiteral("Literal value  ('string' or 42)"), group);
    rLit->setGeometry(6, 26, 184, 20);
    rLit->setObjectName(QStringLiteral("literal"));
    auto *rSub = new QRadioButton(QStringLiteral("Subquery  (SELECT ...)"), group);
    rSub->setGeometry(6, 48, 184, 20);
    rSub->setObjectName(QStringLiteral("subquery"));
    auto *radios = new QButtonGroup(&dlg);
    radios->setExclusive(false);
    for (QRadioButton *r : {rParam, rLit, rSub})
        radios->addButton(r);
    // Exclusive by hand, so that "no choice" can be shown for an unknown value type.
    QObject::connect(radios, &QButtonGroup::buttonToggled, &dlg, [=](QAbstractButton *b, bool on) {
        if (on)
            for (QRadioButton *r : {rParam, rLit, rSub})
                if (r != b)
                    r->setChecked(false);
    });
    Label(&dlg, B.PickLanguageText(QStringLiteral("Value:"), QStringLiteral("Valore:")), 228, 12);
    auto *memo = Memo(&dlg, node->Value1.isEmpty() ? f.Name : node->Value1, 228, 30, 192, 68, "value");
    memo->setToolTip(QStringLiteral("Parameter: name only, no ':' prefix (added automatically).\n"
                                    "Literal: type value as-is -- strings auto-quoted (Rome -> 'Rome').\n"
                                    "Numbers left as-is (42). Already quoted values left unchanged.\n"
                                    "Subquery: full SELECT statement."));
    QLabel *v2Label = Label(&dlg,
                            B.PickLanguageText(QStringLiteral("Value 2  (BETWEEN \u2026 AND):"),
                                               QStringLiteral("Valore 2  (BETWEEN \u2026 AND):")),
                            228, 106);
    QLineEdit *v2 = Edit(&dlg, node->Value2, 228, 124, 192, "value2");
    auto *bevel = new QFrame(&dlg);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 160, 440 - 16, 2);
    QPushButton *ok = Button(&dlg, QStringLiteral("OK"), 228, 170, 88, 28, mrOk, "ok");
    ok->setDefault(true);
    Button(&dlg, QStringLiteral("Cancel"), 324, 170, 88, 28, mrCancel, "cancel");
    QLabel *hint = Label(&dlg,
                         B.PickLanguageText(QStringLiteral("Parameter: name only, no ':' prefix (added automatically).\n"
                                                           "Literal: include quotes for strings, e.g. 'Rome' or 42."),
                                            QStringLiteral("Parametro: solo il nome, senza ':' (aggiunto "
                                                           "automaticamente).\nLetterale: includi gli apici per le "
                                                           "stringhe, es. 'Roma' o 42.")),
                         14, 210, 8);
    hint->setWordWrap(true);
    hint->setGeometry(14, 210, 410, 36);
    hint->setStyleSheet(QStringLiteral("color: #606060"));

    int sel = 0;
    for (size_t i = 0; i < operatorMap.size(); ++i)
        if (operatorMap[i] == node->Operator) {
            sel = int(i);
            break;
        }
    combo->setCurrentIndex(sel);
    if (node->ValueType == wvParameter)
        rParam->setChecked(true);
    else if (node->ValueType == wvLiteral)
        rLit->setChecked(true);
    else if (node->ValueType == wvSubquery)
        rSub->setChecked(true);
    auto updateSecond = [=, &operatorMap] {
        const int i = combo->currentIndex();
        const bool show = i >= 0 && i < int(operatorMap.size()) && operatorMap[size_t(i)] == woBetween;
        v2->setVisible(show);
        v2Label->setVisible(show);
    };
    updateSecond();
    QObject::connect(combo, &QComboBox::currentIndexChanged, &dlg, updateSecond);

    if (RunDialog(&dlg) != mrOk)
        return false;
    const int i = combo->currentIndex();
    if (i < 0 || i >= int(operatorMap.size()))
        return false;
    node->Operator = operatorMap[size_t(i)];
    node->ValueType = rParam->isChecked() ? wvParameter : rLit->isChecked() ? wvLiteral : rSub->isChecked() ? wvSubquery
                                                                                                            : wvParameter;
    node->Value1 = TrimControl(memo->toPlainText());
    node->Value2 = TrimControl(v2->text());
    return true;
}

QString TQBCanvas::CaseBranchLine(const TQBCaseBranch &branch)
{
    return QStringLiteral("WHEN ") + branch.When + QStringLiteral(" | THEN ") + branch.Then;
}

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
        if (same != shown.end()) {
            out.push_back(*same);
            continue;
        }
        const int bar = int(line.indexOf(QLatin1Char('|')));
        if (bar < 0)
            continue;
        QString left = line.left(bar).trimmed();
        QString right = line.mid(bar + 1).trimmed();
        if (left.size() >= 4 && left.left(4).compare(QLatin1String("WHEN"), Qt::CaseInsensitive) == 0)
            left = left.mid(4).trimmed();
        if (right.size() >= 4 && right.left(4).compare(QLatin1String("THEN"), Qt::CaseInsensitive) == 0)
            right = right.mid(4).trimmed();
        if (!left.isEmpty() && !right.isEmpty())
            out.push_back({left, right});
    }
    return out;
}

void TQBCanvas::CaseWhenEditor(TQBTable &node, TQBField &field)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("CASE WHEN - ") + node.Name + QLatin1Char('.') + field.Name);
    dlg.setFixedSize(560, 400);
    Label(&dlg, QStringLiteral("Base expr (optional, e.g. status):"), 10, 10);
    QLineEdit *base = Edit(&dlg, field.CaseBase, 10, 28, 530, "base");
    Label(&dlg, QStringLiteral("WHEN / THEN pairs  (one per line: WHEN expr | THEN value):"), 10, 58);
    QStringList lines;
    for (const TQBCaseBranch &b : field.CaseBranches)
        lines.append(CaseBranchLine(b));
    if (lines.isEmpty())
        lines.append(QStringLiteral("WHEN 1 | THEN 'value1'"));
    QPlainTextEdit *memo = Memo(&dlg, lines.join(QLatin1Char('\n')), 10, 76, 530, 180, "branches");
    memo->setFont(QFont(QStringLiteral("Courier New"), 8));
    Label(&dlg, QStringLiteral("ELSE value (empty = no ELSE):"), 10, 264);
    QLineEdit *elseEdit = Edit(&dlg, field.CaseElse, 10, 282, 530, "else");
    QLabel *ex = Label(&dlg, QStringLiteral("Example:  WHEN status = 1 | THEN 'Active'"), 10, 312);
    ex->setStyleSheet(QStringLiteral("color: #808080"));
    Button(&dlg, QStringLiteral("OK"), 360, 342, 80, 26, mrOk, "ok")->setDefault(true);
    Button(&dlg, QStringLiteral("Cancel"), 450, 342, 80, 26, mrCancel, "cancel");
    if (RunDialog(&dlg) != mrOk)
        return;
    std::vector<TQBCaseBranch> branches = ParseCaseLines(memo->toPlainText().split(QLatin1Char('\n')), field.CaseBranches);
    if (branches.empty())
        return;
    B.SaveUndo();
    field.CaseEnabled = true;
    field.CaseBranches = std::move(branches);
    field.CaseElse = elseEdit->text().trimmed();
    field.CaseBase = base->text().trimmed();
    if (field.Alias.isEmpty())
        field.Alias = field.Name + QStringLiteral("_case");
}

void TQBCanvas::WindowFunctionEditor(TQBField &field)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("Window Function (OVER) - ") + field.Name);
    dlg.setFixedSize(500, 320);
    AddFieldDialogLabel(&dlg, QStringLiteral("Window function:"), 10, 10);
    auto *combo = new QComboBox(&dlg);
    combo->setObjectName(QStringLiteral("function"));
    combo->setGeometry(10, 28, 220, 24);
    for (const char *n : WindowFunctionNames)
        combo->addItem(QString::fromLatin1(n));
    combo->setCurrentIndex(std::clamp(field.WindowFunction, 0, 13));
    AddFieldDialogLabel(&dlg, QStringLiteral("PARTITION BY (comma-sep fields):"), 10, 60);
    QLineEdit *part = Edit(&dlg, field.WindowPartition, 10, 78, 460, "partition");
    AddFieldDialogLabel(&dlg, QStringLiteral("ORDER BY (e.g. date_col DESC):"), 10, 106);
    QLineEdit *order = Edit(&dlg, field.WindowOrder, 10, 124, 460, "order");
    AddFieldDialogLabel(&dlg, QStringLiteral("Frame (e.g. ROWS UNBOUNDED PRECEDING):"), 10, 152);
    QLineEdit *frame = Edit(&dlg, field.WindowFrame, 10, 170, 300, "frame");
    AddFieldDialogLabel(&dlg, QStringLiteral("NTILE n / LEAD-LAG offset:"), 320, 152);
    QLineEdit *num = Edit(&dlg, QString::number(field.NtileCount > 0 ? field.NtileCount : 4), 320, 170, 150, "number");
    Button(&dlg, QStringLiteral("OK"), 310, 240, 80, 26, mrOk, "ok")->setDefault(true);
    Button(&dlg, QStringLiteral("Cancel"), 400, 240, 80, 26, mrCancel, "cancel");
    if (RunDialog(&dlg) != mrOk)
        return;
    B.SaveUndo();
    field.WindowFunction = std::max(0, combo->currentIndex());
    field.WindowPartition = part->text().trimmed();
    field.WindowOrder = order->text().trimmed();
    field.WindowFrame = frame->text().trimmed();
    bool ok = false;
    const int n = num->text().trimmed().toInt(&ok);
    field.NtileCount = ok ? n : 4;
    field.LeadLagOffset = ok ? n : 4;
    field.LeadLagDefault.clear();
    if (field.Alias.isEmpty())
        field.Alias = field.Name + QStringLiteral("_win");
}

void TQBCanvas::ShowScalarFunctionWizard(int nodeId, int fieldIndex)
{
    TQBTable *node = B.FindTable(nodeId);
    if (!node || fieldIndex < 0 || fieldIndex >= int(node->Fields.size()))
        return;
    TQBField &field = node->Fields[size_t(fieldIndex)];
    const auto &cat = ScalarFunctionCatalogue();
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("Scalar Function Wizard - ") + node->Name + QLatin1Char('.') + field.Name);
    dlg.setFixedSize(500, 420);
    AddFunctionWizardLabel(&dlg, QStringLiteral("Category:"), 10, 10);
    auto *catCombo = new QComboBox(&dlg);
    catCombo->setObjectName(QStringLiteral("category"));
    catCombo->setGeometry(10, 28, 220, 24);
    for (const TQBScalarCategory &c : cat)
        catCombo->addItem(QString::fromLatin1(c.Caption));
    AddFunctionWizardLabel(&dlg, QStringLiteral("Function:"), 240, 10);
    auto *fnCombo = new QComboBox(&dlg);
    fnCombo->setObjectName(QStringLiteral("function"));
    fnCombo->setGeometry(240, 28, 240, 24);
    std::vector<int> ids;
    int listCategory = -1;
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
    for (size_t c = 0; c < cat.size(); ++c)
        for (size_t e = 0; e < cat[c].Entries.size(); ++e)
            if (field.ScalarFunction != 0 && cat[c].Entries[e].Id == field.ScalarFunction) {
                startCategory = int(c);
                startEntry = int(e);
            }
    catCombo->setCurrentIndex(startCategory);
    fill(startCategory);
    fnCombo->setCurrentIndex(startEntry);
    // A function the wizard does not list (loaded from a file) is still offered as it is.
    const bool unlisted = field.ScalarFunction != 0
                          && std::none_of(cat.begin(), cat.end(), [&](const TQBScalarCategory &c) {
                                 return std::any_of(c.Entries.begin(), c.Entries.end(), [&](const TQBScalarCatalogueEntry &e) {
                                     return e.Id == field.ScalarFunction;
                                 });
                             });
    if (unlisted) {
        fnCombo->insertItem(0, QStringLiteral("(current function %1)").arg(field.ScalarFunction));
        ids.insert(ids.begin(), field.ScalarFunction);
        fnCombo->setCurrentIndex(0);
    }
    AddFunctionWizardLabel(&dlg, QStringLiteral("Extra arguments (optional \u2014 see hint):"), 10, 66);
    QLineEdit *args = Edit(&dlg, field.ScalarArg, 10, 84, 470, "args");
    args->setFont(QFont(QStringLiteral("Courier New"), 8));
    AddFunctionWizardLabel(&dlg, QStringLiteral("Preview (current dialect: ") + DialectName(B.Dialect()) +
                                     QStringLiteral("):"),
                           10, 108);
    QPlainTextEdit *preview =
        Memo(&dlg, QStringLiteral("-- Select a function to see the generated SQL"), 10, 116, 470, 120, "preview");
    preview->setReadOnly(true);
    preview->setFont(QFont(QStringLiteral("Courier New"), 8));
    preview->setStyleSheet(QStringLiteral("background: #2A1A1A; color: white"));
    Button(&dlg, Tr(QStringLiteral("btn.preview_sql")), 10, 244, 100, 26, mrRetry, "preview");
    Button(&dlg, Tr(QStringLiteral("btn.apply")), 280, 244, 90, 26, mrOk, "apply")->setDefault(true);
    Button(&dlg, Tr(QStringLiteral("btn.remove_function")), 380, 244, 100, 26, mrAbort, "remove");
    Button(&dlg, QStringLiteral("Cancel"), 380, 276, 100, 26, mrCancel, "cancel");
    Label(&dlg,
          QStringLiteral("NOTE: arguments vary by function. For SUBSTRING: 'start,length'.\n"
                         "For CAST: 'INTEGER' or 'VARCHAR(50)'. For DATE_ADD: '1 DAY'.\n"
                         "For STRING_AGG: separator (e.g. ', ')."),
          10, 278);
    auto update = [&] {
        if (catCombo->currentIndex() != listCategory && catCombo->currentIndex() >= 0)
            fill(catCombo->currentIndex());
    };
    auto selectedId = [&] {
        const int i = fnCombo->currentIndex();
        return i >= 0 && i < int(ids.size()) ? ids[size_t(i)] : 0;
    };
    for (;;) {
        const int r = RunDialog(&dlg);
        if (r == mrRetry) {
            update();
            TQBField copy = field;
            copy.ScalarFunction = selectedId();
            copy.ScalarArg = TrimControl(args->text());
            preview->setPlainText(B.ScalarFunctionSQL(*node, copy));
            continue;
        }
        if (r == mrOk) {
            B.SaveUndo();
            update();
            field.ScalarFunction = selectedId();
            field.ScalarArg = TrimControl(args->text());
            if (field.Alias.isEmpty())
                field.Alias = field.Name + QStringLiteral("_fn");
        } else if (r == mrAbort) {
            B.SaveUndo();
            field.ScalarFunction = 0;
            field.ScalarArg.clear();
        }
        break;
    }
    B.RefreshSQL();
    Repaint();
}

void TQBCanvas::SubqueryEditor(TQBTable &node)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("Edit Subquery - alias: ") + node.Alias);
    dlg.setFixedSize(560, 340);
    QPalette pal = dlg.palette();
    pal.setColor(QPalette::Window, TColorToQColor(0x180A18));
    dlg.setPalette(pal);
    dlg.setAutoFillBackground(true);
    QLabel *l1 = Label(&dlg, QStringLiteral("Subquery SQL:"), 10, 10);
    l1->setStyleSheet(QStringLiteral("color: #C0C0C0"));
    QPlainTextEdit *memo = Memo(&dlg, node.SubquerySQL, 10, 30, 530, 230, "sql");
    memo->setFont(QFont(QStringLiteral("Courier New"), 9));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QLabel *l2 = Label(&dlg, QStringLiteral("Alias:"), 10, 272);
    l2->setStyleSheet(QStringLiteral("color: #C0C0C0"));
    QLineEdit *alias = Edit(&dlg, node.Alias, 50, 268, 150, "alias");
    Button(&dlg, QStringLiteral("OK"), 360, 268, 80, 26, mrOk, "ok")->setDefault(true);
    Button(&dlg, QStringLiteral("Cancel"), 450, 268, 80, 26, mrCancel, "cancel");
    if (RunDialog(&dlg) != mrOk)
        return;
    B.SaveUndo();
    node.SubquerySQL = memo->toPlainText();
    node.Alias = alias->text().trimmed();
    if (!node.Alias.isEmpty())
        node.Name = node.Alias;
    B.RefreshSQL();
    Repaint();
}

} // namespace qv
