// A fresh users layer for each test: no users file, nobody logged in, the
// system random generator and the default settings.
#pragma once

#include "auth/UsersStore.h"
#include "auth/PasswordHash.h"
#include "i18n/LanguageManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <ostream>

// Gives the auth tests one fixture that empties the users directory and the program settings
// before a test runs, then hands out the shared auth object through Auth(). The file helpers work
// on the raw users file, so a test can plant damaged bytes or compare what is on disk with what
// the auth object reports.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class AuthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(QFileInfo(qv::UsersFilePath()).path()).removeRecursively();
        QFile::remove(qv::ProgramIni());
        qv::TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        qv::SetRandomSource({});
        Auth()->Reset();
    }
    // The random source and the auth object outlive the test, so both are put back for whatever
    // runs next.
    void TearDown() override
    {
        qv::SetRandomSource({});
        Auth()->Reset();
    }

    static qv::TVelmoraAuth *Auth() { return qv::TVelmoraAuth::Instance(); }

    static QByteArray FileBytes()
    {
        QFile f(qv::UsersFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteFile(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(qv::UsersFilePath()).path());
        QFile f(qv::UsersFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Creates a user and returns its id.
    static QString Create(const QString &name, const QString &password, qv::TVelmoraRole role)
    {
        QString error;
        EXPECT_TRUE(Auth()->CreateUser(name, password, role, error)) << error.toStdString();
        // CreateUser reports no id, so this takes the last entry and relies on new users being
        // appended.
        return Auth()->Users().back().id;
    }
};
