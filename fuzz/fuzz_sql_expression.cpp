// The reader of CHECK conditions and view bodies on any text, from and to every dialect:
// tokens stay inside the text, and a condition written for another engine means there
// what it meant at home.
#include "FuzzSupport.h"
#include "compare/SqlExpression.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The low four bits of the first byte choose the source dialect and the high four the target;
    // the remainder keeps both below SQLDialectCount. A byte of 0x21 gives 1 and 2, each modulo
    // that count, and equal halves pair a dialect with itself.
    const uint8_t pick = qvfuzz::TakeByte(data, size);
    const QString text = qvfuzz::Text(data, size);
    const auto from = TSQLDialect((pick & 0x0F) % SQLDialectCount);
    const auto to = TSQLDialect((pick >> 4) % SQLDialectCount);

    // Holds the start of the token before, so a start that goes back fails, as does an empty
    // token.
    int last = 0;
    for (const TExpressionToken &t : TokenizeExpression(text, from)) {
        if (t.Start < last || t.End <= t.Start || t.End > text.size())
            qvfuzz::Fail("token outside the text or out of order", text.mid(t.Start, t.End - t.Start));
        last = t.Start;
    }
    const QString canonical = CanonicalCheck(text, from);
    const QString portable = PortableCheck(text, from, to);
    // An empty port is not compared. Otherwise both canonical forms must match, each read in the
    // dialect its text is written in.
    if (!portable.isEmpty() && CanonicalCheck(portable, to) != canonical)
        qvfuzz::Fail("a ported condition compares unlike its source", canonical + QStringLiteral("\n") + portable + QStringLiteral("\n") +
                                                                          CanonicalCheck(portable, to));
    // The result is dropped: the call only has to come back on any text.
    BareCheckCondition(text, from, QStringLiteral("c"));

    const QString view = PortableViewBody(text, from, to);
    bool ok = false;
    // The comma runs the tokenizer first and then tests the flag it has set; an empty view skips
    // both.
    if (!view.isEmpty() && (TokenizeExpression(view, to, &ok), !ok))
        qvfuzz::Fail("a ported view body does not read back", view);
    CanonicalViewBody(text, from, {QStringLiteral("s")}, [](const QString &n) { return n == QLatin1String("T") ? QStringLiteral("u") : QString(); });
    RewriteViewBody(text, from, {QStringLiteral("s")}, [](const QString &n) { return n == QLatin1String("T") ? QStringLiteral("u") : QString(); });

    // A CHECK may come without a column name, while the two loops after this one refuse an empty
    // one.
    for (const TSqliteCheck &c : SqliteTableChecks(text))
        if (c.Condition.size() > text.size() || c.Column.size() > text.size())
            qvfuzz::Fail("a CHECK longer than its statement", c.Condition);
    for (const TSqliteCheck &g : SqliteGeneratedColumns(text))
        if (g.Column.isEmpty() || g.Condition.size() > text.size() || g.Column.size() > text.size())
            qvfuzz::Fail("a generated column without a name or longer than its statement", g.Condition);
    for (const TSqliteCheck &c : SqliteColumnCollations(text))
        if (c.Column.isEmpty() || c.Condition.size() > text.size() || c.Column.size() > text.size())
            qvfuzz::Fail("a collation without a column or longer than its statement", c.Condition);
    QString where;
    for (const QString &part : SqliteIndexParts(text, &where))
        if (part.isEmpty() || part.size() > text.size())
            qvfuzz::Fail("an index part empty or longer than its statement", part);
    // Filled by the call in the loop's header, so it is tested only after the loop.
    if (where.size() > text.size())
        qvfuzz::Fail("an index condition longer than its statement", where);
    if (CreateViewBody(text, from).size() > text.size())
        qvfuzz::Fail("a view body longer than its statement", text);
    return 0;
}
