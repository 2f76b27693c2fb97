/*
 * Loads a local data file into a SQLite table, and runs long work on a thread behind a progress
 * dialog. LoadLocalSQLTable leads: it finds the file whose key matches the table name, then has
 * LoadLocalDataFile open a row source and WriteLocalTable create and fill the table in one
 * transaction. RunWithProgress carries that call to a worker while the window's thread keeps the
 * dialog alive. The two threads meet in TLocalLoadProgress: counters come from the worker, Cancel
 * goes to it. CompleteLocalTableLoad records the loaded name, which makes a later request for the
 * same table return at once.
 */
#include "explorer/localdata/LocalDataLoad.h"

#include "explorer/ExplorerTree.h"
#include "explorer/localdata/TextEncodingDialog.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"
#include "platform/Dialogs.h"
#include "platform/SqlQuote.h"
#include "platform/TableDDL.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSqlDriver>
#include <QTimer>
#include <sqlite3.h>
#include <thread>

namespace qv {

namespace {

// The message belongs to SQLite's allocator and must go back through sqlite3_free, which accepts
// null. Pass a null error where the text does not matter, as for a ROLLBACK.
bool Exec(sqlite3 *db, const char *sql, QString *error)
{
    char *msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
}

// Shows one decimal: 1572864 bytes become "1.5 MB".
QString MegaBytes(qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB"); }

} // namespace

// Columns are declared in the source's order. LocalInsertSql names no columns, so its placeholders
// fit only while that order is kept.
QString LocalCreateTableSql(const QString &table, const std::vector<LocalTableColumn> &columns)
{
    TDDLTable t;
    t.Name = table;
    for (const LocalTableColumn &c : columns) {
        TDDLColumn column;
        column.Name = c.Name;
        column.Type = c.SqlType;
        t.Columns.push_back(column);
    }
    // One line, as sqlite3_exec takes it.
    return CreateTableDDL(t, sdSQLite, {.LineBreak = QString(), .Indent = QString(), .End = QString()});
}

// For a table t with 3 columns this gives INSERT INTO t VALUES(?,?,?), with the name quoted.
// columnCount must be at least 1, which LoadLocalDataFile ensures by refusing a file without
// columns.
QString LocalInsertSql(const QString &table, int columnCount)
{
    QString sql = QStringLiteral("INSERT INTO ") + QuoteSqlIdent(table, sdSQLite) + QStringLiteral(" VALUES(");
    for (int i = 0; i < columnCount; ++i)
        sql += i ? QStringLiteral(",?") : QStringLiteral("?");
    return sql + QLatin1Char(')');
}

// The handle still belongs to the QSqlDatabase: use it while that connection is open and do not
// close it.
sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    return static_cast<sqlite3 *>(NativeHandle(db, "sqlite3*"));
}

// The source must already be open. The table is created inside the transaction too, so a failure
// or a cancel takes away the table along with its rows.
TLocalLoadResult WriteLocalTable(sqlite3 *db, const QString &table, TLocalRowSource &source, TLocalLoadProgress *progress)
{
    TLocalLoadResult r;
    if (progress)
        progress->TotalBytes = source.TotalBytes();
    // A plain return, not fail: no transaction was begun here. BEGIN also fails when the caller
    // already has one open, and a ROLLBACK would then undo the caller's work.
    if (!Exec(db, "BEGIN", &r.Error))
        return r;
    sqlite3_stmt *st = nullptr;
    // Finalizes the statement before rolling back and leaves r as a failed result without rows.
    // Callers build the error text before the call, because ROLLBACK replaces what sqlite3_errmsg
    // returns.
    auto fail = [&](const QString &error, bool readFailed) {
        if (st)
            sqlite3_finalize(st);
        Exec(db, "ROLLBACK", nullptr);
        r.Ok = false;
        r.Rows = 0;
        r.ReadFailed = readFailed;
        r.Error = error;
        return r;
    };
    QString error;
    if (!Exec(db, LocalCreateTableSql(table, source.Columns()).toUtf8().constData(), &error))
        return fail(error, false);
    const QByteArray insert = LocalInsertSql(table, int(source.Columns().size())).toUtf8();
    if (sqlite3_prepare_v2(db, insert.constData(), int(insert.size()), &st, nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(db)), false);
    qint64 rows = 0;
    for (;;) {
        // True at rows 0, 4096, 8192 and so on. Counters and Cancel are handled only there, so a
        // cancel may wait for up to 4096 more rows.
        if ((rows & 4095) == 0 && progress) {
            progress->Rows = rows;
            progress->Bytes = source.BytesRead();
            if (progress->Cancel) {
                // fail works on r itself, so its returned copy can be dropped; Cancelled then sets
                // this result apart from an error.
                fail(QString(), false);
                r.Cancelled = true;
                return r;
            }
        }
        // False means the end of the rows or a read error, and only a text in Error() tells them
        // apart.
        if (!source.Next()) {
            if (!source.Error().isEmpty())
                return fail(source.Error(), true);
            break;
        }
        const auto &cells = source.Cells();
        // SQLite counts parameters from 1, hence i + 1. A row needs one cell per column:
        // sqlite3_reset keeps the old bindings, so a missing cell would repeat the value of the
        // row before.
        for (int i = 0; i < int(cells.size()); ++i) {
            const TLocalCell &c = cells[size_t(i)];
            switch (c.Kind) {
            case TLocalCell::Null: sqlite3_bind_null(st, i + 1); break;
            case TLocalCell::Integer: sqlite3_bind_int64(st, i + 1, c.Int); break;
            case TLocalCell::Real: sqlite3_bind_double(st, i + 1, c.Dbl); break;
            // SQLITE_STATIC makes SQLite keep the pointer without copying. The cell's bytes must
            // therefore stay unchanged until sqlite3_step is done; the next row binds new pointers
            // before it steps.
            case TLocalCell::Text: sqlite3_bind_text(st, i + 1, c.Bytes.data(), int(c.Bytes.size()), SQLITE_STATIC); break;
            case TLocalCell::Blob: sqlite3_bind_blob(st, i + 1, c.Bytes.data(), int(c.Bytes.size()), SQLITE_STATIC); break;
            }
        }
        // An INSERT returns no rows, so SQLITE_DONE is the only success. The message names the
        // place in the file along with SQLite's reason.
        if (sqlite3_step(st) != SQLITE_DONE)
            return fail(QStringLiteral("%1 %2: %3").arg(source.PositionName()).arg(source.Position()).arg(QString::fromUtf8(sqlite3_errmsg(db))),
                        false);
        sqlite3_reset(st);
        ++rows;
    }
    // Finalized and set to null before COMMIT, so that fail does not finalize it a second time if
    // the commit is refused.
    sqlite3_finalize(st);
    st = nullptr;
    if (!Exec(db, "COMMIT", &error))
        return fail(error, false);
    r.Ok = true;
    r.Rows = rows;
    if (progress) {
        progress->Rows = rows;
        progress->Bytes = source.TotalBytes();
    }
    return r;
}

// ReadFailed starts as true because the steps up to the column test concern the file; a missing
// handle clears it. Once writing starts, WriteLocalTable's own result decides.
TLocalLoadResult LoadLocalDataFile(sqlite3 *db, const QString &table, const QString &path, const TLocalReadOptions &options,
                                   TLocalLoadProgress *progress)
{
    TLocalLoadResult r;
    r.ReadFailed = true;
    if (!db) {
        r.ReadFailed = false;
        r.Error = QStringLiteral("the connection is not a SQLite connection");
        return r;
    }
    std::unique_ptr<TLocalRowSource> source = MakeLocalRowSource(path, options, &r.Error);
    if (!source)
        return r;
    if (!source->Open()) {
        r.Error = source->Error();
        r.EncodingRefused = source->EncodingRefused();
        r.Encoding = source->EncodingCheck();
        return r;
    }
    r.Encoding = source->EncodingCheck();
    if (source->Columns().empty()) {
        r.Error = QStringLiteral("the file names no columns");
        return r;
    }
    TLocalLoadResult w = WriteLocalTable(db, table, *source, progress);
    // WriteLocalTable knows nothing of the encoding, so the finding is copied into its result.
    w.Encoding = r.Encoding;
    return w;
}

// Returns only after work has ended, so work may capture the caller's locals by reference. It runs
// on another thread: it must not touch widgets, and an exception leaving it would end the program.
void RunWithProgress(QWidget *parent, const QString &title, TLocalLoadProgress &progress, const std::function<void()> &work)
{
    std::atomic_bool done{false};
    QEventLoop loop;
    std::thread worker([&] {
        work();
        // done is set before quit is posted. If the worker ends before the loop starts, either the
        // test below sees done and skips the loop, or the queued quit ends the loop as soon as it
        // runs. A direct quit on a loop not yet running would be lost.
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    QProgressDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(title);
    dialog.setCancelButtonText(Tr(QStringLiteral("btn.cancel")));
    dialog.setRange(0, 1000);
    dialog.setMinimumDuration(300);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Without these two the dialog would reset and hide at 1000, although the worker may still
    // have to commit.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // Only raises the flag. The worker goes on until it next looks at it, and the wait below lasts
    // as long.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] { progress.Cancel = true; });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&] {
        const qint64 total = progress.TotalBytes, bytes = progress.Bytes;
        dialog.setLabelText(title + QLatin1Char('\n') + Tr(QStringLiteral("msg.local_rows")) + QString::number(progress.Rows.load()) +
                            QStringLiteral("\n") + Tr(QStringLiteral("msg.local_read")) + MegaBytes(bytes) + QStringLiteral(" / ") +
                            MegaBytes(total));
        // The bar has 1000 steps: 512 of 2048 bytes give 250. An unknown total of 0 stays at 0,
        // which also avoids a division by zero.
        dialog.setValue(total > 0 ? int(qMin<qint64>(1000, bytes * 1000 / total)) : 0);
    });
    timer.start(100);
    // The dialog shows only when the work takes a while; until it does, and makes the window
    // modal, nothing the user does reaches the window (it would find the handle in use).
    QTimer shown;
    shown.setSingleShot(true);
    QObject::connect(&shown, &QTimer::timeout, &dialog, [&] {
        dialog.show();
        loop.quit();
    });
    shown.start(dialog.minimumDuration());
    // The first wait leaves out user input and ends with the work or when the dialog appears. The
    // second takes input again, which the Cancel button needs, and starts only if the work is
    // still going on.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done)
        loop.exec();
    // The join must come before the end of the function, since the worker uses done and loop, and
    // destroying a joinable std::thread ends the program.
    worker.join();
    timer.stop();
}

// A list in LocalSQLExt replaces the masks of the type. Only quotes are removed here;
// FindLocalDataFile trims the spaces and skips empty entries. A type without masks gives an empty
// list, so no file is found.
QStringList LocalFileMasks(const TConnectionSlot &slot)
{
    if (!slot.LocalSQLExt.isEmpty()) {
        QStringList masks;
        for (QString m : slot.LocalSQLExt.split(QLatin1Char(';'))) {
            m.remove(QLatin1Char('"'));
            masks << m;
        }
        return masks;
    }
    switch (slot.LocalSQLType) {
    case lstClientDataSet: return {QStringLiteral("*.cds"), QStringLiteral("*.cdc"), QStringLiteral("*.aff"), QStringLiteral("*.icp")};
    case lstFDMemTable: return {QStringLiteral("*.bin"), QStringLiteral("*.mem")};
    case lstCSV: return {QStringLiteral("*.csv"), QStringLiteral("*.txt"), QStringLiteral("*.json")};
    case lstSQLite: return {QStringLiteral("*.db"), QStringLiteral("*.sqlite")};
    default: return {};
    }
}

// Drops the last extension, raises a to z and turns spaces and dots into underscores: "my
// data.v2.csv" becomes "MY_DATA_V2". Different files can share a key, as "a b.csv" and "a_b.csv"
// do.
QString LocalTableKey(const QString &fileName)
{
    const QString base = QFileInfo(fileName).fileName();
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    QString key;
    for (QChar c : dot >= 0 ? base.left(dot) : base)
        key += (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    key.replace(QLatin1Char('.'), QLatin1Char('_'));
    return key;
}

// The first match wins, by the order of the masks and then by file name. An empty result means
// that no file fits.
QString FindLocalDataFile(const TConnectionSlot &slot, const QString &table)
{
    QString folder = slot.LocalSQLFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    for (QString mask : LocalFileMasks(slot)) {
        mask = mask.trimmed();
        if (mask.isEmpty())
            continue;
        // A mask with a slash brings its own folder; a bare one such as "*.csv" is looked up in
        // the slot's folder.
        if (!mask.contains(QLatin1Char('/')) && !mask.contains(QLatin1Char('\\')))
            mask = folder + mask;
        mask.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo fi(mask);
        const QDir dir = fi.dir();
        for (const QFileInfo &f : dir.entryInfoList({fi.fileName()}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            if (LocalTableKey(f.fileName()).compare(table, Qt::CaseInsensitive) == 0)
                return f.filePath();
        }
    }
    return QString();
}

// True also covers the cases with nothing to load: a slot without local data, or a table loaded
// before. A false return follows a message already shown, so the caller need not add one.
bool TPalvenor::LoadLocalSQLTable(TConnectionSlot &slot, const QString &table)
{
    if (slot.LocalSQLType == lstNone)
        return true;
    for (const QString &t : slot.LoadedTables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    if (!slot.Connection) {
        ShowMessage(this, QStringLiteral("LocalSQL"), Tr(QStringLiteral("tree.localsql.err_conn")));
        return false;
    }
    if (!slot.Connection->Connected()) {
        QString error;
        if (!slot.Connection->Open(&error)) {
            ShowMessage(this, QStringLiteral("LocalSQL"), Tr(QStringLiteral("tree.localsql.err_open")) + error);
            return false;
        }
    }
    const QString path = FindLocalDataFile(slot, table);
    if (path.isEmpty()) {
        ShowMessage(this, QStringLiteral("LocalSQL"), Tr(QStringLiteral("tree.localsql.err_nofile")) + table);
        return false;
    }
    sqlite3 *db = SqliteHandle(slot.Connection->Database());
    TLocalLoadResult r;
    TLocalReadOptions options;
    // A refused file fails in Open, before BEGIN, so the second pass finds no half-made table. r
    // is replaced as a whole on each pass, while options keeps the decoding the user chose.
    for (;;) {
        TLocalLoadProgress progress;
        // The slot's connection is idle while the modal progress dialog is up: the
        // worker may use its handle (SQLite serialises calls on one handle anyway).
        RunWithProgress(this, Tr(QStringLiteral("msg.local_progress")) + QStringLiteral(": ") + QFileInfo(path).fileName(), progress,
                        [&] { r = LoadLocalDataFile(db, table, path, options, &progress); });
        // A file that is not valid in its encoding is read only as the user says.
        if (!r.EncodingRefused || options.Decoding != TTextDecoding::Strict)
            break;
        if (!AskTextDecoding(this, QFileInfo(path).fileName(), r.Encoding, &options.Decoding)) {
            ShowMessage(this, QStringLiteral("LocalSQL"), Tr(QStringLiteral("msg.local_cancelled")));
            return false;
        }
    }
    if (r.Cancelled) {
        ShowMessage(this, QStringLiteral("LocalSQL"), Tr(QStringLiteral("msg.local_cancelled")));
        return false;
    }
    if (!r.Ok) {
        const bool delimited = LocalFileKindForPath(path) == TLocalFileKind::Delimited;
        // ReadFailed decides what the message names: the file when reading failed, the table when
        // SQLite refused the data.
        const QString text = r.ReadFailed
            ? Tr(delimited ? QStringLiteral("msg.csv_load_error_pre") : QStringLiteral("msg.file_read_error_pre")) + QFileInfo(path).fileName()
            : Tr(QStringLiteral("msg.insert_error_pre")) + table;
        ShowMessage(this, QStringLiteral("LocalSQL"), text + QStringLiteral("':\n") + r.Error);
        return false;
    }
    CompleteLocalTableLoad(slot, table, path, r.Rows);
    return true;
}

// Call it only after a committed load: the name added here is what stops LoadLocalSQLTable from
// creating the table again. Without an editor the log line is left out, but the table still counts
// as loaded.
void TPalvenor::CompleteLocalTableLoad(TConnectionSlot &slot, const QString &table, const QString &path, qint64 rows)
{
    slot.LoadedTables << table;
    if (Editor)
        Editor->LogMessage(Tr(QStringLiteral("tree.localsql.loaded_msg")) + table + QStringLiteral(" (") + QString::number(rows) +
                               QStringLiteral(" righe) <- ") + QFileInfo(path).fileName(),
                           false);
}

} // namespace qv
