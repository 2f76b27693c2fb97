/*
 * Asks for the values of a statement's parameters in a fixed-size modal dialog with one grid row
 * per name. Ask is the entry point: it builds the dialog, waits for the answer and copies the
 * results out through Values and EmptyAsNull.
 */
#include "editor/SQLExecParamsDialog.h"

#include "i18n/Langmanager.h"
#include "platform/Colors.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace qv {

TSQLExecParamsDialog::TSQLExecParamsDialog(const QStringList &names, QWidget *parent) : QDialog(parent)
{
    const int n = names.size();
    setWindowTitle(QStringLiteral("Parametri (%1)").arg(n));
    setStyleSheet(QStringLiteral("QDialog{background:%1;}").arg(TColorToQColor(0x0D1117).name()));
    const int clientW = 520;
    auto *label = new QLabel(Tr(QStringLiteral("lbl.params_set")), this);
    label->move(10, 10);
    label->setStyleSheet(QStringLiteral("color:") + TColorToQColor(0x8090A0).name());
    FGrid = new QTableWidget(n, 3, this);
    // The height grows by 22 pixels per row and stops at ten rows: 3 names give 22 * 3 + 226 =
    // 292, 10 give 446, and longer lists keep 446 and scroll. Both formulas meet at n = 10, so a
    // change to one needs the other adjusted.
    const int gridH = n > 10 ? 446 : 22 * n + 226;
    FGrid->setGeometry(10, 32, clientW - 20, gridH);
    if (n > 10)
        FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FGrid->setHorizontalHeaderLabels({Tr(QStringLiteral("editor.params.col0")), Tr(QStringLiteral("editor.params.col1")),
                                      Tr(QStringLiteral("editor.params.col2"))});
    FGrid->setColumnWidth(0, 160);
    FGrid->setColumnWidth(1, 80);
    FGrid->setColumnWidth(2, clientW - 20 - 250);
    FGrid->verticalHeader()->hide();
    FGrid->setStyleSheet(QStringLiteral("QTableWidget{background:%1;color:%2;} QHeaderView::section{background:%3;color:%2;}")
                             .arg(TColorToQColor(0x161B22).name(), TColorToQColor(0xC9D1D9).name(), TColorToQColor(0x1A1E24).name()));
    for (int i = 0; i < n; ++i) {
        auto *nameItem = new QTableWidgetItem(names[i]);
        // Names and types are read-only; the third column alone takes input. Rows keep the order
        // of names, on which Values relies.
        nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
        auto *typeItem = new QTableWidgetItem(QStringLiteral("VARCHAR"));
        typeItem->setFlags(typeItem->flags() & ~Qt::ItemIsEditable);
        FGrid->setItem(i, 0, nameItem);
        FGrid->setItem(i, 1, typeItem);
        FGrid->setItem(i, 2, new QTableWidgetItem(QString()));
    }
    const int top = 32 + gridH + 10;
    FEmptyNull = new QCheckBox(QStringLiteral("NULL"), this);
    FEmptyNull->setToolTip(QStringLiteral("Empty values are bound as NULL; unchecked, as empty strings"));
    FEmptyNull->setChecked(true);
    FEmptyNull->setStyleSheet(QStringLiteral("color:") + TColorToQColor(0xC9D1D9).name());
    FEmptyNull->move(10, top + 5);
    auto *run = new QPushButton(QStringLiteral("\u25B6  Esegui"), this);
    run->setGeometry(clientW - 200, top, 110, 28);
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(Tr(QStringLiteral("btn.cancel")), this);
    cancel->setGeometry(clientW - 86, top, 80, 28);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The height follows the grid: with 3 names, 32 + 292 + 54 = 378, while the buttons start at
    // 334 and end at 362.
    setFixedSize(clientW, 32 + gridH + 54);
}

QStringList TSQLExecParamsDialog::Values() const
{
    QStringList v;
    // The list is parallel to the names given to the constructor. A missing item counts as empty,
    // and trimming makes a value of blanks empty too, so the NULL check box decides about it as
    // well.
    for (int i = 0; i < FGrid->rowCount(); ++i)
        v << (FGrid->item(i, 2) ? FGrid->item(i, 2)->text().trimmed() : QString());
    return v;
}

bool TSQLExecParamsDialog::EmptyAsNull() const
{
    return FEmptyNull->isChecked();
}

bool TSQLExecParamsDialog::Ask(QWidget *parent, const QStringList &names, QStringList &values, bool &emptyAsNull)
{
    TSQLExecParamsDialog dlg(names, parent);
    // On cancel the caller's values and emptyAsNull stay as they were.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    values = dlg.Values();
    emptyAsNull = dlg.EmptyAsNull();
    return true;
}

} // namespace qv
