// A loopback HTTP server that answers as the AI services do: each path gets a
// canned status and body, optionally late or never, and every request is kept
// with its method, headers and body for the test to check.
#pragma once

#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <map>
#include <vector>

// The constructor accepts connections, Serve collects the bytes of each socket until a request is
// whole, records it in Requests and answers from Routes. It all runs on the owning thread's event
// loop, so a test must keep that loop turning to be served.
class TAIMockServer : public QTcpServer {
public:
    // Tests fill this by position, as in {200, body, 200} for a late answer, so the order of the
    // members matters.
    struct TReply {
        int Status = 200;
        QByteArray Body;
        int DelayMs = 0;     // answer this late
        bool Never = false;  // keep the connection open without answering
    };
    struct TRequest {
        QByteArray Method;
        QString Path;
        QMap<QByteArray, QByteArray> Headers; // names in lower case
        QByteArray Body;
    };
    // Matched by exact path; a path without an entry gets a 404.
    std::map<QString, TReply> Routes;
    std::vector<TRequest> Requests;

    TAIMockServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { Serve(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
    void Serve(QTcpSocket *s)
    {
        // A request may arrive in pieces, so the bytes are kept per socket between calls.
        QByteArray &buf = FBuffers[s];
        buf += s->readAll();
        const int end = int(buf.indexOf("\r\n\r\n"));
        if (end < 0)
            return;
        TRequest req;
        const QList<QByteArray> lines = buf.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.Method = first.value(0);
        req.Path = QString::fromUtf8(first.value(1));
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = int(lines[i].indexOf(':'));
            if (colon > 0)
                req.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = req.Headers.value("content-length", "0").toInt();
        // The 4 is the length of the blank line's "\r\n\r\n"; without a content-length the body
        // counts as empty.
        if (buf.size() < end + 4 + length)
            return;
        req.Body = buf.mid(end + 4, length);
        // buf refers into this map entry, so it must not be used after this line.
        FBuffers.erase(s);
        // Recorded before any answer, so requests that never get one are there too.
        Requests.push_back(req);
        const auto it = Routes.find(req.Path);
        const TReply r = it == Routes.end() ? TReply{404, "not found"} : it->second;
        if (r.Never)
            return;
        QPointer<QTcpSocket> sock(s);
        QTimer::singleShot(r.DelayMs, s, [sock, r] {
            if (!sock)
                return;
            sock->write("HTTP/1.1 " + QByteArray::number(r.Status) +
                        " X\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(r.Body.size()) +
                        "\r\nConnection: close\r\n\r\n" + r.Body);
            // Closes only after the pending bytes are written.
            sock->disconnectFromHost();
        });
    }
    std::map<QTcpSocket *, QByteArray> FBuffers;
};
