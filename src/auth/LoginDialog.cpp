#include "auth/LoginDialog.h"

#include "auth/UsersStore.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "platform/TextTrim.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

void SizeDialog(QDialog *d, int width, int height)
{
    d->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    d->resize(d->sizeHint().expandedTo(QSize(width, height)));
}

QLineEdit *AddLabeledEdit(QGridLayout *grid, QWidget *form, const QString &caption, QLineEdit *edit,
                          int labelWidth, int editWidth)
{
    const int row = grid->rowCount();
    auto *label = new QLabel(caption, form);
    // The given widths are floors: a longer caption keeps the width its text needs.
    label->setMinimumWidth(std::max(labelWidth, label->sizeHint().width()));
    label->setBuddy(edit);
    edit->setMinimumWidth(editWidth);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QHBoxLayout *CentredRow(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *w : widgets)
        row->addWidget(w);
    row->addStretch(1);
    return row;
}

QString TrimmedUserName(const QString &text)
{
    return TrimControl(text);
}

QLabel *NewErrorLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("LabelError"));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
    return label;
}

QLineEdit *NewPasswordEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void TLoginHelper::Click()
{
    QString error;
    if (Auth->Login(TrimmedUserName(EditUser->text()), EditPassword->text(), &error))
        Form->accept();
    else
        LabelError->setText(error);
}

void TCreateHelper::Click()
{
    const QString name = TrimmedUserName(EditUser->text());
    const QString password = EditPassword->text();
    const auto fail = [this](const QString &text) { LabelError->setText(text); };
    if (name.isEmpty() || password.isEmpty())
        return fail(Tr(QStringLiteral("auth.err_empty")));
    if (password.size() < 6)
        return fail(Tr(QStringLiteral("auth.err_short")));
    if (password != EditConfirm->text())
        return fail(Tr(QStringLiteral("auth.err_mismatch")));
    QString error;
    if (Auth->CreateUser(name, password, TVelmoraRole::Admin, error))
        Form->accept();
    else
        fail(error);
}

TLoginDialog::TLoginDialog(TVelmoraAuth *auth, bool allowCancel) : QDialog(nullptr), FAllowCancel(allowCancel)
{
    setWindowTitle(Tr(QStringLiteral("auth.login_title")));
    auto *top = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Velmora"), this);
    QFont f = title->font();
    f.setPointSize(11);
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title);
    auto *grid = new QGridLayout;
    EditUser = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.username")), new QLineEdit(this), 90, 200);
    EditPassword = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.password")), NewPasswordEdit(this), 90, 200);
    top->addLayout(grid);
    LabelError = NewErrorLabel(this);
    top->addWidget(LabelError);
    ButtonLogin = new QPushButton(Tr(QStringLiteral("auth.btn_login")), this);
    ButtonLogin->setDefault(true);
    ButtonCancel = new QPushButton(Tr(QStringLiteral("auth.btn_cancel")), this);
    ButtonCancel->setEnabled(allowCancel);
    top->addStretch(1);
    top->addLayout(CentredRow({ButtonLogin, ButtonCancel}));
    SizeDialog(this, 340, 200);

    Helper = new TLoginHelper(this);
    Helper->EditUser = EditUser;
    Helper->EditPassword = EditPassword;
    Helper->LabelError = LabelError;
    Helper->Auth = auth;
    Helper->Form = this;
    connect(ButtonLogin, &QPushButton::clicked, Helper, &TLoginHelper::Click);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    EditUser->setFocus();
}

void TLoginDialog::keyPressEvent(QKeyEvent *e)
{
    // Escape is the cancel button's key; while it is disabled the key does nothing.
    if (e->key() == Qt::Key_Escape && !FAllowCancel) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

TFirstRunDialog::TFirstRunDialog(TVelmoraAuth *auth) : QDialog(nullptr)
{
    setWindowTitle(Tr(QStringLiteral("auth.first_run_title")));
    auto *top = new QVBoxLayout(this);
    auto *info = new QLabel(Tr(QStringLiteral("auth.first_run_info")), this);
    QFont f = info->font();
    f.setPointSize(9);
    info->setFont(f);
    top->addWidget(info);
    top->addSpacing(info->fontMetrics().height());
    auto *grid = new QGridLayout;
    EditUser = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.username")), new QLineEdit(this), 110, 220);
    EditPassword = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.password")), NewPasswordEdit(this), 110, 220);
    EditConfirm = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.confirm")), NewPasswordEdit(this), 110, 220);
    top->addLayout(grid);
    LabelError = NewErrorLabel(this);
    top->addWidget(LabelError);
    ButtonCreate = new QPushButton(Tr(QStringLiteral("auth.btn_create_admin")), this);
    ButtonCreate->setDefault(true);
    ButtonCreate->setMinimumWidth(std::max(200, ButtonCreate->sizeHint().width()));
    top->addStretch(1);
    top->addLayout(CentredRow({ButtonCreate}));
    SizeDialog(this, 380, 260);

    Helper = new TCreateHelper(this);
    Helper->EditUser = EditUser;
    Helper->EditPassword = EditPassword;
    Helper->EditConfirm = EditConfirm;
    Helper->LabelError = LabelError;
    Helper->Auth = auth;
    Helper->Form = this;
    connect(ButtonCreate, &QPushButton::clicked, Helper, &TCreateHelper::Click);
    EditUser->setFocus();
}

void TFirstRunDialog::keyPressEvent(QKeyEvent *e)
{
    // No cancel button: only the close box ends the dialog without an administrator.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TVelmoraAuth::ShowLoginDialog(bool allowCancel)
{
    if (LoadUsers() == TUsersLoad::Damaged) {
        // Only what keeps the file is offered: quitting, or keeping it aside before a first run.
        const QString path = UsersFilePath();
        const auto answer = AskQuestion(nullptr, Tr(QStringLiteral("auth.login_title")),
                                        Fmt(Tr(QStringLiteral("users.damaged_ask")), path, FLoadError),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        QString error;
        const QString kept = MoveDamagedUsersFile(&error);
        if (kept.isEmpty()) {
            ShowError(nullptr, Tr(QStringLiteral("auth.login_title")), Fmt(Tr(QStringLiteral("users.err_move")), path, error));
            return false;
        }
    }
    if (FUsers.empty()) {
        TFirstRunDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        return Login(TrimmedUserName(dialog.EditUser->text()), dialog.EditPassword->text());
    }
    TLoginDialog dialog(this, allowCancel);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qv
