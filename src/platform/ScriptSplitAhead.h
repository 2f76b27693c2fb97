// A script split on a thread of its own a little ahead of the statements'
// run, so the server's work and the split overlap and only a few statements
// are held at a time; optionally their number counted beside it.
#pragma once

#include "platform/ScriptSplit.h"

#include <QString>
#include <atomic>
#include <memory>

namespace qv {

class TScriptSplitAhead {
public:
    // count: the number of statements is counted on a thread of its own too (Total).
    TScriptSplitAhead(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options, bool count);
    // Stops the split and waits for its threads.
    ~TScriptSplitAhead();
    TScriptSplitAhead(const TScriptSplitAhead &) = delete;
    TScriptSplitAhead &operator=(const TScriptSplitAhead &) = delete;

    // The next statement, waiting for it to be split; false at the end.
    bool Next(TScriptStatement &statement);
    // The number of statements of the script: -1 while it is not known yet,
    // unless wait, which waits for the count (or, without one, splits the
    // rest to count it).
    qsizetype Total(bool wait);
    // The script the statements' CopyStart and CopyEnd point into.
    const QString &Script() const;

private:
    struct TState;
    std::unique_ptr<TState> D;
};

} // namespace qv
