#include "platform/Dialogs.h"

#include <QPushButton>
#include <memory>

#include <QFileDialog>
#include <QInputDialog>

namespace qv {

static TDialogHook &Hook()
{
    static TDialogHook hook;
    return hook;
}

void SetDialogHook(TDialogHook hook)
{
    Hook() = std::move(hook);
}

static TDialogAnswer Ask(const TDialogRequest &r)
{
    return Hook()(r);
}

void ShowMessage(QWidget *parent, const QString &title, const QString &text)
{
    if (Hook()) {
        Ask({TDialogKind::Information, title, text});
        return;
    }
    QMessageBox::information(parent, title, text);
}

void ShowWarning(QWidget *parent, const QString &title, const QString &text)
{
    if (Hook()) {
        Ask({TDialogKind::Warning, title, text});
        return;
    }
    QMessageBox::warning(parent, title, text);
}

void ShowError(QWidget *parent, const QString &title, const QString &text)
{
    if (Hook()) {
        Ask({TDialogKind::Error, title, text});
        return;
    }
    QMessageBox::critical(parent, title, text);
}

QMessageBox::StandardButton AskQuestion(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    if (Hook())
        return Ask({TDialogKind::Question, title, text, buttons, QString(), defaultButton}).Button;
    return QMessageBox::question(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton AskQuestionWith(QWidget *parent, const QString &title, const QString &text,
                                            const std::vector<std::pair<QMessageBox::StandardButton, QString>> &buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    QMessageBox::StandardButtons all;
    for (const auto &b : buttons)
        all |= b.first;
    if (Hook())
        return Ask({TDialogKind::Question, title, text, all, QString(), defaultButton}).Button;
    std::unique_ptr<QMessageBox> box(CreateQuestionBox(parent, title, text, buttons, defaultButton));
    return QMessageBox::StandardButton(box->exec());
}

QMessageBox *CreateQuestionBox(QWidget *parent, const QString &title, const QString &text,
                               const std::vector<std::pair<QMessageBox::StandardButton, QString>> &buttons,
                               QMessageBox::StandardButton defaultButton)
{
    QMessageBox::StandardButtons all;
    for (const auto &b : buttons)
        all |= b.first;
    auto *box = new QMessageBox(QMessageBox::Question, title, text, all, parent);
    for (const auto &[button, label] : buttons)
        box->button(button)->setText(label);
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    return box;
}

QString AskOpenFileName(QWidget *parent, const QString &title, const QString &filter, const QString &start)
{
    if (Hook())
        return Ask({TDialogKind::OpenFile, title, filter, QMessageBox::Ok, start}).Text;
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

QString AskSaveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &start)
{
    if (Hook())
        return Ask({TDialogKind::SaveFile, title, filter, QMessageBox::Ok, start}).Text;
    return QFileDialog::getSaveFileName(parent, title, start, filter);
}

QString AskFolder(QWidget *parent, const QString &title, const QString &start)
{
    if (Hook())
        return Ask({TDialogKind::Folder, title, QString(), QMessageBox::Ok, start}).Text;
    return QFileDialog::getExistingDirectory(parent, title, start);
}

bool AskText(QWidget *parent, const QString &title, const QString &label, QString &value)
{
    if (Hook()) {
        const TDialogAnswer a = Ask({TDialogKind::InputText, title, label, QMessageBox::Ok | QMessageBox::Cancel, value});
        if (a.Button == QMessageBox::Cancel)
            return false;
        value = a.Text;
        return true;
    }
    bool ok = false;
    const QString v = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    if (ok)
        value = v;
    return ok;
}

} // namespace qv
