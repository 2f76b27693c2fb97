// Schema import benchmark: a PostgreSQL schema of 1,000 tables of 10 columns with 1,000
// foreign keys imported into the builder. Prints the time from the start to a drawn
// diagram, the catalogue statements run, and the longest stall of the window's event
// loop while the import ran. Needs QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB.
// "--png DIR" writes a frame with the progress overlay and the drawn diagram there.
#include "BenchSupport.h"

#include "platform/Connection.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/import/SchemaImport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>

using namespace qv;

namespace {

// Each table gets exactly one foreign key, so this is also the number of joins expected after an
// import.
constexpr int TableCount = 1000;
const QString Schema = QStringLiteral("qi_bench");

// Sends everything as one script: 2 schema statements, 1,000 tables and 1,000 keys. The schema
// name is spelled out in the statements here and must stay equal to the Schema constant, which the
// import uses.
bool CreateSchema(TDBConnection &conn)
{
    QStringList script = {"DROP SCHEMA IF EXISTS qi_bench CASCADE", "CREATE SCHEMA qi_bench"};
    // The keys need a loop of their own after this one: t0000 refers to t0001, which does not
    // exist yet when t0000 is created.
    for (int i = 0; i < TableCount; ++i) {
        // These two columns and c2 to c9 make the ten per table.
        QString cols = QStringLiteral("id INTEGER PRIMARY KEY, ref_id INTEGER");
        for (int c = 2; c < 10; ++c)
            cols += QStringLiteral(", c%1 VARCHAR(40)").arg(c);
        script << QStringLiteral("CREATE TABLE qi_bench.t%1 (%2)").arg(i, 4, 10, QLatin1Char('0')).arg(cols);
    }
    // Every table refers to the next one, the last to the first: 1,000 keys.
    for (int i = 0; i < TableCount; ++i)
        script << QStringLiteral("ALTER TABLE qi_bench.t%1 ADD FOREIGN KEY (ref_id) REFERENCES qi_bench.t%2(id)")
                      .arg(i, 4, 10, QLatin1Char('0'))
                      .arg((i + 1) % TableCount, 4, 10, QLatin1Char('0'));
    QSqlQuery q(conn.Database());
    if (!q.exec(script.join(QStringLiteral(";\n")))) {
        qvbench::Fail("schema: %s", qPrintable(q.lastError().text()));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Only a default, so a caller can still choose a real display. It must come before
    // QApplication, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    const QStringList args = app.arguments();
    // The index is -1 when the option is absent, and 0 is the program itself. Without a value
    // after the option pngDir stays empty and no image is saved.
    const int pngAt = int(args.indexOf(QStringLiteral("--png")));
    const QString pngDir = pngAt > 0 && pngAt + 1 < args.size() ? args[pngAt + 1] : QString();
    if (qEnvironmentVariableIsEmpty("QV_TEST_PG_HOST")) {
        qvbench::Skip("QV_TEST_PG_HOST is not set");
    }
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=PG"), QStringLiteral("Server=") + qEnvironmentVariable("QV_TEST_PG_HOST"),
                   QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_PG_PORT"),
                   QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_PG_DB"),
                   QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_PG_USER"),
                   QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_PG_PASSWORD")};
    QString error;
    if (!conn.Open(&error) || !CreateSchema(conn)) {
        qvbench::Fail("connect: %s", qPrintable(error));
    }

    TOstrivel builder;
    builder.SetDialect(sdPostgreSQL);
    builder.resize(1400, 900);
    builder.show();

    for (int run = 1; run <= 3; ++run) {
        // Each run must start from an empty diagram, as the join count checked below is that of
        // the whole model.
        builder.ClearDiagram();
        QElapsedTimer clock, tick;
        double worstStall = 0;
        int repaints = 0;
        // The beat runs in the window's event loop, so anything that blocks the loop delays it,
        // and the gap between two beats shows the stall. An idle loop gives gaps of about 5 ms; a
        // handler that blocks for 80 ms gives one of 80 ms or slightly more.
        QTimer beat;
        beat.setInterval(5);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            worstStall = std::max(worstStall, tick.nsecsElapsed() / 1e6);
            tick.restart();
            // The repaint comes after tick was restarted, so its own cost counts towards the next
            // gap.
            if (builder.ImportRunning) {
                builder.repaint();
                if (++repaints == 3 && !pngDir.isEmpty() && run == 1)
                    builder.grab().save(pngDir + QStringLiteral("/import-progress.png"));
            }
        });
        bool done = false;
        int count = 0;
        // The callback refers to locals of this pass, so it must not outlive them: the next pass
        // replaces it, and the block after the loop clears it.
        builder.OnImportComplete = [&](QObject *, int n, const QString &) {
            // The completion runs on the window's thread: it counts as a stall too.
            worstStall = std::max(worstStall, tick.nsecsElapsed() / 1e6);
            count = n;
            done = true;
        };
        // The clocks start before ImportSchema, so the work it does before returning is measured
        // as well.
        clock.start();
        tick.start();
        beat.start();
        builder.ImportSchema(&conn, Schema);
        // Events have to be processed here for the beat to fire during the import. Only the
        // completion callback ends the loop.
        while (!done)
            app.processEvents(QEventLoop::AllEvents, 5);
        beat.stop();
        const double applied = clock.nsecsElapsed() / 1e6;
        // Grabbing renders the window into a pixmap, so the drawn time is the applied time plus
        // one full paint.
        const QPixmap drawn = builder.grab();
        const double total = clock.nsecsElapsed() / 1e6;
        std::printf("run %d: %d tables, %zu joins; applied %.0f ms, drawn %.0f ms; catalogue statements %d;"
                    " longest event-loop stall %.0f ms; %d repaints during the import\n",
                    run, count, builder.Model.Relations.size(), applied, total, builder.SchemaImport->LastQueryCount,
                    worstStall, repaints);
        QV_BENCH_CHECK(!drawn.isNull());
        QV_BENCH_CHECK(count == TableCount && builder.Model.Relations.size() == TableCount, "%d tables and %zu joins imported", count,
                       builder.Model.Relations.size());
        if (!pngDir.isEmpty() && run == 1)
            drawn.save(pngDir + QStringLiteral("/import-done.png"));
    }
    // The parts on their own: the catalogue read, the completion, the first paint.
    {
        builder.ClearDiagram();
        // CompleteImport is called directly below, and the last callback still refers to variables
        // that no longer exist.
        builder.OnImportComplete = nullptr;
        QElapsedTimer t;
        t.start();
        // Read, completion and paint depend on each other in this order: the completion takes the
        // read's result, and the paint shows the diagram it filled.
        TSchemaImportResult r = ReadSchemaMetadata(conn, Schema);
        const double read = t.nsecsElapsed() / 1e6;
        t.restart();
        builder.CompleteImport(r);
        const double complete = t.nsecsElapsed() / 1e6;
        t.restart();
        builder.grab();
        const double paint = t.nsecsElapsed() / 1e6;
        t.restart();
        // An extra refresh, timed alone to show how much of the completion time one refresh
        // accounts for; it is not part of the figure for completion.
        builder.RefreshSQL();
        const double refresh = t.nsecsElapsed() / 1e6;
        std::printf("parts: catalogue read %.0f ms, completion %.0f ms (of it one SQL refresh %.0f ms), paint %.0f ms\n",
                    read, complete, refresh, paint);
    }
    // The result is not checked; a schema left behind is dropped by CreateSchema at the next
    // start.
    QSqlQuery(conn.Database()).exec(QStringLiteral("DROP SCHEMA qi_bench CASCADE"));
    return qvbench::Finish();
}
