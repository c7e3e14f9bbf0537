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

// The most digits of a number, the most numbers and the most parentheses open at once that
// CWholeNumberArithmetic reads: such numbers are exact as doubles, and such formulas stay far inside
// the parse's and the builders' limits (length, nesting, tree depth).
constexpr int kMaxDirectDigits = 15;
constexpr int kMaxDirectNumbers = 64;
constexpr int kMaxDirectNesting = 8;

// Arithmetic of whole numbers with +, -, * and parentheses, without spaces or signs ("997+4-1",
// "73+32*(7-1)": what a skin's templates and repeats write most), read without the generated
// parser. Its value is what the built formula gives: the same operations on doubles in the same
// order, products before sums and each level from the left. Any other text is left to the parser.
class CWholeNumberArithmetic {
public:
    static bool Read(const char* text, double& value)
    {
        CWholeNumberArithmetic reader(text);
        return reader.Expression(value) && *reader.m_at == '\0';
    }

private:
    explicit CWholeNumberArithmetic(const char* text) : m_at(text) {}

    bool Expression(double& value)
    {
        if (!Term(value))
            return false;
        while (*m_at == '+' || *m_at == '-') {
            const char operation = *m_at++;
            double term = 0.0;
            if (!Term(term))
                return false;
            value = operation == '+' ? value + term : value - term;
        }
        return true;
    }

    bool Term(double& value)
    {
        if (!Factor(value))
            return false;
        while (*m_at == '*') {
            ++m_at;
            double factor = 0.0;
            if (!Factor(factor))
                return false;
            value = value * factor;
        }
        return true;
    }

    bool Factor(double& value)
    {
        if (*m_at == '(') {
            if (++m_depth > kMaxDirectNesting)
                return false;
            ++m_at;
            if (!Expression(value) || *m_at != ')')
                return false;
            ++m_at;
            --m_depth;
            return true;
        }
        std::int64_t number = 0;
        int digits = 0;
        for (; *m_at >= '0' && *m_at <= '9'; ++m_at, ++digits) {
            if (digits == kMaxDirectDigits)
                return false;
            number = number * 10 + (*m_at - '0');
        }
        if (digits == 0 || ++m_numbers > kMaxDirectNumbers)
            return false;
        value = static_cast<double>(number);
        return true;
    }

    const char* m_at;
    int m_numbers = 0;
    int m_depth = 0;
};

} // namespace

bool CFormulaParser::ReadWholeNumberArithmetic(const char* formula, double& value)
{
    double read = 0.0;
    if (formula == nullptr || !CWholeNumberArithmetic::Read(formula, read))
        return false;
    value = read;
    return true;
}

IConstant* CFormulaParser::ParseConstant(const char* formula) const
{
    double value = 0.0;
    if (ReadWholeNumberArithmetic(formula, value))
        return new CConstant(value);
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
