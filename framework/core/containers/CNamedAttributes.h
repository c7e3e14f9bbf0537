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
    void CopyEntries(const CNamedAttributes& other);
    static std::uint64_t InitialBit(const char* name) { return std::uint64_t{1} << (static_cast<unsigned char>(name[0]) & 63u); }

    Map m_values;
    // A bit for the first byte (modulo 64) of every name held, left set when a name goes: a name
    // whose bit is clear is absent, as most names the skin handlers ask for are.
    std::uint64_t m_initials = 0;
};

} // namespace Vesk::Containers
