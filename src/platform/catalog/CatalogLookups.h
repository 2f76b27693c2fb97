// Catalogue statements of single features, per engine, where the reader's rows of
// a kind are not what the feature reads: the schema import's bulk read, the
// advisor's leading index columns, a routine's parameters, an object's dependents,
// the search of routine and view bodies, Firebird's character sets and its monitoring
// table's plan column. They are written here, beside the
// reader's own, so that each engine's catalogue is named in one place.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>

namespace qv {

// The schema import's statements of one dialect, with "{S}" where the schema goes ("?"
// when one is given, the dialect's every-schema expression otherwise); empty for
// sdStandard, read through the driver table by table.
enum class TImportQuery { Tables, Columns, PrimaryKeys, ForeignKeys };
QString ImportCatalogSQL(TSQLDialect dialect, TImportQuery query, bool withSchema);

// The character set of a text column that names none, as one row with CHARACTER_SET (NONE where a
// Firebird database names none); empty for a dialect that sets it elsewhere than the database.
QString DefaultCharacterSetSQL(TSQLDialect dialect);
// The database's page size in bytes, as one row with PAGE_SIZE; empty for a dialect whose catalogue
// does not give it (InterBase has no monitoring tables).
QString DatabasePageSizeSQL(TSQLDialect dialect);
// Whether this Firebird server's monitoring table has the explained plan (MON$EXPLAINED_PLAN,
// Firebird 3): CNT is 1 when it has. The reader's own rows leave system relations out.
QString FirebirdPlanColumnSQL();
// Every Firebird character set: id, name, bytes a character.
QString FirebirdCharacterSetsSQL();

// Schema, table, leading index column, unique flag and default-schema flag of every user
// table; empty for a dialect without one.
QString IndexCatalogSQL(TSQLDialect dialect);

// The input parameters (name, type text) of a routine, named by its schema and name as
// the catalogue spells them and by its quoted qualified name; a PostgreSQL oid (digits)
// reads that one overload, and MySQL tells a function from a procedure of the same name.
QString RoutineParametersSQL(TSQLDialect dialect, const QString &schemaName, const QString &name, const QString &qualified,
                             const QString &oid, bool isFunction);

// Object dependencies: the catalogue query of the objects that refer to a name
// (dependent name, type, field); empty for a dialect without a catalogue for it.
// On PostgreSQL a schema, when given, keeps same-named objects of other schemas out.
QString DependenciesSQL(const QString &objectName, TSQLDialect dialect, const QString &schema = QString());

// One object that references the searched name. Id tells overloaded
// PostgreSQL functions apart (the function's oid); empty elsewhere.
struct TUsageRow {
    QString Kind;
    QString Name;
    QString Schema;
    QString Id;
};

// The search of a dialect: kind, object, schema and id columns. The name enters
// only as a string literal, and in LIKE patterns with its wildcards escaped.
QString FindUsageSQL(TSQLDialect dialect, const QString &objectName);
// The statement that fetches an object's definition. A row of the search is
// looked up by its kind, schema and name (or id); a row without a known kind,
// by the chosen name alone.
QString DefinitionSQL(TSQLDialect dialect, const TUsageRow &row);
// "schema.name", the name alone without a schema.
QString UsageQualifiedName(const TUsageRow &row);

} // namespace qv
