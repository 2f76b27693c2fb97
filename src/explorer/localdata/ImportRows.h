// Row helpers of the file import: splitting a CSV line, removing enclosing
// quotes, and binding one row to the prepared INSERT of the import.
#pragma once

#include "platform/SQLDialect.h"

#include <QSqlQuery>
#include <QStringList>
#include <vector>

namespace qv {

QStringList SplitQuotedCommaList(const QString &line);
QString StripDoubleQuotes(const QString &text);

// The mapping of one import: target columns, the source field index feeding
// each, and the INSERT prepared with :p0, :p1, ... in target-column order.
struct TImportMapping {
    QStringList TargetColumns;
    std::vector<int> SourceIndexes;
    QSqlQuery *InsertQuery = nullptr;
};

// "INSERT INTO t (c1, c2) VALUES (:p0, :p1)" with every name quoted for the dialect.
QString BuildImportInsertSQL(const QString &schema, const QString &table, const QStringList &columns, TSQLDialect dialect);

// "SELECT * FROM t WHERE 1=0": the table's columns and their types, no rows.
QString ImportProbeSql(const QString &schema, const QString &table, TSQLDialect dialect);

// Binds and executes one row; empty values become NULL. False with the
// driver's message when binding or executing fails.
bool InsertImportRow(TImportMapping &mapping, const QStringList &row, QString *error = nullptr);

} // namespace qv
