#pragma once

#include <memory>
#include <vector>

#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/au/CAUHostParamAdapter.h"

namespace Vesk::Audio::AUHost {

// The parameters of a hosted Audio Unit, in the order of the unit's parameter list (a
// parameter's index in Lumbra is its position there). Built and unbound on the main thread;
// reading the collection is safe from any thread.
class CAUHostParamsAdapter : public Plugin::IAudioProcessor::CParamsVector {
public:
    using CParam = DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>;
    // The most parameters taken from a unit.
    static constexpr uint32_t kMaxParameters = 65536;

    explicit CAUHostParamsAdapter(Platform::AU::AudioUnit unit);

    int GetCount() const override { return static_cast<int>(m_params.size()); }
    CParam& GetAt(int index) override { return *m_params[static_cast<size_t>(index)]; }
    const CParam& GetAt(int index) const override { return *m_params[static_cast<size_t>(index)]; }
    [[nodiscard]] CAUHostParamAdapter& GetAdapter(int index) { return *m_params[static_cast<size_t>(index)]; }

    // Main thread: binds every parameter to no unit (before the unit goes away).
    void UnbindAll();

private:
    std::vector<std::unique_ptr<CAUHostParamAdapter>> m_params;
};

} // namespace Vesk::Audio::AUHost
