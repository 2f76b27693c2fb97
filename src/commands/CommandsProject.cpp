// Project commands: save, save as, load, and the save question before the workspace is replaced.
#include "commands/CommandMenu.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace qv {

namespace {
// Saves and loads the project through the explorer and keeps ProjectFile, NoProject and the
// modified mark in step with the file. Saving to a known file first checks whether it changed on
// disk, and the answer may lead to another name, a reload or a stop. The load commands pass
// through ConfirmSaveProject, so changed work is saved or given up before the workspace is
// replaced. State, caption and callbacks change only after the explorer reports success, so a
// failed save leaves them as they were.
const QString ProjectFilter = QStringLiteral("Progetti FD (*.mfdproj)|*.mfdproj");
const QString ProjectExtension = QStringLiteral("mfdproj");

QString ErrorText(const QString &error) { return Tr(QStringLiteral("msg.error_prefix")) + error; }
} // namespace

void TVelmoraMenu::ConnectProjectCommands()
{
    Connect(4, [this] { SaveProject(); });
    Connect(5, [this] { SaveProjectAs(); });
    Connect(6, [this] { LoadProject(); });
}

bool TVelmoraMenu::SaveProject()
{
    if (!Explorer)
        return false;
    if (ProjectFile.isEmpty())
        return SaveProjectAs();
    // Only Overwrite goes on to the write below. A reload comes back as Stop, so the content just
    // loaded is not written again and the save reports false.
    switch (AskChangedProjectFile(ProjectFile)) {
    case TChangedFileAnswer::Overwrite: break;
    case TChangedFileAnswer::SaveAs: return SaveProjectAs();
    case TChangedFileAnswer::Stop: return false;
    }
    QString error;
    if (!Explorer->SaveProjectFile(ProjectFile, &error)) {
        ShowError(MainForm, Tr(QStringLiteral("app.name")), ErrorText(error));
        return false;
    }
    NoProject = false;
    SetModified(false);
    UpdateCaption();
    if (ProjectSavedCallback)
        ProjectSavedCallback(nullptr);
    return true;
}

// Standard buttons serve as ids under captions of their own: Reset reloads, Save means save as,
// Ignore overwrites. AskChangedProjectFile reads the answer by these ids, so the two must change
// together.
std::vector<std::pair<QMessageBox::StandardButton, QString>> ChangedProjectButtons()
{
    return {{QMessageBox::Reset, Tr(QStringLiteral("btn.project_reload"))},
            {QMessageBox::Save, Tr(QStringLiteral("btn.project_save_as"))},
            {QMessageBox::Ignore, Tr(QStringLiteral("btn.project_overwrite"))},
            {QMessageBox::Cancel, Tr(QStringLiteral("btn.cancel"))}};
}

TVelmoraMenu::TChangedFileAnswer TVelmoraMenu::AskChangedProjectFile(const QString &path)
{
    // Overwrite is also the answer when nothing changed on disk, so callers can go straight on
    // without a question having been shown.
    if (!Explorer || !Explorer->ProjectFileChanged(path))
        return TChangedFileAnswer::Overwrite;
    const auto answer = AskQuestionWith(MainForm, Tr(QStringLiteral("app.name")),
                                        Fmt(Tr(QStringLiteral("msg.project_changed_on_disk")), QFileInfo(path).fileName()),
                                        ChangedProjectButtons(), QMessageBox::Cancel);
    if (answer == QMessageBox::Ignore)
        return TChangedFileAnswer::Overwrite;
    if (answer == QMessageBox::Save)
        return TChangedFileAnswer::SaveAs;
    // Reloading shows the other window's work in place of this one's, as the question says.
    if (answer == QMessageBox::Reset)
        LoadProjectFrom(path);
    // Reached by Cancel and by a reload, whether the reload worked or not. Either way the caller
    // must not write.
    return TChangedFileAnswer::Stop;
}

bool TVelmoraMenu::SaveProjectAs()
{
    if (!Explorer)
        return false;
    const QString path = AskFileName(Tr(QStringLiteral("dlg.save_project_as")), ProjectFilter, ProjectExtension, true);
    if (path.isEmpty())
        return false;
    // The dialog itself does not warn, and a project overwritten by mistake is lost work.
    if (QFileInfo::exists(path) &&
        AskQuestion(MainForm, Tr(QStringLiteral("app.name")),
                    Fmt(Tr(QStringLiteral("msg.overwrite_confirm")), QFileInfo(path).fileName())) !=
            QMessageBox::Yes)
        return false;
    QString error;
    if (!Explorer->SaveProjectFile(path, &error)) {
        ShowError(MainForm, Tr(QStringLiteral("app.name")), ErrorText(error));
        return false;
    }
    // Taken over only after the write succeeded; after a failed save under a new name, later saves
    // still go to the old file.
    ProjectFile = path;
    NoProject = false;
    SetModified(false);
    UpdateCaption();
    if (ProjectSavedCallback)
        ProjectSavedCallback(nullptr);
    return true;
}

// True means the workspace may be replaced: nothing needed saving, the user declined, or the save
// worked. A cancelled file dialog or a failed write returns false, so the work is not lost.
bool TVelmoraMenu::ConfirmSaveProject()
{
    // Without project files there is nothing the question could save to.
    if (NoProject || !Modified || !CanSaveProject())
        return true;
    QString text = Tr(QStringLiteral("msg.confirm_save_project"));
    if (!ProjectFile.isEmpty())
        text += QLatin1Char('\n') + QFileInfo(ProjectFile).fileName();
    const auto answer = AskQuestion(MainForm, Tr(QStringLiteral("app.name")), text,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    // Only Yes saves; closing the question any other way keeps the workspace.
    if (answer != QMessageBox::Yes)
        return false;
    QString path = ProjectFile;
    if (path.isEmpty())
        path = AskFileName(Tr(QStringLiteral("dlg.save_project_as")), ProjectFilter, ProjectExtension, true);
    if (path.isEmpty())
        return false;
    if (!Explorer)
        return true;
    // If the user picks the reload here, the file is loaded again and Stop returns false, so the
    // load that led to this question is given up.
    switch (AskChangedProjectFile(path)) {
    case TChangedFileAnswer::Overwrite: break;
    case TChangedFileAnswer::SaveAs: return SaveProjectAs();
    case TChangedFileAnswer::Stop: return false;
    }
    QString error;
    if (!Explorer->SaveProjectFile(path, &error)) {
        ShowError(MainForm, Tr(QStringLiteral("app.name")), ErrorText(error));
        return false;
    }
    ProjectFile = path;
    NoProject = false;
    SetModified(false);
    UpdateCaption();
    if (ProjectSavedCallback)
        ProjectSavedCallback(nullptr);
    return true;
}

bool TVelmoraMenu::LoadProject()
{
    // The dialogs below run their own event loop, so a second request to open can arrive while one
    // is pending. The flag turns it away, and the scope guard clears the flag on every way out.
    if (OpeningProject || !Explorer)
        return false;
    OpeningProject = true;
    const auto clear = qScopeGuard([this] { OpeningProject = false; });
    // Asked before the file dialog. Answering No discards nothing yet: if the file dialog is then
    // cancelled, the workspace is still there with its changes.
    if (!ConfirmSaveProject())
        return false;
    const QString path = AskFileName(Tr(QStringLiteral("dlg.load_project")), ProjectFilter, ProjectExtension, false);
    return !path.isEmpty() && LoadProjectFrom(path);
}

// Opens a project whose path is already known. The path is checked before the save question, so an
// empty or missing one shows its error without first asking the user to save.
bool TVelmoraMenu::OpenProjectFile(const QString &path)
{
    if (OpeningProject)
        return false;
    if (path.isEmpty()) {
        ShowError(MainForm, Tr(QStringLiteral("app.name")), ErrorText(Tr(QStringLiteral("msg.no_filename"))));
        return false;
    }
    if (!QFileInfo::exists(path)) {
        ShowError(MainForm, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.file_not_found")) + QLatin1Char('\n') + path);
        return false;
    }
    if (!Explorer)
        return false;
    OpeningProject = true;
    const auto clear = qScopeGuard([this] { OpeningProject = false; });
    return ConfirmSaveProject() && LoadProjectFrom(path);
}

// Asks nothing about unsaved work and uses Explorer unchecked; callers must have dealt with both.
bool TVelmoraMenu::LoadProjectFrom(const QString &path)
{
    QString error;
    // If the explorer gives no reason, the message falls back to "file not found" with the path,
    // so the error is not blank.
    if (!Explorer->LoadProjectFile(path, &error)) {
        // A project that did not load is neither the current project nor a recent file.
        ShowError(MainForm, Tr(QStringLiteral("app.name")),
                  ErrorText(error.isEmpty() ? Tr(QStringLiteral("msg.file_not_found")) + path : error));
        return false;
    }
    ProjectFile = path;
    NoProject = false;
    SetModified(false);
    UpdateCaption();
    if (ProjectOpenedCallback)
        ProjectOpenedCallback(nullptr);
    return true;
}

} // namespace qv
