#pragma once
// Readers of the metadata items that steer the plug-in core ("self_plugin", "update_triggers",
// "display_name"): each looks the item up in an object's metadata and answers nothing when the
// object has no metadata or no such item.

#include <memory>
#include <string>

#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Audio::Plugin {

// Whether the metadata has a number item of that name whose value is not 0. Any thread.
[[nodiscard]] bool IsNumberItemSet(const DataModel::IConstObjectInfo& info, const char* name);
// The text of the string item of that name; false when there is none. Any thread.
[[nodiscard]] bool ReadStringItem(const DataModel::IConstObjectInfo& info, const char* name, std::string& text);
// The item of that name, of any type, as a proxy whose change events run on invoker; null when
// there is none. Any thread.
[[nodiscard]] std::unique_ptr<Core::IValueChangedEventProvider> FindItemEvents(const DataModel::IConstObjectInfo& info,
                                                                               const char* name, System::IThreadInvoker* invoker);
// The string item of that name as a proxy whose change events run on invoker; null when none.
// Any thread.
[[nodiscard]] std::unique_ptr<DataModel::IConstCaptureString> FindStringItem(const DataModel::IConstObjectInfo& info,
                                                                             const char* name, System::IThreadInvoker* invoker);

} // namespace Vesk::Audio::Plugin
