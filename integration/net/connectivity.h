#pragma once
// Whether the program can reach the network: the system's reachability where Qt has a
// backend for it, else a connection attempt to the configured server.

#include <QUrl>

#include <functional>

class QObject;

namespace trelvio {

enum class Connectivity { Connected, Disconnected, Unknown };

// The system's answer; Unknown when no reachability backend is available.
Connectivity SystemConnectivity();

// Calls done(connected) once, later, from the event loop. A loopback server is always probed
// (the system's internet state says nothing about it); otherwise the system answers when it
// knows, and a TCP connection to the server's port decides when it does not. context ends
// the wait when it is destroyed.
void IsInternetConnected(const QUrl& server, int timeoutMs, QObject* context,
                         std::function<void(bool connected)> done);

} // namespace trelvio
