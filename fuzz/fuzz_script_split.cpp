// The script splitter on any bytes, read as a script file is read, in every
// dialect and option set: the bytes come back whole from the text, and every
// statement, its place and its COPY rows lie within the script; the stream
// (with texts made or left in the script) and the count give what the whole split gives.
#include "FuzzSupport.h"
#include "platform/ScriptSplit.h"
#include "platform/ScriptText.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t pick = qvfuzz::TakeByte(data, size);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString script = ScriptTextFromBytes(bytes);
    if (ScriptTextBytes(script) != bytes)
        qvfuzz::Fail("the script's bytes do not come back", script);
    TScriptSplitOptions options;
    options.KeepComments = pick & 0x10;
    options.GoInEveryDialect = pick & 0x20;
    const auto dialect = TSQLDialect((pick & 0x0F) % SQLDialectCount);
    const qsizetype lines = script.count(QLatin1Char('\n')) + script.count(QLatin1Char('\r')) + 1;
    const std::vector<TScriptStatement> whole = SplitSqlScript(script, dialect, options);
    // Split as a stream, the statements are the same.
    TScriptStatementStream stream(script, dialect, options);
    TScriptStatement got;
    size_t k = 0;
    for (; stream.Next(got); ++k) {
        const QString rows = got.CopyStart >= 0 ? script.mid(got.CopyStart, got.CopyEnd - got.CopyStart) : QString();
        if (k >= whole.size() || got.Text != whole[k].Text || got.TextLine != whole[k].TextLine || got.TextColumn != whole[k].TextColumn
            || got.Client != whole[k].Client || got.Copy != whole[k].Copy || rows != whole[k].CopyData)
            qvfuzz::Fail("the stream gives another statement", got.Text);
    }
    if (k != whole.size() || CountSqlScriptStatements(script, dialect, options) != qsizetype(whole.size()))
        qvfuzz::Fail("the stream or the count gives another number of statements", script);
    // Split with the texts left in the script, the texts read there are the same.
    TScriptStatementStream places(script, dialect, options);
    places.LeaveTexts();
    for (k = 0; places.Next(got); ++k)
        if (k >= whole.size() || StatementText(got, script) != whole[k].Text || got.TextLine != whole[k].TextLine
            || got.Client != whole[k].Client || got.Copy != whole[k].Copy)
            qvfuzz::Fail("the split without texts gives another statement", StatementText(got, script).toString());
    if (k != whole.size())
        qvfuzz::Fail("the split without texts gives another number of statements", script);
    for (const TScriptStatement &s : whole) {
        if (s.Line < 1 || s.Line > lines || s.TextLine < 1 || s.TextLine > lines || s.TextColumn < 1)
            qvfuzz::Fail("statement place outside the script", QStringLiteral("%1 %2:%3").arg(s.Line).arg(s.TextLine).arg(s.TextColumn));
        if (s.Text.size() > script.size())
            qvfuzz::Fail("statement longer than the script", s.Text);
        if (!s.CopyData.isEmpty() && (s.Copy != ckFromStdin || !script.contains(s.CopyData)))
            qvfuzz::Fail("COPY rows that are not the script's", s.CopyData);
    }
    return 0;
}
