#include "editor/export/ExportPgCopy.h"

#include "editor/export/ExportRunner.h"
#include "editor/results/ValueText.h"
#include "editor/exec/SQLExecStatement.h"
#include "platform/EngineText.h"
#include "platform/PgCopy.h"
#include "platform/SQLDialectInfo.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSqlField>
#include <QSqlRecord>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

namespace qv {

namespace {

// PostgreSQL type ids the driver gives a type other than text.
enum : quint32 {
    PgBool = 16, PgBytea = 17, PgInt8 = 20, PgInt2 = 21, PgRegProc = 24, PgInt4 = 23, PgOid = 26, PgXid = 28, PgCid = 29,
    PgFloat4 = 700, PgFloat8 = 701, PgAbsTime = 702, PgRelTime = 703, PgDate = 1082, PgTime = 1083, PgTimestamp = 1114,
    PgTimestampTz = 1184, PgTimeTz = 1266, PgNumeric = 1700
};

// The Qt type the PostgreSQL driver gives a column of this type (text for every type it does not know):
// the field types, and so the cells, are the ones the grid's rows have.
QMetaType DriverMetaType(quint32 oid)
{
    switch (oid) {
    case PgBool: return QMetaType(QMetaType::Bool);
    case PgInt8: return QMetaType(QMetaType::LongLong);
    case PgInt2:
    case PgInt4:
    case PgOid:
    case PgRegProc:
    case PgXid:
    case PgCid: return QMetaType(QMetaType::Int);
    case PgAbsTime:
    case PgRelTime: return QMetaType(QMetaType::QDate);
    case PgNumeric:
    case PgFloat4:
    case PgFloat8: return QMetaType(QMetaType::Double);
    case PgDate: return QMetaType(QMetaType::QDate);
    case PgTime:
    case PgTimeTz: return QMetaType(QMetaType::QTime);
    case PgTimestamp:
    case PgTimestampTz: return QMetaType(QMetaType::QDateTime);
    case PgBytea: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}

// Each cell is written from the server's text of the value, as the rows the
// grid reads hold it: no value is built where its text says enough.
class TPgCsvConverter {
public:
    explicit TPgCsvConverter(const TPgCsvPlan &plan) : FPlan(plan), FText(FileValueText())
    {
        for (const quint32 oid : plan.Types) {
            FKinds.push_back(PgTextCell(oid));
            FNulls.push_back(QVariant(DriverMetaType(oid)));
        }
        FCells.reserve(plan.Types.size());
    }

    bool AppendLine(std::string_view line, QByteArray &o)
    {
        const int n = int(FPlan.Types.size());
        if (!SplitPgCopyLine(line, n, FCells, FScratch))
            return false;
        for (int c = 0; c < n; ++c) {
            if (c)
                o += ',';
            const TPgCopyCell &cell = FCells[size_t(c)];
            const TFieldType t = FPlan.Fields[c].DataType;
            if (cell.Null)
                FText.AppendCsv(o, FNulls[size_t(c)], t);
            else
                FText.AppendCsvFromText(o, QByteArrayView(cell.Bytes.data(), qsizetype(cell.Bytes.size())), FKinds[size_t(c)], t);
        }
        return true;
    }

private:
    const TPgCsvPlan &FPlan;
    TValueText &FText;
    std::vector<TTextCell> FKinds;
    std::vector<QVariant> FNulls;
    std::vector<TPgCopyCell> FCells;
    std::string FScratch;
};

} // namespace

bool PlanPgCopyCsv(QSqlDatabase db, const QString &statement, TPgCsvPlan *plan)
{
    if (!PgCopyAvailable(db) || !IsPlainQuery(statement, sdPostgreSQL))
        return false;
    QVector<TPgColumn> columns;
    QString error;
    if (!PgDescribe(db, statement, &columns, &error) || columns.isEmpty())
        return false;
    plan->Fields.clear();
    plan->Types.clear();
    QSqlRecord rec;
    for (const TPgColumn &c : columns) {
        QSqlField f(c.Name, DriverMetaType(c.TypeOid));
        f.setSqlType(int(c.TypeOid));
        rec.append(f);
        plan->Types.push_back(c.TypeOid);
    }
    plan->Fields = FieldsFromRecord(rec, QString::fromLatin1(DialectInfo(sdPostgreSQL).QtDriver));
    return true;
}

namespace {

// The server's rows handed from the thread that receives them to the one that turns
// them into the file's lines, in chunks of whole lines. A few chunks go round, so
// memory stays flat whichever side is the slower.
class TCopyChunks {
public:
    static constexpr size_t ChunkBytes = 256 * 1024;

    TCopyChunks()
    {
        for (int i = 0; i < 4; ++i) {
            FFree.emplace_back();
            FFree.back().reserve(ChunkBytes + 4096);
        }
    }
    // An empty chunk to fill; false once the converting side stopped.
    bool TakeFree(std::string &chunk)
    {
        std::unique_lock<std::mutex> lock(FMutex);
        FChanged.wait(lock, [this] { return !FFree.empty() || FStopped; });
        if (FStopped)
            return false;
        chunk.swap(FFree.back());
        FFree.pop_back();
        chunk.clear();
        return true;
    }
    void PutFull(std::string &chunk)
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FFull.emplace_back();
        FFull.back().swap(chunk);
        FChanged.notify_all();
    }
    // The next filled chunk in order; false at the end.
    bool TakeFull(std::string &chunk)
    {
        std::unique_lock<std::mutex> lock(FMutex);
        FChanged.wait(lock, [this] { return !FFull.empty() || FEnded; });
        if (FFull.empty())
            return false;
        chunk.swap(FFull.front());
        FFull.pop_front();
        return true;
    }
    void GiveBack(std::string &chunk)
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FFree.emplace_back();
        FFree.back().swap(chunk);
        FChanged.notify_all();
    }
    // The receiving side sends no more.
    void End()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FEnded = true;
        FChanged.notify_all();
    }
    // The converting side takes no more.
    void Stop()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FStopped = true;
        FChanged.notify_all();
    }
    bool Stopped()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FStopped;
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<std::string> FFull;
    std::vector<std::string> FFree;
    bool FEnded = false;
    bool FStopped = false;
};

} // namespace

bool PgCopyCsvRows(QSqlDatabase db, const QString &statement, const TPgCsvPlan &plan, TResultExportWriter &w,
                   std::atomic<qint64> *progress, const std::atomic_bool *cancel, TExportOutcome &out)
{
    // The rows are turned into CSV and written on a thread of their own, so the
    // server's next rows come in meanwhile instead of waiting for that work.
    TCopyChunks chunks;
    bool badLine = false;
    std::thread convert([&] {
        TPgCsvConverter converter(plan); // its cell texts are this thread's own
        std::string chunk;
        bool going = true;
        while (going && chunks.TakeFull(chunk)) {
            for (size_t at = 0; going && at < chunk.size();) {
                const size_t end = chunk.find('\n', at);
                QByteArray &o = w.Output();
                if (!converter.AppendLine(std::string_view(chunk).substr(at, end - at), o)) {
                    badLine = true;
                    going = false;
                    break;
                }
                o += "\r\n";
                w.RowAdded();
                if ((w.RowsWritten() & 1023) == 0) {
                    if (progress)
                        *progress = w.RowsWritten();
                    going = !(cancel && cancel->load()) && !w.Failed();
                }
                at = end + 1;
            }
            chunks.GiveBack(chunk);
        }
        chunks.Stop();
    });
    std::string filling;
    bool receiving = chunks.TakeFree(filling);
    auto row = [&](std::string_view line) {
        if (!receiving)
            return false;
        filling.append(line);
        filling += '\n';
        if (filling.size() >= TCopyChunks::ChunkBytes) {
            chunks.PutFull(filling);
            receiving = !(cancel && cancel->load()) && chunks.TakeFree(filling);
        }
        return receiving;
    };
    QString error;
    bool ok = PgCopyOut(db, QStringLiteral("COPY (") + CleanStatement(statement) + QStringLiteral(") TO STDOUT"), row, &error);
    if (receiving && !filling.empty())
        chunks.PutFull(filling);
    chunks.End();
    convert.join();
    // Every row the server sent went through the converter unless it stopped first.
    ok = ok && !badLine && !w.Failed() && !(cancel && cancel->load());
    out.Rows = w.RowsWritten();
    if (ok)
        return true;
    if (cancel && cancel->load())
        out.Cancelled = true;
    else if (w.Failed())
        out.Error = w.ErrorString();
    else if (badLine)
        out.Error = QStringLiteral("The server sent a row that does not fit the statement's columns");
    else
        out.Error = error;
    return false;
}

bool AppendPgCopyCsvLine(std::string_view line, const TPgCsvPlan &plan, QByteArray &out)
{
    TPgCsvConverter converter(plan);
    return converter.AppendLine(line, out);
}

} // namespace qv
