/*
 * Passes the command layer's calls on to the SQL editor control, converting types, argument order
 * and defaults where the two sides differ. The constructor puts the port between the editor and
 * its listeners: text changes and the question about unsaved tabs arrive at the port first, which
 * hands them to its own callbacks. The text itself is not cached here, so each query reads the
 * editor's present state.
 */
#include "commands/EditorPort.h"

#include "editor/sql/SQLEditor.h"
#include "platform/Connection.h"

namespace qv {

// The editor is used at once and must not be null. Its callbacks capture this port, so the port
// has to be there for as long as they can fire.
TSQLEditorPort::TSQLEditorPort(TSQLEditor *editor) : Editor(editor)
{
    // Moves the callback already on the editor to the port, with a cast because the port's
    // callback takes a plain QObject sender. This must come before the next assignment, which
    // overwrites the editor's callback.
    if (auto own = Editor->OnTextChanged)
        OnTextChanged = [own](QObject *sender, int tabId) { own(qobject_cast<TSQLEditor *>(sender), tabId); };
    Editor->OnTextChanged = [this](TSQLEditor *sender, int tabId) {
        if (OnTextChanged)
            OnTextChanged(sender, tabId);
    };
    Editor->OnConfirmUnsavedTabs = [this](const std::vector<int> &tabIds) {
        // With no callback installed the answer is yes.
        return !OnConfirmUnsavedTabs || OnConfirmUnsavedTabs(tabIds);
    };
}

QWidget *TSQLEditorPort::Widget() { return Editor; }
QString TSQLEditorPort::GetText() const { return Editor->GetText(); }
bool TSQLEditorPort::HasText(bool nonBlank) const { return Editor->HasText(nonBlank); }
void TSQLEditorPort::SetText(const QString &text) { Editor->SetText(text); }
// A connection that is set but closed does not count.
bool TSQLEditorPort::IsConnected() const { return Editor->ExecConnection && Editor->ExecConnection->Connected(); }
int TSQLEditorPort::GetTabCount() const { return int(Editor->Tabs.size()); }
bool TSQLEditorPort::IsModified() const { return Editor->IsModified(); }
bool TSQLEditorPort::IsFloating() const { return Editor->Floating; }
int TSQLEditorPort::GetHistoryCount() const { return int(Editor->QueryHistory.size()); }
int TSQLEditorPort::AddTab(const QString &name, const QString &sql, int groupId) { return Editor->AddTab(name, sql, groupId); }
int TSQLEditorPort::NewTab() { return Editor->NewTab(); }
void TSQLEditorPort::CloseTab(int tabId) { Editor->CloseTab(tabId); }
int TSQLEditorPort::GetActiveTabId() const { return Editor->GetActiveTabId(); }
void TSQLEditorPort::StoreActiveTab() { Editor->StoreActiveTab(); }
void TSQLEditorPort::LoadActiveTab() { Editor->LoadActiveTab(); }
void TSQLEditorPort::ClearTabs() { Editor->ClearTabs(); }
void TSQLEditorPort::RunSQL() { Editor->RunSQL(); }
QString TSQLEditorPort::StatementText() const
{
    const QString selected = Editor->SelectedText();
    // A selection wins over the whole text, so a command can work on one marked statement.
    return selected.isEmpty() ? Editor->GetText() : selected;
}
TDBConnection *TSQLEditorPort::StatementConnection() const { return Editor->ExecConnection; }
void TSQLEditorPort::ExecuteScript() { Editor->ExecuteScript(); }
void TSQLEditorPort::EnterDesignerMode() { Editor->EnterDesignerMode(); }
void TSQLEditorPort::LeaveDesignerMode() { Editor->LeaveDesignerMode(); }
void TSQLEditorPort::SetDesignerDDL(const QString &ddl) { Editor->SetDesignerDDL(ddl); }
QString TSQLEditorPort::FormatSQL(const QString &sql) const { return Editor->FormatSQL(sql); }
void TSQLEditorPort::FormatText() { Editor->FormatText(); }
void TSQLEditorPort::ShowFindReplace() { Editor->ShowFindReplace(); }
void TSQLEditorPort::ToggleFreeMode() { Editor->ToggleFreeEditMode(); }
// Height comes before width on the command side and after it in the editor: (10, 20, 300, 400) is
// passed on as (10, 20, 400, 300).
void TSQLEditorPort::FloatEditor(int left, int top, int height, int width) { Editor->FloatEditor(left, top, width, height); }
void TSQLEditorPort::DockEditor() { Editor->DockEditor(); }
bool TSQLEditorPort::CompletionEnabled() const { return Editor->CompletionEnabled; }
void TSQLEditorPort::SetCompletionEnabled(bool on) { Editor->CompletionEnabled = on; }
bool TSQLEditorPort::LineNumbersShown() const { return Editor->ShowLineNumbers; }
void TSQLEditorPort::SetLineNumbersShown(bool on)
{
    Editor->ShowLineNumbers = on;
    // Setting the flag only stores the choice; the panels are laid out again to follow it.
    Editor->LayoutPanels();
}
bool TSQLEditorPort::MessagesPanelShown() const { return Editor->MessagesVisible; }
void TSQLEditorPort::ShowMessagesPanel(bool show) { Editor->ShowMessagesPanel(show); }
void TSQLEditorPort::ShowHistoryDialog() { Editor->ShowQueryHistory(); }
void TSQLEditorPort::RetranslateToolbar() { Editor->RetranslateToolbar(); }
void TSQLEditorPort::SetDialect(TSQLDialect dialect) { Editor->SetDialect(dialect); }
void TSQLEditorPort::SetDarkMode(bool dark) { Editor->SetDarkMode(dark); }

// Copies id, name and SQL into the result, so the caller's list does not depend on the editor's
// tabs staying as they are.
std::vector<TCmdEditor::TTabText> TSQLEditorPort::ModifiedTabs()
{
    std::vector<TTabText> out;
    for (int id : Editor->ModifiedTabIds()) {
        if (const TEditorTab *t = Editor->FindTab(id))
            out.push_back({t->Id, t->Name, t->SQL});
        else if (id < 0)
            out.push_back({id, QStringLiteral("Query"), Editor->GetText()});
    }
    return out;
}

void TSQLEditorPort::MarkTabSaved(int tabId) { Editor->MarkTabSaved(tabId); }
void TSQLEditorPort::DiscardTabText(int tabId) { Editor->DiscardRecovery(tabId); }

// Asks about all tabs in one call, whichever connection they use.
bool TSQLEditorPort::ConfirmEndSessions()
{
    std::vector<int> ids;
    for (const TEditorTab &t : Editor->Tabs)
        ids.push_back(t.Id);
    // A run of a tab-less editor has its own session too.
    if (ids.empty())
        ids.push_back(Editor->GetActiveTabId());
    return Editor->ConfirmEndSessions(ids);
}

} // namespace qv
