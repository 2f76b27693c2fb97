/*
 * Starts parts 1 and up on Qt's global pool, runs part 0 here, then waits for the others; part 0
 * runs even when parts is below 1.
 */
#include "platform/InParts.h"

#include <QList>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace qv {

void RunInParts(int parts, const std::function<void(int)> &part)
{
    QList<QFuture<void>> others;
    for (int k = 1; k < parts; ++k)
        others << QtConcurrent::run(part, k);
    part(0);
    for (QFuture<void> &f : others)
        f.waitForFinished();
}

int FewParts() { return std::clamp(QThread::idealThreadCount(), 1, 4); }

} // namespace qv
