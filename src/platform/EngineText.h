// Values in the engines' own text, as PostgreSQL's and MySQL's client
// libraries hand them over: which value the program holds for a column's text,
// and dates, times and time stamps ("2026-01-02", "03:04:05.123456+05:30",
// "2026-01-02 03:04:05.5+00") taken apart without a time-zone lookup, so a value
// keeps every digit of its fraction and the offset it was written with.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

namespace qv {

enum class TTemporalKind { Date, Time, Stamp };

struct TTemporalText {
    int Year = 0, Month = 0, Day = 0;      // Date and Stamp
    int Hour = 0, Minute = 0, Second = 0;  // Time and Stamp
    QByteArrayView Fraction;               // the digits after the point, as written
    QByteArrayView Offset;                 // "+00", "+05:30", "-03:30:15"; empty without one
};

// Parses text of the given kind: a four-digit year, a 'T' or a blank between
// date and time, a fraction of any length and an offset; false for every other
// shape (infinity, BC dates, MySQL's zero dates and hours past 23).
bool ParseTemporalText(QByteArrayView text, TTemporalKind kind, TTemporalText &out);
// The views point into a buffer of the calling thread, valid until its next call.
bool ParseTemporalText(const QString &text, TTemporalKind kind, TTemporalText &out);

// How a column's text becomes the value the program holds. Dates and times stay
// the engine's text (the drivers' QDateTime would cut them to milliseconds and
// move them into the machine's zone), exact decimals too.
enum class TTextCell : quint8 {
    Text,      // UTF-8 text
    Integer,   // a whole number
    Decimal,   // an exact decimal ("-12.50", "NaN"), or a float as the engine wrote it
    Float8,    // a double ("1e+20", "NaN", "-Infinity")
    Float4,    // a single-precision float
    BoolWord,  // PostgreSQL's t / f
    Date,      // the engine's text of a date, a time or a time stamp
    Time,
    Stamp,
    Bytes,     // binary, as sent
    PgBytea,   // PostgreSQL's escaped bytea text
    Bits,      // MySQL's BIT: big-endian bytes, held as their number
};

// A double in an engine's text, NaN and the infinities by their names too.
bool ParseEngineDouble(QByteArrayView text, double &out);
// The value for the text (never null: a NULL is told apart before).
QVariant TextCellValue(QByteArrayView text, TTextCell kind);
// The kind of a PostgreSQL column by its type's oid.
TTextCell PgTextCell(quint32 oid);
// The kind of a MySQL column by its protocol type, field flags and character set.
TTextCell MyTextCell(int type, unsigned flags, unsigned charset);
// MySQL's character set number of binary strings: every other one holds text,
// whatever its collation (utf8mb4_bin included).
constexpr unsigned MyBinaryCharset = 63;

} // namespace qv
