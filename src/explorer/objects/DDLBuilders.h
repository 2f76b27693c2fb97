// The explorer's DDL statement builders: pure functions of names, flags and a
// dialect that return one statement (or one SQL comment line where a dialect
// lacks the operation). Names are quoted for the dialect here, so a name from
// the catalogue or from the user can never change what a statement does;
// column lists, SELECT texts and bodies are SQL the user wrote and go in as
// they stand.
#pragma once

#include "platform/SQLDialect.h"
#include "platform/catalog/CatalogLookups.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// An object name as it enters a statement. A catalogue name is quoted exactly
// (with its schema when one is given); a name the user typed is kept when it is
// a plain or correctly quoted name, so the engine folds it like the user's own
// SQL, and quoted whole otherwise.
struct TDdlName {
    QString Schema;
    QString Name;
    bool Typed = false;

    TDdlName() = default;
    TDdlName(const QString &name) : Name(name) {}
    TDdlName(const char *name) : Name(QString::fromUtf8(name)) {}
    TDdlName(const QString &schema, const QString &name) : Schema(schema), Name(name) {}
    static TDdlName FromTyped(const QString &text);
    QString Sql(TSQLDialect dialect) const;
};

// What the procedures folder keeps of a routine beside its name, read in the
// folder's one catalogue query and held in the node's extra text: whether it is
// a function, its schema where the engine has several (PostgreSQL, SQL Server)
// and, on PostgreSQL, its oid and identity argument list, which tell overloads
// apart. An empty extra text reads as a procedure of unknown oid.
struct TListedRoutine {
    bool IsFunction = false;
    QString Oid;
    std::optional<QString> IdentityArgs;
    QString Schema;

    // The routine's name with its schema, the one statements name.
    TDdlName Routine(const QString &name) const { return TDdlName(Schema, name); }
    // The name as the tree shows it: with the schema, and with the argument list when the catalogue gave one.
    QString Label(const QString &name) const;
    QString ToExtra() const;
    static TListedRoutine FromExtra(const QString &extra);
};

QString SelectTopSQL(const TDdlName &table, int rows, TSQLDialect dialect);

QString DropTableSQL(const TDdlName &table, bool ifExists, TSQLDialect dialect);
QString CreateIndexSQL(const TDdlName &index, const TDdlName &table, const QString &columns, bool unique,
                       bool descending, TSQLDialect dialect);
QString DropIndexSQL(const TDdlName &index, const TDdlName &table, TSQLDialect dialect);
QString RebuildIndexSQL(const TDdlName &index, const TDdlName &table, TSQLDialect dialect);

QString CreateTriggerSQL(const TDdlName &name, const TDdlName &table, const QString &timing, const QString &event,
                         const QString &body, TSQLDialect dialect);
QString DropTriggerSQL(const TDdlName &trigger, const TDdlName &table, TSQLDialect dialect);
QString ToggleTriggerSQL(const TDdlName &trigger, const TDdlName &table, bool enable, TSQLDialect dialect);
// The catalogue query of a table's triggers: TRIGGER_NAME with TRIGGER_TIMING and
// TRIGGER_EVENT, or TRIGGER_TYPE for Firebird and InterBase; empty without a catalogue.
QString TriggerCatalogSQL(const QString &table, TSQLDialect dialect, const QString &schema = QString());

QString CreateViewSQL(const TDdlName &view, const QString &select, bool orReplace, TSQLDialect dialect);
QString DropViewSQL(const TDdlName &view, bool ifExists, TSQLDialect dialect);

// The referential actions a dialect accepts, in the order the dialog offers them.
QStringList ForeignKeyActions(TSQLDialect dialect, bool onUpdate);
QString AddForeignKeySQL(const TDdlName &table, const TDdlName &constraint, const QString &columns,
                         const TDdlName &refTable, const QString &refColumns, const QString &onDelete,
                         const QString &onUpdate, TSQLDialect dialect);
QString DropForeignKeySQL(const TDdlName &table, const TDdlName &constraint, TSQLDialect dialect);

QString CreateSequenceSQL(const TDdlName &name, TSQLDialect dialect, qint64 start, qint64 increment);
QString DropSequenceSQL(const TDdlName &name, TSQLDialect dialect);
QString ResetSequenceSQL(const TDdlName &name, TSQLDialect dialect, qint64 value);

QString CreateProcedureSQL(const TDdlName &name, const QString &params, const QString &returns, const QString &body,
                           TSQLDialect dialect);
// identityArgs: on PostgreSQL, the argument list of the one overload meant, as the
// catalogue writes it (pg_get_function_identity_arguments); ignored elsewhere.
QString DropProcedureSQL(const TDdlName &name, bool isFunction, bool ifExists, TSQLDialect dialect,
                         const std::optional<QString> &identityArgs = std::nullopt);

// Execute procedure: the catalogue query of the input parameters (name, type
// text), the argument list of the typed values and the call statement. A
// function is called in a SELECT; a known PostgreSQL oid reads the parameters of
// that one overload.
QString ProcedureParamsSQL(const TDdlName &procedure, TSQLDialect dialect, const TListedRoutine &routine = {});
QString ProcedureArgument(const QString &value, const QString &typeText, TSQLDialect dialect);
QString ExecProcedureSQL(const TDdlName &procedure, const QString &arguments, TSQLDialect dialect, bool isFunction = false);

} // namespace qv
