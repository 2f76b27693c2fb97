// The SQL editor as the command layer sees it: a thin adapter from the command
// layer's editor interface onto the editor control.
#pragma once

#include "commands/CommandTargets.h"

namespace qv {

// A forward declaration is enough here, as the class only holds a pointer; the editor's full
// header is needed where its members are called.
class TSQLEditor;

// Holds the editor without owning it. The methods use the pointer unchecked, so the editor must
// exist for as long as the port is called.
class TSQLEditorPort : public TCmdEditor {
public:
    // Takes over the editor's text-changed callback; the one found there stays chained.
    explicit TSQLEditorPort(TSQLEditor *editor);

    TSQLEditor *Editor;

    QWidget *Widget() override;
    QString GetText() const override;
    bool HasText(bool nonBlank) const override;
    void SetText(const QString &text) override;
    // Refers to the connection the editor executes on, not to the one selected in the explorer.
    bool IsConnected() const override;
    int GetTabCount() const override;
    bool IsModified() const override;
    bool IsFloating() const override;
    int GetHistoryCount() const override;
    int AddTab(const QString &name, const QString &sql, int groupId) override;
    int NewTab() override;
    void CloseTab(int tabId) override;
    int GetActiveTabId() const override;
    void StoreActiveTab() override;
    void LoadActiveTab() override;
    void ClearTabs() override;
    void RunSQL() override;
    // Paired with StatementConnection: the text to run and the connection to run it on. That
    // connection may be null.
    QString StatementText() const override;
    TDBConnection *StatementConnection() const override;
    void ExecuteScript() override;
    void EnterDesignerMode() override;
    void LeaveDesignerMode() override;
    void SetDesignerDDL(const QString &ddl) override;
    QString FormatSQL(const QString &sql) const override;
    void FormatText() override;
    void ShowFindReplace() override;
    void ToggleFreeMode() override;
    void FloatEditor(int left, int top, int height, int width) override;
    void DockEditor() override;
    bool CompletionEnabled() const override;
    // Takes effect through the editor's flag alone, while changing the line numbers also needs a
    // new layout.
    void SetCompletionEnabled(bool on) override;
    bool LineNumbersShown() const override;
    void SetLineNumbersShown(bool on) override;
    bool MessagesPanelShown() const override;
    void ShowMessagesPanel(bool show) override;
    void ShowHistoryDialog() override;
    void RetranslateToolbar() override;
    void SetDialect(TSQLDialect dialect) override;
    void SetDarkMode(bool dark) override;
    // An entry can carry a negative id, for text that belongs to no tab.
    std::vector<TTabText> ModifiedTabs() override;
    void MarkTabSaved(int tabId) override;
    void DiscardTabText(int tabId) override;
    // False means the sessions must stay, so the caller has to give up what would end them.
    bool ConfirmEndSessions() override;
};

} // namespace qv
