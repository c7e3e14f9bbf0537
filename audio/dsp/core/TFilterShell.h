#pragma once
// What every built-in filter answers the same way, written once: Clone copies the filter as its
// most derived type, and GetProductInfo answers the description built once from the filter's
// constexpr kProduct row (vendor and copyright are the maker's, FilterMakerInfo.h). A filter that
// derives from CBaseCoreDSPFilter (or another plain base) takes both from TFilterShell; a
// template base that knows its derived type (TModulationEffect, ...) answers them with
// FilterProductInfo<Derived>() and a copy of Derived.
//
//   class CMyEffect : public TFilterShell<CMyEffect> {
//   public:
//       static constexpr CFilterProductRow kProduct{"My Effect", "1.0"};
//       ...
//   };

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"

namespace Vesk::Audio::DSP::Filters {

// A filter's product name, version, description and code.
struct CFilterProductRow {
    const char* name;
    const char* version;
    const char* description = "";
    int32_t code = kFilterProductCode;
};

// Any thread. The description of TFilter (with a static constexpr CFilterProductRow kProduct),
// built on first use.
template <class TFilter>
[[nodiscard]] const IConstFilterProductInfo& FilterProductInfo()
{
    static const CFilterProductInfo info(kFilterVendor, TFilter::kProduct.name, TFilter::kProduct.version, kFilterCopyright,
                                         TFilter::kProduct.description, TFilter::kProduct.code, "");
    return info;
}

// Derived: the filter (copyable, with a static constexpr CFilterProductRow kProduct). Base: the
// class it would otherwise derive from directly.
template <class Derived, class Base = CBaseCoreDSPFilter>
class TFilterShell : public Base {
public:
    using Base::Base;

    // Any thread. A copy of the filter as it stands (the caller owns it).
    IFilter* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
    // Any thread.
    const IConstFilterProductInfo& GetProductInfo() const override { return FilterProductInfo<Derived>(); }
};

} // namespace Vesk::Audio::DSP::Filters
