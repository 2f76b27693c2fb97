// One HTTP GET on the calling thread's own event loop, for worker threads and
// pool tasks that need a synchronous answer without freezing the window.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace qv {

struct THttpAnswer {
    bool Transport = false; // an answer arrived (any status)
    int Status = 0;
    QByteArray Body;        // empty when a sink took the body
    QString ContentType;
    QString Error;          // transport error text, or the error status text
};

// progress(received, total) runs for every block; cancel() is polled and aborts the transfer.
THttpAnswer HttpGet(const QString &url, QIODevice *sink = nullptr,
                    const std::function<void(qint64, qint64)> &progress = {},
                    const std::function<bool()> &cancel = {}, int timeoutMs = 30000);

// The body decoded in the charset the content type names, UTF-8 when it names none.
QString DecodeBody(const THttpAnswer &answer);

} // namespace qv
