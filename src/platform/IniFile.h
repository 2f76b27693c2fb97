// A plain INI file: sections in brackets and Key=Value lines, kept in the
// order written. Values are written as they are, except the few that a line
// cannot hold (see EscapeIniText), so files stay byte-compatible.
#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>
#include <vector>

namespace qv {

// A value that a line cannot hold safely is stored escaped: the marker "\~",
// then the text with "\" as "\\", CR as "\r", LF as "\n", and as "\uXXXX"
// (upper-case hex) an unpaired surrogate (it has no UTF-8 form), each character
// of `specials` (a caller's own separator, such as ";" inside a recent-file
// entry) and, unless `trailingBlank` is false (a piece inside a value, where
// nothing trims it), a blank at the end, which editors and other readers drop.
// A stored value is read as escaped only when it is exactly what EscapeIniText
// makes of its decoded text, with the same arguments; only such values, and
// plain values that would otherwise read as escaped ones, are escaped. A plain
// value of an older file is therefore taken as it stands unless it begins with
// "\~" and is, past the marker, the valid escaped form of a text that needs
// escaping: a path, number or word never is.
QString EscapeIniText(const QString &text, QStringView specials = {}, bool trailingBlank = true);
QString UnescapeIniText(const QString &stored, QStringView specials = {}, bool trailingBlank = true);

// Why a section or key name cannot be written to a line of an INI file (line
// breaks, blanks at either end, "=" in a key, a key that would read as a
// comment or section header); empty when it can.
QString IniNameProblem(const QString &name, bool isKey);

class TIniFile {
public:
    // Reads the file when it exists; a missing file is an empty document.
    explicit TIniFile(const QString &fileName);
    // A document read from bytes instead of a file; Save writes to fileName.
    static TIniFile FromBytes(const QByteArray &bytes, const QString &fileName = QString());

    const QString &FileName() const { return FFileName; }
    // False when the file existed but could not be read; such a document
    // refuses every save, so the file is kept.
    bool Loaded() const { return FLoaded; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // "1" is true, "0" false; other text gives def.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // Each write updates the document and saves the file at once; false when
    // the save failed or the name cannot be stored, with the cause in ErrorString.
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
    // Nothing changes when a key cannot be stored.
    bool WriteSectionPairs(const QString &section, const std::vector<std::pair<QString, QString>> &pairs);

    QByteArray ToBytes() const;
    // Writes the file. A document read from its file reads it again first and
    // writes only its own changes since its last save onto what it finds (a
    // second program may have written other keys); the document then holds
    // the file as written.
    bool Save();
    // Permissions every save gives the file (none: a new file gets the default
    // mode, an existing one keeps its own).
    void SetFilePermissions(QFileDevice::Permissions permissions) { FPermissions = permissions; }
    // The cause of the last failed write or save.
    QString ErrorString() const { return FError; }

private:
    struct TSection {
        QString Name;
        std::vector<std::pair<QString, QString>> Pairs; // values as stored (escaped)
        QStringList Other; // blank or comment lines kept as written
    };
    TSection *Find(const QString &section);
    const TSection *Find(const QString &section) const;
    TSection &FindOrAdd(const QString &section);
    void Parse(const QString &text);
    bool CheckNames(const QString &section, const QString &key) const;
    // One change of this document, kept until a save has written it.
    struct TChange {
        enum TKind { Set, Delete, Erase, Replace } Kind;
        QString Section, Key, Value; // Value as stored (escaped)
        std::vector<std::pair<QString, QString>> Pairs;
    };
    void Change(const TChange &c);
    void Apply(const TChange &c);
    std::vector<TChange> FChanges;
    bool FMerge = false;

    QString FFileName;
    QFileDevice::Permissions FPermissions;
    bool FLoaded = true;
    mutable QString FError;
    QString FReadError;
    QStringList FPreamble;
    std::vector<TSection> FSections;
};

} // namespace qv
