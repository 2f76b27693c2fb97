// The formatter's property on a real engine: every query of a corpus, formatted
// with every option combination, still runs and returns the same rows, and
// formatting the output again changes nothing.
#pragma once

#include "editor/sql/SQLFormatter.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace qvtest {

// One corpus entry: statements run in order, the last one returns the rows.
using TCorpusItem = std::vector<const char *>;

// One engine's run: the dialect handed to the formatter, and the SQL as plain C strings. The
// vectors hold only pointers, so the text must outlive the corpus, as string literals do. Cleanup
// runs twice, before Setup and after the last item, and may be empty.
struct TCorpus {
    qv::TSQLDialect Dialect;
    std::vector<const char *> Setup;   // the fixture, run once as written
    std::vector<TCorpusItem> Items;
    std::vector<const char *> Cleanup; // run as written, errors ignored
};

// Three keyword cases, three indents and sixteen flag patterns give 3 * 3 * 16 = 144 option sets.
// CheckFormatterCorpus formats each statement twice per set, so one more flag bit doubles that
// work.
inline std::vector<qv::TSQLFormatOptions> EveryFormatOption()
{
    std::vector<qv::TSQLFormatOptions> out;
    for (int kc = 0; kc < 3; ++kc)
        for (int indent : {2, 4, 8})
            for (int flags = 0; flags < 16; ++flags) {
                qv::TSQLFormatOptions o;
                o.KeywordCase = kc;
                o.IndentSize = indent;
                // Each flag takes one bit of the counter: flags = 5 (binary 0101) turns on
                // LeadingComma and AndOrNewLine and leaves AlignAs and CompactCase off.
                o.LeadingComma = flags & 1;
                o.AlignAs = flags & 2;
                o.AndOrNewLine = flags & 4;
                o.CompactCase = flags & 8;
                out.push_back(o);
            }
    return out;
}

// The rows of the item's last statement, one text line per row; false with
// the engine's message when a statement fails.
inline bool RunCorpusItem(QSqlDatabase db, const QStringList &statements, QStringList &rows, QString &error)
{
    // Rows of an earlier call must not leak into this result. The error text is written only on a
    // failure, so it means something only when this returns false.
    rows.clear();
    for (int i = 0; i < statements.size(); ++i) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(statements[i])) {
            error = q.lastError().text();
            return false;
        }
        // The statements before the last, such as a CREATE TRIGGER or an INSERT, run for their
        // effect alone.
        if (i + 1 < statements.size())
            continue;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c) {
                const QVariant v = q.value(c);
                // Cells are compared as text, with a mark for null so that it does not read like
                // an empty string: customer 3 of the fixture has the id, name and temp
                // 3|Cy|<null>.
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return true;
}

// Runs each item as written to get the reference rows, then its formatted texts against the same
// tables. A failed ASSERT returns from this function, not from the calling test, and skips the
// Cleanup at the end; a failed EXPECT is recorded and the next option set still runs.
inline void CheckFormatterCorpus(QSqlDatabase db, const TCorpus &corpus)
{
    // Objects left by a run that stopped early would make the CREATE statements of Setup fail, so
    // they are dropped first.
    for (const char *sql : corpus.Cleanup)
        QSqlQuery(db).exec(QString::fromUtf8(sql));
    for (const char *sql : corpus.Setup) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql << ": " << q.lastError().text().toStdString();
    }
    const std::vector<qv::TSQLFormatOptions> options = EveryFormatOption();
    for (const TCorpusItem &item : corpus.Items) {
        QStringList original;
        for (const char *sql : item)
            original << QString::fromUtf8(sql);
        QStringList expected;
        QString error;
        ASSERT_TRUE(RunCorpusItem(db, original, expected, error)) << original.join(QStringLiteral("; ")).toStdString() << ": "
                                                                  << error.toStdString();
        // An empty result would match another empty result whatever became of the conditions, so
        // each item has to return at least one row.
        ASSERT_FALSE(expected.isEmpty()) << original.last().toStdString();
        // Many option sets give the same text: each text runs once.
        QSet<QString> seen;
        for (const qv::TSQLFormatOptions &o : options) {
            QStringList formatted;
            for (const QString &sql : original) {
                const QString once = qv::FormatSQL(sql, o, corpus.Dialect);
                // Checked before the skip below, so it covers each option set, even one whose text
                // has already run.
                EXPECT_EQ(qv::FormatSQL(once, o, corpus.Dialect).toStdString(), once.toStdString()) << "formatted again";
                formatted << once;
            }
            // The NUL keeps the borders between statements in the key; joined with nothing, "a",
            // "bc" and "ab", "c" would look the same.
            const QString key = formatted.join(QChar(0));
            if (seen.contains(key))
                continue;
            seen.insert(key);
            QStringList rows;
            // The tables are shared by all passes, so an item that writes has to reset its own
            // data in its first statements, or its rows would drift from the expected ones.
            const bool ran = RunCorpusItem(db, formatted, rows, error);
            EXPECT_TRUE(ran) << formatted.join(QStringLiteral(";\n")).toStdString() << "\n" << error.toStdString();
            if (ran)
                EXPECT_EQ(rows, expected) << formatted.join(QStringLiteral(";\n")).toStdString();
        }
    }
    for (const char *sql : corpus.Cleanup)
        QSqlQuery(db).exec(QString::fromUtf8(sql));
}

// Queries every engine reads alike, on the fixture below.
inline std::vector<TCorpusItem> CommonCorpusItems()
{
    // Row lists are compared by position, so each item fixes its order or returns a single row.
    // The last one counts the amounts from 5 to 100: of 12.5, 30, 4 and 20 three qualify, so n is
    // 3.
    return {
        {"select c.id, c.name, count(o.id) as n, sum(o.amount) total from qv_fmt_customers c left join qv_fmt_orders o "
         "on o.customer_id=c.id group by c.id, c.name order by c.id"},
        {"with big as (select customer_id, sum(amount) as s from qv_fmt_orders group by customer_id having sum(amount)>10) "
         "select c.name, b.s from big b inner join qv_fmt_customers c on c.id=b.customer_id order by c.name"},
        {"select id, customer_id, amount, row_number() over (partition by customer_id order by amount desc, id) as rn, "
         "sum(amount) over (partition by customer_id) as total from qv_fmt_orders order by id"},
        {"select name from qv_fmt_customers where city='Rome' union select name from qv_fmt_customers where id in "
         "(select customer_id from qv_fmt_orders where amount>=20) order by 1"},
        {"select name, case when temp>20 then 'warm' when temp is null then 'n/a' else 'cold' end as feel, "
         "(select max(amount) from qv_fmt_orders o where o.customer_id=qv_fmt_customers.id) as top_amount from qv_fmt_customers "
         "where exists (select 1 from qv_fmt_orders where qv_fmt_orders.customer_id=qv_fmt_customers.id) and (temp>0 or temp is null) order by name"},
        {"select t.temp, temp.id from qv_fmt_customers temp join qv_fmt_customers t on t.id=temp.id where temp.temp>=0 and t.temp<100 order by temp.id"},
        {"select id*1e-5 as small, 1.5e+3 as big, 'it''s -- not a comment' as s, 'x;y' as s2 from qv_fmt_customers "
         "where name<>'x' and id between 1 and 3 order by id"},
        {"select id -- the key\n, name /* its name */ from qv_fmt_customers where id in (1, 2) order by id desc"},
        {"select x.n from (select count(*) as n from qv_fmt_orders where amount>=5 and amount<=100) x"},
    };
}

// A window frame, which Firebird 3 lacks.
inline TCorpusItem WindowFrameItem()
{
    return {"select id, sum(amount) over (order by id rows between unbounded preceding and current row) as running, "
            "first_value(id) over (partition by customer_id order by id) as f from qv_fmt_orders order by id"};
}

// The fixture, with a column named "temp" that also serves as a table alias.
inline std::vector<const char *> CorpusFixture(const char *dataType)
{
    // The returned vector points into this string, so it is static to outlive the call. A further
    // call assigns it anew: finish with one fixture before building the next.
    static std::string createOrders;
    createOrders = std::string("create table qv_fmt_orders (id integer not null primary key, customer_id integer, amount numeric(10,2), data ")
                   + dataType + ")";
    return {"create table qv_fmt_customers (id integer not null primary key, name varchar(40), city varchar(40), temp integer)",
            createOrders.c_str(),
            "insert into qv_fmt_customers values (1, 'Ada', 'Rome', 25)",
            "insert into qv_fmt_customers values (2, 'Bob', 'Oslo', 5)",
            "insert into qv_fmt_customers values (3, 'Cy', 'Rome', null)",
            "insert into qv_fmt_orders values (1, 1, 12.5, '{\"k\":\"x\",\"n\":1,\"a\":{\"b\":\"deep\"}}')",
            "insert into qv_fmt_orders values (2, 1, 30, '{\"k\":\"y\",\"n\":2,\"a\":{\"b\":\"d2\"}}')",
            "insert into qv_fmt_orders values (3, 2, 4, '{\"k\":\"x\",\"n\":3,\"a\":{\"b\":\"d3\"}}')",
            "insert into qv_fmt_orders values (4, 3, 20, '{\"k\":\"z\",\"n\":4,\"a\":{\"b\":\"d4\"}}')"};
}

} // namespace qvtest
