#pragma once
// The skin action "PluginHost::TogglePluginParamLearn": while its learn mode is on, touching a
// parameter of the plug-in hosted in the slot writes the slot's plug-in mapping index and the
// parameter's index into two model parameters, each in its own edit, between the skin's
// "gui.BeginCapture" and "gui.EndCapture". Every touch overwrites them; the mode stays on.
// Threads: the model's thread (see the base).
#include <string>

#include "audio/pluginhost/common/CHostedParamsLearnBase.h"

namespace Vesk::Audio::PluginHost {

class CLearnPluginParameterAction : public CHostedParamsLearnBase {
public:
    static constexpr const char* kActionName = "PluginHost::TogglePluginParamLearn";

    // "plugin_property_id", "plugin_param_mapping_index" (-1: derived), "plugin_index_param_id",
    // "param_index_param_id", "learning_status_param_id".
    explicit CLearnPluginParameterAction(const Containers::IConstNamedAttributes& attributes);
    ~CLearnPluginParameterAction() override;

protected:
    // The parameter index parameter is required.
    bool ConnectOwnObjects(AppEngine::IAppModelConnect& model) override;
    void DisconnectOwnObjects() override;
    void OnParameterTouched(int32_t index) override;

private:
    std::string m_pluginIndexId;
    std::string m_paramIndexId;
    DataModel::ICaptureParam* m_pluginIndex = nullptr;
    DataModel::ICaptureParam* m_paramIndex = nullptr;
};

} // namespace Vesk::Audio::PluginHost
