#include "framework/datamodel/ValueText.h"

#include <cmath>
#include <cstring>

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"
#include "framework/datamodel/objects/ICurveInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IStringInfo.h"
#include "framework/datamodel/objects/ISurfaceInfo.h"
#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::DataModel {

namespace {

// What a value's text usually takes.
constexpr int kValueTextRoom = 32;

} // namespace

char* FormatValueWithUnit(const Objects::IConstParamInfo& info, double value)
{
    const Objects::IParamValueToText* converter = info.GetValueToText();
    const char* unit = info.GetUnit();
    const bool withUnit = unit != nullptr && *unit != '\0';
    if (converter == nullptr && !withUnit)
        return Objects::NumberText::NewText("");
    // The value's text and the unit written into one block.
    Core::CCharString text;
    text.Reserve(kValueTextRoom + (withUnit ? static_cast<int>(std::strlen(unit)) + 1 : 0));
    if (converter != nullptr)
        converter->AppendValueText(value, text);
    if (withUnit) {
        text.AppendN(" ", 1);
        text.Append(unit);
    }
    return Objects::CParamValueToText::TakeText(text);
}

char* CopyStringValueText(const Objects::IConstStringInfo&, const char* value)
{
    return Objects::NumberText::NewText(value);
}

char* CurveValueToText(const Objects::IConstCurveInfo& info, const Math::IFunction&)
{
    return Objects::NumberText::NewText(info.GetName());
}

char* SurfaceValueToText(const Objects::IConstSurfaceInfo& info, const Math::IBinaryFunction&)
{
    return Objects::NumberText::NewText(info.GetName());
}

char* CustomPropertyValueToText(const Objects::IConstCustomPropertyInfo& info, const Objects::IDynamicPropertyValue&)
{
    return Objects::NumberText::NewText(info.GetName());
}

bool SetValueFromText(TICaptureObject<double, Objects::IConstParamInfo>& object, const char* text)
{
    const Objects::IConstParamInfo& info = object.GetInfo();
    const Objects::IParamValueToText* converter = info.GetValueToText();
    double value = 0.0;
    if (converter == nullptr || !converter->TextToValue(text, value))
        return false;
    // A typed "nan" would poison whatever follows the parameter: not a value.
    if (std::isnan(value))
        return false;
    // max then min, each giving the bound only on a strict comparison: a NaN passes through.
    const double min = info.GetMin();
    if (min > value)
        value = min;
    const double max = info.GetMax();
    if (max < value)
        value = max;
    object.SetValue(value);
    return true;
}

void SetStringFromText(TICaptureObject<const char*, Objects::IConstStringInfo>& object, const char* text)
{
    object.SetValue(text);
}

} // namespace Vesk::DataModel
