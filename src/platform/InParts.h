// Long work cut into a few parts that run side by side.
#pragma once

#include <functional>

namespace qv {

// Runs part(0) to part(parts - 1) side by side, the first on this thread and the others
// on the pool, and returns when all have ended.
void RunInParts(int parts, const std::function<void(int)> &part);

// How many parts long work that waits on memory is cut into: beyond a few, the
// threads only wait on each other.
int FewParts();

} // namespace qv
