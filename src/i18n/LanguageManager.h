// The language manager: the process-wide translator from dotted text keys to
// texts in nine languages, with English and key fallbacks and override files.
#pragma once

#include <QString>
#include <functional>
#include <map>

class QObject;

namespace qv {

class TLanguageManager {
public:
    using TTable = std::map<QString, QString>;
    using TNotifyEvent = std::function<void(QObject *sender)>;

    static TLanguageManager *Instance();

    QString Translate(const QString &key) const;
    void SetLanguage(const QString &code);
    void LoadFromIni();
    void Add(const QString &language, const QString &key, const QString &text);
    void MergeOverrideText(const QString &language, const QString &text);

    // Single callback slot, called with a null sender after every selection.
    TNotifyEvent OnChange;
    QString CurrentLanguage = QStringLiteral("it");
    std::map<QString, TTable> Tables;

    // Folder searched for "lang_<code>.json"; the program's folder unless a test points it elsewhere.
    QString OverrideFolder;

private:
    TLanguageManager();
    void BuildBuiltInTables();
    void CopyTable(const QString &source, const QString &target);
};

// Full path of the settings file zentaro.ini.
QString ProgramIni();
// The settings folder KORVEN/zentaro below the application data folder.
QString SettingsFolder();

// Shorthand for TLanguageManager::Instance()->Translate(key).
inline QString Tr(const QString &key) { return TLanguageManager::Instance()->Translate(key); }

} // namespace qv
