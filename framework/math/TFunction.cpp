/*
 * Registers the TFunction class of each kUnaryFunctions row for IFunction during static
 * initialisation, with the comma fold going through the rows in table order.
 */
#include "framework/math/TFunction.h"

#include <utility>

#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_unaryFunctionsUnit;
const char g_unaryFunctionsUnit = 0;
} // namespace Detail

namespace {

template <double (*F)(double)>
void RegisterUnaryFunction()
{
    Detail::RegisterFunctionClass<TFunction<F>, IFunction>();
}

template <std::size_t... N>
bool RegisterUnaryFunctions(std::index_sequence<N...>)
{
    (RegisterUnaryFunction<Detail::kUnaryFunctions[N].function>(), ...);
    return true;
}

// Initialising this constant is what runs the registrations; nothing reads its value.
const bool s_registered = RegisterUnaryFunctions(std::make_index_sequence<Detail::kUnaryFunctionCount>());

} // namespace

} // namespace Vesk::Math
