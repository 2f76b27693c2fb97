// The users file users.json as data: its records, the document the program
// writes and the reader that checks a file whole before anything is taken.
#pragma once

#include <QByteArray>
#include <QString>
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
// Whether two user names are equal when ASCII letters are compared without case.
bool SameUserName(const QString &a, const QString &b);

// The users file as bytes: one compact UTF-8 line followed by CR LF.
QByteArray UsersDocument(const std::vector<TVelmoraUser> &users);

// Why a file is no users file.
enum class TUsersProblem {
    None,
    NotUtf8,        // Offset: the first byte not valid in the file's encoding
    NotJson,        // Detail: the parser's message, Offset: where it stopped
    NoUsersList,    // no object on top, or its "users" member is no array
    EntryNotObject, // Entry: the entry's number, from 1
    MemberNotText,  // Entry, and Detail: the member's name
};

// What a users file holds, or why it is none. Entries without id or user name
// are left out; anything else that is not as the program writes it refuses the
// whole file, so that nothing is taken from a file read only in part.
struct TUsersRead {
    std::vector<TVelmoraUser> Users;
    TUsersProblem Problem = TUsersProblem::None;
    int Entry = 0;
    int Offset = 0;
    QString Detail;
    bool Ok() const { return Problem == TUsersProblem::None; }
};
TUsersRead ReadUsersDocument(const QByteArray &bytes);

} // namespace qv
