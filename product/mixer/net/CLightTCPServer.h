#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <sys/socket.h>

#include "framework/core/core/IMessageLog.h"
#include "product/mixer/net/CSocketStream.h"
#include "product/mixer/net/TCPFrame.h"

namespace Vesk::Audio::IO::TCPIO {

// A single-connection TCP server: Listen binds, then accepts and serves one connection at a
// time on the calling thread until the owner stops it. Another thread may stop it with
// RequestStop (noticed at the next idle poll) and ShutdownSockets (breaks a blocked accept or
// read at once); both are safe from any thread. Everything else is set-up before Listen.
class CLightTCPServer {
public:
    using SocketOptions = std::function<void(int socket)>;
    using MessageHandler = std::function<bool(MessageBuffer& message)>;
    using ConnectionHandler = std::function<bool(CSocketStream& stream)>;
    // Decides from the peer's address whether an accepted connection is served.
    using PeerFilter = std::function<bool(const sockaddr* address, socklen_t length)>;

    CLightTCPServer();
    virtual ~CLightTCPServer() = default;
    CLightTCPServer(const CLightTCPServer&) = delete;
    CLightTCPServer& operator=(const CLightTCPServer&) = delete;

    // Binds, listens and serves until stopped, on the calling thread. False when no socket could
    // be bound or accepting failed; true when stopped.
    [[nodiscard]] bool Listen(const char* host, int port, int socketFlags);

    // True keeps the connection. Without a connection handler: reads frames and hands each to
    // ProcessMessage until a read fails; the result of the last ProcessMessage.
    [[nodiscard]] virtual bool ProcessConnection(CSocketStream& stream);
    // The message handler's result; false without one.
    [[nodiscard]] virtual bool ProcessMessage(MessageBuffer& message);

    // Set-up only (before Listen).
    void SetIdleInterval(CTimeOut interval) { m_idleInterval = interval; }
    void SetReadTimeOut(CTimeOut timeOut) { m_readTimeOut = timeOut; }
    void SetWriteTimeOut(CTimeOut timeOut) { m_writeTimeOut = timeOut; }
    // A connection from which no byte came for this long is closed when its next wait for input
    // times out (0, the default: never on silence alone).
    void SetSilenceLimit(std::chrono::milliseconds limit) { m_silenceLimit = limit; }
    void SetNoDelay(bool noDelay) { m_noDelay = noDelay; }
    void SetSocketOptions(SocketOptions options) { m_socketOptions = std::move(options); }
    void SetMessageHandler(MessageHandler handler) { m_messageHandler = std::move(handler); }
    void SetConnectionHandler(ConnectionHandler handler) { m_connectionHandler = std::move(handler); }
    // Refused peers are closed before any byte is read and logged (type 1) to the log, when set.
    void SetPeerFilter(PeerFilter filter, Core::IMessageLog* log);

    // Any thread.
    void SetKeepServing(bool keepServing) { m_keepServing.store(keepServing); }
    void RequestStop() { m_keepServing.store(false); }
    void ShutdownSockets();
    [[nodiscard]] bool IsRunning() const { return m_running.load(); }
    // The port the listening socket is bound to (the one the system chose for port 0); 0 when
    // not listening.
    [[nodiscard]] int GetBoundPort() const { return m_boundPort.load(); }
    // Counts the connections served: a handler tells a new connection by a new number.
    [[nodiscard]] int64_t GetConnectionSerial() const { return m_connectionSerial.load(); }

private:
    int BindListeningSocket(const char* host, int port, int socketFlags);
    bool AcceptLoop();
    bool AcceptPeer(int& connection);
    void ServeConnection(int connection);

    CTimeOut m_idleInterval;
    CTimeOut m_readTimeOut;
    CTimeOut m_writeTimeOut;
    std::chrono::milliseconds m_silenceLimit{0};
    bool m_noDelay = true;
    SocketOptions m_socketOptions;
    MessageHandler m_messageHandler;
    ConnectionHandler m_connectionHandler;
    PeerFilter m_peerFilter;
    Core::IMessageLog* m_log = nullptr;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_listenSocket{-1};
    std::atomic<int> m_connectionSocket{-1};
    std::atomic<bool> m_keepServing{false};
    std::atomic<int> m_boundPort{0};
    std::atomic<int64_t> m_connectionSerial{0};
};

// The socket options both ends set by default: SO_REUSEADDR (never SO_REUSEPORT, so that a second
// receiver on a port fails to bind).
void SetDefaultSocketOptions(int socket);

} // namespace Vesk::Audio::IO::TCPIO
