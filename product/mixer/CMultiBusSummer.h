#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"

namespace Vesk::Audio::DSP::Filters {

// The "Multi-Out Busses Summing Box": the summing child of a parallel section. Instead of the
// section's plain sum, the section hands it every child's output in turn (after one empty call
// that starts the block), and the summer adds that child, input i, into every output bus whose
// route "INi->OUTj" is on, and into the group "INi Group" of that bus when the summer has groups.
// Output bus j, group g takes the channels per bus starting at ((groups + 1) x j + g) x channels.
// The first child of a block clears the outputs. Runs on the audio thread of its section; takes
// no lock and allocates nothing once set up.
class CMultiBusSummer : public CBaseCoreDSPFilter {
public:
    // channelsPerBus inputs; channelsPerBus x bussesCount x (groupMax + 1) outputs. allOn: every
    // route starts on; otherwise each input starts routed to bus 0 only. groupMax 0: no groups.
    CMultiBusSummer(int32_t channelsPerBus, int32_t inputsCount, int32_t bussesCount, int32_t groupMax, bool allOn);
    // The copy restarts the block at its first input.
    CMultiBusSummer(const CMultiBusSummer& other);
    CMultiBusSummer& operator=(const CMultiBusSummer&) = delete;
    ~CMultiBusSummer() override = default;

    IFilter* Clone() const override { return new CMultiBusSummer(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

    // Reads every route and group when the set's parameters carry a changed flag.
    // Audio thread: no allocation, no lock.
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    // Adds the input without any silence test; always answers false.
    // Audio thread: no allocation, no lock.
    bool ProcessIfNeeded(const CProcessData& data) noexcept override;

    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // The empty call (no streams, sample count -1, nothing else) starts a block; every other call
    // adds the next input. Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    bool IsRouted(int32_t input, int32_t bus) const;
    int32_t GetGroup(int32_t input) const;
    // The input the next call adds.
    int32_t GetCurrentInput() const { return m_currentInput; }

private:
    void AddCurrentInput(const CProcessData& data) noexcept;

    std::vector<uint8_t> m_routes; // input i, bus j at i x busses + j
    std::vector<int32_t> m_groups;
    TChannelWorkArrays<float> m_work;
    int32_t m_currentInput = 0;
    CProcessInfo m_processInfo;
    int32_t m_channelsPerBus;
    int32_t m_summedCount;
    int32_t m_bussesCount;
    int32_t m_routeParamsCount;
    int32_t m_groupMax;
};

} // namespace Vesk::Audio::DSP::Filters
