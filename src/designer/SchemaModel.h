// The schema designer's document: tables with their columns, indexes and
// checks, and the foreign keys between them, held by value.
#pragma once

#include "platform/Colors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace qv {

enum TSDColumnType : std::int32_t {
    ctInteger, ctBigInt, ctSmallInt, ctTinyInt, ctNumeric, ctDecimal, ctFloat, ctDouble, ctReal,
    ctChar, ctVarChar, ctText, ctNChar, ctNVarChar, ctNText, ctDate, ctTime, ctDateTime, ctTimestamp,
    ctBoolean, ctBlob, ctGuid, ctJson, ctCustom
};
constexpr int SDColumnTypeCount = 24;

enum TSDFKAction : std::int32_t { faNoAction, faCascade, faSetNull, faSetDefault, faRestrict };

constexpr TColor SDDefaultTableColor = 0x704030;

struct TSDColumn {
    QString Name;
    TSDColumnType Type = ctVarChar;
    std::int32_t Length = 255;
    std::int32_t Precision = 10;
    std::int32_t Scale = 0;
    bool Nullable = true;
    bool PrimaryKey = false;
    bool AutoIncrement = false;
    bool Unique = false;
    QString DefaultValue;
    QString Check;
    QString Comment;
    QString CustomType;
    bool operator==(const TSDColumn &) const = default;
};

struct TSDIndex {
    QString Name;
    bool Unique = false;
    QStringList Columns;
    QString Where;
    // MySQL's prefix length of each column, 0 for the whole column; empty when none has one.
    QList<int> Lengths;
    bool operator==(const TSDIndex &) const = default;
};

struct TSDCheck {
    QString Name;
    QString Expression;
    bool operator==(const TSDCheck &) const = default;
};

struct TSDTable {
    QString Name;
    QString Comment;
    QList<TSDColumn> Columns;
    QList<TSDIndex> Indexes;
    QList<TSDCheck> Checks;
    // The primary key's columns in the order it declares them and MySQL's prefix length of each
    // (0 for the whole column); empty when the key runs in column order over whole columns.
    // Which columns belong to the key stays with their PrimaryKey flag.
    QStringList KeyOrder;
    QList<int> KeyLengths;
    std::int32_t X = 120;
    std::int32_t Y = 80;
    std::int32_t Width = 220;
    bool Collapsed = false;
    TColor Color = SDDefaultTableColor;
    bool operator==(const TSDTable &) const = default;
};

struct TSDForeignKey {
    QString Name;
    QString SourceTable;
    QStringList SourceColumns;
    QString TargetTable;
    QStringList TargetColumns;
    TSDFKAction OnDelete = faNoAction;
    TSDFKAction OnUpdate = faNoAction;
    bool operator==(const TSDForeignKey &) const = default;
};

struct TSDSchema {
    QString Name;
    QList<TSDTable> Tables;
    QList<TSDForeignKey> ForeignKeys;
    bool operator==(const TSDSchema &) const = default;
};

QString ColumnTypeName(TSDColumnType type);
TSDColumnType ColumnTypeFromName(const QString &name);
QString FKActionToStr(TSDFKAction action);
TSDFKAction StrToFKAction(const QString &text);

// Removes every table of that name (ASCII case ignored) and every foreign key
// that names it as source or target.
void RemoveSchemaTable(TSDSchema &schema, const QString &tableName);

// Name comparison of the designer: only A to Z fold, as the file and key rules expect.
// The schema the designer starts with: Customer and Order_ joined by fk_order_customer.
TSDSchema DesignerSampleSchema();

bool SameNameAscii(const QString &a, const QString &b);
// The name with A to Z folded to lower case: equal keys are names SameNameAscii holds equal.
QString AsciiFoldKey(const QString &name);
// Index of the first table of that name (ASCII case ignored), -1 when none.
int FindSchemaTable(const TSDSchema &schema, const QString &name);
int FindTableColumn(const TSDTable &table, const QString &name);
// The primary key's columns in key order: those KeyOrder names first, in its order, then the
// other key columns in column order. lengths, when given, gets each one's prefix length (0 for
// the whole column), or stays empty when none has one.
QStringList TablePrimaryKey(const TSDTable &table, QList<int> *lengths = nullptr);
// Holds the key's order and prefixes in the table: KeyOrder and KeyLengths are left empty where
// they say no more than the column order does.
void SetTablePrimaryKey(TSDTable &table, const QStringList &columns, const QList<int> &lengths);

} // namespace qv
