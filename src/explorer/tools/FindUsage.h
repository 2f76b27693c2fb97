// Find usage: the views, procedures and functions whose definitions reference
// a table or view, listed in a dialog, and the chosen object's definition
// opened in a new SQL editor tab.
#pragma once

#include "platform/SQLDialect.h"

#include <QStringList>
#include <vector>

class QWidget;

namespace qv {

class TDBConnection;
class TPalvenor;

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
// "[KIND]  schema.name", the schema part only when there is one.
QString UsageLine(const TUsageRow &row);

struct TUsageResult {
    std::vector<TUsageRow> Rows; // one per line, except the error line
    QStringList Lines;           // what the dialog lists; a failure adds "Error: " and the message
};
TUsageResult RunFindUsage(const TDBConnection &conn, TSQLDialect dialect, const QString &objectName);

// The name cut from a listed line: the text two characters after its first "]", trimmed.
QString UsageChosenName(const QString &line);
// The statement that fetches an object's definition. A row of the search is
// looked up by its kind, schema and name (or id); a row without a known kind,
// by the chosen name alone.
QString DefinitionSQL(TSQLDialect dialect, const TUsageRow &row);
// The definition, or "-- definition not available for: " and the name when there is none.
QString LookupDefinition(const TDBConnection &conn, TSQLDialect dialect, const TUsageRow &row);

// The dialog on conn; a confirmed line opens its definition in the explorer's
// editor, in the active slot's tab group. Nothing for a null or closed connection.
void ShowFindUsageDialog(TPalvenor *explorer, TDBConnection *conn, const QString &objectName, TSQLDialect dialect);
// The same on the explorer's active connection; "msg.no_connection" when it is not open.
void FindUsage(TPalvenor *explorer, const QString &objectName);

} // namespace qv
