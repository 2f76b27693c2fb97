/*
 * Reads a delimited, JSON or table file as typed columns and a stream of typed rows, and holds the
 * rules that decide which texts count as numbers or dates. MakeLocalRowSource() picks a source by
 * the file's extension and returns it unopened. The caller runs Open() once, which settles the
 * columns and sizes the cells, then Next() until it returns false: the end if Error() is empty, a
 * failure otherwise. The delimited source types its columns from a sample of rows, while the other
 * two load the whole file in Open(). Text cells are views into storage the source owns.
 */
#include "explorer/localdata/LocalDataReaders.h"

#include "platform/AtomicFile.h"
#include "platform/CsvReader.h"
#include "platform/MemTable.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <deque>
#include <unordered_map>

namespace qv {

// Text has no case of its own and takes the default, so an enumerator added later would be
// declared VARCHAR(255) until it gets a case here.
QString LocalSqlTypeName(TLocalColumnType t)
{
    switch (t) {
    case TLocalColumnType::Integer: return QStringLiteral("INTEGER");
    case TLocalColumnType::Real: return QStringLiteral("REAL");
    case TLocalColumnType::DateTime: return QStringLiteral("DATETIME");
    default: return QStringLiteral("VARCHAR(255)");
    }
}

// Writes value only when the text is in range, so a caller must test the result before using it.
// "-12" and "+7" pass; "", "-", "+-5", " 7" and "007" do not.
bool ParseLocalInteger(std::string_view s, qint64 &value)
{
    std::string_view d = s;
    if (!d.empty() && (d[0] == '-' || d[0] == '+'))
        d.remove_prefix(1);
    // The largest qint64, 9223372036854775807, has 19 digits, so anything longer cannot fit. Some
    // 19-digit texts are still too large, and from_chars refuses those below.
    if (d.empty() || d.size() > 19)
        return false;
    // A leading zero marks a code (postal codes, part numbers), not a number.
    if (d[0] == '0' && d.size() > 1)
        return false;
    for (char c : d)
        if (c < '0' || c > '9')
            return false;
    // from_chars takes a leading minus but not a plus, so the plus is stepped over. Reading s[0]
    // is within bounds because d was found not empty.
    const char *b = s.data() + (s[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(b, s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Walks the text by hand first, because from_chars alone would also take "inf" and "nan". "12",
// ".5", "5." and "1.5e-3" pass; ".", "1,5" and "1e" do not.
bool ParseLocalReal(std::string_view s, double &value)
{
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '-' || s[i] == '+'))
        ++i;
    const size_t intStart = i;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        ++i;
    const size_t intDigits = i - intStart;
    // The same leading-zero rule as for integers: "007.5" stays text, while "0.5" has a single
    // integer digit and passes.
    if (intDigits > 1 && s[intStart] == '0')
        return false;
    size_t fracDigits = 0;
    if (i < n && s[i] == '.') {
        ++i;
        const size_t f = i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i;
        fracDigits = i - f;
    }
    // One digit on either side of the point is enough, but a lone sign, a lone point or an empty
    // text ends here. That also makes s[0] valid further down.
    if (intDigits + fracDigits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+'))
            ++i;
        const size_t e = i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == e)
            return false;
    }
    if (i != n)
        return false;
    const char *b = s.data() + (s[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(b, s.data() + n, value);
    // A well-formed number outside the range of double, such as "1e999", fails here and so stays
    // text.
    return r.ec == std::errc() && r.ptr == s.data() + n;
}

namespace {

// The number written in exactly count digits at the given place, or -1 when the text is too short
// or has another character there. The bounds check lets IsIsoDateTime() ask for fields before it
// has checked the length.
int Digits(std::string_view s, size_t at, size_t count)
{
    if (at + count > s.size())
        return -1;
    int v = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

} // namespace

bool IsIsoDateTime(std::string_view s)
{
    // Ten characters is the bare date; the length is tested first so that s[4] and s[7] exist.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return false;
    const int y = Digits(s, 0, 4), m = Digits(s, 5, 2), d = Digits(s, 8, 2);
    // QDate checks the calendar, so "2023-02-29" is refused although its digits have the right
    // form.
    if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
        return false;
    if (s.size() == 10)
        return true;
    if (s[10] != ' ' && s[10] != 'T')
        return false;
    const int hh = Digits(s, 11, 2), mm = Digits(s, 14, 2);
    // A time needs at least hours and minutes, hence 16 characters. Digits() has already given -1
    // for a shorter text, and the length test comes before s[13] is read.
    if (s.size() < 16 || s[13] != ':' || hh < 0 || hh > 23 || mm < 0 || mm > 59)
        return false;
    // From here i marks the first character not yet accepted: 16 after HH:MM, 19 after the
    // seconds, later after a fraction. What remains must be nothing or a zone.
    size_t i = 16;
    if (i < s.size() && s[i] == ':') {
        const int ss = Digits(s, 17, 2);
        if (ss < 0 || ss > 59)
            return false;
        i = 19;
        if (i < s.size() && s[i] == '.') {
            const size_t f = ++i;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9')
                ++i;
            if (i == f)
                return false;
        }
    }
    if (i == s.size())
        return true;
    if (s[i] == 'Z')
        return i + 1 == s.size();
    // The zone takes exactly six characters, sign included. For "2024-05-01 10:30+02:00" i is 16
    // and the size 22, so it passes; "+0200" fails on the size before s[i + 3] is read.
    if (s[i] == '+' || s[i] == '-') {
        const int zh = Digits(s, i + 1, 2), zm = Digits(s, i + 4, 2);
        return i + 6 == s.size() && s[i + 3] == ':' && zh >= 0 && zh <= 14 && zm >= 0 && zm <= 59;
    }
    return false;
}

// The order matters: every text the integer rule takes also passes the real one, so integers are
// tried first. "42" is Integer, "4.2" Real, and a 20-digit number is too long for Integer and
// becomes Real. "00123" fails both and is Text.
TLocalColumnType LocalValueType(std::string_view s)
{
    qint64 i;
    double d;
    if (ParseLocalInteger(s, i))
        return TLocalColumnType::Integer;
    if (ParseLocalReal(s, d))
        return TLocalColumnType::Real;
    if (IsIsoDateTime(s))
        return TLocalColumnType::DateTime;
    return TLocalColumnType::Text;
}

// HasText is tested before the kind, so a Real cell read from "1.50" gives back "1.50" and not
// "1.5". A null cell with HasText gives its empty text; one without gives a null QString.
QString LocalCellText(const TLocalCell &c)
{
    if (c.HasText || c.Kind == TLocalCell::Text || c.Kind == TLocalCell::Blob)
        return QString::fromUtf8(c.Bytes.data(), qsizetype(c.Bytes.size()));
    if (c.Kind == TLocalCell::Integer)
        return QString::number(c.Int);
    if (c.Kind == TLocalCell::Real)
        return QString::number(c.Dbl, 'g', QLocale::FloatingPointShortest);
    return QString();
}

// The case of the extension does not matter. Only the last one counts, so "data.csv.bak" is taken
// for a table file, as is a name without any extension.
TLocalFileKind LocalFileKindForPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("tsv"))
        return TLocalFileKind::Delimited;
    if (suffix == QLatin1String("json"))
        return TLocalFileKind::Json;
    if (suffix == QLatin1String("db") || suffix == QLatin1String("sqlite") || suffix == QLatin1String("sqlite3") ||
        suffix == QLatin1String("s3db"))
        return TLocalFileKind::SqliteDatabase;
    return TLocalFileKind::TableFile;
}

namespace {

// -1 while a column has shown no value yet.
int MergeType(int known, TLocalColumnType t)
{
    if (known < 0 || known == int(t))
        return int(t);
    // Integer and Real widen to Real; any other mix, such as Integer with DateTime, falls back to
    // Text. Text never narrows again, so the order in which values arrive does not change the
    // result.
    const bool numeric = (known == int(TLocalColumnType::Integer) || known == int(TLocalColumnType::Real)) &&
                         (t == TLocalColumnType::Integer || t == TLocalColumnType::Real);
    return numeric ? int(TLocalColumnType::Real) : int(TLocalColumnType::Text);
}

// Turns the merged types into column types. types needs an entry for each column, and a column
// that showed no value (-1) becomes Text.
void SetColumnTypes(std::vector<LocalTableColumn> &columns, const std::vector<int> &types)
{
    for (size_t j = 0; j < columns.size(); ++j) {
        columns[j].Type = types[j] < 0 ? TLocalColumnType::Text : TLocalColumnType(types[j]);
        columns[j].SqlType = LocalSqlTypeName(columns[j].Type);
    }
}

QString EmptyFileText() { return QStringLiteral("the file holds no data"); }

// Delimited text: the header names the columns, the first rows decide their types.
class TDelimitedSource : public TLocalRowSource {
public:
    TDelimitedSource(const QString &path, const TLocalReadOptions &o) : FPath(path), FOptions(o), FReader(o.Separator, o.Decoding)
    {
        // These settings must reach the reader before Open(), where it may already go over the
        // file's bytes.
        if (o.CheckWhileReading)
            FReader.CheckWhileReading();
        FReader.TrustCheck(o.CheckedStamp);
        FReader.WatchCheck(o.CheckedBytes, o.Cancel);
    }

    // Reads the header and up to TypeSampleRows rows. The sampled rows are kept in FSample, as
    // Next() has to hand them out before it reads on.
    bool Open() override
    {
        const bool opened = FReader.Open(FPath, &FError);
        // Copied before the result is tested, so that after a refused Open() the caller can still
        // see where the bad byte is and ask how to read the file.
        FEncoding = FReader.Check();
        FEncodingRefused = FReader.EncodingRefused();
        FCheckedStamp = FReader.CheckedStamp();
        if (!opened)
            return false;
        // No first record means either an empty file or a read error; the reader's own message
        // wins. The encoding state is fetched again because this read may have changed it.
        if (!FReader.Next()) {
            FError = FReader.Error().isEmpty() ? EmptyFileText() : FReader.Error();
            FEncoding = FReader.Check();
            FEncodingRefused = FReader.EncodingRefused();
            return false;
        }
        for (int i = 0; i < FReader.FieldCount(); ++i) {
            QString name = QString::fromUtf8(FReader.Field(i).data(), qsizetype(FReader.Field(i).size())).trimmed();
            // A blank header field gets a name from its position, counted from 1: the header
            // "id,,name" gives id, col2 and name.
            if (name.isEmpty())
                name = QStringLiteral("col") + QString::number(i + 1);
            FColumns.push_back({name, QString(), TLocalColumnType::Text});
        }
        std::vector<int> types(FColumns.size(), -1);
        // With a TypeSampleRows of 0 no row is looked at and every column is Text.
        while (int(FSample.size()) < FOptions.TypeSampleRows && FReader.Next()) {
            TStored r{std::string(), {}, {}, FReader.Line()};
            for (int i = 0; i < FReader.FieldCount(); ++i) {
                const std::string_view f = FReader.Field(i);
                // Offsets into Data rather than views, because Data may move in memory while later
                // fields are appended and when the row is moved into the deque.
                r.Spans.emplace_back(r.Data.size(), f.size());
                r.Quoted.push_back(FReader.FieldQuoted(i));
                r.Data.append(f);
                // Empty fields say nothing about a type, so a column of "1", "" and "3" is still
                // Integer. Fields beyond the header have no column and are left to Fill() to
                // judge.
                if (size_t(i) < types.size() && !f.empty())
                    types[size_t(i)] = MergeType(types[size_t(i)], LocalValueType(f));
            }
            FSample.push_back(std::move(r));
        }
        // Open() still succeeds here: the good rows before the bad record are delivered first, and
        // Next() fails once FSample is empty.
        if (!FReader.Error().isEmpty()) {
            // A malformed record inside the sample is reported when its turn comes.
            FSampleError = FReader.Error();
        }
        SetColumnTypes(FColumns, types);
        FCells.resize(FColumns.size());
        return true;
    }

    // Serves the sampled rows, then the error met while sampling, then rows straight from the
    // reader.
    bool Next() override
    {
        if (!FSample.empty()) {
            // The row moves into a member because the cells will point into its Data; a local
            // would be gone when the caller reads them.
            FCurrent = std::move(FSample.front());
            FSample.pop_front();
            FPos = FCurrent.Line;
            std::vector<std::string_view> fields;
            for (const auto &sp : FCurrent.Spans)
                fields.emplace_back(FCurrent.Data.data() + sp.first, sp.second);
            return Fill(fields);
        }
        if (!FSampleError.isEmpty()) {
            FError = FSampleError;
            return false;
        }
        // At the normal end the reader's error is empty, which is how the caller tells the end
        // from a failure.
        if (!FReader.Next()) {
            FError = FReader.Error();
            return false;
        }
        // Set before Fill(), which puts the line number into its message.
        FPos = FReader.Line();
        FFields.clear();
        for (int i = 0; i < FReader.FieldCount(); ++i)
            FFields.push_back(FReader.Field(i));
        return Fill(FFields);
    }

    qint64 Position() const override { return FPos; }
    qint64 BytesRead() const override { return FReader.BytesRead(); }
    qint64 TotalBytes() const override { return FReader.TotalBytes(); }
    QString PositionName() const override { return QStringLiteral("line"); }

private:
    // A sampled row held in one buffer, with an offset and a length for each field.
    struct TStored {
        std::string Data;
        std::vector<std::pair<size_t, size_t>> Spans;
        std::vector<bool> Quoted;
        qint64 Line = 0;
    };

    // Turns the fields of one record into cells. Surplus fields are accepted when empty, as
    // trailing separators produce them: under a header of 3, "a,b,c,," passes, but "a,b,c,,x"
    // fails with 5 fields against 3.
    bool Fill(const std::vector<std::string_view> &fields)
    {
        const size_t n = FColumns.size();
        for (size_t j = n; j < fields.size(); ++j) {
            if (!fields[j].empty()) {
                FError = QStringLiteral("Line %1 has %2 fields, the header has %3").arg(FPos).arg(fields.size()).arg(n);
                return false;
            }
        }
        for (size_t j = 0; j < n; ++j) {
            TLocalCell &c = FCells[j];
            // A short line's missing fields read as empty ones (with an address: a null one would bind NULL).
            static constexpr char NoText[] = "";
            const std::string_view v = j < fields.size() ? fields[j] : std::string_view(NoText, 0);
            c.Bytes = v;
            // Set for empty and null cells too, so the text as written is there whatever the kind.
            c.HasText = true;
            if (v.empty()) {
                c.Kind = FOptions.EmptyAsNull ? TLocalCell::Null : TLocalCell::Text;
                continue;
            }
            // The kind starts as Text and changes only if the value parses. A value after the
            // sample that does not fit, such as "n/a" in an Integer column, is therefore kept as
            // text and does not fail the row. Dates are passed on as text as well.
            c.Kind = TLocalCell::Text;
            switch (FColumns[j].Type) {
            case TLocalColumnType::Integer:
                if (ParseLocalInteger(v, c.Int))
                    c.Kind = TLocalCell::Integer;
                break;
            case TLocalColumnType::Real:
                if (ParseLocalReal(v, c.Dbl))
                    c.Kind = TLocalCell::Real;
                break;
            default:
                break;
            }
        }
        return true;
    }

    QString FPath;
    TLocalReadOptions FOptions;
    TCsvReader FReader;
    std::deque<TStored> FSample;
    TStored FCurrent;
    QString FSampleError;
    std::vector<std::string_view> FFields;
    qint64 FPos = 0;
};

QByteArray ReadWholeFile(const QString &path, QString *error)
{
    QByteArray data;
    ReadFileWhole(path, data, error);
    return data;
}

QString LineColumnAt(const QByteArray &utf8, qsizetype offset)
{
    qsizetype line = 1, col = 1;
    for (qsizetype i = 0; i < offset && i < utf8.size(); ++i) {
        if (utf8[i] == '\n') {
            ++line;
            col = 1;
        } else if ((utf8[i] & 0xC0) != 0x80) {
            ++col;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(col);
}

// The member names of the row objects in the order the file writes them
// (QJsonObject keeps its keys sorted). rowDepth: nesting of the row objects.
QStringList KeysInFileOrder(const QByteArray &text, int rowDepth)
{
    // The text must already have parsed as JSON, since brackets are only counted here, not
    // matched. With rowDepth 2, [{"b":1,"a":{"c":2}},{"a":3,"d":4}] gives b, a, d: c lies one
    // level deeper and the second a is known.
    QStringList keys;
    std::unordered_map<std::string, bool> seen;
    std::vector<char> stack;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '{' || c == '[') {
            stack.push_back(c);
        } else if (c == '}' || c == ']') {
            if (!stack.empty())
                stack.pop_back();
        } else if (c == '"') {
            const qsizetype start = i + 1;
            bool escaped = false;
            for (++i; i < n; ++i) {
                // The character after a backslash is skipped, so an escaped quote does not end the
                // string.
                if (text[i] == '\\')
                    escaped = true, ++i;
                else if (text[i] == '"')
                    break;
            }
            // rowDepth is at least 1, so equal depth also means the stack is not empty and back()
            // is allowed.
            if (int(stack.size()) != rowDepth || stack.back() != '{')
                continue;
            qsizetype k = i + 1;
            while (k < n && (text[k] == ' ' || text[k] == '\t' || text[k] == '\n' || text[k] == '\r'))
                ++k;
            // Only a member name is followed by a colon; a string value at the same depth is
            // passed over.
            if (k >= n || text[k] != ':')
                continue;
            std::string raw(text.constData() + start, size_t(i - start));
            if (seen.count(raw))
                continue;
            seen[raw] = true;
            if (!escaped) {
                keys << QString::fromUtf8(raw.data(), qsizetype(raw.size()));
            } else {
                // Qt decodes the escapes, so the name equals the one QJsonObject uses; Next()
                // looks values up by it. The array around it makes the string a complete document.
                const QByteArray wrapped = "[\"" + QByteArray(raw.data(), qsizetype(raw.size())) + "\"]";
                keys << QJsonDocument::fromJson(wrapped).array().at(0).toString();
            }
        }
    }
    return keys;
}

// A JSON array of objects (or one object): the union of the members names the
// columns; nested values are kept as their JSON text, null is NULL.
class TJsonSource : public TLocalRowSource {
public:
    TJsonSource(const QString &path, TTextDecoding decoding) : FPath(path), FDecoding(decoding) {}

    bool Open() override
    {
        const QByteArray raw = ReadWholeFile(FPath, &FError);
        if (!FError.isEmpty())
            return false;
        FTotal = raw.size();
        // Converted to UTF-8 whatever the file's encoding, as both the JSON parser and
        // LineColumnAt() work on UTF-8 bytes.
        const QByteArray text = DecodeTextBytes(raw, FDecoding, &FEncoding).toUtf8();
        if (FDecoding == TTextDecoding::Strict && !FEncoding.Valid()) {
            FEncodingRefused = true;
            FError = EncodingProblemText(FEncoding);
            return false;
        }
        if (text.trimmed().isEmpty()) {
            FError = EmptyFileText();
            return false;
        }
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(text, &pe);
        if (pe.error != QJsonParseError::NoError) {
            FError = QStringLiteral("Not valid JSON at %1: %2").arg(LineColumnAt(text, pe.offset), pe.errorString());
            return false;
        }
        // In an array of rows the members sit inside two brackets; a single object is one row with
        // its members inside one.
        int rowDepth = 2;
        if (doc.isObject()) {
            FRows.append(doc.object());
            rowDepth = 1;
        } else {
            FRows = doc.array();
            for (qsizetype i = 0; i < FRows.size(); ++i) {
                if (!FRows.at(i).isObject()) {
                    FError = QStringLiteral("Element %1 of the array is not an object").arg(i + 1);
                    return false;
                }
            }
        }
        const QStringList keys = KeysInFileOrder(text, rowDepth);
        std::vector<int> types(size_t(keys.size()), -1);
        // All rows count here, not a sample, so one Real in the last row makes the whole column
        // Real. Missing members and nulls do not affect the type.
        for (const QJsonValue &row : std::as_const(FRows)) {
            const QJsonObject o = row.toObject();
            for (qsizetype j = 0; j < keys.size(); ++j) {
                const QJsonValue v = o.value(keys[j]);
                if (v.isNull() || v.isUndefined())
                    continue;
                types[size_t(j)] = MergeType(types[size_t(j)], ValueType(v));
            }
        }
        for (const QString &k : keys)
            FColumns.push_back({k, QString(), TLocalColumnType::Text});
        SetColumnTypes(FColumns, types);
        FCells.resize(FColumns.size());
        // Sized once and never again, because the cells hold views into these strings.
        FStore.resize(FColumns.size());
        return true;
    }

    bool Next() override
    {
        if (FIndex >= FRows.size())
            return false;
        // The index moves on first, so Position() gives 1 for the first row.
        const QJsonObject o = FRows.at(FIndex++).toObject();
        for (size_t j = 0; j < FColumns.size(); ++j) {
            const QJsonValue v = o.value(FColumns[j].Name);
            TLocalCell &c = FCells[j];
            switch (v.type()) {
            case QJsonValue::Bool:
                c.Kind = TLocalCell::Integer;
                c.Int = v.toBool() ? 1 : 0;
                break;
            case QJsonValue::Double:
                if (IsInteger(v)) {
                    c.Kind = TLocalCell::Integer;
                    c.Int = v.toInteger();
                } else {
                    c.Kind = TLocalCell::Real;
                    c.Dbl = v.toDouble();
                }
                break;
            case QJsonValue::String:
                // Bytes is only a view, so the converted string needs an owner that outlives this
                // call. FStore keeps one per column, overwritten by the next row.
                FStore[j] = v.toString().toStdString();
                c.Kind = TLocalCell::Text;
                c.Bytes = FStore[j];
                break;
            case QJsonValue::Array:
            case QJsonValue::Object:
                FStore[j] = (v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject())).toJson(QJsonDocument::Compact).toStdString();
                c.Kind = TLocalCell::Text;
                c.Bytes = FStore[j];
                break;
            default:
                // Reached for null and for a member this row does not have. Bytes may still hold
                // an earlier row's view, which LocalCellText() does not read since HasText stays
                // false.
                c.Kind = TLocalCell::Null;
            }
        }
        return true;
    }

    qint64 Position() const override { return FIndex; }
    // The file is read whole in Open(), so progress is estimated from the rows: with 1000 bytes
    // and 4 rows it is 250 after the first. The empty case avoids dividing by zero.
    qint64 BytesRead() const override { return FRows.isEmpty() ? FTotal : FTotal * FIndex / FRows.size(); }
    qint64 TotalBytes() const override { return FTotal; }
    QString PositionName() const override { return QStringLiteral("element"); }

private:
    // QJsonValue has one type for all numbers; its variant is a LongLong when it holds a 64-bit
    // integer, and a double otherwise.
    static bool IsInteger(const QJsonValue &v) { return v.toVariant().typeId() == QMetaType::LongLong; }
    static TLocalColumnType ValueType(const QJsonValue &v)
    {
        if (v.isBool())
            return TLocalColumnType::Integer;
        if (v.isDouble())
            return IsInteger(v) ? TLocalColumnType::Integer : TLocalColumnType::Real;
        if (v.isString()) {
            const std::string s = v.toString().toStdString();
            // Quoted numbers stay Text: the string "42" does not make a column Integer. Only dates
            // are recognized inside strings.
            return IsIsoDateTime(s) ? TLocalColumnType::DateTime : TLocalColumnType::Text;
        }
        return TLocalColumnType::Text;
    }

    QString FPath;
    TTextDecoding FDecoding;
    QJsonArray FRows;
    qsizetype FIndex = 0;
    qint64 FTotal = 0;
    std::vector<std::string> FStore;
};

// The program's own table file (the memory table's file format).
class TTableFileSource : public TLocalRowSource {
public:
    explicit TTableFileSource(const QString &path) : FPath(path) {}

    // The types come from the field definitions, not from the values. Boolean and Blob have no
    // column type of their own here and are declared as text.
    bool Open() override
    {
        FTotal = QFileInfo(FPath).size();
        if (!FTable.LoadFromFile(FPath, &FError))
            return false;
        if (FTable.Fields().empty()) {
            FError = QStringLiteral("the table file has no fields");
            return false;
        }
        for (const TFieldDef &f : FTable.Fields()) {
            TLocalColumnType t = TLocalColumnType::Text;
            if (f.Type == TMemFieldType::Integer || f.Type == TMemFieldType::LargeInt)
                t = TLocalColumnType::Integer;
            else if (f.Type == TMemFieldType::Float)
                t = TLocalColumnType::Real;
            else if (f.Type == TMemFieldType::DateTime)
                t = TLocalColumnType::DateTime;
            FColumns.push_back({f.Name, LocalSqlTypeName(t), t});
        }
        FCells.resize(FColumns.size());
        FStore.resize(FColumns.size());
        return true;
    }

    bool Next() override
    {
        if (FRow >= FTable.RecordCount())
            return false;
        const auto &fields = FTable.Fields();
        for (size_t j = 0; j < fields.size(); ++j) {
            const QVariant v = FTable.Value(FRow, int(j));
            TLocalCell &c = FCells[j];
            if (!v.isValid() || v.isNull()) {
                c.Kind = TLocalCell::Null;
                continue;
            }
            // The numeric cases use continue because they need no Bytes; the others fill FStore
            // and break, to reach the assignment after the switch.
            switch (fields[j].Type) {
            case TMemFieldType::Integer:
            case TMemFieldType::LargeInt:
                c.Kind = TLocalCell::Integer;
                c.Int = v.toLongLong();
                continue;
            case TMemFieldType::Float:
                c.Kind = TLocalCell::Real;
                c.Dbl = v.toDouble();
                continue;
            case TMemFieldType::Blob:
                FStore[j] = v.toByteArray().toStdString();
                c.Kind = TLocalCell::Blob;
                break;
            case TMemFieldType::Boolean:
                FStore[j] = v.toBool() ? "true" : "false";
                c.Kind = TLocalCell::Text;
                break;
            case TMemFieldType::DateTime: {
                const QDateTime dt = v.toDateTime();
                // Written in the form IsIsoDateTime() accepts, with milliseconds only when they
                // are not zero: "2024-05-01 14:05:09" or "2024-05-01 14:05:09.250".
                const QString fmt = dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
                FStore[j] = dt.toString(fmt).toStdString();
                c.Kind = TLocalCell::Text;
                break;
            }
            default:
                FStore[j] = v.toString().toStdString();
                c.Kind = TLocalCell::Text;
            }
            c.Bytes = FStore[j];
        }
        ++FRow;
        return true;
    }

    qint64 Position() const override { return FRow; }
    // Also an estimate by rows; a table without records reports the whole size at once.
    qint64 BytesRead() const override { return FTable.RecordCount() ? FTotal * FRow / FTable.RecordCount() : FTotal; }
    qint64 TotalBytes() const override { return FTotal; }
    QString PositionName() const override { return QStringLiteral("row"); }

private:
    QString FPath;
    TMemTable FTable;
    int FRow = 0;
    qint64 FTotal = 0;
    std::vector<std::string> FStore;
};

} // namespace

// Nothing is read here, so a file that is absent or damaged shows up only in Open(). error may be
// null and is written only for a SQLite database. JSON takes just the decoding from the options,
// and table files take none of them.
std::unique_ptr<TLocalRowSource> MakeLocalRowSource(const QString &path, const TLocalReadOptions &options, QString *error)
{
    switch (LocalFileKindForPath(path)) {
    case TLocalFileKind::Delimited: return std::make_unique<TDelimitedSource>(path, options);
    case TLocalFileKind::Json: return std::make_unique<TJsonSource>(path, options.Decoding);
    case TLocalFileKind::TableFile: return std::make_unique<TTableFileSource>(path);
    case TLocalFileKind::SqliteDatabase:
        if (error)
            *error = QStringLiteral("a SQLite database file is opened as a SQLite connection; it cannot be loaded as one table");
        return nullptr;
    }
    return nullptr;
}

} // namespace qv
