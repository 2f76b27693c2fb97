/*
 * Shows the history copies of one file and lets the user restore one or delete them all. FileName
 * must be set before the dialog is shown, because showing it fills the list from that file's
 * history folder. The buttons read the names back from the list and leave the file work to
 * RestoreHistoryCopy and DeleteHistoryCopies.
 */
#include "i18n/Langmanager.h"
#include "app/FileHistoryDialog.h"

#include "app/FileHistory.h"
#include "app/HomeListItem.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace qv {

THistory::THistory(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("History"));
    setWindowTitle(QStringLiteral("History"));
    // The children have fixed positions and no layout, so the size is fixed too.
    setFixedSize(374, 463);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    Label1 = new QLabel(QStringLiteral("Elenco file nell'History (Data DDMMYYY-ora hhnnsszzz -file)"), this);
    Label1->setGeometry(18, 15, 340, 13);
    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(18, 34, 337, 325);
    Button2 = new QPushButton(QStringLiteral("Elimina tutti i file"), this);
    Button2->setGeometry(18, 365, 123, 25);
    connect(Button2, &QPushButton::clicked, this, &THistory::Button2Click);
    Annulla = new QPushButton(Tr(QStringLiteral("btn.cancel")), this);
    Annulla->setGeometry(117, 414, 115, 25);
    connect(Annulla, &QPushButton::clicked, this, &QDialog::reject);
    Button1 = new QPushButton(QStringLiteral("Recupera"), this);
    Button1->setGeometry(238, 414, 115, 25);
    connect(Button1, &QPushButton::clicked, this, &THistory::Button1Click);
}

void THistory::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

// Runs on every show, so a dialog shown again lists the folder afresh; with no copies the delete
// button is off.
void THistory::FormShow()
{
    HistoryDir = HistoryFolderOf(FileName);
    ListBox1->clear();
    ListBox1->addItems(ListHistoryCopies(FileName));
    Button2->setEnabled(ListBox1->count() > 0);
}

void THistory::Button1Click()
{
    QListWidgetItem *item = ListBox1->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    const auto answer = AskQuestion(this, QStringLiteral("Conferma"),
                                    QStringLiteral("Recuperare il file '") + name + QStringLiteral("'\n") +
                                        QStringLiteral("Il file '") + FileNamePart(FileName) +
                                        QStringLiteral("' verrà sovrascritto"),
                                    QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    QString error;
    if (!RestoreHistoryCopy(FileName, name, &error)) {
        // The dialog stays open: the file was not restored.
        ShowError(this, QStringLiteral("History"),
                  QStringLiteral("Il file '") + FileNamePart(FileName) + QStringLiteral("' non è stato recuperato:\n") +
                      error);
        return;
    }
    // Reached only after a successful restore, so an accepted dialog means that the file was
    // replaced.
    accept();
}

void THistory::Button2Click()
{
    if (AskQuestion(this, QStringLiteral("Conferma"), QStringLiteral("Eliminare tutti i file nell'history?"),
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The names come from the list as shown, so a copy made since then stays.
    QStringList names;
    for (int i = 0; i < ListBox1->count(); ++i)
        names << ListBox1->item(i)->text();
    const QStringList failed = DeleteHistoryCopies(FileName, names);
    ListBox1->clear();
    // Only the names that could not be deleted go back in the list, so the user sees what is left.
    ListBox1->addItems(failed);
    if (!failed.isEmpty())
        ShowError(this, QStringLiteral("History"),
                  QStringLiteral("Alcuni file non sono stati eliminati:\n") + failed.join(QLatin1Char('\n')));
}

} // namespace qv
