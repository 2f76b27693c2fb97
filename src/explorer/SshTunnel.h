// The SSH tunnel of a connection slot through the external SSH client
// (plink): a local port forwarded to the connection's server and port.
#pragma once

#include <QStringList>

namespace qv {

class TPalvenor;
struct TConnectionSlot;

// The client's arguments for a tunnel; the password travels in pwFile, never on the command line.
QStringList SSHTunnelArguments(const TConnectionSlot &slot, int localPort, const QString &server, const QString &port,
                               const QString &pwFile);
// Starts the tunnel of a slot whose connection and SSH fields are filled; on
// success the connection points at 127.0.0.1 and the local port. False with
// a message shown when the client is missing or does not start.
bool StartSSHTunnel(TPalvenor *explorer, TConnectionSlot &slot);

} // namespace qv
