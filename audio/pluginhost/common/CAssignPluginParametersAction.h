#pragma once
// The skin action "PluginHost::TogglePluginParamsAssign": while its learn mode is on, touching a
// parameter of the plug-in hosted in the slot adds it to one mapping slot ("mapped_parameter_index")
// of the parameter mapping table held in a custom property, as one edit of that property between
// the skin's "gui.BeginCapture" and "gui.EndCapture". With the learn-once parameter at its maximum
// only the first touched parameter is assigned: the learn-once parameter then goes to its minimum,
// which (as when the user puts it there) ends the mode.
// Threads: the model's thread (see the base).
#include <string>

#include "audio/pluginhost/common/CHostedParamsLearnBase.h"

namespace Vesk::Audio::PluginHost {

class CAssignPluginParametersAction : public CHostedParamsLearnBase {
public:
    static constexpr const char* kActionName = "PluginHost::TogglePluginParamsAssign";

    // "plugin_property_id", "plugin_param_mapping_index" (-1: derived), "param_mapping_property_id",
    // "learning_status_param_id", "learn_once_param_id", "mapped_parameter_index" (whole text).
    explicit CAssignPluginParametersAction(const Containers::IConstNamedAttributes& attributes);
    ~CAssignPluginParametersAction() override;

    [[nodiscard]] int32_t GetMappedParameterIndex() const { return m_mappedIndex; }

protected:
    // The mapping property is required.
    bool ConnectOwnObjects(AppEngine::IAppModelConnect& model) override;
    void DisconnectOwnObjects() override;
    void OnParameterTouched(int32_t index) override;

private:
    using Command = Core::TCommand<CAssignPluginParametersAction>;

    void AssignToMappingSlot(int32_t index);
    void EndLearnOnce();
    void OnLearnOnceChanged();

    std::string m_mappingId;
    std::string m_learnOnceId;
    int32_t m_mappedIndex;
    DataModel::ICaptureCustomProperty* m_mapping = nullptr;
    DataModel::ICaptureParam* m_learnOnce = nullptr;
    Command m_onLearnOnceChanged{this, &CAssignPluginParametersAction::OnLearnOnceChanged};
};

} // namespace Vesk::Audio::PluginHost
