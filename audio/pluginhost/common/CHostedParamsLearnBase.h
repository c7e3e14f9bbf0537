#pragma once
// What the learn and the assign action share: a learn mode, switched by Execute, that watches
// every parameter of the plug-in hosted in one slot and hands each touch (begin of gesture, value
// change, end of gesture) of a parameter to the action's OnParameterTouched with the parameter's
// index. The learners follow the slot (a plug-in loaded, replaced or removed) while the mode is on.
// Threads: the model's thread. Hosted parameters notify on any thread; the learners only post to
// the model's invoker and are deleted through it after being made inactive, so a queued touch
// never reaches a deleted learner, and a touch may end the mode without deleting its learner
// under its feet.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CParameterListener.h"
#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/core/core/IRefCountItem.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::Containers {
class IConstNamedAttributes;
}
namespace Vesk::Audio::Plugin {
class IAudioPlugin;
}

namespace Vesk::Audio::PluginHost {

class CHostedParamsLearnBase : public AppEngine::CBaseCustomAction {
public:
    // Watches one hosted parameter for its action.
    class CParamLearner : public CParameterListener {
    public:
        CParamLearner(CHostedParamsLearnBase& action, DataModel::ICaptureParam* parameter, System::IThreadInvoker* invoker,
                      int32_t index);

    protected:
        void OnBeginCaptureInModel() override { Touch(); }
        void OnValueChangedInModel() override { Touch(); }
        void OnEndCaptureInModel() override { Touch(); }

    private:
        void Touch();

        CHostedParamsLearnBase& m_action;
        int32_t m_index;
    };

    ~CHostedParamsLearnBase() override;

    // Switches the learn mode; nothing without a slot property.
    void Execute() override;
    // True when the slot property, "gui.BeginCapture", "gui.EndCapture" and the action's own
    // required objects were found; the action keeps what it found either way.
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override;

    [[nodiscard]] bool IsLearning() const { return m_learning; }
    // The slot's plug-in mapping index (derived from the slot property's id at Connect when
    // configured as -1).
    [[nodiscard]] int32_t GetMappingIndex() const { return m_mappingIndex; }
    // The learners alive now.
    [[nodiscard]] size_t CountLearners() const;

protected:
    explicit CHostedParamsLearnBase(const Containers::IConstNamedAttributes& attributes);

    // Connect's step for the action's own objects: true when the required ones were found.
    virtual bool ConnectOwnObjects(AppEngine::IAppModelConnect& model) = 0;
    // Forgets them (and removes the listeners added for them).
    virtual void DisconnectOwnObjects() = 0;
    // The touch of hosted parameter index, on the invoker's thread.
    virtual void OnParameterTouched(int32_t index) = 0;

    void BeginGuiCapture() const;
    void EndGuiCapture() const;

private:
    using Command = Core::TCommand<CHostedParamsLearnBase>;

    void DisconnectCommon();
    void StartLearning();
    void StopLearning();
    void OnSlotChanged();

    std::string m_propertyId;
    int32_t m_mappingIndex;
    std::string m_statusId;

    DataModel::IConstCaptureCustomProperty* m_slot = nullptr;
    DataModel::Objects::IConstAction* m_begin = nullptr;
    DataModel::Objects::IConstAction* m_end = nullptr;
    DataModel::ICaptureParam* m_status = nullptr;
    System::IThreadInvoker* m_invoker = nullptr;
    bool m_learning = false;
    Core::IRefCountItem<Plugin::IAudioPlugin*>* m_holder = nullptr;
    std::vector<std::unique_ptr<CParamLearner>> m_learners;
    Command m_onSlotChanged{this, &CHostedParamsLearnBase::OnSlotChanged};
};

} // namespace Vesk::Audio::PluginHost
