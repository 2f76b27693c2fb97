// Times the designer state of a 300-table diagram: writing, reading, and one undo and
// redo step on it. Each figure is the median of several runs, in milliseconds.
#include "querybuilder/Ostrivel.h"
#include "querybuilder/documents/QBDocuments.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qv;

namespace {

void BuildDiagram(TOstrivel &b, int tables, int fieldsPerTable)
{
    for (int t = 0; t < tables; ++t) {
        auto n = std::make_unique<TQBTable>();
        n->Id = b.TakeId();
        n->Name = QStringLiteral("TABLE_%1").arg(t);
        n->Alias = QStringLiteral("t%1").arg(t);
        n->Schema = QStringLiteral("public");
        n->X = 40 + (t % 20) * 240;
        n->Y = 40 + (t / 20) * 360;
        n->Comment = QStringLiteral("Table number %1 of the \"bench\" schema").arg(t);
        for (int f = 0; f < fieldsPerTable; ++f) {
            TQBField field(f == 0 ? QStringLiteral("ID") : QStringLiteral("COLUMN_%1").arg(f),
                           f % 3 ? QStringLiteral("VARCHAR(80)") : QStringLiteral("INTEGER"), f == 0, f == 1);
            if (f == 2) {
                field.WindowFunction = wfRowNumber;
                field.WindowPartition = QStringLiteral("COLUMN_1");
            }
            n->Fields.push_back(std::move(field));
        }
        b.Model.Nodes.push_back(std::move(n));
    }
    for (int t = 1; t < tables; ++t) {
        auto r = std::make_unique<TQBRelation>();
        r->Id = b.TakeId();
        r->FromTable = b.Model.Nodes[size_t(t - 1)]->Id;
        r->FromField = 0;
        r->ToTable = b.Model.Nodes[size_t(t)]->Id;
        r->ToField = 1;
        r->JoinType = t % 2;
        b.Model.Relations.push_back(std::move(r));
    }
    for (int w = 0; w < 20; ++w) {
        auto n = std::make_unique<TWhereNode>();
        n->Id = b.TakeId();
        n->TableId = b.Model.Nodes[size_t(w)]->Id;
        n->Field = QStringLiteral("COLUMN_3");
        n->Value1 = QStringLiteral("value %1").arg(w);
        b.Model.WhereNodes.push_back(std::move(n));
    }
}

double MedianMs(int runs, const std::function<void()> &step)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const int tables = 300, fields = 12, runs = 15;
    TOstrivel b;
    BuildDiagram(b, tables, fields);
    const QString text = b.GetStateJSON();

    QString written;
    const double write = MedianMs(runs, [&] { written = b.GetStateJSON(); });
    const double read = MedianMs(runs, [&] {
        if (!b.LoadStateJSON(text))
            std::fprintf(stderr, "read failed\n");
    });
    // One editing step's snapshot, then undo and redo of it; each swaps whole documents
    // and regenerates the SQL, as the toolbar's commands do.
    b.PushUndo(QStringLiteral("bench"));
    std::vector<double> undoMs, redoMs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        b.Undo();
        undoMs.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        b.Redo();
        redoMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(undoMs.begin(), undoMs.end());
    std::sort(redoMs.begin(), redoMs.end());
    const double undo = undoMs[undoMs.size() / 2];
    const double redo = redoMs[redoMs.size() / 2];
    QElapsedTimer sqlTimer;
    sqlTimer.start();
    b.RefreshSQL();
    const double refresh = double(sqlTimer.nsecsElapsed()) / 1e6;

    std::printf("diagram: %d tables x %d fields, %zu relations, state text %lld characters\n", tables, fields,
                b.Model.Relations.size(), static_cast<long long>(text.size()));
    std::printf("write state JSON:   %8.2f ms (median of %d)\n", write, runs);
    std::printf("read state JSON:    %8.2f ms (median of %d)\n", read, runs);
    std::printf("undo:               %8.2f ms (median of %d, SQL regeneration included)\n", undo, runs);
    std::printf("redo:               %8.2f ms (median of %d, SQL regeneration included)\n", redo, runs);
    std::printf("of which SQL refresh: %6.2f ms\n", refresh);
    std::printf("text identical after the runs: %s\n", written == b.GetStateJSON() ? "yes" : "no");
    return 0;
}
