// One data compare run: reads both tables in key order and merges the two
// streams row by row, so memory stays flat whatever the size of the tables.
#pragma once

#include "compare/DataCompare.h"

#include <QSqlDatabase>
#include <atomic>
#include <functional>

namespace qv {

struct TDCSide {
    QSqlDatabase Db;
    TSQLDialect Dialect = sdStandard;
    TDCTable Table;
};

enum class TDCRunStatus {
    Completed,
    Failed,          // Error holds the database's or the run's message
    NoKey,           // the source table has no usable key
    KeyNotInTarget,  // Error holds the key column's name
    OutOfOrder,      // a side did not come in key order; Error holds its table
    Cancelled
};

struct TDCRunOptions {
    // Rows read at most per side; 0 or less reads every row. The compare then
    // covers the key range that both sides were read over.
    qint64 Limit = 0;
    const std::atomic<bool> *Cancel = nullptr;
    // Called on the run's thread now and then with the rows read so far.
    std::function<void(qint64 source, qint64 target)> Progress;
};

struct TDCRunResult {
    TDCRunStatus Status = TDCRunStatus::Failed;
    QString Error;
    QStringList Columns;       // source names of the compared columns, in source order
    QStringList TargetColumns; // the target's names of the same columns
    QStringList KeyColumns;    // source names
    QStringList TargetKeyColumns;
    std::vector<TDCTargetColumn> Targets; // per compared column, how the target's takes a value
    std::vector<TDCSelfReference> SelfReferences; // the target's foreign keys to itself
    QStringList Colliding;     // keys of rows to store the target holds equal to another key (a collation, NULL parts)
    QStringList WithoutParent; // keys of rows to store whose referenced row the target's parent table lacks
    QStringList Unheld;        // keys of rows to store with a value the target's type has no form for (MariaDB's zero date)
    QStringList SourceOnlyColumns; // not compared: missing on the other side
    QStringList TargetOnlyColumns;
    std::vector<TDCDiffRow> Rows; // source key order, then the target-only rows
    qint64 SourceRows = 0;
    qint64 TargetRows = 0;
    int Duplicates = 0;          // rows skipped because their key repeated
    QStringList DuplicateKeys;   // the first few
    bool Limited = false;        // the row limit cut a side
    QString LimitKey;            // the last key compared then
    TDCScript Script;            // the sync script of a completed run, made where it ran
};

TDCRunResult DCRunCompare(const TDCSide &source, const TDCSide &target, const TDCRunOptions &options);
// The sync script of a run's rows into its target.
TDCScript DCSyncScript(const TDCRunResult &r, const TDCSide &target);

} // namespace qv
