// CSV export of a Firebird table (int, text, numeric(12,2), time stamp, boolean)
// against isql-fb writing the same statement's rows to a file in the same run:
// wall time of both and the program's memory peak for few and for many rows.
// Runs on the embedded engine in a database of its own.
#include "CsvExportRun.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>


using namespace qv;

namespace {

// The ids run from 1 without gaps, so the condition id <= n selects exactly n rows. The same
// statement text goes to both sides.
QString Select(qint64 rows) { return QStringLiteral("SELECT * FROM qv_bench_fbexport WHERE id <= %1").arg(rows); }

} // namespace

// Arguments: [rows] [runs].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 3600);
    qvbench::PrintLoad();
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : qvbench::Size(1000000, 200000);
    const int runs = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    const qint64 few = qvbench::Size(100000, 20000);
    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    const QString db = dir.filePath(QStringLiteral("bench.fdb"));
    {
        QProcess isql;
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
        QV_BENCH_CHECK(isql.waitForStarted(), "isql-fb did not start");
        isql.write(("CREATE DATABASE '" + db + "' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;\n").toUtf8());
        // The end of its input is what makes isql-fb exit; with the channel left open the wait
        // below would run into its 60 seconds.
        isql.closeWriteChannel();
        QV_BENCH_CHECK(isql.waitForFinished(60000) && QFile::exists(db), "cannot create %s: %s", qPrintable(db), isql.readAll().constData());
    }
    // Declared after the temporary folder and so destroyed before it: the database is closed by
    // the time its folder is deleted.
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=FB"), QStringLiteral("Database=") + db, QStringLiteral("User_Name=SYSDBA"),
                   QStringLiteral("Password=masterkey")};
    QString error;
    QV_BENCH_CHECK(conn.Open(&error), "cannot open %s: %s", qPrintable(db), qPrintable(error));
    QSqlQuery q(conn.Database());
    QElapsedTimer tg;
    tg.start();
    qvbench::Exec(q, QStringLiteral("CREATE TABLE qv_bench_fbexport (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40), amount NUMERIC(12,2), "
                           "created TIMESTAMP, flag BOOLEAN)"));
    // Firebird lets statements use a new table only once its creation is committed, so this comes
    // before the block that fills it.
    conn.Database().commit();
    // The loop runs inside the engine, which spares a round trip per row. Id 12 gives 'name 12',
    // 3.00, a time 204 seconds after the start (00:03:24, before the last term is added) and true,
    // as 12 divides by 3.
    qvbench::Exec(q, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                           "INSERT INTO qv_bench_fbexport VALUES (:i, 'name ' || :i, :i * 0.25, "
                           "DATEADD(:i * 17 SECOND TO TIMESTAMP '2020-01-01 00:00:00') + MOD(:i, 10000) / 864000000.0, MOD(:i, 3) = 0); "
                           "i = i + 1; END END")
                .arg(rows));
    // The client reads from another process and sees committed rows only.
    conn.Database().commit();
    std::printf("table: %lld rows (integer, varchar, numeric(12,2), timestamp, boolean) in %lld ms\n", rows, tg.elapsed());

    const QString ours = dir.filePath(QStringLiteral("ours.csv")), theirs = dir.filePath(QStringLiteral("isql.txt"));
    const QString script = dir.filePath(QStringLiteral("select.sql"));
    {
        // The block closes the file, which flushes the statement to disk before isql-fb reads it.
        QFile f(script);
        QV_BENCH_CHECK(f.open(QIODevice::WriteOnly) && f.write((Select(rows) + QStringLiteral(";\n")).toUtf8()) > 0, "cannot write the script");
    }
    const QStringList client = {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                QStringLiteral("masterkey"), QStringLiteral("-i"), script, db};
    std::vector<double> ratios, mine, peer;
    // The embedded engine lets one process at a time open the file: the program lets go while the client reads.
    const auto reopen = [&] { QV_BENCH_CHECK(conn.Open(&error), "cannot open %s again: %s", qPrintable(db), qPrintable(error)); };
    // A live query still holds on to the connection's driver, so it is dropped before the loop
    // closes the connection.
    q = QSqlQuery();
    for (int run = 1; run <= runs; ++run) {
        conn.Close();
        const double cli = qvbench::RunTool(QStringLiteral("isql-fb"), client, theirs);
        reopen();
        // The client's output also has headings and blank lines, so its line count is only a lower
        // bound for the rows.
        QV_BENCH_CHECK(qvbench::FileLines(theirs) >= rows, "isql-fb wrote %lld lines for %lld rows", qvbench::FileLines(theirs), rows);
        const qvbench::TExportRun r = qvbench::RunCsvExport(conn.Database(), Select(rows), rows, ours);
        std::printf("run %d: program %8.1f ms (peak +%ld kB, %lld bytes) | isql-fb %8.1f ms (%lld bytes) | ratio %.3f\n", run, r.Ms,
                    r.PeakDeltaKb, qlonglong(QFileInfo(ours).size()), cli, qlonglong(QFileInfo(theirs).size()), r.Ms / cli);
        // Each ratio pairs two neighbouring runs, so a slow spell of the machine tends to weigh on
        // both sides.
        ratios.push_back(r.Ms / cli);
        mine.push_back(r.Ms);
        peer.push_back(cli);
    }
    // A row's values are the engine's, every digit kept
    const qint64 probe = std::min<qint64>(rows, 123457);
    q = QSqlQuery(conn.Database());
    // The engine itself turns each value into text, so the file is compared with Firebird's digits
    // and not with a conversion made by the driver. With 200,000 rows the probe is id 123457,
    // whose amount is 30864.25; with fewer than 123,457 rows it is the last row.
    QV_BENCH_CHECK(q.exec(QStringLiteral("SELECT CAST(id AS VARCHAR(20)), name, CAST(amount AS VARCHAR(20)), CAST(created AS VARCHAR(30)), "
                                         "CAST(flag AS VARCHAR(5)) FROM qv_bench_fbexport WHERE id = %1")
                              .arg(probe)) &&
                       q.next(),
                   "%s", qPrintable(q.lastError().text()));
    // (the grid's layout of a date and of a truth value are its own; the time of day is the engine's).
    const QByteArray line = qvbench::FileLine(ours, int(probe));
    // The first and last quote are cut off, the others removed, and the rest split at commas:
    // "12","name 12","3.00" becomes 12, name 12, 3.00. This works because no value in the table
    // holds a quote or a comma.
    const QList<QByteArray> cells = line.mid(1, line.size() - 2).split('"').join().split(',');
    QV_BENCH_CHECK(cells.size() == 5, "row %lld: %s", probe, line.constData());
    for (int c = 0; c < 4; ++c) {
        const QByteArray engine = q.value(c).toString().toUtf8();
        // For the time stamp only the part after the space is compared, so the cell may write its
        // date in another layout as long as it ends in the same time.
        const bool same = c == 3 ? cells[c].endsWith(engine.mid(engine.indexOf(' ') + 1)) : cells[c] == engine;
        QV_BENCH_CHECK(same, "row %lld, column %d: %s where the engine holds %s", probe, c + 1, cells[c].constData(), engine.constData());
    }
    // Firebird casts a boolean to TRUE or FALSE, hence the upper case on the file's side.
    QV_BENCH_CHECK(cells[4].toUpper() == q.value(4).toString().toUtf8(), "row %lld: %s where the engine holds %s", probe,
                   cells[4].constData(), qPrintable(q.value(4).toString()));
    q.finish();
    // These exports overwrite the file the row check has just read, so they come after it. The few
    // rows go first, and the two peaks show whether memory grows with the row count.
    const qvbench::TExportRun small = qvbench::RunCsvExport(conn.Database(), Select(few), few, ours);
    const qvbench::TExportRun big = qvbench::RunCsvExport(conn.Database(), Select(rows), rows, ours);
    // Rows per second from milliseconds: 200,000 rows in 500 ms are 400,000 rows/s.
    std::printf("median: program %.1f ms (%.0f rows/s), isql-fb %.1f ms\n", qvbench::Median(mine), rows * 1000.0 / qvbench::Median(mine),
                qvbench::Median(peer));
    std::printf("memory peak above idle: %ld kB for %lld rows, %ld kB for %lld rows\n", small.PeakDeltaKb, few, big.PeakDeltaKb, rows);
    // Only the time ratio is held to a target; the memory peaks are just printed.
    qvbench::Target("Firebird CSV export / isql-fb (median ratio)", qvbench::Median(ratios), qvbench::AtMost, 1.2, "x", qvbench::Ratio);
    return qvbench::Finish();
}
