#pragma once

#include "framework/core/core/TOwnership.h"
#include "framework/core/datamodel/CRecordText.h"
#include "framework/core/datamodel/IObjectInfo.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TLazyEventProvider.h"

namespace Vesk::DataModel {

// The shared implementation of object descriptions; the info records of parameters, curves,
// strings, buses and the rest derive from it (IObjectInfo is a virtual base, so it exists once
// per object). Not thread-safe: changed on the thread that owns the model; listeners run inside
// the setter and see the new values.
class CObjectInfo : public virtual IObjectInfo {
public:
    // Copies both texts (null stays null) and stores a clone of the factory when one is given.
    explicit CObjectInfo(const char* name = nullptr, const char* description = nullptr,
                         const Runtime::IClonableNamedObjectsFactory* factory = nullptr);
    // Copies the other's stored texts (null stays null) and clones its factory.
    CObjectInfo(const CObjectInfo& other);
    // Takes GetName and GetDescription (so the copies are never null) and a clone of GetFactory.
    explicit CObjectInfo(const IConstObjectInfo& other);
    ~CObjectInfo() override;

    const char* GetName() const override;
    const char* GetDescription() const override;
    const Runtime::IClonableNamedObjectsFactory* GetFactory() const override;
    // Any thread. Made when first asked for: most records are never listened to.
    Core::IEventProvider& GetEventProvider() const override;

    void SetName(const char* name) override;
    void SetDescription(const char* description) override;
    void SetFactory(const Runtime::IClonableNamedObjectsFactory* factory) override;
    void CopyFrom(const IConstObjectInfo& other) override;
    void CopyNames(const IConstObjectInfo& other) override;
    IObjectInfo& operator=(const IConstObjectInfo& other) override;
    CObjectInfo& operator=(const CObjectInfo& other);
    bool Equals(const IConstObjectInfo& other) const override;

    // The same changes without notifying, for the copy operations of derived info classes.
    void CopyValues(const IConstObjectInfo& other);
    void CopyNamesValues(const IConstObjectInfo& other);
    void SetFactoryValue(const Runtime::IClonableNamedObjectsFactory* factory);
    // Stores factory as it is (no clone) with the given owned flag, deleting the previous one
    // when it was owned and differs; notifies.
    void AttachFactory(const Runtime::IClonableNamedObjectsFactory* factory, bool owned);
    // Tells the holder's command, then the listeners of GetEventProvider, if anyone asked for it;
    // for the setters of derived info classes.
    void NotifyInfoChanged() const
    {
        if (m_holderCommand != nullptr)
            m_holderCommand->Execute();
        m_eventProvider.Notify();
    }
    // The command of the object that holds this record, run at each change before the listeners
    // (null: none), so that the holder hears its own record without making the provider. The
    // command must not change the record. Not copied with the record. Set-up only (by the holder,
    // in its constructor and destructor).
    void SetHolderCommand(Core::ICommand* command) { m_holderCommand = command; }

private:
    Core::TLazyEventProvider<Core::CEventProvider> m_eventProvider;
    Core::ICommand* m_holderCommand = nullptr;
    CRecordText m_name;
    CRecordText m_description;
    Core::TOwnership<const Runtime::IClonableNamedObjectsFactory> m_factory;
};

} // namespace Vesk::DataModel
