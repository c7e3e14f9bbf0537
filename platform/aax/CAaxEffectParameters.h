#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/aax/AaxChunk.h"
#include "platform/aax/CAaxParameter.h"
#include "platform/aax/IAaxController.h"
#include "platform/aax/IAaxTransport.h"

namespace Vesk::Platform::Aax {

// Our stand-in for the interface's effect-parameters base: the host's controller and transport,
// the parameter manager, the packet registrations, the number of changes the host reads, and
// one chunk of its own (kOwnChunkId, a bare header) with the base's chunk and notification
// answers. A plug-in derives from it and overrides what it handles. Main thread unless stated.
class CAaxEffectParameters {
public:
    static constexpr uint32_t kOwnChunkId = FourCC("base");

    CAaxEffectParameters() = default;
    virtual ~CAaxEffectParameters() = default;
    CAaxEffectParameters(const CAaxEffectParameters&) = delete;
    CAaxEffectParameters& operator=(const CAaxEffectParameters&) = delete;

    // The host's start: keeps the controller and transport (either may be null), then EffectInit.
    Result Initialize(IAaxController* controller, IAaxTransport* transport);
    virtual Result Uninitialize();
    virtual Result EffectInit() { return kSuccess; }
    virtual Result NotificationReceived(uint32_t type, const void* data, uint32_t size);

    virtual Result GetNumberOfChunks(int32_t& count) const;
    virtual Result GetChunkIDFromIndex(int32_t index, uint32_t& id) const;
    virtual Result GetChunkSize(uint32_t id, uint32_t& size) const;
    virtual Result GetChunk(uint32_t id, PlugInChunk* chunk) const;
    virtual Result SetChunk(uint32_t id, const PlugInChunk* chunk);
    // Equal for every chunk but a changed one of its own (it has no state: always equal).
    virtual Result CompareActiveChunk(const PlugInChunk* chunk, bool& equal) const;
    virtual Result GetCustomData(uint32_t id, uint32_t size, void* data, uint32_t& sizeOut) const;
    virtual Result GetCurveData(uint32_t type, const float* inputs, uint32_t count, float* outputs) const;

    // The parameter manager.
    void AddParameter(std::unique_ptr<CAaxParameter> parameter);
    [[nodiscard]] CAaxParameter* GetParameter(const std::string& identifier) const;
    [[nodiscard]] int GetParameterCount() const { return static_cast<int>(m_parameters.size()); }
    [[nodiscard]] CAaxParameter& GetParameterAt(int index) const { return *m_parameters[static_cast<size_t>(index)]; }
    void FilterParameterIDOnSave(const std::string& identifier) { m_filtered.insert(identifier); }
    [[nodiscard]] bool IsFilteredOnSave(const std::string& identifier) const { return m_filtered.count(identifier) > 0; }
    // The packet dispatcher: a parameter whose value goes to a context field.
    void RegisterPacket(const std::string& identifier, int32_t field) { m_packets.emplace_back(identifier, field); }
    [[nodiscard]] const std::vector<std::pair<std::string, int32_t>>& GetPackets() const { return m_packets; }

    // Any thread: the number of changes the host reads.
    void IncrementChanges() { ++m_changes; }
    [[nodiscard]] int32_t GetNumberOfChanges() const { return m_changes; }

    [[nodiscard]] IAaxController* Controller() const { return m_controller; }
    [[nodiscard]] IAaxTransport* Transport() const { return m_transport; }

private:
    IAaxController* m_controller = nullptr;
    IAaxTransport* m_transport = nullptr;
    std::vector<std::unique_ptr<CAaxParameter>> m_parameters;
    std::set<std::string> m_filtered;
    std::vector<std::pair<std::string, int32_t>> m_packets;
    int32_t m_changes = 0;
};

} // namespace Vesk::Platform::Aax
