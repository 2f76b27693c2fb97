// DDL of the schema designer: the script per SQL dialect, and the reader of
// CREATE TABLE text that builds a schema back from such a script.
#pragma once

#include "designer/SchemaModel.h"
#include "platform/SQLDialect.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace qv {

// The whole script; stamped with the given time (the current one when invalid).
// The dialect whose DDL the designer writes for a dialect: its own, or the standard's where it has no forms of its own.
TSQLDialect WrittenDialect(TSQLDialect dialect);
QString SchemaToDDL(const TSDSchema &schema, TSQLDialect dialect, const QDateTime &stamp = {});
QString CreateTableSQL(const TSDTable &table, TSQLDialect dialect, const QList<TSDForeignKey> &foreignKeys);
QString ColumnDefinitionSQL(const TSDColumn &column, TSQLDialect dialect);
QString ColumnTypeToSQL(const TSDColumn &column, TSQLDialect dialect);
QString IdentityTypeToSQL(const TSDColumn &column, TSQLDialect dialect);
QString ForeignKeySQL(const TSDForeignKey &key, TSQLDialect dialect);
QString TableIndexSQL(const TSDTable &table, const TSDIndex &index, TSQLDialect dialect);
QString FKActionSQL(TSDFKAction action);
QString FirebirdSequenceHint(const QString &tableName);
// "Firebird", "MySQL/MariaDB", ... "Standard SQL": the label of script headers and AI prompts.
QString DDLDialectLabel(TSQLDialect dialect);

// Reads every CREATE TABLE statement of the text into schema (its tables and
// keys are replaced, its name kept). Table constraints, column REFERENCES and
// ALTER TABLE ... ADD ... FOREIGN KEY statements become keys and flags; true
// when at least one table was read. The text's dialect, when known, decides the
// forms engines read apart (serial types, a number as a date's default); without
// one every engine's forms are taken.
bool SchemaFromDDL(const QString &text, TSDSchema &schema, std::optional<TSQLDialect> dialect = std::nullopt);
TSDColumnType ColumnTypeFromSQL(const QString &typeName, int &length, int &precision, int &scale,
                                QString &customType);
// Pasted text (often an AI chat's answer): the content of complete ``` blocks
// when there is one, else the whole text, read as SchemaFromDDL does; the
// tables stand in rows of seven from (50, 50). True when a table was read.
bool DdlImportParse(TSDSchema &schema, const QString &text, std::optional<TSQLDialect> dialect = std::nullopt);
// The next token at or after pos (0-based here), pos moved past it; empty at the end.
QString NextSQLToken(const QString &text, qsizetype &pos);

} // namespace qv
