// A loopback relay to a PostgreSQL test server that passes each session's login
// through and then stops: once the server's first ReadyForQuery reached the client,
// nothing more goes either way, as a server that stopped answering after the login.
// The client is to turn TLS off (sslmode=disable), so the server speaks in messages
// from its first byte. The first passFirst sessions go through whole. Release, from
// any thread, closes every session.
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QByteArray>

namespace qvtest {

class TPgLoginThenSilent {
public:
    explicit TPgLoginThenSilent(int serverPort, int passFirst = 0) : FServerPort(serverPort), FPassLeft(passFirst)
    {
        FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(FListen, reinterpret_cast<sockaddr *>(&a), len) != 0 || ::listen(FListen, 8) != 0
            || ::getsockname(FListen, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return;
        FPort = ntohs(a.sin_port);
        FThread = std::thread([this] { Run(); });
    }
    ~TPgLoginThenSilent()
    {
        FEnd = true;
        if (FThread.joinable())
            FThread.join();
        ::close(FListen);
    }
    TPgLoginThenSilent(const TPgLoginThenSilent &) = delete;
    TPgLoginThenSilent &operator=(const TPgLoginThenSilent &) = delete;

    int Port() const { return FPort; }
    // Sessions that logged in and were then held.
    int Held() const { return FHeld; }
    void Release() { FRelease = true; }

private:
    struct TPair {
        int Client, Server;
        QByteArray FromServer; // not yet a whole message
        bool Held = false;
        bool Pass = false; // relayed whole, never held
    };

    static int ConnectTo(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Passes the server's whole messages up to and with the first ReadyForQuery.
    void FromServer(TPair &p, const char *data, ssize_t n)
    {
        if (p.Pass) {
            ::send(p.Client, data, size_t(n), MSG_NOSIGNAL);
            return;
        }
        p.FromServer.append(data, n);
        while (!p.Held && p.FromServer.size() >= 5) {
            const quint32 len = (quint8(p.FromServer[1]) << 24) | (quint8(p.FromServer[2]) << 16)
                                | (quint8(p.FromServer[3]) << 8) | quint8(p.FromServer[4]);
            if (p.FromServer.size() < qsizetype(len) + 1)
                return;
            const bool ready = p.FromServer[0] == 'Z';
            ::send(p.Client, p.FromServer.constData(), len + 1, MSG_NOSIGNAL);
            p.FromServer.remove(0, len + 1);
            if (ready) {
                p.Held = true;
                ++FHeld;
            }
        }
    }

    void Run()
    {
        std::vector<TPair> pairs;
        auto closeAll = [&] {
            for (TPair &p : pairs) {
                ::close(p.Client);
                ::close(p.Server);
            }
            pairs.clear();
        };
        while (!FEnd) {
            if (FRelease)
                closeAll();
            std::vector<pollfd> fds{{FListen, POLLIN, 0}};
            for (const TPair &p : pairs) {
                fds.push_back({p.Client, POLLIN, 0});
                fds.push_back({p.Server, POLLIN, 0});
            }
            if (::poll(fds.data(), nfds_t(fds.size()), 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int client = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
                const int server = client >= 0 ? ConnectTo(FServerPort) : -1;
                if (server >= 0)
                    pairs.push_back({client, server, {}, false, FPassLeft-- > 0});
                else if (client >= 0)
                    ::close(client);
            }
            char buf[16384];
            for (size_t i = 0; i < pairs.size(); ++i) {
                TPair &p = pairs[i];
                bool gone = false;
                if (fds[1 + 2 * i].revents) {
                    const ssize_t n = ::recv(p.Client, buf, sizeof buf, 0);
                    gone = n <= 0;
                    if (n > 0 && !p.Held)
                        ::send(p.Server, buf, size_t(n), MSG_NOSIGNAL);
                }
                if (!gone && fds[2 + 2 * i].revents) {
                    const ssize_t n = ::recv(p.Server, buf, sizeof buf, 0);
                    gone = n <= 0;
                    if (n > 0 && !p.Held)
                        FromServer(p, buf, n);
                }
                if (gone) {
                    ::close(p.Client);
                    ::close(p.Server);
                    pairs.erase(pairs.begin() + long(i));
                    break; // the poll list no longer matches
                }
            }
        }
        closeAll();
    }

    int FServerPort;
    int FPassLeft; // touched on the relay's thread only, once it runs
    int FListen = -1;
    int FPort = 0;
    std::thread FThread;
    std::atomic<bool> FEnd{false};
    std::atomic<bool> FRelease{false};
    std::atomic<int> FHeld{0};
};

} // namespace qvtest
