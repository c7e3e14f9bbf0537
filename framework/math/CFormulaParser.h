#pragma once
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IConstant.h"
#include "framework/math/IFunction.h"
#include "framework/math/TIParametrizedFunction.h"
#include "framework/math/TLocalFormulaBuilder.h"

namespace Vesk::Math {

// The entry to the formula language: turns formula text into a constant, a curve or a surface. A
// plain build knows only the built-in names ("pi", the variables, the library functions); a
// parametrized build makes every other name a parameter that the caller sets later. Results are owned
// by the caller; null means the formula was rejected (syntax error, string or date literal, unknown
// name in a plain build, wrong argument count, text or tree past the limits kMaxFormulaLength,
// kMaxFormulaNesting and kMaxFormulaTreeDepth of CFormulaParse.h), and nothing built for it is left
// behind. Stateless: create one where needed; builds on several threads at once are independent.
class CFormulaParser {
public:
    IConstant* ParseConstant(const char* formula) const;
    // The value of a formula made only of whole numbers, +, - and * and parentheses, worked out at
    // once, as ParseConstant would give it; false (value untouched) for any other formula.
    [[nodiscard]] static bool ReadWholeNumberArithmetic(const char* formula, double& value);
    IFunction* ParseFunction(const char* formula, const char* variable) const;
    TIParametrizedFunction<IConstant>* ParseParametrizedConstant(const char* formula) const;
    TIParametrizedFunction<IFunction>* ParseParametrizedFunction(const char* formula, const char* variable) const;
    TIParametrizedFunction<IBinaryFunction>* ParseParametrizedBinaryFunction(const char* formula, const char* xVariable,
                                                                             const char* yVariable) const;

    // The driver of every entry: parses the text and walks its tree with the builder when the parse
    // counted no syntax error. Never throws.
    template <class T>
    static T* Build(TLocalFormulaBuilder<T>& builder, const char* formula);
};

} // namespace Vesk::Math
