#pragma once
// What the position-to-text and the text-to-position action share: the four model objects they
// are bound to by "plugin_property_id", "param_index_param_id", "param_position_param_id" and
// "param_value_string_id", "sync", and a busy flag that keeps a run from starting another one
// through the changes it makes itself. Position is the kind of the position parameter (read-only
// for the one, writable for the other). Threads: the model's thread.
#include <string>

#include "audio/pluginhost/common/HostedParameters.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Audio::PluginHost {

template <class Position>
class THostedParamConversionAction : public AppEngine::CBaseCustomAction {
public:
    // Nothing unless all four objects are connected, and nothing while a run is under way.
    void Execute() final
    {
        if (m_busy || m_slot == nullptr || m_index == nullptr || m_position == nullptr || m_value == nullptr)
            return;
        m_busy = true;
        Run();
        m_busy = false;
    }

    [[nodiscard]] bool IsSyncOn() const { return m_sync; }

protected:
    explicit THostedParamConversionAction(const Containers::IConstNamedAttributes& attributes)
        : m_propertyId(AppEngine::ActionAttributes::ReadText(attributes, "plugin_property_id")),
          m_indexId(AppEngine::ActionAttributes::ReadText(attributes, "param_index_param_id")),
          m_positionId(AppEngine::ActionAttributes::ReadText(attributes, "param_position_param_id")),
          m_valueId(AppEngine::ActionAttributes::ReadText(attributes, "param_value_string_id")),
          m_sync(Containers::IsAttributeTrue(attributes, "sync"))
    {
    }

    // Looks the four objects up (missing ones are logged); true when all were found.
    bool FindObjects(AppEngine::IAppModelConnect& model)
    {
        (void)ConnectId(model, m_propertyId, "object", m_slot);
        (void)ConnectId(model, m_indexId, "object", m_index);
        (void)ConnectId(model, m_positionId, "object", m_position);
        (void)ConnectId(model, m_valueId, "object", m_value);
        return m_slot != nullptr && m_index != nullptr && m_position != nullptr && m_value != nullptr;
    }
    void ForgetObjects()
    {
        m_slot = nullptr;
        m_index = nullptr;
        m_position = nullptr;
        m_value = nullptr;
    }
    // The hosted parameter the index selects; null when the slot hosts no parameters.
    // outside is set when there are parameters but the index selects none of them.
    [[nodiscard]] const DataModel::ICaptureParam* SelectedParam(bool& outside) const
    {
        HostedParams* params = HostedParamsOf(*m_slot);
        const DataModel::ICaptureParam* param =
            params != nullptr ? HostedParamAt(*params, RoundToParamIndex(m_index->GetValue())) : nullptr;
        outside = params != nullptr && param == nullptr;
        return param;
    }
    // One run, with all four objects there.
    virtual void Run() = 0;

    DataModel::IConstCaptureCustomProperty* m_slot = nullptr;
    DataModel::IConstCaptureParam* m_index = nullptr;
    Position* m_position = nullptr;
    DataModel::ICaptureString* m_value = nullptr;

private:
    std::string m_propertyId;
    std::string m_indexId;
    std::string m_positionId;
    std::string m_valueId;
    bool m_sync;
    bool m_busy = false;
};

} // namespace Vesk::Audio::PluginHost
