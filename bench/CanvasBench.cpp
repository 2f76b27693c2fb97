// Paints a 300-table diagram at zoom 1.0 and 0.3, drags one node across it and steps the zoom,
// printing the first frame of each scenario and the mean and worst of the frames after it.
#include "BenchSupport.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

using namespace qv;

namespace {

struct TFigures {
    double First = 0;  // the first frame of a scenario, which lays out and caches what it shows
    double Mean = 0;   // the frames after it
    double Worst = 0;
};

template <typename Step>
TFigures Measure(TOstrivel &b, int frames, Step step)
{
    QImage img(b.size(), QImage::Format_ARGB32_Premultiplied);
    TFigures f;
    double total = 0;
    for (int i = 0; i < frames; ++i) {
        step(i);
        QElapsedTimer t;
        t.start();
        QPainter p(&img);
        b.Canvas->Paint(p);
        p.end();
        const double ms = t.nsecsElapsed() / 1e6;
        if (i == 0) {
            f.First = ms;
            continue;
        }
        total += ms;
        f.Worst = std::max(f.Worst, ms);
    }
    f.Mean = total / (frames - 1);
    return f;
}

void Print(const char *name, const TFigures &f)
{
    std::printf("%-40s first %7.2f ms   mean %7.2f ms   worst %7.2f ms\n", name, f.First, f.Mean, f.Worst);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    TOstrivel b;
    b.resize(1600, 1000);
    TQBCanvas &c = *b.Canvas;
    // 300 tables of 8 columns in a 20 x 15 grid, each joined to its left neighbour.
    int previous = -1;
    for (int i = 0; i < 300; ++i) {
        const int id = c.AddTable(QStringLiteral("TABLE_%1").arg(i), 40 + (i % 20) * 260, 40 + (i / 20) * 320);
        for (int k = 0; k < 7; ++k)
            c.AddField(id, QStringLiteral("COLUMN_%1").arg(k), k % 2 ? QStringLiteral("VARCHAR(40)") : "INTEGER",
                       false, k == 1);
        if (i % 20)
            b.Model.Relations.push_back(std::make_unique<TQBRelation>(
                TQBRelation{b.TakeId(), previous, 1, id, 0, int(i % 4), 0, false}));
        previous = id;
    }
    b.RefreshSQL();
    QV_BENCH_CHECK(b.Model.Nodes.size() == 300 && b.Model.Relations.size() == 285);

    b.Zoom = 1.0;
    Print("300 tables, zoom 1.0", Measure(b, 30, [](int) {}));
    b.Zoom = 0.3;
    Print("300 tables, zoom 0.3 (all visible)", Measure(b, 30, [](int) {}));

    TQBTable *node = b.Model.Nodes[150].get();
    b.Zoom = 1.0;
    const TFigures near = Measure(b, 60, [&](int i) {
        node->X = 40 + i * 20;
        node->Y = 40 + i * 10;
    });
    Print("drag one node, zoom 1.0", near);
    b.Zoom = 0.3;
    const TFigures far = Measure(b, 60, [&](int i) {
        node->X = 40 + i * 80;
        node->Y = 40 + i * 60;
    });
    Print("drag one node, zoom 0.3", far);
    // A frame of a drag fits in one refresh of a 60 Hz screen.
    qvbench::Target("canvas drag frame, zoom 1.0 (mean)", near.Mean, qvbench::AtMost, 16.7, "ms");
    qvbench::Target("canvas drag frame, zoom 0.3 (mean)", far.Mean, qvbench::AtMost, 16.7, "ms");
    // A wheel step changes the zoom, so every box is laid out again on each frame.
    Print("zoom steps 0.30 / 0.32 (all visible)", Measure(b, 30, [&](int i) { b.Zoom = i % 2 ? 0.32 : 0.30; }));
    b.Zoom = 0.3;
    b.SetShowSidePanel(false);
    Print("zoom 0.3 without side panel", Measure(b, 30, [](int) {}));
    return qvbench::Finish();
}
