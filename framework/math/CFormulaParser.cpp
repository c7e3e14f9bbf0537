#include "framework/math/CFormulaParser.h"

#include <cstdint>
#include <memory>

#include "framework/math/CBinaryFunctionFormulaBuilder.h"
#include "framework/math/CConstant.h"
#include "framework/math/CConstantFormulaBuilder.h"
#include "framework/math/CFunctionFormulaBuilder.h"
#include "framework/math/CParametrizedBinaryFunctionFormulaBuilder.h"
#include "framework/math/CParametrizedFunctionFormulaBuilder.h"
#include "framework/math/TParametrizedFunction.h"
#include "framework/math/TParametrizedFunctionFormulaBuilder.h"
#include "framework/math/grammar/CFormulaParse.h"

namespace Vesk::Math {

template <class T>
T* CFormulaParser::Build(TLocalFormulaBuilder<T>& builder, const char* formula)
{
    if (formula == nullptr)
        return nullptr;
    try {
        // The parse objects (and the tree) are freed when the walk is over, on every path.
        const CFormulaParse parse(formula);
        if (parse.GetSyntaxErrorCount() != 0)
            return nullptr;
        return builder.Walk(parse.GetRoot());
    } catch (...) {
        return nullptr; // a failed allocation: the walk's partial objects were released on the way out
    }
}

template IConstant* CFormulaParser::Build<IConstant>(TLocalFormulaBuilder<IConstant>&, const char*);
template IFunction* CFormulaParser::Build<IFunction>(TLocalFormulaBuilder<IFunction>&, const char*);
template IBinaryFunction* CFormulaParser::Build<IBinaryFunction>(TLocalFormulaBuilder<IBinaryFunction>&, const char*);

namespace {

// A parametrized entry: the builder fills an empty parametrized function, which receives the built
// function on success and is destroyed, with every parameter object, on failure.
template <class I, class Builder, class... Names>
TIParametrizedFunction<I>* BuildParametrized(const char* formula, Names... names)
{
    if (formula == nullptr)
        return nullptr;
    try {
        auto target = std::make_unique<TParametrizedFunction<I>>();
        Builder builder(target.get(), names...);
        I* function = CFormulaParser::Build<I>(builder, formula);
        if (function == nullptr)
            return nullptr;
        target->SetFunction(function);
        return target.release();
    } catch (...) {
        return nullptr;
    }
}

// The most digits of a number, and the most numbers, that ReadWholeNumberSum reads: such numbers
// are exact as doubles, and such sums stay far inside the builders' limits (length, tree depth).
constexpr int kMaxSumDigits = 15;
constexpr int kMaxSumTerms = 64;

// A sum of whole numbers without spaces ("997+4-1", what a skin's templates and repeats write most),
// read without the generated parser: its value is what the built formula gives, the numbers added
// and taken from the left. False for any other text, which the parser reads.
bool ReadWholeNumberSum(const char* text, double& value)
{
    int terms = 0;
    double sum = 0.0;
    char sign = '+';
    for (const char* at = text;; ++at) {
        std::int64_t number = 0;
        int digits = 0;
        for (; *at >= '0' && *at <= '9'; ++at, ++digits) {
            if (digits == kMaxSumDigits)
                return false;
            number = number * 10 + (*at - '0');
        }
        if (digits == 0 || ++terms > kMaxSumTerms)
            return false;
        const auto term = static_cast<double>(number);
        sum = terms == 1 ? term : sign == '+' ? sum + term : sum - term;
        if (*at == '\0') {
            value = sum;
            return true;
        }
        if (*at != '+' && *at != '-')
            return false;
        sign = *at;
    }
}

} // namespace

IConstant* CFormulaParser::ParseConstant(const char* formula) const
{
    double sum = 0.0;
    if (formula != nullptr && ReadWholeNumberSum(formula, sum))
        return new CConstant(sum);
    CConstantFormulaBuilder builder;
    return Build<IConstant>(builder, formula);
}

IFunction* CFormulaParser::ParseFunction(const char* formula, const char* variable) const
{
    try {
        CFunctionFormulaBuilder builder(variable);
        return Build<IFunction>(builder, formula);
    } catch (...) {
        return nullptr;
    }
}

TIParametrizedFunction<IConstant>* CFormulaParser::ParseParametrizedConstant(const char* formula) const
{
    return BuildParametrized<IConstant, TParametrizedFunctionFormulaBuilder<IConstant>>(formula);
}

TIParametrizedFunction<IFunction>* CFormulaParser::ParseParametrizedFunction(const char* formula, const char* variable) const
{
    return BuildParametrized<IFunction, CParametrizedFunctionFormulaBuilder>(formula, variable);
}

TIParametrizedFunction<IBinaryFunction>*
CFormulaParser::ParseParametrizedBinaryFunction(const char* formula, const char* xVariable, const char* yVariable) const
{
    return BuildParametrized<IBinaryFunction, CParametrizedBinaryFunctionFormulaBuilder>(formula, xVariable, yVariable);
}

} // namespace Vesk::Math
