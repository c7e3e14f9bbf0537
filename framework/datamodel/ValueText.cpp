#include "framework/datamodel/ValueText.h"

#include <cmath>
#include <cstring>

#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"
#include "framework/datamodel/objects/ICurveInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IStringInfo.h"
#include "framework/datamodel/objects/ISurfaceInfo.h"
#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::DataModel {

char* FormatValueWithUnit(const Objects::IConstParamInfo& info, double value)
{
    const Objects::IParamValueToText* converter = info.GetValueToText();
    char* text = converter != nullptr ? converter->ValueToText(value) : Objects::NumberText::NewText("");
    if (text == nullptr)
        text = Objects::NumberText::NewText("");
    const char* unit = info.GetUnit();
    if (unit == nullptr || *unit == '\0')
        return text;
    const std::size_t textLength = std::strlen(text);
    const std::size_t unitLength = std::strlen(unit);
    char* result = new char[textLength + 1 + unitLength + 1];
    std::memcpy(result, text, textLength);
    result[textLength] = ' ';
    std::memcpy(result + textLength + 1, unit, unitLength + 1);
    delete[] text;
    return result;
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
