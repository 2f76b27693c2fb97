#include "ai/AIHttp.h"

#include "i18n/Langmanager.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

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

TAIHttpPost::TAIHttpPost(QObject *parent) : QObject(parent), FNet(new QNetworkAccessManager(this))
{
    FTimer.setSingleShot(false);
    connect(&FTimer, &QTimer::timeout, this, &TAIHttpPost::OnTick);
}

TAIHttpPost::~TAIHttpPost()
{
    if (FReply) {
        FReply->disconnect(this);
        FReply->abort();
    }
}

bool TAIHttpPost::Start(const TAIRequest &request)
{
    if (FRunning)
        return false;
    FRunning = true;
    FRequest = request;
    FWaits = 0;
    FLocal = request.LocalServer;
    FLimit = WaitLimit > 0 ? WaitLimit : (FLocal ? 1800 : 90);
    if (const QString problem = AIUrlProblem(request.Url); !problem.isEmpty()) {
        // Reported after Start returns, as every other outcome is.
        QTimer::singleShot(0, this, [this, problem] { Finish({TAIReply::Error, problem}); });
        return true;
    }
    FTimer.start(TickMs);
    if (!FLocal) {
        SendPost();
        return true;
    }
    // The root of the server over plain HTTP: any answer means it runs.
    const QUrl target(request.Url);
    QUrl probe;
    probe.setScheme(QStringLiteral("http"));
    probe.setHost(target.host());
    probe.setPort(target.port());
    probe.setPath(QStringLiteral("/"));
    QNetworkRequest req(probe);
    req.setTransferTimeout(ProbeTimeoutMs);
    FProbing = true;
    FReply = FNet->get(req);
    connect(FReply, &QNetworkReply::finished, this, &TAIHttpPost::OnReplyFinished);
    return true;
}

void TAIHttpPost::SendPost()
{
    QNetworkRequest req{QUrl(FRequest.Url)};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    for (const auto &[name, value] : FRequest.Headers)
        if (!name.trimmed().isEmpty())
            req.setRawHeader(name.trimmed().toUtf8(), value.trimmed().toUtf8());
    // Redirects could carry the key to another host.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    FReply = FNet->post(req, FRequest.Body);
    connect(FReply, &QNetworkReply::finished, this, &TAIHttpPost::OnReplyFinished);
}

void TAIHttpPost::OnReplyFinished()
{
    QNetworkReply *reply = FReply;
    if (!reply || reply != sender())
        return;
    reply->deleteLater();
    FReply = nullptr;
    if (FProbing) {
        FProbing = false;
        // An HTTP error status still proves that a server answers.
        if (reply->error() != QNetworkReply::NoError && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull()) {
            Finish({TAIReply::Error, Tr(QStringLiteral("ai.w_ollama_down")) + FRequest.Url +
                                         Tr(QStringLiteral("ai.w_ollama_start")) +
                                         reply->errorString()});
            return;
        }
        SendPost();
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isNull()) {
        QString text = Tr(QStringLiteral("ai.w_request_failed")) + reply->errorString();
        if (FLocal)
            text += Tr(QStringLiteral("ai.w_ollama_hint"));
        Finish({TAIReply::Error, text});
        return;
    }
    Finish(ReadAIAnswer(reply->readAll(), status.toInt()));
}

void TAIHttpPost::OnTick()
{
    if (!FRunning)
        return;
    ++FWaits;
    emit Progress(FWaits);
    if (!FRunning)
        return; // cancelled from the progress handler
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
    FRunning = false;
    FProbing = false;
    FTimer.stop();
    if (FReply) {
        QNetworkReply *r = FReply;
        FReply = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    emit Finished(reply);
}

} // namespace qv
