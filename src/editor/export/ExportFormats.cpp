/*
 * Turns the rows of a query result into CSV, JSON, an INSERT script, XML or an HTML table that
 * opens as a spreadsheet. MakeExportWriter picks the writer and gives it the options; the caller
 * then runs Begin, AddRow per row and Finish, which call the writer's header, row and footer
 * steps. The text collects in one UTF-8 buffer, which goes out to the sink in blocks or, without a
 * sink, comes back whole from Finish. CSV cells are appended as bytes through fast paths that must
 * give the same text as FileFieldText, while the other formats build strings and pass them to
 * Line.
 */
#include "editor/export/ExportFormats.h"

#include "editor/results/ResultModel.h"
#include "platform/SqlQuote.h"

#include <QIODevice>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv {

namespace {

const QChar EmDash(0x2014);

// Literals of the INSERT script per dialect.
struct TSqlLiteralRule {
    const char *HexOpen;   // binary literal: open + hex digits + close
    const char *HexClose;
    const char *True;
    const char *False;
};
// Indexed directly by the dialect value, so the rows must stay in the order of TSQLDialect. The
// bytes 0A FF become X'0AFF' for SQLite, 0x0AFF for SQL Server, '\x0AFF'::bytea for PostgreSQL and
// HEXTORAW('0AFF') for Oracle.
const TSqlLiteralRule SqlLiteralRules[SQLDialectCount] = {
    /* sdFirebird   */ {"X'", "'", "TRUE", "FALSE"},
    /* sdInterBase  */ {"X'", "'", "1", "0"},
    /* sdMySQL      */ {"X'", "'", "1", "0"},
    /* sdSQLServer  */ {"0x", "", "1", "0"},
    /* sdPostgreSQL */ {"'\\x", "'::bytea", "TRUE", "FALSE"},
    /* sdOracle     */ {"HEXTORAW('", "')", "1", "0"},
    /* sdSQLite     */ {"X'", "'", "1", "0"},
    /* sdStandard   */ {"X'", "'", "1", "0"},
};

// Quotes the text even when nothing in it needs quoting, so a comma or line break inside never
// splits a cell. a"b becomes "a""b".
QString CsvQuote(const QString &s)
{
    if (!s.contains(QLatin1Char('"')))
        return QLatin1Char('"') + s + QLatin1Char('"');
    QString r = s;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// Reserves room for n more bytes, growing geometrically.
char *GrowBy(QByteArray &out, qsizetype n)
{
    // The old size marks where the new bytes begin; the caller must fill exactly n of them, since
    // they hold nothing useful yet. The pointer returned is good only until out changes again, as
    // growing may move the buffer.
    const qsizetype old = out.size();
    // With 990 bytes used of 1000 and 20 more wanted, the buffer goes to 2000 rather than 1010, so
    // many small cells do not each cause a copy of everything before them.
    if (out.capacity() < old + n)
        out.reserve(qMax(old + n, out.capacity() * 2));
    out.resize(old + n);
    return out.data() + old;
}

// Appends UTF-8 bytes inside double quotes with every quote doubled.
void AppendQuotedBytes(QByteArray &out, const char *p, qsizetype n)
{
    // Counting first lets the cell be sized once and exactly: a"b has 3 bytes and 1 quote, so 3 +
    // 1 + 2 = 6 bytes for "a""b". p must not point into out, because GrowBy may move that buffer.
    const qsizetype quotes = std::count(p, p + n, '"');
    char *d = GrowBy(out, n + quotes + 2);
    *d++ = '"';
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '"')
            *d++ = '"';
        *d++ = p[i];
    }
    *d = '"';
}

// Checks for ASCII and counts the quotes in one pass, then copies each UTF-16 unit as one byte.
// Nothing reaches out before the whole text has passed the check, so switching to the encoder
// midway leaves no half-written cell.
void AppendQuoted(QByteArray &out, QStringView s)
{
    const qsizetype n = s.size();
    const char16_t *p = s.utf16();
    qsizetype quotes = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] >= 0x80) {
            // Not plain ASCII: let the UTF-8 encoder handle the whole text.
            const QByteArray u = s.toUtf8();
            // The count made so far is dropped and taken again on the encoded bytes. Looking for
            // quotes byte by byte works there because every byte of a multi-byte UTF-8 character
            // is 0x80 or higher.
            AppendQuotedBytes(out, u.constData(), u.size());
            return;
        }
        quotes += p[i] == '"';
    }
    char *d = GrowBy(out, n + quotes + 2);
    *d++ = '"';
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '"')
            *d++ = '"';
        *d++ = char(p[i]);
    }
    *d = '"';
}

// True for a plain decimal such as "-12.50": such a text always reads as a
// number, so the costly conversion can be skipped.
bool IsPlainDecimal(QStringView s)
{
    const qsizetype n = s.size();
    // Up to 300 characters the value stays below 1e300 and so fits a double. Longer text is not
    // refused as a number, it only goes to the real conversion in the caller.
    if (n == 0 || n > 300)
        return false;
    // One sign at most is skipped; a second one fails in the loop.
    qsizetype i = s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // At least one digit is required, which turns away "", "-" and "." but lets "5." and ".5"
    // through.
    return digits;
}

// The text QByteArray::number(d, 'g', 15) gives, for a value whose shortest
// form has at most 15 digits and needs no exponent; false otherwise. The
// general conversion takes a slow exact path for most values.
bool General15Fast(double d, char *out, int *len)
{
    // NaN, infinities and zero are left to the caller's general conversion.
    if (!std::isfinite(d) || d == 0)
        return false;
    char tmp[40];
    // Without a precision, to_chars gives the shortest digits that read back as the same double:
    // -12.5 becomes -1.25e+01. The steps below take that apart into sign, digits 125 and exponent
    // 1.
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, d, std::chars_format::scientific);
    if (r.ec != std::errc())
        return false;
    const char *p = tmp;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[24];
    int nd = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') {
            // Keeps the digits array from overflowing, whatever the length of the text.
            if (nd >= 20)
                return false;
            digits[nd++] = *p;
        }
    // More than 15 digits would need rounding, which this path does not do: 0.1 + 0.2 has the
    // shortest form 0.30000000000000004 and goes back to the caller, which writes 0.3.
    if (p == r.ptr || nd > 15)
        return false;
    int exp = 0;
    // p stands on the 'e'. from_chars accepts a minus but not a plus, so the plus has to be
    // stepped over.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exp);
    // These are the limits at which the 'g' format with 15 digits changes to exponent form, so
    // outside them the text would differ from QByteArray::number.
    if (exp < -4 || exp >= 15)
        return false;
    // The longest result is 21 bytes: a sign, "0.", three zeros and 15 digits. No terminating zero
    // is written, so the caller must use len.
    char *o = out;
    if (negative)
        *o++ = '-';
    if (exp >= 0) {
        // Digits up to the exponent form the whole part, with zeros where they run out: digits 15
        // with exponent 3 give 1500. For digits 125 with exponent 1 this writes 12, and the part
        // below adds .5.
        for (int i = 0; i <= exp; ++i)
            *o++ = i < nd ? digits[i] : '0';
        if (nd > exp + 1) {
            *o++ = '.';
            for (int i = exp + 1; i < nd; ++i)
                *o++ = digits[i];
        }
    } else {
        *o++ = '0';
        *o++ = '.';
        // Digits 125 with exponent -3 need two zeros after the point, giving 0.00125.
        for (int i = 0; i < -exp - 1; ++i)
            *o++ = '0';
        for (int i = 0; i < nd; ++i)
            *o++ = digits[i];
    }
    *len = int(o - out);
    return true;
}

void AppendQuotedInteger(QByteArray &out, qlonglong v)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters. Only digits and a minus
    // can occur, so no quotes need doubling.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    char *d = GrowBy(out, (r.ptr - buf) + 2);
    *d++ = '"';
    d = std::copy(buf, r.ptr, d);
    *d = '"';
}

QString LocalDateTimeText(const QDateTime &dt)
{
    return FileFieldText(dt, ftDateTime);
}

// Writes one line of quoted field names, then one line per row. The header step also sets FPoint,
// which each cell needs, so no row may come before it.
class TCsvWriter : public TResultExportWriter {
    QByteArray FPoint; // the regional decimal point, looked up once per export

    void WriteHeader() override
    {
        QStringList cells;
        for (const TResultField &f : FFields)
            cells << CsvQuote(f.FieldName);
        Line(cells.join(QLatin1Char(',')));
        FPoint = FileLocale().decimalPoint().toUtf8();
    }
    // Cells go straight into the output as UTF-8: a million rows must not
    // build a million intermediate strings.
    void WriteRow(const TResultRow &row) override
    {
        QByteArray &out = Output();
        for (int i = 0; i < FFields.size(); ++i) {
            if (i)
                out += ',';
            // Values and fields are matched by position: a row must hold at least as many values
            // as there are fields.
            AppendCsvCell(out, row[i], FFields[i].DataType, FPoint);
        }
        out += "\r\n";
    }
    void WriteFooter() override {}
};

// Writes an array with one object per row. With no rows the two brackets alone remain, still a
// valid empty array.
class TJsonWriter : public TResultExportWriter {
    void WriteHeader() override { Line(QStringLiteral("[")); }
    void WriteRow(const TResultRow &row) override
    {
        // AddRow has already counted this row, so above 1 means another came before it. Putting
        // the comma ahead of a row avoids a trailing one before the closing bracket, as no row
        // knows whether it is the last.
        if (FRows > 1)
            Line(QStringLiteral(","));
        QString line = QStringLiteral("  {");
        for (int i = 0; i < FFields.size(); ++i) {
            if (i)
                line += QLatin1Char(',');
            line += QLatin1Char('"') + JsonString(FFields[i].FieldName) + QStringLiteral("\":");
            const QVariant &v = row[i];
            const TFieldType t = FFields[i].DataType;
            if (v.isNull())
                line += QStringLiteral("null");
            else if (t == ftBoolean)
                line += FileFieldText(v, t) == QLatin1String("True") ? QStringLiteral("true") : QStringLiteral("false");
            else if (IsIntegerJsonField(t) || IsFloatField(t) || t == ftExtended || t == ftSingle) {
                // The number goes out without quotes, so it needs the locale-free form: a regional
                // decimal comma would break the JSON.
                const QString n = DecimalTextC(v, t);
                bool ok = false;
                n.toDouble(&ok);
                // NaN and infinities have no JSON number form.
                line += ok && !n.contains(QLatin1String("nan"), Qt::CaseInsensitive) && !n.contains(QLatin1String("inf"), Qt::CaseInsensitive)
                            ? n : QStringLiteral("null");
            } else if (IsBinaryField(t))
                line += QStringLiteral("\"<BLOB:%1 bytes>\"").arg(BinarySize(v));
            else
                line += QLatin1Char('"') + JsonString(FileFieldText(v, t)) + QLatin1Char('"');
        }
        Line(line + QLatin1Char('}'));
    }
    void WriteFooter() override { Line(QStringLiteral("]")); }
};

// Writes one complete INSERT per row. The table name and column list are the same in each, so the
// header step quotes and joins them once.
class TSqlInsertWriter : public TResultExportWriter {
    QString FColumns;
    QString FTable;
    void WriteHeader() override
    {
        // The typed table name stays as typed so the engine folds it as in the user's own SQL.
        FTable = UserTableName(FOptions.TableName, FOptions.Dialect);
        QStringList cols;
        for (const TResultField &f : FFields)
            cols << QuoteSqlIdent(f.FieldName, FOptions.Dialect);
        FColumns = QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
        Line(QStringLiteral("-- SQL INSERT export ") + EmDash + QStringLiteral(" generated by TSQLEditor v9.0"));
        // A line break in the name would end the comment and let the rest run as SQL.
        QString shown = FOptions.TableName;
        for (QChar &ch : shown)
            if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
                ch = QLatin1Char(' ');
        Line(QStringLiteral("-- Table: ") + shown);
        Line(QStringLiteral("-- Date: ") + NowText());
        Line(QString());
    }
    void WriteRow(const TResultRow &row) override
    {
        QStringList vals;
        for (int i = 0; i < FFields.size(); ++i)
            vals << SqlLiteral(row[i], FFields[i].DataType, FOptions.Dialect);
        Line(QStringLiteral("INSERT INTO ") + FTable + QLatin1Char(' ') + FColumns +
             QStringLiteral(" VALUES (") + vals.join(QStringLiteral(", ")) + QStringLiteral(");"));
    }
    void WriteFooter() override
    {
        Line(QString());
        Line(QStringLiteral("-- Total rows: ") + QString::number(FRows));
    }
};

// The header step turns the field names into valid element names, and the rows use them by
// position for both the opening and the closing tag.
class TXmlWriter : public TResultExportWriter {
    QStringList FNames;
    void WriteHeader() override
    {
        for (const TResultField &f : FFields)
            FNames << MakeXmlElementName(f.FieldName);
        Line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        Line(QStringLiteral("<!-- SQL export generated by TSQLEditor v9.0 ") + EmDash + QLatin1Char(' ') + NowText() + QStringLiteral(" -->"));
        Line(QStringLiteral("<resultset>"));
        // "--" may not appear inside a comment.
        QString cols = FNames.join(QStringLiteral(", "));
        // One pass is not enough for longer runs: "---" first becomes "- --" and only the second
        // pass gives "- - -".
        while (cols.contains(QLatin1String("--")))
            cols.replace(QLatin1String("--"), QLatin1String("- -"));
        Line(QStringLiteral("  <!-- columns: ") + cols + QStringLiteral(" -->"));
    }
    void WriteRow(const TResultRow &row) override
    {
        // The index starts at 1, because the row is counted before it is written.
        Line(QStringLiteral("  <row index=\"%1\">").arg(FRows));
        for (int i = 0; i < FFields.size(); ++i) {
            const QString &n = FNames[i];
            const QVariant &v = row[i];
            if (v.isNull())
                Line(QStringLiteral("    <") + n + QStringLiteral(" null=\"true\"/>"));
            else if (IsBinaryField(FFields[i].DataType))
                Line(QStringLiteral("    <%1>[BLOB: %2 bytes]</%1>").arg(n).arg(BinarySize(v)));
            else
                Line(QStringLiteral("    <") + n + QLatin1Char('>') + XmlText(FileFieldText(v, FFields[i].DataType)) +
                     QStringLiteral("</") + n + QLatin1Char('>'));
        }
        Line(QStringLiteral("  </row>"));
    }
    void WriteFooter() override
    {
        Line(QStringLiteral("</resultset>"));
        Line(QStringLiteral("<!-- total rows: %1 -->").arg(FRows));
    }
};

// Builds an HTML page with one table and Office markup in its head that names the worksheet.
class TSpreadsheetWriter : public TResultExportWriter {
    void WriteHeader() override
    {
        static const char *const head[] = {
            "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"",
            "      xmlns:x=\"urn:schemas-microsoft-com:office:excel\">",
            "<head><meta charset=\"UTF-8\">",
            "<!--[if gte mso 9]><xml><x:ExcelWorkbook>",
            "<x:ExcelWorksheets><x:ExcelWorksheet>",
            "<x:Name>Result</x:Name><x:WorksheetOptions/>",
            "</x:ExcelWorksheet></x:ExcelWorksheets>",
            "</x:ExcelWorkbook></xml><![endif]-->",
            "<style>td,th{border:1px solid #AAA;padding:4px 8px;font-family:Calibri,Arial;font-size:11px;}",
            "th{background:#2A5C9A;color:#FFF;font-weight:bold;}</style></head><body>",
            "<table>",
        };
        for (const char *l : head)
            Line(QString::fromLatin1(l));
        QString h = QStringLiteral("<tr>");
        for (const TResultField &f : FFields)
            h += QStringLiteral("<th>") + EscapeMarkup(f.FieldName) + QStringLiteral("</th>");
        Line(h + QStringLiteral("</tr>"));
    }
    void WriteRow(const TResultRow &row) override
    {
        // FRows starts at 1 for the first row; taking one off leaves the first row plain and
        // shades the second.
        const qint64 i = FRows - 1;
        QString l = i % 2 == 0 ? QStringLiteral("<tr>") : QStringLiteral("<tr style=\"background:#F5F5F5;\">");
        for (int c = 0; c < FFields.size(); ++c) {
            const TFieldType t = FFields[c].DataType;
            const QString a = IsSpreadsheetNumeric(t) ? QStringLiteral(" style=\"text-align:right;\"") : QString();
            if (row[c].isNull())
                l += QStringLiteral("<td") + a + QStringLiteral("></td>");
            else if (IsBinaryField(t))
                // Byte fields give their real size too; a fixed 0 would hide their content.
                l += QStringLiteral("<td>[BLOB:%1]</td>").arg(BinarySize(row[c]));
            else
                l += QStringLiteral("<td") + a + QLatin1Char('>') + EscapeMarkup(FileFieldText(row[c], t)) + QStringLiteral("</td>");
        }
        Line(l + QStringLiteral("</tr>"));
    }
    void WriteFooter() override
    {
        Line(QStringLiteral("</table>"));
        Line(QStringLiteral("<p style=\"font-size:9px;color:#888;\">Esportato da TSQLEditor v9.0 ") + EmDash + QLatin1Char(' ') +
             NowText() + QLatin1Char(' ') + EmDash + QLatin1Char(' ') + QString::number(FRows) + QStringLiteral(" righe</p>"));
        Line(QStringLiteral("</body></html>"));
    }
};

} // namespace

// Clears what an earlier run left, then writes the header. Only the pointer to the sink is kept,
// so the device must stay open until Finish; a null sink means that everything stays in memory.
void TResultExportWriter::Begin(const QList<TResultField> &fields, QIODevice *sink)
{
    FFields = fields;
    FRows = 0;
    FSink = sink;
    FError.clear();
    // The UTF-8 byte order mark comes before the header in every format.
    FData = QByteArray("\xEF\xBB\xBF");
    // The extra quarter lets a block run somewhat past FlushSize without a new allocation.
    if (FSink)
        FData.reserve(FlushSize + FlushSize / 4);
    WriteHeader();
    FlushIfFull();
}

// The count must go up before WriteRow, since the JSON, XML and spreadsheet writers read FRows as
// the number of the row in hand.
void TResultExportWriter::AddRow(const TResultRow &row)
{
    ++FRows;
    WriteRow(row);
    FlushIfFull();
}

// With a sink the result is empty even on success; whether the writing worked shows in FError.
QByteArray TResultExportWriter::Finish()
{
    WriteFooter();
    if (!FSink)
        return FData;
    Flush();
    return {};
}

// After a failed write the loop no longer starts, so the first error is kept. The buffer is
// emptied all the same, and the remaining rows do not pile up in memory.
void TResultExportWriter::Flush()
{
    // A short write carries no error of its own; writing the rest brings the device's reason.
    for (qsizetype done = 0; FError.isEmpty() && done < FData.size();) {
        // If the device takes 60 of 100 bytes, the next turn offers the other 40. A result of 0
        // counts as a failure too, otherwise the loop could go on forever.
        const qint64 n = FSink->write(FData.constData() + done, FData.size() - done);
        if (n <= 0)
            FError = FSink->errorString();
        else
            done += n;
    }
    // Keeps the buffer's room for the next block.
    FData.resize(0);
}

void TResultExportWriter::Line(const QString &text)
{
    FData += text.toUtf8();
    FData += "\r\n";
}

// A time set in the options gives repeatable output. Without one the clock is read at the call:
// near the start for the SQL and XML headers, at the end for the spreadsheet footer.
QString TResultExportWriter::NowText() const
{
    return LocalDateTimeText(FOptions.Now.isValid() ? FOptions.Now : QDateTime::currentDateTime());
}

// A new format needs its case here: without one w stays null and is dereferenced right after the
// switch. The options are set before the writer is handed out because the header step already
// reads them.
std::unique_ptr<TResultExportWriter> MakeExportWriter(TExportFormat format, const TExportOptions &options)
{
    std::unique_ptr<TResultExportWriter> w;
    switch (format) {
    case efCSV: w = std::make_unique<TCsvWriter>(); break;
    case efJSON: w = std::make_unique<TJsonWriter>(); break;
    case efSQLInsert: w = std::make_unique<TSqlInsertWriter>(); break;
    case efXML: w = std::make_unique<TXmlWriter>(); break;
    case efSpreadsheet: w = std::make_unique<TSpreadsheetWriter>(); break;
    }
    w->FOptions = options;
    w->FOptions.TableName = options.TableName.trimmed();
    return w;
}

// The list is indexed by the format value, so its order must follow TExportFormat.
QString ExportFilter(TExportFormat format)
{
    static const char *const filters[] = {"CSV (*.csv)", "JSON (*.json)", "SQL Script (*.sql)", "XML (*.xml)",
                                          "Excel Workbook (*.xls)"};
    return QString::fromLatin1(filters[format]);
}

// Keeps the same order as the list in ExportFilter, for the same reason.
QString ExportDefaultName(TExportFormat format)
{
    static const char *const names[] = {"result.csv", "result.json", "result_insert.sql", "result.xml", "result.xls"};
    return QString::fromLatin1(names[format]);
}

// Escapes both kinds of quote as well, so the result fits element text and attribute values alike.
// Characters beyond 16 bits pass through as their two surrogate halves, unchanged.
QString XmlText(const QString &s)
{
    QString r;
    r.reserve(s.size() + 8);
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += QStringLiteral("&quot;"); break;
        case '\'': r += QStringLiteral("&apos;"); break;
        default:
            // XML 1.0 cannot hold these control characters at all, not even as references.
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) ||
                c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                r += QChar(0xFFFD);
            else
                r += c;
        }
    }
    return r;
}

// Returns the escaped text without the surrounding quotes, which the caller adds.
QString JsonString(const QString &s)
{
    QString r;
    r.reserve(s.size() + 8);
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case '\\': r += QStringLiteral("\\\\"); break;
        case '"': r += QStringLiteral("\\\""); break;
        case '\n': r += QStringLiteral("\\n"); break;
        case '\t': r += QStringLiteral("\\t"); break;
        case '\r':
            // A CR LF pair becomes a single \n, with the LF skipped so that it is not written
            // twice. A CR on its own stays \r.
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\n')) {
                r += QStringLiteral("\\n");
                ++i;
            } else {
                r += QStringLiteral("\\r");
            }
            break;
        default:
            if (c.unicode() < 0x20)
                r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                r += c;
        }
    }
    return r;
}

// The order of the tests matters: null comes first, and the types written as quoted text must be
// caught before the number test, which could otherwise claim them.
QString SqlLiteral(const QVariant &v, TFieldType t, TSQLDialect d)
{
    const TSqlLiteralRule &rule = SqlLiteralRules[d];
    if (v.isNull())
        return QStringLiteral("NULL");
    // These types are written as quoted text, still in the locale-independent form.
    if (t == ftSingle || t == ftExtended || t == ftLongWord || t == ftShortint || t == ftByte)
        return QLatin1Char('\'') + DecimalTextC(v, t) + QLatin1Char('\'');
    if (IsIntegerJsonField(t) || IsFloatField(t)) {
        const QString n = DecimalTextC(v, t);
        bool ok = false;
        n.toDouble(&ok);
        if (ok && !n.contains(QLatin1String("nan"), Qt::CaseInsensitive) && !n.contains(QLatin1String("inf"), Qt::CaseInsensitive))
            return n;
        return QStringLiteral("NULL");
    }
    if (t == ftBoolean)
        return QString::fromLatin1(FileFieldText(v, t) == QLatin1String("True") ? rule.True : rule.False);
    if (IsBinaryField(t)) {
        // A value that does not arrive as bytes is taken as text and its UTF-8 bytes are written:
        // "AB" gives the digits 4142.
        const QByteArray b = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        return QString::fromLatin1(rule.HexOpen) + QString::fromLatin1(b.toHex().toUpper()) + QString::fromLatin1(rule.HexClose);
    }
    QString s;
    // Dates and times in ISO form, read the same by every server and locale.
    switch (v.metaType().id()) {
    case QMetaType::QDate: s = v.toDate().toString(Qt::ISODate); break;
    case QMetaType::QTime: s = v.toTime().toString(QStringLiteral("HH:mm:ss")); break;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Milliseconds appear only when there are some: 10:05:00 stays short, while a quarter
        // second more gives 10:05:00.250.
        s = dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    }
    default: s = v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    }
    // The text still has to be quoted by the rules of the dialect, so everything that reaches this
    // point passes through here.
    return SqlStringLiteral(s, d);
}

// A shortcut for text still held as raw bytes. On false nothing has been appended and the caller
// must write the cell another way: the types turned away need converting, and bytes from 0x80 up
// may be in an encoding other than UTF-8.
bool AppendCsvAsciiText(QByteArray &out, const char *p, qsizetype n, TFieldType t)
{
    if (t == ftBoolean || IsFloatField(t) || t == ftSingle || t == ftExtended || IsBinaryField(t))
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (uchar(p[i]) >= 0x80)
            return false;
    AppendQuotedBytes(out, p, n);
    return true;
}

void AppendCsvCell(QByteArray &out, const QVariant &v, TFieldType t, const QByteArray &decimalPoint)
{
    // Same text as FieldAsString, without the detours for the common cells.
    if (IsBinaryField(t)) {
        // Binary fields are handled before the null test, so a null one also gets the size text
        // and not an empty cell.
        out += "\"<BLOB:" + QByteArray::number(BinarySize(v)) + " bytes>\"";
        return;
    }
    if (v.isNull() || !v.isValid()) {
        // A null gives the same cell as an empty string.
        out += "\"\"";
        return;
    }
    const int meta = v.metaType().id();
    const bool floatType = IsFloatField(t) || t == ftSingle || t == ftExtended;
    if (meta == QMetaType::QString && t != ftBoolean && !floatType) {
        // The cast reads the string inside the variant without copying it, and is valid only
        // because the type was just checked to be QString.
        AppendQuoted(out, *static_cast<const QString *>(v.constData()));
        return;
    }
    if ((meta == QMetaType::LongLong || meta == QMetaType::Int) && t != ftBoolean && !floatType) {
        AppendQuotedInteger(out, v.toLongLong());
        return;
    }
    // The shortcuts below write a dot, so they apply only where the regional decimal point is a
    // dot; elsewhere the cell goes through FileFieldText at the end.
    if (floatType && decimalPoint == ".") {
        if (meta == QMetaType::LongLong || meta == QMetaType::Int) {
            AppendQuotedInteger(out, v.toLongLong());
            return;
        }
        if (meta == QMetaType::QString) {
            // High-precision decimals arrive as text and are kept as they are when they read as a number.
            const QString &s = *static_cast<const QString *>(v.constData());
            if (!s.isEmpty() && !s.front().isSpace() && !s.back().isSpace()) {
                bool ok = IsPlainDecimal(s);
                // Catches numbers in other forms, such as 1e5, which the quick check refuses.
                if (!ok)
                    s.toDouble(&ok);
                if (ok) {
                    AppendQuoted(out, s);
                    return;
                }
            }
        }
        if (meta == QMetaType::Double) {
            char buf[48];
            int len = 0;
            if (General15Fast(v.toDouble(), buf, &len)) {
                AppendQuotedBytes(out, buf, len);
                return;
            }
            // Reached by zero, NaN, infinities and values that need rounding or an exponent. It
            // must keep the same format and precision that General15Fast imitates, or equal values
            // could be written in two ways.
            const QByteArray n = QByteArray::number(v.toDouble(), 'g', 15);
            AppendQuotedBytes(out, n.constData(), n.size());
            return;
        }
    }
    // Takes whatever no shortcut covered: booleans, dates, floats under another decimal point and
    // text that does not read as a number.
    AppendQuoted(out, FileFieldText(v, t));
}

} // namespace qv
