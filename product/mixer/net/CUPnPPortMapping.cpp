/*
 * Keeps one gateway port mapping alive by opening a short gateway session for each step: Map on
 * construction, Renew on request, and removal on destruction. m_success, set by Map, decides
 * whether the later steps contact the gateway.
 */
#include "product/mixer/net/CUPnPPortMapping.h"

#include "product/mixer/net/CMiniUPnPGateway.h"

namespace Vesk::Audio::DSP::Filters {

CUPnPPortMapping::CUPnPPortMapping(int32_t port, const char* description)
    : CUPnPPortMapping(port, description, std::make_unique<CMiniUPnPGateway>())
{
}

CUPnPPortMapping::CUPnPPortMapping(int32_t port, const char* description, std::unique_ptr<IUPnPGateway> gateway)
    : m_gateway(std::move(gateway)), m_port(std::to_string(port)), m_description(description ? description : "")
{
    Map();
}

CUPnPPortMapping::~CUPnPPortMapping()
{
    if (!m_success || !m_gateway)
        return;
    if (m_gateway->Connect(kDiscoveryDelayMs)) {
        // Nothing more to do when the gateway refuses: the lease ends the mapping anyway.
        [[maybe_unused]] const bool removed = m_gateway->DeletePortMapping(m_port.c_str(), kProtocol);
    }
    m_gateway->Disconnect();
    m_success = false;
}

void CUPnPPortMapping::Map()
{
    if (!m_gateway)
        return;
    if (m_gateway->Connect(kDiscoveryDelayMs)) {
        m_success = m_gateway->AddPortMapping(m_port.c_str(), m_description.c_str(), kProtocol, kLeaseSeconds);
        // The mapping counts as made even when the address cannot be read; only the text is
        // emptied.
        if (m_success && !m_gateway->GetExternalAddress(m_externalAddress))
            m_externalAddress.clear();
    }
    m_gateway->Disconnect();
}

bool CUPnPPortMapping::Renew()
{
    if (!m_success || !m_gateway)
        return false;
    bool renewed = false;
    if (m_gateway->Connect(kDiscoveryDelayMs))
        renewed = m_gateway->AddPortMapping(m_port.c_str(), m_description.c_str(), kProtocol, kLeaseSeconds);
    // A failed renewal leaves m_success set, so a later Renew tries again and the destructor still
    // removes the mapping.
    m_gateway->Disconnect();
    return renewed;
}

} // namespace Vesk::Audio::DSP::Filters
