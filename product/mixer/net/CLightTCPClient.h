#pragma once
#include <functional>
#include <string>

#include "product/mixer/net/CSocketStream.h"
#include "product/mixer/net/TCPFrame.h"

namespace Vesk::Audio::IO::TCPIO {

// The sending end's connection: connects lazily, re-probes the socket before every send or
// receive and reconnects when it is no longer writable. Used by one thread only; no lock.
class CLightTCPClient {
public:
    using SocketOptions = std::function<void(int socket)>;

    CLightTCPClient(const char* host, int port);
    ~CLightTCPClient();
    CLightTCPClient(const CLightTCPClient&) = delete;
    CLightTCPClient& operator=(const CLightTCPClient&) = delete;

    [[nodiscard]] bool EnsureConnected();
    [[nodiscard]] bool SendFrame(const char* payload, int32_t length);
    // True when a frame with a non-empty payload was read into buffer within 1 + retries read
    // time-outs of the call.
    [[nodiscard]] bool ReceiveFrame(MessageBuffer& buffer, int retries);
    [[nodiscard]] bool HasIncomingData() const;
    void Close();

    void SetConnectionTimeOut(CTimeOut timeOut) { m_connectionTimeOut = timeOut; }
    void SetReadTimeOut(CTimeOut timeOut) { m_readTimeOut = timeOut; }
    void SetWriteTimeOut(CTimeOut timeOut) { m_writeTimeOut = timeOut; }
    void SetNoDelay(bool noDelay) { m_noDelay = noDelay; }
    void SetSocketOptions(SocketOptions options) { m_socketOptions = std::move(options); }
    [[nodiscard]] bool IsOpen() const { return m_socket >= 0; }

private:
    int Connect() const;

    std::string m_host;
    int m_port;
    CTimeOut m_connectionTimeOut;
    CTimeOut m_readTimeOut;
    CTimeOut m_writeTimeOut;
    bool m_noDelay = true;
    SocketOptions m_socketOptions;
    int m_socket = -1;
};

} // namespace Vesk::Audio::IO::TCPIO
