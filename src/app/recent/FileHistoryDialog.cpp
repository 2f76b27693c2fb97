/*
 * Shows the stored copies of one file and lets the user put one back or delete those listed. The
 * caller sets FileName before showing the dialog; each show event then refills the list through
 * FormShow. Both actions ask first and leave the file work to the history functions, passing them
 * the names from the list. A successful recovery closes the dialog as accepted, while a failed
 * one, like any deletion, leaves it open.
 */
#include "i18n/LanguageManager.h"
#include "app/recent/FileHistoryDialog.h"

#include "app/recent/FileHistory.h"
#include "app/home/HomeListItem.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The fixed design's size is a floor: a longer text (another language, another font)
// widens the widget, and the layout never squeezes it below what its text needs.
void AtLeast(QWidget *w, int width, int height)
{
    // Width and height are compared separately: a floor of 123 x 25 and a hint of 150 x 20 give
    // 150 x 25. The hint is read once, so the text must be set before this call.
    w->setMinimumSize(QSize(width, height).expandedTo(w->sizeHint()));
}

} // namespace

THistory::THistory(QWidget *owner) : QDialog(owner)
{
    setObjectName(Tr(QStringLiteral("app.w_fh_title")));
    setWindowTitle(Tr(QStringLiteral("app.w_fh_title")));
    // Laid out by Qt layouts; the fixed design's sizes are minimum sizes.
    setMinimumSize(374, 463);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    // Set before the children are created, so that they inherit it and the size hints read by
    // AtLeast are measured in this font.
    setFont(f);
    Label1 = new QLabel(Tr(QStringLiteral("app.w_fh_list")), this);
    AtLeast(Label1, 340, 13);
    ListBox1 = new QListWidget(this);
    ListBox1->setMinimumSize(337, 325);
    Button2 = new QPushButton(Tr(QStringLiteral("app.w_fh_delete_all")), this);
    AtLeast(Button2, 123, 25);
    connect(Button2, &QPushButton::clicked, this, &THistory::Button2Click);
    Annulla = new QPushButton(Tr(QStringLiteral("btn.cancel")), this);
    AtLeast(Annulla, 115, 25);
    connect(Annulla, &QPushButton::clicked, this, &QDialog::reject);
    Button1 = new QPushButton(Tr(QStringLiteral("app.w_fh_recover")), this);
    AtLeast(Button1, 115, 25);
    connect(Button1, &QPushButton::clicked, this, &THistory::Button1Click);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(18, 15, 19, 24);
    rows->setSpacing(6);
    rows->addWidget(Label1);
    // The list has the stretch factor, so it takes the extra height when the dialog grows.
    rows->addWidget(ListBox1, 1);
    rows->addWidget(Button2, 0, Qt::AlignLeft);
    rows->addSpacing(18);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    buttons->addWidget(Annulla);
    buttons->addWidget(Button1);
    rows->addLayout(buttons);
}

void THistory::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void THistory::FormShow()
{
    // Worked out afresh on each show, so a dialog shown again with another FileName lists that
    // file's copies.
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
    // Both names go in through one arg call. Chained calls would search the already inserted text
    // again, and a "%1" or "%2" within a file name would be replaced too.
    const auto answer = AskQuestion(this, Tr(QStringLiteral("app.w_fh_confirm")),
                                    Tr(QStringLiteral("app.w_fh_recover_ask")).arg(name, FileNamePart(FileName)),
                                    QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    QString error;
    if (!RestoreHistoryCopy(FileName, name, &error)) {
        // The dialog stays open: the file was not restored.
        ShowError(this, Tr(QStringLiteral("app.w_fh_title")),
                  Tr(QStringLiteral("app.w_fh_recover_failed")).arg(FileNamePart(FileName), error));
        return;
    }
    accept();
}

void THistory::Button2Click()
{
    if (AskQuestion(this, Tr(QStringLiteral("app.w_fh_confirm")), Tr(QStringLiteral("app.w_fh_delete_ask")),
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The names come from the list, not from a new look at the folder, so a copy made since the
    // list was filled is kept.
    QStringList names;
    for (int i = 0; i < ListBox1->count(); ++i)
        names << ListBox1->item(i)->text();
    const QStringList failed = DeleteHistoryCopies(FileName, names);
    // What remains on view is what could not be deleted, so the user can try again.
    ListBox1->clear();
    ListBox1->addItems(failed);
    if (!failed.isEmpty())
        ShowError(this, Tr(QStringLiteral("app.w_fh_title")),
                  Tr(QStringLiteral("app.w_fh_delete_failed")) + failed.join(QLatin1Char('\n')));
}

} // namespace qv
