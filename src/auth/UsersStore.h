// The users layer: the users file users.json, roles, sign-in and sign-out, and
// the session key from which the explorer derives the key of stored secrets.
#pragma once

#include "auth/UsersFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace qv {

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

// The reason a users file could not be read, in the current language.
QString UsersProblemText(const TUsersRead &read);

// What loading the users file found.
enum class TUsersLoad { Missing, Read, Damaged };

class TVelmoraAuth {
public:
    static TVelmoraAuth *Instance();

    // Only a missing file is no users: a file that exists and cannot be read
    // leaves the list empty, is kept as it is, and refuses every save until it
    // is moved aside (LoadError says why).
    TUsersLoad LoadUsers();
    QString LoadError() const { return FLoadError; }
    // Renames a damaged users file to users.json.damaged-<time>; the new path,
    // or empty with the reason in error.
    QString MoveDamagedUsersFile(QString *error);
    // False with the reason when the users file could not be written.
    bool SaveUsers(QString *error = nullptr);
    // On refusal error gets the reason: wrong credentials, a damaged users file,
    // or a stored-secret key that does not open with the password.
    bool Login(const QString &username, const QString &password, QString *error = nullptr);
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
    // there is no users file, and for a damaged one offers to quit or to move it
    // aside first.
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
    QString FLoadError; // the users file on disk could not be read
};

} // namespace qv
