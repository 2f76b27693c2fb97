// The files that hold password hashes, wrapped keys and the services' key, and
// the program's own folders, are the user's alone.
#include "TestSupport.h"

#include "ai/AISettings.h"
#include "auth/UsersStore.h"
#include "i18n/LanguageManager.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qv;

namespace {

// Gives the permission bits of a file or folder, or -1 when stat fails. No expected mode is -1, so
// a missing path fails its check instead of passing unnoticed.
int Mode(const QString &path)
{
    struct stat st {};
    // The mask drops the file type bits that stat returns with the mode: a folder's 040700 becomes
    // 0700, a file's 0100600 becomes 0600.
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

TEST(PrivateFiles, SecretsAndTheProgramsFoldersAreTheUsersAlone)
{
    const QByteArray oldAppData = qgetenv("APPDATA");
    const QString appData = qvtest::ScratchDir() + QStringLiteral("/private-appdata");
    QDir(appData).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(appData));
    // The mode mkpath gives depends on the umask, so it is set outright; the last row of the table
    // needs a known 0755 to compare with.
    ASSERT_EQ(chmod(QFile::encodeName(appData).constData(), 0755), 0);
    qputenv("APPDATA", appData.toLocal8Bit());
    TVelmoraAuth::Instance()->Reset();

    QString error;
    ASSERT_TRUE(TVelmoraAuth::Instance()->CreateUser(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin, error))
        << error.toStdString();
    TAISettings ai;
    ASSERT_TRUE(SaveAISettings(ai, &error)) << error.toStdString();
    ASSERT_TRUE(ForcePrivateDirectories(SettingsFolder()));

    struct Case {
        const char *Name;
        QString Path;
        int Mode;
    };
    const Case written[] = {
        {"users file", UsersFilePath(), 0600},
        {"AI settings", AISettingsPath(), 0600},
        {"users and settings folder", QFileInfo(UsersFilePath()).path(), 0700},
        {"settings folder", SettingsFolder(), 0700},
        {"its parent, made with it", QFileInfo(SettingsFolder()).path(), 0700},
        {"a folder that was there keeps its mode", appData, 0755},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong path, each under
    // its name.
    for (const Case &c : written) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Mode(c.Path), c.Mode) << c.Path.toStdString();
    }

    // Files an older version left readable to all are made private at their next write.
    for (const QString &path : {UsersFilePath(), AISettingsPath()})
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0644), 0);
    // The user is an Admin already; the call is here for the write of the users file it brings,
    // which must turn the 0644 set above into 0600.
    ASSERT_TRUE(TVelmoraAuth::Instance()->ChangeRole(TVelmoraAuth::Instance()->Users().at(0).id, TVelmoraRole::Admin, error));
    ASSERT_TRUE(SaveAISettings(ai, &error)) << error.toStdString();
    EXPECT_EQ(Mode(UsersFilePath()), 0600);
    EXPECT_EQ(Mode(AISettingsPath()), 0600);

    TVelmoraAuth::Instance()->Reset();
    qputenv("APPDATA", oldAppData);
}
