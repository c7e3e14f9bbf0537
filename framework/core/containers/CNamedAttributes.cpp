#include "framework/core/containers/CNamedAttributes.h"

#include "framework/core/containers/TStdConstValueIterator.h"
#include "framework/core/containers/TStdPairFirstValueAccess.h"
#include "framework/core/containers/TStdPairSecondValueAccess.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/coreutilities/OwnedNameMap.h"

#include <cstring>
#include <memory>

namespace Vesk::Containers {

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other) : INamedAttributes()
{
    for (const auto& entry : other.m_values)
        SetValue(entry.first, entry.second);
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& other)
{
    CopyFrom(other);
}

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other)
{
    if (this != &other) {
        Clear();
        for (const auto& entry : other.m_values)
            SetValue(entry.first, entry.second);
    }
    return *this;
}

CNamedAttributes& CNamedAttributes::operator=(const IConstNamedAttributes& other)
{
    if (this != &other) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

CNamedAttributes::~CNamedAttributes()
{
    Clear();
}

void CNamedAttributes::CopyFrom(const IConstNamedAttributes& other)
{
    std::unique_ptr<IConstValueIterator<const char*>> names(other.NewNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(other.NewValuesIterator());
    if (!names || !values)
        return;
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        SetValue(names->GetValue(), values->GetValue());
}

std::uint64_t CNamedAttributes::SignatureBit(const char* name)
{
    const std::size_t length = std::strlen(name);
    const std::size_t second = length > 1 ? static_cast<unsigned char>(name[1]) : 0u;
    const std::size_t key = length * 31u + static_cast<unsigned char>(name[0]) * 7u + second;
    return std::uint64_t{1} << (key % 64u);
}

const char* CNamedAttributes::GetValue(const char* name) const
{
    if (name == nullptr || (m_signatures & SignatureBit(name)) == 0)
        return nullptr;
    const auto found = m_values.find(name);
    return found != m_values.end() ? found->second : nullptr;
}

IConstValueIterator<const char*>* CNamedAttributes::NewNamesIterator() const
{
    return new TStdConstValueIterator<const char*, Map, TStdPairFirstValueAccess<const char*>>(m_values);
}

IConstValueIterator<const char*>* CNamedAttributes::NewValuesIterator() const
{
    return new TStdConstValueIterator<const char*, Map, TStdPairSecondValueAccess<const char*>>(m_values);
}

void CNamedAttributes::SetValue(const char* name, const char* value)
{
    if (name == nullptr)
        return;
    const auto found = m_values.find(name);
    if (found != m_values.end()) {
        if (found->second == value)
            return;
        char* copy = Core::DuplicateText(value);
        delete[] found->second;
        found->second = copy;
        return;
    }
    if (name[0] == '\0')
        return;
    char* key = Core::DuplicateText(name);
    m_values.emplace(key, Core::DuplicateText(value));
    m_signatures |= SignatureBit(name);
}

void CNamedAttributes::RemoveValue(const char* name)
{
    CoreUtilities::RemoveOwnedName(m_values, name, [](char* value) { delete[] value; });
}

void CNamedAttributes::Clear()
{
    for (auto& entry : m_values) {
        delete[] entry.first;
        delete[] entry.second;
    }
    m_values.clear();
    m_signatures = 0;
}

std::int32_t CNamedAttributes::GetCount() const
{
    return static_cast<std::int32_t>(m_values.size());
}

} // namespace Vesk::Containers
