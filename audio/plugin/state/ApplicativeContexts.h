#pragma once
// The tests of a serialization context's "ApplicativeContext" attribute ("Init", "Preset",
// "Undo", or none for a host's saved state). A null context never matches. Any thread.

#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::Audio::Plugin {

[[nodiscard]] bool IsInitContext(const Containers::IConstNamedAttributes* context);
[[nodiscard]] bool IsPresetContext(const Containers::IConstNamedAttributes* context);
[[nodiscard]] bool IsUndoContext(const Containers::IConstNamedAttributes* context);
// The two "ApplicativeContext" values are equal (a missing context or attribute is no value; two
// of them are equal).
[[nodiscard]] bool HaveSameContext(const Containers::IConstNamedAttributes* a, const Containers::IConstNamedAttributes* b);

} // namespace Vesk::Audio::Plugin
