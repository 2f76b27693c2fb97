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
struct TSchemaRunReport;

// Trim (up to U+0020) and upper-case, as both sides are matched.
QString NormalizeSchemaName(const QString &name);

struct TSchemaDiffEntry {
    int Kind = 0; // 0 adds to the database, 1 removes from it, 2 changes what it has
    QString ObjectType; // "TABLE", "COLUMN", "INDEX", "FOREIGN KEY", "CHECK", "VIEW", "TYPE" or "EXCLUDE"
    QString ObjectName; // normalised table, or table "." object
    QString DDL;        // as shown and exported; a removal stands commented out
    QStringList Statements; // what runs for it; empty: the DDL's own text
};

// Items that bring the live database in line with the model (the snapshot the
// explorer took): every difference the tag compare finds (tables, columns with
// their type, nullability and default, indexes, keys, CHECKs, views), in the
// order the statements must run. Removals are written commented out.
std::vector<TSchemaDiffEntry> BuildSchemaDiff(const TDBTagSnapshot &model, const TDBTagSnapshot &live, TSQLDialect dialect);
// What that compare leaves out, one line each, in the language of the user.
QStringList SchemaDiffNotCompared(const TDBTagSnapshot &model, const TDBTagSnapshot &live);

// The removals' statements without their comment marks, for a script that asks for them.
QString UncommentedDDL(const TSchemaDiffEntry &entry);
// The export: header, then every item's DDL and an empty line, CR LF line ends.
QString SchemaDiffScript(const std::vector<TSchemaDiffEntry> &entries, bool liveDrops);

struct TApplyReport {
    int Ran = 0;
    bool Transactional = false;
    bool RolledBack = false;
    QStringList Failures; // "statement\nmessage"
    QStringList RanStatements; // in order; they stay unless RolledBack
};
// Runs every addition and change (never a removal or a comment) on the connection, in
// one transaction where the engine can undo DDL (PostgreSQL, SQLite, Firebird, SQL
// Server): there the first failure rolls everything back. Elsewhere the run stops at
// the first failure and RanStatements tells what stays.
TApplyReport ApplySchemaDiff(TDBConnection *connection, TSQLDialect dialect, const std::vector<TSchemaDiffEntry> &entries);
// The statements ApplySchemaDiff runs, in order.
QStringList SchemaDiffStatements(const std::vector<TSchemaDiffEntry> &entries);
TApplyReport ApplyReportOf(const TSchemaRunReport &run);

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
