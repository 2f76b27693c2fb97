/*
 * Keeps one process-wide callback and calls it afresh for each request, so the key itself is not
 * stored here.
 */
#include "platform/SessionKey.h"

namespace qv {

namespace {
TSessionKeySource &Source()
{
    // Built on first use, so it exists whenever either function is called.
    static TSessionKeySource source;
    return source;
}
} // namespace

void SetLoginKeySource(TSessionKeySource source)
{
    Source() = std::move(source);
}

std::optional<QString> LoginSessionKey()
{
    return Source() ? Source()() : std::nullopt;
}

} // namespace qv
