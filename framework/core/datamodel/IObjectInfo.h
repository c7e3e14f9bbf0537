#pragma once

#include "framework/core/datamodel/IConstObjectInfo.h"

namespace Vesk::DataModel {

// Writable face of an object description. Every setter notifies the event provider after the
// change, once.
class IObjectInfo : public virtual IConstObjectInfo {
public:
    virtual void SetName(const char* name) = 0;
    virtual void SetDescription(const char* description) = 0;
    // Stores a clone of factory (owned), or nothing for null.
    virtual void SetFactory(const Runtime::IClonableNamedObjectsFactory* factory) = 0;
    // Name, description and a clone of the factory.
    virtual void CopyFrom(const IConstObjectInfo& other) = 0;
    // Name and description only.
    virtual void CopyNames(const IConstObjectInfo& other) = 0;
    // CopyFrom; returns this object.
    virtual IObjectInfo& operator=(const IConstObjectInfo& other) = 0;
    // Names and descriptions equal.
    virtual bool Equals(const IConstObjectInfo& other) const = 0;

protected:
    IObjectInfo() = default;
    IObjectInfo(const IObjectInfo&) = default;
    IObjectInfo& operator=(const IObjectInfo&) = default;
};

} // namespace Vesk::DataModel
