/*
 * Turns the tree of WHERE nodes into text. The nodes lie in one flat list and are linked by
 * ParentId: BuildWhereClause starts from the enabled roots, and WhereChildText either formats a
 * condition or goes down into a group through GroupText. An empty text means nothing to write, and
 * each level drops it, so no empty parentheses or dangling AND or OR appear. Values are formatted
 * by their ValueType, and the pattern operators also by dialect.
 */
#include "querybuilder/OstrivelSql.h"

namespace qv {

namespace {

// Indexed by the operator constants, so the order must match them and woSimilarTo must stay the
// last entry; the range checks below rely on that.
const char *const OperatorWords[] = {"=",       "<>",     "<",      ">",  "<=",          ">=",
                                     "LIKE",    "NOT LIKE", "IN",   "NOT IN", "BETWEEN", "IS NULL",
                                     "IS NOT NULL", "EXISTS", "NOT EXISTS", "REGEXP", "SIMILAR TO"};

// How the pattern operators are written where the engine lacks REGEXP or SIMILAR TO.
struct TPatternForms {
    // Each form must hold {col} once and {v} once after it, because Fill looks for them in that
    // order.
    const char *Regexp;   // "{col}" and "{v}" placeholders
    const char *Similar;
};

// Indexed by TSQLDialect.
const TPatternForms PatternForms[SQLDialectCount] = {
    {"{col} SIMILAR TO {v}", "{col} SIMILAR TO {v}"},                                      // Firebird
    {"{col} LIKE {v}  /* no native REGEXP in InterBase */",
     "{col} LIKE {v}  /* no SIMILAR TO in InterBase */"},                                  // InterBase
    {"{col} REGEXP {v}", "{col} REGEXP {v}"},                                              // MySQL
    {"{col} LIKE {v}  /* no native REGEXP in SQL Server */",
     "{col} LIKE {v}  /* no SIMILAR TO in SQL Server */"},                                 // SQL Server
    {"{col} ~ {v}", "{col} SIMILAR TO {v}"},                                               // PostgreSQL
    {"REGEXP_LIKE({col}, {v})", "REGEXP_LIKE({col}, {v})"},                                // Oracle
    {"{col} REGEXP {v}", "{col} REGEXP {v}"},                                              // SQLite
    {"{col} REGEXP {v}", "{col} SIMILAR TO {v}"},                                          // Standard
};

// Accepts an optional sign, digits and at most one dot. Exponents are not taken, so 1e5 ends up as
// a quoted string.
bool IsNumber(const QString &s)
{
    int i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        ++i;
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

// Formats a typed value as a SQL literal. Blank text becomes NULL, and numbers and the listed
// keywords stay bare, so 42 stays 42. Other plain text is quoted with inner quotes doubled:
// O'Brien becomes 'O''Brien'.
QString FormatLiteral(const QString &value)
{
    const QString t = TrimControl(value);
    if (t.isEmpty())
        return QStringLiteral("NULL");
    if (t.size() >= 2 && ((t.front() == QLatin1Char('\'') && t.back() == QLatin1Char('\''))
                          || (t.front() == QLatin1Char('"') && t.back() == QLatin1Char('"'))))
        return t;
    if (IsNumber(t))
        return t;
    static const char *const keywords[] = {"NULL", "TRUE", "FALSE", "CURRENT_DATE", "CURRENT_TIME",
                                           "CURRENT_TIMESTAMP"};
    for (const char *k : keywords)
        if (t.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return t;
    QString e = t;
    e.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + e + QLatin1Char('\'');
}

// Parameters and subqueries are left out because their Value1 is a name or a query, not a literal
// that could stand for NULL.
bool IsEmptyLiteral(const TWhereNode &n)
{
    return n.ValueType != wvParameter && n.ValueType != wvSubquery && TrimControl(n.Value1).isEmpty();
}

QString Fill(const char *form, const QString &col, const QString &v)
{
    QString s = QLatin1String(form);
    const int c = int(s.indexOf(QLatin1String("{col}")));
    s.replace(c, 5, col);
    // The search for {v} starts behind the inserted column, so a column name that itself contains
    // "{v}" is left alone.
    s.replace(s.indexOf(QLatin1String("{v}"), c + col.size()), 3, v);
    return s;
}

} // namespace

QString TQBSqlGenerator::WhereOperatorText(int op) const
{
    if (op < 0 || op > woSimilarTo)
        return QStringLiteral("=");
    return QLatin1String(OperatorWords[op]);
}

QString TQBSqlGenerator::FormatWhereValue(const TWhereNode &node, const QString &value) const
{
    if (node.ValueType == wvSubquery)
        return QLatin1Char('(') + value + QLatin1Char(')');
    if (node.ValueType == wvParameter) {
        // A name typed with its prefix (either style) keeps a single prefix of this dialect.
        QString name = value;
        // Removes one leading prefix of either style, so :id becomes @id for SQL Server and stays
        // :id elsewhere.
        if (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('@')))
            name.remove(0, 1);
        return WhereParamPrefix(Dialect) + name;
    }
    return FormatLiteral(value);
}

// A literal IN list: items split at commas outside quotes, each formatted as one literal.
QString TQBSqlGenerator::FormatInList(const QString &value) const
{
    // Unlike SplitTopLevel, this gives parentheses and backticks no meaning. The text 1, 'a,b', x
    // becomes 1, 'a,b', 'x', and an empty text gives the single item NULL.
    QStringList items;
    QString cur;
    QChar quote;
    for (QChar c : value) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(',')) {
            items.append(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    items.append(cur);
    QStringList out;
    for (const QString &i : items)
        out.append(FormatLiteral(i));
    return out.join(QStringLiteral(", "));
}

// Formats one condition. A null node or a group gives an empty text, which the callers drop;
// groups are written by GroupText.
QString TQBSqlGenerator::BuildWhereCondition(const TWhereNode *node) const
{
    if (!node || node->IsGroup)
        return QString();
    const TQBTable *t = M.FindTable(node->TableId);
    // If the table is not in the model, the condition is kept with ? as its qualifier instead of
    // vanishing from the clause.
    const QString qualifier = t ? Quote(t->Alias.isEmpty() ? t->Name : t->Alias) : QStringLiteral("?");
    const QString col = qualifier + QLatin1Char('.') + Quote(node->Field);
    // Clamped first, so that the switch and WhereOperatorText agree on an unknown operator: both
    // take it as "=".
    const int op = (node->Operator < 0 || node->Operator > woSimilarTo) ? woEqual : node->Operator;

    switch (op) {
    case woIsNull:
        return col + QStringLiteral(" IS NULL");
    case woIsNotNull:
        return col + QStringLiteral(" IS NOT NULL");
    case woExists:
        // EXISTS tests the query in Value1 by itself, so the column is not used.
        return QStringLiteral("EXISTS (") + node->Value1 + QLatin1Char(')');
    case woNotExists:
        return QStringLiteral("NOT EXISTS (") + node->Value1 + QLatin1Char(')');
    case woBetween:
        return col + QStringLiteral(" BETWEEN ") + FormatWhereValue(*node, node->Value1) + QStringLiteral(" AND ")
               + FormatWhereValue(*node, node->Value2);
    case woIn:
    case woNotIn: {
        QString list;
        // Taken as it is, since the parentheses are added below and FormatWhereValue would put a
        // second pair around the query.
        if (node->ValueType == wvSubquery)
            list = node->Value1;
        else if (node->ValueType == wvParameter)
            list = FormatWhereValue(*node, node->Value1);
        else
            list = FormatInList(node->Value1);
        return col + QLatin1Char(' ') + WhereOperatorText(op) + QStringLiteral(" (") + list + QLatin1Char(')');
    }
    case woRegexp:
    case woSimilarTo: {
        const TPatternForms &f = PatternForms[int(Dialect) >= 0 && int(Dialect) < SQLDialectCount ? int(Dialect)
                                                                                                   : int(sdStandard)];
        // The form sets the shape as well as the word: on PostgreSQL a regular expression becomes
        // col ~ value, on Oracle a REGEXP_LIKE call.
        return Fill(op == woRegexp ? f.Regexp : f.Similar, col, FormatWhereValue(*node, node->Value1));
    }
    default:
        // "= NULL" is never true; an empty literal compares with IS [NOT] NULL instead.
        if ((op == woEqual || op == woNotEqual) && IsEmptyLiteral(*node))
            return col + (op == woEqual ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
        return col + QLatin1Char(' ') + WhereOperatorText(op) + QLatin1Char(' ')
               + FormatWhereValue(*node, node->Value1);
    }
}

QString TQBSqlGenerator::WhereChildText(const TWhereNode &node, int depth) const
{
    if (node.IsGroup) {
        // The depth grows by one per nested group and feeds the loop check in GroupText. The
        // parentheses keep a group's OR apart from the AND around it.
        const QString g = GroupText(node.Id, depth + 1);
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
    // An unknown group id falls back to AND.
    const QString sep = (group && group->Logic == wlOr) ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    QStringList texts;
    for (const auto &w : M.WhereNodes) {
        // Skipping a disabled group drops everything below it too, as its children are reached
        // only through it.
        if (w->ParentId != groupId || !w->Enabled)
            continue;
        const QString t = WhereChildText(*w, depth);
        if (!t.isEmpty())
            texts.append(t);
    }
    return texts.join(sep);
}

// Joins the roots, which are the nodes with a negative ParentId, with AND. An OR at the top level
// therefore needs a group around its conditions.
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
    return texts.join(QStringLiteral("\n  AND "));
}

} // namespace qv
