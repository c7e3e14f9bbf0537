/*
 * Wraps one JACK client from opening to closing. Open connects to a running server, registers the
 * ports and callbacks, and activates last; a failed port or activation ends in Close, so a false
 * answer leaves no client behind. The look-ups check for a closed client, while the two buffer
 * calls rely on registered ports and belong in the process callback.
 */
#include "tests/support/standalone/CJackProbeClient.h"

#include <jack/jack.h>

namespace Vesk::TestSupport::Standalone {

CJackProbeClient::~CJackProbeClient()
{
    Close();
}

bool CJackProbeClient::Open(const std::string& name, ProcessCallback process, void* owner, XRunCallback xrun,
                            PortConnectCallback connect, bool ports)
{
    Close();
    m_client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (m_client == nullptr)
        return false;
    m_rate = jack_get_sample_rate(m_client);
    if (ports) {
        m_out = jack_port_register(m_client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        m_in = jack_port_register(m_client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }
    (void)jack_set_process_callback(m_client, process, owner);
    if (xrun != nullptr)
        (void)jack_set_xrun_callback(m_client, xrun, owner);
    if (connect != nullptr)
        (void)jack_set_port_connect_callback(m_client, connect, owner);
    // The callbacks are set before this point because JACK takes them only while the client is
    // inactive.
    if ((ports && !HasPorts()) || jack_activate(m_client) != 0) {
        Close();
        return false;
    }
    return true;
}

// Does nothing on a closed client, so Open, its failure path and the destructor may all call it.
void CJackProbeClient::Close()
{
    if (m_client == nullptr)
        return;
    (void)jack_deactivate(m_client);
    (void)jack_client_close(m_client);
    m_client = nullptr;
    m_out = nullptr;
    m_in = nullptr;
}

std::string CJackProbeClient::GetName() const
{
    return m_client != nullptr ? jack_get_client_name(m_client) : "";
}

std::vector<std::string> CJackProbeClient::GetPorts(const std::string& pattern) const
{
    std::vector<std::string> names;
    const char** ports = m_client != nullptr ? jack_get_ports(m_client, pattern.c_str(), nullptr, 0) : nullptr;
    for (size_t i = 0; ports != nullptr && ports[i] != nullptr; ++i)
        names.emplace_back(ports[i]);
    // JACK allocated the array, so JACK frees it, after the names were copied; it is null when
    // nothing matched.
    jack_free(ports);
    return names;
}

bool CJackProbeClient::Connect(const std::string& source, const std::string& destination)
{
    return m_client != nullptr && jack_connect(m_client, source.c_str(), destination.c_str()) == 0;
}

float* CJackProbeClient::GetOutput(uint32_t frames) const
{
    // JACK may move the buffer between cycles, so the pointer is fetched anew in each.
    return static_cast<float*>(jack_port_get_buffer(m_out, frames));
}

const float* CJackProbeClient::GetInput(uint32_t frames) const
{
    return static_cast<const float*>(jack_port_get_buffer(m_in, frames));
}

} // namespace Vesk::TestSupport::Standalone
