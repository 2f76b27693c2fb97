// The performance advisor's logic: the index catalogue statement per dialect and
// its reading, the four rules over the builder's query model that yield findings
// with the CREATE INDEX statements that would fix them, and the foreign-key
// lookup of the DDL generator.
#pragma once

#include "platform/SQLDialect.h"
#include "platform/catalog/CatalogLookups.h"
#include "querybuilder/QBRecords.h"
// ForeignKeysOfTable, which the advisor uses too.
#include "querybuilder/generators/QBDiagramDDL.h"

#include <QString>
#include <vector>

class QWidget;

namespace qv {

class TDBConnection;
struct TQBModel;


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
// Whether an index could help the node: a table of the catalogue in the node's schema (any
// table node without a catalogue).
bool IsTableInCatalog(TSQLDialect dialect, const std::vector<TQBIndexEntry> &indexes, const TQBTable &node);
// Whether the column leads an index of the node's table; without a catalogue, whether a node
// of that table marks it as a key (or as a foreign key where the engine indexes those).
bool IsColumnIndexed(const TQBModel &model, TSQLDialect dialect, const std::vector<TQBIndexEntry> &indexes,
                     const TQBTable &node, const QString &column);
// Whether the query holds the condition: it and every group above it are enabled.
bool IsWhereNodeInEffect(const TQBModel &model, const TWhereNode &node);

// The index name idx_<table>_<column>, kept within the dialect's identifier length.
QString SuggestedIndexName(TSQLDialect dialect, const QString &table, const QString &column);
// CREATE INDEX on the table, in its schema when one is given.
QString SuggestedIndexFix(TSQLDialect dialect, const QString &schema, const QString &table, const QString &column);

std::vector<TQBPerfFinding> AnalyzePerformance(const TQBModel &model, TSQLDialect dialect,
                                               const std::vector<TQBIndexEntry> &indexes);

// The CREATE INDEX and CREATE UNIQUE fixes, each followed by a line feed.
QString IndexFixesText(const std::vector<TQBPerfFinding> &findings);

} // namespace qv
