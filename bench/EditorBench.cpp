// SQL editor figures: formatting and highlighting a 10,000-line script (and
// twice that, to check the growth), and completion over 20,000 tables.
#include "editor/sql/SQLCompletion.h"
#include "editor/sql/SQLFormatter.h"
#include "editor/sql/SQLHighlighter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace qv;

namespace {

QString Script(int lines)
{
    static const char *pattern[] = {
        "select c.id, c.name, count(*) as n, sum(o.total) as t -- per customer",
        "from customers c inner join orders o on o.customer_id = c.id",
        "where c.created >= '2024-01-01' and (o.status <> 'x' or o.total > 10.5)",
        "group by c.id, c.name order by n desc;",
        "/* block comment */ update items set qty = qty - 1 where id in (select item_id from picks where p = :p);",
    };
    QString s;
    for (int i = 0; i < lines; ++i)
        s += QString::fromLatin1(pattern[i % 5]) + QLatin1Char('\n');
    return s;
}

double Ms(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

double Best(int runs, const std::function<void()> &f)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, Ms(t));
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int lines : {5000, 10000, 20000, 40000}) {
        const QString sql = Script(lines);
        QString out;
        const double fmt = Best(3, [&]() { out = FormatSQL(sql); });
        size_t ranges = 0;
        const double hl = Best(3, [&]() { ranges = HighlightText(sql).size(); });
        std::printf("format %d lines: %.1f ms (%.0f lines/s), output %lld chars\n", lines, fmt, lines / (fmt / 1000.0),
                    qlonglong(out.size()));
        std::printf("highlight %d lines: %.1f ms (%.0f lines/s), %zu ranges\n", lines, hl, lines / (hl / 1000.0), ranges);
    }

    TSQLCompletionEngine engine(nullptr, nullptr);
    QStringList tables;
    std::map<QString, QStringList> columns;
    for (int i = 0; i < 20000; ++i) {
        const QString t = QStringLiteral("table_%1").arg(i, 5, 10, QLatin1Char('0'));
        tables << t;
        columns[t] = {QStringLiteral("id  INTEGER"), QStringLiteral("name  VARCHAR"), QStringLiteral("col_%1  TEXT").arg(i)};
    }
    QElapsedTimer t;
    t.start();
    engine.SetSchema(tables, columns);
    std::printf("schema of 20000 tables, 60000 columns loaded: %.1f ms\n", Ms(t));
    struct {
        const char *Label, *Text;
    } cases[] = {
        {"table after FROM, filter 'tab1'", "SELECT * FROM tab1"},
        {"general, filter 'na'", "na"},
        {"general, empty filter (forced)", "SELECT 1; "},
        {"column of all tables, filter 'col_19'", "SELECT col_19"},
        {"qualified column", "SELECT t.na FROM table_01234 t"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.Text);
        int caret = int(text.size());
        if (text.contains(QStringLiteral("t.na")))
            caret = int(text.indexOf(QStringLiteral(" FROM")));
        int k = caret;
        while (k > 0 && (text[k - 1].isLetterOrNumber() || text[k - 1] == QLatin1Char('.') || text[k - 1] == QLatin1Char('_')))
            --k;
        const QString word = text.mid(k, caret - k);
        const double ms = Best(5, [&]() { engine.Update(word, text, caret, true); });
        std::printf("completion, %s: %.2f ms, %zu rows\n", c.Label, ms, engine.Items.size());
    }
    return 0;
}
