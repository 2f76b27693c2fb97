// Stored secrets: the text form, round trips, damaged texts, the key's
// dependence on the login state and pass phrase, and secret parameters.
#include "explorer/connections/StoredSecrets.h"
#include "platform/Crypto.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

struct SessionGuard {
    ~SessionGuard() { SetSessionKeyProvider({}); }
};

} // namespace

TEST(StoredSecrets, TextFormAndRoundTrips)
{
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    const TSecretResult one = EncryptSecret(QStringLiteral("x"));
    ASSERT_TRUE(one.Ok);
    EXPECT_EQ(one.Text.size(), 53);
    EXPECT_TRUE(one.Text.startsWith(QStringLiteral("ENC:")));
    EXPECT_EQ(one.Text.mid(4, 24).right(2), QStringLiteral("=="));
    EXPECT_EQ(one.Text.at(28), QLatin1Char('.'));
    EXPECT_NE(EncryptSecret(QStringLiteral("x")).Text, one.Text) << "a fresh IV per call";
    // 16 bytes take a whole padding block: 32 cipher bytes, 44 Base64 characters.
    EXPECT_EQ(EncryptSecret(QStringLiteral("0123456789abcdef")).Text.mid(29).size(), 44);

    for (const QString &plain : {QStringLiteral("masterkey"), QStringLiteral("p\u00e4ss w\u00f6rd \u4e2d\u6587"),
                                 QStringLiteral("0123456789abcdef"), QStringLiteral("ENC:already"),
                                 QStringLiteral("\ufeffstarts with a byte-order mark")}) {
        const TSecretResult enc = EncryptSecret(plain);
        ASSERT_TRUE(enc.Ok);
        const TSecretResult dec = DecryptSecret(enc.Text);
        EXPECT_TRUE(dec.Ok) << dec.Error.toStdString();
        EXPECT_EQ(dec.Text, plain);
    }
    EXPECT_EQ(EncryptSecret(QString()).Text, QString());
    EXPECT_EQ(DecryptSecret(QString()).Text, QString());
}

TEST(StoredSecrets, OlderColonSeparatorIsRead)
{
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    QString stored = EncryptSecret(QStringLiteral("secret")).Text;
    stored[28] = QLatin1Char(':');
    const TSecretResult dec = DecryptSecret(stored);
    EXPECT_TRUE(dec.Ok);
    EXPECT_EQ(dec.Text, QStringLiteral("secret"));
}

TEST(StoredSecrets, PlainTextsPassAndDamagedTextsFail)
{
    for (const QString &plain : {QStringLiteral("plain"), QStringLiteral("enc:lower"), QStringLiteral("xENC:abc")}) {
        const TSecretResult r = DecryptSecret(plain);
        EXPECT_TRUE(r.Ok);
        EXPECT_EQ(r.Text, plain);
    }
    const QString iv = QString::fromLatin1(QByteArray(16, 'a').toBase64());
    const QString block = QString::fromLatin1(QByteArray(16, 'b').toBase64());
    const QStringList damaged = {
        QStringLiteral("ENC:"),
        QStringLiteral("ENC:") + iv,                                          // no separator
        QStringLiteral("ENC:") + QString::fromLatin1(QByteArray(8, 'a').toBase64()) + QLatin1Char('.') + block, // IV of 8 bytes
        QStringLiteral("ENC:") + iv + QLatin1Char('.'),                       // nothing after the separator
        QStringLiteral("ENC:") + iv + QStringLiteral(".!!!!"),                // not Base64
        QStringLiteral("ENC:") + iv + QLatin1Char('.') + QString::fromLatin1(QByteArray(20, 'c').toBase64()), // not whole blocks
    };
    for (const QString &d : damaged) {
        const TSecretResult r = DecryptSecret(d);
        EXPECT_FALSE(r.Ok) << d.toStdString();
        EXPECT_TRUE(r.Text.isEmpty()) << "a damaged secret is never handed on";
    }
}

TEST(StoredSecrets, KeyFollowsLoginAndPassPhrase)
{
    SessionGuard guard;
    ASSERT_TRUE(SetSecretPassPhrase(QStringLiteral("a phrase of the user")));
    ASSERT_TRUE(SecretsEncrypted());
    const QString underPhrase = EncryptSecret(QStringLiteral("top secret value")).Text;
    ASSERT_TRUE(underPhrase.startsWith(QLatin1String("ENC:")));
    SetSessionKeyProvider([] { return std::optional<QString>(QStringLiteral("session-of-A")); });
    const QString underA = EncryptSecret(QStringLiteral("top secret value")).Text;
    EXPECT_TRUE(DecryptSecret(underA).Ok);
    EXPECT_FALSE(DecryptSecret(underPhrase).Ok) << "written while logged out, read while logged in";
    SetSessionKeyProvider([] { return std::optional<QString>(QStringLiteral("session-of-B")); });
    EXPECT_FALSE(DecryptSecret(underA).Ok);
    SetSessionKeyProvider({});
    EXPECT_TRUE(DecryptSecret(underPhrase).Ok);
    ASSERT_TRUE(SetSecretPassPhrase(QStringLiteral("another phrase")));
    EXPECT_FALSE(DecryptSecret(underPhrase).Ok);
    ASSERT_TRUE(SetSecretPassPhrase(DefaultSecretPassPhrase()));
    EXPECT_EQ(SecretPassPhrase(), DefaultSecretPassPhrase());
    EXPECT_EQ(DefaultSecretPassPhrase(), QStringLiteral("GridNavigator|Holmvik|XTS512|r7|1984"));
}

// With nobody signed in and no pass phrase of the user's, the built-in phrase
// protects nothing: a secret is kept in clear and the window is told each time;
// a file written under the built-in phrase by an older version still reads.
TEST(StoredSecrets, NobodySignedInKeepsSecretsInClearAndSaysSo)
{
    SessionGuard guard;
    ASSERT_TRUE(SetSecretPassPhrase(DefaultSecretPassPhrase()));
    int told = 0;
    SetSecretInClearNotice([&] { ++told; });
    EXPECT_FALSE(SecretsEncrypted());
    const TSecretResult r = EncryptSecret(QStringLiteral("masterkey"));
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.InClear);
    EXPECT_EQ(r.Text, QStringLiteral("masterkey"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(DecryptSecret(r.Text).Text, QStringLiteral("masterkey"));
    EXPECT_EQ(EncryptParamLines({QStringLiteral("Password=pw"), QStringLiteral("ODBCAdvanced=DSN=x;PWD=p2")}),
              (QStringList{QStringLiteral("Password=pw"), QStringLiteral("ODBCAdvanced=DSN=x;PWD=p2")}));
    EXPECT_EQ(told, 3);
    // Read back, a clear text of the stored form would be taken for cipher text.
    const TSecretResult refused = EncryptSecret(QStringLiteral("ENC:looks encrypted"));
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Text.isEmpty());
    SetSecretInClearNotice({});

    // An older file's secret, written under the built-in phrase.
    const QByteArray key = Sha256(DefaultSecretPassPhrase().toUtf8());
    const QByteArray iv(16, '\x07');
    QByteArray data = QByteArrayLiteral("legacy pw");
    data.append(QByteArray(16 - data.size(), char(16 - data.size())));
    const std::optional<QByteArray> cipher = Aes256CbcEncryptRaw(key, iv, data);
    ASSERT_TRUE(cipher);
    const QString legacy = QStringLiteral("ENC:") + Base64Encode(iv) + QLatin1Char('.') + Base64Encode(*cipher);
    const TSecretResult old = DecryptSecret(legacy);
    EXPECT_TRUE(old.Ok) << old.Error.toStdString();
    EXPECT_EQ(old.Text, QStringLiteral("legacy pw"));
}

TEST(StoredSecrets, SecretParameterNames)
{
    struct Case {
        const char *Name;
        bool Secret;
    } cases[] = {{"Password", true}, {"PASSWORD", true}, {"SSHPassword", true}, {"password_old", true},
                 {"pwd", true}, {"PWD", true}, {"OSAuthStr", true}, {"osauthstr", true},
                 {"Passwd", true}, {"PASSWD", true}, {"Secret", true}, {"ClientSecret", true}, {"secret_key", true},
                 {"ApiKey", true}, {"APIKEY", true},
                 {"User_Name", false}, {"pwdx", false}, {"ApiKeyFile", false}, {"Server", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IsSecretParamName(QString::fromLatin1(c.Name)), c.Secret);
    }
}

TEST(StoredSecrets, SecretPartsInsideCompositeValues)
{
    const qvtest::TSignedIn signedIn; // secrets are encrypted under a key of the user's
    const QString odbc = QStringLiteral("DRIVER={PostgreSQL Unicode};PWD=s3cr;et;UID=bob");
    // "PWD=s3cr" is one part: ";" ends it, as ODBC strings read.
    const TSecretResult enc = EncryptParamValue(QStringLiteral("ODBCAdvanced"), odbc);
    ASSERT_TRUE(enc.Ok);
    EXPECT_TRUE(enc.Text.startsWith(QStringLiteral("DRIVER={PostgreSQL Unicode};PWD=ENC:")));
    EXPECT_FALSE(enc.Text.contains(QStringLiteral("s3cr")));
    EXPECT_TRUE(enc.Text.endsWith(QStringLiteral(";et;UID=bob")));
    const TSecretResult dec = DecryptParamValue(QStringLiteral("ODBCAdvanced"), enc.Text);
    ASSERT_TRUE(dec.Ok);
    EXPECT_EQ(dec.Text, odbc);
    EXPECT_EQ(MaskParamValue(QStringLiteral("ODBCAdvanced"), odbc), QStringLiteral("DRIVER={PostgreSQL Unicode};PWD=***;et;UID=bob"));
    EXPECT_EQ(MaskParamValue(QStringLiteral("Password"), QStringLiteral("x")), QStringLiteral("***"));
    EXPECT_EQ(MaskParamValue(QStringLiteral("Server"), QStringLiteral("db")), QStringLiteral("db"));

    // A brace that a secret part closes decides where the rest splits; encrypted, the brace is
    // gone and the stored text would split otherwise and no longer decrypt: refused, with a reason.
    const TSecretResult braces = EncryptParamValue(QStringLiteral("ODBCAdvanced"), QStringLiteral("A{Password=x};PWD=y"));
    EXPECT_FALSE(braces.Ok);
    EXPECT_FALSE(braces.Error.isEmpty());

    const auto lines = EncryptParamLines({QStringLiteral("DriverID=PG"), QStringLiteral("Password=pw"), QStringLiteral("odd line")});
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[0], QStringLiteral("DriverID=PG"));
    EXPECT_TRUE((*lines)[1].startsWith(QStringLiteral("Password=ENC:")));
    EXPECT_EQ((*lines)[2], QStringLiteral("odd line"));
    const auto back = DecryptParamLines(*lines);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[1], QStringLiteral("Password=pw"));
    QString error;
    EXPECT_FALSE(DecryptParamLines({QStringLiteral("Password=ENC:broken")}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Password: ")));
}
