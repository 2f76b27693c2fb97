// What the settings file's lines cannot hold: escaped values, refused names,
// and older files whose plain values must read as they stand.
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

QString Scratch(const QString &name)
{
    return JoinPath({qvtest::ScratchDir(), name});
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Each value is written, read back by a fresh reader, and its line checked byte for byte.
TEST(IniFileEscape, ValuesRoundTripAndOnlyThoseThatNeedItChange)
{
    struct Case {
        QString Value;
        QByteArray Line;
    };
    const Case cases[] = {
        {"plain", "K=plain"},
        {"a;b=c[d]\"e\"\tf", "K=a;b=c[d]\"e\"\tf"},
        {"[Section]", "K=[Section]"},
        {QString::fromUtf8("gr\u00FC\u00DFe \u65E5\u672C \U0001F600"), "K=gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"},
        {" leading", "K= leading"},
        {"C:\\new\\table", "K=C:\\new\\table"},
        {"", "K="},
        {"line1\nline2", "K=\\~line1\\nline2"},
        {"cr\rlf\r\n", "K=\\~cr\\rlf\\r\\n"},
        {"x\n[Injected]\nKey=1", "K=\\~x\\n[Injected]\\nKey=1"},
        {"back\\slash\n", "K=\\~back\\\\slash\\n"},
        {"trailing ", "K=\\~trailing\\u0020"},
        {"tab\t", "K=\\~tab\\u0009"},
        {"\\~marker", "K=\\~marker"},             // reads as it stands: no escaping needed
        {"\\~", "K=\\~"},
        {"\\~a\\nb", "K=\\~\\\\~a\\\\nb"},      // would read as "a", LF, "b"
        {"\\~\\\\~x\\n", "K=\\~\\\\~\\\\\\\\~x\\\\n"},
        {QString(QChar(0xD800)) + "x", "K=\\~\\uD800x"},
    };
    const QString path = Scratch(QStringLiteral("escape.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Value.toStdString());
        QFile::remove(path);
        TIniFile ini(path);
        ASSERT_TRUE(ini.WriteString("S", "K", c.Value)) << ini.ErrorString().toStdString();
        EXPECT_EQ(ReadAll(path), "[S]\r\n" + c.Line + "\r\n\r\n") << c.Line.constData();
        const TIniFile back(path);
        EXPECT_EQ(back.ReadString("S", "K", "missing"), c.Value) << c.Line.constData();
        EXPECT_EQ(back.ReadSectionValues("S"), QStringList{"K=" + c.Value}) << c.Line.constData();
        EXPECT_EQ(back.ReadSection("S"), QStringList{"K"});
    }
}

// Plain values of older files read as they stand, also those that start with the marker,
// unless they are exactly what the writer makes.
TEST(IniFileEscape, OlderPlainValuesAreNotMistakenForEscapes)
{
    struct Case {
        QByteArray Line;
        QString Read;
    };
    const Case cases[] = {
        {"\\~abc", "\\~abc"},            // decodes to a text that needs no escaping
        {"\\~", "\\~"},
        {"\\~a\\qb\\n", "\\~a\\qb\\n"},   // unknown escape
        {"\\~a\\u000a", "\\~a\\u000a"},   // lower-case hex is not the writer's
        {"\\~a\\u000A", "\\~a\\u000A"},   // a line break is written as \n, not \u
        {"\\~a\\u00", "\\~a\\u00"},       // cut short
        {"\\~a\\", "\\~a\\"},
        {"\\~a\n", "\\~a"},               // a real line break ends the line in any case
        {"x\\~y\\nz", "x\\~y\\nz"},       // the marker counts only at the start
        {"\\~ok\\nnext", "ok\nnext"},     // the writer's own form
    };
    const QString path = Scratch(QStringLiteral("older.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Line.constData());
        WriteAll(path, "[S]\r\nK=" + c.Line + "\r\n");
        EXPECT_EQ(TIniFile(path).ReadString("S", "K", "missing"), c.Read);
    }
}

TEST(IniFileEscape, SpecialsOfTheCallerAreEscapedToo)
{
    EXPECT_EQ(EscapeIniText("a;b", u";"), "\\~a\\u003Bb");
    EXPECT_EQ(UnescapeIniText("\\~a\\u003Bb", u";"), "a;b");
    EXPECT_EQ(EscapeIniText("a;b"), "a;b");
    // The decoder checks against the same specials: without them the text is plain.
    EXPECT_EQ(UnescapeIniText("\\~a\\u003Bb"), "\\~a\\u003Bb");
    // A piece inside a value keeps its trailing blank as it is.
    EXPECT_EQ(EscapeIniText("a ", u";", false), "a ");
    EXPECT_EQ(EscapeIniText("a;", u";", false), "\\~a\\u003B");
    EXPECT_EQ(UnescapeIniText("\\~a\\u003B", u";", false), "a;");
    EXPECT_EQ(UnescapeIniText("\\~a\\u0020", u";", false), "\\~a\\u0020") << "not the writer's form for a piece";
}

// A name that a line cannot hold is refused with the reason; the file keeps its bytes.
TEST(IniFileEscape, NamesALineCannotHoldAreRefused)
{
    struct Case {
        QString Section, Key, Error;
    };
    const Case cases[] = {
        {"S", "a=b", "A key cannot hold \"=\": \"a=b\""},
        {"S", "a\nb", "A key cannot hold a line break"},
        {"S", " k", "A key cannot begin or end with a blank: \" k\""},
        {"S", "", "A key cannot be empty"},
        {"S", ";k", "A key cannot begin with \";\": \";k\""},
        {"S", "#k", "A key cannot begin with \"#\": \"#k\""},
        {"S", "[k", "A key cannot begin with \"[\": \"[k\""},
        {"S\n[T]", "k", "A section name cannot hold a line break"},
        {"S ", "k", "A section name cannot begin or end with a blank: \"S \""},
    };
    const QString path = Scratch(QStringLiteral("names.ini"));
    WriteAll(path, "[S]\r\nk=1\r\n\r\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Section.toStdString() << "/" << c.Key.toStdString());
        TIniFile ini(path);
        EXPECT_FALSE(ini.WriteString(c.Section, c.Key, "v")) << c.Error.toStdString();
        EXPECT_EQ(ini.ErrorString(), c.Error);
        EXPECT_FALSE(ini.WriteSectionPairs(c.Section, {{"ok", "1"}, {c.Key, "v"}})) << c.Error.toStdString();
        EXPECT_EQ(ini.ErrorString(), c.Error);
        EXPECT_EQ(ReadAll(path), "[S]\r\nk=1\r\n\r\n");
    }
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadSection("S"), QStringList{"k"}) << "a refused list leaves the section as it was";
    ASSERT_TRUE(ini.WriteSectionPairs("S", {{"1", "a\nb"}, {"2", "x"}}));
    EXPECT_EQ(ReadAll(path), "[S]\r\n1=\\~a\\nb\r\n2=x\r\n\r\n");
}

// Values other writes do not touch keep their bytes, escaped or plain.
TEST(IniFileEscape, UntouchedValuesKeepTheirBytes)
{
    const QString path = Scratch(QStringLiteral("untouched.ini"));
    const QByteArray before = "[S]\r\nold=trailing \r\nodd=\\~abc\r\nesc=\\~a\\nb\r\n\r\n";
    WriteAll(path, before);
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("T", "k", "v"));
    EXPECT_EQ(ReadAll(path), before + "[T]\r\nk=v\r\n\r\n");
    EXPECT_EQ(ini.ReadString("S", "old", ""), "trailing ");
    EXPECT_EQ(ini.ReadString("S", "esc", ""), "a\nb");
}

TEST(IniFileEscape, FromBytesReadsLikeAFile)
{
    const TIniFile ini = TIniFile::FromBytes("\xEF\xBB\xBF[A]\nk=\\~x\\ny\n");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "x\ny");
    EXPECT_EQ(ini.ReadSections(), QStringList{"A"});
}

// A settings file that exists but cannot be read is never written over: the
// few values of a save would take the place of all it holds. The file is one
// the user may not read in a folder the user may write, where a save's rename
// would replace it; root reads every file, so the check runs as "nobody".
TEST(IniFileEscape, AFileThatCouldNotBeReadIsNeverWrittenOver)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qv-ini-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QByteArray before = "[S]\nkeep=1\n";
    WriteAll(path, before);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0222), 0);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(2);
            TIniFile ini(path);
            const bool refused = !ini.Loaded() && !ini.WriteString("S", "k", "v") && !ini.WriteSectionPairs("S", {{"a", "1"}})
                                 && ini.ErrorString().contains(QStringLiteral("could not be read"));
            _exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0644), 0);
    EXPECT_EQ(ReadAll(path), before);
}

// Two programs with the settings file open write 300 keys each, turn about and
// at once: every key of both is in the file, and what one deleted stays deleted.
TEST(IniFileWriters, TwoWritersLoseNothing)
{
    const QString path = Scratch(QStringLiteral("two-writers.ini"));
    QFile::remove(path);
    {
        TIniFile seed(path);
        ASSERT_TRUE(seed.WriteString(QStringLiteral("Shared"), QStringLiteral("Gone"), QStringLiteral("x")));
    }
    auto writer = [&](const QString &who) {
        TIniFile ini(path); // opened once, as a running window holds it
        for (int i = 0; i < 300; ++i)
            if (!ini.WriteString(QStringLiteral("Keys"), who + QString::number(i), QString::number(i)))
                return false;
        return ini.WriteInteger(QStringLiteral("Shared"), who, 300);
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(writer(QStringLiteral("b")) ? 0 : 1);
    TIniFile deleter(path);
    ASSERT_TRUE(deleter.DeleteKey(QStringLiteral("Shared"), QStringLiteral("Gone")));
    const bool mine = writer(QStringLiteral("a"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(mine);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const TIniFile after(path);
    EXPECT_EQ(after.ReadSection(QStringLiteral("Keys")).size(), 600);
    for (const char *who : {"a", "b"})
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(after.ReadInteger(QStringLiteral("Keys"), QLatin1String(who) + QString::number(i), -1), i) << who << i;
    EXPECT_FALSE(after.ValueExists(QStringLiteral("Shared"), QStringLiteral("Gone")));
    EXPECT_EQ(after.ReadInteger(QStringLiteral("Shared"), QStringLiteral("a"), 0), 300);
    EXPECT_EQ(after.ReadInteger(QStringLiteral("Shared"), QStringLiteral("b"), 0), 300);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".lock")));
}
