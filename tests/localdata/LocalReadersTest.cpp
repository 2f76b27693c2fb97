// The local data readers and the table load: golden tables from small
// fixtures (quoting, encodings, types, JSON shapes), malformed and empty files,
// and the transaction of a load (a failure or a cancel stores nothing).
#include "LocalDataSupport.h"

#include "explorer/localdata/LocalDataLoad.h"
#include "platform/CsvReader.h"
#include "platform/MemTable.h"

#include <QDateTime>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace qv;
using namespace qvtest;

namespace {

// Owns a private in-memory database and closes it at the end of the scope, so cases do not see
// each other's tables. It must not be copied, as both copies would close the same handle.
struct TMemDb {
    sqlite3 *Db = nullptr;
    TMemDb() { sqlite3_open(":memory:", &Db); }
    ~TMemDb() { sqlite3_close(Db); }
};

// Loads the bytes into table T of a new database and returns its dump, or "failed: " with the
// reason. One string comparison thus covers a successful load and a refused one.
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
        // The first line of a dump gives names and declared types; each further line is a row,
        // with text in quotes, NULL bare and a line break inside a value written as \n.
        std::string Expected;
    } cases[] = {
        {"quoting.csv", "id,name,note\r\n1,\"Smith, John\",\"said \"\"hi\"\"\"\r\n\r\n2,\"two\nlines\",\r\n",
         "id INTEGER|name VARCHAR(255)|note VARCHAR(255)\n1|'Smith, John'|'said \"hi\"'\n2|'two\\nlines'|''"},
        {"bom.csv", "\xEF\xBB\xBFname,city\nJos\xC3\xA9,\xE6\x9D\xB1\xE4\xBA\xAC\n",
         "name VARCHAR(255)|city VARCHAR(255)\n'Jos\xC3\xA9'|'\xE6\x9D\xB1\xE4\xBA\xAC'"},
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
    // A column gets a type when its values fit it: 1.5 and 2 make a REAL, a date and a date with
    // time a DATETIME. 007 and "1,5" stay text, as does 2023-02-29, which is no day. Blank lines
    // are passed over, short lines are filled with empty fields, and an empty header is named by
    // its position, as in col2.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(LoadAndDump(QString::fromLatin1(c.File), c.Bytes), c.Expected);
    }
}

TEST(LocalReaders, AFileNotValidInItsEncodingIsReadOnlyAsChosen)
{
    const QByteArray latin1 = "name\nJos\xE9\n";
    // These bytes tell the two one-byte encodings apart: in Windows-1252 0x93, 0x94 and 0x80 are
    // curly quotes and the euro sign, in Latin-1 they are control characters.
    const QByteArray cp1252 = "q\n\x93hi\x94 \x80 5\n";
    const QByteArray oneBad = "a\ncaf\xC3\xA9\nna\xEFve\n"; // UTF-8 with one byte that is not
    const QByteArray crlf = "a\r\n\"x\r\ny\"\r\nok\r\n\xE9\r\n";
    const QByteArray bom = "\xEF\xBB\xBF" "a\n\xFF\n";
    // The length is given because the text contains zero bytes. The surrogate 0xD800 is stored low
    // byte first, so the byte reported is 0x00.
    const QByteArray utf16 = QByteArray("\xFF\xFE" "a\0\n\0" "\x00\xD8" "\n\0", 10); // an unpaired surrogate
    // Ten bytes come before 0xE9 on the only line, so it is reported as byte 11.
    const QByteArray json = "[{\"a\":\"Jos\xE9\"}]";
    // The same bytes are read under several decodings. Strict refuses and names the place,
    // Replacing puts U+FFFD for the bad byte, and the one-byte encodings accept the files but turn
    // a valid UTF-8 é into two characters, as the Latin-1 case of onebad.csv shows.
    struct Case {
        const char *File;
        QByteArray Bytes;
        TTextDecoding Decoding;
        std::string Expected;
    } cases[] = {
        {"latin1.csv", latin1, TTextDecoding::Strict,
         "failed: Line 2 holds the byte 0xe9 (byte 4 of the line), which is not valid UTF-8; the file's encoding must be chosen"},
        {"latin1.csv", latin1, TTextDecoding::Latin1, "name VARCHAR(255)\n'Jos\xC3\xA9'"},
        {"latin1.csv", latin1, TTextDecoding::Windows1252, "name VARCHAR(255)\n'Jos\xC3\xA9'"},
        {"latin1.csv", latin1, TTextDecoding::Replacing, "name VARCHAR(255)\n'Jos\xEF\xBF\xBD'"},
        {"cp1252.csv", cp1252, TTextDecoding::Windows1252, "q VARCHAR(255)\n'\xE2\x80\x9Chi\xE2\x80\x9D \xE2\x82\xAC 5'"},
        {"cp1252.csv", cp1252, TTextDecoding::Latin1, "q VARCHAR(255)\n'\xC2\x93hi\xC2\x94 \xC2\x80 5'"},
        {"onebad.csv", oneBad, TTextDecoding::Strict,
         "failed: Line 3 holds the byte 0xef (byte 3 of the line), which is not valid UTF-8; the file's encoding must be chosen"},
        {"onebad.csv", oneBad, TTextDecoding::Replacing, "a VARCHAR(255)\n'caf\xC3\xA9'\n'na\xEF\xBF\xBDve'"},
        {"onebad.csv", oneBad, TTextDecoding::Latin1, "a VARCHAR(255)\n'caf\xC3\x83\xC2\xA9'\n'na\xC3\xAFve'"},
        {"crlf.csv", crlf, TTextDecoding::Strict,
         "failed: Line 5 holds the byte 0xe9 (byte 1 of the line), which is not valid UTF-8; the file's encoding must be chosen"},
        {"bom.csv", bom, TTextDecoding::Strict,
         "failed: Line 2 holds the byte 0xff (byte 1 of the line), which is not valid UTF-8; the file's encoding must be chosen"},
        {"bom.csv", bom, TTextDecoding::Replacing, "a VARCHAR(255)\n'\xEF\xBF\xBD'"},
        {"bom.csv", bom, TTextDecoding::Windows1252, "a VARCHAR(255)\n'\xC3\xBF'"},
        {"utf16.csv", utf16, TTextDecoding::Strict,
         "failed: Line 2 holds the byte 0x00 (byte 1 of the line), which is not valid UTF-16; the file's encoding must be chosen"},
        {"utf16.csv", utf16, TTextDecoding::Replacing, "a VARCHAR(255)\n'\xEF\xBF\xBD'"},
        {"latin1.json", json, TTextDecoding::Strict,
         "failed: Line 1 holds the byte 0xe9 (byte 11 of the line), which is not valid UTF-8; the file's encoding must be chosen"},
        {"latin1.json", json, TTextDecoding::Windows1252, "a VARCHAR(255)\n'Jos\xC3\xA9'"},
    };
    for (const Case &c : cases) {
        // File names repeat among the cases, so the decoding is part of the trace.
        SCOPED_TRACE(std::string(c.File) + " " + std::to_string(int(c.Decoding)));
        TLocalReadOptions o;
        o.Decoding = c.Decoding;
        EXPECT_EQ(LoadAndDump(QString::fromLatin1(c.File), c.Bytes, o), c.Expected);
    }

    // What the question shows: the first bad byte's line, and how much of the file is UTF-8.
    TMemDb m;
    // Default options read strictly, so this load is refused and fills in the findings checked
    // below.
    const TLocalLoadResult r = LoadLocalDataFile(m.Db, QStringLiteral("T"), WriteFixture(QStringLiteral("onebad.csv"), oneBad), {}, nullptr);
    EXPECT_TRUE(r.EncodingRefused);
    EXPECT_EQ(r.Encoding.FirstBadLine, 3);
    EXPECT_EQ(r.Encoding.FirstBadByte, 0xEF);
    // The raw bytes of the line without its line break, so that the line can be shown again under
    // another decoding.
    EXPECT_EQ(r.Encoding.FirstBadLineBytes, QByteArray("na\xEFve"));
    EXPECT_EQ(r.Encoding.InvalidBytes, 1);
    EXPECT_EQ(r.Encoding.MultiByteChars, 1);
    // A refused load leaves no table behind, not even an empty one.
    EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "no table");
}

// The empty field in column "a" does not keep it from being INTEGER, so a NULL has no say in the
// type.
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
    // Columns are the union of the keys in order of first appearance, so "extra" comes last
    // although it stands before "name" in the second object. A missing key is NULL even without
    // EmptyAsNull. A boolean is stored as 1 in an INTEGER column, nested values as compact JSON,
    // and a column with nothing but null is text. A single object counts as one row.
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
    // The types come from the table file and are not guessed from its values. Boolean has no
    // counterpart among the column types and is stored as the text "true" or "false", unlike a
    // boolean from JSON.
    TMemTable t({{QStringLiteral("ID"), TMemFieldType::Integer}, {QStringLiteral("Price"), TMemFieldType::Float},
                 {QStringLiteral("At"), TMemFieldType::DateTime}, {QStringLiteral("Name"), TMemFieldType::String},
                 {QStringLiteral("Ok"), TMemFieldType::Boolean}});
    t.Append({1, 2.5, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), QStringLiteral("it's"), true});
    // An empty QVariant becomes NULL, but a null QString is still a string and is stored as empty
    // text.
    t.Append({2, QVariant(), QVariant(), QString(), false});
    const QString path = ScratchDir() + QStringLiteral("/fixtures/items.mem");
    // This file is not written by WriteFixture, so its directory is created here first.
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
        // A part of the message that must appear; the wording around it is free.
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
        // Some of these errors come after good rows, as in open.csv, and still no table is left.
        EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "no table");
    }
    TMemDb m;
    const TLocalLoadResult r = LoadLocalDataFile(m.Db, QStringLiteral("T"), ScratchDir() + QStringLiteral("/missing.csv"), {}, nullptr);
    EXPECT_FALSE(r.Ok);
    // ReadFailed marks a file that could not be read, as opposed to a table that could not be
    // created, which is tested further below.
    EXPECT_TRUE(r.ReadFailed);
    EXPECT_FALSE(r.Error.isEmpty());
}

// The last extension decides, in upper or lower case, and dots in directory names do not count. A
// name without an extension, such as "csv", is taken as a table file.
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
    // The rows inserted before the failure are not counted, because the rollback has removed them.
    EXPECT_EQ(r.Rows, 0);
    EXPECT_TRUE(r.Error.startsWith(QStringLiteral("Line 3002:"))) << r.Error.toStdString();
    EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "no table");
    // Autocommit is off while a transaction is open, so a value other than 0 shows that the
    // rollback has ended it.
    EXPECT_TRUE(sqlite3_get_autocommit(m.Db)) << "no transaction is left open";

    // The same database and table name, which works only if the failed load left neither a table
    // nor a transaction.
    r = LoadLocalDataFile(m.Db, QStringLiteral("T"), WriteFixture(QStringLiteral("good.csv"), "id\n1\n2\n"), {}, &progress);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Rows, 2);
    // The same progress object served the failed load; its row count is that of this load and not
    // a sum.
    EXPECT_EQ(progress.Rows, 2);
    EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "id INTEGER\n1\n2");

    // T now exists, so the load fails. The file itself could be read, hence ReadFailed stays
    // false, and the rows already there are unchanged.
    r = LoadLocalDataFile(m.Db, QStringLiteral("T"), WriteFixture(QStringLiteral("again.csv"), "id\n3\n"), {}, nullptr);
    EXPECT_FALSE(r.Ok) << "an existing table is not appended to";
    EXPECT_FALSE(r.ReadFailed);
    EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "id INTEGER\n1\n2");
}

TEST(LocalLoad, CancelStoresNothing)
{
    TMemDb m;
    TLocalLoadProgress progress;
    // Set before the load begins, so the test does not depend on timing.
    progress.Cancel = true;
    const TLocalLoadResult r =
        LoadLocalDataFile(m.Db, QStringLiteral("T"), WriteFixture(QStringLiteral("c.csv"), "a\n1\n2\n"), {}, &progress);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(DumpTable(m.Db, QStringLiteral("T")), "no table");
    // A cancelled load has to end its transaction just as a failed one does.
    EXPECT_TRUE(sqlite3_get_autocommit(m.Db));
}

// A quote inside a name is doubled, so PE"OPLE becomes "PE""OPLE" and cannot end the name early.
// The insert takes its columns by position, with one placeholder per column.
TEST(LocalLoad, NamesAreQuotedInTheStatements)
{
    EXPECT_EQ(LocalCreateTableSql(QStringLiteral("PE\"OPLE"), {{QStringLiteral("id"), QStringLiteral("INTEGER")},
                                                               {QStringLiteral("a b"), QStringLiteral("VARCHAR(255)")}}),
              QStringLiteral("CREATE TABLE \"PE\"\"OPLE\" (\"id\" INTEGER,\"a b\" VARCHAR(255))"));
    EXPECT_EQ(LocalInsertSql(QStringLiteral("T"), 3), QStringLiteral("INSERT INTO \"T\" VALUES(?,?,?)"));
}

// A key drops the directory and the last extension, turns blanks and dots into underscores and
// makes ASCII letters upper case. "sales 2024.q1.csv" loses just ".csv" and becomes SALES_2024_Q1;
// the é stays as it is.
TEST(LocalLoad, TableKeys)
{
    EXPECT_EQ(LocalTableKey(QStringLiteral("sales 2024.q1.csv")), QStringLiteral("SALES_2024_Q1"));
    EXPECT_EQ(LocalTableKey(QStringLiteral("/d/Orders.CDS")), QStringLiteral("ORDERS"));
    EXPECT_EQ(LocalTableKey(QStringLiteral("caf\u00e9")), QStringLiteral("CAF\u00e9"));
}

// A strict read that checks the bytes as it goes (the import's, which reads
// its file once) refuses a file exactly where the check of the whole file
// before the first record does: the same line, byte and line text, also
// where the bad byte, a line or a CR LF pair straddles the reader's 1 MB
// chunks, and it reads every record of a file that is valid.
TEST(LocalReaders, ACheckWhileReadingRefusesWhereTheWholeFileCheckDoes)
{
    const auto lines = [](int n, const char *eol) {
        QByteArray b = "a,b\n";
        for (int i = 0; i < n; ++i)
            b += QByteArray::number(i) + ",\"text " + QByteArray::number(i % 97) + '"' + eol;
        return b;
    };
    // At about 16 bytes a record, 90000 records come to some 1.4 MB, so each of the three variants
    // reaches into a second chunk.
    const QByteArray lf = lines(90000, "\n"), crlf = lines(90000, "\r\n"), cr = lines(90000, "\r");
    const qsizetype chunk = 1 << 20;
    // Takes the bytes by value, so inserting a bad byte for one case leaves the base text as it
    // was for the others.
    const auto at = [](QByteArray b, qsizetype i, const QByteArray &bytes) { return b.insert(i, bytes); };
    // A CR ends the first chunk, its LF begins the next (the filler before a closing quote).
    const qsizetype k = crlf.indexOf("\r\n", chunk - 40);
    // The part up to k - 1 ends before a closing quote, and chunk - 1 - k filler bytes follow.
    // That puts the quote at chunk - 2, the CR at chunk - 1 and the LF at chunk, the first byte of
    // the second chunk.
    const QByteArray crlfSplit = crlf.left(k - 1) + QByteArray(int(chunk - 1 - k), 'x') + crlf.mid(k - 1);
    // 0xC3 announces a second byte, but the line break follows. The line has to be kept across
    // chunks for its text to be reported in full.
    const QByteArray longLine = "a\n" + QByteArray(int(chunk + 300), 'y') + "\xC3\n";
    struct Case {
        const char *Name;
        QByteArray Bytes;
        bool Refused;
    } cases[] = {
        {"valid LF", lf, false},
        {"valid CR LF across a chunk", crlfSplit, false},
        {"early LF", at(lf, 500, "\xE9"), true},
        {"late LF", at(lf, lf.size() - 5, "\xE9"), true},
        {"first byte of the second chunk", at(lf, chunk, "\xFF"), true},
        {"a sequence cut by the chunk", at(lf, chunk - 1, "\xE6\x9D"), true},
        {"late CR LF", at(crlf, crlf.size() - 3, "\x80"), true},
        {"CR LF split, then a bad byte", at(crlfSplit, chunk + 20, "\xC0"), true},
        {"late CR", at(cr, cr.size() - 2, "\xF5"), true},
        {"a line longer than a chunk", longLine, true},
        {"cut at the end", lf + "\xE2\x82", true},
        {"with a byte-order mark", "\xEF\xBB\xBF" + at(lf, chunk + 7, "\xE9"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = WriteFixture(QStringLiteral("check.csv"), c.Bytes);
        TCsvReader whole(','), reading(',');
        // Has to be set before Open, which otherwise checks the whole file itself.
        reading.CheckWhileReading();
        QString wholeError, readingError;
        qint64 wholeRecords = 0, readingRecords = 0;
        // Open fails for a refused file, so its records stay uncounted.
        if (whole.Open(path, &wholeError))
            while (whole.Next())
                ++wholeRecords;
        // Opening succeeds even when the bad byte is near the start, because this reader reports
        // it from Next.
        ASSERT_TRUE(reading.Open(path, &readingError)) << readingError.toStdString();
        // Next returns false both at the end of the file and at an error, so the error is looked
        // at after the loop.
        while (reading.Next())
            ++readingRecords;
        EXPECT_EQ(whole.EncodingRefused(), c.Refused) << wholeError.toStdString();
        EXPECT_EQ(reading.EncodingRefused(), c.Refused);
        if (c.Refused) {
            EXPECT_EQ(reading.Error(), wholeError);
            EXPECT_EQ(reading.Check().FirstBadOffset, whole.Check().FirstBadOffset);
            EXPECT_EQ(reading.Check().FirstBadLineBytes, whole.Check().FirstBadLineBytes);
        } else {
            EXPECT_TRUE(reading.Error().isEmpty()) << reading.Error().toStdString();
            // Compared for valid files alone: before a refusal the checking reader may already
            // have handed out records, while the other one gave none.
            EXPECT_EQ(readingRecords, wholeRecords);
        }
    }
}

// A strict read that checked every byte of a file hands on the file's stamp,
// and a later read given it does not check the bytes again while the file is
// the one it was; a file written since (even with the same bytes, or with a
// bad byte in place of good ones at the same size) is checked as before and
// refused where the whole check refuses it. A file changed moments before the
// first read gets no stamp, nor does a read that did not check every byte.
TEST(LocalReaders, ACheckedStampSparesTheCheckOnlyForTheFileItWasTakenOf)
{
    // Two characters take more than one byte, é and 東; the count at the end of this test relies on
    // that.
    const QByteArray good = "a,b\n1,caf\xC3\xA9\n2,\"\xE6\x9D\xB1, x\"\n";
    QByteArray bad = good;
    bad.replace("\xC3\xA9", "\xE9 "); // the same size
    const QString kept = WriteFixture(QStringLiteral("stamp-kept.csv"), good);
    const QString rewritten = WriteFixture(QStringLiteral("stamp-rewritten.csv"), good);
    const QString touched = WriteFixture(QStringLiteral("stamp-touched.csv"), good);
    const QString refused = WriteFixture(QStringLiteral("stamp-refused.csv"), bad);
    // Past the file system's step of times, so the files count as settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // Opening is enough, as a reader without CheckWhileReading checks the file there. The result
    // of Open is ignored because a refused file simply gives an empty stamp.
    const auto stampOf = [](const QString &path, TTextDecoding decoding = TTextDecoding::Strict) {
        TCsvReader first(',', decoding);
        QString error;
        first.Open(path, &error);
        return first.CheckedStamp();
    };
    // The message of the whole check, which the rewritten file below must repeat word for word.
    QString badError;
    {
        TCsvReader whole(',');
        EXPECT_FALSE(whole.Open(refused, &badError));
    }
    // The stamps have to be taken before two of the files are written again below.
    const QByteArray keptStamp = stampOf(kept), rewrittenStamp = stampOf(rewritten), touchedStamp = stampOf(touched);
    EXPECT_FALSE(keptStamp.isEmpty());
    // The two files have the same bytes, so a stamp belongs to a file and not to its content.
    EXPECT_NE(keptStamp, rewrittenStamp);
    EXPECT_TRUE(stampOf(refused).isEmpty()) << "a refused file has no stamp";
    EXPECT_TRUE(stampOf(kept, TTextDecoding::Replacing).isEmpty()) << "a read that checks nothing has no stamp";
    WriteFixture(rewritten, bad);
    WriteFixture(touched, good);
    // Written after the wait, so this file does not yet count as settled.
    const QString fresh = WriteFixture(QStringLiteral("stamp-fresh.csv"), good);
    const QByteArray freshStamp = stampOf(fresh);
    EXPECT_TRUE(freshStamp.isEmpty()) << "a file written moments ago has no stamp";

    struct Case {
        const char *Name;
        QString Path;
        QByteArray Stamp;
        bool Checked; // the bytes were checked again
        QString Error;
    } cases[] = {
        {"unchanged", kept, keptStamp, false, QString()},
        {"a bad byte written in place", rewritten, rewrittenStamp, true, badError},
        {"the same bytes written again", touched, touchedStamp, true, QString()},
        {"the stamp of another file", kept, touchedStamp, true, QString()},
        {"no stamp", fresh, freshStamp, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TCsvReader reading(',');
        reading.CheckWhileReading();
        // Given before Open. A stamp that is empty or does not fit the file is no error; the bytes
        // are then checked as usual.
        reading.TrustCheck(c.Stamp);
        QString error;
        // A bad byte does not show here, since it is reported while reading.
        ASSERT_TRUE(reading.Open(c.Path, &error)) << error.toStdString();
        QStringList fields;
        while (reading.Next())
            for (int i = 0; i < reading.FieldCount(); ++i)
                fields << QString::fromUtf8(reading.Field(i).data(), qsizetype(reading.Field(i).size()));
        EXPECT_EQ(reading.Error(), c.Error);
        EXPECT_EQ(reading.EncodingRefused(), !c.Error.isEmpty());
        // Only a pass over the bytes counts their characters of more than one byte.
        EXPECT_EQ(reading.Check().MultiByteChars, c.Checked ? (c.Error.isEmpty() ? 2 : 1) : 0);
        // The reader hands out the header as an ordinary record, so "a" and "b" come first.
        if (c.Error.isEmpty())
            EXPECT_EQ(fields, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("caf\u00e9"),
                                           QStringLiteral("2"), QStringLiteral("\u6771, x")}));
    }
}
