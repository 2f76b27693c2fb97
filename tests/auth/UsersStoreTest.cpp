// The users file, the store's operations and their refusals, the session, and
// stored secrets across password changes.
#include "AuthFixture.h"

#include "explorer/connections/StoredSecrets.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QRegularExpression>
#include <QStringDecoder>

using namespace qv;

namespace {

// Fills hash, salt and created with fixed short texts and leaves lastLogin, keySalt and secretKey
// empty. The two empty key members matter: UsersDocument leaves them out of the text, so a record
// from here is written with seven members, from id to lastLogin.
TVelmoraUser Record(const QString &id, const QString &name, TVelmoraRole role)
{
    TVelmoraUser u;
    u.id = id;
    u.username = name;
    u.hash = QStringLiteral("h");
    u.salt = QStringLiteral("s");
    u.role = role;
    u.created = QStringLiteral("c");
    return u;
}

// Turns a list into "name/Role" texts in list order, so that one comparison checks the count, the
// order, the names and the roles together. A user a with the Admin role gives "a/Admin".
QStringList Names(const std::vector<TVelmoraUser> &users)
{
    QStringList out;
    for (const TVelmoraUser &u : users)
        out << u.username + QLatin1Char('/') + RoleText(u.role);
    return out;
}

// Used twice for each legacy entry: as input to HashPassword and as the entry's stored salt. Both
// must be the same text, or a sign-in would compute another hash from the right password.
const QString Salt = QStringLiteral("00112233445566778899aabbccddeeff");

// An entry as files without kept keys hold it.
QByteArray LegacyEntry(const QString &id, const QString &name, const QString &password, const QString &role)
{
    // The entry has no keySalt and no secretKey, which is what marks it as an older one for the
    // store. The multi-argument arg() fills the markers in one pass, but nothing is escaped for
    // JSON here, so callers must pass ids, names and roles without quotes or backslashes.
    return QStringLiteral("{\"id\":\"%1\",\"username\":\"%2\",\"hash\":\"%3\",\"salt\":\"%4\",\"role\":\"%5\","
                          "\"created\":\"01\\/02\\/2024 10:00:00\",\"lastLogin\":\"\"}")
        .arg(id, name, HashPassword(password, Salt), Salt, role)
        .toUtf8();
}

} // namespace

// Pins the exact bytes of the document: member order, escapes, and CRLF at the end as the only
// line break. It then reads the same bytes back, so writer and reader are checked against one text
// rather than only against each other.
TEST(UsersFile, DocumentIsOneEscapedUtf8Line)
{
    TVelmoraUser a = Record(QStringLiteral("4a1b00000001"), QStringLiteral("Zoë/李"), TVelmoraRole::Admin);
    a.created = QStringLiteral("1/2/2024 10:00:00");
    // Holds a quote, a backslash followed by the letter t, a real tab, a line feed, a carriage
    // return and a control character. The backslash and t next to a real tab show that the two are
    // escaped differently, as \\t and \t, and come back as different texts.
    a.lastLogin = QStringLiteral("q\"b\\t\tn\nr\r\x01");
    // The value 7 is not one of the named roles. It is written as "ReadOnly", so a role value out
    // of range ends up with a known text in the file.
    TVelmoraUser b = Record(QStringLiteral("2"), QStringLiteral("ro"), TVelmoraRole(7));
    b.keySalt = QStringLiteral("k");
    b.secretKey = QStringLiteral("w");
    // Slashes are written as \/ while letters outside ASCII stay as plain UTF-8 bytes. The first
    // entry has no key members because its keys are empty; the second has both, after lastLogin.
    const QByteArray expected = QStringLiteral(
        "{\"users\":[{\"id\":\"4a1b00000001\",\"username\":\"Zoë\\/李\",\"hash\":\"h\",\"salt\":\"s\",\"role\":\"Admin\","
        "\"created\":\"1\\/2\\/2024 10:00:00\",\"lastLogin\":\"q\\\"b\\\\t\\tn\\nr\\r\\u0001\"},"
        "{\"id\":\"2\",\"username\":\"ro\",\"hash\":\"h\",\"salt\":\"s\",\"role\":\"ReadOnly\",\"created\":\"c\","
        "\"lastLogin\":\"\",\"keySalt\":\"k\",\"secretKey\":\"w\"}]}\r\n").toUtf8();
    EXPECT_EQ(UsersDocument({a, b}), expected);
    const std::vector<TVelmoraUser> back = ReadUsersDocument(expected).Users;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].username, a.username);
    EXPECT_EQ(back[0].lastLogin, a.lastLogin);
    EXPECT_EQ(back[1].secretKey, QStringLiteral("w"));
    // An empty list is still a complete document with a "users" array. The reader refuses an empty
    // file, so the writer must not produce one for a store without users.
    EXPECT_EQ(UsersDocument({}), QByteArray("{\"users\":[]}\r\n"));
}

// A file read only in part is refused whole: a sign-in or first run built on
// part of it would write the rest away.
TEST(UsersFile, ReaderTakesEncodingsAndRefusesWhatIsNoUsersFile)
{
    // The expected problems below are the English texts, so the language has to be set before
    // UsersProblemText is called.
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    // The role is in lower case on purpose: it comes back as Admin. The é is at byte 35, counted
    // from 0: 10 bytes for the opening of the list, 10 for the id, 12 up to the name's opening
    // quote, then J, o and s at 32 to 34.
    const QString body = QStringLiteral("{\"users\":[{\"id\":\"1\",\"username\":\"José\",\"role\":\"admin\"}]}");
    QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
    // This document is 105 bytes long. The "cut short" case drops the last five, the closing
    // brackets and the CRLF, so 100 bytes remain and the reported byte 100 is the end of the
    // input.
    const QByteArray written = UsersDocument({Record(QStringLiteral("1"), QStringLiteral("a"), TVelmoraRole::Admin)});
    // In each case exactly one of Expected and Problem is filled: a file is either read without a
    // problem or refused without a single user.
    struct Case {
        const char *Name;
        QByteArray Bytes;
        QStringList Expected;
        QString Problem;
    };
    // Two kinds of faulty entry are kept apart. An entry with a missing or empty id or name is
    // skipped and the rest is read, while an entry or known member of the wrong JSON type refuses
    // the file. Byte positions count from 0 and include a BOM, hence 35 and 38 for the same
    // letter, but entries are numbered from 1. "Administrator" is no stored role text, so it reads
    // as ReadOnly.
    const Case cases[] = {
        {"UTF-8", body.toUtf8(), {QStringLiteral("José/Admin")}, {}},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + body.toUtf8(), {QStringLiteral("José/Admin")}, {}},
        {"UTF-16LE", "\xFF\xFE" + QByteArray(le(body)), {QStringLiteral("José/Admin")}, {}},
        {"UTF-16BE", "\xFE\xFF" + QByteArray(be(body)), {QStringLiteral("José/Admin")}, {}},
        // A byte that is not UTF-8 refuses the whole file: no code page is guessed for it.
        {"Windows-1252", body.toLatin1(), {}, QStringLiteral("it is not valid UTF-8 text (byte 35)")},
        {"one bad byte among UTF-8 names",
         QByteArray("{\"users\":[{\"id\":\"1\",\"username\":\"Zo\xC3\xAB\"},{\"id\":\"2\",\"username\":\"Bad\xFF\"}]}"), {},
         QStringLiteral("it is not valid UTF-8 text (byte 64)")},
        {"bad byte after a BOM", "\xEF\xBB\xBF" + body.toLatin1(), {}, QStringLiteral("it is not valid UTF-8 text (byte 38)")},
        {"entries without id or name are left out, other members ignored",
         "{\"x\":1,\"users\":[{\"username\":\"noid\"},{\"id\":\"2\"},{\"id\":\"\",\"username\":\"e\"},"
         "{\"id\":\"3\",\"username\":\"ok\",\"role\":\"Administrator\",\"extra\":5},"
         "{\"username\":\"dba\",\"id\":\"4\",\"role\":\"DBA\"}]}",
         {QStringLiteral("ok/ReadOnly"), QStringLiteral("dba/DBA")}, {}},
        {"cut short", written.left(written.size() - 5), {}, QStringLiteral("it is not JSON (unterminated string at byte 100)")},
        {"not JSON", "users", {}, QStringLiteral("it is not JSON (illegal value at byte 1)")},
        {"empty", "", {}, QStringLiteral("it is not JSON (illegal value at byte 0)")},
        {"array on top", "[{\"users\":[]}]", {}, QStringLiteral("it holds no \"users\" list")},
        {"users not an array", "{\"users\":{\"id\":\"1\",\"username\":\"a\"}}", {}, QStringLiteral("it holds no \"users\" list")},
        {"entry not an object", "{\"users\":[{\"id\":\"1\",\"username\":\"a\"},7]}", {}, QStringLiteral("entry 2 is not an object")},
        {"member not a text", "{\"users\":[{\"id\":\"1\",\"username\":\"a\",\"created\":5}]}", {},
         QStringLiteral("in entry 1, \"created\" is not a text")},
        {"key as null", "{\"users\":[{\"id\":\"1\",\"username\":\"a\",\"secretKey\":null}]}", {},
         QStringLiteral("in entry 1, \"secretKey\" is not a text")},
    };
    // Both results are checked for each case. For a refused file the empty list is the important
    // half: in "entry not an object" the first entry is good, and it still must not be handed out.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TUsersRead read = ReadUsersDocument(c.Bytes);
        EXPECT_EQ(Names(read.Users), c.Expected);
        EXPECT_EQ(UsersProblemText(read), c.Problem);
    }
}

// Stored role texts match in any ASCII case, and a text that matches none gives ReadOnly instead
// of an error. "Admın" has a dotless ı, which must not be folded to i, or a text that is not
// "Admin" would grant the administrator role.
TEST(UsersFile, RoleTexts)
{
    const std::pair<const char *, TVelmoraRole> cases[] = {
        {"Admin", TVelmoraRole::Admin},       {"admin", TVelmoraRole::Admin},     {"ADMIN", TVelmoraRole::Admin},
        {"dba", TVelmoraRole::DBA},           {"DEVELOPER", TVelmoraRole::Developer},
        {"ReadOnly", TVelmoraRole::ReadOnly}, {"Administrator", TVelmoraRole::ReadOnly},
        {"", TVelmoraRole::ReadOnly},         {"Admın", TVelmoraRole::ReadOnly},
    };
    for (const auto &[text, role] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RoleFromText(QString::fromUtf8(text)), role);
    }
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    // The display texts are separate from the stored ones: role 0 is shown as "Administrator", a
    // text RoleFromText does not take for Admin. A number without a role, here 9, is shown as
    // "Read only", in line with how such roles are stored.
    EXPECT_EQ(RoleDisplayText(0), QStringLiteral("Administrator"));
    EXPECT_EQ(RoleDisplayText(2), QStringLiteral("Developer"));
    EXPECT_EQ(RoleDisplayText(9), QStringLiteral("Read only"));
}

TEST(UsersFile, UserIdsAndTimes)
{
    // Four fixed bytes make the ids predictable. The literal holds five bytes with its terminator,
    // so a count above 5 would read past it.
    SetRandomSource([](int count) { return std::optional<QByteArray>(QByteArray("\x01\x02\x03\x04", count)); });
    // An id is the day number in hex followed by four random bytes, lowest byte first. Day 0 is
    // 1899-12-30, so 2024-03-01 is day 45352, or b128, and the bytes 01 02 03 04 give 04030201.
    // Noon does not round the day up to b129.
    EXPECT_EQ(NewUserId(QDateTime(QDate(2024, 3, 1), QTime(12, 0))), QStringLiteral("b12804030201"));
    // Day 1 gives the single digit 1: the day part is not padded, so an id can be shorter than
    // twelve digits for early dates.
    EXPECT_EQ(NewUserId(QDateTime(QDate(1899, 12, 31), QTime(0, 0))), QStringLiteral("104030201"));
    // A source that yields nothing must give no id at all, rather than one with a fixed or empty
    // random part.
    SetRandomSource([](int) { return std::optional<QByteArray>(); });
    EXPECT_FALSE(NewUserId());
    // The source is shared by the whole program, so it is put back here; otherwise the failing one
    // would reach the tests that run later.
    SetRandomSource({});
    const QLocale l;
    // At midnight the text is the date alone. With a time of 9:05:07 the minutes show up as "05",
    // which the date 2024-03-01 does not contain by itself.
    EXPECT_EQ(LocalDateTimeText(QDateTime(QDate(2024, 3, 1), QTime(0, 0))), l.toString(QDate(2024, 3, 1), QLocale::ShortFormat));
    EXPECT_TRUE(LocalDateTimeText(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7))).contains(QStringLiteral("05")));
}

TEST_F(AuthTest, StoreRoundTripKeepsEveryField)
{
    // Loading without a file gives an empty list and creates the folder but not the file. A
    // missing file therefore stays recognisable as a store without users until the first one is
    // created.
    Auth()->LoadUsers();
    EXPECT_TRUE(Auth()->Users().empty());
    EXPECT_FALSE(QFileInfo::exists(UsersFilePath()));
    EXPECT_TRUE(QFileInfo(QFileInfo(UsersFilePath()).path()).isDir());

    Create(QStringLiteral("Zoë Łukasz 李"), QStringLiteral("pässwörd"), TVelmoraRole::DBA);
    Create(QStringLiteral("dev"), QStringLiteral("secret1"), TVelmoraRole::Developer);
    // Taken by value, so that the reload below cannot change what the reloaded list is compared
    // with.
    const std::vector<TVelmoraUser> before = Auth()->Users();
    const QByteArray bytes = FileBytes();
    EXPECT_TRUE(bytes.endsWith("}]}\r\n"));
    EXPECT_EQ(bytes.count('\n'), 1);
    EXPECT_TRUE(bytes.contains(QStringLiteral("Zoë Łukasz 李").toUtf8()));

    // Reset drops what is held in memory, so the values checked after it must have come from the
    // file.
    Auth()->Reset();
    Auth()->LoadUsers();
    const std::vector<TVelmoraUser> &after = Auth()->Users();
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].username, before[i].username);
        EXPECT_EQ(after[i].hash, before[i].hash);
        EXPECT_EQ(after[i].salt, before[i].salt);
        EXPECT_EQ(after[i].role, before[i].role);
        EXPECT_EQ(after[i].created, before[i].created);
        EXPECT_EQ(after[i].secretKey, before[i].secretKey);
        // Creating an account is not a sign-in, so the time of the last login stays empty.
        EXPECT_TRUE(after[i].lastLogin.isEmpty());
    }
    // Twelve digits are four of the day number and eight of the random part. This holds while the
    // day number lies between 1000 and ffff in hex, which covers present dates.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{12}$")).match(after[0].id).hasMatch()) << after[0].id.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(after[0].hash).hasMatch());
    // Each user gets a salt of their own, so equal passwords do not lead to equal hashes.
    EXPECT_NE(after[0].salt, after[1].salt);
    EXPECT_TRUE(Auth()->Login(QStringLiteral("Zoë Łukasz 李"), QStringLiteral("pässwörd")));
}

TEST_F(AuthTest, RefusalsGiveTheirTexts)
{
    const QString admin = Create(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    const QString dev = Create(QStringLiteral("dev"), QStringLiteral("secret1"), TVelmoraRole::Developer);
    // The session belongs to dev and not to the administrator, so that "delete the only admin" and
    // "delete oneself" concern different accounts and each gives its own message.
    ASSERT_TRUE(Auth()->Login(QStringLiteral("dev"), QStringLiteral("secret1")));
    using R = TVelmoraRole;
    struct Case {
        const char *What;
        std::function<bool(QString &)> Call;
        QString Error;
    };
    // Some cases break two rules at once to fix the order of the checks. "ADMIN" with "12345" is
    // both taken and too short and must report the name; an unknown id with a short new password
    // must report the password. Reordering the checks in the store changes these texts.
    const Case cases[] = {
        {"name taken in another ASCII case, before the short password",
         [](QString &e) { return Auth()->CreateUser(QStringLiteral("ADMIN"), QStringLiteral("12345"), R::DBA, e); },
         "Username already exists."},
        {"five characters", [](QString &e) { return Auth()->CreateUser(QStringLiteral("x"), QStringLiteral("12345"), R::DBA, e); },
         "Password must be at least 6 characters."},
        {"delete unknown", [](QString &e) { return Auth()->DeleteUser(QStringLiteral("nope"), e); }, "User not found."},
        {"delete the only admin", [&](QString &e) { return Auth()->DeleteUser(admin, e); },
         "Cannot delete the only administrator."},
        {"delete oneself", [&](QString &e) { return Auth()->DeleteUser(dev, e); }, "You cannot delete your own account."},
        {"short before unknown", [](QString &e) { return Auth()->ChangePassword("nope", "secret1", "12345", e); },
         "Password must be at least 6 characters."},
        {"password of unknown", [](QString &e) { return Auth()->ChangePassword("nope", "secret1", "123456", e); },
         "User not found."},
        {"wrong current password", [&](QString &e) { return Auth()->ChangePassword(dev, "secret2", "123456", e); },
         "Invalid credentials."},
        {"role of unknown", [](QString &e) { return Auth()->ChangeRole(QStringLiteral("nope"), R::DBA, e); }, "User not found."},
        {"demote the only admin", [&](QString &e) { return Auth()->ChangeRole(admin, R::ReadOnly, e); },
         "The only administrator must keep the administrator role."},
    };
    // Read after the sign-in, because a successful Login writes the last login time. From here on
    // a changed byte can only come from a refused operation.
    const QByteArray file = FileBytes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        QString error;
        EXPECT_FALSE(c.Call(error));
        EXPECT_EQ(error, c.Error);
    }
    EXPECT_EQ(FileBytes(), file);
    EXPECT_EQ(Auth()->Users().size(), 2u);

    QString error;
    // Six spaces are accepted: the length is counted as typed, without trimming, and six is the
    // lowest length allowed, since five characters are refused above.
    EXPECT_TRUE(Auth()->CreateUser(QStringLiteral("six"), QStringLiteral("      "), R::ReadOnly, error));
    EXPECT_TRUE(Auth()->ChangeRole(admin, R::Admin, error)); // unchanged, still saved
    // Has to come before the next step. With dev promoted there are two administrators, so admin
    // may be demoted and then deleted; without it the demotion would be refused as in the table.
    // What remains is dev as Admin and six as ReadOnly.
    EXPECT_TRUE(Auth()->ChangeRole(dev, R::Admin, error));
    EXPECT_TRUE(Auth()->ChangeRole(admin, R::ReadOnly, error)); // another admin remains
    EXPECT_TRUE(Auth()->DeleteUser(admin, error));
    EXPECT_EQ(Names(Auth()->Users()), (QStringList{"dev/Admin", "six/ReadOnly"}));
}

TEST_F(AuthTest, FailuresKeepListAndFile)
{
    Create(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    const QString dev = Create(QStringLiteral("dev"), QStringLiteral("secret1"), TVelmoraRole::Developer);
    const QByteArray file = FileBytes();
    QString error;

    // Creating a user and changing a password both need random bytes. When none can be drawn, the
    // operation must stop before anything is stored, which the file comparison below confirms.
    SetRandomSource([](int) { return std::optional<QByteArray>(); });
    EXPECT_FALSE(Auth()->CreateUser(QStringLiteral("new"), QStringLiteral("secret1"), TVelmoraRole::DBA, error));
    EXPECT_EQ(error, QStringLiteral("No random numbers could be drawn; nothing was changed."));
    error.clear();
    EXPECT_FALSE(Auth()->ChangePassword(dev, QStringLiteral("secret1"), QStringLiteral("secret2"), error));
    EXPECT_EQ(error, QStringLiteral("No random numbers could be drawn; nothing was changed."));
    SetRandomSource({});
    EXPECT_EQ(FileBytes(), file);

    // A users file that cannot be replaced (a folder in its place) refuses every change.
    QFile::remove(UsersFilePath());
    // A folder at the path of the file makes the save fail while the list in memory is still
    // intact. The old file must be removed first, as a folder cannot be created over it.
    ASSERT_TRUE(QDir().mkpath(UsersFilePath()));
    const std::vector<TVelmoraUser> before = Auth()->Users();
    const std::function<bool()> calls[] = {
        [&] { return Auth()->CreateUser(QStringLiteral("new"), QStringLiteral("secret1"), TVelmoraRole::DBA, error); },
        [&] { return Auth()->DeleteUser(dev, error); },
        [&] { return Auth()->ChangePassword(dev, QStringLiteral("secret1"), QStringLiteral("secret2"), error); },
        [&] { return Auth()->ChangeRole(dev, TVelmoraRole::Admin, error); },
    };
    // After a failed save the list in memory must match the state before the call; otherwise the
    // program would go on with a change that is gone after a restart. Index 1 is dev, the user
    // whom three of the four calls target, and the size is asserted first so that the index is
    // valid.
    for (const auto &call : calls) {
        error.clear();
        EXPECT_FALSE(call());
        // The system's own reason follows the message.
        EXPECT_TRUE(error.startsWith(QStringLiteral("The users file could not be written; nothing was changed.\n")));
        // Everything after the first line break is the system's reason. Its wording differs
        // between systems, so only its presence is checked, by a length above three characters.
        EXPECT_GT(error.section(QLatin1Char('\n'), 1).size(), 3) << error.toStdString();
        ASSERT_EQ(Auth()->Users().size(), before.size());
        EXPECT_EQ(Auth()->Users()[1].hash, before[1].hash);
        EXPECT_EQ(Auth()->Users()[1].role, before[1].role);
    }
}

TEST_F(AuthTest, LoginMatchesNamesAndTouchesTheFileOnlyOnSuccess)
{
    Create(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    Create(QStringLiteral("émile"), QStringLiteral(" pad me "), TVelmoraRole::ReadOnly);
    // No LoadUsers follows, so the first Login has to read the file by itself.
    Auth()->Reset();
    const QByteArray file = FileBytes();
    EXPECT_FALSE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret2")));
    EXPECT_FALSE(Auth()->Login(QStringLiteral("nobody"), QStringLiteral("secret1")));
    EXPECT_FALSE(Auth()->Login(QStringLiteral("Émile"), QStringLiteral(" pad me "))); // not an ASCII letter
    // Passwords are compared as typed: the same text without its surrounding spaces is a wrong
    // password.
    EXPECT_FALSE(Auth()->Login(QStringLiteral("émile"), QStringLiteral("pad me")));
    EXPECT_EQ(FileBytes(), file);
    EXPECT_FALSE(Auth()->IsLoggedIn());
    EXPECT_TRUE(Auth()->SessionKey().isEmpty());

    ASSERT_TRUE(Auth()->Login(QStringLiteral("ADMIN"), QStringLiteral("secret1")));
    EXPECT_TRUE(Auth()->IsLoggedIn());
    EXPECT_TRUE(Auth()->IsAdmin());
    ASSERT_TRUE(Auth()->CurrentUser());
    // The user signed in as "ADMIN", but the session shows the name as it was stored at creation.
    EXPECT_EQ(Auth()->CurrentUser()->username, QStringLiteral("admin"));
    EXPECT_FALSE(Auth()->CurrentUser()->lastLogin.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(Auth()->SessionKey()).hasMatch());
    // A successful sign-in saves the time of the last login, so the file must differ here. Logout,
    // in contrast, leaves the file as it is.
    EXPECT_NE(FileBytes(), file);
    EXPECT_FALSE(ReadUsersDocument(FileBytes()).Users.at(0).lastLogin.isEmpty());

    const QByteArray signedIn = FileBytes();
    Auth()->Logout();
    EXPECT_FALSE(Auth()->IsLoggedIn());
    EXPECT_FALSE(Auth()->IsAdmin());
    EXPECT_EQ(Auth()->CurrentUser(), nullptr);
    EXPECT_TRUE(Auth()->SessionKey().isEmpty());
    EXPECT_EQ(FileBytes(), signedIn);

    ASSERT_TRUE(Auth()->Login(QStringLiteral("émile"), QStringLiteral(" pad me ")));
    EXPECT_FALSE(Auth()->IsAdmin());
}

TEST_F(AuthTest, SessionFollowsItsOwnRecord)
{
    const QString first = Create(QStringLiteral("first"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    const QString me = Create(QStringLiteral("me"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    const QString other = Create(QStringLiteral("other"), QStringLiteral("secret1"), TVelmoraRole::DBA);
    ASSERT_TRUE(Auth()->Login(QStringLiteral("me"), QStringLiteral("secret1")));
    const QString key = Auth()->SessionKey();
    QString error;
    // Removing the first user moves "me" from position 1 to position 0. A session that remembered
    // a position would now show "other" as the current user; it must follow the id.
    ASSERT_TRUE(Auth()->DeleteUser(first, error));
    EXPECT_EQ(Auth()->CurrentUser()->id, me);
    EXPECT_TRUE(Auth()->IsAdmin());
    // Another user's password leaves the session key alone.
    ASSERT_TRUE(Auth()->ChangePassword(other, QStringLiteral("secret1"), QStringLiteral("secret2"), error));
    EXPECT_EQ(Auth()->SessionKey(), key);
    // "first" is gone, so "me" is the only administrator. Another one is needed before "me" can
    // give up the role.
    ASSERT_TRUE(Auth()->ChangeRole(other, TVelmoraRole::Admin, error));
    // The new role counts at once in the running session: the user stays signed in but is no
    // longer an administrator.
    ASSERT_TRUE(Auth()->ChangeRole(me, TVelmoraRole::Developer, error));
    EXPECT_TRUE(Auth()->IsLoggedIn());
    EXPECT_FALSE(Auth()->IsAdmin());
    // Two users with one password get keys of their own.
    Auth()->Logout();
    // Both accounts were created with "secret1"; the password of "other" became "secret2" above,
    // which did not replace its key.
    ASSERT_TRUE(Auth()->Login(QStringLiteral("other"), QStringLiteral("secret2")));
    EXPECT_NE(Auth()->SessionKey(), key);
}

// Secrets are encrypted with the session key, not with the password itself. The entry keeps that
// key wrapped under the password, so a password change only has to wrap the same key again, and
// secrets stored earlier need no rewriting.
TEST_F(AuthTest, SecretsStayReadableAcrossPasswordChanges)
{
    const QString admin = Create(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    const QString dev = Create(QStringLiteral("dev"), QStringLiteral("devpass1"), TVelmoraRole::Developer);
    ASSERT_TRUE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret1")));
    const TSecretResult stored = EncryptSecret(QStringLiteral("db-pässword"));
    ASSERT_TRUE(stored.Ok);
    const QString key = Auth()->SessionKey();

    QString error;
    ASSERT_TRUE(Auth()->ChangePassword(admin, QStringLiteral("secret1"), QStringLiteral("secret2"), error));
    EXPECT_EQ(Auth()->SessionKey(), key);
    EXPECT_EQ(DecryptSecret(stored.Text).Text, QStringLiteral("db-pässword"));

    // Signed out, the pass phrase rules: the secret does not open.
    Auth()->Logout();
    EXPECT_FALSE(DecryptSecret(stored.Text).Ok);
    EXPECT_FALSE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret1")));
    ASSERT_TRUE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret2")));
    EXPECT_EQ(DecryptSecret(stored.Text).Text, QStringLiteral("db-pässword"));

    // A password changed while its user is signed out keeps that user's key too.
    Auth()->Logout();
    ASSERT_TRUE(Auth()->Login(QStringLiteral("dev"), QStringLiteral("devpass1")));
    const TSecretResult devSecret = EncryptSecret(QStringLiteral("dev secret"));
    EXPECT_FALSE(DecryptSecret(stored.Text).Ok); // another user's key
    Auth()->Logout();
    ASSERT_TRUE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret2")));
    // The administrator has to give dev's current password, because dev's key opens only with it.
    // dev then signs in with the new password and must get the same key back.
    ASSERT_TRUE(Auth()->ChangePassword(dev, QStringLiteral("devpass1"), QStringLiteral("devpass2"), error));
    Auth()->Logout();
    ASSERT_TRUE(Auth()->Login(QStringLiteral("dev"), QStringLiteral("devpass2")));
    EXPECT_EQ(DecryptSecret(devSecret.Text).Text, QStringLiteral("dev secret"));
}

TEST_F(AuthTest, OlderFilesKeepTheirSecrets)
{
    // Older files keep no key: secrets were written under the password hashed with
    // the session salt setting, here a changed one.
    ASSERT_TRUE(ForceDirectories(SettingsFolder()));
    // Written before the first use of the session salt in this test, so that the legacy keys below
    // are computed with the changed setting.
    TIniFile(ProgramIni()).WriteString(QStringLiteral("Security"), QStringLiteral("SessionSalt"), QStringLiteral("0123456789ABCDEF"));
    EXPECT_EQ(SessionSalt(), QStringLiteral("0123456789ABCDEF"));
    WriteFile("{\"users\":[" + LegacyEntry("1", "admin", "oldpass1", "Admin") + "," + LegacyEntry("2", "dev", "devpass1", "Developer") + "]}\r\n");
    const QString legacy = HashPassword(QStringLiteral("oldpass1"), QStringLiteral("0123456789ABCDEF"));
    // With a provider set, EncryptSecret uses its key without a sign-in. This creates secrets as
    // they were written under the older scheme, one for each user.
    SetSessionKeyProvider([legacy] { return std::optional<QString>(legacy); });
    const TSecretResult stored = EncryptSecret(QStringLiteral("written before"));
    const TSecretResult devStored = [] {
        SetSessionKeyProvider([] { return std::optional<QString>(HashPassword("devpass1", "0123456789ABCDEF")); });
        return EncryptSecret(QStringLiteral("dev before"));
    }();
    // The provider must be removed before the sign-in, or the secrets would be opened with its key
    // instead of the one the session holds.
    SetSessionKeyProvider({});

    ASSERT_TRUE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("oldpass1")));
    EXPECT_EQ(Auth()->SessionKey(), legacy);
    EXPECT_EQ(DecryptSecret(stored.Text).Text, QStringLiteral("written before"));
    // The first sign-in takes over the derived key and saves it, wrapped, in the entry. From then
    // on the key no longer depends on the password's hash, which is what lets the change below
    // keep the secret readable.
    EXPECT_FALSE(ReadUsersDocument(FileBytes()).Users.at(0).secretKey.isEmpty());
    QString error;
    ASSERT_TRUE(Auth()->ChangePassword(QStringLiteral("1"), QStringLiteral("oldpass1"), QStringLiteral("newpass1"), error));
    // The dev entry has no key yet: changing its password keeps the key its secrets need.
    ASSERT_TRUE(Auth()->ChangePassword(QStringLiteral("2"), QStringLiteral("devpass1"), QStringLiteral("devpass2"), error));
    // Logging out and resetting makes the next sign-in work from the file alone.
    Auth()->Logout();
    Auth()->Reset();
    ASSERT_TRUE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("newpass1")));
    EXPECT_EQ(DecryptSecret(stored.Text).Text, QStringLiteral("written before"));
    Auth()->Logout();
    ASSERT_TRUE(Auth()->Login(QStringLiteral("dev"), QStringLiteral("devpass2")));
    EXPECT_EQ(DecryptSecret(devStored.Text).Text, QStringLiteral("dev before"));
}

// A new key in place of one that does not open would leave every secret stored
// under the old one unreadable for good: the sign-in and a password change are
// refused and the entry stays as it is.
TEST_F(AuthTest, AKeyThatDoesNotOpenRefusesTheSignInAndKeepsTheEntry)
{
    const QString id = Create(QStringLiteral("admin"), QStringLiteral("secret1"), TVelmoraRole::Admin);
    const TVelmoraUser entry = Auth()->Users().at(0);
    QString damaged = entry.secretKey;
    // An A becomes B and any other character becomes A, so the text is sure to differ from the
    // original while its length stays the same.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    struct Case {
        const char *Name;
        QString SecretKey;
    };
    // The first case is a well-formed wrapped key under a different password, the second a
    // slightly altered one, the third not a wrapped key at all. All three must end in the same
    // refusal.
    const Case cases[] = {
        {"wrapped under another password", *WrapSessionKey(QString(64, QLatin1Char('a')), QStringLiteral("another"), entry.keySalt)},
        {"one character changed", damaged},
        {"no wrapped key at all", QStringLiteral("not.base64!")},
    };
    const QString refused = QStringLiteral("The stored-secret key of this account does not open with the password: its entry in "
                                           "the users file is damaged. Nothing was changed.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Only the wrapped key is replaced; hash and salt stay valid. The password check therefore
        // passes, and the refusal comes from the key alone.
        TVelmoraUser u = entry;
        u.secretKey = c.SecretKey;
        WriteFile(UsersDocument({u}));
        const QByteArray bytes = FileBytes();
        Auth()->Reset();
        QString error;
        EXPECT_FALSE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret1"), &error));
        EXPECT_EQ(error, refused);
        EXPECT_FALSE(Auth()->IsLoggedIn());
        EXPECT_TRUE(Auth()->SessionKey().isEmpty());
        error.clear();
        // Works on the entry without a session, since the sign-in was just refused. It must not
        // create a new key to get past the one that does not open.
        EXPECT_FALSE(Auth()->ChangePassword(id, QStringLiteral("secret1"), QStringLiteral("secret2"), error));
        EXPECT_EQ(error, refused);
        // Unchanged bytes mean that not even the last login time was saved, although the password
        // was right.
        EXPECT_EQ(FileBytes(), bytes);
    }
    // The wrong password still reads as wrong credentials, not as a damaged key.
    QString error;
    // The damaged entry of the last case is still in the file. The password is checked before the
    // key, so a wrong one does not reveal the state of the key.
    EXPECT_FALSE(Auth()->Login(QStringLiteral("admin"), QStringLiteral("secret9"), &error));
    EXPECT_EQ(error, QStringLiteral("Invalid credentials."));
}
