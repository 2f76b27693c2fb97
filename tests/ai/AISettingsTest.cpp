// The AI settings file: where it lives, the key only as stored-secret text, and
// the local model list.
#include "ai/AISettings.h"
#include "platform/IniFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each test works on the real settings path, so the file is removed before and after it; otherwise
// one test's settings would become the next one's starting point.
class AISettingsFile : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(AISettingsPath()); }
    void TearDown() override { QFile::remove(AISettingsPath()); }
    // Reads the file without going through the loader, to see what is really on disk.
    static QByteArray FileBytes()
    {
        QFile f(AISettingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(AISettingsFile, LivesInTheUserFolderAndKeepsTheKeyOnlyEncrypted)
{
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    EXPECT_EQ(AISettingsPath(), QDir(qvtest::ScratchDir()).filePath("Velmora/settings.ini"));
    TAISettings fresh;
    QString error;
    // No file exists yet: that is no error, and the defaults checked below are the result.
    ASSERT_TRUE(LoadAISettings(fresh, &error)) << error.toStdString();
    EXPECT_EQ(fresh.Provider, QString("Anthropic Claude"));
    EXPECT_EQ(fresh.Model, QString("claude-sonnet-4-20250514"));
    EXPECT_FALSE(fresh.UseSchema);

    TAISettings s;
    s.Provider = "OpenAI";
    s.Model = "gpt-4o";
    s.ApiKey = "sk-very-secret";
    s.UseSchema = true;
    s.OpenAIURL = "https://proxy.example";
    ASSERT_TRUE(SaveAISettings(s, &error)) << error.toStdString();
    const QByteArray bytes = FileBytes();
    EXPECT_FALSE(bytes.contains("sk-very-secret"));
    EXPECT_TRUE(bytes.contains("ApiKey=ENC:"));

    TAISettings back;
    ASSERT_TRUE(LoadAISettings(back, &error)) << error.toStdString();
    EXPECT_EQ(back.Provider, QString("OpenAI"));
    EXPECT_EQ(back.ApiKey, QString("sk-very-secret"));
    EXPECT_TRUE(back.UseSchema);
    EXPECT_EQ(back.OpenAIURL, QString("https://proxy.example"));

    // An empty key is written as an empty value and not as encrypted text; either line ending is
    // accepted.
    s.ApiKey.clear();
    ASSERT_TRUE(SaveAISettings(s));
    EXPECT_TRUE(FileBytes().contains("ApiKey=\r\n") || FileBytes().contains("ApiKey=\n"));
}

TEST_F(AISettingsFile, AClearKeyLoadsAndADamagedOneIsReportedAndLeftEmpty)
{
    TIniFile ini(AISettingsPath());
    // A value without the ENC: prefix is taken as the key itself.
    ASSERT_TRUE(ini.WriteString("AI", "ApiKey", "typed-by-hand"));
    TAISettings s;
    EXPECT_TRUE(LoadAISettings(s));
    EXPECT_EQ(s.ApiKey, QString("typed-by-hand"));

    // The prefix is right but the rest cannot be decrypted.
    ASSERT_TRUE(ini.WriteString("AI", "ApiKey", "ENC:AAAA.BBBB"));
    ASSERT_TRUE(ini.WriteString("AI", "Model", "kept"));
    TAISettings d;
    // Preset to show that a failed load clears the key instead of leaving the old one in place.
    d.ApiKey = "old";
    QString error;
    EXPECT_FALSE(LoadAISettings(d, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(d.ApiKey.isEmpty());
    // The failure concerns the key alone; the other settings are still loaded.
    EXPECT_EQ(d.Model, QString("kept"));
}

TEST_F(AISettingsFile, LocalModelsAreSeededSortedByKeyAndTrimmed)
{
    // Without a stored list the first load returns five defaults and also writes them, which the
    // next line checks.
    EXPECT_EQ(LoadLocalModels(), (QStringList{"gpt-oss:20b", "llama3", "mistral", "codellama", "deepseek-coder"}));
    EXPECT_TRUE(TIniFile(AISettingsPath()).ValueExists("OllamaModels", "Model5"));

    TIniFile ini(AISettingsPath());
    ASSERT_TRUE(ini.EraseSection("OllamaModels"));
    std::vector<std::pair<QString, QString>> pairs;
    // Names are padded with blanks and the third is blank altogether.
    for (int i = 1; i <= 10; ++i)
        pairs.emplace_back(QStringLiteral("Model%1").arg(i), i == 3 ? QStringLiteral("   ") : QStringLiteral(" m%1 ").arg(i));
    ASSERT_TRUE(ini.WriteSectionPairs("OllamaModels", pairs));
    // Keys sort as text, so Model10 comes right after Model1 and before Model2; the blank Model3
    // is dropped, which leaves nine.
    EXPECT_EQ(LoadLocalModels(), (QStringList{"m1", "m10", "m2", "m4", "m5", "m6", "m7", "m8", "m9"}));

    ASSERT_TRUE(SaveLocalModels({"a", " b "}));
    EXPECT_EQ(LoadLocalModels(), (QStringList{"a", "b"}));
    // The settings of section AI stay beside the list.
    TAISettings s;
    s.Model = "x";
    ASSERT_TRUE(SaveAISettings(s));
    EXPECT_EQ(LoadLocalModels(), (QStringList{"a", "b"}));
    // Saving an empty list removes the whole section, not just its entries.
    ASSERT_TRUE(SaveLocalModels({}));
    EXPECT_FALSE(TIniFile(AISettingsPath()).SectionExists("OllamaModels"));
}

} // namespace
