#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "framework/core/core/TNeverDestroyed.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/IBinaryFunction.h"

namespace Vesk::Math {

namespace Detail {

struct CBinaryFunctionEntry {
    double (*function)(double, double);
    const char* classId;
    bool hasSharedInstance;
};

// Every binary library function with its class identifier, in registration order.
inline constexpr CBinaryFunctionEntry kBinaryFunctions[] = {
    {&FunctionsLibrary::Average, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", true},
    {&FunctionsLibrary::Max, "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", true},
    {&FunctionsLibrary::Min, "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", true},
    {&FunctionsLibrary::Sum, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", true},
    {&FunctionsLibrary::Difference, "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", true},
    {&FunctionsLibrary::Product, "{6CD1764A-CCA1-4872-B522-E5D286388A08}", true},
    {&FunctionsLibrary::Power, "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", true},
    {&FunctionsLibrary::Division, "{B5669294-5F80-4c67-B405-5D4B61363532}", true},
    {&FunctionsLibrary::Module, "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", false},
    {&FunctionsLibrary::Distance, "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", false},
    {&FunctionsLibrary::Equality, "{63B8D979-D152-438a-87B6-B48231AA2B6E}", true},
    {&FunctionsLibrary::NotEqual, "{BA4B3571-18B4-41af-90BE-C43889CFB186}", true},
    {&FunctionsLibrary::LowerThan, "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", true},
    {&FunctionsLibrary::LowerThanEqual, "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", true},
    {&FunctionsLibrary::GreaterThan, "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", true},
    {&FunctionsLibrary::GreaterThanEqual, "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", true},
    {&FunctionsLibrary::And, "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", true},
    {&FunctionsLibrary::Or, "{31547569-62DE-4f2d-817B-E272ACD7E188}", true},
    {&FunctionsLibrary::Modulo, "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}", true},
    {&FunctionsLibrary::X, "{665E9CCB-3130-40d1-A010-CF45501EF826}", true},
    {&FunctionsLibrary::Y, "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", true},
    {&FunctionsLibrary::BitValue, "{4DBEFED1-6F7A-4A1A-9611-87AC7CB54F66}", true},
};

inline constexpr std::size_t kBinaryFunctionCount = sizeof(kBinaryFunctions) / sizeof(kBinaryFunctions[0]);

template <auto F>
struct TBinaryFunctionTag {
};

// The table entry of F, matched by template argument identity (function addresses cannot be
// compared in constant expressions).
template <double (*F)(double, double), std::size_t... N>
consteval std::size_t FindBinaryFunctionIndex(std::index_sequence<N...>)
{
    std::size_t index = kBinaryFunctionCount;
    ((std::is_same_v<TBinaryFunctionTag<F>, TBinaryFunctionTag<kBinaryFunctions[N].function>> ? (index = N, 0) : 0), ...);
    return index;
}

template <double (*F)(double, double)>
consteval const CBinaryFunctionEntry& FindBinaryFunction()
{
    constexpr std::size_t index = FindBinaryFunctionIndex<F>(std::make_index_sequence<kBinaryFunctionCount>());
    static_assert(index < kBinaryFunctionCount, "not a library function");
    return kBinaryFunctions[index];
}

} // namespace Detail

// A binary library function as a function object (a surface). Stateless: the class identifier
// describes an instance completely, so storing writes nothing and reading reads nothing.
template <double (*F)(double, double)>
class TBinaryFunction final : public IBinaryFunction {
public:
    static constexpr const char* ClassId = Detail::FindBinaryFunction<F>().classId;
    static constexpr bool HasSharedInstance = Detail::FindBinaryFunction<F>().hasSharedInstance;
    // The outcome of the start-up registration (kept for inspection only).
    static inline bool Registered = false;

    TBinaryFunction() = default;

    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    ~TBinaryFunction() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x, double y) const override { return F(x, y); }
    IBinaryFunction* Clone() const override { return new TBinaryFunction(); }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

    // The process-wide instance: read-only, never destroyed, never to be deleted by its users.
    static const IBinaryFunction* GetInstance() requires HasSharedInstance
    {
        static Core::TNeverDestroyed<TBinaryFunction> instance;
        return instance.Get();
    }
};

// The default combining and stood-in surface of the composite objects.
using CAverageFunction = TBinaryFunction<&FunctionsLibrary::Average>;

} // namespace Vesk::Math
