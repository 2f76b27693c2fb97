// Whole-file writes on a full disk and into places that cannot take the file,
// and whole-file reads that fail part way.
#include "designer/SchemaDesigner.h"
#include "editor/sql/RecoveryFiles.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/MemTable.h"
#include "platform/Paths.h"
#include "project/ProjectFile.h"
#include "project/ProjectInspect.h"
#include "querybuilder/documents/QBTextFile.h"
#include "FileSizeLimit.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qv;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int FileMode(const QString &path)
{
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

// Sizes below and above the file layer's buffer: a buffered save file would commit an
// empty or short file for the first and name no reason for the second.
TEST(AtomicFile, FullDiskKeepsThePreviousFileAndNamesTheCause)
{
    const QString dir = JoinPath({qvtest::ScratchDir(), QStringLiteral("atomic")});
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = JoinPath({dir, QStringLiteral("target.txt")});
    for (const int size : {5000, 300000}) {
        QString error;
        ASSERT_TRUE(WriteFileAtomically(path, "previous", &error)) << error.toStdString();
        {
            qvtest::TFileSizeLimit full(4096);
            EXPECT_FALSE(WriteFileAtomically(path, QByteArray(size, 'x'), &error)) << size;
        }
        EXPECT_EQ(error, QStringLiteral("File too large")) << size;
        EXPECT_EQ(ReadAll(path), QByteArray("previous")) << size;
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("target.txt")})
            << "no temporary file is left behind";
    }
}

TEST(AtomicFile, PermissionsAndTargetsThatCannotBeWritten)
{
    const QString path = JoinPath({qvtest::ScratchDir(), QStringLiteral("private.txt")});
    QFile::remove(path);
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, "a", &error, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(FileMode(path), 0600);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "b", &error));
    EXPECT_EQ(FileMode(path), 0644) << "without permissions asked for, the file keeps its own";
    EXPECT_EQ(ReadAll(path), QByteArray("b"));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray(), &error));
    EXPECT_EQ(ReadAll(path), QByteArray());

    EXPECT_FALSE(WriteFileAtomically(QStringLiteral("/nonexistent-folder/x.txt"), "a", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_NE(error, QStringLiteral("Unknown error"));
    EXPECT_FALSE(WriteFileAtomically(qvtest::ScratchDir(), "a", &error)) << "a folder is no file";
    EXPECT_FALSE(error.isEmpty());
}

// A file that opens and then fails to read (an I/O error of a failing disk;
// /proc/self/mem fails on its first page) is no file: each reader of the
// program's files refuses it with the system's reason, instead of taking
// nothing, or what came before the failure, for the file.
TEST(WholeFileRead, AFileThatFailsToReadIsRefusedWithTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unreadable.json"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path));
    QByteArray bytes = "left over";
    QString reason;
    ASSERT_FALSE(ReadFileWhole(path, bytes, &reason));
    EXPECT_TRUE(bytes.isEmpty());
    ASSERT_FALSE(reason.isEmpty());

    const std::pair<const char *, std::function<bool(QString &)>> readers[] = {
        {"project", [&](QString &e) { TWorkspaceProject p; return ReadProjectFile(path, &p, &e); }},
        {"project inspected", [&](QString &e) { QString out; return InspectProjectFile(path, &out, &e); }},
        {"builder text", [&](QString &e) { QString text; return ReadBuilderTextFile(path, text, &e); }},
        {"table", [&](QString &e) { TMemTable t; return t.LoadFromFile(path, &e); }},
        {"schema", [&](QString &e) { TSchemaDesigner d; return d.LoadFromFile(path, &e); }},
        {"recovery", [&](QString &e) { QString text; return ReadRecoveryFile(path, text, &e); }},
        {"settings", [&](QString &e) {
             TIniFile ini(path);
             e = ini.ErrorString();
             return ini.Loaded();
         }},
    };
    for (const auto &[name, read] : readers) {
        QString error;
        EXPECT_FALSE(read(error)) << name;
        EXPECT_TRUE(error.contains(reason)) << name << ": " << error.toStdString();
    }
}

// A long file, read into memory touched beforehand by a few threads, comes back byte for
// byte, and its text is what QString::fromUtf8 makes of it: a leading byte order mark
// dropped, invalid, overlong and cut-off sequences as replacement characters, pairs whole.
TEST(WholeFileRead, ALongFileAndItsTextComeBackExactly)
{
    const QByteArray lines = QByteArray("INSERT INTO t VALUES (1, 'caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80');\n").repeated(120000);
    ASSERT_GT(lines.size(), 5 << 20);
    const QByteArray odd[] = {"", "\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xFF", "\xC0\xAF", "\xE2\x82", "\xF0\x9F\x98", "\xED\xA0\x80", QByteArray("\0", 1)};
    for (const QByteArray &edge : odd) {
        for (const QByteArray &bytes : {edge + lines, lines + edge, lines.left(lines.size() / 2) + edge + lines, edge}) {
            SCOPED_TRACE(edge.toHex().toStdString());
            EXPECT_TRUE(Utf8Text(bytes) == QString::fromUtf8(bytes));
        }
    }
    // Every line starting with a mark and ending in a cut-off sequence: wherever a long
    // text is cut to be decoded in parts, the cut falls on both.
    const QByteArray marked = QByteArray("\xEF\xBB\xBF" "SELECT '\xD0\xB4\xE6\x97\xA5' \xF0\x9F\x98\n").repeated(300000);
    EXPECT_TRUE(Utf8Text(marked) == QString::fromUtf8(marked));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.sql"));
    const QByteArray whole = QByteArray("\xEF\xBB\xBF") + lines + "\xE2\x82";
    ASSERT_TRUE(WriteFileAtomically(path, whole));
    QByteArray back;
    ASSERT_TRUE(ReadFileWhole(path, back));
    EXPECT_TRUE(back == whole);
    QString text;
    ASSERT_TRUE(ReadRecoveryFile(path, text));
    EXPECT_TRUE(text == QString::fromUtf8(lines + "\xE2\x82\n")) << "the mark is dropped, the line ends kept, one added";
}
