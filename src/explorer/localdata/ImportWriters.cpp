#include "explorer/localdata/ImportWriters.h"

#include "explorer/localdata/ImportRows.h"
#include "platform/ConnectionNative.h"
#include "platform/ConnectionText.h"
#include "platform/PgCopy.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

void THeldBatch::Hold(qint64 position, const std::vector<TLocalCell> &cells)
{
    const TImportTarget &t = *FTarget;
    THeldRow row;
    row.Position = position;
    const int width = int(t.Columns.size());
    for (int i = 0; i < width; ++i) {
        const int s = t.Sources[size_t(i)];
        const TLocalCell cell = s >= 0 && size_t(s) < cells.size() ? cells[size_t(s)] : TLocalCell();
        THeldCell h;
        h.Kind = cell.Kind;
        h.HasText = cell.HasText;
        h.Int = cell.Int;
        h.Dbl = cell.Dbl;
        h.Offset = Texts.size();
        if (cell.Kind != TLocalCell::Null) {
            if (cell.HasText || cell.Kind == TLocalCell::Text || cell.Kind == TLocalCell::Blob)
                Texts.append(cell.Bytes);
            else // a number of a JSON file: the text a text column takes
                Texts.append(LocalCellText(cell).toStdString());
        }
        h.Size = Texts.size() - h.Offset;
        Cells.push_back(h);
        if (t.Required[size_t(i)] && row.NullInRequired < 0 && IsNull(h)) {
            row.NullInRequired = i;
            FAnyNullInRequired = true;
        }
    }
    Rows.push_back(row);
}

void THeldBatch::Clear()
{
    Rows.clear();
    Cells.clear();
    Texts.clear();
    Encoded.clear();
    FAnyNullInRequired = false;
}

TLocalCell THeldBatch::Cell(size_t row, int column) const
{
    const THeldCell &h = Held(row, column);
    TLocalCell c;
    c.Kind = h.Kind;
    c.HasText = h.HasText;
    c.Int = h.Int;
    c.Dbl = h.Dbl;
    c.Bytes = Text(h);
    return c;
}

bool THeldBatch::IsNull(const THeldCell &c) const
{
    return c.Kind == TLocalCell::Null || ((c.HasText || c.Kind == TLocalCell::Text) && c.Size == 0 && FTarget->Plan->EmptyAsNull);
}

std::string_view THeldBatch::EncodedRows(size_t from, size_t to) const
{
    const size_t start = from ? Rows[from - 1].EncodedEnd : 0;
    return std::string_view(Encoded.data() + start, Rows[to - 1].EncodedEnd - start);
}

namespace {

// Engines whose transaction refuses every statement after a failed one until
// a rollback: storing rows that may fail needs a savepoint around them.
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

QString InsertHead(const TImportTarget &t)
{
    const QString one = BuildImportInsertSQL(t.Plan->Schema, t.Plan->Table, t.Columns, t.Plan->Dialect);
    return one.left(one.indexOf(QStringLiteral(" VALUES (")) + 8);
}

QString ImportInsertRowsSql(const TImportTarget &t, int rows)
{
    QString sql = InsertHead(t);
    int k = 0;
    for (int r = 0; r < rows; ++r) {
        sql += r ? QStringLiteral(",(") : QStringLiteral("(");
        for (int c = 0; c < t.Columns.size(); ++c)
            sql += (c ? QStringLiteral(",:p") : QStringLiteral(":p")) + QString::number(k++);
        sql += QLatin1Char(')');
    }
    return sql;
}

// Prepared INSERTs of one row and of a full batch, values bound by ImportBindValue.
class TPreparedWriter : public TImportWriter {
public:
    explicit TPreparedWriter(const TImportTarget &t)
        : FTarget(t), FRule(ImportRule(t.Plan->Dialect)), FOne(t.Db), FMany(t.Db), FSavepoint(t.Db)
    {
        FBatchRows = FRule.MultiRowValues ? qBound(1, 20000 / qMax(1, int(t.Columns.size())), 500) : 1;
    }

    // checkOnly: the one-row statement only, to check the table and its columns.
    bool Init(QString *error, bool checkOnly)
    {
        if (!FOne.prepare(BuildImportInsertSQL(FTarget.Plan->Schema, FTarget.Plan->Table, FTarget.Columns, FTarget.Plan->Dialect))) {
            *error = DriverErrorText(FTarget.Db, FOne.lastError());
            return false;
        }
        if (checkOnly) {
            FOne.finish();
            return true;
        }
        if (FBatchRows > 1 && !FMany.prepare(ImportInsertRowsSql(FTarget, FBatchRows))) {
            *error = DriverErrorText(FTarget.Db, FMany.lastError());
            return false;
        }
        return true;
    }

    size_t BatchRows() const override { return size_t(FBatchRows); }
    bool Takes(size_t count) const override { return count == 1 || count == size_t(FBatchRows); }

    bool Store(const THeldBatch &b, size_t from, size_t to, TImportRefusal *why) override
    {
        const bool one = to - from == 1;
        QSqlQuery &q = one ? FOne : FMany;
        const int width = int(FTarget.Columns.size());
        int k = 0;
        for (size_t row = from; row < to; ++row)
            for (int i = 0; i < width; ++i)
                q.bindValue(k++, ImportBindValue(b.Cell(row, i), FTarget.Types[size_t(i)], FTarget.Plan->EmptyAsNull));
        // A single row needs its savepoint only when the run goes on after it fails.
        const bool guard = FRule.FailureAbortsTransaction && (!one || FTarget.Plan->SkipRowsWithErrors);
        const QString name = one ? QStringLiteral("qv_import_row") : QStringLiteral("qv_import_batch");
        if (guard)
            FSavepoint.exec(QStringLiteral("SAVEPOINT ") + name);
        if (q.exec()) {
            if (guard)
                FSavepoint.exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
            return true;
        }
        why->Message = DriverErrorText(FTarget.Db, q.lastError());
        why->Row = -1;
        if (guard)
            FSavepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
        return false;
    }

private:
    const TImportTarget &FTarget;
    const TImportDialectRule &FRule;
    QSqlQuery FOne, FMany, FSavepoint;
    int FBatchRows = 1;
};

// PostgreSQL: COPY in its text format, each value as the file wrote it (the
// server reads numbers and ISO dates from their text whatever the locale).
class TPgCopyWriter : public TImportWriter {
public:
    explicit TPgCopyWriter(const TImportTarget &t) : FTarget(t), FSavepoint(t.Db)
    {
        QStringList quoted;
        for (const QString &c : t.Columns)
            quoted << ExplorerQuoteIdent(c, t.Plan->Dialect);
        FCopySql = QStringLiteral("COPY ") + ExplorerQuoteName(t.Plan->Schema, t.Plan->Table, t.Plan->Dialect) + QStringLiteral(" (") +
                   quoted.join(QStringLiteral(", ")) + QStringLiteral(") FROM STDIN");
    }

    size_t BatchRows() const override { return 10000; }

    void EncodeRow(THeldBatch &b) const override
    {
        const size_t row = b.Size() - 1;
        for (int i = 0; i < int(FTarget.Columns.size()); ++i) {
            if (i)
                b.Encoded += '\t';
            const THeldCell &c = b.Held(row, i);
            if (b.IsNull(c))
                b.Encoded += "\\N";
            else if (c.Kind == TLocalCell::Blob)
                AppendPgCopyBytes(b.Encoded, b.Text(c));
            else
                AppendPgCopyText(b.Encoded, b.Text(c));
        }
        b.Encoded += '\n';
        b.EndEncodedRow();
    }

    bool Store(const THeldBatch &b, size_t from, size_t to, TImportRefusal *why) override
    {
        FSavepoint.exec(QStringLiteral("SAVEPOINT qv_import_batch"));
        TPgCopyIn copy(FTarget.Db);
        TPgCopyRefusal refusal;
        bool ok = copy.Begin(FCopySql, &refusal.Message);
        if (ok) {
            copy.Put(b.EncodedRows(from, to));
            ok = copy.End(&refusal);
        }
        if (ok) {
            FSavepoint.exec(QStringLiteral("RELEASE SAVEPOINT qv_import_batch"));
            return true;
        }
        FSavepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_batch"));
        why->Message = refusal.Message;
        why->Row = refusal.Line > 0 && refusal.Line <= qint64(to - from) ? qint64(from) + refusal.Line - 1 : -1;
        return false;
    }

private:
    const TImportTarget &FTarget;
    QSqlQuery FSavepoint;
    QString FCopySql;
};

} // namespace

std::unique_ptr<TImportWriter> MakeImportWriter(const TImportTarget &target, QString *error)
{
    std::unique_ptr<TImportWriter> bulk;
    if (target.Plan->Dialect == sdPostgreSQL && PgCopyAvailable(target.Db)) {
        bulk = std::make_unique<TPgCopyWriter>(target);
    }
    // The prepared statement also checks the table and its columns for the bulk paths.
    auto prepared = std::make_unique<TPreparedWriter>(target);
    if (!prepared->Init(error, bulk != nullptr))
        return nullptr;
    if (bulk)
        return bulk;
    return prepared;
}

} // namespace qv
