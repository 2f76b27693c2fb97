// Times the designer state of a 300-table diagram: writing, reading, and one undo and
// redo step on it. Each figure is the median of several runs, in milliseconds.
#include "BenchSupport.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/documents/QBDocuments.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace qv;

namespace {

// Ids come from TakeId in a fixed order (tables, relations, conditions), and everything else
// depends only on the two counts, so equal arguments on a new builder give the same diagram. It
// needs at least 20 tables, because the last loop indexes the first 20 nodes, and at least four
// fields per table for COLUMN_3 to exist.
void BuildDiagram(TOstrivel &b, int tables, int fieldsPerTable)
{
    for (int t = 0; t < tables; ++t) {
        auto n = std::make_unique<TQBTable>();
        n->Id = b.TakeId();
        n->Name = QStringLiteral("TABLE_%1").arg(t);
        n->Alias = QStringLiteral("t%1").arg(t);
        n->Schema = QStringLiteral("public");
        // Lays the tables out in rows of 20. Table 45 falls in column 5 of row 2, so X is 40 + 5 *
        // 240 = 1240 and Y is 40 + 2 * 360 = 760.
        n->X = 40 + (t % 20) * 240;
        n->Y = 40 + (t / 20) * 360;
        n->Comment = QStringLiteral("Table number %1 of the \"bench\" schema").arg(t);
        for (int f = 0; f < fieldsPerTable; ++f) {
            // A field's number equals its index, with index 0 named ID. With 12 fields, indexes 0,
            // 3, 6 and 9 are INTEGER and the other eight VARCHAR(80).
            TQBField field(f == 0 ? QStringLiteral("ID") : QStringLiteral("COLUMN_%1").arg(f),
                           f % 3 ? QStringLiteral("VARCHAR(80)") : QStringLiteral("INTEGER"), f == 0, f == 1);
            if (f == 2) {
                field.WindowFunction = wfRowNumber;
                field.WindowPartition = QStringLiteral("COLUMN_1");
            }
            n->Fields.push_back(std::move(field));
        }
        // The model takes ownership here and n is empty afterwards, so the loops below reach the
        // tables through Model.Nodes.
        b.Model.Nodes.push_back(std::move(n));
    }
    // Starts at 1 because each table is joined to the one before it: 300 tables give a chain of
    // 299 relations. Tables are referred to by id, fields by their index in the table.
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

// Wall-clock and thread CPU time of one run; the CPU figure stays meaningful on a
// machine that is busy with other work.
struct TTimes {
    double Wall = 0;
    double Cpu = 0;
};

// Counts only the calling thread, so work a step hands to another thread shows in the wall time
// but not here.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

TTimes Time(const std::function<void()> &step)
{
    QElapsedTimer wall;
    const double cpu = CpuMs();
    wall.start();
    step();
    // Braced initialisers are evaluated left to right, so the wall clock is read before the second
    // CPU reading and does not include it.
    return {double(wall.nsecsElapsed()) / 1e6, CpuMs() - cpu};
}

// Wall and CPU times are sorted separately, so the two medians may come from different runs.
// Fifteen runs pick index 7, the middle one; an even count picks the upper of the two middle
// values. The list must not be empty.
TTimes Median(std::vector<TTimes> runs)
{
    std::vector<double> wall, cpu;
    for (const TTimes &t : runs) {
        wall.push_back(t.Wall);
        cpu.push_back(t.Cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

TTimes MedianOf(int runs, const std::function<void()> &step)
{
    std::vector<TTimes> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(Time(step));
    return Median(all);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which chooses the platform plugin from it.
    // It replaces a value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();

    const int tables = 300, fields = 12, runs = 15;
    TOstrivel b;
    BuildDiagram(b, tables, fields);
    // The reference text: every read below loads it, and the final check compares against it.
    const QString text = b.GetStateJSON();

    QString written;
    const TTimes write = MedianOf(runs, [&] { written = b.GetStateJSON(); });
    const TTimes read = MedianOf(runs, [&] {
        QV_BENCH_CHECK(b.LoadStateJSON(text), "the state text does not read back");
    });
    // One editing step's snapshot, then undo and redo of it; each swaps whole documents
    // and regenerates the SQL, as the toolbar's commands do.
    b.PushUndo(QStringLiteral("bench"));
    std::vector<TTimes> undoRuns, redoRuns;
    // Undo and redo alternate because there is a single snapshot: each redo takes back the undo
    // just before it, and every pass ends in the state it began with. MedianOf would repeat one of
    // them 15 times in a row.
    for (int i = 0; i < runs; ++i) {
        undoRuns.push_back(Time([&] { b.Undo(); }));
        redoRuns.push_back(Time([&] { b.Redo(); }));
    }
    const TTimes undo = Median(undoRuns);
    const TTimes redo = Median(redoRuns);
    const TTimes refresh = MedianOf(runs, [&] { b.RefreshSQL(); });

    std::printf("diagram: %d tables x %d fields, %zu relations, state text %lld characters\n", tables, fields,
                b.Model.Relations.size(), static_cast<long long>(text.size()));
    std::printf("median of %d runs          wall ms    cpu ms\n", runs);
    const auto row = [](const char *what, const TTimes &t) { std::printf("%-26s %8.2f  %8.2f\n", what, t.Wall, t.Cpu); };
    row("write state JSON", write);
    row("read state JSON", read);
    row("undo (with SQL refresh)", undo);
    row("redo (with SQL refresh)", redo);
    row("SQL refresh alone", refresh);
    std::printf("text identical after the runs: %s\n", written == b.GetStateJSON() ? "yes" : "no");
    // Compares three texts: the one from before the timing, the last timed write, and a new one
    // taken after all reads, undos and redos. A step that altered the diagram would show up here.
    QV_BENCH_CHECK(written == b.GetStateJSON() && written == text, "the state text changed over the runs");
    return qvbench::Finish();
}
