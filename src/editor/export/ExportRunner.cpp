#include "editor/export/ExportRunner.h"

#include "editor/export/ExportPgCopy.h"
#include "editor/results/ExactRows.h"
#include "editor/results/ValueText.h"
#include "editor/exec/SQLExecution.h"
#include "editor/exec/SQLExecutionSession.h"
#include "editor/exec/SQLExecStatement.h"
#include "i18n/LanguageManager.h"
#include "platform/ConnectionNative.h"
#include "platform/ConnectionStream.h"
#include "platform/EngineText.h"
#include "platform/AtomicFile.h"
#include "platform/MemTable.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlResult>
#include <cmath>
#include <sqlite3.h>

namespace qv {

bool WriteExportFile(const QString &fileName, const QByteArray &data, QString *error)
{
    return WriteFileAtomically(fileName, data, error);
}

namespace {

// The export's file: every row goes through the writer's buffer into a
// temporary file, which replaces the target only when the whole export is in.
// Until then, and after any failure or a cancel, the old file stays as it was.
class TExportFile {
public:
    explicit TExportFile(const QString &fileName) : FFile(fileName) {}
    bool Open(QString *error)
    {
        if (FFile.Open())
            return true;
        *error = FFile.errorString();
        return false;
    }
    QIODevice *Device() { return &FFile; }
    // Writes what the writer still holds and puts the file in place.
    bool Commit(TResultExportWriter &w, QString *error)
    {
        w.Finish();
        if (w.Failed()) {
            *error = w.ErrorString();
            FFile.Discard();
            return false;
        }
        if (!FFile.Commit()) {
            *error = FFile.errorString();
            return false;
        }
        return true;
    }

private:
    TAtomicFile FFile; // discards the temporary file unless committed
};

} // namespace

TExportOutcome ExportRows(const QList<TResultField> &fields, const QVector<TResultRow> &rows, TExportFormat format,
                          const TExportOptions &options, const QString &fileName)
{
    TExportOutcome out;
    TExportFile file(fileName);
    if (!file.Open(&out.Error))
        return out;
    auto w = MakeExportWriter(format, options);
    w->Begin(fields, file.Device());
    for (const TResultRow &r : rows) {
        w->AddRow(r);
        if (w->Failed())
            break;
    }
    out.Rows = w->RowsWritten();
    out.Ok = file.Commit(*w, &out.Error);
    return out;
}

namespace {

sqlite3_stmt *SqliteStatement(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(h.constData());
}

// Rows read straight from SQLite's statement: the driver would turn every text into
// UTF-16 and a QVariant only for the writer to turn it back. writeRow writes the row
// the statement stands on. The driver's exec has stepped onto the first row already
// and not read it.
template <typename WriteRow>
bool SqliteRows(sqlite3_stmt *st, TResultExportWriter &w, std::atomic<qint64> *progress, const std::atomic_bool *cancel,
                TExportOutcome &out, WriteRow writeRow)
{
    if (sqlite3_data_count(st) == 0)
        return true;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        writeRow();
        w.RowAdded();
        if ((w.RowsWritten() & 1023) == 0) {
            if (progress)
                *progress = w.RowsWritten();
            if (cancel && cancel->load()) {
                out.Cancelled = true;
                out.Rows = w.RowsWritten();
                return false;
            }
            if (w.Failed()) {
                out.Error = w.ErrorString();
                return false;
            }
        }
        rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE) {
        out.Error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
        return false;
    }
    return true;
}

struct TSqliteCells;
bool FastLiteral(QByteArray &o, const TSqliteCells &cells, int c, TFieldType t, TSQLDialect d);

// A cell's literal written without its value where the engine's text tells it.
template <typename Cells>
bool FastLiteral(QByteArray &o, const Cells &cells, int c, TFieldType t, TSQLDialect d)
{
    return AppendSqlLiteralFromText(o, cells.Text(c), cells.Kind(c), t, d);
}

// One line of the INSERT script, each cell from the engine's text where that tells its
// literal and from the value read from the text otherwise. Cells: IsNull, Text, Kind, Value by column.
template <typename Cells>
void AppendInsertLine(QByteArray &o, const QByteArray &prefix, const QList<TResultField> &fields, TSQLDialect d, TValueText &text,
                      const Cells &cells)
{
    o += prefix;
    for (int c = 0; c < fields.size(); ++c) {
        if (c)
            o += ", ";
        if (cells.IsNull(c))
            o += "NULL";
        else if (!FastLiteral(o, cells, c, fields[c].DataType, d))
            o += SqlLiteral(cells.Value(c), fields[c].DataType, d, text).toUtf8();
    }
    o += ");\r\n";
}

// The keys of a JSON export's rows: "name": for each field.
std::vector<QByteArray> JsonKeys(const QList<TResultField> &fields)
{
    std::vector<QByteArray> keys;
    for (const TResultField &f : fields)
        keys.push_back((QLatin1Char('"') + JsonString(f.FieldName) + QStringLiteral("\":")).toUtf8());
    return keys;
}

struct TSqliteCells;
bool FastJson(QByteArray &o, const TSqliteCells &cells, int c, TFieldType t);
bool FastXml(QByteArray &o, const TSqliteCells &cells, int c, TFieldType t);

// A cell's XML content written without its value where the engine's text tells it.
template <typename Cells>
bool FastXml(QByteArray &o, const Cells &cells, int c, TFieldType t)
{
    return AppendXmlFromText(o, cells.Text(c), cells.Kind(c), t);
}

// The start of each field's cells in the spreadsheet export.
std::vector<QByteArray> SpreadsheetCellStarts(const QList<TResultField> &fields)
{
    std::vector<QByteArray> starts;
    for (const TResultField &f : fields)
        starts.push_back(SpreadsheetCellStart(f.DataType).toUtf8());
    return starts;
}

// The element tags of an XML export's cells: "    <name>", "</name>\r\n" and the NULL element.
struct TXmlTags {
    std::vector<QByteArray> Open, Close, Null;
    explicit TXmlTags(const QList<TResultField> &fields)
    {
        for (const TResultField &f : fields) {
            const QByteArray n = MakeXmlElementName(f.FieldName).toUtf8();
            Open.push_back("    <" + n + '>');
            Close.push_back("</" + n + ">\r\n");
            Null.push_back("    <" + n + " null=\"true\"/>\r\n");
        }
    }
};

bool FastSpreadsheet(QByteArray &o, const TSqliteCells &cells, int c, TFieldType t);

// A spreadsheet cell's content written without its value where the engine's text tells it.
template <typename Cells>
bool FastSpreadsheet(QByteArray &o, const Cells &cells, int c, TFieldType t)
{
    return AppendSpreadsheetFromText(o, cells.Text(c), cells.Kind(c), t);
}

// One row of the spreadsheet export's table (the caller counts it), as AppendJsonRow;
// starts holds each field's SpreadsheetCellStart.
template <typename Cells>
void AppendSpreadsheetRow(TResultExportWriter &w, const std::vector<QByteArray> &starts, const QList<TResultField> &fields,
                          TValueText &text, const Cells &cells)
{
    QByteArray &o = w.Output();
    o += w.RowsWritten() % 2 == 0 ? "<tr>" : "<tr style=\"background:#F5F5F5;\">";
    for (int c = 0; c < fields.size(); ++c) {
        const TFieldType t = fields[c].DataType;
        if (cells.IsNull(c)) {
            o += starts[size_t(c)];
            o += "</td>";
            continue;
        }
        const qsizetype at = o.size();
        o += starts[size_t(c)];
        if (FastSpreadsheet(o, cells, c, t)) {
            o += "</td>";
        } else {
            o.truncate(at);
            o += SpreadsheetCell(cells.Value(c), t, text).toUtf8();
        }
    }
    o += "</tr>\r\n";
}

// One row of the XML export (the caller counts it), as AppendJsonRow.
template <typename Cells>
void AppendXmlRow(TResultExportWriter &w, const TXmlTags &tags, const QList<TResultField> &fields, TValueText &text, const Cells &cells)
{
    QByteArray &o = w.Output();
    o += "  <row index=\"";
    o += QByteArray::number(w.RowsWritten() + 1);
    o += "\">\r\n";
    for (int c = 0; c < fields.size(); ++c) {
        if (cells.IsNull(c)) {
            o += tags.Null[size_t(c)];
            continue;
        }
        o += tags.Open[size_t(c)];
        if (!FastXml(o, cells, c, fields[c].DataType))
            o += XmlValue(cells.Value(c), fields[c].DataType, text).toUtf8();
        o += tags.Close[size_t(c)];
    }
    o += "  </row>\r\n";
}

// A cell's JSON value written without its value where the engine's text tells it.
template <typename Cells>
bool FastJson(QByteArray &o, const Cells &cells, int c, TFieldType t)
{
    return AppendJsonFromText(o, cells.Text(c), cells.Kind(c), t);
}

// One row of the JSON export (the caller counts it), each cell from the engine's text
// where that tells its value and from the value read from the text otherwise. Cells as
// for AppendInsertLine.
template <typename Cells>
void AppendJsonRow(TResultExportWriter &w, const std::vector<QByteArray> &keys, const QList<TResultField> &fields, TValueText &text,
                   const Cells &cells)
{
    QByteArray &o = w.Output();
    if (w.RowsWritten() > 0)
        o += ",\r\n";
    o += "  {";
    for (int c = 0; c < fields.size(); ++c) {
        if (c)
            o += ',';
        o += keys[size_t(c)];
        if (cells.IsNull(c))
            o += "null";
        else if (!FastJson(o, cells, c, fields[c].DataType))
            o += JsonValue(cells.Value(c), fields[c].DataType, text).toUtf8();
    }
    o += "}\r\n";
}

// A SQLite row's cells, each the value the driver would give; their storage classes are
// taken first, as reading a text may convert the value.
struct TSqliteCells {
    sqlite3_stmt *St;
    std::vector<int> Types;
    void Take()
    {
        for (int c = 0; c < int(Types.size()); ++c)
            Types[size_t(c)] = sqlite3_column_type(St, c);
    }
    bool IsNull(int c) const { return Types[size_t(c)] == SQLITE_NULL; }
    QByteArrayView Text(int c) const
    {
        const char *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(St, c));
        return QByteArrayView(utf8, sqlite3_column_bytes(St, c));
    }
    // A float's text is SQLite's own, no literal of the value's: it goes through the value.
    TTextCell Kind(int c) const
    {
        switch (Types[size_t(c)]) {
        case SQLITE_INTEGER: return TTextCell::Integer;
        case SQLITE_TEXT: return TTextCell::Text;
        default: return TTextCell::Bytes;
        }
    }
    QVariant Value(int c) const
    {
        switch (Types[size_t(c)]) {
        case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(St, c)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(St, c));
        case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB: {
            const char *b = static_cast<const char *>(sqlite3_column_blob(St, c));
            return QVariant(QByteArray(b, sqlite3_column_bytes(St, c)));
        }
        default: {
            const QChar *u = static_cast<const QChar *>(sqlite3_column_text16(St, c));
            return QVariant(QString(u, sqlite3_column_bytes16(St, c) / 2));
        }
        }
    }
};

// SQLite's floats are written from the double, as its own text of one is not the program's.
bool FastLiteral(QByteArray &o, const TSqliteCells &cells, int c, TFieldType t, TSQLDialect d)
{
    if (cells.Types[size_t(c)] == SQLITE_FLOAT)
        return AppendSqlLiteralOfDouble(o, sqlite3_column_double(cells.St, c), t);
    return AppendSqlLiteralFromText(o, cells.Text(c), cells.Kind(c), t, d);
}

// SQLite's numbers are written from the number, which its text of them is only made from.
bool FastJson(QByteArray &o, const TSqliteCells &cells, int c, TFieldType t)
{
    switch (cells.Types[size_t(c)]) {
    case SQLITE_INTEGER:
        // JsonValue's number: the decimal text of the whole number.
        if (!IsIntegerJsonField(t) && !IsFloatField(t) && t != ftExtended && t != ftSingle)
            return false;
        o += QByteArray::number(sqlite3_column_int64(cells.St, c));
        return true;
    case SQLITE_FLOAT: {
        // A single's text may be no finite number where the double is one: that goes through the value.
        const double d = sqlite3_column_double(cells.St, c);
        if ((!IsFloatField(t) && t != ftExtended) || !std::isfinite(d))
            return false;
        o += ShortestFloatText(d, false);
        return true;
    }
    case SQLITE_TEXT: return AppendJsonFromText(o, cells.Text(c), TTextCell::Text, t);
    default: return false;
    }
}

// A SQLite cell of the XML or spreadsheet export, its text written by appendText: a whole
// number's text is the number's own for any type but true or false, a float takes the
// file's layout and goes through the value.
bool FastMarkup(QByteArray &o, const TSqliteCells &cells, int c, TFieldType t,
                bool (*appendText)(QByteArray &, QByteArrayView, TTextCell, TFieldType))
{
    switch (cells.Types[size_t(c)]) {
    case SQLITE_INTEGER:
        if (t == ftBoolean || IsBinaryField(t))
            return false;
        o += QByteArray::number(sqlite3_column_int64(cells.St, c));
        return true;
    case SQLITE_TEXT: return appendText(o, cells.Text(c), TTextCell::Text, t);
    default: return false;
    }
}

bool FastXml(QByteArray &o, const TSqliteCells &cells, int c, TFieldType t) { return FastMarkup(o, cells, c, t, AppendXmlFromText); }

bool FastSpreadsheet(QByteArray &o, const TSqliteCells &cells, int c, TFieldType t)
{
    return FastMarkup(o, cells, c, t, AppendSpreadsheetFromText);
}

// A CSV row of SQLite's: each cell written by the same rules as the driver's value.
void AppendSqliteCsvRow(QByteArray &o, TSqliteCells &cells, const QList<TResultField> &fields, TValueText &text)
{
    cells.Take();
    for (int c = 0; c < fields.size(); ++c) {
        if (c)
            o += ',';
        const TFieldType t = fields[c].DataType;
        // The driver reads text as UTF-16, which differs from the bytes only where they are no UTF-8.
        if (cells.Types[size_t(c)] != SQLITE_TEXT || !text.AppendCsvUtf8(o, cells.Text(c), t))
            text.AppendCsv(o, cells.Value(c), t);
    }
    o += "\r\n";
}

// The export of a MySQL statement read unbuffered: memory stays flat however many
// rows come, and each cell is written from the server's text as the value the grid
// reads from the same text would be (a CSV cell straight from that text).
TExportOutcome MyStreamExport(QSqlDatabase db, const QString &statement, TExportFormat format, const TExportOptions &options,
                              const QString &fileName, std::atomic<qint64> *progress, const std::atomic_bool *cancel)
{
    TExportOutcome out;
    TMyResultStream s;
    if (!s.Start(db, statement, &out.Error))
        return out;
    if (s.Columns().isEmpty()) {
        out.Error = Tr(QStringLiteral("msg.statement_no_rows"));
        return out;
    }
    QList<TResultField> fields;
    std::vector<TTextCell> kinds;
    std::vector<QVariant> nulls;
    for (const TStreamColumn &c : s.Columns()) {
        QSqlRecord rec;
        rec.append(c.Field);
        fields << FieldsFromRecord(rec, db.driverName()).first();
        kinds.push_back(MyTextCell(c.EngineType, c.Flags, unsigned(c.CharsetNr)));
        nulls.push_back(QVariant(c.Field.metaType()));
    }
    TExportFile file(fileName);
    if (!file.Open(&out.Error))
        return out;
    auto w = MakeExportWriter(format, options);
    w->Begin(fields, file.Device());
    TValueText &text = FileValueText();
    const int n = fields.size();
    const bool csv = format == efCSV, sql = format == efSQLInsert;
    // The INSERT script's lines too go from the server's text into the output where it tells the literal.
    const QByteArray prefix = sql ? SqlInsertPrefix(fields, options).toUtf8() : QByteArray();
    // The row the stream stands on, cell by cell.
    struct TStreamCells {
        const TMyResultStream &S;
        const std::vector<TTextCell> &Kinds;
        bool IsNull(int c) const { return S.IsNull(c); }
        QByteArrayView Text(int c) const
        {
            const std::string_view b = S.Bytes(c);
            return QByteArrayView(b.data(), qsizetype(b.size()));
        }
        TTextCell Kind(int c) const { return Kinds[size_t(c)]; }
        QVariant Value(int c) const { return TextCellValue(Text(c), Kind(c)); }
    };
    const TStreamCells cells{s, kinds};
    const std::vector<QByteArray> keys = format == efJSON ? JsonKeys(fields) : std::vector<QByteArray>();
    const TXmlTags tags(format == efXML ? fields : QList<TResultField>());
    const std::vector<QByteArray> starts = SpreadsheetCellStarts(fields);
    while (s.Next()) {
        if (format == efJSON) {
            AppendJsonRow(*w, keys, fields, text, cells);
        } else if (format == efXML) {
            AppendXmlRow(*w, tags, fields, text, cells);
        } else if (sql) {
            AppendInsertLine(w->Output(), prefix, fields, options.Dialect, text, cells);
        } else if (csv) {
            QByteArray &o = w->Output();
            for (int c = 0; c < n; ++c) {
                if (c)
                    o += ',';
                if (cells.IsNull(c))
                    text.AppendCsv(o, nulls[size_t(c)], fields[c].DataType);
                else
                    text.AppendCsvFromText(o, cells.Text(c), cells.Kind(c), fields[c].DataType);
            }
            o += "\r\n";
        } else {
            AppendSpreadsheetRow(*w, starts, fields, text, cells);
        }
        w->RowAdded();
        if ((w->RowsWritten() & 1023) == 0) {
            if (progress)
                *progress = w->RowsWritten();
            if (cancel && cancel->load()) {
                out.Cancelled = true;
                out.Rows = w->RowsWritten();
                return out;
            }
            if (w->Failed()) {
                out.Error = w->ErrorString();
                return out;
            }
        }
    }
    if (!s.Error().isEmpty()) {
        out.Error = s.Error();
        return out;
    }
    out.Rows = w->RowsWritten();
    if (progress)
        *progress = out.Rows;
    out.Ok = file.Commit(*w, &out.Error);
    return out;
}

} // namespace

TExportOutcome ExportStatement(QSqlDatabase db, const QString &statement, TExportFormat format, const TExportOptions &options,
                               const QString &fileName, std::atomic<qint64> *progress, const std::atomic_bool *cancel)
{
    TExportOutcome out;
    // PostgreSQL formats the rows itself and sends them as one stream.
    if (TPgCsvPlan plan; format == efCSV && PlanPgCopyCsv(db, statement, &plan)) {
        TExportFile file(fileName);
        if (!file.Open(&out.Error))
            return out;
        auto w = MakeExportWriter(format, options);
        w->Begin(plan.Fields, file.Device());
        if (!PgCopyCsvRows(db, statement, plan, *w, progress, cancel, out))
            return out;
        if (progress)
            *progress = out.Rows;
        out.Ok = file.Commit(*w, &out.Error);
        return out;
    }
    // MySQL and MariaDB send the rows one by one as text, which becomes the cells as it is.
    if (TMyResultStream::Available(db) && IsPlainQuery(statement, sdMySQL))
        return MyStreamExport(db, statement, format, options, fileName, progress, cancel);
    const TExactRead read(db, statement);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(read.Sql())) {
        out.Error = DriverErrorText(db, q.lastError());
        return out;
    }
    // A statement that ran but hands back no rows has no error of the driver's to tell.
    if (!HandsBackRows(q)) {
        out.Error = Tr(QStringLiteral("msg.statement_no_rows"));
        return out;
    }
    const QSqlRecord rec = q.record();
    TExportFile file(fileName);
    if (!file.Open(&out.Error))
        return out;
    auto w = MakeExportWriter(format, options);
    const QList<TResultField> fields = read.Fields(q, db.driverName());
    w->Begin(fields, file.Device());
    const int n = rec.count();
    if (sqlite3_stmt *st = SqliteStatement(q)) {
        TSqliteCells cells{st, std::vector<int>(size_t(n))};
        TValueText &text = FileValueText();
        const QByteArray prefix = SqlInsertPrefix(fields, options).toUtf8();
        const std::vector<QByteArray> keys = JsonKeys(fields);
        const TXmlTags tags(fields);
        const std::vector<QByteArray> starts = SpreadsheetCellStarts(fields);
        const bool done = SqliteRows(st, *w, progress, cancel, out, [&] {
            if (format == efCSV) {
                AppendSqliteCsvRow(w->Output(), cells, fields, text);
            } else if (format == efJSON) {
                cells.Take();
                AppendJsonRow(*w, keys, fields, text, cells);
            } else if (format == efXML) {
                cells.Take();
                AppendXmlRow(*w, tags, fields, text, cells);
            } else if (format == efSpreadsheet) {
                cells.Take();
                AppendSpreadsheetRow(*w, starts, fields, text, cells);
            } else {
                cells.Take();
                AppendInsertLine(w->Output(), prefix, fields, options.Dialect, text, cells);
            }
        });
        if (!done)
            return out;
        out.Rows = w->RowsWritten();
        if (progress)
            *progress = out.Rows;
        out.Ok = file.Commit(*w, &out.Error);
        return out;
    }
    // CSV cells go from the driver's value straight into the output; rows that came as
    // the engine's text go from that text where it tells the value, in the other formats.
    const bool csv = format == efCSV, sql = format == efSQLInsert;
    TValueText &text = FileValueText();
    const QByteArray prefix = sql ? SqlInsertPrefix(fields, options).toUtf8() : QByteArray();
    const std::vector<QByteArray> keys = format == efJSON ? JsonKeys(fields) : std::vector<QByteArray>();
    const TXmlTags tags(format == efXML ? fields : QList<TResultField>());
    const std::vector<QByteArray> starts = SpreadsheetCellStarts(fields);
    TResultRow row(n);
    TExactRows rows(q);
    while (rows.Next()) {
        if (!csv && rows.HasText()) {
            if (sql)
                AppendInsertLine(w->Output(), prefix, fields, options.Dialect, text, rows);
            else if (format == efJSON)
                AppendJsonRow(*w, keys, fields, text, rows);
            else if (format == efXML)
                AppendXmlRow(*w, tags, fields, text, rows);
            else
                AppendSpreadsheetRow(*w, starts, fields, text, rows);
            w->RowAdded();
        } else if (csv) {
            QByteArray &o = w->Output();
            for (int c = 0; c < n; ++c) {
                if (c)
                    o += ',';
                text.AppendCsv(o, rows.Value(c), fields[c].DataType);
            }
            o += "\r\n";
            w->RowAdded();
        } else {
            rows.Read(row);
            w->AddRow(row);
        }
        if ((w->RowsWritten() & 1023) == 0) {
            if (progress)
                *progress = w->RowsWritten();
            if (cancel && cancel->load()) {
                out.Cancelled = true;
                out.Rows = w->RowsWritten();
                return out;
            }
            if (w->Failed()) {
                out.Error = w->ErrorString();
                return out;
            }
        }
    }
    if (q.lastError().type() != QSqlError::NoError) {
        out.Error = q.lastError().text();
        return out;
    }
    out.Rows = w->RowsWritten();
    if (progress)
        *progress = out.Rows;
    out.Ok = file.Commit(*w, &out.Error);
    return out;
}

bool FetchAllRows(QSqlDatabase db, const QString &statement, QVector<TResultRow> *rows, QString *error)
{
    const TExactRead read(db, statement);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(read.Sql()) || !HandsBackRows(q)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    const int n = q.record().count();
    rows->clear();
    TExactRows exact(q);
    while (exact.Next()) {
        TResultRow r(n);
        exact.Read(r);
        rows->append(std::move(r));
    }
    if (q.lastError().type() != QSqlError::NoError) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

namespace {

bool IsIntegralMeta(int meta)
{
    return meta == QMetaType::Int || meta == QMetaType::LongLong || meta == QMetaType::UInt || meta == QMetaType::Short ||
           meta == QMetaType::UShort || meta == QMetaType::Char || meta == QMetaType::SChar || meta == QMetaType::UChar;
}

// Whether every value of the column is held by the table file's type without loss.
bool ColumnFits(TMemFieldType t, const QVector<TResultRow> &rows, int c)
{
    for (const TResultRow &r : rows) {
        const QVariant &v = r[c];
        if (v.isNull() || !v.isValid())
            continue;
        const int meta = v.metaType().id();
        switch (t) {
        case TMemFieldType::Integer:
        case TMemFieldType::LargeInt: {
            bool ok = IsIntegralMeta(meta);
            if (meta == QMetaType::QString) {
                const QString s = v.toString();
                s.toLongLong(&ok);
                ok = ok && QString::number(s.toLongLong()) == s;
            }
            if (!ok)
                return false;
            if (t == TMemFieldType::Integer && (v.toLongLong() < INT_MIN || v.toLongLong() > INT_MAX))
                return false;
            break;
        }
        case TMemFieldType::Float: {
            if (meta == QMetaType::Double || meta == QMetaType::Float || IsIntegralMeta(meta))
                break;
            if (meta != QMetaType::QString)
                return false;
            // Decimals given as text: a double keeps at most 15 significant digits.
            const QString s = v.toString();
            bool ok = false;
            s.toDouble(&ok);
            qsizetype digits = 0;
            for (QChar ch : s.left(s.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive)))
                digits += ch.isDigit();
            if (!ok || digits > 15)
                return false;
            break;
        }
        case TMemFieldType::Boolean:
            if (meta != QMetaType::Bool)
                return false;
            break;
        case TMemFieldType::DateTime:
            if (meta != QMetaType::QDateTime && meta != QMetaType::QDate)
                return false;
            break;
        case TMemFieldType::String:
        case TMemFieldType::Memo:
            if (meta == QMetaType::QByteArray)
                return false;
            break;
        case TMemFieldType::Blob:
            break;
        }
    }
    return true;
}

TMemFieldType TableFileType(TFieldType t)
{
    switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftShortint: case ftByte: return TMemFieldType::Integer;
    case ftLargeint: case ftAutoInc: case ftLongWord: return TMemFieldType::LargeInt;
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: case ftSingle: case ftExtended: return TMemFieldType::Float;
    case ftBoolean: return TMemFieldType::Boolean;
    case ftDate: case ftDateTime: case ftTimeStamp: return TMemFieldType::DateTime;
    case ftMemo: case ftWideMemo: case ftFmtMemo: case ftOraClob: return TMemFieldType::Memo;
    default: return IsBinaryField(t) ? TMemFieldType::Blob : TMemFieldType::String;
    }
}

} // namespace

TTableFileFormat TableFileFormatFor(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ? tfXML : tfTableFile;
}

TExportOutcome SaveTableFile(const QList<TResultField> &fields, const QVector<TResultRow> &rows, const QString &fileName)
{
    if (TableFileFormatFor(fileName) == tfXML)
        return ExportRows(fields, rows, efXML, TExportOptions(), fileName);
    // Column types from the result, falling back to a wider type where a value would not survive.
    std::vector<TFieldDef> defs;
    for (int c = 0; c < fields.size(); ++c) {
        TMemFieldType t = TableFileType(fields[c].DataType);
        if (!ColumnFits(t, rows, c))
            t = t == TMemFieldType::Integer && ColumnFits(TMemFieldType::LargeInt, rows, c) ? TMemFieldType::LargeInt
                : ColumnFits(TMemFieldType::Memo, rows, c)                                      ? TMemFieldType::Memo
                                                                                                  : TMemFieldType::Blob;
        defs.push_back({fields[c].FieldName, t, 0});
    }
    TMemTable table(std::move(defs));
    for (const TResultRow &r : rows)
        table.Append(QVariantList(r.begin(), r.end()));
    TExportOutcome out;
    out.Rows = rows.size();
    out.Ok = table.SaveToFile(fileName, &out.Error);
    return out;
}

TExportJob::TExportJob(QObject *parent) : QObject(parent), FState(std::make_shared<TState>())
{
    qRegisterMetaType<qv::TExportOutcome>();
}

TExportJob::~TExportJob()
{
    Cancel();
    Wait();
}

void TExportJob::Start(TSQLSession *session, const QString &statement, TExportFormat format, const TExportOptions &options,
                       const QString &fileName)
{
    FState = std::make_shared<TState>();
    FSession = session;
    FRunning = session != nullptr;
    auto state = FState;
    auto result = std::make_shared<TExportOutcome>();
    QPointer<TExportJob> self(this);
    if (!session) {
        result->Error = QStringLiteral("Not connected");
        QMetaObject::invokeMethod(this, [self, result]() { if (self) emit self->Finished(*result); }, Qt::QueuedConnection);
        return;
    }
    session->Post([=](TSQLSessionRun &run) {
        if (!run.Db.isOpen()) {
            result->Error = run.OpenError;
            return;
        }
        *result = ExportStatement(run.Db, statement, format, options, fileName, &state->Progress, &state->Cancel);
        // A statement stopped by Cancel (or a link given up for it) fails: that is the cancel.
        if (!result->Ok && state->Cancel) {
            result->Cancelled = true;
            result->Error.clear();
        }
        run.Failed = !result->Ok;
    }, [self, result]() {
        if (!self)
            return;
        self->FRunning = false;
        emit self->Finished(*result);
    });
}

void TExportJob::Cancel()
{
    FState->Cancel = true;
    if (FRunning && FSession)
        FSession->Cancel();
}

void TExportJob::Wait()
{
    if (FRunning && FSession)
        FSession->Wait();
}

} // namespace qv
