#include "explorer/localdata/LocalDataImport.h"

#include "explorer/localdata/ImportRows.h"
#include "explorer/localdata/ImportWriters.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qv {

namespace {

// Reads the file on a thread of its own and hands full batches to the thread
// that stores them, so reading the next rows overlaps with the server
// storing the last ones. A few batches go round, so memory stays flat; six
// free ones let a reader that the machine held back a moment catch up unseen.
class TBatchReader {
public:
    // held: batches the storing side keeps besides those it works on.
    TBatchReader(TLocalRowSource &source, const TImportTarget &target, const TImportWriter &writer, TLocalLoadProgress *progress,
                 int held = 0)
        : FSource(source), FWriter(writer), FProgress(progress)
    {
        for (int i = 0; i < 6 + held; ++i) {
            FBatches.push_back(std::make_unique<THeldBatch>(target));
            FFree.push_back(FBatches.back().get());
        }
        FThread = std::thread([this] { Run(); });
    }
    ~TBatchReader() { Stop(); }

    // The next full batch in file order; null at the end, after a read error
    // (Error() then tells it) or after Stop.
    THeldBatch *Take()
    {
        std::unique_lock<std::mutex> lock(FMutex);
        FChanged.wait(lock, [this] { return !FFull.empty() || FEnded || FStopped; });
        if (FStopped || FFull.empty())
            return nullptr;
        THeldBatch *b = FFull.front();
        FFull.pop_front();
        return b;
    }
    void Recycle(THeldBatch *b)
    {
        if (!b)
            return;
        std::lock_guard<std::mutex> lock(FMutex);
        FFree.push_back(b);
        FChanged.notify_all();
    }
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStopped = true;
        }
        FChanged.notify_all();
        if (FThread.joinable())
            FThread.join();
    }
    // Set once Take returned null at the end.
    QString Error()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FError;
    }
    qint64 RowsRead() const { return FRows; }

private:
    void Run()
    {
        size_t maxRows = FWriter.FirstBatchRows();
        const size_t maxBytes = FWriter.BatchBytes();
        for (;; maxRows = std::min(FWriter.BatchRows(), maxRows * 4)) {
            THeldBatch *b = nullptr;
            {
                std::unique_lock<std::mutex> lock(FMutex);
                FChanged.wait(lock, [this] { return !FFree.empty() || FStopped; });
                if (FStopped)
                    return;
                b = FFree.back();
                FFree.pop_back();
            }
            b->Clear();
            // The bytes a row took so far tell the room the batch needs.
            if (FRows > 0)
                b->Reserve(maxRows, std::min(maxBytes, size_t(FTexts / FRows + 1) * maxRows),
                           std::min(maxBytes, size_t(FEncoded / FRows + 1) * maxRows));
            bool ended = false;
            QString error;
            while (b->Size() < maxRows && b->Texts.size() + b->Encoded.size() + 8 * b->Cells.size() < maxBytes) {
                if (FProgress && (FRows & 255) == 0) {
                    FProgress->Rows = FRows.load();
                    FProgress->Bytes = FSource.BytesRead();
                    if (FProgress->Cancel) {
                        ended = true; // the storing thread tells the cancel
                        break;
                    }
                }
                if (!FSource.Next()) {
                    ended = true;
                    error = FSource.Error();
                    break;
                }
                ++FRows;
                b->Hold(FSource.Position(), FSource.Cells());
                FWriter.EncodeRow(*b);
            }
            FTexts += qint64(b->Texts.size());
            FEncoded += qint64(b->Encoded.size());
            std::lock_guard<std::mutex> lock(FMutex);
            if (b->Size() && error.isEmpty())
                FFull.push_back(b);
            else
                FFree.push_back(b);
            if (ended) {
                FEnded = true;
                FError = error;
            }
            FChanged.notify_all();
            if (ended)
                return;
        }
    }

    TLocalRowSource &FSource;
    const TImportWriter &FWriter;
    TLocalLoadProgress *FProgress;
    std::vector<std::unique_ptr<THeldBatch>> FBatches;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<THeldBatch *> FFull;
    std::vector<THeldBatch *> FFree;
    bool FEnded = false;
    bool FStopped = false;
    QString FError;
    std::atomic<qint64> FRows{0};
    qint64 FTexts = 0, FEncoded = 0; // the bytes the rows read so far held and encoded to
    std::thread FThread;
};

// Stores batches through the writer, and where the database refuses rows,
// finds each refused one: the rows before a named row go again in one
// statement, the named row alone (to skip it or stop with its reason), the
// rest in halves; a refusal that names no row splits its rows in halves. So
// a few bad rows cost a few statements, and every row is stored once.
class TBatchStore {
public:
    TBatchStore(TImportWriter &writer, const TImportPlan &plan, const QString &positionName, TImportResult &result)
        : FWriter(writer), FPlan(plan), FPositionName(positionName), FResult(result)
    {
    }

    // The text of the row that stopped the run.
    const QString &StopError() const { return FStopError; }

    // Stores a batch whose first statement over all its rows already failed with why.
    bool Recover(const THeldBatch &b, const TImportRefusal &why) { return Range(b, 0, b.Size(), &why); }

    // Stores a batch row run by row run around the rows refused before any statement.
    bool Runs(const THeldBatch &b)
    {
        size_t start = 0;
        for (size_t i = 0; i < b.Size(); ++i) {
            const int column = b.Rows[i].NullInRequired;
            if (column < 0)
                continue;
            if (i > start && !Range(b, start, i, nullptr))
                return false;
            if (!Refuse(b, i, QStringLiteral("the column %1 does not accept NULL").arg(FPlan.Mapping[size_t(column)].TargetColumn)))
                return false;
            start = i + 1;
        }
        return start >= b.Size() || Range(b, start, b.Size(), nullptr);
    }

private:
    bool Range(const THeldBatch &b, size_t from, size_t to, const TImportRefusal *first)
    {
        struct TSpan {
            size_t From, To;
        };
        std::vector<TSpan> todo{{from, to}}; // the last one is next
        auto halves = [&](size_t x, size_t y) {
            if (y <= x)
                return;
            if (y - x == 1) {
                todo.push_back({x, y});
                return;
            }
            const size_t mid = x + (y - x) / 2;
            todo.push_back({mid, y});
            todo.push_back({x, mid});
        };
        while (!todo.empty()) {
            const TSpan s = todo.back();
            todo.pop_back();
            TImportRefusal why;
            bool ok = false;
            if (first) {
                why = *first;
                first = nullptr;
            } else if (!FWriter.Takes(s.To - s.From)) {
                halves(s.From, s.To);
                continue;
            } else {
                ok = FWriter.Store(b, s.From, s.To, &why);
            }
            if (ok) {
                FResult.Imported += qint64(s.To - s.From);
                continue;
            }
            if (s.To - s.From == 1) {
                if (!Refuse(b, s.From, why.Message))
                    return false;
                continue;
            }
            if (why.Row >= qint64(s.From) && why.Row < qint64(s.To)) {
                const size_t k = size_t(why.Row);
                halves(k + 1, s.To);
                todo.push_back({k, k + 1});
                if (k > s.From)
                    todo.push_back({s.From, k});
            } else {
                halves(s.From, s.To);
            }
        }
        return true;
    }

    bool Refuse(const THeldBatch &b, size_t row, const QString &why)
    {
        const QString text = QStringLiteral("%1 %2: %3").arg(FPositionName).arg(b.Rows[row].Position).arg(why);
        if (!FPlan.SkipRowsWithErrors) {
            FStopError = text;
            return false;
        }
        ++FResult.Skipped;
        return true;
    }

    TImportWriter &FWriter;
    const TImportPlan &FPlan;
    QString FPositionName;
    TImportResult &FResult;
    QString FStopError;
};

} // namespace

TImportResult RunImportOn(QSqlDatabase db, const TImportPlan &plan, TLocalLoadProgress *progress)
{
    TImportResult r;
    QString reason;
    TLocalReadOptions options;
    options.Decoding = plan.Decoding;
    // The transaction takes back the rows before a bad byte: the file is read once.
    options.CheckWhileReading = true;
    options.CheckedStamp = plan.CheckedStamp;
    std::unique_ptr<TLocalRowSource> src = MakeLocalRowSource(plan.Path, options, &reason);
    if (!src || !src->Open()) {
        r.Error = src ? src->Error() : reason;
        return r;
    }
    if (progress)
        progress->TotalBytes = src->TotalBytes();
    TImportTarget target;
    target.Db = db;
    target.Plan = &plan;
    {
        QSqlQuery probe(db);
        if (!probe.exec(ImportProbeSql(plan.Schema, plan.Table, plan.Dialect))) {
            r.Error = DriverErrorText(db, probe.lastError());
            return r;
        }
        const QSqlRecord rec = probe.record();
        for (const ImportColumnMapping &m : plan.Mapping) {
            target.Columns << m.TargetColumn;
            target.Sources.push_back(m.SourceIndex);
            const int i = rec.indexOf(m.TargetColumn);
            target.Types.push_back(i >= 0 ? rec.field(i).metaType() : QMetaType());
            // The Firebird driver turns NULL for a NOT NULL column into zero instead of letting the server refuse it.
            target.Required.push_back(i >= 0 && rec.field(i).requiredStatus() == QSqlField::Required);
        }
    }
    if (!db.transaction()) {
        r.Error = DriverErrorText(db, db.lastError());
        return r;
    }
    std::unique_ptr<TImportWriter> writer = MakeImportWriter(target, &r.Error);
    if (!writer) {
        r.PrepareFailed = true;
        db.rollback();
        return r;
    }
    auto stop = [&](const QString &error) {
        db.rollback();
        r.Ok = false;
        r.Imported = 0;
        r.Skipped = 0;
        r.Error = error;
        return r;
    };
    auto cancelled = [&] {
        stop(QString());
        r.Cancelled = true;
        return r;
    };
    if (progress && progress->Cancel)
        return cancelled();
    auto commit = [&](qint64 rowsRead) {
        writer.reset();
        if (!db.commit()) {
            const QString why = DriverErrorText(db, db.lastError());
            return stop(why);
        }
        if (progress) {
            progress->Rows = rowsRead;
            progress->Bytes = src->TotalBytes();
        }
        r.Ok = true;
        return r;
    };

    TBatchStore store(*writer, plan, src->PositionName(), r);
    // A writer that streams sends the batches into one statement after the
    // other, so the server stores rows without a pause while the next batches
    // are read. A statement ends every few batches, which stay held until the
    // server took them: a row it refuses takes back only those, and they go
    // again from memory batch by batch, where the refused row is found and
    // skipped or named. The file is read once either way.
    if (writer->Streams()) {
        const size_t SegmentBatches = writer->StreamSegmentBatches();
        TBatchReader reader(*src, target, *writer, progress, int(SegmentBatches));
        std::vector<THeldBatch *> segment; // sent into the open statement
        auto release = [&] {
            for (THeldBatch *b : segment)
                reader.Recycle(b);
            segment.clear();
        };
        auto abandon = [&](const QString &error) {
            if (!segment.empty())
                writer->EndStream(true);
            release();
            reader.Stop();
            return stop(error);
        };
        // One batch outside the stream; known: the refusal the stream gave for its rows.
        auto storeAlone = [&](const THeldBatch &b, const TImportRefusal *known) {
            if (b.AnyNullInRequired())
                return store.Runs(b);
            if (known)
                return store.Recover(b, *known);
            TImportRefusal why;
            if (writer->Store(b, 0, b.Size(), &why)) {
                r.Imported += qint64(b.Size());
                return true;
            }
            return store.Recover(b, why);
        };
        // False when a refused row stops the run (StopError tells it).
        auto endSegment = [&] {
            if (segment.empty())
                return true;
            TImportRefusal why;
            if (writer->EndStream(false, &why)) {
                for (const THeldBatch *b : segment)
                    r.Imported += qint64(b->Size());
                release();
                return true;
            }
            qint64 row = why.Row; // counted from the segment's first row
            bool going = true;
            for (const THeldBatch *b : segment) {
                const qint64 size = qint64(b->Size());
                TImportRefusal mine = why;
                mine.Row = row;
                going = going && storeAlone(*b, row >= 0 && row < size ? &mine : nullptr);
                if (row >= 0)
                    row -= size;
            }
            release();
            return going;
        };
        while (THeldBatch *next = reader.Take()) {
            if (progress && progress->Cancel) {
                reader.Recycle(next);
                break;
            }
            if (next->AnyNullInRequired() || !writer->StreamTakes(*next)) {
                // The batch goes alone (its rows named where NULL is refused); the stream before it ends first.
                const bool going = endSegment() && storeAlone(*next, nullptr);
                reader.Recycle(next);
                if (!going)
                    return abandon(store.StopError());
                continue;
            }
            if (!writer->StreamBatch(*next)) {
                // The statement did not start: the batch goes alone, which tells the reason.
                const bool going = storeAlone(*next, nullptr);
                reader.Recycle(next);
                if (!going)
                    return abandon(store.StopError());
                continue;
            }
            segment.push_back(next);
            if (segment.size() >= SegmentBatches && !endSegment())
                return abandon(store.StopError());
        }
        if (progress && progress->Cancel) {
            abandon(QString());
            r.Cancelled = true;
            return r;
        }
        const QString readError = reader.Error();
        if (!readError.isEmpty())
            return abandon(readError);
        if (!endSegment())
            return abandon(store.StopError());
        reader.Stop();
        return commit(reader.RowsRead());
    }

    TBatchReader reader(*src, target, *writer, progress);
    THeldBatch *running = nullptr; // started, its outcome not read yet
    auto fail = [&](THeldBatch *held, const QString &error) {
        reader.Recycle(held);
        reader.Stop();
        return stop(error);
    };
    for (;;) {
        if (progress && progress->Cancel) {
            if (running) {
                TImportRefusal ignored;
                writer->Finish(*running, &ignored);
            }
            fail(running, QString());
            r.Cancelled = true;
            return r;
        }
        THeldBatch *next = reader.Take();
        if (next)
            writer->Prepare(*next);
        if (running) {
            TImportRefusal why;
            if (writer->Finish(*running, &why))
                r.Imported += qint64(running->Size());
            else if (!store.Recover(*running, why)) {
                reader.Recycle(next);
                return fail(running, store.StopError());
            }
            reader.Recycle(running);
            running = nullptr;
        }
        if (!next)
            break;
        if (!next->AnyNullInRequired() && writer->Takes(next->Size())) {
            writer->Start(*next);
            running = next;
        } else {
            if (!store.Runs(*next))
                return fail(next, store.StopError());
            reader.Recycle(next);
        }
    }
    reader.Stop();
    if (progress && progress->Cancel)
        return cancelled();
    const QString readError = reader.Error();
    if (!readError.isEmpty())
        return stop(readError);
    return commit(reader.RowsRead());
}

TImportResult RunImport(const QStringList &connectionParams, const TImportPlan &plan, TLocalLoadProgress *progress)
{
    TDBConnection conn;
    QString error;
    if (!conn.OpenCopy(connectionParams, &error)) {
        TImportResult r;
        r.Error = error;
        return r;
    }
    return RunImportOn(conn.Database(), plan, progress);
}

} // namespace qv
