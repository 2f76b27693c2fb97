// The PostgreSQL CSV export read through COPY: for every column type and the
// values at its edges, the file equals the one written from the rows the grid
// reads, in time zones with and without summer time, in every language of the
// window and with the C and the Italian regional settings.
#include "TestSupport.h"

#include "editor/export/ExportPgCopy.h"
#include "editor/export/ExportRunner.h"
#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/Connection.h"

#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace qv;

namespace {

// Sets TZ for the scope, so local times of the export and of the driver change alike.
class TZone {
public:
    // An unset TZ and an empty one both read as an empty array, so whether it was set is kept
    // apart from the value.
    explicit TZone(const char *zone) : FOld(qgetenv("TZ")), FHad(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library reads TZ again on this call, so the new zone applies to conversions made
        // from here on.
        tzset();
    }
    ~TZone()
    {
        // A variable that was not set is removed again, because an empty TZ is not the same as
        // none.
        if (FHad)
            qputenv("TZ", FOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray FOld;
    bool FHad;
};

class PgCopyExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto s = qvtest::PostgresSettings();
        QV_REQUIRE_SERVER(s, "PostgreSQL");
        QString err;
        ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QStringLiteral("PG"), *s, &err)) << err.toStdString();
        // The remainder keeps the number between 0 and 99999, so the name stays short even when a
        // case adds a suffix such as _12.
        Table = QStringLiteral("qv_copy_%1").arg(qHash(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())) % 100000);
    }
    void TearDown() override
    {
        // IF EXISTS is needed because the test of the types creates only suffixed tables and never
        // this one. GoogleTest also calls TearDown when SetUp stopped early.
        QSqlQuery(Conn.Database()).exec(QStringLiteral("DROP TABLE IF EXISTS ") + Table);
        Conn.Close();
    }
    QByteArray ReadFile(const QString &name)
    {
        QFile f(name);
        // The placeholder keeps a file that cannot be opened apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // The export through COPY and the one from the driver's rows, both read back.
    void ExportBoth(const QString &sql, QByteArray *copied, QByteArray *fromRows)
    {
        const QString a = qvtest::ScratchDir() + QStringLiteral("/copy.csv");
        const TExportOutcome out = ExportStatement(Conn.Database(), sql, efCSV, {}, a, nullptr, nullptr);
        // An ASSERT leaves only this function, so the caller goes on with both arrays as they
        // were. They are filled at the very end, and the failure is already recorded by then.
        ASSERT_TRUE(out.Ok) << out.Error.toStdString();
        QVector<TResultRow> rows;
        QString err;
        ASSERT_TRUE(FetchAllRows(Conn.Database(), sql, &rows, &err)) << err.toStdString();
        // The count the export reports is checked on its own, since equal files say nothing about
        // it.
        EXPECT_EQ(out.Rows, rows.size());
        QSqlQuery q(Conn.Database());
        // The statement runs once more only to describe the columns. The values written to the
        // second file come from the rows fetched above.
        ASSERT_TRUE(q.exec(sql));
        const QString b = qvtest::ScratchDir() + QStringLiteral("/rows.csv");
        ASSERT_TRUE(ExportRows(FieldsFromQuery(q, Conn.Database().driverName()), rows, efCSV, {}, b).Ok);
        *copied = ReadFile(a);
        *fromRows = ReadFile(b);
    }

    TDBConnection Conn;
    QString Table;
};

} // namespace

// Works in two stages over one set of tables. First each type is exported alone in three time
// zones, which points at the type that differs. Then a single statement puts all the columns side
// by side and is exported for each language and regional setting.
TEST_F(PgCopyExport, EveryTypeMatchesTheDriversValues)
{
    struct Case {
        const char *Name;
        // Goes into CREATE TABLE as it stands, and is also compared with "TIMESTAMPTZ" below, so
        // the spelling of that entry matters.
        const char *Type;
        const char *Values; // one row per value
        // Guards against both exports being wrong in the same way, which comparing them cannot
        // show. The value has to be the first one inserted, because the line ends with the row
        // number: 4294967295 as the first OID gets n = 1 and gives "4294967295","1". With nullptr
        // only the two files are compared.
        const char *Holds = nullptr; // a line the file holds, the server's text of a value
    };
    const Case cases[] = {
        {"small", "SMALLINT", "(-32768), (0), (32767), (NULL)"},
        {"int", "INTEGER", "(-2147483648), (2147483647)"},
        {"big", "BIGINT", "(-9223372036854775808), (9223372036854775807), (0)"},
        {"numeric", "NUMERIC(24,6)", "(12.5), (-0.000001), (999999999999999999.999999), (0), (NULL)"},
        {"numeric free", "NUMERIC", "(1e-20), ('NaN'), (123456789012345678901234567890)"},
        {"double", "DOUBLE PRECISION", "(0.1), (-2.5e-30), (1e300), ('NaN'), ('Infinity'), ('-Infinity'), (5e-324)"},
        {"real", "REAL", "(0.1), (3.4e38), ('-Infinity'), (1.17549435e-38)"},
        {"bool", "BOOLEAN", "(true), (false), (NULL)"},
        {"text", "TEXT",
         "(''), ('a\"b'), (E'line\\nbreak'), (E'tab\\there'), (E'back\\\\slash'), ('caf\u00e9 \u65e5\u672c'), (' pad '), (E'cr\\rlf'), "
         "(','), ('NULL'), (NULL), (E'\\\\N')"},
        {"char", "CHAR(4)", "('ab'), (''), (NULL)"},
        {"date", "DATE", "('2024-03-05'), ('0001-01-01'), ('9999-12-31'), ('infinity'), ('-infinity'), ('0044-03-15 BC'), (NULL)"},
        {"time", "TIME", "('00:00:00'), ('23:59:59.9999'), ('23:59:59.9994'), ('12:34:56.789'), ('12:34:56.0005'), ('24:00:00')"},
        {"timestamp", "TIMESTAMP",
         "('2024-03-05 01:02:03'), ('2024-03-05 01:02:03.123456'), ('1999-12-31 23:59:59.9996'), ('2024-02-29 12:00:00.0005'), "
         "('infinity'), ('-infinity'), ('0001-01-01 00:00:00'), ('1900-01-01 00:00:00'), ('2024-03-31 02:30:00'), "
         "('2024-10-27 02:30:00'), ('12345-01-01 00:00:00'), ('0200-01-01 00:00:00 BC'), (NULL)"},
        {"timestamptz", "TIMESTAMPTZ",
         "('2024-03-05 01:02:03+00'), ('2024-07-01 12:00:00.5+02'), ('2024-10-27 00:30:00+00'), ('2024-10-27 01:30:00+00'), "
         "('2024-03-31 01:30:00+00'), ('1901-12-13 20:45:52+00'), ('1850-06-01 00:00:00+00'), ('2100-01-01 00:00:00.9999+00'), "
         "('infinity'), (NULL)"},
        {"bytea", "BYTEA", "('\\x00ff10'), (''), (NULL), ('\\x5c')"},
        {"json", "JSON", "('{\"a\": [1, \"x\\\"y\"]}'), ('null')"},
        {"jsonb", "JSONB", "('{\"b\": 2, \"a\": 1}')"},
        {"array", "INTEGER[]", "('{1,2,NULL}'), ('{}')"},
        {"text array", "TEXT[]", "(ARRAY['a,b', 'c\"d', NULL])"},
        {"uuid", "UUID", "('a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11')"},
        {"interval", "INTERVAL", "('1 day 02:03:04'), ('-1 year'), ('00:00:00.000001')"},
        {"inet", "INET", "('192.168.0.1/24'), ('::1')"},
        {"money", "MONEY", "(12.34), (-1)"},
        // The catalogue's own types; the driver takes the first four for numbers whatever their text.
        {"oid", "OID", "(4294967295), (0), (NULL)", "\"4294967295\",\"1\"\r\n"},
        {"regproc", "REGPROC", "('boolin'), ('-'), (NULL)", "\"boolin\",\"1\"\r\n"},
        {"xid", "XID", "('4294967295'), ('0')", "\"4294967295\",\"1\"\r\n"},
        {"cid", "CID", "('4294967295'), ('7')", "\"4294967295\",\"1\"\r\n"},
        {"regclass", "REGCLASS", "('pg_class'), ('-')"},
        {"tid", "TID", "('(4294967295,65535)')", "\"(4294967295,65535)\",\"1\"\r\n"},
        {"timetz", "TIMETZ", "('12:00:00+02'), ('23:59:59.9999-05')"},
    };
    // Each case in a table of its own; one statement also reads them all side by side.
    QStringList tables, columns;
    // Drops the tables on every way out, including an ASSERT that returns halfway. Tables is a
    // reference, so it also sees names added after this object is made, and the list is declared
    // earlier so that it outlives the object.
    struct TDropAll {
        QSqlDatabase Db;
        const QStringList &Tables;
        ~TDropAll()
        {
            for (const QString &t : Tables)
                QSqlQuery(Db).exec(QStringLiteral("DROP TABLE IF EXISTS ") + t);
        }
    } dropAll{Conn.Database(), tables};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The number is taken before the name joins the list and the column alias after it, so the
        // table ending in _0 supplies column c1.
        const QString t = Table + QStringLiteral("_%1").arg(tables.size());
        QSqlQuery q(Conn.Database());
        q.exec(QStringLiteral("DROP TABLE IF EXISTS ") + t);
        // Listed before it is created, so the cleanup covers it whatever happens next.
        tables << t;
        // SERIAL numbers the rows from 1 in the order of the VALUES list. That gives the exports a
        // fixed order and the combined statement a key to match rows by.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (n SERIAL, v %2)").arg(t, QLatin1String(c.Type))))
            << q.lastError().text().toStdString();
        // Read as UTF-8 because the text case holds accented and Japanese characters.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 (v) VALUES %2").arg(t, QString::fromUtf8(c.Values))))
            << q.lastError().text().toStdString();
        // A subquery per column: thirty joins would take the planner seconds.
        columns << QStringLiteral("(SELECT v FROM %1 WHERE %1.n = g.n) AS c%2").arg(t).arg(tables.size());
    }
    QSet<QByteArray> zoned; // an instant is written as the server gives it, whatever the machine's zone
    // Rome changes its clocks at the dates used in the cases: 2024-10-27 00:30 and 01:30 UTC are
    // both 02:30 there, and 02:30 on 2024-03-31 does not exist. St John's adds an offset that is
    // not a whole number of hours.
    for (const char *zone : {"UTC", "Europe/Rome", "America/St_Johns"}) {
        const TZone tz(zone);
        for (int i = 0; i < tables.size(); ++i) {
            // The lists run in step: each case added exactly one table, in order, and a failed
            // creation would have ended the test.
            const Case &c = cases[i];
            SCOPED_TRACE(std::string(c.Name) + " in " + zone);
            const QString sql = QStringLiteral("SELECT v, n FROM %1 ORDER BY n").arg(tables[i]);
            TPgCsvPlan plan;
            // An export can also succeed without COPY, as the data change case of the next test
            // shows. Without this check the two files could match while COPY was never used.
            EXPECT_TRUE(PlanPgCopyCsv(Conn.Database(), sql, &plan));
            QByteArray copied, fromRows;
            ExportBoth(sql, &copied, &fromRows);
            EXPECT_EQ(copied, fromRows);
            // Compares the characters, since == on two char pointers would compare addresses.
            if (qstrcmp(c.Type, "TIMESTAMPTZ") == 0)
                zoned << copied;
            if (c.Holds) {
                EXPECT_TRUE(copied.contains(c.Holds)) << copied.constData();
            }
        }
    }
    // The set drops equal entries, so three identical files leave one. A single differing byte in
    // one zone would make it two, and no file at all would make it zero.
    EXPECT_EQ(zoned.size(), 1);

    // In every language of the window, with the C and the Italian regional settings.
    struct TLanguageGuard {
        // Takes the current language when the object is made, before the loop changes it. The
        // destructor then puts it back and sets the file locale to C, so later tests do not
        // inherit the last combination.
        QString Before = TLanguageManager::Instance()->CurrentLanguage;
        ~TLanguageGuard()
        {
            TLanguageManager::Instance()->SetLanguage(Before);
            SetFileLocale(QLocale::c());
        }
    } language;
    const TZone tz("Europe/Rome");
    // The series has to be at least as long as the longest case, which is timestamp with 13 rows.
    // Shorter cases give NULL in the rows they lack, so row 16 is NULL in every column but n. A
    // case with more than 16 values needs a longer series.
    const QString all =
        QStringLiteral("SELECT g.n, %1 FROM generate_series(1, 16) g(n) ORDER BY g.n").arg(columns.join(QStringLiteral(", ")));
    for (const char *code : {"it", "en", "ru", "de", "fr", "es", "pt", "zh", "ja"}) {
        TLanguageManager::Instance()->SetLanguage(QString::fromLatin1(code));
        // Nine languages with two locales make 18 comparisons. Italian uses a decimal comma, so a
        // value such as 12.5 shows whether both ways of writing follow the same setting.
        for (const QLocale &regional : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
            SCOPED_TRACE(std::string(code) + " with " + regional.name().toStdString());
            SetFileLocale(regional);
            QByteArray copied, fromRows;
            ExportBoth(all, &copied, &fromRows);
            EXPECT_EQ(copied, fromRows);
        }
    }
}

// A statement COPY does not take, one that fails and a cancelled export.
TEST_F(PgCopyExport, FailuresAndStatementsCopyCannotTake)
{
    QSqlQuery q(Conn.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER, name TEXT)").arg(Table)));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 SELECT g, 'n' || g FROM generate_series(1, 50000) g").arg(Table)));
    struct Case {
        const char *Name;
        const char *Sql;
        // Copied is the answer expected from the planner and Ok the result of the whole export.
        // They vary independently: the UPDATE is not copied yet succeeds, while the division is
        // accepted for COPY and fails when it runs.
        bool Copied;
        bool Ok;
    };
    // In the last case the divisor 50000 - id is zero only for id 50000, the final row in the
    // order, so the error belongs to the running statement and not to its planning.
    const Case cases[] = {
        {"plain", "SELECT id, name FROM %1 ORDER BY id", true, true},
        {"with", "WITH w AS (SELECT id FROM %1) SELECT id FROM w ORDER BY id", true, true},
        {"data change", "UPDATE %1 SET name = name WHERE id = 1 RETURNING id", false, true},
        {"missing table", "SELECT * FROM qv_copy_missing", false, false},
        {"division by zero late", "SELECT id, 1 / (50000 - id) FROM %1 ORDER BY id", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Uses replace and not arg, because the missing table case has no placeholder and arg
        // would print a warning.
        const QString sql = QString::fromLatin1(c.Sql).replace(QLatin1String("%1"), Table);
        TPgCsvPlan plan;
        EXPECT_EQ(PlanPgCopyCsv(Conn.Database(), sql, &plan), c.Copied);
        const QString file = qvtest::ScratchDir() + QStringLiteral("/fail.csv");
        // All cases share this file name, so what an earlier success wrote has to go first.
        // Otherwise the check that a failure leaves no file would find the old one.
        QFile::remove(file);
        const TExportOutcome out = ExportStatement(Conn.Database(), sql, efCSV, {}, file, nullptr, nullptr);
        EXPECT_EQ(out.Ok, c.Ok) << out.Error.toStdString();
        if (!c.Ok) {
            EXPECT_FALSE(out.Error.isEmpty());
            EXPECT_FALSE(QFile::exists(file));
        }
        // The session is usable after a failed COPY.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Table)) && q.next()) << q.lastError().text().toStdString();
        // The UPDATE sets a name to itself, so the count is 50000 after every case.
        EXPECT_EQ(q.value(0).toInt(), 50000);
    }
    // The flag is already set when the export starts, so the outcome does not depend on timing.
    std::atomic_bool cancel{true};
    const TExportOutcome out = ExportStatement(Conn.Database(), QStringLiteral("SELECT * FROM %1").arg(Table), efCSV, {},
                                               qvtest::ScratchDir() + QStringLiteral("/cancel.csv"), nullptr, &cancel);
    EXPECT_FALSE(out.Ok);
    // Cancelled tells a stop that was asked for from an error, where only Ok is false.
    EXPECT_TRUE(out.Cancelled);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1")) && q.next()) << q.lastError().text().toStdString();

    // The disk fills while rows are still coming: the export stops with the system's
    // reason, the old file stays, and the session goes on.
    const QString full = qvtest::ScratchDir() + QStringLiteral("/full.csv");
    ASSERT_TRUE(WriteFileAtomically(full, "old\n"));
    // The limit is 102400 bytes. Even the shortest row, "1","n1" with its line end, takes 10
    // bytes, so 50000 rows need at least 500000 and the limit is met long before the last one.
    SetAtomicWriteLimitForTests(100 * 1024);
    const TExportOutcome filled = ExportStatement(Conn.Database(), QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(Table), efCSV, {},
                                                  full, nullptr, nullptr);
    // The limit lasts beyond the call, so it is lifted before anything is checked. No ASSERT
    // stands in between that could return and leave it on for later tests.
    SetAtomicWriteLimitForTests(-1);
    EXPECT_FALSE(filled.Ok);
    EXPECT_FALSE(filled.Cancelled);
    // The expected words come from the system itself, so the check does not depend on how a
    // platform phrases a full disk.
    EXPECT_TRUE(filled.Error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << filled.Error.toStdString();
    QFile old(full);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The exact old content shows that no part of the failed export reached the target file.
    EXPECT_EQ(old.readAll(), QByteArray("old\n"));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Table)) && q.next()) << q.lastError().text().toStdString();
    EXPECT_EQ(q.value(0).toInt(), 50000);
}
