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

// The field type for a column as one driver reports it (driver = Qt driver name,
// "QPSQL", "QMYSQL", "QIBASE", "QSQLITE", "QODBC").
TFieldType FieldTypeFromSql(const QSqlField &field, const QString &qtDriver);
QList<TResultField> FieldsFromRecord(const class QSqlRecord &rec, const QString &qtDriver);
// The fields of an executed query with the origins its driver reports; a
// Firebird text BLOB (sub-type 1) is a text field.
QList<TResultField> FieldsFromQuery(const class QSqlQuery &query, const QString &qtDriver);

// Classes that the exports and the chart ask for.
bool IsBinaryField(TFieldType t);        // ftBytes, ftVarBytes, ftBlob, ftGraphic, ftOraBlob
bool IsIntegerJsonField(TFieldType t);   // ftSmallint, ftInteger, ftWord, ftAutoInc, ftLargeint
bool IsFloatField(TFieldType t);         // ftFloat, ftCurrency, ftBCD, ftFMTBcd
bool IsSpreadsheetNumeric(TFieldType t); // the nine right-aligned types

// The value's plain text as the data layer gives it, in the current locale
// (QLocale()); NULL gives an empty text.
QString FieldAsString(const QVariant &v, TFieldType t);
// General decimal text with "." whatever the locale (at most 15 significant digits).
QString FloatText(double d);
// The same for a value read from a decimal column, kept exactly when the driver gave text.
QString DecimalTextC(const QVariant &v, TFieldType t);
qint64 BinarySize(const QVariant &v);

} // namespace qv
