#include "framework/appengine/model/ScriptElements.h"

#include <cstring>
#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/CWorkerModelPostBuildCommand.h"
#include "framework/appengine/model/CWorkerSkinModel.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/model/ModelElementTable.h"
#include "framework/appengine/model/SkinModelSharing.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/graphics/SkinPaths.h"
#include "framework/scripting/IAppScriptEngine.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

void Log(CSkinModelFactory& factory, int type, const std::string& text)
{
    if (Core::IMessageLog* log = factory.GetMessageLog())
        log->Log(type, text.c_str(), 0);
}

// A file the skin names, inside the skin's folder; false (logged) for a path that leaves it.
bool ResolveSkinFile(CSkinModelFactory& factory, const char* name, const char* what, std::string& path)
{
    if (Graphics::ResolveSkinPath(factory.GetParser().GetSkinFolder(), name, path, nullptr))
        return true;
    Log(factory, 0, std::string(name) + ": " + what + " refused, the file is outside the skin folder");
    return false;
}

// The section name of a piece of script: the base, "#" and its number within this build.
std::string SectionName(CSkinModelFactory& factory, const std::string& base)
{
    return base + "#" + std::to_string(factory.NextScriptSectionNumber(base));
}

// "preprocess": the file's text with the parser's substitutions, as a section of its own.
bool AddPreprocessedScript(CSkinModelFactory& factory, IAppScriptEngine& engine, const std::string& path)
{
    std::unique_ptr<char[]> text;
    if (factory.GetMessageLog() == nullptr || !CModelAttributeGroups::LoadTextFile(path.c_str(), *factory.GetMessageLog(), text))
        return true;
    CSkinParser& parser = factory.GetParser();
    const std::string saved = parser.GetCurrentFilePath();
    parser.SetCurrentFile(path.c_str());
    char* expanded = nullptr;
    parser.ExpandText(text != nullptr ? text.get() : "", expanded);
    std::unique_ptr<char[]> owned(expanded);
    parser.SetCurrentFile(saved.c_str());
    return engine.AddScriptSection(SectionName(factory, path).c_str(), owned != nullptr ? owned.get() : "",
                                   factory.GetMessageLog(), 0);
}

bool StartScript(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* src = attributes.GetValue("src");
    const char* script = attributes.GetValue("script");
    if (src == nullptr && script == nullptr) {
        Log(factory, 0, "SCRIPT: missing mandatory src attribute.");
        return false;
    }
    IAppScriptEngine* engine = factory.GetScriptEngine();
    if (engine == nullptr) {
        Log(factory, 1, "SCRIPT: current engine does not supports scripts.");
        return false;
    }
    if (factory.GetOuterModel() != nullptr) {
        Log(factory, 0, "cannot use SCRIPT tag inside of a collection - tag is ignored.");
        return false;
    }
    if (const char* required = attributes.GetValue("requires"); required != nullptr && !factory.IsPreParsed())
        ForEachListItem(required, [&factory](const std::string& id) { factory.GetExposedSet().Add(id.c_str()); });
    CSkinParser& parser = factory.GetParser();
    if (script != nullptr && *script != '\0') {
        if (!factory.AcceptsScriptText("SCRIPT"))
            return false;
        const std::string section = SectionName(factory, parser.GetCurrentFilePath());
        return engine->AddScriptSection(section.c_str(), script, factory.GetMessageLog(), parser.GetCurrentLineNumber() - 1);
    }
    if (src == nullptr || *src == '\0')
        return true;
    std::string path;
    if (!ResolveSkinFile(factory, src, "script", path))
        return false;
    if (Containers::IsAttributeTrue(attributes, "preprocess"))
        return AddPreprocessedScript(factory, *engine, path);
    return engine->AddScriptFile(path.c_str(), factory.GetMessageLog());
}

// Without a script engine there is no class to declare: the element fails like the other script
// elements, without a message.
bool StartScriptObjectClass(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* objectId = attributes.GetValue("object_id");
    const char* className = attributes.GetValue("class_name");
    if (objectId == nullptr || *objectId == '\0')
        return false;
    IAppScriptEngine* engine = factory.GetScriptEngine();
    if (engine == nullptr)
        return false;
    return engine->DeclareClass(objectId, className != nullptr ? className : "");
}

// The names under which the program publishes its own models: "global" is the model of the
// program's preferences (the plug-in scan, for one, reads its search folders from it). A model of
// a skin never takes one of them.
constexpr const char* kReservedModelNames[] = {"global"};

bool IsReservedModelName(const char* name)
{
    for (const char* reserved : kReservedModelNames) {
        if (std::strcmp(name, reserved) == 0)
            return true;
    }
    return false;
}

// Pre-parse and parse of the worker's file with a factory of its own; then the worker's exposed
// objects are shared into the skin model, which owns the worker from then on.
bool BuildWorkerModel(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const std::string& path,
                      std::unique_ptr<CWorkerSkinModel>& worker)
{
    CSkinModel& model = worker->GetModel();
    CSkinParser parser(factory.GetMessageLog());
    CSkinModelFactory workerFactory(factory.GetMessageLog(), &parser, &model, nullptr);
    if (!workerFactory.PreParseModel(path.c_str()))
        return false;
    ISkinModel& skin = factory.GetSkinModel();
    bool ok = true;
    if (const char* imported = attributes.GetValue("imported_models")) {
        ForEachListItem(imported, [&](const std::string& id) {
            if (!ok)
                return;
            ISkinModel* source = GetTypedObject<ISkinModel>(skin.GetObjects(), id.c_str(), true);
            ok = source != nullptr && ImportModelObjectsMT(model, *source, &model.GetRequiredSet());
        });
    }
    if (!ok || !workerFactory.ParseModel(path.c_str(), true))
        return false;
    if (const char* id = attributes.GetValue("id"))
        model.SetName(id);
    if (IsReservedModelName(model.GetName())) {
        Log(factory, 0, std::string(model.GetName()) + ": cannot create worker model, the name is reserved by the program");
        return false;
    }
    // The skin model destroys what it owns in the order it got it: the proxies of the worker's
    // objects first, the worker after them. It owns the worker whatever the sharing says.
    (void)ImportModelObjectsMT(skin, model, &skin.GetRequiredSet());
    CWorkerSkinModel* handedOver = worker.release();
    skin.AddDisconnectable(handedOver, 1);
    factory.QueuePostBuildCommand(new CWorkerModelPostBuildCommand(handedOver));
    return true;
}

bool StartWorkerModel(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* src = attributes.GetValue("src");
    if (src == nullptr || *src == '\0') {
        Log(factory, 0, "cannot create worker model, src field is empty");
        return false;
    }
    std::string path;
    if (!ResolveSkinFile(factory, src, "worker model", path))
        return false;
    auto worker = std::make_unique<CWorkerSkinModel>();
    if (!worker->GetMessageLoop().Start(-1.0f))
        return true;
    CSkinModel& model = worker->GetModel();
    // Its file lies in the skin's folder, so the skin's file rule holds for it; its scripts
    // never reach the machine.
    Graphics::CSkinFileAccess access = factory.GetSkinModel().GetFileAccess();
    access.SetTrusted(false);
    model.SetFileAccess(access);
    Core::IMessageLog* previous = model.SetMessageLog(factory.GetMessageLog());
    (void)BuildWorkerModel(factory, attributes, path, worker);
    model.SetMessageLog(previous);
    return true;
}

} // namespace

void AddScriptElements(CModelElementTable& table)
{
    table.SetParseHandlers("SCRIPT", &StartScript);
    table.SetParseHandlers("SCRIPT_OBJECT_CLASS", &StartScriptObjectClass);
    table.SetParseHandlers("WORKER_MODEL", &StartWorkerModel);
}

} // namespace Vesk::AppEngine
