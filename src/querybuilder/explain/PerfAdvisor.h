// The performance advisor's logic: the index catalogue statement per dialect and
// its reading, the four rules over the builder's query model that yield findings
// with the CREATE INDEX statements that would fix them, and the foreign-key
// lookup of the DDL generator.
#pragma once

#include "platform/SQLDialect.h"
#include "querybuilder/OstrivelTypes.h"
// ForeignKeysOfTable, which the advisor uses too.
#include "querybuilder/generators/QBDiagramDDL.h"

#include <QString>
#include <vector>

class QWidget;

namespace qv {

class TDBConnection;
struct TQBModel;

// Table name, column name and unique flag of every column of every user index; empty
// for a dialect without one.
QString IndexCatalogSQL(TSQLDialect dialect);

struct TIndexCatalog {
    enum TMode { Heuristic, Live, ReadFailed };
    std::vector<TQBIndexEntry> Entries;
    TMode Mode = Heuristic;
    QString Error;
};

// Reads the catalogue on a session of its own; no connection, a closed one or a dialect
// without a statement give heuristic mode, a failed read before any row ReadFailed.
TIndexCatalog ReadIndexCatalog(TDBConnection *connection, TSQLDialect dialect, QWidget *parent);
// The text the dialog's caption appends for the mode.
QString AdvisorModeLabel(TIndexCatalog::TMode mode);

// Names compared as the dialect's catalogue folds unquoted names.
bool SameCatalogName(TSQLDialect dialect, const QString &catalogue, const QString &diagram);
// Whether the column counts as indexed: in the index list, or marked as a key on a diagram node of that name.
bool IsColumnIndexed(const TQBModel &model, TSQLDialect dialect, const std::vector<TQBIndexEntry> &indexes,
                     const QString &table, const QString &column);

// The index name idx_<table>_<column>, kept within the dialect's identifier length.
QString SuggestedIndexName(TSQLDialect dialect, const QString &table, const QString &column);
QString SuggestedIndexFix(TSQLDialect dialect, const QString &table, const QString &column);

std::vector<TQBPerfFinding> AnalyzePerformance(const TQBModel &model, TSQLDialect dialect,
                                               const std::vector<TQBIndexEntry> &indexes);

// The CREATE INDEX and CREATE UNIQUE fixes, each followed by a line feed.
QString IndexFixesText(const std::vector<TQBPerfFinding> &findings);

} // namespace qv
