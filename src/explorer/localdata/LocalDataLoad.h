// Loading a local data file into the in-memory SQLite database of a
// local-data connection: one transaction with a prepared insert through the
// raw SQLite handle, run on a worker thread with progress and cancel.
#pragma once

#include "explorer/localdata/LocalDataReaders.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

struct sqlite3;
class QWidget;

namespace qv {

struct TConnectionSlot;

struct TLocalLoadProgress {
    std::atomic<qint64> Rows{0};
    std::atomic<qint64> Bytes{0};
    std::atomic<qint64> TotalBytes{0};
    std::atomic_bool Cancel{false};
};

struct TLocalLoadResult {
    bool Ok = false;
    bool Cancelled = false;
    bool ReadFailed = false; // the file could not be read (else a statement failed)
    // The file has a byte that is not valid in its encoding and the decoding
    // was Strict: nothing was stored; Encoding tells where the byte is.
    bool EncodingRefused = false;
    TTextEncodingCheck Encoding;
    qint64 Rows = 0;         // rows stored; 0 unless Ok
    QString Error;           // where (line or element) and why
};

// "CREATE TABLE "t" ("c" TYPE,...)", names quoted with doubled quotes inside.
QString LocalCreateTableSql(const QString &table, const std::vector<LocalTableColumn> &columns);
QString LocalInsertSql(const QString &table, int columnCount);

// The SQLite handle behind a connection of the SQLite driver; null for other drivers.
sqlite3 *SqliteHandle(const QSqlDatabase &db);

// Creates the table and stores every row in one transaction; any failure or a
// cancel rolls everything back and leaves the connection usable.
TLocalLoadResult WriteLocalTable(sqlite3 *db, const QString &table, TLocalRowSource &source, TLocalLoadProgress *progress);
// Opens the reader for the file and writes its table.
TLocalLoadResult LoadLocalDataFile(sqlite3 *db, const QString &table, const QString &path, const TLocalReadOptions &options,
                                   TLocalLoadProgress *progress);

// Runs work on a worker thread while a modal progress dialog shows rows and
// bytes and offers Cancel (which sets progress.Cancel); returns when work is done.
void RunWithProgress(QWidget *parent, const QString &title, TLocalLoadProgress &progress, const std::function<void()> &work);

// Local data files of a slot: masks, table keys and the file behind a table name.
QStringList LocalFileMasks(const TConnectionSlot &slot);
QString LocalTableKey(const QString &fileName);
QString FindLocalDataFile(const TConnectionSlot &slot, const QString &table);

} // namespace qv
