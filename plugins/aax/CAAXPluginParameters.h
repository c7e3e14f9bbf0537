#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/TParamNoticeRelay.h"
#include "framework/core/events/TCommand.h"
#include "platform/aax/CAaxEffectParameters.h"
#include "plugins/aax/CAAXPluginAlgo.h"
#include "plugins/aax/CAAXPluginParameter.h"
#include "plugins/aax/CAAXProductEntry.h"

namespace VeskExt::AAXPlugin {

// The effect-parameters object of one AAX instance: it owns the plug-in core, the host
// parameters over the core's parameters ("MasterBypassID" first, then the core's input
// parameters by name, then its output parameters as "OUT:" + name, which are not saved), the
// algorithm, and the plug-in's state chunk ('trwk': the core's "Preset" document as text). It
// answers the host's notifications and the GUI's request for the skin. Its one list of host
// parameters, inputs then outputs, is the `CAAXPluginParamsAdapter` and
// `CAAXPluginConstParamsAdapter` of the product's design.
//
// Main thread unless stated; chunk requests may come from two threads and share one buffer
// under a lock. No entry lets an exception out.
class CAAXPluginParameters : public Vesk::Platform::Aax::CAaxEffectParameters {
public:
    static constexpr uint32_t kChunkId = Vesk::Platform::Aax::FourCC("trwk");
    static constexpr uint32_t kCustomDataGUI = Vesk::Platform::Aax::FourCC("igui");
    static constexpr uint32_t kNotifyParameterNames = Vesk::Platform::Aax::FourCC("AXpm");
    static constexpr int kNamesRefreshMs = 100;
    // The record's 60 bytes and the text's terminating zero.
    static constexpr uint32_t kChunkOverhead = Vesk::Platform::Aax::kChunkRecordSize + 1;
    static constexpr const char* kChunkName = "Tarnwick Audio Plugin State";
    static constexpr const char* kBypassId = "MasterBypassID";
    static constexpr const char* kOutputPrefix = "OUT:";

    explicit CAAXPluginParameters(const CAAXProductEntry& entry);
    ~CAAXPluginParameters() override;

    // The creation procedure the description registers (over the module's product entry).
    static void* Create();

    Vesk::Platform::Aax::Result EffectInit() override;
    Vesk::Platform::Aax::Result Uninitialize() override;
    Vesk::Platform::Aax::Result NotificationReceived(uint32_t type, const void* data, uint32_t size) override;
    Vesk::Platform::Aax::Result GetNumberOfChunks(int32_t& count) const override;
    Vesk::Platform::Aax::Result GetChunkIDFromIndex(int32_t index, uint32_t& id) const override;
    Vesk::Platform::Aax::Result GetChunkSize(uint32_t id, uint32_t& size) const override;
    // chunk holds at least the size GetChunkSize answered.
    Vesk::Platform::Aax::Result GetChunk(uint32_t id, Vesk::Platform::Aax::PlugInChunk* chunk) const override;
    // chunk holds chunk->size bytes; text without a terminating zero inside them is refused.
    Vesk::Platform::Aax::Result SetChunk(uint32_t id, const Vesk::Platform::Aax::PlugInChunk* chunk) override;
    Vesk::Platform::Aax::Result CompareActiveChunk(const Vesk::Platform::Aax::PlugInChunk* chunk, bool& equal) const override;
    Vesk::Platform::Aax::Result GetCustomData(uint32_t id, uint32_t size, void* data, uint32_t& sizeOut) const override;

    // Timer thread (and after a chunk was applied): new display names go to the host.
    void RefreshNames();

    [[nodiscard]] Vesk::Audio::Plugin::CAudioPluginInternalsBase& GetInternals() { return m_plugin->GetInternals(); }
    [[nodiscard]] Vesk::Audio::Plugin::CCoreProcessor& GetCoreProcessor() { return m_plugin->GetCoreProcessor(); }
    [[nodiscard]] CAAXPluginAlgo& GetAlgorithm() { return *m_algo; }
    // Null before EffectInit.
    [[nodiscard]] CAAXPluginParameter* GetHostParameter(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_parameters.size()) ? m_parameters[static_cast<size_t>(index)] : nullptr;
    }

private:
    // The core's state as text, false when it cannot be written.
    [[nodiscard]] bool SerializeToText(std::string& text) const;
    void CreateParameters();
    void OnStateDirty() { IncrementChanges(); }

    std::unique_ptr<Vesk::Audio::Plugin::CAudioPluginFromCore> m_plugin;
    std::unique_ptr<CAAXPluginAlgo> m_algo;
    // The host parameters, in the core processor's order (owned by the base's manager).
    std::vector<CAAXPluginParameter*> m_parameters;
    // The core parameters' gestures and value changes, to the host parameter of each (while they are there).
    Vesk::Audio::Plugin::TParamNoticeRelay<std::vector<CAAXPluginParameter*>> m_paramRelay{m_parameters};
    int m_inputCount = 0;
    mutable std::mutex m_chunkMutex;
    mutable std::string m_chunkText;
    CAAXPluginAlgo* m_algoAddress = nullptr;
    bool m_timerAdded = false;
    Vesk::Core::TCommand<CAAXPluginParameters> m_dirtyCommand{this, &CAAXPluginParameters::OnStateDirty};
    Vesk::Core::TCommand<CAAXPluginParameters> m_namesCommand{this, &CAAXPluginParameters::RefreshNames};
};

// The entry of the module being built: each module (and each test program) defines it once.
const CAAXProductEntry& GetModuleProductEntry();

} // namespace VeskExt::AAXPlugin
