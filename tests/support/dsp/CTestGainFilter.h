#pragma once

#include <string>
#include <vector>

#include "audio/dsp/core/CParamsValues.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "tests/support/dsp/CTestFilter.h"

namespace Vesk::TestSupport {

// out = in x "Gain". Inputs: parameter "Gain" (0 to 4, default 1), private parameter "Trim"
// (default 0, only recorded), string "Label" (default "gain"). Outputs: parameter "Level" (the
// gain in force) and string "State" ("gain=<value>"), whose dirty flag is set whenever the gain
// changes.
class CTestGainFilter : public CTestFilter {
public:
    explicit CTestGainFilter(int32_t channels = 2, double gain = 1.0);
    CTestGainFilter(const CTestGainFilter& other);
    IFilter* Clone() const override { return new CTestGainFilter(*this); }

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void ComputeOutputParams() override;
    bool UpdateOutputData() override;
    const Audio::DSP::FilterValues::Params& GetOutputParamsValues() const override { return m_level; }
    const Audio::DSP::FilterValues::Strings& GetOutputStringsValues() const override { return m_stateValues; }
    Audio::DSP::FilterValues::DirtyFlags& GetOutputStringsDirtyFlags() override { return m_stateDirty; }
    void Render(const Audio::DSP::CProcessData& data) override;

    double GetGain() const { return m_gain; }
    // Changes the gain as a parameter change would.
    void SetGain(double gain);

private:
    class CStateValues : public Containers::IConstValueVector<const char*> {
    public:
        explicit CStateValues(const std::string* text) : m_text(text) {}
        int GetCount() const override { return 1; }
        const char* GetAt(int) const override { return m_text->c_str(); }
        void Rebind(const std::string* text) { m_text = text; }

    private:
        const std::string* m_text;
    };

    double m_gain;
    Audio::DSP::CParamsValues m_level{1};
    std::string m_state;
    CStateValues m_stateValues{&m_state};
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_stateDirty{1};
};

} // namespace Vesk::TestSupport
