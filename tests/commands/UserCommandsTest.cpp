// The user commands: their states follow the session, sign-out closes the
// workspace and asks for a sign-in again, change password asks for the current one.
#include "CommandFakes.h"

#include "auth/UserManagementDialog.h"
#include "auth/UsersStore.h"
#include "commands/CommandMenu.h"
#include "explorer/connections/StoredSecrets.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>

using namespace qv;
using namespace cmdtest;

namespace {

// An editor whose tabs can hold unsaved text.
class TUnsavedEditor : public TEditorFake {
public:
    bool Unsaved = false;
    // Reports one fixed tab while Unsaved is set, whatever Tabs holds, so a test can raise the
    // unsaved text question without editing anything.
    std::vector<TTabText> ModifiedTabs() override
    {
        if (!Unsaved)
            return {};
        return {TTabText{1, QStringLiteral("q"), QStringLiteral("select 1")}};
    }
};

// Drives the menu against the real account store, with two accounts, an admin and a developer,
// that share one password. The store is a singleton and outlives each test, so SetUp clears the
// accounts on disk and resets it before creating them anew.
class UserCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        QDir(QFileInfo(UsersFilePath()).path()).removeRecursively();
        Auth()->Reset();
        SetDialogHook([this](const TDialogRequest &r) {
            Seen << r.Text;
            TDialogAnswer a{QMessageBox::Ok, QString()};
            // Only questions use up an answer; other dialogs get Ok and leave the queue alone, so
            // Answers lists just the decisions. A question with nothing queued gets Ok too.
            if (r.Kind == TDialogKind::Question && !Answers.empty()) {
                a.Button = Answers.front();
                Answers.pop_front();
            }
            return a;
        });
        // The window takes ownership of its central widget, but the tree is a member of Explorer.
        // TearDown has to take it back before Window is destroyed, or the window would delete it.
        Window.setCentralWidget(&Explorer.Tree);
        Menu = new TVelmoraMenu(&Window, &Editor, nullptr, &Explorer);
        // The command layer starts in the saved language; the texts below are English.
        Menu->SetLanguage(QStringLiteral("en"));
        // Notes whether the session was still open at the moment the sign-in was asked for, which
        // the state after the command could not tell.
        Menu->SignInCallback = [this](QObject *) {
            ++SignIns;
            SignedInDuringCallback = Auth()->IsLoggedIn();
        };
        QString error;
        ASSERT_TRUE(Auth()->CreateUser(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin, error));
        ASSERT_TRUE(Auth()->CreateUser(QStringLiteral("dev"), QStringLiteral("secret1"), TVelmoraRole::Developer, error));
    }
    void TearDown() override
    {
        SetDialogHook(nullptr);
        delete Menu;
        Explorer.Tree.setParent(nullptr);
        Auth()->Reset();
    }
    static TVelmoraAuth *Auth() { return TVelmoraAuth::Instance(); }
    void SignIn(const char *name)
    {
        ASSERT_TRUE(Auth()->Login(QString::fromLatin1(name), QStringLiteral("secret1")));
        // The login goes straight to the store, not through a menu command, so the action states
        // are brought up to date here.
        Menu->UpdateActionStates();
    }
    QAction *A(int i) { return Menu->Action(i); }

    TUnsavedEditor Editor;
    TExplorerFake Explorer;
    QMainWindow Window;
    TVelmoraMenu *Menu = nullptr;
    QStringList Seen;
    std::deque<QMessageBox::StandardButton> Answers;
    int SignIns = 0;
    // Starts true, so the check for false holds only if the callback ran and found the session
    // already closed.
    bool SignedInDuringCallback = true;
};

} // namespace

TEST_F(UserCommandsTest, StatesAndCaptionFollowTheSession)
{
    struct Case {
        const char *User;
        bool Manage, Password, Logout;
        QString Caption;
    };
    Menu->UpdateActionStates();
    EXPECT_FALSE(A(139)->isEnabled());
    EXPECT_FALSE(A(140)->isEnabled());
    EXPECT_FALSE(A(141)->isEnabled());
    const Case cases[] = {
        {"dev", false, true, true, "Sign out [dev]"},
        {"admin", true, true, true, "Sign out [admin]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.User);
        SignIn(c.User);
        EXPECT_EQ(A(139)->isEnabled(), c.Manage);
        EXPECT_EQ(A(140)->isEnabled(), c.Password);
        EXPECT_EQ(A(141)->isEnabled(), c.Logout);
        EXPECT_EQ(A(141)->text(), c.Caption);
        // Ends the session at the store. The next SignIn refreshes the menu, and after the last
        // round the call below the loop does.
        Auth()->Logout();
    }
    Menu->UpdateActionStates();
    EXPECT_FALSE(A(141)->isEnabled());
    // The disabled action keeps the name of the last user, here admin from the second case.
    EXPECT_EQ(A(141)->text(), QStringLiteral("Sign out [admin]"));
}

TEST_F(UserCommandsTest, SignOutClosesTheWorkspaceAndAsksForASignIn)
{
    SignIn("dev");
    Editor.AddTab(QStringLiteral("q"), QStringLiteral("select 1"), 0);
    Explorer.CurrentProject = QStringLiteral("/p.fdproj");
    Menu->ProjectFile = Explorer.CurrentProject;

    // Assigning replaces the whole queue, so nothing left from an earlier step can answer a later
    // question.
    Answers = {QMessageBox::No};
    Menu->Execute(141);
    EXPECT_TRUE(Auth()->IsLoggedIn());
    EXPECT_EQ(Editor.Tabs.size(), 1u);

    // A modified project: cancelling its save question keeps everything.
    Menu->NoProject = false;
    Menu->SetModified(true);
    // Yes confirms the sign-out, Cancel then stops at the project's save question.
    Answers = {QMessageBox::Yes, QMessageBox::Cancel};
    Menu->Execute(141);
    EXPECT_TRUE(Auth()->IsLoggedIn());
    EXPECT_EQ(SignIns, 0);

    // Unsaved editor text: cancelling its question keeps everything too.
    Editor.Unsaved = true;
    // The questions come in this order: confirm the sign-out, save the project, save the editor
    // text. No passes the second without saving, so Cancel meets the third.
    Answers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    Menu->Execute(141);
    EXPECT_TRUE(Auth()->IsLoggedIn());
    EXPECT_EQ(Editor.Tabs.size(), 1u);
    Editor.Unsaved = false;

    Seen.clear();
    // The project is still modified, since the cancelled attempts changed nothing, so its save
    // question comes again and No discards the changes. With Unsaved off there is no third
    // question.
    Answers = {QMessageBox::Yes, QMessageBox::No};
    Menu->Execute(141);
    EXPECT_FALSE(Auth()->IsLoggedIn());
    EXPECT_TRUE(Editor.Tabs.empty());
    EXPECT_TRUE(Explorer.CurrentProject.isEmpty());
    EXPECT_TRUE(Menu->ProjectFile.isEmpty());
    EXPECT_FALSE(Menu->Modified);
    EXPECT_EQ(Seen.first(), QStringLiteral("Sign out of the current account?"));
    EXPECT_EQ(Seen.last(), QStringLiteral("You have been signed out."));
    EXPECT_EQ(SignIns, 1);
    EXPECT_FALSE(SignedInDuringCallback);
    EXPECT_FALSE(A(140)->isEnabled());

    // Nobody signed in: change password shows nothing, manage users refuses.
    Seen.clear();
    // Execute is called directly because the action is disabled by now; the command itself has to
    // cope with having no session.
    Menu->Execute(140);
    EXPECT_TRUE(Seen.isEmpty());
    Menu->OnManageUsers();
    EXPECT_EQ(Seen, QStringList{"Access restricted to administrators."});
}

TEST_F(UserCommandsTest, ChangePasswordAsksForTheCurrentOneAndKeepsSecrets)
{
    SignIn("dev");
    // Encrypted under the old password and decrypted at the end, after a new login with the new
    // one: stored connection secrets must survive the change.
    const TSecretResult secret = EncryptSecret(QStringLiteral("db password"));
    ASSERT_TRUE(secret.Ok);
    bool shown = false;
    QTimer poll;
    // The command does not return until its modal dialog is done, so the dialog is filled in from
    // a timer that fires while it is open. Ticks before it appears find no such widget and do
    // nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *d = qobject_cast<TChangePasswordDialog *>(QApplication::activeModalWidget());
        if (!d || shown)
            return;
        // Set before the typing, so a tick arriving while the keys and the click are handled does
        // not fill the fields a second time.
        shown = true;
        QTest::keyClicks(d->EditCurrent, QStringLiteral("secret1"));
        QTest::keyClicks(d->EditNew, QStringLiteral("secret2"));
        QTest::keyClicks(d->EditConfirm, QStringLiteral("secret2"));
        QTest::mouseClick(d->ButtonSave, Qt::LeftButton);
    });
    poll.start(10);
    Menu->Execute(140);
    ASSERT_TRUE(shown);
    EXPECT_EQ(Seen, QStringList{"Password changed successfully."});
    Auth()->Logout();
    // A fresh login shows that the new password was really stored, beyond the success message.
    ASSERT_TRUE(Auth()->Login(QStringLiteral("dev"), QStringLiteral("secret2")));
    EXPECT_EQ(DecryptSecret(secret.Text).Text, QStringLiteral("db password"));
}
