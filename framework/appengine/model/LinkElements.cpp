/*
 * Turns the link elements of a skin's markup into live links between the model's objects.
 * AddLinkElements enters one handler per element name in the element table, and each handler
 * receives the factory of the skin being built and the element's attributes. A handler makes its
 * link, hands it to the skin model, queues or reads the identifiers of its ends, sets the options
 * and publishes sub-params where the kind has them. The handler's bool is the element's result;
 * false does not mean that no link exists, because later steps can fail after the model has taken
 * the link.
 */
#include "framework/appengine/model/LinkElements.h"

#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ExposeBoolSubParam.h"
#include "framework/appengine/model/ModelAttributeReaders.h"
#include "framework/appengine/model/ModelElementContract.h"
#include "framework/appengine/model/ModelElementTable.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/datamodel/objects/CCaptureCurveLink.h"
#include "framework/datamodel/objects/CCaptureCustomPropertyLink.h"
#include "framework/datamodel/objects/CCaptureParamConnection.h"
#include "framework/datamodel/objects/CCaptureParamLink.h"
#include "framework/datamodel/objects/CCaptureParamTimeLink.h"
#include "framework/datamodel/objects/CCaptureParamToStringLink.h"
#include "framework/datamodel/objects/CCaptureStringLink.h"
#include "framework/datamodel/objects/CCaptureSurfaceLink.h"
#include "framework/datamodel/objects/CMultipleCaptureCurveLink.h"
#include "framework/datamodel/objects/CMultipleCaptureParamLink.h"
#include "framework/datamodel/objects/CMultipleCaptureStringLink.h"
#include "framework/math/TFunctionsOperation.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using namespace DataModel::Objects;

namespace {

// Code 0 and a fixed text go to the factory's log; without a log the message is dropped and the
// caller's false result is the sole sign of the error.
void LogError(CSkinModelFactory& factory, const char* text)
{
    if (Core::IMessageLog* log = factory.GetMessageLog())
        log->Log(0, text, 0);
}

constexpr const char* kInvalidFormula = "Cannot create curve for link, invalid formula.";

// Both link ends are set; the error is logged otherwise.
bool HasLinkEnds(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    // The two identifiers serve the check alone and are dropped afterwards; AddSingleLink reads
    // "from" and "to" from the attributes again.
    const char* from = nullptr;
    const char* to = nullptr;
    return CModelAttributeGroups(factory).ReadLinkEnds(attributes, from, to);
}

// "trigger_condition" and "capture_enabled", common to every link but the connection.
template <class Link>
void ReadTriggerAndCapture(const IConstNamedAttributes& attributes, Link& link)
{
    // Trigger-on-modify needs the exact value "modify", while forwarding stays on unless
    // "capture_enabled" reads as false. A misspelt value therefore falls back to no modify trigger
    // and to forwarding on.
    link.SetTriggerOnModify(Containers::AttributeEquals(attributes, "trigger_condition", "modify"));
    link.SetCaptureForwarding(!Containers::IsAttributeFalse(attributes, "capture_enabled"));
}

// Steps 2 and 3 of the single links, then the trigger and capture attributes: the link goes to
// the skin model (owned) and its two ends are queued, source first.
template <class Source, class Target, class Link>
Link* AddSingleLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, std::unique_ptr<Link> link)
{
    // The plain pointer is taken before release() empties the unique_ptr. From the next line on
    // the model owns the link, so the pointer handed back to the caller is borrowed and must not
    // be deleted.
    Link* created = link.get();
    factory.GetSkinModel().AddLink(link.release(), 1);
    // Source and Target choose the interface each end is looked up by, and they must fit the
    // parameters of SetSource and SetTarget. The ends are queued by identifier instead of being
    // set here, so code that follows in a handler must not count on a connected link.
    factory.QueueConnect<Link, Source>(created, &Link::SetSource, attributes.GetValue("from"));
    factory.QueueConnect<Link, Target>(created, &Link::SetTarget, attributes.GetValue("to"));
    ReadTriggerAndCapture(attributes, *created);
    return created;
}

// The copy links: ends, trigger, capture and the enabled group, whose result is the element's.
template <class Link, class Source, class Target>
bool CreateCopyLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    // The test comes before the link is made, so an element lacking an end leaves nothing behind
    // in the model.
    if (!HasLinkEnds(factory, attributes))
        return false;
    Link* link = AddSingleLink<Source, Target>(factory, attributes, std::make_unique<Link>());
    return CModelAttributeGroups(factory).ExposeEnabled(*link, attributes, "");
}

// "formula" (with "variable") wins over "response_curve"; an invalid formula is logged, answers
// false and leaves the link's default, linear response.
template <class Link>
bool ReadResponse(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, Link& link)
{
    // Presence decides, not content: an empty "formula" is still handed to the curve factory, and
    // "response_curve" is not read then. With formula "t*t" and variable "t" the curve is built
    // over t; without "variable" the formula has to be written in x.
    const char* formula = attributes.GetValue("formula");
    if (formula == nullptr) {
        link.SetResponseCurve(ReadFunctionKind(attributes, "response_curve"));
        return true;
    }
    const char* variable = attributes.GetValue("variable");
    Math::IFunction* function = factory.GetFormulaCurves().NewCurve(formula, variable != nullptr ? variable : "x");
    if (function == nullptr) {
        LogError(factory, kInvalidFormula);
        return false;
    }
    link.SetFunction(function, true);
    return true;
}

// The "mode" sub-param of a parameter link or connection, when "id" is set, the steps before it
// succeeded and something requires it; otherwise the steps' result stands.
template <class Link>
bool ExposeMode(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, Link& link, bool stepsResult)
{
    // An element with id "gain" offers "gain.mode", and the sub-param is made when that identifier
    // is required. Leaving it out is no error: the mode itself was already set by the caller, so a
    // link without an id still runs in the mode its markup asks for.
    const char* id = attributes.GetValue("id");
    if (id == nullptr || id[0] == '\0' || !stepsResult)
        return stepsResult;
    const std::string modeId = std::string(id) + ".mode";
    if (!IsRequiredId(factory, modeId.c_str()))
        return stepsResult;
    return ExposeBoolSubParam(factory, attributes, link, &Link::IsDiffMode, &Link::SetDiffMode, "mode", "normal;diff");
}

// "trigger_min" and "trigger_max": single-precision bounds of the window in which a source's
// change is passed on, each only when present.
void ReadTriggerWindow(const IConstNamedAttributes& attributes, CMultipleCaptureParamLink& link)
{
    // Presence is tested apart from the value because 0 is a valid bound. With trigger_min="0"
    // alone, the lower bound becomes 0 and the upper side keeps the link's default.
    if (attributes.GetValue("trigger_min") != nullptr) {
        link.SetHasTriggerMinimum(true);
        link.SetTriggerMinimum(Containers::GetAttributeFloat(attributes, "trigger_min", 0.0f));
    }
    if (attributes.GetValue("trigger_max") != nullptr) {
        link.SetHasTriggerMaximum(true);
        link.SetTriggerMaximum(Containers::GetAttributeFloat(attributes, "trigger_max", 0.0f));
    }
}

bool CreateParamLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    if (!HasLinkEnds(factory, attributes))
        return false;
    CCaptureParamLink* link =
        AddSingleLink<IConstCaptureParam, ICaptureParam>(factory, attributes, std::make_unique<CCaptureParamLink>());
    link->SetDiffMode(Containers::AttributeEquals(attributes, "mode", "diff"));
    // Each result is kept in its own variable and combined at the end, so a failure does not skip
    // the steps after it. After an invalid formula, for example, the reverse and enabled steps
    // still run; just the mode sub-param is held back and the element answers false.
    const bool response = ReadResponse(factory, attributes, *link);
    const bool reverse = CModelAttributeGroups(factory).ExposeReverse(*link, attributes, "");
    const bool enabled = CModelAttributeGroups(factory).ExposeEnabled(*link, attributes, "");
    link->SetNormalized(Containers::IsAttributeTrue(attributes, "normalized"));
    return ExposeMode(factory, attributes, *link, response && reverse && enabled);
}

// Unlike a link, a connection takes both ends through the writable ICaptureParam, so a read-only
// parameter fits neither end. It reads its own pair of identifiers, has no trigger or capture
// attributes, and takes its response from "response_curve" without looking at "formula".
bool CreateParamConnection(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id1 = nullptr;
    const char* id2 = nullptr;
    if (!CModelAttributeGroups(factory).ReadConnectionEnds(attributes, id1, id2))
        return false;
    auto owned = std::make_unique<CCaptureParamConnection>();
    CCaptureParamConnection* connection = owned.get();
    factory.GetSkinModel().AddLink(owned.release(), 1);
    factory.QueueConnect<CCaptureParamConnection, ICaptureParam>(connection, &CCaptureParamConnection::SetFirst, id1);
    factory.QueueConnect<CCaptureParamConnection, ICaptureParam>(connection, &CCaptureParamConnection::SetSecond, id2);
    connection->SetResponseCurve(ReadFunctionKind(attributes, "response_curve"));
    connection->SetDiffMode(Containers::AttributeEquals(attributes, "mode", "diff"));
    // The constraint is on unless the attribute reads as false.
    connection->SetConstraint(!Containers::IsAttributeFalse(attributes, "constraint"));
    const bool reverse = CModelAttributeGroups(factory).ExposeReverse(*connection, attributes, "");
    const bool enabled = CModelAttributeGroups(factory).ExposeEnabled(*connection, attributes, "");
    connection->SetNormalized(Containers::IsAttributeTrue(attributes, "normalized"));
    return ExposeMode(factory, attributes, *connection, reverse && enabled);
}

bool CreateParamToStringLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    if (!HasLinkEnds(factory, attributes))
        return false;
    CCaptureParamToStringLink* link =
        AddSingleLink<IConstCaptureParam, ICaptureString>(factory, attributes, std::make_unique<CCaptureParamToStringLink>());
    const bool enabled = CModelAttributeGroups(factory).ExposeEnabled(*link, attributes, "");
    // The text format's result does not count.
    (void)CModelAttributeGroups(factory).ReadContentAttributes(link->GetConverter(), attributes, "");
    return enabled;
}

// For this and the other copy links the source is asked for by its const interface and the target
// by the writable one, so the two type arguments must not be swapped.
bool CreateCurveLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    return CreateCopyLink<CCaptureCurveLink, IConstCaptureCurve, ICaptureCurve>(factory, attributes);
}

bool CreateSurfaceLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    return CreateCopyLink<CCaptureSurfaceLink, IConstCaptureSurface, ICaptureSurface>(factory, attributes);
}

bool CreateStringLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    return CreateCopyLink<CCaptureStringLink, IConstCaptureString, ICaptureString>(factory, attributes);
}

bool CreatePropertyLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    return CreateCopyLink<CCaptureCustomPropertyLink, IConstCaptureCustomProperty, ICaptureCustomProperty>(factory, attributes);
}

bool CreateParamAnimatedLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    if (!HasLinkEnds(factory, attributes))
        return false;
    // The link is built on a reference to the model's timer provider, so the model must have one
    // by the time this element is parsed.
    CCaptureParamTimeLink* link = AddSingleLink<IConstCaptureParam, ICaptureParam>(
        factory, attributes, std::make_unique<CCaptureParamTimeLink>(*factory.GetSkinModel().GetTimerProvider()));
    const bool refreshed = CModelAttributeGroups(factory).ExposeRefreshTime(*link, attributes, nullptr);
    // -1 stands for "not given" and keeps the link's own duration. A written "-1" is treated the
    // same way, while 0 is passed on.
    const int duration = Containers::GetAttributeInt(attributes, "duration_ms", -1);
    if (duration != -1)
        link->SetDuration(duration);
    const bool enabled = CModelAttributeGroups(factory).ExposeEnabled(*link, attributes, "");
    return refreshed && enabled;
}

bool CreateParamMultiLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    auto owned = std::make_unique<CMultipleCaptureParamLink>();
    CMultipleCaptureParamLink* link = owned.get();
    // The multi-links join the model before their ends are read, in contrast to the single links.
    // When the ends fail, the link stays in the model, the remaining attributes are still applied
    // and the element answers false.
    factory.GetSkinModel().AddLink(owned.release(), 1);
    const bool ends = CModelAttributeGroups(factory).ReadMultiLinkAttributes(*link, attributes);
    const bool response = ReadResponse(factory, attributes, *link);
    // A name that FindMuxFunction does not know gives null and falls back to the mean without an
    // error, so a typing mistake in "mux_function" does not change the element's result.
    MuxFunction mux = FindMuxFunction(attributes.GetValue("mux_function"));
    link->SetMuxFunction(mux != nullptr ? mux : &MuxMean);
    link->SetNormalized(Containers::IsAttributeTrue(attributes, "normalized"));
    const bool reverse = CModelAttributeGroups(factory).ExposeReverse(*link, attributes, "");
    ReadTriggerWindow(attributes, *link);
    return ends && response && reverse;
}

bool CreateCurveMultiLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    auto owned = std::make_unique<CMultipleCaptureCurveLink>();
    CMultipleCaptureCurveLink* link = owned.get();
    factory.GetSkinModel().AddLink(owned.release(), 1);
    const bool ends = CModelAttributeGroups(factory).ReadMultiLinkAttributes(*link, attributes);
    // Absent or unknown: the link keeps its sum.
    if (Containers::AttributeEquals(attributes, "mux_function", "-"))
        link->SetOperation(Math::TFunctionsOperation<&Math::FunctionsLibrary::Difference>());
    else if (Containers::AttributeEquals(attributes, "mux_function", "*"))
        link->SetOperation(Math::TFunctionsOperation<&Math::FunctionsLibrary::Product>());
    else if (Containers::AttributeEquals(attributes, "mux_function", "/"))
        link->SetOperation(Math::TFunctionsOperation<&Math::FunctionsLibrary::Division>());
    else if (Containers::AttributeEquals(attributes, "mux_function", "+"))
        link->SetOperation(Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>());
    // The operator has no part in the result: an unknown "mux_function" still lets the element
    // succeed.
    return ends;
}

bool CreateStringMultiLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    auto owned = std::make_unique<CMultipleCaptureStringLink>();
    CMultipleCaptureStringLink* link = owned.get();
    factory.GetSkinModel().AddLink(owned.release(), 1);
    const bool ends = CModelAttributeGroups(factory).ReadMultiLinkAttributes(*link, attributes);
    // An empty separator differs from an absent one: "" is set on the link, while without the
    // attribute the link's default stays.
    if (const char* separator = attributes.GetValue("separator"))
        link->SetSeparator(separator);
    return ends;
}

} // namespace

// The handlers are local to this source file, so this table is how the parser reaches them. A new
// link kind needs a handler with the same signature and an entry here.
void AddLinkElements(CModelElementTable& table)
{
    table.SetParseHandlers("PARAM_LINK", &CreateParamLink);
    table.SetParseHandlers("PARAM_TO_STRING_LINK", &CreateParamToStringLink);
    table.SetParseHandlers("PARAM_MULTI_LINK", &CreateParamMultiLink);
    table.SetParseHandlers("PARAM_CONNECTION", &CreateParamConnection);
    table.SetParseHandlers("CURVE_LINK", &CreateCurveLink);
    table.SetParseHandlers("SURFACE_LINK", &CreateSurfaceLink);
    table.SetParseHandlers("CURVE_MULTI_LINK", &CreateCurveMultiLink);
    table.SetParseHandlers("STRING_LINK", &CreateStringLink);
    table.SetParseHandlers("STRING_MULTI_LINK", &CreateStringMultiLink);
    table.SetParseHandlers("PARAM_ANIMATED_LINK", &CreateParamAnimatedLink);
    table.SetParseHandlers("PROPERTY_LINK", &CreatePropertyLink);
}

} // namespace Vesk::AppEngine
