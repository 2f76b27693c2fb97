// The formatter's output runs on PostgreSQL, MariaDB and Firebird and returns
// the rows of its input, for a corpus of real queries per engine (joins, CTEs,
// window functions, unions, sub-queries, JSON operators, procedural bodies)
// and every option combination.
#include "../FormatterCorpus.h"
#include "TestSupport.h"

#include <QThread>

using namespace qv;

namespace {

// Builds a query corpus per database engine and hands it, with an open connection, to the shared
// corpus check. Each builder starts from the same common items and a fixture made for a column
// type the engine has, then adds queries in that engine's own syntax. An index from 0 to 2 ties
// everything together: it picks the table row with the Qt driver and builder, and also the server
// settings. The corpus is built only once a connection is open.
qvtest::TCorpus PostgresCorpus()
{
    // The view reads the customers table, so it is dropped first; PostgreSQL refuses to drop a
    // table that a view still depends on.
    qvtest::TCorpus c{sdPostgreSQL, qvtest::CorpusFixture("jsonb"), qvtest::CommonCorpusItems(),
                      {"drop view if exists qv_fmt_v", "drop table if exists qv_fmt_orders", "drop table if exists qv_fmt_customers",
                       "drop function if exists qv_fmt_f(int)"}};
    c.Items.push_back(qvtest::WindowFrameItem());
    c.Items.push_back({"select id, data->>'k' as k, data->'n' as n, data#>>'{a,b}' as ab, data#>'{a}' as a, data@>'{\"k\":\"x\"}' as has, "
                       "'{\"k\":\"x\"}'::jsonb<@data as within, data?'k' as haskey from qv_fmt_orders order by id"});
    // Literals that hide delimiters: $$a;b$$ holds a semicolon, and only the matching $q$ ends the
    // text that contains a quote, $$ and a comment opener.
    c.Items.push_back({"select array[1,2]&&array[2,3] as o, 'Rome'!~*'^r' as a, 'Rome'~*'^r' as b, 'Rome'!~'^R' as c, 8<<2 as d, "
                       "8>>1 as e, E'it\\'s' as f, $$a;b$$ as g, $q$it's $$ -- $q$ as h, make_interval(days=>2) as i, "
                       "x'41' as j, \"temp\" as \"x\"\"y\", id::text||'!' as k, 'a' collate \"C\" as l from qv_fmt_customers order by id"});
    // The second statement needs the function made by the first and returns 42, 2 and 4; => and :=
    // must each stay one token.
    c.Items.push_back({"create or replace function qv_fmt_f(x int) returns int as $body$ begin if x > 0 then return x*2; "
                       "end if; return 0; end $body$ language plpgsql",
                       "select qv_fmt_f(21) as a, qv_fmt_f(x => 1) as b, qv_fmt_f(x := 2) as c"});
    c.Items.push_back({"select city, count(*) as n from qv_fmt_customers group by rollup(city) order by city nulls last"});
    // Keywords that PostgreSQL lets a column be named, in a view's head and body.
    c.Items.push_back({"create or replace view qv_fmt_v as select id as values, name as key, temp as update from qv_fmt_customers "
                       "where id between 1 and 3 and (city = 'Rome' or temp is null)",
                       "select array_agg(values order by values) as v, count(key) as k, sum(update) as u from qv_fmt_v "
                       "where values = 1 or key in ('Cy', 'Bob') and update is null or extract(year from current_date) > 2000"});
    return c;
}

qvtest::TCorpus MariaDbCorpus()
{
    qvtest::TCorpus c{sdMySQL, qvtest::CorpusFixture("text"), qvtest::CommonCorpusItems(),
                      {"drop view if exists qv_fmt_v", "drop table if exists qv_fmt_orders", "drop table if exists qv_fmt_customers",
                       "drop function if exists qv_fmt_f"}};
    c.Items.push_back(qvtest::WindowFrameItem());
    // The # comment holds a semicolon and an unpaired quote and ends at the line break. Joined to
    // that line, the where clause would become part of the comment and the filter would be lost.
    c.Items.push_back({"select 'it\\'s' as s, \"d\\\"q\" as d, `name`, 1 as `a``b` from qv_fmt_customers # a comment; 'x\nwhere id=1"});
    // 1--1 is 1 minus -1, so 2; with a blank after the two dashes MariaDB would read a comment. A
    // blank between count and its parenthesis can also fail, depending on the SQL mode.
    c.Items.push_back({"select count(id), max(id), min(temp), cast(max(id) as char) as c, substring(min(name), 1, 2) as s, "
                       "year(now())>2000 as y, 1<=>1 as ns, 8<<2 as sh, 8>>1 as sr, 1--1 as two from qv_fmt_customers"});
    c.Items.push_back({"select json_value(data, '$.k') as k, json_extract(data, '$.a.b') as ab, x'41' as h, @v:=id as v "
                       "from qv_fmt_orders order by id"});
    c.Items.push_back({"select city, count(*) as n from qv_fmt_customers group by city with rollup"});
    // The first "and" belongs to between, the second joins two conditions.
    c.Items.push_back({"create or replace view qv_fmt_v as select id, name from qv_fmt_customers where id between 1 and 3 and (city = 'Rome' or temp is null)",
                       "select id, name from qv_fmt_v where id = 1 or name like 'C%' order by id"});
    // A plain create fails when the function exists, so the item drops it first. For 21, y becomes
    // 42, passes the test against 40 and is returned unchanged.
    c.Items.push_back({"drop function if exists qv_fmt_f",
                       "create function qv_fmt_f(x int) returns int deterministic begin declare y int; set y = x * 2; "
                       "if y > 40 then set y = y + 0; end if; return y; end",
                       "select qv_fmt_f(21) as a"});
    return c;
}

qvtest::TCorpus FirebirdCorpus()
{
    qvtest::TCorpus c{sdFirebird, qvtest::CorpusFixture("varchar(200)"), qvtest::CommonCorpusItems(),
                      {"drop table qv_fmt_orders", "drop table qv_fmt_customers"}};
    c.Items.push_back({"select first 2 skip 1 id, name from qv_fmt_customers order by id"});
    // The "from" inside substring is part of the call and does not start the query's from clause.
    c.Items.push_back({"select id, name||'!' as n, substring(name from 1 for 2) as s, cast(id as varchar(10)) as c, "
                       "iif(id>1, 'a', 'b') as i, coalesce(temp, 0) as t, x'41' as h from qv_fmt_customers order by id"});
    // Firebird stores unquoted names in upper case, so the literal must keep its case to match.
    c.Items.push_back({"select r.rdb$relation_name from rdb$relations r where r.rdb$relation_name = 'QV_FMT_CUSTOMERS'"});
    // Each suspend returns one row, so an id of 3 comes out as 6. The semicolons inside the block
    // do not end the statement.
    c.Items.push_back({"execute block returns (x integer) as declare variable y integer; begin y = 2; "
                       "for select id from qv_fmt_customers order by id into :x do begin x = x * y; suspend; end end"});
    return c;
}

struct TEngine {
    const char *Name;
    const char *QtDriver;
    qvtest::TCorpus (*Corpus)();
};

// The row order must agree with the settings choice in the test and with the range of the
// instantiation.
const TEngine Engines[] = {
    {"PostgreSQL", "QPSQL", PostgresCorpus},
    {"MariaDB", "QMYSQL", MariaDbCorpus},
    {"Firebird", "QIBASE", FirebirdCorpus},
};

class FormatterServer : public ::testing::TestWithParam<int> {};

TEST_P(FormatterServer, CorpusRunsTheSameFormatted)
{
    const TEngine &e = Engines[GetParam()];
    const auto s = GetParam() == 0 ? qvtest::PostgresSettings() : GetParam() == 1 ? qvtest::MariaDbSettings() : qvtest::FirebirdSettings();
    QV_REQUIRE_SERVER(s, e.Name);
    QSqlDatabase db;
    // The embedded Firebird engine refuses a file another test process holds: wait for it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        db = qvtest::OpenTestConnection(QString::fromUtf8(e.QtDriver), *s);
        if (db.isOpen())
            break;
        qvtest::CloseTestConnection(db);
        // The pauses add up to 20 seconds over 100 failed attempts.
        QThread::msleep(200);
    }
    ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    qvtest::CheckFormatterCorpus(db, e.Corpus());
    qvtest::CloseTestConnection(db);
}

// The range excludes its end, giving 0, 1 and 2. Engine names become test name suffixes, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Engines, FormatterServer, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(Engines[i.param].Name); });

} // namespace
