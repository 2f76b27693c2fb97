// What the run of a statement reads of its text, on any text in every dialect:
// tokens lie inside the text in order, parameters are where their prefix is,
// the facts of a long text are the same read once or found again, and the
// paged statements keep the statement.
#include "FuzzSupport.h"
#include "editor/exec/SQLExecStatement.h"

using namespace qv;

namespace {

struct TFacts {
    bool Rows, Changing, Limit, Plain, Order;
    QStringList Params;
    bool operator==(const TFacts &) const = default;
};

TFacts Facts(const QString &text, TSQLDialect d)
{
    return {ReturnsRows(text, d), IsDataChanging(text, d), HasOwnLimit(text, d), IsPlainQuery(text, d), HasOwnOrderBy(text, d),
            ScanParameters(text, d)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t pick = qvfuzz::TakeByte(data, size);
    const QString text = qvfuzz::Text(data, size);
    const auto d = TSQLDialect((pick & 0x0F) % SQLDialectCount);

    qsizetype last = 0;
    for (const TSqlToken &t : TokenizeSql(text, d, pick & 0x10)) {
        if (t.Pos < last || t.Length <= 0 || t.Pos + t.Length > text.size() || t.Depth < 0)
            qvfuzz::Fail("token outside the text or out of order", text.mid(t.Pos, t.Length));
        if ((t.Kind == TSqlToken::Word || t.Kind == TSqlToken::Symbol) && t.Upper != text.mid(t.Pos, t.Length).toUpper())
            qvfuzz::Fail("a token's upper case is not its text's", t.Upper);
        last = t.Pos + t.Length;
    }
    const QChar prefix = d == sdSQLServer ? QLatin1Char('@') : QLatin1Char(':');
    for (const TParamUse &u : ScanParameterUses(text, d))
        if (u.Pos < 0 || u.Pos + u.Length > text.size() || text[u.Pos] != prefix || text.mid(u.Pos + 1, u.Length - 1) != u.Name)
            qvfuzz::Fail("a parameter that is not where its prefix is", u.Name);

    // A long text's facts are kept: found again, they are the ones read.
    const TFacts once = Facts(text, d);
    QString longer = text;
    longer += QString(4096, QLatin1Char(' '));
    const TFacts read = Facts(longer, d);
    ReadStatementFacts(longer, d);
    if (Facts(longer, d) != read)
        qvfuzz::Fail("the kept facts of a text are not the ones read", text);
    // Blanks after the text change nothing but the places of its parameters.
    if (once.Rows != read.Rows || once.Changing != read.Changing || once.Plain != read.Plain || once.Params != read.Params)
        qvfuzz::Fail("blanks after a statement changed its facts", text);

    const QString first = FirstBlockStatement(text, d);
    const QString block = BlockStatement(text, d, 1000, 1000);
    if (d != sdFirebird && !first.startsWith(CleanStatement(text)) && first != text)
        qvfuzz::Fail("the first block's statement lost the statement", first);
    if (block.size() < text.size())
        qvfuzz::Fail("a block's statement is shorter than the statement", block);
    return 0;
}
