#pragma once

#include <cstdint>

#include "framework/appengine/model/CModelObjectBuildContext.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::AppEngine {

// The skin model's maker of dynamic objects: a record filled at construction with the build
// context (the process-wide policy, the model's init factory and invoker) that the model's
// registrations build their objects with. Main thread (the model's thread).
class CModelDynamicObjectFactory {
public:
    CModelDynamicObjectFactory() = default;
    explicit CModelDynamicObjectFactory(const CModelObjectBuildContext& context) : m_context(context) {}

    [[nodiscard]] const CModelObjectBuildContext& GetBuildContext() const { return m_context; }

    // The entry for publishing a read-only parameter: hands its three arguments unchanged to
    // BuildConstParamObject and returns its result (owned by the caller). owned is 1 when the new
    // object owns param; furtherMembers is a size hint for members the caller adds afterwards.
    [[nodiscard]] Runtime::CDynamicObject* CreateConstParamObject(DataModel::IConstCaptureParam* param, std::int32_t owned,
                                                                  std::uint32_t furtherMembers) const;

private:
    CModelObjectBuildContext m_context;
};

} // namespace Vesk::AppEngine
