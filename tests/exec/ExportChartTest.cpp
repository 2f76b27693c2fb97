// Exports and the chart's SVG: byte-exact golden files from a fixed result,
// plus parse-back checks of the JSON, XML and SVG output.
#include "TestSupport.h"

#include "editor/charts/ChartModel.h"
#include "editor/export/ExportFormats.h"
#include "editor/results/ValueText.h"
#include "editor/export/ExportRunner.h"
#include "editor/results/ResultModel.h"
#include "platform/SqlQuote.h"

#include <QBuffer>
#include <QFile>
#include <cmath>
#include <QJsonDocument>
#include <QLocale>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <charconv>

using namespace qv;

namespace {

// Binds the golden folder to exec, so a test passes just the file name. Two tests that give the
// same name are held to the same bytes, which is how the streamed export is compared with the
// buffered one.
void ExpectGolden(const QString &name, const QByteArray &actual)
{
    qvtest::ExpectGolden(QStringLiteral("exec"), name, actual);
}

// The columns are matched to the cells of FixedRows by position, so a field added here needs a
// cell at the same place in each row there. Two names carry a space, quotes or a leading digit, so
// that headers, SQL identifiers and XML names have something to escape.
QList<TResultField> FixedFields()
{
    auto f = [](const char *n, TFieldType t) { TResultField r; r.FieldName = QString::fromUtf8(n); r.DataType = t; return r; };
    return {f("id", ftInteger), f("Order Date", ftDate), f("amount", ftFloat), f("name", ftWideString),
            f("flag", ftBoolean), f("data", ftBlob), f("2nd-\"x\"", ftWideMemo), f("tiny", ftShortint)};
}

// The first row fills all eight columns, the second mixes nulls with control characters, and the
// third holds an empty string where the second has a null one. Changing a value here changes what
// the golden files must contain, and also the values that JsonAndXmlParseBack looks up by row and
// column.
QVector<TResultRow> FixedRows()
{
    return {
        {1, QDate(2024, 3, 5), 3.5, QStringLiteral("O'Brien, \"Jr\" <b>&"), true, QByteArray(16, 'x'), QStringLiteral("line1\r\nline2\ttab\\"), 5},
        {-2, QVariant(), -0.25, QString(), false, QVariant(), QStringLiteral("ctl\x01\x02 end"), QVariant()},
        {3, QDate(1999, 12, 31), 1e20, QStringLiteral(""), QVariant(), QByteArray(), QStringLiteral("--x--"), 0},
    };
}

// Begin gets no device here, so the writer keeps the whole export and Finish returns it. The order
// is fixed: Begin with the fields, then the rows, then Finish.
QByteArray ExportFixed(TExportFormat fmt, TSQLDialect d = sdPostgreSQL)
{
    TExportOptions o;
    o.Dialect = d;
    o.TableName = QStringLiteral("  target  ");
    // A fixed time instead of the clock keeps any time stamp in the output the same from run to
    // run; without it a byte comparison could not hold.
    o.Now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    auto w = MakeExportWriter(fmt, o);
    w->Begin(FixedFields());
    for (const TResultRow &r : FixedRows())
        w->AddRow(r);
    EXPECT_EQ(w->RowsWritten(), 3);
    return w->Finish();
}

} // namespace

// Every large-object kind shows its real size in the spreadsheet, byte fields included.
TEST(ExecExport, SpreadsheetGivesEveryBinaryFieldItsSize)
{
    auto f = [](const char *n, TFieldType t) { TResultField r; r.FieldName = QString::fromUtf8(n); r.DataType = t; return r; };
    TExportOptions o;
    o.Now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    auto w = MakeExportWriter(efSpreadsheet, o);
    w->Begin({f("b", ftBytes), f("vb", ftVarBytes), f("blob", ftBlob), f("empty", ftVarBytes)});
    // The four cells follow the order of the fields above, so their lengths 4, 7, 2048 and 0 must
    // reappear in that order. The empty array is expected as [BLOB:0] and not as an empty cell.
    w->AddRow({QByteArray(4, 'a'), QByteArray(7, 'b'), QByteArray(2048, 'c'), QByteArray()});
    const QByteArray out = w->Finish();
    EXPECT_TRUE(out.contains("<td>[BLOB:4]</td><td>[BLOB:7]</td><td>[BLOB:2048]</td><td>[BLOB:0]</td>")) << out.constData();
}

// Compares the complete buffered output of each format with its stored file. The INSERT script is
// checked twice because quoting depends on the dialect.
TEST(ExecExport, GoldenFilesPerFormat)
{
    // The default locale is shared by the whole process, so it is pinned here to keep the regional
    // settings of the machine out of the compared bytes.
    QLocale::setDefault(QLocale::c());
    ExpectGolden(QStringLiteral("export.csv"), ExportFixed(efCSV));
    ExpectGolden(QStringLiteral("export.json"), ExportFixed(efJSON));
    ExpectGolden(QStringLiteral("export_pg.sql"), ExportFixed(efSQLInsert, sdPostgreSQL));
    ExpectGolden(QStringLiteral("export_mysql.sql"), ExportFixed(efSQLInsert, sdMySQL));
    ExpectGolden(QStringLiteral("export.xml"), ExportFixed(efXML));
    ExpectGolden(QStringLiteral("export.xls"), ExportFixed(efSpreadsheet));
}

// Streamed through the file the exports still write the golden bytes.
TEST(ExecExport, StreamedFilesEqualTheGoldenFiles)
{
    QLocale::setDefault(QLocale::c());
    // Pairs a format and dialect with the golden file that GoldenFilesPerFormat uses for the same
    // pair.
    struct Case { TExportFormat Format; TSQLDialect Dialect; const char *Golden; };
    const Case cases[] = {{efCSV, sdPostgreSQL, "export.csv"},      {efJSON, sdPostgreSQL, "export.json"},
                          {efSQLInsert, sdPostgreSQL, "export_pg.sql"}, {efSQLInsert, sdMySQL, "export_mysql.sql"},
                          {efXML, sdPostgreSQL, "export.xml"},       {efSpreadsheet, sdPostgreSQL, "export.xls"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Golden);
        TExportOptions o;
        // Dialect, table name and time must stay equal to those in ExportFixed, since both outputs
        // are compared with the same files.
        o.Dialect = c.Dialect;
        o.TableName = QStringLiteral("  target  ");
        o.Now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        // The streamed_ prefix and the golden name give each case its own scratch file, so the two
        // INSERT scripts do not overwrite each other.
        const QString file = qvtest::ScratchDir() + QStringLiteral("/streamed_") + QString::fromLatin1(c.Golden);
        const TExportOutcome out = ExportRows(FixedFields(), FixedRows(), c.Format, o, file);
        ASSERT_TRUE(out.Ok) << out.Error.toStdString();
        EXPECT_EQ(out.Rows, 3);
        QFile f(file);
        // Opened without the Text flag, so no line-end translation can hide a difference in CR LF.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ExpectGolden(QString::fromLatin1(c.Golden), f.readAll());
    }
}

namespace {

// A device that takes a given number of bytes and then fails like a full disk.
class TFullDevice : public QIODevice {
public:
    // The device opens itself, because QIODevice refuses writes while closed and the writer is
    // handed it ready to use.
    explicit TFullDevice(qint64 room) : FRoom(room) { open(QIODevice::WriteOnly); }
    QByteArray Data;

protected:
    // Pure virtual in QIODevice, so it has to exist; -1 reports that nothing can be read.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        // A block is taken whole or not at all. With room for 100000 bytes, 60000 held and 50000
        // offered, the sum of 110000 is too much, so Data stays at 60000. The refusal is not
        // remembered: a smaller block later could still fit.
        if (Data.size() + len > FRoom) {
            // The reason is set before returning -1, so that errorString() already holds it when
            // the caller sees the failed write.
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        Data.append(data, len);
        return len;
    }

private:
    // The total limit, not the room left; it stays constant and is compared with the size of Data
    // plus the new block.
    qint64 FRoom;
};

} // namespace

// However many rows go through, the writer holds one block at most; the device gets every byte in order.
TEST(ExecExport, StreamingKeepsOneBlockInMemory)
{
    QLocale::setDefault(QLocale::c());
    auto f = [](const char *n, TFieldType t) { TResultField r; r.FieldName = QString::fromUtf8(n); r.DataType = t; return r; };
    const QList<TResultField> fields = {f("id", ftInteger), f("name", ftWideString), f("amount", ftFloat)};
    for (TExportFormat fmt : {efCSV, efJSON, efSQLInsert, efXML, efSpreadsheet}) {
        TExportOptions o;
        o.TableName = QStringLiteral("t");
        o.Now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        // Two writers with equal options get the same rows, one with a device and one without. The
        // second serves as the reference for the bytes the first one sends.
        auto streamed = MakeExportWriter(fmt, o);
        auto whole = MakeExportWriter(fmt, o);
        streamed->Begin(fields, &sink);
        whole->Begin(fields);
        qsizetype most = 0;
        for (int i = 1; i <= 60000; ++i) {
            // The quotes need escaping in several formats and the accented letter takes two bytes
            // in UTF-8, so a block boundary that lost or split something would show in the final
            // comparison.
            const TResultRow row{i, QStringLiteral("name \"%1\" \u00e8").arg(i), i * 0.25};
            streamed->AddRow(row);
            whole->AddRow(row);
            // Capacity is measured and not size, because a buffer emptied after each block can
            // still hold on to its memory. The peak is taken after each row, as a single look at
            // the end would miss growth in between.
            most = qMax(most, streamed->Output().capacity());
        }
        // With a device the bytes have already gone there, so Finish has nothing to return.
        EXPECT_TRUE(streamed->Finish().isEmpty());
        EXPECT_FALSE(streamed->Failed());
        // The two limits belong together: the buffer must stay under 1 MiB while the export
        // exceeds 2 MiB. With fewer rows the first check could pass even if the writer kept
        // everything.
        EXPECT_LT(most, 1024 * 1024) << int(fmt);
        const QByteArray all = whole->Finish();
        EXPECT_GT(all.size(), 2 * 1024 * 1024) << int(fmt);
        EXPECT_EQ(sink.data(), all) << int(fmt);
    }
}

// A device that stops taking bytes ends the export with the device's own reason.
TEST(ExecExport, AFailingDeviceStopsTheWriterWithItsReason)
{
    auto f = [](const char *n, TFieldType t) { TResultField r; r.FieldName = QString::fromUtf8(n); r.DataType = t; return r; };
    // The name alone is 26 characters, so 100000 rows would need at least 2.6 million bytes. A
    // device with room for 100000 must therefore refuse a block well before the loop runs out.
    TFullDevice full(100000);
    auto w = MakeExportWriter(efCSV, {});
    w->Begin({f("id", ftInteger), f("name", ftWideString)}, &full);
    // The loop leaves as soon as the writer reports the failure; the row limit merely keeps a
    // writer that never reports it from running on.
    for (int i = 0; i < 100000 && !w->Failed(); ++i)
        w->AddRow({i, QStringLiteral("some text to fill the file")});
    // Finish is called after the failure on purpose: the error state and its text must survive it.
    w->Finish();
    EXPECT_TRUE(w->Failed());
    EXPECT_EQ(w->ErrorString(), QStringLiteral("No space left on device"));
    EXPECT_TRUE(full.Data.isEmpty() || full.Data.size() <= 100000);
}

// Checks the first and last bytes of each format. The line end applies to JSON too, so only the
// byte-order mark has an exception.
TEST(ExecExport, EveryFileButJsonStartsWithBomAndEndsWithCrLf)
{
    for (TExportFormat f : {efCSV, efJSON, efSQLInsert, efXML, efSpreadsheet}) {
        const QByteArray b = ExportFixed(f);
        // A JSON reader refuses a byte-order mark.
        EXPECT_EQ(b.startsWith("\xEF\xBB\xBF"), f != efJSON) << int(f);
        EXPECT_TRUE(b.endsWith("\r\n")) << int(f);
    }
}

// Reads the exports back with independent parsers, which shows that the output is valid and not
// merely equal to a stored file.
TEST(ExecExport, JsonAndXmlParseBack)
{
    // Italian regional settings under an English interface: files still hold the engine's text.
    QLocale::setDefault(QLocale::c());
    // Italian writes 3.5 as 3,5, so a number that went through the regional settings would fail
    // the checks below.
    SetFileLocale(QLocale(QLocale::Italian, QLocale::Italy));
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(ExportFixed(efJSON), &err);
    ASSERT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
    ASSERT_EQ(doc.array().size(), 3);
    EXPECT_EQ(doc.array()[0].toObject()[QStringLiteral("amount")].toDouble(), 3.5);
    // The ftShortint column is expected as a string, unlike the float above.
    EXPECT_EQ(doc.array()[0].toObject()[QStringLiteral("tiny")].toString(), QStringLiteral("5"));
    // JSON forbids raw control characters inside a string, so they have to be written as escapes
    // and come back unchanged.
    EXPECT_EQ(doc.array()[1].toObject()[QStringLiteral("2nd-\"x\"")].toString(), QStringLiteral("ctl\x01\x02 end"));

    // XML 1.0 cannot hold the characters 1 and 2 of the second row even as references, so the
    // parse succeeds only if the writer keeps them out.
    QXmlStreamReader xml(ExportFixed(efXML));
    int rows = 0;
    // atEnd() is also true after a parse error, so the loop ends either way and hasError() below
    // tells the two apart.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("row"))
            ++rows;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(rows, 3);
    // Italian settings: numbers keep their point and dates are written as the engines write them.
    EXPECT_TRUE(ExportFixed(efCSV).contains("\"3.5\""));
    EXPECT_TRUE(ExportFixed(efCSV).contains("\"2024-03-05\""));
    // In an INSERT list a decimal comma would turn one value into two, so the number must stand
    // unquoted with its point.
    EXPECT_TRUE(ExportFixed(efSQLInsert).contains(", 3.5, "));
    // The file locale outlives the test, so it is put back for the tests that follow.
    SetFileLocale(QLocale::c());
}

// The CSV writes its cells without going through FieldAsString; the text must
// still be the same for every kind of value, also under a comma locale.
TEST(ExecExport, CsvCellsMatchTheGridText)
{
    struct Case { QVariant V; TFieldType T; };
    // Numbers also come as strings, since some have more digits than a double holds. 1e400 is
    // above the range of a double and the 0. with 330 zeros is below it. The smallest 64-bit
    // integer is written as a subtraction because its positive part does not fit a signed literal.
    const Case cases[] = {
        {QStringLiteral("plain"), ftWideString}, {QStringLiteral("q\"uo\"\"te"), ftString}, {QStringLiteral("\u00e8 \u4e2d \"x"), ftWideMemo},
        {QString(), ftString}, {QVariant(), ftInteger}, {qlonglong(-9223372036854775807LL - 1), ftLargeint}, {42, ftInteger},
        {0.25, ftFloat}, {1e20, ftFloat}, {0.1 + 0.2, ftFloat}, {1e-7, ftFloat}, {-123456789.125, ftCurrency}, {qQNaN(), ftFloat},
        {qInf(), ftFloat}, {7, ftFloat}, {QStringLiteral("12345678901234567890.123"), ftFMTBcd}, {QStringLiteral(" 1.5 "), ftBCD},
        {QStringLiteral("-12.50"), ftBCD}, {QStringLiteral(".5"), ftFloat}, {QStringLiteral("5."), ftFloat}, {QStringLiteral("-"), ftFloat},
        {QStringLiteral("1e400"), ftFloat}, {QStringLiteral("0.") + QString(330, QLatin1Char('0')) + QStringLiteral("1"), ftFloat},
        {QStringLiteral("abc"), ftFloat}, {true, ftBoolean}, {QStringLiteral("t"), ftBoolean}, {1, ftBoolean}, {2.5f, ftSingle},
        {QDate(2024, 3, 5), ftDate}, {QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3)), ftDateTime}, {QTime(4, 5, 6), ftTime},
        {QByteArray("xy\"z"), ftMemo}, {QByteArray(5, 'b'), ftBlob}, {QVariant(), ftBlob}, {QStringLiteral("text"), ftBlob},
        {3.75, ftWideString}, {QStringLiteral("12"), ftInteger},
    };
    for (const QLocale &l : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
        SCOPED_TRACE(l.name().toStdString());
        // Must come before AppendCsv, which is reached through FileLocale(), while the slow text
        // is given the locale directly; otherwise the two would be compared under different
        // settings.
        SetFileLocale(l);
        for (const Case &c : cases) {
            QByteArray fast;
            ValueTextFor(FileLocale()).AppendCsv(fast, c.V, c.T);
            // The expected cell is built by the long way: binary fields give their size, other
            // values have each quote doubled and are then wrapped. The text q"uo""te becomes
            // "q""uo""""te".
            const QString slow = IsBinaryField(c.T) ? QStringLiteral("\"<BLOB:%1 bytes>\"").arg(BinarySize(c.V))
                                                    : QLatin1Char('"') + FieldAsString(c.V, c.T, l).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            EXPECT_EQ(fast, slow.toUtf8()) << c.V.toString().toStdString() << " type " << int(c.T) << " " << l.name().toStdString();
        }
    }
    SetFileLocale(QLocale::c());
    // Floating-point cells over many magnitudes and digit counts: the shortest text that
    // reads back as the same double, which is the 15-digit text wherever that one does.
    TValueText &c = ValueTextFor(QLocale::c());
    // A fixed seed repeats the same numbers in each run, so a failure can be reproduced. It must
    // not be zero, as the shifts and XORs below would then yield zero forever.
    quint64 seed = 88172645463325252ULL;
    for (int i = 0; i < 200000; ++i) {
        seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17;
        const int digits = int(seed % 17) + 1;
        // The shift leaves 53 bits, as many as a double holds exactly, so m lies from 0 up to but
        // not including 1.
        const double m = double(seed >> 11) / double(1ULL << 53);
        // Builds a number of at most the given digits at a varied magnitude. With m 0.1234, digits
        // 3 and seed % 41 equal to 28, it rounds 123.4 to 123 and scales by 10 to the power 0. Odd
        // i gives negative values, and a negative zero when m rounds to 0.
        const double v = (i % 2 ? -1 : 1) * std::round(m * std::pow(10.0, digits)) * std::pow(10.0, int(seed % 41) - 25 - digits);
        // Besides the random value come quarters, which are exact in binary, sevenths, which
        // mostly need all digits, large whole numbers, and powers of ten from -20 to 19.
        const double cases[] = {v, i * 0.25, i / 7.0, double(i) * 1e9, std::pow(10.0, (i % 40) - 20)};
        for (double d : cases) {
            SCOPED_TRACE(d);
            QByteArray fast;
            c.AppendCsv(fast, d, ftFloat);
            ASSERT_TRUE(fast.size() > 2 && fast.startsWith('"') && fast.endsWith('"'));
            const QByteArray text = fast.mid(1, fast.size() - 2);
            double back = 0;
            // from_chars ignores the locale, and the pointer check demands that it used the whole
            // text, so a comma or stray character fails here.
            const auto r = std::from_chars(text.constData(), text.constData() + text.size(), back);
            ASSERT_TRUE(r.ec == std::errc() && r.ptr == text.constData() + text.size()) << text.constData();
            ASSERT_EQ(back, d) << text.constData();
            // A negative zero keeps its sign, which the 15-digit text drops.
            const QByteArray g15 = QByteArray::number(d, 'g', 15);
            // Zero needs its own check because -0.0 == 0.0 lets the comparison above pass. For the
            // rest, 0.1 + 0.2 shows the split: 15 digits give 0.3, which reads back as another
            // double, so a longer text is required.
            if (d == 0)
                ASSERT_EQ(text, std::signbit(d) ? QByteArray("-0") : QByteArray("0"));
            else if (g15.toDouble() == d)
                ASSERT_EQ(text, g15);
            else
                ASSERT_GE(text.size(), 16) << text.constData();
        }
    }
}

// The INSERT script's literal made from the engine's text is the one made from the value
// read from that text, or none at all.
TEST(ExecExport, SqlLiteralsFromTextMatchTheValuesLiterals)
{
    struct Case { const char *Text; TTextCell Kind; TFieldType T; };
    const Case cases[] = {
        {"42", TTextCell::Integer, ftInteger}, {"-7", TTextCell::Integer, ftLargeint}, {"0", TTextCell::Integer, ftSmallint},
        {"007", TTextCell::Integer, ftInteger}, {"-0", TTextCell::Integer, ftInteger}, {"18446744073709551615", TTextCell::Integer, ftLargeint},
        {"99999999999999999999999", TTextCell::Integer, ftLargeint}, {"5", TTextCell::Integer, ftShortint}, {"12", TTextCell::Integer, ftWideString},
        {"1", TTextCell::Integer, ftBoolean}, {"12.50", TTextCell::Decimal, ftBCD}, {"-0.25", TTextCell::Decimal, ftFMTBcd},
        {"1e+20", TTextCell::Decimal, ftFloat}, {" 1.5", TTextCell::Decimal, ftBCD}, {"", TTextCell::Decimal, ftBCD},
        {"NaN", TTextCell::Decimal, ftFloat}, {"3.5", TTextCell::Decimal, ftSingle}, {"plain", TTextCell::Text, ftWideString},
        {"it's", TTextCell::Text, ftString}, {"back\\slash 'q'", TTextCell::Text, ftWideMemo}, {"", TTextCell::Text, ftString},
        {"\xc3\xa8 \xe4\xb8\xad", TTextCell::Text, ftWideString}, {"bad \xc3", TTextCell::Text, ftString}, {"nul\0x", TTextCell::Text, ftString},
        {"2024-03-05", TTextCell::Date, ftDate}, {"2024-03-05 01:02:03.123456", TTextCell::Stamp, ftDateTime},
        {"838:59:59", TTextCell::Time, ftTime}, {"xy", TTextCell::Bytes, ftBlob}, {"t", TTextCell::BoolWord, ftBoolean},
    };
    for (TSQLDialect d : {sdMySQL, sdPostgreSQL, sdFirebird}) {
        for (const Case &c : cases) {
            // strlen stops at the embedded zero byte and counts 3 for that case, so 2 is added for
            // the zero and the x after it.
            const QByteArrayView text(c.Text, qsizetype(std::strlen(c.Text)) + (std::strcmp(c.Text, "nul") == 0 ? 2 : 0));
            SCOPED_TRACE(std::string(c.Text) + " type " + std::to_string(int(c.T)) + " dialect " + std::to_string(int(d)));
            QByteArray fast;
            // The direct form may decline a value, but then it must leave the buffer untouched, so
            // that another form can still be appended to it.
            if (AppendSqlLiteralFromText(fast, text, c.Kind, c.T, d))
                EXPECT_EQ(fast, SqlLiteral(TextCellValue(text, c.Kind), c.T, d).toUtf8());
            else
                EXPECT_TRUE(fast.isEmpty());
        }
    }
    for (const double v : {1.75, 1e20, 0.1 + 0.2, -0.0, 1e-7, -123456789.125, qQNaN(), qInf()}) {
        for (const TFieldType t : {ftFloat, ftCurrency, ftBCD, ftInteger, ftLargeint, ftSingle, ftString}) {
            SCOPED_TRACE(std::to_string(v) + " type " + std::to_string(int(t)));
            QByteArray fast;
            // This function takes no dialect, so its result is held against the SQLite literal
            // alone.
            if (AppendSqlLiteralOfDouble(fast, v, t))
                EXPECT_EQ(fast, SqlLiteral(QVariant(v), t, sdSQLite).toUtf8());
            else
                EXPECT_TRUE(fast.isEmpty());
        }
    }
    // The plain forms go without a value: numbers, texts of UTF-8.
    QByteArray out;
    // The loops above would also pass if each call declined, so these three must succeed.
    EXPECT_TRUE(AppendSqlLiteralFromText(out, "42", TTextCell::Integer, ftInteger, sdMySQL));
    EXPECT_TRUE(AppendSqlLiteralFromText(out, "back\\slash", TTextCell::Text, ftString, sdMySQL));
    EXPECT_TRUE(AppendSqlLiteralFromText(out, "back\\slash", TTextCell::Text, ftString, sdPostgreSQL));
    // The calls append to one buffer, so the results stand side by side: 42, then the backslash
    // doubled for MySQL, then the same text with a single one for PostgreSQL.
    EXPECT_EQ(out, QByteArray("42'back\\\\slash''back\\slash'"));
}

// The JSON, XML and spreadsheet exports' cells written from the engine's text are the ones
// JsonValue, XmlValue and SpreadsheetCell write of the value read from that text, every
// escape of a string included.
TEST(ExecExport, JsonXmlAndSpreadsheetFromTextMatchTheValuesForms)
{
    // A Size of -1 means the text runs to its terminating zero; the case with a zero byte inside
    // states its length of 5 instead.
    struct Case { const char *Text; qsizetype Size; TTextCell Kind; TFieldType T; };
    const Case cases[] = {
        {"42", -1, TTextCell::Integer, ftInteger}, {"-9223372036854775808", -1, TTextCell::Integer, ftLargeint},
        {"007", -1, TTextCell::Integer, ftInteger}, {"-0", -1, TTextCell::Integer, ftFloat}, {"5", -1, TTextCell::Integer, ftBCD},
        {"18446744073709551615", -1, TTextCell::Integer, ftLargeint}, {"12", -1, TTextCell::Integer, ftWideString},
        {"1234567", -1, TTextCell::Integer, ftDate}, {"1", -1, TTextCell::Integer, ftBoolean}, {"12.50", -1, TTextCell::Decimal, ftBCD},
        {"NaN", -1, TTextCell::Decimal, ftFloat}, {"plain", -1, TTextCell::Text, ftWideString}, {"", -1, TTextCell::Text, ftString},
        {"q\"uote\\back/slash 'a' & <b>", -1, TTextCell::Text, ftWideMemo}, {"a\nb\r\nc\rd\te", -1, TTextCell::Text, ftString},
        {"\x01\x1f\x7f end\r", -1, TTextCell::Text, ftString}, {"nul\0x", 5, TTextCell::Text, ftString},
        {"\xc3\xa8 \xe4\xb8\xad \xf0\x9f\x98\x80 \xe2\x80\xa8", -1, TTextCell::Text, ftWideString},
        {"non \xef\xbf\xbe \xef\xbf\xbf \xef\xbf\xbd end", -1, TTextCell::Text, ftString}, {"cut \xef\xbf", -1, TTextCell::Text, ftString},
        {"bad \xc3", -1, TTextCell::Text, ftString}, {"12.5", -1, TTextCell::Text, ftFloat}, {"x", -1, TTextCell::Text, ftBoolean},
        {"2024-03-05", -1, TTextCell::Text, ftDate}, {"2024-03-05 01:02:03", -1, TTextCell::Stamp, ftDateTime},
        {"xy", -1, TTextCell::Bytes, ftBlob}, {"xy", -1, TTextCell::Text, ftBlob},
    };
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
        // The value forms below get the same locale object in each round, while the direct forms
        // take no locale at all, so their output has to match under both.
        TValueText &text = ValueTextFor(locale);
        int json = 0, xml = 0, sheet = 0;
        for (const Case &c : cases) {
            const QByteArrayView s(c.Text, c.Size >= 0 ? c.Size : qsizetype(std::strlen(c.Text)));
            SCOPED_TRACE(std::string(s.data(), size_t(s.size())) + " type " + std::to_string(int(c.T)) + " " + locale.name().toStdString());
            const QVariant value = TextCellValue(s, c.Kind);
            QByteArray out;
            if (AppendJsonFromText(out, s, c.Kind, c.T)) {
                ++json;
                EXPECT_EQ(out, JsonValue(value, c.T, text).toUtf8());
            } else {
                EXPECT_TRUE(out.isEmpty());
            }
            // Each format starts from an empty buffer, as both the comparison and the check for a
            // declined value depend on it.
            out.clear();
            if (AppendXmlFromText(out, s, c.Kind, c.T)) {
                ++xml;
                EXPECT_EQ(out, XmlValue(value, c.T, text).toUtf8());
            } else {
                EXPECT_TRUE(out.isEmpty());
            }
            out.clear();
            if (AppendSpreadsheetFromText(out, s, c.Kind, c.T)) {
                ++sheet;
                // The direct form writes just the inside of the cell, so the opening and closing
                // tags are added before comparing with the complete cell.
                EXPECT_EQ((SpreadsheetCellStart(c.T) + QString::fromUtf8(out) + QStringLiteral("</td>")).toUtf8(),
                          SpreadsheetCell(value, c.T, text).toUtf8());
            } else {
                EXPECT_TRUE(out.isEmpty());
            }
        }
        // Whole numbers and UTF-8 texts go without a value; XML and the spreadsheet take a whole number for any
        // type but true or false.
        EXPECT_EQ(json, 12);
        // A declined case passes quietly in the loop, so exact counts reveal one that stops taking
        // the direct way. A case added to the table that is accepted raises them. They are the
        // same for both locales because the counters restart in each round.
        EXPECT_EQ(xml, 13);
        EXPECT_EQ(sheet, 13);
    }
}

// Covers the edges of naming and of a result without rows, which must still be a valid, empty JSON
// array.
TEST(ExecExport, EmptyResultAndNames)
{
    auto w = MakeExportWriter(efJSON, {});
    w->Begin(FixedFields());
    EXPECT_EQ(w->Finish(), QByteArray("[\r\n]\r\n"));
    struct Case { const char *In; const char *Out; };
    // An XML name may not start with a digit or a hyphen, may not contain a space or be empty, and
    // names starting with xml are reserved. The last case is already valid and must stay as it is.
    const Case cases[] = {{"1abc", "_1abc"}, {"a b", "a_b"}, {"", "field"}, {"-x", "_-x"}, {"xmlData", "_xmlData"}, {"a.b_c-d", "a.b_c-d"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.In);
        EXPECT_EQ(MakeXmlElementName(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out));
    }
    EXPECT_EQ(QuoteSqlIdent(QStringLiteral("my table"), sdSQLServer), QStringLiteral("[my table]"));
    // Each part is quoted by itself and the dot stays outside the quotes; quoting the joined text
    // would name a single object.
    EXPECT_EQ(QuoteSqlName({QStringLiteral("s"), QStringLiteral("t")}, sdMySQL), QStringLiteral("`s`.`t`"));
}

namespace {

// Builds a chart of one label and two number columns, where b is half of a. The series count must
// not exceed 2, since series s reads field 1 + s. Labels and title contain markup characters, so
// the SVG has to escape them.
TFDChartData SampleChart(int type, const QVector<double> &values, int series = 2)
{
    QList<TResultField> fields;
    TResultField l; l.FieldName = QStringLiteral("label"); l.DataType = ftWideString;
    TResultField a; a.FieldName = QStringLiteral("a"); a.DataType = ftFloat;
    TResultField b; b.FieldName = QStringLiteral("b"); b.DataType = ftFloat;
    fields << l << a << b;
    QVector<TResultRow> rows;
    for (int i = 0; i < values.size(); ++i)
        rows << TResultRow{QStringLiteral("cat & <%1> with a long name").arg(i), values[i], values[i] / 2};
    TFDChartOptions o;
    o.ChartType = type;
    o.Title = QStringLiteral("Sales & \"more\" 'q'");
    o.ShowValues = true;
    for (int s = 0; s < series; ++s)
        o.Series << TFDChartSeries{fields[1 + s].FieldName, 1 + s, SeriesPalette[s % 8], true};
    TFDChartData c;
    c.LoadFromRows(fields, rows, o);
    return c;
}

} // namespace

// Pins the arithmetic of the axis range, number texts, colors and plot area, so that a changed
// golden SVG can be traced to one of them.
TEST(ExecChart, RangeAndNumberTexts)
{
    TFDChartData c = SampleChart(0, {10, 20, 50}, 1);
    EXPECT_DOUBLE_EQ(c.FMinValue, 0.0);
    // 54 is the highest value plus a tenth of the spread: 50 + (50 - 10) / 10. The lower end is 0
    // although the smallest value is 10.
    EXPECT_DOUBLE_EQ(c.FMaxValue, 54.0);
    c = SampleChart(0, {5, 5}, 1);
    // Equal values have no spread, yet the top must still lie 0.1 above them.
    EXPECT_DOUBLE_EQ(c.FMaxValue, 5.1);
    c = SampleChart(0, {-10, -5}, 1);
    EXPECT_DOUBLE_EQ(c.FMinValue, -10.0);
    // Below zero the same sum holds, -5 + 5 / 10, and the lower end is the smallest value instead
    // of 0.
    EXPECT_DOUBLE_EQ(c.FMaxValue, -4.5);
    EXPECT_EQ(ChartAxisText(2500000), QStringLiteral("2.5M"));
    EXPECT_EQ(ChartAxisText(-1500), QStringLiteral("-1.5k"));
    EXPECT_EQ(ChartAxisText(12.34), QStringLiteral("12.3"));
    EXPECT_EQ(ChartBarText(12.34), QStringLiteral("12"));
    // The low byte of the number is red, so the bytes come out reversed: E0 6C 75 becomes 75 6C
    // E0.
    EXPECT_EQ(ColorToSvgHex(0xE06C75), QStringLiteral("#756CE0"));
    // Each channel rises by 0x30: 6C gives 9C and 75 gives A5, while E0 would pass FF and stops
    // there.
    EXPECT_EQ(LightenColor(0xE06C75), 0xFF9CA5u); // per channel, capped
    EXPECT_EQ(DarkenColor(0xE06C75), 0x80464Au);  // per channel, halved plus 16
    // The limit includes the ellipsis: 17 characters cut to 16 leave 15 and the mark.
    EXPECT_EQ(CutLabel(QStringLiteral("12345678901234567"), 16), QStringLiteral("123456789012345\u2026"));
    const QRect p = c.GetPlotRect(800, 500);
    EXPECT_EQ(p.left(), 60);
    // QRect::right() is the last column inside, left + width - 1, so 60 to 670 means a width of
    // 611.
    EXPECT_EQ(p.right(), 670);
    EXPECT_EQ(p.bottom(), 440);
}

// Compares each chart type and an empty chart with its stored SVG, then parses it, as a golden
// file alone could hold malformed XML.
TEST(ExecChart, SvgGoldenFilesAndWellFormed)
{
    struct Case { const char *File; int Type; QVector<double> Values; };
    const Case cases[] = {
        {"chart_bar.svg", 0, {10, -5, 2500}},
        {"chart_line.svg", 1, {1, 2, 3, 4}},
        {"chart_area.svg", 2, {3, 1, 2}},
        {"chart_pie.svg", 3, {3, 1}},
        {"chart_empty.svg", 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        const QString svg = SampleChart(c.Type, c.Values).BuildSvg(800, 500);
        ExpectGolden(QString::fromLatin1(c.File), svg.toUtf8());
        QXmlStreamReader xml(svg);
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << c.File << ": " << xml.errorString().toStdString();
    }
    // Without values the output is expected to stay at three line breaks, also at a size far
    // smaller than that of the golden files.
    EXPECT_EQ(SampleChart(0, {}).BuildSvg(100, 100).count(QLatin1Char('\n')), 3);
}
