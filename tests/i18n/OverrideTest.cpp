// Override files: the tolerant scanner on a table of tricky texts, and the
// reading of the files themselves (encoding, line breaks, when they are merged).
#include "ManagerFixture.h"

#include <map>

using TPairs = std::map<QString, QString>;

namespace {

// One text for the scanner. Expected is compared with the complete table, so a pair too many fails
// as surely as one missing.
struct ScanCase {
    const char *Name;
    QString Text;
    TPairs Expected; // the whole table afterwards
};

// Decodes UTF-8 literals, including bytes written as hex escapes: "\xEF\xBF\xBD" becomes U+FFFD.
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

// A pair is two quoted strings with nothing but white space and an optional colon between them. In
// "outer": {"inner": "v"} the brace breaks the first pair, so "outer" is dropped and "inner" is
// paired. The commas of an array do the same, which is why it yields nothing.
TEST_F(LanguageManagerTest, ScannerReadsWhatFitsAndSkipsTheRest)
{
    // Among the simple escapes t, r and n give control characters; the others give the letter
    // itself, so \b becomes "b". Half a surrogate pair turns into U+FFFD. Some literals are split
    // because a C++ hex escape would swallow a following hex digit, as in "\xBD" "A".
    const ScanCase cases[] = {
        {"empty text", "", {}},
        {"no quotes at all", "{ }\r\n[1, 2]", {}},
        {"flat object", "{\"a\":\"1\",\"b\":\"2\"}\r\n", {{"a", "1"}, {"b", "2"}}},
        {"non-string values are dropped",
         "{\"n\": 5, \"t\": true, \"f\": false, \"z\": null, \"ok\": \"yes\"}",
         {{"ok", "yes"}}},
        {"nested object contributes its pairs", "{\"outer\": {\"inner\": \"v\", \"x\": \"y\"}}", {{"inner", "v"}, {"x", "y"}}},
        {"array of strings gives no pair", "[\"a\", \"b\", \"c\"]", {}},
        {"two strings without colon form a pair", "\"k\" \"v\"", {{"k", "v"}}},
        {"colon surrounded by line breaks", "\"k\"\r\n  :  \r\n\"v\"", {{"k", "v"}}},
        {"last occurrence wins", "{\"d\":\"1\",\"d\":\"2\"}", {{"d", "2"}}},
        {"empty key is stored", "{\"\":\"empty key\"}", {{"", "empty key"}}},
        {"blanks inside quotes belong to the text", "{\"b\":\"  x  \"}", {{"b", "  x  "}}},
        {"simple escapes", "{\"e\":\"a\\tb\\rc\\nd\\\"e\\\\f\\/g\\bh\"}", {{"e", "a\tb\rc\nd\"e\\f/gbh"}}},
        {"unicode escapes", "{\"u\":\"caf\\u00e9 \\u00C9\"}", {{"u", U("café É")}}},
        {"surrogate pair", "{\"s\":\"\\ud83d\\ude00!\"}", {{"s", U("\xF0\x9F\x98\x80!")}}},
        {"lone high surrogate", "{\"s\":\"\\ud83d x\"}", {{"s", U("\xEF\xBF\xBD x")}}},
        {"high surrogate before a non-low escape", "{\"s\":\"\\ud83d\\u0041\"}", {{"s", U("\xEF\xBF\xBD" "A")}}},
        {"lone low surrogate", "{\"s\":\"\\ude00\"}", {{"s", U("\xEF\xBF\xBD")}}},
        {"short unicode escape stays as written", "{\"s\":\"\\u12\"}", {{"s", "u12"}}},
        {"unterminated text runs to the end", "{\"k\":\"open\r\n", {{"k", "open\r\n"}}},
        {"backslash as last character", "\"k\":\"abc\\", {{"k", "abc"}}},
        {"key without value at the end", "{\"k\":", {}},
        {"unterminated key", "{\"k", {}},
        {"text across lines keeps CR LF", "{\"m\":\"one\r\ntwo\"}\r\n", {{"m", "one\r\ntwo"}}},
    };
    for (const ScanCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Merging only adds, so without this the pairs of the previous case would still be in the
        // table.
        M().Tables.erase(QStringLiteral("zz"));
        M().MergeOverrideText(QStringLiteral("zz"), c.Text);
        TPairs got;
        // operator[] creates an empty table if the merge made none, so cases without pairs compare
        // as empty.
        for (const auto &[k, v] : M().Tables[QStringLiteral("zz")])
            got[k] = v;
        EXPECT_EQ(got, c.Expected);
    }
}

TEST_F(LanguageManagerTest, MergeReplacesAndAddsButNeverRemoves)
{
    M().MergeOverrideText(QStringLiteral("zz"), QStringLiteral("\"a\":\"1\" \"b\":\"2\""));
    M().MergeOverrideText(QStringLiteral("zz"), QStringLiteral("\"b\":\"3\""));
    const TPairs expected = {{"a", "1"}, {"b", "3"}};
    // Of the second text only "b" is touched, going from 2 to 3; "a" keeps its value although that
    // text does not mention it.
    TPairs got(M().Tables.at("zz").begin(), M().Tables.at("zz").end());
    EXPECT_EQ(got, expected);
}

namespace {

// One override file as raw bytes, with the single key looked up afterwards and the text it must
// have.
struct FileCase {
    const char *Name;
    QByteArray Bytes;
    QString Key;
    QString Expected;
};

} // namespace

// The file is cut into lines at LF, CR or CR LF, and each line is put back with CR LF. So
// "one\rtwo" becomes "one\r\ntwo", and an unclosed "tail" ends as "tail\r\n". A byte-order mark is
// skipped only at the start of the file.
TEST_F(LanguageManagerTest, OverrideFilesAreDecodedAndRejoined)
{
    const FileCase cases[] = {
        {"plain", "{\"ovr.plain\": \"Piano\"}", "ovr.plain", "Piano"},
        {"byte-order mark skipped", "\xEF\xBB\xBF{\"ovr.bom\": \"Piano\"}", "ovr.bom", "Piano"},
        {"a later mark is text", "\xEF\xBB\xBF{\"ovr.bom2\": \"\xEF\xBB\xBFx\"}", "ovr.bom2", QString(QChar(0xFEFF)) + QLatin1Char('x')},
        {"UTF-8 text", "{\"ovr.utf8\": \"Schlie\xC3\x9F" "en \xE2\x80\xA6\"}", "ovr.utf8", U("Schließen …")},
        {"invalid UTF-8 becomes U+FFFD", "{\"ovr.bad\": \"a\xFF" "b\"}", "ovr.bad", U("a\xEF\xBF\xBD" "b")},
        {"LF inside a text becomes CR LF", "{\"ovr.lf\": \"one\ntwo\"}\n", "ovr.lf", "one\r\ntwo"},
        {"CR alone too", "{\"ovr.cr\": \"one\rtwo\"}", "ovr.cr", "one\r\ntwo"},
        {"CR LF stays", "{\"ovr.crlf\": \"one\r\ntwo\"}\r\n", "ovr.crlf", "one\r\ntwo"},
        {"unterminated at end of file gets the last CR LF", "{\"ovr.open\": \"tail", "ovr.open", "tail\r\n"},
        {"empty line inside a text", "{\"ovr.blank\": \"a\n\nb\"}", "ovr.blank", "a\r\n\r\nb"},
    };
    // Each case uses its own key because merged texts stay in the English table; a shared key
    // could pass on a text left by an earlier case.
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteOverride(QStringLiteral("en"), c.Bytes);
        // English is already current from the second case on, yet selecting it again must read the
        // rewritten file.
        M().SetLanguage(QStringLiteral("en"));
        const auto &en = M().Tables.at("en");
        const auto it = en.find(c.Key);
        // Stops the test before the iterator is dereferenced when the key was not merged.
        ASSERT_NE(it, en.end());
        EXPECT_EQ(it->second, c.Expected);
    }
}

TEST_F(LanguageManagerTest, OverrideReplacesABuiltInTextOfTheSelectedLanguageOnly)
{
    WriteOverride(QStringLiteral("de"), "{\"ovr.de_only\": \"Nur Deutsch\", \"Home.New_Project\": \"X\"}");
    M().SetLanguage(QStringLiteral("de"));
    EXPECT_EQ(qv::Tr(QStringLiteral("ovr.de_only")), QStringLiteral("Nur Deutsch"));
    // Another case is another key: the built-in text stays.
    EXPECT_EQ(M().Tables.at("de").at("Home.New_Project"), QStringLiteral("X"));
    EXPECT_NE(qv::Tr(QStringLiteral("home.new_project")), QStringLiteral("X"));
    // The merge goes into the table of the selected language alone.
    EXPECT_EQ(M().Tables.at("en").count("ovr.de_only"), 0u);
    // TearDown removes just the keys starting with "ovr." or "Ovr.", so this one has to be erased
    // by hand or later tests would see it.
    M().Tables.at("de").erase(QStringLiteral("Home.New_Project"));
}

TEST_F(LanguageManagerTest, AnUnknownCodeReadsTheEnglishFile)
{
    WriteOverride(QStringLiteral("en"), "\"ovr.from_en\": \"english file\"");
    WriteOverride(QStringLiteral("xx"), "\"ovr.from_xx\": \"never read\"");
    // "XX " is trimmed and lowered to "xx", found unknown and replaced by "en" before a file name
    // is formed, so lang_xx.json is not opened.
    M().SetLanguage(QStringLiteral("XX "));
    EXPECT_EQ(M().CurrentLanguage, QStringLiteral("en"));
    EXPECT_EQ(SavedLanguage(), QStringLiteral("en"));
    EXPECT_EQ(qv::Tr(QStringLiteral("ovr.from_en")), QStringLiteral("english file"));
    EXPECT_EQ(M().Tables.count("xx"), 0u);
    EXPECT_EQ(qv::Tr(QStringLiteral("ovr.from_xx")), QStringLiteral("ovr.from_xx"));
}

TEST_F(LanguageManagerTest, EnglishOverrideReachesOtherLanguagesOnlyOnceSelected)
{
    WriteOverride(QStringLiteral("en"), "\"ovr.fallback\": \"via english\"");
    M().SetLanguage(QStringLiteral("ru"));
    // Selecting Russian does not read lang_en.json, so the fallback finds no English entry and the
    // key is shown.
    EXPECT_EQ(qv::Tr(QStringLiteral("ovr.fallback")), QStringLiteral("ovr.fallback"));
    // This selection merges the English file; the text then stays in the table and answers for
    // Russian too.
    M().SetLanguage(QStringLiteral("en"));
    M().SetLanguage(QStringLiteral("ru"));
    EXPECT_EQ(qv::Tr(QStringLiteral("ovr.fallback")), QStringLiteral("via english"));
}

TEST_F(LanguageManagerTest, MergedTextsStayForTheRestOfTheProcess)
{
    WriteOverride(QStringLiteral("fr"), "\"ovr.keep\": \"v1\", \"ovr.change\": \"v1\"");
    M().SetLanguage(QStringLiteral("fr"));
    // The new file no longer mentions "ovr.keep", which must nevertheless keep its "v1".
    WriteOverride(QStringLiteral("fr"), "\"ovr.change\": \"v2\"");
    // Leaving French and coming back merges the new file over the old texts without clearing them
    // first.
    M().SetLanguage(QStringLiteral("it"));
    M().SetLanguage(QStringLiteral("fr"));
    EXPECT_EQ(qv::Tr(QStringLiteral("ovr.keep")), QStringLiteral("v1"));
    EXPECT_EQ(qv::Tr(QStringLiteral("ovr.change")), QStringLiteral("v2"));
    RemoveOverride(QStringLiteral("fr"));
    M().SetLanguage(QStringLiteral("fr"));
    // Deleting the file does not undo its merge; only the clean-up in TearDown removes the text.
    EXPECT_EQ(qv::Tr(QStringLiteral("ovr.change")), QStringLiteral("v2"));
}

TEST_F(LanguageManagerTest, NoOverrideFileChangesNothing)
{
    // Copied by value before the first selection, so the comparison at the end covers all three.
    const auto before = M().Tables.at("es");
    M().SetLanguage(QStringLiteral("es"));
    // The three selections meet no file, then an empty one, then one without a quoted string. None
    // changes the table, but each still saves and fires the callback, hence the count of 3.
    WriteOverride(QStringLiteral("es"), "");
    M().SetLanguage(QStringLiteral("es"));
    WriteOverride(QStringLiteral("es"), "no quotes here: {}");
    M().SetLanguage(QStringLiteral("es"));
    EXPECT_EQ(M().Tables.at("es"), before);
    EXPECT_EQ(SavedLanguage(), QStringLiteral("es"));
    EXPECT_EQ(FChanges, 3);
}
