/*
 * Maps the column types that Qt's SQL drivers report onto the program's field types and gives the
 * text forms of values. FieldsFromQuery starts from FieldsFromRecord, which asks FieldTypeFromSql
 * about each column, and then corrects names and types with what the native driver reports.
 * FieldTypeFromSql goes from driver-specific rules to the DriverTypes table and last to the Qt
 * value type. The small predicates group field types, and the formatters in ValueText.cpp build on
 * them. The FieldAsString forms all end in ValueTextFor; the locale for files is one process-wide
 * value behind FileLocaleSlot.
 */
#include "editor/results/ResultTypes.h"

#include "editor/results/ValueText.h"
#include "platform/EngineText.h"
#include "platform/SQLDialectInfo.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <QUuid>

namespace qv {

namespace {

// Driver type ids (PostgreSQL OIDs, MySQL column types, Firebird SQL types)
// that say more than the Qt value type does.
struct TDriverTypeRow {
    // Part of the key, since the same id means different things to different drivers: 16 is
    // ftBoolean for PostgreSQL but ftLargeint for MySQL.
    TSQLDialect Driver; // of the Qt driver the dialect opens through
    int TypeId;
    TFieldType Type;
};

// Ids without a row fall back to the Qt value type. MySQL's string and BLOB ids are settled before
// the search, and the Firebird ids are even because the lowest bit is cleared before the lookup.
const TDriverTypeRow DriverTypes[] = {
    {sdPostgreSQL, 16, ftBoolean},   {sdPostgreSQL, 17, ftBlob},       {sdPostgreSQL, 18, ftFixedChar},
    {sdPostgreSQL, 20, ftLargeint},  {sdPostgreSQL, 21, ftSmallint},   {sdPostgreSQL, 23, ftInteger},
    {sdPostgreSQL, 25, ftWideMemo},  {sdPostgreSQL, 700, ftSingle},    {sdPostgreSQL, 701, ftFloat},
    {sdPostgreSQL, 790, ftCurrency}, {sdPostgreSQL, 1042, ftFixedWideChar}, {sdPostgreSQL, 1043, ftWideString},
    {sdPostgreSQL, 1082, ftDate},    {sdPostgreSQL, 1083, ftTime},     {sdPostgreSQL, 1114, ftDateTime},
    {sdPostgreSQL, 1184, ftTimeStamp}, {sdPostgreSQL, 1700, ftFMTBcd}, {sdPostgreSQL, 2950, ftGuid},
    {sdMySQL, 0, ftFMTBcd},    {sdMySQL, 246, ftFMTBcd},   {sdMySQL, 2, ftSmallint},
    {sdMySQL, 9, ftInteger},   {sdMySQL, 4, ftSingle},     {sdMySQL, 5, ftFloat},
    {sdMySQL, 7, ftDateTime},  {sdMySQL, 10, ftDate},      {sdMySQL, 11, ftTime},
    {sdMySQL, 12, ftDateTime}, {sdMySQL, 13, ftSmallint}, {sdMySQL, 16, ftLargeint},
    {sdFirebird, 500, ftSmallint}, {sdFirebird, 496, ftInteger}, {sdFirebird, 580, ftLargeint},
    {sdFirebird, 482, ftSingle},  {sdFirebird, 480, ftFloat},    {sdFirebird, 452, ftFixedWideChar},
    {sdFirebird, 448, ftWideString}, {sdFirebird, 510, ftDateTime}, {sdFirebird, 570, ftDate},
    {sdFirebird, 560, ftTime},    {sdFirebird, 32764, ftBoolean},
};

// The last resort, going by the Qt value type alone. Signed and unsigned 64-bit values share
// ftLargeint, so code that prints them has to look at the variant's own type as well.
TFieldType FromMetaType(int id)
{
    switch (id) {
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::Short: return ftSmallint;
    case QMetaType::UShort: return ftWord;
    case QMetaType::Int: return ftInteger;
    case QMetaType::UInt: return ftLongWord;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return ftLargeint;
    case QMetaType::Char:
    case QMetaType::SChar: return ftShortint;
    case QMetaType::UChar: return ftByte;
    case QMetaType::Float: return ftSingle;
    case QMetaType::Double: return ftFloat;
    case QMetaType::QByteArray: return ftBlob;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QUuid: return ftGuid;
    case QMetaType::QString: return ftWideString;
    default: return ftUnknown;
    }
}


} // namespace

TFieldType FieldTypeFromSql(const QSqlField &field, const QString &qtDriver)
{
    const int meta = field.metaType().id();
    int tid = field.typeID();
    const TSQLDialect driver = DialectOfQtDriver(qtDriver);
    if (driver == sdMySQL) {
        // Text and binary share the BLOB and string type ids; Qt tells them apart.
        if (tid >= 249 && tid <= 252)
            return meta == QMetaType::QByteArray ? ftBlob : ftWideMemo;
        // Id 254 gives the fixed-width types, 253 and 15 the variable ones, each as bytes or as
        // text.
        if (tid == 253 || tid == 254 || tid == 15)
            return meta == QMetaType::QByteArray ? (tid == 254 ? ftBytes : ftVarBytes)
                                                 : (tid == 254 ? ftFixedWideChar : ftWideString);
    }
    if (driver == sdFirebird) {
        // The lowest bit of Firebird's type says whether the column takes NULL.
        tid &= ~1;
        // Bytes count as ftBlob at this point; FieldsFromQuery still turns the column into
        // ftWideMemo when its reported sub-type is 1.
        if (tid == 520)
            return meta == QMetaType::QByteArray ? ftBlob : ftWideMemo;
        // Scaled integers are NUMERIC/DECIMAL columns.
        if ((tid == 500 || tid == 496 || tid == 580) && meta == QMetaType::Double)
            return ftBCD;
    }
    // A negative id means the driver gave none, and it stays negative after the bit was cleared
    // above (-1 becomes -2). Scaled Firebird integers have already left: 497 with a Double value
    // became ftBCD, while 497 with an Int value is looked up as 496 and gives ftInteger.
    if (tid >= 0)
        for (const TDriverTypeRow &row : DriverTypes)
            if (row.TypeId == tid && row.Driver == driver)
                return row.Type;
    // Id 3 has no row in the table, so its sign shows in the Qt type: Int is ftInteger here, UInt
    // goes on and becomes ftLongWord.
    if (driver == sdMySQL && meta == QMetaType::Int && tid == 3)
        return ftInteger;
    return FromMetaType(meta);
}

// Keeps the record's column order, which FieldsFromQuery relies on to match fields with origins by
// index.
QList<TResultField> FieldsFromRecord(const QSqlRecord &rec, const QString &qtDriver)
{
    QList<TResultField> out;
    out.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        TResultField rf;
        rf.FieldName = f.name();
        rf.DataType = FieldTypeFromSql(f, qtDriver);
        rf.TableName = f.tableName();
        // A driver that does not know whether the column takes NULL counts as not required.
        rf.Required = f.requiredStatus() == QSqlField::Required;
        rf.AutoValue = f.isAutoValue();
        out << rf;
    }
    return out;
}

QList<TResultField> FieldsFromQuery(const QSqlQuery &query, const QString &qtDriver)
{
    QList<TResultField> out = FieldsFromRecord(query.record(), qtDriver);
    const QVector<TColumnOrigin> origins = NativeColumnOrigins(query);
    // Origins are matched by position, so a list of another length, an empty one included, cannot
    // be lined up and is ignored as a whole.
    if (origins.size() != out.size())
        return out;
    for (int i = 0; i < out.size(); ++i) {
        out[i].Origin = origins[i];
        if (!origins[i].Name.isEmpty())
            out[i].FieldName = origins[i].Name;
        // The driver hands text BLOBs over as bytes; they are text all the same.
        if (origins[i].BlobSubType == 1 && IsBinaryField(out[i].DataType))
            out[i].DataType = ftWideMemo;
        // The MySQL driver takes text of a binary collation (utf8mb4_bin) for bytes; only the
        // binary character set holds bytes.
        if (origins[i].Charset >= 0 && origins[i].Charset != int(MyBinaryCharset) && IsBinaryField(out[i].DataType))
            out[i].DataType = MyTextFieldType(query.record().field(i).typeID());
    }
    return out;
}

// Ids other than 254, 253 and 15 all become ftWideMemo, numbers too, so it is to be asked about
// string and BLOB columns only.
TFieldType MyTextFieldType(int typeId)
{
    if (typeId == 254)
        return ftFixedWideChar;
    if (typeId == 253 || typeId == 15)
        return ftWideString;
    return ftWideMemo;
}

bool IsBinaryField(TFieldType t)
{
    return t == ftBytes || t == ftVarBytes || t == ftBlob || t == ftGraphic || t == ftOraBlob;
}

// Narrower than IsIntegerType: ftLongWord, ftShortint and ftByte are not in it.
bool IsIntegerJsonField(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}

bool IsIntegerType(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftLargeint || t == ftWord || t == ftAutoInc ||
           t == ftLongWord || t == ftShortint || t == ftByte;
}

// Leaves out ftSingle and ftExtended; code that wants them too has to name them, as IsFloatish in
// ValueText.cpp does.
bool IsFloatField(TFieldType t)
{
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd;
}

bool IsSpreadsheetNumeric(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftFloat || t == ftCurrency ||
           t == ftBCD || t == ftAutoInc || t == ftLargeint || t == ftFMTBcd;
}

QString FloatText(double d)
{
    return QString::fromLatin1(ShortestFloatText(d, false));
}

// Blank text and NULL fall through to the numeric conversions and come out as "0", so a caller
// that wants them empty tests for them first.
QString DecimalTextC(const QVariant &v, TFieldType t)
{
    const int meta = v.metaType().id();
    if (meta == QMetaType::QString) {
        // High-precision decimals arrive as text with a point, money with its sign: the engine's text, every digit kept.
        const QString s = v.toString().trimmed();
        if (!s.isEmpty())
            return s;
    }
    // Asked before the signed case, which cannot hold values above 9223372036854775807.
    if (meta == QMetaType::ULongLong || meta == QMetaType::UInt)
        return QString::number(v.toULongLong());
    if (IsIntegerType(t) || meta == QMetaType::LongLong || meta == QMetaType::Int)
        return QString::number(v.toLongLong());
    // A single gets the shortest digits that tell it from other singles: 0.1 stays "0.1", where
    // its value as a double would read "0.10000000149011612".
    return QString::fromLatin1(ShortestFloatText(v.toDouble(), t == ftSingle || meta == QMetaType::Float));
}

std::optional<QString> NumberInputText(const QString &typed, bool whole, const QLocale &locale)
{
    const QString s = typed.trimmed();
    // The C form takes no group separators: "1,5" is never read as fifteen.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    if (whole) {
        // The locale's reading goes first: "1.500" is 1500 in Italian. The result is printed from
        // the number, so "007" gives "7".
        qlonglong n = locale.toLongLong(s, &ok);
        if (!ok)
            n = c.toLongLong(s, &ok);
        return ok ? std::optional<QString>(QString::number(n)) : std::nullopt;
    }
    QString text;
    locale.toDouble(s, &ok);
    if (ok) {
        // Spelled again in the C form sign by sign, so a long decimal keeps every digit.
        text = s;
        // The group separators go before the decimal point is replaced: Italian "1.234,5" becomes
        // "1234,5" and then "1234.5". The other way round the new point would be removed with
        // them, leaving "12345".
        text.remove(locale.groupSeparator());
        text.replace(locale.decimalPoint(), QLatin1String("."));
        text.replace(locale.negativeSign(), QLatin1String("-"));
        text.replace(locale.positiveSign(), QLatin1String("+"));
        text.replace(locale.exponential(), QLatin1String("e"), Qt::CaseInsensitive);
    } else {
        text = s;
    }
    // Both routes pass through this parse, so a text is returned only when the C form reads it as
    // a finite number; "inf" and "nan" parse but are refused.
    const double d = c.toDouble(text, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return text;
}

namespace {
// A static inside the function: the system's locale is read at the first call, and FileLocale and
// SetFileLocale share the one object.
QLocale &FileLocaleSlot()
{
    static QLocale locale = QLocale::system();
    return locale;
}
} // namespace

QLocale FileLocale() { return FileLocaleSlot(); }

void SetFileLocale(const QLocale &locale) { FileLocaleSlot() = locale; }

QString FileFieldText(const QVariant &v, TFieldType t) { return FieldAsString(v, t, FileLocale()); }

QString FieldAsString(const QVariant &v, TFieldType t) { return FieldAsString(v, t, QLocale()); }

// The formatter is cached per thread and locale, so its layouts are not prepared again for each
// cell.
QString FieldAsString(const QVariant &v, TFieldType t, const QLocale &locale)
{
    return ValueTextFor(locale).Text(v, t);
}

// Text is counted in UTF-8 bytes, not characters: "é" counts as 2.
qint64 BinarySize(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray().size();
    return v.toString().toUtf8().size();
}

} // namespace qv
