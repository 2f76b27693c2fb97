/*
 * Runs one AI request at a time on a worker thread and reports the outcome on the thread of
 * TAIHttpPost. Start checks the URL, starts the tick timer and queues the work; the worker probes
 * a local server first, posts the body and has ReadAIAnswer turn the response into a reply. A
 * reply, a timeout, a refused URL and a cancel all end in Finish. Calls cross between the threads
 * as queued events, and a ticket number tells a current reply from a stale one.
 */
#include "ai/AIHttp.h"

#include "i18n/LanguageManager.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUrl>

#include <functional>

namespace qv {

QString AIUrlProblem(const QString &url)
{
    const QUrl u(url);
    if (!u.isValid() || u.host().isEmpty())
        return Tr(QStringLiteral("ai.w_bad_url")) + url;
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return QString();
    if (scheme == QLatin1String("http")) {
        const QString host = u.host();
        const QHostAddress addr(host);
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || (!addr.isNull() && addr.isLoopback()))
            return QString();
        return Tr(QStringLiteral("ai.w_plain_http")) + url;
    }
    return Tr(QStringLiteral("ai.w_bad_url")) + url;
}

// The request on a thread of its own: a long answer arrives, is copied and
// parsed there, and only the reply reaches the window's thread.
class TAIHttpWorker : public QObject {
public:
    // Called on the worker's thread, once per request it did not abort.
    std::function<void(quint64 ticket, const TAIReply &reply)> Done;

    // The error texts, taken on the window's thread in the chosen language.
    struct TTexts {
        QString Down, StartIt, Failed, Hint;
    };

    void Start(const TAIRequest &request, int probeTimeoutMs, quint64 ticket, const TTexts &texts)
    {
        Abort();
        FTexts = texts;
        // Created here because this runs on the worker's thread, where the manager and its replies
        // must live.
        if (!FNet)
            FNet = new QNetworkAccessManager(this);
        FRequest = request;
        FTicket = ticket;
        if (!request.LocalServer) {
            SendPost();
            return;
        }
        // The root of the server over plain HTTP: any answer means it runs.
        const QUrl target(request.Url);
        QUrl probe;
        probe.setScheme(QStringLiteral("http"));
        probe.setHost(target.host());
        // port() is -1 when the URL names none, which leaves the probe on http's default port. A
        // target at port 8080 with path /api/chat is probed at port 8080 with path /.
        probe.setPort(target.port());
        probe.setPath(QStringLiteral("/"));
        QNetworkRequest req(probe);
        req.setTransferTimeout(probeTimeoutMs);
        FProbing = true;
        Watch(FNet->get(req));
    }
    void Abort()
    {
        FProbing = false;
        FBody.clear();
        if (QNetworkReply *r = FReply) {
            // abort() can emit finished at once, so the reply is cleared and disconnected first;
            // otherwise OnFinished would report a request that was given up.
            FReply = nullptr;
            r->disconnect(this);
            r->abort();
            r->deleteLater();
        }
    }

private:
    void Watch(QNetworkReply *reply)
    {
        FReply = reply;
        FBody.clear();
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            if (reply == FReply)
                FBody += reply->readAll();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { OnFinished(reply); });
    }
    void SendPost()
    {
        QNetworkRequest req{QUrl(FRequest.Url)};
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // Blanks or a line break around a pasted key are cut off, and a header without a name is
        // skipped.
        for (const auto &[name, value] : FRequest.Headers)
            if (!name.trimmed().isEmpty())
                req.setRawHeader(name.trimmed().toUtf8(), value.trimmed().toUtf8());
        // Redirects could carry the key to another host.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        Watch(FNet->post(req, FRequest.Body));
    }
    void OnFinished(QNetworkReply *reply)
    {
        if (reply != FReply)
            return;
        // Deletion is deferred because this runs inside the reply's own signal. FReply is cleared
        // before SendPost, whose Watch stores the reply of the POST there.
        reply->deleteLater();
        FReply = nullptr;
        if (FProbing) {
            FProbing = false;
            // An HTTP error status still proves that a server answers.
            if (reply->error() != QNetworkReply::NoError && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull()) {
                Done(FTicket, {TAIReply::Error, FTexts.Down + FRequest.Url + FTexts.StartIt + reply->errorString()});
                return;
            }
            SendPost();
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status means that no HTTP response arrived. With one, even 401 or 500, the body goes
        // to ReadAIAnswer, which can show the service's own message.
        if (status.isNull()) {
            QString text = FTexts.Failed + reply->errorString();
            if (FRequest.LocalServer)
                text += FTexts.Hint;
            Done(FTicket, {TAIReply::Error, text});
            return;
        }
        QByteArray body = std::move(FBody);
        FBody = QByteArray();
        body += reply->readAll();
        Done(FTicket, ReadAIAnswer(body, status.toInt()));
    }

    QNetworkAccessManager *FNet = nullptr;
    QPointer<QNetworkReply> FReply;
    QByteArray FBody;
    TAIRequest FRequest;
    TTexts FTexts;
    quint64 FTicket = 0;
    bool FProbing = false;
};

TAIHttpPost::TAIHttpPost(QObject *parent) : QObject(parent)
{
    FTimer.setSingleShot(false);
    connect(&FTimer, &QTimer::timeout, this, &TAIHttpPost::OnTick);
}

TAIHttpPost::~TAIHttpPost()
{
    // Deleting the worker on its thread also deletes its child FNet there. quit() has to follow,
    // because a stopped event loop would not run the deletion and the blocking call would wait
    // forever.
    if (!FThread)
        return;
    // The worker's connections go on its own thread, before the thread ends.
    QMetaObject::invokeMethod(FWorker, [w = FWorker] { delete w; }, Qt::BlockingQueuedConnection);
    FThread->quit();
    FThread->wait();
    delete FThread;
}

bool TAIHttpPost::Start(const TAIRequest &request)
{
    if (FRunning)
        return false;
    FRunning = true;
    // The callbacks below keep this number by value. Finish raises FTicket again, so a callback of
    // an ended request no longer matches.
    const quint64 ticket = ++FTicket;
    FRequest = request;
    FWaits = 0;
    FLocal = request.LocalServer;
    FLimit = WaitLimit > 0 ? WaitLimit : (FLocal ? 1800 : 90);
    if (const QString problem = AIUrlProblem(request.Url); !problem.isEmpty()) {
        // Reported after Start returns, as every other outcome is.
        QTimer::singleShot(0, this, [this, problem, ticket] {
            if (ticket == FTicket)
                Finish({TAIReply::Error, problem});
        });
        return true;
    }
    // The timer covers the probe as well as the POST, so both count towards FLimit.
    FTimer.start(TickMs);
    if (!FThread) {
        FThread = new QThread;
        FThread->setObjectName(QStringLiteral("AI request"));
        FWorker = new TAIHttpWorker;
        FWorker->moveToThread(FThread);
        // The reply crosses to this object's thread; one that ends after a cancel or a newer start is dropped there.
        FWorker->Done = [this](quint64 done, const TAIReply &reply) {
            QMetaObject::invokeMethod(this, [this, done, reply] {
                if (done == FTicket)
                    Finish(reply);
            }, Qt::QueuedConnection);
        };
        FThread->start();
    }
    const TAIHttpWorker::TTexts texts{Tr(QStringLiteral("ai.w_ollama_down")), Tr(QStringLiteral("ai.w_ollama_start")),
                                      Tr(QStringLiteral("ai.w_request_failed")), Tr(QStringLiteral("ai.w_ollama_hint"))};
    QMetaObject::invokeMethod(FWorker, [w = FWorker, request, probe = ProbeTimeoutMs, ticket, texts] { w->Start(request, probe, ticket, texts); },
                              Qt::QueuedConnection);
    return true;
}

void TAIHttpPost::OnTick()
{
    if (!FRunning)
        return;
    ++FWaits;
    emit Progress(FWaits);
    if (!FRunning)
        return; // cancelled from the progress handler
    // Ticks are counted, not measured time: with FLimit 90 the request ends on the 90th tick, just
    // after Progress(90).
    if (FWaits >= FLimit) {
        const QString hint = FLocal ? Tr(QStringLiteral("ai.w_timeout_local"))
                                    : Tr(QStringLiteral("ai.w_timeout_remote"));
        Finish({TAIReply::Error,
                Tr(QStringLiteral("ai.w_timeout")).arg(FLimit) + hint});
    }
}

void TAIHttpPost::Cancel()
{
    if (FRunning)
        Finish({TAIReply::Cancelled, QStringLiteral("[CANCELLED]")});
}

void TAIHttpPost::Finish(const TAIReply &reply)
{
    if (!FRunning)
        return;
    // Cleared before Finished is emitted, so that a handler may call Start again right away.
    FRunning = false;
    FTimer.stop();
    ++FTicket; // whatever the worker still sends for this request is dropped
    // Queued before the signal goes out: if a handler starts a new request, its Start lands behind
    // this Abort and is not cut off by it.
    if (FWorker)
        QMetaObject::invokeMethod(FWorker, [w = FWorker] { w->Abort(); }, Qt::QueuedConnection);
    emit Finished(reply);
}

} // namespace qv
