#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace qv {

// Section and key names compare without case, as ini readers on the original platform do.
static bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

TIniFile::TIniFile(const QString &fileName) : FFileName(fileName)
{
    QFile f(fileName);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        FLoaded = false;
        return;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    Parse(QString::fromUtf8(bytes));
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
            current = &FindOrAdd(name);
            continue;
        }
        const int eq = raw.indexOf(QLatin1Char('='));
        if (eq <= 0 || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) {
            if (current)
                current->Other << raw;
            else
                FPreamble << raw;
            continue;
        }
        if (!current)
            current = &FindOrAdd(QString());
        const QString key = raw.left(eq).trimmed();
        const QString value = raw.mid(eq + 1);
        bool replaced = false;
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

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    if (const TSection *s = Find(section))
        for (const auto &p : s->Pairs)
            if (SameName(p.first, key))
                return p.second;
    return def;
}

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
    TSection &s = FindOrAdd(section);
    bool found = false;
    for (auto &p : s.Pairs)
        if (SameName(p.first, key)) {
            p.second = value;
            found = true;
            break;
        }
    if (!found)
        s.Pairs.emplace_back(key, value);
    return Save();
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
            out << p.first + QLatin1Char('=') + p.second;
    return out;
}

bool TIniFile::EraseSection(const QString &section)
{
    for (auto it = FSections.begin(); it != FSections.end(); ++it)
        if (SameName(it->Name, section)) {
            FSections.erase(it);
            return Save();
        }
    return true;
}

bool TIniFile::DeleteKey(const QString &section, const QString &key)
{
    if (TSection *s = Find(section))
        for (auto it = s->Pairs.begin(); it != s->Pairs.end(); ++it)
            if (SameName(it->first, key)) {
                s->Pairs.erase(it);
                return Save();
            }
    return true;
}

bool TIniFile::WriteSectionPairs(const QString &section, const std::vector<std::pair<QString, QString>> &pairs)
{
    TSection &s = FindOrAdd(section);
    s.Pairs = pairs;
    return Save();
}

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

bool TIniFile::Save() const
{
    QSaveFile f(FFileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(ToBytes()) < 0)
        return false;
    return f.commit();
}

} // namespace qv
