#pragma once

#include <functional>
#include <utility>

namespace Vesk::DataModel {

// Calls a member function on a structure held by value (the component getters
// and setters of the sub-structure wrappers). GCC 12 at -O2 warns that such a
// call may read a virtual-table pointer beyond a small structure, since a
// member-function pointer may in general name a virtual function; the
// structures used here have none, so the warning is false and is silenced for
// this call only.
template <class Member, class Struct, class... Args>
decltype(auto) InvokeComponent(Member member, Struct& structure, Args&&... args)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    return std::invoke(member, structure, std::forward<Args>(args)...);
#pragma GCC diagnostic pop
}

} // namespace Vesk::DataModel
