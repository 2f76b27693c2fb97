// Catalogue reads that leave the window's thread free: the completion schema
// (tables, views, their columns and the routines) read with one catalogue query
// per kind, and a helper that runs any catalogue read on a worker thread with a
// connection of its own.
#pragma once

#include "platform/OffThread.h"
#include "platform/SQLDialect.h"

#include <QMap>
#include <QStringList>
#include <functional>

class QWidget;

namespace qv {

class TCancelGroup;
class TDBConnection;

struct TSchemaInfo {
    bool Ok = true;
    QString Error;
    // Tables, then views, in catalogue order.
    QStringList Tables;
    // Per table: "column  type" entries, or the bare column name without a type.
    QMap<QString, QStringList> Columns;
    QStringList Routines;
    // Views listed in Tables whose columns the engine could not read, each with its message.
    QStringList Broken;
    QStringList BrokenErrors;
};

// Reads the completion schema on an open connection of the calling thread.
TSchemaInfo ReadSchemaInfo(const TDBConnection &conn);

// Opens a connection from params on the calling thread, reads, and closes it; a
// Cancel of stop gives the read's links up, so it fails at once.
TSchemaInfo ReadSchemaInfoFromParams(const QStringList &params, TCancelGroup *stop = nullptr);

// RunOnCopyOffThread with the explorer's texts: a catalogue read the user can cancel.
bool RunCatalogReadOffThread(QWidget *busy, const TDBConnection &conn,
                             const std::function<void(const TDBConnection &)> &work, QString *error);
// What the wait of a catalogue read says, in the current language.
TWaitTexts CatalogWaitTexts();

} // namespace qv
