// The live workspace and its project document: gathering the explorer's slots,
// the editor's tabs and the builder's tabs and snippets into a document, and
// putting a checked document back in their place.
#pragma once

#include "project/ProjectFile.h"

#include <QByteArray>

#include <utility>
#include <vector>

namespace qv {

class TPalvenor;
class TSQLEditor;
class TOstrivel;

// The editor and the builder may be null; their parts of the document stay empty.
TWorkspaceProject CollectWorkspace(TPalvenor &explorer, TSQLEditor *editor, TOstrivel *builder);
// A digest of what the document would hold, leaving out the active items (which
// tab and connection is on show), the save time and the editor tabs' text (its
// edits are told by the editor as they are typed): equal digests, same content.
QByteArray WorkspaceContentDigest(TPalvenor &explorer, TSQLEditor *editor, TOstrivel *builder);
// The editor tabs' texts the document would hold, by tab id, the tab on show as its
// surface holds it. Shared, not copied: cheap to take and to compare at every edit.
std::vector<std::pair<int, QString>> WorkspaceTabTexts(TSQLEditor *editor);
// WorkspaceTabTexts(editor) == texts, without reading the tab on show whole where it can.
bool WorkspaceTabTextsAre(TSQLEditor *editor, const std::vector<std::pair<int, QString>> &texts);

// Opens the document's connections first (off the UI thread), then replaces the
// workspace: connections, editor tabs, builder tabs with their diagrams,
// snippets and the active items. A connection that does not open is named in
// notes and kept unopened with its tabs, its parameters as the document held them.
void ApplyWorkspace(const TWorkspaceProject &project, TPalvenor &explorer, TSQLEditor *editor, TOstrivel *builder,
                    QStringList *notes);

// Save and load of a project file with the workspace; false with the reason.
// The load tells the form the file had, so that saving it again keeps that form.
// layout: where the window's dividers stand, written with the workspace; the load gives
// the file's back (empty when it holds none).
bool SaveWorkspaceProject(const QString &path, TPalvenor &explorer, TSQLEditor *editor, TOstrivel *builder,
                          QString *error, TProjectForm form = TProjectForm::Text, const TProjectLayout &layout = {});
bool LoadWorkspaceProject(const QString &path, TPalvenor &explorer, TSQLEditor *editor, TOstrivel *builder,
                          QString *error, QStringList *notes, TProjectForm *form = nullptr, TProjectLayout *layout = nullptr);

// True when another program (a second window) changed path since this
// workspace last read or wrote it: saving would put this window's state over that.
bool ProjectChangedOnDisk(const TPalvenor &explorer, const QString &path);

} // namespace qv
