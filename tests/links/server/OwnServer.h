// A PostgreSQL or MariaDB server of a test's own, on a free loopback port in a
// throwaway folder, which the test may stop answering (SIGSTOP), resume and
// restart without touching the servers other tests share. It dies with the
// test process, even one that crashes.
#pragma once

#include "TestSupport.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace qvtest {

class TOwnServer {
public:
    enum TKind { Postgres, MariaDb };
    // extra: more server options ("-c ssl=on" style for PostgreSQL, "--ssl-cert=..." for MariaDB).
    explicit TOwnServer(TKind kind, QStringList extra = {});
    ~TOwnServer();

    // False with the reason when the engine's programs are missing or it did not come up.
    bool Start(QString *error);
    // Stops answering: the server's processes are stopped, their sockets stay open.
    void Pause();
    void Resume();
    // A clean shutdown and a start on the same port: clients' sessions end.
    bool Restart(QString *error);

    TKind Kind() const { return FKind; }
    int Port() const { return FPort; }
    // Folder for files the test makes (certificates); the server's user can read it.
    QString Folder() const;
    // The program's parameter rows for a connection to this server.
    QStringList Params() const;

private:
    bool Init(QString *error);
    bool Launch(QString *error);
    void Kill();

    TKind FKind;
    QStringList FExtra;
    int FPort = 0;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<QProcess> FProcess;
    bool FInitialised = false;
};

// The engines a server of a test's own can be, by name.
struct TOwnEngine {
    const char *Name;
    TOwnServer::TKind Kind;
};
inline constexpr TOwnEngine OwnEngines[] = {{"PostgreSQL", TOwnServer::Postgres}, {"MariaDB", TOwnServer::MariaDb}};

// Starts the server; false when it did not come up, which fails the test where servers are required.
bool StartOwnServer(TOwnServer &server, const char *name);

} // namespace qvtest
