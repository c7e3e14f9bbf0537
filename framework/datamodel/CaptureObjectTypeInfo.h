/*
 * Fixes, for each kind of value, the pair of value type and information interface that defines its
 * read-only and writable capture interfaces, then ties those interfaces to a name and an
 * identifier string. Parameters carry a double, strings a const char pointer, and curves, surfaces
 * and custom properties a const reference to an object. The aliases must precede the records,
 * which refer to them by name.
 */
#pragma once

#include "framework/core/runtime/TTypeInfo.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"
#include "framework/datamodel/objects/ICurveInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IStringInfo.h"
#include "framework/datamodel/objects/ISurfaceInfo.h"

// Names of the capture-object interfaces and their type records: objects are asked for these
// faces by identifier (dynamic objects, metadata items, skin look-ups).
namespace Vesk::DataModel {

using ICaptureParam = TICaptureObject<double, Objects::IConstParamInfo>;
using IConstCaptureParam = TIConstCaptureObject<double, Objects::IConstParamInfo>;
using ICaptureString = TICaptureObject<const char*, Objects::IConstStringInfo>;
using IConstCaptureString = TIConstCaptureObject<const char*, Objects::IConstStringInfo>;
using ICaptureCurve = TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using ICaptureSurface = TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using ICaptureCustomProperty = TICaptureObject<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
using IConstCaptureCustomProperty =
    TIConstCaptureObject<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;

// Faces that metadata items offer beside their kind interfaces.
inline constexpr const char* kConstObjectInfoId = "{F72B56FD-F79E-4C90-9E81-D9C03EF13B48}";
// A bare identifier constant, with no type record beside it in this header.
inline constexpr const char* kValueChangedEventProviderId = "{DC3A7CEB-F679-4717-9E05-43AA308C0208}";
inline constexpr const char* kConstCaptureId = "{40047891-EDD1-426A-877A-93CEEF991585}";

} // namespace Vesk::DataModel

// The records stand outside the namespace and therefore use fully qualified names.
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::Objects::IConstParamInfo, "IConstParamInfo", "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}");
// The record belongs to the template instance behind the alias. Two kinds with the same value type
// and information interface would be one type and could not carry separate identifiers; the five
// pairs above all differ.
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::ICaptureParam, "ICaptureParam", "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}");
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::IConstCaptureParam, "IConstCaptureParam", "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}");
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::ICaptureString, "ICaptureString", "{1D41C51D-D802-4836-BFC9-14D33EDE6974}");
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::IConstCaptureString, "IConstCaptureString", "{30196F3F-B5D5-4571-930A-83D3F0E32D16}");
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::ICaptureCurve, "ICaptureCurve", "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}");
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::IConstCaptureCurve, "IConstCaptureCurve", "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}");
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::ICaptureSurface, "ICaptureSurface", "{98B642F9-935C-4f63-94FD-66A23E6E11B2}");
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::IConstCaptureSurface, "IConstCaptureSurface", "{72BCFC64-1048-4321-BA13-3A56808BD2F3}");
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::ICaptureCustomProperty, "ICaptureCustomProperty",
                       "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}");
// Passing the alias also keeps the comma between the template arguments out of the macro's
// argument list, where the preprocessor would split on it.
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::IConstCaptureCustomProperty, "IConstCaptureCustomProperty",
                       "{3DBC9638-F75F-40c4-866D-74377031ECC8}");
