#pragma once

#include "framework/core/containers/IVector.h"

namespace Vesk::Containers {

// A node of a tree of named folders whose items are values (for instance positions in a list that
// the tree sorts into folders).
template <class Item>
class IFolder {
public:
    virtual const char* GetName() const = 0;
    virtual const IConstValueVector<Item>& GetItems() const = 0;
    virtual const IConstVector<IFolder<Item>>& GetSubFolders() const = 0;
    virtual ~IFolder() = default;
};

} // namespace Vesk::Containers
