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
    for (const TStatementToken &t : TokenizeStatement(text, d, pick & 0x10)) {
        if (t.Pos < last || t.Length <= 0 || t.Pos + t.Length > text.size() || t.Depth < 0)
            qvfuzz::Fail("token outside the text or out of order", text.mid(t.Pos, t.Length));
        if ((t.Kind == TStatementToken::Word || t.Kind == TStatementToken::Symbol) && t.Upper != text.mid(t.Pos, t.Length).toUpper())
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

    const TSentStatement firstSent = FirstBlockStatement(text, d), blockSent = BlockStatement(text, d, 1000, 1000);
    const QString &first = firstSent.Text, &block = blockSent.Text;
    if (d != sdFirebird && !first.startsWith(CleanStatement(text)) && first != text)
        qvfuzz::Fail("the first block's statement lost the statement", first);
    if (block.size() < text.size())
        qvfuzz::Fail("a block's statement is shorter than the statement", block);
    // The parameter places carried into a sent text are the ones a fresh read of it finds.
    const auto places = [](const QVector<TParamUse> &uses) {
        QStringList l;
        for (const TParamUse &u : uses)
            l << QString::number(u.Pos) + QLatin1Char('+') + QString::number(u.Length) + QLatin1Char(' ') + u.Name;
        return l;
    };
    for (const TSentStatement *sent : {&firstSent, &blockSent}) {
        const QString fresh(sent->Text.constData(), sent->Text.size());
        if (places(sent->Params) != places(ScanParameterUses(fresh, d)))
            qvfuzz::Fail("a sent text's parameter places are not the ones it holds", sent->Text);
    }
    return 0;
}
