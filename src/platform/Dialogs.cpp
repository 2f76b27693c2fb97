/*
 * Routes each dialog either to a Qt box or, when a hook is set, to that hook as a TDialogRequest,
 * so callers get their answer the same way in both cases. Titles of the message, question and text
 * boxes pass through TitleOr; those of the file dialogs go on as given. File dialogs share
 * LastFolder: DialogStartPath reads it to choose where to open, and Remember writes it from what
 * comes back, from the hook too. The hook and the folder are process-wide state.
 */
#include "platform/Dialogs.h"

#include <QPushButton>
#include <memory>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>

namespace qv {

namespace {

QString TitleOr(const QString &title)
{
    return title.isEmpty() ? DefaultDialogTitle() : title;
}

QString &LastFolder()
{
    static QString folder;
    return folder;
}

// The folder of a chosen file (or a chosen folder) is where the next dialog opens.
QString Remember(const QString &chosen, bool isFolder)
{
    // A cancelled dialog returns an empty text, which must not wipe the folder of an earlier
    // choice.
    if (!chosen.isEmpty())
        LastFolder() = isFolder ? chosen : QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace

// Resolves a start in order: one with a folder part is returned as it is, a bare name is joined to
// the first usable folder, and an empty start gives that folder alone. With "/data/in" remembered,
// "result.csv" becomes "/data/in/result.csv".
QString DialogStartPath(const QString &start)
{
    if (!start.isEmpty() && (QFileInfo(start).isAbsolute() || start.contains(QLatin1Char('/'))))
        return start;
    QString folder = LastFolder();
    // The remembered folder may be empty or deleted since, so it is checked on disk at each use,
    // as is its replacement.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return start.isEmpty() ? folder : QDir(folder).filePath(start);
}

static TDialogHook &Hook()
{
    static TDialogHook hook;
    return hook;
}

void SetDialogHook(TDialogHook hook)
{
    Hook() = std::move(hook);
}

// Callers test Hook() first: calling an empty std::function throws std::bad_function_call.
static TDialogAnswer Ask(const TDialogRequest &r)
{
    return Hook()(r);
}

void ShowMessage(QWidget *parent, const QString &given, const QString &text)
{
    const QString title = TitleOr(given);
    if (Hook()) {
        Ask({TDialogKind::Information, title, text});
        return;
    }
    QMessageBox::information(parent, title, text);
}

void ShowWarning(QWidget *parent, const QString &given, const QString &text)
{
    const QString title = TitleOr(given);
    if (Hook()) {
        Ask({TDialogKind::Warning, title, text});
        return;
    }
    QMessageBox::warning(parent, title, text);
}

void ShowError(QWidget *parent, const QString &given, const QString &text)
{
    const QString title = TitleOr(given);
    if (Hook()) {
        Ask({TDialogKind::Error, title, text});
        return;
    }
    QMessageBox::critical(parent, title, text);
}

QMessageBox::StandardButton AskQuestion(QWidget *parent, const QString &given, const QString &text,
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    const QString title = TitleOr(given);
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
    // The hook gets the combined button set but not the labels, so its answer is told apart by
    // standard button alone.
    if (Hook())
        return Ask({TDialogKind::Question, TitleOr(title), text, all, QString(), defaultButton}).Button;
    // The unique_ptr deletes the box on return, even when a parent also owns it; otherwise boxes
    // would pile up until the parent goes.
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
    auto *box = new QMessageBox(QMessageBox::Question, TitleOr(title), text, all, parent);
    // Each button exists by now, since the constructor made one for every flag in all, so button()
    // has something to return.
    for (const auto &[button, label] : buttons)
        box->button(button)->setText(label);
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    return box;
}

QString AskOpenFileName(QWidget *parent, const QString &title, const QString &filter, const QString &start)
{
    // The hook gets the filter in Text and the start as the caller gave it, not resolved by
    // DialogStartPath.
    if (Hook())
        return Remember(Ask({TDialogKind::OpenFile, title, filter, QMessageBox::Ok, start}).Text, false);
    return Remember(QFileDialog::getOpenFileName(parent, title, DialogStartPath(start), filter), false);
}

QString AskSaveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &start)
{
    if (Hook())
        return Remember(Ask({TDialogKind::SaveFile, title, filter, QMessageBox::Ok, start}).Text, false);
    return Remember(QFileDialog::getSaveFileName(parent, title, DialogStartPath(start), filter), false);
}

QString AskFolder(QWidget *parent, const QString &title, const QString &start)
{
    // True: the choice is itself a folder, so it is remembered whole rather than its parent.
    if (Hook())
        return Remember(Ask({TDialogKind::Folder, title, QString(), QMessageBox::Ok, start}).Text, true);
    return Remember(QFileDialog::getExistingDirectory(parent, title, DialogStartPath(start)), true);
}

QInputDialog *CreateTextBox(QWidget *parent, const QString &title, const QString &label, const QString &value, bool multiLine)
{
    auto *box = new QInputDialog(parent);
    box->setWindowTitle(TitleOr(title));
    box->setLabelText(label);
    box->setInputMode(QInputDialog::TextInput);
    if (multiLine)
        box->setOption(QInputDialog::UsePlainTextEditForTextInput);
    box->setTextValue(value);
    // The platform's box is as narrow as its label: a title and a typed expression were cut.
    const QFontMetrics fm(box->font());
    // With characters 8 wide and a title of 200, a single-line box takes max(200 + 128, 384) =
    // 384; a title of 300 gives 428 and wins over the minimum.
    const int width = std::max(fm.horizontalAdvance(box->windowTitle()) + fm.averageCharWidth() * 16,
                               fm.averageCharWidth() * (multiLine ? 72 : 48));
    // The box's layout takes its size from the field: the field is given the room.
    if (auto *area = box->findChild<QPlainTextEdit *>()) {
        area->setMinimumWidth(width);
        area->setMinimumHeight(fm.lineSpacing() * 6);
    } else if (auto *line = box->findChild<QLineEdit *>()) {
        line->setMinimumWidth(width);
    }
    box->setMinimumWidth(width);
    return box;
}

bool AskText(QWidget *parent, const QString &title, const QString &label, QString &value, bool multiLine)
{
    if (Hook()) {
        const TDialogAnswer a = Ask({TDialogKind::InputText, TitleOr(title), label, QMessageBox::Ok | QMessageBox::Cancel, value});
        // Only Cancel counts as refusal here: any other button, NoButton included, puts the
        // answer's text into value.
        if (a.Button == QMessageBox::Cancel)
            return false;
        value = a.Text;
        return true;
    }
    std::unique_ptr<QInputDialog> box(CreateTextBox(parent, title, label, value, multiLine));
    if (box->exec() != QDialog::Accepted)
        return false;
    value = box->textValue();
    return true;
}

} // namespace qv
