/*
 * Turns value elements of a skin into data-model objects, one handler per element. The handlers
 * share one course: check the attributes they cannot do without, skip an id nobody requires,
 * create and fill the object, register it in the skin model under its id, then record persistence
 * and exposure. What depends on other objects, a formula's binding and an animator's target, is
 * only queued on the factory. True therefore means created or skipped, while false can also mean
 * that the object was registered but some of its attributes could not be read.
 */
#include "framework/appengine/model/ValueElements.h"

#include <cstring>
#include <memory>

#include "framework/appengine/model/CEventConnector.h"
#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/FormulaBinding.h"
#include "framework/appengine/model/ModelElementContract.h"
#include "framework/appengine/model/ModelElementTable.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureParamAnimation.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/FormulaCaptureObjects.h"
#include "framework/math/CFormulaParser.h"
#include "framework/scripting/IAppScriptEngine.h"

namespace Vesk::AppEngine {

namespace {

using Containers::IConstNamedAttributes;

// "on_value_changed_script": a script command named after the parameter, run on each change of
// its value from now on. No engine, a pre-compilation build or a command the engine cannot make is
// not an error of the element.
void AttachValueChangedScript(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* id,
                              DataModel::Objects::CCaptureParam& param)
{
    const char* script = attributes.GetValue("on_value_changed_script");
    // The cheap refusals come first, so the engine is asked to make a command only when script
    // text exists and scripts may run in this build.
    if (script == nullptr || factory.IsPreCompilation())
        return;
    IAppScriptEngine* engine = factory.GetScriptEngine();
    if (engine == nullptr || !factory.AcceptsScriptText("on_value_changed_script"))
        return;
    const CSkinParser& parser = factory.GetParser();
    Core::ICommand* command =
        engine->CreateScriptCommand(script, id, parser.GetCurrentFilePath(), parser.GetCurrentLineNumber() - 1);
    if (command == nullptr)
        return;
    ISkinModel& model = factory.GetSkinModel();
    // The listener is added by reference below, so the command needs an owner that outlives this
    // function: the model takes it, wrapped in the adapter. The connector then gives the model the
    // pair of provider and command.
    model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<Core::ICommand>(command));
    Core::IEventProvider& changed = param.GetValueChangedEventProvider();
    changed.AddListenerRef(*command);
    model.AddDisconnectable(new CEventConnector(&changed, command), 1);
}

// The value type PARAM_ANIMATOR forces: "boolean" 0, "integer" and "enumeration" 1, any other
// non-empty text 2; -1 (keep the target's) when absent or empty.
std::int32_t ForcedValueType(const char* type)
{
    if (type == nullptr || *type == '\0')
        return -1;
    // The comparisons are exact, so "Boolean" or "int" matches neither test and falls through to
    // the continuous type.
    if (std::strcmp(type, "boolean") == 0)
        return DataModel::Objects::kParamBoolean;
    if (std::strcmp(type, "integer") == 0 || std::strcmp(type, "enumeration") == 0)
        return DataModel::Objects::kParamInteger;
    return DataModel::Objects::kParamContinuous;
}

} // namespace

bool StartParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, "Cannot create parameter, id field is empty."))
        return false;
    // Not an error: a param that nothing requires is skipped with success before anything is
    // allocated.
    if (!IsRequiredId(factory, id))
        return true;
    ISkinModel& model = factory.GetSkinModel();
    auto* param = new DataModel::Objects::CCaptureParam();
    // Clipping stays on unless the attribute says "false".
    param->SetClipValue(!Containers::AttributeEquals(attributes, "clip_value", "false"));
    CModelAttributeGroups groups(factory);
    const bool infoRead = groups.ReadParamInfoAttributes(param->GetInfoRecord(), attributes, "");
    // Must follow the reading of the info attributes, which can change the default. Done earlier,
    // the param would start from the default of an untouched info record.
    param->SetValue(param->GetInfo().GetDefault());
    if (!model.AddCaptureParam(id, param, &factory.GetRequiredSet(), 1))
        return false;
    AddPersistentAndExposed(factory, attributes, id);
    // Tested only here, so a param with unreadable info attributes is still registered and
    // recorded, but the element reports failure and gets no script.
    if (!infoRead)
        return false;
    // Attached last, so setting the default value above does not run the script.
    AttachValueChangedScript(factory, attributes, id, *param);
    return true;
}

// Unlike the other handlers, this one obtains the formula before it asks whether the id is
// required. A missing or invalid formula is thus reported even for a param nobody uses, and a
// valid one that is not needed is freed by the unique_ptr on return.
bool StartFormulaParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, "Cannot create param, id field is empty."))
        return false;
    const char* text = attributes.GetValue("formula");
    // The pre-parse pass parsed the same text already, as a rule.
    std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula = factory.GetPreParsedFormulas().Take(text);
    // Parses only when no pre-parsed formula was found. Without a "formula" attribute the pointer
    // stays null and ends in the error below.
    if (!formula && text != nullptr)
        formula.reset(Math::CFormulaParser().ParseParametrizedConstant(text));
    if (!formula) {
        if (factory.GetMessageLog() != nullptr)
            factory.GetMessageLog()->Log(0, "Cannot create param, invalid formula.", 0);
        return false;
    }
    if (!IsRequiredId(factory, id))
        return true;
    // Ownership moves to the param here; until this point the unique_ptr covers the early returns.
    auto* param = new DataModel::Objects::CFormulaParam(formula.release());
    CModelAttributeGroups groups(factory);
    const bool infoRead = groups.ReadParamInfoAttributes(param->GetInfoRecord(), attributes, "");
    if (!factory.GetSkinModel().AddConstParamWrapper(id, param, &factory.GetRequiredSet(), 1))
        return false;
    AddPersistentAndExposed(factory, attributes, id);
    // Queued only after registration succeeded, so no binding is queued for a param the model
    // turned down. It is queued even when some info attributes could not be read.
    QueueFormulaBinding(factory, *param);
    return infoRead;
}

bool StartParamAnimator(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    const char* target = attributes.GetValue("param_id");
    if (id == nullptr || *id == '\0' || target == nullptr || *target == '\0') {
        if (factory.GetMessageLog() != nullptr)
            factory.GetMessageLog()->Log(0, "Cannot create parameter animator, id or param_id field is empty.", 0);
        return false;
    }
    if (!IsRequiredId(factory, id))
        return true;
    ISkinModel& model = factory.GetSkinModel();
    // The animation takes the timer provider by reference, so a model without one cannot have
    // animators and the element fails before the object is created.
    if (model.GetTimerProvider() == nullptr)
        return false;
    auto* animator = new DataModel::Objects::CCaptureParamAnimation(*model.GetTimerProvider());
    CModelAttributeGroups groups(factory);
    (void)groups.ReadMetadataAttributes(animator->GetInfoRecord(), attributes, "");
    const std::int32_t forced = ForcedValueType(attributes.GetValue("type"));
    animator->SetForcedValueType(forced);
    // The guard keeps -1 away from the unsigned parameter, where it would become 4294967295. With
    // "enumeration" both the animator and its info record get 1; with no type the info record
    // keeps its value type.
    if (forced >= 0)
        animator->GetInfoRecord().SetValueType(static_cast<std::uint32_t>(forced));
    if (!model.AddParamWrapper(id, animator, &factory.GetRequiredSet(), 1))
        return false;
    AddPersistentAndExposed(factory, attributes, id);
    model.AddLink(animator, 0);
    // The target is passed by its id and looked up when the command runs, so the element named by
    // param_id need not have been parsed yet.
    factory.QueueConnectByRef<DataModel::Objects::CCaptureParamAnimation, DataModel::ICaptureParam>(
        animator, &DataModel::Objects::CCaptureParamAnimation::Connect, target);
    // Both calls run before their results are combined, so a failure with the refresh time does
    // not keep the enabled state from being exposed.
    const bool refresh = groups.ExposeRefreshTime(*animator, attributes, nullptr);
    const bool enabled = groups.ExposeEnabled(*animator, attributes, "");
    // -1 stands for "not given", so writing duration_ms="-1" equals leaving it out, while 0 is
    // passed on to the animator.
    const int duration = Containers::GetAttributeInt(attributes, "duration_ms", -1);
    if (duration != -1)
        animator->SetAnimationDuration(duration);
    return refresh && enabled;
}

bool StartString(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, "Cannot create string, id field is empty."))
        return false;
    if (!IsRequiredId(factory, id))
        return true;
    auto* string = new DataModel::Objects::CCaptureString();
    CModelAttributeGroups groups(factory);
    const bool metadata = groups.ReadMetadataAttributes(string->GetInfoRecord(), attributes, "");
    // Without the attribute the info record keeps its own default. Either way the string starts
    // with whatever default the record holds afterwards.
    if (const char* text = attributes.GetValue("default"))
        string->GetInfoRecord().SetDefault(text);
    string->SetValue(string->GetInfo().GetDefault());
    (void)factory.GetSkinModel().AddString(id, string, &factory.GetRequiredSet(), 1);
    AddPersistentAndExposed(factory, attributes, id);
    return metadata;
}

bool StartProperty(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, "Cannot create property, id field is empty."))
        return false;
    if (!IsRequiredId(factory, id))
        return true;
    ISkinModel& model = factory.GetSkinModel();
    // The object gets the model's property factory and no start value; only its metadata comes
    // from the attributes.
    auto* property = new DataModel::Objects::CCaptureCustomProperty(model.GetPropertyFactory());
    CModelAttributeGroups groups(factory);
    const bool metadata = groups.ReadMetadataAttributes(property->GetInfoRecord(), attributes, "");
    (void)model.AddCustomProperty(id, property, &factory.GetRequiredSet(), 1);
    AddPersistentAndExposed(factory, attributes, id);
    return metadata;
}

// An element reaches its handler only through the name given here, so a new value element needs an
// entry as well as a function.
void AddValueElements(CModelElementTable& table)
{
    table.SetParseHandlers("PARAM", &StartParam);
    table.SetParseHandlers("FORMULA_PARAM", &StartFormulaParam);
    table.SetParseHandlers("PARAM_ANIMATOR", &StartParamAnimator);
    table.SetParseHandlers("STRING", &StartString);
    table.SetParseHandlers("PROPERTY", &StartProperty);
}

} // namespace Vesk::AppEngine
