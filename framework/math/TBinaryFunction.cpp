/*
 * Registers a TBinaryFunction class for each row of kBinaryFunctions during static initialisation,
 * so a row added to that table needs no change here.
 */
#include "framework/math/TBinaryFunction.h"

#include <utility>

#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_binaryFunctionsUnit;
const char g_binaryFunctionsUnit = 0;
} // namespace Detail

namespace {

template <double (*F)(double, double)>
void RegisterBinaryFunction()
{
    Detail::RegisterFunctionClass<TBinaryFunction<F>, IBinaryFunction>();
}

template <std::size_t... N>
bool RegisterBinaryFunctions(std::index_sequence<N...>)
{
    (RegisterBinaryFunction<Detail::kBinaryFunctions[N].function>(), ...);
    // The result only gives s_registered an initialiser; the outcome for each class is in its
    // Registered flag.
    return true;
}

const bool s_registered = RegisterBinaryFunctions(std::make_index_sequence<Detail::kBinaryFunctionCount>());

} // namespace

} // namespace Vesk::Math
