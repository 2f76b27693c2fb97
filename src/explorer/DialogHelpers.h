// Helpers that give dialogs built in code one look: a dark header band, bold
// labels, drop-down lists, the OK / Cancel pair and the monospaced input rows
// of the backup and restore wizards.
#pragma once

#include <QStringList>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

namespace qv {

void MakeDlgHeader(QDialog *form, const QString &title, const QString &subtitle);
QLabel *MakeDlgLabel(QWidget *parent, int left, int top, int width, const QString &caption, bool bold);
QComboBox *MakeDlgCombo(QWidget *parent, int left, int top, int width, const QStringList &items);
// The caller sets the form's client height to clientHeight right after the call.
void MakeDlgButtons(QDialog *form, int clientHeight);

// The row layout of the backup and restore wizards: their form and the top of the current row.
struct TToolWizardRows {
    QDialog *Form = nullptr;
    int RowTop = 0;
    QLineEdit *MakeBackupEdit(int width) const;
    QLineEdit *MakeRestoreEdit(const QString &name, int width) const;
};

} // namespace qv
