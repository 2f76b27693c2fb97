// The script splitter on any text, in every dialect and option set.
#include "FuzzSupport.h"
#include "platform/ScriptSplit.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t pick = qvfuzz::TakeByte(data, size);
    const QString script = qvfuzz::Text(data, size);
    TScriptSplitOptions options;
    options.KeepComments = pick & 0x10;
    options.GoInEveryDialect = pick & 0x20;
    const auto dialect = TSQLDialect((pick & 0x0F) % SQLDialectCount);
    const qsizetype lines = script.count(QLatin1Char('\n')) + script.count(QLatin1Char('\r')) + 1;
    for (const TScriptStatement &s : SplitSqlScript(script, dialect, options)) {
        if (s.Line < 1 || s.Line > lines)
            qvfuzz::Fail("statement line outside the script", QString::number(s.Line));
        if (s.Text.size() > script.size())
            qvfuzz::Fail("statement longer than the script", s.Text);
    }
    return 0;
}
