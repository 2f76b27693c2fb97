/*
 * Holds the cancel handles of one job's open links under a mutex, so that a Cancel from another
 * thread can stop them. Cancel raises Flag before it takes the mutex and Watch adds its handle
 * before it looks at Flag, so a link that opens during a Cancel is stopped by one of the two.
 * CancelAndLeave can abandon the work only between BeginLogin and EndLogin.
 */
#include "platform/CancelGroup.h"

#include "platform/Connection.h"
#include "platform/ConnectionNative.h"

#include <algorithm>

namespace qv {

void TCancelGroup::StopOne(TNativeCancel &s) const
{
    if (FHow == TStop::Abort) {
        if (!s.Abort())
            s.Cancel();
    } else {
        // A server that answers neither the cancel nor the statement loses the link.
        s.Stop(CancelGraceMs);
    }
}

void TCancelGroup::Cancel()
{
    Flag = true;
    std::lock_guard<std::mutex> l(FMutex);
    for (const auto &s : FWatched)
        StopOne(*s);
}

std::shared_ptr<TNativeCancel> TCancelGroup::Watch(const TDBConnection &conn)
{
    std::shared_ptr<TNativeCancel> s = MakeNativeCancel(conn.Database(), conn.Params);
    if (!s)
        return s;
    std::lock_guard<std::mutex> l(FMutex);
    FWatched.push_back(s);
    if (Flag)
        StopOne(*s); // cancelled while the link was opening
    return s;
}

void TCancelGroup::Forget(const std::shared_ptr<TNativeCancel> &watched)
{
    if (!watched)
        return;
    std::lock_guard<std::mutex> l(FMutex);
    // Released under the mutex, so no Cancel is still using the handle when the caller goes on to
    // close the link.
    watched->Release();
    FWatched.erase(std::remove(FWatched.begin(), FWatched.end(), watched), FWatched.end());
}

void TCancelGroup::Release()
{
    std::lock_guard<std::mutex> l(FMutex);
    for (const auto &s : FWatched)
        s->Release();
    FWatched.clear();
}

void TCancelGroup::BeginLogin()
{
    std::lock_guard<std::mutex> l(FMutex);
    FLoggingIn = true;
}

bool TCancelGroup::EndLogin()
{
    std::lock_guard<std::mutex> l(FMutex);
    FLoggingIn = false;
    return !FLeft;
}

bool TCancelGroup::CancelAndLeave()
{
    Cancel();
    std::lock_guard<std::mutex> l(FMutex);
    if (FLoggingIn)
        FLeft = true;
    return FLeft;
}

bool TCancelGroup::Left()
{
    std::lock_guard<std::mutex> l(FMutex);
    return FLeft;
}

} // namespace qv
