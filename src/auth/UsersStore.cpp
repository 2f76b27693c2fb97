/*
 * Keeps the list of users in memory, in step with the users file, and holds the session of whoever
 * is signed in. Login reloads the file, checks the password and opens the user's stored-secret
 * key, which other code then gets through the source registered in Instance. Changes to users
 * follow one path: check, copy the old list, alter the list, then Commit, which writes the file or
 * puts the copy back. The session holds its own copy of the user's record, refreshed after loads
 * and commits. A load error blocks saving until the file is moved aside or a later load succeeds.
 */
#include "auth/UsersStore.h"

#include "auth/PasswordHash.h"
#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SafeFormat.h"
#include "platform/SessionKey.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace qv {

namespace {

// Counted in UTF-16 units and applied when a password is set; Login does not test it, so a shorter
// existing password still signs in.
constexpr int MinPasswordLength = 6;

} // namespace

QString RoleDisplayText(int role)
{
    // The index is the numeric value of TVelmoraRole, so this order must follow the enum.
    static const char *const Keys[] = {"auth.role_admin", "auth.role_dba", "auth.role_developer"};
    if (role >= 0 && role <= 2)
        return Tr(QString::fromLatin1(Keys[role]));
    return Tr(QStringLiteral("auth.role_readonly"));
}

// The random part is padded to 8 digits, so the day number is whatever stands before the last
// eight. Day 45292 with random bytes 01 02 03 04 gives b0ec followed by 04030201. Nothing here
// compares the result with existing ids.
std::optional<QString> NewUserId(const QDateTime &now)
{
    const std::optional<QByteArray> bytes = AuthRandomBytes(4);
    if (!bytes)
        return std::nullopt;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes->constData());
    // Each byte is widened before its shift, so the top byte cannot overflow a signed int. The
    // first byte is the lowest.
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

// Read from the settings on each call; an empty setting counts as none. For entries without a kept
// key, another value here means another derived key, and secrets written under the former one
// would no longer open.
QString SessionSalt()
{
    const TIniFile ini(ProgramIni());
    const QString salt = ini.ReadString(QStringLiteral("Security"), QStringLiteral("SessionSalt"), QString());
    return salt.isEmpty() ? DefaultSessionSalt() : salt;
}

// The result is stored in the users file as plain text in the format of the current locale, so
// entries written under different locales can look different. The reader takes it back unparsed.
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

QString UsersProblemText(const TUsersRead &read)
{
    // There is no default case, so a compiler can warn when a new problem has no text; the return
    // after the switch covers values outside the enum.
    switch (read.Problem) {
    case TUsersProblem::None: return QString();
    case TUsersProblem::NotUtf8: return Fmt(Tr(QStringLiteral("users.problem_utf8")), read.Offset);
    case TUsersProblem::NotJson: return Fmt(Tr(QStringLiteral("users.problem_json")), read.Detail, read.Offset);
    case TUsersProblem::NoUsersList: return Tr(QStringLiteral("users.problem_no_list"));
    case TUsersProblem::EntryNotObject: return Fmt(Tr(QStringLiteral("users.problem_entry")), read.Entry);
    case TUsersProblem::MemberNotText: return Fmt(Tr(QStringLiteral("users.problem_member")), read.Entry, read.Detail);
    }
    return QString();
}

// ---------------------------------------------------------------- TVelmoraAuth

TVelmoraAuth *TVelmoraAuth::Instance()
{
    // The initializer runs once, so the key source is registered a single time. The source looks
    // at the session at each call: after a sign-out it yields nullopt without being registered
    // again.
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

// Clears memory only; the users file stays on disk and the registered key source stays in place.
void TVelmoraAuth::Reset()
{
    FUsers.clear();
    FCurrent.reset();
    FSessionKey.clear();
    FLoadError.clear();
}

TUsersLoad TVelmoraAuth::LoadUsers()
{
    // The old list goes before the file is looked at, so after a missing or damaged file no
    // earlier users remain. Pointers into the list are invalid from here on.
    FUsers.clear();
    FLoadError.clear();
    const QString path = UsersFilePath();
    ForcePrivateDirectories(QFileInfo(path).path());
    TUsersLoad load = TUsersLoad::Missing;
    if (QFileInfo::exists(path)) {
        QByteArray bytes;
        if (ReadFileWhole(path, bytes, &FLoadError)) {
            TUsersRead read = ReadUsersDocument(bytes);
            if (!read.Ok())
                FLoadError = UsersProblemText(read);
            else if (read.Users.empty())
                // A first run would write over whatever the file still holds.
                FLoadError = Tr(QStringLiteral("users.problem_empty"));
            else
                FUsers = std::move(read.Users);
        }
        // The error text doubles as the damage mark: SaveUsers tests the same field, so every
        // failure above must leave a text in it.
        load = FLoadError.isEmpty() ? TUsersLoad::Read : TUsersLoad::Damaged;
    }
    // Runs for a missing or damaged file too; the list is then empty and the session keeps its
    // copy.
    SyncCurrent();
    return load;
}

QString TVelmoraAuth::MoveDamagedUsersFile(QString *error)
{
    const QString path = UsersFilePath();
    const QString target = DamagedFileName(path);
    QFile f(path);
    if (!f.rename(target)) {
        if (error)
            *error = f.errorString();
        return QString();
    }
    // Clearing the error lets SaveUsers write again, to the path that is now free. After a failed
    // rename the error stays, and so does the block on saving.
    FLoadError.clear();
    return target;
}

bool TVelmoraAuth::SaveUsers(QString *error)
{
    QString why;
    const QString path = UsersFilePath();
    // Without this test, the empty list left by a failed load would replace a file that may still
    // be repaired.
    if (!FLoadError.isEmpty()) {
        why = Tr(QStringLiteral("users.err_damaged_kept"));
    } else {
        // A folder that cannot be made shows as the write's own reason.
        ForcePrivateDirectories(QFileInfo(path).path());
        // Only the owner may read or write the file, since it holds password hashes and wrapped
        // keys.
        if (WriteFileAtomically(path, UsersDocument(FUsers), &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return true;
    }
    if (error)
        *error = why;
    return false;
}

// The pointer leads into the list itself, so changes through it take effect there. It holds until
// the list is reloaded, grows, shrinks or is put back by Commit.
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
            // Because the session has a copy, a new role in the list reaches IsAdmin through this
            // assignment.
            FCurrent = u;
            return;
        }
}

// The caller has already altered the list and hands over the copy taken before. The session is
// refreshed after a successful write, so a change that could not be saved does not show in it. The
// error joins a general line and the reason for the failed write.
bool TVelmoraAuth::Commit(std::vector<TVelmoraUser> previous, QString &error)
{
    QString why;
    if (SaveUsers(&why)) {
        SyncCurrent();
        return true;
    }
    FUsers = std::move(previous);
    error = Tr(QStringLiteral("auth.err_save")) + QLatin1Char('\n') + why;
    return false;
}

// Nothing of the session changes until every refusal is past, so a failed attempt leaves an
// earlier sign-in standing.
bool TVelmoraAuth::Login(const QString &username, const QString &password, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Reading the file anew picks up changes made since the last load. A missing file is not
    // refused here: the list is empty and the attempt ends as wrong credentials.
    if (LoadUsers() == TUsersLoad::Damaged)
        return refuse(Fmt(Tr(QStringLiteral("users.err_unreadable")), UsersFilePath(), FLoadError));
    TVelmoraUser *user = nullptr;
    for (TVelmoraUser &u : FUsers)
        if (SameUserName(u.username, username)) {
            user = &u;
            break;
        }
    // An unknown name and a wrong password give the same text, so the message does not tell which
    // names exist.
    if (!user || !VerifyPassword(password, user->salt, user->hash))
        return refuse(Tr(QStringLiteral("auth.err_wrong")));

    std::optional<QString> key;
    if (!user->secretKey.isEmpty()) {
        // A new key here would leave every secret stored under the old one unreadable for good.
        key = UnwrapSessionKey(user->secretKey, password, user->keySalt);
        if (!key)
            return refuse(Tr(QStringLiteral("users.err_key")));
    } else {
        // Entries without a kept key derived it from the password and the session
        // salt: keep that key from now on, so secrets written under it stay readable.
        key = HashPassword(password, SessionSalt());
        const std::optional<QString> keySalt = GenerateSalt();
        const std::optional<QString> wrapped = keySalt ? WrapSessionKey(*key, password, *keySalt) : std::nullopt;
        // If no salt or wrapped key could be made, the entry stays without one and the sign-in
        // goes on with the derived key; the next sign-in tries again.
        if (wrapped) {
            user->keySalt = *keySalt;
            user->secretKey = *wrapped;
        }
    }
    user->lastLogin = LocalDateTimeText(QDateTime::currentDateTime());
    // The copy comes after the changes to the entry, so the session also has the new last-login
    // time and any newly wrapped key.
    FCurrent = *user;
    FSessionKey = *key;
    // The sign-in stands even when the last-login time cannot be written.
    SaveUsers();
    return true;
}

// The list of users stays loaded; only the record and the key of the session go.
void TVelmoraAuth::Logout()
{
    FCurrent.reset();
    FSessionKey.clear();
}

bool TVelmoraAuth::CreateUser(const QString &username, const QString &password, TVelmoraRole role, QString &error)
{
    // With the ASCII case rule, "anna" is refused when "Anna" exists, as Login could not tell them
    // apart.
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
    // The key is random rather than derived from the password, so a later password change can wrap
    // the same key again and leave the secrets as they are.
    const std::optional<QString> key = RandomHex(32);
    const std::optional<QString> wrapped = (key && keySalt) ? WrapSessionKey(*key, password, *keySalt) : std::nullopt;
    // A failed key or keySalt shows as a missing wrapped key, so these three tests cover all five
    // values. The list is still untouched here.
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
    // Tested before the test for the own account: a sole administrator deleting himself gets the
    // last-administrator message.
    if (found->role == TVelmoraRole::Admin && AdminCount() <= 1) {
        error = Tr(QStringLiteral("auth.err_last_admin"));
        return false;
    }
    if (FCurrent && FCurrent->id == id) {
        error = Tr(QStringLiteral("auth.err_self_delete"));
        return false;
    }
    std::vector<TVelmoraUser> previous = FUsers;
    // The pointer found leads into this list and must not be used after the erase.
    std::erase_if(FUsers, [&id](const TVelmoraUser &u) { return u.id == id; });
    return Commit(std::move(previous), error);
}

// Succeeds only with the user's current password, also when an administrator is signed in. The
// secret key itself does not change, so a running session of this user goes on with the same key.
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
    // The session's key comes first: it is the one in use even if Login could not wrap it.
    if (FCurrent && FCurrent->id == id && !FSessionKey.isEmpty()) {
        key = FSessionKey;
    } else if (!user->secretKey.isEmpty()) {
        key = UnwrapSessionKey(user->secretKey, currentPassword, user->keySalt);
        if (!key) {
            error = Tr(QStringLiteral("users.err_key"));
            return false;
        }
    } else {
        // The same derivation as in Login for entries without a kept key; the two must stay alike,
        // or the wrapped key would not match the secrets already written.
        key = HashPassword(currentPassword, SessionSalt());
    }
    const std::optional<QString> salt = GenerateSalt();
    const std::optional<QString> keySalt = GenerateSalt();
    const std::optional<QString> wrapped = keySalt ? WrapSessionKey(*key, newPassword, *keySalt) : std::nullopt;
    if (!salt || !wrapped) {
        error = Tr(QStringLiteral("auth.err_random"));
        return false;
    }
    // Copying the list does not move its elements, so user stays valid for the assignments below.
    // All that can fail except the write is done by now, and the four fields change together.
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
    // With one administrator left, a change from Admin to DBA is refused, while Admin to Admin
    // passes and just writes the file again.
    if (user->role == TVelmoraRole::Admin && role != TVelmoraRole::Admin && AdminCount() <= 1) {
        error = Tr(QStringLiteral("auth.err_last_admin_role"));
        return false;
    }
    std::vector<TVelmoraUser> previous = FUsers;
    user->role = role;
    // If the user is the one signed in, the new role counts for the session as soon as the write
    // succeeds.
    return Commit(std::move(previous), error);
}

} // namespace qv
