// What the file import holds between reading rows and storing them: batches
// of rows (their cells, lines of the file and encoded text), and the ways of
// storing a batch in the target table (COPY on PostgreSQL, multi-row INSERTs
// prepared once or of literals on MySQL, a row statement of the library itself
// on SQLite, prepared INSERTs elsewhere).
#pragma once

#include "explorer/localdata/LocalDataImport.h"

#include <QSqlDatabase>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The target of one import: the plan, its columns and what the table says of them.
struct TImportTarget {
    QSqlDatabase Db;
    const TImportPlan *Plan = nullptr;
    QStringList Columns;            // target columns, in mapping order
    std::vector<QMetaType> Types;   // as the driver reports them
    std::vector<bool> Required;     // NOT NULL
    std::vector<int> Sources;       // the file's field feeding each
};

// One value of a held row; its text (numbers too) lives in the batch.
struct THeldCell {
    TLocalCell::TKind Kind = TLocalCell::Null;
    bool HasText = false;
    // Int of an Integer, Dbl of a Real: a batch holds many cells, so they share their room.
    union {
        qint64 Int = 0;
        double Dbl;
    };
    size_t Offset = 0;
    size_t Size = 0;
};

struct THeldRow {
    qint64 Position = 0;
    size_t EncodedEnd = 0;   // end of the row's slice of Encoded
    int NullInRequired = -1; // a NOT NULL column the row has no value for
};

// Rows read from the file and held until the database took them.
class THeldBatch {
public:
    explicit THeldBatch(const TImportTarget &target) : FTarget(&target) {}

    // Holds the source's current row: the cells of the mapped fields.
    void Hold(qint64 position, const std::vector<TLocalCell> &cells);
    void Clear();
    // Room for rows and bytes, so filling the batch moves nothing.
    void Reserve(size_t rows, size_t textBytes, size_t encodedBytes);
    size_t Size() const { return Rows.size(); }
    // The cell as the source gave it, its bytes in this batch.
    TLocalCell Cell(size_t row, int column) const;
    const THeldCell &Held(size_t row, int column) const { return Cells[row * size_t(FTarget->Columns.size()) + size_t(column)]; }
    // The value is bound or written as NULL (the rule of ImportBindValue).
    bool IsNull(const THeldCell &c) const
    {
        return c.Kind == TLocalCell::Null || ((c.HasText || c.Kind == TLocalCell::Text) && c.Size == 0 && FTarget->Plan->EmptyAsNull);
    }
    std::string_view Text(const THeldCell &c) const { return std::string_view(Texts.data() + c.Offset, c.Size); }
    // The encoded text of rows [from, to).
    std::string_view EncodedRows(size_t from, size_t to) const;
    // Ends the last held row's slice of Encoded.
    void EndEncodedRow() { Rows.back().EncodedEnd = Encoded.size(); }
    bool AnyNullInRequired() const { return FAnyNullInRequired; }

    std::vector<THeldRow> Rows;
    std::vector<THeldCell> Cells;
    std::string Texts;
    std::string Encoded;
    // Set by the writer's EncodeRow: a row that the stream's statement cannot
    // take, so the batch goes in a statement of its own.
    bool Apart = false;

private:
    const TImportTarget *FTarget;
    bool FAnyNullInRequired = false;
};

// How the database refused rows: its message and the batch index of the
// row it names, -1 when it names none.
struct TImportRefusal {
    QString Message;
    qint64 Row = -1;
};

// One way of storing held rows. Everything but EncodeRow runs on the thread
// that owns the connection.
class TImportWriter {
public:
    virtual ~TImportWriter() = default;
    // The rows, and the bytes (held and encoded text and 8 a cell), that make one batch.
    virtual size_t BatchRows() const = 0;
    // The rows of the first batch, the batches after it growing to BatchRows:
    // a server that waits for nothing but the first batch starts sooner.
    virtual size_t FirstBatchRows() const { return BatchRows(); }
    virtual size_t BatchBytes() const { return size_t(4) << 20; }
    // On the reading thread, touching no connection: encodes the last held row.
    virtual void EncodeRow(THeldBatch &) const {}
    // Before the batch is stored, while the one before may still run on the server.
    virtual void Prepare(THeldBatch &) {}
    // Starts storing the whole batch; Finish tells how it went.
    virtual void Start(const THeldBatch &) {}
    virtual bool Finish(const THeldBatch &batch, TImportRefusal *why) { return Store(batch, 0, batch.Size(), why); }
    // Whether count rows can go in one statement.
    virtual bool Takes(size_t count) const { return count > 0; }
    // Stores rows [from, to) in one statement; false with the refusal, and nothing stored.
    virtual bool Store(const THeldBatch &batch, size_t from, size_t to, TImportRefusal *why) = 0;

    // Whether every batch can go into one statement that runs as long as the
    // import (PostgreSQL's COPY), so the server never waits between batches.
    virtual bool Streams() const { return false; }
    // Whether the batch can go into that statement; one that cannot goes alone
    // after the batches before it were stored.
    virtual bool StreamTakes(const THeldBatch &batch) const { return !batch.Apart; }
    // The batches one statement of the stream takes before it ends and the
    // next starts: a refused row takes back those, held until then.
    virtual size_t StreamSegmentBatches() const { return 4; }
    // Sends the batch's rows into that statement, starting it for the first
    // batch; false when the statement could not start.
    virtual bool StreamBatch(const THeldBatch &) { return false; }
    // Ends the statement; false when the server refused a row of it (or
    // abandon was set), and then nothing of the stream is kept. why, when
    // given, receives the refusal, its Row counting the rows of the stream.
    virtual bool EndStream(bool abandon, TImportRefusal *why = nullptr)
    {
        (void)abandon;
        (void)why;
        return false;
    }
};

// The fastest writer the connection offers; null with the reason when the
// statements cannot be prepared.
std::unique_ptr<TImportWriter> MakeImportWriter(const TImportTarget &target, QString *error);

} // namespace qv
