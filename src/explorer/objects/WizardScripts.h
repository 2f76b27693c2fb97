// The texts the object wizards preview and run: CREATE TABLE from a field grid,
// the ALTER TABLE script of a column grid, the trigger and procedure bodies and
// parameter lists, and the ordered DROP script of a selection. Pure functions of
// their arguments, so the dialogs only collect rows and show the result.
#pragma once

#include "explorer/objects/DDLBuilders.h"
#include "platform/SQLDialect.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

namespace qv {

class TDBConnection;

// ---- create table -------------------------------------------------------

struct TCreateColumnDef {
    QString Name;
    QString TypeName;
    QString Size;
    QString DefaultValue;
    bool NotNull = false;
    bool PrimaryKey = false;
};

QStringList CreateTableColumnTypes(TSQLDialect dialect);
// The rows a new table starts with, in types and defaults the dialect has.
std::vector<TCreateColumnDef> CreateTableStartRows(TSQLDialect dialect);
// The type followed by "(size)" unless the size is empty or the type has its own.
QString TypeWithSize(const QString &type, const QString &size);
// Kept apart from the schema designer's generator: this one takes the wizard's grid rows.
QString WizardCreateTableSQL(const QString &table, const std::vector<TCreateColumnDef> &columns, TSQLDialect dialect);

// ---- alter table --------------------------------------------------------

// One column as read from the catalogue, or one grid row read back.
struct TAlterColumnDef {
    QString Name;
    QString TypeName;
    QString Size;
    QString Action;
    bool NotNull = false;
    // What a MySQL/MariaDB MODIFY must restate so the column keeps it.
    QString DefaultSql;  // a ready SQL expression, empty for none
    bool AutoIncrement = false;
    QString OnUpdate;    // e.g. CURRENT_TIMESTAMP
    QString Comment;
};

// One grid row as the user left it; Original is the catalogue column the row
// started from (none for an added row).
struct TAlterRow {
    QString Name;
    QString Type;
    QString Size;
    QString NotNullMark;
    QString Action;
    std::optional<TAlterColumnDef> Original;
};

// What SQLite's table rebuild needs of a table: its CREATE TABLE text, the statements
// of its own indexes and triggers, and its stored columns in order.
struct TSqliteTable {
    QString Create;
    QStringList Dependents;
    QStringList Columns;
};
bool ReadSqliteTable(const TDBConnection &conn, const TDdlName &table, TSqliteTable &def, QString *error);

// A column of a SQLite table that gets a new type and nullability.
struct TSqliteRetype {
    QString Column;
    QString Type;
    bool NotNull = false;
};
// The CREATE TABLE text from its "(" on, with the columns' definitions changed and the
// rest as written; empty when a column is not in it (missing then names it).
QString RetypeSqliteColumns(const QString &create, const std::vector<TSqliteRetype> &changes, QString *missing = nullptr);
// SQLite's own procedure for a change ALTER TABLE lacks: a new table of the changed
// definition, the rows copied, the old table dropped, the new one renamed, its indexes
// and triggers made again. Empty when a column is not found.
QString SqliteRebuildSQL(const TDdlName &table, const TSqliteTable &def, const std::vector<TSqliteRetype> &changes,
                         QString *missing = nullptr);

QStringList AlterTableTypeList(TSQLDialect dialect);
// sqlite: the table as the database holds it, which a SQLite MODIFY rebuilds; without it
// such a script is only the message that nothing can change.
QString BuildAlterSQL(const TDdlName &table, const std::vector<TAlterRow> &rows, TSQLDialect dialect,
                      const QString &driverName = QString(), const TSqliteTable *sqlite = nullptr);
// The table's columns from the catalogue, with defaults, auto-increment and comments
// where the engine has them; false with the catalogue's message. An empty schema is
// the connection's default.
bool ReadAlterColumns(const TDBConnection &conn, TSQLDialect dialect, const TDdlName &table,
                      std::vector<TAlterColumnDef> &columns, QString *error);

// ---- triggers -----------------------------------------------------------

QStringList TriggerTimingList(TSQLDialect dialect);
QStringList TriggerEventList(TSQLDialect dialect);
QStringList TriggerTemplateNames();
// The body of template index for a table and an event.
QString TriggerBodyTemplate(TSQLDialect dialect, int index, const QString &table, const QString &event);
// The whole statement the preview shows; name and table are read as typed.
QString TriggerPreviewSQL(TSQLDialect dialect, const QString &name, const QString &table, const QString &timing,
                          const QString &event, const QString &body);

// ---- procedures ---------------------------------------------------------

struct TProcParam {
    QString Name;
    QString Direction;
    QString Type;
    QString Default;
};

QStringList ProcDirectionList(TSQLDialect dialect);
QStringList ProcTypeList(TSQLDialect dialect);
QString ProcBodyTemplate(TSQLDialect dialect);
// The parameter list; for Firebird the output entries go to *returns (left as it
// was when there are none).
QString BuildProcParamList(TSQLDialect dialect, const std::vector<TProcParam> &params, QString *returns);
QString ProcedurePreviewSQL(TSQLDialect dialect, const QString &name, const QString &params, const QString &returns,
                            const QString &body);

// ---- drop objects -------------------------------------------------------

enum TDropObjectKind { dokTable, dokIndex, dokTrigger, dokForeignKey, dokSequence, dokView };

struct TDropObjectItem {
    TDropObjectKind Kind = dokTable;
    QString Name;
    QString TableName;
    bool IsDependent = false;
    int OwnerIndex = -1;
    bool Materialized = false; // a PostgreSQL materialized view
};

QString DropItemLineMark(const TDropObjectItem &item);
QString DropStatement(const TDropObjectItem &item, TSQLDialect dialect);
// The script of the checked items, or noSelection when none is checked.
QString DropScript(const std::vector<TDropObjectItem> &items, const std::vector<bool> &checked, TSQLDialect dialect,
                   const QString &connectionName, const QString &noSelection);
// Objects of the connection in list order: each table with its foreign keys,
// triggers and indexes, then views and sequences. One catalogue query per kind.
// Indexes that back a primary key, a unique constraint or (MariaDB, Firebird) a
// foreign key are left to it. Where the engine refuses to drop a view another view
// reads (PostgreSQL, Firebird), the views come in dependency order, readers first.
bool ReadDropObjects(const TDBConnection &conn, TSQLDialect dialect, std::vector<TDropObjectItem> &items, QString *error);

struct TDropRunResult {
    bool Ok = true;
    bool RolledBack = false;  // the engine undid every statement
    int Done = 0;             // statements that ran and stayed
    int Total = 0;
    QString FailedStatement;
    QString Error;
};
// Runs the script's statements: in one transaction where the engine has
// transactional DDL, else one by one, stopping at the first failure; off the
// window's thread as RunScriptOffThread does, busy taking no input meanwhile.
TDropRunResult RunDropScript(TDBConnection &conn, const QString &script, QWidget *busy = nullptr);

} // namespace qv
