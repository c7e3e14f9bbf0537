#pragma once
#include <memory>
#include <utility>

#include "framework/math/CBinaryFunctionFormulaBuilder.h"
#include "framework/math/CBinaryFunctionProxy.h"
#include "framework/math/CConstantFormulaBuilder.h"
#include "framework/math/CFunctionFormulaBuilder.h"
#include "framework/math/CFunctionProxy.h"
#include "framework/math/TParametrizedFunction.h"

namespace Vesk::Math {

namespace Detail {

template <class I>
struct TPlainFormulaBuilder;
template <>
struct TPlainFormulaBuilder<IConstant> {
    using Type = CConstantFormulaBuilder;
};
template <>
struct TPlainFormulaBuilder<IFunction> {
    using Type = CFunctionFormulaBuilder;
};
template <>
struct TPlainFormulaBuilder<IBinaryFunction> {
    using Type = CBinaryFunctionFormulaBuilder;
};

} // namespace Detail

// The parametrized form of the builder of interface I: a name its plain builder does not know becomes
// a constant parameter (a number object of value 0), an unknown one-argument call a curve parameter
// (a curve proxy) and an unknown two-argument call a surface parameter (a surface proxy). Each object
// is recorded under its name in the target, which does not own it: it is part of the built function.
template <class I>
class TParametrizedFunctionFormulaBuilder : public Detail::TPlainFormulaBuilder<I>::Type {
    using Base = typename Detail::TPlainFormulaBuilder<I>::Type;

public:
    using Node = typename Base::Node;

    // target: the parametrized function being filled (not owned); names: the plain builder's variables.
    template <class... Names>
    explicit TParametrizedFunctionFormulaBuilder(TParametrizedFunction<I>* target, Names... names)
        : Base(names...), m_target(target)
    {
    }

    I* BuildName(Node node) override
    {
        if (I* known = Base::BuildName(node))
            return known;
        const char* name = this->ParamName(node);
        if (name == nullptr || name[0] == '\0')
            return nullptr;
        auto number = std::make_unique<typename TParametrizedFunction<I>::CNumber>(0.0);
        m_target->AddConstantParameter(name, number.get());
        return number.release();
    }

    I* BuildCall1(Node node) override
    {
        const char* name = this->CallName(node, 1);
        if (name == nullptr)
            return nullptr;
        if (IFunction* library = this->NewLibraryFunction(name))
            return this->BuildUnary(node, library);
        auto proxy = std::make_unique<CFunctionProxy>();
        m_target->AddFunctionParameter(name, proxy.get());
        return this->BuildUnary(node, proxy.release());
    }

    I* BuildCall2(Node node) override
    {
        const char* name = this->CallName(node, 2);
        if (name == nullptr)
            return nullptr;
        if (IBinaryFunction* library = this->NewLibraryBinaryFunction(name))
            return this->Combine(node, library);
        auto proxy = std::make_unique<CBinaryFunctionProxy>();
        m_target->AddBinaryFunctionParameter(name, proxy.get());
        return this->Combine(node, proxy.release());
    }

private:
    TParametrizedFunction<I>* m_target;
};

} // namespace Vesk::Math
