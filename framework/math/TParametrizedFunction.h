#pragma once
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/core/containers/TStdConstValueIterator.h"
#include "framework/core/containers/TStdPairFirstValueAccess.h"
#include "framework/core/coreutilities/CCharEquals.h"
#include "framework/core/coreutilities/CCharHash.h"
#include "framework/math/CBinaryFunctionProxy.h"
#include "framework/math/CConstant.h"
#include "framework/math/CConstantBinaryFunction.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/CFunctionProxy.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IConstant.h"
#include "framework/math/IFunction.h"
#include "framework/math/TIParametrizedFunction.h"

namespace Vesk::Math {

namespace Detail {

// The number object a constant parameter of a formula of interface I is made of.
template <class I>
struct TParameterNumber;
template <>
struct TParameterNumber<IConstant> {
    using Type = CConstant;
};
template <>
struct TParameterNumber<IFunction> {
    using Type = CConstantFunction;
};
template <>
struct TParameterNumber<IBinaryFunction> {
    using Type = CConstantBinaryFunction;
};

} // namespace Detail

// The result of a parametrized build: the function and, per parameter name, the objects inside it
// that stand for that name (numbers, curve proxies, surface proxies), in the order the formula
// uses them. The lists only point at the objects: they are parts of the function.
template <class I>
class TParametrizedFunction : public TIParametrizedFunction<I> {
public:
    using CNumber = typename Detail::TParameterNumber<I>::Type;

    TParametrizedFunction() = default;
    TParametrizedFunction(const TParametrizedFunction&) = delete;
    TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;

    ~TParametrizedFunction() override
    {
        // The maps go first (the listed objects are not deleted through them), then the function,
        // which deletes the listed objects with it.
        m_constants.Clear();
        m_functions.Clear();
        m_binaryFunctions.Clear();
        delete m_function;
    }

    I* GetFunction() const override { return m_function; }

    bool SetConstantParameter(const char* name, double value) override
    {
        const std::vector<CNumber*>* list = m_constants.Find(name);
        if (list == nullptr || list->empty())
            return false;
        for (CNumber* number : *list)
            number->SetValue(value);
        return true;
    }

    bool SetFunctionParameter(const char* name, const IFunction* function) override
    {
        return SetProxies(m_functions.Find(name), function);
    }

    bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction* function) override
    {
        return SetProxies(m_binaryFunctions.Find(name), function);
    }

    Containers::IConstValueIterator<const char*>* NewConstantParametersIterator() const override
    {
        return m_constants.NewNamesIterator();
    }
    Containers::IConstValueIterator<const char*>* NewFunctionParametersIterator() const override
    {
        return m_functions.NewNamesIterator();
    }
    Containers::IConstValueIterator<const char*>* NewBinaryFunctionParametersIterator() const override
    {
        return m_binaryFunctions.NewNamesIterator();
    }

    // The built function (ownership passed); a former one is deleted.
    void SetFunction(I* function)
    {
        if (function != m_function)
            delete m_function;
        m_function = function;
    }

    // Used by the builders as they meet a parameter name in the formula; the object must be part
    // of the function given to SetFunction. False (nothing recorded) for a null name or object.
    bool AddConstantParameter(const char* name, CNumber* number) { return m_constants.Add(name, number); }
    bool AddFunctionParameter(const char* name, CFunctionProxy* proxy) { return m_functions.Add(name, proxy); }
    bool AddBinaryFunctionParameter(const char* name, CBinaryFunctionProxy* proxy) { return m_binaryFunctions.Add(name, proxy); }

private:
    // Name -> objects, keyed by the framework's text hash; owns its copies of the names.
    template <class T>
    class TNameMap {
    public:
        using Map = std::unordered_map<const char*, std::vector<T*>, CoreUtilities::CCharHash, CoreUtilities::CCharEquals>;

        TNameMap() = default;
        TNameMap(const TNameMap&) = delete;
        TNameMap& operator=(const TNameMap&) = delete;
        ~TNameMap() { Clear(); }

        bool Add(const char* name, T* object)
        {
            if (name == nullptr || object == nullptr)
                return false;
            auto found = m_map.find(name);
            if (found == m_map.end()) {
                const std::size_t length = std::strlen(name);
                std::unique_ptr<char[]> copy(new char[length + 1]);
                std::memcpy(copy.get(), name, length + 1);
                found = m_map.emplace(copy.get(), std::vector<T*>()).first;
                copy.release();
            }
            found->second.push_back(object);
            return true;
        }

        const std::vector<T*>* Find(const char* name) const
        {
            if (name == nullptr)
                return nullptr;
            auto found = m_map.find(name);
            return found != m_map.end() ? &found->second : nullptr;
        }

        void Clear()
        {
            for (auto& entry : m_map)
                delete[] entry.first;
            m_map.clear();
        }

        Containers::IConstValueIterator<const char*>* NewNamesIterator() const
        {
            return new Containers::TStdConstValueIterator<const char*, Map, Containers::TStdPairFirstValueAccess<const char*>>(
                m_map);
        }

    private:
        Map m_map;
    };

    // One clone of the function for all proxies of the name: the first owns it, the others borrow.
    template <class P, class F>
    static bool SetProxies(const std::vector<P*>* proxies, const F* function)
    {
        if (proxies == nullptr || proxies->empty() || function == nullptr)
            return false;
        const F* clone = function->Clone();
        bool first = true;
        for (P* proxy : *proxies) {
            proxy->GetHolder().Set(clone, first);
            first = false;
        }
        return true;
    }

    TNameMap<CNumber> m_constants;
    TNameMap<CFunctionProxy> m_functions;
    TNameMap<CBinaryFunctionProxy> m_binaryFunctions;
    I* m_function = nullptr;
};

} // namespace Vesk::Math
