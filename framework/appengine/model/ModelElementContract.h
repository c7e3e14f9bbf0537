#pragma once
// The contract every object-creating MODEL element follows: an identifier that must not be empty,
// an object created only when the required set contains its identifier, and the "persistent" and
// "exposed" flags that record the identifier for the build pass. Main thread (the thread that
// drives the parser).

#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::AppEngine {

class CSkinModelFactory;

// False, with emptyMessage logged as an error, when id is absent or empty.
[[nodiscard]] bool CheckElementId(CSkinModelFactory& factory, const char* id, const char* emptyMessage);
// Whether the required set contains id.
[[nodiscard]] bool IsRequiredId(const CSkinModelFactory& factory, const char* id);
// "persistent" adds id to the persistent set; "exposed" adds it to the exposed set unless the
// pre-parse pass already did.
void AddPersistentAndExposed(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes, const char* id);

} // namespace Vesk::AppEngine
