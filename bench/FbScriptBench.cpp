// A script of 50,000 INSERT statements ending in COMMIT run on Firebird through the
// editor's script runner (read, split, run on one connection) and through isql-fb
// reading the same file, in the same run; the rows are counted after each. Both run
// the script in one transaction. Target: at most 1.2 times isql-fb. Runs on the
// embedded engine.
#include "BenchLimits.h"
#include "BenchSupport.h"

#include "editor/exec/SQLExecScript.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace qv;

// Arguments: [statements] [runs].
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvbench::TWatchdog watchdog(qvbench::CiMode() ? 900 : 3600);
    qvbench::PrintLoad();
    qvbench::StayOnThisProcessor();
    const int statements = argc > 1 ? QByteArray(argv[1]).toInt() : int(qvbench::Size(50000, 20000));
    const int runs = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    QTemporaryDir dir;
    QV_BENCH_CHECK(dir.isValid(), "no temporary folder");
    const QString db = dir.filePath(QStringLiteral("bench.fdb")), script = dir.filePath(QStringLiteral("inserts.sql"));
    {
        QFile f(script);
        // The single COMMIT at the end makes the whole script one transaction and keeps the rows
        // after the connection closes.
        const QByteArray data = qvbench::InsertScript(statements, "t") + "COMMIT;\n";
        QV_BENCH_CHECK(f.open(QIODevice::WriteOnly) && f.write(data) == data.size(), "cannot write %s", qPrintable(script));
    }
    // Kept closed between uses: fresh replaces the file and count opens the connection itself.
    TDBConnection conn;
    conn.Params = {QStringLiteral("DriverID=FB"), QStringLiteral("Database=") + db, QStringLiteral("User_Name=SYSDBA"),
                   QStringLiteral("Password=masterkey")};
    // A new database each run, made by isql-fb: the embedded engine opens the file in one process at a time.
    const auto fresh = [&] {
        // CREATE DATABASE refuses an existing file, and an old one left in place would also
        // satisfy the existence check at the end.
        QFile::remove(db);
        QProcess isql;
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
        QV_BENCH_CHECK(isql.waitForStarted(), "isql-fb did not start");
        isql.write(("CREATE DATABASE '" + db + "' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;\n"
                    "CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40), amount DOUBLE PRECISION, note VARCHAR(60));\n")
                       .toUtf8());
        isql.closeWriteChannel();
        QV_BENCH_CHECK(isql.waitForFinished(60000) && QFile::exists(db), "cannot create %s: %s", qPrintable(db), isql.readAll().constData());
    };
    // Expects the connection closed and leaves it closed, so the next fresh or client run finds
    // the file free.
    const auto count = [&] {
        QString error;
        QV_BENCH_CHECK(conn.Open(&error), "cannot open %s: %s", qPrintable(db), qPrintable(error));
        qint64 n = -1;
        {
            // The query lives in a block of its own so that it is gone before the connection
            // closes.
            QSqlQuery q(conn.Database());
            // The text holds a doubled quote, a semicolon and comment dashes, so a row matches
            // only if the script was split without breaking its string literals.
            qvbench::Exec(q, QStringLiteral("SELECT COUNT(*), SUM(id) FROM t WHERE note = 'it''s line; -- not a comment'"));
            // The ids must add up to 1 + 2 + ... + n, which also catches wrong ids behind a right
            // count. For 50,000 statements the sum is 1,250,025,000; the product before halving,
            // 2,500,050,000, does not fit an int, hence qint64.
            QV_BENCH_CHECK(q.next() && q.value(1).toLongLong() == qint64(statements) * (statements + 1) / 2, "the rows are not the script's");
            n = q.value(0).toLongLong();
        }
        conn.Close();
        return n;
    };
    // With -bail the client stops at the first failing statement instead of going on with the
    // rest.
    const QStringList client = {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                QStringLiteral("-password"), QStringLiteral("masterkey"), QStringLiteral("-i"), script, db};
    std::vector<double> ratios;
    for (int run = 1; run <= runs; ++run) {
        fresh();
        const double cli = qvbench::RunTool(QStringLiteral("isql-fb"), client);
        QV_BENCH_CHECK(count() == statements, "isql-fb did not insert %d rows", statements);
        // The second side needs an empty table as well, since the same ids would collide with the
        // primary key.
        fresh();
        QString error;
        QV_BENCH_CHECK(conn.Open(&error), "cannot open %s: %s", qPrintable(db), qPrintable(error));
        QElapsedTimer t;
        // The clock starts once the connection is open, so the program's time covers reading the
        // file, splitting it and running the statements.
        t.start();
        QFile f(script);
        QV_BENCH_CHECK(f.open(QIODevice::ReadOnly), "cannot read %s", qPrintable(script));
        const std::vector<TScriptStatement> parts = SplitScriptStatements(QString::fromUtf8(f.readAll()), sdFirebird);
        const TScriptSummary s = RunScript(conn.Database(), parts, {}, {}, nullptr);
        const double ms = t.nsecsElapsed() / 1e6;
        QV_BENCH_CHECK(s.Errors == 0, "the runner failed: %s", qPrintable(s.Text));
        // Count opens the connection anew, so it sees only what the script has committed.
        conn.Close();
        QV_BENCH_CHECK(count() == statements, "the runner did not insert %d rows", statements);
        std::printf("run %d: program %8.1f ms | isql-fb %8.1f ms | ratio %.3f\n", run, ms, cli, ms / cli);
        // A run of 300 ms against 250 ms gives 1.2, just within the target; the median keeps one
        // odd run from deciding.
        ratios.push_back(ms / cli);
    }
    qvbench::Target("Firebird script in one transaction / isql-fb (median ratio)", qvbench::Median(ratios), qvbench::AtMost, 1.2, "x",
                    qvbench::Ratio);
    return qvbench::Finish();
}
