#include "compare/DataCompareValues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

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

// A plain decimal ("-0012.500" -> "-12.5"); anything else (exponents, words) unchanged.
// Runs for every exact decimal read, hence no regular expression.
QString CanonicalDecimal(const QString &in)
{
    const QString s = in.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        negative = s[i++] == QLatin1Char('-');
    const qsizetype wholeStart = i;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
        ++i;
    const qsizetype wholeEnd = i;
    qsizetype fracStart = i, fracEnd = i;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        fracStart = ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
            ++i;
        fracEnd = i;
    }
    if (i != s.size() || (wholeEnd == wholeStart && fracEnd == fracStart))
        return s;
    qsizetype lead = wholeStart;
    while (lead < wholeEnd - 1 && s[lead] == QLatin1Char('0'))
        ++lead;
    while (fracEnd > fracStart && s[fracEnd - 1] == QLatin1Char('0'))
        --fracEnd;
    QString out;
    out.reserve(s.size() + 1);
    if (wholeEnd > lead)
        out += QStringView(s).mid(lead, wholeEnd - lead);
    else
        out += QLatin1Char('0');
    if (fracEnd > fracStart) {
        out += QLatin1Char('.');
        out += QStringView(s).mid(fracStart, fracEnd - fracStart);
    }
    if (negative && out != QLatin1String("0"))
        out.prepend(QLatin1Char('-'));
    return out;
}

bool IsPlainDecimal(const QString &s)
{
    qsizetype i = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digits = i;
    while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
        ++i;
    if (i == digits)
        return false;
    if (i == s.size())
        return true;
    if (s[i] != QLatin1Char('.') || i + 1 == s.size())
        return false;
    for (++i; i < s.size(); ++i)
        if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9'))
            return false;
    return true;
}

// Compares canonical decimals by value.
int CompareDecimals(const QString &a, const QString &b)
{
    const bool na = a.startsWith(QLatin1Char('-')), nb = b.startsWith(QLatin1Char('-'));
    if (na != nb)
        return na ? -1 : 1;
    const QString ua = na ? a.mid(1) : a, ub = nb ? b.mid(1) : b;
    const int da = int(ua.indexOf(QLatin1Char('.')) < 0 ? ua.size() : ua.indexOf(QLatin1Char('.')));
    const int db = int(ub.indexOf(QLatin1Char('.')) < 0 ? ub.size() : ub.indexOf(QLatin1Char('.')));
    int r = 0;
    if (da != db)
        r = da < db ? -1 : 1;
    else
        r = QString::compare(ua, ub); // same integer length: digit by digit, '.' sorts before digits
    return na ? -r : r;
}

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
            ca = ca >= 0xE000 ? ca - 0x800 : ca + 0x2000;
            cb = cb >= 0xE000 ? cb - 0x800 : cb + 0x2000;
        }
        return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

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

QString TimeText(const QTime &t)
{
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

} // namespace

TDCValue DCValueOf(const QVariant &v, QMetaType::Type fieldType)
{
    TDCValue r;
    if (v.isNull())
        return r;
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        r.Kind = TDCValueKind::Binary;
        r.Text = QString::fromLatin1(v.toByteArray().toHex());
        return r;
    case QMetaType::Bool:
        r.Kind = TDCValueKind::Bool;
        r.Text = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return r;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        r.Kind = TDCValueKind::Number;
        r.Text = v.toString();
        return r;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        r.Kind = TDCValueKind::Number;
        // The shortest form already has no leading or trailing zeros.
        r.Text = std::isfinite(d) ? QString::number(d, 'f', QLocale::FloatingPointShortest) : v.toString();
        if (r.Text == QLatin1String("-0"))
            r.Text = QStringLiteral("0");
        return r;
    }
    case QMetaType::QDate:
        r.Kind = TDCValueKind::Date;
        r.Text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return r;
    case QMetaType::QTime:
        r.Kind = TDCValueKind::Time;
        r.Text = TimeText(v.toTime());
        return r;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        r.Kind = TDCValueKind::DateTime;
        r.Text = dt.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + TimeText(dt.time());
        return r;
    }
    default: break;
    }
    r.Text = v.toString();
    r.Kind = TDCValueKind::Text;
    // Exact decimals arrive as text; they compare by value with the other side's numbers.
    if (IsNumericType(fieldType)) {
        const QString c = CanonicalDecimal(r.Text);
        if (IsPlainDecimal(c)) {
            r.Kind = TDCValueKind::Number;
            r.Text = c;
        }
    }
    return r;
}

QString DCDisplayText(const TDCValue &v)
{
    switch (v.Kind) {
    case TDCValueKind::Null: return QStringLiteral("NULL");
    case TDCValueKind::Binary: return QStringLiteral("0x") + v.Text;
    default: return v.Text;
    }
}

bool DCSameValue(const TDCValue &a, const TDCValue &b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    if ((a.Kind == TDCValueKind::Binary) != (b.Kind == TDCValueKind::Binary))
        return false;
    return a.Text == b.Text;
}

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

int DCCompareKeys(const TDCValues &a, const TDCValues &b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (const int c = DCCompareValues(a[i], b[i]))
            return c;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString DCKeyText(const TDCValues &key)
{
    QStringList parts;
    for (const TDCValue &v : key)
        parts << DCDisplayText(v);
    return parts.join(QStringLiteral(", "));
}

} // namespace qv
