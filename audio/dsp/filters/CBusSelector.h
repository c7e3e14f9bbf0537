#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// Passes one bus (a group of adjacent input channels) of a multi-bus input to its outputs,
// chosen by "Bus". The range ends at the busses count: that top value selects no bus and gives
// silent outputs. Routing only: the bypass manager runs it directly.
class CBusSelector : public TFilterShell<CBusSelector> {
public:
    CBusSelector(int32_t bussesCount, int32_t channelsPerBus);
    CBusSelector(const CBusSelector& other) = default;
    CBusSelector& operator=(const CBusSelector&) = delete;
    ~CBusSelector() override = default;

    static constexpr CFilterProductRow kProduct{"Bus selector", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    bool IsRoutingOnly() const override { return true; }

    // The channels per bus are the selected configuration's outputs.
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void ProcessAudio(const CProcessData& data) noexcept override;

    int32_t GetSelectedBus() const { return m_selectedBus; }

private:
    CProcessInfo m_processInfo;
    int32_t m_selectedBus = 0;
    int32_t m_channelsPerBus = 0;
};

} // namespace Vesk::Audio::DSP::Filters
