// The local data readers and the table load: golden tables from small
// fixtures (quoting, encodings, types, JSON shapes), malformed and empty files,
// and the transaction of a load (a failure or a cancel stores nothing).
#include "LocalDataSupport.h"

#include "explorer/localdata/LocalDataLoad.h"
#include "platform/CsvReader.h"
#include "platform/MemTable.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

struct TMemDb {
    sqlite3 *Db = nullptr;
    TMemDb() { sqlite3_open(":memory:", &Db); }
    ~TMemDb() { sqlite3_close(Db); }
};

std::string LoadAndDump(const QString &file, const QByteArray &bytes, TLocalReadOptions options = {})
{
    TMemDb m;
    const TLocalLoadResult r = LoadLocalDataFile(m.Db, QStringLiteral("T"), WriteFixture(file, bytes), options, nullptr);
    if (!r.Ok)
        return "failed: " + r.Error.toStdString();
    return DumpTable(m.Db, QStringLiteral("T"));
}

} // namespace

TEST(LocalReaders, GoldenTablesFromDelimitedFiles)
{
    struct Case {
        const char *File;
        QByteArray Bytes;
        std::string Expected;
    } cases[] = {
        {"quoting.csv", "id,name,note\r\n1,\"Smith, John\",\"said \"\"hi\"\"\"\r\n\r\n2,\"two\nlines\",\r\n",
         "id INTEGER|name VARCHAR(255)|note VARCHAR(255)\n1|'Smith, John'|'said \"hi\"'\n2|'two\\nlines'|''"},
        {"bom.csv", "\xEF\xBB\xBFname,city\nJos\xC3\xA9,\xE6\x9D\xB1\xE4\xBA\xAC\n",
         "name VARCHAR(255)|city VARCHAR(255)\n'Jos\xC3\xA9'|'\xE6\x9D\xB1\xE4\xBA\xAC'"},
        {"latin1.csv", "name\nJos\xE9\n", "name VARCHAR(255)\n'Jos\xC3\xA9'"},
        {"types.csv", "i,r,d,z,c,t\n12,1.5,2024-02-29,007,\"1,5\",x\n-3,2,2024-03-01 10:20:30,010,2,\n",
         "i INTEGER|r REAL|d DATETIME|z VARCHAR(255)|c VARCHAR(255)|t VARCHAR(255)\n12|1.5|'2024-02-29'|'007'|'1,5'|'x'\n-3|2|'2024-03-01 10:20:30'|'010'|'2'|''"},
        {"badday.csv", "d\n2023-02-29\n", "d VARCHAR(255)\n'2023-02-29'"},
        {"tabs.txt", "a\tb\n1\tx y\n", "a INTEGER|b VARCHAR(255)\n1|'x y'"},
        {"semi.txt", "a;b\n1,5;\"p;q\"\n", "a VARCHAR(255)|b VARCHAR(255)\n'1,5'|'p;q'"},
        {"short.csv", "a,b,c\n1\n2,,\n", "a INTEGER|b VARCHAR(255)|c VARCHAR(255)\n1|''|''\n2|''|''"},
        {"header.csv", " id ,,\"x,y\"\n", "id VARCHAR(255)|col2 VARCHAR(255)|x,y VARCHAR(255)"},
        {"noeol.csv", "a\n\xC3\xA4\xF0\x9F\x98\x80", "a VARCHAR(255)\n'\xC3\xA4\xF0\x9F\x98\x80'"},
        {"utf16.csv", QByteArray("\xFF\xFE" "a\0\n\0\xE4\0", 8), "a VARCHAR(255)\n'\xC3\xA4'"},
        {"cr.csv", "a\r1\r2", "a INTEGER\n1\n2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(LoadAndDump(QString::fromLatin1(c.File), c.Bytes), c.Expected);
    }
}

TEST(LocalReaders, EmptyFieldIsNullOnlyWhenChosen)
{
    TLocalReadOptions o;
    o.EmptyAsNull = true;
    // A short line's missing field is an empty one.
    EXPECT_EQ(LoadAndDump(QStringLiteral("nulls.csv"), "a,b\n1,\n,x\n3\n", o),
              "a INTEGER|b VARCHAR(255)\n1|NULL\nNULL|'x'\n3|NULL");
}

TEST(LocalReaders, GoldenTablesFromJson)
{
    struct Case {
        const char *File;
        QByteArray Bytes;
        std::string Expected;
    } cases[] = {
        {"oneline.json", R"([{"id":1,"name":"a \"q\" {b}","tags":["x",{"y":null}],"ok":true,"v":null},{"id":2,"extra":1.25,"name":"z"}])",
         "id INTEGER|name VARCHAR(255)|tags VARCHAR(255)|ok INTEGER|v VARCHAR(255)|extra REAL\n"
         "1|'a \"q\" {b}'|'[\"x\",{\"y\":null}]'|1|NULL|NULL\n2|'z'|NULL|NULL|NULL|1.25"},
        {"pretty.json", "[\n  {\"when\": \"2024-01-02T03:04:05Z\", \"n\": {\"k\": 1}},\n  {\"when\": \"2024-05-06\"}\n]\n",
         "when DATETIME|n VARCHAR(255)\n'2024-01-02T03:04:05Z'|'{\"k\":1}'\n'2024-05-06'|NULL"},
        {"object.json", R"({"b":2,"a":"\u00e9"})", "b INTEGER|a VARCHAR(255)\n2|'\xC3\xA9'"},
        {"escaped.json", R"([{"a\"b":1}])", "a\"b INTEGER\n1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(LoadAndDump(QString::fromLatin1(c.File), c.Bytes), c.Expected);
    }
}

TEST(LocalReaders, TableFileKeepsItsFieldTypes)
{
    TMemTable t({{QStringLiteral("ID"), TMemFieldType::Integer}, {QStringLiteral("Price"), TMemFieldType::Float},
                 {QStringLiteral("At"), TMemFieldType::DateTime}, {QStringLiteral("Name"), TMemFieldType::String},
                 {QStringLiteral("Ok"), TMemFieldType::Boolean}});
    t.Append({1, 2.5, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), QStringLiteral("it's"), true});
    t.Append({2, QVariant(), QVariant(), QString(), false});
    const QString path = ScratchDir() + QStringLiteral("/fixtures/items.mem");
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(t.SaveToFile(path));
    TMemDb m;
    const TLocalLoadResult r = LoadLocalDataFile(m.Db, QStringLiteral("T"), path, {}, nullptr);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Rows, 2);
    EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")),
              "ID INTEGER|Price REAL|At DATETIME|Name VARCHAR(255)|Ok VARCHAR(255)\n"
              "1|2.5|'2024-01-02 03:04:05'|'it\'s'|'true'\n2|NULL|NULL|''|'false'");
}

TEST(LocalReaders, FilesThatCannotBeLoadedSayWhy)
{
    struct Case {
        const char *File;
        QByteArray Bytes;
        const char *Reason;
    } cases[] = {
        {"empty.csv", "", "holds no data"},
        {"bomonly.csv", "\xEF\xBB\xBF", "holds no data"},
        {"blank.txt", "\n \n", "holds no data"},
        {"open.csv", "a,b\n1,2\n3,\"never closed\n4,5\n", "Line 3: the quoted field"},
        {"after.csv", "a\n\"x\"y\n", "Line 2: unexpected text after the closing quote"},
        {"wide.csv", "a,b\n1,2,3\n", "Line 2 has 3 fields, the header has 2"},
        {"broken.json", "[{\"a\":1},\n{\"a\":}]", "Not valid JSON at line 2"},
        {"scalars.json", "[{\"a\":1}, 2]", "Element 2 of the array is not an object"},
        {"nokeys.json", "[]", "names no columns"},
        {"foreign.mem", "\x01\x02binary", "not a table file"},
        {"data.db", "SQLite format 3", "SQLite database file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        TMemDb m;
        const TLocalLoadResult r =
            LoadLocalDataFile(m.Db, QStringLiteral("T"), WriteFixture(QString::fromLatin1(c.File), c.Bytes), {}, nullptr);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Error.contains(QString::fromLatin1(c.Reason))) << c.File << ": " << r.Error.toStdString();
        EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "no table");
    }
    TMemDb m;
    const TLocalLoadResult r = LoadLocalDataFile(m.Db, QStringLiteral("T"), ScratchDir() + QStringLiteral("/missing.csv"), {}, nullptr);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.ReadFailed);
    EXPECT_FALSE(r.Error.isEmpty());
}

TEST(LocalReaders, FileKindComesFromTheExtensionOnly)
{
    EXPECT_EQ(LocalFileKindForPath(QStringLiteral("/x/a.csv/data.json")), TLocalFileKind::Json);
    EXPECT_EQ(LocalFileKindForPath(QStringLiteral("/x.json/DATA.CSV")), TLocalFileKind::Delimited);
    EXPECT_EQ(LocalFileKindForPath(QStringLiteral("/x/notes.TXT")), TLocalFileKind::Delimited);
    EXPECT_EQ(LocalFileKindForPath(QStringLiteral("/x/csv")), TLocalFileKind::TableFile);
    EXPECT_EQ(LocalFileKindForPath(QStringLiteral("/x/a.sqlite")), TLocalFileKind::SqliteDatabase);
}

TEST(LocalLoad, AFailingRowRollsBackAndTheNextLoadWorks)
{
    TMemDb m;
    // Past the type sample, so rows were already inserted when the bad line comes.
    QByteArray bytes = "id,name\n";
    for (int i = 1; i <= 3000; ++i)
        bytes += QByteArray::number(i) + ",n" + QByteArray::number(i) + "\n";
    bytes += "3001,\"unclosed\n";
    TLocalLoadProgress progress;
    TLocalLoadResult r = LoadLocalDataFile(m.Db, QStringLiteral("T"), WriteFixture(QStringLiteral("bad.csv"), bytes), {}, &progress);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Rows, 0);
    EXPECT_TRUE(r.Error.startsWith(QStringLiteral("Line 3002:"))) << r.Error.toStdString();
    EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "no table");
    EXPECT_TRUE(sqlite3_get_autocommit(m.Db)) << "no transaction is left open";

    r = LoadLocalDataFile(m.Db, QStringLiteral("T"), WriteFixture(QStringLiteral("good.csv"), "id\n1\n2\n"), {}, &progress);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Rows, 2);
    EXPECT_EQ(progress.Rows, 2);
    EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "id INTEGER\n1\n2");

    r = LoadLocalDataFile(m.Db, QStringLiteral("T"), WriteFixture(QStringLiteral("again.csv"), "id\n3\n"), {}, nullptr);
    EXPECT_FALSE(r.Ok) << "an existing table is not appended to";
    EXPECT_FALSE(r.ReadFailed);
    EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "id INTEGER\n1\n2");
}

TEST(LocalLoad, CancelStoresNothing)
{
    TMemDb m;
    TLocalLoadProgress progress;
    progress.Cancel = true;
    const TLocalLoadResult r =
        LoadLocalDataFile(m.Db, QStringLiteral("T"), WriteFixture(QStringLiteral("c.csv"), "a\n1\n2\n"), {}, &progress);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "no table");
    EXPECT_TRUE(sqlite3_get_autocommit(m.Db));
}

TEST(LocalLoad, NamesAreQuotedInTheStatements)
{
    EXPECT_EQ(LocalCreateTableSql(QStringLiteral("PE\"OPLE"), {{QStringLiteral("id"), QStringLiteral("INTEGER")},
                                                               {QStringLiteral("a b"), QStringLiteral("VARCHAR(255)")}}),
              QStringLiteral("CREATE TABLE \"PE\"\"OPLE\" (\"id\" INTEGER,\"a b\" VARCHAR(255))"));
    EXPECT_EQ(LocalInsertSql(QStringLiteral("T"), 3), QStringLiteral("INSERT INTO \"T\" VALUES(?,?,?)"));
}

TEST(LocalLoad, TableKeys)
{
    EXPECT_EQ(LocalTableKey(QStringLiteral("sales 2024.q1.csv")), QStringLiteral("SALES_2024_Q1"));
    EXPECT_EQ(LocalTableKey(QStringLiteral("/d/Orders.CDS")), QStringLiteral("ORDERS"));
    EXPECT_EQ(LocalTableKey(QStringLiteral("caf\u00e9")), QStringLiteral("CAF\u00e9"));
}
