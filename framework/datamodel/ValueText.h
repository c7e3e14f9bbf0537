#pragma once

#include "framework/datamodel/TICaptureObject.h"

namespace Vesk::DataModel {
namespace Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
} // namespace Objects
} // namespace Vesk::DataModel

namespace Vesk::Math {
class IFunction;
class IBinaryFunction;
} // namespace Vesk::Math

namespace Vesk::DataModel {

// The value-text functions shared by every capture object that renders and parses its value
// itself. Each returned text is new (array new) and owned by the caller.

// The record's converter text of value, then one blank and the unit when there is a unit.
char* FormatValueWithUnit(const Objects::IConstParamInfo& info, double value);
// A copy of value ("" for null).
char* CopyStringValueText(const Objects::IConstStringInfo& info, const char* value);
// Curves, surfaces and custom properties show their record's name, not their value.
char* CurveValueToText(const Objects::IConstCurveInfo& info, const Math::IFunction& value);
char* SurfaceValueToText(const Objects::IConstSurfaceInfo& info, const Math::IBinaryFunction& value);
char* CustomPropertyValueToText(const Objects::IConstCustomPropertyInfo& info, const Objects::IDynamicPropertyValue& value);

// Parses text with the record's converter, limits the number to [min, max] (the maximum when the
// minimum exceeds it) and sets it through the object's own SetValue. A text the converter
// rejects changes and notifies nothing; the result tells whether the text was accepted.
bool SetValueFromText(TICaptureObject<double, Objects::IConstParamInfo>& object, const char* text);
// SetValue with the text, unchanged.
void SetStringFromText(TICaptureObject<const char*, Objects::IConstStringInfo>& object, const char* text);

} // namespace Vesk::DataModel
