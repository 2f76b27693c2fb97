// CSV export of a MariaDB table (int, text, decimal, time stamp with
// microseconds, zoned time stamp, boolean) against the mariadb client's
// --batch output of the same statement in the same run: wall time of both,
// the program's CPU time, and its memory peak for few and for many rows. The
// XML export of the same rows against the client's --xml output, likewise.
// Needs QV_TEST_MYSQL_HOST/PORT/USER/PASSWORD/DB (source build/servers.env).
#include "CsvExportRun.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sched.h>

using namespace qv;

namespace {

// This process and the client it starts stay on the processor it runs on now: a
// shared machine's processors can run at different speeds for long stretches.
void StayOnThisProcessor()
{
    // The call gives -1 where the processor cannot be told; the process then stays unpinned and
    // the benchmark still runs.
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    // Process id 0 stands for the calling thread. Threads and child processes started later
    // inherit the mask, which is how the mariadb client ends up on the same processor without a
    // call of its own.
    sched_setaffinity(0, sizeof(set), &set);
}

// Both sides get this same text. The ids run from 1 without gaps, so the condition yields exactly
// the asked number of rows as long as the table holds that many. There is no ORDER BY, and the
// probe in main relies on the rows arriving in id order.
QString Select(qint64 rows)
{
    return QStringLiteral("SELECT * FROM qv_bench_myexport WHERE id <= %1").arg(rows);
}

} // namespace

// Arguments: [rows] [runs].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 3600);
    qvbench::PrintLoad();
    if (qEnvironmentVariableIsEmpty("QV_TEST_MYSQL_HOST"))
        qvbench::Skip("QV_TEST_MYSQL_* not set (source build/servers.env)");
    // Has to come before the first client start and the first export, since a mask set later would
    // not reach what is already running.
    StayOnThisProcessor();
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : qvbench::Size(1000000, 200000);
    // A count below 1, or text that is no number (toInt gives 0), becomes 1, so the medians below
    // have at least one value.
    const int runs = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    // The table is filled with this larger number of rows and every smaller export selects from
    // it, so it may not fall below the rows asked for: with 5000000 as the argument it becomes
    // 5000000 too.
    const qint64 few = qvbench::Size(100000, 20000), many = std::max(rows, qvbench::Size(4000000, 400000));
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=MySQL"), QStringLiteral("Server=") + qEnvironmentVariable("QV_TEST_MYSQL_HOST"),
                   QStringLiteral("Port=") + qEnvironmentVariable("QV_TEST_MYSQL_PORT"),
                   QStringLiteral("Database=") + qEnvironmentVariable("QV_TEST_MYSQL_DB"),
                   QStringLiteral("User_Name=") + qEnvironmentVariable("QV_TEST_MYSQL_USER"),
                   QStringLiteral("Password=") + qEnvironmentVariable("QV_TEST_MYSQL_PASSWORD")};
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "cannot connect: %s", qPrintable(error));
    QSqlQuery q(conn.Database());
    QElapsedTimer tg;
    tg.start();
    // A table left behind by a run that ended early would make the CREATE fail.
    qvbench::Exec(q, QStringLiteral("DROP TABLE IF EXISTS qv_bench_myexport"));
    qvbench::Exec(q, QStringLiteral("CREATE TABLE qv_bench_myexport (id INT NOT NULL PRIMARY KEY, name VARCHAR(40), amount DECIMAL(12,2), "
                           "created DATETIME(6), stamped TIMESTAMP(6) NULL, flag BOOLEAN)"));
    // seq_1_to_N is a table of MariaDB's sequence engine, so one statement fills everything on the
    // server. Row 123457 gets amount 30864.25, created 2020-01-25 06:59:29.123457 (2098769 seconds
    // after the start, plus 123457 microseconds) and flag 0, as 123457 % 3 is 1. The factor 0.25
    // never needs more than the two decimals of the column.
    qvbench::Exec(q, QStringLiteral("INSERT INTO qv_bench_myexport SELECT seq, CONCAT('name ', seq), seq * 0.25, "
                           "TIMESTAMP '2020-01-01 00:00:00' + INTERVAL seq * 17 SECOND + INTERVAL seq % 1000000 MICROSECOND, "
                           "FROM_UNIXTIME(1600000000 + seq * 13 + (seq % 1000) / 1000), seq % 3 = 0 FROM seq_1_to_%1")
                .arg(many));
    std::printf("table: %lld rows (int, varchar, decimal(12,2), datetime(6), timestamp(6), boolean) in %lld ms\n", many, tg.elapsed());

    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    const QString ours = dir.filePath(QStringLiteral("ours.csv")), theirs = dir.filePath(QStringLiteral("mariadb.tsv"));
    // The output format must stay the first argument: the XML part copies this list and replaces
    // entry 0. The password is not among the arguments but goes through the environment.
    const QStringList client = {QStringLiteral("--batch"), QStringLiteral("-h"), qEnvironmentVariable("QV_TEST_MYSQL_HOST"),
                                QStringLiteral("-P"), qEnvironmentVariable("QV_TEST_MYSQL_PORT"), QStringLiteral("-u"),
                                qEnvironmentVariable("QV_TEST_MYSQL_USER"), QStringLiteral("-D"), qEnvironmentVariable("QV_TEST_MYSQL_DB"),
                                QStringLiteral("-e"), Select(rows)};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The client takes its password from this variable, so it neither prompts for one nor shows it
    // on its command line.
    env.insert(QStringLiteral("MYSQL_PWD"), qEnvironmentVariable("QV_TEST_MYSQL_PASSWORD"));
    std::vector<double> ratios, mine, peer, cpu;
    for (int run = 1; run <= runs; ++run) {
        const double cli = qvbench::RunTool(QStringLiteral("mariadb"), client, theirs, env);
        // One header line plus one line per row, which holds because no value contains a line
        // break. A client that stopped early would otherwise pass as a fast one.
        QV_BENCH_CHECK(qvbench::FileLines(theirs) == rows + 1, "mariadb wrote no header and %lld lines", rows);
        const qvbench::TExportRun r = qvbench::RunCsvExport(conn.Database(), Select(rows), rows, ours);
        std::printf("run %d: program %8.1f ms (CPU %8.1f ms, peak +%ld kB, %lld bytes) | mariadb --batch %8.1f ms (%lld bytes) | ratio %.3f\n",
                    run, r.Ms, r.CpuMs, r.PeakDeltaKb, qlonglong(QFileInfo(ours).size()), cli, qlonglong(QFileInfo(theirs).size()),
                    r.Ms / cli);
        // Program time over client time of the same run, so below 1 the program was faster: 900 ms
        // against 1000 ms gives 0.9. Pairing the two within a run keeps slow phases of the machine
        // from weighing on one side only.
        ratios.push_back(r.Ms / cli);
        mine.push_back(r.Ms);
        peer.push_back(cli);
        cpu.push_back(r.CpuMs);
    }
    // The values of a row are the engine's, every digit and the whole fraction of a second kept
    // (the grid's layout of a date differs from the engine's; its time of day does not in C).
    const qint64 probe = std::min<qint64>(rows, 123457);
    // The casts let the server write the values as text instead of the driver. The query stays on
    // this row until the XML check has read it again, so q must not run another statement before
    // that.
    QV_BENCH_CHECK(q.exec(QStringLiteral("SELECT CAST(id AS CHAR), name, CAST(amount AS CHAR), CAST(created AS CHAR), "
                                         "CAST(stamped AS CHAR), CAST(flag AS CHAR) FROM qv_bench_myexport WHERE id = %1")
                              .arg(probe)) &&
                       q.next(),
                   "%s", qPrintable(q.lastError().text()));
    const QByteArray line = qvbench::FileLine(ours, int(probe));
    // Cuts the outer quotes, drops the inner ones and splits at the commas: "1","name 1" becomes 1
    // and name 1. This needs a line that starts and ends with a quote, and values without commas
    // or quotes, as in this table.
    const QList<QByteArray> cells = line.mid(1, line.size() - 2).split('"').join().split(',');
    QV_BENCH_CHECK(cells.size() == 6, "row %lld: %s", probe, line.constData());
    for (int c = 0; c < 6; ++c) {
        const QByteArray engine = q.value(c).toString().toUtf8();
        // Columns 3 and 4 are the two time stamps, compared by the part after the blank only: for
        // 2020-01-25 06:59:29.123457 the cell must end in 06:59:29.123457. The other columns must
        // match byte for byte.
        const bool same = c == 3 || c == 4 ? cells[c].endsWith(engine.mid(engine.indexOf(' ') + 1)) : cells[c] == engine;
        QV_BENCH_CHECK(same, "row %lld, column %d: %s where the engine holds %s", probe, c + 1, cells[c].constData(), engine.constData());
    }
    // These two exports write to the file checked above, so the probe has to come first. They stay
    // out of the timing medians.
    const qvbench::TExportRun small = qvbench::RunCsvExport(conn.Database(), Select(few), few, ours);
    const qvbench::TExportRun big = qvbench::RunCsvExport(conn.Database(), Select(many), many, ours);
    std::printf("median: program %.1f ms (CPU %.1f ms, %.0f rows/s), mariadb --batch %.1f ms\n", qvbench::Median(mine),
                qvbench::Median(cpu), rows * 1000.0 / qvbench::Median(mine), qvbench::Median(peer));
    std::printf("memory peak above idle: %ld kB for %lld rows, %ld kB for %lld rows\n", small.PeakDeltaKb, few, big.PeakDeltaKb, many);
    qvbench::Target("MariaDB CSV export / mariadb --batch (median ratio)", qvbench::Median(ratios), qvbench::AtMost, 1.0, "x",
                    qvbench::Ratio);
    // The peak for few rows is subtracted so that fixed costs cancel out; an export that collected
    // its rows in memory would grow with the row count instead.
    qvbench::Target("MariaDB CSV export memory, many rows over few", (big.PeakDeltaKb - small.PeakDeltaKb) / 1024.0, qvbench::AtMost, 20,
                    "MB");

    // XML: the client's --xml, and the program's file holding each row's values.
    QStringList xmlClient = client;
    xmlClient[0] = QStringLiteral("--xml");
    const QString oursXml = dir.filePath(QStringLiteral("ours.xml")), theirsXml = dir.filePath(QStringLiteral("mariadb.xml"));
    std::vector<double> xmlRatios;
    for (int run = 1; run <= runs; ++run) {
        const double cli = qvbench::RunTool(QStringLiteral("mariadb"), xmlClient, theirsXml, env);
        // A declaration, the head and foot of the result set and the columns' line, 8 lines a row.
        const qvbench::TExportRun r = qvbench::RunExport(conn.Database(), Select(rows), efXML, {}, rows, oursXml, 6 + 8 * rows);
        std::printf("XML run %d: program %8.1f ms (CPU %8.1f ms, %lld bytes) | mariadb --xml %8.1f ms (%lld bytes) | ratio %.3f\n", run, r.Ms,
                    r.CpuMs, qlonglong(QFileInfo(oursXml).size()), cli, qlonglong(QFileInfo(theirsXml).size()), r.Ms / cli);
        xmlRatios.push_back(r.Ms / cli);
    }
    const QByteArray rowLine = qvbench::FileLine(oursXml, int(4 + 8 * (probe - 1)));
    QV_BENCH_CHECK(rowLine == "<row index=\"" + QByteArray::number(probe) + "\">", "the XML row %lld starts with %s", probe, rowLine.constData());
    for (int c = 0; c < 6; ++c) {
        const QByteArray element = qvbench::FileLine(oursXml, int(4 + 8 * (probe - 1) + 1 + c));
        // Takes the text between the first > and the last </, so attributes in the opening tag do
        // not matter. In <x>30864.25</x> these are at 2 and 11, which leaves 8 characters.
        const QByteArray value = element.mid(element.indexOf('>') + 1, element.lastIndexOf("</") - element.indexOf('>') - 1);
        const QByteArray engine = q.value(c).toString().toUtf8();
        const bool same = c == 3 || c == 4 ? value.endsWith(engine.mid(engine.indexOf(' ') + 1)) : value == engine;
        QV_BENCH_CHECK(same, "XML row %lld, column %d: %s where the engine holds %s", probe, c + 1, element.constData(), engine.constData());
    }
    qvbench::Target("MariaDB XML export / mariadb --xml (median ratio)", qvbench::Median(xmlRatios), qvbench::AtMost, 1.0, "x",
                    qvbench::Ratio);
    // Reuses q and so discards the probed row; it can only follow the last comparison.
    qvbench::Exec(q, QStringLiteral("DROP TABLE qv_bench_myexport"));
    return qvbench::Finish();
}
