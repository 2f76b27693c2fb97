/*
 * Turns a Firebird statement into one whose scaled integers, times and time stamps come back as
 * VARCHAR. FirebirdReadShape picks the rewrite from the tokens, and the rewrite then tokenizes the
 * same text again. For RETURNING and EXECUTE BLOCK the described columns are matched to the
 * statement's own items by position, so the description must come from that very text; a procedure
 * call is wrapped in a new block instead. Changes are gathered as edits at positions of the given
 * text and put in together by Apply. An empty answer means the text was not as expected, and the
 * caller has to run the original.
 */
#include "editor/results/ExactFirebirdSql.h"

#include "editor/exec/SQLExecStatement.h"
#include "platform/StatementTokenizer.h"
#include "platform/SqlKeywords.h"

#include <algorithm>

namespace qv {

namespace {

constexpr TSQLDialect Fb = sdFirebird;

// The names the rewrites give their own outputs and inputs: no user's name looks like them.
QString OutputName(int i) { return QStringLiteral("QV_EXACT_%1").arg(i + 1); }
QString InputName(int i) { return QStringLiteral("QV_EXACT_IN_%1").arg(i + 1); }

bool Is(const TStatementToken &t, const char *upper)
{
    return (t.Kind == TStatementToken::Word || t.Kind == TStatementToken::Symbol) && t.Upper == QLatin1String(upper);
}

// One past the token's last character, so End(b) - a.Pos is the length of the text from a through
// b.
int End(const TStatementToken &t) { return t.Pos + t.Length; }

// A piece of text put in place of [Pos, Pos + Length).
struct TEdit {
    int Pos, Length;
    QString Text;
};

// The edits go in from the back of the text to the front: each one moves only what stands behind
// it, so every position can refer to the text as given. With edits at 5 and 20, the one at 20 goes
// first and 5 still holds. Edits must not overlap.
QString Apply(QString sql, std::vector<TEdit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const TEdit &a, const TEdit &b) { return a.Pos > b.Pos; });
    for (const TEdit &e : edits)
        sql.replace(e.Pos, e.Length, e.Text);
    return sql;
}

// The ranges [first, last) of tokens between separating commas at the given depth.
std::vector<std::pair<int, int>> Items(const QVector<TStatementToken> &t, int from, int to, int depth)
{
    // Tokens "a , b" at 0 to 2 give {0, 1} and {2, 3}. An empty range gives one empty item, not
    // none, so callers check first < last before they read a token of it.
    std::vector<std::pair<int, int>> out;
    int start = from;
    for (int k = from; k < to; ++k)
        if (t[k].Depth == depth && Is(t[k], ",")) {
            out.push_back({start, k});
            start = k + 1;
        }
    out.push_back({start, to});
    return out;
}

// The closing parenthesis of the one at open.
int Closing(const QVector<TStatementToken> &t, int open)
{
    // Matching is by depth, which relies on the tokenizer giving both parentheses of a pair the
    // same one. An unclosed parenthesis gives -1.
    for (int k = open + 1; k < t.size(); ++k)
        if (Is(t[k], ")") && t[k].Depth == t[open].Depth)
            return k;
    return -1;
}

bool AnyNeedsText(const QVector<TFbColumnInfo> &columns)
{
    return std::any_of(columns.begin(), columns.end(), [](const TFbColumnInfo &c) { return FirebirdTextLength(c) > 0; });
}

// Whether the token may be an item's alias, and the one before it may end a value.
bool IsAlias(const TStatementToken &t)
{
    if (t.Kind == TStatementToken::QuotedName)
        return true;
    // Numbers come as words too, hence the digit test; a reserved word may belong to the
    // expression itself and is not taken for a name.
    return t.Kind == TStatementToken::Word && !t.Upper.front().isDigit() && !IsReservedSqlWord(t.Upper, Fb);
}
bool EndsValue(const TStatementToken &t)
{
    // Keeps "A + B" from being read as the value "A +" with the alias B: an operator cannot end a
    // value.
    return t.Kind == TStatementToken::Word || t.Kind == TStatementToken::QuotedName || t.Kind == TStatementToken::Literal || Is(t, ")");
}

} // namespace

int FirebirdTextLength(const TFbColumnInfo &c)
{
    switch (c.SqlType) {
    case FbSqlShort:
    case FbSqlLong:
    case FbSqlInt64: return c.Scale > 0 ? 24 : 0; // a sign, 19 digits and the point
    // The form "2024-01-31 12:34:56.7890" takes 24 characters and a bare time 13, so both lengths
    // leave room.
    case FbSqlTimestamp: return 32;
    case FbSqlTime: return 16;
    default: return 0;
    }
}

TFbReadShape FirebirdReadShape(const QString &sql)
{
    if (IsPlainQuery(sql, Fb))
        return TFbReadShape::Query;
    const QVector<TStatementToken> t = TokenizeStatement(sql, Fb);
    if (t.size() < 2 || t[0].Kind != TStatementToken::Word)
        return TFbReadShape::None;
    // Has to come before the semicolon test below, which would turn a block away for the
    // semicolons of its body.
    if (Is(t[0], "EXECUTE") && Is(t[1], "BLOCK"))
        return TFbReadShape::Block;
    // Only a block holds statements of its own.
    for (const TStatementToken &k : t)
        if (k.Depth == 0 && Is(k, ";"))
            return TFbReadShape::None;
    if (Is(t[0], "EXECUTE"))
        return Is(t[1], "PROCEDURE") ? TFbReadShape::Procedure : TFbReadShape::None;
    if (Is(t[0], "INSERT") || Is(t[0], "UPDATE") || Is(t[0], "DELETE"))
        for (const TStatementToken &k : t)
            if (k.Depth == 0 && Is(k, "RETURNING"))
                return TFbReadShape::Returning;
    return TFbReadShape::None;
}

QString FirebirdTypeText(const TFbColumnInfo &c, const TFbCharsets &charsets)
{
    auto charset = [&]() -> const TFbCharset * {
        const auto it = charsets.constFind(c.Charset);
        return it == charsets.constEnd() ? nullptr : &*it;
    };
    switch (c.SqlType) {
    case FbSqlShort:
    case FbSqlLong:
    case FbSqlInt64: {
        if (c.Scale <= 0)
            return QLatin1String(c.SqlType == FbSqlShort ? "SMALLINT" : c.SqlType == FbSqlLong ? "INTEGER" : "BIGINT");
        // The highest precision Firebird stores in an integer of that size, so the declared type
        // holds what the column holds: an FbSqlLong of scale 2 becomes NUMERIC(9,2).
        const int precision = c.SqlType == FbSqlShort ? 4 : c.SqlType == FbSqlLong ? 9 : 18;
        return QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(c.Scale);
    }
    case FbSqlFloat: return QStringLiteral("FLOAT");
    case FbSqlDouble: return QStringLiteral("DOUBLE PRECISION");
    case FbSqlDate: return QStringLiteral("DATE");
    case FbSqlTime: return QStringLiteral("TIME");
    case FbSqlTimestamp: return QStringLiteral("TIMESTAMP");
    case FbSqlBoolean: return QStringLiteral("BOOLEAN");
    case FbSqlText:
    case FbSqlVarying: {
        const TFbCharset *cs = charset();
        // Length counts bytes while a declaration counts characters: 80 bytes in a set of 4 bytes
        // a character give 20. A remainder means that the length and the set do not fit together,
        // and no type is given.
        if (!cs || cs->Bytes <= 0 || c.Length <= 0 || c.Length % cs->Bytes != 0)
            return QString();
        return QStringLiteral("%1(%2) CHARACTER SET %3")
            .arg(QLatin1String(c.SqlType == FbSqlText ? "CHAR" : "VARCHAR"))
            .arg(c.Length / cs->Bytes)
            .arg(cs->Name);
    }
    case FbSqlBlob: {
        QString text = QStringLiteral("BLOB SUB_TYPE %1").arg(c.SubType);
        if (c.SubType == 1) {
            const TFbCharset *cs = charset();
            if (!cs)
                return QString();
            text += QStringLiteral(" CHARACTER SET ") + cs->Name;
        }
        return text;
    }
    default: return QString();
    }
}

QString FirebirdReturningRead(const QString &sql, const QVector<TFbColumnInfo> &columns)
{
    if (!AnyNeedsText(columns))
        return QString();
    const QVector<TStatementToken> t = TokenizeStatement(sql, Fb);
    int from = -1, to = int(t.size());
    for (int k = 0; k < t.size(); ++k) {
        if (t[k].Depth != 0)
            continue;
        // Until RETURNING is met an INTO is passed over, so the one of INSERT INTO does not end
        // the list.
        if (from < 0 && Is(t[k], "RETURNING"))
            from = k + 1;
        else if (from >= 0 && (Is(t[k], "INTO") || Is(t[k], ";")))
            to = k;
    }
    if (from < 0 || from >= to)
        return QString();
    const auto items = Items(t, from, to, 0);
    // A * that stands for several columns is one item here, so the counts differ and the statement
    // is left alone.
    if (items.size() != size_t(columns.size()))
        return QString();
    std::vector<TEdit> edits;
    for (int i = 0; i < columns.size(); ++i) {
        const int length = FirebirdTextLength(columns[i]);
        const auto [a, b] = items[size_t(i)];
        if (length == 0)
            continue;
        if (a >= b)
            return QString();
        // The value without its alias ("x AS name", "x name"): the cast goes around the value.
        int e = b;
        // For "PRICE * 2 AS NET" the value ends before AS, for "PRICE NET" before NET, and "PRICE
        // + NET" stays whole because + ends no value. The size checks make sure that at least one
        // token is left as the value.
        if (b - a >= 2 && IsAlias(t[b - 1])) {
            if (Is(t[b - 2], "AS") && b - a >= 3)
                e = b - 2;
            else if (EndsValue(t[b - 2]))
                e = b - 1;
        }
        const QString value = sql.mid(t[a].Pos, End(t[e - 1]) - t[a].Pos);
        // Only the value is replaced, so an alias stays behind the cast: "CAST(PRICE * 2 AS
        // VARCHAR(24)) AS NET". A value without an alias loses its name to the cast, and
        // TExactRead::Fields puts the described name back.
        edits.push_back({t[a].Pos, End(t[e - 1]) - t[a].Pos, QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(value).arg(length)});
    }
    return Apply(sql, edits);
}

QString FirebirdBlockRead(const QString &sql, const QVector<TFbColumnInfo> &columns)
{
    if (!AnyNeedsText(columns))
        return QString();
    const QVector<TStatementToken> t = TokenizeStatement(sql, Fb);
    if (t.size() < 3 || !Is(t[0], "EXECUTE") || !Is(t[1], "BLOCK"))
        return QString();
    int i = 2;
    if (Is(t[i], "(")) {
        // Closing's -1 becomes 0 here, which the next test catches.
        i = Closing(t, i) + 1;
        if (i <= 0)
            return QString();
    }
    if (i + 1 >= t.size() || !Is(t[i], "RETURNS") || !Is(t[i + 1], "("))
        return QString();
    const int open = i + 1, close = Closing(t, open);
    if (close < 0 || close + 1 >= t.size() || !Is(t[close + 1], "AS"))
        return QString();
    const int as = close + 1;
    const auto outputs = Items(t, open + 1, close, 1);
    if (outputs.size() != size_t(columns.size()))
        return QString();
    // The main body is the last BEGIN ... END at the top: sub-routines declared
    // before it have bodies of their own, whose SUSPEND is theirs.
    int level = 0, body = -1;
    for (int k = as + 1; k < t.size(); ++k) {
        if (t[k].Kind != TStatementToken::Word)
            continue;
        // CASE is counted because it closes with END as well. "BEGIN x = CASE ... END; END" goes
        // through levels 1, 2, 1 and 0, and body stays on the BEGIN. A level other than 0 at the
        // end means the words did not pair up.
        if (Is(t[k], "BEGIN") || Is(t[k], "CASE")) {
            if (level == 0 && Is(t[k], "BEGIN"))
                body = k;
            ++level;
        } else if (Is(t[k], "END")) {
            --level;
        }
    }
    if (body < 0 || level != 0)
        return QString();
    std::vector<TEdit> edits;
    QString declarations, copies;
    for (int c = 0; c < columns.size(); ++c) {
        const int length = FirebirdTextLength(columns[c]);
        const auto [a, b] = outputs[size_t(c)];
        if (length == 0)
            continue;
        if (b - a < 2 || (t[a].Kind != TStatementToken::Word && t[a].Kind != TStatementToken::QuotedName))
            return QString();
        const QString declared = sql.mid(t[a].Pos, End(t[b - 1]) - t[a].Pos);
        const QString name = sql.mid(t[a].Pos, t[a].Length);
        // A first output "PRICE NUMERIC(18,2)" becomes "QV_EXACT_1 VARCHAR(24)" in RETURNS, and
        // "DECLARE VARIABLE PRICE NUMERIC(18,2);" goes behind AS. The body can therefore go on
        // assigning to PRICE; the conversion to text happens in the copy.
        edits.push_back({t[a].Pos, End(t[b - 1]) - t[a].Pos, QStringLiteral("%1 VARCHAR(%2)").arg(OutputName(c)).arg(length)});
        declarations += QStringLiteral("\nDECLARE VARIABLE ") + declared + QLatin1Char(';');
        copies += OutputName(c) + QStringLiteral(" = ") + name + QStringLiteral("; ");
    }
    // A length of 0 makes this an insertion: the new variables stand right behind AS, ahead of the
    // block's own declarations.
    edits.push_back({End(t[as]), 0, declarations + QLatin1Char('\n')});
    for (int k = body + 1; k < t.size(); ++k) {
        if (t[k].Kind != TStatementToken::Word || !Is(t[k], "SUSPEND"))
            continue;
        if (k + 1 >= t.size() || !Is(t[k + 1], ";"))
            return QString();
        // The copies and the SUSPEND are wrapped in BEGIN ... END so that they stay one statement
        // where SUSPEND alone is the body of an IF or a loop.
        edits.push_back({t[k].Pos, End(t[k + 1]) - t[k].Pos, QStringLiteral("BEGIN ") + copies + QStringLiteral("SUSPEND; END")});
    }
    return Apply(sql, edits);
}

QString FirebirdProcedureRead(const QString &sql, const QVector<TFbColumnInfo> &columns, const QVector<TFbColumnInfo> &inputs,
                              const TFbCharsets &charsets)
{
    if (!AnyNeedsText(columns))
        return QString();
    const QVector<TStatementToken> t = TokenizeStatement(sql, Fb);
    if (t.size() < 3 || !Is(t[0], "EXECUTE") || !Is(t[1], "PROCEDURE"))
        return QString();
    const int restPos = t[2].Pos;
    const QVector<TParamUse> uses = ScanParameterUses(sql, Fb);
    // Uses and described inputs are paired by position, so unequal counts leave no way to tell
    // which type belongs to which use.
    if (uses.size() != inputs.size())
        return QString();
    QStringList inDecls;
    std::vector<TEdit> edits;
    for (int k = 0; k < uses.size(); ++k) {
        const QString type = FirebirdTypeText(inputs[k], charsets);
        if (type.isEmpty() || uses[k].Pos < restPos)
            return QString();
        // The placeholder moves from the call into the block's header, as in "QV_EXACT_IN_1
        // INTEGER = ?". The uses keep their order, and with it the order in which values are
        // bound.
        inDecls << InputName(k) + QLatin1Char(' ') + type + QStringLiteral(" = ") + sql.mid(uses[k].Pos, uses[k].Length);
        // The uses were found in the whole statement, while Apply works on the text from the
        // procedure's name on, so the positions are shifted by restPos.
        edits.push_back({uses[k].Pos - restPos, uses[k].Length, InputName(k)});
    }
    QStringList outDecls, names;
    for (int c = 0; c < columns.size(); ++c) {
        const int length = FirebirdTextLength(columns[c]);
        // The new block has to declare every output, so a column that needs no text still stops
        // the rewrite if its type cannot be written.
        const QString type = length > 0 ? QStringLiteral("VARCHAR(%1)").arg(length) : FirebirdTypeText(columns[c], charsets);
        if (type.isEmpty())
            return QString();
        outDecls << OutputName(c) + QLatin1Char(' ') + type;
        names << OutputName(c);
    }
    // The procedure's own text stands on lines of its own: a closing comment of it ends there.
    return QStringLiteral("EXECUTE BLOCK") + (inDecls.isEmpty() ? QString() : QStringLiteral(" (") + inDecls.join(QStringLiteral(", ")) + QLatin1Char(')')) +
           QStringLiteral("\nRETURNS (") + outDecls.join(QStringLiteral(", ")) + QStringLiteral(")\nAS\nBEGIN\nEXECUTE PROCEDURE ") +
           Apply(sql.mid(restPos), edits) + QStringLiteral("\nRETURNING_VALUES ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(";\nSUSPEND;\nEND");
}

} // namespace qv
