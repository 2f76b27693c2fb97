/*
 * Loads the reference data of the translation tests from two UTF-8 text files and rebuilds the
 * built-in tables while noting which language wrote each text. DataLines supplies the lines for
 * both files, and Unescape decodes the text column of the quoted ones. The tables come from
 * running the real builder with recording callbacks in place of plain storage. Results sit in
 * function-local statics, so each is made on first use and callers share one constant object.
 */
#include "I18nTestData.h"

#include "TestSupport.h"
#include "i18n/LangTables.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace qvtest {

// Lines are split at LF alone, so the data files need LF line ends: a CR would stay in the last
// field.
static QStringList DataLines(const QString &name)
{
    QFile f(DataDir(QStringLiteral("i18n")) + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing test data file " + name.toStdString());
    QStringList out;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        out << line;
    }
    return out;
}

// \n, \\ and \u00a0-style escapes of the data files.
static QString Unescape(const QString &s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (s[i] != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const QChar e = s[++i];
        if (e == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else if (e == QLatin1Char('u') && i + 4 < s.size()) {
            out += QChar(char16_t(s.mid(i + 1, 4).toUShort(nullptr, 16)));
            i += 4;
        } else {
            out += e;
        }
    }
    return out;
}

const std::vector<TInventoryKey> &Inventory()
{
    static const std::vector<TInventoryKey> keys = [] {
        std::vector<TInventoryKey> v;
        for (const QString &line : DataLines(QStringLiteral("keys.txt"))) {
            const QStringList parts = line.split(QLatin1Char(' '));
            // value() yields an empty string for a column the line lacks, where an index would be
            // out of range.
            v.push_back({parts.value(0), parts.value(1)});
        }
        return v;
    }();
    return keys;
}

const std::vector<TQuotedText> &QuotedTexts()
{
    static const std::vector<TQuotedText> texts = [] {
        std::vector<TQuotedText> v;
        for (const QString &line : DataLines(QStringLiteral("quoted.txt"))) {
            const QStringList parts = line.split(QLatin1Char('\t'));
            v.push_back({parts.value(0), parts.value(1), Unescape(parts.value(2))});
        }
        return v;
    }();
    return texts;
}

const TBuiltTables &BuiltTables()
{
    static const TBuiltTables built = [] {
        TBuiltTables r;
        qv::lang::TTableBuilder b;
        b.Add = [&r](const QString &lang, const QString &key, const QString &text) {
            TOriginTable &t = r.Tables[lang];
            const auto it = t.find(key);
            // A cell that came in through Copy still carries the source language as Origin, so
            // overwriting it is no repeat; a second write by the same language is.
            if (it != t.end() && it->second.Origin == lang)
                r.Repeats.push_back({lang, key, it->second.Text, text});
            t[key] = TCell{text, lang};
        };
        b.Copy = [&r](const QString &source, const QString &target) {
            TOriginTable copy = r.Tables[source];
            r.Tables[target] = std::move(copy);
        };
        qv::lang::BuildAll(b);
        return r;
    }();
    return built;
}

bool OtherLanguagesMissing()
{
    // The German core block stands in for all the languages still to come.
    return qv::lang::CoreDe.Count == 0;
}

const QStringList &LanguageCodes()
{
    static const QStringList codes = {"it", "en", "ru", "de", "fr", "es", "pt", "zh", "ja"};
    return codes;
}

} // namespace qvtest
