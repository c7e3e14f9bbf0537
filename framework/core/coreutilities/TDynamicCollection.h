#pragma once
#include <type_traits>

#include "framework/core/containers/IVector.h"
#include "framework/core/core/TDynamicVector.h"

namespace Vesk::CoreUtilities {

namespace Detail {

template <class T, class I, class IVec, class Vec>
class TDynamicCollectionConst : public IVec {
public:
    TDynamicCollectionConst() = default;
    explicit TDynamicCollectionConst(int count) : m_vector(count) {}

    int GetCount() const override { return m_vector.GetCount(); }
    const I& GetAt(int index) const override { return m_vector[index]; }

    Vec& GetVector() { return m_vector; }
    const Vec& GetVector() const { return m_vector; }

protected:
    Vec m_vector;
};

template <class T, class I, class IVec, class Vec, bool Writable>
class TDynamicCollectionBase : public TDynamicCollectionConst<T, I, IVec, Vec> {
    using TDynamicCollectionConst<T, I, IVec, Vec>::TDynamicCollectionConst;
};

template <class T, class I, class IVec, class Vec>
class TDynamicCollectionBase<T, I, IVec, Vec, true> : public TDynamicCollectionConst<T, I, IVec, Vec> {
public:
    using TDynamicCollectionConst<T, I, IVec, Vec>::TDynamicCollectionConst;
    using TDynamicCollectionConst<T, I, IVec, Vec>::GetAt;
    I& GetAt(int index) override { return this->m_vector[index]; }
};

} // namespace Detail

// Publishes a member vector of T (each T implementing I) through the collection interface
// IVec (IVector or IConstVector of I). The owner sizes it through GetVector().
// `TCollection` of the product's design (owned items seen through their const interface, as the
// filters' info tables are) is this template over an IConstVector.
template <class T, class I, class IVec = Containers::IVector<I>,
          class Vec = Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>>
class TDynamicCollection
    : public Detail::TDynamicCollectionBase<T, I, IVec, Vec, std::is_base_of_v<Containers::IVector<I>, IVec>> {
    using Base = Detail::TDynamicCollectionBase<T, I, IVec, Vec, std::is_base_of_v<Containers::IVector<I>, IVec>>;

public:
    TDynamicCollection() = default;
    explicit TDynamicCollection(int count) : Base(count) {}
};

} // namespace Vesk::CoreUtilities
