/*
 * Checks a diagram model and gathers the findings as messages, level 1 for errors and level 0 for
 * warnings. ValidateModel goes through the relations, then the nodes, then the report of the SQL
 * generator, so the messages stand in that order. The type tests look at nothing but the type's
 * text, while the cycle test is a depth-first walk over table ids. The model is read only.
 */
#include "querybuilder/sql/QueryValidation.h"

#include "querybuilder/sql/QuerySql.h"

#include <algorithm>

namespace qv {

namespace {

// Matched as parts of the upper-cased type text, so INT also covers BIGINT and SMALLINT, and NUM
// covers NUMBER.
const char *const NumericWords[] = {"INT", "NUM", "FLOAT", "DOUBLE", "DECIMAL", "NUMERIC", "MONEY", "REAL"};

bool ContainsAny(const QString &upper, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (upper.contains(QLatin1String(w)))
            return true;
    return false;
}

bool Contains(const std::vector<int> &list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Follows relations from FromTable to ToTable. `path` holds the nodes of the current branch and
// `visited` every node entered so far; a target that is still on the path closes a cycle. With
// 1->2, 2->3 and 3->1 the walk reaches 3 with path {1, 2, 3} and finds 1 on it. A true result
// leaves `path` unpopped, so the caller has to stop there.
bool Visit(const TQBModel &model, int id, std::vector<int> &visited, std::vector<int> &path)
{
    visited.push_back(id);
    path.push_back(id);
    for (const auto &r : model.Relations) {
        if (r->FromTable != id || r->ToTable < 0)
            continue;
        if (Contains(path, r->ToTable))
            return true;
        // A visited node that is off the path was already followed to its end without a cycle. Two
        // branches meeting in one node (1->2, 1->3, 2->4, 3->4) are therefore not reported.
        if (!Contains(visited, r->ToTable) && Visit(model, r->ToTable, visited, path))
            return true;
    }
    path.pop_back();
    return false;
}

} // namespace

bool IsNumericType(const QString &typeText)
{
    const QString u = typeText.toUpper();
    for (const char *w : NumericWords)
        if (u.contains(QLatin1String(w)))
            return true;
    return false;
}

int ColumnTypeFamily(const QString &typeText)
{
    // The numeric words are tried first and win when a type contains words of both kinds.
    if (IsNumericType(typeText))
        return 1;
    if (ContainsAny(typeText.toUpper(), {"DATE", "TIME"}))
        return 2;
    return 0;
}

bool TypesCompatible(const QString &a, const QString &b)
{
    const int fa = ColumnTypeFamily(a), fb = ColumnTypeFamily(b);
    // Family 0 goes with everything, because nothing is known about such a type; the one clash is
    // numeric against date/time.
    return fa == fb || fa == 0 || fb == 0;
}

bool HasCycle(const TQBModel &model)
{
    std::vector<int> visited, path;
    // Each node is tried as a start, since the diagram may fall into unconnected parts. `path` is
    // empty again after a walk that found nothing.
    for (const auto &n : model.Nodes) {
        if (Contains(visited, n->Id))
            continue;
        if (Visit(model, n->Id, visited, path))
            return true;
    }
    return false;
}

QString TQBValidationResult::Text() const
{
    QString s;
    for (const auto &m : Messages)
        s += (m.Level == 1 ? QStringLiteral("[ERR] ") : QStringLiteral("[WARN] ")) + m.Text + QLatin1Char('\n');
    return s;
}

bool TQBValidationResult::HasErrors() const
{
    return std::any_of(Messages.begin(), Messages.end(), [](const TQBValidationMessage &m) { return m.Level == 1; });
}

TQBValidationResult ValidateModel(const TQBModel &model, TSQLDialect dialect, const TQBGenerationReport *generated)
{
    TQBValidationResult r;
    for (const auto &rel : model.Relations) {
        const TQBTable *from = model.FindTable(rel->FromTable);
        const TQBTable *to = model.FindTable(rel->ToTable);
        if (!from || !to)
            continue;
        // The indexes are tested before they serve as subscripts; a relation that points outside a
        // field list gets no type check.
        if (rel->FromField < 0 || rel->FromField >= int(from->Fields.size()) || rel->ToField < 0
            || rel->ToField >= int(to->Fields.size()))
            continue;
        const TQBField &ff = from->Fields[size_t(rel->FromField)];
        const TQBField &tf = to->Fields[size_t(rel->ToField)];
        if (!TypesCompatible(ff.Type, tf.Type))
            r.Messages.push_back({0, QStringLiteral("WARNING: join between ") + from->Name + '.' + ff.Name + " ("
                                         + ff.Type + ") and " + to->Name + '.' + tf.Name + " (" + tf.Type
                                         + ") -- potentially incompatible types"});
    }
    if (HasCycle(model)) {
        r.CycleFound = true;
        r.Messages.push_back({1, QStringLiteral("ERROR: relations form a cycle -- generated SQL may be invalid")});
    }
    bool anyAggregate = false;
    for (const auto &n : model.Nodes) {
        for (const TQBField &f : n->Fields) {
            if ((f.Aggregate == agSum || f.Aggregate == agAvg) && !IsNumericType(f.Type))
                r.Messages.push_back({0, QStringLiteral("WARNING: SUM/AVG applied to ") + n->Name + '.' + f.Name
                                             + " (" + f.Type + ") -- field is not numeric"});
            if (f.Selected && IsAggregateField(f))
                anyAggregate = true;
        }
    }
    // Needs the finished flag: an aggregate in the last node also concerns the plain columns of
    // the first one, so this cannot be merged into the loop above.
    if (anyAggregate) {
        for (const auto &n : model.Nodes)
            for (const TQBField &f : n->Fields)
                if (f.Selected && !IsAggregateField(f) && !f.GroupBy)
                    r.Messages.push_back({0, QStringLiteral("WARNING: ") + n->Name + '.' + f.Name
                                                 + " is selected without GROUP BY or aggregate -- may cause SQL error"});
    }
    // What the dialect cannot write: problems stop the statement, notes tell what it leaves out.
    const TQBGenerationReport g = generated ? *generated : TQBSqlGenerator(model, dialect, true).Report();
    // Problems become level 1 and so make HasErrors true; notes remain warnings.
    for (const QString &p : g.Problems)
        r.Messages.push_back({1, p});
    for (const QString &n : g.Notes)
        r.Messages.push_back({0, n});
    return r;
}

} // namespace qv
