// Password hashes, salts and the wrapping of stored-secret keys.
#include "AuthFixture.h"

#include <QRegularExpression>

using namespace qv;

// Pins exact digests. Stored hashes can be checked only by computing the same value again, so a
// change in the algorithm, the text encoding or the order of password and salt would lock existing
// accounts out. Empty input is hashed like any other.
TEST(PasswordHash, KnownVectors)
{
    struct Case {
        QString Password, Salt, Hash;
    };
    const Case cases[] = {
        {"", "", "2ad3c5c5c75605cfd9398880b7ef36e5c9cc1f5cf60244da34e3525f022dd0ba"},
        {"secret1", "00112233445566778899aabbccddeeff", "02406756f2f3e26b82f1b6ab0a5de54550e91bcb1808bcce767b7748db77d20a"},
        // Hashed over UTF-8: two bytes for each of these letters.
        {QStringLiteral("pässwörd"), "0123456789abcdef0123456789abcdef",
         "38aed2ecb2d16f3f985c3706e7ebfee19c4037304210dc404f681b6365655d7b"},
        {"admin123", "RvWicketPlm1953Q", "b6b41597ba0882d722f8a7dd711533373f87aad7f7c6f4c02e4bd7dd2aa6d8d6"},
        // No separator: characters moved from the password to the salt hash alike.
        {"ab", "cdef", "ef1dde4e8114e49f12ea6816fd286bb4cf3e4f01ffc3c4322bc8fff4cb87f3a2"},
        {"abcd", "ef", "ef1dde4e8114e49f12ea6816fd286bb4cf3e4f01ffc3c4322bc8fff4cb87f3a2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Password.toStdString() << "/" << c.Salt.toStdString());
        EXPECT_EQ(HashPassword(c.Password, c.Salt), c.Hash);
    }
}

// The stored hash is compared as text, not as a hexadecimal number: upper-case digits or a
// trailing space make it differ.
TEST(PasswordHash, VerifyComparesExactly)
{
    const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
    const QString hash = HashPassword(QStringLiteral("secret1"), salt);
    EXPECT_TRUE(VerifyPassword(QStringLiteral("secret1"), salt, hash));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("secret2"), salt, hash));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("secret1"), salt, hash.toUpper()));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("secret1"), salt, hash + QLatin1Char(' ')));
    // Another salt, another hash for the same password.
    EXPECT_NE(HashPassword(QStringLiteral("secret1"), QStringLiteral("ffeeddccbbaa99887766554433221100")), hash);
}

TEST(PasswordHash, SaltsAreRandomHexAndFailWithTheGenerator)
{
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    // Two draws from the real generator: both must be 32 lower-case hex digits, and they must
    // differ.
    const std::optional<QString> a = GenerateSalt(), b = GenerateSalt();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(form.match(*a).hasMatch()) << a->toStdString();
    EXPECT_NE(*a, *b);

    // With a source that returns only the byte AB the salt is predictable: 16 bytes, written as
    // two digits apiece, give "ab" sixteen times.
    SetRandomSource([](int count) { return std::optional<QByteArray>(QByteArray(count, '\xAB')); });
    EXPECT_EQ(GenerateSalt(), QStringLiteral("abababababababababababababababab"));
    // When the generator fails, the result is empty rather than a made-up or constant salt, and
    // callers have to check for that.
    SetRandomSource([](int) { return std::optional<QByteArray>(); });
    EXPECT_FALSE(GenerateSalt());
    EXPECT_FALSE(RandomHex(4));
    // A plain TEST has no fixture to restore the source, so it is done here; otherwise later tests
    // would draw from the failing one.
    SetRandomSource({});
}

TEST(PasswordHash, WrappedKeyOpensOnlyWithItsPassword)
{
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    const QString keySalt = QStringLiteral("00112233445566778899aabbccddeeff");
    const std::optional<QString> wrapped = WrapSessionKey(key, QStringLiteral("secret1"), keySalt);
    ASSERT_TRUE(wrapped);
    EXPECT_FALSE(wrapped->contains(key));
    EXPECT_EQ(UnwrapSessionKey(*wrapped, QStringLiteral("secret1"), keySalt), key);
    // A wrong password or salt yields no key at all, rather than a wrong key that would fail only
    // later.
    EXPECT_FALSE(UnwrapSessionKey(*wrapped, QStringLiteral("secret2"), keySalt));
    EXPECT_FALSE(UnwrapSessionKey(*wrapped, QStringLiteral("secret1"), QStringLiteral("ffeeddccbbaa99887766554433221100")));
    // A wrapped key has two parts joined by a dot. The damage covers an empty text, a missing dot,
    // a shortened second part and a replaced first part before an intact second one; all must be
    // refused, even with the right password.
    for (const QString &damaged : {QString(), QStringLiteral("no dot"), wrapped->left(wrapped->size() - 4),
                                   QStringLiteral("AAAA.") + wrapped->mid(wrapped->indexOf(QLatin1Char('.')) + 1)})
        EXPECT_FALSE(UnwrapSessionKey(damaged, QStringLiteral("secret1"), keySalt)) << damaged.toStdString();
    // Only session keys are wrapped.
    EXPECT_FALSE(WrapSessionKey(QStringLiteral("short"), QStringLiteral("secret1"), keySalt));
}
