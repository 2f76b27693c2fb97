// A loopback TCP relay to a test server that holds every connection (after the
// first passFirst ones) until it is opened: a client's connect then stays in
// progress for as long as a test needs, whatever the window's thread does
// meanwhile (the relay runs on a thread of its own).
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <vector>

namespace qvtest {

class TGatedRelay {
public:
    TGatedRelay(const QString &host, int port, int passFirst = 0) : FHost(host), FPort(port), FPassLeft(passFirst)
    {
        FThread.start();
        FContext.moveToThread(&FThread);
        OnRelayThread([this] {
            FServer = new QTcpServer;
            FServer->listen(QHostAddress::LocalHost, 0);
            FListenPort = FServer->serverPort();
            QObject::connect(FServer, &QTcpServer::newConnection, FServer, [this] {
                while (QTcpSocket *client = FServer->nextPendingConnection()) {
                    ++FAccepted;
                    FPairs.push_back({client, nullptr, {}});
                    const size_t i = FPairs.size() - 1;
                    QObject::connect(client, &QTcpSocket::readyRead, client, [this, i] { Forward(i); });
                    if (FOpen || FPassLeft > 0) {
                        --FPassLeft;
                        Join(i);
                    }
                }
            });
        });
    }
    ~TGatedRelay()
    {
        OnRelayThread([this] {
            // A socket deleted while connected says it disconnected: its peer must not hear it then.
            for (TPair &p : FPairs) {
                QObject::disconnect(p.Client, nullptr, nullptr, nullptr);
                if (p.Server)
                    QObject::disconnect(p.Server, nullptr, nullptr, nullptr);
            }
            for (TPair &p : FPairs) {
                delete p.Client;
                delete p.Server;
            }
            FPairs.clear();
            delete FServer;
        });
        FThread.quit();
        FThread.wait();
    }
    TGatedRelay(const TGatedRelay &) = delete;
    TGatedRelay &operator=(const TGatedRelay &) = delete;

    int Port() const { return FListenPort; }
    // Connections that reached the relay so far.
    int Accepted() const { return FAccepted; }
    // Lets every held connection and every later one through to the server.
    void Open()
    {
        OnRelayThread([this] {
            FOpen = true;
            for (size_t i = 0; i < FPairs.size(); ++i)
                Join(i);
        });
    }

private:
    struct TPair {
        QTcpSocket *Client;
        QTcpSocket *Server;
        QByteArray Held;
    };
    template <typename F> void OnRelayThread(F f) { QMetaObject::invokeMethod(&FContext, f, Qt::BlockingQueuedConnection); }
    void Forward(size_t i)
    {
        TPair &p = FPairs[i];
        p.Held += p.Client->readAll();
        if (p.Server && p.Server->state() == QAbstractSocket::ConnectedState) {
            p.Server->write(p.Held);
            p.Held.clear();
        }
    }
    void Join(size_t i)
    {
        TPair &p = FPairs[i];
        if (p.Server)
            return;
        p.Server = new QTcpSocket;
        QObject::connect(p.Server, &QTcpSocket::connected, p.Server, [this, i] { Forward(i); });
        QObject::connect(p.Server, &QTcpSocket::readyRead, p.Server, [this, i] {
            FPairs[i].Client->write(FPairs[i].Server->readAll());
        });
        QObject::connect(p.Server, &QTcpSocket::disconnected, p.Server, [this, i] { FPairs[i].Client->disconnectFromHost(); });
        // A server that refuses the relay ends the client's connection too, as the server itself would.
        QObject::connect(p.Server, &QTcpSocket::errorOccurred, p.Server, [this, i] { FPairs[i].Client->disconnectFromHost(); });
        QObject::connect(p.Client, &QTcpSocket::disconnected, p.Client, [this, i] {
            if (FPairs[i].Server)
                FPairs[i].Server->disconnectFromHost();
        });
        p.Server->connectToHost(FHost, quint16(FPort));
    }

    QString FHost;
    int FPort;
    int FPassLeft;
    QThread FThread;
    QObject FContext;
    QTcpServer *FServer = nullptr;
    std::vector<TPair> FPairs; // touched on the relay's thread only
    std::atomic<int> FAccepted{0};
    std::atomic<int> FListenPort{0};
    bool FOpen = false;
};

} // namespace qvtest
