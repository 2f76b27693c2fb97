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
#include <limits>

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

bool PgCopyCsvRows(QSqlDatabase db, const QString &statement, const TPgCsvPlan &plan, TResultExportWriter &w,
                   std::atomic<qint64> *progress, const std::atomic_bool *cancel, TExportOutcome &out)
{
    TPgCsvConverter converter(plan);
    bool badLine = false;
    auto row = [&](std::string_view line) {
        QByteArray &o = w.Output();
        if (!converter.AppendLine(line, o)) {
            badLine = true;
            return false;
        }
        o += "\r\n";
        w.RowAdded();
        if ((w.RowsWritten() & 1023) == 0) {
            if (progress)
                *progress = w.RowsWritten();
            if ((cancel && cancel->load()) || w.Failed())
                return false;
        }
        return true;
    };
    QString error;
    const bool ok = PgCopyOut(db, QStringLiteral("COPY (") + CleanStatement(statement) + QStringLiteral(") TO STDOUT"), row, &error);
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
