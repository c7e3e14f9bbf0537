/*
 * Finds a UPnP gateway with miniupnpc, adds and deletes port mappings on it and asks for its
 * external address. Connect has to succeed first; until then the other requests return false. They
 * share CState, which holds the library's device list and URLs until Disconnect releases them.
 */
#include "product/mixer/net/CMiniUPnPGateway.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>

#include <cstring>

namespace Vesk::Audio::DSP::Filters {

namespace {

// The address buffers of the gateway search, and the external address miniupnpc writes (it
// needs at least 16 bytes).
constexpr int kAddressSize = 64;
constexpr unsigned char kDiscoveryTTL = 2;

} // namespace

struct CMiniUPnPGateway::CState {
    UPNPDev* devices = nullptr;
    UPNPUrls urls{};
    IGDdatas data{};
    char lanAddress[kAddressSize] = "unset";
    bool connected = false;
};

CMiniUPnPGateway::CMiniUPnPGateway() : m_state(std::make_unique<CState>()) {}

CMiniUPnPGateway::~CMiniUPnPGateway()
{
    Disconnect();
}

bool CMiniUPnPGateway::Connect(int32_t discoveryDelayMs)
{
    // Releases what an earlier Connect holds, which the assignments below would otherwise leak.
    Disconnect();
    int error = 0;
    m_state->devices = upnpDiscover(discoveryDelayMs, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, kDiscoveryTTL, &error);
    if (m_state->devices == nullptr)
        return false;
    std::strcpy(m_state->lanAddress, "unset");
    const int found = UPNP_GetValidIGD(m_state->devices, &m_state->urls, &m_state->data, m_state->lanAddress, kAddressSize);
    if (found <= 0) {
        Disconnect();
        return false;
    }
    m_state->lanAddress[kAddressSize - 1] = '\0';
    m_state->connected = true;
    return true;
}

bool CMiniUPnPGateway::AddPortMapping(const char* port, const char* description, const char* protocol, int32_t leaseSeconds)
{
    if (!m_state->connected)
        return false;
    const std::string lease = std::to_string(leaseSeconds);
    // The same port number serves outside and on lanAddress, this machine's own address as Connect
    // found it. The null remote host admits connections from any host.
    return UPNP_AddPortMapping(m_state->urls.controlURL, m_state->data.first.servicetype, port, port, m_state->lanAddress,
                               description, protocol, nullptr, lease.c_str()) == UPNPCOMMAND_SUCCESS;
}

bool CMiniUPnPGateway::GetExternalAddress(std::string& address)
{
    if (!m_state->connected)
        return false;
    // Filled apart from address, so the caller's string stays unchanged on failure.
    char external[kAddressSize] = {};
    if (UPNP_GetExternalIPAddress(m_state->urls.controlURL, m_state->data.first.servicetype, external) != UPNPCOMMAND_SUCCESS)
        return false;
    external[kAddressSize - 1] = '\0';
    address = external;
    return true;
}

bool CMiniUPnPGateway::DeletePortMapping(const char* port, const char* protocol)
{
    if (!m_state->connected)
        return false;
    return UPNP_DeletePortMapping(m_state->urls.controlURL, m_state->data.first.servicetype, port, protocol, nullptr) ==
           UPNPCOMMAND_SUCCESS;
}

// Can be called repeatedly, as each release is followed by a reset; Connect and the destructor
// count on that. The URLs must be freed before they are overwritten, or their strings would be
// lost.
void CMiniUPnPGateway::Disconnect()
{
    if (m_state->connected)
        FreeUPNPUrls(&m_state->urls);
    m_state->urls = UPNPUrls{};
    m_state->data = IGDdatas{};
    if (m_state->devices != nullptr)
        freeUPNPDevlist(m_state->devices);
    m_state->devices = nullptr;
    m_state->connected = false;
}

} // namespace Vesk::Audio::DSP::Filters
