/*
 * Builds the whole SELECT statement of a diagram for one dialect, settling its shape first and
 * writing the text last. Generate splits the relations into joins and set operations, places the
 * joins, collects select, group and order items, and chooses the forms from the dialect's
 * TSelectTraits. What the engine cannot express goes into the report, either as a problem, which
 * replaces the statement by comment lines, or as a note, which leaves something out. Both
 * GenerateSQL overloads and Report run this one path, so report and text agree. The text is put
 * together as CTEs, main block, set-operation blocks, order, limit or paging, lock clause and
 * terminator.
 */
#include "querybuilder/sql/QuerySql.h"

#include "i18n/LanguageManager.h"
#include "platform/StatementTokenizer.h"
#include "platform/TextTrim.h"
#include "platform/SQLDialectInfo.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <set>

namespace qv {

namespace {

// Indexed by the lock hint value, so the order has to follow that enumeration. The names appear in
// the notes only; the SQL itself comes from the dialect's Locks.
const char *const LockHintNames[7] = {"",           "FOR UPDATE", "FOR SHARE", "FOR UPDATE SKIP LOCKED",
                                      "WITH (NOLOCK)", "WITH (UPDLOCK)", "PLAN"};

// More grouping columns than this would need thousands of UNION ALL blocks for CUBE.
constexpr int MaxEmulatedCubeColumns = 10;

// What follows the joined table: no ON at all, ON with the key columns, or ON with the dialect's
// true condition where the join keyword demands one.
enum TJoinCondition { jcNone, jcKeys, jcTrue };

struct TJoinForm {
    const char *Keyword;
    TJoinCondition Condition;
    // False makes Generate record a problem, and the keyword then serves only to name the missing
    // join in its message.
    bool Supported;
};

// LATERAL and APPLY only matter for a sub-query; on a table they are the plain join they stand for.
TJoinForm JoinForm(const TSelectTraits &t, int joinType, bool subquery)
{
    // Without CROSS JOIN, an INNER JOIN on a true condition gives the same rows.
    const TJoinForm cross = t.CrossJoin ? TJoinForm{"CROSS JOIN", jcNone, true} : TJoinForm{"INNER JOIN", jcTrue, true};
    switch (joinType) {
    case jtLeft:
        return {"LEFT JOIN", jcKeys, true};
    case jtRight:
        return {"RIGHT JOIN", jcKeys, true};
    case jtFull:
        return {"FULL JOIN", jcKeys, t.FullJoin};
    case jtCross:
        return cross;
    case jtCrossApply:
        if (t.Apply)
            return {"CROSS APPLY", jcNone, true};
        return t.Lateral && subquery ? TJoinForm{"CROSS JOIN LATERAL", jcNone, true} : cross;
    case jtOuterApply:
        if (t.Apply)
            return {"OUTER APPLY", jcNone, true};
        // OUTER APPLY keeps left rows that find no match, so its replacement has to be a LEFT
        // JOIN; the true condition lets every row of the right side through.
        return {t.Lateral && subquery ? "LEFT JOIN LATERAL" : "LEFT JOIN", jcTrue, true};
    case jtLateral:
        if (t.Lateral && subquery)
            return {"JOIN LATERAL", jcTrue, true};
        // On an engine with APPLY but no LATERAL, CROSS APPLY gives the rows that JOIN LATERAL on
        // a true condition would.
        return t.Apply && subquery ? TJoinForm{"CROSS APPLY", jcNone, true} : cross;
    default:
        return {"INNER JOIN", jcKeys, true};
    }
}

// Goes by the keyword finally chosen and not by the join type, so replacements count too: an OUTER
// APPLY written as LEFT JOIN LATERAL is still outer.
bool IsOuter(const TJoinForm &f)
{
    const QLatin1String k(f.Keyword);
    return k.startsWith(QLatin1String("LEFT")) || k.startsWith(QLatin1String("RIGHT"))
           || k.startsWith(QLatin1String("FULL")) || k.startsWith(QLatin1String("OUTER"));
}

// The keyword of a set operation, or empty when the engine has none.
QString SetOperationKeyword(const TSelectTraits &t, int op)
{
    // A single flag, Intersect, says whether the engine has INTERSECT and EXCEPT; the word for the
    // latter comes from the traits. An empty result becomes a problem in Generate.
    switch (op) {
    case soUnionAll:
        return QStringLiteral("UNION ALL");
    case soIntersect:
        return t.Intersect ? QStringLiteral("INTERSECT") : QString();
    case soExcept:
        return t.Intersect ? QLatin1String(t.Except) : QString();
    default:
        return QStringLiteral("UNION");
    }
}

// Takes exactly one bit, since a combination would fall through to the default. The phrase
// completes the sentence "<engine> cannot lock rows ...".
QString LockLimitPhrase(unsigned bit)
{
    switch (bit) {
    case llAggregate:
        return QStringLiteral("of a grouped or aggregated query");
    case llDistinct:
        return QStringLiteral("of a DISTINCT query");
    case llWindow:
        return QStringLiteral("of a query with window functions");
    case llJoin:
        return QStringLiteral("of a join (only of a single table)");
    case llOuterJoin:
        return QStringLiteral("on the nullable side of an outer join");
    case llCompound:
        return QStringLiteral("of a set operation");
    case llRowLimit:
        return QStringLiteral("of a query with a row limit");
    default:
        return QStringLiteral("of a derived table");
    }
}

// A wrapper without text does not count, and the field is then treated as if it had none.
bool HasEffectiveWrapper(const TQBField &f)
{
    return !f.WrapperText.isEmpty()
           && (f.Wrapper == ewCoalesce || f.Wrapper == ewNullIf || f.Wrapper == ewIIf || f.Wrapper == ewRawSQL);
}

// A wrapper takes precedence, so a field that has both does not make the query one with window
// functions.
bool HasWindowFunction(const TQBField &f)
{
    return !HasEffectiveWrapper(f) && f.WindowFunction >= wfRowNumber && f.WindowFunction <= wfMax;
}

// A field index is usable when it lies in the node's list; a node without fields counts as one.
bool FieldIndexOk(const TQBTable &n, int index)
{
    // On a node without fields max(1, 0) lets index 0 pass, so a table with an empty column list
    // can still be joined. A caller must therefore compare the index with Fields.size() again
    // before using it as a subscript.
    const int count = std::max<int>(1, int(n.Fields.size()));
    return index >= 0 && index < count;
}

// Ends the statement with ";". Only when the text ends inside a line comment (outside every
// literal and quoted name) does the terminator go on a line of its own; nothing is moved.
QString Terminate(QString sql, TSQLDialect dialect)
{
    // A line comment ends at a line break, so only one that starts on the last line can matter.
    const QStringView lastLine = QStringView(sql).mid(sql.lastIndexOf(QLatin1Char('\n')) + 1);
    // A cheap test first: with neither mark on the last line no line comment can be open there,
    // and the tokenizer is not run.
    if (!lastLine.contains(QLatin1String("--")) && !lastLine.contains(QLatin1Char('#')))
        return sql += QLatin1Char(';');
    const QVector<TStatementToken> tokens = TokenizeStatement(sql, dialect, true);
    bool inLineComment = false;
    if (!tokens.isEmpty() && tokens.back().Kind == TStatementToken::Comment) {
        const TStatementToken &t = tokens.back();
        inLineComment = !sql.mid(t.Pos, 2).startsWith(QLatin1String("/*"))
                        && TrimRightControl(sql).size() == t.Pos + t.Length;
    }
    return sql += inLineComment ? QStringLiteral("\n;") : QStringLiteral(";");
}

struct TSelectItem {
    QString Expr;
    QString Alias;    // quoted, or empty
    int GroupIndex;   // position among the group items, or -1
};

struct TJoinStep {
    const TQBTable *Node;
    TJoinForm Form;
    QString Condition;  // " ON ..." / "\n  ON ...", or empty
};

} // namespace

// The tests follow what the field is written as. An aggregate decides at once; a wrapper, window
// function or enabled CASE with branches stands in place of the scalar function, so the function's
// id no longer matters. Of the scalar functions 31, 34 and 38 count as aggregates, in every
// dialect.
bool IsAggregateField(const TQBField &field)
{
    if (field.Aggregate != agNone)
        return true;
    if (HasEffectiveWrapper(field) || HasWindowFunction(field) || (field.CaseEnabled && !field.CaseBranches.empty()))
        return false;
    return field.ScalarFunction == 31 || field.ScalarFunction == 34 || field.ScalarFunction == 38;
}

// The alias goes before the table name, because a table that has been given an alias in FROM is
// referred to by it. TableSourceSQL writes that same alias, so the two have to stay in step.
QString TQBSqlGenerator::ColumnRef(const TQBTable &node, const QString &fieldName) const
{
    // One allocation: it is made for every column of every table at each change of the model.
    const QString &label = node.Alias.isEmpty() ? node.Name : node.Alias;
    QString s;
    // The five extra characters are the dot and a pair of quotes around each name.
    s.reserve(label.size() + fieldName.size() + 5);
    AppendSqlIdent(s, label, Dialect);
    s += QLatin1Char('.');
    AppendSqlIdent(s, fieldName, Dialect);
    return s;
}

// A derived table needs a name, so a sub-query without alias takes the node's own. The line break
// before the closing parenthesis keeps it effective when the sub-query's text ends in a line
// comment.
QString TQBSqlGenerator::TableSourceSQL(const TQBTable &node) const
{
    if (node.Kind == nkSubquery)
        return QStringLiteral("(\n    ") + TrimRightControl(node.SubquerySQL) + QStringLiteral("\n  ) ")
               + Quote(node.Alias.isEmpty() ? node.Name : node.Alias);
    const char *schemas = DialectInfo(Dialect).TableSchemas;
    // Without a list in the dialect each schema is written. With one, only the schemas named in it
    // (separated by blanks, letter case ignored) are written and others are left off, so the table
    // then appears by its bare name.
    const bool schema = !node.Schema.isEmpty()
                        && (!schemas || QString::fromLatin1(schemas)
                                            .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                            .contains(node.Schema, Qt::CaseInsensitive));
    QString s = schema ? Quote(node.Schema) + QLatin1Char('.') + Quote(node.Name) : Quote(node.Name);
    if (!node.Alias.isEmpty())
        s += QLatin1Char(' ') + Quote(node.Alias);
    return s;
}

QString TQBSqlGenerator::GenerateSQL() const
{
    TQBGenerationReport report;
    return Generate(report);
}

QString TQBSqlGenerator::GenerateSQL(TQBGenerationReport &report) const
{
    // Generate only appends to the report, so one that is used again has to be emptied first.
    report = TQBGenerationReport();
    return Generate(report);
}

TQBGenerationReport TQBSqlGenerator::Report() const
{
    TQBGenerationReport report;
    // The full statement is built just for its findings. A caller that has generated already can
    // hand its report to ValidateModel and avoid this second run.
    Generate(report);
    return report;
}

// The phases build on each other: the joins settle which nodes take part, the nodes give the
// items, the items decide about grouping, and grouping and set operations decide where limit and
// lock may stand. Problems are collected along the way and looked at once, before the first block
// is written, so that one run shows them together.
QString TQBSqlGenerator::Generate(TQBGenerationReport &report) const
{
    if (M.Nodes.empty())
        return Tr(QStringLiteral("sql.no_tables"));

    std::vector<const TQBTable *> sqlNodes;
    for (const auto &n : M.Nodes)
        if (n->Kind != nkNote)
            sqlNodes.push_back(n.get());
    if (sqlNodes.empty())
        return Tr(QStringLiteral("sql.no_sql_tables"));

    const TSelectTraits &tr = DialectInfo(Dialect).Select;
    const TQBSelectOptions &o = M.Options;
    QStringList &problems = report.Problems;

    std::vector<const TQBRelation *> joins, setOps;
    for (const auto &r : M.Relations)
        (r->SetOperation == 0 ? joins : setOps).push_back(r.get());

    // Set-operation targets form their own SELECT blocks and stay out of the main block.
    std::vector<std::pair<const TQBRelation *, const TQBTable *>> setBlocks;
    std::set<int> setTargets;
    for (const TQBRelation *r : setOps) {
        const TQBTable *t = M.FindTable(r->ToTable);
        if (!t || t->Kind == nkNote)
            continue;
        setTargets.insert(t->Id);
        setBlocks.emplace_back(r, t);
    }
    std::vector<const TQBTable *> mainNodes;
    for (const TQBTable *n : sqlNodes)
        if (!setTargets.count(n->Id))
            mainNodes.push_back(n);
    // When each table is the target of a set operation, for example two tables pointing at each
    // other, no main block would remain; all tables then go back into it.
    if (mainNodes.empty())
        mainNodes = sqlNodes;

    // Lookups by id are hashed: this runs on every model change of diagrams with hundreds of nodes.
    QHash<int, const TQBTable *> mainById;
    mainById.reserve(qsizetype(mainNodes.size()));
    // QHash::insert replaces an existing entry, hence the walk from the back.
    for (auto it = mainNodes.rbegin(); it != mainNodes.rend(); ++it)
        mainById.insert((*it)->Id, *it);  // the first node with an id wins
    auto findMain = [&](int id) -> const TQBTable * { return mainById.value(id, nullptr); };

    // FROM clause and joins are worked out first: only nodes they reach take part in the statement.
    const TQBTable *first = mainNodes.front();
    QSet<int> joined{first->Id};
    auto isJoined = [&](int id) { return joined.contains(id); };
    std::vector<TJoinStep> steps;
    // The relations between each two nodes, in model order: a join's key columns are looked up there.
    const auto pairKey = [](int a, int b) { return (quint64(quint32(std::min(a, b))) << 32) | quint32(std::max(a, b)); };
    // pairKey puts the smaller id into the high half, so the direction of a relation does not
    // matter: 7 to 3 and 3 to 7 share one key.
    QHash<quint64, std::vector<const TQBRelation *>> between;
    for (const TQBRelation *k : joins)
        between[pairKey(k->FromTable, k->ToTable)].push_back(k);
    // Repeats until a pass places nothing, since a relation may be listed before the one that
    // connects it. Starting from node 1 with the relations 2-3 and 1-2, the first pass skips 2-3
    // and places 2, and the second places 3. Each further pass requires a new node, so the loop
    // ends.
    for (bool placed = true; placed;) {
        placed = false;
        for (size_t ri = 0; ri < joins.size(); ++ri) {
            const TQBRelation *r = joins[ri];
            const TQBTable *a = findMain(r->FromTable);
            const TQBTable *b = findMain(r->ToTable);
            if (!a || !b || !FieldIndexOk(*a, r->FromField) || !FieldIndexOk(*b, r->ToField))
                continue;
            // With both ends placed the relation brings in no new table; with neither placed it
            // waits for a later pass.
            if (isJoined(a->Id) == isJoined(b->Id))
                continue;
            const bool aPlaced = isJoined(a->Id);
            const TQBTable *existing = aPlaced ? a : b;
            const TQBTable *added = aPlaced ? b : a;
            joined.insert(added->Id);
            placed = true;
            // Every relation between the same two nodes is one part of a composite key (also
            // one listed before this one), and the newest of them gives the join its type.
            int joinType = r->JoinType;
            QStringList conds;
            for (const TQBRelation *k : *between.constFind(pairKey(existing->Id, added->Id))) { // r is among them
                // Field index on the existing and on the added side. They are swapped for a
                // relation drawn from the added table, so each condition reads existing = added.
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
                // Index 0 passes FieldIndexOk on a node without fields. Such a relation still sets
                // the join type but has no column to name.
                if (ef >= int(existing->Fields.size()) || af >= int(added->Fields.size()))
                    continue;
                const QString c = ColumnRef(*existing, existing->Fields[size_t(ef)].Name) + QStringLiteral(" = ")
                                  + ColumnRef(*added, added->Fields[size_t(af)].Name);
                // Two relations over the same pair of columns give one condition.
                if (!conds.contains(c))
                    conds.append(c);
            }
            TJoinStep step{added, JoinForm(tr, joinType, added->Kind == nkSubquery), QString()};
            // Recorded without leaving the loop, so the remaining joins are still placed and their
            // problems reach the report as well.
            if (!step.Form.Supported)
                problems << QStringLiteral("ERROR: ") + QLatin1String(DialectInfo(Dialect).EngineName) + QStringLiteral(" have no ")
                                + QLatin1String(step.Form.Keyword) + QStringLiteral(" (table ") + added->Name
                                + QStringLiteral(") -- the statement is not written");
            if (step.Form.Condition == jcTrue)
                step.Condition = QStringLiteral(" ON ") + QLatin1String(tr.TrueCondition);
            if (step.Form.Condition != jcKeys || existing->Fields.empty() || added->Fields.empty()) {
                steps.push_back(step);
                continue;
            }
            step.Condition = QStringLiteral("\n  ON ") + conds.join(QStringLiteral("\n  AND "));
            steps.push_back(step);
        }
    }
    std::vector<const TQBTable *> nodes;  // joined nodes in diagram order
    QString warnings;
    // A table that no join reaches does not stop the statement. It is left out and named in a
    // comment line, which starts with its own line break so that it can be hung behind the FROM
    // clause.
    for (const TQBTable *n : mainNodes) {
        if (isJoined(n->Id))
            nodes.push_back(n);
        else
            warnings += QStringLiteral("\n-- WARNING: table ") + Quote(n->Name) + QStringLiteral(" (") + n->Alias
                        + QStringLiteral(") has no JOIN path -- excluded from query");
    }

    QString cte;
    if (!M.Ctes.empty()) {
        // RECURSIVE belongs to the WITH as a whole, so a single recursive CTE is enough to require
        // it.
        const bool anyRecursive =
            std::any_of(M.Ctes.begin(), M.Ctes.end(), [](const auto &c) { return c->Recursive; });
        cte += QStringLiteral("WITH ");
        if (anyRecursive && tr.Recursive)
            cte += QStringLiteral("RECURSIVE ");
        bool firstCte = true;
        for (const auto &c : M.Ctes) {
            if (!firstCte)
                cte += QStringLiteral(",\n");
            firstCte = false;
            cte += Quote(c->Name) + QStringLiteral(" AS ");
            if (c->Materialized && tr.Materialized)
                cte += QStringLiteral("MATERIALIZED ");
            cte += QStringLiteral("(\n  ") + c->Body + QStringLiteral("\n)");
        }
        cte += QLatin1Char('\n');
    }

    // Looks at the joined nodes only: a SUM in a table that was left out must not turn the query
    // into a grouped one.
    bool aggregate = false, window = false;
    for (const TQBTable *n : nodes)
        for (const TQBField &f : n->Fields)
            if (f.Selected) {
                aggregate = aggregate || IsAggregateField(f);
                window = window || HasWindowFunction(f);
            }

    // An offset of 0 is no paging; the plain row limit applies then, if there is one.
    const bool paging = o.useOffset && o.offsetRows > 0;
    // With paging on, the page size carries the row limit, so the limit is not written twice.
    const bool rowLimit = o.useTop && o.topCount > 0 && !paging;
    // Dropped as soon as a selected field is an aggregate.
    const bool distinct = o.distinct && !aggregate;

    // Writes SELECT with DISTINCT and a limit that belongs in the head. HeadLimitFirst decides
    // their order: SELECT FIRST 5 DISTINCT as against SELECT DISTINCT TOP 5. Engines that limit at
    // the end have no HeadLimit and get nothing here, whatever `withLimit` says.
    auto head = [&](bool withLimit) {
        const QString limit = withLimit && rowLimit && tr.HeadLimit
                                  ? QLatin1String(tr.HeadLimit) + QString::number(o.topCount)
                                  : QString();
        QString h = QStringLiteral("SELECT");
        if (tr.HeadLimitFirst)
            h += limit;
        if (distinct)
            h += QStringLiteral(" DISTINCT");
        if (!tr.HeadLimitFirst)
            h += limit;
        return h;
    };

    // Select list, group items and ORDER BY items, in node and field order.
    std::vector<TSelectItem> items;
    QStringList groups;
    struct TOrderItem {
        int Key;
        QString Text;   // expression or quoted alias
        int Position;   // 1-based place in the select list
        bool Ascending;
    };
    std::vector<TOrderItem> order;
    for (const TQBTable *n : nodes)
        for (const TQBField &f : n->Fields) {
            if (!f.Selected)
                continue;
            TSelectItem item{ColumnExpression(*n, f), f.Alias.isEmpty() ? QString() : Quote(f.Alias), -1};
            if (aggregate && f.GroupBy && !IsAggregateField(f)) {
                // Ties the select item to its entry in `groups`, so that appendBlock can write it
                // as NULL in a block that does not group by it.
                item.GroupIndex = int(groups.size());
                // A function's value is what the rows are grouped by (YEAR of a date groups
                // by year), and an engine refuses a function of columns it does not group by.
                const bool function = f.ScalarFunction != 0 && item.Expr == ScalarFunctionSQL(*n, f);
                groups.append(function ? item.Expr : ColumnRef(*n, f.Name));
            }
            if (GenOrderBy && f.SortDirection != 0 && f.SortOrder > 0)
                order.push_back({f.SortOrder, item.Alias.isEmpty() ? item.Expr : item.Alias, int(items.size()) + 1,
                                 f.SortDirection == 1});
            items.push_back(item);
        }
    if (items.empty())
        return cte + head(true) + QLatin1Char('\n') + Tr(QStringLiteral("sql.err.no_field_selected"));
    // Stable, so items with equal keys stay in select-list order: the keys 2, 1, 1 come out as
    // second, third, first item.
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.Key < b.Key; });

    int mode = gbPlain;
    TGroupingForm grouping = gfNative;
    // ROLLUP, CUBE and GROUPING SETS need something to group by; without group items the mode
    // stays plain. The range test also guards the subscript mode - gbRollup below.
    if (!groups.isEmpty() && o.gbMode >= gbRollup && o.gbMode <= gbGroupingSets) {
        mode = o.gbMode;
        grouping = tr.Grouping[mode - gbRollup];
        // Where WITH ROLLUP cannot be combined with ORDER BY, the UNION ALL emulation is taken
        // instead, because there the order stands behind the last block.
        if (grouping == gfWithRollup && !order.empty() && !tr.RollupTakesOrder)
            grouping = gfEmulated;
        // An emulated CUBE needs a block for each subset of its columns: 3 columns give 8 blocks,
        // 10 give 1024, and each further one doubles the number.
        if (grouping == gfEmulated && mode == gbCube && groups.size() > MaxEmulatedCubeColumns)
            problems << QStringLiteral("ERROR: CUBE over more than %1 columns cannot be written for %2 -- the "
                                       "statement is not written")
                            .arg(MaxEmulatedCubeColumns)
                            .arg(QLatin1String(DialectInfo(Dialect).EngineName));
    }
    const bool emulated = mode != gbPlain && grouping == gfEmulated;
    if (mode != gbPlain && grouping == gfWithRollup && DialectInfo(Dialect).RollupCaveat)
        warnings += QStringLiteral("\n-- WARNING: ") + QLatin1String(DialectInfo(Dialect).RollupCaveat);

    // Runs parallel to setBlocks and is read with the same index later, so an empty keyword is
    // appended too.
    QStringList setKeywords;
    for (const auto &[r, t] : setBlocks) {
        const QString kw = SetOperationKeyword(tr, r->SetOperation);
        if (kw.isEmpty())
            problems << QStringLiteral("ERROR: ") + QLatin1String(DialectInfo(Dialect).EngineName) + QStringLiteral(" has no ")
                            + (r->SetOperation == soIntersect ? QStringLiteral("INTERSECT") : QStringLiteral("EXCEPT"))
                            + QStringLiteral(" -- the statement is not written");
        setKeywords.append(kw);
    }
    // True when the text will hold more than one SELECT, or the main block is joined by set
    // operations. ORDER BY then has to name columns by position, and a limit in the first head
    // would no longer apply to the whole result.
    const bool compound = emulated || !setBlocks.empty();
    // The row limit belongs to the main block: with set-operation blocks after it, the main
    // block (an emulated grouping included) takes its order and limit on its own.
    const bool blockLimit = rowLimit && !setBlocks.empty() && (tr.HeadLimit || tr.TailLimit || tr.CompoundLimit);
    // FIRST / TOP may stand in the head of a block; its ORDER BY needs a derived table.
    const bool headInBlock = blockLimit && tr.HeadLimit && !emulated;

    // Lock hints: written only where the engine takes them, otherwise the validator says why.
    QString lockTail, tableHint;
    if (o.lockHint >= lhForUpdate && o.lockHint <= lhUpdLockComment) {
        const QString name = QLatin1String(LockHintNames[o.lockHint]);
        const char *form = tr.Locks[o.lockHint];
        // Stays empty when the hint can be written. The causes are tried from the general to the
        // particular: the dialect gives a reason against lock hints as such, it has no form for
        // this one, or it refuses rows of a query with this shape.
        QString reason;
        if (tr.NoLockReason)
            reason = QLatin1String(tr.NoLockReason);
        else if (!form)
            reason = o.lockHint >= lhNoLockComment ? name + QStringLiteral(" is a SQL Server table hint")
                                                   : QLatin1String(DialectInfo(Dialect).EngineName) + QStringLiteral(" has no ") + name;
        else {
            // Gathers the properties of this statement as bits; masking them with the dialect's
            // LockLimits leaves those that rule out a lock.
            unsigned shape = 0;
            if (aggregate)
                shape |= llAggregate;
            if (distinct)
                shape |= llDistinct;
            if (window)
                shape |= llWindow;
            if (nodes.size() > 1)
                shape |= llJoin;
            if (std::any_of(steps.begin(), steps.end(), [](const TJoinStep &s) { return IsOuter(s.Form); }))
                shape |= llOuterJoin;
            if (compound)
                shape |= llCompound;
            if (rowLimit || paging)
                shape |= llRowLimit;
            if (std::any_of(nodes.begin(), nodes.end(), [](const TQBTable *n) { return n->Kind == nkSubquery; }))
                shape |= llDerived;
            const unsigned hit = shape & tr.LockLimits;
            // hit & ~(hit - 1) keeps the lowest set bit, so one reason is named even if several
            // apply: a `hit` of 6 (binary 110) gives 2.
            if (hit)
                reason = QLatin1String(DialectInfo(Dialect).EngineName) + QStringLiteral(" cannot lock rows ")
                         + LockLimitPhrase(hit & ~(hit - 1));
        }
        if (!reason.isEmpty())
            report.Notes << QStringLiteral("WARNING: lock hint ") + name + QStringLiteral(" left out -- ") + reason;
        else if (tr.LockPlace == lpTableHint)
            tableHint = QStringLiteral(" WITH (") + QLatin1String(form) + QLatin1Char(')');
        else
            lockTail = QLatin1Char('\n') + QLatin1String(form);
    }
    // Unlike lockTail this goes inside the block, behind HAVING, and takes its content from
    // lockExtra. With an empty lockExtra there is neither a clause nor a note.
    QString plan;
    if (o.lockHint == lhPlan && !o.lockExtra.isEmpty()) {
        if (tr.Locks[lhPlan])
            plan = QLatin1Char('\n') + QLatin1String(tr.Locks[lhPlan]) + o.lockExtra;
        else
            report.Notes << QStringLiteral("WARNING: lock hint PLAN left out -- PLAN is a Firebird and InterBase clause");
    }

    // A table hint is put behind every table source except sub-queries and procedures.
    auto source = [&](const TQBTable *n) {
        const bool hinted = !tableHint.isEmpty() && n->Kind != nkSubquery && n->Kind != nkProcedure;
        return TableSourceSQL(*n) + (hinted ? tableHint : QString());
    };
    QString from = QStringLiteral("\nFROM ") + source(first);
    for (const TJoinStep &s : steps)
        from += QLatin1Char('\n') + QLatin1String(s.Form.Keyword) + QLatin1Char(' ') + source(s.Node) + s.Condition;
    for (const QString &caveat : ScalarFunctionCaveats())
        warnings += QStringLiteral("\n-- ") + caveat;
    // The warnings are line comments at the end of the FROM text. The WHERE, GROUP BY, HAVING and
    // PLAN texts each begin with a line break, which keeps them from being swallowed by the
    // comment.
    from += warnings;

    QString where;
    if (!M.WhereNodes.empty()) {
        const QString w = BuildWhereClause();
        if (!w.isEmpty())
            where = QStringLiteral("\nWHERE\n  ") + w;
        problems << WhereValueProblems();
    }
    problems << ScalarArgumentProblems();
    // No problem is added after this point. The result then consists of comment lines only,
    // without a terminator, so no half-finished statement is returned.
    if (!problems.isEmpty()) {
        QStringList lines;
        for (const QString &p : problems)
            lines << QStringLiteral("-- ") + p;
        return lines.join(QLatin1Char('\n'));
    }

    const QString having = aggregate && !o.having.isEmpty() ? QStringLiteral("\nHAVING ") + o.having : QString();

    // One block of the main query; in an emulated grouping, `set` says which group items it groups by.
    // The statement is appended to one buffer: on large diagrams it runs to many kilobytes.
    auto appendBlock = [&](QString &out, const std::vector<bool> *set, bool withLimit) {
        out += head(withLimit);
        out += QLatin1Char('\n');
        for (size_t i = 0; i < items.size(); ++i) {
            const TSelectItem &it = items[i];
            // The item is grouped by in other sets but not in this one. It is written as NULL, the
            // value a native ROLLUP or CUBE returns for it in a subtotal row; items outside the
            // grouping are written as they are.
            const bool rolledUp = set && it.GroupIndex >= 0 && !(*set)[size_t(it.GroupIndex)];
            if (i > 0)
                out += QStringLiteral(",\n");
            out += QStringLiteral("  ");
            out += rolledUp ? QStringLiteral("NULL") : it.Expr;
            if (!it.Alias.isEmpty())
                out += QStringLiteral(" AS ") + it.Alias;
        }
        out += from;
        out += where;
        if (set) {
            QStringList used;
            for (qsizetype i = 0; i < groups.size(); ++i)
                if ((*set)[size_t(i)])
                    used << groups[i];
            // The empty set is the grand total: without GROUP BY the aggregates run over all rows
            // and give one.
            if (!used.isEmpty())
                out += QStringLiteral("\nGROUP BY\n  ") + used.join(QStringLiteral(",\n  "));
        } else if (!groups.isEmpty()) {
            const QString joinedGroups = groups.join(QStringLiteral(",\n  "));
            if (mode == gbRollup && grouping == gfWithRollup)
                out += QStringLiteral("\nGROUP BY\n  ") + joinedGroups + QStringLiteral(" WITH ROLLUP");
            else if (mode == gbRollup)
                out += QStringLiteral("\nGROUP BY ROLLUP(\n  ") + joinedGroups + QStringLiteral("\n)");
            else if (mode == gbCube)
                out += QStringLiteral("\nGROUP BY CUBE(\n  ") + joinedGroups + QStringLiteral("\n)");
            else if (mode == gbGroupingSets)
                out += QStringLiteral("\nGROUP BY GROUPING SETS (\n  (") + joinedGroups + QStringLiteral("), ()\n)");
            else
                out += QStringLiteral("\nGROUP BY\n  ") + joinedGroups;
        }
        out += having;
        out += plan;
    };

    QString sql = cte;
    sql.reserve(cte.size() + 2 * from.size() + 64 * qsizetype(items.size()) + 256);
    // The main block begins behind the CTEs. Later steps cut out or bracket the text from here on,
    // which leaves WITH in front of the statement.
    const qsizetype bodyStart = sql.size();
    bool lowerOpBefore = false;  // a UNION or EXCEPT stands in the text so far
    if (emulated) {
        const size_t g = size_t(groups.size());
        std::vector<std::vector<bool>> sets;
        if (mode == gbRollup) {
            // The decrement in the test runs k from g down to 0. Two columns give the sets {1,1},
            // {1,0} and {0,0}: detail rows, subtotals of the first column and the grand total.
            for (size_t k = g + 1; k-- > 0;) {
                std::vector<bool> s(g);
                for (size_t i = 0; i < k; ++i)
                    s[i] = true;
                sets.push_back(s);
            }
        } else if (mode == gbCube) {
            // Counts down from 2^g - 1 to 0 with the highest bit standing for the first column.
            // For two columns the masks 3, 2, 1, 0 give {1,1}, {1,0}, {0,1} and {0,0}.
            for (unsigned mask = (1u << g); mask-- > 0;) {
                std::vector<bool> s(g);
                for (size_t i = 0; i < g; ++i)
                    s[i] = (mask >> (g - 1 - i)) & 1u;
                sets.push_back(s);
            }
        } else {
            // The same two sets that the native GROUPING SETS text names: all columns, then none.
            sets.push_back(std::vector<bool>(g, true));
            sets.push_back(std::vector<bool>(g, false));
        }
        for (size_t i = 0; i < sets.size(); ++i) {
            if (i > 0)
                sql += QStringLiteral("\nUNION ALL\n");
            // A limit here would cut each block by itself instead of the united rows, so it is
            // left to the steps below.
            appendBlock(sql, &sets[i], false);
        }
        // The blocks are tied by UNION ALL, which matters to an INTERSECT that follows.
        lowerOpBefore = true;
    } else {
        // In a compound statement the head carries the limit only when it is meant for the main
        // block alone.
        appendBlock(sql, nullptr, !compound || headInBlock);
    }
    // Gives the main block its own order and limit before any set operation follows, so that they
    // act on its rows only. A limit in the head without an order needs no such step, and the block
    // stays as it was written.
    if (blockLimit && !(headInBlock && order.empty())) {
        QString block = sql.mid(bodyStart);
        sql.truncate(bodyStart);
        if (!order.empty()) {
            QStringList texts;
            for (const TOrderItem &i : order)
                texts << (emulated ? QString::number(i.Position) : i.Text)
                             + (i.Ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
            block += QStringLiteral("\nORDER BY\n  ") + texts.join(QStringLiteral(",\n  "));
        }
        if (!headInBlock) {
            // An emulated grouping is a union in itself, so it takes the limit form for compound
            // statements, and its order items above go by position.
            if (!emulated && tr.TailLimit) {
                block += QLatin1String(tr.TailLimit) + QString::number(o.topCount) + QLatin1String(tr.TailLimitEnd);
            } else if (tr.CompoundLimit) {
                // The limit clause of these engines requires an ORDER BY; with no order chosen,
                // the first column stands in.
                if (tr.PagingNeedsOrder && order.empty())
                    block += QStringLiteral("\nORDER BY 1");
                block += QString::fromLatin1(tr.CompoundLimit).arg(o.topCount);
            }
        }
        // Sets the block apart as one operand. Where brackets around an operand are not accepted,
        // it becomes a derived table, which needs the name qv_main.
        if (tr.BlockParentheses)
            sql += QLatin1Char('(') + block + QLatin1Char(')');
        else
            sql += QStringLiteral("SELECT * FROM (\n") + block + QStringLiteral("\n) qv_main");
    }

    for (size_t i = 0; i < setBlocks.size(); ++i) {
        const TQBTable *t = setBlocks[i].second;
        const int op = setBlocks[i].first->SetOperation;
        // Set operations run left to right; where INTERSECT binds tighter, the text so far is one operand.
        if (op == soIntersect && lowerOpBefore && tr.IntersectFirst) {
            // Unbracketed, A UNION B INTERSECT C would be read as A UNION (B INTERSECT C); this
            // makes it (A UNION B) INTERSECT C. The bracket opens at bodyStart, since one in front
            // of the CTEs would enclose WITH too.
            sql.insert(bodyStart, QLatin1Char('('));
            sql += QLatin1Char(')');
        }
        // Updated after the test above, so the flag speaks only of operators already written. It
        // stays set, so each later INTERSECT is bracketed as well.
        lowerOpBefore = lowerOpBefore || op != soIntersect;
        sql += QLatin1Char('\n') + setKeywords[qsizetype(i)] + QLatin1Char('\n');
        if (t->Kind == nkSubquery) {
            sql += QStringLiteral("SELECT * FROM ") + TableSourceSQL(*t);
        } else {
            QStringList cols;
            // A target without selected fields is read with *, so the number of columns then
            // depends on its table.
            for (const TQBField &f : t->Fields)
                if (f.Selected)
                    cols.append(QStringLiteral("  ") + ColumnRef(*t, f.Name));
            sql += QStringLiteral("SELECT\n") + (cols.isEmpty() ? QStringLiteral("  *") : cols.join(QStringLiteral(",\n")))
                   + QStringLiteral("\nFROM ") + TableSourceSQL(*t);
        }
    }

    bool orderWritten = false;
    // This is the order of the final result. With blockLimit the order items were already written
    // inside the main block, but there they only decide which rows the limit keeps, so both are
    // needed.
    if (!order.empty()) {
        // After a set operation only the result's columns are known, so they are named by position.
        QStringList texts;
        for (const TOrderItem &i : order)
            texts << (compound ? QString::number(i.Position) : i.Text)
                         + (i.Ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        sql += QStringLiteral("\nORDER BY\n  ") + texts.join(QStringLiteral(",\n  "));
        orderWritten = true;
    }
    // A set operation takes only the result's columns in ORDER BY, so the fallback order is the first one.
    const QString orderFallback = compound ? QStringLiteral("\nORDER BY 1") : QStringLiteral("\nORDER BY (SELECT NULL)");

    // With blockLimit the limit already stands in the main block. A limit in the head of a single
    // SELECT was written by appendBlock; such a dialect without TailLimit gets nothing more here.
    if (rowLimit && !blockLimit) {
        if (compound && tr.CompoundLimit) {
            if (tr.PagingNeedsOrder && !orderWritten)
                sql += orderFallback;
            sql += QString::fromLatin1(tr.CompoundLimit).arg(o.topCount);
        } else if (!compound && tr.TailLimit) {
            sql += QLatin1String(tr.TailLimit) + QString::number(o.topCount) + QLatin1String(tr.TailLimitEnd);
        }
    }

    if (paging) {
        // The page size is topCount when a limit is set and 25 otherwise; rowLimit is false while
        // paging, so topCount is not written a second time.
        const QString p = o.useTop ? QString::number(o.topCount) : QStringLiteral("25");
        const QString m = QString::number(o.offsetRows);
        if (tr.LimitOffsetPaging) {
            sql += QStringLiteral("\nLIMIT ") + p + QStringLiteral(" OFFSET ") + m;
        } else if (tr.RowsPaging) {
            const qint64 pageSize = o.useTop ? o.topCount : 25;
            // ROWS counts from 1 and includes both ends: offset 50 with a page of 25 gives ROWS 51
            // TO 75. The sums are made in 64 bits, so a large offset does not overflow int.
            sql += QStringLiteral("\nROWS ") + QString::number(qint64(o.offsetRows) + 1) + QStringLiteral(" TO ")
                   + QString::number(qint64(o.offsetRows) + pageSize);
        } else {
            // OFFSET needs an ORDER BY on these engines, so the fallback is added when no sort
            // field has supplied one.
            if (tr.PagingNeedsOrder && !orderWritten)
                sql += orderFallback;
            sql += QStringLiteral("\nOFFSET ") + m + QStringLiteral(" ROWS FETCH NEXT ") + p
                   + QStringLiteral(" ROWS ONLY");
        }
    }

    // The lock clause follows limit and paging; hints of the table kind already stand in the FROM
    // clause, and lockTail is empty for them.
    sql += lockTail;
    return Terminate(std::move(sql), Dialect);
}

} // namespace qv
