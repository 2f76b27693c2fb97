#include "explorer/connections/StoredSecrets.h"

#include "i18n/LanguageManager.h" // ProgramIni
#include "platform/Crypto.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SessionKey.h"

#include <QStringDecoder>

namespace qv {

namespace {

TSessionKeyProvider &SessionKeyProvider()
{
    static TSessionKeyProvider provider;
    return provider;
}

std::function<void()> &ClearNotice()
{
    static std::function<void()> notice;
    return notice;
}

std::optional<QString> SessionKey()
{
    return SessionKeyProvider() ? SessionKeyProvider()() : LoginSessionKey();
}

TKeyringKeySource &KeyringKeySource()
{
    static TKeyringKeySource source;
    return source;
}

std::optional<QByteArray> KeyringKey()
{
    return KeyringKeySource() ? KeyringKeySource()() : std::nullopt;
}

const QString SecretPrefix = QStringLiteral("ENC:");

QByteArray KeyMaterial(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

TSecretResult Fail(const QString &error)
{
    TSecretResult r;
    r.Ok = false;
    r.Error = error;
    return r;
}

TSecretResult Pass(const QString &text)
{
    TSecretResult r;
    r.Text = text;
    return r;
}

// Splits a composite value at ";" outside braces, as ODBC connection strings quote.
QStringList SplitComposite(const QString &value)
{
    QStringList parts;
    QString cur;
    int depth = 0;
    for (QChar ch : value) {
        if (ch == QLatin1Char('{'))
            ++depth;
        else if (ch == QLatin1Char('}') && depth > 0)
            --depth;
        if (ch == QLatin1Char(';') && depth == 0) {
            parts << cur;
            cur.clear();
        } else {
            cur += ch;
        }
    }
    parts << cur;
    return parts;
}

bool IsComposite(const QString &value)
{
    return value.contains(QLatin1Char('=')) && !value.startsWith(SecretPrefix);
}

template <typename F>
TSecretResult MapComposite(const QString &value, F convert)
{
    QStringList parts = SplitComposite(value);
    for (QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = part.left(eq);
        if (!IsSecretParamName(key.trimmed()))
            continue;
        TSecretResult r = convert(part.mid(eq + 1));
        if (!r.Ok)
            return r;
        part = key + QLatin1Char('=') + r.Text;
    }
    return Pass(parts.join(QLatin1Char(';')));
}

} // namespace

QString DefaultSecretPassPhrase()
{
    return QStringLiteral("GridNavigator|Holmvik|XTS512|r7|1984");
}

QString SecretPassPhrase()
{
    TIniFile ini(ProgramIni());
    return ini.ReadString(QStringLiteral("Security"), QStringLiteral("SecretPassPhrase"), DefaultSecretPassPhrase());
}

bool SetSecretPassPhrase(const QString &value)
{
    ForcePrivateDirectories(SettingsFolder());
    TIniFile ini(ProgramIni());
    return ini.WriteString(QStringLiteral("Security"), QStringLiteral("SecretPassPhrase"), value);
}

void SetSessionKeyProvider(TSessionKeyProvider provider)
{
    SessionKeyProvider() = std::move(provider);
}

void SetKeyringKeySource(TKeyringKeySource source)
{
    KeyringKeySource() = std::move(source);
}

QByteArray DeriveSecretKey()
{
    if (const std::optional<QString> session = SessionKey())
        return Sha256(KeyMaterial(*session));
    const QString phrase = SecretPassPhrase();
    if (phrase == DefaultSecretPassPhrase())
        if (const std::optional<QByteArray> key = KeyringKey())
            return *key;
    return Sha256(KeyMaterial(phrase));
}

bool SecretsEncrypted()
{
    // The built-in phrase is in every copy of the program: what it encrypts anyone can read.
    return SessionKey().has_value() || SecretPassPhrase() != DefaultSecretPassPhrase() || KeyringKey().has_value();
}

void SetSecretInClearNotice(std::function<void()> notice)
{
    ClearNotice() = std::move(notice);
}

QString Base64Encode(const QByteArray &data)
{
    return QString::fromLatin1(data.toBase64());
}

bool IsStoredSecret(const QString &value)
{
    return value.startsWith(SecretPrefix);
}

TSecretResult EncryptSecret(const QString &plain)
{
    if (plain.isEmpty())
        return Pass(QString());
    if (!SecretsEncrypted()) {
        // Read back, such a text would be taken for an encrypted one.
        if (IsStoredSecret(plain))
            return Fail(QStringLiteral("A secret beginning with \"%1\" cannot be kept in clear: sign in to store it").arg(SecretPrefix));
        if (ClearNotice())
            ClearNotice()();
        TSecretResult r = Pass(plain);
        r.InClear = true;
        return r;
    }
    const std::optional<QByteArray> iv = RandomBytes(16);
    if (!iv)
        return Fail(QStringLiteral("The secret could not be encrypted"));
    QByteArray data = plain.toUtf8();
    const int pad = 16 - int(data.size() % 16);
    data.append(QByteArray(pad, char(pad)));
    const std::optional<QByteArray> cipher = Aes256CbcEncryptRaw(DeriveSecretKey(), *iv, data);
    if (!cipher || cipher->isEmpty())
        return Fail(QStringLiteral("The secret could not be encrypted"));
    return Pass(SecretPrefix + Base64Encode(*iv) + QLatin1Char('.') + Base64Encode(*cipher));
}

namespace {

TSecretResult DecryptWith(const QByteArray &key, const QByteArray &iv, const QByteArray &cipher)
{
    const QString damaged = QStringLiteral("The stored secret is damaged");
    const std::optional<QByteArray> plain = Aes256CbcDecryptRaw(key, iv, cipher);
    if (!plain || plain->isEmpty())
        return Fail(damaged);
    // Every padding byte is checked, so a wrong key is caught in nearly every case.
    const int pad = static_cast<unsigned char>(plain->back());
    const QString wrongKey = QStringLiteral("The stored secret does not decrypt with the current key (other user or pass phrase)");
    if (pad < 1 || pad > 16 || pad > plain->size())
        return Fail(wrongKey);
    for (int i = int(plain->size()) - pad; i < plain->size(); ++i)
        if (static_cast<unsigned char>(plain->at(i)) != pad)
            return Fail(wrongKey);
    // A secret may begin with U+FEFF: keep it instead of taking it for a byte-order mark.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(plain->left(plain->size() - pad));
    if (utf8.hasError())
        return Fail(wrongKey);
    return Pass(text);
}

} // namespace

TSecretResult DecryptSecret(const QString &stored)
{
    if (stored.isEmpty() || !IsStoredSecret(stored))
        return Pass(stored);
    const QString rest = stored.mid(SecretPrefix.size());
    // Older texts used ":" between IV and cipher text; neither is a Base64 character.
    int sep = rest.indexOf(QLatin1Char('.'));
    if (sep < 0)
        sep = rest.indexOf(QLatin1Char(':'));
    const QString damaged = QStringLiteral("The stored secret is damaged");
    if (sep < 0)
        return Fail(damaged);
    const auto decode = [](const QString &text) {
        return QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    };
    const auto iv = decode(rest.left(sep));
    const auto cipher = decode(rest.mid(sep + 1));
    if (!iv || !cipher || iv.decoded.size() != 16 || cipher.decoded.isEmpty() || cipher.decoded.size() % 16 != 0)
        return Fail(damaged);
    const QByteArray key = DeriveSecretKey();
    TSecretResult r = DecryptWith(key, iv.decoded, cipher.decoded);
    // Written before the keyring held the key, under the built-in phrase: still readable.
    const QByteArray builtIn = Sha256(KeyMaterial(DefaultSecretPassPhrase()));
    if (!r.Ok && key != builtIn && !SessionKey() && SecretPassPhrase() == DefaultSecretPassPhrase()) {
        TSecretResult older = DecryptWith(builtIn, iv.decoded, cipher.decoded);
        if (older.Ok)
            return older;
    }
    return r;
}

bool IsSecretParamName(const QString &name)
{
    if (name.contains(QLatin1String("password"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("secret"), Qt::CaseInsensitive))
        return true;
    for (const char *exact : {"pwd", "passwd", "apikey", "OSAuthStr"})
        if (name.compare(QLatin1String(exact), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TSecretResult EncryptParamValue(const QString &name, const QString &value)
{
    if (IsSecretParamName(name))
        return EncryptSecret(value);
    if (IsComposite(value)) {
        const TSecretResult r = MapComposite(value, [](const QString &v) { return EncryptSecret(v); });
        if (!r.Ok)
            return r;
        // Braces inside a secret part decide where the stored text splits; once the part is
        // encrypted they are gone, so such a value would come back cut differently: refuse it.
        const TSecretResult back = MapComposite(r.Text, [](const QString &v) { return DecryptSecret(v); });
        if (!back.Ok || back.Text != value)
            return Fail(QStringLiteral("The value of %1 holds a secret part with unbalanced braces and cannot be stored").arg(name));
        return r;
    }
    return Pass(value);
}

TSecretResult DecryptParamValue(const QString &name, const QString &value)
{
    if (IsSecretParamName(name))
        return DecryptSecret(value);
    if (IsComposite(value))
        return MapComposite(value, [](const QString &v) { return DecryptSecret(v); });
    return Pass(value);
}

QString MaskParamValue(const QString &name, const QString &value)
{
    if (IsSecretParamName(name))
        return QStringLiteral("***");
    if (IsComposite(value))
        return MapComposite(value, [](const QString &) { return Pass(QStringLiteral("***")); }).Text;
    return value;
}

static std::optional<QStringList> MapLines(const QStringList &lines, QString *error,
                                           TSecretResult (*convert)(const QString &, const QString &))
{
    QStringList out;
    for (const QString &line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            out << line;
            continue;
        }
        const QString key = line.left(eq);
        const TSecretResult r = convert(key.trimmed(), line.mid(eq + 1));
        if (!r.Ok) {
            if (error)
                *error = key + QStringLiteral(": ") + r.Error;
            return std::nullopt;
        }
        out << key + QLatin1Char('=') + r.Text;
    }
    return out;
}

std::optional<QStringList> EncryptParamLines(const QStringList &lines, QString *error)
{
    return MapLines(lines, error, &EncryptParamValue);
}

std::optional<QStringList> DecryptParamLines(const QStringList &lines, QString *error)
{
    return MapLines(lines, error, &DecryptParamValue);
}

} // namespace qv
