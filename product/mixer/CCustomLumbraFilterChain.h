#pragma once

#include <array>
#include <cstdint>

#include "audio/dsp/core/CFilterChain.h"

namespace Vesk::Audio::DSP::Filters {

class CLumbraMultiChSelector;
class CLumbraLatencyFilter;
class CLumbraSubMixer;
class CNetworkClientFilter;
class CNetworkServerFilter;

// The chain of one network bus. Besides running the bus's filters it steers them: in the
// multi-channel send mode ("Send Multi Ch") the bus sends up to eight input strips as separate
// channel groups through the multi-channel selector instead of its stereo mix, each strip
// delayed by its own delay (plus the compensation when its "Delayed" switch is on); and before
// the sub-mixer runs, it gives it as many strips as the received stream needs, bypassing it for a
// stream no wider than one strip or when nothing was read.
// The mixer builds the chain and names the steered children (set-up only); property changes,
// blocks and the per-child hook come from the owner's processing context (audio thread).
class CCustomLumbraFilterChain : public CFilterChain {
public:
    static constexpr int32_t kSources = 8;
    static constexpr int32_t kSendParamsCount = 2 + 2 * kSources;

    // maxFilters: room for the bus's filters; channels: the bus's channel count (4 x channels
    // inputs, channels outputs). Set-up only (not while processing).
    CCustomLumbraFilterChain(int32_t maxFilters, int32_t channels);
    CCustomLumbraFilterChain(const CCustomLumbraFilterChain& other);
    CCustomLumbraFilterChain& operator=(const CCustomLumbraFilterChain&) = delete;
    ~CCustomLumbraFilterChain() override = default;

    // The copy steers its own copies of the children.
    IFilter* Clone() const override { return new CCustomLumbraFilterChain(*this); }
    // Set-up only (not while processing).
    void Setup(const CProcessSetup& setup, double sampleRate) override;
    // Audio thread: no allocation; the send filter's channel change takes its short hand-over lock.
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    // Audio thread: no allocation; the send filter's channel change takes its short hand-over lock.
    void Process(const CProcessData& data) noexcept override;
    // Audio thread: no allocation; as Process.
    bool ProcessIfNeeded(const CProcessData& data) noexcept override;
    // Audio thread: no allocation, no lock.
    void BeforeChildProcess(int32_t index) override;

    // ---- built by the mixer (set-up only) ----
    // Adds the sub-mixer (started bypassed, no active strip); answers its index.
    int32_t AddSubMixer(CLumbraSubMixer* subMixer, bool owned);
    // Adds the 18 send parameters, the first named prefix + "Send Multi Ch"; answers its index.
    int32_t AddSendParams(const SharedMetadata* metadata, const char* prefix);
    void SetSelector(CLumbraMultiChSelector* selector, int32_t index);
    void SetSummer(CLumbraLatencyFilter* summer, int32_t index);
    void SetSendFilter(CNetworkClientFilter* sender, int32_t index);
    void SetReceiveFilter(CNetworkServerFilter* receiver) { m_receiver = receiver; }
    // Base delay of input strip source as a multi-channel source, and the extra delay of the
    // sources whose "Delayed" is on. Audio thread: no allocation, no lock.
    void SetSourceDelay(int32_t source, int32_t samples) noexcept;
    void SetCompensation(int32_t samples) noexcept { m_compensation = samples; }

    // The strips a sub-mixer of width channels needs for received channels: 0 when the stream
    // fits one strip, else ceil(received / width).
    [[nodiscard]] static int32_t StripsForReceived(int32_t width, int32_t received) noexcept;

    int32_t GetSendParamsIndex() const { return m_sendParams; }
    int32_t GetSubMixerIndex() const { return m_subMixerIndex; }
    CLumbraSubMixer* GetSubMixer() const { return m_subMixer; }
    bool IsMultiChannel() const { return m_multiChannel; }
    int32_t GetInputs() const { return m_inputs; }

private:
    // Audio thread: no allocation; the send filter's channel change takes its short lock.
    void ApplySendParams(const IConstFilterProperties& values) noexcept;
    // Audio thread: no allocation, no lock.
    void SyncSourceReadPositions() noexcept;
    void SetItemBypassed(int32_t index, bool bypassed) noexcept;
    void EnsureBypassManager(int32_t index);

    CLumbraMultiChSelector* m_selector = nullptr;
    int32_t m_selectorIndex = 0;
    CLumbraLatencyFilter* m_summer = nullptr;
    int32_t m_summerIndex = 0;
    CNetworkClientFilter* m_sender = nullptr;
    int32_t m_senderIndex = 0;
    std::array<int32_t, kSources> m_sourceDelays{};
    CNetworkServerFilter* m_receiver = nullptr;
    CLumbraSubMixer* m_subMixer = nullptr;
    int32_t m_subMixerIndex = 0;
    CProcessSetup m_lastSetup;
    int32_t m_sendParams = -1;
    int32_t m_compensation = 0;
    int32_t m_lastBlockSize = 0;
    std::array<uint8_t, kSources> m_delayed{};
    bool m_multiChannel = false;
    int32_t m_inputs = 0;
};

} // namespace Vesk::Audio::DSP::Filters
