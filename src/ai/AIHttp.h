// The request runner of the AI clients: one POST of a JSON body over
// QNetworkAccessManager on a thread of its own, so that receiving and reading
// even a very long answer never blocks the window, with a progress tick each
// second, a wait limit and Cancel. A local model server is first probed so that
// a server that is not running is told apart from a slow one.
#pragma once

#include "ai/AIProvider.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QThread;

namespace qv {

class TAIHttpWorker;

// Why the URL must not be used (empty when it may): only http and https, and
// plain http only to a loopback address, so no key or schema crosses a network
// in clear.
QString AIUrlProblem(const QString &url);

class TAIHttpPost : public QObject {
    Q_OBJECT
public:
    explicit TAIHttpPost(QObject *parent = nullptr);
    ~TAIHttpPost() override;

    // One-second waits before the request is given up; 0 chooses 1800 for a
    // local model server and 90 otherwise.
    int WaitLimit = 0;
    // Length of one wait in milliseconds (tests shorten it).
    int TickMs = 1000;
    // The probe's own limit in milliseconds.
    int ProbeTimeoutMs = 5000;

    // Starts the request; false when one is already running (nothing changes).
    bool Start(const TAIRequest &request);
    void Cancel();
    bool Running() const { return FRunning; }

signals:
    // Once per wait with the number of waits so far (1, 2, 3...).
    void Progress(int seconds);
    // Exactly once per started request.
    void Finished(const qv::TAIReply &reply);

private:
    void OnTick();
    void Finish(const TAIReply &reply);

    QThread *FThread = nullptr;        // made with the first request
    TAIHttpWorker *FWorker = nullptr;  // lives on FThread
    QTimer FTimer;
    TAIRequest FRequest;
    bool FRunning = false;
    bool FLocal = false;
    int FWaits = 0;
    int FLimit = 90;
    quint64 FTicket = 0; // changes with every start and end: a late reply knows it is not the current one
};

} // namespace qv
