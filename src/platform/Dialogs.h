// Message boxes, questions and file dialogs behind one seam, so that tests can
// answer them without a modal loop. Production code calls these instead of
// QMessageBox and QFileDialog directly.
#pragma once

#include "platform/DialogTitle.h"

#include <QMessageBox>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QInputDialog;
class QWidget;

namespace qv {

enum class TDialogKind { Information, Warning, Error, Question, OpenFile, SaveFile, Folder, InputText };

struct TDialogRequest {
    TDialogKind Kind;
    QString Title;
    QString Text;                       // message, or the file dialog's filter
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    QString Default;                    // initial file name or text
    QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton; // what Enter answers; none: the box's own choice
};

struct TDialogAnswer {
    QMessageBox::StandardButton Button = QMessageBox::NoButton;
    QString Text;                       // chosen file name or typed text; empty when cancelled
};

// When set, every dialog below is answered by the hook instead of being shown.
using TDialogHook = std::function<TDialogAnswer(const TDialogRequest &)>;
void SetDialogHook(TDialogHook hook);

// Where a file dialog opens for a start of a bare file name ("result.csv"): in the folder
// of the last file chosen in one, else in the user's documents folder, never in the
// program's working folder. A start with a folder of its own stays as it is.
QString DialogStartPath(const QString &start);

void ShowMessage(QWidget *parent, const QString &title, const QString &text);
void ShowWarning(QWidget *parent, const QString &title, const QString &text);
void ShowError(QWidget *parent, const QString &title, const QString &text);
// defaultButton: the answer Enter gives; NoButton leaves the choice to the platform.
QMessageBox::StandardButton AskQuestion(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// A question whose buttons say what they do in words of the caller's: each
// standard button stands for one answer and shows the text given with it. The
// hook sees it as AskQuestion with those buttons.
QMessageBox::StandardButton AskQuestionWith(QWidget *parent, const QString &title, const QString &text,
                                            const std::vector<std::pair<QMessageBox::StandardButton, QString>> &buttons,
                                            QMessageBox::StandardButton defaultButton);
// The box AskQuestionWith shows, for the caller to exec (and for the window tests).
QMessageBox *CreateQuestionBox(QWidget *parent, const QString &title, const QString &text,
                               const std::vector<std::pair<QMessageBox::StandardButton, QString>> &buttons,
                               QMessageBox::StandardButton defaultButton);
// Empty text when cancelled.
QString AskOpenFileName(QWidget *parent, const QString &title, const QString &filter, const QString &start = {});
QString AskSaveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &start = {});
QString AskFolder(QWidget *parent, const QString &title, const QString &start = {});
// False when cancelled. multiLine: a field of several lines, for a whole expression.
bool AskText(QWidget *parent, const QString &title, const QString &label, QString &value, bool multiLine = false);
// The box AskText shows, for the caller to exec (and for the window tests): wide enough for
// its title and a long value.
QInputDialog *CreateTextBox(QWidget *parent, const QString &title, const QString &label, const QString &value, bool multiLine);

} // namespace qv
