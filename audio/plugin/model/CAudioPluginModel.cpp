/*
 * Loads, unloads and relays the skin models of one plug-in instance, moving work on them to the
 * model thread through RunOnModelThread. Connect loads global, then shared, then own, because each
 * later model is built with pointers to the earlier ones; unloading goes the other way. The own
 * model is deleted here, while the shared and global ones are only counted users in the registry
 * and are given back by path. Change events of the own and shared models pass through relay
 * commands to this object's providers, so the relays must be removed before a model is let go.
 */
#include "audio/plugin/model/CAudioPluginModel.h"

#include <memory>

#include "audio/plugin/model/CGlobalModelAutoLoadSaveUtility.h"
#include "audio/plugin/model/CSharedPluginModelRegistry.h"
#include "framework/core/serialization/CEmptyDataObject.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

namespace {

class CWorkCommand : public Core::ICommand {
public:
    // Keeps a reference, not a copy, so the function must outlive the command.
    explicit CWorkCommand(const std::function<void()>& work) : m_work(work) {}
    void Execute() override { m_work(); }

private:
    const std::function<void()>& m_work;
};

// Building a std::string from null is undefined, so null becomes the empty string, which IsFile
// then rejects.
std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

bool IsFile(const std::string& path)
{
    return !path.empty() && System::PathExists(path.c_str());
}

// "/data/Model/global.model" gives "global.model"; a path without a slash comes back whole.
std::string LastComponent(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CAudioPluginModel::CAudioPluginModel(IPluginModelLoader* loader, System::IThreadInvoker& modelThread)
    : m_loader(loader), m_modelThread(modelThread)
{
}

CAudioPluginModel::~CAudioPluginModel()
{
    // With nothing loaded the model thread is not involved at all. Otherwise the own model goes
    // first, since it was built with pointers to the other two.
    if (m_own != nullptr || m_shared != nullptr || m_global != nullptr)
        RunOnModelThread([this] {
            UnloadOwn();
            UnloadShared();
            UnloadGlobal();
        });
}

// The command, and the locals that many callers capture by reference, live on the calling stack,
// so the work has to be finished when this returns. A call made on the model thread runs directly
// instead of queueing behind itself, and work that the invoker turns down is run on the calling
// thread.
void CAudioPluginModel::RunOnModelThread(const std::function<void()>& work) const
{
    CWorkCommand command(work);
    if (m_modelThread.IsInvokerThread() || !m_modelThread.Invoke(&command, false))
        command.Execute();
}

void CAudioPluginModel::Connect(const IAudioPluginDataPath* paths)
{
    m_paths = paths;
    // Paths without a loader take the same way as null paths: everything is unloaded.
    if (paths != nullptr && m_loader != nullptr) {
        LoadGlobalModel();
        LoadSharedModel();
        LoadOwnModel();
        return;
    }
    RunOnModelThread([this] {
        UnloadOwn();
        UnloadShared();
        UnloadGlobal();
    });
}

std::string CAudioPluginModel::GetModelPath() const
{
    return m_paths != nullptr ? Text(m_paths->GetModelFile()) : std::string();
}

std::string CAudioPluginModel::GetSharedModelPath() const
{
    return m_paths != nullptr ? Text(m_paths->GetSharedModelFile()) : std::string();
}

std::string CAudioPluginModel::GetGlobalModelPath() const
{
    return m_paths != nullptr ? Text(m_paths->GetGlobalModelFile()) : std::string();
}

void CAudioPluginModel::LoadGlobalModel()
{
    const std::string path = GetGlobalModelPath();
    // A global model already held is kept, so connecting again does not add a second user for the
    // one release in UnloadGlobal.
    if (m_global != nullptr || !IsFile(path))
        return;
    const std::string folder = Text(m_paths->GetPreferencesFolder());
    RunOnModelThread([&] {
        m_globalPath = path;
        // The registry runs this factory only when the path has no model yet. A later instance
        // using the same file gets the existing model, with its state file already attached.
        m_global = CSharedPluginModelRegistry::Get().Acquire(path, [&]() -> std::unique_ptr<IPluginSkinModel> {
            std::unique_ptr<IPluginSkinModel> model(
                m_loader->Load(path.c_str(), IPluginModelLoader::EKind::kGlobal, nullptr, nullptr));
            // Without a usable preferences folder the model is still returned, but its state is
            // neither read nor saved.
            if (model == nullptr || folder.empty() || !System::CreateDirectories(folder.c_str()))
                return model;
            const std::string name = Text(model->GetName());
            // A model named "Room" is kept in "Room.xml"; a nameless one from "global.model" in
            // "global.model.xml".
            const std::string file = (name.empty() ? LastComponent(path) : name) + ".xml";
            const std::string separator = folder.back() == '/' ? "" : "/";
            // The helper reads the saved state in its constructor, so the model has its stored
            // values before it is handed out. Adopt passes ownership to the model.
            model->Adopt(new CGlobalModelAutoLoadSaveUtility(*model, (folder + separator + file).c_str()));
            return model;
        });
        // A failed load registered no user, so the path is cleared along with the null pointer.
        if (m_global == nullptr)
            m_globalPath.clear();
    });
}

void CAudioPluginModel::LoadSharedModel()
{
    const std::string path = GetSharedModelPath();
    if (m_shared != nullptr || !IsFile(path))
        return;
    RunOnModelThread([&] {
        m_sharedPath = path;
        m_shared = CSharedPluginModelRegistry::Get().Acquire(path, [&] {
            // The global model has to be loaded by now, as its pointer is passed on; it is null
            // when there is none.
            return std::unique_ptr<IPluginSkinModel>(
                m_loader->Load(path.c_str(), IPluginModelLoader::EKind::kShared, nullptr, m_global));
        });
        if (m_shared == nullptr) {
            m_sharedPath.clear();
            return;
        }
        m_shared->GetChangeEventProvider(0).AddListenerRef(m_stateChangedRelay);
        m_shared->GetChangeEventProvider(1).AddListenerRef(m_modelEventRelay);
    });
}

void CAudioPluginModel::LoadOwnModel()
{
    // The old own model goes before the new path is checked, so a path that names no file leaves
    // the instance without one.
    RunOnModelThread([this] { UnloadOwn(); });
    const std::string path = GetModelPath();
    if (!IsFile(path))
        return;
    RunOnModelThread([&] {
        m_own = m_loader->Load(path.c_str(), IPluginModelLoader::EKind::kOwn, m_shared, m_global);
        if (m_own == nullptr)
            return;
        m_ownPath = path;
        // The proxy factory is bound to this model's dictionary, and therefore exists only when
        // the model offers one and must be dropped before the model is deleted.
        if (Runtime::IDynamicObjectsDictionary* objects = m_own->GetObjectsDictionary())
            m_ownObjects = std::make_unique<DataModel::Objects::CNamedObjectsMTProxyFactory>(*objects, m_modelThread);
        m_own->GetChangeEventProvider(1).AddListenerRef(m_modelEventRelay);
        m_own->GetChangeEventProvider(0).AddListenerRef(m_stateChangedRelay);
        m_own->GetEnableEventProvider().AddListenerRef(m_enableRelay);
    });
}

void CAudioPluginModel::UnloadOwn()
{
    if (m_own == nullptr)
        return;
    // Relays come off first, so that nothing the model raises while being destroyed reaches this
    // object.
    m_own->GetChangeEventProvider(1).RemoveListenerRef(m_modelEventRelay);
    m_own->GetChangeEventProvider(0).RemoveListenerRef(m_stateChangedRelay);
    m_own->GetEnableEventProvider().RemoveListenerRef(m_enableRelay);
    m_ownObjects.reset();
    delete m_own;
    m_own = nullptr;
    m_ownPath.clear();
}

void CAudioPluginModel::UnloadShared()
{
    if (m_shared == nullptr)
        return;
    // Other instances may keep this model alive after the release, and it would then go on calling
    // relays of an object that is gone.
    m_shared->GetChangeEventProvider(0).RemoveListenerRef(m_stateChangedRelay);
    m_shared->GetChangeEventProvider(1).RemoveListenerRef(m_modelEventRelay);
    // The pointer is dropped before the release, which deletes the model if this was its last
    // user. The path is the registry key and is cleared only afterwards.
    m_shared = nullptr;
    CSharedPluginModelRegistry::Get().Release(m_sharedPath);
    m_sharedPath.clear();
}

void CAudioPluginModel::UnloadGlobal()
{
    if (m_global == nullptr)
        return;
    m_global = nullptr;
    CSharedPluginModelRegistry::Get().Release(m_globalPath);
    m_globalPath.clear();
}

void CAudioPluginModel::UnloadModels()
{
    RunOnModelThread([this] {
        UnloadOwn();
        UnloadShared();
    });
}

void CAudioPluginModel::BeginStateChange()
{
    // The model is disabled before it hears that the change begins; EndStateChange mirrors this,
    // announcing the end before enabling it again.
    if (m_own != nullptr)
        RunOnModelThread([this] {
            m_own->SetEnabled(false);
            m_own->NotifyStateChange(false);
        });
}

void CAudioPluginModel::EndStateChange()
{
    if (m_own != nullptr)
        RunOnModelThread([this] {
            m_own->NotifyStateChange(true);
            m_own->SetEnabled(true);
        });
}

bool CAudioPluginModel::IsEnabled() const
{
    // Without an own model the instance counts as enabled, and SetEnabled has no effect.
    bool enabled = true;
    if (m_own != nullptr)
        RunOnModelThread([&] { enabled = m_own->IsEnabled(); });
    return enabled;
}

void CAudioPluginModel::SetEnabled(bool enabled)
{
    if (m_own != nullptr)
        RunOnModelThread([&] { m_own->SetEnabled(enabled); });
}

std::string CAudioPluginModel::ObjectName() const
{
    // Needs a loaded own model; callers check first. Serialize and DeSerialize both take the key
    // from here, so a model whose name changes no longer finds state saved under the old one.
    const std::string name = Text(m_own->GetName());
    return name.empty() ? "model" : name;
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (m_own != nullptr)
        RunOnModelThread([&] { (void)stream.WriteObject(ObjectName().c_str(), m_own->GetState()); });
    return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (m_own == nullptr)
        return true;
    RunOnModelThread([&] {
        // An incremental stream may leave the object out, which means no change, so the current
        // values stay.
        if (stream.ReadObject(ObjectName().c_str(), m_own->GetState()) || stream.IsIncremental())
            return;
        // A complete state without the model's object puts the model back to its defaults.
        Serialization::CEmptyDataObject empty(false, stream.GetContext());
        (void)m_own->GetState().DeSerialize(empty);
    });
    return true;
}

} // namespace Vesk::Audio::Plugin
