// Catalogue queries per dialect: tables, views, columns, indexes and their
// columns, primary and foreign keys, procedures and sequences, returned as
// rows with the column names the explorer reads ("TABLE_NAME", "COLUMN_NAME",
// "INDEX_ISUNIQUE", "FKEY_NAME"...). A failed query says so in its result.
#pragma once

#include "platform/SQLDialect.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace qv {

class TDBConnection;

enum class TMetaKind {
    Tables,       // TABLE_SCHEMA, TABLE_NAME
    Views,        // TABLE_SCHEMA, TABLE_NAME
    TableFields,  // COLUMN_NAME, COLUMN_TYPENAME, COLUMN_LENGTH, COLUMN_PRECISION, COLUMN_SCALE, COLUMN_NULLABLE
    Indexes,      // INDEX_NAME, INDEX_ISUNIQUE, INDEX_ISPK
    IndexFields,  // COLUMN_NAME in index order
    PrimaryKey,   // COLUMN_NAME in key order
    ForeignKeys,  // FKEY_NAME, COLUMN_NAME, PKTABLE_SCHEMA, PKTABLE_NAME, PKCOLUMN_NAME, one row per column
    Procedures,   // PROC_NAME; PROC_KIND ('FUNCTION', 'PROCEDURE') where functions are listed too;
                  // PostgreSQL also PROC_OID and PROC_ARGS (the identity argument list); where
                  // PROC_NAME is schema.name, PROC_SCHEMA and PROC_BASENAME hold the two apart
    DefaultSchema // SCHEMA_NAME: the schema unqualified names resolve to
};

struct TMetaArgs {
    QString Schema;
    QString Table;
    QString Index;
};

// Rows of one catalogue query. Column lookups ignore case; a missing column
// reads as nullopt so callers can fall back to another name.
struct TMetaRows {
    bool Ok = true;
    QString Error;
    QStringList Columns;
    std::vector<QVariantList> Rows;

    int Column(const QString &name) const;
    std::optional<QVariant> Value(int row, const QString &name) const;
    // Text of a present, non-null value; empty otherwise.
    QString Text(int row, const QString &name) const;
    int Count() const { return int(Rows.size()); }
};

// The statement of a kind for a dialect, with "?" placeholders bound in the
// order that MetaParamOrder gives ('S' schema, 'T' table, 'I' index). Empty
// when the dialect reads that kind through the driver instead (sdStandard).
QString MetaSQL(TSQLDialect dialect, TMetaKind kind);
QString MetaParamOrder(TSQLDialect dialect, TMetaKind kind);

// Runs any statement with positional values and collects every row.
TMetaRows RunCatalogQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// Reads one kind on an open connection.
TMetaRows ReadMeta(const TDBConnection &conn, TMetaKind kind, const TMetaArgs &args = {});

// One table as the catalogue describes it, for the query builder.
struct TCatalogField {
    QString Name;
    QString TypeName;
    bool Nullable = true;
};
struct TCatalogForeignKey {
    QString Name;
    QStringList Columns;
    QString RefSchema;
    QString RefTable;
    QStringList RefColumns;
};
struct TCatalogTableInfo {
    QString Schema;
    QString Name;
    std::vector<TCatalogField> Fields;
    QStringList PrimaryKey;
    std::vector<TCatalogForeignKey> ForeignKeys;
};
// Fields, primary key and foreign keys of one table; nullopt with error on failure.
std::optional<TCatalogTableInfo> ReadTableInfo(const TDBConnection &conn, const QString &schema, const QString &table,
                                               QString *error = nullptr);

} // namespace qv
