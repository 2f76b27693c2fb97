/*
 * Keeps a table in memory as typed fields and rows of variants, and stores it as JSON. Append and
 * SetValue pass values through Convert, so that a cell holds null or a value of its field's type,
 * which Sort, Locate and ToJson build on. Loading takes a stricter path: FromJson refuses a value
 * that does not fit its field instead of converting it, and replaces the table only once all the
 * data has been read. Fields have to be set before rows are added, because SetFields drops the
 * rows.
 */
#include "platform/MemTable.h"

#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace qv {

static const char *const kFormat = "qvsqlbuilder-table";
static const int kVersion = 1;

void TMemTable::SetFields(std::vector<TFieldDef> fields)
{
    FFields = std::move(fields);
    // A row holds one cell per field, matched by position alone, so rows of the old layout would
    // not fit the new fields.
    FRows.clear();
}

// Ignores case and gives the first of several equal names. The -1 for an unknown name may be
// passed on as it is: Value and SetValue refuse it in their range checks.
int TMemTable::FieldIndex(const QString &name) const
{
    for (size_t i = 0; i < FFields.size(); ++i)
        if (FFields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Callers check the field index first; here it is used unchecked. A null of whatever type becomes
// an invalid QVariant, so cells have a single form of null.
QVariant TMemTable::Convert(int field, const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (FFields[size_t(field)].Type) {
    case TMemFieldType::String:
    case TMemFieldType::Memo:
        return v.toString();
    case TMemFieldType::Integer:
        return v.toInt();
    case TMemFieldType::LargeInt:
        return v.toLongLong();
    case TMemFieldType::Float:
        return v.toDouble();
    case TMemFieldType::Boolean:
        return v.toBool();
    case TMemFieldType::DateTime:
        return v.toDateTime();
    case TMemFieldType::Blob:
        return v.toByteArray();
    }
    return v;
}

int TMemTable::Append(const QVariantList &values)
{
    QVariantList row;
    row.reserve(int(FFields.size()));
    // Each row gets exactly one cell per field: with three fields, two values leave the third cell
    // null, and a fourth value is ignored.
    for (size_t i = 0; i < FFields.size(); ++i)
        row << (int(i) < values.size() ? Convert(int(i), values[int(i)]) : QVariant());
    FRows.push_back(std::move(row));
    return int(FRows.size()) - 1;
}

bool TMemTable::Delete(int row)
{
    if (row < 0 || row >= RecordCount())
        return false;
    // Later rows move down by one, so a row index kept from before may now mean another row.
    // Deleting several rows is simplest from the highest index down.
    FRows.erase(FRows.begin() + row);
    return true;
}

QVariant TMemTable::Value(int row, int field) const
{
    // An index out of range reads like a null cell; a caller that must tell them apart has to
    // check the index itself.
    if (row < 0 || row >= RecordCount() || field < 0 || field >= int(FFields.size()))
        return QVariant();
    return FRows[size_t(row)][field];
}

QVariant TMemTable::Value(int row, const QString &field) const
{
    return Value(row, FieldIndex(field));
}

bool TMemTable::SetValue(int row, int field, const QVariant &value)
{
    if (row < 0 || row >= RecordCount() || field < 0 || field >= int(FFields.size()))
        return false;
    FRows[size_t(row)][field] = Convert(field, value);
    return true;
}

bool TMemTable::SetValue(int row, const QString &field, const QVariant &value)
{
    return SetValue(row, FieldIndex(field), value);
}

QVariantList TMemTable::Row(int row) const
{
    if (row < 0 || row >= RecordCount())
        return {};
    return FRows[size_t(row)];
}

int TMemTable::Locate(const QString &field, const QVariant &value, bool caseInsensitive) const
{
    const int f = FieldIndex(field);
    if (f < 0)
        return -1;
    for (int r = 0; r < RecordCount(); ++r) {
        const QVariant &v = FRows[size_t(r)][f];
        // Text comparison applies as soon as either side is a string, and a null cell never
        // matches there. Between other types caseInsensitive makes no difference.
        if (caseInsensitive && (v.typeId() == QMetaType::QString || value.typeId() == QMetaType::QString)) {
            if (!v.isNull() && v.toString().compare(value.toString(), Qt::CaseInsensitive) == 0)
                return r;
        } else if (v.isNull() == value.isNull() && (v.isNull() || Convert(f, value) == v)) {
            // Reached when both sides are null, or when the value equals the cell after conversion
            // to the field's type: the text "7" finds the number 7 in an Integer field.
            return r;
        }
    }
    return -1;
}

void TMemTable::Sort(const QString &field, bool ascending)
{
    const int f = FieldIndex(field);
    if (f < 0)
        return;
    // A stable sort keeps rows with equal values in their present order, so sorting by a second
    // field first and the main field afterwards gives an order by both.
    std::stable_sort(FRows.begin(), FRows.end(), [&](const QVariantList &a, const QVariantList &b) {
        // Descending order swaps the operands instead of negating the result. Equal values thus
        // still compare as not less in both directions, as the sort requires, and ties keep their
        // order.
        const QVariant &x = ascending ? a[f] : b[f];
        const QVariant &y = ascending ? b[f] : a[f];
        // Null ranks below every value, so nulls come first in ascending order and last in
        // descending; two nulls are equal.
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        return QVariant::compare(x, y) == QPartialOrdering::Less;
    });
}

// These names are written to the file as field types. Changing one would make FromJson refuse
// tables saved with the old name.
QString TMemTable::FieldTypeName(TMemFieldType t)
{
    switch (t) {
    case TMemFieldType::String: return QStringLiteral("string");
    case TMemFieldType::Integer: return QStringLiteral("integer");
    case TMemFieldType::LargeInt: return QStringLiteral("largeint");
    case TMemFieldType::Float: return QStringLiteral("float");
    case TMemFieldType::Boolean: return QStringLiteral("boolean");
    case TMemFieldType::DateTime: return QStringLiteral("datetime");
    case TMemFieldType::Memo: return QStringLiteral("memo");
    case TMemFieldType::Blob: return QStringLiteral("blob");
    }
    return QString();
}

bool TMemTable::FieldTypeFromName(const QString &name, TMemFieldType &t)
{
    // Searching through FieldTypeName keeps the spelling in one place, but a new type must be
    // added to this list as well or its files will not load. The match is case-sensitive, and t
    // stays untouched when nothing matches.
    for (TMemFieldType c : {TMemFieldType::String, TMemFieldType::Integer, TMemFieldType::LargeInt, TMemFieldType::Float,
                         TMemFieldType::Boolean, TMemFieldType::DateTime, TMemFieldType::Memo, TMemFieldType::Blob})
        if (FieldTypeName(c) == name) {
            t = c;
            return true;
        }
    return false;
}

// The forms chosen here must stay readable by FromJsonValue: LargeInt as decimal text, DateTime as
// ISO text with milliseconds, Blob as Base64.
static QJsonValue ToJsonValue(TMemFieldType t, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (t) {
    case TMemFieldType::Integer: return v.toInt();
    case TMemFieldType::LargeInt: return QString::number(v.toLongLong()); // JSON numbers lose 64-bit precision
    case TMemFieldType::Float: return v.toDouble();
    case TMemFieldType::Boolean: return v.toBool();
    case TMemFieldType::DateTime: return v.toDateTime().toString(Qt::ISODateWithMs);
    case TMemFieldType::Blob: return QString::fromLatin1(v.toByteArray().toBase64());
    default: return v.toString();
    }
}

// Null is accepted for every type. After a false result out is not to be used, since LargeInt and
// DateTime assign it before the outcome is known.
static bool FromJsonValue(TMemFieldType t, const QJsonValue &j, QVariant &out)
{
    if (j.isNull()) {
        out = QVariant();
        return true;
    }
    switch (t) {
    case TMemFieldType::Integer: {
        // The range before the conversion: a value that does not fit is damage, not 0.
        const double d = j.toDouble();
        if (!j.isDouble() || !(d >= -2147483648.0 && d <= 2147483647.0) || d != std::trunc(d)) return false;
        out = int(d);
        return true;
    }
    case TMemFieldType::LargeInt: {
        // ToJsonValue writes text, but a plain whole number is accepted too.
        if (j.isDouble()) {
            // 2^63 itself is out of range; converting it would be undefined.
            const double d = j.toDouble();
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || d != std::trunc(d)) return false;
            out = qlonglong(d);
            return true;
        }
        bool ok = false;
        // Any other JSON type gives an empty string here, which fails to parse just like text that
        // is no number or exceeds 64 bits.
        out = j.toString().toLongLong(&ok);
        return ok;
    }
    case TMemFieldType::Float:
        if (!j.isDouble()) return false;
        out = j.toDouble();
        return true;
    case TMemFieldType::Boolean:
        if (!j.isBool()) return false;
        out = j.toBool();
        return true;
    case TMemFieldType::DateTime: {
        if (!j.isString()) return false;
        const QDateTime d = QDateTime::fromString(j.toString(), Qt::ISODateWithMs);
        out = d;
        return d.isValid();
    }
    case TMemFieldType::Blob:
        if (!j.isString()) return false;
        out = QByteArray::fromBase64(j.toString().toLatin1());
        return true;
    default:
        if (!j.isString()) return false;
        out = j.toString();
        return true;
    }
}

QByteArray TMemTable::ToJson() const
{
    QJsonArray fields;
    for (const auto &f : FFields) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), f.Name);
        o.insert(QStringLiteral("type"), FieldTypeName(f.Type));
        // FromJson reads a missing size as 0, so leaving it out loses nothing for a field of size
        // 0.
        if (f.Size > 0)
            o.insert(QStringLiteral("size"), f.Size);
        fields.append(o);
    }
    QJsonArray rows;
    for (const auto &r : FRows) {
        QJsonArray row;
        // Cells are written in field order without names, so the order of the fields list is what
        // gives them their meaning on reading.
        for (size_t i = 0; i < FFields.size(); ++i)
            row.append(ToJsonValue(FFields[i].Type, r[int(i)]));
        rows.append(row);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(kFormat));
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("fields"), fields);
    root.insert(QStringLiteral("rows"), rows);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool TMemTable::FromJson(const QByteArray &data, QString *error)
{
    // Every refusal ends here: the rows are emptied while the fields stay as they were, so a
    // failed load leaves an empty table with its former layout.
    auto fail = [&](const QString &why) {
        FRows.clear();
        if (error)
            *error = why;
        return false;
    };
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("not a table file: %1").arg(pe.error != QJsonParseError::NoError ? pe.errorString() : QStringLiteral("no JSON object")));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat))
        return fail(QStringLiteral("not a table file: unknown format"));
    // Only a higher number is refused: 2 fails against 1, while a missing version reads as 0 and
    // passes.
    if (root.value(QStringLiteral("version")).toInt() > kVersion)
        return fail(QStringLiteral("table file version %1 is newer than this program reads").arg(root.value(QStringLiteral("version")).toInt()));
    const QJsonValue fv = root.value(QStringLiteral("fields"));
    const QJsonValue rv = root.value(QStringLiteral("rows"));
    if (!fv.isArray() || !rv.isArray())
        return fail(QStringLiteral("damaged table file: fields or rows missing"));
    // Fields and rows are collected in locals, so an error halfway through never leaves new fields
    // beside old rows.
    std::vector<TFieldDef> fields;
    for (const QJsonValue &f : fv.toArray()) {
        const QJsonObject o = f.toObject();
        TFieldDef d;
        d.Name = o.value(QStringLiteral("name")).toString();
        if (d.Name.isEmpty() || !FieldTypeFromName(o.value(QStringLiteral("type")).toString(), d.Type))
            return fail(QStringLiteral("damaged table file: bad field definition"));
        d.Size = o.value(QStringLiteral("size")).toInt();
        fields.push_back(d);
    }
    std::vector<QVariantList> rows;
    for (const QJsonValue &r : rv.toArray()) {
        const QJsonArray a = r.toArray();
        // The size alone would not do for a table without fields: a row that is no array turns
        // into an empty one, whose size 0 would match. Row numbers in the messages count from 1.
        if (!r.isArray() || a.size() != qsizetype(fields.size()))
            return fail(QStringLiteral("damaged table file: row %1 does not match the fields").arg(rows.size() + 1));
        QVariantList row;
        for (size_t i = 0; i < fields.size(); ++i) {
            QVariant v;
            if (!FromJsonValue(fields[i].Type, a[qsizetype(i)], v))
                return fail(QStringLiteral("damaged table file: bad value in row %1, field %2").arg(rows.size() + 1).arg(fields[i].Name));
            row << v;
        }
        rows.push_back(std::move(row));
    }
    FFields = std::move(fields);
    FRows = std::move(rows);
    return true;
}

bool TMemTable::SaveToFile(const QString &fileName, QString *error) const
{
    return WriteFileAtomically(fileName, ToJson(), error);
}

bool TMemTable::LoadFromFile(const QString &fileName, QString *error)
{
    QByteArray bytes;
    // Leaves the same state as a parse failure, so rows of an earlier load cannot be taken for the
    // contents of this file.
    if (!ReadFileWhole(fileName, bytes, error)) {
        FRows.clear();
        return false;
    }
    return FromJson(bytes, error);
}

} // namespace qv
