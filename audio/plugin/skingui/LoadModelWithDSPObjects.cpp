// Model files built with the plug-in's constants and, optionally, its "dsp." and "midi." objects.
#include <functional>

#include "audio/plugin/skingui/PublishDSPObjects.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/SkinModelSharing.h"
#include "framework/appengine/parser/CSkinParser.h"

namespace Vesk::Audio::Plugin {

namespace {

// Common path of both loaders. The order matters: constants, hook, first pass, published objects,
// second pass. An empty path or a failed first pass returns false before any object is published
// or imported.
bool LoadModelSteps(const char* path, AppEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                    Core::IMessageLog* log, const CDSPObjectCommands* commands, AppEngine::ISkinModel* extra1,
                    AppEngine::ISkinModel* extra2, const CModelLoadHook& hook)
{
    if (path == nullptr || *path == '\0')
        return false;
    AppEngine::CSkinParser parser(log);
    AppEngine::CSkinModelFactory factory(log, &parser, &model);
    // The factory hands its constants to the parser for both passes (a parser's own last one parse).
    ForEachPluginConstant(connections, [&factory](const char* name, const char* value) { factory.SetDefine(name, value); });
    // Runs with the constants already set and before the first pass, so what it does to the
    // factory can affect both passes.
    if (hook)
        hook(factory, path);
    if (!factory.PreParseModel(path))
        return false;
    // The first pass yields the set of objects the file needs; publishing and importing below are
    // both given it as their filter.
    const AppEngine::ISkinModelExposure& used = factory.GetRequiredSet();
    // Null commands mean that no plug-in objects are published. They go in before the extra
    // models, so on a name clash the plug-in's object is already there, and extra1 likewise comes
    // before extra2.
    if (commands != nullptr)
        PublishDSPObjects(connections, model, &used, *commands, false);
    for (AppEngine::ISkinModel* extra : {extra1, extra2}) {
        // A name already taken fails that entry only; the build goes on.
        if (extra != nullptr && extra != &model)
            (void)AppEngine::ImportModelObjects(model, *extra, &used, nullptr);
    }
    // Import results are dropped above, so from here success depends on this second pass alone.
    return factory.ParseModel(path, false);
}

} // namespace

bool LoadModelWithDSPObjects(const char* path, AppEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                             Core::IMessageLog* log, Core::ICommand* onPersistentChange,
                             Core::ICommand* onPersistentNonTriggerChange, AppEngine::ISkinModel* extra1,
                             AppEngine::ISkinModel* extra2, const CModelLoadHook& hook)
{
    // Lives on the stack for the duration of the load. Passing its address is what switches
    // publishing on, even if both command pointers are null.
    CDSPObjectCommands commands;
    commands.onPersistentChange = onPersistentChange;
    commands.onPersistentNonTriggerChange = onPersistentNonTriggerChange;
    return LoadModelSteps(path, model, connections, log, &commands, extra1, extra2, hook);
}

bool LoadModel(const char* path, AppEngine::ISkinModel& model, const IPluginGUIConnections& connections, Core::IMessageLog* log,
               AppEngine::ISkinModel* extra1, AppEngine::ISkinModel* extra2, const CModelLoadHook& hook)
{
    // The null stands for the commands: the constants and extra models are still used, but no
    // plug-in objects are published.
    return LoadModelSteps(path, model, connections, log, nullptr, extra1, extra2, hook);
}

} // namespace Vesk::Audio::Plugin
