#pragma once
// The skin action "PluginHost::PluginParameterStringToPosition": parses a model string with the
// own text conversion of hosted parameter i (chosen by an index parameter, rounded half away from
// zero) and sets a model parameter to the position of the value read. With "sync" it runs at
// Connect and whenever the slot, the index or the string changes, rewrites the string with the
// hosted parameter's own text for the position reached (or kept, when the text could not be
// read), and makes an edit of the string one edit of the position.
// Threads: the model's thread.
#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Containers {
class IConstNamedAttributes;
}

namespace Vesk::Audio::PluginHost {

class CPluginParameterStringToValueAction : public AppEngine::CBaseCustomAction {
public:
    static constexpr const char* kActionName = "PluginHost::PluginParameterStringToPosition";

    // "plugin_property_id", "param_index_param_id", "param_position_param_id",
    // "param_value_string_id", "sync" ("true" or "1").
    explicit CPluginParameterStringToValueAction(const Containers::IConstNamedAttributes& attributes);
    ~CPluginParameterStringToValueAction() override;

    // Nothing unless all four objects are connected, and nothing while a run is under way (its
    // own writes call it again).
    void Execute() override;
    // True when the slot property, the index parameter, the writable position parameter and the
    // value string were found.
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override;

private:
    using Command = Core::TCommand<CPluginParameterStringToValueAction>;

    void ParseText();
    void OnConnectedObjectChanged();
    void OnStringBeginCapture();
    void OnStringEndCapture();

    std::string m_propertyId;
    std::string m_indexId;
    std::string m_positionId;
    std::string m_valueId;
    bool m_sync;
    bool m_busy = false;
    DataModel::IConstCaptureCustomProperty* m_slot = nullptr;
    DataModel::IConstCaptureParam* m_index = nullptr;
    DataModel::ICaptureParam* m_position = nullptr;
    DataModel::ICaptureString* m_value = nullptr;
    Command m_onConnectedObjectChanged{this, &CPluginParameterStringToValueAction::OnConnectedObjectChanged};
    Command m_onStringBeginCapture{this, &CPluginParameterStringToValueAction::OnStringBeginCapture};
    Command m_onStringEndCapture{this, &CPluginParameterStringToValueAction::OnStringEndCapture};
};

} // namespace Vesk::Audio::PluginHost
