#include "framework/core/containers/CNamedAttributes.h"

#include "framework/core/containers/TStdConstValueIterator.h"
#include "framework/core/containers/TStdPairFirstValueAccess.h"
#include "framework/core/containers/TStdPairSecondValueAccess.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/coreutilities/OwnedNameMap.h"

#include <cstring>
#include <memory>

namespace Vesk::Containers {

namespace {

// Up to this many entries a name is looked for by walking the entries rather than by hashing it:
// an element has a handful of attributes and most names its handlers ask for are absent, which
// the first byte tells at once.
constexpr std::size_t kScanLimit = 8;

template <class Map>
auto FindEntry(Map& values, const char* name)
{
    if (values.size() > kScanLimit)
        return values.find(name);
    for (auto entry = values.begin(); entry != values.end(); ++entry) {
        if (entry->first[0] == name[0] && std::strcmp(entry->first, name) == 0)
            return entry;
    }
    return values.end();
}

} // namespace

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other) : INamedAttributes()
{
    CopyEntries(other);
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& other)
{
    CopyFrom(other);
}

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other)
{
    if (this != &other) {
        Clear();
        CopyEntries(other);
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

// The entries of another set into this empty one, in the other's order: its names are distinct
// and none is empty, so none is looked for first.
void CNamedAttributes::CopyEntries(const CNamedAttributes& other)
{
    for (const auto& entry : other.m_values)
        m_values.emplace(Core::DuplicateText(entry.first), Core::DuplicateText(entry.second));
    m_initials = other.m_initials;
}

void CNamedAttributes::CopyFrom(const IConstNamedAttributes& other)
{
    if (const auto* same = dynamic_cast<const CNamedAttributes*>(&other)) {
        CopyEntries(*same);
        return;
    }
    std::unique_ptr<IConstValueIterator<const char*>> names(other.NewNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(other.NewValuesIterator());
    if (!names || !values)
        return;
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        SetValue(names->GetValue(), values->GetValue());
}

const char* CNamedAttributes::GetValue(const char* name) const
{
    if (name == nullptr || (m_initials & InitialBit(name)) == 0)
        return nullptr;
    const auto found = FindEntry(m_values, name);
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
    const auto found = (m_initials & InitialBit(name)) != 0 ? FindEntry(m_values, name) : m_values.end();
    if (found != m_values.end()) {
        // The same text again (a define set for every element) keeps its copy.
        if (found->second == value || (found->second != nullptr && value != nullptr && std::strcmp(found->second, value) == 0))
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
    m_initials |= InitialBit(name);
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
    m_initials = 0;
}

std::int32_t CNamedAttributes::GetCount() const
{
    return static_cast<std::int32_t>(m_values.size());
}

} // namespace Vesk::Containers
