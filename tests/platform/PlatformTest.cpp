/*
 * Pins down the small platform helpers by exact results: folder lookup and path joining, settings
 * files, colour conversion, placeholder filling and the in-memory table. The settings and table
 * tests work on real files in a shared scratch folder, so each uses a file name of its own. They
 * write through one object and read back through a fresh one or as raw bytes, which proves that
 * the data reached the disk and not just memory.
 */
#include "platform/Colors.h"
#include "platform/IniFile.h"
#include "platform/MemTable.h"
#include "platform/Paths.h"
#include "platform/SafeFormat.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QString Scratch(const QString &name)
{
    return JoinPath({qvtest::ScratchDir(), name});
}

// A file that cannot be opened comes back as empty bytes, so compare the result with something
// non-empty.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// ASSERT_TRUE needs a void function and leaves this helper alone; the calling test is marked as
// failed but runs on. The file is closed on return, so a reader opened next sees the bytes.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(Paths, FoldersFollowTheEnvironment)
{
    const QByteArray oldApp = qgetenv("APPDATA"), oldTemp = qgetenv("TEMP"), oldTmp = qgetenv("TMP");
    qputenv("APPDATA", "/x/app");
    qputenv("TEMP", "/x/temp");
    qputenv("TMP", "/x/tmp");
    EXPECT_EQ(AppDataFolder(), QStringLiteral("/x/app"));
    EXPECT_EQ(TempFolder(), QStringLiteral("/x/temp"));
    // TEMP wins while it is set, then TMP, then Qt's own temp folder. Removing them one at a time
    // shows each fallback in turn.
    qunsetenv("TEMP");
    EXPECT_EQ(TempFolder(), QStringLiteral("/x/tmp"));
    qunsetenv("TMP");
    EXPECT_EQ(TempFolder(), QDir::tempPath());
    qunsetenv("APPDATA");
    // What stands in for APPDATA depends on the machine, so the check asks just for a non-empty
    // path.
    EXPECT_FALSE(AppDataFolder().isEmpty());
    // The environment belongs to the whole process. The checks above are EXPECT, not ASSERT, so
    // that a failure still reaches these lines.
    qputenv("APPDATA", oldApp);
    qputenv("TEMP", oldTemp);
    qputenv("TMP", oldTmp);
}

TEST(Paths, JoinPathTurnsBackslashesIntoSlashes)
{
    struct Case { std::initializer_list<QString> parts; const char *expected; };
    // Parts meet with a single slash, whichever side brings one: "/a/" and "\b" give "/a/b". An
    // empty part adds nothing, and a slash at the very end stays.
    const Case cases[] = {
        {{"/a", "KORVEN\\zentaro", "zentaro.ini"}, "/a/KORVEN/zentaro/zentaro.ini"},
        {{"/a/", "\\b"}, "/a/b"},
        {{"/a", "", "c"}, "/a/c"},
        {{"rel", "x/"}, "rel/x/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(JoinPath(c.parts), QString::fromLatin1(c.expected));
    }
}

TEST(IniFile, KeepsOtherSectionsAndValuesByteForByte)
{
    const QString path = Scratch(QStringLiteral("keep.ini"));
    // A line splits at its first "=", so key 2 holds " spaced =x" with its leading blank and its
    // second "=". Semicolons inside a value do not start a comment.
    WriteAll(path, "[MRUList]\r\n1=C:\\p&q\\a.fdproj; ; ; ; ;\r\n2= spaced =x\r\n\r\n[UI]\r\nLanguage=fr\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("MRUList", "1", ""), QStringLiteral("C:\\p&q\\a.fdproj; ; ; ; ;"));
    EXPECT_EQ(ini.ReadString("MRUList", "2", ""), QStringLiteral(" spaced =x"));
    // Section and key names are found whatever their case; the file spells them "UI" and
    // "Language".
    EXPECT_EQ(ini.ReadString("ui", "language", ""), QStringLiteral("fr"));
    ASSERT_TRUE(ini.WriteString("UI", "Language", "de"));
    // The save also ends the last section with a blank line, which the input did not have.
    EXPECT_EQ(ReadAll(path), QByteArray("[MRUList]\r\n1=C:\\p&q\\a.fdproj; ; ; ; ;\r\n2= spaced =x\r\n\r\n[UI]\r\nLanguage=de\r\n\r\n"));
    EXPECT_EQ(TIniFile(path).ReadSection("MRUList"), QStringList({"1", "2"}));
}

TEST(IniFile, TypedValuesSectionsAndErase)
{
    const QString path = Scratch(QStringLiteral("typed.ini"));
    // A file left by an earlier run would hide the defaults that the first reads expect.
    QFile::remove(path);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Main", "N", 42), 42);
    EXPECT_TRUE(ini.ReadBool("Main", "OpenRecent", true));
    ASSERT_TRUE(ini.WriteBool("Main", "OpenRecent", false));
    ASSERT_TRUE(ini.WriteInteger("Main", "N", -3));
    ASSERT_TRUE(ini.WriteString("Other", "K", "\u00E8 UTF-8"));
    TIniFile back(path);
    // A bool is stored as the text "0", so it can be read as a string too.
    EXPECT_EQ(back.ReadString("Main", "OpenRecent", ""), QStringLiteral("0"));
    EXPECT_FALSE(back.ReadBool("Main", "OpenRecent", true));
    EXPECT_EQ(back.ReadInteger("Main", "N", 0), -3);
    EXPECT_EQ(back.ReadString("Other", "K", ""), QStringLiteral("\u00E8 UTF-8"));
    EXPECT_EQ(back.ReadSections(), QStringList({"Main", "Other"}));
    ASSERT_TRUE(back.EraseSection("Main"));
    EXPECT_FALSE(TIniFile(path).SectionExists("Main"));
    EXPECT_TRUE(TIniFile(path).ValueExists("Other", "K"));
}

TEST(IniFile, UnwritableFileReportsFailure)
{
    TIniFile ini(QStringLiteral("/nonexistent-folder/x/y.ini"));
    EXPECT_FALSE(ini.WriteString("UI", "Language", "it"));
    EXPECT_EQ(ini.ReadString("UI", "Language", "def"), QStringLiteral("it")); // the document still holds it
}

TEST(Colors, BlueInTheHighByte)
{
    // The low byte is red: 0x161B22 splits into blue 0x16, green 0x1B and red 0x22.
    EXPECT_EQ(TColorToQColor(0x161B22), QColor(0x22, 0x1B, 0x16));
    EXPECT_EQ(TColorToQColor(0x0000FF), QColor(255, 0, 0));
    // rgb() carries an alpha of 0xFF in its top byte, which must be gone from the result.
    EXPECT_EQ(QColorToTColor(QColor(0x22, 0x1B, 0x16).rgb()), 0x161B22u);
}

TEST(SafeFormat, FillsInOrderAndNeverReadsPastTheValues)
{
    struct Case { const char *format; QVariantList values; const char *expected; };
    // Only %d and %s take a value, and neither checks its type, so "abc" fits %d. "%x" stays and
    // uses up nothing, leaving 9 for the %d after it. "%%" is no escape as in printf: the first
    // "%" stays and "%d" is filled, giving "%4". A placeholder without a value stays as written.
    const Case cases[] = {
        {"Blocco %d  (righe %d-%d)", {2, 101, 200}, "Blocco 2  (righe 101-200)"},
        {"%s: %d", {"rows", 5}, "rows: 5"},
        {"%s and %s", {"one"}, "one and %s"},
        {"no placeholder", {1, 2}, "no placeholder"},
        {"Zoom in 15%", {}, "Zoom in 15%"},
        {"100%", {3}, "100%"},
        {"%x %d", {9}, "%x 9"},
        {"%%d", {4}, "%4"},
        {"%d", {"abc"}, "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(SafeFormat(QString::fromUtf8(c.format), c.values), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(Fmt(QStringLiteral("%s=%d"), QStringLiteral("k"), 3), QStringLiteral("k=3"));
}

namespace {
TMemTable Favourites()
{
    // Rows are given by position, so the order of the fields matters to the tests that append.
    return TMemTable({{"Name", TMemFieldType::String, 100}, {"Path", TMemFieldType::String, 260},
                      {"Count", TMemFieldType::Integer}, {"Big", TMemFieldType::LargeInt},
                      {"When", TMemFieldType::DateTime}, {"Data", TMemFieldType::Blob}});
}
} // namespace

TEST(MemTable, AppendEditDeleteLocateSort)
{
    TMemTable t = Favourites();
    t.Append({"b", "/p/b", 2});
    t.Append({"A", "/p/a", 1});
    // A row shorter than the field list is accepted; its missing Count reads as null below.
    t.Append({"c", "/p/c"});
    EXPECT_EQ(t.RecordCount(), 3);
    // Field names match in any case, but values need the third argument for that: "a" finds "A" in
    // row 1 only with it.
    EXPECT_EQ(t.Locate("name", "a"), -1);
    EXPECT_EQ(t.Locate("name", "a", true), 1);
    EXPECT_EQ(t.Locate("Count", 2), 0);
    EXPECT_TRUE(t.Value(2, "Count").isNull());
    EXPECT_TRUE(t.SetValue(2, "Count", "7"));
    EXPECT_EQ(t.Value(2, "Count"), QVariant(7));
    // The counts are now 2, 1 and 7, so "A" comes first ascending and "c" descending. Sorting
    // moves the rows themselves, so a row number taken earlier may mean another row.
    t.Sort("Count");
    EXPECT_EQ(t.AsString(0, "Name"), QStringLiteral("A"));
    t.Sort("Count", false);
    EXPECT_EQ(t.AsString(0, "Name"), QStringLiteral("c"));
    EXPECT_TRUE(t.Delete(0));
    EXPECT_FALSE(t.Delete(5));
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST(MemTable, FileRoundTripKeepsTypes)
{
    TMemTable t = Favourites();
    const QDateTime when(QDate(2026, 12, 15), QTime(10, 30, 5, 123));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; passed through one, it would come
    // back as ...992. The blob has a NUL and a byte that is not valid UTF-8, so it needs its
    // explicit length.
    t.Append({"n\u00E8", "/p", 3, Q_INT64_C(9007199254740993), when, QByteArray("\x00\xFF", 2)});
    // An empty row must come back with nulls, not with empty strings.
    t.Append({});
    const QString path = Scratch(QStringLiteral("fav.cdc"));
    ASSERT_TRUE(t.SaveToFile(path));
    TMemTable back;
    QString err;
    ASSERT_TRUE(back.LoadFromFile(path, &err)) << err.toStdString();
    ASSERT_EQ(back.RecordCount(), 2);
    EXPECT_EQ(back.Fields().size(), 6u);
    EXPECT_EQ(back.Fields()[0].Size, 100);
    EXPECT_EQ(back.Row(0), t.Row(0));
    EXPECT_EQ(back.Value(0, "Big").toLongLong(), Q_INT64_C(9007199254740993));
    EXPECT_TRUE(back.Value(1, "Name").isNull());
    EXPECT_EQ(back.ToJson(), t.ToJson());
}

TEST(MemTable, DamagedOrForeignFilesFailCleanly)
{
    // The header stops inside the object, after one string field; a case adds the rows and the
    // closing brace. With one field, ["a","extra"] is a value too long and [5] has the wrong type.
    const QByteArray header = R"({"format":"qvsqlbuilder-table","version":1,"fields":[{"name":"Name","type":"string"}],)";
    struct Case { QByteArray bytes; };
    const Case cases[] = {
        {""},
        {"\x00\x01garbage"},
        {"[1,2,3]"},
        {R"({"format":"other","fields":[],"rows":[]})"},
        {header + R"("rows":[["a","extra"]]})"},
        {header + R"("rows":[[5]]})"},
        {header + R"("rows":[["a"])"},
        {R"({"format":"qvsqlbuilder-table","version":99,"fields":[],"rows":[]})"},
        {R"({"format":"qvsqlbuilder-table","version":1,"fields":[{"name":"x","type":"weird"}],"rows":[]})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.constData());
        TMemTable t = Favourites();
        // This row is there to be lost: a failed load leaves the table empty and does not bring
        // back the former rows.
        t.Append({"keep"});
        QString err;
        EXPECT_FALSE(t.FromJson(c.bytes, &err));
        EXPECT_FALSE(err.isEmpty());
        EXPECT_EQ(t.RecordCount(), 0);
    }
    TMemTable t;
    QString err;
    EXPECT_FALSE(t.LoadFromFile(Scratch(QStringLiteral("missing.cdc")), &err));
}
