// An in-memory table of named, typed fields and rows, with its own table file:
// one JSON document holding the field list and then the rows.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace qv {

enum class TMemFieldType { String, Integer, LargeInt, Float, Boolean, DateTime, Memo, Blob };

struct TFieldDef {
    QString Name;
    TMemFieldType Type = TMemFieldType::String;
    int Size = 0; // characters for strings, 0 when unbounded
};

class TMemTable {
public:
    TMemTable() = default;
    explicit TMemTable(std::vector<TFieldDef> fields) : FFields(std::move(fields)) {}

    // Replaces the field list and drops every row.
    void SetFields(std::vector<TFieldDef> fields);
    const std::vector<TFieldDef> &Fields() const { return FFields; }
    int FieldIndex(const QString &name) const; // case-insensitive, -1 when missing
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }

    int RecordCount() const { return int(FRows.size()); }
    bool IsEmpty() const { return FRows.empty(); }
    void Clear() { FRows.clear(); }

    // Appends a row; missing values are null, values are converted to the field type.
    int Append(const QVariantList &values = {});
    bool Delete(int row);
    QVariant Value(int row, int field) const;
    QVariant Value(int row, const QString &field) const;
    QString AsString(int row, const QString &field) const { return Value(row, field).toString(); }
    bool SetValue(int row, int field, const QVariant &value);
    bool SetValue(int row, const QString &field, const QVariant &value);
    QVariantList Row(int row) const;

    // First row whose field equals value (strings compared case-insensitively when asked), or -1.
    int Locate(const QString &field, const QVariant &value, bool caseInsensitive = false) const;
    // Stable sort by one field; nulls first.
    void Sort(const QString &field, bool ascending = true);

    // Table file. A damaged or foreign file fails with an error text and leaves the table empty.
    QByteArray ToJson() const;
    bool FromJson(const QByteArray &data, QString *error = nullptr);
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;
    bool LoadFromFile(const QString &fileName, QString *error = nullptr);

    static QString FieldTypeName(TMemFieldType t);
    static bool FieldTypeFromName(const QString &name, TMemFieldType &t);

private:
    QVariant Convert(int field, const QVariant &v) const;

    std::vector<TFieldDef> FFields;
    std::vector<QVariantList> FRows;
};

} // namespace qv
