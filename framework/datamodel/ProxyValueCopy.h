#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::DataModel {

// An owned copy of a source's current value, for proxies that read their source on their own
// thread. Thread-safe sources (the multi-thread capture objects) are copied under their own
// mutex, so a value that another thread replaces meanwhile is never cloned after it was freed;
// other sources are read and copied directly (they belong to the calling thread).
char* CopySourceValue(const IConstCaptureString& source);
Math::IFunction* CopySourceValue(const IConstCaptureCurve& source);
Math::IBinaryFunction* CopySourceValue(const IConstCaptureSurface& source);
Objects::IDynamicPropertyValue* CopySourceValue(const IConstCaptureCustomProperty& source);

} // namespace Vesk::DataModel
