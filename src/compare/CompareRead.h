// Reads schema snapshots on a worker thread, each side on a connection of its
// own opened from the side's parameters, behind a progress window with Cancel;
// the window's event loop keeps running meanwhile. When every side was read,
// then runs on the worker too, behind the same window: the work on the
// snapshots that would hold the window's thread.
#pragma once

#include "compare/DBTagCompare.h"

#include <functional>

class QWidget;

namespace qv {

using TSnapshotsThen = std::function<void(const std::vector<TDBTagSnapshot> &snapshots)>;

std::vector<TDBTagSnapshot> ReadSnapshotsOffThread(QWidget *parent, const std::vector<TDBTagSide> &sides,
                                                   TDBTagReadParts parts = TDBTagReadParts::All, const TSnapshotsThen &then = {});

} // namespace qv
