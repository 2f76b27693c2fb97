/*
 * Builds a modal form that asks for the values of a statement's named parameters and hands them
 * back as strings. The constructor fills a three-column table with one row per name, where only
 * the value column can be edited, and adds a check box that says how empty values are meant. Ask
 * drives the whole exchange: it builds the dialog, runs it, and reads the table and the check box
 * only after acceptance. Row order ties the parts together, since value i belongs to name i.
 */
#include "editor/exec/SQLExecParamsDialog.h"

#include "i18n/LanguageManager.h"
#include "platform/Colors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

// The fixed design's size is a floor: a longer text (another language, another font)
// widens the widget, and the layout never squeezes it below what its text needs.
void AtLeast(QWidget *w, int width, int height)
{
    // Width and height are compared separately: a 110x28 floor with a 140x24 hint gives 140x28.
    // The hint is read once, so the widget needs its text before this call.
    w->setMinimumSize(QSize(width, height).expandedTo(w->sizeHint()));
}

} // namespace

TSQLExecParamsDialog::TSQLExecParamsDialog(const QStringList &names, QWidget *parent) : QDialog(parent)
{
    const int n = names.size();
    setWindowTitle(Tr(QStringLiteral("editor.params.title")).replace(QLatin1String("%d"), QString::number(n)));
    setStyleSheet(QStringLiteral("QDialog{background:%1;}").arg(TColorToQColor(0x0D1117).name()));
    // Laid out by Qt layouts: the sizes of the fixed design are minimum sizes, so longer
    // texts in other languages and other fonts widen the dialog instead of being cut.
    const int clientW = 520;
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(6);
    auto *label = new QLabel(Tr(QStringLiteral("lbl.params_set")), this);
    label->setStyleSheet(QStringLiteral("color:") + TColorToQColor(0x8090A0).name());
    rows->addWidget(label);
    FGrid = new QTableWidget(n, 3, this);
    // The height grows by 22 per row and meets the cap without a jump: 3 rows give 292, 10 give
    // 446, and longer lists stay at 446 and scroll.
    const int gridH = n > 10 ? 446 : 22 * n + 226;
    FGrid->setMinimumSize(clientW - 20, gridH);
    if (n > 10)
        FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This creates the header items whose texts are measured below; before it,
    // horizontalHeaderItem() returns null.
    FGrid->setHorizontalHeaderLabels({Tr(QStringLiteral("editor.params.col0")), Tr(QStringLiteral("editor.params.col1")),
                                      Tr(QStringLiteral("editor.params.col2"))});
    FGrid->verticalHeader()->hide();
    FGrid->setStyleSheet(QStringLiteral("QTableWidget{background:%1;color:%2;} QHeaderView::section{background:%3;color:%2;}")
                             .arg(TColorToQColor(0x161B22).name(), TColorToQColor(0xC9D1D9).name(), TColorToQColor(0x1A1E24).name()));
    // The first two columns keep their widths unless a header needs more; the value column takes the rest.
    QHeaderView *header = FGrid->horizontalHeader();
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    const int nameW = std::max(160, header->fontMetrics().horizontalAdvance(FGrid->horizontalHeaderItem(0)->text()) + margin);
    const int typeW = std::max(80, header->fontMetrics().horizontalAdvance(FGrid->horizontalHeaderItem(1)->text()) + margin);
    FGrid->setColumnWidth(0, nameW);
    FGrid->setColumnWidth(1, typeW);
    header->setStretchLastSection(true);
    // The minimum holds for every column, so the narrower width is used; the wider one would not
    // let the other column keep its own.
    header->setMinimumSectionSize(std::min(nameW, typeW));
    for (int i = 0; i < n; ++i) {
        auto *nameItem = new QTableWidgetItem(names[i]);
        nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
        auto *typeItem = new QTableWidgetItem(QStringLiteral("VARCHAR"));
        typeItem->setFlags(typeItem->flags() & ~Qt::ItemIsEditable);
        FGrid->setItem(i, 0, nameItem);
        FGrid->setItem(i, 1, typeItem);
        // An empty item gives the row a value cell with the default flags, which stays editable.
        FGrid->setItem(i, 2, new QTableWidgetItem(QString()));
    }
    rows->addWidget(FGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    FEmptyNull = new QCheckBox(QStringLiteral("NULL"), this);
    FEmptyNull->setToolTip(Tr(QStringLiteral("ed.w_params_null_tip")));
    FEmptyNull->setChecked(true);
    FEmptyNull->setStyleSheet(QStringLiteral("color:") + TColorToQColor(0xC9D1D9).name());
    buttons->addWidget(FEmptyNull);
    buttons->addStretch(1);
    auto *run = new QPushButton(Tr(QStringLiteral("editor.params.run")), this);
    run->setObjectName(QStringLiteral("run"));
    AtLeast(run, 110, 28);
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(run);
    auto *cancel = new QPushButton(Tr(QStringLiteral("btn.cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    AtLeast(cancel, 80, 28);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    rows->addLayout(buttons);
    setMinimumSize(clientW, 32 + gridH + 54);
}

// Returns one entry per row, in the order of the names. Trimming makes a value of blanks only
// count as empty.
QStringList TSQLExecParamsDialog::Values() const
{
    QStringList v;
    for (int i = 0; i < FGrid->rowCount(); ++i)
        v << (FGrid->item(i, 2) ? FGrid->item(i, 2)->text().trimmed() : QString());
    return v;
}

// Only reports the choice: Values() returns empty entries as they are, whichever way the box is
// set.
bool TSQLExecParamsDialog::EmptyAsNull() const
{
    return FEmptyNull->isChecked();
}

// Blocks until the dialog closes. On cancel, values and emptyAsNull keep what the caller had in
// them.
bool TSQLExecParamsDialog::Ask(QWidget *parent, const QStringList &names, QStringList &values, bool &emptyAsNull)
{
    TSQLExecParamsDialog dlg(names, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    values = dlg.Values();
    emptyAsNull = dlg.EmptyAsNull();
    return true;
}

} // namespace qv
