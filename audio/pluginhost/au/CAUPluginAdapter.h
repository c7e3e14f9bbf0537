#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/au/CAUAudioProcessor.h"
#include "audio/pluginhost/au/CAUEditorAdapter.h"
#include "audio/pluginhost/au/CAUPreset.h"
#include "audio/pluginhost/au/CAUPresetFile.h"
#include "audio/pluginhost/common/CHostedPluginPresets.h"
#include "framework/core/system/ILock.h"

namespace Vesk::Audio::AUHost {

// A hosted Audio Unit as Lumbra sees any plug-in: one instance with its processor (which owns
// it), factory presets and preset file (offered to the slot menu), state document, and, with
// units of the maker that answer the private property extension, state-change notifications and
// a state lock. Created and destroyed on the thread that loads the slot (the main thread); takes
// no lock of its own.
class CAUPluginAdapter : public Plugin::IAudioPlugin, public Core::ILock, public PluginHost::CHostedPluginPresets {
public:
    static constexpr const char* kFormatName = "AU";
    static constexpr int32_t kStateVersion = 1;
    static constexpr const char* kVersionKey = "version";
    static constexpr const char* kBypassedKey = "bypassed";
    static constexpr const char* kTypeKey = "auId.type";
    static constexpr const char* kSubTypeKey = "auId.subType";
    static constexpr const char* kManufacturerKey = "auId.manufacturer";
    static constexpr const char* kChunkKey = "chunk";
    // The most factory presets taken from a unit.
    static constexpr long kMaxPresets = 4096;

    // Called by CreateAUPluginAdapter only.
    CAUPluginAdapter(Platform::AU::AudioUnit unit, const std::string& name, const std::string& maker,
                     const Platform::AU::AudioComponentDescription& description);
    ~CAUPluginAdapter() override;
    CAUPluginAdapter(const CAUPluginAdapter&) = delete;
    CAUPluginAdapter& operator=(const CAUPluginAdapter&) = delete;

    // The category code of a component type.
    [[nodiscard]] static int32_t CategoryCode(Platform::AU::OSType type);

    // State document (CAUPluginAdapterState.cpp). Main thread.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const DSP::IConstFilterProductInfo& GetProductInfo() const override { return m_productInfo; }
    const char* GetFormatName() const override { return kFormatName; }
    Plugin::IAudioProcessor* GetProcessor() override { return m_processor.get(); }
    Core::ILock* GetStateLock() override { return m_extensionVersion > 0 ? this : nullptr; }
    // Null when the unit offers no view.
    Plugin::IPluginEditor* GetEditor() override { return m_editor.get(); }

    // Main thread.
    [[nodiscard]] std::vector<std::unique_ptr<CAUPreset>>& GetPresets() { return m_presets; }
    [[nodiscard]] CAUPresetFile& GetPresetFile() { return *m_presetFile; }
    [[nodiscard]] CAUAudioProcessor& GetAUProcessor() { return *m_processor; }
    [[nodiscard]] const Platform::AU::AudioComponentDescription& GetDescription() const { return m_description; }
    [[nodiscard]] int32_t GetExtensionVersion() const { return m_extensionVersion; }
    [[nodiscard]] int32_t GetStateVersion() const { return m_stateVersion; }

    // Tell a unit with the extension that its state is about to change and has changed.
    void BeginStateChange() { SendStateChange(kBeginChange); }
    void EndStateChange() { SendStateChange(kEndChange); }
    void Lock() override { BeginStateChange(); }
    void Unlock() override { EndStateChange(); }
    bool TryLock() override
    {
        BeginStateChange();
        return true;
    }

private:
    enum : uint32_t { kBeginChange = 2, kEndChange = 3 };

    void ProbeExtension();
    void ReadFactoryPresets();
    void SendStateChange(uint32_t offset);

    DSP::CFilterProductInfo m_productInfo;
    Platform::AU::AudioUnit m_unit;
    Platform::AU::AudioComponentDescription m_description;
    std::unique_ptr<CAUAudioProcessor> m_processor;
    std::unique_ptr<CAUEditorAdapter> m_editor;
    int32_t m_stateVersion = kStateVersion;
    std::vector<std::unique_ptr<CAUPreset>> m_presets;
    std::unique_ptr<CAUPresetFile> m_presetFile;
    int32_t m_extensionVersion = 0;
    uint8_t m_stateChangeCounter = 0;
};

} // namespace Vesk::Audio::AUHost
