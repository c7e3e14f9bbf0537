#pragma once

#include <functional>
#include <memory>
#include <string>

#include "audio/plugin/model/IAudioPluginModel.h"
#include "audio/plugin/model/IPluginModelLoader.h"
#include "audio/plugin/paths/IAudioPluginDataPath.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/objects/CNamedObjectsMTProxyFactory.h"

namespace Vesk::Audio::Plugin {

// The models of one plug-in instance, loaded from the model files that its data folders name:
// its own model (private; its state is part of the plug-in state under "model"), the shared model
// and the global model (one per file path in the process, through the shared registry); the global
// model's state is kept in "<name>.xml" in the user's preferences folder.
//
// Every operation that reaches a skin model runs synchronously on the model thread.
class CAudioPluginModel : public IAudioPluginModel, public virtual Serialization::ISerializable {
public:
    // Set-up only. The loader (null: no models) and the model thread's invoker outlive this object.
    CAudioPluginModel(IPluginModelLoader* loader, System::IThreadInvoker& modelThread);
    ~CAudioPluginModel() override;
    CAudioPluginModel(const CAudioPluginModel&) = delete;
    CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;

    // Main thread. With paths: loads the global, then the shared, then the own model; with null:
    // unloads every model. The paths must outlive the connection.
    void Connect(const IAudioPluginDataPath* paths);
    // Main thread: unloads the own and the shared model; the global model stays.
    void UnloadModels();
    // The thread of the state change: the own model is switched off while a state changes.
    void BeginStateChange();
    void EndStateChange();

    bool IsEnabled() const override;
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableEvent; }
    void SetEnabled(bool enabled) override;
    IPluginSkinModel* GetModel() override { return m_own; }
    IPluginSkinModel* GetSharedModel() override { return m_shared; }
    IPluginSkinModel* GetGlobalModel() override { return m_global; }
    Core::IEventProvider& GetStateChangedEventProvider() override { return m_stateChangedEvent; }
    Core::IEventProvider& GetModelEventProvider() override { return m_modelEvent; }

    // The own model's state as the object "model" (or the model's name); nothing without one.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The own model's objects for another thread, each handed out as a proxy bound to the model
    // thread; null without an own model or when it offers none. Valid while the own model is loaded.
    // Any thread (the own model is loaded and unloaded on the main thread).
    [[nodiscard]] const Runtime::INamedObjectsFactory* GetModelObjects() const { return m_ownObjects.get(); }

    [[nodiscard]] std::string GetModelPath() const;
    [[nodiscard]] std::string GetSharedModelPath() const;
    [[nodiscard]] std::string GetGlobalModelPath() const;

private:
    void RunOnModelThread(const std::function<void()>& work) const;
    void LoadGlobalModel();
    void LoadSharedModel();
    void LoadOwnModel();
    void UnloadOwn();
    void UnloadShared();
    void UnloadGlobal();
    void RelayStateChanged() { m_stateChangedEvent.Notify(); }
    void RelayModelEvent() { m_modelEvent.Notify(); }
    void RelayEnable() { m_enableEvent.Notify(); }
    [[nodiscard]] std::string ObjectName() const;

    IPluginSkinModel* m_own = nullptr;
    std::unique_ptr<DataModel::Objects::CNamedObjectsMTProxyFactory> m_ownObjects;
    IPluginSkinModel* m_shared = nullptr;
    IPluginSkinModel* m_global = nullptr;
    const IAudioPluginDataPath* m_paths = nullptr;
    IPluginModelLoader* m_loader;
    System::IThreadInvoker& m_modelThread;
    std::string m_ownPath;
    std::string m_sharedPath;
    std::string m_globalPath;
    mutable System::CMTEventProvider m_stateChangedEvent;
    Core::TCommand<CAudioPluginModel> m_stateChangedRelay{this, &CAudioPluginModel::RelayStateChanged};
    mutable System::CMTEventProvider m_modelEvent;
    Core::TCommand<CAudioPluginModel> m_modelEventRelay{this, &CAudioPluginModel::RelayModelEvent};
    mutable System::CMTEventProvider m_enableEvent;
    Core::TCommand<CAudioPluginModel> m_enableRelay{this, &CAudioPluginModel::RelayEnable};
};

} // namespace Vesk::Audio::Plugin
