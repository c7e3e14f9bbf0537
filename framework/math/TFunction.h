/*
 * Turns plain functions from double to double into stateless IFunction objects, with a separate
 * class for each function. The table kUnaryFunctions ties a function to its class identifier, and
 * TFunction finds its own row at compile time, so instantiating it for a function without a row
 * does not compile. At run time Evaluate calls the function directly and the table is not
 * searched. Since the objects hold no state, a clone is simply a new object, and one shared
 * instance can stand in for many where the row allows it.
 */
#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "framework/core/core/TNeverDestroyed.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/IFunction.h"

namespace Vesk::Math {

namespace Detail {

struct CUnaryFunctionEntry {
    double (*function)(double);
    // Used both as the key for registration and as the result of GetTypeId, so changing it changes
    // the identity of the class in both places.
    const char* classId;
    // Decides whether the class offers GetInstance. Where it is false, as for SignedSquare,
    // SignedSquareRoot and FromdB, calling GetInstance does not compile.
    bool hasSharedInstance;
};

// Every unary library function with its class identifier, in registration order.
inline constexpr CUnaryFunctionEntry kUnaryFunctions[] = {
    {&FunctionsLibrary::Identity, "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", true},
    {&FunctionsLibrary::Negate, "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", true},
    {&FunctionsLibrary::Square, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", true},
    {&FunctionsLibrary::SquareRoot, "{9BA5267D-D300-4315-8C25-BDF46423F139}", true},
    {&FunctionsLibrary::SignedSquare, "{9753A270-3E4D-48B8-AA98-37483A960268}", false},
    {&FunctionsLibrary::SignedSquareRoot, "{44A1E876-9610-4AF3-8684-D90A779E2E7B}", false},
    {&FunctionsLibrary::NormSymSquare, "{A5C847A7-CAE4-4950-AE75-F03245ACDAD9}", true},
    {&FunctionsLibrary::NormSymSquareRoot, "{4C6119FA-911C-4C11-80D8-9BA9BBE844DA}", true},
    {&FunctionsLibrary::Exp, "{40211AEA-B310-4254-BE94-B7E5B99CE707}", true},
    {&FunctionsLibrary::Log, "{7367BBAB-A156-48b9-A512-4F1912C56839}", true},
    {&FunctionsLibrary::NormExp, "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", true},
    {&FunctionsLibrary::NormLog, "{94E073D9-BACD-49be-B08C-A70980F5E84E}", true},
    {&FunctionsLibrary::NormExp1, "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", true},
    {&FunctionsLibrary::NormLog1, "{10DF14BD-357A-4458-905B-369AD2FD8B21}", true},
    {&FunctionsLibrary::NormExp2, "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", true},
    {&FunctionsLibrary::NormLog2, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", true},
    {&FunctionsLibrary::NormExp3, "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", true},
    {&FunctionsLibrary::NormLog3, "{7F4CF089-3DF2-40e4-83F3-736603B40160}", true},
    {&FunctionsLibrary::TodB, "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", true},
    {&FunctionsLibrary::FromdB, "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", false},
    {&FunctionsLibrary::Not, "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", true},
    {&FunctionsLibrary::Cos, "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", true},
    {&FunctionsLibrary::Sin, "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", true},
    {&FunctionsLibrary::Tan, "{4E0F4888-B561-4e5a-9563-315B667D1E18}", true},
    {&FunctionsLibrary::Cosh, "{83C7C189-D7BB-4b92-899F-892D82545E44}", true},
    {&FunctionsLibrary::Sinh, "{07429AE8-D018-4df8-B2F3-C9534773818F}", true},
    {&FunctionsLibrary::Tanh, "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", true},
    {&FunctionsLibrary::Floor, "{D40F8690-718C-4618-8C0F-0557C0DE4093}", true},
    {&FunctionsLibrary::Ceil, "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", true},
    {&FunctionsLibrary::Round, "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", true},
    {&FunctionsLibrary::Abs, "{7D162F87-5903-4052-9DE6-1A40211A5812}", true},
};

// Follows the length of the table, so a new row needs no other edit in this header. The same
// number serves as the "not found" index in the search below.
inline constexpr std::size_t kUnaryFunctionCount = sizeof(kUnaryFunctions) / sizeof(kUnaryFunctions[0]);

// An empty type that carries a function as its template argument: two tags are the same type
// exactly when their functions are the same.
template <auto F>
struct TUnaryFunctionTag {
};

// The table entry of F, matched by template argument identity (function addresses cannot be
// compared in constant expressions).
template <double (*F)(double), std::size_t... N>
consteval std::size_t FindUnaryFunctionIndex(std::index_sequence<N...>)
{
    // Starts one past the last row, meaning no match. The fold tests every row without stopping,
    // so if a function were listed twice, the later row would win. For Negate the match comes at N
    // = 1 and the result is 1.
    std::size_t index = kUnaryFunctionCount;
    ((std::is_same_v<TUnaryFunctionTag<F>, TUnaryFunctionTag<kUnaryFunctions[N].function>> ? (index = N, 0) : 0), ...);
    return index;
}

template <double (*F)(double)>
consteval const CUnaryFunctionEntry& FindUnaryFunction()
{
    // Has to be constexpr for the static_assert to test it.
    constexpr std::size_t index = FindUnaryFunctionIndex<F>(std::make_index_sequence<kUnaryFunctionCount>());
    // A function without a row leaves the index equal to the count; this stops the build with a
    // readable message instead of an error about indexing outside the table.
    static_assert(index < kUnaryFunctionCount, "not a library function");
    // The reference stays valid in constant expressions because the table has static storage
    // duration.
    return kUnaryFunctions[index];
}

} // namespace Detail

// A unary library function as a function object. Stateless: the class identifier describes an
// instance completely, so storing writes nothing and reading reads nothing.
template <double (*F)(double)>
class TFunction final : public virtual IFunction {
public:
    static constexpr const char* ClassId = Detail::FindUnaryFunction<F>().classId;
    static constexpr bool HasSharedInstance = Detail::FindUnaryFunction<F>().hasSharedInstance;
    // The outcome of the start-up registration (kept for inspection only).
    static inline bool Registered = false;

    TFunction() = default;

    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    ~TFunction() override = default;
    const char* GetTypeId() const override { return ClassId; }
    // F is part of the type, so the object stores no function pointer. Out-of-range or NaN
    // arguments get whatever F makes of them, as nothing is checked here.
    double Evaluate(double x) const override { return F(x); }
    // Gives a new heap object even when called on the shared instance, so the clone may be deleted
    // although the shared instance may not.
    IFunction* Clone() const override { return new TFunction(); }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

    // The process-wide instance: read-only, never destroyed, never to be deleted by its users.
    static const IFunction* GetInstance() requires HasSharedInstance
    {
        // Constructed on the first call; the language guarantees that concurrent first calls
        // construct a function-local static only once.
        static Core::TNeverDestroyed<TFunction> instance;
        return instance.Get();
    }
};

// The default stood-in curve of the composite objects.
using CIdentityFunction = TFunction<&FunctionsLibrary::Identity>;

} // namespace Vesk::Math
