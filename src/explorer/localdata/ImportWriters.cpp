#include "explorer/localdata/ImportWriters.h"

#include "explorer/localdata/ImportRows.h"
#include "platform/ByteScan.h"
#include "platform/ConnectionNative.h"
#include "platform/CsvReader.h"
#include "platform/SqlQuote.h"
#include "platform/MyStatement.h"
#include "platform/PgCopy.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace qv {

void THeldBatch::Hold(qint64 position, const std::vector<TLocalCell> &cells)
{
    const TImportTarget &t = *FTarget;
    THeldRow row;
    row.Position = position;
    const int width = int(t.Columns.size());
    for (int i = 0; i < width; ++i) {
        const int s = t.Sources[size_t(i)];
        static const TLocalCell None;
        const TLocalCell &cell = s >= 0 && size_t(s) < cells.size() ? cells[size_t(s)] : None;
        THeldCell h;
        h.Kind = cell.Kind;
        h.HasText = cell.HasText;
        if (cell.Kind == TLocalCell::Real)
            h.Dbl = cell.Dbl;
        else
            h.Int = cell.Int;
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

void THeldBatch::Reserve(size_t rows, size_t textBytes, size_t encodedBytes)
{
    Rows.reserve(rows);
    Cells.reserve(rows * size_t(FTarget->Columns.size()));
    Texts.reserve(textBytes);
    Encoded.reserve(encodedBytes);
}

void THeldBatch::Clear()
{
    Rows.clear();
    Cells.clear();
    Texts.clear();
    Encoded.clear();
    Apart = false;
    FAnyNullInRequired = false;
}

TLocalCell THeldBatch::Cell(size_t row, int column) const
{
    const THeldCell &h = Held(row, column);
    TLocalCell c;
    c.Kind = h.Kind;
    c.HasText = h.HasText;
    if (h.Kind == TLocalCell::Real)
        c.Dbl = h.Dbl;
    else
        c.Int = h.Int;
    c.Bytes = Text(h);
    return c;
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
// Drivers that turn a text bound to a number, date or boolean into a value of
// their own (the Firebird driver stores 'many' as 0) never see such a text.
struct TImportDialectRule {
    TSQLDialect Dialect;
    bool FailureAbortsTransaction;
    bool MultiRowValues;
    bool DriverCoercesText;
};
const TImportDialectRule ImportRules[] = {
    {sdPostgreSQL, true, true, false},
    {sdMySQL, false, true, false},
    {sdSQLite, false, true, false},
    {sdFirebird, false, false, true},
    {sdInterBase, false, false, true},
    {sdStandard, false, false, false},
};

bool IsIntegerType(int id)
{
    return ImportTakesWholeNumber(id) || id == QMetaType::Char;
}

// What a column of the type takes, when the value's text is none of it; empty for a text column.
QString TypedTargetName(int type)
{
    if (IsIntegerType(type))
        return QStringLiteral("a number");
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral("a number");
    case QMetaType::QDate: return QStringLiteral("a date");
    case QMetaType::QDateTime: return QStringLiteral("a date and time");
    case QMetaType::QTime: return QStringLiteral("a time");
    case QMetaType::Bool: return QStringLiteral("true or false");
    default: return QString();
    }
}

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
        for (size_t row = from; row < to; ++row) {
            for (int i = 0; i < width; ++i) {
                const TLocalCell cell = b.Cell(row, i);
                const QVariant v = ImportBindValue(cell, FTarget.Types[size_t(i)], FTarget.Plan->EmptyAsNull);
                if (FRule.DriverCoercesText && !Converted(cell, v, FTarget.Types[size_t(i)].id())) {
                    why->Message = QStringLiteral("the column %1 takes %2, not '%3'")
                                       .arg(FTarget.Columns[i], TypedTargetName(FTarget.Types[size_t(i)].id()), v.toString());
                    why->Row = qint64(row);
                    return false;
                }
                q.bindValue(k++, v);
            }
        }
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
    // False for a text the rules left as text for a typed column (a valid
    // decimal stays text so that it keeps every digit).
    static bool Converted(const TLocalCell &cell, const QVariant &v, int type)
    {
        if (v.typeId() != QMetaType::QString || TypedTargetName(type).isEmpty())
            return true;
        double d;
        return (type == QMetaType::Double || type == QMetaType::Float) && ParseLocalReal(cell.Bytes, d);
    }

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
            quoted << QuoteSqlIdent(c, t.Plan->Dialect);
        FCopySql = QStringLiteral("COPY ") + QuoteSqlName({t.Plan->Schema, t.Plan->Table}, t.Plan->Dialect) + QStringLiteral(" (") +
                   quoted.join(QStringLiteral(", ")) + QStringLiteral(") FROM STDIN");
    }

    size_t BatchRows() const override { return 10000; }
    // The stream's server waits for nothing but the first batch.
    size_t FirstBatchRows() const override { return 1000; }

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

    bool Streams() const override { return true; }

    bool StreamBatch(const THeldBatch &b) override
    {
        if (!FStream) {
            if (!FSavepoint.exec(QStringLiteral("SAVEPOINT qv_import_stream")))
                return false;
            FStream = std::make_unique<TPgCopyIn>(FTarget.Db);
            QString error;
            if (!FStream->Begin(FCopySql, &error)) {
                FStream.reset();
                FSavepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_stream"));
                return false;
            }
        }
        // The client library holds what the socket does not take yet, so the batch may go back to the reader.
        FStream->Put(b.EncodedRows(0, b.Size()));
        return true;
    }

    bool EndStream(bool abandon, TImportRefusal *why) override
    {
        if (!FStream)
            return false;
        TPgCopyRefusal refusal;
        if (abandon)
            FStream->Abandon();
        const bool ok = FStream->End(&refusal) && !abandon;
        FStream.reset();
        // A kept segment's savepoint stays: the next segment's one of the same
        // name replaces it, which saves the server a round trip between loads.
        if (!ok)
            FSavepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_stream"));
        if (!ok && why) {
            why->Message = refusal.Message;
            why->Row = refusal.Line > 0 ? refusal.Line - 1 : -1;
        }
        return ok;
    }

private:
    const TImportTarget &FTarget;
    QSqlQuery FSavepoint;
    QString FCopySql;
    std::unique_ptr<TPgCopyIn> FStream;
};

void AppendNumber(std::string &out, qint64 v)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, size_t(r.ptr - digits));
}

// MySQL: multi-row INSERTs. A batch of the full number of rows goes through
// one statement prepared once, its values bound in the binary protocol, so
// the server parses no values; other batches, and the rows of a refused one,
// go as literals, each statement sent while the next is made. Values follow
// ImportBindValue's rules, with the text of the file where that converts to
// the same value, so nothing goes through a time zone or the locale.
class TMyInsertWriter : public TImportWriter {
public:
    // prepared: a full batch goes through a prepared statement, else every one as literals.
    explicit TMyInsertWriter(const TImportTarget &t, bool prepared = true) : FTarget(t), FMy(t.Db)
    {
        FHead = InsertHead(t).toStdString();
        // A statement stays well below the largest packet the server takes.
        FBatchBytes = size_t(qBound(qint64(16) << 10, FMy.Variable("max_allowed_packet", 1 << 20) / 4, qint64(512) << 10));
        const int width = int(t.Columns.size());
        // The server's work for each run grows faster than its placeholders:
        // a few thousand of them a statement run fastest.
        const int rows = qBound(1, 2000 / qMax(1, width), 250);
        if (FMy.Valid() && prepared && rows > 1) {
            std::string sql = FHead;
            for (int r = 0; r < rows; ++r) {
                sql += r ? ",(" : "(";
                for (int c = 0; c < width; ++c)
                    sql += c ? ",?" : "?";
                sql += ')';
            }
            TMyRefusal ignored; // the literals do it all then
            if (FMy.Prepare(sql, rows * width, &ignored))
                FPreparedRows = size_t(rows);
        }
    }

    bool Valid() const { return FMy.Valid(); }
    size_t BatchRows() const override { return FPreparedRows ? FPreparedRows : 5000; }
    size_t BatchBytes() const override { return FBatchBytes; }

    // Another writer encodes the batches: literals are made of the cells.
    void LeaveEncoded() { FOwnsEncoded = false; }

    void Prepare(THeldBatch &b) override
    {
        if (!FOwnsEncoded)
            return;
        b.Encoded.clear();
        // A batch for the prepared statement needs no literals, unless it is refused.
        if (Bindable(b))
            return;
        for (size_t row = 0; row < b.Size(); ++row) {
            EncodeRow(b.Encoded, b, row);
            b.Rows[row].EncodedEnd = b.Encoded.size();
        }
    }

    void Start(const THeldBatch &b) override
    {
        if (FOwnsEncoded ? b.Encoded.empty() : Bindable(b)) {
            const int width = int(FTarget.Columns.size());
            int k = 0;
            for (size_t row = 0; row < b.Size(); ++row)
                for (int i = 0; i < width; ++i)
                    BindCell(k++, b, b.Held(row, i), FTarget.Types[size_t(i)].id());
            FSendRefusal = TMyRefusal();
            FSent = FMy.Execute(&FSendRefusal);
            FExecuted = true;
            return;
        }
        FExecuted = false;
        Build(b, 0, b.Size());
        FSent = FMy.Send(FSql, &FSendRefusal);
    }

    bool Finish(const THeldBatch &b, TImportRefusal *why) override
    {
        TMyRefusal refusal = FSendRefusal;
        if (FSent && (FExecuted || FMy.Finish(&refusal)))
            return true;
        Refused(refusal, 0, b.Size(), why);
        return false;
    }

    bool Store(const THeldBatch &b, size_t from, size_t to, TImportRefusal *why) override
    {
        Build(b, from, to);
        TMyRefusal refusal;
        if (FMy.Run(FSql, &refusal))
            return true;
        Refused(refusal, from, to, why);
        return false;
    }

private:
    // Whether the batch goes through the prepared statement: its full number
    // of rows, and no time stamp with a zone, which only an expression converts.
    bool Bindable(const THeldBatch &b) const
    {
        return FPreparedRows && b.Size() == FPreparedRows && !HasZonedTime(b, 0, b.Size());
    }

public:
    // Whether rows [from, to) hold a time stamp with a zone.
    bool HasZonedTime(const THeldBatch &b, size_t from, size_t to) const
    {
        const int width = int(FTarget.Columns.size());
        std::string scratch;
        for (int i = 0; i < width; ++i) {
            if (FTarget.Types[size_t(i)].id() != QMetaType::QDateTime)
                continue;
            for (size_t row = from; row < to; ++row) {
                const THeldCell &c = b.Held(row, i);
                if (c.Kind != TLocalCell::Blob && !b.IsNull(c) && AppendZonedTime(scratch, b.Text(c)))
                    return true;
            }
        }
        return false;
    }

private:
    void EncodeRow(std::string &out, const THeldBatch &b, size_t row) const
    {
        out += '(';
        for (int i = 0; i < int(FTarget.Columns.size()); ++i) {
            if (i)
                out += ',';
            AppendLiteral(out, b, b.Held(row, i), FTarget.Types[size_t(i)].id());
        }
        out += "),";
    }

    void Build(const THeldBatch &b, size_t from, size_t to)
    {
        FSql.assign(FHead);
        if (!FOwnsEncoded || b.Encoded.empty()) { // a batch that went to the prepared statement
            for (size_t row = from; row < to; ++row)
                EncodeRow(FSql, b, row);
            FSql.pop_back(); // the last comma
            return;
        }
        const std::string_view rows = b.EncodedRows(from, to);
        FSql.append(rows.substr(0, rows.size() - 1)); // without the last comma
    }

    // The value of a cell as AppendLiteral writes it, bound.
    void BindCell(int k, const THeldBatch &b, const THeldCell &c, int type)
    {
        if (b.IsNull(c)) {
            FMy.BindNull(k);
            return;
        }
        const std::string_view s = b.Text(c);
        if (c.Kind == TLocalCell::Blob) {
            FMy.BindBytes(k, s);
            return;
        }
        if (IsIntegerType(type)) {
            qint64 v;
            if (c.Kind == TLocalCell::Integer) {
                FMy.BindInteger(k, c.Int);
                return;
            }
            if ((c.HasText || c.Kind == TLocalCell::Text) && ParseLocalInteger(s, v)) {
                FMy.BindInteger(k, v);
                return;
            }
        } else if (type == QMetaType::Bool) {
            if (s == "true" || s == "1" || s == "false" || s == "0") {
                FMy.BindInteger(k, s == "true" || s == "1" ? 1 : 0);
                return;
            }
        } else if (type == QMetaType::QDate) {
            if (IsIsoDateTime(s)) {
                FMy.BindText(k, s.substr(0, 10));
                return;
            }
        }
        FMy.BindText(k, s);
    }

    static void Refused(const TMyRefusal &r, size_t from, size_t to, TImportRefusal *why)
    {
        why->Message = r.Message;
        why->Row = r.Row > 0 && r.Row <= qint64(to - from) ? qint64(from) + r.Row - 1 : -1;
    }

    void AppendLiteral(std::string &out, const THeldBatch &b, const THeldCell &c, int type) const
    {
        if (b.IsNull(c)) {
            out += "NULL";
            return;
        }
        const std::string_view s = b.Text(c);
        if (c.Kind == TLocalCell::Blob) {
            static const char Hex[] = "0123456789abcdef";
            out += "X'";
            for (char ch : s) {
                out += Hex[uchar(ch) >> 4];
                out += Hex[uchar(ch) & 15];
            }
            out += '\'';
            return;
        }
        if (IsIntegerType(type)) {
            qint64 v;
            if (c.Kind == TLocalCell::Integer) {
                AppendNumber(out, c.Int);
                return;
            }
            if ((c.HasText || c.Kind == TLocalCell::Text) && ParseLocalInteger(s, v)) {
                AppendNumber(out, v);
                return;
            }
        } else if (type == QMetaType::Bool) {
            if (s == "true" || s == "1" || s == "false" || s == "0") {
                out += s == "true" || s == "1" ? '1' : '0';
                return;
            }
        } else if (type == QMetaType::QDate) {
            if (IsIsoDateTime(s)) {
                FMy.AppendQuoted(out, s.substr(0, 10));
                return;
            }
        } else if (type == QMetaType::QDateTime) {
            if (AppendZonedTime(out, s))
                return;
        }
        // Numbers with a fraction, times and texts as written: the server
        // reads them exactly, or refuses them with its own reason.
        FMy.AppendQuoted(out, s);
    }

    // A time stamp with a zone (Z, +05:30): the server takes none, so it gets
    // the moment in UTC turned into the session's time zone. False for any
    // other text, and outside the years the server's conversion covers.
    bool AppendZonedTime(std::string &out, std::string_view s) const
    {
        std::string utc;
        if (!ZonedTimeUtc(s, utc))
            return false;
        out += "CONVERT_TZ(";
        FMy.AppendQuoted(out, utc);
        out += ",'+00:00',@@session.time_zone)";
        return true;
    }

public:
    // The moment of a time stamp with a zone as UTC text ("2024-01-02 03:04:05.6");
    // false for any other text, and outside the years CONVERT_TZ covers.
    static bool ZonedTimeUtc(std::string_view s, std::string &utc)
    {
        // The zone's mark first: most time stamps have none, and this runs for each.
        const bool marked = s.size() >= 17 && (s.back() == 'Z' || (s.size() >= 22 && (s[s.size() - 6] == '+' || s[s.size() - 6] == '-') &&
                                                                    s[s.size() - 3] == ':'));
        if (!marked || !IsIsoDateTime(s))
            return false;
        const char last = s.back();
        int offset = 0; // minutes east of UTC
        size_t zone = s.size();
        if (last == 'Z') {
            zone = s.size() - 1;
        } else if (s.size() >= 22 && (s[s.size() - 6] == '+' || s[s.size() - 6] == '-') && s[s.size() - 3] == ':') {
            zone = s.size() - 6;
            const int h = (s[zone + 1] - '0') * 10 + (s[zone + 2] - '0');
            const int m = (s[zone + 4] - '0') * 10 + (s[zone + 5] - '0');
            offset = (s[zone] == '-' ? -1 : 1) * (h * 60 + m);
        } else {
            return false;
        }
        const auto num = [&](size_t at, size_t n) {
            int v = 0;
            for (size_t i = at; i < at + n; ++i)
                v = v * 10 + (s[i] - '0');
            return v;
        };
        int minutes = num(11, 2) * 60 + num(14, 2) - offset;
        int days = 0;
        while (minutes < 0)
            minutes += 1440, --days;
        while (minutes >= 1440)
            minutes -= 1440, ++days;
        const QDate day = QDate(num(0, 4), num(5, 2), num(8, 2)).addDays(days);
        if (day.year() < 1970 || day.year() > 2037)
            return false;
        const std::string_view rest = s.substr(16, zone - 16); // ":SS.fraction" or nothing
        char head[20];
        std::snprintf(head, sizeof head, "%04d-%02d-%02d %02d:%02d", day.year(), day.month(), day.day(), minutes / 60, minutes % 60);
        utc.assign(head);
        utc.append(rest);
        return true;
    }

private:

    const TImportTarget &FTarget;
    TMyStatement FMy;
    std::string FHead;
    std::string FSql;
    size_t FBatchBytes = 1 << 20;
    size_t FPreparedRows = 0; // the rows of the prepared statement, 0 when there is none
    bool FSent = false;
    bool FExecuted = false; // the batch ran through the prepared statement
    bool FOwnsEncoded = true;
    TMyRefusal FSendRefusal;
};

// MySQL where the server takes LOAD DATA LOCAL INFILE: the batches go as the
// file of such a statement, their tab-separated text made on the reading
// thread, so the server bulk-loads them. A local load turns the server's
// refusals into warnings and goes on, so a load with any warning is taken
// back to its savepoint and its batches go again one by one, each as a load
// of its own and, where that warns too, through the INSERTs, which store the
// rows exactly as without the load or refuse them with the row; so do
// batches holding bytes for a column of text.
class TMyLoadWriter : public TImportWriter {
public:
    explicit TMyLoadWriter(const TImportTarget &t) : FTarget(t), FInsert(t, false), FMy(t.Db), FSavepoint(t.Db) { FInsert.LeaveEncoded(); }
    ~TMyLoadWriter() override
    {
        if (FStream)
            EndStream(true, nullptr);
    }

    // False when the server, the client library, the table or one of its columns does not take the load.
    bool Init()
    {
        if (!FInsert.Valid() || !FMy.CanLoadData())
            return false;
        QSqlQuery q(FTarget.Db);
        const QString schema = FTarget.Plan->Schema;
        q.prepare(QStringLiteral("SELECT @@local_infile, @@character_set_client, (SELECT e.TRANSACTIONS FROM information_schema.TABLES t "
                                 "JOIN information_schema.ENGINES e ON e.ENGINE = t.ENGINE WHERE t.TABLE_SCHEMA = %1 AND t.TABLE_NAME = ?)")
                      .arg(schema.isEmpty() ? QStringLiteral("DATABASE()") : QStringLiteral("?")));
        if (!schema.isEmpty())
            q.addBindValue(schema);
        q.addBindValue(FTarget.Plan->Table);
        // Only a transactional table takes a load back; only a text of the
        // connection's character set reads as its literals do.
        if (!q.exec() || !q.next() || q.value(0).toInt() != 1 || q.value(2).toString() != QLatin1String("YES"))
            return false;
        const QString charset = q.value(1).toString();
        if (charset != QLatin1String("utf8mb4") && charset != QLatin1String("utf8mb3") && charset != QLatin1String("utf8"))
            return false;
        q.prepare(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = %1 AND TABLE_NAME = ?")
                      .arg(schema.isEmpty() ? QStringLiteral("DATABASE()") : QStringLiteral("?")));
        if (!schema.isEmpty())
            q.addBindValue(schema);
        q.addBindValue(FTarget.Plan->Table);
        if (!q.exec())
            return false;
        // Types whose text and literal the server stores alike (not BIT, YEAR
        // or ENUM, where a number and its text differ); bytes go as they are.
        static const QStringList Bytes = {QStringLiteral("binary"),   QStringLiteral("varbinary"),  QStringLiteral("tinyblob"),
                                          QStringLiteral("blob"),     QStringLiteral("mediumblob"), QStringLiteral("longblob")};
        static const QStringList Loadable = {
            QStringLiteral("tinyint"), QStringLiteral("smallint"), QStringLiteral("mediumint"), QStringLiteral("int"),
            QStringLiteral("bigint"),  QStringLiteral("decimal"),  QStringLiteral("float"),     QStringLiteral("double"),
            QStringLiteral("date"),    QStringLiteral("datetime"), QStringLiteral("timestamp"), QStringLiteral("time"),
            QStringLiteral("char"),    QStringLiteral("varchar"),  QStringLiteral("tinytext"),  QStringLiteral("text"),
            QStringLiteral("mediumtext"), QStringLiteral("longtext")};
        QHash<QString, QString> types; // lower-case column name -> DATA_TYPE
        while (q.next())
            types.insert(q.value(0).toString().toLower(), q.value(1).toString().toLower());
        QStringList quoted, zonedFields, zonedSets;
        for (int i = 0; i < FTarget.Columns.size(); ++i) {
            const QString &c = FTarget.Columns[i];
            const QString type = types.value(c.toLower());
            const bool bytes = Bytes.contains(type);
            if (!bytes && !Loadable.contains(type))
                return false;
            FBytes.push_back(bytes);
            FTypes.push_back(FTarget.Types[size_t(i)].id());
            quoted << QuoteSqlIdent(c, sdMySQL);
            // A time stamp with a zone comes as its UTC text behind a mark, which
            // the server turns into the session's time zone as the INSERTs do.
            const bool zoned = FTarget.Types[size_t(i)].id() == QMetaType::QDateTime;
            FZoned.push_back(zoned);
            if (zoned) {
                const QString mark = QStringLiteral("@qv_zone%1").arg(i), value = QStringLiteral("@qv_value%1").arg(i);
                zonedFields << mark << value;
                zonedSets << QStringLiteral("%1=IF(%2='Z',CONVERT_TZ(%3,'+00:00',@@session.time_zone),%3)").arg(quoted.last(), mark, value);
            } else {
                zonedFields << quoted.last();
            }
        }
        const QString head = QStringLiteral("LOAD DATA LOCAL INFILE 'qv_import' INTO TABLE ") + QuoteSqlName({schema, FTarget.Plan->Table}, sdMySQL) +
                             QStringLiteral(" CHARACTER SET ") + charset +
                             QStringLiteral(" FIELDS TERMINATED BY X'09' ENCLOSED BY '' ESCAPED BY X'5C' LINES STARTING BY '' TERMINATED BY X'0A' (");
        FLoadSql = (head + quoted.join(QLatin1Char(',')) + QLatin1Char(')')).toStdString();
        if (!zonedSets.isEmpty())
            FZonedSql = (head + zonedFields.join(QLatin1Char(',')) + QStringLiteral(") SET ") + zonedSets.join(QLatin1Char(','))).toStdString();
        return true;
    }

    size_t BatchRows() const override { return 20000; }
    // The server stores a row in about three times the reading of one.
    size_t FirstBatchRows() const override { return 1000; }

    // A time stamp with a zone needs the statement that converts it, bytes
    // for a column of text the INSERTs: such a batch goes outside the stream.
    void EncodeRow(THeldBatch &b) const override
    {
        const size_t row = b.Size() - 1;
        std::string utc;
        for (int i = 0; i < int(FTypes.size()); ++i) {
            if (i)
                b.Encoded += '\t';
            const THeldCell &c = b.Held(row, i);
            if (c.Kind == TLocalCell::Blob)
                b.Apart = b.Apart || !FBytes[size_t(i)];
            else if (FZoned[size_t(i)] && !b.Apart && !b.IsNull(c))
                b.Apart = TMyInsertWriter::ZonedTimeUtc(b.Text(c), utc);
            AppendField(b.Encoded, b, c, FTypes[size_t(i)]);
        }
        b.Encoded += '\n';
        b.EndEncodedRow();
    }

    bool Store(const THeldBatch &b, size_t from, size_t to, TImportRefusal *why) override
    {
        return (to - from > 1 && Load(b, from, to)) || Insert(b, from, to, why);
    }

    // The batches go as the file of one LOAD DATA that a thread of its own
    // runs, which the client library asks for the next bytes as the server
    // takes them: the server stores rows without a pause between batches.
    bool Streams() const override { return true; }
    bool StreamTakes(const THeldBatch &b) const override { return FLoadOn && !b.Apart; }

    bool StreamBatch(const THeldBatch &b) override
    {
        if (!StreamTakes(b))
            return false;
        if (!FStream) {
            if (!FSavepoint.exec(QStringLiteral("SAVEPOINT qv_import_stream")))
                return false;
            FStream = std::make_unique<TLoadStream>();
            TLoadStream *s = FStream.get();
            s->Thread = std::thread([this, s] {
                const TMyStatement::TLoadPull pull = [s](char *buffer, size_t size) { return s->Pull(buffer, size); };
                s->Ran = FMy.LoadData(FLoadSql, pull, &s->Stored, &s->Warnings, &s->Refusal);
            });
        }
        FStream->Push(b.EncodedRows(0, b.Size()));
        FStream->Rows += qint64(b.Size());
        return true;
    }

    bool EndStream(bool abandon, TImportRefusal *why) override
    {
        if (!FStream)
            return false;
        FStream->End(abandon);
        FStream->Thread.join();
        const std::unique_ptr<TLoadStream> s = std::move(FStream);
        // The server's refusals of single rows come as warnings; the caller stores the batches again, where they are found.
        const bool ok = !abandon && s->Ran && s->Warnings == 0 && s->Stored == s->Rows;
        // A kept segment's savepoint stays: the next segment's one of the same
        // name replaces it, which saves the server a round trip between loads.
        if (!ok)
            FSavepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_stream"));
        FLoadOn = FLoadOn && (s->Ran || abandon); // a load the server refuses outright is not tried again
        if (!ok && why) {
            why->Message = s->Ran ? QString() : s->Refusal.Message;
            why->Row = -1;
        }
        return ok;
    }

private:
    // The value as the INSERTs write it (TMyInsertWriter::AppendLiteral), in the load's text.
    static void AppendField(std::string &out, const THeldBatch &b, const THeldCell &c, int type)
    {
        if (b.IsNull(c)) {
            out += "\\N";
            return;
        }
        const std::string_view s = b.Text(c);
        if (c.Kind != TLocalCell::Blob) {
            qint64 v;
            if (IsIntegerType(type) && (c.Kind == TLocalCell::Integer || ((c.HasText || c.Kind == TLocalCell::Text) && ParseLocalInteger(s, v)))) {
                AppendNumber(out, c.Kind == TLocalCell::Integer ? c.Int : v);
                return;
            }
            if (type == QMetaType::Bool && (s == "true" || s == "1" || s == "false" || s == "0")) {
                out += s == "true" || s == "1" ? '1' : '0';
                return;
            }
            if (type == QMetaType::QDate && IsIsoDateTime(s)) {
                out.append(s.substr(0, 10));
                return;
            }
        }
        AppendEscaped(out, s);
    }

    // The text with the load's escapes; the runs between them go in one append,
    // as nearly every field has none.
    static void AppendEscaped(std::string &out, std::string_view s)
    {
        const char *p = s.data(), *const end = p + s.size();
        for (;;) {
            const char *q = FindFirstOf(p, end, '\\', '\t', '\n', '\r', '\0');
            out.append(p, size_t(q - p));
            if (q == end)
                return;
            out += '\\';
            out += *q == '\\' ? '\\' : *q == '\t' ? 't' : *q == '\n' ? 'n' : *q == '\r' ? 'r' : '0';
            p = q + 1;
        }
    }

    // Bytes of a file (not its text) go only to a column of bytes, as an INSERT's X'...' would.
    bool Loadable(const THeldBatch &b, size_t from, size_t to) const
    {
        if (!FLoadOn)
            return false;
        const size_t width = size_t(FTarget.Columns.size());
        for (size_t k = from * width; k < to * width; ++k)
            if (b.Cells[k].Kind == TLocalCell::Blob && !FBytes[k % width])
                return false;
        return true;
    }

    // Rows [from, to) in the layout of the statement with the zones' conversion.
    void EncodeZoned(const THeldBatch &b, size_t from, size_t to)
    {
        FZonedData.clear();
        std::string utc;
        for (size_t row = from; row < to; ++row) {
            for (int i = 0; i < int(FTarget.Columns.size()); ++i) {
                if (i)
                    FZonedData += '\t';
                const THeldCell &c = b.Held(row, i);
                if (FZoned[size_t(i)]) {
                    const bool zoned = c.Kind != TLocalCell::Blob && !b.IsNull(c) && TMyInsertWriter::ZonedTimeUtc(b.Text(c), utc);
                    FZonedData += zoned ? "Z\t" : "\t";
                    if (zoned) {
                        FZonedData += utc;
                        continue;
                    }
                }
                AppendField(FZonedData, b, c, FTarget.Types[size_t(i)].id());
            }
            FZonedData += '\n';
        }
    }

    // Loads rows [from, to); false with nothing of them stored.
    bool Load(const THeldBatch &b, size_t from, size_t to)
    {
        if (!Loadable(b, from, to))
            return false;
        const bool zoned = FInsert.HasZonedTime(b, from, to);
        if (zoned)
            EncodeZoned(b, from, to);
        if (!FSavepoint.exec(QStringLiteral("SAVEPOINT qv_import_load")))
            return false;
        qint64 rows = 0;
        unsigned warnings = 0;
        TMyRefusal refusal;
        const bool ran = zoned ? FMy.LoadData(FZonedSql, FZonedData, &rows, &warnings, &refusal)
                               : FMy.LoadData(FLoadSql, b.EncodedRows(from, to), &rows, &warnings, &refusal);
        if (ran && warnings == 0 && rows == qint64(to - from))
            return FSavepoint.exec(QStringLiteral("RELEASE SAVEPOINT qv_import_load"));
        FLoadOn = ran; // a load the server refuses outright is not tried again
        FSavepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_load"));
        return false;
    }

    // Rows [from, to) through the INSERTs, in statements of their size, all or none of them.
    bool Insert(const THeldBatch &b, size_t from, size_t to, TImportRefusal *why)
    {
        const size_t rows = FInsert.BatchRows(), bytes = FInsert.BatchBytes();
        const size_t width = size_t(FTarget.Columns.size());
        const bool guard = to - from > rows;
        if (guard && !FSavepoint.exec(QStringLiteral("SAVEPOINT qv_import_rows"))) {
            why->Message = DriverErrorText(FTarget.Db, FSavepoint.lastError());
            why->Row = -1;
            return false;
        }
        for (size_t start = from; start < to;) {
            size_t end = start, size = 0;
            while (end < to && end - start < rows && size < bytes) {
                for (size_t k = end * width; k < (end + 1) * width; ++k)
                    size += b.Cells[k].Size + 8;
                ++end;
            }
            if (!FInsert.Store(b, start, end, why)) {
                if (guard)
                    FSavepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qv_import_rows"));
                return false;
            }
            start = end;
        }
        return !guard || FSavepoint.exec(QStringLiteral("RELEASE SAVEPOINT qv_import_rows"));
    }

    // The bytes of the batches sent into the running load, handed to its thread.
    struct TLoadStream {
        std::thread Thread;
        qint64 Rows = 0; // sent
        // Set by the thread once the statement ended.
        bool Ran = false;
        qint64 Stored = 0;
        unsigned Warnings = 0;
        TMyRefusal Refusal;

        void Push(std::string_view rows)
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FQueue.push_back(rows);
            FChanged.notify_one();
        }
        // No more bytes; abandon: not even those sent and not read yet.
        void End(bool abandon)
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FEnded = true;
            if (abandon)
                FQueue.clear();
            FChanged.notify_one();
        }
        size_t Pull(char *buffer, size_t size)
        {
            while (FCurrent.empty()) {
                std::unique_lock<std::mutex> lock(FMutex);
                FChanged.wait(lock, [this] { return !FQueue.empty() || FEnded; });
                if (FQueue.empty())
                    return 0;
                FCurrent = FQueue.front();
                FQueue.pop_front();
            }
            const size_t n = std::min(size, FCurrent.size());
            std::memcpy(buffer, FCurrent.data(), n);
            FCurrent.remove_prefix(n);
            return n;
        }

    private:
        std::mutex FMutex;
        std::condition_variable FChanged;
        std::deque<std::string_view> FQueue;
        std::string_view FCurrent; // read only by the thread
        bool FEnded = false;
    };

    const TImportTarget &FTarget;
    TMyInsertWriter FInsert;
    TMyStatement FMy;
    QSqlQuery FSavepoint;
    std::unique_ptr<TLoadStream> FStream;
    std::string FLoadSql;
    std::string FZonedSql;  // the load with the zones' conversion, empty without a time stamp column
    std::string FZonedData; // the rows for it
    std::vector<bool> FBytes, FZoned; // each column takes bytes; may take a time stamp with a zone
    std::vector<int> FTypes;          // each column's type as the driver reports it
    bool FLoadOn = true;
};

// SQLite: one prepared row statement stepped for each row on the library
// itself, each value bound from the file's UTF-8 as the driver would bind the
// value ImportBindValue makes of it; a savepoint takes a refused batch back.
class TSqliteWriter : public TImportWriter {
public:
    explicit TSqliteWriter(const TImportTarget &t) : FTarget(t), FDb(static_cast<sqlite3 *>(NativeHandle(t.Db, "sqlite3*"))) {}
    ~TSqliteWriter() override { sqlite3_finalize(FStmt); }

    // False when the columns' types need the driver's own conversions (dates
    // and times), or the statement does not prepare: the driver's path then serves.
    bool Init()
    {
        if (!FDb)
            return false;
        for (QMetaType type : FTarget.Types) {
            const int id = type.id();
            if (id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime)
                return false;
        }
        const QByteArray sql = BuildImportInsertSQL(FTarget.Plan->Schema, FTarget.Plan->Table, FTarget.Columns, sdSQLite).toUtf8();
        return sqlite3_prepare_v2(FDb, sql.constData(), int(sql.size()), &FStmt, nullptr) == SQLITE_OK &&
               sqlite3_bind_parameter_count(FStmt) == int(FTarget.Columns.size());
    }

    size_t BatchRows() const override { return 5000; }

    bool Store(const THeldBatch &b, size_t from, size_t to, TImportRefusal *why) override
    {
        const bool guard = to - from > 1; // a refused single row stores nothing of itself
        if (guard && !Exec("SAVEPOINT qv_import_batch", why))
            return false;
        for (size_t row = from; row < to; ++row) {
            for (int i = 0; i < int(FTarget.Columns.size()); ++i)
                Bind(i + 1, b, row, i);
            const int rc = sqlite3_step(FStmt);
            // In the driver's words, the library's message first.
            const QString message = rc == SQLITE_DONE ? QString()
                                                      : QString::fromUtf8(sqlite3_errmsg(FDb)) + QLatin1Char(' ') +
                                                            QCoreApplication::translate("QSQLiteResult", "Unable to fetch row");
            sqlite3_reset(FStmt);
            sqlite3_clear_bindings(FStmt);
            FHeld.clear();
            if (rc != SQLITE_DONE) {
                why->Message = message;
                why->Row = qint64(row);
                if (guard) {
                    TImportRefusal ignored;
                    Exec("ROLLBACK TO SAVEPOINT qv_import_batch", &ignored);
                    Exec("RELEASE SAVEPOINT qv_import_batch", &ignored);
                }
                return false;
            }
        }
        return !guard || Exec("RELEASE SAVEPOINT qv_import_batch", why);
    }

private:
    bool Exec(const char *sql, TImportRefusal *why)
    {
        if (sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        why->Message = QString::fromUtf8(sqlite3_errmsg(FDb));
        why->Row = -1;
        return false;
    }

    void BindText(int at, std::string_view s)
    {
        if (IsValidUtf8(s.data(), qsizetype(s.size()))) {
            sqlite3_bind_text(FStmt, at, s.empty() ? "" : s.data(), int(s.size()), SQLITE_STATIC);
            return;
        }
        // The driver binds the text Qt decodes, each bad byte as U+FFFD.
        FHeld.push_back(QString::fromUtf8(s.data(), qsizetype(s.size())).toUtf8());
        sqlite3_bind_text(FStmt, at, FHeld.back().constData(), int(FHeld.back().size()), SQLITE_STATIC);
    }

    // The binding of ImportBindValue's value for the column's type.
    void Bind(int at, const THeldBatch &b, size_t row, int column)
    {
        const THeldCell &h = b.Held(row, column);
        if (h.Kind == TLocalCell::Null) {
            sqlite3_bind_null(FStmt, at);
            return;
        }
        const std::string_view held = b.Text(h);
        if (h.Kind == TLocalCell::Blob) {
            sqlite3_bind_blob(FStmt, at, held.empty() ? "" : held.data(), int(held.size()), SQLITE_STATIC);
            return;
        }
        const bool hasText = h.HasText || h.Kind == TLocalCell::Text;
        if (hasText && held.empty()) {
            if (FTarget.Plan->EmptyAsNull)
                sqlite3_bind_null(FStmt, at);
            else
                sqlite3_bind_text(FStmt, at, "", 0, SQLITE_STATIC);
            return;
        }
        // A number of a JSON file holds the text a text column takes.
        const std::string_view s = held;
        const int type = FTarget.Types[size_t(column)].id();
        qint64 v;
        if (ImportTakesWholeNumber(type) && (h.Kind == TLocalCell::Integer || ParseLocalInteger(s, v))) {
            sqlite3_bind_int64(FStmt, at, h.Kind == TLocalCell::Integer ? h.Int : v);
            return;
        }
        if (type == QMetaType::Bool && (s == "true" || s == "1" || s == "false" || s == "0")) {
            sqlite3_bind_int(FStmt, at, s == "true" || s == "1");
            return;
        }
        BindText(at, s); // decimal columns too: the validated text keeps every digit
    }

    const TImportTarget &FTarget;
    sqlite3 *FDb;
    sqlite3_stmt *FStmt = nullptr;
    std::vector<QByteArray> FHeld; // texts re-encoded for the row being bound
};

} // namespace

std::unique_ptr<TImportWriter> MakeImportWriter(const TImportTarget &target, QString *error)
{
    std::unique_ptr<TImportWriter> bulk;
    if (target.Plan->Dialect == sdPostgreSQL && PgCopyAvailable(target.Db)) {
        bulk = std::make_unique<TPgCopyWriter>(target);
    } else if (target.Plan->Dialect == sdMySQL) {
        auto load = std::make_unique<TMyLoadWriter>(target);
        if (load->Init())
            bulk = std::move(load);
    }
    if (!bulk && target.Plan->Dialect == sdMySQL) {
        auto my = std::make_unique<TMyInsertWriter>(target);
        if (my->Valid())
            bulk = std::move(my);
    } else if (target.Plan->Dialect == sdSQLite) {
        auto lite = std::make_unique<TSqliteWriter>(target);
        if (lite->Init())
            bulk = std::move(lite);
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
