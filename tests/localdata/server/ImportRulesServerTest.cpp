// The rules each engine's import path keeps: texts that could change a
// statement arrive byte for byte (on MariaDB also under NO_BACKSLASH_ESCAPES),
// refused rows anywhere in a batch are each found once and skipped or stop
// the run at their line, and time stamps keep their microseconds and zones.
#include "../LocalDataSupport.h"

#include "explorer/localdata/LocalDataImport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

struct TEngine {
    const char *Name;
    const char *DriverId;
    TSQLDialect Dialect;
    const char *Text;      // a column type for any text
    const char *Stamp;     // a column type for a moment with microseconds
    const char *StampUtc;  // that column read as UTC text; %1 the column
};

const TEngine Engines[] = {
    {"PostgreSQL", "PG", sdPostgreSQL, "VARCHAR(100)", "TIMESTAMPTZ", "(%1 AT TIME ZONE 'UTC')::text"},
    {"MariaDB", "MySQL", sdMySQL, "VARCHAR(100) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin", "TIMESTAMP(6) NULL",
     "CAST(CONVERT_TZ(%1, @@session.time_zone, '+00:00') AS CHAR)"},
    {"Firebird", "FB", sdFirebird, "VARCHAR(100) CHARACTER SET UTF8", nullptr, nullptr},
};

class ImportRules : public ::testing::TestWithParam<int> {
protected:
    const TEngine &E() const { return Engines[GetParam()]; }

    void SetUp() override
    {
        const std::optional<TServerSettings> s = ServerSettingsFor(E().Dialect);
        QV_REQUIRE_SERVER(s, E().Name);
        QString error;
        ASSERT_TRUE(OpenServerConnection(Conn, QString::fromLatin1(E().DriverId), *s, &error)) << error.toStdString();
        Run(QStringLiteral("DROP TABLE qv_imp_rules"), true);
    }
    void TearDown() override
    {
        if (!Conn.Connected())
            return;
        Run(QStringLiteral("DROP TABLE qv_imp_rules"), true);
        if (E().Dialect == sdMySQL)
            Run(QStringLiteral("SET GLOBAL local_infile = 1"));
    }
    void Run(const QString &sql, bool mayFail = false)
    {
        QSqlQuery q(Conn.Database());
        const bool ok = q.exec(sql);
        if (!mayFail) {
            EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
    }
    QStringList Column(const QString &expression)
    {
        QSqlQuery q(Conn.Database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM qv_imp_rules ORDER BY id")))
            << q.lastError().text().toStdString();
        QStringList out;
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
        return out;
    }
    TImportResult Import(const QByteArray &csv, const QStringList &columns, bool skip = true, TLocalLoadProgress *progress = nullptr)
    {
        TImportPlan plan;
        const bool upper = E().Dialect == sdFirebird; // the catalogue's names of unquoted ones
        plan.Table = upper ? QStringLiteral("QV_IMP_RULES") : QStringLiteral("qv_imp_rules");
        plan.Dialect = E().Dialect;
        plan.Path = WriteFixture(QStringLiteral("rules.csv"), csv);
        plan.SkipRowsWithErrors = skip;
        for (int i = 0; i < columns.size(); ++i)
            plan.Mapping.push_back({i, upper ? columns[i].toUpper() : columns[i]});
        return RunImportOn(Conn.Database(), plan, progress);
    }

    TDBConnection Conn;
};

// A file that can be read only once: bytes written into a pipe, which the
// first reader empties (a second read finds nothing, and too few rows come).
// Reopened tells whether a reader opened the pipe again after letting it go.
class TPipeFile {
public:
    TPipeFile(const QString &path, const QByteArray &bytes) : FPath(QFile::encodeName(path))
    {
        QFile::remove(path);
        FMade = mkfifo(FPath.constData(), 0600) == 0;
        if (FMade)
            FFeed = std::thread([this, bytes] { Feed(bytes); });
    }
    ~TPipeFile()
    {
        Stop();
        QFile::remove(QFile::decodeName(FPath));
    }
    bool Made() const { return FMade; }
    // Call once the reader is done.
    int Reopened()
    {
        Stop();
        return FReopened;
    }

private:
    void Feed(const QByteArray &bytes)
    {
        const int fd = open(FPath.constData(), O_WRONLY);
        for (qsizetype at = 0; fd >= 0 && at < bytes.size();) {
            const ssize_t n = write(fd, bytes.constData() + at, size_t(bytes.size() - at));
            if (n <= 0)
                break;
            at += n;
        }
        close(fd);
        // A writer's opening fails while no reader holds the pipe: once the
        // import let it go, a reader that holds it again opened it again.
        bool closed = false;
        while (!FDone) {
            const int again = open(FPath.constData(), O_WRONLY | O_NONBLOCK);
            if (again < 0) {
                closed = closed || errno == ENXIO;
            } else {
                FReopened += closed ? 1 : 0;
                close(again);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Stop()
    {
        FDone = true;
        if (FFeed.joinable())
            FFeed.join();
    }

    QByteArray FPath;
    bool FMade = false;
    std::atomic_bool FDone{false};
    std::atomic_int FReopened{0};
    std::thread FFeed;
};

} // namespace

TEST_P(ImportRules, TextsArriveByteForByte)
{
    const QStringList texts = {
        QStringLiteral("it's"), QStringLiteral("back\\slash"), QStringLiteral("\\'"), QStringLiteral("end\\"),
        QStringLiteral("\"quoted\""), QStringLiteral("tab\there"), QStringLiteral("two\nlines\r\n"), QStringLiteral("'); DROP TABLE qv_imp_rules; --"),
        QStringLiteral("\\N"), QStringLiteral("NULL"), QStringLiteral("caf\u00e9 \u6771\u4eac \U0001F600"), QStringLiteral("\\x41\\\\"),
    };
    // Enough rows for full batches of the fastest path and a short one after them.
    QStringList all;
    for (int copy = 0; copy < 25; ++copy)
        all += texts;
    QByteArray csv = "id,t\n";
    for (int i = 0; i < all.size(); ++i)
        csv += QByteArray::number(i + 1) + ",\"" + all[i].toUtf8().replace("\"", "\"\"") + "\"\n";
    // MariaDB: once as the server starts, once with backslashes as plain text.
    const int modes = E().Dialect == sdMySQL ? 2 : 1;
    for (int mode = 0; mode < modes; ++mode) {
        SCOPED_TRACE(mode);
        Run(QStringLiteral("DROP TABLE qv_imp_rules"), true);
        Run(QStringLiteral("CREATE TABLE qv_imp_rules (id INTEGER NOT NULL, t %1)").arg(QLatin1String(E().Text)));
        if (mode == 1)
            Run(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')"));
        const TImportResult r = Import(csv, {QStringLiteral("id"), QStringLiteral("t")}, false);
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_EQ(r.Imported, all.size());
        EXPECT_EQ(Column(QStringLiteral("t")).join(QLatin1Char('|')), all.join(QLatin1Char('|')));
    }
}

TEST_P(ImportRules, RefusedRowsAnywhereInABatchAreFoundOnceEach)
{
    Run(QStringLiteral("CREATE TABLE qv_imp_rules (id INTEGER NOT NULL PRIMARY KEY, n INTEGER)"));
    // More rows than a batch of the slowest path, in one batch of the
    // others; refusals the server places (a text for a number) and ones it
    // does not (a repeated key).
    QByteArray csv = "id,n\n";
    QList<int> good;
    for (int i = 1; i <= 3000; ++i) {
        if (i == 2 || i == 1500 || i == 2999)
            csv += QByteArray::number(i) + ",many\n";
        else if (i == 700 || i == 701)
            csv += "5," + QByteArray::number(i) + '\n';
        else
            csv += QByteArray::number(i) + ',' + QByteArray::number(i) + '\n', good << i;
    }
    const TImportResult r = Import(csv, {QStringLiteral("id"), QStringLiteral("n")});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Imported, good.size());
    EXPECT_EQ(r.Skipped, 5);
    QStringList expected;
    for (int i : good)
        expected << QString::number(i);
    EXPECT_EQ(Column(QStringLiteral("n")).join(QLatin1Char(',')), expected.join(QLatin1Char(','))) << "every good row once, as the file wrote it";

    Run(QStringLiteral("DELETE FROM qv_imp_rules"));
    const TImportResult stopped = Import(csv, {QStringLiteral("id"), QStringLiteral("n")}, false);
    EXPECT_FALSE(stopped.Ok);
    EXPECT_TRUE(stopped.Error.startsWith(QStringLiteral("line 3: "))) << stopped.Error.toStdString();
    EXPECT_TRUE(Column(QStringLiteral("n")).isEmpty()) << "a stopped run stores nothing";
}

// PostgreSQL takes the batches of a run in a few COPYs, four batches each:
// the eight batches' rows share two transaction ids. MariaDB takes them in a
// few LOAD DATA statements alike. A refused row in a late batch takes its
// statement back, whose batches then store every good row once; a cancel in
// the stream keeps nothing.
TEST_P(ImportRules, StreamsTheBatchesInAFewStatements)
{
    if (E().Dialect == sdFirebird)
        GTEST_SKIP() << "a row statement for each row";
    const int rows = 60000; // six batches
    const auto file = [&](int bad) {
        QByteArray csv = "id,n\n";
        for (int i = 1; i <= rows; ++i)
            csv += QByteArray::number(i) + ',' + (i == bad ? QByteArray("many") : QByteArray::number(i)) + '\n';
        return csv;
    };
    const qint64 all = qint64(rows) * (rows + 1) / 2;
    struct Case {
        const char *Name;
        int Bad;
        bool Skip;
        QString Error;
        QString Stored; // rows and their sum
        bool Streamed;  // the rows share a transaction id for each COPY
    };
    const Case cases[] = {
        {"every row good", 0, true, QString(), QStringLiteral("%1 %2").arg(rows).arg(all), true},
        {"a refused row skipped", 55000, true, QString(), QStringLiteral("%1 %2").arg(rows - 1).arg(all - 55000), false},
        {"a refused row stops", 55000, false, QStringLiteral("line 55001: "), QStringLiteral("0 0"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Run(QStringLiteral("DROP TABLE qv_imp_rules"), true);
        Run(QStringLiteral("CREATE TABLE qv_imp_rules (id INTEGER NOT NULL PRIMARY KEY, n INTEGER)"));
        const TImportResult r = Import(file(c.Bad), {QStringLiteral("id"), QStringLiteral("n")}, c.Skip);
        EXPECT_EQ(r.Ok, c.Error.isEmpty()) << r.Error.toStdString();
        EXPECT_TRUE(r.Error.startsWith(c.Error)) << r.Error.toStdString();
        EXPECT_EQ(r.Skipped, c.Bad && c.Skip ? 1 : 0);
        QSqlQuery q(Conn.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*), coalesce(sum(n), 0) FROM qv_imp_rules")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString(), c.Stored) << "every good row once";
        if (c.Streamed && E().Dialect == sdPostgreSQL) {
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(DISTINCT xmin::text) FROM qv_imp_rules")) && q.next());
            EXPECT_EQ(q.value(0).toInt(), 2);
        }
    }

    // Cancelled once the stream holds a few batches.
    Run(QStringLiteral("DELETE FROM qv_imp_rules"));
    TLocalLoadProgress progress;
    std::thread watch([&] {
        while (progress.Rows < 25000)
            std::this_thread::yield();
        progress.Cancel = true;
    });
    const TImportResult r = Import(file(0), {QStringLiteral("id"), QStringLiteral("n")}, true, &progress);
    progress.Rows = rows; // the watch ends however the run went
    watch.join();
    EXPECT_TRUE(r.Cancelled);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(Column(QStringLiteral("n")).isEmpty()) << "a cancelled run stores nothing";
}

// A refused row in the middle of a PostgreSQL stream costs no second read of
// the file: its rows come from a pipe, which only one reader can empty (a
// second read would find it empty and store too few rows).
TEST_P(ImportRules, PostgreSQLReadsAFileWithARefusedRowOnce)
{
    if (E().Dialect != sdPostgreSQL)
        GTEST_SKIP() << "a PostgreSQL path";
    const int rows = 60000, bad = 30000;
    QByteArray csv = "id,n\n";
    for (int i = 1; i <= rows; ++i)
        csv += QByteArray::number(i) + ',' + (i == bad ? QByteArray("many") : QByteArray::number(i)) + '\n';
    const QString pipe = ScratchDir() + QStringLiteral("/rows.csv");
    const qint64 all = qint64(rows) * (rows + 1) / 2;
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "stops");
        Run(QStringLiteral("DROP TABLE qv_imp_rules"), true);
        Run(QStringLiteral("CREATE TABLE qv_imp_rules (id INTEGER NOT NULL PRIMARY KEY, n INTEGER)"));
        TPipeFile file(pipe, csv);
        ASSERT_TRUE(file.Made());
        TImportPlan plan;
        plan.Table = QStringLiteral("qv_imp_rules");
        plan.Dialect = sdPostgreSQL;
        plan.Path = pipe;
        plan.Decoding = TTextDecoding::Replacing; // a strict read checks the whole file before its rows
        plan.SkipRowsWithErrors = skip;
        plan.Mapping = {{0, QStringLiteral("id")}, {1, QStringLiteral("n")}};
        const TImportResult r = RunImportOn(Conn.Database(), plan, nullptr);
        EXPECT_EQ(file.Reopened(), 0) << "the file was opened again";
        QSqlQuery q(Conn.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) || ' ' || coalesce(sum(n), 0) FROM qv_imp_rules")));
        ASSERT_TRUE(q.next());
        if (skip) {
            EXPECT_TRUE(r.Ok) << r.Error.toStdString();
            EXPECT_EQ(r.Imported, rows - 1);
            EXPECT_EQ(r.Skipped, 1);
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("%1 %2").arg(rows - 1).arg(all - bad));
        } else {
            EXPECT_FALSE(r.Ok);
            EXPECT_TRUE(r.Error.startsWith(QStringLiteral("line %1: ").arg(bad + 1))) << r.Error.toStdString();
            EXPECT_TRUE(r.Error.contains(QLatin1String("many"))) << r.Error.toStdString();
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("0 0")) << "a stopped run stores nothing";
        }
    }
}

// A strict import checks the bytes as it reads the rows: the file is read
// once (from a pipe, which holds its bytes for one reader only), and a bad
// byte past the first batches stops the run with the whole check's refusal,
// its line named, nothing of the file stored.
TEST_P(ImportRules, AStrictImportReadsItsFileOnce)
{
    const int rows = 60000;
    QByteArray csv = "id,t\n";
    for (int i = 1; i <= rows; ++i)
        csv += QByteArray::number(i) + (i % 7 ? ",caf\xC3\xA9 " + QByteArray::number(i) : ",\"a, \"\"b\"\"" + QByteArray::number(i) + '"') + '\n';
    const qsizetype last = csv.lastIndexOf(",caf");
    const QByteArray bad = csv.left(last + 4) + '\xE9' + csv.mid(last + 6); // Latin-1 on the last line
    const bool upper = E().Dialect == sdFirebird;
    const QString pipe = ScratchDir() + QStringLiteral("/strict.csv");
    struct Case {
        const char *Name;
        QByteArray Bytes;
        QString Error;
        QString Stored;
    } cases[] = {
        {"valid", csv, QString(), QStringLiteral("%1").arg(rows)},
        {"a bad byte on the last line", bad,
         QStringLiteral("Line %1 holds the byte 0xe9 (byte %2 of the line), which is not valid UTF-8; the file's encoding must be chosen")
             .arg(rows + 1)
             .arg(QByteArray::number(rows).size() + 5),
         QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Run(QStringLiteral("DROP TABLE qv_imp_rules"), true);
        Run(QStringLiteral("CREATE TABLE qv_imp_rules (id INTEGER NOT NULL PRIMARY KEY, t %1)").arg(QLatin1String(E().Text)));
        TPipeFile file(pipe, c.Bytes);
        ASSERT_TRUE(file.Made());
        TImportPlan plan;
        plan.Table = upper ? QStringLiteral("QV_IMP_RULES") : QStringLiteral("qv_imp_rules");
        plan.Dialect = E().Dialect;
        plan.Path = pipe;
        plan.Decoding = TTextDecoding::Strict;
        plan.Mapping = {{0, upper ? QStringLiteral("ID") : QStringLiteral("id")}, {1, upper ? QStringLiteral("T") : QStringLiteral("t")}};
        const TImportResult r = RunImportOn(Conn.Database(), plan, nullptr);
        EXPECT_EQ(file.Reopened(), 0) << "the file was opened again";
        EXPECT_EQ(r.Ok, c.Error.isEmpty());
        EXPECT_EQ(r.Error, c.Error);
        EXPECT_EQ(QString::number(Column(QStringLiteral("id")).size()), c.Stored);
        if (c.Error.isEmpty()) {
            const QStringList t = Column(QStringLiteral("t"));
            ASSERT_EQ(t.size(), rows);
            EXPECT_EQ(t[6], QStringLiteral("a, \"b\"7"));
            EXPECT_EQ(t[rows - 1], QStringLiteral("caf\u00e9 %1").arg(rows));
        }
    }
}

// MariaDB's INSERTs (where the server takes no local load) bind the values
// of a full batch and write a short one as literals: the same line stores
// the same row either way.
TEST_P(ImportRules, BoundAndLiteralRowsStoreTheSame)
{
    if (E().Dialect != sdMySQL)
        GTEST_SKIP() << "one path for every batch";
    Run(QStringLiteral("SET GLOBAL local_infile = 0")); // TearDown allows it again
    Run(QStringLiteral("CREATE TABLE qv_imp_rules (id INTEGER NOT NULL, i BIGINT, b BOOLEAN, d DATE, ts DATETIME(6), n DECIMAL(12,2), "
                       "f DOUBLE, t VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin)"));
    const char *const ints[] = {"42", "-9223372036854775808", "0", "7.0"};
    const char *const bools[] = {"1", "0", "5", "-1", "0"};
    const char *const dates[] = {"2024-02-29", "2024-02-29 10:11:12", "0001-01-01", "1999-12-31T23:59:59"};
    const char *const stamps[] = {"2024-01-02 03:04:05.123456", "2024-01-02T03:04:05", "1970-01-01 00:00:00.5", "2024-01-02 03:04"};
    const char *const numbers[] = {"12345678.91", "-0.5", "7", "1e3"};
    const char *const reals[] = {"1e-3", "-2.5", "0.1", "3"};
    const char *const texts[] = {"caf\xC3\xA9", "", "back\\slash", "it's"};
    // Lines 1 to 50 again after the first full batch: the first 50 of 250 rows.
    QByteArray csv = "id,i,b,d,ts,n,f,t\n";
    for (int id = 1; id <= 300; ++id) {
        const int k = id > 250 ? id - 250 : id;
        csv += QByteArray::number(id) + ',' + ints[k % 4] + ',' + bools[k % 5] + ',' + dates[k % 4] + ',' + stamps[(k / 4) % 4] + ',' +
               numbers[(k / 2) % 4] + ',' + reals[(k / 3) % 4] + ",\"" + texts[(k / 5) % 4] + "\"\n";
    }
    const TImportResult r = Import(csv, {QStringLiteral("id"), QStringLiteral("i"), QStringLiteral("b"), QStringLiteral("d"),
                                         QStringLiteral("ts"), QStringLiteral("n"), QStringLiteral("f"), QStringLiteral("t")});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Imported, 300);
    QSqlQuery q(Conn.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM qv_imp_rules a JOIN qv_imp_rules b ON b.id = a.id + 250 WHERE a.i <=> b.i AND "
                                      "a.b <=> b.b AND a.d <=> b.d AND a.ts <=> b.ts AND a.n <=> b.n AND a.f <=> b.f AND a.t <=> b.t")))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 50);
    EXPECT_EQ(Column(QStringLiteral("CONCAT_WS('|', i, b, d, ts, n, f, t)")).first(4).join(QLatin1Char(';')).toStdString(),
              "-9223372036854775808|0|2024-02-29|2024-01-02 03:04:05.123456|12345678.91|0.001|caf\u00e9;"
              "0|5|0001-01-01|2024-01-02 03:04:05.123456|-0.50|0.001|caf\u00e9;"
              "7|-1|1999-12-31|2024-01-02 03:04:05.123456|-0.50|-2.5|caf\u00e9;"
              "42|0|2024-02-29|2024-01-02 03:04:05.000000|7.00|-2.5|caf\u00e9");
}

TEST_P(ImportRules, TimeStampsKeepMicrosecondsAndZones)
{
    if (!E().Stamp)
        GTEST_SKIP() << "the engine holds no time zone";
    Run(QStringLiteral("CREATE TABLE qv_imp_rules (id INTEGER NOT NULL, ts %1)").arg(QLatin1String(E().Stamp)));
    // The zones stand in a full batch of the fastest path, and in a short one.
    QByteArray csv = "id,ts\n1,2024-01-02 03:04:05.123456Z\n2,2024-07-02T03:04:05.5+05:30\n3,2024-12-31 23:30:00-01:00\n";
    QString expected = QStringLiteral("2024-01-02 03:04:05.123456|2024-07-01 21:34:05.5|2025-01-01 00:30:00");
    for (int i = 4; i <= 300; ++i) {
        csv += QByteArray::number(i) + (i == 300 ? ",2024-05-05 10:35:05+05:30\n" : ",2024-05-05 05:05:05Z\n");
        expected += QStringLiteral("|2024-05-05 05:05:05");
    }
    const TImportResult r = Import(csv, {QStringLiteral("id"), QStringLiteral("ts")});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Imported, 300);
    QStringList utc = Column(QString::fromLatin1(E().StampUtc).arg(QStringLiteral("ts")));
    for (QString &s : utc) // PostgreSQL drops a fraction's trailing zeros, MariaDB writes six digits
        s.replace(QRegularExpression(QStringLiteral("(\\.\\d*?)0+$")), QStringLiteral("\\1")).remove(QRegularExpression(QStringLiteral("\\.$")));
    EXPECT_EQ(utc.join(QLatin1Char('|')), expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportRules, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(Engines[i.param].Name); });
