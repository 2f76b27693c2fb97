/*
 * Runs one GET to its end inside a local event loop and returns the answer by value. The body goes
 * block by block into the sink or into the answer, while a timer and the progress signal both ask
 * whether to abort. DecodeBody turns the bytes of an answer into text.
 */
#include "app/HttpFetch.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

namespace qv {

THttpAnswer HttpGet(const QString &url, QIODevice *sink, const std::function<void(qint64, qint64)> &progress,
                    const std::function<bool()> &cancel, int timeoutMs)
{
    THttpAnswer a;
    QNetworkAccessManager nam;
    QNetworkRequest req{QUrl(url)};
    req.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = nam.get(req);
    QEventLoop loop;
    QTimer poll;
    // Without the timer a stalled transfer, which sends no progress signals, could not be
    // cancelled.
    poll.setInterval(50);
    auto take = [&] {
        const QByteArray chunk = reply->readAll();
        if (sink)
            sink->write(chunk);
        else
            a.Body.append(chunk);
    };
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancel && cancel())
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 r, qint64 t) {
        if (progress)
            progress(r, t);
        if (cancel && cancel())
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    poll.start();
    // A reply already finished has sent its signal, and the loop would never quit.
    if (!reply->isFinished())
        loop.exec();
    take();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    a.Status = status.isValid() ? status.toInt() : 0;
    // Any HTTP status counts, so a 404 has Transport true and Error filled.
    a.Transport = status.isValid();
    a.ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (reply->error() != QNetworkReply::NoError)
        a.Error = reply->errorString();
    // An aborted transfer may already have a status, but it counts as no answer.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        a.Transport = false;
    delete reply;
    return a;
}

QString DecodeBody(const THttpAnswer &answer)
{
    // Takes quoted names too: charset="utf-8" gives utf-8. A name the decoder does not know falls
    // through to UTF-8.
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(answer.ContentType);
    if (m.hasMatch()) {
        QStringDecoder dec(m.captured(1).toLatin1().constData());
        if (dec.isValid())
            return dec.decode(answer.Body);
    }
    return QString::fromUtf8(answer.Body);
}

} // namespace qv
