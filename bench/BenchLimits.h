// What a benchmark needs to be able to fail: a time limit that ends the run
// with a message, and the peak memory a piece of work adds.
#pragma once

#include <QFile>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <sched.h>

namespace qvbench {

// Ends the process with exit code 2 and the message when the run takes
// longer than the given seconds; a stuck bench is a failed bench.
class TTimeLimit {
public:
    TTimeLimit(int seconds, const char *what)
    {
        FThread = QThread::create([this, seconds, what] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            while (!FDone.load()) {
                if (std::chrono::steady_clock::now() > end) {
                    std::printf("TIMEOUT: %s did not finish within %d s\n", what, seconds);
                    std::fflush(stdout);
                    std::_Exit(2);
                }
                QThread::msleep(100);
            }
        });
        FThread->start();
    }
    ~TTimeLimit()
    {
        FDone = true;
        FThread->wait();
        delete FThread;
    }

private:
    std::atomic_bool FDone{false};
    QThread *FThread = nullptr;
};

// Keeps this process, and the peer tools it starts, on the processor it runs
// on now: the processors of a shared machine can run at different speeds for
// long stretches, and a bench that stays on a slow one while each peer run
// lands anywhere measures the processors instead of the work.
inline void StayOnThisProcessor()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof(set), &set);
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when unknown.
inline qint64 StatusFieldKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key) && line.size() > qsizetype(qstrlen(key)) && line[qstrlen(key)] == ':')
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak resident memory that work adds, in bytes: the kernel's peak is
// reset to the present size first (clear_refs 5), so earlier work does not count.
// -1 when the system does not tell.
inline qint64 PeakBytesAdded(const std::function<void()> &work)
{
    // Memory freed before but kept by the allocator would hide what the work
    // takes; it goes first, so that the reset peak does not hold it.
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return -1;
    reset.close();
    const qint64 before = StatusFieldKb("VmRSS");
    work();
    const qint64 peak = StatusFieldKb("VmHWM");
    return before < 0 || peak < 0 ? -1 : (peak - before) * 1024;
}

} // namespace qvbench
