// A small JSON reader and the text helpers shared by the builder's document files.
// The platform's reader keeps the last of two equal keys and rejects raw line breaks
// inside strings; the builder's files need the first key to win and raw control
// characters to be taken unchanged, so they are read with this one.
#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace qv {

struct TQBJsonValue;

// Members and elements live apart from the value, so that the many scalars stay small.
struct TQBJsonContainer {
    std::vector<TQBJsonValue> Items;    // array elements
    std::vector<QString> Keys;          // object member keys, in text order
    std::vector<quint32> KeyHashes;     // parallel to Keys, so lookups compare numbers first
    std::vector<TQBJsonValue> Values;   // parallel to Keys
};

struct TQBJsonValue {
    enum TKind { jkNull, jkBool, jkNumber, jkString, jkArray, jkObject };
    TKind Kind = jkNull;
    bool Bool = false;
    bool IsInteger = false;  // written without fraction or exponent
    qint64 Integer = 0;      // valid when IsInteger
    double Number = 0.0;
    QString String;
    std::unique_ptr<TQBJsonContainer> C;  // arrays and objects only

    bool IsObject() const { return Kind == jkObject; }
    bool IsArray() const { return Kind == jkArray; }
    // Array elements; empty for every other kind.
    const std::vector<TQBJsonValue> &Items() const;
    // The first member with exactly this key, or null.
    const TQBJsonValue *Find(QStringView key) const;
    static quint32 KeyHash(QStringView key);
};

// Parses a whole text; false (with a short reason) when it is not one JSON value.
// Member keys may share the characters of `text`, so keep it alive while `out` is used.
bool ParseJson(const QString &text, TQBJsonValue &out, QString *error = nullptr);

// Typed reads of a member value; false when the value has another type.
bool JsonToInt(const TQBJsonValue &v, int &out);
bool JsonToDouble(const TQBJsonValue &v, double &out);
bool JsonToBool(const TQBJsonValue &v, bool &out);
bool JsonToText(const TQBJsonValue &v, QString &out);

// Appends s as a quoted JSON string: backslash, quote, LF, CR and tab get their short
// escapes, other characters below U+0020 \u00XX; everything else is written unchanged.
void AppendJsonString(QString &out, const QString &s);

} // namespace qv
