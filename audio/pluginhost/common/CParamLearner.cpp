/*
 * Turns gestures on one hosted parameter into attempts to map it through the editor; as that call
 * toggles, the armed flag keeps a parameter just mapped from being unmapped again.
 */
#include "audio/pluginhost/common/CParamLearner.h"

#include "audio/pluginhost/common/CParamsMappingEditor.h"

namespace Vesk::Audio::PluginHost {

CParamLearner::CParamLearner(System::IThreadInvoker* invoker, DataModel::ICaptureParam* parameter, CParamsMappingEditor& editor,
                             int32_t index, bool armed)
    : CParameterListener(parameter, invoker), m_editor(editor), m_index(index), m_armed(armed)
{
}

void CParamLearner::Learn()
{
    if (m_armed)
        m_armed = !m_editor.LearnParameter(m_index);
}

} // namespace Vesk::Audio::PluginHost
