/*
 * Turns connection parameter rows into a shareable JSON text and reads such text back. On the way
 * out, ProfileParams filters or encrypts the rows and TeamProfilesText lays out the finished
 * profiles. On the way in, ParseTeamProfiles walks the text with small scanners instead of a
 * general JSON parser, and CheckConnectionParams judges the rows separately. Parsing does not call
 * that check, so a caller has to run it before the rows reach a connection. The functions share no
 * mutable state, and rows stay "Name=Value" strings throughout.
 */
#include "explorer/connections/TeamProfiles.h"

#include "platform/JsonEscape.h"
#include "platform/SQLDialectInfo.h"
#include "explorer/connections/StoredSecrets.h"
#include "platform/Connection.h"
#include "platform/SafeFormat.h"

namespace qv {

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString Quoted(const QString &text) { return QLatin1Char('"') + JsonEscape(text) + QLatin1Char('"'); }

// The parts of a composite value ("DRIVER=x;PWD=y") whose keys are not secret.
QString WithoutSecretParts(const QString &value)
{
    QStringList kept;
    for (const QString &part : value.split(QLatin1Char(';'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        // Keys are trimmed only for the test, so kept parts retain their spacing. A part without
        // "=" or with nothing before it has no key to judge and stays: "DRIVER=x;PWD=y;Z" becomes
        // "DRIVER=x;Z".
        if (eq > 0 && IsSecretParamName(part.left(eq).trimmed()))
            continue;
        kept << part;
    }
    return kept.join(QLatin1Char(';'));
}

// Reads the quoted string that starts at text[at] (a double quote); returns the index after
// its closing quote, or -1 when it has none.
int ReadString(const QString &text, int at, QString *value)
{
    // The text is collected apart and handed over only at the closing quote, so *value is
    // untouched when -1 is returned. For "a\"b" starting at index 0, the escaped quote at index 3
    // does not end the string, the value is a"b and the result is 6. A null value pointer just
    // skips the string.
    QString out;
    for (int i = at + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            if (value)
                *value = out;
            return i + 1;
        }
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar e = text[++i];
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'r': out += QLatin1Char('\r'); break;
            default: out += e; break; // \\ and \" and anything else stand for the character itself
            }
            continue;
        }
        out += c;
    }
    return -1;
}

// The index of the character that closes the bracket at text[open], strings skipped; -1 when none.
int MatchingClose(const QString &text, int open, QChar opening, QChar closing)
{
    // text[open] must be the opening character itself, which brings depth to 1; the close that
    // brings it back to 0 is the match.
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            const int next = ReadString(text, i, nullptr);
            if (next < 0)
                return -1;
            // The loop's own increment then lands just behind the string. In {"a":"}"} the string
            // at index 5 gives next = 8, so the brace at 6 is never counted and the one at 8 is
            // returned.
            i = next - 1;
        } else if (c == opening) {
            ++depth;
        } else if (c == closing && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The string value of a member of an object's text, nullopt when it has none.
std::optional<QString> StringMember(const QString &object, const QString &key)
{
    const int k = object.indexOf(QLatin1Char('"') + key + QLatin1Char('"'));
    if (k < 0)
        return std::nullopt;
    // The offset passes the key, its two quotes and the colon. For "label":"X" with k = 0 the
    // search starts at 0 + 5 + 3 = 8, the opening quote of the value.
    const int q = object.indexOf(QLatin1Char('"'), k + key.size() + 3);
    if (q < 0)
        return std::nullopt;
    QString value;
    if (ReadString(object, q, &value) < 0)
        return std::nullopt;
    return value;
}

// Collects the strings of the array that follows the key, leaving out empty ones. Strings are
// consumed whole, so a "]" inside a parameter value does not end the array. A missing key or
// bracket gives an empty list, and an unclosed string ends the reading with what was collected so
// far.
QStringList ArrayStrings(const QString &object, const QString &key)
{
    QStringList out;
    const int k = object.indexOf(QLatin1Char('"') + key + QLatin1Char('"'));
    if (k < 0)
        return out;
    const int open = object.indexOf(QLatin1Char('['), k);
    if (open < 0)
        return out;
    for (int i = open + 1; i < object.size(); ++i) {
        if (object[i] == QLatin1Char(']'))
            break;
        if (object[i] != QLatin1Char('"'))
            continue;
        QString value;
        const int next = ReadString(object, i, &value);
        if (next < 0)
            break;
        if (!value.isEmpty())
            out << value;
        i = next - 1;
    }
    return out;
}

const char *const AllowedParams[] = {
    "DriverID", "Database", "Server", "Port", "User_Name", "Password", "CharacterSet", "LoginTimeout",
    "ODBCAdvanced", "LoginPrompt", "LocalSQLType", "LocalSQLFolder", "LocalSQLExt",
};

// ODBC keys that name a shared library, a setup library or a file the driver manager would read.
const char *const RefusedOdbcKeys[] = {"SETUP", "FILEDSN", "SAVEFILE", "TRANSLATIONDLL", "ODBC_INI", "ODBCINSTINI"};

} // namespace

std::optional<QStringList> ProfileParams(const QStringList &params, bool withSecrets, QString *error)
{
    QStringList out;
    for (const QString &line : params) {
        // Only the first "=" separates name from value, since composite values hold more of them:
        // "ODBCAdvanced=DRIVER=x;PWD=y" has the value "DRIVER=x;PWD=y", and without secrets the
        // row becomes "ODBCAdvanced=DRIVER=x".
        const int eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        if (name.trimmed().isEmpty() || name.trimmed().compare(QLatin1String("LoginPrompt"), Qt::CaseInsensitive) == 0)
            continue;
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (IsSecretParamName(name.trimmed()) && !withSecrets)
            continue;
        if (!withSecrets) {
            out << (eq < 0 ? line : name + QLatin1Char('=') + WithoutSecretParts(value));
            continue;
        }
        // Called for every remaining row, not just those with a secret name, because a composite
        // value can carry secret parts. One failure discards the whole list, so the caller never
        // gets a partly converted profile.
        const TSecretResult r = EncryptParamValue(name.trimmed(), value);
        if (!r.Ok) {
            if (error)
                *error = r.Error;
            return std::nullopt;
        }
        out << (eq < 0 ? line : name + QLatin1Char('=') + r.Text);
    }
    return out;
}

QString TeamProfilesText(const std::vector<TTeamProfile> &profiles, const QDate &exported)
{
    QString t = QStringLiteral("{") + Crlf + QStringLiteral("\"version\":1,") + Crlf
        + QStringLiteral("\"description\":\"Velmora - Team Connection Profiles\",") + Crlf
        + QStringLiteral("\"exported\":\"") + exported.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("\",") + Crlf
        + QStringLiteral("\"profiles\":[") + Crlf;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const TTeamProfile &p = profiles[i];
        t += QStringLiteral("  {") + Crlf + QStringLiteral("    \"label\":") + Quoted(p.Label) + QLatin1Char(',') + Crlf
            + QStringLiteral("    \"dialect\":") + Quoted(p.Dialect) + QLatin1Char(',') + Crlf
            + QStringLiteral("    \"params\":[") + Crlf;
        // JSON allows no comma after the last element, hence the comparison with the size; the
        // profiles below follow the same rule. An empty list still gets its own blank line between
        // the brackets.
        for (int j = 0; j < p.Params.size(); ++j)
            t += QStringLiteral("      ") + Quoted(p.Params[j]) + (j + 1 < p.Params.size() ? QStringLiteral(",") : QString()) + Crlf;
        if (p.Params.isEmpty())
            t += Crlf;
        t += QStringLiteral("    ]") + Crlf + QStringLiteral("  }") + (i + 1 < profiles.size() ? QStringLiteral(",") : QString()) + Crlf;
    }
    if (profiles.empty())
        t += Crlf;
    t += QStringLiteral("]") + Crlf + QStringLiteral("}") + Crlf;
    return t;
}

// Appends to profiles without clearing it, so entries already there stay. False is returned only
// before anything has been added; text that breaks off inside the array still gives true, with the
// complete profiles before the break.
bool ParseTeamProfiles(const QString &text, std::vector<TTeamProfile> &profiles)
{
    const int key = text.indexOf(QLatin1String("\"profiles\""));
    if (key < 0)
        return false;
    const int open = text.indexOf(QLatin1Char('['), key);
    if (open < 0)
        return true;
    for (int i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        // This can only be the end of the profiles array: the brackets of each "params" lie inside
        // an object, which is passed over as a whole below.
        if (c == QLatin1Char(']'))
            break;
        if (c == QLatin1Char('"')) { // a stray string: pass over it whole
            const int next = ReadString(text, i, nullptr);
            if (next < 0)
                break;
            i = next - 1;
            continue;
        }
        if (c != QLatin1Char('{'))
            continue;
        const int close = MatchingClose(text, i, QLatin1Char('{'), QLatin1Char('}'));
        if (close < 0)
            break;
        // The member searches run on this cut-out alone, so an object without a label cannot pick
        // up the label of the next one.
        const QString object = text.mid(i, close - i + 1);
        i = close;
        const std::optional<QString> label = StringMember(object, QStringLiteral("label"));
        if (!label || label->isEmpty())
            continue;
        profiles.push_back({*label, StringMember(object, QStringLiteral("dialect")).value_or(QString()),
                            ArrayStrings(object, QStringLiteral("params"))});
    }
    return true;
}

// Works as an allow list: a name not in AllowedParams is refused, so a new connection parameter
// must be added there before files can carry it. A blank row is refused too and comes back as an
// optional holding empty text, so callers must test whether the optional is set, not whether its
// text is empty.
std::optional<QString> CheckConnectionParams(const QStringList &params)
{
    for (const QString &line : params) {
        const int eq = line.indexOf(QLatin1Char('='));
        const QString name = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        bool known = false;
        for (const char *allowed : AllowedParams)
            known = known || name.compare(QLatin1String(allowed), Qt::CaseInsensitive) == 0;
        if (!known)
            return line;
        if (name.compare(QLatin1String("DriverID"), Qt::CaseInsensitive) == 0 && QtDriverForDriverID(value.trimmed()).isEmpty())
            return line;
        if (name.compare(QLatin1String("ODBCAdvanced"), Qt::CaseInsensitive) == 0) {
            for (const QString &part : value.split(QLatin1Char(';'))) {
                // Section 0 is the key, and section 1 to the end is everything behind the first
                // "=", including later ones. "DRIVER={PostgreSQL Unicode}" passes, while
                // "DRIVER=/opt/x.so" is refused for its slash alone.
                const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
                // A driver by its registered name is fine; a path would load that library.
                const QString driver = part.section(QLatin1Char('='), 1).trimmed();
                if (key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0
                    && (driver.contains(QLatin1Char('/')) || driver.contains(QLatin1Char('\\'))
                        || driver.contains(QLatin1String(".so"), Qt::CaseInsensitive)
                        || driver.contains(QLatin1String(".dll"), Qt::CaseInsensitive)))
                    return line;
                for (const char *refused : RefusedOdbcKeys)
                    if (key.compare(QLatin1String(refused), Qt::CaseInsensitive) == 0)
                        return line;
            }
        }
    }
    return std::nullopt;
}

} // namespace qv
