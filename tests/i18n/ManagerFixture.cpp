/*
 * Gives each test a clean start with the one language manager that the whole process shares. SetUp
 * empties the override folder, deletes the settings file and hooks the change callback; TearDown
 * unhooks it and takes merged texts out of the tables again. The file helpers work on those same
 * paths, so a test writes an override first and then selects a language to have it read.
 */
#include "ManagerFixture.h"

#include "TestSupport.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

void LanguageManagerTest::SetUp()
{
    FOverrideDir = qvtest::ScratchDir() + QStringLiteral("/overrides");
    QDir(FOverrideDir).removeRecursively();
    QDir().mkpath(FOverrideDir);
    QDir().mkpath(qv::SettingsFolder());
    QFile::remove(qv::ProgramIni());
    M().OverrideFolder = FOverrideDir;
    M().OnChange = [this](QObject *sender) {
        ++FChanges;
        FLastSender = sender;
    };
}

void LanguageManagerTest::TearDown()
{
    // The callback captures this fixture, which the manager outlives, and the SetLanguage below
    // would still call it.
    M().OnChange = nullptr;
    // The folder goes before Italian is selected, so no override file is merged again during the
    // clean-up.
    QDir(FOverrideDir).removeRecursively();
    M().SetLanguage(QStringLiteral("it"));
    for (auto &[code, table] : M().Tables)
        for (auto it = table.begin(); it != table.end();)
            it = it->first.startsWith(QLatin1String("ovr.")) || it->first.startsWith(QLatin1String("Ovr."))
                     ? table.erase(it)
                     : std::next(it);
    M().Tables.erase(QStringLiteral("zz"));
    M().Tables.erase(QStringLiteral("xx"));
}

void LanguageManagerTest::WriteOverride(const QString &code, const QByteArray &bytes)
{
    QFile f(FOverrideDir + QStringLiteral("/lang_") + code + QStringLiteral(".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void LanguageManagerTest::RemoveOverride(const QString &code)
{
    QFile::remove(FOverrideDir + QStringLiteral("/lang_") + code + QStringLiteral(".json"));
}

QString LanguageManagerTest::SavedLanguage() const
{
    if (!QFile::exists(qv::ProgramIni()))
        return QStringLiteral("<none>");
    return qv::TIniFile(qv::ProgramIni()).ReadString(QStringLiteral("UI"), QStringLiteral("Language"), QStringLiteral("<no key>"));
}
