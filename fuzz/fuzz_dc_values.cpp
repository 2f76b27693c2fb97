// The data compare's reading of the engines' text forms (numbers, times,
// bytea) on any bytes, and its promises: a number's canonical form reads back
// as itself, and every value orders equal to itself.
#include "FuzzSupport.h"
#include "compare/DataCompareValues.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TDCForm form = TDCForm(qvfuzz::TakeByte(data, size) % (int(TDCForm::BitBytes) + 1));
    const int width = qvfuzz::TakeByte(data, size) % 80;
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    const TDCValue v = DCValueFromText(text, form, width);
    if (DCCompareValues(v, v) != 0 || !DCSameValue(v, v))
        qvfuzz::Fail("a value differs from itself", v.Text);
    (void)DCDisplayText(v);
    if (v.Kind == TDCValueKind::Number && (form == TDCForm::Decimal || form == TDCForm::Integer)) {
        const QByteArray again = v.Text.toLatin1();
        if (DCValueFromText(again, form) != v)
            qvfuzz::Fail("a decimal's canonical form reads back otherwise", v.Text);
    }
    // Bytes read as bits, written as digits and read again, are the same bits.
    if (form == TDCForm::BitBytes && (v.Text.size() < width || DCBitDigits(v, width) != v.Text))
        qvfuzz::Fail("a bit string's digits read back otherwise", v.Text);
    if (v.Kind == TDCValueKind::DateTimeUtc && DCValueFromText(v.Text.toLatin1() + "+00", form) != v)
        qvfuzz::Fail("a UTC stamp reads back otherwise", v.Text);
    return 0;
}
