// Formatter benchmark: 1 MB of SQL of many kinds (joins, CASE, sub-queries,
// CTEs, DDL, INSERTs with quotes and comments, routine bodies) formatted as
// one editor text. Targets: under 200 ms and under 15 MB of memory per MB.
// Exits 1 when a target is missed or the output lost a token, 2 on timeout.
//   bench_FormatterBench [megabytes]
#include "BenchLimits.h"

#include "editor/sql/SQLFormatter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace qv;

namespace {

// Builds a repeatable SQL text, formats it under two dialects and checks the tokens, the
// repeatability, and the time and memory per MB. The text is made once and shared by both
// dialects. For each dialect the first format is measured for memory and kept as the reference:
// its tokens are compared with the input's, and the timed runs after it must reproduce it exactly.
// Failures are only counted along the way, so one miss does not hide the later figures.
QString Script(qsizetype bytes)
{
    static const char *pattern[] = {
        "select c.id, c.name, count(*) as n, sum(o.total) as t -- per customer\n"
        "from customers c inner join orders o on o.customer_id = c.id\n"
        "where c.created >= '2024-01-01' and (o.status <> 'x' or o.total > 10.5)\n"
        "group by c.id, c.name order by n desc;\n",
        "/* block comment */ update items set qty = qty - 1 where id in (select item_id from picks where p = :p);\n",
        "with recent as (select customer_id, max(created) as last from orders group by customer_id)\n"
        "select r.customer_id, case when r.last > now() - interval '30 days' then 'active' when r.last is null then 'none' "
        "else 'idle' end as state, row_number() over (partition by r.customer_id order by r.last desc) as rn\n"
        "from recent r left join customers c on c.id = r.customer_id where c.region not like 'EU%';\n",
        "create table order_lines (id bigint primary key, order_id integer not null references orders (id), "
        "sku varchar(40) not null, qty numeric(12, 3) default 1 check (qty > 0), note text);\n",
        "insert into order_lines (id, order_id, sku, qty, note) values (1, 10, 'A-1', 2, 'it''s; -- not a comment'), "
        "(2, 10, 'B-7', 1.5, null), (3, 11, 'C-3', 4, 'x'), (4, 12, 'D-9', 1, '{\"k\": [1, 2]}');\n",
        "create or replace function line_total(p_id bigint) returns numeric as $$\nbegin\n  return (select qty * 2 "
        "from order_lines where id = p_id);\nend;\n$$ language plpgsql;\n",
        "select o.id, j.data->>'k' as k, j.data #> '{a,b}' as ab, o.total::text || ' EUR' as label from orders o "
        "join order_json j on j.id = o.id where j.data @> '{\"paid\": true}' and o.id between 1 and 1000 limit 50 offset 10;\n",
        "delete from picks where created < current_date - 30 and not exists (select 1 from items i where i.id = picks.item_id);\n",
    };
    QString s;
    // The loop overshoots by less than one pattern, and each pattern is shorter than 1024
    // characters, so the text grows without reallocating.
    s.reserve(bytes + 1024);
    for (int i = 0; s.size() < bytes; ++i)
        s += QString::fromLatin1(pattern[i % int(std::size(pattern))]);
    s.truncate(bytes);
    // The cut at bytes can fall inside a word or a quoted text, so the text is shortened again to
    // its last line break. That ends a line, not necessarily a statement: some patterns span
    // several lines. Without any line break lastIndexOf gives -1 and the text becomes empty.
    const int end = int(s.lastIndexOf(QLatin1Char('\n')));
    s.truncate(end + 1);
    return s;
}

// The tokens that carry meaning, words in upper case.
QStringList Meaning(const QString &text, TSQLDialect d)
{
    QStringList out;
    // Each entry is the kind's number followed by the text, so a token that keeps its text but
    // changes its kind still differs. "select" and "SELECT" give equal entries when both are
    // words; other kinds must match to the letter.
    for (const TScriptToken &t : TokenizeScript(text, d))
        if (t.Kind != tkWhitespace)
            out << QString::number(t.Kind) + (t.Kind == tkWord ? t.Text.toUpper() : t.Text);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TTimeLimit limit(300, "the formatter benchmark");
    const double megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 1.0;
    const QString sql = Script(qsizetype(megabytes * 1024 * 1024));
    // Measured on the text made rather than the size asked for, since Script drops a partial last
    // line.
    const double mb = double(sql.toUtf8().size()) / (1024.0 * 1024.0);
    int failures = 0;
    for (const TSQLDialect d : {sdStandard, sdPostgreSQL}) {
        const char *name = d == sdStandard ? "standard" : "PostgreSQL";
        QString out;
        // This run is not timed; its result is the reference for the checks below.
        const qint64 peak = qvbench::PeakBytesAdded([&] { out = FormatSQL(sql, {}, d); });
        if (out.isEmpty() || Meaning(out, d) != Meaning(sql, d)) {
            std::printf("%s: the formatted text lost or changed a token\n", name);
            ++failures;
        }
        double best = 1e18;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            const QString again = FormatSQL(sql, {}, d);
            // The time is read before the comparison, so comparing the texts does not count.
            best = std::min(best, double(t.nsecsElapsed()) / 1e6);
            if (again != out) {
                std::printf("%s: two runs gave different texts\n", name);
                ++failures;
            }
        }
        // Dividing by the size keeps the targets valid for any argument: 300 ms for 2 MB counts as
        // 150 ms per MB.
        const double msPerMb = best / mb, memPerMb = peak < 0 ? -1 : double(peak) / (1024.0 * 1024.0) / mb;
        std::printf("format %s, %.2f MB (%lld lines): best of 5 %.1f ms = %.1f ms per MB (target < 200); "
                    "peak memory added %.1f MB = %.1f MB per MB (target < 15)\n",
                    name, mb, qlonglong(sql.count(QLatin1Char('\n'))), best, msPerMb, peak / (1024.0 * 1024.0), memPerMb);
        if (msPerMb >= 200) {
            std::printf("%s: MISSED the time target\n", name);
            ++failures;
        }
        if (peak < 0 || memPerMb >= 15) {
            std::printf("%s: MISSED the memory target%s\n", name, peak < 0 ? " (not measurable here)" : "");
            ++failures;
        }
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
