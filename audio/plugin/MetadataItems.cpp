/*
 * Looks items up by name and interface id in an object's metadata and hands each one back as an
 * object the caller owns. The readers of plain values create an item, take its value and destroy
 * it before returning, while the Find functions pass the item on with the caller's invoker.
 */
#include "audio/plugin/MetadataItems.h"

#include "framework/core/runtime/TTypeInfo.h"

namespace Vesk::Audio::Plugin {

namespace {

// The cast from the factory's result is unchecked, so interfaceId must be the id of T.
template <class T>
std::unique_ptr<T> CreateItem(const DataModel::IConstObjectInfo& info, const char* name, const char* interfaceId,
                              System::IThreadInvoker* invoker)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
    if (metadata == nullptr || name == nullptr)
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(metadata->CreateNamedObject(name, interfaceId, invoker)));
}

} // namespace

bool IsNumberItemSet(const DataModel::IConstObjectInfo& info, const char* name)
{
    auto item =
        CreateItem<DataModel::IConstCaptureParam>(info, name, Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id(), nullptr);
    // Any nonzero value counts, so 0.5 or -1 is set; a missing item reads as not set.
    return item != nullptr && item->GetValue() != 0.0;
}

bool ReadStringItem(const DataModel::IConstObjectInfo& info, const char* name, std::string& text)
{
    auto item = FindStringItem(info, name, nullptr);
    if (item == nullptr)
        return false;
    const char* value = item->GetValue();
    // Copied because item dies on return. A null text becomes empty and still counts as found;
    // without an item, text keeps its old content.
    text = value != nullptr ? value : "";
    return true;
}

std::unique_ptr<Core::IValueChangedEventProvider> FindItemEvents(const DataModel::IConstObjectInfo& info, const char* name,
                                                                 System::IThreadInvoker* invoker)
{
    return CreateItem<Core::IValueChangedEventProvider>(info, name, DataModel::kValueChangedEventProviderId, invoker);
}

std::unique_ptr<DataModel::IConstCaptureString> FindStringItem(const DataModel::IConstObjectInfo& info, const char* name,
                                                               System::IThreadInvoker* invoker)
{
    return CreateItem<DataModel::IConstCaptureString>(info, name, Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id(),
                                                      invoker);
}

} // namespace Vesk::Audio::Plugin
