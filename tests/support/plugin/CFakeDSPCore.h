#pragma once
// A DSP core for plug-in internals tests: "Gain" (0..1, default 0.5, rising at most 10 per second
// and falling at most 5 per second), "Mode" (boolean, with a slope item that must be ignored), then
// plain continuous parameters up to the requested count; optionally one input string. It counts
// its destructions.

#include <atomic>

#include "framework/datamodel/objects/CMTCaptureParam.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "tests/support/dsp/CTestFilter.h"

namespace Vesk::TestSupport {

class CFakeDSPCore : public CTestFilter {
public:
    explicit CFakeDSPCore(int paramCount = 2, bool withString = false, std::atomic<int>* destroyed = nullptr, int inputs = 2,
                          int outputs = 2)
        : CTestFilter(inputs, outputs), m_destroyed(destroyed)
    {
        using namespace DataModel::Objects;
        m_inputParams.GetVector().SetCount(paramCount < 2 ? 2 : paramCount, false);
        auto& gain = m_inputParams.GetVector()[0];
        gain.SetName("Gain");
        gain.SetMax(1.0);
        gain.SetDefault(0.5);
        CMTSharedMetadata gainSlopes;
        gainSlopes.AddMaxSlopeMetadata(10.0)->SetValue(10.0);
        gainSlopes.AddParam("min_slope", CParamInfo(kParamContinuous, "Min Slope", nullptr, nullptr, nullptr, -100.0, 0.0, -5.0));
        gain.SetFactory(&gainSlopes);
        auto& mode = m_inputParams.GetVector()[1];
        mode.SetName("Mode");
        mode.SetValueType(kParamBoolean);
        mode.SetMax(1.0);
        CMTSharedMetadata modeSlopes;
        modeSlopes.AddMaxSlopeMetadata(1.0)->SetValue(1.0);
        mode.SetFactory(&modeSlopes);
        for (int i = 2; i < m_inputParams.GetVector().GetCount(); ++i)
            m_inputParams.GetVector()[i].SetMax(1.0);
        if (withString) {
            m_inputStrings.GetVector().SetCount(1, false);
            m_inputStrings.GetVector()[0].SetName("Label");
            m_inputStrings.GetVector()[0].SetDefault("label");
        }
    }
    CFakeDSPCore(const CFakeDSPCore& other) : IFilter(other), CTestFilter(other), m_destroyed(nullptr) {}
    IFilter* Clone() const override { return new CFakeDSPCore(*this); }
    // Before the internals are built: one input custom property with this default value.
    // selfPlugin: the property holds the plug-in itself ("self_plugin" metadata).
    void AddCustomProperty(const DataModel::Objects::IDynamicPropertyValue& defaultValue, bool selfPlugin = false)
    {
        auto& infos = m_inputCustomProperties.GetVector();
        infos.SetCount(infos.GetCount() + 1, false);
        auto& info = infos[infos.GetCount() - 1];
        info.SetName("Slot");
        info.SetDefault(defaultValue);
        if (selfPlugin) {
            DataModel::Objects::CMTSharedMetadata metadata;
            metadata.AddSelfPluginMetadata();
            info.SetFactory(&metadata);
        }
    }
    ~CFakeDSPCore() override
    {
        if (m_destroyed != nullptr)
            ++*m_destroyed;
    }

private:
    std::atomic<int>* m_destroyed;
};

} // namespace Vesk::TestSupport
