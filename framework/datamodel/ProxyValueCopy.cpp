#include "framework/datamodel/ProxyValueCopy.h"

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/CMTCaptureCurve.h"
#include "framework/datamodel/objects/CMTCaptureCustomProperty.h"
#include "framework/datamodel/objects/CMTCaptureSurface.h"

namespace Vesk::DataModel {

char* CopySourceValue(const IConstCaptureString& source)
{
    // The multi-thread string pins what it hands out for the reading thread until that thread
    // reads again, so the text stays valid for the copy.
    return Core::DuplicateText(source.GetValue());
}

Math::IFunction* CopySourceValue(const IConstCaptureCurve& source)
{
    if (auto* shared = dynamic_cast<const Objects::CMTCaptureCurve*>(&source))
        return shared->CopyValue();
    return source.GetValue().Clone();
}

Math::IBinaryFunction* CopySourceValue(const IConstCaptureSurface& source)
{
    if (auto* shared = dynamic_cast<const Objects::CMTCaptureSurface*>(&source))
        return shared->CopyValue();
    return source.GetValue().Clone();
}

Objects::IDynamicPropertyValue* CopySourceValue(const IConstCaptureCustomProperty& source)
{
    if (auto* shared = dynamic_cast<const Objects::CMTCaptureCustomProperty*>(&source))
        return shared->CopyValue();
    return source.GetValue().Clone();
}

} // namespace Vesk::DataModel
