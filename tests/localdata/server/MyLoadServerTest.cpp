// MariaDB takes a file import as LOAD DATA LOCAL INFILE where the server
// allows it, and as INSERTs where it does not: rows drawn from a fixed seed
// (extremes of every type, awkward texts, refused values) end up the same
// either way, and a refusal names the same line.
#include "../LocalDataSupport.h"

#include "explorer/localdata/LocalDataImport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <random>

using namespace qv;
using namespace qvtest;

namespace {

// Imports one generated CSV file twice, into qv_load_a with the server's local_infile switch on
// and into qv_load_b with it off, and compares the results, the error texts and the stored rows.
// Csv draws the fields from Values, Import maps them to the table by position, and the server's
// statement counters tell which way a run took. Columns, Values and the CREATE TABLE statement
// share one column order, except that Values has no entry for id: Values[0] belongs to Columns[1].
// The switch and the load counter are server-wide, so other clients loading at the same time would
// disturb the test.
const char *const Columns[] = {"id", "ti", "si", "mi", "i", "bi", "ub", "b", "n", "f", "d", "dt", "ts", "st", "tm", "c", "v", "t", "zs", "zd", "zt", "vb", "bl"};

// Each column's values the server takes in strict mode, and ones it refuses there.
struct TColumnValues {
    // Neither list may be empty, because Csv takes a random number modulo its size. That is why t
    // and bl have an entry under Bad although a TEXT and a BLOB column accept it.
    std::vector<const char *> Good, Bad;
};
// Many pairs sit on either side of a limit: 127 fits a TINYINT and 128 does not, and
// DECIMAL(65,30) leaves 35 digits before the point, too few for 1e40.
const TColumnValues Values[] = {
    {{"-128", "127", "0"}, {"many", "128"}},
    {{"-32768", "32767", "+7"}, {"1e3x"}},
    {{"-8388608", "8388607"}, {"8388608"}},
    {{"-2147483648", "2147483647"}, {"2147483648"}},
    {{"-9223372036854775808", "9223372036854775807"}, {"9223372036854775808"}},
    {{"18446744073709551615", "0"}, {"-1"}},
    {{"1", "0"}, {"true", "false"}}, // a tiny integer to the driver, so words are refused
    {{"99999999999999999999999999999999999.999999999999999999999999999999", "-0.000000000000000000000000000001", "1.5",
      "1.0000000000000000000000000000005"},
     {"1e40"}},
    {{"3.4028234e38", "-1.17549435e-38", "0.1"}, {"1e39"}},
    {{"1.7976931348623157e308", "2.2250738585072014e-308", "-0.5", "4.9e-324"}, {"1e309"}},
    {{"1000-01-01", "9999-12-31", "2024-02-29 10:11:12"}, {"2023-02-29"}},
    {{"1000-01-01 00:00:00.000000", "9999-12-31 23:59:59.999999", "2024-01-02T03:04:05", "2024-01-02 03:04"}, {"2024-13-01 00:00:00"}},
    {{"1970-01-02 00:00:01", "2037-12-31 23:59:59.999999", "2000-06-15 12:00:00.5"}, {"1969-12-31 00:00:00"}},
    {{"-838:59:59", "838:59:59", "12:34:56.789"}, {"839:00:00"}},
    {{"abc", "", "\xC3\xA9", "0123456789"}, {"01234567890"}},
    {{"", "tab\there", "two\nlines\r\n", "back\\slash", "\\N", "NULL", "it's \"quoted\"", "caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80",
      "end\\", "\\t", "a  "},
     {"a text longer than the column takes, a text longer than the column takes, a text longer than the column takes"}},
    {{"", "\\", "\\\\n", "x\ty\nz", "N", "'); DROP TABLE qv_load_a; --", "\xE6\x9D\xB1"}, {"TEXT takes them all"}},
    // Time stamps with a zone, which the session's zone turns into its own, beside ones without.
    {{"2024-01-02T03:04:05Z", "2024-06-30 23:59:59.5+05:30", "2000-02-29 00:00:00.123456-08:00", "2024-03-04 05:06:07",
      "2037-12-31 23:59:59+00:00"},
     {"2024-13-01T00:00:00Z", "1969-12-31 23:00:00+00:00"}},
    {{"2024-01-02T03:04:05Z", "2024-06-30 23:59:59.999999+14:00", "1000-01-01 00:00:00", "2024-01-02 03:04:05.25"}, {"soon"}},
    {{"2024-01-02 03:04:05.5Z", "2024-01-02 03:04:05+01:00", "2024-01-02 03:04:05"}, {"2024-01-02 03:04:05+25:00"}},
    // Texts into columns of bytes, which a load stores as the INSERTs' literals do.
    {{"abc", "", "\xC3\xA9\\", "tab\there", "0", "\\N"}, {"more bytes than twenty take"}},
    {{"", "bytes \\N \x01\x02", "\xE6\x9D\xB1 two\nlines\r\n", "\\0\\"}, {"x"}},
};

// Lines of every column's values, a few empty fields and refused values among them unless clean.
QByteArray Csv(int rows, unsigned seed, bool clean = false)
{
    // The standard fixes the sequence of mt19937, and plain modulo is used instead of a library
    // distribution, so a seed gives the same file everywhere. Adding a draw or changing the length
    // of a value list shifts all later picks, and with them the number of refused rows.
    std::mt19937 random(seed);
    QByteArray csv = QByteArray(Columns[0]);
    for (size_t c = 1; c < std::size(Columns); ++c)
        csv += QByteArray(",") + Columns[c];
    csv += '\n';
    for (int id = 1; id <= rows; ++id) {
        csv += QByteArray::number(id == 40 && !clean ? 39 : id); // a repeated key
        for (const TColumnValues &column : Values) {
            // Of 400 picks, 0 to 7 leave the field empty (2 %), 8 and 9 take a bad value (0.5 %)
            // and the rest a good one. Over 22 columns about one row in ten gets a bad value.
            // Clean files use 400, which lies beyond both limits.
            const unsigned pick = clean ? 400 : random() % 400;
            if (pick < 8) {
                csv += ',';
                continue;
            }
            const std::vector<const char *> &from = pick < 10 ? column.Bad : column.Good;
            QByteArray value(from[random() % from.size()]);
            // A value the server stores with a note (digits past the scale) sends a load's rows to the INSERTs.
            if (clean && value.size() > 32 && value.startsWith("1.000"))
                value = "1.5";
            // The quotes keep commas, tabs and line breaks inside one field, and a quote within
            // the value is doubled.
            csv += ",\"" + value.replace("\"", "\"\"") + '"';
        }
        csv += '\n';
    }
    return csv;
}

class MyLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::optional<TServerSettings> s = MariaDbSettings();
        QV_REQUIRE_SERVER(s, "MariaDB");
        QString error;
        ASSERT_TRUE(OpenServerConnection(Conn, QStringLiteral("MySQL"), *s, &error)) << error.toStdString();
        for (const char *t : {"qv_load_a", "qv_load_b"}) {
            Run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(t)));
            // The time stamps are declared NULL explicitly, since MariaDB may otherwise make such
            // a column NOT NULL and store the current time for a NULL, which would differ between
            // the two runs. InnoDB is needed for the rollback of a stopped import, and utf8mb4 for
            // the four-byte characters among the values.
            Run(QStringLiteral("CREATE TABLE %1 (id INT NOT NULL PRIMARY KEY, ti TINYINT, si SMALLINT, mi MEDIUMINT, i INT, bi BIGINT, "
                               "ub BIGINT UNSIGNED, b BOOLEAN, n DECIMAL(65,30), f FLOAT, d DOUBLE, dt DATE, ts DATETIME(6), st TIMESTAMP(6) NULL, "
                               "tm TIME(6), c CHAR(10), v VARCHAR(100), t TEXT, zs TIMESTAMP(6) NULL, zd DATETIME(6), zt TIMESTAMP NULL, vb VARBINARY(20), "
                               "bl BLOB) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE utf8mb4_bin")
                    .arg(QLatin1String(t)));
        }
    }
    void TearDown() override
    {
        if (!Conn.Connected())
            return;
        // The switch outlives this connection, so it is turned on here too in case a test ended
        // while it was off.
        Run(QStringLiteral("SET GLOBAL local_infile = 1"));
        Run(QStringLiteral("DROP TABLE IF EXISTS qv_load_a, qv_load_b"));
    }
    void Run(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    qint64 Number(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        // Taking the last column serves both kinds of query: the single column of SELECT COUNT(*),
        // and the value that follows the name in a row of SHOW STATUS.
        return q.value(q.record().count() - 1).toLongLong();
    }
    qint64 Loads() { return Number(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Com_load'")); }
    TImportResult Import(const QString &path, const char *table, bool emptyAsNull, bool skip)
    {
        TImportPlan plan;
        plan.Table = QLatin1String(table);
        plan.Dialect = sdMySQL;
        plan.Path = path;
        plan.EmptyAsNull = emptyAsNull;
        plan.SkipRowsWithErrors = skip;
        // Field i of the file goes to Columns[i], the order in which Csv writes the header and the
        // fields.
        for (int i = 0; i < int(std::size(Columns)); ++i)
            plan.Mapping.push_back({i, QLatin1String(Columns[i])});
        return RunImportOn(Conn.Database(), plan, nullptr);
    }

    TDBConnection Conn;
};

} // namespace

TEST_F(MyLoad, LoadedRowsEqualInsertedOnes)
{
    const QByteArray csv = Csv(900, 76), clean = Csv(900, 77, true);
    const QString path = WriteFixture(QStringLiteral("load.csv"), csv), cleanPath = WriteFixture(QStringLiteral("clean.csv"), clean);
    // With empty fields kept as empty texts, strict mode also refuses those in number columns,
    // hence the higher minimum of 100. NO_BACKSLASH_ESCAPES makes the backslash an ordinary
    // character in literals, so values holding one would come out changed if they were escaped
    // regardless of the mode. The case that stops does not use its Refused number.
    struct TCase {
        const char *Mode;
        bool EmptyAsNull;
        bool Skip;
        int Refused; // at least, when skipping
        bool Clean;  // no refused value: every row goes through the load, none through an INSERT
    } cases[] = {
        {"STRICT_TRANS_TABLES", true, true, 20, false},
        {"STRICT_ALL_TABLES,NO_BACKSLASH_ESCAPES", false, true, 100, false},
        {"", false, true, 1, false}, // values the server adjusts, with warnings; the repeated key
        {"STRICT_TRANS_TABLES", false, false, 0, false},
        {"STRICT_TRANS_TABLES", true, true, 0, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Mode) + (c.EmptyAsNull ? " empty as NULL" : "") + (c.Skip ? " skipping" : " stopping") +
                     (c.Clean ? " clean" : ""));
        const QList<QByteArray> lines = (c.Clean ? clean : csv).split('\n');
        Run(QStringLiteral("DELETE FROM qv_load_a"));
        Run(QStringLiteral("DELETE FROM qv_load_b"));
        Run(QStringLiteral("SET SESSION sql_mode = '%1'").arg(QLatin1String(c.Mode)));
        // A fixed offset has no daylight saving gaps and does not depend on the server's own zone.
        // 03:04:05Z is 05:04:05 in it.
        Run(QStringLiteral("SET SESSION time_zone = '+02:00'"));
        // Com_insert is read for this session, so INSERTs of other clients do not count.
        const qint64 before = Loads(), insertsBefore = Number(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_insert'"));
        const TImportResult loaded = Import(c.Clean ? cleanPath : path, "qv_load_a", c.EmptyAsNull, c.Skip);
        const qint64 between = Loads();
        EXPECT_GT(between, before) << "the server took no load";
        if (c.Clean)
            EXPECT_EQ(Number(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_insert'")), insertsBefore) << "rows went through INSERTs";
        // The load count was read before this, so whatever the second import adds to it shows up
        // below. The switch goes back on before the results are checked.
        Run(QStringLiteral("SET GLOBAL local_infile = 0"));
        const TImportResult inserted = Import(c.Clean ? cleanPath : path, "qv_load_b", c.EmptyAsNull, c.Skip);
        Run(QStringLiteral("SET GLOBAL local_infile = 1"));
        EXPECT_EQ(Loads(), between) << "a load the server does not allow was tried";
        EXPECT_EQ(loaded.Ok, inserted.Ok) << inserted.Error.toStdString();
        EXPECT_TRUE(inserted.Ok || !c.Skip) << inserted.Error.toStdString();
        // Server messages can name the table, so the one name is replaced by the other before the
        // texts are compared.
        EXPECT_EQ(QString(loaded.Error).replace(QStringLiteral("qv_load_a"), QStringLiteral("qv_load_b")).toStdString(), inserted.Error.toStdString());
        EXPECT_EQ(loaded.Imported, inserted.Imported);
        EXPECT_EQ(loaded.Skipped, inserted.Skipped);
        if (c.Skip) {
            // Guards against a comparison of nearly empty tables, which would prove little: more
            // than 300 of the 900 rows must arrive.
            EXPECT_GT(inserted.Imported, 300);
            EXPECT_GE(inserted.Skipped, c.Refused);
        } else {
            EXPECT_FALSE(inserted.Ok);
            EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM qv_load_a")), 0) << "a stopped run stores nothing";
        }
        // Applies to the stopped case as well, where the count is 0 and Imported therefore has to
        // be 0.
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM qv_load_a")), inserted.Imported);
        // Row by row through the key, texts byte for byte, NULL equal to NULL only.
        QStringList same;
        // Without BINARY, a comparison that pads with spaces would take "a  " and "a" for equal.
        // The <=> operator yields 1 for two NULLs, where = would yield NULL.
        for (const char *col : Columns)
            same << QStringLiteral("BINARY a.%1 <=> BINARY b.%1").arg(QLatin1String(col));
        QSqlQuery q(Conn.Database());
        // The first half returns rows of qv_load_a that differ from their partner or have none,
        // because then b.id is NULL and the id comparison fails. The second half adds rows found
        // in qv_load_b alone.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COALESCE(a.id, b.id) FROM qv_load_a a LEFT JOIN qv_load_b b ON a.id = b.id WHERE NOT (%1) "
                                          "UNION SELECT b.id FROM qv_load_b b LEFT JOIN qv_load_a a ON a.id = b.id WHERE a.id IS NULL ORDER BY 1")
                               .arg(same.join(QStringLiteral(" AND ")))))
            << q.lastError().text().toStdString();
        QStringList differ;
        while (q.next())
            differ << QString::fromUtf8(lines.value(q.value(0).toInt()));
        EXPECT_TRUE(differ.isEmpty()) << "rows stored apart, the first of their lines:\n" << differ.first(qMin(differ.size(), 3)).join('\n').toStdString();
    }
}
