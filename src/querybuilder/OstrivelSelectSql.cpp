/*
 * Turns the diagram model into one SELECT statement for the chosen dialect. GenerateSQL first
 * settles which nodes can be joined, because the select list, grouping and ordering draw on those
 * nodes alone, and then appends the clauses in SQL order. Differences in limits and paging come
 * from a table of traits per dialect, while the WHERE text comes from BuildWhereClause. Targets of
 * set operations are written as separate SELECT blocks at the end, and Terminate places the
 * semicolon last of all.
 */
#include "querybuilder/OstrivelSql.h"

#include "i18n/Langmanager.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <set>

namespace qv {

namespace {

// What the row limit, paging and CTE steps need to know about an engine. A null HeadLimit or
// TailLimit skips that step, and TailLimitEnd is read only together with a non-null TailLimit. The
// rows below must keep the order of TSQLDialect.
struct TDialectSelectTraits {
    bool Materialized;     // MATERIALIZED in CTEs
    bool Recursive;        // accepts WITH RECURSIVE
    const char *HeadLimit; // " FIRST " / " TOP " after SELECT [DISTINCT], or null
    const char *TailLimit; // "\nLIMIT " / "\nFETCH FIRST ", or null
    const char *TailLimitEnd;
    bool LimitOffsetPaging; // LIMIT p OFFSET m instead of OFFSET ... FETCH NEXT
    bool PagingNeedsOrder;  // OFFSET needs an ORDER BY
    bool RowsPaging;        // paging as "ROWS m+1 TO m+p" (the engine has no OFFSET)
};

// Indexed by TSQLDialect.
const TDialectSelectTraits SelectTraits[SQLDialectCount] = {
    {false, true, " FIRST ", nullptr, nullptr, false, false, false},               // Firebird
    {false, false, nullptr, "\nROWS ", "", false, false, true},                    // InterBase
    {false, true, nullptr, "\nLIMIT ", "", true, false, false},                    // MySQL
    {false, false, " TOP ", nullptr, nullptr, false, true, false},                 // SQL Server
    {true, true, nullptr, "\nLIMIT ", "", true, false, false},                     // PostgreSQL
    {false, false, nullptr, "\nFETCH FIRST ", " ROWS ONLY", false, false, false},  // Oracle
    {false, true, nullptr, "\nLIMIT ", "", true, false, false},                    // SQLite
    {false, true, nullptr, nullptr, nullptr, false, false, false},                 // Standard
};

// Row for the dialect; a value outside the table gets the standard row.
const TDialectSelectTraits &Traits(TSQLDialect d)
{
    const int i = int(d);
    return SelectTraits[(i >= 0 && i < SQLDialectCount) ? i : int(sdStandard)];
}

QString JoinKeyword(int joinType)
{
    switch (joinType) {
    case jtLeft:
        return QStringLiteral("LEFT JOIN");
    case jtRight:
        return QStringLiteral("RIGHT JOIN");
    case jtFull:
        return QStringLiteral("FULL JOIN");
    case jtCrossApply:
        return QStringLiteral("CROSS APPLY");
    case jtOuterApply:
        return QStringLiteral("OUTER APPLY");
    case jtLateral:
        return QStringLiteral("JOIN LATERAL");
    case jtCross:
        return QStringLiteral("CROSS JOIN");
    default:
        return QStringLiteral("INNER JOIN");
    }
}

// Tells whether a join takes conditions built from fields. JOIN LATERAL is excluded here because
// GenerateSQL gives it a fixed ON TRUE.
bool JoinHasOnCondition(int joinType)
{
    return joinType != jtCrossApply && joinType != jtOuterApply && joinType != jtLateral && joinType != jtCross;
}

QString SetOperationKeyword(int op)
{
    switch (op) {
    case soUnionAll:
        return QStringLiteral("UNION ALL");
    case soIntersect:
        return QStringLiteral("INTERSECT");
    case soExcept:
        return QStringLiteral("EXCEPT");
    default:
        return QStringLiteral("UNION");
    }
}

// Unlike TrimControl, this keeps leading white space, so the indentation of a subquery's first
// line survives.
QString TrimTrailing(const QString &s)
{
    int e = int(s.size());
    while (e > 0 && s.at(e - 1).unicode() <= 32)
        --e;
    return s.left(e);
}

// A field index is usable when it lies in the node's list; a node without fields counts as one.
bool FieldIndexOk(const TQBTable &n, int index)
{
    // Index 0 passes for a node without fields, which lets such a node still be joined. A caller
    // must therefore check the size again before it reads Fields[index].
    const int count = std::max<int>(1, int(n.Fields.size()));
    return index >= 0 && index < count;
}

// Ends the statement with ";" in front of any trailing comment lines, so the terminator never
// lands inside a comment; when the last code line itself ends in a comment it goes on a new line.
QString Terminate(const QString &sql)
{
    // Walk back over trailing lines that are comments; the terminator goes in front of them.
    qsizetype codeEnd = sql.size();
    for (;;) {
        const qsizetype lineStart = sql.lastIndexOf(QLatin1Char('\n'), codeEnd - 1) + 1;
        if (lineStart == 0)
            break;  // the first line always holds code
        const QString line = sql.mid(lineStart, codeEnd - lineStart).trimmed();
        if (!line.startsWith(QLatin1String("--")))
            break;
        // Steps to the line break in front of the comment line, so the semicolon ends up before
        // that break: "SELECT 1\n-- note" becomes "SELECT 1;\n-- note".
        codeEnd = lineStart - 1;
    }
    const qsizetype lastLineStart = sql.lastIndexOf(QLatin1Char('\n'), codeEnd - 1) + 1;
    // A "--" inside a string literal counts too; the effect is just that the semicolon moves to
    // its own line.
    const bool codeEndsInComment =
        sql.mid(lastLineStart, codeEnd - lastLineStart).contains(QLatin1String("--"));
    QString out = sql.left(codeEnd);
    out += codeEndsInComment ? QStringLiteral("\n;") : QStringLiteral(";");
    out += sql.mid(codeEnd);
    return out;
}

} // namespace

// The qualifier must be the name under which TableSourceSQL introduces the node: the alias, or the
// bare table name without its schema.
QString TQBSqlGenerator::ColumnRef(const TQBTable &node, const QString &fieldName) const
{
    return Quote(node.Alias.isEmpty() ? node.Name : node.Alias) + QLatin1Char('.') + Quote(fieldName);
}

QString TQBSqlGenerator::TableSourceSQL(const TQBTable &node) const
{
    // The closing parenthesis goes on its own line, so a line comment at the end of the subquery
    // can't swallow it. The derived table is named by its alias, or by the node's name if it has
    // none.
    if (node.Kind == nkSubquery)
        return QStringLiteral("(\n    ") + TrimTrailing(node.SubquerySQL) + QStringLiteral("\n  ) ")
               + Quote(node.Alias.isEmpty() ? node.Name : node.Alias);
    QString s = node.Schema.isEmpty() ? Quote(node.Name) : Quote(node.Schema) + QLatin1Char('.') + Quote(node.Name);
    if (!node.Alias.isEmpty())
        s += QLatin1Char(' ') + Quote(node.Alias);
    return s;
}

// Builds the whole statement from the model. With no tables, with nothing but notes or with no
// selected field, the result holds a translated message in place of a finished statement, so
// callers can't take every result as SQL to run.
QString TQBSqlGenerator::GenerateSQL() const
{
    if (M.Nodes.empty())
        return Tr(QStringLiteral("sql.no_tables"));

    std::vector<const TQBTable *> sqlNodes;
    for (const auto &n : M.Nodes)
        if (n->Kind != nkNote)
            sqlNodes.push_back(n.get());
    if (sqlNodes.empty())
        return Tr(QStringLiteral("sql.no_sql_tables"));

    // A SetOperation of 0 marks an ordinary join; both lists keep the order of the relations in
    // the model.
    std::vector<const TQBRelation *> joins, setOps;
    for (const auto &r : M.Relations)
        (r->SetOperation == 0 ? joins : setOps).push_back(r.get());

    // Set-operation targets form their own SELECT blocks and stay out of the main block.
    std::set<int> setTargets;
    for (const TQBRelation *r : setOps) {
        const TQBTable *t = M.FindTable(r->ToTable);
        if (t && t->Kind != nkNote)
            setTargets.insert(t->Id);
    }
    std::vector<const TQBTable *> mainNodes;
    for (const TQBTable *n : sqlNodes)
        if (!setTargets.count(n->Id))
            mainNodes.push_back(n);
    // If the set operations point at every node, as when two tables are each other's target, no
    // main block would be left, so all nodes are taken back.
    if (mainNodes.empty())
        mainNodes = sqlNodes;

    // Lookups by id are hashed: this runs on every model change of diagrams with hundreds of nodes.
    QHash<int, const TQBTable *> mainById;
    mainById.reserve(qsizetype(mainNodes.size()));
    // Filled from the back because QHash::insert replaces an existing entry.
    for (auto it = mainNodes.rbegin(); it != mainNodes.rend(); ++it)
        mainById.insert((*it)->Id, *it);  // the first node with an id wins
    auto findMain = [&](int id) -> const TQBTable * { return mainById.value(id, nullptr); };

    // FROM clause and joins are worked out first: only nodes they reach take part in the statement.
    const TQBTable *first = mainNodes.front();
    // The first main node is the root of the FROM clause; the other nodes get in by a chain of
    // relations that leads to it.
    QSet<int> joined{first->Id};
    auto isJoined = [&](int id) { return joined.contains(id); };
    QString from = QStringLiteral("\nFROM ") + TableSourceSQL(*first);
    // Repeats until a pass places nothing, as relations can be listed in any order. With A as root
    // and the relations B-C, A-B, the first pass skips B-C and adds B, the second adds C, and the
    // third ends the loop.
    for (bool placed = true; placed;) {
        placed = false;
        for (size_t ri = 0; ri < joins.size(); ++ri) {
            const TQBRelation *r = joins[ri];
            const TQBTable *a = findMain(r->FromTable);
            const TQBTable *b = findMain(r->ToTable);
            if (!a || !b || !FieldIndexOk(*a, r->FromField) || !FieldIndexOk(*b, r->ToField))
                continue;
            // Equal means either both ends are in, so there is no node to add, or neither is yet,
            // and a later pass may come back to it.
            if (isJoined(a->Id) == isJoined(b->Id))
                continue;
            const bool aPlaced = isJoined(a->Id);
            // The relation may point either way; what counts is which end the FROM clause already
            // holds.
            const TQBTable *existing = aPlaced ? a : b;
            const TQBTable *added = aPlaced ? b : a;
            joined.insert(added->Id);
            placed = true;
            // Every relation between the same two nodes is one part of a composite key (also
            // one listed before this one), and the newest of them gives the join its type.
            int joinType = r->JoinType;
            QStringList conds;
            // Gathers all relations of this pair in either direction. ef is the field index on the
            // existing side and af the one on the added side, so the swapped case crosses From and
            // To.
            for (const TQBRelation *k : joins) {
                int ef, af;
                if (k->FromTable == existing->Id && k->ToTable == added->Id) {
                    ef = k->FromField;
                    af = k->ToField;
                } else if (k->FromTable == added->Id && k->ToTable == existing->Id) {
                    ef = k->ToField;
                    af = k->FromField;
                } else {
                    continue;
                }
                if (!FieldIndexOk(*existing, ef) || !FieldIndexOk(*added, af))
                    continue;
                joinType = k->JoinType;
                // Catches index 0 of a node without fields, which FieldIndexOk lets through: there
                // is no column to name, though the relation still counts for the join type.
                if (ef >= int(existing->Fields.size()) || af >= int(added->Fields.size()))
                    continue;
                const QString c = ColumnRef(*existing, existing->Fields[size_t(ef)].Name) + QStringLiteral(" = ")
                                  + ColumnRef(*added, added->Fields[size_t(af)].Name);
                // The same pair of columns linked twice gives one condition.
                if (!conds.contains(c))
                    conds.append(c);
            }
            from += QLatin1Char('\n') + JoinKeyword(joinType) + QLatin1Char(' ') + TableSourceSQL(*added);
            if (joinType == jtLateral) {
                from += QStringLiteral(" ON TRUE");
                continue;
            }
            // Past this check both nodes have fields, so the relation r itself has supplied at
            // least one condition and the ON below is never empty.
            if (!JoinHasOnCondition(joinType) || existing->Fields.empty() || added->Fields.empty())
                continue;
            from += QStringLiteral("\n  ON ") + conds.join(QStringLiteral("\n  AND "));
        }
    }
    // Nodes left out here add no columns, groups or sort keys. Their warning is a line comment, so
    // each clause appended after the FROM text has to begin with a line break or it would become
    // part of the comment.
    std::vector<const TQBTable *> nodes;  // joined nodes in diagram order
    for (const TQBTable *n : mainNodes) {
        if (isJoined(n->Id))
            nodes.push_back(n);
        else
            from += QStringLiteral("\n-- WARNING: table ") + Quote(n->Name) + QStringLiteral(" (") + n->Alias
                    + QStringLiteral(") has no JOIN path -- excluded from query");
    }

    const TDialectSelectTraits &tr = Traits(Dialect);
    const TQBSelectOptions &o = M.Options;
    QString sql;

    if (!M.Ctes.empty()) {
        // RECURSIVE is written once after WITH and covers the whole list, so one recursive CTE is
        // enough to ask for it.
        const bool anyRecursive =
            std::any_of(M.Ctes.begin(), M.Ctes.end(), [](const auto &c) { return c->Recursive; });
        sql += QStringLiteral("WITH ");
        if (anyRecursive && tr.Recursive)
            sql += QStringLiteral("RECURSIVE ");
        bool firstCte = true;
        for (const auto &c : M.Ctes) {
            if (!firstCte)
                sql += QStringLiteral(",\n");
            firstCte = false;
            sql += Quote(c->Name) + QStringLiteral(" AS ");
            if (c->Materialized && tr.Materialized)
                sql += QStringLiteral("MATERIALIZED ");
            sql += QStringLiteral("(\n  ") + c->Body + QStringLiteral("\n)");
        }
        sql += QLatin1Char('\n');
    }

    // Worked out before the SELECT line because it decides about DISTINCT there and about GROUP BY
    // and HAVING further down.
    bool aggregate = false;
    for (const TQBTable *n : nodes)
        for (const TQBField &f : n->Fields)
            if (f.Selected && f.Aggregate != 0)
                aggregate = true;

    // An offset of 0 is no paging: with topCount 50 and offsetRows 0 the plain limit is used, and
    // with offsetRows 100 the 50 becomes the page size.
    const bool paging = o.useOffset && o.offsetRows > 0;
    // With paging on, the page size carries the row limit, so the limit is not written twice.
    const bool rowLimit = o.useTop && o.topCount > 0 && !paging;

    sql += QStringLiteral("SELECT");
    if (o.distinct && !aggregate)
        sql += QStringLiteral(" DISTINCT");
    // For dialects that put the limit right after SELECT [DISTINCT]; the others get theirs after
    // ORDER BY.
    if (rowLimit && tr.HeadLimit)
        sql += QLatin1String(tr.HeadLimit) + QString::number(o.topCount);

    QStringList items;
    for (const TQBTable *n : nodes)
        for (const TQBField &f : n->Fields)
            if (f.Selected) {
                QString item = QStringLiteral("  ") + ColumnExpression(*n, f);
                if (!f.Alias.isEmpty())
                    item += QStringLiteral(" AS ") + Quote(f.Alias);
                items.append(item);
            }
    // Leaves with the text built so far, including any WITH part, followed by the message and
    // without a semicolon.
    if (items.isEmpty())
        return sql + QLatin1Char('\n') + Tr(QStringLiteral("sql.err.no_field_selected"));
    sql += QLatin1Char('\n') + items.join(QStringLiteral(",\n"));
    sql += from;

    if (!M.WhereNodes.empty()) {
        const QString where = BuildWhereClause();
        // The clause can be empty although nodes exist, for example when all of them are disabled;
        // a bare WHERE would not parse.
        if (!where.isEmpty())
            sql += QStringLiteral("\nWHERE\n  ") + where;
    }

    if (aggregate) {
        QStringList groups;
        for (const TQBTable *n : nodes)
            for (const TQBField &f : n->Fields)
                if (f.Selected && f.GroupBy && f.Aggregate == 0)
                    groups.append(ColumnRef(*n, f.Name));
        if (!groups.isEmpty()) {
            const QString g = groups.join(QStringLiteral(",\n  "));
            switch (o.gbMode) {
            case gbRollup:
                sql += QStringLiteral("\nGROUP BY ROLLUP(\n  ") + g + QStringLiteral("\n)");
                break;
            case gbCube:
                sql += QStringLiteral("\nGROUP BY CUBE(\n  ") + g + QStringLiteral("\n)");
                break;
            case gbGroupingSets:
                // Two sets, the chosen columns and the empty one, so the result has the groups
                // plus one grand total row.
                sql += QStringLiteral("\nGROUP BY GROUPING SETS (\n  (") + g + QStringLiteral("), ()\n)");
                break;
            default:
                sql += QStringLiteral("\nGROUP BY\n  ") + g;
            }
        }
        // Stands outside the check on groups, so an aggregate without grouping columns can still
        // be filtered.
        if (!o.having.isEmpty())
            sql += QStringLiteral("\nHAVING ") + o.having;
    }

    bool orderWritten = false;
    if (GenOrderBy) {
        std::vector<std::pair<int, QString>> order;
        for (const TQBTable *n : nodes)
            for (const TQBField &f : n->Fields)
                if (f.Selected && f.SortDirection != 0 && f.SortOrder > 0)
                    order.emplace_back(f.SortOrder, (f.Alias.isEmpty() ? ColumnExpression(*n, f) : Quote(f.Alias))
                                                        + (f.SortDirection == 1 ? QStringLiteral(" ASC")
                                                                                : QStringLiteral(" DESC")));
        // Stable, so fields with an equal SortOrder keep diagram order: the orders 2, 1, 1 come
        // out as the two 1s in their listed order, then the 2.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        if (!order.empty()) {
            QStringList texts;
            for (const auto &p : order)
                texts.append(p.second);
            sql += QStringLiteral("\nORDER BY\n  ") + texts.join(QStringLiteral(",\n  "));
            orderWritten = true;
        }
    }

    if (rowLimit && tr.TailLimit)
        sql += QLatin1String(tr.TailLimit) + QString::number(o.topCount) + QLatin1String(tr.TailLimitEnd);

    if (paging) {
        // Without a row count of its own, a page holds 25 rows.
        const QString p = o.useTop ? QString::number(o.topCount) : QStringLiteral("25");
        const QString m = QString::number(o.offsetRows);
        if (tr.LimitOffsetPaging) {
            sql += QStringLiteral("\nLIMIT ") + p + QStringLiteral(" OFFSET ") + m;
        } else if (tr.RowsPaging) {
            // ROWS takes the first and last row, counted from 1: offset 50 with page size 10 gives
            // ROWS 51 TO 60. The sums use 64 bits, so a large offset can't overflow int.
            const qint64 pageSize = o.useTop ? o.topCount : 25;
            sql += QStringLiteral("\nROWS ") + QString::number(qint64(o.offsetRows) + 1) + QStringLiteral(" TO ")
                   + QString::number(qint64(o.offsetRows) + pageSize);
        } else {
            // SQL Server accepts OFFSET only after an ORDER BY; the constant subquery meets the
            // syntax without asking for a particular order.
            if (tr.PagingNeedsOrder && !orderWritten)
                sql += QStringLiteral("\nORDER BY (SELECT NULL)");
            sql += QStringLiteral("\nOFFSET ") + m + QStringLiteral(" ROWS FETCH NEXT ") + p
                   + QStringLiteral(" ROWS ONLY");
        }
    }

    switch (o.lockHint) {
    case lhForUpdate:
        sql += QStringLiteral("\nFOR UPDATE");
        break;
    case lhForShare:
        sql += QStringLiteral("\nFOR SHARE");
        break;
    case lhForUpdateSkipLocked:
        sql += QStringLiteral("\nFOR UPDATE SKIP LOCKED");
        break;
    // This hint and the next add a comment line rather than SQL. When it ends the text, Terminate
    // puts the semicolon in front of it.
    case lhNoLockComment:
        sql += QStringLiteral("\n-- NOTE: use WITH (NOLOCK) in FROM clause for SQL Server");
        break;
    case lhUpdLockComment:
        sql += QStringLiteral("\n-- NOTE: use WITH (UPDLOCK) in FROM clause for SQL Server");
        break;
    case lhPlan:
        if (!o.lockExtra.isEmpty())
            sql += QStringLiteral("\nPLAN ") + o.lockExtra;
        break;
    default:
        break;
    }

    for (const TQBRelation *r : setOps) {
        const TQBTable *t = M.FindTable(r->ToTable);
        // The same test as the one that filled setTargets, so a relation to a missing node or a
        // note adds no block.
        if (!t || t->Kind == nkNote)
            continue;
        sql += QLatin1Char('\n') + SetOperationKeyword(r->SetOperation) + QLatin1Char('\n');
        if (t->Kind == nkSubquery) {
            sql += QStringLiteral("SELECT * FROM ") + TableSourceSQL(*t);
        } else {
            QStringList cols;
            for (const TQBField &f : t->Fields)
                if (f.Selected)
                    cols.append(QStringLiteral("  ") + ColumnRef(*t, f.Name));
            // With no field selected the block falls back to all columns.
            sql += QStringLiteral("SELECT\n") + (cols.isEmpty() ? QStringLiteral("  *") : cols.join(QStringLiteral(",\n")))
                   + QStringLiteral("\nFROM ") + TableSourceSQL(*t);
        }
    }

    return Terminate(sql);
}

} // namespace qv
