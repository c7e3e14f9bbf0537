/*
 * Takes the address of one marker constant per registering unit, which obliges the linker to bring
 * in the units that define them, along with their static initialisers. Nothing is read through
 * these pointers; only the references count. The chain begins with g_mathClassesAnchor, which the
 * header makes its including units refer to.
 */
#include "framework/math/MathClassesAnchor.h"

// Each unit that registers math classes defines one of these markers; referring to all of them
// from here brings every registration into any program that uses a math interface.
namespace Vesk::Math::Detail {

// Declaring a marker creates no reference by itself. It takes effect only through its entry in
// s_registeringUnits, and an entry whose marker no unit defines fails at link time.
extern const char g_binaryFunctionCompositionUnit;
extern const char g_binaryFunctionProxyUnit;
extern const char g_binaryFunctionsCombinationUnit;
extern const char g_binaryFunctionsIfUnit;
extern const char g_binaryFunctionsUnit;
extern const char g_constantBinaryFunctionUnit;
extern const char g_constantCompositionUnit;
extern const char g_constantFunctionUnit;
extern const char g_constantUnit;
extern const char g_constantsCombinationUnit;
extern const char g_constantsIfUnit;
extern const char g_functionMTRefCountProxyUnit;
extern const char g_functionProxyUnit;
extern const char g_functionsCombinationUnit;
extern const char g_functionsCompositionUnit;
extern const char g_functionsIfUnit;
extern const char g_functionsOperationsUnit;
extern const char g_unaryFunctionsUnit;
extern const char g_lutFunctionsUnit;
extern const char g_sweptValuesUnit;
extern const char g_sweptCurvesUnit;

// A const at namespace scope has internal linkage unless an extern declaration comes first;
// without one, other units could not link to the marker.
extern const char g_mathClassesAnchor;
const char g_mathClassesAnchor = 0;

namespace {
// The attribute keeps this array in the object file although no code reads it; otherwise the
// compiler could drop it, and the references with it.
[[gnu::used]] const char* const s_registeringUnits[] = {
    &g_binaryFunctionCompositionUnit,
    &g_binaryFunctionProxyUnit,
    &g_binaryFunctionsCombinationUnit,
    &g_binaryFunctionsIfUnit,
    &g_binaryFunctionsUnit,
    &g_constantBinaryFunctionUnit,
    &g_constantCompositionUnit,
    &g_constantFunctionUnit,
    &g_constantUnit,
    &g_constantsCombinationUnit,
    &g_constantsIfUnit,
    &g_functionMTRefCountProxyUnit,
    &g_functionProxyUnit,
    &g_functionsCombinationUnit,
    &g_functionsCompositionUnit,
    &g_functionsIfUnit,
    &g_functionsOperationsUnit,
    &g_unaryFunctionsUnit,
    &g_lutFunctionsUnit,
    &g_sweptValuesUnit,
    &g_sweptCurvesUnit,
};
} // namespace

} // namespace Vesk::Math::Detail
