// The diagram's DDL script: tables with keys, indexes and checks, the auto-increment
// objects of their keys and one view per sub-query node, for one dialect.
#pragma once

#include "platform/SQLDialect.h"
#include "platform/TableDDL.h"
#include "querybuilder/QBModel.h"

#include <QString>
#include <vector>

namespace qv {

// The foreign keys the joins of the diagram stand for, in node and relation order.
std::vector<TQBDDLForeignKey> CollectDiagramForeignKeys(const TQBModel &model);
// The records whose table equals `table` exactly, in collection order.
std::vector<TQBDDLForeignKey> ForeignKeysOfTable(const std::vector<TQBDDLForeignKey> &keys, const QString &table);

// The diagram's table as the one DDL writer reads it: the key's columns NOT NULL, raw SQL
// as a default, UNIQUE marks in their columns, and the type each field had when mapping
// changed it.
TDDLTable DiagramTableModel(const TQBTable &table, TSQLDialect dialect);

QString GenerateDiagramDDL(const TQBModel &model, TSQLDialect dialect, bool includeForeignKeys, bool includeIndexes);

} // namespace qv
