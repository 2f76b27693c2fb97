// Values of the data compare: one form per field value that both sides
// share, and the order the merge expects the key values in.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <vector>

namespace qv {

// The numeric values matter: the grid's cell codes are the kind times ten.
enum TDCDiffKind { dkSourceOnly = 0, dkTargetOnly = 1, dkDifferent = 2 };

enum class TDCValueKind : quint8 { Null, Text, Number, Bool, Binary, Date, Time, DateTime };

// One field value in the form both sides share, so values of two engines
// compare as equal when they stand for the same thing. Binary values hold
// their bytes as lower-case hex; numbers their canonical decimal text.
struct TDCValue {
    TDCValueKind Kind = TDCValueKind::Null;
    QString Text;
    bool IsNull() const { return Kind == TDCValueKind::Null; }
    friend bool operator==(const TDCValue &a, const TDCValue &b) { return a.Kind == b.Kind && a.Text == b.Text; }
};
using TDCValues = std::vector<TDCValue>;

// fieldType is the result column's type; it tells numbers that a driver hands
// over as text (exact decimals) from real text.
TDCValue DCValueOf(const QVariant &v, QMetaType::Type fieldType);
// What the grid shows: NULL for a database NULL, 0x... for bytes.
QString DCDisplayText(const TDCValue &v);
// The same value for the compare: both NULL, or the same text of the same
// family (bytes never equal text).
bool DCSameValue(const TDCValue &a, const TDCValue &b);
// The order the merge expects the key values in: NULL first, numbers by value,
// text by code point, bytes by byte; mixed kinds by kind.
int DCCompareValues(const TDCValue &a, const TDCValue &b);
int DCCompareKeys(const TDCValues &a, const TDCValues &b);
// The key values as one line for the grid and messages.
QString DCKeyText(const TDCValues &key);

} // namespace qv
