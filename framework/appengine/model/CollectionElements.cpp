/*
 * Turns COLLECTION and FOREACH elements into collections whose items are made from the element's
 * recorded content. The start handler begins the recording, creates the collection, registers it
 * with the model and leaves it pending in the factory. The end handler stops the recording, wraps
 * it in an item factory and gives that to the pending collection. Nothing is filled during the
 * parse: precompiling, source connections and first counts are queued for the factory's build
 * pass. Start and end share the factory's pending slot and import flags, so they must be called as
 * a pair.
 */
#include "framework/appengine/model/CollectionElements.h"

#include <algorithm>
#include <memory>
#include <string>

#include "framework/appengine/model/CForEachSkinCollection.h"
#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinCollection.h"
#include "framework/appengine/model/CSkinModelCollectionItemFactory.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ModelElementContract.h"
#include "framework/appengine/model/ModelElementTable.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace {

using CCountParam = DataModel::TCaptureValueWrapper<CSkinCollection, IConstParamInfo, CParamInfo, int, int,
                                                    DataModel::DefaultGetValueConverter<int, double, int>>;
using CConstCountParam = DataModel::TConstCaptureValueWrapper<CSkinCollectionBase, IConstParamInfo, CParamInfo, int,
                                                              DataModel::DefaultGetValueConverter<int, double, double>>;

// The largest 32-bit int, used where no upper limit is given.
constexpr int kNoMaximum = 2147483647;

void LogError(CSkinModelFactory& factory, const char* text)
{
    if (Core::IMessageLog* log = factory.GetMessageLog())
        log->Log(0, text, 0);
}

// The parts of the parser's context an item gets: the files always, the defines unless
// "import_variables" is false, templates and element definitions only when asked for.
int ImportFlags(const IConstNamedAttributes& attributes)
{
    // Without import attributes the result is kFiles and kDefines. Setting import_templates to
    // true adds kTemplates, while import_variables set to false leaves kFiles alone.
    int flags = CSkinParserContext::kFiles;
    if (!Containers::IsAttributeFalse(attributes, "import_variables"))
        flags |= CSkinParserContext::kDefines;
    if (Containers::IsAttributeTrue(attributes, "import_templates"))
        flags |= CSkinParserContext::kTemplates;
    if (Containers::IsAttributeTrue(attributes, "import_defines"))
        flags |= CSkinParserContext::kDefinitions;
    return flags;
}

// Builds the sub-param's id: "list" gives "list.count". A null id is treated as empty text and
// gives ".count".
std::string CountId(const char* id)
{
    return std::string(id != nullptr ? id : "") + ".count";
}

// The metadata item that makes restoring values handle the count first.
void AddPersistencePriority(CParamInfo& info)
{
    using DataModel::Objects::CMTSharedMetadata;
    // Metadata already on the record is copied and extended rather than replaced, so parameters
    // read from the attributes survive.
    const auto* existing = dynamic_cast<const CMTSharedMetadata*>(info.GetFactory());
    auto metadata = existing != nullptr ? std::make_unique<CMTSharedMetadata>(*existing) : std::make_unique<CMTSharedMetadata>();
    metadata->AddParam("persistence_priority",
                       CParamInfo(DataModel::Objects::kParamBoolean, "Priority", nullptr, nullptr,
                                  new DataModel::Objects::CEnumToText("Off;On", 0, false), 0.0, 1.0, 1.0));
    info.SetFactory(metadata.get());
}

// The read-write "count" sub-param of a COLLECTION; once registered its record is the
// collection's count information.
bool ExposeCount(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, CSkinCollection& collection, int minimum,
                 int maximum, int initial)
{
    const std::string id = CountId(attributes.GetValue("id"));
    auto param = std::make_unique<CCountParam>(&collection, &CSkinCollection::GetCount, &CSkinCollection::SetCount,
                                               &collection.GetCountChangedEvent(), nullptr);
    CParamInfo& info = param->GetInfoRecord();
    // Defaults come first, so that the attributes read next can override them. The "%.0f" format
    // shows the count without decimals.
    info.CopyFrom(CParamInfo(DataModel::Objects::kParamInteger, id.c_str(), nullptr, nullptr,
                             new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), minimum, maximum, initial));
    const bool metadata = CModelAttributeGroups(factory).ReadSubParamInfoAttributes(info, attributes, "count");
    // Must follow the reading of attributes, because it builds on the metadata they may have left
    // in the record.
    AddPersistencePriority(info);
    // The raw pointer is kept because release() gives the param away in the next call, while its
    // info is still needed once the add has succeeded.
    CCountParam* registered = param.get();
    if (!factory.GetSkinModel().AddParam(id.c_str(), param.release(), &factory.GetRequiredSet(), 1))
        return false;
    collection.SetCountInfo(&registered->GetInfo());
    // False when the count's attributes could not be read, although the param is then registered
    // and in use.
    return metadata;
}

} // namespace

bool StartCollectionElement(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    // Recording starts before the id is checked, so the end tag finds a recording to close even
    // when this handler fails. The kept attributes are released in EndCollectionRecording.
    factory.GetParser().BeginRecordedContent(factory.KeepRecordedAttributes(attributes));
    const char* id = attributes.GetValue("id");
    if (!CheckElementId(factory, id, "Cannot create collection, id field is empty."))
        return false;
    auto* collection = new CSkinCollection(id);
    // From here the end tag can find the collection. A return before this point leaves the slot as
    // it was, and the end handler then deletes an item factory it cannot place.
    factory.SetPendingCollection(collection, ImportFlags(attributes));
    if (const char* itemName = attributes.GetValue("item_name"))
        collection->SetItemName(itemName);
    ISkinModel& model = factory.GetSkinModel();
    (void)model.AddCollection(id, collection, nullptr, 1);
    if (Containers::IsAttributeTrue(attributes, "persistent"))
        factory.AddPersistentId(id);
    if (Containers::IsAttributeTrue(attributes, "exposed") && !factory.IsPreParsed()) {
        factory.GetExposedSet().Add(id);
        factory.GetExposedSet().Add(CountId(id).c_str());
    }
    // A skin never asks for more than kMaxCollectionItems items.
    const int minimum = std::min(Containers::GetAttributeInt(attributes, "min_count", 0), kMaxCollectionItems);
    // Without max_count the limit becomes kMaxCollectionItems through the min below. A negative
    // value is passed on as it is and does not cap the initial count.
    int maximum = Containers::GetAttributeInt(attributes, "max_count", kNoMaximum);
    if (maximum >= 0)
        maximum = std::min(maximum, kMaxCollectionItems);
    collection->SetCountLimits(minimum, maximum);
    // With min_count 2, max_count 5 and count 9, the value goes from 9 to 5. With count 0 it is
    // raised to 2. The last clamp turns a negative result, possible with a negative minimum, into
    // 0.
    int initial = std::max(Containers::GetAttributeInt(attributes, "count", 0), minimum);
    if (maximum >= 0)
        initial = std::min(initial, maximum);
    initial = std::clamp(initial, 0, kMaxCollectionItems);
    bool result = true;
    // The count param is created only when something in the skin refers to it; the collection
    // itself works without it.
    if (IsRequiredId(factory, CountId(id).c_str()))
        result = ExposeCount(factory, attributes, *collection, minimum, maximum, initial);
    factory.AddCollectionToPrecompile(collection);
    // The first count has to wait for the build pass, since the item factory is attached only at
    // the end tag.
    factory.QueueCollectionCountSetter(collection, initial);
    return result;
}

// Closes the recording and gives back the attributes kept by the start handler, also when there is
// no recorded content to return.
IParsedTemplate* EndCollectionRecording(CSkinModelFactory& factory)
{
    const IConstNamedAttributes* attributes = nullptr;
    IParsedTemplate* recording = factory.GetParser().EndRecordedContent(attributes);
    factory.ReleaseRecordedAttributes(attributes);
    return recording;
}

namespace {

// The item factory of the recording that ends here, or null when nothing was recorded.
ISkinCollectionItemFactory* TakeRecording(CSkinModelFactory& factory)
{
    IParsedTemplate* recording = EndCollectionRecording(factory);
    if (recording == nullptr)
        return nullptr;
    // Inside an outer model, items are built for the outer one, into which the build pass also
    // shares this model's objects.
    ISkinModel& model = factory.GetOuterModel() != nullptr ? *factory.GetOuterModel() : factory.GetSkinModel();
    // The parser context is saved at the end tag, limited to the parts chosen by the flags the
    // start tag stored.
    auto* items = new CSkinModelCollectionItemFactory(model, recording,
                                                      factory.GetParser().SaveContext(factory.GetCollectionImportFlags()));
    items->AddActionFactories(factory.GetCustomActionFactories());
    items->FollowParseOf(factory.GetParser());
    return items;
}

bool EndCollection(CSkinModelFactory& factory)
{
    // A null factory from an empty recording is passed on too, so the pending slot is still
    // cleared.
    return factory.TakePendingCollection(TakeRecording(factory));
}

bool EndForEach(CSkinModelFactory& factory)
{
    return factory.TakePendingForEachCollection(TakeRecording(factory));
}

// This count is read-only, unlike that of a COLLECTION: it is added as a const param without a
// setter. Its range runs from 0 to kNoMaximum.
bool ExposeForEachCount(CSkinModelFactory& factory, const char* id, CForEachSkinCollection& collection)
{
    const std::string countId = CountId(id);
    auto param = std::make_unique<CConstCountParam>(&collection, &CSkinCollectionBase::GetCount,
                                                    &collection.GetCountChangedEvent(), nullptr);
    param->GetInfoRecord().CopyFrom(CParamInfo(DataModel::Objects::kParamInteger, countId.c_str(), nullptr, nullptr, nullptr, 0.0,
                                               kNoMaximum, collection.GetCount()));
    return factory.GetSkinModel().AddConstParam(countId.c_str(), param.release(), &factory.GetRequiredSet(), 1);
}

} // namespace

bool StartForEachElement(CSkinModelFactory& factory, const IConstNamedAttributes& attributes)
{
    factory.GetParser().BeginRecordedContent(factory.KeepRecordedAttributes(attributes));
    const char* sources = attributes.GetValue("collection_id");
    // Checked after recording has begun, for the same reason as the id of a COLLECTION. Only a
    // missing attribute is an error; an empty one gives a collection without sources.
    if (sources == nullptr) {
        LogError(factory, "Cannot create \"foreach\" collection, collection_id field is empty.");
        return false;
    }
    const char* id = attributes.GetValue("id");
    // An empty id counts as none. Such a collection cannot be looked up by name, but is still
    // handed to the model for disconnecting.
    const bool named = id != nullptr && *id != '\0';
    auto* collection = new CForEachSkinCollection(id);
    factory.SetPendingForEachCollection(collection, ImportFlags(attributes));
    if (const char* itemName = attributes.GetValue("item_name"))
        collection->SetItemName(itemName);
    ISkinModel& model = factory.GetSkinModel();
    if (named)
        (void)model.AddConstCollection(id, collection, nullptr, 1);
    else
        model.AddDisconnectable(collection, 1);
    if (Containers::IsAttributeTrue(attributes, "exposed") && !factory.IsPreParsed())
        factory.GetExposedSet().Add(CountId(id).c_str());
    bool result = true;
    if (named && IsRequiredId(factory, CountId(id).c_str()))
        result = ExposeForEachCount(factory, id, *collection);
    if (*sources != '\0') {
        ForEachListItem(sources, [&](const std::string& source) {
            // One command per listed id, run from the pre-link queue. Sources are looked up only
            // then, so a FOREACH may name a collection declared further down in the skin.
            factory.QueuePreLinkCommand(new TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>(
                &factory.GetObjectsDictionary(), collection, &CForEachSkinCollection::AddSource, source.c_str()));
        });
    }
    // No count setter is queued here, as this element takes no count of its own.
    factory.AddCollectionToPrecompile(collection);
    return result;
}

void AddCollectionElements(CModelElementTable& table)
{
    // The handlers must stay paired: each end handler empties the slot its own start handler
    // fills. Crossed pairs would find an empty slot and discard the recorded items.
    table.SetParseHandlers("COLLECTION", &StartCollectionElement, &EndCollection);
    table.SetParseHandlers("FOREACH", &StartForEachElement, &EndForEach);
}

} // namespace Vesk::AppEngine
