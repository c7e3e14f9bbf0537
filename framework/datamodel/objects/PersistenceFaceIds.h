#pragma once

// Identifiers of the faces through which model objects are saved and loaded: dynamic objects
// are asked for these with GetMember, and metadata items with CreateNamedObject.
namespace Vesk::DataModel::Objects {

// Serialization::IValueSerialize: every object that can be written.
inline constexpr const char* kValueSerializeId = "{953AB8FA-6848-432F-8E73-D4F694BF659F}";
// Serialization::IValueSerializable: writable objects.
inline constexpr const char* kValueSerializableId = "{4D6801CB-A793-4C49-ABD4-A1DC158287FA}";
// Serialization::IValueDeSerialize: writable objects.
inline constexpr const char* kValueDeSerializeId = "{D1F0A0F3-3AD5-4A22-8010-78E0372FD076}";
// Core::ICapture, the writable face of the capture protocol.
inline constexpr const char* kCaptureId = "{34B7CD13-56B2-453F-95B4-15D0EC4D71FE}";

} // namespace Vesk::DataModel::Objects
