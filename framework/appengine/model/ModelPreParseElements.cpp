// The pre-parse pass of the skin model factory: one handler per MODEL element that records the
// identifiers the document needs in the required set (and, where the element exposes them, in the
// exposed set) and creates nothing. The content of a collection is recorded and replayed with
// item identifiers in empty brackets, which the required set matches against every item.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ISkinCollectionItemFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/math/CFormulaParser.h"

namespace Vesk::AppEngine {

namespace {

using Containers::IConstNamedAttributes;

// The text goes to the set as one identifier. The test for null matters because callers pass
// GetValue results straight in, and an absent attribute reads as null; an empty but present text
// still reaches Add.
void AddText(ISkinModelExposure& set, const char* text)
{
    if (text != nullptr)
        set.Add(text);
}

// Every item of a ";" list (an absent text adds nothing).
void AddList(CSkinModelFactory& factory, ISkinModelExposure& set, const char* list)
{
    CModelAttributeGroups(factory).AddRequiredIds(list, &set);
}

// For attributes that hold exactly one identifier: the text is not split, so "a;b" would be
// recorded as a single name. Attributes that may hold a list must go through AddListAttribute.
void AddAttribute(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* name)
{
    AddText(factory.GetRequiredSet(), attributes.GetValue(name));
}

void AddListAttribute(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* name)
{
    AddList(factory, factory.GetRequiredSet(), attributes.GetValue(name));
}

// A "requires" list goes to the required and the exposed set.
void AddRequiresList(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* name)
{
    // The list is split twice, once per set, so that both receive the same identifiers.
    AddList(factory, factory.GetRequiredSet(), attributes.GetValue(name));
    AddList(factory, factory.GetExposedSet(), attributes.GetValue(name));
}

// A persistent or exposed object is required; an exposed one is exposed too.
void AddIdentifierRule(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    // With exposed="true" the id lands in both sets whether or not persistent is given; with
    // persistent="true" alone it lands in the required set only. With neither, nothing is added
    // here, and the object is required only if some other element refers to it.
    const bool exposed = Containers::IsAttributeTrue(attributes, "exposed");
    if (!exposed && !Containers::IsAttributeTrue(attributes, "persistent"))
        return;
    AddAttribute(factory, attributes, "id");
    if (exposed)
        AddText(factory.GetExposedSet(), attributes.GetValue("id"));
}

// Takes ownership of the iterator and deletes it at the end, so callers pass a freshly made one,
// as the New... methods of a formula return. It must not be null, as it is used without a test.
void AddNames(ISkinModelExposure& set, Containers::IConstValueIterator<const char*>* names)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(names);
    for (owned->First(); !owned->IsEnd(); owned->Next())
        set.Add(owned->GetValue());
}

// The formula's parameters, curves and surfaces become required; an invalid formula fails.
template <class F>
bool AddFormulaReferencesOf(CSkinModelFactory& factory, const char* name, const Math::TIParametrizedFunction<F>* formula)
{
    // A null formula is how a failed parse arrives here. The failure is logged under the given
    // name when there is a message log, and the false result is passed on by the calling handler
    // even without a log.
    if (formula == nullptr) {
        const std::string text = std::string(name != nullptr ? name : "") + ": cannot create object (invalid formula)";
        if (factory.GetMessageLog() != nullptr)
            factory.GetMessageLog()->Log(0, text.c_str(), 0);
        return false;
    }
    // A formula can refer to other objects in three roles: as a plain value, as a function of one
    // argument and as a function of two. All three are collected, since each name must exist
    // before the formula can be evaluated.
    AddNames(factory.GetRequiredSet(), formula->NewConstantParametersIterator());
    AddNames(factory.GetRequiredSet(), formula->NewFunctionParametersIterator());
    AddNames(factory.GetRequiredSet(), formula->NewBinaryFunctionParametersIterator());
    return true;
}

// The same, for a formula handed over (and freed here).
template <class F>
bool AddFormulaReferences(CSkinModelFactory& factory, const char* name, Math::TIParametrizedFunction<F>* parsed)
{
    // The formula is freed on both paths, after its names were recorded or after the error was
    // logged; a null result from the parser may be passed in directly.
    const std::unique_ptr<Math::TIParametrizedFunction<F>> formula(parsed);
    return AddFormulaReferencesOf(factory, name, formula.get());
}

// Makes an absent attribute usable where null is not allowed, such as when building a std::string
// or a std::string_view.
const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// Sets the name on the skin model itself instead of recording an identifier; a missing id gives an
// empty name.
bool PreParseModelElement(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    factory.GetSkinModel().SetName(TextOrEmpty(attributes.GetValue("id")));
    return true;
}

// Both ends must be present; a link without them adds nothing but does not fail the pass.
bool PreParseLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (CModelAttributeGroups(factory).ReadLinkEnds(attributes, from, to)) {
        AddText(factory.GetRequiredSet(), from);
        AddText(factory.GetRequiredSet(), to);
    }
    return true;
}

// Works as PreParseLink does, but each end is a ";" list: from="a;b" with to="c" makes a, b and c
// required.
bool PreParseMultiLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (CModelAttributeGroups(factory).ReadLinkEnds(attributes, from, to)) {
        AddList(factory, factory.GetRequiredSet(), from);
        AddList(factory, factory.GetRequiredSet(), to);
    }
    return true;
}

// Both sides of a connection are required, each as a single identifier. As with links, a
// connection without its ends is skipped and the pass goes on.
bool PreParseConnection(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id1 = nullptr;
    const char* id2 = nullptr;
    if (CModelAttributeGroups(factory).ReadConnectionEnds(attributes, id1, id2)) {
        AddText(factory.GetRequiredSet(), id1);
        AddText(factory.GetRequiredSet(), id2);
    }
    return true;
}

// The plain handler for elements that refer to nothing else; the handlers of elements with sources
// finish with it, so the rule for the element's own id stays in one place.
bool PreParseObject(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddIdentifierRule(factory, attributes);
    return true;
}

bool PreParseFunctionInvokeAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    // Only the argument of OpenUrl can name a model object here; any other function adds nothing.
    if (!Containers::AttributeEquals(attributes, "function", "OpenUrl"))
        return true;
    const std::string_view url = TextOrEmpty(attributes.GetValue("arg_url"));
    // A text in single quotes is a literal, and anything else is taken as an identifier: 'abc'
    // adds nothing, while abc becomes required. The size test keeps a lone quote character from
    // counting as both the opening and the closing quote.
    const bool literal = url.size() > 1 && url.front() == '\'' && url.back() == '\'';
    if (!literal)
        AddAttribute(factory, attributes, "arg_url");
    return true;
}

// The action and the events are recorded as required. Both event_id and event_ids are split as
// lists, so either spelling may name several events.
bool PreParseActionTrigger(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddAttribute(factory, attributes, "action_id");
    AddListAttribute(factory, attributes, "event_id");
    AddListAttribute(factory, attributes, "event_ids");
    bool result = true;
    // An absent condition is valid and skips the parser, whereas a present one must parse as a
    // formula without variables. A failure is only remembered in result, so that the "requires"
    // list below is still recorded before the handler returns false.
    if (const char* condition = attributes.GetValue("condition_formula"))
        result = AddFormulaReferences(factory, "ACTION_TRIGGER", Math::CFormulaParser().ParseParametrizedConstant(condition));
    AddRequiresList(factory, attributes, "requires");
    return result;
}

// The source parameter is required whatever the flags of the element itself; the element's own id
// still follows the persistent and exposed rule.
bool PreParseParamSource(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddAttribute(factory, attributes, "param_id");
    return PreParseObject(factory, attributes);
}

// Evaluating a curve at a point needs both the curve and the parameter that supplies x, so both
// are required.
bool PreParseCurveValueParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddAttribute(factory, attributes, "curve_id");
    AddAttribute(factory, attributes, "x_param_id");
    return PreParseObject(factory, attributes);
}

bool PreParseCurveSource(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddAttribute(factory, attributes, "curve_id");
    return PreParseObject(factory, attributes);
}

// As for a curve value, with a second parameter for y.
bool PreParseSurfaceValueParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddAttribute(factory, attributes, "surface_id");
    AddAttribute(factory, attributes, "x_param_id");
    AddAttribute(factory, attributes, "y_param_id");
    return PreParseObject(factory, attributes);
}

// Formula objects: the formula of no variable, of "x", or of "x" and "y".
template <int Variables>
bool PreParseFormulaObject(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    bool result = true;
    const char* id = attributes.GetValue("id");
    // An element without an id is not parsed at all, so its formula can neither add names nor fail
    // the pass. Once there is an id, a missing formula is handed to the parser as empty text.
    if (id != nullptr && *id != '\0') {
        const char* formula = TextOrEmpty(attributes.GetValue("formula"));
        const Math::CFormulaParser parser;
        if constexpr (Variables == 0) {
            std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> parsed(parser.ParseParametrizedConstant(formula));
            // The names are read through a plain pointer before the formula is moved away; after
            // the move, parsed would be null and a valid formula would be reported as invalid.
            result = AddFormulaReferencesOf(factory, id, parsed.get());
            // Only formulas without variables are kept, under their text, for use after this
            // handler; the other two kinds are freed once their names are recorded.
            factory.GetPreParsedFormulas().Keep(formula, std::move(parsed));
        } else if constexpr (Variables == 1)
            result = AddFormulaReferences(factory, id, parser.ParseParametrizedFunction(formula, "x"));
        else
            result = AddFormulaReferences(factory, id, parser.ParseParametrizedBinaryFunction(formula, "x", "y"));
    }
    // This runs even after a failed formula, so the identifiers are complete although the handler
    // returns false.
    AddIdentifierRule(factory, attributes);
    return result;
}

// Shared by the selectors and by the elements that only list objects. An element may use either
// attribute or both; the lists add up, and an absent one adds nothing.
bool PreParseObjectLists(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddListAttribute(factory, attributes, "object_ids");
    AddListAttribute(factory, attributes, "param_ids");
    return true;
}

bool PreParseStringLists(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddListAttribute(factory, attributes, "string_ids");
    AddListAttribute(factory, attributes, "param_ids");
    return true;
}

// Listing an object here both keeps it and exposes it: object_ids="a;b" puts a and b in the
// required and the exposed set.
bool PreParseExposedObjects(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddRequiresList(factory, attributes, "object_ids");
    return true;
}

// The members are required even if the group is neither persistent nor exposed; those flags decide
// only about the group's own id.
bool PreParseGroup(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddListAttribute(factory, attributes, "object_ids");
    return PreParseObject(factory, attributes);
}

bool PreParseScript(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    AddRequiresList(factory, attributes, "requires");
    return true;
}

// Collections: the content is recorded, and a persistent or exposed count is required.
bool PreParseCollectionStart(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    // The end handler receives no attributes, so the factory keeps them and the parser hands them
    // back when the recording ends. Each start therefore needs an end handler that takes the
    // recording and releases the attributes.
    factory.GetParser().BeginRecordedContent(factory.KeepRecordedAttributes(attributes));
    const std::string id = TextOrEmpty(attributes.GetValue("id"));
    const bool exposed = Containers::IsAttributeTrue(attributes, "exposed");
    // For id="tracks" with exposed="true", "tracks.count" goes to both sets; with only
    // persistent="true" it goes to the required set. An empty id is skipped, as it would give the
    // bare name ".count".
    if (!id.empty() && (exposed || Containers::IsAttributeTrue(attributes, "persistent"))) {
        factory.GetRequiredSet().Add((id + ".count").c_str());
        if (exposed)
            factory.GetExposedSet().Add((id + ".count").c_str());
    }
    return true;
}

// One finished recording. The content is owned here, but the attributes belong to the factory and
// must be given back through ReleaseRecordedAttributes. The two names are the parameters that the
// content uses for the current item, with defaults for an element without item_name.
struct SRecordedContent {
    std::unique_ptr<IParsedTemplate> content;
    const IConstNamedAttributes* attributes = nullptr;
    std::string idName = "item_id";
    std::string indexName = "item_index";
};

SRecordedContent TakeRecordedContent(CSkinModelFactory& factory)
{
    SRecordedContent recorded;
    recorded.content.reset(factory.GetParser().EndRecordedContent(recorded.attributes));
    // An item_name of "track" turns the parameter names into "track_id" and "track_index".
    if (recorded.attributes != nullptr) {
        if (const char* itemName = recorded.attributes->GetValue("item_name")) {
            recorded.idName = std::string(itemName) + "_id";
            recorded.indexName = std::string(itemName) + "_index";
        }
    }
    return recorded;
}

// Runs the recorded content once through the factory's parser with the given parameters. The
// content must not be null. The result of Continue is dropped, so a failure inside the content
// does not change what the end handler returns.
void Replay(CSkinModelFactory& factory, SRecordedContent& recorded, const IConstNamedAttributes& parameters)
{
    std::unique_ptr<IParsedTemplateInstance> instance(recorded.content->NewInstance(parameters, &factory.GetParser()));
    if (instance)
        (void)instance->Continue();
}

bool PreParseCollectionEnd(CSkinModelFactory& factory)
{
    SRecordedContent recorded = TakeRecordedContent(factory);
    // Without content or attributes there is nothing to replay, and that is not an error. The
    // attributes are still handed back on this path, possibly as null.
    if (!recorded.content || recorded.attributes == nullptr) {
        factory.ReleaseRecordedAttributes(recorded.attributes);
        return true;
    }
    const IConstNamedAttributes& attributes = *recorded.attributes;
    // The default of -1 stands for "no limit given". It makes the warning below apply when
    // preprocess_all is set, and it also keeps the loop over the indexes from running.
    const int maxCount = Containers::GetAttributeInt(attributes, "max_count", -1);
    const bool preprocessAll = Containers::AttributeEquals(attributes, "preprocess_all", "true");
    if (maxCount < 0 && preprocessAll && factory.GetMessageLog() != nullptr) {
        const std::string text = std::string(factory.GetParser().GetCurrentElementName()) +
                                 ": static requires valid finite max_count value. directive ignored";
        factory.GetMessageLog()->Log(1, text.c_str(), 0);
    }
    Containers::CNamedAttributes parameters;
    // For id="tracks" and item_name="track", the first replay sees track_id as "tracks[]" and
    // track_index as "0". This replay takes place even if max_count is 0 or absent, so identifiers
    // built from the item id are recorded in any case.
    parameters.SetValue(recorded.idName.c_str(), (std::string(TextOrEmpty(attributes.GetValue("id"))) + "[]").c_str());
    parameters.SetValue(recorded.indexName.c_str(), "0");
    Replay(factory, recorded, parameters);
    // Covers content that builds names from the index: with max_count="3" and
    // preprocess_all="true" the content is replayed again with the indexes 0, 1 and 2, four
    // replays in all. The item id stays in its empty-bracket form, and kMaxCollectionItems caps
    // the count.
    for (int index = 0; preprocessAll && index < std::min(maxCount, kMaxCollectionItems); ++index) {
        parameters.SetValue(recorded.indexName.c_str(), std::to_string(index).c_str());
        Replay(factory, recorded, parameters);
    }
    // The content is dropped before the attributes it was recorded with. The local reference
    // attributes points into what the next line releases, so nothing may read it after that.
    recorded.content.reset();
    factory.ReleaseRecordedAttributes(recorded.attributes);
    return true;
}

// Like the end of a collection, but with a single replay and an extra item id for each source
// collection.
bool PreParseForEachEnd(CSkinModelFactory& factory)
{
    SRecordedContent recorded = TakeRecordedContent(factory);
    if (!recorded.content || recorded.attributes == nullptr) {
        factory.ReleaseRecordedAttributes(recorded.attributes);
        return true;
    }
    const IConstNamedAttributes& attributes = *recorded.attributes;
    Containers::CNamedAttributes parameters;
    parameters.SetValue(recorded.idName.c_str(), (std::string(TextOrEmpty(attributes.GetValue("id"))) + "[]").c_str());
    parameters.SetValue(recorded.indexName.c_str(), "0");
    // Each source gets its own item parameter: collection_id="a;b" with the default names sets
    // a_item_id to "a[]" and b_item_id to "b[]". Empty list items are skipped, as they would yield
    // a parameter named "_item_id".
    if (const char* sources = attributes.GetValue("collection_id")) {
        ForEachListItem(sources, [&](const std::string& source) {
            if (!source.empty())
                parameters.SetValue((source + "_" + recorded.idName).c_str(), (source + "[]").c_str());
        });
    }
    Replay(factory, recorded, parameters);
    recorded.content.reset();
    factory.ReleaseRecordedAttributes(recorded.attributes);
    return true;
}

// Belongs to the parse pass, unlike the handlers above: the model is begun when MODEL opens and
// built by EndModelElement when it closes, after the elements inside it.
bool BeginModelElement(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    return factory.BeginModel(attributes, false);
}

bool EndModelElement(CSkinModelFactory& factory)
{
    return factory.BuildModel();
}

} // namespace

// Connects element names to the handlers above. MODEL is the only element that gets parse handlers
// here; the others get pre-parse handlers or just a row. A new element that refers to other
// objects needs a pre-parse handler that records them, or they may be missing from the required
// set.
void AddFactoryElements(CModelElementTable& table)
{
    table.SetParseHandlers("MODEL", &BeginModelElement, &EndModelElement);
    table.SetPreParseHandlers("MODEL", &PreParseModelElement);
    for (const char* link : {"PARAM_LINK", "PARAM_TO_STRING_LINK"})
        table.SetPreParseHandlers(link, &PreParseLink);
    table.SetPreParseHandlers("PARAM_MULTI_LINK", &PreParseMultiLink);
    table.SetPreParseHandlers("PARAM_CONNECTION", &PreParseConnection);
    for (const char* link : {"CURVE_LINK", "SURFACE_LINK"})
        table.SetPreParseHandlers(link, &PreParseLink);
    table.SetPreParseHandlers("CURVE_MULTI_LINK", &PreParseMultiLink);
    table.SetPreParseHandlers("STRING_LINK", &PreParseLink);
    table.SetPreParseHandlers("STRING_MULTI_LINK", &PreParseMultiLink);
    for (const char* link : {"PARAM_ANIMATED_LINK", "PROPERTY_LINK"})
        table.SetPreParseHandlers(link, &PreParseLink);
    table.SetPreParseHandlers("PARAM", &PreParseObject);
    table.SetPreParseHandlers("FORMULA_PARAM", &PreParseFormulaObject<0>);
    table.SetPreParseHandlers("PARAM_ANIMATOR", &PreParseParamSource);
    table.SetPreParseHandlers("CURVE", &PreParseObject);
    table.SetPreParseHandlers("FORMULA_CURVE", &PreParseFormulaObject<1>);
    table.SetPreParseHandlers("CURVE_FROM_PARAM_OVER_TIME", &PreParseParamSource);
    table.SetPreParseHandlers("CURVE_VALUE_PARAM", &PreParseCurveValueParam);
    table.SetPreParseHandlers("SURFACE", &PreParseObject);
    table.SetPreParseHandlers("FORMULA_SURFACE", &PreParseFormulaObject<2>);
    table.SetPreParseHandlers("SURFACE_FROM_CURVE_OVER_TIME", &PreParseCurveSource);
    table.SetPreParseHandlers("SURFACE_VALUE_PARAM", &PreParseSurfaceValueParam);
    table.SetPreParseHandlers("STRING", &PreParseObject);
    table.SetPreParseHandlers("FUNCTION_INVOKE_ACTION", &PreParseFunctionInvokeAction);
    // ACTION: the action elements add their own pre-parse handler (custom types are connected to
    // a recording view there).
    table.Row("ACTION");
    table.SetPreParseHandlers("ACTION_TRIGGER", &PreParseActionTrigger);
    // TIMER gets a row but no pre-parse handler here, so this function records no identifiers for
    // it.
    table.Row("TIMER");
    table.SetPreParseHandlers("PROPERTY", &PreParseObject);
    for (const char* selector : {"CONST_PROPERTY_SELECTOR", "PROPERTY_SELECTOR"})
        table.SetPreParseHandlers(selector, &PreParseObjectLists);
    for (const char* selector : {"CONST_STRING_SELECTOR", "STRING_SELECTOR"})
        table.SetPreParseHandlers(selector, &PreParseStringLists);
    for (const char* name :
         {"CONST_PARAM_SELECTOR", "PARAM_SELECTOR", "PERSISTENT_PARAMS", "PERSISTENT_OBJECTS", "REQUIRED_OBJECTS"})
        table.SetPreParseHandlers(name, &PreParseObjectLists);
    table.SetPreParseHandlers("EXPOSED_OBJECTS", &PreParseExposedObjects);
    // Start and end must be set as a pair, because the start opens a recording that only the end
    // handler closes. FOREACH shares the start handler, so the rule for the ".count" identifier
    // applies to it too.
    table.SetPreParseHandlers("COLLECTION", &PreParseCollectionStart, &PreParseCollectionEnd);
    table.SetPreParseHandlers("FOREACH", &PreParseCollectionStart, &PreParseForEachEnd);
    table.SetPreParseHandlers("GROUP", &PreParseGroup);
    table.SetPreParseHandlers("SCRIPT", &PreParseScript);
}

} // namespace Vesk::AppEngine
