#pragma once
// The builders of the dynamic objects under which a skin model publishes its model objects, one
// per kind and face. Each returns a new dynamic object owned by the caller (in practice added to
// a dictionary that owns it). With owned set, the dynamic object owns the model object and
// deletes it once, with itself; otherwise the model object must outlive the dynamic object. The
// serializers and file savers or loaders that a builder makes always belong to the dynamic
// object; every other face is a plain pointer into the model object.
// A writable builder builds the read-only part from the object's read-only face first (passing
// owned on), then adds the writable faces; the writable custom property carries no file saver.
// Main thread (the model's thread); the model object must not be null.

#include <cstdint>

#include "framework/appengine/model/CModelObjectBuildContext.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::AppEngine {

// Parameters: the capture (owned when asked), its value-changed face, its IConstCapture face,
// its information record and a value serializer; the writable one adds ICaptureParam, ICapture
// and a value deserializer under its serializable and deserialize ids.
[[nodiscard]] Runtime::IDynamicObject* CreateConstParamObject(const CModelObjectBuildContext& context,
                                                              DataModel::IConstCaptureParam* param, bool owned);
[[nodiscard]] Runtime::IDynamicObject* CreateParamObject(const CModelObjectBuildContext& context, DataModel::ICaptureParam* param,
                                                         bool owned);

// Curves and surfaces: the same with typed (type id and content) value serializers.
[[nodiscard]] Runtime::IDynamicObject* CreateConstCurveObject(const CModelObjectBuildContext& context,
                                                              DataModel::IConstCaptureCurve* curve, bool owned);
[[nodiscard]] Runtime::IDynamicObject* CreateCurveObject(const CModelObjectBuildContext& context, DataModel::ICaptureCurve* curve,
                                                         bool owned);
[[nodiscard]] Runtime::IDynamicObject* CreateConstSurfaceObject(const CModelObjectBuildContext& context,
                                                                DataModel::IConstCaptureSurface* surface, bool owned);
[[nodiscard]] Runtime::IDynamicObject* CreateSurfaceObject(const CModelObjectBuildContext& context,
                                                           DataModel::ICaptureSurface* surface, bool owned);

// Strings: as parameters, the value written as text.
[[nodiscard]] Runtime::IDynamicObject* CreateConstStringObject(const CModelObjectBuildContext& context,
                                                               DataModel::IConstCaptureString* string, bool owned);
[[nodiscard]] Runtime::IDynamicObject* CreateStringObject(const CModelObjectBuildContext& context,
                                                          DataModel::ICaptureString* string, bool owned);

// Custom properties: the read-only one also saves to files (IFileSaver); the writable one loads
// from files (IFileLoader) and applies delayed values, on the context's invoker, instead.
[[nodiscard]] Runtime::IDynamicObject* CreateCustomPropertySaverObject(const CModelObjectBuildContext& context,
                                                                       DataModel::IConstCaptureCustomProperty* property,
                                                                       bool owned);
[[nodiscard]] Runtime::IDynamicObject* CreateCustomPropertyLoaderObject(const CModelObjectBuildContext& context,
                                                                        DataModel::ICaptureCustomProperty* property, bool owned);

// Object groups: the group's content is written and read as one object, as the context's policy
// allows.
[[nodiscard]] Runtime::IDynamicObject* CreateConstGroupObject(const CModelObjectBuildContext& context,
                                                              DataModel::IConstObjectsGroup* group, bool owned);
[[nodiscard]] Runtime::IDynamicObject* CreateGroupObject(const CModelObjectBuildContext& context, DataModel::IObjectsGroup* group,
                                                         bool owned);

// Collections: IConstCollection; the writable one IConstCollection (not owned) and ICollection
// (owned when asked).
[[nodiscard]] Runtime::IDynamicObject* CreateConstCollectionObject(const CModelObjectBuildContext& context,
                                                                   DataModel::IConstCollection* collection, bool owned);
[[nodiscard]] Runtime::IDynamicObject* CreateCollectionObject(const CModelObjectBuildContext& context,
                                                              DataModel::ICollection* collection, bool owned);

// Actions: IConstAction only.
[[nodiscard]] Runtime::IDynamicObject* CreateConstActionObject(const CModelObjectBuildContext& context,
                                                               DataModel::Objects::IConstAction* action, bool owned);

// The read-only parameter object that CreateConstParamObject builds, made without a context:
// owned is 1 when the new object owns the parameter; furtherMembers is how many members the
// caller adds afterwards (a size hint).
[[nodiscard]] Runtime::CDynamicObject* BuildConstParamObject(DataModel::IConstCaptureParam* param, std::int32_t owned,
                                                             std::uint32_t furtherMembers);

} // namespace Vesk::AppEngine
