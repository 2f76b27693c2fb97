// The data compare's logic without widgets: values read from a row, the key
// columns of a table, the key order both sides are read in, and the
// synchronisation script that brings the target in line with the source.
#pragma once

#include "compare/DataCompareValues.h"
#include "platform/SQLDialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

struct TCatalogColumn;
struct TCatalogIndex;
struct TCatalogKey;

// A table as schema and name as the catalogue stores them; Typed is what the user chose.
struct TDCTable {
    QString Schema;
    QString Name;
    QString Typed;
};
// A table listed for the table choosers.
struct TDCTableEntry {
    QString Schema;
    QString Name;
    QString Display; // qualified when outside the default schema
};
// Tables and views of an open connection, one query per kind.
std::vector<TDCTableEntry> DCListTables(const QSqlDatabase &db, TSQLDialect dialect, QString *error = nullptr);
// What the user picked or typed, matched against the listed tables first (exact,
// then ignoring case); otherwise parsed as [schema.]name with quoted parts kept
// and unquoted ones folded as the engine folds them.
TDCTable DCResolveTable(const QString &typed, const std::vector<TDCTableEntry> &listed, TSQLDialect dialect);
QString DCQualifiedName(const TDCTable &t, TSQLDialect dialect);

struct TDCKeyCandidate {
    QString Name;
    bool Primary = false;
    bool AllNotNull = true;
    bool Complete = true; // false when a part is an expression
    QStringList Columns;
};
// The primary key first, then the active unique indexes without a condition, by name.
std::vector<TDCKeyCandidate> DCKeyCandidates(const std::vector<TCatalogIndex> &indexes, const std::vector<TCatalogKey> &keys,
                                             const std::vector<TCatalogColumn> &columns);
// The primary key, else the unique key whose columns are all NOT NULL (the
// fewest columns, then by name); empty when there is none.
QStringList DCChooseKey(const std::vector<TDCKeyCandidate> &candidates);
struct TDCKeyResult {
    bool Ok = false;  // the catalogue answered
    QString Error;
    QStringList Columns; // empty: the table has no usable key
};
TDCKeyResult DCDetectKeyColumns(const QSqlDatabase &db, TSQLDialect dialect, const TDCTable &table);

// How a key column is ordered in the read so that its rows come in the order of DCCompareKeys.
enum class TDCKeyOrder : quint8 {
    AsStored,
    AsText,  // by code point, whatever the collation
    AsInt64, // a 64-bit integer, which some engines' indexes do not walk in numeric order
    AsAnyText, // by code point, the text of values that need not be text (numbers in a SQLite column)
};

// The statement that reads one side: the columns given, ordered by the key in
// the order of DCCompareKeys, at most limit rows when limit > 0. keyOrders, one per
// key column, says how each is ordered; forms, one per column, where a column is
// read as text because the driver would round its values (Firebird's scaled
// integers and timestamps) or the engine's text would (MySQL's FLOAT).
QString DCSelectSQL(TSQLDialect dialect, const TDCTable &table, const QStringList &columns, const QStringList &keyColumns,
                    const std::vector<TDCKeyOrder> &keyOrders, qint64 limit, const std::vector<TDCForm> &forms = {});

// One value as an SQL literal of the dialect: NULL, a bare number, TRUE/FALSE
// or 1/0, a byte literal, or a string literal with the dialect's escapes.
QString DCSqlValue(const TDCValue &v, TSQLDialect dialect);

struct TDCDiffRow {
    int Kind = dkSourceOnly;
    QString Key;
    TDCValues SourceValues; // in compared-column order; empty for dkTargetOnly
    TDCValues TargetValues; // in compared-column order (paired by name); empty for dkSourceOnly
    std::vector<bool> Changed; // per compared column, for dkDifferent
};

// What the script must know of a target column to write a value into it.
struct TDCTargetColumn {
    bool Boolean = false;   // takes a boolean: a 0 or 1 is written as one
    bool Bits = false;      // a bit string: written as a bit literal
    int BitWidth = 0;       // the bits a fixed-width bit string takes exactly (PostgreSQL's bit(n)); 0: any
    bool Generated = false; // the engine computes it: never written
    bool AutoNumber = false; // numbers itself (an identity, AUTO_INCREMENT)
    bool Moment = false;    // a date or a date and time of the engine's own type, not text
    friend bool operator==(const TDCTargetColumn &, const TDCTargetColumn &) = default;
};

// A foreign key of the target table to itself, by positions in the compared columns.
struct TDCSelfReference {
    std::vector<int> Columns;
    std::vector<int> RefColumns;
};

// The keys of the rows that reference, through the table's keys to itself, a row to store that is left out
// (leftOut), or one of those in turn; without the keys of leftOut.
QStringList DCReferencingLeftOut(const std::vector<TDCDiffRow> &rows, const std::vector<TDCSelfReference> &refs, const QStringList &leftOut);

struct TDCScriptInput {
    TSQLDialect Dialect = sdStandard; // of the target connection
    TDCTable Table;                   // the target table
    QStringList Columns;              // the target's names of the compared columns
    QStringList KeyColumns;           // the target's names of the key columns
    std::vector<TDCTargetColumn> Targets; // per column; none: every column is written as its value stands
    std::vector<TDCSelfReference> SelfReferences; // inserted rows come after the rows they reference
    QStringList Colliding;            // keys (DCKeyText) of source rows the target cannot hold: left out with a note
    QStringList WithoutParent;        // keys of source rows whose referenced row the target lacks: left out with a note
    QStringList Unheld;               // keys of source rows with a value the target's type cannot hold: left out with a note
    const std::vector<TDCDiffRow> *Rows = nullptr;
};
struct TDCScript {
    QString Text;
    int Inserts = 0;
    int Updates = 0;
    int Deletes = 0;
    int Settings = 0; // session settings around the rows' statements
};
// INSERT for rows only in the source (parents before the rows that reference them), UPDATE of
// the changed non-key columns, and a commented-out DELETE for rows only in the target; columns
// the engine computes are never written; lines end with LF.
TDCScript BuildSyncScript(const TDCScriptInput &in);

} // namespace qv
