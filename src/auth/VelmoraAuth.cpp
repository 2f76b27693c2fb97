#include "auth/VelmoraAuth.h"

#include "auth/Velmoracrypto.h"
#include "i18n/Langmanager.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SessionKey.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

namespace qv {

namespace {

constexpr int MinPasswordLength = 6;

QChar AsciiLower(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
}

// JSON string text: quotation mark, reverse solidus and solidus escaped, the
// usual short escapes, \u00XX for other control characters, the rest unchanged.
void AppendJsonString(QString &out, const QString &text)
{
    out += QLatin1Char('"');
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '/': out += QStringLiteral("\\/"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default:
            if (c.unicode() < 32)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

// A byte-order mark decides; without one UTF-8, and files that are not valid
// UTF-8 come from an older Windows code page.
QString DecodeUsersFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const auto enc = bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
        QStringDecoder utf16(enc);
        return utf16(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

TVelmoraRole RoleFromText(const QString &text)
{
    if (SameUserName(text, QStringLiteral("Admin")))
        return TVelmoraRole::Admin;
    if (SameUserName(text, QStringLiteral("DBA")))
        return TVelmoraRole::DBA;
    if (SameUserName(text, QStringLiteral("Developer")))
        return TVelmoraRole::Developer;
    return TVelmoraRole::ReadOnly;
}

QString RoleText(TVelmoraRole role)
{
    switch (role) {
    case TVelmoraRole::Admin: return QStringLiteral("Admin");
    case TVelmoraRole::DBA: return QStringLiteral("DBA");
    case TVelmoraRole::Developer: return QStringLiteral("Developer");
    default: return QStringLiteral("ReadOnly");
    }
}

QString RoleDisplayText(int role)
{
    static const char *const Keys[] = {"auth.role_admin", "auth.role_dba", "auth.role_developer"};
    if (role >= 0 && role <= 2)
        return Tr(QString::fromLatin1(Keys[role]));
    return Tr(QStringLiteral("auth.role_readonly"));
}

std::optional<QString> NewUserId(const QDateTime &now)
{
    const std::optional<QByteArray> bytes = AuthRandomBytes(4);
    if (!bytes)
        return std::nullopt;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes->constData());
    const quint32 random = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    const quint32 days = quint32(QDate(1899, 12, 30).daysTo(now.date()));
    return QString::number(days, 16) + QStringLiteral("%1").arg(random, 8, 16, QLatin1Char('0'));
}

QString UsersFilePath()
{
    return JoinPath({AppDataFolder(), QStringLiteral("Velmora"), QStringLiteral("users.json")});
}

QString DefaultSessionSalt()
{
    return QStringLiteral("RvWicketPlm1953Q");
}

QString SessionSalt()
{
    const TIniFile ini(ProgramIni());
    const QString salt = ini.ReadString(QStringLiteral("Security"), QStringLiteral("SessionSalt"), QString());
    return salt.isEmpty() ? DefaultSessionSalt() : salt;
}

QString LocalDateTimeText(const QDateTime &when)
{
    const QLocale l;
    const QString date = l.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0))
        return date;
    // The zone abbreviation of some locales' long format is no part of a stored time.
    QString timeFormat = l.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    return date + QLatin1Char(' ') + l.toString(when.time(), timeFormat.trimmed());
}

QByteArray UsersDocument(const std::vector<TVelmoraUser> &users)
{
    QString out = QStringLiteral("{\"users\":[");
    bool firstUser = true;
    for (const TVelmoraUser &u : users) {
        if (!firstUser)
            out += QLatin1Char(',');
        firstUser = false;
        out += QLatin1Char('{');
        bool first = true;
        const auto member = [&](const char *name, const QString &value) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            AppendJsonString(out, QString::fromLatin1(name));
            out += QLatin1Char(':');
            AppendJsonString(out, value);
        };
        member("id", u.id);
        member("username", u.username);
        member("hash", u.hash);
        member("salt", u.salt);
        member("role", RoleText(u.role));
        member("created", u.created);
        member("lastLogin", u.lastLogin);
        if (!u.secretKey.isEmpty()) {
            member("keySalt", u.keySalt);
            member("secretKey", u.secretKey);
        }
        out += QLatin1Char('}');
    }
    out += QStringLiteral("]}\r\n");
    return out.toUtf8();
}

std::vector<TVelmoraUser> ParseUsersDocument(const QByteArray &bytes)
{
    std::vector<TVelmoraUser> users;
    const QJsonDocument doc = QJsonDocument::fromJson(DecodeUsersFile(bytes).toUtf8());
    if (!doc.isObject())
        return users;
    const QJsonValue list = doc.object().value(QStringLiteral("users"));
    if (!list.isArray())
        return users;
    for (const QJsonValue &entry : list.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject o = entry.toObject();
        // Values that are not strings read as the empty text.
        const auto text = [&o](const char *name) { return o.value(QString::fromLatin1(name)).toString(); };
        TVelmoraUser u;
        u.id = text("id");
        u.username = text("username");
        if (u.id.isEmpty() || u.username.isEmpty())
            continue;
        u.hash = text("hash");
        u.salt = text("salt");
        u.role = RoleFromText(text("role"));
        u.created = text("created");
        u.lastLogin = text("lastLogin");
        u.keySalt = text("keySalt");
        u.secretKey = text("secretKey");
        users.push_back(u);
    }
    return users;
}

bool SameUserName(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// ---------------------------------------------------------------- TVelmoraAuth

TVelmoraAuth *TVelmoraAuth::Instance()
{
    static TVelmoraAuth *instance = [] {
        static TVelmoraAuth auth;
        // Stored secrets take their key from whoever is signed in.
        SetLoginKeySource([] {
            const TVelmoraAuth *a = TVelmoraAuth::Instance();
            return a->IsLoggedIn() ? std::optional<QString>(a->SessionKey()) : std::nullopt;
        });
        return &auth;
    }();
    return instance;
}

void TVelmoraAuth::Reset()
{
    FUsers.clear();
    FCurrent.reset();
    FSessionKey.clear();
}

void TVelmoraAuth::LoadUsers()
{
    FUsers.clear();
    const QString path = UsersFilePath();
    ForceDirectories(QFileInfo(path).path());
    QFile f(path);
    if (f.exists() && f.open(QIODevice::ReadOnly))
        FUsers = ParseUsersDocument(f.readAll());
    SyncCurrent();
}

bool TVelmoraAuth::SaveUsers()
{
    const QString path = UsersFilePath();
    ForceDirectories(QFileInfo(path).path());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = UsersDocument(FUsers);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

TVelmoraUser *TVelmoraAuth::FindById(const QString &id)
{
    for (TVelmoraUser &u : FUsers)
        if (u.id == id)
            return &u;
    return nullptr;
}

int TVelmoraAuth::AdminCount() const
{
    int n = 0;
    for (const TVelmoraUser &u : FUsers)
        n += u.role == TVelmoraRole::Admin;
    return n;
}

void TVelmoraAuth::SyncCurrent()
{
    // A record that left the list keeps the session as it was until sign-out.
    if (!FCurrent)
        return;
    for (const TVelmoraUser &u : FUsers)
        if (u.id == FCurrent->id) {
            FCurrent = u;
            return;
        }
}

bool TVelmoraAuth::Commit(std::vector<TVelmoraUser> previous, QString &error)
{
    if (SaveUsers()) {
        SyncCurrent();
        return true;
    }
    FUsers = std::move(previous);
    error = Tr(QStringLiteral("auth.err_save"));
    return false;
}

bool TVelmoraAuth::Login(const QString &username, const QString &password)
{
    LoadUsers();
    TVelmoraUser *user = nullptr;
    for (TVelmoraUser &u : FUsers)
        if (SameUserName(u.username, username)) {
            user = &u;
            break;
        }
    if (!user || !VerifyPassword(password, user->salt, user->hash))
        return false;

    std::optional<QString> key;
    if (!user->secretKey.isEmpty())
        key = UnwrapSessionKey(user->secretKey, password, user->keySalt);
    if (!key) {
        // Entries without a kept key derived it from the password and the session
        // salt: keep that key from now on, so secrets written under it stay readable.
        key = HashPassword(password, SessionSalt());
        const std::optional<QString> keySalt = GenerateSalt();
        const std::optional<QString> wrapped = keySalt ? WrapSessionKey(*key, password, *keySalt) : std::nullopt;
        if (wrapped) {
            user->keySalt = *keySalt;
            user->secretKey = *wrapped;
        }
    }
    user->lastLogin = LocalDateTimeText(QDateTime::currentDateTime());
    FCurrent = *user;
    FSessionKey = *key;
    // The sign-in stands even when the last-login time cannot be written.
    SaveUsers();
    return true;
}

void TVelmoraAuth::Logout()
{
    FCurrent.reset();
    FSessionKey.clear();
}

bool TVelmoraAuth::CreateUser(const QString &username, const QString &password, TVelmoraRole role, QString &error)
{
    for (const TVelmoraUser &u : FUsers)
        if (SameUserName(u.username, username)) {
            error = Tr(QStringLiteral("auth.err_exists"));
            return false;
        }
    if (password.size() < MinPasswordLength) {
        error = Tr(QStringLiteral("auth.err_short"));
        return false;
    }
    const std::optional<QString> id = NewUserId();
    const std::optional<QString> salt = GenerateSalt();
    const std::optional<QString> keySalt = GenerateSalt();
    const std::optional<QString> key = RandomHex(32);
    const std::optional<QString> wrapped = (key && keySalt) ? WrapSessionKey(*key, password, *keySalt) : std::nullopt;
    if (!id || !salt || !wrapped) {
        error = Tr(QStringLiteral("auth.err_random"));
        return false;
    }
    TVelmoraUser u;
    u.id = *id;
    u.username = username;
    u.salt = *salt;
    u.hash = HashPassword(password, *salt);
    u.role = role;
    u.created = LocalDateTimeText(QDateTime::currentDateTime());
    u.keySalt = *keySalt;
    u.secretKey = *wrapped;
    std::vector<TVelmoraUser> previous = FUsers;
    FUsers.push_back(u);
    return Commit(std::move(previous), error);
}

bool TVelmoraAuth::DeleteUser(const QString &id, QString &error)
{
    const TVelmoraUser *found = nullptr;
    for (const TVelmoraUser &u : FUsers)
        if (u.id == id)
            found = &u;
    if (!found) {
        error = Tr(QStringLiteral("auth.err_not_found"));
        return false;
    }
    if (found->role == TVelmoraRole::Admin && AdminCount() <= 1) {
        error = Tr(QStringLiteral("auth.err_last_admin"));
        return false;
    }
    if (FCurrent && FCurrent->id == id) {
        error = Tr(QStringLiteral("auth.err_self_delete"));
        return false;
    }
    std::vector<TVelmoraUser> previous = FUsers;
    std::erase_if(FUsers, [&id](const TVelmoraUser &u) { return u.id == id; });
    return Commit(std::move(previous), error);
}

bool TVelmoraAuth::ChangePassword(const QString &id, const QString &currentPassword, const QString &newPassword,
                                  QString &error)
{
    if (newPassword.size() < MinPasswordLength) {
        error = Tr(QStringLiteral("auth.err_short"));
        return false;
    }
    TVelmoraUser *user = FindById(id);
    if (!user) {
        error = Tr(QStringLiteral("auth.err_not_found"));
        return false;
    }
    if (!VerifyPassword(currentPassword, user->salt, user->hash)) {
        error = Tr(QStringLiteral("auth.err_wrong"));
        return false;
    }
    // The key that the user's secrets were written under, kept as it is.
    std::optional<QString> key;
    if (FCurrent && FCurrent->id == id && !FSessionKey.isEmpty())
        key = FSessionKey;
    else if (!user->secretKey.isEmpty())
        key = UnwrapSessionKey(user->secretKey, currentPassword, user->keySalt);
    if (!key)
        key = HashPassword(currentPassword, SessionSalt());
    const std::optional<QString> salt = GenerateSalt();
    const std::optional<QString> keySalt = GenerateSalt();
    const std::optional<QString> wrapped = keySalt ? WrapSessionKey(*key, newPassword, *keySalt) : std::nullopt;
    if (!salt || !wrapped) {
        error = Tr(QStringLiteral("auth.err_random"));
        return false;
    }
    std::vector<TVelmoraUser> previous = FUsers;
    user->salt = *salt;
    user->hash = HashPassword(newPassword, *salt);
    user->keySalt = *keySalt;
    user->secretKey = *wrapped;
    return Commit(std::move(previous), error);
}

bool TVelmoraAuth::ChangeRole(const QString &id, TVelmoraRole role, QString &error)
{
    TVelmoraUser *user = FindById(id);
    if (!user) {
        error = Tr(QStringLiteral("auth.err_not_found"));
        return false;
    }
    if (user->role == TVelmoraRole::Admin && role != TVelmoraRole::Admin && AdminCount() <= 1) {
        error = Tr(QStringLiteral("auth.err_last_admin_role"));
        return false;
    }
    std::vector<TVelmoraUser> previous = FUsers;
    user->role = role;
    return Commit(std::move(previous), error);
}

} // namespace qv
