// The rules each engine's import path keeps: texts that could change a
// statement arrive byte for byte (on MariaDB also under NO_BACKSLASH_ESCAPES),
// refused rows anywhere in a batch are each found once and skipped or stop
// the run at their line, and time stamps keep their microseconds and zones.
#include "../LocalDataSupport.h"

#include "explorer/localdata/LocalDataImport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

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
        if (Conn.Connected())
            Run(QStringLiteral("DROP TABLE qv_imp_rules"), true);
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
    TImportResult Import(const QByteArray &csv, const QStringList &columns, bool skip = true)
    {
        TImportPlan plan;
        const bool upper = E().Dialect == sdFirebird; // the catalogue's names of unquoted ones
        plan.Table = upper ? QStringLiteral("QV_IMP_RULES") : QStringLiteral("qv_imp_rules");
        plan.Dialect = E().Dialect;
        plan.Path = WriteFixture(QStringLiteral("rules.csv"), csv);
        plan.SkipRowsWithErrors = skip;
        for (int i = 0; i < columns.size(); ++i)
            plan.Mapping.push_back({i, upper ? columns[i].toUpper() : columns[i]});
        return RunImportOn(Conn.Database(), plan, nullptr);
    }

    TDBConnection Conn;
};

} // namespace

TEST_P(ImportRules, TextsArriveByteForByte)
{
    const QStringList texts = {
        QStringLiteral("it's"), QStringLiteral("back\\slash"), QStringLiteral("\\'"), QStringLiteral("end\\"),
        QStringLiteral("\"quoted\""), QStringLiteral("tab\there"), QStringLiteral("two\nlines\r\n"), QStringLiteral("'); DROP TABLE qv_imp_rules; --"),
        QStringLiteral("\\N"), QStringLiteral("NULL"), QStringLiteral("caf\u00e9 \u6771\u4eac \U0001F600"), QStringLiteral("\\x41\\\\"),
    };
    QByteArray csv = "id,t\n";
    for (int i = 0; i < texts.size(); ++i)
        csv += QByteArray::number(i + 1) + ",\"" + texts[i].toUtf8().replace("\"", "\"\"") + "\"\n";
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
        EXPECT_EQ(r.Imported, texts.size());
        EXPECT_EQ(Column(QStringLiteral("t")).join(QLatin1Char('|')), texts.join(QLatin1Char('|')));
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

TEST_P(ImportRules, TimeStampsKeepMicrosecondsAndZones)
{
    if (!E().Stamp)
        GTEST_SKIP() << "the engine holds no time zone";
    Run(QStringLiteral("CREATE TABLE qv_imp_rules (id INTEGER NOT NULL, ts %1)").arg(QLatin1String(E().Stamp)));
    const TImportResult r = Import("id,ts\n1,2024-01-02 03:04:05.123456Z\n2,2024-07-02T03:04:05.5+05:30\n3,2024-12-31 23:30:00-01:00\n",
                                   {QStringLiteral("id"), QStringLiteral("ts")});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Imported, 3);
    QStringList utc = Column(QString::fromLatin1(E().StampUtc).arg(QStringLiteral("ts")));
    for (QString &s : utc) // PostgreSQL drops a fraction's trailing zeros, MariaDB writes six digits
        s.replace(QRegularExpression(QStringLiteral("(\\.\\d*?)0+$")), QStringLiteral("\\1")).remove(QRegularExpression(QStringLiteral("\\.$")));
    EXPECT_EQ(utc.join(QLatin1Char('|')), QStringLiteral("2024-01-02 03:04:05.123456|2024-07-01 21:34:05.5|2025-01-01 00:30:00"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportRules, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(Engines[i.param].Name); });
