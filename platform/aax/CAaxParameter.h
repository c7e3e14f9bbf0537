#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/aax/AaxBase.h"

namespace Vesk::Platform::Aax {

// Our stand-in for one host parameter of the AAX interface: an identifier, names (the full one
// and shortened ones by length), steps, type, and a normalised value. The host sets the value
// with UpdateNormalizedValue; the plug-in with SetNormalizedValue, which goes through the host's
// automation (touch, request, release) when there is an automation delegate. Counters tell a
// test what reached the host. Any thread; every member is guarded.
class CAaxParameter {
public:
    CAaxParameter(std::string identifier, std::string name, double defaultNormalized, bool automatable);
    virtual ~CAaxParameter() = default;
    CAaxParameter(const CAaxParameter&) = delete;
    CAaxParameter& operator=(const CAaxParameter&) = delete;

    [[nodiscard]] const std::string& Identifier() const { return m_identifier; }
    [[nodiscard]] virtual std::string Name() const;
    // The shortened name for a length: the longest one that fits, else the full name.
    [[nodiscard]] virtual std::string ShortenedName(int length) const;
    void SetName(const std::string& name);
    void AddShortenedName(const std::string& name);
    void ClearShortenedNames();

    void SetNumberOfSteps(uint32_t steps) { m_steps = steps; }
    [[nodiscard]] uint32_t GetNumberOfSteps() const { return m_steps; }
    void SetType(ParameterType type) { m_type = type; }
    [[nodiscard]] ParameterType GetType() const { return m_type; }
    [[nodiscard]] bool Automatable() const { return m_automatable; }
    void SetDefaultNormalizedValue(double value) { m_default = value; }
    [[nodiscard]] double GetDefaultNormalizedValue() const { return m_default; }

    // The host's change: stores x and posts it as the current value when it changed.
    virtual void UpdateNormalizedValue(double x);
    // The plug-in's change through the host's automation.
    void SetNormalizedValue(double x);
    // Stores x without telling the host.
    void StoreNormalizedValue(double x);
    [[nodiscard]] double GetNormalizedValue() const;
    void Touch();
    void Release();
    void SetAutomationDelegate(bool present) { m_automation = present; }

    // What reached the host.
    int touches = 0;
    int releases = 0;
    int setRequests = 0;
    int posts = 0;
    int notificationsNeeded = 0;

protected:
    mutable std::mutex m_mutex;

private:
    std::string m_identifier;
    std::string m_name;
    std::map<size_t, std::string> m_shortNames;
    uint32_t m_steps = 1024;
    ParameterType m_type = ParameterType::kContinuous;
    bool m_automatable;
    bool m_automation = false;
    double m_default;
    double m_value;
};

} // namespace Vesk::Platform::Aax
