// The builder's document operations, forwarded to its documents object.
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"

namespace qv {

// Each method here passes its arguments to the method of the same name and returns the result
// unchanged. Behaviour is therefore changed in the documents object, while a new parameter has to
// be added in both places. Documents is dereferenced without a test, so it must exist before the
// first call.
int TOstrivel::AddQueryTabOnShow(const QString &name) { return Documents->AddQueryTabOnShow(name); }
int TOstrivel::AddQueryTab(const QString &name, int groupId, const QString &groupName, int color)
{
    return Documents->AddQueryTab(name, groupId, groupName, color);
}
void TOstrivel::SetConnection(TDBConnection *connection) { Documents->SetConnection(connection); }
void TOstrivel::CloseQueryTab(int tabId) { Documents->CloseQueryTab(tabId); }
bool TOstrivel::ConfirmCloseQueryTab(int tabId) { return Documents->ConfirmCloseQueryTab(tabId); }
void TOstrivel::SwitchToQueryTab(int tabId) { Documents->SwitchToQueryTab(tabId); }
void TOstrivel::RenameQueryTab(int tabId, const QString &name) { Documents->RenameQueryTab(tabId, name); }
int TOstrivel::GetActiveQueryTabId() const { return Documents->GetActiveQueryTabId(); }
QString TOstrivel::GetQueryTabName(int tabId) const { return Documents->GetQueryTabName(tabId); }
void TOstrivel::SwitchToQueryGroup(int groupId) { Documents->SwitchToQueryGroup(groupId); }
void TOstrivel::RemoveQueryGroup(int groupId) { Documents->RemoveQueryGroup(groupId); }
void TOstrivel::ClearQueryTabs() { Documents->ClearQueryTabs(); }
// Both ids are plain ints, so the compiler does not notice when they are swapped.
void TOstrivel::SetQueryTabEditorTab(int tabId, int editorTabId) { Documents->SetQueryTabEditorTab(tabId, editorTabId); }
void TOstrivel::Undo() { Documents->Undo(); }
void TOstrivel::Redo() { Documents->Redo(); }
// The error pointer is handed on as it is, null included.
bool TOstrivel::LoadStateFile(const QString &path, QString *error) { return Documents->LoadStateFile(path, error); }
bool TOstrivel::SaveStateFile(const QString &path, QString *error) { return Documents->SaveStateFile(path, error); }
bool TOstrivel::RestoreStateJSON(const QString &json) { return Documents->RestoreStateJSON(json); }
void TOstrivel::EnableAutoSave(const QString &path, int seconds) { Documents->EnableAutoSave(path, seconds); }
void TOstrivel::DisableAutoSave() { Documents->DisableAutoSave(); }
void TOstrivel::AddHistoryEntry(const QString &sql, const QString &note) { Documents->AddHistoryEntry(sql, note); }
bool TOstrivel::SaveHistoryFile(const QString &path, QString *error) { return Documents->SaveHistoryFile(path, error); }
// Unlike saving, loading has no error parameter, so the caller learns only whether it worked, not
// why it failed.
bool TOstrivel::LoadHistoryFile(const QString &path) { return Documents->LoadHistoryFile(path); }
void TOstrivel::ShowHistoryDialog() { Documents->ShowHistoryDialog(); }
void TOstrivel::LoadDemo() { Documents->LoadDemo(); }
// Returns null for an empty text or when nothing matches. Otherwise the node still belongs to the
// model, so the caller must not delete it or keep the pointer beyond the node's life.
TQBTable *TOstrivel::SearchDiagram(const QString &text, bool includeFields)
{
    return Documents->SearchDiagram(text, includeFields);
}

} // namespace qv
