// A 500-table schema in the designer: frames painted at zoom 1 and fitted to
// the window (every table in view), and the DDL script, the .sdschema text and
// its read-back timed, each as the mean and worst of several runs.
#include "BenchSupport.h"

#include "designer/SchemaDesigner.h"
#include "designer/SchemaFile.h"
#include "designer/SchemaDDLWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace qv;

namespace {

// Builds a schema of n tables in memory and times what the designer and the file and script
// writers do with it. The tables stand in a grid, and each after the first has a foreign key to
// the one before. main loads 500 of them into a designer that is never shown, renders it into one
// image at three zooms, and then times the writers on the schema itself. The text left by the last
// write run is what the read runs parse, so the write has to come first.
TSDSchema BigSchema(int n)
{
    TSDSchema s;
    s.Name = QStringLiteral("Bench");
    for (int i = 0; i < n; ++i) {
        TSDTable t;
        t.Name = QStringLiteral("table_%1").arg(i);
        for (int c = 0; c < 8; ++c) {
            TSDColumn col;
            col.Name = QStringLiteral("column_%1").arg(c);
            col.Type = TSDColumnType(c % int(ctCustom));
            col.PrimaryKey = c == 0;
            col.Nullable = c != 0;
            col.Unique = c == 3;
            // The expression names column_4, so it has to stay on the column with that number.
            col.Check = c == 4 ? QStringLiteral("column_4 >= 0") : QString();
            t.Columns << col;
        }
        // 25 tables to a row: table 499 lands in column 24 of row 19, at X 6280 and Y 4980.
        t.X = 40 + 260 * (i % 25);
        t.Y = 40 + 260 * (i / 25);
        s.Tables << t;
        // The first table has none before it, so n tables give n - 1 keys; main expects 499 for
        // 500.
        if (i > 0) {
            TSDForeignKey k;
            k.Name = QStringLiteral("fk_%1").arg(i);
            k.SourceTable = t.Name;
            k.SourceColumns = {QStringLiteral("column_1")};
            k.TargetTable = s.Tables[i - 1].Name;
            k.TargetColumns = {QStringLiteral("column_0")};
            s.ForeignKeys << k;
        }
    }
    return s;
}

// Times each run on its own, so one slow run shows in the worst figure. runs is a divisor and must
// be at least 1.
void Report(const char *name, int runs, const std::function<void()> &run)
{
    double total = 0, worst = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        const double ms = t.nsecsElapsed() / 1e6;
        total += ms;
        worst = std::max(worst, ms);
    }
    std::printf("%-44s mean %8.2f ms   worst %8.2f ms\n", name, total / runs, worst);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    // --shot DIR saves the frames it measures, to look at them.
    const QString shots = argc >= 3 && QByteArray(argv[1]) == "--shot" ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!shots.isEmpty()) {
        TSchemaDesigner sample;
        sample.resize(900, 560);
        sample.SetDialect(sdPostgreSQL);
        sample.grab().save(shots + QStringLiteral("/designer-sample.png"));
    }
    const TSDSchema schema = BigSchema(500);
    TSchemaDesigner d;
    d.resize(1600, 1000);
    d.SetSchema(schema);
    QImage img(d.size(), QImage::Format_ARGB32_Premultiplied);
    auto frame = [&] {
        // The painter ends with each call, which frees the image for the next frame and for
        // saving.
        QPainter p(&img);
        d.render(&p);
    };
    frame(); // warms the font caches
    Report("paint, zoom 1.0", 30, frame);
    if (!shots.isEmpty())
        img.save(shots + QStringLiteral("/designer-500-zoom1.png"));
    d.ZoomToFit();
    Report("paint, all 500 tables in view", 30, frame);
    if (!shots.isEmpty())
        img.save(shots + QStringLiteral("/designer-500-fit.png"));
    d.SetZoom(0.2);
    Report("paint, zoom 0.2", 30, frame);
    QString ddl, json;
    Report("DDL script (PostgreSQL)", 20, [&] { ddl = SchemaToDDL(schema, sdPostgreSQL); });
    Report(".sdschema write", 20, [&] { json = SchemaToJSON(schema); });
    bool read = true;
    Report(".sdschema read", 20, [&] {
        TSDSchema back;
        // read stands last, so one failed run keeps it false to the end while later runs still
        // parse in full and their times stay comparable.
        read = SchemaFromJSON(back, json) && back.Tables.size() == 500 && back.ForeignKeys.size() == 499 && read;
    });
    QV_BENCH_CHECK(read, "the written file does not read back as the 500-table schema");
    // One statement a table, each at the start of a line (the script's headings are comments).
    QV_BENCH_CHECK(ddl.count(QRegularExpression(QStringLiteral("^CREATE TABLE "), QRegularExpression::MultilineOption)) == 500);
    std::printf("script %lld characters, file %lld characters\n", qlonglong(ddl.size()), qlonglong(json.size()));
    return qvbench::Finish();
}
