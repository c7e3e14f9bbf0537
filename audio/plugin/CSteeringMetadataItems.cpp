/*
 * Turns metadata items of custom properties and DSP parameters into flags and commands. Each
 * listener in m_listeners owns one item and forwards its changes to one of two member commands,
 * which set an atomic flag that the Take methods clear; a display name change also runs the
 * command given at construction. The display name vectors only borrow items that the listeners
 * own, so both are filled and cleared together. The items thread is passed on at each item lookup,
 * so it must be set before either Listen method runs.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "audio/plugin/CSteeringMetadataItems.h"

#include "audio/plugin/IPluginHolderValue.h"
#include "audio/plugin/MetadataItems.h"
#include "framework/core/runtime/CObjectsFactory.h"

namespace Vesk::Audio::Plugin {

namespace {

// Runs a command when a metadata item changes; owns the item and stops listening at the end.
class CMetadataItemListener : public Core::ICommand {
public:
    CMetadataItemListener(std::unique_ptr<Core::IValueChangedEventProvider> item, Core::ICommand& command)
        : m_item(std::move(item)), m_command(command)
    {
        m_item->GetValueChangedEventProvider().AddListenerRef(*this);
    }
    // The body runs before m_item is destroyed, so the item's event provider still exists when the
    // listener is removed.
    ~CMetadataItemListener() override { m_item->GetValueChangedEventProvider().RemoveListenerRef(*this); }
    void Execute() override { m_command.Execute(); }

private:
    std::unique_ptr<Core::IValueChangedEventProvider> m_item;
    Core::ICommand& m_command;
};

// A new slot value of the product's own effects, or null when that value is not registered.
std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> NewPluginHolderValue()
{
    return std::unique_ptr<DataModel::Objects::IDynamicPropertyValue>(
        static_cast<DataModel::Objects::IDynamicPropertyValue*>(Runtime::CreateObject(
            IPluginHolderValue::kBuiltInSlotValueClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId)));
}

} // namespace

CSteeringMetadataItems::CSteeringMetadataItems(CCustomPropertyInputFactories& customProperties,
                                               Core::ICommand& displayNameChanged)
    : m_customProperties(customProperties), m_displayNameChangedCommand(displayNameChanged)
{
}

void CSteeringMetadataItems::BindSelfPlugins(const std::function<IAudioPlugin*()>& makeSelf)
{
    for (int i = 0; i < m_customProperties.GetCount(); ++i) {
        auto& factory = m_customProperties.GetFactory(i);
        if (!IsNumberItemSet(factory.GetInfo(), "self_plugin"))
            continue;
        std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> value = NewPluginHolderValue();
        auto* holder =
            value != nullptr ? static_cast<IPluginHolderValue*>(value->GetMember(IPluginHolderValue::InterfaceId)) : nullptr;
        // Without a usable slot value the property keeps what it had, and makeSelf is not called
        // for it.
        if (holder == nullptr)
            continue;
        holder->HoldPlugin(makeSelf());
        factory.SetValue(*value);
    }
}

void CSteeringMetadataItems::ReleaseSelfPlugins()
{
    for (int i = 0; i < m_customProperties.GetCount(); ++i) {
        auto& factory = m_customProperties.GetFactory(i);
        if (!IsNumberItemSet(factory.GetInfo(), "self_plugin"))
            continue;
        std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> empty(factory.GetInfo().GetDefault().Clone());
        if (empty != nullptr)
            factory.SetValue(*empty);
    }
}

void CSteeringMetadataItems::ListenToUpdateTriggers()
{
    for (int i = 0; i < m_customProperties.GetCount(); ++i) {
        const auto& info = m_customProperties.GetFactory(i).GetInfo();
        std::string names;
        if (!ReadStringItem(info, "update_triggers", names))
            continue;
        size_t start = 0;
        // For "a;b" (size 3) the passes read "a" from 0 and "b" from 2, then start becomes 4 and
        // the loop ends. Empty text or a trailing ';' gives one pass with an empty name.
        while (start <= names.size()) {
            const size_t end = std::min(names.find(';', start), names.size());
            const std::string name = names.substr(start, end - start);
            start = end + 1;
            if (auto item = FindItemEvents(info, name.c_str(), m_itemsThread))
                m_listeners.push_back(std::make_unique<CMetadataItemListener>(std::move(item), m_updateTriggerCommand));
        }
    }
}

void CSteeringMetadataItems::ListenToDisplayNames(const DSP::IFilter& dsp)
{
    auto listen = [this](const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos,
                         std::vector<DataModel::IConstCaptureString*>& items) {
        // One null entry per parameter keeps the vector index equal to the parameter index, even
        // where a parameter has no display name.
        items.assign(static_cast<size_t>(infos.GetCount()), nullptr);
        for (int i = 0; i < infos.GetCount(); ++i) {
            std::unique_ptr<DataModel::IConstCaptureString> item = FindStringItem(infos.GetAt(i), "display_name", m_itemsThread);
            if (item == nullptr)
                continue;
            // The raw pointer is taken before the move; it stays valid because the listener then
            // owns the same object.
            items[static_cast<size_t>(i)] = item.get();
            m_listeners.push_back(std::make_unique<CMetadataItemListener>(std::move(item), m_displayNameCommand));
        }
    };
    listen(dsp.GetInputParamsInfo(), m_inputDisplayNames);
    listen(dsp.GetOutputParamsInfo(), m_outputDisplayNames);
}

const DataModel::IConstCaptureString* CSteeringMetadataItems::GetDisplayNameItem(bool output, int index) const
{
    const auto& items = output ? m_outputDisplayNames : m_inputDisplayNames;
    // The sign is tested before the cast, as a negative index would become a huge size_t. After
    // StopListening every index gives null.
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : nullptr;
}

void CSteeringMetadataItems::OnDisplayNameChanged()
{
    // The flag is set first, so code run by the command can already take the change.
    m_displayNameChanged.store(true);
    m_displayNameChangedCommand.Execute();
}

void CSteeringMetadataItems::StopListening()
{
    // Destroying the listeners also deletes the items, so pointers obtained from
    // GetDisplayNameItem end here too. Flags already set stay set.
    m_listeners.clear();
    m_inputDisplayNames.clear();
    m_outputDisplayNames.clear();
}

bool CSteeringMetadataItems::TakeUpdateTrigger() noexcept
{
    // The plain load spares the usual idle call a read-modify-write; the exchange then lets just
    // one of several callers take the trigger. Several firings before a take count as one.
    return m_updateTriggerFired.load(std::memory_order_acquire) &&
           m_updateTriggerFired.exchange(false, std::memory_order_acq_rel);
}

} // namespace Vesk::Audio::Plugin
