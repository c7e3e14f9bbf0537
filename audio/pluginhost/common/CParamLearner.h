#pragma once

#include <cstdint>

#include "audio/pluginhost/common/CParameterListener.h"

namespace Vesk::Audio::PluginHost {

class CParamsMappingEditor;

// Learn mode for one hosted parameter: while armed, every notification of a gesture on it (begin,
// each change, end) tries once to assign it to the first free mapped control, until one succeeds.
// Threads as its base; the armed flag lives on the invoker's thread.
class CParamLearner : public CParameterListener {
public:
    CParamLearner(System::IThreadInvoker* invoker, DataModel::ICaptureParam* parameter, CParamsMappingEditor& editor,
                  int32_t index, bool armed);

    void SetArmed(bool armed) { m_armed = armed; }
    [[nodiscard]] bool IsArmed() const { return m_armed; }
    [[nodiscard]] int32_t GetIndex() const { return m_index; }

protected:
    void OnBeginCaptureInModel() override { Learn(); }
    void OnValueChangedInModel() override { Learn(); }
    void OnEndCaptureInModel() override { Learn(); }

private:
    void Learn();

    CParamsMappingEditor& m_editor;
    int32_t m_index;
    bool m_armed;
};

} // namespace Vesk::Audio::PluginHost
