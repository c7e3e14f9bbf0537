#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::DataModel {

// How a look-up by identifier names the kind it wanted when it found an object of another kind
// ("<id>: Unknown <label> identifier (wrong object type).").
template <class I>
struct TModelObjectKindLabel;

#define VESK_MODEL_OBJECT_KIND_LABEL(INTERFACE, LABEL)                                                                           \
    template <>                                                                                                                  \
    struct TModelObjectKindLabel<INTERFACE> {                                                                                    \
        static constexpr const char* Label = LABEL;                                                                              \
    }

VESK_MODEL_OBJECT_KIND_LABEL(IConstCaptureParam, "read only parameter");
VESK_MODEL_OBJECT_KIND_LABEL(ICaptureParam, "parameter");
VESK_MODEL_OBJECT_KIND_LABEL(IConstCaptureString, "read only string");
VESK_MODEL_OBJECT_KIND_LABEL(ICaptureString, "string");
VESK_MODEL_OBJECT_KIND_LABEL(IConstCaptureCustomProperty, "read only custom property");
VESK_MODEL_OBJECT_KIND_LABEL(ICaptureCustomProperty, "custom property");
VESK_MODEL_OBJECT_KIND_LABEL(IConstCaptureCurve, "read only curve");
VESK_MODEL_OBJECT_KIND_LABEL(IConstCaptureSurface, "read only surface");

#undef VESK_MODEL_OBJECT_KIND_LABEL

} // namespace Vesk::DataModel
