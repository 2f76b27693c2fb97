/*
 * Opens a result, hands over its first rows at once and keeps the rest reachable by row offset.
 * Open sends a plain PostgreSQL query to a cursor on the server and everything else to a spool
 * file. Both ways read one row past the fetch limit to learn whether there are more; if not, the
 * total is set and no cursor comes back. Otherwise Complete has to run on the connection to take
 * in or count the rest, and Read then serves blocks. The functions at the end work on the
 * statement's own ORDER BY.
 */
#include "editor/results/ResultCursor.h"

#include "editor/results/ExactRows.h"
#include "editor/results/ResultModel.h"
#include "platform/ConnectionNative.h"
#include "platform/ConnectionStream.h"
#include "platform/Paths.h"

#include <QDataStream>
#include <algorithm>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTemporaryFile>
#include <cstring>
#include <sqlite3.h>

namespace qv {

namespace {

bool Cancelled(const std::atomic_bool *c)
{
    // A null flag means that the caller offers no way to cancel.
    return c && c->load();
}

// Cursor names are unique in the process, so a session never meets an old one of the same name.
QString NextCursorName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("qv_result_%1").arg(++counter);
}

QString InlineParameters(QSqlDatabase db, const TSQLExecRequest &req, const QString &sql)
{
    return qv::InlineParameters(db.driver(), req, sql);
}

// Reads up to limit + 1 rows of an executed query into out.
void ReadFirstRows(QSqlQuery &q, TExactRows &rows, int limit, TSQLExecOutcome &out)
{
    const int n = q.record().count();
    // With a limit of 500 the loop still runs at 500 rows and stops at 501, so a size above the
    // limit means there is more. Next also gives false on an error, which is why callers look at
    // lastError afterwards.
    while (out.Rows.size() <= limit && rows.Next()) {
        TResultRow row(n);
        rows.Read(row);
        out.Rows.push_back(std::move(row));
    }
}

void ReadFirstRows(QSqlQuery &q, int limit, TSQLExecOutcome &out)
{
    // The reader lives only for this call, which suits a FETCH whose rows are all read here.
    TExactRows rows(q);
    ReadFirstRows(q, rows, limit, out);
}

// ---------------------------------------------------------------------------
// PostgreSQL: the server keeps the result.

class TPgCursor : public TResultCursor {
public:
    // read is the number of rows fetched so far, the extra one included, and so the place where
    // the server's cursor stands.
    TPgCursor(QString name, bool ownTransaction, qint64 read) : FName(std::move(name)), FOwn(ownTransaction), FRead(read) {}

    bool Complete(QSqlDatabase db, const std::atomic_bool *cancel, QString *error) override
    {
        // Each early return below leaves this set, and Usable then turns the cursor away.
        FBroken = true; // until the rows are counted
        QSqlQuery q(db);
        if (FOwn) {
            // Checked before the commit because that makes the server run a held cursor's query to
            // its end. Rolling back drops the cursor together with its transaction.
            if (Cancelled(cancel)) {
                q.exec(QStringLiteral("ROLLBACK"));
                return false;
            }
            // The commit keeps the rest of the result on the server for the blocks to come.
            if (!q.exec(QStringLiteral("COMMIT"))) {
                // After a cancel the error text is left alone, so the caller tells a cancel from a
                // failure by its flag.
                if (!Cancelled(cancel))
                    *error = DriverErrorText(db, q.lastError());
                return false;
            }
        }
        if (!q.exec(QStringLiteral("MOVE FORWARD ALL IN ") + FName)) {
            if (!Cancelled(cancel))
                *error = DriverErrorText(db, q.lastError());
            return false;
        }
        // MOVE reports how many rows it passed: 501 read at the opening and 1499 passed make 2000.
        // qMax covers the driver's -1 for an unknown count.
        FRows = FRead + qMax(0, q.numRowsAffected());
        FCompleted = true;
        FBroken = false;
        return true;
    }
    // Until Complete has counted, this is only what has been fetched, not the size of the result.
    qint64 Rows() const override { return FCompleted ? FRows : FRead; }
    bool Usable() const override { return !FBroken; }
    bool Read(QSqlDatabase db, qint64 offset, int count, QVector<TResultRow> *rows, QString *error) override
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // MOVE ABSOLUTE n stands on the nth row, counted from 1, and the fetch begins behind it.
        // Offset 500 with count 100 therefore gives rows 501 to 600, which is what a zero-based
        // offset means.
        if (!q.exec(QStringLiteral("MOVE ABSOLUTE %1 IN ").arg(offset) + FName) ||
            !q.exec(QStringLiteral("FETCH FORWARD %1 FROM ").arg(count) + FName)) {
            // A cursor of the user's transaction ends with its commit or rollback.
            FBroken = q.lastError().nativeErrorCode() == QLatin1String("34000");
            *error = DriverErrorText(db, q.lastError());
            return false;
        }
        TSQLExecOutcome out;
        // ReadFirstRows goes one row past its limit, so count - 1 reads exactly count rows.
        ReadFirstRows(q, count - 1, out);
        *rows = std::move(out.Rows);
        if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) {
            *error = DriverErrorText(db, q.lastError());
            return false;
        }
        return true;
    }
    void Close(QSqlDatabase db) override
    {
        if (!db.isOpen())
            return;
        // A cursor of the user's transaction ended with it; closing a missing one would fail that transaction.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT 1 FROM pg_cursors WHERE name = '%1'").arg(FName)) && q.next()) {
            q.finish();
            q.exec(QStringLiteral("CLOSE ") + FName);
        }
    }
    QString BlockText(qint64 offset, int count) const override
    {
        return QStringLiteral("MOVE ABSOLUTE %1 IN %2;\nFETCH FORWARD %3 FROM %2").arg(offset).arg(FName).arg(count);
    }

private:
    QString FName;
    // Set when the cursor was declared in a transaction begun by OpenPg; Complete then has to end
    // that transaction.
    bool FOwn;
    qint64 FRead;
    // Holds the total only after Complete; until then Rows goes by FRead.
    qint64 FRows = 0;
    bool FBroken = false;
};

std::shared_ptr<TResultCursor> OpenPg(QSqlDatabase db, const TSQLExecRequest &req, TSQLExecOutcome &out)
{
    const QString name = NextCursorName();
    // Outside a transaction the cursor is declared in one of its own and held
    // past its commit; inside the user's it lives as long as that transaction.
    const bool own = NativeTransactionState(db) == TNativeTxState::Idle;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (own && !q.exec(QStringLiteral("BEGIN"))) {
        out.Error = DriverErrorText(db, q.lastError());
        return nullptr;
    }
    // The parameters are written into the text because the DECLARE is executed directly, with
    // nothing bound. SCROLL lets Read go back to earlier blocks.
    const QString declare = QStringLiteral("DECLARE ") + name + QStringLiteral(" SCROLL CURSOR") +
                            (own ? QStringLiteral(" WITH HOLD") : QString()) + QStringLiteral(" FOR ") +
                            InlineParameters(db, req, req.Statement);
    // Rolls back only a transaction begun here; the user's own is left to the user.
    auto fail = [&](const QSqlError &e) {
        out.Error = DriverErrorText(db, e);
        // A link given up meanwhile (a cancel the server did not answer) has no transaction left.
        if (own && db.isOpen())
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return nullptr;
    };
    if (!q.exec(declare))
        return fail(q.lastError());
    const int limit = req.FetchLimit;
    if (!q.exec(QStringLiteral("FETCH FORWARD %1 FROM ").arg(limit + 1) + name))
        return fail(q.lastError());
    out.Ok = true;
    out.IsSelect = true;
    out.Fields = FieldsFromQuery(q, db.driverName());
    ReadFirstRows(q, limit, out);
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        return fail(q.lastError());
    q.finish();
    if (out.Rows.size() <= limit) {
        // The whole result is in: nothing to keep on the server.
        q.exec(QStringLiteral("CLOSE ") + name);
        // The transaction begun above has to end here too, since no cursor is returned whose
        // Complete would do it.
        if (own && !q.exec(QStringLiteral("COMMIT")))
            return fail(q.lastError());
        out.Total = out.Rows.size();
        return nullptr;
    }
    // Taken before the extra row is dropped: with a limit of 500 the server stands behind row 501,
    // and Complete counts on from there. The dropped row is not lost, since Read can fetch it
    // again.
    const qint64 read = out.Rows.size();
    out.Rows.resize(limit);
    out.MoreRows = true;
    // If own is set, the transaction is still open at this point and stays so until Complete
    // commits it or rolls it back.
    return std::make_shared<TPgCursor>(name, own, read);
}

// ---------------------------------------------------------------------------
// The other engines: every row once into a spool file.

// Cells as written to the spool: a tag, then the value's bytes.
enum TSpoolTag : char {
    // The numbers are stored in the machine's own byte order, as the same process reads them back.
    // stNull carries a type id and stRawNull nothing; the text kinds put a 32-bit byte count
    // before their bytes. stRaw is engine text not yet decoded, and stStream takes the types that
    // have no tag of their own.
    stNull, stInt64, stInt32, stDouble, stUtf8, stUtf16, stBytes, stRaw, stRawNull, stStream
};

// Rows are appended as BeginRow followed by one cell for each of FColumns; nothing in the file
// marks the end of a row, so a missing cell would shift all that follow. Cells gather in FBuffer,
// Flush moves them to the file, and Read finds its way by the noted block starts. Open has to
// succeed before anything is flushed.
class TRowSpool {
public:
    using TRawDecoder = std::function<QVariant(int column, const char *data, qsizetype size)>;

    explicit TRowSpool(int columns) : FColumns(columns) {}

    bool Open(QString *error)
    {
        FFile.setFileTemplate(JoinPath({TempFolder(), QStringLiteral("qv-result-XXXXXX")}));
        if (FFile.open())
            return true;
        *error = FFile.errorString();
        return false;
    }
    // Called before the first cell of every row.
    void BeginRow()
    {
        // The start counts the bytes still in the buffer too, so it is already the file position
        // the row will have once flushed. If a block were 100 rows, rows 0, 100, 200 and so on
        // would be noted.
        if (FRows % ResultBlockSize == 0)
            FBlockStarts.push_back(FWritten + FBuffer.size());
        ++FRows;
    }
    void Null(int metaType) { Tag(stNull), Put(&metaType, sizeof metaType); }
    void Int64(qint64 v) { Tag(stInt64), Put(&v, sizeof v); }
    void Int32(int v) { Tag(stInt32), Put(&v, sizeof v); }
    void Double(double v) { Tag(stDouble), Put(&v, sizeof v); }
    // n counts bytes, not characters.
    void Text(TSpoolTag tag, const void *p, qsizetype n)
    {
        Tag(tag);
        const quint32 len = quint32(n);
        Put(&len, sizeof len);
        Put(p, n);
    }
    void RawNull() { Tag(stRawNull); }
    void Value(const QVariant &v)
    {
        if (v.isNull() || !v.isValid()) {
            // The type is kept so that a null date comes back as a null date and not as an untyped
            // null.
            Null(v.metaType().id());
            return;
        }
        switch (v.metaType().id()) {
        case QMetaType::LongLong: Int64(v.toLongLong()); return;
        case QMetaType::Int: Int32(v.toInt()); return;
        case QMetaType::Double: Double(v.toDouble()); return;
        case QMetaType::QString: {
            const QString &s = *static_cast<const QString *>(v.constData());
            Text(stUtf16, s.constData(), s.size() * qsizetype(sizeof(QChar)));
            return;
        }
        case QMetaType::QByteArray: {
            const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
            Text(stBytes, b.constData(), b.size());
            return;
        }
        default: {
            QByteArray b;
            // QDataStream writes a variant's type along with its value, so dates, times and the
            // like come back as what they were.
            QDataStream s(&b, QIODevice::WriteOnly);
            s << v;
            Text(stStream, b.constData(), b.size());
        }
        }
    }
    void Row(const TResultRow &row)
    {
        BeginRow();
        for (const QVariant &v : row)
            Value(v);
    }
    // Writes out what is buffered once enough is there (force: all of it).
    bool Flush(bool force, QString *error)
    {
        // Without force, less than FlushSize (1 MiB) waits for more, which saves a write for every
        // few rows.
        if (FBuffer.isEmpty() || (!force && FBuffer.size() < FlushSize))
            return true;
        // Read leaves the file position elsewhere, so each write first goes back to the end.
        // FWritten and the buffer change only after a full write; a failed one leaves both as they
        // were.
        FFile.seek(FWritten);
        if (FFile.write(FBuffer) != FBuffer.size()) {
            *error = FFile.errorString();
            return false;
        }
        FWritten += FBuffer.size();
        FBuffer.clear();
        return true;
    }
    qint64 Rows() const { return FRows; }
    QString FileName() const { return FFile.fileName(); }

    bool Read(qint64 offset, int count, const TRawDecoder &raw, QVector<TResultRow> *rows, QString *error)
    {
        rows->clear();
        // A block beyond the last row is an empty answer, not an error.
        if (offset >= FRows || count <= 0)
            return true;
        // The blocks are read from the file alone, so the buffered rows have to get there first.
        if (!Flush(true, error))
            return false;
        // Whole blocks are read, since only their starts are known. With blocks of 100 rows,
        // offset 250 and count 100 take blocks 2 and 3, rows 200 to 399; the last block in the
        // file ends at FWritten instead.
        const qint64 first = offset / ResultBlockSize;
        const qint64 last = qMin<qint64>((offset + count - 1) / ResultBlockSize, FBlockStarts.size() - 1);
        const qint64 from = FBlockStarts[first];
        const qint64 to = last + 1 < FBlockStarts.size() ? FBlockStarts[last + 1] : FWritten;
        FFile.seek(from);
        const QByteArray bytes = FFile.read(to - from);
        if (bytes.size() != to - from) {
            *error = FFile.errorString();
            return false;
        }
        const char *p = bytes.constData();
        const char *end = p + bytes.size();
        qint64 index = first * ResultBlockSize;
        while (p < end && rows->size() < count) {
            TResultRow row(FColumns);
            for (int c = 0; c < FColumns; ++c)
                if (!Cell(p, end, c, raw, row[c])) {
                    *error = QStringLiteral("The result's spool file %1 is damaged").arg(FFile.fileName());
                    return false;
                }
            // Cells vary in length, so the rows before the offset are decoded as well and then
            // dropped: in that example 200 to 249.
            if (index++ >= offset)
                rows->push_back(std::move(row));
        }
        return true;
    }

private:
    static constexpr qsizetype FlushSize = 1 << 20;
    void Tag(TSpoolTag t) { FBuffer += char(t); }
    void Put(const void *p, qsizetype n) { FBuffer.append(static_cast<const char *>(p), n); }

    // Copies by memcpy because a number may stand at any byte of the buffer, aligned or not. p
    // moves on only when the whole value is there.
    template <typename T>
    static bool Take(const char *&p, const char *end, T &v)
    {
        if (end - p < qsizetype(sizeof v))
            return false;
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return true;
    }
    // The counterpart of the writers above: it reads one cell at p and leaves p at the next. A new
    // tag needs a case here and a writer there. False means that the bytes ran out or the tag is
    // unknown.
    static bool Cell(const char *&p, const char *end, int column, const TRawDecoder &raw, QVariant &v)
    {
        if (p >= end)
            return false;
        const auto tag = TSpoolTag(*p++);
        switch (tag) {
        case stNull: {
            int meta = 0;
            if (!Take(p, end, meta))
                return false;
            v = QVariant(QMetaType(meta));
            return true;
        }
        case stInt64: { qint64 x; if (!Take(p, end, x)) return false; v = QVariant(qlonglong(x)); return true; }
        case stInt32: { int x; if (!Take(p, end, x)) return false; v = QVariant(x); return true; }
        case stDouble: { double x; if (!Take(p, end, x)) return false; v = QVariant(x); return true; }
        // The null pointer tells the decoder of a NULL; an empty text comes with a real pointer
        // and length 0.
        case stRawNull: v = raw(column, nullptr, 0); return true;
        default: break;
        }
        // The tags still left have a length in front; it is checked against the bytes at hand
        // before p moves.
        quint32 len = 0;
        if (!Take(p, end, len) || end - p < qsizetype(len))
            return false;
        const char *data = p;
        p += len;
        switch (tag) {
        case stUtf8: v = QString::fromUtf8(data, len); return true;
        case stUtf16: v = QString(reinterpret_cast<const QChar *>(data), qsizetype(len / sizeof(QChar))); return true;
        case stBytes: v = QByteArray(data, len); return true;
        case stRaw: v = raw(column, data, len); return true;
        case stStream: {
            QDataStream s(QByteArray::fromRawData(data, len));
            s >> v;
            return s.status() == QDataStream::Ok;
        }
        default: return false;
        }
    }

    int FColumns;
    QTemporaryFile FFile;
    QByteArray FBuffer;
    // The bytes in the file so far; what is in FBuffer comes right behind them.
    qint64 FWritten = 0;
    qint64 FRows = 0;
    QVector<qint64> FBlockStarts; // where each block's first row begins
};

// Where the rows of a spooled result come from while it is read.
enum class TSpoolSource { Query, Sqlite, MyStream };

// Source tells ReadRest which of the objects below to read, and OpenSpooled fills in those that
// belong to it. Complete uses them up and lets them go, so it can run only once; after that every
// Read is served from the spool.
class TSpoolCursor : public TResultCursor {
public:
    TSpoolCursor(int columns) : FSpool(columns) {}

    TSpoolSource Source = TSpoolSource::Query;
    std::unique_ptr<QSqlQuery> Query;          // Query and Sqlite
    // Refers to *Query. It is declared after it and so destroyed first, the same order in which
    // Complete resets the two.
    std::unique_ptr<TExactRows> QueryRows;     // Query: its values as the engine holds them
    std::unique_ptr<TMyResultStream> Stream;   // MyStream
    QVector<TStreamColumn> StreamColumns;      // decode the stream's raw cells

    bool OpenSpool(QString *error) { return FSpool.Open(error); }
    TRowSpool &Spool() { return FSpool; }

    bool Complete(QSqlDatabase db, const std::atomic_bool *cancel, QString *error) override
    {
        const bool ok = ReadRest(db, cancel, error) && FSpool.Flush(true, error);
        // The source goes now, on the connection's thread, whatever happened.
        QueryRows.reset();
        Query.reset();
        Stream.reset();
        FCompleted = ok;
        return ok;
    }
    // Complete lets the stream go, so the connection counts as held only until then.
    bool HoldsConnection() const override { return Stream != nullptr; }
    qint64 Rows() const override { return FSpool.Rows(); }
    bool Read(QSqlDatabase, qint64 offset, int count, QVector<TResultRow> *rows, QString *error) override
    {
        // The column descriptions outlive the stream: raw cells are decoded at each Read, after
        // Complete has released their source.
        const QVector<TStreamColumn> columns = StreamColumns;
        return FSpool.Read(offset, count, [&columns](int c, const char *p, qsizetype n) { return MyTextValue(columns[c], p, n); },
                           rows, error);
    }
    // The temporary file is removed with the spool object, so there is no work here.
    void Close(QSqlDatabase) override {}
    QString BlockText(qint64 offset, int count) const override
    {
        // Rows are shown counted from 1: offset 500 and count 100 read "rows 501 to 600".
        return QStringLiteral("-- rows %1 to %2 of the result kept in %3").arg(offset + 1).arg(offset + count).arg(FSpool.FileName());
    }

private:
    bool ReadRest(QSqlDatabase db, const std::atomic_bool *cancel, QString *error)
    {
        qint64 n = 0;
        // Looks at the flag and the buffer once in 1024 rows, where the low ten bits of n are all
        // 0, to keep the cost per row small. False means a cancel, which sets no error, or a
        // failed write, which does.
        auto tick = [&]() {
            if ((++n & 1023) != 0)
                return true;
            return !Cancelled(cancel) && FSpool.Flush(false, error);
        };
        switch (Source) {
        case TSpoolSource::MyStream: {
            const int columns = StreamColumns.size();
            while (Stream->Next()) {
                FSpool.BeginRow();
                for (int c = 0; c < columns; ++c) {
                    if (Stream->IsNull(c)) {
                        FSpool.RawNull();
                    } else {
                        // Stored as received. Decoding waits until a block is read, so rows that
                        // are not looked at again cost none.
                        const std::string_view b = Stream->Bytes(c);
                        FSpool.Text(stRaw, b.data(), qsizetype(b.size()));
                    }
                }
                if (!tick())
                    return false;
            }
            // Next ends the loop in the same way for the last row and for a failure; only the
            // error text tells them apart.
            if (!Stream->Error().isEmpty()) {
                if (!Cancelled(cancel))
                    *error = Stream->Error();
                return false;
            }
            return true;
        }
        case TSpoolSource::Sqlite: {
            // The driver has stepped onto the last row it gave; the rest is read straight from the statement.
            sqlite3_stmt *st = *static_cast<sqlite3_stmt *const *>(Query->result()->handle().constData());
            const int columns = sqlite3_column_count(st);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                FSpool.BeginRow();
                for (int c = 0; c < columns; ++c)
                    SqliteCell(st, c);
                if (!tick())
                    return false;
            }
            // Only SQLITE_DONE is the end of the rows; any other code means that the result is cut
            // short.
            if (rc != SQLITE_DONE) {
                if (!Cancelled(cancel))
                    *error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
                return false;
            }
            return true;
        }
        case TSpoolSource::Query: {
            const int columns = Query->record().count();
            while (QueryRows->Next()) {
                FSpool.BeginRow();
                for (int c = 0; c < columns; ++c)
                    FSpool.Value(QueryRows->Value(c));
                if (!tick())
                    return false;
            }
            if (Query->lastError().isValid() && Query->lastError().type() != QSqlError::NoError) {
                if (!Cancelled(cancel))
                    *error = DriverErrorText(db, Query->lastError());
                return false;
            }
            return true;
        }
        }
        return false;
    }
    // The value the SQLite driver gives for the cell, kept in the spool.
    void SqliteCell(sqlite3_stmt *st, int c)
    {
        // Asked for every cell because SQLite types values, not columns: one column may hold an
        // integer in one row and text in the next.
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: FSpool.Int64(sqlite3_column_int64(st, c)); return;
        case SQLITE_FLOAT: FSpool.Double(sqlite3_column_double(st, c)); return;
        case SQLITE_NULL: FSpool.Null(QMetaType::QString); return;
        case SQLITE_BLOB: FSpool.Text(stBytes, sqlite3_column_blob(st, c), sqlite3_column_bytes(st, c)); return;
        default: {
            const auto *text = sqlite3_column_text(st, c);
            // Asked after sqlite3_column_text, so that the count is that of the UTF-8 form.
            const int n = sqlite3_column_bytes(st, c);
            // Pure ASCII is stored at one byte a character, half of what UTF-16 takes, and reads
            // the same either way.
            bool ascii = true;
            for (int i = 0; i < n && ascii; ++i)
                ascii = text[i] < 0x80;
            // Other text goes as the driver reads it: SQLite's own UTF-16.
            if (ascii)
                FSpool.Text(stUtf8, text, n);
            else
                FSpool.Text(stUtf16, sqlite3_column_text16(st, c), sqlite3_column_bytes16(st, c));
        }
        }
    }

    TRowSpool FSpool;
};

std::shared_ptr<TResultCursor> OpenSpooled(QSqlDatabase db, const TSQLExecRequest &req, TSQLExecOutcome &out)
{
    const int limit = req.FetchLimit;
    const bool stream = TMyResultStream::Available(db) && IsPlainQuery(req.Statement, req.Dialect);
    std::shared_ptr<TSpoolCursor> cursor;
    if (stream) {
        auto s = std::make_unique<TMyResultStream>();
        if (!s->Start(db, InlineParameters(db, req, req.Statement), &out.Error))
            return nullptr;
        out.Ok = true;
        // A statement without columns has nothing to read and ends here as a success without rows.
        out.IsSelect = !s->Columns().isEmpty();
        if (!out.IsSelect)
            return nullptr;
        for (const TStreamColumn &c : s->Columns()) {
            // FieldsFromRecord works on a record, so each column is put through one of its own.
            // The origin is then set from the names the stream gives.
            QSqlRecord rec;
            rec.append(c.Field);
            TResultField f = FieldsFromRecord(rec, db.driverName()).first();
            f.Origin.Known = true;
            f.Origin.Schema = c.Schema;
            f.Origin.Table = c.OrgTable;
            f.Origin.Column = c.OrgColumn;
            out.Fields << f;
        }
        const int n = out.Fields.size();
        while (out.Rows.size() <= limit && s->Next()) {
            TResultRow row(n);
            for (int c = 0; c < n; ++c)
                row[c] = s->Value(c);
            out.Rows.push_back(std::move(row));
        }
        if (!s->Error().isEmpty()) {
            out.Ok = false;
            out.Error = s->Error();
            return nullptr;
        }
        if (out.Rows.size() <= limit) {
            out.Total = out.Rows.size();
            return nullptr;
        }
        cursor = std::make_shared<TSpoolCursor>(n);
        cursor->Source = TSpoolSource::MyStream;
        cursor->StreamColumns = s->Columns();
        cursor->Stream = std::move(s);
    } else {
        auto q = std::make_unique<QSqlQuery>(db);
        q->setForwardOnly(true);
        q->setNumericalPrecisionPolicy(QSql::HighPrecision);
        // For engines other than Firebird and InterBase this leaves the statement as it is.
        const TExactRead read(db, req.Statement);
        // The rewritten text is bound from the original request, which works because the rewrites
        // keep the parameters in their order.
        if (!ExecBoundRequest(*q, read.Sql(), req)) {
            out.Error = DriverErrorText(db, q->lastError());
            return nullptr;
        }
        out.Ok = true;
        out.IsSelect = HandsBackRows(*q);
        if (!out.IsSelect) {
            out.RowsAffected = q->numRowsAffected();
            return nullptr;
        }
        out.Fields = read.Fields(*q, db.driverName());
        auto rows = std::make_unique<TExactRows>(*q);
        ReadFirstRows(*q, *rows, limit, out);
        if (q->lastError().isValid() && q->lastError().type() != QSqlError::NoError) {
            out.Ok = false;
            out.Error = DriverErrorText(db, q->lastError());
            return nullptr;
        }
        if (out.Rows.size() <= limit) {
            out.Total = out.Rows.size();
            return nullptr;
        }
        cursor = std::make_shared<TSpoolCursor>(out.Fields.size());
        const QVariant h = q->result() ? q->result()->handle() : QVariant();
        // Qt's SQLite driver names its handle type this way; a result with any other handle is
        // read through the query.
        cursor->Source = h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0 ? TSpoolSource::Sqlite : TSpoolSource::Query;
        // Moving the unique pointers leaves the QSqlQuery itself in place, so the reference held
        // by the row reader stays good.
        cursor->QueryRows = std::move(rows);
        cursor->Query = std::move(q);
    }
    if (!cursor->OpenSpool(&out.Error)) {
        out.Ok = false;
        cursor->Complete(db, nullptr, &out.Error); // gives the source back
        return nullptr;
    }
    // The source has already gone past these rows, so they have to enter the spool before Complete
    // adds the rest. That includes the extra one: with a limit of 500, 501 rows are stored and
    // only then is the outcome cut to 500.
    for (const TResultRow &r : out.Rows) {
        if (cursor->Source == TSpoolSource::MyStream) {
            // The spool keeps the stream's text; the first rows were read as values already.
            cursor->Spool().BeginRow();
            for (const QVariant &v : r)
                cursor->Spool().Value(v);
        } else {
            cursor->Spool().Row(r);
        }
    }
    out.Rows.resize(limit);
    out.MoreRows = true;
    return cursor;
}

// Items of the statement's own ORDER BY: [start, end) token ranges at depth 0.
QVector<QPair<int, int>> OwnOrderByItems(const QVector<TStatementToken> &t, int *clauseStart, int *clauseEnd)
{
    // The last ORDER BY at depth 0 counts; those of subqueries and window clauses stand deeper.
    // For "SELECT a FROM t ORDER BY a, b DESC LIMIT 5" the clause runs from token 4 to 10 and the
    // items are {6, 7} and {8, 10}. Without an ORDER BY the two outputs are left untouched.
    QVector<QPair<int, int>> items;
    int i = -1;
    for (int k = 0; k + 1 < t.size(); ++k)
        if (t[k].Depth == 0 && t[k].Upper == QLatin1String("ORDER") && t[k + 1].Upper == QLatin1String("BY"))
            i = k;
    if (i < 0)
        return items;
    *clauseStart = i;
    int k = i + 2, start = k;
    for (; k < t.size(); ++k) {
        const TStatementToken &x = t[k];
        // A comma between the arguments of a function stands deeper and does not split the item.
        if (x.Depth != 0)
            continue;
        if (x.Kind == TStatementToken::Word && (x.Upper == QLatin1String("LIMIT") || x.Upper == QLatin1String("OFFSET") ||
                                          x.Upper == QLatin1String("FETCH") || x.Upper == QLatin1String("FOR") ||
                                          x.Upper == QLatin1String("ROWS")))
            break;
        if (x.Kind == TStatementToken::Symbol && (x.Upper == QLatin1String(",") || x.Upper == QLatin1String(";"))) {
            items << qMakePair(start, k);
            start = k + 1;
            if (x.Upper == QLatin1String(";"))
                break;
        }
    }
    // The last item has no comma behind it and is added here; one closed by a semicolon was added
    // in the loop.
    if (start < k && (k >= t.size() || t[k].Upper != QLatin1String(";")))
        items << qMakePair(start, k);
    *clauseEnd = k;
    return items;
}

QString Unquoted(const QString &s)
{
    if (s.size() >= 2 && (s.front() == QLatin1Char('"') || s.front() == QLatin1Char('`') || s.front() == QLatin1Char('[')))
        return s.mid(1, s.size() - 2);
    return s;
}

} // namespace

bool TResultCursor::Suits(const QString &statement, TSQLDialect dialect)
{
    // A statement that changes data or brings its own limit is turned down even when it returns
    // rows.
    return ReturnsRows(statement, dialect) && !IsDataChanging(statement, dialect) && !HasOwnLimit(statement, dialect);
}

std::shared_ptr<TResultCursor> TResultCursor::Open(QSqlDatabase db, const TSQLExecRequest &req, TSQLExecOutcome &out,
                                                   const std::atomic_bool *cancel)
{
    out = TSQLExecOutcome();
    // Nothing has been sent at this point, so a cancel costs no trip to the server.
    if (Cancelled(cancel)) {
        out.Cancelled = true;
        out.Error = QStringLiteral("Cancelled before it ran");
        return nullptr;
    }
    std::shared_ptr<TResultCursor> cursor;
    if (db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL && IsPlainQuery(req.Statement, req.Dialect))
        cursor = OpenPg(db, req, out);
    else
        cursor = OpenSpooled(db, req, out);
    // A failure counts as a cancel whenever the flag is set, whatever error text the driver gave
    // for it.
    if (!out.Ok)
        out.Cancelled = Cancelled(cancel);
    // A null cursor is not a failure in itself: with out.Ok set, the rows in out are the whole
    // result or the statement had none.
    return cursor;
}

namespace {

// The tokens a look at the statement's own ORDER BY needs: its tail from the
// one reading of the text, the whole text only where that tail is too long.
QVector<TStatementToken> OrderByTokens(const QString &statement, TSQLDialect dialect)
{
    // The callers cut the statement by these tokens' positions, so even the tail's tokens have to
    // be placed by the whole text.
    QVector<TStatementToken> t;
    if (!OwnOrderByTokens(statement, dialect, &t))
        t = TokenizeStatement(statement, dialect);
    return t;
}

} // namespace

TSentStatement WithoutOwnOrderBy(const QString &statement, TSQLDialect dialect)
{
    const QVector<TStatementToken> t = OrderByTokens(statement, dialect);
    int from = -1, to = -1;
    // Without an ORDER BY the statement goes through with no edits.
    if (OwnOrderByItems(t, &from, &to).isEmpty())
        return EditedStatement(statement, dialect, {});
    // Cuts from ORDER up to the clause that follows, so a LIMIT or FOR stays, or to the end of the
    // text if none does. The blank put in keeps the words on both sides apart.
    const int start = t[from].Pos;
    const int end = to < t.size() ? t[to].Pos : int(statement.size());
    return EditedStatement(statement, dialect, {{start, end - start, QStringLiteral(" ")}}, true);
}

bool OrderFixesRows(const QString &statement, TSQLDialect dialect, const TResultKey &key, const QList<TResultField> &fields)
{
    // Other kinds of key are refused; a unique index, for one, may admit several rows with NULL,
    // which would tie.
    if (!key.Valid() || (key.KindText != QLatin1String("primary key") && !key.IsRowId()))
        return false;
    const QVector<TStatementToken> t = OrderByTokens(statement, dialect);
    int from = -1, to = -1;
    const QVector<QPair<int, int>> items = OwnOrderByItems(t, &from, &to);
    QStringList sorted;
    for (const auto &[a, b] : items) {
        // "NAME DESC NULLS LAST" shrinks from four tokens to the one that names the column.
        int e = b;
        // Direction and NULLS placement say nothing about which column it is.
        while (e > a && t[e - 1].Kind == TStatementToken::Word &&
               (t[e - 1].Upper == QLatin1String("ASC") || t[e - 1].Upper == QLatin1String("DESC") ||
                t[e - 1].Upper == QLatin1String("FIRST") || t[e - 1].Upper == QLatin1String("LAST") ||
                t[e - 1].Upper == QLatin1String("NULLS")))
            --e;
        if (e - a == 1 && t[a].Kind == TStatementToken::Word && t[a].Upper.front().isDigit()) {
            bool ok = false;
            // "ORDER BY 2" means fields[1]. A number outside the select list adds no name, so it
            // cannot help to cover the key.
            const int pos = t[a].Upper.toInt(&ok) - 1;
            if (ok && pos >= 0 && pos < fields.size())
                sorted << (fields[pos].Origin.Column.isEmpty() ? fields[pos].FieldName : fields[pos].Origin.Column);
            continue;
        }
        // A bare column, maybe qualified: the last name counts.
        const bool bare = (e - a) % 2 == 1 && std::all_of(t.begin() + a, t.begin() + e, [&](const TStatementToken &x) {
            // Names stand at even places and dots at odd ones: "s.t.id" passes with five tokens,
            // while "a + b" fails at its middle one.
            const int k = int(&x - t.data()) - a;
            return k % 2 == 0 ? (x.Kind == TStatementToken::Word || x.Kind == TStatementToken::QuotedName) : x.Upper == QLatin1String(".");
        });
        if (bare)
            sorted << Unquoted(statement.mid(t[e - 1].Pos, t[e - 1].Length));
    }
    // Every key column has to be among the sorted ones, in whatever order and with others between:
    // for a key of ID and LINE, "ORDER BY LINE, NAME, ID" is enough and "ORDER BY ID" is not,
    // since rows with the same ID could change places.
    for (const QString &k : key.ColumnNames)
        if (!sorted.contains(k, Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace qv
