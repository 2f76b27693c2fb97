// The administrator's user management window with its new-user, change-role
// and change-password dialogs.
#pragma once

#include "auth/UsersStore.h"

#include <QDialog>
#include <QObject>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace qv {

// Refills the grid from the users list: name, role, last login, creation time.
void RefreshUserGrid(QTableWidget *grid, TVelmoraAuth *auth);

// The handlers of the window's buttons share what they act on.
class TUserGridHelper : public QObject {
public:
    explicit TUserGridHelper(QObject *owner) : QObject(owner) {}
    // The user of the grid's current row, or null when no user row is current.
    const TVelmoraUser *SelectedUser() const;

    TVelmoraAuth *Auth = nullptr;
    QTableWidget *Grid = nullptr;
    std::function<void()> Refresh;
};

class TNewUserHelper : public TUserGridHelper {
public:
    using TUserGridHelper::TUserGridHelper;
    void Click();
};

class TDelHelper : public TUserGridHelper {
public:
    using TUserGridHelper::TUserGridHelper;
    void Click();
};

class TPwdHelper : public TUserGridHelper {
public:
    using TUserGridHelper::TUserGridHelper;
    void Click();
};

class TRoleHelper : public TUserGridHelper {
public:
    using TUserGridHelper::TUserGridHelper;
    void Click();
};

class TUserManagementDialog : public QDialog {
    Q_OBJECT
public:
    explicit TUserManagementDialog(TVelmoraAuth *auth);

    QTableWidget *Grid = nullptr;
    QPushButton *ButtonNewUser = nullptr;
    QPushButton *ButtonDelete = nullptr;
    QPushButton *ButtonChangePassword = nullptr;
    QPushButton *ButtonChangeRole = nullptr;
    QPushButton *ButtonClose = nullptr;
    TNewUserHelper *NewUserHelper = nullptr;
    TDelHelper *DelHelper = nullptr;
    TPwdHelper *PwdHelper = nullptr;
    TRoleHelper *RoleHelper = nullptr;
};

// Carries the new-user dialog's Save handler.
class TSaveNew : public QObject {
public:
    explicit TSaveNew(QObject *owner) : QObject(owner) {}
    void Click();

    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;
    QLineEdit *EditConfirm = nullptr;
    QComboBox *ComboRole = nullptr;
    QLabel *LabelError = nullptr;
    TVelmoraAuth *Auth = nullptr;
    QDialog *Form = nullptr;
};

class TNewUserDialog : public QDialog {
    Q_OBJECT
public:
    explicit TNewUserDialog(TVelmoraAuth *auth);

    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;
    QLineEdit *EditConfirm = nullptr;
    QComboBox *ComboRole = nullptr;
    QLabel *LabelError = nullptr;
    QPushButton *ButtonSave = nullptr;
    QPushButton *ButtonCancel = nullptr;
    TSaveNew *Saver = nullptr;
};

class TChangeRoleDialog : public QDialog {
    Q_OBJECT
public:
    explicit TChangeRoleDialog(TVelmoraRole current);
    // The checked role.
    TVelmoraRole Role() const;

    QRadioButton *Radio[4] = {};
    QPushButton *ButtonSave = nullptr;
    QPushButton *ButtonCancel = nullptr;
};

// Asks for the user's current password, the new one and its confirmation; Save
// changes the password and closes, a refusal stays open with its reason.
class TChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    TChangePasswordDialog(TVelmoraAuth *auth, const QString &userId, QWidget *parent = nullptr);
    void Save();

    QLineEdit *EditCurrent = nullptr;
    QLineEdit *EditNew = nullptr;
    QLineEdit *EditConfirm = nullptr;
    QLabel *LabelError = nullptr;
    QPushButton *ButtonSave = nullptr;
    QPushButton *ButtonCancel = nullptr;

private:
    TVelmoraAuth *FAuth;
    QString FUserId;
};

} // namespace qv
