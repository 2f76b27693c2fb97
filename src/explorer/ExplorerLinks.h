// What the explorer needs of the SQL editor and of the query builder, as two
// small interfaces. The editor and the builder implement them (or adapters
// over them); the explorer never depends on their classes.
#pragma once

#include "platform/Catalog.h"
#include "platform/Colors.h"
#include "platform/SQLDialect.h"

#include <QMap>
#include <QStringList>

namespace qv {

class TDBConnection;

// The SQL editor's side of a connection slot: one tab group per slot.
class TExplorerEditorLink {
public:
    virtual ~TExplorerEditorLink() = default;
    // While raised, the editor's own tab operations create or close no builder tab.
    virtual void SetSuspendBuilderTabSync(bool suspend) = 0;
    // A new tab in the group; returns its id (-1 on failure).
    virtual int AddTab(const QString &name, const QString &sql, int groupId) = 0;
    virtual void SetTabConnection(int tabId, TDBConnection *conn) = 0;
    virtual void SetTabBuilderTabId(int tabId, int builderTabId) = 0;
    // Every tab of the group runs on conn.
    virtual void SetGroupConnection(int groupId, TDBConnection *conn) = 0;
    virtual void SetTabGroupFilter(int groupId) = 0;
    virtual void SetExecConnection(TDBConnection *conn) = 0;
    virtual TDBConnection *ExecConnection() const = 0;
    virtual void RemoveGroupTabs(int groupId) = 0;
    virtual int TabCountInGroup(int groupId) const = 0;
    // Completion data: table names and, per table, "column  type" entries.
    virtual void SetSchemaInfo(const QStringList &tables, const QMap<QString, QStringList> &columns) = 0;
    // The connection's own procedures and functions, offered with the SQL functions.
    virtual void SetSchemaRoutines(const QStringList &routines) {}
    virtual void SetDialect(TSQLDialect dialect) = 0;
    // Runs the active tab's statement on its connection, as the editor's Run command does.
    virtual void RunActiveTab() {}
    // A line in the editor's message log; editors without one ignore it.
    virtual void LogMessage(const QString &text, bool isError) { Q_UNUSED(text) Q_UNUSED(isError) }
};

// The query builder's side of a connection slot: one query-tab group per slot.
class TExplorerBuilderLink {
public:
    virtual ~TExplorerBuilderLink() = default;
    virtual void SetSuspendEditorTabSync(bool suspend) = 0;
    virtual int AddQueryTab(const QString &name, int groupId, TColor color, const QString &groupName) = 0;
    virtual void SetQueryTabEditorTab(int queryTabId, int editorTabId) = 0;
    virtual void SetSQLEditor(TExplorerEditorLink *editor) = 0;
    virtual void SwitchToQueryGroup(int groupId) = 0;
    virtual void SwitchToQueryTab(int queryTabId) = 0;
    virtual void SetConnection(TDBConnection *conn) = 0;
    virtual void SetDialect(TSQLDialect dialect) = 0;
    virtual void RemoveQueryGroup(int groupId) = 0;
    virtual int GetActiveQueryTabId() const = 0;
    // Puts a table on the canvas (x, y of -1 ask for a free place) with its
    // fields, primary key and foreign keys as the catalogue gives them.
    virtual void AddTableFromConnection(TDBConnection *conn, const TCatalogTableInfo &table, int x, int y) = 0;
    virtual void ExecuteQuery(TDBConnection *conn) = 0;
};

} // namespace qv
