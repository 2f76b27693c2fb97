/*
 * Turns the query builder's tree of conditions into WHERE text for one dialect. BuildWhereClause
 * walks the root nodes, WhereChildText and GroupText recurse into groups, and BuildWhereCondition
 * writes a single condition. Values go through FormatWhereValue, which tells subqueries,
 * parameters and literals apart; a literal is shaped by the kind ValueKind derives from the
 * column's type text. WhereValueProblems walks the same tree on its own and reports literals that
 * do not fit their column, so a value form added to the formatting belongs in that check too.
 */
#include "querybuilder/sql/QuerySql.h"

#include "platform/SQLDialectInfo.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace qv {

namespace {

// Indexed directly by a condition's operator number, so the order has to follow the wo constants.
// SIMILAR TO stays last because woSimilarTo is the upper bound of the range checks.
const char *const OperatorWords[] = {"=",       "<>",     "<",      ">",  "<=",          ">=",
                                     "LIKE",    "NOT LIKE", "IN",   "NOT IN", "BETWEEN", "IS NULL",
                                     "IS NOT NULL", "EXISTS", "NOT EXISTS", "REGEXP", "SIMILAR TO"};

// What a literal must look like for its column, from the column's type text.
enum TValueKind { vkUnknown, vkText, vkNumber, vkBoolean, vkDate, vkTime, vkTimestamp };

struct TKindWord {
    // Must be upper case, since it is searched case-sensitively in the upper-cased type.
    const char *Word;
    TValueKind Kind;
};

// Tried in order on the upper-cased type; the first word it contains decides.
const TKindWord KindWords[] = {
    {"INTERVAL", vkUnknown}, {"POINT", vkUnknown},  {"CHAR", vkText},       {"TEXT", vkText},
    {"CLOB", vkText},        {"STRING", vkText},    {"UUID", vkText},       {"GUID", vkText},
    {"UNIQUEIDENTIFIER", vkText}, {"ENUM", vkText}, {"BOOL", vkBoolean},    {"TIMESTAMP", vkTimestamp},
    {"DATETIME", vkTimestamp}, {"DATE", vkDate},    {"TIME", vkTime},       {"INT", vkNumber},
    {"NUM", vkNumber},       {"DEC", vkNumber},     {"FLOAT", vkNumber},    {"DOUBLE", vkNumber},
    {"REAL", vkNumber},      {"MONEY", vkNumber},   {"SERIAL", vkNumber},
};

// The table order settles overlaps: INTERVAL and POINT both contain INT and would otherwise count
// as numbers, and DATETIME contains both DATE and TIME. For example, varchar(20) contains CHAR
// once upper-cased and gives vkText. A type without a match gives vkUnknown, for which KindProblem
// reports nothing.
TValueKind KindOfType(const QString &type)
{
    const QString u = type.toUpper();
    for (const TKindWord &k : KindWords)
        if (u.contains(QLatin1String(k.Word)))
            return k.Kind;
    return vkUnknown;
}

// Used for columns of unknown kind: an optional sign, digits and at most one dot, with no
// exponent. So 1e5 is written as a string there, while a number column takes it as a number.
bool IsNumber(const QString &s)
{
    int i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        ++i;
    // Empty text or a lone sign ends here.
    if (i >= s.size())
        return false;
    int dots = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('.')) {
            if (++dots > 1)
                return false;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// A number as every engine reads it, exponent included (1e5, -2.5E-3).
bool IsNumericLiteral(const QString &s)
{
    // Static, so the pattern is built once and not for each value. Digits may stand on either side
    // of the dot: "5." and ".5" both pass, a lone dot does not.
    static const QRegularExpression re(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    return re.match(s).hasMatch();
}

bool IsQuoted(const QString &t)
{
    // The length test keeps a single quote character from counting as both the opening and the
    // closing mark.
    return t.size() >= 2 && ((t.front() == QLatin1Char('\'') && t.back() == QLatin1Char('\''))
                             || (t.front() == QLatin1Char('"') && t.back() == QLatin1Char('"')));
}

bool IsWord(const QString &t, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (t.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// These words go into the SQL bare, because in quotes they would be ordinary strings. They suit a
// column of any kind, so they are tested before the kind is looked at.
bool IsNullOrNow(const QString &t) { return IsWord(t, {"NULL", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"}); }

bool IsIsoDate(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto m = re.match(t);
    // The pattern fixes only the shape; QDate then rejects days that do not exist, so 2024-02-30
    // matches but fails.
    return m.hasMatch() && QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid();
}

bool IsIsoTime(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(:(\\d{2})(\\.\\d+)?)?$"));
    const auto m = re.match(t);
    // Group 4 is the seconds without their colon. When they are missing it is empty and toInt
    // gives 0, so 08:30 is tested as 08:30:00.
    return m.hasMatch() && QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(4).toInt()).isValid();
}

bool IsIsoTimestamp(const QString &t)
{
    if (IsIsoDate(t))
        return true;
    const int sep = int(t.indexOf(QRegularExpression(QStringLiteral("[ T]"))));
    // Cut at the first blank or T; trimming the rest allows extra blanks before the time.
    return sep > 0 && IsIsoDate(t.left(sep)) && IsIsoTime(TrimControl(t.mid(sep + 1)));
}

// A date, time or time stamp the value check accepts, in the one text every engine reads
// alike: "2024-1-5" as 2024-01-05, "2024-03-01T08:30" as 2024-03-01 08:30:00, a date for
// a time stamp as its midnight. SQLite compares these as text, so the form must be the
// column's stored one. Empty when the text is none of them.
QString IsoValue(const QString &t, TValueKind kind)
{
    // Groups 1 to 3 are the date, 4 to 6 hour, minute and second, and 7 the fraction with its dot.
    // The time may start the text or follow a separator.
    static const QRegularExpression re(
        QStringLiteral("^(?:(\\d{4})-(\\d{1,2})-(\\d{1,2}))?(?:(?:^|[ T]+)(\\d{1,2}):(\\d{2})(?::(\\d{2})(\\.\\d+)?)?)?$"));
    const auto m = re.match(t);
    // Both halves of the pattern are optional, so empty text would match and has to be turned away
    // here.
    if (t.isEmpty() || !m.hasMatch())
        return QString();
    const bool hasDate = m.capturedLength(1) > 0, hasTime = m.capturedLength(4) > 0;
    // Missing parts read as 0, which makes an invalid date but a valid midnight. Validity is
    // therefore judged only for a half that was typed.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime tm(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if ((hasDate && !d.isValid()) || (hasTime && !tm.isValid()))
        return QString();
    const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
    // The fraction is appended as typed, since tm holds whole seconds only: 8:30:15.250 becomes
    // 08:30:15.250.
    const QString time = tm.toString(QStringLiteral("HH:mm:ss")) + m.captured(7);
    switch (kind) {
    case vkDate:
        // A time part is not cut off silently: "2024-01-05 10:00" gives nothing for a date column.
        return hasDate && !hasTime ? date : QString();
    case vkTime:
        return hasTime && !hasDate ? time : QString();
    case vkTimestamp:
        return !hasDate ? QString() : hasTime ? date + QLatin1Char(' ') + time : date + QStringLiteral(" 00:00:00");
    default:
        return QString();
    }
}

// Why a trimmed, unquoted literal does not fit its column, or empty when it does.
QString KindProblem(const QString &t, TValueKind kind)
{
    // Empty text is written as NULL or IS NULL, and quoted text is taken as the user's own choice
    // of literal, so neither is held against the column's kind.
    if (t.isEmpty() || IsQuoted(t) || IsNullOrNow(t))
        return QString();
    switch (kind) {
    case vkNumber:
        return IsNumericLiteral(t) ? QString() : QStringLiteral("a number");
    case vkBoolean:
        return IsWord(t, {"TRUE", "FALSE", "0", "1"}) ? QString() : QStringLiteral("TRUE or FALSE");
    case vkDate:
        return IsIsoDate(t) ? QString() : QStringLiteral("a date (YYYY-MM-DD)");
    case vkTime:
        return IsIsoTime(t) ? QString() : QStringLiteral("a time (HH:MM[:SS])");
    case vkTimestamp:
        return IsIsoTimestamp(t) ? QString() : QStringLiteral("a timestamp (YYYY-MM-DD[ HH:MM[:SS]])");
    default:
        return QString();
    }
}

// For these operators the value is a pattern, so it is formatted as text and left out of the type
// check even on a number column.
bool IsPatternOperator(int op) { return op == woLike || op == woNotLike || op == woRegexp || op == woSimilarTo; }

bool IsEmptyLiteral(const TWhereNode &n)
{
    return n.ValueType != wvParameter && n.ValueType != wvSubquery && TrimControl(n.Value1).isEmpty();
}

// Puts the column and value into a dialect's form, which must hold {col} before {v}. Each marker
// is replaced once, by position, so marker-like text inside the value is left alone.
QString Fill(const char *form, const QString &col, const QString &v)
{
    QString s = QLatin1String(form);
    const int c = int(s.indexOf(QLatin1String("{col}")));
    s.replace(c, 5, col);
    // The search starts after the inserted column, so a column name that contains "{v}" is not
    // mistaken for the marker.
    s.replace(s.indexOf(QLatin1String("{v}"), c + col.size()), 3, v);
    return s;
}

// The text of a literal the user typed in quotes, or the trimmed text as it stands.
QString Unquoted(const QString &value)
{
    const QString t = TrimControl(value);
    // Only single quotes are removed, and doubled ones inside become one: 'it''s' gives it's.
    if (t.size() >= 2 && t.front() == QLatin1Char('\'') && t.back() == QLatin1Char('\''))
        return t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return t;
}

// A POSIX regular expression, which matches anywhere in the value, as a SIMILAR TO pattern,
// which must match the whole value. Sets `escaped` when the result needs ESCAPE '\'.
QString RegexToSimilar(const QString &re, bool &escaped)
{
    // The range b to e is the pattern without its anchors. "^ab.c" becomes "ab_c%", and "b+"
    // becomes "%b+%".
    qsizetype b = 0, e = re.size();
    const bool anchoredStart = e > 0 && re.at(0) == QLatin1Char('^');
    if (anchoredStart)
        b = 1;
    // A final dollar sign after a backslash is a literal character, not an anchor, so it stays in
    // the range.
    const bool anchoredEnd = e > b && re.at(e - 1) == QLatin1Char('$') && !(e - b >= 2 && re.at(e - 2) == QLatin1Char('\\'));
    if (anchoredEnd)
        --e;
    QString out;
    bool alternation = false;
    int depth = 0;
    for (qsizetype i = b; i < e; ++i) {
        const QChar c = re.at(i);
        if (c == QLatin1Char('\\') && i + 1 < e) {
            const QChar d = re.at(++i);
            if (d == QLatin1Char('d'))
                out += QStringLiteral("[[:DIGIT:]]");
            else if (d == QLatin1Char('w'))
                out += QStringLiteral("[[:ALNUM:]_]");
            else if (d == QLatin1Char('s'))
                out += QStringLiteral("[[:SPACE:]]");
            else if (QStringLiteral("%_\\[]()|*+?{}^-").contains(d)) {
                // These characters have a meaning in SIMILAR TO, so they keep a backslash, and the
                // caller must then add the ESCAPE clause.
                out += QLatin1Char('\\') + QString(d);
                escaped = true;
            } else {
                out += d;  // an escaped character that SIMILAR TO reads literally anyway, such as "."
            }
        } else if (c == QLatin1Char('.')) {
            out += QLatin1Char('_');
        } else if (c == QLatin1Char('%') || c == QLatin1Char('_')) {
            // Plain characters in a regular expression but wildcards in SIMILAR TO: "50%" becomes
            // "%50\%%".
            out += QLatin1Char('\\') + QString(c);
            escaped = true;
        } else if (c == QLatin1Char('[')) {
            // A bracket expression reads the same in both languages.
            qsizetype j = i + 1;
            if (j < e && re.at(j) == QLatin1Char('^'))
                ++j;
            // A closing bracket directly after the opening one, or after the caret, is a member of
            // the set and does not end it, as in "[]a]".
            if (j < e && re.at(j) == QLatin1Char(']'))
                ++j;
            while (j < e && re.at(j) != QLatin1Char(']'))
                ++j;
            // The min caps the copy at e when the bracket is never closed. Setting i to j lets the
            // loop go on after the bracket.
            out += re.mid(i, std::min(j + 1, e) - i);
            i = j;
        } else {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (c == QLatin1Char('|') && depth == 0)
                alternation = true;
            out += c;
        }
    }
    // Without the parentheses the added % would belong to the outer branches only: "a|b" has to
    // become "%(a|b)%", not "%a|b%".
    if (alternation && !(anchoredStart && anchoredEnd))
        out = QLatin1Char('(') + out + QLatin1Char(')');
    return (anchoredStart ? QString() : QStringLiteral("%")) + out + (anchoredEnd ? QString() : QStringLiteral("%"));
}

// A SIMILAR TO pattern as a regular expression anchored at both ends.
QString SimilarToRegex(const QString &p)
{
    // The group makes both anchors apply to the whole pattern; without it "a|b" would read as
    // "^a|b$". A pattern "a%.b_" becomes "^(a.*\.b.)$".
    QString out = QStringLiteral("^(");
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('%')) {
            out += QStringLiteral(".*");
        } else if (c == QLatin1Char('_')) {
            out += QLatin1Char('.');
        } else if (c == QLatin1Char('\\') && i + 1 < p.size()) {
            const QChar d = p.at(++i);
            // The backslash is dropped before letters and digits, because a regular expression
            // would read \d as a class and \1 as a back reference. Other characters keep it and
            // stay literal.
            out += d.isLetterOrNumber() ? QString(d) : QLatin1Char('\\') + QString(d);
        } else if (c == QLatin1Char('[')) {
            qsizetype j = i + 1;
            if (j < p.size() && p.at(j) == QLatin1Char('^'))
                ++j;
            // As in RegexToSimilar, a leading closing bracket belongs to the set.
            if (j < p.size() && p.at(j) == QLatin1Char(']'))
                ++j;
            while (j < p.size() && p.at(j) != QLatin1Char(']'))
                ++j;
            out += p.mid(i, std::min(j + 1, p.size()) - i);
            i = j;
        } else if (c == QLatin1Char('.')) {
            out += QStringLiteral("\\.");  // a plain character in SIMILAR TO
        } else {
            out += c;
        }
    }
    return out + QStringLiteral(")$");
}

} // namespace

QString TQBSqlGenerator::WhereOperatorText(int op) const
{
    // An operator number outside the table falls back to equality, as BuildWhereCondition does.
    if (op < 0 || op > woSimilarTo)
        return QStringLiteral("=");
    return QLatin1String(OperatorWords[op]);
}

// Writes one value of a condition. The value is passed apart from the node because BETWEEN calls
// this twice, with Value1 and then Value2.
QString TQBSqlGenerator::FormatWhereValue(const TWhereNode &node, const QString &value) const
{
    if (node.ValueType == wvSubquery)
        return QLatin1Char('(') + value + QLatin1Char(')');
    if (node.ValueType == wvParameter) {
        // A name typed with its prefix (either style) keeps a single prefix of this dialect.
        auto bare = [](QString name) {
            if (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('@')))
                name.remove(0, 1);
            return name;
        };
        // The names of the whole tree are made plain together, in node order, so two
        // conditions never share a parameter unless they were given the same name.
        TParamNames names;
        // The names are registered afresh on every call, always in the same order, so separate
        // calls agree on them. Disabled conditions are included too, so switching one off does not
        // change what is registered.
        for (const auto &w : M.WhereNodes)
            if (!w->IsGroup && w->ValueType == wvParameter) {
                names.Of(bare(w->Value1));
                // Value2 counts only for BETWEEN; a leftover there must not take up a name.
                if (w->Operator == woBetween)
                    names.Of(bare(w->Value2));
            }
        return WhereParamPrefix(Dialect) + names.Of(bare(value));
    }
    return FormatLiteralValue(value, IsPatternOperator(node.Operator) ? vkText : ValueKind(node));
}

// Returns an int because TValueKind is local to this file; callers cast it back. An unknown table
// or field gives vkUnknown, so the literal is then judged by its looks alone.
int TQBSqlGenerator::ValueKind(const TWhereNode &node) const
{
    const TQBTable *t = M.FindTable(node.TableId);
    if (!t)
        return vkUnknown;
    for (const TQBField &f : t->Fields)
        if (f.Name == node.Field)
            return KindOfType(f.Type);
    return vkUnknown;
}

// A literal as its column reads it: text columns take a string, number columns a number;
// a column of unknown type gets a number for what looks like one and a string otherwise.
QString TQBSqlGenerator::FormatLiteralValue(const QString &value, int kind) const
{
    const QString t = TrimControl(value);
    if (t.isEmpty())
        return QStringLiteral("NULL");
    if (IsNullOrNow(t))
        return t;
    const bool dated = kind == vkDate || kind == vkTimestamp || kind == vkTime;
    // Quoted text passes through as typed, except a single-quoted value for a date or time column,
    // which goes on so that '2024-1-5' is also brought to 2024-01-05.
    if (IsQuoted(t) && !(dated && t.front() == QLatin1Char('\'')))
        return t;
    const bool truth = IsWord(t, {"TRUE", "FALSE"});
    switch (kind) {
    case vkText:
        break;
    case vkDate:
    case vkTime:
    case vkTimestamp: {
        const QString iso = IsoValue(IsQuoted(t) ? Unquoted(t) : t, TValueKind(kind));
        // Text that is no valid date or time is still written as a string; reporting it is left to
        // WhereValueProblems.
        if (iso.isEmpty())
            return IsQuoted(t) ? t : StringLiteral(t);
        // With typed literals a date column gets DATE '2024-01-05'. Time columns get the plain
        // string in every dialect.
        if (kind != vkTime && DialectInfo(Dialect).Select.TypedDateLiterals)
            return (kind == vkDate ? QStringLiteral("DATE ") : QStringLiteral("TIMESTAMP ")) + StringLiteral(iso);
        return StringLiteral(iso);
    }
    case vkNumber:
        if (IsNumericLiteral(t))
            return t;
        // Text that is not a number leaves the switch and is written as a quoted string.
        break;
    case vkBoolean:
        // 1 and 0 mean true and false here; an engine with a boolean type compares with its words only.
        if (truth || t == QLatin1String("0") || t == QLatin1String("1")) {
            const TLiteralForms &words = DialectInfo(Dialect).Literals;
            return QLatin1String(t == QLatin1String("1") || IsWord(t, {"TRUE"}) ? words.True : words.False);
        }
        break;
    default:
        // For an unknown kind, 42 and TRUE stay bare while abc becomes 'abc'.
        if (IsNumber(t) || truth)
            return t;
    }
    return StringLiteral(t);
}

// Quotes text for the dialect by doubling single quotes, so it's becomes 'it''s'. The text must
// arrive unquoted, or its own quotes would be doubled as well.
QString TQBSqlGenerator::StringLiteral(const QString &text) const
{
    QString e = text;
    e.replace(QLatin1Char('\''), QLatin1String("''"));
    // Where the engine treats a backslash as an escape, a single one would swallow the next
    // character, even the closing quote.
    if (DialectInfo(Dialect).Quoting.BackslashEscapes)
        e.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return QLatin1Char('\'') + e + QLatin1Char('\'');
}

// A literal IN list: items split at commas outside quotes and parentheses, each one literal.
QString TQBSqlGenerator::FormatInList(const QString &value, int kind) const
{
    QStringList out;
    // Each item is formatted on its own, so "1, 2" stays 1, 2 for a number column and becomes '1',
    // '2' for a text column.
    for (const QString &i : SplitTopLevel(value))
        out.append(FormatLiteralValue(i, kind));
    return out.join(QStringLiteral(", "));
}

// Writes REGEXP and SIMILAR TO through the dialect's form. When the engine has only the other
// pattern language, a literal is translated first.
QString TQBSqlGenerator::PatternCondition(const TWhereNode &node, const QString &col, int op) const
{
    const TPatternForms &f = DialectInfo(Dialect).Patterns;
    const char *form = op == woRegexp ? f.Regexp : f.Similar;
    const bool literal = node.ValueType != wvParameter && node.ValueType != wvSubquery;
    const QString typed = TrimControl(node.Value1);
    // Parameters and subqueries have no pattern text to translate here, and an empty value or NULL
    // is not a pattern, so these fill the form directly.
    if (!literal || typed.isEmpty() || IsNullOrNow(typed))
        return Fill(form, col, FormatWhereValue(node, node.Value1));
    if (op == woRegexp && f.RegexpAsSimilar) {
        bool escaped = false;
        // Unquoted first, so the user's own quotes do not become part of the pattern;
        // StringLiteral adds fresh ones.
        const QString similar = RegexToSimilar(Unquoted(node.Value1), escaped);
        return Fill(form, col, StringLiteral(similar))
               + (escaped ? QStringLiteral(" ESCAPE '\\'") : QString());
    }
    if (op == woSimilarTo && f.SimilarAsRegexp)
        return Fill(form, col, StringLiteral(SimilarToRegex(Unquoted(node.Value1))));
    return Fill(form, col, FormatWhereValue(node, node.Value1));
}

// Writes one condition without outer parentheses. A null node or a group gives empty text, and
// groups are handled by WhereChildText.
QString TQBSqlGenerator::BuildWhereCondition(const TWhereNode *node) const
{
    if (!node || node->IsGroup)
        return QString();
    const TQBTable *t = M.FindTable(node->TableId);
    // A table with an alias must be addressed by it, since SQL hides the original name. A
    // condition whose table is not found shows "?" as its qualifier.
    const QString qualifier = t ? Quote(t->Alias.isEmpty() ? t->Name : t->Alias) : QStringLiteral("?");
    const QString col = qualifier + QLatin1Char('.') + Quote(node->Field);
    const int op = (node->Operator < 0 || node->Operator > woSimilarTo) ? woEqual : node->Operator;

    switch (op) {
    case woIsNull:
        return col + QStringLiteral(" IS NULL");
    case woIsNotNull:
        return col + QStringLiteral(" IS NOT NULL");
    case woExists:
        // EXISTS takes Value1 as subquery text whatever the value type is, and the column is not
        // used.
        return QStringLiteral("EXISTS (") + node->Value1 + QLatin1Char(')');
    case woNotExists:
        return QStringLiteral("NOT EXISTS (") + node->Value1 + QLatin1Char(')');
    case woBetween:
        return col + QStringLiteral(" BETWEEN ") + FormatWhereValue(*node, node->Value1) + QStringLiteral(" AND ")
               + FormatWhereValue(*node, node->Value2);
    case woIn:
    case woNotIn: {
        QString list;
        if (node->ValueType == wvSubquery)
            list = node->Value1;
        else if (node->ValueType == wvParameter)
            list = FormatWhereValue(*node, node->Value1);
        else
            list = FormatInList(node->Value1, ValueKind(*node));
        return col + QLatin1Char(' ') + WhereOperatorText(op) + QStringLiteral(" (") + list + QLatin1Char(')');
    }
    case woRegexp:
    case woSimilarTo:
        return PatternCondition(*node, col, op);
    default:
        // "= NULL" is never true; an empty literal compares with IS [NOT] NULL instead.
        if ((op == woEqual || op == woNotEqual) && IsEmptyLiteral(*node))
            return col + (op == woEqual ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
        return col + QLatin1Char(' ') + WhereOperatorText(op) + QLatin1Char(' ')
               + FormatWhereValue(*node, node->Value1);
    }
}

// Returns one message for each literal that does not fit its column, and an empty list when all
// fit. Starting at -1 selects the root nodes.
QStringList TQBSqlGenerator::WhereValueProblems() const
{
    QStringList out;
    CollectValueProblems(-1, 0, out);
    return out;
}

void TQBSqlGenerator::CollectValueProblems(int parentId, int depth, QStringList &out) const
{
    // Properly nested groups cannot go deeper than there are nodes, so this ends the recursion
    // when ids form a loop.
    if (depth > int(M.WhereNodes.size()))
        return;
    for (const auto &w : M.WhereNodes) {
        // Any negative ParentId marks a root, not only -1.
        const bool child = parentId < 0 ? w->ParentId < 0 : w->ParentId == parentId;
        // Skipping a disabled group also skips everything inside it, as the generated text does.
        if (!child || !w->Enabled)
            continue;
        if (w->IsGroup) {
            CollectValueProblems(w->Id, depth + 1, out);
            continue;
        }
        const int op = (w->Operator < 0 || w->Operator > woSimilarTo) ? woEqual : w->Operator;
        // These have no literal to hold against the column: the value is a parameter, a subquery
        // or a pattern, or the operator does not compare the column with one.
        if (w->ValueType == wvParameter || w->ValueType == wvSubquery || IsPatternOperator(op) || op == woIsNull
            || op == woIsNotNull || op == woExists || op == woNotExists)
            continue;
        const TValueKind kind = TValueKind(ValueKind(*w));
        QStringList values;
        // An IN list is checked item by item, so one wrong entry is reported by itself.
        if (op == woIn || op == woNotIn)
            values = SplitTopLevel(w->Value1);
        else
            values << w->Value1;
        if (op == woBetween)
            values << w->Value2;
        for (const QString &v : values) {
            const QString t = TrimControl(v);
            const QString what = KindProblem(t, kind);
            if (what.isEmpty())
                continue;
            const TQBTable *table = M.FindTable(w->TableId);
            QString type;
            // The table is certain to exist here: without it ValueKind gives vkUnknown,
            // KindProblem returns nothing and the loop has already moved on.
            for (const TQBField &f : table->Fields)
                if (f.Name == w->Field) {
                    type = f.Type;
                    break;
                }
            out << QStringLiteral("ERROR: value '") + t + QStringLiteral("' for ") + table->Name + QLatin1Char('.')
                       + w->Field + QStringLiteral(" (") + type + QStringLiteral(") is not ") + what
                       + QStringLiteral(" -- the statement is not written");
        }
    }
}

QString TQBSqlGenerator::WhereChildText(const TWhereNode &node, int depth) const
{
    if (node.IsGroup) {
        const QString g = GroupText(node.Id, depth + 1);
        // The parentheses keep an OR group whole between ANDs: a AND (b OR c). A group without
        // text is dropped, so no "()" is written.
        return g.isEmpty() ? QString() : QLatin1Char('(') + g + QLatin1Char(')');
    }
    return BuildWhereCondition(&node);
}

QString TQBSqlGenerator::BuildWhereGroup(int groupId) const { return GroupText(groupId, 0); }

QString TQBSqlGenerator::GroupText(int groupId, int depth) const
{
    // A loaded state may hold a group inside itself; deeper than the list is long means a loop.
    if (depth > int(M.WhereNodes.size()))
        return QString();
    const TWhereNode *group = M.FindWhereNode(groupId);
    // A group id that is not found joins with AND.
    const QString sep = (group && group->Logic == wlOr) ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    QStringList texts;
    for (const auto &w : M.WhereNodes) {
        // Children are found by ParentId, so their order in the text is their order in WhereNodes.
        if (w->ParentId != groupId || !w->Enabled)
            continue;
        const QString t = WhereChildText(*w, depth);
        if (!t.isEmpty())
            texts.append(t);
    }
    return texts.join(sep);
}

// Returns the conditions without the word WHERE, or empty text when nothing is enabled.
QString TQBSqlGenerator::BuildWhereClause() const
{
    QStringList texts;
    for (const auto &w : M.WhereNodes) {
        if (w->ParentId >= 0 || !w->Enabled)
            continue;
        const QString t = WhereChildText(*w, 0);
        if (!t.isEmpty())
            texts.append(t);
    }
    // Root conditions are always joined with AND, one to a line; an OR needs a group.
    return texts.join(QStringLiteral("\n  AND "));
}

} // namespace qv
