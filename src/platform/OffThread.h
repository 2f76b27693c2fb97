// Work that would hold the window, run on a worker thread while the window's
// thread keeps running its events: it repaints and its timers tick, but takes
// no input until the work is done.
#pragma once

#include <functional>

class QWidget;

namespace qv {

// Runs work on a worker thread and returns when it has ended; busy, when given,
// is disabled meanwhile.
void RunAndWait(QWidget *busy, const std::function<void()> &work);

} // namespace qv
