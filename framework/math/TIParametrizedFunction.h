#pragma once
#include "framework/core/containers/IConstValueIterator.h"

namespace Vesk::Math {

class IFunction;
class IBinaryFunction;

// A constant, curve or surface built from a formula whose free names are parameters set by name.
// The caller binds each name to a model object and passes its value in whenever it changes.
template <class I>
class TIParametrizedFunction {
public:
    // The built function, owned by the parametrized function: evaluate it, never delete it.
    virtual I* GetFunction() const = 0;
    // False for a null name or one that is not a parameter of that kind.
    virtual bool SetConstantParameter(const char* name, double value) = 0;
    // The function itself is never kept: every proxy of the name sees one clone of it.
    virtual bool SetFunctionParameter(const char* name, const IFunction* function) = 0;
    virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction* function) = 0;
    // Iterators over the parameters' names, owned by the caller; they must not outlive this object.
    virtual Containers::IConstValueIterator<const char*>* NewConstantParametersIterator() const = 0;
    virtual Containers::IConstValueIterator<const char*>* NewFunctionParametersIterator() const = 0;
    virtual Containers::IConstValueIterator<const char*>* NewBinaryFunctionParametersIterator() const = 0;
    virtual ~TIParametrizedFunction() = default;
};

} // namespace Vesk::Math
