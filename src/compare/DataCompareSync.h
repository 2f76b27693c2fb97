// Runs the data compare's synchronisation script on the target: in one
// transaction where the engine can take all its statements back, stopping at
// the first failure, and tells what ran.
#pragma once

#include "platform/SQLDialect.h"

#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>

namespace qv {

enum class TDCSyncOutcome {
    Applied,        // every statement ran, and the transaction (where there is one) committed
    NothingApplied, // stopped before any change stayed: rolled back, or nothing ran
    PartlyApplied,  // no transaction: the statements before the stop stay applied
    Unknown         // the commit failed without an answer: whether it applied is not known
};

struct TDCSyncReport {
    TDCSyncOutcome Outcome = TDCSyncOutcome::NothingApplied;
    bool Transactional = false; // the statements ran in one transaction
    int Total = 0;              // statements in the script
    int Ran = 0;                // statements that ran before the stop
    int FailedIndex = -1;       // 0-based statement that failed; -1 when none did
    int FailedLine = 0;
    QString FailedStatement;
    QString Error;              // the engine's message (of the statement, BEGIN or COMMIT)
    bool NotStarted = false;    // the target could not be reached or the transaction begun: nothing ran
    bool Cancelled = false;
};

// True where every statement of the script can be taken back (DML in one
// transaction): not on MySQL and MariaDB, whose non-transactional tables keep
// what ran.
bool DCSyncInOneTransaction(TSQLDialect dialect);

// Runs the script's statements on db, on the calling thread; progress is
// called before each statement with its 0-based index and the count.
TDCSyncReport DCRunSyncScript(const QSqlDatabase &db, TSQLDialect dialect, const QString &script,
                              const std::atomic<bool> *cancel = nullptr,
                              const std::function<void(int index, int count)> &progress = {});

// What the run did, in the user's language.
QString DCSyncReportText(const TDCSyncReport &report);

} // namespace qv
