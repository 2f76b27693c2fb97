// The SSH tunnel of a connection slot through the external SSH client
// (plink): a local port forwarded to the connection's server and port.
#pragma once

#include <QStringList>

class QWidget;

namespace qv {

class TPalvenor;
struct TConnectionSlot;

// The database server's own port for a driver id (PG 5432, MySQL 3306, FB and IB 3050,
// MSSQL 1433, Ora 1521); 5432 for drivers without a network port of their own.
int DriverDefaultPort(const QString &driverId);

// The client's arguments for a tunnel. The password never travels on the command line: it
// is read from pwFile. hostKey, when set, is the only host key the client accepts.
QStringList SSHTunnelArguments(const TConnectionSlot &slot, int localPort, const QString &server, const QString &port,
                               const QString &pwFile);

// The "SHA256:..." fingerprint of an unknown host key in the client's output, else empty.
QString HostKeyFingerprint(const QString &clientOutput);

// Starts the tunnel of a slot whose SSH fields (and connection, if any) are filled. True at
// once without an SSH host. Otherwise true only when the client still runs and the local
// port answers; the connection then points at 127.0.0.1 and the local port. An unknown host
// key is shown with its fingerprint for the user to accept. False with a message shown.
// The window keeps painting while the client logs in.
bool StartSSHTunnel(QWidget *parent, TConnectionSlot &slot);

// Ends the slot's client and puts the connection's "Server" and "Port" rows back exactly as
// they were (a row the connection did not have is removed again). The wait for the client's
// end keeps the window painting unless keepPainting is false (a destructor's stop).
void StopTunnel(TConnectionSlot &slot, bool keepPainting = true);

// The connection's parameter rows as they are without a running tunnel.
QStringList ParamsWithoutTunnel(const TConnectionSlot &slot);

// Hands a started tunnel (and the SSH settings) from a temporary slot to the real one.
void MoveTunnel(TConnectionSlot &from, TConnectionSlot &to);

} // namespace qv
