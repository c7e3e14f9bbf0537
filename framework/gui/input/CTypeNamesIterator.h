#pragma once
#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/containers/TStdIteratorBase.h"
#include <string>
#include <vector>

namespace Vesk::GUI {

// An iterator over its own copy of a list of type names, handed to a caller who deletes it.
// Finished until First is called.
class CTypeNamesIterator final
    : public Containers::TStdIteratorBase<Containers::IConstValueIterator<const char*>, const std::vector<std::string>,
                                          std::vector<std::string>::const_iterator> {
public:
    explicit CTypeNamesIterator(std::vector<std::string> names) : TStdIteratorBase(&m_names), m_names(std::move(names)) {}
    const char* GetValue() const override { return Current().c_str(); }

private:
    std::vector<std::string> m_names;
};

} // namespace Vesk::GUI
