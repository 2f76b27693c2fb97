// The builder cases run on every engine and written as golden text for the others: each
// one builds a model on the fixture schema of the engine test (customers, orders, lines, ships).
#pragma once

#include "QBTestModel.h"
#include "querybuilder/sql/QuerySql.h"

#include <functional>
#include <vector>

namespace qbtest {

using namespace qv;

// One bit per engine, placed by the dialect's enumerator, so that a set of engines fits in one
// number. SL | FB in a case's Refused or Noted means SQLite and Firebird; 0 means no engine.
constexpr unsigned SL = 1u << sdSQLite, PG = 1u << sdPostgreSQL, MY = 1u << sdMySQL, FB = 1u << sdFirebird;
constexpr unsigned AllEngines = SL | PG | MY | FB;

inline QString Q(TSQLDialect d, const QString &name) { return QuoteSqlIdent(name, d); }

// The cases address these fields by position: 0 id, 1 name, 2 city, 3 born, 4 score, 5 zip, 6
// seen. Inserting or moving a field silently changes what they select, so add new ones at the end.
// The types set here matter too: the value 00123 has to stay text for zip, while 12abc is refused
// for score.
inline TQBTable &Customers(TQBModel &m, const QString &alias = "c")
{
    TQBTable &t = AddNode(m, "qb_customers", alias, {"id", "name", "city", "born", "score", "zip", "seen"});
    t.Fields[1].Type = "VARCHAR(40)";
    t.Fields[2].Type = "VARCHAR(40)";
    t.Fields[3].Type = "DATE";
    t.Fields[4].Type = "NUMERIC(10,2)";
    t.Fields[5].Type = "VARCHAR(10)";
    t.Fields[6].Type = "TIMESTAMP";
    return t;
}

// One builder case: the engine test runs its statement and compares the rows; where the
// builder refuses a case for an engine, it must say why instead.
struct TCase {
    const char *Name;
    // Takes the dialect because some cases embed ready SQL text, whose names must be quoted for
    // the engine that will run it.
    std::function<void(TQBModel &, qv::TSQLDialect)> Build;
    // Columns stand in the order of the model's nodes and fields, and an SQL null is written as
    // NULL, as in "Cid|NULL".
    const char *Rows;   // rows split by ";", values by "|"; null: it only has to run
    bool Ordered;       // rows compared in order, else as a set
    unsigned Refused;   // engines for which the builder writes no statement and reports why
    // A left-out hint is no refusal: the statement still runs and must give the same Rows on these
    // engines.
    unsigned Noted;     // engines for which the validator notes a lock hint left out
};

inline TQBTable &Orders(TQBModel &m) { return AddNode(m, "qb_orders", "o", {"id", "customer_id", "total"}); }
inline TQBTable &Ships(TQBModel &m) { return AddNode(m, "qb_ships", "s", {"order_id", "line_no", "carrier"}); }

// The alias doubles as the node's name. The node starts without fields and gets a single text
// column, so the statement in sql has to return one column called like the column argument.
inline TQBTable &SubqueryNode(TQBModel &m, const QString &alias, const QString &column, const QString &sql)
{
    TQBTable &n = AddNode(m, alias, alias, {});
    n.Fields.emplace_back(column, "VARCHAR(40)", false, false);
    n.Kind = nkSubquery;
    n.SubquerySQL = sql;
    return n;
}

// Customers with only the given fields selected.
inline TQBTable &Pick(TQBModel &m, std::initializer_list<int> fields)
{
    // The selection is cleared first, so that just the listed fields remain. Their order in the
    // list has no effect on the output: {6, 0} still gives field 0 before field 6. The positions
    // are not range-checked.
    TQBTable &c = Customers(m);
    Unselect(c);
    for (int f : fields)
        c.Fields[size_t(f)].Selected = true;
    return c;
}

// Direction 1 sorts ascending and 2 descending: the names sorted with 1 come as Ann, Bob, Cid, and
// the rollup sums sorted with 2 begin with the total of 16.
inline void Sort(TQBField &f, int direction, int order = 1)
{
    f.SortDirection = direction;
    f.SortOrder = order;
}

// The customers' cities and the rows of a sub-query in one set operation.
inline void CityAnd(TQBModel &m, qv::TSQLDialect d, int op, const QString &sql)
{
    // The cities are Rome, Oslo and Rome for customers 1 to 3. With soExcept and "id > 2" the
    // sub-query gives Rome, which leaves Oslo; with soIntersect and "id > 1" it gives Oslo and
    // Rome, and both stay, once each.
    TQBTable &c = Pick(m, {2});
    // The placeholders in sql are filled in this order: %1 the city column, %2 the customers
    // table, %3 the id column, already quoted for the dialect.
    TQBTable &q = SubqueryNode(m, "q", "city", sql.arg(Q(d, "city"), Q(d, "qb_customers"), Q(d, "id")));
    // A set operation links whole blocks and not columns, hence -1 for both field positions; the
    // operation goes in the last argument, after a join type of 0.
    AddJoin(m, c, -1, q, -1, 0, op);
}

// One scalar function on customer 1.
inline std::function<void(TQBModel &, qv::TSQLDialect)> Scalar(int field, int id, const char *arg)
{
    // The lambda runs long after this function has returned, so it captures by value. For arg that
    // copies only the pointer: pass a string literal or other text that lives as long as the case
    // table.
    return [=](TQBModel &m, qv::TSQLDialect) {
        TQBTable &c = Pick(m, {field});
        c.Fields[size_t(field)].ScalarFunction = id;
        c.Fields[size_t(field)].ScalarArg = arg;
        // Narrowing to one customer makes the result a single value that can be worked out by
        // hand. Customer 1 was born on 1980-05-17, a Saturday, so truncating to the week must give
        // Monday 1980-05-12.
        AddWhere(m, -1, false, c.Id, "id", woEqual, wvLiteral, "1");
    };
}

// The ids of the customers that one condition keeps.
inline std::function<void(TQBModel &, qv::TSQLDialect)> Filter(const char *field, int op, const char *v1)
{
    return [=](TQBModel &m, qv::TSQLDialect) {
        // Only the id is selected, so the expected rows are plain customer ids: the pattern "A|C"
        // on the name keeps Ann and Cid and gives "1;3".
        TQBTable &c = Pick(m, {0});
        AddWhere(m, -1, false, c.Id, field, op, wvLiteral, v1);
    };
}

// A lock hint on customer 1 (shape 0), on their count (1), on an inner (2) or a left join (3).
inline std::function<void(TQBModel &, qv::TSQLDialect)> Locked(int hint, int shape)
{
    return [=](TQBModel &m, qv::TSQLDialect) {
        TQBTable &c = Pick(m, {0});
        // PostgreSQL does not allow FOR UPDATE with an aggregate or on the nullable side of an
        // outer join. That is why shapes 1 and 3 list PG among the noted engines and shape 2 does
        // not.
        m.Options.lockHint = hint;
        if (shape == 1)
            c.Fields[0].Aggregate = agCount;
        if (shape == 2 || shape == 3) {
            TQBTable &o = Orders(m);
            // With no order field in the output the rows stay customer ids, repeated once per
            // order: "1;1;2" for the inner join, as customer 1 has two orders, and a further 3 for
            // the left join, as customer 3 has none.
            Unselect(o);
            AddJoin(m, c, 0, o, 1, shape == 2 ? jtInner : jtLeft);
        }
        if (shape == 0)
            AddWhere(m, -1, false, c.Id, "id", woEqual, wvLiteral, "1");
    };
}

inline const std::vector<TCase> &BuilderCases()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference and to the Name and Rows pointers.
    static const std::vector<TCase> cases = {
        {"inner join",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {1});
             TQBTable &o = Orders(m);
             Unselect(o);
             o.Fields[2].Selected = true;
             AddJoin(m, c, 0, o, 1);
         },
         "Ann|100;Ann|50;Bob|70", false, 0, 0},
        {"left join",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {1});
             TQBTable &o = Orders(m);
             Unselect(o);
             o.Fields[0].Selected = true;
             AddJoin(m, c, 0, o, 1, jtLeft);
         },
         "Ann|10;Ann|11;Bob|12;Cid|NULL", false, 0, 0},
        {"right join",
         [](TQBModel &m, qv::TSQLDialect) {
             // Orders is added before the customers here, so its id is the first output column and
             // the rows read "10|Ann", the reverse of the left join case.
             TQBTable &o = Orders(m);
             Unselect(o);
             o.Fields[0].Selected = true;
             TQBTable &c = Pick(m, {1});
             AddJoin(m, o, 1, c, 0, jtRight);
         },
         "10|Ann;11|Ann;12|Bob;NULL|Cid", false, 0, 0},
        {"full join",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {1});
             TQBTable &o = Orders(m);
             Unselect(o);
             o.Fields[0].Selected = true;
             // Joins customer id to order id on purpose. The ids 1 to 3 and 10 to 12 never meet,
             // so each side comes out unmatched and the result has six rows. MySQL has no full
             // join, hence the refusal.
             AddJoin(m, c, 0, o, 0, jtFull);
         },
         "Ann|NULL;Bob|NULL;Cid|NULL;NULL|10;NULL|11;NULL|12", false, MY, 0},
        {"cross join, cross apply, outer apply of a table",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {0});
             c.Fields[0].Aggregate = agCount;
             TQBTable &s = Ships(m);
             Unselect(s);
             TQBTable &o = Orders(m);
             Unselect(o);
             TQBTable &l = AddNode(m, "qb_lines", "l", {"order_id"});
             Unselect(l);
             // The field positions passed for these three kinds must not turn into join
             // conditions: the count of 81 is 3 customers x 3 shipments x 3 orders x 3 lines, and
             // a condition on any of them would lower it.
             AddJoin(m, c, 0, s, 0, jtCross);
             AddJoin(m, c, 0, o, 0, jtCrossApply);
             AddJoin(m, c, 0, l, 0, jtOuterApply);
         },
         "81", false, 0, 0},
        {"lateral sub-query",
         [](TQBModel &m, qv::TSQLDialect d) {
             TQBTable &c = Pick(m, {1});
             // The sub-query does not refer to the customer, so its one row, UPS, is repeated for
             // the three names.
             TQBTable &s = SubqueryNode(m, "s", "carrier",
                                        "SELECT " + Q(d, "carrier") + " FROM " + Q(d, "qb_ships") + " WHERE "
                                            + Q(d, "line_no") + " = 2");
             AddJoin(m, c, 0, s, 0, jtLateral);
         },
         "Ann|UPS;Bob|UPS;Cid|UPS", false, 0, 0},
        {"composite key",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &l = AddNode(m, "qb_lines", "l", {"order_id", "line_no", "qty"});
             Unselect(l);
             l.Fields[2].Selected = true;
             TQBTable &s = Ships(m);
             Unselect(s);
             s.Fields[2].Selected = true;
             // Two relations between the same pair of nodes have to be combined into one join with
             // both conditions. Matching on order_id or line_no alone could pair a line with the
             // shipment of another.
             AddJoin(m, l, 0, s, 0);
             AddJoin(m, l, 1, s, 1);
         },
         "5|DHL;7|UPS;2|GLS", false, 0, 0},
        {"union with order and row limit",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {2});
             // The descending sort is used twice: it decides which two cities the limit takes,
             // Rome and Rome, and it orders the merged result, giving UPS, Rome, GLS, DHL.
             Sort(c.Fields[2], 2);
             TQBTable &s = Ships(m);
             Unselect(s);
             s.Fields[2].Selected = true;
             AddJoin(m, c, -1, s, -1, 0, soUnion);
             m.Options.useTop = true;
             m.Options.topCount = 2;
         },
         // The limit takes the main block's first two cities (Rome twice); the union adds every carrier.
         "UPS;Rome;GLS;DHL", true, 0, 0},
        {"union all with paging",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {1});
             Sort(c.Fields[1], 1);
             TQBTable &s = Ships(m);
             Unselect(s);
             s.Fields[2].Selected = true;
             AddJoin(m, c, -1, s, -1, 0, soUnionAll);
             m.Options.useTop = true;
             m.Options.topCount = 2;
             // With an offset the paging covers the merged rows, unlike the limit in the case
             // before. Sorted, they are Ann, Bob, Cid, DHL, GLS, UPS; skipping one and taking two
             // gives Bob and Cid.
             m.Options.useOffset = true;
             m.Options.offsetRows = 1;
         },
         "Bob;Cid", true, 0, 0},
        {"intersect",
         [](TQBModel &m, qv::TSQLDialect d) { CityAnd(m, d, soIntersect, "SELECT %1 FROM %2 WHERE %3 > 1"); },
         "Oslo;Rome", false, FB, 0},
        {"except",
         [](TQBModel &m, qv::TSQLDialect d) { CityAnd(m, d, soExcept, "SELECT %1 FROM %2 WHERE %3 > 2"); },
         "Oslo", false, FB, 0},
        {"union, then intersect, left to right",
         [](TQBModel &m, qv::TSQLDialect d) {
             TQBTable &c = Pick(m, {2});
             TQBTable &s = Ships(m);
             Unselect(s);
             s.Fields[2].Selected = true;
             TQBTable &q = SubqueryNode(m, "q", "city",
                                        QString("SELECT %1 FROM %2 WHERE %3 = 1")
                                            .arg(Q(d, "city"), Q(d, "qb_customers"), Q(d, "id")));
             // The order of these two calls is the point of the case. From left to right, cities
             // and carriers are merged first and then cut down to Rome. Under standard SQL
             // precedence INTERSECT would bind first, carriers and Rome would have nothing in
             // common, and both Oslo and Rome would remain.
             AddJoin(m, c, -1, s, -1, 0, soUnion);
             AddJoin(m, c, -1, q, -1, 0, soIntersect);
         },
         "Rome", false, FB, 0},
        {"rollup",
         [](TQBModel &m, qv::TSQLDialect) {
             // The rollup adds a total row with a null city to the sums per city: 7.25 + 8.75 =
             // 16.
             TQBTable &c = Pick(m, {2, 4});
             c.Fields[2].GroupBy = true;
             c.Fields[4].Aggregate = agSum;
             m.Options.gbMode = gbRollup;
         },
         "Oslo|7.25;Rome|8.75;NULL|16", false, 0, 0},
        {"rollup sorted",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {2, 4});
             c.Fields[2].GroupBy = true;
             c.Fields[4].Aggregate = agSum;
             Sort(c.Fields[4], 2);
             m.Options.gbMode = gbRollup;
         },
         "NULL|16;Rome|8.75;Oslo|7.25", true, 0, 0},
        {"cube",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {0, 1, 2});
             // Two grouping columns give four groupings: 3 rows by name and city, 2 by city, 3 by
             // name and 1 grand total, nine rows together.
             c.Fields[1].GroupBy = c.Fields[2].GroupBy = true;
             c.Fields[0].Aggregate = agCount;
             m.Options.gbMode = gbCube;
         },
         "1|Ann|Rome;1|Bob|Oslo;1|Cid|Rome;2|NULL|Rome;1|NULL|Oslo;1|Ann|NULL;1|Bob|NULL;1|Cid|NULL;3|NULL|NULL",
         false, 0, 0},
        {"grouping sets",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {0, 2});
             c.Fields[2].GroupBy = true;
             c.Fields[0].Aggregate = agCount;
             m.Options.gbMode = gbGroupingSets;
         },
         "1|Oslo;2|Rome;3|NULL", false, 0, 0},
        {"having",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {0, 2});
             c.Fields[2].GroupBy = true;
             c.Fields[0].Aggregate = agCount;
             // The condition is handed over as SQL text and applies to groups: Rome with two
             // customers stays, Oslo with one goes.
             m.Options.having = "COUNT(*) > 1";
         },
         "2|Rome", false, 0, 0},
        {"distinct with a row limit",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {2});
             Sort(c.Fields[2], 1);
             m.Options.distinct = true;
             m.Options.useTop = true;
             m.Options.topCount = 1;
         },
         "Oslo", true, 0, 0},
        {"for update", Locked(lhForUpdate, 0), "1", false, 0, SL},
        {"for share", Locked(lhForShare, 0), "1", false, 0, SL | FB},
        {"skip locked", Locked(lhForUpdateSkipLocked, 0), "1", false, 0, SL | FB},
        {"lock of an aggregate", Locked(lhForUpdate, 1), "3", false, 0, SL | FB | PG},
        {"lock of a join", Locked(lhForUpdate, 2), "1;1;2", false, 0, SL | FB},
        {"lock of an outer join", Locked(lhForUpdate, 3), "1;1;2;3", false, 0, SL | FB | PG},
        {"SQL Server table hint", Locked(lhNoLockComment, 0), "1", false, 0, AllEngines},
        {"plan",
         [](TQBModel &m, qv::TSQLDialect d) {
             TQBTable &c = Pick(m, {1});
             Sort(c.Fields[1], 1);
             m.Options.lockHint = lhPlan;
             // The plan names the table by its alias, quoted like the rest of the statement. Only
             // Firebird takes it; the other engines note it as left out and must still return the
             // sorted names.
             m.Options.lockExtra = "(" + Q(d, "c") + " NATURAL)";
         },
         "Ann;Bob;Cid", true, 0, SL | PG | MY},
        {"iif",
         [](TQBModel &m, qv::TSQLDialect d) {
             TQBTable &c = Pick(m, {1, 4});
             c.Fields[4].Wrapper = ewIIf;
             // This text brings its own column reference and the two results, so both names in it
             // are quoted here for the dialect.
             c.Fields[4].WrapperText = Q(d, "c") + "." + Q(d, "score") + " > 0, 'pos', 'neg'";
         },
         "Ann|pos;Bob|pos;Cid|neg", false, 0, 0},
        {"date_trunc year", Scalar(3, 21, "year"), "1980-01-01", false, 0, 0},
        {"date_trunc quarter", Scalar(3, 21, "quarter"), "1980-04-01", false, 0, 0},
        {"date_trunc month", Scalar(3, 21, ""), "1980-05-01", false, 0, 0},
        {"date_trunc week", Scalar(3, 21, "week"), "1980-05-12", false, 0, 0},
        {"date_trunc day", Scalar(3, 21, "day"), "1980-05-17", false, 0, 0},
        {"date_trunc hour", Scalar(6, 21, "hour"), "2024-02-14 10:00:00", false, 0, 0},
        {"date_trunc minute", Scalar(6, 21, "minute"), "2024-02-14 10:35:00", false, 0, 0},
        {"date_trunc second", Scalar(6, 21, "second"), "2024-02-14 10:35:20", false, 0, 0},
        {"date_trunc decade", Scalar(3, 21, "decade"), "1980-01-01", false, SL | MY | FB, 0},
        {"group by the year of a time stamp",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {6, 0});
             c.Fields[6].ScalarFunction = 24;
             // Grouping has to use the computed year and not the raw time stamp; otherwise the two
             // rows of 2024 could not fall into one group.
             c.Fields[6].GroupBy = true;
             c.Fields[0].Aggregate = agCount;
         },
         "1|2023;2|2024", false, 0, 0},
        {"date_add day", Scalar(3, 22, ""), "1980-05-18", false, 0, 0},
        {"date_add months", Scalar(3, 22, "2 months"), "1980-07-17", false, 0, 0},
        {"date_add minus a year", Scalar(3, 22, "-1 YEAR"), "1979-05-17", false, 0, 0},
        {"date_add week", Scalar(3, 22, "1 week"), "1980-05-24", false, 0, 0},
        {"date_add hours", Scalar(6, 22, "3 hours"), "2024-02-14 13:35:20", false, 0, 0},
        {"regexp anchored", Filter("name", woRegexp, "^A"), "1", false, 0, 0},
        {"regexp anywhere", Filter("name", woRegexp, "o"), "2", false, 0, 0},
        {"regexp at the end", Filter("name", woRegexp, "n$"), "1", false, 0, 0},
        {"regexp alternation", Filter("name", woRegexp, "A|C"), "1;3", false, 0, 0},
        {"similar to", Filter("name", woSimilarTo, "(A|B)%"), "1;2", false, 0, 0},
        {"similar to one character", Filter("name", woSimilarTo, "B_b"), "2", false, 0, 0},
        {"text value with leading zeros", Filter("zip", woEqual, "00123"), "1", false, 0, 0},
        {"text values in a list", Filter("zip", woIn, "00123, 00456"), "1;3", false, 0, 0},
        {"number values in a list", Filter("id", woIn, "1, 3"), "1;3", false, 0, 0},
        {"date value", Filter("born", woGreater, "1979-01-01"), "1;2", false, 0, 0},
        {"quote inside a value", Filter("name", woEqual, "O'Neil"), "", false, 0, 0},
        {"number column, text value", Filter("score", woEqual, "12abc"), "", false, AllEngines, 0},
        {"date column, other format", Filter("born", woEqual, "17/05/1980"), "", false, AllEngines, 0},
        {"aggregating scalar function with GROUP BY",
         [](TQBModel &m, qv::TSQLDialect) {
             TQBTable &c = Pick(m, {1, 2});
             c.Fields[2].GroupBy = true;
             // This function aggregates by itself, so the name must not end up as a grouping
             // column. The result text is not compared: Rows is null, and the statement only has
             // to run.
             c.Fields[1].ScalarFunction = 38;
         },
         nullptr, false, 0, 0},
    };
    return cases;
}


} // namespace qbtest
