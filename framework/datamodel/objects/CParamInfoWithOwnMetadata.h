#pragma once

#include <memory>

#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/TLentObjectInfo.h"

namespace Vesk::DataModel::Objects {

// A parameter description made of a record that many holders share (its texts, value type,
// range, default, converter and mapper, with no metadata) and metadata of its own: for a record
// whose metadata has writable items (a "locked" item set by the user or a loaded state belongs to
// one holder), so that each holder copies only the metadata. Everything but the metadata is the
// shared record's, which nobody changes; GetFactory is this description's own metadata, read and
// written through its handles as a record's own. The change provider is this description's own,
// never notified (nothing here changes). Read from any thread; the metadata's items lock.
class CParamInfoWithOwnMetadata final : public TLentObjectInfo<IConstParamInfo, CParamInfo> {
public:
    // shared must not be null and carry no metadata; metadata may be null.
    CParamInfoWithOwnMetadata(std::shared_ptr<const CParamInfo> shared,
                              std::unique_ptr<const Runtime::IClonableNamedObjectsFactory> metadata)
        : m_shared(std::move(shared)), m_metadata(std::move(metadata))
    {
        Lend(m_shared.get());
    }
    // The same shared record and a clone of other's metadata (as CParamInfo copies it).
    CParamInfoWithOwnMetadata(const CParamInfoWithOwnMetadata& other)
        : CParamInfoWithOwnMetadata(other.m_shared, std::unique_ptr<const Runtime::IClonableNamedObjectsFactory>(
                                                        other.m_metadata ? other.m_metadata->Clone() : nullptr))
    {
    }
    CParamInfoWithOwnMetadata& operator=(const CParamInfoWithOwnMetadata&) = delete;

    const Runtime::IClonableNamedObjectsFactory* GetFactory() const override { return m_metadata.get(); }
    std::uint32_t GetValueType() const override { return m_shared->GetValueType(); }
    const char* GetUnit() const override { return m_shared->GetUnit(); }
    IParamValueToText* GetValueToText() const override { return m_shared->GetValueToText(); }
    IParamPositionMapper* GetPositionMapper() const override { return m_shared->GetPositionMapper(); }
    double GetMin() const override { return m_shared->GetMin(); }
    double GetDefault() const override { return m_shared->GetDefault(); }
    double GetMax() const override { return m_shared->GetMax(); }

    [[nodiscard]] const CParamInfo& GetShared() const { return *m_shared; }

private:
    std::shared_ptr<const CParamInfo> m_shared;
    std::unique_ptr<const Runtime::IClonableNamedObjectsFactory> m_metadata;
};

} // namespace Vesk::DataModel::Objects
