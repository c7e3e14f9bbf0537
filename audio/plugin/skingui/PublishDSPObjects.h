#pragma once
// The vocabulary of objects the plug-in core offers every skin: the "dsp." facts, transport and
// objects of the core, the "midi." last message and MIDI control settings, and the "PLUGIN_"
// constants the skin text can use before its model exists.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/appengine/model/ISkinModel.h"

namespace Vesk::Core {
class ICommand;
class IMessageLog;
} // namespace Vesk::Core
namespace Vesk::AppEngine {
class CSkinModelFactory;
class CSkinParser;
class ISkinModelExposure;
} // namespace Vesk::AppEngine
namespace Vesk::DataModel::Objects {
class IConstAction;
}

namespace Vesk::Audio::Plugin {

class IPluginGUIConnections;
class IConstMIDICCMessage;

// What runs on changes of the published objects; each may be null.
struct CDSPObjectCommands {
    // Every change of a persistent input object and of its metadata.
    Core::ICommand* onPersistentChange = nullptr;
    // The same, but not for input parameters of value type 3 (triggers).
    Core::ICommand* onPersistentNonTriggerChange = nullptr;
    // Every change of an input MIDI control setting object.
    Core::ICommand* onInputMIDISettingChange = nullptr;
    // Every change of an output MIDI control setting object.
    Core::ICommand* onOutputMIDISettingChange = nullptr;
};

// Makes the "dsp." and "midi." objects the filter wants (every object without a filter) and
// hands them to the model, which owns them. poll: the timer proxies read their sources at every
// tick and notify only on a difference; otherwise they read after the source's event and always
// notify. "midi.last_message" is added whenever there is a MIDI controller. The core objects must
// outlive the model. Main thread (the model's).
void PublishDSPObjects(const IPluginGUIConnections& connections, AppEngine::ISkinModel& model,
                       const AppEngine::ISkinModelExposure* wanted, const CDSPObjectCommands& commands, bool poll);

// Told each "PLUGIN_" constant's name and text; both texts last for the call only.
using CPluginConstantVisitor = std::function<void(const char* name, const char* value)>;
// The "PLUGIN_" constants in their fixed order, told one by one (a load that sets them makes no
// list of them); those whose source is missing are left out. Main thread.
void ForEachPluginConstant(const IPluginGUIConnections& connections, const CPluginConstantVisitor& visit);
// The same constants as (name, text) pairs. Main thread.
std::vector<std::pair<std::string, std::string>> GetPluginConstants(const IPluginGUIConnections& connections);
// Sets them on the parser, for its next parse only: a model factory that runs two passes takes
// them through its own SetDefine instead. Main thread.
void DefinePluginConstants(const IPluginGUIConnections& connections, AppEngine::CSkinParser& parser);

// Called with the model factory and the path before the model file is read.
using CModelLoadHook = std::function<void(AppEngine::CSkinModelFactory&, const char*)>;

// Builds model from the model file at path: the "PLUGIN_" constants, the hook (may be empty),
// the pre-parse pass that collects the identifiers the file uses, then the "dsp." and "midi."
// objects among them (with the two commands as CDSPObjectCommands' onPersistentChange and
// onPersistentNonTriggerChange, not polled) and the used objects of the extra
// models (each may be null; they must outlive model's entries), then the build pass. False when
// a pass fails. Errors go to log (may be null). Main thread.
[[nodiscard]] bool LoadModelWithDSPObjects(const char* path, AppEngine::ISkinModel& model,
                                           const IPluginGUIConnections& connections, Core::IMessageLog* log,
                                           Core::ICommand* onPersistentChange, Core::ICommand* onPersistentNonTriggerChange,
                                           AppEngine::ISkinModel* extra1, AppEngine::ISkinModel* extra2,
                                           const CModelLoadHook& hook);
// The same without the "dsp." and "midi." objects.
[[nodiscard]] bool LoadModel(const char* path, AppEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                             Core::IMessageLog* log, AppEngine::ISkinModel* extra1, AppEngine::ISkinModel* extra2,
                             const CModelLoadHook& hook);

// The learn switches "dsp.input%d_midi_learn" and "dsp.output%d_midi_learn", one per CC setting
// of the MIDI controller that the filter wants: an enable switch named after the parameter plus
// " MIDI Learn" over a new learner of message and that setting; the model destroys the learners.
// Nothing without a MIDI controller. Main thread.
void PublishMIDILearnSwitches(const IPluginGUIConnections& connections, AppEngine::ISkinModel& model,
                              const AppEngine::ISkinModelExposure* wanted, IConstMIDICCMessage& message);

// actionId + ".enabled": a read-only flag over the action's enable state ("disabled;enabled"),
// following the action's enable event. False when the filter does not want it or it could not be
// registered. The action must outlive the model's objects. Main thread.
bool PublishEnabledState(AppEngine::ISkinModel& model, const char* actionId, DataModel::Objects::IConstAction& action,
                         const AppEngine::ISkinModelExposure* wanted);

} // namespace Vesk::Audio::Plugin
