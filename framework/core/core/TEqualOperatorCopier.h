#pragma once

namespace Vesk::Core {

// Copies elements one by one with their assignment operator (class types, pointers).
template <class T>
struct TEqualOperatorCopier {
    static void Copy(T* destination, const T* source, int count)
    {
        for (int i = 0; i < count; ++i)
            destination[i] = source[i];
    }
};

} // namespace Vesk::Core
