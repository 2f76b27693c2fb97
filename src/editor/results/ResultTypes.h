// Field types of a result set and the one mapping from the drivers' column
// types onto them; also the text form of a value that the exports and the
// grid share.
#pragma once

#include "platform/ConnectionNative.h"

#include <QList>
#include <QSqlField>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

class QLocale;

namespace qv {

enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
    ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
    ftFmtMemo, ftFixedChar, ftWideString, ftLargeint, ftGuid, ftTimeStamp, ftFMTBcd,
    ftFixedWideChar, ftWideMemo, ftOraBlob, ftOraClob, ftLongWord, ftShortint, ftByte,
    ftExtended, ftSingle
};

// One column of a result.
struct TResultField {
    QString FieldName;
    TFieldType DataType = ftUnknown;
    QString TableName;      // base table when the driver knows it
    bool Required = false;
    bool AutoValue = false;
    TColumnOrigin Origin;   // where the driver says the column comes from
};

using TResultRow = QVector<QVariant>;

// The field type for a column as one driver reports it (qtDriver: the Qt driver's name,
// as QSqlDatabase::driverName() gives it).
TFieldType FieldTypeFromSql(const QSqlField &field, const QString &qtDriver);
QList<TResultField> FieldsFromRecord(const class QSqlRecord &rec, const QString &qtDriver);
// The fields of an executed query with the origins its driver reports; a
// Firebird text BLOB (sub-type 1) is a text field.
QList<TResultField> FieldsFromQuery(const class QSqlQuery &query, const QString &qtDriver);
// The text type of a MySQL string or BLOB column (by its protocol type id).
TFieldType MyTextFieldType(int typeId);

// Classes that the exports and the chart ask for.
bool IsBinaryField(TFieldType t);        // ftBytes, ftVarBytes, ftBlob, ftGraphic, ftOraBlob
bool IsIntegerJsonField(TFieldType t);   // ftSmallint, ftInteger, ftWord, ftAutoInc, ftLargeint
bool IsFloatField(TFieldType t);         // ftFloat, ftCurrency, ftBCD, ftFMTBcd
bool IsIntegerType(TFieldType t);        // the whole-number types, ftAutoInc included
bool IsSpreadsheetNumeric(TFieldType t); // the nine right-aligned types

// The value's plain text as the data layer gives it, in the given locale; NULL gives an
// empty text. The two-argument form shows it to the user, in the interface language's locale.
QString FieldAsString(const QVariant &v, TFieldType t, const QLocale &locale);
QString FieldAsString(const QVariant &v, TFieldType t);
// The machine's regional settings, which exported files keep whatever the interface language.
QLocale FileLocale();
// FieldAsString in FileLocale(): the text a file receives.
QString FileFieldText(const QVariant &v, TFieldType t);
// The shortest text that reads back as the same double, with "." whatever the locale.
QString FloatText(double d);
// The same for a value read from a decimal column, kept exactly when the driver gave text.
QString DecimalTextC(const QVariant &v, TFieldType t);
qint64 BinarySize(const QVariant &v);
// A number typed by the user, read as the given locale writes it ("12,5" in Italian, group
// separators allowed) or else in the C form: its C text ("12.5"), or nothing when the text
// is no finite number (or, for a whole-number column, no whole number).
std::optional<QString> NumberInputText(const QString &typed, bool whole, const QLocale &locale);

} // namespace qv
