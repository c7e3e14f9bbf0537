#pragma once
// The two operations behind an ACTION element of a custom type (a type name that a host
// registered with the model factory): the full pass creates the action through the type's
// factory, publishes it as a model action and queues its connection for linking; the pre-parse
// pass connects a throw-away action to a recording view, so that every identifier it asks for
// becomes required. Both run in the context of the entry's creating factory. Main thread.

#include "framework/appengine/model/CActionFactoryRegistry.h"
#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::AppEngine {

// False without a creating factory, for an empty "id" (logged), or when the type's factory makes
// no action (not logged); true without creating anything when the "id" is not required.
[[nodiscard]] bool CreateCustomAction(const SActionFactoryEntry& type, const Containers::IConstNamedAttributes& attributes);

// False without a creating factory or when the type's factory makes no action.
[[nodiscard]] bool PreParseCustomAction(const SActionFactoryEntry& type, const Containers::IConstNamedAttributes& attributes);

} // namespace Vesk::AppEngine
