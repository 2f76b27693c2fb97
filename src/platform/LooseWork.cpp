/*
 * Keeps a count of work running on detached threads and a flag that tells waiters to stop, both
 * atomic because several threads use them.
 */
#include "platform/LooseWork.h"

#include <atomic>
#include <thread>

namespace qv {

namespace {

std::atomic<int> &Running()
{
    static std::atomic<int> running{0};
    return running;
}

std::atomic<bool> &WaitsEnded()
{
    static std::atomic<bool> ended{false};
    return ended;
}

} // namespace

void RunLoose(std::function<void()> work)
{
    // Counted before the thread exists, so LooseWorkRunning never misses work that has yet to
    // begin.
    LooseWorkStarted();
    std::thread([work = std::move(work)] {
        work();
        LooseWorkEnded();
    }).detach();
}

void LooseWorkStarted()
{
    ++Running();
}

void LooseWorkEnded()
{
    --Running();
}

int LooseWorkRunning()
{
    return Running().load();
}

void EndLooseWaits()
{
    WaitsEnded() = true;
}

bool LooseWaitsEnded()
{
    return WaitsEnded().load();
}

} // namespace qv
