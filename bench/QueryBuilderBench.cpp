// Speed of the builder's hot paths: one SQL generation on a large diagram (it runs on
// every model change) and the free-place search while 500 tables are added one by one.
#include "BenchSupport.h"

#include "querybuilder/DiagramGeometry.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/sql/QueryValidation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qv;

namespace {

// Fills an empty model the same way each time. Tables must come first, since relations and
// conditions take their table ids from m.Nodes by index.
void BuildLargeDiagram(TQBModel &m)
{
    for (int t = 0; t < 300; ++t) {
        auto n = std::make_unique<TQBTable>();
        n->Id = m.TakeId();
        n->Name = QStringLiteral("table_%1").arg(t);
        n->Alias = AutoAliasText(t);
        // A grid of 20 columns and 15 rows: table 45 is in column 5 of row 2, at X 1100 and Y 680.
        n->X = (t % 20) * 220;
        n->Y = (t / 20) * 340;
        for (int f = 0; f < 10; ++f) {
            n->Fields.emplace_back(QStringLiteral("col_%1").arg(f), f == 0 ? "INTEGER" : "VARCHAR(40)", f == 0, f == 1);
            // Valid only until the next emplace_back, which may move the fields.
            TQBField &fld = n->Fields.back();
            fld.Selected = f < 4;
            if (f == 2 && t % 7 == 0)
                fld.ScalarFunction = 4;
            if (f == 3 && t % 11 == 0) {
                fld.SortDirection = 1;
                // Tables 0, 11, 22 and so on up to 297 get the sort positions 1 to 28, without
                // gaps or repeats.
                fld.SortOrder = t / 11 + 1;
            }
        }
        m.Nodes.push_back(std::move(n));
    }
    // A join tree over all tables, then extra relations as second key columns.
    for (int r = 0; r < 400; ++r) {
        auto rel = std::make_unique<TQBRelation>();
        rel->Id = m.TakeId();
        // The first 299 relations form a binary tree: r = 5 joins table 6 to its parent 2, and
        // every table but 0 is a target once. The other 101 repeat parent and child pairs of that
        // tree: r = 300 joins 1 and 3 again, as r = 2 did, with the two fields swapped. The
        // highest target there is 201, within the 300 tables.
        const int to = r < 299 ? r + 1 : (r - 299) * 2 + 1;
        const int from = r < 299 ? r / 2 : (to - 1) / 2;
        rel->FromTable = m.Nodes[size_t(from)]->Id;
        rel->ToTable = m.Nodes[size_t(to)]->Id;
        rel->FromField = r < 299 ? 0 : 1;
        rel->ToField = r < 299 ? 1 : 0;
        rel->JoinType = r % 3 == 0 ? jtLeft : jtInner;
        m.Relations.push_back(std::move(rel));
    }
    for (int w = 0; w < 20; ++w) {
        auto node = std::make_unique<TWhereNode>();
        node->Id = m.TakeId();
        // Spreads the conditions over tables 0, 10, 20 up to 190; col_2 exists in each of them.
        node->TableId = m.Nodes[size_t(w * 10)]->Id;
        node->Field = QStringLiteral("col_2");
        node->ValueType = wvLiteral;
        node->Value1 = QStringLiteral("v%1").arg(w);
        m.WhereNodes.push_back(std::move(node));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(300);
    qvbench::PrintLoad();

    TQBModel m;
    BuildLargeDiagram(m);
    size_t fields = 0;
    for (const auto &n : m.Nodes)
        fields += n->Fields.size();

    std::vector<double> gen, refresh;
    // The first generation may pay for one-time work, so it is kept out of the medians.
    qsizetype length = TQBSqlGenerator(m, sdPostgreSQL, true).GenerateSQL().size();  // warm-up
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        const QString sql = TQBSqlGenerator(m, sdPostgreSQL, true).GenerateSQL();
        gen.push_back(t.nsecsElapsed() / 1e6);
        length = sql.size();
        // Starts the second measurement afresh, so the generation timed above is not part of it.
        t.restart();
        TQBGenerationReport report;
        const QString again = TQBSqlGenerator(m, sdPostgreSQL, true).GenerateSQL(report);
        // Reads the report that the generation just before has filled, so the two calls cannot
        // change places.
        const TQBValidationResult v = ValidateModel(m, sdPostgreSQL, &report);
        refresh.push_back(t.nsecsElapsed() / 1e6);
        // The comparison comes after both times are taken and adds nothing to them.
        QV_BENCH_CHECK(again.size() == length && again == sql, "the generated SQL differs from run to run");
        QV_BENCH_CHECK(v.Messages.size() < 100000, "validation gives %lld messages", qlonglong(v.Messages.size()));
    }
    // Guards against a good time for a generator that wrote next to nothing.
    QV_BENCH_CHECK(length > 10000, "the SQL of 300 tables holds only %lld characters", qlonglong(length));
    std::printf("GenerateSQL: %zu tables, %zu fields, %zu relations -> %lld chars: median %.3f ms, max %.3f ms\n", m.Nodes.size(), fields,
                m.Relations.size(), static_cast<long long>(length), qvbench::Median(gen), *std::max_element(gen.begin(), gen.end()));
    std::printf("RefreshSQL work (validation + generation): median %.3f ms\n", qvbench::Median(refresh));
    qvbench::Target("GenerateSQL, 300 tables (median)", qvbench::Median(gen), qvbench::AtMost, 2, "ms");

    TQBModel d;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 500; ++i) {
        auto n = std::make_unique<TQBTable>();
        n->Id = d.TakeId();
        n->Name = QStringLiteral("t%1").arg(i);
        for (int f = 0; f < 4; ++f)
            n->Fields.emplace_back(QStringLiteral("c%1").arg(f), "INTEGER", false, false);
        int x = 0, y = 0;
        // The table joins the model only after its place is found, so the search sees just the i
        // tables already there and has more to look through with each step.
        FindFreePosition(d, 90, x, y);
        n->X = x;
        n->Y = y;
        d.Nodes.push_back(std::move(n));
    }
    // Includes creating the tables and their fields, not the search alone.
    const double place = t.nsecsElapsed() / 1e6;
    // Two tables in a row at the same place would mean that the search missed the one just added.
    // Sharing only X or only Y is fine.
    for (size_t i = 1; i < d.Nodes.size(); ++i)
        QV_BENCH_CHECK(d.Nodes[i]->X != d.Nodes[i - 1]->X || d.Nodes[i]->Y != d.Nodes[i - 1]->Y, "tables %zu and %zu share a place", i - 1, i);
    std::printf("FindFreePosition: 500 tables added one by one in %.1f ms\n", place);
    qvbench::Target("FindFreePosition, 500 tables one by one", place, qvbench::AtMost, 500, "ms");
    return qvbench::Finish();
}
