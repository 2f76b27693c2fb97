// Shared pieces of the explorer tests: recording editor and builder links,
// a SQLite fixture schema, and helpers to find and expand tree nodes.
#pragma once

#include "explorer/ExplorerLinks.h"
#include "explorer/ExplorerTree.h"
#include "explorer/SchemaReader.h"
#include "platform/Connection.h"

#include <QFile>
#include <QSqlError>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace qvtest {

// Records what the explorer asks of the editor side.
class TRecordingEditor : public qv::TExplorerEditorLink {
public:
    // AddTab fills the first four members only. The connection and the builder tab keep their
    // defaults until the setters below are called with the tab's id.
    struct TTab {
        int Id;
        QString Name;
        QString Sql;
        int Group;
        qv::TDBConnection *Conn = nullptr;
        int BuilderTab = -1;
    };
    std::vector<TTab> Tabs;
    int NextId = 1;
    int Filter = -1;
    qv::TDBConnection *Exec = nullptr;
    QStringList SchemaTables;
    QMap<QString, QStringList> SchemaColumns;
    int SchemaCalls = 0;
    qv::TSQLDialect Dialect = qv::sdStandard;
    // Goes up on each suspend and down on each resume, so it is back at 0 when the calls were
    // paired.
    int SuspendDepth = 0;

    void SetSuspendBuilderTabSync(bool s) override { SuspendDepth += s ? 1 : -1; }
    int AddTab(const QString &name, const QString &sql, int group) override
    {
        // The tab stores the id before it is raised: the first tab gets 1, the caller receives 1,
        // and the next will be 2.
        Tabs.push_back({NextId, name, sql, group});
        return NextId++;
    }
    // The pointer leads into the vector, so it holds only until a tab is added or removed. An
    // unknown id gives null, which the two setters below pass over silently.
    TTab *Find(int id)
    {
        for (TTab &t : Tabs)
            if (t.Id == id)
                return &t;
        return nullptr;
    }
    void SetTabConnection(int id, qv::TDBConnection *c) override { if (TTab *t = Find(id)) t->Conn = c; }
    void SetTabBuilderTabId(int id, int b) override { if (TTab *t = Find(id)) t->BuilderTab = b; }
    // Reaches only the tabs already in the group; one added later starts without a connection.
    void SetGroupConnection(int g, qv::TDBConnection *c) override
    {
        for (TTab &t : Tabs)
            if (t.Group == g)
                t.Conn = c;
    }
    void SetTabGroupFilter(int g) override { Filter = g; }
    void SetExecConnection(qv::TDBConnection *c) override { Exec = c; }
    qv::TDBConnection *ExecConnection() const override { return Exec; }
    void RemoveGroupTabs(int g) override
    {
        // remove_if moves the kept tabs to the front in their old order and erase cuts off the
        // rest. Without the erase the vector would keep its old size.
        Tabs.erase(std::remove_if(Tabs.begin(), Tabs.end(), [g](const TTab &t) { return t.Group == g; }), Tabs.end());
    }
    int TabCountInGroup(int g) const override
    {
        return int(std::count_if(Tabs.begin(), Tabs.end(), [g](const TTab &t) { return t.Group == g; }));
    }
    void SetSchemaInfo(const QStringList &tables, const QMap<QString, QStringList> &columns) override
    {
        SchemaTables = tables;
        SchemaColumns = columns;
        // Tells a call with empty lists apart from no call at all.
        ++SchemaCalls;
    }
    void SetDialect(qv::TSQLDialect d) override { Dialect = d; }
    QStringList Log;
    void LogMessage(const QString &text, bool) override { Log << text; }
};

// Records what the explorer asks of the builder side.
class TRecordingBuilder : public qv::TExplorerBuilderLink {
public:
    // EditorTab stays -1 until SetQueryTabEditorTab links the tab to one of the editor's.
    struct TTab {
        int Id;
        QString Name;
        int Group;
        qv::TColor Color;
        int EditorTab = -1;
    };
    std::vector<TTab> Tabs;
    // Starts well away from the editor's 1, so an id handed to the wrong side matches no tab in a
    // test with fewer than 100 editor tabs.
    int NextId = 100;
    int ActiveGroup = -1;
    qv::TDBConnection *Conn = nullptr;
    std::vector<qv::TCatalogTableInfo> Added;
    int Executed = 0;

    void SetSuspendEditorTabSync(bool) override {}
    int AddQueryTab(const QString &name, int group, qv::TColor color, const QString &) override
    {
        Tabs.push_back({NextId, name, group, color});
        return NextId++;
    }
    void SetQueryTabEditorTab(int q, int e) override
    {
        for (TTab &t : Tabs)
            if (t.Id == q)
                t.EditorTab = e;
    }
    void SetSQLEditor(qv::TExplorerEditorLink *) override {}
    void SwitchToQueryGroup(int g) override { ActiveGroup = g; }
    void SwitchToQueryTab(int) override {}
    void SetConnection(qv::TDBConnection *c) override { Conn = c; }
    void SetDialect(qv::TSQLDialect) override {}
    void RemoveQueryGroup(int g) override
    {
        Tabs.erase(std::remove_if(Tabs.begin(), Tabs.end(), [g](const TTab &t) { return t.Group == g; }), Tabs.end());
    }
    // The last tab still present counts as the active one, and -1 means there is none.
    // SwitchToQueryTab records nothing, so switching does not change this answer.
    int GetActiveQueryTabId() const override { return Tabs.empty() ? -1 : Tabs.back().Id; }
    // Keeps its own copy of the table info, so a test can look at it after the caller's object is
    // gone.
    void AddTableFromConnection(qv::TDBConnection *, const qv::TCatalogTableInfo &t, int, int) override { Added.push_back(t); }
    // Counts the request and runs nothing.
    void ExecuteQuery(qv::TDBConnection *) override { ++Executed; }
};



// Waits for the next completion schema read of the explorer to end; false when none ends in time.
inline bool WaitSchemaRead(qv::TPalvenor &tree, bool *ok = nullptr, QString *error = nullptr)
{
    // The spy sees only signals sent after it is made. Call this before the event loop can deliver
    // the end of the read, or the wait lasts its full 30 seconds and gives false.
    QSignalSpy spy(&tree, &qv::TPalvenor::OnSchemaRead);
    if (!spy.wait(30000))
        return false;
    // True as the return value says only that a read ended. Whether it succeeded is the signal's
    // second argument, and the error text is its third.
    if (ok)
        *ok = spy.at(0).at(1).toBool();
    if (error)
        *error = spy.at(0).at(2).toString();
    return true;
}

// The completion schema as it was read before: one column query per table and view.
inline qv::TSchemaInfo PerTableSchemaRead(const qv::TDBConnection &conn)
{
    qv::TSchemaInfo info;
    // Tables come before views in the result, so a comparison that looks at order depends on this
    // list.
    for (qv::TMetaKind kind : {qv::TMetaKind::Tables, qv::TMetaKind::Views}) {
        const qv::TMetaRows rows = qv::ReadMeta(conn, kind);
        EXPECT_TRUE(rows.Ok) << rows.Error.toStdString();
        for (int r = 0; r < rows.Count(); ++r) {
            const QString name = rows.Text(r, QStringLiteral("TABLE_NAME")).trimmed();
            if (name.isEmpty())
                continue;
            info.Tables << name;
            const qv::TMetaRows cols = qv::ReadMeta(conn, qv::TMetaKind::TableFields, {rows.Text(r, QStringLiteral("TABLE_SCHEMA")), name, QString()});
            QStringList entries;
            for (int c = 0; c < cols.Count(); ++c) {
                const QString col = cols.Text(c, QStringLiteral("COLUMN_NAME")).trimmed();
                const QString type = cols.Text(c, QStringLiteral("COLUMN_TYPENAME")).trimmed();
                // Name and type are joined by two blanks, as in "CITY  VARCHAR". A column without
                // a type is the bare name, with no blanks after it.
                entries << (type.isEmpty() ? col : col + QStringLiteral("  ") + type);
            }
            info.Columns.insert(name, entries);
        }
    }
    return info;
}

// Runs the statements one at a time and in order. A failing one is reported with its text and the
// rest still run.
inline void Exec(qv::TDBConnection &conn, const QStringList &statements)
{
    for (const QString &s : statements) {
        QSqlQuery q(conn.Database());
        EXPECT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

// The caller owns the result. It is returned even when the open failed, with the failure already
// recorded, so it is not null but may be unconnected.
inline qv::TDBConnection *OpenSqlite(const QString &path)
{
    auto *conn = new qv::TDBConnection;
    conn->Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
    QString error;
    EXPECT_TRUE(conn->Open(&error)) << error.toStdString();
    return conn;
}

inline QString CreateSqliteFixture(const QString &path)
{
    // An older file would already hold the tables, and CREATE TABLE would fail on them.
    QFile::remove(path);
    std::unique_ptr<qv::TDBConnection> conn(OpenSqlite(path));
    // CUSTOMERS has its key on the column and ORDERS as a table clause, and order_items has no key
    // and a lower-case name. ORDERS must come before the index, trigger and view that name it.
    Exec(*conn, {
        QStringLiteral("CREATE TABLE CUSTOMERS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50) NOT NULL, CITY VARCHAR(30))"),
        QStringLiteral("CREATE TABLE ORDERS (ID INT NOT NULL, CUSTOMER_ID INTEGER REFERENCES CUSTOMERS(ID), "
                       "TOTAL NUMERIC(15,2), PRIMARY KEY (ID))"),
        QStringLiteral("CREATE UNIQUE INDEX IX_ORDERS_CUST ON ORDERS (CUSTOMER_ID, TOTAL)"),
        QStringLiteral("CREATE TABLE order_items (ORDER_ID INTEGER, LINE INTEGER)"),
        QStringLiteral("CREATE TRIGGER TRG_ORDERS_BI BEFORE INSERT ON ORDERS BEGIN SELECT 1; END"),
        QStringLiteral("CREATE VIEW V_BIG_ORDERS AS SELECT * FROM ORDERS WHERE TOTAL > 100"),
    });
    return path;
}

// Lists direct children only, in tree order. A null node gives an empty list, so the result of a
// failed lookup can be passed straight in.
inline QStringList ChildTexts(const QTreeWidgetItem *node)
{
    QStringList out;
    for (int i = 0; node && i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// Returns the first child whose text begins with the prefix, case included, so a short prefix may
// stop at an earlier sibling. A null node gives null.
inline QTreeWidgetItem *Child(const QTreeWidgetItem *node, const QString &prefix)
{
    for (int i = 0; node && i < node->childCount(); ++i)
        if (node->child(i)->text(0).startsWith(prefix))
            return node->child(i);
    return nullptr;
}

// Hands the node back so calls can be nested. Null is recorded as a failure and passed on, which
// Child and ChildTexts both accept.
inline QTreeWidgetItem *Expand(qv::TPalvenor &tree, QTreeWidgetItem *node)
{
    EXPECT_NE(node, nullptr);
    if (node)
        node->setExpanded(true);
    return node;
}

// Goes by the kind and name stored with the node and not by its shown text. Only top-level nodes
// are searched, and one without stored data is skipped.
inline QTreeWidgetItem *ConnectionNode(qv::TPalvenor &tree, const QString &slotName)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const qv::TExplorerNodeData *rec = qv::TPalvenor::NodeData(tree.topLevelItem(i));
        if (rec && rec->Kind == qv::TExplorerNodeKind::nkConnection && rec->Name == slotName)
            return tree.topLevelItem(i);
    }
    return nullptr;
}

} // namespace qvtest
