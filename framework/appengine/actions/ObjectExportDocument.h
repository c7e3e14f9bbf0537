#pragma once
// A model object in a file of its own: the object export document, an XML document whose root
// "Export" holds "applicative_type" (what the file was saved for), "data_type" (the identifier of
// the object's read-only kind) and the object's value as "content". Objects with a file format of
// their own (IFileSaver, IFileLoader) use it instead. Main thread (the object's).

#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/runtime/IDynamicObject.h"

namespace Vesk::AppEngine {

inline constexpr const char* kExportRoot = "Export";
inline constexpr const char* kApplicativeTypeKey = "applicative_type";
inline constexpr const char* kDataTypeKey = "data_type";
inline constexpr const char* kContentKey = "content";
// The applicative type under which a load stores the path itself in a string.
inline constexpr const char* kFilePathApplicativeType = "system::filepath";

// Writes the object to the path (a new file is 0644). The context the value serializers see is
// a copy of the extra attributes with "ApplicativeContext" set to the applicative context (when
// not empty). False, with nothing written, when a part cannot be written; an object of none of
// the six kinds is written without "data_type".
[[nodiscard]] bool SaveObjectToFile(const Runtime::IDynamicObject& object, const char* path, const char* applicativeType,
                                    const char* applicativeContext, const Containers::IConstNamedAttributes* extraContext);

// Reads the object from the path. "system::filepath" stores the path in a writable string without
// opening the file. A document is accepted when its "data_type" equals the object's (both
// present), else when its "applicative_type" (when present) equals the expected one (when not
// empty). False for an unreadable file, a refused document or a failed read.
[[nodiscard]] bool LoadObjectFromFile(Runtime::IDynamicObject& object, const char* path, const char* applicativeType,
                                      const char* applicativeContext, const Containers::IConstNamedAttributes* extraContext);

} // namespace Vesk::AppEngine
