// The compare of the live database behind the explorer's active connection
// with the explorer's model of it: the catalogue snapshot the explorer took
// when it read the connection's schema. Differences become DDL items; the
// additions can be applied to the database.
#pragma once

#include "compare/DBTagCompare.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

namespace qv {

class TPalvenor;

struct TLiveColumn {
    QString Name;     // trimmed and upper-cased, for matching
    QString Spelling; // as the catalogue has it, for statements
};

struct TLiveTable {
    QString Name;
    QString Spelling;
    std::vector<TLiveColumn> Columns;
};

struct TLiveCatalog {
    bool Ok = true;
    QString Error;
    std::vector<TLiveTable> Tables;
    int QueryCount = 0;
};

// Trim (up to U+0020) and upper-case, as both sides are matched.
QString NormalizeSchemaName(const QString &name);

// The base tables of the connection's default schema with their columns, in
// catalogue order: two statements, on the calling thread.
TLiveCatalog ReadLiveCatalog(TDBConnection *connection, const TDBTagReadControl *control = nullptr);
TLiveCatalog LiveCatalogOf(const TDBTagSnapshot &snapshot);

struct TSchemaDiffEntry {
    int Kind = 0; // 0 adds to the database, 1 removes from it
    QString ObjectType; // "TABLE" or "COLUMN"
    QString ObjectName; // normalised table, or table "." column
    QString DDL;
};

// Items that bring the live database in line with the model: tables, then per
// table added and dropped columns in model key order, then tables only the
// database has. Removals are written commented out.
std::vector<TSchemaDiffEntry> BuildSchemaDiff(const TDBTagSnapshot &model, const TLiveCatalog &live, TSQLDialect dialect);

// The removals' statements without their comment marks, for a script that asks for them.
QString UncommentedDDL(const TSchemaDiffEntry &entry);
// The export: header, then every item's DDL and an empty line, CR LF line ends.
QString SchemaDiffScript(const std::vector<TSchemaDiffEntry> &entries, bool liveDrops);

struct TApplyReport {
    int Ran = 0;
    bool Transactional = false;
    bool RolledBack = false;
    QStringList Failures; // "statement\nmessage"
};
// Runs every addition (never a removal or a comment) on the connection, in one
// transaction where the engine can undo DDL (PostgreSQL, SQLite, SQL Server):
// there the first failure rolls everything back; elsewhere each statement
// stands alone and the failures are collected.
TApplyReport ApplySchemaDiff(TDBConnection *connection, TSQLDialect dialect, const std::vector<TSchemaDiffEntry> &entries);

// The explorer's model per open connection: a snapshot read, on a worker
// thread, each time the explorer has read a connection's schema, dropped
// when the connection closes.
class TExplorerSchemaModel : public QObject {
    Q_OBJECT
public:
    explicit TExplorerSchemaModel(QObject *parent = nullptr);
    void Attach(TPalvenor *explorer);
    // Takes the model of a connection now (on the calling thread).
    void Capture(TDBConnection *connection);
    // Starts reading the model of a connection the explorer read before this was attached.
    void Request(TDBConnection *connection) { Start(connection); }
    // Null while none has been read; Ok false when it could not be.
    const TDBTagSnapshot *ModelFor(const TDBConnection *connection) const;
    bool Reading(const TDBConnection *connection) const;

signals:
    void ModelRead(TDBConnection *connection);

private:
    void Start(TDBConnection *connection);
    void Store(TDBConnection *connection, int session, const TDBTagSnapshot &snap);
    QPointer<TPalvenor> FExplorer;
    std::map<const TDBConnection *, TDBTagSnapshot> FModels;
    std::map<const TDBConnection *, int> FSession;
};

} // namespace qv
