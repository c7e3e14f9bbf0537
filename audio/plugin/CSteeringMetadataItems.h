#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "audio/dsp/core/IFilter.h"
#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "audio/plugin/IAudioPlugin.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Audio::Plugin {

// The metadata items that steer the plug-in internals: input custom properties that hold the
// plug-in itself ("self_plugin"), items whose change sends the input properties again
// ("update_triggers", named by a custom property's metadata, separated by ';'), and the display
// names of the DSP core's input and output parameters ("display_name").
//
// Threads: listening, binding and releasing are main-thread steps of the internals' set-up and
// tear-down; the items' change events run on the items' thread; TakeUpdateTrigger and
// TakeDisplayNameChanged are any thread (the former on the audio thread, without allocating).
class CSteeringMetadataItems {
public:
    // The custom properties outlive the items; displayNameChanged runs on the items' thread after
    // a display name changed.
    CSteeringMetadataItems(CCustomPropertyInputFactories& customProperties, Core::ICommand& displayNameChanged);
    CSteeringMetadataItems(const CSteeringMetadataItems&) = delete;
    CSteeringMetadataItems& operator=(const CSteeringMetadataItems&) = delete;

    // The thread the items' change events run on; set before listening.
    void SetItemsThread(System::IThreadInvoker* thread) { m_itemsThread = thread; }
    void ListenToDisplayNames(const DSP::IFilter& dsp);
    void ListenToUpdateTriggers();
    // Every "self_plugin" property gets a slot value holding a plug-in that makeSelf builds.
    void BindSelfPlugins(const std::function<IAudioPlugin*()>& makeSelf);
    // The "self_plugin" properties go back to their empty defaults.
    void ReleaseSelfPlugins();
    // Stops listening and forgets the display name items.
    void StopListening();

    // Any thread: whether an update trigger fired (or a display name changed) since the last call.
    [[nodiscard]] bool TakeUpdateTrigger() noexcept;
    // Any thread: whether an update trigger is waiting, without taking it.
    [[nodiscard]] bool IsUpdateTriggerPending() const noexcept { return m_updateTriggerFired.load(std::memory_order_acquire); }
    [[nodiscard]] bool TakeDisplayNameChanged() { return m_displayNameChanged.exchange(false); }
    // The "display_name" item of DSP input (or output) parameter index; null when it has none.
    [[nodiscard]] const DataModel::IConstCaptureString* GetDisplayNameItem(bool output, int index) const;

private:
    void OnUpdateTriggerFired() { m_updateTriggerFired.store(true); }
    void OnDisplayNameChanged();

    CCustomPropertyInputFactories& m_customProperties;
    Core::ICommand& m_displayNameChangedCommand;
    System::IThreadInvoker* m_itemsThread = nullptr;
    std::vector<std::unique_ptr<Core::ICommand>> m_listeners;
    std::vector<DataModel::IConstCaptureString*> m_inputDisplayNames;
    std::vector<DataModel::IConstCaptureString*> m_outputDisplayNames;
    std::atomic<bool> m_updateTriggerFired{false};
    std::atomic<bool> m_displayNameChanged{false};
    Core::TCommand<CSteeringMetadataItems> m_updateTriggerCommand{this, &CSteeringMetadataItems::OnUpdateTriggerFired};
    Core::TCommand<CSteeringMetadataItems> m_displayNameCommand{this, &CSteeringMetadataItems::OnDisplayNameChanged};
};

} // namespace Vesk::Audio::Plugin
