/*
 * Turns the bytes of a users file into records and records back into bytes, without touching the
 * disk itself. Reading goes in stages: decode the text, parse the JSON, find the list, then check
 * and copy entry by entry; the first failure names the problem and leaves no users in the result.
 * Writing builds the JSON text by hand with the member names the reader looks up. The ASCII case
 * rule that matches role texts here also decides in the users store which names belong to the same
 * user.
 */
#include "auth/UsersFile.h"
#include "platform/JsonEscape.h"

#include "platform/CsvReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace qv {

namespace {

// Letters outside A to Z come back unchanged: 'A' (65) becomes 'a' (97), while an accented capital
// still differs from its small form. The result does not depend on the locale.
QChar AsciiLower(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
}

// JSON string text: quotation mark, reverse solidus and solidus escaped, the
// usual short escapes, \u00XX for other control characters, the rest unchanged.
void AppendJsonString(QString &out, const QString &text)
{
    out += QLatin1Char('"') + JsonEscape(text, jeSolidus | jeShortControls) + QLatin1Char('"');
}

// A byte-order mark decides; without one UTF-8. A byte not valid in that encoding
// refuses the file: read in another code page, its names would no longer sign in, and
// the next save would write the misread text for good.
std::optional<QString> DecodeUsersFile(const QByteArray &bytes, qint64 *badOffset)
{
    TTextEncodingCheck check;
    QString text = DecodeTextBytes(bytes, TTextDecoding::Strict, &check);
    // The decoded text is of use only after this check; the offset tells the user where in the
    // file the bad byte stands.
    if (!check.Valid()) {
        *badOffset = check.FirstBadOffset;
        return std::nullopt;
    }
    return text;
}

// The members whose type is checked before an entry is read. A member added to the writer and the
// reader belongs here too, or a value of the wrong type would read as empty text instead of
// refusing the file.
const char *const TextMembers[] = {"id", "username", "hash", "salt", "role", "created", "lastLogin", "keySalt", "secretKey"};

} // namespace

TVelmoraRole RoleFromText(const QString &text)
{
    if (SameUserName(text, QStringLiteral("Admin")))
        return TVelmoraRole::Admin;
    if (SameUserName(text, QStringLiteral("DBA")))
        return TVelmoraRole::DBA;
    if (SameUserName(text, QStringLiteral("Developer")))
        return TVelmoraRole::Developer;
    // A missing role reads as empty text and ends here, as does a misspelt one such as "Admn".
    return TVelmoraRole::ReadOnly;
}

// Every text returned here reads back through RoleFromText as the same role, so a save and a load
// keep it.
QString RoleText(TVelmoraRole role)
{
    switch (role) {
    case TVelmoraRole::Admin: return QStringLiteral("Admin");
    case TVelmoraRole::DBA: return QStringLiteral("DBA");
    case TVelmoraRole::Developer: return QStringLiteral("Developer");
    default: return QStringLiteral("ReadOnly");
    }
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

// Appending by hand keeps the members in the order below, where QJsonObject would sort them by
// name. An empty list gives an empty "users" array, which the reader accepts but LoadUsers reports
// as a problem.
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
        // Both members are left out together, so an entry without a kept key reads back with both
        // empty and Login still derives its key.
        if (!u.secretKey.isEmpty()) {
            member("keySalt", u.keySalt);
            member("secretKey", u.secretKey);
        }
        out += QLatin1Char('}');
    }
    out += QStringLiteral("]}\r\n");
    return out.toUtf8();
}

TUsersRead ReadUsersDocument(const QByteArray &bytes)
{
    TUsersRead r;
    qint64 badOffset = 0;
    const std::optional<QString> text = DecodeUsersFile(bytes, &badOffset);
    if (!text) {
        r.Problem = TUsersProblem::NotUtf8;
        r.Offset = int(badOffset);
        return r;
    }
    QJsonParseError parse;
    // The parser takes UTF-8, so text from a file in another encoding is converted first; its
    // error offset counts bytes of this conversion.
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        r.Problem = TUsersProblem::NotJson;
        r.Detail = parse.errorString();
        r.Offset = parse.offset;
        return r;
    }
    const QJsonValue list = doc.object().value(QStringLiteral("users"));
    // For a top-level array, object() above gives an empty object and the lookup an undefined
    // value, so asking before this check does no harm.
    if (!doc.isObject() || !list.isArray()) {
        r.Problem = TUsersProblem::NoUsersList;
        return r;
    }
    const QJsonArray entries = list.toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Drops the entries already taken: if the third is damaged, Entry is 3 and the first two
        // are gone from the result as well.
        const auto refuse = [&](TUsersProblem problem, const QString &detail) {
            r.Users.clear();
            r.Problem = problem;
            r.Entry = int(i + 1);
            r.Detail = detail;
            return r;
        };
        if (!entries.at(i).isObject())
            return refuse(TUsersProblem::EntryNotObject, QString());
        const QJsonObject o = entries.at(i).toObject();
        // A missing member reads as the empty text; one of another type is damage.
        for (const char *name : TextMembers) {
            const QJsonValue v = o.value(QLatin1String(name));
            // JSON null is neither undefined nor a string, so it refuses the file just as a number
            // does.
            if (!v.isUndefined() && !v.isString())
                return refuse(TUsersProblem::MemberNotText, QString::fromLatin1(name));
        }
        const auto text = [&o](const char *name) { return o.value(QLatin1String(name)).toString(); };
        TVelmoraUser u;
        u.id = text("id");
        u.username = text("username");
        // The type check has already run, so an entry without an id still refuses the file when,
        // say, its role is a number.
        if (u.id.isEmpty() || u.username.isEmpty())
            continue;
        u.hash = text("hash");
        u.salt = text("salt");
        u.role = RoleFromText(text("role"));
        u.created = text("created");
        u.lastLogin = text("lastLogin");
        u.keySalt = text("keySalt");
        u.secretKey = text("secretKey");
        r.Users.push_back(u);
    }
    return r;
}

} // namespace qv
