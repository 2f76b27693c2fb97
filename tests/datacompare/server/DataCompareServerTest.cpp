// The data compare on PostgreSQL, MariaDB, Firebird and SQLite, on one engine
// and across engines: composite keys (CHAR on Firebird, binary-collated on
// MariaDB), NULL against the text NULL, unicode and case in key order, exact
// decimals, text BLOBs, single- and double-precision floats, bytes, another
// column order; the script run on the target makes a second compare come out clean.
#include "../DataCompareFixtures.h"
#include "TestSupport.h"

#include "compare/DataCompare.h"
#include "compare/DataCompareDialog.h"
#include "compare/DataCompareSync.h"
#include "i18n/LanguageManager.h"
#include "platform/ConnectionNative.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QTest>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

using namespace qv;
using namespace dctest;

namespace {

// The values double as subscripts into Engines[], so a new engine has to take the same place in
// both lists. The enum is unscoped for that use: Engines[FB] reads the third entry with no cast.
enum TEngine { PG, My, FB, Lite };

// What one engine needs for the shared fixture: its driver's name and the column types that
// CreateFixture splices into CREATE TABLE. The driver's name also labels the engine in the server
// checks and in failure messages.
struct TEngineDef {
    const char *DriverId;
    const char *Key;    // the text key column's type
    // Goes into the v column, which carries the text NULL against a real NULL, and the word
    // "unicode" beside a key outside ASCII.
    const char *Text;   // a text type of the engine holding unicode
    const char *Number; // exact decimal
    const char *Bytes;
    const char *Blob;   // long text
    // SQLite has no single-precision type and gives REAL here too, so 0.1 is held as a float in
    // PostgreSQL and as a double in SQLite. The PostgreSQL_to_SQLite pair expects the two to
    // compare equal.
    const char *Single; // single-precision float
    const char *Double;
};

// Entries stand in the order of TEngine. Firebird's key is a CHAR(12), which pads 'a' with eleven
// blanks, while the tests expect the key to be shown as "a, 2". MariaDB's key names utf8mb4_bin,
// so 'A' and 'a' are different there whatever the server's default collation is.
const TEngineDef Engines[] = {
    {"PG", "VARCHAR(40)", "VARCHAR(40)", "NUMERIC(10,2)", "BYTEA", "TEXT", "REAL", "DOUBLE PRECISION"},
    {"MySQL", "VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin", "VARCHAR(40) CHARACTER SET utf8mb4", "DECIMAL(10,2)",
     "VARBINARY(40)", "LONGTEXT CHARACTER SET utf8mb4", "FLOAT", "DOUBLE"},
    {"FB", "CHAR(12) CHARACTER SET UTF8", "VARCHAR(40) CHARACTER SET UTF8", "NUMERIC(10,2)", "BLOB SUB_TYPE 0",
     "BLOB SUB_TYPE TEXT CHARACTER SET UTF8", "FLOAT", "DOUBLE PRECISION"},
    {"SQLite", "TEXT", "TEXT", "NUMERIC", "BLOB", "TEXT", "REAL", "REAL"},
};

// One open connection with what it leaves behind. Each object has a temporary directory of its
// own, so two SQLite sides are two separate files even when their tables share a name; two sides
// on one server share its database and need different table names.
struct Opened {
    std::unique_ptr<TDBConnection> Conn;
    QTemporaryDir Dir;
    // Tables to drop at the end, in the order they are listed: a table that references another has
    // to stand before it, or the engine refuses to drop the parent.
    QStringList Dropped;
    // The body runs before the members are destroyed, so the connection is still there for the
    // drops. It also runs when an ASSERT leaves the test early. Results are ignored: a failed DROP
    // must not hide what the test itself found, and the next run drops leftovers before it
    // creates.
    ~Opened()
    {
        // Conn is null when OpenEngine was never called on this object, and not connected when the
        // open failed; neither has tables to drop.
        if (Conn && Conn->Connected())
            for (const QString &t : Dropped) {
                QSqlQuery q(Conn->Database());
                q.exec(QStringLiteral("DROP TABLE ") + t);
            }
    }
};

// The connection settings of a server, or none when they are not to be had. SQLite answers with
// default settings, as a file needs no server; the return after the switch is reached just for a
// value outside the enum.
std::optional<qvtest::TServerSettings> SettingsOf(TEngine e)
{
    switch (e) {
    case PG: return qvtest::PostgresSettings();
    case My: return qvtest::MariaDbSettings();
    case FB: return qvtest::FirebirdSettings();
    case Lite: return qvtest::TServerSettings{};
    }
    return std::nullopt;
}

// database: another database of the engine's server than the test's own.
bool OpenEngine(TEngine e, Opened &o, QString *error, const QString &database = {})
{
    // A connection already held by o is replaced, so its list of dropped tables would then apply
    // to the new one; the tests open each Opened once.
    o.Conn = std::make_unique<TDBConnection>();
    if (e == Lite) {
        // The file lives in the object's own temporary directory and starts out empty, which is
        // why the SQLite sides need no cleanup of their own.
        o.Conn->Params << QStringLiteral("DriverID=SQLite") << QStringLiteral("Database=") + o.Dir.filePath(QStringLiteral("s.db"));
        return o.Conn->Open(error);
    }
    // The optional is dereferenced below without a check, so a caller has to pass the engine
    // through QV_REQUIRE_SERVER first, as the tests here do.
    auto s = SettingsOf(e);
    if (!database.isEmpty())
        s->Database = database;
    if (!qvtest::OpenServerConnection(*o.Conn, QString::fromLatin1(Engines[e].DriverId), *s, error))
        return false;
    // The character set is a connection parameter and takes effect when the connection opens, so
    // the connection the helper opened is closed, given UTF8 and opened again. Without it the
    // fixture's accented and Chinese text would depend on the default character set.
    if (e == FB) {
        o.Conn->Close();
        o.Conn->SetParam(QStringLiteral("CharacterSet"), QStringLiteral("UTF8"));
        return o.Conn->Open(error);
    }
    return true;
}

// The source lists (k1, k2, v, amount, data, note, ratio, big); the target the same columns in another order.
void CreateFixture(TEngine e, Opened &o, const QString &table, bool target)
{
    // Builds one side of the round trip: drops a leftover table, creates it with the engine's own
    // types, then inserts the rows for that side. The INSERT names its columns, so one statement
    // text serves both column orders.
    const TEngineDef &d = Engines[e];
    QSqlQuery drop(o.Conn->Database());
    // The result is ignored on purpose: on a first run there is no such table and the DROP fails.
    drop.exec(QStringLiteral("DROP TABLE ") + table);
    auto col = [](const char *name, const char *type) { return QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(type)); };
    // NOT NULL is spelled out because Firebird refuses a primary key over nullable columns and
    // SQLite would otherwise accept NULL in one.
    const QString k1 = col("k1", d.Key) + QStringLiteral(" NOT NULL"), k2 = QStringLiteral("k2 INTEGER NOT NULL");
    const QString v = col("v", d.Text), amount = col("amount", d.Number), data = col("data", d.Bytes);
    const QString note = col("note", d.Blob), ratio = col("ratio", d.Single), big = col("big", d.Double);
    // The target starts with big and ends with k1, the source the other way round. A compare that
    // paired columns by position would set text against floating point, so the test passes just
    // when columns are paired by name.
    const QStringList cols = target ? QStringList{big, data, amount, note, v, k2, ratio, k1}
                                    : QStringList{k1, k2, v, amount, data, note, ratio, big};
    // The key is declared as (k1, k2) on both sides, although the target's columns list k2 before
    // k1; the detected key is expected to follow the declaration.
    Exec(o.Conn->Database(), QStringLiteral("CREATE TABLE %1 (%2, PRIMARY KEY (k1, k2))").arg(table, cols.join(QStringLiteral(", "))));
    o.Dropped << table;
    // PostgreSQL has no X'..' literal for BYTEA, so the hex goes through decode: 00ff becomes
    // decode('00ff', 'hex') there and X'00ff' on the other three.
    const QString bytes = e == PG ? QStringLiteral("decode('%1', 'hex')") : QStringLiteral("X'%1'");
    // A null pointer stands for SQL NULL, which keeps it apart from the string "NULL" in the
    // target's row a/2. K2 is a plain int and cannot be NULL. Numbers are kept as text so that
    // 1e20 and its long spelling reach the engine as written.
    struct Row { const char *K1; int K2; const char *V; const char *Amount; const char *Hex; const char *Note; const char *Ratio; const char *Big; };
    // Source: A/3, a/1, a/2, b/1, é中/1. Target: A/3, a/1, a/2 (v 'NULL'), é中/1 (other amount and bytes), z/9.
    // 1e20 and 100000000000000000000 are one number, as are 1000000.00 and 1e6.
    const std::vector<Row> source = {{"A", 3, "upper", "1.00", nullptr, "blob A", "0.1", "1e20"},
                                     {"a", 1, "same", "1000000.00", "00ff", "blob \xc3\xa9\xe4\xb8\xad", "0.3", "100000000000000000000"},
                                     {"a", 2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
                                     {"b", 1, "src only", "0.00", "0a", "only", "0.1", "1e20"},
                                     {"\xc3\xa9\xe4\xb8\xad", 1, "unicode", "2.25", "01", "u", "0.25", "0.1"}};
    // Row by row against the source: A/3 and a/1 spell the same numbers differently (1 for 1.00,
    // 1e6 for 1000000.00) and must count as equal; a/2 and é中/1 differ; b/1 is missing and z/9 is
    // extra. That makes two equal, two changed, one to insert and one to delete.
    const std::vector<Row> targetRows = {{"A", 3, "upper", "1", nullptr, "blob A", "0.1", "100000000000000000000"},
                                         {"a", 1, "same", "1e6", "00ff", "blob \xc3\xa9\xe4\xb8\xad", "0.3", "1e20"},
                                         {"a", 2, "NULL", nullptr, nullptr, nullptr, nullptr, nullptr},
                                         {"\xc3\xa9\xe4\xb8\xad", 1, "unicode", "2.5", "02", "u", "0.25", "0.1"},
                                         {"z", 9, "tgt only", "1", nullptr, "z", "1", "1"}};
    // Puts quotes around the text without doubling a quote inside it, so the fixture's strings
    // must not contain one.
    auto text = [](const char *t) { return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("NULL"); };
    const TSQLDialect dialect = o.Conn->Dialect();
    // Numbers are written by the product's own DCSqlValue from a decimal value, so each engine
    // gets the literal form its dialect takes.
    auto number = [dialect](const char *t) {
        return t ? DCSqlValue(DCValueFromText(t, TDCForm::Decimal), dialect) : QStringLiteral("NULL");
    };
    for (const Row &r : target ? targetRows : source) {
        // All nine values go in with one arg call, which replaces the places in a single pass; a
        // value holding a percent sign and a digit would not be taken for another place.
        const QString sql = QStringLiteral("INSERT INTO %1 (k1, k2, v, amount, data, note, ratio, big) VALUES (%2, %3, %4, %5, %6, %7, %8, %9)")
                                .arg(table, text(r.K1), QString::number(r.K2), text(r.V), number(r.Amount),
                                     r.Hex ? bytes.arg(QString::fromLatin1(r.Hex)) : QStringLiteral("NULL"), text(r.Note),
                                     number(r.Ratio), number(r.Big));
        Exec(o.Conn->Database(), sql);
    }
}

// Name becomes the suffix of the test's name, where GoogleTest allows letters, digits and
// underscores and wants each name once; hence PostgreSQL_to_MariaDB and no spaces or arrows.
struct Pair { TEngine Source; TEngine Target; const char *Name; };

class DataCompareServer : public ::testing::TestWithParam<Pair> {};

// The full round trip: create both sides, compare, check the differences by key and by column,
// apply the script to the target, and compare again. The second compare reads both tables afresh,
// so it checks what the target really stored and not what the script meant to store.
TEST_P(DataCompareServer, ScriptOnTheTargetLeavesNoDifference)
{
    const Pair p = GetParam();
    // Both servers are asked for before either is opened, because OpenEngine takes the settings
    // for granted. SQLite is left out of the check as it has no server.
    for (TEngine e : {p.Source, p.Target})
        if (e != Lite)
            QV_REQUIRE_SERVER(SettingsOf(e), Engines[e].DriverId);
    // Declared before the results, so both connections outlive what is read through them.
    Opened src, tgt;
    QString error;
    ASSERT_TRUE(OpenEngine(p.Source, src, &error)) << error.toStdString();
    ASSERT_TRUE(OpenEngine(p.Target, tgt, &error)) << error.toStdString();
    // The two names differ because a pair on one engine opens the same database twice; with one
    // name, creating the target would drop the source.
    CreateFixture(p.Source, src, QStringLiteral("dc_src"), false);
    CreateFixture(p.Target, tgt, QStringLiteral("dc_tgt"), true);

    const TDCRunResult r = Compare(*src.Conn, QStringLiteral("dc_src"), *tgt.Conn, QStringLiteral("dc_tgt"));
    ASSERT_EQ(int(r.Status), int(TDCRunStatus::Completed)) << r.Error.toStdString();
    // Lower case on both sides: Firebird keeps unquoted names in capitals and reports K1,K2.
    EXPECT_EQ(r.KeyColumns.join(QLatin1Char(',')).toLower(), QStringLiteral("k1,k2"));
    EXPECT_TRUE(r.SourceOnlyColumns.isEmpty() && r.TargetOnlyColumns.isEmpty());
    // Each difference becomes "kind:key" so that one list comparison covers the kind, the key and
    // the order. Here 0 is a row the target lacks, 1 a row just the target has and 2 a row that
    // differs.
    QStringList seen;
    for (const TDCDiffRow &d : r.Rows)
        seen << QString::number(d.Kind) + QLatin1Char(':') + d.Key;
    // A sorts before a by code point whatever the collation; the target-only row comes last.
    EXPECT_EQ(seen, QStringList({QStringLiteral("2:a, 2"), QStringLiteral("0:b, 1"),
                                 QString::fromUtf8("2:\xc3\xa9\xe4\xb8\xad, 1"), QStringLiteral("1:z, 9")}));
    // An ASSERT, as the lines below index into the rows.
    ASSERT_EQ(r.Rows.size(), 4u);
    // One flag for each column in the source's order: k1, k2, v, amount, data, note, ratio, big.
    // Row 0 is a/2, where just v differs, NULL against the four letters.
    EXPECT_EQ(r.Rows[0].Changed, std::vector<bool>({false, false, true, false, false, false, false, false}))
        << "NULL against 'NULL' only";
    // Row 2 is é中/1: flag 3 is the amount, 2.25 against 2.5, and flag 4 the bytes, 01 against 02.
    // Its 0.25 and 0.1 stay equal although the engines hold them in different float types.
    EXPECT_EQ(r.Rows[2].Changed, std::vector<bool>({false, false, false, true, true, false, false, false})) << "2.25 <> 2.5";

    // The counts follow from the rows above: b/1 is inserted, a/2 and é中/1 are updated and z/9 is
    // deleted.
    const TDCScript s = Script(r, *tgt.Conn, QStringLiteral("dc_tgt"));
    EXPECT_EQ(s.Inserts, 1);
    EXPECT_EQ(s.Updates, 2);
    EXPECT_EQ(s.Deletes, 1);
    ApplyScript(*tgt.Conn, s.Text);
    const TDCRunResult again = Compare(*src.Conn, QStringLiteral("dc_src"), *tgt.Conn, QStringLiteral("dc_tgt"));
    ASSERT_EQ(int(again.Status), int(TDCRunStatus::Completed)) << again.Error.toStdString();
    QStringList left;
    for (const TDCDiffRow &d : again.Rows)
        left << QString::number(d.Kind) + QLatin1Char(':') + d.Key;
    // The script's text goes into the message, because a value that did not survive the trip is
    // easiest to find in the literal that wrote it.
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString() << "\n" << s.Text.toStdString();
    EXPECT_TRUE(again.SourceOnlyColumns.isEmpty() && again.TargetOnlyColumns.isEmpty());
}

// Four of the pairs stay within server engines of different makes or cross to SQLite in one
// direction each, so that each of the four engines is a source and a target of another engine at
// least once.
INSTANTIATE_TEST_SUITE_P(Engines, DataCompareServer,
                         ::testing::Values(Pair{PG, PG, "PostgreSQL"}, Pair{My, My, "MariaDB"}, Pair{FB, FB, "Firebird"},
                                           Pair{PG, My, "PostgreSQL_to_MariaDB"}, Pair{My, FB, "MariaDB_to_Firebird"},
                                           Pair{FB, PG, "Firebird_to_PostgreSQL"}, Pair{Lite, FB, "SQLite_to_Firebird"},
                                           Pair{PG, Lite, "PostgreSQL_to_SQLite"}, Pair{Lite, My, "SQLite_to_MariaDB"}),
                         [](const ::testing::TestParamInfo<Pair> &i) { return std::string(i.param.Name); });

// Keys on the servers' own catalogues: the primary key, else one unique key on
// NOT NULL columns of the table's own schema, else a refusal.
TEST(DataCompareServerKeys, DetectsKeysInTheTablesSchema)
{
    // The same three tables on each server, since each keeps its keys in catalogues of its own.
    // SQLite has no part in this test.
    for (TEngine e : {PG, My, FB}) {
        QV_REQUIRE_SERVER(SettingsOf(e), Engines[e].DriverId);
        Opened o;
        QString error;
        ASSERT_TRUE(OpenEngine(e, o, &error)) << error.toStdString();
        const QSqlDatabase db = o.Conn->Database();
        const TSQLDialect d = o.Conn->Dialect();
        // Leftovers of a run that was stopped are dropped first; an error here just means there
        // were none.
        for (const char *t : {"dck_pk", "dck_uq", "dck_none"}) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(t)));
        }
        // In dck_pk the key is declared as (b, a), against the order of the columns, with a second
        // UNIQUE beside it. In dck_uq the UNIQUE on n comes first but n may be NULL, and such a
        // key can hold several rows of NULL, so it cannot tell rows apart; code is the one
        // expected.
        ExecAll(db, {QStringLiteral("CREATE TABLE dck_pk (a INTEGER NOT NULL, b INTEGER NOT NULL, c INTEGER, PRIMARY KEY (b, a), UNIQUE (c))"),
                     QStringLiteral("CREATE TABLE dck_uq (x INTEGER, n INTEGER, code VARCHAR(10) NOT NULL, UNIQUE (n), UNIQUE (code))"),
                     QStringLiteral("CREATE TABLE dck_none (x INTEGER, y INTEGER)")});
        o.Dropped << QStringLiteral("dck_pk") << QStringLiteral("dck_uq") << QStringLiteral("dck_none");
        struct Case { const char *Typed; QStringList Key; };
        // The column order in Key counts: b before a, as the key declares it. For dck_none an
        // empty list is expected together with Ok, so finding no key is a result and not an error.
        const Case cases[] = {{"dck_pk", {"b", "a"}}, {"dck_uq", {"code"}}, {"dck_none", {}}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.Typed);
            // The name goes through the same lookup as one typed by the user: it is matched
            // against the listed tables, which on Firebird are in capitals, before the key is
            // looked up.
            const TDCTable t = DCResolveTable(QString::fromLatin1(c.Typed), DCListTables(db, d), d);
            const TDCKeyResult k = DCDetectKeyColumns(db, d, t);
            ASSERT_TRUE(k.Ok) << Engines[e].DriverId << " " << k.Error.toStdString();
            QStringList lower;
            for (const QString &n : k.Columns)
                lower << n.toLower();
            EXPECT_EQ(lower, c.Key) << Engines[e].DriverId << " " << c.Typed;
        }
        // The schema part runs on PostgreSQL alone, inside the same connection, while the first
        // dck_none still exists without a key.
        if (e == PG) {
            // A table of the same name in another schema has its own key.
            QSqlQuery q(db);
            // Removes a schema left by a run that stopped before the last line of this block; the
            // error of a first run is ignored.
            q.exec(QStringLiteral("DROP SCHEMA dck_other CASCADE"));
            ExecAll(db, {QStringLiteral("CREATE SCHEMA dck_other"),
                         QStringLiteral("CREATE TABLE dck_other.dck_none (z INTEGER PRIMARY KEY)")});
            // With the schema named, the key must be z, from the table in that schema.
            const TDCKeyResult other = DCDetectKeyColumns(db, d, {QStringLiteral("dck_other"), QStringLiteral("dck_none"), {}});
            EXPECT_EQ(other.Columns, QStringList({"z"}));
            // With an empty schema, the table meant is the one created without a schema above. If
            // the lookup went by table name alone it would return z here, and the sync would use a
            // column this table does not have.
            const TDCKeyResult mine = DCDetectKeyColumns(db, d, {QString(), QStringLiteral("dck_none"), {}});
            EXPECT_TRUE(mine.Columns.isEmpty()) << mine.Columns.join(QLatin1Char(',')).toStdString();
            // Dropped by hand, as the Opened object's cleanup knows how to drop tables but not a
            // schema.
            Exec(db, QStringLiteral("DROP SCHEMA dck_other CASCADE"));
        }
    }
}

// The ids in table, read through a new connection (SQLite: through the file's own).
std::vector<int> Ids(TEngine e, Opened &lite, const QString &table)
{
    // A second connection sees what was committed and nothing else, and it still works when the
    // test has ended the first session. For SQLite the connection that wrote the rows is used.
    Opened o;
    QString error;
    if (e != Lite) {
        // EXPECT and not ASSERT: GoogleTest's ASSERT returns without a value, which a function
        // returning a vector does not allow.
        EXPECT_TRUE(OpenEngine(e, o, &error)) << error.toStdString();
    }
    std::vector<int> out;
    // Picks the connection first and then asks it for its database; o was never opened in the
    // SQLite case.
    QSqlQuery q((e == Lite ? lite : o).Conn->Database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(table))) << q.lastError().text().toStdString();
    while (q.next())
        out.push_back(q.value(0).toInt());
    return out;
}

// Ends the session of db from a second connection, as a server restart would.
void EndSession(TEngine e, const QSqlDatabase &db, qint64 myId)
{
    // The killer has to be a separate connection, as db is in the middle of a script when this is
    // called. It is closed when the function returns, before the script sends its next statement.
    Opened killer;
    QString error;
    ASSERT_TRUE(OpenEngine(e, killer, &error)) << error.toStdString();
    // PostgreSQL's id is read from the driver's own handle, so no query has to be sent on the busy
    // connection. MariaDB's is passed in, having been asked for before the script began.
    const qint64 id = e == PG ? NativeSessionId(db) : myId;
    // Covers PostgreSQL and MariaDB, the two engines the test below loses a server on; another
    // engine would be sent MariaDB's KILL.
    Exec(killer.Conn->Database(), e == PG ? QStringLiteral("SELECT pg_terminate_backend(%1)").arg(id)
                                          : QStringLiteral("KILL CONNECTION %1").arg(id));
}

// The script runs in one transaction where the engine can take it back: a
// statement that fails midway, or a server lost midway, leaves the table as it
// was; on MariaDB the statements before the failure stay and the report says so.
TEST(DataCompareServerSync, StopsAtTheFirstFailureAndSaysWhatRan)
{
    // The report's wording is checked word for word below, so the language is set and not left to
    // the system's locale.
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    // LoseServer chooses between two failures of the third statement: a key that is already there,
    // or a session that has been ended. The checks on counts and line are the same for both.
    struct Case { TEngine Engine; bool LoseServer; const char *Name; };
    const Case cases[] = {{PG, false, "PostgreSQL, a statement fails"}, {PG, true, "PostgreSQL, the server goes away"},
                          {FB, false, "Firebird, a statement fails"},   {Lite, false, "SQLite, a statement fails"},
                          {My, false, "MariaDB, a statement fails"},    {My, true, "MariaDB, the server goes away"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Engine != Lite)
            QV_REQUIRE_SERVER(SettingsOf(c.Engine), Engines[c.Engine].DriverId);
        Opened o;
        QString error;
        ASSERT_TRUE(OpenEngine(c.Engine, o, &error)) << error.toStdString();
        const QSqlDatabase db = o.Conn->Database();
        QSqlQuery drop(db);
        drop.exec(QStringLiteral("DROP TABLE dcs_t"));
        // The row with id 1 is what the script's third statement collides with, and also what must
        // remain alone after a rollback.
        ExecAll(db, {QStringLiteral("CREATE TABLE dcs_t (id INTEGER PRIMARY KEY, v VARCHAR(20))"),
                     QStringLiteral("INSERT INTO dcs_t (id, v) VALUES (1, 'a')")});
        // Stays -1 for the other engines, where EndSession does not read it.
        qint64 myId = -1;
        // Asked before the script starts: once it runs, the connection belongs to the script.
        if (c.Engine == My) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next());
            myId = q.value(0).toLongLong();
        }
        // The third statement fails on its own (a repeated key), or is sent to a server that went away.
        const QString third = c.LoseServer ? QStringLiteral("(5, 'e')") : QStringLiteral("(1, 'dup')");
        const QString script = QStringLiteral("-- Data Sync Script: dcs_t\n\n"
                                              "INSERT INTO dcs_t (id,v) VALUES (2,'b');\n"
                                              "INSERT INTO dcs_t (id,v) VALUES (3,'c');\n"
                                              "INSERT INTO dcs_t (id,v) VALUES %1;\n"
                                              "INSERT INTO dcs_t (id,v) VALUES (4,'d');\n\n"
                                              "-- DELETE (decommenta per rimuovere righe in eccesso nel target):\n"
                                              "-- DELETE FROM dcs_t WHERE id = 1;\n")
                                   .arg(third);
        // Records each index the callback is given, to show which statements were started.
        std::vector<int> seen;
        // The callback gets a statement's index before that statement is sent. At index 2 two
        // statements have run, and ending the session there makes the third one the first to meet
        // the closed connection.
        const TDCSyncReport r = DCRunSyncScript(db, o.Conn->Dialect(), script, nullptr, [&](int i, int) {
            seen.push_back(i);
            if (c.LoseServer && i == 2)
                EndSession(c.Engine, db, myId);
        });
        // Ran counts statements that went through (indexes 0 and 1), while FailedIndex counts from
        // 0 and so is 2. The text shown to the user counts from 1 and says "Statement 3 of 4".
        EXPECT_EQ(r.Total, 4);
        EXPECT_EQ(r.Ran, 2);
        EXPECT_EQ(r.FailedIndex, 2);
        EXPECT_EQ(r.FailedLine, 5);
        EXPECT_EQ(seen, std::vector<int>({0, 1, 2})) << "nothing is tried after the failure";
        const QString text = DCSyncReportText(r);
        // The engine's own error follows the position directly, so the message can be checked
        // without knowing each engine's words; the next check makes sure it is not empty.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Statement 3 of 4 (line 5) failed: ") + r.Error)) << text.toStdString();
        EXPECT_FALSE(r.Error.isEmpty());
        // On MariaDB the script is not run as one transaction, so ids 2 and 3 stay beside the
        // seeded 1. Of 4 statements 2 ran and 1 failed, which leaves the 1 the report says was not
        // run.
        if (c.Engine == My) {
            EXPECT_FALSE(r.Transactional);
            EXPECT_EQ(int(r.Outcome), int(TDCSyncOutcome::PartlyApplied));
            EXPECT_TRUE(text.endsWith(QStringLiteral("\nThe 2 statements before it were applied and stay; the 1 after it were not run.")))
                << text.toStdString();
            EXPECT_EQ(Ids(c.Engine, o, QStringLiteral("dcs_t")), std::vector<int>({1, 2, 3}));
        } else {
            // The other three take the whole script back: the two INSERTs that had succeeded are
            // gone and just the seeded row is left. When the PostgreSQL session is ended, the
            // server itself rolls its open transaction back.
            EXPECT_TRUE(r.Transactional);
            EXPECT_EQ(int(r.Outcome), int(TDCSyncOutcome::NothingApplied));
            EXPECT_TRUE(text.endsWith(QStringLiteral("\nThe transaction was rolled back: nothing was applied (the 2 statements before it were taken back).")))
                << text.toStdString();
            EXPECT_EQ(Ids(c.Engine, o, QStringLiteral("dcs_t")), std::vector<int>({1}));
        }
        // The table is dropped through a fresh connection because the first may have been ended by
        // the test. That is also why it is not put on the first one's list of tables to drop.
        Opened cleanup;
        if (c.Engine != Lite && OpenEngine(c.Engine, cleanup, &error)) {
            QSqlQuery q(cleanup.Conn->Database());
            q.exec(QStringLiteral("DROP TABLE dcs_t"));
        }
    }
}

// The smallest tables of forms real schemas use, each synced into a target of its own: the
// script writes every value as the target's column takes it, leaves out what the engine
// computes, puts parents before their children, and names up front the rows the target's
// collation cannot hold beside others; a second compare then finds only those.
TEST(DataCompareServerSync, WritesEachValueAsTheTargetColumnTakesIt)
{
    // One schema form for each case. A null TargetDdl means the target is created with the
    // source's DDL, and null TargetRows means the target starts empty.
    struct Case {
        const char *Name;
        TEngine Source, Target;
        const char *SourceDdl, *TargetDdl; // %1 the table
        const char *SourceRows, *TargetRows;
        // The order matters, as it is compared with both the compare's list and the rows left
        // after the sync: "B" stands before "a" by code point.
        QStringList Refused; // keys the run names as not insertable beside another
    };
    // The table references itself, so the order of the INSERTs decides whether the script goes
    // through on engines that check row by row. %1 appears twice and one arg call fills both.
    const char *const selfRef = "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, parent INTEGER REFERENCES %1 (id), name VARCHAR(10))";
    // Children stand before their parents here, which PostgreSQL accepts because it checks the
    // references at the end of the statement. In key order the sync would begin with row 1, whose
    // parent 3 needs 5, which needs 2; so 2, 5, 3, 1 and then 6 is the order that works, and 4,
    // its own parent, can go anywhere.
    const char *const family = "INSERT INTO %1 (id, parent, name) VALUES (1, 3, 'leaf'), (2, NULL, 'root'), (3, 5, 'mid'), (4, 4, 'self'),"
                               " (5, 2, 'top'), (6, 1, 'low')";
    // The same rows one by one, parents first, for the engines that check each row as it comes.
    const char *const familyInOrder = "INSERT INTO %1 VALUES (2, NULL, 'root'); INSERT INTO %1 VALUES (5, 2, 'top');"
                                      " INSERT INTO %1 VALUES (3, 5, 'mid'); INSERT INTO %1 VALUES (1, 3, 'leaf');"
                                      " INSERT INTO %1 VALUES (4, 4, 'self'); INSERT INTO %1 VALUES (6, 1, 'low')";
    // Two cases traced. Generated column: the source's row 2 has a = 5 and b = 10, the target's a
    // = 3 and b = 6; the script may set a alone, and the engine then makes b 10. Unique change:
    // row 1 wants 'ABC' while the target's row 3 holds 'abc', so row 1 stays out; row 2 goes from
    // 'own' to 'Own', which collides with nobody but itself, and row 3 becomes 'q'.
    const Case cases[] = {
        {"pg_generated", PG, PG, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, a INTEGER, b INTEGER GENERATED ALWAYS AS (a * 2) STORED)", nullptr,
         "INSERT INTO %1 (id, a) VALUES (1, 1), (2, 5)", "INSERT INTO %1 (id, a) VALUES (2, 3)", {}},
        {"my_generated", My, My, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, a INTEGER, b INTEGER AS (a * 2) PERSISTENT, c INTEGER AS (a + 1) VIRTUAL)",
         nullptr, "INSERT INTO %1 (id, a) VALUES (1, 1), (2, 5)", "INSERT INTO %1 (id, a) VALUES (2, 3)", {}},
        {"lite_generated", Lite, Lite, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, a INTEGER, b INTEGER GENERATED ALWAYS AS (a * 2) STORED)",
         nullptr, "INSERT INTO %1 (id, a) VALUES (1, 1), (2, 5)", "INSERT INTO %1 (id, a) VALUES (2, 3)", {}},
        {"fb_computed", FB, FB, "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, a INTEGER, b COMPUTED BY (a * 2))", nullptr,
         "INSERT INTO %1 (id, a) VALUES (1, 1); INSERT INTO %1 (id, a) VALUES (2, 5)", "INSERT INTO %1 (id, a) VALUES (2, 3)", {}},
        {"my_tinyint_to_pg_boolean", My, PG, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, f TINYINT(1), g BOOLEAN)",
         "CREATE TABLE %1 (id INTEGER PRIMARY KEY, f BOOLEAN, g BOOLEAN)", "INSERT INTO %1 VALUES (1, 1, 0), (2, 0, 1), (3, NULL, NULL)",
         "INSERT INTO %1 VALUES (2, TRUE, TRUE)", {}},
        {"pg_bits_to_my", PG, My, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, b BIT(4), v BIT VARYING(8))",
         "CREATE TABLE %1 (id INTEGER PRIMARY KEY, b BIT(4), v BIT(8))",
         "INSERT INTO %1 VALUES (1, B'0101', B'00000001'), (2, B'1111', B'10000000'), (3, NULL, NULL)",
         "INSERT INTO %1 VALUES (2, b'0000', b'1')", {}},
        {"my_bits_to_pg", My, PG, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, b BIT(4), w BIT(12))", "CREATE TABLE %1 (id INTEGER PRIMARY KEY, b BIT(4), w BIT(12))",
         "INSERT INTO %1 VALUES (1, b'0101', b'100000000001'), (2, b'1111', b'0'), (3, NULL, NULL)", "INSERT INTO %1 VALUES (2, B'0000', B'000000000001')", {}},
        {"pg_parents_first", PG, PG, selfRef, nullptr, family, nullptr, {}},
        {"my_parents_first", My, My, selfRef, nullptr, familyInOrder, nullptr, {}},
        {"fb_parents_first", FB, FB, selfRef, nullptr, familyInOrder, nullptr, {}},
        // Names the drivers mangle: Firebird's reads UTF-8 as Latin-1, SQLite's drops the quote.
        {"fb_names_outside_ascii", FB, FB, "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, \"na\xc3\xafve\" INTEGER, \"a\"\"b\" VARCHAR(5))",
         nullptr, "INSERT INTO %1 VALUES (1, 1, 'x'); INSERT INTO %1 VALUES (2, 2, 'y')", "INSERT INTO %1 VALUES (2, 3, 'z')", {}},
        {"lite_quoted_names", Lite, Lite, "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, \"na\xc3\xafve\" INTEGER, \"a\"\"b\" VARCHAR(5))",
         nullptr, "INSERT INTO %1 VALUES (1, 1, 'x'), (2, 2, 'y')", "INSERT INTO %1 VALUES (2, 3, 'z')", {}},
        // SQLite keeps a CHAR's trailing blanks, which a CHAR elsewhere does not count.
        {"lite_char_to_pg", Lite, PG, "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, c CHAR(6), v VARCHAR(6))", nullptr,
         "INSERT INTO %1 VALUES (1, 'trail ', 'trail '), (2, 'ab', 'ab')", "INSERT INTO %1 VALUES (2, 'ab', 'ab')", {}},
        {"my_varbinary_to_fb_octets", My, FB, "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, b VARBINARY(16), c BINARY(4))",
         "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, b VARCHAR(16) CHARACTER SET OCTETS, c CHAR(4) CHARACTER SET OCTETS)",
         "INSERT INTO %1 VALUES (1, X'be27f17f5a85f048', X'00ff0000'), (2, X'00', X'01020304')", "INSERT INTO %1 VALUES (2, X'01', X'01020304')", {}},
        // SQLite keeps a timestamp as the text written, with the zeros of its fraction.
        {"lite_stamp_to_pg", Lite, PG, "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, t TIMESTAMP)", nullptr,
         "INSERT INTO %1 VALUES (1, '1000-01-01 00:00:00.000'), (2, '2000-02-29 12:30:45.120')", nullptr, {}},
        // Firebird keeps a tenth of a millisecond and refuses a literal with microseconds.
        {"pg_microseconds_to_fb", PG, FB, "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, t TIMESTAMP, h TIME)", nullptr,
         "INSERT INTO %1 VALUES (1, '2026-12-29 14:56:01.904766', '10:11:12.123456'), (2, '2000-01-01 00:00:00.00005', '00:00:00.99999')",
         "INSERT INTO %1 VALUES (2, '2000-01-01 00:00:00.0001', '00:00:00')", {}},
        // A reference read as a date beside the key read as SQLite's text: the parent still goes first.
        {"lite_dates_parents_first", Lite, PG, "CREATE TABLE %1 (k DATE NOT NULL PRIMARY KEY, up DATE REFERENCES %1 (k))", nullptr,
         "INSERT INTO %1 VALUES ('1958-12-02', NULL), ('1905-07-13', '1958-12-02')", nullptr, {}},
        // MariaDB numbers a 0 written into AUTO_INCREMENT unless told not to: the row of 1 then collided.
        {"pg_identity_zero_to_my", PG, My, "CREATE TABLE %1 (id INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, v INTEGER)",
         "CREATE TABLE %1 (id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY, v INTEGER)", "INSERT INTO %1 VALUES (0, 1), (1, 2), (-1, 3)", nullptr, {}},
        // A unique key beside the compared one holds its twins apart on SQLite, not in a case-blind MariaDB column.
        {"lite_unique_twins_to_my", Lite, My, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, u VARCHAR(10) UNIQUE, v INTEGER)",
         "CREATE TABLE %1 (id INTEGER PRIMARY KEY, u VARCHAR(10) UNIQUE, v INTEGER) COLLATE utf8mb4_general_ci",
         "INSERT INTO %1 VALUES (1, 'ABC', 1), (2, 'abc', 2), (3, NULL, 3), (4, NULL, 4), (5, 'held', 5), (6, 'x', 6)",
         "INSERT INTO %1 VALUES (7, 'HELD', 7)", {"2", "5"}},
        // A change to a unique text that a case-blind target holds in another row stays out; one to the row's own
        // value in another case goes in.
        {"lite_unique_change_to_my", Lite, My, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, u VARCHAR(10) UNIQUE)",
         "CREATE TABLE %1 (id INTEGER PRIMARY KEY, u VARCHAR(10) UNIQUE) COLLATE utf8mb4_general_ci",
         "INSERT INTO %1 VALUES (1, 'ABC'), (2, 'Own'), (3, 'q')", "INSERT INTO %1 VALUES (1, 'x'), (2, 'own'), (3, 'abc')", {"1"}},
        // Firebird's unique index over two columns holds (v, NULL) twice equal, and a row it holds already; a key
        // all of NULL it holds apart.
        {"lite_unique_nulls_to_fb", Lite, FB, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, d DATE, v INTEGER, UNIQUE (d, v))",
         "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, d DATE, v INTEGER, UNIQUE (d, v))",
         "INSERT INTO %1 VALUES (1, '2028-04-18', NULL), (2, '2028-04-18', NULL), (3, NULL, NULL), (4, NULL, NULL), (5, '2028-04-19', 1),"
         " (6, '2028-04-20', NULL)",
         "INSERT INTO %1 VALUES (7, '2028-04-20', NULL)", {"2", "6"}},
        {"pg_case_twins_to_my", PG, My, "CREATE TABLE %1 (k VARCHAR(10) PRIMARY KEY, v INTEGER)",
         "CREATE TABLE %1 (k VARCHAR(10) PRIMARY KEY, v INTEGER) COLLATE utf8mb4_general_ci",
         "INSERT INTO %1 VALUES ('A', 1), ('a', 2), ('b', 3), ('B', 4), ('c', 5)", "INSERT INTO %1 VALUES ('b', 3)", {"B", "a"}},
    };
    // Each case goes through compare, script and second compare under the same two table names, so
    // create has to clear what an earlier case left on the same server.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        for (TEngine e : {c.Source, c.Target})
            if (e != Lite)
                QV_REQUIRE_SERVER(SettingsOf(e), Engines[e].DriverId);
        Opened src, tgt;
        QString error;
        ASSERT_TRUE(OpenEngine(c.Source, src, &error)) << error.toStdString();
        ASSERT_TRUE(OpenEngine(c.Target, tgt, &error)) << error.toStdString();
        // Different names for the two sides, since several cases have both on one server's
        // database.
        const QString from = QStringLiteral("dcv_s"), into = QStringLiteral("dcv_t");
        // Drops, creates and fills one side. DDL and rows are read as UTF-8 for the names outside
        // ASCII, and the table is noted for dropping once it has been created.
        auto create = [](Opened &o, const QString &table, const char *ddl, const char *rows) {
            QSqlQuery drop(o.Conn->Database());
            drop.exec(QStringLiteral("DROP TABLE ") + table);
            Exec(o.Conn->Database(), QString::fromUtf8(ddl).arg(table));
            o.Dropped << table;
            // Rows may hold several statements, cut at a semicolon followed by a blank, because
            // the engines are given one statement at a time. A text value in a case must not
            // contain that pair of characters.
            if (rows)
                for (const QString &r : QString::fromUtf8(rows).split(QStringLiteral("; ")))
                    Exec(o.Conn->Database(), r.arg(table));
        };
        create(src, from, c.SourceDdl, c.SourceRows);
        create(tgt, into, c.TargetDdl ? c.TargetDdl : c.SourceDdl, c.TargetRows);
        const TDCRunResult r = Compare(*src.Conn, from, *tgt.Conn, into);
        ASSERT_EQ(int(r.Status), int(TDCRunStatus::Completed)) << r.Error.toStdString();
        // Both lists must be empty, leaving just the bar between them; a failure shows the
        // unmatched source columns to its left and the target's to its right. Names with an accent
        // or a quote in them have to match up here too.
        EXPECT_EQ(r.SourceOnlyColumns.join(QLatin1Char(',')) + QLatin1Char('|') + r.TargetOnlyColumns.join(QLatin1Char(',')), QStringLiteral("|"));
        // Checked before anything is applied: the collisions have to be known from the compare and
        // not from an error of the engine.
        EXPECT_EQ(r.Colliding, c.Refused);
        const TDCScript s = Script(r, *tgt.Conn, into);
        ApplyScript(*tgt.Conn, s.Text);
        const TDCRunResult again = Compare(*src.Conn, from, *tgt.Conn, into);
        ASSERT_EQ(int(again.Status), int(TDCRunStatus::Completed)) << again.Error.toStdString();
        QStringList left;
        // A row that was announced as left out is listed by its bare key, while any other leftover
        // gets its kind in front, as in "2:5", and so can never match the expected list. A
        // target-only row keeps its kind even if its key was announced, as the script should have
        // removed it.
        for (const TDCDiffRow &d : again.Rows)
            left << (d.Kind != dkTargetOnly && r.Colliding.contains(d.Key) ? d.Key : QString::number(d.Kind) + QLatin1Char(':') + d.Key);
        EXPECT_EQ(left, c.Refused) << s.Text.toStdString();
    }
}

// A parent row the target cannot hold (a case twin in a case-blind MariaDB, a row not yet synced) takes
// the rows that reference it out of the child's script, named before the run, where the engine would stop
// on the foreign key half way. SQLite without its foreign keys on stores them.
TEST(DataCompareServer, RowsWhoseParentTheTargetLacksStayOutNamed)
{
    // The source is SQLite in all cases and holds the same rows; what varies is the target's
    // engine and whether the parents were synced before the children are compared.
    struct Case {
        const char *Name;
        TEngine Target;
        const char *ParentDdl; // the target's; %1 the table
        // Also decides the order of the test: when it is given, the parent's script is not
        // applied, so these rows are all the parents the child can find.
        const char *ParentRows; // the target's parent rows, its sync not run; or none: the parent synced first
        QStringList ParentLeftOut;
        QStringList ChildLeftOut;
    };
    // The source's parents are 1 'ABC', 2 'abc' and 3 'q'; its children point 1 to 2, 2 to 1, 3 to
    // nothing, 4 to 2 and 5 to 3. The case-blind MariaDB column cannot take parent 2, so children
    // 1 and 4 stay out. With just parent 3 in PostgreSQL, 1, 2 and 4 stay out. Child 3 has a NULL
    // reference and never needs a parent.
    const Case cases[] = {
        {"case_twin_in_my", My, "CREATE TABLE %1 (id BIGINT PRIMARY KEY, u VARCHAR(20) NOT NULL UNIQUE) COLLATE utf8mb4_general_ci",
         nullptr, {"2"}, {"1", "4"}},
        {"parent_not_synced_in_pg", PG, "CREATE TABLE %1 (id BIGINT PRIMARY KEY, u VARCHAR(20) NOT NULL UNIQUE)", "INSERT INTO %1 VALUES (3, 'q')",
         {}, {"1", "2", "4"}},
        {"case_twin_in_fb", FB, "CREATE TABLE %1 (id BIGINT NOT NULL PRIMARY KEY, u VARCHAR(20) NOT NULL UNIQUE)", nullptr, {}, {}},
        {"parent_not_synced_in_lite_keys_off", Lite, "CREATE TABLE %1 (id BIGINT PRIMARY KEY, u VARCHAR(20) NOT NULL UNIQUE)",
         "INSERT INTO %1 VALUES (3, 'q')", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Target != Lite)
            QV_REQUIRE_SERVER(SettingsOf(c.Target), Engines[c.Target].DriverId);
        Opened src, tgt;
        QString error;
        ASSERT_TRUE(OpenEngine(Lite, src, &error)) << error.toStdString();
        ASSERT_TRUE(OpenEngine(c.Target, tgt, &error)) << error.toStdString();
        // Both sides use the same names, which works because the source is a SQLite file of its
        // own.
        const QString parent = QStringLiteral("dcp_p"), child = QStringLiteral("dcp_c");
        // The child goes first, here and in the list for the destructor: a server refuses to drop
        // a table that another one still references.
        for (Opened *o : {&src, &tgt}) {
            QSqlQuery drop(o->Conn->Database());
            drop.exec(QStringLiteral("DROP TABLE ") + child);
            drop.exec(QStringLiteral("DROP TABLE ") + parent);
            o->Dropped << child << parent;
        }
        // SQLite compares text by its bytes unless told otherwise, so 'ABC' and 'abc' can both
        // stand in the UNIQUE column that a case-blind target cannot fill.
        ExecAll(src.Conn->Database(), {QStringLiteral("CREATE TABLE dcp_p (id BIGINT PRIMARY KEY, u VARCHAR(20) NOT NULL UNIQUE)"),
                                       QStringLiteral("CREATE TABLE dcp_c (id INTEGER PRIMARY KEY, k BIGINT REFERENCES dcp_p (id))"),
                                       QStringLiteral("INSERT INTO dcp_p VALUES (1, 'ABC'), (2, 'abc'), (3, 'q')"),
                                       QStringLiteral("INSERT INTO dcp_c VALUES (1, 2), (2, 1), (3, NULL), (4, 2), (5, 3)")});
        Exec(tgt.Conn->Database(), QString::fromLatin1(c.ParentDdl).arg(parent));
        // Firebird gets NOT NULL written out for its primary key. The second place takes the
        // parent's name, so the parent has to exist before this is run.
        const char *childDdl = c.Target == FB ? "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, k BIGINT REFERENCES %2 (id))"
                                              : "CREATE TABLE %1 (id INTEGER PRIMARY KEY, k BIGINT REFERENCES %2 (id))";
        Exec(tgt.Conn->Database(), QString::fromLatin1(childDdl).arg(child, parent));
        if (c.ParentRows)
            Exec(tgt.Conn->Database(), QString::fromLatin1(c.ParentRows).arg(parent));
        // The parent synced first, as the round trip does; or, with rows of its own given, the child's compare runs
        // before the parent's sync.
        const TDCRunResult p = Compare(*src.Conn, parent, *tgt.Conn, parent);
        ASSERT_EQ(int(p.Status), int(TDCRunStatus::Completed)) << p.Error.toStdString();
        EXPECT_EQ(p.Colliding, c.ParentLeftOut);
        // The parent table references nothing, so none of its rows can lack a parent, even where
        // some collide.
        EXPECT_TRUE(p.WithoutParent.isEmpty());
        // When true the child is compared while the target still lacks parents 1 and 2, the state
        // of a user who syncs the child table first.
        const bool early = c.ParentRows != nullptr;
        if (!early)
            ApplyScript(*tgt.Conn, Script(p, *tgt.Conn, parent).Text);
        const TDCRunResult r = Compare(*src.Conn, child, *tgt.Conn, child);
        ASSERT_EQ(int(r.Status), int(TDCRunStatus::Completed)) << r.Error.toStdString();
        const QStringList &childLeftOut = c.ChildLeftOut;
        EXPECT_EQ(r.WithoutParent, childLeftOut);
        const TDCScript s = Script(r, *tgt.Conn, child);
        // Each row left out has to be named in the script itself, on a comment line that ends
        // right after the key; the line break in the pattern keeps key 1 from matching a key such
        // as 12.
        for (const QString &k : childLeftOut)
            EXPECT_TRUE(s.Text.contains(QStringLiteral("-- Left out, the target holds no row it references: ") + k + QLatin1Char('\n')))
                << s.Text.toStdString();
        // With a child of a missing parent still in it, this script would stop on the foreign key;
        // that it runs to its end is half of what is tested.
        ApplyScript(*tgt.Conn, s.Text);
        const TDCRunResult again = Compare(*src.Conn, child, *tgt.Conn, child);
        ASSERT_EQ(int(again.Status), int(TDCRunStatus::Completed)) << again.Error.toStdString();
        QStringList left;
        for (const TDCDiffRow &d : again.Rows)
            left << QString::number(d.Kind) + QLatin1Char(':') + d.Key;
        // What is left must be exactly the announced rows, still missing from the target. A child
        // that was held back without need would show up here as one row too many.
        QStringList want;
        for (const QString &k : childLeftOut)
            want << QString::number(dkSourceOnly) + QLatin1Char(':') + k;
        EXPECT_EQ(left, want) << s.Text.toStdString();
    }
}

// MariaDB's zero date stands for no date, which no other engine's date types hold: a row with one is
// named and left out of the script, and so is a row that references it; MariaDB itself takes them all.
TEST(DataCompareServer, ZeroDatesStayOutNamedWhereTheTargetsDatesHoldNone)
{
    QV_REQUIRE_SERVER(SettingsOf(My), Engines[My].DriverId);
    // Unheld are the rows whose own value the target's type cannot take, WithoutParent those whose
    // value is fine but whose parent is one of the former.
    struct Case {
        const char *Name;
        TEngine Target;
        const char *Ddl; // %1 the table
        QStringList Unheld, WithoutParent;
    };
    // Row 1 has a zero timestamp, row 2 a zero date, row 3 sound dates but a reference to row 1,
    // and row 4 a NULL timestamp and no reference. PostgreSQL and Firebird therefore leave out 1
    // and 2 and, as a result, 3. SQLite's TEXT columns keep the zeros as they are written, so
    // nothing stays out there.
    const Case cases[] = {
        {"pg", PG, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, d DATE, t TIMESTAMP, p INTEGER REFERENCES %1 (id))", {"1", "2"}, {"3"}},
        {"fb", FB, "CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, d DATE, t TIMESTAMP, p INTEGER REFERENCES %1 (id))", {"1", "2"}, {"3"}},
        {"my", My, "CREATE TABLE %1 (id INT PRIMARY KEY, d DATE, t DATETIME, p INT REFERENCES %1 (id))", {}, {}},
        {"lite_text", Lite, "CREATE TABLE %1 (id INTEGER PRIMARY KEY, d TEXT, t TEXT, p INTEGER REFERENCES %1 (id))", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Target != Lite)
            QV_REQUIRE_SERVER(SettingsOf(c.Target), Engines[c.Target].DriverId);
        Opened src, tgt;
        QString error;
        ASSERT_TRUE(OpenEngine(My, src, &error)) << error.toStdString();
        ASSERT_TRUE(OpenEngine(c.Target, tgt, &error)) << error.toStdString();
        // Apart by name: MariaDB's target is the source's own database.
        const QString table = QStringLiteral("dcz_") + QLatin1String(c.Name), into = table + QStringLiteral("_t");
        // Binds each side to its own table name, so one loop clears both and notes both for
        // dropping.
        for (const auto &[o, name] : {std::pair{&src, table}, std::pair{&tgt, into}}) {
            QSqlQuery drop(o->Conn->Database());
            drop.exec(QStringLiteral("DROP TABLE ") + name);
            o->Dropped << name;
        }
        // Row 4 is the control: a NULL must not be taken for a zero date, so it has to reach all
        // four targets.
        ExecAll(src.Conn->Database(),
                {QStringLiteral("CREATE TABLE %1 (id INT PRIMARY KEY, d DATE, t DATETIME, p INT REFERENCES %1 (id))").arg(table),
                 QStringLiteral("INSERT INTO %1 VALUES (1, '2024-02-29', '0000-00-00 00:00:00', NULL), (2, '0000-00-00', '2001-09-09 01:46:40', NULL),"
                                " (3, '2020-01-01', '2020-01-01 00:00:00', 1), (4, '1999-12-31', NULL, NULL)")
                     .arg(table)});
        Exec(tgt.Conn->Database(), QString::fromLatin1(c.Ddl).arg(into));
        const TDCRunResult r = Compare(*src.Conn, table, *tgt.Conn, into);
        ASSERT_EQ(int(r.Status), int(TDCRunStatus::Completed)) << r.Error.toStdString();
        // The two reasons are kept in separate lists, so row 3 must not be counted among the rows
        // with a bad value.
        EXPECT_EQ(r.Unheld, c.Unheld);
        EXPECT_EQ(r.WithoutParent, c.WithoutParent);
        const TDCScript s = Script(r, *tgt.Conn, into);
        for (const QString &k : c.Unheld)
            EXPECT_TRUE(s.Text.contains(QStringLiteral("-- Left out, the target's type holds no such value: ") + k + QLatin1Char('\n')))
                << s.Text.toStdString();
        ApplyScript(*tgt.Conn, s.Text);
        const TDCRunResult again = Compare(*src.Conn, table, *tgt.Conn, into);
        ASSERT_EQ(int(again.Status), int(TDCRunStatus::Completed)) << again.Error.toStdString();
        QStringList left, want;
        for (const TDCDiffRow &d : again.Rows)
            left << QString::number(d.Kind) + QLatin1Char(':') + d.Key;
        // Both groups are expected to be still missing from the target, for PostgreSQL as 0:1, 0:2
        // and 0:3.
        for (const QString &k : c.Unheld + c.WithoutParent)
            want << QString::number(dkSourceOnly) + QLatin1Char(':') + k;
        // Puts the two joined lists into the order of the compare's rows. Sorting as text gives
        // key order here because the ids have one digit each.
        want.sort();
        EXPECT_EQ(left, want) << s.Text.toStdString();
    }
}

// Firebird's EMPLOYEE sample, built from the script the engine ships, synced
// into empty PostgreSQL tables of the same columns, its computed FULL_NAME and NEW_SALARY
// generated ones there: text BLOBs, round budgets, FLOAT discounts, CHAR codes, arrays and
// timestamps in keys compare clean.
TEST(DataCompareServerEmployee, FirebirdSampleSyncedToPostgreSQLComparesClean)
{
    // Both servers are asked for before the sample is built, as building it is wasted work when
    // PostgreSQL is not there to take it.
    QV_REQUIRE_SERVER(SettingsOf(FB), "FB");
    QV_REQUIRE_SERVER(SettingsOf(PG), "PG");
    // Declared before the connections, so it is destroyed after them and the database file is
    // closed before its directory is removed.
    QTemporaryDir dir;
    const QString fdb = dir.filePath(QStringLiteral("employee.fdb"));
    QString built;
    bool missing = false;
    // A sample script that is not installed skips the test, unless the run demands its servers;
    // any other failure to build it fails the test.
    if (!qvtest::BuildFirebirdEmployee(fdb, &built, &missing)) {
        if (missing && !qvtest::ServersRequired())
            GTEST_SKIP() << built.toStdString();
        FAIL() << built.toStdString();
    }

    // Nothing is put on either list of tables to drop: the Firebird file goes with its directory,
    // and the PostgreSQL side is one schema, dropped as a whole.
    Opened fb, pg;
    QString error;
    // The path of the built file takes the place of the database in the server's settings.
    ASSERT_TRUE(OpenEngine(FB, fb, &error, fdb)) << error.toStdString();
    ASSERT_TRUE(OpenEngine(PG, pg, &error)) << error.toStdString();
    QSqlQuery drop(pg.Conn->Database());
    // A run that stopped at an ASSERT leaves the schema behind, as the drop at the end is then not
    // reached; this one clears it.
    drop.exec(QStringLiteral("DROP SCHEMA dc_emp CASCADE"));
    struct Table { const char *Name; const char *Columns; };
    // The one foreign key declared here is department's on itself, which its script has to satisfy
    // by writing head departments first. The tables do not reference each other, so their order is
    // free. full_name and new_salary are generated, so the script must leave them out and
    // PostgreSQL's results must equal Firebird's.
    const Table tables[] = {
        {"country", "country VARCHAR(15) PRIMARY KEY, currency VARCHAR(10) NOT NULL"},
        {"job", "job_code VARCHAR(5), job_grade SMALLINT, job_country VARCHAR(15), job_title VARCHAR(25),"
                " min_salary NUMERIC(10,2), max_salary NUMERIC(10,2), job_requirement TEXT, language_req VARCHAR(15)[],"
                " PRIMARY KEY (job_code, job_grade, job_country)"},
        {"department", "dept_no CHAR(3) PRIMARY KEY, department VARCHAR(25), head_dept CHAR(3) REFERENCES dc_emp.department, mngr_no SMALLINT,"
                       " budget NUMERIC(12,2), location VARCHAR(15), phone_no VARCHAR(20)"},
        {"employee", "emp_no SMALLINT PRIMARY KEY, first_name VARCHAR(15), last_name VARCHAR(20), phone_ext VARCHAR(4),"
                     " hire_date TIMESTAMP, dept_no CHAR(3), job_code VARCHAR(5), job_grade SMALLINT, job_country VARCHAR(15),"
                     " salary NUMERIC(10,2), full_name VARCHAR(37) GENERATED ALWAYS AS (last_name || ', ' || first_name) STORED"},
        {"project", "proj_id CHAR(5) PRIMARY KEY, proj_name VARCHAR(20), proj_desc TEXT, team_leader SMALLINT, product VARCHAR(12)"},
        {"employee_project", "emp_no SMALLINT, proj_id CHAR(5), PRIMARY KEY (emp_no, proj_id)"},
        {"proj_dept_budget", "fiscal_year INTEGER, proj_id CHAR(5), dept_no CHAR(3), quart_head_cnt INTEGER[],"
                             " projected_budget NUMERIC(12,2), PRIMARY KEY (fiscal_year, proj_id, dept_no)"},
        {"salary_history", "emp_no SMALLINT, change_date TIMESTAMP, updater_id VARCHAR(20), old_salary NUMERIC(10,2),"
                           " percent_change DOUBLE PRECISION,"
                           " new_salary DOUBLE PRECISION GENERATED ALWAYS AS (old_salary + old_salary * percent_change / 100) STORED,"
                           " PRIMARY KEY (emp_no, change_date, updater_id)"},
        {"customer", "cust_no INTEGER PRIMARY KEY, customer VARCHAR(25), contact_first VARCHAR(15), contact_last VARCHAR(20),"
                     " phone_no VARCHAR(20), address_line1 VARCHAR(30), address_line2 VARCHAR(30), city VARCHAR(25),"
                     " state_province VARCHAR(15), country VARCHAR(15), postal_code VARCHAR(12), on_hold CHAR(1)"},
        {"sales", "po_number CHAR(8) PRIMARY KEY, cust_no INTEGER, sales_rep SMALLINT, order_status VARCHAR(7),"
                  " order_date TIMESTAMP, ship_date TIMESTAMP, date_needed TIMESTAMP, paid CHAR(1), qty_ordered INTEGER,"
                  " total_value NUMERIC(9,2), discount REAL, item_type VARCHAR(12), aged NUMERIC(18,9)"},
    };
    Exec(pg.Conn->Database(), QStringLiteral("CREATE SCHEMA dc_emp"));
    for (const Table &t : tables)
        Exec(pg.Conn->Database(), QStringLiteral("CREATE TABLE dc_emp.%1 (%2)").arg(QLatin1String(t.Name), QLatin1String(t.Columns)));
    // Adds up the statements that ran over all tables.
    int synced = 0;
    for (const Table &t : tables) {
        SCOPED_TRACE(t.Name);
        // Firebird keeps its unquoted names in capitals; the PostgreSQL name carries the schema,
        // so the target is found outside the default one.
        const QString source = QString::fromLatin1(t.Name).toUpper(), target = QStringLiteral("dc_emp.") + QLatin1String(t.Name);
        const TDCRunResult r = Compare(*fb.Conn, source, *pg.Conn, target);
        ASSERT_EQ(int(r.Status), int(TDCRunStatus::Completed)) << r.Error.toStdString();
        EXPECT_TRUE(r.SourceOnlyColumns.isEmpty() && r.TargetOnlyColumns.isEmpty());
        // An empty source would compare clean and prove nothing. As the target is empty too at
        // this point, each source row has to come back as missing from it.
        EXPECT_GT(r.SourceRows, 0);
        EXPECT_EQ(Count(r, dkSourceOnly), int(r.SourceRows));
        // Uses the product's runner and not the fixture's ApplyScript, as the report it returns
        // gives the count and, on failure, the engine's message.
        const TDCSyncReport run = DCRunSyncScript(pg.Conn->Database(), sdPostgreSQL, Script(r, *pg.Conn, target).Text);
        ASSERT_EQ(int(run.Outcome), int(TDCSyncOutcome::Applied)) << DCSyncReportText(run).toStdString();
        synced += run.Ran;
        const TDCRunResult again = Compare(*fb.Conn, source, *pg.Conn, target);
        ASSERT_EQ(int(again.Status), int(TDCRunStatus::Completed)) << again.Error.toStdString();
        QStringList left;
        // Builds the failure text: for each row left, its kind and key and then each changed
        // column as "name source <> target". Changed, the values and the column names share one
        // index.
        for (const TDCDiffRow &d : again.Rows) {
            QStringList values;
            for (size_t i = 0; i < d.Changed.size(); ++i)
                if (d.Changed[i])
                    values << again.Columns[int(i)] + QLatin1Char(' ') + DCDisplayText(d.SourceValues[i]) + QStringLiteral(" <> ")
                                  + DCDisplayText(d.TargetValues[i]);
            left << QString::number(d.Kind) + QLatin1Char(':') + d.Key + QLatin1Char(' ') + values.join(QStringLiteral("; "));
        }
        // The first five rows are enough to see the cause and keep the message short when a whole
        // table differs.
        EXPECT_TRUE(left.isEmpty()) << left.mid(0, 5).join(QLatin1Char('\n')).toStdString();
    }
    // Guards against a sample that was built with next to no data, where the loop above would pass
    // without having moved much.
    EXPECT_GT(synced, 100);
    Exec(pg.Conn->Database(), QStringLiteral("DROP SCHEMA dc_emp CASCADE"));
}

// The dialog names the keys a case-blind MariaDB target cannot hold beside another as soon as the
// compare ends, before anything runs; the script it runs then leaves them out and goes through.
TEST(DataCompareServerDialog, NotesKeysTheTargetsCollationHoldsEqualBeforeTheRun)
{
    QV_REQUIRE_SERVER(SettingsOf(My), "MySQL");
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    Opened src, tgt;
    QString error;
    ASSERT_TRUE(OpenEngine(Lite, src, &error)) << error.toStdString();
    ASSERT_TRUE(OpenEngine(My, tgt, &error)) << error.toStdString();
    // The source's VARCHAR key compares by bytes, so all five keys can stand beside each other.
    Exec(src.Conn->Database(), QStringLiteral("CREATE TABLE dcn (k VARCHAR(10) PRIMARY KEY, v INTEGER)"));
    Exec(src.Conn->Database(), QString::fromUtf8("INSERT INTO dcn VALUES ('A', 1), ('a', 2), ('b', 3), ('\xc3\x89t\xc3\xa9', 4), ('ete', 5)"));
    QSqlQuery drop(tgt.Conn->Database());
    drop.exec(QStringLiteral("DROP TABLE dcn"));
    // utf8mb4_general_ci ignores case and accents, so 'A' equals 'a' and 'Été' equals 'ete'. Of
    // five source rows the target can hold three.
    Exec(tgt.Conn->Database(), QStringLiteral("CREATE TABLE dcn (k VARCHAR(10) PRIMARY KEY, v INTEGER) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"));
    tgt.Dropped << QStringLiteral("dcn");
    std::vector<TDialogRequest> asked;
    // Answers each dialog at once, Yes to a question and OK to the rest, so the test does not wait
    // for a user, and keeps the request so that its text and number can be checked.
    SetDialogHook([&](const TDialogRequest &r) {
        asked.push_back(r);
        TDialogAnswer a;
        a.Button = r.Kind == TDialogKind::Question ? QMessageBox::Yes : QMessageBox::Ok;
        return a;
    });
    // The hook writes into a local vector, so it must be gone before that is. Declared after the
    // vector and before the dialog, the guard runs between the end of the two, also when an ASSERT
    // returns early.
    const auto unhook = qScopeGuard([] { SetDialogHook(nullptr); });
    // The dialog gets bare pointers to the connections, which the two Opened objects keep and
    // outlive it with.
    TDataCompareDialog d({{QStringLiteral("lite"), src.Conn.get(), 1}, {QStringLiteral("maria"), tgt.Conn.get(), 2}}, nullptr);
    d.SourceTableCombo()->setCurrentText(QStringLiteral("dcn"));
    d.TargetTableCombo()->setCurrentText(QStringLiteral("dcn"));
    // The compare goes on after the click returns; the wait below keeps events running until it is
    // done or thirty seconds have passed.
    d.CompareClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.IsRunning(); }, 30000));
    // The note must be enough by itself: a compare that ends with keys left out opens no dialog.
    ASSERT_TRUE(asked.empty()) << asked.front().Text.toStdString();
    // By code point 'a' comes after 'A' and '\u00c9t\u00e9' after 'ete': the later key of each pair stays out.
    EXPECT_EQ(d.NoteLabel()->text(), QString::fromUtf8("2 rows left out of the script: the target holds their keys equal to another key (by its"
                                                       " collation, or by a NULL part of a unique key over several columns) and cannot"
                                                       " hold both (a; \xc3\x89t\xc3\xa9)."));
    // isHidden and not isVisible, because the dialog is never shown and a child of a window not
    // shown does not count as visible.
    EXPECT_FALSE(d.NoteLabel()->isHidden());
    EXPECT_TRUE(d.ScriptMemo()->toPlainText().contains(QStringLiteral("-- Left out, the target holds its key equal to another: a\n")));
    d.RunClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.IsRunning(); }, 30000));
    // The run brings up two dialogs, and the second carries its result.
    ASSERT_EQ(asked.size(), 2u);
    // Three statements for three rows: A, b and ete. The other two are not in the script, so
    // nothing fails on a duplicate key.
    EXPECT_EQ(asked[1].Text, Fmt(Tr(QStringLiteral("dc.run_applied_each")), 3)) << asked[1].Text.toStdString();
    QSqlQuery q(tgt.Conn->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT k FROM dcn ORDER BY v")));
    QStringList held;
    while (q.next())
        held << q.value(0).toString();
    // Ordered by v, which gives 1, 3 and 5: the first key of each colliding pair is the one that
    // was kept.
    EXPECT_EQ(held.join(QLatin1Char(' ')), QString::fromUtf8("A b ete"));
}

} // namespace

// Firebird's index over a 64-bit integer gives -9223372036854775808 between -1 and 0; the compare
// reads such keys in numeric order all the same, so it and the sync go through, from Firebird and into it.
TEST(DataCompareServerKeys, TheLowestBigintKeyOfFirebirdComesInNumericOrder)
{
    QV_REQUIRE_SERVER(SettingsOf(FB), "FB");
    QV_REQUIRE_SERVER(SettingsOf(PG), "PG");
    // The lowest value is kept as text, as its digits cannot be written as a plain C++ literal.
    // NUMERIC(18,2) is a 64-bit integer counting hundredths, so the same lowest integer reads as
    // -92233720368547758.08 there.
    struct Case { const char *Name; const char *KeyType; const char *Lowest; const char *PgType; };
    // PostgreSQL needs NUMERIC(20,2) for the second case: the value has 17 digits before the
    // point, and NUMERIC(18,2) leaves room for 16.
    const Case cases[] = {{"bigint", "BIGINT", "-9223372036854775808", "BIGINT"},
                          {"numeric(18,2)", "NUMERIC(18,2)", "-92233720368547758.08", "NUMERIC(20,2)"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Opened fb, pg;
        QString error;
        ASSERT_TRUE(OpenEngine(FB, fb, &error)) << error.toStdString();
        ASSERT_TRUE(OpenEngine(PG, pg, &error)) << error.toStdString();
        const QString lowest = QLatin1String(c.Lowest);
        // In numeric order, from the lowest value up to 1.
        const QStringList keys = {lowest, QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("1")};
        // Both sides are created here but just Firebird is filled below, so the first sync has the
        // whole table to carry over.
        for (auto [o, type] : {std::pair{&fb, c.KeyType}, std::pair{&pg, c.PgType}}) {
            QSqlQuery drop(o->Conn->Database());
            drop.exec(QStringLiteral("DROP TABLE dck_t"));
            Exec(o->Conn->Database(), QStringLiteral("CREATE TABLE dck_t (a %1 NOT NULL, b INTEGER NOT NULL, v VARCHAR(10), PRIMARY KEY (a, b))")
                                          .arg(QLatin1String(type)));
            o->Dropped << QStringLiteral("dck_t");
        }
        // Four keys times two values of b make the eight rows counted below. The second key column
        // shows whether the order also holds within one value of a.
        for (const QString &k : keys)
            for (int b : {1, 2})
                Exec(fb.Conn->Database(), QStringLiteral("INSERT INTO dck_t (a, b, v) VALUES (%1, %2, 'r%3')").arg(k).arg(b).arg(b));
        // The engine's own walk of its key puts the lowest value out of place: the fixture shows the fault.
        QSqlQuery q(fb.Conn->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT CAST(a AS VARCHAR(30)) FROM dck_t WHERE b = 1 ORDER BY a, b")));
        QStringList walked;
        while (q.next())
            walked << q.value(0).toString();
        // The test needs Firebird's walk to be out of numeric order to mean anything, and stops
        // here if it is not. The cast to text lets the value be compared digit by digit.
        ASSERT_NE(walked.first(), lowest) << walked.join(QLatin1Char(' ')).toStdString();
        // The order of the passes matters: the first fills PostgreSQL from Firebird, and the
        // second compares the other way round with both sides full.
        for (auto [from, into] : {std::pair{&fb, &pg}, std::pair{&pg, &fb}}) {
            const TDCRunResult r = Compare(*from->Conn, QStringLiteral("dck_t"), *into->Conn, QStringLiteral("dck_t"));
            ASSERT_EQ(int(r.Status), int(TDCRunStatus::Completed)) << r.Error.toStdString();
            if (from == &fb) {
                ASSERT_EQ(r.Rows.size(), 8u);
                // The lowest key has to come first, although Firebird's own index walk puts it
                // elsewhere.
                EXPECT_EQ(r.Rows.front().Key, lowest + QStringLiteral(", 1"));
                ApplyScript(*into->Conn, Script(r, *into->Conn, QStringLiteral("dck_t")).Text);
            } else {
                // The other way round the rows are already there, and in the same order on both sides.
                EXPECT_TRUE(r.Rows.empty()) << r.Rows.front().Key.toStdString();
            }
            // The second compare has to see all eight rows as well as no difference; a compare
            // that lost its place in the order could end early.
            const TDCRunResult again = Compare(*from->Conn, QStringLiteral("dck_t"), *into->Conn, QStringLiteral("dck_t"));
            ASSERT_EQ(int(again.Status), int(TDCRunStatus::Completed)) << again.Error.toStdString();
            EXPECT_TRUE(again.Rows.empty());
            EXPECT_EQ(again.SourceRows, 8);
        }
        // Into Firebird: a changed row on the lowest key and one the target lacks are found and synced.
        Exec(fb.Conn->Database(), QStringLiteral("UPDATE dck_t SET v = 'old' WHERE a = %1 AND b = 2").arg(lowest));
        // Together with the update above, this leaves one row to correct on the lowest key and one
        // to insert, so the sync into Firebird is tested where its order is odd.
        Exec(fb.Conn->Database(), QStringLiteral("DELETE FROM dck_t WHERE a = 0 AND b = 1"));
        const TDCRunResult r = Compare(*pg.Conn, QStringLiteral("dck_t"), *fb.Conn, QStringLiteral("dck_t"));
        ASSERT_EQ(int(r.Status), int(TDCRunStatus::Completed)) << r.Error.toStdString();
        // One row differs, (lowest, 2), and one is missing, (0, 1). Out-of-step reading would show
        // the lowest key as missing on one side and extra on the other, which changes both counts.
        EXPECT_EQ(Count(r, dkDifferent), 1);
        EXPECT_EQ(Count(r, dkSourceOnly), 1);
        ApplyScript(*fb.Conn, Script(r, *fb.Conn, QStringLiteral("dck_t")).Text);
        EXPECT_TRUE(Compare(*pg.Conn, QStringLiteral("dck_t"), *fb.Conn, QStringLiteral("dck_t")).Rows.empty());
    }
}

// SQLite holds the numbers of a column declared with a type name it does not know (serial: numeric
// affinity) as numbers; another engine holds them as the text it maps such a name to. Both sides
// read and order the key alike, each way, and a column the other side holds as a number stays one.
TEST(DataCompareServerKeys, ASQLiteKeyOfNumericAffinityMeetsTheOtherSidesKey)
{
    struct Case { TEngine Other; const char *KeyType; };
    // Three targets hold the key as text and the last holds it as INTEGER, so the two sides have
    // to settle on text order in the first three and may keep to numbers in the last.
    const Case cases[] = {{PG, "TEXT"}, {My, "VARCHAR(20)"}, {FB, "VARCHAR(20)"}, {PG, "INTEGER"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(Engines[c.Other].DriverId) + " " + c.KeyType);
        QV_REQUIRE_SERVER(SettingsOf(c.Other), Engines[c.Other].DriverId);
        Opened lite, other;
        QString error;
        ASSERT_TRUE(OpenEngine(Lite, lite, &error)) << error.toStdString();
        ASSERT_TRUE(OpenEngine(c.Other, other, &error)) << error.toStdString();
        // SQLite accepts the unknown name "serial" and gives the column numeric affinity, so the
        // values go in as integers.
        Exec(lite.Conn->Database(), QStringLiteral("CREATE TABLE dck_s (id serial, v text, PRIMARY KEY (id))"));
        QSqlQuery drop(other.Conn->Database());
        drop.exec(QStringLiteral("DROP TABLE dck_s"));
        Exec(other.Conn->Database(), QStringLiteral("CREATE TABLE dck_s (id %1 NOT NULL PRIMARY KEY, v VARCHAR(20))").arg(QLatin1String(c.KeyType)));
        other.Dropped << QStringLiteral("dck_s");
        // In text order 2147483647 comes before 3, in numeric order after it.
        for (const char *k : {"-2147483648", "1", "2", "3", "2147483647"})
            Exec(lite.Conn->Database(), QStringLiteral("INSERT INTO dck_s (id, v) VALUES (%1, 'r%1')").arg(QLatin1String(k)));
        // The first pass fills the other engine from SQLite; the second brings rows from it back
        // into SQLite.
        for (auto [from, into] : {std::pair{&lite, &other}, std::pair{&other, &lite}}) {
            SCOPED_TRACE(from == &lite ? "from SQLite" : "into SQLite");
            // After the first pass both sides hold the same five rows, so two are removed here to
            // give the way back something to do. They are the two whose order changes between text
            // and number.
            if (from == &other)
                Exec(lite.Conn->Database(), QStringLiteral("DELETE FROM dck_s WHERE id IN (3, 2147483647)"));
            const TDCRunResult r = Compare(*from->Conn, QStringLiteral("dck_s"), *into->Conn, QStringLiteral("dck_s"));
            ASSERT_EQ(int(r.Status), int(TDCRunStatus::Completed)) << r.Error.toStdString();
            QStringList found;
            for (const TDCDiffRow &d : r.Rows)
                found << QString::number(d.Kind) + QLatin1Char(':') + d.Key;
            // Text keys come as 2147483647 and then 3, integer keys the other way round. Sorting
            // the strings lets one expected text serve both.
            found.sort();
            // Kind 0 throughout: five rows missing from the empty engine on the way out, the two
            // deleted ones on the way back. A mismatch in order would add rows of kind 1.
            EXPECT_EQ(found.join(QLatin1Char(' ')).toStdString(), from == &lite ? "0:-2147483648 0:1 0:2 0:2147483647 0:3" : "0:2147483647 0:3");
            ApplyScript(*into->Conn, Script(r, *into->Conn, QStringLiteral("dck_s")).Text);
            const TDCRunResult again = Compare(*from->Conn, QStringLiteral("dck_s"), *into->Conn, QStringLiteral("dck_s"));
            ASSERT_EQ(int(again.Status), int(TDCRunStatus::Completed)) << again.Error.toStdString();
            EXPECT_TRUE(again.Rows.empty()) << again.Rows.front().Key.toStdString();
            // Shows that the compare read all five source rows and did not find nothing because it
            // stopped early.
            EXPECT_EQ(again.SourceRows, 5);
        }
        // The synced rows are numbers in SQLite again, as its affinity makes of the text.
        QSqlQuery q(lite.Conn->Database());
        // Lists the storage classes found in the column. Had the two rows written back stayed
        // text, the answer would name text beside integer.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT group_concat(DISTINCT typeof(id)) FROM dck_s")) && q.next());
        EXPECT_EQ(q.value(0).toString().toStdString(), "integer");
    }
}
