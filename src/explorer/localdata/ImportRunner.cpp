#include "explorer/localdata/LocalDataImport.h"

#include "explorer/localdata/ImportRows.h"
#include "platform/Connection.h"
#include "platform/ConnectionNative.h"
#include "platform/ConnectionText.h"
#include "platform/PgCopy.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

// Engines whose transaction refuses every statement after a failed one until
// a rollback: skipping a row there needs a savepoint around each row.
// Engines that take many rows in one INSERT ... VALUES (...),(...) statement
// get rows in batches: one round trip per row is far too slow on a server.
struct TImportDialectRule {
    TSQLDialect Dialect;
    bool FailureAbortsTransaction;
    bool MultiRowValues;
};
const TImportDialectRule ImportRules[] = {
    {sdPostgreSQL, true, true},
    {sdMySQL, false, true},
    {sdSQLite, false, true},
    {sdStandard, false, false},
};

const TImportDialectRule &ImportRule(TSQLDialect d)
{
    for (const TImportDialectRule &r : ImportRules)
        if (r.Dialect == d)
            return r;
    return ImportRules[std::size(ImportRules) - 1];
}

bool FailureAbortsTransaction(TSQLDialect d) { return ImportRule(d).FailureAbortsTransaction; }
bool MultiRowValues(TSQLDialect d) { return ImportRule(d).MultiRowValues; }

QString ImportInsertRowsSql(const TImportPlan &plan, const QStringList &columns, int rows)
{
    const QString one = BuildImportInsertSQL(plan.Schema, plan.Table, columns, plan.Dialect);
    QString sql = one.left(one.indexOf(QStringLiteral(" VALUES (")) + 8);
    int k = 0;
    for (int r = 0; r < rows; ++r) {
        sql += r ? QStringLiteral(",(") : QStringLiteral("(");
        for (int c = 0; c < columns.size(); ++c)
            sql += (c ? QStringLiteral(",:p") : QStringLiteral(":p")) + QString::number(k++);
        sql += QLatin1Char(')');
    }
    return sql;
}

} // namespace

TImportResult RunImportOn(QSqlDatabase db, const TImportPlan &plan, TLocalLoadProgress *progress)
{
    TImportResult r;
    QString reason;
    std::unique_ptr<TLocalRowSource> src = MakeLocalRowSource(plan.Path, TLocalReadOptions(), &reason);
    if (!src || !src->Open()) {
        r.Error = src ? src->Error() : reason;
        return r;
    }
    if (progress)
        progress->TotalBytes = src->TotalBytes();
    QStringList columns;
    std::vector<QMetaType> types;
    std::vector<bool> required;
    {
        QSqlQuery probe(db);
        if (!probe.exec(ImportProbeSql(plan.Schema, plan.Table, plan.Dialect))) {
            r.Error = DriverErrorText(db, probe.lastError());
            return r;
        }
        const QSqlRecord rec = probe.record();
        for (const ImportColumnMapping &m : plan.Mapping) {
            columns << m.TargetColumn;
            const int i = rec.indexOf(m.TargetColumn);
            types.push_back(i >= 0 ? rec.field(i).metaType() : QMetaType());
            required.push_back(i >= 0 && rec.field(i).requiredStatus() == QSqlField::Required);
        }
    }
    if (!db.transaction()) {
        r.Error = DriverErrorText(db, db.lastError());
        return r;
    }
    QSqlQuery ins(db);
    if (!ins.prepare(BuildImportInsertSQL(plan.Schema, plan.Table, columns, plan.Dialect))) {
        r.PrepareFailed = true;
        r.Error = DriverErrorText(db, ins.lastError());
        db.rollback();
        return r;
    }
    const int width = int(plan.Mapping.size());
    // PostgreSQL takes batches through COPY, far faster than any INSERT.
    const bool copy = plan.Dialect == sdPostgreSQL && PgCopyAvailable(db);
    const int batchRows = copy ? 5000 : MultiRowValues(plan.Dialect) ? qBound(1, 20000 / qMax(1, width), 500) : 1;
    QString copySql;
    if (copy) {
        QStringList quoted;
        for (const QString &c : columns)
            quoted << ExplorerQuoteIdent(c, plan.Dialect);
        copySql = QStringLiteral("COPY ") + ExplorerQuoteName(plan.Schema, plan.Table, plan.Dialect) + QStringLiteral(" (") +
                  quoted.join(QStringLiteral(", ")) + QStringLiteral(") FROM STDIN");
    }
    QSqlQuery many(db);
    if (batchRows > 1 && !copy && !many.prepare(ImportInsertRowsSql(plan, columns, batchRows))) {
        r.PrepareFailed = true;
        r.Error = DriverErrorText(db, many.lastError());
        db.rollback();
        return r;
    }
    const bool abortsTx = FailureAbortsTransaction(plan.Dialect);
    QSqlQuery sp(db);
    QString stopError;

    struct TRow {
        qint64 Position = 0;
        std::vector<QVariant> Values;
        QString Refused;
        // COPY mode: the row as a COPY line, and its cells kept for a row-by-row retry.
        QByteArray Line;
        std::vector<TLocalCell> Cells;
        std::vector<std::string> Texts;
    };
    auto valuesOf = [&](const TRow &row) {
        if (!row.Values.empty() || row.Cells.empty())
            return row.Values;
        std::vector<QVariant> values;
        for (int i = 0; i < width; ++i) {
            TLocalCell c = row.Cells[size_t(i)];
            c.Bytes = row.Texts[size_t(i)];
            values.push_back(ImportBindValue(c, types[size_t(i)], plan.EmptyAsNull));
        }
        return values;
    };
    std::vector<TRow> batch;
    batch.reserve(size_t(batchRows));

    // One row on its own statement; false when the run must stop.
    auto single = [&](const TRow &row) {
        const std::vector<QVariant> values = valuesOf(row);
        for (int i = 0; i < width; ++i)
            ins.bindValue(i, values[size_t(i)]);
        const bool guard = plan.SkipRowsWithErrors && abortsTx;
        if (guard)
            sp.exec(QStringLiteral("SAVEPOINT qv_import_row"));
        if (row.Refused.isEmpty() && ins.exec()) {
            ++r.Imported;
            if (guard)
                sp.exec(QStringLiteral("RELEASE SAVEPOINT qv_import_row"));
            return true;
        }
        const QString why = QStringLiteral("%1 %2: %3")
                                .arg(src->PositionName())
                                .arg(row.Position)
                                .arg(row.Refused.isEmpty() ? DriverErrorText(db, ins.lastError()) : row.Refused);
        if (!plan.SkipRowsWithErrors) {
            stopError = why;
            return false;
        }
        ++r.Skipped;
        if (guard)
            sp.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_row"));
        return true;
    };
    // A full batch goes in one statement; a short one, or one the database
    // refused (undone to its savepoint), goes row by row to find the culprits.
    auto flush = [&] {
        bool ok = true;
        if (copy && batch.size() > 1) {
            QByteArray data;
            for (const TRow &row : batch)
                data += row.Line;
            sp.exec(QStringLiteral("SAVEPOINT qv_import_batch"));
            QString error;
            if (PgCopyRows(db, copySql, data, &error)) {
                r.Imported += qint64(batch.size());
                sp.exec(QStringLiteral("RELEASE SAVEPOINT qv_import_batch"));
                batch.clear();
                return true;
            }
            sp.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_batch"));
        } else if (int(batch.size()) == batchRows && batchRows > 1) {
            if (abortsTx)
                sp.exec(QStringLiteral("SAVEPOINT qv_import_batch"));
            int k = 0;
            for (const TRow &row : batch)
                for (const QVariant &v : row.Values)
                    many.bindValue(k++, v);
            if (many.exec()) {
                r.Imported += qint64(batch.size());
                if (abortsTx)
                    sp.exec(QStringLiteral("RELEASE SAVEPOINT qv_import_batch"));
                batch.clear();
                return true;
            }
            if (abortsTx)
                sp.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_batch"));
        }
        for (const TRow &row : batch)
            if (!(ok = single(row)))
                break;
        batch.clear();
        return ok;
    };
    auto stop = [&](const QString &error) {
        db.rollback();
        r.Ok = false;
        r.Imported = 0;
        r.Skipped = 0;
        r.Error = error;
        return r;
    };

    qint64 rows = 0;
    for (;;) {
        if (progress && (rows & 255) == 0) {
            progress->Rows = rows;
            progress->Bytes = src->BytesRead();
            if (progress->Cancel) {
                stop(QString());
                r.Cancelled = true;
                return r;
            }
        }
        if (!src->Next()) {
            if (!src->Error().isEmpty())
                return stop(src->Error());
            break;
        }
        ++rows;
        TRow row;
        row.Position = src->Position();
        const auto &cells = src->Cells();
        if (copy) {
            // The server reads numbers and ISO dates from their text whatever
            // the locale, so COPY takes each value as the file wrote it.
            for (int i = 0; i < width; ++i) {
                const int s = plan.Mapping[size_t(i)].SourceIndex;
                const TLocalCell cell = s >= 0 && size_t(s) < cells.size() ? cells[size_t(s)] : TLocalCell();
                const bool hasText = cell.HasText || cell.Kind == TLocalCell::Text || cell.Kind == TLocalCell::Blob;
                row.Texts.emplace_back(hasText ? std::string(cell.Bytes) : LocalCellText(cell).toStdString());
                row.Cells.push_back(cell);
                const bool isNull = cell.Kind == TLocalCell::Null || (hasText && cell.Bytes.empty() && plan.EmptyAsNull);
                if (i)
                    row.Line += '\t';
                if (isNull)
                    row.Line += "\\N";
                else if (cell.Kind == TLocalCell::Blob)
                    AppendPgCopyValue(row.Line, QByteArray(cell.Bytes.data(), qsizetype(cell.Bytes.size())));
                else
                    AppendPgCopyText(row.Line, row.Texts.back());
                if (required[size_t(i)] && isNull && row.Refused.isEmpty())
                    row.Refused = QStringLiteral("the column %1 does not accept NULL").arg(plan.Mapping[size_t(i)].TargetColumn);
            }
            row.Line += '\n';
        }
        for (int i = 0; i < width && !copy; ++i) {
            const int s = plan.Mapping[size_t(i)].SourceIndex;
            const TLocalCell cell = s >= 0 && size_t(s) < cells.size() ? cells[size_t(s)] : TLocalCell();
            row.Values.push_back(ImportBindValue(cell, types[size_t(i)], plan.EmptyAsNull));
            // The Firebird driver turns NULL for a NOT NULL column into zero instead of letting the server refuse it.
            if (required[size_t(i)] && row.Values.back().isNull() && row.Refused.isEmpty())
                row.Refused = QStringLiteral("the column %1 does not accept NULL").arg(plan.Mapping[size_t(i)].TargetColumn);
        }
        if (!row.Refused.isEmpty()) {
            if (!flush() || !single(row))
                return stop(stopError);
            continue;
        }
        batch.push_back(std::move(row));
        if (int(batch.size()) == batchRows && !flush())
            return stop(stopError);
    }
    if (!flush())
        return stop(stopError);
    ins.finish();
    many.finish();
    if (!db.commit()) {
        const QString why = DriverErrorText(db, db.lastError());
        return stop(why);
    }
    if (progress) {
        progress->Rows = rows;
        progress->Bytes = src->TotalBytes();
    }
    r.Ok = true;
    return r;
}

TImportResult RunImport(const QStringList &connectionParams, const TImportPlan &plan, TLocalLoadProgress *progress)
{
    TDBConnection conn;
    conn.Params = connectionParams;
    QString error;
    if (!conn.Open(&error)) {
        TImportResult r;
        r.Error = error;
        return r;
    }
    return RunImportOn(conn.Database(), plan, progress);
}

} // namespace qv
