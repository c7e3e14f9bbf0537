#pragma once
// The skin action "PluginHost::PluginParameterPositionToString": writes into a model string the
// text that hosted parameter i (chosen by an index parameter, rounded half away from zero) shows
// at the position a model parameter holds, with the hosted parameter's unit. An index outside the
// hosted parameters writes the empty text; an empty slot changes nothing. With "sync" it runs at
// Connect and whenever the slot, the index or the position changes.
// Threads: the model's thread.
#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Containers {
class IConstNamedAttributes;
}

namespace Vesk::Audio::PluginHost {

class CPluginParameterValueToStringAction : public AppEngine::CBaseCustomAction {
public:
    static constexpr const char* kActionName = "PluginHost::PluginParameterPositionToString";

    // "plugin_property_id", "param_index_param_id", "param_position_param_id",
    // "param_value_string_id", "sync" ("true" or "1").
    explicit CPluginParameterValueToStringAction(const Containers::IConstNamedAttributes& attributes);
    ~CPluginParameterValueToStringAction() override;

    // Nothing unless all four objects are connected, and nothing while a run is under way.
    void Execute() override;
    // True when the slot property, the index and position parameters and the value string were found.
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override;

    [[nodiscard]] bool IsSyncOn() const { return m_sync; }

private:
    using Command = Core::TCommand<CPluginParameterValueToStringAction>;

    // The change handler of the slot, the index and the position: runs Execute with "sync".
    void OnConnectedObjectChanged();
    void WriteText();

    std::string m_propertyId;
    std::string m_indexId;
    std::string m_positionId;
    std::string m_valueId;
    bool m_sync = false;
    bool m_busy = false;
    DataModel::IConstCaptureCustomProperty* m_slot = nullptr;
    DataModel::IConstCaptureParam* m_index = nullptr;
    DataModel::IConstCaptureParam* m_position = nullptr;
    DataModel::ICaptureString* m_value = nullptr;
    Command m_onConnectedObjectChanged{this, &CPluginParameterValueToStringAction::OnConnectedObjectChanged};
};

} // namespace Vesk::Audio::PluginHost
