#pragma once
// Element attributes written in place for handler tests: {{"name", "value"}, ...}.
#include "framework/core/containers/CNamedAttributes.h"
#include <initializer_list>
#include <utility>
#include <vector>

namespace Vesk::TestSupport {

inline Containers::CNamedAttributes MakeAttributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : pairs)
        attributes.SetValue(name, value);
    return attributes;
}

inline Containers::CNamedAttributes MakeAttributes(const std::vector<std::pair<const char*, const char*>>& pairs)
{
    Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : pairs)
        attributes.SetValue(name, value);
    return attributes;
}

// A set seen through the interface alone: a reader of many names looks each up on its own.
class CLookUpOnly : public Containers::IConstNamedAttributes {
public:
    explicit CLookUpOnly(const Containers::CNamedAttributes& attributes) : m_attributes(attributes) {}
    const char* GetValue(const char* name) const override { return m_attributes.GetValue(name); }
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return m_attributes.NewNamesIterator(); }
    Containers::IConstValueIterator<const char*>* NewValuesIterator() const override { return m_attributes.NewValuesIterator(); }

private:
    const Containers::CNamedAttributes& m_attributes;
};

} // namespace Vesk::TestSupport
