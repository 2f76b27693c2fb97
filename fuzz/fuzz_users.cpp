// The users file reader on any bytes, and the writer's promise: what the reader
// takes, the writer writes in a form that reads back to the same accounts.
#include "FuzzSupport.h"
#include "auth/UsersFile.h"

using namespace qv;

namespace {

bool SameAccounts(const std::vector<TVelmoraUser> &a, const std::vector<TVelmoraUser> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const TVelmoraUser &x = a[i], &y = b[i];
        if (x.id != y.id || x.username != y.username || x.hash != y.hash || x.salt != y.salt || x.role != y.role ||
            x.created != y.created || x.lastLogin != y.lastLogin || x.secretKey != y.secretKey ||
            (!x.secretKey.isEmpty() && x.keySalt != y.keySalt))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TUsersRead read = ReadUsersDocument(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!read.Ok()) {
        if (!read.Users.empty())
            qvfuzz::Fail("a refused file still gave accounts");
        return 0;
    }
    for (const TVelmoraUser &u : read.Users)
        if (u.id.isEmpty() || u.username.isEmpty())
            qvfuzz::Fail("an account without id or name was taken", u.id + QLatin1Char('/') + u.username);
    // Text the writer cannot carry (a lone surrogate) is written once in its
    // replacement form; from then on every write reads back exactly.
    const QByteArray once = UsersDocument(read.Users);
    const TUsersRead back = ReadUsersDocument(once);
    if (!back.Ok() || back.Users.size() != read.Users.size())
        qvfuzz::Fail("the written file does not read back", QString::fromUtf8(once));
    const TUsersRead again = ReadUsersDocument(UsersDocument(back.Users));
    if (!again.Ok() || !SameAccounts(again.Users, back.Users) || UsersDocument(again.Users) != once)
        qvfuzz::Fail("a written file changes when written again", QString::fromUtf8(once));
    return 0;
}
