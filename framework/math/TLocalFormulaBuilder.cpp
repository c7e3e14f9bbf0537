/*
 * Builds a function object from a formula's syntax tree by recursion from the root. Walk limits
 * the depth and hands the node to WalkNode, which picks a build method by token; operators and
 * calls walk their children through Walk again and pass the results to TFormulaElements for the
 * interface T. Unique_ptrs hold the pieces of a node until they are combined, so a null child
 * makes its parent return null and frees the rest. The depth counter and the reported flag live in
 * the builder, so two walks must not share one at the same time.
 */
#include "framework/math/TLocalFormulaBuilder.h"

#include <cstring>
#include <memory>

#include "framework/core/core/CCharString.h"
#include "framework/math/FormulaElements.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"

namespace Vesk::Math {

namespace {

// Exact, case-sensitive comparison. Neither pointer may be null, so callers test the node's text
// first.
bool NameIs(const char* name, const char* expected)
{
    return std::strcmp(name, expected) == 0;
}

// The binary operator of an operator node, or null for any other node.
IBinaryFunction* NewOperator(EFormulaToken token)
{
    using L = FunctionsLibrary;
    // These cases must match the operator labels in WalkNode: a token listed there but not here
    // gets null, and Combine then fails the node.
    switch (token) {
    case EFormulaToken::Or: return new TBinaryFunction<&L::Or>();
    case EFormulaToken::And: return new TBinaryFunction<&L::And>();
    case EFormulaToken::Equals: return new TBinaryFunction<&L::Equality>();
    case EFormulaToken::NotEquals: return new TBinaryFunction<&L::NotEqual>();
    case EFormulaToken::Lth: return new TBinaryFunction<&L::LowerThan>();
    case EFormulaToken::Lteq: return new TBinaryFunction<&L::LowerThanEqual>();
    case EFormulaToken::Gt: return new TBinaryFunction<&L::GreaterThan>();
    case EFormulaToken::Gteq: return new TBinaryFunction<&L::GreaterThanEqual>();
    case EFormulaToken::Plus: return new TBinaryFunction<&L::Sum>();
    case EFormulaToken::Minus: return new TBinaryFunction<&L::Difference>();
    case EFormulaToken::Mult: return new TBinaryFunction<&L::Product>();
    case EFormulaToken::Div: return new TBinaryFunction<&L::Division>();
    case EFormulaToken::Mod: return new TBinaryFunction<&L::Modulo>();
    case EFormulaToken::Pow: return new TBinaryFunction<&L::Power>();
    default: return nullptr;
    }
}

} // namespace

template <class T>
T* TLocalFormulaBuilder<T>::Walk(Node node)
{
    // Depth 0 means a call from outside, not from a child, so a new walk may report again.
    if (m_depth == 0)
        m_tooDeepReported = false;
    // With a limit of 3 the root enters at depth 0, its grandchildren at 2, and the next level
    // down is refused. Siblings are still walked after a refusal, so the flag keeps a tree with
    // many deep branches to one report.
    if (m_depth >= kMaxFormulaTreeDepth) {
        if (!m_tooDeepReported)
            CFormulaParse::ReportRefusal(EFormulaRefusal::TreeTooDeep);
        m_tooDeepReported = true;
        return nullptr;
    }
    // The level ends on every path, exceptions included.
    struct Level {
        // Refers to the builder's own counter: the pre-increment yields the same variable, which
        // the destructor counts down after WalkNode has returned or thrown.
        int& m_depth;
        explicit Level(int& depth) : m_depth(++depth) {}
        ~Level() { --m_depth; }
    } level(m_depth);
    return WalkNode(node);
}

template <class T>
T* TLocalFormulaBuilder<T>::WalkNode(Node node)
{
    const EFormulaToken token = CFormulaParse::GetToken(node);
    switch (token) {
    case EFormulaToken::Param: return BuildName(node);
    case EFormulaToken::Negate: return BuildUnary(node, new TFunction<&FunctionsLibrary::Negate>());
    case EFormulaToken::Not: return BuildUnary(node, new TFunction<&FunctionsLibrary::Not>());
    case EFormulaToken::Or:
    case EFormulaToken::And:
    case EFormulaToken::Equals:
    case EFormulaToken::NotEquals:
    case EFormulaToken::Lth:
    case EFormulaToken::Lteq:
    case EFormulaToken::Gt:
    case EFormulaToken::Gteq:
    case EFormulaToken::Plus:
    case EFormulaToken::Minus:
    case EFormulaToken::Mult:
    case EFormulaToken::Div:
    case EFormulaToken::Mod:
    // The new operator is handed over at once; Combine frees it if the node turns out malformed or
    // an operand fails.
    case EFormulaToken::Pow: return Combine(node, NewOperator(token));
    case EFormulaToken::Integer:
    case EFormulaToken::Float: {
        const char* text = CFormulaParse::GetText(node);
        double value = 0;
        // A result of 0 from ParseDouble fails the node, so the initial 0 in value is not built as
        // if it had been read.
        if (text == nullptr || Core::ParseDouble(text, value) == 0) // C locale, whatever the process's
            return nullptr;
        return NewNumber(value);
    }
    case EFormulaToken::Boolean: {
        const char* text = CFormulaParse::GetText(node);
        if (text != nullptr && NameIs(text, "true"))
            return NewNumber(1.0);
        if (text != nullptr && NameIs(text, "false"))
            return NewNumber(0.0);
        return nullptr;
    }
    case EFormulaToken::Ident:
        // For a call the children are the arguments and the function's name is the node's own
        // text.
        switch (CFormulaParse::GetChildCount(node)) {
        case 1: return BuildCall1(node);
        case 2: return BuildCall2(node);
        case 3: return BuildCall3(node);
        default: return nullptr; // no argument, or more than three
        }
    default: return nullptr; // STRING, DATETIME and error nodes never build
    }
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildUnary(Node node, IFunction* function)
{
    // Takes ownership before any check, so an early return or an exception from Walk still frees
    // the function.
    std::unique_ptr<IFunction> f(function);
    if (f == nullptr || CFormulaParse::GetChildCount(node) != 1)
        return nullptr;
    std::unique_ptr<T> argument(Walk(CFormulaParse::GetChild(node, 0)));
    if (argument == nullptr)
        return nullptr;
    // Both pointers are passed as named unique_ptrs, so whatever NewUnary leaves in them is freed
    // on return.
    return Detail::TFormulaElements<T>::NewUnary(f, argument);
}

template <class T>
T* TLocalFormulaBuilder<T>::Combine(Node node, IBinaryFunction* op)
{
    std::unique_ptr<IBinaryFunction> combine(op);
    if (combine == nullptr || CFormulaParse::GetChildCount(node) != 2)
        return nullptr;
    // Separate statements fix the order, left before right; as arguments of one call the order
    // would be unspecified. The right side is walked even if the left one failed.
    std::unique_ptr<T> left(Walk(CFormulaParse::GetChild(node, 0)));
    std::unique_ptr<T> right(Walk(CFormulaParse::GetChild(node, 1)));
    if (left == nullptr || right == nullptr)
        return nullptr;
    return Detail::TFormulaElements<T>::NewBinary(left, right, combine);
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildCall1(Node node)
{
    const char* name = CallName(node, 1);
    if (name == nullptr)
        return nullptr;
    // The name is looked up before the argument is walked, so an unknown function fails without
    // building its subtree.
    IFunction* function = NewLibraryFunction(name);
    return function != nullptr ? BuildUnary(node, function) : nullptr;
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildCall2(Node node)
{
    const char* name = CallName(node, 2);
    if (name == nullptr)
        return nullptr;
    // For min(1, 2) the name is "min", and Combine walks 1 as the left operand and 2 as the right
    // one.
    IBinaryFunction* function = NewLibraryBinaryFunction(name);
    return function != nullptr ? Combine(node, function) : nullptr;
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildCall3(Node node)
{
    const char* name = CallName(node, 3);
    if (name == nullptr || !NameIs(name, "if"))
        return nullptr;
    std::unique_ptr<T> parts[3];
    // The index carries the meaning: if(1, 2, 3) puts the condition 1 in parts[0], the true value
    // 2 in parts[1] and the false value 3 in parts[2].
    for (int i = 0; i < 3; ++i)
        parts[i].reset(Walk(CFormulaParse::GetChild(node, i)));
    // One missing part fails the whole choice; the parts already built are freed with the array.
    for (const auto& part : parts) {
        if (part == nullptr)
            return nullptr;
    }
    return Detail::TFormulaElements<T>::NewIf(parts);
}

template <class T>
T* TLocalFormulaBuilder<T>::NewNumber(double value)
{
    return Detail::TFormulaElements<T>::NewNumber(value);
}

template <class T>
const char* TLocalFormulaBuilder<T>::CallName(Node node, int childCount)
{
    if (CFormulaParse::GetChildCount(node) != childCount)
        return nullptr;
    return CFormulaParse::GetText(node);
}

template <class T>
const char* TLocalFormulaBuilder<T>::ParamName(Node node)
{
    // Checked first because the name is read from child 0, unlike a call, whose name is on the
    // node itself.
    if (CFormulaParse::GetChildCount(node) != 1)
        return nullptr;
    return CFormulaParse::GetText(CFormulaParse::GetChild(node, 0));
}

template <class T>
IFunction* TLocalFormulaBuilder<T>::NewLibraryFunction(const char* name)
{
    using L = FunctionsLibrary;
    // Names match exactly, so "Sin" falls through to null and the call does not build.
    if (NameIs(name, "exp"))
        return new TFunction<&L::Exp>();
    if (NameIs(name, "log"))
        return new TFunction<&L::Log>();
    if (NameIs(name, "cosh"))
        return new TFunction<&L::Cosh>();
    if (NameIs(name, "sinh"))
        return new TFunction<&L::Sinh>();
    if (NameIs(name, "tanh"))
        return new TFunction<&L::Tanh>();
    if (NameIs(name, "sqrt"))
        return new TFunction<&L::SquareRoot>();
    if (NameIs(name, "cos"))
        return new TFunction<&L::Cos>();
    if (NameIs(name, "sin"))
        return new TFunction<&L::Sin>();
    if (NameIs(name, "tan"))
        return new TFunction<&L::Tan>();
    if (NameIs(name, "floor"))
        return new TFunction<&L::Floor>();
    if (NameIs(name, "ceil"))
        return new TFunction<&L::Ceil>();
    if (NameIs(name, "round"))
        return new TFunction<&L::Round>();
    if (NameIs(name, "abs"))
        return new TFunction<&L::Abs>();
    return nullptr;
}

template <class T>
IBinaryFunction* TLocalFormulaBuilder<T>::NewLibraryBinaryFunction(const char* name)
{
    using L = FunctionsLibrary;
    // A name from the one-argument list is unknown here and the reverse, so sin(1, 2) and min(1)
    // both fail.
    if (NameIs(name, "min"))
        return new TBinaryFunction<&L::Min>();
    if (NameIs(name, "max"))
        return new TBinaryFunction<&L::Max>();
    if (NameIs(name, "bitvalue"))
        return new TBinaryFunction<&L::BitValue>();
    return nullptr;
}

// The members are defined in this unit and the header declares these instantiations extern, so
// another interface T needs its own line here or its users will not link.
template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;

} // namespace Vesk::Math
