// What one Cancel stops: the statements of every link a piece of work opened for
// itself, each watched as it opens; a link opened after the Cancel is stopped
// as soon as it is watched. Safe from any thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace qv {

class TDBConnection;
class TNativeCancel;

class TCancelGroup {
public:
    // How a Cancel stops a statement: a read gives its link up at once; other work
    // asks the server first and gives the link up only when it does not answer.
    enum class TStop { Abort, AskFirst };
    explicit TCancelGroup(TStop how = TStop::AskFirst) : FHow(how) {}
    ~TCancelGroup() { Release(); }
    TCancelGroup(const TCancelGroup &) = delete;
    TCancelGroup &operator=(const TCancelGroup &) = delete;

    // Set by Cancel; the work looks at it between its statements.
    std::atomic<bool> Flag{false};
    void Cancel();
    // Called on the link's own thread right after it opened; null for drivers without a cancel.
    std::shared_ptr<TNativeCancel> Watch(const TDBConnection &conn);
    // Before the watched link closes, so nothing reaches a freed handle.
    void Forget(const std::shared_ptr<TNativeCancel> &watched);
    void Release();

    // A login cannot be stopped; it has its limit. Work that its caller may leave to
    // end on its own brackets its logins: CancelAndLeave cancels and, during a login,
    // leaves the work (true: the caller goes on without it), and EndLogin then says
    // false: the work must reach nothing of the caller's any more.
    void BeginLogin();
    bool EndLogin();
    bool CancelAndLeave();
    bool Left();

private:
    void StopOne(TNativeCancel &s) const;
    const TStop FHow;
    std::mutex FMutex;
    std::vector<std::shared_ptr<TNativeCancel>> FWatched;
    bool FLoggingIn = false;
    bool FLeft = false;
};

} // namespace qv
