// ER diagram benchmark: a PostgreSQL schema of 500 tables (eight columns each,
// a primary key and a foreign key to the table before); times the command from
// the call to the shown window (the read on a connection of its own, the layout,
// the page and the window) and reports the catalogue statements sent.
// Needs QV_TEST_PG_HOST/PORT/USER/PASSWORD/DB (source build/servers.env).
#include "BenchSupport.h"

#include "explorer/tools/ERDiagram.h"
#include "explorer/tools/ERDiagramWindow.h"
#include "platform/Connection.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>

using namespace qv;

namespace {

// Measures how long the ER diagram command takes to bring up its window on a PostgreSQL schema
// made for the run. main creates the tables, times a plain ReadERDSchema on the open connection,
// then calls ShowERDiagramFor while a timer watches for the dialog, notes the time and closes it.
// The schema is dropped before the result is judged.
constexpr int TableCount = 500;

QString Env(const char *name) { return qEnvironmentVariable(name); }

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 1800);
    qvbench::PrintLoad();
    if (Env("QV_TEST_PG_HOST").isEmpty()) {
        qvbench::Skip("QV_TEST_PG_* not set: source build/servers.env first");
    }
    TDBConnection conn;
    conn.Params << QStringLiteral("DriverID=PG") << QStringLiteral("Server=") + Env("QV_TEST_PG_HOST")
                << QStringLiteral("Port=") + Env("QV_TEST_PG_PORT") << QStringLiteral("User_Name=") + Env("QV_TEST_PG_USER")
                << QStringLiteral("Password=") + Env("QV_TEST_PG_PASSWORD") << QStringLiteral("Database=") + Env("QV_TEST_PG_DB");
    QString error;
    if (!conn.Open(&error)) {
        qvbench::Fail("open failed: %s", qPrintable(error));
    }
    QSqlQuery q(conn.Database());
    // Keeps back the notice that DROP SCHEMA IF EXISTS sends when there is no such schema.
    q.exec(QStringLiteral("SET client_min_messages = warning"));
    QString script = QStringLiteral("DROP SCHEMA IF EXISTS qv_erd_bench CASCADE; CREATE SCHEMA qv_erd_bench;");
    for (int i = 0; i < TableCount; ++i) {
        // Numbers are padded to three digits: t001 gets "prev_id int REFERENCES
        // qv_erd_bench.t000(id)". A table must exist before it is referenced, so the loop has to
        // count upwards; t000 has no reference.
        script += QStringLiteral("CREATE TABLE qv_erd_bench.t%1 (id int PRIMARY KEY, prev_id int%2, a text, b int, c date,"
                                 " d numeric(10,2), e varchar(40), f boolean);")
                      .arg(i, 3, 10, QLatin1Char('0'))
                      .arg(i ? QStringLiteral(" REFERENCES qv_erd_bench.t%1(id)").arg(i - 1, 3, 10, QLatin1Char('0')) : QString());
    }
    if (!q.exec(script)) {
        qvbench::Fail("setup failed: %s", qPrintable(q.lastError().text()));
    }

    QElapsedTimer read;
    read.start();
    const TERDReadResult r = ReadERDSchema(conn);
    std::printf("read on the open connection: %zu tables, %zu FK rows, %d catalogue queries, %.1f ms\n",
                r.Schema.Tables.size(), r.Schema.ForeignKeys.size(), r.QueryCount, read.nsecsElapsed() / 1e6);

    // Stays -1 if no dialog is ever seen.
    double toWindow = -1;
    QElapsedTimer t;
    QTimer poll;
    // The call below returns only when its modal dialog closes, so this handler, run by the
    // dialog's event loop, has to close it. The time is taken first, which leaves the closing out.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()); d && d->isVisible()) {
            toWindow = t.nsecsElapsed() / 1e6;
            d->accept();
        }
    });
    // The timer cannot fire before an event loop runs, so t is already started when the handler
    // reads it.
    poll.start(0);
    t.start();
    ShowERDiagramFor(nullptr, &conn, false);
    poll.stop();
    std::printf("command to the shown window (own connection, read, layout, page, window): %.1f ms (target < 2000 ms)\n",
                toWindow);
    q.exec(QStringLiteral("DROP SCHEMA qv_erd_bench CASCADE"));
    // Needed beside the target: -1 would pass as under 2000 ms.
    QV_BENCH_CHECK(toWindow >= 0);
    qvbench::Target("ER diagram: command to shown window", toWindow, qvbench::AtMost, 2000, "ms");
    return qvbench::Finish();
}
