// The result exports: CSV, JSON, SQL INSERT script, XML and the spreadsheet
// HTML document. Each writer takes the fields once and then the rows one by
// one: UTF-8 (with byte-order mark but for JSON), CR LF after every line.
// Values are written as the engines write them (FileValueText), whatever the locale. Given a device, the
// writer streams through a small buffer so memory stays flat whatever the row
// count; without one it keeps the file in memory.
#pragma once

#include "editor/EditorText.h"
#include "editor/results/ResultTypes.h"
#include "platform/EngineText.h"
#include "platform/SQLDialect.h"

#include <QByteArray>
#include <QDateTime>
#include <memory>

class QIODevice;

namespace qv {

class TValueText;

// Sets the locale of the export time in the files' headers (FileLocale(): the machine's
// regional settings until set), whatever the interface language.
void SetFileLocale(const QLocale &locale);

enum TExportFormat { efCSV, efJSON, efSQLInsert, efXML, efSpreadsheet };

struct TExportOptions {
    TSQLDialect Dialect = sdStandard; // quoting and literals of the INSERT script
    QString TableName;                // target table of the INSERT script, trimmed
    QDateTime Now;                    // time stamp of the headers; the current time when invalid
};

class TResultExportWriter {
public:
    virtual ~TResultExportWriter() = default;
    // With a sink the output goes to it in blocks; the sink stays the caller's.
    void Begin(const QList<TResultField> &fields, QIODevice *sink = nullptr);
    void AddRow(const TResultRow &row);
    // Writes the footer. Without a sink: the finished file (with its byte-order
    // mark but for JSON); with one: what is left is written out and the result is empty.
    QByteArray Finish();
    qint64 RowsWritten() const { return FRows; }
    // For rows written cell by cell (the CSV path reading a statement directly):
    // the output not yet written, and the count of one more finished row.
    QByteArray &Output() { return FData; }
    void RowAdded()
    {
        ++FRows;
        FlushIfFull();
    }
    // A write to the sink failed; nothing more is written after that.
    bool Failed() const { return !FError.isEmpty(); }
    QString ErrorString() const { return FError; }

protected:
    virtual void WriteHeader() = 0;
    virtual void WriteRow(const TResultRow &row) = 0;
    virtual void WriteFooter() = 0;
    virtual bool ByteOrderMark() const { return true; }
    void Line(const QString &text);
    QString NowText() const;
    // The value's text in the file's regional settings, looked up once per export.
    QString Text(const QVariant &v, TFieldType t);

    QList<TResultField> FFields;
    TValueText *FText = nullptr; // the file's regional settings
    TExportOptions FOptions;
    qint64 FRows = 0;
    friend std::unique_ptr<TResultExportWriter> MakeExportWriter(TExportFormat, const TExportOptions &);

private:
    void FlushIfFull()
    {
        if (FSink && FData.size() >= FlushSize)
            Flush();
    }
    void Flush();

    static constexpr qsizetype FlushSize = 256 * 1024;
    QByteArray FData;
    QIODevice *FSink = nullptr;
    QString FError;
};

std::unique_ptr<TResultExportWriter> MakeExportWriter(TExportFormat format, const TExportOptions &options);

// Save dialog settings per format.
QString ExportFilter(TExportFormat format);
QString ExportDefaultName(TExportFormat format);

// Helpers the formats share (also used by the chart's SVG).
QString XmlText(const QString &s);              // & < > " ' and no characters XML cannot hold
QString JsonString(const QString &s);           // without the quotes
QString SqlLiteral(const QVariant &v, TFieldType t, TSQLDialect dialect);
// The same with the file's regional settings already looked up.
QString SqlLiteral(const QVariant &v, TFieldType t, TSQLDialect dialect, TValueText &text);
// The literal of a value given as the engine's text, as UTF-8: the bytes SqlLiteral makes
// of the value read from it (TextCellValue). False (nothing written) where the text alone
// does not tell them.
bool AppendSqlLiteralFromText(QByteArray &out, QByteArrayView text, TTextCell kind, TFieldType t, TSQLDialect dialect);
// The content of a cell's element in the XML export (a NULL cell has none).
QString XmlValue(const QVariant &v, TFieldType t, TValueText &text);
// XmlValue of the value read from the engine's text, written from that text where it
// tells the value (whole numbers, valid UTF-8 text); false with nothing written otherwise.
bool AppendXmlFromText(QByteArray &out, QByteArrayView text, TTextCell kind, TFieldType t);
// A cell of the spreadsheet export's table, and the start of a cell of the type.
QString SpreadsheetCell(const QVariant &v, TFieldType t, TValueText &text);
QString SpreadsheetCellStart(TFieldType t);
// The content of SpreadsheetCell of the value read from the engine's text, written from
// that text where it tells the value; false with nothing written otherwise.
bool AppendSpreadsheetFromText(QByteArray &out, QByteArrayView text, TTextCell kind, TFieldType t);
// A cell's JSON value (null, true, a number or a string) as the JSON export writes it.
QString JsonValue(const QVariant &v, TFieldType t, TValueText &text);
// JsonValue of the value read from the engine's text, written from that text where it
// tells the value (whole numbers, valid UTF-8 text); false with nothing written otherwise.
bool AppendJsonFromText(QByteArray &out, QByteArrayView text, TTextCell kind, TFieldType t);
// The same for a double the engine holds as one: its shortest text, bare, where the
// type takes it so; false (nothing written) otherwise.
bool AppendSqlLiteralOfDouble(QByteArray &out, double d, TFieldType t);
// What each line of the INSERT script holds before the values: "INSERT INTO t (a, b) VALUES (".
QString SqlInsertPrefix(const QList<TResultField> &fields, const TExportOptions &options);
} // namespace qv
