// The formatter's tokenizer and layout on any text.
#include "FuzzSupport.h"
#include "editor/SQLFormatter.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t pick = qvfuzz::TakeByte(data, size);
    const QString text = qvfuzz::Text(data, size);
    QString joined;
    for (const TSQLToken &t : TokenizeSQL(text)) {
        if (t.Text.isEmpty())
            qvfuzz::Fail("empty token");
        joined += t.Text;
    }
    if (joined != text)
        qvfuzz::Fail("tokens do not give the text back", joined);
    TSQLFormatOptions o;
    o.KeywordCase = pick % 3;
    o.IndentSize = (pick >> 2) & 7;
    o.LeadingComma = pick & 0x20;
    o.AlignAs = pick & 0x40;
    o.AndOrNewLine = pick & 0x80;
    o.CompactCase = (pick & 0x03) == 0x03;
    const QString formatted = FormatSQL(text, o);
    if (text.trimmed().isEmpty() && formatted != text)
        qvfuzz::Fail("blank text changed", formatted);
    return 0;
}
