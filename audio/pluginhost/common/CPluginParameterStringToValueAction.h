#pragma once
// The skin action "PluginHost::PluginParameterStringToPosition": parses a model string with the
// own text conversion of hosted parameter i (chosen by an index parameter, rounded half away from
// zero) and sets a model parameter to the position of the value read. With "sync" it runs at
// Connect and whenever the slot, the index or the string changes, rewrites the string with the
// hosted parameter's own text for the position reached (or kept, when the text could not be
// read), and makes an edit of the string one edit of the position.
// Threads: the model's thread.
#include <array>

#include "audio/pluginhost/common/THostedParamConversionAction.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::Audio::PluginHost {

class CPluginParameterStringToValueAction : public THostedParamConversionAction<DataModel::ICaptureParam> {
public:
    static constexpr const char* kActionName = "PluginHost::PluginParameterStringToPosition";

    // "plugin_property_id", "param_index_param_id", "param_position_param_id",
    // "param_value_string_id", "sync" ("true" or "1").
    explicit CPluginParameterStringToValueAction(const Containers::IConstNamedAttributes& attributes);
    ~CPluginParameterStringToValueAction() override;

    // True when the slot property, the index parameter, the writable position parameter and the
    // value string were found.
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override;

private:
    using Command = Core::TCommand<CPluginParameterStringToValueAction>;

    void Run() override;
    // The slot, the index and the value string (each may be null).
    [[nodiscard]] std::array<Core::IValueChangedEventProvider*, 3> Watched() const { return {m_slot, m_index, m_value}; }
    void OnConnectedObjectChanged();
    void OnStringBeginCapture();
    void OnStringEndCapture();

    Command m_onConnectedObjectChanged{this, &CPluginParameterStringToValueAction::OnConnectedObjectChanged};
    Command m_onStringBeginCapture{this, &CPluginParameterStringToValueAction::OnStringBeginCapture};
    Command m_onStringEndCapture{this, &CPluginParameterStringToValueAction::OnStringEndCapture};
};

} // namespace Vesk::Audio::PluginHost
