// The catalogue statements of each engine, one per object kind, as the parts
// from which the reader composes a statement for a scope: the SELECT with its
// own conditions, then the columns a schema, a table and an object's name are
// compared with, then the order.
#pragma once

#include "platform/Catalog.h"

namespace qv::catalog {

struct TStatement {
    // "SELECT ... FROM ... WHERE <conditions of the kind>". SQLite's statements read
    // {M} (the schema's sqlite_master) and pass {PS} (", 'schema'" or nothing) to
    // its table-valued pragmas; {DEF} is Definition when bodies are asked for, else NULL.
    const char *Select;
    const char *Schema; // compared with the scope's schema; null where the kind has none
    const char *Table;  // compared with the scope's table; null where the kind belongs to no table
    const char *Name;   // compared with the scope's name
    const char *Order;
    const char *Definition = nullptr;
    // Tried when Select fails: the form for engine versions that lack what it reads.
    const TStatement *Fallback = nullptr;
    // The SELECT of a brief scope, with the kind's names and type names alone (null:
    // Select), and its order (null: the engine's own).
    const char *Brief = nullptr;
    const char *BriefOrder = nullptr;
};

struct TEngine {
    // By TMetaKind; null where the engine has no such objects.
    const TStatement *Kinds[MetaKindCount];
    // The schema unqualified names resolve to, and the condition (on %1, the schema
    // column) that keeps the user's schemas; null where the engine has no schemas.
    const char *CurrentSchema;
    const char *UserSchemas;
    // The condition for every schema but the engine's own, where it is wider than UserSchemas.
    const char *EverySchema = nullptr;
};

extern const TEngine FirebirdCatalog;
extern const TEngine MySqlCatalog;
extern const TEngine SqlServerCatalog;
extern const TEngine PostgresCatalog;
extern const TEngine OracleCatalog;
extern const TEngine SqliteCatalog;

// The schema compare's own statements of the engines where it reads more or less
// than a kind of the reader (PostgreSQL's serve the engines read through its
// catalogue form); the other engines' compare reads the reader's kinds alone.
TCatalogSnapshotSQL SqlServerSnapshotSQL();
TCatalogSnapshotSQL PostgresSnapshotSQL();

} // namespace qv::catalog
