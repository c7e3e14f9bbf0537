#pragma once

#include <atomic>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/IAudioProcessor.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CMTEventProvider.h"

namespace Vesk::Audio::Plugin {

// The processor of a core wrapper: it shows the plug-in's own parameters and bypass to the slot
// that holds the plug-in itself, and processes nothing (the audio flows through the plug-in's
// real processor). Everything but Process may be called from any thread; Process does nothing.
class CCoreWrapperProcessor : public IAudioProcessor {
public:
    // Set-up only. The internals must be bound and outlive the processor.
    explicit CCoreWrapperProcessor(CAudioPluginInternalsBase& internals);
    ~CCoreWrapperProcessor() override;
    CCoreWrapperProcessor(const CCoreWrapperProcessor&) = delete;
    CCoreWrapperProcessor& operator=(const CCoreWrapperProcessor&) = delete;

    // Any thread: the DSP core's.
    const DSP::IProcessInfo& GetProcessInfo() const override;
    const DSP::IIOConfiguration& GetIOConfiguration() const override;
    int32_t GetTailSize() const override;
    int32_t GetLatency() const override;
    // Nothing: the real processor prepares and runs the DSP core.
    void Prepare(const ProcessSetup&, double) override {}
    void Start() override {}
    // Audio thread: no allocation, no lock. Leaves the outputs untouched.
    void Process(const DSP::CProcessData&) noexcept override {}
    void Reset() override {}
    void Stop() override {}
    // Any thread.
    void SetBypass(bool bypass) override;
    [[nodiscard]] bool IsBypassed() const override { return m_bypassed.load(); }
    Core::IEventProvider* GetBypassEvents() override { return &m_bypassEvents; }
    // Any thread: sets the parameter (listeners are told; nothing is held back).
    void SetParamValue(int32_t index, double value) override;
    CParamsVector* GetParams() override { return m_params; }
    const CParamsVector* GetParams() const override { return m_params; }
    // Any thread: the internals' input strings.
    CStringInputFactories* GetStrings() override { return &m_internals.GetInputStrings(); }
    const CStringInputFactories* GetStrings() const override { return &m_internals.GetInputStrings(); }

private:
    void OnBypassParamChanged();

    CAudioPluginInternalsBase& m_internals;
    CParamsVector* m_params;
    std::atomic<bool> m_bypassed{false};
    System::CMTEventProvider m_bypassEvents;
    Core::TCommand<CCoreWrapperProcessor> m_bypassCommand{this, &CCoreWrapperProcessor::OnBypassParamChanged};
};

} // namespace Vesk::Audio::Plugin
