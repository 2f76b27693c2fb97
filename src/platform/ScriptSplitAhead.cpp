#include "platform/ScriptSplitAhead.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qv {

namespace {

// How far the split runs ahead: enough to keep the run fed between two
// wake-ups, little enough that a long script's statements never pile up.
constexpr qsizetype AheadChars = 4 << 20;
// Statements go over in batches, the first of one statement (it goes at once)
// and each next one twice as large up to this: a thread wakes once a batch,
// not once a statement, which on one processor would cost more than the split.
constexpr size_t LargestBatch = 1024;
constexpr qsizetype LargestBatchChars = 1 << 20;

qsizetype Weight(const TScriptStatement &s)
{
    return s.Text.size() + s.CopyData.size() + 64;
}

using TBatch = std::vector<TScriptStatement>;

} // namespace

struct TScriptSplitAhead::TState {
    TState(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options)
        : Stream(script, dialect, options), Dialect(dialect), Options(options)
    {
    }
    TScriptStatementStream Stream;
    const TSQLDialect Dialect;
    const TScriptSplitOptions Options;
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<TBatch> Ready;
    qsizetype ReadyChars = 0;
    qsizetype ReadyCount = 0; // statements in Ready
    bool Done = false;        // the split reached the end
    std::atomic_bool Stop{false};
    bool Counting = false;
    std::atomic<qsizetype> Counted{-1};
    std::thread Splitter;
    std::thread Counter;
    // The run's side: the batch it takes its statements from.
    TBatch Current;
    size_t At = 0;
    qsizetype Given = 0;

    void Split()
    {
        size_t size = 1;
        for (;;) {
            TBatch batch;
            qsizetype chars = 0;
            TScriptStatement st;
            bool more = true;
            while (batch.size() < size && chars < LargestBatchChars && !Stop.load() && (more = Stream.Next(st))) {
                chars += Weight(st);
                batch.push_back(std::move(st));
            }
            size = std::min(size * 2, LargestBatch);
            std::unique_lock<std::mutex> lock(Lock);
            if (!batch.empty()) {
                Changed.wait(lock, [&] { return Stop.load() || Ready.empty() || ReadyChars + chars <= AheadChars; });
                ReadyChars += chars;
                ReadyCount += qsizetype(batch.size());
                Ready.push_back(std::move(batch));
            }
            if (!more || Stop.load()) {
                Done = true;
                Changed.notify_all();
                return;
            }
            Changed.notify_all();
        }
    }
};

TScriptSplitAhead::TScriptSplitAhead(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options, bool count)
    : D(std::make_unique<TState>(script, dialect, options))
{
    D->Counting = count;
    D->Splitter = std::thread([this] { D->Split(); });
    if (count)
        D->Counter = std::thread([this] {
            D->Counted = CountSqlScriptStatements(D->Stream.Script(), D->Dialect, D->Options, &D->Stop);
        });
}

TScriptSplitAhead::~TScriptSplitAhead()
{
    {
        std::lock_guard<std::mutex> lock(D->Lock);
        D->Stop = true;
        D->Changed.notify_all();
    }
    D->Splitter.join();
    if (D->Counter.joinable())
        D->Counter.join();
}

bool TScriptSplitAhead::Next(TScriptStatement &statement)
{
    if (D->At >= D->Current.size()) {
        std::unique_lock<std::mutex> lock(D->Lock);
        D->Changed.wait(lock, [this] { return !D->Ready.empty() || D->Done; });
        if (D->Ready.empty())
            return false;
        D->Current = std::move(D->Ready.front());
        D->Ready.pop_front();
        D->At = 0;
        D->ReadyCount -= qsizetype(D->Current.size());
        for (const TScriptStatement &s : D->Current)
            D->ReadyChars -= Weight(s);
        D->Changed.notify_all();
    }
    statement = std::move(D->Current[D->At++]);
    ++D->Given;
    return true;
}

qsizetype TScriptSplitAhead::Total(bool wait)
{
    if (const qsizetype counted = D->Counted.load(); counted >= 0)
        return counted;
    if (D->Counting) {
        if (!wait)
            return -1;
        if (D->Counter.joinable())
            D->Counter.join();
        return D->Counted.load();
    }
    const qsizetype inHand = qsizetype(D->Current.size() - D->At);
    {
        std::lock_guard<std::mutex> lock(D->Lock);
        if (D->Done)
            return D->Given + inHand + D->ReadyCount;
    }
    if (!wait)
        return -1;
    // No count beside the split: what is left is split to count it.
    const qsizetype given = D->Given;
    qsizetype rest = 0;
    TScriptStatement st;
    while (Next(st))
        ++rest;
    return given + rest;
}

const QString &TScriptSplitAhead::Script() const
{
    return D->Stream.Script();
}

} // namespace qv
