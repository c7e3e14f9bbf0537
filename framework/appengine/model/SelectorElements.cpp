/*
 * Turns selector, group, persistent and exposed elements of the skin description into model
 * objects and identifier lists. A selector handler gives its kind's messages, attribute name and
 * registration call to one shared template, which registers the selector, queues its targets and
 * then publishes derived sub-params. A group is filled the same deferred way, by queued
 * connections or by listeners for patterns. The remaining handlers only record identifiers in the
 * factory. A handler's false reports a failed element, yet objects registered before the failure
 * stay in the model.
 */
#include "framework/appengine/model/SelectorElements.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/appengine/model/CGroupModelListener.h"
#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ModelElementContract.h"
#include "framework/appengine/model/ModelElementTable.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/events/TReturnCommand.h"
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/CaptureObjectSelectors.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using namespace DataModel;
using DataModel::Objects::CParamInfo;

namespace {

void LogError(CSkinModelFactory& factory, const char* text)
{
    // Without a message log the text is dropped; the handler's return value still carries the
    // failure.
    if (Core::IMessageLog* log = factory.GetMessageLog())
        log->Log(0, text, 0);
}

// What distinguishes the selector elements: the kind's messages and targets attribute, the
// registration operation and the interface the targets are looked up as.
template <class Selector, class Registered>
struct TSelectorKind {
    // Logged through CheckElementId when the element's id does not pass.
    const char* emptyIdMessage;
    const char* targetsAttribute;
    const char* emptyTargetsMessage;
    // A pointer to member lets one template register six selector kinds. Its signature also picks
    // the matching overload when a handler takes the address of an ISkinModel method.
    bool (ISkinModel::*add)(const char*, Registered*, const ISkinModelExposure*, int);
};

// The read-only and the writable selector of a kind share these texts, so a message does not tell
// which of the two elements failed.
const char* const kParamNoId = "Cannot create param selector, id field is empty.";
const char* const kParamNoTargets = "Cannot create param selector, param_ids field is empty.";
const char* const kStringNoId = "Cannot create string selector, id field is empty.";
const char* const kStringNoTargets = "Cannot create string selector, string_ids field is empty.";
const char* const kPropertyNoId = "Cannot create property selector, id field is empty.";
const char* const kPropertyNoTargets = "Cannot create property selector, object_ids field is empty.";

// The "selected_index" sub-param: -1 to the last listed identifier, default 0.
template <class Selector>
bool ExposeSelectedIndex(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, Selector& selector, int listed,
                         TSelectorIndexParam<Selector>*& created)
{
    // For a selector "gain" this gives "gain.selected_index". StartSelector has already passed the
    // id through CheckElementId, which matters because a std::string cannot be built from a null
    // pointer.
    const std::string id = std::string(attributes.GetValue("id")) + ".selected_index";
    created = nullptr;
    // Nobody asked for the sub-param, which is not an error: the result is true and created stays
    // null, which the caller must expect.
    if (!IsRequiredId(factory, id.c_str()))
        return true;
    // The sub-param keeps no index of its own here: it is given the selector with its getter and
    // setter, so the selector stays the one holder of the selection.
    auto index = std::make_unique<TSelectorIndexParam<Selector>>(&selector, &Selector::GetSelectedIndex,
                                                                 &Selector::SetSelectedIndex, nullptr, nullptr);
    // Three listed targets give the range -1 to 2, one target gives -1 to 0. The count comes from
    // the attribute's list, not from the targets that are later found.
    index->GetInfoRecord().CopyFrom(
        CParamInfo(Objects::kParamInteger, id.c_str(), nullptr, nullptr, nullptr, -1.0, listed - 1.0, 0.0));
    // A metadata failure is kept for the result and does not stop the registration below.
    const bool metadata =
        CModelAttributeGroups(factory).ReadSubObjectMetadata(index->GetInfoRecord(), attributes, "selected_index");
    // The plain pointer must be taken before release() empties the unique_ptr in the next call.
    created = index.get();
    if (!factory.GetSkinModel().AddParam(id.c_str(), index.release(), &factory.GetRequiredSet(), 1)) {
        // A refused sub-param must not reach ExposeTargetValid, which would otherwise attach the
        // flag to its change event.
        created = nullptr;
        return false;
    }
    return metadata;
}

// The read-only "is_target_valid" flag of a read-only param selector; it follows the
// "selected_index" sub-param when there is one and never notifies otherwise.
bool ExposeTargetValid(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, CConstParamSelector& selector,
                       TSelectorIndexParam<CConstParamSelector>* index)
{
    const std::string id = std::string(attributes.GetValue("id")) + ".is_target_valid";
    if (!IsRequiredId(factory, id.c_str()))
        return true;
    // A null provider is the normal case when "selected_index" was not required or could not be
    // registered; the flag is still created then.
    Core::IEventProvider* follows = index != nullptr ? &index->GetValueChangedEventProvider() : nullptr;
    auto flag = std::make_unique<CSelectorTargetFlag>(&selector, &CConstParamSelector::IsTargetValid, follows, index);
    flag->GetInfoRecord().CopyFrom(CParamInfo(Objects::kParamBoolean, id.c_str(), nullptr, nullptr, nullptr, 0.0, 1.0, 0.0));
    const bool metadata =
        CModelAttributeGroups(factory).ReadSubObjectMetadata(flag->GetInfoRecord(), attributes, "is_target_valid");
    // Stored in its own variable so that the flag is registered even when reading its metadata
    // failed; the return then needs both.
    const bool registered = factory.GetSkinModel().AddConstParam(id.c_str(), flag.release(), &factory.GetRequiredSet(), 1);
    return metadata && registered;
}

// Registered is the interface under which the selector enters the model, Target the one its listed
// identifiers are looked up as. The handlers below pass the same interface for both.
template <class Selector, class Registered, class Target>
bool StartSelector(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                   const TSelectorKind<Selector, Registered>& kind, bool weakLink)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, kind.emptyIdMessage))
        return false;
    // A selector nothing asks for is skipped like any other object.
    if (!IsRequiredId(factory, id))
        return true;
    auto* selector = new Selector();
    ISkinModel& model = factory.GetSkinModel();
    // The member access kind.add binds before .*, and the outer parentheses are needed because a
    // call binds tighter than .* does.
    if (!(model.*kind.add)(id, selector, &factory.GetRequiredSet(), 1))
        return false;
    model.AddDisconnectable(selector, 0);
    const char* targets = attributes.GetValue(kind.targetsAttribute);
    // The selector is already in the model here, so an empty list fails the element but leaves a
    // selector without targets and without sub-params.
    if (targets == nullptr || *targets == '\0') {
        LogError(factory, kind.emptyTargetsMessage);
        return false;
    }
    int listed = 0;
    ForEachListItem(targets, [&](const std::string& target) {
        // Nothing is connected yet: each target is queued in list order and handed to AddObject
        // later. The last argument is the reverse of weakLink, so it is true for each selector
        // kind but the read-only param one, whose element can change it.
        factory.QueueConnect<Selector, Target>(selector, &Selector::AddObject, target.c_str(), !weakLink);
        ++listed;
    });
    TSelectorIndexParam<Selector>* index = nullptr;
    bool result = ExposeSelectedIndex(factory, attributes, *selector, listed, index);
    // The flag's function takes a CConstParamSelector, so for the other kinds this branch must be
    // discarded at compile time. The call stands left of && so that a failed index does not keep
    // the flag from being exposed.
    if constexpr (std::is_same_v<Selector, CConstParamSelector>)
        result = ExposeTargetValid(factory, attributes, *selector, index) && result;
    return result;
}

bool StartConstParamSelector(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    static const TSelectorKind<CConstParamSelector, IConstCaptureParam> kind{kParamNoId, "param_ids", kParamNoTargets,
                                                                             &ISkinModel::AddConstParam};
    // The one selector element that reads "weak_link"; the other handlers pass false whatever the
    // attribute says.
    return StartSelector<CConstParamSelector, IConstCaptureParam, IConstCaptureParam>(
        factory, attributes, kind, Containers::IsAttributeTrue(attributes, "weak_link"));
}

bool StartParamSelector(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    static const TSelectorKind<CParamSelector, ICaptureParam> kind{kParamNoId, "param_ids", kParamNoTargets,
                                                                   &ISkinModel::AddParam};
    return StartSelector<CParamSelector, ICaptureParam, ICaptureParam>(factory, attributes, kind, false);
}

bool StartConstStringSelector(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    static const TSelectorKind<CConstStringSelector, IConstCaptureString> kind{kStringNoId, "string_ids", kStringNoTargets,
                                                                               &ISkinModel::AddConstString};
    return StartSelector<CConstStringSelector, IConstCaptureString, IConstCaptureString>(factory, attributes, kind, false);
}

bool StartStringSelector(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    static const TSelectorKind<CStringSelector, ICaptureString> kind{kStringNoId, "string_ids", kStringNoTargets,
                                                                     &ISkinModel::AddString};
    return StartSelector<CStringSelector, ICaptureString, ICaptureString>(factory, attributes, kind, false);
}

bool StartConstPropertySelector(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    static const TSelectorKind<CConstCustomPropertySelector, IConstCaptureCustomProperty> kind{
        kPropertyNoId, "object_ids", kPropertyNoTargets, &ISkinModel::AddConstCustomProperty};
    return StartSelector<CConstCustomPropertySelector, IConstCaptureCustomProperty, IConstCaptureCustomProperty>(
        factory, attributes, kind, false);
}

bool StartPropertySelector(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    static const TSelectorKind<CCustomPropertySelector, ICaptureCustomProperty> kind{
        kPropertyNoId, "object_ids", kPropertyNoTargets, &ISkinModel::AddCustomProperty};
    return StartSelector<CCustomPropertySelector, ICaptureCustomProperty, ICaptureCustomProperty>(factory, attributes, kind,
                                                                                                  false);
}

// The group of a GROUP element: members listed by identifier join it under their name when the
// build pass finds them.
class CSkinObjectsGroup : public CObjectsGroup {
public:
    // Gives AddObject the name and reference signature that the queued connection calls. Its
    // result is dropped, so a member that the group does not take is not reported here.
    void AddMember(const char* name, Runtime::IDynamicObject& object) { (void)AddObject(name, &object); }
};

// One listed member: an identifier joins by name at link time, a pattern through a listener that
// follows the skin model's dictionary for the model's life.
void AddGroupMember(CSkinModelFactory& factory, CSkinObjectsGroup& group, const std::string& identifier, const char* alias)
{
    // A star anywhere makes the identifier a pattern: "gain" is queued as one connection, "gain*"
    // gets a listener.
    if (identifier.find('*') == std::string::npos) {
        factory.QueueConnectByRefWithId<CSkinObjectsGroup, Runtime::IDynamicObject>(&group, &CSkinObjectsGroup::AddMember,
                                                                                    identifier.c_str(), alias);
        return;
    }
    ISkinModel& model = factory.GetSkinModel();
    auto* listener = new CGroupModelListener(&model.GetObjects(), &group, identifier.c_str(), alias != nullptr ? alias : "");
    model.AddDisconnectable(listener, 1);
    // Connect is not called here but queued as a link command, so the listener starts its work in
    // the link step and not in the middle of the parse.
    factory.QueueLinkCommand(new Core::TReturnCommand<CGroupModelListener, bool>(listener, &CGroupModelListener::Connect));
}

bool StartGroup(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, "Cannot create group, id field is empty."))
        return false;
    if (!IsRequiredId(factory, id))
        return true;
    auto* group = new CSkinObjectsGroup();
    // A failure here or an empty alias below makes the element return false, but the group is
    // still filled and added.
    bool result = CModelAttributeGroups(factory).ReadMetadataAttributes(group->GetInfoRecord(), attributes, "");
    std::vector<std::string> aliases;
    if (const char* list = attributes.GetValue("object_aliases"))
        ForEachListItem(list, [&aliases](const std::string& alias) { aliases.push_back(alias); });
    if (const char* members = attributes.GetValue("object_ids")) {
        std::size_t position = 0;
        ForEachListItem(members, [&](const std::string& identifier) {
            // Aliases pair with identifiers by position. With three identifiers and the aliases x
            // and y, the third member gets null, meaning no alias; surplus aliases are ignored.
            const char* alias = position < aliases.size() ? aliases[position].c_str() : nullptr;
            // Advanced before the alias is checked, so a rejected alias does not shift the pairs
            // after it.
            ++position;
            if (alias != nullptr && *alias == '\0') {
                LogError(factory, "Cannot create group with empty alias.");
                result = false;
                // The member still joins, as if no alias had been listed for it.
                alias = nullptr;
            }
            AddGroupMember(factory, *group, identifier, alias);
        });
    }
    (void)factory.GetSkinModel().AddObjectsGroup(id, group, &factory.GetRequiredSet(), 1);
    AddPersistentAndExposed(factory, attributes, id);
    return result;
}

// PERSISTENT_PARAMS and PERSISTENT_OBJECTS: "param_ids", or "object_ids" when it is absent.
bool StartPersistentObjects(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    // A "param_ids" that is present but empty still wins; "object_ids" is consulted only when the
    // first is missing.
    const char* list = attributes.GetValue("param_ids");
    if (list == nullptr)
        list = attributes.GetValue("object_ids");
    if (list != nullptr)
        ForEachListItem(list, [&factory](const std::string& identifier) { factory.AddPersistentId(identifier.c_str()); });
    return true;
}

bool StartExposedObjects(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    const char* list = attributes.GetValue("object_ids");
    // Once the factory is pre-parsed the list is not added again, and the element still succeeds.
    if (list != nullptr && !factory.IsPreParsed())
        ForEachListItem(list, [&factory](const std::string& identifier) { factory.GetExposedSet().Add(identifier.c_str()); });
    return true;
}

} // namespace

void AddSelectorElements(CModelElementTable& table)
{
    table.SetParseHandlers("CONST_PARAM_SELECTOR", &StartConstParamSelector);
    table.SetParseHandlers("PARAM_SELECTOR", &StartParamSelector);
    table.SetParseHandlers("CONST_STRING_SELECTOR", &StartConstStringSelector);
    table.SetParseHandlers("STRING_SELECTOR", &StartStringSelector);
    table.SetParseHandlers("CONST_PROPERTY_SELECTOR", &StartConstPropertySelector);
    table.SetParseHandlers("PROPERTY_SELECTOR", &StartPropertySelector);
    table.SetParseHandlers("GROUP", &StartGroup);
    // Both persistent elements share one handler, so either accepts either attribute.
    table.SetParseHandlers("PERSISTENT_PARAMS", &StartPersistentObjects);
    table.SetParseHandlers("PERSISTENT_OBJECTS", &StartPersistentObjects);
    table.SetParseHandlers("EXPOSED_OBJECTS", &StartExposedObjects);
}

} // namespace Vesk::AppEngine
