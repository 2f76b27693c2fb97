/*
 * Reads check conditions, view bodies and SQLite's stored CREATE statements as tokens, and writes
 * them back either in a canonical form for comparison or in the spelling of another engine.
 * TokenizeExpression feeds everything here. Conditions then pass through ParseCondition into a
 * TNode tree, which goes through Normalized to CanonicalText, or as it was parsed to PortableText.
 * View bodies and CREATE statements are never parsed into a tree: their functions walk the token
 * list and cut pieces out of the source by the tokens' Start and End. Text a function can't read
 * gives an empty result, except in the canonical forms, which fall back on plain tokens.
 */
#include "compare/SqlExpression.h"

#include "platform/SqlQuote.h"

#include <QRegularExpression>

namespace qv {

// One pass over the text, where each branch must move i forward or the loop would not end. Spaces
// and comments give no token. When a quote or block comment is left open, ok turns false but the
// tokens read so far are still returned, so a caller that passes no ok works with whatever could
// be read.
std::vector<TExpressionToken> TokenizeExpression(const QString &text, TSQLDialect dialect, bool *ok)
{
    std::vector<TExpressionToken> out;
    if (ok)
        *ok = true;
    const int n = int(text.size());
    auto fail = [&]() {
        if (ok)
            *ok = false;
    };
    // The body of a quoted run starting at i (the opening quote); the closing quote doubled stands for itself.
    auto quoted = [&](int &i, QChar close, bool backslash) {
        // i comes in by reference and leaves just past the closing quote, so the caller can take
        // it as the token's end. The body comes back without its quotes.
        QString body;
        for (++i; i < n; ++i) {
            const QChar c = text.at(i);
            // Has to be tested before the closing quote: in 'a\'b' the quote after the backslash
            // belongs to the text, and the body is a'b.
            if (backslash && c == QLatin1Char('\\') && i + 1 < n) {
                body += text.at(++i);
            } else if (c == close) {
                // 'it''s' gives it's: the first of two quotes is followed by its twin, so one is
                // kept and both are passed.
                if (i + 1 < n && text.at(i + 1) == close) {
                    body += c;
                    ++i;
                } else {
                    ++i;
                    return body;
                }
            } else {
                body += c;
            }
        }
        // Reached only when the text ends before the closing quote.
        fail();
        return body;
    };
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // Stops at the line break, which the next round skips as a space.
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            // With no end in sight nothing after the opening can be told from comment, so reading
            // stops here.
            if (end < 0) {
                fail();
                break;
            }
            i = end + 2;
            continue;
        }
        TExpressionToken t;
        // Start and the End set below are offsets into the source, End exclusive. Callers use them
        // to cut the text as it was written, quotes and inner comments included, while Text holds
        // the unquoted value.
        t.Start = i;
        if (c == QLatin1Char('\'')) {
            t.Kind = TExpressionToken::String;
            t.Text = quoted(i, c, dialect == sdMySQL);
        } else if (c == QLatin1Char('"')) {
            // Without ANSI quotes MySQL reads a double-quoted text as a string.
            t.Kind = dialect == sdMySQL ? TExpressionToken::String : TExpressionToken::QuotedName;
            t.Text = quoted(i, c, dialect == sdMySQL);
        } else if (c == QLatin1Char('`')) {
            t.Kind = TExpressionToken::QuotedName;
            // Backslashes are plain characters in a name, so only the doubled quote is special
            // here.
            t.Text = quoted(i, c, false);
        } else if (c == QLatin1Char('[') && dialect == sdSQLServer) {
            t.Kind = TExpressionToken::QuotedName;
            // The closing sign differs from the opening one, so a ] inside the name is written ]].
            t.Text = quoted(i, QLatin1Char(']'), false);
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            t.Kind = TExpressionToken::Number;
            int j = i;
            while (j < n && text.at(j).isDigit())
                ++j;
            if (j < n && text.at(j) == QLatin1Char('.')) {
                ++j;
                while (j < n && text.at(j).isDigit())
                    ++j;
            }
            // The exponent is taken only when a digit follows it. 1e5 and 1e-5 are one number
            // each, while 1em gives the number 1 and then the word em, because j stays in front of
            // the e.
            if (j < n && (text.at(j) == QLatin1Char('e') || text.at(j) == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (text.at(k) == QLatin1Char('+') || text.at(k) == QLatin1Char('-')))
                    ++k;
                if (k < n && text.at(k).isDigit()) {
                    while (k < n && text.at(k).isDigit())
                        ++k;
                    j = k;
                }
            }
            t.Text = text.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // Kind is not set in this branch: a word relies on Word being the default of
            // TExpressionToken.
            int j = i;
            while (j < n && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_') || text.at(j) == QLatin1Char('$')))
                ++j;
            t.Text = text.mid(i, j - i);
            i = j;
        } else {
            t.Kind = TExpressionToken::Symbol;
            static const char *const pairs[] = {"<=", ">=", "<>", "!=", "||", "::"};
            // Starts as the single character and grows to two when a pair matches, so i moves by
            // one or two. Without the pairs a <= b would reach the parser as < followed by a stray
            // =.
            t.Text = QString(c);
            for (const char *p : pairs)
                if (c == QLatin1Char(p[0]) && next == QLatin1Char(p[1]))
                    t.Text = QString::fromLatin1(p);
            i += int(t.Text.size());
        }
        t.End = i;
        out.push_back(t);
    }
    return out;
}

namespace {

// Matches bare words only. A quoted "end" or "value" has the kind QuotedName and so stays a name
// wherever keywords are looked for.
bool IsWord(const TExpressionToken &t, const char *word)
{
    return t.Kind == TExpressionToken::Word && t.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
// Symbols are compared whole: "<" does not match the token "<=", so the order in which callers try
// operators does not matter.
bool IsSymbol(const TExpressionToken &t, const char *symbol) { return t.Kind == TExpressionToken::Symbol && t.Text == QLatin1String(symbol); }

// One node of a parsed condition, owning its children by value. The order of Kids is fixed by the
// type: In holds the tested value and then the list, Between the value, the low and the high
// bound, Like the value and the pattern, Call its arguments. The functions below index Kids by
// these positions.
struct TNode {
    enum TType { Or, And, Not, Compare, In, Between, IsNull, Like, Binary, Negate, Name, Number, String, Bool, Null, Call, Array };
    TType Type = Null;
    QString Op;        // the operator, or a call's name
    QStringList Parts; // a name's parts
    QString Text;      // a number or a string's value
    // Stands for the NOT inside NOT IN, NOT BETWEEN, NOT LIKE and IS NOT NULL. A NOT in front of a
    // whole predicate is a Not node until Normalized moves it in.
    bool Negated = false;
    std::vector<TNode> Kids;
};



// Words that end a condition this reader understands: subqueries and engine-own predicates.
bool IsForeignWord(const TExpressionToken &t)
{
    // ParseCondition looks for these among all tokens before it parses, so a single one anywhere
    // refuses the whole condition, even as a bare column name.
    static const char *const words[] = {"select", "exists", "case", "when", "then", "else", "end", "starting",
                                        "containing", "similar", "from", "where", "over", "collate", "regexp", "rlike"};
    for (const char *w : words)
        if (IsWord(t, w))
            return true;
    return false;
}

bool IsReserved(const TExpressionToken &t)
{
    // Primary refuses these as the start of a name. Without that, a = and b would read "and" as a
    // column. They are not checked after a dot, so t.all is still a qualified name.
    static const char *const words[] = {"and", "or", "not", "in", "between", "is", "null", "like", "true", "false",
                                        "any", "all", "some", "array", "cast", "as", "escape"};
    for (const char *w : words)
        if (IsWord(t, w))
            return true;
    return IsForeignWord(t);
}

// Recursive descent over the tokens, one method per level, loosest first: Expression (OR),
// Conjunction (AND), Negation, Predicate, Additive, Multiplicative, Unary, Postfix, Primary. The
// token vector is held by reference and has to outlive the parser, and one parser reads one
// condition, as P and Failed are never reset.
class TParser {
public:
    TParser(const std::vector<TExpressionToken> &tokens) : T(tokens) {}

    bool Parse(TNode &out)
    {
        // Having no failure is not enough: in a = 1 b the comparison reads well and b is left
        // over, so P must also have reached the end.
        out = Expression();
        return !Failed && P == int(T.size());
    }

private:
    const std::vector<TExpressionToken> &T;
    int P = 0;
    bool Failed = false;

    // Null past the last token. Word and Symbol build on it, so they are simply false at the end
    // and need no bounds check of their own.
    const TExpressionToken *Peek(int ahead = 0) const { return P + ahead < int(T.size()) ? &T[size_t(P + ahead)] : nullptr; }
    bool Word(const char *w, int ahead = 0) const { return Peek(ahead) && IsWord(*Peek(ahead), w); }
    bool Symbol(const char *s, int ahead = 0) const { return Peek(ahead) && IsSymbol(*Peek(ahead), s); }
    TNode Fail()
    {
        // Failed stays set for good. Moving P to the end makes every later Word and Symbol false,
        // so loops in the callers stop by themselves. The node returned is an ordinary Null node,
        // which means that only Failed tells a failure from a NULL that was read.
        Failed = true;
        P = int(T.size());
        return TNode();
    }
    bool Expect(const char *symbol)
    {
        if (Symbol(symbol)) {
            ++P;
            return true;
        }
        Fail();
        return false;
    }

    // Items separated by commas up to the closing symbol, which may come at once.
    void Items(TNode &n, TNode (TParser::*item)(), const char *close)
    {
        // item is a member function pointer, so the same loop reads the values of IN, array
        // elements and call arguments. Failed is tested first because after a failure the closing
        // symbol would never come.
        while (!Failed && !Symbol(close)) {
            n.Kids.push_back((this->*item)());
            if (!Symbol(","))
                break;
            ++P;
        }
        Expect(close);
    }

    TNode Chain(TNode::TType type, const char *word, TNode (TParser::*next)())
    {
        // A lone operand comes back without a wrapper, so a = 1 is a Compare and not an Or holding
        // one And. For a or b or c the result is a single Or with three children.
        TNode first = (this->*next)();
        if (!Word(word))
            return first;
        TNode chain;
        chain.Type = type;
        chain.Kids.push_back(std::move(first));
        while (!Failed && Word(word)) {
            ++P;
            chain.Kids.push_back((this->*next)());
        }
        return chain;
    }
    TNode Expression() { return Chain(TNode::Or, "or", &TParser::Conjunction); }
    TNode Conjunction() { return Chain(TNode::And, "and", &TParser::Negation); }
    TNode Negation()
    {
        // Sits above Predicate, so NOT a = 1 negates the comparison and not the column. The
        // recursion takes NOT NOT a as well.
        if (Word("not")) {
            ++P;
            TNode n;
            n.Type = TNode::Not;
            n.Kids.push_back(Negation());
            return n;
        }
        return Predicate();
    }

    TNode Predicate()
    {
        TNode left = Additive();
        if (Failed)
            return left;
        bool negated = false;
        // Looks one word ahead so that NOT is consumed only as part of the predicate. Any other
        // NOT after an operand stays where it is, and Parse then refuses the condition for the
        // tokens left over.
        if (Word("not") && (Word("in", 1) || Word("between", 1) || Word("like", 1))) {
            negated = true;
            ++P;
        }
        TNode n;
        n.Negated = negated;
        if (Word("in")) {
            ++P;
            n.Type = TNode::In;
            n.Kids.push_back(std::move(left));
            // Items would accept an empty list, so IN () has to be refused here.
            if (!Expect("(") || Symbol(")"))
                return Fail();
            Items(n, &TParser::Additive, ")");
            return n;
        }
        if (Word("between")) {
            ++P;
            n.Type = TNode::Between;
            n.Kids.push_back(std::move(left));
            // The bounds are read with Additive and not Expression, so that AND is left to
            // separate them. In x between 1 and 5 and y = 2 the first AND belongs to BETWEEN, and
            // the second is left for Conjunction.
            n.Kids.push_back(Additive());
            if (!Word("and"))
                return Fail();
            ++P;
            n.Kids.push_back(Additive());
            return n;
        }
        if (Word("like")) {
            ++P;
            n.Type = TNode::Like;
            n.Kids.push_back(std::move(left));
            n.Kids.push_back(Additive());
            // The node has no place for an escape character, and dropping it would change what the
            // pattern matches.
            if (Word("escape"))
                return Fail();
            return n;
        }
        if (negated)
            return Fail();
        if (Word("is")) {
            ++P;
            n.Type = TNode::IsNull;
            if (Word("not")) {
                n.Negated = true;
                ++P;
            }
            // Other forms such as IS TRUE or IS DISTINCT FROM are not read and fail here.
            if (!Word("null"))
                return Fail();
            ++P;
            n.Kids.push_back(std::move(left));
            return n;
        }
        static const char *const comparisons[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
        for (const char *op : comparisons) {
            if (!Symbol(op))
                continue;
            ++P;
            // Both spellings of "not equal" become <> in the tree, so later steps have one to deal
            // with.
            const QString o = QLatin1String(op) == QLatin1String("!=") ? QStringLiteral("<>") : QString::fromLatin1(op);
            if (Word("any") || Word("some") || Word("all")) {
                // PostgreSQL keeps x IN (a, b) as x = ANY (ARRAY[a, b]) and NOT IN as <> ALL.
                const bool all = Word("all");
                ++P;
                if (!Expect("("))
                    return n;
                TNode array = Expression();
                Expect(")");
                // Only = ANY and <> ALL say the same as a list. For = ANY the test compares true
                // with false and passes; for <> ALL it compares false with true and passes; = ALL
                // and <> ANY give equal sides and fail, as do < ANY and its like. A cast around
                // the array is no obstacle, since Cast hands the Array node back.
                if (Failed || array.Type != TNode::Array || (o == QLatin1String("=")) == all ||
                    (o != QLatin1String("=") && o != QLatin1String("<>")))
                    return Fail();
                n.Type = TNode::In;
                n.Negated = all;
                n.Kids.push_back(std::move(left));
                for (TNode &k : array.Kids)
                    n.Kids.push_back(std::move(k));
                return n;
            }
            n.Type = TNode::Compare;
            n.Op = o;
            n.Kids.push_back(std::move(left));
            // One comparison per predicate: in a = b = c the second = is left over and Parse
            // returns false.
            n.Kids.push_back(Additive());
            return n;
        }
        return left;
    }

    TNode Binary(const std::initializer_list<const char *> &ops, TNode (TParser::*next)())
    {
        // The tree grows to the left, so a - b - c becomes ((a - b) - c). Reading the right side
        // by recursion into the same level would give a - (b - c), another value.
        TNode left = (this->*next)();
        for (;;) {
            const char *found = nullptr;
            for (const char *op : ops)
                if (Symbol(op))
                    found = op;
            if (!found || Failed)
                return left;
            ++P;
            TNode n;
            n.Type = TNode::Binary;
            n.Op = QString::fromLatin1(found);
            n.Kids.push_back(std::move(left));
            n.Kids.push_back((this->*next)());
            left = std::move(n);
        }
    }
    TNode Additive() { return Binary({"+", "-", "||"}, &TParser::Multiplicative); }
    TNode Multiplicative() { return Binary({"*", "/", "%"}, &TParser::Unary); }

    // A sign in front of a number is folded into its text, so -5 is the Number "-5" and - -5 is 5
    // again. That way -5 and '-5'::integer end up as the same node. A plus is dropped, and a minus
    // before anything else becomes Negate.
    TNode Unary()
    {
        if (Symbol("-") || Symbol("+")) {
            const bool minus = Symbol("-");
            ++P;
            TNode operand = Unary();
            if (!minus)
                return operand;
            if (operand.Type == TNode::Number) {
                operand.Text = operand.Text.startsWith(QLatin1Char('-')) ? operand.Text.mid(1) : QLatin1Char('-') + operand.Text;
                return operand;
            }
            TNode n;
            n.Type = TNode::Negate;
            n.Kids.push_back(std::move(operand));
            return n;
        }
        return Postfix();
    }

    // A type name after :: or AS: words of a type, a length and array brackets.
    QString TypeName()
    {
        QStringList words;
        static const char *const tails[] = {"varying", "precision", "without", "with", "time", "zone", "unsigned", "signed"};
        while (Peek() && (Peek()->Kind == TExpressionToken::Word || Peek()->Kind == TExpressionToken::QuotedName)) {
            bool tail = false;
            for (const char *w : tails)
                tail = tail || Word(w);
            // The first word may be anything, later ones only from tails. "timestamp without time
            // zone" is read whole, while in x::int and y > 0 the type ends before "and", which
            // would otherwise be swallowed.
            if (!words.isEmpty() && !tail)
                break;
            words << Peek()->Text.toLower();
            ++P;
        }
        if (words.isEmpty()) {
            Fail();
            return QString();
        }
        // Length and precision are passed over and do not reach the result: numeric(10,2) gives
        // "numeric".
        if (Symbol("(")) {
            while (Peek() && !Symbol(")"))
                ++P;
            Expect(")");
        }
        // Only empty brackets are taken. A bracket with something in it stays and makes Postfix
        // fail.
        while (Symbol("[") && Symbol("]", 1))
            P += 2;
        return words.join(QLatin1Char(' '));
    }

    static bool IsNumberType(const QString &type)
    {
        static const char *const names[] = {"int", "integer", "int2", "int4", "int8", "smallint", "bigint", "numeric",
                                            "decimal", "real", "float", "float4", "float8", "double precision"};
        for (const char *n : names)
            if (type == QLatin1String(n))
                return true;
        return false;
    }

    // A cast only spells the type: a numeric text cast to a number is that number.
    static TNode Cast(TNode value, const QString &type)
    {
        // '5'::integer becomes the Number 5. '5'::text stays a string, and x::text is just x,
        // because every other cast is dropped without a trace.
        if (value.Type == TNode::String && IsNumberType(type) && IsSqlNumber(value.Text)) {
            value.Type = TNode::Number;
            value.Text = value.Text.trimmed();
        }
        return value;
    }

    TNode Postfix()
    {
        TNode n = Primary();
        // Casts bind tighter than a sign and may follow each other, as in x::text::integer.
        // TypeName has already taken the brackets of an array type, so a [ still standing after
        // the loop is a subscript, which the tree can't hold.
        while (!Failed && Symbol("::")) {
            ++P;
            n = Cast(std::move(n), TypeName());
        }
        if (Symbol("["))
            return Fail();
        return n;
    }

    TNode Primary()
    {
        // t stays valid while P moves on, because the vector it points into does not change during
        // parsing.
        const TExpressionToken *t = Peek();
        if (!t)
            return Fail();
        TNode n;
        switch (t->Kind) {
        case TExpressionToken::Number:
            ++P;
            n.Type = TNode::Number;
            n.Text = t->Text;
            return n;
        case TExpressionToken::String:
            ++P;
            n.Type = TNode::String;
            n.Text = t->Text;
            return n;
        case TExpressionToken::Symbol:
            if (t->Text == QLatin1String("(")) {
                ++P;
                // The inner node is returned as it is, so parentheses leave no mark in the tree:
                // ((a)) and a are equal, and grouping lives on in the shape of the tree alone.
                n = Expression();
                Expect(")");
                return n;
            }
            return Fail();
        case TExpressionToken::QuotedName:
        case TExpressionToken::Word: break;
        }
        if (t->Kind == TExpressionToken::Word) {
            if (Word("true") || Word("false")) {
                n.Type = TNode::Bool;
                // The text has to be chosen before P moves on, as Word looks at the token at P.
                n.Text = Word("true") ? QStringLiteral("true") : QStringLiteral("false");
                ++P;
                return n;
            }
            if (Word("null")) {
                ++P;
                n.Type = TNode::Null;
                return n;
            }
            // ARRAY and CAST count only with their bracket behind them. Without it they fall
            // through to IsReserved and fail.
            if (Word("array") && Symbol("[", 1)) {
                P += 2;
                n.Type = TNode::Array;
                Items(n, &TParser::Expression, "]");
                return n;
            }
            if (Word("cast") && Symbol("(", 1)) {
                P += 2;
                TNode value = Expression();
                if (!Word("as"))
                    return Fail();
                ++P;
                const QString type = TypeName();
                Expect(")");
                return Cast(std::move(value), type);
            }
            if (IsReserved(*t))
                return Fail();
        }
        n.Type = TNode::Name;
        n.Parts << t->Text;
        ++P;
        // A dot is taken only together with the name behind it. In t.* the dot stays unread and
        // the condition is refused.
        while (Symbol(".") && Peek(1) && (Peek(1)->Kind == TExpressionToken::Word || Peek(1)->Kind == TExpressionToken::QuotedName)) {
            n.Parts << Peek(1)->Text;
            P += 2;
        }
        // Only a single bare word can be a call. For s.f(x) or "f"(x) the parenthesis is left over
        // and Parse returns false. The name is lowered so that UPPER(a) and upper(a) are the same
        // call.
        if (Symbol("(") && n.Parts.size() == 1 && t->Kind == TExpressionToken::Word) {
            ++P;
            n.Type = TNode::Call;
            n.Op = n.Parts.first().toLower();
            n.Parts.clear();
            Items(n, &TParser::Expression, ")");
        }
        return n;
    }
};

// BETWEEN as the two comparisons PostgreSQL stores it as, NOT pushed into the predicate it
// negates, and AND and OR chains flattened.
TNode Normalized(TNode n)
{
    // Children go first, and the steps below rely on it: under a Not there is no Between any more,
    // a list of one is already a Compare, and a chain inside a chain is already flat.
    for (TNode &k : n.Kids)
        k = Normalized(std::move(k));
    // x between 1 and 5 becomes x >= 1 and x <= 5; x not between 1 and 5 becomes x < 1 or x > 5.
    // The tested value is copied into both comparisons. When the parent is a chain of the same
    // type, its own flattening takes the two in.
    if (n.Type == TNode::Between) {
        TNode low, high;
        low.Type = high.Type = TNode::Compare;
        low.Op = n.Negated ? QStringLiteral("<") : QStringLiteral(">=");
        high.Op = n.Negated ? QStringLiteral(">") : QStringLiteral("<=");
        low.Kids = {n.Kids[0], n.Kids[1]};
        high.Kids = {n.Kids[0], n.Kids[2]};
        TNode both;
        both.Type = n.Negated ? TNode::Or : TNode::And;
        both.Kids = {low, high};
        return both;
    }
    // Two children are the tested value and a single item: x in (3) becomes x = 3, x not in (3)
    // becomes x <> 3.
    if (n.Type == TNode::In && n.Kids.size() == 2) {
        // PostgreSQL keeps a list of one as the comparison it is.
        TNode compare;
        compare.Type = TNode::Compare;
        compare.Op = n.Negated ? QStringLiteral("<>") : QStringLiteral("=");
        compare.Kids = std::move(n.Kids);
        return compare;
    }
    if (n.Type == TNode::Call) {
        // MySQL's own names of the two case functions.
        if (n.Op == QLatin1String("ucase"))
            n.Op = QStringLiteral("upper");
        else if (n.Op == QLatin1String("lcase"))
            n.Op = QStringLiteral("lower");
    }
    if (n.Type == TNode::Not) {
        // Down to the predicates, as MariaDB stores a negation: the same truth in three-valued logic.
        TNode inner = n.Kids[0];
        // The inner node is normalised already, so what stood below the two NOTs can be returned
        // at once.
        if (inner.Type == TNode::Not)
            return inner.Kids[0];
        if (inner.Type == TNode::In || inner.Type == TNode::IsNull || inner.Type == TNode::Like) {
            inner.Negated = !inner.Negated;
            return inner;
        }
        // Each operator is listed in both directions, so the first match has to return: going on
        // after = had become <> would meet the next pair and turn it back.
        static const std::pair<const char *, const char *> opposite[] = {{"=", "<>"}, {"<>", "="}, {"<", ">="},
                                                                         {">=", "<"}, {">", "<="}, {"<=", ">"}};
        if (inner.Type == TNode::Compare)
            for (const auto &[op, other] : opposite)
                if (inner.Op == QLatin1String(op)) {
                    inner.Op = QString::fromLatin1(other);
                    return inner;
                }
        // De Morgan: not (a = 1 and b = 2) becomes a <> 1 or b <> 2. Each child is wrapped in a
        // Not and normalised, which carries the negation down, and the new chain is normalised
        // once more to flatten what that produced. A Not over a name, a call or a literal stays a
        // Not.
        if (inner.Type == TNode::And || inner.Type == TNode::Or) {
            TNode flipped;
            flipped.Type = inner.Type == TNode::And ? TNode::Or : TNode::And;
            for (TNode &k : inner.Kids) {
                TNode negated;
                negated.Type = TNode::Not;
                negated.Kids.push_back(std::move(k));
                flipped.Kids.push_back(Normalized(std::move(negated)));
            }
            return Normalized(std::move(flipped));
        }
    }
    // One level is enough because the children are flat themselves: (a and b) and c gives the same
    // three children as a and b and c. The order of the operands is kept, so a and b still differs
    // from b and a.
    if (n.Type == TNode::And || n.Type == TNode::Or) {
        std::vector<TNode> flat;
        for (TNode &k : n.Kids) {
            if (k.Type == n.Type)
                for (TNode &g : k.Kids)
                    flat.push_back(std::move(g));
            else
                flat.push_back(std::move(k));
        }
        n.Kids = std::move(flat);
    }
    return n;
}

QString CanonicalText(const TNode &n)
{
    // Every compound node writes parentheses of its own, so two texts are equal only if the
    // grouping is too. Names are lowered and lose their quotes, numbers go through
    // CanonicalSqlNumber, and strings keep their case.
    auto kid = [&](size_t i) { return CanonicalText(n.Kids[i]); };
    auto list = [&](size_t from, const char *sep) {
        QStringList parts;
        for (size_t i = from; i < n.Kids.size(); ++i)
            parts << kid(i);
        return parts.join(QLatin1String(sep));
    };
    switch (n.Type) {
    case TNode::Or: return QLatin1Char('(') + list(0, " or ") + QLatin1Char(')');
    case TNode::And: return QLatin1Char('(') + list(0, " and ") + QLatin1Char(')');
    case TNode::Not: return QStringLiteral("(not ") + kid(0) + QLatin1Char(')');
    case TNode::Compare:
    case TNode::Binary: return QLatin1Char('(') + kid(0) + QLatin1Char(' ') + n.Op + QLatin1Char(' ') + kid(1) + QLatin1Char(')');
    case TNode::In:
        return QLatin1Char('(') + kid(0) + (n.Negated ? QStringLiteral(" not in (") : QStringLiteral(" in (")) + list(1, ",") +
               QStringLiteral("))");
    case TNode::Between: return QString(); // normalised away
    case TNode::IsNull: return QLatin1Char('(') + kid(0) + (n.Negated ? QStringLiteral(" is not null)") : QStringLiteral(" is null)"));
    case TNode::Like: return QLatin1Char('(') + kid(0) + (n.Negated ? QStringLiteral(" not like ") : QStringLiteral(" like ")) + kid(1) + QLatin1Char(')');
    case TNode::Negate: return QStringLiteral("(-") + kid(0) + QLatin1Char(')');
    case TNode::Name: {
        QStringList parts;
        for (const QString &p : n.Parts)
            parts << p.toLower();
        return parts.join(QLatin1Char('.'));
    }
    case TNode::Number: return CanonicalSqlNumber(n.Text);
    // Quotes inside the value are doubled again, since the token held it unquoted; otherwise a
    // quote in the value could pass for its end.
    case TNode::String: return QLatin1Char('\'') + QString(n.Text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    case TNode::Bool: return n.Text;
    case TNode::Null: return QStringLiteral("null");
    case TNode::Call: return n.Op + QLatin1Char('(') + list(0, ",") + QLatin1Char(')');
    case TNode::Array: return QStringLiteral("array[") + list(0, ",") + QLatin1Char(']');
    }
    return QString();
}

// Written for the target; false when some part has no meaning there.
bool PortableText(const TNode &n, TSQLDialect to, const std::function<QString(const QString &)> &spell, QString &out)
{
    // A false from any child goes straight up, so a condition is carried over whole or not at all.
    // out is written only on the way to true. The tree comes here without Normalized, which is why
    // BETWEEN is handled and keeps its form.
    auto kid = [&](size_t i, QString &s) { return PortableText(n.Kids[i], to, spell, s); };
    auto list = [&](size_t from, const char *sep, QString &s) {
        QStringList parts;
        for (size_t i = from; i < n.Kids.size(); ++i) {
            QString p;
            if (!kid(i, p))
                return false;
            parts << p;
        }
        s = parts.join(QLatin1String(sep));
        return true;
    };
    QString a, b, c;
    switch (n.Type) {
    case TNode::Or:
    case TNode::And:
        if (!list(0, n.Type == TNode::Or ? " OR " : " AND ", a))
            return false;
        out = QLatin1Char('(') + a + QLatin1Char(')');
        return true;
    case TNode::Not:
        if (!kid(0, a))
            return false;
        out = QStringLiteral("(NOT ") + a + QLatin1Char(')');
        return true;
    case TNode::Compare:
    case TNode::Binary:
        // || joins texts only where ANSI pipes are the rule; % is no operator on Firebird.
        if (n.Op == QLatin1String("||") && (to == sdMySQL || to == sdSQLServer))
            return false;
        if (n.Op == QLatin1String("%") && (to == sdFirebird || to == sdInterBase))
            return false;
        if (!kid(0, a) || !kid(1, b))
            return false;
        out = QLatin1Char('(') + a + QLatin1Char(' ') + n.Op + QLatin1Char(' ') + b + QLatin1Char(')');
        return true;
    case TNode::In:
        if (!kid(0, a) || !list(1, ", ", b))
            return false;
        out = QLatin1Char('(') + a + (n.Negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + b + QStringLiteral("))");
        return true;
    case TNode::Between:
        if (!kid(0, a) || !kid(1, b) || !kid(2, c))
            return false;
        out = QLatin1Char('(') + a + (n.Negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) + b +
              QStringLiteral(" AND ") + c + QLatin1Char(')');
        return true;
    case TNode::IsNull:
        if (!kid(0, a))
            return false;
        out = QLatin1Char('(') + a + (n.Negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
        return true;
    case TNode::Like:
        if (!kid(0, a) || !kid(1, b))
            return false;
        out = QLatin1Char('(') + a + (n.Negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + b + QLatin1Char(')');
        return true;
    case TNode::Negate:
        if (!kid(0, a))
            return false;
        out = QStringLiteral("(-") + a + QLatin1Char(')');
        return true;
    case TNode::Name: {
        // A qualified name points at another table: only a column of this one is portable.
        if (n.Parts.size() != 1)
            return false;
        // spell maps a name to the target's spelling, and an empty answer means the name has none
        // there, which refuses the condition. Without a spell function the name is used as it was
        // read.
        const QString name = spell ? spell(n.Parts.first()) : n.Parts.first();
        if (name.isEmpty())
            return false;
        out = QuoteSqlIdent(name, to);
        return true;
    }
    // The number keeps its own spelling, unlike in CanonicalText, because this text is to be run
    // and not compared.
    case TNode::Number: out = n.Text; return true;
    case TNode::String: out = SqlStringLiteral(n.Text, to); return true;
    case TNode::Bool:
        // The value would go out as the bare word TRUE or FALSE, which SQL Server does not have as
        // a literal.
        if (to == sdSQLServer || to == sdOracle)
            return false;
        out = n.Text.toUpper();
        return true;
    case TNode::Null: out = QStringLiteral("NULL"); return true;
    case TNode::Call: {
        // Names are compared in the lower case the parser gave them. A function outside this list
        // refuses the condition, including ucase and lcase, which only Normalized renames.
        static const char *const everywhere[] = {"upper", "lower", "trim", "abs", "coalesce"};
        bool known = false;
        for (const char *f : everywhere)
            known = known || n.Op == QLatin1String(f);
        if (n.Op == QLatin1String("char_length"))
            known = to != sdSQLite && to != sdSQLServer && to != sdOracle;
        if (!known || !list(0, ", ", a))
            return false;
        out = n.Op.toUpper() + QLatin1Char('(') + a + QLatin1Char(')');
        return true;
    }
    // An array inside = ANY or <> ALL was already turned into an In node by the parser; one that
    // stands elsewhere has no common spelling.
    case TNode::Array: return false;
    }
    return false;
}

bool ParseCondition(const QString &text, TSQLDialect dialect, TNode &tree)
{
    bool ok = false;
    const std::vector<TExpressionToken> tokens = TokenizeExpression(text, dialect, &ok);
    // An empty or all-comment text has no tokens and counts as unreadable. After false the tree
    // may hold part of a reading, so callers use it only after true.
    if (!ok || tokens.empty())
        return false;
    for (const TExpressionToken &t : tokens)
        if (IsForeignWord(t))
            return false;
    TParser parser(tokens);
    return parser.Parse(tree);
}

QString TokenText(const TExpressionToken &t)
{
    // Strings are quoted again so that the text 'a' and the column a do not compare as equal.
    // Words and quoted names both come out bare and lowered.
    switch (t.Kind) {
    case TExpressionToken::Word:
    case TExpressionToken::QuotedName: return t.Text.toLower();
    case TExpressionToken::String: return QLatin1Char('\'') + QString(t.Text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    case TExpressionToken::Number:
    case TExpressionToken::Symbol: return t.Text;
    }
    return t.Text;
}

} // namespace

// a>0 AND b>0 gives ((a > 0) and (b > 0)) and, without the outer pair, (a > 0) and (b > 0). The
// same holds for ((a > 0) AND (b > 0)), so the two spellings compare as equal. A condition the
// parser refuses is compared by its tokens, where spacing, comments and letter case outside
// strings still do not count, but parentheses do.
QString CanonicalCheck(const QString &condition, TSQLDialect dialect)
{
    TNode tree;
    if (ParseCondition(condition, dialect, tree)) {
        QString text = CanonicalText(Normalized(std::move(tree)));
        // The outermost parentheses of a chain say nothing.
        if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
            text = text.mid(1, text.size() - 2);
        return text;
    }
    QStringList words;
    for (const TExpressionToken &t : TokenizeExpression(condition, dialect))
        words << TokenText(t);
    return words.join(QLatin1Char(' '));
}

QString PortableCheck(const QString &condition, TSQLDialect from, TSQLDialect to,
                      const std::function<QString(const QString &)> &spellName)
{
    TNode tree;
    QString out;
    // Empty stands for "not portable", whether the condition could not be read or some part has no
    // form on the target.
    if (!ParseCondition(condition, from, tree) || !PortableText(tree, to, spellName, out))
        return QString();
    if (out.startsWith(QLatin1Char('(')) && out.endsWith(QLatin1Char(')'))) {
        // Only when the parentheses enclose the whole text.
        TNode check;
        // Cutting a pair that does not belong together would turn (a) OR (b) into a) OR (b, which
        // does not parse, so out stays whole. The text is read with the target's dialect because
        // its names and strings are quoted for it by now.
        if (ParseCondition(out.mid(1, out.size() - 2), to, check))
            out = out.mid(1, out.size() - 2);
    }
    return out;
}

// Takes the condition out of a stored constraint: CHECK ((price > 0)) NOT VALID gives price > 0.
// The tokens only tell where to cut; the result is a piece of the source, with its own spacing and
// case. With a column given, each bare word VALUE, which stands for the tested value in a domain's
// check, becomes that column's quoted name.
QString BareCheckCondition(const QString &text, TSQLDialect dialect, const QString &column)
{
    std::vector<TExpressionToken> tokens = TokenizeExpression(text, dialect);
    size_t first = 0, last = tokens.size();
    if (first < last && IsWord(tokens[first], "check"))
        ++first;
    // Compared from the end, and only with two tokens left after CHECK, so the subtraction can't
    // go below first.
    if (last >= first + 2 && IsWord(tokens[last - 1], "valid") && IsWord(tokens[last - 2], "not"))
        last -= 2;
    // Parentheses around the whole condition, as many as there are.
    for (;;) {
        if (last < first + 2 || !IsSymbol(tokens[first], "(") || !IsSymbol(tokens[last - 1], ")"))
            break;
        int depth = 0;
        bool whole = true;
        for (size_t i = first; i < last; ++i) {
            // The pair encloses everything only if the depth first returns to zero at the last
            // token. In (a) or (b) it is zero after the first ), so nothing is cut; in ((a) or
            // (b)) one pair goes and the next round stops.
            if (IsSymbol(tokens[i], "("))
                ++depth;
            else if (IsSymbol(tokens[i], ")") && --depth == 0 && i + 1 < last)
                whole = false;
        }
        if (!whole)
            break;
        ++first;
        --last;
    }
    if (first >= last)
        return QString();
    QString out = text.mid(tokens[first].Start, tokens[last - 1].End - tokens[first].Start);
    if (!column.isEmpty()) {
        const int base = tokens[first].Start;
        // From the last token to the first: a replacement changes the length of the text behind
        // it, and the offsets still to be used lie before it. For CHECK (VALUE > 0) base is 7, so
        // VALUE is replaced at 0 over 5 characters.
        for (size_t i = last; i-- > first;)
            if (IsWord(tokens[i], "value"))
                out.replace(tokens[i].Start - base, tokens[i].End - tokens[i].Start, QuoteSqlIdent(column, dialect));
    }
    return out.trimmed();
}

namespace {

// The tokens of a view body with dropped qualifiers (and their dots) left out; renamed
// tokens carry their new name.
struct TViewToken {
    // Points into the caller's token vector, which has to stay alive and unchanged.
    // RewriteViewBody also recognises kept tokens by this address.
    const TExpressionToken *Token;
    QString Renamed;
};

std::vector<TViewToken> ViewTokens(const std::vector<TExpressionToken> &tokens, const QStringList &dropQualifiers,
                                   const std::function<QString(const QString &)> &rename)
{
    std::vector<TViewToken> out;
    size_t end = tokens.size();
    // Trailing semicolons are no part of the body: with and without them, two bodies are equal.
    while (end > 0 && IsSymbol(tokens[end - 1], ";"))
        --end;
    for (size_t i = 0; i < end; ++i) {
        const TExpressionToken &t = tokens[i];
        const bool name = t.Kind == TExpressionToken::Word || t.Kind == TExpressionToken::QuotedName;
        // Only a name with a dot behind it is a qualifier: with t listed, t.a becomes a, while the
        // t after FROM stays. In s.t.a with both listed, s and then t fall away, each with its
        // dot.
        if (name && i + 1 < end && IsSymbol(tokens[i + 1], ".") &&
            dropQualifiers.contains(t.Text, Qt::CaseInsensitive)) {
            ++i;
            continue;
        }
        TViewToken v{&t, QString()};
        // rename is asked for every word and quoted name, keywords too, in upper case. An empty
        // answer leaves the token as it is, so it has to be empty for whatever is not to be
        // renamed.
        if (name && rename)
            v.Renamed = rename(t.Text.toUpper());
        out.push_back(v);
    }
    return out;
}

} // namespace

// For comparing only: the tokens are joined with single blanks and lowered outside strings, so
// layout, comments and the quoting of names make no difference. No order is changed and no
// parentheses are removed.
QString CanonicalViewBody(const QString &body, TSQLDialect dialect, const QStringList &dropQualifiers,
                          const std::function<QString(const QString &)> &rename)
{
    const std::vector<TExpressionToken> tokens = TokenizeExpression(body, dialect);
    QStringList words;
    for (const TViewToken &v : ViewTokens(tokens, dropQualifiers, rename))
        words << (v.Renamed.isEmpty() ? TokenText(*v.Token) : v.Renamed.toLower());
    return words.join(QLatin1Char(' '));
}

QString RewriteViewBody(const QString &body, TSQLDialect dialect, const QStringList &dropQualifiers,
                        const std::function<QString(const QString &)> &rename)
{
    const std::vector<TExpressionToken> tokens = TokenizeExpression(body, dialect);
    const std::vector<TViewToken> kept = ViewTokens(tokens, dropQualifiers, rename);
    QString out;
    // at is the offset up to which the source has been dealt with, and k the next kept token.
    // ViewTokens keeps the order, so one walk over both lists is enough, and the text between
    // tokens, comments included, is copied as it stands. SELECT t.a FROM t; with t dropped gives
    // SELECT a FROM t.
    int at = 0;
    size_t k = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TExpressionToken &t = tokens[i];
        const bool keep = k < kept.size() && kept[k].Token == &t;
        if (!keep) {
            // A dropped qualifier, its dot, or the final semicolon.
            out += body.mid(at, t.Start - at);
            at = t.End;
            continue;
        }
        const TViewToken &v = kept[k++];
        out += body.mid(at, t.Start - at);
        if (v.Renamed.isEmpty())
            out += body.mid(t.Start, t.End - t.Start);
        else
            out += QuoteSqlIdent(v.Renamed, dialect); // a bare name would fold to another case on some engines
        at = t.End;
    }
    // Returns before the tail is added, so whatever follows a final semicolon, such as a comment,
    // is left out with it.
    if (!tokens.empty() && IsSymbol(tokens.back(), ";"))
        return out.trimmed();
    out += body.mid(at);
    return out.trimmed();
}

namespace {

// After a literal at i (bare or in parentheses), a :: cast that only spells the
// literal's own kind: a number as a number type, a string as a text type. Gives
// the index past the cast, or 0 when there is none such.
size_t PastLiteralCast(const std::vector<TExpressionToken> &t, size_t i, size_t end, const TExpressionToken **literal)
{
    // For 'a'::text at i the result is i + 3, and for ('a')::text it is i + 5. A hit therefore
    // lies well past i, which leaves 0 free to mean none. literal may be set even when the result
    // is 0, so it counts only with a result.
    size_t at = i;
    if (IsSymbol(t[at], "(")) {
        if (at + 2 >= end || !IsSymbol(t[at + 2], ")"))
            return 0;
        ++at;
    }
    if (t[at].Kind != TExpressionToken::Number && t[at].Kind != TExpressionToken::String)
        return 0;
    *literal = &t[at];
    at += IsSymbol(t[i], "(") ? 2 : 1;
    if (at >= end || !IsSymbol(t[at], "::"))
        return 0;
    ++at;
    QStringList words;
    static const char *const tails[] = {"varying", "precision"};
    while (at < end && t[at].Kind == TExpressionToken::Word) {
        bool tail = false;
        for (const char *w : tails)
            tail = tail || IsWord(t[at], w);
        if (!words.isEmpty() && !tail)
            break;
        words << t[at++].Text.toLower();
    }
    // Passes over a single length, as in character varying(20).
    if (at + 2 < end && IsSymbol(t[at], "(") && t[at + 1].Kind == TExpressionToken::Number && IsSymbol(t[at + 2], ")"))
        at += 3;
    const QString type = words.join(QLatin1Char(' '));
    static const char *const numbers[] = {"integer", "int", "int4", "int8", "bigint", "smallint", "numeric", "decimal",
                                          "double precision", "real"};
    static const char *const texts[] = {"text", "character varying", "varchar", "character", "char", "bpchar"};
    bool fits = false;
    // The kinds have to agree: '5'::integer and '2020-01-01'::date change what the literal is, so
    // they give 0.
    if ((*literal)->Kind == TExpressionToken::Number) {
        for (const char *n : numbers)
            fits = fits || type == QLatin1String(n);
    } else {
        for (const char *n : texts)
            fits = fits || type == QLatin1String(n);
    }
    return fits ? at : 0;
}

} // namespace

QString PortableViewBody(const QString &body, TSQLDialect from, TSQLDialect to,
                         const std::function<QString(const QString &)> &spellName)
{
    // The plain SELECT every engine reads alike; anything else stays with its engine.
    static const char *const keywords[] = {
        "select", "distinct", "all", "from", "where", "and", "or", "not", "as", "join", "inner", "left", "right",
        "full", "outer", "cross", "on", "group", "by", "order", "having", "union", "is", "null", "in", "like",
        "between", "case", "when", "then", "else", "end", "asc", "desc", "count", "sum", "min", "max", "avg",
        "upper", "lower", "coalesce", "exists"};
    // The body is rebuilt token by token, and the first token without a plain common form gives up
    // the whole body with an empty result. Unlike the canonical form, it also refuses a text the
    // tokenizer could not read to its end.
    bool ok = false;
    const std::vector<TExpressionToken> tokens = TokenizeExpression(body, from, &ok);
    if (!ok || tokens.empty())
        return QString();
    size_t end = tokens.size();
    while (end > 0 && IsSymbol(tokens[end - 1], ";"))
        --end;
    if (end == 0 || !IsWord(tokens[0], "select"))
        return QString();
    // A :: that PastLiteralCast did not take is missing here, and so are || and %, so a body with
    // one of them is refused. So is a semicolon in the middle, as only trailing ones were cut.
    static const char *const symbols[] = {",", ".", "(", ")", "=", "<", ">", "<=", ">=", "<>", "+", "-", "*", "/"};
    // A bare name is folded by its engine, but every name goes out quoted, which stops folding.
    // The stored case has to be put in first: price from Firebird becomes PRICE, Price from
    // PostgreSQL becomes price. A quoted name is taken as written.
    const bool upperFold = from == sdFirebird || from == sdInterBase || from == sdOracle;
    QStringList out;
    for (size_t i = 0; i < end; ++i) {
        const TExpressionToken &t = tokens[i];
        // PostgreSQL spells the type of a literal it keeps: the literal alone says the same.
        const TExpressionToken *literal = nullptr;
        if (const size_t past = PastLiteralCast(tokens, i, end, &literal)) {
            out << (literal->Kind == TExpressionToken::String ? SqlStringLiteral(literal->Text, to) : literal->Text);
            // The loop's own step then lands on the first token after the cast.
            i = past - 1;
            continue;
        }
        switch (t.Kind) {
        case TExpressionToken::Word: {
            bool keyword = false;
            for (const char *k : keywords)
                keyword = keyword || IsWord(t, k);
            // Keywords are settled before the test for a call, so COUNT, UPPER or IN may have a
            // parenthesis behind them while an unknown word may not.
            if (keyword) {
                out << t.Text.toUpper();
                break;
            }
            // A call of a function not every engine has keeps the body with its engine.
            if (i + 1 < end && IsSymbol(tokens[i + 1], "("))
                return QString();
            // A spelling given by spellName wins over the folded name; an empty one means it has
            // none to offer.
            const QString spelled = spellName ? spellName(t.Text) : QString();
            const QString folded = upperFold ? t.Text.toUpper() : from == sdPostgreSQL ? t.Text.toLower() : t.Text;
            out << QuoteSqlIdent(spelled.isEmpty() ? folded : spelled, to);
            break;
        }
        case TExpressionToken::QuotedName: {
            const QString spelled = spellName ? spellName(t.Text) : QString();
            out << QuoteSqlIdent(spelled.isEmpty() ? t.Text : spelled, to);
            break;
        }
        case TExpressionToken::String: out << SqlStringLiteral(t.Text, to); break;
        case TExpressionToken::Number: out << t.Text; break;
        case TExpressionToken::Symbol: {
            bool known = false;
            for (const char *k : symbols)
                known = known || t.Text == QLatin1String(k);
            if (t.Text == QLatin1String("!="))
                known = true;
            if (!known)
                return QString();
            out << (t.Text == QLatin1String("!=") ? QStringLiteral("<>") : t.Text);
            break;
        }
        }
    }
    // Dots and parentheses sit against their neighbours.
    QString s;
    for (int i = 0; i < out.size(); ++i) {
        const QString &w = out[i];
        // The parts SELECT, t, ., a, , and b are joined as SELECT t.a, b. A string literal can't
        // be mistaken for a sign here, since its part still has its quotes.
        const bool tight = w == QLatin1String(".") || w == QLatin1String(",") || w == QLatin1String(")") ||
                           (i > 0 && (out[i - 1] == QLatin1String(".") || out[i - 1] == QLatin1String("(")));
        if (i > 0 && !tight)
            s += QLatin1Char(' ');
        s += w;
    }
    return s;
}

namespace {

// Each "word (...)" clause of a stored CREATE TABLE statement's items, at the item's own level,
// with the column it belongs to (empty for a table constraint's).
std::vector<TSqliteCheck> SqliteTableClauses(const QString &createTable, const char *word)
{
    // The first parenthesis of the statement opens the item list, which is then split at its own
    // commas. For CREATE TABLE t (a INT CHECK (a > 0), CHECK (a < b)) and the word check, the
    // result is a with a > 0, then an empty column with a < b. A statement without a parenthesis
    // gives nothing.
    std::vector<TSqliteCheck> out;
    const std::vector<TExpressionToken> t = TokenizeExpression(createTable, sdSQLite);
    size_t i = 0;
    while (i < t.size() && !IsSymbol(t[i], "("))
        ++i;
    if (i >= t.size())
        return out;
    // The parenthesised text after CHECK at position at (the word), or empty.
    auto condition = [&](size_t at, size_t *after) -> QString {
        if (at + 1 >= t.size() || !IsSymbol(t[at + 1], "("))
            return QString();
        // Starts on the opening parenthesis, so depth is 1 after the first step and reaches 0 at
        // its partner. after is set only when that partner is found.
        int depth = 0;
        for (size_t j = at + 1; j < t.size(); ++j) {
            if (IsSymbol(t[j], "("))
                ++depth;
            else if (IsSymbol(t[j], ")") && --depth == 0) {
                *after = j;
                // For () the closing sign stands right at at + 2 and there is no token to cut,
                // hence the test.
                return j > at + 2 ? createTable.mid(t[at + 2].Start, t[j - 1].End - t[at + 2].Start) : QString();
            }
        }
        return QString();
    };
    // One item, a column definition or a table constraint, from first to end (exclusive).
    auto item = [&](size_t first, size_t end) {
        size_t k = first;
        const bool constraint = k < end && IsWord(t[k], "constraint");
        // Passes over CONSTRAINT and its name, so that k stands on the kind of constraint.
        if (constraint)
            k += 2;
        const bool tableCheck = k < end && IsWord(t[k], "check");
        QString column;
        // What remains is a column definition, whose first token is the name, taken without its
        // quotes. The tests match bare words only, so a column quoted as "primary" is still a
        // column.
        if (!constraint && !tableCheck && k < end && !IsWord(t[k], "primary") && !IsWord(t[k], "unique") &&
            !IsWord(t[k], "foreign"))
            column = t[k].Text;
        int inner = 0;
        for (size_t m = k; m < end; ++m) {
            // Words inside parentheses belong to an expression or a key list and are not clauses
            // of the item, so only those at inner 0 count.
            if (IsSymbol(t[m], "("))
                ++inner;
            else if (IsSymbol(t[m], ")"))
                --inner;
            else if (inner == 0 && IsWord(t[m], word) && QLatin1String(word) == QLatin1String("collate")) {
                // A column's collation is a name, not a parenthesised text.
                if (!column.isEmpty() && m + 1 < end)
                    out.push_back({column, t[m + 1].Text});
                ++m;
            } else if (inner == 0 && IsWord(t[m], word)) {
                size_t after = m;
                const QString c = condition(m, &after);
                if (!c.isEmpty())
                    out.push_back({tableCheck ? QString() : column, c});
                // Jumps to the closing parenthesis, so the loop sees neither sign of the pair and
                // inner stays balanced. When nothing was found, after is still m and the walk goes
                // on with the next token.
                m = after;
            }
        }
    };
    size_t itemStart = i + 1;
    // The list's own parenthesis is already open. A comma splits only at depth 1, so the one in
    // NUMERIC(10,2) does not, and the ) that brings the depth to 0 closes the last item and ends
    // the walk before table options.
    int depth = 1;
    for (size_t j = i + 1; j < t.size(); ++j) {
        if (IsSymbol(t[j], "(")) {
            ++depth;
        } else if (IsSymbol(t[j], ")")) {
            if (--depth == 0) {
                item(itemStart, j);
                break;
            }
        } else if (depth == 1 && IsSymbol(t[j], ",")) {
            item(itemStart, j);
            itemStart = j + 1;
        }
    }
    return out;
}

} // namespace

std::vector<TSqliteCheck> SqliteTableChecks(const QString &createTable) { return SqliteTableClauses(createTable, "check"); }

std::vector<TSqliteCheck> SqliteGeneratedColumns(const QString &createTable)
{
    std::vector<TSqliteCheck> out;
    // A column's AS (...) is its generated expression; no table constraint has one.
    for (TSqliteCheck &c : SqliteTableClauses(createTable, "as"))
        if (!c.Column.isEmpty())
            out.push_back(std::move(c));
    return out;
}

std::vector<TSqliteCheck> SqliteColumnCollations(const QString &createTable)
{
    std::vector<TSqliteCheck> out;
    // The second field holds the name of the collation here, not a condition.
    for (TSqliteCheck &c : SqliteTableClauses(createTable, "collate"))
        if (!c.Column.isEmpty())
            out.push_back(std::move(c));
    return out;
}

// CREATE INDEX i ON t (a DESC, lower(b)) WHERE a > 0 gives the parts a and lower(b), and a > 0 in
// where. An empty list means the statement could not be read as an index, so no half-read list is
// returned. where may be null.
QStringList SqliteIndexParts(const QString &createIndex, QString *where)
{
    // Cleared before any return, so a failed or unfiltered index leaves no condition of an earlier
    // call behind.
    if (where)
        where->clear();
    bool ok = false;
    const std::vector<TExpressionToken> t = TokenizeExpression(createIndex, sdSQLite, &ok);
    if (!ok || t.empty() || !IsWord(t[0], "create"))
        return {};
    // The part list opens at the first parenthesis after ON.
    size_t i = 1;
    while (i < t.size() && !IsWord(t[i], "on"))
        ++i;
    while (i < t.size() && !IsSymbol(t[i], "("))
        ++i;
    if (i >= t.size())
        return {};
    QStringList parts;
    auto take = [&](size_t first, size_t last) { // tokens [first, last)
        // ASC or DESC closes a part; a COLLATE stays with the expression, which it changes.
        while (last > first && (IsWord(t[last - 1], "asc") || IsWord(t[last - 1], "desc")))
            --last;
        // An empty part, as in (a,,b), makes the caller give up the whole list.
        if (last <= first)
            return false;
        parts << createIndex.mid(t[first].Start, t[last - 1].End - t[first].Start).trimmed();
        return true;
    };
    int depth = 0;
    size_t start = i + 1;
    for (++i; i < t.size(); ++i) {
        if (IsSymbol(t[i], "(")) {
            // depth counts only parentheses inside the list. The list's own ) arrives at depth 0,
            // passes the next test and is taken in the last branch, as the end of the last part.
            ++depth;
        } else if (IsSymbol(t[i], ")") && depth > 0) {
            --depth;
        } else if (depth == 0 && (IsSymbol(t[i], ",") || IsSymbol(t[i], ")"))) {
            if (!take(start, i))
                return {};
            start = i + 1;
            if (IsSymbol(t[i], ")"))
                break;
        }
    }
    // The loop ran out without meeting the closing parenthesis.
    if (i >= t.size())
        return {};
    ++i;
    if (i < t.size() && IsWord(t[i], "where") && i + 1 < t.size() && where) {
        size_t last = t.size();
        if (IsSymbol(t[last - 1], ";"))
            --last;
        if (last > i + 1)
            *where = createIndex.mid(t[i + 1].Start, t[last - 1].End - t[i + 1].Start).trimmed();
    }
    return parts;
}

// Steps over the head of the statement and returns the source from the first token after AS:
// CREATE VIEW v (a, b) AS SELECT 1 gives SELECT 1. A head with other words than those tested here
// gives an empty text. Comments directly behind AS are lost, as they give no token, while later
// ones and a final semicolon stay.
QString CreateViewBody(const QString &createView, TSQLDialect dialect)
{
    const std::vector<TExpressionToken> t = TokenizeExpression(createView, dialect);
    size_t i = 0;
    if (i >= t.size() || !IsWord(t[i], "create"))
        return QString();
    ++i;
    if (i + 1 < t.size() && IsWord(t[i], "or") && IsWord(t[i + 1], "alter"))
        i += 2;
    if (i < t.size() && (IsWord(t[i], "temp") || IsWord(t[i], "temporary")))
        ++i;
    if (i >= t.size() || !IsWord(t[i], "view"))
        return QString();
    ++i;
    if (i + 2 < t.size() && IsWord(t[i], "if") && IsWord(t[i + 1], "not") && IsWord(t[i + 2], "exists"))
        i += 3;
    ++i; // the name, maybe qualified
    // Each round passes a dot and the name part behind it, so s.v is taken as one name.
    while (i + 1 < t.size() && IsSymbol(t[i], "."))
        i += 2;
    if (i < t.size() && IsSymbol(t[i], "(")) {
        // The list of column names is passed over by depth and is not part of the result.
        int depth = 0;
        for (; i < t.size(); ++i) {
            if (IsSymbol(t[i], "("))
                ++depth;
            else if (IsSymbol(t[i], ")") && --depth == 0) {
                ++i;
                break;
            }
        }
    }
    // AS needs at least one token behind it, which the line below relies on.
    if (i + 1 >= t.size() || !IsWord(t[i], "as"))
        return QString();
    return createView.mid(t[i + 1].Start).trimmed();
}

} // namespace qv
