#pragma once
// Puts a ready-made dynamic object into a skin model's main dictionary, owned by it, without a
// registration operation (no sub-objects), and optionally into its exposed-objects dictionary.

#include <memory>

#include "framework/appengine/model/ISkinModel.h"
#include "framework/core/runtime/IDynamicObject.h"

namespace Vesk::TestSupport {

inline bool PublishObject(AppEngine::ISkinModel& model, const char* id, std::unique_ptr<Runtime::IDynamicObject> object,
                          bool exposed)
{
    if (!model.GetObjects().Add(id, object.release(), true))
        return false;
    return !exposed || model.AddExposedObject(id, nullptr);
}

} // namespace Vesk::TestSupport
