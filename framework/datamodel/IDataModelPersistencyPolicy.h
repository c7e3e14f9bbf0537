#pragma once

namespace Vesk::Containers {
class IConstNamedAttributes;
}
namespace Vesk::Runtime {
class IClonableNamedObjectsFactory;
}

namespace Vesk::DataModel {

class IConstObjectInfo;

// Decides, object by object and metadata item by metadata item, what a writer writes and a
// reader reads. The answers depend only on the object's metadata items and on the stream's
// context (its "ApplicativeContext" and "Incremental" attributes); a null context, info or
// metadata takes the permissive default.
class IDataModelPersistencyPolicy {
public:
    virtual bool IsMetadataItemPersistent(const Containers::IConstNamedAttributes* context,
                                          const Runtime::IClonableNamedObjectsFactory* metadata, const char* itemName) const = 0;
    virtual bool IsMetadataItemLoadable(const Containers::IConstNamedAttributes* context,
                                        const Runtime::IClonableNamedObjectsFactory* metadata, const char* itemName) const = 0;
    // skipWhenDefault (may be null) tells the writer to leave the object out when it is at its default.
    virtual bool IsPersistent(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info,
                              bool* skipWhenDefault) const = 0;
    virtual bool IsLoadable(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info) const = 0;
    virtual ~IDataModelPersistencyPolicy() = default;
};

} // namespace Vesk::DataModel
