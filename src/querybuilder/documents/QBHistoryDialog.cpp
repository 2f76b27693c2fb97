/*
 * Shows the query history in a modal window, with the entries on the left and the full SQL of the
 * current one on the right. The buttons do no work themselves: each ends the dialog with its own
 * result code, and the method acts on that code and on the selected row after exec() returns. The
 * list runs from newest to oldest while the history is stored the other way round, so each row is
 * mirrored before it is used as an index.
 */
#include "querybuilder/documents/QBDocuments.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/UiFont.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBHistory.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace qv {

namespace {

// The fixed design's size is a floor: a longer text (another language, another font)
// widens the widget, and the layout never squeezes it below what its text needs.
void AtLeast(QWidget *w, int width, int height)
{
    w->setMinimumSize(QSize(width, height).expandedTo(w->sizeHint()));
}

// Results passed to done() and returned by exec(). hcClose has the value of QDialog::Rejected, so
// Esc or the window's close button ends in the same path as the Close button.
enum THistoryChoice { hcClose = 0, hcRecall = 10, hcCopy = 11 };

} // namespace

void TQBDocuments::ShowHistoryDialog()
{
    // This is a reference, and the row handler below reads through it for as long as the dialog is
    // open; the history must not change during that time, or count and the row mapping no longer
    // fit.
    const std::vector<TQBHistoryEntry> &history = B.QueryHistory;
    if (history.empty()) {
        ShowMessage(&B, QString(), Tr(QStringLiteral("msg.no_history")));
        return;
    }
    const int count = int(history.size());

    auto dlg = std::make_unique<QDialog>();
    dlg->setObjectName(QStringLiteral("QueryHistoryDialog"));
    dlg->setWindowTitle(Tr(QStringLiteral("qb.w_qhist_title")).arg(count));
    dlg->resize(700, 480);
    dlg->setSizeGripEnabled(true);
    if (QScreen *screen = QApplication::primaryScreen())
        dlg->move(screen->availableGeometry().center() - dlg->rect().center());

    QFont small = dlg->font();
    small.setPointSize(8);

    // The list grows in height and the SQL view in both directions with the window; the
    // buttons keep their row under the SQL view and widen for longer texts.
    auto *grid = new QGridLayout(dlg.get());
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    auto *list = new QListWidget(dlg.get());
    list->setObjectName(QStringLiteral("historyList"));
    list->setMinimumWidth(260);
    list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    list->setFont(small);
    // Filled from the back so that the newest entry is on top: with 5 entries, row 0 shows
    // history[4] and row 4 shows history[0].
    for (int i = count - 1; i >= 0; --i)
        list->addItem(HistoryListItemText(history[size_t(i)]));

    auto *memo = new QPlainTextEdit(dlg.get());
    memo->setObjectName(QStringLiteral("historySql"));
    memo->setMinimumWidth(400);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(MonoFont(8));
    // The row is mirrored back into an index: with 5 entries, row 1 gives 5 - 1 - 1 = 3. Qt sends
    // -1 when there is no current row, and the view is then emptied.
    QObject::connect(list, &QListWidget::currentRowChanged, memo, [memo, &history, count](int row) {
        memo->setPlainText(row >= 0 && row < count ? history[size_t(count - 1 - row)].SQL : QString());
    });

    auto *recall = new QPushButton(Tr(QStringLiteral("btn.recall_sql")), dlg.get());
    recall->setObjectName(QStringLiteral("recallButton"));
    AtLeast(recall, 130, 26);
    auto *copy = new QPushButton(Tr(QStringLiteral("btn.copy_clipboard")), dlg.get());
    copy->setObjectName(QStringLiteral("copyButton"));
    AtLeast(copy, 130, 26);
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), dlg.get());
    close->setObjectName(QStringLiteral("closeButton"));
    AtLeast(close, 100, 26);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    for (QPushButton *b : {recall, copy, close})
        buttons->addWidget(b);
    buttons->addStretch(1);
    grid->addWidget(list, 0, 0, 3, 1);
    grid->addWidget(memo, 0, 1);
    grid->addLayout(buttons, 1, 1);
    // Under the buttons the list runs on alone, as in the fixed design.
    grid->addItem(new QSpacerItem(0, 26, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 1);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The unique_ptr keeps ownership of the dialog and, through it, of the child widgets; the
    // handlers only borrow this pointer.
    QDialog *raw = dlg.get();
    QObject::connect(recall, &QPushButton::clicked, raw, [raw] { raw->done(hcRecall); });
    QObject::connect(copy, &QPushButton::clicked, raw, [raw] { raw->done(hcCopy); });
    QObject::connect(close, &QPushButton::clicked, raw, [raw] { raw->done(hcClose); });  // Esc rejects too

    const int choice = dlg->exec();
    // A list widget can have a current item that is not selected, so both are checked. Without a
    // selection the row is -1 and the clipboard is left alone, whichever button was pressed.
    const int row = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
    if (row < 0 || row >= count || (choice != hcRecall && choice != hcCopy))
        return;
    const QString sql = history[size_t(count - 1 - row)].SQL;
    // Both choices copy the SQL; recall differs only in the message that follows.
    QApplication::clipboard()->setText(sql);
    if (choice == hcRecall)
        ShowMessage(&B, QString(), Tr(QStringLiteral("msg.sql_copied")));
}

} // namespace qv
