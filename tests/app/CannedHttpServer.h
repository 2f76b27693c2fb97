// A small HTTP server for tests: canned answers by path, one request per
// connection, on a free loopback port. Requests for a held path wait for Release().
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <vector>

class TCannedHttpServer : public QTcpServer {
public:
    struct TReply {
        int Status = 200;
        QByteArray ContentType;
        QByteArray Body;
    };
    std::map<QString, TReply> Routes; // by path, query ignored
    QStringList Requests;
    QStringList Held; // paths answered only once released

    TCannedHttpServer()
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
    // Answers the held requests and every later one.
    void Release()
    {
        Held.clear();
        const std::vector<QPointer<QTcpSocket>> waiting = std::move(FWaiting);
        FWaiting.clear();
        for (const QPointer<QTcpSocket> &s : waiting)
            if (s) // a client that gave up is gone
                Answer(s);
    }

private:
    void Serve(QTcpSocket *s)
    {
        QByteArray &buf = FBuffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n"))
            return;
        const QByteArray target = buf.split(' ').value(1);
        Requests << QString::fromUtf8(target);
        if (Held.contains(QString::fromUtf8(target).section(QLatin1Char('?'), 0, 0))) {
            FWaiting.push_back(s);
            return;
        }
        Answer(s);
    }
    void Answer(QTcpSocket *s)
    {
        const QByteArray target = FBuffers[s].split(' ').value(1);
        const QString path = QString::fromUtf8(target).section(QLatin1Char('?'), 0, 0);
        auto it = Routes.find(path);
        const TReply r = it == Routes.end() ? TReply{404, "text/plain", "not found"} : it->second;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.Status) + " X\r\nContent-Type: " + r.ContentType +
                         "\r\nContent-Length: " + QByteArray::number(r.Body.size()) + "\r\nConnection: close\r\n\r\n" +
                         r.Body;
        s->write(out);
        s->disconnectFromHost();
        FBuffers.erase(s);
    }
    std::map<QTcpSocket *, QByteArray> FBuffers;
    std::vector<QPointer<QTcpSocket>> FWaiting;
};
