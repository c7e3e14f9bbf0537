#pragma once

#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TLazyEventProvider.h"

namespace Vesk::DataModel::Objects {

// What every description that reads another record instead of holding a copy answers alike: its
// name, description and metadata are the lent record's, its change provider its own (made at its
// first use, never notified: nothing changes while a record is lent). A record lent nothing reads
// as a blank description of its kind. The lent record must outlive the lending and stay as it is
// while it is lent. Lend is a set-up call; the rest may be read from any thread.
//
// IConstInfo: the kind's read face; CBlank: its record type, whose default reads as the blank.
template <class IConstInfo, class CBlank>
class TLentObjectInfo : public virtual IConstInfo {
public:
    TLentObjectInfo() = default;
    TLentObjectInfo(const TLentObjectInfo&) = delete;
    TLentObjectInfo& operator=(const TLentObjectInfo&) = delete;
    ~TLentObjectInfo() override = default;

    // Set-up only (not while processing). Reads record from now on; null goes back to the blank.
    void Lend(const IConstInfo* record) { m_record = record; }
    [[nodiscard]] const IConstInfo* GetLent() const { return m_record; }

    const char* GetName() const override { return Read().GetName(); }
    const char* GetDescription() const override { return Read().GetDescription(); }
    const Runtime::IClonableNamedObjectsFactory* GetFactory() const override { return Read().GetFactory(); }
    Core::IEventProvider& GetEventProvider() const override { return m_events.Get(); }

protected:
    [[nodiscard]] const IConstInfo& Read() const { return m_record != nullptr ? *m_record : Blank(); }

private:
    // One blank description of the kind for every record lent nothing; nobody can change it.
    static const IConstInfo& Blank()
    {
        static const CBlank blank;
        return blank;
    }

    const IConstInfo* m_record = nullptr;
    Core::TLazyEventProvider<Core::CEventProvider> m_events;
};

} // namespace Vesk::DataModel::Objects
