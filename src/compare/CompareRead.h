// Reads schema snapshots on a worker thread, each side on a connection of its
// own opened from the side's parameters, behind a progress window with Cancel;
// the window's event loop keeps running meanwhile.
#pragma once

#include "compare/DBTagCompare.h"

class QWidget;

namespace qv {

std::vector<TDBTagSnapshot> ReadSnapshotsOffThread(QWidget *parent, const std::vector<TDBTagSide> &sides,
                                                   TDBTagReadParts parts = TDBTagReadParts::All);

} // namespace qv
