// The reading of the engines' text of a value (numbers, bytea, bits, dates,
// times and time stamps with fractions and offsets) on any bytes, and its
// promise: a date or time it takes apart is a valid one, whose parts make up
// the whole text.
#include "FuzzSupport.h"
#include "platform/EngineText.h"

#include <QDate>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TTextCell kind = TTextCell(qvfuzz::TakeByte(data, size) % (int(TTextCell::Bits) + 1));
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)TextCellValue(text, kind);
    double d = 0;
    (void)ParseEngineDouble(text, d);
    for (const TTemporalKind k : {TTemporalKind::Date, TTemporalKind::Time, TTemporalKind::Stamp}) {
        TTemporalText p;
        if (!ParseTemporalText(text, k, p))
            continue;
        if (k != TTemporalKind::Time && !QDate::isValid(p.Year, p.Month, p.Day))
            qvfuzz::Fail("an invalid date is taken apart", qvfuzz::Text(data, size));
        if (k != TTemporalKind::Date && (p.Hour > 23 || p.Minute > 59 || p.Second > 59))
            qvfuzz::Fail("an invalid time is taken apart", qvfuzz::Text(data, size));
        for (const char c : p.Fraction)
            if (c < '0' || c > '9')
                qvfuzz::Fail("a fraction holds other than digits", qvfuzz::Text(data, size));
        const qsizetype parts = (k == TTemporalKind::Time ? 0 : 10) + (k == TTemporalKind::Stamp ? 1 : 0) +
                                (k == TTemporalKind::Date ? 0 : 8) + (p.Fraction.isEmpty() ? 0 : p.Fraction.size() + 1) + p.Offset.size();
        if (parts != text.size())
            qvfuzz::Fail("the parts do not make up the text", qvfuzz::Text(data, size));
        // The same text given as a string takes the same parts.
        TTemporalText q;
        if (!ParseTemporalText(QString::fromLatin1(text.data(), text.size()), k, q) || q.Year != p.Year || q.Second != p.Second ||
            q.Fraction != p.Fraction || q.Offset != p.Offset)
            qvfuzz::Fail("the string form reads otherwise", qvfuzz::Text(data, size));
    }
    return 0;
}
