#pragma once
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IConstant.h"
#include "framework/math/IFunction.h"
#include "framework/math/grammar/CFormulaParse.h"

namespace Vesk::Math {

// Turns the syntax tree of a formula into a function object of interface T (IConstant, IFunction or
// IBinaryFunction). Every Build operation returns a new object owned by the caller, or null; a
// failure anywhere makes the whole walk fail, and whatever was built for it is released.
// Builders live on the stack of one build and are never deleted through this base. The walk goes no
// deeper than kMaxFormulaTreeDepth levels: a deeper tree fails, reported once per walk.
template <class T>
class TLocalFormulaBuilder {
public:
    using Node = CFormulaParse::Node;

    // A name reference (PARAM node).
    virtual T* BuildName(Node node) = 0;
    // function (owned from here on) applied to the node's single child: NEGATE, NOT, one-argument calls.
    virtual T* BuildUnary(Node node, IFunction* function);
    virtual T* BuildCall1(Node node);
    virtual T* BuildCall2(Node node);
    // Only "if" (condition, value when true, value when false).
    virtual T* BuildCall3(Node node);

    // The object for the subtree at node, or null (also when the subtree, counted from the root of the
    // walk, reaches deeper than kMaxFormulaTreeDepth).
    T* Walk(Node node);

protected:
    TLocalFormulaBuilder() = default;
    TLocalFormulaBuilder(const TLocalFormulaBuilder&) = default;
    ~TLocalFormulaBuilder() = default;

    // op (owned from here on) over the node's two children, left walked first.
    T* Combine(Node node, IBinaryFunction* op);
    // The number object of this builder's kind.
    static T* NewNumber(double value);

    // The node's text when it has exactly childCount children and a text, else null.
    static const char* CallName(Node node, int childCount);
    // The name of a PARAM node (its single child's text), or null.
    static const char* ParamName(Node node);
    // A new library function for a one-argument call name ("sin" ...), or null.
    static IFunction* NewLibraryFunction(const char* name);
    // A new library surface for a two-argument call name ("min", "max", "bitvalue"), or null.
    static IBinaryFunction* NewLibraryBinaryFunction(const char* name);

private:
    // The object for the node, by its type.
    T* WalkNode(Node node);

    int m_depth = 0; // levels of Walk under way
    bool m_tooDeepReported = false;
};

extern template class TLocalFormulaBuilder<IConstant>;
extern template class TLocalFormulaBuilder<IFunction>;
extern template class TLocalFormulaBuilder<IBinaryFunction>;

} // namespace Vesk::Math
