#pragma once
// The type ids under which the dynamic objects of model objects keep their faces. A lookup for a
// read-only face finds read-only and writable objects alike (a writable object carries every face
// of its read-only twin), a lookup for a writable face only writable ones.

#include "framework/core/runtime/TTypeInfo.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/IFileLoader.h"
#include "framework/datamodel/IFileSaver.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/datamodel/objects/IDelayLoadedPropertyValue.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"
#include "framework/datamodel/objects/IDynamicPropertyValueSaver.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"

namespace Vesk::AppEngine::ModelFaceIds {

// The kind faces (capture interfaces, as the typed lookups ask for them).
inline constexpr const char* kConstCaptureParam = Runtime::TTypeInfoTraits<DataModel::IConstCaptureParam>::Id;
inline constexpr const char* kCaptureParam = Runtime::TTypeInfoTraits<DataModel::ICaptureParam>::Id;
inline constexpr const char* kConstCaptureCurve = Runtime::TTypeInfoTraits<DataModel::IConstCaptureCurve>::Id;
inline constexpr const char* kCaptureCurve = Runtime::TTypeInfoTraits<DataModel::ICaptureCurve>::Id;
inline constexpr const char* kConstCaptureSurface = Runtime::TTypeInfoTraits<DataModel::IConstCaptureSurface>::Id;
inline constexpr const char* kCaptureSurface = Runtime::TTypeInfoTraits<DataModel::ICaptureSurface>::Id;
inline constexpr const char* kConstCaptureString = Runtime::TTypeInfoTraits<DataModel::IConstCaptureString>::Id;
inline constexpr const char* kCaptureString = Runtime::TTypeInfoTraits<DataModel::ICaptureString>::Id;
inline constexpr const char* kConstCaptureCustomProperty = Runtime::TTypeInfoTraits<DataModel::IConstCaptureCustomProperty>::Id;
inline constexpr const char* kCaptureCustomProperty = Runtime::TTypeInfoTraits<DataModel::ICaptureCustomProperty>::Id;
inline constexpr const char* kConstAction = DataModel::Objects::IConstAction::InterfaceId;

// The other faces.
inline constexpr const char* kConstObjectsGroup = Runtime::TTypeInfoTraits<DataModel::IConstObjectsGroup>::Id;
inline constexpr const char* kObjectsGroup = Runtime::TTypeInfoTraits<DataModel::IObjectsGroup>::Id;
inline constexpr const char* kConstCollection = Runtime::TTypeInfoTraits<DataModel::IConstCollection>::Id;
inline constexpr const char* kCollection = Runtime::TTypeInfoTraits<DataModel::ICollection>::Id;
inline constexpr const char* kConstObjectInfo = DataModel::kConstObjectInfoId;
inline constexpr const char* kValueChangedEventProvider = DataModel::kValueChangedEventProviderId;
inline constexpr const char* kConstCapture = DataModel::kConstCaptureId;
inline constexpr const char* kCapture = DataModel::Objects::kCaptureId;
inline constexpr const char* kValueSerialize = DataModel::Objects::kValueSerializeId;
inline constexpr const char* kValueDeSerialize = DataModel::Objects::kValueDeSerializeId;
inline constexpr const char* kValueSerializable = DataModel::Objects::kValueSerializableId;
inline constexpr const char* kFileSaver = Runtime::TTypeInfoTraits<DataModel::IFileSaver>::Id;
inline constexpr const char* kFileLoader = Runtime::TTypeInfoTraits<DataModel::IFileLoader>::Id;

// The objects a property's metadata factory makes for files, and the delayed face of a value.
inline constexpr const char* kPropertyValueSaver = DataModel::Objects::IDynamicPropertyValueSaver::InterfaceId;
inline constexpr const char* kPropertyValueLoader = DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId;
inline constexpr const char* kDelayLoadedPropertyValue = DataModel::Objects::IDelayLoadedPropertyValue::InterfaceId;

} // namespace Vesk::AppEngine::ModelFaceIds
