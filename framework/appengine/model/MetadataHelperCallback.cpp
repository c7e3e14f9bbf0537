#include "framework/appengine/model/MetadataHelperCallback.h"

#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/MetadataItemFaces.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"

namespace Vesk::AppEngine {

namespace {

// Nested metadata deeper than this is not watched: item records come from outside (skins,
// presets) and must not make the walk recurse without end.
constexpr int kMaxMetadataDepth = 8;

// Whether the item is saved with its object (only those are watched): the metadata hands out its
// serializable face, or it is a writable item, which the metadata serializers write.
bool IsSavedItem(const Runtime::IClonableNamedObjectsFactory& metadata, const char* name)
{
    std::unique_ptr<Serialization::IValueSerialize> serializer(DataModel::Objects::Detail::NewItemSerializer(metadata, name));
    return serializer != nullptr;
}

std::unique_ptr<MetadataHelperCallback> BuildItemWatcher(const Runtime::INamedObjectsFactory& metadata, const char* name,
                                                         bool stateFlag, System::IThreadInvoker* invoker,
                                                         Core::ICommand& valueChanged, Core::ICommand& stateChanged, int depth);

std::unique_ptr<MetadataHelperCallback> BuildChain(const DataModel::IConstObjectInfo& info, bool stateFlag,
                                                   System::IThreadInvoker* invoker, Core::ICommand& valueChanged,
                                                   Core::ICommand& stateChanged, int depth)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
    if (metadata == nullptr || depth > kMaxMetadataDepth)
        return nullptr;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(metadata->NewNamesIterator());
    if (!names)
        return nullptr;
    std::unique_ptr<MetadataHelperCallback> first;
    MetadataHelperCallback* last = nullptr;
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* name = names->GetValue();
        if (name == nullptr || !IsSavedItem(*metadata, name))
            continue;
        std::unique_ptr<MetadataHelperCallback> watcher =
            BuildItemWatcher(*metadata, name, stateFlag, invoker, valueChanged, stateChanged, depth);
        if (!watcher)
            continue;
        MetadataHelperCallback* kept = watcher.get();
        if (last == nullptr)
            first = std::move(watcher);
        else
            last->SetNext(std::move(watcher));
        last = kept;
    }
    return first;
}

std::unique_ptr<MetadataHelperCallback> BuildItemWatcher(const Runtime::INamedObjectsFactory& metadata, const char* name,
                                                         bool stateFlag, System::IThreadInvoker* invoker,
                                                         Core::ICommand& valueChanged, Core::ICommand& stateChanged, int depth)
{
    auto watcher = std::make_unique<MetadataHelperCallback>();
    void* provider = metadata.CreateNamedObject(name, DataModel::kValueChangedEventProviderId, invoker);
    if (provider != nullptr)
        watcher->Watch(static_cast<Core::IValueChangedEventProvider*>(provider), valueChanged,
                       stateFlag ? &stateChanged : nullptr);
    void* info = metadata.CreateNamedObject(name, DataModel::kConstObjectInfoId, nullptr);
    if (info != nullptr) {
        watcher->SetNested(BuildChain(*static_cast<DataModel::IConstObjectInfo*>(info), stateFlag, invoker, valueChanged,
                                      stateChanged, depth + 1));
        if (!metadata.DestroyNamedObject(info, DataModel::kConstObjectInfoId))
            delete static_cast<DataModel::IConstObjectInfo*>(info);
    }
    if (watcher->IsEmpty())
        return nullptr;
    return watcher;
}

} // namespace

MetadataHelperCallback::~MetadataHelperCallback()
{
    m_stateChanged.reset();
    m_valueChanged.reset();
    m_provider.reset();
    m_nested.reset();
    // A long chain is taken apart iteratively, not by recursion through each next watcher.
    std::unique_ptr<MetadataHelperCallback> next = std::move(m_next);
    while (next) {
        std::unique_ptr<MetadataHelperCallback> following = std::move(next->m_next);
        next.reset();
        next = std::move(following);
    }
}

void MetadataHelperCallback::Watch(Core::IValueChangedEventProvider* provider, Core::ICommand& valueChanged,
                                   Core::ICommand* stateChanged)
{
    m_provider.reset(provider);
    if (!m_provider)
        return;
    Core::IEventProvider& events = m_provider->GetValueChangedEventProvider();
    m_valueChanged = std::make_unique<CoreUtilities::CCallbackHelper>(&events, &valueChanged);
    if (stateChanged != nullptr)
        m_stateChanged = std::make_unique<CoreUtilities::CCallbackHelper>(&events, stateChanged);
}

std::unique_ptr<MetadataHelperCallback> BuildMetadataWatchers(const DataModel::IConstObjectInfo& info, bool stateFlag,
                                                              System::IThreadInvoker* invoker, Core::ICommand& valueChanged,
                                                              Core::ICommand& stateChanged)
{
    return BuildChain(info, stateFlag, invoker, valueChanged, stateChanged, 0);
}

} // namespace Vesk::AppEngine
