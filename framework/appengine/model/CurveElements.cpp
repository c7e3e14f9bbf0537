#include "framework/appengine/model/CurveElements.h"

#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ExposeBoolSubParam.h"
#include "framework/appengine/model/FormulaBinding.h"
#include "framework/appengine/model/ModelElementContract.h"
#include "framework/appengine/model/ModelElementTable.h"
#include "framework/appengine/model/TConstSourceConnectCommand.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCurveValueParam.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/datamodel/objects/CCaptureSurfaceFromCurveOverTime.h"
#include "framework/datamodel/objects/CCaptureSurfaceValueParam.h"
#include "framework/datamodel/objects/CCurveFromParamOverTime.h"
#include "framework/datamodel/objects/FormulaCaptureObjects.h"
#include "framework/math/CConstantBinaryFunction.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/CFormulaParser.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using namespace DataModel::Objects;

namespace {

void LogError(CSkinModelFactory& factory, const char* text)
{
    if (Core::IMessageLog* log = factory.GetMessageLog())
        log->Log(0, text, 0);
}

constexpr const char* kCurveEmptyId = "Cannot create curve, id field is empty.";
constexpr const char* kSurfaceEmptyId = "Cannot create surface, id field is empty.";

// What differs between the two histories: the element's texts, the source attribute, the source
// kind and the registration.
template <class OverTime>
struct TOverTimeElement;

template <>
struct TOverTimeElement<CCurveFromParamOverTime> {
    using Source = IConstCaptureParam;
    static constexpr const char* kEmptyId = kCurveEmptyId;
    static constexpr const char* kSourceAttribute = "param_id";
    static bool Register(ISkinModel& model, const char* id, CCurveFromParamOverTime* object, const ISkinModelExposure* filter)
    {
        return model.AddConstCurveWrapper(id, object, filter, 1);
    }
};

template <>
struct TOverTimeElement<CCaptureSurfaceFromCurveOverTime> {
    using Source = IConstCaptureCurve;
    static constexpr const char* kEmptyId = kSurfaceEmptyId;
    static constexpr const char* kSourceAttribute = "curve_id";
    static bool Register(ISkinModel& model, const char* id, CCaptureSurfaceFromCurveOverTime* object,
                         const ISkinModelExposure* filter)
    {
        return model.AddConstSurfaceWrapper(id, object, filter, 1);
    }
};

// Step 2 of the histories: the window (which also sets the time axis), the refresh group, the
// texts of the record and the paused state. Answers the refresh group's result.
template <class OverTime>
bool ConfigureOverTime(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, OverTime& object)
{
    object.SetDuration(Containers::GetAttributeInt(attributes, "duration_ms", 5000));
    const bool refreshed = CModelAttributeGroups(factory).ExposeRefreshTime(object, attributes, nullptr);
    if (const char* comment = attributes.GetValue("comment"))
        object.GetInfoRecord().SetDescription(comment);
    if (const char* name = attributes.GetValue("name"))
        object.GetInfoRecord().SetName(name);
    object.SetPaused(Containers::IsAttributeTrue(attributes, "paused"));
    return refreshed;
}

template <class OverTime>
bool CreateOverTime(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    using Element = TOverTimeElement<OverTime>;
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, Element::kEmptyId))
        return false;
    if (!IsRequiredId(factory, id))
        return true;
    ISkinModel& model = factory.GetSkinModel();
    auto object = std::make_unique<OverTime>(nullptr, *model.GetTimerProvider());
    const bool refreshed = ConfigureOverTime(factory, attributes, *object);
    OverTime* created = object.get();
    if (!Element::Register(model, id, object.release(), &factory.GetRequiredSet()))
        return false;
    AddPersistentAndExposed(factory, attributes, id);
    // Without a source attribute the command still runs, with an empty identifier that the build
    // pass reports as naming no object.
    const char* source = attributes.GetValue(Element::kSourceAttribute);
    QueueConstSourceConnect<typename Element::Source>(factory, created, &OverTime::Connect, source != nullptr ? source : "");
    if (!refreshed)
        return false;
    const std::string pausedId = std::string(id) + ".paused";
    if (!IsRequiredId(factory, pausedId.c_str()))
        return true;
    return ExposeBoolSubParam(factory, attributes, *created, &OverTime::IsPaused, &OverTime::SetPaused, "paused",
                              "running;paused");
}

// Parses the formula of a formula element; logs invalidFormula and answers null when the formula
// is absent or refused.
template <class I, class Parse>
Math::TIParametrizedFunction<I>* ParseFormula(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                                              const char* invalidFormula, Parse parse)
{
    const char* formula = attributes.GetValue("formula");
    Math::TIParametrizedFunction<I>* parsed = formula != nullptr ? parse(formula) : nullptr;
    if (parsed == nullptr)
        LogError(factory, invalidFormula);
    return parsed;
}

const char* TextOr(const IConstNamedAttributes& attributes, const char* name, const char* fallback)
{
    const char* text = attributes.GetValue(name);
    return text != nullptr ? text : fallback;
}

bool CreateCurve(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, kCurveEmptyId))
        return false;
    if (!IsRequiredId(factory, id))
        return true;
    auto curve = std::make_unique<CCaptureCurve>();
    CCurveInfo& info = curve->GetInfoRecord();
    bool result = CModelAttributeGroups(factory).ReadMetadataAttributes(info, attributes, "");
    result = CModelAttributeGroups(factory).ReadParamInfoAttributes(info.GetXRecord(), attributes, "x_") && result;
    result = CModelAttributeGroups(factory).ReadParamInfoAttributes(info.GetYRecord(), attributes, "y_") && result;
    curve->SetValue(Math::CConstantFunction(info.GetYInfo().GetDefault()));
    const bool registered = factory.GetSkinModel().AddCurve(id, curve.release(), &factory.GetRequiredSet(), 1);
    AddPersistentAndExposed(factory, attributes, id);
    return result && registered;
}

bool CreateSurface(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, kSurfaceEmptyId))
        return false;
    if (!IsRequiredId(factory, id))
        return true;
    auto surface = std::make_unique<CCaptureSurface>();
    CSurfaceInfo& info = surface->GetInfoRecord();
    bool result = CModelAttributeGroups(factory).ReadMetadataAttributes(info, attributes, "");
    result = CModelAttributeGroups(factory).ReadParamInfoAttributes(info.GetXRecord(), attributes, "x_") && result;
    result = CModelAttributeGroups(factory).ReadParamInfoAttributes(info.GetYRecord(), attributes, "y_") && result;
    result = CModelAttributeGroups(factory).ReadParamInfoAttributes(info.GetZRecord(), attributes, "z_") && result;
    surface->SetValue(Math::CConstantBinaryFunction(info.GetZInfo().GetDefault()));
    const bool registered = factory.GetSkinModel().AddSurface(id, surface.release(), &factory.GetRequiredSet(), 1);
    AddPersistentAndExposed(factory, attributes, id);
    return result && registered;
}

bool CreateFormulaCurve(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, kCurveEmptyId))
        return false;
    const char* variable = TextOr(attributes, "variable", "x");
    std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> formula(
        ParseFormula<Math::IFunction>(factory, attributes, "Cannot create curve, invalid formula.", [variable](const char* text) {
            return Math::CFormulaParser().ParseParametrizedFunction(text, variable);
        }));
    if (formula == nullptr)
        return false;
    if (!IsRequiredId(factory, id))
        return true;
    auto curve = std::make_unique<CFormulaCurve>(formula.release());
    CCurveInfo& info = curve->GetInfoRecord();
    bool result = CModelAttributeGroups(factory).ReadParamInfoAttributes(info.GetXRecord(), attributes, "x_");
    result = CModelAttributeGroups(factory).ReadParamInfoAttributes(info.GetYRecord(), attributes, "y_") && result;
    CFormulaCurve* created = curve.get();
    if (!factory.GetSkinModel().AddConstCurveWrapper(id, curve.release(), &factory.GetRequiredSet(), 1))
        return false;
    AddPersistentAndExposed(factory, attributes, id);
    QueueFormulaBinding(factory, *created);
    return result;
}

bool CreateFormulaSurface(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, kSurfaceEmptyId))
        return false;
    const char* xVariable = TextOr(attributes, "x_variable", "x");
    const char* yVariable = TextOr(attributes, "y_variable", "y");
    std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> formula(ParseFormula<Math::IBinaryFunction>(
        factory, attributes, "Cannot create surface, invalid formula.", [xVariable, yVariable](const char* text) {
            return Math::CFormulaParser().ParseParametrizedBinaryFunction(text, xVariable, yVariable);
        }));
    if (formula == nullptr)
        return false;
    if (!IsRequiredId(factory, id))
        return true;
    auto surface = std::make_unique<CFormulaSurface>(formula.release());
    CSurfaceInfo& info = surface->GetInfoRecord();
    bool result = CModelAttributeGroups(factory).ReadParamInfoAttributes(info.GetXRecord(), attributes, "x_");
    result = CModelAttributeGroups(factory).ReadParamInfoAttributes(info.GetYRecord(), attributes, "y_") && result;
    result = CModelAttributeGroups(factory).ReadParamInfoAttributes(info.GetZRecord(), attributes, "z_") && result;
    CFormulaSurface* created = surface.get();
    if (!factory.GetSkinModel().AddConstSurfaceWrapper(id, surface.release(), &factory.GetRequiredSet(), 1))
        return false;
    AddPersistentAndExposed(factory, attributes, id);
    QueueFormulaBinding(factory, *created);
    return result;
}

bool CreateCurveFromParamOverTime(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    return CreateOverTime<CCurveFromParamOverTime>(factory, attributes);
}

bool CreateSurfaceFromCurveOverTime(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    return CreateOverTime<CCaptureSurfaceFromCurveOverTime>(factory, attributes);
}

bool CreateCurveValueParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, kCurveEmptyId))
        return false;
    if (!IsRequiredId(factory, id))
        return true;
    auto param = std::make_unique<CCaptureCurveValueParam>();
    CCaptureCurveValueParam* created = param.get();
    if (!factory.GetSkinModel().AddConstParamWrapper(id, param.release(), &factory.GetRequiredSet(), 1))
        return false;
    // Each end present before the first missing one stays queued.
    const char* curve = attributes.GetValue("curve_id");
    const char* x = attributes.GetValue("x_param_id");
    if (curve != nullptr) {
        QueueConstSourceConnect<IConstCaptureCurve>(factory, created, &CCaptureCurveValueParam::SetCurve, curve);
        if (x != nullptr) {
            QueueConstSourceConnect<IConstCaptureParam>(factory, created, &CCaptureCurveValueParam::SetPositionParam, x);
            return true;
        }
    }
    LogError(factory, "Cannot create curve, an id field is missing.");
    return false;
}

bool CreateSurfaceValueParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, kSurfaceEmptyId))
        return false;
    if (!IsRequiredId(factory, id))
        return true;
    auto param = std::make_unique<CCaptureSurfaceValueParam>();
    CCaptureSurfaceValueParam* created = param.get();
    if (!factory.GetSkinModel().AddConstParamWrapper(id, param.release(), &factory.GetRequiredSet(), 1))
        return false;
    const char* surface = attributes.GetValue("surface_id");
    const char* x = attributes.GetValue("x_param_id");
    const char* y = attributes.GetValue("y_param_id");
    if (surface != nullptr) {
        QueueConstSourceConnect<IConstCaptureSurface>(factory, created, &CCaptureSurfaceValueParam::SetSurface, surface);
        if (x != nullptr) {
            QueueConstSourceConnect<IConstCaptureParam>(factory, created, &CCaptureSurfaceValueParam::SetXPositionParam, x);
            if (y != nullptr) {
                QueueConstSourceConnect<IConstCaptureParam>(factory, created, &CCaptureSurfaceValueParam::SetYPositionParam, y);
                return true;
            }
        }
    }
    LogError(factory, "Cannot create surface, an id field is missing.");
    return false;
}

} // namespace

void AddCurveElements(CModelElementTable& table)
{
    table.SetParseHandlers("CURVE", &CreateCurve);
    table.SetParseHandlers("FORMULA_CURVE", &CreateFormulaCurve);
    table.SetParseHandlers("CURVE_FROM_PARAM_OVER_TIME", &CreateCurveFromParamOverTime);
    table.SetParseHandlers("CURVE_VALUE_PARAM", &CreateCurveValueParam);
    table.SetParseHandlers("SURFACE", &CreateSurface);
    table.SetParseHandlers("FORMULA_SURFACE", &CreateFormulaSurface);
    table.SetParseHandlers("SURFACE_FROM_CURVE_OVER_TIME", &CreateSurfaceFromCurveOverTime);
    table.SetParseHandlers("SURFACE_VALUE_PARAM", &CreateSurfaceValueParam);
}

} // namespace Vesk::AppEngine
