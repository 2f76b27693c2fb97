#include "querybuilder/documents/QBDocuments.h"

#include "i18n/Langmanager.h"
#include "platform/Dialogs.h"
#include "querybuilder/Ostrivel.h"
#include "querybuilder/documents/QBHistory.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFont>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace qv {

namespace {

enum THistoryChoice { hcClose = 0, hcRecall = 10, hcCopy = 11 };

} // namespace

void TQBDocuments::ShowHistoryDialog()
{
    const std::vector<TQBHistoryEntry> &history = B.QueryHistory;
    if (history.empty()) {
        ShowMessage(&B, QString(), Tr(QStringLiteral("msg.no_history")));
        return;
    }
    const int count = int(history.size());

    auto dlg = std::make_unique<QDialog>();
    dlg->setObjectName(QStringLiteral("QueryHistoryDialog"));
    dlg->setWindowTitle(QStringLiteral("Query History (") + QString::number(count) + QStringLiteral(" entries)"));
    dlg->resize(700, 480);
    dlg->setSizeGripEnabled(true);
    if (QScreen *screen = QApplication::primaryScreen())
        dlg->move(screen->availableGeometry().center() - dlg->rect().center());

    QFont small = dlg->font();
    small.setPointSize(8);

    auto *list = new QListWidget(dlg.get());
    list->setObjectName(QStringLiteral("historyList"));
    list->setGeometry(10, 10, 260, 410);
    list->setFont(small);
    for (int i = count - 1; i >= 0; --i)
        list->addItem(HistoryListItemText(history[size_t(i)]));

    auto *memo = new QPlainTextEdit(dlg.get());
    memo->setObjectName(QStringLiteral("historySql"));
    memo->setGeometry(280, 10, 400, 350);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Courier New"), 8);
    mono.setStyleHint(QFont::Monospace);
    memo->setFont(mono);
    QObject::connect(list, &QListWidget::currentRowChanged, memo, [memo, &history, count](int row) {
        memo->setPlainText(row >= 0 && row < count ? history[size_t(count - 1 - row)].SQL : QString());
    });

    auto *recall = new QPushButton(Tr(QStringLiteral("btn.recall_sql")), dlg.get());
    recall->setObjectName(QStringLiteral("recallButton"));
    recall->setGeometry(280, 368, 130, 26);
    auto *copy = new QPushButton(Tr(QStringLiteral("btn.copy_clipboard")), dlg.get());
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setGeometry(420, 368, 130, 26);
    auto *close = new QPushButton(QStringLiteral("Close"), dlg.get());
    close->setObjectName(QStringLiteral("closeButton"));
    close->setGeometry(560, 368, 100, 26);
    QDialog *raw = dlg.get();
    QObject::connect(recall, &QPushButton::clicked, raw, [raw] { raw->done(hcRecall); });
    QObject::connect(copy, &QPushButton::clicked, raw, [raw] { raw->done(hcCopy); });
    QObject::connect(close, &QPushButton::clicked, raw, [raw] { raw->done(hcClose); });  // Esc rejects too

    const int choice = dlg->exec();
    const int row = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
    if (row < 0 || row >= count || (choice != hcRecall && choice != hcCopy))
        return;
    const QString sql = history[size_t(count - 1 - row)].SQL;
    QApplication::clipboard()->setText(sql);
    if (choice == hcRecall)
        ShowMessage(&B, QString(), Tr(QStringLiteral("msg.sql_copied")));
}

} // namespace qv
