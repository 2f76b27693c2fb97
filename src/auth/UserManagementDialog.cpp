#include "auth/UserManagementDialog.h"

#include "auth/LoginDialog.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"

#include <QButtonGroup>
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// The Save (default) and Cancel buttons, centred at the bottom of a dialog's column.
void AddSaveCancel(QWidget *dialog, QVBoxLayout *top, QPushButton *&save, QPushButton *&cancel)
{
    save = new QPushButton(Tr(QStringLiteral("auth.btn_save")), dialog);
    save->setDefault(true);
    cancel = new QPushButton(Tr(QStringLiteral("auth.btn_cancel")), dialog);
    cancel->setAutoDefault(false);
    top->addStretch(1);
    top->addLayout(CentredRow({save, cancel}));
}

QString Title()
{
    return Tr(QStringLiteral("auth.mgmt_title"));
}

} // namespace

void RefreshUserGrid(QTableWidget *grid, TVelmoraAuth *auth)
{
    const std::vector<TVelmoraUser> &users = auth->Users();
    grid->setRowCount(int(users.size()));
    for (int i = 0; i < int(users.size()); ++i) {
        const TVelmoraUser &u = users[size_t(i)];
        const QString cells[] = {u.username, RoleDisplayText(int(u.role)), u.lastLogin, u.created};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            grid->setItem(i, c, item);
        }
    }
    // Columns as wide as their texts (dates are long in some locales), never narrower than at first.
    const int widths[] = {140, 100, 140, 180};
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, std::max({widths[c], static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(c),
                                          grid->horizontalHeader()->sectionSizeHint(c)}));
}

const TVelmoraUser *TUserGridHelper::SelectedUser() const
{
    const int row = Grid->currentRow();
    const std::vector<TVelmoraUser> &users = Auth->Users();
    if (row < 0 || row >= int(users.size()))
        return nullptr;
    return &users[size_t(row)];
}

void TNewUserHelper::Click()
{
    TNewUserDialog dialog(Auth);
    if (dialog.exec() == QDialog::Accepted && Refresh)
        Refresh();
}

void TDelHelper::Click()
{
    const TVelmoraUser *user = SelectedUser();
    if (!user)
        return;
    const QString id = user->id;
    if (AskQuestion(Grid->window(), Title(), Tr(QStringLiteral("auth.confirm_delete")) + user->username)
        != QMessageBox::Yes)
        return;
    QString error;
    if (Auth->DeleteUser(id, error)) {
        if (Refresh)
            Refresh();
    } else {
        ShowMessage(Grid->window(), Title(), error);
    }
}

void TPwdHelper::Click()
{
    const TVelmoraUser *user = SelectedUser();
    if (!user)
        return;
    // Success is silent: nothing in the list changes.
    TChangePasswordDialog dialog(Auth, user->id, Grid->window());
    dialog.exec();
}

void TRoleHelper::Click()
{
    const TVelmoraUser *user = SelectedUser();
    if (!user)
        return;
    const QString id = user->id;
    TChangeRoleDialog dialog(user->role);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (Auth->ChangeRole(id, dialog.Role(), error)) {
        if (Refresh)
            Refresh();
    } else {
        ShowMessage(Grid->window(), Title(), error);
    }
}

TUserManagementDialog::TUserManagementDialog(TVelmoraAuth *auth) : QDialog(nullptr)
{
    setWindowTitle(Title());
    auto *top = new QVBoxLayout(this);
    Grid = new QTableWidget(0, 4, this);
    Grid->setHorizontalHeaderLabels({Tr(QStringLiteral("auth.col_username")), Tr(QStringLiteral("auth.col_role")),
                                     Tr(QStringLiteral("auth.col_lastlogin")), Tr(QStringLiteral("auth.col_created"))});
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setWordWrap(false);
    Grid->verticalHeader()->hide();
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(Grid, 1);
    top->addSpacing(10);

    ButtonNewUser = new QPushButton(Tr(QStringLiteral("auth.btn_new_user")), this);
    ButtonDelete = new QPushButton(Tr(QStringLiteral("auth.btn_delete")), this);
    ButtonChangePassword = new QPushButton(Tr(QStringLiteral("auth.btn_chg_pwd")), this);
    ButtonChangeRole = new QPushButton(Tr(QStringLiteral("auth.btn_chg_role")), this);
    auto *actions = new QHBoxLayout;
    for (QPushButton *b : {ButtonNewUser, ButtonDelete, ButtonChangePassword, ButtonChangeRole}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(std::max(130, b->sizeHint().width()));
        actions->addWidget(b);
    }
    actions->addStretch(1);
    top->addLayout(actions);
    ButtonClose = new QPushButton(Tr(QStringLiteral("auth.btn_close")), this);
    ButtonClose->setAutoDefault(false);
    ButtonClose->setMinimumWidth(std::max(80, ButtonClose->sizeHint().width()));
    auto *closeRow = new QHBoxLayout;
    closeRow->addWidget(ButtonClose);
    closeRow->addStretch(1);
    top->addLayout(closeRow);
    // Escape rejects, which Close does too: the window has no result of its own.
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(QSize(600, 420).expandedTo(sizeHint()));

    RefreshUserGrid(Grid, auth);
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, 0);

    NewUserHelper = new TNewUserHelper(this);
    DelHelper = new TDelHelper(this);
    PwdHelper = new TPwdHelper(this);
    RoleHelper = new TRoleHelper(this);
    for (TUserGridHelper *h : std::initializer_list<TUserGridHelper *>{NewUserHelper, DelHelper, PwdHelper, RoleHelper}) {
        h->Auth = auth;
        h->Grid = Grid;
        h->Refresh = [grid = Grid, auth] { RefreshUserGrid(grid, auth); };
    }
    connect(ButtonNewUser, &QPushButton::clicked, NewUserHelper, &TNewUserHelper::Click);
    connect(ButtonDelete, &QPushButton::clicked, DelHelper, &TDelHelper::Click);
    connect(ButtonChangePassword, &QPushButton::clicked, PwdHelper, &TPwdHelper::Click);
    connect(ButtonChangeRole, &QPushButton::clicked, RoleHelper, &TRoleHelper::Click);
    Grid->setFocus();
}

void TSaveNew::Click()
{
    const QString name = TrimmedUserName(EditUser->text());
    const QString password = EditPassword->text();
    if (name.isEmpty() || password.isEmpty()) {
        LabelError->setText(Tr(QStringLiteral("auth.err_empty")));
        return;
    }
    if (password != EditConfirm->text()) {
        LabelError->setText(Tr(QStringLiteral("auth.err_mismatch")));
        return;
    }
    QString error;
    if (Auth->CreateUser(name, password, TVelmoraRole(ComboRole->currentIndex()), error))
        Form->accept();
    else
        LabelError->setText(error);
}

TNewUserDialog::TNewUserDialog(TVelmoraAuth *auth) : QDialog(nullptr)
{
    setWindowTitle(Tr(QStringLiteral("auth.new_user_title")));
    auto *top = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    EditUser = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.username")), new QLineEdit(this), 90, 200);
    EditPassword = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.password")), NewPasswordEdit(this), 90, 200);
    EditConfirm = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.confirm")), NewPasswordEdit(this), 90, 200);
    ComboRole = new QComboBox(this);
    // An item's index is its role's value.
    for (int r = 0; r < 4; ++r)
        ComboRole->addItem(RoleDisplayText(r));
    ComboRole->setCurrentIndex(int(TVelmoraRole::Developer));
    const int row = grid->rowCount();
    auto *roleLabel = new QLabel(Tr(QStringLiteral("auth.role")), this);
    roleLabel->setBuddy(ComboRole);
    grid->addWidget(roleLabel, row, 0);
    grid->addWidget(ComboRole, row, 1);
    top->addLayout(grid);
    LabelError = NewErrorLabel(this);
    top->addWidget(LabelError);
    AddSaveCancel(this, top, ButtonSave, ButtonCancel);
    SizeDialog(this, 340, 240);

    Saver = new TSaveNew(this);
    Saver->EditUser = EditUser;
    Saver->EditPassword = EditPassword;
    Saver->EditConfirm = EditConfirm;
    Saver->ComboRole = ComboRole;
    Saver->LabelError = LabelError;
    Saver->Auth = auth;
    Saver->Form = this;
    connect(ButtonSave, &QPushButton::clicked, Saver, &TSaveNew::Click);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    EditUser->setFocus();
}

TChangeRoleDialog::TChangeRoleDialog(TVelmoraRole current) : QDialog(nullptr)
{
    setWindowTitle(Tr(QStringLiteral("auth.chg_role_title")));
    auto *top = new QVBoxLayout(this);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Radio[i] = new QRadioButton(RoleDisplayText(i), this);
        group->addButton(Radio[i], i);
        top->addWidget(Radio[i]);
    }
    const int checked = int(current) >= 0 && int(current) <= 3 ? int(current) : 3;
    Radio[checked]->setChecked(true);
    AddSaveCancel(this, top, ButtonSave, ButtonCancel);
    SizeDialog(this, 280, 200);
    connect(ButtonSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TVelmoraRole TChangeRoleDialog::Role() const
{
    for (int i = 0; i < 3; ++i)
        if (Radio[i]->isChecked())
            return TVelmoraRole(i);
    return TVelmoraRole::ReadOnly;
}

TChangePasswordDialog::TChangePasswordDialog(TVelmoraAuth *auth, const QString &userId, QWidget *parent)
    : QDialog(parent), FAuth(auth), FUserId(userId)
{
    setWindowTitle(Tr(QStringLiteral("auth.chg_pwd_title")));
    auto *top = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    EditCurrent = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.password")), NewPasswordEdit(this), 90, 200);
    EditNew = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.new_password")), NewPasswordEdit(this), 90, 200);
    EditConfirm = AddLabeledEdit(grid, this, Tr(QStringLiteral("auth.confirm")), NewPasswordEdit(this), 90, 200);
    top->addLayout(grid);
    LabelError = NewErrorLabel(this);
    top->addWidget(LabelError);
    AddSaveCancel(this, top, ButtonSave, ButtonCancel);
    SizeDialog(this, 340, 200);
    connect(ButtonSave, &QPushButton::clicked, this, &TChangePasswordDialog::Save);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    EditCurrent->setFocus();
}

void TChangePasswordDialog::Save()
{
    if (EditCurrent->text().isEmpty() || EditNew->text().isEmpty()) {
        LabelError->setText(Tr(QStringLiteral("auth.err_empty")));
        return;
    }
    if (EditNew->text() != EditConfirm->text()) {
        LabelError->setText(Tr(QStringLiteral("auth.err_mismatch")));
        return;
    }
    QString error;
    if (FAuth->ChangePassword(FUserId, EditCurrent->text(), EditNew->text(), error))
        accept();
    else
        LabelError->setText(error);
}

void TVelmoraAuth::ShowUserManagementDialog()
{
    if (!IsAdmin()) {
        ShowMessage(nullptr, Title(), Tr(QStringLiteral("auth.err_not_admin")));
        return;
    }
    // A list read from nothing must not be edited and saved over the file.
    if (LoadUsers() == TUsersLoad::Damaged) {
        ShowError(nullptr, Title(), Fmt(Tr(QStringLiteral("users.err_unreadable")), UsersFilePath(), FLoadError));
        return;
    }
    TUserManagementDialog dialog(this);
    dialog.exec();
}

} // namespace qv
