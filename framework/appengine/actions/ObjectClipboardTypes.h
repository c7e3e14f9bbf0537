#pragma once
// The clipboard data type of a model object moved under an applicative type: plain text for
// "system::text", a file URL for "system::filepath", else the object clipboard's private type
// for the object's data type under the applicative type's name. Main thread.

#include <string>

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/runtime/IDynamicObject.h"

namespace Vesk::AppEngine {

inline constexpr const char* kTextApplicativeType = "system::text";
// The data text that the object clipboard's private types start with.
inline constexpr const char* kObjectDataText = "{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}";

// The kind under which the object clipboard stores the object: the data text directly followed by
// the object's data type (nothing when it has none).
[[nodiscard]] std::string GetObjectClipboardKind(const Runtime::IDynamicObject* object);
// The clipboard data type of the object under the applicative type.
[[nodiscard]] std::string GetObjectClipboardType(const Runtime::IDynamicObject* object, const std::string& applicativeType);
// {"ApplicativeContext": context} for the object clipboard, or empty.
void SetClipboardContext(Containers::CNamedAttributes& attributes, const std::string& applicativeContext);

} // namespace Vesk::AppEngine
