// Fixture for tests of the language manager singleton: a private override
// folder, an existing settings folder, a counter on the change callback, and
// removal of the keys a test merged, so tests do not leak into each other.
#pragma once

#include "QStringPrint.h"
#include "i18n/LanguageManager.h"

#include <QString>
#include <gtest/gtest.h>

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    qv::TLanguageManager &M() { return *qv::TLanguageManager::Instance(); }
    // Writes lang_<code>.json into the override folder.
    void WriteOverride(const QString &code, const QByteArray &bytes);
    void RemoveOverride(const QString &code);
    QString SavedLanguage() const; // section UI, key Language of the settings file; "<none>" without a file
    // Keys starting with this prefix are removed from every table after each test.
    static QString TestKey(const char *name) { return QStringLiteral("ovr.") + QLatin1String(name); }

    QString FOverrideDir;
    int FChanges = 0;
    QObject *FLastSender = reinterpret_cast<QObject *>(1);
};
