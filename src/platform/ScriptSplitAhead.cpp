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
constexpr size_t AheadStatements = 4096;

qsizetype Weight(const TScriptStatement &s)
{
    return s.Text.size() + s.CopyData.size() + 64;
}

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
    std::deque<TScriptStatement> Ready;
    qsizetype ReadyChars = 0;
    bool Done = false;   // the split reached the end
    qsizetype Given = 0; // statements taken by Next
    std::atomic_bool Stop{false};
    bool Counting = false;
    std::atomic<qsizetype> Counted{-1};
    std::thread Splitter;
    std::thread Counter;

    void Split()
    {
        TScriptStatement st;
        for (;;) {
            const bool more = Stream.Next(st);
            std::unique_lock<std::mutex> lock(Lock);
            if (!more || Stop.load()) {
                Done = true;
                Changed.notify_all();
                return;
            }
            Changed.wait(lock, [this] { return Stop.load() || Ready.empty() || (ReadyChars < AheadChars && Ready.size() < AheadStatements); });
            if (Stop.load()) {
                Done = true;
                Changed.notify_all();
                return;
            }
            ReadyChars += Weight(st);
            Ready.push_back(std::move(st));
            Changed.notify_all();
        }
    }
};

TScriptSplitAhead::TScriptSplitAhead(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options, bool count)
    : D(std::make_unique<TState>(script, dialect, options))
{
    D->Splitter = std::thread([this] { D->Split(); });
    D->Counting = count;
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
    std::unique_lock<std::mutex> lock(D->Lock);
    D->Changed.wait(lock, [this] { return !D->Ready.empty() || D->Done; });
    if (D->Ready.empty())
        return false;
    statement = std::move(D->Ready.front());
    D->Ready.pop_front();
    D->ReadyChars -= Weight(statement);
    ++D->Given;
    D->Changed.notify_all();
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
    {
        std::lock_guard<std::mutex> lock(D->Lock);
        if (D->Done)
            return D->Given + qsizetype(D->Ready.size());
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
