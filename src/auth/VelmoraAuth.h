// The users layer: the users file users.json, roles, sign-in and sign-out, and
// the session key from which the explorer derives the key of stored secrets.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace qv {

enum class TVelmoraRole : int { Admin = 0, DBA = 1, Developer = 2, ReadOnly = 3 };

// One entry of the users file.
struct TVelmoraUser {
    QString id;
    QString username;
    QString hash;
    QString salt;
    TVelmoraRole role = TVelmoraRole::ReadOnly;
    QString created;
    QString lastLogin;
    // The user's stored-secret key, wrapped under a key derived from the password
    // and keySalt; both empty in files written before keys were kept.
    QString keySalt;
    QString secretKey;
};

// "Admin", "DBA" and "Developer" in any ASCII case; everything else is ReadOnly.
TVelmoraRole RoleFromText(const QString &text);
// The users file's text of a role.
QString RoleText(TVelmoraRole role);
// The role's caption in the current language; ReadOnly's for any value but 0, 1 and 2.
QString RoleDisplayText(int role);
// Days since 30 December 1899 in hexadecimal, then 8 hexadecimal digits of a
// random number; nullopt when the random generator fails.
std::optional<QString> NewUserId(const QDateTime &now = QDateTime::currentDateTime());
// APPDATA (as the platform layer maps it) + "/Velmora/users.json".
QString UsersFilePath();

// The [Security] SessionSalt setting of the program's settings file: the salt
// under which users without a kept key derive their stored-secret key.
QString DefaultSessionSalt();
QString SessionSalt();

// The short date, a blank and the long time of the user's locale; the date alone at midnight.
QString LocalDateTimeText(const QDateTime &when);

// The users file as bytes: one compact UTF-8 line followed by CR LF.
QByteArray UsersDocument(const std::vector<TVelmoraUser> &users);
// The entries of a users file; entries without id or user name are left out.
std::vector<TVelmoraUser> ParseUsersDocument(const QByteArray &bytes);

// Whether two user names are equal when ASCII letters are compared without case.
bool SameUserName(const QString &a, const QString &b);

class TVelmoraAuth {
public:
    static TVelmoraAuth *Instance();

    void LoadUsers();
    // False when the users file could not be written.
    bool SaveUsers();
    bool Login(const QString &username, const QString &password);
    void Logout();
    bool IsLoggedIn() const { return FCurrent.has_value(); }
    // Null when nobody is logged in.
    const TVelmoraUser *CurrentUser() const { return FCurrent ? &*FCurrent : nullptr; }
    bool IsAdmin() const { return FCurrent && FCurrent->role == TVelmoraRole::Admin; }
    QString SessionKey() const { return FSessionKey; }
    const std::vector<TVelmoraUser> &Users() const { return FUsers; }

    // Each sets error to a translated text on failure only; a change is kept
    // only when the users file was written.
    bool CreateUser(const QString &username, const QString &password, TVelmoraRole role, QString &error);
    bool DeleteUser(const QString &id, QString &error);
    // The current password unlocks the user's stored-secret key, which is
    // wrapped anew under the new password, so stored secrets stay readable.
    bool ChangePassword(const QString &id, const QString &currentPassword, const QString &newPassword,
                        QString &error);
    bool ChangeRole(const QString &id, TVelmoraRole role, QString &error);

    // True when a user is signed in at the end; shows the first-run dialog when
    // the users file holds nobody.
    bool ShowLoginDialog(bool allowCancel);
    void ShowUserManagementDialog();

    // Back to the state of a fresh process: no users, nobody logged in (tests).
    void Reset();

private:
    TVelmoraAuth() = default;
    TVelmoraUser *FindById(const QString &id);
    int AdminCount() const;
    // Keeps the session's copy of the current user in step with the list.
    void SyncCurrent();
    // Writes the list; on failure puts the list back as it was and sets error.
    bool Commit(std::vector<TVelmoraUser> previous, QString &error);

    std::vector<TVelmoraUser> FUsers;
    std::optional<TVelmoraUser> FCurrent;
    QString FSessionKey;
};

} // namespace qv
