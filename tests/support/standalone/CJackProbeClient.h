#pragma once
// A JACK client of a test or a bench that plays into and listens to other clients: one output port
// "out" and one input port "in" on the server JACK_DEFAULT_SERVER names, a process callback of its
// owner's, and the look-ups of ports and their connection.
//
// Threads: Open, Close and the look-ups on the owner's thread; the buffers in the process
// callback, on JACK's thread.
#include <cstdint>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace Vesk::TestSupport::Standalone {

class CJackProbeClient {
public:
    using ProcessCallback = int (*)(uint32_t frames, void* owner);
    using XRunCallback = int (*)(void* owner);
    using PortConnectCallback = void (*)(uint32_t a, uint32_t b, int connected, void* owner);

    CJackProbeClient() = default;
    ~CJackProbeClient();
    CJackProbeClient(const CJackProbeClient&) = delete;
    CJackProbeClient& operator=(const CJackProbeClient&) = delete;

    // Opens and activates the client (never starts a server), with its two ports unless ports is
    // false; false when no server answers or the ports or the activation fail. The callbacks run
    // from the activation on.
    [[nodiscard]] bool Open(const std::string& name, ProcessCallback process, void* owner, XRunCallback xrun = nullptr,
                            PortConnectCallback connect = nullptr, bool ports = true);
    void Close();
    [[nodiscard]] std::string GetName() const;
    [[nodiscard]] std::vector<std::string> GetPorts(const std::string& pattern) const;
    [[nodiscard]] bool Connect(const std::string& source, const std::string& destination);
    [[nodiscard]] uint32_t GetSampleRate() const { return m_rate; }
    // The open client (null when closed), for the look-ups an owner adds.
    [[nodiscard]] jack_client_t* GetHandle() const { return m_client; }
    [[nodiscard]] bool HasPorts() const { return m_out != nullptr && m_in != nullptr; }

    // In the process callback: the ports' buffers of this cycle.
    [[nodiscard]] float* GetOutput(uint32_t frames) const;
    [[nodiscard]] const float* GetInput(uint32_t frames) const;

private:
    jack_client_t* m_client = nullptr;
    jack_port_t* m_out = nullptr;
    jack_port_t* m_in = nullptr;
    uint32_t m_rate = 48000;
};

} // namespace Vesk::TestSupport::Standalone
