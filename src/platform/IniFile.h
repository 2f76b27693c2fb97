// A plain INI file: sections in brackets and Key=Value lines, kept in the
// order written, with no quoting or escaping, so files stay byte-compatible.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace qv {

class TIniFile {
public:
    // Reads the file when it exists; a missing file is an empty document.
    explicit TIniFile(const QString &fileName);

    const QString &FileName() const { return FFileName; }
    // False when the file existed but could not be read.
    bool Loaded() const { return FLoaded; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // "1" is true, "0" false; other text gives def.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // Each write updates the document and saves the file at once; false when the save failed.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    bool WriteBool(const QString &section, const QString &key, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    // Keys of a section in file order.
    QStringList ReadSection(const QString &section) const;
    // "Key=Value" lines of a section in file order.
    QStringList ReadSectionValues(const QString &section) const;
    bool EraseSection(const QString &section);
    bool DeleteKey(const QString &section, const QString &key);

    // Replaces a whole section's pairs in one save (used for lists such as MRU entries).
    bool WriteSectionPairs(const QString &section, const std::vector<std::pair<QString, QString>> &pairs);

    QByteArray ToBytes() const;
    bool Save() const;

private:
    struct TSection {
        QString Name;
        std::vector<std::pair<QString, QString>> Pairs;
        QStringList Other; // blank or comment lines kept as written
    };
    TSection *Find(const QString &section);
    const TSection *Find(const QString &section) const;
    TSection &FindOrAdd(const QString &section);
    void Parse(const QString &text);

    QString FFileName;
    bool FLoaded = true;
    QStringList FPreamble;
    std::vector<TSection> FSections;
};

} // namespace qv
