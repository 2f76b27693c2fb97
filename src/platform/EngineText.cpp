/*
 * Turns the text that database engines send into values, and splits dates and times into their
 * parts. A column's type goes through PgTextCell or MyTextCell to get a TTextCell, and
 * TextCellValue then converts each text by that kind; numbers that do not parse stay text instead
 * of being lost. ParseTemporalText is a separate path built from DatePart and TimePart, which
 * check lengths before indexing and leave Fraction and Offset as views into the input, so that
 * input has to outlive them.
 */
#include "platform/EngineText.h"

#include <QDate>
#include <QVarLengthArray>

#include <charconv>

namespace qv {

namespace {

// Reads exactly count ASCII digits, with no sign or blank allowed. On failure value may hold a
// part of the number, so callers look at the result first.
bool Digits(QByteArrayView s, qsizetype at, int count, int &value)
{
    if (at + count > s.size())
        return false;
    value = 0;
    for (int k = 0; k < count; ++k) {
        const char c = s[at + k];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool DatePart(QByteArrayView s, qsizetype &i, TTemporalText &out)
{
    // The size test stands before s[4] and s[7] are read; the first Digits call covers only four
    // characters.
    if (!Digits(s, 0, 4, out.Year) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2, out.Month) || s[7] != '-' ||
        !Digits(s, 8, 2, out.Day))
        return false;
    i = 10;
    // QDate checks month lengths and leap years, so "2026-02-30" fails.
    return out.Year > 0 && QDate::isValid(out.Year, out.Month, out.Day);
}

// "HH:MM:SS[.f...][offset]" from i to the end.
bool TimePart(QByteArrayView s, qsizetype i, TTemporalText &out)
{
    if (!Digits(s, i, 2, out.Hour) || i + 8 > s.size() || s[i + 2] != ':' || !Digits(s, i + 3, 2, out.Minute) ||
        s[i + 5] != ':' || !Digits(s, i + 6, 2, out.Second) || out.Hour > 23 || out.Minute > 59 || out.Second > 59)
        return false;
    i += 8;
    if (i < s.size() && s[i] == '.') {
        const qsizetype from = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        // A point has to be followed by at least one digit: "03:04:05." fails.
        if (i == from)
            return false;
        out.Fraction = s.sliced(from, i - from);
    }
    if (i == s.size())
        return true;
    // An offset: sign, hours, then :minutes and :seconds, each optional.
    if (s[i] != '+' && s[i] != '-')
        return false;
    const qsizetype from = i;
    int part = 0;
    if (!Digits(s, i + 1, 2, part))
        return false;
    i += 3;
    // For "-03:30:15" the hours take i three characters on, and the two rounds take ":30" and
    // ":15"; "+00" runs no round.
    for (int k = 0; k < 2 && i < s.size(); ++k) {
        if (s[i] != ':' || !Digits(s, i + 1, 2, part) || part > 59)
            return false;
        i += 3;
    }
    if (i != s.size())
        return false;
    out.Offset = s.sliced(from, i - from);
    return true;
}

} // namespace

bool ParseTemporalText(QByteArrayView s, TTemporalKind kind, TTemporalText &out)
{
    // Clears what an earlier call left, so a Date has zero hours and an empty offset. After a
    // failure out may be partly filled.
    out = TTemporalText();
    qsizetype i = 0;
    switch (kind) {
    case TTemporalKind::Date: return DatePart(s, i, out) && i == s.size();
    case TTemporalKind::Time: return TimePart(s, 0, out);
    case TTemporalKind::Stamp:
        if (!DatePart(s, i, out) || i >= s.size() || (s[i] != ' ' && s[i] != 'T'))
            return false;
        return TimePart(s, i + 1, out);
    }
    return false;
}

bool ParseTemporalText(const QString &text, TTemporalKind kind, TTemporalText &out)
{
    // Views into the text point at this buffer; callers copy what they keep before it goes.
    thread_local QVarLengthArray<char, 64> latin;
    latin.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Each character must fit one byte, so that positions in the buffer match those in the
        // text; a valid date or time is ASCII anyway.
        if (c >= 0x80)
            return false;
        latin[i] = char(c);
    }
    return ParseTemporalText(QByteArrayView(latin.constData(), latin.size()), kind, out);
}

bool ParseEngineDouble(QByteArrayView s, double &d)
{
    const char *b = s.data(), *e = s.data() + s.size();
    // from_chars takes a leading minus but no plus.
    if (b != e && *b == '+')
        ++b;
    const auto r = std::from_chars(b, e, d);
    // The whole text has to be used up: "1.5x" stops at the x and is refused.
    if (r.ec == std::errc() && r.ptr == e)
        return true;
    // The engines' names, which from_chars does not take.
    if (s.compare("NaN", Qt::CaseInsensitive) == 0)
        d = qQNaN();
    else if (s.compare("Infinity", Qt::CaseInsensitive) == 0 || s.compare("inf", Qt::CaseInsensitive) == 0)
        d = qInf();
    else if (s.compare("-Infinity", Qt::CaseInsensitive) == 0 || s.compare("-inf", Qt::CaseInsensitive) == 0)
        d = -qInf();
    else
        return false;
    return true;
}

namespace {

// Reads both forms of bytea text: "\x" followed by hex pairs, or plain characters with escapes,
// where a doubled backslash is one backslash and "\101" is (1 << 6) | (0 << 3) | 1 = 65, the
// letter A.
QByteArray ByteaBytes(QByteArrayView s)
{
    if (s.startsWith("\\x"))
        return QByteArray::fromHex(QByteArray(s.data() + 2, s.size() - 2));
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
        } else if (i + 1 < s.size() && s[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < s.size()) {
            out += char(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
            i += 3;
        }
    }
    return out;
}

struct TOidCell {
    quint32 Oid;
    TTextCell Cell;
};
// PostgreSQL's built-in types whose text is not read as text.
constexpr TOidCell PgCells[] = {
    {16, TTextCell::BoolWord}, {17, TTextCell::PgBytea}, {20, TTextCell::Integer},  {21, TTextCell::Integer},
    {23, TTextCell::Integer},  {26, TTextCell::Integer}, {700, TTextCell::Float4},  {701, TTextCell::Float8},
    {790, TTextCell::Decimal}, {1082, TTextCell::Date},  {1083, TTextCell::Time},   {1114, TTextCell::Stamp},
    {1184, TTextCell::Stamp},  {1266, TTextCell::Time},  {1700, TTextCell::Decimal},
};

// MySQL's protocol types (enum_field_types).
enum : int {
    MyDecimal = 0, MyTiny = 1, MyShort = 2, MyLong = 3, MyFloat = 4, MyDouble = 5, MyTimestamp = 7, MyLongLong = 8,
    MyInt24 = 9, MyDate = 10, MyTime = 11, MyDateTime = 12, MyYear = 13, MyNewDate = 14, MyBit = 16, MyTimestamp2 = 17,
    MyDateTime2 = 18, MyTime2 = 19, MyNewDecimal = 246, MyGeometry = 255
};

} // namespace

QVariant TextCellValue(QByteArrayView s, TTextCell kind)
{
    switch (kind) {
    case TTextCell::Integer: {
        qlonglong v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec == std::errc() && r.ptr == s.data() + s.size())
            return QVariant(v);
        // Unsigned 64-bit columns go past the signed range: 18446744073709551615 fails as
        // qlonglong and fits here.
        qulonglong u = 0;
        const auto ru = std::from_chars(s.data(), s.data() + s.size(), u);
        if (ru.ec == std::errc() && ru.ptr == s.data() + s.size())
            return QVariant(u);
        return QVariant(QString::fromUtf8(s.data(), s.size()));
    }
    case TTextCell::Float8:
    case TTextCell::Float4: {
        double d = 0;
        if (ParseEngineDouble(s, d))
            return QVariant(d);
        return QVariant(QString::fromUtf8(s.data(), s.size()));
    }
    case TTextCell::BoolWord: return QVariant(!s.isEmpty() && (s[0] == 't' || s[0] == '1'));
    case TTextCell::Bytes: return QVariant(QByteArray(s.data(), s.size()));
    case TTextCell::PgBytea: return QVariant(ByteaBytes(s));
    case TTextCell::Bits: {
        // Eight bytes fill the 64-bit number; a longer value stays as bytes. The bytes 01 02 give
        // (1 << 8) | 2 = 258.
        if (s.size() > 8)
            return QVariant(QByteArray(s.data(), s.size()));
        qulonglong v = 0;
        for (const char c : s)
            v = (v << 8) | uchar(c);
        return QVariant(v);
    }
    // Text, decimals, dates and times all stay text, which keeps every digit as written.
    default: return QVariant(QString::fromUtf8(s.data(), s.size()));
    }
}

TTextCell PgTextCell(quint32 oid)
{
    for (const TOidCell &c : PgCells)
        if (c.Oid == oid)
            return c.Cell;
    // An oid outside the table, user-defined types included, is read as text.
    return TTextCell::Text;
}

TTextCell MyTextCell(int type, unsigned flags, unsigned charset)
{
    constexpr unsigned EnumFlag = 256, SetFlag = 2048;
    switch (type) {
    case MyDecimal:
    case MyNewDecimal:
    // The server writes floats with the digits that read back as the value: kept as written.
    case MyFloat:
    case MyDouble: return TTextCell::Decimal;
    case MyTiny:
    case MyShort:
    case MyLong:
    case MyLongLong:
    case MyInt24:
    case MyYear: return TTextCell::Integer;
    case MyDate:
    case MyNewDate: return TTextCell::Date;
    case MyTime:
    case MyTime2: return TTextCell::Time;
    case MyTimestamp:
    case MyDateTime:
    case MyTimestamp2:
    case MyDateTime2: return TTextCell::Stamp;
    case MyBit: return TTextCell::Bits;
    case MyGeometry: return TTextCell::Bytes;
    default: break;
    }
    // ENUM and SET are settled before the character set is looked at, so they are text even when
    // it is the binary one.
    if (flags & (EnumFlag | SetFlag))
        return TTextCell::Text;
    return charset == MyBinaryCharset ? TTextCell::Bytes : TTextCell::Text;
}

} // namespace qv
