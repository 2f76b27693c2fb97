/*
 * Passes the project calls of the command layer on to the workspace functions, together with the
 * explorer, editor and builder. The three are held as QPointers, so each call tests the explorer
 * first and hands the other two over as they are, null included. Form links loading to saving: a
 * successful load sets it and the next save writes it.
 */
#include "commands/ProjectPort.h"

#include "project/ProjectWorkspace.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/QueryBuilder.h"

namespace qv {

TProjectPort::TProjectPort(TPalvenor *explorer, TSQLEditor *editor, TOstrivel *builder)
    : TPalvenorPort(explorer, editor), Builder(builder)
{
}

bool TProjectPort::SaveProjectFile(const QString &path, QString *error)
{
    if (!Explorer) {
        if (error)
            *error = QStringLiteral("No connection explorer is available");
        return false;
    }
    return SaveWorkspaceProject(path, *Explorer, Editor.data(), Builder.data(), error, Form, TakeLayout ? TakeLayout() : TProjectLayout());
}

bool TProjectPort::ProjectFileChanged(const QString &path) const
{
    return Explorer && ProjectChangedOnDisk(*Explorer, path);
}

QByteArray TProjectPort::ProjectDigest()
{
    return Explorer ? WorkspaceContentDigest(*Explorer, Editor.data(), Builder.data()) : QByteArray();
}

std::optional<std::vector<std::pair<int, QString>>> TProjectPort::ProjectTexts()
{
    // No explorer gives nullopt, which a caller can tell from a list without texts.
    if (!Explorer)
        return std::nullopt;
    return WorkspaceTabTexts(Editor.data());
}

std::optional<bool> TProjectPort::ProjectTextsAre(const std::vector<std::pair<int, QString>> &texts)
{
    if (!Explorer)
        return std::nullopt;
    return WorkspaceTabTextsAre(Editor.data(), texts);
}

bool TProjectPort::LoadProjectFile(const QString &path, QString *error)
{
    if (!Explorer) {
        if (error)
            *error = QStringLiteral("No connection explorer is available");
        return false;
    }
    QStringList notes;
    // Read into locals, so a failed load leaves Form and the window's dividers as they were.
    TProjectForm form = TProjectForm::Text;
    TProjectLayout layout;
    if (!LoadWorkspaceProject(path, *Explorer, Editor.data(), Builder.data(), error, &notes, &form, &layout))
        return false;
    Form = form;
    // A project without a layout keeps the dividers where they stand.
    if (PutLayout && !layout.Empty())
        PutLayout(layout);
    // The notes do not make the load fail: true is still returned after the warning.
    if (!notes.isEmpty())
        ShowWarning(Explorer, Tr(QStringLiteral("app.name")), notes.join(QStringLiteral("\n\n")));
    return true;
}

} // namespace qv
