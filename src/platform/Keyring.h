// The key of stored secrets while nobody is signed in and no pass phrase is set:
// 32 random bytes kept in the desktop's keyring (the Secret Service), made on first use.
#pragma once

#include <QByteArray>
#include <optional>

namespace qv {

// Starts asking the keyring without waiting, so that the answer is there when a
// secret is first read or written (called at start).
void StartKeyringSecretKey();
// The key from the keyring, made and stored there when it holds none yet; nullopt
// when no keyring answers (no session bus, no Secret Service, a locked or refused
// keyring). Asked once per process, and never for longer than a few seconds; the
// window's thread waits at most a few hundredths of a second for an answer on its
// way and is told nullopt meanwhile. The answer comes through the window's thread's
// events: a worker waits for it while that thread runs them.
std::optional<QByteArray> KeyringSecretKey();
// Asks the keyring again at the next call (tests start and stop one).
void ForgetKeyringSecretKey();

} // namespace qv
