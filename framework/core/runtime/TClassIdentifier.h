#pragma once

namespace Vesk::Runtime {

// Where the class identifier of a registering class C is found: by default its static
// `ClassId` text (stored by the class's static registration). Types that cannot carry a member
// (float, double, char) specialise this template in the unit that registers them.
template <class C>
struct TClassIdentifier {
    static const char* Get() { return C::ClassId; }
};

} // namespace Vesk::Runtime
