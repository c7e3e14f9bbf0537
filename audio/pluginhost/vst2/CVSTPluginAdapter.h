#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/CHostedPluginPresets.h"
#include "audio/pluginhost/vst2/CVSTAudioProcessor.h"
#include "audio/pluginhost/vst2/CVSTEditorAdapter.h"
#include "audio/pluginhost/vst2/CVSTPreset.h"
#include "audio/pluginhost/vst2/CVSTPresetFile.h"
#include "framework/core/system/Bundles.h"
#include "framework/core/system/ILock.h"
#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Audio::VSTHost {

// A hosted VST 2 plug-in as Lumbra sees any plug-in: one instance created through its module's
// entry function, answering its calls back into the host, with its processor, parameters, state,
// programs and files (offered to the slot menu as its presets). The adapter's address sits in the
// effect's first reserved field, which is how the host callback finds it. Created and destroyed
// on the thread that loads the slot.
class CVSTPluginAdapter : public Plugin::IAudioPlugin, public Core::ILock, public PluginHost::CHostedPluginPresets {
public:
    static constexpr const char* kFormatName = "VST";
    static constexpr int32_t kHostVersion = 2400;
    // Why a file that loads as a shared object gives no plug-in.
    static constexpr const char* kNotAPlugin = "not a plug-in";

    // A new adapter for the plug-in at path (the sub-plug-in shellID of a shell when not 0), or
    // null: a module that does not load, has no entry of its own, or whose entry gives no effect
    // or one without the effect magic is released as "not a plug-in" (kNotAPlugin in *failure,
    // when given; a file that does not load leaves it empty).
    [[nodiscard]] static std::unique_ptr<CVSTPluginAdapter> Create(const char* path, int32_t shellID,
                                                                   std::string* failure = nullptr);
    // Whether the plug-in at path loads with the unique identifier shellID.
    [[nodiscard]] static bool ModuleHasPlugin(const char* path, int32_t shellID);
    // The callback given to every entry function. Any thread.
    static Platform::Vst2::VstIntPtr HostCallback(Platform::Vst2::AEffect* effect, int32_t opcode, int32_t index,
                                                  Platform::Vst2::VstIntPtr value, void* ptr, float opt);
    // The category code of a plug-in category and its flags.
    [[nodiscard]] static int32_t CategoryCode(int32_t category, int32_t flags);

    ~CVSTPluginAdapter() override;
    CVSTPluginAdapter(const CVSTPluginAdapter&) = delete;
    CVSTPluginAdapter& operator=(const CVSTPluginAdapter&) = delete;

    // State document (CVSTPluginAdapterState.cpp). Main thread.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const DSP::IConstFilterProductInfo& GetProductInfo() const override { return m_productInfo; }
    const char* GetFormatName() const override { return kFormatName; }
    Plugin::IAudioProcessor* GetProcessor() override { return m_processor.get(); }
    Core::ILock* GetStateLock() override { return m_extensionLevel > 0 ? this : nullptr; }
    // Null when the plug-in has no editor.
    Plugin::IPluginEditor* GetEditor() override { return m_editor.get(); }

    // Main thread.
    [[nodiscard]] const std::vector<CVSTPreset>& GetPresets() const { return m_presets; }
    [[nodiscard]] CVSTPresetFile& GetPresetFile() { return *m_presetFile; }
    [[nodiscard]] CVSTAudioProcessor& GetVSTProcessor() { return *m_processor; }
    [[nodiscard]] Platform::Vst2::AEffect* GetEffect() const { return m_effect; }
    [[nodiscard]] int32_t GetUniqueID() const { return m_effect->uniqueID; }
    [[nodiscard]] int32_t GetExtensionLevel() const { return m_extensionLevel; }
    [[nodiscard]] int32_t GetStateVersion() const { return m_stateVersion; }

    // Any thread.
    void BeginStateChange();
    void EndStateChange();
    void Lock() override { BeginStateChange(); }
    void Unlock() override { EndStateChange(); }
    bool TryLock() override
    {
        BeginStateChange();
        return true;
    }

private:
    CVSTPluginAdapter(Platform::Vst2::AEffect* effect, System::BundleRef bundle, const std::string& fileName);
    void ReadProductInfo(const std::string& fileName);
    void OpenExtension();

    std::atomic<int32_t> m_initialized{0};
    DSP::CFilterProductInfo m_productInfo;
    System::BundleRef m_bundle;
    Platform::Vst2::AEffect* m_effect;
    std::unique_ptr<CVSTAudioProcessor> m_processor;
    std::unique_ptr<CVSTEditorAdapter> m_editor;
    int32_t m_stateVersion = 2;
    std::vector<CVSTPreset> m_presets;
    std::unique_ptr<CVSTPresetFile> m_presetFile;
    int32_t m_extensionLevel = 0;
};

} // namespace Vesk::Audio::VSTHost
