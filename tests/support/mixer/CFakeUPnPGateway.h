#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "product/mixer/net/IUPnPGateway.h"

namespace Vesk::TestSupport {

// An Internet gateway in the test process: no socket, no discovery traffic. It answers as its
// shared script says and writes every call into the script's log, which outlives the gateway
// (the port mapping owns and destroys its gateway).
class CFakeUPnPGateway : public Audio::DSP::Filters::IUPnPGateway {
public:
    struct CMapping {
        std::string port;
        std::string description;
        std::string protocol;
        int32_t leaseSeconds = 0;
    };
    struct CScript {
        // The answers.
        bool gatewayFound = true;
        bool mappingAccepted = true;
        bool deleteAccepted = true;
        std::string externalAddress = "203.0.113.7";
        // The calls, in order: "connect", "add", "address", "delete", "disconnect".
        std::vector<std::string> calls;
        std::vector<CMapping> added;
        std::vector<CMapping> deleted;
        int32_t lastDiscoveryDelayMs = 0;
    };

    explicit CFakeUPnPGateway(std::shared_ptr<CScript> script) : m_script(std::move(script)) {}

    bool Connect(int32_t discoveryDelayMs) override
    {
        m_script->calls.push_back("connect");
        m_script->lastDiscoveryDelayMs = discoveryDelayMs;
        m_connected = m_script->gatewayFound;
        return m_connected;
    }
    bool AddPortMapping(const char* port, const char* description, const char* protocol, int32_t leaseSeconds) override
    {
        m_script->calls.push_back("add");
        if (!m_connected || !m_script->mappingAccepted)
            return false;
        m_script->added.push_back({port, description, protocol, leaseSeconds});
        return true;
    }
    bool GetExternalAddress(std::string& address) override
    {
        m_script->calls.push_back("address");
        if (!m_connected)
            return false;
        address = m_script->externalAddress;
        return true;
    }
    bool DeletePortMapping(const char* port, const char* protocol) override
    {
        m_script->calls.push_back("delete");
        if (!m_connected || !m_script->deleteAccepted)
            return false;
        m_script->deleted.push_back({port, "", protocol, 0});
        return true;
    }
    void Disconnect() override
    {
        m_script->calls.push_back("disconnect");
        m_connected = false;
    }

private:
    std::shared_ptr<CScript> m_script;
    bool m_connected = false;
};

} // namespace Vesk::TestSupport
