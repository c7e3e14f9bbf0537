#pragma once
#include <cstdint>
#include <memory>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/math/FunctionMemberIO.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/TBinaryFunction.h"

namespace Vesk::Math {

// Two objects of interface I joined by a function of two variables. Holds the three objects and
// one owned flag for all of them, and their stored form ("func1", "func2", "combineFunction");
// the derived class evaluates and names the default of a missing operand (NewDefaultFunction).
template <class I>
class TNFunctionsCombination : public virtual I {
public:
    TNFunctionsCombination(const I* func1, const I* func2, const IBinaryFunction* combineFunction, std::int32_t owned)
        : m_func1(func1), m_func2(func2), m_combineFunction(combineFunction), m_owned(owned)
    {
    }
    TNFunctionsCombination(const TNFunctionsCombination&) = delete;
    TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const bool first = Detail::WriteTypedMember(stream, "func1", m_func1);
        const bool second = Detail::WriteTypedMember(stream, "func2", m_func2);
        const bool combine = Detail::WriteTypedMember(stream, "combineFunction", m_combineFunction);
        return first && second && combine;
    }

    ~TNFunctionsCombination() override
    {
        if (m_owned == 1) {
            delete m_func1;
            delete m_func2;
            delete m_combineFunction;
        }
    }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool incremental = stream.IsIncremental();
        // Values read in place must change private copies, never borrowed (shared) objects.
        if (m_owned != 1 && incremental) {
            m_func1 = m_func1->Clone();
            m_func2 = m_func2->Clone();
            m_combineFunction = m_combineFunction->Clone();
            m_owned = 1;
        }
        const bool wasOwned = m_owned == 1;
        I* first = wasOwned ? const_cast<I*>(m_func1) : nullptr;
        I* second = wasOwned ? const_cast<I*>(m_func2) : nullptr;
        IBinaryFunction* combine = wasOwned ? const_cast<IBinaryFunction*>(m_combineFunction) : nullptr;

        Serialization::TRuntimeDeSerializer<I> firstReader(&first);
        const bool firstRead = stream.ReadObject("func1", firstReader);
        if (!firstRead && !incremental)
            first = NewDefaultFunction();
        Serialization::TRuntimeDeSerializer<I> secondReader(&second);
        const bool secondRead = stream.ReadObject("func2", secondReader);
        if (!secondRead && !incremental)
            second = NewDefaultFunction();
        Serialization::TRuntimeDeSerializer<IBinaryFunction> combineReader(&combine);
        const bool combineRead = stream.ReadObject("combineFunction", combineReader);
        if (!combineRead && !incremental)
            combine = CAverageFunction::GetInstance()->Clone();

        // Borrowed operands are never kept past a read: an operand stored as null gets its default.
        if (!wasOwned) {
            if (first == nullptr)
                first = NewDefaultFunction();
            if (second == nullptr)
                second = NewDefaultFunction();
            if (combine == nullptr)
                combine = CAverageFunction::GetInstance()->Clone();
        }
        if (wasOwned) {
            if (first != nullptr && first != m_func1)
                delete m_func1;
            if (second != nullptr && second != m_func2)
                delete m_func2;
            if (combine != nullptr && combine != m_combineFunction)
                delete m_combineFunction;
        }
        if (first != nullptr)
            m_func1 = first;
        if (second != nullptr)
            m_func2 = second;
        if (combine != nullptr)
            m_combineFunction = combine;
        m_owned = 1;
        return (firstRead && secondRead && combineRead) || incremental;
    }

    // A new operand for one whose read failed, owned by the caller.
    virtual I* NewDefaultFunction() const = 0;

    const I* GetFunction1() const { return m_func1; }
    const I* GetFunction2() const { return m_func2; }
    const IBinaryFunction* GetCombineFunction() const { return m_combineFunction; }
    bool IsOwned() const { return m_owned == 1; }

protected:
    // A new Derived over clones of the three parts, which it owns (a failing clone leaks nothing).
    template <class Derived>
    Derived* CloneAs() const
    {
        std::unique_ptr<const I> first(m_func1->Clone());
        std::unique_ptr<const I> second(m_func2->Clone());
        std::unique_ptr<const IBinaryFunction> combine(m_combineFunction->Clone());
        auto* copy = new Derived(first.get(), second.get(), combine.get(), true);
        first.release();
        second.release();
        combine.release();
        return copy;
    }

    const I* m_func1;
    const I* m_func2;
    const IBinaryFunction* m_combineFunction;
    std::int32_t m_owned;
};

} // namespace Vesk::Math
