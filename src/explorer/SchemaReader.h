// Catalogue reads that leave the window's thread free: the completion schema
// (tables, views, their columns and the routines) read with one catalogue query
// per kind, and a helper that runs any catalogue read on a worker thread with a
// connection of its own.
#pragma once

#include "platform/SQLDialect.h"

#include <QMap>
#include <QStringList>
#include <functional>

class QWidget;

namespace qv {

class TDBConnection;

struct TSchemaInfo {
    bool Ok = true;
    QString Error;
    // Tables, then views, in catalogue order.
    QStringList Tables;
    // Per table: "column  type" entries, or the bare column name without a type.
    QMap<QString, QStringList> Columns;
    QStringList Routines;
};

// Reads the completion schema on an open connection of the calling thread.
TSchemaInfo ReadSchemaInfo(const TDBConnection &conn);

// False when a second connection from the same parameters would not see the
// same data (an in-memory SQLite database): such reads stay on the owner's connection.
bool CanOpenCopy(const TDBConnection &conn);

// Opens a connection from params on the calling thread, reads, and closes it.
TSchemaInfo ReadSchemaInfoFromParams(const QStringList &params);

// Runs work on a worker thread with its own connection opened from conn's
// parameters while the event loop keeps running and busy takes no input; work
// is handed that connection. For connections that cannot be copied, work runs
// here on conn itself. False with the reason when the copy does not open.
bool RunCatalogReadOffThread(QWidget *busy, const TDBConnection &conn,
                             const std::function<void(const TDBConnection &)> &work, QString *error);

} // namespace qv
