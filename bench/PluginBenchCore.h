#pragma once

// What the plug-in benchmarks put around the code they measure: a DSP core that only carries its
// parameters (stereo, its audio a copy of the input, properties ignored) and a timer provider
// that runs no timers.
#include "framework/core/system/ITimerProvider.h"
#include "tests/support/dsp/CTestFilter.h"

namespace BenchSupport {

class CParamsCore : public Vesk::TestSupport::CTestFilter {
public:
    // Params parameters, each from 0 to 1.
    explicit CParamsCore(int params) : CTestFilter(2, 2), m_params(params)
    {
        m_inputParams.GetVector().SetCount(params, false);
        for (int i = 0; i < params; ++i)
            m_inputParams.GetVector()[i].SetMax(1.0);
    }
    IFilter* Clone() const override { return new CParamsCore(m_params); }
    void SetInputProperties(const Vesk::Audio::DSP::IConstFilterProperties&) noexcept override {}

private:
    int m_params;
};

class CNoTimers : public Vesk::System::ITimerProvider {
public:
    void AddTimer(int, Vesk::Core::ICommand*) override {}
    void RemoveTimer(Vesk::Core::ICommand*, bool) override {}
};

} // namespace BenchSupport
