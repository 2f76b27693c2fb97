// The formatter's tokenizer and layout on any text, in every dialect: the
// tokens give the text back, and formatting changes only the blanks between
// tokens and the case of words, never a token itself.
#include "FuzzSupport.h"
#include "editor/sql/SQLFormatter.h"

#include <QStringList>

using namespace qv;

namespace {

// The tokens that carry meaning, words in upper case; a client command line
// as its words, so that only where the line starts may differ.
QStringList Meaning(const QString &text, TSQLDialect dialect)
{
    QStringList out;
    for (const TScriptToken &t : TokenizeScript(text, dialect)) {
        if (t.Kind == tkWhitespace)
            continue;
        if (t.Kind == tkCommand)
            out << t.Text.simplified();
        else
            out << QString::number(t.Kind) + (t.Kind == tkWord ? t.Text.toUpper() : t.Text);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t pick = qvfuzz::TakeByte(data, size);
    const auto dialect = TSQLDialect(qvfuzz::TakeByte(data, size) % SQLDialectCount);
    const QString text = qvfuzz::Text(data, size);
    QString joined;
    for (const TScriptToken &t : TokenizeScript(text, dialect)) {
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
    const QString formatted = FormatSQL(text, o, dialect);
    if (text.trimmed().isEmpty() && formatted != text)
        qvfuzz::Fail("blank text changed", formatted);
    if (Meaning(formatted, dialect) != Meaning(text, dialect))
        qvfuzz::Fail("formatting changed a token", text + QStringLiteral("\n=>\n") + formatted);
    return 0;
}
