// Work on threads of its own that nobody waits for: a login given up at its limit,
// the keyring's first answer. Such work may sit in a client library's call until a
// server answers, so it takes no thread of the pool and the exit does not wait for it.
#pragma once

#include <functional>

namespace qv {

// Starts work on a new thread, which ends with it.
void RunLoose(std::function<void()> work);
// Marks such work run elsewhere (on a thread kept for it).
void LooseWorkStarted();
void LooseWorkEnded();
// How much of that work still runs.
int LooseWorkRunning();
// At exit: whoever waits for such work stops waiting (it looks every WaitSliceMs).
void EndLooseWaits();
bool LooseWaitsEnded();
inline constexpr int LooseWaitSliceMs = 50;

} // namespace qv
