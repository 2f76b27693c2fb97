// The CSV export of a PostgreSQL statement read through COPY ... TO STDOUT:
// the server formats every value as text, and each cell becomes the bytes
// the export writes for the value the driver would give, without building
// that value where the text says enough (dates and times without a time-zone
// lookup per value).
#pragma once

#include "editor/export/ExportFormats.h"

#include <QSqlDatabase>
#include <atomic>
#include <vector>

namespace qv {

struct TExportOutcome;

// How each column's text becomes its cell.
struct TPgCsvPlan {
    QList<TResultField> Fields;
    std::vector<quint32> Types; // the columns' type ids
};

// True when the statement is a query COPY takes and the driver reads every
// column's type as this export can from its text; the fields as the driver names them.
bool PlanPgCopyCsv(QSqlDatabase db, const QString &statement, TPgCsvPlan *plan);

// Streams the statement's rows through COPY into the writer (its header written
// already); false with out's error or cancel set.
bool PgCopyCsvRows(QSqlDatabase db, const QString &statement, const TPgCsvPlan &plan, TResultExportWriter &writer,
                   std::atomic<qint64> *progress, const std::atomic_bool *cancel, TExportOutcome &out);

// One COPY text line as CSV cells (no line end), for the parts of the export
// that can be checked without a server; false when the line does not fit the plan.
bool AppendPgCopyCsvLine(std::string_view line, const TPgCsvPlan &plan, QByteArray &out);

} // namespace qv
