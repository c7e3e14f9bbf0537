#pragma once

#include <cstdint>

#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CResampler.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/common/IHostedPluginPresets.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

namespace Vesk::Audio::PluginHost {

// A plug-in run at a multiple of the slot's sample rate. Everything but the processor passes
// through to the wrapped plug-in (owned), so state, presets (the hosted formats' own presets and
// preset files too) and parameters behave as without oversampling. The processor up-samples the
// inputs, runs the wrapped processor at the higher rate and block size, down-samples the
// outputs, moves MIDI times and the transport to match, and reports the latency the two
// conversions add. Prepare and Process run on the caller's processing thread; Process allocates
// nothing (Prepare sizes every buffer), except when the data switches between realtime and
// offline with different settings for each.
class CAudioPluginWrapper : public Plugin::IAudioPlugin, public IHostedPluginPresets {
public:
    class CAudioProcessorWrapper : public Plugin::IAudioProcessor {
    public:
        CAudioProcessorWrapper(Plugin::IAudioProcessor* wrapped, int32_t quality, double ratio);
        ~CAudioProcessorWrapper() override;
        CAudioProcessorWrapper(const CAudioProcessorWrapper&) = delete;
        CAudioProcessorWrapper& operator=(const CAudioProcessorWrapper&) = delete;

        // Set-up only (not while processing). Ratio 0 and quality -1 follow the realtime pair.
        void SetOfflineOversampling(int32_t quality, double ratio);

        const DSP::IProcessInfo& GetProcessInfo() const override { return m_wrapped->GetProcessInfo(); }
        const DSP::IIOConfiguration& GetIOConfiguration() const override { return m_wrapped->GetIOConfiguration(); }
        int32_t GetTailSize() const override;
        int32_t GetLatency() const override;
        void Prepare(const Plugin::ProcessSetup& setup, double sampleRate) override;
        void Start() override { m_wrapped->Start(); }
        void Process(const DSP::CProcessData& data) noexcept override;
        void Reset() override { m_wrapped->Reset(); }
        void Stop() override { m_wrapped->Stop(); }
        void SetBypass(bool bypass) override { m_wrapped->SetBypass(bypass); }
        bool IsBypassed() const override { return m_wrapped->IsBypassed(); }
        Core::IEventProvider* GetBypassEvents() override { return m_wrapped->GetBypassEvents(); }
        void SetParamValue(int32_t index, double value) override { m_wrapped->SetParamValue(index, value); }

        // The factor the processor currently runs at (at least 1).
        double GetEffectiveRatio() const;

    private:
        using Streams = CoreUtilities::TDynamicCollection<DSP::CDynamicAudioStream, DSP::IAudioStream>;

        int32_t GetEffectiveQuality() const;
        void RebuildResamplers();
        void SizeBuffers(int32_t blockSize);
        void FreeResamplers();
        bool OfflineDiffers() const;
        int32_t UpSample(const DSP::CProcessData& data) noexcept;
        void PassMIDIIn(const DSP::CProcessData& data, DSP::CProcessData& work) noexcept;
        void PassMIDIOut(const DSP::CProcessData& data, int32_t frames) noexcept;
        void DownSample(const DSP::CProcessData& data, int32_t frames) noexcept;

        Plugin::IAudioProcessor* m_wrapped;
        Streams m_upInputs;
        Streams m_upOutputs;
        Streams m_scratch;
        Containers::TVectorMapper<DSP::IAudioStream> m_inputMap;
        Containers::TVectorMapper<DSP::IAudioStream> m_outputMap;
        MIDI::CBufferMIDITarget m_midiIn;
        MIDI::CBufferMIDITarget m_midiOut;
        Plugin::ProcessSetup m_setup;
        double m_ratio;
        int32_t m_quality;
        double m_offlineRatio = 0.0;
        int32_t m_offlineQuality = -1;
        bool m_offline = false;
        DSP::CResampler* m_upSampler = nullptr;
        DSP::CResampler* m_downSampler = nullptr;
        double m_upLatency = 0.0;
        double m_downLatency = 0.0;
        double m_sampleRate = 1.0;
    };

    // Owns plugin from now on.
    CAudioPluginWrapper(Plugin::IAudioPlugin* plugin, int32_t quality, double ratio);
    ~CAudioPluginWrapper() override;
    CAudioPluginWrapper(const CAudioPluginWrapper&) = delete;
    CAudioPluginWrapper& operator=(const CAudioPluginWrapper&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override { return m_plugin->Serialize(stream); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return m_plugin->DeSerialize(stream); }
    const DSP::IConstFilterProductInfo& GetProductInfo() const override { return m_plugin->GetProductInfo(); }
    const char* GetFormatName() const override { return m_plugin->GetFormatName(); }
    Plugin::IAudioProcessor* GetProcessor() override { return &m_processor; }
    Core::ILock* GetStateLock() override { return m_plugin->GetStateLock(); }
    Plugin::IPluginEditor* GetEditor() override { return m_plugin->GetEditor(); }
    Plugin::IPresetsManager* GetPresetsManager() override { return m_plugin->GetPresetsManager(); }
    Core::IEventProvider* GetStateChangedEventProvider() override { return m_plugin->GetStateChangedEventProvider(); }
    Core::ICapture* GetStateCapture() override { return m_plugin->GetStateCapture(); }

    // None when the wrapped plug-in offers no presets of its own.
    int GetPresetCount() const override { return m_presets != nullptr ? m_presets->GetPresetCount() : 0; }
    Plugin::IPreset* GetPreset(int index) override { return m_presets != nullptr ? m_presets->GetPreset(index) : nullptr; }
    IPluginPresetFiles* GetPresetFileLoader() override
    {
        return m_presets != nullptr ? m_presets->GetPresetFileLoader() : nullptr;
    }
    IPluginPresetFiles* GetPresetFileSaver() override { return m_presets != nullptr ? m_presets->GetPresetFileSaver() : nullptr; }

    Plugin::IAudioPlugin& GetWrapped() const { return *m_plugin; }
    CAudioProcessorWrapper& GetProcessorWrapper() { return m_processor; }

private:
    Plugin::IAudioPlugin* m_plugin;
    IHostedPluginPresets* m_presets;
    CAudioProcessorWrapper m_processor;
};

} // namespace Vesk::Audio::PluginHost
