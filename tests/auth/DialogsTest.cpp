// The sign-in, first-run and user management dialogs, driven offscreen.
#include "AuthFixture.h"

#include "auth/LoginDialog.h"
#include "auth/UserManagementDialog.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace qv;

namespace {

// Runs f on the first modal dialog of type D that opens; closes strays so a test never hangs.
template <typename D>
class TWhenModal {
public:
    explicit TWhenModal(std::function<void(D *)> f)
    {
        // A modal dialog blocks its caller in a nested event loop, so the test cannot act on it
        // directly. The timer still fires inside that loop. The object must therefore be created
        // before the call that opens the dialog and stay alive until that call returns.
        QObject::connect(&FTimer, &QTimer::timeout, [this, f] {
            // The cast gives null when no modal is open or when it has another type, and the next
            // tick looks again.
            auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
            if (!d || FSeen)
                return;
            // Set before f runs: f may process events or open another dialog, and a tick arriving
            // then must not start f a second time. The timer goes on ticking afterwards without
            // effect.
            FSeen = true;
            f(d);
        });
        FTimer.start(10);
    }
    bool Seen() const { return FSeen; }

private:
    QTimer FTimer;
    bool FSeen = false;
};

// Answers message boxes and questions, keeping what they said.
struct TAnswers {
    // Read when a question arrives, so a test can change the answer between two clicks.
    QMessageBox::StandardButton Reply = QMessageBox::Yes;
    QStringList Seen;
    TAnswers()
    {
        // The hook keeps a pointer to this object, which is why the destructor has to remove it.
        // While it is installed, message boxes return at once instead of waiting for a click.
        SetDialogHook([this](const TDialogRequest &r) {
            Seen << r.Text;
            TDialogAnswer a;
            // Only questions get Reply; plain messages are acknowledged with Ok, so a No meant for
            // a question does not leak into them.
            a.Button = r.Kind == TDialogKind::Question ? Reply : QMessageBox::Ok;
            return a;
        });
    }
    ~TAnswers() { SetDialogHook(nullptr); }
};

void Type(QLineEdit *edit, const QString &text)
{
    // Key clicks add to the text already there, so the field is emptied first. An empty text thus
    // leaves an empty field, which the refusal tables depend on.
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

// Shown with show() rather than run modally, so the test drives the dialog step by step without
// TWhenModal. The second constructor argument decides whether the dialog can be cancelled: with
// false, Escape leaves it open; with true, it closes as rejected.
TEST_F(AuthTest, SignInDialogRefusesThenSignsIn)
{
    // The spaces belong to the password. Typing it without them must fail below, whereas spaces
    // around the user name are ignored.
    Create(QStringLiteral("admin"), QStringLiteral(" secret "), TVelmoraRole::Admin);
    TLoginDialog d(Auth(), false);
    d.show();
    EXPECT_FALSE(d.ButtonCancel->isEnabled());
    EXPECT_EQ(d.EditPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(d.LabelError->text().isEmpty());
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());

    Type(d.EditUser, QStringLiteral("  admin\t"));
    Type(d.EditPassword, QStringLiteral("secret"));
    QTest::mouseClick(d.ButtonLogin, Qt::LeftButton);
    EXPECT_EQ(d.LabelError->text(), QStringLiteral("Invalid credentials."));
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(Auth()->IsLoggedIn());

    // Only the password is typed again: the user name must have survived the refusal for this
    // sign-in to succeed.
    Type(d.EditPassword, QStringLiteral(" secret "));
    QTest::keyClick(d.EditPassword, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(Auth()->IsAdmin());

    TLoginDialog cancellable(Auth(), true);
    cancellable.show();
    EXPECT_TRUE(cancellable.ButtonCancel->isEnabled());
    QTest::keyClick(&cancellable, Qt::Key_Escape);
    EXPECT_FALSE(cancellable.isVisible());
    EXPECT_EQ(cancellable.result(), QDialog::Rejected);
}

// With no users file, ShowLoginDialog opens the first-run dialog and blocks. All typing therefore
// happens in the handler, which tries the refused inputs one after another in the same dialog and
// ends with a valid one that lets the call return true.
TEST_F(AuthTest, FirstRunCreatesTheAdministratorAndSignsIn)
{
    struct Step {
        QString User, Password, Confirm, Error;
    };
    // A name of spaces counts as empty, and that is reported before the password length: the
    // second row also has a password of five characters, yet the message is about the fields. An
    // empty confirmation beside a filled password is a mismatch, not a missing field.
    const Step refused[] = {
        {"   ", "", "", "Please fill in all fields."},
        {"   ", "12345", "12345", "Please fill in all fields."},
        {"boss", "12345", "12345", "Password must be at least 6 characters."},
        {"boss", "123456", "", "Passwords do not match."},
        {"boss", "123456", "123457", "Passwords do not match."},
    };
    // Texts are collected inside the handler and compared after the dialog has closed, so one
    // wrong message does not keep the handler from reaching the valid input that ends the modal
    // loop.
    QStringList errors;
    bool stillOpen = true;
    TWhenModal<TFirstRunDialog> when([&](TFirstRunDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("First Run — Create Administrator"));
        EXPECT_EQ(d->EditConfirm->echoMode(), QLineEdit::Password);
        for (const Step &s : refused) {
            Type(d->EditUser, s.User);
            Type(d->EditPassword, s.Password);
            Type(d->EditConfirm, s.Confirm);
            QTest::mouseClick(d->ButtonCreate, Qt::LeftButton);
            errors << d->LabelError->text();
            stillOpen = stillOpen && d->isVisible();
        }
        QTest::keyClick(d, Qt::Key_Escape); // no cancel button: nothing happens
        stillOpen = stillOpen && d->isVisible();
        Type(d->EditUser, QStringLiteral(" boss "));
        Type(d->EditPassword, QStringLiteral("123456"));
        Type(d->EditConfirm, QStringLiteral("123456"));
        QTest::mouseClick(d->ButtonCreate, Qt::LeftButton);
    });
    EXPECT_TRUE(Auth()->ShowLoginDialog(false));
    ASSERT_TRUE(when.Seen());
    QStringList expected;
    for (const Step &s : refused)
        expected << s.Error;
    EXPECT_EQ(errors, expected);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(Auth()->IsAdmin());
    // Parsed from the bytes on disk rather than taken from the auth object, which proves the
    // account was saved. The name has lost its surrounding spaces, and lastLogin is filled because
    // creating the administrator also signs in.
    const std::vector<TVelmoraUser> users = ReadUsersDocument(FileBytes()).Users;
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].username, QStringLiteral("boss"));
    EXPECT_EQ(users[0].role, TVelmoraRole::Admin);
    EXPECT_FALSE(users[0].lastLogin.isEmpty());
}

// Only a missing users file is a first run. A damaged one is named with its
// reason and kept; the only ways on are quitting (the default) or moving it
// aside, after which the first run starts.
TEST_F(AuthTest, DamagedFilesAreNeverAFirstRun)
{
    // A well-formed document with a working account. The cut and the non-UTF-8 cases are made from
    // it, so the damage is the one thing wrong with them.
    const QByteArray good = UsersDocument({[] {
        TVelmoraUser u;
        u.id = QStringLiteral("1");
        u.username = QStringLiteral("admin");
        u.hash = HashPassword(QStringLiteral("secret1"), QStringLiteral("s"));
        u.salt = QStringLiteral("s");
        u.role = TVelmoraRole::Admin;
        return u;
    }()});
    struct Case {
        const char *Name;
        QByteArray Bytes;
        QString Reason;
    };
    // Entries are counted from 1 in the reason. In the "no usable entry" case the first entry
    // lacks an id and the second a user name, so neither can be used. In the last case the byte EB
    // announces a three-byte UTF-8 sequence, but a quote follows it, so decoding fails although
    // the JSON structure is intact.
    const Case cases[] = {
        {"cut short", good.left(good.size() / 2), QStringLiteral("it is not JSON")},
        {"not JSON", "not json", QStringLiteral("it is not JSON")},
        {"wrong types", "{\"users\":[{\"id\":1,\"username\":\"admin\"}]}", QStringLiteral("in entry 1, \"id\" is not a text")},
        {"no usable entry", "{\"users\":[{\"username\":\"x\"},{\"id\":\"1\"}]}", QStringLiteral("it holds no user account")},
        {"not UTF-8", QByteArray(good).replace("admin", "Zo\xEB"), QStringLiteral("it is not valid UTF-8 text")},
    };
    const QString path = UsersFilePath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Auth()->Reset();
        // Removing the whole directory also removes the copy set aside by the previous case;
        // otherwise the count of kept files below would grow with the cases.
        QDir(QFileInfo(path).path()).removeRecursively();
        WriteFile(c.Bytes);
        std::vector<TDialogRequest> asked;
        SetDialogHook([&](const TDialogRequest &r) {
            asked.push_back(r);
            // Answers with whatever button the dialog proposes, as pressing Enter would, so the
            // test finds out what the default does.
            return TDialogAnswer{r.DefaultButton, QString()};
        });
        // Spans both ShowLoginDialog calls of this case: it must stay unseen during the first and
        // be seen during the second. It closes the dialog at once, which is why the second call
        // also returns false and leaves no new users file.
        TWhenModal<TFirstRunDialog> firstRun([](TFirstRunDialog *d) { d->close(); });
        // Enter: the default answer quits and the file stays.
        EXPECT_FALSE(Auth()->ShowLoginDialog(false));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].DefaultButton, QMessageBox::No);
        EXPECT_TRUE(asked[0].Text.contains(path)) << asked[0].Text.toStdString();
        EXPECT_TRUE(asked[0].Text.contains(c.Reason)) << asked[0].Text.toStdString();
        EXPECT_FALSE(firstRun.Seen());
        EXPECT_EQ(FileBytes(), c.Bytes);

        // Nor does anything else write over it meanwhile.
        QString error;
        // These credentials match the account in the undamaged document. The refusal must name the
        // damage, not claim that the credentials are invalid.
        EXPECT_FALSE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret1"), &error));
        EXPECT_TRUE(error.contains(c.Reason)) << error.toStdString();
        EXPECT_FALSE(Auth()->CreateUser(QStringLiteral("boss"), QStringLiteral("secret1"), TVelmoraRole::Admin, error));
        EXPECT_EQ(FileBytes(), c.Bytes);

        // Yes moves it aside, byte for byte, and the first run follows.
        SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Yes, QString()}; });
        EXPECT_FALSE(Auth()->ShowLoginDialog(false));
        EXPECT_TRUE(firstRun.Seen());
        EXPECT_FALSE(QFileInfo::exists(path));
        // The copy carries a varying suffix, so it is found by pattern. Exactly one must exist,
        // with the same bytes as the damaged file.
        const QStringList kept = QDir(QFileInfo(path).path()).entryList({QStringLiteral("users.json.damaged-*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        QFile moved(QDir(QFileInfo(path).path()).filePath(kept[0]));
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), c.Bytes);
        SetDialogHook(nullptr);
    }
    Auth()->Reset();
    QFile::remove(path);
    Create(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    // The counterpart to the cases above: with a readable users file the ordinary sign-in dialog
    // appears, and closing it makes the call return false.
    TWhenModal<TLoginDialog> when([](TLoginDialog *d) { d->close(); });
    EXPECT_FALSE(Auth()->ShowLoginDialog(false));
    EXPECT_TRUE(when.Seen());
}

TEST_F(AuthTest, ManagementIsForAdministratorsOnly)
{
    Create(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    Create(QStringLiteral("dba"), QStringLiteral("secret1"), TVelmoraRole::DBA);
    TAnswers answers;
    // Notices the window if it opens for someone without the right, and also closes it so that the
    // blocking call returns.
    TWhenModal<TUserManagementDialog> stray([](TUserManagementDialog *d) { d->reject(); });
    Auth()->ShowUserManagementDialog();
    ASSERT_TRUE(Auth()->Login(QStringLiteral("dba"), QStringLiteral("secret1")));
    Auth()->ShowUserManagementDialog();
    // One refusal for nobody being logged in and one for the DBA, both with the same text. The
    // administrator's turn comes after this check and brings up the window instead.
    EXPECT_EQ(answers.Seen, QStringList(2, QStringLiteral("Access restricted to administrators.")));
    EXPECT_FALSE(stray.Seen());

    Auth()->Logout();
    ASSERT_TRUE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret1")));
    Auth()->ShowUserManagementDialog();
    EXPECT_TRUE(stray.Seen());
}

TEST_F(AuthTest, ManagementWindowListsAndDeletes)
{
    Create(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    ASSERT_TRUE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret1")));
    TUserManagementDialog d(Auth());
    d.show();
    ASSERT_EQ(d.Grid->rowCount(), 1);
    EXPECT_EQ(d.Grid->currentRow(), 0);
    EXPECT_EQ(d.Grid->horizontalHeaderItem(2)->text(), QStringLiteral("Last login"));
    EXPECT_EQ(d.Grid->item(0, 1)->text(), QStringLiteral("Administrator"));
    EXPECT_EQ(d.Grid->item(0, 2)->text(), Auth()->Users()[0].lastLogin);

    TAnswers answers;
    // The first row is already current when the window opens, so Delete acts on the administrator
    // without any selection.
    QTest::mouseClick(d.ButtonDelete, Qt::LeftButton);
    // The confirmation comes first and the refusal only after Yes, so two texts are expected in
    // this order.
    EXPECT_EQ(answers.Seen, (QStringList{"Delete user: admin", "Cannot delete the only administrator."}));
    EXPECT_EQ(d.Grid->rowCount(), 1);

    // New user through its dialog: the list gains the row, with the role left at Developer.
    TWhenModal<TNewUserDialog> add([](TNewUserDialog *n) {
        EXPECT_EQ(n->ComboRole->currentText(), QStringLiteral("Developer"));
        Type(n->EditUser, QStringLiteral(" dev "));
        Type(n->EditPassword, QStringLiteral("secret1"));
        Type(n->EditConfirm, QStringLiteral("secret1"));
        QTest::mouseClick(n->ButtonSave, Qt::LeftButton);
    });
    QTest::mouseClick(d.ButtonNewUser, Qt::LeftButton);
    ASSERT_TRUE(add.Seen());
    ASSERT_EQ(d.Grid->rowCount(), 2);
    EXPECT_EQ(d.Grid->item(1, 0)->text(), QStringLiteral("dev"));
    EXPECT_EQ(d.Grid->item(1, 1)->text(), QStringLiteral("Developer"));
    // Being created is not a login, so the new user's last login stays blank.
    EXPECT_TRUE(d.Grid->item(1, 2)->text().isEmpty());

    // No keeps the user; Yes deletes the selected row's user.
    d.Grid->setCurrentCell(1, 0);
    // Drops the two texts from the failed deletion, so the list below holds just the two questions
    // about dev.
    answers.Seen.clear();
    answers.Reply = QMessageBox::No;
    // Comparing the whole file shows that answering No writes nothing, not merely that the row is
    // still listed.
    const QByteArray file = FileBytes();
    QTest::mouseClick(d.ButtonDelete, Qt::LeftButton);
    EXPECT_EQ(FileBytes(), file);
    answers.Reply = QMessageBox::Yes;
    QTest::mouseClick(d.ButtonDelete, Qt::LeftButton);
    EXPECT_EQ(answers.Seen, (QStringList{"Delete user: dev", "Delete user: dev"}));
    EXPECT_EQ(d.Grid->rowCount(), 1);
    EXPECT_EQ(Auth()->CurrentUser()->username, QStringLiteral("admin"));

    // Cancel adds nothing.
    TWhenModal<TNewUserDialog> cancel([](TNewUserDialog *n) {
        Type(n->EditUser, QStringLiteral("x"));
        QTest::keyClick(n, Qt::Key_Escape);
    });
    // The earlier handler for this dialog type is still alive, but it has already run once and
    // ignores this dialog, so only the cancelling one acts.
    QTest::mouseClick(d.ButtonNewUser, Qt::LeftButton);
    EXPECT_TRUE(cancel.Seen());
    EXPECT_EQ(Auth()->Users().size(), 1u);
}

// The dialog is built directly, with nobody logged in, so the administrator check of
// ShowUserManagementDialog plays no part here.
TEST_F(AuthTest, NewUserDialogRefusals)
{
    Create(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    struct Case {
        QString User, Password, Confirm, Error;
    };
    // ADMIN clashes with the existing admin, so names are compared without regard to case. That
    // row also has a password of only five characters, which shows that the duplicate name is
    // reported before the length.
    const Case cases[] = {
        {"  ", "secret1", "secret1", "Please fill in all fields."},
        {"new", "", "", "Please fill in all fields."},
        {"new", "secret1", "", "Passwords do not match."},
        {"ADMIN", "12345", "12345", "Username already exists."},
        {"new", "12345", "12345", "Password must be at least 6 characters."},
    };
    TNewUserDialog d(Auth());
    d.show();
    EXPECT_EQ(d.EditPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.EditConfirm->echoMode(), QLineEdit::Password);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.User.toStdString() << "/" << c.Password.toStdString());
        Type(d.EditUser, c.User);
        Type(d.EditPassword, c.Password);
        Type(d.EditConfirm, c.Confirm);
        QTest::mouseClick(d.ButtonSave, Qt::LeftButton);
        EXPECT_EQ(d.LabelError->text(), c.Error);
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_EQ(Auth()->Users().size(), 1u);
    // Index 1 in the role list is DBA, as the stored role confirms at the end.
    d.ComboRole->setCurrentIndex(1);
    Type(d.EditUser, QStringLiteral("new"));
    // Six spaces are a valid password: unlike the user name, it is not trimmed, so it is neither
    // empty nor too short.
    Type(d.EditPassword, QStringLiteral("      "));
    Type(d.EditConfirm, QStringLiteral("      "));
    QTest::keyClick(d.EditConfirm, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_EQ(Auth()->Users().size(), 2u);
    EXPECT_EQ(Auth()->Users()[1].role, TVelmoraRole::DBA);
}

// The radio buttons follow a fixed order that the test uses by index: 0 is the administrator, 1
// the DBA and 3 the read-only role. The dialog opens with the user's present role checked.
TEST_F(AuthTest, RoleAndPasswordDialogs)
{
    const QString admin = Create(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    Create(QStringLiteral("ro"), QStringLiteral("secret1"), TVelmoraRole::ReadOnly);
    ASSERT_TRUE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret1")));
    TUserManagementDialog d(Auth());
    d.show();
    TAnswers answers;

    // The only administrator keeps the role; the refusal comes as a message.
    TWhenModal<TChangeRoleDialog> demote([](TChangeRoleDialog *r) {
        EXPECT_TRUE(r->Radio[0]->isChecked());
        r->Radio[3]->setChecked(true);
        QTest::mouseClick(r->ButtonSave, Qt::LeftButton);
    });
    // Works on the administrator, the current row since the window opened.
    QTest::mouseClick(d.ButtonChangeRole, Qt::LeftButton);
    ASSERT_TRUE(demote.Seen());
    EXPECT_EQ(answers.Seen, QStringList{"The only administrator must keep the administrator role."});

    d.Grid->setCurrentCell(1, 0);
    TWhenModal<TChangeRoleDialog> promote([](TChangeRoleDialog *r) {
        EXPECT_TRUE(r->Radio[3]->isChecked());
        r->Radio[1]->setChecked(true);
        // Sent to the dialog rather than to a button, so Return alone must save the choice.
        QTest::keyClick(r, Qt::Key_Return);
    });
    QTest::mouseClick(d.ButtonChangeRole, Qt::LeftButton);
    ASSERT_TRUE(promote.Seen());
    EXPECT_EQ(d.Grid->item(1, 1)->text(), QStringLiteral("DBA"));

    // The password dialog asks for the current password and a confirmation.
    struct Case {
        QString Current, New, Confirm, Error;
    };
    // The last row has a valid, matching new password, so the wrong current one is the sole reason
    // for its refusal.
    const Case cases[] = {
        {"", "secret2", "secret2", "Please fill in all fields."},
        {"secret1", "secret2", "secret3", "Passwords do not match."},
        {"secret1", "12345", "12345", "Password must be at least 6 characters."},
        {"wrong!", "secret2", "secret2", "Invalid credentials."},
    };
    TChangePasswordDialog p(Auth(), admin);
    p.show();
    for (QLineEdit *e : {p.EditCurrent, p.EditNew, p.EditConfirm})
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Current.toStdString() << "/" << c.New.toStdString());
        Type(p.EditCurrent, c.Current);
        Type(p.EditNew, c.New);
        Type(p.EditConfirm, c.Confirm);
        QTest::mouseClick(p.ButtonSave, Qt::LeftButton);
        EXPECT_EQ(p.LabelError->text(), c.Error) << c.Current.toStdString();
    }
    // None of the refused attempts may have touched the stored hash, so the old password must
    // still verify.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("secret1"), Auth()->Users()[0].salt, Auth()->Users()[0].hash));
    Type(p.EditCurrent, QStringLiteral("secret1"));
    Type(p.EditNew, QStringLiteral("secret2"));
    Type(p.EditConfirm, QStringLiteral("secret2"));
    QTest::mouseClick(p.ButtonSave, Qt::LeftButton);
    EXPECT_EQ(p.result(), QDialog::Accepted);
    // Salt and hash are both read again, because a hash can be checked only with the salt it was
    // made with.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("secret2"), Auth()->Users()[0].salt, Auth()->Users()[0].hash));
}
