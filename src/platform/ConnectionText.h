// Small text helpers of the connection layer, shared by the explorer, the
// project files and the AI assistant: parameter lookup and a first-column query.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <QStringList>

namespace qv {

class TDBConnection;

// The value of a connection parameter (name matched in any case); empty without one.
QString GetConnectionParam(const TDBConnection *conn, const QString &name);

// Trimmed, non-empty first-column values; Ok false with the error on failure,
// so callers can tell a failure from an empty result.
struct TFirstColumnValues {
    bool Ok = true;
    QString Error;
    QStringList Values;
};
TFirstColumnValues QueryFirstColumnValues(const TDBConnection *conn, const QString &sql, const QString &p1 = QString());

} // namespace qv
