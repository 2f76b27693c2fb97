// Query models drawn at random from a fixed seed, each one's SQL as the builder writes it
// for SQLite, PostgreSQL, MariaDB and Firebird, run on one schema loaded with the same rows
// into each: the engines must return the same rows. A disagreement is shrunk to the
// smallest model that still shows it and printed with its SQL and rows per engine.
#include "../QBTestModel.h"
#include "EngineCells.h"
#include "TestSupport.h"
#include "platform/Connection.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/sql/QuerySql.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace qv;
using namespace qbtest;

namespace {

// ---------------------------------------------------------------- the schema and its rows

enum TKind { kInt, kNum, kText, kDate, kStamp, kBool };

// The kind does three jobs: it picks the column's type on each engine, the type the model is told,
// and which functions, aggregates and operators may be drawn for it.
struct TColumn {
    const char *Name;
    TKind Kind;
};

// Each row lists its values in the order of Columns, parted by ", ". Held splits rows at that
// mark, so a text holding a comma and a space would shift the columns after it.
struct TTableDef {
    const char *Name;
    const char *Alias;
    std::vector<TColumn> Columns;
    std::vector<const char *> Rows; // the VALUES of each row, as every engine reads them
};

// Month ends, a leap day, midnight and late time stamps, NULLs, an empty text, non-ASCII
// letters and a text longer than a pad width: the values on which engines part.
const std::vector<TTableDef> &Tables()
{
    // The position in this list is the table's number in Edges, TSpec::Tables and TSpec::SetTable,
    // so a reorder changes what they mean. The first column of tables 0 to 2 must stay unique,
    // since row limits order by it; in table 3 it repeats.
    static const std::vector<TTableDef> tables = {
        {"dv_departments", "d",
         {{"id", kInt}, {"name", kText}, {"budget", kNum}, {"founded", kDate}},
         {"1, 'Sales', 1000.50, '2015-01-31'", "2, 'Ingénierie', 2500.00, '2024-02-29'",
          "3, 'Support', NULL, '2019-12-31'", "4, 'Recherche', 750.25, NULL"}},
        {"dv_employees", "e",
         {{"id", kInt}, {"dept_id", kInt}, {"name", kText}, {"nick", kText}, {"salary", kNum}, {"hired", kDate},
          {"last_login", kStamp}, {"remote", kBool}},
         {"1, 1, 'Ann', 'annie', 3200.00, '2015-01-31', '2024-01-01 00:00:00', TRUE",
          "2, 1, 'Bob', NULL, 2800.50, '2016-03-31', '2024-03-01 08:30:00', FALSE",
          "3, 2, 'José', 'très bien', 4100.75, '2024-02-29', '2024-03-01 17:45:10', TRUE",
          "4, 2, 'Zoë', '', 3900.00, '2020-05-17', '2023-12-31 23:59:59', FALSE",
          "5, 3, 'Chen', 'c', NULL, '2019-08-31', '2024-01-05 00:00:00', NULL",
          "6, NULL, 'Dana', 'dd', 2500.00, '2024-01-05', NULL, TRUE",
          "7, 4, 'Émile', 'em', 3000.25, '2021-10-31', '2024-01-05 12:00:00', FALSE",
          "8, 3, 'Farid', NULL, 2950.00, NULL, '2024-02-14 10:35:20', TRUE"}},
        {"dv_projects", "p",
         {{"id", kInt}, {"dept_id", kInt}, {"title", kText}, {"started", kStamp}, {"done", kBool}},
         {"1, 1, 'Launch', '2024-01-31 09:00:00', TRUE", "2, 2, 'Moteur', '2023-11-30 14:30:00', FALSE",
          "3, 2, 'Überblick', NULL, NULL", "4, NULL, 'Orphan', '2024-02-29 00:00:00', FALSE",
          "5, 3, 'Desk', '2024-03-01 08:30:00', TRUE"}},
        {"dv_assignments", "a",
         {{"emp_id", kInt}, {"proj_id", kInt}, {"hours", kInt}},
         {"1, 1, 10", "1, 2, 5", "2, 1, NULL", "3, 2, 20", "3, 3, 15", "4, 3, 7", "5, 5, 8", "7, NULL, 3",
          "9, 4, 2"}},
    };
    return tables;
}

// The keys the builder joins on: table, column, table, column.
const int Edges[][4] = {{1, 1, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {3, 1, 2, 0}};

// The names are indexed by the value of TKind, so both lists must keep one order.
const char *ModelType(TKind k)
{
    static const char *const names[] = {"INTEGER", "NUMERIC(10,2)", "VARCHAR(40)", "DATE", "TIMESTAMP", "BOOLEAN"};
    return names[k];
}

// Firebird and MariaDB get a UTF-8 character set per text column, so the accented names load
// whatever the database's default is.
QString EngineType(TKind k, TSQLDialect d)
{
    if (k == kText)
        return d == sdFirebird ? "VARCHAR(40) CHARACTER SET UTF8" : d == sdMySQL ? "VARCHAR(40) CHARACTER SET utf8mb4" : "VARCHAR(40)";
    // MariaDB's TIMESTAMP is converted through the session's time zone, while DATETIME gives back
    // the value as it was written.
    if (k == kStamp && d == sdMySQL)
        return "DATETIME";
    return ModelType(k);
}

// ---------------------------------------------------------------- a query model as plain data

struct TSpecField {
    // Node is an index into TSpec::Tables and Column one into that table's Columns, so a field
    // stays valid in a copied spec as long as its node is there.
    int Node, Column;
    int Aggregate = agNone;
    int Function = 0;
    // Field fills in the number of the node when it draws the argument, as in "@1.name@"; Expand
    // turns it into SQL.
    QString Arg; // "@a.col@" stands for a column of another node, quoted per dialect
    int Sort = 0;
};

// V2 is filled for BETWEEN alone. With EXISTS the node and column are still set, but V1 holds the
// whole sub-query.
struct TSpecCondition {
    int Node, Column, Op;
    int ValueType = wvLiteral;
    QString V1, V2; // "@sub@" stands for a sub-query of the departments' ids
    bool InGroup = false;
};

struct TSpecJoin {
    int Edge, Type;
};

// Indexes in place of pointers make a spec cheap to copy and cut down, and let one spec be built
// anew for each dialect. There is one join fewer than tables: Joins[i] brings in node i + 1.
struct TSpec {
    std::vector<int> Tables;     // per node, its table
    std::vector<TSpecJoin> Joins; // node i + 1 joins an earlier one along an edge
    std::vector<TSpecField> Fields;
    std::vector<TSpecCondition> Conditions;
    // When false, the marked conditions still get a group of their own, joined by AND.
    bool GroupOr = false; // the conditions marked InGroup stand in one OR group
    bool Distinct = false;
    // A Limit of 0 means no limit, and Offset is then not read by Build.
    int Limit = 0, Offset = 0;
    QString Having;
    int Grouping = gbPlain; // ROLLUP, CUBE or GROUPING SETS over the grouped fields
    int SetOp = soNone;
    int SetTable = 0, SetColumn = 0;
};

// Indexed by a condition's Op, so the order must follow the values of the wo constants. The names
// serve the printed account; the SQL takes the operator from Op itself.
const char *const OperatorNames[] = {"=",      "<>",     "<",       ">",       "<=",     ">=",
                                     "LIKE",   "NOT LIKE", "IN",    "NOT IN",  "BETWEEN", "IS NULL",
                                     "IS NOT NULL", "EXISTS", "NOT EXISTS", "REGEXP", "SIMILAR TO"};

const TColumn &ColumnOf(const TSpec &s, int node, int column) { return Tables()[size_t(s.Tables[size_t(node)])].Columns[size_t(column)]; }

// The node's number follows the table's letter: employees as node 2 is "e2". The second query of a
// set operation uses the bare alias "s", which cannot clash with these.
QString NodeAlias(const TSpec &s, int node)
{
    return QString::fromLatin1(Tables()[size_t(s.Tables[size_t(node)])].Alias) + QString::number(node);
}

QString Describe(const TSpec &s)
{
    QStringList out;
    for (size_t i = 0; i < s.Tables.size(); ++i) {
        QString line = QStringLiteral("node %1: %2").arg(NodeAlias(s, int(i)), Tables()[size_t(s.Tables[i])].Name);
        if (i > 0) {
            // The join that brought node i in stands one place earlier, since node 0 has none.
            const TSpecJoin &j = s.Joins[i - 1];
            line += QStringLiteral(" join type %1 on edge %2").arg(j.Type).arg(j.Edge);
        }
        out << line;
    }
    for (const TSpecField &f : s.Fields)
        out << QStringLiteral("field %1.%2 agg %3 fn %4 arg [%5] sort %6")
                   .arg(NodeAlias(s, f.Node), ColumnOf(s, f.Node, f.Column).Name)
                   .arg(f.Aggregate)
                   .arg(f.Function)
                   .arg(f.Arg)
                   .arg(f.Sort);
    for (const TSpecCondition &c : s.Conditions)
        out << QStringLiteral("where %1%2.%3 %4 [%5] [%6]")
                   .arg(c.InGroup ? (s.GroupOr ? "(or) " : "(and) ") : "", NodeAlias(s, c.Node),
                        ColumnOf(s, c.Node, c.Column).Name, OperatorNames[c.Op], c.V1, c.V2);
    if (s.Distinct)
        out << "distinct";
    if (s.Limit)
        out << QStringLiteral("limit %1 offset %2").arg(s.Limit).arg(s.Offset);
    if (!s.Having.isEmpty())
        out << "having " + s.Having;
    if (s.Grouping)
        out << QStringLiteral("grouping mode %1").arg(s.Grouping);
    if (s.SetOp)
        out << QStringLiteral("set operation %1 with %2.%3")
                   .arg(s.SetOp)
                   .arg(Tables()[size_t(s.SetTable)].Name)
                   .arg(Tables()[size_t(s.SetTable)].Columns[size_t(s.SetColumn)].Name);
    return out.join('\n');
}

// Turns the placeholders of a spec into SQL quoted for one dialect. With employees as node 1,
// "@1.name@" becomes the quoted e1, a dot and the quoted name; a text without a placeholder comes
// back unchanged.
QString Expand(QString text, const TSpec &s, TSQLDialect d)
{
    // Of the projects, just the one with id 5 passes, so the sub-query has a row and EXISTS holds
    // on each engine.
    if (text == QLatin1String("@exists@"))
        return "SELECT 1 FROM " + QuoteSqlIdent("dv_projects", d) + " WHERE " + QuoteSqlIdent("id", d) + " > 4";
    // The budgets 1000.50 and 2500.00 pass, 750.25 and NULL do not, so the sub-query gives the ids
    // 1 and 2. It holds no NULL, which would leave NOT IN without a true result.
    if (text == QLatin1String("@sub@"))
        return "SELECT " + QuoteSqlIdent("id", d) + " FROM " + QuoteSqlIdent("dv_departments", d) + " WHERE "
               + QuoteSqlIdent("budget", d) + " > 900";
    static const QRegularExpression ref(QStringLiteral("@(\\d+)\\.(\\w+)@"));
    // The search starts again after each replacement, because the new text has another length and
    // the old positions no longer hold.
    for (auto m = ref.match(text); m.hasMatch(); m = ref.match(text))
        text.replace(m.capturedStart(), m.capturedLength(),
                     QuoteSqlIdent(NodeAlias(s, m.captured(1).toInt()), d) + "." + QuoteSqlIdent(m.captured(2), d));
    return text;
}

// Writes the spec into an empty model for one dialect. The nodes come first, because joins, fields
// and conditions all reach them through `nodes`.
void Build(const TSpec &s, TSQLDialect d, TQBModel &m)
{
    // These pointers are used to the end of the function, also after the set operation adds its
    // table, so the model must keep its tables in place as it grows.
    std::vector<TQBTable *> nodes;
    for (size_t i = 0; i < s.Tables.size(); ++i) {
        const TTableDef &t = Tables()[size_t(s.Tables[i])];
        TQBTable &n = AddNode(m, t.Name, NodeAlias(s, int(i)), {});
        // The fields go in by the order of Columns, so that a column index of the spec is also the
        // index into Fields.
        for (const TColumn &c : t.Columns)
            n.Fields.emplace_back(QString::fromLatin1(c.Name), QString::fromLatin1(ModelType(c.Kind)), false, false);
        Unselect(n);
        nodes.push_back(&n);
    }
    for (size_t i = 0; i < s.Joins.size(); ++i) {
        const int *e = Edges[s.Joins[i].Edge];
        // The edge's two tables: the new node and the earliest node of the other table.
        const int added = int(i) + 1;
        // An edge may be walked from either end. With departments as node 0 and employees added
        // along edge 0, the new table is the edge's first, so the earlier node joins by column 0,
        // id, and the new one by column 1, dept_id.
        const bool newIsFirst = s.Tables[size_t(added)] == e[0];
        const int otherTable = newIsFirst ? e[2] : e[0];
        int other = 0;
        // The loop has no bound of its own: it relies on Model having picked an edge with one end
        // already in the spec. Smaller keeps that true by taking away just the last node.
        while (s.Tables[size_t(other)] != otherTable)
            ++other;
        const int otherColumn = newIsFirst ? e[3] : e[1];
        const int addedColumn = newIsFirst ? e[1] : e[3];
        // The earlier node is passed first whichever end of the edge it is, so the outer join
        // types see the new node on the same side each time.
        AddJoin(m, *nodes[size_t(other)], otherColumn, *nodes[size_t(added)], addedColumn, s.Joins[i].Type);
    }
    int sortKey = 1;
    bool aggregate = false;
    // This must be known before the fields are written, since one aggregated field makes each
    // plain field a grouping key, also one that stands before it. With dept_id and a sum of
    // salary, dept_id gets GroupBy.
    for (const TSpecField &f : s.Fields)
        aggregate = aggregate || f.Aggregate != agNone;
    for (const TSpecField &f : s.Fields) {
        TQBField &q = nodes[size_t(f.Node)]->Fields[size_t(f.Column)];
        q.Selected = true;
        q.Aggregate = f.Aggregate;
        q.ScalarFunction = f.Function;
        q.ScalarArg = Expand(f.Arg, s, d);
        q.GroupBy = aggregate && f.Aggregate == agNone;
        // Sort keys count the sorted fields alone: if the first and third are sorted, they get the
        // orders 1 and 2.
        if (f.Sort) {
            q.SortDirection = f.Sort;
            q.SortOrder = sortKey++;
        }
    }
    TWhereNode *group = nullptr;
    for (const TSpecCondition &c : s.Conditions) {
        // The group is made at the first condition marked for it, so a model without such
        // conditions has no empty group. Later ones join it by its Id, and the others go under -1,
        // the root.
        if (c.InGroup && !group) {
            group = &AddWhere(m, -1, true);
            group->Logic = s.GroupOr ? wlOr : wlAnd;
        }
        AddWhere(m, c.InGroup ? group->Id : -1, false, nodes[size_t(c.Node)]->Id,
                 ColumnOf(s, c.Node, c.Column).Name, c.Op, c.ValueType, Expand(c.V1, s, d), c.V2);
    }
    m.Options.distinct = s.Distinct;
    if (s.Limit) {
        m.Options.useTop = true;
        m.Options.topCount = s.Limit;
        // An offset of 0 leaves the option off, so the limit is also tried without an offset
        // clause.
        m.Options.useOffset = s.Offset > 0;
        m.Options.offsetRows = s.Offset;
    }
    m.Options.having = s.Having;
    m.Options.gbMode = s.Grouping;
    // The second query is one more node with one column selected. The link from node 0 carries the
    // set operation; its columns are -1, as no key is joined. Both queries then give one column,
    // which Model ensures by asking for a single field.
    if (s.SetOp) {
        const TTableDef &t = Tables()[size_t(s.SetTable)];
        TQBTable &b = AddNode(m, t.Name, "s", {});
        for (const TColumn &c : t.Columns)
            b.Fields.emplace_back(QString::fromLatin1(c.Name), QString::fromLatin1(ModelType(c.Kind)), false, false);
        Unselect(b);
        b.Fields[size_t(s.SetColumn)].Selected = true;
        AddJoin(m, *nodes[0], -1, b, -1, 0, s.SetOp);
    }
}

// ---------------------------------------------------------------- drawing models

class TDraw {
public:
    // All chance comes from this one generator, so a draw added or removed anywhere changes the
    // models that follow, and a failure's model number then names another model.
    explicit TDraw(quint32 seed) : R(seed) {}

    // The tables are drawn first, since fields and conditions pick among the nodes. The limit
    // comes after the fields because it rewrites them, and the set operation last because it needs
    // a single field and no limit.
    TSpec Model()
    {
        TSpec s;
        s.Tables.push_back(Pick(4));
        const int joins = Pick(3);
        for (int j = 0; j < joins; ++j) {
            std::vector<int> edges; // edges from a table in the model to a table not yet in it
            for (int e = 0; e < 4; ++e) {
                // An edge fits when exactly one end is in the model, so no table comes in twice
                // and the joins form a tree. From departments alone, edges 0 and 1 fit, while 2
                // and 3 touch it at neither end.
                const bool hasA = Has(s, Edges[e][0]), hasB = Has(s, Edges[e][2]);
                if (hasA != hasB)
                    edges.push_back(e);
            }
            // The four edges form a ring through the four tables, so with two joins at most there
            // is an edge to take; the test guards the pick below if the schema changes.
            if (edges.empty())
                break;
            const int e = edges[size_t(Pick(int(edges.size())))];
            s.Tables.push_back(Has(s, Edges[e][0]) ? Edges[e][2] : Edges[e][0]);
            // Inner and left stand twice and so come up two times in seven each, the others once
            // in seven.
            static const int types[] = {jtInner, jtInner, jtLeft, jtLeft, jtRight, jtFull, jtCross};
            s.Joins.push_back({e, types[Pick(7)]});
        }
        const bool aggregate = Pick(4) == 0;
        const int fields = 1 + Pick(3);
        for (int i = 0; i < fields; ++i) {
            // In an aggregate model the first field is aggregated or plain by a coin toss and the
            // later ones are aggregated. At most one field is therefore plain, and Build groups by
            // it when another aggregates.
            const TSpecField f = Field(s, aggregate && i > 0 ? 1 : aggregate ? Pick(2) : 0);
            // Build keeps one set of options per column, so a second field on the same column
            // would overwrite the first. A repeat is dropped, which may leave fewer fields than
            // drawn, but the first one stays.
            if (!Selects(s, f.Node, f.Column)) // a column is one field of its node
                s.Fields.push_back(f);
        }
        if (aggregate && Pick(3) == 0)
            s.Having = "COUNT(*) >= 2";
        // The modes drawn are 1 to 3, which leaves out the plain grouping.
        if (aggregate && Pick(4) == 0)
            s.Grouping = 1 + Pick(3);
        const int conditions = Pick(4);
        s.GroupOr = Pick(2) == 0;
        for (int i = 0; i < conditions; ++i)
            s.Conditions.push_back(Condition(s));
        s.Distinct = !aggregate && Pick(5) == 0;
        // One table keeps its id unique, where a join could repeat it. Table 3 is left out because
        // its first column, emp_id, holds 1 and 3 twice.
        if (!aggregate && s.Tables.size() == 1 && s.Tables[0] != 3 && Pick(4) == 0) {
            // A row limit picks rows by the order: the unique id makes it the same everywhere.
            s.Limit = 1 + Pick(4);
            // The limit is 1 to 4 and the offset 0 to 2, so a page can run past the end:
            // departments with limit 4 and offset 2 gives two rows of its four.
            s.Offset = Pick(2) ? Pick(3) : 0;
            // An id field already drawn goes, so that the one put in below is not a second field
            // on the same column.
            std::erase_if(s.Fields, [](const TSpecField &f) { return f.Node == 0 && f.Column == 0; });
            // With the other sorts cleared, the id alone decides the order and so which rows the
            // limit keeps.
            for (TSpecField &f : s.Fields)
                f.Sort = 0;
            // Smaller counts on this field being the first.
            s.Fields.insert(s.Fields.begin(), TSpecField{0, 0, agNone, 0, QString(), Pick(2) ? 1 : 2});
        }
        if (!aggregate && s.Limit == 0 && s.Fields.size() == 1 && Pick(3) == 0)
            SetOperation(s);
        return s;
    }

private:
    // Gives 0 to n - 1, so n must be positive.
    int Pick(int n) { return int(R.bounded(quint32(n))); }
    // The result refers into v. A caller passing a temporary list must copy it within the same
    // statement, as the returns of Value do.
    template <typename T> const T &One(const std::vector<T> &v) { return v[size_t(Pick(int(v.size())))]; }

    static bool Selects(const TSpec &s, int node, int column)
    {
        return std::any_of(s.Fields.begin(), s.Fields.end(),
                           [&](const TSpecField &f) { return f.Node == node && f.Column == column; });
    }

    static bool Has(const TSpec &s, int table)
    {
        return std::find(s.Tables.begin(), s.Tables.end(), table) != s.Tables.end();
    }

    // A value of the column as the rows hold it, or one near it.
    QString Value(TKind k)
    {
        // Dates come with and without leading zeros, time stamps with a space, a T or no time,
        // booleans as digits or words: spellings that the builder has to bring to one meaning on
        // each engine. Integers are 0 to 9, while the employees' ids run from 1 to 8, so some
        // values match nothing.
        switch (k) {
        case kInt:
            return QString::number(Pick(10));
        case kNum:
            return One<QString>({"1000.50", "2800.5", "3000", "3900.00", "0", "-1.25", "2500"});
        case kText:
            return One<QString>({"Ann", "José", "Zoë", "très bien", "Émile", "Sales", "Moteur", "annie", "Überblick",
                                 "Nobody"});
        case kDate:
            return One<QString>({"2015-01-31", "2024-02-29", "2024-1-5", "2020-05-17", "2019-12-31", "2016-3-31"});
        case kStamp:
            return One<QString>({"2024-01-01", "2024-03-01 08:30", "2024-03-01T08:30", "2024-1-5",
                                 "2024-01-05 12:00:00", "2023-12-31 23:59:59", "2024-02-29"});
        case kBool:
            return One<QString>({"1", "0", "TRUE", "false"});
        }
        return QString();
    }

    // An aggregated field returns early and so carries neither a sort nor a function. Of the plain
    // ones, about a third are sorted and half go on to draw a function.
    TSpecField Field(const TSpec &s, int aggregated)
    {
        TSpecField f{Pick(int(s.Tables.size())), 0};
        const TTableDef &t = Tables()[size_t(s.Tables[size_t(f.Node)])];
        f.Column = Pick(int(t.Columns.size()));
        const TKind k = t.Columns[size_t(f.Column)].Kind;
        if (aggregated) {
            std::vector<int> aggs = {agCount, agCountDistinct};
            if (k == kInt || k == kNum)
                aggs.insert(aggs.end(), {agSum, agMin, agMax});
            // The average is kept to NUMERIC columns because engines differ on integers: Firebird
            // gives an integer average, others a fraction. Text gets no minimum or maximum, which
            // would depend on each engine's collation.
            if (k == kNum)
                aggs.push_back(agAvg);
            if (k == kDate || k == kStamp)
                aggs.insert(aggs.end(), {agMin, agMax});
            if (k == kText)
                aggs.push_back(agStringAgg);
            f.Aggregate = One(aggs);
            return f;
        }
        if (Pick(3) == 0)
            f.Sort = 1 + Pick(2);
        if (Pick(2) == 0)
            return f;
        // One Id may stand in several entries, so that an argument is drawn just for the kinds it
        // suits: "hour" goes with time stamps, "year" with dates as well.
        struct TFn {
            int Id;
            std::vector<TKind> Kinds;
            std::vector<QString> Args;
        };
        static const std::vector<TFn> functions = {
            {1, {kText}, {""}}, {2, {kText}, {""}}, {3, {kText}, {""}}, {4, {kText}, {""}}, {5, {kText}, {""}},
            {6, {kText}, {"1,3", "2,2", "3,10"}}, {7, {kText}, {""}}, {8, {kText}, {"'e', 'o'", "'é', 'e'"}},
            {9, {kText}, {"'-x'", "@0.name@"}}, {10, {kText}, {"3", "12"}}, {11, {kText}, {"3", "12"}},
            {12, {kText}, {"6, '*'", "8, '*-'"}}, {13, {kText}, {"6, '*'", "3, '#'"}},
            {14, {kNum}, {""}}, {15, {kInt, kNum, kDate}, {""}},
            {16, {kInt, kNum}, {"1", "0"}}, {17, {kNum}, {""}}, {18, {kNum}, {""}}, {19, {kInt, kNum}, {""}},
            {20, {kInt}, {"3"}}, {20, {kNum}, {"7"}},
            {21, {kDate, kStamp}, {"year", "quarter", "month", "week", "day"}},
            {21, {kStamp}, {"hour", "minute", "second"}},
            {22, {kDate, kStamp}, {"1 DAY", "-3 days", "2 WEEK", "1 MONTH", "-1 months", "13 months", "1 YEAR", "-1 year"}},
            {22, {kStamp}, {"5 HOUR", "-30 minutes"}},
            {23, {kDate, kStamp}, {"'2024-03-15'", "@0.last_login@"}},
            {24, {kDate, kStamp}, {""}}, {25, {kDate, kStamp}, {""}}, {26, {kDate, kStamp}, {""}},
        };
        std::vector<const TFn *> fits;
        for (const TFn &fn : functions)
            if (std::find(fn.Kinds.begin(), fn.Kinds.end(), k) != fn.Kinds.end())
                fits.push_back(&fn);
        // Boolean columns come out here, as no entry lists them.
        if (fits.empty())
            return f;
        const TFn &fn = *One(fits);
        f.Function = fn.Id;
        f.Arg = One(fn.Args);
        // A column of another node must be in the model, of the right table, for the argument.
        if (f.Arg.startsWith('@')) {
            // Cuts the three characters "@0." and the closing "@": "@0.name@" has 8, so 4 are
            // taken from position 3, giving "name". The node in the table's texts is a one-digit
            // placeholder.
            const QString col = f.Arg.mid(3, f.Arg.size() - 4);
            for (size_t n = 0; n < s.Tables.size(); ++n)
                for (const TColumn &c : Tables()[size_t(s.Tables[n])].Columns)
                    if (col == QLatin1String(c.Name)) {
                        // The first node that has the column wins. If employees is node 1 and node
                        // 0 lacks a name, "@0.name@" becomes "@1.name@".
                        f.Arg = QStringLiteral("@%1.%2@").arg(n).arg(col);
                        return f;
                    }
            // No node has the column, so the first argument is taken. An entry with a column
            // argument must therefore begin with a literal.
            f.Arg = fn.Args.front();
        }
        return f;
    }

    // A text the column holds. A pattern drawn from the column's own values matches alike
    // whether the engine's LIKE heeds letter case or not: the fixtures write each column
    // in one case.
    QString Held(int table, int column)
    {
        // For column 2 of employees, the row of José splits to the quoted name, and the quotes are
        // cut off. NULL has no quote and an empty text is just two quotes, so neither is taken; an
        // empty text would make a pattern that matches nearly anything.
        QStringList values;
        for (const char *row : Tables()[size_t(table)].Rows) {
            const QString v = QString::fromUtf8(row).split(", ")[column];
            if (v.startsWith('\'') && v.size() > 2)
                values << v.mid(1, v.size() - 2);
        }
        return values.isEmpty() ? QStringLiteral("x") : values[Pick(int(values.size()))];
    }

    // The condition's column is drawn apart from the fields, so a query may filter on a column it
    // does not show.
    TSpecCondition Condition(const TSpec &s)
    {
        TSpecCondition c{Pick(int(s.Tables.size())), 0, woEqual};
        const TTableDef &t = Tables()[size_t(s.Tables[size_t(c.Node)])];
        c.Column = Pick(int(t.Columns.size()));
        c.InGroup = Pick(2) == 0;
        const TKind k = t.Columns[size_t(c.Column)].Kind;
        // Text gets no ordered comparisons, whose outcome would hang on the collation, and
        // booleans get just equality, lists and NULL tests.
        std::vector<int> ops = {woEqual, woNotEqual, woIn, woNotIn, woIsNull, woIsNotNull};
        if (k != kText && k != kBool)
            ops.insert(ops.end(), {woLess, woGreater, woLessEqual, woGreaterEqual, woBetween});
        if (k == kText)
            ops.insert(ops.end(), {woLike, woNotLike, woRegexp, woSimilarTo});
        c.Op = One(ops);
        // This replaces the operator just drawn about once in 15. It returns before the switch,
        // which would otherwise put a plain value over the sub-query.
        if (Pick(15) == 0) {
            c.Op = Pick(2) ? woExists : woNotExists;
            c.V1 = "@exists@";
            return c;
        }
        // The sub-query yields integer ids, so it is offered to integer columns alone; elsewhere
        // the types would not fit.
        if (k == kInt && (c.Op == woIn || c.Op == woNotIn) && Pick(3) == 0) {
            c.ValueType = wvSubquery;
            c.V1 = "@sub@";
            return c;
        }
        switch (c.Op) {
        case woIn:
        case woNotIn:
            // Two values in one text, such as "Ann, José". No value in the lists holds a comma, so
            // the list has two items.
            c.V1 = Value(k) + ", " + Value(k);
            break;
        case woBetween:
            // The bounds are drawn apart and may come in the wrong order; BETWEEN then matches no
            // row on any of the engines.
            c.V1 = Value(k);
            c.V2 = Value(k);
            break;
        case woLike:
        case woNotLike:
            // "José" gives "Jo%". The fixtures' texts hold no percent sign, underscore or regular
            // expression sign, so the drawn letters need no escape here or in the patterns below.
            c.V1 = Held(s.Tables[size_t(c.Node)], c.Column).left(2) + "%";
            break;
        case woRegexp:
            c.V1 = "^" + Held(s.Tables[size_t(c.Node)], c.Column).left(2);
            break;
        case woSimilarTo:
            // SIMILAR TO has to match the whole text, hence the closing percent sign. The two
            // letters are drawn apart, as in "(J|A)%", and may be the same.
            c.V1 = "(" + Held(s.Tables[size_t(c.Node)], c.Column).left(1) + "|"
                   + Held(s.Tables[size_t(c.Node)], c.Column).left(1) + ")%";
            break;
        case woIsNull:
        case woIsNotNull:
            break;
        default:
            c.V1 = Pick(12) == 0 ? QString() : Value(k); // an empty value compares with IS NULL
        }
        return c;
    }

    // May leave the spec as it was: a field with a function is passed over, since its result can
    // be of another type than its column.
    void SetOperation(TSpec &s)
    {
        const TKind k = ColumnOf(s, s.Fields[0].Node, s.Fields[0].Column).Kind;
        if (s.Fields[0].Function)
            return;
        // Both sides of a set operation need matching types, so columns of the same kind are
        // gathered. The field's own column is among them, so the list is not empty.
        std::vector<std::pair<int, int>> same;
        for (int t = 0; t < 4; ++t)
            for (size_t c = 0; c < Tables()[size_t(t)].Columns.size(); ++c)
                if (Tables()[size_t(t)].Columns[c].Kind == k)
                    same.push_back({t, int(c)});
        const auto [table, column] = One(same);
        static const int ops[] = {soUnion, soUnionAll, soIntersect, soExcept};
        s.SetOp = ops[Pick(4)];
        s.SetTable = table;
        s.SetColumn = column;
        s.Fields[0].Sort = 0;
    }

    QRandomGenerator R;
};

// ---------------------------------------------------------------- the engines

struct TEngine {
    // Db is the handle the queries run on. For SQLite it is a copy of the one Conn holds, so it
    // has to be let go before Conn closes; for the other engines Conn is null.
    QString Name;
    TSQLDialect Dialect;
    QSqlDatabase Db;
    std::unique_ptr<TDBConnection> Conn; // SQLite, opened as the program opens it (for REGEXP)
};

using TRows = QStringList; // one text per row, cells joined by " | "

// Error is empty when the statement ran. Rows stays empty for a refusal or an error, so both must
// be checked before rows are compared.
struct TOutcome {
    QString Sql;
    bool Refused = false; // the builder wrote no statement and said why
    bool Caveat = false;  // the builder said in the statement what the engine cannot give
    QString Error;
    TRows Rows;
};

// The model is built afresh for each engine, because the arguments expanded into it are quoted for
// that dialect.
TOutcome Run(TEngine &e, const TSpec &s)
{
    TOutcome out;
    TQBModel m;
    Build(s, e.Dialect, m);
    out.Sql = TQBSqlGenerator(m, e.Dialect, true).GenerateSQL();
    // A refusal is told by the start of the text and a caveat by a comment line further on. Both
    // tests depend on the builder's exact wording.
    if (out.Sql.startsWith("-- ERROR")) {
        out.Refused = true;
        return out;
    }
    out.Caveat = out.Sql.contains("\n-- WARNING: ");
    QSqlQuery q(e.Db);
    q.setForwardOnly(true);
    if (!q.exec(TrimSQLStatement(out.Sql))) {
        out.Error = q.lastError().text();
        return out;
    }
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            QString cell = CellText(q.value(i));
            // A string aggregate lists its parts in any order.
            if (cell.contains(", ")) {
                // "Bob, Ann" and "Ann, Bob" both become "Ann, Bob". Each part goes through
                // CellText again, so numbers within a list are written alike too. No fixture text
                // holds a comma and a space, so a plain cell is not reordered.
                QStringList parts = cell.split(", ");
                for (QString &p : parts)
                    p = CellText(p);
                parts.sort();
                cell = parts.join(", ");
            }
            cells << cell;
        }
        out.Rows << cells.join(" | ");
    }
    out.Rows.sort(); // the order of rows is checked only where a limit depends on it, by the limit
    return out;
}

// Empty when every engine that runs the model returns the same rows; else the account of it.
// `ran` counts the engines that ran it.
QString Disagreement(std::vector<TEngine> &engines, const TSpec &s, int *ran = nullptr)
{
    // One outcome per engine is kept in the order of `engines`, since the account below pairs them
    // by index.
    std::vector<TOutcome> outs;
    outs.reserve(engines.size()); // `reference` points into it
    bool differ = false;
    const TOutcome *reference = nullptr;
    for (TEngine &e : engines) {
        outs.push_back(Run(e, s));
        const TOutcome &o = outs.back();
        if (o.Refused)
            continue;
        // Engines that failed or gave a caveat count as well: a statement was sent to them.
        if (ran)
            ++*ran;
        // An error is tested before the caveat, so a failing statement counts as a disagreement
        // even when the builder warned or the other engines refused. The first engine with neither
        // error nor caveat sets the rows that the later ones must match.
        if (!o.Error.isEmpty())
            differ = true;
        else if (o.Caveat)
            continue; // may differ, as its comment says
        else if (!reference)
            reference = &o;
        else if (o.Rows != reference->Rows)
            differ = true;
    }
    if (!differ)
        return QString();
    QString text = Describe(s) + "\n";
    for (size_t i = 0; i < engines.size(); ++i) {
        const TOutcome &o = outs[i];
        text += "\n== " + engines[i].Name + "\n" + o.Sql + "\n";
        if (o.Refused)
            continue;
        text += o.Error.isEmpty() ? "-> " + QString::number(o.Rows.size()) + " rows\n  " + o.Rows.join("\n  ") + "\n"
                                  : "-> error: " + o.Error + "\n";
    }
    return text;
}

// Every model one step smaller than `s`.
std::vector<TSpec> Smaller(const TSpec &s)
{
    std::vector<TSpec> out;
    // Applies one change to a copy of `s` and stores it, so the steps do not add up.
    auto with = [&](auto change) {
        TSpec t = s;
        change(t);
        out.push_back(std::move(t));
    };
    if (s.Tables.size() > 1) {
        // The last node goes with its join and everything on it; a field argument may name it.
        const int last = int(s.Tables.size()) - 1;
        // Taking the last node alone leaves the numbers of the others valid, and no later join can
        // hang on it. If no field is left, the first column of node 0 is selected, so that the
        // query still has one.
        with([&](TSpec &t) {
            t.Tables.pop_back();
            t.Joins.pop_back();
            // With node 2 removed, a field on node 0 whose argument is "@2.name@" goes too, as
            // Expand would find no such node.
            std::erase_if(t.Fields, [&](const TSpecField &f) { return f.Node == last || f.Arg.contains(QString("@%1.").arg(last)); });
            std::erase_if(t.Conditions, [&](const TSpecCondition &c) { return c.Node == last; });
            if (t.Fields.empty())
                t.Fields.push_back({0, 0});
        });
    }
    for (size_t i = 0; i < s.Joins.size(); ++i)
        if (s.Joins[i].Type != jtInner)
            with([&](TSpec &t) { t.Joins[i].Type = jtInner; });
    // With a row limit the first field is the unique key that orders the rows: it stays.
    for (size_t i = s.Limit ? 1 : 0; s.Fields.size() > 1 && i < s.Fields.size(); ++i)
        with([&](TSpec &t) { t.Fields.erase(t.Fields.begin() + std::ptrdiff_t(i)); });
    for (size_t i = 0; i < s.Fields.size(); ++i) {
        if (s.Fields[i].Function)
            with([&](TSpec &t) { t.Fields[i].Function = 0, t.Fields[i].Arg.clear(); });
        // Under a row limit the sort stays, or the engines would be free to pick different rows.
        if (s.Fields[i].Sort && !s.Limit)
            with([&](TSpec &t) { t.Fields[i].Sort = 0; });
        if (s.Fields[i].Aggregate != agNone)
            with([&](TSpec &t) { t.Fields[i].Aggregate = agNone; });
    }
    for (size_t i = 0; i < s.Conditions.size(); ++i)
        with([&](TSpec &t) { t.Conditions.erase(t.Conditions.begin() + std::ptrdiff_t(i)); });
    if (s.Distinct)
        with([](TSpec &t) { t.Distinct = false; });
    // Limit and offset go together, as an offset has no effect alone. Once they are gone, the id
    // field and its sort may be cut in later steps.
    if (s.Limit)
        with([](TSpec &t) { t.Limit = t.Offset = 0; });
    if (s.Offset)
        with([](TSpec &t) { t.Offset = 0; });
    if (!s.Having.isEmpty())
        with([](TSpec &t) { t.Having.clear(); });
    if (s.Grouping)
        with([](TSpec &t) { t.Grouping = gbPlain; });
    if (s.SetOp)
        with([](TSpec &t) { t.SetOp = soNone; });
    return out;
}

// Takes the first smaller model that still disagrees and starts again from it, until no single
// step keeps a disagreement. Each step removes something, so it ends. Any disagreement counts, so
// the one left may differ from the one it began with.
TSpec Shrunk(std::vector<TEngine> &engines, TSpec s)
{
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (const TSpec &t : Smaller(s))
            if (!Disagreement(engines, t).isEmpty()) {
                // The list was made from copies before this line, so assigning to `s` does not
                // disturb `t`; the loop is left at once, as the remaining candidates belong to the
                // old model.
                s = t;
                smaller = true;
                break;
            }
    }
    return s;
}

// Makes the tables anew and fills them with the same literals on each engine. A failed statement
// is reported but does not stop the loading.
void Load(TEngine &e)
{
    auto exec = [&](const QString &sql, bool check) {
        QSqlQuery q(e.Db);
        const bool ok = q.exec(sql);
        if (check)
            EXPECT_TRUE(ok) << e.Name.toStdString() << ": " << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    };
    for (const TTableDef &t : Tables()) {
        // Clears what an earlier run may have left. The result is not checked, because on a new
        // database there is no table to drop.
        exec("DROP TABLE " + QuoteSqlIdent(t.Name, e.Dialect), false);
        QStringList columns;
        for (const TColumn &c : t.Columns)
            columns << QuoteSqlIdent(c.Name, e.Dialect) + " " + EngineType(c.Kind, e.Dialect);
        exec("CREATE TABLE " + QuoteSqlIdent(t.Name, e.Dialect) + " (" + columns.join(", ") + ")", true);
        for (const char *row : t.Rows)
            exec("INSERT INTO " + QuoteSqlIdent(t.Name, e.Dialect) + " VALUES (" + QString::fromUtf8(row) + ")", true);
    }
}

void Drop(TEngine &e)
{
    for (const TTableDef &t : Tables())
        QSqlQuery(e.Db).exec("DROP TABLE " + QuoteSqlIdent(t.Name, e.Dialect));
}

} // namespace

TEST(EngineDifferential, RandomModelsGiveTheSameRowsOnEveryEngine)
{
    const auto pg = qvtest::PostgresSettings(), my = qvtest::MariaDbSettings(), fb = qvtest::FirebirdSettings();
    // These checks stand before the settings are dereferenced below, and before any connection is
    // opened.
    QV_REQUIRE_SERVER(pg, "PostgreSQL");
    QV_REQUIRE_SERVER(my, "MariaDB");
    QV_REQUIRE_SERVER(fb, "Firebird");
    std::vector<TEngine> engines(4);
    engines[0].Name = "SQLite";
    engines[0].Dialect = sdSQLite;
    engines[0].Conn = std::make_unique<TDBConnection>();
    // An in-memory database belongs to its one connection, so the loading and the queries must
    // share it.
    engines[0].Conn->Params = QStringList{"DriverID=SQLite", "Database=:memory:"};
    QString error;
    ASSERT_TRUE(engines[0].Conn->Open(&error)) << error.toStdString();
    engines[0].Db = engines[0].Conn->Database();
    engines[1] = {"PostgreSQL", sdPostgreSQL, qvtest::OpenTestConnection("QPSQL", *pg), nullptr};
    engines[2] = {"MariaDB", sdMySQL, qvtest::OpenTestConnection("QMYSQL", *my), nullptr};
    // The connection's character set is named so that the accented fixtures and literals pass as
    // UTF-8.
    engines[3] = {"Firebird", sdFirebird, qvtest::OpenTestConnection("QIBASE", *fb, "ISC_DPB_LC_CTYPE=UTF8"), nullptr};
    for (TEngine &e : engines) {
        ASSERT_TRUE(e.Db.isOpen()) << e.Name.toStdString() << ": " << e.Db.lastError().text().toStdString();
        Load(e);
    }

    // Two seeds of 4000 models each: about ten seconds a seed here.
    constexpr int Models = 4000;
    for (const quint32 seed : {1u, 2u}) {
        TDraw draw(seed);
        int failures = 0, everywhere = 0;
        // Five failures end a seed, since shrinking each one runs many smaller models on the four
        // engines.
        for (int i = 0; i < Models && failures < 5; ++i) {
            const TSpec s = draw.Model();
            int ran = 0;
            const QString text = Disagreement(engines, s, &ran);
            // Adds 1 when no engine refused the model. More than 3000 of a seed's 4000 must do so.
            everywhere += ran == int(engines.size());
            if (text.isEmpty())
                continue;
            ++failures;
            // The shrunk model is run once more to get its own account, with the SQL and rows that
            // belong to it.
            ADD_FAILURE() << "model " << i << " of seed " << seed << ", shrunk:\n"
                          << Disagreement(engines, Shrunk(engines, s)).toStdString();
        }
        // Models that most engines refuse would compare nothing.
        EXPECT_GT(everywhere, Models * 3 / 4) << "models of seed " << seed << " run on every engine";
    }

    for (TEngine &e : engines)
        Drop(e);
    // The copied handle goes first, because Qt regards a connection as in use while a QSqlDatabase
    // copy of it lives.
    engines[0].Db = QSqlDatabase();
    engines[0].Conn->Close();
    for (size_t i = 1; i < engines.size(); ++i)
        qvtest::CloseTestConnection(engines[i].Db);
}
