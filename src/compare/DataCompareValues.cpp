/*
 * Brings column values from different drivers into one form, a kind plus a normalised text, and
 * compares, orders and displays them in that form. DCValueOf takes a driver's QVariant and hands
 * text with a known form to DCValueFromText, which parses the engine's own notation. Both rely on
 * the same helpers for decimals, floats, times, bits and bytes, so equal values end up with equal
 * texts whichever way they came in. DCSameValue and DCCompareValues then work on those texts
 * without parsing again, so a change to a normal form must be made on both input paths and fit the
 * comparisons. No state is kept between calls.
 */
#include "compare/DataCompareValues.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv {

namespace {

// Tells DCValueOf whether a value that arrived as text may be read as a decimal. For other field
// types the text stays as it is, so "007" in a text column remains different from "7".
bool IsNumericType(QMetaType::Type t)
{
    switch (t) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Strips blanks and tabs at both ends. The result is a view into the caller's bytes, not a copy,
// so it must not outlive them.
QByteArrayView Trimmed(QByteArrayView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.sliced(b, e - b);
}

// Beyond any engine's range: a number with a larger exponent stays text.
constexpr qint64 MaxPointShift = 4000;

// A decimal in plain notation: "-0012.500" -> "-12.5", "1e+06" -> "1000000",
// "1.5E-3" -> "0.0015", "-0" -> "0". Null when the text is no decimal.
// Runs for every number read, hence no regular expression and no double.
QString PlainDecimal(QByteArrayView in)
{
    const QByteArrayView s = Trimmed(in);
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    QVarLengthArray<char, 64> digits;
    while (i < n && IsDigit(s[i]))
        digits.append(s[i++]);
    // The digits are collected without the point, and this position says where it belongs. An
    // exponent just moves it: "1.5E-3" gives digits "15" and point 1, then 1 - 3 = -2, which is
    // written as "0." plus two zeros plus "15".
    qint64 point = digits.size(); // digits before the decimal point
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && IsDigit(s[i]))
            digits.append(s[i++]);
    }
    if (digits.isEmpty())
        return QString();
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < n && (s[i] == '-' || s[i] == '+'))
            minus = s[i++] == '-';
        // An exponent mark without digits, as in "1e" or "1e+", is no decimal.
        if (i == n)
            return QString();
        qint64 e = 0;
        while (i < n && IsDigit(s[i])) {
            e = e * 10 + (s[i++] - '0');
            // Testing after each digit also keeps e from overflowing, however long the exponent
            // is.
            if (e > MaxPointShift)
                return QString();
        }
        point += minus ? -e : e;
    }
    if (i != n)
        return QString();
    qsizetype first = 0, last = digits.size();
    // Dropping a leading zero moves the point along: "0012.500" goes from point 4 to 2.
    // CompareDecimals depends on this, since it takes a longer integer part for a larger number.
    while (first < last && digits[first] == '0') {
        ++first;
        --point;
    }
    // Zeros are dropped only behind the point. "12.500" loses two, while "1000" keeps its three
    // because there the digit count equals the point position.
    while (last > first && digits[last - 1] == '0' && last - first > point)
        --last;
    const qsizetype count = last - first;
    // Zero leaves before the sign is written, so "-0.00" and "0" give the same text.
    if (count == 0)
        return QStringLiteral("0");
    // The exponent test above does not cover this: a long run of digits can move the point too far
    // as well. The limit also bounds the zeros filled in below.
    if (point > MaxPointShift || point < -MaxPointShift)
        return QString();
    QVarLengthArray<char, 80> out;
    if (negative)
        out.append('-');
    const char *d = digits.constData() + first;
    if (point <= 0) {
        out.append("0.", 2);
        for (qint64 z = point; z < 0; ++z)
            out.append('0');
        out.append(d, count);
    } else if (point >= count) {
        out.append(d, count);
        for (qint64 z = count; z < point; ++z)
            out.append('0');
    } else {
        out.append(d, qsizetype(point));
        out.append('.');
        out.append(d + point, count - qsizetype(point));
    }
    return QString::fromLatin1(out.constData(), out.size());
}

// A binary float at its own precision, in plain notation: the shortest digits
// that read back as the same value, so 0.1 stored as FLOAT is 0.1 however wide
// the driver made it.
QString FloatText(double d, bool single)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Also catches negative zero, which would otherwise print as "-0".
    if (d == 0)
        return QStringLiteral("0");
    char buf[400]; // the longest fixed form of a double (a subnormal) fits
    const std::to_chars_result r = single ? std::to_chars(buf, buf + sizeof buf, float(d), std::chars_format::fixed)
                                          : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString::number(d, 'g', 17);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// A float in the engine's text form ("1e+20", "0.1", "-Infinity").
bool ParseFloat(QByteArrayView text, double &out)
{
    const QByteArrayView s = Trimmed(text);
    const char *b = s.data(), *e = s.data() + s.size();
    // std::from_chars does not accept a leading plus sign.
    if (b != e && *b == '+')
        ++b;
    const std::from_chars_result r = std::from_chars(b, e, out);
    // The whole text has to be consumed. A value outside the range of double fails here too, and
    // DCValueFromText then tries it as an exact decimal, so "1e400" still becomes a number.
    return r.ec == std::errc() && r.ptr == e;
}

// Where the fraction of a time ends, its trailing zeros (and a bare point) dropped.
qsizetype FractionEnd(QByteArrayView s, qsizetype dot, qsizetype end)
{
    qsizetype e = end;
    while (e > dot + 1 && s[e - 1] == '0')
        --e;
    return e == dot + 1 ? dot : e;
}

// A time or timestamp text with its fraction normalised: "05.500000" -> "05.5".
QString TimeTextOf(QByteArrayView s)
{
    qsizetype dot = s.indexOf('.');
    if (dot < 0)
        return QString::fromLatin1(s.data(), s.size());
    qsizetype end = dot + 1;
    while (end < s.size() && IsDigit(s[end]))
        ++end;
    const qsizetype cut = FractionEnd(s, dot, end);
    if (cut == end)
        return QString::fromLatin1(s.data(), s.size());
    // What follows the fraction, such as a zone offset, is kept: "05.500000+02" becomes "05.5+02".
    QString out = QString::fromLatin1(s.data(), cut);
    out += QLatin1StringView(s.data() + end, s.size() - end);
    return out;
}

// Reads exactly count digits at the given position and fails when the text ends earlier. On
// failure value may hold a partial number, so callers must not use it.
bool Digits(QByteArrayView s, qsizetype at, int count, int &value)
{
    if (at + count > s.size())
        return false;
    value = 0;
    for (int k = 0; k < count; ++k) {
        if (!IsDigit(s[at + k]))
            return false;
        value = value * 10 + (s[at + k] - '0');
    }
    return true;
}

// Writes the common stamp form for both text and QDateTime input. The fraction is appended as
// given, so the caller must have removed its trailing zeros.
QString StampText(int y, int mo, int d, int h, int mi, int sec, QByteArrayView fraction)
{
    char buf[48];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, sec);
    QString out = QString::fromLatin1(buf, n);
    if (!fraction.isEmpty()) {
        out += QLatin1Char('.');
        out += QLatin1StringView(fraction.data(), fraction.size());
    }
    return out;
}

// "2024-01-02 03:04:05.5+02" (a PostgreSQL timestamp with time zone in its
// session's zone) as the UTC wall time "2024-01-02 01:04:05.5": the offset is
// in the text, so no zone is looked up. Null when the text is of another shape
// (infinity, BC dates).
QString UtcStampText(QByteArrayView s)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    qsizetype i = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    // The year may have four to six digits. The rest, "-MM-DD HH:MM:SS", takes 15 characters, and
    // the size test for them has to come before the s[i + n] accesses, which are not checked on
    // their own.
    if (i < 4 || i > 6 || !Digits(s, 0, int(i), y) || i + 15 > s.size() || s[i] != '-' || !Digits(s, i + 1, 2, mo) || s[i + 3] != '-'
        || !Digits(s, i + 4, 2, d) || (s[i + 6] != ' ' && s[i + 6] != 'T') || !Digits(s, i + 7, 2, h) || s[i + 9] != ':'
        || !Digits(s, i + 10, 2, mi) || s[i + 12] != ':' || !Digits(s, i + 13, 2, sec))
        return QString();
    i += 15;
    QByteArrayView fraction;
    if (i < s.size() && s[i] == '.') {
        const qsizetype dot = i;
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        const qsizetype cut = FractionEnd(s, dot, i);
        if (cut > dot)
            fraction = s.sliced(dot + 1, cut - dot - 1);
    }
    // A text without an offset keeps its wall time; an offset of zero skips the date arithmetic as
    // well.
    int offset = 0;
    if (i < s.size()) {
        if (s[i] != '+' && s[i] != '-')
            return QString();
        const int sign = s[i] == '-' ? -1 : 1;
        int oh = 0, om = 0, os = 0;
        if (!Digits(s, i + 1, 2, oh))
            return QString();
        // A sign and two hour digits make three characters; the optional minutes and seconds take
        // three each with their colon, as in "+05:30". Anything left over makes the text unknown.
        i += 3;
        if (i < s.size() && s[i] == ':') {
            if (!Digits(s, i + 1, 2, om))
                return QString();
            i += 3;
        }
        if (i < s.size() && s[i] == ':') {
            if (!Digits(s, i + 1, 2, os))
                return QString();
            i += 3;
        }
        if (i != s.size())
            return QString();
        offset = sign * (oh * 3600 + om * 60 + os);
    }
    if (offset != 0) {
        const QDate date(y, mo, d);
        if (!date.isValid())
            return QString();
        // UTC is the local time minus the offset, which can cross midnight. For 2024-01-01
        // 01:00:00+02 this is 3600 - 7200 = -3600: the day goes back by one and the seconds wrap
        // to 82800, giving 2023-12-31 23:00:00. The correction by one day presumes an offset
        // shorter than a day.
        qint64 seconds = qint64(h) * 3600 + mi * 60 + sec - offset;
        qint64 day = date.toJulianDay() + (seconds < 0 ? -1 : (seconds >= 86400 ? 1 : 0));
        // The remainder of a negative number is negative in C++, hence the added day and the
        // second modulo.
        seconds = (seconds % 86400 + 86400) % 86400;
        QDate::fromJulianDay(day).getDate(&y, &mo, &d);
        h = int(seconds / 3600);
        mi = int(seconds / 60 % 60);
        sec = int(seconds % 60);
    }
    return StampText(y, mo, d, h, mi, sec, fraction);
}

// Writes two lower-case digits per byte. The fixed case and width let equal bytes be found by
// comparing texts and let the text order follow the byte order.
QString HexOf(QByteArrayView bytes)
{
    static const char Hex[] = "0123456789abcdef";
    QString out(bytes.size() * 2, Qt::Uninitialized);
    QChar *o = out.data();
    for (const char c : bytes) {
        *o++ = QLatin1Char(Hex[(uchar(c) >> 4) & 15]);
        *o++ = QLatin1Char(Hex[uchar(c) & 15]);
    }
    return out;
}

// PostgreSQL's bytea text: \x and hex digits, or the older escape form.
QString ByteaHex(QByteArrayView s)
{
    if (s.startsWith("\\x")) {
        QString out = QString::fromLatin1(s.data() + 2, s.size() - 2);
        // Lower case matches HexOf, which writes the other binary values.
        return out.toLower();
    }
    QByteArray bytes;
    bytes.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            bytes.append(s[i]);
        } else if (i + 1 < s.size() && s[i + 1] == '\\') {
            bytes.append('\\');
            ++i;
        } else if (i + 3 < s.size() && IsOctal(s[i + 1]) && IsOctal(s[i + 2]) && IsOctal(s[i + 3])) {
            // A backslash and three octal digits stand for one byte: \101 is 64 + 1 = 65, the
            // letter A. A backslash that starts neither form is kept as a plain byte below.
            bytes.append(char(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0')));
            i += 3;
        } else {
            bytes.append(s[i]);
        }
    }
    return HexOf(bytes);
}

// Bytes that hold text; bytes that are no UTF-8 are read as Latin-1 rather
// than turned into replacement characters that would make them all equal.
QString TextOfBytes(const QByteArray &b)
{
    QString s = QString::fromUtf8(b);
    // A text may really contain U+FFFD, stored as the bytes EF BF BD. In that case the character
    // is no sign of a failed decoding, and the UTF-8 reading stays.
    if (s.contains(QChar::ReplacementCharacter) && !b.contains("\xEF\xBF\xBD"))
        s = QString::fromLatin1(b);
    return s;
}

QString WithoutTrailingBlanks(QString s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == QLatin1Char(' '))
        --e;
    s.truncate(e);
    return s;
}

QString DateTimeText(const QDate &date, const QTime &t)
{
    int y = 0, mo = 0, d = 0;
    date.getDate(&y, &mo, &d);
    // Three digits and the terminating zero. Milliseconds are all a QTime holds; 500 becomes "5",
    // 50 becomes "05" and 0 leaves no fraction, the same form TimeTextOf gives.
    char ms[4];
    std::snprintf(ms, sizeof ms, "%03d", t.msec());
    qsizetype len = 3;
    while (len > 0 && ms[len - 1] == '0')
        --len;
    return StampText(y, mo, d, t.hour(), t.minute(), t.second(), QByteArrayView(ms, len));
}

QString TimeText(const QTime &t)
{
    // The date part of a whole stamp is cut off again.
    return DateTimeText(QDate(2000, 1, 1), t).mid(11);
}

// A list (a Firebird array) written as PostgreSQL writes a one-dimensional array.
QString ListText(const QVariantList &list)
{
    QStringList parts;
    for (const QVariant &e : list) {
        if (e.isNull()) {
            parts << QStringLiteral("NULL");
            continue;
        }
        const TDCValue v = DCValueOf(e, QMetaType::Type(e.typeId()));
        QString t = v.Text;
        static const QString Special = QStringLiteral("{},\"\\ \t\n\r");
        // An empty text and the word NULL need quotes, or they would look like a missing element
        // or a real NULL.
        bool quote = t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
        for (QChar c : t)
            quote = quote || Special.contains(c);
        if (quote) {
            // Backslashes have to be doubled first; in the other order, those added before the
            // quotes would be doubled too.
            t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
            t = QLatin1Char('"') + t + QLatin1Char('"');
        }
        parts << t;
    }
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Compares decimals in plain notation by value, without building a string.
int CompareDecimals(QStringView a, QStringView b)
{
    const bool na = a.startsWith(QLatin1Char('-')), nb = b.startsWith(QLatin1Char('-'));
    if (na != nb)
        return na ? -1 : 1;
    if (na) {
        a = a.sliced(1);
        b = b.sliced(1);
    }
    // Without leading zeros, the longer integer part is the larger number: "9.5" against "10" is
    // decided by 1 < 2. For two negative numbers the result is turned round, so -12 comes before
    // -9.
    qsizetype da = a.indexOf(QLatin1Char('.')), db = b.indexOf(QLatin1Char('.'));
    if (da < 0)
        da = a.size();
    if (db < 0)
        db = b.size();
    int r = 0;
    if (da != db)
        r = da < db ? -1 : 1;
    else
        r = a.compare(b); // same integer length: digit by digit, '.' sorts before digits
    r = (r > 0) - (r < 0);
    return na ? -r : r;
}

// Orders by code point, which is also the byte order of the texts in UTF-8. A plain comparison of
// UTF-16 units would differ for characters above U+FFFF.
int CodePointCompare(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *pa = a.constData(), *pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        uint ca = pa[i].unicode(), cb = pb[i].unicode();
        if (ca == cb)
            continue;
        // UTF-16 puts surrogates (code points above U+FFFF) below U+E000..U+FFFF.
        if (ca >= 0xD800 && cb >= 0xD800) {
            // Moves surrogates above the other units and closes the gap they leave: U+FFFD becomes
            // 0xF7FD and the surrogate 0xD83D becomes 0xF83D, so U+FFFD sorts first.
            ca = ca >= 0xE000 ? ca - 0x800 : ca + 0x2000;
            cb = cb >= 0xE000 ? cb - 0x800 : cb + 0x2000;
        }
        return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Groups the kinds that can be ordered against each other. Bool shares the rank of numbers because
// its text is "0" or "1". DCCompareValues switches on these ranks, so the two must change
// together.
int KindRank(TDCValueKind k)
{
    switch (k) {
    case TDCValueKind::Null: return 0;
    case TDCValueKind::Number:
    case TDCValueKind::Bool: return 1;
    case TDCValueKind::Binary: return 3;
    default: return 2;
    }
}

TDCValue Make(TDCValueKind kind, QString text) { return {kind, std::move(text)}; }

// Fills up to the declared width and does not shorten: "101" at width 8 becomes "00000101", while
// a width of 0 changes nothing.
QString PaddedDigits(QString digits, int width)
{
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return digits;
}

// Bytes as bits, the highest first, without the leading zeros the bytes' width adds.
QString BitsOfBytes(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size() * 8);
    for (const char c : bytes)
        for (int b = 7; b >= 0; --b)
            out += QLatin1Char((uchar(c) >> b) & 1 ? '1' : '0');
    // Bytes that are all zero, and an empty array, give "0"; PaddedDigits then restores the width
    // of the column.
    const qsizetype first = out.indexOf(QLatin1Char('1'));
    return first < 0 ? QStringLiteral("0") : out.mid(first);
}

// A number's text, or the text itself when it is none (NaN of an exact type).
TDCValue NumberOrText(QByteArrayView text)
{
    QString plain = PlainDecimal(text);
    if (!plain.isNull())
        return Make(TDCValueKind::Number, std::move(plain));
    return Make(TDCValueKind::Text, QString::fromUtf8(text.data(), text.size()));
}

} // namespace

// Expects a value that is not NULL, as no form here yields the Null kind. width matters to the two
// bit forms alone.
TDCValue DCValueFromText(QByteArrayView text, TDCForm form, int width)
{
    switch (form) {
    case TDCForm::Bits: return Make(TDCValueKind::Text, PaddedDigits(QString::fromLatin1(text.data(), text.size()), width));
    case TDCForm::BitBytes: return Make(TDCValueKind::Text, PaddedDigits(BitsOfBytes(text), width));
    case TDCForm::PaddedText: {
        qsizetype e = text.size();
        while (e > 0 && text[e - 1] == ' ')
            --e;
        return Make(TDCValueKind::Text, QString::fromUtf8(text.data(), e));
    }
    case TDCForm::Integer:
    case TDCForm::Decimal: return NumberOrText(text);
    case TDCForm::Float4:
    case TDCForm::Float8: {
        double d = 0;
        if (ParseFloat(text, d))
            return Make(TDCValueKind::Number, FloatText(d, form == TDCForm::Float4));
        return NumberOrText(text);
    }
    case TDCForm::Bool: {
        const QByteArrayView t = Trimmed(text);
        // Anything other than these spellings counts as false.
        const bool yes = t == "t" || t == "1" || t.compare("true", Qt::CaseInsensitive) == 0;
        return Make(TDCValueKind::Bool, yes ? QStringLiteral("1") : QStringLiteral("0"));
    }
    case TDCForm::Binary: return Make(TDCValueKind::Binary, HexOf(text));
    case TDCForm::ByteaText: return Make(TDCValueKind::Binary, ByteaHex(text));
    case TDCForm::Date: return Make(TDCValueKind::Date, QString::fromLatin1(text.data(), text.size()));
    case TDCForm::Time: return Make(TDCValueKind::Time, TimeTextOf(text));
    case TDCForm::DateTime: return Make(TDCValueKind::DateTime, TimeTextOf(text));
    case TDCForm::DateTimeZone: {
        QString utc = UtcStampText(text);
        if (!utc.isNull())
            return Make(TDCValueKind::DateTimeUtc, std::move(utc));
        // A stamp that cannot be moved to UTC, such as infinity, keeps its text and is marked as a
        // plain DateTime.
        return Make(TDCValueKind::DateTime, QString::fromLatin1(text.data(), text.size()));
    }
    case TDCForm::Text:
    case TDCForm::Auto: break;
    }
    return Make(TDCValueKind::Text, QString::fromUtf8(text.data(), text.size()));
}

// The form has the first say, because it knows more than the variant's type, for instance that
// bytes hold text. Where it does not settle the value, the variant's own type decides, and
// fieldType serves last for numbers that arrived as text.
TDCValue DCValueOf(const QVariant &v, QMetaType::Type fieldType, TDCForm form, int width)
{
    if (v.isNull())
        return {};
    const int type = v.typeId();
    switch (form) {
    case TDCForm::Bits:
    case TDCForm::BitBytes: {
        // A driver hands a bit string over as its digits, its bytes or its number.
        if (type == QMetaType::QByteArray)
            return Make(TDCValueKind::Text, PaddedDigits(BitsOfBytes(v.toByteArray()), width));
        // The inner call uses Auto and so cannot come back here. A bit value delivered as the
        // number 5 becomes "5", then "101", then "00000101" at width 8.
        QString digits = DCBitDigits(DCValueOf(v, fieldType, TDCForm::Auto), width);
        if (!digits.isNull())
            return Make(TDCValueKind::Text, std::move(digits));
        break;
    }
    case TDCForm::Text:
    case TDCForm::PaddedText: {
        QString t = type == QMetaType::QByteArray ? TextOfBytes(v.toByteArray()) : v.toString();
        return Make(TDCValueKind::Text, form == TDCForm::PaddedText ? WithoutTrailingBlanks(std::move(t)) : std::move(t));
    }
    case TDCForm::Float4:
    case TDCForm::Float8:
        // A driver may hand a single-precision column over as a double, so the precision is taken
        // from the form and not from the variant.
        if (type == QMetaType::Double || type == QMetaType::Float)
            return Make(TDCValueKind::Number, FloatText(v.toDouble(), form == TDCForm::Float4));
        break;
    case TDCForm::DateTimeZone:
        if (type == QMetaType::QDateTime) {
            const QDateTime utc = v.toDateTime().toUTC();
            return Make(TDCValueKind::DateTimeUtc, DateTimeText(utc.date(), utc.time()));
        }
        break;
    default: break;
    }
    // Values a driver hands over as text (exact decimals, a cast timestamp) take their form from it.
    if (form != TDCForm::Auto && type == QMetaType::QString)
        return DCValueFromText(v.toString().toUtf8(), form);
    switch (type) {
    case QMetaType::QByteArray: return Make(TDCValueKind::Binary, HexOf(v.toByteArray()));
    case QMetaType::Bool: return Make(TDCValueKind::Bool, v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return Make(TDCValueKind::Number, v.toString());
    case QMetaType::Double: return Make(TDCValueKind::Number, FloatText(v.toDouble(), false));
    case QMetaType::Float: return Make(TDCValueKind::Number, FloatText(v.toDouble(), true));
    case QMetaType::QDate: return Make(TDCValueKind::Date, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QTime: return Make(TDCValueKind::Time, TimeText(v.toTime()));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Without the zone form, the wall time is taken as the driver gave it, with no conversion.
        return Make(TDCValueKind::DateTime, DateTimeText(dt.date(), dt.time()));
    }
    case QMetaType::QVariantList: return Make(TDCValueKind::Text, ListText(v.toList()));
    default: break;
    }
    const QString text = v.toString();
    // Exact decimals arrive as text; they compare by value with the other side's numbers.
    if (IsNumericType(fieldType)) {
        // This makes "1.50" from one driver equal to 1.5 from another. Text that is no decimal
        // falls through and stays text.
        QString plain = PlainDecimal(text.toLatin1());
        if (!plain.isNull())
            return Make(TDCValueKind::Number, std::move(plain));
    }
    return Make(TDCValueKind::Text, text);
}

// Returns a null string when the value cannot be read as bits. That covers negative and fractional
// numbers and those beyond 64 bits, for which toULongLong fails.
QString DCBitDigits(const TDCValue &v, int width)
{
    switch (v.Kind) {
    case TDCValueKind::Binary: return PaddedDigits(BitsOfBytes(QByteArray::fromHex(v.Text.toLatin1())), width);
    case TDCValueKind::Bool:
    case TDCValueKind::Number: {
        bool ok = false;
        const qulonglong n = v.Text.toULongLong(&ok);
        return ok ? PaddedDigits(QString::number(n, 2), width) : QString();
    }
    case TDCValueKind::Text:
        // The test for empty text is needed because std::all_of is true for an empty range.
        if (!v.Text.isEmpty() && std::all_of(v.Text.cbegin(), v.Text.cend(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('1'); }))
            return PaddedDigits(v.Text, width);
        return QString();
    default: return QString();
    }
}

QString DCDisplayText(const TDCValue &v)
{
    switch (v.Kind) {
    case TDCValueKind::Null: return QStringLiteral("NULL");
    case TDCValueKind::Binary: return QStringLiteral("0x") + v.Text;
    default: return v.Text;
    }
}

// Cuts a time to a number of fraction digits without rounding: "12:00:05.129" at 2 becomes
// "12:00:05.12". Zeros the cut exposes are removed, so "05.101" at 2 gives "05.1", which keeps the
// normal form DCSameValue relies on.
TDCValue DCCutFraction(const TDCValue &v, int digits)
{
    if (v.Kind != TDCValueKind::Time && v.Kind != TDCValueKind::DateTime && v.Kind != TDCValueKind::DateTimeUtc)
        return v;
    // lastIndexOf gives -1 when there is no colon, and indexOf would take that as the last
    // character, hence the lower bound of 0.
    const qsizetype dot = v.Text.indexOf(QLatin1Char('.'), std::max<qsizetype>(v.Text.lastIndexOf(QLatin1Char(':')), 0));
    if (dot < 0)
        return v;
    qsizetype end = dot + 1;
    while (end < v.Text.size() && v.Text[end].isDigit())
        ++end;
    qsizetype cut = std::min(end, dot + 1 + digits);
    while (cut > dot + 1 && v.Text[cut - 1] == QLatin1Char('0'))
        --cut;
    if (cut == dot + 1)
        cut = dot;
    TDCValue out = v;
    out.Text = v.Text.left(cut) + v.Text.mid(end);
    return out;
}

// Unlike SQL, two NULLs count as the same. Apart from bytes the kinds are not compared, so a Bool
// "1" equals a Number "1", and a Number "1" equals a Text "1".
bool DCSameValue(const TDCValue &a, const TDCValue &b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    // Bytes on one side and text on the other (a binary column copied into a text one, SQLite's
    // text in a BLOB column) are the same when the text's UTF-8 is those bytes.
    if ((a.Kind == TDCValueKind::Binary) != (b.Kind == TDCValueKind::Binary)) {
        const TDCValue &bytes = a.Kind == TDCValueKind::Binary ? a : b;
        const TDCValue &text = a.Kind == TDCValueKind::Binary ? b : a;
        return text.Kind == TDCValueKind::Text && HexOf(text.Text.toUtf8()) == bytes.Text;
    }
    return a.Text == b.Text;
}

// Ranks differing kinds before looking at their texts. Zero is therefore a stricter answer than
// DCSameValue's true: a Number "1" and a Text "1" are the same value there, but the number sorts
// first here.
int DCCompareValues(const TDCValue &a, const TDCValue &b)
{
    const int ra = KindRank(a.Kind), rb = KindRank(b.Kind);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0: return 0;
    case 1: return CompareDecimals(a.Text, b.Text);
    case 3: return a.Text < b.Text ? -1 : (a.Text == b.Text ? 0 : 1); // lower-case hex keeps byte order
    default: return CodePointCompare(a.Text, b.Text);
    }
}

// The first part that differs decides. If one key is the beginning of the other, the shorter sorts
// first.
int DCCompareKeys(const TDCValues &a, const TDCValues &b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (const int c = DCCompareValues(a[i], b[i]))
            return c;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Meant for reading, not for identifying a key: a NULL and the text "NULL" look alike, and a comma
// inside a part is not escaped.
QString DCKeyText(const TDCValues &key)
{
    QStringList parts;
    for (const TDCValue &v : key)
        parts << DCDisplayText(v);
    return parts.join(QStringLiteral(", "));
}

} // namespace qv
