// One table of values per engine through every path a value takes: the grid's
// text (which the copy takes) and the CSV, JSON and XML exports of a SELECT and
// of every other kind of statement that hands the row back (parameters bound,
// procedures, blocks, RETURNING), the INSERT export, the data compare and its
// sync script, and a grid edit of another column of the same row, in the C and
// the Italian locale. Each value is checked against the
// engine's own text of it, and the INSERT script and the sync script are run
// back into the engine, which says whether the values came back whole.
#include "TestSupport.h"

#include "compare/DataCompare.h"
#include "compare/DataCompareRun.h"
#include "compare/DataCompareSync.h"
#include "editor/export/ExportRunner.h"
#include "editor/results/ResultSession.h"
#include "platform/Connection.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <ctime>

using namespace qv;

namespace {

struct TValueCase {
    const char *Name;
    const char *Type;
    const char *Literal;
    const char *Engine; // the engine's own text of the value
    const char *GridC;  // the grid in the C locale
    const char *GridIt; // in Italian; null: as in C
    const char *Json;   // the JSON token; null: the grid's text as a string
    const char *Near;   // a literal of another value as close as the type allows
    int Bytes = -1;     // a binary value: its size
};

// The session's zone differs from the machine's, so no value may be moved from one to the other.
const TValueCase PgCases[] = {
    {"numeric 30,10", "NUMERIC(30,10)", "12345678901234567890.1234567890", "12345678901234567890.1234567890",
     "12345678901234567890.1234567890", "12345678901234567890,1234567890", "12345678901234567890.1234567890",
     "12345678901234567890.1234567891"},
    {"numeric 1e6", "NUMERIC(18,2)", "1000000", "1000000.00", "1000000.00", "1000000,00", "1000000.00", "1000000.01"},
    {"numeric 1e20", "NUMERIC", "1e20", "100000000000000000000", "100000000000000000000", nullptr, "100000000000000000000",
     "100000000000000000001"},
    {"numeric negative", "NUMERIC(10,3)", "-0.005", "-0.005", "-0.005", "-0,005", "-0.005", "-0.004"},
    {"numeric NaN", "NUMERIC", "'NaN'", "NaN", "NaN", nullptr, nullptr, "0"},
    {"float8 last digit", "DOUBLE PRECISION", "1.0000000000000002", "1.0000000000000002", "1.0000000000000002", "1,0000000000000002",
     "1.0000000000000002", "1"},
    {"float8 long", "DOUBLE PRECISION", "123456789.123456789", "123456789.12345679", "123456789.12345679", "123456789,12345679",
     "123456789.12345679", "123456789.12345678"},
    {"float8 1e20", "DOUBLE PRECISION", "1e20", "1e+20", "1e+20", nullptr, "1e+20", "1.0000000000000002e20"},
    {"float8 -infinity", "DOUBLE PRECISION", "'-Infinity'", "-Infinity", "-Infinity", nullptr, nullptr, "0"},
    {"real", "REAL", "0.1", "0.1", "0.1", "0,1", "0.1", "0.2"},
    {"bigint", "BIGINT", "-9223372036854775808", "-9223372036854775808", "-9223372036854775808", nullptr, "-9223372036854775808",
     "-9223372036854775807"},
    {"timestamp", "TIMESTAMP", "'2026-01-02 03:04:05.123456'", "2026-01-02 03:04:05.123456", "2 Jan 2026 03:04:05.123456",
     "02/01/2026 03:04:05.123456", nullptr, "'2026-01-02 03:04:05.123457'"},
    {"timestamptz", "TIMESTAMPTZ", "'2026-07-02 03:04:05.5+05:30'", "2026-07-01 19:04:05.5-02:30", "1 Jul 2026 19:04:05.5-02:30",
     "01/07/2026 19:04:05.5-02:30", nullptr, "'2026-07-02 03:04:05.500001+05:30'"},
    {"timestamptz whole", "TIMESTAMPTZ", "'2026-01-02 03:04:05+00'", "2026-01-01 23:34:05-03:30", "1 Jan 2026 23:34:05-03:30",
     "01/01/2026 23:34:05-03:30", nullptr, "'2026-01-02 03:04:06+00'"},
    {"time", "TIME", "'23:59:59.999999'", "23:59:59.999999", "23:59:59.999999", nullptr, nullptr, "'23:59:59.999998'"},
    {"timetz", "TIMETZ", "'03:04:05.123456+02'", "03:04:05.123456+02", "03:04:05.123456+02", nullptr, nullptr, "'03:04:05.123456+03'"},
    {"date", "DATE", "'2026-01-02'", "2026-01-02", "2 Jan 2026", "02/01/2026", nullptr, "'2026-01-03'"},
    {"date infinity", "DATE", "'infinity'", "infinity", "infinity", nullptr, nullptr, "'-infinity'"},
    {"interval", "INTERVAL", "'1 day 02:03:04.5'", "1 day 02:03:04.5", "1 day 02:03:04.5", nullptr, nullptr, "'1 day 02:03:04.6'"},
    {"money", "MONEY", "12.5", "$12.50", "$12.50", nullptr, nullptr, "12.51"},
    {"bit string", "BIT VARYING(8)", "B'1011'", "1011", "1011", nullptr, nullptr, "B'1010'"},
    {"text", "TEXT", "'caf\u00e9 \u65e5\u672c \"q\"'", "caf\u00e9 \u65e5\u672c \"q\"", "caf\u00e9 \u65e5\u672c \"q\"", nullptr, nullptr, "'cafe'"},
    {"bytea", "BYTEA", "'\\x00ff10'", nullptr, "(BLOB 3 bytes)", nullptr, nullptr, "'\\x00ff11'", 3},
    {"boolean", "BOOLEAN", "true", "true", "True", nullptr, "true", "false"},
};

const TValueCase MyCases[] = {
    {"decimal 65,30", "DECIMAL(65,30)", "12345678901234567890123456789012345.123456789012345678901234567890",
     "12345678901234567890123456789012345.123456789012345678901234567890",
     "12345678901234567890123456789012345.123456789012345678901234567890",
     "12345678901234567890123456789012345,123456789012345678901234567890",
     "12345678901234567890123456789012345.123456789012345678901234567890",
     "12345678901234567890123456789012345.123456789012345678901234567891"},
    {"decimal 1e6", "DECIMAL(18,2)", "1000000", "1000000.00", "1000000.00", "1000000,00", "1000000.00", "1000000.01"},
    {"decimal 1e20", "DECIMAL(30,0)", "1e20", "100000000000000000000", "100000000000000000000", nullptr, "100000000000000000000",
     "100000000000000000001"},
    {"decimal negative", "DECIMAL(10,3)", "-0.005", "-0.005", "-0.005", "-0,005", "-0.005", "-0.004"},
    {"double last digit", "DOUBLE", "1.0000000000000002", "1.0000000000000002", "1.0000000000000002", "1,0000000000000002",
     "1.0000000000000002", "1"},
    {"double 1e20", "DOUBLE", "1e20", "1e20", "1e20", nullptr, "1e20", "1.0000000000000002e20"},
    {"float", "FLOAT", "0.1", "0.1", "0.1", "0,1", "0.1", "0.2"},
    {"bigint unsigned", "BIGINT UNSIGNED", "18446744073709551615", "18446744073709551615", "18446744073709551615", nullptr,
     "18446744073709551615", "18446744073709551614"},
    {"datetime", "DATETIME(6)", "'2026-01-02 03:04:05.123456'", "2026-01-02 03:04:05.123456", "2 Jan 2026 03:04:05.123456",
     "02/01/2026 03:04:05.123456", nullptr, "'2026-01-02 03:04:05.123457'"},
    {"timestamp", "TIMESTAMP(6) NULL", "'2026-07-02 03:04:05.5'", "2026-07-02 03:04:05.500000", "2 Jul 2026 03:04:05.500000",
     "02/07/2026 03:04:05.500000", nullptr, "'2026-07-02 03:04:05.500001'"},
    {"datetime whole", "DATETIME(3)", "'2026-01-02 03:04:05'", "2026-01-02 03:04:05.000", "2 Jan 2026 03:04:05.000",
     "02/01/2026 03:04:05.000", nullptr, "'2026-01-02 03:04:05.001'"},
    {"time beyond a day", "TIME(6)", "'-838:59:59'", "-838:59:59.000000", "-838:59:59.000000", nullptr, nullptr, "'-838:59:58'"},
    {"date", "DATE", "'2026-01-02'", "2026-01-02", "2 Jan 2026", "02/01/2026", nullptr, "'2026-01-03'"},
    {"year", "YEAR", "2024", "2024", "2024", nullptr, "2024", "2025"},
    {"bit", "BIT(8)", "b'10100101'", nullptr, "165", nullptr, "165", "b'10100100'"},
    {"binary collation", "VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin", "'Stra\u00dfe \u00fc'", "Stra\u00dfe \u00fc",
     "Stra\u00dfe \u00fc", nullptr, nullptr, "'Strasse \u00fc'"},
    {"text", "TEXT CHARACTER SET utf8mb4", "'caf\u00e9 \u65e5\u672c \"q\"'", "caf\u00e9 \u65e5\u672c \"q\"",
     "caf\u00e9 \u65e5\u672c \"q\"", nullptr, nullptr, "'cafe'"},
    {"varbinary", "VARBINARY(8)", "x'00ff10'", nullptr, "(BLOB 3 bytes)", nullptr, nullptr, "x'00ff11'", 3},
    {"boolean", "BOOLEAN", "true", "1", "1", nullptr, nullptr, "false"},
};

const TValueCase FbCases[] = {
    {"decimal 18,2", "DECIMAL(18,2)", "123456789012345.67", "123456789012345.67", "123456789012345.67", "123456789012345,67",
     "123456789012345.67", "123456789012345.68"},
    {"decimal 1e6", "DECIMAL(18,2)", "1000000", "1000000.00", "1000000.00", "1000000,00", "1000000.00", "1000000.01"},
    {"numeric negative", "NUMERIC(9,3)", "-0.005", "-0.005", "-0.005", "-0,005", "-0.005", "-0.004"},
    {"numeric small", "NUMERIC(4,1)", "-1.5", "-1.5", "-1.5", "-1,5", "-1.5", "-1.4"},
    // Firebird's own text of a double keeps 16 digits; the INSERT script and the compare check the value.
    {"double 1e20", "DOUBLE PRECISION", "1e20", "1.000000000000000e+20", "1e+20", nullptr, "1e+20", "1.0000000000000002e20"},
    {"double last digit", "DOUBLE PRECISION", "1.0000000000000002", "1.000000000000000", "1.0000000000000002", "1,0000000000000002",
     "1.0000000000000002", "1"},
    {"float", "FLOAT", "0.1", "0.10000000", "0.1", "0,1", "0.1", "0.2"},
    {"bigint", "BIGINT", "-9223372036854775808", "-9223372036854775808", "-9223372036854775808", nullptr, "-9223372036854775808",
     "-9223372036854775807"},
    {"timestamp", "TIMESTAMP", "'2026-01-02 03:04:05.1234'", "2026-01-02 03:04:05.1234", "2 Jan 2026 03:04:05.1234",
     "02/01/2026 03:04:05.1234", nullptr, "'2026-01-02 03:04:05.1235'"},
    {"time", "TIME", "'03:04:05.1'", "03:04:05.1000", "03:04:05.1000", nullptr, nullptr, "'03:04:05.1001'"},
    {"date", "DATE", "'2026-01-02'", "2026-01-02", "2 Jan 2026", "02/01/2026", nullptr, "'2026-01-03'"},
    {"text", "VARCHAR(20) CHARACTER SET UTF8", "'caf\u00e9 \u65e5\u672c \"q\"'", "caf\u00e9 \u65e5\u672c \"q\"",
     "caf\u00e9 \u65e5\u672c \"q\"", nullptr, nullptr, "'cafe'"},
    {"char", "CHAR(5) CHARACTER SET UTF8", "'ab'", "ab   ", "ab   ", nullptr, nullptr, "'ac'"},
    {"blob", "BLOB SUB_TYPE 0", "x'00ff10'", nullptr, "(BLOB 3 bytes)", nullptr, nullptr, "x'00ff11'", 3},
    {"boolean", "BOOLEAN", "true", "TRUE", "True", nullptr, "true", "false"},
    {"text blob", "BLOB SUB_TYPE TEXT CHARACTER SET UTF8", "'caf\u00e9 \u65e5\u672c'", "caf\u00e9 \u65e5\u672c", "caf\u00e9 \u65e5\u672c",
     nullptr, nullptr, "'cafe'"},
};

const TValueCase LiteCases[] = {
    {"integer", "INTEGER", "9223372036854775807", "9223372036854775807", "9223372036854775807", nullptr, "9223372036854775807",
     "9223372036854775806"},
    // SQLite's own text of a real keeps 15 digits; the INSERT script and the compare check the value.
    {"real last digit", "REAL", "1.0000000000000002", "1.0", "1.0000000000000002", "1,0000000000000002", "1.0000000000000002", "1"},
    {"real 1e20", "REAL", "1e20", "1.0e+20", "1e+20", nullptr, "1e+20", "1.0000000000000002e20"},
    {"text", "TEXT", "'caf\u00e9 \u65e5\u672c \"q\"'", "caf\u00e9 \u65e5\u672c \"q\"", "caf\u00e9 \u65e5\u672c \"q\"", nullptr, nullptr,
     "'cafe'"},
    {"time stamp text", "TEXT", "'2026-01-02 03:04:05.123456'", "2026-01-02 03:04:05.123456", "2026-01-02 03:04:05.123456", nullptr,
     nullptr, "'2026-01-02 03:04:05.123457'"},
    {"blob", "BLOB", "x'00ff10'", nullptr, "(BLOB 3 bytes)", nullptr, nullptr, "x'00ff11'", 3},
};

struct TEngine {
    const char *Name;
    const char *DriverId;
    TSQLDialect Dialect;
    const TValueCase *Cases;
    size_t Count;
    const char *Text;  // %1 the column: the engine's own text of its value
    const char *Same;  // %1 and %2: the two values are the same, NULL included
    size_t KeyA, KeyB; // the cases a table's key is made of: an exact number and a time stamp
    // Other statements that hand back the row of the values, each run and exported as the
    // SELECT is: %1 the table, %2 its value columns, %3 their declarations, %4 a routine,
    // %5 the value columns each under its own name. A :id parameter is given 1.
    std::vector<const char *> Reads;
    // Create %4, which hands back the row whose id it is given, and any other routine of the
    // statements, named %4_<something>.
    std::vector<const char *> Routines;
    std::vector<const char *> Quiet; // statements that hand back nothing
};

const TEngine Engines[] = {
    {"PostgreSQL", "PG", sdPostgreSQL, PgCases, std::size(PgCases), "%1::text", "%1 IS NOT DISTINCT FROM %2", 0, 12,
     {"SELECT * FROM %1 WHERE id = :id", "SELECT * FROM %1 FOR UPDATE", "UPDATE %1 SET note = note RETURNING id, note, %5"},
     {}, {"DO $$BEGIN END$$"}},
    {"MariaDB", "MySQL", sdMySQL, MyCases, std::size(MyCases), "CAST(%1 AS CHAR)", "%1 <=> %2", 0, 8,
     {"SELECT * FROM %1 WHERE id = :id", "SELECT * FROM %1 WHERE id = :id FOR UPDATE", "CALL %4(1)"},
     {"CREATE PROCEDURE %4(k INTEGER) SELECT * FROM %1 WHERE id = k"}, {"DO 1"}},
    {"Firebird", "FB", sdFirebird, FbCases, std::size(FbCases), "CAST(%1 AS VARCHAR(200))", "%1 IS NOT DISTINCT FROM %2", 0, 8,
     {"SELECT * FROM %1 WHERE id = :id", "UPDATE %1 SET note = note WHERE id = :id RETURNING id, note, %5",
      "EXECUTE PROCEDURE %4(1) -- the row", "EXECUTE PROCEDURE %4(:id)",
      // A sub-routine's SUSPEND is its own; CASE ends with END too.
      "EXECUTE BLOCK RETURNS (id INTEGER, note VARCHAR(20), %3) AS\n"
      "DECLARE PROCEDURE one RETURNS (k INTEGER) AS BEGIN k = 1; SUSPEND; END\n"
      "BEGIN FOR SELECT * FROM %1 INTO id, note, %2 DO\n"
      "BEGIN IF (id = CASE WHEN id > 0 THEN (SELECT k FROM one) ELSE 0 END) THEN SUSPEND; ELSE EXIT; END END"},
     {"CREATE PROCEDURE %4 (k INTEGER) RETURNS (id INTEGER, note VARCHAR(20), %3) AS BEGIN SELECT * FROM %1 WHERE id = :k INTO "
      "id, note, %2; END",
      "CREATE PROCEDURE %4_none AS BEGIN END"},
     {"EXECUTE BLOCK AS BEGIN END", "EXECUTE PROCEDURE %4_none"}},
    {"SQLite", "SQLite", sdSQLite, LiteCases, std::size(LiteCases), "CAST(%1 AS TEXT)", "%1 IS %2", 1, 4,
     {"SELECT * FROM %1 WHERE id = :id", "UPDATE %1 SET note = note RETURNING id, note, %5"}, {}, {}},
};

// Sets an environment variable for the scope.
class TEnv {
public:
    TEnv(const char *name, const char *value) : FName(name), FOld(qgetenv(name)), FHad(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
        tzset();
    }
    ~TEnv()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
        tzset();
    }

private:
    const char *FName;
    QByteArray FOld;
    bool FHad;
};

// The cells of a CSV line whose every cell is quoted.
QStringList CsvCells(const QString &line)
{
    QStringList cells;
    for (qsizetype i = 0; i < line.size();) {
        if (line[i] != QLatin1Char('"'))
            return {};
        QString cell;
        for (++i; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    cell += QLatin1Char('"');
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            cell += line[i];
        }
        cells << cell;
        if (i < line.size() && line[i] == QLatin1Char(','))
            ++i;
    }
    return cells;
}

QString JsonEscaped(const QString &s)
{
    QString r;
    for (const QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

class ValuePaths : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        E = &Engines[GetParam()];
        QString err;
        if (E->Dialect == sdSQLite) {
            Conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + Dir.filePath(QStringLiteral("v.db"))};
            ASSERT_TRUE(Conn.Open(&err)) << err.toStdString();
        } else if (E->Dialect == sdFirebird) {
            auto s = qvtest::FirebirdSettings();
            QV_REQUIRE_SERVER(s, E->Name);
            // A database of its own: the shared one may be held by another test process.
            s->Database = Dir.filePath(QStringLiteral("values.fdb"));
            ASSERT_TRUE(qvtest::CreateFirebirdDatabase(s->Database, &err)) << err.toStdString();
            ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QStringLiteral("FB"), *s, &err)) << err.toStdString();
            Conn.SetParam(QStringLiteral("CharacterSet"), QStringLiteral("UTF8"));
            ASSERT_TRUE(Conn.Open(&err)) << err.toStdString();
        } else {
            auto s = qvtest::ServerSettingsFor(E->Dialect);
            QV_REQUIRE_SERVER(s, E->Name);
            ASSERT_TRUE(qvtest::OpenServerConnection(Conn, QLatin1String(E->DriverId), *s, &err)) << err.toStdString();
        }
        Suffix = QString::number(QCoreApplication::applicationPid() % 100000);
        for (const char *t : {"v", "c", "n", "s", "k"})
            Tables << QStringLiteral("qv_val_%1_%2").arg(QLatin1String(t), Suffix);
        Routine = QStringLiteral("qv_val_p_") + Suffix;
        Drop();
        QStringList cols;
        for (size_t i = 0; i < E->Count; ++i)
            cols << QStringLiteral("c%1 %2").arg(i + 1).arg(QLatin1String(E->Cases[i].Type));
        for (const QString &t : Tables.mid(0, 4))
            Exec(QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, note VARCHAR(20), %2)").arg(t, cols.join(QStringLiteral(", "))));
        const TValueCase &a = E->Cases[E->KeyA], &b = E->Cases[E->KeyB];
        Exec(QStringLiteral("CREATE TABLE %1 (a %2 NOT NULL, b %3 NOT NULL, note VARCHAR(20), PRIMARY KEY (a, b))")
                 .arg(Tables[4], QLatin1String(a.Type), QLatin1String(b.Type)));
        Exec(QStringLiteral("INSERT INTO %1 VALUES (%2, %3, 'n')").arg(Tables[4], QString::fromUtf8(a.Literal), QString::fromUtf8(b.Literal)));
        QStringList values, near;
        for (size_t i = 0; i < E->Count; ++i) {
            values << QString::fromUtf8(E->Cases[i].Literal);
            near << QString::fromUtf8(E->Cases[i].Near);
        }
        Exec(QStringLiteral("INSERT INTO %1 VALUES (1, 'n', %2)").arg(Tables[0], values.join(QStringLiteral(", "))));
        Exec(QStringLiteral("INSERT INTO %1 VALUES (1, 'n', %2)").arg(Tables[2], near.join(QStringLiteral(", "))));
        for (const char *routine : E->Routines)
            Exec(Statement(routine));
    }
    // A statement of the engine's table with the table's names filled in.
    QString Statement(const char *text) const
    {
        QStringList cols, decls, named;
        for (size_t i = 0; i < E->Count; ++i) {
            cols << Column(i);
            decls << Column(i) + QLatin1Char(' ') + QLatin1String(E->Cases[i].Type);
            named << Column(i) + (i % 2 ? QStringLiteral(" ") : QStringLiteral(" AS ")) + Column(i);
        }
        // The table's name holds digits: it goes in last, so none is taken for a placeholder.
        return QString::fromUtf8(text)
            .replace(QLatin1String("%2"), cols.join(QStringLiteral(", ")))
            .replace(QLatin1String("%3"), decls.join(QStringLiteral(", ")))
            .replace(QLatin1String("%5"), named.join(QStringLiteral(", ")))
            .replace(QLatin1String("%4"), Routine)
            .replace(QLatin1String("%1"), Tables[0]);
    }
    void TearDown() override
    {
        Session.reset();
        Sql.reset();
        if (Conn.Connected())
            Drop();
        Conn.Close();
    }
    void Drop()
    {
        for (const QString &routine : {Routine, Routine + QStringLiteral("_none")})
            if (!E->Routines.empty())
                QSqlQuery(Conn.Database()).exec(QStringLiteral("DROP PROCEDURE ") + routine);
        for (const QString &t : Tables)
            QSqlQuery(Conn.Database()).exec(QStringLiteral("DROP TABLE ") + t);
    }
    void Exec(const QString &sql)
    {
        QSqlQuery q(Conn.Database());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QString Column(size_t i) const { return QStringLiteral("c%1").arg(i + 1); }
    // The columns whose values in the two tables are not the same for the engine.
    std::string Differing(const QString &a, const QString &b)
    {
        QStringList out;
        for (size_t i = 0; i < E->Count; ++i) {
            const QString same = QString::fromLatin1(E->Same).arg(QStringLiteral("a.") + Column(i), QStringLiteral("b.") + Column(i));
            QSqlQuery q(Conn.Database());
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 a, %2 b WHERE a.id = b.id AND %3").arg(a, b, same);
            if (!q.exec(sql) || !q.next() || q.value(0).toInt() != 1)
                out << QString::fromUtf8(E->Cases[i].Name) + QStringLiteral(" ") + q.lastError().text();
        }
        return out.join(QStringLiteral(", ")).toStdString();
    }
    // A fresh run of the statement in the grid's session; false when it failed.
    bool Run(const QString &sql)
    {
        if (!Sql) {
            Sql = std::make_unique<TSQLSession>(&Conn);
            Session = std::make_unique<TResultSession>();
            Session->Connection = &Conn;
            Session->Sql = Sql.get();
            Session->Dialect = E->Dialect;
            Session->AskParams = [](const QStringList &names, QStringList &values, bool &) {
                values = QStringList(names.size(), QStringLiteral("1"));
                return true;
            };
        }
        QSignalSpy done(Session.get(), &TResultSession::Finished);
        if (Session->Execute(sql) != TResultSession::srStarted || (done.isEmpty() && !done.wait(30000)) || !done.first().first().toBool()) {
            ADD_FAILURE() << sql.toStdString() << ": " << Session->StatusText.toStdString();
            return false;
        }
        return true;
    }
    // The grid of a fresh run of the statement.
    TResultModel *Grid(const QString &sql) { return Run(sql) ? Session->Model() : nullptr; }
    // The options of every export here; one time stamp, so two files of the same rows are alike.
    TExportOptions Options(const QString &table) const
    {
        TExportOptions o;
        o.Dialect = E->Dialect;
        o.TableName = table;
        o.Now = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
        return o;
    }
    QByteArray Export(TExportFormat format, const QString &table = QString(), QString statement = QString())
    {
        const QString file = Dir.filePath(QStringLiteral("export.out"));
        const TExportOptions o = Options(table);
        // The export runs the statement as it stands: its parameter has its value written in.
        statement = statement.isEmpty() ? QStringLiteral("SELECT * FROM ") + Tables[0] : statement.replace(QLatin1String(":id"), QLatin1String("1"));
        const TExportOutcome out = ExportStatement(Conn.Database(), statement, format, o, file, nullptr, nullptr);
        EXPECT_TRUE(out.Ok) << out.Error.toStdString();
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const TEngine *E = nullptr;
    QTemporaryDir Dir;
    TDBConnection Conn;
    QString Suffix;
    QString Routine;
    QStringList Tables; // the values, their copy, the nearest other values, the sync's target, a table keyed by values
    std::unique_ptr<TSQLSession> Sql;
    std::unique_ptr<TResultSession> Session;
};

} // namespace

TEST_P(ValuePaths, EveryPathKeepsTheValue)
{
    // The PostgreSQL session's zone is neither UTC nor the machine's, and has offsets with minutes.
    const TEnv pgZone("PGTZ", "America/St_Johns");
    const TEnv pgMoney("PGOPTIONS", "-c lc_monetary=C");
    const TEnv machineZone("TZ", "Europe/Rome");
    if (E->Dialect == sdPostgreSQL) {
        // The test's own connection takes the zone it was opened without.
        Exec(QStringLiteral("SET TIME ZONE 'America/St_Johns'"));
        Exec(QStringLiteral("SET lc_monetary TO 'C'"));
    }
    // The fixture: the engine's own text of each value.
    for (size_t i = 0; i < E->Count; ++i) {
        const TValueCase &c = E->Cases[i];
        SCOPED_TRACE(c.Name);
        if (!c.Engine)
            continue;
        QSqlQuery q(Conn.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(E->Text).arg(Column(i)), Tables[0])) && q.next())
            << q.lastError().text().toStdString();
        const QVariant v = q.value(0);
        const QString text = v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        EXPECT_EQ(text.toStdString(), c.Engine);
    }

    struct TLocaleGuard {
        QLocale Before = QLocale();
        ~TLocaleGuard()
        {
            QLocale::setDefault(Before);
            SetFileLocale(QLocale::c());
        }
    } guard;
    const QString select = QStringLiteral("SELECT * FROM ") + Tables[0];
    // The C locale last: the rest of the test runs in it. In American English (its times with
    // AM and PM) only the streamed exports are held against the writer's bytes.
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Italian, QLocale::Italy), QLocale::c()}) {
        const bool italian = locale.language() == QLocale::Italian, english = locale.language() == QLocale::English;
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        SetFileLocale(locale);
        auto expected = [&](const TValueCase &c) { return QString::fromUtf8(italian && c.GridIt ? c.GridIt : c.GridC); };
        // Files hold dates and times as the engine writes them, and numbers with a point, in every locale.
        auto inFile = [](const TValueCase &c) {
            const QByteArray type(c.Type);
            return QString::fromUtf8(type.contains("DATE") || type.contains("TIME") ? c.Engine : c.GridC);
        };

        QStringList statements{select};
        for (const char *read : E->Reads)
            statements << Statement(read);
        for (const QString &statement : std::as_const(statements)) {
            SCOPED_TRACE(statement.toStdString());
            TResultModel *m = Grid(statement);
            ASSERT_TRUE(m);
            ASSERT_EQ(m->rowCount(), 1);
            ASSERT_EQ(m->columnCount(), int(E->Count) + 2);
            const QByteArray csv = Export(efCSV, QString(), statement);
            const QStringList csvLines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
            ASSERT_GE(csvLines.size(), 2);
            const QStringList cells = CsvCells(csvLines[1]);
            ASSERT_EQ(cells.size(), int(E->Count) + 2) << csvLines[1].toStdString();
            // The streamed export writes the bytes the writer makes of the grid's own rows, in every format.
            const QString fromGrid = Dir.filePath(QStringLiteral("grid.out"));
            QVector<TResultRow> rows{m->CachedRow(0)};
            for (TExportFormat f : {efCSV, efJSON, efSQLInsert, efXML, efSpreadsheet}) {
                SCOPED_TRACE(ExportDefaultName(f).toStdString());
                ASSERT_TRUE(ExportRows(m->Fields(), rows, f, Options(Tables[1]), fromGrid).Ok);
                QFile gridFile(fromGrid);
                ASSERT_TRUE(gridFile.open(QIODevice::ReadOnly));
                EXPECT_EQ(f == efCSV ? csv : Export(f, Tables[1], statement), gridFile.readAll());
            }
            if (english)
                continue;
            const QByteArray jsonBytes = Export(efJSON, QString(), statement);
            // A JSON reader takes the file as it is.
            QJsonParseError jsonError;
            QJsonDocument::fromJson(jsonBytes, &jsonError);
            EXPECT_EQ(jsonError.error, QJsonParseError::NoError) << jsonError.errorString().toStdString();
            const QString json = QString::fromUtf8(jsonBytes);
            QXmlStreamReader xml(Export(efXML, QString(), statement));
            QStringList xmlTexts;
            bool inRow = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("row"))
                    inRow = true;
                else if (inRow && xml.isStartElement())
                    xmlTexts << xml.readElementText();
            }
            ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
            ASSERT_EQ(xmlTexts.size(), int(E->Count) + 2);

            for (size_t i = 0; i < E->Count; ++i) {
                const TValueCase &c = E->Cases[i];
                SCOPED_TRACE(c.Name);
                const int col = int(i) + 2;
                const QString grid = expected(c);
                EXPECT_EQ(m->data(m->index(0, col)).toString().toStdString(), grid.toStdString());
                const QString name = m->Fields()[col].FieldName;
                if (c.Bytes >= 0) {
                    EXPECT_EQ(cells[col], QStringLiteral("<BLOB:%1 bytes>").arg(c.Bytes));
                    EXPECT_EQ(xmlTexts[col], QStringLiteral("[BLOB: %1 bytes]").arg(c.Bytes));
                    EXPECT_TRUE(json.contains(QStringLiteral("\"%1\":\"<BLOB:%2 bytes>\"").arg(name).arg(c.Bytes))) << json.toStdString();
                    continue;
                }
                const QString file = inFile(c);
                EXPECT_EQ(cells[col].toStdString(), file.toStdString());
                EXPECT_EQ(xmlTexts[col].toStdString(), file.toStdString());
                const QString token = c.Json ? QString::fromUtf8(c.Json) : QLatin1Char('"') + JsonEscaped(file) + QLatin1Char('"');
                const QString pair = QLatin1Char('"') + name + QStringLiteral("\":") + token;
                EXPECT_TRUE(json.contains(pair + QLatin1Char(',')) || json.contains(pair + QLatin1Char('}'))) << pair.toStdString() << "\n"
                                                                                                              << json.toStdString();
            }
        }
    }

    // Statements that hand back nothing run, and show no result.
    for (const char *quiet : E->Quiet) {
        SCOPED_TRACE(quiet);
        ASSERT_TRUE(Run(Statement(quiet)));
        EXPECT_FALSE(Session->HasResult());
    }

    // The INSERT script, run back into the engine, brings every value back the same.
    const QByteArray script = Export(efSQLInsert, Tables[1]);
    for (const QByteArray &line : script.split('\n'))
        if (line.startsWith("INSERT INTO"))
            Exec(QString::fromUtf8(line.trimmed()));
    EXPECT_EQ(Differing(Tables[0], Tables[1]), "");

    // The data compare: every value read whole (the nearest other value differs), through
    // the client library's stream (two sessions) and through the driver (one session).
    TDBConnection other;
    other.Params = Conn.Params;
    QString err;
    ASSERT_TRUE(other.Open(&err)) << err.toStdString();
    for (const bool oneSession : {false, true}) {
        SCOPED_TRACE(oneSession ? "one session" : "two sessions");
        auto side = [&](const QString &table, bool second) {
            TDCSide s;
            s.Db = second && !oneSession ? other.Database() : Conn.Database();
            s.Dialect = E->Dialect;
            s.Table.Name = E->Dialect == sdFirebird ? table.toUpper() : table;
            s.Table.Typed = table;
            return s;
        };
        const TDCRunResult same = DCRunCompare(side(Tables[0], false), side(Tables[1], true), {});
        ASSERT_EQ(same.Status, TDCRunStatus::Completed) << same.Error.toStdString();
        for (const TDCDiffRow &row : same.Rows)
            for (size_t i = 0; i < row.Changed.size() && i < row.SourceValues.size(); ++i)
                EXPECT_FALSE(row.Changed[i]) << DCDisplayText(row.SourceValues[i]).toStdString() << " / "
                                             << DCDisplayText(row.TargetValues[i]).toStdString();
        EXPECT_TRUE(same.Rows.empty());
        const TDCRunResult near = DCRunCompare(side(Tables[0], false), side(Tables[2], true), {});
        ASSERT_EQ(near.Status, TDCRunStatus::Completed) << near.Error.toStdString();
        ASSERT_EQ(near.Rows.size(), size_t(1));
        for (size_t i = 0; i < E->Count; ++i)
            EXPECT_TRUE(near.Rows[0].Changed[i + 2]) << E->Cases[i].Name << ": " << DCDisplayText(near.Rows[0].SourceValues[i + 2]).toStdString();
    }
    // Its sync script fills an empty target with the same values.
    {
        TDCSide source{Conn.Database(), E->Dialect, {}}, target{other.Database(), E->Dialect, {}};
        source.Table.Name = E->Dialect == sdFirebird ? Tables[0].toUpper() : Tables[0];
        target.Table.Name = E->Dialect == sdFirebird ? Tables[3].toUpper() : Tables[3];
        const TDCRunResult missing = DCRunCompare(source, target, {});
        ASSERT_EQ(missing.Status, TDCRunStatus::Completed) << missing.Error.toStdString();
        const QString script = DCSyncScript(missing, target).Text;
        const TDCSyncReport sync = DCRunSyncScript(other.Database(), E->Dialect, script);
        EXPECT_EQ(sync.Outcome, TDCSyncOutcome::Applied) << sync.Error.toStdString() << "\n" << script.toStdString();
    }
    other.Close();
    EXPECT_EQ(Differing(Tables[0], Tables[3]), "");

    // An edit of another column of the row finds the row by its key and leaves every value as it was.
    TResultModel *m = Grid(select);
    ASSERT_TRUE(m);
    QStringList shown;
    for (int c = 0; c < m->columnCount(); ++c)
        shown << m->data(m->index(0, c)).toString();
    ASSERT_TRUE(m->SetEditMode(true)) << m->NotEditableReason().toStdString();
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("edited")));
    // Opening a cell's editor and leaving it as it was changes nothing either.
    for (int c = 2; c < m->columnCount(); ++c) {
        if (m->flags(m->index(0, c)) & Qt::ItemIsEditable) {
            EXPECT_TRUE(m->setData(m->index(0, c), m->data(m->index(0, c), Qt::EditRole))) << c;
        }
    }
    EXPECT_EQ(m->PendingCount(), 1);
    bool applied = false;
    ASSERT_TRUE(Session->RunOnSession([&](QSqlDatabase db) { applied = m->ApplyChanges(db, E->Dialect, &err); }, &err));
    ASSERT_TRUE(applied) << err.toStdString();
    shown[1] = QStringLiteral("edited");
    for (int c = 0; c < m->columnCount(); ++c)
        EXPECT_EQ(m->data(m->index(0, c)).toString(), shown[c]) << c;
    Exec(QStringLiteral("UPDATE %1 SET note = 'edited'").arg(Tables[1]));
    EXPECT_EQ(Differing(Tables[0], Tables[1]), "");

    // A row keyed by an exact number and a time stamp is found by the values the grid read.
    m = Grid(QStringLiteral("SELECT * FROM ") + Tables[4]);
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->SetEditMode(true)) << m->NotEditableReason().toStdString();
    ASSERT_TRUE(m->setData(m->index(0, 2), QStringLiteral("edited")));
    ASSERT_TRUE(Session->RunOnSession([&](QSqlDatabase db) { applied = m->ApplyChanges(db, E->Dialect, &err); }, &err));
    ASSERT_TRUE(applied) << err.toStdString();
    QSqlQuery q(Conn.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT note FROM ") + Tables[4]) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("edited"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ValuePaths, ::testing::Range(0, int(std::size(Engines))),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(Engines[i.param].Name); });
