// The sign-in at its place in the start-up: a refusal ends the program, a
// sign-in enables the user commands, and a sign-out asks again.
#include "app/MainWindow.h"
#include "auth/LoginDialog.h"
#include "auth/UsersStore.h"
#include "commands/CommandMenu.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Handles each modal dialog of type D as it opens, in turn.
template <typename D>
struct TModalDriver {
    // One step for each dialog expected, in the order they open; a dialog beyond the last step is
    // left alone.
    std::vector<std::function<void(D *)>> Steps;
    size_t Done = 0;
    QTimer Timer;
    // Only compared, never dereferenced, since the dialog may be gone by then. It keeps a dialog
    // that is still open at the next tick from using up the following step.
    D *Last = nullptr;
    TModalDriver()
    {
        // A modal dialog blocks the code that opened it but runs its own event loop, where this
        // timer still fires. The driver must therefore exist before the window whose constructor
        // asks for the sign-in.
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
            if (!d || d == Last || Done >= Steps.size())
                return;
            Last = d;
            // Done is raised before the step's body runs, so a tick that comes during the step
            // finds the count and Last up to date.
            Steps[Done++](d);
        });
        Timer.start(10);
    }
};

struct SignInFixture : ::testing::Test {
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        // Without a users file the start-up shows the first-run dialog; a test that wants the
        // login dialog creates a user first.
        QDir(QFileInfo(UsersFilePath()).path()).removeRecursively();
        TVelmoraAuth::Instance()->Reset();
        TForm3::SignInAtStart = true;
        // Message boxes are answered here, so none waits for a user and takes the driver's place
        // as the active modal widget.
        SetDialogHook([](const TDialogRequest &r) {
            return TDialogAnswer{r.Kind == TDialogKind::Question ? QMessageBox::Yes : QMessageBox::Ok, {}};
        });
    }
    void TearDown() override
    {
        // The flag is static and outlives the test: left on, it would reach windows built by later
        // tests.
        TForm3::SignInAtStart = false;
        SetDialogHook(nullptr);
        TVelmoraAuth::Instance()->Reset();
    }
};

} // namespace

TEST_F(SignInFixture, ClosingTheFirstRunEndsTheProgram)
{
    TModalDriver<TFirstRunDialog> driver;
    driver.Steps = {[](TFirstRunDialog *d) { d->close(); }};
    TForm3 w;
    EXPECT_EQ(driver.Done, 1u);
    EXPECT_TRUE(w.Terminated());
    EXPECT_FALSE(TVelmoraAuth::Instance()->IsLoggedIn());
}

TEST_F(SignInFixture, SignInEnablesTheUserCommandsAndSignOutAsksAgain)
{
    QString error;
    ASSERT_TRUE(TVelmoraAuth::Instance()->CreateUser(QStringLiteral("admin"), QStringLiteral("secret1"),
                                                     TVelmoraRole::Admin, error));
    TModalDriver<TLoginDialog> driver;
    driver.Steps = {[](TLoginDialog *d) {
                        QTest::keyClicks(d->EditUser, QStringLiteral("admin"));
                        QTest::keyClicks(d->EditPassword, QStringLiteral("secret1"));
                        QTest::mouseClick(d->ButtonLogin, Qt::LeftButton);
                    },
                    [](TLoginDialog *d) { d->close(); }};
    TForm3 w;
    ASSERT_EQ(driver.Done, 1u);
    EXPECT_FALSE(w.Terminated());
    EXPECT_TRUE(TVelmoraAuth::Instance()->IsAdmin());
    EXPECT_TRUE(w.CommandLayer->Action(139)->isEnabled());
    EXPECT_TRUE(w.CommandLayer->Action(141)->isEnabled());

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The second login dialog opens and is closed by the second step inside this call, so Done
    // goes from 1 to 2 before the next line.
    w.CommandLayer->Execute(141);
    EXPECT_EQ(driver.Done, 2u);
    EXPECT_FALSE(TVelmoraAuth::Instance()->IsLoggedIn());
    EXPECT_TRUE(w.Terminated());
    EXPECT_FALSE(w.isVisible());
}
