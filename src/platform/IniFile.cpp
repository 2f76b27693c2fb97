/*
 * Keeps an ini file in memory as a preamble and an ordered list of sections, each with its key
 * pairs and its other lines. Values sit in FSections in their stored, possibly escaped form: the
 * write methods escape them, the read methods unescape them. A write goes through Change, which
 * applies it and, for a document opened from a file, queues it in FChanges; Save follows at once
 * and replays that queue on a fresh copy of the file under a lock. A document whose file could not
 * be read refuses to save.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

namespace qv {

// Section and key names compare without case, as ini readers on the original platform do.
static bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace {

// Starts a stored value that is written with escapes; a value without it is taken literally, so a
// path such as C:\new needs no change.
const QLatin1StringView KEscapeMarker("\\~");

// A character without its other half has no UTF-8 form and would come back as U+FFFD.
bool UnpairedSurrogateAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

// True when the plain text would not survive a line of the file, or would be decoded into
// something else: \~a stays plain, while \~\n would read back as a line break and so is escaped.
// It calls UnescapeIniText, which calls EscapeIniText, which comes back here; this ends because
// each decoding leaves a shorter text, at least by the marker.
bool NeedsEscape(const QString &text, QStringView specials, bool trailingBlank)
{
    if (trailingBlank && !text.isEmpty() && text.back().isSpace())
        return true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n' || specials.contains(c) || UnpairedSurrogateAt(text, i))
            return true;
    }
    // A plain text that the reader would take for an escaped one.
    return text.startsWith(KEscapeMarker) && UnescapeIniText(text, specials, trailingBlank) != text;
}

// Takes capitals only, since EscapeIniText writes capitals; a lower-case digit marks a text that
// the writer did not make.
int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString EscapeIniText(const QString &text, QStringView specials, bool trailingBlank)
{
    if (!NeedsEscape(text, specials, trailingBlank))
        return text;
    QString out = KEscapeMarker;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            out += QLatin1StringView("\\\\");
        else if (c == u'\n')
            out += QLatin1StringView("\\n");
        else if (c == u'\r')
            out += QLatin1StringView("\\r");
        else if (specials.contains(c) || UnpairedSurrogateAt(text, i) || (trailingBlank && i == text.size() - 1 && c.isSpace()))
            out += QLatin1StringView("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
        else
            out += c;
    }
    return out;
}

QString UnescapeIniText(const QString &stored, QStringView specials, bool trailingBlank)
{
    if (!stored.startsWith(KEscapeMarker))
        return stored;
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = KEscapeMarker.size(); i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash with nothing after it is not the writer's form, so the whole text is handed
        // back as it is; the other early returns do the same.
        if (++i == stored.size())
            return stored;
        switch (stored[i].unicode()) {
        case u'\\': out += u'\\'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u'u': {
            if (stored.size() - i < 5)
                return stored;
            int code = 0;
            for (int k = 1; k <= 4; ++k) {
                const int d = HexValue(stored[i + k]);
                if (d < 0)
                    return stored;
                code = code * 16 + d;
            }
            out += QChar(char16_t(code));
            i += 4;
            break;
        }
        default: return stored;
        }
    }
    // Anything but the writer's own form is a plain value that happens to start with the marker.
    return EscapeIniText(out, specials, trailingBlank) == stored ? out : stored;
}

// Refuses names that would not come back the same from the file; an empty result means the name is
// good. A section name may be empty, a key may not.
QString IniNameProblem(const QString &name, bool isKey)
{
    const QString what = isKey ? QStringLiteral("A key") : QStringLiteral("A section name");
    if (name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        return what + QStringLiteral(" cannot hold a line break");
    // Parse trims section names and keys, so an outer blank would be lost and the name changed.
    if (name != name.trimmed())
        return what + QStringLiteral(" cannot begin or end with a blank: \"%1\"").arg(name);
    for (qsizetype i = 0; i < name.size(); ++i)
        if (UnpairedSurrogateAt(name, i))
            return what + QStringLiteral(" cannot hold an unpaired surrogate");
    if (!isKey)
        return {};
    if (name.isEmpty())
        return QStringLiteral("A key cannot be empty");
    if (name.contains(QLatin1Char('=')))
        return QStringLiteral("A key cannot hold \"=\": \"%1\"").arg(name);
    if (name.startsWith(QLatin1Char(';')) || name.startsWith(QLatin1Char('#')) || name.startsWith(QLatin1Char('[')))
        return QStringLiteral("A key cannot begin with \"%1\": \"%2\"").arg(name.left(1), name);
    return {};
}

TIniFile::TIniFile(const QString &fileName) : FFileName(fileName), FMerge(!fileName.isEmpty())
{
    if (!QFile::exists(fileName))
        return;
    QByteArray bytes;
    if (!ReadFileWhole(fileName, bytes, &FReadError)) {
        FLoaded = false;
        FError = FReadError;
        return;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    Parse(QString::fromUtf8(bytes));
}

TIniFile TIniFile::FromBytes(const QByteArray &bytes, const QString &fileName)
{
    // The empty name makes the constructor read nothing. FMerge goes off, so Save writes this
    // document whole rather than merging it with what fileName holds.
    TIniFile ini{QString()};
    ini.FFileName = fileName;
    ini.FMerge = false;
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    ini.Parse(QString::fromUtf8(b));
    return ini;
}

bool TIniFile::CheckNames(const QString &section, const QString &key) const
{
    FError = IniNameProblem(section, false);
    if (FError.isEmpty())
        FError = IniNameProblem(key, true);
    return FError.isEmpty();
}

void TIniFile::Parse(const QString &text)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normal.split(QLatin1Char('\n'));
    TSection *current = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &raw = lines[i];
        if (i == lines.size() - 1 && raw.isEmpty())
            break;
        const QString t = raw.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const QString name = t.mid(1, t.size() - 2).trimmed();
            // A header whose name was seen before, in whatever case, continues that earlier
            // section instead of opening a second one.
            current = &FindOrAdd(name);
            continue;
        }
        const int eq = raw.indexOf(QLatin1Char('='));
        // Comments, blank lines and lines without a key are kept word for word, in the current
        // section or, before the first one, in the preamble.
        if (eq <= 0 || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) {
            if (current)
                current->Other << raw;
            else
                FPreamble << raw;
            continue;
        }
        // Keys above the first header go into a section with an empty name. ToBytes writes it as
        // [], which parses back to the same name.
        if (!current)
            current = &FindOrAdd(QString());
        const QString key = raw.left(eq).trimmed();
        const QString value = raw.mid(eq + 1);
        bool replaced = false;
        // Of two equal keys the later value wins, in the place and spelling of the first.
        for (auto &p : current->Pairs)
            if (SameName(p.first, key)) {
                p.second = value;
                replaced = true;
                break;
            }
        if (!replaced)
            current->Pairs.emplace_back(key, value);
    }
}

TIniFile::TSection *TIniFile::Find(const QString &section)
{
    for (auto &s : FSections)
        if (SameName(s.Name, section))
            return &s;
    return nullptr;
}

const TIniFile::TSection *TIniFile::Find(const QString &section) const
{
    for (const auto &s : FSections)
        if (SameName(s.Name, section))
            return &s;
    return nullptr;
}

TIniFile::TSection &TIniFile::FindOrAdd(const QString &section)
{
    if (TSection *s = Find(section))
        return *s;
    FSections.push_back(TSection{section, {}, {}});
    return FSections.back();
}

// def is returned only when the key is absent; a key with an empty value gives the empty text.
QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    if (const TSection *s = Find(section))
        for (const auto &p : s->Pairs)
            if (SameName(p.first, key))
                return UnescapeIniText(p.second);
    return def;
}

// Tries decimal, then hexadecimal after 0x: "0x1F" gives 31. Empty, malformed or overflowing text
// gives def.
int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const QString v = ReadString(section, key, QString()).trimmed();
    bool ok = false;
    int n = v.toInt(&ok);
    if (!ok && v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toInt(&ok, 16);
    return ok ? n : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    const QString v = ReadString(section, key, QString()).trimmed();
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n != 0 : def;
}

bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (!CheckNames(section, key))
        return false;
    // The change is made in memory before the save, so after a failed save the new value is still
    // readable here and goes out with the next successful one.
    Change({TChange::Set, section, key, EscapeIniText(value), {}});
    return Save();
}

void TIniFile::Change(const TChange &c)
{
    Apply(c);
    if (FMerge)
        FChanges.push_back(c);
}

// Runs both on this document and on the fresh copy in Save, so a section or key that is missing
// there has to be accepted: Set and Replace add it, Delete and Erase do nothing.
void TIniFile::Apply(const TChange &c)
{
    switch (c.Kind) {
    case TChange::Set: {
        TSection &s = FindOrAdd(c.Section);
        for (auto &p : s.Pairs)
            if (SameName(p.first, c.Key)) {
                p.second = c.Value;
                return;
            }
        s.Pairs.emplace_back(c.Key, c.Value);
        return;
    }
    case TChange::Delete:
        if (TSection *s = Find(c.Section))
            for (auto it = s->Pairs.begin(); it != s->Pairs.end(); ++it)
                if (SameName(it->first, c.Key)) {
                    s->Pairs.erase(it);
                    return;
                }
        return;
    case TChange::Erase:
        for (auto it = FSections.begin(); it != FSections.end(); ++it)
            if (SameName(it->Name, c.Section)) {
                FSections.erase(it);
                return;
            }
        return;
    case TChange::Replace:
        FindOrAdd(c.Section).Pairs = c.Pairs;
        return;
    }
}

bool TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString &section) const
{
    return Find(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    if (const TSection *s = Find(section))
        for (const auto &p : s->Pairs)
            if (SameName(p.first, key))
                return true;
    return false;
}

QStringList TIniFile::ReadSections() const
{
    QStringList out;
    for (const auto &s : FSections)
        out << s.Name;
    return out;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList out;
    if (const TSection *s = Find(section))
        for (const auto &p : s->Pairs)
            out << p.first;
    return out;
}

QStringList TIniFile::ReadSectionValues(const QString &section) const
{
    QStringList out;
    if (const TSection *s = Find(section))
        for (const auto &p : s->Pairs)
            out << p.first + QLatin1Char('=') + UnescapeIniText(p.second);
    return out;
}

bool TIniFile::EraseSection(const QString &section)
{
    // A section missing here may have been added to the file by another program since, so a
    // merging document still queues the erasure and saves.
    if (!Find(section) && !FMerge)
        return true;
    Change({TChange::Erase, section, {}, {}, {}});
    return Save();
}

bool TIniFile::DeleteKey(const QString &section, const QString &key)
{
    if (!ValueExists(section, key) && !FMerge)
        return true;
    Change({TChange::Delete, section, key, {}, {}});
    return Save();
}

bool TIniFile::WriteSectionPairs(const QString &section, const std::vector<std::pair<QString, QString>> &pairs)
{
    // Checks all names before anything changes, so one bad key leaves the document as it was.
    for (const auto &p : pairs)
        if (!CheckNames(section, p.first))
            return false;
    std::vector<std::pair<QString, QString>> stored;
    for (const auto &[key, value] : pairs)
        stored.emplace_back(key, EscapeIniText(value));
    Change({TChange::Replace, section, {}, {}, std::move(stored)});
    return Save();
}

// Writes a normalised layout with CRLF ends: within a section the pairs come before the comments,
// blank lines are dropped, and one blank line closes it. Values go out in stored form.
QByteArray TIniFile::ToBytes() const
{
    QString out;
    for (const QString &l : FPreamble)
        out += l + QLatin1String("\r\n");
    for (const auto &s : FSections) {
        out += QLatin1Char('[') + s.Name + QLatin1String("]\r\n");
        for (const auto &p : s.Pairs)
            out += p.first + QLatin1Char('=') + p.second + QLatin1String("\r\n");
        for (const QString &l : s.Other)
            if (!l.trimmed().isEmpty())
                out += l + QLatin1String("\r\n");
        out += QLatin1String("\r\n");
    }
    return out.toUtf8();
}

bool TIniFile::Save()
{
    // A file that could not be read holds what this document lacks: writing
    // the document would put its few new values in place of all of it.
    if (!FLoaded) {
        FError = QStringLiteral("%1 could not be read (%2); it is left as it is").arg(QDir::toNativeSeparators(FFileName), FReadError);
        return false;
    }
    FError.clear();
    if (!FMerge)
        return WriteFileAtomically(FFileName, ToBytes(), &FError, FPermissions);
    // Another program (a second window) may have written the file since it was
    // read: the save takes the file as it is now and puts only this document's
    // own changes on it, one writer at a time.
    QLockFile lock(FFileName + QStringLiteral(".lock"));
    if (!LockForMergedSave(lock, FFileName, &FError))
        return false;
    TIniFile now(FFileName);
    if (!now.FLoaded) {
        FError = QStringLiteral("%1 could not be read (%2); it is left as it is").arg(QDir::toNativeSeparators(FFileName), now.FError);
        return false;
    }
    // If the file has gone, there is nothing to merge with, and the document in memory is written
    // whole.
    if (QFile::exists(FFileName)) {
        // The replay keeps the order of the changes, since a Delete after a Set of the same key
        // must win. Afterwards this document also holds what others wrote.
        for (const TChange &c : FChanges)
            now.Apply(c);
        FPreamble = std::move(now.FPreamble);
        FSections = std::move(now.FSections);
    }
    if (!WriteFileAtomically(FFileName, ToBytes(), &FError, FPermissions))
        return false;
    // Only a successful write empties the queue; after a failure the changes are replayed at the
    // next save.
    FChanges.clear();
    return true;
}

} // namespace qv
