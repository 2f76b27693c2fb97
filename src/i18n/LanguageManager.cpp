#include "i18n/LanguageManager.h"

#include "i18n/LangTables.h"
#include "i18n/LiveTexts.h"
#include "i18n/QtLanguage.h"
#include "platform/DialogTitle.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/TextTrim.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QTranslator>

namespace qv {

QString SettingsFolder()
{
    return JoinPath({AppDataFolder(), QStringLiteral("KORVEN"), QStringLiteral("zentaro")});
}

QString ProgramIni()
{
    return JoinPath({SettingsFolder(), QStringLiteral("zentaro.ini")});
}

TLanguageManager *TLanguageManager::Instance()
{
    static TLanguageManager *instance = nullptr;
    if (!instance) {
        auto *m = new TLanguageManager();
        instance = m;
    }
    return instance;
}

TLanguageManager::TLanguageManager()
{
    OverrideFolder = ProgramFolder();
    BuildBuiltInTables();
    SetDefaultDialogTitle(Translate(QStringLiteral("app.name")));
}

void TLanguageManager::CopyTable(const QString &source, const QString &target)
{
    TTable copy = Tables[source];
    Tables[target] = std::move(copy);
}

void TLanguageManager::BuildBuiltInTables()
{
    lang::TTableBuilder b{[this](const QString &l, const QString &k, const QString &t) { Add(l, k, t); },
                          [this](const QString &s, const QString &t) { CopyTable(s, t); }};
    lang::BuildAll(b);
}

void TLanguageManager::Add(const QString &language, const QString &key, const QString &text)
{
    Tables[language][key] = text;
}

QString TLanguageManager::Translate(const QString &key) const
{
    for (const QString &lang : {CurrentLanguage, QStringLiteral("en")}) {
        const auto t = Tables.find(lang);
        if (t == Tables.end())
            continue;
        const auto e = t->second.find(key);
        if (e != t->second.end())
            return e->second;
    }
    return key;
}

namespace {

struct TQtLanguage {
    const char *Code;
    const char *Locale;
    // Qt ships some catalogues for one country only; this one stands in for the language.
    const char *Catalogue;
};

// The locale each language formats dates and numbers in, and the catalogue of Qt's own texts.
constexpr TQtLanguage QtLanguages[] = {
    {"it", "it_IT", "it"}, {"en", "en_US", "en"}, {"ru", "ru_RU", "ru"}, {"de", "de_DE", "de"},   {"fr", "fr_FR", "fr"},
    {"es", "es_ES", "es"}, {"pt", "pt_PT", "pt_BR"}, {"zh", "zh_CN", "zh_CN"}, {"ja", "ja_JP", "ja"},
};

const TQtLanguage *FindQtLanguage(const QString &code)
{
    for (const TQtLanguage &l : QtLanguages)
        if (code == QLatin1String(l.Code))
            return &l;
    return nullptr;
}

} // namespace

QLocale LanguageLocale(const QString &code)
{
    const TQtLanguage *l = FindQtLanguage(code);
    return l ? QLocale(QString::fromLatin1(l->Locale)) : QLocale::c();
}

QString QtCatalogueFile(const QString &code)
{
    const TQtLanguage *l = FindQtLanguage(code);
    if (!l)
        return QString();
    return JoinPath({QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                     QStringLiteral("qtbase_") + QString::fromLatin1(l->Catalogue) + QStringLiteral(".qm")});
}

namespace {

// The few texts of Qt's file dialog that the shipped catalogues leave untranslated (the file
// type column), taken from our own tables. Installed before the catalogue, so it is asked last.
class TQtGapTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || TLanguageManager::Instance()->CurrentLanguage == QLatin1String("en"))
            return QString();
        if (qstrcmp(source, "Folder") == 0)
            return Tr(QStringLiteral("tree.w_info_folder"));
        if (qstrcmp(source, "File") == 0)
            return Tr(QStringLiteral("app.w_qt_file"));
        if (qstrcmp(source, "%1 File") == 0)
            return Tr(QStringLiteral("app.w_qt_typed_file"));
        if (qstrcmp(source, "Drive") == 0)
            return Tr(QStringLiteral("app.w_qt_drive"));
        return QString();
    }
};

} // namespace

// Qt's own dialogs, buttons and context menus speak the chosen language, and dates and
// numbers shown in widgets follow its locale.
static void ApplyQtLanguage(const QString &code)
{
    QLocale::setDefault(LanguageLocale(code));
    auto *app = QCoreApplication::instance();
    if (!app)
        return;
    static QTranslator *gaps = nullptr;
    if (!gaps) {
        gaps = new TQtGapTranslator(app);
        QCoreApplication::installTranslator(gaps);
    }
    static QTranslator *installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    auto *t = new QTranslator(app);
    if (t->load(QtCatalogueFile(code)) && QCoreApplication::installTranslator(t))
        installed = t;
    else
        delete t;
}

static QString NormaliseCode(const QString &code)
{
    return TrimControl(code.toLower());
}

void TLanguageManager::SetLanguage(const QString &code)
{
    QString c = NormaliseCode(code);
    if (c.isEmpty())
        c = QStringLiteral("it");
    if (Tables.find(c) == Tables.end())
        c = QStringLiteral("en");
    CurrentLanguage = c;
    ApplyQtLanguage(c);

    QFile f(JoinPath({OverrideFolder, QStringLiteral("lang_") + c + QStringLiteral(".json")}));
    if (f.exists() && f.open(QIODevice::ReadOnly)) {
        QByteArray bytes = f.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        // Only the one mark is skipped; invalid bytes become U+FFFD.
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        QString text = dec.decode(bytes);
        // Lines are joined again with CR LF after each one, the last included.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QString joined;
        for (const QString &l : lines)
            joined += l + QLatin1String("\r\n");
        MergeOverrideText(c, joined);
    }

    // A settings file that exists but cannot be read is left alone: rewriting it
    // from an empty document would drop the other sections.
    TIniFile ini(ProgramIni());
    if (ini.Loaded())
        ini.WriteString(QStringLiteral("UI"), QStringLiteral("Language"), c);

    // A box asked for without a title shows the program's, not the executable's name.
    SetDefaultDialogTitle(Translate(QStringLiteral("app.name")));
    if (OnChange)
        OnChange(nullptr);
    // Windows already open take the new texts.
    RetranslateLiveTexts();
}

void TLanguageManager::LoadFromIni()
{
    QString code = QStringLiteral("it");
    TIniFile ini(ProgramIni());
    if (ini.Loaded())
        code = ini.ReadString(QStringLiteral("UI"), QStringLiteral("Language"), QStringLiteral("it"));
    SetLanguage(code);
}

namespace {

// The hand-written scanner of override files: tolerant, never fails.
struct TOverrideScanner {
    const QString &S;
    qsizetype P = 0;

    bool AtEnd() const { return P >= S.size(); }

    void SkipWhitespace()
    {
        while (!AtEnd()) {
            const QChar c = S[P];
            if (c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
                ++P;
            else
                break;
        }
    }

    static int HexValue(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') return u - '0';
        if (u >= 'a' && u <= 'f') return u - 'a' + 10;
        if (u >= 'A' && u <= 'F') return u - 'A' + 10;
        return -1;
    }

    // Reads four hex digits at P; -1 (P unchanged) when they are not there.
    int ReadHex4()
    {
        if (P + 4 > S.size())
            return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = HexValue(S[P + i]);
            if (h < 0)
                return -1;
            v = v * 16 + h;
        }
        P += 4;
        return v;
    }

    QString ReadQuotedString()
    {
        if (AtEnd() || S[P] != QLatin1Char('"'))
            return QString();
        ++P;
        QString out;
        while (!AtEnd()) {
            const QChar c = S[P];
            if (c == QLatin1Char('\\')) {
                ++P;
                if (AtEnd())
                    break;
                const QChar e = S[P++];
                if (e == QLatin1Char('t'))
                    out += QLatin1Char('\t');
                else if (e == QLatin1Char('r'))
                    out += QLatin1Char('\r');
                else if (e == QLatin1Char('n'))
                    out += QLatin1Char('\n');
                else if (e == QLatin1Char('u'))
                    out += ReadUnicodeEscape();
                else
                    out += e;
            } else if (c == QLatin1Char('"')) {
                ++P;
                break;
            } else {
                out += c;
                ++P;
            }
        }
        return out;
    }

    // After "\u": the escaped character, a surrogate pair joined; text that is
    // not a valid escape stays as written.
    QString ReadUnicodeEscape()
    {
        const int hi = ReadHex4();
        if (hi < 0)
            return QStringLiteral("u");
        if (hi >= 0xD800 && hi <= 0xDBFF && P + 6 <= S.size() && S[P] == QLatin1Char('\\') && S[P + 1] == QLatin1Char('u')) {
            const qsizetype save = P;
            P += 2;
            const int lo = ReadHex4();
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                QString pair;
                pair += QChar(char16_t(hi));
                pair += QChar(char16_t(lo));
                return pair;
            }
            P = save;
        }
        if (hi >= 0xD800 && hi <= 0xDFFF)
            return QString(QChar(QChar::ReplacementCharacter));
        return QString(QChar(char16_t(hi)));
    }
};

} // namespace

void TLanguageManager::MergeOverrideText(const QString &language, const QString &text)
{
    TTable &table = Tables[language];
    TOverrideScanner sc{text};
    while (!sc.AtEnd()) {
        sc.SkipWhitespace();
        if (sc.AtEnd())
            break;
        if (text[sc.P] != QLatin1Char('"')) {
            ++sc.P;
            continue;
        }
        const QString key = sc.ReadQuotedString();
        sc.SkipWhitespace();
        if (!sc.AtEnd() && text[sc.P] == QLatin1Char(':')) {
            ++sc.P;
            sc.SkipWhitespace();
        }
        if (!sc.AtEnd() && text[sc.P] == QLatin1Char('"'))
            table[key] = sc.ReadQuotedString();
    }
}

} // namespace qv
