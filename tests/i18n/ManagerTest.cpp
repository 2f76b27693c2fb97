// The language manager: lookups and their fallbacks, the selection of a
// language with its normalisation, settings file and change callback.
#include "ManagerFixture.h"

#include "i18n/LanguageManager.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

using qv::TLanguageManager;

TEST_F(LanguageManagerTest, TheSingleInstanceStartsItalian)
{
    EXPECT_EQ(TLanguageManager::Instance(), TLanguageManager::Instance());
    // Holds only while no test leaves an extra table behind, which is why TearDown erases "zz" and
    // "xx".
    EXPECT_EQ(M().Tables.size(), 9u);
    M().SetLanguage(QStringLiteral("it"));
    EXPECT_EQ(qv::Tr(QStringLiteral("home.new_project")), QStringLiteral("Nuovo progetto…"));
}

TEST_F(LanguageManagerTest, TranslateFallsBackToEnglishThenToTheKey)
{
    M().SetLanguage(QStringLiteral("ru"));
    // A key the Russian table lacks shows its English text.
    M().MergeOverrideText(QStringLiteral("en"), QStringLiteral("\"ovr.english_only\":\"English only\""));
    // Shows that the text found next comes through the fallback and was not merged into the
    // Russian table.
    EXPECT_EQ(M().Tables.at("ru").count("ovr.english_only"), 0u);
    EXPECT_EQ(M().Translate(QStringLiteral("ovr.english_only")), QStringLiteral("English only"));
    // Only the current language and English are consulted, never Italian.
    M().MergeOverrideText(QStringLiteral("it"), QStringLiteral("\"ovr.italian_only\":\"solo italiano\""));
    // Russian is current and English lacks the key, so the key itself comes back although the
    // Italian table has a text.
    EXPECT_EQ(M().Translate(QStringLiteral("ovr.italian_only")), QStringLiteral("ovr.italian_only"));
    EXPECT_EQ(M().Translate(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
    // Keys are case-sensitive.
    EXPECT_EQ(M().Translate(QStringLiteral("Home.New_Project")), QStringLiteral("Home.New_Project"));
    EXPECT_EQ(M().Translate(QString()), QString());
}

// Presence of the key decides the fallback, not the length of its text: the empty Russian entry
// hides "english".
TEST_F(LanguageManagerTest, AnEmptyTextIsFoundAndDoesNotFallBack)
{
    M().MergeOverrideText(QStringLiteral("en"), QStringLiteral("\"ovr.empty\":\"english\""));
    M().MergeOverrideText(QStringLiteral("ru"), QStringLiteral("\"ovr.empty\":\"\""));
    M().SetLanguage(QStringLiteral("ru"));
    EXPECT_EQ(M().Translate(QStringLiteral("ovr.empty")), QString());
}

TEST_F(LanguageManagerTest, EveryLanguageShowsItsOwnTexts)
{
    M().SetLanguage(QStringLiteral("en"));
    EXPECT_EQ(qv::Tr(QStringLiteral("editor.pager.block")), QStringLiteral("Block %d  (rows %d–%d)"));
    EXPECT_EQ(qv::Tr(QStringLiteral("tree.dbroot.backup")), QStringLiteral("Backup Database…"));
    // The lookup hands out the doubled ampersand unchanged; Qt shows "&&" in a button label as a
    // single "&".
    EXPECT_EQ(qv::Tr(QStringLiteral("btn.connect_add")), QStringLiteral("Connect && Add"));
    M().SetLanguage(QStringLiteral("de"));
    EXPECT_EQ(qv::Tr(QStringLiteral("editor.pager.block")), QStringLiteral("Block %d  (Zeilen %d–%d)"));
    for (const QString &code : {"it", "en", "ru", "de", "fr", "es", "pt", "zh", "ja"}) {
        SCOPED_TRACE(code.toStdString());
        M().SetLanguage(code);
        EXPECT_EQ(qv::Tr(QStringLiteral("app.name")), QStringLiteral("Velmora"));
    }
}

// The chosen language also picks the locale of shown dates and numbers and Qt's own texts
// (standard buttons, the line edit's context menu, the file dialog).
TEST_F(LanguageManagerTest, SelectionSwitchesTheLocaleAndQtsOwnTexts)
{
    struct Case {
        const char *Code, *Locale, *Cancel, *Point;
    };
    const Case cases[] = {
        {"it", "it_IT", "Annulla", ","},  {"en", "en_US", "Cancel", "."},    {"ru", "ru_RU", "Отмена", ","},
        {"de", "de_DE", "Abbrechen", ","}, {"fr", "fr_FR", "Annuler", ","},  {"es", "es_ES", "Cancelar", ","},
        {"pt", "pt_PT", "Cancelar", ","},  {"zh", "zh_CN", "取消", "."},     {"ja", "ja_JP", "キャンセル", "."},
    };
    // The cases run in one process without a reset between them, so each also checks that the
    // language before it has been replaced.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Code);
        M().SetLanguage(QString::fromLatin1(c.Code));
        // A default-constructed QLocale takes the application's default locale, so this sees what
        // the selection set.
        EXPECT_EQ(QLocale().name(), QLatin1String(c.Locale));
        EXPECT_EQ(QLocale().decimalPoint(), QString::fromUtf8(c.Point));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.Cancel));
        // The file dialog's type column too: from the catalogue, or from our tables where it lacks the text.
        const QString folder = QCoreApplication::translate("QAbstractFileIconProvider", "Folder");
        // English must give the source text itself. For the others a difference is enough, so the
        // test does not depend on the exact wording of a translation.
        if (QLatin1String(c.Code) == QLatin1String("en"))
            EXPECT_EQ(folder, QStringLiteral("Folder"));
        else
            EXPECT_NE(folder, QStringLiteral("Folder"));
    }
    // Switching back drops the previous catalogue.
    M().SetLanguage(QStringLiteral("en"));
    // The loop ended on Japanese, so a catalogue left installed would still answer キャンセル here.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// Blanks and control characters are cut from both ends and the case is lowered, so " DE " gives
// "de" and "\x01zh\x1f" gives "zh". What is then empty selects Italian; an unknown code selects
// English. Nothing inside the code is repaired: "e n" and "it-IT" both count as unknown.
TEST_F(LanguageManagerTest, SetLanguageNormalisesTheCode)
{
    struct Case {
        QString Given, Selected;
    } cases[] = {
        {" DE ", "de"},       {"\tFr\r\n", "fr"}, {"EN", "en"}, {"", "it"},     {"   ", "it"},
        {"xx", "en"},         {"e n", "en"},      {"JA", "ja"}, {"it-IT", "en"}, {QString::fromUtf8("\x01zh\x1f"), "zh"},
        {"Ru", "ru"},         {"pt", "pt"},       {"eS", "es"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Given.toStdString());
        // Reset per case, so the count of 1 below belongs to this selection alone.
        FChanges = 0;
        M().SetLanguage(c.Given);
        EXPECT_EQ(M().CurrentLanguage, c.Selected) << "given '" << c.Given.toStdString() << "'";
        // The file receives the normalised code, not the given one: "xx" is saved as "en".
        EXPECT_EQ(SavedLanguage(), c.Selected) << "given '" << c.Given.toStdString() << "'";
        EXPECT_EQ(FChanges, 1);
        // The fixture starts FLastSender at a non-null value, so null can only have come from the
        // callback.
        EXPECT_EQ(FLastSender, nullptr);
        EXPECT_EQ(M().Tables.count(M().CurrentLanguage), 1u);
    }
    // Asking for an unknown code must not create a table for it.
    EXPECT_EQ(M().Tables.count("xx"), 0u);
}

TEST_F(LanguageManagerTest, EverySelectionRewritesTheFileAndFiresTheCallback)
{
    M().SetLanguage(QStringLiteral("de"));
    // With the file gone, only a second write can bring it back. Selecting the language that is
    // already current must therefore not be skipped as a no-op.
    ASSERT_TRUE(QFile::remove(qv::ProgramIni()));
    M().SetLanguage(QStringLiteral("de"));
    EXPECT_EQ(SavedLanguage(), QStringLiteral("de"));
    EXPECT_EQ(FChanges, 2);
}

TEST_F(LanguageManagerTest, TheCallbackIsOneSlot)
{
    int first = 0, second = 0;
    // This assignment already displaces the counter installed by SetUp, so FChanges stays out of
    // this test.
    M().OnChange = [&first](QObject *) { ++first; };
    M().OnChange = [&second](QObject *) { ++second; };
    M().SetLanguage(QStringLiteral("fr"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    M().OnChange = nullptr;
    M().SetLanguage(QStringLiteral("fr")); // no callback: nothing to call
    EXPECT_EQ(second, 1);
}

TEST_F(LanguageManagerTest, SelectionKeepsTheOtherSectionsOfTheSettingsFile)
{
    QFile f(qv::ProgramIni());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[MRUList]\r\n1=C:\\p\\a.fdproj; ; ; ; ;\r\n[UI]\r\nLanguage=it\r\n[Main]\r\nOpenRecent=1\r\n");
    // Closing flushes the bytes to disk before the manager reads and rewrites the file.
    f.close();
    M().SetLanguage(QStringLiteral("es"));
    qv::TIniFile ini(qv::ProgramIni());
    EXPECT_EQ(ini.ReadString("UI", "Language", ""), QStringLiteral("es"));
    // The value holds semicolons, blanks and backslashes, and must come through the rewrite
    // character for character.
    EXPECT_EQ(ini.ReadString("MRUList", "1", ""), QStringLiteral("C:\\p\\a.fdproj; ; ; ; ;"));
    EXPECT_EQ(ini.ReadString("Main", "OpenRecent", ""), QStringLiteral("1"));
}

TEST_F(LanguageManagerTest, AMissingSettingsFolderStillSwitchesTheLanguage)
{
    ASSERT_TRUE(QDir(qv::SettingsFolder()).removeRecursively());
    M().SetLanguage(QStringLiteral("pt"));
    EXPECT_EQ(M().CurrentLanguage, QStringLiteral("pt"));
    // Failing to save the choice does not hold back the callback.
    EXPECT_EQ(FChanges, 1);
    EXPECT_FALSE(QDir(qv::SettingsFolder()).exists()); // the manager creates no folder
    QDir().mkpath(qv::SettingsFolder());
}

// A missing file, section or key and an empty value all lead to Italian, while an unknown name
// leads to English, as in SetLanguage. "Language= zh " still gives "zh", and a Language key under
// [Main] is not looked at.
TEST_F(LanguageManagerTest, LoadFromIniSelectsTheSavedLanguage)
{
    struct Case {
        QByteArray File; // empty: no settings file
        QString Selected;
    } cases[] = {
        {"", "it"},
        {"[UI]\r\nLanguage=Fr\r\n", "fr"},
        {"[UI]\r\nLanguage=\r\n", "it"},
        {"[UI]\r\nOther=1\r\n", "it"},
        {"[Main]\r\nLanguage=de\r\n", "it"},
        {"[UI]\r\nLanguage= zh \r\n", "zh"},
        {"[UI]\r\nLanguage=klingon\r\n", "en"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Selected.toStdString());
        // No case expects Japanese, so a load that left the selection alone would fail each of
        // them.
        M().SetLanguage(QStringLiteral("ja"));
        // The selection just above wrote this file, so it has to go before the case puts its own
        // in place or runs without one.
        QFile::remove(qv::ProgramIni());
        if (!c.File.isEmpty()) {
            QFile f(qv::ProgramIni());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.File);
        }
        FChanges = 0;
        M().LoadFromIni();
        EXPECT_EQ(M().CurrentLanguage, c.Selected) << c.File.toStdString();
        // Loading also saves: "Fr" is written back as "fr", and a missing file is created with
        // "it".
        EXPECT_EQ(SavedLanguage(), c.Selected) << c.File.toStdString();
        EXPECT_EQ(FChanges, 1);
    }
}

TEST_F(LanguageManagerTest, ProgramIniLiesInTheSettingsFolder)
{
    // Pins the full path, so moving or renaming the settings file shows up here.
    EXPECT_EQ(qv::ProgramIni(), qv::JoinPath({qv::AppDataFolder(), "KORVEN", "zentaro", "zentaro.ini"}));
    EXPECT_TRUE(qv::ProgramIni().startsWith(qEnvironmentVariable("APPDATA")));
}
