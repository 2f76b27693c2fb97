// Generated SELECT statements run on the real engines and return the expected rows.
#include "../BuilderCases.h"
#include "EngineCells.h"
#include "TestSupport.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "platform/Connection.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/sql/QueryValidation.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace qv;
using namespace qbtest;

namespace {

using TRows = std::vector<QVariantList>;

// Pairs an open connection with the dialect that the SQL is generated for. The two must agree,
// since Dialect decides the quoting, the DDL types and which cases a test function skips.
struct TEngine {
    QSqlDatabase Db;
    // Has no initial value, so each TEST sets it before RunAll, where the first quoted name
    // already depends on it.
    TSQLDialect Dialect;
    QString Name;

    // CreateSchema quotes its lower-case names, so handwritten SQL has to quote them too: Firebird
    // would fold a bare qb_orders to QB_ORDERS and not find the table.
    QString Q(const QString &n) const { return QuoteSqlIdent(n, Dialect); }

    // The error text is written only on failure and only if a pointer is given. Callers that pass
    // none and ignore the result, such as the DROP statements, accept that the statement may fail.
    bool Exec(const QString &sql, QString *error = nullptr)
    {
        QSqlQuery q(Db);
        const bool ok = q.exec(sql);
        if (!ok && error)
            *error = q.lastError().text();
        return ok;
    }

    // Runs the statement the way the builder's execution path does: trimmed of its terminator.
    std::optional<TRows> Run(const QString &sql, QString &error, const QVariantMap &params = {})
    {
        QSqlQuery q(Db);
        // Must be set before the statement is executed. The rows are read once from first to last,
        // so no scrolling is needed.
        q.setForwardOnly(true);
        const QString stmt = TrimSQLStatement(sql);
        bool ok;
        if (params.isEmpty()) {
            ok = q.exec(stmt);
        } else {
            ok = q.prepare(stmt);
            // Keys carry their colon, as in ":city". When prepare fails, ok stops both the binding
            // and the exec, so lastError still describes the prepare.
            for (auto it = params.begin(); ok && it != params.end(); ++it)
                q.bindValue(it.key(), it.value());
            ok = ok && q.exec();
        }
        if (!ok) {
            // The statement goes into the error text, so a failed assertion shows the SQL next to
            // the engine's message.
            error = q.lastError().text() + "\n" + stmt;
            return std::nullopt;
        }
        // Values are copied out, so the result outlives the query. A statement that finds nothing
        // returns an empty list, while nullopt is kept for failure.
        TRows rows;
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < q.record().count(); ++i)
                r.append(q.value(i));
            rows.push_back(r);
        }
        return rows;
    }

    // Builds the four tables that the tests share. ASSERT_TRUE returns from the enclosing
    // function, which is why this one returns void and reports through gtest instead of a result.
    void CreateSchema()
    {
        // Clears tables left by a run that stopped early. The result is ignored because on a fresh
        // database there is nothing to drop.
        const QStringList tables = {"qb_ships", "qb_lines", "qb_orders", "qb_customers"};
        for (const QString &t : tables)
            Exec("DROP TABLE " + Q(t));
        // zip is text so that '00123' and '123' stay different values. The INSERT statements below
        // name no columns, so the column order here must match the order of their values.
        const QString ddl[] = {
            "CREATE TABLE " + Q("qb_customers") + " (" + Q("id") + " INTEGER NOT NULL PRIMARY KEY, " + Q("name")
                + " VARCHAR(40), " + Q("city") + " VARCHAR(40), " + Q("born") + " DATE, " + Q("score")
                + " NUMERIC(10,2), " + Q("zip") + " VARCHAR(10), " + Q("seen") + " "
                + (Dialect == sdMySQL ? "DATETIME" : "TIMESTAMP") + ")",
            "CREATE TABLE " + Q("qb_orders") + " (" + Q("id") + " INTEGER NOT NULL PRIMARY KEY, " + Q("customer_id")
                + " INTEGER, " + Q("total") + " NUMERIC(10,2))",
            "CREATE TABLE " + Q("qb_lines") + " (" + Q("order_id") + " INTEGER, " + Q("line_no") + " INTEGER, "
                + Q("qty") + " INTEGER)",
            "CREATE TABLE " + Q("qb_ships") + " (" + Q("order_id") + " INTEGER, " + Q("line_no") + " INTEGER, "
                + Q("carrier") + " VARCHAR(20))",
        };
        for (const QString &d : ddl) {
            QString err;
            ASSERT_TRUE(Exec(d, &err)) << err.toStdString();
        }
        // The expected results in the functions below are worked out from these rows. Cid has no
        // orders and a negative score, Ann has two orders, and Ann and Cid share a city. Changing
        // a row means recalculating the counts and values that rest on it.
        const QString rows[] = {
            "INSERT INTO " + Q("qb_customers")
                + " VALUES (1, 'Ann', 'Rome', '1980-05-17', 12.50, '00123', '2024-02-14 10:35:20')",
            "INSERT INTO " + Q("qb_customers")
                + " VALUES (2, 'Bob', 'Oslo', '1990-11-02', 7.25, '123', '2024-03-01 08:00:00')",
            "INSERT INTO " + Q("qb_customers")
                + " VALUES (3, 'Cid', 'Rome', '1975-01-30', -3.75, '00456', '2023-12-31 23:59:59')",
            "INSERT INTO " + Q("qb_orders") + " VALUES (10, 1, 100.00)",
            "INSERT INTO " + Q("qb_orders") + " VALUES (11, 1, 50.00)",
            "INSERT INTO " + Q("qb_orders") + " VALUES (12, 2, 70.00)",
            "INSERT INTO " + Q("qb_lines") + " VALUES (10, 1, 5)",
            "INSERT INTO " + Q("qb_lines") + " VALUES (10, 2, 7)",
            "INSERT INTO " + Q("qb_lines") + " VALUES (11, 1, 2)",
            "INSERT INTO " + Q("qb_ships") + " VALUES (10, 1, 'DHL')",
            "INSERT INTO " + Q("qb_ships") + " VALUES (10, 2, 'UPS')",
            "INSERT INTO " + Q("qb_ships") + " VALUES (11, 1, 'GLS')",
        };
        for (const QString &r : rows) {
            SCOPED_TRACE(r.toStdString());
            QString err;
            ASSERT_TRUE(Exec(r, &err)) << err.toStdString();
        }
    }

    // Lists the same tables as CreateSchema, so a table added there belongs here too. The qb_docs
    // table is not included because JsonFunctions drops it itself.
    void DropSchema()
    {
        for (const char *t : {"qb_ships", "qb_lines", "qb_orders", "qb_customers"})
            Exec("DROP TABLE " + Q(t));
    }
};

// Generates and runs the model's SQL, then binds rowsVar to the result. It also declares sql_,
// err_ and opt_ variables with that suffix, so a name can be used once per scope, and later
// messages can print sql_rows. The ASSERT limits it to functions returning void. The variadic part
// takes the parameter map: the comma inside its braces splits it into several macro arguments, and
// __VA_ARGS__ puts them back together.
#define RUN_OK(engine, model, rowsVar, ...)                                                                   \
    QString err_##rowsVar;                                                                                   \
    const QString sql_##rowsVar = TQBSqlGenerator(model, (engine).Dialect, true).GenerateSQL();              \
    auto opt_##rowsVar = (engine).Run(sql_##rowsVar, err_##rowsVar, ##__VA_ARGS__);                          \
    ASSERT_TRUE(opt_##rowsVar.has_value()) << err_##rowsVar.toStdString();                                    \
    const TRows &rowsVar = *opt_##rowsVar

// Checks joins by row counts that would differ if a join condition were lost or the join type were
// wrong.
void JoinsAndAggregates(TEngine &e)
{
    {
        TQBModel m;
        TQBTable &c = Customers(m);
        // The reference c is used again after this call, so adding a node must not move the ones
        // already in the model.
        TQBTable &o = AddNode(m, "qb_orders", "o", {"id", "customer_id", "total"});
        Unselect(c);
        Unselect(o);
        // Sums order totals per customer name: Ann has 100 + 50 = 150 and Bob has 70. Cid has no
        // order, so the inner join drops him and two rows remain. Sorting by name makes rows[0]
        // Ann's.
        c.Fields[1].Selected = c.Fields[1].GroupBy = true;
        c.Fields[1].SortDirection = 1;
        c.Fields[1].SortOrder = 1;
        o.Fields[2].Selected = true;
        o.Fields[2].Aggregate = agSum;
        o.Fields[2].Alias = "sum_total";
        AddJoin(m, c, 0, o, 1);
        // Holds for every group, so it puts a HAVING clause through the engine without changing
        // the result.
        m.Options.having = "COUNT(*) >= 1";
        RUN_OK(e, m, rows);
        ASSERT_EQ(rows.size(), 2u) << sql_rows.toStdString();
        EXPECT_EQ(rows[0][0].toString(), "Ann");
        EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 150.0);
        EXPECT_DOUBLE_EQ(rows[1][1].toDouble(), 70.0);
    }
    {
        // composite key: (order_id, line_no) matches one ship per line
        TQBModel m;
        TQBTable &l = AddNode(m, "qb_lines", "l", {"order_id", "line_no", "qty"});
        TQBTable &s = AddNode(m, "qb_ships", "s", {"order_id", "line_no", "carrier"});
        Unselect(s);
        s.Fields[2].Selected = true;
        // Both pairs are needed for the expected 3 rows. With order_id alone, order 10 would match
        // 2 lines with 2 ships, giving 4 rows, and order 11 would add 1, making 5.
        AddJoin(m, l, 0, s, 0);
        AddJoin(m, l, 1, s, 1);
        RUN_OK(e, m, rows);
        EXPECT_EQ(rows.size(), 3u) << sql_rows.toStdString();
    }
    {
        // a LEFT JOIN keeps the customer without orders; the unreachable node stays out
        TQBModel m;
        TQBTable &c = Customers(m);
        TQBTable &o = AddNode(m, "qb_orders", "o", {"id", "customer_id", "total"});
        AddNode(m, "qb_ships", "s", {"carrier"});
        Unselect(c);
        Unselect(o);
        c.Fields[0].Selected = true;
        c.Fields[0].GroupBy = true;
        o.Fields[0].Selected = true;
        o.Fields[0].Aggregate = agCount;
        // The result has one group per customer, so 3 rows. An inner join would lose Cid and give
        // 2.
        AddJoin(m, c, 0, o, 1, jtLeft);
        RUN_OK(e, m, rows);
        EXPECT_EQ(rows.size(), 3u) << sql_rows.toStdString();
    }
}

// Runs single conditions first, then a nested group with a bound parameter. The checks compare row
// counts out of the three customers.
void WhereGroups(TEngine &e)
{
    // V1 and V2 are passed on as plain text, and V2 matters only for the range case. Lists are
    // written unquoted, as in "Ann,Bob", even for a text column. For example, score between 0 and
    // 10 matches only Bob's 7.25, since Ann has 12.50 and Cid has -3.75.
    struct Case {
        int Op, Vt;
        const char *Field, *V1, *V2;
        size_t Rows;
    } cases[] = {
        {woEqual, wvLiteral, "city", "Rome", "", 2},
        {woEqual, wvLiteral, "city", "", "", 0},
        {woNotEqual, wvLiteral, "city", "", "", 3},
        {woIn, wvLiteral, "id", "1, 3", "", 2},
        {woNotIn, wvLiteral, "name", "Ann,Bob", "", 1},
        {woBetween, wvLiteral, "score", "0", "10", 1},
        {woLike, wvLiteral, "name", "%o%", "", 1},
        {woIsNotNull, wvLiteral, "born", "", "", 3},
        {woIn, wvSubquery, "id", "SELECT customer_id FROM qb_orders", "", 2},
        {woGreater, wvLiteral, "born", "1979-01-01", "", 2},
        {woRegexp, wvLiteral, "name", "^A", "", 1},
        {woSimilarTo, wvLiteral, "name", "(A|B)%", "", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Field << " op " << c.Op << " " << c.V1);
        // Firebird folds the bare names in that sub-query to upper case, while the tables were
        // created with quoted lower-case names.
        if (e.Dialect == sdFirebird && c.Op == woIn && c.Vt == wvSubquery)
            continue;  // the sub-query text below is written with unquoted lower-case names
        TQBModel m;
        TQBTable &t = Customers(m);
        AddWhere(m, -1, false, t.Id, c.Field, c.Op, c.Vt, c.V1, c.V2);
        RUN_OK(e, m, rows);
        EXPECT_EQ(rows.size(), c.Rows) << sql_rows.toStdString();
    }
    {
        // city = :city AND (name LIKE 'A%' OR id BETWEEN 3 AND 3), parameter bound by name
        TQBModel m;
        TQBTable &t = Customers(m);
        AddWhere(m, -1, false, t.Id, "city", woEqual, wvParameter, "city");
        // A parent of -1 puts a node at the top level. Passing g.Id as the parent places the next
        // two conditions inside this group, where wlOr joins them.
        TWhereNode &g = AddWhere(m, -1, true);
        g.Logic = wlOr;
        AddWhere(m, g.Id, false, t.Id, "name", woLike, wvLiteral, "A%");
        AddWhere(m, g.Id, false, t.Id, "id", woBetween, wvLiteral, "3", "3");
        // Rome leaves Ann and Cid. Ann passes the group by her name and Cid by id 3, so both rows
        // stay. If the group were joined with AND, none would.
        RUN_OK(e, m, rows, QVariantMap{{":city", "Rome"}});
        EXPECT_EQ(rows.size(), 2u) << sql_rows.toStdString();
    }
}

// Covers CTEs, row limits and offsets, and set operations, along with how limits and sorting act
// on a union.
void CtesAndPaging(TEngine &e)
{
    {
        TQBModel m;
        auto cte = std::make_unique<TQBCte>();
        cte->Name = "qb_rich";
        // The body is handwritten SQL that runs on every engine, so its names go through Q. Scores
        // of 12.50 and 7.25 are above 0 and -3.75 is not, which gives 2 rows.
        cte->Body = "SELECT " + e.Q("id") + ", " + e.Q("name") + " FROM " + e.Q("qb_customers") + " WHERE "
                    + e.Q("score") + " > 0";
        cte->Materialized = true;
        // The pointer is empty after the move, so the fields have to be filled in before this
        // line.
        m.Ctes.push_back(std::move(cte));
        // The node bears the name of the CTE, so the main query reads from it rather than from a
        // table.
        AddNode(m, "qb_rich", "r", {"id", "name"});
        RUN_OK(e, m, rows);
        EXPECT_EQ(rows.size(), 2u) << sql_rows.toStdString();
    }
    {
        TQBModel m;
        auto plain = std::make_unique<TQBCte>();
        plain->Name = "qb_one";
        // Firebird does not accept a SELECT without FROM; RDB$DATABASE is its system table with a
        // single row.
        plain->Body = "SELECT 1 AS " + e.Q("k") + (e.Dialect == sdFirebird ? " FROM RDB$DATABASE" : "");
        auto rec = std::make_unique<TQBCte>();
        rec->Name = "cnt";
        rec->Recursive = true;  // the second CTE: RECURSIVE must still be written
        const QString n = e.Q("n");
        // Starts at 1 and adds 1 while n is below 5. The last step turns 4 into 5, so the result
        // is 5 rows.
        rec->Body = "SELECT 1 AS " + n + (e.Dialect == sdFirebird ? " FROM RDB$DATABASE" : "") + " UNION ALL SELECT "
                    + n + " + 1 FROM " + e.Q("cnt") + " WHERE " + n + " < 5";
        m.Ctes.push_back(std::move(plain));
        m.Ctes.push_back(std::move(rec));
        // Only cnt becomes a node. The CTE qb_one is defined but not read by the main query.
        AddNode(m, "cnt", "", {"n"});
        RUN_OK(e, m, rows);
        EXPECT_EQ(rows.size(), 5u) << sql_rows.toStdString();
    }
    // Ids lists the customers expected, in order. With both options set, skipping 1 and taking 1
    // of the ids 1, 2, 3 leaves 2.
    struct Case {
        bool Top, Offset;
        int Count, Skip;
        std::vector<int> Ids;
    } cases[] = {{true, false, 2, 0, {1, 2}}, {false, true, 0, 1, {2, 3}}, {true, true, 1, 1, {2}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "top " << c.Top << " offset " << c.Offset << " count " << c.Count << " skip " << c.Skip);
        TQBModel m;
        TQBTable &t = Customers(m);
        Unselect(t);
        t.Fields[0].Selected = true;
        // Without a sort, an engine may return the rows in any order, and neither a limit nor an
        // offset would pick predictable ids.
        t.Fields[0].SortDirection = 1;
        t.Fields[0].SortOrder = 1;
        m.Options.useTop = c.Top;
        m.Options.topCount = c.Count;
        m.Options.useOffset = c.Offset;
        m.Options.offsetRows = c.Skip;
        RUN_OK(e, m, rows);
        ASSERT_EQ(rows.size(), c.Ids.size()) << sql_rows.toStdString();
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i][0].toInt(), c.Ids[i]) << sql_rows.toStdString();
    }
    {
        TQBModel m;
        TQBTable &t = Customers(m);
        Unselect(t);
        t.Fields[2].Selected = true;
        m.Options.distinct = true;
        TQBTable &s = AddNode(m, "qb_ships", "s", {"order_id", "line_no", "carrier"});
        Unselect(s);
        s.Fields[2].Selected = true;
        // The link names no columns, hence -1 on both sides, and soUnion makes it a set operation
        // instead of a join.
        AddJoin(m, t, -1, s, -1, 0, soUnion);
        RUN_OK(e, m, rows);
        EXPECT_EQ(rows.size(), 5u) << sql_rows.toStdString();  // Rome, Oslo, DHL, UPS, GLS
    }
    // The row limit counts the main block's rows (two of three), not those of the whole union.
    for (bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        TQBModel m;
        TQBTable &t = Customers(m);
        Unselect(t);
        t.Fields[0].Selected = true;
        if (sorted) {
            // Sorting descending makes the main block keep ids 3 and 2. The sort also covers the
            // whole union, so the orders 12, 11, 10 come first. A limit on the whole union would
            // leave 2 rows, and no limit would give 6.
            t.Fields[0].SortDirection = 2;
            t.Fields[0].SortOrder = 1;
        }
        TQBTable &o = AddNode(m, "qb_orders", "o", {"id", "customer_id", "total"});
        Unselect(o);
        o.Fields[0].Selected = true;
        AddJoin(m, t, -1, o, -1, 0, soUnionAll);
        m.Options.useTop = true;
        m.Options.topCount = 2;
        RUN_OK(e, m, rows);
        QList<int> ids;
        for (const QVariantList &r : rows)
            ids << r[0].toInt();
        // Unsorted, the engine may choose any two customers, so only the count is checked: 2
        // customers plus 3 orders.
        if (sorted)
            EXPECT_EQ(ids, (QList<int>{12, 11, 10, 3, 2})) << sql_rows.toStdString();
        else
            EXPECT_EQ(ids.size(), 5) << sql_rows.toStdString();
    }
}

// Applies each scalar function to one column of the customers, then tests a string aggregate and
// two functions that return one row for the whole table.
void ScalarFunctions(TEngine &e)
{
    // Arg is the argument text as a user would type it, so it may hold several values, as in "5,
    // '*'". Where engines differ in the result, FirstValue is null and only the run and the row
    // count are checked.
    struct Case {
        int Id;
        int Column;  // 1 name, 3 born, 4 score, 0 id
        const char *Arg;
        const char *FirstValue;  // value for customer 1, or null to only run
    } cases[] = {
        {1, 1, "", "Ann"},           {2, 1, "", "Ann"},          {3, 1, "", "Ann"},
        {4, 1, "", "ANN"},           {5, 1, "", "ann"},          {6, 1, "2,2", "nn"},
        {7, 1, "", "3"},             {8, 1, "'A', 'E'", "Enn"},  {9, 1, "'x'", "Annx"},
        {10, 1, "2", "An"},          {11, 1, "2", "nn"},         {12, 1, "5, '*'", "**Ann"},
        {13, 1, "5, '*'", "Ann**"},  {14, 4, "", nullptr},       {15, 0, "", "1"},
        {16, 4, "0", nullptr},       {17, 4, "", "12"},          {18, 4, "", "13"},
        {19, 4, "", "12.5"},         {20, 0, "2", "1"},          {21, 3, "", nullptr},
        {22, 3, "1 DAY", nullptr},   {23, 3, "", nullptr},       {24, 3, "", "1980"},
        {25, 3, "", "5"},            {26, 3, "", "17"},          {27, 0, "", nullptr},
        {28, 0, "", nullptr},        {29, 0, "", nullptr},       {30, 1, "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "function " << c.Id << " " << c.Arg);
        if (e.Dialect == sdFirebird && c.Id == 30)
            continue;  // the engine has no JSON functions
        TQBModel m;
        TQBTable &t = Customers(m);
        Unselect(t);
        t.Fields[size_t(c.Column)].Selected = true;
        t.Fields[size_t(c.Column)].ScalarFunction = c.Id;
        t.Fields[size_t(c.Column)].ScalarArg = c.Arg;
        RUN_OK(e, m, rows);
        // A scalar function works per row, so all three customers must come back.
        ASSERT_EQ(rows.size(), 3u) << c.Id << "\n" << sql_rows.toStdString();
        // The query has no sort, so the value for customer 1 is looked for among all the rows.
        // Trimming removes the padding an engine may add to fixed-length text.
        if (c.FirstValue) {
            QStringList got;
            for (const auto &r : rows)
                got.append(r[0].toString().trimmed());
            EXPECT_TRUE(got.contains(c.FirstValue)) << c.Id << " gave " << got.join("|").toStdString() << "\n"
                                                   << sql_rows.toStdString();
        }
    }
    for (int agg : {agStringAgg}) {
        TQBModel m;
        TQBTable &t = Customers(m);
        Unselect(t);
        t.Fields[1].Selected = true;
        t.Fields[1].Aggregate = agg;
        RUN_OK(e, m, rows);
        ASSERT_EQ(rows.size(), 1u) << sql_rows.toStdString();
        // With no grouping, the three names collapse into one cell. Splitting it on ", " also
        // checks the separator, since no name contains a comma.
        EXPECT_EQ(rows[0][0].toString().split(", ").size(), 3) << sql_rows.toStdString();
    }
    if (e.Dialect != sdFirebird) {
        // One row for three customers shows that these two functions combine rows, unlike those in
        // the table above.
        for (int id : {31, 34}) {
            TQBModel m;
            TQBTable &t = Customers(m);
            Unselect(t);
            t.Fields[0].Selected = true;
            t.Fields[0].ScalarFunction = id;
            RUN_OK(e, m, rows);
            EXPECT_EQ(rows.size(), 1u) << sql_rows.toStdString();
        }
    }
}

// Uses a table of its own because the type of the document column depends on the engine.
void JsonFunctions(TEngine &e)
{
    if (e.Dialect == sdFirebird)
        return;  // no JSON functions in this engine
    const QString type = e.Dialect == sdPostgreSQL ? "JSONB" : e.Dialect == sdMySQL ? "JSON" : "TEXT";
    // Removes a table left behind when an assertion ended an earlier run before the final DROP.
    // Failure is normal here.
    e.Exec("DROP TABLE " + e.Q("qb_docs"));
    QString err;
    ASSERT_TRUE(e.Exec("CREATE TABLE " + e.Q("qb_docs") + " (" + e.Q("id") + " INTEGER, " + e.Q("doc") + " " + type
                           + ")",
                       &err))
        << err.toStdString();
    ASSERT_TRUE(e.Exec("INSERT INTO " + e.Q("qb_docs") + " VALUES (1, '{\"key\": \"v1\", \"sub\": {\"k\": \"v2\"}, "
                                                              "\"items\": [1, 2]}')",
                       &err))
        << err.toStdString();
    // With an empty argument, function 32 is expected to return the value of the member key, "v1".
    // The path $.sub.k reaches the nested "v2".
    struct Case {
        int Id;
        const char *Arg;
        const char *Expected;  // null: only has to run
    } cases[] = {{32, "", "v1"}, {32, "$.sub.k", "v2"}, {33, "", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "function " << c.Id << " " << c.Arg);
        TQBModel m;
        TQBTable &t = AddNode(m, "qb_docs", "d", {"id", "doc"});
        Unselect(t);
        t.Fields[1].Selected = true;
        t.Fields[1].ScalarFunction = c.Id;
        t.Fields[1].ScalarArg = c.Arg;
        RUN_OK(e, m, rows);
        ASSERT_EQ(rows.size(), 1u) << sql_rows.toStdString();
        // Without an exact value, the result must still contain a 1, which leaves room for engines
        // that format JSON text differently.
        if (c.Expected)
            EXPECT_EQ(rows[0][0].toString(), c.Expected) << sql_rows.toStdString();
        else
            EXPECT_TRUE(rows[0][0].toString().contains("1")) << sql_rows.toStdString();
    }
    e.Exec("DROP TABLE " + e.Q("qb_docs"));
}

// Puts each window function on the id column and compares its values for customers 1, 2 and 3.
void WindowFunctions(TEngine &e)
{
    // By city descending, Ann and Cid tie in Rome ahead of Bob in Oslo. RANK then leaves a gap,
    // giving Bob 3, while DENSE_RANK gives him 2. NTILE with two buckets puts the extra row in the
    // first, hence 1,1,2.
    struct Case {
        int Fn;
        const char *Expected;  // values for ids 1, 2, 3
    } cases[] = {
        {wfRowNumber, "1,2,3"}, {wfRank, "1,3,1"},     {wfDenseRank, "1,2,1"}, {wfLag, "0,1,2"},
        {wfLead, "2,3,0"},      {wfSum, "4,2,4"},      {wfCount, "2,1,2"},     {wfFirstValue, "1,2,1"},
        {wfMax, "3,2,3"},       {wfNtile, "1,1,2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "function " << c.Fn);
        if (e.Dialect == sdFirebird && c.Fn == wfNtile)
            continue;  // NTILE arrived after the engine version we run
        TQBModel m;
        TQBTable &t = Customers(m);
        Unselect(t);
        TQBField &w = t.Fields[0];
        w.Selected = true;
        w.WindowFunction = c.Fn;
        // Shows up where there is no neighbouring row: as the LAG of the first customer and the
        // LEAD of the last.
        w.LeadLagDefault = "0";
        w.NtileCount = 2;
        const bool partitioned = c.Fn == wfSum || c.Fn == wfCount || c.Fn == wfFirstValue || c.Fn == wfMax;
        if (partitioned)
            w.WindowPartition = e.Q("c") + "." + e.Q("city");
        w.WindowOrder = c.Fn == wfRank || c.Fn == wfDenseRank ? e.Q("c") + "." + e.Q("city") + " DESC"
                                                              : e.Q("c") + "." + e.Q("id");
        // With an ORDER BY, the default frame ends at the current row, so the sum for Ann would be
        // 1 instead of Rome's total of 1 + 3 = 4. FIRST_VALUE keeps its order, which decides the
        // row that counts as first.
        if (partitioned && c.Fn != wfFirstValue)
            w.WindowOrder.clear();
        TQBField &key = t.Fields[1];  // ordered by name = by id in the data
        key.Selected = true;
        key.SortDirection = 1;
        key.SortOrder = 1;
        RUN_OK(e, m, rows);
        QStringList got;
        for (const auto &r : rows)
            got.append(QString::number(r[0].toInt()));
        EXPECT_EQ(got.join(","), c.Expected) << c.Fn << "\n" << sql_rows.toStdString();
    }
}

// Runs the shared builder cases, checking that the generator, its report and the validator agree
// on what each dialect supports before comparing rows.
void BuilderCasesRun(TEngine &e)
{
    // Noted and Refused are masks with one bit per dialect, so a dialect with enum value 2 is
    // tested with bit 4.
    const unsigned bit = 1u << unsigned(e.Dialect);
    for (const TCase &c : BuilderCases()) {
        SCOPED_TRACE(c.Name);
        TQBModel m;
        c.Build(m, e.Dialect);
        const TQBSqlGenerator g(m, e.Dialect, true);
        const QString sql = g.GenerateSQL();
        const TQBGenerationReport report = g.Report();
        const TQBValidationResult validation = ValidateModel(m, e.Dialect);
        // Fails both when a note is missing and when an unexpected one appears. It stands before
        // the refusal check, so refused cases are held to it too.
        EXPECT_EQ(!report.Notes.isEmpty(), bool(c.Noted & bit)) << report.Notes.join("\n").toStdString();
        // For a refused case the generator returns a comment starting with "-- ERROR: " instead of
        // a statement, and validation must report errors as well. There is nothing to run, so the
        // loop moves on.
        if (c.Refused & bit) {
            EXPECT_TRUE(sql.startsWith("-- ERROR: ")) << sql.toStdString();
            EXPECT_TRUE(validation.HasErrors());
            continue;
        }
        EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join("\n").toStdString();
        EXPECT_FALSE(validation.HasErrors()) << validation.Text().toStdString();
        QString err;
        const auto rows = e.Run(sql, err);
        ASSERT_TRUE(rows.has_value()) << err.toStdString();
        // A null Rows asks only that the statement runs. An empty string is different: it expects
        // no rows at all.
        if (!c.Rows)
            continue;
        // Rows become text, with | between cells and ; between rows, so (1, Ann) and (2, Bob) read
        // as 1|Ann;2|Bob.
        QStringList got;
        for (const auto &r : *rows) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << CellText(v).trimmed(); // Firebird pads a CASE of literals to its longest
            got << cells.join("|");
        }
        // Skipping empty parts turns an empty string into an empty list, and lets a trailing
        // semicolon pass without adding a row.
        QStringList expected = QString(c.Rows).split(';', Qt::SkipEmptyParts);
        // When the case promises no order, both sides are sorted. Duplicate rows still count,
        // because nothing is removed.
        if (!c.Ordered) {
            got.sort();
            expected.sort();
        }
        EXPECT_EQ(got.join(";").toStdString(), expected.join(";").toStdString()) << sql.toStdString();
    }
}

// The schema has to exist before the query functions run. A fatal assertion in one step ends only
// that step, so the later ones still run and report; only the connection check ends RunAll itself.
void RunAll(TEngine &e)
{
    ASSERT_TRUE(e.Db.isOpen()) << e.Db.lastError().text().toStdString();
    e.CreateSchema();
    JoinsAndAggregates(e);
    WhereGroups(e);
    CtesAndPaging(e);
    ScalarFunctions(e);
    WindowFunctions(e);
    JsonFunctions(e);
    BuilderCasesRun(e);
    e.DropSchema();
}

} // namespace

TEST(GeneratedSqlOnEngine, SQLite)
{
    // Opened the way the program opens it, which is what gives SQLite its REGEXP.
    TDBConnection conn;
    // The in-memory database belongs to this connection and disappears with it, so no server or
    // file is needed.
    conn.Params = QStringList{"DriverID=SQLite", "Database=:memory:"};
    QString error;
    ASSERT_TRUE(conn.Open(&error)) << error.toStdString();
    TEngine e;
    e.Db = conn.Database();
    e.Dialect = sdSQLite;
    RunAll(e);
    // Gives up this copy of the handle first, so that e no longer refers to the connection when
    // conn closes it.
    e.Db = QSqlDatabase();
    conn.Close();
}

TEST(GeneratedSqlOnEngine, PostgreSQL)
{
    auto s = qvtest::PostgresSettings();
    // Stands before the first use of *s, which needs s to hold settings.
    QV_REQUIRE_SERVER(s, "PostgreSQL");
    TEngine e;
    e.Db = qvtest::OpenTestConnection("QPSQL", *s);
    e.Dialect = sdPostgreSQL;
    RunAll(e);
    qvtest::CloseTestConnection(e.Db);
}

TEST(GeneratedSqlOnEngine, MariaDB)
{
    auto s = qvtest::MariaDbSettings();
    QV_REQUIRE_SERVER(s, "MariaDB");
    TEngine e;
    e.Db = qvtest::OpenTestConnection("QMYSQL", *s);
    // MariaDB is reached through Qt's MySQL driver and uses the MySQL dialect, so it also gets the
    // DATETIME column and the JSON type.
    e.Dialect = sdMySQL;
    RunAll(e);
    qvtest::CloseTestConnection(e.Db);
}

TEST(GeneratedSqlOnEngine, Firebird)
{
    auto s = qvtest::FirebirdSettings();
    QV_REQUIRE_SERVER(s, "Firebird");
    TEngine e;
    e.Db = qvtest::OpenTestConnection("QIBASE", *s);
    // This value switches on the RDB$DATABASE bodies and the skips for JSON, NTILE and the
    // unquoted sub-query.
    e.Dialect = sdFirebird;
    RunAll(e);
    qvtest::CloseTestConnection(e.Db);
}
