#pragma once
// The skin action "PluginHost::ListPluginParameters": writes the names of the parameters of the
// plug-in hosted in a slot, as one ';'-separated text, into a model string (the empty text for an
// empty slot). With "sync" it does so at Connect and whenever the slot's value changes.
// Threads: the model's thread.
#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Containers {
class IConstNamedAttributes;
}

namespace Vesk::Audio::PluginHost {

class CListPluginParametersAction : public AppEngine::CBaseCustomAction {
public:
    static constexpr const char* kActionName = "PluginHost::ListPluginParameters";

    // "plugin_property_id", "params_list_string_id", "sync" ("true" or "1").
    explicit CListPluginParametersAction(const Containers::IConstNamedAttributes& attributes);
    ~CListPluginParametersAction() override;

    void Execute() override;
    // False without the slot property; otherwise whether the list string was found.
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override;

private:
    using Command = Core::TCommand<CListPluginParametersAction>;

    void OnSlotChanged();

    std::string m_propertyId;
    std::string m_listId;
    bool m_sync;
    DataModel::IConstCaptureCustomProperty* m_slot = nullptr;
    DataModel::ICaptureString* m_list = nullptr;
    Command m_onSlotChanged{this, &CListPluginParametersAction::OnSlotChanged};
};

} // namespace Vesk::Audio::PluginHost
