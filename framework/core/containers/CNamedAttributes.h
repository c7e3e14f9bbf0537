#pragma once
#include "framework/core/containers/INamedAttributes.h"
#include "framework/core/coreutilities/CCharEquals.h"
#include "framework/core/coreutilities/CCharHash.h"

#include <cstdint>
#include <unordered_map>

namespace Vesk::Containers {

// Names mapped to texts: the attributes of markup elements and the serialization context of data
// streams. Names and values are owned copies; an empty name is never stored; a value may be null.
class CNamedAttributes : public virtual INamedAttributes {
public:
    CNamedAttributes() = default;
    CNamedAttributes(const CNamedAttributes& other);
    explicit CNamedAttributes(const IConstNamedAttributes& other);
    CNamedAttributes& operator=(const CNamedAttributes& other);
    CNamedAttributes& operator=(const IConstNamedAttributes& other);
    ~CNamedAttributes() override;

    const char* GetValue(const char* name) const override;
    IConstValueIterator<const char*>* NewNamesIterator() const override;
    IConstValueIterator<const char*>* NewValuesIterator() const override;
    void SetValue(const char* name, const char* value) override;
    void RemoveValue(const char* name) override;
    void Clear() override;
    std::int32_t GetCount() const override;

    using Map = std::unordered_map<const char*, char*, CoreUtilities::CCharHash, CoreUtilities::CCharEquals>;

private:
    void CopyFrom(const IConstNamedAttributes& other);
    // One bit per name stored, picked by its length and first two bytes: a name whose bit is clear
    // is absent without being hashed (most lookups ask for an optional attribute that is not there).
    static std::uint64_t SignatureBit(const char* name);

    Map m_values;
    std::uint64_t m_signatures = 0; // bits of removed names may stay set
};

} // namespace Vesk::Containers
