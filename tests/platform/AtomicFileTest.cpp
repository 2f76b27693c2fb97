// Whole-file writes on a full disk and into places that cannot take the file.
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "FileSizeLimit.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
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
