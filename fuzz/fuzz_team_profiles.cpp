// Team connection profile files of any text: the profiles read from them and
// the check every parameter row passes before it reaches a connection.
#include "FuzzSupport.h"
#include "explorer/connections/TeamProfiles.h"
#include "platform/SQLDialectInfo.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = qvfuzz::Text(data, size);
    std::vector<TTeamProfile> profiles;
    if (!ParseTeamProfiles(text, profiles))
        return 0;
    for (const TTeamProfile &p : profiles) {
        if (p.Label.isEmpty())
            qvfuzz::Fail("a profile without a label");
        (void)DialectOfStoredName(p.Dialect);
        if (const std::optional<QString> refused = CheckConnectionParams(p.Params); refused && refused->isEmpty())
            qvfuzz::Fail("a refused parameter row without a reason");
    }
    return 0;
}
