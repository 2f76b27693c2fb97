// Values of the data compare: one form per field value that both sides
// share, and the order the merge expects the key values in.
#pragma once

#include <QByteArrayView>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <vector>

namespace qv {

// The numeric values matter: the grid's cell codes are the kind times ten.
enum TDCDiffKind { dkSourceOnly = 0, dkTargetOnly = 1, dkDifferent = 2 };

// DateTimeUtc: an instant of a column with a time zone, as its UTC wall time.
enum class TDCValueKind : quint8 { Null, Text, Number, Bool, Binary, Date, Time, DateTime, DateTimeUtc };

// One field value in the form both sides share, so values of two engines
// compare as equal when they stand for the same thing. Binary values hold
// their bytes as lower-case hex; numbers their decimal text in plain notation
// without leading or trailing zeros; times their fraction of a second
// without trailing zeros.
struct TDCValue {
    TDCValueKind Kind = TDCValueKind::Null;
    QString Text;
    bool IsNull() const { return Kind == TDCValueKind::Null; }
    friend bool operator==(const TDCValue &a, const TDCValue &b) { return a.Kind == b.Kind && a.Text == b.Text; }
};
using TDCValues = std::vector<TDCValue>;

// What a column holds, as far as its canonical form goes. The engine's type
// decides it where the driver's value does not: a text BLOB arrives as bytes,
// a single-precision float widened to double, a CHAR blank-padded.
enum class TDCForm : quint8 {
    Auto,        // by the value's own type
    Text,        // text whatever the storage (bytes are UTF-8)
    PaddedText,  // CHAR(n): trailing blanks do not count, as the engines compare them
    Integer,
    Decimal,     // exact: plain notation
    Float4,      // at single precision
    Float8,
    Bool,
    Binary,      // bytes as they are
    ByteaText,   // bytes in PostgreSQL's text form (\x hex or escapes)
    Date,
    Time,
    DateTime,
    DateTimeZone, // with a UTC offset in its text: compared as the UTC instant
    Bits,         // a bit string in the engine's text, digits 0 and 1 (PostgreSQL's bit and bit varying)
    BitBytes      // a bit string as bytes, the highest bit first (MySQL's BIT(n))
};

// fieldType is the result column's type; it tells numbers that a driver hands
// over as text (exact decimals) from real text when the form is Auto. A bit string
// is text of its digits, at least width of them: BIT(4) holds 0101 as 4 digits.
TDCValue DCValueOf(const QVariant &v, QMetaType::Type fieldType, TDCForm form = TDCForm::Auto, int width = 0);
// A value in the engine's own text form (UTF-8), as a client library reads it.
TDCValue DCValueFromText(QByteArrayView text, TDCForm form, int width = 0);
// The digits of a bit string that a value stands for (a number, bytes or digits), at least
// width of them; null when it stands for none.
QString DCBitDigits(const TDCValue &v, int width);
// What the grid shows: NULL for a database NULL, 0x... for bytes.
QString DCDisplayText(const TDCValue &v);
// The same value for the compare: both NULL, or the same text of the same
// family (bytes never equal text).
bool DCSameValue(const TDCValue &a, const TDCValue &b);
// A time or timestamp with its fraction of a second cut to digits (trailing zeros dropped), as an
// engine that keeps no more holds it; any other value as it stands.
TDCValue DCCutFraction(const TDCValue &v, int digits);
// The order the merge expects the key values in: NULL first, numbers by value,
// text by code point, bytes by byte; mixed kinds by kind.
int DCCompareValues(const TDCValue &a, const TDCValue &b);
int DCCompareKeys(const TDCValues &a, const TDCValues &b);
// The key values as one line for the grid and messages.
QString DCKeyText(const TDCValues &key);

} // namespace qv
