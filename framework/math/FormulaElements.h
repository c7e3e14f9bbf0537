#pragma once
#include <memory>

#include "framework/math/CBinaryFunctionComposition.h"
#include "framework/math/CBinaryFunctionsCombination.h"
#include "framework/math/CBinaryFunctionsIf.h"
#include "framework/math/CConstant.h"
#include "framework/math/CConstantBinaryFunction.h"
#include "framework/math/CConstantComposition.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/CConstantsCombination.h"
#include "framework/math/CConstantsIf.h"
#include "framework/math/CFunctionsCombination.h"
#include "framework/math/CFunctionsComposition.h"
#include "framework/math/CFunctionsIf.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IConstant.h"
#include "framework/math/IFunction.h"

namespace Vesk::Math::Detail {

// The objects a formula build makes, by the interface built. Every composite takes ownership of its
// parts; the parts stay with the caller's holders until the composite exists, so that a failing
// allocation leaks nothing.
template <class T>
struct TFormulaElements;

template <>
struct TFormulaElements<IConstant> {
    static IConstant* NewNumber(double value) { return new CConstant(value); }
    // f(a)
    static IConstant* NewUnary(std::unique_ptr<IFunction>& f, std::unique_ptr<IConstant>& a)
    {
        IConstant* result = new CConstantComposition(f.get(), a.get(), true);
        f.release();
        a.release();
        return result;
    }
    // op(a, b)
    static IConstant* NewBinary(std::unique_ptr<IConstant>& a, std::unique_ptr<IConstant>& b,
                                std::unique_ptr<IBinaryFunction>& op)
    {
        IConstant* result = new CConstantsCombination(a.get(), b.get(), op.get(), true);
        a.release();
        b.release();
        op.release();
        return result;
    }
    static IConstant* NewIf(std::unique_ptr<IConstant> (&parts)[3])
    {
        IConstant* result = new CConstantsIf(parts[0].get(), parts[1].get(), parts[2].get(), true);
        for (auto& part : parts)
            part.release();
        return result;
    }
};

template <>
struct TFormulaElements<IFunction> {
    static IFunction* NewNumber(double value) { return new CConstantFunction(value); }
    // The chain (a, f): a is applied to x first, f to its result.
    static IFunction* NewUnary(std::unique_ptr<IFunction>& f, std::unique_ptr<IFunction>& a)
    {
        auto chain = std::make_unique<CFunctionsComposition>(2, 1);
        chain->SetAt(0, a.release());
        chain->SetAt(1, f.release());
        return chain.release();
    }
    static IFunction* NewBinary(std::unique_ptr<IFunction>& a, std::unique_ptr<IFunction>& b,
                                std::unique_ptr<IBinaryFunction>& op)
    {
        IFunction* result = new CFunctionsCombination(a.get(), b.get(), op.get(), true);
        a.release();
        b.release();
        op.release();
        return result;
    }
    static IFunction* NewIf(std::unique_ptr<IFunction> (&parts)[3])
    {
        IFunction* result = new CFunctionsIf(parts[0].get(), parts[1].get(), parts[2].get(), true);
        for (auto& part : parts)
            part.release();
        return result;
    }
};

template <>
struct TFormulaElements<IBinaryFunction> {
    static IBinaryFunction* NewNumber(double value) { return new CConstantBinaryFunction(value); }
    // f(a(x, y))
    static IBinaryFunction* NewUnary(std::unique_ptr<IFunction>& f, std::unique_ptr<IBinaryFunction>& a)
    {
        IBinaryFunction* result = new CBinaryFunctionComposition(f.get(), a.get(), true);
        f.release();
        a.release();
        return result;
    }
    static IBinaryFunction* NewBinary(std::unique_ptr<IBinaryFunction>& a, std::unique_ptr<IBinaryFunction>& b,
                                      std::unique_ptr<IBinaryFunction>& op)
    {
        IBinaryFunction* result = new CBinaryFunctionsCombination(a.get(), b.get(), op.get(), true);
        a.release();
        b.release();
        op.release();
        return result;
    }
    static IBinaryFunction* NewIf(std::unique_ptr<IBinaryFunction> (&parts)[3])
    {
        IBinaryFunction* result = new CBinaryFunctionsIf(parts[0].get(), parts[1].get(), parts[2].get(), true);
        for (auto& part : parts)
            part.release();
        return result;
    }
};

} // namespace Vesk::Math::Detail
