#pragma once
// The skin model factory: turns the MODEL part of a VSML document into the objects of a skin model
// in up to three passes. The pre-parse pass creates nothing and records the identifiers the
// document needs in the required and exposed sets; the parse pass runs the element handlers, which
// create the required objects and queue what must wait for every object (connect commands); the
// build pass (the end of MODEL) links, compiles scripts, restores a saved state and enables the
// model. The factory owns only its queues, action-factory registries and named constants, for one
// load; the objects belong to the skin model.
//
// Element handlers are free functions over the factory (ModelElementTable.h): they read the
// document through GetParser, create objects in GetSkinModel, filter them with GetRequiredSet,
// and queue their connect commands with QueueLinkCommand (or the QueueConnect helpers) against
// GetObjectsDictionary.
//
// Every operation runs on the thread that owns the parser (in practice the main thread); no lock.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/model/CActionFactoryRegistry.h"
#include "framework/appengine/model/CFormulaCurves.h"
#include "framework/appengine/model/CPreParsedFormulas.h"
#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/appengine/model/ConnectCommands.h"
#include "framework/appengine/model/ICustomAppModel.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/model/ModelElementTable.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::Core {
class ICapture;
}

namespace Vesk::AppEngine {

class CForEachSkinCollection;
class CModelState;
class CSkinCollection;
class CSkinCollectionBase;
class CSkinParser;
class ISkinCollectionItemFactory;
class IAppScriptEngine;

// The named constants every pass sees.
inline constexpr const char* kParamMaxDefine = "_PARAM_MAX_";
inline constexpr const char* kParamMaxIntDefine = "_PARAM_MAX_INT_";
inline constexpr const char* kVsmlVersionDefine = "_VSML_VERSION_";
inline constexpr const char* kVsmlVersion = "2.7.4";

class CSkinModelFactory : public ICustomAppModel {
public:
    using Command = Core::TIReturnCommand<bool>;

    // The log (required), parser and model are not owned and outlive the factory. With an outer model,
    // identifiers resolve in (and the required and exposed sets are) the outer model's.
    CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* skinModel, ISkinModel* outerModel = nullptr);
    ~CSkinModelFactory() override;
    CSkinModelFactory(const CSkinModelFactory&) = delete;
    CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;

    // ICustomAppModel.
    bool RegisterCustomActionFactory(const char* name, ICustomActionFactory* factory, bool owned) override;
    void SetDefine(const char* name, const char* value) override;
    IAppScriptEngineFactory* SetScriptEngineFactory(IAppScriptEngineFactory* factory) override;

    bool UnregisterCustomActionFactory(const char* name);
    // The skin UI factory registers its GUI actions here.
    bool RegisterBuiltInActionFactory(const char* name, ICustomActionFactory* factory, bool owned);
    // The entry of an action type: the custom registry first, then the built-in one; null when none.
    [[nodiscard]] const SActionFactoryEntry* FindActionFactory(const char* type) const;
    [[nodiscard]] CActionFactoryRegistry& GetCustomActionFactories() { return m_customActions; }
    [[nodiscard]] CActionFactoryRegistry& GetBuiltInActionFactories() { return m_builtInActions; }

    void SetOuterModel(ISkinModel* outerModel);
    void SetUserCapture(Core::ICapture* capture) { m_userCapture = capture; }
    // Applied by the build pass (not owned); null for none.
    void SetModelStateToLoad(CModelState* state) { m_stateToLoad = state; }
    void SetEnableAfterBuild(bool enable) { m_enableAfterBuild = enable; }
    // The outer model's engine when an outer model is set, else the skin model's, made on first use.
    IAppScriptEngine* GetScriptEngine();
    // Whether script text read from the parser's current file may run in that engine: the engine
    // of a trusted skin runs only text from files inside the skin's own folder, and text that an
    // INCLUDE brought from anywhere else (the user's skins folder) is refused with an error naming
    // the element, as a SCRIPT src from there is. Always true for a skin without trust.
    [[nodiscard]] bool AcceptsScriptText(const char* element) const;
    [[nodiscard]] IAppScriptEngine* GetExistingScriptEngine() const;

    // The passes.
    void RegisterModelElements();
    void RegisterPreParseElements();
    void ApplyDefines();
    // The start of every pass: the defines applied, the action factories told.
    void StartPass();
    [[nodiscard]] bool PreParseModel(const char* path);
    // Pre-parses first when wanted and not done yet; without a pre-parse every identifier is required.
    [[nodiscard]] bool ParseModel(const char* path, bool preParse);
    bool BeginModel(const Containers::IConstNamedAttributes& attributes, bool precompilation);
    // The build pass: every step runs; the result is the AND of the steps.
    bool BuildModel();
    // Empties the queues and the per-build state.
    void Clean();
    void AddPersistentId(const char* identifier) { m_persistentSet.Add(identifier); }

    // What element handlers use.
    [[nodiscard]] Core::IMessageLog* GetMessageLog() const { return m_log; }
    [[nodiscard]] CSkinParser& GetParser() const { return *m_parser; }
    [[nodiscard]] ISkinModel& GetSkinModel() const { return *m_skinModel; }
    [[nodiscard]] ISkinModel* GetOuterModel() const { return m_outerModel; }
    // Where connect commands look identifiers up.
    [[nodiscard]] IAppObjectsDictionary& GetObjectsDictionary() const { return *m_objects; }
    [[nodiscard]] ISkinModelExposure& GetRequiredSet() const { return *m_requiredSet; }
    [[nodiscard]] ISkinModelExposure& GetExposedSet() const { return *m_exposedSet; }
    [[nodiscard]] CSkinModelExposure& GetPersistentSet() { return m_persistentSet; }
    [[nodiscard]] const Containers::CNamedAttributes& GetDefines() const { return m_defines; }
    [[nodiscard]] Core::ICapture* GetUserCapture() const { return m_userCapture; }
    [[nodiscard]] bool IsPreCompilation() const { return m_precompilation; }
    [[nodiscard]] bool IsPreParsed() const { return m_preParsed; }
    [[nodiscard]] bool GetEnableAfterBuild() const { return m_enableAfterBuild; }
    // The element table the passes install (rows may be added before a pass).
    [[nodiscard]] CModelElementTable& GetElementTable() { return m_elements; }
    // The formulas the pre-parse pass parsed, for the build pass; emptied by each pass's end and by Clean.
    [[nodiscard]] CPreParsedFormulas& GetPreParsedFormulas() { return m_preParsedFormulas; }
    // The links' formula curves, kept from one load to the next.
    [[nodiscard]] CFormulaCurves& GetFormulaCurves() { return m_formulaCurves; }

    // The queues own their commands (a null command is ignored).
    void QueuePreLinkCommand(Command* command);
    void QueueLinkCommand(Command* command);
    void QueuePostBuildCommand(Command* command);
    [[nodiscard]] std::size_t GetLinkQueueSize() const { return m_linkQueue.size(); }

    // Collections: the build pass pre-compiles every queued collection and then gives each
    // COLLECTION its first count; a collection element stays pending from its start tag to its end
    // tag, which hands it its item factory (Take* destroy the factory when nothing is pending).
    void AddCollectionToPrecompile(CSkinCollectionBase* collection) { m_collectionsToPrecompile.push_back(collection); }
    void QueueCollectionCountSetter(CSkinCollection* collection, int count) { m_countSetters.emplace_back(collection, count); }
    void SetPendingCollection(CSkinCollection* collection, int importFlags);
    void SetPendingForEachCollection(CForEachSkinCollection* collection, int importFlags);
    [[nodiscard]] int GetCollectionImportFlags() const { return m_collectionImportFlags; }
    bool TakePendingCollection(ISkinCollectionItemFactory* factory);
    bool TakePendingForEachCollection(ISkinCollectionItemFactory* factory);
    // The number of the next script section of base (the file path): 1, 2, ... per build.
    int NextScriptSectionNumber(const std::string& base) { return ++m_scriptLoadCounts[base]; }

    // The copy of a collection element's attributes that the parser keeps while it records the
    // element's content in the pre-parse pass; released when the recording ends.
    const Containers::IConstNamedAttributes* KeepRecordedAttributes(const Containers::IConstNamedAttributes& attributes);
    void ReleaseRecordedAttributes(const Containers::IConstNamedAttributes* attributes);

    // A connect command on the link queue for one identifier.
    template <class Target, class Source>
    void QueueConnect(Target* target, void (Target::*member)(Source*), const char* identifier, bool mandatory = true)
    {
        QueueLinkCommand(new TConnectCommand<Target, Source>(m_objects, target, member, identifier, mandatory));
    }
    template <class Target, class Source>
    void QueueConnectByRef(Target* target, void (Target::*member)(Source&), const char* identifier)
    {
        QueueLinkCommand(new TConnectByRefCommand<Target, Source>(m_objects, target, member, identifier));
    }
    template <class Target, class Source>
    void QueueConnectByRefWithId(Target* target, void (Target::*member)(const char*, Source&), const char* identifier,
                                 const char* alias = nullptr)
    {
        QueueLinkCommand(new TConnectByRefWithIdCommand<Target, Source>(m_objects, target, member, identifier, alias));
    }

private:
    using CommandQueue = std::deque<std::unique_ptr<Command>>;

    void PointAtModelSets();
    // The handlers of one pass (the table's start and end members) on the parser.
    void InstallHandlers(ModelStartHandler SModelElementHandlers::*start, ModelEndHandler SModelElementHandlers::*end);
    void AddNamedConstants();
    bool RunPreParsePass(const char* path);
    void LogInfo(const char* text) const;
    void LogError(const char* text) const;
    bool RunQueue(CommandQueue& queue);
    // Build steps.
    void ShareObjectsWithOuterModel();
    bool PrecompileScriptModel();
    void StoreObjectsInformation();
    bool BuildScripts();
    bool PrecompileCollections();
    void RemovePrecompiledItems();
    void ApplyCollectionCounts();
    // BeginModel steps.
    void ReadScriptSettings(const Containers::IConstNamedAttributes& attributes);
    void ApplyRefreshTimes(const Containers::IConstNamedAttributes& attributes);
    bool AddAliveParam();
    bool AddUserCaptureObjects();

    Core::IMessageLog* m_log;
    CSkinParser* m_parser;
    ISkinModel* m_skinModel;
    ISkinModel* m_outerModel;
    IAppObjectsDictionary* m_objects = nullptr;
    ISkinModelExposure* m_requiredSet = nullptr;
    ISkinModelExposure* m_exposedSet = nullptr;

    CModelState* m_stateToLoad = nullptr;
    CommandQueue m_preLinkQueue;
    CommandQueue m_linkQueue;
    CommandQueue m_postBuildQueue;
    CSkinModelExposure m_persistentSet{false};
    bool m_preParsed = false;
    Containers::CNamedAttributes m_defines;
    CActionFactoryRegistry m_customActions;
    CActionFactoryRegistry m_builtInActions;
    bool m_enableAfterBuild = true;
    Core::ICapture* m_userCapture = nullptr;
    bool m_precompilation = false;
    CModelElementTable m_elements;
    std::vector<std::unique_ptr<Containers::CNamedAttributes>> m_recordedAttributes;
    std::vector<CSkinCollectionBase*> m_collectionsToPrecompile;
    std::vector<std::pair<CSkinCollection*, int>> m_countSetters;
    CSkinCollection* m_pendingCollection = nullptr;
    CForEachSkinCollection* m_pendingForEach = nullptr;
    int m_collectionImportFlags = 0;
    std::map<std::string, int> m_scriptLoadCounts;
    CPreParsedFormulas m_preParsedFormulas;
    CFormulaCurves m_formulaCurves;
};

} // namespace Vesk::AppEngine
