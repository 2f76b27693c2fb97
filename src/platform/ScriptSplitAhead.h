// A script split on a thread of its own ahead of the statements' run, so the
// server's work and the split overlap; the split reads the script once and
// keeps only each statement's place (a few numbers, no text), which also
// gives their number as soon as it reaches the end.
#pragma once

#include "platform/ScriptSplit.h"

#include <QString>
#include <memory>

namespace qv {

class TScriptSplitAhead {
public:
    TScriptSplitAhead(const QString &script, TSQLDialect dialect, const TScriptSplitOptions &options);
    // Stops the split and waits for its thread.
    ~TScriptSplitAhead();
    TScriptSplitAhead(const TScriptSplitAhead &) = delete;
    TScriptSplitAhead &operator=(const TScriptSplitAhead &) = delete;

    // The next statement, waiting for it to be split; false at the end. Without
    // makeText a statement that is one stretch of the script comes with Text
    // null and its place in Script() (TextStart, TextEnd).
    bool Next(TScriptStatement &statement, bool makeText = true);
    // Whether the script holds a statement, waiting for the first one.
    bool HoldsStatement();
    // The number of statements of the script: -1 while the split has not
    // reached the end yet, unless wait, which waits for it.
    qsizetype Total(bool wait);
    // The script the statements' places point into.
    const QString &Script() const;

private:
    struct TState;
    std::unique_ptr<TState> D;
};

} // namespace qv
