#pragma once
// The skin action "PluginHost::PluginParameterPositionToString": writes into a model string the
// text that hosted parameter i (chosen by an index parameter, rounded half away from zero) shows
// at the position a model parameter holds, with the hosted parameter's unit. An index outside the
// hosted parameters writes the empty text; an empty slot changes nothing. With "sync" it runs at
// Connect and whenever the slot, the index or the position changes.
// Threads: the model's thread.
#include <array>

#include "audio/pluginhost/common/THostedParamConversionAction.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::Audio::PluginHost {

class CPluginParameterValueToStringAction : public THostedParamConversionAction<DataModel::IConstCaptureParam> {
public:
    static constexpr const char* kActionName = "PluginHost::PluginParameterPositionToString";

    // "plugin_property_id", "param_index_param_id", "param_position_param_id",
    // "param_value_string_id", "sync" ("true" or "1").
    explicit CPluginParameterValueToStringAction(const Containers::IConstNamedAttributes& attributes);
    ~CPluginParameterValueToStringAction() override;

    // True when the slot property, the index and position parameters and the value string were found.
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override;

private:
    using Command = Core::TCommand<CPluginParameterValueToStringAction>;

    void Run() override;
    // The slot, the index and the position (each may be null).
    [[nodiscard]] std::array<Core::IValueChangedEventProvider*, 3> Watched() const { return {m_slot, m_index, m_position}; }
    // The change handler of the slot, the index and the position: runs Execute with "sync".
    void OnConnectedObjectChanged();

    Command m_onConnectedObjectChanged{this, &CPluginParameterValueToStringAction::OnConnectedObjectChanged};
};

} // namespace Vesk::Audio::PluginHost
