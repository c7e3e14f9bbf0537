#pragma once

#include "framework/core/core/ICapture.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/core/runtime/IDynamicObjectsDictionary.h"
#include "framework/core/runtime/TTypeInfo.h"

namespace Vesk::DataModel {

// A named bundle of model objects that live elsewhere, handled as one object: one value-changed
// event for any member's change, one capture spanning the members' gestures, one reset, one save.
class IConstObjectsGroup : public virtual Core::IDisconnect,
                           public virtual Core::IValueChangedEventProvider,
                           public virtual Core::IConstCapture {
public:
    // Both getters denote the group's one record (its name and metadata).
    virtual const IConstObjectInfo& GetObjectInfo() const = 0;
    virtual const IConstObjectInfo& GetInfo() const = 0;
    virtual const Runtime::IConstDynamicObjectsDictionary& GetObjects() const = 0;
};

class IObjectsGroup : public virtual IConstObjectsGroup, public virtual Core::ICapture {
public:
    // Every member back to its default value.
    virtual void ResetValue() = 0;
    // Adds a member (not owned; must not be null); false when the name is taken.
    virtual bool AddObject(const char* name, Runtime::IDynamicObject* object) = 0;
    // Removes a member (it lives on); nothing for a null or absent name.
    virtual void RemoveObject(const char* name) = 0;
    using IConstObjectsGroup::GetObjects;
    virtual Runtime::IDynamicObjectsDictionary& GetObjects() = 0;
};

} // namespace Vesk::DataModel

VESK_DECLARE_TYPE_INFO(Vesk::DataModel::IConstObjectsGroup, "IConstObjectsGroup", "{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}");
VESK_DECLARE_TYPE_INFO(Vesk::DataModel::IObjectsGroup, "IObjectsGroup", "{12663D68-42B5-49C5-B0FD-980E2E9CC844}");
