#pragma once
// The script engine of one loaded skin. From the skin's dictionary of model objects it derives a
// tree of names, registers one script class per composite object shape (in the namespace Vs,
// generated names _<Kind>Class<n>, or a class name the skin declared), creates a proxy for every
// object in one counted pool, and publishes the top-level names as script globals; scripts also
// find objects with getObjectById. It turns script actions into commands (whose code may say
// "this" for the action's own global) and keeps collections up to date when their element counts
// change.
//
// Trust: the engine's scripts reach the user's machine (commands, files) only when the skin is
// trusted (SAppScriptEngineOptions::trustedSkin); by default they do not.
//
// Skin thread only: the thread that set the engine up runs its scripts and owns its proxies.
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/runtime/IConstDynamicObjectsDictionary.h"
#include "framework/scripting/CASEngine.h"
#include "framework/scripting/IAppScriptEngine.h"
#include "framework/scripting/IAppScriptEngineFactory.h"
#include "framework/scripting/ProxyKinds.h"
#include "framework/scripting/ScriptObjectTree.h"

#include <angelscript/scripthandle.h>

#include <string>
#include <vector>

namespace Vesk::AngelScriptEngine {
class CASCommand;
}

namespace Vesk::AppEngineAngelScript {

class CASProxyBase;
class CASProxyPool;

// A collection index at or above this is left out of the script namespace (indexes are outside
// input and each element up to the index gets a pool).
inline constexpr int kMaxCollectionElements = 65536;

class CASAppScriptEngine : public AppEngine::IAppScriptEngine {
public:
    // log: the default message log of the embedded engine (may be null).
    explicit CASAppScriptEngine(Core::IMessageLog* log = nullptr);
    ~CASAppScriptEngine() override;
    CASAppScriptEngine(const CASAppScriptEngine&) = delete;
    CASAppScriptEngine& operator=(const CASAppScriptEngine&) = delete;

    // Starts afresh: initialises the embedded engine with the options and registers the proxy
    // types and getObjectById. False when the engine or a proxy type cannot be set up.
    [[nodiscard]] bool SetUp(const AppEngine::SAppScriptEngineOptions& options);

    void Disconnect() override;
    bool DeclareClass(const char* typedPath, const char* className) override;
    bool RegisterObjectTypes(const Runtime::IConstDynamicObjectsDictionary& objects, Core::IMessageLog* log) override;
    bool CreateScriptObjects(const Runtime::IConstDynamicObjectsDictionary& objects, Core::IMessageLog* log) override;
    bool AddScriptFile(const char* path, Core::IMessageLog* log) override;
    bool AddScriptSection(const char* sectionName, const char* code, Core::IMessageLog* log, int lineOffset) override;
    bool UseNamespace(const char* name) override;
    // Null (with a message in the engine's log) when thisName is not a plain id.
    [[nodiscard]] Core::ICommand* CreateScriptCommand(const char* code, const char* thisName, const char* sectionName,
                                                      int line) override;
    bool Build(Core::IMessageLog* log) override;
    [[nodiscard]] bool HasExceededThreadShare() const override { return m_engine.HasExceededThreadShare(); }
    void SetThreadShareListener(Core::ICommand* listener) override { m_engine.SetThreadShareListener(listener); }
    [[nodiscard]] std::chrono::milliseconds GetRunTimeBudget() const override { return m_engine.GetTimeBudget(); }
    void SetRunTimeBudget(std::chrono::milliseconds budget) override { m_engine.SetTimeBudget(budget); }

    // The script object at id (member and index parts) with its script type; null when none.
    [[nodiscard]] AngelScript::CScriptHandle GetObjectById(const std::string& id) const;
    // getObjectById of the first dictionary entry holding object; null when none is attached.
    [[nodiscard]] AngelScript::CScriptHandle FindObjectHandle(const Runtime::IDynamicObject* object) const;

    AngelScriptEngine::CASEngine& GetEngine() { return m_engine; }
    // The attached dictionary of the skin's objects (null while none is attached).
    const Runtime::IConstDynamicObjectsDictionary* GetObjectsDictionary() const { return m_dictionary; }
    // The proxy pool of the globals (null before CreateScriptObjects).
    CASProxyPool* GetProxyPool() const { return m_pool; }

    // The update commands' targets: collections report count changes; when the outermost update
    // ends, the proxies are refreshed from the dictionary.
    void BeginUpdate() { ++m_updateDepth; }
    void EndUpdate();

private:
    struct SNodeType {
        std::string type;
        int count = 0;
    };
    struct SMember {
        std::string type;
        std::string name;
    };
    struct SPendingCommand {
        std::string thisName;
        std::string code;
        std::string sectionName;
        int line = 0;
        AngelScriptEngine::CASCommand* command = nullptr;
    };
    struct SGlobal {
        std::string name;
        asITypeInfo* type = nullptr;
        void* block = nullptr;
    };

    bool RegisterBaseTypes();
    void ReleasePools();

    // Class registration (CASAppScriptEngineTypes.cpp).
    SNodeType RegisterNode(SScriptNode& node, Core::IMessageLog* log);
    std::string ClassForShape(const std::string& shape, int32_t kind, const std::string& elementType,
                              const std::vector<SMember>& members);
    std::string ApplyDeclaredClass(const SScriptNode& node, const std::string& shape, const std::string& generatedType,
                                   int32_t kind, const std::string& elementType, const std::vector<SMember>& members,
                                   Core::IMessageLog* log);
    // False when name is not a plain identifier or names a type that exists.
    bool RegisterClass(const std::string& name, const char* nameSpace, int32_t kind, const std::string& elementType,
                       const std::vector<SMember>& members);

    // Script objects (CASAppScriptEngineObjects.cpp).
    // Registers a global for every top-level name that has none yet.
    void CreateGlobals(SScriptNode& root, Core::IMessageLog* log);
    // Refreshes the objects of the registered globals from the root of a fresh tree.
    void RefreshGlobals(SScriptNode& root);
    void* CreateObject(SScriptNode& node, asITypeInfo* type, CASProxyPool& pool);
    void CreateElements(CASProxyBase& collection, SScriptNode& node, asITypeInfo* type);
    void RefreshObject(SScriptNode& node, void* block, asITypeInfo* type);
    // Sizes the collection for the node's elements and builds the elements not built yet; those
    // built before are refreshed (CASAppScriptEngineElements.cpp).
    void RefreshElements(CASProxyBase& collection, SScriptNode& node, asITypeInfo* type);
    // The element class of a collection type (what its index operator returns); null without one.
    static asITypeInfo* GetElementType(const asITypeInfo* collectionType);
    // The element's script object at key ("[n]"); null when there is none or it is not built.
    static void* GetElementObject(void* collectionBlock, const std::string& key);
    void AttachDictionary(const Runtime::IConstDynamicObjectsDictionary& objects);
    void DetachDictionary();
    const SGlobal* FindGlobal(const std::string& name) const;
    static void GetObjectByIdGeneric(asIScriptGeneric* call);

    AngelScriptEngine::CASEngine m_engine;
    // Holds the objects of every global, whichever build made them; released when the embedded
    // engine is reset.
    CASProxyPool* m_pool = nullptr;
    std::vector<SGlobal> m_globals;
    int m_objectCount = 0;
    const Runtime::IConstDynamicObjectsDictionary* m_dictionary = nullptr;
    // The global types of the last type registration, until its objects are created.
    TextMap m_globalTypes;
    TextMap m_collectionElementCounts;
    // Kept until Disconnect, like the classes in the embedded engine: a later build gives a known
    // shape or declared class the class registered before.
    TextMap m_declaredClasses;
    TextMap m_classByShape;
    TextMap m_shapeByDeclaredClass;
    int m_classCounter = 0;
    Core::TArgCommand<CASAppScriptEngine, Runtime::IConstDynamicObjectsDictionary::Entry&> m_addedListener;
    Core::TArgCommand<CASAppScriptEngine, Runtime::IConstDynamicObjectsDictionary::Entry&> m_removedListener;
    Core::TCommand<CASAppScriptEngine> m_beginUpdate{this, &CASAppScriptEngine::BeginUpdate};
    Core::TCommand<CASAppScriptEngine> m_endUpdate{this, &CASAppScriptEngine::EndUpdate};
    int m_updateDepth = 0;
    std::vector<SPendingCommand> m_pending;
    bool m_built = false;
};

} // namespace Vesk::AppEngineAngelScript
