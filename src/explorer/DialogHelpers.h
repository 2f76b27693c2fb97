// Helpers that give dialogs built in code one look: a dark header band, bold
// labels, drop-down lists, the OK / Cancel pair, an embedded dark SQL editor
// and the monospaced input rows of the backup and restore wizards.
#pragma once

#include <QStringList>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

namespace qv {

class TPalvenor;
class TSQLEditor;

void MakeDlgHeader(QDialog *form, const QString &title, const QString &subtitle);
QLabel *MakeDlgLabel(QWidget *parent, int left, int top, int width, const QString &caption, bool bold);
QComboBox *MakeDlgCombo(QWidget *parent, int left, int top, int width, const QStringList &items);
// The caller sets the form's client height to clientHeight right after the call.
void MakeDlgButtons(QDialog *form, int clientHeight);
// A dark SQL editor at (12, top) with line numbers and completion on, running on
// the explorer's active connection (explorer may be null) and, when that is open,
// offered its tables and columns. The caller sets the text.
TSQLEditor *MakeSQLEditor(QWidget *parent, int top, int width, int height, TPalvenor *explorer);

// The row layout of the backup and restore wizards: their form and the top of the current row.
struct TToolWizardRows {
    QDialog *Form = nullptr;
    int RowTop = 0;
    QLineEdit *MakeBackupEdit(int width) const;
    QLineEdit *MakeRestoreEdit(const QString &name, int width) const;
};

} // namespace qv
