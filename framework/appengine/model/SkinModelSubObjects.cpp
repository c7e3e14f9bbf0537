#include "framework/appengine/model/SkinModelSubObjects.h"

#include <limits>

#include "framework/appengine/model/CCapturingParam.h"
#include "framework/appengine/model/CParamInfoFields.h"
#include "framework/appengine/model/CStringLength.h"
#include "framework/appengine/model/ModelObjectBuilders.h"
#include "framework/core/coreutilities/CJoinedText.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/TConstCaptureValueWrapper.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureParamToStringLink.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CEnumToText.h"

namespace Vesk::AppEngine {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::CStringInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;

template <class T, class S = T>
using TConvert = DataModel::DefaultGetValueConverter<T, S, T>;

// Read-only sub-objects over a getter of the information (or of another object).
template <class Object>
using TConstParamField = DataModel::TConstCaptureValueWrapper<Object, IConstParamInfo, CParamInfo, double, TConvert<double>>;
template <class Object>
using TConstStringField =
    DataModel::TConstCaptureValueWrapper<Object, IConstStringInfo, CStringInfo, const char*, TConvert<const char*>>;
using CLengthParam = DataModel::TConstCaptureValueWrapper<CStringLength, IConstParamInfo, CParamInfo, int,
                                                          DataModel::DefaultGetValueConverter<int, double, int>>;
using CRunningParam = DataModel::TConstCaptureValueWrapper<DataModel::Objects::IConstAction, IConstParamInfo, CParamInfo, bool,
                                                           DataModel::DefaultGetValueConverter<bool, double, bool>>;
// Editable sub-objects over the fields of a parameter's information.
using CEditableParamField =
    DataModel::TCaptureValueWrapper<CParamInfoFields, IConstParamInfo, CParamInfo, double, double, TConvert<double>>;
using CEditableStringField = DataModel::TCaptureValueWrapper<CParamInfoFields, IConstStringInfo, CStringInfo, const char*,
                                                             const char*, TConvert<const char*>>;

constexpr double kUnbounded = std::numeric_limits<double>::max();

std::string Label(const DataModel::IConstObjectInfo& info, const char* word)
{
    return std::string(info.GetName()) + word;
}

// An object made for a sub-object: published with its parts through the builder of its kind,
// then its own ".value_changed".
template <class Face>
bool PublishWithEvent(ISkinModel& model, const std::string& name, Face* object,
                      Runtime::IDynamicObject* (*build)(const CModelObjectBuildContext&, Face*, bool), COwnedParts parts,
                      const ISkinModelExposure* filter)
{
    if (!PublishMade(model, name, build(MakeBuildContext(model), object, false), std::move(parts)))
        return false;
    return ExposeValueChanged(model, name.c_str(), *object, filter);
}

bool PublishConstParam(ISkinModel& model, const std::string& name, DataModel::IConstCaptureParam* param, COwnedParts parts,
                       const ISkinModelExposure* filter)
{
    return PublishWithEvent(model, name, param, &CreateConstParamObject, std::move(parts), filter);
}

bool PublishConstString(ISkinModel& model, const std::string& name, DataModel::IConstCaptureString* string, COwnedParts parts,
                        const ISkinModelExposure* filter)
{
    return PublishWithEvent(model, name, string, &CreateConstStringObject, std::move(parts), filter);
}

// One information entry: a dynamic object answering only the information's face.
bool ExposeInfoEntry(ISkinModel& model, const char* id, const char* suffix, const IConstParamInfo& info,
                     const ISkinModelExposure* filter, bool& published)
{
    published = FilterAccepts(filter, id, suffix);
    if (!published)
        return true;
    const std::string name = SubObjectName(id, suffix);
    auto* object = new Runtime::CDynamicObject();
    object->AddMemberPointer(const_cast<IConstParamInfo*>(&info), Runtime::TTypeInfo<IConstParamInfo>::Id(), false);
    return PublishMade(model, name, object, {});
}

// A read-only parameter field of I: value by getter, information a copy of I renamed.
bool ExposeConstParamField(ISkinModel& model, const char* id, const char* suffix, const IConstParamInfo& info,
                           double (IConstParamInfo::*getter)() const, const char* word, const ISkinModelExposure* filter)
{
    if (!FilterAccepts(filter, id, suffix))
        return true;
    const std::string name = SubObjectName(id, suffix);
    auto* field =
        new TConstParamField<IConstParamInfo>(const_cast<IConstParamInfo*>(&info), getter, &info.GetEventProvider(), nullptr);
    CParamInfo& record = field->GetInfoRecord();
    record.CopyFrom(info);
    record.SetName(Label(info, word).c_str());
    const double value = (info.*getter)();
    if (getter == &IConstParamInfo::GetMin) {
        record.SetMax(value);
        record.SetDefault(value);
    } else if (getter == &IConstParamInfo::GetMax) {
        record.SetMin(value);
        record.SetDefault(value);
    }
    return PublishConstParam(model, name, field, OwnedParts(field), filter);
}

bool ExposeConstUnit(ISkinModel& model, const char* id, const IConstParamInfo& info, const ISkinModelExposure* filter)
{
    if (!FilterAccepts(filter, id, ".unit"))
        return true;
    const std::string name = SubObjectName(id, ".unit");
    auto* unit = new TConstStringField<IConstParamInfo>(const_cast<IConstParamInfo*>(&info), &IConstParamInfo::GetUnit,
                                                        &info.GetEventProvider(), nullptr);
    unit->GetInfoRecord().SetName(Label(info, " Unit").c_str());
    unit->GetInfoRecord().SetDefault(info.GetUnit());
    return PublishConstString(model, name, unit, OwnedParts(unit), filter);
}

// ".name" of any information: the name, re-read when the information changes.
bool ExposeConstName(ISkinModel& model, const char* id, const DataModel::IConstObjectInfo& info, const ISkinModelExposure* filter)
{
    if (!FilterAccepts(filter, id, ".name"))
        return true;
    const std::string name = SubObjectName(id, ".name");
    auto* field = new TConstStringField<DataModel::IConstObjectInfo>(const_cast<DataModel::IConstObjectInfo*>(&info),
                                                                     &DataModel::IConstObjectInfo::GetName,
                                                                     &info.GetEventProvider(), nullptr);
    field->GetInfoRecord().SetName(Label(info, " Name").c_str());
    field->GetInfoRecord().SetDefault(info.GetName());
    return PublishConstString(model, name, field, OwnedParts(field), filter);
}

// ".text_value": a string that a link keeps at the parameter's value as text.
bool ExposeTextValue(ISkinModel& model, const char* id, DataModel::IConstCaptureParam& param, const ISkinModelExposure* filter)
{
    if (!FilterAccepts(filter, id, ".text_value"))
        return true;
    const std::string name = SubObjectName(id, ".text_value");
    auto* text = new DataModel::Objects::CCaptureString();
    text->GetInfoRecord().SetName(Label(param.GetInfo(), " Value").c_str());
    if (!PublishMade(model, name, CreateConstStringObject(MakeBuildContext(model), text, false), OwnedParts(text)))
        return false;
    bool ok = ExposeValueChanged(model, name.c_str(), *text, filter);
    ok &= ExposeStringObjects(model, name.c_str(), *text, filter);
    ok &= ExposeCapturing(model, name.c_str(), *text, filter);
    ok &= model.ExposeMetadata(name.c_str(), text->GetInfo().GetFactory(), filter);
    auto* link = new DataModel::Objects::CCaptureParamToStringLink(&param, text);
    link->GetConverter().SetTemplate("{text_value}");
    link->SetEnabled(true);
    model.AddLink(link, 1);
    return ok;
}

// An editable parameter field: a copy of I with an unbounded range whose setter changes I.
bool ExposeEditableParamField(ISkinModel& model, const char* id, const char* suffix, DataModel::Objects::IParamInfo& info,
                              double (CParamInfoFields::*getter)() const, void (CParamInfoFields::*setter)(double),
                              const char* word, const ISkinModelExposure* filter)
{
    if (!FilterAccepts(filter, id, suffix))
        return true;
    const std::string name = SubObjectName(id, suffix);
    auto* fields = new CParamInfoFields(info);
    auto* field = new CEditableParamField(fields, getter, setter, &info.GetEventProvider(), nullptr);
    CParamInfo& record = field->GetInfoRecord();
    record.CopyFrom(info);
    record.SetName(Label(info, word).c_str());
    record.SetMin(-kUnbounded);
    record.SetMax(kUnbounded);
    record.SetDefault((fields->*getter)());
    return PublishWithEvent<DataModel::ICaptureParam>(model, name, field, &CreateParamObject, OwnedParts(field, fields), filter);
}

bool ExposeEditableStringField(ISkinModel& model, const char* id, const char* suffix, DataModel::Objects::IParamInfo& info,
                               const char* (CParamInfoFields::*getter)() const, void (CParamInfoFields::*setter)(const char*),
                               const char* word, const ISkinModelExposure* filter)
{
    if (!FilterAccepts(filter, id, suffix))
        return true;
    const std::string name = SubObjectName(id, suffix);
    auto* fields = new CParamInfoFields(info);
    auto* field = new CEditableStringField(fields, getter, setter, &info.GetEventProvider(), nullptr);
    field->GetInfoRecord().SetName(Label(info, word).c_str());
    field->GetInfoRecord().SetDefault((fields->*getter)());
    return PublishWithEvent<DataModel::ICaptureString>(model, name, field, &CreateStringObject, OwnedParts(field, fields),
                                                       filter);
}

} // namespace

CModelObjectBuildContext MakeBuildContext(const ISkinModel& model)
{
    CModelObjectBuildContext context;
    context.m_policy = &DataModel::CDataModelPersistencyPolicy::GetInstance();
    context.m_initFactory = model.GetPropertyFactory();
    context.m_invoker = model.GetThreadInvoker();
    return context;
}

std::string SubObjectName(const char* id, const char* suffix)
{
    return std::string(id != nullptr ? id : "") + suffix;
}

bool FilterAccepts(const ISkinModelExposure* filter, const std::string& name)
{
    return FilterAccepts(filter, name.c_str());
}

bool FilterAccepts(const ISkinModelExposure* filter, const char* id)
{
    return filter == nullptr || filter->Contains(id);
}

bool FilterAccepts(const ISkinModelExposure* filter, const char* id, const char* suffix)
{
    if (filter == nullptr)
        return true;
    // Most sub-objects are not asked for: their names are put together on the stack.
    return filter->Contains(CoreUtilities::CJoinedText{id, suffix}.c_str());
}

bool PublishMade(ISkinModel& model, const std::string& name, Runtime::IDynamicObject* dynamic, COwnedParts parts)
{
    if (!model.GetObjects().Add(name.c_str(), dynamic, true))
        return false; // the dictionary destroyed the dynamic object, the parts go with this scope
    for (std::unique_ptr<Core::IDestroy>& part : parts)
        model.AddOwnedObject(part.release());
    return true;
}

bool ExposeValueChanged(ISkinModel& model, const char* id, const Core::IValueChangedEventProvider& object,
                        const ISkinModelExposure* filter)
{
    if (!FilterAccepts(filter, id, ".value_changed"))
        return true;
    const std::string name = SubObjectName(id, ".value_changed");
    return model.AddEventProvider(name.c_str(), &object.GetValueChangedEventProvider(), filter, 0);
}

bool ExposeInfo(ISkinModel& model, const char* id, const IConstParamInfo& info, const ISkinModelExposure* filter)
{
    bool published = false;
    return ExposeInfoEntry(model, id, ".info", info, filter, published);
}

bool ExposeInfo(ISkinModel& model, const char* id, const DataModel::Objects::IConstCurveInfo& info,
                const ISkinModelExposure* filter)
{
    bool published = false;
    return ExposeInfoEntry(model, id, ".x_info", info.GetXParamInfo(), filter, published) &&
           ExposeInfoEntry(model, id, ".y_info", info.GetYParamInfo(), filter, published);
}

bool ExposeInfo(ISkinModel& model, const char* id, const DataModel::Objects::IConstSurfaceInfo& info,
                const ISkinModelExposure* filter)
{
    bool published = false;
    return ExposeInfoEntry(model, id, ".x_info", info.GetXParamInfo(), filter, published) &&
           ExposeInfoEntry(model, id, ".y_info", info.GetYParamInfo(), filter, published) &&
           ExposeInfoEntry(model, id, ".z_info", info.GetZParamInfo(), filter, published);
}

bool ExposeCapturing(ISkinModel& model, const char* id, const Core::IConstCapture& object, const ISkinModelExposure* filter)
{
    if (!FilterAccepts(filter, id, ".capturing"))
        return true;
    const std::string name = SubObjectName(id, ".capturing");
    auto* capturing = new CCapturingParam(object, SubObjectName(id, " Capturing").c_str());
    if (!PublishMade(model, name, CreateConstParamObject(MakeBuildContext(model), capturing, false), OwnedParts(capturing)))
        return false;
    // Disconnected with the model, before any object goes.
    model.AddDisconnectable(capturing, 0);
    return ExposeValueChanged(model, name.c_str(), *capturing, filter);
}

bool PublishAction(ISkinModel& model, const std::string& name, DataModel::Objects::CAction* action)
{
    return PublishMade(model, name, CreateConstActionObject(MakeBuildContext(model), action, false), OwnedParts(action));
}

bool ExposeCaptureActions(ISkinModel& model, const char* id, Core::ICapture& object, const ISkinModelExposure* filter,
                          bool withCapturing)
{
    bool ok = withCapturing ? ExposeCapturing(model, id, object, filter) : true;
    const struct {
        const char* suffix;
        const char* label;
        void (Core::ICapture::*member)();
    } actions[] = {{".BeginCapture", "Begin Capture", &Core::ICapture::BeginCapture},
                   {".EndCapture", "End Capture", &Core::ICapture::EndCapture}};
    for (const auto& entry : actions) {
        if (!FilterAccepts(filter, id, entry.suffix))
            continue;
        const std::string name = SubObjectName(id, entry.suffix);
        auto* action = new DataModel::Objects::CAction(new Core::TCommand<Core::ICapture>(&object, entry.member), true);
        action->GetInfoRecord().SetName(entry.label);
        ok &= PublishAction(model, name, action);
    }
    return ok;
}

bool ExposeParamInfoObjects(ISkinModel& model, const char* id, DataModel::IConstCaptureParam& param,
                            const ISkinModelExposure* filter)
{
    const IConstParamInfo& info = param.GetInfo();
    bool ok = ExposeConstParamField(model, id, ".default", info, &IConstParamInfo::GetDefault, " Default", filter);
    ok &= ExposeConstParamField(model, id, ".min", info, &IConstParamInfo::GetMin, " Min", filter);
    ok &= ExposeConstParamField(model, id, ".max", info, &IConstParamInfo::GetMax, " Max", filter);
    ok &= ExposeConstUnit(model, id, info, filter);
    ok &= ExposeConstName(model, id, info, filter);
    ok &= ExposeTextValue(model, id, param, filter);
    return ok;
}

bool ExposeParamInfoObjects(ISkinModel& model, const char* id, DataModel::Objects::CCaptureParam& param,
                            const ISkinModelExposure* filter)
{
    DataModel::Objects::IParamInfo& info = param.GetInfoRecord();
    bool ok = ExposeEditableParamField(model, id, ".default", info, &CParamInfoFields::GetDefault, &CParamInfoFields::SetDefault,
                                       " Default", filter);
    ok &= ExposeEditableParamField(model, id, ".min", info, &CParamInfoFields::GetMin, &CParamInfoFields::SetMin, " Min", filter);
    ok &= ExposeEditableParamField(model, id, ".max", info, &CParamInfoFields::GetMax, &CParamInfoFields::SetMax, " Max", filter);
    ok &= ExposeEditableStringField(model, id, ".unit", info, &CParamInfoFields::GetUnit, &CParamInfoFields::SetUnit, " Unit",
                                    filter);
    ok &= ExposeEditableStringField(model, id, ".name", info, &CParamInfoFields::GetName, &CParamInfoFields::SetName, " Name",
                                    filter);
    ok &= ExposeTextValue(model, id, param, filter);
    return ok;
}

bool ExposeStringObjects(ISkinModel& model, const char* id, const DataModel::IConstCaptureString& string,
                         const ISkinModelExposure* filter)
{
    const IConstStringInfo& info = string.GetInfo();
    bool ok = true;
    if (FilterAccepts(filter, id, ".length")) {
        const std::string lengthName = SubObjectName(id, ".length");
        auto* length = new CStringLength(string);
        auto* param = new CLengthParam(length, &CStringLength::GetLength, &string.GetValueChangedEventProvider(), nullptr);
        CParamInfo& record = param->GetInfoRecord();
        record.SetMin(0.0);
        record.SetDefault(0.0);
        record.SetMax(1e16);
        record.SetName(Label(info, " Length").c_str());
        ok &= PublishConstParam(model, lengthName, param, OwnedParts(param, length), filter);
    }
    if (FilterAccepts(filter, id, ".default")) {
        const std::string defaultName = SubObjectName(id, ".default");
        auto* field = new TConstStringField<IConstStringInfo>(const_cast<IConstStringInfo*>(&info), &IConstStringInfo::GetDefault,
                                                              &info.GetEventProvider(), nullptr);
        field->GetInfoRecord().SetName(Label(info, " Default").c_str());
        field->GetInfoRecord().SetDefault(info.GetDefault());
        ok &= PublishConstString(model, defaultName, field, OwnedParts(field), filter);
    }
    return ok;
}

bool ExposeActionObjects(ISkinModel& model, const char* id, DataModel::Objects::IConstAction& action,
                         const ISkinModelExposure* filter)
{
    const DataModel::IConstObjectInfo& info = action.GetActionInfo();
    bool ok = true;
    if (FilterAccepts(filter, id, ".running")) {
        const std::string runningName = SubObjectName(id, ".running");
        auto* running =
            new CRunningParam(&action, &DataModel::Objects::IConstAction::IsRunning, &action.GetRunningChangedEvent(), nullptr);
        CParamInfo& record = running->GetInfoRecord();
        record.SetValueType(DataModel::Objects::kParamBoolean);
        record.SetMin(0.0);
        record.SetMax(1.0);
        record.SetDefault(0.0);
        record.SetValueToText(new DataModel::Objects::CEnumToText("stopped;running"), true);
        record.SetName(Label(info, " Running").c_str());
        ok &= PublishConstParam(model, runningName, running, OwnedParts(running), filter);
    }
    ok &= ExposeConstName(model, id, info, filter);
    ok &= model.ExposeMetadata(id, info.GetFactory(), filter);
    return ok;
}

} // namespace Vesk::AppEngine
