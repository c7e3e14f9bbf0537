// The "midi." objects (the last control message and the control settings of the parameters),
// the learn switches and the enabled states of the editor's actions.
#include <memory>
#include <string>

#include "audio/plugin/IPluginGUIConnections.h"
#include "audio/plugin/midicontrol/CConstMIDICCMessageTimerProxy.h"
#include "audio/plugin/midicontrol/CMIDICCSetting.h"
#include "audio/plugin/midicontrol/CMIDIController.h"
#include "audio/plugin/midicontrol/CMIDILearner.h"
#include "audio/plugin/skingui/ControllerWrapperKinds.h"
#include "audio/plugin/skingui/PublishContext.h"
#include "audio/plugin/skingui/PublishDSPObjects.h"
#include "framework/appengine/model/SkinModelObjectFaces.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/core/TOwnership.h"
#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::Audio::Plugin {

namespace {

using namespace DataModel::Objects;
using PublishDetail::CObjectId;
using PublishDetail::CPublishContext;
using PublishDetail::EnumText;
using PublishDetail::MakeInfo;
using PublishDetail::WholeNumberText;

// Publishes MIDI state into a skin model as named parameters: a wrapper reads and writes a live
// object through member-function pointers, and parameters are added only when the skin's filter
// wants their id. PublishMIDIObjects turns the controller's input and output settings into six
// parameters apiece and puts the last message behind a timer proxy. PublishMIDILearnSwitches gives
// a setting an on/off learner, and PublishEnabledState mirrors an action's enabled flag. Settings
// are matched to parameters by index to get names and ranges. The wrappers are built on plain
// pointers, so the controller's settings and the actions must outlive them.
template <class T>
using TSettingParam = DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, T, T,
                                                      DataModel::DefaultGetValueConverter<T, double, T>>;
using CMessageField = DataModel::TConstCaptureValueWrapper<CConstMIDICCMessageTimerProxy, IConstParamInfo, CParamInfo, int,
                                                           DataModel::DefaultGetValueConverter<int, double, double>>;

// Answers null when there is no parameter list or the list is shorter than the settings, so
// callers must accept a setting without a parameter. Only the upper bound is tested: index must
// not be negative, which holds for the loops here because they count up from 0. The result points
// into the parameter list and is not a copy.
const IConstParamInfo* ParamInfoAt(const IPluginGUIConnections& connections, bool input, int index)
{
    if (input) {
        const CMIDIControl::CInputParams* params = connections.GetInputParams();
        return params != nullptr && index < params->GetCount() ? &params->GetAt(index).GetInfo() : nullptr;
    }
    const CMIDIControl::COutputParams* params = connections.GetOutputParams();
    return params != nullptr && index < params->GetCount() ? &params->GetAt(index).GetInfo() : nullptr;
}

// The learner of a skin's learn switch: learning turns the setting's MIDI on, and the instance's
// own settings on in place of the global ones, as the MIDI learn menu does, so that the controller
// it learns drives the parameter.
class CSwitchLearner final : public CMIDILearner {
public:
    // useGlobal may be null, and then learning leaves the global/own choice alone. The setting and
    // the switch are held by reference and pointer, so both must outlive the learner.
    CSwitchLearner(IConstMIDICCMessage& message, IMIDICCSetting& setting, Core::TIValue<bool>* useGlobal)
        : CMIDILearner(message, setting, true), m_setting(setting), m_useGlobal(useGlobal)
    {
    }
    void SetEnabled(bool enabled) override
    {
        // Only the step from off to on changes the settings. Enabling twice does not force them
        // again, and switching off does not put the earlier values back.
        if (enabled && !IsEnabled()) {
            if (m_useGlobal != nullptr)
                m_useGlobal->SetValue(false);
            m_setting.SetMIDIEnabled(true);
        }
        // The base call comes last: IsEnabled above must still answer the old state, and the
        // setting is already switched on when learning starts.
        CMIDILearner::SetEnabled(enabled);
    }

private:
    IMIDICCSetting& m_setting;
    Core::TIValue<bool>* m_useGlobal;
};

// Never answers null: a missing parameter and a parameter without a name both give "", so the
// result can go straight into a std::string.
const char* ParamName(const IConstParamInfo* info)
{
    const char* name = info != nullptr ? info->GetName() : nullptr;
    return name != nullptr ? name : "";
}

// The parameter's name followed by what names one of its objects.
std::string Named(const char* name, const char* what)
{
    return std::string(name) + what;
}

// The description is made only for a parameter the skin wants (most of a controller's settings
// are never shown).
template <class T, class Getter, class Setter, class MakeDescription>
void AddSettingParam(const CPublishContext& context, const char* id, IMIDICCSetting& setting, Getter getter, Setter setter,
                     const MakeDescription& makeInfo, const CDSPObjectCommands& commands, Core::ICommand* own)
{
    // The test comes before the wrapper is allocated and makeInfo is run, so an unwanted id costs
    // no description text.
    if (!context.Wants(id))
        return;
    auto wrapper = std::make_unique<TSettingParam<T>>(&setting, getter, setter, setting.GetChangedEventProvider(), nullptr);
    // makeInfo runs here, before this function returns. That is why callers may pass lambdas that
    // capture their locals by reference.
    wrapper->GetInfoRecord().CopyFrom(makeInfo());
    (void)context.AddParam(id, std::move(wrapper), false, commands.onPersistentChange, commands.onPersistentNonTriggerChange,
                           own);
}

// The six objects of one control setting under its id stem: channel, type, number, min, max,
// enabled.
void PublishSetting(const CPublishContext& context, CObjectId& id, IMIDICCSetting& setting, const IConstParamInfo* paramInfo,
                    const CDSPObjectCommands& commands, Core::ICommand* own)
{
    using S = IMIDICCSetting;
    // Without a parameter the name is empty and the objects are still published, with a
    // description such as " Channel" that starts with the blank.
    const char* name = ParamName(paramInfo);
    AddSettingParam<int>(
        context, id.With(".channel"), setting, &S::GetChannel, &S::SetChannel,
        [&] { return MakeInfo(kParamInteger, Named(name, " Channel").c_str(), 0.0, 16.0, 0.0, nullptr, WholeNumberText()); },
        commands, own);
    // The value is the enumerator itself, converted through double by the wrapper; the display
    // names only supply the text shown for it.
    AddSettingParam<S::EEventTrigger>(
        context, id.With(".type"), setting, &S::GetType, &S::SetType,
        [&] {
            return MakeInfo(kParamInteger, Named(name, " Ctrl Type").c_str(), 0.0, 8.0, 0.0, nullptr,
                            EnumText(CMIDICCSetting::GetTypeDisplayNames()));
        },
        commands, own);
    // 16383 is 2^14 - 1, the largest 14-bit number, so this range is wider than the 0 to 127 of
    // the last message's number below.
    AddSettingParam<int>(
        context, id.With(".cc"), setting, &S::GetNumber, &S::SetNumber,
        [&] { return MakeInfo(kParamInteger, Named(name, " Ctrl #").c_str(), 0.0, 16383.0, 0.0, nullptr, WholeNumberText()); },
        commands, own);
    // The range of the parameter the setting drives, under the bound's name.
    const auto range = [&](const char* bound) {
        // The whole description is copied so that min and max share the parameter's own range and
        // text; only the name differs. A parameter "Cutoff" gives "Cutoff min" and "Cutoff max".
        // Without a parameter a default description is used.
        CParamInfo info = paramInfo != nullptr ? CParamInfo(*paramInfo) : CParamInfo();
        info.SetName(Named(name, bound).c_str());
        return info;
    };
    AddSettingParam<double>(
        context, id.With(".min"), setting, &S::GetMin, &S::SetMin, [&] { return range(" min"); }, commands, own);
    AddSettingParam<double>(
        context, id.With(".max"), setting, &S::GetMax, &S::SetMax, [&] { return range(" max"); }, commands, own);
    AddSettingParam<bool>(
        context, id.With(".enabled"), setting, &S::IsMIDIEnabled, &S::SetMIDIEnabled,
        [&] { return MakeInfo(kParamBoolean, Named(name, " Enabled").c_str(), 0.0, 1.0, 0.0, nullptr, EnumText("Off;On")); },
        commands, own);
}

// The published objects keep pointing at proxy, so the caller has to keep it alive after this
// returns.
void PublishLastMessage(const CPublishContext& context, CConstMIDICCMessageTimerProxy& proxy)
{
    AppEngine::ISkinModel& model = context.Model();
    // Not filtered: a skin may always change how often the last message refreshes.
    auto* object = new Runtime::CDynamicObject();
    object->AddMemberPointer<Core::IRefreshTime>(&proxy, AppEngine::kRefreshTimeId, false);
    // The object is deleted here only when the model refuses it; once accepted it belongs to the
    // model.
    if (!model.GetObjects().Add("midi.last_message", object, true))
        delete object;
    // A row lists min, default, max, while MakeInfo takes min, max, default. The channel row 1, 1,
    // 16 therefore reaches MakeInfo as 1, 16, 1. Keep the two orders apart when adding a row.
    struct SField {
        const char* id;
        const char* name;
        int (CConstMIDICCMessageTimerProxy::*getter)() const;
        double min;
        double defaultValue;
        double max;
    };
    const SField fields[] = {{"midi.last_message.channel", "Channel", &CConstMIDICCMessageTimerProxy::GetChannel, 1.0, 1.0, 16.0},
                             {"midi.last_message.cc", "CC", &CConstMIDICCMessageTimerProxy::GetNumber, 0.0, 0.0, 127.0}};
    for (const SField& field : fields) {
        if (!context.Wants(field.id))
            continue;
        // Reads and change events come from the timer proxy and not from the controller's message,
        // so the skin sees changes at the proxy's refresh rate.
        auto wrapper = std::make_unique<CMessageField>(&proxy, field.getter, proxy.GetChangedEventProvider(), nullptr);
        wrapper->GetInfoRecord().CopyFrom(MakeInfo(kParamInteger, field.name, field.min, field.max, field.defaultValue));
        (void)model.AddConstParam(field.id, wrapper.release(), context.Filter(), 1);
    }
}

} // namespace

void PublishDetail::PublishMIDIObjects(const IPluginGUIConnections& connections, const CPublishContext& context,
                                       const CDSPObjectCommands& commands)
{
    CMIDIController* controller = connections.GetMIDIController();
    if (controller == nullptr)
        return;
    AppEngine::ISkinModel& model = context.Model();
    const DataModel::IConstObjectInfo* info = connections.GetMIDIControllerInfo();
    if (info != nullptr && context.Wants("dsp.controller"))
        (void)model.ExposeMetadata("dsp.controller", info->GetFactory(), context.Filter());
    // Without a timer provider the last message is left out, but the control settings below are
    // still published.
    if (System::ITimerProvider* timers = model.GetTimerProvider(); timers != nullptr) {
        auto proxy = std::make_unique<CConstMIDICCMessageTimerProxy>(controller->GetLastMessage(), *timers);
        // Publishing before handing over ownership works because moving the unique_ptr leaves the
        // proxy at its address, so the pointers given out here stay valid.
        PublishLastMessage(context, *proxy);
        (void)context.Own(std::move(proxy));
    }
    auto& inputs = controller->GetInputCCSettings();
    // The index does double duty: it forms the object id and finds the parameter that the setting
    // drives. Outputs below follow the same scheme with their own change command.
    for (int i = 0; i < inputs.GetCount(); ++i) {
        CObjectId id("midi.input", i);
        PublishSetting(context, id, inputs.GetAt(i), ParamInfoAt(connections, true, i), commands,
                       commands.onInputMIDISettingChange);
    }
    auto& outputs = controller->GetOutputCCSettings();
    for (int i = 0; i < outputs.GetCount(); ++i) {
        CObjectId id("midi.output", i);
        PublishSetting(context, id, outputs.GetAt(i), ParamInfoAt(connections, false, i), commands,
                       commands.onOutputMIDISettingChange);
    }
}

void PublishMIDILearnSwitches(const IPluginGUIConnections& connections, AppEngine::ISkinModel& model,
                              const AppEngine::ISkinModelExposure* wanted, IConstMIDICCMessage& message)
{
    CMIDIController* controller = connections.GetMIDIController();
    if (controller == nullptr)
        return;
    const CPublishContext context(model, wanted, false);
    // Inputs and outputs differ only in the settings list, the id prefix, the global switch and
    // the parameter list, and all four are chosen by this flag.
    for (bool input : {true, false}) {
        auto& settings = input ? controller->GetInputCCSettings() : controller->GetOutputCCSettings();
        for (int i = 0; i < settings.GetCount(); ++i) {
            CObjectId ids(input ? "dsp.input" : "dsp.output", i);
            const char* id = ids.With("_midi_learn");
            if (!context.Wants(id))
                continue;
            // The learner gets the switch of its own direction, so learning an input leaves the
            // outputs' choice of global settings untouched.
            auto owned = std::make_unique<CSwitchLearner>(message, settings.GetAt(i),
                                                          input ? connections.GetUseGlobalInputCCSettings()
                                                                : connections.GetUseGlobalOutputCCSettings());
            CMIDILearner* learner = owned.get();
            // The member pointers name the base class, but SetEnabled is overridden, so a click in
            // the skin reaches CSwitchLearner and its extra steps.
            auto wrapper = std::make_unique<WrapperKinds::CEnableSwitch>(
                learner, &CMIDILearnerBase::IsEnabled, &CMIDILearnerBase::SetEnabled, learner->GetEnableEventProvider(), nullptr);
            const std::string name = Named(ParamName(ParamInfoAt(connections, input, i)), " MIDI Learn");
            wrapper->GetInfoRecord().CopyFrom(MakeInfo(kParamBoolean, name.c_str(), 0.0, 1.0, 0.0, nullptr, EnumText("Off;On")));
            (void)model.AddParam(id, wrapper.release(), wanted, 1);
            (void)context.Own(std::move(owned));
        }
    }
}

// Answers false when nothing was published: a null action id, an id the skin does not want, or a
// refusal by the model. A null wanted list means no filter.
bool PublishEnabledState(AppEngine::ISkinModel& model, const char* actionId, IConstAction& action,
                         const AppEngine::ISkinModelExposure* wanted)
{
    // A null id is replaced by "" only because std::string must not be built from null; the next
    // test rejects it. An id "play" becomes "play.enabled".
    const std::string id = std::string(actionId != nullptr ? actionId : "") + ".enabled";
    if (actionId == nullptr || (wanted != nullptr && !wanted->Contains(id.c_str())))
        return false;
    auto state = std::make_unique<WrapperKinds::CEnabledState>(&action, &Core::IConstEnable::IsEnabled,
                                                               action.GetEnableEventProvider(), nullptr);
    // The default is the action's state at this moment: 1 if it is enabled now, otherwise 0. Later
    // changes arrive through the action's enable event.
    state->GetInfoRecord().CopyFrom(
        MakeInfo(kParamBoolean, id.c_str(), 0.0, 1.0, action.IsEnabled() ? 1.0 : 0.0, nullptr, EnumText("disabled;enabled")));
    return model.AddConstParam(id.c_str(), state.release(), wanted, 1);
}

} // namespace Vesk::Audio::Plugin
