/*
 * Turns action, trigger and timer elements into objects of the skin model. For ACTION a pre-parse
 * handler can first record identifiers in the factory's required and exposed sets; the parse
 * handlers then build the objects, and those for script and URL actions skip an id that is not
 * required. New objects are handed to the model, while links to things named by an identifier are
 * queued with the factory instead of being made on the spot. A handler answers false when its
 * element failed, and true when it was skipped on purpose.
 */
#include "framework/appengine/model/ActionElements.h"

#include <string>
#include <string_view>
#include <vector>

#include "framework/appengine/model/CActionTrigger.h"
#include "framework/appengine/model/CAppEngineTimer.h"
#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/COpenUrlFunctionWrapperCommand.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/CustomActionTypes.h"
#include "framework/appengine/model/FormulaBinding.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/FormulaCaptureObjects.h"
#include "framework/math/CFormulaParser.h"
#include "framework/scripting/IAppScriptEngine.h"

namespace Vesk::AppEngine {

namespace {

using Containers::IConstNamedAttributes;
using DataModel::Objects::CAction;
using DataModel::Objects::CFormulaParam;

constexpr const char* kNoScriptEngine = "no script engine available, cannot use script actions.";

void LogError(const CSkinModelFactory& factory, const std::string& text)
{
    // Without a message log the text is dropped; the caller's false is then the only sign of the
    // error.
    if (Core::IMessageLog* log = factory.GetMessageLog())
        log->Log(0, text.c_str(), 0);
}

std::string_view Text(const IConstNamedAttributes& attributes, const char* name)
{
    // A missing attribute and an empty one look the same to callers of this function. Where the
    // difference matters, as for condition_formula, the code calls GetValue itself. The view owns
    // nothing, so callers that need a terminated string copy it first.
    const char* value = attributes.GetValue(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// "Script", or no type and a script.
bool IsScriptAction(const IConstNamedAttributes& attributes)
{
    const std::string_view type = Text(attributes, "type");
    // A type other than "Script" wins over a script: type "Foo" with a script is a custom action.
    // With neither attribute the element also goes the custom way, under an empty type name. The
    // comparison is case-sensitive.
    return type == "Script" || (type.empty() && !Text(attributes, "script").empty());
}

// A command that runs the script once the engine compiled it; null when none can be made.
Core::ICommand* NewScriptCommand(CSkinModelFactory& factory, IAppScriptEngine& engine, const char* script, const char* name)
{
    const CSkinParser& parser = factory.GetParser();
    // A null script is compiled as empty text. The line passed on is one less than the parser's:
    // 12 there becomes 11 here.
    return engine.CreateScriptCommand(script != nullptr ? script : "", name, parser.GetCurrentFilePath(),
                                      parser.GetCurrentLineNumber() - 1);
}

// Steps 4 and 5 of the element contract: the persistent and exposed sets.
void AddToIdentifierSets(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* id)
{
    if (Containers::IsAttributeTrue(attributes, "persistent"))
        factory.GetPersistentSet().Add(id);
    // After a pre-parse pass the exposed id is already in the set, put there by PreParseAction, so
    // it is added here only when that pass did not run.
    if (Containers::IsAttributeTrue(attributes, "exposed") && !factory.IsPreParsed())
        factory.GetExposedSet().Add(id);
}

// ---------------------------------------------------------------------------------------------
// ACTION.

bool StartScriptAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    // The engine is looked for before anything else, so without one a script action fails even if
    // nothing requires it.
    IAppScriptEngine* engine = factory.GetScriptEngine();
    if (engine == nullptr) {
        LogError(factory, kNoScriptEngine);
        return false;
    }
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == '\0') {
        LogError(factory, "cannot create script action, id field is empty");
        return false;
    }
    CModelAttributeGroups groups(factory);
    // PreParseAction has already recorded these ids when a pre-parse pass ran. They are added
    // before the check of the action's own id, so an action that is then skipped has still passed
    // on what it requires.
    if (!factory.IsPreParsed())
        groups.AddRequiredIds(attributes.GetValue("requires"), &factory.GetExposedSet());
    // Nothing asked for this action, so leaving it out counts as success.
    if (!factory.GetRequiredSet().Contains(id))
        return true;
    if (!factory.IsPreCompilation() && !factory.AcceptsScriptText(id))
        return false;
    // Precompilation makes the action without a command: its id, enabled state and metadata are
    // still registered, but no script is compiled.
    Core::ICommand* command =
        factory.IsPreCompilation() ? nullptr : NewScriptCommand(factory, *engine, attributes.GetValue("script"), id);
    auto* action = new CAction(command, true);
    bool result = groups.ExposeEnabled(*action, attributes, "");
    // The call stands left of && so that it runs even after an earlier failure. If ExposeEnabled
    // answers false, the metadata is still read and the action still added to the model, and the
    // handler returns false at the end. With the operands swapped, the action would never reach
    // the model.
    result = groups.ReadMetadataAttributes(action->GetInfoRecord(), attributes, "") && result;
    result = factory.GetSkinModel().AddActionWrapper(id, action, &factory.GetRequiredSet(), 1) && result;
    AddToIdentifierSets(factory, attributes, id);
    return result;
}

bool StartAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    if (IsScriptAction(attributes))
        return StartScriptAction(factory, attributes);
    const std::string type(Text(attributes, "type"));
    const SActionFactoryEntry* entry = factory.FindActionFactory(type.c_str());
    // A custom action is made by its registered factory entry; the required set is not consulted
    // here, unlike for script actions.
    const bool created = entry != nullptr && CreateCustomAction(*entry, attributes);
    const char* id = attributes.GetValue("id");
    // The identifiers are recorded whether or not the action could be made, and before an unknown
    // type is reported.
    if (id != nullptr && *id != '\0')
        AddToIdentifierSets(factory, attributes, id);
    if (entry == nullptr) {
        LogError(factory, type + ": unkown action type");
        return false;
    }
    return created;
}

// Runs ahead of the parse pass, so that the required set is filled before StartScriptAction asks
// it. No action is made for a script here; a custom type gets its own pre-parse call.
bool PreParseAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    CModelAttributeGroups groups(factory);
    bool result = true;
    if (IsScriptAction(attributes)) {
        groups.AddRequiredIds(attributes.GetValue("requires"), nullptr);
        groups.AddRequiredIds(attributes.GetValue("requires"), &factory.GetExposedSet());
    } else {
        const std::string type(Text(attributes, "type"));
        if (const SActionFactoryEntry* entry = factory.FindActionFactory(type.c_str())) {
            result = PreParseCustomAction(*entry, attributes);
        } else {
            LogError(factory, type + ": unkown action type");
            result = false;
        }
    }
    // The identifier rule of the pre-parse pass.
    const char* id = attributes.GetValue("id");
    const bool exposed = Containers::IsAttributeTrue(attributes, "exposed");
    // An exposed or persistent action counts as required even if no element names it. With id
    // "save" and persistent true, "save" enters the required set, and the parse pass then builds
    // the action instead of skipping it. Only an exposed id also enters the exposed set. This
    // happens after an error above too.
    if (id != nullptr && (exposed || Containers::IsAttributeTrue(attributes, "persistent")))
        factory.GetRequiredSet().Add(id);
    if (id != nullptr && exposed)
        factory.GetExposedSet().Add(id);
    return result;
}

// ---------------------------------------------------------------------------------------------
// FUNCTION_INVOKE_ACTION.

// The text between the quotes of a quoted literal ("'" first and last, two characters at least).
bool ReadQuotedLiteral(std::string_view url, std::string& literal)
{
    // The size check comes first because a single quote is both first and last character, and size
    // minus 2 would wrap around. 'abc' has five characters and yields the three from position 1;
    // '' yields an empty literal. Quotes further inside are kept as they are, and on false the
    // output is left alone.
    if (url.size() < 2 || url.front() != '\'' || url.back() != '\'')
        return false;
    literal = std::string(url.substr(1, url.size() - 2));
    return true;
}

bool StartFunctionInvokeAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == '\0') {
        LogError(factory, "Cannot create action, id field is empty.");
        return false;
    }
    // This comes before the checks of function and arg_url, so mistakes in those two are reported
    // only for an action that something requires.
    if (!factory.GetRequiredSet().Contains(id))
        return true;
    const std::string function(Text(attributes, "function"));
    if (function.empty()) {
        LogError(factory, "Cannot create action, 'function' field is empty.");
        return false;
    }
    if (function != "OpenUrl") {
        LogError(factory, function + ": unkown function");
        return false;
    }
    const char* url = attributes.GetValue("arg_url");
    if (url == nullptr) {
        LogError(factory, "Cannot create action, 'arg_url' field is empty.");
        return false;
    }
    ISkinModel& model = factory.GetSkinModel();
    auto* command = new COpenUrlFunctionWrapperCommand(nullptr, &model.GetObjects());
    model.AddDisconnectable(command, 0);
    std::string literal;
    // A quoted arg_url is a fixed text: it is wrapped in a string object that the model owns, and
    // the command is connected to it at once. Other text is taken as a reference, and the factory
    // is asked to make the connection through its queue.
    if (ReadQuotedLiteral(url, literal)) {
        auto* text = new DataModel::Objects::CCaptureString(literal.c_str());
        model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<DataModel::Objects::CCaptureString>(text));
        command->Connect(*text);
    } else {
        factory.QueueConnectByRef(command, &COpenUrlFunctionWrapperCommand::Connect, url);
    }
    return model.AddAction(id, new CAction(command, true), &factory.GetRequiredSet(), 1);
}

// ---------------------------------------------------------------------------------------------
// ACTION_TRIGGER.

// The script action of a trigger with a script (owned by the model), or null.
CAction* NewTriggerScriptAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* script = attributes.GetValue("script");
    if (script == nullptr || *script == '\0')
        return nullptr;
    IAppScriptEngine* engine = factory.GetScriptEngine();
    if (engine == nullptr) {
        LogError(factory, kNoScriptEngine);
        return nullptr;
    }
    if (!factory.IsPreParsed())
        CModelAttributeGroups(factory).AddRequiredIds(attributes.GetValue("requires"), &factory.GetExposedSet());
    if (!factory.IsPreCompilation() && !factory.AcceptsScriptText("ACTION_TRIGGER"))
        return nullptr;
    // The script of a trigger has no id of its own, so the command gets a null name, and the
    // element name stands in for the id when the text is checked above.
    Core::ICommand* command = factory.IsPreCompilation() ? nullptr : NewScriptCommand(factory, *engine, script, nullptr);
    auto* action = new CAction(command, true);
    // The model keeps the action, because several triggers may point to it and none of them owns
    // it.
    factory.GetSkinModel().AddDisconnectable(action, 1);
    return action;
}

// The condition of a trigger (owned by the model), or null; false for an invalid formula.
bool NewTriggerCondition(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, CFormulaParam*& condition)
{
    condition = nullptr;
    const char* text = attributes.GetValue("condition_formula");
    // No formula is not an error: the condition stays null, and a trigger with a null condition
    // fires on each event. An attribute that is present but empty is different, as it goes to the
    // parser.
    if (text == nullptr)
        return true;
    Math::TIParametrizedFunction<Math::IConstant>* formula = Math::CFormulaParser().ParseParametrizedConstant(text);
    if (formula == nullptr) {
        LogError(factory, "Cannot create action trigger, invalid condition formula.");
        return false;
    }
    condition = new CFormulaParam(formula);
    // The formula's parameters are bound through the factory's queue, so the condition must not be
    // evaluated while this handler runs.
    QueueFormulaBinding(factory, *condition);
    factory.GetSkinModel().AddDisconnectable(condition, 1);
    return true;
}

// event_ids wins when it is not empty, and event_id is ignored then. Either one is split as a
// list, so event_id may also name several events. The temporary string lives until the whole
// statement ends, which covers the callbacks.
std::vector<std::string> TriggerEvents(const IConstNamedAttributes& attributes)
{
    std::vector<std::string> events;
    const std::string_view list = Text(attributes, "event_ids");
    ForEachListItem(std::string(list.empty() ? Text(attributes, "event_id") : list).c_str(),
                    [&events](const std::string& item) { events.push_back(item); });
    return events;
}

// Makes one trigger for each event, since a trigger listens to a single provider. Two events give
// two triggers that share the same script action and the same condition object, so a change to
// either object affects both.
bool StartActionTrigger(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    if (Text(attributes, "action_id").empty() && Text(attributes, "script").empty()) {
        LogError(factory, "Cannot create action trigger: empty 'action_id' and 'script' attributes.");
        return false;
    }
    if (Text(attributes, "event_id").empty() && Text(attributes, "event_ids").empty()) {
        LogError(factory, "Cannot create action trigger: 'event_id' field is empty.");
        return false;
    }
    CAction* scriptAction = NewTriggerScriptAction(factory, attributes);
    CFormulaParam* condition = nullptr;
    const bool result = NewTriggerCondition(factory, attributes, condition);
    ISkinModel& model = factory.GetSkinModel();
    const std::string actionId(Text(attributes, "action_id"));
    for (const std::string& eventId : TriggerEvents(attributes)) {
        auto* trigger = new CActionTrigger(model.GetThreadInvoker(), factory.GetUserCapture());
        model.AddLink(trigger, 1);
        trigger->SetAsynchronous(Containers::IsAttributeTrue(attributes, "async"));
        trigger->SetCondition(condition);
        // A script action already exists and is set directly, and action_id is then ignored.
        // Without one, the action is looked up by its identifier through the queue.
        if (scriptAction != nullptr)
            trigger->SetAction(scriptAction);
        else
            factory.QueueConnect(trigger, &CActionTrigger::SetAction, actionId.c_str());
        // Queued like the action above. SetEventProvider is what registers the listener, and the
        // asynchronous flag and the condition are already in place by then.
        factory.QueueConnect(trigger, &CActionTrigger::SetEventProvider, eventId.c_str());
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// TIMER.

bool StartTimer(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    // The id is needed because the name of the timer's event is derived from it below.
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == '\0') {
        LogError(factory, "Cannot create timer, id field is empty.");
        return false;
    }
    ISkinModel& model = factory.GetSkinModel();
    auto* timer = new CAppEngineTimer(model.GetTimerProvider(), model.GetThreadInvoker(), &model);
    CModelAttributeGroups groups(factory);
    bool result = groups.ExposeEnabled(*timer, attributes, "");
    // Called before && for the same reason as in StartScriptAction: the refresh time is read even
    // if the enabled state failed, and the timer is still linked to the model.
    result = groups.ExposeRefreshTime(*timer, attributes, nullptr) && result;
    // The timer repeats unless the attribute is explicitly false; leaving it out keeps it
    // repeating.
    timer->SetRepeats(!Containers::IsAttributeFalse(attributes, "repeats"));
    // A timer with id "blink" publishes its event as "blink.elapsed", the name an ACTION_TRIGGER
    // gives in event_id to react to it.
    const std::string elapsedId = std::string(id) + ".elapsed";
    (void)model.AddEventProvider(elapsedId.c_str(), &timer->GetElapsedEvent(), nullptr, 0);
    model.AddLink(timer, 1);
    return result;
}

} // namespace

void AddActionElements(CModelElementTable& table)
{
    table.SetParseHandlers("FUNCTION_INVOKE_ACTION", &StartFunctionInvokeAction);
    table.SetParseHandlers("ACTION", &StartAction);
    // Without this handler, exposed and persistent script actions that no other element requires
    // would not be in the required set after a pre-parse pass and would be skipped.
    table.SetPreParseHandlers("ACTION", &PreParseAction);
    table.SetParseHandlers("ACTION_TRIGGER", &StartActionTrigger);
    table.SetParseHandlers("TIMER", &StartTimer);
}

} // namespace Vesk::AppEngine
