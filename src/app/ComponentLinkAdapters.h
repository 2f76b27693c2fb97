// Adapters that let the SQL editor, the query builder and the explorer talk to
// each other through the small interfaces each of them declares. They only
// forward calls, translating ids and types; the behaviour stays in the components.
// Only ComponentLinks.cpp includes this; the main window sees the interfaces alone.
#pragma once

#include "editor/EditorLinks.h"
#include "explorer/ExplorerLinks.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"

namespace qv {

class TSQLEditor;
class TOstrivel;

// The builder's view of the editor. One object for both interfaces: the builder's
// documents find the tab side by casting the SQL side.
class TBuilderEditorLink : public TQBEditorLink, public TQBEditorTabLink {
public:
    explicit TBuilderEditorLink(TSQLEditor &editor) : FEditor(editor) {}
    TSQLEditor &Editor() const { return FEditor; }

    // TQBEditorLink
    void SetBuilderSQL(const QString &sql) override;
    void ResyncBuilderSQL(const QString &sql) override;
    void SetSchemaInfo(const QStringList &tables, const QMap<QString, QStringList> &columns) override;
    void SetSnippets(const std::vector<std::pair<QString, QString>> &snippets) override;

    // TQBEditorTabLink
    int AddTab(const QString &name, const QString &sql, int groupId) override;
    void CloseTab(int editorTabId) override;
    bool ConfirmCloseTab(int editorTabId) override;
    void ActivateTabNoSync(int editorTabId) override;
    void SetTabGroupFilter(int groupId) override;
    void SetTabQueryTabId(int editorTabId, int queryTabId) override;
    void SetExecConnection(TDBConnection *connection) override;
    void SetInBuilderSync(bool on) override;

private:
    TSQLEditor &FEditor;
};

// The editor's view of the builder.
class TEditorBuilderLink : public TEditorQueryBuilder {
public:
    // editorSide: what the builder gets when `editorSide.Editor()` attaches itself.
    TEditorBuilderLink(TOstrivel &builder, TBuilderEditorLink &editorSide) : FBuilder(builder), FEditorSide(editorSide) {}

    void SetSuspendEditorTabSync(bool suspend) override;
    int AddQueryTab(const QString &name, int group, TColor colour, const QString &groupName) override;
    void SetQueryTabEditorTab(int queryTabId, int editorTabId) override;
    void SwitchToQueryTab(int queryTabId) override;
    void CloseQueryTab(int queryTabId) override;
    bool ConfirmCloseQueryTab(int queryTabId) override;
    int GetActiveQueryTabId() const override;
    void SetSQLEditor(TSQLEditor *editor) override;
    TSQLEditor *SQLEditor() const override;
    TSQLDialect Dialect() const override;
    void SetDialect(TSQLDialect dialect) override;

private:
    TOstrivel &FBuilder;
    TBuilderEditorLink &FEditorSide;
};

// The explorer's view of the editor.
class TExplorerEditorAdapter : public TExplorerEditorLink {
public:
    // builderSide: the link the builder takes when a slot points it at this editor.
    TExplorerEditorAdapter(TSQLEditor &editor, TBuilderEditorLink &builderSide) : FEditor(editor), FBuilderSide(builderSide) {}
    TBuilderEditorLink &BuilderSide() const { return FBuilderSide; }

    void SetSuspendBuilderTabSync(bool suspend) override;
    void LogMessage(const QString &text, bool isError) override;
    int AddTab(const QString &name, const QString &sql, int groupId) override;
    void SetTabConnection(int tabId, TDBConnection *conn) override;
    void SetTabBuilderTabId(int tabId, int builderTabId) override;
    void SetGroupConnection(int groupId, TDBConnection *conn) override;
    void SetTabGroupFilter(int groupId) override;
    void SetExecConnection(TDBConnection *conn) override;
    TDBConnection *ExecConnection() const override;
    void RemoveGroupTabs(int groupId) override;
    int TabCountInGroup(int groupId) const override;
    void SetSchemaInfo(const QStringList &tables, const QMap<QString, QStringList> &columns) override;
    void SetSchemaRoutines(const QStringList &routines) override;
    void SetDialect(TSQLDialect dialect) override;
    void RunActiveTab() override;

private:
    TSQLEditor &FEditor;
    TBuilderEditorLink &FBuilderSide;
};

// The explorer's view of the builder.
class TExplorerBuilderAdapter : public TExplorerBuilderLink {
public:
    explicit TExplorerBuilderAdapter(TOstrivel &builder) : FBuilder(builder) {}

    void SetSuspendEditorTabSync(bool suspend) override;
    int AddQueryTab(const QString &name, int groupId, TColor color, const QString &groupName) override;
    void SetQueryTabEditorTab(int queryTabId, int editorTabId) override;
    void SetSQLEditor(TExplorerEditorLink *editor) override;
    void SwitchToQueryGroup(int groupId) override;
    void SwitchToQueryTab(int queryTabId) override;
    void SetConnection(TDBConnection *conn) override;
    void SetDialect(TSQLDialect dialect) override;
    void RemoveQueryGroup(int groupId) override;
    int GetActiveQueryTabId() const override;
    void AddTableFromConnection(TDBConnection *conn, const TCatalogTableInfo &table, int x, int y) override;
    void ExecuteQuery(TDBConnection *conn) override;

private:
    TOstrivel &FBuilder;
};

} // namespace qv
