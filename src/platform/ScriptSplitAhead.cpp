#include "platform/ScriptSplitAhead.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

namespace {

// Statements go over in batches, the first of one statement (it goes at once)
// and each next one twice as large up to this: a thread wakes once a batch,
// not once a statement, which on one processor would cost more than the split.
constexpr size_t LargestBatch = 1024;

// A statement as the split leaves it: where its text stands, or, for the few
// that are not one stretch of the script (client commands, COPY, a statement
// cut by a command inside it), the index of the whole statement in its batch.
struct TPlace {
    qsizetype Start = -1;
    qsizetype End = -1;
    int Line = 0;
    int TextLine = 0;
    int TextColumn = 0;
    int Whole = -1;
};

struct TBatch {
    std::vector<TPlace> Places;
    std::vector<TScriptStatement> Whole;
};

} // namespace

struct TScriptSplitAhead::TState {
    TState(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options) : Stream(script, dialect, options)
    {
        Stream.LeaveTexts();
    }
    TScriptStatementStream Stream;
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<TBatch> Ready;
    qsizetype Split = 0; // statements split so far
    bool Done = false;   // the split reached the end
    std::atomic_bool Stop{false};
    std::thread Splitter;
    // The run's side: the batch it takes its statements from.
    TBatch Current;
    size_t At = 0;

    void Run()
    {
        size_t size = 1;
        TScriptStatement st;
        for (;;) {
            TBatch batch;
            batch.Places.reserve(size);
            bool more = true;
            while (batch.Places.size() < size && !Stop.load() && (more = Stream.Next(st))) {
                TPlace p;
                p.Line = st.Line;
                p.TextLine = st.TextLine;
                p.TextColumn = st.TextColumn;
                if (st.Text.isNull() && st.TextStart >= 0) {
                    p.Start = st.TextStart;
                    p.End = st.TextEnd;
                } else {
                    p.Whole = int(batch.Whole.size());
                    batch.Whole.push_back(std::move(st));
                }
                batch.Places.push_back(p);
            }
            size = std::min(size * 2, LargestBatch);
            std::lock_guard<std::mutex> lock(Lock);
            if (!batch.Places.empty()) {
                Split += qsizetype(batch.Places.size());
                Ready.push_back(std::move(batch));
            }
            if (!more || Stop.load())
                Done = true;
            Changed.notify_all();
            if (Done)
                return;
        }
    }

    // Waits for a batch when the current one is used up; false at the end.
    bool Take()
    {
        if (At < Current.Places.size())
            return true;
        std::unique_lock<std::mutex> lock(Lock);
        Changed.wait(lock, [this] { return !Ready.empty() || Done; });
        if (Ready.empty())
            return false;
        Current = std::move(Ready.front());
        Ready.pop_front();
        At = 0;
        return true;
    }
};

TScriptSplitAhead::TScriptSplitAhead(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options)
    : D(std::make_unique<TState>(script, dialect, options))
{
    D->Splitter = std::thread([this] { D->Run(); });
}

TScriptSplitAhead::~TScriptSplitAhead()
{
    D->Stop = true;
    D->Splitter.join();
}

bool TScriptSplitAhead::Next(TScriptStatement &statement, bool makeText)
{
    if (!D->Take())
        return false;
    const TPlace &p = D->Current.Places[D->At++];
    if (p.Whole >= 0) {
        statement = std::move(D->Current.Whole[size_t(p.Whole)]);
        return true;
    }
    statement = TScriptStatement();
    statement.Line = p.Line;
    statement.TextLine = p.TextLine;
    statement.TextColumn = p.TextColumn;
    if (makeText) {
        statement.Text = Script().sliced(p.Start, p.End - p.Start);
    } else {
        statement.TextStart = p.Start;
        statement.TextEnd = p.End;
    }
    return true;
}

bool TScriptSplitAhead::HoldsStatement()
{
    return D->Take();
}

qsizetype TScriptSplitAhead::Total(bool wait)
{
    std::unique_lock<std::mutex> lock(D->Lock);
    if (wait)
        D->Changed.wait(lock, [this] { return D->Done; });
    return D->Done ? D->Split : -1;
}

const QString &TScriptSplitAhead::Script() const
{
    return D->Stream.Script();
}

} // namespace qv
