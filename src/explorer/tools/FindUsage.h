// Find usage: the views, procedures and functions whose definitions reference
// a table or view, listed in a dialog, and the chosen object's definition
// opened in a new SQL editor tab.
#pragma once

#include "platform/SQLDialect.h"
#include "platform/catalog/CatalogLookups.h"

#include <QStringList>
#include <vector>

class QWidget;

namespace qv {

class TDBConnection;
class TPalvenor;

// "[KIND]  schema.name", the schema part only when there is one.
QString UsageLine(const TUsageRow &row);

struct TUsageResult {
    std::vector<TUsageRow> Rows; // one per line, except the error line
    QStringList Lines;           // what the dialog lists; a failure adds "Error: " and the message
};
TUsageResult RunFindUsage(const TDBConnection &conn, TSQLDialect dialect, const QString &objectName);

// The name cut from a listed line: the text two characters after its first "]", trimmed.
QString UsageChosenName(const QString &line);
// The definition, or "-- definition not available for: " and the name when there is none.
QString LookupDefinition(const TDBConnection &conn, TSQLDialect dialect, const TUsageRow &row);

// The dialog on conn; a confirmed line opens its definition in the explorer's
// editor, in the active slot's tab group. Nothing for a null or closed connection.
void ShowFindUsageDialog(TPalvenor *explorer, TDBConnection *conn, const QString &objectName, TSQLDialect dialect);
// The same on the explorer's active connection; "msg.no_connection" when it is not open.
void FindUsage(TPalvenor *explorer, const QString &objectName);

} // namespace qv
