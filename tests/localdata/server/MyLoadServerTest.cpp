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

const char *const Columns[] = {"id", "ti", "si", "mi", "i", "bi", "ub", "b", "n", "f", "d", "dt", "ts", "st", "tm", "c", "v", "t"};

// Each column's values the server takes in strict mode, and ones it refuses there.
struct TColumnValues {
    std::vector<const char *> Good, Bad;
};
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
};

// Lines of every column's values, a few empty fields and refused values among them.
QByteArray Csv(int rows, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray csv = QByteArray(Columns[0]);
    for (size_t c = 1; c < std::size(Columns); ++c)
        csv += QByteArray(",") + Columns[c];
    csv += '\n';
    for (int id = 1; id <= rows; ++id) {
        csv += QByteArray::number(id == 40 ? 39 : id); // a repeated key
        for (const TColumnValues &column : Values) {
            const unsigned pick = random() % 400;
            if (pick < 8) {
                csv += ',';
                continue;
            }
            const std::vector<const char *> &from = pick < 10 ? column.Bad : column.Good;
            csv += ",\"" + QByteArray(from[random() % from.size()]).replace("\"", "\"\"") + '"';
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
            Run(QStringLiteral("CREATE TABLE %1 (id INT NOT NULL PRIMARY KEY, ti TINYINT, si SMALLINT, mi MEDIUMINT, i INT, bi BIGINT, "
                               "ub BIGINT UNSIGNED, b BOOLEAN, n DECIMAL(65,30), f FLOAT, d DOUBLE, dt DATE, ts DATETIME(6), st TIMESTAMP(6) NULL, "
                               "tm TIME(6), c CHAR(10), v VARCHAR(100), t TEXT) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE utf8mb4_bin")
                    .arg(QLatin1String(t)));
        }
    }
    void TearDown() override
    {
        if (!Conn.Connected())
            return;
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
        for (int i = 0; i < int(std::size(Columns)); ++i)
            plan.Mapping.push_back({i, QLatin1String(Columns[i])});
        return RunImportOn(Conn.Database(), plan, nullptr);
    }

    TDBConnection Conn;
};

} // namespace

TEST_F(MyLoad, LoadedRowsEqualInsertedOnes)
{
    const QByteArray csv = Csv(900, 76);
    const QString path = WriteFixture(QStringLiteral("load.csv"), csv);
    const QList<QByteArray> lines = csv.split('\n');
    struct TCase {
        const char *Mode;
        bool EmptyAsNull;
        bool Skip;
        int Refused; // at least, when skipping
    } cases[] = {
        {"STRICT_TRANS_TABLES", true, true, 20},
        {"STRICT_ALL_TABLES,NO_BACKSLASH_ESCAPES", false, true, 100},
        {"", false, true, 1}, // values the server adjusts, with warnings; the repeated key
        {"STRICT_TRANS_TABLES", false, false, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Mode) + (c.EmptyAsNull ? " empty as NULL" : "") + (c.Skip ? " skipping" : " stopping"));
        Run(QStringLiteral("DELETE FROM qv_load_a"));
        Run(QStringLiteral("DELETE FROM qv_load_b"));
        Run(QStringLiteral("SET SESSION sql_mode = '%1'").arg(QLatin1String(c.Mode)));
        const qint64 before = Loads();
        const TImportResult loaded = Import(path, "qv_load_a", c.EmptyAsNull, c.Skip);
        const qint64 between = Loads();
        EXPECT_GT(between, before) << "the server took no load";
        Run(QStringLiteral("SET GLOBAL local_infile = 0"));
        const TImportResult inserted = Import(path, "qv_load_b", c.EmptyAsNull, c.Skip);
        Run(QStringLiteral("SET GLOBAL local_infile = 1"));
        EXPECT_EQ(Loads(), between) << "a load the server does not allow was tried";
        EXPECT_EQ(loaded.Ok, inserted.Ok) << inserted.Error.toStdString();
        EXPECT_TRUE(inserted.Ok || !c.Skip) << inserted.Error.toStdString();
        EXPECT_EQ(QString(loaded.Error).replace(QStringLiteral("qv_load_a"), QStringLiteral("qv_load_b")).toStdString(), inserted.Error.toStdString());
        EXPECT_EQ(loaded.Imported, inserted.Imported);
        EXPECT_EQ(loaded.Skipped, inserted.Skipped);
        if (c.Skip) {
            EXPECT_GT(inserted.Imported, 300);
            EXPECT_GE(inserted.Skipped, c.Refused);
        } else {
            EXPECT_FALSE(inserted.Ok);
            EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM qv_load_a")), 0) << "a stopped run stores nothing";
        }
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM qv_load_a")), inserted.Imported);
        // Row by row through the key, texts byte for byte, NULL equal to NULL only.
        QStringList same;
        for (const char *col : Columns)
            same << QStringLiteral("BINARY a.%1 <=> BINARY b.%1").arg(QLatin1String(col));
        QSqlQuery q(Conn.Database());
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
