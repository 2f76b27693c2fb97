// Recovery files on a full disk: the last good copy survives and the cause is told.
#include "editor/sql/RecoveryFiles.h"
#include "editor/sql/SQLEditor.h"
#include "i18n/LanguageManager.h"
#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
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

QStringList FolderEntries(const QString &path)
{
    return QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST(RecoveryFiles, FailedWriteKeepsThePreviousCopyAndTellsWhy)
{
    const QString path = RecoveryFilePath(QStringLiteral("fullDisk"), 1);
    ASSERT_FALSE(path.isEmpty());
    QString error;
    ASSERT_TRUE(WriteRecoveryFile(path, QStringLiteral("select 1\nfrom t"), &error)) << error.toStdString();
    const QByteArray good = "\xEF\xBB\xBF" "select 1\r\nfrom t\r\n";
    EXPECT_EQ(ReadAll(path), good);
    EXPECT_EQ(FileMode(path), 0600);
    const QStringList entries = FolderEntries(path);

    const QString big(200000, QLatin1Char('x'));
    {
        qvtest::TFileSizeLimit full(4096);
        EXPECT_FALSE(WriteRecoveryFile(path, big, &error));
    }
    EXPECT_EQ(error, QStringLiteral("File too large"));
    EXPECT_EQ(ReadAll(path), good);
    EXPECT_EQ(FolderEntries(path), entries) << "no temporary file is left behind";

    EXPECT_FALSE(WriteRecoveryFile(QString(), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    QFile::remove(path);
}

// The editor's tick logs the cause once, not at every tick, and keeps the tab's
// earlier copy as its recovery file.
TEST(RecoveryFiles, EditorLogsAFailedTickOnce)
{
    TSQLEditor ed;
    ed.SetText(QStringLiteral("select 1"));
    ed.SaveRecoveryFile();
    const QStringList files = OwnRecoveryFiles(ed.RecoveryName());
    ASSERT_EQ(files.size(), 1);
    const QByteArray good = ReadAll(files[0]);

    ed.SetText(QString(100000, QLatin1Char('y')));
    {
        qvtest::TFileSizeLimit full(4096);
        ed.SaveRecoveryFile();
        ed.SaveRecoveryFile();
    }
    EXPECT_EQ(ReadAll(files[0]), good);
    EXPECT_EQ(ed.memMessages->toPlainText().count(QStringLiteral("[ERR] ") + Tr(QStringLiteral("editor.recovery_failed")) + QStringLiteral("File too large")), 1)
        << ed.memMessages->toPlainText().toStdString();

    ed.SetText(QStringLiteral("select 2"));
    ed.SaveRecoveryFile();
    EXPECT_EQ(ReadAll(files[0]), QByteArray("\xEF\xBB\xBF" "select 2\r\n"));
    ed.ClearModified();
    ed.SaveRecoveryFile();
    EXPECT_TRUE(OwnRecoveryFiles(ed.RecoveryName()).isEmpty());
}

// A tick writes a tab's file only when its text changed since the last write:
// rewriting a long text at every tick would hold the window each time.
TEST(RecoveryFiles, AnUnchangedTabIsNotWrittenAgain)
{
    TSQLEditor ed;
    ed.SetText(QStringLiteral("select 1"));
    ed.SaveRecoveryFile();
    const QStringList files = OwnRecoveryFiles(ed.RecoveryName());
    ASSERT_EQ(files.size(), 1);
    {
        QFile f(files[0]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("written by the test");
    }
    ed.SaveRecoveryFile();
    EXPECT_EQ(ReadAll(files[0]), QByteArray("written by the test"));
    ed.SetText(QStringLiteral("select 2"));
    ed.SaveRecoveryFile();
    EXPECT_EQ(ReadAll(files[0]), QByteArray("\xEF\xBB\xBF" "select 2\r\n"));
    ed.ClearModified();
    ed.SaveRecoveryFile();
    EXPECT_TRUE(OwnRecoveryFiles(ed.RecoveryName()).isEmpty());
}

// What a file holds, however its lines were broken, comes back with LF breaks and a
// break after the last line; the mark at its start is no text.
TEST(RecoveryFiles, AFileReadsBackWithTheEditorsLineBreaks)
{
    const struct {
        QByteArray File;
        QString Text;
    } cases[] = {
        {"", QString()},
        {"\xEF\xBB\xBF", QString()},
        {"\xEF\xBB\xBF" "SELECT 1;\r\nSELECT 2;\r\n", QStringLiteral("SELECT 1;\nSELECT 2;\n")},
        {"a\nb\rc\r\nd", QStringLiteral("a\nb\nc\nd\n")},
        {"\r\r\n\n\r", QStringLiteral("\n\n\n\n")},
        {"x\r", QStringLiteral("x\n")},
        {"\xE2\x82\r\n\xC3\r", QString::fromUtf8("\xE2\x82\n\xC3\n")},
        {"\xEF\xBB\xBF" "-- \xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80\r\n", QString::fromUtf8("-- \xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80\n")},
    };
    const QString path = QDir(RecoveryFolder()).filePath(QStringLiteral("velmora_recovery_read_test.sql"));
    for (const auto &c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.File), c.File.size());
        f.close();
        QString text = QStringLiteral("left over");
        ASSERT_TRUE(ReadRecoveryFile(path, text));
        EXPECT_EQ(text, c.Text) << c.File.toHex().constData();
    }
    QFile::remove(path);
    QString text;
    EXPECT_FALSE(ReadRecoveryFile(path, text)) << "a file that is not there is no text";
}
