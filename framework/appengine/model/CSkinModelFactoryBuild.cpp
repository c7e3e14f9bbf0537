// The skin model factory's MODEL element: its start (model settings and the objects the factory
// itself provides) and its end, the build pass.

#include <memory>
#include <string>
#include <utility>

#include "framework/appengine/model/CAppObjectsDictionary.h"
#include "framework/appengine/model/CCapturingParam.h"
#include "framework/appengine/model/CForEachSkinCollection.h"
#include "framework/appengine/model/CSkinCollection.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/SkinModelObjectFaces.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/core/ICapture.h"
#include "framework/core/core/IRefreshTime.h"
#include "framework/core/coreutilities/CJoinedText.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/TActionWrapper.h"
#include "framework/scripting/IAppScriptEngine.h"

namespace Vesk::AppEngine {

namespace {

using DataModel::Objects::CParamInfo;

// "alive": the model's enabled state as a boolean parameter, notified on its enabled changes.
struct SModelEnabledState {
    explicit SModelEnabledState(ISkinModel& model) : m_model(model) {}
    bool IsAlive() const { return m_model.IsEnabled(); }
    void SetAlive(bool alive) { m_model.SetEnabled(alive); }
    ISkinModel& m_model;
};

using CAliveParamBase = DataModel::TCaptureValueWrapper<SModelEnabledState, DataModel::Objects::IConstParamInfo, CParamInfo, bool,
                                                        bool, DataModel::DefaultGetValueConverter<bool, double, bool>>;

// SModelEnabledState is the first base, so it is fully constructed before CAliveParamBase receives
// its pointer and member functions. Swapping the two bases would hand over an object that does not
// exist yet.
class CAliveParam : private SModelEnabledState, public CAliveParamBase {
public:
    explicit CAliveParam(ISkinModel& model)
        : SModelEnabledState(model), CAliveParamBase(this, &SModelEnabledState::IsAlive, &SModelEnabledState::SetAlive,
                                                     &model.GetEnabledEventProvider(), nullptr)
    {
        // The numeric range 0 to 1 matches the two texts: 0 reads as "asleep", 1 as "alive". The
        // default is 1.
        GetInfoRecord().CopyFrom(CParamInfo(DataModel::Objects::kParamBoolean, "alive", nullptr, nullptr,
                                            new DataModel::Objects::CEnumToText("asleep;alive"), 0.0, 1.0, 1.0));
    }
};
using CCaptureAction = DataModel::Objects::TActionWrapper<Core::ICapture>;

// Walks a dictionary's names and objects in step: the model's own dictionaries hand their entries
// over as they hold them, others are walked by name.
template <class F>
void ForEachObject(const Runtime::IConstDynamicObjectsDictionary& dictionary, F&& visit)
{
    if (const auto* own = dynamic_cast<const CAppObjectsDictionary*>(&dictionary)) {
        own->ForEachEntry(visit);
        return;
    }
    // The iterator is owned here and freed after the walk. Each object is looked up again by name,
    // so this path costs one Find per entry.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(dictionary.NewNamesIterator());
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* name = names->GetValue();
        visit(name, dictionary.Find(name));
    }
}

} // namespace

bool CSkinModelFactory::BeginModel(const Containers::IConstNamedAttributes& attributes, bool precompilation)
{
    m_precompilation = precompilation;
    // The model stays disabled while its elements are parsed and linked. BuildModel enables it
    // again as its last step, and only when m_enableAfterBuild is set and this is not a
    // precompilation.
    m_skinModel->SetEnabled(false);
    ReadScriptSettings(attributes);
    ApplyRefreshTimes(attributes);
    if (const char* id = attributes.GetValue("id"))
        m_skinModel->SetName(id);
    bool result = AddAliveParam();
    // The call stands left of && so that the capture objects are added even when "alive" failed;
    // the failure still reaches the caller through result.
    result = AddUserCaptureObjects() && result;
    return result;
}

void CSkinModelFactory::ReadScriptSettings(const Containers::IConstNamedAttributes& attributes)
{
    // Both settings are on unless their attribute reads as false, so a MODEL without them gets
    // garbage collection and JIT.
    const bool garbageCollection = !Containers::IsAttributeFalse(attributes, "script_gc_enabled");
    const bool jit = !Containers::IsAttributeFalse(attributes, "script_jit_enabled");
    m_skinModel->SetScriptSettings(jit, garbageCollection);
}

// Reaches the objects the host published before the parse pass.
void CSkinModelFactory::ApplyRefreshTimes(const Containers::IConstNamedAttributes& attributes)
{
    // -1 stands for "not given", here and for the per-object time. With refresh_time_ms 50 and
    // cpu_refresh_time 200, the object "cpu" gets 200 and the other refreshable objects get 50.
    // With neither attribute, an object keeps the time it has.
    const int common = Containers::GetAttributeInt(attributes, "refresh_time_ms", -1);
    ForEachObject(m_skinModel->GetObjects(), [&](const char* name, Runtime::IDynamicObject* object) {
        // GetMember hands back the interface registered under kRefreshTimeId, which is cast
        // without a check, so that id must stand for an IRefreshTime. Objects without it are
        // skipped.
        auto* refresh = object != nullptr ? static_cast<Core::IRefreshTime*>(object->GetMember(kRefreshTimeId)) : nullptr;
        if (refresh == nullptr)
            return;
        const int own = Containers::GetAttributeInt(attributes, CoreUtilities::CJoinedText{name, "_refresh_time"}.c_str(), -1);
        if (own != -1)
            refresh->SetRefreshTime(own);
        else if (common != -1)
            refresh->SetRefreshTime(common);
    });
}

// Returns true when there is nothing to add: the model is built into an outer one, no one asked
// for "alive", or it exists already. Only a failing AddParam gives false.
bool CSkinModelFactory::AddAliveParam()
{
    // Like the capture objects, made once: a second MODEL start on the same model keeps the first.
    if (m_outerModel != nullptr || !m_requiredSet->Contains("alive") || m_skinModel->GetObjects().Find("alive") != nullptr)
        return true;
    return m_skinModel->AddParam("alive", new CAliveParam(*m_skinModel), m_requiredSet, 1);
}

bool CSkinModelFactory::AddUserCaptureObjects()
{
    if (m_userCapture == nullptr || m_outerModel != nullptr)
        return true;
    // An id is added only if the skin refers to it and the model does not hold it yet, which keeps
    // a repeated start from adding duplicates.
    const auto wanted = [this](const char* id) {
        return m_requiredSet->Contains(id) && m_skinModel->GetObjects().Find(id) == nullptr;
    };
    // Each add is evaluated before the old result, so one failure does not keep the later capture
    // objects from being tried.
    bool result = true;
    if (wanted("gui.BeginCapture"))
        result = m_skinModel->AddAction("gui.BeginCapture", new CCaptureAction(m_userCapture, &Core::ICapture::BeginCapture),
                                        m_requiredSet, 1) &&
                 result;
    if (wanted("gui.EndCapture"))
        result = m_skinModel->AddAction("gui.EndCapture", new CCaptureAction(m_userCapture, &Core::ICapture::EndCapture),
                                        m_requiredSet, 1) &&
                 result;
    if (wanted("gui.capturing")) {
        auto* capturing = new CCapturingParam(*m_userCapture, "User Capture");
        capturing->GetInfoRecord().SetDescription("Reflects the state of GUI user capture");
        // The param is registered for disconnecting only once the model has accepted it; after a
        // failed add the pointer is not used again.
        if (m_skinModel->AddConstParam("gui.capturing", capturing, m_requiredSet, 1))
            m_skinModel->AddDisconnectable(capturing, 0); // leaves the capture's events with the model
        else
            result = false;
    }
    return result;
}

// Runs the build steps in a fixed order, each relying on the earlier ones. Most steps run even
// after a failure and merely turn the result false, so one pass can report several errors.
bool CSkinModelFactory::BuildModel()
{
    bool result = true;
    ShareObjectsWithOuterModel();
    LogInfo("Pre-Linking objects (managing dynamic collections)...");
    // The queue holds the commands that connect FOREACH collections to their sources, so it must
    // run before those collections are precompiled.
    result = RunQueue(m_preLinkQueue) && result;
    // A model inside an outer one skips this block in a normal build, and so has no precompiled
    // items to remove. In a precompilation the block runs for both kinds, and the items are kept.
    if (m_outerModel == nullptr || m_precompilation) {
        LogInfo("Pre-Compiling Collections...");
        result = PrecompileCollections() && result;
        result = PrecompileScriptModel() && result;
        if (!m_precompilation)
            RemovePrecompiledItems();
    }
    m_collectionsToPrecompile.clear();
    if (!m_precompilation) {
        LogInfo("Storing objects information...");
        // Must precede BuildScripts, which creates script objects from the exposed objects stored
        // here.
        StoreObjectsInformation();
        result = BuildScripts() && result;
    }
    LogInfo("Setting up collections count...");
    // Counts are set only if every step so far succeeded, and before the link queue runs. The
    // queued setters are dropped afterwards in either case.
    if (!m_precompilation && result)
        ApplyCollectionCounts();
    m_countSetters.clear();
    LogInfo("Linking objects...");
    result = RunQueue(m_linkQueue) && result;
    LogInfo("Executing Post Build Commands");
    result = RunQueue(m_postBuildQueue) && result;
    LogInfo("Cleaning...");
    Clean();
    if (!m_precompilation) {
        // State is loaded after linking and before enabling, so the model starts with its restored
        // values. Neither step depends on result.
        if (m_stateToLoad != nullptr)
            m_skinModel->LoadState(*m_stateToLoad);
        if (m_enableAfterBuild)
            m_skinModel->SetEnabled(true);
    }
    return result;
}

bool CSkinModelFactory::PrecompileCollections()
{
    bool result = true;
    // Precompile is called before result is tested, so each collection gets its turn. An empty
    // list gives true.
    for (CSkinCollectionBase* collection : m_collectionsToPrecompile)
        result = collection->Precompile() && result;
    return result;
}

// Every precompiled item lets go of the rest before the first of them is destroyed.
void CSkinModelFactory::RemovePrecompiledItems()
{
    for (CSkinCollectionBase* collection : m_collectionsToPrecompile)
        collection->DisconnectPrecompiledItem();
    for (CSkinCollectionBase* collection : m_collectionsToPrecompile)
        collection->RemovePrecompiledItem();
}

void CSkinModelFactory::ApplyCollectionCounts()
{
    for (const auto& [collection, count] : m_countSetters)
        collection->SetCount(count);
}

// Remembers the collection between its start and end tag. The import flags share one field with
// the FOREACH variant and are read when the recording ends.
void CSkinModelFactory::SetPendingCollection(CSkinCollection* collection, int importFlags)
{
    m_pendingCollection = collection;
    m_collectionImportFlags = importFlags;
}

void CSkinModelFactory::SetPendingForEachCollection(CForEachSkinCollection* collection, int importFlags)
{
    m_pendingForEach = collection;
    m_collectionImportFlags = importFlags;
}

// Takes over the factory in either case: it goes to the pending collection, or is deleted when the
// start tag failed before creating one. The slot is emptied first, so a later end tag cannot reach
// the same collection. A null factory is accepted, since deleting null does nothing.
bool CSkinModelFactory::TakePendingCollection(ISkinCollectionItemFactory* factory)
{
    CSkinCollection* pending = std::exchange(m_pendingCollection, nullptr);
    if (pending != nullptr)
        pending->SetItemFactory(factory);
    else
        delete factory;
    // True even when the factory was dropped, because the start handler has already reported that
    // failure.
    return true;
}

bool CSkinModelFactory::TakePendingForEachCollection(ISkinCollectionItemFactory* factory)
{
    CForEachSkinCollection* pending = std::exchange(m_pendingForEach, nullptr);
    if (pending != nullptr)
        pending->SetItemFactory(factory);
    else
        delete factory;
    return true;
}

// Identifiers resolve across both models.
void CSkinModelFactory::ShareObjectsWithOuterModel()
{
    if (m_outerModel == nullptr)
        return;
    IAppObjectsDictionary& outer = m_outerModel->GetObjects();
    // The result of Add is ignored, so a name the outer dictionary does not take does not fail the
    // build.
    ForEachObject(m_skinModel->GetObjects(),
                  [&outer](const char* name, Runtime::IDynamicObject* object) { (void)outer.Add(name, object, false); });
}

bool CSkinModelFactory::PrecompileScriptModel()
{
    // With an outer model the engine counts as absent and the step succeeds without doing
    // anything.
    IAppScriptEngine* engine = m_outerModel == nullptr ? m_skinModel->GetScriptEngine() : nullptr;
    if (engine == nullptr)
        return true;
    LogInfo("Pre-Compiling Script Model...");
    // Collects what scripts will see: this model's objects whose names are in the exposed set,
    // then those the model already lists as exposed. The set must be consulted because
    // StoreObjectsInformation, which fills that list, runs later.
    CAppObjectsDictionary offered;
    ForEachObject(m_skinModel->GetObjects(), [this, &offered](const char* name, Runtime::IDynamicObject* object) {
        if (m_exposedSet->Contains(name))
            (void)offered.Add(name, object, false);
    });
    ForEachObject(m_skinModel->GetExposedObjects(),
                  [&offered](const char* name, Runtime::IDynamicObject* object) { (void)offered.Add(name, object, false); });
    return engine->RegisterObjectTypes(offered, m_log);
}

void CSkinModelFactory::StoreObjectsInformation()
{
    // Inside an outer model the entries go to the outer one, the same model BuildScripts takes its
    // engine from. A name in both sets is stored in both places.
    ISkinModel& target = m_outerModel != nullptr ? *m_outerModel : *m_skinModel;
    ForEachObject(m_skinModel->GetObjects(), [this, &target](const char* name, Runtime::IDynamicObject* object) {
        if (m_persistentSet.Contains(name))
            (void)target.AddPersistentObject(name, object, true);
        if (m_exposedSet->Contains(name))
            (void)target.AddExposedObject(name, object);
    });
}

bool CSkinModelFactory::BuildScripts()
{
    ISkinModel& model = m_outerModel != nullptr ? *m_outerModel : *m_skinModel;
    IAppScriptEngine* engine = model.GetScriptEngine();
    if (engine == nullptr)
        return true;
    bool result = true;
    // Only a model without an outer one creates script objects; a nested build goes straight to
    // compiling.
    if (m_outerModel == nullptr) {
        LogInfo("Building Script Model...");
        result = engine->CreateScriptObjects(model.GetExposedObjects(), m_log);
    }
    LogInfo("Compiling Scripts...");
    // Build runs even if creating the script objects failed, so compile errors are logged too.
    return engine->Build(m_log) && result;
}

} // namespace Vesk::AppEngine
