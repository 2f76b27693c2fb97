// Compare, user and forwarding commands: the schema, data and tag compares (135..137)
// and find usage (138).
#include "commands/CommandMenu.h"

#include "auth/UserManagementDialog.h"
#include "auth/UsersStore.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"

#include <QAction>

namespace qv {

// Binds the compare, user and forwarding commands, most of them thin calls to the explorer, the
// compare tools or a callback that may be unset. The user commands go through the single
// TVelmoraAuth instance and refresh the command states when the signed-in user or role may have
// changed. Logging out is the one long sequence: it asks its questions, empties the workspace,
// ends the session and then offers a new sign-in.
void TVelmoraMenu::ConnectCompareUserCommands()
{
    Connect(136, [this] {
        if (Explorer)
            Explorer->OnMenuDataCompare();
    });
    Connect(137, [this] {
        if (!Compare) {
            ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("sc.no_connections")));
            return;
        }
        Compare->TagCompare(MainForm, [this](const QString &script) {
            // The editor is tested when the script arrives, not when the compare opens. An empty
            // script opens no tab.
            if (Editor && !script.isEmpty())
                Editor->AddTab(QStringLiteral("Generated"), script, -1);
        });
    });
    Connect(139, [this] { OnManageUsers(); });
    Connect(140, [this] { OnChangePassword(); });
    Connect(141, [this] { OnLogout(); });
    Connect(138, [this] {
        // A false result means that no table or view node is selected, so the user is pointed to
        // the tree. Without an explorer nothing is shown.
        if (Explorer && !Explorer->FindUsageOfSelection())
            ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.use_tree_find_usage")));
    });
    Connect(162, [this] {
        if (!Explorer)
            return;
        Explorer->SetAutoDetectDialect(!Explorer->GetAutoDetectDialect());
        SetChecked(162, Explorer->GetAutoDetectDialect());
    });
    Connect(164, [this] {
        if (ConvertCallback)
            ConvertCallback(Action(164));
    });
    Connect(165, [this] {
        if (DropWizardCallback)
            DropWizardCallback(Action(165));
    });
    Connect(166, [this] {
        if (AboutCallback)
            AboutCallback(Action(166));
    });
}

void TVelmoraMenu::OnManageUsers()
{
    TVelmoraAuth::Instance()->ShowUserManagementDialog();
    // The administrator may have changed his own role.
    UpdateActionStates();
}

// Works on the signed-in user's own id and does nothing when nobody is signed in. Success is
// reported only if the dialog was accepted.
void TVelmoraMenu::OnChangePassword()
{
    TVelmoraAuth *auth = TVelmoraAuth::Instance();
    const TVelmoraUser *user = auth->CurrentUser();
    if (!user)
        return;
    TChangePasswordDialog dialog(auth, user->id, MainForm);
    if (dialog.exec() == QDialog::Accepted)
        ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("auth.pwd_changed_ok")));
}

void TVelmoraMenu::OnLogout()
{
    if (AskQuestion(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("auth.confirm_logout")))
        != QMessageBox::Yes)
        return;
    // The next user must not find this user's connections open: the workspace
    // closes as for a new project, after the questions about unsaved work.
    if (!ConfirmSaveProject() || !ConfirmCloseEditor())
        return;
    if (Editor)
        Editor->ClearTabs();
    if (Builder)
        Builder->ClearQueryTabs();
    if (Explorer)
        Explorer->ResetWorkspace();
    // The path and the modified flag are reset before the caption is refreshed, so the caption is
    // updated from the emptied state.
    ProjectFile.clear();
    SetModified(false);
    UpdateCaption();
    TVelmoraAuth::Instance()->Logout();
    UpdateActionStates();
    ShowMessage(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("auth.logout_done")));
    if (SignInCallback)
        SignInCallback(Action(141));
    // A second refresh is needed because the sign-in callback may have brought in another user;
    // the first one covers the time while nobody is signed in.
    UpdateActionStates();
}

} // namespace qv
