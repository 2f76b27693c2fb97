// The sign-in dialog and the first-run dialog that creates the administrator.
#pragma once

#include <QDialog>
#include <QObject>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class TVelmoraAuth;

// Carries the sign-in button's handler.
class TLoginHelper : public QObject {
public:
    explicit TLoginHelper(QObject *owner) : QObject(owner) {}
    void Click();

    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;
    QLabel *LabelError = nullptr;
    TVelmoraAuth *Auth = nullptr;
    QDialog *Form = nullptr;
};

// Carries the create button's handler.
class TCreateHelper : public QObject {
public:
    explicit TCreateHelper(QObject *owner) : QObject(owner) {}
    void Click();

    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;
    QLineEdit *EditConfirm = nullptr;
    QLabel *LabelError = nullptr;
    TVelmoraAuth *Auth = nullptr;
    QDialog *Form = nullptr;
};

class TLoginDialog : public QDialog {
    Q_OBJECT
public:
    TLoginDialog(TVelmoraAuth *auth, bool allowCancel);

    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;
    QLabel *LabelError = nullptr;
    QPushButton *ButtonLogin = nullptr;
    QPushButton *ButtonCancel = nullptr;
    TLoginHelper *Helper = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool FAllowCancel;
};

class TFirstRunDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFirstRunDialog(TVelmoraAuth *auth);

    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;
    QLineEdit *EditConfirm = nullptr;
    QLabel *LabelError = nullptr;
    QPushButton *ButtonCreate = nullptr;
    TCreateHelper *Helper = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// A caption label and an edit on the next row of a form's grid; returns the edit.
QLineEdit *AddLabeledEdit(QGridLayout *grid, QWidget *form, const QString &caption, QLineEdit *edit,
                          int labelWidth, int editWidth);
// Buttons centred on one row.
QHBoxLayout *CentredRow(std::initializer_list<QWidget *> widgets);
// Lets the layout grow the dialog (long translations, error texts), never below the given size.
void SizeDialog(QDialog *dialog, int width, int height);
// The user-name edit's text without leading and trailing blanks and control characters.
QString TrimmedUserName(const QString &text);
// A label in the standard red for the dialogs' error texts, empty at first.
QLabel *NewErrorLabel(QWidget *parent);
// A line edit whose text is masked.
QLineEdit *NewPasswordEdit(QWidget *parent);

} // namespace qv
