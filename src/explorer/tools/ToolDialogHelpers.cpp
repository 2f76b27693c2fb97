/*
 * Reacts to the clicks of two dialogs whose widgets are found by object name. A handler climbs
 * from its sender to the dialog around it, then accepts that dialog or reads its text and saves
 * it. A sender of the wrong type, or one outside a dialog, ends the handler without effect. Saving
 * goes through one writer that settles line ends and encoding, so the click handler deals with the
 * file name and the messages.
 */
#include "explorer/tools/ToolDialogHelpers.h"

#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>

namespace qv {

// Null for a sender without a parent or in a window that is not a QDialog. The static cast needs a
// widget, which the callers make sure of by casting first.
static QDialog *OwnerForm(QObject *sender)
{
    return sender ? qobject_cast<QDialog *>(sender->parent() ? static_cast<QWidget *>(sender)->window() : nullptr) : nullptr;
}

void TFindUsageHelper::ListDblClick(QObject *sender)
{
    auto *list = qobject_cast<QListWidget *>(sender);
    QDialog *form = list ? OwnerForm(list) : nullptr;
    if (form && list->currentRow() >= 0)
        form->accept();
}

void TFindUsageHelper::OpenDefinitionClick(QObject *sender)
{
    auto *button = qobject_cast<QAbstractButton *>(sender);
    QDialog *form = button ? OwnerForm(button) : nullptr;
    auto *list = form ? form->findChild<QListWidget *>(QStringLiteral("fuList")) : nullptr;
    if (list && list->currentRow() >= 0)
        form->accept();
}

bool SaveUtf8BomLines(const QString &path, const QString &text, QString *error)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = normal.split(QLatin1Char('\n'));
    // "a", LF, "b", LF splits into "a", "b" and "", and the last is dropped, so two lines are
    // written. Empty text leaves just the byte-order mark.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QByteArray data("\xEF\xBB\xBF");
    for (const QString &l : lines)
        data += l.toUtf8() + "\r\n";
    return WriteFileAtomically(path, data, error);
}

void TERDSaveHelper::SaveClick(QObject *sender)
{
    auto *button = qobject_cast<QAbstractButton *>(sender);
    QDialog *form = button ? OwnerForm(button) : nullptr;
    auto *memo = form ? form->findChild<QPlainTextEdit *>(QStringLiteral("erdMemo")) : nullptr;
    // An empty page ends here, before a file name is asked for.
    if (!memo || memo->toPlainText().isEmpty())
        return;
    QString path = AskSaveFileName(form, Tr(QStringLiteral("erd.save_title")), QStringLiteral("HTML (*.html);;Tutti (*.*)"),
                                   QStringLiteral("erd_schema.html"));
    if (path.isEmpty())
        return;
    // The save dialog asked about the name it returned, not about the one the extension makes.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".html");
        if (QFileInfo::exists(path)
            && AskQuestion(form, Tr(QStringLiteral("erd.save_title")),
                           Tr(QStringLiteral("msg.overwrite_confirm")).replace(QLatin1String("%s"), path))
                   != QMessageBox::Yes)
            return;
    }
    QString error;
    // A failed write is reported and the dialog stays open.
    if (!SaveUtf8BomLines(path, memo->toPlainText(), &error)) {
        ShowError(form, Tr(QStringLiteral("erd.save_title")), error);
        return;
    }
    ShowMessage(form, Tr(QStringLiteral("erd.save_title")), Tr(QStringLiteral("erd.save_done")) + path);
}

} // namespace qv
